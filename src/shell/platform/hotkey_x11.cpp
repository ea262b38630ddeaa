#include "shell/platform/hotkey_x11.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

#include "shell/platform/session.h"

namespace velmora {
namespace {

// The modifiers a key press is compared on; NumLock, CapsLock and the rest are ignored.
constexpr uint16_t comparedModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// The grab is made once for each state of NumLock (Mod2) and CapsLock (Lock).
constexpr std::array<uint16_t, 4> lockVariants = {0, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK,
                                                  XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK};
constexpr uint32_t keysym_f1 = 0xffbe;  // XK_F1; XK_F1..XK_F35 are consecutive
// XF86Switch_VT_1..12: a key that carries one switches consoles with Ctrl+Alt.
constexpr uint32_t keysym_switchvt1 = 0x1008fe01;
constexpr uint32_t keysym_switchvt12 = 0x1008fe0c;
constexpr uint8_t xkb_newkeyboardnotify = 0;
constexpr uint8_t xkb_mapnotify = 1;

uint16_t x11Modifiers(Qt::KeyboardModifiers mods) {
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

// The keysym of a key: function keys, the printable ASCII keys (letters as
// their lower-case keysym) and the editing and navigation keys; 0 for others.
uint32_t keysymOf(Qt::Key key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        return keysym_f1 + static_cast<uint32_t>(key - Qt::Key_F1);
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<uint32_t>(key - Qt::Key_A) + 'a';
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        return static_cast<uint32_t>(key);
    }
    static const std::map<Qt::Key, uint32_t> others = {
        {Qt::Key_Escape, 0xff1b}, {Qt::Key_Tab, 0xff09},      {Qt::Key_Backspace, 0xff08},
        {Qt::Key_Return, 0xff0d}, {Qt::Key_Enter, 0xff8d},    {Qt::Key_Insert, 0xff63},
        {Qt::Key_Delete, 0xffff}, {Qt::Key_Pause, 0xff13},    {Qt::Key_Print, 0xff61},
        {Qt::Key_Home, 0xff50},   {Qt::Key_End, 0xff57},      {Qt::Key_Left, 0xff51},
        {Qt::Key_Up, 0xff52},     {Qt::Key_Right, 0xff53},    {Qt::Key_Down, 0xff54},
        {Qt::Key_PageUp, 0xff55}, {Qt::Key_PageDown, 0xff56}, {Qt::Key_ScrollLock, 0xff14},
        {Qt::Key_Menu, 0xff67},
    };
    const auto found = others.find(key);
    return found == others.end() ? 0 : found->second;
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
            xkbEvent_ = xkbFirstEvent(connection_);
            qGuiApp->installNativeEventFilter(this);
        }
    }

    ~X11Hotkey() override {
        if (!connection_) {
            return;
        }
        qGuiApp->removeNativeEventFilter(this);
        for (const auto& [id, grab] : grabs_) {
            ungrab(grab, lockVariants.size());
        }
        xcb_flush(connection_);
    }
    Q_DISABLE_COPY_MOVE(X11Hotkey)

    bool registerKey(int id, QKeyCombination keys) override {
        if (!connection_ || grabs_.contains(id)) {
            return false;
        }
        const Grab grab{keycode(keysymOf(keys.key())), x11Modifiers(keys.keyboardModifiers())};
        if (grab.keycode == 0 || !grabWithLocks(grab)) {
            return false;
        }
        grabs_.emplace(id, grab);
        return true;
    }

    bool unregisterKey(int id) override {
        const auto found = grabs_.find(id);
        if (found == grabs_.end()) {
            return false;
        }
        ungrab(found->second, lockVariants.size());
        xcb_flush(connection_);
        grabs_.erase(found);
        return true;
    }

    HotkeyReach reach() const override {
        if (!connection_) {
            return HotkeyReach::None;
        }
        return waylandSession() ? HotkeyReach::FocusedOnly : HotkeyReach::Desktop;
    }

    // Only Ctrl+Alt selects the console-switch level of a key; the core
    // keyboard map lists a key's keysyms, and a switch keysym among them is
    // what the keymap's compatibility rules turn into the switch action.
    bool keptByKeymap(QKeyCombination keys) const override {
        if (!connection_ || keys.keyboardModifiers() != (Qt::ControlModifier | Qt::AltModifier)) {
            return false;
        }
        const xcb_keycode_t code = keycode(keysymOf(keys.key()));
        if (code == 0) {
            return false;
        }
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, code, 1), nullptr);
        if (!map) {
            return false;
        }
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        const int count = xcb_get_keyboard_mapping_keysyms_length(map);
        const bool kept = std::any_of(syms, syms + count, [](xcb_keysym_t sym) {
            return sym >= keysym_switchvt1 && sym <= keysym_switchvt12;
        });
        std::free(map);
        return kept;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_MAPPING_NOTIFY) {
            if (static_cast<const xcb_mapping_notify_event_t*>(message)->request ==
                XCB_MAPPING_KEYBOARD) {
                keymapChanging();
            }
            return false;
        }
        // Qt takes the keyboard map through XKB, whose clients get its events
        // instead of the core one; the second byte is the XKB event's kind.
        if (xkbEvent_ != 0 && kind == xkbEvent_) {
            if (event->pad0 == xkb_newkeyboardnotify || event->pad0 == xkb_mapnotify) {
                keymapChanging();
            }
            return false;
        }
        return kind == XCB_KEY_PRESS &&
               keyPress(*static_cast<const xcb_key_press_event_t*>(message));
    }

  private:
    // A press of a registered combination. Its handler runs once Qt is done
    // with the event, as a posted message would: it may remove the tray icon or
    // show windows, which is not safe in the middle of Qt's event handling.
    bool keyPress(const xcb_key_press_event_t& press) {
        const Grab pressedKey{press.detail, static_cast<uint16_t>(press.state & comparedModifiers)};
        for (const auto& [id, grab] : grabs_) {
            if (grab == pressedKey) {
                QMetaObject::invokeMethod(
                    &context_, [this, id] { pressed(id); }, Qt::QueuedConnection);
                return true;
            }
        }
        return false;
    }

    // A change of the keyboard map comes as several events: the handler runs
    // once, after them, like the key presses' handler.
    void keymapChanging() {
        if (!mapChangePending_) {
            mapChangePending_ = true;
            QMetaObject::invokeMethod(
                &context_,
                [this] {
                    mapChangePending_ = false;
                    keymapChanged();
                },
                Qt::QueuedConnection);
        }
    }

    static uint8_t xkbFirstEvent(xcb_connection_t* connection) {
        static constexpr char name[] = "XKEYBOARD";
        xcb_query_extension_reply_t* xkb = xcb_query_extension_reply(
            connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
        const uint8_t first = xkb && xkb->present ? xkb->first_event : 0;
        std::free(xkb);
        return first;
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
    bool grabWithLocks(const Grab& grab) const {
        for (size_t made = 0; made < lockVariants.size(); ++made) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(
                connection_, 1, root_, static_cast<uint16_t>(grab.mods | lockVariants[made]),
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
                           static_cast<uint16_t>(grab.mods | lockVariants[i]));
        }
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t xkbEvent_ = 0;  // the XKB extension's event code, 0 without it
    std::map<int, Grab> grabs_;
    bool mapChangePending_ = false;
    QObject context_;  // queued handlers die with this object
};

}  // namespace

std::unique_ptr<GlobalHotkey> x11Hotkey() {
    return std::make_unique<X11Hotkey>();
}

}  // namespace velmora
