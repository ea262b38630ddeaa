#include "data/folder.h"

#include <sys/stat.h>

#include <string>

#include "data/dbfile.h"

namespace velmora {

bool fileexists(std::string_view path) {
    const std::string p = dbfilepath(path, "");
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool dbfilespresent(std::string_view dbpath) {
    const bool items = fileexists(dbfilepath(dbpath, "item_db.txt"));
    const bool mobs = fileexists(dbfilepath(dbpath, "mob_db.txt"));
    return items && mobs;
}

}  // namespace velmora
