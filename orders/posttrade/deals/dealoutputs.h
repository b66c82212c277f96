#pragma once
// What a confirmed deal leaves behind, shared by the deal pages: the cash transfer of its
// pending settlements, the sums and statements of the review records, the deal-number test and
// the lock statements of the instructions.

#include <QString>
#include <QStringList>

#include <functional>

namespace orders {

// The sender GenerateDealCashTransfer hands a due deal to (serial, class, messages, document
// path, instruction number); the shared sender unless a test puts its own.
using TDealTransferSender = std::function<bool(const QString& SerialNo, const QString& BusinClass, QStringList& Messages,
                                               const QString& DocumentPath, const QString& InstrNo)>;
void SetDealTransferSender(TDealTransferSender Sender);

// The cash status of a deal's pending settlements: "1" none sent, "2" all sent, "-1" partly.
QString DealCashStatusSql(const QString& Date, const QString& SerialNo, const QString& BusinClass);

// True: nothing left to do. False with Message: the transfer failed or reported lines. False
// with Message untouched: the transfers were already made, wholly or in part.
bool GenerateDealCashTransfer(const QString& Date, const QString& SerialNo, const QString& BusinClass, QString& Message);

// What a confirmation in a review mode files: the instruction version, the panel's values.
// CombiId is the combination, which every reader of the record takes it for.
struct TReviewRecord {
    int Date = 0, DailyNo = 0, ModifyIndex = 0;
    QString Mode;
    int FundId = 0, CombiId = 0;
    QString InvestType, InterCode, Direction, Market;
    double Balance = 0, Amount = 0, Price = 0;
    QString StockholderId, SeatId;
    int RivalId = 0;
    // Typed on the panel: digits only reach the record.
    QString DealNo, RivalSeat, EngagedNo;
    QString ReportSeat;
    int SettleSpeed = 0;
};
// The block: in bulk-trade mode the instruction's pending records first become invalid ("4").
QString ReviewRecordBlock(const TReviewRecord& Record, int OperatorNo);
// True when written; the database's refusal is shown in the error box.
bool WriteReviewRecord(const TReviewRecord& Record);

// Summed amount (Kind "1") or balance (any other) of the pending and passed review records of
// one instruction version.
double SumReviewRecords(int Date, int DailyNo, const QString& Kind, int ModifyIndex);

// The status list of the review grid: pending, then the passed, refused and failed ones asked.
QString ReviewStatusList(bool Passed, bool Refused, bool PassedButFailed);

// True when no deal of trealdeal carries DealNo; otherwise the operator is told.
bool CheckDealNoUnused(const QString& DealNo);

// A typed number as the statement takes it: digits only, else empty.
QString DigitsOnly(const QString& Text);

// The fee block of a deal's figures: sf_fee_total into :FeeResult, the total the page shows.
// Numbers in general form with at most 15 significant digits.
QString TotalFeeSql(int FundId, const QString& Market, const QString& Seat, const QString& Holder, const QString& StockType,
                    const QString& InterCode, double Amount, double Price, const QString& Kind, const QString& Direction);
// The total fee the back office works out for those figures.
double QueryTotalFee(int FundId, const QString& Market, const QString& Seat, const QString& Holder, const QString& StockType,
                     const QString& InterCode, double Amount, double Price, const QString& Kind, const QString& Direction);

// The entry panel's first figures for an instruction: what is left of its amount (target type
// "1") or balance ("2") at the price; other target types prefill nothing. Fixed income counts
// what was dealt, bulk trade what was entrusted. Texts as the editors show them.
struct TDealPrefill {
    QString Amount, ParAmount, Balance;
};
TDealPrefill PrefillDeal(const QString& Mode, const QString& TargetType, double InstrAmount, double InstrBalance,
                         double EntrustedAmount, double EntrustedBalance, double DealtAmount, double DealtBalance,
                         double Price);

// How many units the balance B buys: none without balance, price or trading unit; repo-like
// securities (stock kind class 3) by 100 yuan a unit, others at the entered price (else the
// quote) plus the bond interest per unit; whole trading units.
double ComputeCanBuyAmount(double Balance, double Quote, double EnteredPrice, double TradingUnit, double BondInterest,
                           int StockKindClass);

// The availability kind of the deal configuration's balance code: "0" (T+0) or "1" (T+N). An
// other code is "1" on markets "1;2;3;4" and "0" elsewhere, or always "1" for the capital check
// of a confirmation.
QString BalanceKindOf(const QString& Code, const QString& Market, bool ForConfirmation);

// The lock of one instruction: taken only when no version of it waits (status "7") and it is
// the operator's own valid line or one in status "5" or "6"; ModeClass and RightCondition narrow
// it for lock-all.
QString LockStatement(int Date, int DailyNo, int OperatorNo, const QString& ModeClass = QString(),
                      const QString& RightCondition = QString());
// A complete block: " begin " + body + commit, rollback and raise on any error.
QString DealBlock(const QString& Body);

}  // namespace orders
