#include "orders/quick/ufundsingleentrustframe.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/refinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "orders/desk/multisingleentgrid.h"
#include "orders/quick/uformfundstockinfo.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"
#include "orders/services/send/sendentrusts.h"

#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>

#include <cmath>
#include <memory>

namespace orders {

namespace fundticket {

namespace {
constexpr double kMinShares = 100000, kMaxShares = 1000000000, kMinMoney = 1000, kMaxMoney = 1000000;
}

// Returns the reason to refuse the shares, or an empty string when they pass. The range applies to
// subscriptions and includes both ends: 100000 passes and 99999 does not. A redemption needs at
// least 1 share. Either direction is then held against Available, and an equal amount passes.
QString ShareRefusal(const QString& Direction, double Shares, double Available)
{
    if (Direction == u"p") {
        if (Shares < kMinShares)
            return QStringLiteral("申购份额必须大于100,000份。");
        if (Shares > kMaxShares)
            return QStringLiteral("申购份额不能大于等于") + FormatFloatMask(kMaxShares, u"000,000,000,000") +
                   QStringLiteral("。");
    } else if (Shares < 1) {
        return QStringLiteral("赎回份额必须大于等于1份。");
    }
    if (Shares > Available)
        return QStringLiteral("委托份额大于可用份额。");
    return QString();
}

// The money counterpart of ShareRefusal, with the same convention of an empty string for a pass. A
// subscription of exactly 1000 or exactly 1000000 is accepted.
QString MoneyRefusal(const QString& Direction, double Money, double AvailableCash)
{
    if (Direction == u"p") {
        if (Money < kMinMoney)
            return QStringLiteral("申购金额必须大于1000元。");
        if (Money > kMaxMoney)
            return QStringLiteral("申购金额不能大于") + FormatFloatMask(kMaxMoney, u"000,000") + QStringLiteral("元。");
    } else if (Money <= 0) {
        return QStringLiteral("赎回金额必须大于0元。");
    }
    // The 1e-9 absorbs floating-point noise, since the caller gets the available cash by
    // multiplying shares by kPrice; without it, spending exactly all the cash could be refused.
    if (Money > AvailableCash + 1e-9)
        return QStringLiteral("申购金额大于可用金额。");
    return QString();
}

// Serves both the confirm and the risk button; RiskTrial changes just the ending of the message.
// The caption names the figure exceeded: 1500 shares against 1200 under "可赎回份额" gives
// "委托数量大于可赎回份额[1,200]。". The caption "可用金额" selects the wording for money instead.
QString AvailabilityRefusal(const QString& Caption, double Shares, double Available, bool RiskTrial)
{
    if (!FloatGreater(Shares, Available))
        return QString();
    const QString figure = QLatin1Char('[') + FormatFloatMask(Available, u"#,##0") + QLatin1Char(']');
    const QString tail = RiskTrial ? QStringLiteral("，不能试算风险。") : QStringLiteral("。");
    if (Caption == u"可用金额")
        return QStringLiteral("委托金额大于可用金额") + figure + tail;
    return QStringLiteral("委托数量大于") + Caption + figure + tail;
}

// All three must hold: market "1", stock type "F" and the fund record's flag "1". The answer
// limits the directions offered and also rules out orders after the close.
bool ExchangeOnly(const QString& Market, const QString& StockType, const QString& InExchangeFlag)
{
    return Market == u"1" && StockType == u"F" && InExchangeFlag == u"1";
}

// Writes the date and the flag together so they cannot disagree. With DayOver false the date is 0
// and the flag "0", whatever NextTradeDate holds.
void SetNextDay(TIN_SINGLE_ENTRUST& Record, bool DayOver, int NextTradeDate)
{
    Record.l_market_valid_date = DayOver ? NextTradeDate : 0;
    Record.c_nextday_trade = DayOver ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace fundticket

using namespace entryform;
using namespace fundticket;

TFundSingleEntrust::TFundSingleEntrust(QWidget* owner, TfrmFundStockInfo* holdings, TDeskEntrustPane* entrustPane)
    : TSingleEntrust(owner, true, 2, nullptr, nullptr, entrustPane, nullptr), holdings_(holdings)
{
    setObjectName(QStringLiteral("FundSingleEntrust"));
    section_ = kLockSection;
    bcEntrustDirection->CustomValue()->SetExclude(QStringLiteral("z"));
    bcStockCode->SetMarketLimit(QStringLiteral("1"));
    bcStockCode->StockTypeLimit()->SetExclude(QString());
    bcStockCode->StockTypeLimit()->SetInclude(QStringLiteral("F"));
    // The price only stands in: the fund's net value prices the order when it is confirmed.
    edtPrice->SetAsFloat(kPrice);
    edtPrice->setEnabled(false);
    udPrice->setEnabled(false);
    // The price type is the direction's only one; it is sent, never chosen.
    bcPriceType->hide();
    btnLockPriceType->hide();
    sbSetParam->hide();
    pnlButAmount->hide();
    edtBalance->SetReadOnly(false);
    // The direction renames it: "可申报份额" for a subscription, "可赎回份额" for a redemption.
    edtAvailable->SetCaption(QStringLiteral("可申购份额"));
    // Cash counted in shares of 0.01 runs past the ticket's usual bound: the figure is only shown.
    edtAvailable->ValueEdit()->SetMax(1e15);
    edtAmount->SetCaption(QStringLiteral("申报份额"));
    edtAmount->SetUnitCaption(QStringLiteral("份"));
    edtAvailable->SetUnitCaption(QStringLiteral("份"));
    edtBalance->SetCaption(QStringLiteral("申报金额"));
    // "可申报份额" and "可赎回份额" are a character longer than the single ticket's captions:
    // the column's labels widen to them together, so none is cut and the edits stay in line.
    int labels = 0;
    for (TBcEdit* e : {edtPrice, edtAvailable, edtAmount, edtBalance})
        labels = std::max({labels, e->LabelWidth(), e->Label()->sizeHint().width() + 2});
    for (TBcEdit* e : {edtPrice, edtAvailable, edtAmount, edtBalance})
        e->SetLabelWidth(labels);
    // The account's name is the ticket's longest text: in a narrow pane its column takes more
    // of the room than the figures' column, whose edits hold a few digits.
    if (auto* grid = qobject_cast<QGridLayout*>(PanelTop->layout())) {
        grid->setColumnStretch(0, 3);
        grid->setColumnStretch(2, 2);
    }
    // A subscription's money is typed after its shares, on the way to "确定".
    QWidget::setTabOrder(edtAmount, edtBalance);
    QWidget::setTabOrder(edtBalance, btnYes);
    // Replaces the account handler: the inherited step runs first, and the market limit is set
    // again afterwards so that it has the last word.
    bcAccount->OnChange = Guarded([this] {
        bcAccountChange();
        // The desk takes Shanghai's listed funds whatever else the account trades.
        if (AccountFirst())
            bcStockCode->SetMarketLimit(QStringLiteral("1"));
    });
    // The inherited check comes first; a direction it rejects leaves the price, the money edit and
    // the available figure untouched.
    bcEntrustDirection->OnValidate = Validating([this] {
        if (!bcEntrustDirectionValidate())
            return false;
        ApplyDirection();
        return true;
    });
    edtBalance->OnValidate = Validating([this] { return edtBalanceValidate(); });
    // Covers redemptions, where the money edit is disabled and simply follows the shares as they
    // are typed. In a subscription the edit is enabled and edtAmountValidate fills it instead, so
    // typing shares does not overwrite typed money. Empty or "0" shares leave the money as it was.
    edtAmount->OnChange = [this](QObject*) {
        const QString t = edtAmount->GetValue();
        if (!edtBalance->isEnabled() && !t.isEmpty() && t != u"0")
            edtBalance->SetAsFloat(double(TypedAmount()) * kPrice);
    };
    if (holdings_)
        holdings_->OnHoldingSelect = [this](QObject* s, int asset, const QString& code) { HoldingSelected(s, asset, code); };
}

TFundSingleEntrust::~TFundSingleEntrust()
{
    // The hook captured this ticket's pointer, so it must not outlive the ticket.
    if (holdings_)
        holdings_->OnHoldingSelect = nullptr;
}

void TFundSingleEntrust::showEvent(QShowEvent* e)
{
    TSingleEntrust::showEvent(e);
    // The hiding done in the constructor is repeated here because the inherited show step has just
    // run.
    bcdtRemark->hide();
    bcPriceType->hide();
    btnLockPriceType->hide();
    if (AccountFirst())
        bcStockCode->SetMarketLimit(QStringLiteral("1"));
    // After the single ticket's own after-show step, which would put a quoted price in.
    QTimer::singleShot(0, this, [this] { edtPrice->SetAsFloat(kPrice); });
}

double TFundSingleEntrust::TypedMoney() const
{
    return StrToFloatNoComma(edtBalance->GetValue());
}

bool TFundSingleEntrust::TakeSecurityRow(const QString& Code, TSecurityRow& Row)
{
    if (!TEntryFormBase::TakeSecurityRow(Code, Row))
        return false;
    // Answering no clears the ticket and rejects the code. Answering yes blanks the flag in the
    // caller's row, so the halt is not seen again further on.
    if (Row.StopFlag == u"1") {
        if (!AskYesNo(QStringLiteral("该证券已停牌，要继续么？"))) {
            ResetTicket(0);
            return false;
        }
        Row.StopFlag.clear();
    }
    {
        TMemStoreRef<IInvestFundInfo> funds("InvestFundInfo");
        // A missing store and a missing fund record end alike, in a refusal. The record pointer is
        // used only inside this block, while funds is held; just its flag is kept, for
        // ExchangeOnly.
        const RInvestFundinfo* f = funds.get() ? funds->GetInvestFund(Code) : nullptr;
        if (!f) {
            ShowMessage(QStringLiteral("证券代码[") + bcStockCode->GetStockCode().trimmed() +
                        QStringLiteral("]不支持场内申赎。"));
            return false;
        }
        InExchangeFlag = Text(f->InExchangeFlag);
    }
    // The desk's own units, whatever the security's row says.
    Input.BuyUnit = kBuyUnit;
    Input.SellUnit = kSellUnit;
    // A fund that passes ExchangeOnly is offered "p" and "q" alone. InExchangeFlag must already be
    // that of the new code, hence the lookup above.
    bcEntrustDirection->CustomValue()->SetInclude(
        ExchangeOnly(Input.MarketNo, Input.StockType, InExchangeFlag) ? QStringLiteral("p,q") : QString());
    return true;
}

// Runs after a direction has been accepted. The money edit is open for a subscription and closed
// for a redemption, and that state steers both validators and the share edit's change handler.
void TFundSingleEntrust::ApplyDirection()
{
    Input.PriceTick = kPrice;
    edtPrice->ValueEdit()->SetNumericPrec(2);
    edtPrice->SetAsFloat(kPrice);
    edtPrice->setEnabled(false);
    const bool subscribe = bcEntrustDirection->GetValue() == u"p";
    edtBalance->setEnabled(subscribe);
    RefreshAvailable();
}

void TFundSingleEntrust::RefreshAvailable()
{
    const QString dir = bcEntrustDirection->GetValue();
    const bool subscribe = dir == u"p";
    // The captions change before the completeness test below, so they follow the direction even on
    // a half-filled ticket.
    edtAvailable->SetCaption(subscribe ? QStringLiteral("可申报份额") : QStringLiteral("可赎回份额"));
    edtAmount->SetCaption(subscribe ? QStringLiteral("申报份额") : QStringLiteral("赎回份额"));
    edtBalance->SetCaption(subscribe ? QStringLiteral("申报金额") : QStringLiteral("赎回金额"));
    // Without unit, direction, security or combination there is nothing to ask about, and the
    // figure shows 0. Holder and seat count as missing only when both are empty; one of them is
    // enough.
    if (bcAsset->GetValue().isEmpty() || dir.isEmpty() || Input.InterCode.isEmpty() || Input.CombiId == 0 ||
        Input.AssetId <= 0 || (HolderId.isEmpty() && SeatNo.isEmpty())) {
        edtAvailable->SetValue(QStringLiteral("0"));
        return;
    }
    const bool warn = ShownAndActive();
    CheckEnableAmountAndWarn(Input.CombiId, Input.InterCode, HolderId, SeatNo, dir, T0Amount, TnAmount, warn);
    if (!subscribe) {
        edtAvailable->SetValue(FormatFloatMask(T0Amount, u"#,##0"));
        return;
    }
    // A subscription also queries the first sell direction, with warnings off. The share figures
    // go to locals that are not read, so T0Amount and TnAmount are not passed to this second call.
    const QString sell = FindFirstSellDirection(Input.MarketNo, bcEntrustDirection->Items());
    if (!sell.isEmpty()) {
        double t0 = 0, tn = 0;
        CheckEnableAmountAndWarn(Input.CombiId, Input.InterCode, HolderId, SeatNo, sell, t0, tn, false);
    }
    // Cash is shown as the whole shares it buys: 1234.56 at 0.01 a share is 123,456. The 1e-6
    // keeps a quotient such as 28.9999999999 from being floored to 28 instead of 29.
    edtAvailable->SetValue(FormatFloatMask(kPrice > 0 ? std::floor(TnBalance / kPrice + 1e-6) : 0, u"#,##0"));
}

bool TFundSingleEntrust::edtAmountValidate()
{
    if (!Acting(false))
        return true;
    const double shares = double(TypedAmount());
    // A subscription typed as money passes the empty shares on its way to the money edit.
    if (shares <= 0 && edtBalance->isEnabled() && bcEntrustDirection->GetValue() == u"p")
        return true;
    const QString why = ShareRefusal(bcEntrustDirection->GetValue(), shares, StrToFloatNoComma(edtAvailable->GetValue()));
    if (!why.isEmpty()) {
        ShowMessage(why);
        return false;
    }
    // Valid shares set the money: 150000 at 0.01 gives 1500.
    edtBalance->SetAsFloat(shares * kPrice);
    return true;
}

// The reverse of edtAmountValidate: money decides the shares. A disabled edit passes at once, so
// this acts for subscriptions.
bool TFundSingleEntrust::edtBalanceValidate()
{
    if (!Acting(false) || !edtBalance->isEnabled())
        return true;
    const double money = TypedMoney();
    // Turns the displayed shares back into cash, so the limit is the cash rounded down to whole
    // shares.
    const double cash = StrToFloatNoComma(edtAvailable->GetValue()) * kPrice;
    const QString why = MoneyRefusal(bcEntrustDirection->GetValue(), money, cash);
    if (!why.isEmpty()) {
        ShowMessage(why);
        return false;
    }
    // Rounds to the nearest share, since the division can land just beside a whole number; 1234.56
    // gives 123456. The share edit's change handler does not write back, because the money edit is
    // enabled here.
    edtAmount->SetAsInt64(qint64(std::llround(money / kPrice)));
    return true;
}

// Fills the record from the ticket and returns false, after showing a message, when the price
// cannot be converted. Input.CheckCash and Input.CheckSecurity must be set beforehand, as
// btnYesClick does.
bool TFundSingleEntrust::BuildEntrust(TIN_SINGLE_ENTRUST& e)
{
    double price = 0;
    QString message;
    // The price in the trade currency by the currency cache's factor; a currency the cache lacks
    // is refused by name.
    if (!singleticket::PriceInTradeCurrency(kPrice, multialloc::CurrencyPriceFactor(Input.TradeCurrencyNo),
                                            Input.TradeCurrencyNo, price, message)) {
        ShowMessage(message);
        return false;
    }
    QString op;
    GetOperatorNo(op);
    e.l_operator_no = op.trimmed().toInt();
    e.l_fund_id = Input.FundId;
    e.l_asset_id = Input.AssetId;
    e.l_basecombi_id = Input.CombiId;
    e.c_market_no = Input.MarketNo.left(1);
    e.vc_report_code = Input.ReportCode;
    e.vc_report_seat = SeatNo;
    e.vc_stockholder_id = HolderId;
    e.vc_broker_no = BrokerNo;
    e.vc_channel_no = ChannelNo;
    e.c_entrust_direction = bcEntrustDirection->GetValue();
    e.l_entrust_amount = int(TypedAmount());
    e.en_entrust_price = price;
    e.l_batch_serial_no = e.l_autotrade_no = e.l_valid_date = e.l_hint_warning = e.l_comp_id = e.l_settle_date = 0;
    e.l_daily_instruction_no = e.l_index_daily_modify = 0;
    e.vc_algo_ordid = 0;
    e.c_price_type = bcPriceType->GetValue();
    e.c_invest_type = QStringLiteral("1");
    e.c_fair_flag = e.c_append_entrust = e.vc_confirm_no = QStringLiteral("0");
    const bool over = IsMarketDayOver(Input.MarketNo, Input.FundId);
    // The next trading day is worked out only when the market day is over; otherwise SetNextDay
    // gets 0.
    SetNextDay(e, over, over ? OffsetTradeDate(GetServerDateNum(), 1, Input.MarketNo, 1) : 0);
    e.judgerisk = e.judgeinstrustion = e.judgestockholder = e.judgeamountprice = e.iOverInstProcess = 1;
    e.judgecashavailable = Input.CheckCash;
    e.judgesecravailable = Input.CheckSecurity;
    // The money comes from the edit as typed, not from shares times price.
    e.en_balance = TypedMoney();
    e.c_busin_class = e.c_last_record = e.c_dma = QStringLiteral("1");
    e.vc_remark.clear();
    // Reads the price type and market from the record, so both have to be filled in above.
    GetTimeInForce(e.c_price_type, e.c_market_no, e.vc_valid_type);
    e.c_launch_flag = QStringLiteral("I");
    return true;
}

// Checks run from cheap to costly, and the first failure ends the click: a send in progress,
// security and direction, shares, closing time, trader rights, availability. Only then is a record
// built.
void TFundSingleEntrust::btnYesClick()
{
    if (Sending)
        return;
    if (!ValidFlags.StockCodeValid || bcEntrustDirection->GetValue().isEmpty()) {
        ShowMessage(QStringLiteral("请输入证券代码。"));
        return;
    }
    if (TypedAmount() < 1) {
        ShowMessage(QStringLiteral("请输入") + edtAmount->Caption() + QStringLiteral("。"));
        edtAmount->SetFocus();
        return;
    }
    if (GetNextdayEntrConfirm() && IsMarketDayOver(Input.MarketNo, bcAccount->GetAsInteger())) {
        // After the close an ExchangeOnly fund is refused outright, while another is sent if the
        // user agrees to an overnight order.
        if (ExchangeOnly(Input.MarketNo, Input.StockType, InExchangeFlag)) {
            ShowInfo(QStringLiteral("当前时间已闭市,不允许下隔夜委托。"));
            return;
        }
        if (!AskYesNo(QStringLiteral("当前时间已闭市，是否下达隔夜委托？")))
            return;
    }
    if (!CheckTraderRights())
        return;
    // The company flag "1" switches on the cash and security checks together. They govern the test
    // below and are copied into the record by BuildEntrust.
    Input.CheckCash = Input.CheckSecurity = GetCompanyFlag() == u"1" ? 1 : 0;
    if (Input.CheckCash == 1) {
        const QString why = AvailabilityRefusal(edtAvailable->Caption(), double(TypedAmount()),
                                                StrToFloatNoComma(edtAvailable->GetValue()), false);
        if (!why.isEmpty()) {
            ShowMessage(why);
            edtAmount->SetFocus();
            return;
        }
    }
    SendGuarded([this] {
        auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
        if (!BuildEntrust(*e)) {
            FocusFirstInput();
            return;
        }
        // The record belongs to this lambda and is destroyed when it returns; SendEntrusts is
        // handed a bare pointer. A result of 0 clears the ticket, and anything else leaves the
        // entries for correction.
        const int r = SendEntrusts({e.get()}, GetSecConfirm(), GetResConfirm(), &PushInstrDataToQueryPanes,
                                   &PushEntrustDataToQueryPanes, true, bcAccount->isVisible(), bcAsset->isVisible());
        if (r == 0)
            ResetTicket(0);
        else
            FocusFirstInput();
    });
}

void TFundSingleEntrust::btnRiskClick()
{
    try {
        Input.CheckCash = Input.CheckSecurity = GetCompanyFlag() == u"1" ? 1 : 0;
        const double shares = double(TypedAmount());
        if (Input.CheckCash == 1) {
            const QString why = AvailabilityRefusal(edtAvailable->Caption(), shares,
                                                    StrToFloatNoComma(edtAvailable->GetValue()), true);
            if (!why.isEmpty()) {
                ShowMessage(why);
                edtAmount->SetFocus();
                return;
            }
        }
        // Exactly 100 split orders still pass; 101 are refused.
        if (GetSplitOrderCount(Input.MarketNo, Input.StockType, bcEntrustDirection->GetValue(), shares) > 100) {
            ShowMessage(QStringLiteral("经拆单之后的委托总笔数不能超过[%1]。").arg(100));
            return;
        }
        // Without shares there is no order to try, and nothing to say.
        if (shares <= 0)
            return;
        IN_RISK risk;
        FillRiskRecord(risk);
        // Set after FillRiskRecord so that these values stand: 150000 shares at 0.01 are tried as
        // a balance of 1500.
        risk.en_price = kPrice;
        risk.en_balance = shares * kPrice;
        risk.en_interest = 0;
        if (CallRiskTrial(&risk, 1, 1) == 0)
            ShowInfo(QStringLiteral("试算风控通过，可以进行委托"));
    } catch (const std::exception& e) {
        ShowInfo(QString::fromUtf8(e.what()));
    }
}

// The price is put back after the inherited reset, which therefore cannot leave another one in the
// edit.
void TFundSingleEntrust::ResetTicket(int Mode)
{
    TSingleEntrust::ResetTicket(Mode);
    edtPrice->SetAsFloat(kPrice);
    edtPrice->setEnabled(false);
    // A locked fund and direction stay: the next order is checked against what they leave now.
    if (!bcStockCode->isEnabled() && !bcEntrustDirection->isEnabled())
        RefreshAvailable();
}

void TFundSingleEntrust::HoldingSelected(QObject*, int AssetId, const QString& InterCode)
{
    // Queued: the double click's own events finish first, and a ticket closed meanwhile is not
    // filled.
    QPointer<TFundSingleEntrust> self(this);
    QTimer::singleShot(0, this, [self, AssetId, InterCode] {
        if (!self || !self->isVisible() || !self->isEnabled())
            return;
        // The flag is raised for the length of the fill and released when the guard leaves scope,
        // also when an exception is thrown.
        TFlagGuard click(self->positionClick_);
        try {
            // A holding can be redeemed, so the direction is filled in as "q". The focus moves to
            // the shares only if both direction and unit were accepted.
            self->FillTicketFrom(AssetId, InterCode, QStringLiteral("q"));
            if (self->ValidFlags.DirectionValid && self->ValidFlags.AssetValid)
                self->edtAmount->SetFocus();
        } catch (const std::exception& e) {
            // Exceptions end here because this runs from Qt's event loop, which must not have them
            // thrown through it.
            ShowMessageBox(QString::fromUtf8(e.what()));
        }
    });
}

}  // namespace orders
