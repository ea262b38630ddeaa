// A box open when the program goes to the tray comes back with it, still
// waiting and still modal, and its answer is the user's: real Qt boxes and the
// About window over the application object and a tray.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cctype>
#include <functional>
#include <optional>

#include "shell/about.h"
#include "shell/platform/application.h"
#include "shell/trayicon.h"
#include "support/recordingtraybackend.h"
#include "support/scripteddialogs.h"

namespace velmora::test {
namespace {

struct BoxCase {
    const char* name;
    // Opens the box and waits for it; what it answered.
    std::function<std::string(QtDialogs&, QWidget& main)> open;
    // The user's answer, as keys on the box.
    std::function<void(QWidget& box)> answer;
    std::string expected;
};

const BoxCase boxCases[] = {
    {"question, answered Yes",
     [](QtDialogs& dialogs, QWidget&) {
         return std::string(dialogs.ask("Change the database path?") ? "yes" : "no");
     },
     [](QWidget&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, "yes"},
    {"message",
     [](QtDialogs& dialogs, QWidget&) {
         dialogs.message("Saved.");
         return std::string("closed");
     },
     [](QWidget&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, "closed"},
    {"input",
     [](QtDialogs& dialogs, QWidget&) {
         return dialogs.input("Search by ID", "ID:").value_or("cancelled");
     },
     [](QWidget&) {
         QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1201"));
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
     },
     "1201"},
    {"about window",
     [](QtDialogs&, QWidget& main) {
         AboutWindow about(&main);
         about.showModal(&main);
         return std::string("closed");
     },
     [](QWidget& box) { static_cast<AboutWindow&>(box).okButton->click(); }, "closed"},
};

class BoxInTheTray : public testing::TestWithParam<BoxCase> {};

TEST_P(BoxInTheTray, ComesBackWaitingModalAndAnswersAsTheUserDoes) {
    Application app;
    TrayIcon tray(app, std::make_unique<RecordingTrayBackend>());
    QMainWindow main;
    main.show();
    QtDialogs dialogs("Velmora DB Viewer by Ranwick", &main);

    std::optional<std::string> answered;
    bool checked = false;
    // The program goes to the tray while the box waits; a while later, with
    // the event loop turning in between, it comes back and the user answers.
    // Timers die with the context, so none runs after a box that ended early.
    QObject context;
    QWidget* box = nullptr;
    QWidget* focused = nullptr;
    QTimer::singleShot(0, &context, [&] {
        box = QApplication::activeModalWidget();
        if (box == nullptr) {
            ADD_FAILURE() << "no box open";
            return;
        }
        // The user has it in front of them, its default control focused.
        const QDeadlineTimer shown(3000);
        while (QApplication::focusWidget() == nullptr && !shown.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        focused = QApplication::focusWidget();
        app.minimise();
        EXPECT_TRUE(tray.iconShown());
        EXPECT_FALSE(box->isVisible()) << "gone to the tray with the window";
        EXPECT_FALSE(main.isVisible());
        QTimer::singleShot(100, &context, [&] {
            app.restore();
            QApplication::processEvents();
            EXPECT_TRUE(box->isVisible());
            EXPECT_TRUE(main.isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), box) << "still modal";
            EXPECT_EQ(QApplication::focusWidget(), focused) << "the focus where it was";
            checked = true;
            GetParam().answer(*box);
        });
    });
    answered = GetParam().open(dialogs, main);
    EXPECT_TRUE(checked) << "the box ended before the program came back";
    EXPECT_EQ(answered, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxInTheTray, testing::ValuesIn(boxCases),
                         [](const testing::TestParamInfo<BoxCase>& param) {
                             std::string name;
                             for (const char* c = param.param.name; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace velmora::test
