#pragma once
// What the pages show: the two tables and the folder they are read from.

#include <cstdint>
#include <string>

#include "data/folder.h"
#include "data/tables.h"

namespace velmora {

struct Database {
    MonsterTable monsters;
    ItemTable items;
    // As typed and saved ("db\Rc3\"); the file system reads each "\" as "/".
    std::string folder{kDefaultDbPath};
};

// The multipliers the views scale chances and experience by, 1 to 100 each.
struct Rates {
    std::int32_t drop = 1;
    std::int32_t baseXp = 1;
    std::int32_t jobXp = 1;
};

}  // namespace velmora
