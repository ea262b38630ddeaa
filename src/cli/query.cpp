/*
 * Parses a velmora-query command line with CLI11 and loads both tables once through openSession,
 * keeping only the rows the chosen command can name. It then prints one view, report or listing. A
 * listing goes either through Picker, which holds the row order and builds entries on demand, or
 * through RowsWhere, which walks file order without storing row numbers. Refusals travel as
 * NotFound, parse and validation errors as CLI::ParseError and file problems as AppError, and
 * runQuery maps each to its own exit code and stderr text. check runs checkDatabase and never
 * opens a session.
 */
#include "cli/query.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <clocale>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/checkcommand.h"
#include "cli/keep.h"
#include "data/errors.h"
#include "data/folder.h"
#include "data/intconv.h"
#include "data/tables.h"
#include "views/itemview.h"
#include "views/monsterview.h"
#include "views/namesearch.h"
#include "views/numtext.h"
#include "views/reports.h"
#include "views/search.h"

namespace velmora {
namespace {

// Printed after every parse error, and at the head of the help text.
constexpr const char* kUsage =
    "usage: velmora-query [--db DIR] [--drop-rate N] [--base-rate N] [--job-rate N] COMMAND "
    "[ARGS]";

// A refusal or a not-found answer: printed on stderr, exit 1.
struct NotFound {
    // The whole text printed on err; runQuery adds only a newline.
    std::string message;
};

// What the command line asked for.
struct Request {
    std::string db{kDefaultDbPath};
    // Rates stay as text until openSession, so that rate() can reject a bad one under its option
    // name and clamp it.
    std::string dropRate = "1";
    std::string baseRate = "1";
    std::string jobRate = "1";
    // The default names all six groups parseFilter knows, so every group is listed.
    std::string filter = "consumable,armors,weapons,cards,etc,pets";
    // Any value but "alpha" means database order; the check on --sort admits only db and alpha.
    std::string sort = "db";
    // Shared by every command that takes an ID; only one subcommand runs, so the commands never
    // clash over it.
    std::string id;
    std::string text;  // of a search by name
};

// Everything a command works on: both tables, loaded as the window loads them.
struct Session {
    MonsterTable monsters;
    ItemTable items;
    // Always within 1..100 once rate() has run.
    std::int32_t dropRate = 1;
    std::int32_t baseRate = 1;
    std::int32_t jobRate = 1;
    ItemFilter filter;
    ItemOrder order = ItemOrder::Database;
    // The locale's decimal point, passed to every view and report builder.
    std::string decimal;
};

// Rates are clamped into 1..100 like the spin edits.
std::int32_t rate(const std::string& text, const char* option) {
    const auto value = tryToInt32(text);
    if (!value) {
        // A CLI::ValidationError is a CLI::ParseError, so runQuery answers it with kExitUsage and
        // the usage line even though it is thrown after parsing.
        throw CLI::ValidationError(option, "not a whole number: " + text);
    }
    // A number passes and is clamped: 250 becomes 100, and 0 or -5 becomes 1.
    return std::clamp(*value, 1, 100);
}

ItemFilter parseFilter(const std::string& list) {
    // Every group starts off, so only the named groups are listed; "cards" alone lists cards only.
    ItemFilter f{false, false, false, false, false, false};
    std::istringstream in(list);
    std::string name;
    // Splits on commas: "etc,,pets" yields an empty name, which matches no group and throws. An
    // empty list yields no names and so lists nothing; a repeated name only sets its flag again.
    while (std::getline(in, name, ',')) {
        if (name == "consumable") {
            f.consumable = true;
        } else if (name == "armors") {
            f.armors = true;
        } else if (name == "weapons") {
            f.weapons = true;
        } else if (name == "cards") {
            f.cards = true;
        } else if (name == "etc") {
            f.etc = true;
        } else if (name == "pets") {
            f.pets = true;
        } else {
            throw CLI::ValidationError("--filter", "unknown item type group: " + name);
        }
    }
    return f;
}

// A folder given without its final separator gets one.
std::string withSeparator(std::string db) {
    // Either separator counts, so "db\Rc3\" is left as it is; an empty folder stays empty instead
    // of becoming "/".
    if (!db.empty() && db.back() != '/' && db.back() != '\\') {
        db += '/';
    }
    return db;
}

std::string localeDecimal() {
    // Reads the locale main set; a null or empty decimal point falls back to ".".
    const char* point = std::localeconv()->decimal_point;
    return point != nullptr && *point != '\0' ? std::string(point) : std::string(".");
}

// Loads both tables as the window does, keeping the rows that keep admits.
Session openSession(const Request& r, const Keep& keep) {
    Session s;
    // The options are converted before any file is read, so a bad rate or filter fails even when
    // the folder is missing.
    s.dropRate = rate(r.dropRate, "--drop-rate");
    s.baseRate = rate(r.baseRate, "--base-rate");
    s.jobRate = rate(r.jobRate, "--job-rate");
    s.filter = parseFilter(r.filter);
    s.order = r.sort == "alpha" ? ItemOrder::Alphabetical : ItemOrder::Database;
    s.decimal = localeDecimal();
    const std::string db = withSeparator(r.db);
    if (!databaseFilesPresent(db)) {
        throw FileError(std::string(kFilesMissingMessage));
    }
    // Monsters must load first: the item filter of a single-monster command is built from the
    // loaded monster table, as keepMonster keeps only the items in the shown monster's slots.
    loadMonsters(db, s.monsters, keep.monsters);
    // An empty keep.items gives an empty RowFilter, which keeps every item row.
    loadItems(db, s.items, keep.items ? keep.items(s.monsters) : RowFilter<ItemRecord>());
    return s;
}

// A picker: the rows of a table in picker order; entries are built on demand
// so that a million items never sit in memory twice.
template <class Table>
struct Picker {
    // Borrowed, so a Picker must not outlive the Session whose table it reads.
    const Table& table;
    // Table row indexes, in the order the picker lists them.
    std::vector<std::size_t> rows;

    // i is a position in rows, not a table row.
    std::string entry(std::size_t i) const {
        const auto& record = table[rows[i]];
        return pickerEntry(record.name2(), record.id);
    }
};

Picker<MonsterTable> monsterList(const Session& s) {
    return {s.monsters, monsterPickerRows(s.monsters)};
}

Picker<ItemTable> itemList(const Session& s, ItemOrder order) {
    return {s.items, itemPickerRows(s.items, s.filter, order)};
}

// The picker entry that a search by ID selects.
template <class Table>
std::string findEntry(const Picker<Table>& picker, const std::string& id) {
    // index is a position in picker.rows, which entry() maps back to a table row.
    const auto index = findPickerId(picker.table, picker.rows, id);
    if (!index) {
        throw NotFound{"No such ID."};
    }
    return picker.entry(*index);
}

// The monster a search by ID shows: its entry and its record.
std::pair<std::string, const MonsterRecord*> pickMonster(const Session& s, const std::string& id) {
    std::string entry = findEntry(monsterList(s), id);
    // The record is found again from the ID the entry reads back, so the view shows the first
    // monster of that ID.
    const MonsterRecord* monster = findMonster(s.monsters, entryId(entry));
    // Gives the same not-found message if no monster carries the ID the entry reads back.
    if (monster == nullptr) {
        throw NotFound{"No such ID."};
    }
    return {std::move(entry), monster};
}

// The item picker a search by ID runs over lists the filter's rows in file
// order, so the search needs no list of them.
std::pair<std::string, const ItemRecord*> pickItem(const Session& s, const std::string& id) {
    // match holds two rows: row, the listed entry the search selected, which names the entry, and
    // record, the row whose details are returned.
    const auto match = findListedId(
        s.items, [&](std::size_t row) { return itemListed(s.items[row].itemType, s.filter); }, id);
    if (!match) {
        throw NotFound{"No such ID."};
    }
    const ItemRecord& selected = s.items[match->row];
    return {pickerEntry(selected.name2(), selected.id), &s.items[match->record]};
}

// Description lines, then a "--" line, then KEY TAB VALUE rows, the format helpText promises.
void printView(std::ostream& out, const std::vector<std::string>& lines,
               const std::vector<Row>& rows) {
    for (const auto& line : lines) {
        out << line << '\n';
    }
    out << "--\n";
    for (const auto& [key, value] : rows) {
        out << key << '\t' << value << '\n';
    }
}

void printMonsterView(const Session& s, const std::string& id, std::ostream& out) {
    const auto [entry, monster] = pickMonster(s, id);
    std::vector<Row> rows = monsterRows(*monster, s.items, s.dropRate, s.decimal);
    // A monster with no drop rows still prints one placeholder row, whereas the report refuses it.
    if (rows.empty()) {
        rows.emplace_back(kNoDropKey, kNotAvailable);
    }
    printView(out, monsterLines(*monster, s.baseRate, s.jobRate), rows);
}

void printItemView(const Session& s, const std::string& id, std::ostream& out) {
    const auto [entry, item] = pickItem(s, id);
    // Droppers are looked up by the item's ID across the loaded monsters, which keepItem limits to
    // those holding a slot of it.
    std::vector<Row> rows = itemRows(item->id, s.monsters, s.dropRate, s.decimal);
    if (rows.empty()) {
        rows.emplace_back(kNotAvailable, kDroppedByNone);
    }
    printView(out, itemLines(*item, s.decimal), rows);
}

void printMonsterReport(const Session& s, const std::string& id, std::ostream& out) {
    const auto [entry, monster] = pickMonster(s, id);
    const std::vector<Row> rows = monsterRows(*monster, s.items, s.dropRate, s.decimal);
    if (rows.empty()) {
        // Same rows as the view, but an empty list exits 1 instead of printing a placeholder.
        throw NotFound{"Select a monster with a valid drop entry first."};
    }
    out << dropListText(entry, s.dropRate, rows);
}

void printItemReport(const Session& s, const std::string& id, std::ostream& out) {
    const auto [entry, item] = pickItem(s, id);
    const std::vector<Row> rows = itemRows(item->id, s.monsters, s.dropRate, s.decimal);
    if (rows.empty()) {
        // Refused like the monster report, with exit 1 and nothing on out.
        throw NotFound{"At least one valid monster needed!"};
    }
    out << dropperListText(entry, s.dropRate, rows);
}

// The entries of these table rows, one a line; returns how many.
template <class Table, class Rows>
std::size_t printEntries(const Table& table, const Rows& rows, std::ostream& out) {
    // Each piece writeEntries hands over is written as it comes; the count it returns tells the
    // callers whether anything was printed.
    return writeEntries(table, rows, [&out](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    });
}

template <class Table>
void printList(const Picker<Table>& picker, std::ostream& out) {
    // The count is dropped: an empty list prints nothing and still exits 0.
    printEntries(picker.table, picker.rows, out);
}

// The rows 0..count-1 that admit(row) holds, in file order, found as they are
// walked: a list in database order printed without a list of a million row
// numbers first.
template <class Admit>
class RowsWhere {
  public:
    // A range over row numbers for a range-for: admit is called as rows are walked, so a listing
    // of a million items holds no row list.
    RowsWhere(std::size_t count, Admit admit) : count_(count), admit_(std::move(admit)) {}

    class iterator {
      public:
        // The constructor skips ahead, so begin() already sits on the first admitted row, or on
        // count when no row is admitted.
        iterator(const RowsWhere& rows, std::size_t row) : rows_(&rows), row_(row) { skip(); }
        std::size_t operator*() const { return row_; }
        iterator& operator++() {
            ++row_;
            skip();
            return *this;
        }
        // Only row_ is compared; end() holds count, which skip never passes, so a walk stops
        // exactly there.
        bool operator!=(const iterator& other) const { return row_ != other.row_; }

      private:
        void skip() {
            // Stops at count_, so admit_ is never called past the last row. With count 5 and rows
            // 1 and 3 admitted, the walk yields 1, then 3, then reaches 5 and equals end().
            while (row_ != rows_->count_ && !rows_->admit_(row_)) {
                ++row_;
            }
        }
        // A pointer, so that iterators stay assignable; the RowsWhere must outlive them.
        const RowsWhere* rows_;
        std::size_t row_;
    };

    iterator begin() const { return {*this, 0}; }
    iterator end() const { return {*this, count_}; }

  private:
    std::size_t count_;
    // Called once per visited row; what it captures must stay valid, as these lambdas hold the
    // session by reference.
    Admit admit_;
};

void printItems(const Session& s, std::ostream& out) {
    // Alphabetical order needs the sorted row list, so only database order streams rows through
    // RowsWhere.
    if (s.order != ItemOrder::Database) {
        printList(itemList(s, s.order), out);
        return;
    }
    const auto listed = [&s](std::size_t row) {
        return itemListed(s.items[row].itemType, s.filter);
    };
    printEntries(s.items, RowsWhere(s.items.size(), listed), out);
}

// The entries of a picker whose names hold text, in picker order.
template <class Table>
void printNamed(const Picker<Table>& picker, const std::string& text, std::ostream& out) {
    // found holds positions in picker.rows, not table rows; the loop maps them back, so found
    // {0,2} over rows {7,3,9} prints rows 7 and 9.
    const std::vector<std::size_t> found = findByName(picker.table, picker.rows, NameQuery(text));
    // No match exits 1 with kNoSuchName before anything is printed.
    if (found.empty()) {
        throw NotFound{std::string(kNoSuchName)};
    }
    std::vector<std::size_t> rows(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        rows[i] = picker.rows[found[i]];
    }
    printEntries(picker.table, rows, out);
}

void printNamedItems(const Session& s, const std::string& text, std::ostream& out) {
    if (s.order != ItemOrder::Database) {
        printNamed(itemList(s, s.order), text, out);
        return;
    }
    const NameQuery query(text);
    // printNamed's two steps in one test: listed by the filter and matched by name, in file order.
    const auto named = [&s, &query](std::size_t row) {
        return itemListed(s.items[row].itemType, s.filter) && query.matches(s.items[row].name2());
    };
    // Here the printed count decides not-found, since no match list is gathered first.
    if (printEntries(s.items, RowsWhere(s.items.size(), named), out) == 0) {
        throw NotFound{std::string(kNoSuchName)};
    }
}

// Which command runs, by what it shows.
struct Shows {
    // Each flag covers the commands that need the same rows: a listing and its find, or a view and
    // its report.
    bool monsterList;
    bool itemList;
    bool monster;
    bool item;
};

Keep commandKeeps(const Request& r, Shows shows) {
    // Checked in this order; at most one flag is set, since at most one subcommand runs.
    if (shows.monsterList) {
        return keepMonstersOnly();
    }
    if (shows.itemList) {
        return keepItemsOnly();
    }
    if (shows.monster) {
        // r.id is still the raw search text, so keepMonster keeps whatever rows the later ID
        // search can select.
        return keepMonster(r.id);
    }
    if (shows.item) {
        return keepItem(r.id);
    }
    return keepAll();
}

// Written out by hand, not generated from the CLI11 setup, so a command or option change needs
// both.
std::string helpText() {
    return std::string(kUsage) +
           "\n"
           "  monsters                      monster picker entries, one a line, in picker order\n"
           "  items [--filter LIST] [--sort db|alpha]\n"
           "                                item picker entries; LIST is a comma list of\n"
           "                                consumable,armors,weapons,cards,etc,pets (default: "
           "all)\n"
           "  monster ID                    monster view: its description lines, a line \"--\",\n"
           "                                then one line per drop row: KEY, a TAB, VALUE\n"
           "  item ID [--filter LIST]       item view: its description lines, a line \"--\",\n"
           "                                then one line per dropper row: KEY, a TAB, VALUE\n"
           "  report monster ID             the \"Copy all items\" text, byte for byte\n"
           "  report item ID [--filter LIST] the \"Copy all monsters\" text, byte for byte\n"
           "  find monsters TEXT            monster picker entries whose name matches TEXT, in\n"
           "                                picker order\n"
           "  find items TEXT [--filter LIST] [--sort db|alpha]\n"
           "                                item picker entries whose name matches TEXT, in\n"
           "                                picker order\n"
           "  check [--quiet]               every problem of both files, one a line:\n"
           "                                FILE:LINE:FIELD: error|warning: TEXT; exit 0 none,\n"
           "                                1 warnings only, 2 errors; --quiet prints only\n"
           "                                the count\n"
           "A name matches when it contains TEXT, the letters A-Z in either case.\n"
           "A file or conversion error prints its message, then its place as\n"
           "FILE:LINE:FIELD: MESSAGE.\n"
           "options:\n"
           "  --db DIR         database folder (default db\\Rc3\\)\n"
           "  --drop-rate N    drop rate multiplier, 1..100 (default 1)\n"
           "  --base-rate N    base experience multiplier, 1..100 (default 1)\n"
           "  --job-rate N     job experience multiplier, 1..100 (default 1)\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n";
}

}  // namespace

int runQuery(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    Request r;
    CLI::App app("velmora-query", "velmora-query");
    // CLI11's own help flag is removed, so -h and --help set a plain flag and print helpText
    // instead.
    app.set_help_flag();
    bool help = false;
    app.add_flag("-h,--help", help);
    bool version = false;
    app.add_flag("--version", version);
    app.add_option("--db", r.db);
    app.add_option("--drop-rate", r.dropRate);
    app.add_option("--base-rate", r.baseRate);
    app.add_option("--job-rate", r.jobRate);
    // Zero commands is allowed at parse time so that --help and --version work alone; a missing
    // command is raised by hand after them.
    app.require_subcommand(0, 1);
    app.fallthrough();  // global options and --help may follow the command

    // The options of several subcommands write the same Request fields; only one subcommand
    // parses, so they never compete.
    const auto addFilter = [&r](CLI::App* cmd) { cmd->add_option("--filter", r.filter); };
    const auto addSort = [&r](CLI::App* cmd) {
        cmd->add_option("--sort", r.sort)->check(CLI::IsMember({"db", "alpha"}));
    };
    auto* monsters = app.add_subcommand("monsters");
    auto* items = app.add_subcommand("items");
    addFilter(items);
    addSort(items);
    auto* monster = app.add_subcommand("monster");
    monster->add_option("ID", r.id)->required();
    auto* item = app.add_subcommand("item");
    item->add_option("ID", r.id)->required();
    addFilter(item);
    auto* report = app.add_subcommand("report");
    // report and find each need one nested command, so a bare "report" fails to parse.
    report->require_subcommand(1);
    auto* reportMonster = report->add_subcommand("monster");
    reportMonster->add_option("ID", r.id)->required();
    auto* reportItem = report->add_subcommand("item");
    reportItem->add_option("ID", r.id)->required();
    addFilter(reportItem);
    auto* find = app.add_subcommand("find");
    find->require_subcommand(1);
    auto* findMonsters = find->add_subcommand("monsters");
    findMonsters->add_option("TEXT", r.text)->required();
    auto* findItems = find->add_subcommand("items");
    findItems->add_option("TEXT", r.text)->required();
    addFilter(findItems);
    addSort(findItems);
    bool quiet = false;
    auto* check = app.add_subcommand("check");
    check->add_flag("--quiet", quiet);

    try {
        app.parse(argc, argv);
        // Help is checked first, so it wins over --version and over any command given with it.
        if (help) {
            out << helpText();
            return kExitOk;
        }
        if (version) {
            out << "velmora-query " << VELMORA_VERSION << '\n';
            return kExitOk;
        }
        if (app.get_subcommands().empty()) {
            // RequiredError is a ParseError, so a bare invocation exits with kExitUsage and the
            // usage line.
            throw CLI::RequiredError("COMMAND");
        }
        if (*check) {
            // check reads the folder itself and returns its own 0, 1 or 2 without opening a
            // session.
            return runCheck(withSeparator(r.db), quiet, out, err);
        }
        // A command's flag and its report or find twin pick the rows to keep; report monster 5
        // keeps monster 5 and the items in its slots.
        const Session s =
            openSession(r, commandKeeps(r, {*monsters || *findMonsters, *items || *findItems,
                                            *monster || *reportMonster, *item || *reportItem}));
        if (*monsters) {
            printList(monsterList(s), out);
        } else if (*items) {
            printItems(s, out);
        } else if (*monster) {
            printMonsterView(s, r.id, out);
        } else if (*item) {
            printItemView(s, r.id, out);
        } else if (*reportMonster) {
            printMonsterReport(s, r.id, out);
        } else if (*reportItem) {
            printItemReport(s, r.id, out);
        } else if (*findMonsters) {
            printNamed(monsterList(s), r.text, out);
        } else if (*findItems) {
            printNamedItems(s, r.text, out);
        }
        // Flushed so that all output is written before runQuery returns its code.
        out.flush();
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        // Catches CLI11's own errors and the validation errors that rate and parseFilter throw;
        // the usage line follows the message.
        err << "velmora-query: " << e.what() << '\n' << kUsage << '\n';
        return kExitUsage;
    } catch (const NotFound& e) {
        err << e.message << '\n';
        // Exit 1, the same number check uses for warnings only.
        return kExitNotFound;
    } catch (const AppError& e) {
        // The message is printed alone, then again after its FILE:LINE:FIELD place when the error
        // has one.
        err << errorBoxText(e.message()) << '\n';
        if (!e.place().file.empty()) {
            err << placePrefix(e.place()) << errorBoxText(e.message()) << '\n';
        }
        return kExitDataError;
    }
}

}  // namespace velmora
