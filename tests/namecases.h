#pragma once
// The cases of the search by name, shared by the tests of the function, of
// velmora-query and of the window: a few items and what each text finds.

#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

struct NamedItem {
    int id;
    std::string_view name;  // the bytes of name2
    int type;
};

// In file order. Types differ so that the item filters matter.
inline const std::vector<NamedItem> kNamedItems = {
    {501, "Dewdrop Tonic", 0},
    {502, "Moss (Elder) Cap", 5},  // a name holding "("
    {503, "Caf\xE9 Cr\xE8me", 0},  // Windows-1252, not UTF-8: "Café Crème"
    {504,
     "Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9"
     "e",
     2},  // UTF-8: "Crème Brûlée"
    {505, "DEW Shard", 3},
};

struct NameCase {
    std::string_view what;
    std::string_view text;  // as typed, UTF-8
    std::vector<int> ids;   // the items found, in file order
};

inline const std::vector<NameCase> kNameCases = {
    {"A-Z folded both ways", "dew", {501, 505}},
    {"typed in capitals", "DEW", {501, 505}},
    {"mixed case inside a word", "rOP t", {501}},
    {"a name holding (", "(elder)", {502}},
    {"the ID is not part of the name", "cap (502", {}},
    {"UTF-8 text against a Windows-1252 name", "caf\xC3\xA9", {503}},
    {"one text, both encodings", "cr\xC3\xA8me", {503, 504}},
    {"letters beyond A-Z are not folded", "CR\xC3\x88ME", {}},
    {"a character Windows-1252 lacks", "\xC4\x81", {}},
    {"the empty text matches all", "", {501, 502, 503, 504, 505}},
    {"no match", "zzz", {}},
};

}  // namespace velmora::test
