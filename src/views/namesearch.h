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

// How a name's bytes are written, which decides how a search text is taken.
enum class NameForm : std::uint8_t { Ascii, Utf8, Other };
NameForm nameForm(std::string_view name);

// ASCII A-Z folded to a-z; every other byte as it is.
std::string foldName(std::string_view text);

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
    // The folded bytes a folded name of this form must contain, or nothing
    // when no such name can hold the text.
    std::optional<std::string_view> needle(NameForm form) const;
    // Whether name holds the text.
    bool matches(std::string_view name) const;

  private:
    std::string utf8_;                   // folded
    std::optional<std::string> cp1252_;  // folded; nothing when Windows-1252 cannot write the text
    bool oneForm_ = true;  // the same bytes for every name (ASCII, or not valid UTF-8)
};

// The names of a picker, folded once, so that each search of a search box is
// a scan of a few bytes per entry rather than a walk over the table.
class NameIndex {
  public:
    // rows are the table rows in picker order; the name part of an entry (the
    // entry less its final " (ID)") is the row's name2.
    template <class Table>
    NameIndex(const Table& table, const std::vector<std::size_t>& rows) {
        forms_.reserve(rows.size());
        starts_.reserve(rows.size() + 1);
        names_.reserve(rows.size() * kNameBytesGuess);
        // Alphabetical order visits the rows all over the table: rows are
        // fetched well ahead and their names a little ahead, so that the
        // misses overlap.
        constexpr std::size_t kRowAhead = 32;
        constexpr std::size_t kNameAhead = 8;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i + kRowAhead < rows.size()) {
                __builtin_prefetch(&table[rows[i + kRowAhead]]);
            }
            if (i + kNameAhead < rows.size()) {
                __builtin_prefetch(table[rows[i + kNameAhead]].name2().data());
            }
            add(table[rows[i]].name2());
        }
        starts_.push_back(names_.size());
    }

    // The picker positions whose names hold the text, in picker order.
    std::vector<std::size_t> find(const NameQuery& query) const;

  private:
    static constexpr std::size_t kNameBytesGuess = 24;  // a typical name and its NUL

    void add(std::string_view name);
    // The positions of the names of the accepted form that contain needle.
    std::vector<std::size_t> scan(std::string_view needle, NameForm accepted, bool anyForm) const;

    std::string names_;                // folded, each followed by a NUL
    std::vector<std::size_t> starts_;  // where each name starts, and the end
    std::vector<NameForm> forms_;
};

// The picker positions whose entries' names hold the text, in picker order,
// in one pass without an index: for a search that runs once.
template <class Table>
std::vector<std::size_t> findByName(const Table& table, const std::vector<std::size_t>& rows,
                                    const NameQuery& query) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (query.matches(table[rows[i]].name2())) {
            found.push_back(i);
        }
    }
    return found;
}

}  // namespace velmora
