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
    // A column's title is the one set for its field, else the caption the desks know the field
    // by, else its name. Titles belong to the field name, so they survive a reopen that brings
    // the fields back in another order; a title set by column before the dataset first opens
    // goes to the field that opens in that column.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;
    // The same by field name, open or closed.
    void SetFieldTitle(const QString& fieldName, const QString& title);
    // Sorts the dataset by the column's field (through an index of its own).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    static constexpr const char* kSortIndexName = "kwGridSort";

private:
    QPointer<TKwDataSet> ds_;
    bool moving_ = false;
    void BindPendingTitles();
    QHash<QString, QString> titles_;  // by lower-case field name
    QHash<int, QString> pendingTitles_;  // by column, set before the fields were known
};
