#pragma once
// A system-wide hot key: a key combination that reaches the program whichever
// window has the focus.

#include <QKeyCombination>
#include <functional>
#include <memory>

namespace velmora {

// The identifier of the program's one hot key, Ctrl+Alt+F5.
inline constexpr int HOTKEY_ID = 100123;

class GlobalHotkey {
  public:
    virtual ~GlobalHotkey() = default;

    // Claims the key combination under the identifier; false when the desktop
    // cannot deliver it (no X11, another program holds it, an unknown key, the
    // identifier in use).
    virtual bool registerkey(int id, QKeyCombination keys) = 0;
    // Releases the identifier's key combination; false when it was not registered.
    virtual bool unregisterkey(int id) = 0;

    // Where the key presses go: the identifier of the pressed combination.
    void setonpressed(std::function<void(int id)> handler) { onpressed_ = std::move(handler); }

  protected:
    void pressed(int id) const {
        if (onpressed_) {
            onpressed_(id);
        }
    }

  private:
    std::function<void(int id)> onpressed_;
};

}  // namespace velmora
