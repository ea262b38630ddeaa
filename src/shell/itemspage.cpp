/*
 * Builds the items tab: a filtered, sortable list of items, a grid of the monsters that drop the
 * picked item with a menu to open or copy them, and the item's description. A change of a filter
 * or of the sort either rebuilds the list at once or enables Refresh, as instantRefresh says; a
 * refresh reloads the items from the database folder and refills the list. Two fixed layouts give
 * every control its bounds and anchors, and each placement also refits the monster column,
 * rechains the tab order and emits layoutApplied. settingKeys ties the filters, the sort and the
 * layout to stored text, and user actions run through the ErrorGuard.
 */
#include "shell/itemspage.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>

#include "shell/controls.h"
#include "shell/decimalsymbol.h"
#include "shell/errorguard.h"
#include "shell/keyboardaccess.h"
#include "shell/models.h"
#include "shell/platform/clipboard.h"
#include "shell/platform/dialogs.h"
#include "shell/settingtext.h"
#include "views/itemview.h"
#include "views/numtext.h"
#include "views/reports.h"
#include "views/search.h"

namespace velmora {

namespace {

// How each control follows the page's growth in one layout, in the order of
// ItemTabBounds: the lists and the description grow, the rest keeps to its corner.
struct ItemTabAnchors {
    // The constants below are brace-initialised in declaration order, so each of their eight
    // entries belongs to the field in the same position; reordering the fields reassigns them.
    Anchor itemPicker, showItemButton, searchItemIdButton, droppersGrid, itemDescription,
        refreshButton, filterGroup, sortGroup;
};
// The list and the description share the width beside the filters with the
// droppers; the list takes most of the height the page gains.
constexpr ItemTabAnchors kOriginalAnchors{{.growX = 0.5, .growY = 0.6},
                                          {.moveX = 0.5},
                                          {.moveX = 0.5},
                                          {.growX = 0.5, .growY = 1, .moveX = 0.5},
                                          {.growX = 0.5, .growY = 0.4, .moveY = 0.6},
                                          {},
                                          {},
                                          {}};
// The list runs down the left side with its buttons under it; the filters
// keep to the right edge.
constexpr ItemTabAnchors kSecondaryAnchors{{.growX = 0.5, .growY = 1},
                                           {.moveY = 1},
                                           {.moveY = 1},
                                           {.growX = 0.5, .growY = 0.6, .moveX = 0.5},
                                           {.growX = 0.5, .growY = 0.4, .moveX = 0.5, .moveY = 0.6},
                                           {.moveX = 1},
                                           {.moveX = 1},
                                           {.moveX = 1}};

}  // namespace

ItemsPage::ItemsPage(Database& database, Dialogs& dialogs, ErrorGuard& guard,
                     std::function<Rates()> rates, std::function<bool()> instantRefresh,
                     QWidget* parent)
    : QWidget(parent),
      database_(database),
      dialogs_(dialogs),
      guard_(guard),
      rates_(std::move(rates)),
      instantRefresh_(std::move(instantRefresh)),
      pickerModel_(new PickerModel(
          [this](std::size_t row) {
              // The model builds each entry text from the item at that index of database_.items.
              return pickerEntry(database_.items[row].name2(), database_.items[row].id);
          },
          this)),
      droppersModel_(
          new RowsModel({QStringLiteral("Chance"), QStringLiteral("Monster")}, {}, this)),
      itemPicker_(new QListView(this)),
      itemDescription_(nullptr),
      refreshButton_(new QPushButton(QStringLiteral("Refresh"), this)),
      sortGroup_(new QGroupBox(QStringLiteral("Sort"), this)),
      sortButtons_(new QButtonGroup(sortGroup_)),
      filterGroup_(new QGroupBox(QStringLiteral("Filter"), this)),
      showItemButton_(new QPushButton(QStringLiteral("Show info"), this)),
      searchItemIdButton_(new QPushButton(QStringLiteral("Search by ID"), this)) {
    setObjectName(QStringLiteral("itemsPage"));

    itemPicker_->setObjectName(QStringLiteral("itemPicker"));
    nameControl(itemPicker_, QStringLiteral("Item list"));
    itemPicker_->setModel(pickerModel_);
    itemPicker_->setUniformItemSizes(true);
    itemPicker_->setTextElideMode(Qt::ElideMiddle);
    itemPicker_->setSelectionMode(QAbstractItemView::SingleSelection);
    itemPicker_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    itemPicker_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Enter on the list shows the item.
    itemPicker_->installEventFilter(this);
    // A double click shows the item as Show info does, with errors going to the guard.
    connectGuarded(guard_, itemPicker_, &QListView::doubleClicked, this,
                   &ItemsPage::showPickedItem);

    // Wide enough for "Certain." and "- MVP -" at the window's font.
    const int chanceWidth =
        std::max(43, fontMetrics().horizontalAdvance(QStringLiteral("Certain.")) + 12);
    // The chance column is at least 43 pixels: if "Certain." advances 40 pixels, it is 52.
    droppersGrid_ =
        addGrid(this, QStringLiteral("droppersGrid"), droppersModel_, chanceWidth, 128, 1);
    // Monster labels show whole: the column grows past the grid and scrolls.
    droppersGrid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    droppersGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    droppersGrid_->setTextElideMode(Qt::ElideNone);
    // Resizes of the grid's viewport reach eventFilter, which refits the monster column.
    droppersGrid_->viewport()->installEventFilter(this);
    connectGuarded(guard_, droppersGrid_, &QTableView::doubleClicked, this,
                   &ItemsPage::openMonsterOfSelectedDropper);
    nameControl(droppersGrid_, QStringLiteral("Monsters that drop the item"));
    itemDescription_ = addMemo(this, QStringLiteral("itemDescription"));
    nameControl(itemDescription_, QStringLiteral("Item description"));

    refreshButton_->setObjectName(QStringLiteral("refreshButton"));
    // Starts disabled; only an option change without instant refresh enables it.
    refreshButton_->setEnabled(false);
    connectGuarded(guard_, refreshButton_, &QPushButton::clicked, this,
                   &ItemsPage::refreshItemList);

    sortGroup_->setObjectName(QStringLiteral("sortGroup"));
    const QString sorts[] = {QStringLiteral("Database like"), QStringLiteral("Alphabetical")};
    const QString sortNames[] = {QStringLiteral("databaseOrderButton"),
                                 QStringLiteral("alphabeticalOrderButton")};
    // The button ids 0 and 1 are the sort indexes that sortIndex and setSortIndex use.
    for (int i = 0; i < 2; ++i) {
        auto* option =
            placed(new QRadioButton(sorts[i], sortGroup_), sortNames[i], {6, 17 + 15 * i, 104, 15});
        sortButtons_->addButton(option, i);
    }
    // Checked before the signal is connected, so the default choice does not refresh the list.
    sortButtons_->button(0)->setChecked(true);
    // idToggled fires both for the button turning off and for the one turning on; only the latter
    // counts, so one change refreshes once.
    connect(sortButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            guard_.run([this] { itemListOptionsChanged(); });
        }
    });

    buildFilters();

    showItemButton_->setObjectName(QStringLiteral("showItemButton"));
    connectGuarded(guard_, showItemButton_, &QPushButton::clicked, this,
                   &ItemsPage::showPickedItem);
    searchItemIdButton_->setObjectName(QStringLiteral("searchItemIdButton"));
    connectGuarded(guard_, searchItemIdButton_, &QPushButton::clicked, this, &ItemsPage::askItemId);

    // After the grid and the list exist, since the menus attach to them.
    buildMenus();
    // Positions every control so the page has geometry from the start; clearing placedLayout_
    // below keeps the first useSecondaryLayout from being skipped as already placed.
    place(ItemTabLayout::Secondary, kSecondaryBounds);
    placedLayout_.reset();  // the layout stands, but neither is chosen yet
}

ItemsPage::~ItemsPage() = default;

void ItemsPage::buildFilters() {
    filterGroup_->setObjectName(QStringLiteral("filterGroup"));
    const std::pair<QString, QString> filters[] = {
        {QStringLiteral("consumableFilter"), QStringLiteral("Consumable")},
        {QStringLiteral("armorFilter"), QStringLiteral("Armors")},
        {QStringLiteral("weaponFilter"), QStringLiteral("Weapons")},
        {QStringLiteral("cardFilter"), QStringLiteral("Cards")},
        {QStringLiteral("etcFilter"), QStringLiteral("ETC")},
        {QStringLiteral("petFilter"), QStringLiteral("Pet eggs, armors")},
    };
    // filters_ and the table must both have six entries: each box sits 16 pixels below the last,
    // from 19.
    for (std::size_t i = 0; i < filters_.size(); ++i) {
        const int top = 19 + 16 * static_cast<int>(i);
        filters_[i] =
            addCheckBox(filterGroup_, filters[i].first, filters[i].second, {6, top, 105, 16}, true);
        // Each toggle goes to itemListOptionsChanged, which refreshes or enables Refresh.
        connectGuarded(guard_, filters_[i], &QCheckBox::toggled, this,
                       &ItemsPage::itemListOptionsChanged);
    }
}

void ItemsPage::buildMenus() {
    // Connects a new menu action to a member handler through the guard.
    const auto entry = [this](QMenu* menu, const QString& name, const QString& caption,
                              void (ItemsPage::*handler)()) {
        connectGuarded(guard_, addMenuEntry(menu, name, caption), &QAction::triggered, this,
                       handler);
    };
    droppersMenu_ = addPopupMenu(this, QStringLiteral("droppersMenu"), droppersGrid_);
    entry(droppersMenu_, QStringLiteral("infoFromThisMonsterAction"),
          QStringLiteral("&Info from this monster"), &ItemsPage::openMonsterOfSelectedDropper);
    entry(droppersMenu_, QStringLiteral("copySelectedDropperAction"),
          QStringLiteral("Copy &selected monster"), &ItemsPage::copySelectedDropper);
    entry(droppersMenu_, QStringLiteral("copyAllDroppersAction"),
          QStringLiteral("Copy &all monsters"), &ItemsPage::copyAllDroppers);

    itemPickerMenu_ = addPopupMenu(this, QStringLiteral("itemPickerMenu"), itemPicker_);
    entry(itemPickerMenu_, QStringLiteral("showItemAction"), QStringLiteral("Show info"),
          &ItemsPage::showPickedItem);
    entry(itemPickerMenu_, QStringLiteral("searchItemIdAction"), QStringLiteral("Search by ID"),
          &ItemsPage::askItemId);
    entry(itemPickerMenu_, QStringLiteral("refreshItemListAction"), QStringLiteral("Refresh"),
          &ItemsPage::refreshItemList);
}

bool ItemsPage::eventFilter(QObject* watched, QEvent* event) {
    // The monster column follows the droppers' width, also a width the grid
    // takes only once its page shows.
    if (watched == droppersGrid_->viewport() && event->type() == QEvent::Resize) {
        // Also runs for the first resize, when the page first shows and the grid gets its real
        // width.
        fitDroppers();
    }
    if (watched == itemPicker_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key still reaches the list, since the base filter returns false.
            guard_.run([this] { showPickedItem(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Refresh is disabled first, as the change it waited for is now applied.
void ItemsPage::refreshItemList() {
    refreshButton_->setEnabled(false);
    // The picker is reset before database_.items is reloaded; it is refilled whether loading
    // succeeds or throws, and the error is then rethrown for the guard.
    pickerModel_->reset();
    try {
        loadItems(database_.folder, database_.items);
    } catch (...) {
        listItems();
        throw;
    }
    listItems();
}

void ItemsPage::listItems() {
    // With no sort button checked, sortIndex is -1 and the list is alphabetical.
    const ItemOrder order = sortIndex() == 0 ? ItemOrder::Database : ItemOrder::Alphabetical;
    pickerModel_->reset(itemPickerRows(database_.items, filter(), order));
}

// The boxes go in the order of the filters table: consumable, armor, weapon, card, ETC, pet.
ItemFilter ItemsPage::filter() const {
    return {filters_[0]->isChecked(), filters_[1]->isChecked(), filters_[2]->isChecked(),
            filters_[3]->isChecked(), filters_[4]->isChecked(), filters_[5]->isChecked()};
}

// The description is not among them and stays enabled.
void ItemsPage::setDatabaseControlsEnabled(bool enabled) {
    for (QCheckBox* box : filters_) {
        box->setEnabled(enabled);
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{sortGroup_, refreshButton_, itemPicker_, showItemButton_,
                                         searchItemIdButton_, droppersGrid_}) {
        control->setEnabled(enabled);
    }
}

void ItemsPage::setGrowth(QSize growth) {
    placement_.apply(growth);
}

void ItemsPage::focusPicker() {
    if (itemPicker_->isEnabled()) {
        itemPicker_->setFocus();
    }
}

void ItemsPage::showPickedItem() {
    const QModelIndex current = itemPicker_->currentIndex();
    // A current row that is not selected counts as nothing picked.
    if (!current.isValid() || !itemPicker_->selectionModel()->isSelected(current)) {
        dialogs_.message(kSelectItemFirst);
        return;
    }
    // Kept for the copy actions, which name this item in their text.
    shownItemEntry_ = pickerModel_->entry(static_cast<std::size_t>(current.row()));
    showItem(shownItemEntry_);
}

void ItemsPage::showItem(const std::string& entry) {
    // Cleared first, so an entry whose id matches no item leaves the grid empty and the
    // description unchanged.
    droppersModel_->setRows({});
    const ItemRecord* item = findItem(database_.items, entryId(entry));
    if (item == nullptr) {
        return;
    }
    const std::string decimal = localeDecimal();
    // The drop rate is read each time, so the rows follow the current rates.
    std::vector<Row> rows = itemRows(item->id, database_.monsters, rates_().drop, decimal);
    if (rows.empty()) {
        // The grid is never empty: the placeholder row is what the open and copy actions test for.
        rows.emplace_back(kNotAvailable, kDroppedByNone);
    }
    showRows(droppersGrid_, droppersModel_, std::move(rows));
    // Refitted after the rows change, since the column's size hint follows its longest label.
    fitDroppers();
    showLines(itemDescription_, itemLines(*item, decimal));
}

// The monster column fills the grid, or is as wide as its longest label.
void ItemsPage::fitDroppers() {
    // With a viewport of 400 pixels and a chance column of 52, 348 are available; a longest label
    // of 420 makes the column 420 and the grid scrolls.
    const int available = droppersGrid_->viewport()->width() - droppersGrid_->columnWidth(0);
    const QAbstractItemView* view = droppersGrid_;  // the hint is public in the base
    droppersGrid_->setColumnWidth(1, std::max(available, view->sizeHintForColumn(1)));
}

void ItemsPage::askItemId() {
    // A cancelled dialog does nothing.
    if (const auto idText = dialogs_.input("Search item by ID", kIdPrompt)) {
        showItemWithId(*idText);
    }
}

void ItemsPage::showItemWithId(const std::string& idText) {
    // Only the rows now in the list are searched, so an item the filters hide reports kNoSuchId.
    const auto hit = findPickerId(database_.items, pickerModel_->rows(), idText);
    if (!hit) {
        dialogs_.message(kNoSuchId);
        return;
    }
    showEntryAt(*hit);
}

void ItemsPage::openMonsterOfSelectedDropper() {
    // The monster column's text of the selected row, empty when nothing is selected.
    const std::string value = selectedRow(droppersGrid_, droppersModel_).second;
    if (value.empty() || value == kDroppedByNone) {
        dialogs_.message(kNoMonsterToSearch);
        return;
    }
    Q_EMIT monsterWanted(cutId(value, ':'));
}

void ItemsPage::copySelectedDropper() {
    const auto [key, value] = selectedRow(droppersGrid_, droppersModel_);
    // The chance column is empty without a selection and kNotAvailable for the placeholder row.
    if (key.empty() || key == kNotAvailable) {
        dialogs_.message(kSelectValidMonster);
        return;
    }
    setClipboardText(dropperSentence(shownItemEntry_, key, value, rates_().drop));
}

void ItemsPage::copyAllDroppers() {
    // Copying all rows still needs a valid selected row.
    const std::string key = selectedRow(droppersGrid_, droppersModel_).first;
    if (key.empty() || key == kNotAvailable) {
        dialogs_.message(kOneValidMonsterNeeded);
        return;
    }
    setClipboardText(dropperListText(shownItemEntry_, rates_().drop, droppersModel_->rows()));
}

void ItemsPage::itemListOptionsChanged() {
    // Asked each time, so a change of that setting takes effect at once.
    if (instantRefresh_()) {
        refreshItemList();
    } else {
        refreshButton_->setEnabled(true);
    }
}

// An enabled Refresh means changes wait, so switching instant refresh applies them now.
void ItemsPage::instantRefreshToggled() {
    if (refreshButton_->isEnabled()) {
        refreshItemList();
    }
}

// -1 when no button is checked.
int ItemsPage::sortIndex() const {
    return sortButtons_->checkedId();
}

// Selecting an option that was not selected changes the list's options;
// selecting none changes nothing.
void ItemsPage::setSortIndex(int index) {
    // Callers pass -1, 0 or 1; QButtonGroup::button gives null for any other id.
    if (index >= 0) {
        sortButtons_->button(index)->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = sortButtons_->checkedButton()) {
        // An exclusive group keeps its checked button checked, so exclusivity is lifted for this
        // one change; idToggled then reports it unchecked, which refreshes nothing.
        sortButtons_->setExclusive(false);
        checked->setChecked(false);
        sortButtons_->setExclusive(true);
    }
}

void ItemsPage::place(ItemTabLayout layout, const ItemTabBounds& bounds) {
    // Any layout other than Secondary takes the original anchors.
    const ItemTabAnchors& anchors =
        layout == ItemTabLayout::Secondary ? kSecondaryAnchors : kOriginalAnchors;
    placement_.place(itemPicker_, bounds.itemPicker, anchors.itemPicker);
    placement_.place(showItemButton_, bounds.showItemButton, anchors.showItemButton);
    placement_.place(searchItemIdButton_, bounds.searchItemIdButton, anchors.searchItemIdButton);
    placement_.place(droppersGrid_, bounds.droppersGrid, anchors.droppersGrid);
    placement_.place(itemDescription_, bounds.itemDescription, anchors.itemDescription);
    placement_.place(refreshButton_, bounds.refreshButton, anchors.refreshButton);
    placement_.place(filterGroup_, bounds.filterGroup, anchors.filterGroup);
    placement_.place(sortGroup_, bounds.sortGroup, anchors.sortGroup);
    // Refitted because the grid's viewport may have a new width.
    fitDroppers();
    chainInReadingOrder(layout);
    // Recorded before the signal, so a slot sees the new layout as placed.
    placedLayout_ = layout;
    Q_EMIT layoutApplied(layout);
}

// Column by column, each top to bottom: in the original layout the filters,
// the list and the description under them, then the buttons and droppers; in
// the other the list and its buttons, then the droppers, the filters and the
// description under them.
void ItemsPage::chainInReadingOrder(ItemTabLayout layout) {
    // The options run six filters, the two sort buttons and Refresh.
    std::vector<QWidget*> options(filters_.begin(), filters_.end());
    options.insert(options.end(),
                   {sortButtons_->button(0), sortButtons_->button(1), refreshButton_});
    std::vector<QWidget*> order;
    if (layout == ItemTabLayout::Original) {
        order = options;
        order.insert(order.end(), {itemPicker_, itemDescription_, showItemButton_,
                                   searchItemIdButton_, droppersGrid_});
    } else {
        order = {itemPicker_, showItemButton_, searchItemIdButton_, droppersGrid_};
        order.insert(order.end(), options.begin(), options.end());
        order.push_back(itemDescription_);
    }
    chainTabOrder(order);
}

void ItemsPage::useOriginalLayout() {
    // The test is on the layout placed, not the one chosen, so a choice read from the settings is
    // still placed.
    if (placedLayout_ == ItemTabLayout::Original) {
        return;
    }
    itemTabLayout_ = ItemTabLayout::Original;
    place(ItemTabLayout::Original, kOriginalBounds);
}

void ItemsPage::useSecondaryLayout() {
    if (placedLayout_ == ItemTabLayout::Secondary) {
        return;
    }
    itemTabLayout_ = ItemTabLayout::Secondary;
    place(ItemTabLayout::Secondary, kSecondaryBounds);
}

// Any stored value other than Secondary, one out of range included, places the original layout.
void ItemsPage::applyItemTabLayout() {
    if (itemTabLayout_ == ItemTabLayout::Secondary) {
        useSecondaryLayout();
    } else {
        useOriginalLayout();
    }
}

// Each entry gives section, key, default text, a getter and a setter.
std::vector<SettingKey> ItemsPage::settingKeys() {
    const auto filterKey = [this](std::string_view key, QCheckBox* box) {
        return checkBoxSetting(guard_, "Itemsort", key, box, true);
    };
    return {
        {"Options", "ItemView", "1",
         [this] { return std::to_string(static_cast<unsigned>(itemTabLayout_)); },
         [this](std::string_view text) {
             // Stored as one byte: any number keeps its low eight bits.
             itemTabLayout_ = static_cast<ItemTabLayout>(
                 static_cast<std::uint8_t>(static_cast<std::uint32_t>(settingInt(text))));
         }},
        filterKey("Consume", filters_[0]),
        filterKey("Armor", filters_[1]),
        filterKey("Weapon", filters_[2]),
        filterKey("Cards", filters_[3]),
        filterKey("ETC", filters_[4]),
        filterKey("Pet_stuff", filters_[5]),
        {"Itemsort", "Sort", "0", [this] { return std::to_string(sortIndex()); },
         [this](std::string_view text) {
             // Clamped to the three indexes setSortIndex takes: "5" gives 1 and "-3" gives -1, no
             // button checked.
             const std::int32_t index = std::clamp(settingInt(text), -1, 1);
             guard_.assign([&] { setSortIndex(index); });
         }},
    };
}

void ItemsPage::restoreDefaultFilters() {
    for (QCheckBox* box : filters_) {
        guard_.assign([&] { box->setChecked(true); });
    }
}

void ItemsPage::restoreDefaultOrderAndLayout() {
    // The original layout is chosen and placed at once.
    guard_.assign([&] { setSortIndex(0); });
    itemTabLayout_ = ItemTabLayout::Original;
    applyItemTabLayout();
}

// Nothing without an id; an id in the list is selected and shown, an item the filters hide is
// shown without selection, and an id no longer in the items clears the grid, the description and
// the remembered entry.
void ItemsPage::reshowItem(std::optional<std::int32_t> id) {
    if (!id) {
        return;
    }
    if (const auto hit = findPickerId(database_.items, pickerModel_->rows(), std::to_string(*id))) {
        showEntryAt(*hit);
        return;
    }
    if (const ItemRecord* hidden = findItem(database_.items, *id)) {
        shownItemEntry_ = pickerEntry(hidden->name2(), hidden->id);
        showItem(shownItemEntry_);
        return;
    }
    shownItemEntry_.clear();
    droppersModel_->setRows({});
    itemDescription_->clear();
}

const std::vector<Row>& ItemsPage::dropperRows() const {
    return droppersModel_->rows();
}

// Follows the list's enabled state, which setDatabaseControlsEnabled sets.
bool ItemsPage::searchable() const {
    return itemPicker_->isEnabled();
}

QString ItemsPage::searchCaption() const {
    return QStringLiteral("Search item by name");
}

std::shared_ptr<const NameIndex> ItemsPage::nameIndex() {
    // The factory builds the index over the items and the rows now in the list.
    return nameIndex_.keep(*pickerModel_,
                           [this] { return NameIndex(database_.items, pickerModel_->rows()); });
}

std::string ItemsPage::entryAt(std::size_t position) const {
    return pickerModel_->entry(position);
}

void ItemsPage::showEntryAt(std::size_t position) {
    // setCurrentIndex also selects the row, so showPickedItem accepts it; a position past the rows
    // gives an invalid index and the select-first message.
    const QModelIndex index = pickerModel_->index(static_cast<int>(position));
    itemPicker_->setCurrentIndex(index);
    itemPicker_->scrollTo(index);
    showPickedItem();
}

}  // namespace velmora
