#pragma once
// The application object: its title, and minimising, restoring and raising
// all of its windows, with hooks the tray icon installs.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kAppTitle = "Velmora DB Viewer by Ranwick";

class Application final {
  public:
    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The caption of every message and error box and of the task-bar entry.
    std::string title() const { return std::string(kAppTitle); }

    // When not minimised: hides every visible top-level window, then runs the
    // minimise hook.
    void minimise();
    // When minimised: shows the hidden windows again, gives the focus back to
    // the control that had it, then runs the restore hook.
    void restore();
    // Raises and activates the most recently active window when it is visible
    // and enabled.
    void bringtofront();
    // True while one of the application's windows is the active window.
    bool active() const;
    bool minimised() const { return minimised_; }

    // Run after minimising and after restoring (the tray icon's entry points).
    void setminimisehook(std::function<void()> hook) { onminimise_ = std::move(hook); }
    void setrestorehook(std::function<void()> hook) { onrestore_ = std::move(hook); }

  private:
    bool minimised_ = false;
    QList<QPointer<QWidget>> hidden_;
    QPointer<QWidget> focus_;
    QPointer<QWidget> lastactive_;
    std::function<void()> onminimise_;
    std::function<void()> onrestore_;
};

}  // namespace velmora
