// velmora-query check, and the place line of a load error, over folders with
// one fault each.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/query.h"
#include "faultcases.h"
#include "runprogram.h"
#include "tempdir.h"

namespace velmora {
namespace {

using test::FaultCase;
using test::TempDir;

// Exit code and the two streams of one in-process run of runQuery, each stream captured into a
// string.
struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// Puts the program name and the --db folder in front of the arguments, so runQuery sees a full
// argv; the folder's characters are borrowed by pointer, so the string must outlive the call.
Result query(const std::string& folder, std::vector<const char*> args) {
    args.insert(args.begin(), {"velmora-query", "--db", folder.c_str()});
    std::ostringstream out;
    std::ostringstream err;
    const int code = runQuery(static_cast<int>(args.size()), args.data(), out, err);
    return {code, out.str(), err.str()};
}

class CheckCommand : public ::testing::TestWithParam<FaultCase> {
  protected:
    // Each fault case gets its own fresh folder holding its monster and item text, written before
    // every test of the suite.
    void SetUp() override {
        dir_.write("mob_db.txt", GetParam().monsters);
        dir_.write("item_db.txt", GetParam().items);
    }
    TempDir dir_;
};

TEST_P(CheckCommand, PrintsEveryProblemAndCountsThem) {
    const FaultCase& c = GetParam();
    std::string lines;
    std::size_t errors = 0;
    // Expected stdout is every problem line prefixed with the folder; a line counts as an error
    // when it holds ": error: ", otherwise as a warning, so three problems with one error give "1
    // errors, 2 warnings".
    for (const std::string& line : c.problems) {
        lines += dir_.databaseFolder() + line + '\n';
        errors += line.find(": error: ") != std::string::npos ? 1u : 0u;
    }
    const std::string count = std::to_string(errors) + " errors, " +
                              std::to_string(c.problems.size() - errors) + " warnings\n";
    const Result checked = query(dir_.databaseFolder(), {"check"});
    EXPECT_EQ(checked.out, lines);
    EXPECT_EQ(checked.err, count);
    // Any error gives the data-error exit code; otherwise the warnings code.
    EXPECT_EQ(checked.code, errors != 0 ? kExitDataError : kExitWarnings);

    // --quiet drops only the problem lines: the count on stderr and the exit code stay as they
    // were without it.
    const Result quiet = query(dir_.databaseFolder(), {"check", "--quiet"});
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, count);
    EXPECT_EQ(quiet.code, checked.code);
}

// The message first, as scripts read it, then its place as compilers give it.
TEST_P(CheckCommand, LoadErrorGivesMessageThenPlace) {
    const FaultCase& c = GetParam();
    const Result listed = query(dir_.databaseFolder(), {"monsters"});
    // An empty error marks a case whose files load despite its problems, so listing monsters
    // succeeds and prints nothing on stderr.
    if (c.error.empty()) {
        EXPECT_EQ(listed.code, kExitOk);
        EXPECT_EQ(listed.err, "");
        return;
    }
    EXPECT_EQ(listed.code, kExitDataError);
    EXPECT_EQ(listed.err, c.error + '\n' + dir_.databaseFolder() + c.file + ':' +
                              std::to_string(c.line) + ':' + std::to_string(c.field) + ": " +
                              c.error + '\n');
}

// One instance per fault case, each test named after its case.
INSTANTIATE_TEST_SUITE_P(Faults, CheckCommand, ::testing::ValuesIn(test::faultCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CheckCommandClean, NothingFoundExitsZero) {
    TempDir dir;
    // A plain monster and the fault cases' item file give no problem at all, so both counts read
    // zero.
    dir.write("mob_db.txt", test::plainMonster(1001, "Pale Moth"));
    dir.write("item_db.txt", test::faultItems());
    const Result checked = query(dir.databaseFolder(), {"check"});
    EXPECT_EQ(checked.code, kExitOk);
    EXPECT_EQ(checked.out, "");
    EXPECT_EQ(checked.err, "0 errors, 0 warnings\n");
}

// The path as the folder was given: "\" read as "/", so editors can open it;
// the output is the same in the C locale and a UTF-8 one, names as their bytes.
TEST(CheckCommandClean, BinaryOutputIsTheSameInEveryLocale) {
    TempDir dir;
    // Field 3 (index 2) gets a 55-byte name with non-ASCII bytes, giving the length warning; field
    // 6 (index 5) gets a value that is no integer, giving the error.
    dir.write("db/mob_db.txt", test::changedMonster(1001, "Pale Moth", [](auto& c) {
                  c[2] = "P\xE2le Moth \xC3\xA9t\xE9 and a name that runs on past fifty bytes";
                  c[5] = "1\xE9";
              }));
    dir.write("db/item_db.txt", test::faultItems());
    const std::string command = "cd '" + dir.path().string() + "' && ";
    // Both runs use one command line and differ only in LC_ALL.
    const std::string args = std::string(" ") + VELMORA_QUERY + " --db 'db\\' check";
    const test::Ran c = test::runProgram(command + "LC_ALL=C" + args);
    const test::Ran utf8 = test::runProgram(command + "LC_ALL=C.UTF-8" + args);
    EXPECT_EQ(c.code, kExitDataError);
    EXPECT_EQ(c.out,
              "db/mob_db.txt:1:3: warning: The name is 55 bytes long: only its first 50 are kept.\n"
              "db/mob_db.txt:1:6: error: '1\xE9' is not a valid integer value.\n");
    EXPECT_EQ(c.err, "1 errors, 1 warnings\n");
    EXPECT_EQ(utf8.out, c.out);
    EXPECT_EQ(utf8.err, c.err);
    EXPECT_EQ(utf8.code, c.code);
}

}  // namespace
}  // namespace velmora
