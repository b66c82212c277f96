/*
 * Tests whether an open-fund instruction is covered by the cash or fund units available, and adds
 * a line for the operator when it is not. CheckValidData wraps the balance queries in callbacks
 * and passes them to CheckAvailability, which runs those its direction needs, compares, and lets
 * the shortfall rules decide between a warning and a block. The lines have the "|" and "^" layout
 * that the multi-instruction dialog takes apart. A query that fails counts as nothing available,
 * so it ends in a shortfall, not in a pass.
 */
#include "otc/openfund/openfundcheck.h"

#include "bank/frame/dealgrid.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "instructions/engine/shortfall.h"
#include "instructions/shared/instrenable.h"
#include "otc/openfund/otccaptions.h"

#include <memory>

namespace otc {

namespace {

QString CurrencyOf(const QString& InterCode)
{
    // s points into the store, so the currency is decoded into a string of its own while the
    // reference is still held. An unknown security gives an empty text.
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode.trimmed()) : nullptr;
    return s ? GbkDecode(s->Currency) : QString();
}

QString CurrencyName(const QString& InterCode)
{
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    QString name;
    if (currencies.get())
        currencies->GetCurrencyName(CurrencyOf(InterCode), name);
    return name;
}

// Fund 12, combination 34, instruction 88 and modify index 1 with "2", "1", "0" give
// "12|34|message|2|1^0|88|1". Message must contain neither "|" nor "^", or the items after it
// would shift.
QString Line(const RCheckValidData& d, const QString& Message, const char* Decision, const char* Choice, const char* Kind)
{
    return QString::number(d.FundId) + QLatin1Char('|') + QString::number(d.CombiId) + QLatin1Char('|') + Message +
           QLatin1Char('|') + QLatin1String(Decision) + QLatin1Char('|') + QLatin1String(Choice) + QLatin1Char('^') +
           QLatin1String(Kind) + QLatin1Char('|') + QString::number(d.InstrNo) + QLatin1Char('|') +
           QString::number(d.ModifyIndex);
}

}  // namespace

int OutBusinessCode(const QString& Direction)
{
    if (Direction == QLatin1String("p"))
        return 41534;
    if (Direction == QLatin1String("D"))
        return 41545;
    if (Direction == QLatin1String("q"))
        return 41541;
    if (Direction == QLatin1String("E"))
        return 41548;
    return 0;
}

// Returns 0 when the instruction is covered or not checked, 1 for a warning the operator may
// accept and 2 for a block. A line is added for 1 and 2 only. Directions "p" and "D" are measured
// in cash, "q" and "E" in units.
int CheckAvailability(const RCheckValidData& Data, QStringList& Lines, const TAvailabilityReads& Reads)
{
    const QString d = Data.Direction;
    const int code = OutBusinessCode(d);
    if ((d == QLatin1String("p") || d == QLatin1String("D")) && FloatGreater(Data.Balance, 0)) {
        const QString currency = CurrencyName(Data.InterCode);
        double available = Reads.Cash();
        // An amount equal to the cash available passes: 5,000 against 5,000 returns 0 without the
        // second read.
        if (!FloatLess(available, Data.Balance))
            return 0;
        // Only a shortfall before the time in parameter 60031 leads to this second read. Its
        // figure replaces the first, so the message and the comparison use the same number.
        if (GetSystemParameter(60030, false).toBool() && GetServerTime() < GetSystemParameter(60031, 140000).toInt()) {
            available = Reads.CashBeforeCutoff();
            if (!FloatLess(available, Data.Balance))
                return 0;
        }
        const QString message = QStringLiteral("可用金额小于指令的投资金额:可用金额：") + bank::GroupedNumber(available, 2) +
                                currency + QLatin1Char(' ') + QStringLiteral("指令金额：") +
                                bank::GroupedNumber(Data.Balance, 2) + currency;
        if (instructions::IsShortfallBlocking(QStringLiteral("3"), QStringLiteral("1"), Data.CombiId, code, Data.MarketNo,
                                              QStringLiteral("A"), instructions::TShortfallRules::OffExchange)) {
            // Decision "1" becomes the row's flag in the dialog, where it keeps the row unticked.
            Lines << Line(Data, message, "1", "X", "2");
            return 2;
        }
        QString line = Line(Data, message + QStringLiteral("是否选择继续？"), "2", "1", "0");
        // Extends the second section to "0|88|1|p|code|5000.00", from which the dialog's mode 4
        // takes direction, security and balance for its limit check.
        if (Reads.TradeItems)
            line += QLatin1Char('|') + d + QLatin1Char('|') + Data.InterCode + QLatin1Char('|') +
                    QString::number(Data.Balance, 'f', 2);
        Lines << line;
        return 1;
    }
    if ((d == QLatin1String("q") || d == QLatin1String("E")) && FloatGreater(Data.Amount, 0)) {
        const double available = Reads.Units();
        const bool blocking = instructions::IsShortfallBlocking(QStringLiteral("3"), QStringLiteral("2"), Data.CombiId, code,
                                                                Data.MarketNo, QStringLiteral("A"),
                                                                instructions::TShortfallRules::OffExchange);
        // Only an amount above the units available is short; an equal one passes, whatever the
        // rule says.
        if (!FloatGreater(Data.Amount, available))
            return 0;
        const QString figures = bank::GroupedNumber(available, 3) + QStringLiteral("份  ") + QStringLiteral("指令数量：") +
                                bank::GroupedNumber(Data.Amount, 3) + QStringLiteral("份");
        if (blocking) {
            Lines << Line(Data, QStringLiteral("可用数量小于指令数量:可用数量：") + figures, "1", "X", "2");
            return 2;
        }
        Lines << Line(Data,
                      QStringLiteral("可用数量小于指令数量，是否继续当前操作？\r\n\r\n可用数量：") + figures +
                          QStringLiteral("是否选择继续？"),
                      "2", "1", "0");
        return 1;
    }
    return 0;
}

double EntrustCash(int FundId, int CombiId, const QString& InterCode, int DailyNo, const QString& AmountType, bool T0)
{
    orders::QIN_BALANCE_NEW in;
    in.l_fund_id = FundId;
    in.l_asset_id = AssetOfCombi(CombiId);
    {
        // The block gives the store reference back before the balance query starts. For an unknown
        // security, market and currency are left unset.
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode.trimmed()) : nullptr) {
            in.c_market_no = GbkDecode(s->Market);
            in.vc_currency_no = GbkDecode(s->Currency);
        }
    }
    in.l_instruction_no = 0;
    in.l_daily_instruction_no = DailyNo;
    std::unique_ptr<orders::QOUT_BALANCE_NEW> out;
    if (!instructions::QueryEntrustEnableBalance(in, out, AmountType, QString(), QStringLiteral("1"), QStringLiteral("0"),
                                                 QStringLiteral("1")) ||
        !out)
        return 0;
    return T0 ? out->en_t0_balance : out->en_tn_balance;
}

double EntrustUnits(int CombiId, int DailyNo, const QString& MarketNo, const QString& InterCode, const QString& Direction,
                    const QString& InvestType, const QString& BusinClass, bool T0)
{
    orders::QIN_AMOUNT_NEW in;
    in.l_instruction_no = 0;
    in.l_daily_instruction_no = DailyNo;
    in.l_basecombi_id = CombiId;
    in.vc_inter_code = InterCode;
    {
        TMemStoreRef<ICombi> combis("Combi");
        TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
        // The holder is looked up by fund and market, so the combination has to be resolved to its
        // fund first. If either is not found, holder and seat stay unset and the query still runs.
        const RCombi* c = combis.get() ? combis->GetCombi(CombiId) : nullptr;
        if (const REntrustStockHolder* h = c && holders.get() ? holders->GetStockHolder(c->FundId, MarketNo) : nullptr) {
            in.vc_stockholder_id = GbkDecode(h->StockholderId);
            in.vc_seat_no = GbkDecode(h->SeatId);
        }
    }
    in.c_invest_type = InvestType;
    in.c_entrust_direction = Direction;
    std::unique_ptr<orders::QOUT_AMOUNT_NEW> out;
    if (!instructions::QueryEntrustEnableAmount(in, out, BusinClass, -1, -1) || !out)
        return 0;
    return T0 ? out->l_t0_amount : out->l_tn_amount;
}

// Mode 2 asks with amount type "1", other modes with "0". CheckValidData uses 2 for the read
// before the cutoff.
double QueryAvailBalance(int FundId, int CombiId, const QString& InterCode, bool Which, int Mode)
{
    return EntrustCash(FundId, CombiId, InterCode, 0, Mode == 2 ? QStringLiteral("1") : QStringLiteral("0"), Which);
}

double QueryAvailAmount(int CombiId, const QString& MarketNo, const QString& InterCode, bool Which,
                        const QString& BusinClass, const QString& Direction, const QString& InvestType)
{
    return EntrustUnits(CombiId, 0, MarketNo, InterCode, Direction, InvestType, BusinClass, !Which);
}

// The callbacks put each query off until CheckAvailability needs it, so a redemption never queries
// cash. They refer to Data without copying it, which holds because they are used within this call
// only.
int CheckValidData(const RCheckValidData& Data, QStringList& Lines)
{
    TAvailabilityReads reads;
    reads.Cash = [&] { return QueryAvailBalance(Data.FundId, Data.CombiId, Data.InterCode, false, 1); };
    reads.CashBeforeCutoff = [&] { return QueryAvailBalance(Data.FundId, Data.CombiId, Data.InterCode, false, 2); };
    reads.Units = [&] {
        return QueryAvailAmount(Data.CombiId, Data.MarketNo, Data.InterCode, false, QStringLiteral("A"), Data.Direction,
                                Data.InvestType);
    };
    return CheckAvailability(Data, Lines, reads);
}

}  // namespace otc
