/*
 * Builds the text of the item view from the item and monster tables. itemRows scans every
 * monster's normal and mvp drop slots for one item id. itemLines writes the name and weight lines,
 * then the lines kTypeLineMasks switches on for the item's type; usableBy builds the last of these
 * from the job mask's bits.
 */
#include "views/itemview.h"

#include <algorithm>
#include <utility>

#include "data/intconv.h"
#include "views/numtext.h"

namespace velmora {

// The row index is the item type and the character index a MaskLine value; type 4's "1110111", for
// instance, switches on every line but defense.
const std::array<std::string_view, 11> kTypeLineMasks = {
    "1000011", "0000000", "1000011", "1000000", "1110111", "1001111",
    "0000000", "0000000", "1000000", "0000000", "1100000",
};

// Entry n names the job of mask bit n.
const std::array<std::string_view, 24> kJobNames = {
    "Novice",    "Swordsman",   "Magician", "Archer",        "Acolyte",     "Merchant",
    "Thief",     "Knight",      "Priest",   "Wizard",        "Blacksmith",  "Hunter",
    "Assassin",  "Knight Peco", "Crusader", "Monk",          "Sage",        "Rouge",
    "Alchemist", "Bard",        "Dancer",   "Crusader peco", "Wedding job", "Super Novice",
};

namespace {

// Positions of the switches within a kTypeLineMasks string.
enum MaskLine : std::size_t { Price, Attack, Range, Defense, Slots, Gender, UsableBy };

std::string_view lineMask(std::uint8_t itemType) {
    return itemType < kTypeLineMasks.size() ? kTypeLineMasks[itemType] : "0000000";
}

std::string_view genderText(std::uint8_t gender) {
    switch (gender) {
        case 0:
            return "Gender: Female only";
        case 1:
            return "Gender: Male only";
        case 2:
            return "Gender: Unisex";
        default:
            // Any other value has no line, and itemLines then leaves the gender line out.
            return "";
    }
}

}  // namespace

// A linear search; with duplicate ids the earlier record wins.
const ItemRecord* findItem(const ItemTable& items, std::int32_t id) {
    const auto found =
        std::find_if(items.begin(), items.end(), [id](const ItemRecord& i) { return i.id == id; });
    return found == items.end() ? nullptr : &*found;
}

std::string monsterLabel(const MonsterRecord& monster) {
    return std::string(monster.name2()) + " (ID:" + std::to_string(monster.id) + ")";
}

std::vector<Row> itemRows(std::int32_t itemId, const MonsterTable& monsters, std::int32_t dropRate,
                          std::string_view decimal) {
    std::vector<Row> rows;
    for (const MonsterRecord& monster : monsters) {
        for (const DropSlot& slot : monster.drops) {
            if (slot.itemId != itemId) {
                continue;
            }
            // Slots whose chance text is kNotAvailable give no row; a monster listing the item in
            // two slots gives two rows.
            if (std::string chance = chanceText(dropRate, slot.rate, decimal);
                chance != kNotAvailable) {
                rows.emplace_back(std::move(chance), monsterLabel(monster));
            }
        }
        // Unlike the monster view: whatever mvp holds, and item 512 too.
        for (const DropSlot& slot : monster.mvpDrops) {
            if (slot.itemId == itemId && slot.rate != 0) {
                rows.emplace_back(kMvpValue, monsterLabel(monster));
            }
        }
    }
    return rows;
}

std::vector<std::string> itemLines(const ItemRecord& item, std::string_view decimal) {
    using std::to_string;
    std::vector<std::string> lines;
    lines.push_back(std::string(item.name2()) + " (" + std::string(itemTypeName(item.itemType)) +
                    ")");
    // floatText gets the weight divided by 10, so a stored 15 becomes 1.5, with decimal as the
    // separator.
    lines.push_back("Item's ID: " + to_string(item.id) + ". Weight: " +
                    floatText(static_cast<long double>(item.weight) / 10, decimal) + ".");

    const std::string_view mask = lineMask(item.itemType);
    const auto enabled = [mask](MaskLine line) { return mask[line] == '1'; };
    if (enabled(Price)) {
        // The sell price is half the buy price, so 75 gives 37.5 through floatText.
        lines.push_back("Default Buy Price: " + to_string(item.price) + " zeny. Sell price: " +
                        floatText(static_cast<long double>(item.price) / 2, decimal) + " zeny.");
        lines.emplace_back("(Note: This does NOT mean it's being sold anywhere!)");
    }
    if (enabled(Attack)) {
        lines.push_back("Attack power: " + to_string(item.atk));
    }
    if (enabled(Range)) {
        lines.push_back("Range: " + to_string(item.range) + " cell(s)");
    }
    if (enabled(Defense)) {
        lines.push_back("Defense given: " + to_string(item.def));
    }
    if (enabled(Slots)) {
        lines.push_back(item.slots == 0 ? "Slots: None" : "Slots: " + to_string(item.slots));
    }
    if (enabled(Gender) && !genderText(item.gender).empty()) {
        lines.emplace_back(genderText(item.gender));
    }
    if (enabled(UsableBy)) {
        lines.push_back(usableBy(item.jobMask()));
    }
    return lines;
}

std::string usableBy(std::string_view mask) {
    const auto value = tryToInt32(mask);
    if (!value) {
        return {};
    }
    std::string text = "Usable by: ";
    // A negative mask such as -1 sets every bit; the loop stops after the 24 named bits or as soon
    // as no bit is left.
    auto bits = static_cast<std::uint32_t>(*value);
    for (std::size_t bit = 0; bits != 0 && bit < kJobNames.size(); ++bit, bits >>= 1) {
        if ((bits & 1) != 0) {
            text += kJobNames[bit];
            text += ", ";
        }
    }
    // The final ", " becomes ". "; with no job the colon becomes the full stop.
    text[text.size() - 2] = '.';
    return text;
}

}  // namespace velmora
