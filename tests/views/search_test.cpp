#include "views/search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "views/monsterview.h"

namespace velmora {
namespace {

TEST(LastPosition, PositionOfTheLastOccurrence) {
    const std::string key = "Rusty Spoon (Weapon ~ ID: 1201)";
    EXPECT_EQ(lastPosition(key, ' '), key.find("1201"));  // 1-based: the blank before 1201
    EXPECT_EQ(lastPosition(key, ':'), key.find(':') + 1);
    EXPECT_EQ(lastPosition(key, ')'), key.size());
    EXPECT_EQ(lastPosition(key, '#'), 0u);
    EXPECT_EQ(lastPosition("", ' '), 0u);
    EXPECT_EQ(lastPosition("x", 'x'), 1u);
}

// Positions are not held in a byte: a row text may be longer than 255.
TEST(LastPosition, LongTextsKeepTheirPositions) {
    const std::string name(300, 'a');
    const std::string key = name + " (Weapon ~ ID: 1201)";
    EXPECT_EQ(lastPosition(key, ' '), key.size() - 5);
    EXPECT_EQ(cutId(key, ' '), "1201");
    EXPECT_EQ(cutId(std::string(600, 'b') + " (ID:77)", ':'), "77");
}

TEST(CutId, TheIdBetweenTheSeparatorAndTheLastCharacter) {
    const std::tuple<std::string_view, char, std::string_view> cases[] = {
        {"Rusty Spoon (Weapon ~ ID: 1201)", ' ', "1201"},
        {"Moss Wisp (ID:1550)", ':', "1550"},
        {"Moss: Wisp (ID:-3)", ':', "-3"},
        {"Glimmer Toad (1002)", '(', "1002"},
        {"no separator)", ':', "no separator"},  // the whole text less its last character
        {"x", ':', ""},
        {"", ':', ""},
        {"ends with:", ':', ""},
        {"just before:)", ':', ""},
    };
    for (const auto& [text, separator, id] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(cutId(text, separator), id);
    }
}

class FindById : public testing::Test {
  protected:
    std::vector<std::string> entries = {"Ash Beetle (1003)", "Glimmer Toad (1002)",
                                        "Moss (Elder) (112)", "Copy Toad (1002)", "Pup (12)"};

    std::optional<std::size_t> find(std::string_view idText) const {
        return findById(
            entries.size(), [this](std::size_t i) -> std::string_view { return entries[i]; },
            idText);
    }
};

TEST_F(FindById, MatchesTheWholeIdAsTyped) {
    const std::pair<std::string_view, std::optional<std::size_t>> cases[] = {
        {"1002", 1},  // the first of two entries with the ID
        {"1003", 0},
        {"112", 2},
        {"12", 4},  // not the entry ending in (112)
        {"01002", std::nullopt},
        {" 1002", std::nullopt},
        {"1002 ", std::nullopt},
        {"", std::nullopt},  // the target "()"
        {"100", std::nullopt},
        {"Elder) (112", 2},  // the text is not checked to be a number
    };
    for (const auto& [idText, index] : cases) {
        SCOPED_TRACE(idText);
        EXPECT_EQ(find(idText), index);
    }
}

// Names that hold "(" and ")" can end an entry in other ways; IDs with minus
// signs, zeros and the 32-bit limits; an ID on two rows.
class PickerSearch : public testing::Test {
  protected:
    PickerSearch() {
        const std::pair<const char*, std::int32_t> records[] = {
            {"Ash Beetle", 1003},
            {"Glimmer Toad", 1002},
            {"Moss (Elder)", 112},
            {"Copy Toad", 1002},
            {"Pup", 12},
            {"x (5", 7},
            {"Neg", -40},
            {"Zero", 0},
            {"Max", 2147483647},
            {"Min", -2147483647 - 1},
            {"(", 9},
        };
        for (const auto& [name, id] : records) {
            MonsterRecord monster;
            monster.id = id;
            monsters.add(monster, {"", name});
        }
    }

    // findById over the entry texts of a picker of these rows.
    std::optional<std::size_t> searchEntries(const std::vector<std::size_t>& rows,
                                             std::string_view idText) const {
        return findById(
            rows.size(),
            [&](std::size_t i) {
                return pickerEntry(monsters[rows[i]].name2(), monsters[rows[i]].id);
            },
            idText);
    }

    MonsterTable monsters;
    static constexpr std::string_view kIdTexts[] = {
        "1002", "1003",       "112",         "12",         "7",
        "5 (7", "x (5 (7",    "-40",         "0",          "-0",
        "00",   "01002",      "+12",         " 12",        "12 ",
        "",     "2147483647", "-2147483648", "2147483648", "99999999999",
        "(9",   "9",          "Elder) (112", "1e3",        "0x10"};
};

TEST_F(PickerSearch, ByIdFindsWhatSearchingTheEntryTextsFinds) {
    const std::vector<std::size_t> rows = {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1};
    for (const std::string_view idText : kIdTexts) {
        SCOPED_TRACE(idText);
        EXPECT_EQ(findPickerId(monsters, rows, idText), searchEntries(rows, idText));
    }
}

// Without a list of rows: the same row as a picker of the listed rows in file
// order, and the record is the first row of its ID even when that row is not
// listed (the first "1002" is not).
TEST_F(PickerSearch, OverListedRowsFindsWhatTheListedPickerFinds) {
    const auto listed = [](std::size_t row) { return row % 3 != 1; };
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < monsters.size(); ++row) {
        if (listed(row)) {
            rows.push_back(row);
        }
    }
    for (const std::string_view idText : kIdTexts) {
        SCOPED_TRACE(idText);
        const auto match = findListedId(monsters, listed, idText);
        const auto expected = searchEntries(rows, idText);
        ASSERT_EQ(match.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(match->row, rows[*expected]);
            EXPECT_EQ(&monsters[match->record], findMonster(monsters, monsters[match->row].id));
        }
    }
    EXPECT_EQ(findListedId(monsters, listed, "1002")->record, 1u);
    EXPECT_EQ(findListedId(monsters, listed, "1002")->row, 3u);
}

TEST_F(FindById, AnEmptyListFindsNothing) {
    entries.clear();
    EXPECT_EQ(find("1002"), std::nullopt);
}

TEST(EntryHasId, ShortEntriesNeverMatch) {
    EXPECT_FALSE(entryHasId("", ""));
    EXPECT_FALSE(entryHasId(")", ""));
    EXPECT_TRUE(entryHasId("()", ""));
    EXPECT_FALSE(entryHasId("(7)", "77"));
    EXPECT_TRUE(entryHasId("(77)", "77"));
    EXPECT_FALSE(entryHasId("x(77]", "77"));
}

}  // namespace
}  // namespace velmora
