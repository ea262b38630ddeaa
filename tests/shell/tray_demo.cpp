// A small program to look at the pieces by hand (not run by the tests): a
// window with the tray icon and the Ctrl+Alt+F5 hot key; "--splash" shows the
// start-up splash first, "--about" opens the about window.

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/about.h"
#include "shell/appimages.h"
#include "shell/platform/hotkey_x11.h"
#include "shell/splash.h"
#include "shell/systray.h"
#include "shell/tray_windowapp.h"

int main(int argc, char** argv) {
    using namespace velmora;
    QApplication application(argc, argv);
    QGuiApplication::setWindowIcon(appicon());
    const QStringList args = QApplication::arguments();

    QWidget window;
    window.setWindowTitle(QStringLiteral("velmora-demo"));
    window.resize(500, 301);
    auto* layout = new QVBoxLayout(&window);
    auto* minimise = new QPushButton(QStringLiteral("Minimize"), &window);
    auto* splashbutton = new QPushButton(QStringLiteral("Splash!"), &window);
    auto* aboutbutton = new QPushButton(QStringLiteral("Orvel..."), &window);
    layout->addWidget(minimise);
    layout->addWidget(splashbutton);
    layout->addWidget(aboutbutton);

    WindowApp app(window);
    TSystray tray(app, qttraybackend());
    tray.setHint(QStringLiteral("Velmora Database Viewer"));
    QMenu syspopup;
    syspopup.addAction(QStringLiteral("Show"), [&] { showhide(app, tray); });
    // Closing a hidden window does not end Qt's event loop: quit as well.
    syspopup.addAction(QStringLiteral("Exit"), [&] {
        window.close();
        QApplication::quit();
    });
    tray.setPopupMenu(&syspopup);

    const auto hotkey = x11hotkey();
    hotkey->setonpressed([&](int) { showhide(app, tray); });
    const bool bound =
        hotkey->registerkey(HOTKEY_ID, Qt::ControlModifier | Qt::AltModifier | Qt::Key_F5);
    std::fprintf(stderr, "hot key %s\n", bound ? "bound" : "not bound");

    Tsplash splash;
    Taboutform about;
    QObject::connect(minimise, &QPushButton::clicked, [&] { app.minimise(); });
    QObject::connect(splashbutton, &QPushButton::clicked, [&] { splash.shownonblocking(); });
    QObject::connect(aboutbutton, &QPushButton::clicked,
                     [&] { About2Click(about, splash, &window); });

    if (args.contains(QStringLiteral("--splash"))) {
        splash.showmodal();
    }
    window.show();
    if (args.contains(QStringLiteral("--about"))) {
        QTimer::singleShot(500, [&] { About2Click(about, splash, &window); });
    }
    return QApplication::exec();
}
