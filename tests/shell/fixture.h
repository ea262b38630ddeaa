#pragma once
// A main window in its own temporary working folder, with a small invented
// database and scripted dialogs.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/about.h"
#include "shell/itemspage.h"
#include "shell/mainwindow.h"
#include "shell/monsterspage.h"
#include "shell/platform/application.h"
#include "shell/settingspage.h"
#include "shell/splash.h"
#include "shell/trayicon.h"
#include "support/recordinghotkey.h"
#include "support/recordingtraybackend.h"
#include "support/scripteddialogs.h"

namespace velmora::test {

using Kind = ScriptedDialogs::Kind;

// One monster line of mob_db.txt (53 columns).
struct FixtureMonster {
    int id;
    std::string name;                        // name1 is the name in capitals without blanks
    std::vector<std::pair<int, int>> drops;  // up to 8 (item, rate)
    int mvp = 0;
    std::vector<std::pair<int, int>> rewards;  // up to 3 (item, rate)
};
std::string fixtureMonsterLine(const FixtureMonster& monster);

// One line of item_db.txt (13 columns).
std::string fixtureItemLine(int id, const std::string& name, int type, int price = 10);

// The standard fixture database: three monsters, seven items of seven types.
std::string fixtureMonsters();
std::string fixtureItems();

// The lists and grids that have a popup menu, and the page each is on.
struct PopupMenuOwner {
    const char* view;
    const char* menu;
    int page;
};
inline constexpr PopupMenuOwner kPopupMenuOwners[] = {{"dropsGrid", "dropsMenu", 0},
                                                      {"droppersGrid", "droppersMenu", 1},
                                                      {"itemPicker", "itemPickerMenu", 1}};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes folder/mob_db.txt and folder/item_db.txt under the working folder.
    void writeDatabase(const std::string& folder, const std::string& mobs,
                       const std::string& items);
    void writeFile(const std::string& name, const std::string& text);
    std::string readFile(const std::string& name) const;

    // Creates the window with the splash and about windows, over a recording
    // notification area and hot key, and shows it, which runs the start-up. The
    // start-up splash closes at the first turn of its wait, after running
    // duringSplash when one is given.
    MainWindow& open(const std::function<void()>& duringSplash = {});
    // Opens the window active over the standard database, with no box shown
    // so far and "untouched" on the clipboard.
    void openActiveOnFixtureDatabase();
    // Destroys the window (the settings are saved).
    void close();

    template <class T>
    T* child(const char* name) const {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* action(const char* name) const { return child<QAction>(name); }
    void checkbox(const char* name, bool checked) { child<QCheckBox>(name)->setChecked(checked); }
    bool checked(const char* name) const { return child<QCheckBox>(name)->isChecked(); }
    void click(const char* name) { child<QPushButton>(name)->click(); }
    int page() const { return child<QTabWidget>("pages")->currentIndex(); }
    void setPage(int index) { child<QTabWidget>("pages")->setCurrentIndex(index); }

    std::vector<std::string> monsterEntries() const;
    std::vector<std::string> itemEntries() const;
    // Picks the monster entry at index as the user does.
    void pickMonster(int index);
    // Selects the item entry at index and asks for its view.
    void showItem(int index);
    void selectRow(const char* grid, int row);
    // Presses a key combination as the user does: at the focused widget of the
    // active window, through the shortcuts first.
    void press(QKeyCombination keys);
    std::vector<std::string> messages() const { return dialogs.texts(Kind::Message); }
    std::vector<std::string> errors() const { return dialogs.texts(Kind::Error); }

    std::filesystem::path home;
    std::filesystem::path dir;
    Application app;
    ScriptedDialogs dialogs;
    // The notification area and the hot key of the last window opened; their
    // logs outlive it.
    RecordingTrayBackend* tray = nullptr;
    RecordingHotkey* hotkey = nullptr;
    std::shared_ptr<std::vector<RecordingTrayBackend::Call>> trayCalls =
        std::make_shared<std::vector<RecordingTrayBackend::Call>>();
    std::shared_ptr<std::vector<RecordingHotkey::Call>> hotkeyCalls =
        std::make_shared<std::vector<RecordingHotkey::Call>>();
    std::unique_ptr<SplashWindow> splash;
    std::unique_ptr<AboutWindow> about;
    std::unique_ptr<MainWindow> window;
};

}  // namespace velmora::test
