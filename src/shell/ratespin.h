#pragma once
// The spin edit of a rate (drop, base and job experience): 1 to 100.

#include <QSpinBox>

namespace velmora {

class RateSpin final : public QSpinBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RateSpin)

  public:
    // Starts at 1.
    explicit RateSpin(QWidget* parent = nullptr);

  protected:
    // Any whole number may be typed, also one outside 1..100 ("250", "0");
    // only what is no number at all is refused.
    QValidator::State validate(QString& input, int& pos) const override;
    // When the field loses the focus: a number outside 1..100 is clamped into
    // it, and a text that is no number (empty, a lone sign) reads as 1.
    void fixup(QString& input) const override;
};

}  // namespace velmora
