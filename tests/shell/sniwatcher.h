#pragma once
// A StatusNotifierItem watcher and host of our own on a private session bus:
// what KDE Plasma or GNOME's AppIndicator extension offer a tray icon.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

namespace velmora::test {

class StatusNotifierWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

  public:
    // Connects to the bus at address and takes the watcher's name there.
    explicit StatusNotifierWatcher(const QString& address);
    ~StatusNotifierWatcher() override;
    Q_DISABLE_COPY_MOVE(StatusNotifierWatcher)

    // True once it serves as the watcher.
    bool registered() const { return registered_; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    // The services of the items registered so far.
    QStringList items() const { return items_; }
    // Activates an item, as a left click on its icon does; true when it answered.
    bool activate(const QString& item);

  public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message);
    void RegisterStatusNotifierHost(const QString& service);

  Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);

  private:
    QDBusConnection bus_;
    bool registered_ = false;
    QStringList items_;
};

}  // namespace velmora::test
