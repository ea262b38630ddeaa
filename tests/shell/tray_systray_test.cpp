// TrayIcon's two states and its event routing, over a recording notification
// area and a fake application object.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>

#include "shell/tray_fakeapp.h"
#include "shell/trayicon.h"
#include "support/recordingtraybackend.h"

namespace velmora::test {
namespace {

using Op = RecordingTrayBackend::Op;
using Log = std::vector<std::string>;

// Builds a distinct 16 x 16 icon of one colour; the tests compare its cacheKey with the image key
// the recording backend stores for an add or modify.
QIcon solidIcon(Qt::GlobalColor color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Runs a TrayIcon over a RecordingTrayBackend and a FakeApp, and merges the backend's calls into
// the application's log in the order the two happened.
class SystrayTest : public testing::Test {
  protected:
    SystrayTest() {
        // TrayIcon takes ownership of the backend, so the raw pointer `tray` is valid only while
        // trayIcon lives; the calls go to the shared trayCalls vector, which outlives the backend.
        auto backend = std::make_unique<RecordingTrayBackend>(trayCalls);
        tray = backend.get();
        trayIcon = std::make_unique<TrayIcon>(app, std::move(backend));
        trayIcon->setHint(QStringLiteral("Velmora Database Viewer"));
        // FakeApp::note runs this first, so tray calls made before an operation is noted appear
        // ahead of it in the log.
        app.beforeNote = [this](Log& log) { mergeTrayCalls(log); };
    }

    // The application's operations and the notification area's calls, in the order they happened.
    Log events() {
        mergeTrayCalls(app.log);
        return app.log;
    }

    // The Op value indexes `names`, so this array's order has to follow the enumerators of
    // RecordingTrayBackend::Op. `merged` counts the calls already copied: with 3 recorded and
    // merged at 1, calls 1 and 2 are appended and merged becomes 3.
    void mergeTrayCalls(Log& log) {
        static const char* const names[] = {"add", "modify", "delete", "popup"};
        for (; merged < trayCalls->size(); ++merged) {
            log.push_back(names[static_cast<int>((*trayCalls)[merged].op)]);
        }
    }

    // Merges the pending calls before clearing, so they count as merged and do not come back in
    // the next events().
    void forget() {
        events();
        app.log.clear();
    }

    FakeApp app;
    // The notification area's calls, kept past the component's destruction.
    std::shared_ptr<std::vector<RecordingTrayBackend::Call>> trayCalls =
        std::make_shared<std::vector<RecordingTrayBackend::Call>>();
    RecordingTrayBackend* tray = nullptr;
    std::unique_ptr<TrayIcon> trayIcon;
    size_t merged = 0;
};

// FakeApp notes "minimise" before it runs the hook, so the log reads minimise, then the icon's add
// with the hint as its tip, then hidetask.
TEST_F(SystrayTest, MinimiseAddsTheIconAndRestoreRemovesIt) {
    app.minimise();
    EXPECT_TRUE(trayIcon->iconShown());
    EXPECT_EQ(events(), (Log{"minimise", "add", "hidetask"}));
    EXPECT_EQ(tray->calls().back().tip, "Velmora Database Viewer");

    forget();
    app.restore();
    EXPECT_FALSE(trayIcon->iconShown());
    EXPECT_EQ(events(), (Log{"restore", "front", "delete", "showtask"}));
}

// With the icon disabled, minimise and restore only set the flag, and presses on the backend reach
// no handler.
TEST_F(SystrayTest, DisabledLeavesTheNotificationAreaAlone) {
    trayIcon->setEnabled(false);
    app.minimise();
    EXPECT_FALSE(trayIcon->iconShown());
    for (TrayClick click : {TrayClick::Left, TrayClick::Double, TrayClick::Right}) {
        tray->press(click);
    }
    app.restore();
    EXPECT_EQ(events(), (Log{"minimise", "restore"}));
}

// With no tray available, the icon is never shown, so showOrHide sees a minimised window without
// an icon and restores it, as in the last row of the ShowOrHide table.
TEST_F(SystrayTest, WithoutATrayMinimisingStaysOrdinary) {
    tray->setAvailable(false);
    app.minimise();
    EXPECT_FALSE(trayIcon->iconShown());
    EXPECT_EQ(events(), (Log{"minimise"}));

    showOrHide(app, *trayIcon);
    EXPECT_FALSE(app.minimised());
    EXPECT_EQ(events(), (Log{"minimise", "restore"}));
}

// The left click runs its handler, passing the TrayIcon itself, and changes nothing else; only the
// double click restores.
TEST_F(SystrayTest, DoubleClickRaisesLeftClickFirstThenRestores) {
    app.minimise();
    forget();
    Log clicks;
    trayIcon->setOnLeftClick([&](TrayIcon& sender) {
        EXPECT_EQ(&sender, trayIcon.get());
        clicks.push_back("left");
    });
    tray->press(TrayClick::Left);
    tray->press(TrayClick::Double);
    EXPECT_EQ(clicks, (Log{"left"}));
    EXPECT_EQ(events(), (Log{"restore", "front", "delete", "showtask"}));
    EXPECT_FALSE(trayIcon->iconShown());
}

// Clearing the double-click handler leaves both clicks without effect, and the icon stays shown.
TEST_F(SystrayTest, UnassignedEventsDoNothing) {
    app.minimise();
    forget();
    trayIcon->setOnDoubleClick({});
    tray->press(TrayClick::Left);
    tray->press(TrayClick::Double);
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(trayIcon->iconShown());
}

// The popup is recorded only when a menu is set, and it opens at the backend's cursor position.
TEST_F(SystrayTest, RightClickPopsTheMenuUpAtTheCursor) {
    tray->press(TrayClick::Right);
    EXPECT_TRUE(tray->calls().empty()) << "no popup menu set";

    QMenu menu;
    trayIcon->setPopupMenu(&menu);
    tray->setCursorPosition({123, 45});
    tray->press(TrayClick::Right);
    ASSERT_EQ(tray->calls().size(), 1u);
    EXPECT_EQ(tray->calls()[0].op, Op::Popup);
    EXPECT_EQ(tray->calls()[0].menu, &menu);
    EXPECT_EQ(tray->calls()[0].at, QPoint(123, 45));
}

// The TrayIcon forgets a menu once that menu is destroyed, so a later right click records no
// popup.
TEST_F(SystrayTest, ADestroyedMenuIsForgotten) {
    {
        QMenu menu;
        trayIcon->setPopupMenu(&menu);
    }
    EXPECT_EQ(trayIcon->popupMenu(), nullptr);
    tray->press(TrayClick::Right);
    EXPECT_TRUE(tray->calls().empty());
}

// Three setHint calls record two Modify calls: while no icon is shown nothing is recorded, and
// repeating the same hint records nothing.
TEST_F(SystrayTest, HintChangesTheShownTipAtOnce) {
    trayIcon->setHint(QStringLiteral("before"));
    EXPECT_TRUE(tray->calls().empty()) << "no icon shown yet";
    app.minimise();
    tray->clear();

    trayIcon->setHint(QStringLiteral("after"));
    trayIcon->setHint(QStringLiteral("after"));
    trayIcon->setHint(QString());
    ASSERT_EQ(tray->calls().size(), 2u);
    EXPECT_EQ(tray->calls()[0].op, Op::Modify);
    EXPECT_EQ(tray->calls()[0].tip, "after");
    EXPECT_EQ(tray->calls()[1].op, Op::Modify);
    EXPECT_EQ(tray->calls()[1].tip, "") << "an empty hint removes the tip";
}

// The window icon is reset at the end, so the other tests start with no application icon.
TEST_F(SystrayTest, AnEmptyIconShowsTheApplicationIcon) {
    const QIcon appIcon = solidIcon(Qt::red);
    QGuiApplication::setWindowIcon(appIcon);
    app.minimise();
    ASSERT_EQ(tray->calls().size(), 1u);
    EXPECT_EQ(tray->calls()[0].image, QGuiApplication::windowIcon().cacheKey());

    const QIcon own = solidIcon(Qt::blue);
    trayIcon->setIcon(own);
    trayIcon->setIcon(own);
    ASSERT_EQ(tray->calls().size(), 2u) << "assigning the same image again changes nothing";
    EXPECT_EQ(tray->calls()[1].op, Op::Modify);
    EXPECT_EQ(tray->calls()[1].image, own.cacheKey());
    QGuiApplication::setWindowIcon(QIcon());
}

// Toggling the flag while minimised adds or deletes the icon and hides or shows the task button.
TEST_F(SystrayTest, EnabledSwitchesTheIconWhileMinimised) {
    trayIcon->setEnabled(false);
    app.minimise();
    forget();

    trayIcon->setEnabled(true);
    EXPECT_TRUE(trayIcon->iconShown());
    trayIcon->setEnabled(false);
    EXPECT_FALSE(trayIcon->iconShown());
    EXPECT_EQ(events(), (Log{"add", "hidetask", "delete", "showtask"}));

    app.restore();
    forget();
    trayIcon->setEnabled(true);
    trayIcon->setEnabled(false);
    EXPECT_TRUE(events().empty()) << "not minimised: only the flag changes";
}

// The hooks are cleared, so FakeApp never calls into a TrayIcon that has been destroyed.
TEST_F(SystrayTest, DestructionRemovesTheIconAndTheHooks) {
    app.minimise();
    forget();
    trayIcon.reset();
    EXPECT_EQ(events(), (Log{"delete"}));
    EXPECT_FALSE(app.minimiseHook);
    EXPECT_FALSE(app.restoreHook);
}

// 63 characters stay, 64 are cut to 63, and "ab", a zero character, "cd" becomes "ab".
TEST(SystrayTip, IsCutAtAZeroCharacterAndAt63Characters) {
    const struct {
        QString hint, tip;
    } cases[] = {
        {QString(), QString()},
        {QString(63, 'x'), QString(63, 'x')},
        {QString(64, 'x'), QString(63, 'x')},
        {QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), QStringLiteral("ab")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        EXPECT_EQ(TrayIcon::tipText(c.hint), c.tip);
    }
}

// A shown icon or a minimised window gives Restore whatever the focus; otherwise the active window
// is minimised and an inactive one is brought to the front.
TEST(ShowOrHide, ChoosesBetweenRestoreMinimiseAndFront) {
    using A = ShowHideAction;
    const struct {
        bool iconShown, minimised, active;
        A action;
    } cases[] = {
        {true, true, false, A::Restore},   {true, true, true, A::Restore},
        {false, false, true, A::Minimize}, {false, false, false, A::BringToFront},
        {false, true, false, A::Restore},  // no tray: the minimised window comes back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iconShown << c.minimised << c.active);
        EXPECT_EQ(showHideAction(c.iconShown, c.minimised, c.active), c.action);
    }
}

// The first call, active and not minimised, minimises to the tray. The second restores, because
// the icon is shown. The third, with active_ false, only brings the window to the front, which
// gives the final "front".
TEST_F(SystrayTest, ShowhideMinimisesToTheTrayAndBack) {
    showOrHide(app, *trayIcon);
    EXPECT_TRUE(trayIcon->iconShown());
    app.active_ = false;
    showOrHide(app, *trayIcon);
    EXPECT_FALSE(trayIcon->iconShown());
    showOrHide(app, *trayIcon);
    EXPECT_EQ(events(), (Log{"minimise", "add", "hidetask", "restore", "front", "delete",
                             "showtask", "front"}));
}

}  // namespace
}  // namespace velmora::test
