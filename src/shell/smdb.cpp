/*
 * Builds the main window: three tab pages (monsters, items, settings), the menu bar, context
 * menus, a tray icon, the global hot key, and a Reloader that calls reloaddbClick only while no
 * modal box is open and the application is not minimised. Control handlers are connected through
 * bind, which runs the member function inside guard_.run. Start-up happens once, on the first show
 * event: the window is centred, and init loads the settings, applies the folder and the hot key,
 * and may start the minimise timer. Show/hide requests that come before that are counted and
 * replayed afterwards. Destruction runs final, which releases the hot key and writes the settings.
 */
#include "shell/smdb.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "data/folder.h"
#include "shell/about.h"
#include "shell/fonts.h"
#include "shell/hotkeychoice.h"
#include "shell/models.h"
#include "shell/namefind.h"
#include "shell/platform/application.h"
#include "shell/platform/decimal.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/hotkey_x11.h"
#include "shell/platform/text.h"
#include "shell/ratespin.h"
#include "shell/reload.h"
#include "shell/splash.h"
#include "shell/systray.h"

namespace velmora {

namespace {

// Returns the widget typed as passed, so callers can keep it in a field of its concrete type.
template <class Widget>
Widget* placed(Widget* widget, const QString& name, QRect bounds) {
    widget->setObjectName(name);
    widget->setGeometry(bounds);
    return widget;
}

// A label sized to its text at (left, top).
QLabel* label(QWidget* page, const QString& name, const QString& text, QPoint at,
              const QFont& font) {
    auto* l = new QLabel(text, page);
    l->setObjectName(name);
    l->setFont(font);
    // adjustSize sizes the label to its text in the font just set, so the font must come first;
    // only the top-left corner comes from the caller.
    l->adjustSize();
    l->move(at);
    return l;
}

QPushButton* button(QWidget* page, const QString& name, const QString& text, QRect bounds) {
    return placed(new QPushButton(text, page), name, bounds);
}

QSpinBox* spinedit(QWidget* page, const QString& name, QRect bounds) {
    return placed(new RateSpin(page), name, bounds);
}

QCheckBox* checkbox(QWidget* page, const QString& name, const QString& text, QRect bounds,
                    bool checked) {
    // The initial state is set before any handler is connected, so it runs no handler.
    auto* box = placed(new QCheckBox(text, page), name, bounds);
    box->setChecked(checked);
    return box;
}

QPlainTextEdit* memobox(QWidget* page, const QString& name) {
    // Read-only, with a scroll bar always shown and an arrow cursor over the text.
    auto* m = new QPlainTextEdit(page);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->viewport()->setCursor(Qt::ArrowCursor);
    return m;
}

// A two-column key/value grid: whole-row selection, no editing, no row numbers.
QTableView* grid(QWidget* page, const QString& name, RowsModel* model, int keywidth, int valuewidth,
                 int textcolumn) {
    auto* view = new QTableView(page);
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Row height is the font's line height plus 4 pixels: a 14-pixel font gives 18-pixel rows.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setHighlightSections(false);
    // Both widths are set first; the text column's then gives way to the Stretch mode set below.
    view->setColumnWidth(0, keywidth);
    view->setColumnWidth(1, valuewidth);
    // The text column takes what the scroll bar leaves, so the chance always shows whole.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->horizontalHeader()->setSectionResizeMode(textcolumn, QHeaderView::Stretch);
    // A label too long for its column keeps its end, where the ID stands.
    view->setTextElideMode(Qt::ElideMiddle);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    return view;
}

}  // namespace

// The signal's arguments are dropped, so any no-argument member can be bound; with this as the
// context, Qt removes the connection when the window is destroyed.
template <class Sender, class Signal, class Handler>
void Tmain::bind(Sender* sender, Signal signal, Handler handler) {
    connect(sender, signal, this, [this, handler] { guard_.run([&] { (this->*handler)(); }); });
}

// Delegates with the Qt tray back end and the X11 hot key.
Tmain::Tmain(Application& app, Dialogs& dialogs, QWidget* parent)
    : Tmain(app, dialogs, qttraybackend(), x11hotkey(), parent) {}

Tmain::Tmain(Application& app, Dialogs& dialogs, std::unique_ptr<TrayBackend> tray,
             std::unique_ptr<GlobalHotkey> hotkey, QWidget* parent)
    : QMainWindow(parent),
      app_(app),
      dialogs_(dialogs),
      guard_(dialogs),
      dbpath_(kDefaultDbPath),
      decimal_(localedecimal()),
      hotkey_(std::move(hotkey)) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(displaytext(kMainCaption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(sansfont(11));

    // The lambdas read mobs_ and items_ by row at call time, so the models show whatever those
    // vectors hold when asked.
    monstermodel_ = new PickerModel(
        [this](std::size_t row) { return pickerEntry(mobs_[row].name2(), mobs_[row].id); }, this);
    itemmodel_ = new PickerModel(
        [this](std::size_t row) { return pickerEntry(items_[row].name2(), items_[row].id); }, this);
    // The monster grid starts with one empty row, the item grid with none.
    kimmodel_ =
        new RowsModel({QStringLiteral("Item name"), QStringLiteral("Chance")}, {Row{}}, this);
    itmmodel_ = new RowsModel({QStringLiteral("Chance"), QStringLiteral("Monster")}, {}, this);

    auto* client = new QWidget(this);
    // The client area is fixed at 500 by 301, and the SetFixedSize constraint keeps the window at
    // its size hint, so the user cannot resize it.
    client->setFixedSize(500, 301);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    pagez = placed(new QTabWidget(client), QStringLiteral("pagez"), {0, 0, 499, 297});
    pagez->setTabPosition(QTabWidget::South);
    const QStringList pages = {QStringLiteral("Monsters"), QStringLiteral("Items"),
                               QStringLiteral("Settings")};
    const QStringList names = {QStringLiteral("mons"), QStringLiteral("iteminf"),
                               QStringLiteral("options")};
    // The tabs are added first, since each builder below finds its page through pagez->widget(i).
    for (int i = 0; i < pages.size(); ++i) {
        auto* page = new QWidget;
        page->setObjectName(names[i]);
        pagez->addTab(page, pages[i]);
    }
    buildmonsters(pagez->widget(0));
    builditems(pagez->widget(1));
    buildsettings(pagez->widget(2));
    buildmenus();
    // Popups attach to kim, itm and itmin, so they must be built after the pages; a null owner
    // would get no context menu connection.
    buildpopups();

    // A 1 ms timer that init starts when Start minimised is checked; Mintaimah stops it on its
    // first timeout, so the window minimises once, after init has returned to the event loop.
    minstart = new QTimer(this);
    minstart->setObjectName(QStringLiteral("minstart"));
    minstart->setInterval(1);
    bind(minstart, &QTimer::timeout, &Tmain::Mintaimah);

    // Built after buildpopups, since it takes syspopup.
    Systray = new TSystray(app_, std::move(tray), this);
    Systray->setHint(displaytext(kTrayHint));
    Systray->setPopupMenu(syspopup);
    // The hot key's identifier is ignored; every press goes to WMHotKey under the guard.
    hotkey_->setonpressed([this](int) { guard_.run([this] { WMHotKey(); }); });

    namefind_ = new NameFind(this);
    // A reload from disk waits while a box is open or the program is in the tray.
    reloader_ = new Reloader(
        [this] { return QApplication::activeModalWidget() == nullptr && !app_.minimised(); },
        [this] { guard_.run([this] { reloaddbClick(); }); }, this);
}

// final reads the widgets to write the settings, so it runs here while they exist; Qt deletes the
// child widgets later, in the base class destructor.
Tmain::~Tmain() {
    guard_.run([this] { final(); });
    // Before the hot key it works on: the widgets' last focus changes come later.
    delete hotkeychoice_;
}

// Either window may stay unset: init, Splash1Click and About2Click check the pointers before use.
void Tmain::setwindows(Tsplash& splash, Taboutform& aboutform) {
    splash_ = &splash;
    aboutform_ = &aboutform;
}

void Tmain::buildmonsters(QWidget* page) {
    label(page, QStringLiteral("Label1"), QStringLiteral("Monster picker:"), {12, 11},
          sansfont(13, true));
    monstain = placed(new QComboBox(page), QStringLiteral("monstain"), {125, 9, 204, 21});
    monstain->setModel(monstermodel_);
    monstain->setEditable(false);
    // Sized by its bounds, never by its (possibly huge) contents.
    monstain->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the combo asks for room for 10 characters, whatever its entries
    // hold.
    monstain->setMinimumContentsLength(10);
    // The cast is checked, so a view other than a list skips the uniform-size hint.
    if (auto* list = qobject_cast<QListView*>(monstain->view())) {
        list->setUniformItemSizes(true);
    }
    // activated fires only on the user's choice, not on a selection made from code.
    bind(monstain, &QComboBox::activated, &Tmain::mitdobclick);

    mitdob =
        button(page, QStringLiteral("mitdob"), QStringLiteral("Search by ID"), {349, 9, 92, 22});
    bind(mitdob, &QPushButton::clicked, &Tmain::SID);

    // Key column 355 and value column 72 within a 433-wide grid; column 0 stretches to fill the
    // rest.
    kim = grid(page, QStringLiteral("kim"), kimmodel_, 355, 72, 0);
    kim->setGeometry(21, 41, 433, 121);
    memo = memobox(page, QStringLiteral("memo"));
    memo->setGeometry(48, 168, 385, 81);
    bind(kim, &QTableView::doubleClicked, &Tmain::Aktulistrgytulajdonsgai1Click);
}

void Tmain::builditems(QWidget* page) {
    itmin = new QListView(page);
    itmin->setObjectName(QStringLiteral("itmin"));
    itmin->setModel(itemmodel_);
    itmin->setUniformItemSizes(true);
    itmin->setTextElideMode(Qt::ElideMiddle);
    itmin->setSelectionMode(QAbstractItemView::SingleSelection);
    itmin->setEditTriggers(QAbstractItemView::NoEditTriggers);
    itmin->setContextMenuPolicy(Qt::CustomContextMenu);
    // The window filters the list's key presses; see eventFilter for Enter.
    itmin->installEventFilter(this);
    bind(itmin, &QListView::doubleClicked, &Tmain::iteminfo);

    // Wide enough for "Certain." and "- MVP -" at the window's font.
    const int chancewidth =
        std::max(43, fontMetrics().horizontalAdvance(QStringLiteral("Certain.")) + 12);
    // Column 1 is passed as the stretch column, then made interactive on the next lines.
    itm = grid(page, QStringLiteral("itm"), itmmodel_, chancewidth, 128, 1);
    // Monster labels show whole: the column grows past the grid and scrolls.
    itm->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    itm->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    itm->setTextElideMode(Qt::ElideNone);
    bind(itm, &QTableView::doubleClicked, &Tmain::Aktulisszrnytulajdonsgai1Click);
    itemdesc = memobox(page, QStringLiteral("itemdesc"));

    apply = new QPushButton(QStringLiteral("Refresh"), page);
    apply->setObjectName(QStringLiteral("apply"));
    apply->setEnabled(false);
    bind(apply, &QPushButton::clicked, &Tmain::itemrefresh);

    rend = new QGroupBox(QStringLiteral("Sort"), page);
    rend->setObjectName(QStringLiteral("rend"));
    // Button ids are 0 for "Database like" and 1 for "Alphabetical", the values setsort and
    // sortindex use.
    rendgroup = new QButtonGroup(rend);
    const QStringList sorts = {QStringLiteral("Database like"), QStringLiteral("Alphabetical")};
    for (int i = 0; i < sorts.size(); ++i) {
        auto* option =
            placed(new QRadioButton(sorts[i], rend), sorts[i], {6, 17 + 15 * i, 104, 15});
        rendgroup->addButton(option, i);
    }
    // Checked before the connection below, so building runs no Refvalt.
    rendgroup->button(0)->setChecked(true);
    // idToggled fires for the button turned off and the one turned on; acting only on the checked
    // one runs Refvalt once per change.
    connect(rendgroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            guard_.run([this] { Refvalt(); });
        }
    });

    szures = new QGroupBox(QStringLiteral("Filter"), page);
    szures->setObjectName(QStringLiteral("szures"));
    const std::pair<QCheckBox**, QString> filters[] = {
        {&itemcons, QStringLiteral("Consumable")}, {&itemarmor, QStringLiteral("Armors")},
        {&itemweap, QStringLiteral("Weapons")},    {&itemcards, QStringLiteral("Cards")},
        {&itemetc, QStringLiteral("ETC")},         {&itempet, QStringLiteral("Pet eggs, armors")},
    };
    const QStringList filternames = {QStringLiteral("itemcons"), QStringLiteral("itemarmor"),
                                     QStringLiteral("itemweap"), QStringLiteral("itemcards"),
                                     QStringLiteral("itemetc"),  QStringLiteral("itempet")};
    int i = 0;
    for (const auto& [box, caption] : filters) {
        *box = checkbox(szures, filternames[i], caption, {6, 19 + 16 * i, 105, 16}, true);
        bind(*box, &QCheckBox::toggled, &Tmain::Refvalt);
        ++i;
    }

    itmkeres = new QPushButton(QStringLiteral("Show info"), page);
    itmkeres->setObjectName(QStringLiteral("itmkeres"));
    bind(itmkeres, &QPushButton::clicked, &Tmain::iteminfo);
    itsid = new QPushButton(QStringLiteral("Search by ID"), page);
    itsid->setObjectName(QStringLiteral("itsid"));
    bind(itsid, &QPushButton::clicked, &Tmain::itsidClick);

    // The items page's widgets were created without positions; the layout places them.
    applylayout(kSecondaryLayout);
}

void Tmain::buildsettings(QWidget* page) {
    const QFont serif15 = seriffont(15, true);
    const QFont serif16 = seriffont(16, true);
    label(page, QStringLiteral("Label3"), QStringLiteral("Settings"), {208, 8},
          seriffont(21, true, true));
    label(page, QStringLiteral("Label2"), QStringLiteral("Drop rate:"), {40, 41}, serif15);
    dobas = spinedit(page, QStringLiteral("dobas"), {118, 41, 49, 22});
    label(page, QStringLiteral("Label5"), QStringLiteral("Base XP rate:"), {17, 70}, serif15);
    basexp = spinedit(page, QStringLiteral("basexp"), {118, 72, 49, 22});
    // Each base rate change copies into the job rate while bjsame is checked.
    bind(basexp, &QSpinBox::valueChanged, &Tmain::Setjob);
    Label9 =
        label(page, QStringLiteral("Label9"), QStringLiteral("Job XP rate:"), {28, 101}, serif15);
    jobxp = spinedit(page, QStringLiteral("jobxp"), {118, 101, 49, 22});
    label(page, QStringLiteral("Label10"), QStringLiteral("Same as base XP:"), {15, 129}, serif15);
    bjsame = checkbox(page, QStringLiteral("bjsame"), {}, {141, 129, 17, 17}, true);
    bind(bjsame, &QCheckBox::toggled, &Tmain::bjsameClick);

    label(page, QStringLiteral("Label7"), QStringLiteral("Database files' path:"), {248, 56},
          serif16);
    auto* hint = label(page, QStringLiteral("Label8"),
                       QStringLiteral("(You can also give relative paths)"), {239, 80}, font());
    hint->setAlignment(Qt::AlignCenter);
    ed_dbpath = placed(new QLineEdit(page), QStringLiteral("ed_dbpath"), {232, 96, 137, 21});
    changedb =
        button(page, QStringLiteral("changedb"), QStringLiteral("Change"), {376, 96, 57, 21});
    bind(changedb, &QPushButton::clicked, &Tmain::changedbClick);
    status = placed(new QLabel(QStringLiteral("Status: OK"), page), QStringLiteral("status"),
                    {256, 120, 121, 13});
    status->setAlignment(Qt::AlignCenter);

    QLabel* label6 =
        label(page, QStringLiteral("Label6"),
              QStringLiteral("Bind ALT+CTRL+F5 to quick show/hide:"), {83, 160}, serif16);
    // The choice takes the label it may change and is parented to the window; the destructor
    // deletes it before the hot key.
    hotkeychoice_ = new HotkeyChoice(*hotkey_, page, label6, this);
    HKenable = checkbox(page, QStringLiteral("HKenable"), {}, {373, 158, 25, 25}, true);
    bind(HKenable, &QCheckBox::toggled, &Tmain::hotkey_handle);
    label(page, QStringLiteral("Label11"), QStringLiteral("Start program minimized:"), {190, 181},
          serif16);
    stmin = checkbox(page, QStringLiteral("stmin"), {}, {373, 180, 25, 25}, false);
    label(page, QStringLiteral("Label12"), QStringLiteral("Instant itemrefresh:"), {224, 203},
          serif16);
    // Built unchecked while the Autorefresh fallback is true, so loading the default fires toggled
    // and runs autorefrClick.
    autorefr = checkbox(page, QStringLiteral("autorefr"), {}, {373, 200, 25, 25}, false);
    bind(autorefr, &QCheckBox::toggled, &Tmain::autorefrClick);

    auto* note = placed(
        new QLabel(QStringLiteral("Note: some changes require a new search to take effect."), page),
        QStringLiteral("Label4"), {15, 224, 202, 37});
    note->setFont(seriffont(16));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    defaultz =
        button(page, QStringLiteral("defaultz"), QStringLiteral("Defaults"), {312, 240, 81, 25});
    bind(defaultz, &QPushButton::clicked, &Tmain::defaultzClick);
    ment = button(page, QStringLiteral("ment"), QStringLiteral("Save"), {408, 240, 81, 25});
    bind(ment, &QPushButton::clicked, &Tmain::Mentclick);
}

void Tmain::buildmenus() {
    const auto entry = [this](QMenu* menu, const QString& name, const QString& caption,
                              QKeySequence shortcut, void (Tmain::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        bind(action, &QAction::triggered, handler);
        return action;
    };
    // Alt+key shortcuts: Alt+1 to Alt+3 switch pages, Alt+5 and Alt+6 show info, Alt+M minimises.
    const auto alt = [](Qt::Key key) { return QKeySequence(Qt::ALT | key); };

    QMenu* general = menuBar()->addMenu(QStringLiteral("General"));
    general->setObjectName(QStringLiteral("Fjl1"));
    entry(general, QStringLiteral("Szrnyek1"), QStringLiteral("Monsters"), alt(Qt::Key_1),
          &Tmain::Szrnyek1Click);
    entry(general, QStringLiteral("Rgyak1"), QStringLiteral("Items"), alt(Qt::Key_2),
          &Tmain::Rgyak1Click);
    entry(general, QStringLiteral("Opcik1"), QStringLiteral("Settings"), alt(Qt::Key_3),
          &Tmain::Opcik1Click);
    entry(general, QStringLiteral("reloaddb"), QStringLiteral("Reload database"),
          QKeySequence(Qt::Key_F5), &Tmain::reloaddbClick);
    entry(general, QStringLiteral("choosedb"), QStringLiteral("Choose database folder..."),
          QKeySequence(Qt::CTRL | Qt::Key_O), &Tmain::choosedbClick);
    entry(general, QStringLiteral("Minimalizsl1"), QStringLiteral("Minimize"), alt(Qt::Key_M),
          &Tmain::Minimalizsl1Click);
    entry(general, QStringLiteral("Kilps1"), QStringLiteral("Exit"), {}, &Tmain::Kilps1Click);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("Lehetsgek1"));
    Aktulisszrnytulajdonsgai1 = entry(tools, QStringLiteral("Aktulisszrnytulajdonsgai1"),
                                      QStringLiteral("Info about selected monster"), alt(Qt::Key_5),
                                      &Tmain::Aktulisszrnytulajdonsgai1Click);
    Aktulistrgytulajdonsgai1 = entry(tools, QStringLiteral("Aktulistrgytulajdonsgai1"),
                                     QStringLiteral("Info about selected item"), alt(Qt::Key_6),
                                     &Tmain::Aktulistrgytulajdonsgai1Click);
    entry(tools, QStringLiteral("monstername"), QStringLiteral("Search monster by name"), {},
          &Tmain::monsternameClick);
    entry(tools, QStringLiteral("itemname"), QStringLiteral("Search item by name"), {},
          &Tmain::itemnameClick);
    // Ctrl+F has no menu entry; the shortcut alone runs findnameKey.
    auto* findkey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    findkey->setObjectName(QStringLiteral("findname"));
    bind(findkey, &QShortcut::activated, &Tmain::findnameKey);

    QMenu* layouts = menuBar()->addMenu(QStringLiteral("Item Tab Layout"));
    layouts->setObjectName(QStringLiteral("ItemTabLayout1"));
    // The check marks are the handlers' to set: undo Qt's own toggle before they run.
    const auto layoutentry = [&](const QString& name, const QString& caption,
                                 void (Tmain::*handler)()) {
        QAction* action = layouts->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(true);
        // Slots run in connection order, so this undo happens before the handler bound on the next
        // line.
        connect(action, &QAction::triggered, this,
                [action] { action->setChecked(!action->isChecked()); });
        bind(action, &QAction::triggered, handler);
        return action;
    };
    Original1 = layoutentry(QStringLiteral("Original1"), QStringLiteral("Original"),
                            &Tmain::Original1Click);
    Secondary1 = layoutentry(QStringLiteral("Secondary1"), QStringLiteral("Secondary"),
                             &Tmain::Secondary1Click);

    QMenu* about = menuBar()->addMenu(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("About1"));
    entry(about, QStringLiteral("Splash1"), QStringLiteral("Splash!"), {}, &Tmain::Splash1Click);
    entry(about, QStringLiteral("About2"), QStringLiteral("Orvel..."), {}, &Tmain::About2Click);
}

void Tmain::buildpopups() {
    // A list or grid reports the request's point in its viewport's coordinates.
    const auto popup = [this](const QString& name, QAbstractScrollArea* owner) {
        auto* menu = new QMenu(this);
        menu->setObjectName(name);
        // The tray menu gets a null owner and so no context menu connection; TSystray shows it
        // instead.
        if (owner != nullptr) {
            connect(owner, &QWidget::customContextMenuRequested, menu,
                    [menu, owner](QPoint at) { menu->popup(owner->viewport()->mapToGlobal(at)); });
        }
        return menu;
    };
    const auto entry = [this](QMenu* menu, const QString& name, const QString& caption,
                              void (Tmain::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        bind(action, &QAction::triggered, handler);
    };

    pop_monsdrp = popup(QStringLiteral("pop_monsdrp"), kim);
    entry(pop_monsdrp, QStringLiteral("rgytulajdonsgai1"), QStringLiteral("&Info from this item"),
          &Tmain::Aktulistrgytulajdonsgai1Click);
    entry(pop_monsdrp, QStringLiteral("cselitem"), QStringLiteral("Copy &selected item"),
          &Tmain::cselitemClick);
    entry(pop_monsdrp, QStringLiteral("callitem"), QStringLiteral("Copy &all items"),
          &Tmain::callitemClick);

    pop_itdrp = popup(QStringLiteral("pop_itdrp"), itm);
    entry(pop_itdrp, QStringLiteral("Szrnytulajdonsgai1"),
          QStringLiteral("&Info from this monster"), &Tmain::Aktulisszrnytulajdonsgai1Click);
    entry(pop_itdrp, QStringLiteral("cselmons"), QStringLiteral("Copy &selected monster"),
          &Tmain::cselmonsClick);
    entry(pop_itdrp, QStringLiteral("callmons"), QStringLiteral("Copy &all monsters"),
          &Tmain::callmonsClick);

    pop_itm = popup(QStringLiteral("pop_itm"), itmin);
    entry(pop_itm, QStringLiteral("F1"), QStringLiteral("Show info"), &Tmain::iteminfo);
    entry(pop_itm, QStringLiteral("SearchbyID1"), QStringLiteral("Search by ID"),
          &Tmain::itsidClick);
    entry(pop_itm, QStringLiteral("Frissts1"), QStringLiteral("Refresh"), &Tmain::itemrefresh);

    // Shown on the tray icon.
    syspopup = popup(QStringLiteral("syspopup"), nullptr);
    // Show toggles between shown and hidden, like the hot key.
    entry(syspopup, QStringLiteral("Show1"), QStringLiteral("Show"), &Tmain::Showhide);
    entry(syspopup, QStringLiteral("Exit1"), QStringLiteral("Exit"), &Tmain::Kilps1Click);
}

// Start-up: each step may raise an error, which ends the sequence; the window
// appears all the same.
void Tmain::init() {
    if (splash_) {
        // The splash, when set, comes before any setting is read.
        splash_->showmodal();
    }
    pagez->setCurrentIndex(0);
    // Settings are read first, so dbpath_handle and hotkey_handle act on the loaded folder and
    // switch.
    ini_loadup();
    dbpath_handle();
    hotkey_handle();
    // Focus is given only to an enabled picker.
    if (monstain->isEnabled()) {
        monstain->setFocus();
    }
    if (stmin->isChecked() && !startshown_) {
        minstart->start();
    }
}

// The hot key is released before the settings are written, so a failure while writing cannot leave
// it registered.
void Tmain::final() {
    hotkey_->unregisterkey(HOTKEY_ID);
    ini_write();
}

void Tmain::showEvent(QShowEvent* event) {
    if (!initdone_) {
        initdone_ = true;
        if (const QScreen* where = screen()) {
            // Moves by the gap between the screen's centre and the frame's: with a screen centre
            // of (960, 540), a frame centre of (300, 200) and a position of (250, 150), the window
            // goes to (910, 490).
            move(where->availableGeometry().center() - frameGeometry().center() + pos());
        }
        guard_.run([this] { init(); });
        started_ = true;
        // Once the window shows, as the user would see it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                for (; waitingtoggles_ > 0; --waitingtoggles_) {
                    toggleasked();
                }
            },
            Qt::QueuedConnection);
    }
    QMainWindow::showEvent(event);
}

void Tmain::toggleasked() {
    // Before the first show, requests are only counted; showEvent replays them.
    if (!started_) {
        ++waitingtoggles_;
        return;
    }
    guarded([this] { Showhide(); });
}

void Tmain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        // The decimal separator is read again whenever the system locale changes.
        decimal_ = localedecimal();
    }
    // The title bar's minimise and the task bar's restore go through the
    // application object, as the menu's do.
    if (event->type() == QEvent::WindowStateChange) {
        // Comparing with app_.minimised() means a state change the application object already
        // reflects calls nothing further.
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
void Tmain::closeEvent(QCloseEvent* event) {
    // The base class decides first; the program quits only if the close was accepted.
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        QCoreApplication::quit();
    }
}

bool Tmain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == itmin && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter both reach itminKeyPress as 13; the event is then passed
        // on to the base class filter rather than consumed here.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guard_.run([this] { itminKeyPress(13); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tmain::Szrnyek1Click() {
    pagez->setCurrentIndex(0);
    // Focus goes to the picker only when it is enabled.
    if (monstain->isEnabled()) {
        monstain->setFocus();
    }
}

void Tmain::Rgyak1Click() {
    pagez->setCurrentIndex(1);
    if (itmin->isEnabled()) {
        itmin->setFocus();
    }
}

void Tmain::Opcik1Click() {
    pagez->setCurrentIndex(2);
}

void Tmain::Minimalizsl1Click() {
    app_.minimise();
}

void Tmain::Kilps1Click() {
    close();
}

void Tmain::Mintaimah() {
    // Stopped first, so the 1 ms timer minimises only once.
    minstart->stop();
    Minimalizsl1Click();
}

void Tmain::Showhide() {
    showhide(app_, *Systray);
}

// Where the key cannot be global, the Settings page says so.
void Tmain::hotkey_handle() {
    hotkeychoice_->bind(HKenable->isChecked());
}

// Only one hot key is registered: any identifier means show or hide.
void Tmain::WMHotKey() {
    Showhide();
}

void Tmain::Splash1Click() {
    if (splash_) {
        // Unlike init's modal splash, this one is shown without blocking.
        splash_->shownonblocking();
    }
}

void Tmain::About2Click() {
    // Both windows must be set; without either, the menu entry does nothing.
    if (aboutform_ && splash_) {
        velmora::About2Click(*aboutform_, *splash_, this);
    }
}

}  // namespace velmora
