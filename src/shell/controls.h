#pragma once
// Builders of the pages' controls at the places the window gives them, and
// the few things every page does with its memos and grids.

#include <QRect>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "views/monsterview.h"

class QAbstractScrollArea;
class QAction;
class QCheckBox;
class QFont;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QWidget;

namespace velmora {

class RowsModel;

// The prompt of both searches by ID.
inline constexpr std::string_view kIdPrompt = "Please insert ID:";

// Names a widget (tests find it by the name) and places it.
template <class Widget>
Widget* placed(Widget* widget, const QString& name, QRect bounds) {
    widget->setObjectName(name);
    widget->setGeometry(bounds);
    return widget;
}

// A label sized to its text at (left, top).
QLabel* addLabel(QWidget* page, const QString& name, const QString& text, QPoint at,
                 const QFont& font);
QPushButton* addButton(QWidget* page, const QString& name, const QString& text, QRect bounds);
// A rate field: 1 to 100, starting at 1.
QSpinBox* addRateSpin(QWidget* page, const QString& name, QRect bounds);
QCheckBox* addCheckBox(QWidget* page, const QString& name, const QString& text, QRect bounds,
                       bool checked);
// A read-only text with a vertical scroll bar always shown.
QPlainTextEdit* addMemo(QWidget* page, const QString& name);
// A two-column key/value grid: whole-row selection, no editing, no row
// numbers; the text column takes what the chance column leaves.
QTableView* addGrid(QWidget* page, const QString& name, RowsModel* model, int keyWidth,
                    int valueWidth, int textColumn);
// A popup menu opened by a context-menu request on owner.
QMenu* addPopupMenu(QWidget* parent, const QString& name, QAbstractScrollArea* owner);
// An entry of a menu, named.
QAction* addMenuEntry(QMenu* menu, const QString& name, const QString& caption);

// Shows lines in a memo with the caret at the start, so its first line shows.
void showLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);
// The row that shows as selected; the current row alone (left by a Ctrl+click
// that took the selection away) is none, and reads as an empty row.
Row selectedRow(const QTableView* grid, const RowsModel* model);
// Replaces a grid's rows; the first row becomes the selected one.
void showRows(QTableView* grid, RowsModel* model, std::vector<Row> rows);

}  // namespace velmora
