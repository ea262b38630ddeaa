#pragma once
// Controls placed at their design rectangles and carried along when the page
// grows: each control takes a share of the growth as added size or as a move,
// so at no growth every control stands exactly where the design puts it.

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace velmora {

// Shares of the page's growth (0 to 1): growX/growY widen and heighten the
// control, moveX/moveY move it right and down.
struct Anchor {
    double growX = 0;
    double growY = 0;
    double moveX = 0;
    double moveY = 0;

    bool grows() const { return growX > 0 || growY > 0; }
};

// The design rectangle with the anchor's shares of the growth applied; the
// growth itself is never negative (the window does not shrink below its design).
QRect anchoredRect(QRect design, const Anchor& anchor, QSize growth);

class AnchoredPlacement {
  public:
    // Places widget by its design rectangle and anchor, now and at every
    // apply; a widget placed before takes the new rectangle and anchor (the
    // Items page's other layout).
    void place(QWidget* widget, QRect design, const Anchor& anchor);
    // The widget's present rectangle is its design rectangle.
    void placeAsIs(QWidget* widget, const Anchor& anchor);
    // Places every widget for the page's growth over its design size. A
    // control that does not grow keeps its current size and only moves, so a
    // label that fitted itself to a new text is not cut back.
    void apply(QSize growth);
    QSize growth() const { return growth_; }

  private:
    struct Placed {
        QWidget* widget;
        QRect design;
        Anchor anchor;
    };
    void follow(const Placed& placed) const;

    std::vector<Placed> placed_;
    QSize growth_{0, 0};
};

}  // namespace velmora
