#pragma once
// Item models over the program's tables, so large lists fill in linear time and
// keep the exact bytes of what they show.

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "views/monsterview.h"

namespace velmora {

// A picker: table row indexes in picker order; each entry's text is built when
// it is asked for.
class PickerModel final : public QAbstractListModel {
    Q_OBJECT
  public:
    using EntryOf = std::function<std::string(std::size_t)>;  // table row -> entry
    PickerModel(EntryOf entryOf, QObject* parent);

    // Replaces the rows; an empty list empties the picker.
    void reset(std::vector<std::size_t> rows = {});
    std::size_t count() const { return rows_.size(); }
    // The table rows in picker order.
    const std::vector<std::size_t>& rows() const { return rows_; }
    // The entry at picker position i, as bytes.
    std::string entry(std::size_t i) const { return entryOf_(rows_[i]); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    EntryOf entryOf_;
    std::vector<std::size_t> rows_;
};

// A two-column key/value grid whose rows keep the view's bytes.
class RowsModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    RowsModel(QStringList titles, std::vector<Row> rows, QObject* parent);

    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QString rowText(const Row& row, const QStringList& titles) const;

    QStringList titles_;
    std::vector<Row> rows_;
};

}  // namespace velmora
