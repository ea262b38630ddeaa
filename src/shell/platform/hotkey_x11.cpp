#include "shell/platform/hotkey_x11.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <map>

namespace velmora {
namespace {

// The modifiers a key press is compared on; NumLock, CapsLock and the rest are ignored.
constexpr uint16_t comparedmods =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// The grab is made once for each state of NumLock (Mod2) and CapsLock (Lock).
constexpr std::array<uint16_t, 4> lockvariants = {0, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK,
                                                  XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK};
constexpr uint32_t keysym_f1 = 0xffbe;  // XK_F1; XK_F1..XK_F35 are consecutive

uint16_t x11mods(Qt::KeyboardModifiers mods) {
    uint16_t result = 0;
    if (mods & Qt::ShiftModifier) {
        result |= XCB_MOD_MASK_SHIFT;
    }
    if (mods & Qt::ControlModifier) {
        result |= XCB_MOD_MASK_CONTROL;
    }
    if (mods & Qt::AltModifier) {
        result |= XCB_MOD_MASK_1;
    }
    if (mods & Qt::MetaModifier) {
        result |= XCB_MOD_MASK_4;
    }
    return result;
}

// The keysym of a function key, 0 for any other key.
uint32_t functionkeysym(Qt::Key key) {
    if (key < Qt::Key_F1 || key > Qt::Key_F35) {
        return 0;
    }
    return keysym_f1 + static_cast<uint32_t>(key - Qt::Key_F1);
}

struct Grab {
    xcb_keycode_t keycode = 0;
    uint16_t mods = 0;
    friend bool operator==(const Grab&, const Grab&) = default;
};

class X11Hotkey final : public GlobalHotkey, public QAbstractNativeEventFilter {
  public:
    X11Hotkey() {
        // Only the xcb platform hands X events to native filters; the offscreen one
        // may still answer for X11, without a connection or without events.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 && x11->connection() && QGuiApplication::platformName() == u"xcb") {
            connection_ = x11->connection();
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
            qGuiApp->installNativeEventFilter(this);
        }
    }

    ~X11Hotkey() override {
        if (!connection_) {
            return;
        }
        qGuiApp->removeNativeEventFilter(this);
        for (const auto& [id, grab] : grabs_) {
            ungrab(grab, lockvariants.size());
        }
        xcb_flush(connection_);
    }
    Q_DISABLE_COPY_MOVE(X11Hotkey)

    bool registerkey(int id, QKeyCombination keys) override {
        if (!connection_ || grabs_.contains(id)) {
            return false;
        }
        const Grab grab{keycode(functionkeysym(keys.key())), x11mods(keys.keyboardModifiers())};
        if (grab.keycode == 0 || !grabwithlocks(grab)) {
            return false;
        }
        grabs_.emplace(id, grab);
        return true;
    }

    bool unregisterkey(int id) override {
        const auto found = grabs_.find(id);
        if (found == grabs_.end()) {
            return false;
        }
        ungrab(found->second, lockvariants.size());
        xcb_flush(connection_);
        grabs_.erase(found);
        return true;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        return (event->response_type & 0x7f) == XCB_KEY_PRESS &&
               keypress(*static_cast<const xcb_key_press_event_t*>(message));
    }

  private:
    // A press of a registered combination. Its handler runs once Qt is done
    // with the event, as a posted message would: it may remove the tray icon or
    // show windows, which is not safe in the middle of Qt's event handling.
    bool keypress(const xcb_key_press_event_t& press) {
        const Grab pressedkey{press.detail, static_cast<uint16_t>(press.state & comparedmods)};
        for (const auto& [id, grab] : grabs_) {
            if (grab == pressedkey) {
                QMetaObject::invokeMethod(
                    &context_, [this, id] { pressed(id); }, Qt::QueuedConnection);
                return true;
            }
        }
        return false;
    }

    xcb_keycode_t keycode(uint32_t keysym) const {
        if (keysym == 0) {
            return 0;
        }
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
        if (!symbols) {
            return 0;
        }
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t first = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        return first == XCB_NO_SYMBOL ? 0 : first;
    }

    // Grabs the four lock variants; on a refusal (another client holds the key)
    // releases the ones already made.
    bool grabwithlocks(const Grab& grab) const {
        for (size_t made = 0; made < lockvariants.size(); ++made) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(
                connection_, 1, root_, static_cast<uint16_t>(grab.mods | lockvariants[made]),
                grab.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
                std::free(error);
                ungrab(grab, made);
                xcb_flush(connection_);
                return false;
            }
        }
        return true;
    }

    void ungrab(const Grab& grab, size_t variants) const {
        for (size_t i = 0; i < variants; ++i) {
            xcb_ungrab_key(connection_, grab.keycode, root_,
                           static_cast<uint16_t>(grab.mods | lockvariants[i]));
        }
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::map<int, Grab> grabs_;
    QObject context_;  // queued handlers die with this object
};

}  // namespace

std::unique_ptr<GlobalHotkey> x11hotkey() {
    return std::make_unique<X11Hotkey>();
}

}  // namespace velmora
