// velmora-viewer: the main window over the database folder of the settings,
// with the splash and about windows, the tray icon and the hot key.
#include <QApplication>
#include <iostream>
#include <string>
#include <utility>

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
    // A viewer already running shows or hides, and this one is done; otherwise
    // this one listens from here on, and a --toggle during its first load
    // waits for its answer.
    velmora::ListeningSocket socket;
    try {
        const std::string name = velmora::instanceName();
        if (!start.args.toggle) {
            socket = velmora::listenAt(name);
        } else if (velmora::ToggleStart toggle(name); toggle.asked() != velmora::Asked::kNoViewer) {
            return velmora::toggleEnd(toggle.asked(), name, std::cerr);
        } else {
            socket = toggle.takeSocket();
        }
    } catch (const velmora::ChannelError& e) {
        std::cerr << "velmora-viewer: " << e.what() << '\n';
        if (start.args.toggle) {
            return 1;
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
    velmora::InstanceServer instance(std::move(socket));
    // Created window, splash, about; so destroyed about, splash, then window, whose
    // destruction releases the hot key and writes the settings.
    velmora::MainWindow window(app, dialogs);
    velmora::SplashWindow splash;
    velmora::AboutWindow about(&window);
    window.setWindows(splash, about);
    dialogs.setParentWindow(&window);
    // Started by --toggle, the window stays shown whatever "Start program minimized:" says.
    window.setStartShown(start.args.toggle);
    instance.serve([&window] { window.toggleAsked(); });
    window.show();
    return QApplication::exec();
}
