#pragma once
// The prefix number and the test key of an open-fund fax form. The prefix is drawn once per
// instruction from the fax counter (parameter 60403) and kept with the instruction; the test key
// is made from the amount, the day and the currency with the base number and weights agreed
// with the fund companies (totcdeskconfig "FaxTestKeyBase", "FaxTestKeyAmountWeights",
// "FaxTestKeyDateWeights", "FaxTestKeyCurrencyWeights").

#include <QDate>
#include <QList>
#include <QString>

namespace otc {

class TKeyGen {
public:
    // "A1" … "V8" for the counter value, again from "A1" every 176 faxes.
    static QString PrefixOfCount(qint64 Count);

    // The prefix the instruction's form carries: the one stored, else a new one drawn from the
    // counter (raised and read in one block, so two stations never draw one value) and stored.
    // Empty, after "生成前缀失败", when none could be had.
    QString GetPrefixNum(int InstrNo, int ModifyIndex);

    struct TKeyTables {
        qint64 Base = 0;
        QList<qint64> Amount, Date, Currency;
        bool Complete() const { return Amount.size() > 0 && Date.size() == 3 && Currency.size() == 3; }
    };
    // Base + the amount's digits (units first) by their weights + day of the week, day of the
    // month and month by theirs + the currency's letters (A = 1) by theirs. Empty for tables
    // that are not complete or an amount with more digits than weights.
    static QString TestKeyOf(const TKeyTables& Tables, double Amount, const QDate& Day, const QString& Currency);
    // The same with the desk's tables; empty, after its message, without them.
    QString GetTestKey(double Amount, const QDate& Day, const QString& Currency);
};

}  // namespace otc
