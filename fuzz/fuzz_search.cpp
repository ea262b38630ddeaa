// The readers of picker entries and grid rows: entryid, findbyid, findpickerid,
// findlistedid and cutid against their rules written here again, on any text.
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
std::string referencecut(std::string_view text, char c) {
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

std::optional<std::size_t> referencefind(const std::vector<std::string>& entries,
                                         std::string_view idtext) {
    const std::string target = "(" + std::string(idtext) + ")";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& e = entries[i];
        if (e.size() >= target.size() &&
            e.compare(e.size() - target.size(), target.size(), target) == 0) {
            return i;
        }
    }
    return std::nullopt;
}

void checkentryid(std::string_view entry) {
    // An entry without "(" is read whole.
    const std::string idtext =
        entry.find('(') == std::string_view::npos ? std::string(entry) : referencecut(entry, '(');
    const std::optional<std::int32_t> expected = tryint(idtext);
    try {
        const std::int32_t id = entryid(entry);
        FUZZ_CHECK(expected && id == *expected);
    } catch (const ConvertError& e) {
        FUZZ_CHECK(!expected);
        const std::string message = "'" + idtext + "' is not a valid integer value";
        FUZZ_CHECK(e.what() == std::string(message.c_str()));  // up to a NUL in the text
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto separator = input.ConsumeIntegral<char>();
    const std::string idtext = input.ConsumeRandomLengthString(16);
    const auto id = input.ConsumeIntegral<std::int32_t>();
    std::vector<std::string> entries;
    while (input.remaining_bytes() > 0 && entries.size() < 64) {
        entries.push_back(input.ConsumeRandomLengthString(80));
    }

    const auto entryAt = [&entries](std::size_t i) { return entries[i]; };
    FUZZ_CHECK(findbyid(entries.size(), entryAt, idtext) == referencefind(entries, idtext));

    // A picker over table rows finds what a search of its entry texts finds;
    // some rows have the ID that the typed text reads as, however it is written.
    const std::int32_t typed = tryint(idtext).value_or(id);
    MobTable mobs;
    std::vector<std::size_t> rows;
    std::vector<std::string> rowentries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TMobRec mob;
        mob.id = i % 3 == 0 ? typed : static_cast<std::int32_t>(i) - 2;
        mobs.add(mob, {"", entries[i]});
        rows.push_back(entries.size() - 1 - i);
    }
    for (const std::size_t row : rows) {
        rowentries.push_back(pickerentry(mobs[row].name2(), mobs[row].id));
    }
    FUZZ_CHECK(findpickerid(mobs, rows, idtext) == referencefind(rowentries, idtext));

    // Searching the listed rows in file order without a list of them: the same
    // row, and the first row of its ID as the record.
    const auto listed = [&](std::size_t row) { return mobs[row].name2().size() % 2 == 0; };
    std::vector<std::size_t> listedrows;
    std::vector<std::string> listedentries;
    for (std::size_t row = 0; row < mobs.size(); ++row) {
        if (listed(row)) {
            listedrows.push_back(row);
            listedentries.push_back(pickerentry(mobs[row].name2(), mobs[row].id));
        }
    }
    const auto match = findlistedid(mobs, listed, idtext);
    const auto expected = referencefind(listedentries, idtext);
    FUZZ_CHECK(match.has_value() == expected.has_value());
    if (match) {
        FUZZ_CHECK(match->row == listedrows[*expected]);
        FUZZ_CHECK(&mobs[match->record] == findmob(mobs, mobs[match->row].id));
    }
    for (const std::string& entry : entries) {
        FUZZ_CHECK(cutid(entry, separator) == referencecut(entry, separator));
        checkentryid(entry);
        // Whatever the name, its own entry leads back to its ID.
        const std::string built = pickerentry(entry, id);
        FUZZ_CHECK(entryid(built) == id);
        FUZZ_CHECK(findbyid(
                       1, [&built](std::size_t) { return built; }, std::to_string(id)) == 0u);
    }
    return 0;
}
