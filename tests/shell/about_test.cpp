// The about window: texts byte for byte, the controls' places, the picture's
// see-through background, closing, placement, and "Orvel..." during the splash.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "shell/about.h"
#include "shell/appimages.h"
#include "shell/splash.h"

namespace velmora {
namespace {

TEST(About, SetsTheThreeTextsWithTheirLineBreaks) {
    EXPECT_EQ(Taboutform::headertext, "Velmora DataBase Viewer\n\rprogrammed by Ranwick");
    EXPECT_EQ(Taboutform::bodytext,
              "Use this program for your personal needs only :)\n\rI tried to make this program "
              "to be useful, and fast accessible (check out all the hotkeys)\n\rIf you want to "
              "report bugs, or share ideas about the program, please do so to the following "
              "email: ");
    EXPECT_EQ(Taboutform::notetext,
              "All the database files are from Velmora.\n\r The \"Orvel Corporation\" name is "
              "fictional,\n\rit's only an alias I use.");

    // Shown line by line: the CR of a break would be drawn as a blank starting
    // the next line; the note's own blank before "The" stays.
    const Taboutform about;
    EXPECT_EQ(about.windowTitle(), "About...");
    EXPECT_EQ(about.Label4->text(), "Velmora DataBase Viewer\nprogrammed by Ranwick");
    EXPECT_EQ(about.Label2->text(),
              "Use this program for your personal needs only :)\nI tried to make this program "
              "to be useful, and fast accessible (check out all the hotkeys)\nIf you want to "
              "report bugs, or share ideas about the program, please do so to the following "
              "email: ");
    EXPECT_EQ(about.label1->text(),
              "All the database files are from Velmora.\n The \"Orvel Corporation\" name is "
              "fictional,\nit's only an alias I use.");
    EXPECT_EQ(about.Button1->text(), "Orvel");
    EXPECT_FALSE(about.Label3->text().isEmpty());
}

TEST(About, IsAFixedToolWindowWithItsControlsInPlace) {
    const Taboutform about;
    EXPECT_EQ(about.windowType(), Qt::Tool);
    EXPECT_EQ(about.minimumSize(), QSize(356, 192));
    EXPECT_EQ(about.maximumSize(), QSize(356, 192));
    const struct {
        const QWidget* control;
        QRect bounds;
    } places[] = {
        {about.Label4, {8, 8, 273, 33}},      {about.Label2, {8, 53, 257, 73}},
        {about.orvel_spr, {294, 33, 36, 83}}, {about.Button1, {280, 136, 65, 25}},
        {about.label1, {24, 148, 241, 45}},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.control->metaObject()->className());
        EXPECT_EQ(place.control->geometry(), place.bounds);
    }
    EXPECT_EQ(about.Label3->pos(), QPoint(152, 125));
}

// The desktop asks for the icon at many sizes; each has a picture of its own.
TEST(AppImages, TheIconHasAPictureForEverySize) {
    const QIcon icon = appicon();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
    }
}

TEST(About, ThePicturesMagentaIsSeeThrough) {
    const Taboutform about;
    const QPixmap picture = about.orvel_spr->pixmap();
    ASSERT_EQ(picture.size(), QSize(36, 83));
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.pixel(0, 82)), 0) << "bottom-left: the see-through colour";
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(18, 60)), 255) << "the figure";
    EXPECT_TRUE(about.orvel_spr->hasScaledContents());
}

class AboutShowing : public testing::Test {
  protected:
    AboutShowing() {
        mainwindow.setGeometry(100, 100, 500, 301);
        mainwindow.show();
    }
    // Shows the about window modally; `act` runs inside the modal wait and must close it.
    void showandrun(const std::function<void()>& act) {
        bool ran = false;
        QTimer::singleShot(0, &about, [&] {
            ran = true;
            act();
        });
        about.showmodal(&mainwindow);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(about.isVisible());
    }

    QWidget mainwindow;
    Taboutform about{&mainwindow};
};

TEST_F(AboutShowing, OrvelAndTheCloseButtonEndTheWait) {
    showandrun([&] { about.Button1->click(); });
    showandrun([&] { about.close(); });
    EXPECT_EQ(about.Label4->text(), "Velmora DataBase Viewer\nprogrammed by Ranwick")
        << "reopened with the same texts";
}

TEST_F(AboutShowing, OpensCentredOverTheMainWindowThenWhereItWasLeft) {
    showandrun([&] {
        EXPECT_EQ(about.geometry().center(), mainwindow.geometry().center());
        about.move(30, 40);
        about.close();
    });
    showandrun([&] {
        EXPECT_EQ(about.pos(), QPoint(30, 40));
        about.close();
    });
}

TEST_F(AboutShowing, OrvelDoesNothingWhileTheSplashShows) {
    Tsplash splash;
    splash.shownonblocking();
    bool opened = false;
    QTimer::singleShot(0, &about, [&] {
        opened = about.isVisible();
        about.close();
    });
    About2Click(about, splash, &mainwindow);
    EXPECT_FALSE(opened);

    splash.cloose();
    About2Click(about, splash, &mainwindow);
    EXPECT_TRUE(opened) << "after the splash has gone, it opens";
}

}  // namespace
}  // namespace velmora
