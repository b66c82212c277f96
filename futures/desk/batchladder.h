#pragma once
// The ladder of a futures batch: how many orders a price range makes, the running summary
// of the form, the lines the submission walks, the default begin price, the amount checks
// against the trading unit and the record "svc_fut_preentr" takes.

#include "framework/data/middleware/layouts/entrustinterface.h"
#include "futures/services/futurepublic.h"

#include <QString>

#include <vector>

namespace orders {
class TFutureEntrust;
}

namespace futures {

struct TFutureEntryParams;

// What a ladder is made of, as the form's edits hold it.
struct TBatchLadder {
    QString PriceMode;  // "1" fixed, "2" last price, "3" the book's best on the order's side
    double BeginPrice = 0, StepPrice = 0, EndPrice = 0;
    qint64 BeginAmount = 0, StepAmount = 0, EndAmount = 0;
    int Count = 0, Span = 0;
    bool Buy = true;  // the side buttons: mode "3" takes the ask when buying, else the bid
};

struct TBatchLine {
    double Price = 0;
    qint64 Amount = 0;
    double Value = 0, Margin = 0;
};

struct TBatchSummary {
    qint64 EndAmount = 0;
    double Value = 0, Margin = 0;
};

// The number of orders from begin B to end E by step S: 1 for B = E with S = 0, else
// Floor(|(E ± 0.000001 - B) / S|) + 1; 0 for a step of 0 with B <> E.
int BatchOrderCount(double Begin, double End, double Step);
// Price of order i (from 0) by the ladder's mode; Cache as TFuturePriceCache.
double BatchLinePrice(const TBatchLadder& Ladder, const TFuturePriceCache& Cache, int I);
// The form's summary: every order of the count, the walk stopping after the first amount of
// 0 or less, that order counted.
TBatchSummary SummarizeBatch(const TBatchLadder& Ladder, const TFuturePriceCache& Cache, int Multiplier, double Ratio);
// The submission's lines: the walk stops before the first amount of 0 or less.
std::vector<TBatchLine> WalkBatch(const TBatchLadder& Ladder, const TFuturePriceCache& Cache, int Multiplier, double Ratio);
// The default begin price of the direction by the desk parameters (mode "1" only; else 0).
double DefaultBatchPrice(const TFutureEntryParams& Params, const QString& Direction, const QString& PriceMode,
                         const TFuturePriceCache& Cache, double Tick);
// Whether a value is a whole number of ticks, within the tolerant comparison.
bool IsTickMultiple(double Value, double Tick);

enum class TBatchAmountKind { Begin, End };
// The refusal of a begin or end amount against the unit and the per-order maxima; empty
// when it passes.
QString CheckBatchAmount(TBatchAmountKind Kind, qint64 Amount, int Unit, const orders::TFutureEntrust& Order);
// The refusal of an amount step; empty when it passes.
QString CheckBatchAmountStep(qint64 Step, int Unit);

// The record of the batch, prices by the mode (Cache for modes "2" and "3").
orders::TFUTURE_MULTI_ENTRUST BuildBatchRecord(const orders::TFutureEntrust& Order, const TBatchLadder& Ladder,
                                               const TFuturePriceCache& Cache, const QString& CloseType, int OperatorNo,
                                               int BusinessDate);

}  // namespace futures
