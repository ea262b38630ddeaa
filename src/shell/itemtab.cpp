// The Items tab's two layouts and what a change of its filters or sort does.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "shell/smdb.h"

namespace velmora {

// Sets each control's geometry from the rectangles in layout, then calls fitdroppers after the
// droppers grid has taken its new size.
void Tmain::applylayout(const ItemTabLayout& layout) {
    itmin->setGeometry(layout.itmin);
    itmkeres->setGeometry(layout.itmkeres);
    itsid->setGeometry(layout.itsid);
    itm->setGeometry(layout.itm);
    itemdesc->setGeometry(layout.itemdesc);
    apply->setGeometry(layout.apply);
    szures->setGeometry(layout.szures);
    rend->setGeometry(layout.rend);
    fitdroppers();
}

// Returns at once when Original1 is already checked, so neither itemview_ nor any geometry
// changes; otherwise it checks Original1, unchecks Secondary1, stores 1 and places
// kOriginalLayout.
void Tmain::Original1Click() {
    if (Original1->isChecked()) {
        return;
    }
    Original1->setChecked(true);
    Secondary1->setChecked(false);
    itemview_ = 1;
    applylayout(kOriginalLayout);
}

void Tmain::Secondary1Click() {
    if (Secondary1->isChecked()) {
        return;
    }
    Secondary1->setChecked(true);
    Original1->setChecked(false);
    itemview_ = 2;
    applylayout(kSecondaryLayout);
}

void Tmain::iskin_handle() {
    // Only 2 selects the secondary layout; any other value, such as 0 or 3, takes the original
    // branch.
    if (itemview_ == 2) {
        Secondary1Click();
    } else {
        Original1Click();
    }
}

void Tmain::Refvalt() {
    // With auto refresh checked, the list refreshes at once; otherwise only the apply button is
    // enabled, which marks a refresh that is waiting.
    if (autorefr->isChecked()) {
        itemrefresh();
    } else {
        apply->setEnabled(true);
    }
}

void Tmain::autorefrClick() {
    // An enabled apply button means a change is waiting, so it runs here whether the box was just
    // checked or unchecked.
    if (apply->isEnabled()) {
        itemrefresh();
    }
}

int Tmain::sortindex() const {
    // checkedId returns -1 when no button is checked.
    return rendgroup->checkedId();
}

// Selecting an option that was not selected runs Refvalt; selecting none runs nothing.
void Tmain::setsort(int index) {
    if (index >= 0) {
        rendgroup->button(index)->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = rendgroup->checkedButton()) {
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // dropped for that step and then restored, leaving no button checked.
        rendgroup->setExclusive(false);
        checked->setChecked(false);
        rendgroup->setExclusive(true);
    }
}

}  // namespace velmora
