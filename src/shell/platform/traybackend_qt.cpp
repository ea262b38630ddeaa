// The notification area through QSystemTrayIcon: one icon object for each
// time the icon is shown.

#include <QCursor>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <optional>

#include "shell/platform/traybackend.h"

namespace velmora {
namespace {

// Qt shows the icon as a StatusNotifierItem when the session bus has a
// watcher with a host registered, and as an XEmbed icon otherwise; it asks
// once, so this is asked once too, at the same first use.
bool statusNotifierHost() {
    QDBusInterface watcher(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.kde.StatusNotifierWatcher"), QDBusConnection::sessionBus());
    return watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
}

class QtTrayBackend final : public TrayBackend {
  public:
    QtTrayBackend() = default;
    // Icons whose deletion is still pending go now: after the application object
    // they could not be deleted safely.
    ~QtTrayBackend() override {
        delete icon_;
        qDeleteAll(retired_);
    }
    Q_DISABLE_COPY_MOVE(QtTrayBackend)

    bool available() const override {
        knowHost();
        return QSystemTrayIcon::isSystemTrayAvailable();
    }

    void addIcon(const QIcon& image, const QString& tip) override {
        updateIcon(image, tip);
        icon().show();
    }

    void updateIcon(const QIcon& image, const QString& tip) override {
        icon().setIcon(image);
        icon().setToolTip(tip);
    }

    // The icon goes with its object, deleted once the event that asked for it
    // is over: Qt's icon widget may still be handling a mouse event (the menu
    // popped up from it, the double-click).
    void removeIcon() override {
        if (icon_) {
            icon_->deleteLater();
            retired_.append(icon_);
            icon_ = nullptr;
        }
    }

    QPoint cursorPosition() const override { return QCursor::pos(); }

    void showMenu(QMenu& menu, QPoint at) override { menu.exec(at); }

  private:
    void knowHost() const {
        if (!statusNotifier_) {
            statusNotifier_ = statusNotifierHost();
        }
    }

    QSystemTrayIcon& icon() {
        knowHost();
        if (!icon_) {
            retired_.removeAll(nullptr);
            icon_ = new QSystemTrayIcon;
            // Queued, as the notification area's messages are: a handler may run
            // a menu's event loop or remove the icon, neither of which belongs
            // inside Qt's handling of the icon's mouse event.
            QObject::connect(
                icon_, &QSystemTrayIcon::activated, icon_,
                [this](QSystemTrayIcon::ActivationReason reason) { activated(reason); },
                Qt::QueuedConnection);
        }
        return *icon_;
    }

    void activated(QSystemTrayIcon::ActivationReason reason) const {
        switch (reason) {
            // A StatusNotifierItem host reports each left click as the item's
            // activation and never a double-click: it stands for both, so a
            // click restores there as a double-click does on an XEmbed tray.
            case QSystemTrayIcon::Trigger:
                click(TrayClick::Left);
                if (statusNotifier_.value_or(false)) {
                    click(TrayClick::Double);
                }
                break;
            case QSystemTrayIcon::DoubleClick:
                click(TrayClick::Double);
                break;
            case QSystemTrayIcon::Context:
                click(TrayClick::Right);
                break;
            default:
                break;
        }
    }

    mutable std::optional<bool> statusNotifier_;  // the icon is a StatusNotifierItem
    QPointer<QSystemTrayIcon> icon_;              // owned
    QList<QPointer<QSystemTrayIcon>> retired_;    // owned until their deletion
};

}  // namespace

std::unique_ptr<TrayBackend> qtTrayBackend() {
    return std::make_unique<QtTrayBackend>();
}

}  // namespace velmora
