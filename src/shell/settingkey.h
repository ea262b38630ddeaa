#pragma once
// One key of the settings file and the control or value it lives in.

#include <functional>
#include <string>
#include <string_view>

class QCheckBox;

namespace velmora {

class ErrorGuard;

struct SettingKey {
    std::string_view section;
    std::string_view key;
    std::string fallback;                       // the value when the key is absent
    std::function<std::string()> get;           // the value as written
    std::function<void(std::string_view)> set;  // converts and assigns the stored text
};

// A key kept in a check box. Reading it sets the box from code, which runs
// the box's handler as the user's own click would.
SettingKey checkBoxSetting(ErrorGuard& guard, std::string_view section, std::string_view key,
                           QCheckBox* box, bool fallback);

}  // namespace velmora
