#pragma once
// What a keyboard user and a screen reader need of the pages' controls: labels
// tied to the controls they name, the Tab order, and popup menus that open from
// the keyboard at the current row.

#include <QPoint>
#include <vector>

class QAbstractScrollArea;
class QLabel;
class QMenu;
class QString;
class QWidget;

namespace velmora {

// Ties a label to its control: the control is named by the label's text, and a
// click on the label focuses the control (a check box is also toggled).
void tieLabel(QLabel* label, QWidget* control);
// Names a control that has no visible text, and the line inside it (a key
// chooser's), which a screen reader meets as a control of its own.
void nameControl(QWidget* control, const QString& name);
// Names the label's control anew after the label's text changed.
void nameFromLabel(const QLabel* label);
// Tab goes through the controls in this order.
void chainTabOrder(const std::vector<QWidget*>& controls);
// The menu also opens at the current row on the Menu key, Shift+F10 and the
// keyboard's context-menu request.
void openFromKeyboard(QMenu* menu, QAbstractScrollArea* owner);
// Where a menu opened from the keyboard stands, in the owner's viewport: the
// middle of the current row's first cell (scrolled into view), or the
// viewport's corner when there is no current row.
QPoint keyboardMenuPoint(QAbstractScrollArea* owner);

}  // namespace velmora
