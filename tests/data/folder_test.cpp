// The database folder check.

#include <gtest/gtest.h>

#include <filesystem>

#include "data/folder.h"
#include "tempdir.h"

namespace velmora {
namespace {

using test::TempDir;

TEST(FolderCheck, BothFilesMustBeFiles) {
    TempDir dir;
    EXPECT_FALSE(databaseFilesPresent(dir.databaseFolder()));
    dir.write("mob_db.txt", "");
    EXPECT_FALSE(databaseFilesPresent(dir.databaseFolder()));
    std::filesystem::create_directory(dir.path() / "item_db.txt");
    EXPECT_FALSE(databaseFilesPresent(dir.databaseFolder()));
    std::filesystem::remove(dir.path() / "item_db.txt");
    dir.write("item_db.txt", "");
    EXPECT_TRUE(databaseFilesPresent(dir.databaseFolder()));
    // Without its final separator the folder name runs into the file names.
    EXPECT_FALSE(databaseFilesPresent(dir.path().string()));
}

TEST(FolderCheck, BackslashesReadAsSlashes) {
    TempDir dir;
    dir.write("Rc4/mob_db.txt", "");
    dir.write("Rc4/item_db.txt", "");
    std::string databaseFolder = dir.path().string() + "\\Rc4\\";
    EXPECT_TRUE(databaseFilesPresent(databaseFolder));
    // An empty folder means the current folder.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path() / "Rc4");
    EXPECT_TRUE(databaseFilesPresent(""));
    std::filesystem::current_path(cwd);
}

}  // namespace
}  // namespace velmora
