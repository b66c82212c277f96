#pragma once
// Issuing instructions to the batch instruction services: one instruction as a binary batch
// of one (SingleInstrDirect), several as tag text (ValidateAndBatchDirect), the checks run
// before either, and the automatic approval after a daily issue.

#include "instructions/shared/instrpackages.h"

#include <QString>

#include <vector>

class QWidget;

namespace instructions {

// One instruction as the batch route takes it; every record stays the caller's.
struct TInstrDirect {
    IN_DIRECT* Head = nullptr;
    IN_DAILYRATEEXCHANGE* RateExchange = nullptr;
    IN_TREATYHGDETAIL* TreatyHG = nullptr;
    std::vector<IN_DAILYSTOCK*> Stocks;
    std::vector<IN_DAILYBOND*> Bonds;
    std::vector<IN_DAILYDEPOSIT*> Deposits;
    TInterfaceRecord* FuturePlusCof = nullptr;
    OUT_INSTRUCTION* Result = nullptr;
};
using TBatchInstrDirect = std::vector<TInstrDirect>;

// ----- pre-issue checks -----
bool CheckDayEndFlow();
bool CheckPresetTriggeredModify(const IN_DIRECT& Head, bool Modify, bool Preset);
bool IsValidIntDate(int Value);
bool IsValidIntTime(int Value);
bool IsBusinessDate(int Date, int FundId);
bool CheckInstrDateTimeFormats(int BeginDate, int EndDate, int BeginTime, int EndTime, int& Code, QString& Message);
bool CheckInstrStockDates(int BeginDate, int EndDate, bool Modify, const std::vector<IN_DAILYSTOCK*>& Stocks,
                          QString& Message, int& Code, bool Preset, int& LastTradeDate, const QString& Source,
                          const QString& DraftFlag);
bool CheckInstrDatesAndStocks(int BeginDate, int EndDate, int BeginTime, int EndTime, OUT_INSTRUCTION& Result,
                              const std::vector<IN_DAILYSTOCK*>& Stocks, bool Preset, bool Modify, int LastTradeDate,
                              const QString& Source, const QString& DraftFlag);

// ----- automatic approval -----
void DoApprove(int DailyInstructionNo, int ModifyIndex, bool Check);
// True when the call went through and the back office passed the step.
// Failure, when given, gets the call's or the service's refusal text.
bool FlowApprove(int DailyInstructionNo, int ModifyIndex, const QString& ApproveStatus, const QString& Reason, int Reserved,
                 QString* Failure = nullptr);

// ----- issue -----
// "当日" or "多日" for a daily instruction of these dates and times on the market of InterCode.
QString DailyKindWord(int BeginDate, int BeginTime, int EndDate, int EndTime, const QString& InterCode);
// The control types of a line by business class, read from the business-deal configuration
// for the classes that keep none of their own.
void ApplyControlTypes(IN_DAILYSTOCK& Line, const QString& BusinClass, int HeadSettleSpeed);
// What a single issue takes besides the head, its lines and the result; the defaults are what
// a daily instruction of stock lines alone asks.
struct TSingleInstrOptions {
    bool ShowSuccess = false;
    std::vector<IN_DAILYDEPOSIT*> Deposits = {};
    // The routing call's owner and risk-dialog focus; the issue reads neither.
    QWidget* Owner = nullptr;
    int RiskFocus = 1;
    bool Preset = false;
    bool ShowWarning = true;
    IN_DAILYRATEEXCHANGE* RateExchange = nullptr;
    IN_TREATYHGDETAIL* TreatyHG = nullptr;
    bool SkipDayEndCheck = false;
    TInterfaceRecord* FuturePlusCof = nullptr;
    QString WarningRiskMode = QStringLiteral("1");
};
int SingleInstrDirect(IN_DIRECT& Head, const std::vector<IN_DAILYSTOCK*>& Stocks, const std::vector<IN_DAILYBOND*>& Bonds,
                      OUT_INSTRUCTION& Result, const TSingleInstrOptions& Options = {});
int ValidateAndBatchDirect(TBatchInstrDirect& Batch, int RiskFocus, bool Preset, const QString& RiskText,
                           bool SkipDayEndCheck, const QString& WarningRiskMode);
int BatchInstrDirect(TBatchInstrDirect& Batch, int RiskFocus, bool Preset, const QString& RiskText, bool SkipDayEndCheck,
                     const QString& WarningRiskMode);
void ReComposeOutput(TBatchInstrDirect& Batch, const TBatchOutputDirect& Reply, bool Preset, int Index);

}  // namespace instructions
