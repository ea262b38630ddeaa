// The search by name in the window, the double-click jumps and the folder
// chooser, driven by keys and mouse clicks as a user gives them.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "fixture.h"
#include "namecases.h"
#include "shell/namefind.h"

namespace velmora::test {
namespace {

using velmora::test::kNameCases;
using velmora::test::kNamedItems;

// Builds an items file with one header line and then one fixtureItemLine per kNamedItems entry, so
// the database order of these items is the table's order.
std::string namedItems() {
    std::string text = "// ID,Name,Name,Type\r\n";
    for (const auto& [id, name, type] : kNamedItems) {
        text += fixtureItemLine(id, std::string(name), type);
    }
    return text;
}

// Each test opens its own database with openWith, and the helpers send keys to whatever widget has
// the focus, so every press lands where a user's would.
class UserInput : public WindowTest {
  protected:
    // Writes items beside the fixture's monsters under db/Rc3 and opens them. It waits for the
    // window to be active so that later keys reach its widgets, and clears dialogs.shown last so
    // that any dialogs from opening don't count in the tests' checks.
    void openWith(const std::string& items) {
        writeDatabase("db/Rc3", fixtureMonsters(), items);
        open();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        dialogs.shown.clear();
    }
    // A key pressed on the focused widget, once a window has the focus (the
    // desktop gives it back when a popup closes).
    static void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // If no widget takes the focus, the assertion ends key with a failure before the click, so
        // the key is never sent to a null widget.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(code), modifiers);
    }
    // Types text on the focused widget, one key per character.
    static void type(std::string_view utf8) {
        for (const QChar c : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))) {
            // A character below 128 gets its key code from asciiToKey. Any other character goes as
            // Key_unknown with the character as the event's text, so an accented letter still
            // reaches the field as typed text.
            const auto code = c.unicode() < 128 ? QTest::asciiToKey(static_cast<char>(c.unicode()))
                                                : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), code, QString(c),
                                Qt::NoModifier);
        }
    }
    NameFind* popup() const { return child<NameFind>("nameFind"); }
    // The entries the popup lists, as the picker's bytes.
    std::vector<std::string> listed(bool items) const {
        const auto all = items ? itemEntries() : monsterEntries();
        std::vector<std::string> out;
        for (const std::size_t position : popup()->listed()) {
            out.push_back(all[position]);
        }
        return out;
    }
    // Reads the matchCount label, for example "1 match" or "3 matches".
    std::string count() const { return child<QLabel>("matchCount")->text().toStdString(); }
    std::string memo() const {
        return child<QPlainTextEdit>("monsterDescription")->toPlainText().toStdString();
    }
    std::string itemDescription() const {
        return child<QPlainTextEdit>("itemDescription")->toPlainText().toStdString();
    }
    // The popup has come up with the focus in its text.
    void opened() const {
        // The focus can reach searchText after the popup is already visible, so the focus is
        // waited for rather than checked once.
        ASSERT_TRUE(popup()->isVisible());
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return QApplication::focusWidget() == child<QLineEdit>("searchText"); }));
    }
    // Opens the search with Ctrl+F and types text.
    void search(std::string_view text) {
        // Ctrl+F opens the search for the current tab's picker and opens nothing on the Settings
        // tab, so callers first switch to the monsters or items tab.
        key(Qt::Key_F, Qt::ControlModifier);
        opened();
        type(text);
    }
};

// For each shared case, the expected list takes the case's ids in their given order and formats
// each matching kNamedItems entry with pickerEntry, so the popup must list them in that order. The
// count is singular only for exactly one match, so zero reads "0 matches".
TEST_F(UserInput, SearchListsTheSharedCasesAsTyped) {
    openWith(namedItems());
    key(Qt::Key_2, Qt::AltModifier);
    ASSERT_EQ(page(), 1);
    const QModelIndex before = child<QListView>("itemPicker")->currentIndex();
    for (const auto& c : kNameCases) {
        SCOPED_TRACE(c.what);
        search(c.text);
        std::vector<std::string> expected;
        for (const int id : c.ids) {
            for (const auto& item : kNamedItems) {
                if (item.id == id) {
                    expected.push_back(pickerEntry(item.name, id));
                }
            }
        }
        EXPECT_EQ(listed(true), expected);
        EXPECT_EQ(count(),
                  expected.size() == 1 ? "1 match" : std::to_string(expected.size()) + " matches");
        // Escape closes the popup between cases, so each case starts from a fresh Ctrl+F.
        key(Qt::Key_Escape);
        EXPECT_FALSE(popup()->isVisible());
    }
    // Escape changed nothing.
    EXPECT_EQ(window->itemsPage().shownItemEntry(), "");
    EXPECT_EQ(child<QListView>("itemPicker")->currentIndex(), before);
    EXPECT_TRUE(dialogs.shown.empty());
}

// The reference comes from picking by hand: monster 1's memo and drop rows are saved. The picker
// then moves to 2, so that Enter has to bring it back to 1.
TEST_F(UserInput, EnterShowsWhatPickingByHandShows) {
    openWith(fixtureItems());
    // Monsters: Dustmoth, Emberfox, Mossling in the picker; all hold "o".
    pickMonster(1);
    const std::string bymemo = memo();
    const std::vector<Row> byhand = window->monstersPage().dropRows();
    pickMonster(2);
    search("O");
    EXPECT_EQ(listed(false), monsterEntries());
    // The highlight starts on the first of the three entries. Down, Down, Up leaves it on the
    // second, so Enter should pick picker index 1.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(child<QComboBox>("monsterPicker")->currentIndex(), 1);
    EXPECT_EQ(window->monstersPage().dropRows(), byhand);
    EXPECT_EQ(memo(), bymemo);

    // Items, in database order: Brass Cog is the second entry.
    showItem(1);
    const std::vector<Row> itembyhand = window->itemsPage().dropperRows();
    const std::string descriptionByHand = itemDescription();
    // Moving to item 0 first lets the jump to row 1 be told apart from staying put. Key_Enter is
    // used here after Key_Return above, so both keys are exercised.
    showItem(0);
    key(Qt::Key_2, Qt::AltModifier);
    search("brass");
    EXPECT_EQ(listed(true), std::vector<std::string>{"Brass Cog (601)"});
    key(Qt::Key_Enter);
    EXPECT_EQ(child<QListView>("itemPicker")->currentIndex().row(), 1);
    EXPECT_EQ(window->itemsPage().shownItemEntry(), "Brass Cog (601)");
    EXPECT_EQ(window->itemsPage().dropperRows(), itembyhand);
    EXPECT_EQ(itemDescription(), descriptionByHand);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(UserInput, MenuEntriesSearchEitherPickerFromAnyTab) {
    openWith(fixtureItems());
    key(Qt::Key_3, Qt::AltModifier);
    key(Qt::Key_F, Qt::ControlModifier);  // not on the Settings tab
    EXPECT_FALSE(popup()->isVisible());

    // The menu entries open either search from any tab. Picking an item switches to page 1, and
    // picking a monster switches to page 0.
    action("searchItemByNameAction")->trigger();
    opened();
    EXPECT_EQ(popup()->windowTitle(), QStringLiteral("Search item by name"));
    type("egg");
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(window->itemsPage().shownItemEntry(), "Sprout Egg (951)");

    action("searchMonsterByNameAction")->trigger();
    opened();
    type("fox");
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(child<QComboBox>("monsterPicker")->currentText(), QStringLiteral("Emberfox (1002)"));

    // Nothing listed: Enter does nothing and the popup stays.
    action("searchMonsterByNameAction")->trigger();
    opened();
    type("zzz");
    EXPECT_EQ(count(), "0 matches");
    key(Qt::Key_Return);
    EXPECT_TRUE(popup()->isVisible());
    key(Qt::Key_Escape);
    EXPECT_EQ(child<QComboBox>("monsterPicker")->currentText(), QStringLiteral("Emberfox (1002)"));
}

// With the consumable filter off and the list refreshed, "dew" finds DEW Shard alone, although
// Dewdrop Tonic also matches it when unfiltered. The popup lists only what the picker lists.
TEST_F(UserInput, ItemSearchListsWhatTheFiltersList) {
    openWith(namedItems());
    key(Qt::Key_2, Qt::AltModifier);
    checkbox("consumableFilter", false);
    click("refreshButton");
    search("dew");
    EXPECT_EQ(listed(true), std::vector<std::string>{"DEW Shard (505)"});
    key(Qt::Key_Escape);

    checkbox("consumableFilter", true);
    // In alphabetical order the popup's list for "e" equals the picker's whole list, in the
    // picker's order.
    child<QRadioButton>("alphabeticalOrderButton")->setChecked(true);
    click("refreshButton");
    search("e");
    EXPECT_EQ(listed(true), itemEntries());
    EXPECT_EQ(listed(true).front(), "Caf\xE9 Cr\xE8me (503)");
}

// The popup keeps its index while the picker stands; a reload rebuilds both.
TEST_F(UserInput, SearchAfterAReloadFindsTheNamesOfTheNewLoad) {
    openWith(namedItems());
    key(Qt::Key_2, Qt::AltModifier);
    const std::vector<std::string> dew = {"Dewdrop Tonic (501)", "DEW Shard (505)"};
    search("dew");
    EXPECT_EQ(listed(true), dew);
    key(Qt::Key_Escape);
    search("dew");  // the index kept from the first opening
    EXPECT_EQ(listed(true), dew);
    key(Qt::Key_Escape);

    // The new items file keeps only item 505 under a new name. After F5, "dew" must find nothing
    // and "mist" must find it, which shows that the popup's index was rebuilt from the reload.
    writeDatabase("db/Rc3", fixtureMonsters(), "//\r\n" + fixtureItemLine(505, "Mist Shard", 3));
    key(Qt::Key_F5);
    search("dew");
    EXPECT_EQ(listed(true), std::vector<std::string>{});
    key(Qt::Key_Escape);
    search("mist");
    EXPECT_EQ(listed(true), std::vector<std::string>{"Mist Shard (505)"});
    key(Qt::Key_Escape);
}

// A double-click as the desktop delivers it: a click, then the double-click.
void doubleClick(QTableView* grid, int row, int column) {
    // Both clicks go to the centre of cell (row, column). The single click selects the row first,
    // as a real double-click would.
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

TEST_F(UserInput, DoubleClicksJumpBetweenTheViews) {
    openWith(fixtureItems());
    pickMonster(2);  // Mossling: Dewdrop Tonic, Brass Cog, Mossling Card
    // A double-click on row 1 of the drops grid opens that item on the items tab. A double-click
    // in the droppers grid opens that monster on the monsters tab.
    doubleClick(child<QTableView>("dropsGrid"), 1, 0);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(window->itemsPage().shownItemEntry(), "Brass Cog (601)");

    doubleClick(child<QTableView>("droppersGrid"), 1, 1);  // Mossling, Emberfox
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(child<QComboBox>("monsterPicker")->currentText(), QStringLiteral("Emberfox (1002)"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// Three Ctrl+O presses are tried. With no folder queued the chooser returns nothing, so no
// question is asked. The chooser opens on the current folder.
TEST_F(UserInput, ChosenFolderLoadsAfterTheConfirmation) {
    openWith(fixtureItems());
    writeDatabase("other", fixtureMonsterLine({2001, "Glass Newt", {}, 0, {}}), fixtureItems());
    const std::string other = (dir / "other").string();

    key(Qt::Key_O, Qt::ControlModifier);  // cancelled
    EXPECT_EQ(dialogs.texts(Kind::Folder), std::vector<std::string>{"db/Rc3/"});
    EXPECT_TRUE(dialogs.texts(Kind::Question).empty());

    // Answering no to the question leaves the folder edit, which shows the path with backslashes,
    // and the three loaded monsters as they were.
    dialogs.folders.push_back(other);
    dialogs.answers.push_back(false);
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(Kind::Question).size(), 1u);
    EXPECT_EQ(child<QLineEdit>("databaseFolderEdit")->text(), QStringLiteral("db\\Rc3\\"));
    EXPECT_EQ(monsterEntries().size(), 3u);

    // This time only a folder is queued, with no answer. The question is asked a second time, the
    // new folder loads, and the folder gets a trailing slash.
    dialogs.folders.push_back(other);
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(Kind::Question).size(), 2u);
    EXPECT_EQ(window->database().folder, other + "/");
    EXPECT_EQ(child<QLineEdit>("databaseFolderEdit")->text().toStdString(), other + "/");
    EXPECT_EQ(monsterEntries(), std::vector<std::string>{"Glass Newt (2001)"});
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace velmora::test
