#include "shell/settingtext.h"

#include <gtest/gtest.h>

#include "data/errors.h"

namespace velmora {
namespace {

TEST(SettingText, BooleansAcceptNumbersAndTrueFalseInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"-1", true},     {"0", false},   {"1", true},    {"  2", true},
        {"0.5", true},    {"0.0", false}, {"True", true}, {"tRUE", true},
        {"FALSE", false}, {"$0", false},  {"+3", true},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(settingbool(text), value);
    }
}

TEST(SettingText, OtherBooleanTextsAreConversionErrors) {
    for (const char* text : {"yes", "", "T", "1x", "true ", "nan", "inf"}) {
        SCOPED_TRACE(text);
        try {
            settingbool(text);
            ADD_FAILURE() << "accepted";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid boolean value");
        }
    }
}

TEST(SettingText, WholeNumbersUseTheIntegerSyntax) {
    EXPECT_EQ(settingint(" +250"), 250);
    EXPECT_EQ(settingint("$10"), 16);
    EXPECT_EQ(settingint("0x10"), 16);
    EXPECT_EQ(settingint("-7"), -7);
    EXPECT_THROW(settingint(""), ConvertError);
    EXPECT_THROW(settingint("1.5"), ConvertError);
    EXPECT_EQ(booltext(true), "-1");
    EXPECT_EQ(booltext(false), "0");
}

}  // namespace
}  // namespace velmora
