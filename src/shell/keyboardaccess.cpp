/*
 * Adds desktop keyboard and label behaviour to Qt controls through event filters. tieLabel makes a
 * label the buddy of its control, installs a LabelClicks filter so a click on the label focuses
 * the control, and names the control from the label's text. openFromKeyboard installs a
 * KeyboardPopup filter that opens a menu at the current row of a list or grid when the menu key,
 * Shift+F10 or a keyboard context-menu request arrives. chainTabOrder links tab order in the order
 * of the vector given. Each filter is parented to the label or menu it serves, so it is deleted
 * with that object.
 */
#include "shell/keyboardaccess.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace velmora {
namespace {

// A click on a tied label reaches its control, as on any desktop.
class LabelClicks final : public QObject {
  public:
    explicit LabelClicks(QLabel* label) : QObject(label), label_(label) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only a left-button release whose point still lies inside the label counts, so pressing
        // on the label and dragging off it does nothing.
        if (watched == label_ && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            label_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            reachBuddy();
        }
        // Always false, so the label still receives every event, including the release that
        // reached the buddy.
        return false;
    }

  private:
    void reachBuddy() const {
        QWidget* control = label_->buddy();
        if (control == nullptr || !control->isEnabled()) {
            return;
        }
        control->setFocus(Qt::MouseFocusReason);
        // Only checkable buttons are clicked, which toggles a check box or radio button; any other
        // control only receives focus.
        if (auto* button = qobject_cast<QAbstractButton*>(control);
            button && button->isCheckable()) {
            button->click();
        }
    }

    QLabel* label_;
};

bool opensMenu(const QKeyEvent& key) {
    // Shift+F10 counts only when Shift is the sole modifier, because the modifiers must equal
    // ShiftModifier exactly.
    return key.key() == Qt::Key_Menu ||
           (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

// The desktop's keyboard request for a popup names the caret's place, which a
// list or grid does not have; the menu opens at the current row instead.
class KeyboardPopup final : public QObject {
  public:
    KeyboardPopup(QMenu* menu, QAbstractScrollArea* owner)
        : QObject(menu), menu_(menu), owner_(owner) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events for other objects, and every event while the owner is disabled, pass through
        // untouched.
        if (watched != owner_ || !owner_->isEnabled()) {
            return false;
        }
        // Both the keyboard context-menu event and the raw key press are caught; returning true
        // consumes the event, so the owner's own context-menu handling does not also run.
        const bool asked =
            (event->type() == QEvent::ContextMenu &&
             static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) ||
            (event->type() == QEvent::KeyPress && opensMenu(*static_cast<QKeyEvent*>(event)));
        if (!asked) {
            return false;
        }
        // keyboardMenuPoint gives viewport coordinates; with no current row it is (0,0), and the
        // menu opens at the viewport's top-left corner.
        menu_->popup(owner_->viewport()->mapToGlobal(keyboardMenuPoint(owner_)));
        return true;
    }

  private:
    QMenu* menu_;
    QAbstractScrollArea* owner_;
};

}  // namespace

void tieLabel(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    label->installEventFilter(new LabelClicks(label));
    nameFromLabel(label);
}

void nameControl(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    // Line edits that are direct children, such as the editor inside a spin box, get the same
    // accessible name, so the part that takes focus is announced the same way.
    for (QLineEdit* part : control->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        part->setAccessibleName(name);
    }
}

// The name is what the user reads, without the colon that ends a caption.
void nameFromLabel(const QLabel* label) {
    if (QWidget* control = label->buddy()) {
        // For example, " Level: " is trimmed to "Level:", loses its colon, and "Level" becomes the
        // name.
        QString name = label->text().trimmed();
        if (name.endsWith(QLatin1Char(':'))) {
            name.chop(1);
        }
        nameControl(control, name.trimmed());
    }
}

void chainTabOrder(const std::vector<QWidget*>& controls) {
    QWidget* previous = nullptr;
    // Each control follows the one before it; a vector of zero or one controls sets no order.
    for (QWidget* control : controls) {
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

void openFromKeyboard(QMenu* menu, QAbstractScrollArea* owner) {
    owner->installEventFilter(new KeyboardPopup(menu, owner));
}

QPoint keyboardMenuPoint(QAbstractScrollArea* owner) {
    // A scroll area that is not an item view has no current index and yields the null point.
    auto* view = qobject_cast<QAbstractItemView*>(owner);
    const QModelIndex current = view != nullptr ? view->currentIndex() : QModelIndex();
    if (!current.isValid()) {
        return {};
    }
    // Column 0 is used, so a grid opens at the start of the row even when another column is
    // current.
    const QModelIndex first = current.siblingAtColumn(0);
    view->scrollTo(first);
    // The row is scrolled into view first; the cell is then clipped to the viewport, and the null
    // point is returned if nothing of it remains visible.
    const QRect cell = view->visualRect(first).intersected(view->viewport()->rect());
    return cell.isEmpty() ? QPoint() : cell.center();
}

}  // namespace velmora
