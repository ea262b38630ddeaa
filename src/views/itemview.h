#pragma once
// The item view: dropper rows and description lines of one item.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables.h"
#include "views/monsterview.h"

namespace velmora {

inline constexpr std::string_view kDroppedByNone = "Dropped by none.";

// Refusal when the item picker has no selected entry.
inline constexpr std::string_view kSelectItemFirst = "Please select an item first!";

// Per item type 0..10, seven "1"/"0" switches: price, attack, range, defense,
// slots, gender, usable-by lines. A type above 10 has none of them.
extern const std::array<std::string_view, 11> kTypeLineMasks;

// The 24 job names by job-mask bit.
extern const std::array<std::string_view, 24> kJobNames;

// The first item with this id, or nullptr.
const ItemRecord* findItem(const ItemTable& items, std::int32_t id);

// The monster label of a dropper row: name2, " (ID:", id, ")".
std::string monsterLabel(const MonsterRecord& monster);

// The dropper rows of an item, monster by monster, without the nobody-drops row.
std::vector<Row> itemRows(std::int32_t itemId, const MonsterTable& monsters, std::int32_t dropRate,
                          std::string_view decimal);

// The 2 to 9 description lines of an item.
std::vector<std::string> itemLines(const ItemRecord& item, std::string_view decimal);

// "Usable by: " and the jobs of the mask, ending ". "; empty when mask is not an
// integer. Bits 24 to 31 name no job and add nothing.
std::string usableBy(std::string_view mask);

}  // namespace velmora
