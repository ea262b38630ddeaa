// The platform layer: the error box's text, the guard, display decoding and
// the application object's minimise and restore.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "data/errors.h"
#include "shell/displaytext.h"
#include "shell/errorguard.h"
#include "shell/platform/application.h"
#include "support/scripteddialogs.h"

namespace velmora::test {
namespace {

TEST(ErrorText, AddsAFullStopAfterACharacterAboveIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"File not found", "File not found."},
        {"'12x' is not a valid integer value", "'12x' is not a valid integer value."},
        {"I/O error 5", "I/O error 5."},  // '5' is above '.'
        {"Done.", "Done."},               // the full stop itself
        {"Odd!", "Odd!"},                 // '!' is below '.'
        {"(paren)", "(paren)"},           // ')' is below '.'
        {"", ""},
    };
    for (const auto& [message, shown] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(errorBoxText(message), shown);
    }
}

TEST(ErrorGuard, ShowsAnEscapingErrorOnceAndGoesOn) {
    ScriptedDialogs dialogs;
    ErrorGuard guard(dialogs);
    guard.run([] { throw FileError("File not found"); });
    guard.run([] {});
    ASSERT_EQ(dialogs.texts(ScriptedDialogs::Kind::Error),
              std::vector<std::string>{"File not found."});
}

TEST(ErrorGuard, NestedHandlerErrorEndsTheOuterHandlerAtTheNextCheck) {
    ScriptedDialogs dialogs;
    ErrorGuard guard(dialogs);
    bool after = false;
    guard.run([&] {
        guard.run([] { throw ConvertError("'x' is not a valid integer value"); });
        guard.rethrowPending();
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Error),
              std::vector<std::string>{"'x' is not a valid integer value."});
}

TEST(DisplayText, DecodesUtf8AndFallsBackToWindows1252) {
    EXPECT_EQ(displayText("Plain (12)"), QStringLiteral("Plain (12)"));
    EXPECT_EQ(displayText("K\xC3\xA9ks\xC3\xA1rk\xC3\xA1ny"), QString::fromUtf8("Kéksárkány"));
    EXPECT_EQ(displayText("K\xE9k \x80 \x96"), QString::fromUtf8("Kék € –"));
    EXPECT_EQ(byteText(QString::fromUtf8("Kék")), "K\xC3\xA9k");
}

TEST(ApplicationObject, MinimiseHidesTheWindowsAndRestoreBringsThemBack) {
    // With a tray the minimise hook takes the windows off the task bar (hides
    // them); without one they get an ordinary minimise.
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "tray" : "no tray");
        Application app;
        QWidget window;
        QWidget closed;  // not shown at the minimise: left alone
        window.show();
        int minimised = 0;
        int restored = 0;
        app.setMinimiseHook([&] {
            ++minimised;
            EXPECT_FALSE(window.isMinimized()) << "the hook runs first";
            if (tray) {
                app.hideTaskButton();
            }
        });
        app.setRestoreHook([&] {
            ++restored;
            EXPECT_TRUE(window.isVisible()) << "the hook runs after the windows are back";
        });

        app.minimise();
        app.minimise();  // already minimised: nothing
        EXPECT_TRUE(app.minimised());
        EXPECT_EQ(window.isVisible(), !tray);
        EXPECT_EQ(window.isMinimized(), !tray);
        EXPECT_EQ(minimised, 1);

        app.restore();
        app.restore();  // not minimised: nothing
        EXPECT_FALSE(app.minimised());
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.isMinimized());
        EXPECT_FALSE(closed.isVisible());
        EXPECT_EQ(restored, 1);
    }
    EXPECT_EQ(Application().title(), "Velmora DB Viewer by Ranwick");
}

TEST(ApplicationObject, TaskButtonComesBackMinimisedWhileMinimised) {
    Application app;
    QWidget window;
    window.show();
    app.setMinimiseHook([&] { app.hideTaskButton(); });
    app.minimise();
    ASSERT_FALSE(window.isVisible());
    app.showTaskButton();  // the tray switched off while minimised
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
    app.restore();
    EXPECT_FALSE(window.isMinimized());
}

// Bring to front raises the window the user activated last, not the one that
// happened to be active at the last minimise, nor nothing when that one has
// gone since.
TEST(ApplicationObject, BringToFrontRaisesTheMostRecentlyActiveWindow) {
    const auto activate = [](QWidget& window) {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    };
    // Another program taking the focus: a window that is none of our widgets.
    QWindow elsewhere;
    const auto leave = [&] {
        elsewhere.show();
        elsewhere.requestActivate();
        return QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; });
    };

    Application app;
    QWidget first;
    auto second = std::make_unique<QWidget>();
    first.show();
    second->show();

    // Minimised while the second was active, restored, then the user worked in
    // the first before leaving the program.
    ASSERT_TRUE(activate(*second));
    app.minimise();
    app.restore();
    ASSERT_TRUE(activate(first));
    ASSERT_TRUE(leave());
    app.bringToFront();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &first; }));

    // The second, active last, is gone: the first comes back once activated again.
    ASSERT_TRUE(activate(*second));
    app.minimise();
    app.restore();
    second.reset();
    ASSERT_TRUE(activate(first));
    ASSERT_TRUE(leave());
    app.bringToFront();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &first; }));
}

}  // namespace
}  // namespace velmora::test
