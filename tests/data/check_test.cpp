// The check of a database folder, and the place every load error carries.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/check.h"
#include "data/errors.h"
#include "data/tables.h"
#include "dbtext.h"
#include "faultcases.h"
#include "tempdir.h"

namespace velmora {
namespace {

using test::FaultCase;
using test::TempDir;

std::vector<std::string> checkLines(const std::string& folder) {
    const CheckResult result = checkDatabase(folder);
    std::vector<std::string> lines;
    for (const auto* problems : {&result.monsters, &result.items}) {
        for (const Problem& problem : *problems) {
            lines.push_back(problemLine(problem));
        }
    }
    return lines;
}

// The error of loading both files as the window does, monsters first.
struct LoadOutcome {
    std::string box;  // the error box's first line
    ErrorPlace place;
};

LoadOutcome loadBoth(const std::string& folder) {
    MonsterTable monsters;
    ItemTable items;
    try {
        loadMonsters(folder, monsters);
        loadItems(folder, items);
        return {};
    } catch (const AppError& e) {
        return {errorBoxText(e.message()), e.place()};
    }
}

class FaultCases : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultCases, CheckListsTheFaultAndTheLoadStopsAtTheSamePlace) {
    const FaultCase& c = GetParam();
    TempDir dir;
    dir.write("mob_db.txt", c.monsters);
    dir.write("item_db.txt", c.items);
    std::vector<std::string> expected;
    for (const std::string& line : c.problems) {
        expected.push_back(dir.databaseFolder() + line);
    }
    EXPECT_EQ(checkLines(dir.databaseFolder()), expected);

    const LoadOutcome load = loadBoth(dir.databaseFolder());
    EXPECT_EQ(load.box, c.error);
    EXPECT_EQ(load.place.file, c.file.empty() ? "" : dir.databaseFolder() + c.file);
    EXPECT_EQ(load.place.line, c.line);
    EXPECT_EQ(load.place.field, c.field);
}

INSTANTIATE_TEST_SUITE_P(Check, FaultCases, ::testing::ValuesIn(test::faultCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CheckDatabase, FileErrorsNameTheFileAsAWhole) {
    TempDir dir;
    dir.write("item_db.txt", test::faultItems());
    std::filesystem::create_directory(dir.path() / "mob_db.txt");
    EXPECT_EQ(
        checkLines(dir.databaseFolder()),
        std::vector<std::string>{dir.databaseFolder() + "mob_db.txt: error: File access denied."});
    // A slot's item cannot be looked up without the item file: no warning for it.
    TempDir other;
    other.write("mob_db.txt", test::changedMonster(1001, "Pale Moth",
                                                   [](auto& c) { test::setDrop(c, 1, 7, 1); }));
    EXPECT_EQ(
        checkLines(other.databaseFolder()),
        std::vector<std::string>{other.databaseFolder() + "item_db.txt: error: File not found."});
}

// A short line's fields, whatever ends it: a CR ends a field, so the empty
// stretch between a CR and the LF is no field of the line. The last line of
// a file, with no LF, is read the long way, field by field.
TEST(CheckDatabase, ShortLineCountsTheFieldsItHolds) {
    const auto shortLine = [](const char* end) {
        auto columns = test::monsterColumns(1001, "Pale Moth");
        columns.resize(20);
        return test::joinColumns(columns) + end;
    };
    struct Case {
        const char* name;
        std::string text;
        std::size_t present;
    };
    const Case cases[] = {
        {"LF", shortLine("\n") + test::plainMonster(1002, "Ash Wyrm", "\n"), 20},
        {"CR LF", shortLine("\r\n") + test::plainMonster(1002, "Ash Wyrm"), 20},
        {"comma, CR LF", shortLine(",\r\n") + test::plainMonster(1002, "Ash Wyrm"), 21},
        {"CR CR LF", shortLine("\r\r\n") + test::plainMonster(1002, "Ash Wyrm"), 21},
        {"last line, no LF", test::plainMonster(1002, "Ash Wyrm") + shortLine(""), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A comment first: the reader's first line comes before its first block.
        dir.write("mob_db.txt", "// ID,Sprite,Name\r\n" + c.text);
        dir.write("item_db.txt", test::faultItems());
        const std::size_t line = c.text.starts_with("1001") ? 2 : 3;
        EXPECT_EQ(
            checkLines(dir.databaseFolder()),
            std::vector<std::string>{dir.databaseFolder() + "mob_db.txt:" + std::to_string(line) +
                                     ":" + std::to_string(c.present + 1) +
                                     ": warning: The line has " + std::to_string(c.present) +
                                     " of the 53 fields of a monster row: the others read as 0."});
    }
}

// A large file is checked in two halves at once: a repeated ID is found
// across them, every problem keeps its line, and a character 26 ends the
// file for the check as for the load, in whichever half it is.
TEST(CheckDatabase, LargeFileIsCheckedWholeAcrossItsHalves) {
    constexpr std::size_t kLines = 20000;  // about 3 MB: checked in halves
    std::vector<std::string> text;
    for (std::size_t line = 1; line <= kLines; ++line) {
        text.push_back(test::plainMonster(static_cast<int>(line), "Pale Moth"));
    }
    const auto plant = [&text](std::size_t line, int id, auto change) {
        text[line - 1] = test::changedMonster(id, "Ash Wyrm", change);
    };
    plant(10, 10, [](auto& c) { test::setDrop(c, 2, 7777, 100); });
    plant(kLines / 2 + 7, kLines / 2 + 7, [](auto& c) { test::setDrop(c, 1, 9999, 100); });
    plant(kLines / 2 + 9, kLines / 2 + 9, [](auto& c) { test::setDrop(c, 8, 502, 12000); });
    plant(kLines - 5, 3, [](auto&) {});
    const std::string folderFile = "mob_db.txt:";
    const std::vector<std::string> whole = {
        "10:32: warning: The drop item 7777 is in no item row.",
        std::to_string(kLines / 2 + 7) + ":30: warning: The drop item 9999 is in no item row.",
        std::to_string(kLines / 2 + 9) + ":45: warning: The drop rate 12000 is outside 0..10000.",
        std::to_string(kLines - 5) + ":1: warning: The monster ID 3 is already used on line 3.",
    };
    struct Case {
        const char* name;
        std::size_t endMarkLine;  // 0: none
        std::size_t problemsBefore;
    };
    for (const Case& c : {Case{"whole", 0, 4}, Case{"mark in the first half", kLines / 4, 1},
                          Case{"mark in the second half", kLines - 100, 3}}) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        for (std::size_t line = 1; line <= kLines; ++line) {
            bytes += text[line - 1];
            if (line == c.endMarkLine) {
                bytes += '\x1a';
            }
        }
        TempDir dir;
        dir.write("mob_db.txt", bytes);
        dir.write("item_db.txt", test::faultItems());
        ASSERT_GT(bytes.size(), std::size_t{1} << 21);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.problemsBefore; ++i) {
            expected.push_back(dir.databaseFolder() + folderFile + whole[i]);
        }
        EXPECT_EQ(checkLines(dir.databaseFolder()), expected);
        MonsterTable monsters;
        loadMonsters(dir.databaseFolder(), monsters);
        EXPECT_EQ(monsters.size(), c.endMarkLine == 0 ? kLines : c.endMarkLine);
    }
}

// The place names the file as the folder was typed, "\" and all.
TEST(ErrorPlace, BoxAndCompilerForms) {
    ConvertError error = notInteger("0 ");
    EXPECT_EQ(errorBoxText(error), "'0 ' is not a valid integer value.");
    EXPECT_EQ(placePrefix(error.place()), "");
    error.setFile("db\\Rc3\\mob_db.txt");
    EXPECT_EQ(errorBoxText(error), "'0 ' is not a valid integer value.\n\nIn db\\Rc3\\mob_db.txt.");
    EXPECT_EQ(placePrefix(error.place()), "db/Rc3/mob_db.txt: ");
    error.setLine(283, 53);
    EXPECT_EQ(errorBoxText(error),
              "'0 ' is not a valid integer value.\n\nIn db\\Rc3\\mob_db.txt, line 283, field 53.");
    EXPECT_EQ(placePrefix(error.place()), "db/Rc3/mob_db.txt:283:53: ");
}

// Large files are read in parts at once: the line of an error counts the
// lines of the parts before it, and the first failing part's error wins.
TEST(ErrorPlace, LineIsCountedAcrossTheParts) {
    constexpr std::size_t kLines = 20000;  // about 3 MB: read in parts
    // Every row with an ID of its own: the check finds no repeated IDs.
    const auto good = [](std::size_t line) {
        return test::plainMonster(static_cast<int>(line), "Pale Moth");
    };
    const auto bad = [](std::size_t line) {
        return test::changedMonster(static_cast<int>(line), "Ash Wyrm",
                                    [](auto& c) { c[40] = "4x"; });
    };
    struct Case {
        std::vector<std::size_t> badLines;  // from 1
        std::size_t expectedLine;
    };
    for (const Case& c :
         {Case{{kLines - 3}, kLines - 3}, Case{{7}, 7}, Case{{kLines / 2 + 5}, kLines / 2 + 5},
          Case{{kLines / 4 + 1, kLines - 10}, kLines / 4 + 1}}) {
        SCOPED_TRACE(c.expectedLine);
        std::string text;
        for (std::size_t line = 1; line <= kLines; ++line) {
            const bool isBad =
                std::find(c.badLines.begin(), c.badLines.end(), line) != c.badLines.end();
            text += line % 100 == 0 ? std::string("// a comment\n")
                    : isBad         ? bad(line)
                                    : good(line);
        }
        TempDir dir;
        dir.write("mob_db.txt", text);
        ASSERT_GT(text.size(), std::size_t{1} << 21);
        // The check finds exactly the bad fields, lines read across block ends.
        std::vector<std::string> expected;
        for (const std::size_t line : c.badLines) {
            expected.push_back(dir.databaseFolder() + "mob_db.txt:" + std::to_string(line) +
                               ":41: error: '4x' is not a valid integer value.");
        }
        expected.push_back(dir.databaseFolder() + "item_db.txt: error: File not found.");
        EXPECT_EQ(checkLines(dir.databaseFolder()), expected);
        MonsterTable monsters;
        for (const bool kept : {false, true}) {
            try {
                if (kept) {
                    loadMonsters(dir.databaseFolder(), monsters,
                                 [](const MonsterRecord&) { return false; });
                } else {
                    loadMonsters(dir.databaseFolder(), monsters);
                }
                ADD_FAILURE() << "loaded";
            } catch (const ConvertError& e) {
                EXPECT_EQ(e.place().line, c.expectedLine);
                EXPECT_EQ(e.place().field, 41u);
                EXPECT_EQ(e.place().file, dir.databaseFolder() + "mob_db.txt");
            }
        }
    }
}

}  // namespace
}  // namespace velmora
