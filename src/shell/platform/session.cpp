/*
 * Reads the session type from the environment and, before Qt starts, may switch the platform to
 * xcb.
 */
#include "shell/platform/session.h"

#include <QByteArray>
#include <QString>

namespace velmora {

bool waylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland";
}

bool preferXWayland() {
    // Without both displays, or with a platform already named, nothing changes.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

}  // namespace velmora
