#include "cli/keep.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "views/monsterview.h"
#include "views/search.h"

namespace velmora {
namespace {

template <class Rec>
RowFilter<Rec> none() {
    return [](const Rec& /*row*/) { return false; };
}

// Whether a search by idtext matches whole entry texts (it holds "("), so
// that any row may be the one it selects. Any other idtext selects only rows
// of the ID entryidvalue reads in it; one that is no ID selects nothing, which
// keeping no row gives.
bool searchesentrytexts(std::string_view idtext) {
    return idtext.find('(') != std::string_view::npos;
}

// The item IDs of a monster's slots, drops and rewards: every item its view
// can name.
std::vector<std::int32_t> slotitems(const TMobRec& monster) {
    std::vector<std::int32_t> ids;
    for (const TDropSlot& slot : monster.drops) {
        ids.push_back(slot.itemid);
    }
    for (const TDropSlot& slot : monster.mvpdrops) {
        ids.push_back(slot.itemid);
    }
    return ids;
}

bool hasslotof(const TMobRec& monster, std::int32_t itemid) {
    const auto holds = [itemid](const TDropSlot& slot) { return slot.itemid == itemid; };
    return std::any_of(monster.drops.begin(), monster.drops.end(), holds) ||
           std::any_of(monster.mvpdrops.begin(), monster.mvpdrops.end(), holds);
}

}  // namespace

Keep keepall() {
    return {};
}

Keep keepmonstersonly() {
    return {{}, [](const MobTable& /*mobs*/) { return none<TItemRec>(); }};
}

Keep keepitemsonly() {
    return {none<TMobRec>(), {}};
}

Keep keepmonster(std::string_view idtext) {
    if (searchesentrytexts(idtext)) {
        return keepall();
    }
    const std::optional<std::int32_t> id = entryidvalue(idtext);
    Keep keep;
    keep.mobs = [id](const TMobRec& m) { return id == m.id; };
    keep.items = [id](const MobTable& mobs) -> RowFilter<TItemRec> {
        // The view shows the first monster of the ID, as findmob gives.
        const TMobRec* shown = id ? findmob(mobs, *id) : nullptr;
        if (shown == nullptr) {
            return none<TItemRec>();
        }
        return [ids = slotitems(*shown)](const TItemRec& it) {
            return std::find(ids.begin(), ids.end(), it.id) != ids.end();
        };
    };
    return keep;
}

Keep keepitem(std::string_view idtext) {
    if (searchesentrytexts(idtext)) {
        return keepall();
    }
    const std::optional<std::int32_t> id = entryidvalue(idtext);
    Keep keep;
    keep.mobs = [id](const TMobRec& m) { return id && hasslotof(m, *id); };
    keep.items = [id](const MobTable& /*mobs*/) -> RowFilter<TItemRec> {
        return [id](const TItemRec& it) { return id == it.id; };
    };
    return keep;
}

}  // namespace velmora
