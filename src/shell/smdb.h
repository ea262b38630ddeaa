#pragma once
// Tmain: the main window with its three tabs, menus and handlers. The handlers
// read controls, call the window-free functions of data/ and views/, and write
// the results back.

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables.h"
#include "shell/platform/guard.h"
#include "shell/platform/hotkey.h"
#include "shell/platform/traybackend.h"
#include "views/monsterview.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTimer;

namespace velmora {

class Application;
class Dialogs;
class HotkeyChoice;
class NameFind;
class NameIndex;
class PickerModel;
class Reloader;
class RowsModel;
class Taboutform;
class Tsplash;
class TSystray;

// The bounds of the Items tab's controls in one of its two layouts.
struct ItemTabLayout {
    QRect itmin, itmkeres, itsid, itm, itemdesc, apply, szures, rend;
};
inline constexpr ItemTabLayout kOriginalLayout{
    {128, 6, 169, 187}, {318, 8, 73, 25},  {401, 8, 73, 25}, {312, 40, 169, 225},
    {8, 200, 289, 65},  {8, 173, 113, 20}, {8, 0, 113, 121}, {8, 120, 113, 49}};
inline constexpr ItemTabLayout kSecondaryLayout{
    {8, 6, 169, 238},    {16, 248, 71, 17},   {97, 248, 73, 17},  {184, 6, 177, 187},
    {184, 200, 305, 65}, {368, 173, 113, 20}, {368, 0, 113, 121}, {368, 120, 113, 49}};

inline constexpr std::string_view kMainCaption = "Velmora DataBase Viewer 0.96";
inline constexpr std::string_view kSettingsFile = "./tovix.ini";
inline constexpr std::string_view kTrayHint = "Velmora Database Viewer";

class Tmain final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tmain)

  public:
    // The tray icon in the desktop's notification area, the hot key on X11.
    Tmain(Application& app, Dialogs& dialogs, QWidget* parent = nullptr);
    // The tray icon in the given notification area, the hot key through the given one.
    Tmain(Application& app, Dialogs& dialogs, std::unique_ptr<TrayBackend> tray,
          std::unique_ptr<GlobalHotkey> hotkey, QWidget* parent = nullptr);
    // Runs final.
    ~Tmain() override;

    // The splash and about windows, created after this window and destroyed
    // before it. Without them the start-up shows no splash and "Splash!" and
    // "Orvel..." do nothing.
    void setwindows(Tsplash& splash, Taboutform& aboutform);

    // Start-up, run once when the window is first shown: the splash comes first.
    void init();
    // Keeps the window shown at start even with "Start program minimized:" checked.
    void setstartshown(bool shown) { startshown_ = shown; }
    // Shut-down: releases the hot key and saves the settings.
    void final();

    // What the handlers work on.
    const MonsterTable& mobs() const { return mobs_; }
    const ItemTable& items() const { return items_; }
    const std::string& dbpath() const { return dbpath_; }
    std::uint8_t itemview() const { return itemview_; }
    const std::string& selitem() const { return selitem_; }
    const std::vector<Row>& kimrows() const;
    const std::vector<Row>& itmrows() const;
    // Runs a handler through the error guard, as every control event does.
    void guarded(const std::function<void()>& handler) { guard_.run(handler); }
    // A show or hide asked by velmora-viewer --toggle. Asked during start-up
    // (the splash), it waits for the start-up to end, as the hot key, armed
    // only then, would.
    void toggleasked();
    // The tray icon's menu ("Show", "Exit").
    QMenu* traymenu() const { return syspopup; }
    const TSystray& systray() const { return *Systray; }

  public Q_SLOTS:
    // Database folder.
    void dbpath_handle();
    void keres_control(bool present);
    void changedbClick();
    // "Choose database folder...": the folder chooser, then Change.
    void choosedbClick();
    // "Reload database", and a change of the files on disk: the folder check
    // and both loads, then the monster and item shown before, found by ID.
    void reloaddbClick();
    void loadMonsters();
    void itemrefresh();

    // Views, search, navigation, clipboard.
    void mitdobclick();
    void iteminfo();
    void iteminfo2(const std::string& entry);
    void itminKeyPress(int key);
    void smonsid(const std::string& idtext);
    void sitemid(const std::string& idtext);
    void SID();
    void itsidClick();
    void Aktulistrgytulajdonsgai1Click();
    void Aktulisszrnytulajdonsgai1Click();
    // Selects the entry at a picker position and runs its view, as a pick does.
    void showmonsterat(std::size_t position);
    void showitemat(std::size_t position);
    // Search by name (Tools menu; Ctrl+F on the Monsters and Items tabs).
    void monsternameClick();
    void itemnameClick();
    void findnameKey();
    void cselitemClick();
    void callitemClick();
    void cselmonsClick();
    void callmonsClick();

    // Settings.
    void ini_loadup();
    void ini_write();
    void Mentclick();
    void defaultzClick();
    void Setjob();
    void bjsameClick();

    // Item tab.
    void Original1Click();
    void Secondary1Click();
    void iskin_handle();
    void Refvalt();
    void autorefrClick();

    // Main menu and window.
    void Szrnyek1Click();
    void Rgyak1Click();
    void Opcik1Click();
    void Minimalizsl1Click();
    void Kilps1Click();
    void Mintaimah();
    // Tray, hot key, splash and about.
    void Showhide();
    void hotkey_handle();
    void WMHotKey();
    void Splash1Click();
    void About2Click();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct SettingKey;

    void buildmonsters(QWidget* page);
    void builditems(QWidget* page);
    void buildsettings(QWidget* page);
    void buildmenus();
    void buildpopups();
    void applylayout(const ItemTabLayout& layout);
    std::vector<SettingKey> settingkeys();

    // Connects a signal to a handler through the error guard.
    template <class Sender, class Signal, class Handler>
    void bind(Sender* sender, Signal signal, Handler handler);
    // An assignment from code: runs it, then rethrows what a handler it ran raised.
    template <class Assign>
    void assign(Assign assignment);

    void fillmonsters();
    void fillitems();
    ItemFilter itemfilter() const;
    int sortindex() const;
    void setsort(int index);
    std::string monsterentry() const;
    void namesearch(int tab);
    void reshowmonster(std::optional<std::int32_t> id);
    void reshowitem(std::optional<std::int32_t> id);
    static Row selectedrow(const QTableView* grid, const RowsModel* model);
    void showrows(QTableView* grid, RowsModel* model, std::vector<Row> rows);
    void fitdroppers();

    Application& app_;
    Dialogs& dialogs_;
    ErrorGuard guard_;

    MonsterTable mobs_;
    ItemTable items_;
    std::string dbpath_;
    std::uint8_t itemview_ = 1;
    std::string selitem_;
    std::string decimal_;
    bool initdone_ = false;
    bool startshown_ = false;
    bool started_ = false;    // the start-up has ended
    int waitingtoggles_ = 0;  // asked during the start-up

    PickerModel* monstermodel_ = nullptr;
    PickerModel* itemmodel_ = nullptr;
    RowsModel* kimmodel_ = nullptr;
    RowsModel* itmmodel_ = nullptr;

    QTabWidget* pagez = nullptr;
    // Monsters.
    QComboBox* monstain = nullptr;
    QPushButton* mitdob = nullptr;
    QTableView* kim = nullptr;
    QPlainTextEdit* memo = nullptr;
    // Items.
    QListView* itmin = nullptr;
    QTableView* itm = nullptr;
    QPlainTextEdit* itemdesc = nullptr;
    QPushButton* apply = nullptr;
    QGroupBox* rend = nullptr;
    QButtonGroup* rendgroup = nullptr;
    QGroupBox* szures = nullptr;
    QCheckBox* itemcons = nullptr;
    QCheckBox* itemarmor = nullptr;
    QCheckBox* itemweap = nullptr;
    QCheckBox* itemcards = nullptr;
    QCheckBox* itemetc = nullptr;
    QCheckBox* itempet = nullptr;
    QPushButton* itmkeres = nullptr;
    QPushButton* itsid = nullptr;
    // Settings.
    QSpinBox* dobas = nullptr;
    QSpinBox* basexp = nullptr;
    QSpinBox* jobxp = nullptr;
    QLabel* Label9 = nullptr;
    QCheckBox* bjsame = nullptr;
    QLineEdit* ed_dbpath = nullptr;
    QPushButton* changedb = nullptr;
    QLabel* status = nullptr;
    QCheckBox* HKenable = nullptr;
    QCheckBox* stmin = nullptr;
    QCheckBox* autorefr = nullptr;
    QPushButton* defaultz = nullptr;
    QPushButton* ment = nullptr;
    // Menus.
    QAction* Aktulisszrnytulajdonsgai1 = nullptr;
    QAction* Aktulistrgytulajdonsgai1 = nullptr;
    QAction* Original1 = nullptr;
    QAction* Secondary1 = nullptr;
    QMenu* pop_monsdrp = nullptr;
    QMenu* pop_itdrp = nullptr;
    QMenu* pop_itm = nullptr;
    QMenu* syspopup = nullptr;
    QTimer* minstart = nullptr;
    TSystray* Systray = nullptr;
    std::unique_ptr<GlobalHotkey> hotkey_;
    HotkeyChoice* hotkeychoice_ = nullptr;
    QPointer<Tsplash> splash_;
    QPointer<Taboutform> aboutform_;
    NameFind* namefind_ = nullptr;
    // The name index of each picker (monsters, items) while the picker stands.
    std::array<std::shared_ptr<const NameIndex>, 2> nameindexes_;
    Reloader* reloader_ = nullptr;
};

}  // namespace velmora
