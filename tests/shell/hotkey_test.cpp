// The X11 hot key where there is no X11 (the offscreen platform): every
// registration fails, quietly.

#include <gtest/gtest.h>

#include "shell/platform/hotkey_x11.h"

namespace velmora::test {
namespace {

TEST(HotkeyWithoutX11, RegisteringFailsAndNothingIsHeld) {
    const auto hotkey = x11Hotkey();
    EXPECT_FALSE(
        hotkey->registerKey(kHotkeyId, Qt::ControlModifier | Qt::AltModifier | Qt::Key_F5));
    EXPECT_FALSE(hotkey->unregisterKey(kHotkeyId));
    EXPECT_EQ(hotkey->reach(), HotkeyReach::None);
    EXPECT_FALSE(hotkey->keptByKeymap(Qt::ControlModifier | Qt::AltModifier | Qt::Key_F5));
}

}  // namespace
}  // namespace velmora::test
