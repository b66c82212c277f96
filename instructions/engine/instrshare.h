#pragma once
// The checks the instruction entry forms run before they issue (same and opposite
// instructions, higher-priority holdings, trading time, settle dates, risk exemption), and
// the small shared routines of the engine: timing, sequences, security classes, trading
// units, bond and repo prices, fact prices, currency rates and business-special bounds.

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/data/query/sqlvalue.h"

struct RTradeRivalTemplate;

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QComboBox;
class QTabWidget;
class QWidget;
class QAbstractButton;
class TBaseControl;

namespace instructions {

// ----- checks -----
bool CheckSameStockInstr(int FundId, int CombiId, const QString& BusinClass, const QString& Direction,
                         const QString& InterCode);
bool HintSameReverseInstr(int FundId, int CombiId, const QString& BusinClass, const QString& Direction,
                          const QString& InterCode, const QString& ReverseScope, const QString& SameScope);
// The instruction the hint looks for others like.
struct TSameReverseKey {
    int FundId = 0;
    int CombiId = 0;
    QString BusinClass;
    QString Direction;
    QString InterCode;
};
// The hint's two statements (empty: none) with the values each binds.
struct TSameReverseSql {
    QString Same;
    QString Reverse;
    TSqlBinds SameBinds;
    TSqlBinds ReverseBinds;
};
// The same-direction and opposite-direction statements of the hint, in summary or detail form.
void BuildSameReverseSql(const TSameReverseKey& Key, const QString& ReverseScope, const QString& SameScope, bool Summary,
                         TSameReverseSql& Out);
// The condition of a scope setting ("1" other funds, "2" this combination, "3" the fund's
// other combinations, by substring), on the binds :fund and :combi; empty for an empty setting.
QString SameReverseScopeCondition(const QString& Scope);
bool CheckInstrHoldings(const std::vector<const orders::IN_DAILYSTOCK*>& Stocks, const QString& BusinClass, bool ShowMessage,
                        QString& Message);
// 1 trading, 2 before or between periods, 3 closed, 255 undetermined.
int CheckInstrTradeTime(int FundId, const QString& Market, const QString& BusinClass);
bool CheckSettleDatesOnTradeDays(const QString& Market, int FirstSettleDate, int SecondSettleDate);
double GetBondFacePrice(const QString& InterCode);
bool IsRiskJudgedBusiness(const QString& BusinClass, const QString& Market, const QString& Direction);

// ----- routines -----
std::int64_t GetPerfCounter();
// Now -1: the counter now.
int GetElapsedMs(std::int64_t Now, std::int64_t Start);
bool IsParamOne(const QString& Text);
// Whether the operator may operate the combination: its asset unit among the units he holds
// right "12" on (right "1" only with QueryOnly).
bool HasCombiOperateRight(const QString& CombiId, bool QueryOnly);
QString BoolToFlagText(bool Flag);
int GetSequenceNextVal(const QString& SequenceName);
void RefreshFundAssetProc(const QString& FundText);
int GetTradeUnit(const QString& InterCode, const QString& Direction);
bool CheckInstrTradeUnit(const QString& InterCode, const QString& Direction, std::int64_t Amount);
int GetStockKindClass(const QString& InterCode);
void GetStockTargetType(QString& Result, const QString& InstructionType, const QString& EntrustRestrict,
                        const QString& TargetType);
void GetSpecialCodeKind(const QString& InterCode, QString& Kind);
double GetFactPrice(const QString& InterCode, const QString& Direction, double Price);
// The fund's template of the counterparty in the cache, with its directions and default
// settlement types (whether it serves Direction is the caller's test); null when none.
const RTradeRivalTemplate* FindRivalTemplate(int FundId, int RivalId, const QString& Direction);
// Whether a shortfall of the control kind is forbidden for the combination's fund: never in
// mode "1"; else by the off-exchange configuration "market|direction|business" (control flag,
// second flag) and the fund's position-control list.
// The strict availability control of an off-exchange business: never for cash (kind "1");
// for bonds (kind "2") when the business configuration of market, class and flag is not
// switched off and the combination's account lists "3" among its amount controls.
bool IsStrictEnableControl(const QString& Point, const QString& Kind, int CombiId, int BusinFlag, const QString& Market,
                           const QString& BusinClass);
bool IsFundPositionControlled(const QString& ControlKind, const QString& Mode, const QString& CombiId,
                              const QString& BusinessNo, const QString& Market, const QString& Direction);
// The ETF's reference value per unit for a purchase ("P") or a redemption.
double GetEtfIopvPrice(const QString& ReportCode, const QString& Direction);
double GetBondYield(const QString& Code, int Date, const QString& Kind, double Price);
double GetBondPrice(int FundId, const QString& Code, int Date, const QString& Kind, double Yield);
// The active traders of the company who may trade the combination and whose business classes
// are empty or hold the class; online ones only under 60280 "1", the login operator left out
// under 60587 "0". Reserved is 0.
void FillTraderPicker(TBaseControl* Picker, int CombiId, const QString& BusinClass, int Reserved);
double GetCurrencyRate(const QString& SourceCurrency, const QString& TargetCurrency, int FundId);
int GetTradeDaySpan(int Days, const QString& Market);
double GetRepoBasePrice(int FundId, const QString& BusinClass, int Days, QString& ControlType);
double GetRepoActualPrice(int FundId, int CombiId, const QString& InterCode, const QString& BusinClass, int Days,
                          int HoldDays, double Price);
// A repo rate against the fund's break-even price, by the entrust direction ("5", "6"; any other
// passes). Ask false: no box, the answer is whether the breach only warns.
bool CheckBreakEvenPrice(int FundId, int CombiId, const QString& Direction, const QString& InterCode, int HoldDays,
                         double Price, double& ActualPrice, QString& Message, bool Ask = true);
// The 1-based position of Item among the Separator-joined items of List, 0 when it is none of
// them ("1" is not found in "11,12").
int IsItemInList(const QString& Item, const QString& List, const QString& Separator = QStringLiteral(","));
// True: refused.
bool CheckBondTradeDeadline(const QString& InterCode, int EndDate);
void CheckPriceUpperLimit(QString& Message, const QString& InterCode, double Price, const QString& Caption, bool Show);

struct RSpecBusinProperty {
    QString BusinClass;
    QString MarketNo;
    QString StockType;
    QString ControlType;
    double UpLimit = 0;
    double DownLimit = 0;
    QString EntrustDirection;
};
bool GetSpecBusinProperty(RSpecBusinProperty& Property);
// Control types "1" amount, "2" price, "3" balance. 0 inside, 1 below, 2 above, 3 no bounds.
int GetSpecialBounds(const QString& InterCode, double& Lower, double& Upper, const QString& Direction,
                     const QString& ControlType, const QString& BusinClass, double Reference, double Value);
bool CheckSpecialPriceBounds(const QString& InterCode, const QString& BusinClass, const QString& Direction, double Reference,
                             double Price);
bool CheckSpecialAmountBounds(const QString& InterCode, int Mode, const QString& BusinClass, const QString& Direction,
                              double Balance, double Amount);
void AfterInstrDirect(int InstructionNo, int ModifyIndex, int FundId, int CombiId, const QString& Summary, int Flag,
                      int Count);
// The last trade day of market "1" kept in the trade calendar; 0 when none.
int GetLastMaintainedTradeDay();

// ----- form operations -----
void EmbedFormInSheet(QWidget* Form, QWidget* TabSheet);
void RestoreComboSelection(QComboBox* Combo, int Field, QWidget* Form);
void SetSettingButtonState(QAbstractButton* Button, QWidget* Control, bool On);
void ActivateFirstVisiblePage(QTabWidget* PageControl, const QString& RightName);

}  // namespace instructions
