#pragma once
// A global hot key for tests: records every call, and lets the test press a
// registered key combination as the desktop would deliver it.

#include <map>
#include <memory>
#include <vector>

#include "shell/platform/hotkey.h"

namespace velmora {

class RecordingHotkey final : public GlobalHotkey {
  public:
    enum class Op { Register, Unregister };
    struct Call {
        Op op;
        int id = 0;
        QKeyCombination keys;
        friend bool operator==(const Call&, const Call&) = default;
    };

    // The calls go to the given log, which a test may keep beyond the hot key's life.
    explicit RecordingHotkey(
        std::shared_ptr<std::vector<Call>> log = std::make_shared<std::vector<Call>>())
        : calls_(std::move(log)) {}

    bool registerkey(int id, QKeyCombination keys) override {
        calls_->push_back({Op::Register, id, keys});
        return held_.emplace(id, keys).second;
    }
    bool unregisterkey(int id) override {
        calls_->push_back({Op::Unregister, id, {}});
        return held_.erase(id) > 0;
    }

    // The user presses the combination: it reaches the program only while registered.
    void press(QKeyCombination keys) const {
        const auto grabs = held_;  // a handler may register or release keys
        for (const auto& [id, held] : grabs) {
            if (held == keys) {
                pressed(id);
            }
        }
    }
    bool held(int id) const { return held_.contains(id); }

  private:
    std::shared_ptr<std::vector<Call>> calls_;
    std::map<int, QKeyCombination> held_;
};

}  // namespace velmora
