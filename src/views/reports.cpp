#include "views/reports.h"

#include <cstddef>

#include "views/encoding.h"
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
