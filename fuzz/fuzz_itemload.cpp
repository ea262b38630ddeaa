// The bytes of an input as item_db.txt: the load never crashes, fails only with
// the user's errors, keeps exactly the complete rows it read after the first
// line, the item picker lists them under every filter and order, and a load
// that keeps some rows keeps those.
#include <cstddef>
#include <cstdint>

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
bool firstlinecounted(const std::string& path) {
    DbFile file(path);
    return file.readfield() != "0";
}

// Every one of the 64 filters in turn, in both orders, over a few inputs' worth.
void checkpickers(const ItemTable& items, std::size_t salt) {
    const unsigned bits = static_cast<unsigned>(salt % 64);
    const ItemFilter some{(bits & 1) != 0, (bits & 2) != 0,  (bits & 4) != 0,
                          (bits & 8) != 0, (bits & 16) != 0, (bits & 32) != 0};
    for (const ItemFilter& filter : {ItemFilter{}, some}) {
        const auto listed = itempicker(items, filter, ItemOrder::Database);
        fuzz::checkpicker(items, listed, fuzz::Order::FileOrder);
        const auto sorted = itempicker(items, filter, ItemOrder::Alphabetical);
        fuzz::checkpicker(items, sorted, fuzz::Order::Alphabetical);
        FUZZ_CHECK(sorted.size() == listed.size());
        for (const std::size_t row : listed) {
            FUZZ_CHECK(itemlisted(items[row].itemtype, filter));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::DbFolder folder;
    const std::string path = folder.put("item_db.txt", data, size);

    ItemTable items;
    const std::string error = testing::loaderror([&] { itemload(folder.dbpath(), items); });
    const bool loaded = error.empty();
    fuzz::checkkept(
        items, error,
        [&](auto& table, const auto& keep) { itemload(folder.dbpath(), table, keep); }, size);
    const std::size_t counted =
        countrows(folder.dbpath(), "item_db.txt") - (firstlinecounted(path) ? 1 : 0);
    FUZZ_CHECK(loaded ? items.size() == counted : items.size() < counted);
    for (const TItemRec& item : items) {
        FUZZ_CHECK(!item.name2().empty() && item.name2().size() <= kNameMax);
        FUZZ_CHECK(!item.jobmask().empty() && item.jobmask().size() <= kNameMax);
    }
    checkpickers(items, size);
    return 0;
}
