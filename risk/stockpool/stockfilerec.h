#pragma once
// What a caller hands the stock-pool engine: the settings of one run (TTradeStockConfig) and
// one record per security and operation (TStockFileRec), grouped by pool key in a
// TStockFileRecManager.

#include "framework/data/middleware/layouts/riskinterface.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace risk {

class TTradeStockConfig {
public:
    void SetText1(const QString& Text) { text1_ = Text; }
    void SetText2(const QString& Text) { text2_ = Text; }
    void SetText3(const QString& Text) { text3_ = Text; }
    void SetText4(const QString& Text) { text4_ = Text; }
    // Review mode, company relation, contain and mutex as the pool type gives them.
    const QString& Text1() const { return text1_; }
    const QString& Text2() const { return text2_; }
    const QString& Text3() const { return text3_; }
    const QString& Text4() const { return text4_; }

    // The pool lookup's condition when pools are named (ConvertSerialIdMode 1), else empty.
    QString GetFilter() const;

    bool ReviewMode = false;
    bool CheckContain = true;
    bool CheckCompany = true;
    bool CheckMutex = true;
    bool CheckRight = true;
    bool CheckLimit = false;
    bool RemoveMutex = false;
    int ConvertSerialIdMode = 0;
    QString TradeTypeFilter, FundFilter, DimLayerFilter;
    int ConvertStockPowerMode = 0;
    int ConvertNearAmountMode = 0;
    int ConvertBeginDateMode = 0;
    int ConvertEndDateMode = 0;
    int ConvertMemoMode = 0;
    int ConvertMarketNoMode = 0;
    int ConvertInterCodeMode = 0;
    int DuplicateMode = 0;
    int ReplaceMode = 0;

private:
    QString text1_ = QStringLiteral("0");
    QString text2_ = QStringLiteral("1");
    QString text3_ = QStringLiteral("1");
    QString text4_ = QStringLiteral("1");
};

class TStockFileRec {
public:
    QString BatchNo = QString::fromLatin1(kNoBatchNo);
    QString SerialId = QStringLiteral("-1");
    QString InterCode;
    QString StockPower = QStringLiteral("0");
    QString NearAmount = QStringLiteral("0");
    QString MarketNo;
    QString Memo;
    QString BeginDate = QStringLiteral("0");
    QString EndDate = QStringLiteral("0");
    QStringList Errors;
    int OpMode = 0;  // 1 add, 2 delete, 3 modify, 4 move; negative once refused
    int OperatorNo = 0;
    qint64 InputNo = 0;  // a review's: the waiting request it carries out
    int OriginSerialId = 0;

    // As an error the record is refused: its operation turns negative, once.
    void AddError(const QString& Text, bool AsError);
    QString GetErrorText() const { return Errors.join(QLatin1Char(',')); }
};

class TStockFileRecManager {
public:
    // A new record under Key (keys compared without case); the manager keeps it.
    TStockFileRec* AddRecord(const QString& Key);
    int KeyCount() const { return int(keys_.size()); }
    const QString& Key(int Index) const { return keys_[std::size_t(Index)]; }
    const std::vector<std::unique_ptr<TStockFileRec>>& Records(int Index) const { return records_[std::size_t(Index)]; }
    int IndexOfKey(const QString& Key) const { return index_.value(Key.toCaseFolded(), -1); }

private:
    std::vector<QString> keys_;
    std::vector<std::vector<std::unique_ptr<TStockFileRec>>> records_;
    QHash<QString, int> index_;
};

}  // namespace risk
