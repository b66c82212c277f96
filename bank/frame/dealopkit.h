#pragma once
// What the repo and credit-lending deal dialogs share: SQL literals and bound statements, the
// edits and their numbers, the entrust side's available cash, the risk trial of a deal, the
// review status and finishing an instruction.

#include "framework/ui/controls/kwentry.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <set>
#include <utility>

class QDateEdit;
class QGridLayout;
class QLabel;
class QWidget;
class TBaseControl;
class TCustomKwEdit;
class TkwPackage;

namespace bank::dealop {

extern const QLatin1StringView kBlockEnd;

QDate IntDate(int Date);
int DateInt(const QDate& Date);
QString Param(int No, const char* Default);
TCustomKwEdit* Edit(QWidget* Parent, const char* Name, TKwEditKind Kind, int Decimals = 0);
// A settlement date input, off until the dialog lets the dealer choose it.
QDateEdit* DateInput(QWidget* Parent, const char* Name);
// The number an edit shows, thousands commas dropped.
double EditNumber(const TCustomKwEdit* E);

// The entrust side's available cash of the fund in market "5", in 万元: T+0 or T+n by the
// business configuration of the security, direction and speed, T+n always with ForceTn "1".
double EntrustAvailableCash(int FundId, int AssetId, const QString& InterCode, const QString& Direction, int SettleSpeed,
                            const QString& AmountType, const QString& ForceTn);

// The deal's risk trial: true when it passes.
struct TDealRisk {
    int FundId = 0, AssetId = 0, CombiId = 0, DailyNo = 0, ModifyIndex = 0, BeginDate = 0, EndDate = 0;
    QString InterCode, Direction, BusinClass;
    double Amount = 0, Rate = 0;  // 万元, percent
    int FirstDate = 0, SecondDate = 0;
    int IsWrite = 0;
};
bool DealRiskTrial(const TDealRisk& Risk, bool Show);

// The review row's decision in the reviewer's name.
void SetCheckDealStatus(const QString& Status, const QString& Remark, const QString& DealNo, int Serial, int Date,
                        int DailyNo, int ModifyIndex);
// Sets the instruction, its line and its pre-instruction complete in one block.
void SetInstructionDone(int DailyNo, int ModifyIndex, int CombiId, const QString& InterCode, int InstructionNo,
                        int ModifyInstructionIndex);

// The fees the back office's sf_fee_detail gives a deal of InterCode, in one block whose values
// travel bound: the fund, the security's market, the seat and stockholder account the cache
// keeps for the fund there (else the market's own), the security's type and code, then DealArgs
// in their order, the 22 outputs, '0', '0', '0', the company and the asset unit. True when the
// function's result is not 0; the fees are given either way.
struct TDealFees {
    double SettleService = 0;  // FeeJs2
    double Handling = 0;       // FeeJg
    double Transfer = 0;       // FeeGh
};
bool RunFeeDetail(int FundId, int AssetId, const QString& InterCode, const QVariantList& DealArgs, TDealFees& Fees);
// A repo or lending deal's fees: Quantity pieces at Price, interest 0, class "2", SingleBond
// "1" for at most one pledged bond.
bool CalcDealFees(int FundId, int AssetId, const QString& InterCode, double Quantity, double Price,
                  const QString& SingleBond, const QString& Direction, TDealFees& Fees);

QString CurrentOperatorNo();

// A settlement date Days trading days after From (market "5"); past the trading-day table the
// dealer may take natural days instead. False when he declines. Which names the date asked about.
bool SettleDateAfter(int From, int Days, const char* Which, QDate& Out);
// A deal number without quotes of any kind; a refusal is shown.
bool DealNoTextValid(const QString& Text);
// The typed rate against the instruction's limit under parameter 10501 ("2" asks, "3" refuses):
// above it when borrowing (direction "5"), below it when lending. Word names the deal's rate.
bool RateWithinLimit(double Rate, double Limit, bool Borrowing, const QString& Word);
// A typed maturity amount (yuan) other than the one remembered, both to the cent, is put to a
// dealer whose "HGBackBalanceRemind" is "1". Word names the amount (万元) it was computed from.
bool MaturityAmountAccepted(const QString& Word, double Amount, double Remembered, double Typed);

// The dialogs' grid of inputs, three a row: caption, input and unit, if any.
class TFieldGrid {
public:
    TFieldGrid(QGridLayout* Grid, QWidget* Parent) : grid_(Grid), parent_(Parent) { }
    // The caption's label.
    QLabel* Place(const QString& Caption, QWidget* Input, const char* Unit = nullptr);

private:
    QGridLayout* grid_;
    QWidget* parent_;
    int cell_ = 0;
};

// The active dealers as "no|name", the current operator picked.
void FillTraderPicker(TBaseControl* Picker);
// The actual own bank accounts every one of Funds may use, as "account|bank and branch".
void FillOwnBankAccounts(TBaseControl* Picker, const std::set<int>& Funds);
// The name part of the picked "no|name" item; empty with nothing picked.
QString PickedName(const TBaseControl* Picker);

// ----- the dialogue offers -----

// Elements holds the digits of the offer's parts parameter 10503 lets a dealer change.
bool HasElement(const QString& Elements, char Digit);
// False, with the warning shown, when parameter 10503 changed since the dialog opened.
bool OfferElementsUnchanged(const QString& Elements);
// The shown text of an instruction line's field; amounts are the dialog's own.
QString OfferLineCaption(const QString& Field, const QString& Value);
// "[fund；combination；security]" before a refusal about one line.
QString OfferLinePrefix(const QString& FundId, const QString& CombiId, const QString& StockName);
// The offer record's remark, side, own account and trader.
void PutOfferParties(TkwPackage& P, const QString& Remark, const TBaseControl* BankAccount, const TBaseControl* Trader);
// The counterparty's trader and the counterparty, none when not chosen.
void PutOfferRival(TkwPackage& P, const QString& TraderId, const QString& TraderName, const QString& Rival);
// Line R's instruction, fund, combination and investment type; Field reads the line.
void PutOfferLineKeys(TkwPackage& P, int R, const std::function<QString(const char*)>& Field);
// Sends the offer record to svc_entr_bk; a failure is shown. LogCaption heads the logged request.
bool SendOfferRecord(const QString& LogCaption, const QString& Text);

}  // namespace bank::dealop
