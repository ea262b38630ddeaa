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
std::size_t backid(std::string_view text, char c);

// The text after the last c, less the final character: the ID of a row text.
std::string cutid(std::string_view text, char c);

// Whether entry ends with "(" + idtext + ")" (byte for byte, as typed).
bool entryhasid(std::string_view entry, std::string_view idtext);

// The index of the first of count entries (entryat(i) gives entry i) that ends
// with "(" + idtext + ")", or nothing.
template <class EntryAt>
std::optional<std::size_t> findbyid(std::size_t count, EntryAt&& entryat, std::string_view idtext) {
    for (std::size_t i = 0; i < count; ++i) {
        if (entryhasid(entryat(i), idtext)) {
            return i;
        }
    }
    return std::nullopt;
}

// The ID that idtext is when it is written as an entry writes IDs (decimal,
// a minus sign when negative, no leading zeros); nothing otherwise.
std::optional<std::int32_t> entryidvalue(std::string_view idtext);

// findbyid over a picker whose entry i is pickerentry of table[rows[i]]. An
// entry ends with "(", its ID, ")", so an idtext without "(" can only match
// the entries of its own ID: those are found by comparing IDs, without making
// a million entry texts.
template <class Table>
std::optional<std::size_t> findpickerid(const Table& table, const std::vector<std::size_t>& rows,
                                        std::string_view idtext) {
    if (idtext.find('(') != std::string_view::npos) {
        return findbyid(
            rows.size(),
            [&](std::size_t i) { return pickerentry(table[rows[i]].name2(), table[rows[i]].id); },
            idtext);
    }
    const auto id = entryidvalue(idtext);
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
// first row of the table with that ID, as finditem and findmob give).
struct ListedMatch {
    std::size_t row;
    std::size_t record;
};

// findbyid over such a picker, done in one pass over the table without
// listing it: a command line that searches once need not pay for a million
// picker rows first.
template <class Table, class Listed>
std::optional<ListedMatch> findlistedid(const Table& table, Listed&& listed,
                                        std::string_view idtext) {
    if (idtext.find('(') != std::string_view::npos) {
        const auto row = findbyid(
            table.size(),
            [&](std::size_t i) {
                // An unlisted row's empty text matches no idtext.
                return listed(i) ? pickerentry(table[i].name2(), table[i].id) : std::string();
            },
            idtext);
        if (!row) {
            return std::nullopt;
        }
        std::size_t record = 0;
        while (table[record].id != table[*row].id) {
            ++record;
        }
        return ListedMatch{*row, record};
    }
    const auto id = entryidvalue(idtext);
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
