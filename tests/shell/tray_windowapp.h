#pragma once
// The application object over one real window, for the end-to-end tests and
// the demo: the minimise hook first (the tray hides the window), then an
// ordinary minimise when the window is still shown.

#include <QApplication>
#include <QWidget>

#include "shell/platform/traybackend.h"

namespace velmora {

class WindowApp final : public AppControl {
  public:
    explicit WindowApp(QWidget& window) : window_(window) {}

    void setminimisehook(std::function<void()> hook) override { onminimise_ = std::move(hook); }
    void setrestorehook(std::function<void()> hook) override { onrestore_ = std::move(hook); }
    void minimise() override {
        if (minimised_) {
            return;
        }
        minimised_ = true;
        if (onminimise_) {
            onminimise_();
        }
        if (window_.isVisible()) {
            window_.showMinimized();
        }
    }
    void restore() override {
        if (!minimised_) {
            return;
        }
        minimised_ = false;
        // Shown first in whatever state it has, then made normal: Qt maps a
        // hidden minimised window with the "iconic" hint when told showNormal.
        window_.show();
        window_.showNormal();
        window_.activateWindow();
        if (onrestore_) {
            onrestore_();
        }
    }
    void bringtofront() override {
        window_.raise();
        window_.activateWindow();
    }
    // Qt's focus window, not QApplication::activeWindow(): a window hidden and
    // shown again within Qt's focus-out delay (about 0.4 s) is active again, but
    // QApplication keeps no active window then, and the hot key would only ever
    // bring the window to the front.
    bool active() const override { return QGuiApplication::focusWindow() != nullptr; }
    bool minimised() const override { return minimised_; }
    void hidetaskbutton() override { window_.hide(); }
    void showtaskbutton() override {
        if (!window_.isVisible()) {
            minimised_ ? window_.showMinimized() : window_.show();
        }
    }

  private:
    QWidget& window_;
    bool minimised_ = false;
    std::function<void()> onminimise_;
    std::function<void()> onrestore_;
};

}  // namespace velmora
