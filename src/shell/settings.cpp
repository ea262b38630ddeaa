// The settings file: the sixteen keys, load, save, Defaults and the job rate.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

#include "data/folder.h"
#include "shell/hotkeychoice.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/inistore.h"
#include "shell/platform/text.h"
#include "shell/settingtext.h"
#include "shell/smdb.h"

namespace velmora {

// One key of the settings file and the control or global it lives in.
struct Tmain::SettingKey {
    std::string_view section;
    std::string_view key;
    std::string fallback;                       // the value when the key is absent
    std::function<std::string()> get;           // the value as written
    std::function<void(std::string_view)> set;  // converts and assigns the stored text
};

// Runs one control assignment, which may fire the control's connected handler, then calls the
// guard's rethrowpending before returning, so each assignment ends with that check rather than the
// whole load doing it once.
template <class Assign>
void Tmain::assign(Assign assignment) {
    assignment();
    guard_.rethrowpending();
}

// The keys in file order; an assignment runs the control's handler when it
// changes the value, as the user's own change would.
std::vector<Tmain::SettingKey> Tmain::settingkeys() {
    // A rate key falls back to "1". settingint throws on text that is not a whole number before
    // the box is touched; otherwise the value is clamped into 1..100, so "250" gives 100 and "0"
    // gives 1.
    const auto spin = [this](std::string_view section, std::string_view key, QSpinBox* box) {
        return SettingKey{section, key, "1", [box] { return std::to_string(box->value()); },
                          [this, box](std::string_view text) {
                              const std::int32_t value = settingint(text);
                              assign([&] { box->setValue(std::clamp(value, 1, 100)); });
                          }};
    };
    // A switch key writes its state as "-1" or "0" and reads any form settingbool accepts; the
    // fallback is given as a bool and written the same way.
    const auto check = [this](std::string_view section, std::string_view key, QCheckBox* box,
                              bool fallback) {
        return SettingKey{section, key, booltext(fallback),
                          [box] { return booltext(box->isChecked()); },
                          [this, box](std::string_view text) {
                              const bool value = settingbool(text);
                              assign([&] { box->setChecked(value); });
                          }};
    };
    // DBdir and ItemView are plain values, not controls: their set functions assign directly, with
    // no handler, no clamping and no guard.
    return {
        spin("Options", "BXP_rate", basexp),
        spin("Options", "JXP_rate", jobxp),
        check("Options", "BJ_same", bjsame, true),
        spin("Options", "Droprate", dobas),
        {"Options", "DBdir", std::string(kDefaultDbPath), [this] { return dbpath_; },
         [this](std::string_view text) { dbpath_ = text; }},
        check("Options", "Hotkeys", HKenable, true),
        check("Options", "StartMin", stmin, false),
        check("Options", "Autorefresh", autorefr, true),
        {"Options", "ItemView", "1", [this] { return std::to_string(itemview_); },
         [this](std::string_view text) {
             // Only the low byte is kept: "257" gives 1 and "-1" gives 255.
             itemview_ = static_cast<std::uint8_t>(static_cast<std::uint32_t>(settingint(text)));
         }},
        check("Itemsort", "Consume", itemcons, true),
        check("Itemsort", "Armor", itemarmor, true),
        check("Itemsort", "Weapon", itemweap, true),
        check("Itemsort", "Cards", itemcards, true),
        check("Itemsort", "ETC", itemetc, true),
        check("Itemsort", "Pet_stuff", itempet, true),
        {"Itemsort", "Sort", "0", [this] { return std::to_string(sortindex()); },
         [this](std::string_view text) {
             // Out-of-range indexes are pulled to the nearest end: "5" gives 1 and "-3" gives -1.
             const std::int32_t index = std::clamp(settingint(text), -1, 1);
             assign([&] { setsort(index); });
         }},
    };
}

// A missing key takes its fallback, so an absent or empty settings file gives the same result as
// Defaults for these keys.
void Tmain::ini_loadup() {
    const IniStore ini{std::string(kSettingsFile)};
    for (const SettingKey& setting : settingkeys()) {
        setting.set(ini.read(setting.section, setting.key).value_or(setting.fallback));
    }
    hotkeychoice_->load(ini);
    // dbpath_ was assigned without a handler, so the field is filled here from the loaded value.
    ed_dbpath->setText(displaytext(dbpath_));
    // toggled fires only on a change, so when BJ_same loads with the state the box already had, no
    // handler ran; this call applies the job field's enabled state and the copy either way.
    bjsameClick();
    iskin_handle();
}

// The store is opened on the existing file, so save keeps lines these keys and the hot key choice
// do not write.
void Tmain::ini_write() {
    IniStore ini{std::string(kSettingsFile)};
    for (const SettingKey& setting : settingkeys()) {
        ini.write(setting.section, setting.key, setting.get());
    }
    hotkeychoice_->save(ini);
    ini.save();
}

void Tmain::Mentclick() {
    ini_write();
    dialogs_.message("    Saved.");
}

// Answering No leaves every setting as it was. Only the in-memory state changes here; nothing is
// written to the file until Save or shut-down.
void Tmain::defaultzClick() {
    if (!dialogs_.ask("  Restore default settings?")) {
        return;
    }
    // The folder is set without a handler; dbpath_handle at the end acts on it after all other
    // defaults are in place.
    dbpath_ = kDefaultDbPath;
    ed_dbpath->setText(displaytext(dbpath_));
    // The rates are set before bjsame: while it is still unchecked, basexp's valueChanged copies
    // nothing, and each rate gets 1 on its own.
    for (QSpinBox* rate : {dobas, basexp, jobxp}) {
        assign([&] { rate->setValue(1); });
    }
    for (QCheckBox* box :
         {bjsame, HKenable, itemcons, itemarmor, itemweap, itemcards, itemetc, itempet}) {
        assign([&] { box->setChecked(true); });
    }
    assign([&] { stmin->setChecked(false); });
    assign([&] { autorefr->setChecked(true); });
    assign([&] { setsort(0); });
    itemview_ = 1;
    iskin_handle();
    hotkeychoice_->setchosen(std::nullopt);
    hotkey_handle();
    dbpath_handle();
}

// Connected to basexp's valueChanged, so each base rate change is copied to jobxp while Same as
// base XP is checked.
void Tmain::Setjob() {
    if (bjsame->isChecked()) {
        jobxp->setValue(basexp->value());
    }
}

// Unchecking leaves jobxp at its last copied value and only enables it and its label for editing.
void Tmain::bjsameClick() {
    const bool same = bjsame->isChecked();
    if (same) {
        Setjob();
    }
    Label9->setEnabled(!same);
    jobxp->setEnabled(!same);
}

}  // namespace velmora
