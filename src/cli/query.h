#pragma once
// velmora-query: the views of the viewer as text, for admins and scripts.

#include <iosfwd>

namespace velmora {

// Exit codes of velmora-query.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNotFound = 1;   // no such ID or name, or a refused report
inline constexpr int kExitWarnings = 1;   // check found warnings only
inline constexpr int kExitDataError = 2;  // files missing, file or conversion error
inline constexpr int kExitUsage = 64;

// Runs one velmora-query command line; writes the result to out and messages to err.
int runQuery(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace velmora
