// The about window: texts byte for byte, the controls' places, the picture's
// see-through background, closing, placement, and "Orvel..." during the splash.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "shell/about.h"
#include "shell/appimages.h"
#include "shell/splash.h"

namespace velmora::test {
namespace {

TEST(About, SetsTheThreeTextsWithTheirLineBreaks) {
    // The constants keep each break as "\n\r"; the labels below show the same texts with only the
    // "\r" of each break dropped.
    EXPECT_EQ(AboutWindow::kHeaderText, "Velmora DataBase Viewer\n\rprogrammed by Ranwick");
    EXPECT_EQ(AboutWindow::kBodyText,
              "Use this program for your personal needs only :)\n\rI tried to make this program "
              "to be useful, and fast accessible (check out all the hotkeys)\n\rIf you want to "
              "report bugs, or share ideas about the program, please do so to the following "
              "email: ");
    EXPECT_EQ(AboutWindow::kNoteText,
              "All the database files are from Velmora.\n\r The \"Orvel Corporation\" name is "
              "fictional,\n\rit's only an alias I use.");

    // Shown line by line: the CR of a break would be drawn as a blank starting
    // the next line; the note's own blank before "The" stays.
    const AboutWindow about;
    EXPECT_EQ(about.windowTitle(), "About...");
    EXPECT_EQ(about.headerLabel->text(), "Velmora DataBase Viewer\nprogrammed by Ranwick");
    EXPECT_EQ(about.bodyLabel->text(),
              "Use this program for your personal needs only :)\nI tried to make this program "
              "to be useful, and fast accessible (check out all the hotkeys)\nIf you want to "
              "report bugs, or share ideas about the program, please do so to the following "
              "email: ");
    EXPECT_EQ(about.noteLabel->text(),
              "All the database files are from Velmora.\n The \"Orvel Corporation\" name is "
              "fictional,\nit's only an alias I use.");
    EXPECT_EQ(about.okButton->text(), "Orvel");
    // The contact text is only required to be present, not matched byte for byte.
    EXPECT_FALSE(about.contactLabel->text().isEmpty());
}

TEST(About, IsAFixedToolWindowWithItsControlsInPlace) {
    const AboutWindow about;
    EXPECT_EQ(about.windowType(), Qt::Tool);
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(about.minimumSize(), QSize(356, 192));
    EXPECT_EQ(about.maximumSize(), QSize(356, 192));
    const struct {
        const QWidget* control;
        QRect bounds;
    } places[] = {
        {about.headerLabel, {8, 8, 273, 33}},  {about.bodyLabel, {8, 53, 257, 73}},
        {about.picture, {294, 33, 36, 83}},    {about.okButton, {280, 136, 65, 25}},
        {about.noteLabel, {24, 148, 241, 45}},
    };
    for (const auto& place : places) {
        // The trace names only the control's class, so the expected rectangle tells which control
        // failed.
        SCOPED_TRACE(place.control->metaObject()->className());
        EXPECT_EQ(place.control->geometry(), place.bounds);
    }
    // Only the contact label's position is checked, not its size.
    EXPECT_EQ(about.contactLabel->pos(), QPoint(152, 125));
}

// The desktop asks for the icon at many sizes; each has a picture of its own.
TEST(AppImages, TheIconHasAPictureForEverySize) {
    const QIcon icon = appIcon();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        // At a device pixel ratio of 1.0 the pixmap's size is in device pixels, so each size must
        // come out exact.
        EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
    }
}

TEST(About, ThePicturesMagentaIsSeeThrough) {
    const AboutWindow about;
    const QPixmap picture = about.picture->pixmap();
    ASSERT_EQ(picture.size(), QSize(36, 83));
    // Converting to ARGB32 lets qAlpha read a real alpha channel whatever format the pixmap holds.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.pixel(0, 82)), 0) << "bottom-left: the see-through colour";
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // A point inside the figure stays fully opaque, so only the background colour turned
    // see-through.
    EXPECT_EQ(qAlpha(image.pixel(18, 60)), 255) << "the figure";
    EXPECT_TRUE(about.picture->hasScaledContents());
}

class AboutShowing : public testing::Test {
  protected:
    AboutShowing() {
        // A known geometry gives the centring test a fixed centre to compare against.
        mainwindow.setGeometry(100, 100, 500, 301);
        mainwindow.show();
    }
    // Shows the about window modally; `act` runs inside the modal wait and must close it.
    void showAndRun(const std::function<void()>& act) {
        bool ran = false;
        // A zero-delay timer runs once showModal's modal wait turns the event loop; tying it to
        // `about` drops it if the window is destroyed first.
        QTimer::singleShot(0, &about, [&] {
            ran = true;
            act();
        });
        about.showModal(&mainwindow);
        // Since showModal returns only after the window closes, `ran` proves `act` ran inside the
        // wait.
        EXPECT_TRUE(ran);
        EXPECT_FALSE(about.isVisible());
    }

    QWidget mainwindow;
    // Declared after its parent, `about` is destroyed first, and its destructor takes it out of
    // the parent's children before the parent goes.
    AboutWindow about{&mainwindow};
};

TEST_F(AboutShowing, OrvelAndTheCloseButtonEndTheWait) {
    showAndRun([&] { about.okButton->click(); });
    // A second showing proves the window can open again after the first wait ended.
    showAndRun([&] { about.close(); });
    EXPECT_EQ(about.headerLabel->text(), "Velmora DataBase Viewer\nprogrammed by Ranwick")
        << "reopened with the same texts";
}

TEST_F(AboutShowing, OpensCentredOverTheMainWindowThenWhereItWasLeft) {
    showAndRun([&] {
        // Placement happens when the window shows, so the centre is checked inside the wait.
        EXPECT_EQ(about.geometry().center(), mainwindow.geometry().center());
        about.move(30, 40);
        about.close();
    });
    showAndRun([&] {
        // The second opening is not re-centred; it keeps the spot the user moved it to.
        EXPECT_EQ(about.pos(), QPoint(30, 40));
        about.close();
    });
}

TEST_F(AboutShowing, OrvelDoesNothingWhileTheSplashShows) {
    SplashWindow splash;
    splash.showWithoutWaiting();
    bool opened = false;
    QTimer::singleShot(0, &about, [&] {
        opened = about.isVisible();
        about.close();
    });
    // If this call opens no modal wait, the timer is still pending and fires in the next call's
    // wait instead.
    showAboutUnlessSplash(about, splash, &mainwindow);
    EXPECT_FALSE(opened);

    // Ends the splash as its countdown running out would.
    splash.countdownElapsed();
    showAboutUnlessSplash(about, splash, &mainwindow);
    EXPECT_TRUE(opened) << "after the splash has gone, it opens";
}

}  // namespace
}  // namespace velmora::test
