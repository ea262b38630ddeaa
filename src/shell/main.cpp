// velmora-viewer: the main window over the database folder of the settings,
// with the splash and about windows, the tray icon and the hot key.
#include <QApplication>
#include <iostream>
#include <optional>

#include "shell/about.h"
#include "shell/appimages.h"
#include "shell/cmdline.h"
#include "shell/instance.h"
#include "shell/mainwindow.h"
#include "shell/platform/application.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/session.h"
#include "shell/splash.h"

int main(int argc, char* argv[]) {
    // Before QApplication, which aborts without a display.
    const velmora::ViewerEnv env = velmora::processEnvironment();
    const velmora::Startup start = velmora::readCommandLine(argc, argv, env, std::cout, std::cerr);
    if (start.exitCode) {
        return *start.exitCode;
    }
    // A viewer already running shows or hides, and this one is done.
    std::optional<velmora::ToggleStart> toggle;
    if (start.args.toggle) {
        toggle.emplace(velmora::instanceName());
        if (toggle->delivered()) {
            return 0;
        }
    }
    if (start.args.menu) {
        std::cerr << velmora::enterMenuFolder(velmora::menuFolder(env), VELMORA_SAMPLE_DB);
    }
    velmora::preferXWayland();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora-viewer"));
    // Before any window exists, so every window and the tray icon show it.
    QGuiApplication::setWindowIcon(velmora::appIcon());
    velmora::Application app;
    velmora::QtDialogs dialogs(app.title());
    // Created window, splash, about; so destroyed about, splash, then window, whose
    // destruction releases the hot key and writes the settings.
    velmora::MainWindow window(app, dialogs);
    velmora::SplashWindow splash;
    velmora::AboutWindow about(&window);
    window.setWindows(splash, about);
    dialogs.setParentWindow(&window);
    // Started by --toggle, the window stays shown whatever "Start program minimized:" says.
    window.setStartShown(start.args.toggle);
    velmora::InstanceServer instance(velmora::instanceName(), [&window] { window.toggleAsked(); });
    if (toggle) {
        toggle->listening();
    }
    window.show();
    return QApplication::exec();
}
