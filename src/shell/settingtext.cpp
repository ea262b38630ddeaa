/*
 * Parses and writes the settings file's value forms. Whole numbers go to toInt32. A Boolean tries
 * a whole number, then a decimal number, then the words true or false in any letter case, and is
 * written as "-1" or "0".
 */
#include "shell/settingtext.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "data/errors.h"
#include "data/intconv.h"

namespace velmora {

namespace {

bool sameWord(std::string_view text, std::string_view word) {
    // Only ASCII capitals are lowered, and only on the text side, so word must be lower case
    // already; ranges::equal also fails when the lengths differ.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::ranges::equal(text, word, [&](char a, char b) { return lower(a) == b; });
}

// A decimal number such as "0.5", "-2.0" or "1e3", leading blanks allowed.
bool decimalNumber(std::string_view text, double& value) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    // from_chars accepts no leading '+', so one is dropped here; the text after it is still
    // checked below.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    // After an optional '-', a digit or a point must come first; from_chars alone would also take
    // forms such as "inf" or "nan".
    if (digits.empty() ||
        !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.')) {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // All of the text must be consumed: "1.5x" fails because ptr stops before the x.
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::int32_t settingInt(std::string_view text) {
    return toInt32(text);
}

bool settingBool(std::string_view text) {
    // "-1" gives true and "0" gives false here; "0.0" is not a whole number, falls through to
    // decimalNumber and gives false.
    if (const auto whole = tryToInt32(text)) {
        return *whole != 0;
    }
    double number = 0;
    if (decimalNumber(text, number)) {
        return number != 0;
    }
    if (sameWord(text, "true")) {
        return true;
    }
    if (sameWord(text, "false")) {
        return false;
    }
    std::string message = "'";
    message.append(text).append("' is not a valid boolean value");
    throw ConvertError(message);
}

std::string boolText(bool value) {
    return value ? "-1" : "0";
}

}  // namespace velmora
