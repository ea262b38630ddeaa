/*
 * Builds the main frame: a client area at a fixed design size holding a tab control of the
 * Monsters, Items and Settings pages, plus the menus, tray icon, hot key, name finder and file
 * reloader, with every handler run through the error guard. The constructor only builds and wires;
 * the real start-up runs on the first show event, then replays any --toggle requests queued before
 * it ended. Pages never call each other directly: their signals are connected here and routed
 * through the frame. checkDatabaseFolder is the shared step behind start-up, reload, restored
 * defaults and a folder change. The destructor saves the settings and releases the hot key before
 * the pages go.
 */
#include "shell/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "data/folder.h"
#include "shell/about.h"
#include "shell/controls.h"
#include "shell/displaytext.h"
#include "shell/fonts.h"
#include "shell/itemspage.h"
#include "shell/monsterspage.h"
#include "shell/namefind.h"
#include "shell/platform/application.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/hotkey_x11.h"
#include "shell/platform/traybackend.h"
#include "shell/reload.h"
#include "shell/settingsfile.h"
#include "shell/settingspage.h"
#include "shell/splash.h"
#include "shell/trayicon.h"
#include "views/monsterview.h"
#include "views/search.h"

namespace velmora {

namespace {

// The client area at the design size; the window is never smaller.
constexpr QSize kDesignClientSize{500, 301};

}  // namespace

// Delegates to the full constructor with the desktop tray backend and the X11 hot key.
MainWindow::MainWindow(Application& app, Dialogs& dialogs, QWidget* parent)
    : MainWindow(app, dialogs, qtTrayBackend(), x11Hotkey(), parent) {}

MainWindow::MainWindow(Application& app, Dialogs& dialogs, std::unique_ptr<TrayBackend> tray,
                       std::unique_ptr<GlobalHotkey> hotkey, QWidget* parent)
    : QMainWindow(parent),
      app_(app),
      dialogs_(dialogs),
      guard_(dialogs),
      hotkey_(std::move(hotkey)) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(displayText(kMainCaption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(sansFont(11));

    auto* client = new QWidget(this);
    // The minimum size keeps the client from shrinking below the design size, so the growth
    // placePages computes starts at zero.
    client->setMinimumSize(kDesignClientSize);
    client->resize(kDesignClientSize);
    // Lets this window see the client's resize events, which eventFilter turns into placePages
    // calls.
    client->installEventFilter(this);
    setCentralWidget(client);

    // The page control starts at its design rectangle and is registered with placement_, so each
    // placePages call resizes it by the client's growth.
    pages_ = placed(new QTabWidget(client), QStringLiteral("pages"), {0, 0, 499, 297});
    placement_.placeAsIs(pages_, {.growX = 1, .growY = 1});
    pages_->setTabPosition(QTabWidget::South);
    // The Settings page is built first because the rates and instantRefresh lambdas given to the
    // other pages read settingsPage_ each time they are called.
    settingsPage_ = new SettingsPage(database_, dialogs_, guard_, *hotkey_);
    const auto rates = [this] { return settingsPage_->rates(); };
    monstersPage_ = new MonstersPage(database_, dialogs_, guard_, rates);
    itemsPage_ = new ItemsPage(database_, dialogs_, guard_, rates,
                               [this] { return settingsPage_->instantRefresh(); });
    // The tab indexes 0, 1 and 2 set by this order are the numbers used by showPage, the Ctrl+F
    // shortcut, the drop/dropper checks and the cross-page handlers.
    pages_->addTab(monstersPage_, QStringLiteral("Monsters"));
    pages_->addTab(itemsPage_, QStringLiteral("Items"));
    pages_->addTab(settingsPage_, QStringLiteral("Settings"));
    // Built after the pages because it takes references to them. The settings are read later, in
    // startUp, not here.
    settingsFile_ = std::make_unique<SettingsFile>(*settingsPage_, *itemsPage_, windowSize_);
    // buildMenus must come before connectPages, whose layoutApplied handler uses the layout
    // actions, and before the tray icon, which takes trayMenu_.
    buildMenus();
    connectPages();

    startMinimisedTimer_ = new QTimer(this);
    startMinimisedTimer_->setObjectName(QStringLiteral("startMinimisedTimer"));
    // A 1 ms interval makes the minimise run from the event loop after the show event has
    // returned. The handler stops the timer, so it fires once per start.
    startMinimisedTimer_->setInterval(1);
    connect(startMinimisedTimer_, &QTimer::timeout, this, [this] {
        startMinimisedTimer_->stop();
        guard_.run([this] { minimiseToTray(); });
    });

    // Created after buildMenus, so trayMenu_ already exists when it becomes the popup menu.
    trayIcon_ = new TrayIcon(app_, std::move(tray), this);
    trayIcon_->setHint(displayText(kTrayHint));
    trayIcon_->setPopupMenu(trayMenu_);
    // Only one hot key is registered: any identifier means show or hide.
    hotkey_->setOnPressed([this](int) { guard_.run([this] { toggleShown(); }); });

    nameFind_ = new NameFind(this);
    // A reload from disk waits while a box is open or the program is in the tray.
    reloader_ = new Reloader(
        [this] { return QApplication::activeModalWidget() == nullptr && !app_.minimised(); },
        [this] { guard_.run([this] { reloadDatabase(); }); }, this);
    // The first start opens at the design size.
    resize(minimumSizeHint());
}

// shutDown runs inside one guarded call, so an error raised while unregistering the hot key ends
// the call before the settings are saved.
MainWindow::~MainWindow() {
    guard_.run([this] { shutDown(); });
    // The pages go before the hot key the Settings page works on: the
    // widgets' last focus changes come later.
    delete pages_;
}

// Stored as QPointers, which become null if those windows are destroyed first. The About-menu
// handlers check for that before use.
void MainWindow::setWindows(SplashWindow& splash, AboutWindow& about) {
    splash_ = &splash;
    about_ = &about;
}

void MainWindow::buildMenus() {
    // Every entry's handler runs through the error guard.
    const auto entry = [this](QMenu* menu, const QString& name, const QString& caption,
                              QKeySequence shortcut, std::function<void()> handler) {
        QAction* action = addMenuEntry(menu, name, caption);
        action->setShortcut(shortcut);
        // The handler is moved into the lambda, so each action owns its own copy.
        connect(action, &QAction::triggered, this,
                [this, handler = std::move(handler)] { guard_.run(handler); });
        return action;
    };
    const auto alt = [](Qt::Key key) { return QKeySequence(Qt::ALT | key); };

    QMenu* general = menuBar()->addMenu(QStringLiteral("General"));
    general->setObjectName(QStringLiteral("generalMenu"));
    // The page numbers passed to showPage follow the tab order set in the constructor.
    entry(general, QStringLiteral("showMonstersPageAction"), QStringLiteral("Monsters"),
          alt(Qt::Key_1), [this] { showPage(0); });
    entry(general, QStringLiteral("showItemsPageAction"), QStringLiteral("Items"), alt(Qt::Key_2),
          [this] { showPage(1); });
    entry(general, QStringLiteral("showSettingsPageAction"), QStringLiteral("Settings"),
          alt(Qt::Key_3), [this] { showPage(2); });
    entry(general, QStringLiteral("reloadDatabaseAction"), QStringLiteral("Reload database"),
          QKeySequence(Qt::Key_F5), [this] { reloadDatabase(); });
    entry(general, QStringLiteral("chooseFolderAction"),
          QStringLiteral("Choose database folder..."), QKeySequence(Qt::CTRL | Qt::Key_O),
          [this] { settingsPage_->chooseFolder(); });
    entry(general, QStringLiteral("minimiseAction"), QStringLiteral("Minimize"), alt(Qt::Key_M),
          [this] { minimiseToTray(); });
    // No shortcut. close() leads to closeEvent, which quits the program.
    entry(general, QStringLiteral("exitAction"), QStringLiteral("Exit"), {}, [this] { close(); });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("toolsMenu"));
    // Kept so checkDatabaseFolder can disable this entry and the next one while the database files
    // are missing.
    openMonsterOfSelectedDropperAction_ =
        entry(tools, QStringLiteral("openMonsterOfSelectedDropperAction"),
              QStringLiteral("Info about selected monster"), alt(Qt::Key_5),
              [this] { openMonsterOfSelectedDropper(); });
    openItemOfSelectedDropAction_ = entry(tools, QStringLiteral("openItemOfSelectedDropAction"),
                                          QStringLiteral("Info about selected item"),
                                          alt(Qt::Key_6), [this] { openItemOfSelectedDrop(); });
    entry(tools, QStringLiteral("searchMonsterByNameAction"),
          QStringLiteral("Search monster by name"), {},
          [this] { searchByName(*monstersPage_, 0); });
    entry(tools, QStringLiteral("searchItemByNameAction"), QStringLiteral("Search item by name"),
          {}, [this] { searchByName(*itemsPage_, 1); });
    // Ctrl+F searches the picker of the page in front.
    auto* findKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    findKey->setObjectName(QStringLiteral("findByNameShortcut"));
    // On the Settings tab (index 2) Ctrl+F does nothing.
    connect(findKey, &QShortcut::activated, this, [this] {
        guard_.run([this] {
            if (pages_->currentIndex() == 0) {
                searchByName(*monstersPage_, 0);
            } else if (pages_->currentIndex() == 1) {
                searchByName(*itemsPage_, 1);
            }
        });
    });

    QMenu* layouts = menuBar()->addMenu(QStringLiteral("Item Tab Layout"));
    layouts->setObjectName(QStringLiteral("layoutMenu"));
    // The check marks follow the layout the page stands in: undo Qt's own
    // toggle before the page decides.
    const auto layoutEntry = [&](const QString& name, const QString& caption,
                                 std::function<void()> use) {
        QAction* action = addMenuEntry(layouts, name, caption);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, action, use = std::move(use)] {
            // Qt has already flipped the check mark when triggered fires. Flipping it back means
            // the marks change only when the page emits layoutApplied. If the page's call fails,
            // the mark stays as it was.
            action->setChecked(!action->isChecked());
            guard_.run(use);
        });
        return action;
    };
    originalLayoutAction_ =
        layoutEntry(QStringLiteral("originalLayoutAction"), QStringLiteral("Original"),
                    [this] { itemsPage_->useOriginalLayout(); });
    secondaryLayoutAction_ =
        layoutEntry(QStringLiteral("secondaryLayoutAction"), QStringLiteral("Secondary"),
                    [this] { itemsPage_->useSecondaryLayout(); });

    QMenu* about = menuBar()->addMenu(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("aboutMenu"));
    entry(about, QStringLiteral("showSplashAction"), QStringLiteral("Splash!"), {}, [this] {
        // Null until setWindows has run, or after the splash window is destroyed.
        if (splash_) {
            splash_->showWithoutWaiting();
        }
    });
    entry(about, QStringLiteral("showAboutAction"), QStringLiteral("Orvel..."), {}, [this] {
        if (about_ && splash_) {
            showAboutUnlessSplash(*about_, *splash_, this);
        }
    });

    // Shown on the tray icon.
    trayMenu_ = addPopupMenu(this, QStringLiteral("trayMenu"), nullptr);
    entry(trayMenu_, QStringLiteral("trayShowAction"), QStringLiteral("Show"), {},
          [this] { toggleShown(); });
    entry(trayMenu_, QStringLiteral("trayExitAction"), QStringLiteral("Exit"), {},
          [this] { close(); });
}

// What one page asks of another goes through the frame.
void MainWindow::connectPages() {
    // Inside the guard the tab switches only after the item is shown, so a failed lookup leaves
    // the Monsters tab in front.
    connect(monstersPage_, &MonstersPage::itemWanted, this, [this](const std::string& idText) {
        guard_.run([&] {
            itemsPage_->showItemWithId(idText);
            pages_->setCurrentIndex(1);
        });
    });
    connect(itemsPage_, &ItemsPage::monsterWanted, this, [this](const std::string& idText) {
        guard_.run([&] {
            monstersPage_->showMonsterWithId(idText);
            pages_->setCurrentIndex(0);
        });
    });
    // Both marks are set from one value, so exactly one is checked for either layout.
    connect(itemsPage_, &ItemsPage::layoutApplied, this, [this](ItemTabLayout layout) {
        originalLayoutAction_->setChecked(layout == ItemTabLayout::Original);
        secondaryLayoutAction_->setChecked(layout == ItemTabLayout::Secondary);
    });
    connectGuarded(guard_, settingsPage_, &SettingsPage::folderChanged, this,
                   &MainWindow::checkDatabaseFolder);
    connectGuarded(guard_, settingsPage_, &SettingsPage::instantRefreshToggled, itemsPage_,
                   &ItemsPage::instantRefreshToggled);
    // The confirmation is shown only if the save returns without an error.
    connect(settingsPage_, &SettingsPage::saveRequested, this, [this] {
        guard_.run([this] {
            settingsFile_->save();
            dialogs_.message("    Saved.");
        });
    });
    connectGuarded(guard_, settingsPage_, &SettingsPage::defaultsRequested, this,
                   &MainWindow::restoreDefaults);
}

// Runs inside one guarded call from showEvent: the splash comes first, and an error in any step
// skips the steps after it.
void MainWindow::startUp() {
    if (splash_) {
        splash_->showModal();
    }
    pages_->setCurrentIndex(0);
    // Loads the settings before the folder check and the hot key, since both depend on values the
    // file sets.
    settingsFile_->load();
    checkDatabaseFolder();
    settingsPage_->applyHotkeySetting();
    monstersPage_->focusPicker();
    // startShown_ (set by --toggle) overrides the start-minimised setting.
    if (settingsPage_->startMinimised() && !startShown_) {
        startMinimisedTimer_->start();
    }
}

void MainWindow::shutDown() {
    hotkey_->unregisterKey(kHotkeyId);
    settingsFile_->save();
}

void MainWindow::showEvent(QShowEvent* event) {
    if (!startUpDone_) {
        // The flag is set before startUp runs, so a show event raised during the splash or the
        // start-up cannot start it again.
        startUpDone_ = true;
        guard_.run([this] { startUp(); });
        // Centred at the size the settings gave it.
        if (const QScreen* where = screen()) {
            // Shifts the window by the gap between the screen's centre and the frame's centre. For
            // example, a screen centre of (960,540), a frame centre of (300,200) and a position of
            // (50,40) give (710,380).
            move(where->availableGeometry().center() - frameGeometry().center() + pos());
        }
        started_ = true;
        // Once the window shows, as the user would see it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Each waiting request now passes the started_ check and toggles. Two requests
                // queued during the splash cancel out.
                for (; waitingToggles_ > 0; --waitingToggles_) {
                    toggleAsked();
                }
            },
            Qt::QueuedConnection);
    }
    QMainWindow::showEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the client are handled; every event still goes on to the base filter.
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        placePages(static_cast<QResizeEvent*>(event)->size());
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::placePages(QSize clientSize) {
    // The growth is the client's excess over the design size, clamped to zero in each dimension.
    // For example, a 620x301 client gives a growth of (120,0).
    const QSize growth = (clientSize - kDesignClientSize).expandedTo(QSize(0, 0));
    placement_.apply(growth);
    monstersPage_->setGrowth(growth);
    itemsPage_->setGrowth(growth);
}

void MainWindow::toggleAsked() {
    if (!started_) {
        // Counted rather than run; showEvent replays the count once the start-up has ended.
        ++waitingToggles_;
        return;
    }
    guard_.run([this] { toggleShown(); });
}

void MainWindow::changeEvent(QEvent* event) {
    // The title bar's minimise and the task bar's restore go through the
    // application object, as the menu's do.
    if (event->type() == QEvent::WindowStateChange) {
        // Each branch calls the application object only when its state disagrees with the
        // window's, so a state change made by app_ itself does not call back into it.
        if (isMinimized() && !app_.minimised()) {
            app_.minimise();
        } else if (!isMinimized() && app_.minimised()) {
            app_.restore();
        }
    }
    QMainWindow::changeEvent(event);
}

// Closing the main window ends the program, also while it is hidden in the
// tray or the splash is showing, which Qt's last-window rule would not.
void MainWindow::closeEvent(QCloseEvent* event) {
    // The base handler decides whether the close is accepted. Only an accepted close quits the
    // event loop.
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        QCoreApplication::quit();
    }
}

void MainWindow::checkDatabaseFolder() {
    // The folder is watched whether or not the files are present, so files that appear later
    // trigger a reload.
    reloader_->watch(database_.folder);
    const bool present = databaseFilesPresent(database_.folder);
    monstersPage_->setDatabaseControlsEnabled(present);
    itemsPage_->setDatabaseControlsEnabled(present);
    openItemOfSelectedDropAction_->setEnabled(present);
    openMonsterOfSelectedDropperAction_->setEnabled(present);
    settingsPage_->showFolderStatus(present);
    // Both lists load only when the files are present; otherwise the user is sent to the Settings
    // tab with the folder field focused.
    if (present) {
        monstersPage_->loadMonsters();
        itemsPage_->refreshItemList();
        return;
    }
    dialogs_.message(kFilesMissingMessage);
    pages_->setCurrentIndex(2);
    settingsPage_->focusFolderEdit();
}

// The views never show what the tables no longer hold, also after a failed load.
void MainWindow::reloadDatabase() {
    // The IDs are taken before the reload, because the loads replace what the pages show.
    const std::optional<std::int32_t> monster = monstersPage_->shownMonsterId();
    std::optional<std::int32_t> item;
    // An empty shown entry means no item was shown, so item stays empty and reshowItem receives no
    // ID.
    if (!itemsPage_->shownItemEntry().empty()) {
        item = entryId(itemsPage_->shownItemEntry());
    }
    try {
        checkDatabaseFolder();
    } catch (...) {
        monstersPage_->reshowMonster(monster);
        itemsPage_->reshowItem(item);
        throw;
    }
    monstersPage_->reshowMonster(monster);
    itemsPage_->reshowItem(item);
}

void MainWindow::restoreDefaults() {
    // A declined question changes nothing.
    if (!dialogs_.ask("  Restore default settings?")) {
        return;
    }
    // Each assignment runs its control's handler, which may refresh the item
    // list; an error ends the sequence at the step that raised it.
    settingsPage_->restoreDefaultFolderAndRates();
    itemsPage_->restoreDefaultFilters();
    settingsPage_->restoreDefaultSwitches();
    itemsPage_->restoreDefaultOrderAndLayout();
    settingsPage_->restoreDefaultHotkey();
    // Runs last because the restored folder may differ from the one currently loaded.
    checkDatabaseFolder();
}

// A page without a picker to focus (or with its picker off) is entered from
// its tab, so the next Tab reaches the page's first control.
void MainWindow::showPage(int index) {
    pages_->setCurrentIndex(index);
    // The tab bar takes focus first; a picker that can take focus takes it next, while the
    // Settings page keeps it on the tab bar.
    pages_->tabBar()->setFocus(Qt::ShortcutFocusReason);
    if (index == 0) {
        monstersPage_->focusPicker();
    } else if (index == 1) {
        itemsPage_->focusPicker();
    }
}

void MainWindow::openItemOfSelectedDrop() {
    // The item of a selected drop is found on the Monsters page, so any other tab gets a message
    // instead.
    if (pages_->currentIndex() != 0) {
        dialogs_.message(kNotAtMonstersTab);
        return;
    }
    monstersPage_->openItemOfSelectedDrop();
}

void MainWindow::openMonsterOfSelectedDropper() {
    if (pages_->currentIndex() != 1) {
        dialogs_.message(kNotAtItemsTab);
        return;
    }
    itemsPage_->openMonsterOfSelectedDropper();
}

// The entry chosen shows on its page.
void MainWindow::searchByName(NameSearchSource& source, int page) {
    // A page that cannot be searched now is skipped without a message.
    if (!source.searchable()) {
        return;
    }
    // The lambda holds its own shared_ptr, so this index stays alive while the finder can still
    // call find, even if the page replaces its index.
    std::shared_ptr<const NameIndex> index = source.nameIndex();
    nameFind_->start(
        source.searchCaption(), [index](const NameQuery& query) { return index->find(query); },
        [&source](std::size_t position) { return source.entryAt(position); },
        [this, &source, page](std::size_t position) {
            // The tab switches before the entry is shown, so the entry appears on the page in
            // front.
            guard_.run([&] {
                pages_->setCurrentIndex(page);
                source.showEntryAt(position);
            });
        });
}

void MainWindow::minimiseToTray() {
    app_.minimise();
}

void MainWindow::toggleShown() {
    showOrHide(app_, *trayIcon_);
}

}  // namespace velmora
