// TrayIcon's two states and its event routing, over a recording notification
// area and a fake application object.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>

#include "support/recordingtraybackend.h"
#include "shell/trayicon.h"
#include "shell/tray_fakeapp.h"

namespace velmora::test {
namespace {

using Op = RecordingTrayBackend::Op;
using Log = std::vector<std::string>;

QIcon solidicon(Qt::GlobalColor color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

class SystrayTest : public testing::Test {
  protected:
    SystrayTest() {
        auto backend = std::make_unique<RecordingTrayBackend>(traycalls);
        tray = backend.get();
        systray = std::make_unique<TrayIcon>(app, std::move(backend));
        systray->setHint(QStringLiteral("Velmora Database Viewer"));
        app.beforenote = [this](Log& log) { mergetraycalls(log); };
    }

    // The application's operations and the notification area's calls, in the order they happened.
    Log events() {
        mergetraycalls(app.log);
        return app.log;
    }

    void mergetraycalls(Log& log) {
        static const char* const names[] = {"add", "modify", "delete", "popup"};
        for (; merged < traycalls->size(); ++merged) {
            log.push_back(names[static_cast<int>((*traycalls)[merged].op)]);
        }
    }

    void forget() {
        events();
        app.log.clear();
    }

    FakeApp app;
    // The notification area's calls, kept past the component's destruction.
    std::shared_ptr<std::vector<RecordingTrayBackend::Call>> traycalls =
        std::make_shared<std::vector<RecordingTrayBackend::Call>>();
    RecordingTrayBackend* tray = nullptr;
    std::unique_ptr<TrayIcon> systray;
    size_t merged = 0;
};

TEST_F(SystrayTest, MinimiseAddsTheIconAndRestoreRemovesIt) {
    app.minimise();
    EXPECT_TRUE(systray->iconShown());
    EXPECT_EQ(events(), (Log{"minimise", "add", "hidetask"}));
    EXPECT_EQ(tray->calls().back().tip, "Velmora Database Viewer");

    forget();
    app.restore();
    EXPECT_FALSE(systray->iconShown());
    EXPECT_EQ(events(), (Log{"restore", "front", "delete", "showtask"}));
}

TEST_F(SystrayTest, DisabledLeavesTheNotificationAreaAlone) {
    systray->setEnabled(false);
    app.minimise();
    EXPECT_FALSE(systray->iconShown());
    for (TrayClick click : {TrayClick::Left, TrayClick::Double, TrayClick::Right}) {
        tray->press(click);
    }
    app.restore();
    EXPECT_EQ(events(), (Log{"minimise", "restore"}));
}

TEST_F(SystrayTest, WithoutATrayMinimisingStaysOrdinary) {
    tray->setAvailable(false);
    app.minimise();
    EXPECT_FALSE(systray->iconShown());
    EXPECT_EQ(events(), (Log{"minimise"}));

    showOrHide(app, *systray);
    EXPECT_FALSE(app.minimised());
    EXPECT_EQ(events(), (Log{"minimise", "restore"}));
}

TEST_F(SystrayTest, DoubleClickRaisesLeftClickFirstThenRestores) {
    app.minimise();
    forget();
    Log clicks;
    systray->setOnLeftClick([&](TrayIcon& sender) {
        EXPECT_EQ(&sender, systray.get());
        clicks.push_back("left");
    });
    tray->press(TrayClick::Left);
    tray->press(TrayClick::Double);
    EXPECT_EQ(clicks, (Log{"left"}));
    EXPECT_EQ(events(), (Log{"restore", "front", "delete", "showtask"}));
    EXPECT_FALSE(systray->iconShown());
}

TEST_F(SystrayTest, UnassignedEventsDoNothing) {
    app.minimise();
    forget();
    systray->setOnDoubleClick({});
    tray->press(TrayClick::Left);
    tray->press(TrayClick::Double);
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(systray->iconShown());
}

TEST_F(SystrayTest, RightClickPopsTheMenuUpAtTheCursor) {
    tray->press(TrayClick::Right);
    EXPECT_TRUE(tray->calls().empty()) << "no popup menu set";

    QMenu menu;
    systray->setPopupMenu(&menu);
    tray->setCursorPosition({123, 45});
    tray->press(TrayClick::Right);
    ASSERT_EQ(tray->calls().size(), 1u);
    EXPECT_EQ(tray->calls()[0].op, Op::Popup);
    EXPECT_EQ(tray->calls()[0].menu, &menu);
    EXPECT_EQ(tray->calls()[0].at, QPoint(123, 45));
}

TEST_F(SystrayTest, ADestroyedMenuIsForgotten) {
    {
        QMenu menu;
        systray->setPopupMenu(&menu);
    }
    EXPECT_EQ(systray->popupMenu(), nullptr);
    tray->press(TrayClick::Right);
    EXPECT_TRUE(tray->calls().empty());
}

TEST_F(SystrayTest, HintChangesTheShownTipAtOnce) {
    systray->setHint(QStringLiteral("before"));
    EXPECT_TRUE(tray->calls().empty()) << "no icon shown yet";
    app.minimise();
    tray->clear();

    systray->setHint(QStringLiteral("after"));
    systray->setHint(QStringLiteral("after"));
    systray->setHint(QString());
    ASSERT_EQ(tray->calls().size(), 2u);
    EXPECT_EQ(tray->calls()[0].op, Op::Modify);
    EXPECT_EQ(tray->calls()[0].tip, "after");
    EXPECT_EQ(tray->calls()[1].op, Op::Modify);
    EXPECT_EQ(tray->calls()[1].tip, "") << "an empty hint removes the tip";
}

TEST_F(SystrayTest, AnEmptyIconShowsTheApplicationIcon) {
    const QIcon appIcon = solidicon(Qt::red);
    QGuiApplication::setWindowIcon(appIcon);
    app.minimise();
    ASSERT_EQ(tray->calls().size(), 1u);
    EXPECT_EQ(tray->calls()[0].image, QGuiApplication::windowIcon().cacheKey());

    const QIcon own = solidicon(Qt::blue);
    systray->setIcon(own);
    systray->setIcon(own);
    ASSERT_EQ(tray->calls().size(), 2u) << "assigning the same image again changes nothing";
    EXPECT_EQ(tray->calls()[1].op, Op::Modify);
    EXPECT_EQ(tray->calls()[1].image, own.cacheKey());
    QGuiApplication::setWindowIcon(QIcon());
}

TEST_F(SystrayTest, EnabledSwitchesTheIconWhileMinimised) {
    systray->setEnabled(false);
    app.minimise();
    forget();

    systray->setEnabled(true);
    EXPECT_TRUE(systray->iconShown());
    systray->setEnabled(false);
    EXPECT_FALSE(systray->iconShown());
    EXPECT_EQ(events(), (Log{"add", "hidetask", "delete", "showtask"}));

    app.restore();
    forget();
    systray->setEnabled(true);
    systray->setEnabled(false);
    EXPECT_TRUE(events().empty()) << "not minimised: only the flag changes";
}

TEST_F(SystrayTest, DestructionRemovesTheIconAndTheHooks) {
    app.minimise();
    forget();
    systray.reset();
    EXPECT_EQ(events(), (Log{"delete"}));
    EXPECT_FALSE(app.minimisehook);
    EXPECT_FALSE(app.restorehook);
}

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

TEST(Showhide, ChoosesBetweenRestoreMinimiseAndFront) {
    using A = ShowHideAction;
    const struct {
        bool iconshown, minimised, active;
        A action;
    } cases[] = {
        {true, true, false, A::Restore},   {true, true, true, A::Restore},
        {false, false, true, A::Minimize}, {false, false, false, A::BringToFront},
        {false, true, false, A::Restore},  // no tray: the minimised window comes back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iconshown << c.minimised << c.active);
        EXPECT_EQ(showHideAction(c.iconshown, c.minimised, c.active), c.action);
    }
}

TEST_F(SystrayTest, ShowhideMinimisesToTheTrayAndBack) {
    showOrHide(app, *systray);
    EXPECT_TRUE(systray->iconShown());
    app.active_ = false;
    showOrHide(app, *systray);
    EXPECT_FALSE(systray->iconShown());
    showOrHide(app, *systray);
    EXPECT_EQ(events(), (Log{"minimise", "add", "hidetask", "restore", "front", "delete",
                             "showtask", "front"}));
}

}  // namespace
}  // namespace velmora::test
