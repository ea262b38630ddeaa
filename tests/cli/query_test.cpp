// velmora-query end to end on a small invented database.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/query.h"
#include "dbtext.h"
#include "namecases.h"
#include "runprogram.h"
#include "tempdir.h"

namespace velmora {
namespace {

using test::itemColumns;
using test::joinColumns;
using test::lines;
using test::monsterColumns;
using test::setDrop;
using test::setMvpDrop;
using test::TempDir;

// Exit code and captured stdout and stderr of one in-process run.
struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

class QueryTest : public ::testing::Test {
  protected:
    // Moth drops 501 at 5000, 502 at 0 and the unknown item 9999; Wyrm drops 502 at 10000 and has
    // reward slots for 512 and 503; Stone drops nothing. The item file lists 501, 502, 503, 512
    // and 600 in that order, each with its type.
    void SetUp() override {
        auto moth = monsterColumns(1001, "Pale Moth");
        setDrop(moth, 1, 501, 5000);
        setDrop(moth, 2, 502, 0);
        setDrop(moth, 3, 9999, 100);  // no such item
        auto wyrm = monsterColumns(1002, "Ash Wyrm");
        setDrop(wyrm, 1, 502, 10000);
        setMvpDrop(wyrm, 1, 512, 5000);
        setMvpDrop(wyrm, 2, 503, 1);
        const auto stone = monsterColumns(1003, "Quiet Stone");
        dir_.write("db/mob_db.txt", lines({"// monsters", joinColumns(moth), joinColumns(wyrm),
                                           joinColumns(stone)}));
        dir_.write("db/item_db.txt",
                   lines({"// items", joinColumns(itemColumns(501, "Amber Drop", 0)),
                          joinColumns(itemColumns(502, "Ember Shard", 3)),
                          joinColumns(itemColumns(503, "Wyrm Fang", 4)),
                          joinColumns(itemColumns(512, "Sun Apple", 0)),
                          joinColumns(itemColumns(600, "Lonely Card", 6))}));
    }

    // Runs velmora-query in-process with --db pointing at the fixture.
    Result query(std::vector<std::string> args) const {
        // argv borrows the characters of args, which stays alive until runQuery returns.
        args.insert(args.begin(), {"velmora-query", "--db", db()});
        std::vector<const char*> argv;
        for (const auto& a : args) {
            argv.push_back(a.c_str());
        }
        std::ostringstream out;
        std::ostringstream err;
        const int code = runQuery(static_cast<int>(argv.size()), argv.data(), out, err);
        return {code, out.str(), err.str()};
    }

    // Fixture folder with its final separator; DatabaseErrors strips it to test the other form.
    std::string db() const { return dir_.databaseFolder() + "db/"; }

    TempDir dir_;
};

TEST_F(QueryTest, PickerLists) {
    // Monsters come alphabetically by name, not in file or ID order.
    EXPECT_EQ(query({"monsters"}).out, "Ash Wyrm (1002)\nPale Moth (1001)\nQuiet Stone (1003)\n");
    // Items come in file order by default; --sort alpha orders them by name.
    EXPECT_EQ(query({"items"}).out,
              "Amber Drop (501)\nEmber Shard (502)\nWyrm Fang (503)\nSun Apple (512)\n"
              "Lonely Card (600)\n");
    EXPECT_EQ(query({"items", "--sort", "alpha"}).out,
              "Amber Drop (501)\nEmber Shard (502)\nLonely Card (600)\nSun Apple (512)\n"
              "Wyrm Fang (503)\n");
    // The filter keeps only the listed kinds; an empty filter keeps none.
    EXPECT_EQ(query({"items", "--filter", "cards,weapons"}).out,
              "Wyrm Fang (503)\nLonely Card (600)\n");
    EXPECT_EQ(query({"items", "--filter", ""}).out, "");
}

TEST_F(QueryTest, MonsterView) {
    const Result r = query({"monster", "1001"});
    EXPECT_EQ(r.code, kExitOk);
    // The only row is 501's: 5000 of 10000 shows as 50 %, while the rate-0 slot for 502 and the
    // slot for the missing item 9999 give no row.
    EXPECT_EQ(r.out,
              "Monster's name: Pale Moth_Aegis\n"
              "\n"
              "Level: 10 || HP: 500\n"
              "Base XP: 100 (1x) || Job XP: 60 (1x)\n"
              "Attack: 0-0 || ATK Range: 1 cell(s)\n"
              "DEF: 0 + 0 || MDEF: 0 + 0\n"
              "LUK: 0 || Size: Small\n"
              "Flee needed for 95% dodge (may not be correct): 85\n"
              "--\n"
              "Amber Drop (Consumable, heals ~ ID: 501)\t50 %\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(QueryTest, RatesScaleAndClamp) {
    const Result r =
        query({"--drop-rate", "3", "--base-rate", "2", "--job-rate", "3", "monster", "1001"});
    // With base rate 2 and job rate 3, 100 and 60 become 200 and 180, and a second line keeps the
    // 1x values.
    EXPECT_NE(r.out.find("Base XP: 200 (2x) || Job XP: 180 (3x)\n"), std::string::npos);
    EXPECT_NE(r.out.find("1x Base XP: 100 || 1x Job XP: 60\n--\n"), std::string::npos);
    // Drop rate 3 turns 5000 into 15000, above 10000, which is shown as certain.
    EXPECT_NE(r.out.find("\tCertain.\n"), std::string::npos);
    // A drop rate of 0 leaves the 50 % as at 1x.
    EXPECT_NE(query({"--drop-rate", "0", "monster", "1001"}).out.find("\t50 %\n"),
              std::string::npos);
    // A base rate of 250 is shown as 100x.
    EXPECT_NE(query({"--base-rate", "250", "monster", "1001"}).out.find("(100x)"),
              std::string::npos);
    // Global options may also follow the command.
    EXPECT_NE(query({"monster", "1001", "--drop-rate", "1"}).out.find("\t50 %\n"),
              std::string::npos);
}

TEST_F(QueryTest, ViewsWithoutRows) {
    // A view with no rows prints one placeholder row after the separator.
    EXPECT_NE(query({"monster", "1003"}).out.find("--\nNo drop entry in database.\tN/A\n"),
              std::string::npos);
    EXPECT_NE(query({"item", "600"}).out.find("--\nN/A\tDropped by none.\n"), std::string::npos);
}

TEST_F(QueryTest, ItemView) {
    const Result r = query({"item", "512"});
    EXPECT_EQ(r.code, kExitOk);
    // The header line gives the item's kind in parentheses after its name.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Sun Apple (Consumable, heals)");
    // The reward slot gives a row here, even for item 512.
    EXPECT_NE(r.out.find("--\n- MVP -\tAsh Wyrm (ID:1002)\n"), std::string::npos);
    // Wyrm's rate 10000 shows as certain in the item view, listed straight after the separator.
    EXPECT_NE(query({"item", "502"}).out.find("--\nCertain.\tAsh Wyrm (ID:1002)\n"),
              std::string::npos);
}

TEST_F(QueryTest, Reports) {
    const Result r = query({"report", "monster", "1002"});
    EXPECT_EQ(r.code, kExitOk);
    // Reports end lines with CR LF, and the dash line is as long as the header: 50 dashes for this
    // 50-character header. The reward slot of 503 shows as "- MVP -".
    EXPECT_EQ(r.out, "Ash Wyrm (1002) monster's droplist: (1x drop rate)\r\n" +
                         std::string(50, '-') +
                         "\r\n"
                         "Ember Shard (ETC ~ ID: 502) is a certain drop.\r\n"
                         "Wyrm Fang (Weapon ~ ID: 503) with - MVP - chance. \r\n"
                         "End of drop list.\r\n");
    // Drop rate 2 doubles Moth's 5000 to 10000, which reads as a certain drop; the 74-character
    // header gives 74 dashes.
    const Result item = query({"--drop-rate", "2", "report", "item", "501"});
    EXPECT_EQ(item.out,
              "Amber Drop (501) item is dropped by the following monsters: (2x drop rate)\r\n" +
                  std::string(74, '-') +
                  "\r\n"
                  "Certainly dropped by Pale Moth (ID:1001)\r\n"
                  "End of drop list.\r\n");
}

// A view keeps only the rows it can name, yet shows what a whole table gives
// when IDs repeat: the entry the search selects, the first record of its ID.
TEST_F(QueryTest, RepeatedIdsShowWhatTheWholeTablesGive) {
    // Two monsters share ID 1010, with Zed first in the file; Relic Keeper's reward slot holds
    // item 700.
    auto zed = monsterColumns(1010, "Zed Moth");
    setDrop(zed, 1, 700, 2500);
    auto abe = monsterColumns(1010, "Abe Moth");  // later in the file, first in the picker
    setDrop(abe, 1, 501, 100);
    auto keeper = monsterColumns(1011, "Relic Keeper");
    setMvpDrop(keeper, 1, 700, 1);
    dir_.write("dups/mob_db.txt", lines({joinColumns(zed), joinColumns(keeper), joinColumns(abe)}));
    // Three rows share ID 700, and "Odd (Cap" holds a "(" to test matching against whole entries.
    dir_.write("dups/item_db.txt",
               lines({"//", joinColumns(itemColumns(501, "Amber Drop", 0)),
                      joinColumns(itemColumns(700, "Hidden Relic", 1)),  // never listed
                      joinColumns(itemColumns(700, "Shown Relic", 6)),
                      joinColumns(itemColumns(700, "Second Card", 6)),
                      joinColumns(itemColumns(800, "Odd (Cap", 6))}));
    const std::string db = dir_.databaseFolder() + "dups";
    // Runs in-process and returns stdout and stderr joined, so one comparison covers both.
    const auto run = [&db](std::vector<std::string> args) {
        args.insert(args.begin(), {"velmora-query", "--db", db});
        std::vector<const char*> argv;
        for (const auto& a : args) {
            argv.push_back(a.c_str());
        }
        std::ostringstream out;
        std::ostringstream err;
        runQuery(static_cast<int>(argv.size()), argv.data(), out, err);
        return out.str() + err.str();
    };
    // The header names Abe Moth, the picker's first entry for 1010, while the rows are Zed's 2500,
    // or 25 %, against each of the three item rows of 700.
    EXPECT_EQ(run({"report", "monster", "1010"}),
              "Abe Moth (1010) monster's droplist: (1x drop rate)\r\n" + std::string(50, '-') +
                  "\r\n"
                  "Hidden Relic (Unknown ~ ID: 700) with 25 % chance. \r\n"
                  "Shown Relic (Card ~ ID: 700) with 25 % chance. \r\n"
                  "Second Card (Card ~ ID: 700) with 25 % chance. \r\n"
                  "End of drop list.\r\n");
    // The header names Shown Relic, the first 700 row the picker lists, with 75 dashes for its
    // one-character-longer header; Zed's 2500 and Keeper's reward slot both give rows.
    EXPECT_EQ(run({"report", "item", "700"}),
              "Shown Relic (700) item is dropped by the following monsters: (1x drop rate)\r\n" +
                  std::string(75, '-') +
                  "\r\n"
                  "25 % chance to be dropped by Zed Moth (ID:1010).\r\n"
                  "- MVP - chance to be dropped by Relic Keeper (ID:1011).\r\n"
                  "End of drop list.\r\n");
    const std::string item = run({"item", "700"});
    // The item view uses Hidden Relic, the first row with ID 700, though the picker leaves it out.
    EXPECT_EQ(item.substr(0, item.find('\n')), "Hidden Relic (Unknown)");
    // Under a consumable filter no 700 entry remains, so the ID is not found.
    EXPECT_EQ(run({"item", "700", "--filter", "consumable"}), "No such ID.\n");
    // A text with "(" is matched against the ends of whole entries.
    const std::string odd = run({"item", "Cap (800"});
    // "Cap (800" is the end of the entry "Odd (Cap (800)", so it selects item 800.
    EXPECT_EQ(odd.substr(0, odd.find('\n')), "Odd (Cap (Card)");
}

// The shared cases of the search by name, on a database of their items.
TEST_F(QueryTest, FindItemsByName) {
    std::vector<std::string> itemLines = {"// items"};
    // One item row per shared named item, with its ID, name and type.
    for (const auto& [id, name, type] : test::kNamedItems) {
        itemLines.push_back(joinColumns(itemColumns(id, name, type)));
    }
    dir_.write("names/item_db.txt", lines(itemLines));
    dir_.write("names/mob_db.txt", "");
    for (const auto& c : test::kNameCases) {
        SCOPED_TRACE(c.what);
        std::string expected;
        // Expected output lists the case's IDs in its own order, each as "name (ID)" for every
        // named item with that ID.
        for (const int id : c.ids) {
            for (const auto& item : test::kNamedItems) {
                expected +=
                    item.id == id ? std::string(item.name) + " (" + std::to_string(id) + ")\n" : "";
            }
        }
        const std::string db = dir_.databaseFolder() + "names";
        const char* argv[] = {"velmora-query", "--db", db.c_str(), "find", "items", c.text.data()};
        std::ostringstream out;
        std::ostringstream err;
        const int code = runQuery(6, argv, out, err);
        EXPECT_EQ(out.str(), expected);
        // A case with no IDs expects the not-found code and "No such name." on stderr.
        EXPECT_EQ(code, c.ids.empty() ? kExitNotFound : kExitOk);
        EXPECT_EQ(err.str(), c.ids.empty() ? "No such name.\n" : "");
    }
}

// Matches come in picker order: the monster picker's, the item picker's under
// its filter and sort.
TEST_F(QueryTest, FindInPickerOrder) {
    // Matching ignores case: "T" finds the t in Moth and Stone but nothing in Ash Wyrm.
    EXPECT_EQ(query({"find", "monsters", "T"}).out, "Pale Moth (1001)\nQuiet Stone (1003)\n");
    // An empty text matches every entry, giving the whole picker.
    EXPECT_EQ(query({"find", "monsters", ""}).out, query({"monsters"}).out);
    // Items come in file order: of the five, only 503, 512 and 600 hold an n.
    EXPECT_EQ(query({"find", "items", "N"}).out,
              "Wyrm Fang (503)\nSun Apple (512)\nLonely Card (600)\n");
    EXPECT_EQ(query({"find", "items", "n", "--sort", "alpha"}).out,
              "Lonely Card (600)\nSun Apple (512)\nWyrm Fang (503)\n");
    // Filter and sort combine: only the card and weapon matches remain, in name order.
    EXPECT_EQ(query({"find", "items", "n", "--filter", "weapons,cards", "--sort", "alpha"}).out,
              "Lonely Card (600)\nWyrm Fang (503)\n");
    // A match hidden by the filter counts as no match.
    const Result hidden = query({"find", "items", "sun", "--filter", "cards"});
    EXPECT_EQ(hidden.code, kExitNotFound);
    EXPECT_EQ(hidden.err, "No such name.\n");
    // The monster's name1 is not searched.
    EXPECT_EQ(query({"find", "monsters", "_aegis"}).code, kExitNotFound);
}

// One refused command: its arguments, expected exit code and stderr text.
struct FailureCase {
    std::vector<std::string> args;
    int code;
    std::string err;
};

TEST_F(QueryTest, NotFoundAndRefusals) {
    // IDs must be exact decimal text: a leading zero, a leading space or an empty string finds
    // nothing. Reports refuse a monster without drops and an item that no monster drops.
    const std::vector<FailureCase> cases = {
        {{"monster", "01001"}, kExitNotFound, "No such ID.\n"},
        {{"monster", " 1001"}, kExitNotFound, "No such ID.\n"},
        {{"monster", ""}, kExitNotFound, "No such ID.\n"},
        {{"item", "600", "--filter", "consumable"}, kExitNotFound, "No such ID.\n"},
        {{"report", "monster", "1003"},
         kExitNotFound,
         "Select a monster with a valid drop entry first.\n"},
        {{"report", "item", "600"}, kExitNotFound, "At least one valid monster needed!\n"},
    };
    for (const auto& c : cases) {
        // Traced by the first two arguments, enough to tell the cases apart.
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        const Result r = query(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err, c.err);
        // A refusal prints nothing on stdout.
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(QueryTest, UsageErrors) {
    // Each of these argument lists is malformed: no command, an unknown command, a missing ID or
    // text, an unknown kind, filter or sort, or a rate that is no number.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {},
             {"dragons"},
             {"monster"},
             {"report"},
             {"report", "weapon", "1"},
             {"items", "--filter", "potions"},
             {"items", "--sort", "random"},
             {"--drop-rate", "lots", "monsters"},
             {"find"},
             {"find", "monsters"},
             {"find", "weapons", "x"},
             {"find", "items", "x", "--sort", "random"},
         }) {
        const Result r = query(args);
        // Every one exits with the usage code and prints the usage text on stderr.
        EXPECT_EQ(r.code, kExitUsage) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("usage: velmora-query"), std::string::npos);
    }
    // --help prints the usage on stdout and succeeds.
    const Result help = query({"--help"});
    EXPECT_EQ(help.code, kExitOk);
    EXPECT_NE(help.out.find("report item ID [--filter LIST]"), std::string::npos);
    EXPECT_NE(help.out.find("find items TEXT [--filter LIST] [--sort db|alpha]"),
              std::string::npos);
    const Result version = query({"--version"});
    EXPECT_EQ(version.code, kExitOk);
    EXPECT_EQ(version.out, "velmora-query " VELMORA_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

TEST_F(QueryTest, DatabaseErrors) {
    TempDir other;
    // Runs against any folder, not only the fixture's.
    const auto run = [](const std::string& db, std::vector<const char*> args) {
        args.insert(args.begin(), {"velmora-query", "--db", db.c_str()});
        std::ostringstream out;
        std::ostringstream err;
        const int code = runQuery(static_cast<int>(args.size()), args.data(), out, err);
        return Result{code, out.str(), err.str()};
    };
    // An empty folder gives the missing-files message, whose first line ends in CR LF and whose
    // last ends in LF.
    const Result missing = run(other.databaseFolder(), {"monsters"});
    EXPECT_EQ(missing.code, kExitDataError);
    EXPECT_EQ(missing.err,
              "The database files are missing, type the correct path at the settings page!\r\n"
              "Until then, the searching functions are unavailable.\n");

    // A folder without its final separator gets one.
    EXPECT_EQ(run(db().substr(0, db().size() - 1), {"monsters"}).code, kExitOk);

    other.write("mob_db.txt", "1,a,b,high\r\n");
    other.write("item_db.txt", "//\r\n");
    const Result bad = run(other.databaseFolder(), {"items"});
    EXPECT_EQ(bad.code, kExitDataError);
    // The message as the error box gives it, then its place as compilers give it.
    EXPECT_EQ(bad.err, "'high' is not a valid integer value.\n" + other.databaseFolder() +
                           "mob_db.txt:1:4: 'high' is not a valid integer value.\n");

    // The item file fails after the monster file loaded: every command stops.
    other.write("mob_db.txt", "");
    other.write("item_db.txt", "//\r\n1,a,b,0,5,5,x\r\n");
    EXPECT_EQ(run(other.databaseFolder(), {"monsters"}).err,
              "'x' is not a valid integer value.\n" + other.databaseFolder() +
                  "item_db.txt:2:7: 'x' is not a valid integer value.\n");
}

// The real binary: exit codes, streams, the C locale's decimal point.
Result runBinary(const std::string& args) {
    // Runs the built executable through a shell, with its arguments appended as given, quoting
    // included.
    const test::Ran r = test::runProgram(std::string("LC_ALL=C ") + VELMORA_QUERY + " " + args);
    return {r.code, r.out, r.err};
}

TEST_F(QueryTest, BinaryEndToEnd) {
    auto moth = monsterColumns(1004, "Dust Moth");
    setDrop(moth, 1, 501, 1);
    dir_.write("db2/mob_db.txt", lines({joinColumns(moth)}));
    dir_.write("db2/item_db.txt", lines({"//", joinColumns(itemColumns(501, "Amber Drop", 0))}));
    // The folder is quoted for the shell and given without its final separator.
    const std::string db2 = "--db '" + dir_.databaseFolder() + "db2' ";

    const Result ok = runBinary(db2 + "--drop-rate 3 monster 1004");
    EXPECT_EQ(ok.code, 0);
    // Rate 1 times 3 gives 3 of 10000, printed as 0.03 %.
    EXPECT_NE(ok.out.find("\t0.03 %\n"), std::string::npos) << ok.out;
    EXPECT_EQ(ok.err, "");

    // Exit code 1 means not found, with its message on stderr.
    const Result notFound = runBinary(db2 + "item 7");
    EXPECT_EQ(notFound.code, 1);
    EXPECT_EQ(notFound.err, "No such ID.\n");
    // A trailing space makes the text match no name, while an upper-case text still finds Amber
    // Drop.
    const Result noName = runBinary(db2 + "find items 'Amber Drop '");
    EXPECT_EQ(noName.code, 1);
    EXPECT_EQ(noName.err, "No such name.\n");
    EXPECT_EQ(runBinary(db2 + "find items 'AMBER'").out, "Amber Drop (501)\n");
    // A missing folder exits with 2, an unknown command with 64.
    EXPECT_EQ(runBinary("--db '" + dir_.databaseFolder() + "nowhere' monsters").code, 2);
    EXPECT_EQ(runBinary(db2 + "frobnicate").code, 64);
    EXPECT_EQ(runBinary("--help").code, 0);
    // --version needs no database.
    EXPECT_EQ(runBinary("--db /nowhere --version").out, "velmora-query " VELMORA_VERSION "\n");
}

}  // namespace
}  // namespace velmora
