#pragma once
// The monster and item tables, what loads them, and the picker entries.
//
// A load fills the table with exactly the complete rows it read, in file
// order: on success every data row, after an error the rows before the
// failing one (the error is then rethrown). Nothing of an earlier load stays.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/bigblock.h"
#include "data/names.h"

namespace velmora {

struct DropSlot {
    std::int32_t itemId = 0;
    std::int32_t rate = 0;  // hundredths of a percent; 10000 is 100 %

    bool operator==(const DropSlot&) const = default;
};

// One line of mob_db.txt, 53 columns. The two names lie in the table's name
// store (nameBytes: name1, then name2; nameSizes: their sizes), so that a
// row holds only numbers and a pointer.
struct MonsterRecord {
    const char* nameBytes = nullptr;
    std::int32_t id = 0;
    std::int32_t hp = 0;
    std::int32_t col6 = 0;
    std::int32_t baseExp = 0;
    std::int32_t jobExp = 0;
    std::int32_t atk1 = 0;
    std::int32_t atk2 = 0;
    std::int32_t def = 0;
    std::int32_t mdef = 0;
    std::int32_t col14 = 0;
    std::int32_t col15 = 0;
    std::int32_t defPlus = 0;
    std::int32_t mdefPlus = 0;
    std::int32_t fleeBase = 0;
    std::int32_t luk = 0;
    std::array<std::int32_t, 5> col25To29{};
    std::array<DropSlot, 8> drops{};
    std::int32_t mvp = 0;
    std::int32_t col47 = 0;
    std::array<DropSlot, 3> mvpDrops{};
    std::uint8_t level = 0;
    std::uint8_t atkRange = 0;
    std::uint8_t col20 = 0;
    std::uint8_t col21 = 0;
    std::uint8_t size = 0;
    std::uint8_t col23 = 0;
    std::uint8_t col24 = 0;
    std::array<std::uint8_t, 2> nameSizes{};

    std::string_view name1() const { return {nameBytes, nameSizes[0]}; }
    std::string_view name2() const { return {nameBytes + nameSizes[0], nameSizes[1]}; }

    // What a row added by hand names.
    struct Names {
        std::string_view name1;
        std::string_view name2;
    };
};

// One line of item_db.txt, the 13 columns that are read; the names as for
// MonsterRecord: name1, name2, then jobMask (the field's text, not converted).
struct ItemRecord {
    const char* nameBytes = nullptr;
    std::int32_t id = 0;
    std::int32_t price = 0;
    std::int32_t col6 = 0;
    std::int32_t weight = 0;  // tenths
    std::int32_t atk = 0;
    std::int32_t def = 0;
    std::uint8_t itemType = 0;
    std::uint8_t range = 0;
    std::uint8_t slots = 0;
    std::uint8_t gender = 0;
    std::array<std::uint8_t, 3> nameSizes{};

    std::string_view name1() const { return {nameBytes, nameSizes[0]}; }
    std::string_view name2() const { return {nameBytes + nameSizes[0], nameSizes[1]}; }
    std::string_view jobMask() const {
        return {nameBytes + nameSizes[0] + nameSizes[1], nameSizes[2]};
    }

    struct Names {
        std::string_view name1;
        std::string_view name2;
        std::string_view jobMask;
    };
};

inline MonsterRecord::Names namesOf(const MonsterRecord& record) {
    return {record.name1(), record.name2()};
}
inline ItemRecord::Names namesOf(const ItemRecord& record) {
    return {record.name1(), record.name2(), record.jobMask()};
}

// A million items are a table of this size and their names: the row itself
// carries no name bytes.
static_assert(sizeof(ItemRecord) <= 40 && sizeof(MonsterRecord) <= 200);

static_assert(std::is_aggregate_v<MonsterRecord> &&
              std::is_trivially_destructible_v<MonsterRecord>);
static_assert(std::is_aggregate_v<ItemRecord> && std::is_trivially_destructible_v<ItemRecord>);

// A table: its rows in file order and the store their names lie in. It can be
// moved, not copied: the rows point into its own store.
template <class Record>
class Table {
  public:
    using Rows = std::vector<Record, RowAllocator<Record>>;
    using value_type = Record;
    using const_iterator = typename Rows::const_iterator;

    Table() = default;
    Table(Table&&) noexcept = default;
    Table& operator=(Table&&) noexcept = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const Record& operator[](std::size_t row) const { return rows_[row]; }
    Record& operator[](std::size_t row) { return rows_[row]; }
    const Record& at(std::size_t row) const { return rows_.at(row); }
    const Record& front() const { return rows_.front(); }
    const Record& back() const { return rows_.back(); }
    const_iterator begin() const { return rows_.begin(); }
    const_iterator end() const { return rows_.end(); }

    // Appends a row with record's numbers and these names, each cut to its first
    // kNameMax bytes, as a load would store them.
    Record& add(const Record& record, const typename Record::Names& names);
    // Appends a copy of a row of any table, its names copied into this one's store.
    Record& add(const Record& record) { return add(record, namesOf(record)); }

    // What a load rebuilds: the rows, and the store their names go to.
    Rows& rows() { return rows_; }
    NameStore& names() { return names_; }

  private:
    Rows rows_;
    NameStore names_;
};

using MonsterTable = Table<MonsterRecord>;
using ItemTable = Table<ItemRecord>;

// The names of the item types 0 to 10 (1 and 9 are both "Unknown").
extern const std::array<std::string_view, 11> kItemTypeNames;

// Which of the rows a load reads it keeps. Every row is still read and
// checked, so a load gives the same error at the same row whatever it keeps:
// a command that needs a few rows then spends no memory on the others.
template <class Record>
using RowFilter = std::function<bool(const Record&)>;

// Reads databaseFolder + "mob_db.txt" into monsters (every line whose first field is not
// "0", or those of them that keep admits, in file order). Throws FileError or
// ConvertError; monsters then holds the complete rows before it.
void loadMonsters(std::string_view databaseFolder, MonsterTable& monsters,
                  const RowFilter<MonsterRecord>& keep = {});

// Reads databaseFolder + "item_db.txt" into items as loadMonsters does, passing over its
// first line.
void loadItems(std::string_view databaseFolder, ItemTable& items,
               const RowFilter<ItemRecord>& keep = {});

// The six type filters of the item picker.
struct ItemFilter {
    bool consumable = true;  // types 0, 2
    bool armors = true;      // type 5
    bool weapons = true;     // types 4, 10
    bool cards = true;       // type 6
    bool etc = true;         // type 3
    bool pets = true;        // types 7, 8
};

// Whether an item of this type is listed under filter (types 1, 9, 11+ never are).
bool itemListed(std::uint8_t itemType, const ItemFilter& filter);

enum class ItemOrder { Database, Alphabetical };

// A picker entry: name2, " (", id in decimal, ")".
std::string pickerEntry(std::string_view name2, std::int32_t id);

// The longest picker entry of a row: its name, " (", an ID of up to 11
// characters, ")".
inline constexpr std::size_t kEntryMax = kNameMax + 14;

// Writes the picker entry of a row (name2 at most kNameMax bytes) at out;
// returns where it ends.
char* writeEntry(char* out, std::string_view name2, std::int32_t id);

// Writes the picker entries of table rows in this order, one a line, through
// write(std::string_view), about 64 KiB at a time: a listing of a million
// entries makes no string per entry. Returns how many entries it wrote.
template <class Table, class Rows, class Write>
std::size_t writeEntries(const Table& table, const Rows& rows, Write&& write) {
    std::vector<char> buffer(std::size_t{64} << 10);
    char* const start = buffer.data();
    char* const full = start + buffer.size() - (kEntryMax + 1);
    char* p = start;
    std::size_t written = 0;
    for (const std::size_t row : rows) {
        if (p > full) {
            write(std::string_view(start, static_cast<std::size_t>(p - start)));
            p = start;
        }
        p = writeEntry(p, table[row].name2(), table[row].id);
        *p++ = '\n';
        ++written;
    }
    write(std::string_view(start, static_cast<std::size_t>(p - start)));
    return written;
}

// Picker order of texts: bytes compared unsigned with A-Z folded to a-z,
// ties broken by the unfolded bytes.
bool pickerLess(std::string_view a, std::string_view b);

// The row indexes of monsters in monster picker order (alphabetical).
std::vector<std::size_t> monsterPickerRows(const MonsterTable& monsters);

// The row indexes of the listed items, in file order or alphabetical.
std::vector<std::size_t> itemPickerRows(const ItemTable& items, const ItemFilter& filter,
                                        ItemOrder order);

}  // namespace velmora
