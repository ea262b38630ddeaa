#include "views/numtext.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace velmora {

std::string chanceText(std::int32_t multiplier, std::int32_t rate, std::string_view decimal) {
    // The whole percentage in hundredths, exact; the same texts as the extended
    // precision product rate x 0.01 x multiplier for every multiplier 1..100.
    const std::int64_t hundredths = std::int64_t{multiplier} * rate;
    if (hundredths == 0) {
        return std::string(kNotAvailable);
    }
    if (hundredths > 9900) {
        return std::string(kCertain);
    }
    const std::uint64_t magnitude = hundredths < 0 ? 0 - static_cast<std::uint64_t>(hundredths)
                                                   : static_cast<std::uint64_t>(hundredths);
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    if (const std::uint64_t fraction = magnitude % 100; fraction != 0) {
        text += decimal;
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) {
            text += static_cast<char>('0' + fraction % 10);
        }
    }
    text += " %";
    return text;
}

namespace {

// The 18-digit step is done on exact integers, so that every 10^k scales with
// one rounding to extended precision, as a multiplication by an exact power of
// ten does; extended precision holds 10^k exactly only for k up to 27.
__extension__ using Uint128 = unsigned __int128;

// A natural number of any size in 32-bit limbs, least significant first.
using Limbs = std::vector<std::uint32_t>;

void multiply(Limbs& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : n) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) {
        n.push_back(static_cast<std::uint32_t>(carry));
    }
}

// Divides n by divisor (rounding down); true when a remainder was dropped.
bool divide(Limbs& n, std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = n.size(); i-- > 0;) {  // most significant limb first
        const std::uint64_t part = (remainder << 32) | n[i];
        n[i] = static_cast<std::uint32_t>(part / divisor);
        remainder = part % divisor;
    }
    while (!n.empty() && n.back() == 0) {
        n.pop_back();
    }
    return remainder != 0;
}

// The largest power of base that fits 32 bits, as (power, exponent).
std::pair<std::uint32_t, int> chunk(std::uint32_t base) {
    std::uint32_t power = base;
    int exponent = 1;
    while (power <= UINT32_MAX / base) {
        power *= base;
        ++exponent;
    }
    return {power, exponent};
}

std::uint32_t power(std::uint32_t base, int exponent) {
    std::uint32_t result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

void multiplyPower(Limbs& n, std::uint32_t base, int exponent) {
    const auto [big, step] = chunk(base);
    for (; exponent >= step; exponent -= step) {
        multiply(n, big);
    }
    multiply(n, power(base, exponent));
}

// Divides n by base^exponent (rounding down); true when a remainder was dropped.
bool dividePower(Limbs& n, std::uint32_t base, int exponent) {
    const auto [big, step] = chunk(base);
    bool dropped = false;
    for (; exponent >= step; exponent -= step) {
        dropped = divide(n, big) || dropped;
    }
    return divide(n, power(base, exponent)) || dropped;
}

constexpr int kFractionBits = 16;  // kept below the binary point before rounding
constexpr std::uint64_t kTen17 = 100'000'000'000'000'000;
constexpr std::uint64_t kTen18 = 1'000'000'000'000'000'000;

// significand x 2^exponent x 10^k with kFractionBits bits below the point,
// rounded down, and whether anything nonzero was dropped.
struct Scaled {
    Limbs fixed;
    bool dropped = false;
};

Scaled scale(std::uint64_t significand, int exponent, int k) {
    Scaled v{
        {static_cast<std::uint32_t>(significand), static_cast<std::uint32_t>(significand >> 32)},
        false};
    // 10^k = 5^k x 2^k
    if (k > 0) {
        multiplyPower(v.fixed, 5, k);
    }
    if (const int shift = exponent + k + kFractionBits; shift >= 0) {
        multiplyPower(v.fixed, 2, shift);
    } else {
        v.dropped = dividePower(v.fixed, 2, -shift);
    }
    if (k < 0) {
        v.dropped = dividePower(v.fixed, 5, -k) || v.dropped;
    }
    return v;
}

// The whole part of a scaled value, saturated at 2^64 - 1.
std::uint64_t wholePart(const Scaled& v) {
    Limbs whole = v.fixed;
    dividePower(whole, 2, kFractionBits);
    if (whole.size() > 2) {
        return UINT64_MAX;
    }
    std::uint64_t value = 0;
    for (std::size_t i = whole.size(); i-- > 0;) {
        value = (value << 32) | whole[i];
    }
    return value;
}

Uint128 toUint128(const Limbs& n) {
    Uint128 value = 0;
    for (std::size_t i = n.size(); i-- > 0;) {
        value = (value << 32) | n[i];
    }
    return value;
}

int bitLength(Uint128 n) {
    int bits = 0;
    for (; n != 0; n >>= 1) {
        ++bits;
    }
    return bits;
}

// n without its lowest bits (at least 1), rounded to nearest, ties to even;
// dropped tells that something nonzero lies below n.
Uint128 roundOff(Uint128 n, int bits, bool dropped) {
    const Uint128 kept = n >> bits;
    const Uint128 rest = n & ((Uint128{1} << bits) - 1);
    const Uint128 half = Uint128{1} << (bits - 1);
    const bool up = rest > half || (rest == half && (dropped || (kept & 1) != 0));
    return kept + (up ? 1 : 0);
}

// A scaled value in [1e17, 1e18) rounded to 64 significant bits, then to a
// whole number, both to nearest with ties to even, as the x87 unit does.
std::uint64_t roundTwice(const Scaled& v) {
    const Uint128 fixed = toUint128(v.fixed);
    const int drop = bitLength(fixed) - 64;  // 9..12 for a value in [1e17, 1e18)
    const Uint128 extended = roundOff(fixed, drop, v.dropped);
    return static_cast<std::uint64_t>(roundOff(extended, kFractionBits - drop, false));
}

struct Digits {
    std::uint64_t value;  // d1 d2 ... as a whole number
    int exponent;         // E: the magnitude is 0.d1d2... x 10^E
};

// The 18 digits of a finite magnitude above 0, and its decimal exponent.
Digits eighteenDigits(long double magnitude) {
    int binary = 0;
    const long double fraction = std::frexp(magnitude, &binary);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    int exponent = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    for (;;) {
        const Scaled v = scale(significand, binary - 64, 18 - exponent);
        const std::uint64_t whole = wholePart(v);
        if (whole >= kTen18) {
            ++exponent;  // log10 guessed one too low
        } else if (whole < kTen17) {
            --exponent;  // or one too high
        } else if (const std::uint64_t digits = roundTwice(v); digits == kTen18) {
            return {kTen17, exponent + 1};
        } else {
            return {digits, exponent};
        }
    }
}

// 18 digits cut to 15, half up at the 16th, as text without trailing zeros.
std::pair<std::string, int> fifteenDigits(Digits d) {
    std::uint64_t value = d.value / 1000 + (d.value % 1000 >= 500 ? 1 : 0);
    int exponent = d.exponent;
    if (value == kTen18 / 1000) {
        value /= 10;
        ++exponent;
    }
    while (value % 10 == 0) {
        value /= 10;
    }
    return {std::to_string(value), exponent};
}

std::string scientific(const std::string& digits, int exponent, std::string_view decimal) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) {
        text += decimal;
        text += digits.substr(1);
    }
    text += 'E';
    text += std::to_string(exponent - 1);
    return text;
}

std::string fixed(const std::string& digits, int exponent, std::string_view decimal) {
    if (exponent <= 0) {
        std::string text = "0";
        text += decimal;
        text.append(static_cast<std::size_t>(-exponent), '0');
        return text + digits;
    }
    const auto whole = static_cast<std::size_t>(exponent);
    if (digits.size() <= whole) {
        return digits + std::string(whole - digits.size(), '0');
    }
    std::string text = digits.substr(0, whole);
    text += decimal;
    text += digits.substr(whole);
    return text;
}

}  // namespace

std::string floatText(long double value, std::string_view decimal) {
    // Never produced by the views; a word instead of digits keeps the text sane.
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }
    const auto [digits, exponent] = fifteenDigits(eighteenDigits(std::fabs(value)));
    std::string text = value < 0 ? "-" : "";
    text += exponent > 15 || exponent < -3 ? scientific(digits, exponent, decimal)
                                           : fixed(digits, exponent, decimal);
    return text;
}

}  // namespace velmora
