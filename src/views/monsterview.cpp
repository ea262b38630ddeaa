/*
 * Turns one monster record into what the monster view shows. entryId reads the ID out of a picker
 * entry, findMonster looks that ID up, monsterLines builds the description text and monsterRows
 * builds the grid rows. monsterRows first collects the slots that will give rows, then walks the
 * item table once to attach the matching items. As a result, rows follow slot order, and items
 * within a slot follow table order. Chance texts come from chanceText, using the caller's drop
 * rate and decimal symbol.
 */
#include "views/monsterview.h"

#include <algorithm>

#include "data/intconv.h"
#include "views/numtext.h"
#include "views/search.h"

namespace velmora {

namespace {

// A reward slot holding this item ID is empty in the monster view.
constexpr std::int32_t kNoRewardItem = 512;

// Size codes 0, 1 and 2 have names. Any other code gives an empty string, which leaves the Size
// field blank.
std::string_view sizeName(std::uint8_t size) {
    switch (size) {
        case 0:
            return "Small";
        case 1:
            return "Medium";
        case 2:
            return "Large";
        default:
            return "";
    }
}

}  // namespace

std::int32_t entryId(std::string_view entry) {
    // The last "(" opens the ID, so names may hold "(" themselves.
    if (entry.find('(') == std::string_view::npos) {
        return toInt32(entry);
    }
    // cutId keeps the text after the last "(" less the final character, so "Poring (1002)" gives
    // "1002".
    return toInt32(cutId(entry, '('));
}

const MonsterRecord* findMonster(const MonsterTable& monsters, std::int32_t id) {
    // This is a linear scan on every call, with no index.
    const auto found = std::find_if(monsters.begin(), monsters.end(),
                                    [id](const MonsterRecord& m) { return m.id == id; });
    return found == monsters.end() ? nullptr : &*found;
}

std::vector<std::string> monsterLines(const MonsterRecord& monster, std::int32_t baseRate,
                                      std::int32_t jobRate) {
    using std::to_string;
    // Products and sums in 64 bits: no multiplier or field value wraps them.
    const std::int64_t baseXp = std::int64_t{baseRate} * monster.baseExp;
    const std::int64_t jobXp = std::int64_t{jobRate} * monster.jobExp;
    // Flee is the level plus fleeBase plus 75. For example, level 10 and fleeBase 20 give 105.
    const std::int64_t flee = std::int64_t{monster.level} + monster.fleeBase + 75;

    std::vector<std::string> lines;
    lines.push_back("Monster's name: " + std::string(monster.name1()) +
                    (monster.mvp != 0 ? " (MVP)" : ""));
    // The empty line separates the name from the stats.
    lines.emplace_back();
    lines.push_back("Level: " + to_string(monster.level) + " || HP: " + to_string(monster.hp));
    lines.push_back("Base XP: " + to_string(baseXp) + " (" + to_string(baseRate) +
                    "x) || Job XP: " + to_string(jobXp) + " (" + to_string(jobRate) + "x)");
    lines.push_back("Attack: " + to_string(monster.atk1) + "-" + to_string(monster.atk2) +
                    " || ATK Range: " + to_string(monster.atkRange) + " cell(s)");
    lines.push_back("DEF: " + to_string(monster.def) + " + " + to_string(monster.defPlus) +
                    " || MDEF: " + to_string(monster.mdef) + " + " + to_string(monster.mdefPlus));
    lines.push_back("LUK: " + to_string(monster.luk) +
                    " || Size: " + std::string(sizeName(monster.size)));
    lines.push_back("Flee needed for 95% dodge (may not be correct): " + to_string(flee));
    // The 1x line is added only when both rates differ from 1. With rates 2 and 1 the view has 8
    // lines; with rates 2 and 3 it has 9.
    if (baseRate != 1 && jobRate != 1) {
        lines.push_back("1x Base XP: " + to_string(monster.baseExp) +
                        " || 1x Job XP: " + to_string(monster.jobExp));
    }
    return lines;
}

std::string_view itemTypeName(std::uint8_t itemType) {
    // A type at or past the end of kItemTypeNames reads as "Unknown", so no index runs off the
    // table.
    return itemType < kItemTypeNames.size() ? kItemTypeNames[itemType] : "Unknown";
}

std::string itemLabel(const ItemRecord& item) {
    std::string label(item.name2());
    label += " (";
    label += itemTypeName(item.itemType);
    label += " ~ ID: ";
    label += std::to_string(item.id);
    label += ')';
    return label;
}

std::vector<Row> monsterRows(const MonsterRecord& monster, const ItemTable& items,
                             std::int32_t dropRate, std::string_view decimal) {
    // The slots that give rows, in row order: drops first, then rewards.
    struct Wanted {
        std::int32_t itemId;
        std::string value;
        std::vector<const ItemRecord*> matches;  // in table order
    };
    std::vector<Wanted> wanted;
    for (const DropSlot& slot : monster.drops) {
        std::string chance = chanceText(dropRate, slot.rate, decimal);
        // A slot whose chance is "N/A" gives no row. That happens when dropRate or the slot's rate
        // is 0.
        if (chance != kNotAvailable) {
            wanted.push_back({slot.itemId, std::move(chance), {}});
        }
    }
    if (monster.mvp != 0) {
        for (const DropSlot& slot : monster.mvpDrops) {
            // Reward slots count only for MVP monsters and skip empty-ID and zero-rate slots.
            // Their value is the fixed kMvpValue, not a chance.
            if (slot.itemId != kNoRewardItem && slot.rate != 0) {
                wanted.push_back({slot.itemId, std::string(kMvpValue), {}});
            }
        }
    }
    // One pass over the item table serves every slot.
    for (const ItemRecord& item : items) {
        // Each item is compared with every wanted slot, so the cost is items times slots. An item
        // whose ID sits in two slots joins both.
        for (Wanted& w : wanted) {
            if (item.id == w.itemId) {
                w.matches.push_back(&item);
            }
        }
    }
    std::vector<Row> rows;
    for (const Wanted& w : wanted) {
        for (const ItemRecord* item : w.matches) {
            // A slot with no matching item gives no row. An ID held by several items gives one row
            // per item.
            rows.emplace_back(itemLabel(*item), w.value);
        }
    }
    return rows;
}

}  // namespace velmora
