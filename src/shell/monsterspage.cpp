/*
 * Builds the Monsters page: a combo picker over database_.monsters through a PickerModel, a drops
 * grid on a RowsModel with a popup menu, and a description memo. Every route to a monster (a pick
 * in the combo, the ID dialog, or a name search through showEntryAt) sets the picker's index and
 * then runs showPickedMonster. That call reads the rates callback once and fills the description
 * and the drops. A row holding kNoDropKey and kNotAvailable marks a monster without drops, and the
 * open and copy actions refuse it. After a reload, shownMonsterId and then reshowMonster bring
 * back the monster that was shown.
 */
#include "shell/monsterspage.h"

#include <QAction>
#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "shell/controls.h"
#include "shell/decimalsymbol.h"
#include "shell/errorguard.h"
#include "shell/fonts.h"
#include "shell/keyboardaccess.h"
#include "shell/models.h"
#include "shell/platform/clipboard.h"
#include "shell/platform/dialogs.h"
#include "views/numtext.h"
#include "views/reports.h"
#include "views/search.h"

namespace velmora {

MonstersPage::MonstersPage(Database& database, Dialogs& dialogs, ErrorGuard& guard,
                           std::function<Rates()> rates, QWidget* parent)
    : QWidget(parent),
      database_(database),
      dialogs_(dialogs),
      guard_(guard),
      rates_(std::move(rates)),
      pickerModel_(new PickerModel(
          [this](std::size_t row) {
              // The model's row is used as an index into database_.monsters, so each entry's text
              // is made from the table when the model asks for it.
              return pickerEntry(database_.monsters[row].name2(), database_.monsters[row].id);
          },
          this)),
      dropsModel_(
          new RowsModel({QStringLiteral("Item name"), QStringLiteral("Chance")}, {Row{}}, this)),
      monsterPicker_(
          placed(new QComboBox(this), QStringLiteral("monsterPicker"), {125, 9, 204, 21})),
      searchMonsterIdButton_(addButton(this, QStringLiteral("searchMonsterIdButton"),
                                       QStringLiteral("Search by ID"), {349, 9, 92, 22})),
      dropsGrid_(addGrid(this, QStringLiteral("dropsGrid"), dropsModel_, 355, 72, 0)),
      monsterDescription_(addMemo(this, QStringLiteral("monsterDescription"))),
      dropsMenu_(addPopupMenu(this, QStringLiteral("dropsMenu"), dropsGrid_)) {
    setObjectName(QStringLiteral("monstersPage"));
    tieLabel(addLabel(this, QStringLiteral("monsterPickerLabel"), QStringLiteral("Monster picker:"),
                      {12, 11}, sansFont(13, true)),
             monsterPicker_);
    nameControl(dropsGrid_, QStringLiteral("Drops of the monster"));
    nameControl(monsterDescription_, QStringLiteral("Monster description"));
    chainTabOrder({monsterPicker_, searchMonsterIdButton_, dropsGrid_, monsterDescription_});

    monsterPicker_->setModel(pickerModel_);
    monsterPicker_->setEditable(false);
    // Sized by its bounds, never by its (possibly huge) contents.
    monsterPicker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    monsterPicker_->setMinimumContentsLength(10);
    // Only a QListView popup gets uniform item sizes, which spares it from measuring every row of
    // a long monster list.
    if (auto* list = qobject_cast<QListView*>(monsterPicker_->view())) {
        list->setUniformItemSizes(true);
    }
    // QComboBox::activated fires only on a user's choice, so the setCurrentIndex calls in
    // listMonsters and showEntryAt do not trigger it.
    connectGuarded(guard_, monsterPicker_, &QComboBox::activated, this,
                   &MonstersPage::showPickedMonster);
    connectGuarded(guard_, searchMonsterIdButton_, &QPushButton::clicked, this,
                   &MonstersPage::askMonsterId);

    dropsGrid_->setGeometry(21, 41, 433, 121);
    connectGuarded(guard_, dropsGrid_, &QTableView::doubleClicked, this,
                   &MonstersPage::openItemOfSelectedDrop);
    monsterDescription_->setGeometry(48, 168, 385, 81);

    connectGuarded(guard_,
                   addMenuEntry(dropsMenu_, QStringLiteral("infoFromThisItemAction"),
                                QStringLiteral("&Info from this item")),
                   &QAction::triggered, this, &MonstersPage::openItemOfSelectedDrop);
    connectGuarded(guard_,
                   addMenuEntry(dropsMenu_, QStringLiteral("copySelectedDropAction"),
                                QStringLiteral("Copy &selected item")),
                   &QAction::triggered, this, &MonstersPage::copySelectedDrop);
    connectGuarded(guard_,
                   addMenuEntry(dropsMenu_, QStringLiteral("copyAllDropsAction"),
                                QStringLiteral("Copy &all items")),
                   &QAction::triggered, this, &MonstersPage::copyAllDrops);
    anchorControls();
}

MonstersPage::~MonstersPage() = default;

// The drops and the description share the height the page gains and take
// its whole width; the picker and its button keep to the top left.
void MonstersPage::anchorControls() {
    // The growY shares of 0.6 and 0.4 add up to the whole height gained, and the description's
    // moveY of 0.6 matches the grid's growth.
    placement_.placeAsIs(dropsGrid_, {.growX = 1, .growY = 0.6});
    placement_.placeAsIs(monsterDescription_, {.growX = 1, .growY = 0.4, .moveY = 0.6});
}

void MonstersPage::setGrowth(QSize growth) {
    placement_.apply(growth);
}

void MonstersPage::loadMonsters() {
    // The picker is emptied before the table it indexes is reloaded, so it does not read the table
    // while the load changes it.
    pickerModel_->reset();
    try {
        velmora::loadMonsters(database_.folder, database_.monsters);
    } catch (...) {
        listMonsters();
        throw;
    }
    listMonsters();
}

void MonstersPage::listMonsters() {
    pickerModel_->reset(monsterPickerRows(database_.monsters));
    // An index of -1 leaves nothing picked, so pickedEntry returns an empty string until the user
    // chooses.
    monsterPicker_->setCurrentIndex(-1);
}

void MonstersPage::setDatabaseControlsEnabled(bool enabled) {
    // The description memo is not in this list and keeps its enabled state.
    for (QWidget* control :
         {static_cast<QWidget*>(monsterPicker_), static_cast<QWidget*>(searchMonsterIdButton_),
          static_cast<QWidget*>(dropsGrid_)}) {
        control->setEnabled(enabled);
    }
}

void MonstersPage::focusPicker() {
    if (monsterPicker_->isEnabled()) {
        monsterPicker_->setFocus();
    }
}

std::string MonstersPage::pickedEntry() const {
    const int index = monsterPicker_->currentIndex();
    // A current index of -1 means no pick and gives an empty entry, which the callers treat as
    // "none".
    return index < 0 ? std::string() : pickerModel_->entry(static_cast<std::size_t>(index));
}

void MonstersPage::showPickedMonster() {
    const std::string entry = pickedEntry();
    if (entry.empty()) {
        dialogs_.message(kChooseMonster);
        return;
    }
    // When no monster has the entry's ID, the method returns without a message and the previous
    // view stays shown.
    const MonsterRecord* monster = findMonster(database_.monsters, entryId(entry));
    if (monster == nullptr) {
        return;
    }
    // The rates are read once, so the description and the drop chances are built from the same
    // values.
    const Rates rates = rates_();
    showLines(monsterDescription_, monsterLines(*monster, rates.baseXp, rates.jobXp));
    std::vector<Row> rows = monsterRows(*monster, database_.items, rates.drop, localeDecimal());
    // A monster with no drops gets one placeholder row, whose key and value are the markers the
    // open and copy actions check.
    if (rows.empty()) {
        rows.emplace_back(kNoDropKey, kNotAvailable);
    }
    showRows(dropsGrid_, dropsModel_, std::move(rows));
}

void MonstersPage::askMonsterId() {
    // A cancelled input box gives nullopt, so nothing is searched.
    if (const auto idText = dialogs_.input("Search monster by ID", kIdPrompt)) {
        showMonsterWithId(*idText);
    }
}

void MonstersPage::showMonsterWithId(const std::string& idText) {
    // The hit is a position in the picker, not an index into the monster table.
    const auto hit = findPickerId(database_.monsters, pickerModel_->rows(), idText);
    if (!hit) {
        dialogs_.message(kNoSuchId);
        return;
    }
    showEntryAt(*hit);
}

void MonstersPage::openItemOfSelectedDrop() {
    const std::string key = selectedRow(dropsGrid_, dropsModel_).first;
    // An empty key covers both "no row selected" and the blank row, and kNoDropKey covers the
    // placeholder.
    if (key.empty() || key == kNoDropKey) {
        dialogs_.message(kSelectValidDrop);
        return;
    }
    Q_EMIT itemWanted(cutId(key, ' '));
}

void MonstersPage::copySelectedDrop() {
    const auto [key, value] = selectedRow(dropsGrid_, dropsModel_);
    // This check uses the value, not the key: the placeholder's value is kNotAvailable and a blank
    // row's value is empty.
    if (value.empty() || value == kNotAvailable) {
        dialogs_.message(kSelectValidDrop);
        return;
    }
    setClipboardText(dropSentence(pickedEntry(), key, value, rates_().drop));
}

void MonstersPage::copyAllDrops() {
    const auto& rows = dropsModel_->rows();
    // Only the first row is checked, because the placeholder or the blank row is always the grid's
    // only row.
    const std::string first = rows.empty() ? std::string() : rows.front().second;
    if (first.empty() || first == kNotAvailable) {
        dialogs_.message(kSelectValidDrop);
        return;
    }
    setClipboardText(dropListText(pickedEntry(), rates_().drop, rows));
}

std::optional<std::int32_t> MonstersPage::shownMonsterId() const {
    // This returns nullopt when nothing is picked, so reshowMonster does nothing after a reload.
    if (monsterPicker_->currentIndex() < 0) {
        return std::nullopt;
    }
    return entryId(pickedEntry());
}

void MonstersPage::reshowMonster(std::optional<std::int32_t> id) {
    if (!id) {
        return;
    }
    if (const auto hit =
            findPickerId(database_.monsters, pickerModel_->rows(), std::to_string(*id))) {
        showEntryAt(*hit);
        return;
    }
    // When the reloaded tables no longer have the monster, the view goes back to its starting
    // state: an empty memo and one blank drops row.
    monsterDescription_->clear();
    dropsModel_->setRows({Row{}});
}

const std::vector<Row>& MonstersPage::dropRows() const {
    return dropsModel_->rows();
}

bool MonstersPage::searchable() const {
    return monsterPicker_->isEnabled();
}

QString MonstersPage::searchCaption() const {
    return QStringLiteral("Search monster by name");
}

std::shared_ptr<const NameIndex> MonstersPage::nameIndex() {
    // The index is built only on the first search and is reused until pickerModel_ is reset.
    return nameIndex_.keep(*pickerModel_,
                           [this] { return NameIndex(database_.monsters, pickerModel_->rows()); });
}

std::string MonstersPage::entryAt(std::size_t position) const {
    return pickerModel_->entry(position);
}

void MonstersPage::showEntryAt(std::size_t position) {
    // setCurrentIndex does not emit activated, so the view is run here directly.
    monsterPicker_->setCurrentIndex(static_cast<int>(position));
    showPickedMonster();
}

}  // namespace velmora
