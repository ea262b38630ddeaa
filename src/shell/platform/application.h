#pragma once
// The application object: its title, and minimising, restoring and raising
// all of its windows, with hooks the tray icon installs.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "shell/platform/traybackend.h"

namespace velmora {

inline constexpr std::string_view kAppTitle = "Velmora DB Viewer by Ranwick";

class Application final : public AppControl {
  public:
    // Follows which of the application's windows the desktop activates, so
    // bring to front knows the most recently active one.
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The caption of every message and error box and of the task-bar entry.
    std::string title() const { return std::string(kAppTitle); }

    // When not minimised: remembers the shown windows and the focus, runs the
    // minimise hook, then minimises every window still shown.
    void minimise() override;
    // When minimised: shows the remembered windows in their normal state, gives
    // the focus back to the control that had it (or the window that was
    // active), then runs the restore hook.
    void restore() override;
    // Raises and activates the most recently active window when it is visible
    // and enabled; when none is known, the first visible window.
    void bringToFront() override;
    // True while one of the application's windows has the desktop's focus.
    bool active() const override;
    bool minimised() const override { return minimised_; }
    // Hides the remembered windows; a modal dialog stays modal and waiting
    // for its answer, to come back with the others.
    void hideTaskButton() override;
    // Shows the remembered windows that are hidden, minimised while the
    // application is minimised.
    void showTaskButton() override;

    void setMinimiseHook(std::function<void()> hook) override { onMinimise_ = std::move(hook); }
    void setRestoreHook(std::function<void()> hook) override { onRestore_ = std::move(hook); }

  private:
    bool minimised_ = false;
    QList<QPointer<QWidget>> windows_;
    QList<QPointer<QWidget>> stashed_;  // modal dialogs hidden by their window only
    QPointer<QWidget> focus_;
    QPointer<QWidget> lastActive_;
    std::unique_ptr<QObject> activations_;  // the connection's context
    std::function<void()> onMinimise_;
    std::function<void()> onRestore_;
};

}  // namespace velmora
