// The views, their refusals, search by ID, cross navigation and the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "fixture.h"
#include "shell/decimalsymbol.h"

namespace velmora::test {
namespace {

// Picker positions of the fixture's monsters.
constexpr int kDustmoth = 0;
// Dustmoth has the highest ID, 1003, yet comes first here, because these positions follow the
// monsters' names rather than their IDs.
constexpr int kEmberfox = 1;
constexpr int kMossling = 2;
// Database-order positions of some fixture items.
constexpr int kBrassCog = 1;
// Brass Cog (601) is dropped by two monsters. Sprout Egg (951) is dropped by none, so it gives the
// "Dropped by none." row.
constexpr int kSproutEgg = 6;

// Each test starts on the fixture database with no dialog recorded. The clipboard holds
// "untouched", so a refused copy can be shown to have left it alone.
class Commands : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The database is written before open() builds the window.
        writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
        open();
        // The dialog record is cleared after open(), so anything shown during start-up does not
        // count against a test.
        dialogs.shown.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    }
    std::string clipboard() const { return QGuiApplication::clipboard()->text().toStdString(); }
    // Uses the locale's decimal symbol, so the expected text matches what the window shows. For
    // example, percent("0", "01") with '.' gives "0.01 %", the display of a rate of 1 out of
    // 10000.
    std::string percent(const std::string& whole, const std::string& fraction = "") const {
        return whole + (fraction.empty() ? "" : localeDecimal() + fraction) + " %";
    }
    std::string monsterText() const {
        return child<QComboBox>("monsterPicker")->currentText().toStdString();
    }
    std::string selectedEntry() const {
        return child<QListView>("itemPicker")->currentIndex().data().toString().toStdString();
    }
    void enter() {
        // The Return key press is sent straight to the item picker, carrying the text "\r".
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(child<QListView>("itemPicker"), &press);
    }
    // Mossling's drops from the fixture: rate 10000 shows as "Certain.", 5000 as 50 %, and 1 as
    // 0.01 %.
    std::vector<Row> mosslingRows() const {
        return {{"Dewdrop Tonic (Consumable, heals ~ ID: 501)", "Certain."},
                {"Brass Cog (ETC ~ ID: 601)", percent("50")},
                {"Mossling Card (Card ~ ID: 901)", percent("0", "01")}};
    }
    // Brass Cog's droppers: Mossling at 5000 out of 10000 and Emberfox at 2500, in that order.
    std::vector<Row> brassCogRows() const {
        return {{percent("50"), "Mossling (ID:1001)"}, {percent("25"), "Emberfox (ID:1002)"}};
    }
};

TEST_F(Commands, PickingAMonsterShowsItsDescriptionAndDrops) {
    // A pick fills the drops grid, makes its first row current and shows the description scrolled
    // to the top.
    pickMonster(kMossling);
    EXPECT_EQ(window->monstersPage().dropRows(), mosslingRows());
    EXPECT_EQ(child<QTableView>("dropsGrid")->currentIndex().row(), 0);
    const QString memo = child<QPlainTextEdit>("monsterDescription")->toPlainText();
    EXPECT_TRUE(
        memo.startsWith(QStringLiteral("Monster's name: MOSSLING\n\nLevel: 10 || HP: 100")));
    EXPECT_EQ(child<QPlainTextEdit>("monsterDescription")->textCursor().position(), 0);

    pickMonster(kEmberfox);
    // Emberfox's MVP reward shows "- MVP -" in place of a chance.
    EXPECT_EQ(window->monstersPage().dropRows(),
              (std::vector<Row>{{"Brass Cog (ETC ~ ID: 601)", percent("25")},
                                {"Gale Bow (Weapon ~ ID: 701)", percent("1")},
                                {"Shell Vest (Armor stuff ~ ID: 801)", "- MVP -"}}));
    pickMonster(kDustmoth);
    // A monster without drops gets a single placeholder row, and no box is shown.
    EXPECT_EQ(window->monstersPage().dropRows(),
              (std::vector<Row>{{"No drop entry in database.", "N/A"}}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Commands, ShowInfoEnterAndThePopupShowTheSelectedItem) {
    // The Show info button, the Return key, the action and a double-click must all show the
    // selected item.
    const std::vector<std::function<void()>> asks = {
        [&] { click("showItemButton"); }, [&] { enter(); },
        [&] { action("showItemAction")->trigger(); },
        [&] {
            QMetaObject::invokeMethod(child<QListView>("itemPicker"), [this] {
                // Emits doubleClicked with the current index, as the view would for a double-click
                // on the selected entry.
                Q_EMIT child<QListView>("itemPicker")
                    ->doubleClicked(child<QListView>("itemPicker")->currentIndex());
            });
        }};
    for (std::size_t i = 0; i < asks.size(); ++i) {
        SCOPED_TRACE(i);
        // Clears both the selection and the current index, so the first ask finds no entry.
        child<QListView>("itemPicker")->clearSelection();
        child<QListView>("itemPicker")->setCurrentIndex({});
        asks[i]();
        if (i < 3) {  // a double-click needs an entry under the mouse
            EXPECT_EQ(messages().back(), "Please select an item first!");
        }
        child<QListView>("itemPicker")
            ->setCurrentIndex(child<QListView>("itemPicker")->model()->index(kBrassCog, 0));
        asks[i]();
        EXPECT_EQ(window->itemsPage().shownItemEntry(), "Brass Cog (601)");
        EXPECT_EQ(window->itemsPage().dropperRows(), brassCogRows());
        // The fixture weight of 15 shows as 1.5 in the description's second line.
        EXPECT_EQ(child<QPlainTextEdit>("itemDescription")->toPlainText().section('\n', 0, 1),
                  QStringLiteral("Brass Cog (ETC)\nItem's ID: 601. Weight: ") +
                      QString::fromStdString("1" + localeDecimal() + "5."));
    }
    showItem(kSproutEgg);
    EXPECT_EQ(window->itemsPage().dropperRows(), (std::vector<Row>{{"N/A", "Dropped by none."}}));
}

// Each refused command must show exactly its one message and leave the clipboard as it was.
TEST_F(Commands, RefusalsShowTheirMessageAndChangeNothing) {
    const auto refused = [&](const char* what, const std::function<void()>& command,
                             const std::string& message) {
        SCOPED_TRACE(what);
        dialogs.shown.clear();
        command();
        EXPECT_EQ(messages(), std::vector<std::string>{message});
        EXPECT_EQ(clipboard(), "untouched");
    };
    const auto trigger = [&](const char* name) {
        return [this, name] { action(name)->trigger(); };
    };

    // Right after start, before any view.
    refused(
        "no monster",
        [&] { window->runGuarded([&] { window->monstersPage().showPickedMonster(); }); },
        "Choose a monster before searching!");
    // Before any monster or item is viewed, every copy and navigation command is refused.
    refused("copy selected item", trigger("copySelectedDropAction"),
            "Select a monster with a valid drop entry first.");
    refused("copy all items", trigger("copyAllDropsAction"),
            "Select a monster with a valid drop entry first.");
    refused("copy selected monster", trigger("copySelectedDropperAction"),
            "Select a valid monster!");
    refused("copy all monsters", trigger("copyAllDroppersAction"),
            "At least one valid monster needed!");
    refused("item info on an empty grid", trigger("openItemOfSelectedDropAction"),
            "Select a monster with a valid drop entry first.");

    // A monster without drops, an item nobody drops.
    pickMonster(kDustmoth);
    refused("copy the no-drop row", trigger("copySelectedDropAction"),
            "Select a monster with a valid drop entry first.");
    refused("copy all of no drops", trigger("copyAllDropsAction"),
            "Select a monster with a valid drop entry first.");
    refused("item info from the no-drop row", trigger("openItemOfSelectedDropAction"),
            "Select a monster with a valid drop entry first.");
    // Navigating to a dropper's monster is refused on the monsters tab with a message about the
    // tab, before the empty grid is even looked at.
    refused("monster info away from the items tab", trigger("openMonsterOfSelectedDropperAction"),
            "To do this, you have to be at the items tab.");

    setPage(1);
    // On the items tab, with an empty droppers grid.
    refused("monster info on an empty grid", trigger("openMonsterOfSelectedDropperAction"),
            "How could I search, if there's no monster?");
    showItem(kSproutEgg);
    refused("copy the nobody row", trigger("copySelectedDropperAction"), "Select a valid monster!");
    refused("copy all of nobody", trigger("copyAllDroppersAction"),
            "At least one valid monster needed!");
    refused("monster info from the nobody row", trigger("openMonsterOfSelectedDropperAction"),
            "How could I search, if there's no monster?");
    refused("item info away from the monsters tab", trigger("openItemOfSelectedDropAction"),
            "To do this, you have to be at the monsters tab.");
    // None of the refusals switched tabs or changed the monsters page.
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(window->monstersPage().dropRows(),
              (std::vector<Row>{{"No drop entry in database.", "N/A"}}));
}

TEST_F(Commands, SearchByIdSelectsTheEntryAndShowsIt) {
    dialogs.inputs = {"1002"};
    click("searchMonsterIdButton");
    EXPECT_EQ(dialogs.texts(Kind::Input), std::vector<std::string>{"Search monster by ID"});
    EXPECT_EQ(monsterText(), "Emberfox (1002)");
    EXPECT_EQ(window->monstersPage().dropRows().front().first, "Brass Cog (ETC ~ ID: 601)");

    // Only the exact digits match. Leading or trailing blanks, a leading zero, an empty entry, a
    // prefix of the ID and the entry's own "(1002)" form each give "No such ID." and keep the
    // current monster.
    for (const char* typed : {" 1002", "01002", "1002 ", "", "100", "(1002)"}) {
        SCOPED_TRACE(typed);
        dialogs.shown.clear();
        dialogs.inputs = {std::string(typed)};
        click("searchMonsterIdButton");
        EXPECT_EQ(messages(), std::vector<std::string>{"No such ID."});
        EXPECT_EQ(monsterText(), "Emberfox (1002)");
    }
    dialogs.shown.clear();
    dialogs.inputs = {std::nullopt};  // Cancel
    click("searchMonsterIdButton");
    // Cancelling the search shows no message at all.
    EXPECT_TRUE(messages().empty());

    dialogs.inputs = {"701"};
    click("searchItemIdButton");
    EXPECT_EQ(dialogs.texts(Kind::Input).back(), "Search item by ID");
    // A found item is selected in the item picker and shown.
    EXPECT_EQ(selectedEntry(), "Gale Bow (701)");
    EXPECT_EQ(window->itemsPage().shownItemEntry(), "Gale Bow (701)");
    EXPECT_EQ(window->itemsPage().dropperRows(),
              (std::vector<Row>{{percent("1"), "Emberfox (ID:1002)"}}));

    dialogs.inputs = {"801"};
    action("searchItemIdAction")->trigger();
    EXPECT_EQ(window->itemsPage().shownItemEntry(), "Shell Vest (801)");

    checkbox("armorFilter", false);  // hidden by a filter, or of a type never listed
    // Shell Vest was found a moment before, but with the armor filter off it is now unknown, the
    // same as Odd Relic.
    for (const char* typed : {"801", "990"}) {
        SCOPED_TRACE(typed);
        dialogs.shown.clear();
        dialogs.inputs = {std::string(typed)};
        click("searchItemIdButton");
        EXPECT_EQ(messages(), std::vector<std::string>{"No such ID."});
    }
}

TEST_F(Commands, NavigationJumpsBetweenDropsAndDroppers) {
    pickMonster(kMossling);
    selectRow("dropsGrid", 1);
    // Row 1 of Mossling's drops is Brass Cog. Opening it switches to the items tab and shows Brass
    // Cog's droppers.
    action("openItemOfSelectedDropAction")->trigger();  // Alt+6
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(selectedEntry(), "Brass Cog (601)");
    EXPECT_EQ(window->itemsPage().dropperRows(), brassCogRows());

    selectRow("droppersGrid", 1);
    // Row 1 of Brass Cog's droppers is Emberfox, so this returns to the monsters tab showing
    // Emberfox.
    action("infoFromThisMonsterAction")->trigger();  // "&Info from this monster"
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(monsterText(), "Emberfox (1002)");

    selectRow("dropsGrid", 2);  // the MVP reward row navigates like any other
    action("infoFromThisItemAction")->trigger();
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(window->itemsPage().shownItemEntry(), "Shell Vest (801)");

    // An item the filters hide: "No such ID.", and the tab still switches.
    checkbox("cardFilter", false);
    setPage(0);
    pickMonster(kMossling);
    selectRow("dropsGrid", 2);
    dialogs.shown.clear();
    action("openItemOfSelectedDropAction")->trigger();
    EXPECT_EQ(messages(), std::vector<std::string>{"No such ID."});
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(window->itemsPage().shownItemEntry(), "Shell Vest (801)");
    EXPECT_TRUE(errors().empty());
}

TEST_F(Commands, CopyCommandsPutTheReportsOnTheClipboard) {
    pickMonster(kMossling);
    // The first drop row is current after a pick, so the certain Dewdrop Tonic drop is copied.
    action("copySelectedDropAction")->trigger();
    EXPECT_EQ(clipboard(),
              "The monster: Mossling (1001) drops the item: Dewdrop Tonic (Consumable, heals ~ ID: "
              "501) certainly. (1x drop rate)");
    selectRow("dropsGrid", 1);
    action("copySelectedDropAction")->trigger();
    EXPECT_EQ(clipboard(),
              "The monster: Mossling (1001) drops the item: Brass Cog (ETC ~ ID: 601) "
              "with " +
                  percent("50") + " chance. (1x drop rate)");

    // The drop rate setting changes only the multiplier named in the report, not the percentages.
    child<QSpinBox>("dropRate")->setValue(2);  // the new rate shows, the chances stay
    action("copyAllDropsAction")->trigger();
    const std::string header = "Mossling (1001) monster's droplist: (2x drop rate)";
    // The header is underlined with as many '-' as it has characters, and lines end in "\r\n". A
    // chance line keeps a space after "chance." before the line break; the certain-drop line does
    // not.
    EXPECT_EQ(clipboard(), header + "\r\n" + std::string(header.size(), '-') +
                               "\r\nDewdrop Tonic (Consumable, heals ~ ID: 501) is a certain drop."
                               "\r\nBrass Cog (ETC ~ ID: 601) with " +
                               percent("50") + " chance. \r\nMossling Card (Card ~ ID: 901) with " +
                               percent("0", "01") + " chance. \r\nEnd of drop list.\r\n");

    // The rate is set back to 1, so the item reports below say "(1x drop rate)".
    child<QSpinBox>("dropRate")->setValue(1);
    setPage(1);
    showItem(kBrassCog);
    selectRow("droppersGrid", 1);
    action("copySelectedDropperAction")->trigger();
    EXPECT_EQ(clipboard(), "The item: Brass Cog (601) is dropped by: Emberfox (ID:1002) with " +
                               percent("25") + " chance. (1x drop rate)");
    action("copyAllDroppersAction")->trigger();
    // The heading of the report listing every dropper of the shown item, which is underlined the
    // same way.
    const std::string items =
        "Brass Cog (601) item is dropped by the following monsters: (1x drop rate)";
    EXPECT_EQ(clipboard(),
              items + "\r\n" + std::string(items.size(), '-') + "\r\n" + percent("50") +
                  " chance to be dropped by Mossling (ID:1001).\r\n" + percent("25") +
                  " chance to be dropped by Emberfox (ID:1002).\r\nEnd of drop list.\r\n");
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace velmora::test
