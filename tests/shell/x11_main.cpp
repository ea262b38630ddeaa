// The entry of the end-to-end tests: a private Xvfb with its stock keyboard
// map (which keeps Ctrl+Alt and the function keys for switching consoles), the window
// manager openbox, and Qt on that display.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "shell/hotkey_xserver.h"
#include "shell/x11desktop.h"

namespace velmora::test {
namespace {

// The window manager's check window exists once it manages the screen.
bool wmRunning() {
    xcb_connection_t* connection = qtConnection();
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom) {
        return false;
    }
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, rootOf(connection), atom->atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    const bool found = property && xcb_get_property_value_length(property) > 0;
    std::free(atom);
    std::free(property);
    return found;
}

// True once the window manager maps new windows. A window mapped while it is
// still starting can be lost, so the probe is mapped again until it shows.
bool wmReady() {
    if (!waitFor(wmRunning)) {
        return false;
    }
    QWidget probe;
    probe.setWindowTitle(QStringLiteral("velmora-probe"));
    for (int attempt = 0; attempt < 10; ++attempt) {
        probe.show();
        if (waitFor([] { return xViewable(QStringLiteral("velmora-probe")); }, 1000)) {
            return true;
        }
        probe.hide();
    }
    return false;
}

}  // namespace
}  // namespace velmora::test

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    velmora::test::XServer xServer;
    if (xServer.start()) {
        qputenv("DISPLAY", QByteArray::fromStdString(xServer.display()));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        velmora::test::x11SkipReason = "Xvfb cannot run here: " + xServer.error();
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");  // the tray is the X11 one on this display
    QApplication app(argc, argv);

    QProcess wm;
    if (velmora::test::x11SkipReason.empty()) {
        wm.start(QStringLiteral("openbox"), {});
        if (!wm.waitForStarted() || !velmora::test::wmReady()) {
            std::fprintf(stderr, "openbox did not start (Debian package openbox)\n");
            return 1;
        }
    }
    const int result = RUN_ALL_TESTS();
    wm.terminate();
    wm.waitForFinished();
    return result;
}
