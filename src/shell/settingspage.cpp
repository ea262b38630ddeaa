/*
 * Builds the Settings page's controls at fixed positions and wires them. The base rate, Same as
 * base XP, Change and hot key switch go through connectGuarded to the page's own handlers, while
 * the refresh switch, Defaults and Save only emit signals for the owner to act on. settingKeys
 * exposes the rates and switches to the settings file, each set routed through the ErrorGuard so
 * the control's handler runs as on a user change. The folder lives in the shared Database's folder
 * string: the field shows it decoded, and Change writes it back only when edited. After the keys
 * are read, settingsLoaded must run.
 */
#include "shell/settingspage.h"

#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "data/dbfile.h"
#include "data/folder.h"
#include "shell/controls.h"
#include "shell/displaytext.h"
#include "shell/errorguard.h"
#include "shell/fonts.h"
#include "shell/hotkeychoice.h"
#include "shell/keyboardaccess.h"
#include "shell/platform/dialogs.h"
#include "shell/settingtext.h"

namespace velmora {

// Building order matters: hotkeyLabel_ exists before HotkeyChoice takes it, and buildSwitches
// creates hotkeyEnabled_ before tieLabel uses it.
SettingsPage::SettingsPage(Database& database, Dialogs& dialogs, ErrorGuard& guard,
                           GlobalHotkey& hotkey, QWidget* parent)
    : QWidget(parent), database_(database), dialogs_(dialogs), guard_(guard) {
    setObjectName(QStringLiteral("settingsPage"));
    addLabel(this, QStringLiteral("settingsTitleLabel"), QStringLiteral("Settings"), {208, 8},
             serifFont(21, true, true));
    buildRates();
    buildFolder();
    hotkeyLabel_ = addLabel(this, QStringLiteral("hotkeyLabel"),
                            QStringLiteral("Bind ALT+CTRL+F5 to quick show/hide:"), {83, 160},
                            serifFont(16, true));
    // The page is the choice's parent, so Qt deletes it with the page.
    hotkeyChoice_ = new HotkeyChoice(hotkey, this, hotkeyLabel_, this);
    buildSwitches();
    tieLabel(hotkeyLabel_, hotkeyEnabled_);
    // The chooser comes from HotkeyChoice, so it is named and put into the tab order only after
    // the choice is built.
    nameControl(hotkeyChoice_->chooser(), QStringLiteral("Quick show/hide key"));
    // The rates' column, the folder's, then the rows below them.
    chainTabOrder({dropRate_, baseXpRate_, jobXpRate_, sameAsBaseXp_, databaseFolderEdit_,
                   changeFolderButton_, hotkeyEnabled_, hotkeyChoice_->chooser(), startMinimised_,
                   instantRefresh_, defaultsButton_, saveButton_});
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::buildRates() {
    const QFont serif15px = serifFont(15, true);
    auto* dropRateLabel = addLabel(this, QStringLiteral("dropRateLabel"),
                                   QStringLiteral("Drop rate:"), {40, 41}, serif15px);
    dropRate_ = addRateSpin(this, QStringLiteral("dropRate"), {118, 41, 49, 22});
    tieLabel(dropRateLabel, dropRate_);
    auto* baseXpRateLabel = addLabel(this, QStringLiteral("baseXpRateLabel"),
                                     QStringLiteral("Base XP rate:"), {17, 70}, serif15px);
    baseXpRate_ = addRateSpin(this, QStringLiteral("baseXpRate"), {118, 72, 49, 22});
    tieLabel(baseXpRateLabel, baseXpRate_);
    // Every base rate change reaches copyBaseRateToJobRate, which copies only while Same as base
    // XP is checked.
    connectGuarded(guard_, baseXpRate_, &QSpinBox::valueChanged, this,
                   &SettingsPage::copyBaseRateToJobRate);
    jobXpRateLabel_ = addLabel(this, QStringLiteral("jobXpRateLabel"),
                               QStringLiteral("Job XP rate:"), {28, 101}, serif15px);
    jobXpRate_ = addRateSpin(this, QStringLiteral("jobXpRate"), {118, 101, 49, 22});
    tieLabel(jobXpRateLabel_, jobXpRate_);
    auto* sameAsBaseXpLabel = addLabel(this, QStringLiteral("sameAsBaseXpLabel"),
                                       QStringLiteral("Same as base XP:"), {15, 129}, serif15px);
    sameAsBaseXp_ = addCheckBox(this, QStringLiteral("sameAsBaseXp"), {}, {141, 129, 17, 17}, true);
    tieLabel(sameAsBaseXpLabel, sameAsBaseXp_);
    // Toggling runs sameAsBaseXpToggled, which copies the base rate and disables the job field
    // when checked, or enables it when unchecked.
    connectGuarded(guard_, sameAsBaseXp_, &QCheckBox::toggled, this,
                   &SettingsPage::sameAsBaseXpToggled);
}

void SettingsPage::buildFolder() {
    auto* folderLabel =
        addLabel(this, QStringLiteral("databaseFolderLabel"),
                 QStringLiteral("Database files' path:"), {248, 56}, serifFont(16, true));
    auto* hint = addLabel(this, QStringLiteral("relativePathHintLabel"),
                          QStringLiteral("(You can also give relative paths)"), {239, 80}, font());
    hint->setAlignment(Qt::AlignCenter);
    // The field is not tied to the folder: it shows the folder only when settingsLoaded, Defaults
    // or a declined Change put it there.
    databaseFolderEdit_ =
        placed(new QLineEdit(this), QStringLiteral("databaseFolderEdit"), {232, 96, 137, 21});
    tieLabel(folderLabel, databaseFolderEdit_);
    changeFolderButton_ = addButton(this, QStringLiteral("changeFolderButton"),
                                    QStringLiteral("Change"), {376, 96, 57, 21});
    // Only Change takes the typed folder; editing the field alone changes nothing.
    connectGuarded(guard_, changeFolderButton_, &QPushButton::clicked, this,
                   &SettingsPage::changeFolder);
    // Starts as OK until showFolderStatus is called.
    folderStatus_ = placed(new QLabel(QStringLiteral("Status: OK"), this),
                           QStringLiteral("folderStatus"), {256, 120, 121, 13});
    folderStatus_->setAlignment(Qt::AlignCenter);
}

void SettingsPage::buildSwitches() {
    const QFont serif16px = serifFont(16, true);
    hotkeyEnabled_ =
        addCheckBox(this, QStringLiteral("hotkeyEnabled"), {}, {373, 158, 25, 25}, true);
    // Toggling binds or releases the hot key at once.
    connectGuarded(guard_, hotkeyEnabled_, &QCheckBox::toggled, this,
                   &SettingsPage::applyHotkeySetting);
    auto* startMinimisedLabel =
        addLabel(this, QStringLiteral("startMinimisedLabel"),
                 QStringLiteral("Start program minimized:"), {190, 181}, serif16px);
    startMinimised_ =
        addCheckBox(this, QStringLiteral("startMinimised"), {}, {373, 180, 25, 25}, false);
    tieLabel(startMinimisedLabel, startMinimised_);
    auto* instantRefreshLabel =
        addLabel(this, QStringLiteral("instantRefreshLabel"),
                 QStringLiteral("Instant itemrefresh:"), {224, 203}, serif16px);
    instantRefresh_ =
        addCheckBox(this, QStringLiteral("instantRefresh"), {}, {373, 200, 25, 25}, false);
    tieLabel(instantRefreshLabel, instantRefresh_);
    // The page only re-emits this toggle; the owner decides what a switch to instant refresh does.
    connect(instantRefresh_, &QCheckBox::toggled, this, [this] { Q_EMIT instantRefreshToggled(); });

    auto* note = placed(
        new QLabel(QStringLiteral("Note: some changes require a new search to take effect."), this),
        QStringLiteral("noteLabel"), {15, 224, 202, 37});
    note->setFont(serifFont(16));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    defaultsButton_ = addButton(this, QStringLiteral("defaultsButton"), QStringLiteral("Defaults"),
                                {312, 240, 81, 25});
    // Defaults is carried out by the owner, which calls the three restoreDefault methods in order.
    connect(defaultsButton_, &QPushButton::clicked, this, [this] { Q_EMIT defaultsRequested(); });
    saveButton_ =
        addButton(this, QStringLiteral("saveButton"), QStringLiteral("Save"), {408, 240, 81, 25});
    connect(saveButton_, &QPushButton::clicked, this, [this] { Q_EMIT saveRequested(); });
}

Rates SettingsPage::rates() {
    const auto rateOf = [](QSpinBox* field) {
        // interpretText commits text still being typed, clamped to the spin box's range, before
        // value() is read.
        field->interpretText();
        return field->value();
    };
    Rates rates;
    // Reading the base rate may change it, and its valueChanged copies it into the job field
    // before jobXp is read.
    rates.baseXp = rateOf(baseXpRate_);
    rates.jobXp = rateOf(jobXpRate_);
    rates.drop = rateOf(dropRate_);
    return rates;
}

bool SettingsPage::instantRefresh() const {
    return instantRefresh_->isChecked();
}

bool SettingsPage::startMinimised() const {
    return startMinimised_->isChecked();
}

// The set functions parse before they assign, so a ConvertError from settingInt leaves the field
// unchanged.
std::vector<SettingKey> SettingsPage::settingKeys() {
    const auto rateKey = [this](std::string_view key, QSpinBox* field) {
        return SettingKey{"Options", key, "1", [field] { return std::to_string(field->value()); },
                          [this, field](std::string_view text) {
                              const std::int32_t value = settingInt(text);
                              // Clamped into 1..100 as the field allows: "0" gives 1 and "250"
                              // gives 100.
                              guard_.assign([&] { field->setValue(std::clamp(value, 1, 100)); });
                          }};
    };
    const auto switchKey = [this](std::string_view key, QCheckBox* box, bool fallback) {
        return checkBoxSetting(guard_, "Options", key, box, fallback);
    };
    // DBdir is written straight into database_.folder with no field update; settingsLoaded shows
    // it in the field afterwards.
    return {
        rateKey("BXP_rate", baseXpRate_),
        rateKey("JXP_rate", jobXpRate_),
        switchKey("BJ_same", sameAsBaseXp_, true),
        rateKey("Droprate", dropRate_),
        {"Options", "DBdir", std::string(kDefaultDbPath), [this] { return database_.folder; },
         [this](std::string_view text) { database_.folder = text; }},
        switchKey("Hotkeys", hotkeyEnabled_, true),
        switchKey("StartMin", startMinimised_, false),
        switchKey("Autorefresh", instantRefresh_, true),
    };
}

// toggled fires only on a change, so sameAsBaseXpToggled is called here to set the job field's
// enabled state and copy the base rate even when BJ_same loaded as the box already was.
void SettingsPage::settingsLoaded(const IniStore& ini) {
    hotkeyChoice_->load(ini);
    databaseFolderEdit_->setText(displayText(database_.folder));
    sameAsBaseXpToggled();
}

void SettingsPage::saveHotkey(IniStore& ini) const {
    hotkeyChoice_->save(ini);
}

// The folder is set without emitting folderChanged; the caller must act on the new folder itself.
void SettingsPage::restoreDefaultFolderAndRates() {
    database_.folder = kDefaultDbPath;
    databaseFolderEdit_->setText(displayText(database_.folder));
    // The rates are set before Same as base XP is checked, so each gets 1 on its own; checking the
    // box afterwards copies base 1 into the job rate again and disables the field.
    for (QSpinBox* rate : {dropRate_, baseXpRate_, jobXpRate_}) {
        guard_.assign([&] { rate->setValue(1); });
    }
    for (QCheckBox* box : {sameAsBaseXp_, hotkeyEnabled_}) {
        guard_.assign([&] { box->setChecked(true); });
    }
}

// Set through the guard so that instantRefresh_'s toggled, and with it instantRefreshToggled,
// fires when the state changes.
void SettingsPage::restoreDefaultSwitches() {
    guard_.assign([&] { startMinimised_->setChecked(false); });
    guard_.assign([&] { instantRefresh_->setChecked(true); });
}

void SettingsPage::restoreDefaultHotkey() {
    // Clearing the chosen key comes before applyHotkeySetting, so the switch is applied to the
    // default key.
    hotkeyChoice_->setChosen(std::nullopt);
    applyHotkeySetting();
}

// Where the key cannot be global, the page says so.
void SettingsPage::applyHotkeySetting() {
    hotkeyChoice_->bind(hotkeyEnabled_->isChecked());
}

// Text and colour change together: black "OK" when present, red "FILES MISSING!" when not.
void SettingsPage::showFolderStatus(bool present) {
    folderStatus_->setText(present ? QStringLiteral("Status: OK")
                                   : QStringLiteral("Status: FILES MISSING!"));
    QPalette palette = folderStatus_->palette();
    // WindowText is the label's text colour, so only the text turns red.
    palette.setColor(QPalette::WindowText, present ? Qt::black : Qt::red);
    folderStatus_->setPalette(palette);
}

void SettingsPage::focusFolderEdit() {
    databaseFolderEdit_->setFocus();
}

// Answering No discards what was typed and shows the stored folder again; answering Yes emits
// folderChanged even when the text is unchanged.
void SettingsPage::changeFolder() {
    if (!dialogs_.ask("You're about to change the database path, are you sure?")) {
        databaseFolderEdit_->setText(displayText(database_.folder));
        return;
    }
    // The field shows the folder's bytes decoded; unless the user edited it,
    // the bytes stay as they are (a folder stored as Windows-1252 would
    // otherwise come back as UTF-8, another name).
    const QString typed = databaseFolderEdit_->text();
    if (typed != displayText(database_.folder)) {
        database_.folder = byteText(typed);
    }
    Q_EMIT folderChanged();
}

// The chooser opens at the folder the field names; the folder chosen goes
// into the field with its final separator, and Change takes it from there.
void SettingsPage::chooseFolder() {
    // The field's text is encoded back to bytes before the path is built from it; if that path
    // comes out empty, the chooser starts at ".".
    const std::string named = databaseFilePath(byteText(databaseFolderEdit_->text()), "");
    const auto chosen = dialogs_.folder("Choose database folder", named.empty() ? "." : named);
    // Cancelling the chooser leaves both the field and the folder as they were.
    if (!chosen) {
        return;
    }
    // A chosen "db" goes into the field as "db/"; "db/" stays as it is.
    databaseFolderEdit_->setText(displayText(chosen->ends_with('/') ? *chosen : *chosen + '/'));
    // Change still asks, so answering No there puts the previous folder back into the field.
    changeFolder();
}

// setValue on the job field emits valueChanged only if the value actually differs.
void SettingsPage::copyBaseRateToJobRate() {
    if (sameAsBaseXp_->isChecked()) {
        jobXpRate_->setValue(baseXpRate_->value());
    }
}

// Unchecking leaves the job rate at its last copied value and only makes it editable.
void SettingsPage::sameAsBaseXpToggled() {
    const bool same = sameAsBaseXp_->isChecked();
    if (same) {
        copyBaseRateToJobRate();
    }
    jobXpRateLabel_->setEnabled(!same);
    jobXpRate_->setEnabled(!same);
}

}  // namespace velmora
