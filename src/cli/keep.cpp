#include "cli/keep.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "views/monsterview.h"
#include "views/search.h"

namespace velmora {
namespace {

template <class Record>
RowFilter<Record> none() {
    return [](const Record& /*row*/) { return false; };
}

// Whether a search by idText matches whole entry texts (it holds "("), so
// that any row may be the one it selects. Any other idText selects only rows
// of the ID entryIdValue reads in it; one that is no ID selects nothing, which
// keeping no row gives.
bool searchesEntryTexts(std::string_view idText) {
    return idText.find('(') != std::string_view::npos;
}

// The item IDs of a monster's slots, drops and rewards: every item its view
// can name.
std::vector<std::int32_t> slotItems(const MonsterRecord& monster) {
    std::vector<std::int32_t> ids;
    for (const DropSlot& slot : monster.drops) {
        ids.push_back(slot.itemId);
    }
    for (const DropSlot& slot : monster.mvpDrops) {
        ids.push_back(slot.itemId);
    }
    return ids;
}

bool hasSlotOf(const MonsterRecord& monster, std::int32_t itemId) {
    const auto holds = [itemId](const DropSlot& slot) { return slot.itemId == itemId; };
    return std::any_of(monster.drops.begin(), monster.drops.end(), holds) ||
           std::any_of(monster.mvpDrops.begin(), monster.mvpDrops.end(), holds);
}

}  // namespace

Keep keepAll() {
    return {};
}

Keep keepMonstersOnly() {
    return {{}, [](const MonsterTable& /*monsters*/) { return none<ItemRecord>(); }};
}

Keep keepItemsOnly() {
    return {none<MonsterRecord>(), {}};
}

Keep keepMonster(std::string_view idText) {
    if (searchesEntryTexts(idText)) {
        return keepAll();
    }
    const std::optional<std::int32_t> id = entryIdValue(idText);
    Keep keep;
    keep.monsters = [id](const MonsterRecord& m) { return id == m.id; };
    keep.items = [id](const MonsterTable& monsters) -> RowFilter<ItemRecord> {
        // The view shows the first monster of the ID, as findMonster gives.
        const MonsterRecord* shown = id ? findMonster(monsters, *id) : nullptr;
        if (shown == nullptr) {
            return none<ItemRecord>();
        }
        return [ids = slotItems(*shown)](const ItemRecord& it) {
            return std::find(ids.begin(), ids.end(), it.id) != ids.end();
        };
    };
    return keep;
}

Keep keepItem(std::string_view idText) {
    if (searchesEntryTexts(idText)) {
        return keepAll();
    }
    const std::optional<std::int32_t> id = entryIdValue(idText);
    Keep keep;
    keep.monsters = [id](const MonsterRecord& m) { return id && hasSlotOf(m, *id); };
    keep.items = [id](const MonsterTable& /*monsters*/) -> RowFilter<ItemRecord> {
        return [id](const ItemRecord& it) { return id == it.id; };
    };
    return keep;
}

}  // namespace velmora
