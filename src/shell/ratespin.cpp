/*
 * A spin box for rates 1 to 100 that accepts any typed whole number while editing and clamps it
 * into range when the text is fixed up.
 */
#include "shell/ratespin.h"

#include <QRegularExpression>
#include <algorithm>

namespace velmora {

namespace {

constexpr int kMinRate = 1;
constexpr int kMaxRate = 100;

}  // namespace

RateSpin::RateSpin(QWidget* parent) : QSpinBox(parent) {
    setRange(kMinRate, kMaxRate);
    setValue(kMinRate);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State RateSpin::validate(QString& input, int& pos) const {
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state != QValidator::Invalid) {
        return state;
    }
    // Optional spaces, a sign and digits keep "", "-" and "250" editable as Intermediate.
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*[+-]?\\d*\\s*$"));
    return wholeNumber.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

void RateSpin::fixup(QString& input) const {
    static const QRegularExpression digits(QStringLiteral("^[+-]?\\d+$"));
    const QString text = input.trimmed();
    bool number = false;
    const qlonglong typed = text.toLongLong(&number);
    int rate = kMinRate;  // no number at all reads as 1
    if (number) {
        rate = static_cast<int>(std::clamp<qlonglong>(typed, kMinRate, kMaxRate));
    } else if (digits.match(text).hasMatch()) {  // more digits than 64 bits hold
        rate = text.startsWith(QLatin1Char('-')) ? kMinRate : kMaxRate;
    }
    input = QString::number(rate);
}

}  // namespace velmora
