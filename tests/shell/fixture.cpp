/*
 * Builds the invented database as text and provides the window fixture that the shell tests share.
 * Each test runs in a temporary folder of its own, named after the process ID and the test, which
 * becomes the working folder for the test and is removed at tear-down. open() builds the main
 * window over recording tray and hot-key backends and ends the splash wait from a zero-delay
 * timer. The helpers then drive the widgets by object name, mostly through the same signals that a
 * user's actions would send.
 */
#include "fixture.h"

#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "dbtext.h"
#include "shell/models.h"

namespace velmora::test {

namespace fs = std::filesystem;

// Starts from monsterColumns and overwrites name1, the stats, the drop slots, the MVP column and
// the reward slots. The columns are then joined into one CRLF-ended line.
std::string fixtureMonsterLine(const FixtureMonster& monster) {
    std::vector<std::string> columns = monsterColumns(monster.id, monster.name);
    std::string name1 = monster.name;
    // name1 is the name with its blanks removed and put in capitals, so "Mossling" becomes
    // "MOSSLING". This is the form the monster description shows after "Monster's name:".
    std::erase(name1, ' ');
    std::ranges::transform(name1, name1.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    columns[1] = name1;
    // Level to MDEF, the stats, range, size, race, element and speed.
    const char* const stats[] = {"10", "100", "0", "50", "30", "1", "5", "9", "1",
                                 "2",  "0",   "0", "3",  "4",  "5", "6", "0", "0",
                                 "1",  "0",   "0", "0",  "0",  "0", "0", "0"};
    // The 26 stat values fill columns 3 to 28. The first two are level 10 and HP 100, which the
    // description shows as "Level: 10 || HP: 100".
    std::ranges::copy(stats, columns.begin() + 3);
    // Only the first 8 drops and the first 3 rewards are written, and the slot numbers passed on
    // count from 1.
    for (std::size_t i = 0; i < monster.drops.size() && i < 8; ++i) {
        setDrop(columns, static_cast<int>(i) + 1, monster.drops[i].first, monster.drops[i].second);
    }
    columns[45] = std::to_string(monster.mvp);
    for (std::size_t i = 0; i < monster.rewards.size() && i < 3; ++i) {
        setMvpDrop(columns, static_cast<int>(i) + 1, monster.rewards[i].first,
                   monster.rewards[i].second);
    }
    columns[45] = std::to_string(monster.mvp);
    return joinColumns(columns) + "\r\n";
}

// Columns are resized to 13 to match the header line that fixtureItems writes. The price goes in
// column 4 and the eight values of rest fill columns 5 to 12.
std::string fixtureItemLine(int id, const std::string& name, int type, int price) {
    std::vector<std::string> columns = itemColumns(id, name, type);
    std::string name1 = name;
    std::erase(name1, ' ');
    columns[1] = name1;
    columns.resize(13);
    // The second value is the weight, 15, which the item description shows as 1.5 in the locale's
    // decimal form.
    const char* const rest[] = {"0", "15", "20", "3", "1", "2", "0xFFFFFFFF", "2"};
    columns[4] = std::to_string(price);
    std::ranges::copy(rest, columns.begin() + 5);
    return joinColumns(columns) + "\r\n";
}

// The rates are out of 10000, as the shell tests read them: 10000 shows as certain, 5000 as 50 %
// and 1 as 0.01 %. Emberfox is the one MVP, with Shell Vest (801) as its reward, and Dustmoth
// drops nothing.
std::string fixtureMonsters() {
    return fixtureMonsterLine({1001, "Mossling", {{501, 10000}, {601, 5000}, {901, 1}}, 0, {}}) +
           fixtureMonsterLine({1002, "Emberfox", {{601, 2500}, {701, 100}}, 1, {{801, 5000}}}) +
           fixtureMonsterLine({1003, "Dustmoth", {}, 0, {}});
}

std::string fixtureItems() {
    // A comment line with the column names comes first. Only Dewdrop Tonic overrides the default
    // price of 10, with 25.
    return "// ID,Name,Name,Type,Price,Sell,Weight,ATK,DEF,Range,Slot,Job,Gender\r\n" +
           fixtureItemLine(501, "Dewdrop Tonic", 0, 25) + fixtureItemLine(601, "Brass Cog", 3) +
           fixtureItemLine(701, "Gale Bow", 4) + fixtureItemLine(702, "Copper Arrow", 10) +
           fixtureItemLine(801, "Shell Vest", 5) + fixtureItemLine(901, "Mossling Card", 6) +
           fixtureItemLine(951, "Sprout Egg", 7) + fixtureItemLine(990, "Odd Relic", 1);
}

// The process ID and the test name keep each test's folder apart. remove_all clears anything left
// in a folder of the same name before it is made again and entered.
void WindowTest::SetUp() {
    home = fs::current_path();
    dir = fs::temp_directory_path() /
          ("velmora-shell-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
}

// The window is destroyed before the about and splash windows, because setWindows gave it those
// two and it must not outlive them. The working folder is restored before dir is removed, because
// dir is the current folder until then.
void WindowTest::TearDown() {
    window.reset();
    about.reset();
    splash.reset();
    fs::current_path(home);
    fs::remove_all(dir);
}

void WindowTest::writeFile(const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
    fs::create_directories(path.parent_path());
    // Binary mode writes "\r\n" exactly as given, with no newline translation.
    std::ofstream(path, std::ios::binary) << text;
}

std::string WindowTest::readFile(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WindowTest::writeDatabase(const std::string& folder, const std::string& mobs,
                               const std::string& items) {
    writeFile(folder + "/mob_db.txt", mobs);
    writeFile(folder + "/item_db.txt", items);
}

// The window takes ownership of both backends, and tray and hotkey keep plain pointers to them.
// The call logs are shared_ptr members of the fixture, so they can be read after the window is
// gone.
MainWindow& WindowTest::open(const std::function<void()>& duringSplash) {
    auto traybackend = std::make_unique<RecordingTrayBackend>(trayCalls);
    auto recordinghotkey = std::make_unique<RecordingHotkey>(hotkeyCalls);
    tray = traybackend.get();
    hotkey = recordinghotkey.get();
    window = std::make_unique<MainWindow>(app, dialogs, std::move(traybackend),
                                          std::move(recordinghotkey));
    splash = std::make_unique<SplashWindow>();
    about = std::make_unique<AboutWindow>();
    window->setWindows(*splash, *about);
    // The start-up waits for the splash to close: close it from inside the wait.
    QTimer::singleShot(0, splash.get(), [this, duringSplash] {
        if (duringSplash) {
            duringSplash();
        }
        splash->countdownElapsed();
    });
    window->show();
    return *window;
}

void WindowTest::openActiveOnFixtureDatabase() {
    writeDatabase("db/Rc3", fixtureMonsters(), fixtureItems());
    open();
    // ASSERT_TRUE in a void helper returns from this helper only. The calling test goes on running
    // after a failure here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    dialogs.shown.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
}

// Only the window is destroyed; the splash and about windows stay until TearDown.
void WindowTest::close() {
    window.reset();
}

std::vector<std::string> WindowTest::monsterEntries() const {
    // The entries are read from the PickerModel itself rather than from the combo box's text.
    const auto* model = qobject_cast<PickerModel*>(child<QComboBox>("monsterPicker")->model());
    std::vector<std::string> out;
    for (std::size_t i = 0; i < model->count(); ++i) {
        out.push_back(model->entry(i));
    }
    return out;
}

std::vector<std::string> WindowTest::itemEntries() const {
    const auto* model = qobject_cast<PickerModel*>(child<QListView>("itemPicker")->model());
    std::vector<std::string> out;
    for (std::size_t i = 0; i < model->count(); ++i) {
        out.push_back(model->entry(i));
    }
    return out;
}

void WindowTest::pickMonster(int index) {
    auto* combo = child<QComboBox>("monsterPicker");
    combo->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice. It
    // is emitted by hand so that the window reacts as it would to a pick.
    Q_EMIT combo->activated(index);
}

void WindowTest::showItem(int index) {
    auto* list = child<QListView>("itemPicker");
    // The index is a position in the list's model, which is not an item ID.
    list->setCurrentIndex(list->model()->index(index, 0));
    click("showItemButton");
}

void WindowTest::press(QKeyCombination keys) {
    // The window must be active before the key is sent. Without a focused widget, the key goes to
    // the window itself.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window.get(), keys.key(), keys.keyboardModifiers());
}

void WindowTest::selectRow(const char* grid, int row) {
    auto* view = child<QTableView>(grid);
    // Makes the row current at column 0 without a click, which is how the navigation and copy
    // actions in the tests find their row.
    view->setCurrentIndex(view->model()->index(row, 0));
}

}  // namespace velmora::test
