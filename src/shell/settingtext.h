#pragma once
// The value forms of the settings file (standard library only).

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// A whole-number setting (the integer syntax of the database fields); throws
// ConvertError "'TEXT' is not a valid integer value".
std::int32_t settingInt(std::string_view text);

// A Boolean setting: a number (whole or decimal) is true unless zero, else
// "True"/"False" in any letter case; throws ConvertError
// "'TEXT' is not a valid boolean value".
bool settingBool(std::string_view text);

// A Boolean as written: "-1" for true, "0" for false.
std::string boolText(bool value);

}  // namespace velmora
