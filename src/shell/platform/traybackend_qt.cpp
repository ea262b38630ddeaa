// The notification area through QSystemTrayIcon: one icon object for each
// time the icon is shown.

#include <QCursor>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

#include "shell/platform/traybackend.h"

namespace velmora {
namespace {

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

    bool available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    void addicon(const QIcon& image, const QString& tip) override {
        modifyicon(image, tip);
        icon().show();
    }

    void modifyicon(const QIcon& image, const QString& tip) override {
        icon().setIcon(image);
        icon().setToolTip(tip);
    }

    // The icon goes with its object, deleted once the event that asked for it
    // is over: Qt's icon widget may still be handling a mouse event (the menu
    // popped up from it, the double-click).
    void deleteicon() override {
        if (icon_) {
            icon_->deleteLater();
            retired_.append(icon_);
            icon_ = nullptr;
        }
    }

    QPoint cursorpos() const override { return QCursor::pos(); }

    void popupmenu(QMenu& menu, QPoint at) override { menu.exec(at); }

  private:
    QSystemTrayIcon& icon() {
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
            case QSystemTrayIcon::Trigger:
                click(TrayClick::Left);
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

    QPointer<QSystemTrayIcon> icon_;            // owned
    QList<QPointer<QSystemTrayIcon>> retired_;  // owned until their deletion
};

}  // namespace

std::unique_ptr<TrayBackend> qttraybackend() {
    return std::make_unique<QtTrayBackend>();
}

}  // namespace velmora
