#include "shell/hotkeychoice.h"

#include <QApplication>
#include <QKeySequence>
#include <QKeySequenceEdit>
#include <QLabel>

#include "shell/inistore.h"
#include "shell/keyboardaccess.h"

namespace velmora {
namespace {

constexpr std::string_view section = "Options";
constexpr std::string_view keyName = "Hotkey_key";
// Right of the check box, and the free strip above the hot key's row.
constexpr QRect chooserBounds{402, 160, 89, 21};
constexpr QRect noteBounds{165, 136, 326, 17};

}  // namespace

std::string hotkeyText(QKeyCombination keys) {
    return QKeySequence(keys).toString(QKeySequence::PortableText).toStdString();
}

std::optional<QKeyCombination> parseHotkey(std::string_view text) {
    const QKeySequence sequence = QKeySequence::fromString(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
        QKeySequence::PortableText);
    if (sequence.count() != 1 || !fitsGlobalHotkey(sequence[0])) {
        return std::nullopt;
    }
    return sequence[0];
}

bool fitsGlobalHotkey(QKeyCombination keys) {
    const Qt::Key key = keys.key();
    const bool modifierKey = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                             key == Qt::Key_Meta || key == Qt::Key_AltGr ||
                             key == Qt::Key_unknown || key == 0;
    return !modifierKey &&
           (keys.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

QKeyCombination defaultHotkey(const GlobalHotkey& hotkey) {
    return hotkey.keptByKeymap(kDefaultHotkey) ? kShiftedHotkey : kDefaultHotkey;
}

QString hotkeyLabelText(QKeyCombination keys) {
    QString name;
    const Qt::KeyboardModifiers mods = keys.keyboardModifiers();
    const std::pair<Qt::KeyboardModifier, const char*> order[] = {
        {Qt::AltModifier, "ALT+"},
        {Qt::ControlModifier, "CTRL+"},
        {Qt::ShiftModifier, "SHIFT+"},
        {Qt::MetaModifier, "META+"},
    };
    for (const auto& [mod, text] : order) {
        if (mods & mod) {
            name += QLatin1String(text);
        }
    }
    name += QKeySequence(keys.key()).toString(QKeySequence::PortableText).toUpper();
    return QStringLiteral("Bind %1 to quick show/hide:").arg(name);
}

QString hotkeyNote(HotkeyState state) {
    switch (state) {
        case HotkeyState::Off:
        case HotkeyState::Global:
            return {};
        case HotkeyState::NoX11:
            return QStringLiteral("No global key here: bind velmora-viewer --toggle");
        case HotkeyState::FocusedOnly:
            return QStringLiteral("Not global on Wayland: bind velmora-viewer --toggle");
        case HotkeyState::Held:
            return QStringLiteral("Another program has it: bind velmora-viewer --toggle");
        case HotkeyState::KeptByKeymap:
            return QStringLiteral("The keymap keeps it: bind velmora-viewer --toggle");
    }
    return {};
}

HotkeyChoice::HotkeyChoice(GlobalHotkey& hotkey, QWidget* page, QLabel* label, QObject* parent)
    : QObject(parent),
      hotkey_(hotkey),
      label_(label),
      chooser_(new QKeySequenceEdit(page)),
      note_(new QLabel(page)),
      labelRight_(label->geometry().right()) {
    chooser_->setObjectName(QStringLiteral("hotkeyChooser"));
    chooser_->setGeometry(chooserBounds);
    note_->setObjectName(QStringLiteral("hotkeyNote"));
    note_->setGeometry(noteBounds);
    note_->setAlignment(Qt::AlignCenter);
    QPalette palette = note_->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    note_->setPalette(palette);
    connect(chooser_, &QKeySequenceEdit::editingFinished, this, &HotkeyChoice::recorded);
    connect(qApp, &QApplication::focusChanged, this, &HotkeyChoice::focusChanged);
    hotkey_.setOnKeymapChanged([this] { rebind(true); });
    show();
}

HotkeyChoice::~HotkeyChoice() {
    hotkey_.setOnKeymapChanged({});
    disconnect(chooser_, nullptr, this, nullptr);
}

// Asked again while bound, the key is grabbed anew, as after a keymap change.
void HotkeyChoice::bind(bool on) {
    on_ = on;
    rebind(on);
}

void HotkeyChoice::setChosen(std::optional<QKeyCombination> keys) {
    chosen_ = keys;
    rebind();
}

QKeyCombination HotkeyChoice::key() const {
    return chosen_.value_or(defaultHotkey(hotkey_));
}

void HotkeyChoice::load(const IniStore& ini) {
    setChosen(parseHotkey(ini.read(section, keyName).value_or(std::string())));
}

void HotkeyChoice::save(IniStore& ini) const {
    if (chosen_) {
        ini.write(section, keyName, hotkeyText(*chosen_));
    } else if (ini.read(section, keyName)) {
        ini.write(section, keyName, "");
    }
}

void HotkeyChoice::rebind(bool renew) {
    const QKeyCombination wanted = key();
    const bool hold = on_ && !recording_;
    if (bound_ && (renew || !hold || *bound_ != wanted)) {
        hotkey_.unregisterKey(kHotkeyId);
        bound_.reset();
    }
    if (!recording_) {
        if (!on_) {
            state_ = HotkeyState::Off;
        } else if (hotkey_.reach() == HotkeyReach::None) {
            state_ = HotkeyState::NoX11;
        } else if (hotkey_.keptByKeymap(wanted)) {
            state_ = HotkeyState::KeptByKeymap;
        } else if (bound_ || hotkey_.registerKey(kHotkeyId, wanted)) {
            bound_ = wanted;
            state_ = hotkey_.reach() == HotkeyReach::Desktop ? HotkeyState::Global
                                                             : HotkeyState::FocusedOnly;
        } else {
            state_ = HotkeyState::Held;
        }
    }
    show();
}

void HotkeyChoice::show() {
    const QKeyCombination shown = key();
    label_->setText(hotkeyLabelText(shown));
    nameFromLabel(label_);  // the check box is named by the key it binds
    label_->adjustSize();
    label_->move(std::max(0, labelRight_ + 1 - label_->width()), label_->y());
    // The label names the key; the chooser stands empty, asking for a new one.
    if (!recording_) {
        chooser_->clear();
    }
    note_->setText(hotkeyNote(state_));
    note_->setVisible(!note_->text().isEmpty());
}

// A recorded key is bound at once and the chooser gives up the focus, so the
// next press of the key (and the focus coming back after a restore) finds it
// bound. An unfit key (no Ctrl, Alt or Meta) is dropped.
void HotkeyChoice::recorded() {
    const QKeySequence sequence = chooser_->keySequence();
    if (!sequence.isEmpty() && fitsGlobalHotkey(sequence[0])) {
        chosen_ = sequence[0];
    }
    recording_ = false;
    if (chooser_->hasFocus()) {
        chooser_->clearFocus();
    }
    rebind();
}

// From the moment the chooser takes the focus until a key is recorded, the
// key is released, so that pressing it there records it instead of hiding
// the window.
void HotkeyChoice::focusChanged(QWidget* old, QWidget* now) {
    const auto inChooser = [this](const QWidget* w) {
        return w != nullptr && (w == chooser_ || chooser_->isAncestorOf(w));
    };
    if (inChooser(old) != inChooser(now)) {
        recording_ = inChooser(now);
        rebind();
    }
}

}  // namespace velmora
