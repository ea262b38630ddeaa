/*
 * Builds the clipboard texts from grid rows. There is a single-row sentence and a framed list
 * report for both grids: drops, where the key is the item and the value its chance, and droppers,
 * where the key is the chance and the value the monster. Each sentence and header ends with the
 * drop-rate note. The list reports pass through reportFrame, which adds CR LF breaks, an underline
 * and a closing line.
 */
#include "views/reports.h"

#include <cstddef>

#include "views/encoding.h"
#include "views/numtext.h"

namespace velmora {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// "(", dropRate, "x drop rate)": the close of every sentence and header.
std::string rateNote(std::int32_t dropRate) {
    // For example, dropRate 3 gives "(3x drop rate)".
    return "(" + std::to_string(dropRate) + "x drop rate)";
}

// " certainly. " for "Certain.", else " with ", the chance, " chance. ".
std::string chanceClause(std::string_view chance) {
    // For example, "5 %" gives " with 5 % chance. ", while the MVP value "- MVP -" takes the same
    // " with ... chance. " form.
    return chance == kCertain ? " certainly. " : " with " + std::string(chance) + " chance. ";
}

}  // namespace

std::string dropSentence(std::string_view monsterEntry, std::string_view key,
                         std::string_view value, std::int32_t dropRate) {
    const std::string text =
        "The monster: " + std::string(monsterEntry) + " drops the item: " + std::string(key);
    return text + chanceClause(value) + rateNote(dropRate);
}

std::string dropListText(std::string_view monsterEntry, std::int32_t dropRate,
                         const std::vector<Row>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const auto& [key, value] : rows) {
        // Non-certain lines keep a trailing space after the period, while the certain form ends at
        // "drop.".
        lines.push_back(value == kCertain ? key + " is a certain drop."
                                          : key + " with " + value + " chance. ");
    }
    return reportFrame(std::string(monsterEntry) + " monster's droplist: " + rateNote(dropRate),
                       lines);
}

std::string dropperSentence(std::string_view itemEntry, std::string_view key,
                            std::string_view value, std::int32_t dropRate) {
    const std::string text =
        "The item: " + std::string(itemEntry) + " is dropped by: " + std::string(value);
    // In a dropper row the key holds the chance, so the key feeds chanceClause and the value names
    // the monster.
    return text + chanceClause(key) + rateNote(dropRate);
}

std::string dropperListText(std::string_view itemEntry, std::int32_t dropRate,
                            const std::vector<Row>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const auto& [key, value] : rows) {
        // The certain form ends without a period, while the other form ends with one.
        lines.push_back(key == kCertain ? "Certainly dropped by " + value
                                        : key + " chance to be dropped by " + value + ".");
    }
    return reportFrame(std::string(itemEntry) +
                           " item is dropped by the following monsters: " + rateNote(dropRate),
                       lines);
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
