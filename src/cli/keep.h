#pragma once
// Which rows of the two files a command keeps. Every command reads and checks
// every row of both files, as the window's start-up does; one that shows a
// single monster or item keeps only the rows its answer can name, so that it
// spends neither memory nor time on a million rows it never shows.

#include <functional>
#include <string_view>

#include "data/tables.h"

namespace velmora {

struct Keep {
    RowFilter<MonsterRecord> monsters;  // empty: every row
    // The item rows to keep, chosen once the monsters are loaded; empty: every row.
    std::function<RowFilter<ItemRecord>(const MonsterTable& monsters)> items;
};

// Every row of both files.
Keep keepAll();
// The rows of one file only: a listing of the other table's entries.
Keep keepMonstersOnly();
Keep keepItemsOnly();
// The rows a monster view or report can name when searched by idText: the
// monsters of that ID and the items in the slots of the one it shows.
Keep keepMonster(std::string_view idText);
// The rows an item view or report can name when searched by idText: the items
// of that ID and the monsters with a slot of it.
Keep keepItem(std::string_view idText);

}  // namespace velmora
