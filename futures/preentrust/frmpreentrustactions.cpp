// The monitor's actions on its ticked rows: pause, activate and cancel through
// "svc_fut_preentr", and the manual launch of manual pre-entrusts as futures entrusts.

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "futures/preentrust/frmpreentrust.h"
#include "futures/preentrust/preentrustactions.h"
#include "futures/preentrust/preentrusttexts.h"
#include "futures/services/futurepublic.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/futureentrust.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/panehooks.h"

#include <QApplication>
#include <QHash>
#include <QTableView>
#include <QTimer>

#include <cmath>

namespace futures {

namespace {

// Title of the small message and yes/no boxes; the list dialogs carry their own titles.
const QString kHint = QStringLiteral("提示");
// Separates two conditions inside one query condition, as between the date and the serial list in
// RunAction.
const QString kSoh(QChar(0x01));

// A ticked row in the confirmation and the results.
struct TActionLine {
    // Direction and Market go together: DirectionName needs both to word the direction.
    QString Direction, InterCode, Market, Type;
    int Amount = 0, FundId = 0, AssetId = 0, SerialNo = 0, BatchSerialNo = 0;
    double Price = 0;
};

// Report code and name of a contract from the security cache.
std::pair<QString, QString> ContractOf(const QString& InterCode)
{
    // A contract the cache doesn't hold gives a null pointer and falls through to the last return,
    // so both cells are filled even then.
    try {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks->GetStock(InterCode))
            return {GbkDecode(s->ReportCode), GbkDecode(s->Name)};
    } catch (const KwError&) {
        // No cache: the code stands for both.
    }
    return {InterCode, InterCode};
}

// Whether the lists carry a unit column. The column list and the row cells must both ask this, or
// the cells after the account shift by one against their headings.
bool Units()
{
    return GetCompanyAccountMode() != 1;
}

// The list dialog takes no empty column: a column list's closing "^" goes.
QString Columns(QString Spec)
{
    // "序号|50|1^类型|50|1^" becomes "序号|50|1^类型|50|1", which is two columns; with the last "^" left
    // on it would count as three.
    while (Spec.endsWith(u'^'))
        Spec.chop(1);
    return Spec;
}

// The comma-joined serials as whole positive numbers ("0" and anything else left out).
QString Numbers(const QString& Serials)
{
    // "12, 0,x,7" gives "12,7": blanks around a number are trimmed, then zero, negatives and text
    // are dropped. The result is put as it stands inside "in (...)", so callers test it for empty
    // before they build a query.
    QStringList out;
    for (const QString& x : Serials.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = x.trimmed().toLongLong(&ok);
        if (ok && n > 0)
            out << QString::number(n);
    }
    return out.join(u',');
}

// The cells a line shows in the confirmation (Direction) or the results.
QStringList LineCells(const TActionLine& l, bool Direction)
{
    // The cell order here is the column order of both dialogs. The first cell is the batch number,
    // which ShowActionResults replaces with the row's own serial number, and the results leave the
    // direction out.
    const auto [code, name] = ContractOf(l.InterCode);
    QStringList row{QString::number(l.BatchSerialNo), CacheCaption(60122, l.Type), code, name};
    if (Direction)
        row << DirectionName(l.Market, l.Direction);
    row << FundName(l.FundId);
    if (Units())
        row << AssetName(l.AssetId);
    return row;
}

// True when the operator agrees. Selected counts every ticked row, including the filtered ones,
// while Lines has only those that passed; the heading therefore gets both Selected and Filtered.
// One tick asks a plain question, several show the list.
bool ConfirmBatchAction(const std::vector<TActionLine>& Lines, int Selected, int Kind, int Filtered)
{
    if (Selected == 0)
        return false;
    if (Selected == 1)
        return ShowYesNoBox(1, ActionQuestion(Kind), kHint);
    QStringList rows;
    for (const TActionLine& l : Lines)
        rows << LineCells(l, true).join(u'|');
    return ShowErrorDlg(ActionConfirmHead(Selected, Filtered),
                        Columns(u"序号|50|1^类型|50|1^合约代码|60|1^合约名称|60|1^委托方向|60|1^账户|60|1^"_qs +
                                (Units() ? u"单元|60|1"_qs : QString())),
                        rows, 1, QStringLiteral("信息提示"), 420, QStringLiteral("信息提示"), false, true, QString(), 0);
}

// Each line's result by its own reply row (matched by serial number, in whatever order the
// reply comes); true when any succeeded.
bool ShowActionResults(const std::vector<TActionLine>& Lines, TBiz2Unpacker& Reply, int Kind)
{
    // Return codes by serial number. If the reply names a serial twice, its first row counts.
    QHash<int, int> codes;
    for (Reply.First(); !Reply.IsEOF(); Reply.Next()) {
        orders::TFUTURE_PREENTRUST_OUT r;
        ReadRowToObject(&Reply, &r);
        if (!codes.contains(r.l_serial_no))
            codes.insert(r.l_serial_no, r.ErrCode);
    }
    QStringList rows;
    int ok = 0, failed = 0;
    for (const TActionLine& l : Lines) {
        // A line with no reply row is left out of the list and of both totals. With three lines
        // and replies 0 and 5 for two of them, the heading says 1 succeeded and 1 failed, above
        // two rows.
        const auto at = codes.constFind(l.SerialNo);
        if (at == codes.constEnd())
            continue;
        QStringList row = LineCells(l, false);
        row[0] = QString::number(l.SerialNo);
        row << ActionWord(Kind) + (*at == 0 ? u"成功。"_qs : u"失败。"_qs);
        (*at == 0 ? ok : failed)++;
        rows << row.join(u'|');
    }
    ShowErrorDlg(QStringLiteral("共[%1]条成功,[%2]失败").arg(ok).arg(failed),
                 Columns(u"序号|50|1^类型|50|1^合约代码|60|1^合约名称|60|1^账户|60|1^"_qs +
                         (Units() ? u"单元|60|1^提示|60|1"_qs : u"提示|60|1^"_qs)),
                 rows, ok > 0 ? 2 : 3, QStringLiteral("信息提示"), 420, QStringLiteral("信息提示"), false, false, QString(),
                 0);
    // RunAction reloads the list on this answer, so one success among many failures is enough.
    return ok > 0;
}

// Sends the records to "svc_fut_preentr"; 0 with the reply open, else the failure shown.
int SendPreEntrustRecords(const std::vector<orders::TFUTURE_CON_ENTRUST>& Records, TBiz2Unpacker& Reply,
                          const QString& FailHead)
{
    // Only pointers into Records are gathered, so Records has to stay unchanged until PackRecords
    // is done.
    std::vector<const TInterfaceRecord*> records;
    for (const orders::TFUTURE_CON_ENTRUST& r : Records)
        records.push_back(&r);
    TBiz2Packer packer;
    orders::PackRecords(records, packer);
    QString failText;
    // The reply is handed back to the caller, who reads it row by row; on a failure the box is
    // already shown here and the caller needs only the code.
    const int rc = CallRowsService(QStringLiteral("svc_fut_preentr"), packer, Reply, failText);
    if (rc != 0)
        ShowMessageBox(FailHead + failText, kHint);
    return rc;
}

// The launched entrusts of a serial list ("FuturePreEntrustRelate").
void OpenRelate(TKwDataSet& Relate, const QString& Serials)
{
    // Serials goes into the condition unchecked, so it must be the non-empty output of Numbers.
    Relate.SetQueryName(u"FuturePreEntrustRelate"_qs);
    Relate.SetQueryCondition(u"l_entrust_serial_no in ("_qs + Serials + u")"_qs);
    Relate.Open();
}

// False for an empty result too, which is why callers that mean "launched, but none still working"
// test IsEmpty first. The cursor is left where the search stopped, so a later walk has to begin
// with First.
bool AnyWorking(TKwDataSet& Relate)
{
    for (Relate.First(); !Relate.Eof(); Relate.Next())
        if (IsWorkingEntrustStatus(Relate.FieldByName(u"c_entrust_status"_qs).AsString()))
            return true;
    return false;
}

}  // namespace

// Pause, activate and cancel share this path. One walk over the ticked rows fills two lists:
// lines, which the operator sees, and records, which the service gets. Then come the selection
// limit, the confirmation, for a cancel the withdrawal of launched entrusts, the service call and
// its results. Returns the service's code, or -1 when the action ended before the call.
int TfrmPreEntrust::RunAction(int Kind)
{
    if (!rows_->Active() || rows_->IsEmpty())
        return -1;
    // The timer rests during the walk and the dialogs, so that it doesn't fire while the collected
    // rows are in use. Each return after this point has to call restore, or the timer stays off.
    const bool timerOn = tmrPreEntrust->isActive();
    tmrPreEntrust->stop();
    int result = -1;
    std::vector<TActionLine> lines;
    std::vector<orders::TFUTURE_CON_ENTRUST> records;
    QStringList cancelSerials;
    int selected = 0, filtered = 0;
    {
        // Busy() is true while the cursor runs through the rows, since these moves are not the
        // operator's.
        FBusy = true;
        const int at = rows_->RecNo();
        for (rows_->First(); !rows_->Eof(); rows_->Next()) {
            if (!Ticked())
                continue;
            // Counted before the verdict: the limit and the confirmation go by what was ticked,
            // not by what can be acted on.
            ++selected;
            const QString status = Text("c_status").trimmed(), type = Text("c_entrust_type").trimmed();
            const QString serials = Numbers(Text("vc_entrust_serials"));
            // Facts the verdict can't take from the row alone. They are queried just for the rows
            // where they matter and otherwise stay 0 and false.
            int withdrawable = 0;
            bool noneWorking = false;
            // Activating such a row depends on whether its launched entrusts can still be
            // withdrawn, so the back office is asked for their number on the row's own date.
            if (Kind == paActivate && status == u"2" && type != u"2" && !serials.isEmpty()) {
                TKwDataSet count;
                count.SetQueryName(u"PreFutureCanWithDrawEntrust"_qs);
                count.SetQueryCondition(u"l_date ="_qs + QString::number(rows_->FieldByName(u"l_date"_qs).AsInteger()) +
                                        kSoh + u"l_entrust_serial_no in ("_qs + serials + u")"_qs);
                count.Open();
                withdrawable = count.IsEmpty() ? 0 : int(count.FieldByName(u"icount"_qs).AsInteger());
            }
            // The lite monitor judges this row by row and can filter a single pre-entrust. The
            // full desk makes the same test once, after the walk, over the serials of the whole
            // selection.
            if (lite_ && Kind == paCancel && status == u"2" && type != u"2" && !serials.isEmpty()) {
                TKwDataSet relate;
                OpenRelate(relate, serials);
                // An empty result is not "none working": the launched entrusts must exist and all
                // have left the working statuses.
                noneWorking = !relate.IsEmpty() && !AnyWorking(relate);
            }
            if (PreEntrustActionVerdict(Kind, status, type, withdrawable, noneWorking) == TActionVerdict::Filtered) {
                ++filtered;
                continue;
            }
            TActionLine l;
            l.Direction = Text("c_entrust_direction").trimmed();
            l.InterCode = Text("vc_inter_code").trimmed();
            l.Market = Text("c_market_no").trimmed();
            l.Type = type;
            l.Amount = int(rows_->FieldByName(u"l_entrust_amount"_qs).AsFloat());
            l.Price = rows_->FieldByName(u"en_entrust_price"_qs).AsFloat();
            l.FundId = int(rows_->FieldByName(u"l_fund_id"_qs).AsInteger());
            l.AssetId = int(rows_->FieldByName(u"l_asset_id"_qs).AsInteger());
            l.SerialNo = int(rows_->FieldByName(u"l_serial_no"_qs).AsInteger());
            l.BatchSerialNo = int(rows_->FieldByName(u"l_batch_serial_no"_qs).AsInteger());
            // Every row that passed is shown, even when the batch rule below gives it no record of
            // its own.
            lines.push_back(l);
            // One record per pre-entrust; a batch only by its first row.
            if (type == u"2" && std::any_of(records.begin(), records.end(),
                                            [&](const auto& r) { return r.l_batch_serial_no == l.BatchSerialNo; }))
                continue;
            orders::TFUTURE_CON_ENTRUST r;
            r.c_action = ActionCode(Kind);
            r.l_date = int(rows_->FieldByName(u"l_date"_qs).AsInteger());
            r.l_serial_no = l.SerialNo;
            r.l_batch_serial_no = l.BatchSerialNo;
            // The list is sent as the row has it; only the copy used in queries is cleaned by
            // Numbers. SerialInList searches this text later to find the record a failed
            // withdrawal belongs to.
            r.vc_entrust_serials = Text("vc_entrust_serials");
            // Just a cancel sends the type. Serials are collected for withdrawal from rows of
            // other types than "2", so the withdrawal step below leaves a batch's entrusts alone.
            if (Kind == paCancel) {
                r.c_entrust_type = type;
                if (type != u"2" && !serials.isEmpty())
                    cancelSerials << serials;
            }
            records.push_back(r);
        }
        // Record numbers start at 1, so the bounds test skips the return when there was no current
        // row.
        if (at >= 1 && at <= rows_->RecordCount())
            rows_->SetRecNo(at);
        FBusy = false;
    }
    const auto restore = [&] {
        if (timerOn)
            tmrPreEntrust->start();
    };
    // Checked after the walk because only then is the number of ticks known; an empty text means
    // the number is acceptable.
    if (const QString limit = SelectionLimitText(selected); !limit.isEmpty()) {
        ShowMessageBox(limit, kHint);
        restore();
        return result;
    }
    // Ticks there were, but the verdict filtered them all: the lite monitor says so here instead
    // of asking for a confirmation.
    if (lite_ && lines.empty()) {
        ShowMessageBox(Kind == paPause      ? QStringLiteral("没有可以暂停的记录。")
                       : Kind == paActivate ? QStringLiteral("没有可以激活的记录。")
                                            : QStringLiteral("没有可以撤销的记录。"),
                       kHint);
        restore();
        return result;
    }
    const QString serials = cancelSerials.join(u',');
    // On the full desk the cancel ends here, without a message, if the selection's launched
    // entrusts are found and none of them is working. This comes before the confirmation, so the
    // operator isn't asked.
    if (!lite_ && Kind == paCancel && !serials.isEmpty()) {
        TKwDataSet relate;
        OpenRelate(relate, serials);
        if (!relate.IsEmpty() && !AnyWorking(relate)) {
            restore();
            return result;
        }
    }
    if (!ConfirmBatchAction(lines, selected, Kind, filtered)) {
        restore();
        return result;
    }
    if (Kind == paCancel && !serials.isEmpty()) {
        // The launched entrusts still working are withdrawn first; how that went travels with
        // the cancel records, and never stops them.
        TKwDataSet relate;
        // Queried again although the full desk did so above: the confirmation may have stood open
        // for a while, and the withdrawal should go by the statuses after the answer.
        OpenRelate(relate, serials);
        QString operatorNo, mac, ip;
        GetOperatorNo(operatorNo);
        GetMac(mac);
        GetIP(ip);
        // Two parallel lists, filled together for each working entrust: inputs is the request,
        // items holds the display data and, after the call, the error code and text of each
        // withdrawal.
        std::vector<orders::TFutureWithdrawInput> inputs;
        std::vector<orders::RWithdrawItem> items;
        for (relate.First(); !relate.Eof(); relate.Next()) {
            const auto f = [&](const char* n) { return relate.FieldByName(QLatin1String(n)); };
            if (!IsWorkingEntrustStatus(f("c_entrust_status").AsString()))
                continue;
            orders::TFutureWithdrawInput in;
            in.l_entrust_serial_no = int(f("l_entrust_serial_no").AsInteger());
            in.l_wdentrust_serial_no = in.l_entrust_serial_no;
            in.l_report_serial_no = int(f("l_report_serial_no").AsInteger());
            in.c_market_no = f("c_market_no").AsString();
            in.l_operator_no = operatorNo.toInt();
            in.vc_stockholder_id = f("vc_stockholder_id").AsString();
            in.vc_report_code = f("vc_report_code").AsString();
            in.vc_report_seat = f("vc_report_seat").AsString();
            in.c_entrust_status = f("c_entrust_status").AsString();
            in.vc_inter_code = f("vc_inter_code").AsString();
            in.vc_report_direction = f("c_entrust_direction").AsString();
            // Read as a floating value and cut to a whole number, as are the other amounts in this
            // function.
            in.l_amount = int(f("l_entrust_amount").AsFloat());
            in.c_stock_type = 0;
            in.c_launch_flag = f("c_launch_flag").AsString();
            in.vc_cancel_algo_ordid = u"F"_qs;
            in.vc_mac = mac;
            in.vc_ip_address = ip;
            inputs.push_back(in);
            orders::RWithdrawItem w;
            w.l_entrust_serial_no = in.l_entrust_serial_no;
            w.vc_report_code = in.vc_report_code;
            w.vc_stock_name = f("vc_stock_name").AsString();
            w.en_entrust_price = f("en_entrust_price").AsFloat();
            w.l_entrust_amount = in.l_amount;
            w.c_entrust_direction = in.vc_report_direction;
            w.l_busin_amount = int(f("l_busin_amount").AsFloat());
            w.l_fund_id = int(f("l_fund_id").AsInteger());
            w.l_asset_id = int(f("l_asset_id").AsInteger());
            w.c_market_no = in.c_market_no;
            w.l_report_serial_no = in.l_report_serial_no;
            w.c_launch_flag = in.c_launch_flag;
            items.push_back(w);
        }
        if (inputs.empty()) {
            restore();
            return result;
        }
        WithdrawFutureEntrusts(inputs, items, FFeedEntrustStore);
        // AttachWithdrawErrors: a failed withdraw into the first record that launched it.
        for (const orders::RWithdrawItem& w : items) {
            if (w.ErrorCode == 0)
                continue;
            // Entrust 812 failing with code 5, with records listing "811,812" and "820", puts code
            // 5 into the first record. A record holds one error, so a second failure from the same
            // list replaces the first.
            for (orders::TFUTURE_CON_ENTRUST& r : records)
                if (SerialInList(w.l_entrust_serial_no, r.vc_entrust_serials)) {
                    r.l_error_code = w.ErrorCode;
                    r.vc_error_msg = w.ErrorText;
                    break;
                }
        }
    }
    // With no record there is nothing to send, and the result stays -1.
    if (!records.empty()) {
        TBiz2Unpacker reply;
        result = SendPreEntrustRecords(records, reply, ActionFailText(Kind));
        // The results are shown before the reload, because they are worded from the lines
        // collected earlier. If nothing succeeded, the list is left as it is.
        if (result == 0 && ShowActionResults(lines, reply, Kind))
            RefreshPreEntrust();
    }
    restore();
    return result;
}

void TfrmPreEntrust::btnPauseClick()
{
    int result = -1;
    PausePreEntrusts(result);
}

// For callers that need the outcome; the button's handler drops it.
void TfrmPreEntrust::PausePreEntrusts(int& Result)
{
    Result = RunAction(paPause);
}

void TfrmPreEntrust::btnActiveClick()
{
    RunAction(paActivate);
}

void TfrmPreEntrust::CancelPreEntrusts()
{
    RunAction(paCancel);
}

// ---- manual launch ----------------------------------------------------------------------

bool TfrmPreEntrust::BuildManualEntrust(orders::TFUTURE_ENTRUST& Entrust, QString& Error, TManEntrustInfo& Line)
{
    // Works on the row the cursor stands on, so the caller must have moved there. The checks run
    // first, each leaving its reason in Error and returning false; Entrust and Line are written
    // only after the last one has passed.
    const auto t = [this](const char* f) { return Text(f).trimmed(); };
    const int fund = int(rows_->FieldByName(u"l_fund_id"_qs).AsInteger());
    const int asset = int(rows_->FieldByName(u"l_asset_id"_qs).AsInteger());
    const int combi = int(rows_->FieldByName(u"l_basecombi_id"_qs).AsInteger());
    const QString invest = t("c_invest_type"), holder = t("vc_stockholder_id"), seat = t("vc_report_seat");
    const QString market = t("c_market_no"), inter = t("vc_inter_code"), direction = t("c_entrust_direction");
    const QString launch = t("c_launch_flag"), channel = t("vc_channel_no"), broker = t("vc_broker_no");
    QString close = t("c_close_type");
    const int amount = int(rows_->FieldByName(u"l_entrust_amount"_qs).AsFloat());
    const double price = rows_->FieldByName(u"en_entrust_price"_qs).AsFloat();
    orders::TFutureEntrust w;
    try {
        // The refusal text is empty when this account and unit may use the invest type.
        Error = FutureInvestTypeRefusal(fund, asset, invest, FAccountMode);
        if (!Error.isEmpty())
            return false;
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        // A contract unknown to the cache isn't refused here, it merely goes on without code and
        // name; LoadFuturesInfo decides below whether it can be traded.
        const RStockinfo* s = stocks->GetStock(inter);
        if (s && GbkDecode(s->StopFlag) == u"1") {
            Error = QStringLiteral("该合约已停牌");
            return false;
        }
        if (s) {
            w.ReportCode = GbkDecode(s->ReportCode);
            w.StockName = GbkDecode(s->Name);
        }
    } catch (const KwError&) {
        // No cache: the line shows no code or name.
    }
    // The loading calls below work on w, so the account, contract and holder data must be in it
    // before the first of them.
    w.FundId = fund;
    w.AssetId = asset;
    w.CombiId = combi;
    w.InvestType = invest;
    w.InterCode = inter;
    w.MarketNo = market;
    w.StockholderId = holder;
    w.ReportSeat = seat;
    w.ChannelNo = channel;
    w.BrokerNo = broker;
    // Status "3" is worded as a contract that has ended; any other failure gets the general text.
    if (!LoadFuturesInfo(w, false)) {
        Error = w.ContractStatus == u"3" ? QStringLiteral("合约已经终止，不能进行交易")
                                         : QStringLiteral("获取期货合约相关信息失败。");
        return false;
    }
    // The comma form stores the reason and returns false in one statement. Holder, seat, channel
    // and broker are tested in this order, so the operator sees the first one missing.
    if (holder.isEmpty())
        return Error = QStringLiteral("股东获取为空"), false;
    if (seat.isEmpty())
        return Error = QStringLiteral("席位获取为空"), false;
    if (channel.isEmpty())
        return Error = QStringLiteral("交易通道获取为空"), false;
    if (broker.isEmpty())
        return Error = QStringLiteral("券商编号获取为空"), false;
    const double tick = GetFutureTick(inter);
    // Must stay ahead of the division below, which needs a tick other than zero.
    if (FloatEqual(tick, 0)) {
        Error = QStringLiteral("当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的记录，"
                               "委托价格为") +
                FormatFloatMask(price, u"#,##0.00") + QStringLiteral("。");
        return false;
    }
    // The price must be a whole number of ticks. At tick 0.2, 3500.4 is 17502 steps and passes;
    // 3500.5 is 17502.5, rounds to 17503 and is refused. FloatEqual absorbs the tiny remainder
    // that binary fractions leave in an exact multiple.
    const long double steps = static_cast<long double>(price) / tick;
    if (!FloatEqual(static_cast<long double>(RoundHalfAway(steps)), steps)) {
        Error = QStringLiteral("委托价格[%1]必须是最小价差(%2)的整数倍。")
                    .arg(QString::number(price, 'g', 15), FormatFloatMask(tick, u"#,##0.000"));
        return false;
    }
    // One launch asks the ratio of each account, combination, type, contract and holder once.
    const QString ratioKey = QStringList{QString::number(fund), QString::number(combi), invest, inter, holder}.join(u'|');
    // Only a successful answer is kept. After a failure the next row with the same key asks again,
    // and the -1 set here leads to the refusal below.
    if (const auto known = FRatios.constFind(ratioKey); known != FRatios.constEnd())
        w.DepositRatio = *known;
    else if (LoadFutureDepositRatio(w))
        FRatios.insert(ratioKey, w.DepositRatio);
    else
        w.DepositRatio = -1;
    // Catches a negative ratio from any of the three branches; zero is let through.
    if (w.DepositRatio < 0) {
        Error = QStringLiteral("获取保证金比例失败");
        return false;
    }
    // A close type given in the row is kept. An empty one becomes "1" for market "3" and "0" for
    // the others.
    if (close.isEmpty())
        close = market == u"3" ? u"1"_qs : u"0"_qs;
    QString operatorNo, mac;
    GetOperatorNo(operatorNo);
    GetMac(mac);
    // Starts from a blank record, so nothing from an earlier use of the caller's variable remains.
    Entrust = orders::TFUTURE_ENTRUST();
    Entrust.l_fund_id = fund;
    Entrust.l_asset_id = asset;
    Entrust.l_basecombi_id = combi;
    Entrust.c_invest_type = invest;
    Entrust.c_market_no = market;
    Entrust.vc_stockholder_id = holder;
    Entrust.vc_report_seat = seat;
    Entrust.vc_inter_code = inter;
    Entrust.c_entrust_direction = direction;
    Entrust.vc_report_code = w.ReportCode;
    Entrust.l_operator_no = operatorNo.toInt();
    // Goes with the limit-price caption put into Line below; the two have to change together.
    Entrust.c_price_type = u"2"_qs;
    Entrust.en_entrust_price = price;
    Entrust.l_entrust_amount = amount;
    Entrust.c_launch_flag = launch;
    Entrust.vc_mac = mac;
    Entrust.judgerisk = 1;
    Entrust.c_close_type = close;
    // Two lots at multiplier 300 and price 3500.4 are worth 2,100,240; a deposit ratio of 0.12
    // makes the margin 252,028.8.
    const double value = double(amount) * w.Multiplier * price;
    Line = TManEntrustInfo();
    Line.Direction = direction;
    Line.ReportCode = w.ReportCode;
    Line.StockName = w.StockName;
    Line.PriceTypeText = QStringLiteral("限价");
    Line.Amount = amount;
    Line.Price = price;
    Line.ContractValue = value;
    Line.Margin = value * w.DepositRatio;
    Line.FundId = fund;
    Line.AssetId = asset;
    Line.Market = market;
    Line.DepositRatio = w.DepositRatio;
    Line.Multiplier = w.Multiplier;
    Line.InterCode = inter;
    Line.Holder = holder;
    Line.CombiId = combi;
    Line.Seat = seat;
    Line.InvestType = invest;
    Line.Tick = tick;
    // This number and the batch number lead back from the launched line to its pre-entrust:
    // MarkManualLaunched sends both, UpdateLaunchedSerials matches by the batch number.
    Line.SerialNo = int(rows_->FieldByName(u"l_serial_no"_qs).AsInteger());
    Line.CloseType = close;
    Line.BatchSerialNo = int(rows_->FieldByName(u"l_batch_serial_no"_qs).AsInteger());
    return true;
}

namespace {

// The margin and closable checks over the back office, asked once per unit and per key.
TAvailability AvailabilityOf(const std::vector<TManEntrustInfo>& Lines)
{
    return CheckAvailability(
        Lines,
        [](int AssetId, double& Balance, QString& Error) {
            // The query also returns a holding figure, which this check has no use for.
            double holding = 0;
            return orders::QueryFuturesEnableBalance(AssetId, Balance, holding, Error);
        },
        [](const TClosableCheck& Key, TClosableAmounts& Amounts) {
            // The key's fields must be set before the load, which looks up the closable amounts by
            // them. False reports that the query failed, as distinct from an amount of zero.
            orders::TFutureEntrust w;
            w.CombiId = Key.CombiId;
            w.AssetId = Key.AssetId;
            w.InterCode = Key.InterCode;
            w.MarketNo = Key.Market;
            w.StockholderId = Key.Holder;
            w.ReportSeat = Key.Seat;
            w.InvestType = Key.InvestType;
            if (!LoadFutureCanUseAmount(w))
                return false;
            Amounts.Long = int(w.LongAmount);
            Amounts.Short = int(w.ShortAmount);
            Amounts.YesterdayLong = int(w.YesLongAmount);
            Amounts.YesterdayShort = int(w.YesShortAmount);
            return true;
        });
}

// True when the launch may go on. Reasons runs parallel to Lines, one text per line, and an empty
// text means no problem. An agreement covers the whole batch: the lines with a problem are not
// taken out.
bool ShowAvailabilityProblems(const std::vector<TManEntrustInfo>& Lines, const QStringList& Reasons)
{
    const bool units = Units();
    QStringList rows;
    QString single;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (Reasons[int(i)].isEmpty())
            continue;
        const TManEntrustInfo& l = Lines[i];
        single = Reasons[int(i)];
        QStringList row{l.ReportCode, l.StockName, FundName(l.FundId)};
        if (units)
            row << AssetName(l.AssetId);
        row << DirectionName(l.Market, l.Direction) << QString::number(l.Price, 'g', 15) << QString::number(l.Amount)
            << FormatFloatMask(l.Margin, u"#,##0.00") << Reasons[int(i)];
        rows << row.join(u'|');
    }
    if (rows.isEmpty())
        return true;
    // Only the value "1" lets the operator go on in spite of a problem. With anything else,
    // including the default "0", the same text is shown as a plain notice and the launch ends.
    const bool mayGoOn = GetSysParameterText(70008, u"0"_qs).trimmed() == u"1";
    // With one line, single is that line's reason. With several it would hold just the last one,
    // so they get the list.
    if (Lines.size() == 1) {
        if (mayGoOn)
            return ShowYesNoBox(1, single + u",是否继续？"_qs, kHint);
        ShowMessageBox(single, kHint);
        return false;
    }
    const QString spec = units ? u"合约代码|65|1^合约名称|65|1^账户|65|1^单元|65|1^委托方向|60|1^委托价格|60|1^"
                                 u"委托数量|60|1^保证金|60|1^原因|120|1"_qs
                               : u"合约代码|65|1^合约名称|65|1^账户|65|1^委托方向|60|1^委托价格|60|1^委托数量|60|1^"
                                 u"保证金|60|1^原因|120|1"_qs;
    const QString head = QStringLiteral("可用不足或调可用服务失败共[%1]条").arg(rows.size());
    const bool ok = ShowErrorDlg(mayGoOn ? head + u",是否继续？"_qs : head + u"。"_qs, spec, rows, 3,
                                 QStringLiteral("可用不足或可用查询失败合约提示"), 560,
                                 QStringLiteral("可用不足或可用查询失败合约提示"), false, mayGoOn, QString(), 0);
    // Closing the dialog counts as consent only if it asked a question, hence both conditions.
    return mayGoOn && ok;
}

}  // namespace

// Sorts the ticked rows into launchable entrusts and rejections, shows the rejections, checks
// availability, and hands the rest to ConfirmEntrustBatch. The outcome is then written back to the
// pre-entrusts, the list is reloaded and the new serials reach the selection and the view.
void TfrmPreEntrust::LaunchManualPreEntrusts()
{
    if (!rows_->Active() || rows_->IsEmpty() || QApplication::activeModalWidget() || !isVisible())
        return;
    // A row that can't be launched, with what its line in the rejection list needs.
    struct TRejection {
        QString ReportCode, Name;
        int FundId = 0, AssetId = 0;
        QString Market, Reason;
    };
    std::vector<TRejection> rejections;
    std::vector<TManEntrustInfo> lines;
    std::vector<orders::TFUTURE_ENTRUST> entrusts;
    // counted is used by the lite monitor alone: rows of the wrong type or status, which it passes
    // over without listing them.
    int selected = 0, counted = 0;
    QString builderReason;
    // The ratios are good for one launch; clearing them makes each launch ask again.
    FRatios.clear();
    FBusy = true;
    const int at = rows_->RecNo();
    for (rows_->First(); !rows_->Eof(); rows_->Next()) {
        if (!Ticked())
            continue;
        ++selected;
        const QString type = Text("c_entrust_type").trimmed(), status = Text("c_status").trimmed();
        QString reason;
        orders::TFUTURE_ENTRUST e;
        TManEntrustInfo line;
        // Type "5" is the manual pre-entrust and status "1" the untriggered one; both are needed
        // for a launch.
        if (type != u"5" || status != u"1") {
            if (lite_) {
                ++counted;
                continue;
            }
            reason = type != u"5" ? QStringLiteral("非手工单") : QStringLiteral("只有未触发状态才可下达委托");
        } else if (BuildManualEntrust(e, reason, line)) {
            // Pushed as a pair, so a line and its entrust have the same index in the two lists
            // handed to ConfirmEntrustBatch.
            lines.push_back(line);
            entrusts.push_back(e);
            continue;
        } else {
            // Kept apart from the type and status reasons: with a single tick this is the text
            // shown in a box of its own.
            builderReason = reason;
        }
        const auto [code, name] = ContractOf(Text("vc_inter_code").trimmed());
        rejections.push_back({code, name, int(rows_->FieldByName(u"l_fund_id"_qs).AsInteger()),
                              int(rows_->FieldByName(u"l_asset_id"_qs).AsInteger()), Text("c_market_no").trimmed(), reason});
    }
    if (at >= 1 && at <= rows_->RecordCount())
        rows_->SetRecNo(at);
    FBusy = false;
    if (const QString limit = SelectionLimitText(selected); !limit.isEmpty()) {
        ShowMessageBox(limit, kHint);
        return;
    }
    // Every tick was passed over. If just some were, the launch goes on with the others and
    // doesn't mention them.
    if (lite_ && counted == selected) {
        ShowMessageBox(QStringLiteral("没有可以下手工委托的记录。"), kHint);
        return;
    }
    if (selected == 1) {
        if (!builderReason.trimmed().isEmpty()) {
            ShowMessageBox(builderReason, kHint);
            if (lite_)
                return;
        }
    } else if (!rejections.empty()) {
        const bool units = Units();
        QStringList rows;
        for (const TRejection& r : rejections) {
            QStringList row{r.ReportCode, r.Name, FundName(r.FundId)};
            if (units)
                row << AssetName(r.AssetId);
            row << MarketName(r.Market, TNameFallback::Code) << r.Reason;
            rows << row.join(u'|');
        }
        // Five ticks with two refused read as 5 selected and 2 that can't be launched. The extra
        // sentence comes only when both numbers agree.
        QString head =
            QStringLiteral("共选中[%1]条记录。不能下达委托操作合约共[%2]条。").arg(selected).arg(rejections.size());
        if (int(rejections.size()) == selected)
            head += QStringLiteral("没有可以下达委托的记录");
        if (!ShowErrorDlg(head,
                          units ? u"合约代码|65|1^合约名称|65|1^账户|80|1^单元|65|1^市场|60|2^出错原因|120|2"_qs
                                : u"合约代码|65|1^合约名称|65|1^账户|80|1^市场|60|2^出错原因|120|2"_qs,
                          rows, 3, QStringLiteral("不能下达委托合约提示"), 515, QStringLiteral("不能下达委托合约提示"),
                          false, true, QString(), 0))
            return;
    }
    std::vector<orders::RSubscribeData> records;
    if (!lines.empty()) {
        // Availability is checked for all lines together, before anything is sent; the
        // confirmation follows only if this lets the batch pass.
        if (!ShowAvailabilityProblems(lines, AvailabilityReasons(lines, AvailabilityOf(lines))))
            return;
        // On -3 the launch ends with no pre-entrust marked. After other results the lines go on to
        // be marked, with the serials and error codes they have by then.
        if (ConfirmEntrustBatch(records, entrusts, true, true, lines, false, FFeedEntrustStore) == -3)
            return;
    }
    // The marks come first so that the reload can fetch the new states, and the serials are put
    // into the selection after the reload. A failed marking has shown its own message and doesn't
    // hold up the other steps.
    MarkManualLaunched(lines);
    RefreshPreEntrust();
    UpdateLaunchedSerials(lines);
    if (!records.empty()) {
        // The second argument is the highest index, not the count: three records pass 2.
        orders::TEntrustStoreHooks::SubscribeData(records, int(records.size()) - 1, u"1"_qs);
        records.clear();
        // The back office's push may have brought the new entrusts to the store first, and the
        // store then tells no view of them again: the list below reads them from the store.
        if (FEntrustView)
            FEntrustView->ReloadLeaf(this);
    }
}

// Reports each line's launch to the service under action "7", including lines that failed, with
// their code and text. True only if the call went through and no reply row has an error; with no
// lines there is no call and the answer is true.
bool TfrmPreEntrust::MarkManualLaunched(const std::vector<TManEntrustInfo>& Lines)
{
    if (Lines.empty())
        return true;
    std::vector<orders::TFUTURE_CON_ENTRUST> marks;
    for (const TManEntrustInfo& l : Lines) {
        orders::TFUTURE_CON_ENTRUST r;
        r.c_action = u"7"_qs;
        r.l_serial_no = l.SerialNo;
        r.l_batch_serial_no = l.BatchSerialNo;
        r.vc_entrust_serials = l.EntrustSerials;
        r.l_error_code = l.ErrorCode;
        // The text goes along only with an error code, so a launch that succeeded leaves no
        // message behind.
        r.vc_error_msg = l.ErrorCode != 0 ? l.ErrorText : QString();
        marks.push_back(r);
    }
    TBiz2Unpacker reply;
    // The call as a whole failed and its box has been shown. Errors of single rows come in the
    // reply and are listed below.
    if (SendPreEntrustRecords(marks, reply, QStringLiteral("更新手动单状态失败，出错信息：")) != 0)
        return false;
    QStringList rows;
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        orders::TFUTURE_PREENTRUST_OUT r;
        ReadRowToObject(&reply, &r);
        if (r.ErrCode != 0)
            rows << QStringList{QString::number(r.l_serial_no), QString::number(r.ErrCode), r.ErrMsg}.join(u'|');
    }
    if (!rows.isEmpty())
        ShowErrorDlg(QStringLiteral("更新手工单状态失败"), Columns(u"序号|50|1^错误代码|70|1^错误原因|80|1^"_qs), rows, 3,
                     QStringLiteral("信息提示"), 240, QStringLiteral("信息提示"), false, false, QString(), 0);
    return rows.isEmpty();
}

// Brings the selection's serials up to date after a launch and filters the entrust view by them.
// Lines that launched nothing, with empty serials or "0", leave their tick as it was.
void TfrmPreEntrust::UpdateLaunchedSerials(const std::vector<TManEntrustInfo>& Lines)
{
    for (const TManEntrustInfo& l : Lines) {
        if (l.EntrustSerials.isEmpty() || l.EntrustSerials == u"0")
            continue;
        // Taken by reference because the tick itself is changed. The first tick with the batch
        // number gets the serials.
        for (TPreEntrustInfo& p : FSelection)
            if (p.L_BATCH_SERIAL_NO == l.BatchSerialNo) {
                p.VC_ENTRUST_SERIALS = l.EntrustSerials;
                break;
            }
    }
    // Rebuilt from all ticks, not just the launched ones: "811,812", "0" and "820" give
    // "811,812,820".
    QStringList all;
    for (const TPreEntrustInfo& p : FSelection)
        if (const QString n = Numbers(p.VC_ENTRUST_SERIALS); !n.isEmpty())
            all << n;
    FSelectedSerials = all.join(u',');
    if (FEntrustView) {
        // Both the list and the selection are set before SyncFilter, so that it runs on the new
        // values. The view gets the address of FSelection, not a copy, and so sees later changes
        // to it.
        FEntrustView->SelectionSerials = FSelectedSerials;
        FEntrustView->SelectedPreEntrusts = &FSelection;
        FEntrustView->SyncFilter();
    }
}

}  // namespace futures
