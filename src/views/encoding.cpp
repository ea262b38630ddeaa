#include "views/encoding.h"

#include <algorithm>

namespace velmora {

namespace {

// The length of a UTF-8 sequence from its lead byte and the smallest code point
// it may carry (shorter forms are overlong); length 0 for a byte no sequence
// starts with.
struct Lead {
    std::size_t length;
    char32_t point;
    char32_t smallest;
};

Lead lead(unsigned char byte) {
    if (byte < 0x80) {
        return {1, byte, 0};
    }
    if (byte >= 0xC0 && byte < 0xE0) {
        return {2, byte & 0x1Fu, 0x80};
    }
    if (byte >= 0xE0 && byte < 0xF0) {
        return {3, byte & 0x0Fu, 0x800};
    }
    if (byte >= 0xF0 && byte < 0xF8) {
        return {4, byte & 0x07u, 0x10000};
    }
    return {0, 0, 0};
}

// Calls onPoint with each code point of valid UTF-8; false at the first byte
// that is not (onPoint may also stop the walk by returning false).
template <class OnPoint>
bool utf8Points(std::string_view text, OnPoint onPoint) {
    for (std::size_t i = 0; i < text.size();) {
        auto [length, point, smallest] = lead(static_cast<unsigned char>(text[i]));
        if (length == 0 || length > text.size() - i) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) {
                return false;
            }
            point = (point << 6) | (next & 0x3Fu);
        }
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        if (!onPoint(point)) {
            return false;
        }
        i += length;
    }
    return true;
}

// The Windows-1252 byte of a code point, or nothing.
std::optional<char> cp1252Byte(char32_t point) {
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) {
        return static_cast<char>(point);
    }
    const auto* at = std::find(kCp1252High.begin(), kCp1252High.end(), point);
    if (at == kCp1252High.end()) {
        return std::nullopt;
    }
    return static_cast<char>(0x80 + (at - kCp1252High.begin()));
}

}  // namespace

std::optional<std::size_t> utf8Length(std::string_view text) {
    if (std::ranges::all_of(text, [](char c) { return c >= 0; })) {
        return text.size();  // ASCII, the common case
    }
    std::size_t count = 0;
    if (!utf8Points(text, [&count](char32_t) { return ++count, true; })) {
        return std::nullopt;
    }
    return count;
}

std::optional<std::string> utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const bool whole = utf8Points(text, [&out](char32_t point) {
        const auto byte = cp1252Byte(point);
        if (byte) {
            out += *byte;
        }
        return byte.has_value();
    });
    if (!whole) {
        return std::nullopt;
    }
    return out;
}

}  // namespace velmora
