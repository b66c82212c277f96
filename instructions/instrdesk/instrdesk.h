#pragma once
// The instruction library's published calls: issue, modify and cancel instructions and write
// the security lines the back office's risk procedures read (InsertTmpDailyStock raises a
// std::runtime_error when they cannot be written). A list is its records and the
// highest index (-1 when empty); the caller owns every record.

#include "framework/data/common/exportdef.h"
#include "framework/data/middleware/layouts/instrbatchinterface.h"

class QWidget;

// 0 issued, 1 issued with a warning, -1 refused in the single issue, -2 refused on the batch route.
TARN_EXPORT int InstrDirect(instructions::IN_DIRECT* Head, instructions::IN_DAILYSTOCK* const* Stocks, int StocksHigh,
                            instructions::IN_DAILYBOND* const* Bonds, int BondsHigh, instructions::OUT_INSTRUCTION& Result,
                            bool ShowSuccess, QWidget* Owner, bool Preset, int RiskFocus, int Reserved, bool ShowWarning,
                            instructions::IN_DAILYRATEEXCHANGE* RateExchange, instructions::IN_TREATYHGDETAIL* TreatyHG,
                            bool SkipDayEndCheck, TInterfaceRecord* FuturePlusCof, const QString& WarningRiskMode);
TARN_EXPORT int InstrModify(instructions::IN_DIRECT* Head, instructions::IN_DAILYSTOCK* const* Stocks, int StocksHigh,
                            instructions::IN_DAILYBOND* const* Bonds, int BondsHigh, instructions::OUT_INSTRUCTION& Result,
                            bool ShowSuccess, QWidget* Owner, int RiskFocus, int Reserved, bool ShowWarning,
                            instructions::IN_DAILYRATEEXCHANGE* RateExchange);
// 0 cancelled, 1 cancelled with a warning, 255 refused.
TARN_EXPORT unsigned char InstrCancel(instructions::IN_DAILYCANCEL* Request, instructions::OUT_DAILYCANCEL* Reply);
TARN_EXPORT void InsertTmpDailyStock(int TempNo, const QString& BusinClass, instructions::IN_DAILYSTOCK* const* Stocks,
                                     int StocksHigh);
TARN_EXPORT void GetTmpStockSQL(QString& Text, instructions::IN_DAILYSTOCK* const* Stocks, int StocksHigh);
