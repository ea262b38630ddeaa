#include "fixture.h"

#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "shell/models.h"

namespace velmora::test {

namespace fs = std::filesystem;

std::string monsterLine(const Mob& mob) {
    std::string name1 = mob.name;
    std::erase(name1, ' ');
    std::ranges::transform(name1, name1.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::vector<std::string> cols = {std::to_string(mob.id), name1, mob.name};
    for (const char* v : {"10", "100", "0", "50", "30", "1", "5", "9", "1", "2", "0", "0", "3",
                          "4",  "5",   "6", "0",  "0",  "1", "0", "0", "0", "0", "0", "0", "0"}) {
        cols.emplace_back(v);
    }
    for (std::size_t i = 0; i < 8; ++i) {
        const auto slot = i < mob.drops.size() ? mob.drops[i] : std::pair{0, 0};
        cols.push_back(std::to_string(slot.first));
        cols.push_back(std::to_string(slot.second));
    }
    cols.push_back(std::to_string(mob.mvp));
    cols.emplace_back("0");
    for (std::size_t i = 0; i < 3; ++i) {
        const auto slot = i < mob.rewards.size() ? mob.rewards[i] : std::pair{0, 0};
        cols.push_back(std::to_string(slot.first));
        cols.push_back(std::to_string(slot.second));
    }
    EXPECT_EQ(cols.size(), 53u);
    std::string line;
    for (const auto& c : cols) {
        line += (line.empty() ? "" : ",") + c;
    }
    return line + "\r\n";
}

std::string itemLine(int id, const std::string& name, int type, int price) {
    std::string name1 = name;
    std::erase(name1, ' ');
    return std::to_string(id) + "," + name1 + "," + name + "," + std::to_string(type) + "," +
           std::to_string(price) + ",0,15,20,3,1,2,0xFFFFFFFF,2\r\n";
}

std::string fixtureMonsters() {
    return monsterLine({1001, "Mossling", {{501, 10000}, {601, 5000}, {901, 1}}, 0, {}}) +
           monsterLine({1002, "Emberfox", {{601, 2500}, {701, 100}}, 1, {{801, 5000}}}) +
           monsterLine({1003, "Dustmoth", {}, 0, {}});
}

std::string fixtureItems() {
    return "// ID,Name,Name,Type,Price,Sell,Weight,ATK,DEF,Range,Slot,Job,Gender\r\n" +
           itemLine(501, "Dewdrop Tonic", 0, 25) + itemLine(601, "Brass Cog", 3) +
           itemLine(701, "Gale Bow", 4) + itemLine(702, "Copper Arrow", 10) +
           itemLine(801, "Shell Vest", 5) + itemLine(901, "Mossling Card", 6) +
           itemLine(951, "Sprout Egg", 7) + itemLine(990, "Odd Relic", 1);
}

void WindowTest::SetUp() {
    home = fs::current_path();
    dir = fs::temp_directory_path() /
          ("velmora-shell-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
}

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

MainWindow& WindowTest::open(const std::function<void()>& duringSplash) {
    auto traybackend = std::make_unique<RecordingTrayBackend>(trayCalls);
    auto recordinghotkey = std::make_unique<RecordingHotkey>(hotkeyCalls);
    tray = traybackend.get();
    hotkey = recordinghotkey.get();
    window =
        std::make_unique<MainWindow>(app, dialogs, std::move(traybackend), std::move(recordinghotkey));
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

void WindowTest::close() {
    window.reset();
}

std::vector<std::string> WindowTest::monsterEntries() const {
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
    Q_EMIT combo->activated(index);
}

void WindowTest::showItem(int index) {
    auto* list = child<QListView>("itemPicker");
    list->setCurrentIndex(list->model()->index(index, 0));
    click("showItemButton");
}

void WindowTest::press(QKeyCombination keys) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window.get(), keys.key(), keys.keyboardModifiers());
}

void WindowTest::selectRow(const char* grid, int row) {
    auto* view = child<QTableView>(grid);
    view->setCurrentIndex(view->model()->index(row, 0));
}

}  // namespace velmora::test
