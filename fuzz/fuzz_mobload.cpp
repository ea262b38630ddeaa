// The bytes of an input as mob_db.txt: the load never crashes, fails only with
// the user's errors, keeps exactly the complete rows it read, and the monster
// picker lists every one of them; a load that keeps some rows keeps those.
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::DbFolder folder;
    folder.put("mob_db.txt", data, size);

    MobTable mobs;
    const std::string error = testing::loaderror([&] { monstaload(folder.dbpath(), mobs); });
    const bool loaded = error.empty();
    fuzz::checkkept(
        mobs, error,
        [&](auto& table, const auto& keep) { monstaload(folder.dbpath(), table, keep); }, size);
    // One row per counted line; after an error only the rows before the failing line.
    const std::size_t counted = countrows(folder.dbpath(), "mob_db.txt");
    FUZZ_CHECK(loaded ? mobs.size() == counted : mobs.size() < counted);
    for (const TMobRec& mob : mobs) {
        FUZZ_CHECK(!mob.name1().empty() && mob.name1().size() <= kNameMax);
        FUZZ_CHECK(!mob.name2().empty() && mob.name2().size() <= kNameMax);
    }

    fuzz::checkpicker(mobs, monsterpicker(mobs), fuzz::Order::Alphabetical);
    FUZZ_CHECK(monsterpicker(mobs).size() == mobs.size());
    return 0;
}
