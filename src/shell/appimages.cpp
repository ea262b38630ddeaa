#include "shell/appimages.h"

#include <QBitmap>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cmath>

// Q_INIT_RESOURCE must be used outside any namespace. The resources live in a
// static library, so nothing would pull them in without this reference.
static void initImages() {
    static const bool done = [] {
        Q_INIT_RESOURCE(velmora);
        return true;
    }();
    (void)done;
}

namespace velmora {

QIcon appIcon() {
    initImages();
    // Every size the desktop may ask for (a task switcher, a HiDPI title bar),
    // so none is scaled up from a small picture.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/velmora/velmora-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QByteArray splashJpeg() {
    initImages();
    QFile file(QStringLiteral(":/velmora/splash.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QPixmap aboutPicture() {
    initImages();
    const QImage image(QStringLiteral(":/velmora/aboutpicture.png"));
    if (image.isNull()) {
        return {};
    }
    QPixmap picture = QPixmap::fromImage(image);
    const QColor seeThrough = image.pixelColor(0, image.height() - 1);
    picture.setMask(picture.createMaskFromColor(seeThrough, Qt::MaskInColor));
    return picture;
}

QPixmap sharpPicture(const QPixmap& picture, qreal ratio) {
    const int scale = std::max(1, static_cast<int>(std::ceil(ratio)));
    if (picture.isNull() || scale == 1) {
        return picture;
    }
    QPixmap sharp =
        picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    sharp.setDevicePixelRatio(scale);
    return sharp;
}

}  // namespace velmora
