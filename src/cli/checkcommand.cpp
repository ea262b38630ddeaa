/*
 * Runs the check command. checkDatabase gathers the problems of both files, and printProblems
 * tallies each one by severity into a single Counts shared across both calls, printing its line
 * unless quiet is set. runCheck then writes the summary to err and turns the tallies into the exit
 * code.
 */
#include "cli/checkcommand.h"

#include <ostream>
#include <string>
#include <vector>

#include "cli/query.h"
#include "data/check.h"

namespace velmora {
namespace {

struct Counts {
    std::size_t errors = 0;
    std::size_t warnings = 0;
};

void printProblems(const std::vector<Problem>& problems, bool quiet, std::ostream& out,
                   Counts& counts) {
    for (const Problem& problem : problems) {
        // The ternary chooses which counter to increment: an Error goes to errors, and any other
        // severity goes to warnings.
        ++(problem.severity == Severity::Error ? counts.errors : counts.warnings);
        if (!quiet) {
            out << problemLine(problem) << '\n';
        }
    }
}

}  // namespace

int runCheck(std::string_view databaseFolder, bool quiet, std::ostream& out, std::ostream& err) {
    const CheckResult result = checkDatabase(databaseFolder);
    Counts counts;
    printProblems(result.monsters, quiet, out, counts);
    printProblems(result.items, quiet, out, counts);
    // out is flushed before the summary goes to err, so the problem lines come first when both
    // streams share one terminal.
    out.flush();
    err << counts.errors << " errors, " << counts.warnings << " warnings\n";
    if (counts.errors != 0) {
        return kExitDataError;
    }
    return counts.warnings != 0 ? kExitWarnings : kExitOk;
}

}  // namespace velmora
