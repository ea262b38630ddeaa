#pragma once
// Records made by hand for tests. A row's names live in its table's store, so a
// record that stands alone keeps its names in a table that lasts as long as
// the test program.

#include <initializer_list>

#include "data/tables.h"

namespace velmora::test {

// record with these names.
template <class Record>
Record withNames(const Record& record, const typename Record::Names& names) {
    static Table<Record> kept;
    return kept.add(record, names);
}

// A table of copies of these records.
template <class Record>
Table<Record> tableOf(std::initializer_list<Record> records) {
    Table<Record> table;
    for (const Record& record : records) {
        table.add(record);
    }
    return table;
}

// A table of count copies of record.
template <class Record>
Table<Record> tableOf(std::size_t count, const Record& record) {
    Table<Record> table;
    for (std::size_t i = 0; i < count; ++i) {
        table.add(record);
    }
    return table;
}

}  // namespace velmora::test
