// On a 2x screen (QT_SCALE_FACTOR=2): the splash and about pictures are drawn
// with each picture pixel as a sharp 2 x 2 block (kept at 1x, never smoothed),
// and the icon gives the desktop its own 32-pixel picture for a 16-pixel place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>

#include "shell/about.h"
#include "shell/appimages.h"
#include "shell/splash.h"

namespace velmora::test {
namespace {

// Every 2 x 2 block of the area holds one colour, for blocks starting at
// (first + 2n): no pixel was blended with its neighbours.
bool blocksFrom(const QImage& image, QRect area, QPoint first) {
    for (int y = area.top() + first.y(); y + 1 <= area.bottom(); y += 2) {
        for (int x = area.left() + first.x(); x + 1 <= area.right(); x += 2) {
            const QRgb pixel = image.pixel(x, y);
            if (image.pixel(x + 1, y) != pixel || image.pixel(x, y + 1) != pixel ||
                image.pixel(x + 1, y + 1) != pixel) {
                return false;
            }
        }
    }
    return true;
}

// The picture may stand at an odd device pixel: any alignment of the blocks will do.
bool drawnInBlocks(const QImage& image, QRect area) {
    for (const QPoint first : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
        if (blocksFrom(image, area, first)) {
            return true;
        }
    }
    return false;
}

// The picture as drawn on the screen, in device pixels.
QImage drawn(QWidget& window, const QLabel& picture) {
    window.show();
    QApplication::processEvents();
    const QPixmap grabbed = window.grab(picture.geometry());
    EXPECT_EQ(grabbed.devicePixelRatio(), 2.0);
    return grabbed.toImage();
}

TEST(HiDpi, PicturesArePixelDoubledNotBlurred) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    SplashWindow splash;
    const auto* splashPicture = splash.findChild<QLabel*>();
    ASSERT_NE(splashPicture, nullptr);
    const QImage splashImage = drawn(splash, *splashPicture);
    // The 400 x 140 picture stands centred in its 404 x 145 label.
    EXPECT_TRUE(drawnInBlocks(splashImage, QRect(4, 5, 800, 280)));

    AboutWindow about;
    const QImage aboutImage = drawn(about, *about.picture);
    EXPECT_EQ(aboutImage.size(), QSize(72, 166));
    EXPECT_TRUE(drawnInBlocks(aboutImage, aboutImage.rect()));
}

TEST(HiDpi, TheIconHasItsOwnPictureForEachScale) {
    const QPixmap small = appIcon().pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(small.size(), QSize(32, 32));
    EXPECT_EQ(
        small.toImage().convertToFormat(QImage::Format_ARGB32),
        QImage(QStringLiteral(":/velmora/velmora-32.png")).convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
}  // namespace velmora::test
