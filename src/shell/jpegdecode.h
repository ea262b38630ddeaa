#pragma once
// JPEG decoding through libjpeg.

#include <QByteArray>
#include <QImage>

namespace velmora {

// The decoded picture as RGB; a null image when the data is not a JPEG that
// libjpeg can decode.
QImage decodeJpeg(const QByteArray& data);

}  // namespace velmora
