#include "views/reports.h"

#include <cstddef>

#include "views/encoding.h"
#include "views/numtext.h"

namespace velmora {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// "(", R, "x drop rate)": the close of every sentence and header.
std::string rateNote(std::int32_t R) {
    return "(" + std::to_string(R) + "x drop rate)";
}

// " certainly. " for "Certain.", else " with ", the chance, " chance. ".
std::string chanceClause(std::string_view chance) {
    return chance == kCertain ? " certainly. " : " with " + std::string(chance) + " chance. ";
}

}  // namespace

std::string dropSentence(std::string_view M, std::string_view K, std::string_view V,
                         std::int32_t R) {
    const std::string text =
        "The monster: " + std::string(M) + " drops the item: " + std::string(K);
    return text + chanceClause(V) + rateNote(R);
}

std::string dropListText(std::string_view M, std::int32_t R, const std::vector<Row>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const auto& [K, V] : rows) {
        lines.push_back(V == kCertain ? K + " is a certain drop." : K + " with " + V + " chance. ");
    }
    return reportFrame(std::string(M) + " monster's droplist: " + rateNote(R), lines);
}

std::string dropperSentence(std::string_view S, std::string_view K, std::string_view V,
                            std::int32_t R) {
    const std::string text = "The item: " + std::string(S) + " is dropped by: " + std::string(V);
    return text + chanceClause(K) + rateNote(R);
}

std::string dropperListText(std::string_view S, std::int32_t R, const std::vector<Row>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const auto& [K, V] : rows) {
        lines.push_back(K == kCertain ? "Certainly dropped by " + V
                                      : K + " chance to be dropped by " + V + ".");
    }
    return reportFrame(
        std::string(S) + " item is dropped by the following monsters: " + rateNote(R), lines);
}

std::string reportFrame(std::string_view header, const std::vector<std::string>& lines) {
    // The underline counts characters: code points of UTF-8, else one per byte.
    const std::size_t width = utf8Length(header).value_or(header.size());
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
