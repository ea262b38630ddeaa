#pragma once
// Search by ID over picker entries, and cutting an ID out of a grid row text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables.h"

namespace velmora {

// Refusals of the searches and of the navigation between the two views.
inline constexpr std::string_view kNoSuchId = "No such ID.";
inline constexpr std::string_view kNotAtMonstersTab =
    "To do this, you have to be at the monsters tab.";
inline constexpr std::string_view kNotAtItemsTab = "To do this, you have to be at the items tab.";
inline constexpr std::string_view kNoMonsterToSearch = "How could I search, if there's no monster?";

// The 1-based position of the last c in text, 0 when c does not occur.
std::size_t lastPosition(std::string_view text, char c);

// The text after the last c, less the final character: the ID of a row text.
std::string cutId(std::string_view text, char c);

// Whether entry ends with "(" + idText + ")" (byte for byte, as typed).
bool entryHasId(std::string_view entry, std::string_view idText);

// The index of the first of count entries (entryAt(i) gives entry i) that ends
// with "(" + idText + ")", or nothing.
template <class EntryAt>
std::optional<std::size_t> findById(std::size_t count, EntryAt&& entryAt, std::string_view idText) {
    for (std::size_t i = 0; i < count; ++i) {
        if (entryHasId(entryAt(i), idText)) {
            return i;
        }
    }
    return std::nullopt;
}

// The ID that idText is when it is written as an entry writes IDs (decimal,
// a minus sign when negative, no leading zeros); nothing otherwise.
std::optional<std::int32_t> entryIdValue(std::string_view idText);

// findById over a picker whose entry i is pickerEntry of table[rows[i]]. An
// entry ends with "(", its ID, ")", so an idText without "(" can only match
// the entries of its own ID: those are found by comparing IDs, without making
// a million entry texts.
template <class Table>
std::optional<std::size_t> findPickerId(const Table& table, const std::vector<std::size_t>& rows,
                                        std::string_view idText) {
    if (idText.find('(') != std::string_view::npos) {
        return findById(
            rows.size(),
            [&](std::size_t i) { return pickerEntry(table[rows[i]].name2(), table[rows[i]].id); },
            idText);
    }
    const auto id = entryIdValue(idText);
    if (!id) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (table[rows[i]].id == *id) {
            return i;
        }
    }
    return std::nullopt;
}

// What a search by ID selects in a picker that lists, in file order, the rows
// of a table that listed(row) admits, and the record its entry names (the
// first row of the table with that ID, as findItem and findMonster give).
struct ListedMatch {
    std::size_t row;
    std::size_t record;
};

// findById over such a picker, done in one pass over the table without
// listing it: a command line that searches once need not pay for a million
// picker rows first.
template <class Table, class Listed>
std::optional<ListedMatch> findListedId(const Table& table, Listed&& listed,
                                        std::string_view idText) {
    if (idText.find('(') != std::string_view::npos) {
        const auto row = findById(
            table.size(),
            [&](std::size_t i) {
                // An unlisted row's empty text matches no idText.
                return listed(i) ? pickerEntry(table[i].name2(), table[i].id) : std::string();
            },
            idText);
        if (!row) {
            return std::nullopt;
        }
        std::size_t record = 0;
        while (table[record].id != table[*row].id) {
            ++record;
        }
        return ListedMatch{*row, record};
    }
    const auto id = entryIdValue(idText);
    if (!id) {
        return std::nullopt;
    }
    std::optional<std::size_t> record;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].id == *id) {
            record = record.value_or(i);
            if (listed(i)) {
                return ListedMatch{i, *record};
            }
        }
    }
    return std::nullopt;
}

}  // namespace velmora
