#pragma once
// One key of the settings file and the control or value it lives in.

#include <functional>
#include <string>
#include <string_view>

namespace velmora {

struct SettingKey {
    std::string_view section;
    std::string_view key;
    std::string fallback;                       // the value when the key is absent
    std::function<std::string()> get;           // the value as written
    std::function<void(std::string_view)> set;  // converts and assigns the stored text
};

}  // namespace velmora
