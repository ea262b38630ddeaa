#pragma once
// The database folder check.

#include <string_view>

namespace velmora {

inline constexpr std::string_view kDefaultDbPath = "db\\Rc3\\";

// Shown when a file is missing: two lines joined by CR LF.
inline constexpr std::string_view kFilesMissingMessage =
    "The database files are missing, type the correct path at the settings page!\r\n"
    "Until then, the searching functions are unavailable.";

// Whether a file (an entry that is not a folder) exists at path; "\" reads as "/".
bool fileExists(std::string_view path);

// Whether both databaseFolder + "item_db.txt" and databaseFolder + "mob_db.txt" exist.
// Both tests always run, the item file first.
bool databaseFilesPresent(std::string_view databaseFolder);

}  // namespace velmora
