#pragma once
// A grid's view of a query dataset: one row per visible record, one column per field.
// Sorting (header clicks) and filtering happen inside the dataset, so the rows are read
// straight from the row store and nothing is copied.

#include "framework/data/query/kwdataset.h"

#include <QAbstractTableModel>
#include <QPointer>

class TKwDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TKwDataSetModel(TKwDataSet* dataSet, QObject* parent = nullptr);

    TKwDataSet* DataSet() const { return ds_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorts the dataset by the column's field (through an index of its own).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    static constexpr const char* kSortIndexName = "kwGridSort";

private:
    QPointer<TKwDataSet> ds_;
};
