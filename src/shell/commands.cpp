// The monster and item views, search by ID, cross navigation and the clipboard
// reports: read the controls, call the window-free builders, write back.
#include <QComboBox>
#include <QItemSelectionModel>
#include <QListView>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>

#include "shell/models.h"
#include "shell/platform/clipboard.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/text.h"
#include "shell/smdb.h"
#include "views/itemview.h"
#include "views/numtext.h"
#include "views/reports.h"
#include "views/search.h"

namespace velmora {

namespace {

constexpr std::string_view kSearchPrompt = "Please insert ID:";

// Shows lines in a memo with the caret at the start, so its first line shows.
void showlines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += i > 0 ? "\n" : "";
        text += lines[i];
    }
    memo->setPlainText(displaytext(text));
    memo->moveCursor(QTextCursor::Start);
}

// The rate a field holds, a number still being typed in it taken as leaving
// the field takes it (clamped into 1..100), which the field then shows: a
// command run from a key while the user types reads what the field will say.
int rateof(QSpinBox* field) {
    field->interpretText();
    return field->value();
}

}  // namespace

const std::vector<Row>& Tmain::kimrows() const {
    return kimmodel_->rows();
}

const std::vector<Row>& Tmain::itmrows() const {
    return itmmodel_->rows();
}

std::string Tmain::monsterentry() const {
    const int index = monstain->currentIndex();
    return index < 0 ? std::string() : monstermodel_->entry(static_cast<std::size_t>(index));
}

// The row that shows as selected; the current row alone (left by a Ctrl+click
// that took the selection away) is none, and reads as an empty row.
Row Tmain::selectedrow(const QTableView* grid, const RowsModel* model) {
    const QModelIndexList selected = grid->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return {};
    }
    return model->rows()[static_cast<std::size_t>(selected.front().row())];
}

// Replaces a grid's rows; the first row becomes the selected one.
void Tmain::showrows(QTableView* grid, RowsModel* model, std::vector<Row> rows) {
    model->setrows(std::move(rows));
    if (model->rowCount() > 0) {
        grid->setCurrentIndex(model->index(0, 0));
    }
}

// The monster column fills the grid, or is as wide as its longest label.
void Tmain::fitdroppers() {
    const int available = itm->viewport()->width() - itm->columnWidth(0);
    const QAbstractItemView* view = itm;  // the hint is public in the base
    itm->setColumnWidth(1, std::max(available, view->sizeHintForColumn(1)));
}

void Tmain::mitdobclick() {
    const std::string entry = monsterentry();
    if (entry.empty()) {
        dialogs_.message(kChooseMonster);
        return;
    }
    const MonsterRecord* monster = findMonster(mobs_, entryId(entry));
    if (monster == nullptr) {
        return;
    }
    const int base = rateof(basexp);  // first: "Same as base XP" copies it into jobxp
    const int job = rateof(jobxp);
    showlines(memo, monsterLines(*monster, base, job));
    std::vector<Row> rows = monsterRows(*monster, items_, rateof(dobas), decimal_);
    if (rows.empty()) {
        rows.emplace_back(kNoDropKey, kNotAvailable);
    }
    showrows(kim, kimmodel_, std::move(rows));
}

void Tmain::iteminfo() {
    const QModelIndex current = itmin->currentIndex();
    if (!current.isValid() || !itmin->selectionModel()->isSelected(current)) {
        dialogs_.message(kSelectItemFirst);
        return;
    }
    selitem_ = itemmodel_->entry(static_cast<std::size_t>(current.row()));
    iteminfo2(selitem_);
}

void Tmain::iteminfo2(const std::string& entry) {
    itmmodel_->setrows({});
    const std::int32_t id = entryId(entry);
    const ItemRecord* item = findItem(items_, id);
    if (item == nullptr) {
        return;
    }
    std::vector<Row> rows = itemRows(item->id, mobs_, rateof(dobas), decimal_);
    if (rows.empty()) {
        rows.emplace_back(kNotAvailable, kDroppedByNone);
    }
    showrows(itm, itmmodel_, std::move(rows));
    fitdroppers();
    showlines(itemdesc, itemLines(*item, decimal_));
}

void Tmain::itminKeyPress(int key) {
    if (key == 13) {
        iteminfo();
    }
}

void Tmain::smonsid(const std::string& idtext) {
    const auto hit = findPickerId(mobs_, monstermodel_->rows(), idtext);
    if (!hit) {
        dialogs_.message(kNoSuchId);
        return;
    }
    showmonsterat(*hit);
}

void Tmain::sitemid(const std::string& idtext) {
    const auto hit = findPickerId(items_, itemmodel_->rows(), idtext);
    if (!hit) {
        dialogs_.message(kNoSuchId);
        return;
    }
    showitemat(*hit);
}

void Tmain::showmonsterat(std::size_t position) {
    monstain->setCurrentIndex(static_cast<int>(position));
    mitdobclick();
}

void Tmain::showitemat(std::size_t position) {
    const QModelIndex index = itemmodel_->index(static_cast<int>(position));
    itmin->setCurrentIndex(index);
    itmin->scrollTo(index);
    iteminfo();
}

void Tmain::SID() {
    if (const auto idtext = dialogs_.input("Search monster by ID", kSearchPrompt)) {
        smonsid(*idtext);
    }
}

void Tmain::itsidClick() {
    if (const auto idtext = dialogs_.input("Search item by ID", kSearchPrompt)) {
        sitemid(*idtext);
    }
}

void Tmain::Aktulistrgytulajdonsgai1Click() {
    if (pagez->currentIndex() != 0) {
        dialogs_.message(kNotAtMonstersTab);
        return;
    }
    const std::string key = selectedrow(kim, kimmodel_).first;
    if (key.empty() || key == kNoDropKey) {
        dialogs_.message(kSelectValidDrop);
        return;
    }
    sitemid(cutId(key, ' '));
    pagez->setCurrentIndex(1);
}

void Tmain::Aktulisszrnytulajdonsgai1Click() {
    if (pagez->currentIndex() != 1) {
        dialogs_.message(kNotAtItemsTab);
        return;
    }
    const std::string value = selectedrow(itm, itmmodel_).second;
    if (value.empty() || value == kDroppedByNone) {
        dialogs_.message(kNoMonsterToSearch);
        return;
    }
    smonsid(cutId(value, ':'));
    pagez->setCurrentIndex(0);
}

void Tmain::cselitemClick() {
    const auto [key, value] = selectedrow(kim, kimmodel_);
    if (value.empty() || value == kNotAvailable) {
        dialogs_.message(kSelectValidDrop);
        return;
    }
    setclipboard(dropSentence(monsterentry(), key, value, rateof(dobas)));
}

void Tmain::callitemClick() {
    const auto& rows = kimmodel_->rows();
    const std::string first = rows.empty() ? std::string() : rows.front().second;
    if (first.empty() || first == kNotAvailable) {
        dialogs_.message(kSelectValidDrop);
        return;
    }
    setclipboard(dropListText(monsterentry(), rateof(dobas), rows));
}

void Tmain::cselmonsClick() {
    const auto [key, value] = selectedrow(itm, itmmodel_);
    if (key.empty() || key == kNotAvailable) {
        dialogs_.message(kSelectValidMonster);
        return;
    }
    setclipboard(dropperSentence(selitem_, key, value, rateof(dobas)));
}

void Tmain::callmonsClick() {
    const std::string key = selectedrow(itm, itmmodel_).first;
    if (key.empty() || key == kNotAvailable) {
        dialogs_.message(kOneValidMonsterNeeded);
        return;
    }
    setclipboard(dropperListText(selitem_, rateof(dobas), itmmodel_->rows()));
}

}  // namespace velmora
