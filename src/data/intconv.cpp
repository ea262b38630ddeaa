/*
 * Parses the integer syntax of the database fields: a fast path for up to nine plain digits, then
 * blanks, a sign, and either a hex pattern or a range-checked decimal; toInt32 turns a failure
 * into notInteger's ConvertError.
 */
#include "data/intconv.h"

#include "data/errors.h"

namespace velmora {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Length of a hex prefix at the start of s: "$", "x", "X" (1), "0x", "0X" (2), else 0.
std::size_t hexPrefix(std::string_view s) {
    if (s.empty()) {
        return 0;
    }
    if (s[0] == '$' || s[0] == 'x' || s[0] == 'X') {
        return 1;
    }
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        return 2;
    }
    return 0;
}

std::optional<std::uint32_t> parseHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : digits) {
        const int d = hexDigit(c);
        // A value above 0x0FFFFFFF would lose bits on the next shift, so a ninth significant digit
        // fails, while leading zeros never do: "000000001" gives 1.
        if (d < 0 || value > 0x0FFFFFFFu) {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    return value;
}

// The magnitude of a decimal number, or nothing; limit is the largest allowed.
std::optional<std::uint32_t> parseDecimal(std::string_view digits, std::uint32_t limit) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // The check after each digit keeps value within 64 bits for any length of text; the limit
        // is 2147483648 for a negative number so that INT32_MIN parses.
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<std::int32_t> tryToInt32(std::string_view text) {
    // Most texts are a few plain digits.
    if (!text.empty() && text.size() <= 9) {
        std::int32_t value = 0;
        bool plain = true;
        for (const char c : text) {
            const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
            plain = plain && digit <= 9;
            value = value * 10 + static_cast<std::int32_t>(digit % 10);
        }
        if (plain) {
            return value;
        }
    }
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (const std::size_t prefix = hexPrefix(s); prefix != 0) {
        const auto bits = parseHex(s.substr(prefix));
        if (!bits) {
            return std::nullopt;
        }
        // The 32-bit pattern taken as signed; a minus sign negates it (wrapping).
        const std::uint32_t pattern = negative ? 0u - *bits : *bits;
        return static_cast<std::int32_t>(pattern);
    }
    const auto magnitude = parseDecimal(s, negative ? 2147483648u : 2147483647u);
    if (!magnitude) {
        return std::nullopt;
    }
    // Negating as unsigned turns 2147483648 into the pattern of INT32_MIN; "-12" gives 0xFFFFFFF4,
    // which reads as -12.
    const std::uint32_t pattern = negative ? 0u - *magnitude : *magnitude;
    return static_cast<std::int32_t>(pattern);
}

std::int32_t toInt32(std::string_view text) {
    if (const auto value = tryToInt32(text)) {
        return *value;
    }
    throw notInteger(text);
}

}  // namespace velmora
