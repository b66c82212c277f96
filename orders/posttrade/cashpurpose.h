#pragma once
// The purpose text of a fund-transfer command: the most specific tcashpurpose template for the
// transfer, its tags replaced by the transfer's values.

#include <QString>

#include <functional>

class TKwDataSet;

namespace orders {

struct TCashPurposeTag {
    QString Rate;
    QString LimitTime;
    QString Amount;
    QString HgDays;
    QString FundId;
    QString BondTrusteeAccount;
};

class TCashPurposeBase {
public:
    // KwError "DataSetArr未创建" without a dataset.
    explicit TCashPurposeBase(TKwDataSet* DataSet);

    // Reopens the dataset on the SQL; errors are raised again.
    std::function<void(const QString& Sql, TKwDataSet* DataSet)> OnOpenQuery;
    std::function<void(int Level, const QString& Text)> OnWriteLog;

    // The best-matching template (weights 32/16/8/4/2), ASCII letters upper-cased.
    bool GetPurposeTag(QString& Template, int BusinFlag, const QString& Dvp, const QString& BusinClass,
                       const QString& InterCode, const QString& EntrustDirection);
    // 1 with the finished text; 0 with an empty one when no template matches.
    int GetPurpose(QString& Purpose, int BusinFlag, const QString& Dvp, const TCashPurposeTag& Tag,
                   const QString& BusinClass, const QString& InterCode, const QString& EntrustDirection);

private:
    void Open(const QString& Sql);
    void Log(const QString& Text);
    // The first field(s) of the first row, or KwError with the query's message.
    QString Lookup(const QString& Sql, const QString& Field);
    // The four look-ups, each its own statement; a failing one empties its values only.
    void LookUpOneByOne(const QString& InterCode, const QString& EntrustDirection, const TCashPurposeTag& Tag,
                        const QString& BusinClass, QString& ReportCode, QString& StockName, QString& DirectionName,
                        QString& FundName, QString& ClassDictName);

    TKwDataSet* data_;
};

// Letters a-z upper-cased, every other character kept.
QString AsciiUpper(const QString& Text);
// The first occurrence of Tag (any letter case) replaced by Value.
QString ReplaceFirstTag(const QString& Text, const QString& Tag, const QString& Value);

}  // namespace orders
