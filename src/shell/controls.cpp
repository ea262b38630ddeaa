/*
 * Creates the pages' controls as children of a page, names each one so it can be found by name,
 * and places it at the given bounds; addMemo and addGrid leave placement to the caller. addGrid
 * turns on custom context menus, which makes the grid emit the request signal that addPopupMenu
 * connects its menu to. showLines, showRows and selectedRow fill memos and grids and read the
 * grid's selection back as a Row from the model.
 */
#include "shell/controls.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "shell/displaytext.h"
#include "shell/keyboardaccess.h"
#include "shell/models.h"
#include "shell/ratespin.h"

namespace velmora {

QLabel* addLabel(QWidget* page, const QString& name, const QString& text, QPoint at,
                 const QFont& font) {
    auto* label = new QLabel(text, page);
    label->setObjectName(name);
    label->setFont(font);
    // The size is taken after the font is set, so the width fits the text in that face.
    label->adjustSize();
    label->move(at);
    return label;
}

QPushButton* addButton(QWidget* page, const QString& name, const QString& text, QRect bounds) {
    return placed(new QPushButton(text, page), name, bounds);
}

QSpinBox* addRateSpin(QWidget* page, const QString& name, QRect bounds) {
    return placed(new RateSpin(page), name, bounds);
}

QCheckBox* addCheckBox(QWidget* page, const QString& name, const QString& text, QRect bounds,
                       bool checked) {
    auto* box = placed(new QCheckBox(text, page), name, bounds);
    // The box was just created, so no handler is connected yet and setting its state here triggers
    // none.
    box->setChecked(checked);
    return box;
}

QPlainTextEdit* addMemo(QWidget* page, const QString& name) {
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text is read-only, so the viewport shows an arrow cursor instead of a text cursor.
    memo->viewport()->setCursor(Qt::ArrowCursor);
    return memo;
}

QTableView* addGrid(QWidget* page, const QString& name, RowsModel* model, int keyWidth,
                    int valueWidth, int textColumn) {
    auto* view = new QTableView(page);
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Rows are as tall as the font plus 4 pixels; a 13-pixel-high font gives 17-pixel rows.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setHighlightSections(false);
    view->setColumnWidth(0, keyWidth);
    view->setColumnWidth(1, valueWidth);
    // The text column takes what the scroll bar leaves, so the chance always shows whole.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->horizontalHeader()->setSectionResizeMode(textColumn, QHeaderView::Stretch);
    // A label too long for its column keeps its end, where the ID stands.
    view->setTextElideMode(Qt::ElideMiddle);
    // The grid then emits customContextMenuRequested, which addPopupMenu connects its menu to.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Tab leaves the grid; the arrows move within it.
    view->setTabKeyNavigation(false);
    return view;
}

// A list or grid reports the request's point in its viewport's coordinates.
QMenu* addPopupMenu(QWidget* parent, const QString& name, QAbstractScrollArea* owner) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(name);
    // With no owner, the menu has no trigger and only opens where the caller pops it up.
    if (owner != nullptr) {
        QObject::connect(
            owner, &QWidget::customContextMenuRequested, menu,
            [menu, owner](QPoint at) { menu->popup(owner->viewport()->mapToGlobal(at)); });
        openFromKeyboard(menu, owner);
    }
    return menu;
}

QAction* addMenuEntry(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

void showLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A newline goes only between lines: {"a", "b"} gives "a\nb", and an empty vector gives an
        // empty text.
        text += i > 0 ? "\n" : "";
        text += lines[i];
    }
    memo->setPlainText(displayText(text));
    memo->moveCursor(QTextCursor::Start);
}

Row selectedRow(const QTableView* grid, const RowsModel* model) {
    // Only rows whose cells are all selected count; single selection leaves at most one.
    const QModelIndexList selected = grid->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return {};
    }
    // The view row indexes the model's rows directly, since the grid shows the model with no proxy
    // in between; view row 2 reads rows()[2].
    return model->rows()[static_cast<std::size_t>(selected.front().row())];
}

void showRows(QTableView* grid, RowsModel* model, std::vector<Row> rows) {
    model->setRows(std::move(rows));
    if (model->rowCount() > 0) {
        // With single whole-row selection, making cell (0, 0) current also selects row 0; an empty
        // model sets no current row.
        grid->setCurrentIndex(model->index(0, 0));
    }
}

}  // namespace velmora
