/*
 * Helpers for the X11 end-to-end tests: they pump Qt's event loop in short slices while polling
 * for a condition or idling, run xdotool and setxkbmap as child processes to type keys, set the
 * keyboard map and find windows, start trayer to serve as the tray, and reach the X connection Qt
 * itself opened. Apart from x11SkipReason they share no state, and each call waits for its child
 * process to end, except startTrayer, which leaves trayer running until stop() ends it.
 */
#include "shell/x11desktop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeySequence>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QThread>
#include <cstdio>

namespace velmora::test {

std::string x11SkipReason;

bool waitFor(const std::function<bool()>& condition, int limitMs) {
    // The condition is checked before the deadline, so one that already holds returns at once;
    // each round handles up to 20 ms of events and then sleeps 10 ms so the poll does not spin.
    const QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

void settle() {
    // Unlike waitFor, this always spends the full 300 ms.
    const QDeadlineTimer deadline(300);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

int xdotool(const QStringList& args) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("xdotool"), args);
    // A start failure, a timeout or a crash gives -1, kept apart from any exit code xdotool itself
    // returns.
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process.exitCode();
}

QString xdotoolOutput(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void pressKeys(QKeyCombination keys) {
    QString names;
    // Modifiers go out in this fixed order, so Ctrl+Alt+Shift+F5 becomes "ctrl+alt+shift+F5".
    const std::pair<Qt::KeyboardModifier, const char*> mods[] = {
        {Qt::ControlModifier, "ctrl+"},
        {Qt::AltModifier, "alt+"},
        {Qt::ShiftModifier, "shift+"},
        {Qt::MetaModifier, "super+"},
    };
    for (const auto& [mod, name] : mods) {
        if (keys.keyboardModifiers() & mod) {
            names += QLatin1String(name);
        }
    }
    // A letter's keysym is the lower-case one; "V" would mean Shift+v.
    const QString key = QKeySequence(keys.key()).toString(QKeySequence::PortableText);
    names += key.size() == 1 ? key.toLower() : key;
    // ASSERT_EQ only returns from this function; the calling test goes on unless it checks
    // HasFatalFailure().
    ASSERT_EQ(xdotool({"key", names}), 0) << "xdotool failed";
}

bool loadKeymap(const QString& options) {
    // The empty -option first clears any options already set, so the new map holds only the given
    // ones.
    QStringList args = {"-option", ""};
    if (!options.isEmpty()) {
        args << "-option" << options;
    }
    if (QProcess::execute(QStringLiteral("setxkbmap"), args) != 0) {
        std::fprintf(stderr, "setxkbmap failed (Debian package x11-xkb-utils)\n");
        return false;
    }
    return true;
}

bool xViewable(const QString& title) {
    return xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}) == 0;
}

bool startTrayer(QProcess& trayer) {
    trayer.start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right"});
    if (!trayer.waitForStarted()) {
        std::fprintf(stderr, "trayer is not installed (Debian package trayer)\n");
        return false;
    }
    if (!waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); })) {
        std::fprintf(stderr, "trayer never became the tray\n");
        return false;
    }
    return true;
}

void stop(QProcess& process) {
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        process.waitForFinished();
    }
}

xcb_connection_t* qtConnection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t rootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

}  // namespace velmora::test
