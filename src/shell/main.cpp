// velmora-viewer: the main window over the database folder of the settings.
#include <QApplication>

#include "shell/platform/application.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/text.h"
#include "shell/smdb.h"

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    velmora::Application app;
    QApplication::setApplicationName(QStringLiteral("velmora-viewer"));
    velmora::QtDialogs dialogs(app.title());
    velmora::Tmain main(app, dialogs);
    dialogs.setparent(&main);
    main.show();
    return QApplication::exec();
}
