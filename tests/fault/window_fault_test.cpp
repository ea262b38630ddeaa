// The main window when its files fail under it: database files that vanish,
// turn unreadable or become folders between the folder check and the loads,
// and a settings file that cannot be written on Save. The user gets the
// documented message, nothing crashes, and the pickers list exactly the rows
// of the tables.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/folder.h"
#include "dbtext.h"
#include "fault/faults.h"
#include "shell/mainwindow.h"
#include "shell/platform/application.h"
#include "support/scripteddialogs.h"
#include "tempdir.h"

namespace velmora::test {

namespace {

namespace fs = std::filesystem;
using Kind = ScriptedDialogs::Kind;

constexpr std::size_t kMonsters = 3;
constexpr std::size_t kItems = 4;

// Runs an action when a widget is enabled or disabled.
class OnEnabledChange final : public QObject {
  public:
    OnEnabledChange(QWidget* widget, std::function<void(bool enabled)> action)
        : widget_(widget), action_(std::move(action)) {
        widget->installEventFilter(this);
    }
    ~OnEnabledChange() override { widget_->removeEventFilter(this); }
    OnEnabledChange(const OnEnabledChange&) = delete;
    OnEnabledChange& operator=(const OnEnabledChange&) = delete;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::EnabledChange && action_) {
            action_(widget_->isEnabled());
        }
        return false;
    }

  private:
    QWidget* widget_;
    std::function<void(bool)> action_;
};

// A main window working in a folder of its own, with the database in the
// default folder db/Rc3/ below it.
class WindowFault : public ::testing::Test {
  protected:
    void SetUp() override {
        // Other users may pass through, so a test can act as one.
        fs::permissions(home.path(), fs::perms::owner_all | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
        previous = fs::current_path();
        fs::current_path(home.path());
        std::vector<std::string> monsters;
        for (std::size_t i = 0; i < kMonsters; ++i) {
            monsters.push_back(joinColumns(monsterColumns(static_cast<int>(3001 + i), "Glimmer")));
        }
        home.write("db/Rc3/mob_db.txt", lines(monsters));
        home.write("db/Rc3/item_db.txt",
                   lines({"// items", joinColumns(itemColumns(801, "Bread", 0)),
                          joinColumns(itemColumns(802, "Spear", 4)),
                          joinColumns(itemColumns(803, "Vest", 5)),
                          joinColumns(itemColumns(804, "Mote Card", 6))}));
        window = std::make_unique<MainWindow>(app, dialogs);
        monsterPicker = window->findChild<QComboBox*>("monsterPicker");
        itemPicker = window->findChild<QListView*>("itemPicker");
        status = window->findChild<QLabel*>("folderStatus");
        apply = window->findChild<QPushButton*>("refreshButton");
        ASSERT_TRUE(monsterPicker && itemPicker && status && apply);
    }
    void TearDown() override {
        setImmutable(home.path() / "tovix.ini", false);
        setImmutable(home.path(), false);
        window.reset();  // saves the settings into the folder
        fs::current_path(previous);
    }

    fs::path databaseFile(const std::string& name) const {
        return home.path() / "db" / "Rc3" / name;
    }
    // Runs a command of the window, as the user does.
    template <class Control>
    void run(const char* name) {
        Control* control = window->findChild<Control*>(name);
        ASSERT_NE(control, nullptr) << name;
        if constexpr (std::is_same_v<Control, QAction>) {
            control->trigger();
        } else {
            control->click();
        }
    }
    std::vector<std::string> errors() const { return dialogs.texts(Kind::Error); }
    std::vector<std::string> messages() const { return dialogs.texts(Kind::Message); }

    // The pickers list the rows of the tables (every filter is on, file order).
    void expectTables(std::size_t mobs, std::size_t items) const {
        EXPECT_EQ(window->database().monsters.size(), mobs);
        EXPECT_EQ(static_cast<std::size_t>(monsterPicker->count()), mobs);
        EXPECT_EQ(window->database().items.size(), items);
        EXPECT_EQ(static_cast<std::size_t>(itemPicker->model()->rowCount()), items);
    }

    TempDir home;
    fs::path previous;
    Application app;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    QComboBox* monsterPicker = nullptr;
    QListView* itemPicker = nullptr;
    QLabel* status = nullptr;
    QPushButton* apply = nullptr;
};

enum class Failure { Vanishes, Unreadable, BecomesFolder };

struct LoadFault {
    const char* name;
    const char* file;
    Failure failure;
    const char* error;
};

void PrintTo(const LoadFault& fault, std::ostream* out) {
    *out << fault.name;
}

class LoadFaults : public WindowFault, public ::testing::WithParamInterface<LoadFault> {};

// The file fails after the folder check found both: the load that reads it
// ends with the file error; the other table is loaded or kept as before.
TEST_P(LoadFaults, ErrorBoxAndTablesAsTheLoadsLeftThem) {
    const LoadFault& fault = GetParam();
    run<QAction>("reloadDatabaseAction");  // the folder check and both loads
    ASSERT_TRUE(errors().empty());
    expectTables(kMonsters, kItems);

    const fs::path path = databaseFile(fault.file);
    std::optional<AsTestUser> user;
    if (fault.failure == Failure::Unreadable) {
        fs::permissions(path, fs::perms::none);
        user.emplace();
    }
    // The check enables the Refresh button; the item refresh disables it again.
    const OnEnabledChange checked(apply, [&](bool enabled) {
        if (!enabled || fault.failure == Failure::Unreadable) {
            return;
        }
        fs::remove(path);
        if (fault.failure == Failure::BecomesFolder) {
            fs::create_directory(path);
        }
    });
    run<QAction>("reloadDatabaseAction");  // the folder check and both loads
    user.reset();

    // The message, then the file as the folder setting names it.
    EXPECT_EQ(errors(), std::vector<std::string>{std::string(fault.error) + "\n\nIn db\\Rc3\\" +
                                                 fault.file + "."});
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(status->text().toStdString(), "Status: OK");
    if (std::string_view(fault.file) == "mob_db.txt") {
        expectTables(0, kItems);  // the item refresh does not run
    } else {
        expectTables(kMonsters, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LoadFaults,
    ::testing::Values(
        LoadFault{"MobFileVanishes", "mob_db.txt", Failure::Vanishes, "File not found."},
        LoadFault{"ItemFileVanishes", "item_db.txt", Failure::Vanishes, "File not found."},
        LoadFault{"MobFileUnreadable", "mob_db.txt", Failure::Unreadable, "File access denied."},
        LoadFault{"ItemFileUnreadable", "item_db.txt", Failure::Unreadable, "File access denied."},
        LoadFault{"MobFileBecomesFolder", "mob_db.txt", Failure::BecomesFolder,
                  "File access denied."},
        LoadFault{"ItemFileBecomesFolder", "item_db.txt", Failure::BecomesFolder,
                  "File access denied."}),
    [](const auto& param) { return std::string(param.param.name); });

// A folder in place of a file is no file: the check says the files are
// missing and leaves the tables as the last load left them.
TEST_F(WindowFault, FolderInPlaceOfAFileIsAMissingFile) {
    run<QAction>("reloadDatabaseAction");  // the folder check and both loads
    for (const char* name : {"item_db.txt", "mob_db.txt"}) {
        SCOPED_TRACE(name);
        dialogs.shown.clear();
        const fs::path path = databaseFile(name);
        const fs::path aside = path.string() + ".aside";
        fs::rename(path, aside);
        fs::create_directory(path);
        run<QAction>("reloadDatabaseAction");  // the folder check and both loads
        EXPECT_EQ(messages(), std::vector<std::string>{std::string(kFilesMissingMessage)});
        EXPECT_TRUE(errors().empty());
        EXPECT_EQ(status->text().toStdString(), "Status: FILES MISSING!");
        EXPECT_FALSE(monsterPicker->isEnabled());
        expectTables(kMonsters, kItems);
        fs::remove(path);
        fs::rename(aside, path);
    }
}

// Save under faults: the error box says "Unable to write to ./tovix.ini", no
// "Saved." notice, and the previous file is untouched.
constexpr std::string_view kPreviousSettings =
    "; mine\n[Options]\nBXP_rate=5\nDBdir=db\\Rc3\\\n[Itemsort]\nSort=0\n";

struct SaveFault {
    const char* name;
    // Makes the fault; returns what undoes it, or nothing when the machine cannot.
    std::function<std::optional<std::function<void()>>(const fs::path& home)> make;
};

void PrintTo(const SaveFault& fault, std::ostream* out) {
    *out << fault.name;
}

using Undo = std::optional<std::function<void()>>;

Undo immutable(const fs::path& path) {
    if (!setImmutable(path, true)) {
        return std::nullopt;
    }
    return [path] { setImmutable(path, false); };
}

// The user owns the folder and the file, and has taken the write right off path.
Undo readOnlyForItsUser(const fs::path& home, const fs::path& path) {
    giveToTestUser(home);
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    auto user = std::make_shared<AsTestUser>();
    return [user]() mutable { user.reset(); };
}

Undo fileSizeLimit(std::size_t bytes) {
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const rlimit small{bytes, old.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
        std::signal(SIGXFSZ, handler);
        return std::nullopt;
    }
    return [old, handler] {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, handler);
    };
}

class SaveFaults : public WindowFault, public ::testing::WithParamInterface<SaveFault> {
  protected:
    // Over the previous settings, makes the fault, presses Save and undoes the
    // fault; false when this machine cannot make it.
    bool saveUnderFault() {
        home.write("tovix.ini", kPreviousSettings);
        const Undo undo = GetParam().make(home.path());
        if (!undo) {
            return false;
        }
        run<QPushButton>("saveButton");
        (*undo)();
        return true;
    }
};

TEST_P(SaveFaults, ErrorBoxAndThePreviousFileWhole) {
    if (!saveUnderFault()) {
        GTEST_SKIP() << "this machine cannot make the fault";
    }

    EXPECT_EQ(errors(), std::vector<std::string>{"Unable to write to ./tovix.ini."});
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(contents(home.path() / "tovix.ini"), kPreviousSettings);
    for (const auto& entry : fs::directory_iterator(home.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("tovix.ini.")) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFaults,
    ::testing::Values(SaveFault{"FileImmutable",
                                [](const fs::path& home) { return immutable(home / "tovix.ini"); }},
                      SaveFault{"FileReadOnlyForItsUser",
                                [](const fs::path& home) {
                                    return readOnlyForItsUser(home, home / "tovix.ini");
                                }},
                      SaveFault{"FileSizeLimit",
                                [](const fs::path&) { return fileSizeLimit(16); }}),
    [](const auto& param) { return std::string(param.param.name); });

// A folder that takes no new file, over a file its user may write: the save
// writes the file in place, keeping the user's own line.
using SavedInPlace = SaveFaults;

TEST_P(SavedInPlace, NoErrorAndTheUsersLinesKept) {
    if (!saveUnderFault()) {
        GTEST_SKIP() << "this machine cannot make the fault";
    }

    EXPECT_TRUE(errors().empty());
    const std::string saved = contents(home.path() / "tovix.ini");
    EXPECT_TRUE(saved.starts_with("; mine\n[Options]\n")) << saved;
    EXPECT_NE(saved, kPreviousSettings);
}

INSTANTIATE_TEST_SUITE_P(Faults, SavedInPlace,
                         ::testing::Values(SaveFault{"FolderImmutable",
                                                     [](const fs::path& home) {
                                                         return immutable(home);
                                                     }},
                                           SaveFault{"FolderReadOnlyForItsUser",
                                                     [](const fs::path& home) {
                                                         return readOnlyForItsUser(home, home);
                                                     }}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velmora::test
