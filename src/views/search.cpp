/*
 * Finds picker entries by the "(ID)" that ends them. lastPosition and cutId pull the ID out of a
 * row text. entryHasId checks an entry's suffix byte for byte. entryIdValue accepts only the
 * spelling an entry would write, so a typed ID can be compared as a number rather than as text.
 */
#include "views/search.h"

#include <array>
#include <charconv>

namespace velmora {

std::size_t lastPosition(std::string_view text, char c) {
    const std::size_t at = text.rfind(c);
    // For example, "ab(c" with '(' gives 3.
    return at == std::string_view::npos ? 0 : at + 1;
}

std::string cutId(std::string_view text, char c) {
    const std::size_t after = lastPosition(text, c);
    // For "X (12)", after is 3 and the size is 6, so substr(3, 2) gives "12". With no separator,
    // after is 0 and the whole text less its last character is returned.
    if (after + 1 >= text.size()) {
        return {};  // nothing between the separator and the last character
    }
    return std::string(text.substr(after, text.size() - after - 1));
}

bool entryHasId(std::string_view entry, std::string_view idText) {
    const std::size_t target = idText.size() + 2;  // "(" idText ")"
    if (entry.size() < target) {
        return false;
    }
    const std::string_view tail = entry.substr(entry.size() - target);
    return tail.front() == '(' && tail.back() == ')' && tail.substr(1, idText.size()) == idText;
}

std::optional<std::int32_t> entryIdValue(std::string_view idText) {
    std::int32_t id = 0;
    const char* const end = idText.data() + idText.size();
    const auto [stop, error] = std::from_chars(idText.data(), end, id);
    if (idText.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    // The same text written back: no leading zeros, no "-0".
    std::array<char, 12> written{};
    // Twelve characters hold "-2147483648", the longest int32 text.
    const char* const last = std::to_chars(written.data(), written.data() + written.size(), id).ptr;
    // This rejects spellings such as "007" and "-0", which parse to an ID whose entry text would
    // differ.
    if (idText !=
        std::string_view(written.data(), static_cast<std::size_t>(last - written.data()))) {
        return std::nullopt;
    }
    return id;
}

}  // namespace velmora
