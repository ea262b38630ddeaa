/*
 * Gathers the Settings page's keys followed by the Items page's into one list, then reads or
 * writes them through an IniStore on kSettingsFile. load and save also hand the store to the pages
 * and the window size for what the key list does not cover.
 */
#include "shell/settingsfile.h"

#include <iterator>
#include <string>

#include "shell/inistore.h"
#include "shell/itemspage.h"
#include "shell/settingspage.h"
#include "shell/windowsize.h"

namespace velmora {

SettingsFile::SettingsFile(SettingsPage& settingsPage, ItemsPage& itemsPage, WindowSize& windowSize)
    : settingsPage_(settingsPage), itemsPage_(itemsPage), windowSize_(windowSize) {}

std::vector<SettingKey> SettingsFile::keys() const {
    // The items keys are moved onto the end, so file order is the Settings keys first.
    std::vector<SettingKey> keys = settingsPage_.settingKeys();
    std::vector<SettingKey> itemKeys = itemsPage_.settingKeys();
    keys.insert(keys.end(), std::make_move_iterator(itemKeys.begin()),
                std::make_move_iterator(itemKeys.end()));
    return keys;
}

void SettingsFile::load() const {
    const IniStore ini{std::string(kSettingsFile)};
    for (const SettingKey& setting : keys()) {
        setting.set(ini.read(setting.section, setting.key).value_or(setting.fallback));
    }
    // Runs after every key is set, so the hot key, folder field and job rate see the loaded
    // values; the item layout is applied next, and the window's size last.
    settingsPage_.settingsLoaded(ini);
    itemsPage_.applyItemTabLayout();
    windowSize_.load(ini);
}

void SettingsFile::save() const {
    // Opening the existing file first is what lets save keep lines no key writes.
    IniStore ini{std::string(kSettingsFile)};
    for (const SettingKey& setting : keys()) {
        ini.write(setting.section, setting.key, setting.get());
    }
    settingsPage_.saveHotkey(ini);
    windowSize_.save(ini);
    ini.save();
}

}  // namespace velmora
