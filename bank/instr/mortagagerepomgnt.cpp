/*
 * Loads a deal named by a "|"-joined key into the records of a repo instruction window.
 * InitFromDealKey splits the key and stores the window state, then LoadFromRepoDeal has the deal
 * manager read the deal and copies it one way into the instruction, account, rival, basic, repo
 * and other records. FillPledgedLines, called near the end of that copy, turns the deal's bonds
 * into text rows with names from the caches. The stored state also decides whether the manager
 * runs direct, so it must be set before the load.
 */
#include "bank/instr/mortagagerepomgnt.h"

#include "bank/frame/dealgrid.h"
#include "bank/instr/repoterms.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "instructions/engine/instrcache.h"

#include <cmath>

namespace bank {

namespace cache = instructions::cache;

TMortagageRepoMgnt::TMortagageRepoMgnt() : TFixedTradeMgnt(QStringLiteral("2"), QStringLiteral("5"))
{
    IsPledgedRepo = true;
    // Created here so that LoadFromRepoDeal can dereference DealMgr without a test; whoever resets
    // it has to put a new one in before the next load.
    DealMgr = std::make_unique<HGDealMgnt>();
}

TMortagageRepoMgnt::~TMortagageRepoMgnt()
{
    // The deal manager goes before the records it was loaded into.
    DealMgr.reset();
}

void TMortagageRepoMgnt::InitFromDealKey(const QString& KeyText, const QString& FormState)
{
    Mode = FormState;
    const QString side = RepoDealSideCode(FormState);
    const TRepoDealKey k = TRepoDealKey::FromText(KeyText);
    LoadFromRepoDeal(k.TradeDate, k.StockSerialNo, k.DealNo, k.CheckSerialNo, k.DailyNo, k.ModifyIndex, k.CombiId,
                     k.FromHistory, side);
}

void TMortagageRepoMgnt::LoadFromRepoDeal(int Date, int StockSerialNo, const QString& DealNo, const QString& CheckSerialNo,
                                          const QString& DailyText, const QString& ModifyText, const QString& CombiId,
                                          bool FromHistory, const QString& Side)
{
    HGDealMgnt& m = *DealMgr;
    m.LoadDeal(Date, DealNo, CheckSerialNo, DailyText, ModifyText, CombiId, QString::number(StockSerialNo), FromHistory,
               Side);
    // The desk's own modes ("3", "4", "12") ask and show; the others run direct.
    m.DirectMode = !(Mode == QLatin1String("4") || Mode == QLatin1String("12") || Mode == QLatin1String("3"));
    // The window's records from the deal: the instruction's keys and states first.
    const RHGDeal& d = m.Deal;
    BeginDate = d.BeginDate;
    DailyNo = d.DailyInstructionNo;
    ModifyIndex = d.DailyModifyIndex;
    IsHistory = m.FromHistory;
    DealExecuteStatus = d.DealExecuteStatus;
    // Not read from the deal: the dispense status is the constant "2", written again to Basic
    // below, and the two must stay equal.
    DispenseStatus = QStringLiteral("2");
    // Hundreds of the deal's balance with the fraction cut off, not rounded: 12350 gives 123.
    TodayDealAmount = int(std::trunc(d.Balance / 100));
    TodayDealBalance = d.DealtBalance;
    DirectOperator = d.DirectOperator;
    OperatorNo = d.InstrOperator;
    BusinClass = d.BusinClass;
    DirectInsteadOperator = d.DirectInsteadOperator;
    InstrDate = d.TradeDate;
    Account.FundId = QString::number(d.FundId);
    Account.CombiId = QString::number(d.CombiId);
    Account.OperatorNo = d.InstrOperator;
    Rival.RivalNo = d.TradeRivalNo;
    Rival.RivalTraderName = d.RivalTraderName;
    Rival.RivalAccountNo = d.RivalAccountNo;
    Rival.DealExecuteStatus = d.DealExecuteStatus;
    Rival.PairDirectOperator = d.PairedOperator;
    Basic.SerialNo = d.SerialNo;
    Basic.DealNo = d.DealNo;
    Basic.BeginDate = d.BeginDate;
    Basic.EndDate = d.EndDate;
    Basic.DirectOperator = d.DirectOperator;
    Basic.BusinClass = d.BusinClass;
    Basic.InvestType = d.InvestType;
    Basic.InstructionLevel = d.InstructionLevel;
    Basic.InstructionStatus = Basic.ApproveStatus = QStringLiteral("1");
    Basic.DispenseStatus = QStringLiteral("2");
    Basic.TradeType = d.TradeType;
    // The market is a constant as well, the interbank code "5" that RepoBondModifyDlg looks for in
    // a fund's markets.
    Basic.MarketNo = QStringLiteral("5");
    Basic.DealExecuteStatus = d.DealExecuteStatus;
    RMortagageRepoInfo& r = *Repo;
    r.InstrDate = r.DealDate = d.TradeDate;
    r.DailyInstructionNo = d.DailyInstructionNo;
    r.IndexDailyModify = d.DailyModifyIndex;
    r.BeginDate = d.BeginDate;
    r.EndDate = d.EndDate;
    r.RepoBalance = d.FirstClearBalance;
    r.InstrRepoBalance = d.InstrBalance;
    r.DealtRepoBalance = d.DealtBalance;
    r.SecondSettleBalance = d.SecondClearBalance;
    r.RepoDays = d.RepoDays;
    r.InterCode = d.InterCode;
    r.EntrustDirection = d.EntrustDirection;
    r.SettleSpeed = d.SettleSpeed;
    r.RepoRate = d.Rate;
    r.FirstSettleDate = d.FirstSettleDate;
    r.SecondSettleDate = d.SecondSettleDate;
    r.FirstSettleType = d.FirstSettleType;
    r.SecondSettleType = d.SecondSettleType;
    r.RealRepoDays = 0;
    r.Locked = d.LockFlag == QLatin1String("1");
    // FillPledgedLines appends, so without this clear a second load would leave the previous
    // deal's bonds in front of the new ones.
    r.MortgageBonds.clear();
    FillPledgedLines(m.Bonds, r.MortgageBonds);
    r.DealExecuteStatus = d.DealExecuteStatus;
    Other.InstrRemark = d.Summary;
    Other.Remark = d.Remark;
    Other.TradeFee = d.FeeJg;
    Other.SettleFee = d.FeeJs2;
    Other.AgencyFee = d.FeeJsdl;
    Other.TransferFee = 0;
    DailyNoCell = d.DailyInstructionNo;
}

// Items count from 0. "20240105|1,234|D7|C1|15|2|1|88" gives trade date 20240105, stock serial
// 1234, deal "D7", check serial "C1", daily number "15", modify index "2", history true and
// combination "88".
TRepoDealKey TRepoDealKey::FromText(const QString& Text)
{
    const auto item = [&Text](int Index) { return GetDelimitedItem(Text, Index, QLatin1Char('|')); };
    TRepoDealKey k;
    k.TradeDate = static_cast<int>(StrToIntNoComma(item(0)));
    k.StockSerialNo = static_cast<int>(StrToIntNoComma(item(1)));
    k.DealNo = item(2);
    k.CheckSerialNo = item(3);
    k.DailyNo = item(4);
    k.ModifyIndex = item(5);
    // Just the exact text "1" means history; an empty or missing item reads as a current deal.
    k.FromHistory = item(6) == QLatin1String("1");
    k.CombiId = item(7);
    return k;
}

QString RepoDealSideCode(const QString& FormState)
{
    if (FormState == QLatin1String("3") || FormState == QLatin1String("4"))
        return QStringLiteral("1");
    if (FormState == QLatin1String("12"))
        return QStringLiteral("2");
    // Other states are not refused: the empty side goes on to LoadDeal as it is.
    return QString();
}

void FillPledgedLines(const std::vector<RTargetBond>& Bonds, QStringList& Lines)
{
    // Fetched once for the whole loop. When the store is missing or doesn't know the bond, the
    // custodian alone stays empty and the row is still written.
    TMemStoreRef<IBondproperty> properties("Bondproperty");
    for (const RTargetBond& b : Bonds) {
        const QString combi = QString::number(b.CombiId);
        const RBondproperty* p = properties.get() ? properties->GetBondProperty(b.InterCode) : nullptr;
        TPledgedRow r;
        r.FundName = cache::FundName(b.FundId);
        r.UnitName = CombiAssetName(combi, TNameFallback::Empty);
        r.InvestTypeName = cache::DictionaryText(40351, b.InvestType);
        r.ReportCode = StockReportCode(b.InterCode);
        r.StockName = StockName(b.InterCode, TNameFallback::Empty);
        // Amount counts pieces, 100 of them to one 万元 of face. Ratio 0.95 with Amount 500000 gives
        // "95.00", face "5000" and trade amount "4750.0000". The trade amount is worked from
        // Amount, not from the face text, which has no decimals.
        r.Ratio = FormatFloatMask(b.Ratio * 100, QStringLiteral("0.00"));
        r.Face = FormatFloatMask(b.Amount / 100, QStringLiteral("0"));
        r.Trade = FormatFloatMask(b.Amount / 100 * b.Ratio, QStringLiteral("0.0000"));
        r.FundId = QString::number(b.FundId);
        r.CombiId = combi;
        r.InterCode = b.InterCode;
        r.InvestType = b.InvestType;
        r.Trustee = p ? cache::Text(p->Trustee) : QString();
        r.CheckAvailable = QStringLiteral("0");
        Lines << r.Text();
    }
}

}  // namespace bank
