#include "views/search.h"

namespace velmora {

std::size_t backid(std::string_view text, char c) {
    const std::size_t at = text.rfind(c);
    return at == std::string_view::npos ? 0 : at + 1;
}

std::string cutid(std::string_view text, char c) {
    const std::size_t after = backid(text, c);
    if (after + 1 >= text.size()) {
        return {};  // nothing between the separator and the last character
    }
    return std::string(text.substr(after, text.size() - after - 1));
}

bool entryhasid(std::string_view entry, std::string_view idtext) {
    const std::size_t target = idtext.size() + 2;  // "(" idtext ")"
    if (entry.size() < target) {
        return false;
    }
    const std::string_view tail = entry.substr(entry.size() - target);
    return tail.front() == '(' && tail.back() == ')' && tail.substr(1, idtext.size()) == idtext;
}

}  // namespace velmora
