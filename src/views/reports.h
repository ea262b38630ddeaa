#pragma once
// The clipboard texts: one row as a sentence, or a whole list as a report.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "views/monsterview.h"

namespace velmora {

// Refusals of the dropper copies (the drop copies refuse with kSelectValidDrop).
inline constexpr std::string_view kSelectValidMonster = "Select a valid monster!";
inline constexpr std::string_view kOneValidMonsterNeeded = "At least one valid monster needed!";

// monsterEntry: the monster picker entry; key, value: a row of the drops grid (the
// item, its chance); dropRate: the drop-rate multiplier.
std::string dropSentence(std::string_view monsterEntry, std::string_view key,
                         std::string_view value, std::int32_t dropRate);
std::string dropListText(std::string_view monsterEntry, std::int32_t dropRate,
                         const std::vector<Row>& rows);

// itemEntry: the item entry last shown; key, value: a row of the droppers grid (the
// chance, the monster).
std::string dropperSentence(std::string_view itemEntry, std::string_view key,
                            std::string_view value, std::int32_t dropRate);
std::string dropperListText(std::string_view itemEntry, std::int32_t dropRate,
                            const std::vector<Row>& rows);

// Header, CR LF, an underline of one "-" per character of the header (code
// points when it is valid UTF-8, else bytes), each line after CR LF, then
// CR LF "End of drop list." CR LF.
std::string reportFrame(std::string_view header, const std::vector<std::string>& lines);

}  // namespace velmora
