/*
 * Stands in for the desktop's tray watcher on a separate bus connection, so tests can see which
 * status-notifier items register and can activate them. The constructor connects under a fixed
 * connection name, exports this object's slots, signals and properties at /StatusNotifierWatcher,
 * and claims the watcher service; registered_ is true only if all three succeed. The destructor
 * unexports the object and drops the named connection, so a later watcher can connect under the
 * same name.
 */
#include "shell/sniwatcher.h"

namespace velmora::test {
namespace {
const QString connectionName = QStringLiteral("velmora-sni-watcher");
}

StatusNotifierWatcher::StatusNotifierWatcher(const QString& address)
    : bus_(QDBusConnection::connectToBus(address, connectionName)) {
    registered_ =
        bus_.isConnected() &&
        bus_.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) &&
        bus_.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

StatusNotifierWatcher::~StatusNotifierWatcher() {
    bus_.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    QDBusConnection::disconnectFromBus(connectionName);
}

bool StatusNotifierWatcher::activate(const QString& item) {
    QDBusMessage call = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                       QStringLiteral("org.kde.StatusNotifierItem"),
                                                       QStringLiteral("Activate"));
    // Activate takes the x and y of the click, both zero here.
    call << 0 << 0;
    // Blocks for up to 5000 ms, and counts only a normal reply as success; an error or a timeout
    // gives false.
    return bus_.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

// An item names its service, or only its object path on the caller's connection.
void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service,
                                                       const QDBusMessage& message) {
    const QString item = service.startsWith(u'/') ? message.service() : service;
    items_.append(item);
    Q_EMIT StatusNotifierItemRegistered(item);
}

void StatusNotifierWatcher::RegisterStatusNotifierHost(const QString&) {}

}  // namespace velmora::test
