// The integer syntax of every numeric field and setting.

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "data/errors.h"
#include "data/intconv.h"

namespace velmora {
namespace {

// One input text and the value tryToInt32 must return for it; an empty value means both functions
// must refuse the text, tryToInt32 with nothing and toInt32 by throwing ConvertError.
struct IntCase {
    std::string text;
    std::optional<std::int32_t> value;  // nothing: a conversion error
};

// A leading blank is accepted but a trailing blank, tab or newline is not; "$FFFFFFFF" reads -1
// because eight hex digits fill all 32 bits, while "$100000000" has nine significant digits and
// fails.
TEST(IntConv, AcceptsAndRejects) {
    const std::vector<IntCase> cases = {
        {"12", 12},
        {" 12", 12},
        {"   -7", -7},
        {"12 ", std::nullopt},
        {"\t12", std::nullopt},
        {"+7", 7},
        {"007", 7},
        {"-0x1F", -31},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0X1f", 31},
        {"$FFFFFFFF", -1},
        {"$80000000", INT_MIN},
        {"-$80000000", INT_MIN},
        {"$0000000001", 1},  // leading zeros do not count as significant
        {"$100000000", std::nullopt},
        {"2147483647", INT_MAX},
        {"2147483648", std::nullopt},
        {"-2147483648", INT_MIN},
        {"-2147483649", std::nullopt},
        {"0000000000000000000042", 42},
        {"99999999999999999999", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"- 1", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"\n1001", std::nullopt},
        {"12a", std::nullopt},
        {"$G", std::nullopt},
        {std::string("1\0", 2), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: [" + c.text + "]");
        // Both entry points are checked against the same expectation, so the optional form and the
        // throwing form must agree on every text.
        EXPECT_EQ(tryToInt32(c.text), c.value);
        if (c.value) {
            EXPECT_EQ(toInt32(c.text), *c.value);
        } else {
            EXPECT_THROW(toInt32(c.text), ConvertError);
        }
    }
}

// The texts go into the message between single quotes as they stand, so an inner quote, a newline
// and a byte after an embedded NUL all appear unchanged.
TEST(IntConv, ErrorMessageQuotesTheTextExactly) {
    // The NUL text is built with an explicit length of 3; a plain literal would stop at the NUL
    // and drop the "x".
    const std::vector<std::string> texts = {"12 ", "\n1001", "", "a'b", std::string("1\0x", 3)};
    for (const auto& text : texts) {
        try {
            toInt32(text);
            // Reached only when toInt32 returns, which no text in this list should allow.
            ADD_FAILURE() << "no error for " << text;
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.message(), "'" + text + "' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace velmora
