#pragma once
// What the tray icon component needs from the desktop (the notification area)
// and from the application object (minimise, restore, its windows).

#include <QIcon>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class QMenu;

namespace velmora {

// A mouse action on the tray icon, as the notification area reports it.
enum class TrayClick { Left, Double, Right };

// The notification area: one icon at a time, with a tip text.
class TrayBackend {
  public:
    virtual ~TrayBackend() = default;

    // True when the desktop has a notification area to put an icon into.
    virtual bool available() const = 0;
    // Shows the icon with its image and tip (an empty tip means none).
    virtual void addIcon(const QIcon& image, const QString& tip) = 0;
    // Changes the image and tip of the shown icon.
    virtual void updateIcon(const QIcon& image, const QString& tip) = 0;
    // Removes the icon.
    virtual void removeIcon() = 0;
    // The mouse cursor's position in screen coordinates.
    virtual QPoint cursorPosition() const = 0;
    // Pops the menu up at a screen position and returns once it has closed.
    virtual void showMenu(QMenu& menu, QPoint at) = 0;

    // Where the icon's mouse actions go; set by the component that owns the backend.
    void setClickHandler(std::function<void(TrayClick)> handler) {
        clickHandler_ = std::move(handler);
    }

  protected:
    void click(TrayClick action) const {
        if (clickHandler_) {
            clickHandler_(action);
        }
    }

  private:
    std::function<void(TrayClick)> clickHandler_;
};

// The application object's part in minimising to the tray. Minimising runs
// the minimise hook first, which may take the windows off the task bar (the
// tray hides them), then gives every window still shown an ordinary minimise
// (it stays on the task bar). Going straight from shown to hidden spares X11
// window managers a minimise and a withdrawal racing each other. Restoring
// shows every window again in its normal state, gives the focus back, then
// runs the restore hook.
class AppControl {
  public:
    virtual ~AppControl() = default;

    // Installs the hook run when the application minimises (replaces the old one).
    virtual void setMinimiseHook(std::function<void()> hook) = 0;
    // Installs the hook run after the application has been restored (replaces the old one).
    virtual void setRestoreHook(std::function<void()> hook) = 0;
    // Minimises the application; nothing when it is already minimised.
    virtual void minimise() = 0;
    // Restores the application; nothing when it is not minimised.
    virtual void restore() = 0;
    // Makes the most recently active window the foreground window, if visible and enabled.
    virtual void bringToFront() = 0;
    // True while one of the application's windows is the desktop's active window.
    virtual bool active() const = 0;
    // True from the start of minimising until restoring.
    virtual bool minimised() const = 0;
    // Takes the minimised application off the task bar: hides its windows.
    virtual void hideTaskButton() = 0;
    // Puts the application back on the task bar: shows the windows hidden by
    // hideTaskButton, still minimised while the application is minimised.
    virtual void showTaskButton() = 0;
};

// The real notification area through QSystemTrayIcon.
std::unique_ptr<TrayBackend> qtTrayBackend();

}  // namespace velmora
