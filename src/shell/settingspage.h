#pragma once
// The Settings page: the three rates, the database folder, the hot key,
// starting minimised, the instant refresh of the item list, Defaults and Save.

#include <QWidget>
#include <optional>
#include <vector>

#include "shell/database.h"
#include "shell/settingkey.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace velmora {

class Dialogs;
class ErrorGuard;
class GlobalHotkey;
class HotkeyChoice;
class IniStore;

class SettingsPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsPage)

  public:
    SettingsPage(Database& database, Dialogs& dialogs, ErrorGuard& guard, GlobalHotkey& hotkey,
                 QWidget* parent = nullptr);
    ~SettingsPage() override;

    // The rates as the fields hold them, a number still being typed taken as
    // leaving the field takes it (clamped into 1..100), which the field then
    // shows: a command run from a key while the user types reads what the
    // field will say. The base rate is read first, since "Same as base XP"
    // copies it into the job rate.
    Rates rates();
    bool instantRefresh() const;
    bool startMinimised() const;

    // The [Options] keys of this page, in file order.
    std::vector<SettingKey> settingKeys();
    // After the keys were read: the chosen hot key, the folder field and the job rate.
    void settingsLoaded(const IniStore& ini);
    void saveHotkey(IniStore& ini) const;
    // Defaults, in the order the window restores them: the folder, the rates,
    // "Same as base XP" and the hot key switch; then the start and refresh
    // switches; last the default hot key.
    void restoreDefaultFolderAndRates();
    void restoreDefaultSwitches();
    void restoreDefaultHotkey();

    // Binds or releases the hot key as the check box says.
    void applyHotkeySetting();
    // The folder's state under the field, and the field focused for a new one.
    void showFolderStatus(bool present);
    void focusFolderEdit();

    // Change: asks, then takes the folder typed (folderChanged), or puts the
    // folder back into the field.
    void changeFolder();
    // The desktop's folder chooser, then Change with the folder chosen.
    void chooseFolder();

  Q_SIGNALS:
    void folderChanged();
    void instantRefreshToggled();
    void saveRequested();
    void defaultsRequested();

  private:
    void buildRates();
    void buildFolder();
    void buildSwitches();
    void sameAsBaseXpToggled();
    void copyBaseRateToJobRate();

    Database& database_;
    Dialogs& dialogs_;
    ErrorGuard& guard_;

    QSpinBox* dropRate_ = nullptr;
    QSpinBox* baseXpRate_ = nullptr;
    QLabel* jobXpRateLabel_ = nullptr;
    QSpinBox* jobXpRate_ = nullptr;
    QCheckBox* sameAsBaseXp_ = nullptr;
    QLineEdit* databaseFolderEdit_ = nullptr;
    QPushButton* changeFolderButton_ = nullptr;
    QLabel* folderStatus_ = nullptr;
    QLabel* hotkeyLabel_ = nullptr;
    HotkeyChoice* hotkeyChoice_ = nullptr;
    QCheckBox* hotkeyEnabled_ = nullptr;
    QCheckBox* startMinimised_ = nullptr;
    QCheckBox* instantRefresh_ = nullptr;
    QPushButton* defaultsButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};

}  // namespace velmora
