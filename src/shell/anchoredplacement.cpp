/*
 * Keeps the widgets it has placed, each with its design rectangle and anchor. place records or
 * replaces an entry and sets the widget at the current growth. apply stores a new growth and
 * re-lays every entry, resizing only the widgets whose anchors grow.
 */
#include "shell/anchoredplacement.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// A negative growth counts as none, and halves round away from zero: share(0.5, 15) is 8.
int share(double fraction, int growth) {
    return static_cast<int>(std::lround(fraction * std::max(0, growth)));
}

}  // namespace

// The far edge is rounded on its own, so controls whose shares add up meet
// the same pixel as their neighbours.
QRect anchoredRect(QRect design, const Anchor& anchor, QSize growth) {
    const int dx = growth.width();
    const int dy = growth.height();
    const int left = design.x() + share(anchor.moveX, dx);
    const int top = design.y() + share(anchor.moveY, dy);
    // With a growth of 15, a left control with growX 0.5 ends at +8, and a right control with
    // moveX 0.5 starts at +8, so the two still touch.
    const int right = design.x() + design.width() + share(anchor.moveX + anchor.growX, dx);
    const int bottom = design.y() + design.height() + share(anchor.moveY + anchor.growY, dy);
    return {left, top, right - left, bottom - top};
}

void AnchoredPlacement::place(QWidget* widget, QRect design, const Anchor& anchor) {
    // Entries are matched by widget pointer, so placing a widget twice replaces its entry instead
    // of adding a second one.
    const auto known = std::ranges::find(placed_, widget, &Placed::widget);
    if (known == placed_.end()) {
        placed_.push_back({widget, design, anchor});
    } else {
        *known = {widget, design, anchor};
    }
    widget->setGeometry(anchoredRect(design, anchor, growth_));
}

void AnchoredPlacement::placeAsIs(QWidget* widget, const Anchor& anchor) {
    place(widget, widget->geometry(), anchor);
}

void AnchoredPlacement::apply(QSize growth) {
    growth_ = growth;
    for (const Placed& placed : placed_) {
        follow(placed);
    }
}

void AnchoredPlacement::follow(const Placed& placed) const {
    const QRect bounds = anchoredRect(placed.design, placed.anchor, growth_);
    if (placed.anchor.grows()) {
        placed.widget->setGeometry(bounds);
    } else {
        placed.widget->move(bounds.topLeft());
    }
}

}  // namespace velmora
