// End to end on a private Xvfb with a window manager (openbox) and the stock
// keyboard map: the global hot key sent by xdotool, with no tray and with a
// real tray (trayer) on the display, the tray icon's double-click and menu,
// and the keyboard map keeping Ctrl+Alt+F5 for consoles, or not.

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "shell/appimages.h"
#include "shell/hotkeychoice.h"
#include "shell/platform/application.h"
#include "shell/platform/hotkey_x11.h"
#include "shell/trayicon.h"
#include "shell/x11desktop.h"

namespace velmora::test {
namespace {

// The widget Qt docks into the tray for a QSystemTrayIcon.
QWidget* trayIconWidget() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QSystemTrayIconSys")) {
            return widget;
        }
    }
    return nullptr;
}

// True when the icon's window sits inside the tray (reparented away from the root).
bool iconDocked() {
    const QWidget* icon = trayIconWidget();
    if (!icon || !icon->isVisible()) {
        return false;
    }
    xcb_connection_t* connection = qtConnection();
    const auto cookie = xcb_query_tree(connection, static_cast<xcb_window_t>(icon->winId()));
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, cookie, nullptr);
    const bool docked = tree && tree->parent != tree->root;
    std::free(tree);
    return docked;
}

// The icon's centre in root coordinates.
QPoint iconCentre() {
    const QWidget* icon = trayIconWidget();
    xcb_connection_t* connection = qtConnection();
    const auto cookie = xcb_translate_coordinates(
        connection, static_cast<xcb_window_t>(icon->winId()), rootOf(connection),
        static_cast<int16_t>(icon->width() / 2), static_cast<int16_t>(icon->height() / 2));
    xcb_translate_coordinates_reply_t* reply =
        xcb_translate_coordinates_reply(connection, cookie, nullptr);
    const QPoint centre = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    std::free(reply);
    return centre;
}

// True while the pointer is over the icon's window.
bool pointerOnTheIcon() {
    const QWidget* icon = trayIconWidget();
    xcb_connection_t* connection = qtConnection();
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, static_cast<xcb_window_t>(icon->winId())),
        nullptr);
    const bool inside = pointer && pointer->win_x >= 0 && pointer->win_y >= 0 &&
                        pointer->win_x < icon->width() && pointer->win_y < icon->height();
    std::free(pointer);
    return inside;
}

// Moves the pointer onto the icon. Just after docking, the tray may still be
// placing the icon, so the move is repeated until the pointer is on it.
bool pointAtTheIcon() {
    return waitFor([] {
        const QPoint at = iconCentre();
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        settle();
        return pointerOnTheIcon();
    });
}

// Another X client, to hold keys against us.
class OtherClient {
  public:
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, 0xffc2);  // XK_F5
        f5_ = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
    }
    ~OtherClient() { xcb_disconnect(connection_); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    // Grabs Ctrl+Alt+F5 with the extra modifiers (Shift for the default key);
    // false when another client holds it.
    bool grab(uint16_t extra) {
        const auto cookie = xcb_grab_key_checked(
            connection_, 1, rootOf(connection_),
            static_cast<uint16_t>(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | extra), f5_,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
        std::free(error);
        return error == nullptr;
    }
    void ungrab(uint16_t extra) {
        xcb_ungrab_key(connection_, f5_, rootOf(connection_),
                       static_cast<uint16_t>(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | extra));
        xcb_aux_sync();
    }

  private:
    void xcb_aux_sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    xcb_connection_t* connection_;
    xcb_keycode_t f5_ = 0;
};

class X11Desktop : public testing::Test {
  protected:
    void SetUp() override {
        if (!x11SkipReason.empty()) {
            GTEST_SKIP() << x11SkipReason;
        }
        QGuiApplication::setWindowIcon(appIcon());
        window.setWindowTitle(title);
        window.resize(300, 200);
        window.show();
        // Asked once the window manager has mapped it, the activation is not refused.
        ASSERT_TRUE(waitFor([&] { return xViewable(title); })) << "the window never appeared";
        window.activateWindow();
        ASSERT_TRUE(waitFor([&] { return window.isActiveWindow(); }))
            << "the window never became active";
        hotkey = x11Hotkey();
        hotkey->setOnPressed([this](int) { showOrHide(app, *tray); });
    }

    void TearDown() override {
        stop(trayer);
        if (keymapChanged) {
            EXPECT_TRUE(loadKeymap()) << "the stock keyboard map again";
        }
    }

    void startTrayer() { ASSERT_TRUE(velmora::test::startTrayer(trayer)); }

    // Shown, active, not minimised, no icon.
    bool backInView() const {
        return window.isVisible() && !window.isMinimized() && app.active() &&
               QGuiApplication::focusWindow() == window.windowHandle() && !tray->iconShown() &&
               !app.minimised();
    }

    const QString title = QStringLiteral("velmora-e2e");
    QWidget window;
    Application app;
    std::unique_ptr<TrayIcon> tray = std::make_unique<TrayIcon>(app, qtTrayBackend());
    std::unique_ptr<GlobalHotkey> hotkey;
    QProcess trayer;
    bool keymapChanged = false;
};

TEST_F(X11Desktop, WithoutATrayTheKeyMinimisesAndRestores) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    ASSERT_TRUE(hotkey->registerKey(kHotkeyId, ctrlAltShiftF5));

    QElapsedTimer clock;
    clock.start();
    pressKeys();
    const qint64 sent = clock.elapsed();
    ASSERT_TRUE(waitFor([&] { return app.minimised(); }));
    const qint64 handled = clock.elapsed();
    ASSERT_TRUE(waitFor([&] { return !xViewable(title); }));
    std::fprintf(
        stderr,
        "hot key: xdotool done after %lld ms, handled after %lld ms, unmapped after %lld ms\n",
        static_cast<long long>(sent), static_cast<long long>(handled),
        static_cast<long long>(clock.elapsed()));
    EXPECT_TRUE(window.isMinimized()) << "an ordinary minimise";
    EXPECT_FALSE(tray->iconShown());

    // With NumLock on, the key still works: the grab covers the lock variants.
    ASSERT_EQ(xdotool({"key", "Num_Lock"}), 0);
    pressKeys();
    EXPECT_TRUE(waitFor([&] { return backInView() && xViewable(title); }));
    ASSERT_EQ(xdotool({"key", "Num_Lock"}), 0);
}

TEST_F(X11Desktop, WithATrayTheIconStandsInForTheWindow) {
    startTrayer();
    tray->setHint(QStringLiteral("Velmora Database Viewer"));
    ASSERT_TRUE(hotkey->registerKey(kHotkeyId, ctrlAltShiftF5));

    pressKeys();
    ASSERT_TRUE(waitFor([&] { return tray->iconShown() && !window.isVisible() && iconDocked(); }));
    EXPECT_FALSE(xViewable(title));

    pressKeys();
    EXPECT_TRUE(waitFor([&] { return backInView() && xViewable(title); }));
    EXPECT_TRUE(waitFor([] { return !trayIconWidget() || !trayIconWidget()->isVisible(); }))
        << "the icon is removed";
}

TEST_F(X11Desktop, DoubleClickOnTheIconRestores) {
    startTrayer();
    app.minimise();
    ASSERT_TRUE(waitFor([] { return iconDocked(); }));
    ASSERT_TRUE(pointAtTheIcon());
    ASSERT_EQ(xdotool({"click", "--repeat", "2", "--delay", "60", "1"}), 0);
    EXPECT_TRUE(waitFor([&] { return backInView(); }));
}

TEST_F(X11Desktop, TheTrayMenusShowRestores) {
    startTrayer();
    QMenu trayMenu;
    trayMenu.addAction(QStringLiteral("Show"), [&] { showOrHide(app, *tray); });
    trayMenu.addAction(QStringLiteral("Exit"));
    tray->setPopupMenu(&trayMenu);
    app.minimise();
    ASSERT_TRUE(waitFor([] { return iconDocked(); }));

    // The menu runs its own event loop: pick "Show" from a timer inside it,
    // clicking once the menu has taken the pointer (it highlights the entry).
    QAction* show = trayMenu.actions().constFirst();
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, [&] {
        if (!trayMenu.isVisible()) {
            return;
        }
        const QPoint at = trayMenu.mapToGlobal(trayMenu.actionGeometry(show).center());
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        if (trayMenu.activeAction() == show) {
            picker.stop();
            xdotool({"click", "1"});
        }
    });
    picker.start(50);
    ASSERT_TRUE(pointAtTheIcon());
    ASSERT_EQ(xdotool({"click", "3"}), 0);
    EXPECT_TRUE(waitFor([&] { return backInView(); }));
}

TEST_F(X11Desktop, TheKeyFailsWhileAnotherProgramHoldsIt) {
    {
        OtherClient other;
        ASSERT_TRUE(other.grab(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_2))
            << "holds the NumLock variant only";
        EXPECT_FALSE(hotkey->registerKey(kHotkeyId, ctrlAltShiftF5));
        OtherClient third;
        EXPECT_TRUE(third.grab(XCB_MOD_MASK_SHIFT))
            << "the grabs made before the refusal were released";
    }
    ASSERT_TRUE(hotkey->registerKey(kHotkeyId, ctrlAltShiftF5));
    {
        OtherClient other;
        EXPECT_FALSE(other.grab(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK))
            << "the CapsLock variant is ours too";
    }
    ASSERT_TRUE(hotkey->unregisterKey(kHotkeyId));
    EXPECT_FALSE(hotkey->unregisterKey(kHotkeyId));
    pressKeys();
    settle();
    EXPECT_FALSE(app.minimised()) << "released: the key does nothing here";

    ASSERT_TRUE(hotkey->registerKey(kHotkeyId, ctrlAltShiftF5));
    pressKeys();
    EXPECT_TRUE(waitFor([&] { return app.minimised(); })) << "bound again: works at once";
}

// The stock map's Ctrl+Alt+F5 switches to console 5: its grab succeeds, but
// no press arrives, so the default is the key with Shift, which does.
TEST_F(X11Desktop, TheStockKeymapKeepsCtrlAltF5SoTheDefaultHasShift) {
    EXPECT_TRUE(hotkey->keptByKeymap(ctrlAltF5));
    EXPECT_FALSE(hotkey->keptByKeymap(ctrlAltShiftF5));
    EXPECT_EQ(defaultHotkey(*hotkey), ctrlAltShiftF5);
    EXPECT_EQ(hotkey->reach(), HotkeyReach::Desktop);

    ASSERT_TRUE(hotkey->registerKey(kHotkeyId, ctrlAltF5));
    pressKeys(ctrlAltF5);
    settle();
    EXPECT_FALSE(app.minimised()) << "kept by the keyboard map";
}

// A desktop loads a keyboard map with the server keys off (the one test of
// the plain Ctrl+Alt+F5 path): the viewer hears of it, the plain key is no
// longer kept and arrives; the stock map loaded again keeps it once more.
TEST_F(X11Desktop, AKeymapChangeIsHeardAndWithServerKeysOffCtrlAltF5Arrives) {
    int changes = 0;
    hotkey->setOnKeymapChanged([&] { ++changes; });
    keymapChanged = true;
    ASSERT_TRUE(loadKeymap(QStringLiteral("srvrkeys:none")));
    ASSERT_TRUE(waitFor([&] { return changes > 0; })) << "no word of the new map";
    EXPECT_FALSE(hotkey->keptByKeymap(ctrlAltF5));
    EXPECT_EQ(defaultHotkey(*hotkey), ctrlAltF5);

    ASSERT_TRUE(hotkey->registerKey(kHotkeyId, ctrlAltF5));
    pressKeys(ctrlAltF5);
    EXPECT_TRUE(waitFor([&] { return app.minimised(); }));
    pressKeys(ctrlAltF5);
    EXPECT_TRUE(waitFor([&] { return backInView(); }));

    changes = 0;
    ASSERT_TRUE(loadKeymap());
    ASSERT_TRUE(waitFor([&] { return changes > 0; }));
    EXPECT_TRUE(hotkey->keptByKeymap(ctrlAltF5));
}

}  // namespace
}  // namespace velmora::test
