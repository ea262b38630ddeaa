/*
 * Exposes the program's tables to Qt views without copying text: PickerModel keeps only table row
 * indexes and asks a function for each entry's bytes when a view needs them, and RowsModel keeps
 * two-column rows with column titles as headers. Both models are flat, replace their contents with
 * a full model reset, and convert bytes to display text only inside data. RowsModel also gives
 * screen readers the whole row as one text for any cell.
 */
#include "shell/models.h"

#include "shell/displaytext.h"

namespace velmora {

PickerModel::PickerModel(EntryOf entryOf, QObject* parent)
    : QAbstractListModel(parent), entryOf_(std::move(entryOf)) {}

void PickerModel::reset(std::vector<std::size_t> rows) {
    // The reset brackets the swap so attached views discard every cached row and selection at
    // once.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int PickerModel::rowCount(const QModelIndex& parent) const {
    // A valid parent has no children, which keeps the model a flat list.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant PickerModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    // entry maps the picker position through rows_ to a table row, then builds the text on demand
    // with entryOf_.
    return displayText(entry(static_cast<std::size_t>(index.row())));
}

RowsModel::RowsModel(QStringList titles, std::vector<Row> rows, QObject* parent)
    : QAbstractTableModel(parent), titles_(std::move(titles)), rows_(std::move(rows)) {}

void RowsModel::setRows(std::vector<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowsModel::columnCount(const QModelIndex& parent) const {
    // The grid has a fixed two columns, key and value, whatever the titles say.
    return parent.isValid() ? 0 : 2;
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return displayText(index.column() == 0 ? row.first : row.second);
        case Qt::AccessibleTextRole:
            // The accessible text uses no titles. For example, the row {"HP","120"} reads as "HP,
            // 120".
            return rowText(row, {});
        case Qt::AccessibleDescriptionRole:
            // With the titles {"Name","Value"} the same row reads as "Name: HP, Value: 120".
            return rowText(row, titles_);
        default:
            return {};
    }
}

// A screen reader on any cell of a row reads the whole row, as the selection
// shows it; the description names each column. An empty row reads as nothing.
QString RowsModel::rowText(const Row& row, const QStringList& titles) const {
    if (row.first.empty() && row.second.empty()) {
        return {};
    }
    const auto cell = [&titles](int column, const std::string& text) {
        // QStringList::value returns an empty string past the end, so a column without a title
        // falls back to its bare text.
        const QString title = titles.value(column);
        return title.isEmpty() ? displayText(text)
                               : title + QStringLiteral(": ") + displayText(text);
    };
    return cell(0, row.first) + QStringLiteral(", ") + cell(1, row.second);
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return {};
    }
    // A section beyond the titles gives an empty header.
    return titles_.value(section);
}

}  // namespace velmora
