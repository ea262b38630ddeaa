#include "shell/appimages.h"

#include <QBitmap>
#include <QFile>
#include <QImage>

// Q_INIT_RESOURCE must be used outside any namespace. The resources live in a
// static library, so nothing would pull them in without this reference.
static void initimages() {
    static const bool done = [] {
        Q_INIT_RESOURCE(velmora);
        return true;
    }();
    (void)done;
}

namespace velmora {

QIcon appicon() {
    initimages();
    QIcon icon;
    icon.addFile(QStringLiteral(":/velmora/velmora-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/velmora/velmora-32.png"), QSize(32, 32));
    return icon;
}

QByteArray splashjpeg() {
    initimages();
    QFile file(QStringLiteral(":/velmora/splash.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QPixmap aboutpicture() {
    initimages();
    const QImage image(QStringLiteral(":/velmora/orvel.png"));
    if (image.isNull()) {
        return {};
    }
    QPixmap picture = QPixmap::fromImage(image);
    const QColor seethrough = image.pixelColor(0, image.height() - 1);
    picture.setMask(picture.createMaskFromColor(seethrough, Qt::MaskInColor));
    return picture;
}

}  // namespace velmora
