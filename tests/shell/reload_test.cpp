// Reloading the database: F5, and a change of either file on disk, which keep
// the monster and item shown, found again by ID.
#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

#include "data/folder.h"
#include "fixture.h"
#include "shell/reload.h"

namespace velmora::test {
namespace {

// The reload's quiet time here, and a wait well past it.
constexpr int kQuietMs = 50;
constexpr int kPastQuietMs = 10 * kQuietMs;
constexpr int kEmberfox = 1;  // in the monster picker
constexpr int kBrassCog = 1;  // in the item picker, database order

// The fixture's monsters with Emberfox's first drop, Brass Cog, at another rate.
std::string monstersWithBrassAt(int rate) {
    return fixtureMonsterLine({1001, "Mossling", {{501, 10000}, {601, 5000}, {901, 1}}, 0, {}}) +
           fixtureMonsterLine({1002, "Emberfox", {{601, rate}, {701, 100}}, 1, {{801, 5000}}}) +
           fixtureMonsterLine({1003, "Dustmoth", {}, 0, {}});
}

class Reload : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
        open();
        window->findChild<Reloader*>(QStringLiteral("databaseReloader"))->setQuietMs(kQuietMs);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        pickMonster(kEmberfox);
        showItem(kBrassCog);
        dialogs.shown.clear();
    }
    void pressF5() {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    }
    // The rate text of Emberfox's Brass Cog row, as the monster view shows it.
    std::string brassRate() const {
        const auto& rows = window->monstersPage().dropRows();
        return rows.empty() ? "" : rows.front().second;
    }
    // Rewrites a file the way editors that save by rename do.
    void renameOver(const std::string& name, const std::string& text) {
        writeFile(name + ".new", text);
        std::filesystem::rename(dir / (name + ".new"), dir / name);
    }
    std::string memo() const {
        return child<QPlainTextEdit>("monsterDescription")->toPlainText().toStdString();
    }
    std::string monsterShown() const {
        return child<QComboBox>("monsterPicker")->currentText().toStdString();
    }
};

TEST_F(Reload, F5KeepsTheShownMonsterAndItemAndReadsTheFilesAgain) {
    const std::string before = brassRate();
    writeFile("db/Rc3/mob_db.txt", monstersWithBrassAt(7500) +
                                       fixtureMonsterLine({1004, "Amber Newt", {{601, 1}}, 0, {}}));
    pressF5();
    EXPECT_EQ(monsterShown(), "Emberfox (1002)");
    EXPECT_NE(brassRate(), before);
    EXPECT_EQ(brassRate().substr(0, 2), "75");
    EXPECT_EQ(window->itemsPage().shownItemEntry(), "Brass Cog (601)");
    EXPECT_EQ(child<QListView>("itemPicker")->currentIndex().row(), kBrassCog);
    ASSERT_EQ(window->itemsPage().dropperRows().size(), 3u);  // the new monster drops it too
    EXPECT_EQ(window->itemsPage().dropperRows()[1].first.substr(0, 2), "75");
    EXPECT_EQ(monsterEntries().size(), 4u);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Reload, AViewWhoseRecordIsGoneIsLeftEmpty) {
    writeFile("db/Rc3/mob_db.txt", fixtureMonsterLine({1001, "Mossling", {}, 0, {}}));
    writeFile("db/Rc3/item_db.txt", "//\r\n" + fixtureItemLine(501, "Dewdrop Tonic", 0));
    pressF5();
    EXPECT_EQ(child<QComboBox>("monsterPicker")->currentIndex(), -1);
    EXPECT_EQ(memo(), "");
    EXPECT_EQ(window->monstersPage().dropRows(), std::vector<Row>{Row{}});
    EXPECT_EQ(window->itemsPage().shownItemEntry(), "");
    EXPECT_TRUE(window->itemsPage().dropperRows().empty());
    EXPECT_EQ(child<QPlainTextEdit>("itemDescription")->toPlainText(), QString());
}

// Mossling reads, the next line does not: the error box, and the views show
// only what the tables hold.
TEST_F(Reload, ABrokenFileGivesItsErrorAndNothingStale) {
    writeFile("db/Rc3/mob_db.txt", fixtureMonsterLine({1001, "Mossling", {{601, 5000}}, 0, {}}) +
                                       "1002,EMBERFOX,Emberfox,high\r\n" +
                                       monstersWithBrassAt(7500));
    pressF5();
    EXPECT_EQ(errors(), std::vector<std::string>{"'high' is not a valid integer value.\n\n"
                                                 "In db\\Rc3\\mob_db.txt, line 2, field 4."});
    EXPECT_EQ(monsterEntries(), std::vector<std::string>{"Mossling (1001)"});
    EXPECT_EQ(memo(), "");
    EXPECT_EQ(window->monstersPage().dropRows(), std::vector<Row>{Row{}});
    EXPECT_EQ(window->itemsPage().shownItemEntry(), "Brass Cog (601)");
    ASSERT_EQ(window->itemsPage().dropperRows().size(), 1u);
    EXPECT_EQ(window->itemsPage().dropperRows()[0].second, "Mossling (ID:1001)");
}

TEST_F(Reload, FilesRewrittenByRenameAreFollowed) {
    renameOver("db/Rc3/mob_db.txt", monstersWithBrassAt(7500));
    EXPECT_TRUE(QTest::qWaitFor([this] { return brassRate().starts_with("75"); }, 5000));
    // The new file is watched in turn.
    renameOver("db/Rc3/mob_db.txt", monstersWithBrassAt(100));
    EXPECT_TRUE(QTest::qWaitFor([this] { return brassRate().starts_with("1 "); }, 5000));
    EXPECT_EQ(monsterShown(), "Emberfox (1002)");
    EXPECT_EQ(window->itemsPage().shownItemEntry(), "Brass Cog (601)");
    EXPECT_TRUE(dialogs.shown.empty());
}

// A writer that pauses mid-line: the automatic reload waits for the line end
// (or for a long quiet) rather than show the last monster cut short; F5 reads
// what is there.
TEST_F(Reload, AFileCutMidLineWaitsForItsLineEnd) {
    const std::string whole = monstersWithBrassAt(7500);
    const std::string cut = whole.substr(0, whole.size() - 20);
    writeFile("db/Rc3/mob_db.txt", cut);
    QTest::qWait(2 * kQuietMs);  // past the quiet time, well before the long one
    EXPECT_FALSE(brassRate().starts_with("75")) << "the half-written file was loaded";
    writeFile("db/Rc3/mob_db.txt", whole);
    EXPECT_TRUE(QTest::qWaitFor([this] { return brassRate().starts_with("75"); }, 5000));

    // Left cut for good, it is loaded after the long quiet.
    writeFile("db/Rc3/mob_db.txt", monstersWithBrassAt(100) + "1004,Amber");
    EXPECT_TRUE(QTest::qWaitFor([this] { return brassRate().starts_with("1 "); }, 5000));
    EXPECT_EQ(monsterEntries().size(), 4u);
}

// A file missing when the watch began (the server writing it anew) is read
// once it appears: the folder is watched as well as the files.
TEST_F(Reload, AFileThatAppearsAfterTheWatchBeganIsRead) {
    std::filesystem::remove(dir / "db/Rc3/mob_db.txt");
    pressF5();
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kFilesMissingMessage)});
    EXPECT_FALSE(child<QWidget>("monsterPicker")->isEnabled());
    dialogs.shown.clear();

    writeFile("db/Rc3/mob_db.txt", monstersWithBrassAt(7500));
    EXPECT_TRUE(QTest::qWaitFor([this] { return brassRate().starts_with("75"); }, 5000));
    EXPECT_TRUE(child<QWidget>("monsterPicker")->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty());
}

// Changed while a box is open or the program is in the tray, the files are
// read again once the user is back.
TEST_F(Reload, NoReloadWhileABoxIsOpenOrInTheTray) {
    const std::string before = brassRate();
    {
        QDialog box(window.get());
        box.setModal(true);
        box.show();
        writeFile("db/Rc3/mob_db.txt", monstersWithBrassAt(7500));
        QTest::qWait(kPastQuietMs);
        EXPECT_EQ(brassRate(), before);
    }
    EXPECT_TRUE(QTest::qWaitFor([this] { return brassRate().starts_with("75"); }, 3000));

    app.minimise();
    writeFile("db/Rc3/mob_db.txt", monstersWithBrassAt(100));
    QTest::qWait(kPastQuietMs);
    EXPECT_TRUE(brassRate().starts_with("75"));
    app.restore();
    EXPECT_TRUE(QTest::qWaitFor([this] { return brassRate().starts_with("1 "); }, 3000));
}

}  // namespace
}  // namespace velmora::test
