#include "views/namesearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables.h"
#include "namecases.h"

namespace velmora {
namespace {

using test::kNameCases;
using test::kNamedItems;

ItemTable namedItems() {
    ItemTable items;
    for (const auto& [id, name, type] : kNamedItems) {
        ItemRecord item{};
        item.id = id;
        item.itemType = static_cast<std::uint8_t>(type);
        items.add(item, {"", name, ""});
    }
    return items;
}

// The IDs found, by the one-pass search and by the index, which must agree.
std::vector<int> foundIds(const ItemTable& items, const std::vector<std::size_t>& rows,
                          std::string_view text) {
    const NameQuery query(text);
    const std::vector<std::size_t> found = findByName(items, rows, query);
    EXPECT_EQ(NameIndex(items, rows).find(query), found) << text;
    std::vector<int> ids;
    for (const std::size_t i : found) {
        ids.push_back(items[rows[i]].id);
    }
    return ids;
}

TEST(FindByName, TheSharedCases) {
    const ItemTable items = namedItems();
    const std::vector<std::size_t> rows = itemPickerRows(items, ItemFilter{}, ItemOrder::Database);
    for (const auto& c : kNameCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(foundIds(items, rows, c.text), c.ids);
    }
}

// Positions come in the picker's order and only for the rows it lists.
TEST(FindByName, PickerPositionsInPickerOrder) {
    const ItemTable items = namedItems();
    ItemFilter onlyConsumables{true, false, false, false, false, false};
    const auto rows = itemPickerRows(items, onlyConsumables, ItemOrder::Alphabetical);
    ASSERT_EQ(rows.size(), 3u);  // Café Crème, Crème Brûlée, Dewdrop Tonic
    EXPECT_EQ(findByName(items, rows, NameQuery("o")), (std::vector<std::size_t>{2}));
    EXPECT_EQ(foundIds(items, rows, "e"), (std::vector<int>{503, 504, 501}));
    EXPECT_EQ(foundIds(items, rows, "dew"), std::vector<int>{501});  // not the ETC shard
}

// Bytes that are not valid UTF-8 in the text are taken as they are.
TEST(FindByName, TextThatIsNotUtf8) {
    const NameQuery cp1252("CAF\xE9");
    EXPECT_TRUE(cp1252.matches("Caf\xE9 Cr\xE8me"));
    EXPECT_FALSE(cp1252.matches("Caf\xC3\xA9"));
    EXPECT_FALSE(NameQuery("\xFF").matches("abc"));
    EXPECT_TRUE(NameQuery("\xFF").matches("a\xFF"));
}

// A hit must lie within one name.
TEST(FindByName, NeverAcrossTwoNames) {
    ItemTable items = namedItems();
    const std::vector<std::size_t> rows = {1, 4};  // Moss (Elder) Cap, DEW Shard
    const NameIndex index(items, rows);
    EXPECT_EQ(index.find(NameQuery("cap")), std::vector<std::size_t>{0});
    EXPECT_TRUE(index.find(NameQuery("capdew")).empty());
    EXPECT_TRUE(index.find(NameQuery(std::string_view("cap\0dew", 7))).empty());
    EXPECT_EQ(index.find(NameQuery("d")), (std::vector<std::size_t>{0, 1}));
}

// Names of any length, and a name cut inside a UTF-8 sequence (invalid, so
// taken as Windows-1252).
TEST(FindByName, LongAndCutNames) {
    const std::string longName = std::string(100, 'x') + "Tail";
    EXPECT_TRUE(NameQuery("TAIL").matches(longName));
    EXPECT_FALSE(NameQuery("TAILS").matches(longName));
    EXPECT_TRUE(NameQuery("\xC3\xA8").matches("Cr\xE8me \xC3"));
    EXPECT_FALSE(NameQuery("\xC3\xA8").matches("Cr\xC3"));
}

}  // namespace
}  // namespace velmora
