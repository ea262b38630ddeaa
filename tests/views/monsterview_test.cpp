/*
 * Tests for the monster view: entryId reads the ID out of a list entry, monsterLines describes a
 * monster with experience scaled by two multipliers, itemLabel names an item with its type,
 * monsterRows lists a monster's drops and MVP rewards with chance texts, and findMonster looks a
 * monster up by ID. Records come from small helpers and the shared tableOf and withNames.
 */
#include "views/monsterview.h"

#include <gtest/gtest.h>

#include <climits>

#include "data/errors.h"
#include "records.h"

namespace velmora {
namespace {

using test::tableOf;
using test::withNames;

// Both of the first two names get the given text, and the third is empty.
ItemRecord item(std::int32_t id, std::string name2, std::uint8_t itemType) {
    ItemRecord i;
    i.id = id;
    i.itemType = itemType;
    return withNames(i, {name2, name2, ""});
}

// ------------------------------------------------------------------- entryId

TEST(EntryId, ReadsTheIdAfterTheLastParenthesis) {
    // The text after the last '(' is read with its final character dropped, so "No close (42"
    // reads "4"; a leading $ marks hexadecimal, "$1F" being 31.
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"Glimmer Toad (1002)", 1002},
        {"Moss Wisp (Elder) (1550)", 1550},  // a name holding parentheses
        {"Oddity (( (7)", 7},
        {"Negative (-12)", -12},
        {"Hex ($1F)", 31},
        {"(5)", 5},
        {"No close (42", 4},  // the last character is always dropped
    };
    for (const auto& [entry, id] : cases) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(entryId(entry), id);
    }
}

TEST(EntryId, AnEntryWithoutParenthesisIsReadWhole) {
    // With no '(' the whole text is read, nothing dropped, and a leading blank is allowed.
    EXPECT_EQ(entryId("1002"), 1002);
    EXPECT_EQ(entryId(" 17"), 17);
}

TEST(EntryId, ABadIdThrowsWithTheCutText) {
    // The message quotes the cut text: a trailing blank, letters, an empty cut and a value beyond
    // the 32-bit range all fail, and an entry with no '(' is quoted whole.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Moss Wisp (Elder) (15x0)", "'15x0' is not a valid integer value"},
        {"Moss Wisp (Elder) (1550 )", "'1550 ' is not a valid integer value"},
        {"Broken (12a)", "'12a' is not a valid integer value"},
        {"Empty ()", "'' is not a valid integer value"},
        {"Trailing (", "'' is not a valid integer value"},
        {"Glimmer Toad", "'Glimmer Toad' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"Huge (2147483648)", "'2147483648' is not a valid integer value"},
    };
    for (const auto& [entry, message] : cases) {
        SCOPED_TRACE(entry);
        try {
            (void)entryId(entry);
            // Reached only when entryId returned instead of throwing.
            ADD_FAILURE() << "no error";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

// -------------------------------------------------------------- monsterLines

MonsterRecord sampleMonster() {
    MonsterRecord m;
    m.id = 1002;
    m.level = 12;
    m.hp = 340;
    m.baseExp = 50;
    m.jobExp = 30;
    m.atkRange = 1;
    m.atk1 = 20;
    m.atk2 = 31;
    m.def = 3;
    m.mdef = 5;
    m.defPlus = -2;
    m.mdefPlus = 7;
    m.fleeBase = 40;
    m.luk = 9;
    m.size = 1;
    return withNames(m, {"Glimmer_Toad", "Glimmer Toad"});
}

TEST(MonsterLines, DescribeTheMonster) {
    // With multipliers 2 and 3, base XP 50 shows as 100 and job XP 30 as 90; the flee line equals
    // level + fleeBase + 75 for these records, 12 + 40 + 75 = 127.
    const std::vector<std::string> expected = {
        "Monster's name: Glimmer_Toad",
        "",
        "Level: 12 || HP: 340",
        "Base XP: 100 (2x) || Job XP: 90 (3x)",
        "Attack: 20-31 || ATK Range: 1 cell(s)",
        "DEF: 3 + -2 || MDEF: 5 + 7",
        "LUK: 9 || Size: Medium",
        "Flee needed for 95% dodge (may not be correct): 127",
        "1x Base XP: 50 || 1x Job XP: 30",
    };
    EXPECT_EQ(monsterLines(sampleMonster(), 2, 3), expected);
}

TEST(MonsterLines, MvpMarkAndSizeNames) {
    MonsterRecord m = sampleMonster();
    m.mvp = 1;
    // mvp 1 adds " (MVP)" to the name line, which uses the first name.
    EXPECT_EQ(monsterLines(m, 1, 1)[0], "Monster's name: Glimmer_Toad (MVP)");
    const std::pair<std::uint8_t, std::string_view> sizes[] = {
        {0, "LUK: 9 || Size: Small"}, {1, "LUK: 9 || Size: Medium"}, {2, "LUK: 9 || Size: Large"},
        {3, "LUK: 9 || Size: "},      {255, "LUK: 9 || Size: "},
    };
    for (const auto& [size, line] : sizes) {
        m.size = size;
        EXPECT_EQ(monsterLines(m, 1, 1)[6], line);
    }
}

TEST(MonsterLines, NinthLineOnlyWhenBothMultipliersDifferFromOne) {
    const struct {
        std::int32_t baseRate, jobRate;
        std::size_t lines;
    } cases[] = {{1, 1, 8}, {2, 1, 8}, {1, 3, 8}, {2, 3, 9}, {100, 100, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.baseRate << ", " << c.jobRate);
        EXPECT_EQ(monsterLines(sampleMonster(), c.baseRate, c.jobRate).size(), c.lines);
    }
}

// Products and the flee sum are never wrapped at 32 bits.
TEST(MonsterLines, LargeValuesDoNotWrap) {
    MonsterRecord m = sampleMonster();
    m.level = 255;
    m.fleeBase = 10;
    EXPECT_EQ(monsterLines(m, 1, 1)[7], "Flee needed for 95% dodge (may not be correct): 340");
    m.fleeBase = INT32_MAX;
    // 2147483647 + 255 + 75 = 2147483977, past the 32-bit range.
    EXPECT_EQ(monsterLines(m, 1, 1)[7],
              "Flee needed for 95% dodge (may not be correct): 2147483977");
    m.baseExp = INT32_MAX;
    m.jobExp = INT32_MIN;
    // 2147483647 x 100 = 214748364700 and -2147483648 x 100 = -214748364800.
    EXPECT_EQ(monsterLines(m, 100, 100)[3],
              "Base XP: 214748364700 (100x) || Job XP: -214748364800 (100x)");
    EXPECT_EQ(monsterLines(m, 100, 100)[8], "1x Base XP: 2147483647 || 1x Job XP: -2147483648");
}

// ---------------------------------------------------------------- itemLabel

TEST(ItemLabel, NamesTheTypeAndId) {
    EXPECT_EQ(itemLabel(item(1201, "Rusty Spoon", 4)), "Rusty Spoon (Weapon ~ ID: 1201)");
    // Types 9, 11 and 255 all read Unknown; a negative ID prints as is.
    EXPECT_EQ(itemLabel(item(-5, "Odd Pebble", 9)), "Odd Pebble (Unknown ~ ID: -5)");
    EXPECT_EQ(itemLabel(item(909, "Stray Item", 11)), "Stray Item (Unknown ~ ID: 909)");
    EXPECT_EQ(itemLabel(item(910, "Stray Item", 255)), "Stray Item (Unknown ~ ID: 910)");
}

// --------------------------------------------------------------- monsterRows

class MonsterRows : public ::testing::Test {
  protected:
    // ID 700 appears twice so both records give rows; 512 is an ordinary item here.
    ItemTable items = tableOf({
        item(501, "Dew Berry", 0),
        item(700, "Toad Skin", 3),
        item(512, "Pale Apple", 0),
        item(701, "Toad Crown", 5),
        item(700, "Toad Skin Twin", 3),
        item(702, "Moss Card", 6),
    });
    MonsterRecord monster = sampleMonster();

    std::vector<Row> rows(std::int32_t dropRate = 1) const {
        return monsterRows(monster, items, dropRate, ".");
    }
};

TEST_F(MonsterRows, NoDropsGiveNoRows) {
    EXPECT_TRUE(rows().empty());
    // With mvp 0 the rewards are ignored, whatever their rates.
    monster.mvp = 0;
    monster.mvpDrops = {{{701, 100}, {702, 100}, {501, 1}}};
    EXPECT_TRUE(rows().empty());  // rewards count only for an MVP
}

TEST_F(MonsterRows, SlotsWithoutChanceOrWithoutRecordGiveNoRow) {
    monster.drops[0] = {501, 0};
    // Rate 0 and an ID missing from the table give no row; rate 1 gives "0.01 %".
    monster.drops[1] = {9999, 5000};
    monster.drops[2] = {702, 1};
    const std::vector<Row> expected = {{"Moss Card (Card ~ ID: 702)", "0.01 %"}};
    EXPECT_EQ(rows(), expected);
}

TEST_F(MonsterRows, RowsFollowSlotsAndTableOrder) {
    // Columns are item label, then chance, the reverse of itemRows; slot order decides the rows,
    // and records sharing an ID follow in table order.
    monster.drops[0] = {700, 1250};  // two records share this ID
    monster.drops[3] = {501, 10000};
    monster.drops[5] = {501, 4950};  // the same item again
    monster.drops[7] = {512, 7};     // 512 is an ordinary drop
    const std::vector<Row> expected = {
        {"Toad Skin (ETC ~ ID: 700)", "25 %"},
        {"Toad Skin Twin (ETC ~ ID: 700)", "25 %"},
        {"Dew Berry (Consumable, heals ~ ID: 501)", "Certain."},
        {"Dew Berry (Consumable, heals ~ ID: 501)", "99 %"},
        {"Pale Apple (Consumable, heals ~ ID: 512)", "0.14 %"},
    };
    // Multiplier 2: 1250 gives 2500, "25 %"; 10000 gives 20000, still "Certain."; 4950 gives 9900,
    // "99 %"; 7 gives 14, "0.14 %".
    EXPECT_EQ(rows(2), expected);
}

TEST_F(MonsterRows, MvpRewardsFollowAllDrops) {
    monster.mvp = 1;
    // Rewards follow all drops; the 512 reward gets no row despite rate 5000, and rate 0 gives
    // none either, so only Toad Crown appears.
    monster.mvpDrops = {{{512, 5000}, {700, 0}, {701, 1}}};
    monster.drops[6] = {501, 100};
    const std::vector<Row> expected = {
        {"Dew Berry (Consumable, heals ~ ID: 501)", "1 %"},
        {"Toad Crown (Armor stuff ~ ID: 701)", "- MVP -"},
    };
    EXPECT_EQ(rows(), expected);
    // With rate -3 the 700 reward yields rows for both of its records, making four rows.
    monster.mvpDrops[1].rate = -3;  // any rate but 0 counts
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_EQ(rows()[1].first, "Toad Skin (ETC ~ ID: 700)");
}

TEST_F(MonsterRows, TheMultiplierScalesEveryChance) {
    // 5000 x 2 = 10000 gives "Certain." and 4950 x 2 = 9900 gives "99 %".
    monster.drops[0] = {501, 5000};
    monster.drops[1] = {702, 4950};
    const std::vector<Row> expected = {
        {"Dew Berry (Consumable, heals ~ ID: 501)", "Certain."},
        {"Moss Card (Card ~ ID: 702)", "99 %"},
    };
    EXPECT_EQ(rows(2), expected);
    EXPECT_EQ(monsterRows(monster, items, 1, ",")[1].second, "49,5 %");
}

TEST(FindMonster, TheFirstMonsterWithTheId) {
    // IDs 1002, 7, 7: the first 7 wins, and an empty table yields nullptr.
    MonsterTable monsters = tableOf(3, sampleMonster());
    monsters[1].id = 7;
    monsters[2].id = 7;
    EXPECT_EQ(findMonster(monsters, 7), &monsters[1]);
    EXPECT_EQ(findMonster(monsters, 1002), &monsters[0]);
    EXPECT_EQ(findMonster(monsters, 8), nullptr);
    EXPECT_EQ(findMonster({}, 7), nullptr);
}

}  // namespace
}  // namespace velmora
