#include "views/monsterview.h"

#include <algorithm>

#include "data/intconv.h"
#include "views/numtext.h"
#include "views/search.h"

namespace velmora {

namespace {

// A reward slot holding this item ID is empty in the monster view.
constexpr std::int32_t kNoRewardItem = 512;

std::string_view sizename(std::uint8_t size) {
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

std::int32_t entryid(std::string_view entry) {
    // The last "(" opens the ID, so names may hold "(" themselves.
    if (entry.find('(') == std::string_view::npos) {
        return strtoint(entry);
    }
    return strtoint(cutid(entry, '('));
}

const TMobRec* findmob(const MobTable& mobs, std::int32_t id) {
    const auto found =
        std::find_if(mobs.begin(), mobs.end(), [id](const TMobRec& m) { return m.id == id; });
    return found == mobs.end() ? nullptr : &*found;
}

std::vector<std::string> monsterlines(const TMobRec& monster, std::int32_t B, std::int32_t J) {
    using std::to_string;
    // Products and sums in 64 bits: no multiplier or field value wraps them.
    const std::int64_t basexp = std::int64_t{B} * monster.baseexp;
    const std::int64_t jobxp = std::int64_t{J} * monster.jobexp;
    const std::int64_t flee = std::int64_t{monster.level} + monster.fleebase + 75;

    std::vector<std::string> lines;
    lines.push_back("Monster's name: " + std::string(monster.name1()) +
                    (monster.mvp != 0 ? " (MVP)" : ""));
    lines.emplace_back();
    lines.push_back("Level: " + to_string(monster.level) + " || HP: " + to_string(monster.hp));
    lines.push_back("Base XP: " + to_string(basexp) + " (" + to_string(B) +
                    "x) || Job XP: " + to_string(jobxp) + " (" + to_string(J) + "x)");
    lines.push_back("Attack: " + to_string(monster.atk1) + "-" + to_string(monster.atk2) +
                    " || ATK Range: " + to_string(monster.atkrange) + " cell(s)");
    lines.push_back("DEF: " + to_string(monster.def) + " + " + to_string(monster.defplus) +
                    " || MDEF: " + to_string(monster.mdef) + " + " + to_string(monster.mdefplus));
    lines.push_back("LUK: " + to_string(monster.luk) +
                    " || Size: " + std::string(sizename(monster.size)));
    lines.push_back("Flee needed for 95% dodge (may not be correct): " + to_string(flee));
    if (B != 1 && J != 1) {
        lines.push_back("1x Base XP: " + to_string(monster.baseexp) +
                        " || 1x Job XP: " + to_string(monster.jobexp));
    }
    return lines;
}

std::string_view itemtypename(std::uint8_t itemtype) {
    return itemtype < itemtypes.size() ? itemtypes[itemtype] : "Unknown";
}

std::string itemlabel(const TItemRec& item) {
    std::string label(item.name2());
    label += " (";
    label += itemtypename(item.itemtype);
    label += " ~ ID: ";
    label += std::to_string(item.id);
    label += ')';
    return label;
}

std::vector<Row> monsterrows(const TMobRec& monster, const ItemTable& items, std::int32_t D,
                             std::string_view decimal) {
    // The slots that give rows, in row order: drops first, then rewards.
    struct Wanted {
        std::int32_t itemid;
        std::string value;
        std::vector<const TItemRec*> matches;  // in table order
    };
    std::vector<Wanted> wanted;
    for (const TDropSlot& slot : monster.drops) {
        std::string chance = chancetext(D, slot.rate, decimal);
        if (chance != kNotAvailable) {
            wanted.push_back({slot.itemid, std::move(chance), {}});
        }
    }
    if (monster.mvp != 0) {
        for (const TDropSlot& slot : monster.mvpdrops) {
            if (slot.itemid != kNoRewardItem && slot.rate != 0) {
                wanted.push_back({slot.itemid, std::string(kMvpValue), {}});
            }
        }
    }
    // One pass over the item table serves every slot.
    for (const TItemRec& item : items) {
        for (Wanted& w : wanted) {
            if (item.id == w.itemid) {
                w.matches.push_back(&item);
            }
        }
    }
    std::vector<Row> rows;
    for (const Wanted& w : wanted) {
        for (const TItemRec* item : w.matches) {
            rows.emplace_back(itemlabel(*item), w.value);
        }
    }
    return rows;
}

}  // namespace velmora
