// The readers of picker entries and grid rows: entryId, findById, findPickerId,
// findListedId and cutId against their rules written here again, on any text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/errors.h"
#include "data/intconv.h"
#include "data/tables.h"
#include "fuzzing.h"
#include "views/monsterview.h"
#include "views/search.h"

using namespace velmora;

namespace {

// The text after the last c up to, not including, the last character.
std::string referenceCut(std::string_view text, char c) {
    std::size_t p = 0;  // 1-based position of the last c, 0 when none
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == c) {
            p = i + 1;
        }
    }
    if (text.size() < p + 2) {
        return {};
    }
    return std::string(text.substr(p, text.size() - p - 1));
}

std::optional<std::size_t> referenceFind(const std::vector<std::string>& entries,
                                         std::string_view idText) {
    const std::string target = "(" + std::string(idText) + ")";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& e = entries[i];
        if (e.size() >= target.size() &&
            e.compare(e.size() - target.size(), target.size(), target) == 0) {
            return i;
        }
    }
    return std::nullopt;
}

void checkEntryId(std::string_view entry) {
    // An entry without "(" is read whole.
    const std::string idText =
        entry.find('(') == std::string_view::npos ? std::string(entry) : referenceCut(entry, '(');
    const std::optional<std::int32_t> expected = tryToInt32(idText);
    try {
        const std::int32_t id = entryId(entry);
        FUZZ_CHECK(expected && id == *expected);
    } catch (const ConvertError& e) {
        FUZZ_CHECK(!expected);
        const std::string message = "'" + idText + "' is not a valid integer value";
        FUZZ_CHECK(e.what() == std::string(message.c_str()));  // up to a NUL in the text
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto separator = input.ConsumeIntegral<char>();
    const std::string idText = input.ConsumeRandomLengthString(16);
    const auto id = input.ConsumeIntegral<std::int32_t>();
    std::vector<std::string> entries;
    while (input.remaining_bytes() > 0 && entries.size() < 64) {
        entries.push_back(input.ConsumeRandomLengthString(80));
    }

    const auto entryAt = [&entries](std::size_t i) { return entries[i]; };
    FUZZ_CHECK(findById(entries.size(), entryAt, idText) == referenceFind(entries, idText));

    // A picker over table rows finds what a search of its entry texts finds;
    // some rows have the ID that the typed text reads as, however it is written.
    const std::int32_t typed = tryToInt32(idText).value_or(id);
    MonsterTable monsters;
    std::vector<std::size_t> rows;
    std::vector<std::string> rowEntries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        MonsterRecord monster;
        monster.id = i % 3 == 0 ? typed : static_cast<std::int32_t>(i) - 2;
        monsters.add(monster, {"", entries[i]});
        rows.push_back(entries.size() - 1 - i);
    }
    for (const std::size_t row : rows) {
        rowEntries.push_back(pickerEntry(monsters[row].name2(), monsters[row].id));
    }
    FUZZ_CHECK(findPickerId(monsters, rows, idText) == referenceFind(rowEntries, idText));

    // Searching the listed rows in file order without a list of them: the same
    // row, and the first row of its ID as the record.
    const auto listed = [&](std::size_t row) { return monsters[row].name2().size() % 2 == 0; };
    std::vector<std::size_t> listedRows;
    std::vector<std::string> listedEntries;
    for (std::size_t row = 0; row < monsters.size(); ++row) {
        if (listed(row)) {
            listedRows.push_back(row);
            listedEntries.push_back(pickerEntry(monsters[row].name2(), monsters[row].id));
        }
    }
    const auto match = findListedId(monsters, listed, idText);
    const auto expected = referenceFind(listedEntries, idText);
    FUZZ_CHECK(match.has_value() == expected.has_value());
    if (match) {
        FUZZ_CHECK(match->row == listedRows[*expected]);
        FUZZ_CHECK(&monsters[match->record] == findMonster(monsters, monsters[match->row].id));
    }
    for (const std::string& entry : entries) {
        FUZZ_CHECK(cutId(entry, separator) == referenceCut(entry, separator));
        checkEntryId(entry);
        // Whatever the name, its own entry leads back to its ID.
        const std::string built = pickerEntry(entry, id);
        FUZZ_CHECK(entryId(built) == id);
        FUZZ_CHECK(findById(
                       1, [&built](std::size_t) { return built; }, std::to_string(id)) == 0u);
    }
    return 0;
}
