#pragma once
// The invariants of a picker built over a loaded table: it lists rows of the
// table once each, in picker order, and every entry leads back to its row's ID
// through the views' own readers (entryId, findById).

#include <cstddef>
#include <string>
#include <vector>

#include "data/tables.h"
#include "fuzzing.h"
#include "views/monsterview.h"
#include "views/search.h"

namespace velmora::fuzz {

enum class Order { FileOrder, Alphabetical };

template <class Table>
void checkPicker(const Table& table, const std::vector<std::size_t>& rows, Order order) {
    std::vector<std::string> entries;
    std::vector<bool> seen(table.size(), false);
    for (const std::size_t row : rows) {
        FUZZ_CHECK(row < table.size());
        FUZZ_CHECK(!seen[row]);
        seen[row] = true;
        entries.push_back(pickerEntry(table[row].name2(), table[row].id));
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (order == Order::FileOrder) {
            FUZZ_CHECK(rows[i - 1] < rows[i]);
            continue;
        }
        FUZZ_CHECK(!pickerLess(entries[i], entries[i - 1]));
        if (!pickerLess(entries[i - 1], entries[i])) {
            FUZZ_CHECK(rows[i - 1] < rows[i]);  // equal entries keep file order
        }
    }
    const auto entryAt = [&entries](std::size_t i) { return entries[i]; };
    // A search scans the whole list: a few spread over it keep this linear.
    const std::size_t step = rows.size() / 8 + 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::int32_t id = table[rows[i]].id;
        FUZZ_CHECK(entryId(entries[i]) == id);
        if (i % step == 0) {
            const auto found = findById(entries.size(), entryAt, std::to_string(id));
            FUZZ_CHECK(found && *found <= i);
        }
    }
}

}  // namespace velmora::fuzz
