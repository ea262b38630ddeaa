/*
 * Checks with stat whether database files exist, after databaseFilePath turns backslashes into
 * slashes.
 */
#include "data/folder.h"

#include <sys/stat.h>

#include <string>

#include "data/dbfile.h"

namespace velmora {

bool fileExists(std::string_view path) {
    const std::string p = databaseFilePath(path, "");
    struct stat st {};
    // A folder at the path counts as missing, while any other kind of entry counts as present.
    return ::stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool databaseFilesPresent(std::string_view databaseFolder) {
    const bool items = fileExists(databaseFilePath(databaseFolder, "item_db.txt"));
    const bool monsters = fileExists(databaseFilePath(databaseFolder, "mob_db.txt"));
    return items && monsters;
}

}  // namespace velmora
