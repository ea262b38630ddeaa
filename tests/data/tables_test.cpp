// Loading the monster and item tables, and the picker entries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/errors.h"
#include "data/tables.h"
#include "dbtext.h"
#include "loaderror.h"
#include "records.h"
#include "tempdir.h"

namespace velmora {
namespace {

using test::itemColumns;
using test::itemLine;
using test::joinColumns;
using test::lines;
using test::loadError;
using test::monsterColumns;
using test::monsterLine;
using test::tableOf;
using test::TempDir;

// Builds the picker texts, "name2 (id)", in the row order monsterPickerRows returns, so tests
// compare one list of strings.
std::vector<std::string> entries(const MonsterTable& monsters) {
    std::vector<std::string> out;
    for (const std::size_t row : monsterPickerRows(monsters)) {
        out.push_back(pickerEntry(monsters[row].name2(), monsters[row].id));
    }
    return out;
}

// Defaults list every type in file order.
std::vector<std::string> entries(const ItemTable& items, const ItemFilter& filter = {},
                                 ItemOrder order = ItemOrder::Database) {
    std::vector<std::string> out;
    for (const std::size_t row : itemPickerRows(items, filter, order)) {
        out.push_back(pickerEntry(items[row].name2(), items[row].id));
    }
    return out;
}

// Columns 3 onward hold their own 1-based position, so each field shows the column that fed it:
// level reads 4 from column 3 and drop 7's item ID reads 44 from column 43.
TEST(MonsterTable, ReadsEveryColumn) {
    auto c = monsterColumns(1002, "Glimmer Moth");
    for (std::size_t i = 3; i < c.size(); ++i) {
        c[i] = std::to_string(i + 1);  // each column holds its own number
    }
    TempDir dir;
    // A comment line comes first, and the row carries two columns past the last one the table
    // reads.
    dir.write("mob_db.txt", lines({"// header", joinColumns(c) + ",extra,columns"}));
    MonsterTable monsters;
    loadMonsters(dir.databaseFolder(), monsters);
    ASSERT_EQ(monsters.size(), 1u);
    const MonsterRecord& m = monsters[0];
    EXPECT_EQ(m.id, 1002);
    EXPECT_EQ(m.name1(), "Glimmer Moth_Aegis");
    EXPECT_EQ(m.name2(), "Glimmer Moth");
    EXPECT_EQ(m.level, 4);
    EXPECT_EQ(m.hp, 5);
    EXPECT_EQ(m.baseExp, 7);
    EXPECT_EQ(m.jobExp, 8);
    // The numbers skipped in these expectations (6, 10, 11, 14, 15, 20, 21, 23, 24) belong to
    // columns this test does not check.
    EXPECT_EQ(m.atkRange, 9);
    EXPECT_EQ(m.def, 12);
    EXPECT_EQ(m.mdef, 13);
    EXPECT_EQ(m.defPlus, 16);
    EXPECT_EQ(m.mdefPlus, 17);
    EXPECT_EQ(m.fleeBase, 18);
    EXPECT_EQ(m.luk, 19);
    EXPECT_EQ(m.size, 22);
    // The fifth of five values, read from column 28.
    EXPECT_EQ(m.col25To29[4], 29);
    EXPECT_EQ(m.drops[0].itemId, 30);
    EXPECT_EQ(m.drops[0].rate, 31);
    EXPECT_EQ(m.drops[7].itemId, 44);
    EXPECT_EQ(m.drops[7].rate, 45);
    EXPECT_EQ(m.mvp, 46);
    EXPECT_EQ(m.col47, 47);
    EXPECT_EQ(m.mvpDrops[0].itemId, 48);
    // Column 52 is the last one a monster row reads, which is why a full row has 53 columns.
    EXPECT_EQ(m.mvpDrops[2].rate, 53);
}

TEST(MonsterTable, FieldRulesOnRows) {
    auto hexId = monsterColumns(0, "Hexa");
    // 0x3E9 is 1001, the ID the row must get.
    hexId[0] = "0x3E9";
    auto bytes = monsterColumns(7, "Bytes");
    // Level keeps only the low byte: 300 - 256 = 44; -1 in column 8 gives atkRange 255.
    bytes[3] = "300";
    bytes[8] = "-1";
    auto noName = monsterColumns(8, "x");
    // An empty field and a field containing "//" both read as "0", so both names become "0".
    noName[1] = "";
    noName[2] = "a//b";
    // A 60-byte name, stored cut to 50 bytes.
    const std::string longName(60, 'L');

    TempDir dir;
    // Nine lines give six rows: the comment, the blank line and "0,zero,row" have first field "0",
    // while "00,Zero Id" is a row with ID 0.
    dir.write("mob_db.txt", lines({"//comment", "", "0,zero,row", "00,Zero Id", joinColumns(hexId),
                                   joinColumns(bytes), joinColumns(noName),
                                   monsterLine(9, longName), monsterLine(9, longName)}));
    MonsterTable monsters;
    loadMonsters(dir.databaseFolder(), monsters);
    ASSERT_EQ(monsters.size(), 6u);
    EXPECT_EQ(monsters[0].id, 0);  // "00" is a row
    EXPECT_EQ(monsters[1].id, 1001);
    EXPECT_EQ(monsters[2].level, 44);
    EXPECT_EQ(monsters[2].atkRange, 255);
    EXPECT_EQ(monsters[3].name1(), "0");
    EXPECT_EQ(monsters[3].name2(), "0");
    EXPECT_EQ(monsters[4].name2(), std::string(50, 'L'));
    const auto e = entries(monsters);
    // Two rows with the same name and ID both appear in the picker; entries are not merged.
    EXPECT_EQ(std::count(e.begin(), e.end(), std::string(50, 'L') + " (9)"), 2);
    // The hex-ID row is listed under its decimal ID.
    EXPECT_NE(std::find(e.begin(), e.end(), "Hexa (1001)"), e.end());
}

TEST(MonsterTable, ShortLinesReadZeroInsteadOfRunningOn) {
    // A line of 52 fields followed by another line: both are rows of their own.
    auto shortLine = monsterColumns(5, "Short");
    // Dropping the last column leaves 52 fields; the line end must close the row, so the missing
    // rate reads 0 and the next line's ID is not taken into it.
    shortLine.pop_back();
    // Run once with CR LF and once with LF alone.
    for (const char* end : {"\r\n", "\n"}) {
        SCOPED_TRACE(end == std::string("\n") ? "LF" : "CR LF");
        TempDir dir;
        dir.write("mob_db.txt", lines({joinColumns(shortLine), monsterLine(6, "Next")}, end));
        MonsterTable monsters;
        loadMonsters(dir.databaseFolder(), monsters);
        ASSERT_EQ(monsters.size(), 2u);
        EXPECT_EQ(monsters[0].mvpDrops[2].rate, 0);
        EXPECT_EQ(monsters[1].id, 6);
    }
}

TEST(MonsterTable, LastLineWithoutLineEnd) {
    TempDir dir;
    // The last line has no line end; the end of the file closes it, and columns after level read
    // 0.
    dir.write("mob_db.txt", monsterLine(1, "A") + "\r\n5,Tail,Tail2,3");
    MonsterTable monsters;
    loadMonsters(dir.databaseFolder(), monsters);
    ASSERT_EQ(monsters.size(), 2u);
    EXPECT_EQ(monsters[1].name2(), "Tail2");
    EXPECT_EQ(monsters[1].level, 3);
    EXPECT_EQ(monsters[1].hp, 0);
}

TEST(MonsterTable, EmptyFile) {
    TempDir dir;
    dir.write("mob_db.txt", "");
    // The table starts with one record, so an empty result shows the load removed it.
    MonsterTable monsters = tableOf({MonsterRecord{}});
    loadMonsters(dir.databaseFolder(), monsters);
    EXPECT_TRUE(monsters.empty());
}

TEST(MonsterTable, FailedLoadHoldsExactlyTheCompleteRowsRead) {
    auto bad = monsterColumns(3, "Bad");
    // Column 20 gets a trailing blank, which the integer syntax refuses.
    bad[20] = "12 ";
    TempDir dir;
    dir.write("mob_db.txt", lines({monsterLine(1, "A"), monsterLine(2, "B"), joinColumns(bad),
                                   monsterLine(4, "D")}));
    MonsterTable monsters = tableOf(10, MonsterRecord{});  // an earlier, larger load
    EXPECT_EQ(loadError([&] { loadMonsters(dir.databaseFolder(), monsters); }),
              "'12 ' is not a valid integer value");
    // Ten rows from the earlier load are gone; only rows 1 and 2 before the bad row remain, and
    // row 4 after it is never loaded.
    ASSERT_EQ(monsters.size(), 2u);
    EXPECT_EQ(monsters[1].id, 2);
    EXPECT_EQ(entries(monsters), (std::vector<std::string>{"A (1)", "B (2)"}));

    // A load that keeps some rows keeps those of them, and fails the same.
    for (const std::int32_t kept : {2, 4}) {
        SCOPED_TRACE(kept);
        // Keeping ID 2 leaves that row; keeping ID 4 leaves none, since row 4 lies after the
        // error.
        const auto keep = [kept](const MonsterRecord& m) { return m.id == kept; };
        EXPECT_EQ(loadError([&] { loadMonsters(dir.databaseFolder(), monsters, keep); }),
                  "'12 ' is not a valid integer value");
        EXPECT_EQ(entries(monsters),
                  kept == 2 ? std::vector<std::string>{"B (2)"} : std::vector<std::string>{});
    }
}

TEST(MonsterTable, BadIdFailsWithItsText) {
    TempDir dir;
    // "1.5" as an ID fails quoting its text; the row before it stays.
    dir.write("mob_db.txt", lines({monsterLine(1, "A"), "1.5,X,Y"}));
    MonsterTable monsters;
    EXPECT_EQ(loadError([&] { loadMonsters(dir.databaseFolder(), monsters); }),
              "'1.5' is not a valid integer value");
    EXPECT_EQ(monsters.size(), 1u);
}

TEST(MonsterTable, MissingFileLeavesAnEmptyTable) {
    TempDir dir;
    // The three earlier rows are gone after the failed open, and the error is "File not found".
    MonsterTable monsters = tableOf(3, MonsterRecord{});
    EXPECT_EQ(loadError([&] { loadMonsters(dir.databaseFolder(), monsters); }), "File not found");
    EXPECT_TRUE(monsters.empty());
}

TEST(ItemTable, ReadsTheThirteenColumns) {
    // "256" in column 9 keeps its low byte, so range reads 0, and "-1" in column 10 gives slots
    // 255; "0x00FF" in column 11 is kept as text, and "trailing" is not read.
    const std::vector<std::string> c = {"501", "Red_Draught", "Red Draught", "0",       "50",
                                        "25",  "70",          "3",           "4",       "256",
                                        "-1",  "0x00FF",      "2",           "trailing"};
    TempDir dir;
    dir.write("item_db.txt", lines({"// header", joinColumns(c)}));
    ItemTable items;
    loadItems(dir.databaseFolder(), items);
    ASSERT_EQ(items.size(), 1u);
    const ItemRecord& it = items[0];
    EXPECT_EQ(it.id, 501);
    EXPECT_EQ(it.name1(), "Red_Draught");
    EXPECT_EQ(it.name2(), "Red Draught");
    EXPECT_EQ(it.itemType, 0);
    EXPECT_EQ(it.price, 50);
    EXPECT_EQ(it.col6, 25);
    EXPECT_EQ(it.weight, 70);
    EXPECT_EQ(it.atk, 3);
    EXPECT_EQ(it.def, 4);
    EXPECT_EQ(it.range, 0);
    EXPECT_EQ(it.slots, 255);
    EXPECT_EQ(it.jobMask(), "0x00FF");
    EXPECT_EQ(it.gender, 2);
}

TEST(ItemTable, FirstLineIsAlwaysPassedOver) {
    TempDir dir;
    // The item loader passes over the first line whatever it holds, so the row with ID 1 is lost
    // and only ID 2 loads.
    dir.write("item_db.txt", lines({itemLine(1, "Lost", 0), itemLine(2, "Kept", 0)}));
    ItemTable items;
    loadItems(dir.databaseFolder(), items);
    ASSERT_EQ(items.size(), 1u);  // no zero-filled row for the line never read
    EXPECT_EQ(items[0].id, 2);

    // An empty file, a lone header and a lone unterminated data line all give no rows; each load
    // also clears the rows the previous one left in the table.
    for (const char* only : {"", "// only a header\r\n", "1,just,one,0"}) {
        dir.write("item_db.txt", only);
        loadItems(dir.databaseFolder(), items);
        EXPECT_TRUE(items.empty()) << only;
    }
}

TEST(ItemTable, LongJobmaskKeptAsTextCutTo50) {
    auto c = itemColumns(9, "Mask", 4);
    // A 62-byte mask; only its first 50 bytes are kept.
    c[11] = "0x" + std::string(60, 'F');
    TempDir dir;
    dir.write("item_db.txt", lines({"//", joinColumns(c)}));
    ItemTable items;
    loadItems(dir.databaseFolder(), items);
    EXPECT_EQ(items.at(0).jobMask(), c[11].substr(0, 50));
}

TEST(ItemTable, FailedRefreshHoldsExactlyTheCompleteRowsRead) {
    auto bad = itemColumns(3, "Bad", 0);
    bad[12] = "";  // gender empty reads "0": fine
    // Weight "heavy" stops the load at row 3; the five rows from before are replaced by rows 1 and
    // 2.
    bad[6] = "heavy";
    TempDir dir;
    dir.write("item_db.txt", lines({"//", itemLine(1, "A", 0), itemLine(2, "B", 6),
                                    joinColumns(bad), itemLine(4, "D", 0)}));
    ItemTable items = tableOf(5, ItemRecord{});
    EXPECT_EQ(loadError([&] { loadItems(dir.databaseFolder(), items); }),
              "'heavy' is not a valid integer value");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(entries(items), (std::vector<std::string>{"A (1)", "B (2)"}));
}

// Weight column cases: empty reads 0, "1//2" reads 0 because a field containing "//" reads "0",
// "$10" is hex 16, and a leading blank is accepted but a trailing one is not.
TEST(ItemTable, NumericColumnsFollowTheIntegerSyntax) {
    const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
        {"", 0},
        {"0", 0},
        {"-0", 0},
        {"-", std::nullopt},
        {"7", 7},
        {"1234567", 1234567},
        {"-1234567", -1234567},
        {"12345678", 12345678},
        {"0000001", 1},
        {"9:", std::nullopt},
        {"123456789", 123456789},
        {"1234567890", 1234567890},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", INT32_MIN},
        {"-2147483649", std::nullopt},
        {"0000000000012", 12},
        {" 5", 5},
        {"5 ", std::nullopt},
        {"+5", 5},
        {"$10", 16},
        {"1//2", 0},
        {"1.5", std::nullopt},
    };
    TempDir dir;
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE("[" + text + "]");
        auto c = itemColumns(1, "N", 0);
        c[6] = text;  // weight
        dir.write("item_db.txt", lines({"//", joinColumns(c)}));
        ItemTable items;
        // Each case loads a fresh table; a refused text must be quoted exactly in the message.
        const std::string error = loadError([&] { loadItems(dir.databaseFolder(), items); });
        if (value) {
            EXPECT_EQ(error, "");
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].weight, *value);
        } else {
            EXPECT_EQ(error, "'" + text + "' is not a valid integer value");
        }
    }
}

TEST(ItemTable, FieldsAcrossReadBlocks) {
    // Rows whose fields straddle the reader's block boundaries read whole.
    TempDir dir;
    // The header grows one byte per pass, moving the data row through offsets either side of
    // 131072 (128 KiB); ID, price and name must read whole at every shift.
    for (std::size_t pad = 131060; pad < 131080; ++pad) {
        SCOPED_TRACE(pad);
        auto c = itemColumns(123456, "Straddle", 4);
        // A six-digit price, so that a number cut at a boundary would show as a wrong value.
        c[4] = "987654";
        dir.write("item_db.txt", "//" + std::string(pad, '-') + "\r\n" + joinColumns(c) + "\r\n");
        ItemTable items;
        loadItems(dir.databaseFolder(), items);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].id, 123456);
        EXPECT_EQ(items[0].price, 987654);
        EXPECT_EQ(items[0].name2(), "Straddle");
    }
}

// Large files are read in two halves at once; the result must be that of one
// front-to-back pass wherever a fault sits.
class LargeFile : public ::testing::Test {
  protected:
    static constexpr int kRows = 40000;  // about 3 MB, well past the split size

    // Item lines 1..kRows after a header; line k replaced by replacement[k].
    std::string itemFile(const std::map<int, std::string>& replacement = {},
                         std::string_view end = "\r\n") const {
        // The header line is passed over by the item loader and adds no row.
        std::string text = "// items";
        text += end;
        for (int id = 1; id <= kRows; ++id) {
            // A replacement takes the place of the generated line for that ID, so a bad line or an
            // end mark sits at a known row.
            const auto r = replacement.find(id);
            text +=
                r != replacement.end() ? r->second : itemLine(id, "Item " + std::to_string(id), 0);
            text += end;
        }
        return text;
    }

    // Loads and checks that the rows are 1..count in order; returns the error.
    // Loads that keep only some rows must keep those of them, with the same
    // error.
    std::string loadExpecting(const std::string& bytes, int count) {
        // The unfiltered load fixes the expected error; each filter must then give that same error
        // and the admitted subset of the rows.
        dir_.write("item_db.txt", bytes);
        const std::string error = loadKeeping(count, {});
        // "none" keeps no row yet still reads every line, so a conversion error must be raised
        // even when nothing is kept.
        const std::pair<const char*, std::function<bool(std::int32_t)>> filters[] = {
            {"every third", [](std::int32_t id) { return id % 3 == 0; }},
            {"the last rows", [](std::int32_t id) { return id > kRows - 10; }},
            {"none", [](std::int32_t /*id*/) { return false; }},
        };
        for (const auto& [what, keepId] : filters) {
            SCOPED_TRACE(what);
            EXPECT_EQ(loadKeeping(count, keepId), error);
        }
        return error;
    }

    // Loads with a filter by ID (none: every row) and checks that the rows are
    // those of 1..count it admits, in order; returns the error.
    std::string loadKeeping(int count, const std::function<bool(std::int32_t)>& keepId) const {
        ItemTable items;
        RowFilter<ItemRecord> keep;
        // An empty keepId leaves keep empty, which loads every row.
        if (keepId) {
            // keep captures keepId by reference and is used only while this call runs.
            keep = [&keepId](const ItemRecord& it) { return keepId(it.id); };
        }
        const std::string error = loadError([&] { loadItems(dir_.databaseFolder(), items, keep); });
        std::vector<std::int32_t> expected;
        // The expected IDs are those of 1..count that keepId admits, count being the rows before
        // any error.
        for (std::int32_t id = 1; id <= count; ++id) {
            if (!keepId || keepId(id)) {
                expected.push_back(id);
            }
        }
        std::vector<std::int32_t> ids;
        for (const ItemRecord& it : items) {
            ids.push_back(it.id);
        }
        EXPECT_EQ(ids, expected);
        return error;
    }

    TempDir dir_;
};

TEST_F(LargeFile, LoadsEveryRowInFileOrder) {
    // Once with CR LF line ends and once with LF alone.
    EXPECT_EQ(loadExpecting(itemFile(), kRows), "");
    EXPECT_EQ(loadExpecting(itemFile({}, "\n"), kRows), "");
}

TEST_F(LargeFile, ErrorInEitherHalfKeepsTheRowsBeforeIt) {
    // Bad rows near the start, either side of the middle (19997 and 20003) and next to the end, so
    // the error lands in each half; bad row 5 leaves IDs 1 to 4.
    for (const int bad : {5, kRows / 2 - 3, kRows / 2 + 3, kRows - 1}) {
        SCOPED_TRACE(bad);
        auto c = itemColumns(bad, "Bad", 0);
        // Column 4, the price, gets text that is not a number.
        c[4] = "cheap";
        EXPECT_EQ(loadExpecting(itemFile({{bad, joinColumns(c)}}), bad - 1),
                  "'cheap' is not a valid integer value");
    }
}

TEST_F(LargeFile, MuchDenserSecondHalfIsReadAgainWhole) {
    // The second half is given room for the rows the first half's density
    // promises, and more; here it holds many times that: long lines first,
    // then lines of an ID alone.
    std::string text = "// items\r\n";
    int id = 1;
    // Lines of over 400 bytes fill the first two million bytes.
    for (; text.size() < 2'000'000; ++id) {
        text += itemLine(id, "Long", 0) + "," + std::string(400, 'x') + "\r\n";
    }
    // Then ID-only lines from id up to 5 * id, about four times as many lines as before; their
    // other columns read 0.
    for (const int last = id * 5; id < last; ++id) {
        text += std::to_string(id) + "\r\n";
    }
    // id - 1 is the last ID written.
    EXPECT_EQ(loadExpecting(text, id - 1), "");
}

TEST_F(LargeFile, EndMarkInEitherHalfEndsTheFile) {
    // Character 26 as a whole line at row at ends the file, so rows 1 to at - 1 remain, and the
    // broken line at at + 5 is never converted, leaving no error.
    for (const int at : {10, kRows / 2 - 3, kRows / 2 + 3}) {
        SCOPED_TRACE(at);
        // After the mark, even a broken line is never read.
        EXPECT_EQ(loadExpecting(itemFile({{at, "\x1a"}, {at + 5, "x,y,z,bad"}}), at - 1), "");
    }
}

// The names of every row, where the table packs them: lengths below, at and
// above the 50-byte limit, bytes that tell the rows and columns apart, in
// tables that grow over many blocks and loads that reuse them.
class PackedNames : public ::testing::Test {
  protected:
    // Name column k (0 name1, 1 name2, 2 jobMask) of row id as the file holds it.
    static std::string filename(int id, int column) {
        // Letters, digits, "_", a blank and bytes above 127, so names hold characters beyond plain
        // ASCII.
        static const std::string letters =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_ \xc3\xa9\xff";
        // Lengths run from 1 to 56 and differ by row and column: row 1, column 0 gives (7 + 0) %
        // 56 + 1 = 8 bytes; lengths above 50 test the cut.
        const auto size = static_cast<std::size_t>((id * 7 + column * 13) % 56 + 1);
        std::string name(size, ' ');
        for (std::size_t k = 0; k < size; ++k) {
            // The starting letter depends on the row, so neighbouring rows hold different bytes.
            name[k] = letters[(static_cast<std::size_t>(id) * 31 + k) % letters.size()];
        }
        name[0] = static_cast<char>('A' + column);  // never "0" or a blank start
        return name;
    }

    static std::string itemFile(int rows, int badRow = 0) {
        std::string text = "// items\r\n";
        for (int id = 1; id <= rows; ++id) {
            auto c = itemColumns(id, "", 3);
            c[1] = filename(id, 0);
            c[2] = filename(id, 1);
            c[11] = filename(id, 2);
            // Price "cheap" on badRow makes the load fail there; 0 means no bad row.
            c[4] = id == badRow ? "cheap" : "100";
            text += joinColumns(c) + "\r\n";
        }
        return text;
    }

    // Checks that items holds rows 1..rows, or every step-th of them, with
    // their names cut to 50 bytes.
    static void expectRows(const ItemTable& items, int rows, int step = 1) {
        // With a step the table holds rows / step rows, ID id at index id / step - 1: every
        // seventh of 14000 gives 2000 rows, with ID 7 at index 0.
        ASSERT_EQ(items.size(), static_cast<std::size_t>(rows / step));
        for (int id = step; id <= rows; id += step) {
            const ItemRecord& it = items[static_cast<std::size_t>(id / step - 1)];
            const std::string_view names[] = {it.name1(), it.name2(), it.jobMask()};
            for (int column = 0; column < 3; ++column) {
                // Each of the three names must equal its file text cut to kNameMax bytes.
                if (it.id != id || names[column] != filename(id, column).substr(0, kNameMax)) {
                    // FAIL returns from expectRows at the first wrong row, so one fault does not
                    // flood the output.
                    FAIL() << "row " << id << " column " << column << ": id " << it.id << ", \""
                           << names[column] << "\"";
                }
            }
        }
    }

    // Large enough for two halves read at once (1 MiB and more).
    static constexpr int kLarge = 14000;
    // Names of more than 4 MiB: each half's blocks grow to the largest size.
    static constexpr int kHuge = 70000;
    TempDir dir_;
};

TEST_F(PackedNames, LoadsAndReloadsIntoTheSameTable) {
    // One table serves every load in list order, so each load must replace the names left by the
    // one before, whatever its size or filter.
    ItemTable items;
    const struct {
        const char* what;
        int rows;
        int badRow;
        int step;  // keep every step-th row
    } loads[] = {
        {"first load", kLarge, 0, 1},
        {"the same file again, into the blocks of the first", kLarge, 0, 1},
        {"a small file, read whole", 300, 0, 1},
        {"the large file after the small one", kLarge, 0, 1},
        {"an error late in the second half", kLarge, kLarge - 20, 1},
        {"an error in the first half", kLarge, 3000, 1},
        {"every seventh row, names written over by the rows not kept", kLarge, 0, 7},
        {"every second row of a small file", 300, 0, 2},
        {"every row again, after loads that kept some", kLarge, 0, 1},
        {"names over several blocks of the largest size", kHuge, 0, 1},
        {"the large file after the blocks grew", kLarge, 0, 1},
    };
    for (const auto& load : loads) {
        SCOPED_TRACE(load.what);
        dir_.write("item_db.txt", itemFile(load.rows, load.badRow));
        const int step = load.step;
        // Step 1 passes an empty filter; otherwise only IDs divisible by step are kept.
        const RowFilter<ItemRecord> keep =
            step == 1 ? RowFilter<ItemRecord>()
                      : [step](const ItemRecord& it) { return it.id % step == 0; };
        const std::string error = loadError([&] { loadItems(dir_.databaseFolder(), items, keep); });
        EXPECT_EQ(error, load.badRow == 0 ? "" : "'cheap' is not a valid integer value");
        // A failed load holds the rows before the bad one: bad row 3000 leaves 2999.
        expectRows(items, load.badRow == 0 ? load.rows : load.badRow - 1, step);
    }
}

TEST_F(PackedNames, RowsAddedByHandAndCopiedToAnotherTable) {
    ItemTable items;
    for (int id = 1; id <= kLarge; ++id) {
        ItemRecord record;
        record.id = id;
        // add takes the record with its three names, which the table stores cut to kNameMax.
        items.add(record, {filename(id, 0), filename(id, 1), filename(id, 2)});
    }
    expectRows(items, kLarge);
    ItemTable copies;
    for (const ItemRecord& record : items) {
        // add without names; the copies must still show the names, as the check after items is
        // replaced proves.
        copies.add(record);
    }
    items = ItemTable();  // the copies keep names of their own
    expectRows(copies, kLarge);
    // A load into a table built by hand writes its blocks again.
    dir_.write("item_db.txt", itemFile(kLarge));
    // A load into the hand-built table must replace its rows and names.
    loadItems(dir_.databaseFolder(), copies);
    expectRows(copies, kLarge);
}

struct FilterCase {
    const char* what;
    ItemFilter filter;
    std::vector<int> listedTypes;
};

TEST(ItemPicker, TypeFilters) {
    TempDir dir;
    std::vector<std::string> ls = {"// header"};
    for (int type = 0; type <= 12; ++type) {
        // Types 0 to 12, one item each, named after its type.
        ls.push_back(itemLine(100 + type, "T" + std::to_string(type), type));
    }
    // Type 256 keeps its low byte, stored as 0.
    ls.push_back(itemLine(356, "T256", 256));  // stored as type 0
    dir.write("item_db.txt", lines(ls));
    ItemTable items;
    loadItems(dir.databaseFolder(), items);
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(items.back().itemType, 0);

    // All six flags off lists nothing.
    const ItemFilter none{false, false, false, false, false, false};
    // With every flag on, types 1, 9, 11 and 12 are never listed; consumable covers 0 and 2, and
    // the 256 item, stored as 0, goes with them.
    const std::vector<FilterCase> cases = {
        {"all", {}, {0, 2, 3, 4, 5, 6, 7, 8, 10, 256}},
        {"none", none, {}},
        {"consumable", {true, false, false, false, false, false}, {0, 2, 256}},
        {"armors", {false, true, false, false, false, false}, {5}},
        {"weapons", {false, false, true, false, false, false}, {4, 10}},
        {"cards", {false, false, false, true, false, false}, {6}},
        {"etc", {false, false, false, false, true, false}, {3}},
        {"pets", {false, false, false, false, false, true}, {7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> expected;
        for (const int type : c.listedTypes) {
            // T256's entry carries ID 356, that is 100 + 256.
            expected.push_back(pickerEntry("T" + std::to_string(type), 100 + type));
        }
        EXPECT_EQ(entries(items, c.filter), expected);
    }
}

TEST(ItemPicker, Orders) {
    TempDir dir;
    dir.write("item_db.txt",
              lines({"//", itemLine(1, "beta", 0), itemLine(2, "Beta", 0), itemLine(3, "Alpha", 0),
                     itemLine(4, "alpha", 0), itemLine(5, "_x", 0), itemLine(6, "Zed", 0),
                     itemLine(7, "\xc3\xa9t\xc3\xa9", 0)}));
    ItemTable items;
    loadItems(dir.databaseFolder(), items);
    // Database order is file order.
    EXPECT_EQ(entries(items),
              (std::vector<std::string>{"beta (1)", "Beta (2)", "Alpha (3)", "alpha (4)", "_x (5)",
                                        "Zed (6)", "\xc3\xa9t\xc3\xa9 (7)"}));
    // Whole entries compare with letters folded to lower case, so "_" (95) comes
    // before them and the ID decides between beta and Beta; only full ties go to
    // the unfolded bytes (upper case first); bytes above 127 come last.
    EXPECT_EQ(entries(items, {}, ItemOrder::Alphabetical),
              (std::vector<std::string>{"_x (5)", "Alpha (3)", "alpha (4)", "beta (1)", "Beta (2)",
                                        "Zed (6)", "\xc3\xa9t\xc3\xa9 (7)"}));
}

TEST(Pickers, LargeTablesMatchAPlainFilterAndSort) {
    // Large tables are listed and sorted in two halves at once; the result must
    // be that of one plain pass. Names share long prefixes and differ in case,
    // so that many entries tie on their first bytes.
    std::mt19937 random(5);
    const std::vector<std::string> stems = {"Poring", "poring", "Poring Egg", "Drops", "_a", "Z"};
    MonsterTable monsters;
    ItemTable items;
    // 70001 rows, an odd count, with names of few stems and numbers so many entries tie on their
    // first bytes.
    for (int i = 0; i < 70001; ++i) {
        const std::string name = stems[random() % stems.size()] + std::to_string(random() % 50);
        // IDs from -100 to 2899, so IDs repeat and some are negative.
        const auto id = static_cast<std::int32_t>(random() % 3000) - 100;
        MonsterRecord monster;
        monster.id = id;
        monsters.add(monster, {"", name});
        ItemRecord item;
        item.id = id;
        // Types 0 to 12 include some no filter lists.
        item.itemType = static_cast<std::uint8_t>(random() % 13);
        items.add(item, {"", name, ""});
    }
    // The reference: a stable sort of row indexes by pickerLess on the full entries, so equal
    // entries keep row order; the picker must match it exactly, ties included.
    const auto sorted = [](const auto& table, std::vector<std::size_t> rows) {
        std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
            return pickerLess(pickerEntry(table[a].name2(), table[a].id),
                              pickerEntry(table[b].name2(), table[b].id));
        });
        return rows;
    };
    std::vector<std::size_t> allMonsters(monsters.size());
    std::iota(allMonsters.begin(), allMonsters.end(), std::size_t{0});
    EXPECT_EQ(monsterPickerRows(monsters), sorted(monsters, allMonsters));

    // Armors and cards off, the other flags left at their defaults.
    ItemFilter filter;
    filter.armors = false;
    filter.cards = false;
    std::vector<std::size_t> listed;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // itemListed is the per-type rule the filter cases above exercise.
        if (itemListed(items[i].itemType, filter)) {
            listed.push_back(i);
        }
    }
    EXPECT_EQ(itemPickerRows(items, filter, ItemOrder::Database), listed);
    EXPECT_EQ(itemPickerRows(items, filter, ItemOrder::Alphabetical), sorted(items, listed));
}

TEST(PickerEntry, NameThenIdInParentheses) {
    EXPECT_EQ(pickerEntry("Poring", 1002), "Poring (1002)");
    // An empty name still gets the blank before the parenthesis.
    EXPECT_EQ(pickerEntry("", 0), " (0)");
    // INT32_MIN written as -2147483647 - 1, since the literal 2147483648 does not fit an int.
    EXPECT_EQ(pickerEntry("Min", -2147483647 - 1), "Min (-2147483648)");
    const std::string longName(70, 'n');  // a text longer than a Name is kept whole
    EXPECT_EQ(pickerEntry(longName, 2147483647), longName + " (2147483647)");
}

TEST(PickerEntry, ListingIsTheEntriesOneALine) {
    // More entries than one piece of a listing holds, names up to the limit,
    // IDs of every length, rows in an order of their own.
    ItemTable items;
    for (int i = 0; i < 5000; ++i) {
        ItemRecord record;
        // Every seventh row gets an ID just above INT32_MIN, the rest multiples of 40503 up to
        // about 202 million, so IDs have many lengths and signs.
        record.id = i % 7 == 0 ? INT32_MIN + i : i * 40503;
        // Name lengths run from 0 to 50 bytes.
        const std::string name(static_cast<std::size_t>(i % 51), static_cast<char>('a' + i % 26));
        items.add(record, {"", name, ""});
    }
    std::vector<std::size_t> rows;
    std::string expected;
    // The rows are listed last to first, an order unlike the table's.
    for (std::size_t row = items.size(); row-- > 0;) {
        rows.push_back(row);
        expected += pickerEntry(items[row].name2(), items[row].id) + "\n";
    }
    std::string listing;
    std::size_t pieces = 0;
    // writeEntries hands the listing over in pieces through the callback; joined, they must equal
    // each entry followed by "\n".
    writeEntries(items, rows, [&](std::string_view piece) {
        listing += piece;
        ++pieces;
    });
    EXPECT_EQ(listing, expected);
    // More than two pieces shows the listing was split.
    EXPECT_GT(pieces, 2u);
}

TEST(PickerLess, IsATotalOrder) {
    // A full tie after case folding goes to the unfolded bytes, upper case first.
    EXPECT_TRUE(pickerLess("A", "a"));
    EXPECT_FALSE(pickerLess("a", "A"));
    EXPECT_FALSE(pickerLess("a", "a"));
    EXPECT_TRUE(pickerLess("ab", "abc"));
    EXPECT_TRUE(pickerLess("Ab (1)", "ab (1)"));
    // Folded, these differ at the ID, so case is not consulted.
    EXPECT_TRUE(pickerLess("ab (1)", "Ab (2)"));
    // Byte 0x80 sorts after every ASCII letter.
    EXPECT_TRUE(pickerLess("Z", "\x80"));
}

TEST(Loaders, SurviveAnyBytes) {
    // Garbage never crashes a load: it ends in rows or in a clear error.
    std::mt19937 rng(20261215);
    // Even rounds draw from characters the reader treats specially, odd rounds from any byte.
    const std::string alphabet = std::string("0123456789,\r\n\x1a/x$- ", 20) + '\0';
    for (int round = 0; round < 200; ++round) {
        std::string bytes(rng() % 4000, '\0');
        for (char& ch : bytes) {
            ch = round % 2 == 0 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng());
        }
        TempDir dir;
        dir.write("mob_db.txt", bytes);
        dir.write("item_db.txt", bytes);
        MonsterTable monsters;
        ItemTable items;
        // Only ConvertError is caught; any other exception fails the test.
        try {
            loadMonsters(dir.databaseFolder(), monsters);
        } catch (const ConvertError&) {
        }
        try {
            loadItems(dir.databaseFolder(), items);
        } catch (const ConvertError&) {
        }
        for (const auto& m : monsters) {
            // Whatever the bytes, no stored name exceeds kNameMax.
            EXPECT_LE(m.name2().size(), kNameMax);
        }
    }
}

TEST(Loaders, HugeFieldsAndLines) {
    // 10 MiB of digit 7.
    const std::string huge(10 * 1024 * 1024, '7');
    TempDir dir;
    // A 10 MB name is cut; a 10 MB number is a conversion error quoting it whole.
    dir.write("mob_db.txt", lines({"1," + huge + "," + huge + ",4", "2,a,b," + huge}));
    MonsterTable monsters;
    const std::string message = loadError([&] { loadMonsters(dir.databaseFolder(), monsters); });
    // The message quotes the whole 10 MiB text.
    EXPECT_EQ(message, "'" + huge + "' is not a valid integer value");
    ASSERT_EQ(monsters.size(), 1u);
    EXPECT_EQ(monsters[0].name1(), std::string(50, '7'));
    EXPECT_EQ(monsters[0].level, 4);

    // The "//" line is passed over as the first line; the line of 100000 commas has an empty first
    // field, which reads "0", so it is no row, and item 5 is the only one.
    dir.write("item_db.txt", "//\r\n" + std::string(100000, ',') + "\r\n" + itemLine(5, "E", 3));
    ItemTable items;
    loadItems(dir.databaseFolder(), items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, 5);
}

}  // namespace
}  // namespace velmora
