#pragma once
// The program's own pictures, embedded from res/velmora.qrc.

#include <QByteArray>
#include <QIcon>
#include <QPixmap>

namespace velmora {

// The application icon at 16 x 16 and 32 x 32.
QIcon appIcon();
// The splash picture as stored: a 400 x 140 baseline JPEG.
QByteArray splashJpeg();
// The about picture, 36 x 83, its background colour (the bottom-left pixel's) see-through.
QPixmap aboutPicture();
// A picture for a screen of the given device pixel ratio: each pixel drawn as a
// whole block of device pixels (2 x 2 on a 2x screen), where a label would
// otherwise smooth it into a blur. Fractional ratios take the next whole one.
QPixmap sharpPicture(const QPixmap& picture, qreal ratio);

}  // namespace velmora
