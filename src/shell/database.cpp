// The database folder check, the two loads and the Change button.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "data/dbfile.h"
#include "data/folder.h"
#include "shell/models.h"
#include "shell/platform/dialogs.h"
#include "shell/platform/text.h"
#include "shell/reload.h"
#include "shell/smdb.h"

namespace velmora {

void Tmain::dbpath_handle() {
    reloader_->watch(dbpath_);
    const bool present = databaseFilesPresent(dbpath_);
    keres_control(present);
    if (present) {
        loadMonsters();
        itemrefresh();
        return;
    }
    dialogs_.message(kFilesMissingMessage);
    pagez->setCurrentIndex(2);
    ed_dbpath->setFocus();
}

void Tmain::keres_control(bool present) {
    QWidget* const controls[] = {monstain, mitdob,    kim,      itemcons, itemarmor,
                                 itemweap, itemcards, itemetc,  itempet,  rend,
                                 apply,    itmin,     itmkeres, itsid,    itm};
    for (QWidget* control : controls) {
        control->setEnabled(present);
    }
    Aktulistrgytulajdonsgai1->setEnabled(present);
    Aktulisszrnytulajdonsgai1->setEnabled(present);
    status->setText(present ? QStringLiteral("Status: OK")
                            : QStringLiteral("Status: FILES MISSING!"));
    QPalette palette = status->palette();
    palette.setColor(QPalette::WindowText, present ? Qt::black : Qt::red);
    status->setPalette(palette);
}

void Tmain::changedbClick() {
    if (dialogs_.ask("You're about to change the database path, are you sure?")) {
        // The field shows the folder's bytes decoded; unless the user edited
        // it, the bytes stay as they are (a folder stored as Windows-1252
        // would otherwise come back as UTF-8, another name).
        const QString typed = ed_dbpath->text();
        if (typed != displaytext(dbpath_)) {
            dbpath_ = bytetext(typed);
        }
        dbpath_handle();
    } else {
        ed_dbpath->setText(displaytext(dbpath_));
    }
}

// The chooser opens at the folder the field names; the folder chosen goes
// into the field with its final separator, and Change takes it from there.
void Tmain::choosedbClick() {
    const std::string named = databaseFilePath(bytetext(ed_dbpath->text()), "");
    const auto chosen = dialogs_.folder("Choose database folder", named.empty() ? "." : named);
    if (!chosen) {
        return;
    }
    ed_dbpath->setText(displaytext(chosen->ends_with('/') ? *chosen : *chosen + '/'));
    changedbClick();
}

// Whatever the load read, and only that, is listed, also when it failed.
void Tmain::loadMonsters() {
    monstermodel_->reset();
    try {
        velmora::loadMonsters(dbpath_, mobs_);
    } catch (...) {
        fillmonsters();
        throw;
    }
    fillmonsters();
}

void Tmain::fillmonsters() {
    monstermodel_->reset(monsterPickerRows(mobs_));
    monstain->setCurrentIndex(-1);
}

void Tmain::itemrefresh() {
    apply->setEnabled(false);
    itemmodel_->reset();
    try {
        loadItems(dbpath_, items_);
    } catch (...) {
        fillitems();
        throw;
    }
    fillitems();
}

void Tmain::fillitems() {
    const ItemOrder order = sortindex() == 0 ? ItemOrder::Database : ItemOrder::Alphabetical;
    itemmodel_->reset(itemPickerRows(items_, itemfilter(), order));
}

ItemFilter Tmain::itemfilter() const {
    return {itemcons->isChecked(),  itemarmor->isChecked(), itemweap->isChecked(),
            itemcards->isChecked(), itemetc->isChecked(),   itempet->isChecked()};
}

}  // namespace velmora
