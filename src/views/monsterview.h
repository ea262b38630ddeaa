#pragma once
// The monster view: description lines and drop rows of one monster.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/tables.h"

namespace velmora {

// A grid row: (key, value).
using Row = std::pair<std::string, std::string>;

inline constexpr std::string_view kMvpValue = "- MVP -";
inline constexpr std::string_view kNoDropKey = "No drop entry in database.";

// Refusals: no monster picked; no drop row to act on (navigation and copies).
inline constexpr std::string_view kChooseMonster = "Choose a monster before searching!";
inline constexpr std::string_view kSelectValidDrop =
    "Select a monster with a valid drop entry first.";

// The ID of a picker entry: the integer after its last "(" up to its last
// character; an entry without "(" is read whole. Throws ConvertError when that
// text is not an integer.
std::int32_t entryId(std::string_view entry);

// The first monster with this id, or nullptr.
const MonsterRecord* findMonster(const MonsterTable& monsters, std::int32_t id);

// The 8 or 9 description lines; baseRate and jobRate are the base and job XP multipliers.
std::vector<std::string> monsterLines(const MonsterRecord& monster, std::int32_t baseRate,
                                      std::int32_t jobRate);

// The name of an item type; "Unknown" for a type above 10, like types 1 and 9.
std::string_view itemTypeName(std::uint8_t itemType);

// The item label of a drop row: name2, " (", type name, " ~ ID: ", id, ")".
std::string itemLabel(const ItemRecord& item);

// The drop rows (drops, then MVP rewards), without the no-drop row.
std::vector<Row> monsterRows(const MonsterRecord& monster, const ItemTable& items,
                             std::int32_t dropRate, std::string_view decimal);

}  // namespace velmora
