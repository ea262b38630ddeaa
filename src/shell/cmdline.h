#pragma once
// The viewer's command line, read before any Qt platform is loaded: --help and
// --version answer without a display, a bad option is a usage error, and a
// missing display is one clear line instead of the platform plugin's abort.
// Standard library only.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Exit codes of the viewer's command line.
inline constexpr int kViewerExitNoDisplay = 1;
inline constexpr int kViewerExitUsage = 64;

// What the command line asks of the viewer.
struct ViewerArgs {
    bool help = false;
    bool version = false;
    bool menu = false;     // work in the menu's folder, see enterMenuFolder
    bool toggle = false;   // show or hide the running viewer, or start one
    std::string platform;  // Qt's -platform NAME, when given
    bool display = false;  // Qt's -display NAME was given
};

// One option of the viewer: its name, the flag it sets, its line in --help.
struct ViewerOption {
    std::string_view name;
    bool ViewerArgs::*flag;
    std::string_view help;
};

// The viewer's own options, in the order --help lists them.
inline constexpr ViewerOption kViewerOptions[] = {
    {"--help", &ViewerArgs::help, "show this help and exit"},
    {"--version", &ViewerArgs::version, "show the version and exit"},
    {"--menu", &ViewerArgs::menu, "work in ~/.config/velmora-viewer/, as the menu entry does"},
    {"--toggle", &ViewerArgs::toggle,
     "show or hide the running viewer (as the hot key does); start one when none runs"},
};

// The variables of the environment the start depends on ("" when unset).
struct ViewerEnv {
    std::string display{};         // DISPLAY
    std::string waylandDisplay{};  // WAYLAND_DISPLAY
    std::string qpaPlatform{};     // QT_QPA_PLATFORM
    std::string xdgConfigHome{};   // XDG_CONFIG_HOME
    std::string home{};            // HOME, or the password entry's home when unset
};

// The process's own environment.
ViewerEnv processEnvironment();

// The text of --help.
std::string viewerHelp();

// What the command line decided: stop with exitCode (help or version printed
// on out, or the reason on err), or start the window with args.
struct Startup {
    std::optional<int> exitCode;
    ViewerArgs args;
};

// Reads argv; Qt's own options (-platform NAME, -style NAME, ...) pass.
Startup readCommandLine(int argc, const char* const* argv, const ViewerEnv& env, std::ostream& out,
                        std::ostream& err);

// The menu's working folder: $XDG_CONFIG_HOME/velmora-viewer when that is an
// absolute path, otherwise $HOME/.config/velmora-viewer.
std::filesystem::path menuFolder(const ViewerEnv& env);

// Creates folder when missing and changes into it; where it has no "db" entry
// (not even a dangling link), makes "db" a symbolic link to sample, when sample
// exists. Returns what went wrong, as lines for stderr ("" when nothing did);
// a folder that cannot be made or entered leaves the current folder as it was.
std::string enterMenuFolder(const std::filesystem::path& folder,
                            const std::filesystem::path& sample);

}  // namespace velmora
