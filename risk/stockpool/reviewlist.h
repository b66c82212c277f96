#pragma once
// The review lists of the stock pools and the dimensions: waiting requests ticked ("0" in
// "Selected") one by one, a whole batch chosen with any of its requests, then passed through
// the engine with the decision rows or refused with them alone.

#include "risk/stockpool/poolservice.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QTableView;
class TDataGridModel;
class QWidget;
class TKWQuery;
class TKwDataSet;

namespace risk {

class TStockFileRecManager;

QString ReviewInputFlagText(const QString& Value);
QString ReviewCheckFlagText(const QString& Value);

// The model of a review list: the tick ("0" in "Selected") as a check box on undecided rows
// only, the codes as texts, each row coloured by its decision (a refusal in RefusedColour);
// CellText the text of any other cell by its lower-case field (none: the pool desk's).
using TReviewCellText = std::function<QString(const QString& Field, const QString& Value)>;
TDataGridModel* MakeReviewListModel(TKwDataSet* DataSet, QColor RefusedColour, QObject* Parent,
                                    TReviewCellText CellText = {});
// A field of a row of a review list as stored; whether the row waits for its review.
QString ReviewValue(const TDataGridModel* Model, int Row, const char* Field);
bool ReviewUndecided(const TDataGridModel* Model, int Row);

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
