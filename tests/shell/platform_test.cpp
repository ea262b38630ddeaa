// The platform layer: the error box's text, the guard, display decoding and
// the application object's minimise and restore.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "data/errors.h"
#include "shell/platform/application.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/guard.h"
#include "shell/platform/text.h"

namespace velmora {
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
        EXPECT_EQ(errorboxtext(message), shown);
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
        guard.rethrowpending();
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(dialogs.texts(ScriptedDialogs::Kind::Error),
              std::vector<std::string>{"'x' is not a valid integer value."});
}

TEST(DisplayText, DecodesUtf8AndFallsBackToWindows1252) {
    EXPECT_EQ(displaytext("Plain (12)"), QStringLiteral("Plain (12)"));
    EXPECT_EQ(displaytext("K\xC3\xA9ks\xC3\xA1rk\xC3\xA1ny"), QString::fromUtf8("Kéksárkány"));
    EXPECT_EQ(displaytext("K\xE9k \x80 \x96"), QString::fromUtf8("Kék € –"));
    EXPECT_EQ(bytetext(QString::fromUtf8("Kék")), "K\xC3\xA9k");
}

TEST(ApplicationObject, MinimiseHidesTheWindowsAndRestoreBringsThemBack) {
    Application app;
    int minimised = 0;
    int restored = 0;
    app.setminimisehook([&] { ++minimised; });
    app.setrestorehook([&] { ++restored; });
    QWidget window;
    window.show();

    app.minimise();
    app.minimise();  // already minimised: nothing
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(app.minimised());
    EXPECT_EQ(minimised, 1);

    app.restore();
    app.restore();  // not minimised: nothing
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(app.title(), "Velmora DB Viewer by Ranwick");
}

}  // namespace
}  // namespace velmora
