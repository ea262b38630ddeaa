#pragma once
// What the end-to-end tests do on their private X display: wait on the event
// loop, drive xdotool, and ask the X server about windows.

#include <xcb/xcb.h>

#include <QKeyCombination>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace velmora::test {

// Why no X server can run here (empty when one runs); the tests skip with it.
extern std::string x11SkipReason;

inline constexpr auto ctrlAltF5 = Qt::ControlModifier | Qt::AltModifier | Qt::Key_F5;
// The hot key the stock keyboard map delivers.
inline constexpr auto ctrlAltShiftF5 =
    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::Key_F5;

// Runs the event loop until the condition holds; false after the time limit.
bool waitFor(const std::function<bool()>& condition, int limitMs = 10000);
// Lets the event loop run for a moment: for checking that something does NOT happen.
void settle();
// Runs xdotool to its end; its exit code (-1 when it did not run).
int xdotool(const QStringList& args);
// Runs xdotool to its end; what it printed, without the final line end.
QString xdotoolOutput(const QStringList& args);
// Presses the keys through xdotool (a test failure when xdotool fails);
// Ctrl+Alt+Shift+F5 unless told otherwise.
void pressKeys(QKeyCombination keys = ctrlAltShiftF5);
// Loads the stock keyboard map with the given XKB options, as a desktop does
// after login. True when loaded.
bool loadKeymap(const QString& options = {});
// True while X shows a window with this title (mapped, not iconified).
bool xViewable(const QString& title);
// Starts trayer at the top of the screen and waits until it is the display's
// tray; false, with the reason on stderr, when it is not installed or never
// became the tray.
bool startTrayer(QProcess& trayer);
// Ends a program the test started, if it still runs.
void stop(QProcess& process);
// The test's own X connection (Qt's) and its root window.
xcb_connection_t* qtConnection();
xcb_window_t rootOf(xcb_connection_t* connection);

}  // namespace velmora::test
