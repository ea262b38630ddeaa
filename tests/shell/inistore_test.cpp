/*
 * Checks the INI settings store against real files in a temporary folder made for each test. Each
 * test writes raw bytes with put, drives IniStore's read, write and save, and reads the bytes back
 * with file(). Reads ignore the case of section and key names, and writes stay in memory until
 * save. The save must keep every other line and the file's own line ends, write through symbolic
 * links, remove its temporary files, and give new or replaced files the expected modes.
 */
#include "shell/inistore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/errors.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

class IniStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name joins the process id and the test name, so concurrent runs and separate
        // tests never share files; removing it first clears anything a crashed earlier run left.
        dir = fs::temp_directory_path() /
              ("velmora-ini-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "tovix.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode passes \r\n bytes through unchanged in both directions.
    void put(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    std::string file() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
    std::string path;
};

TEST_F(IniStoreTest, ReadsNamesWithoutRegardToCaseAndAbsentKeysAsNothing) {
    // Names differ in case between the file and the lookups, and " 7 " comes back trimmed as "7";
    // the line starting with ; is a comment, not a key.
    put("[options]\nbxp_RATE = 7 \n; Droprate=9\n[Itemsort]\nSort=1\n");
    const IniStore ini(path);
    EXPECT_EQ(ini.read("Options", "BXP_rate"), "7");
    EXPECT_EQ(ini.read("ITEMSORT", "sort"), "1");
    EXPECT_EQ(ini.read("Options", "Droprate"), std::nullopt);  // a comment is no key
    EXPECT_EQ(ini.read("Options", "Sort"), std::nullopt);      // another section's key
    EXPECT_EQ(ini.read("Nowhere", "Sort"), std::nullopt);
    // Reading a file that does not exist yields nullopt and must not create it.
    EXPECT_EQ(IniStore((dir / "absent.ini").string()).read("Options", "BXP_rate"), std::nullopt);
    EXPECT_FALSE(fs::exists(dir / "absent.ini"));
}

TEST_F(IniStoreTest, KeyPresentWithEmptyValueIsNotAbsent) {
    put("[Options]\nBXP_rate=\n");
    EXPECT_EQ(IniStore(path).read("Options", "BXP_rate"), "");
}

TEST_F(IniStoreTest, LongValueIsCutTo2047Bytes) {
    // A 3000-byte value reads back as its first 2047 bytes.
    put("[Options]\nDBdir=" + std::string(3000, 'x') + "\n");
    EXPECT_EQ(IniStore(path).read("Options", "DBdir")->size(), 2047u);
}

TEST_F(IniStoreTest, WriteReplacesInPlaceAndKeepsEveryOtherLine) {
    // Trace: bxp_rate=3 becomes BXP_rate=5 on the same line, taking the case of the written name;
    // Droprate goes straight after "no equals sign here", the last non-blank line of Options,
    // before the blank line; Itemsort, a new section, is appended at the end.
    put("; my notes\n[Options]\nMine=keep me\nbxp_rate=3\n\nno equals sign here\n\n"
        "[Extra]\nA=1\n");
    IniStore ini(path);
    ini.write("Options", "BXP_rate", "5");  // replaced in place
    ini.write("Options", "Droprate", "2");  // new key: after the section's last line
    ini.write("Itemsort", "Sort", "0");     // new section: at the end
    ini.save();
    EXPECT_EQ(file(),
              "; my notes\n[Options]\nMine=keep me\nBXP_rate=5\n\nno equals sign here\n"
              "Droprate=2\n\n[Extra]\nA=1\n[Itemsort]\nSort=0\n");
}

TEST_F(IniStoreTest, KeepsTheFilesCrLfLineEnds) {
    // Both the replaced line and the new line take \r\n, the ending the file already uses.
    put("[Options]\r\nBXP_rate=3\r\n");
    IniStore ini(path);
    ini.write("Options", "BXP_rate", "4");
    ini.write("Options", "JXP_rate", "6");
    ini.save();
    EXPECT_EQ(file(), "[Options]\r\nBXP_rate=4\r\nJXP_rate=6\r\n");
}

TEST_F(IniStoreTest, CreatesTheFileOnSaveOnly) {
    IniStore ini(path);
    // The backslashes are stored as given, and nothing reaches the disk before save.
    ini.write("Options", "DBdir", "db\\Rc3\\");
    EXPECT_FALSE(fs::exists(path));
    ini.save();
    EXPECT_EQ(file(), "[Options]\nDBdir=db\\Rc3\\\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // 0644 is what the umask test below gives a new file under umask 022.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(IniStoreTest, AFifoInPlaceOfTheFileReadsAsNoFileWithoutBlocking) {
    // Opening a FIFO for reading would wait for a writer; the read must return nullopt without
    // waiting.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const IniStore ini(path);
    EXPECT_EQ(ini.read("Options", "DBdir"), std::nullopt);
}

TEST_F(IniStoreTest, FailedSaveRaisesItsMessageAndLeavesNoTemporaryFile) {
    // The parent folder is missing, so save throws AppError with the message "Unable to write to "
    // followed by the path.
    const std::string noFolder = (dir / "missing" / "tovix.ini").string();
    IniStore lost(noFolder);
    lost.write("Options", "A", "1");
    try {
        lost.save();
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + noFolder);
    }

    // A rename that fails (the name is a folder) keeps what stands there whole.
    fs::create_directories(dir / "taken" / "inside");
    const std::string taken = (dir / "taken").string();
    IniStore blocked(taken);
    blocked.write("Options", "A", "1");
    EXPECT_THROW(blocked.save(), AppError);
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find("taken."), std::string::npos)
            << entry.path();
    }
}

// A settings file kept elsewhere and linked in stays linked: the save writes
// the file the links lead to, beside it, and keeps the user's own lines.
TEST_F(IniStoreTest, SaveThroughSymbolicLinksWritesTheirTargetAndKeepsTheLinks) {
    struct Case {
        const char* name;
        bool targetExists;
        bool twoLinks;  // tovix.ini -> link -> target
    };
    const Case cases[] = {{"existing target", true, false},
                          {"target not yet made", false, false},
                          {"chain of two links", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir / "kept");
        const fs::path target = dir / "kept" / "settings.ini";
        if (c.targetExists) {
            std::ofstream(target, std::ios::binary) << "; mine\n[Options]\nDroprate=2\n";
        }
        if (c.twoLinks) {
            // Link targets are relative, so they resolve from the link's own folder; the chain
            // goes tovix.ini to middle.ini to kept/settings.ini.
            fs::create_symlink("kept/settings.ini", dir / "middle.ini");
            fs::create_symlink("middle.ini", path);
        } else {
            fs::create_symlink("kept/settings.ini", path);
        }

        IniStore ini(path);
        ini.write("Options", "Droprate", "5");
        ini.save();

        // After the save the path is still a link, and file() reads through it to the target,
        // whose own comment line is kept when it existed.
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(file(),
                  c.targetExists ? "; mine\n[Options]\nDroprate=5\n" : "[Options]\nDroprate=5\n");
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            EXPECT_EQ(entry.path().filename().string().find(".ini."), std::string::npos)
                << "temporary file left: " << entry.path();
        }
    }
}

// A new file gets the mode any program's new file gets under the umask; a
// file replaced keeps its own.
TEST_F(IniStoreTest, NewFileFollowsTheUmaskAndAReplacedOneKeepsItsMode) {
    const struct {
        mode_t umask;
        std::optional<mode_t> before;  // the file's mode before the save, if any
        mode_t after;
    } cases[] = {{022, std::nullopt, 0644}, {077, std::nullopt, 0600}, {002, std::nullopt, 0664},
                 {0, std::nullopt, 0666},   {022, 0600, 0600},         {077, 0664, 0664}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "umask " << c.umask);
        fs::remove(path);
        if (c.before) {
            put("[Options]\n");
            ASSERT_EQ(::chmod(path.c_str(), *c.before), 0);
        }
        // The umask is set only around construction and save, then restored, so later cases and
        // tests run under the old mask.
        const mode_t old = ::umask(c.umask);
        IniStore ini(path);
        ini.write("Options", "A", "1");
        ini.save();
        ::umask(old);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask 07777 also covers the setuid, setgid and sticky bits, so none may appear.
        EXPECT_EQ(st.st_mode & 07777, c.after);
    }
}

}  // namespace
}  // namespace velmora::test
