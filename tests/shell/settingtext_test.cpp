/*
 * Checks how setting text becomes booleans and integers: any number counts as a boolean, non-zero
 * being true, alongside True and False in any letter case. Any other text throws ConvertError with
 * a fixed message, and booleans are written back as -1 and 0.
 */
#include "shell/settingtext.h"

#include <gtest/gtest.h>

#include "data/errors.h"

namespace velmora::test {
namespace {

TEST(SettingText, BooleansAcceptNumbersAndTrueFalseInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"-1", true},     {"0", false},   {"1", true},    {"  2", true},
        {"0.5", true},    {"0.0", false}, {"True", true}, {"tRUE", true},
        {"FALSE", false}, {"$0", false},  {"+3", true},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(settingBool(text), value);
    }
}

TEST(SettingText, OtherBooleanTextsAreConversionErrors) {
    // Each of these must throw: words other than True and False, empty text, a number with
    // trailing letters or spaces, and the floating-point names nan and inf.
    for (const char* text : {"yes", "", "T", "1x", "true ", "nan", "inf"}) {
        SCOPED_TRACE(text);
        try {
            settingBool(text);
            ADD_FAILURE() << "accepted";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid boolean value");
        }
    }
}

TEST(SettingText, WholeNumbersUseTheIntegerSyntax) {
    EXPECT_EQ(settingInt(" +250"), 250);
    // The $ prefix reads as hexadecimal, as 0x does on the next line, so both give 16.
    EXPECT_EQ(settingInt("$10"), 16);
    EXPECT_EQ(settingInt("0x10"), 16);
    EXPECT_EQ(settingInt("-7"), -7);
    EXPECT_THROW(settingInt(""), ConvertError);
    EXPECT_THROW(settingInt("1.5"), ConvertError);
    EXPECT_EQ(boolText(true), "-1");
    EXPECT_EQ(boolText(false), "0");
}

}  // namespace
}  // namespace velmora::test
