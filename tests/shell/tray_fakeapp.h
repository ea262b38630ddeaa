#pragma once
// An application object for tests: keeps the minimised flag, runs the hooks
// as the real one does, and logs every operation in order.

#include <functional>
#include <string>
#include <vector>

#include "shell/platform/traybackend.h"

namespace velmora::test {

class FakeApp final : public AppControl {
  public:
    void setMinimiseHook(std::function<void()> hook) override { minimiseHook = std::move(hook); }
    void setRestoreHook(std::function<void()> hook) override { restoreHook = std::move(hook); }
    void minimise() override {
        if (!minimised_) {
            minimised_ = true;
            note("minimise");
            if (minimiseHook) {
                minimiseHook();
            }
        }
    }
    void restore() override {
        if (minimised_) {
            minimised_ = false;
            note("restore");
            if (restoreHook) {
                restoreHook();
            }
        }
    }
    void bringToFront() override { note("front"); }
    bool active() const override { return active_; }
    bool minimised() const override { return minimised_; }
    void hideTaskButton() override { note("hidetask"); }
    void showTaskButton() override { note("showtask"); }

    // Appends an operation, after whatever beforeNote adds (a test merges other logs in order).
    void note(std::string operation) {
        if (beforeNote) {
            beforeNote(log);
        }
        log.push_back(std::move(operation));
    }

    std::function<void(std::vector<std::string>&)> beforeNote;
    bool active_ = true;
    bool minimised_ = false;
    std::vector<std::string> log;
    std::function<void()> minimiseHook;
    std::function<void()> restoreHook;
};

}  // namespace velmora::test
