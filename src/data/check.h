#pragma once
// The check of a database folder for its admin: every problem of both files,
// not only the first a load stops at.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/errors.h"

namespace velmora {

enum class Severity { Error, Warning };

// One problem: an error is what a load would stop at (a field it cannot
// convert, a file it cannot read); a warning is what loads but is almost
// surely not what the admin meant.
struct Problem {
    Severity severity = Severity::Error;
    ErrorPlace place;
    std::string text;  // ends with a full stop, as in the error box

    bool operator==(const Problem&) const = default;
};

// The problems of each file, in file order.
struct CheckResult {
    std::vector<Problem> monsters;
    std::vector<Problem> items;
};

// Reads databaseFolder's item_db.txt and mob_db.txt as the loads do (a large
// file in two halves at once), going on with the next line after each error.
// The places name the files as databaseFolder + the file name.
CheckResult checkDatabase(std::string_view databaseFolder);

// "FILE:LINE:FIELD: error: TEXT" or "…: warning: TEXT", without a line end.
std::string problemLine(const Problem& problem);

}  // namespace velmora
