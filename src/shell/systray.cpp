/*
 * Swaps the application's task bar button for a notification-area icon while it is minimised,
 * through hooks the constructor installs on AppControl and a click handler on the backend.
 * iconshown_ tracks whether the backend holds the icon, so a second add or delete does nothing;
 * showhideaction and showhide turn the show/hide command into one application call.
 */
#include "shell/systray.h"

#include <QGuiApplication>
#include <QMenu>

namespace velmora {
namespace {
// The longest tip tiptext passes on; a longer hint is cut to its first 63 characters.
constexpr qsizetype tipcapacity = 63;
}

TSystray::TSystray(AppControl& app, std::unique_ptr<TrayBackend> backend, QObject* parent)
    : QObject(parent),
      app_(app),
      backend_(std::move(backend)),
      ondblclick_([](TSystray& sender) { sender.DefaultDblClick(); }),
      onrightclick_([](TSystray& sender) { sender.DefaultRightClick(); }) {
    // Each of these lambdas captures this, which is why the destructor clears all three.
    backend_->setclickhandler([this](TrayClick action) { TrayNotify(action); });
    app_.setminimisehook([this] { AppMinimize(); });
    app_.setrestorehook([this] { AppRestore(); });
}

TSystray::~TSystray() {
    // The hooks point at this object: leave none behind.
    app_.setminimisehook({});
    app_.setrestorehook({});
    backend_->setclickhandler({});
    DeleteTrayIcon();
}

void TSystray::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // While the application is not minimised nothing is shown either way; the next minimise or
    // restore hook applies the new setting.
    if (!app_.minimised()) {
        return;
    }
    if (enabled) {
        if (backend_->available()) {
            AddTrayIcon();
            app_.hidetaskbutton();
        }
    } else {
        DeleteTrayIcon();
        app_.showtaskbutton();
    }
}

void TSystray::setIcon(const QIcon& image) {
    // Icons sharing a cache key hold the same data, so setting the same icon again sends nothing
    // to the backend.
    if (image.cacheKey() == icon_.cacheKey()) {
        return;
    }
    icon_ = image;
    if (enabled_) {
        ModifyTrayIcon();
    }
}

void TSystray::setHint(const QString& text) {
    if (text == hint_) {
        return;
    }
    hint_ = text;
    if (enabled_) {
        ModifyTrayIcon();
    }
}

void TSystray::DefaultDblClick() {
    app_.restore();
}

void TSystray::DefaultRightClick() {
    if (!popupmenu_) {
        return;
    }
    backend_->popupmenu(*popupmenu_, backend_->cursorpos());
}

QString TSystray::tiptext(const QString& hint) {
    // indexOf returns -1 when there is no zero character, and left(-1) keeps the whole string;
    // "abc" followed by a zero and "def" gives "abc".
    return hint.left(hint.indexOf(QChar(0))).left(tipcapacity);
}

void TSystray::AppMinimize() {
    if (trayusable() && !iconshown_) {
        AddTrayIcon();
        app_.hidetaskbutton();
    }
}

void TSystray::AppRestore() {
    if (enabled_ && iconshown_) {
        app_.bringtofront();
        DeleteTrayIcon();
        app_.showtaskbutton();
    }
}

void TSystray::TrayNotify(TrayClick action) {
    // A disabled tray ignores clicks, whatever handlers are set.
    if (!enabled_) {
        return;
    }
    switch (action) {
        case TrayClick::Left:
            raise(onleftclick_, *this);
            break;
        case TrayClick::Double:
            raise(ondblclick_, *this);
            break;
        case TrayClick::Right:
            raise(onrightclick_, *this);
            break;
    }
}

void TSystray::raise(const NotifyEvent& event, TSystray& sender) {
    if (event) {
        event(sender);
    }
}

void TSystray::AddTrayIcon() {
    if (iconshown_) {
        return;
    }
    backend_->addicon(TrayIconHandle(), tiptext(hint_));
    iconshown_ = true;
}

void TSystray::ModifyTrayIcon() {
    if (iconshown_) {
        backend_->modifyicon(TrayIconHandle(), tiptext(hint_));
    }
}

void TSystray::DeleteTrayIcon() {
    if (!iconshown_) {
        return;
    }
    backend_->deleteicon();
    iconshown_ = false;
}

QIcon TSystray::TrayIconHandle() const {
    // With no icon of its own set, the tray shows the application's window icon.
    return icon_.isNull() ? QGuiApplication::windowIcon() : icon_;
}

ShowHideAction showhideaction(bool iconshown, bool minimised, bool active) {
    // A shown icon or a minimised window gives Restore; otherwise (false, false, true) gives
    // Minimize and (false, false, false) gives BringToFront.
    if (iconshown || minimised) {
        return ShowHideAction::Restore;
    }
    return active ? ShowHideAction::Minimize : ShowHideAction::BringToFront;
}

void showhide(AppControl& app, const TSystray& tray) {
    switch (showhideaction(tray.IconShown(), app.minimised(), app.active())) {
        case ShowHideAction::Restore:
            app.restore();
            break;
        case ShowHideAction::Minimize:
            app.minimise();
            break;
        case ShowHideAction::BringToFront:
            app.bringtofront();
            break;
    }
}

}  // namespace velmora
