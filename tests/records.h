#pragma once
// Records made by hand for tests. A row's names live in its table's store, so a
// record that stands alone keeps its names in a table that lasts as long as
// the test program.

#include <initializer_list>

#include "data/tables.h"

namespace velmora::testing {

// rec with these names.
template <class Rec>
Rec withnames(const Rec& rec, const typename Rec::Names& names) {
    static Table<Rec> kept;
    return kept.add(rec, names);
}

// A table of copies of these records.
template <class Rec>
Table<Rec> tableof(std::initializer_list<Rec> recs) {
    Table<Rec> table;
    for (const Rec& rec : recs) {
        table.add(rec);
    }
    return table;
}

// A table of count copies of rec.
template <class Rec>
Table<Rec> tableof(std::size_t count, const Rec& rec) {
    Table<Rec> table;
    for (std::size_t i = 0; i < count; ++i) {
        table.add(rec);
    }
    return table;
}

}  // namespace velmora::testing
