// End to end with the real velmora-viewer on the private display: the splash
// comes first, alone, then the main window. With a tray (trayer) minimising
// puts the icon in the tray and hides the window, Ctrl+Alt+F5 brings it back
// and removes the icon, and the tray menu's "Exit" ends the program and writes
// the settings. Without a tray the hot key minimises the window to the task
// bar and restores it.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "shell/sniwatcher.h"
#include "shell/x11desktop.h"

namespace velmora::test {
namespace {

const QString mainTitle = QStringLiteral("Velmora DataBase Viewer 0.96");

// A window of the viewer that X shows.
struct ViewerWindow {
    xcb_window_t id = 0;
    bool inTray = false;  // docked in trayer: the tray icon
    bool popup = false;   // override-redirect outside the tray: a popup menu
    int width = 0;
    int height = 0;
};

QByteArray wmClass(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
        nullptr);
    QByteArray value;
    if (reply) {
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    }
    std::free(reply);
    return value;
}

// Walks the window tree below `window`, collecting the viewer's shown windows.
void collect(xcb_connection_t* connection, xcb_window_t window, bool underTrayer,
             std::vector<ViewerWindow>& found) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree) {
        return;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        const xcb_window_t child = children[i];
        const QByteArray wmc = wmClass(connection, child);
        const bool trayer = underTrayer || wmc.contains("trayer");
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, child), nullptr);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, child), nullptr);
        if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            wmc.split('\0').value(0) == "velmora-viewer") {
            found.push_back({child, trayer, !trayer && attributes->override_redirect != 0,
                             geometry->width, geometry->height});
        }
        std::free(attributes);
        std::free(geometry);
        collect(connection, child, trayer, found);
    }
    std::free(tree);
}

std::vector<ViewerWindow> viewerWindows() {
    std::vector<ViewerWindow> found;
    collect(qtConnection(), rootOf(qtConnection()), false, found);
    return found;
}

template <class Test>
bool anyWindow(Test test) {
    const auto windows = viewerWindows();
    return std::any_of(windows.begin(), windows.end(), test);
}

bool iconInTray() {
    return anyWindow([](const ViewerWindow& w) { return w.inTray; });
}

bool splashShown() {
    return anyWindow([](const ViewerWindow& w) { return w.width == 404 && w.height == 145; });
}

bool menuShown() {
    return anyWindow([](const ViewerWindow& w) { return w.popup; });
}

bool mainActive() {
    return xdotoolOutput({"getactivewindow", "getwindowname"}) == mainTitle;
}

// Shown, with the focus, and no icon in the tray.
bool backInView() {
    return xViewable(mainTitle) && mainActive() && !iconInTray();
}

bool inTray() {
    return iconInTray() && !xViewable(mainTitle);
}

xcb_window_t mainWindowId() {
    return xdotoolOutput({"search", "--name", "^" + mainTitle + "$"}).section('\n', 0, 0).toUInt();
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t id = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(atom);
    return id;
}

// The main window's ICCCM state: 1 normal, 3 iconic (minimised), 0 withdrawn (hidden).
uint32_t wmState() {
    const xcb_window_t window = mainWindowId();
    xcb_connection_t* connection = qtConnection();
    const xcb_atom_t atom = atomNamed(connection, "WM_STATE");
    xcb_get_property_reply_t* property =
        atom != xcb_atom_t{XCB_ATOM_NONE}
            ? xcb_get_property_reply(
                  connection, xcb_get_property(connection, 0, window, atom, atom, 0, 1), nullptr)
            : nullptr;
    uint32_t state = 0;
    if (property && xcb_get_property_value_length(property) >= 4) {
        state = *static_cast<const uint32_t*>(xcb_get_property_value(property));
    }
    std::free(property);
    return state;
}

// Asks the window manager to maximise the main window, as a task bar or the
// title bar's button does.
void askMaximised() {
    xcb_connection_t* connection = qtConnection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = mainWindowId();
    event.type = atomNamed(connection, "_NET_WM_STATE");
    event.data.data32[0] = 1;  // add
    event.data.data32[1] = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    event.data.data32[2] = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    event.data.data32[3] = 2;  // from a pager or task bar
    xcb_send_event(connection, 0, rootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

// The main window's size as X has it (the client, without the frame).
QSize mainSize() {
    const QStringList shell =
        xdotoolOutput({"getwindowgeometry", "--shell", QString::number(mainWindowId())})
            .split('\n');
    const auto value = [&shell](const QString& key) {
        const auto it = std::find_if(shell.begin(), shell.end(),
                                     [&key](const QString& line) { return line.startsWith(key); });
        return it == shell.end() ? 0 : it->section('=', 1).toInt();
    };
    return {value(QStringLiteral("WIDTH=")), value(QStringLiteral("HEIGHT="))};
}

// Puts the pointer on the tray icon. Just after docking the tray may still be
// placing it, so the move is repeated until the pointer is on it.
bool pointAtTheIcon() {
    return waitFor([] {
        for (const ViewerWindow& w : viewerWindows()) {
            if (!w.inTray) {
                continue;
            }
            xcb_connection_t* connection = qtConnection();
            xcb_translate_coordinates_reply_t* centre = xcb_translate_coordinates_reply(
                connection,
                xcb_translate_coordinates(connection, w.id, rootOf(connection),
                                          static_cast<int16_t>(w.width / 2),
                                          static_cast<int16_t>(w.height / 2)),
                nullptr);
            if (centre) {
                xdotool(
                    {"mousemove", QString::number(centre->dst_x), QString::number(centre->dst_y)});
            }
            std::free(centre);
            settle();
            xcb_query_pointer_reply_t* pointer =
                xcb_query_pointer_reply(connection, xcb_query_pointer(connection, w.id), nullptr);
            const bool inside = pointer && pointer->win_x >= 0 && pointer->win_y >= 0 &&
                                pointer->win_x < w.width && pointer->win_y < w.height;
            std::free(pointer);
            return inside;
        }
        return false;
    });
}

// Clicks a point of the main window's client area, given as on its form
// (below the menu bar; the client area is 500 x 301 under it).
void clickClient(int x, int y) {
    const int menuBar = mainSize().height() - 301;
    xdotool({"mousemove", "--window", QString::number(mainWindowId()), QString::number(x),
             QString::number(menuBar + y), "click", "1"});
}

class Viewer : public testing::Test {
  protected:
    void SetUp() override {
        if (!x11SkipReason.empty()) {
            GTEST_SKIP() << x11SkipReason;
        }
        ASSERT_TRUE(folder.isValid());
        QFile ini(folder.filePath(QStringLiteral("tovix.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Options]\nDBdir=" VELMORA_SOURCE_DIR "/db/Rc3/\n");
    }

    void TearDown() override {
        stop(viewer);
        stop(trayer);
    }

    // Starts the viewer in the test's folder; the splash shows first, alone,
    // then the main window takes the focus.
    void launch(const QStringList& args = {}) {
        viewer.setWorkingDirectory(folder.path());
        viewer.setProcessChannelMode(QProcess::ForwardedChannels);
        viewer.start(QStringLiteral(VELMORA_VIEWER), args);
        ASSERT_TRUE(viewer.waitForStarted()) << VELMORA_VIEWER;
        EXPECT_TRUE(waitFor([] { return splashShown() && !xViewable(mainTitle); }))
            << "the splash first";
        ASSERT_TRUE(waitFor([] { return xViewable(mainTitle) && mainActive(); }))
            << "the main window never came";
        EXPECT_FALSE(splashShown());
        EXPECT_FALSE(iconInTray());
    }

    // Waits for the viewer to end by itself: true when it ended normally.
    bool ended() {
        return viewer.waitForFinished(10000) && viewer.exitStatus() == QProcess::NormalExit &&
               viewer.exitCode() == 0;
    }

    QString settings() const {
        QFile ini(folder.filePath(QStringLiteral("tovix.ini")));
        return ini.open(QIODevice::ReadOnly) ? QString::fromUtf8(ini.readAll()) : QString();
    }

    QTemporaryDir folder;
    QProcess viewer;
    QProcess trayer;
};

TEST_F(Viewer, WithATrayTheIconStandsInForTheWindowUntilExit) {
    ASSERT_TRUE(startTrayer(trayer));
    launch();

    ASSERT_EQ(xdotool({"key", "alt+m"}), 0);  // "Minimize"
    ASSERT_TRUE(waitFor(inTray)) << "Alt+M";
    EXPECT_EQ(wmState(), 0u) << "withdrawn, not on the task bar";
    pressKeys();
    ASSERT_TRUE(waitFor(backInView)) << "the hot key restores from the tray";

    // The title bar's minimise: the window manager iconifies, the program follows.
    ASSERT_EQ(xdotool({"search", "--name", "^" + mainTitle + "$", "windowminimize"}), 0);
    ASSERT_TRUE(waitFor(inTray)) << "title bar";
    pressKeys();
    ASSERT_TRUE(waitFor(backInView));

    pressKeys();
    ASSERT_TRUE(waitFor(inTray)) << "the hot key minimises the active window";
    ASSERT_TRUE(pointAtTheIcon());
    ASSERT_EQ(xdotool({"click", "1"}), 0);
    settle();
    settle();  // past the double-click interval
    EXPECT_TRUE(inTray()) << "a single click on an XEmbed icon does nothing";
    ASSERT_EQ(xdotool({"click", "--repeat", "2", "--delay", "60", "1"}), 0);
    ASSERT_TRUE(waitFor(backInView)) << "a double-click restores";
    pressKeys();
    ASSERT_TRUE(waitFor(inTray));
    ASSERT_TRUE(pointAtTheIcon());  // the icon is docked anew
    ASSERT_EQ(xdotool({"click", "3"}), 0);
    ASSERT_TRUE(waitFor(menuShown)) << "the tray menu";
    settle();                                        // the menu takes the keyboard as it shows
    ASSERT_EQ(xdotool({"key", "Up", "Return"}), 0);  // "Exit", the last entry
    EXPECT_TRUE(ended()) << "Exit from the tray ends the program";
    EXPECT_TRUE(settings().contains(QStringLiteral("\nHotkeys=-1\n"))) << "written at exit";
}

TEST_F(Viewer, WithoutATrayTheHotKeyMinimisesToTheTaskBarAndRestores) {
    launch();
    pressKeys();
    ASSERT_TRUE(waitFor([] { return !xViewable(mainTitle) && wmState() == 3; }))
        << "an ordinary minimise: iconic";
    EXPECT_FALSE(iconInTray());
    pressKeys();
    ASSERT_TRUE(waitFor(backInView));

    ASSERT_EQ(xdotool({"key", "alt+F4"}), 0);  // openbox closes the window
    EXPECT_TRUE(ended());
    EXPECT_TRUE(settings().contains(QStringLiteral("\nHotkeys=-1\n")));
}

// A private session bus: dbus-daemon, stopped with the process object.
QString startSessionBus(QProcess& bus) {
    bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
    if (!bus.waitForStarted() || !waitFor([&] { return bus.canReadLine(); }, 5000)) {
        std::fprintf(stderr, "dbus-daemon did not start (Debian package dbus-daemon)\n");
        return {};
    }
    return QString::fromUtf8(bus.readLine()).trimmed();
}

// On a StatusNotifierItem tray (KDE Plasma, GNOME's AppIndicator extension),
// whose host reports a left click as the item's activation: minimised, the
// viewer registers its item; activated, the window comes back.
TEST_F(Viewer, OnAStatusNotifierTrayAClickOnTheIconRestores) {
    QProcess bus;
    const QString address = startSessionBus(bus);
    ASSERT_FALSE(address.isEmpty());
    StatusNotifierWatcher watcher(address);
    ASSERT_TRUE(watcher.registered());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    viewer.setProcessEnvironment(env);
    launch();

    ASSERT_EQ(xdotool({"key", "alt+m"}), 0);  // "Minimize"
    ASSERT_TRUE(waitFor([&] { return !watcher.items().isEmpty() && !xViewable(mainTitle); }))
        << "the icon is an item of the watcher's";
    EXPECT_EQ(wmState(), 0u) << "withdrawn, in the tray";
    EXPECT_FALSE(iconInTray()) << "no XEmbed icon";
    ASSERT_TRUE(watcher.activate(watcher.items().constLast()));
    EXPECT_TRUE(waitFor(backInView));
    stop(viewer);
    stop(bus);
}

// velmora-viewer --toggle with no viewer running starts one, shown even with
// "Start program minimized:" checked; run again, it hides and restores that
// one, as the hot key does, and ends.
TEST_F(Viewer, ToggleStartsAViewerThenHidesAndRestoresIt) {
    QFile ini(folder.filePath(QStringLiteral("tovix.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("StartMin=-1\n");
    ini.close();
    launch({"--toggle"});
    settle();
    EXPECT_TRUE(xViewable(mainTitle)) << "shown: the user asked to see it";

    const std::function<bool()> states[] = {
        [] { return !xViewable(mainTitle) && wmState() == 3; },
        backInView,
    };
    for (const auto& state : states) {
        QElapsedTimer clock;
        clock.start();
        QProcess toggle;
        toggle.setWorkingDirectory(folder.path());
        toggle.start(QStringLiteral(VELMORA_VIEWER), {"--toggle"});
        ASSERT_TRUE(toggle.waitForFinished(5000));
        EXPECT_EQ(toggle.exitCode(), 0) << toggle.readAllStandardError().toStdString();
        const qint64 answered = clock.elapsed();
        ASSERT_TRUE(waitFor(state));
        std::fprintf(stderr, "--toggle: done after %lld ms, seen on the display after %lld ms\n",
                     static_cast<long long>(answered), static_cast<long long>(clock.elapsed()));
    }
    EXPECT_EQ(viewer.state(), QProcess::Running) << "one viewer all along";
}

// A key bound to --toggle pressed twice with no viewer running: the two
// starts make one viewer, and the other start asks it and ends. Asked during
// the splash, the show or hide waits for the start-up to end.
TEST_F(Viewer, TwoTogglesAtOnceStartOneViewer) {
    QProcess other;
    for (QProcess* start : {&viewer, &other}) {
        start->setWorkingDirectory(folder.path());
        start->setProcessChannelMode(QProcess::ForwardedChannels);
        start->start(QStringLiteral(VELMORA_VIEWER), {"--toggle"});
    }
    ASSERT_TRUE(viewer.waitForStarted() && other.waitForStarted());
    const auto running = [&] {
        return (viewer.state() == QProcess::Running ? 1 : 0) +
               (other.state() == QProcess::Running ? 1 : 0);
    };
    ASSERT_TRUE(waitFor([&] { return running() == 1; }, 15000)) << "one of the two ends";
    settle();
    EXPECT_EQ(running(), 1) << "one viewer";
    QProcess& asked = viewer.state() == QProcess::Running ? other : viewer;
    EXPECT_EQ(asked.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(asked.exitCode(), 0) << "it reached the viewer";
    EXPECT_TRUE(waitFor([] { return !splashShown(); })) << "the start-up ends";
    settle();
    // Then the second toggle shows or hides the window as the hot key would:
    // to the front if it is not yet active, minimised if it is.
    EXPECT_TRUE(xViewable(mainTitle) || wmState() == 3);
    stop(other);
}

// A --toggle that reaches the viewer while its splash shows waits for the
// start-up to end; the start-up then ends as it would have.
TEST_F(Viewer, AToggleDuringTheSplashWaitsForTheStartUp) {
    viewer.setWorkingDirectory(folder.path());
    viewer.setProcessChannelMode(QProcess::ForwardedChannels);
    viewer.start(QStringLiteral(VELMORA_VIEWER), QStringList{});
    ASSERT_TRUE(viewer.waitForStarted());
    ASSERT_TRUE(waitFor(splashShown));
    QProcess toggle;
    toggle.start(QStringLiteral(VELMORA_VIEWER), {"--toggle"});
    ASSERT_TRUE(toggle.waitForFinished(5000));
    EXPECT_EQ(toggle.exitCode(), 0);
    EXPECT_TRUE(splashShown()) << "the splash goes on";
    EXPECT_TRUE(waitFor([] { return !splashShown(); })) << "and ends";
    settle();
    EXPECT_TRUE(xViewable(mainTitle) || wmState() == 3) << "the window shown or minimised";
}

// The user picks the Settings page, clicks into the key chooser and presses
// Ctrl+Alt+V: the key works at once, is written at exit, and is the key of
// the next start.
TEST_F(Viewer, AKeyChosenInSettingsWorksAtOnceAndAfterARestart) {
    constexpr QKeyCombination ctrlAltV = Qt::ControlModifier | Qt::AltModifier | Qt::Key_V;
    launch();
    ASSERT_EQ(xdotool({"key", "alt+3"}), 0);  // "Settings"
    settle();
    clickClient(446, 172);  // the chooser, right of the hot key's check box
    settle();
    pressKeys(ctrlAltV);
    QThread::msleep(1300);  // the chooser takes the key once no other follows for a second
    settle();
    pressKeys(ctrlAltV);
    ASSERT_TRUE(waitFor([] { return !xViewable(mainTitle) && wmState() == 3; }))
        << "the new key minimises at once";
    pressKeys(ctrlAltV);
    ASSERT_TRUE(waitFor(backInView));
    pressKeys();
    settle();
    EXPECT_TRUE(xViewable(mainTitle)) << "the old key is released";

    ASSERT_EQ(xdotool({"key", "alt+F4"}), 0);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(settings().contains(QStringLiteral("\nHotkey_key=Ctrl+Alt+V\n")));
    launch();
    pressKeys(ctrlAltV);
    EXPECT_TRUE(waitFor([] { return !xViewable(mainTitle) && wmState() == 3; }))
        << "the stored key after a restart";
}

// The window manager maximises the window (the maximise button works); the
// state is kept at exit and the next start opens maximised.
TEST_F(Viewer, TheWindowManagerMaximisesTheWindowAndTheNextStartKeepsIt) {
    launch();
    const QSize design = mainSize();
    const auto maximised = [&design] {
        const QSize now = mainSize();
        return now.width() > design.width() + 100 && now.height() > design.height() + 100;
    };
    askMaximised();
    ASSERT_TRUE(waitFor(maximised)) << "still " << mainSize().width() << "x" << mainSize().height();
    ASSERT_EQ(xdotool({"key", "alt+F4"}), 0);
    ASSERT_TRUE(ended());
    EXPECT_TRUE(settings().contains(QStringLiteral("\nWindowMaximized=-1\n")));
    launch();
    EXPECT_TRUE(waitFor(maximised)) << "opened maximised";
}

// As a screen reader reads the window over AT-SPI (the accessibility bus of a
// private session bus): every interactive control of the three pages has a name.
TEST_F(Viewer, AScreenReaderFindsANameOnEveryControl) {
    const QString launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
    ASSERT_TRUE(QFile::exists(launcher)) << "Debian package at-spi2-core (tools/install-deps)";
    QProcess bus;
    const QString address = startSessionBus(bus);
    ASSERT_FALSE(address.isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    QProcess accessibilityBus;
    accessibilityBus.setProcessEnvironment(env);
    accessibilityBus.start(launcher, {"--launch-immediately"});
    ASSERT_TRUE(accessibilityBus.waitForStarted());
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    viewer.setProcessEnvironment(env);
    launch();

    QProcess reader;
    reader.setProcessEnvironment(env);
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VELMORA_SOURCE_DIR "/tools/a11y-names")});
    ASSERT_TRUE(reader.waitForFinished(60000));
    const QString report = QString::fromUtf8(reader.readAll());
    EXPECT_EQ(reader.exitCode(), 0)
        << report.toStdString() << reader.readAllStandardError().toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral(", 0 without a name"))) << report.toStdString();
    stop(viewer);
    stop(accessibilityBus);
    stop(bus);
}

}  // namespace
}  // namespace velmora::test
