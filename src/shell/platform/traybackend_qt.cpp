// The notification area through QSystemTrayIcon. Without a desktop tray the
// component never asks for an icon, so the icon object is made on first use.

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

#include "shell/platform/traybackend.h"

namespace velmora {
namespace {

class QtTrayBackend final : public TrayBackend {
  public:
    bool available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    void addicon(const QIcon& image, const QString& tip) override {
        modifyicon(image, tip);
        icon().show();
    }

    void modifyicon(const QIcon& image, const QString& tip) override {
        icon().setIcon(image);
        icon().setToolTip(tip);
    }

    void deleteicon() override {
        if (icon_) {
            icon_->hide();
        }
    }

    QPoint cursorpos() const override { return QCursor::pos(); }

    void popupmenu(QMenu& menu, QPoint at) override { menu.exec(at); }

  private:
    QSystemTrayIcon& icon() {
        if (!icon_) {
            icon_ = std::make_unique<QSystemTrayIcon>();
            QObject::connect(
                icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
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

    std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace

std::unique_ptr<TrayBackend> qttraybackend() {
    return std::make_unique<QtTrayBackend>();
}

}  // namespace velmora
