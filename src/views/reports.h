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

// M: monster picker entry, K/V: a kim row, R: drop-rate multiplier.
std::string dropSentence(std::string_view M, std::string_view K, std::string_view V,
                         std::int32_t R);
std::string dropListText(std::string_view M, std::int32_t R, const std::vector<Row>& rows);

// S: the item entry last shown (selitem), K/V: an itm row.
std::string dropperSentence(std::string_view S, std::string_view K, std::string_view V,
                            std::int32_t R);
std::string dropperListText(std::string_view S, std::int32_t R, const std::vector<Row>& rows);

// Header, CR LF, an underline of one "-" per character of the header (code
// points when it is valid UTF-8, else bytes), each line after CR LF, then
// CR LF "End of drop list." CR LF.
std::string reportFrame(std::string_view header, const std::vector<std::string>& lines);

}  // namespace velmora
