#pragma once
// Whether the entrust side still holds the cash a subscription needs or the units a
// redemption or conversion needs, answered with a verdict and, on a shortfall, one check
// line "fund|combination|message|decision|choice^kind|instruction|modify index".

#include <QString>
#include <QStringList>

#include <functional>

namespace otc {

struct RCheckValidData {
    QString Direction;  // "p", "D" subscriptions, "q" redemption, "E" conversion
    QString InterCode;
    double Balance = 0;  // cash to cover
    double Amount = 0;   // units to cover
    QString InvestType;
    int InstrNo = 0;
    int ModifyIndex = 0;
    int FundId = 0;
    int CombiId = 0;
    QString MarketNo;
    QString Remark;
    bool ApplyFlag = false;
};

// 41534, 41545, 41541, 41548 for "p", "D", "q", "E"; 0 for the others.
int OutBusinessCode(const QString& Direction);

// The readings a check takes: the cash (the second one before the cut-off of 60031 when 60030
// is on) and the units. A choice line on cash carries "|direction|code|balance" in its second
// section when TradeItems is set.
struct TAvailabilityReads {
    std::function<double()> Cash;
    std::function<double()> CashBeforeCutoff;
    std::function<double()> Units;
    bool TradeItems = false;
};
// 0 covered (no line), 1 a shortfall the operator may accept, 2 a refusing one.
int CheckAvailability(const RCheckValidData& Data, QStringList& Lines, const TAvailabilityReads& Reads);

// The entrust side's T+N cash (T+0 with Which) of a fund and combination for the security's
// market and currency: Mode 1 amount type "0", Mode 2 "1". Failures raise.
double QueryAvailBalance(int FundId, int CombiId, const QString& InterCode, bool Which, int Mode);
// The entrust side's T+0 units (T+N with Which).
double QueryAvailAmount(int CombiId, const QString& MarketNo, const QString& InterCode, bool Which,
                        const QString& BusinClass, const QString& Direction, const QString& InvestType);
// The check the deal confirmation runs: instruction number 0 in every reading.
int CheckValidData(const RCheckValidData& Data, QStringList& Lines);

// The request of the entrust-side readings of a line: its fund, asset, market, currency,
// holder account and seat. Failures of the service raise.
double EntrustCash(int FundId, int CombiId, const QString& InterCode, int DailyNo, const QString& AmountType, bool T0);
double EntrustUnits(int CombiId, int DailyNo, const QString& MarketNo, const QString& InterCode, const QString& Direction,
                    const QString& InvestType, const QString& BusinClass, bool T0);

}  // namespace otc
