#pragma once
// The position pane's work on the rows its queries return: rows of unknown asset classes
// dropped, names filled from the reference cache, the positions valued at full and net
// price, and at the end of a load the cost, profit, ratio, bond and ex-right figures.

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class TKwDataSet;

namespace orders {

struct TPositionSecurity {
    bool Found = false;
    QString AssetClass, StockType, ReportCode, StockName, CurrencyName;
};

// What the rows read of the reference cache.
class TPositionReferences {
public:
    virtual ~TPositionReferences() = default;
    virtual TPositionSecurity Security(const QString& InterCode) = 0;
    virtual QString MarketName(const QString& MarketNo) = 0;
    // The bond's accrued interest per hundred of face value (0 without a bond row).
    virtual double BondInterest(const QString& InterCode) = 0;
    virtual bool BondNetPrice(const QString& InterCode) = 0;
    virtual int FuturesMultiplier(const QString& InterCode) = 0;
};

// The process's reference cache; names looked up are kept for the holder's life.
std::unique_ptr<TPositionReferences> CachePositionReferences();

// The bond yield at cost as display text, by the date, inter code and cost price texts.
using TCostYieldProc = std::function<QString(const QString& Date, const QString& InterCode, const QString& CostPrice)>;

// The same answers as Inner, each distinct date, code and cost price asked of it once.
TCostYieldProc CachedCostYield(TCostYieldProc Inner);

// A floating value carried with four decimals: scaled by 10000 and rounded, ties to even.
double Round4dp(double Value);

double CalcFullValue(TPositionReferences& Refs, const QString& AssetClass, const QString& InterCode, qint64 Face,
                     int Multiplier, double Price, double Amount);
double CalcNetValue(TPositionReferences& Refs, const QString& AssetClass, const QString& InterCode, qint64 Face,
                    int Multiplier, double Price, double Amount);

// Right after the query opened.
void FillSecurityColumns(TKwDataSet& Rows, TPositionReferences& Refs);

struct TPositionTotals {
    double FloatProfit = 0;
    double MarketValue = 0;
    // Rows whose figures could not all be worked out (they show "N/A" where it failed).
    int FailedRows = 0;
    QString FirstFailure;
};

// The end of a load: every row's figures, in the order they depend on each other. Yield
// gives the bond yield at cost; Today is the server date the coupon walk starts from.
TPositionTotals ComputePositionColumns(TKwDataSet& Rows, TPositionReferences& Refs, const TCostYieldProc& Yield,
                                       const QDate& Today);

// The yield statement for the back office: sf_get_bond_yield of the three bound values × 100,
// "#,###,##0.0000"; "N/A" for a security that is no bond.
QString QueryCostYield(TPositionReferences& Refs, const QString& Date, const QString& InterCode, const QString& CostPrice);

// A date from a yyyymmdd text; invalid when it is none.
QDate IntTextToDate(const QString& Text);

}  // namespace orders
