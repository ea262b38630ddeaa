/*
 * Reads argv against two tables: the viewer's own flags, and Qt's options, which pass through
 * together with their values. While reading, it records -platform and whether -display was given.
 * After the loop, help, version and the display check are decided in that order. It also gathers
 * the environment, builds the help text, and sets up the menu's working folder with its db link.
 */
#include "shell/cmdline.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <system_error>
#include <vector>

namespace velmora {
namespace {

constexpr std::string_view kProgram = "velmora-viewer";

// Qt's own options that velmora-viewer passes on to QApplication untouched,
// and whether each takes a value.
struct QtOption {
    std::string_view name;
    bool value;
};
// value true means the following argv entry belongs to the option and is skipped.
constexpr QtOption kQtOptions[] = {
    {"-platform", true},        {"-platformpluginpath", true},
    {"-platformtheme", true},   {"-plugin", true},
    {"-display", true},         {"-geometry", true},
    {"-qwindowgeometry", true}, {"-qwindowicon", true},
    {"-qwindowtitle", true},    {"-style", true},
    {"-stylesheet", true},      {"-session", true},
    {"-reverse", false},        {"-widgetcount", false},
};

// Exact match only: "-help" is not the viewer's flag and, not being in the Qt table either,
// becomes an unknown option.
const ViewerOption* viewOption(std::string_view arg) {
    for (const auto& option : kViewerOptions) {
        if (option.name == arg) {
            return &option;
        }
    }
    return nullptr;
}

// Qt reads "--style" as "-style".
const QtOption* qtOption(std::string_view arg) {
    // Only one dash is removed, so "--style" and "-style" both match "-style".
    if (arg.starts_with("--")) {
        arg.remove_prefix(1);
    }
    for (const auto& option : kQtOptions) {
        if (option.name == arg) {
            return &option;
        }
    }
    return nullptr;
}

std::string usageLine() {
    std::string line = "usage: " + std::string(kProgram);
    for (const auto& option : kViewerOptions) {
        line += " [" + std::string(option.name) + "]";
    }
    return line;
}

// Returns the usage exit code, so a caller can report the problem and set its exit code in one
// statement.
int usageError(std::ostream& err, std::string_view problem, std::string_view arg) {
    err << kProgram << ": " << problem << ": " << arg << '\n' << usageLine() << '\n';
    return kViewerExitUsage;
}

// Keeps the part before the first ':' of a platform spec, so "offscreen:x=1" gives "offscreen"; a
// spec without ':' is returned whole.
std::string_view platformName(std::string_view platform) {
    return platform.substr(0, platform.find(':'));
}

// Whether Qt will find a display: the platforms that draw on a screen of
// their own (offscreen, minimal, vnc, eglfs, ...) need none.
bool hasDisplay(const ViewerArgs& args, const ViewerEnv& env) {
    const bool x11 = args.display || !env.display.empty();
    const bool wayland = !env.waylandDisplay.empty();
    // A -platform on the command line takes precedence over QT_QPA_PLATFORM.
    const std::string_view platforms = !args.platform.empty() ? args.platform : env.qpaPlatform;
    if (platforms.empty()) {
        return x11 || wayland;
    }
    // The list is separated by ';' and tried in order. With only DISPLAY set, "wayland;xcb" fails
    // on wayland but succeeds on xcb. A name that is neither xcb nor wayland-prefixed counts as
    // found.
    std::size_t start = 0;
    while (start <= platforms.size()) {
        // find gives npos for the last entry; min clamps it to the end.
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        const std::string_view name = platformName(platforms.substr(start, end - start));
        if (name == "xcb" ? x11 : name.starts_with("wayland") ? wayland : true) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string environmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// $HOME, or the user's home folder of the password database when unset.
std::string homeFolder() {
    // An empty HOME is treated the same as an unset one.
    std::string home = environmentVariable("HOME");
    if (home.empty()) {
        if (const passwd* user = ::getpwuid(::getuid());
            user != nullptr && user->pw_dir != nullptr) {
            home = user->pw_dir;
        }
    }
    return home;
}

}  // namespace

ViewerEnv processEnvironment() {
    return {environmentVariable("DISPLAY"), environmentVariable("WAYLAND_DISPLAY"),
            environmentVariable("QT_QPA_PLATFORM"), environmentVariable("XDG_CONFIG_HOME"),
            homeFolder()};
}

std::string viewerHelp() {
    // The longest name sets the column: with "--version" at 9 characters, "--help" gets 9 + 2 - 6
    // = 5 spaces before its help text.
    std::size_t width = 0;
    for (const auto& option : kViewerOptions) {
        width = std::max(width, option.name.size());
    }
    std::string text = usageLine() +
                       "\n"
                       "Velmora DB Viewer: what a monster drops and who drops an item, from the\n"
                       "game server's mob_db.txt and item_db.txt (by default in db/Rc3/ below the\n"
                       "current folder, whose tovix.ini keeps the settings).\n"
                       "options:\n";
    for (const auto& option : kViewerOptions) {
        text += "  " + std::string(option.name) + std::string(width + 2 - option.name.size(), ' ') +
                std::string(option.help) + "\n";
    }
    return text;
}

Startup readCommandLine(int argc, const char* const* argv, const ViewerEnv& env, std::ostream& out,
                        std::ostream& err) {
    Startup start;
    ViewerArgs& args = start.args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (const ViewerOption* option = viewOption(arg)) {
            // The member pointer from the table sets that flag; giving the same flag twice has no
            // further effect.
            args.*(option->flag) = true;
        } else if (const QtOption* qt = qtOption(arg)) {
            // A value-taking Qt option in last place has nothing to take, so it is a usage error.
            if (qt->value && i + 1 >= argc) {
                start.exitCode = usageError(err, "option needs a value", arg);
                return start;
            }
            // Only "-platform" itself stores its value, not "-platformtheme"; when it is repeated,
            // the last value wins.
            if (qt->value && platformName(qt->name) == "-platform") {
                args.platform = argv[i + 1];
            }
            args.display = args.display || qt->name == "-display";
            i += qt->value ? 1 : 0;
        } else {
            start.exitCode = usageError(
                err, arg.starts_with("-") ? "unknown option" : "unexpected argument", arg);
            return start;
        }
    }
    // Help beats version, and both answer before the display check, so neither needs a screen; a
    // bad argument has already returned before this point.
    if (args.help) {
        out << viewerHelp();
        start.exitCode = 0;
    } else if (args.version) {
        out << kProgram << ' ' << VELMORA_VERSION << '\n';
        start.exitCode = 0;
    } else if (!hasDisplay(args, env)) {
        err << kProgram
            << ": no display for the window (neither DISPLAY nor WAYLAND_DISPLAY is set); try "
               "'xvfb-run "
            << kProgram << "', or velmora-query for the text views\n";
        start.exitCode = kViewerExitNoDisplay;
    }
    // An exitCode left empty means the window should start with args.
    return start;
}

std::filesystem::path menuFolder(const ViewerEnv& env) {
    const std::filesystem::path config = env.xdgConfigHome;
    // An empty or relative XDG_CONFIG_HOME is ignored: "" gives $HOME/.config plus the program's
    // name.
    const std::filesystem::path base =
        config.is_absolute() ? config : std::filesystem::path(env.home) / ".config";
    return base / kProgram;
}

std::string enterMenuFolder(const std::filesystem::path& folder,
                            const std::filesystem::path& sample) {
    const std::string name = std::string(kProgram) + ": " + folder.string() + ": ";
    std::error_code ec;
    // The error_code overloads report failure instead of throwing; a folder that already exists is
    // no error.
    std::filesystem::create_directories(folder, ec);
    if (!ec) {
        std::filesystem::current_path(folder, ec);
    }
    if (ec) {
        return name + ec.message() + "; staying in the current folder\n";
    }
    // symlink_status: a link the user made stays, even one that dangles.
    if (std::filesystem::symlink_status("db", ec).type() != std::filesystem::file_type::not_found ||
        !std::filesystem::is_directory(sample, ec)) {
        return {};
    }
    std::filesystem::create_directory_symlink(sample, "db", ec);
    // A failed link is reported, but the process stays in the new folder.
    return ec ? name + "db: " + ec.message() + "\n" : std::string();
}

}  // namespace velmora
