// The window as a keyboard and a screen reader meet it: every control's
// accessible name and role, labels that reach their controls, the Tab order
// of each page, grids that speak their rows, and popup menus from the keys.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeySequenceEdit>
#include <QMenu>
#include <QTabBar>
#include <QTest>

#include "fixture.h"
#include "shell/hotkeychoice.h"

namespace velmora::test {
namespace {

constexpr int kMossling = 2;  // picker position
constexpr int kBrassCog = 1;  // database position

QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(face, nullptr);
    return face;
}

QString accessibleName(QObject* object) {
    QAccessibleInterface* face = accessible(object);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

class Access : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        openActiveOnFixtureDatabase();
    }
    // The focused control; a part that takes the focus for its control (the
    // key chooser's line) is named by the control.
    static QString focusName() {
        const QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) {
            return QStringLiteral("(none)");
        }
        const QWidget* owner = focus->parentWidget();
        return owner != nullptr && owner->focusProxy() == focus ? owner->objectName()
                                                                : focus->objectName();
    }
    // Presses Tab at the focused widget until the focus comes back to where it
    // started; the names of the widgets it visited, in order.
    std::vector<QString> tabWalk() {
        const QWidget* start = QApplication::focusWidget();
        std::vector<QString> visited;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == start) {
                break;
            }
            visited.push_back(focusName());
        }
        return visited;
    }
    // The popup that has the keyboard; null when none is open.
    static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    std::string clipboard() const { return QGuiApplication::clipboard()->text().toStdString(); }
};

TEST_F(Access, EveryControlHasANameAndARole) {
    struct Case {
        const char* object;
        const char* name;
        QAccessible::Role role;
    };
    const Case cases[] = {
        {"monsterPicker", "Monster picker", QAccessible::ComboBox},
        {"searchMonsterIdButton", "Search by ID", QAccessible::Button},
        {"dropsGrid", "Drops of the monster", QAccessible::Table},
        {"monsterDescription", "Monster description", QAccessible::EditableText},
        {"itemPicker", "Item list", QAccessible::List},
        {"showItemButton", "Show info", QAccessible::Button},
        {"searchItemIdButton", "Search by ID", QAccessible::Button},
        {"droppersGrid", "Monsters that drop the item", QAccessible::Table},
        {"itemDescription", "Item description", QAccessible::EditableText},
        {"refreshButton", "Refresh", QAccessible::Button},
        {"consumableFilter", "Consumable", QAccessible::CheckBox},
        {"petFilter", "Pet eggs, armors", QAccessible::CheckBox},
        {"alphabeticalOrderButton", "Alphabetical", QAccessible::RadioButton},
        {"dropRate", "Drop rate", QAccessible::SpinBox},
        {"baseXpRate", "Base XP rate", QAccessible::SpinBox},
        {"jobXpRate", "Job XP rate", QAccessible::SpinBox},
        {"sameAsBaseXp", "Same as base XP", QAccessible::CheckBox},
        {"databaseFolderEdit", "Database files' path", QAccessible::EditableText},
        {"changeFolderButton", "Change", QAccessible::Button},
        // Qt shows a key chooser as a plain pane; its line is named too, below.
        {"hotkeyChooser", "Quick show/hide key", QAccessible::Client},
        {"startMinimised", "Start program minimized", QAccessible::CheckBox},
        {"instantRefresh", "Instant itemrefresh", QAccessible::CheckBox},
        {"defaultsButton", "Defaults", QAccessible::Button},
        {"saveButton", "Save", QAccessible::Button},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        QAccessibleInterface* face = accessible(child<QWidget>(c.object));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name).toStdString(), c.name);
        EXPECT_EQ(face->role(), c.role);
    }
}

TEST_F(Access, TheKeyChoosersLineIsNamed) {
    auto* line = child<QKeySequenceEdit>("hotkeyChooser")->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(accessibleName(line).toStdString(), "Quick show/hide key");
}

// A control beside a label is labelled by it, as a screen reader on Linux
// reads a combo box: its name is the monster picked, its label says what it is.
TEST_F(Access, LabelsLabelTheirControls) {
    const std::pair<const char*, const char*> ties[] = {
        {"monsterPickerLabel", "monsterPicker"},  {"dropRateLabel", "dropRate"},
        {"baseXpRateLabel", "baseXpRate"},        {"jobXpRateLabel", "jobXpRate"},
        {"sameAsBaseXpLabel", "sameAsBaseXp"},    {"databaseFolderLabel", "databaseFolderEdit"},
        {"hotkeyLabel", "hotkeyEnabled"},         {"startMinimisedLabel", "startMinimised"},
        {"instantRefreshLabel", "instantRefresh"}};
    pickMonster(kMossling);
    for (const auto& [label, control] : ties) {
        SCOPED_TRACE(control);
        QAccessibleInterface* face = accessible(child<QWidget>(control));
        ASSERT_NE(face, nullptr);
        const auto labels = face->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front().first->object(), child<QLabel>(label));
    }
    EXPECT_EQ(accessibleName(child<QWidget>("monsterPicker")).toStdString(), "Mossling (1001)");
}

// The check box beside the hot key's label is named by the key it binds, and
// follows the key the user chooses.
TEST_F(Access, TheHotKeySwitchIsNamedByTheKeyItBinds) {
    auto* label = child<QLabel>("hotkeyLabel");
    auto* box = child<QCheckBox>("hotkeyEnabled");
    const auto nameOfLabel = [label] { return label->text().chopped(1).toStdString(); };
    EXPECT_EQ(accessibleName(box).toStdString(), nameOfLabel());
    auto* chooser = child<QKeySequenceEdit>("hotkeyChooser");
    chooser->setFocus();
    QTest::keyClick(chooser, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    Q_EMIT chooser->editingFinished();
    ASSERT_EQ(label->text(), hotkeyLabelText(Qt::ControlModifier | Qt::AltModifier | Qt::Key_V));
    EXPECT_EQ(accessibleName(box).toStdString(), nameOfLabel());
}

// A click on a label focuses its control, and toggles a check box; a
// disabled control is left alone.
TEST_F(Access, AClickOnALabelReachesItsControl) {
    struct Case {
        const char* label;
        const char* control;
        bool toggles;
        int page = 2;
    };
    const Case cases[] = {
        {"dropRateLabel", "dropRate", false},
        {"databaseFolderLabel", "databaseFolderEdit", false},
        {"startMinimisedLabel", "startMinimised", true},
        {"hotkeyLabel", "hotkeyEnabled", true},
        {"sameAsBaseXpLabel", "sameAsBaseXp", true},
        {"jobXpRateLabel", "jobXpRate", false},  // enabled once "Same as base XP" is off
        {"monsterPickerLabel", "monsterPicker", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* label = child<QLabel>(c.label);
        auto* control = child<QWidget>(c.control);
        setPage(c.page);
        auto* box = qobject_cast<QCheckBox*>(control);
        const bool before = box != nullptr && box->isChecked();
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        EXPECT_EQ(label->buddy(), control);
        EXPECT_EQ(QApplication::focusWidget(), control) << focusName().toStdString();
        if (box != nullptr) {
            EXPECT_EQ(box->isChecked(), c.toggles != before);
        }
    }
    checkbox("sameAsBaseXp", true);
    child<QWidget>("dropRate")->setFocus();
    QTest::mouseClick(child<QLabel>("jobXpRateLabel"), Qt::LeftButton);
    EXPECT_EQ(focusName(), "dropRate") << "the job rate is off while it follows the base rate";
}

// Tab runs through each page in reading order, column by column, and comes
// back round through the page's tab; after Alt+1, Alt+2 and Alt+3 the focus
// stands at the page's start.
TEST_F(Access, TabRunsThroughEachPageInReadingOrder) {
    const QString tab = QStringLiteral("pages");  // the tab bar stands for the pages
    // Of the sort options only the one chosen (the arrows choose another);
    // Refresh is off until a filter changes.
    const std::vector<QString> filters = {"consumableFilter",   "armorFilter", "weaponFilter",
                                          "cardFilter",         "etcFilter",   "petFilter",
                                          "databaseOrderButton"};
    const auto join = [](std::vector<QString> a, const std::vector<QString>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        QKeyCombination keys;
        std::function<void()> before;
        QString start;
        std::vector<QString> order;
    };
    const Case cases[] = {
        {"Monsters",
         Qt::ALT | Qt::Key_1,
         [] {},
         "monsterPicker",
         {"searchMonsterIdButton", "dropsGrid", "monsterDescription", tab}},
        {"Items, original layout", Qt::ALT | Qt::Key_2,
         [this] { action("originalLayoutAction")->trigger(); }, "itemPicker",
         join({"itemDescription", "showItemButton", "searchItemIdButton", "droppersGrid", tab},
              filters)},
        {"Items, secondary layout", Qt::ALT | Qt::Key_2,
         [this] { action("secondaryLayoutAction")->trigger(); }, "itemPicker",
         join(join({"showItemButton", "searchItemIdButton", "droppersGrid"}, filters),
              {"itemDescription", tab})},
        {"Settings, job rate off",
         Qt::ALT | Qt::Key_3,
         [] {},
         tab,
         {"dropRate", "baseXpRate", "sameAsBaseXp", "databaseFolderEdit", "changeFolderButton",
          "hotkeyEnabled", "hotkeyChooser", "startMinimised", "instantRefresh", "defaultsButton",
          "saveButton"}},
        {"Settings, job rate on",
         Qt::ALT | Qt::Key_3,
         [this] { checkbox("sameAsBaseXp", false); },
         tab,
         {"dropRate", "baseXpRate", "jobXpRate", "sameAsBaseXp", "databaseFolderEdit",
          "changeFolderButton", "hotkeyEnabled", "hotkeyChooser", "startMinimised",
          "instantRefresh", "defaultsButton", "saveButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPage(c.keys.key() == Qt::Key_1 ? 2 : 0);
        c.before();
        press(c.keys);
        EXPECT_EQ(focusName(), c.start);
        const std::vector<QString> walk = tabWalk();
        EXPECT_EQ(QStringList(walk.begin(), walk.end()).join(' ').toStdString(),
                  QStringList(c.order.begin(), c.order.end()).join(' ').toStdString());
    }
}

// Any cell of a selected row reads as the whole row; the description names
// the columns.
TEST_F(Access, AGridSpeaksTheSelectedRow) {
    pickMonster(kMossling);
    setPage(1);
    showItem(kBrassCog);
    struct Case {
        const char* grid;
        int page;
        int row;
        std::string name;
        std::string description;
    };
    const auto& drops = window->monstersPage().dropRows();
    const auto& droppers = window->itemsPage().dropperRows();
    const Case cases[] = {
        {"dropsGrid", 0, 1, drops[1].first + ", " + drops[1].second,
         "Item name: " + drops[1].first + ", Chance: " + drops[1].second},
        {"droppersGrid", 1, 0, droppers[0].first + ", " + droppers[0].second,
         "Chance: " + droppers[0].first + ", Monster: " + droppers[0].second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        setPage(c.page);
        selectRow(c.grid, c.row);
        QAccessibleInterface* grid = accessible(child<QTableView>(c.grid));
        ASSERT_NE(grid, nullptr);
        QAccessibleInterface* focused = grid->focusChild();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->text(QAccessible::Name).toStdString(), c.name);
        EXPECT_EQ(focused->text(QAccessible::Description).toStdString(), c.description);
        const QList<QAccessibleInterface*> selected = grid->tableInterface()->selectedCells();
        ASSERT_EQ(selected.size(), 2) << "both columns of the row";
        for (QAccessibleInterface* cell : selected) {
            EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), c.name);
        }
    }
}

// The Menu key, Shift+F10 and the desktop's keyboard request open a list's or
// grid's menu at its current row.
TEST_F(Access, PopupMenusOpenFromTheKeyboardAtTheCurrentRow) {
    pickMonster(kMossling);
    setPage(1);
    showItem(kBrassCog);
    const std::function<void(QAbstractItemView*)> asks[] = {
        [](QAbstractItemView* view) { QTest::keyClick(view, Qt::Key_Menu); },
        [](QAbstractItemView* view) { QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier); },
        [](QAbstractItemView* view) {
            QContextMenuEvent request(QContextMenuEvent::Keyboard, {}, view->mapToGlobal(QPoint()));
            QApplication::sendEvent(view, &request);
        },
    };
    for (const PopupMenuOwner& owner : kPopupMenuOwners) {
        for (std::size_t i = 0; i < std::size(asks); ++i) {
            SCOPED_TRACE(std::string(owner.view) + " request " + std::to_string(i));
            setPage(owner.page);
            auto* view = child<QAbstractItemView>(owner.view);
            view->setFocus();
            view->setCurrentIndex(view->model()->index(1, 0));
            asks[i](view);
            auto* menu = child<QMenu>(owner.menu);
            ASSERT_TRUE(menu->isVisible());
            const QRect row = view->visualRect(view->currentIndex());
            EXPECT_EQ(menu->pos(), view->viewport()->mapToGlobal(row.center()));
            menu->hide();
        }
    }
}

// Without the mouse: the picker takes the first letters of a monster, Tab
// reaches the drops, the arrows a row, the Menu key the popup, and its
// letter copies the row. The same on the Items page in both layouts.
TEST_F(Access, KeyboardAloneFindsAndCopiesADrop) {
    press(Qt::ALT | Qt::Key_1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Mo"));
    EXPECT_EQ(child<QComboBox>("monsterPicker")->currentText().toStdString(), "Mossling (1001)");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "dropsGrid");
    press(Qt::Key_Down);
    press(Qt::Key_Menu);
    ASSERT_NE(openMenu(), nullptr);
    QTest::keyClick(openMenu(), Qt::Key_S);  // "Copy &selected item"
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_NE(clipboard().find("drops the item: Brass Cog"), std::string::npos) << clipboard();
}

TEST_F(Access, KeyboardAloneFindsAndCopiesADropperInBothLayouts) {
    const struct {
        const char* layout;
        int tabsToDroppers;
    } cases[] = {{"originalLayoutAction", 4}, {"secondaryLayoutAction", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        action(c.layout)->trigger();
        press(Qt::ALT | Qt::Key_2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Br"));
        press(Qt::Key_Return);
        ASSERT_FALSE(window->itemsPage().dropperRows().empty());
        for (int i = 0; i < c.tabsToDroppers; ++i) {
            press(Qt::Key_Tab);
        }
        ASSERT_EQ(focusName(), "droppersGrid");
        press(Qt::SHIFT | Qt::Key_F10);
        ASSERT_EQ(openMenu(), child<QMenu>("droppersMenu"));
        QTest::keyClick(openMenu(), Qt::Key_S);  // "Copy &selected monster"
        EXPECT_NE(clipboard().find("The item: Brass Cog"), std::string::npos) << clipboard();
    }
}

}  // namespace
}  // namespace velmora::test
