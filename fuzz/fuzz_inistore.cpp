// The settings store over any file: parse it, set all sixteen keys, save and
// read it back. Every value reads back as written, and every line the store
// does not own survives verbatim and in order.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzing.h"
#include "shell/platform/inistore.h"

using namespace velmora;

namespace {

struct Key {
    std::string_view section;
    std::string_view name;
};

constexpr std::array<Key, 16> kKeys = {{
    {"Options", "BXP_rate"},
    {"Options", "JXP_rate"},
    {"Options", "BJ_same"},
    {"Options", "Droprate"},
    {"Options", "DBdir"},
    {"Options", "Hotkeys"},
    {"Options", "StartMin"},
    {"Options", "Autorefresh"},
    {"Options", "ItemView"},
    {"Itemsort", "Consume"},
    {"Itemsort", "Armor"},
    {"Itemsort", "Weapon"},
    {"Itemsort", "Cards"},
    {"Itemsort", "ETC"},
    {"Itemsort", "Pet_stuff"},
    {"Itemsort", "Sort"},
}};

// A value as the program writes one: one line, no blanks around it.
std::string writable(std::string value) {
    std::erase_if(value, [](char c) { return c == '\n' || c == '\r'; });
    const std::size_t first = value.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return value.substr(first, value.find_last_not_of(" \t") + 1 - first);
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::string_view withoutCr(std::string_view line) {
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

bool sameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// A name with the blanks around it removed, as private-profile files read it.
std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") + 1 - first);
}

class Check {
  public:
    explicit Check(const std::array<std::string, 16>& values) : values_(values) {}

    // Which of the sixteen keys a written line "Key=value" sets, or -1.
    int written(std::string_view line) const {
        line = withoutCr(line);
        for (std::size_t i = 0; i < kKeys.size(); ++i) {
            if (line == std::string(kKeys[i].name) + "=" + values_[i]) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // A line the save may add: a key it writes, or the header of its section.
    bool added(std::string_view line) const {
        line = withoutCr(line);
        return written(line) >= 0 || line == "[Options]" || line == "[Itemsort]";
    }
    // Whether a save may have put the written line in the place of the old one.
    bool replacedBy(std::string_view old, std::string_view line) const {
        const int key = written(line);
        const std::size_t eq = old.find('=');
        return key >= 0 && eq != std::string_view::npos &&
               sameName(trimmed(old.substr(0, eq)), kKeys[static_cast<std::size_t>(key)].name);
    }

    // Every old line is in the new file in order, verbatim or replaced by one
    // written key; every other new line is one the save adds. The new file has
    // at most 18 more lines (sixteen keys, two headers), so an alignment of the
    // two needs only that many offsets per old line.
    void survivors(const std::vector<std::string>& before,
                   const std::vector<std::string>& after) const {
        FUZZ_CHECK(after.size() >= before.size() && after.size() - before.size() <= 18);
        const std::size_t n = before.size();
        const std::size_t extra = after.size() - n;
        // fits[i * (extra + 1) + d]: before[i..] aligns with after[i + d..].
        std::vector<char> fits((n + 1) * (extra + 1), 0);
        const auto at = [&](std::size_t i, std::size_t d) -> char& {
            return fits[i * (extra + 1) + d];
        };
        for (std::size_t d = extra + 1; d-- > 0;) {
            at(n, d) = static_cast<char>(d == extra || (added(after[n + d]) && at(n, d + 1)));
        }
        for (std::size_t i = n; i-- > 0;) {
            for (std::size_t d = extra + 1; d-- > 0;) {
                const std::string& line = after[i + d];
                const bool kept = line == before[i] || replacedBy(before[i], line);
                at(i, d) = static_cast<char>((kept && at(i + 1, d)) ||
                                             (d < extra && added(line) && at(i, d + 1)));
            }
        }
        FUZZ_CHECK(at(0, 0));
    }

  private:
    const std::array<std::string, 16>& values_;
};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::DbFolder folder;
    FuzzedDataProvider input(data, size);
    std::array<std::string, 16> values;
    for (auto& value : values) {
        value = writable(input.ConsumeRandomLengthString(64));
    }
    const std::string before = input.ConsumeRemainingBytesAsString();
    const std::string path = folder.put(
        "tovix.ini", reinterpret_cast<const std::uint8_t*>(before.data()), before.size());

    IniStore ini(path);
    for (const Key& key : kKeys) {
        const auto value = ini.read(key.section, key.name);
        FUZZ_CHECK(!value || value->size() <= 2047);
    }
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        ini.write(kKeys[i].section, kKeys[i].name, values[i]);
    }
    ini.save();

    const IniStore reloaded(path);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        FUZZ_CHECK(reloaded.read(kKeys[i].section, kKeys[i].name) == values[i]);
    }
    Check(values).survivors(splitLines(before), splitLines(contents(path)));
    return 0;
}
