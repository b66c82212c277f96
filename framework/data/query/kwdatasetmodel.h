#pragma once
// A grid's view of a query dataset: one row per visible record, one column per field.
// Sorting (header clicks) and filtering happen inside the dataset, so the rows are read
// straight from the row store and nothing is copied.

#include "framework/data/query/kwdataset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

class TKwDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TKwDataSetModel(TKwDataSet* dataSet, QObject* parent = nullptr);

    TKwDataSet* DataSet() const { return ds_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A column's title is its field name until a title is set; titles belong to the field
    // name, so they survive a reopen that brings the fields back in another order.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;
    // Sorts the dataset by the column's field (through an index of its own).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    static constexpr const char* kSortIndexName = "kwGridSort";

private:
    QPointer<TKwDataSet> ds_;
    bool moving_ = false;
    QHash<QString, QString> titles_;  // by lower-case field name
};
