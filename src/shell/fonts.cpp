/*
 * Builds fonts at pixel sizes, which keep text the same size on any screen so captions fit their
 * fixed places.
 */
#include "shell/fonts.h"

#include <QString>

namespace velmora {
namespace {

QFont pixelFont(const QString& face, int pixels, bool bold, bool underline) {
    QFont font(face);
    // A pixel size does not scale with the screen's DPI, as a point size would.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

}  // namespace

QFont sansFont(int pixels, bool bold) {
    return pixelFont(QStringLiteral("Liberation Sans"), pixels, bold, false);
}

QFont serifFont(int pixels, bool bold, bool underline) {
    return pixelFont(QStringLiteral("Liberation Serif"), pixels, bold, underline);
}

}  // namespace velmora
