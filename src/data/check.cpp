#include "data/check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <tuple>
#include <utility>

#include "data/bigblock.h"
#include "data/dbfile.h"
#include "data/idsort.h"
#include "data/intconv.h"
#include "data/names.h"
#include "data/together.h"

namespace velmora {
namespace {

constexpr std::size_t kMonsterFields = 53;
constexpr std::size_t kItemFields = 13;
constexpr std::size_t kMonsterDropSlots = 8;
constexpr std::size_t kMonsterRewardSlots = 3;
constexpr std::int32_t kMaxRate = 10000;
constexpr std::int32_t kMaxItemType = 10;
// Files of this size and more are checked in two halves at once, as they are loaded.
constexpr std::uint64_t kSplitSize = std::uint64_t{1} << 20;

// The fields of one line as a load reads them, a field past the line's end
// reading "0", and how many the line held.
class LineFields {
  public:
    LineFields(DbFile& file, std::size_t count) : file_(file), count_(count) {}

    // Reads the line at the reader; its LF stays for skipLine.
    void read() {
        split_ = file_.readFields({fields_.data(), count_});
        if (split_) {
            present_ = file_.fieldsPresent();
            return;
        }
        // A line across the block's end, field by field: each is kept aside,
        // as looking for the line's end may read the next block.
        present_ = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            if (present_ != 0) {
                fields_[i] = "0";
                continue;
            }
            held_[i].assign(file_.readField());
            fields_[i] = held_[i];
            if (file_.atLineEnd()) {
                present_ = i + 1;
            }
        }
        if (present_ == 0) {
            present_ = count_;
        }
    }
    // Field i, counted from 0.
    std::string_view operator[](std::size_t i) const { return fields_[i]; }
    // Field i when it is a few decimal digits, as nearly every field is: its
    // value at once; false for any other field.
    bool shortInteger(std::size_t i, std::int32_t& value) const {
        return split_ && shortDecimal(fields_[i], value);
    }
    // How many fields the line held, at most as many as are read.
    std::size_t present() const { return present_; }

  private:
    DbFile& file_;
    std::size_t count_;
    std::array<std::string_view, kMonsterFields> fields_;
    std::array<std::string, kMonsterFields> held_;
    bool split_ = false;
    std::size_t present_ = 0;
};

// A row's ID and its line.
struct IdAt {
    std::int32_t id = 0;
    std::size_t line = 0;
};

// A monster's drop or MVP reward slot that names an item, and where.
struct SlotAt {
    std::int32_t itemId = 0;
    bool reward = false;
    std::uint16_t field = 0;
    std::size_t line = 0;
};

// The large lists of a check, a million long for a million rows: in memory
// of the kind the tables' rows lie in.
template <class T>
using List = std::vector<T, RowAllocator<T>>;

// What the check of a file, or of a range of it, found. Whether an ID is
// repeated or a slot's item missing is known only once the whole file has
// been read: the IDs and slots are kept for that.
struct Findings {
    std::vector<Problem> problems;  // those of single lines, in file order
    List<IdAt> ids;                 // in file order
    List<SlotAt> slots;             // in file order
    std::size_t lines = 0;          // the LFs the reading passed
    bool stopped = false;           // at a character 26 or a file error: nothing after is read
    bool failed = false;            // at a file error
};

const char* slotName(bool reward) {
    return reward ? "MVP reward" : "drop";
}

// The check of the lines of one range of a file: where it is and what it found.
class LineCheck {
  public:
    LineCheck(const std::string& file, Findings& findings) : file_(file), findings_(findings) {}

    void atLine(std::size_t line) { line_ = line; }
    void report(Severity severity, std::size_t field, std::string text) {
        findings_.problems.push_back({severity, {file_, line_, field}, std::move(text)});
    }
    void warn(std::size_t field, std::string text) {
        report(Severity::Warning, field, std::move(text));
    }
    // Field i (from 0) through the integer syntax; an error when it fails.
    std::optional<std::int32_t> integer(const LineFields& fields, std::size_t i) {
        std::int32_t value = 0;
        return fields.shortInteger(i, value) ? std::optional<std::int32_t>(value)
                                             : otherInteger(fields, i);
    }
    // Fields [first, end) as integers, all of them valid.
    bool integers(const LineFields& fields, std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i) {
            if (!integer(fields, i)) {
                return false;
            }
        }
        return true;
    }
    void name(const LineFields& fields, std::size_t i) {
        if (fields[i].size() > kNameMax) {
            warn(i + 1, "The name is " + std::to_string(fields[i].size()) +
                            " bytes long: only its first " + std::to_string(kNameMax) +
                            " are kept.");
        }
    }
    // The slot at fields i (its item) and i + 1 (its rate); false at an error.
    bool slot(const LineFields& fields, std::size_t i, bool reward) {
        const std::optional<std::int32_t> itemId = integer(fields, i);
        if (!itemId) {
            return false;
        }
        if (*itemId != 0) {
            findings_.slots.push_back({*itemId, reward, static_cast<std::uint16_t>(i + 1), line_});
        }
        const std::optional<std::int32_t> rate = integer(fields, i + 1);
        if (!rate) {
            return false;
        }
        if (*itemId != 0 && (*rate < 0 || *rate > kMaxRate)) {
            warn(i + 2, "The " + std::string(slotName(reward)) + " rate " + std::to_string(*rate) +
                            " is outside 0.." + std::to_string(kMaxRate) + ".");
        }
        return true;
    }
    void id(std::int32_t id) { findings_.ids.push_back({id, line_}); }

  private:
    // The rare field that integer cannot convert at once, through the whole syntax.
    [[gnu::noinline]] std::optional<std::int32_t> otherInteger(const LineFields& fields,
                                                               std::size_t i) {
        const std::optional<std::int32_t> value = tryToInt32(fields[i]);
        if (!value) {
            report(Severity::Error, i + 1, errorBoxText(notInteger(fields[i]).message()));
        }
        return value;
    }

    const std::string& file_;
    Findings& findings_;
    std::size_t line_ = 0;
};

// The columns after a monster's ID; false at an error.
bool checkMonsterColumns(LineCheck& check, const LineFields& fields) {
    check.name(fields, 1);
    check.name(fields, 2);
    if (!check.integers(fields, 3, 29)) {  // level to the 29th column
        return false;
    }
    for (std::size_t i = 0; i < kMonsterDropSlots; ++i) {
        if (!check.slot(fields, 29 + 2 * i, false)) {
            return false;
        }
    }
    if (!check.integers(fields, 45, 47)) {  // the MVP mark and the column after it
        return false;
    }
    for (std::size_t i = 0; i < kMonsterRewardSlots; ++i) {
        if (!check.slot(fields, 47 + 2 * i, true)) {
            return false;
        }
    }
    return true;
}

// The columns after an item's ID; false at an error.
bool checkItemColumns(LineCheck& check, const LineFields& fields) {
    check.name(fields, 1);
    check.name(fields, 2);
    const std::optional<std::int32_t> type = check.integer(fields, 3);
    if (!type) {
        return false;
    }
    if (*type < 0 || *type > kMaxItemType) {
        check.warn(4, "The item type " + std::to_string(*type) + " is not one of 0.." +
                          std::to_string(kMaxItemType) + ".");
    }
    // Price to slots; the job mask (field 12) is kept as text.
    return check.integers(fields, 4, 11) && check.integers(fields, 12, 13);
}

using CheckColumns = bool (*)(LineCheck&, const LineFields&);

// What differs between the two files.
struct FileKind {
    const char* filename;
    const char* rowName;  // "monster" or "item"
    std::size_t fieldCount;
    bool skipsFirstLine;
    CheckColumns columns;  // checks a row's columns after its ID
};

const FileKind kMonsterFile{"mob_db.txt", "monster", kMonsterFields, false, checkMonsterColumns};
const FileKind kItemFile{"item_db.txt", "item", kItemFields, true, checkItemColumns};

// The first line of item_db.txt is passed over: a data row there is lost.
void checkFirstLine(LineCheck& check, DbFile& file, LineFields& fields) {
    check.atLine(1);
    fields.read();
    if (fields[0] != "0" && tryToInt32(fields[0])) {
        check.warn(1, "The first line is always passed over: the item " + std::string(fields[0]) +
                          " on it is lost.");
    }
    file.skipLine();
}

// Checks the lines of a range, going on with the next line after an error.
void checkLines(LineCheck& check, DbFile& file, const FileKind& kind, bool startsFile) {
    LineFields fields(file, kind.fieldCount);
    if (startsFile && kind.skipsFirstLine) {
        checkFirstLine(check, file, fields);
    }
    do {
        check.atLine(file.linesPassed() + 1);
        fields.read();
        if (fields[0] != "0") {
            const std::optional<std::int32_t> id = check.integer(fields, 0);
            if (id) {
                check.id(*id);
            }
            if (id && kind.columns(check, fields) && fields.present() < kind.fieldCount) {
                check.warn(fields.present() + 1,
                           "The line has " + std::to_string(fields.present()) + " of the " +
                               std::to_string(kind.fieldCount) + " fields of a " + kind.rowName +
                               " row: the others read as 0.");
            }
        }
        file.skipLine();
    } while (!file.atEnd());
}

// Checks one range of a file; its lines are counted from the range's start.
void checkRange(const OpenDbFile& opened, ByteRange range, const FileKind& kind, bool startsFile,
                const std::string& name, Findings& findings) {
    LineCheck check(name, findings);
    std::optional<DbFile> file;
    try {
        file.emplace(opened, range);
        checkLines(check, *file, kind, startsFile);
        findings.stopped = file->endMark();
    } catch (const AppError& e) {
        // A file error: of the file as a whole, or of the line being read.
        const std::size_t line = file ? file->linesPassed() + 1 : 0;
        check.atLine(line);
        check.report(Severity::Error, line == 0 ? 0 : 1, errorBoxText(e.message()));
        findings.stopped = true;
        findings.failed = true;
    }
    findings.lines = file ? file->linesPassed() : 0;
}

// Appends what the range after `to` found, its lines counted on from to's.
void append(Findings& to, Findings&& next) {
    const std::size_t before = to.lines;
    for (Problem& problem : next.problems) {
        if (problem.place.line != 0) {
            problem.place.line += before;
        }
        to.problems.push_back(std::move(problem));
    }
    for (IdAt& id : next.ids) {
        id.line += before;
    }
    to.ids.insert(to.ids.end(), next.ids.begin(), next.ids.end());
    for (SlotAt& slot : next.slots) {
        slot.line += before;
    }
    to.slots.insert(to.slots.end(), next.slots.begin(), next.slots.end());
    to.lines += next.lines;
    to.stopped = next.stopped;
    to.failed = next.failed;
}

// Checks an open file, a large one in two halves at once. What the second
// half found follows the first half's, unless the reading stopped in it.
Findings checkOpened(const OpenDbFile& file, const FileKind& kind, const std::string& name) {
    const std::vector<ByteRange> halves = splitLines(file, 2, kSplitSize);
    Findings head;
    if (halves.size() == 1) {
        checkRange(file, halves[0], kind, true, name, head);
        return head;
    }
    Findings tail;
    std::exception_ptr tailError;
    together([&] { checkRange(file, halves[0], kind, true, name, head); },
             [&] {
                 try {
                     checkRange(file, halves[1], kind, false, name, tail);
                 } catch (...) {
                     tailError = std::current_exception();
                 }
             });
    if (tailError) {
        std::rethrow_exception(tailError);
    }
    if (!head.stopped) {
        append(head, std::move(tail));
    }
    return head;
}

// Checks one file, reading it as a load does: opened once, and once more when
// it was written to meanwhile.
Findings checkFile(std::string_view databaseFolder, const FileKind& kind) {
    const std::string name = std::string(databaseFolder).append(kind.filename);
    Findings findings;
    try {
        readUnchanged(
            databaseFilePath(databaseFolder, kind.filename),
            [&](const OpenDbFile& file) { findings = checkOpened(file, kind, name); },
            [&] { findings = {}; });
    } catch (const AppError& e) {
        // A file error of the file as a whole: of the open, or a file that kept changing.
        findings = {};
        findings.problems.push_back({Severity::Error, {name, 0, 0}, errorBoxText(e.message())});
        findings.stopped = true;
        findings.failed = true;
    }
    return findings;
}

// Warns of each row whose ID a row before it has; ids is sorted by ID, equal
// IDs in file order.
void warnRepeatedIds(const List<IdAt>& ids, const FileKind& kind, const std::string& name,
                     std::vector<Problem>& problems) {
    std::size_t first = 0;
    for (std::size_t i = 1; i < ids.size(); ++i) {
        if (ids[i].id != ids[first].id) {
            first = i;
            continue;
        }
        problems.push_back({Severity::Warning,
                            {name, ids[i].line, 1},
                            "The " + std::string(kind.rowName) + " ID " +
                                std::to_string(ids[i].id) + " is already used on line " +
                                std::to_string(ids[first].line) + "."});
    }
}

// Warns of each slot whose item is in no item row; both are sorted by ID.
void warnUnknownItems(const List<SlotAt>& slots, const List<IdAt>& items, const std::string& name,
                      std::vector<Problem>& problems) {
    auto item = items.begin();
    for (const SlotAt& slot : slots) {
        while (item != items.end() && item->id < slot.itemId) {
            ++item;
        }
        if (item == items.end() || item->id != slot.itemId) {
            problems.push_back({Severity::Warning,
                                {name, slot.line, slot.field},
                                "The " + std::string(slotName(slot.reward)) + " item " +
                                    std::to_string(slot.itemId) + " is in no item row."});
        }
    }
}

// Puts problems in file order: by line, then by field.
void inFileOrder(std::vector<Problem>& problems) {
    std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) {
        return std::tie(a.place.line, a.place.field) < std::tie(b.place.line, b.place.field);
    });
}

}  // namespace

CheckResult checkDatabase(std::string_view databaseFolder) {
    Findings items = checkFile(databaseFolder, kItemFile);
    Findings monsters = checkFile(databaseFolder, kMonsterFile);
    // Sorted by ID, repeated IDs lie side by side, and the slots' items are
    // found in one walk along both lists.
    const auto idOf = [](const IdAt& at) { return at.id; };
    sortById(items.ids, idOf);
    sortById(monsters.ids, idOf);
    sortById(monsters.slots, [](const SlotAt& slot) { return slot.itemId; });
    const std::string monsterFile = std::string(databaseFolder).append(kMonsterFile.filename);
    warnRepeatedIds(items.ids, kItemFile, std::string(databaseFolder).append(kItemFile.filename),
                    items.problems);
    warnRepeatedIds(monsters.ids, kMonsterFile, monsterFile, monsters.problems);
    // A slot's item cannot be looked up without the whole item file.
    if (!items.failed) {
        warnUnknownItems(monsters.slots, items.ids, monsterFile, monsters.problems);
    }
    inFileOrder(items.problems);
    inFileOrder(monsters.problems);
    return {std::move(monsters.problems), std::move(items.problems)};
}

std::string problemLine(const Problem& problem) {
    return placePrefix(problem.place) +
           (problem.severity == Severity::Error ? "error: " : "warning: ") + problem.text;
}

}  // namespace velmora
