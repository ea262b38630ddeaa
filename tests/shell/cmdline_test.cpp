// The viewer's command line: options, the display check and the menu's start
// folder, without Qt; and the real binary answering before Qt starts.

#include "shell/cmdline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "runprogram.h"
#include "tempdir.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using test::Ran;
using test::TempDir;

// One row of the table that follows. exitCode is empty where readCommandLine lets start-up go on,
// and holds a value where it answers on its own and the process should exit with it. An empty out
// or err means that stream must get no text at all. Otherwise the text only has to appear
// somewhere in it, and err must also end with a newline.
struct ArgsCase {
    std::vector<const char*> args;
    ViewerEnv env;
    std::optional<int> exitCode;
    std::string out;  // a part of stdout
    std::string err;  // a part of stderr ("" for none at all)
};

// kX11 sets only DISPLAY, which passes the display check. kNone leaves all three variables empty,
// so a case using it must either answer before the check or get a display from a platform option.
const ViewerEnv kX11{.display = ":1"};
const ViewerEnv kNone{};

TEST(ViewerCmdline, Cases) {
    // The exact usage line, which --help prints and which follows the reason for an unknown
    // option.
    const std::string usage = "usage: velmora-viewer [--help] [--version] [--menu] [--toggle]";
    // The rows show that an unknown option or a bad argument wins over --help in either order, and
    // that "--help=1" is an unknown option rather than help. -platform and --platform with a value
    // satisfy the display check, and so does -display. A QT_QPA_PLATFORM of "wayland" with only
    // DISPLAY set fails, while "wayland;xcb" passes, and the "offscreen" value passes with or
    // without its ":fontengine" suffix.
    const std::vector<ArgsCase> cases = {
        {{}, kX11, std::nullopt, "", ""},
        {{"--menu"}, kX11, std::nullopt, "", ""},
        {{"--help"}, kNone, 0, usage + "\n", ""},
        {{"--version"}, kNone, 0, "velmora-viewer " VELMORA_VERSION "\n", ""},
        {{"--menu", "--help"}, kNone, 0, "  --menu ", ""},
        {{"--menu", "--toggle"}, kX11, std::nullopt, "", ""},
        {{"--toggle", "--help"}, kNone, 0, "  --toggle ", ""},
        {{"--frob"},
         kX11,
         kViewerExitUsage,
         "",
         "velmora-viewer: unknown option: --frob\n" + usage + "\n"},
        {{"--frob", "--help"}, kNone, kViewerExitUsage, "", "unknown option: --frob"},
        {{"--help=1"}, kNone, kViewerExitUsage, "", "unknown option: --help=1"},
        {{"db/Rc3"}, kX11, kViewerExitUsage, "", "unexpected argument: db/Rc3"},
        {{"-platform"}, kX11, kViewerExitUsage, "", "option needs a value: -platform"},
        // Qt's own options pass, and tell where the window goes.
        {{"-style", "fusion", "-reverse"}, kX11, std::nullopt, "", ""},
        {{"-platform", "offscreen"}, kNone, std::nullopt, "", ""},
        {{"--platform", "offscreen"}, kNone, std::nullopt, "", ""},
        {{"-display", ":3"}, kNone, std::nullopt, "", ""},
        {{"-platform", "xcb"}, {.waylandDisplay = "wayland-0"}, kViewerExitNoDisplay, "", "xvfb"},
        // No display: one line naming xvfb-run and velmora-query.
        {{},
         kNone,
         kViewerExitNoDisplay,
         "",
         "velmora-viewer: no display for the window (neither DISPLAY nor WAYLAND_DISPLAY is "
         "set); try 'xvfb-run velmora-viewer', or velmora-query for the text views\n"},
        {{"--menu"}, kNone, kViewerExitNoDisplay, "", "no display"},
        {{}, {.waylandDisplay = "wayland-0"}, std::nullopt, "", ""},
        {{}, {.qpaPlatform = "offscreen"}, std::nullopt, "", ""},
        {{}, {.qpaPlatform = "offscreen:fontengine=freetype"}, std::nullopt, "", ""},
        {{}, {.display = ":1", .qpaPlatform = "wayland"}, kViewerExitNoDisplay, "", "no display"},
        {{}, {.display = ":1", .qpaPlatform = "wayland;xcb"}, std::nullopt, "", ""},
        {{}, {.waylandDisplay = "w", .qpaPlatform = "xcb"}, kViewerExitNoDisplay, "", "no display"},
    };
    for (const auto& c : cases) {
        // The program name goes first, as in main's argv.
        std::vector<const char*> argv{"velmora-viewer"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // The trace holds the command and the three variables, so a failing row names itself in
        // the test output.
        std::string trace;
        for (const char* a : argv) {
            trace += std::string(a) + " ";
        }
        SCOPED_TRACE(trace + "DISPLAY=" + c.env.display + " WAYLAND_DISPLAY=" +
                     c.env.waylandDisplay + " QT_QPA_PLATFORM=" + c.env.qpaPlatform);
        std::ostringstream out;
        std::ostringstream err;
        // The streams are string streams, so each row's stdout and stderr can be checked without a
        // process.
        const Startup start =
            readCommandLine(static_cast<int>(argv.size()), argv.data(), c.env, out, err);
        EXPECT_EQ(start.exitCode, c.exitCode);
        if (c.out.empty()) {
            EXPECT_EQ(out.str(), "");
        } else {
            EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
        }
        if (c.err.empty()) {
            EXPECT_EQ(err.str(), "");
        } else {
            EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
            EXPECT_TRUE(err.str().ends_with('\n'));
        }
    }
}

// Parses a real flag together with a Qt option and its value. It then checks that viewerHelp lists
// every entry of kViewerOptions, each as "  name " with its help text, so the table and the help
// cannot drift apart without this test failing.
TEST(ViewerCmdline, FlagsAndHelpFollowTheTable) {
    const char* argv[] = {"velmora-viewer", "--menu", "-platform", "minimal"};
    std::ostringstream out;
    std::ostringstream err;
    const Startup start = readCommandLine(4, argv, kNone, out, err);
    EXPECT_TRUE(start.args.menu);
    EXPECT_FALSE(start.args.help);
    EXPECT_EQ(start.args.platform, "minimal");

    const std::string help = viewerHelp();
    for (const auto& option : kViewerOptions) {
        SCOPED_TRACE(option.name);
        EXPECT_NE(help.find("  " + std::string(option.name) + " "), std::string::npos) << help;
        EXPECT_NE(help.find(option.help), std::string::npos);
    }
}

// An absolute XDG_CONFIG_HOME is used as it is. Otherwise the folder is home/.config, and either
// way velmora-viewer is added.
TEST(MenuStart, Folder) {
    EXPECT_EQ(menuFolder({.xdgConfigHome = "/x/cfg", .home = "/h"}), "/x/cfg/velmora-viewer");
    EXPECT_EQ(menuFolder({.home = "/h"}), "/h/.config/velmora-viewer");
    // A relative XDG_CONFIG_HOME is not valid and is ignored.
    EXPECT_EQ(menuFolder({.xdgConfigHome = "cfg", .home = "/h"}), "/h/.config/velmora-viewer");
}

// Each test starts and ends in a folder of its own: enterMenuFolder changes
// the process's current folder.
class MenuStartFolder : public ::testing::Test {
  protected:
    // Records the working folder, then enters the temporary home, where "db" and the other
    // relative paths resolve. write returns the file's path, so the two parent_path calls climb
    // from mob_db.txt through Rc3 to the sample's db folder.
    void SetUp() override {
        before_ = fs::current_path();
        fs::current_path(home_.path());
        sample_ = home_.write("share/velmora-viewer/db/Rc3/mob_db.txt", "1001,Moth\r\n")
                      .parent_path()
                      .parent_path();
    }
    // Restores the working folder that enterMenuFolder changed, so the next test starts where this
    // one began.
    void TearDown() override { fs::current_path(before_); }

    // This is the path menuFolder gives for this home when XDG_CONFIG_HOME is not set.
    fs::path folder() const { return home_.path() / ".config" / "velmora-viewer"; }

    TempDir home_;
    fs::path before_;
    fs::path sample_;
};

TEST_F(MenuStartFolder, FirstStartLinksTheSample) {
    // An empty string means enterMenuFolder succeeded: the folder is now current, and "db" in it
    // is a link to the sample.
    EXPECT_EQ(enterMenuFolder(folder(), sample_), "");
    EXPECT_EQ(fs::current_path(), folder());
    EXPECT_TRUE(fs::is_symlink("db"));
    EXPECT_EQ(fs::read_symlink("db"), sample_);
    // The default folder "db\Rc3\" now opens the sample.
    std::ifstream mob("db/Rc3/mob_db.txt");
    std::string line;
    EXPECT_TRUE(std::getline(mob, line));
    // The trailing '\r' stays because getline splits at '\n' only. This shows the sample file is
    // read through the link byte for byte.
    EXPECT_EQ(line, "1001,Moth\r");

    // The next start finds the link and leaves it alone.
    fs::current_path(home_.path());
    EXPECT_EQ(enterMenuFolder(folder(), sample_), "");
    EXPECT_EQ(fs::read_symlink(folder() / "db"), sample_);
}

// Whether "db" is a folder, a file or a dangling link, enterMenuFolder still succeeds and enters
// the folder, and "db" keeps its type and is not replaced by a link to the sample.
TEST_F(MenuStartFolder, TheUsersDbStays) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& db);
    };
    const Case cases[] = {
        {"folder", [](const fs::path& db) { fs::create_directories(db / "Rc3"); }},
        {"file", [](const fs::path& db) { std::ofstream(db) << "mine"; }},
        {"dangling link", [](const fs::path& db) { fs::create_symlink("/nowhere/db", db); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is left before being removed, because the previous case made it the current
        // folder.
        fs::current_path(home_.path());
        fs::remove_all(folder());
        fs::create_directories(folder());
        c.make(folder() / "db");
        // symlink_status sees the dangling link as a link; status would follow it and report that
        // nothing is there.
        const auto type = fs::symlink_status(folder() / "db").type();
        EXPECT_EQ(enterMenuFolder(folder(), sample_), "");
        EXPECT_EQ(fs::current_path(), folder());
        EXPECT_EQ(fs::symlink_status("db").type(), type);
        EXPECT_FALSE(fs::is_symlink("db") && fs::read_symlink("db") == sample_);
    }
}

TEST_F(MenuStartFolder, NoSampleNoLink) {
    // Without a sample, no link is made, but the call still succeeds and enters the folder.
    EXPECT_EQ(enterMenuFolder(folder(), home_.path() / "missing"), "");
    EXPECT_EQ(fs::current_path(), folder());
    EXPECT_FALSE(fs::exists(fs::symlink_status("db")));
}

TEST_F(MenuStartFolder, AFolderThatCannotBeMadeKeepsTheCurrentOne) {
    // Making .config a file means the menu folder cannot be created under it. The message then
    // names the program and the path, and the working folder stays the home folder.
    home_.write(".config", "a file, not a folder");
    const std::string message = enterMenuFolder(folder(), sample_);
    EXPECT_NE(message.find("velmora-viewer: " + folder().string() + ": "), std::string::npos)
        << message;
    EXPECT_NE(message.find("staying in the current folder\n"), std::string::npos) << message;
    EXPECT_EQ(fs::current_path(), home_.path());
}

// The real binary, with no display at all: it answers before Qt would abort.
Ran runViewer(const std::string& args) {
    // env -u removes all three variables, so the binary sees no display, just as in the kNone
    // cases.
    return runProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                      std::string(VELMORA_VIEWER) + " " + args);
}

// Runs the built binary. For --help, stdout must equal viewerHelp() exactly, and stderr must begin
// with errStart.
TEST(ViewerBinary, AnswersWithoutADisplay) {
    struct Case {
        std::string args;
        int code;
        std::string out;
        std::string errStart;
    };
    const Case cases[] = {
        {"--help", 0, viewerHelp(), ""},
        {"--version", 0, "velmora-viewer " VELMORA_VERSION "\n", ""},
        {"--frob", kViewerExitUsage, "", "velmora-viewer: unknown option: --frob\nusage: "},
        {"", kViewerExitNoDisplay, "", "velmora-viewer: no display for the window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Ran r = runViewer(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart) << r.err;
        // One line, or the reason and the usage line: never Qt's abort after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.errStart.empty()           ? 0
                                                                : c.code == kViewerExitUsage ? 2
                                                                                             : 1)
            << r.err;
    }
}

}  // namespace
}  // namespace velmora::test
