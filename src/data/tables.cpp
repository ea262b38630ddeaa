#include "data/tables.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <new>
#include <numeric>
#include <type_traits>

#include "data/dbfile.h"
#include "data/errors.h"
#include "data/intconv.h"
#include "data/together.h"

namespace velmora {

const std::array<std::string_view, 11> kItemTypeNames = {
    "Consumable, heals",
    "Unknown",
    "Consumable stuff",
    "ETC",
    "Weapon",
    "Armor stuff",
    "Card",
    "Cute pet egg",
    "Cute pet armor",
    "Unknown",
    "Arrow",
};

namespace {

// The columns of each file.
constexpr std::size_t kMonsterColumns = 53;
constexpr std::size_t kItemColumns = 13;
template <class Record>
constexpr std::size_t kColumnCount =
    std::is_same_v<Record, MonsterRecord> ? kMonsterColumns : kItemColumns;

// The columns of a line, read in order and converted. A line whose columns
// lie within the reader's block is split at once; any other is read field by
// field, which gives the same fields.
class Columns {
  public:
    Columns(DbFile& file, std::size_t count, NameWriter& names)
        : file_(file), count_(count), names_(names) {}

    // Starts the next line.
    void startLine() {
        split_ = file_.readFields({fields_.data(), count_});
        next_ = 0;
    }
    std::string_view field() { return split_ ? fields_[next_++] : (++next_, file_.readField()); }
    // The field read last, counted from 1 in its line: where an error lies.
    std::size_t fieldNumber() const { return next_; }
    // Starts the names of a row: where they go in the table's name store.
    const char* beginNames() { return names_.beginRow(); }
    // The next field as the row's next name; returns its size.
    std::uint8_t name() {
        static_assert(DbFile::kFieldPad >= 64);
        return split_ ? names_.appendPadded(fields_[next_++])
                      : (++next_, names_.append(file_.readField()));
    }
    std::int32_t int32() {
        return split_ ? DbFile::splitFieldToInt32(fields_[next_++]) : (++next_, file_.readInt());
    }
    // A field taken with field(), through the integer syntax.
    std::int32_t convert(std::string_view field) const {
        return split_ ? DbFile::splitFieldToInt32(field) : toInt32(field);
    }
    // A Byte keeps the low 8 bits of the converted value.
    std::uint8_t byte() { return static_cast<std::uint8_t>(static_cast<std::uint32_t>(int32())); }
    void slot(DropSlot& slot) {
        slot.itemId = int32();
        slot.rate = int32();
    }

  private:
    DbFile& file_;
    std::size_t count_;
    NameWriter& names_;
    std::array<std::string_view, kMonsterColumns> fields_;
    bool split_ = false;
    std::size_t next_ = 0;
};

// Fills one monster from the columns after its first field.
void readMonster(Columns& c, std::int32_t id, MonsterRecord& m) {
    m.id = id;
    m.nameBytes = c.beginNames();
    m.nameSizes[0] = c.name();
    m.nameSizes[1] = c.name();
    m.level = c.byte();
    m.hp = c.int32();
    m.col6 = c.int32();
    m.baseExp = c.int32();
    m.jobExp = c.int32();
    m.atkRange = c.byte();
    m.atk1 = c.int32();
    m.atk2 = c.int32();
    m.def = c.int32();
    m.mdef = c.int32();
    m.col14 = c.int32();
    m.col15 = c.int32();
    m.defPlus = c.int32();
    m.mdefPlus = c.int32();
    m.fleeBase = c.int32();
    m.luk = c.int32();
    m.col20 = c.byte();
    m.col21 = c.byte();
    m.size = c.byte();
    m.col23 = c.byte();
    m.col24 = c.byte();
    for (auto& col : m.col25To29) {
        col = c.int32();
    }
    for (auto& slot : m.drops) {
        c.slot(slot);
    }
    m.mvp = c.int32();
    m.col47 = c.int32();
    for (auto& slot : m.mvpDrops) {
        c.slot(slot);
    }
}

void readItem(Columns& c, std::int32_t id, ItemRecord& it) {
    it.id = id;
    it.nameBytes = c.beginNames();
    it.nameSizes[0] = c.name();
    it.nameSizes[1] = c.name();
    it.itemType = c.byte();
    it.price = c.int32();
    it.col6 = c.int32();
    it.weight = c.int32();
    it.atk = c.int32();
    it.def = c.int32();
    it.range = c.byte();
    it.slots = c.byte();
    it.nameSizes[2] = c.name();
    it.gender = c.byte();
}

// Where a pass puts its rows: a fixed slice of the table, filled in place.
// Each slice has a cache line of its own: the two threads count their rows
// at every row, and sharing a line would pass it to and fro between cores.
template <class Record>
struct alignas(64) Slice {
    Slice(Record* first, std::size_t size, NameWriter writer)
        : rows(first), capacity(size), names(std::move(writer)) {}

    Record* rows;
    std::size_t capacity;
    std::size_t filled = 0;
    std::size_t populated = 0;  // rows [0, populated) are faulted in
    // When set, the rows live in this vector, which grows as they come;
    // otherwise the slice has a fixed size.
    typename Table<Record>::Rows* spill = nullptr;
    bool overflow = false;     // the range held more rows than it had when counted
    bool endMark = false;      // the range ended at a character 26
    std::size_t lines = 0;     // the LFs of the range, once it is read whole
    std::exception_ptr error;  // its line counted from the range's start
    NameWriter names;          // where the rows' names go
};

// Faults in the pages of rows [from, to) of a slice in one call rather than one
// fault per page as the rows are written. A slice does it a little ahead of
// its fill, so that the pages the kernel has just zeroed are still in the
// cache when the rows are written into them. Only a speed-up: where the
// kernel cannot, the writes fault the pages in.
template <class Record>
void populate(const Slice<Record>& slice, std::size_t from, std::size_t to) {
#ifdef MADV_POPULATE_WRITE
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(slice.rows + from);
    const auto end = reinterpret_cast<std::uintptr_t>(slice.rows + std::min(to, slice.capacity));
    const std::uintptr_t first = (begin + page - 1) / page * page;
    if (end > first) {
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
#else
    (void)slice;
    (void)from;
    (void)to;
#endif
}

// How many rows a slice faults in at a time: about 256 KiB.
template <class Record>
constexpr std::size_t kPopulateRows = (std::size_t{256} << 10) / sizeof(Record);

// Makes room in a slice for its next row; false when a slice of fixed size is full.
template <class Record>
bool makeRoom(Slice<Record>& slice) {
    if (slice.filled == slice.capacity) {
        if (slice.spill == nullptr) {
            return false;
        }
        slice.spill->resize(std::max<std::size_t>(64, 2 * slice.capacity));
        slice.rows = slice.spill->data();
        slice.capacity = slice.spill->size();
    }
    if (slice.filled == slice.populated) {
        slice.populated = std::min(slice.filled + kPopulateRows<Record>, slice.capacity);
        populate(slice, slice.filled, slice.populated);
    }
    return true;
}

// Reads the lines of a range into a slice: every line whose first field is
// not "0" becomes a row, counted only when complete and kept (when there is a
// filter).
template <class Record, class ReadRow>
void readLines(DbFile& file, Columns& columns, bool skipFirstLine, Slice<Record>& slice,
               ReadRow readRow, const RowFilter<Record>* keep) {
    if (skipFirstLine) {
        file.skipLine();
    }
    do {
        columns.startLine();
        const std::string_view first = columns.field();
        if (first != "0") {
            if (!makeRoom(slice)) {
                slice.overflow = true;
                return;
            }
            // A row not kept is written over by the next, names and all.
            Record& row = slice.rows[slice.filled];
            readRow(columns, columns.convert(first), row);
            if (keep == nullptr || (*keep)(row)) {
                slice.names.endRow();
                ++slice.filled;
            }
        }
        file.skipLine();
    } while (!file.atEnd());
    slice.endMark = file.endMark();
}

// Fills a slice from one range of a file; an error is kept with its line
// (counted from the range's start) and field.
template <class Record, class ReadRow>
void fillSlice(const OpenDbFile& opened, ByteRange range, bool skipFirstLine, Slice<Record>& slice,
               ReadRow readRow, const RowFilter<Record>* keep = nullptr) {
    try {
        DbFile file(opened, range);
        Columns columns(file, kColumnCount<Record>, slice.names);
        try {
            readLines(file, columns, skipFirstLine, slice, readRow, keep);
        } catch (AppError& e) {
            e.setLine(file.linesPassed() + 1, columns.fieldNumber());
            throw;
        }
        slice.lines = file.linesPassed();
    } catch (...) {
        slice.error = std::current_exception();
    }
}

// One front-to-back pass over the whole file: count, then fill.
template <class Record, class ReadRow>
void loadWhole(const OpenDbFile& file, bool skipFirstLine, Table<Record>& table, ReadRow readRow) {
    auto& rows = table.rows();
    for (;;) {
        rows.resize(countRows(file, ByteRange{}));
        Slice<Record> all{rows.data(), rows.size(), table.names().writer(0, 1)};
        fillSlice(file, ByteRange{}, skipFirstLine, all, readRow);
        table.names().adopt(all.names);
        if (all.overflow) {
            table.names().recycle();
            continue;  // the file grew between the count and the fill
        }
        rows.resize(all.filled);
        if (all.error) {
            std::rethrow_exception(all.error);
        }
        return;
    }
}

// Files of this size and more are read in two halves at once.
constexpr std::uint64_t kSplitSize = std::uint64_t{1} << 20;

// The rows of the second half of a file that follow the first half's: none
// when a single front-to-back pass would have stopped in the first half, at
// an error or a character 26.
template <class Record>
std::size_t tailCount(const Slice<Record>& head, const Slice<Record>& tail) {
    return head.error || head.endMark ? 0 : tail.filled;
}

// Throws a slice's error, its line counted from the file's start: the slice
// starts after linesBefore lines.
[[noreturn]] void rethrowAfter(const std::exception_ptr& error, std::size_t linesBefore) {
    try {
        std::rethrow_exception(error);
    } catch (AppError& e) {
        if (e.place().line != 0) {
            e.setLine(e.place().line + linesBefore, e.place().field);
        }
        throw;
    }
}

// Throws the error that a single front-to-back pass would have met first.
template <class Record>
void rethrowFirst(const Slice<Record>& head, const Slice<Record>& tail) {
    if (head.error) {
        std::rethrow_exception(head.error);
    }
    if (!head.endMark && tail.error) {
        rethrowAfter(tail.error, head.lines);
    }
}

// Large files are read in two halves at once, one on each core. Only the
// first half's rows are counted beforehand, each thread counting one of its
// quarters: that count is where the second half's rows go, and the second
// half gets room for a quarter more rows than the first half's density
// promises. The rows and the error are those a single front-to-back pass
// gives: the first half's error wins, a character 26 in it ends the file, and
// the second half's rows follow the first half's. Returns false, leaving rows
// empty, when a half held more rows than it had room for (the file changed,
// or its second half is much denser) or the room could not be allocated: the
// file is then read whole.
template <class Record, class ReadRow>
bool loadHalves(const OpenDbFile& file, const std::vector<ByteRange>& quarters, bool skipFirstLine,
                Table<Record>& table, ReadRow readRow) {
    auto& rows = table.rows();
    const ByteRange first{quarters[0].begin, quarters[1].end};
    const ByteRange second{quarters[2].begin, quarters[3].end};
    std::size_t firstRows = 0;
    std::size_t secondQuarterRows = 0;
    std::exception_ptr secondQuarterError;
    together([&] { firstRows = countRows(file, quarters[0]); },
             [&] {
                 try {
                     secondQuarterRows = countRows(file, quarters[1]);
                 } catch (...) {
                     secondQuarterError = std::current_exception();
                 }
             });
    if (secondQuarterError) {
        std::rethrow_exception(secondQuarterError);
    }
    firstRows += secondQuarterRows;
    const double density =
        static_cast<double>(firstRows) / static_cast<double>(first.end - first.begin);
    // The last quarter runs to the end of the file, wherever that is then; the
    // quarters are cut at equal shares, so it is about as long as the third.
    const std::uint64_t secondSize = 2 * (quarters[2].end - quarters[2].begin);
    const auto room = static_cast<std::size_t>(density * static_cast<double>(secondSize) * 1.25) +
                      std::size_t{1024};
    try {
        rows.resize(firstRows + room);
    } catch (const std::bad_alloc&) {
        return false;  // the room was too much to ask; the exact count may fit
    }

    Slice<Record> head{rows.data(), firstRows, table.names().writer(0, 2)};
    Slice<Record> tail{rows.data() + firstRows, room, table.names().writer(1, 2)};
    together([&] { fillSlice(file, first, skipFirstLine, head, readRow); },
             [&] { fillSlice(file, second, false, tail, readRow); });
    table.names().adopt(head.names);
    table.names().adopt(tail.names);
    if (head.overflow || tail.overflow) {
        rows.clear();
        table.names().recycle();
        return false;
    }
    const std::size_t tailRows = tailCount(head, tail);
    if (head.filled < head.capacity) {
        std::move(tail.rows, tail.rows + tailRows, rows.data() + head.filled);
    }
    rows.resize(head.filled + tailRows);
    rethrowFirst(head, tail);
    return true;
}

// A load with a filter, which keeps few rows as a rule: the file in two
// halves at once as above, but with no count beforehand, each half's kept
// rows growing in a vector of their own.
template <class Record, class ReadRow>
void loadKept(const OpenDbFile& file, bool skipFirstLine, Table<Record>& table, ReadRow readRow,
              const RowFilter<Record>& keep) {
    auto& rows = table.rows();
    typename Table<Record>::Rows secondRows;
    Slice<Record> head{rows.data(), rows.size(), table.names().writer(0, 2)};
    head.spill = &rows;
    Slice<Record> tail{nullptr, 0, table.names().writer(1, 2)};
    tail.spill = &secondRows;
    const std::vector<ByteRange> halves = splitLines(file, 2, kSplitSize);
    if (halves.size() == 2) {
        together([&] { fillSlice(file, halves[0], skipFirstLine, head, readRow, &keep); },
                 [&] { fillSlice(file, halves[1], false, tail, readRow, &keep); });
    } else {
        fillSlice(file, halves[0], skipFirstLine, head, readRow, &keep);
    }
    table.names().adopt(head.names);
    table.names().adopt(tail.names);
    rows.resize(head.filled);
    const auto tailRows = static_cast<std::ptrdiff_t>(tailCount(head, tail));
    rows.insert(rows.end(), secondRows.begin(), secondRows.begin() + tailRows);
    rethrowFirst(head, tail);
}

// Frees the name blocks of the load before that this load did not write again,
// however the load ends.
class DropSpares {
  public:
    explicit DropSpares(NameStore& store) : store_(store) {}
    ~DropSpares() { store_.dropSpares(); }
    DropSpares(const DropSpares&) = delete;
    DropSpares& operator=(const DropSpares&) = delete;

  private:
    NameStore& store_;
};

// One load of the rows from the open file, every pass reading it.
template <class Record, class ReadRow>
void loadOpened(const OpenDbFile& file, bool skipFirstLine, Table<Record>& table, ReadRow readRow,
                const RowFilter<Record>& keep) {
    if (keep) {
        loadKept(file, skipFirstLine, table, readRow, keep);
        return;
    }
    const std::vector<ByteRange> quarters = splitLines(file, 4, kSplitSize);
    if (quarters.size() == 4 && loadHalves(file, quarters, skipFirstLine, table, readRow)) {
        return;
    }
    loadWhole(file, skipFirstLine, table, readRow);
}

// The file is opened once and every pass reads that one descriptor; a file
// written to during the load is read again once, then refused: the rows are
// never a mix of two versions.
template <class Record, class ReadRow>
void loadRows(std::string_view databaseFolder, std::string_view filename, bool skipFirstLine,
              Table<Record>& table, ReadRow readRow, const RowFilter<Record>& keep) {
    const DropSpares dropSpares(table.names());
    const auto discard = [&table] {
        table.rows().clear();
        table.names().recycle();  // the blocks are written again, not faulted in anew
    };
    discard();  // a file that cannot be opened leaves the table empty too
    try {
        readUnchanged(
            databaseFilePath(databaseFolder, filename),
            [&](const OpenDbFile& file) {
                discard();
                loadOpened(file, skipFirstLine, table, readRow, keep);
            },
            discard);
    } catch (AppError& e) {
        e.setFile(std::string(databaseFolder).append(filename));
        throw;
    }
}

void setNames(MonsterRecord& record, NameWriter& writer, const MonsterRecord::Names& names) {
    record.nameSizes = {writer.append(names.name1), writer.append(names.name2)};
}

void setNames(ItemRecord& record, NameWriter& writer, const ItemRecord::Names& names) {
    record.nameSizes = {writer.append(names.name1), writer.append(names.name2),
                        writer.append(names.jobMask)};
}

}  // namespace

void loadMonsters(std::string_view databaseFolder, MonsterTable& monsters,
                  const RowFilter<MonsterRecord>& keep) {
    loadRows(databaseFolder, "mob_db.txt", false, monsters, readMonster, keep);
}

void loadItems(std::string_view databaseFolder, ItemTable& items,
               const RowFilter<ItemRecord>& keep) {
    loadRows(databaseFolder, "item_db.txt", true, items, readItem, keep);
}

template <class Record>
Record& Table<Record>::add(const Record& record, const typename Record::Names& names) {
    NameWriter& writer = names_.appender();
    Record row = record;
    row.nameBytes = writer.beginRow();
    setNames(row, writer, names);
    writer.endRow();
    rows_.push_back(row);
    return rows_.back();
}

template class Table<MonsterRecord>;
template class Table<ItemRecord>;

bool itemListed(std::uint8_t itemType, const ItemFilter& filter) {
    switch (itemType) {
        case 0:
        case 2:
            return filter.consumable;
        case 3:
            return filter.etc;
        case 4:
        case 10:
            return filter.weapons;
        case 5:
            return filter.armors;
        case 6:
            return filter.cards;
        case 7:
        case 8:
            return filter.pets;
        default:
            return false;
    }
}

namespace {

// The end of a picker entry: " (", the ID in decimal, ")".
using IdSuffix = std::array<char, 14>;  // " (", up to 11 characters, ")"

std::string_view idSuffix(std::int32_t id, IdSuffix& out) {
    char* p = out.data();
    *p++ = ' ';
    *p++ = '(';
    p = std::to_chars(p, out.data() + out.size() - 1, id).ptr;  // room kept for ")"
    *p++ = ')';
    return {out.data(), static_cast<std::size_t>(p - out.data())};
}

// A byte of an entry as the picker orders it: A-Z folded to a-z.
unsigned char fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// The picker entry of a row, written into a buffer of fixed size.
static_assert(kEntryMax == kNameMax + std::tuple_size_v<IdSuffix>);
using EntryText = std::array<char, kEntryMax>;

std::string_view writeEntry(std::string_view name2, std::int32_t id, EntryText& out) {
    return {out.data(),
            static_cast<std::size_t>(velmora::writeEntry(out.data(), name2, id) - out.data())};
}

}  // namespace

char* writeEntry(char* out, std::string_view name2, std::int32_t id) {
    IdSuffix suffix;
    const std::string_view end = idSuffix(id, suffix);
    out = std::copy_n(name2.data(), name2.size(), out);
    return std::copy(end.begin(), end.end(), out);
}

std::string pickerEntry(std::string_view name2, std::int32_t id) {
    IdSuffix suffix;
    std::string entry(name2);
    entry += idSuffix(id, suffix);
    return entry;
}

namespace {

// Picker order as a three-way comparison: below 0 when a comes first.
int pickerCompare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (fold(a[i]) != fold(b[i])) {
            return fold(a[i]) < fold(b[i]) ? -1 : 1;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace

bool pickerLess(std::string_view a, std::string_view b) {
    return pickerCompare(a, b) < 0;
}

namespace {

// A row with the first 16 bytes of its folded entry as two big-endian words,
// padded with zeros: comparing them orders most rows without looking further.
struct SortKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::size_t row = 0;
};

template <class Table>
SortKey sortKey(const Table& table, std::size_t row) {
    EntryText buffer;
    const std::string_view text = writeEntry(table[row].name2(), table[row].id, buffer);
    SortKey key{0, 0, row};
    for (std::size_t i = 0; i < 16; ++i) {
        const unsigned byte = i < text.size() ? fold(text[i]) : 0u;
        std::uint64_t& word = i < 8 ? key.high : key.low;
        word = word << 8 | byte;
    }
    return key;
}

// Below this many rows a second thread costs more than it saves.
constexpr std::size_t kParallelRows = std::size_t{1} << 15;

// Runs work(part, begin, end) over the rows [0, n): as one part, or as two
// halves at once when there are many rows. Returns where the second part
// starts (n when there is one part).
template <class Work>
std::size_t inHalves(std::size_t n, Work work) {
    if (n < kParallelRows) {
        work(0, 0, n);
        return n;
    }
    const std::size_t half = n / 2;
    together([&] { work(0, 0, half); }, [&] { work(1, half, n); });
    return half;
}

// Whether row a comes before row b in picker order, when the first 16 bytes
// of their entries tie; equal entries keep file order. Out of the sort's
// inner loop, which compares the keys alone.
template <class Table>
bool tiedLess(const Table& table, std::size_t a, std::size_t b) {
    EntryText bufferA;
    EntryText bufferB;
    const std::string_view textA = writeEntry(table[a].name2(), table[a].id, bufferA);
    const std::string_view textB = writeEntry(table[b].name2(), table[b].id, bufferB);
    const int order = pickerCompare(textA, textB);
    return order != 0 ? order < 0 : a < b;
}

// Sorts rows by their picker entries (the order of pickerLess); equal entries
// keep file order.
template <class Table>
void sortByEntry(const Table& table, std::vector<std::size_t>& rows) {
    const auto less = [&table](const SortKey& a, const SortKey& b) {
        if (a.high != b.high || a.low != b.low) {
            return a.high != b.high ? a.high < b.high : a.low < b.low;
        }
        return tiedLess(table, a.row, b.row);
    };
    std::vector<SortKey, RowAllocator<SortKey>> keys(rows.size());  // each key written below
    const std::size_t half =
        inHalves(rows.size(), [&](std::size_t /*part*/, std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                keys[i] = sortKey(table, rows[i]);
            }
            const auto first = keys.begin() + static_cast<std::ptrdiff_t>(begin);
            std::sort(first, first + static_cast<std::ptrdiff_t>(end - begin), less);
        });
    std::inplace_merge(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(half), keys.end(),
                       less);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = keys[i].row;
    }
}

}  // namespace

std::vector<std::size_t> monsterPickerRows(const MonsterTable& monsters) {
    std::vector<std::size_t> rows(monsters.size());
    std::iota(rows.begin(), rows.end(), std::size_t{0});
    sortByEntry(monsters, rows);
    return rows;
}

std::vector<std::size_t> itemPickerRows(const ItemTable& items, const ItemFilter& filter,
                                        ItemOrder order) {
    // The types are mixed at random in a real file: a table lookup and an
    // unconditional store keep the scan free of mispredicted branches.
    std::array<bool, 256> listed{};
    for (std::size_t type = 0; type < listed.size(); ++type) {
        listed[type] = itemListed(static_cast<std::uint8_t>(type), filter);
    }
    // Each part lists its rows from its own start, then the second part's
    // follow the first's.
    std::vector<std::size_t> rows(items.size());
    std::array<std::size_t, 2> listedRows{};
    const std::size_t half =
        inHalves(items.size(), [&](std::size_t part, std::size_t begin, std::size_t end) {
            std::size_t count = begin;
            for (std::size_t i = begin; i < end; ++i) {
                rows[count] = i;
                count += static_cast<std::size_t>(listed[items[i].itemType]);
            }
            listedRows[part] = count - begin;
        });
    if (listedRows[0] != half) {
        const auto second = rows.begin() + static_cast<std::ptrdiff_t>(half);
        std::copy(second, second + static_cast<std::ptrdiff_t>(listedRows[1]),
                  rows.begin() + static_cast<std::ptrdiff_t>(listedRows[0]));
    }
    rows.resize(listedRows[0] + listedRows[1]);
    if (order == ItemOrder::Alphabetical) {
        sortByEntry(items, rows);
    }
    return rows;
}

}  // namespace velmora
