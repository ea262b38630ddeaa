#pragma once
// Find by name: the picker entries whose names hold a search text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Refusal of a search by name that finds nothing.
inline constexpr std::string_view kNoSuchName = "No such name.";

// A search text, ready to match names. A name holds it when the name's bytes
// contain the text's bytes after both have ASCII A-Z folded to a-z (other
// bytes compare exactly); the text is taken as UTF-8 for a name that is valid
// UTF-8, else as Windows-1252. An empty text matches every name.
class NameQuery {
  public:
    // text: the typed text as UTF-8. Bytes that are not valid UTF-8 are taken
    // as they are, whatever the name.
    explicit NameQuery(std::string_view text);

    bool empty() const { return utf8_.empty(); }
    // Whether name holds the text.
    bool matches(std::string_view name) const;

  private:
    std::string utf8_;                   // folded
    std::optional<std::string> cp1252_;  // folded; nothing when Windows-1252 cannot write the text
    bool oneform_ = true;  // the same bytes for every name (ASCII, or not valid UTF-8)
};

// The picker positions whose entries' names hold the text, in picker order.
// rows are the table rows in picker order; the name part of an entry (the
// entry less its final " (ID)") is the row's name2.
template <class Table>
std::vector<std::size_t> findbyname(const Table& table, const std::vector<std::size_t>& rows,
                                    const NameQuery& query) {
    std::vector<std::size_t> found;
    if (query.empty()) {
        found.resize(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            found[i] = i;
        }
        return found;
    }
    // The table is read in file order and the picker order only looks the
    // answers up: an alphabetical walk over a million rows would miss the
    // cache at nearly every one.
    std::vector<std::uint8_t> holds(table.size());
    for (std::size_t row = 0; row < table.size(); ++row) {
        holds[row] = query.matches(table[row].name2()) ? 1 : 0;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (holds[rows[i]] != 0) {
            found.push_back(i);
        }
    }
    return found;
}

}  // namespace velmora
