// The Items tab: filters, sort, instant refresh, the Refresh button and the two layouts.
#include <QButtonGroup>
#include <QGroupBox>
#include <QPlainTextEdit>

#include "fixture.h"

namespace velmora::test {
namespace {

// Opens the window over the fixture database; bounds lists the tab's controls in the same order as
// kOriginal and kSecondary.
class ItemTab : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
    }
    // An enabled Refresh button means there are changes waiting to be applied.
    bool refreshable() const { return child<QPushButton>("refreshButton")->isEnabled(); }
    void sort(int index) {
        // The button's index in the order group; index 1 sorts by name, as the expected lists
        // show, and index 0 puts Dewdrop Tonic (501) first.
        child<QGroupBox>("sortGroup")->findChild<QButtonGroup*>()->button(index)->click();
    }
    std::vector<QRect> bounds() const {
        return {child<QWidget>("itemPicker")->geometry(),
                child<QWidget>("showItemButton")->geometry(),
                child<QWidget>("searchItemIdButton")->geometry(),
                child<QWidget>("droppersGrid")->geometry(),
                child<QWidget>("itemDescription")->geometry(),
                child<QWidget>("refreshButton")->geometry(),
                child<QWidget>("filterGroup")->geometry(),
                child<QWidget>("sortGroup")->geometry()};
    }
};

// The two layouts' bounds, in the order of bounds(): the item picker, Show info,
// Search by ID, the droppers, the description, Refresh, the filters, the order.
const std::vector<QRect> kOriginal = {{128, 6, 169, 187},  {318, 8, 73, 25},  {401, 8, 73, 25},
                                      {312, 40, 169, 225}, {8, 200, 289, 65}, {8, 173, 113, 20},
                                      {8, 0, 113, 121},    {8, 120, 113, 49}};
// Each QRect reads x, y, width, height in the page's coordinates.
const std::vector<QRect> kSecondary = {{8, 6, 169, 238},   {16, 248, 71, 17},   {97, 248, 73, 17},
                                       {184, 6, 177, 187}, {184, 200, 305, 65}, {368, 173, 113, 20},
                                       {368, 0, 113, 121}, {368, 120, 113, 49}};

TEST_F(ItemTab, WithoutInstantRefreshAChangeWaitsForRefresh) {
    // Autorefresh=0 opens with instant refresh off, so unchecking the card filter enables Refresh
    // and leaves the list as it was.
    writeFile("tovix.ini", "[Options]\nAutorefresh=0\n");
    open();
    const auto all = itemEntries();
    checkbox("cardFilter", false);
    EXPECT_TRUE(refreshable());
    EXPECT_EQ(itemEntries(), all);

    // Turning instant refresh on applies the pending card filter at once, removing the card and
    // disabling Refresh.
    checkbox("instantRefresh", true);  // pending changes apply at once
    EXPECT_FALSE(refreshable());
    EXPECT_EQ(std::ranges::count(itemEntries(), std::string("Mossling Card (901)")), 0);

    // Nothing pending: unchecking runs nothing, so an edit of the file made
    // meanwhile is not read.
    writeDatabase("db/Rc3", fixtureMonsters(),
                  fixtureItems() + fixtureItemLine(502, "Late Tonic", 0));
    const auto built = itemEntries();
    checkbox("instantRefresh", false);
    EXPECT_EQ(itemEntries(), built);
    EXPECT_FALSE(refreshable());
    sort(1);
    EXPECT_TRUE(refreshable());
    click("refreshButton");
    EXPECT_FALSE(refreshable());
    EXPECT_EQ(itemEntries().front(), "Brass Cog (601)");

    // Clicking the option already selected makes no change, so Refresh stays disabled.
    sort(1);  // the option already selected changes nothing
    EXPECT_FALSE(refreshable());

    checkbox("weaponFilter", false);
    // The popup menu's Refresh applies the pending weapon filter just as the button does.
    action("refreshItemListAction")->trigger();  // "Refresh" of the picker's popup menu
    EXPECT_FALSE(refreshable());
    EXPECT_EQ(std::ranges::count(itemEntries(), std::string("Gale Bow (701)")), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ItemTab, WithInstantRefreshEachChangeRebuildsTheList) {
    open();
    // Instant refresh is on by default, so each check box change rebuilds the list; each case
    // leaves only one category checked and compares the whole list.
    const std::pair<const char*, std::vector<std::string>> only[] = {
        {"petFilter", {"Sprout Egg (951)"}},
        {"weaponFilter", {"Gale Bow (701)", "Copper Arrow (702)"}},
        {"consumableFilter", {"Dewdrop Tonic (501)"}},
    };
    for (const auto& [box, entries] : only) {
        SCOPED_TRACE(box);
        for (const char* other : {"consumableFilter", "armorFilter", "weaponFilter", "cardFilter",
                                  "etcFilter", "petFilter"}) {
            checkbox(other, std::string(other) == box);
        }
        EXPECT_EQ(itemEntries(), entries);
        EXPECT_FALSE(refreshable());
    }
    checkbox("consumableFilter", false);
    EXPECT_TRUE(itemEntries().empty());
    // Filters only narrow the list; the loaded table still holds all 8 rows.
    EXPECT_EQ(window->database().items.size(), 8u);  // the table keeps every row

    for (const char* box :
         {"consumableFilter", "armorFilter", "weaponFilter", "cardFilter", "etcFilter"}) {
        checkbox(box, true);
    }
    // With every category but pets on, sorting by name lists six items.
    sort(1);
    EXPECT_EQ(itemEntries(), (std::vector<std::string>{"Brass Cog (601)", "Copper Arrow (702)",
                                                       "Dewdrop Tonic (501)", "Gale Bow (701)",
                                                       "Mossling Card (901)", "Shell Vest (801)"}));
    sort(0);
    EXPECT_EQ(itemEntries().front(), "Dewdrop Tonic (501)");
}

TEST_F(ItemTab, LayoutsMoveTheControlsAndMarkTheMenu) {
    // An item is shown first, so the test can check that neither the description nor the picker's
    // selection changes when the layout moves.
    MainWindow& w = open();
    EXPECT_EQ(bounds(), kOriginal);
    showItem(0);
    const auto desc = child<QPlainTextEdit>("itemDescription")->toPlainText();

    action("secondaryLayoutAction")->trigger();
    EXPECT_EQ(bounds(), kSecondary);
    EXPECT_TRUE(action("secondaryLayoutAction")->isChecked());
    EXPECT_FALSE(action("originalLayoutAction")->isChecked());
    // itemTabLayout reports 2 for the secondary layout and 1 for the original, and the two menu
    // actions stay mutually exclusive.
    EXPECT_EQ(static_cast<int>(w.itemsPage().itemTabLayout()), 2);

    // Triggering the action already in force keeps it checked and leaves the bounds as they are.
    action("secondaryLayoutAction")->trigger();  // already in force: nothing changes
    EXPECT_TRUE(action("secondaryLayoutAction")->isChecked());
    EXPECT_EQ(bounds(), kSecondary);

    action("originalLayoutAction")->trigger();
    EXPECT_EQ(bounds(), kOriginal);
    EXPECT_TRUE(action("originalLayoutAction")->isChecked());
    EXPECT_FALSE(action("secondaryLayoutAction")->isChecked());
    EXPECT_EQ(static_cast<int>(w.itemsPage().itemTabLayout()), 1);
    // Moving controls changes nothing else.
    EXPECT_EQ(child<QPlainTextEdit>("itemDescription")->toPlainText(), desc);
    EXPECT_EQ(child<QListView>("itemPicker")->currentIndex().row(), 0);

    // Every control lies inside its page.
    for (const auto* layout : {&kOriginal, &kSecondary}) {
        for (const QRect& r : *layout) {
            // Both tables are checked against the page's own rectangle, so no control in either
            // layout falls outside the page.
            EXPECT_TRUE(child<QWidget>("itemsPage")->rect().contains(r)) << r.x() << "," << r.y();
        }
    }
}

}  // namespace
}  // namespace velmora::test
