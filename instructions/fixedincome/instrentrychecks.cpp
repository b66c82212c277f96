// The entry forms' checks: the account's default holder, seat, channel and broker, its business
// date, the operator's right, the investment type a sale comes out of, the closed market and the
// fixed price, the availability the instruction side reports and the risk trial.
#include "instructions/fixedincome/instrentrybase.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/inspublic.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrenable.h"
#include "instructions/engine/instrformpublic.h"
#include "instructions/engine/instrshare.h"
#include "instructions/engine/instrtexts.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/risk/uriskinterface.h"

#include <QPushButton>

namespace instructions {

// True lets the entry go on, and an empty account passes because there is nothing to look up yet.
// The lookup goes by FMarket, which ReadSecurity sets, so the security must be read first. Holder,
// seat, channel and broker are tested in that order and the first gap gives the only notice: with
// both seat and broker empty, the operator hears of the seat alone.
bool TInstrEntryBase::CheckDefaultHolder()
{
    if (bcFund->GetValue().isEmpty())
        return true;
    orders::TFundChannelAndHolder h;
    orders::GetFundChannelAndHolder(bcFund->GetAsInteger(), FMarket, QString(), h);
    QString notice;
    if (h.StockholderId.isEmpty())
        notice = QStringLiteral("当前账户未设置缺省股东。");
    else if (h.Seat.isEmpty())
        notice = QStringLiteral("当前持仓股东[") + h.StockholderId + QStringLiteral("]需要维护指定席位。");
    else if (h.ChannelNo.isEmpty())
        notice = QStringLiteral("当前账户未设置券商通道。");
    else if (h.BrokerNo.isEmpty())
        notice = QStringLiteral("当前券商通道[") + h.ChannelNo + QStringLiteral("]未设置券商。");
    if (notice.isEmpty())
        return true;
    ShowMessageBox(notice);
    return false;
}

// Gives 0 when the account is not in the cache, so a caller has to tell 0 from a real date.
int TInstrEntryBase::FundBusinessDate() const
{
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(bcFund->GetAsInteger());
    return f ? f->BusinessDate : 0;
}

// The date as one integer that sorts in calendar order: 5 March 2024 is 20240000 + 300 + 5 =
// 20240305. An invalid date gives 0, since QDate then answers 0 for each part.
int TInstrEntryBase::EndDate() const
{
    const QDate d = kwEnddate->date();
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// Has three outcomes: true to go on, false when the operator declines, and a KwError when the sale
// is barred outright. Callers must be ready for the exception as well as the answer.
bool TInstrEntryBase::CheckSaleInvestType(const QString& StockClearType, int DefaultButton)
{
    const QString dir = fmEntrustDirection->GetValue();
    // The check concerns position side "2" only, and both parameters default to off: with 40301
    // unset nothing is checked here, while with 20801 unset a sale that gets past the next test is
    // barred.
    if (cache::PositionSide(FMarket, dir) != QLatin1String("2") || StockClearType == QLatin1String("N") ||
        !GetSystemParameter(40301, false).toBool())
        return true;
    // The picker's value may carry further parts after a '|', so only the first is compared: "2|x"
    // counts as "2". Direction "T" is exempt whatever the type.
    if (bcInvestType->GetValue().section(QLatin1Char('|'), 0, 0) != QLatin1String("2") || dir == QLatin1String("T"))
        return true;
    const QString kind = cache::DictionaryText(40351, QStringLiteral("2"));
    if (!GetSystemParameter(20801, false).toBool())
        throw KwError(QStringLiteral("投资类型为") + kind + QStringLiteral("，禁止卖出！"));
    return ShowYesNoBox(DefaultButton, QStringLiteral("投资类型") + kind + QStringLiteral("，是否继续？"));
}

// The notice comes from the rights check itself and is shown here, so a caller that gets false
// should just stop and not add a message of its own.
bool TInstrEntryBase::CheckEntrustRight(const QString& Code, const QString& Direction)
{
    QString message;
    if (CheckEntrustRights(BcCombi->GetAsInteger(), Code, Direction, QString(), message, FBusinClass,
                           bcInvestType->GetValue()))
        return true;
    ShowMessageBox(message);
    return false;
}

// True means both that the query succeeded and that Answer holds an object, so a caller may
// dereference Answer after true but not after false. The caller owns the result.
bool TInstrEntryBase::QueryEnableAmount(const QString& Direction, int InstructionNo, int DailyInstructionNo,
                                        const QString& Class, std::unique_ptr<orders::QOUT_AMOUNT_NEW>& Answer)
{
    orders::QIN_AMOUNT_NEW request;
    request.c_entrust_direction = Direction;
    request.l_instruction_no = InstructionNo;
    request.l_daily_instruction_no = DailyInstructionNo;
    request.l_basecombi_id = BcCombi->GetAsInteger();
    request.vc_inter_code = BcStockCode->GetInterCode();
    request.c_invest_type = bcInvestType->GetValue();
    return orders::QueryInstrEnableAmount(request, Answer, Class, -1, -1, 0) && Answer;
}

// Collects the inputs as they stand now, without changing the form. CashType and AmountType are
// handed by reference to GetInstrControlTypes, so the caller reads them after this returns.
TInstrEnable TInstrEntryBase::EnableRequest(QString& CashType, QString& AmountType) const
{
    const QString code = BcStockCode->GetInterCode(), direction = fmEntrustDirection->GetValue();
    TInstrEnable e;
    e.BusinFlag = 0;
    e.BusinClass = FBusinClass;
    e.DailyInstructionNo = FDailyInstructionNo;
    e.InstructionNo = FInstructionNo;
    e.CombiId = BcCombi->GetAsInteger();
    e.InvestType = bcInvestType->GetValue();
    e.InterCode = code;
    e.EntrustDirection = direction;
    e.BeginDate = FBeginDate;
    QString kinds;
    // The control types are worked out from the security, the direction and the clearing speed,
    // the last passed as text "0" or "1" once a speed button was clicked. A request kept over a
    // change of any of these would be out of date.
    GetInstrControlTypes(code, direction, QString::number(FClearSpeed), CashType, AmountType, QStringLiteral("0"), kinds);
    e.ControlTypes = kinds;
    return e;
}

bool TInstrEntryBase::CallRiskTrial(orders::IN_RISK& Risk)
{
    // The operator's setting counts from 1 and the argument from 0: the default "2" becomes 1, the
    // same value a trial started by the button uses. The setting is read only on confirmation.
    const int focus = FRiskOnConfirm
                          ? OperatorSetting(FSection, QStringLiteral("RiskBtnFocus"), QStringLiteral("2")).toInt() - 1
                          : 1;
    // The orders:: prefix is needed, because the bare name would find this one-argument method
    // instead. Only a result of 0 counts as passed.
    return orders::CallRiskTrial(&Risk, focus, FRiskOnConfirm ? 0 : 1) == 0;
}

// The flag is cleared before the trial because CallRiskTrial reads it to choose the focus and its
// last argument. Only a pass is announced here.
void TInstrEntryBase::btnRiskCheckClick()
{
    FRiskOnConfirm = false;
    if (RunRiskTrial())
        ShowMessageBox(QStringLiteral("风险试算通过，您可以下达该指令"), QStringLiteral("提示"));
}

// True means refused, the opposite sense to the Check methods. A multi-day instruction leaves
// before the trading time is even asked for, and of the answers only 3 leads to the refusal.
bool TInstrEntryBase::RefuseOnClosedMarket(bool DayInstruction)
{
    if (!DayInstruction || CheckInstrTradeTime(bcFund->GetAsInteger(), FMarket, FBusinClass) != 3)
        return false;
    ShowMessageBox(MarketName(FMarket, TNameFallback::Code) + QStringLiteral("已闭市,不能下达当日指令。") +
                       QStringLiteral("\r\n") + QStringLiteral("请选择日期下达多日指令，请先确保已开启多日指令业务。"),
                   QStringLiteral("提示"));
    return true;
}

// True means refused here too. It bites only where FDefaultPriceFlag is "1", a fixed price. The
// focus moves after the box is closed, so the operator can type the price at once; Edit must not
// be null.
bool TInstrEntryBase::RefuseMarketPrice(bool MarketPrice, QWidget* Edit)
{
    if (FDefaultPriceFlag != QLatin1String("1") || !MarketPrice)
        return false;
    ShowMessageBox(QStringLiteral("当前指令证券的价格模式为固定价格。\r\n不允许下达市价指令，请输入价格。"),
                   QStringLiteral("提示"));
    Edit->setFocus();
    return true;
}

}  // namespace instructions
