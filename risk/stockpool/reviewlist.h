#pragma once
// The review lists of the stock pools and the dimensions: waiting requests ticked ("0" in
// "Selected") one by one, a whole batch chosen with any of its requests, then passed through
// the engine with the decision rows or refused with them alone.

#include "framework/data/query/kwdatasetmodel.h"
#include "risk/stockpool/poolservice.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QTableView;
class QWidget;
class TKWQuery;
class TKwDataSet;

namespace risk {

class TStockFileRecManager;

QString ReviewInputFlagText(const QString& Value);
QString ReviewCheckFlagText(const QString& Value);

// The tick as a check box on undecided rows only, the codes as texts, each row coloured by its
// decision (a refusal in RefusedColour).
class TReviewListModel : public TKwDataSetModel {
public:
    TReviewListModel(TKwDataSet* DataSet, QColor RefusedColour, QObject* Parent);

    // The text of any other cell; the pool desk's cell texts unless set.
    std::function<QString(const QString& Field, const QString& Value)> CellText;

    QString Value(int Row, const char* Field) const;
    bool Undecided(int Row) const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QString FieldOf(int Column) const;
    QColor refused_;
};

// Every undecided row of List ticked as Ticked(it was ticked) says, the current row kept.
void SetUndecidedTicks(TKwDataSet* List, const std::function<bool(bool)>& Ticked);

// The ticked undecided rows, else the current one when undecided, taken by batch or by review
// number into Free ("STOCKPOOL_SameBatchStock_Allow" or "..._Refuse"); when the batches bring
// more than was chosen the batch dialog must be confirmed. The review numbers Free holds; empty
// when nothing is to be done.
QStringList ChooseReviewRequests(QWidget* Owner, TKwDataSet* List, QTableView* Grid, TKWQuery* Free, bool Pass);

// The requests Free holds as the engine's records, each under its maker.
void ReviewRecords(TKwDataSet* Free, TStockFileRecManager& Records);

// The decision rows of the review numbers: the record holds 64 bytes of them, so a longer list
// takes several rows. Pass: "2" with the reviewer as checker, else "3" with him as operator.
std::vector<RIN_STOCKPOOLSTOCK> DecisionRows(const QStringList& Numbers, bool Pass, const QString& TradeType);

// The refusal of the review numbers in one call; Text the failure.
TPoolCall RefuseReviewRequests(const QStringList& Numbers, const QString& TradeType, QString& Text);

}  // namespace risk
