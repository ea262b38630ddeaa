#pragma once
// Small database folders with one fault each, as admins make them, and what
// the check, the loads, the error box and velmora-query say of them.

#include <cstddef>
#include <string>
#include <vector>

#include "dbtext.h"

namespace velmora::test {

struct FaultCase {
    const char* name;
    std::string monsters;  // mob_db.txt
    std::string items;     // item_db.txt
    // The lines check prints, each without the folder in front of its file.
    std::vector<std::string> problems;
    // The error box's first line of the load's error, "" when both files load.
    std::string error;
    // Its place: the file name, the line and the field.
    std::string file;
    std::size_t line = 0;
    std::size_t field = 0;
};

// A monster line with changed columns (0-based) and line end.
template <class Change>
std::string changedMonster(int id, const char* name, Change change, const char* end = "\r\n") {
    auto columns = monsterColumns(id, name);
    change(columns);
    return joinColumns(columns) + end;
}

inline std::string plainMonster(int id, const char* name, const char* end = "\r\n") {
    return changedMonster(
        id, name, [](auto&) {}, end);
}

template <class Change>
std::string changedItem(int id, const char* name, Change change) {
    auto columns = itemColumns(id, name, 0);
    change(columns);
    return joinColumns(columns) + "\r\n";
}

inline const std::string& faultItems() {
    static const std::string items = "// ID,Name,Name,Type\r\n" + itemLine(501, "Dew Tonic", 0) +
                                     "\r\n" + itemLine(502, "Brass Ring", 5) + "\r\n";
    return items;
}

// One line of 20 fields: fewer than a monster row needs.
inline std::string shortMonster() {
    auto columns = monsterColumns(1002, "Ash Wyrm");
    columns.resize(20);
    return joinColumns(columns) + "\r\n";
}

// A file with a comment and a blank line before its rows, a bad fifth field on
// line 4, every line ended by end.
inline std::string badHpAfterBlankLine(const char* end) {
    return std::string("// monsters") + end + end + plainMonster(1001, "Pale Moth", end) +
           changedMonster(
               1002, "Ash Wyrm", [](auto& c) { c[4] = "x"; }, end);
}

inline std::vector<FaultCase> faultCases() {
    const std::string header = "// ID,Sprite,Name,LV\r\n";
    const std::string moth = plainMonster(1001, "Pale Moth");
    return {
        {"TrailingBlank",
         header + moth + changedMonster(1002, "Ash Wyrm", [](auto& c) { c[52] = "0 "; }),
         faultItems(),
         {"mob_db.txt:3:53: error: '0 ' is not a valid integer value."},
         "'0 ' is not a valid integer value.",
         "mob_db.txt",
         3,
         53},
        {"NameInNumberColumn",
         header + changedMonster(1001, "Pale Moth", [](auto& c) { c[3] = "Pale Moth"; }) +
             plainMonster(1002, "Ash Wyrm"),
         faultItems(),
         {"mob_db.txt:2:4: error: 'Pale Moth' is not a valid integer value."},
         "'Pale Moth' is not a valid integer value.",
         "mob_db.txt",
         2,
         4},
        {"ShortLine",
         header + shortMonster() + moth,
         faultItems(),
         {"mob_db.txt:2:21: warning: The line has 20 of the 53 fields of a monster row: the "
          "others read as 0."},
         "",
         "",
         0,
         0},
        {"UnknownDropItem",
         header + changedMonster(1001, "Pale Moth", [](auto& c) { setDrop(c, 1, 9999, 100); }),
         faultItems(),
         {"mob_db.txt:2:30: warning: The drop item 9999 is in no item row."},
         "",
         "",
         0,
         0},
        {"DuplicateId",
         header + moth + plainMonster(1002, "Ash Wyrm") + plainMonster(1001, "Pale Moth Twin"),
         faultItems(),
         {"mob_db.txt:4:1: warning: The monster ID 1001 is already used on line 2."},
         "",
         "",
         0,
         0},
        {"RateOf12000",
         header + changedMonster(1001, "Pale Moth", [](auto& c) { setMvpDrop(c, 2, 502, 12000); }),
         faultItems(),
         {"mob_db.txt:2:51: warning: The MVP reward rate 12000 is outside 0..10000."},
         "",
         "",
         0,
         0},
        {"SixtyByteName",
         header + changedMonster(1001, "Pale Moth",
                                 [](auto& c) {
                                     c[2].clear();
                                     for (int i = 0; i < 6; ++i) {
                                         c[2] += "Pale Moth ";  // 60 bytes
                                     }
                                 }),
         faultItems(),
         {"mob_db.txt:2:3: warning: The name is 60 bytes long: only its first 50 are kept."},
         "",
         "",
         0,
         0},
        {"CrLfFile",
         badHpAfterBlankLine("\r\n"),
         faultItems(),
         {"mob_db.txt:4:5: error: 'x' is not a valid integer value."},
         "'x' is not a valid integer value.",
         "mob_db.txt",
         4,
         5},
        {"LfFile",
         badHpAfterBlankLine("\n"),
         faultItems(),
         {"mob_db.txt:4:5: error: 'x' is not a valid integer value."},
         "'x' is not a valid integer value.",
         "mob_db.txt",
         4,
         5},
        {"ItemFirstLineAndType",
         moth,
         itemLine(501, "Dew Tonic", 0) + "\n" + itemLine(503, "Odd Thing", 12) + "\n" +
             changedItem(504, "Bad Price", [](auto& c) { c[4] = "p"; }),
         {"item_db.txt:1:1: warning: The first line is always passed over: the item 501 on it "
          "is lost.",
          "item_db.txt:2:4: warning: The item type 12 is not one of 0..10.",
          "item_db.txt:3:5: error: 'p' is not a valid integer value."},
         "'p' is not a valid integer value.",
         "item_db.txt",
         3,
         5},
    };
}

}  // namespace velmora::test
