// The bytes of an input as mob_db.txt: the load never crashes, fails only with
// the user's errors, keeps exactly the complete rows it read, and the monster
// picker lists every one of them; a load that keeps some rows keeps those; the
// check never crashes and reports an error exactly where the load fails.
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::DbFolder folder;
    folder.put("mob_db.txt", data, size);

    MonsterTable monsters;
    const std::string error =
        test::loadError([&] { loadMonsters(folder.databaseFolder(), monsters); });
    const bool loaded = error.empty();
    fuzz::checkKept(
        monsters, error,
        [&](auto& table, const auto& keep) { loadMonsters(folder.databaseFolder(), table, keep); },
        size);
    // One row per counted line; after an error only the rows before the failing line.
    const std::size_t counted = countRows(folder.databaseFolder(), "mob_db.txt");
    FUZZ_CHECK(loaded ? monsters.size() == counted : monsters.size() < counted);
    for (const MonsterRecord& monster : monsters) {
        FUZZ_CHECK(!monster.name1().empty() && monster.name1().size() <= kNameMax);
        FUZZ_CHECK(!monster.name2().empty() && monster.name2().size() <= kNameMax);
    }

    fuzz::checkPicker(monsters, monsterPickerRows(monsters), fuzz::Order::Alphabetical);
    FUZZ_CHECK(monsterPickerRows(monsters).size() == monsters.size());

    // The check reads the file as the load does, going on after each error.
    fuzz::checkAgreesWithLoad(checkDatabase(folder.databaseFolder()).monsters, [&] {
        MonsterTable reloaded;
        loadMonsters(folder.databaseFolder(), reloaded);
    });
    return 0;
}
