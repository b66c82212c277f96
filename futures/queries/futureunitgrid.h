#pragma once
// What the futures entrust and deal query windows share beside the equity unit-query base:
// the reference look-ups their rows are completed from, and the running summary of a group
// of rows (kept-or-mixed values, sums, lowest and highest) that its summary row holds.

#include <QString>

#include <functional>
#include <vector>

class TKwDataSet;
class TKwField;

namespace futures {

// The caches the windows read; FromMemStore reads the program's. A test pins its own.
struct TFtrQueryCaches {
    std::function<QString(int FundId)> FundName;
    std::function<QString(int AssetId)> AssetName;
    std::function<QString(const QString& Market, const QString& Direction)> DirectionName;
    std::function<QString(const QString& Market)> MarketName;
    // Report code, name, market and trade currency of a security; false when the cache lacks it.
    std::function<bool(const QString& InterCode, QString& ReportCode, QString& Name, QString& Market, QString& Currency)>
        Security;
    std::function<QString(const QString& Currency)> CurrencyName;
    std::function<QString(int OperatorNo)> OperatorName;
    // The contract multiplier, 0 when the futures cache has none.
    std::function<double(const QString& InterCode)> Multiplier;
    std::function<double(const QString& InterCode)> Tick;
    std::function<bool(const QString& Market, const QString& Direction)> IsBuying;
    static TFtrQueryCaches FromMemStore();
};

// The fields of a group's summary row by kind. A kept-or-mixed value turns to -1 ("-1" for
// texts) for good once a row differs; prices compare with the float tolerance.
struct TSummaryKinds {
    std::vector<const char*> Integers, Texts, Prices, Sums;
    // Fields whose lowest (highest) value over the rows the summary keeps.
    std::vector<const char*> Lowest, Highest;
};

class TGroupSummary {
public:
    TGroupSummary(TKwDataSet* Rows, const TSummaryKinds& Kinds);
    void Clear();
    // The current row into the summary.
    void Add();
    // The summary onto the current row (in edit or insert).
    void WriteTo() const;
    int Count() const { return count_; }
    // A kept-or-mixed value as it stands ("-1" when mixed).
    QString Text(const char* Field) const;

private:
    struct TSlot {
        TKwField* Field;
        QString Text;
        qint64 Integer = 0;
        double Number = 0;
    };
    std::vector<TSlot> integers_, texts_, prices_, sums_, lowest_, highest_;
    int count_ = 0;
};

// Division with a fallback for a zero divisor or a result that is not a number.
double DivideOrDefault(double Dividend, double Divisor, double Default = 0);

}  // namespace futures
