#include "views/numtext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

// ---------------------------------------------------------------- chanceText

struct ChanceCase {
    std::int32_t multiplier;
    std::int32_t rate;
    std::string_view decimal;
    std::string_view expected;
};

TEST(ChanceText, Examples) {
    const ChanceCase cases[] = {
        {1, 0, ".", "N/A"},
        {100, 0, ".", "N/A"},
        {1, 1, ".", "0.01 %"},
        {3, 15, ".", "0.45 %"},
        {3, 7, ".", "0.21 %"},
        {1, 1250, ".", "12.5 %"},
        {1, 5000, ".", "50 %"},
        {100, 1, ".", "1 %"},
        {2, 3333, ".", "66.66 %"},
        {1, 9900, ".", "99 %"},
        {2, 4950, ".", "99 %"},
        {1, 9901, ".", "Certain."},
        {1, 10000, ".", "Certain."},
        {100, 100, ".", "Certain."},
        {1, 9950, ".", "Certain."},
        {1, -1, ".", "-0.01 %"},
        {3, 15, ",", "0,45 %"},
        {1, 1010, ".", "10.1 %"},
        {100, INT32_MIN, ".", "-2147483648 %"},
        {1, INT32_MIN, ",", "-21474836,48 %"},
        {100, INT32_MAX, ".", "Certain."},
    };
    for (const ChanceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multiplier << " x " << c.rate);
        EXPECT_EQ(chanceText(c.multiplier, c.rate, c.decimal), c.expected);
    }
}

// The chance as the x87 unit computes it: rate x 0.01 (the extended value
// nearest to 0.01), then x multiplier, each rounded to extended; the result
// rounded to a double.
std::string extendedChance(std::int32_t multiplier, std::int32_t rate, std::string_view decimal) {
    const long double hundredth = 0xA3D70A3D70A3D70Ap-70L;
    const long double percent = static_cast<long double>(rate) * hundredth * multiplier;
    const auto chance = static_cast<double>(percent);
    if (chance == 0) {
        return "N/A";
    }
    if (chance > 99.0) {
        return "Certain.";
    }
    return floatText(chance, decimal) + " %";
}

TEST(ChanceText, TheExtendedConstantIsTheNearestToOneHundredth) {
    EXPECT_EQ(0xA3D70A3D70A3D70Ap-70L, 0.01L);
}

// The integer rule gives the texts of the extended-precision computation.
TEST(ChanceText, MatchesTheExtendedComputationAcrossEveryMultiplier) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<std::int32_t> anyRate(INT32_MIN, INT32_MAX);
    for (std::int32_t multiplier = 1; multiplier <= 100; ++multiplier) {
        const std::int32_t edge = 9900 / multiplier;  // the largest rate shown as a number
        std::vector<std::int32_t> rates = {INT32_MIN,
                                           INT32_MIN + 1,
                                           -10001,
                                           -9901,
                                           -9900,
                                           -9899,
                                           edge - 1,
                                           edge,
                                           edge + 1,
                                           edge + 2,
                                           10000,
                                           10001,
                                           INT32_MAX - 1,
                                           INT32_MAX,
                                           -edge,
                                           -edge - 1,
                                           INT32_MIN / multiplier,
                                           -(INT32_MAX / 100)};
        for (std::int32_t rate = -150; rate <= edge + 2; ++rate) {
            rates.push_back(rate);
        }
        for (int i = 0; i < 300; ++i) {
            rates.push_back(anyRate(random));
        }
        for (const std::int32_t rate : rates) {
            for (const std::string_view decimal : {".", ","}) {
                const std::string expected = extendedChance(multiplier, rate, decimal);
                if (chanceText(multiplier, rate, decimal) != expected) {
                    ADD_FAILURE() << multiplier << " x " << rate << ": "
                                  << chanceText(multiplier, rate, decimal) << " != " << expected;
                    return;
                }
            }
        }
    }
}

// ---------------------------------------------------------------- floatText

struct FloatCase {
    long double value;
    std::string_view decimal;
    std::string_view expected;
};

TEST(FloatText, Examples) {
    const FloatCase cases[] = {
        {0.0L, ".", "0"},
        {-0.0L, ".", "0"},
        {1.5L, ".", "1.5"},
        {0.1, ".", "0.1"},  // the double nearest to 0.1
        {100.0L, ".", "100"},
        {-0.5L, ".", "-0.5"},
        {2.0L / 3, ".", "0.666666666666667"},
        {1.0L / 3, ".", "0.333333333333333"},
        {1.5L, ",", "1,5"},
        {12.5L, ",", "12,5"},
        {1.5L, "\xD9\xAB",
         "1\xD9\xAB"
         "5"},  // a decimal symbol of two bytes
        {2147483647.0L, ".", "2147483647"},
        {-1073741824.5L, ".", "-1073741824.5"},
        {12345678.9L, ".", "12345678.9"},
        {0.01, ".", "0.01"},
        {0.29, ".", "0.29"},
        {99.99, ".", "99.99"},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.value));
        EXPECT_EQ(floatText(c.value, c.decimal), c.expected);
    }
}

// Fixed form for magnitudes from 1e-4 below 1e15, scientific outside.
TEST(FloatText, FixedAndScientificForms) {
    const FloatCase cases[] = {
        {999999999999999.0L, ".", "999999999999999"},
        {999999999999999.4L, ".", "999999999999999"},
        {999999999999999.5L, ".", "1E15"},  // 15 nines rounded up carry out
        {1e15L, ".", "1E15"},
        {-1e15L, ".", "-1E15"},
        {123456789012345678.0L, ".", "1.23456789012346E17"},
        {1.5e20L, ",", "1,5E20"},
        {0.0001L, ".", "0.0001"},
        {0.000123L, ".", "0.000123"},
        {0.00001L, ".", "1E-5"},
        {-0.000015L, ".", "-1.5E-5"},
        {0.000099999999999999995L, ".", "0.0001"},  // rounds up into fixed form
        {1e-300L, ".", "1E-300"},
        {LDBL_MAX, ".", "1.18973149535723E4932"},
        {LDBL_MIN, ".", "3.36210314311209E-4932"},
        {LDBL_TRUE_MIN, ".", "3.64519953188247E-4951"},
        {-LDBL_TRUE_MIN, ",", "-3,64519953188247E-4951"},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.value));
        EXPECT_EQ(floatText(c.value, c.decimal), c.expected);
    }
}

TEST(FloatText, NonFiniteValuesGiveAWord) {
    EXPECT_EQ(floatText(NAN, "."), "NAN");
    EXPECT_EQ(floatText(INFINITY, "."), "INF");
    EXPECT_EQ(floatText(-INFINITY, "."), "-INF");
}

// The 18 digits come from rounding to extended precision and then to an
// integer, so a value just below ...499.5 that rounds to the tie goes up to
// ...500, and the 15 digits round up where a correctly rounding printf does not.
TEST(FloatText, RoundsTwiceLikeTheX87Unit) {
    const long double value = 0xa.1b0521069f7ad3fp-2L;  // 2.526386753110154994922...
    char correct[64];
    std::snprintf(correct, sizeof correct, "%.14Lf", value);
    ASSERT_STREQ(correct, "2.52638675311015");
    EXPECT_EQ(floatText(value, "."), "2.52638675311016");
}

// An exact decimal view of a floatText result: digits without trailing zeros
// and E (the value is 0.d1d2... x 10^E); the form must fit E.
struct Decoded {
    bool negative = false;
    std::string digits;
    int exponent = 0;
    bool operator==(const Decoded&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Decoded& d) {
    return out << (d.negative ? "-" : "") << "0." << d.digits << "E" << d.exponent;
}

Decoded decode(std::string text) {
    Decoded d;
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.erase(0, 1);
    }
    if (const auto e = text.find('E'); e != std::string::npos) {
        d.exponent = std::stoi(text.substr(e + 1)) + 1;
        d.digits = text.substr(0, e);
        if (d.digits.size() > 1) {
            EXPECT_EQ(d.digits[1], '.') << text;
            d.digits.erase(1, 1);
        }
        EXPECT_TRUE(d.exponent > 15 || d.exponent < -3) << text;
        return d;
    }
    const auto point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    EXPECT_TRUE(point == std::string::npos || (!fraction.empty() && fraction.back() != '0'))
        << text;
    if (whole == "0") {
        const auto first = fraction.find_first_not_of('0');
        d.exponent = -static_cast<int>(first);
        d.digits = fraction.substr(first);
    } else {
        EXPECT_NE(whole.front(), '0') << text;
        d.exponent = static_cast<int>(whole.size());
        d.digits = whole + fraction;
        d.digits.erase(d.digits.find_last_not_of('0') + 1);
    }
    EXPECT_TRUE(d.exponent <= 15 && d.exponent >= -3) << text;
    return d;
}

struct Eighteen {
    unsigned long long digits;  // 10^17 <= digits < 10^18
    int exponent;
};

// The expected text of 18 digits: cut to 15, half up at the 16th.
Decoded cut(bool negative, Eighteen e) {
    unsigned long long value = e.digits / 1000 + (e.digits % 1000 >= 500 ? 1 : 0);
    if (value == 1'000'000'000'000'000ull) {
        value /= 10;
        ++e.exponent;
    }
    std::string digits = std::to_string(value);
    digits.erase(digits.find_last_not_of('0') + 1);
    return {negative, digits, e.exponent};
}

// The exact decimal expansion of a magnitude (glibc prints it exactly): 41
// significant digits and the exponent E.
std::pair<std::string, int> exactDecimal(long double magnitude) {
    char text[80];
    std::snprintf(text, sizeof text, "%.40Le", magnitude);
    const std::string s = text;
    const auto e = s.find('e');
    return {s.substr(0, 1) + s.substr(2, e - 2), std::stoi(s.substr(e + 1)) + 1};
}

// Reference 1, the unit itself: magnitude x 10^(18-E) with the power exact in
// extended (|18-E| <= 27), rounded to an integer with ties to even; a 19-digit
// result divided by ten and rounded again.
std::optional<Eighteen> x87Digits(long double magnitude) {
    int exponent = exactDecimal(magnitude).second;
    const int k = 18 - exponent;
    if (k < -27 || k > 27) {
        return std::nullopt;
    }
    long double power = 1;
    for (int i = 0; i < std::abs(k); ++i) {
        power *= 10;
    }
    long double whole = std::nearbyint(k >= 0 ? magnitude * power : magnitude / power);
    if (whole >= 1e18L) {
        whole = std::nearbyint(whole / 10);
        ++exponent;
    }
    return Eighteen{static_cast<unsigned long long>(whole), exponent};
}

// Reference 2, exact decimals: the 18 digits rounded once from the exact
// value; nothing when the rest lies within 0.04 of a half, where rounding to
// extended first (steps of at most 1/16 there) may decide otherwise.
std::optional<Eighteen> decimalDigits(long double magnitude) {
    const auto [digits, exponent] = exactDecimal(magnitude);
    const long rest = std::stol(digits.substr(18, 8));  // 8 digits after the 18th
    if (std::abs(rest - 50'000'000) < 4'000'000) {
        return std::nullopt;
    }
    unsigned long long head = std::stoull(digits.substr(0, 18)) + (rest > 50'000'000 ? 1 : 0);
    if (head == 1'000'000'000'000'000'000ull) {
        return Eighteen{head / 10, exponent + 1};
    }
    return Eighteen{head, exponent};
}

// Values the views could pass, and random ones across binary exponents from..to.
std::vector<long double> samples(int from, int to, int count, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> binary(from, to);
    std::vector<long double> values;
    for (int i = 0; i < count; ++i) {
        const unsigned long long significand = random() | (1ull << 63);
        const long double magnitude =
            std::ldexp(static_cast<long double>(significand), binary(random) - 64);
        values.push_back((random() & 1) != 0 ? -magnitude : magnitude);
    }
    return values;
}

void expectReference(long double value, const std::optional<Eighteen>& reference) {
    if (reference && value != 0) {  // a tiny sample may underflow to 0
        const Decoded expected = cut(value < 0, *reference);
        const Decoded got = decode(floatText(value, "."));
        ASSERT_EQ(got, expected) << std::hexfloat << value;
    }
}

TEST(FloatText, MatchesTheX87UnitWhereItsPowersAreExact) {
    std::vector<long double> values = samples(-29, 149, 40000, 11);
    for (int n = 1; n <= 20000; ++n) {
        values.push_back(static_cast<long double>(n % 2 == 0 ? n : -n) / 10);  // weights
        values.push_back(static_cast<long double>(n) * 1000003 / 2);           // sell prices
        values.push_back(n * 0.01);  // chances, as doubles
    }
    // Just below a tie at the 18th digit with ...499 before it: double rounding
    // decides the 15th digit here.
    std::mt19937_64 random(5);
    for (int i = 0; i < 3000; ++i) {
        const unsigned long long head = 100'000'000'000'000ull + random() % 900'000'000'000'000ull;
        values.push_back((static_cast<long double>(head * 1000 + 499) + 0.5L) / 1e17L);
    }
    for (const long double value : values) {
        expectReference(value, x87Digits(std::fabs(value)));
    }
}

TEST(FloatText, MatchesExactDecimalsAcrossTheWholeRange) {
    std::vector<long double> values = samples(-16445, 16384, 1500, 12);
    for (const long double value : samples(-200, 200, 20000, 13)) {
        values.push_back(value);
    }
    for (const long double value : values) {
        expectReference(value, decimalDigits(std::fabs(value)));
    }
}

}  // namespace
}  // namespace velmora
