// The splash window: its look, and its countdown driven by hand (the tick is
// called directly), so no test waits for real time.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "shell/splash.h"

namespace velmora::test {
namespace {

TEST(Splash, IsABlackFramelessCentredWindowAroundThePicture) {
    SplashWindow splash;
    // The window is slightly larger than the 400 by 140 picture, and the label fills it centred,
    // so the black background shows as a thin border.
    EXPECT_EQ(splash.size(), QSize(404, 145));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(Qt::black));

    const auto* picture = splash.findChild<QLabel*>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), splash.rect());
    EXPECT_EQ(picture->alignment(), Qt::AlignCenter);
    EXPECT_EQ(picture->pixmap().size(), QSize(400, 140));

    splash.showWithoutWaiting();
    const QRect screen = splash.screen()->availableGeometry();
    EXPECT_EQ(splash.geometry().center(), screen.center());
    // The tick, called by hand, hides the window and stops the countdown, so the window is not
    // left open after the test.
    splash.countdownElapsed();
}

TEST(Splash, StartUpWaitsAboutOneSecondThenEveryShowingLastsThree) {
    SplashWindow splash;
    bool checked = false;
    // showModal blocks in its own event loop, so the checks run from a zero-delay timer inside
    // that loop. Calling the tick there is what lets showModal return.
    QTimer::singleShot(0, &splash, [&] {
        EXPECT_TRUE(splash.isVisible());
        EXPECT_TRUE(splash.countdown().isActive());
        EXPECT_EQ(splash.countdown().interval(), 1000);
        checked = true;
        splash.countdownElapsed();
    });
    splash.showModal();  // returns once the tick has closed it
    EXPECT_TRUE(checked);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.countdown().isActive());

    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        splash.showWithoutWaiting();  // does not wait
        EXPECT_TRUE(splash.isVisible());
        EXPECT_TRUE(splash.countdown().isActive());
        EXPECT_EQ(splash.countdown().interval(), 3000);
        splash.countdownElapsed();
        EXPECT_FALSE(splash.isVisible());
        EXPECT_FALSE(splash.countdown().isActive());
    }
}

TEST(Splash, AskingWhileVisibleDoesNotRestartTheCountdown) {
    SplashWindow splash;
    splash.showWithoutWaiting();
    // Since the countdown is stopped, isActive staying false below shows that neither later call
    // restarted it. showModal returns at once because the window is already visible.
    splash.countdown().stop();  // any restart would start it again
    splash.showWithoutWaiting();
    splash.showModal();  // must not block either
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.countdown().isActive());
    splash.countdownElapsed();
}

TEST(Splash, TheCountdownsTickClosesIt) {
    SplashWindow splash;
    splash.showWithoutWaiting();
    // A zero interval lets the real timer fire on the next loop turn. The loop stops after 1000
    // turns of at most 10 ms each, so a failure cannot hang. After the tick, the interval reads
    // 3000 again.
    splash.countdown().setInterval(0);
    for (int turns = 0; splash.isVisible() && turns < 1000; ++turns) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.countdown().interval(), 3000);
}

TEST(Splash, StaysWhereItWasFirstPlaced) {
    SplashWindow splash;
    splash.showWithoutWaiting();
    splash.countdownElapsed();
    // Centring happens only on the first showing; a later showing keeps the window wherever it was
    // moved.
    splash.move(10, 20);
    splash.showWithoutWaiting();
    EXPECT_EQ(splash.pos(), QPoint(10, 20));
    splash.countdownElapsed();
}

}  // namespace
}  // namespace velmora::test
