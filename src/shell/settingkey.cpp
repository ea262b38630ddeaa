/*
 * Builds a SettingKey for a check box: get writes the box's state through boolText ("-1" or "0"),
 * and set parses the stored text with settingBool, then sets the box through the guard.
 */
#include "shell/settingkey.h"

#include <QCheckBox>

#include "shell/errorguard.h"
#include "shell/settingtext.h"

namespace velmora {

SettingKey checkBoxSetting(ErrorGuard& guard, std::string_view section, std::string_view key,
                           QCheckBox* box, bool fallback) {
    return SettingKey{section, key, boolText(fallback),
                      [box] { return boolText(box->isChecked()); },
                      [&guard, box](std::string_view text) {
                          // The text is parsed before guard.assign runs, so a ConvertError from
                          // settingBool leaves the box as it was.
                          const bool value = settingBool(text);
                          guard.assign([&] { box->setChecked(value); });
                      }};
}

}  // namespace velmora
