#pragma once
// A global hot key for tests: records every call, and lets the test press a
// registered key combination as the desktop would deliver it.

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "shell/platform/hotkey.h"

namespace velmora::test {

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

    bool registerKey(int id, QKeyCombination keys) override {
        calls_->push_back({Op::Register, id, keys});
        if (reach_ == HotkeyReach::None || std::ranges::find(taken_, keys) != taken_.end()) {
            return false;
        }
        return held_.emplace(id, keys).second;
    }
    bool unregisterKey(int id) override {
        calls_->push_back({Op::Unregister, id, {}});
        return held_.erase(id) > 0;
    }
    HotkeyReach reach() const override { return reach_; }
    bool keptByKeymap(QKeyCombination keys) const override {
        return std::ranges::find(kept_, keys) != kept_.end();
    }

    // The user presses the combination: it reaches the program only while
    // registered and not kept by the keyboard map.
    void press(QKeyCombination keys) const {
        if (std::ranges::find(kept_, keys) != kept_.end()) {
            return;
        }
        const auto grabs = held_;  // a handler may register or release keys
        for (const auto& [id, held] : grabs) {
            if (held == keys) {
                pressed(id);
            }
        }
    }
    bool held(int id) const { return held_.contains(id); }
    // What a registration of the identifier holds, if anything.
    std::optional<QKeyCombination> heldKey(int id) const {
        const auto found = held_.find(id);
        return found == held_.end() ? std::nullopt : std::optional(found->second);
    }
    void setReach(HotkeyReach reach) { reach_ = reach; }
    // Another program holds these combinations: registering them fails.
    void setTaken(std::vector<QKeyCombination> taken) { taken_ = std::move(taken); }
    // A new keyboard map that keeps these combinations.
    void loadKeymap(std::vector<QKeyCombination> kept) {
        kept_ = std::move(kept);
        keymapChanged();
    }

  private:
    std::shared_ptr<std::vector<Call>> calls_;
    std::map<int, QKeyCombination> held_;
    std::vector<QKeyCombination> kept_;
    std::vector<QKeyCombination> taken_;
    HotkeyReach reach_ = HotkeyReach::Desktop;
};

}  // namespace velmora::test
