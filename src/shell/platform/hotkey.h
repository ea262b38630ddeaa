#pragma once
// A system-wide hot key: a key combination that reaches the program whichever
// window has the focus.

#include <QKeyCombination>
#include <functional>
#include <memory>

namespace velmora {

// The identifier of the program's one hot key.
inline constexpr int kHotkeyId = 100123;

enum class HotkeyReach {
    None,         // nothing can be registered (no X11 connection)
    FocusedOnly,  // X11 through a Wayland compositor: keys arrive only while a window of ours has
                  // the focus
    Desktop,      // the whole desktop
};

class GlobalHotkey {
  public:
    virtual ~GlobalHotkey() = default;

    // Claims the key combination under the identifier; false when the desktop
    // cannot deliver it (no X11, another program holds it, an unknown key, the
    // identifier in use).
    virtual bool registerKey(int id, QKeyCombination keys) = 0;
    // Releases the identifier's key combination; false when it was not registered.
    virtual bool unregisterKey(int id) = 0;
    // How far a registered key reaches.
    virtual HotkeyReach reach() const = 0;
    // True when the keyboard map keeps the combination for itself, as the stock
    // map keeps Ctrl+Alt and the function keys for switching consoles: a registration of it
    // succeeds, but no press ever arrives.
    virtual bool keptByKeymap(QKeyCombination keys) const = 0;

    // Where the key presses go: the identifier of the pressed combination.
    void setOnPressed(std::function<void(int id)> handler) { onPressed_ = std::move(handler); }
    // Told when the keyboard map changes (a desktop loads its own after login):
    // the registered keys may have moved or become kept.
    void setOnKeymapChanged(std::function<void()> handler) {
        onKeymapChanged_ = std::move(handler);
    }

  protected:
    void pressed(int id) const {
        if (onPressed_) {
            onPressed_(id);
        }
    }
    void keymapChanged() const {
        if (onKeymapChanged_) {
            onKeymapChanged_();
        }
    }

  private:
    std::function<void(int id)> onPressed_;
    std::function<void()> onKeymapChanged_;
};

}  // namespace velmora
