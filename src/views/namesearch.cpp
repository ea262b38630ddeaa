#include "views/namesearch.h"

#include <algorithm>
#include <array>

#include "views/encoding.h"

namespace velmora {

namespace {

char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), fold);
    return out;
}

bool isascii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c >= 0; });
}

// Whether name, folded, contains needle (already folded). Names are short: a
// name up to 64 bytes is folded on the stack in one pass the compiler can
// vectorise.
bool foldedcontains(std::string_view name, std::string_view needle) {
    constexpr std::size_t kShort = 64;
    if (name.size() > kShort) {
        return folded(name).find(needle) != std::string::npos;
    }
    std::array<char, kShort> buffer;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        buffer[i] = static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 32 : 0));
    }
    return std::string_view(buffer.data(), name.size()).find(needle) != std::string_view::npos;
}

}  // namespace

NameQuery::NameQuery(std::string_view text)
    : utf8_(folded(text)), oneform_(isascii(text) || !isutf8(text)) {
    if (oneform_) {
        cp1252_ = utf8_;
    } else if (const auto written = utf8tocp1252(text)) {
        cp1252_ = folded(*written);
    }
}

bool NameQuery::matches(std::string_view name) const {
    if (oneform_) {
        return foldedcontains(name, utf8_);
    }
    // The text holds bytes above 127, which an ASCII name never holds.
    if (isascii(name)) {
        return false;
    }
    if (isutf8(name)) {
        return foldedcontains(name, utf8_);
    }
    return cp1252_ && foldedcontains(name, *cp1252_);
}

}  // namespace velmora
