#pragma once
// What the dealing desk's grids share: the captions of the reference cache, the number
// formats, a model whose texts, colours and fonts come from one function per grid, and the
// drawing of selected cells white on the row's colour.

#include "framework/data/query/kwdatasetmodel.h"

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

#include <QHash>
#include <QSet>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace bank {

QString FundCaption(const QString& FundId);
// The fund's full name; its name while no full name is kept.
QString FundFullCaption(const QString& FundId);
// The fund's currency; empty without a fund row.
QString FundCurrency(int FundId);
// The name of the asset unit the combination belongs to.
QString CombiUnitCaption(const QString& CombiId);
QString StockReportCode(const QString& InterCode);
QString StockCaption(const QString& InterCode);
QString DirectionCaption(const QString& Market, const QString& Direction);
QString RivalCaption(const QString& RivalNo);
// Grouped thousands with the decimals given: "#,##0.00" for 2.
QString GroupedNumber(double Value, int Decimals);
// The decimals given without grouping, as QString::number(Value, 'f', Decimals).
QString FixedNumber(double Value, int Decimals);
// A stored number's value, as QString::toDouble reads it (0 for no number).
double NumberOf(const QString& Text);
// "yyyymmdd" as "yyyy-mm-dd"; empty for 0 or what is no date.
QString IntDateText(const QString& Value);

// Whether a field's name is the literal given; the lengths first, as most names differ in
// them (a shown cell asks this of dozens of names).
template <qsizetype N>
bool IsField(const QString& Field, const char (&Name)[N])
{
    return Field.size() == N - 1 && Field == QLatin1StringView(Name, N - 1);
}

// A grid's model: Text gives the shown text of a field (nullopt: the stored text), Colour the
// row's font colour, Bold whether a cell is bold.
class TDealGridModel : public TKwDataSetModel {
public:
    explicit TDealGridModel(TKwDataSet* DataSet, QObject* Parent = nullptr);

    // The stored text of a field of a row; empty when the field is not there.
    QString Raw(int Row, const QString& Field) const;
    std::function<std::optional<QString>(int Row, const QString& Field, const QString& Value)> Text;
    std::function<QColor(int Row)> Colour;
    std::function<bool(int Row, const QString& Field)> Bold;
    // Fields (upper case) whose shown text depends on their value alone, as the reference
    // cache's captions do: each value's text (Text's or the field kind's) is made once until
    // the rows are read again.
    void SetCaptionFields(const QSet<QString>& Fields);
    // A tick box column: its field, the ticks by row, and what a tick by the user starts.
    QString TickField;
    QList<bool> Ticked;
    std::function<void(int Row, bool Ticked)> OnTick;
    bool IsTicked(int Row) const { return Row >= 0 && Row < Ticked.size() && Ticked[Row]; }
    void SetTick(int Row, bool On);

    QVariant data(const QModelIndex& Index, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;

    // The stored text of a field named by a literal, without making a text of the name.
    QString Raw(int Row, QLatin1StringView Field) const;

private:
    // Every shown cell asks for its field's upper-case name, whether it is a caption field and
    // for other fields of its row: all are kept, and checked against the dataset on each use
    // (a reopened query may give other fields).
    struct TColumnKeep {
        QString name, upper;  // name shares the field's own text while it is unchanged
        bool caption = false;
        QHash<QByteArray, QString> captions;  // by stored bytes
    };
    TColumnKeep& Kept(int Column) const;
    int ColumnOf(const QString& Field) const;
    int ColumnOf(QLatin1StringView Field) const;
    QSet<QString> captionFields_;
    mutable std::vector<TColumnKeep> kept_;
    // A column found by name, with the field's name as it was then: while the field still
    // holds that very text, the column needs no check.
    struct TFound {
        int column = -1;
        QString field;
    };
    bool Holds(const TFound& Found) const;
    mutable QHash<QString, TFound> columns_;
    struct TLiteral {
        const char* data;
        QByteArray text;
        TFound found;
    };
    mutable std::vector<TLiteral> literalColumns_;
};

// Selected cells: the row's font colour as the background (the highlight for plain rows),
// the text white.
class TRowColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;
};

}  // namespace bank
