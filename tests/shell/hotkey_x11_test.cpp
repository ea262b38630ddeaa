// End to end on a private Xvfb with a window manager (openbox): the global hot
// key Ctrl+Alt+F5 sent by xdotool, with no tray and with a real tray (trayer)
// on the display, and the tray icon's double-click and menu.

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdlib>

#include "shell/appimages.h"
#include "shell/hotkey_xserver.h"
#include "shell/platform/hotkey_x11.h"
#include "shell/systray.h"
#include "shell/tray_windowapp.h"

namespace velmora {
namespace {

std::string skipreason;  // why no X server can run here, set by main

constexpr auto ctrlaltf5 = Qt::ControlModifier | Qt::AltModifier | Qt::Key_F5;

// Runs the event loop until the condition holds; false after the time limit.
bool waitfor(const std::function<bool()>& condition, int limitms = 10000) {
    const QDeadlineTimer deadline(limitms);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// Lets the event loop run for a moment: for checking that something does NOT happen.
void settle() {
    const QDeadlineTimer deadline(300);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// Runs xdotool to its end; its exit code (-1 when it did not run).
int xdotool(const QStringList& args) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("xdotool"), args);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process.exitCode();
}

void presshotkey() {
    ASSERT_EQ(xdotool({"key", "ctrl+alt+F5"}), 0) << "xdotool failed";
}

// True while X shows the window with this title (mapped, not iconified).
bool xviewable(const QString& title) {
    return xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}) == 0;
}

xcb_connection_t* qtconnection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t rootof(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The widget Qt docks into the tray for a QSystemTrayIcon.
QWidget* trayiconwidget() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QSystemTrayIconSys")) {
            return widget;
        }
    }
    return nullptr;
}

// True when the icon's window sits inside the tray (reparented away from the root).
bool icondocked() {
    const QWidget* icon = trayiconwidget();
    if (!icon || !icon->isVisible()) {
        return false;
    }
    xcb_connection_t* connection = qtconnection();
    const auto cookie = xcb_query_tree(connection, static_cast<xcb_window_t>(icon->winId()));
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, cookie, nullptr);
    const bool docked = tree && tree->parent != tree->root;
    std::free(tree);
    return docked;
}

// The icon's centre in root coordinates.
QPoint iconcentre() {
    const QWidget* icon = trayiconwidget();
    xcb_connection_t* connection = qtconnection();
    const auto cookie = xcb_translate_coordinates(
        connection, static_cast<xcb_window_t>(icon->winId()), rootof(connection),
        static_cast<int16_t>(icon->width() / 2), static_cast<int16_t>(icon->height() / 2));
    xcb_translate_coordinates_reply_t* reply =
        xcb_translate_coordinates_reply(connection, cookie, nullptr);
    const QPoint centre = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    std::free(reply);
    return centre;
}

// True while the pointer is over the icon's window.
bool pointerontheicon() {
    const QWidget* icon = trayiconwidget();
    xcb_connection_t* connection = qtconnection();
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
bool pointattheicon() {
    return waitfor([] {
        const QPoint at = iconcentre();
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        settle();
        return pointerontheicon();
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

    // Grabs Ctrl+Alt+F5 with the extra modifiers; false when another client holds it.
    bool grab(uint16_t extra) {
        const auto cookie = xcb_grab_key_checked(
            connection_, 1, rootof(connection_),
            static_cast<uint16_t>(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | extra), f5_,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
        std::free(error);
        return error == nullptr;
    }
    void ungrab(uint16_t extra) {
        xcb_ungrab_key(connection_, f5_, rootof(connection_),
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
        if (!skipreason.empty()) {
            GTEST_SKIP() << skipreason;
        }
        QGuiApplication::setWindowIcon(appicon());
        window.setWindowTitle(title);
        window.resize(300, 200);
        window.show();
        // Asked once the window manager has mapped it, the activation is not refused.
        ASSERT_TRUE(waitfor([&] { return xviewable(title); })) << "the window never appeared";
        window.activateWindow();
        ASSERT_TRUE(waitfor([&] { return window.isActiveWindow(); }))
            << "the window never became active";
        hotkey = x11hotkey();
        hotkey->setonpressed([this](int) { showhide(app, *tray); });
    }

    void TearDown() override {
        if (trayer.state() != QProcess::NotRunning) {
            trayer.terminate();
            trayer.waitForFinished();
        }
    }

    void starttrayer() {
        trayer.start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right"});
        ASSERT_TRUE(trayer.waitForStarted()) << "trayer is not installed (Debian package trayer)";
        ASSERT_TRUE(waitfor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }))
            << "trayer never became the tray";
    }

    // Shown, active, not minimised, no icon.
    bool backinview() const {
        return window.isVisible() && !window.isMinimized() && app.active() &&
               QGuiApplication::focusWindow() == window.windowHandle() && !tray->IconShown() &&
               !app.minimised();
    }

    const QString title = QStringLiteral("velmora-e2e");
    QWidget window;
    WindowApp app{window};
    std::unique_ptr<TSystray> tray = std::make_unique<TSystray>(app, qttraybackend());
    std::unique_ptr<GlobalHotkey> hotkey;
    QProcess trayer;
};

TEST_F(X11Desktop, WithoutATrayTheKeyMinimisesAndRestores) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    ASSERT_TRUE(hotkey->registerkey(HOTKEY_ID, ctrlaltf5));

    presshotkey();
    ASSERT_TRUE(waitfor([&] { return app.minimised() && !xviewable(title); }));
    EXPECT_TRUE(window.isMinimized()) << "an ordinary minimise";
    EXPECT_FALSE(tray->IconShown());

    // With NumLock on, the key still works: the grab covers the lock variants.
    ASSERT_EQ(xdotool({"key", "Num_Lock"}), 0);
    presshotkey();
    EXPECT_TRUE(waitfor([&] { return backinview() && xviewable(title); }));
    ASSERT_EQ(xdotool({"key", "Num_Lock"}), 0);
}

TEST_F(X11Desktop, WithATrayTheIconStandsInForTheWindow) {
    starttrayer();
    tray->setHint(QStringLiteral("Velmora Database Viewer"));
    ASSERT_TRUE(hotkey->registerkey(HOTKEY_ID, ctrlaltf5));

    presshotkey();
    ASSERT_TRUE(waitfor([&] { return tray->IconShown() && !window.isVisible() && icondocked(); }));
    EXPECT_FALSE(xviewable(title));

    presshotkey();
    EXPECT_TRUE(waitfor([&] { return backinview() && xviewable(title); }));
    EXPECT_TRUE(waitfor([] { return !trayiconwidget() || !trayiconwidget()->isVisible(); }))
        << "the icon is removed";
}

TEST_F(X11Desktop, DoubleClickOnTheIconRestores) {
    starttrayer();
    app.minimise();
    ASSERT_TRUE(waitfor([] { return icondocked(); }));
    ASSERT_TRUE(pointattheicon());
    ASSERT_EQ(xdotool({"click", "--repeat", "2", "--delay", "60", "1"}), 0);
    EXPECT_TRUE(waitfor([&] { return backinview(); }));
}

TEST_F(X11Desktop, TheTrayMenusShowRestores) {
    starttrayer();
    QMenu syspopup;
    syspopup.addAction(QStringLiteral("Show"), [&] { showhide(app, *tray); });
    syspopup.addAction(QStringLiteral("Exit"));
    tray->setPopupMenu(&syspopup);
    app.minimise();
    ASSERT_TRUE(waitfor([] { return icondocked(); }));

    // The menu runs its own event loop: pick "Show" from a timer inside it,
    // clicking once the menu has taken the pointer (it highlights the entry).
    QAction* show = syspopup.actions().constFirst();
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, [&] {
        if (!syspopup.isVisible()) {
            return;
        }
        const QPoint at = syspopup.mapToGlobal(syspopup.actionGeometry(show).center());
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        if (syspopup.activeAction() == show) {
            picker.stop();
            xdotool({"click", "1"});
        }
    });
    picker.start(50);
    ASSERT_TRUE(pointattheicon());
    ASSERT_EQ(xdotool({"click", "3"}), 0);
    EXPECT_TRUE(waitfor([&] { return backinview(); }));
}

TEST_F(X11Desktop, TheKeyFailsWhileAnotherProgramHoldsIt) {
    {
        OtherClient other;
        ASSERT_TRUE(other.grab(XCB_MOD_MASK_2)) << "holds the NumLock variant only";
        EXPECT_FALSE(hotkey->registerkey(HOTKEY_ID, ctrlaltf5));
        OtherClient third;
        EXPECT_TRUE(third.grab(0)) << "the grabs made before the refusal were released";
    }
    ASSERT_TRUE(hotkey->registerkey(HOTKEY_ID, ctrlaltf5));
    {
        OtherClient other;
        EXPECT_FALSE(other.grab(XCB_MOD_MASK_LOCK)) << "the CapsLock variant is ours too";
    }
    ASSERT_TRUE(hotkey->unregisterkey(HOTKEY_ID));
    EXPECT_FALSE(hotkey->unregisterkey(HOTKEY_ID));
    presshotkey();
    settle();
    EXPECT_FALSE(app.minimised()) << "released: the key does nothing here";

    ASSERT_TRUE(hotkey->registerkey(HOTKEY_ID, ctrlaltf5));
    presshotkey();
    EXPECT_TRUE(waitfor([&] { return app.minimised(); })) << "bound again: works at once";
}

// The window manager's check window exists once it manages the screen.
bool wmrunning() {
    xcb_connection_t* connection = qtconnection();
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom) {
        return false;
    }
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, rootof(connection), atom->atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    const bool found = property && xcb_get_property_value_length(property) > 0;
    std::free(atom);
    std::free(property);
    return found;
}

// True once the window manager maps new windows. A window mapped while it is
// still starting can be lost, so the probe is mapped again until it shows.
bool wmready() {
    if (!waitfor(wmrunning)) {
        return false;
    }
    QWidget probe;
    probe.setWindowTitle(QStringLiteral("velmora-probe"));
    for (int attempt = 0; attempt < 10; ++attempt) {
        probe.show();
        if (waitfor([] { return xviewable(QStringLiteral("velmora-probe")); }, 1000)) {
            return true;
        }
        probe.hide();
    }
    return false;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    velmora::XServer xserver;
    if (xserver.start()) {
        qputenv("DISPLAY", QByteArray::fromStdString(xserver.display()));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        velmora::skipreason = "Xvfb cannot run here: " + xserver.error();
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");  // the tray is the X11 one on this display
    QApplication app(argc, argv);

    QProcess wm;
    if (velmora::skipreason.empty()) {
        // Without this the X server keeps Ctrl+Alt+F1..F12 for switching consoles.
        if (QProcess::execute(QStringLiteral("setxkbmap"), {"-option", "srvrkeys:none"}) != 0) {
            std::fprintf(stderr, "setxkbmap failed (Debian package x11-xkb-utils)\n");
            return 1;
        }
        wm.start(QStringLiteral("openbox"), {});
        if (!wm.waitForStarted() || !velmora::wmready()) {
            std::fprintf(stderr, "openbox did not start (Debian package openbox)\n");
            return 1;
        }
    }
    const int result = RUN_ALL_TESTS();
    wm.terminate();
    wm.waitForFinished();
    return result;
}
