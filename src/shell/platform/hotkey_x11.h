#pragma once
// The global hot key on X11: a passive key grab on the root window, caught in
// a native event filter. Without an X11 connection (Wayland, offscreen) every
// registration fails.

#include <memory>

#include "shell/platform/hotkey.h"

namespace velmora {

// Needs the QGuiApplication to exist; installs its event filter on it.
std::unique_ptr<GlobalHotkey> x11Hotkey();

}  // namespace velmora
