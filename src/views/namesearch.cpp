/*
 * Matches typed text against picker names, ignoring ASCII case, whether a name is stored as ASCII,
 * UTF-8 or single-byte Windows-1252. NameQuery folds the text once and keeps a second folded
 * Windows-1252 copy when that differs. needle then chooses the bytes that suit each name's form.
 * NameIndex stores every folded name back to back, each ending in a NUL, along with start offsets.
 * This lets a single substring search run over the whole buffer, with each hit mapped back to a
 * picker position.
 */
#include "views/namesearch.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>

#include "views/encoding.h"

namespace velmora {

namespace {

bool isAscii(std::string_view text) {
    // Where char is signed, bytes 128 to 255 are negative, so only 0 to 127 pass.
    return std::ranges::all_of(text, [](char c) { return c >= 0; });
}

}  // namespace

NameForm nameForm(std::string_view name) {
    if (isAscii(name)) {
        return NameForm::Ascii;
    }
    // ASCII is tested first because ASCII text is also valid UTF-8.
    return isUtf8(name) ? NameForm::Utf8 : NameForm::Other;
}

namespace {

void foldInPlace(char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        // c - 'A' taken as unsigned char is below 26 only for 'A' to 'Z', which gain 32. For
        // example, 'Q' gives 16 and becomes 'q', while 'a' gives 32 and stays as it is.
        text[i] = static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 32 : 0));
    }
}

}  // namespace

std::string foldName(std::string_view text) {
    std::string out(text);
    foldInPlace(out.data(), out.size());
    return out;
}

NameQuery::NameQuery(std::string_view text)
    : utf8_(foldName(text)), oneForm_(isAscii(text) || !isUtf8(text)) {
    if (oneForm_) {
        cp1252_ = utf8_;
    } else if (const auto written = utf8ToCp1252(text)) {
        cp1252_ = foldName(*written);
    }
}

std::optional<std::string_view> NameQuery::needle(NameForm form) const {
    if (oneForm_) {
        return utf8_;
    }
    switch (form) {
        case NameForm::Ascii:
            return std::nullopt;  // the text holds bytes above 127, which such a name never holds
        case NameForm::Utf8:
            return utf8_;
        case NameForm::Other:
            break;
    }
    if (!cp1252_) {
        return std::nullopt;
    }
    return *cp1252_;
}

// Names are short: one is folded on the stack.
bool NameQuery::matches(std::string_view name) const {
    const auto bytes = needle(nameForm(name));
    if (!bytes) {
        return false;
    }
    constexpr std::size_t kShort = 64;
    // Longer names are folded into a heap string. Shorter ones use the stack buffer, of which only
    // name.size() bytes are read.
    if (name.size() > kShort) {
        return foldName(name).find(*bytes) != std::string::npos;
    }
    std::array<char, kShort> folded;
    std::copy(name.begin(), name.end(), folded.begin());
    foldInPlace(folded.data(), name.size());
    return std::string_view(folded.data(), name.size()).find(*bytes) != std::string_view::npos;
}

void NameIndex::add(std::string_view name) {
    const std::size_t start = names_.size();
    // The offset is taken before appending, so starts_[i] is the first byte of name i.
    starts_.push_back(start);
    forms_.push_back(nameForm(name));
    names_.append(name);
    names_ += '\0';
    // Only the name's bytes are folded; the NUL after them is left alone.
    foldInPlace(names_.data() + start, name.size());
}

std::vector<std::size_t> NameIndex::find(const NameQuery& query) const {
    if (query.empty()) {
        std::vector<std::size_t> all(forms_.size());
        std::iota(all.begin(), all.end(), std::size_t{0});
        return all;
    }
    // needle(Ascii) gives bytes only for a one-form query, and then those bytes serve every name.
    const auto any = query.needle(NameForm::Ascii);
    if (any) {  // one needle for every name
        return scan(*any, NameForm::Ascii, true);
    }
    std::vector<std::size_t> utf8;
    std::vector<std::size_t> other;
    if (const auto bytes = query.needle(NameForm::Utf8)) {
        utf8 = scan(*bytes, NameForm::Utf8, false);
    }
    if (const auto bytes = query.needle(NameForm::Other)) {
        other = scan(*bytes, NameForm::Other, false);
    }
    std::vector<std::size_t> found;
    found.reserve(utf8.size() + other.size());
    // Both lists hold ascending positions and never share one, since each name has a single form.
    // Merging them therefore keeps picker order.
    std::ranges::merge(utf8, other, std::back_inserter(found));
    return found;
}

// One search through all the names at once: each hit names the entry it lies
// in, and the search goes on at the next entry.
std::vector<std::size_t> NameIndex::scan(std::string_view needle, NameForm accepted,
                                         bool anyForm) const {
    std::vector<std::size_t> found;
    const std::string_view all = names_;
    std::size_t name = 0;
    for (std::size_t at = all.find(needle); at != std::string_view::npos;
         at = all.find(needle, at)) {
        // Hits only move forward, so name only grows. The final start entry pushed by the
        // constructor bounds the last name.
        while (starts_[name + 1] <= at) {
            ++name;
        }
        const std::size_t end = starts_[name + 1] - 1;  // the entry's NUL
        // A hit that reaches the NUL would span two names, so the search retries one byte later.
        if (at + needle.size() > end) {
            ++at;  // runs past the name: not a hit
            continue;
        }
        if (anyForm || forms_[name] == accepted) {
            found.push_back(name);
        }
        // Jumping past this name's NUL reports each name at most once.
        at = end + 1;
    }
    return found;
}

}  // namespace velmora
