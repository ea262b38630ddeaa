// The tray icon, the hot key, the splash and the about window in the main
// window: show or hide, minimising with and without a tray, the start-minimised
// tick, the splash in the start-up, "Splash!" and "Orvel...", the tray menu and
// the shut-down. Over a recording notification area and hot key.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include "fixture.h"
#include "shell/hotkeychoice.h"
#include "shell/trayicon.h"

namespace velmora::test {
namespace {

using TrayOp = RecordingTrayBackend::Op;
using KeyOp = RecordingHotkey::Op;

class Wiring : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
    }

    bool inTray() const {
        return app.minimised() && window->trayIcon().iconShown() && !window->isVisible();
    }
    // Shown in its normal state, with the focus (given once the events are
    // handled), no icon.
    bool inView() const {
        return turnUntil([this] {
            return !app.minimised() && !window->trayIcon().iconShown() && window->isVisible() &&
                   !window->isMinimized() &&
                   QGuiApplication::focusWindow() == window->windowHandle();
        });
    }
    // The window manager minimises the window (its title bar's button).
    void titleBarMinimise() const {
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
    }
    std::vector<TrayOp> trayOps() const {
        std::vector<TrayOp> ops;
        for (const auto& call : *trayCalls) {
            ops.push_back(call.op);
        }
        return ops;
    }
    void pressHotkey() const { hotkey->press(kDefaultHotkey); }
    // Another program takes the focus: a window of ours has it and goes away.
    static void focusElsewhere() {
        {
            QWidget other;
            other.show();
            QApplication::processEvents();
        }
        QApplication::processEvents();
    }
    // Runs the program's event loop with `act` as its first event: true when the
    // loop ended by itself.
    static bool endsProgram(const std::function<void()>& act) {
        QTimer::singleShot(0, act);
        QTimer failSafe;  // fails the test instead of hanging it
        failSafe.callOnTimeout([] { QCoreApplication::exit(1); });
        failSafe.start(20000);
        return QApplication::exec() == 0;
    }
    // Runs the event loop until the condition holds, for a bounded number of turns.
    static bool turnUntil(const std::function<bool()>& condition) {
        for (int turn = 0; turn < 1000 && !condition(); ++turn) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        return condition();
    }
};

TEST_F(Wiring, ShowhideGoesToTheTrayComesBackOrComesToTheFront) {
    open();
    ASSERT_TRUE(inView());
    ASSERT_EQ(QApplication::focusWidget(), child<QComboBox>("monsterPicker"));
    auto* searchButton = child<QPushButton>("searchMonsterIdButton");
    searchButton->setFocus();

    pressHotkey();  // active: to the tray
    EXPECT_TRUE(inTray());
    ASSERT_EQ(trayCalls->size(), 1u);
    EXPECT_EQ(trayCalls->front().op, TrayOp::Add);
    EXPECT_EQ(trayCalls->front().tip, QStringLiteral("Velmora Database Viewer"));
    EXPECT_EQ(trayCalls->front().image, QGuiApplication::windowIcon().cacheKey());

    pressHotkey();  // in the tray: back, with the focus where it was
    EXPECT_TRUE(inView());
    EXPECT_EQ(window->focusWidget(), searchButton);
    EXPECT_EQ(trayOps(), (std::vector{TrayOp::Add, TrayOp::Delete}));

    focusElsewhere();
    ASSERT_FALSE(app.active());
    pressHotkey();  // shown but not active: to the front, not to the tray
    EXPECT_TRUE(inView());
    EXPECT_EQ(trayCalls->size(), 2u);
    EXPECT_TRUE(errors().empty());
}

// However the window is minimised, a tray takes it; without one it is an
// ordinary minimise that keeps it on the task bar, and the hot key brings it
// back all the same.
TEST_F(Wiring, MinimisingGoesToTheTrayOrStaysOrdinaryWithoutOne) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"menu", [this] { action("minimiseAction")->trigger(); }},
        {"title bar", [this] { titleBarMinimise(); }},
        {"hot key", [this] { pressHotkey(); }},
    };
    open();
    ASSERT_TRUE(inView());
    for (const bool available : {true, false}) {
        tray->setAvailable(available);
        for (const auto& [way, minimise] : ways) {
            SCOPED_TRACE(std::string(way) + (available ? ", tray" : ", no tray"));
            trayCalls->clear();
            minimise();
            EXPECT_TRUE(app.minimised());
            if (available) {
                EXPECT_TRUE(inTray());
            } else {
                EXPECT_TRUE(window->isVisible());
                EXPECT_TRUE(window->isMinimized());
                EXPECT_TRUE(trayCalls->empty());
            }
            pressHotkey();
            EXPECT_TRUE(inView());
        }
    }
    // Without a tray the task bar restores it too, through the application object.
    titleBarMinimise();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    EXPECT_FALSE(app.minimised());
    EXPECT_TRUE(errors().empty());
}

TEST_F(Wiring, StartMinimisedTicksOnceAfterTheStartUp) {
    for (const bool startMinimised : {false, true}) {
        SCOPED_TRACE(startMinimised);
        trayCalls->clear();
        writeFile("tovix.ini",
                  startMinimised ? "[Options]\nStartMin=1\n" : "[Options]\nStartMin=0\n");
        open();
        auto* startMinimisedTimer = window->findChild<QTimer*>("startMinimisedTimer");
        ASSERT_NE(startMinimisedTimer, nullptr);
        EXPECT_EQ(startMinimisedTimer->isActive(), startMinimised);
        EXPECT_TRUE(window->isVisible()) << "the window shows before the tick";
        EXPECT_FALSE(app.minimised());
        if (startMinimised) {
            EXPECT_TRUE(turnUntil([&] { return !startMinimisedTimer->isActive(); }));
            EXPECT_TRUE(inTray());
        }
        QApplication::processEvents();
        EXPECT_FALSE(startMinimisedTimer->isActive());
        EXPECT_EQ(trayOps(), startMinimised ? std::vector{TrayOp::Add} : std::vector<TrayOp>{})
            << "one tick, one minimise";
        close();
    }
}

// The splash shows first, alone, for about a second; then the start-up goes on.
// An error in the settings shows after it and ends the start-up before the hot key.
TEST_F(Wiring, TheSplashComesFirstThenTheStartUpGoesOn) {
    const std::pair<const char*, const char*> cases[] = {
        {"[Options]\nDroprate=3\n", nullptr},
        {"[Options]\nBXP_rate=abc\n", "'abc' is not a valid integer value."},
    };
    for (const auto& [ini, error] : cases) {
        SCOPED_TRACE(ini);
        dialogs.shown.clear();
        hotkeyCalls->clear();
        writeFile("tovix.ini", ini);
        bool during = false;
        open([&] {
            during = true;
            setPage(2);  // the start-up selects "Monsters" after the splash
            EXPECT_TRUE(splash->isVisible());
            EXPECT_TRUE(splash->isModal());
            EXPECT_EQ(splash->countdown().interval(), 1000);
            EXPECT_TRUE(monsterEntries().empty()) << "nothing loaded yet";
            EXPECT_EQ(child<QSpinBox>("dropRate")->value(), 1) << "settings not read yet";
            EXPECT_TRUE(dialogs.shown.empty());
            EXPECT_TRUE(hotkeyCalls->empty());
        });
        EXPECT_TRUE(during);
        EXPECT_FALSE(splash->isVisible());
        EXPECT_EQ(page(), 0);
        if (error == nullptr) {
            EXPECT_TRUE(dialogs.shown.empty());
            EXPECT_EQ(child<QSpinBox>("dropRate")->value(), 3);
            EXPECT_EQ(monsterEntries().size(), 3u);
            EXPECT_TRUE(hotkey->held(kHotkeyId));
        } else {
            EXPECT_EQ(errors(), std::vector<std::string>{error});
            EXPECT_TRUE(monsterEntries().empty());
            EXPECT_TRUE(hotkeyCalls->empty()) << "no hot key";
        }
        close();
        std::filesystem::remove(dir / "tovix.ini");
    }
}

TEST_F(Wiring, OrvelDoesNothingWhileTheSplashShowsAndOpensTheAboutWindowAfter) {
    MainWindow& w = open();
    action("showSplashAction")->trigger();
    ASSERT_TRUE(splash->isVisible()) << "shown without waiting";
    EXPECT_FALSE(splash->isModal());
    EXPECT_EQ(splash->countdown().interval(), 3000);

    int opened = 0;
    const auto peek = [&] {
        QTimer::singleShot(0, about.get(), [&] {
            if (about->isVisible()) {
                ++opened;
                EXPECT_TRUE(about->isModal());
                EXPECT_EQ(about->geometry().center(), w.geometry().center());
                EXPECT_EQ(about->headerLabel->text(),
                          "Velmora DataBase Viewer\nprogrammed by Ranwick");
                about->okButton->click();
            }
        });
    };
    peek();
    action("showAboutAction")->trigger();
    EXPECT_EQ(opened, 0);

    splash->countdownElapsed();
    peek();
    action("showAboutAction")->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(Wiring, TheTrayMenuShowsTheWindowAndItsExitEndsTheProgram) {
    open();
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("trayMenu"));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Show"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Exit"));
    EXPECT_EQ(window->trayIcon().popupMenu(), menu);
    ASSERT_TRUE(inView());

    action("minimiseAction")->trigger();
    tray->setCursorPosition({40, 700});
    tray->press(TrayClick::Right);
    ASSERT_EQ(trayCalls->back().op, TrayOp::Popup);
    EXPECT_EQ(trayCalls->back().menu, menu);
    EXPECT_EQ(trayCalls->back().at, QPoint(40, 700));
    action("trayShowAction")->trigger();
    EXPECT_TRUE(inView());

    action("minimiseAction")->trigger();
    tray->press(TrayClick::Double);
    EXPECT_TRUE(inView()) << "a double-click on the icon restores";

    // Exit from the tray, with the window hidden, ends the program and writes
    // the settings; the icon goes with the window.
    child<QSpinBox>("dropRate")->setValue(7);
    action("minimiseAction")->trigger();
    ASSERT_TRUE(inTray());
    EXPECT_TRUE(endsProgram([this] { action("trayExitAction")->trigger(); }));
    hotkeyCalls->clear();
    close();
    EXPECT_EQ(trayCalls->back().op, TrayOp::Delete);
    EXPECT_EQ(*hotkeyCalls,
              (std::vector<RecordingHotkey::Call>{{KeyOp::Unregister, kHotkeyId, {}}}));
    EXPECT_NE(readFile("tovix.ini").find("\nDroprate=7\n"), std::string::npos);
    EXPECT_TRUE(errors().empty());
}

// The main window's close ends the program even while another window shows.
TEST_F(Wiring, ClosingTheWindowEndsTheProgramWhileTheSplashShows) {
    open();
    action("showSplashAction")->trigger();
    ASSERT_TRUE(splash->isVisible());
    splash->countdown().stop();  // it stays for as long as the test needs
    EXPECT_TRUE(endsProgram([this] { window->close(); }));
}

TEST_F(Wiring, TheHotKeyFollowsItsCheckBoxAtOnce) {
    open();
    const RecordingHotkey::Call registered{KeyOp::Register, kHotkeyId, kDefaultHotkey};
    const RecordingHotkey::Call released{KeyOp::Unregister, kHotkeyId, {}};
    EXPECT_EQ(*hotkeyCalls, std::vector{registered});

    checkbox("hotkeyEnabled", false);
    EXPECT_EQ(hotkeyCalls->back(), released);
    pressHotkey();
    EXPECT_FALSE(app.minimised()) << "unbound: the key does nothing here";

    checkbox("hotkeyEnabled", true);
    EXPECT_EQ(hotkeyCalls->back(), registered);
    pressHotkey();
    EXPECT_TRUE(app.minimised());
    pressHotkey();

    close();
    hotkeyCalls->clear();
    writeFile("tovix.ini", "[Options]\nHotkeys=0\n");
    open();
    EXPECT_FALSE(hotkey->held(kHotkeyId)) << "stored unchecked: not bound at start";
    EXPECT_TRUE(
        std::ranges::none_of(*hotkeyCalls, [](const auto& c) { return c.op == KeyOp::Register; }));
}

TEST_F(Wiring, TheExitReleasesTheHotKeyEvenWhenTheSettingsCannotBeWritten) {
    open();
    std::filesystem::create_directories(dir / "tovix.ini" / "blocked");
    hotkeyCalls->clear();
    close();
    EXPECT_EQ(errors(), std::vector<std::string>{"Unable to write to ./tovix.ini."});
    EXPECT_EQ(*hotkeyCalls,
              (std::vector<RecordingHotkey::Call>{{KeyOp::Unregister, kHotkeyId, {}}}));
}

}  // namespace
}  // namespace velmora::test
