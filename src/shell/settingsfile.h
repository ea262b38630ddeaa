#pragma once
// The settings file ./tovix.ini: the keys the Settings and Items pages and the
// window's size keep,
// read at start-up and written at shut-down and by Save.

#include <string_view>
#include <vector>

#include "shell/settingkey.h"

namespace velmora {

class ItemsPage;
class SettingsPage;
class WindowSize;

inline constexpr std::string_view kSettingsFile = "./tovix.ini";

class SettingsFile {
  public:
    SettingsFile(SettingsPage& settingsPage, ItemsPage& itemsPage, WindowSize& windowSize);

    // Reads every key (a missing one takes its fallback), then what depends on
    // several: the hot key, the folder field, the job rate, the item layout;
    // last the window's size.
    void load() const;
    // Writes every key, keeping each line of the file it does not own.
    void save() const;

  private:
    // The keys in file order; an assignment runs the control's handler when
    // it changes the value, as the user's own change would.
    std::vector<SettingKey> keys() const;

    SettingsPage& settingsPage_;
    ItemsPage& itemsPage_;
    WindowSize& windowSize_;
};

}  // namespace velmora
