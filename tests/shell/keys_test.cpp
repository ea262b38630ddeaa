// What the user's keys and mouse do in the main window: typed rates, the menu
// shortcuts, a row that no longer shows selected, and where popup menus open.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "fixture.h"

namespace velmora::test {
namespace {

// Picker positions of the fixture's monsters and database positions of items.
constexpr int kMossling = 2;
constexpr int kBrassCog = 1;

class Keys : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        openActiveOnFixtureDatabase();
    }
    std::string clipboard() const { return QGuiApplication::clipboard()->text().toStdString(); }
    std::string monsterText() const {
        return child<QComboBox>("monsterPicker")->currentText().toStdString();
    }
    std::string itemText() const {
        return child<QListView>("itemPicker")->currentIndex().data().toString().toStdString();
    }
    // A click on a grid's row, with the modifiers held.
    void clickRow(const char* grid, int row, Qt::KeyboardModifiers modifiers = {}) {
        auto* view = child<QTableView>(grid);
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
};

// Typing any whole number is allowed; leaving the field clamps it into 1..100,
// and a field left empty or holding no number reads as 1.
TEST_F(Keys, TypedRateIsClampedWhenTheFieldLosesTheFocus) {
    const std::pair<const char*, int> cases[] = {
        {"250", 100},
        {"100", 100},
        {"0", 1},
        {"", 1},
        {"-3", 1},
        {"7", 7},
        {"99999999999999999999", 100},
    };
    press(Qt::ALT | Qt::Key_3);
    for (const char* name : {"dropRate", "baseXpRate"}) {
        auto* spin = child<QSpinBox>(name);
        for (const auto& [typed, rate] : cases) {
            SCOPED_TRACE(std::string(name) + " typed \"" + typed + "\"");
            spin->setValue(42);
            spin->setFocus();
            QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(spin, Qt::Key_Delete);
            QTest::keyClicks(spin, QString::fromLatin1(typed));
            QTest::keyClick(spin, Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), spin);
            EXPECT_EQ(spin->value(), rate);
            EXPECT_EQ(spin->text(), QString::number(rate));
        }
    }
    // "Same as base XP" is checked: the job rate follows the clamped base rate.
    EXPECT_EQ(child<QSpinBox>("jobXpRate")->value(), 100);
}

// A key that shows a view while a rate is still being typed (F5 reshows the
// monster) uses the rate as leaving the field would clamp it.
TEST_F(Keys, AViewShownWhileARateIsTypedUsesTheClampedRate) {
    pickMonster(kMossling);
    press(Qt::ALT | Qt::Key_3);
    const auto typeInto = [](QSpinBox* spin, const char* text) {
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(spin, Qt::Key_Delete);
        QTest::keyClicks(spin, QString::fromLatin1(text));
    };
    auto* drop = child<QSpinBox>("dropRate");
    typeInto(drop, "250");
    QTest::keyClick(drop, Qt::Key_F5);
    EXPECT_EQ(QApplication::focusWidget(), drop) << "the user is still in the field";
    EXPECT_EQ(drop->text(), QStringLiteral("100"));
    auto* drops = child<QTableView>("dropsGrid")->model();
    EXPECT_EQ(drops->index(1, 1).data().toString(), QStringLiteral("Certain.")) << "50 % at 100x";

    auto* base = child<QSpinBox>("baseXpRate");
    base->setValue(42);
    typeInto(base, "0");
    QTest::keyClick(base, Qt::Key_F5);
    EXPECT_EQ(base->text(), QStringLiteral("1"));
    const std::string memo =
        child<QPlainTextEdit>("monsterDescription")->toPlainText().toStdString();
    EXPECT_NE(memo.find("Base XP: 50 (1x) || Job XP: 30 (1x)"), std::string::npos) << memo;
}

// The menu shortcuts and the search and reload keys, pressed as keys.
TEST_F(Keys, MenuShortcutsWorkAsKeys) {
    struct Case {
        const char* name;
        QKeyCombination keys;
        std::function<void()> before;
        std::function<void()> expect;
    };
    const Case cases[] = {
        {"Alt+3", Qt::ALT | Qt::Key_3, [this] { setPage(0); }, [this] { EXPECT_EQ(page(), 2); }},
        {"Alt+2", Qt::ALT | Qt::Key_2, [this] { setPage(0); },
         [this] {
             EXPECT_EQ(page(), 1);
             EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("itemPicker"));
         }},
        {"Alt+1", Qt::ALT | Qt::Key_1, [this] { setPage(2); },
         [this] {
             EXPECT_EQ(page(), 0);
             EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("monsterPicker"));
         }},
        {"Alt+6", Qt::ALT | Qt::Key_6,
         [this] {
             setPage(0);
             pickMonster(kMossling);
             clickRow("dropsGrid", 1);
         },
         [this] {
             EXPECT_EQ(page(), 1);
             EXPECT_EQ(itemText(), "Brass Cog (601)");
         }},
        {"Alt+5", Qt::ALT | Qt::Key_5,
         [this] {
             setPage(1);
             showItem(kBrassCog);
             clickRow("droppersGrid", 1);
         },
         [this] {
             EXPECT_EQ(page(), 0);
             EXPECT_EQ(monsterText(), "Emberfox (1002)");
         }},
        {"Alt+M", Qt::ALT | Qt::Key_M, [] {},
         [this] {
             EXPECT_TRUE(app.minimised());
             app.restore();
         }},
        {"Ctrl+F", Qt::CTRL | Qt::Key_F, [this] { setPage(0); },
         [this] {
             auto* search = child<QWidget>("nameFind");
             ASSERT_TRUE(search->isVisible());
             ASSERT_TRUE(QTest::qWaitFor(
                 [search] { return search->isAncestorOf(QApplication::focusWidget()); }));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             EXPECT_FALSE(search->isVisible());
         }},
        {"F5", QKeyCombination(Qt::Key_F5),
         [this] {
             writeDatabase("db/Rc3", fixtureMonsterLine({2001, "Glimmerkit", {}, 0, {}}),
                           fixtureItems());
         },
         [this] { EXPECT_EQ(monsterEntries(), std::vector<std::string>{"Glimmerkit (2001)"}); }},
        {"Ctrl+O", Qt::CTRL | Qt::Key_O,
         [this] {
             writeDatabase("db/Rc4", fixtureMonsters(), fixtureItems());
             dialogs.folders = {(dir / "db" / "Rc4").string()};
             dialogs.answers = {true};
         },
         [this] {
             EXPECT_EQ(dialogs.texts(Kind::Question).size(), 1u);
             EXPECT_EQ(window->database().folder, (dir / "db" / "Rc4").string() + "/");
             EXPECT_EQ(monsterEntries().size(), 3u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        c.before();
        press(c.keys);
        c.expect();
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(errors().empty());
    }
}

// A Ctrl+click takes the highlight off a row but leaves it the current one:
// with no row showing selected, Info and Copy say so instead of acting on it.
TEST_F(Keys, InfoAndCopyWantARowThatShowsSelected) {
    const auto refused = [&](const std::function<void()>& command, const std::string& message) {
        dialogs.shown.clear();
        command();
        EXPECT_EQ(messages(), std::vector<std::string>{message});
        EXPECT_EQ(clipboard(), "untouched");
    };
    const auto unselect = [&](const char* grid) {
        clickRow(grid, 1);
        clickRow(grid, 1, Qt::ControlModifier);
        const auto* view = child<QTableView>(grid);
        ASSERT_TRUE(view->selectionModel()->selectedRows().isEmpty());
        ASSERT_EQ(view->currentIndex().row(), 1);
    };

    pickMonster(kMossling);
    unselect("dropsGrid");
    refused([&] { press(Qt::ALT | Qt::Key_6); }, "Select a monster with a valid drop entry first.");
    EXPECT_EQ(page(), 0);
    refused([&] { action("copySelectedDropAction")->trigger(); },
            "Select a monster with a valid drop entry first.");

    setPage(1);
    showItem(kBrassCog);
    unselect("droppersGrid");
    refused([&] { press(Qt::ALT | Qt::Key_5); }, "How could I search, if there's no monster?");
    EXPECT_EQ(page(), 1);
    refused([&] { action("copySelectedDropperAction")->trigger(); }, "Select a valid monster!");
    refused([&] { action("copyAllDroppersAction")->trigger(); },
            "At least one valid monster needed!");
    EXPECT_EQ(monsterText(), "Mossling (1001)");
}

// A popup menu opens where the pointer is: the request's point lies in the
// list's or grid's viewport, below its header.
TEST_F(Keys, PopupMenusOpenAtThePointer) {
    for (const PopupMenuOwner& c : kPopupMenuOwners) {
        SCOPED_TRACE(c.view);
        setPage(c.page);
        auto* view = child<QAbstractScrollArea>(c.view);
        const QPoint at(30, 12);
        const QPoint pointer = view->viewport()->mapToGlobal(at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, pointer);
        QApplication::sendEvent(view->viewport(), &request);
        auto* menu = child<QMenu>(c.menu);
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), pointer);
        menu->hide();
    }
}

}  // namespace
}  // namespace velmora::test
