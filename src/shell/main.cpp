// velmora-viewer: the main window over the database folder of the settings,
// with the splash and about windows, the tray icon and the hot key.
#include <QApplication>
#include <iostream>
#include <optional>

#include "shell/about.h"
#include "shell/appimages.h"
#include "shell/cmdline.h"
#include "shell/instance.h"
#include "shell/platform/application.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/session.h"
#include "shell/smdb.h"
#include "shell/splash.h"

int main(int argc, char* argv[]) {
    // Before QApplication, which aborts without a display.
    const velmora::ViewerEnv env = velmora::processenv();
    const velmora::Startup start = velmora::readcmdline(argc, argv, env, std::cout, std::cerr);
    if (start.exitcode) {
        return *start.exitcode;
    }
    // A viewer already running shows or hides, and this one is done.
    std::optional<velmora::ToggleStart> toggle;
    if (start.args.toggle) {
        toggle.emplace(velmora::instancename());
        if (toggle->delivered()) {
            return 0;
        }
    }
    if (start.args.menu) {
        std::cerr << velmora::entermenufolder(velmora::menufolder(env), VELMORA_SAMPLE_DB);
    }
    velmora::preferxwayland();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora-viewer"));
    // Before any window exists, so every window and the tray icon show it.
    QGuiApplication::setWindowIcon(velmora::appicon());
    velmora::Application app;
    velmora::QtDialogs dialogs(app.title());
    // Created main, splash, about; so destroyed about, splash, then main, whose
    // destruction releases the hot key and writes the settings.
    velmora::Tmain main(app, dialogs);
    velmora::Tsplash splash;
    velmora::Taboutform aboutform(&main);
    main.setwindows(splash, aboutform);
    dialogs.setparent(&main);
    // Started by --toggle, the window stays shown whatever "Start program minimized:" says.
    main.setstartshown(start.args.toggle);
    velmora::InstanceServer instance(velmora::instancename(), [&main] { main.toggleasked(); });
    if (toggle) {
        toggle->listening();
    }
    main.show();
    return QApplication::exec();
}
