#pragma once
// The faces the windows use, at pixel sizes: "MS Sans Serif" by Liberation
// Sans, as narrow, so the captions fit their places; "Times New Roman" by
// Liberation Serif, which has its metrics.

#include <QFont>

namespace velmora {

QFont sansFont(int pixels, bool bold = false);
QFont serifFont(int pixels, bool bold = false, bool underline = false);

}  // namespace velmora
