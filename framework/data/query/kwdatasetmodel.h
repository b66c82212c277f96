#pragma once
// A grid's view of a query dataset: one row per visible record, one column per field.
// Sorting (header clicks) and filtering happen inside the dataset, so the rows are read
// straight from the row store and nothing is copied.

#include "framework/data/common/fieldtext.h"
#include "framework/data/query/kwdataset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QVector>

#include <functional>

class TKwDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TKwDataSetModel(TKwDataSet* dataSet, QObject* parent = nullptr);

    TKwDataSet* DataSet() const { return ds_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The shown text of a field the window gives no text for follows its kind (FieldShowOf):
    // money, prices by the row's security's tick, amounts, ids and codes as names, dates and
    // times without placeholders. The edit role keeps the stored value.
    // A window's own model (a subclass) reads the stored texts unless it asks for these.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void SetShowByKind(bool on) { byKind_ = on ? 1 : 0; }
    // The window's own shown text of a field's values (by field name, any case), ahead of its
    // kind's: a code named by the cache, a yyyymmdd day as a date.
    using TShownText = std::function<QString(int row, const QVariant& value)>;
    void SetFieldShownText(const QString& fieldName, TShownText text);
    // Whether a column's text by its kind comes from its value alone: not a price (the row's
    // security's tick), a direction or a price type (the row's market).
    bool ShowsByValueAlone(int column) const;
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
    QString KindShownText(int row, int column, const QVariant& v) const;
    QString KindRowText(int row, int field) const;
    // Per column: how it shows, and the row's fields a shown text reads (-1: none).
    mutable TFieldKinds kinds_;
    void BindKinds() const;
    int byKind_ = -1;  // -1: only for the plain model
    bool moving_ = false;
    void BindPendingTitles();
    QHash<QString, QString> titles_;     // by lower-case field name
    QHash<QString, TShownText> texts_;   // by lower-case field name
    QHash<int, QString> pendingTitles_;  // by column, set before the fields were known
};
