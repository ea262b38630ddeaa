#pragma once
// The one integer syntax of the database fields and numeric settings:
// leading blanks (code 32 only), one optional sign, then decimal digits or a
// hexadecimal number after "$", "x", "X", "0x" or "0X" (at most eight
// significant hex digits, taken as a 32-bit pattern). Nothing may follow.

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// The value of text, or nothing when text breaks the syntax.
std::optional<std::int32_t> tryToInt32(std::string_view text);

// The value of text; throws ConvertError ("'text' is not a valid integer value").
std::int32_t toInt32(std::string_view text);

}  // namespace velmora
