// The settings file under real write faults: whatever stops a save, the
// previous file stays whole and readable, the save says "Unable to write to",
// and no temporary file is left beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "data/errors.h"
#include "fault/faults.h"
#include "shell/inistore.h"
#include "tempdir.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// The file as an earlier save left it, with a line of the user's own.
constexpr std::string_view kPrevious =
    "; kept by hand\r\n[Options]\r\nBXP_rate=3\r\nJXP_rate=7\r\nBJ_same=0\r\nDroprate=2\r\n"
    "DBdir=db\\Rc3\\\r\n[Itemsort]\r\nConsume=-1\r\nSort=1\r\n";

// What the child saw, as its exit code.
enum Outcome : int {
    kRefused = 0,     // the save failed with the message, the old file whole
    kSaved = 1,       // the save went through
    kWrongError = 2,  // some other error or message
    kOldChanged = 3,  // the previous file is not what it was
    kTempLeft = 4,    // a temporary file stays beside it
};

const char* describe(int code) {
    switch (code) {
        case kRefused:
            return "refused";
        case kSaved:
            return "saved";
        case kWrongError:
            return "failed with another error";
        case kOldChanged:
            return "changed the previous file";
        case kTempLeft:
            return "left a temporary file";
        case kUnsupported:
            return "fault not possible here";
        default:
            return "ended otherwise";
    }
}

// The files beside tovix.ini that a save made.
std::vector<std::string> leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "tovix.ini" && name.starts_with("tovix.ini")) {
            names.push_back(name);
        }
    }
    return names;
}

// New settings for every key the file holds, longer than the previous ones.
void writeNew(IniStore& ini) {
    for (const char* key : {"BXP_rate", "JXP_rate", "Droprate"}) {
        ini.write("Options", key, "100");
    }
    ini.write("Options", "DBdir", "/srv/velmora/a/much/longer/database/folder/than/before/");
    ini.write("Itemsort", "Sort", "0");
}

// Saves new settings over the previous file and tells what became of it.
int trySave(const fs::path& folder) {
    const std::string path = (folder / "tovix.ini").string();
    try {
        IniStore ini(path);
        writeNew(ini);
        ini.save();
        return kSaved;
    } catch (const AppError& e) {
        if (e.what() != "Unable to write to " + path) {
            return kWrongError;
        }
    } catch (...) {
        return kWrongError;
    }
    if (contents(path) != kPrevious) {
        return kOldChanged;
    }
    return leftovers(folder).empty() ? kRefused : kTempLeft;
}

struct WriteFault {
    const char* name;
    // Run before the child starts; false when the machine cannot make the fault.
    std::function<bool(const fs::path& folder)> prepare;
    // Run in the child before the save; false likewise.
    std::function<bool(const fs::path& folder)> inChild;
};

void PrintTo(const WriteFault& fault, std::ostream* out) {
    *out << fault.name;
}

bool nothing(const fs::path&) {
    return true;
}

const std::vector<WriteFault>& writeFaults() {
    static const std::vector<WriteFault> faults = {
        {"FileImmutable",
         [](const fs::path& folder) { return setImmutable(folder / "tovix.ini", true); }, nothing},
        {"FileReadOnlyForItsUser",
         [](const fs::path& folder) {
             giveToTestUser(folder);
             return ::chmod((folder / "tovix.ini").c_str(), 0444) == 0;
         },
         [](const fs::path&) { return becomeTestUser(); }},
        {"FolderAndFileReadOnlyForTheirUser",
         [](const fs::path& folder) {
             giveToTestUser(folder);
             return ::chmod((folder / "tovix.ini").c_str(), 0444) == 0 &&
                    ::chmod(folder.c_str(), 0555) == 0;
         },
         [](const fs::path&) { return becomeTestUser(); }},
        {"FileSizeLimit", nothing, [](const fs::path&) { return limitFileSize(kPrevious.size()); }},
        {"TinyDiskFull", nothing,
         [](const fs::path& folder) { return fullDisk(folder, "tovix.ini"); }},
    };
    return faults;
}

class SaveFault : public ::testing::TestWithParam<WriteFault> {
  protected:
    void SetUp() override { dir.write("tovix.ini", kPrevious); }
    void TearDown() override {
        setImmutable(dir.path() / "tovix.ini", false);
        setImmutable(dir.path(), false);
    }

    // Makes the fault and saves in a child process; nothing when this machine
    // cannot make the fault.
    std::optional<ChildEnd> saveUnderFault() {
        const WriteFault& fault = GetParam();
        if (!fault.prepare(dir.path())) {
            return std::nullopt;
        }
        const ChildEnd end =
            inChild([&] { return fault.inChild(dir.path()) ? trySave(dir.path()) : kUnsupported; });
        if (end.code == kUnsupported) {
            return std::nullopt;
        }
        return end;
    }

    TempDir dir;
};

TEST_P(SaveFault, KeepsThePreviousFileWholeAndSaysSo) {
    const std::optional<ChildEnd> end = saveUnderFault();
    if (!end) {
        GTEST_SKIP() << "this machine cannot make the fault";
    }
    EXPECT_EQ(end->signal, 0);
    EXPECT_EQ(end->code, kRefused) << describe(end->code);
    EXPECT_EQ(contents(dir.path() / "tovix.ini"), kPrevious);
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFault, ::testing::ValuesIn(writeFaults()),
                         [](const auto& param) { return std::string(param.param.name); });

// The whole text a save of writeNew's settings over the file at path writes.
std::string newText(const fs::path& path) {
    IniStore ini(path.string());
    writeNew(ini);
    std::string whole;
    for (const auto& line : ini.lines()) {
        whole += line + "\n";
    }
    return whole;
}

// Folders that take no new file, over a file its user may write: the file is
// written in place rather than the save refused.
const std::vector<WriteFault>& closedFolders() {
    static const std::vector<WriteFault> faults = {
        {"FolderImmutable", [](const fs::path& folder) { return setImmutable(folder, true); },
         nothing},
        {"FolderReadOnlyForItsUser",
         [](const fs::path& folder) {
             giveToTestUser(folder);
             return ::chmod(folder.c_str(), 0555) == 0;
         },
         [](const fs::path&) { return becomeTestUser(); }},
    };
    return faults;
}

using SaveInPlace = SaveFault;

TEST_P(SaveInPlace, WritesTheFileItselfWhenTheFolderTakesNoNewFile) {
    const std::string expected = newText(dir.path() / "tovix.ini");
    const std::optional<ChildEnd> end = saveUnderFault();
    if (!end) {
        GTEST_SKIP() << "this machine cannot make the fault";
    }
    EXPECT_EQ(end->code, kSaved) << describe(end->code);
    EXPECT_EQ(contents(dir.path() / "tovix.ini"), expected);
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveInPlace, ::testing::ValuesIn(closedFolders()),
                         [](const auto& param) { return std::string(param.param.name); });

// A tovix.ini link in a sticky world-writable folder, as /tmp, is followed
// only where the kernel's protection of such links would follow it: when the
// link is the user's own or the folder owner's. Another user's link to the
// user's file is refused, and that file keeps its bytes.
TEST(SaveThroughLink, InASharedFolderFollowsOnlyTheLinksTheKernelWould) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "links of another user need root to make";
    }
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky folder", 01777, 0, kTestUser, false},
        {"the user's own link", 01777, 0, 0, true},
        {"the folder owner's link", 01777, kTestUser, kTestUser, true},
        {"a folder that is not sticky", 0777, 0, kTestUser, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        TempDir shared;
        const fs::path precious = home.write("precious.txt", "the user's own words\n");
        ASSERT_EQ(::chmod(precious.c_str(), 0600), 0);
        const fs::path link = shared.path() / "tovix.ini";
        fs::create_symlink(precious, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(::chown(shared.path().c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(shared.path().c_str(), c.folderMode), 0);

        IniStore ini(link.string());
        ini.write("Options", "Droprate", "5");
        if (c.followed) {
            ini.save();
            EXPECT_EQ(contents(precious), "the user's own words\n[Options]\nDroprate=5\n");
        } else {
            try {
                ini.save();
                ADD_FAILURE() << "saved through the link";
            } catch (const AppError& e) {
                EXPECT_EQ(std::string(e.what()), "Unable to write to " + link.string());
            }
            EXPECT_EQ(contents(precious), "the user's own words\n");
            EXPECT_TRUE(leftovers(shared.path()).empty());
            EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()),
                      1);
        }
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

// Killed after the new settings are written and synced, before they are put in
// place: the previous file is what the next start reads, whole.
TEST(SaveKilled, BetweenWritingAndRenamingKeepsThePreviousFile) {
    TempDir dir;
    dir.write("tovix.ini", kPrevious);
    const ChildEnd end =
        inChild([&] { return killAtRename() ? trySave(dir.path()) : kUnsupported; });
    if (end.code == kUnsupported) {
        GTEST_SKIP() << "no seccomp filter here";
    }
    ASSERT_EQ(end.signal, SIGKILL) << describe(end.code);

    EXPECT_EQ(contents(dir.path() / "tovix.ini"), kPrevious);
    const IniStore after((dir.path() / "tovix.ini").string());
    EXPECT_EQ(after.read("Options", "BXP_rate"), "3");
    EXPECT_EQ(after.read("Itemsort", "Sort"), "1");
    // The kill came after the new settings were complete on disk.
    IniStore previous((dir.path() / "tovix.ini").string());
    writeNew(previous);
    const std::string whole = newText(dir.path() / "tovix.ini");
    const auto left = leftovers(dir.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(contents(dir.path() / left.front()), whole);

    // The next save puts the new settings in place.
    previous.save();
    EXPECT_EQ(contents(dir.path() / "tovix.ini"), whole);
}

// A settings file its user may write but not read: its lines are unknown, so
// a save would replace them with the program's keys alone. It refuses.
TEST(SaveUnreadable, RefusesAndKeepsTheUsersLines) {
    TempDir dir;
    dir.write("tovix.ini", kPrevious);
    giveToTestUser(dir.path());
    ASSERT_EQ(::chmod((dir.path() / "tovix.ini").c_str(), 0200), 0);
    const ChildEnd end = inChild([&] {
        if (!becomeTestUser()) {
            return kUnsupported;
        }
        const std::string path = (dir.path() / "tovix.ini").string();
        try {
            IniStore ini(path);
            writeNew(ini);
            ini.save();
            return static_cast<int>(kSaved);
        } catch (const AppError& e) {
            if (e.what() != "Unable to write to " + path) {
                return static_cast<int>(kWrongError);
            }
        }
        return static_cast<int>(leftovers(dir.path()).empty() ? kRefused : kTempLeft);
    });
    if (end.code == kUnsupported) {
        GTEST_SKIP() << "this machine cannot make the fault";
    }
    EXPECT_EQ(end.code, kRefused) << describe(end.code);
    ASSERT_EQ(::chmod((dir.path() / "tovix.ini").c_str(), 0600), 0);
    EXPECT_EQ(contents(dir.path() / "tovix.ini"), kPrevious);
}

}  // namespace
}  // namespace velmora::test
