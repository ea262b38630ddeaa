#pragma once
// The two encodings the program's 8-bit names come in: UTF-8, and Windows-1252
// for the bytes that are not valid UTF-8.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Windows-1252 bytes 0x80..0x9F as code points; the five undefined ones map to themselves.
inline constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The number of code points of valid UTF-8 (no overlong forms, surrogates or
// values above U+10FFFF), or nothing.
std::optional<std::size_t> utf8Length(std::string_view text);

// Whether text is valid UTF-8.
inline bool isUtf8(std::string_view text) {
    return utf8Length(text).has_value();
}

// Valid UTF-8 written in Windows-1252, or nothing when the text is not valid
// UTF-8 or holds a character Windows-1252 has no byte for.
std::optional<std::string> utf8ToCp1252(std::string_view text);

}  // namespace velmora
