// A load reads one version of a file: the file is opened once and every pass
// reads that descriptor, so a file renamed over the path during the load is
// never mixed in, and one written to during the load is read again whole, or
// refused when it keeps changing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "data/errors.h"
#include "data/tables.h"
#include "dbtext.h"
#include "loaderror.h"
#include "tempdir.h"

namespace velmora {
namespace {

using test::loadError;
using test::monsterLine;
using test::TempDir;

// A version of the monster file: rows monsters with IDs from firstId on; some
// megabytes, so that the load reads it in halves and in many blocks.
struct Version {
    std::int32_t firstId;
    std::size_t rows;
    std::string text() const {
        std::string out;
        for (std::size_t i = 0; i < rows; ++i) {
            out += monsterLine(firstId + static_cast<std::int32_t>(i), "Version") + "\r\n";
        }
        return out;
    }
    // Whether table holds exactly this version's rows, in order.
    bool loadedInto(const MonsterTable& table) const {
        if (table.size() != rows) {
            return false;
        }
        for (std::size_t i = 0; i < rows; ++i) {
            if (table[i].id != firstId + static_cast<std::int32_t>(i)) {
                return false;
            }
        }
        return true;
    }
};

const Version kOld{100000, 20000};
const Version kNew{500000, 30000};

class LoadOnce : public testing::Test {
  protected:
    void SetUp() override { path = dir.write("mob_db.txt", kOld.text()); }

    TempDir dir;
    std::filesystem::path path;
};

// The writer rewrites the file in place (same file, new bytes) while the load
// is under way, when the load reads the old version's first row.
TEST_F(LoadOnce, AFileWrittenDuringTheLoadIsReadAgainWhole) {
    MonsterTable monsters;
    const RowFilter<MonsterRecord> keep = [&](const MonsterRecord& m) {
        if (m.id == kOld.firstId) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << kNew.text();
        }
        return true;
    };
    EXPECT_EQ(loadError([&] { loadMonsters(dir.databaseFolder(), monsters, keep); }), "");
    EXPECT_TRUE(kNew.loadedInto(monsters)) << monsters.size() << " rows, neither version";
}

// Written to at the start of every read, the file is refused, and no row is kept.
TEST_F(LoadOnce, AFileThatKeepsChangingIsAFileError) {
    MonsterTable monsters;
    const RowFilter<MonsterRecord> keep = [&](const MonsterRecord& m) {
        if (m.id == kOld.firstId) {
            std::ofstream(path, std::ios::binary | std::ios::app)
                << monsterLine(9, "More") << "\r\n";
        }
        return true;
    };
    EXPECT_EQ(loadError([&] { loadMonsters(dir.databaseFolder(), monsters, keep); }),
              "File changed while being read");
    EXPECT_EQ(monsters.size(), 0u);
}

// Another program replaces the file by rename, over and over, as a server
// writing its database does; every load gives one version whole.
TEST_F(LoadOnce, AFileRenamedOverDuringTheLoadIsNeverMixedIn) {
    const auto oldCopy = dir.write("old.txt", kOld.text());
    const auto newCopy = dir.write("new.txt", kNew.text());
    std::atomic<bool> done = false;
    std::thread writer([&] {
        const auto next = dir.path() / "next.txt";
        for (int i = 0; !done; ++i) {
            std::filesystem::create_hard_link(i % 2 == 0 ? newCopy : oldCopy, next);
            std::filesystem::rename(next, path);
        }
    });
    int mixed = 0;
    for (int load = 0; load < 40; ++load) {
        MonsterTable monsters;
        const std::string error = loadError([&] { loadMonsters(dir.databaseFolder(), monsters); });
        if (!error.empty() || !(kOld.loadedInto(monsters) || kNew.loadedInto(monsters))) {
            ++mixed;
            ADD_FAILURE() << "load " << load << ": " << monsters.size() << " rows, '" << error
                          << "'";
        }
    }
    done = true;
    writer.join();
    EXPECT_EQ(mixed, 0);
}

}  // namespace
}  // namespace velmora
