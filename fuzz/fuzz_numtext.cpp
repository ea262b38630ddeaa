// The number texts: chanceText against the exact integer rule and, where long
// double is the x87 extended type, against the extended-precision computation
// it stands for; floatText in its documented form, within half a unit of its
// 15th significant digit of the value.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzzing.h"
#include "views/numtext.h"

using namespace velmora;

namespace {

// P = multiplier x rate in hundredths of a percent, written out by the rule.
std::string exactChance(std::int32_t multiplier, std::int32_t rate, std::string_view decimal) {
    const long long p = static_cast<long long>(multiplier) * rate;
    if (p == 0) {
        return "N/A";
    }
    if (p > 9900) {
        return "Certain.";
    }
    std::string digits = std::to_string(p < 0 ? -p : p);
    digits.insert(0, 3 - std::min<std::size_t>(digits.size(), 3), '0');  // at least "0dd"
    std::string whole = digits.substr(0, digits.size() - 2);
    std::string fraction = digits.substr(digits.size() - 2);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    std::string text = p < 0 ? "-" : "";
    text += whole;
    if (!fraction.empty()) {
        text += decimal;
        text += fraction;
    }
    return text + " %";
}

#if LDBL_MANT_DIG == 64
// The chance as the extended-precision product rate x 0.01 x multiplier.
std::string extendedChance(std::int32_t multiplier, std::int32_t rate, std::string_view decimal) {
    const long double scaled = static_cast<long double>(rate) * 0.01L;
    const auto chance = static_cast<double>(scaled * static_cast<long double>(multiplier));
    if (chance == 0) {
        return "N/A";
    }
    if (chance > 99.0) {
        return "Certain.";
    }
    return floatText(chance, decimal) + " %";
}
#endif

struct Decimal {
    bool negative = false;
    std::string digits;  // d1 d2 ... without leading or trailing zeros
    int exponent = 0;    // E: the magnitude is 0.d1d2... x 10^E
};

// The digits and exponent a floatText text shows, when it has one of the two
// forms; the caller rebuilds the text from them to check every byte.
std::optional<Decimal> readNumber(std::string_view text, std::string_view decimal) {
    Decimal d;
    if (text.starts_with('-')) {
        d.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find(decimal);
    const std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? "" : mantissa.substr(point + decimal.size());
    std::string all = std::string(whole) + std::string(fraction);
    if (all.empty() || all.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        return std::nullopt;
    }
    d.digits = all.substr(first, all.find_last_not_of('0') + 1 - first);
    d.exponent = static_cast<int>(whole.size()) - static_cast<int>(first);
    if (e != std::string_view::npos) {
        const std::string power(text.substr(e + 1));
        if (power.empty() || power.find_first_not_of("-0123456789") != std::string::npos) {
            return std::nullopt;
        }
        d.exponent += std::atoi(power.c_str());
    }
    return d;
}

// The text of a decimal in the documented form.
std::string writeNumber(const Decimal& d, std::string_view decimal) {
    std::string text = d.negative ? "-" : "";
    const int e = d.exponent;
    if (e > 15 || e < -3) {
        text += d.digits.substr(0, 1);
        if (d.digits.size() > 1) {
            text += decimal;
            text += d.digits.substr(1);
        }
        return text + "E" + std::to_string(e - 1);
    }
    if (e <= 0) {
        return text + "0" + std::string(decimal) + std::string(static_cast<std::size_t>(-e), '0') +
               d.digits;
    }
    const auto whole = static_cast<std::size_t>(e);
    std::string digits = d.digits;
    if (digits.size() <= whole) {
        return text + digits + std::string(whole - digits.size(), '0');
    }
    return text + digits.substr(0, whole) + std::string(decimal) + digits.substr(whole);
}

void checkFloatText(long double value, std::string_view decimal) {
    const std::string text = floatText(value, decimal);
    if (!std::isfinite(value)) {
        return;  // no view ever shows one; only that it does not crash
    }
    if (value == 0) {
        FUZZ_CHECK(text == "0");
        return;
    }
    const auto d = readNumber(text, decimal);
    FUZZ_CHECK(d.has_value());
    FUZZ_CHECK(d->digits.size() <= 15);
    FUZZ_CHECK(d->negative == (value < 0));
    FUZZ_CHECK(writeNumber(*d, decimal) == text);
    // Rounded to 18 digits, then half up to 15: within 0.5005 units of the 15th.
    const std::string shown =
        d->digits + "e" + std::to_string(d->exponent - static_cast<int>(d->digits.size()));
    const long double magnitude = std::strtold(shown.c_str(), nullptr);
    const long double error = std::fabs(std::fabs(value) - magnitude);
    const long double unit = std::pow(10.0L, static_cast<long double>(d->exponent - 15));
    FUZZ_CHECK(error <= 0.5005L * unit + magnitude * LDBL_EPSILON + LDBL_TRUE_MIN);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string_view decimal = input.ConsumeBool() ? "," : ".";
    const auto multiplier = input.ConsumeIntegral<std::int32_t>();
    const auto rate = input.ConsumeIntegral<std::int32_t>();

    const std::string chance = chanceText(multiplier, rate, decimal);
    if (multiplier >= 1 && multiplier <= 100) {
        FUZZ_CHECK(chance == exactChance(multiplier, rate, decimal));
#if LDBL_MANT_DIG == 64
        FUZZ_CHECK(chance == extendedChance(multiplier, rate, decimal));
#endif
    }

    // Any double, as the views pass them, and any finite extended value.
    checkFloatText(std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>()), decimal);
    const auto significand = input.ConsumeIntegral<std::uint64_t>();
    const int exponent = input.ConsumeIntegralInRange(LDBL_MIN_EXP - 64, LDBL_MAX_EXP - 64);
    const long double extended = std::ldexp(static_cast<long double>(significand), exponent);
    checkFloatText(input.ConsumeBool() ? -extended : extended, decimal);
    return 0;
}
