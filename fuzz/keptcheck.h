#pragma once
// The invariant of a load that keeps only some rows: it gives exactly the rows
// of the whole load that its filter admits, in the same order, and fails with
// the same error.

#include <cstddef>
#include <string>

#include "data/tables.h"
#include "fuzzing.h"
#include "loaderror.h"

namespace velmora::fuzz {

inline bool sameRow(const MonsterRecord& a, const MonsterRecord& b) {
    return a.id == b.id && a.name1() == b.name1() && a.name2() == b.name2() && a.level == b.level &&
           a.hp == b.hp && a.baseExp == b.baseExp && a.mvp == b.mvp && a.size == b.size &&
           a.drops == b.drops && a.mvpDrops == b.mvpDrops;
}

inline bool sameRow(const ItemRecord& a, const ItemRecord& b) {
    return a.id == b.id && a.name1() == b.name1() && a.name2() == b.name2() &&
           a.jobMask() == b.jobMask() && a.itemType == b.itemType && a.price == b.price &&
           a.weight == b.weight && a.atk == b.atk && a.def == b.def && a.range == b.range &&
           a.slots == b.slots && a.gender == b.gender;
}

// whole and wholeError: the whole load's rows and error. load(table, keep)
// loads the same file keeping what keep admits; salt picks the filter.
template <class Table, class Load>
void checkKept(const Table& whole, const std::string& wholeError, Load load, std::size_t salt) {
    using Record = typename Table::value_type;
    const auto divisor = static_cast<std::int32_t>(salt % 3 + 2);
    const RowFilter<Record> keep = [divisor](const Record& row) { return row.id % divisor == 0; };
    Table kept;
    FUZZ_CHECK(test::loadError([&] { load(kept, keep); }) == wholeError);
    std::size_t next = 0;
    for (const Record& row : whole) {
        if (keep(row)) {
            FUZZ_CHECK(next < kept.size() && sameRow(kept[next], row));
            ++next;
        }
    }
    FUZZ_CHECK(next == kept.size());
}

}  // namespace velmora::fuzz
