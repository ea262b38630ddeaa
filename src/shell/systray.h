#pragma once
// TSystray: puts the application into the notification area while it is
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

class TSystray final : public QObject {
  public:
    using NotifyEvent = std::function<void(TSystray& sender)>;

    // Installs the minimise and restore hooks on the application.
    TSystray(AppControl& app, std::unique_ptr<TrayBackend> backend, QObject* parent = nullptr);
    // Removes the icon if shown and uninstalls the hooks.
    ~TSystray() override;
    Q_DISABLE_COPY_MOVE(TSystray)

    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    const QIcon& Icon() const { return icon_; }
    void setIcon(const QIcon& image);
    const QString& Hint() const { return hint_; }
    void setHint(const QString& text);
    QMenu* PopupMenu() const { return popupmenu_; }
    void setPopupMenu(QMenu* menu) { popupmenu_ = menu; }
    bool IconShown() const { return iconshown_; }

    // An empty event leaves the mouse action unassigned.
    void setOnDblClick(NotifyEvent event) { ondblclick_ = std::move(event); }
    void setOnLeftClick(NotifyEvent event) { onleftclick_ = std::move(event); }
    void setOnRightClick(NotifyEvent event) { onrightclick_ = std::move(event); }

    // The defaults of OnDblClick and OnRightClick.
    void DefaultDblClick();
    void DefaultRightClick();

    // The tip as handed to the notification area: up to a zero character, at most 63 characters.
    static QString tiptext(const QString& hint);

  private:
    void AppMinimize();
    void AppRestore();
    void TrayNotify(TrayClick action);
    void AddTrayIcon();
    void ModifyTrayIcon();
    void DeleteTrayIcon();
    QIcon TrayIconHandle() const;
    bool trayusable() const { return enabled_ && backend_->available(); }
    static void raise(const NotifyEvent& event, TSystray& sender);

    AppControl& app_;
    std::unique_ptr<TrayBackend> backend_;
    bool iconshown_ = false;
    bool enabled_ = true;
    QIcon icon_;
    QString hint_;
    QPointer<QMenu> popupmenu_;
    NotifyEvent ondblclick_;
    NotifyEvent onleftclick_;
    NotifyEvent onrightclick_;
};

// What the show/hide command (the tray menu's "Show", the hot key) does.
enum class ShowHideAction { Restore, Minimize, BringToFront };

// Restore when the icon is shown or the application is minimised (no tray: an
// ordinary minimise), minimise when the application is active, otherwise bring
// it to the front.
ShowHideAction showhideaction(bool iconshown, bool minimised, bool active);

// Showhide: runs the show/hide command's action on the application.
void showhide(AppControl& app, const TSystray& tray);

}  // namespace velmora
