#pragma once
// MainWindow: the frame around the three pages. It owns the menus, the page
// control, the tray icon, the hot key, the start-up and shut-down, the
// show or hide asked by velmora-viewer --toggle, and the reload of the
// database folder; what each page shows and does lives in the page.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "shell/anchoredplacement.h"
#include "shell/database.h"
#include "shell/errorguard.h"
#include "shell/platform/hotkey.h"
#include "shell/settingsfile.h"
#include "shell/windowsize.h"

class QAction;
class QMenu;
class QTabWidget;
class QTimer;

namespace velmora {

class AboutWindow;
class Application;
class Dialogs;
class GlobalHotkey;
class ItemsPage;
class MonstersPage;
class NameFind;
class NameSearchSource;
class Reloader;
class SettingsPage;
class SplashWindow;
class TrayBackend;
class TrayIcon;

inline constexpr std::string_view kMainCaption = "Velmora DataBase Viewer 0.96";
inline constexpr std::string_view kTrayHint = "Velmora Database Viewer";

class MainWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

  public:
    // The tray icon in the desktop's notification area, the hot key on X11.
    MainWindow(Application& app, Dialogs& dialogs, QWidget* parent = nullptr);
    // The tray icon in the given notification area, the hot key through the given one.
    MainWindow(Application& app, Dialogs& dialogs, std::unique_ptr<TrayBackend> tray,
               std::unique_ptr<GlobalHotkey> hotkey, QWidget* parent = nullptr);
    // Runs the shut-down.
    ~MainWindow() override;

    // The splash and about windows, created after this window and destroyed
    // before it. Without them the start-up shows no splash and "Splash!" and
    // "Orvel..." do nothing.
    void setWindows(SplashWindow& splash, AboutWindow& about);
    // Keeps the window shown at start even with "Start program minimized:" checked.
    void setStartShown(bool shown) { startShown_ = shown; }
    // A show or hide asked by velmora-viewer --toggle. Asked during the
    // start-up (the splash), it waits for the start-up to end, as the hot
    // key, armed only then, would.
    void toggleAsked();

    const Database& database() const { return database_; }
    MonstersPage& monstersPage() const { return *monstersPage_; }
    ItemsPage& itemsPage() const { return *itemsPage_; }
    SettingsPage& settingsPage() const { return *settingsPage_; }
    const TrayIcon& trayIcon() const { return *trayIcon_; }
    // Runs a handler through the error guard, as every control event does.
    void runGuarded(const std::function<void()>& handler) { guard_.run(handler); }

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The pages take the room the window has over its design size.
    void placePages(QSize clientSize);
    void buildMenus();
    void connectPages();

    // Start-up, run once when the window is first shown: the splash comes
    // first; an error ends the sequence, and the window appears all the same.
    void startUp();
    // Releases the hot key and saves the settings.
    void shutDown();

    // The folder check and, when both files are there, both loads.
    void checkDatabaseFolder();
    // F5 and a change of the files on disk: the folder check and both loads,
    // then the monster and the item shown before, found by ID.
    void reloadDatabase();

    void restoreDefaults();

    void showPage(int index);
    void openItemOfSelectedDrop();
    void openMonsterOfSelectedDropper();
    void searchByName(NameSearchSource& source, int page);
    void minimiseToTray();
    void toggleShown();

    Application& app_;
    Dialogs& dialogs_;
    ErrorGuard guard_;
    Database database_;
    WindowSize windowSize_{*this};
    AnchoredPlacement placement_;
    std::unique_ptr<SettingsFile> settingsFile_;
    std::unique_ptr<GlobalHotkey> hotkey_;
    bool startUpDone_ = false;  // the start-up has run
    bool started_ = false;      // and ended
    bool startShown_ = false;
    int waitingToggles_ = 0;  // asked during the start-up

    QTabWidget* pages_ = nullptr;
    MonstersPage* monstersPage_ = nullptr;
    ItemsPage* itemsPage_ = nullptr;
    SettingsPage* settingsPage_ = nullptr;
    QAction* openMonsterOfSelectedDropperAction_ = nullptr;
    QAction* openItemOfSelectedDropAction_ = nullptr;
    QAction* originalLayoutAction_ = nullptr;
    QAction* secondaryLayoutAction_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QTimer* startMinimisedTimer_ = nullptr;
    TrayIcon* trayIcon_ = nullptr;
    QPointer<SplashWindow> splash_;
    QPointer<AboutWindow> about_;
    NameFind* nameFind_ = nullptr;
    Reloader* reloader_ = nullptr;
};

}  // namespace velmora
