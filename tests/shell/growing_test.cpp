// The window that grows: at the design size every control stands where the
// design puts it; enlarged, the lists, grids and memos take the room while the
// rest keeps its size and corner, and nothing overlaps; the size is kept in
// the settings once the user resized.
#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <map>

#include "fixture.h"

namespace velmora::test {
namespace {

// The controls that take the room the window gains.
const std::vector<std::string> kGrowing = {"dropsGrid", "monsterDescription", "itemPicker",
                                           "droppersGrid", "itemDescription"};

using Bounds = std::map<std::string, QRect>;

class GrowingWindow : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
    }

    // The window at its design size plus growth; what the window manager or
    // the user would do.
    void resizeBy(QSize growth) {
        window->showNormal();
        window->resize(window->minimumSizeHint() + growth);
        settle();
    }
    void maximise() {
        window->showMaximized();
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }
    QSize growth() const { return window->centralWidget()->size() - QSize(500, 301); }

    // Every control a page places itself, by name. The page is shown first:
    // the tabs size only the page in front.
    Bounds controls(const char* page) {
        const char* const order[] = {"monstersPage", "itemsPage", "settingsPage"};
        setPage(static_cast<int>(
            std::ranges::find_if(order,
                                 [&](const char* name) { return std::string_view(name) == page; }) -
            std::begin(order)));
        settle();
        Bounds bounds;
        for (QWidget* control :
             child<QWidget>(page)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isWindow() && !control->objectName().isEmpty()) {
                bounds[control->objectName().toStdString()] = control->geometry();
            }
        }
        return bounds;
    }
    // Both item-tab layouts and the other pages, as the design places them.
    std::map<std::string, Bounds> everyPage() {
        return {{"monstersPage", controls("monstersPage")},
                {"itemsPage", controls("itemsPage")},
                {"settingsPage", controls("settingsPage")}};
    }

    // Grown by growth from design: the growing controls are larger, the rest
    // keep their size; every control stays on its page; no two controls
    // overlap that did not at the design size; and the controls reach as
    // near to the page's right and bottom edges as at the design size.
    void expectGrown(const std::map<std::string, Bounds>& design, QSize by) {
        for (const auto& [page, before] : design) {
            SCOPED_TRACE(page);
            const Bounds now = controls(page.c_str());
            const QRect room = child<QWidget>(page.c_str())->rect();
            QRect usedBefore, usedNow;
            for (const auto& [name, rect] : before) {
                SCOPED_TRACE(name);
                const QRect grown = now.at(name);
                if (std::ranges::count(kGrowing, name) > 0) {
                    EXPECT_EQ(grown.width() > rect.width(), by.width() > 0);
                    EXPECT_EQ(grown.height() > rect.height(), by.height() > 0);
                } else {
                    EXPECT_EQ(grown.size(), rect.size());
                }
                EXPECT_TRUE(room.contains(grown)) << room.width() << "x" << room.height();
                for (const auto& [other, otherRect] : before) {
                    if (other < name && !rect.intersects(otherRect)) {
                        EXPECT_FALSE(grown.intersects(now.at(other))) << "overlaps " << other;
                    }
                }
                usedBefore |= rect;
                usedNow |= grown;
            }
            if (page != "settingsPage") {  // nothing grows there: it keeps to the top left
                EXPECT_EQ(room.bottom() - usedNow.bottom(),
                          room.bottom() - by.height() - usedBefore.bottom());
                EXPECT_EQ(room.right() - usedNow.right(),
                          room.right() - by.width() - usedBefore.right());
            } else {
                EXPECT_EQ(now, before);
            }
        }
    }

    // The grids' text columns take the width the chance column leaves; the
    // droppers' monster column is never narrower than its longest label, and
    // fills the grid once the window is wide enough.
    void expectTextColumnsFill(int chanceWidth, bool wide) {
        auto* drops = child<QTableView>("dropsGrid");
        EXPECT_EQ(drops->columnWidth(1), chanceWidth);
        EXPECT_EQ(drops->columnWidth(0) + drops->columnWidth(1), drops->viewport()->width());
        setPage(1);
        settle();
        auto* droppers = child<QTableView>("droppersGrid");
        const int columns = droppers->columnWidth(0) + droppers->columnWidth(1);
        EXPECT_GE(columns, droppers->viewport()->width());
        if (wide) {
            EXPECT_EQ(columns, droppers->viewport()->width());
        }
    }
};

TEST_F(GrowingWindow, ListsGridsAndMemosTakeTheRoomInBothLayouts) {
    for (const char* layout : {"originalLayoutAction", "secondaryLayoutAction"}) {
        SCOPED_TRACE(layout);
        open();
        action(layout)->trigger();
        pickMonster(0);
        showItem(0);
        const auto design = everyPage();
        const int chanceWidth = child<QTableView>("dropsGrid")->columnWidth(1);

        // Odd sizes too: the shares of an odd growth must still meet.
        for (const QSize by : {QSize(3, 3), QSize(151, 97), QSize(700, 20), QSize(0, 400)}) {
            SCOPED_TRACE(testing::Message() << "grown by " << by.width() << "x" << by.height());
            setPage(0);  // the Items page grows while hidden, and shows later
            resizeBy(by);
            ASSERT_EQ(growth(), by);
            expectGrown(design, by);
            expectTextColumnsFill(chanceWidth, by.width() >= 300);
        }
        maximise();
        ASSERT_TRUE(window->isMaximized());
        ASSERT_GT(growth().width(), 0);
        expectGrown(design, growth());

        // Back at the smallest size it may take, every control stands where the design puts it.
        resizeBy({-200, -150});
        EXPECT_EQ(window->size(), window->minimumSizeHint());
        EXPECT_EQ(everyPage(), design);
        close();
    }
}

// Opened once: the design size, and the maximise button.
TEST_F(GrowingWindow, OpensAtTheDesignSizeWithAMaximiseButton) {
    MainWindow& w = open();
    EXPECT_EQ(w.centralWidget()->size(), QSize(500, 301));
    EXPECT_EQ(w.size(), w.minimumSizeHint());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// A labels' text shows whole at every size.
TEST_F(GrowingWindow, NoLabelIsCut) {
    open();
    for (const QSize by : {QSize(0, 0), QSize(300, 200)}) {
        resizeBy(by);
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->text().isEmpty() && !label->isHidden() && !label->wordWrap()) {
                EXPECT_GE(label->width(), label->sizeHint().width())
                    << label->objectName().toStdString();
            }
        }
    }
}

// The size keys: none in a file that never saw a resize; the size and the
// maximised state once it did; back at the next start.
TEST_F(GrowingWindow, TheSizeIsKeptOnlyOnceResized) {
    open();
    close();
    const std::string unresized = readFile("tovix.ini");
    EXPECT_EQ(unresized.find("Window"), std::string::npos);
    open();
    close();
    EXPECT_EQ(readFile("tovix.ini"), unresized) << "byte for byte";

    open();
    resizeBy({120, 80});
    const QSize resized = window->size();
    close();
    const std::string size =
        std::to_string(resized.width()) + "x" + std::to_string(resized.height());
    EXPECT_NE(readFile("tovix.ini").find("\nWindowSize=" + size + "\nWindowMaximized=0\n"),
              std::string::npos)
        << readFile("tovix.ini");
    open();
    EXPECT_EQ(window->size(), resized);
    EXPECT_EQ(growth(), QSize(120, 80));
    maximise();
    close();
    EXPECT_NE(readFile("tovix.ini").find("\nWindowSize=" + size + "\nWindowMaximized=-1\n"),
              std::string::npos)
        << "the size it returns to";
    open();
    settle();
    EXPECT_TRUE(window->isMaximized());
    window->showNormal();
    settle();
    EXPECT_EQ(window->size(), resized);
    EXPECT_TRUE(errors().empty());
}

// A size the file cannot give falls back to the design size; one larger
// than the screen is cut to it.
TEST_F(GrowingWindow, AnUnreadableOrAbsurdSizeFallsBack) {
    const std::string design[] = {
        "",     "abc",  "0x0",       "100x100",   "-600x400",        "600x-400",
        "600x", "x400", "600 x 400", "600x400x2", "99999999999x500", "600.5x400"};
    for (const std::string& text : design) {
        SCOPED_TRACE(text);
        writeFile("tovix.ini", "[Options]\nWindowSize=" + text + "\nWindowMaximized=yes\n");
        MainWindow& w = open();
        EXPECT_EQ(w.size(), w.minimumSizeHint());
        EXPECT_FALSE(w.isMaximized());
        close();
    }
    writeFile("tovix.ini", "[Options]\nWindowSize=30000x20000\n");
    MainWindow& w = open();
    EXPECT_EQ(w.size(), w.screen()->availableGeometry().size());
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(messages().empty());
}

}  // namespace
}  // namespace velmora::test
