// The notification area through QSystemTrayIcon: one icon object for each
// time the icon is shown.

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

#include "shell/platform/traybackend.h"

namespace velmora {
namespace {

class QtTrayBackend final : public TrayBackend {
  public:
    QtTrayBackend() = default;
    ~QtTrayBackend() override { delete icon_; }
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
            icon_ = nullptr;
        }
    }

    QPoint cursorpos() const override { return QCursor::pos(); }

    void popupmenu(QMenu& menu, QPoint at) override { menu.exec(at); }

  private:
    QSystemTrayIcon& icon() {
        if (!icon_) {
            icon_ = new QSystemTrayIcon(QCoreApplication::instance());
            QObject::connect(
                icon_, &QSystemTrayIcon::activated, icon_,
                [this](QSystemTrayIcon::ActivationReason reason) { activated(reason); });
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

    // Owned; parented to the application so that one whose deletion is still
    // pending at the end goes with it.
    QPointer<QSystemTrayIcon> icon_;
};

}  // namespace

std::unique_ptr<TrayBackend> qttraybackend() {
    return std::make_unique<QtTrayBackend>();
}

}  // namespace velmora
