// The bytes of an input as item_db.txt: the load never crashes, fails only with
// the user's errors, keeps exactly the complete rows it read after the first
// line, the item picker lists them under every filter and order, and a load
// that keeps some rows keeps those; the check never crashes and reports an
// error exactly where the load fails.
#include <cstddef>
#include <cstdint>

#include "checkagrees.h"
#include "data/check.h"
#include "data/dbfile.h"
#include "data/errors.h"
#include "data/tables.h"
#include "fuzzing.h"
#include "keptcheck.h"
#include "loaderror.h"
#include "pickercheck.h"

using namespace velmora;

namespace {

// Whether the file's first line counts as a row (the load passes over it).
bool firstLineCounted(const std::string& path) {
    DbFile file(path);
    return file.readField() != "0";
}

// Every one of the 64 filters in turn, in both orders, over a few inputs' worth.
void checkPickers(const ItemTable& items, std::size_t salt) {
    const unsigned bits = static_cast<unsigned>(salt % 64);
    const ItemFilter some{(bits & 1) != 0, (bits & 2) != 0,  (bits & 4) != 0,
                          (bits & 8) != 0, (bits & 16) != 0, (bits & 32) != 0};
    for (const ItemFilter& filter : {ItemFilter{}, some}) {
        const auto listed = itemPickerRows(items, filter, ItemOrder::Database);
        fuzz::checkPicker(items, listed, fuzz::Order::FileOrder);
        const auto sorted = itemPickerRows(items, filter, ItemOrder::Alphabetical);
        fuzz::checkPicker(items, sorted, fuzz::Order::Alphabetical);
        FUZZ_CHECK(sorted.size() == listed.size());
        for (const std::size_t row : listed) {
            FUZZ_CHECK(itemListed(items[row].itemType, filter));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::DbFolder folder;
    const std::string path = folder.put("item_db.txt", data, size);

    ItemTable items;
    const std::string error = test::loadError([&] { loadItems(folder.databaseFolder(), items); });
    const bool loaded = error.empty();
    fuzz::checkKept(
        items, error,
        [&](auto& table, const auto& keep) { loadItems(folder.databaseFolder(), table, keep); },
        size);
    const std::size_t counted =
        countRows(folder.databaseFolder(), "item_db.txt") - (firstLineCounted(path) ? 1 : 0);
    FUZZ_CHECK(loaded ? items.size() == counted : items.size() < counted);
    for (const ItemRecord& item : items) {
        FUZZ_CHECK(!item.name2().empty() && item.name2().size() <= kNameMax);
        FUZZ_CHECK(!item.jobMask().empty() && item.jobMask().size() <= kNameMax);
    }
    checkPickers(items, size);

    // The check reads the file as the load does, going on after each error.
    fuzz::checkAgreesWithLoad(checkDatabase(folder.databaseFolder()).items, [&] {
        ItemTable reloaded;
        loadItems(folder.databaseFolder(), reloaded);
    });
    return 0;
}
