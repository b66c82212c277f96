#pragma once
// The rules of the margin-loan monitor that need no window: the conditions its unit query is
// asked with, the check-box filter over the loaded rows, the fields computed per unit and
// their display texts.

#include "framework/ui/templates/templatepublic.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TKwDataSet;

namespace orders {

// The thirteen filter boxes of the monitor, by their captions.
struct TLoanFilterBoxes {
    bool Normal = false;       // "正常"
    bool Warning = true;       // "触警"
    bool Stop = true;          // "止损"
    bool Holding1 = true;      // "有持仓"
    bool Holding0 = false;     // "零持仓"
    bool OpFundRight = true;   // "已冻结": shows units whose trade operator lost right 2
    bool Group1 = false;       // "组内"
    bool Group0 = false;       // "组外"
    bool Operator1 = false;    // "操作员正常"
    bool Operator0 = false;    // "操作员冻结"
    bool StockOpright = true;  // "限制买入": shows buy-limited units
    bool DealFlag1 = false;    // "已处理"
    bool DealFlag0 = false;    // "未处理"
    // The unit-level and first monitors filter by the unit's state in place of the group flag.
    bool UnitStates = false;
    bool InUse = true;      // "使用中"
    bool NotInUse = false;  // "未使用"
    bool Loan1 = true;      // "有借款"
    bool Loan0 = true;      // "零借款"
};

// The dataset filter of the boxes: five groups, each "(1=0)" with the terms of its checked
// boxes or "(1=1)" without any, then the right and buy-limit terms of the two unchecked boxes.
QString LoanFilterText(const TLoanFilterBoxes& Boxes);

// The first monitor's four groups: status, holdings, loans and unit state.
QString LoanFirstFilterText(const TLoanFilterBoxes& Boxes);

// The unit-level monitor's list: three operator items (Lead: the blanks before each) and the
// status item while "正常" is unchecked; no company.
QString LoanUnitBaseCondition(const QString& OperatorNo, const char* const (&Lead)[3], bool NormalChecked);
// The first monitor's head: company, then the operator.
QString LoanFirstCondition(const QString& CompanyNo, const QString& OperatorNo);

// "L_COMPANY_NO=" three times, " L_OPERATOR_NO=", and the status item while "正常" is
// unchecked, each ended by 0x01 but the last.
QString LoanBaseCondition(const QString& CompanyNo, const QString& OperatorNo, bool NormalChecked);

// "1=1", then per row 0x01 and name, operator and the value as a text literal.
QString LoanAdvancedCondition(const TConditionRows& Rows);
// What the condition dialogs make of a keyword "column|>" and a control's value: a text
// contains, a list of codes holds the column.
TConditionRow TextContainsCondition(const QString& Column, const QString& Text);
TConditionRow CodeListCondition(const QString& Column, const QStringList& Codes);
// The number of entries a picker's comma list holds (an empty list counts as one).
int ChosenCount(const QString& CommaList);

// One unit row as loaded and what the status pass computes of it.
struct TLoanUnitFigures {
    double TotalAsset = 0, CurLoan = 0, WarningValue = 0, StopValue = 0, BeginAsset = 0, Holdings = 0;
    QString WarnType, Rights, TradeOperatorNo;
    // Computed.
    double NetAsset = 0, CompareValue = 0, WarnConsult = 0, StopConsult = 0, StockRatio = 0, TotalProfit = 0,
           RemGuaranteeFund = 0, RiskRatio = 0, LastWarningValue = 0;
    QString OpStatus, OperatorNo;
};
void ComputeLoanFields(TLoanUnitFigures& Unit);

// One row of the first monitor, which computes assets, lines and status from queried amounts.
struct TLoanFirstFigures {
    double Holdings = 0, Cash = 0, Repo = 0, Subject = 0, CurLoan = 0, WarningValue = 0, StopValue = 0, Cost = 0,
           GuaranteeFund = 0;
    QString WarnType;
    // Computed. Status is the lines' verdict; AssetStatus that of a unit with a loan (else 0).
    double TotalAsset = 0, CompareValue = 0, WarnConsult = 0, StopConsult = 0, RealProfit = 0, ProfitRatio = 0,
           StockRatio = 0, TotalProfit = 0, RemGuaranteeFund = 0, RiskRatio = 0;
    int Status = 0, AssetStatus = 0;
};
void ComputeFirstGenerationFields(TLoanFirstFigures& Unit);

// The whole numbers of a list of ids, joined by ","; anything else is left out, so only
// numbers reach a statement.
QString IdList(const QStringList& Ids);
// Each item once (exact match), in the order first seen.
QStringList Distinct(const QStringList& Items);
// Prefix + Named + "[" + the names joined by "," + Rest when they take at most MaxBytes in GBK,
// else Prefix + Unnamed.
QString NamesQuestion(const QString& Prefix, const QStringList& Names, int MaxBytes, const QString& Named,
                      const QString& Rest, const QString& Unnamed);

// When and by whom a rights change is journalled.
struct TRightsStamp {
    QString CompanyNo, OperatorNo;
    int Date = 0, Time = 0;  // yyyymmdd, hhmmss
};
// One block that journals and makes the change of right "2" for the trade operators of the
// units Ids (an IdList): taken away (Freeze) from those who hold it, or given back to those who
// lack it. The journal rows and the update both or neither.
// Without Journal only the update.
QString UnitRightsBlock(const QString& Ids, bool Freeze, const TRightsStamp& Stamp, bool Journal = true);

// One queued automatic message; whoever pops it frees it.
struct RSendMsg {
    int UnitId = 0;
    QString UnitName;
    int OperatorNo = 0;
    QString OperatorName, Title, Content;
};

// A unit row after the status pass, as the message pass reads it.
struct TLoanMessageRow {
    int UnitId = 0;
    QString UnitName, Status, TraderNo, TraderName;
    // When set, this status makes the unit due; the message still follows Status.
    QString DueStatus;
    double MarketValue = 0, TotalAsset = 0, WarningValue = 0, StopValue = 0;
};

// The automatic messages of the status pass: per unit at most one per interval of its line
// (a unit's first at once), counted per line.
class TLoanMessagePass {
public:
    // Tick: milliseconds of a steady clock.
    explicit TLoanMessagePass(std::function<qint64()> Tick);
    qint64 WarnIntervalMs = 3600000, StopIntervalMs = 3600000;
    int WarningCount = 0, StopCount = 0;
    // A new pass: the counts from 0.
    void Begin();
    // The message due for the row, if one is; counted also when there is no trade operator to
    // send it to (then nullptr).
    std::unique_ptr<RSendMsg> Row(const TLoanMessageRow& Row);

private:
    std::function<qint64()> tick_;
    QHash<int, qint64> last_;
};

// The close-out's price of a position by the rule's quote code ("1" last, "2"/"3" bid 1 / ask 1,
// "4"/"5" the third, "6"/"7" the fifth, "8"/"9" the security's lower and upper limit, any other
// the last price).
struct TLoanQuote {
    double Last = 0, Bid1 = 0, Ask1 = 0, Bid3 = 0, Ask3 = 0, Bid5 = 0, Ask5 = 0;
};
double LoanCloseOutPrice(const QString& Quote, const TLoanQuote& Q, double DownLimit, double UpLimit);
// The amount's value at the price; a bond traded with accrued interest ("1") adds its interest.
double LoanCloseOutValue(double Amount, double Price, bool Bond, const QString& InterestFlag, double Interest);

// "#,##0.00".
QString LoanAmountText(double Value);
// The notice of a unit at a line: "剩余可用保证金" for warn type "2", else "总资产", with the value
// compared; empty texts for status "0".
void LoanNoticeTexts(const QString& Status, const QString& WarnType, const QString& UnitName, double Compared,
                     double Warning, double Stop, QString& Title, QString& Content);
// The counter line's seven pieces.
QStringList LoanCounterTexts(const QString& Time, int Warnings, int Stops);

QString WarnTypeText(const QString& Code);
// The first monitor's code columns.
QString SettlementTypeText(const QString& Code);
QString CalcDayTypeText(const QString& Code);
QString CloseOutTypeText(const QString& Code);
QString LoanStatusText(const QString& Code);
QString UnitStateText(const QString& Code);
QString AssetStatusText(const QString& Code);
QString GroupFlagText(const QString& Code);
// A stored fraction as percent: "#,##0.00" and "%".
QString RatioText(double Fraction);

// The company's price rules (tloanpriceset) and its monitor parameters (tloanparamset), opened
// on the caller's dataset; the price-set window and the monitor read the same rows.
void OpenLoanPriceSets(TKwDataSet& Rows, qlonglong CompanyNo);
void OpenLoanParamSet(TKwDataSet& Rows, qlonglong CompanyNo);

}  // namespace orders
