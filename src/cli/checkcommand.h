#pragma once
// velmora-query check: every problem of both database files, for the admin
// who edits them.

#include <iosfwd>
#include <string_view>

namespace velmora {

// Prints the problems of the files in databaseFolder on out, one a line in
// the form compilers use, monsters first, then "N errors, M warnings" on err
// (alone when quiet). Returns 0 when nothing was found, 1 for warnings only, 2
// when there is an error.
int runCheck(std::string_view databaseFolder, bool quiet, std::ostream& out, std::ostream& err);

}  // namespace velmora
