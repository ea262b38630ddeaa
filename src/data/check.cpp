#include "data/check.h"

#include <memory>
#include <optional>
#include <utility>

#include "data/dbfile.h"
#include "data/idlines.h"
#include "data/intconv.h"
#include "data/names.h"

namespace velmora {
namespace {

constexpr std::size_t kMonsterFields = 53;
constexpr std::size_t kItemFields = 13;
constexpr std::size_t kMonsterDropSlots = 8;
constexpr std::size_t kMonsterRewardSlots = 3;
constexpr std::int32_t kMaxRate = 10000;
constexpr std::int32_t kMaxItemType = 10;

// The fields of one line as a load reads them, counted from 1, noting where
// the line ends: a field past the end reads "0", as it does for the load.
class LineFields {
  public:
    explicit LineFields(DbFile& file) : file_(file) {}

    void start() {
        field_ = 0;
        present_ = 0;
    }
    std::string_view next() {
        ++field_;
        if (present_ != 0) {
            return "0";
        }
        std::string_view text = file_.readField();
        std::optional<bool> ended = file_.atLineEndInBlock();
        if (!ended) {
            // Looking on reads the next block: the field is kept aside first.
            held_.assign(text);
            text = held_;
            ended = file_.atLineEnd();
        }
        if (*ended) {
            present_ = field_;
        }
        return text;
    }
    // The field read last.
    std::size_t field() const { return field_; }
    // How many fields the line held, once it has ended; 0 before.
    std::size_t present() const { return present_; }

  private:
    DbFile& file_;
    std::size_t field_ = 0;
    std::size_t present_ = 0;
    std::string held_;  // a field read before the next block
};

// The check of one file: where it is and what it found.
class FileCheck {
  public:
    FileCheck(std::string file, std::vector<Problem>& problems)
        : file_(std::move(file)), problems_(problems) {}

    void atLine(std::size_t line) { line_ = line; }
    void report(Severity severity, std::size_t field, std::string text) {
        problems_.push_back({severity, {file_, line_, field}, std::move(text)});
    }
    void warn(const LineFields& fields, std::string text) {
        report(Severity::Warning, fields.field(), std::move(text));
    }
    // The next field through the integer syntax; an error when it fails.
    std::optional<std::int32_t> integer(LineFields& fields) {
        return integer(fields, fields.next());
    }
    // The field read last, text, through the integer syntax.
    std::optional<std::int32_t> integer(const LineFields& fields, std::string_view text) {
        const std::optional<std::int32_t> value = tryToInt32(text);
        if (!value) {
            report(Severity::Error, fields.field(), errorBoxText(notInteger(text).message()));
        }
        return value;
    }
    // The next fields as integers, all of them valid.
    bool integers(LineFields& fields, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!integer(fields)) {
                return false;
            }
        }
        return true;
    }
    void name(LineFields& fields) {
        const std::string_view text = fields.next();
        if (text.size() > kNameMax) {
            warn(fields, "The name is " + std::to_string(text.size()) +
                             " bytes long: only its first " + std::to_string(kNameMax) +
                             " are kept.");
        }
    }

  private:
    std::string file_;
    std::vector<Problem>& problems_;
    std::size_t line_ = 0;
};

// A drop or reward slot: an item ID of some item row, a rate in 0..10000.
bool checkSlot(FileCheck& check, LineFields& fields, const IdLines* items, const char* slot) {
    const std::optional<std::int32_t> itemId = check.integer(fields);
    if (!itemId) {
        return false;
    }
    if (*itemId != 0 && items != nullptr && !items->contains(*itemId)) {
        check.warn(fields, "The " + std::string(slot) + " item " + std::to_string(*itemId) +
                               " is in no item row.");
    }
    const std::optional<std::int32_t> rate = check.integer(fields);
    if (!rate) {
        return false;
    }
    if (*itemId != 0 && (*rate < 0 || *rate > kMaxRate)) {
        check.warn(fields, "The " + std::string(slot) + " rate " + std::to_string(*rate) +
                               " is outside 0.." + std::to_string(kMaxRate) + ".");
    }
    return true;
}

// The columns after a monster's ID; false at an error.
bool checkMonsterColumns(FileCheck& check, LineFields& fields, const IdLines* items) {
    check.name(fields);
    check.name(fields);
    if (!check.integers(fields, 26)) {  // level to the 29th column
        return false;
    }
    for (std::size_t i = 0; i < kMonsterDropSlots; ++i) {
        if (!checkSlot(check, fields, items, "drop")) {
            return false;
        }
    }
    if (!check.integers(fields, 2)) {  // the MVP mark and the column after it
        return false;
    }
    for (std::size_t i = 0; i < kMonsterRewardSlots; ++i) {
        if (!checkSlot(check, fields, items, "MVP reward")) {
            return false;
        }
    }
    return true;
}

// The columns after an item's ID; false at an error.
bool checkItemColumns(FileCheck& check, LineFields& fields) {
    check.name(fields);
    check.name(fields);
    const std::optional<std::int32_t> type = check.integer(fields);
    if (!type) {
        return false;
    }
    if (*type < 0 || *type > kMaxItemType) {
        check.warn(fields, "The item type " + std::to_string(*type) + " is not one of 0.." +
                               std::to_string(kMaxItemType) + ".");
    }
    if (!check.integers(fields, 7)) {  // price to slots
        return false;
    }
    fields.next();  // the job mask, kept as text
    return check.integers(fields, 1);
}

// What differs between the two files.
struct FileKind {
    const char* filename;
    const char* rowName;  // "monster" or "item"
    std::size_t fieldCount;
    bool skipsFirstLine;
};

constexpr FileKind kMonsterFile{"mob_db.txt", "monster", kMonsterFields, false};
constexpr FileKind kItemFile{"item_db.txt", "item", kItemFields, true};

// The first line of item_db.txt is passed over: a data row there is lost.
void checkFirstLine(FileCheck& check, DbFile& file, LineFields& fields) {
    check.atLine(1);
    fields.start();
    const std::string_view first = fields.next();
    if (first != "0" && tryToInt32(first)) {
        check.warn(fields, "The first line is always passed over: the item " + std::string(first) +
                               " on it is lost.");
    }
    file.skipLine();
}

// Checks the lines of a file. columns checks a row's columns after its ID.
template <class Columns>
void checkLines(FileCheck& check, DbFile& file, const FileKind& kind, IdLines& ids,
                Columns columns) {
    LineFields fields(file);
    if (kind.skipsFirstLine) {
        checkFirstLine(check, file, fields);
    }
    do {
        const std::size_t line = file.linesPassed() + 1;
        check.atLine(line);
        fields.start();
        const std::string_view first = fields.next();
        if (first == "0") {
            file.skipLine();
            continue;
        }
        const std::optional<std::int32_t> id = check.integer(fields, first);
        if (id) {
            if (const std::size_t earlier = ids.add(*id, line)) {
                check.report(Severity::Warning, 1,
                             "The " + std::string(kind.rowName) + " ID " + std::to_string(*id) +
                                 " is already used on line " + std::to_string(earlier) + ".");
            }
        }
        if (id && columns(check, fields) && fields.present() != 0 &&
            fields.present() < kind.fieldCount) {
            check.report(Severity::Warning, fields.present() + 1,
                         "The line has " + std::to_string(fields.present()) + " of the " +
                             std::to_string(kind.fieldCount) + " fields of a " + kind.rowName +
                             " row: the others read as 0.");
        }
        file.skipLine();
    } while (!file.atEnd());
}

// Checks one file; returns the IDs of its rows, or nothing when it cannot be
// read from start to end.
template <class Columns>
std::optional<IdLines> checkFile(std::string_view databaseFolder, const FileKind& kind,
                                 std::vector<Problem>& problems, Columns columns) {
    FileCheck check(std::string(databaseFolder).append(kind.filename), problems);
    IdLines ids;
    std::unique_ptr<DbFile> file;
    try {
        file = std::make_unique<DbFile>(databaseFilePath(databaseFolder, kind.filename));
        checkLines(check, *file, kind, ids, columns);
    } catch (const AppError& e) {
        // A file error: of the open (the file as a whole) or of a read.
        const std::size_t line = file == nullptr ? 0 : file->linesPassed() + 1;
        check.atLine(line);
        check.report(Severity::Error, line == 0 ? 0 : 1, errorBoxText(e.message()));
        return std::nullopt;
    }
    return ids;
}

}  // namespace

CheckResult checkDatabase(std::string_view databaseFolder) {
    CheckResult result;
    // The items first: the monsters' slots name them.
    const std::optional<IdLines> items = checkFile(
        databaseFolder, kItemFile, result.items,
        [](FileCheck& check, LineFields& fields) { return checkItemColumns(check, fields); });
    const IdLines* const itemIds = items ? &*items : nullptr;
    checkFile(databaseFolder, kMonsterFile, result.monsters,
              [itemIds](FileCheck& check, LineFields& fields) {
                  return checkMonsterColumns(check, fields, itemIds);
              });
    return result;
}

std::string problemLine(const Problem& problem) {
    return placePrefix(problem.place) +
           (problem.severity == Severity::Error ? "error: " : "warning: ") + problem.text;
}

}  // namespace velmora
