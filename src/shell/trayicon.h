#pragma once
// TrayIcon: puts the application into the notification area while it is
// minimised. It hooks the application's minimise and restore: minimising adds
// the icon and takes the application off the task bar, restoring removes the
// icon and puts it back. Mouse actions on the icon raise OnLeftClick,
// OnDblClick (default: restore) and OnRightClick (default: the popup menu).
// Where the desktop has no tray, minimising stays an ordinary minimise.

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "shell/platform/traybackend.h"

class QMenu;

namespace velmora {

class TrayIcon final : public QObject {
  public:
    using NotifyEvent = std::function<void(TrayIcon& sender)>;

    // Installs the minimise and restore hooks on the application.
    TrayIcon(AppControl& app, std::unique_ptr<TrayBackend> backend, QObject* parent = nullptr);
    // Removes the icon if shown and uninstalls the hooks.
    ~TrayIcon() override;
    Q_DISABLE_COPY_MOVE(TrayIcon)

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    const QIcon& Icon() const { return icon_; }
    void setIcon(const QIcon& image);
    const QString& Hint() const { return hint_; }
    void setHint(const QString& text);
    QMenu* popupMenu() const { return popupMenu_; }
    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    bool iconShown() const { return iconShown_; }

    // An empty event leaves the mouse action unassigned.
    void setOnDoubleClick(NotifyEvent event) { onDoubleClick_ = std::move(event); }
    void setOnLeftClick(NotifyEvent event) { onLeftClick_ = std::move(event); }
    void setOnRightClick(NotifyEvent event) { onRightClick_ = std::move(event); }

    // The defaults of OnDblClick and OnRightClick.
    void restoreOnDoubleClick();
    void showMenuOnRightClick();

    // The tip as handed to the notification area: up to a zero character, at most 63 characters.
    static QString tipText(const QString& hint);

  private:
    void applicationMinimised();
    void applicationRestored();
    void handleIconEvent(TrayClick action);
    void addIcon();
    void updateIcon();
    void removeIcon();
    QIcon shownIcon() const;
    bool trayUsable() const { return enabled_ && backend_->available(); }
    static void raise(const NotifyEvent& event, TrayIcon& sender);

    AppControl& app_;
    std::unique_ptr<TrayBackend> backend_;
    bool iconShown_ = false;
    bool enabled_ = true;
    QIcon icon_;
    QString hint_;
    QPointer<QMenu> popupMenu_;
    NotifyEvent onDoubleClick_;
    NotifyEvent onLeftClick_;
    NotifyEvent onRightClick_;
};

// What the show/hide command (the tray menu's "Show", the hot key) does.
enum class ShowHideAction { Restore, Minimize, BringToFront };

// Restore when the icon is shown or the application is minimised (no tray: an
// ordinary minimise), minimise when the application is active, otherwise bring
// it to the front.
ShowHideAction showHideAction(bool iconShown, bool minimised, bool active);

// The show/hide command: runs its action on the application.
void showOrHide(AppControl& app, const TrayIcon& tray);

}  // namespace velmora
