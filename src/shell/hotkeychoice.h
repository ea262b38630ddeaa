#pragma once
// The show/hide hot key the user chooses on the Settings page: which key is
// bound (the user's, or the default that the keyboard map delivers), the
// check box's label naming it, the key chooser (empty until keys are pressed
// in it), and a line saying so where the key cannot be global.

#include <QKeyCombination>
#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "shell/platform/hotkey.h"

class QKeySequenceEdit;
class QLabel;
class QWidget;

namespace velmora {

class IniStore;

// The default key, and the one where the keyboard map keeps the default.
inline constexpr QKeyCombination kDefaultHotkey =
    Qt::ControlModifier | Qt::AltModifier | Qt::Key_F5;
inline constexpr QKeyCombination kShiftedHotkey =
    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::Key_F5;

// Where the key stands.
enum class HotkeyState {
    Off,          // not asked for
    Global,       // bound for the whole desktop
    NoX11,        // no X11 connection: nothing can be global
    FocusedOnly,  // bound, but a Wayland desktop hands it over only while a viewer window has the
                  // focus
    Held,         // another program holds the key
    KeptByKeymap  // the keyboard map keeps the key (a console switch)
};

// Qt's portable text of a key combination, as stored ("Ctrl+Alt+Shift+F5").
std::string hotkeyText(QKeyCombination keys);
// A stored text read back: nothing for an empty, unreadable or unfit one.
std::optional<QKeyCombination> parseHotkey(std::string_view text);
// A combination fit to be global: a key with Ctrl, Alt or Meta, so that no
// plain typing is taken from other programs.
bool fitsGlobalHotkey(QKeyCombination keys);
// Ctrl+Alt+F5 where the keyboard map delivers it, otherwise Ctrl+Alt+Shift+F5.
QKeyCombination defaultHotkey(const GlobalHotkey& hotkey);
// The check box's label: "Bind ALT+CTRL+F5 to quick show/hide:".
QString hotkeyLabelText(QKeyCombination keys);
// The one line the Settings page shows for the state; empty when the key is
// global or not asked for.
QString hotkeyNote(HotkeyState state);

class HotkeyChoice final : public QObject {
  public:
    // Adds the chooser and the note line to the page beside the check box's
    // label, whose right edge stays where it is as its text changes.
    HotkeyChoice(GlobalHotkey& hotkey, QWidget* page, QLabel* label, QObject* parent = nullptr);
    ~HotkeyChoice() override;
    Q_DISABLE_COPY_MOVE(HotkeyChoice)

    // Binds the key (or releases it) under kHotkeyId, and shows where it stands.
    void bind(bool on);
    // The user's key; nothing means the default.
    std::optional<QKeyCombination> chosen() const { return chosen_; }
    void setChosen(std::optional<QKeyCombination> keys);
    // The key bound when asked for: the user's or the default.
    QKeyCombination key() const;
    HotkeyState state() const { return state_; }

    // The key in [Options] "Hotkey_key"; written only once the user has
    // chosen a key, so older files stay as they were.
    void load(const IniStore& ini);
    void save(IniStore& ini) const;

    QKeySequenceEdit* chooser() const { return chooser_; }
    QLabel* note() const { return note_; }

  private:
    // Brings the grab in line with what is asked; a keyboard map change
    // renews it even when the key is the same.
    void rebind(bool renew = false);
    void show();
    void recorded();
    void focusChanged(QWidget* old, QWidget* now);

    GlobalHotkey& hotkey_;
    QLabel* label_;
    QKeySequenceEdit* chooser_;
    QLabel* note_;
    int labelRight_;
    std::optional<QKeyCombination> chosen_;
    std::optional<QKeyCombination> bound_;  // what kHotkeyId holds
    bool on_ = false;
    bool recording_ = false;  // the chooser has the focus: the key is released meanwhile
    HotkeyState state_ = HotkeyState::Off;
};

}  // namespace velmora
