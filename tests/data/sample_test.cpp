// The bundled sample database loads cleanly and keeps what the views show off.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "data/folder.h"
#include "data/tables.h"

namespace velmora {
namespace {

const std::string kSample = std::string(VELMORA_SOURCE_DIR) + "/db/Rc3/";

TEST(SampleDatabase, LoadsWithEveryTypeSizeAndAnMvpReward) {
    ASSERT_TRUE(databaseFilesPresent(kSample));
    MonsterTable monsters;
    ItemTable items;
    loadMonsters(kSample, monsters);
    loadItems(kSample, items);
    EXPECT_GE(monsters.size(), 30u);
    EXPECT_GE(items.size(), 100u);

    std::set<int> types;
    for (const auto& item : items) {
        types.insert(item.itemType);
    }
    for (int type = 0; type <= 10; ++type) {
        EXPECT_TRUE(types.count(type)) << "no item of type " << type;
    }
    std::set<int> sizes;
    for (const auto& m : monsters) {
        sizes.insert(m.size);
    }
    EXPECT_EQ(sizes, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(std::any_of(monsters.begin(), monsters.end(), [](const MonsterRecord& m) {
        return m.mvp != 0 && std::any_of(m.mvpDrops.begin(), m.mvpDrops.end(),
                                         [](const DropSlot& s) { return s.rate != 0; });
    }));
    // Every listed picker entry names its row: no "(" inside the names.
    for (const auto& m : monsters) {
        EXPECT_EQ(m.name2().find('('), std::string_view::npos) << m.name2();
    }
}

}  // namespace
}  // namespace velmora
