// "试算风险" and "生成委托" of "组合分析": the security rows with an amount become risk records
// tried in one batch, or entrusts checked, confirmed and sent in one packet to
// "svc_entrustcombi"; the results are listed and the portfolio loaded again with its expansion.

#include "orders/multiaccount/frmmultiassetsentrusts.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

#include <cmath>

namespace orders {

namespace {

const QString kPrompt = QStringLiteral("提示");
const QString kWord = QStringLiteral("委托");

// Runs one of the session getters, which fill a string, and turns its text into a number. Blank or
// non-numeric text gives 0 without an error, so a caller cannot tell a missing number from a real
// zero.
int SessionNumber(void (*Get)(QString&))
{
    QString t;
    Get(t);
    return int(t.trimmed().toLongLong());
}

// The code of a "code|name" price-type key.
QString KeyCode(const QString& Key)
{
    // Only the first character before the bar counts: "2|name" gives "2", "12|name" gives "1", and
    // an empty key gives an empty code.
    return Key.section(QLatin1Char('|'), 0, 0).trimmed().left(1);
}

// Joins a reply row to the tree row it came from, for example "1|25|600000". Both sides must build
// the key here, since the trimming lets padded fields still match.
QString ReplyKey(const QString& Market, int Combi, const QString& Code)
{
    return Market.trimmed() + QLatin1Char('|') + QString::number(Combi) + QLatin1Char('|') + Code.trimmed();
}

}  // namespace

// ----- 试算风险 ---------------------------------------------------------------------------

void TfrmMultiAssetsEntrusts::btnRiskCheckPortfolio()
{
    // Nothing has been changed yet at this point, so a click while the page is busy leaves no
    // trace.
    if (Busy())
        return;
    SetBusyMode(1);
    EnterBusy(QStringLiteral("正在试算风险..."));
    try {
        RunPortfolioRiskTrial();
    } catch (const std::exception& e) {
        // The text is parked in pageError_ because step 10 is the one place that ends the busy
        // state, resets the flags and shows it.
        pageError_ = QString::fromUtf8(e.what());
        WMCombiStep(10);
    }
}

// Builds one risk record per changed security row and hands the whole batch over with message
// WM_COMBI_STEP and step 4. That step of WMCombiStep reads RiskHitCount and RiskResultLines and
// tells the user the outcome.
void TfrmMultiAssetsEntrusts::RunPortfolioRiskTrial()
{
    const int today = GetServerDateNum();
    const int me = SessionNumber(&GetOperatorNo), company = SessionNumber(&GetCompanyNo);
    // risk_ owns the records and the local vector only points at them. As a member it keeps them
    // alive after this method returns; the previous trial's records are freed here.
    risk_.clear();
    std::vector<IN_RISK*> records;
    for (TTreeRowData* row : ChangedSecurityRows()) {
        auto r = std::make_unique<IN_RISK>();
        // The sign is dropped because the side travels in c_entrust_direction. An amount of -300
        // at a price of 12.5 goes in as 300 with a balance of 3750.
        const double amount = std::fabs(Num(row, "l_instr_amount"));
        const double price = Num(row, "en_price");
        r->c_preinstruction_flag = QStringLiteral("0");
        r->l_fund_id = int(std::llround(Num(row, "l_fund_id")));
        r->l_asset_id = int(std::llround(Num(row, "l_asset_id")));
        r->l_basecombi_id = int(std::llround(Num(row, "l_combi_id")));
        r->l_daily_instruction_no = 0;
        r->vc_inter_code = Text(row, "vc_inter_code");
        r->c_entrust_direction = Text(row, "c_entrust_direction");
        r->l_amount = amount;
        r->en_price = price;
        r->en_balance = price * amount;
        r->l_daily_maxamount = 0;
        r->en_interest = Num(row, "en_bond_interest");
        r->vc_other_inter_code = QStringLiteral("0");
        r->c_risk_influence_flag = QStringLiteral("0");
        r->c_businflag = QStringLiteral("0");
        r->vc_stockholder_id = QStringLiteral(" ");
        r->l_batch_serial_no = r->l_entrust_serial_no = r->l_iswrite = r->l_rival_id = 0;
        r->l_operator_no = me;
        r->l_company_no = company;
        r->l_currency_date = r->l_backcurrency_date = today;
        r->c_busin_class = QStringLiteral("1");
        r->c_risk_type = QStringLiteral("1");
        // The raw pointer has to be taken before the move, which leaves r null. It stays valid
        // when risk_ grows, as only the owning pointers are moved, not the records.
        records.push_back(r.get());
        risk_.push_back(std::move(r));
    }
    if (records.empty()) {
        // With no changed row the trial is skipped; step 2 ends the busy state and shows this
        // hint.
        ResultHint = QStringLiteral("当前证券没有调整,无需试算风险");
        WMCombiStep(2);
        return;
    }
    // Step 4 tells a failed call from real hits by whether this list is empty, so lines of an
    // earlier trial must not stay in it.
    RiskResultLines.clear();
    int hits = 0;
    RiskHitCount = RunTotalRiskAndNotify(this, WindowMessageType(WM_COMBI_STEP), 4, records, RiskResultLines, hits, 2, 1);
}

// ----- 生成委托 ---------------------------------------------------------------------------

void TfrmMultiAssetsEntrusts::btnOkPortfolio()
{
    // generateBusy_ stays true from here through steps 8, 6 and 7, while the busy state is left
    // and entered again between them. It is what keeps a second run from starting while a question
    // of the first is open.
    if (Busy() || generateBusy_)
        return;
    if (!KWTreeQry1->Active()) {
        ShowMessageBox(QStringLiteral("请先选择维度!"), kPrompt);
        return;
    }
    // Step 8 decides by these lists and the row count, so a leftover error line would block a run
    // that has none of its own.
    errorRows_.clear();
    warningRows_.clear();
    entrustRowCount_ = 0;
    pending_.clear();
    int tradable = 0;
    // Fills both arguments: removeSuspended_ is kept as a member because BuildPendingEntrusts
    // skips suspended rows by it later, and tradable only serves the test below.
    const int suspended = AskToDropSuspended(removeSuspended_, tradable);
    // Yes with nothing left to trade: nothing to say either.
    if (removeSuspended_ && tradable == 0 && suspended > 0)
        return;
    SetBusyMode(3);
    // Set after the last early return, so a run that stops above has no flag to take back. From
    // here on each way out of the run has to clear it.
    generateBusy_ = true;
    EnterBusy(QStringLiteral("正在检查委托..."));
    ValidateEntrustRows();
}

// Checks the changed rows in order. The first error ends the walk, so errorRows_ holds at most one
// line, while warnings are collected and the walk goes on. The outcome is judged in step 8, not
// here.
void TfrmMultiAssetsEntrusts::ValidateEntrustRows()
{
    try {
        const int today = GetServerDateNum();
        int lastFund = 0;
        // Without this flag a first row whose fund number is 0 would look like a repeat of
        // lastFund and miss the market check.
        bool haveFund = false;
        for (TTreeRowData* r : ChangedSecurityRows()) {
            ++entrustRowCount_;
            const int fund = int(std::llround(Num(r, "l_fund_id")));
            const QString market = Text(r, "c_market_no");
            const QString direction = Text(r, "c_entrust_direction");
            if (!haveFund || fund != lastFund) {
                lastFund = fund;
                haveFund = true;
                // State 3 is refused as a closed market unless the next-day box is ticked.
                if (GetMarketTradeState(fund, market) == 3 && !chkIsNextDay->isChecked()) {
                    errorRows_ << FindingLine(r, MarketName(market, TNameFallback::Code) +
                                                     QStringLiteral("处于闭市阶段,暂不能下达当前") + kWord +
                                                     QLatin1Char('.'));
                    break;
                }
            }
            if (direction.isEmpty()) {
                errorRows_ << FindingLine(r, QStringLiteral("委托方向不能为空"));
                break;
            }
            if (Text(r, "c_price_type").isEmpty()) {
                errorRows_ << FindingLine(r, QStringLiteral("价格类型不能为空"));
                break;
            }
            // A price of zero or less is an error only if the direction's detail flag is "0". With
            // another flag the row passes, since its price type is not held to a limit price.
            if (Num(r, "en_price") <= 0) {
                QString flag;
                GetDirectionDetailFlag(market, direction, KeyCode(Text(r, "c_price_type_key")), flag);
                if (flag.trimmed() == u"0") {
                    errorRows_ << FindingLine(r, QStringLiteral("限价价格不能低于零"));
                    break;
                }
            }
            // CheckBondEndDate fills the message when it returns false. That is only a warning,
            // which the user may overrule in step 8.
            QString message;
            if (!CheckBondEndDate(Text(r, "vc_inter_code"), today, 2, message))
                warningRows_ << FindingLine(r, message);
        }
        // Both switches get the same value, "1" for company flag "1" and "0" otherwise, and
        // BuildPendingEntrusts turns them into the cash and security checks of each entrust. After
        // an error they keep their old values, which does no harm because step 8 stops before
        // building.
        if (errorRows_.isEmpty())
            CheckEnableBalance = CheckEnableAmount = GetCompanyFlag() == u"1" ? QStringLiteral("1") : QStringLiteral("0");
    } catch (const std::exception& e) {
        pageError_ = QString::fromUtf8(e.what());
        // Returning right after this post keeps step 8 from being posted as well.
        QCoreApplication::postEvent(this, new TRiskNotifyEvent(WindowMessageType(WM_COMBI_STEP), 10));
        return;
    }
    // Posted: the busy cursor shows before the lists.
    QCoreApplication::postEvent(this, new TRiskNotifyEvent(WindowMessageType(WM_COMBI_STEP), 8));
}

// Turns the changed rows into pending_, one entrust for each row that is not skipped, and goes
// straight on to step 6. It runs inside step 8, so the confirmation and the sending are nested in
// that call.
void TfrmMultiAssetsEntrusts::BuildPendingEntrusts()
{
    nextDay_.clear();
    pending_.clear();
    const int today = GetServerDateNum();
    const int me = SessionNumber(&GetOperatorNo);
    for (TTreeRowData* r : ChangedSecurityRows()) {
        if (removeSuspended_ && Suspended(r))
            continue;
        const int fund = int(std::llround(Num(r, "l_fund_id")));
        const QString market = Text(r, "c_market_no");
        // The market day is looked up once per fund and kept in nextDay_ for the fund's other
        // rows.
        if (!nextDay_.contains(fund)) {
            TNextDay d;
            d.Next = IsMarketDayOver(market, fund);
            d.Begin = today;
            // On a day that is over the entrust is valid up to the next trade day; otherwise Begin
            // and End are both today.
            d.End = d.Next ? OffsetTradeDate(today, 1, market, 1) : today;
            nextDay_.insert(fund, d);
        }
        const TNextDay day = nextDay_.value(fund);
        auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
        e->l_operator_no = me;
        e->l_fund_id = fund;
        e->l_asset_id = int(std::llround(Num(r, "l_asset_id")));
        e->l_basecombi_id = int(std::llround(Num(r, "l_combi_id")));
        e->c_market_no = market;
        e->vc_report_code = Text(r, "vc_report_code");
        e->c_launch_flag = QStringLiteral("1");
        e->c_entrust_direction = Text(r, "c_entrust_direction");
        // The amount is rounded first and then made positive, so -300 becomes 300. The side is
        // carried by the direction alone.
        e->l_entrust_amount = int(std::llabs(RoundHalfAway(Num(r, "l_instr_amount"))));
        e->en_entrust_price = Num(r, "en_price");
        e->l_daily_instruction_no = e->l_index_daily_modify = e->l_batch_serial_no = 0;
        const QString key = Text(r, "c_price_type_key");
        // The price type of the key is used only for directions "1" and "2". A row with direction
        // "3", or one with an empty key, is sent with "0".
        e->c_price_type = !key.isEmpty() && (e->c_entrust_direction == u"1" || e->c_entrust_direction == u"2")
                              ? KeyCode(key)
                              : QStringLiteral("0");
        e->c_invest_type = QStringLiteral("1");
        e->l_autotrade_no = 0;
        e->c_fair_flag = QStringLiteral("0");
        e->vc_broker_no = Text(r, "vc_broker_no");
        e->vc_channel_no = Text(r, "vc_channel_no");
        e->vc_report_seat = Text(r, "vc_report_seat");
        e->vc_stockholder_id = Text(r, "vc_stockholder_id");
        e->l_valid_date = day.Begin;
        e->l_market_valid_date = day.End;
        e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = 1;
        // These two are the switches ValidateEntrustRows set from the company flag, so it must
        // have run without an error before.
        e->judgecashavailable = CheckEnableBalance.toInt();
        e->judgesecravailable = CheckEnableAmount.toInt();
        e->iOverInstProcess = 1;
        e->c_append_entrust = QStringLiteral("0");
        e->vc_confirm_no = QStringLiteral("0");
        // The balance is the row's own instruction value, not price times amount as in the risk
        // trial.
        e->en_balance = std::fabs(Num(r, "en_instr_value"));
        e->c_busin_class = QStringLiteral("1");
        e->l_hint_warning = 0;
        e->vc_algo_ordid = 0;
        e->l_comp_id = e->l_settle_date = 0;
        e->vc_remark = QStringLiteral("组合分析");
        e->c_last_record = QStringLiteral("1");
        e->c_dma = Text(r, "vc_dma_mode");
        e->c_nextday_trade = day.Next ? QStringLiteral("1") : QStringLiteral("0");
        // Fills vc_valid_type from the price type and the market, so c_price_type has to be set
        // before this call.
        GetTimeInForce(e->c_price_type, market, e->vc_valid_type);
        pending_.push_back(std::move(e));
    }
    WMCombiStep(6);
}

// Puts the questions to the user and sends only if each one is answered with yes. A refusal drops
// the pending entrusts and ends the run without a message.
void TfrmMultiAssetsEntrusts::ConfirmAndSend()
{
    // Shared by the exits before sending. If one of them left generateBusy_ set, btnOkPortfolio
    // would ignore the clicks that follow.
    const auto end = [this] {
        generateBusy_ = false;
        pending_.clear();
    };
    if (pending_.empty()) {
        end();
        return;
    }
    // A value of "0" skips the next-day question together with the confirmation.
    if (ParamSet().c_need_comfirm != u"0") {
        const bool askNextDay = GetNextdayEntrConfirm();
        // A single entrust is confirmed as a text with its details, several as a table with
        // totals.
        if (pending_.size() == 1) {
            const TIN_SINGLE_ENTRUST& e = *pending_.front();
            if (askNextDay && e.c_nextday_trade == u"1" &&
                !ShowYesNoBox(1, QStringLiteral("当前时间已闭市，是否下达隔夜委托？"), kPrompt, false)) {
                end();
                return;
            }
            if (!ShowEntrustConfirm(BuildEntrustConfirmText(e, true, accountMode_ != 1), 1, QString(), false,
                                    QStringLiteral("委托确认"))) {
                end();
                return;
            }
        } else {
            if (askNextDay)
                for (const auto& e : pending_)
                    if (e->c_nextday_trade == u"1") {
                        // One answer covers the whole batch: the question comes up at the first
                        // next-day entrust, and a yes ends the loop.
                        if (!ShowYesNoBox(1, QStringLiteral("当前时间已闭市，是否下达隔夜委托？"), kPrompt, false)) {
                            end();
                            return;
                        }
                        break;
                    }
            // Borrowed pointers: pending_ must stay unchanged until the rows are built.
            std::vector<const TIN_SINGLE_ENTRUST*> all;
            for (const auto& e : pending_)
                all.push_back(e.get());
            const TConfirmRows rows = BuildEntrustConfirmRows(all);
            // In account mode 1 the unit column is left out and the dialog is narrower, 500
            // instead of 575.
            const bool one = accountMode_ == 1;
            const QString columns =
                one ? QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^委托金额|85|2^"
                                     "账户|65|1")
                    : QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^委托金额|85|2^"
                                     "账户|70|1^单元|70|1");
            // The total is the sum of the two sides, so 3 buys and 2 sells are announced as 5.
            if (!ShowErrorDlg(QStringLiteral("共%1笔委托，买入%2笔，卖出%3笔。")
                                  .arg(rows.Buys + rows.Sells)
                                  .arg(rows.Buys)
                                  .arg(rows.Sells),
                              columns, rows.Rows, 1, QString(), one ? 500 : 575, QStringLiteral("委托确认"), false, true,
                              QString(), 0)) {
                end();
                return;
            }
        }
    }
    btnOk->setEnabled(false);
    // repaint() draws at once, whereas update() would wait for the event loop, which does not run
    // before the send call below starts.
    btnOk->repaint();
    SetBusyMode(3);
    EnterBusy(QStringLiteral("正在下达委托..."));
    // Step 7 is called from inside this, so the results are shown and the reload is started before
    // the button is enabled again.
    SendPortfolioEntrusts();
    btnOk->setEnabled(true);
}

// Sends pending_ in one packet and sorts the reply rows into success and failure lines. A reply
// leads on to step 7 and an exception to step 10; a failed call is reported and closed here.
void TfrmMultiAssetsEntrusts::SendPortfolioEntrusts()
{
    try {
        QString mac, ip;
        GetMac(mac);
        GetIP(ip);
        std::vector<const TInterfaceRecord*> records;
        QHash<QString, QStringList> names;  // direction text and name of each row sent
        // The names are taken from every level-4 row of the tree, not just the pending ones. If
        // two rows share market, combination and code, the later one replaces the earlier.
        ReadTreeRows();
        for (TTreeRowData* r : TreeRows())
            if (Level(r) == 4)
                names.insert(
                    ReplyKey(Text(r, "c_market_no"), int(std::llround(Num(r, "l_combi_id"))), Text(r, "vc_report_code")),
                    {DirectionName(Text(r, "c_market_no"), Text(r, "c_entrust_direction"), TNameFallback::Code),
                     Text(r, "vc_stock_name")});
        // The machine's addresses are stamped just before packing. The records stay owned by
        // pending_, which therefore has to live until PackRecords is done.
        for (const auto& e : pending_) {
            e->vc_mac = mac;
            e->vc_ip_address = ip;
            records.push_back(e.get());
        }
        TBiz2Packer packer;
        PackRecords(records, packer);
        TBiz2Unpacker reply;
        // A non-zero result means the call as a whole failed. Step 7 is not reached then, so the
        // entrusts and the flag are cleared in this branch.
        if (CallRowsService(QStringLiteral("svc_entrustcombi"), packer, reply, SendErrorText) != 0) {
            LeaveBusy();
            ShowMessageBox(QStringLiteral("委托出错:") + SendErrorText, kPrompt);
            pending_.clear();
            generateBusy_ = false;
            return;
        }
        successRows_.clear();
        failureRows_.clear();
        successCount_ = failureCount_ = 0;
        singleCode_ = 0;
        singleMessage_.clear();
        for (reply.First(); !reply.IsEOF(); reply.Next()) {
            TOUT_SINGLE_ENTRUST row;
            ReadRowToObject(&reply, &row);
            // Rows without a code or with "000000" count as neither success nor failure. If no
            // others come back, both counts stay 0 and ShowSendResult reports an error.
            if (row.vc_report_code.trimmed().isEmpty() || row.vc_report_code == u"000000")
                continue;
            // A reply row that matches no tree row is still listed, with blank name and direction.
            const QStringList n = names.value(ReplyKey(row.c_market_no, row.l_basecombi_id, row.vc_report_code),
                                              QStringList(2));
            // The field order is that of the columns in ShowSendResult: code, name, direction,
            // serial number, batch number. The stored list has the direction first, hence index 1
            // before 0.
            const QString head = QStringList{row.vc_report_code.trimmed(), n.value(1), n.value(0),
                                             QString::number(row.l_entrust_serial_no),
                                             QString::number(row.l_batch_serial_no)}
                                     .join(QLatin1Char('|'));
            // Each row overwrites these two, so they fit only a run with one entrust, which is
            // where ShowSendResult uses them.
            singleCode_ = row.ErrCode;
            singleMessage_ = row.ErrMsg;
            // Codes below 1 count as success, not only 0.
            if (row.ErrCode < 1) {
                successRows_ << head + QStringLiteral("|下达成功|下达成功");
                ++successCount_;
                if (!pending_.empty() && pending_.front()->l_entrust_serial_no <= 0)
                    pending_.front()->l_entrust_serial_no = row.l_entrust_serial_no;
            } else {
                // The code follows the text in brackets, so message "abc" with code 12 ends the
                // line as "|abc[12]".
                failureRows_ << head + QLatin1Char('|') + row.ErrMsg + QLatin1Char('[') + QString::number(row.ErrCode) +
                                    QLatin1Char(']');
                ++failureCount_;
            }
        }
    } catch (const std::exception& e) {
        pageError_ = QString::fromUtf8(e.what());
        WMCombiStep(10);
        return;
    }
    // Outside the try block, so an exception while the results are shown is not turned into step
    // 10.
    WMCombiStep(7);
}

// Picks the form of the result: an error box when no usable row came back, a detailed text for one
// entrust, otherwise a table. Only the success forms depend on the hint setting; failures are
// shown regardless.
void TfrmMultiAssetsEntrusts::ShowSendResult()
{
    const bool hint = ParamSet().c_success_hint != u"0";
    const bool units = accountMode_ != 1;
    if (successCount_ + failureCount_ == 0) {
        ShowMessageBox(QStringLiteral("委托出错:") + SendErrorText, kPrompt);
    } else if (pending_.size() == 1) {
        const TIN_SINGLE_ENTRUST& e = *pending_.front();
        if (successCount_ == 1) {
            if (hint)
                ShowEntrustConfirm(BuildEntrustResultText(e, 1, singleCode_, singleMessage_, true, units), 2,
                                   QStringLiteral("下达成功"), false, QStringLiteral("提示信息"), false);
        } else {
            ShowEntrustConfirm(BuildEntrustResultText(e, 2, singleCode_, singleMessage_, true, units), 3,
                               QStringLiteral("下达失败"), false, QStringLiteral("提示信息"), false);
        }
    } else if (failureCount_ == 0) {
        if (hint)
            ShowErrorDlg(QStringLiteral("下达成功，%1笔下达成功。").arg(successCount_),
                         QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|70|2^委托批号|70|2"),
                         successRows_, 2, QString(), 350, QStringLiteral("提示信息"), false, false, QString(), 0);
    } else {
        // With 3 sent and 2 refused the title gives both counts; with none sent it gives only the
        // failures.
        const QString subtitle =
            successCount_ > 0
                ? QStringLiteral("下达部分失败，%1笔下达成功, %2笔下达失败。").arg(successCount_).arg(failureCount_)
                : QStringLiteral("下达失败，%1笔下达失败。").arg(failureCount_);
        // Failures are put before the successes, so they are at the top of the list.
        ShowErrorDlg(subtitle,
                     QStringLiteral("证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|65|2^委托批号|65|2^提示信息|120"),
                     failureRows_ + successRows_, 3, QString(), 520, QStringLiteral("提示信息"), false, false, QString(), 0);
    }
    // The entrusts are kept until now because the text for a single one is built from them.
    pending_.clear();
    UpdateFlagColumns();
}

// The page's steps of message 1166; a load's and the shared ones are the combination window's.
void TfrmMultiAssetsEntrusts::WMCombiStep(int Step)
{
    lastResult_ = Step;
    // A generating run goes through 8, 6 and 7; a risk trial ends in 4, or in 2 when there was
    // nothing to try. The cases return by themselves, except 10 without a text and the default,
    // which reach the base class below.
    switch (Step) {
    case 1:
        NumberTreeLayers();
        // The filter is applied only with one or two of the three boxes ticked. With none or all
        // of them the rows stay as they are.
        if (const int checked = int(chkrightdata->isChecked()) + int(chkstop1->isChecked()) + int(chkstop2->isChecked());
            checked > 0 && checked < 3)
            ApplyStopFilter();
        loading_ = false;
        LeaveBusy();
        return;
    case 2:
        LeaveBusy();
        // The exchange empties the hint before the box opens, so it cannot be shown a second time
        // by a later step.
        if (!ResultHint.isEmpty())
            ShowMessageBox(std::exchange(ResultHint, QString()), kPrompt);
        return;
    case 4: {
        LeaveBusy();
        // Hits come back as their lines; a call that failed without any has said why.
        if (RiskHitCount != 0 && RiskResultLines.isEmpty())
            return;
        if (RiskHitCount == 0) {
            ShowMessageBox(QStringLiteral("试算风险通过,可以进行委托"), kPrompt);
            return;
        }
        QString focus;
        ReadOperatorConfigValue(QStringLiteral("Instruction_Direct"), QStringLiteral("RiskBtnFocus"), QStringLiteral("1"),
                                focus);
        bool ok = false;
        // A setting that is not a number falls back to 1; "2" is passed on as 2.
        const int f = focus.trimmed().toInt(&ok);
        QStringList checked;
        ShowRiskJudgeList(checked, RiskResultLines, ok ? f : 1, 1);
        return;
    }
    case 6:
        LeaveBusy();
        ConfirmAndSend();
        return;
    case 7:
        LeaveBusy();
        ShowSendResult();
        // Cleared only after the result dialog has closed. The reload that follows runs under its
        // own busy mode.
        generateBusy_ = false;
        SetBusyMode(2);
        EnterBusy(QStringLiteral("正在加载数据..."));
        QueryPortfolio();
        return;
    case 8:
        LeaveBusy();
        // Tested first, since with no changed row both lists are empty too and the run would go on
        // with nothing to send.
        if (entrustRowCount_ == 0) {
            generateBusy_ = false;
            ShowMessageBox(QStringLiteral("当前证券没有调整,无法生成") + kWord, kPrompt);
            return;
        }
        // Errors end the run without a choice, while the warnings below leave the decision to the
        // user.
        if (!errorRows_.isEmpty()) {
            generateBusy_ = false;
            ShowErrorDlg(QStringLiteral("以下错误,不允许下达"),
                         accountMode_ == 1
                             ? QStringLiteral("账户|55|1^证券代码|55|1^证券名称|55|1^错误信息|400|1")
                             : QStringLiteral("账户|55|1^单元|55|1^证券代码|55|1^证券名称|55|1^错误信息|350|1"),
                         errorRows_, 2, QString(), 600, kWord + QStringLiteral("错误"), false, false, QString(), 0);
            return;
        }
        if (!warningRows_.isEmpty() &&
            !ShowErrorDlg(QStringLiteral("以下记录不为合法记录，是否继续?"),
                          accountMode_ == 1
                              ? QStringLiteral("账户|55|1^证券代码|55|1^证券名称|55|1^提示信息|400|1")
                              : QStringLiteral("账户|55|1^单元|55|1^证券代码|55|1^证券名称|55|1^提示信息|350|1"),
                          warningRows_, 1, QString(), 600, kWord + QStringLiteral("提示"), false, true, QString(), 0)) {
            generateBusy_ = false;
            return;
        }
        SetBusyMode(3);
        EnterBusy(QStringLiteral("正在生成委托..."));
        BuildPendingEntrusts();
        return;
    case 10:
        LeaveBusy();
        // A failure can come from the trial, the checks or the sending, so both flags are reset
        // whichever was running.
        generateBusy_ = false;
        loading_ = false;
        if (!pageError_.isEmpty()) {
            ShowMessageBox(std::exchange(pageError_, QString()), kPrompt);
            return;
        }
        break;
    default:
        break;
    }
    loading_ = false;
    TfrmMultiAssetsCombi::WMCombiStep(Step);
}

}  // namespace orders
