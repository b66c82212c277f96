#pragma once
// Where a transfer slip's money goes and what the slip says it is for: the payee account query
// and the purpose texts of a settlement record, by the first rule that fits its business.

#include "framework/data/query/sqlvalue.h"
#include "otc/settle/outsettlerules.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class TKwDataSet;

namespace otc {

// A payee select and the values its ":name" placeholders take: a record's codes and numbers
// are bound, never written into the statement.
struct TPayeeQuery {
    QString Sql;
    QVariantMap Values;
    bool IsEmpty() const { return Sql.trimmed().isEmpty(); }
    // Query := Head + Sql + Tail with the values (and the Extra ones) bound.
    void Prepare(TKwDataSet& Query, const QString& Head, const QString& Tail, const QVariantMap& Extra = {}) const;
};

// The texts the rules read from the local cache and the first tries they run, so a caller
// without the cache can give its own.
struct TSlipPayeeTexts {
    std::function<QString(const QString& Market, const QString& Direction)> DirectionName;
    std::function<QString(const QString&InterCode)> StockName, ReportCode, Underlying;
    std::function<QString(int Flag)> FlagName, BusinType;
    std::function<QString(int Fund)> FundName, TaSettleType;
    // The first value of a select, empty when it gives no row; a failure raises.
    std::function<QString(const TPayeeQuery& Select)> FirstValue;
};
// The texts from the station's cache and its SelectSqlValue.
TSlipPayeeTexts CacheSlipPayeeTexts();

struct TSlipPayeeInput {
    TSettleRecord Row;
    bool History = false;
    TSettleSettings Settings;
    QString PrintPurpose;     // OUTSETTLE_PARA_PRINTPURPOSE
    QString MergedCondition;  // after "from tpendsettle s"; empty unmerged
    TSqlBinds MergedBinds;    // its values
    bool Merged = false;
    bool AdditionPresent = true;  // the slip template holds "sAdditionPurpose"
};

struct TSlipPayee {
    bool Supported = false;  // false: "该业务暂时不支持划款单打印!"
    QString Purpose, Addition;
    bool CommentSet = false;
    QString Comment;
    // Rows vc_account_name, vc_bank_account, vc_bank_name, vc_bank_name_nopay, vc_IntraBank_no;
    // empty when the slip has no payee query.
    TPayeeQuery Query;
};

TSlipPayee BuildSlipPayee(const TSlipPayeeInput& In, const TSlipPayeeTexts& Texts);

// The bank the desk shows under "收款方开户银行:" for a record: the first payee row's bank
// without its payment-system number, unmerged; empty without a rule, a row or on failure. The two
// settings are TSettleSettings::interbankLink (40503) and groupByFund (40711).
QString SlipPayeeBankName(const TSettleRecord& Row, bool History, const QString& InterbankLink, const QString& GroupByFund);

}  // namespace otc
