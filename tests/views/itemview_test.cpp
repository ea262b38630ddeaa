/*
 * Tests for the item view: itemRows lists which monsters drop or reward one item with a chance
 * text, monsterLabel names a monster, itemLines describes an item with lines chosen by its type,
 * usableBy turns a job mask text into a sentence and findItem looks an item up by ID. Fixtures
 * build small tables with tableOf and withNames; chances are stored in hundredths of a percent and
 * printed with the given decimal symbol.
 */
#include "views/itemview.h"

#include <gtest/gtest.h>

#include "records.h"

namespace velmora {
namespace {

using test::tableOf;
using test::withNames;

// Only the ID and names are set; the row label uses the second name, while the first gets a "_1"
// suffix.
MonsterRecord monster(std::int32_t id, std::string name2) {
    MonsterRecord m;
    m.id = id;
    return withNames(m, {name2 + "_1", name2});
}

// ------------------------------------------------------------------ itemRows

class ItemRows : public ::testing::Test {
  protected:
    // Table order is 1002, 1550, 1003; rows follow it, not ID order, so Ash Beetle (1003) comes
    // after Glimmer Toad.
    MonsterTable monsters = tableOf(
        {monster(1002, "Glimmer Toad"), monster(1550, "Moss Wisp"), monster(1003, "Ash Beetle")});

    std::vector<Row> rows(std::int32_t itemId, std::int32_t dropRate = 1) const {
        return itemRows(itemId, monsters, dropRate, ".");
    }
};

TEST_F(ItemRows, NobodyDropsGivesNoRows) {
    monsters[0].drops[0] = {700, 0};  // rate 0: no chance
    monsters[1].mvpDrops[0] = {700, 0};
    EXPECT_TRUE(rows(700).empty());
}

TEST_F(ItemRows, MonsterByMonsterDropsThenRewards) {
    // Rows come monster by monster and, within one, drop slots in slot order, then rewards: slot 1
    // rate 15 gives "0.15 %", slot 4 rate 9900 gives "99 %", and rate 10000 gives "Certain.".
    monsters[0].mvpDrops[2] = {700, 1};  // reward before the drops in the record
    monsters[0].drops[4] = {700, 9900};
    monsters[0].drops[1] = {700, 15};  // the same item in two slots
    monsters[2].drops[7] = {700, 10000};
    monsters[1].drops[3] = {701, 5000};  // another item
    const std::vector<Row> expected = {
        {"0.15 %", "Glimmer Toad (ID:1002)"},
        {"99 %", "Glimmer Toad (ID:1002)"},
        {"- MVP -", "Glimmer Toad (ID:1002)"},
        {"Certain.", "Ash Beetle (ID:1003)"},
    };
    EXPECT_EQ(rows(700), expected);
}

// Unlike the monster view, every reward with a rate counts: the monster's mvp
// field and the item ID 512 do not matter.
TEST_F(ItemRows, RewardsCountWithoutMvpAndFor512) {
    monsters[1].mvp = 0;
    // Rates 3 and -1 give a row each and rate 0 none, hence two rows.
    monsters[1].mvpDrops = {{{512, 3}, {512, 0}, {512, -1}}};
    const std::vector<Row> expected = {
        {"- MVP -", "Moss Wisp (ID:1550)"},
        {"- MVP -", "Moss Wisp (ID:1550)"},
    };
    EXPECT_EQ(rows(512), expected);
}

TEST_F(ItemRows, TheMultiplierAndDecimalSymbolShape) {
    // With multiplier 2, 4950 becomes 9900 ("99 %") and 5000 becomes 10000 ("Certain."); with
    // multiplier 1 and a comma, 4950 prints as "49,5 %".
    monsters[0].drops[0] = {700, 4950};
    monsters[1].drops[0] = {700, 5000};
    EXPECT_EQ(rows(700, 2)[0].first, "99 %");
    EXPECT_EQ(rows(700, 2)[1].first, "Certain.");
    EXPECT_EQ(itemRows(700, monsters, 1, ",")[0].first, "49,5 %");
}

TEST(MonsterLabel, NameAndIdWithoutBlank) {
    EXPECT_EQ(monsterLabel(monster(-4, "Moss (Elder)")), "Moss (Elder) (ID:-4)");
}

// ----------------------------------------------------------------- itemLines

ItemRecord sampleItem(std::uint8_t itemType) {
    // The third name "3" is the job mask: bits 0 and 1, Novice and Swordsman.
    ItemRecord i;
    i.id = 1201;
    i.itemType = itemType;
    i.price = 25;
    i.weight = 15;
    i.atk = 17;
    i.def = 4;
    i.range = 2;
    i.slots = 3;
    i.gender = 2;
    return withNames(i, {"Rusty_Spoon", "Rusty Spoon", "3"});
}

constexpr std::string_view kNote = "(Note: This does NOT mean it's being sold anywhere!)";

TEST(ItemLines, EachTypeShowsTheLinesOfItsMask) {
    // Price 25 sells for half, 12.5; weight 15 is in tenths, 1.5.
    const std::string price = "Default Buy Price: 25 zeny. Sell price: 12.5 zeny.";
    const std::string jobs = "Usable by: Novice, Swordsman. ";
    const std::string second = "Item's ID: 1201. Weight: 1.5.";
    // Types 1, 6, 7, 9, 11 and 200 show only the first two lines.
    const struct {
        std::uint8_t itemType;
        std::vector<std::string> rest;  // the lines after the first two
    } cases[] = {
        {0, {price, std::string(kNote), "Gender: Unisex", jobs}},
        {1, {}},
        {2, {price, std::string(kNote), "Gender: Unisex", jobs}},
        {3, {price, std::string(kNote)}},
        {4,
         {price, std::string(kNote), "Attack power: 17", "Range: 2 cell(s)", "Slots: 3",
          "Gender: Unisex", jobs}},
        {5, {price, std::string(kNote), "Defense given: 4", "Slots: 3", "Gender: Unisex", jobs}},
        {6, {}},
        {7, {}},
        {8, {price, std::string(kNote)}},
        {9, {}},
        {10, {price, std::string(kNote), "Attack power: 17"}},
        {11, {}},  // no type name and no mask: like the unknown types
        {200, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.itemType));
        // The first line is the second name with the type name; types above 10 read "Unknown".
        std::vector<std::string> expected = {
            "Rusty Spoon (" +
                std::string(c.itemType <= 10 ? kItemTypeNames[c.itemType] : "Unknown") + ")",
            second};
        expected.insert(expected.end(), c.rest.begin(), c.rest.end());
        EXPECT_EQ(itemLines(sampleItem(c.itemType), "."), expected);
    }
}

TEST(ItemLines, WeightAndSellPriceAsNumberTexts) {
    // Weight is divided by 10 and the sell price is half the price, both without 32-bit wrap:
    // INT32_MAX / 2 = 1073741823.5 and INT32_MIN / 10 = -214748364.8.
    const struct {
        std::int32_t weight;
        std::int32_t price;
        std::string_view decimal;
        std::string_view weightLine;
        std::string_view priceLine;
    } cases[] = {
        {15, 25, ".", "Item's ID: 1201. Weight: 1.5.",
         "Default Buy Price: 25 zeny. Sell price: 12.5 zeny."},
        {0, 0, ".", "Item's ID: 1201. Weight: 0.",
         "Default Buy Price: 0 zeny. Sell price: 0 zeny."},
        {100, 7, ",", "Item's ID: 1201. Weight: 10.",
         "Default Buy Price: 7 zeny. Sell price: 3,5 zeny."},
        {15, -3, ",", "Item's ID: 1201. Weight: 1,5.",
         "Default Buy Price: -3 zeny. Sell price: -1,5 zeny."},
        {-1, INT32_MAX, ".", "Item's ID: 1201. Weight: -0.1.",
         "Default Buy Price: 2147483647 zeny. Sell price: 1073741823.5 zeny."},
        {INT32_MIN, INT32_MIN, ".", "Item's ID: 1201. Weight: -214748364.8.",
         "Default Buy Price: -2147483648 zeny. Sell price: -1073741824 zeny."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weightLine);
        ItemRecord i = sampleItem(3);
        i.weight = c.weight;
        i.price = c.price;
        const auto lines = itemLines(i, c.decimal);
        EXPECT_EQ(lines[1], c.weightLine);
        EXPECT_EQ(lines[2], c.priceLine);
    }
}

TEST(ItemLines, SlotsAndGenderVariants) {
    ItemRecord i = sampleItem(5);
    // Slots 0 print "None"; gender 0, 1 and 2 are female, male and unisex, and 3 drops the gender
    // line, moving the usable-by line from index 7 to 6.
    i.slots = 0;
    i.gender = 0;
    auto lines = itemLines(i, ".");
    EXPECT_EQ(lines[5], "Slots: None");
    EXPECT_EQ(lines[6], "Gender: Female only");
    i.gender = 1;
    EXPECT_EQ(itemLines(i, ".")[6], "Gender: Male only");
    i.gender = 3;  // no gender line at all
    lines = itemLines(i, ".");
    EXPECT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[6], "Usable by: Novice, Swordsman. ");
    // A mask that does not parse makes usableBy return an empty text, yet the line is kept.
    i = withNames(i, {i.name1(), i.name2(), "none"});  // the usable-by line stays, empty
    lines = itemLines(i, ".");
    EXPECT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[6], "");
}

// ------------------------------------------------------------------ usableBy

TEST(UsableBy, NamesTheJobsOfTheMask) {
    std::string all = "Usable by: ";
    for (const std::string_view job : kJobNames) {
        all += std::string(job) + ", ";
    }
    // Replaces the comma of the final ", " with a full stop and keeps the trailing blank, as in
    // "Novice, Swordsman. ".
    all.replace(all.size() - 2, 1, ".");
    // Masks may be decimal, 0x or $ hexadecimal, negative, or have leading blanks and a plus; only
    // bits 0 to 23 name jobs, so 0x80800000 keeps just bit 23. A zero mask gives "Usable by. " and
    // text that does not parse, including one with a trailing blank, gives "".
    const std::pair<std::string_view, std::string> cases[] = {
        {"1", "Usable by: Novice. "},
        {"3", "Usable by: Novice, Swordsman. "},
        {"0", "Usable by. "},
        {"0x00FFFFFF", all},
        {"16777215", all},
        {"0xFFFFFFFF", all},  // bits 24 to 31 name no job
        {"-1", all},
        {"0x01000000", "Usable by. "},
        {"0x80800000", "Usable by: Super Novice. "},
        {"$20002", "Usable by: Swordsman, Rouge. "},
        {"  +8", "Usable by: Archer. "},
        {"", ""},
        {"all", ""},
        {"3 ", ""},
    };
    for (const auto& [mask, text] : cases) {
        SCOPED_TRACE(mask);
        EXPECT_EQ(usableBy(mask), text);
    }
    EXPECT_TRUE(all.ends_with("Wedding job, Super Novice. "));
}

TEST(FindItem, TheFirstItemWithTheId) {
    // Three copies of one item; with IDs 1201, 9, 9 the first 9 wins.
    ItemTable items = tableOf(3, sampleItem(0));
    items[1].id = 9;
    items[2].id = 9;
    EXPECT_EQ(findItem(items, 9), &items[1]);
    EXPECT_EQ(findItem(items, 1201), &items[0]);
    EXPECT_EQ(findItem(items, 10), nullptr);
}

}  // namespace
}  // namespace velmora
