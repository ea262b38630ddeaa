/*
 * Shows the application as an icon in the notification area instead of a task bar button while it
 * is minimised. The constructor wires the backend's clicks to handleIconEvent, and the
 * application's minimise and restore to applicationMinimised and applicationRestored. iconShown_
 * follows the backend's icon, so a second addIcon or removeIcon does nothing.
 */
#include "shell/trayicon.h"

#include <QGuiApplication>
#include <QMenu>

namespace velmora {
namespace {
// tipText keeps at most this many characters of the hint.
constexpr qsizetype tipCapacity = 63;
}

TrayIcon::TrayIcon(AppControl& app, std::unique_ptr<TrayBackend> backend, QObject* parent)
    : QObject(parent),
      app_(app),
      backend_(std::move(backend)),
      onDoubleClick_([](TrayIcon& sender) { sender.restoreOnDoubleClick(); }),
      onRightClick_([](TrayIcon& sender) { sender.showMenuOnRightClick(); }) {
    // The three callbacks capture this; the destructor clears each of them before the object goes.
    backend_->setClickHandler([this](TrayClick action) { handleIconEvent(action); });
    app_.setMinimiseHook([this] { applicationMinimised(); });
    app_.setRestoreHook([this] { applicationRestored(); });
}

TrayIcon::~TrayIcon() {
    // The hooks point at this object: leave none behind.
    app_.setMinimiseHook({});
    app_.setRestoreHook({});
    backend_->setClickHandler({});
    removeIcon();
}

void TrayIcon::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // When the application is not minimised, nothing is shown now, and applicationMinimised checks
    // enabled_ at the next minimise.
    if (!app_.minimised()) {
        return;
    }
    if (enabled) {
        // Without a tray on this desktop, enabling leaves the minimised window on the task bar.
        if (backend_->available()) {
            addIcon();
            app_.hideTaskButton();
        }
    } else {
        removeIcon();
        app_.showTaskButton();
    }
}

void TrayIcon::setIcon(const QIcon& image) {
    // Equal cache keys mean the same icon data, so nothing is resent.
    if (image.cacheKey() == icon_.cacheKey()) {
        return;
    }
    icon_ = image;
    if (enabled_) {
        updateIcon();
    }
}

void TrayIcon::setHint(const QString& text) {
    if (text == hint_) {
        return;
    }
    hint_ = text;
    if (enabled_) {
        updateIcon();
    }
}

void TrayIcon::restoreOnDoubleClick() {
    app_.restore();
}

void TrayIcon::showMenuOnRightClick() {
    if (!popupMenu_) {
        return;
    }
    backend_->showMenu(*popupMenu_, backend_->cursorPosition());
}

QString TrayIcon::tipText(const QString& hint) {
    // With no zero character, indexOf gives -1 and left(-1) returns all of it; a 70-character hint
    // without one becomes its first 63 characters.
    return hint.left(hint.indexOf(QChar(0))).left(tipCapacity);
}

void TrayIcon::applicationMinimised() {
    if (trayUsable() && !iconShown_) {
        addIcon();
        app_.hideTaskButton();
    }
}

void TrayIcon::applicationRestored() {
    // Only undoes a minimise that actually went to the tray.
    if (enabled_ && iconShown_) {
        app_.bringToFront();
        removeIcon();
        app_.showTaskButton();
    }
}

void TrayIcon::handleIconEvent(TrayClick action) {
    // Clicks arriving while disabled reach no handler.
    if (!enabled_) {
        return;
    }
    switch (action) {
        case TrayClick::Left:
            raise(onLeftClick_, *this);
            break;
        case TrayClick::Double:
            raise(onDoubleClick_, *this);
            break;
        case TrayClick::Right:
            raise(onRightClick_, *this);
            break;
    }
}

void TrayIcon::raise(const NotifyEvent& event, TrayIcon& sender) {
    // An empty NotifyEvent, such as the left click the constructor leaves unset, is skipped.
    if (event) {
        event(sender);
    }
}

void TrayIcon::addIcon() {
    if (iconShown_) {
        return;
    }
    backend_->addIcon(shownIcon(), tipText(hint_));
    iconShown_ = true;
}

void TrayIcon::updateIcon() {
    if (iconShown_) {
        backend_->updateIcon(shownIcon(), tipText(hint_));
    }
}

void TrayIcon::removeIcon() {
    if (!iconShown_) {
        return;
    }
    backend_->removeIcon();
    iconShown_ = false;
}

QIcon TrayIcon::shownIcon() const {
    // An unset (null) icon shows the application's window icon instead.
    return icon_.isNull() ? QGuiApplication::windowIcon() : icon_;
}

ShowHideAction showHideAction(bool iconShown, bool minimised, bool active) {
    // iconShown false, minimised false and active true give Minimize; with active false they give
    // BringToFront, and a shown icon always gives Restore.
    if (iconShown || minimised) {
        return ShowHideAction::Restore;
    }
    return active ? ShowHideAction::Minimize : ShowHideAction::BringToFront;
}

void showOrHide(AppControl& app, const TrayIcon& tray) {
    switch (showHideAction(tray.iconShown(), app.minimised(), app.active())) {
        case ShowHideAction::Restore:
            app.restore();
            break;
        case ShowHideAction::Minimize:
            app.minimise();
            break;
        case ShowHideAction::BringToFront:
            app.bringToFront();
            break;
    }
}

}  // namespace velmora
