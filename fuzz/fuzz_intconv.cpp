// The integer syntax against a second reading of its rules written here from
// scratch: both must agree on every text, and toInt32 must fail exactly when
// tryToInt32 does, with the text byte for byte in its message.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/errors.h"
#include "data/intconv.h"
#include "fuzzing.h"

using namespace velmora;

namespace {

int digitValue(char c, int base) {
    int value = 99;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// The digits' value when every one is a digit of base and, leading zeros
// aside, there are at most maxDigits of them.
std::optional<std::int64_t> digitsValue(std::string_view digits, int base, std::size_t maxDigits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::size_t significant = 0;
    std::int64_t value = 0;
    for (const char c : digits) {
        const int d = digitValue(c, base);
        if (d < 0) {
            return std::nullopt;
        }
        if (significant > 0 || d != 0) {
            ++significant;
        }
        if (significant > maxDigits) {
            return std::nullopt;
        }
        value = value * base + d;
    }
    return value;
}

std::optional<std::int32_t> reference(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    std::string_view rest = start == std::string_view::npos ? "" : text.substr(start);
    const bool negative = rest.starts_with('-');
    if (negative || rest.starts_with('+')) {
        rest.remove_prefix(1);
    }
    std::size_t prefix = 0;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        prefix = 2;
    } else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        prefix = 1;
    }
    if (prefix != 0) {
        // Eight hex digits at most, read as a 32-bit pattern; "-" negates the pattern.
        const auto pattern = digitsValue(rest.substr(prefix), 16, 8);
        if (!pattern) {
            return std::nullopt;
        }
        const auto bits = static_cast<std::uint32_t>(negative ? -*pattern : *pattern);
        return static_cast<std::int32_t>(bits);
    }
    const auto magnitude = digitsValue(rest, 10, 10);
    if (!magnitude) {
        return std::nullopt;
    }
    const std::int64_t value = negative ? -*magnitude : *magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = reference(text);
    FUZZ_CHECK(tryToInt32(text) == expected);
    try {
        const std::int32_t value = toInt32(text);
        FUZZ_CHECK(expected && value == *expected);
    } catch (const ConvertError& e) {
        FUZZ_CHECK(!expected);
        // The message as a C string: it ends at a NUL the text may hold.
        const std::string message = "'" + std::string(text) + "' is not a valid integer value";
        FUZZ_CHECK(e.what() == std::string(message.c_str()));
    }
    return 0;
}
