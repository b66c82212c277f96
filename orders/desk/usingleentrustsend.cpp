// The single ticket's confirm, risk trial and send, and the reset after it.
#include "orders/desk/usingleentrustframe.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/refinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "orders/desk/formmaininstrmultisingle.h"
#include "orders/desk/frmparamsettinginstrentr.h"
#include "orders/desk/multisingleentgrid.h"
#include "orders/desk/utrademain.h"
#include "orders/queries/formmaininstrquery.h"
#include "orders/queries/tradepoints.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/services/views/formunitstockviewroot.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orders {

using namespace entryform;

// ---- confirm, risk and send ---------------------------------------------------------------

bool TSingleEntrust::CheckInstructionMatch()
{
    // Compares the ticket with InstrRecord, sets ExecutingInstr and, on a refused price or
    // quantity, leaves the reason in InstrCheckMsg. While LoadingInstr is set the answer is true,
    // and neither the flag nor the label changes.
    if (LoadingInstr)
        return true;
    // Each later return goes through here so that lblfreeentrust agrees with the state;
    // ExecutingInstr must therefore be assigned before done is called.
    const auto done = [this](bool answer) {
        lblfreeentrust->setText(ExecutingInstr ? QStringLiteral("执行指令") : QStringLiteral("自由委托"));
        return answer;
    };
    if (tradeMode_ == 2)
        return done(true);
    const RMainInstrData& r = *InstrRecord;
    // A different fund, asset, security or direction means that the ticket does not belong to the
    // instruction at all. The message is cleared, so callers fall back to their general text
    // instead of showing a reason left by an earlier check.
    if (r.L_FUND_ID != bcAccount->GetAsInteger() || r.L_ASSET_ID != bcAsset->GetAsInteger() ||
        r.VC_INTER_CODE != Input.InterCode || r.C_ENTRUST_DIRECTION != bcEntrustDirection->GetValue()) {
        ExecutingInstr = false;
        InstrCheckMsg.clear();
        return done(false);
    }
    const QString dir = bcEntrustDirection->GetValue();
    // Both flags stay empty when the store has no entry for this market and direction. The price
    // and quantity limits below then do not apply, though the price type test still does.
    QString buy, sell;
    {
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        if (const REntrustDirection* d = dirs.get() ? dirs->GetDirection(Input.MarketNo, dir) : nullptr) {
            buy = Text(d->BuyFlag);
            sell = Text(d->SellFlag);
        }
    }
    // Focus moves to the offending field only while the ticket is shown and active, so a check
    // made in the background does not pull it away from other work.
    const auto refuse = [&](const QString& m, TBcWinControl* focus) {
        ExecutingInstr = false;
        InstrCheckMsg = m;
        if (ShownAndActive())
            focus->setFocus();
        return done(false);
    };
    const double price = TypedPrice();
    if (r.C_PRICE_TYPE == u"1") {
        bool marketPrice = false;
        {
            TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
            const REntrustPriceType* t = details.get() ? details->GetPriceType(Input.MarketNo, dir, bcPriceType->GetValue())
                                                       : nullptr;
            marketPrice = t && Text(t->MarketFlag) == u"1";
        }
        if (marketPrice)
            return refuse(QStringLiteral("指令的价格类型为限价，指令委托的价格类型也必须为限价。"), bcPriceType);
        // The instruction price is a ceiling for a buy and a floor for a sell, and directions 6
        // and 5 turn this round. With EN_PRICE1 at 10.00 an ordinary buy at 10.05 is refused;
        // under direction 6 it passes and 9.95 is refused.
        if (buy == u"1") {
            if (dir == u"6" && FloatLess(price, r.EN_PRICE1))
                return refuse(QStringLiteral("委托价小于指令价，请确认!"), edtPrice);
            if (dir != u"6" && FloatGreater(price, r.EN_PRICE1))
                return refuse(QStringLiteral("委托的买入价大于指令价，请确认!"), edtPrice);
        } else if (sell == u"1") {
            if (dir == u"5" && FloatGreater(price, r.EN_PRICE1))
                return refuse(QStringLiteral("委托价大于指令价，请确认!"), edtPrice);
            if (dir != u"5" && FloatLess(price, r.EN_PRICE1))
                return refuse(QStringLiteral("委托的卖出价小于指令价，请确认!"), edtPrice);
        }
    }
    // Where this limit applies, only the rest of the instruction may be entrusted: with L_AMOUNT
    // 1000 and L_ENTRUST_AMOUNT 400, an amount of 600 passes and 601 is refused.
    if ((buy == u"1" || buy == u"2") && double(TypedAmount()) > r.L_AMOUNT - r.L_ENTRUST_AMOUNT)
        return refuse(QStringLiteral("委托数量大于指令数量，请确认!"), edtAmount);
    // With instrMode_ at 2 the match still succeeds, but ExecutingInstr becomes false, so
    // SendSingleEntrust sends the order without an instruction number.
    ExecutingInstr = instrMode_ != 2;
    return done(true);
}

void TSingleEntrust::btnYesClick()
{
    // The checks run in turn and the first failure ends the method with the inputs left as typed;
    // SendGuarded comes last. Sending blocks a second entry while an order is still on its way.
    if (Sending)
        return;
    if (bcEntrustDirection->GetValue().isEmpty()) {
        ShowInfoBox(QStringLiteral("委托方向值为空,请重新选择。"));
        return;
    }
    if (TypedAmount() < 1) {
        ShowInfoBox(QStringLiteral("委托数量必须大于零,请重新填写。"));
        return;
    }
    if (bcPriceType->GetValue().isEmpty()) {
        ShowInfoBox(QStringLiteral("委托价格类型值为空,请重新选择。"));
        return;
    }
    // The operator is asked only when the confirmation is switched on and the market's day is
    // over; answering no ends the send.
    if (GetNextdayEntrConfirm() && IsMarketDayOver(Input.MarketNo, bcAccount->GetAsInteger()) &&
        !ShowYesNoBox(2, QStringLiteral("当前时间已闭市，是否下达隔夜委托？")))
        return;
    if (!CheckTraderRights())
        return;
    // Kept in Input because SendSingleEntrust copies both values into the order as
    // judgecashavailable and judgesecravailable. With a company flag other than 1 the quantity is
    // not compared with the available amount here.
    const int check = GetCompanyFlag() == u"1" ? 1 : 0;
    Input.CheckCash = Input.CheckSecurity = check;
    const double available = StrToFloatNoComma(edtAvailable->GetValue());
    if (check == 1 && FloatGreater(double(TypedAmount()), available)) {
        ShowMessage(QStringLiteral("委托数量大于") + edtAvailable->Caption() + QLatin1Char('[') +
                    FormatFloatMask(available, u"#,##0") + QStringLiteral("]。"));
        edtAmount->SetFocus();
        return;
    }
    // CheckInstructionMatch is called only while ExecutingInstr is false. A match can set it at
    // this point, and the order then carries the instruction's numbers.
    if (tradeMode_ == 1 && !ExecutingInstr && !CheckInstructionMatch()) {
        if (InstrCheckMsg.isEmpty())
            InstrCheckMsg = QStringLiteral("指令委托中，请根据指令来下达委托.");
        ShowMessage(InstrCheckMsg);
        return;
    }
    // QString finds an empty text inside any other, so an empty market number would pass the first
    // test; the second one rules it out. Exactly 100 split orders are still accepted, 101 are
    // refused.
    if (QStringLiteral("12").contains(Input.MarketNo) && !Input.MarketNo.isEmpty() &&
        GetSplitOrderCount(Input.MarketNo, Input.StockType, bcEntrustDirection->GetValue(), double(TypedAmount())) > 100) {
        ShowMessageBox(QStringLiteral("经拆单之后的委托总笔数不能超过[%1]。").arg(100));
        return;
    }
    if (judgeRisk_) {
        // A result of 1 ends the send, -1 leaves the decision to the operator, and other results
        // go on.
        const int r = RunRiskTrialBeforeSend();
        if (r == 1)
            return;
        if (r == -1 && !ShowYesNoBox(2, QStringLiteral("风控调用失败，是否继续？")))
            return;
    }
    // ResetTicket ends by focusing the ticket's first input, so the move to the instruction grid
    // has to follow it. After a failed send the ticket is not reset, and the operator can correct
    // the entries.
    SendGuarded([this] {
        if (SendSingleEntrust()) {
            ResetTicket(2);
            if (tradeMode_ == 1)
                if (auto* pane = dynamic_cast<TfrmMainInstrQuery*>(instrPane_))
                    FocusInstrQueryGrid(pane);
        } else {
            FocusFirstInput();
        }
    });
}

void TSingleEntrust::SendGuarded(const std::function<void()>& Send)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    btnYes->setEnabled(false);
    Sending = true;
    // The destructor undoes the three steps above on a normal end as well as after an exception.
    // Qt stacks override cursors, so each set needs exactly one restore.
    struct TRestore {
        TSingleEntrust* t;
        ~TRestore()
        {
            t->Sending = false;
            t->btnYes->setEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    } restore{this};
    try {
        Send();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
    }
}

bool TSingleEntrust::SendSingleEntrust()
{
    const QString dir = bcEntrustDirection->GetValue(), priceType = bcPriceType->GetValue();
    const qint64 amount = TypedAmount();
    // Repeats the basic input checks without a message, so that no record is built from an
    // incomplete ticket.
    if (dir.isEmpty() || priceType.isEmpty() || amount <= 0)
        return false;
    double price = 0;
    QString message;
    // With priceEditable_ false the price goes in as 0, whatever the field shows. Otherwise the
    // typed price is converted with the factor of the trade currency, and a failed conversion
    // stops the send.
    if (!singleticket::PriceInTradeCurrency(priceEditable_ ? TypedPrice() : 0,
                                            multialloc::CurrencyPriceFactor(Input.TradeCurrencyNo), Input.TradeCurrencyNo,
                                            price, message)) {
        ShowMessageBox(message);
        return false;
    }
    // The record is owned here and SendEntrusts gets a plain pointer to it, so it must live until
    // that call has returned.
    auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
    QString op;
    GetOperatorNo(op);
    e->l_operator_no = op.trimmed().toInt();
    e->l_fund_id = Input.FundId;
    e->l_asset_id = Input.AssetId;
    e->l_basecombi_id = Input.CombiId;
    e->c_market_no = Input.MarketNo.left(1);
    e->vc_report_code = Input.ReportCode;
    e->vc_report_seat = SeatNo;
    e->vc_stockholder_id = HolderId;
    e->c_entrust_direction = dir;
    e->l_entrust_amount = int(amount);
    e->en_entrust_price = price;
    e->c_price_type = priceType;
    e->c_invest_type = QStringLiteral("1");
    e->c_fair_flag = e->c_append_entrust = e->vc_confirm_no = QStringLiteral("0");
    e->vc_broker_no = BrokerNo;
    e->vc_channel_no = ChannelNo;
    // Once the market's day is over, the order is marked for next-day trade and gets a valid date
    // one trade date after the server's date.
    if (IsMarketDayOver(Input.MarketNo, Input.FundId)) {
        e->l_market_valid_date = OffsetTradeDate(GetServerDateNum(), 1, Input.MarketNo, 1);
        e->c_nextday_trade = QStringLiteral("1");
    } else {
        e->c_nextday_trade = QStringLiteral("0");
    }
    e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = e->iOverInstProcess = 1;
    e->judgecashavailable = Input.CheckCash;
    e->judgesecravailable = Input.CheckSecurity;
    e->en_balance = StrToFloatNoComma(edtBalance->GetValue());
    e->c_busin_class = e->c_last_record = e->c_dma = QStringLiteral("1");
    e->vc_remark = bcdtRemark->isVisible() ? bcdtRemark->GetValue() : QString();
    // Reads c_market_no from the record, so it has to come after that field is filled.
    GetTimeInForce(priceType, e->c_market_no, e->vc_valid_type);
    if (ExecutingInstr) {
        e->l_daily_instruction_no = InstrRecord->L_DAILY_INSTRUCTION_NO;
        e->l_index_daily_modify = InstrRecord->L_INDEX_DAILY_MODIFY;
        e->c_launch_flag = QStringLiteral("H");
    } else {
        e->c_launch_flag = QStringLiteral("1");
    }
    // A launch flag set on the ticket overrides both "H" and "1", so this test must stay behind
    // the instruction branch.
    if (!LaunchFlag.isEmpty())
        e->c_launch_flag = LaunchFlag;
    const int r = SendEntrusts({e.get()}, secConfirm_, resConfirm_, &PushInstrDataToQueryPanes, &PushEntrustDataToQueryPanes,
                               true, bcAccount->isVisible(), bcAsset->isVisible());
    // Anything but 0 counts as a failure, and btnYesClick then skips the reset.
    return r == 0;
}

void TSingleEntrust::FillRiskRecord(IN_RISK& risk) const
{
    // Serves both the trial asked for by button and the one before a send, so a change here
    // affects both.
    risk.l_fund_id = Input.FundId;
    risk.l_asset_id = Input.AssetId;
    risk.l_basecombi_id = Input.CombiId;
    risk.vc_inter_code = Input.InterCode;
    risk.c_entrust_direction = Input.EntrustDirection;
    risk.l_amount = double(TypedAmount());
    risk.en_price = TypedPrice();
    // The balance is worked out from the typed values and not read from edtBalance: 1000 at 12.5
    // gives 12500.
    risk.en_balance = risk.l_amount * risk.en_price;
    risk.en_interest = Input.BondInterest;
    QString op, company;
    GetOperatorNo(op);
    GetCompanyNo(company);
    risk.l_operator_no = op.trimmed().toInt();
    risk.l_company_no = company.trimmed().toInt();
    risk.l_currency_date = risk.l_backcurrency_date = GetServerDateNum();
    risk.c_busin_class = risk.c_risk_type = risk.c_launch_flag = QStringLiteral("1");
    risk.c_preinstruction_flag = risk.c_businflag = risk.c_risk_influence_flag = risk.vc_other_inter_code = QStringLiteral(
        "0");
    risk.vc_stockholder_id = QStringLiteral(" ");
}

int TSingleEntrust::RunRiskTrialBeforeSend()
{
    try {
        Input.CheckCash = Input.CheckSecurity = GetCompanyFlag() == u"1" ? 1 : 0;
        const double available = StrToFloatNoComma(edtAvailable->GetValue());
        if (Input.CheckCash == 1 && FloatGreater(double(TypedAmount()), available))
            return 0;
        if (tradeMode_ == 1 && !ExecutingInstr && !CheckInstructionMatch())
            return 0;
        if (GetSplitOrderCount(Input.MarketNo, Input.StockType, bcEntrustDirection->GetValue(), double(TypedAmount())) > 100)
            return 0;
        if (TypedAmount() <= 0)
            return 0;
        IN_RISK risk;
        FillRiskRecord(risk);
        // The trial's code goes back unchanged for btnYesClick to interpret.
        return CallRiskTrial(&risk, 1, 0);
    } catch (const std::exception& e) {
        ShowInfoBox(QString::fromUtf8(e.what()));
        return 0;
    }
}

void TSingleEntrust::btnRiskClick()
{
    // Runs a trial on request and sends nothing. Like btnYesClick it writes the two check switches
    // into Input, and it names the reason when quantity, instruction or split count stands in the
    // way.
    Input.CheckCash = Input.CheckSecurity = GetCompanyFlag() == u"1" ? 1 : 0;
    const double available = StrToFloatNoComma(edtAvailable->GetValue());
    if (Input.CheckCash == 1 && FloatGreater(double(TypedAmount()), available)) {
        ShowMessage(QStringLiteral("委托数量大于") + edtAvailable->Caption() + QLatin1Char('[') +
                    FormatFloatMask(available, u"#,##0") + QStringLiteral("]，不能试算风险。"));
        edtAmount->SetFocus();
        return;
    }
    if (tradeMode_ == 1 && !ExecutingInstr && !CheckInstructionMatch()) {
        ShowMessage(InstrCheckMsg.isEmpty() ? QStringLiteral("指令委托中，请根据指令来下达委托.") : InstrCheckMsg);
        return;
    }
    if (GetSplitOrderCount(Input.MarketNo, Input.StockType, bcEntrustDirection->GetValue(), double(TypedAmount())) > 100) {
        ShowMessageBox(QStringLiteral("经拆单之后的委托总笔数不能超过[%1]。").arg(100));
        return;
    }
    if (TypedAmount() <= 0)
        return;
    IN_RISK risk;
    FillRiskRecord(risk);
    // Only 0 brings the notice that the trial passed; for other results this method shows nothing
    // itself.
    if (CallRiskTrial(&risk, 1, 1) == 0)
        ShowInfoBox(QStringLiteral("试算风控通过，可以进行委托"));
}

void TSingleEntrust::ResetTicket(int Mode)
{
    // A disabled field counts as locked and keeps its value. The state is read once, before
    // anything changes, because the quote and bond interest steps further down depend on it too.
    // If security, direction and price type are all disabled, account and asset are left alone as
    // well.
    const bool securityCleared = bcStockCode->isEnabled();
    if (securityCleared || bcEntrustDirection->isEnabled() || bcPriceType->isEnabled()) {
        if (bcAccount->isVisible() && bcAccount->isEnabled()) {
            // Each control that is reset has its ValidFlags entry cleared with it; a flag left
            // true would vouch for a field that is no longer validated.
            bcAccount->ResetValidation();
            ValidFlags.AccountValid = false;
        }
        if (bcAsset->isVisible() && bcAsset->isEnabled()) {
            bcAsset->ResetValidation();
            ValidFlags.AssetValid = false;
        }
        if (securityCleared) {
            bcStockCode->Clear();
            ValidFlags.StockCodeValid = false;
            Input.InterCode.clear();
        }
        if (bcEntrustDirection->isEnabled()) {
            bcEntrustDirection->ClearItems();
            bcEntrustDirection->ResetValidation();
            ValidFlags.DirectionValid = false;
            Input.EntrustDirection.clear();
        }
        // The price type is also cleared when it is disabled while its lock button still shows
        // kLock, and it is then enabled again.
        if (bcPriceType->isEnabled() || btnLockPriceType->text() == kLock) {
            bcPriceType->ClearItems();
            bcPriceType->setEnabled(true);
            bcPriceType->ResetValidation();
            ValidFlags.PriceTypeValid = false;
        }
    }
    if (securityCleared && clearQuoteOnReset_ && trend_) {
        trend_->ClearQuote();
        FShownCode.clear();
    }
    // These four are emptied whatever is locked, unlike the fields above.
    for (TBcEdit* e : {edtPrice, edtAmount, edtAvailable, edtBalance})
        e->ClearValue(true);
    edtPrice->SetReadOnly(false);
    ExecutingInstr = false;
    priceValid_ = amountValid_ = false;
    // Mode 0 alone drops bondInterestFlag_; the reset after a send uses mode 2 and keeps it.
    if (securityCleared && Mode == 0)
        bondInterestFlag_.clear();
    ResetQuoteRows(securityCleared, Mode);
    FocusFirstInput();
}

}  // namespace orders
