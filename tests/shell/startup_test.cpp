// Start-up, the settings file, the folder check and Change.
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <algorithm>

#include "data/folder.h"
#include "faultcases.h"
#include "fixture.h"

namespace velmora::test {
namespace {

// Monsters are listed alphabetically by name, each as name followed by its ID in brackets.
const std::vector<std::string> kMonsterPicker = {"Dustmoth (1003)", "Emberfox (1002)",
                                                 "Mossling (1001)"};
// With sort 0 and every filter on, items appear in database order, that is by rising ID here. The
// database holds eight items, but this list has seven.
const std::vector<std::string> kItemPicker = {
    "Dewdrop Tonic (501)", "Brass Cog (601)",     "Gale Bow (701)",  "Copper Arrow (702)",
    "Shell Vest (801)",    "Mossling Card (901)", "Sprout Egg (951)"};

// The controls that a missing database file locks.
const char* const kLocked[] = {"monsterPicker",      "searchMonsterIdButton",
                               "dropsGrid",          "consumableFilter",
                               "armorFilter",        "weaponFilter",
                               "cardFilter",         "etcFilter",
                               "petFilter",          "sortGroup",
                               "itemPicker",         "showItemButton",
                               "searchItemIdButton", "droppersGrid"};

// Adds helpers over WindowTest. The sort choice is read and set through the button group inside
// sortGroup, the folder status label gives its text and colour, and two checks cover the controls
// that a missing file locks.
class Startup : public WindowTest {
  protected:
    int sortIndex() const {
        return child<QGroupBox>("sortGroup")->findChild<QButtonGroup*>()->checkedId();
    }
    void setSort(int index) {
        child<QGroupBox>("sortGroup")->findChild<QButtonGroup*>()->button(index)->click();
    }
    // locked also requires the refresh button to be off. unlocked leaves the refresh button out,
    // because that button is also disabled after a good load.
    bool locked() const {
        bool all = !child<QPushButton>("refreshButton")->isEnabled() &&
                   !action("openItemOfSelectedDropAction")->isEnabled() &&
                   !action("openMonsterOfSelectedDropperAction")->isEnabled();
        for (const char* name : kLocked) {
            all = all && !child<QWidget>(name)->isEnabled();
        }
        return all;
    }
    bool unlocked() const {
        bool all = action("openItemOfSelectedDropAction")->isEnabled() &&
                   action("openMonsterOfSelectedDropperAction")->isEnabled();
        for (const char* name : kLocked) {
            all = all && child<QWidget>(name)->isEnabled();
        }
        return all;
    }
    QString statusText() const { return child<QLabel>("folderStatus")->text(); }
    QColor statusColour() const {
        return child<QLabel>("folderStatus")->palette().color(QPalette::WindowText);
    }
};

// No settings file exists, so every control shows its default, and the folder check loads db\Rc3\.
TEST_F(Startup, WithoutSettingsFileEverySettingTakesItsDefault) {
    writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
    MainWindow& w = open();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(page(), 0);
    EXPECT_TRUE(checked("instantRefresh"));
    for (const char* box : {"consumableFilter", "armorFilter", "weaponFilter", "cardFilter",
                            "etcFilter", "petFilter", "sameAsBaseXp", "hotkeyEnabled"}) {
        EXPECT_TRUE(checked(box)) << box;
    }
    EXPECT_FALSE(checked("startMinimised"));
    EXPECT_EQ(sortIndex(), 0);
    for (const char* spin : {"dropRate", "baseXpRate", "jobXpRate"}) {
        EXPECT_EQ(child<QSpinBox>(spin)->value(), 1) << spin;
    }
    // The job rate spin box and its label are disabled because sameAsBaseXp is checked by default.
    EXPECT_FALSE(child<QSpinBox>("jobXpRate")->isEnabled());
    EXPECT_FALSE(child<QLabel>("jobXpRateLabel")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("databaseFolderEdit")->text(), QStringLiteral("db\\Rc3\\"));
    // The default folder ends in a backslash, because file paths are built by appending names to
    // it.
    EXPECT_EQ(w.database().folder, "db\\Rc3\\");
    EXPECT_EQ(static_cast<int>(w.itemsPage().itemTabLayout()), 1);
    EXPECT_TRUE(action("originalLayoutAction")->isChecked());
    EXPECT_FALSE(action("secondaryLayoutAction")->isChecked());
    EXPECT_EQ(statusText(), QStringLiteral("Status: OK"));
    EXPECT_EQ(statusColour(), QColor(Qt::black));
    EXPECT_FALSE(child<QPushButton>("refreshButton")->isEnabled());
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(monsterEntries(), kMonsterPicker);
    EXPECT_EQ(itemEntries(), kItemPicker);  // type 1 is never listed
    EXPECT_EQ(w.database().items.size(), 8u);
    EXPECT_EQ(child<QComboBox>("monsterPicker")->currentIndex(), -1);
    // Opening does not create the settings file; only Save or closing writes it.
    EXPECT_FALSE(std::filesystem::exists(dir / "tovix.ini"));

    close();  // the settings are saved at exit
    // Booleans are saved as -1 and 0, and the keys are written in a fixed order, [Options] before
    // [Itemsort].
    EXPECT_EQ(readFile("tovix.ini"),
              "[Options]\nBXP_rate=1\nJXP_rate=1\nBJ_same=-1\nDroprate=1\nDBdir=db\\Rc3\\\n"
              "Hotkeys=-1\nStartMin=0\nAutorefresh=-1\nItemView=1\n[Itemsort]\nConsume=-1\n"
              "Armor=-1\nWeapon=-1\nCards=-1\nETC=-1\nPet_stuff=-1\nSort=0\n");
}

// A stored settings file, and the lines the save at exit writes back for it.
struct StoredCase {
    const char* name;
    const char* options;   // lines of [Options]
    const char* itemSort;  // lines of [Itemsort]
    std::vector<std::string> saved;
};

// gtest prints a parameter through this overload, so a failing case is shown by its name alone.
void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredSettings : public Startup, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredSettings, LoadClampsAndSavesBack) {
    writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
    // The section names use other letter cases and every line ends in CRLF. Each saved line
    // checked below is already a key in this file, so its rewritten line keeps the CRLF ending.
    writeFile("tovix.ini", std::string("[options]\r\n") + GetParam().options + "[ItemSort]\r\n" +
                               GetParam().itemSort);
    open();
    // The streamed front() is evaluated only when the expectation fails, so it is never read from
    // an empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
    close();
    const std::string file = readFile("tovix.ini");
    for (const auto& line : GetParam().saved) {
        EXPECT_NE(file.find("\n" + line + "\r\n"), std::string::npos) << line << "\n" << file;
    }
}

// Rates are kept within 1 to 100, so 250 becomes 100 and 0 becomes 1. When BJ_same is true,
// JXP_rate follows BXP_rate, and the stored 7 becomes 3. ItemView 258 is saved as 2, while an
// unknown 7 falls back to 1. Sort is kept within -1 to 1, and ETC=1 is saved as -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSettings,
    ::testing::Values(StoredCase{"ClampedRates",
                                 "BXP_rate=250\r\nDroprate=0\r\nBJ_same=0\r\nJXP_rate=7\r\n",
                                 "",
                                 {"BXP_rate=100", "JXP_rate=7", "Droprate=1", "BJ_same=0"}},
                      StoredCase{"JobRateFollowsBaseRate",
                                 "BXP_rate=3\r\nJXP_rate=7\r\nBJ_same=True\r\n",
                                 "",
                                 {"BXP_rate=3", "JXP_rate=3", "BJ_same=-1"}},
                      StoredCase{"OwnJobRate",
                                 "BXP_rate=3\r\nJXP_rate=7\r\nBJ_same=false\r\n",
                                 "",
                                 {"JXP_rate=7", "BJ_same=0"}},
                      StoredCase{"SecondaryLayout", "ItemView=258\r\n", "", {"ItemView=2"}},
                      StoredCase{"UnknownLayout", "ItemView=7\r\n", "", {"ItemView=1"}},
                      StoredCase{"SortAboveRange", "", "Sort=5\r\n", {"Sort=1"}},
                      StoredCase{"SortBelowRange", "", "Sort=-7\r\n", {"Sort=-1"}},
                      StoredCase{"FiltersAndSwitches",
                                 "Autorefresh=0\r\nStartMin=0\r\nHotkeys=0\r\n",
                                 "Cards=0\r\nETC=1\r\n",
                                 {"Autorefresh=0", "Hotkeys=0", "Cards=0", "ETC=-1"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The stored values differ from the defaults, and each must reach its control when the window
// opens.
TEST_F(Startup, StoredValuesReachTheControls) {
    writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
    writeFile("tovix.ini",
              "[Options]\nBXP_rate=3\nJXP_rate=7\nBJ_same=False\nDroprate=250\nItemView=2\n"
              "Autorefresh=0\n[Itemsort]\nCards=0\nSort=1\n");
    MainWindow& w = open();
    EXPECT_EQ(child<QSpinBox>("baseXpRate")->value(), 3);
    EXPECT_EQ(child<QSpinBox>("jobXpRate")->value(), 7);
    EXPECT_TRUE(child<QSpinBox>("jobXpRate")->isEnabled());
    // The stored Droprate of 250 is cut to the top of the 1 to 100 range.
    EXPECT_EQ(child<QSpinBox>("dropRate")->value(), 100);
    EXPECT_EQ(static_cast<int>(w.itemsPage().itemTabLayout()), 2);
    EXPECT_TRUE(action("secondaryLayoutAction")->isChecked());
    EXPECT_FALSE(action("originalLayoutAction")->isChecked());
    // The secondary layout places the item picker at the left edge and makes it taller than in the
    // original layout, which the defaults test shows at 128, 6, 169, 187.
    EXPECT_EQ(child<QListView>("itemPicker")->geometry(), QRect(8, 6, 169, 238));
    EXPECT_FALSE(checked("instantRefresh"));
    // Sort 1 orders the list alphabetically, and Cards=0 removes the card from the list below.
    EXPECT_EQ(sortIndex(), 1);
    // The folder check's rebuild applies the stored filter and sort.
    EXPECT_EQ(itemEntries(), (std::vector<std::string>{"Brass Cog (601)", "Copper Arrow (702)",
                                                       "Dewdrop Tonic (501)", "Gale Bow (701)",
                                                       "Shell Vest (801)", "Sprout Egg (951)"}));
    EXPECT_FALSE(child<QPushButton>("refreshButton")->isEnabled());

    close();
    writeFile("tovix.ini", "[Itemsort]\nSort=-7\n");
    open();
    // The stored -7 is clamped to -1, so no radio button in the group is checked.
    EXPECT_EQ(sortIndex(), -1);
    EXPECT_EQ(itemEntries().front(), "Brass Cog (601)");  // no choice sorts alphabetically
}

struct BadValue {
    const char* ini;
    const char* error;
};

// A bad value stops reading at that key and the folder check never runs. Each case therefore
// starts from a fresh window and deletes its settings file afterwards.
TEST_F(Startup, BadValueEndsTheStartUpWithTheErrorBox) {
    const BadValue cases[] = {
        {"[Options]\nBXP_rate=abc\nDroprate=5\n", "'abc' is not a valid integer value."},
        {"[Options]\nBXP_rate=\n", "'' is not a valid integer value."},
        {"[Options]\nBJ_same=yes\n", "'yes' is not a valid boolean value."},
        {"[Itemsort]\nSort=one\n", "'one' is not a valid integer value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        dialogs.shown.clear();
        writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
        writeFile("tovix.ini", c.ini);
        open();
        EXPECT_EQ(errors(), std::vector<std::string>{c.error});
        EXPECT_TRUE(messages().empty());
        // The folder was never checked: empty pickers, controls still enabled.
        EXPECT_TRUE(monsterEntries().empty());
        EXPECT_TRUE(itemEntries().empty());
        EXPECT_TRUE(unlocked());
        EXPECT_EQ(child<QSpinBox>("dropRate")->value(), 1);  // keys after the bad one not read
        // Destroying the window saves the settings, so the file is removed only afterwards, and
        // the next case starts without one.
        window.reset();
        std::filesystem::remove(dir / "tovix.ini");
    }
}

// With a filter stored off, start-up rebuilds the item list. Reading item_db.txt from the missing
// folder fails there first.
TEST_F(Startup, FilterStoredOffWithMissingFolderEndsWithTheFileError) {
    writeFile("tovix.ini", "[Options]\nDBdir=nowhere\\\n[Itemsort]\nConsume=0\n");
    open();
    EXPECT_EQ(errors(), std::vector<std::string>{"Invalid filename.\n\n"
                                                 "In nowhere\\item_db.txt."});  // no such folder
    EXPECT_TRUE(messages().empty());  // the missing-files message is not shown
    // Autorefresh was not stored, so its default stays on, while the Consume filter takes the
    // stored 0.
    EXPECT_TRUE(checked("instantRefresh"));
    EXPECT_FALSE(checked("consumableFilter"));
}

// The files can be missing in three ways: no folder at all, mob_db.txt alone, or item_db.txt being
// a folder. Each case must show the one message, lock the same controls, and move to page 2 with
// focus on the folder field.
TEST_F(Startup, MissingFilesLockTheSearchControls) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"no folder", [] {}},
        {"only mob_db.txt", [this] { writeFile("db/Rc3/mob_db.txt", fixtureMonsters()); }},
        {"item_db.txt is a folder",
         [this] {
             writeFile("db/Rc3/mob_db.txt", fixtureMonsters());
             std::filesystem::create_directories(dir / "db/Rc3/item_db.txt");
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Removing the whole db tree means each case holds only what its lambda writes.
        std::filesystem::remove_all(dir / "db");
        dialogs.shown.clear();
        make();
        open();
        EXPECT_EQ(messages(), std::vector<std::string>{std::string(kFilesMissingMessage)});
        EXPECT_TRUE(errors().empty());
        EXPECT_EQ(statusText(), QStringLiteral("Status: FILES MISSING!"));
        EXPECT_EQ(statusColour(), QColor(Qt::red));
        EXPECT_TRUE(locked());
        // Page 2 holds the folder field, which gets focus so the user can correct the path.
        EXPECT_EQ(page(), 2);
        EXPECT_EQ(window->focusWidget(), child<QLineEdit>("databaseFolderEdit"));
        // The Settings tab stays usable.
        EXPECT_TRUE(child<QPushButton>("changeFolderButton")->isEnabled());
        EXPECT_TRUE(child<QPushButton>("saveButton")->isEnabled());
        // Alt+2 and Alt+1 switch the page without focusing the locked lists.
        press(Qt::ALT | Qt::Key_2);
        EXPECT_EQ(page(), 1);
        EXPECT_NE(window->focusWidget(), child<QWidget>("itemPicker"));
        press(Qt::ALT | Qt::Key_1);
        EXPECT_EQ(page(), 0);
        EXPECT_NE(window->focusWidget(), child<QWidget>("monsterPicker"));
        window.reset();
        std::filesystem::remove(dir / "tovix.ini");
    }
}

TEST_F(Startup, ChangeAnsweredNoPutsTheFolderBackAndYesChecksTheNewOne) {
    writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
    writeDatabase("db/Rc4", fixtureMonsterLine({2001, "Glimmerkit", {}, 0, {}}), fixtureItems());
    MainWindow& w = open();
    auto* edit = child<QLineEdit>("databaseFolderEdit");

    edit->setText(QStringLiteral("db\\Rc4"));
    // When the question is answered No, the field goes back to the folder in use, including its
    // final backslash.
    dialogs.answers = {false};
    click("changeFolderButton");
    EXPECT_EQ(dialogs.texts(Kind::Question),
              std::vector<std::string>{"You're about to change the database path, are you sure?"});
    EXPECT_EQ(edit->text(), QStringLiteral("db\\Rc3\\"));
    EXPECT_EQ(w.database().folder, "db\\Rc3\\");

    // Without its final separator the folder makes paths that do not exist.
    edit->setText(QStringLiteral("db\\Rc4"));
    dialogs.answers = {true};
    click("changeFolderButton");
    EXPECT_EQ(w.database().folder, "db\\Rc4");
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kFilesMissingMessage)});
    EXPECT_TRUE(locked());
    EXPECT_EQ(monsterEntries(), kMonsterPicker);  // the last load stays, locked

    // With the final separator the files are found, and the lock is lifted.
    edit->setText(QStringLiteral("db\\Rc4\\"));
    dialogs.answers = {true};
    click("changeFolderButton");
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(statusText(), QStringLiteral("Status: OK"));
    EXPECT_FALSE(child<QPushButton>("refreshButton")->isEnabled());
    EXPECT_EQ(monsterEntries(), std::vector<std::string>{"Glimmerkit (2001)"});
    close();
    // Closing saves the folder exactly as entered, including its separator.
    EXPECT_NE(readFile("tovix.ini").find("DBdir=db\\Rc4\\\n"), std::string::npos);
}

TEST_F(Startup, SaveKeepsUnknownLinesAndDefaultsResetsWithoutWriting) {
    writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
    writeFile("tovix.ini",
              "; written by hand\n[Options]\nTheme=dark\nDroprate=4\n\n[Mine]\nx=1\n"
              "[Itemsort]\nCards=0\n");
    open();
    child<QSpinBox>("baseXpRate")->setValue(9);
    EXPECT_EQ(child<QSpinBox>("jobXpRate")->value(), 9);  // "Same as base XP" is checked
    click("saveButton");
    EXPECT_EQ(messages(), std::vector<std::string>{"    Saved."});
    const std::string saved = readFile("tovix.ini");
    // Keys already in the file stay in place with their values. Missing keys are added at the end
    // of their section, before the blank line that ended [Options], and the comment, Theme and
    // [Mine] are kept.
    EXPECT_EQ(saved,
              "; written by hand\n[Options]\nTheme=dark\nDroprate=4\nBXP_rate=9\nJXP_rate=9\n"
              "BJ_same=-1\nDBdir=db\\Rc3\\\nHotkeys=-1\nStartMin=0\nAutorefresh=-1\n"
              "ItemView=1\n\n[Mine]\nx=1\n[Itemsort]\nCards=0\nConsume=-1\nArmor=-1\n"
              "Weapon=-1\nETC=-1\nPet_stuff=-1\nSort=0\n");

    // Answered No, Defaults changes nothing, so Droprate keeps the stored 4.
    dialogs.answers = {false};
    click("defaultsButton");
    EXPECT_EQ(child<QSpinBox>("dropRate")->value(), 4);

    // Several settings are moved away from their defaults, so the reset below has something to
    // undo.
    action("secondaryLayoutAction")->trigger();
    checkbox("instantRefresh", false);
    checkbox("startMinimised", true);
    child<QLineEdit>("databaseFolderEdit")->setText(QStringLiteral("elsewhere"));
    dialogs.answers = {true};
    click("defaultsButton");
    EXPECT_EQ(dialogs.texts(Kind::Question).back(), "  Restore default settings?");
    EXPECT_EQ(child<QSpinBox>("dropRate")->value(), 1);
    EXPECT_EQ(child<QSpinBox>("baseXpRate")->value(), 1);
    EXPECT_TRUE(checked("cardFilter"));
    EXPECT_TRUE(checked("instantRefresh"));
    EXPECT_FALSE(checked("startMinimised"));
    EXPECT_EQ(static_cast<int>(window->itemsPage().itemTabLayout()), 1);
    EXPECT_TRUE(action("originalLayoutAction")->isChecked());
    EXPECT_EQ(child<QLineEdit>("databaseFolderEdit")->text(), QStringLiteral("db\\Rc3\\"));
    EXPECT_EQ(itemEntries(), kItemPicker);
    EXPECT_EQ(readFile("tovix.ini"), saved);  // not written until Save or exit
    EXPECT_TRUE(errors().empty());
}

// Change answered Yes for the folder already in use reads both files again.
TEST_F(Startup, ChangeToTheSameFolderReloadsBothTables) {
    writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
    open();
    writeDatabase("db/Rc3", fixtureMonsterLine({2001, "Glimmerkit", {}, 0, {}}),
                  "// ID,Name\r\n" + fixtureItemLine(502, "Late Tonic", 0));
    dialogs.answers = {true};
    click("changeFolderButton");
    // The folder is unchanged, yet both tables show the rewritten files, so Change re-read them.
    EXPECT_EQ(window->database().folder, "db\\Rc3\\");
    EXPECT_EQ(monsterEntries(), std::vector<std::string>{"Glimmerkit (2001)"});
    EXPECT_EQ(itemEntries(), std::vector<std::string>{"Late Tonic (502)"});
    EXPECT_TRUE(errors().empty());
}

// A folder stored in the settings as Windows-1252 bytes is shown decoded; Change
// without an edit of the field keeps its bytes, so the same folder is checked.
TEST_F(Startup, ChangeKeepsTheBytesOfAFolderNotWrittenInUtf8) {
    const std::string folder = "db/R\xE9gi";  // "Régi" in Windows-1252
    writeDatabase(folder, fixtureMonsters(), fixtureItems());
    // A second folder, spelled with the UTF-8 bytes, holds a different monster, so the monster
    // list shows which folder's bytes were used.
    writeDatabase("db/R\xC3\xA9gi", fixtureMonsterLine({2001, "Glimmerkit", {}, 0, {}}),
                  fixtureItems());
    writeFile("tovix.ini", "[Options]\nDBdir=db\\R\xE9gi\\\n");
    open();
    ASSERT_EQ(window->database().folder, "db\\R\xE9gi\\");
    EXPECT_EQ(child<QLineEdit>("databaseFolderEdit")->text(), QString::fromUtf8("db\\Régi\\"));

    dialogs.answers = {true};
    click("changeFolderButton");
    // Change without an edit keeps the stored bytes, so the first folder is checked again and its
    // three monsters show.
    EXPECT_EQ(window->database().folder, "db\\R\xE9gi\\");
    EXPECT_EQ(statusText(), QStringLiteral("Status: OK"));
    EXPECT_EQ(monsterEntries(), kMonsterPicker);

    // Edited by the user, the field's text is taken as typed (UTF-8).
    child<QLineEdit>("databaseFolderEdit")->setText(QString::fromUtf8("db/Régi/"));
    dialogs.answers = {true};
    click("changeFolderButton");
    EXPECT_EQ(window->database().folder, "db/R\xC3\xA9gi/");
    EXPECT_EQ(monsterEntries(), std::vector<std::string>{"Glimmerkit (2001)"});
    close();
    EXPECT_NE(readFile("tovix.ini").find("DBdir=db/R\xC3\xA9gi/\n"), std::string::npos);
}

// Defaults puts each setting back: one row per setting (and per step it
// re-runs), each moved away on its own first.
TEST_F(Startup, DefaultsResetsEverySettingAndRerunsItsSteps) {
    // tick flips a checkbox. isdefault and rate build checks that a checkbox is in its default
    // state and that a spin box is back at 1.
    const auto tick = [this](const char* name) {
        return [this, name] { checkbox(name, !checked(name)); };
    };
    const auto isdefault = [this](const char* name, bool on) {
        return [this, name, on] { EXPECT_EQ(checked(name), on) << name; };
    };
    const auto rate = [this](const char* name) {
        return [this, name] { EXPECT_EQ(child<QSpinBox>(name)->value(), 1) << name; };
    };
    const std::vector<std::string> other = {"Glimmerkit (2001)"};
    struct Row {
        const char* setting;
        std::function<void()> move;
        std::function<void()> expect;
    };
    // Each row moves one setting away from its default before Defaults is clicked. The last two
    // rows check that Defaults registers the hot key again and runs the folder check again.
    const Row rows[] = {
        {"Droprate", [this] { child<QSpinBox>("dropRate")->setValue(5); }, rate("dropRate")},
        {"BXP_rate", [this] { child<QSpinBox>("baseXpRate")->setValue(6); }, rate("baseXpRate")},
        {"JXP_rate",
         [this] {
             checkbox("sameAsBaseXp", false);
             child<QSpinBox>("jobXpRate")->setValue(7);
         },
         rate("jobXpRate")},
        {"BJ_same", tick("sameAsBaseXp"),
         [this] {
             EXPECT_TRUE(checked("sameAsBaseXp"));
             EXPECT_FALSE(child<QSpinBox>("jobXpRate")->isEnabled());
         }},
        {"DBdir",
         [this] {
             // The change to db\Rc4 loads its single monster; Defaults must return to db\Rc3 and
             // its three monsters.
             child<QLineEdit>("databaseFolderEdit")->setText(QStringLiteral("db\\Rc4\\"));
             dialogs.answers = {true};
             click("changeFolderButton");
         },
         [this] {
             EXPECT_EQ(window->database().folder, "db\\Rc3\\");
             EXPECT_EQ(child<QLineEdit>("databaseFolderEdit")->text(), QStringLiteral("db\\Rc3\\"));
             EXPECT_EQ(monsterEntries(), kMonsterPicker);
         }},
        {"Hotkeys", tick("hotkeyEnabled"),
         [this] {
             EXPECT_TRUE(checked("hotkeyEnabled"));
             // Hot keys are on by default, so after the reset the hot key must be held again.
             EXPECT_TRUE(hotkey->held(kHotkeyId));
         }},
        {"Consume", tick("consumableFilter"), isdefault("consumableFilter", true)},
        {"Armor", tick("armorFilter"), isdefault("armorFilter", true)},
        {"Weapon", tick("weaponFilter"), isdefault("weaponFilter", true)},
        {"Cards", tick("cardFilter"), isdefault("cardFilter", true)},
        {"ETC", tick("etcFilter"), isdefault("etcFilter", true)},
        {"Pet_stuff", tick("petFilter"), isdefault("petFilter", true)},
        {"StartMin", tick("startMinimised"), isdefault("startMinimised", false)},
        {"Autorefresh", tick("instantRefresh"), isdefault("instantRefresh", true)},
        {"Sort", [this] { setSort(1); },
         [this] {
             EXPECT_EQ(sortIndex(), 0);
             EXPECT_EQ(itemEntries(), kItemPicker);
         }},
        {"ItemView", [this] { action("secondaryLayoutAction")->trigger(); },
         [this] {
             EXPECT_EQ(static_cast<int>(window->itemsPage().itemTabLayout()), 1);
             EXPECT_TRUE(action("originalLayoutAction")->isChecked());
             EXPECT_EQ(child<QListView>("itemPicker")->geometry(), QRect(128, 6, 169, 187));
         }},
        {"the hot key step", [this] { hotkeyCalls->clear(); },
         [this] {
             // The call list was cleared before Defaults, so any Register call found here was made
             // by the reset.
             EXPECT_TRUE(std::ranges::any_of(*hotkeyCalls, [](const RecordingHotkey::Call& call) {
                 return call.op == RecordingHotkey::Op::Register && call.id == kHotkeyId;
             }));
         }},
        {"the folder check step",
         [this] {
             // The file is rewritten only after the window opened, so Duskmote can appear only
             // through a folder check run by Defaults.
             writeDatabase("db/Rc3", fixtureMonsterLine({2002, "Duskmote", {}, 0, {}}),
                           fixtureItems());
         },
         [this] { EXPECT_EQ(monsterEntries(), std::vector<std::string>{"Duskmote (2002)"}); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        // Both folders are written afresh for each row, because the folder-check row rewrites
        // db/Rc3.
        writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
        writeDatabase("db/Rc4", fixtureMonsterLine({2001, "Glimmerkit", {}, 0, {}}),
                      fixtureItems());
        dialogs.shown.clear();
        open();
        row.move();
        dialogs.answers = {true};
        click("defaultsButton");
        row.expect();
        EXPECT_TRUE(errors().empty());
        window.reset();
        std::filesystem::remove(dir / "tovix.ini");
    }
}

// A reset whose item-list rebuild fails (the default folder lacks the files)
// ends at that step. The filters are put back before the instant refresh: with
// it checked the first filter's rebuild fails; without, every filter comes back
// and the rebuild of the refresh switch fails.
TEST_F(Startup, DefaultsEndsAtTheStepWhoseRebuildFails) {
    // The stored folder is db\Rc4, and db\Rc3 is never written, so the first item-list rebuild
    // during the reset reads an item_db.txt that does not exist.
    for (const bool instant : {true, false}) {
        SCOPED_TRACE(instant ? "instant refresh" : "no instant refresh");
        writeDatabase("db/Rc4", fixtureMonsters(), fixtureItems());
        writeFile("tovix.ini",
                  std::string("[Options]\nDBdir=db\\Rc4\\\nStartMin=-1\nItemView=2\nAutorefresh=") +
                      (instant ? "-1" : "0") + "\n[Itemsort]\nConsume=0\nWeapon=0\nSort=1\n");
        dialogs.shown.clear();
        open();
        ASSERT_TRUE(errors().empty());
        dialogs.answers = {true};
        click("defaultsButton");

        EXPECT_EQ(errors(), std::vector<std::string>{"Invalid filename.\n\n"
                                                     "In db\\Rc3\\item_db.txt."});
        EXPECT_TRUE(messages().empty()) << "the folder check does not run";
        EXPECT_EQ(window->database().folder, "db\\Rc3\\");
        // Consume is back on in both runs. Weapon and StartMin keep their stored values only when
        // instant refresh is on, and Sort and layout keep theirs in both runs.
        EXPECT_TRUE(checked("consumableFilter"));
        EXPECT_EQ(checked("weaponFilter"), !instant);
        EXPECT_EQ(checked("startMinimised"), instant);
        EXPECT_TRUE(checked("instantRefresh"));
        EXPECT_EQ(sortIndex(), 1);
        EXPECT_EQ(static_cast<int>(window->itemsPage().itemTabLayout()), 2);
        window.reset();
    }
}

TEST_F(Startup, BadDatabaseFieldShowsTheErrorAndListsTheRowsRead) {
    writeDatabase("db/Rc3", fixtureMonsters(),
                  fixtureItems() + "991,Bad,Bad Apple,0,12x,0,1,1,1,1,1,0,2\r\n" +
                      fixtureItemLine(992, "Late Pear", 0));
    MainWindow& w = open();
    EXPECT_EQ(errors(), std::vector<std::string>{"'12x' is not a valid integer value.\n\n"
                                                 "In db\\Rc3\\item_db.txt, line 10, field 5."});
    EXPECT_EQ(itemEntries(), kItemPicker);  // the complete rows before the bad one
    EXPECT_EQ(w.database().items.size(), 8u);
    EXPECT_FALSE(child<QPushButton>("refreshButton")->isEnabled());
    EXPECT_EQ(monsterEntries(), kMonsterPicker);

    // A bad monster line stops before the item table is read.
    dialogs.shown.clear();
    window.reset();
    // The added fourth monster line has abc in its seventh field.
    writeDatabase("db/Rc3", fixtureMonsters() + "1004,X,Xenoglow,1,1,0,abc\r\n", fixtureItems());
    open();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors().front(),
              "'abc' is not a valid integer value.\n\nIn db\\Rc3\\mob_db.txt, line 4, field 7.");
    EXPECT_EQ(monsterEntries(), kMonsterPicker);
    EXPECT_TRUE(itemEntries().empty());
}

TEST_F(Startup, FailedSaveShowsItsErrorAndNoSavedMessage) {
    writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
    open();
    // A directory named tovix.ini, with something inside it, stands where the settings file would
    // be written, so every save fails.
    std::filesystem::create_directories(dir / "tovix.ini" / "blocked");
    click("saveButton");
    EXPECT_EQ(errors(), std::vector<std::string>{"Unable to write to ./tovix.ini."});
    EXPECT_TRUE(messages().empty());
    window.reset();
    EXPECT_EQ(errors().size(), 2u);  // the save at exit fails the same way
}

// The error box of a load: the message as ever, then an empty line and the
// place, the file named as the folder setting gives it.
class LoadErrorBox : public WindowTest, public ::testing::WithParamInterface<FaultCase> {};

// A case with no error text must load without an error box. The others build the expected box from
// the case's file, line and field.
TEST_P(LoadErrorBox, GivesTheMessageThenThePlace) {
    const FaultCase& c = GetParam();
    writeDatabase("db/Rc3", c.monsters, c.items);
    open();
    if (c.error.empty()) {
        EXPECT_TRUE(errors().empty());
        return;
    }
    EXPECT_EQ(errors(), std::vector<std::string>{c.error + "\n\nIn db\\Rc3\\" + c.file + ", line " +
                                                 std::to_string(c.line) + ", field " +
                                                 std::to_string(c.field) + "."});
}

// Each case is named after its name field, so a failure shows which fault it was.
INSTANTIATE_TEST_SUITE_P(Faults, LoadErrorBox, ::testing::ValuesIn(faultCases()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velmora::test
