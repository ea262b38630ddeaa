#include "views/reports.h"

#include <cstddef>
#include <optional>

#include "views/numtext.h"

namespace velmora {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// "(", R, "x drop rate)": the close of every sentence and header.
std::string ratenote(std::int32_t R) {
    return "(" + std::to_string(R) + "x drop rate)";
}

// " certainly. " for "Certain.", else " with ", the chance, " chance. ".
std::string chanceclause(std::string_view chance) {
    return chance == kCertain ? " certainly. " : " with " + std::string(chance) + " chance. ";
}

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

// The number of code points of valid UTF-8 (no overlong forms, surrogates or
// values above U+10FFFF), or nothing.
std::optional<std::size_t> utf8length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        auto [length, point, smallest] = lead(static_cast<unsigned char>(text[i]));
        if (length == 0 || length > text.size() - i) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) {
                return std::nullopt;
            }
            point = (point << 6) | (next & 0x3Fu);
        }
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return std::nullopt;
        }
        i += length;
    }
    return count;
}

}  // namespace

std::string dropsentence(std::string_view M, std::string_view K, std::string_view V,
                         std::int32_t R) {
    const std::string text =
        "The monster: " + std::string(M) + " drops the item: " + std::string(K);
    return text + chanceclause(V) + ratenote(R);
}

std::string droplisttext(std::string_view M, std::int32_t R, const std::vector<Row>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const auto& [K, V] : rows) {
        lines.push_back(V == kCertain ? K + " is a certain drop." : K + " with " + V + " chance. ");
    }
    return reportframe(std::string(M) + " monster's droplist: " + ratenote(R), lines);
}

std::string droppersentence(std::string_view S, std::string_view K, std::string_view V,
                            std::int32_t R) {
    const std::string text = "The item: " + std::string(S) + " is dropped by: " + std::string(V);
    return text + chanceclause(K) + ratenote(R);
}

std::string dropperlisttext(std::string_view S, std::int32_t R, const std::vector<Row>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const auto& [K, V] : rows) {
        lines.push_back(K == kCertain ? "Certainly dropped by " + V
                                      : K + " chance to be dropped by " + V + ".");
    }
    return reportframe(
        std::string(S) + " item is dropped by the following monsters: " + ratenote(R), lines);
}

std::string reportframe(std::string_view header, const std::vector<std::string>& lines) {
    // The underline counts characters: code points of UTF-8, else one per byte.
    const std::size_t width = utf8length(header).value_or(header.size());
    std::string text(header);
    text += kCrLf;
    text.append(width, '-');
    for (const std::string& line : lines) {
        text += kCrLf;
        text += line;
    }
    text += kCrLf;
    text += "End of drop list.";
    text += kCrLf;
    return text;
}

}  // namespace velmora
