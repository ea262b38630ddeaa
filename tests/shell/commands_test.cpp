// The views, their refusals, search by ID, cross navigation and the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "fixture.h"
#include "shell/platform/decimal.h"

namespace velmora::test {
namespace {

// Picker positions of the fixture's monsters.
constexpr int kDustmoth = 0;
constexpr int kEmberfox = 1;
constexpr int kMossling = 2;
// Database-order positions of some fixture items.
constexpr int kBrassCog = 1;
constexpr int kSproutEgg = 6;

class Commands : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        writedb("db/Rc3", fixturemobs(), fixtureitems());
        open();
        dialogs.shown.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    }
    std::string clipboard() const { return QGuiApplication::clipboard()->text().toStdString(); }
    std::string percent(const std::string& whole, const std::string& fraction = "") const {
        return whole + (fraction.empty() ? "" : localedecimal() + fraction) + " %";
    }
    std::string monstertext() const {
        return child<QComboBox>("monstain")->currentText().toStdString();
    }
    std::string selectedentry() const {
        return child<QListView>("itmin")->currentIndex().data().toString().toStdString();
    }
    void enter() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(child<QListView>("itmin"), &press);
    }
    std::vector<Row> mosslingrows() const {
        return {{"Dewdrop Tonic (Consumable, heals ~ ID: 501)", "Certain."},
                {"Brass Cog (ETC ~ ID: 601)", percent("50")},
                {"Mossling Card (Card ~ ID: 901)", percent("0", "01")}};
    }
    std::vector<Row> brasscogrows() const {
        return {{percent("50"), "Mossling (ID:1001)"}, {percent("25"), "Emberfox (ID:1002)"}};
    }
};

TEST_F(Commands, PickingAMonsterShowsItsDescriptionAndDrops) {
    pickmonster(kMossling);
    EXPECT_EQ(window->kimrows(), mosslingrows());
    EXPECT_EQ(child<QTableView>("kim")->currentIndex().row(), 0);
    const QString memo = child<QPlainTextEdit>("memo")->toPlainText();
    EXPECT_TRUE(
        memo.startsWith(QStringLiteral("Monster's name: MOSSLING\n\nLevel: 10 || HP: 100")));
    EXPECT_EQ(child<QPlainTextEdit>("memo")->textCursor().position(), 0);

    pickmonster(kEmberfox);
    EXPECT_EQ(window->kimrows(),
              (std::vector<Row>{{"Brass Cog (ETC ~ ID: 601)", percent("25")},
                                {"Gale Bow (Weapon ~ ID: 701)", percent("1")},
                                {"Shell Vest (Armor stuff ~ ID: 801)", "- MVP -"}}));
    pickmonster(kDustmoth);
    EXPECT_EQ(window->kimrows(), (std::vector<Row>{{"No drop entry in database.", "N/A"}}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Commands, ShowInfoEnterAndThePopupShowTheSelectedItem) {
    const std::vector<std::function<void()>> asks = {
        [&] { click("itmkeres"); }, [&] { enter(); }, [&] { action("F1")->trigger(); },
        [&] {
            QMetaObject::invokeMethod(child<QListView>("itmin"), [this] {
                Q_EMIT child<QListView>("itmin")->doubleClicked(
                    child<QListView>("itmin")->currentIndex());
            });
        }};
    for (std::size_t i = 0; i < asks.size(); ++i) {
        SCOPED_TRACE(i);
        child<QListView>("itmin")->clearSelection();
        child<QListView>("itmin")->setCurrentIndex({});
        asks[i]();
        if (i < 3) {  // a double-click needs an entry under the mouse
            EXPECT_EQ(messages().back(), "Please select an item first!");
        }
        child<QListView>("itmin")->setCurrentIndex(
            child<QListView>("itmin")->model()->index(kBrassCog, 0));
        asks[i]();
        EXPECT_EQ(window->selitem(), "Brass Cog (601)");
        EXPECT_EQ(window->itmrows(), brasscogrows());
        EXPECT_EQ(child<QPlainTextEdit>("itemdesc")->toPlainText().section('\n', 0, 1),
                  QStringLiteral("Brass Cog (ETC)\nItem's ID: 601. Weight: ") +
                      QString::fromStdString("1" + localedecimal() + "5."));
    }
    showitem(kSproutEgg);
    EXPECT_EQ(window->itmrows(), (std::vector<Row>{{"N/A", "Dropped by none."}}));
}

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
        "no monster", [&] { window->guarded([&] { window->mitdobclick(); }); },
        "Choose a monster before searching!");
    refused("copy selected item", trigger("cselitem"),
            "Select a monster with a valid drop entry first.");
    refused("copy all items", trigger("callitem"),
            "Select a monster with a valid drop entry first.");
    refused("copy selected monster", trigger("cselmons"), "Select a valid monster!");
    refused("copy all monsters", trigger("callmons"), "At least one valid monster needed!");
    refused("item info on an empty grid", trigger("Aktulistrgytulajdonsgai1"),
            "Select a monster with a valid drop entry first.");

    // A monster without drops, an item nobody drops.
    pickmonster(kDustmoth);
    refused("copy the no-drop row", trigger("cselitem"),
            "Select a monster with a valid drop entry first.");
    refused("copy all of no drops", trigger("callitem"),
            "Select a monster with a valid drop entry first.");
    refused("item info from the no-drop row", trigger("Aktulistrgytulajdonsgai1"),
            "Select a monster with a valid drop entry first.");
    refused("monster info away from the items tab", trigger("Aktulisszrnytulajdonsgai1"),
            "To do this, you have to be at the items tab.");

    setpage(1);
    refused("monster info on an empty grid", trigger("Aktulisszrnytulajdonsgai1"),
            "How could I search, if there's no monster?");
    showitem(kSproutEgg);
    refused("copy the nobody row", trigger("cselmons"), "Select a valid monster!");
    refused("copy all of nobody", trigger("callmons"), "At least one valid monster needed!");
    refused("monster info from the nobody row", trigger("Aktulisszrnytulajdonsgai1"),
            "How could I search, if there's no monster?");
    refused("item info away from the monsters tab", trigger("Aktulistrgytulajdonsgai1"),
            "To do this, you have to be at the monsters tab.");
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(window->kimrows(), (std::vector<Row>{{"No drop entry in database.", "N/A"}}));
}

TEST_F(Commands, SearchByIdSelectsTheEntryAndShowsIt) {
    dialogs.inputs = {"1002"};
    click("mitdob");
    EXPECT_EQ(dialogs.texts(Kind::Input), std::vector<std::string>{"Search monster by ID"});
    EXPECT_EQ(monstertext(), "Emberfox (1002)");
    EXPECT_EQ(window->kimrows().front().first, "Brass Cog (ETC ~ ID: 601)");

    for (const char* typed : {" 1002", "01002", "1002 ", "", "100", "(1002)"}) {
        SCOPED_TRACE(typed);
        dialogs.shown.clear();
        dialogs.inputs = {std::string(typed)};
        click("mitdob");
        EXPECT_EQ(messages(), std::vector<std::string>{"No such ID."});
        EXPECT_EQ(monstertext(), "Emberfox (1002)");
    }
    dialogs.shown.clear();
    dialogs.inputs = {std::nullopt};  // Cancel
    click("mitdob");
    EXPECT_TRUE(messages().empty());

    dialogs.inputs = {"701"};
    click("itsid");
    EXPECT_EQ(dialogs.texts(Kind::Input).back(), "Search item by ID");
    EXPECT_EQ(selectedentry(), "Gale Bow (701)");
    EXPECT_EQ(window->selitem(), "Gale Bow (701)");
    EXPECT_EQ(window->itmrows(), (std::vector<Row>{{percent("1"), "Emberfox (ID:1002)"}}));

    dialogs.inputs = {"801"};
    action("SearchbyID1")->trigger();
    EXPECT_EQ(window->selitem(), "Shell Vest (801)");

    checkbox("itemarmor", false);  // hidden by a filter, or of a type never listed
    for (const char* typed : {"801", "990"}) {
        SCOPED_TRACE(typed);
        dialogs.shown.clear();
        dialogs.inputs = {std::string(typed)};
        click("itsid");
        EXPECT_EQ(messages(), std::vector<std::string>{"No such ID."});
    }
}

TEST_F(Commands, NavigationJumpsBetweenDropsAndDroppers) {
    pickmonster(kMossling);
    selectrow("kim", 1);
    action("Aktulistrgytulajdonsgai1")->trigger();  // Alt+6
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(selectedentry(), "Brass Cog (601)");
    EXPECT_EQ(window->itmrows(), brasscogrows());

    selectrow("itm", 1);
    action("Szrnytulajdonsgai1")->trigger();  // "&Info from this monster"
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(monstertext(), "Emberfox (1002)");

    selectrow("kim", 2);  // the MVP reward row navigates like any other
    action("rgytulajdonsgai1")->trigger();
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(window->selitem(), "Shell Vest (801)");

    // An item the filters hide: "No such ID.", and the tab still switches.
    checkbox("itemcards", false);
    setpage(0);
    pickmonster(kMossling);
    selectrow("kim", 2);
    dialogs.shown.clear();
    action("Aktulistrgytulajdonsgai1")->trigger();
    EXPECT_EQ(messages(), std::vector<std::string>{"No such ID."});
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(window->selitem(), "Shell Vest (801)");
    EXPECT_TRUE(errors().empty());
}

TEST_F(Commands, CopyCommandsPutTheReportsOnTheClipboard) {
    pickmonster(kMossling);
    action("cselitem")->trigger();
    EXPECT_EQ(clipboard(),
              "The monster: Mossling (1001) drops the item: Dewdrop Tonic (Consumable, heals ~ ID: "
              "501) certainly. (1x drop rate)");
    selectrow("kim", 1);
    action("cselitem")->trigger();
    EXPECT_EQ(clipboard(),
              "The monster: Mossling (1001) drops the item: Brass Cog (ETC ~ ID: 601) "
              "with " +
                  percent("50") + " chance. (1x drop rate)");

    child<QSpinBox>("dobas")->setValue(2);  // the new rate shows, the chances stay
    action("callitem")->trigger();
    const std::string header = "Mossling (1001) monster's droplist: (2x drop rate)";
    EXPECT_EQ(clipboard(), header + "\r\n" + std::string(header.size(), '-') +
                               "\r\nDewdrop Tonic (Consumable, heals ~ ID: 501) is a certain drop."
                               "\r\nBrass Cog (ETC ~ ID: 601) with " +
                               percent("50") + " chance. \r\nMossling Card (Card ~ ID: 901) with " +
                               percent("0", "01") + " chance. \r\nEnd of drop list.\r\n");

    child<QSpinBox>("dobas")->setValue(1);
    setpage(1);
    showitem(kBrassCog);
    selectrow("itm", 1);
    action("cselmons")->trigger();
    EXPECT_EQ(clipboard(), "The item: Brass Cog (601) is dropped by: Emberfox (ID:1002) with " +
                               percent("25") + " chance. (1x drop rate)");
    action("callmons")->trigger();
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
