/*
 * Checks the report texts built from drop rows: one-sentence descriptions of a monster–item drop,
 * and multi-line lists for a monster or an item. Each list goes through reportFrame, which puts a
 * header first, then an underline as long as the header in characters, then one line per row and a
 * closing line. Each case compares the full expected string. That means the CRLF breaks, the
 * trailing spaces and the exact "Certain." match are all part of what is checked.
 */
#include "views/reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// Entry texts of the form "name (ID)", used as the subject of both sentences and list headers.
constexpr std::string_view kToad = "Glimmer Toad (1002)";
constexpr std::string_view kSpoon = "Rusty Spoon (1201)";

TEST(DropSentence, CertainAndOtherValues) {
    // Only the chance text "Certain." becomes the word "certainly." Any other text, numeric or
    // not, goes between "with" and "chance." unchanged.
    EXPECT_EQ(dropSentence(kToad, "Rusty Spoon (Weapon ~ ID: 1201)", "Certain.", 1),
              "The monster: Glimmer Toad (1002) drops the item: Rusty Spoon (Weapon ~ ID: 1201) "
              "certainly. (1x drop rate)");
    EXPECT_EQ(dropSentence(kToad, "Dew Berry (Consumable, heals ~ ID: 501)", "0.45 %", 3),
              "The monster: Glimmer Toad (1002) drops the item: Dew Berry (Consumable, heals ~ "
              "ID: 501) with 0.45 % chance. (3x drop rate)");
    EXPECT_EQ(dropSentence(kToad, "K", "- MVP -", 100),
              "The monster: Glimmer Toad (1002) drops the item: K with - MVP - chance. (100x drop "
              "rate)");
    // Only the exact text counts as certain.
    EXPECT_EQ(dropSentence("M", "K", "certain.", 1),
              "The monster: M drops the item: K with certain. chance. (1x drop rate)");
}

TEST(DropperSentence, CertainAndOtherChances) {
    EXPECT_EQ(dropperSentence(kSpoon, "Certain.", "Glimmer Toad (ID:1002)", 2),
              "The item: Rusty Spoon (1201) is dropped by: Glimmer Toad (ID:1002) certainly. (2x "
              "drop rate)");
    EXPECT_EQ(dropperSentence(kSpoon, "12.5 %", "Moss Wisp (ID:1550)", 1),
              "The item: Rusty Spoon (1201) is dropped by: Moss Wisp (ID:1550) with 12.5 % chance. "
              "(1x drop rate)");
    EXPECT_EQ(dropperSentence(kSpoon, "- MVP -", "Moss Wisp (ID:1550)", 1),
              "The item: Rusty Spoon (1201) is dropped by: Moss Wisp (ID:1550) with - MVP - "
              "chance. (1x drop rate)");
}

TEST(DropListText, OneLinePerRowInGridOrder) {
    // Rows here are {item, chance}. They are listed in the given order, and repeats are kept.
    const std::vector<Row> rows = {
        {"Dew Berry (Consumable, heals ~ ID: 501)", "Certain."},
        {"Toad Skin (ETC ~ ID: 700)", "25 %"},
        {"Toad Skin (ETC ~ ID: 700)", "0.5 %"},  // the same item twice
        {"Toad Crown (Armor stuff ~ ID: 701)", "- MVP -"},
    };
    const std::string header = "Glimmer Toad (1002) monster's droplist: (1x drop rate)";
    // The 19-character entry plus the fixed header words gives 54. The expected underline below is
    // built from this checked count.
    EXPECT_EQ(header.size(), 54u);
    // A certain row reads "is a certain drop." Every other row ends with a space after "chance.".
    EXPECT_EQ(dropListText(kToad, 1, rows),
              header + "\r\n" + std::string(54, '-') +
                  "\r\nDew Berry (Consumable, heals ~ ID: 501) is a certain drop."
                  "\r\nToad Skin (ETC ~ ID: 700) with 25 % chance. "
                  "\r\nToad Skin (ETC ~ ID: 700) with 0.5 % chance. "
                  "\r\nToad Crown (Armor stuff ~ ID: 701) with - MVP - chance. "
                  "\r\nEnd of drop list.\r\n");
}

// A shorter entry gives a 48-dash underline, so the underline length follows the header rather
// than a fixed width.
TEST(DropListText, ThirteenCharacterEntryGivesAFortyEightCharacterHeader) {
    const std::string text = dropListText("Pup Bat (100)", 1, {{"K", "1 %"}});
    const std::string header = "Pup Bat (100) monster's droplist: (1x drop rate)";
    ASSERT_EQ(header.size(), 48u);
    EXPECT_TRUE(
        text.starts_with(header + "\r\n" + std::string(48, '-') + "\r\nK with 1 % chance. \r\n"));
}

TEST(DropperListText, OneLinePerRowInGridOrder) {
    // Dropper rows are {chance, monster}, the reverse of drop-list rows.
    const std::vector<Row> rows = {
        {"Certain.", "Glimmer Toad (ID:1002)"}, {"Certain.", "Ash Beetle (ID:1003)"},
        {"0.01 %", "Moss Wisp (ID:1550)"},      {"0.01 %", "Pup Bat (ID:100)"},
        {"- MVP -", "Moss Wisp (ID:1550)"},
    };
    const std::string header =
        "Rusty Spoon (1201) item is dropped by the following monsters: (12x drop rate)";
    // Certain lines end without a period, while the others end with "." after the monster. The
    // multiplier 12 appears only in the header.
    EXPECT_EQ(dropperListText(kSpoon, 12, rows),
              header + "\r\n" + std::string(header.size(), '-') +
                  "\r\nCertainly dropped by Glimmer Toad (ID:1002)"
                  "\r\nCertainly dropped by Ash Beetle (ID:1003)"
                  "\r\n0.01 % chance to be dropped by Moss Wisp (ID:1550)."
                  "\r\n0.01 % chance to be dropped by Pup Bat (ID:100)."
                  "\r\n- MVP - chance to be dropped by Moss Wisp (ID:1550)."
                  "\r\nEnd of drop list.\r\n");
}

// The underline has one "-" per character: code points of valid UTF-8, bytes
// of any other text (an 8-bit code page).
TEST(ReportFrame, UnderlineCountsCharacters) {
    const struct {
        std::string_view header;
        // The expected number of dashes, which can be smaller than the header's byte count.
        std::size_t width;
    } cases[] = {
        {"Toad", 4},
        {"Kr\xC3\xB6te", 5},       // UTF-8: o with diaeresis, two bytes
        {"\xE2\x82\xAC 5", 3},     // UTF-8: euro sign, three bytes
        {"\xF0\x9F\x90\xB8!", 2},  // UTF-8: four bytes
        {"Kr\xF6te", 5},           // Windows-1252: one byte each
        {"\x80\x80", 2},           // a lone continuation byte
        {"\xC3", 1},               // cut short
        {"\xC0\xAF", 2},           // an overlong form
        {"\xED\xA0\x80", 3},       // a surrogate
        {"\xF4\x90\x80\x80", 4},   // above U+10FFFF
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // With no lines, the frame is still the header, the underline and the closing line.
        EXPECT_EQ(reportFrame(c.header, {}), std::string(c.header) + "\r\n" +
                                                 std::string(c.width, '-') +
                                                 "\r\nEnd of drop list.\r\n");
    }
}

TEST(ReportFrame, EachLineAfterItsOwnLineBreak) {
    // Every line, even an empty one, starts after its own CRLF, and the closing line also ends
    // with one.
    EXPECT_EQ(reportFrame("H", {"a", "", "b"}), "H\r\n-\r\na\r\n\r\nb\r\nEnd of drop list.\r\n");
}

}  // namespace
}  // namespace velmora
