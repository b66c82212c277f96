// "确定" of the combination entrust grid: the questions before the send, one call of
// "svc_entrustcombi" with every row to send, the results and the panes following at once;
// and the grid's link to the quote board.
#include "orders/combi/combibasketsupport.h"
#include "orders/combi/frmcombientrust.h"
#include "orders/combi/frmcombientrusttrade.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/queries/tradepoints.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/send/sendentrusts.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTime>

namespace orders {

using namespace combi;

namespace {

// Joins market, combi id, report code and instruction number with bars, so market 1, combi 12,
// code 600000 and no instruction give "1|12|600000|0". CallCombiEntrust builds keys this way for
// accepted rows and ShowSendResult rebuilds them from the grid; both sides must use the same parts
// in the same order or accepted rows stay in the grid.
QString RowKey(const QString& Market, qint64 Combi, const QString& Code, qint64 Instruction)
{
    return QStringList{Market, QString::number(Combi), Code, QString::number(Instruction)}.join(QLatin1Char('|'));
}

}  // namespace

// A grid row as the send reads it.
struct TfrmCombiEntrust::TSnapshot {
    // Filled from B_FROZEN_FLAG, which the send reads as the mark of a row chosen for sending.
    bool selected = false;
    QString market, direction, priceKey, limitFlag, interCode, reportCode, name, stockType, holder, seat, broker, channel,
        dma;
    double price = 0, amount = 0, balance = 0, up = 0, down = 0;
    // Ids are whole numbers, but SetEntrustLst reads them through a double, so they are exact up
    // to 2^53.
    qint64 fund = 0, asset = 0, combi = 0, instruction = 0, modify = 0;
};

// Busy blocks a second click while a send is under way. SendCombiEntrusts clears it again when it
// stops before the service call; once the call is made, Busy is left set when that function
// returns.
void TfrmCombiEntrust::btnYesClick()
{
    if (KwTranWinControl1->isVisible() || Busy)
        return;
    Busy = true;
    SendCombiEntrusts();
}

// Gives the two dates a record carries and whether it counts as a next-day trade. Both dates start
// as the server's today; when the market day is over, the market date moves on by one trade date
// while the valid date stays today.
TfrmCombiEntrust::TFundDate TfrmCombiEntrust::GetFundDateInfo(int Fund, const QString& Market)
{
    auto it = fundDates_.find(Fund);
    if (it != fundDates_.end())
        return it->second;
    TFundDate d;
    const int today = GetServerDateNum();
    d.valid = today;
    d.marketValid = today;
    if (IsMarketDayOver(Market, Fund)) {
        d.next = true;
        d.marketValid = OffsetTradeDate(today, 1, Market, 1);
    }
    fundDates_[Fund] = d;
    return d;
}

// Mixes the records by random pair swaps, n * Factor + 1 of them: 5 records with factor 2 get 11
// rounds. The swaps exchange owning pointers, so the records stay where they are in memory and raw
// pointers to them remain valid.
void TfrmCombiEntrust::ShuffleEntrusts(std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>>& Records, int Factor, int* Rounds)
{
    const int n = int(Records.size());
    const int rounds = n * Factor + 1;
    // Reported before the early return, so a caller that asks gets the number even for a list too
    // short to shuffle.
    if (Rounds)
        *Rounds = rounds;
    // One record has nothing to swap with, and bounded() needs a positive limit, which an empty
    // list would not give.
    if (n < 2)
        return;
    auto* random = QRandomGenerator::global();
    for (int k = 0; k < rounds; ++k) {
        const int i = int(random->bounded(n)), j = int(random->bounded(n));
        if (i != j)
            std::swap(Records[size_t(i)], Records[size_t(j)]);
    }
}

// Runs the send in a fixed order: copy the rows, ask the questions, build Records, confirm,
// shuffle, call the service. A "no" at any question returns before the call, and the exit guard
// then makes the window usable again.
void TfrmCombiEntrust::SendCombiEntrusts()
{
    Sending = true;
    // Tells the exit guard whether the service call was reached. It has to be false before the
    // guard exists, or an early return after an earlier successful send would leave Busy set.
    sent_ = false;
    bool removeSuspended = true;
    SuspendedList.clear();
    Records.clear();
    // Dates are worked out afresh for each send, so one made after the close does not reuse dates
    // cached before it.
    fundDates_.clear();
    dbgrdhEntrust->setUpdatesEnabled(false);
    // Runs on every way out, exceptions included. Without a send it turns grid painting back on
    // and frees Busy; Sending is cleared in both cases.
    struct TExit {
        TfrmCombiEntrust* w;
        ~TExit()
        {
            if (!w->sent_) {
                w->dbgrdhEntrust->setUpdatesEnabled(true);
                w->Busy = false;
            }
            w->Sending = false;
        }
    } exitGuard{this};

    // From here on the send works from copies, so the questions and the records see the same
    // values even if the grid changes while a dialog is open. isSuspended runs parallel to rows,
    // one flag per index.
    const std::vector<TSnapshot> rows = SetEntrustLst();
    std::vector<bool> isSuspended(rows.size(), false);
    if (!AskOvernightAndSuspended(rows, isSuspended, removeSuspended))
        return;
    // Price limits are asked here unless the row check refused them already.
    if (GetSysParameterText(20211, QStringLiteral("1")) != QLatin1String("2") && !AskPriceLimits(rows))
        return;
    // Must follow the suspended question, whose answer decides through removeSuspended whether the
    // flagged rows become records.
    SetInstructionEnt(rows, isSuspended, removeSuspended);
    dbgrdhEntrust->setUpdatesEnabled(true);
    if (SecondConfirm && !ConfirmRecords())
        return;
    // Comes after the confirmation, so the operator reads the list in grid order and only the
    // sending order is mixed.
    ShuffleWhenFair();
    update();
    // Set just before the call, so the exit guard no longer frees Busy from this point on.
    sent_ = true;
    btnYes->setEnabled(false);
    ShowBusy();
    CallCombiEntrust();
    btnYes->setEnabled(true);
}

std::vector<TfrmCombiEntrust::TSnapshot> TfrmCombiEntrust::SetEntrustLst() const
{
    std::vector<TSnapshot> rows;
    // Reads a cell by row number and field name, so the grid's current row does not have to move
    // while the rows are copied.
    const auto at = [this](int r, const char* f) {
        return kwqrybase->ValueAt(r, kwqrybase->FieldByName(QString::fromLatin1(f)).Index());
    };
    for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
        TSnapshot s;
        s.selected = at(r, "B_FROZEN_FLAG").toBool();
        s.market = at(r, "C_MARKET_NO").toString();
        s.direction = at(r, "C_ENTRUST_DIRECTION").toString();
        s.priceKey = at(r, "C_PRICE_TYPE_KEY").toString();
        s.limitFlag = at(r, "C_LIMIT_FLAF").toString();
        s.interCode = at(r, "VC_INTER_CODE").toString();
        s.reportCode = at(r, "VC_REPORT_CODE").toString();
        s.name = at(r, "VC_STOCK_NAME").toString();
        s.stockType = at(r, "C_STOCK_TYPE").toString();
        s.holder = at(r, "VC_STOCKHOLDER_ID").toString();
        s.seat = at(r, "VC_REPORT_SEAT").toString();
        s.broker = at(r, "VC_BROKER_NO").toString();
        s.channel = at(r, "VC_CHANNEL_NO").toString();
        s.dma = at(r, "VC_DMA_MODE").toString();
        s.price = at(r, "EN_ENTRUST_PRICE").toDouble();
        s.amount = at(r, "L_ENTRUST_AMOUNT").toDouble();
        s.balance = at(r, "EN_BALANCE").toDouble();
        s.up = at(r, "EN_UP_PRICE").toDouble();
        s.down = at(r, "EN_DOWN_PRICE").toDouble();
        s.fund = qint64(at(r, "L_FUND_ID").toDouble());
        s.asset = qint64(at(r, "L_ASSET_ID").toDouble());
        s.combi = qint64(at(r, "L_BASECOMBI_ID").toDouble());
        s.instruction = qint64(at(r, "L_DAILY_INSTRUCTION_NO").toDouble());
        s.modify = qint64(at(r, "L_INDEX_DAILY_MODIFY").toDouble());
        rows.push_back(s);
    }
    return rows;
}

// The overnight question once per send, then the selected and suspended rows; false when nothing
// is to go.
bool TfrmCombiEntrust::AskOvernightAndSuspended(const std::vector<TSnapshot>& rows, std::vector<bool>& isSuspended,
                                                bool& removeSuspended)
{
    // Both counts cover selected rows only. Comparing them after the loop tells whether anything
    // can still be sent.
    int selected = 0, suspended = 0;
    bool overnightAsked = false, overnightYes = false;
    const bool nextDayConfirm = GetNextdayEntrConfirm();
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        for (size_t i = 0; i < rows.size(); ++i) {
            const TSnapshot& s = rows[i];
            const TFundDate d = GetFundDateInfo(int(s.fund), s.market);
            // The overnightAsked latch keeps the question to one per send, however many rows fall
            // on the next day; the answer is acted on after the loop.
            if (nextDayConfirm && d.next && !overnightAsked) {
                overnightAsked = true;
                overnightYes = ShowYesNoBox(1, QStringLiteral("当前时间已闭市，是否下达隔夜委托？"), QString());
            }
            if (!s.selected)
                continue;
            ++selected;
            // A security that the store does not know, or a store that is not available, counts as
            // not suspended.
            const RStockinfo* info = stocks.get() ? stocks->GetStock(s.interCode) : nullptr;
            if (info && Text(info->StopFlag) == QLatin1String("1")) {
                ++suspended;
                isSuspended[i] = true;
                // The list names a security once even if several combis hold it, while the count
                // above still takes every row. Two rows of one suspended code give suspended = 2
                // and one line.
                const QString line = s.reportCode + QLatin1Char('|') + s.name;
                if (!SuspendedList.contains(line))
                    SuspendedList << line;
            }
        }
    }
    if (overnightAsked && !overnightYes)
        return false;
    // Also true when no row is selected, since 0 == 0. Past this check at least one selected row
    // is not suspended, so Records cannot end up empty whatever the next answer is.
    if (selected == suspended) {
        ShowMessageBox(QStringLiteral("没有可以下达的委托!"), QStringLiteral("提示"));
        return false;
    }
    // "Yes" drops the suspended rows; "no" sends them along with the others. Without suspended
    // rows the caller's default stands and has no effect.
    if (suspended > 0)
        removeSuspended = ShowErrorDlg(QStringLiteral("以下证券停牌，是否自动剔除？"),
                                       QStringLiteral("证券代码|145|1^证券名称|145|1"), SuspendedList, 1, QString(), 300,
                                       QStringLiteral("信息提示"), false, true, QString(), 0);
    return true;
}

// The first selected row priced beyond its day's limits is asked about; false when the operator
// says no.
bool TfrmCombiEntrust::AskPriceLimits(const std::vector<TSnapshot>& rows)
{
    TMemStoreRef<IStockType> types("StockType");
    // Skips rows that are not selected or whose limit flag is not "0", and some market 2
    // securities, by type letter or by class. The first remaining row outside its limits is asked
    // about.
    for (const TSnapshot& s : rows) {
        if (!s.selected || s.limitFlag != QLatin1String("0"))
            continue;
        if (s.market == QLatin1String("2")) {
            // The empty test is needed because contains() is true for an empty string, which would
            // exempt a row that has no stock type.
            if (!s.stockType.isEmpty() && QStringView(u"345S89T").contains(s.stockType))
                continue;
            const RStocktype* t = types.get() ? types->GetStockType(s.market, s.stockType) : nullptr;
            if (t && Text(t->Class) == QLatin1String("3"))
                continue;
        }
        // A limit of 0 means there is none to compare with. With an upper limit of 11.00, a price
        // of 11.50 asks; with an upper limit of 0 it does not.
        QString question;
        if (s.up > 0 && FloatGreater(s.price, s.up))
            question = QLatin1Char('[') + s.interCode + QStringLiteral("]的委托价格已经超过涨停价格[") +
                       FormatFloatMask(s.up, u"#,##0.000") + QStringLiteral("], 是否继续？");
        else if (s.down > 0 && FloatLess(s.price, s.down))
            question = QLatin1Char('[') + s.interCode + QStringLiteral("]的委托价格已经低于跌停价格[") +
                       FormatFloatMask(s.down, u"#,##0.000") + QStringLiteral("], 是否继续？");
        if (question.isEmpty())
            continue;
        if (!ShowYesNoBox(1, question, QStringLiteral("提示")))
            return false;
        // One "yes" covers the whole send; later rows beyond their limits are not asked about.
        break;
    }
    return true;
}

// Turns the selected rows into service records, in grid order, and leaves out suspended ones when
// removeSuspended is set. Records owns them until ShowSendResult or the next send clears it.
void TfrmCombiEntrust::SetInstructionEnt(const std::vector<TSnapshot>& rows, const std::vector<bool>& isSuspended,
                                         bool removeSuspended)
{
    QString op;
    GetOperatorNo(op);
    // Text that is not a number gives operator 0, as toInt() does on failure.
    const int operatorNo = op.trimmed().toInt();
    for (size_t i = 0; i < rows.size(); ++i) {
        const TSnapshot& s = rows[i];
        if (!s.selected || (removeSuspended && isSuspended[i]))
            continue;
        auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
        const TFundDate d = GetFundDateInfo(int(s.fund), s.market);
        e->l_operator_no = operatorNo;
        e->l_fund_id = int(s.fund);
        e->l_asset_id = int(s.asset);
        e->l_basecombi_id = int(s.combi);
        e->c_market_no = s.market.left(1);
        e->vc_report_seat = s.seat;
        e->vc_stockholder_id = s.holder;
        e->vc_report_code = s.reportCode;
        e->c_launch_flag = QStringLiteral("A");
        e->c_entrust_direction = s.direction.left(1);
        e->l_entrust_amount = int(s.amount);
        e->en_entrust_price = s.price;
        e->l_daily_instruction_no = int(s.instruction);
        e->l_index_daily_modify = int(s.modify);
        e->l_batch_serial_no = 0;
        // Directions 1 and 2 take the first character of the key's first part, so "a|name" gives
        // "a". Any other direction gets "0".
        e->c_price_type = OneOf(s.direction, u"12") ? s.priceKey.section(QLatin1Char('|'), 0, 0).left(1)
                                                    : QStringLiteral("0");
        e->c_invest_type = QStringLiteral("1");
        e->c_fair_flag = QStringLiteral("0");
        e->vc_broker_no = s.broker;
        e->l_valid_date = d.valid;
        e->l_market_valid_date = d.marketValid;
        e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = 1;
        // The cash and securities checks follow the window's two switches, unlike the four judge
        // flags above, which are on for every record.
        e->judgecashavailable = CheckCash ? 1 : 0;
        e->judgesecravailable = CheckSecurities ? 1 : 0;
        e->iOverInstProcess = 1;
        e->c_append_entrust = QStringLiteral("0");
        e->vc_confirm_no = QStringLiteral("0");
        e->en_balance = s.balance;
        e->c_busin_class = QStringLiteral("1");
        e->vc_remark = QStringLiteral("组合委托");
        e->c_last_record = QStringLiteral("1");
        e->vc_channel_no = s.channel;
        e->c_dma = s.dma;
        e->c_nextday_trade = d.next ? QStringLiteral("1") : QStringLiteral("0");
        // Reads the price type and market from the record, so both must have been set before this
        // line.
        e->vc_valid_type = ValidTypeFor(e->c_price_type, e->c_market_no);
        Records.push_back(std::move(e));
    }
}

// The operator confirms the records, one or the list.
bool TfrmCombiEntrust::ConfirmRecords() const
{
    // One record gets the detailed confirmation and several get a table with buy and sell counts.
    // Unless AccountMode is 1, both also show the unit, and the table's columns must match what
    // BuildEntrustConfirmRows puts in its rows.
    bool go = false;
    const bool units = AccountMode != 1;
    if (Records.size() == 1) {
        go = ShowEntrustConfirm(BuildEntrustConfirmText(*Records.front(), true, units), 1, QString(), false,
                                QStringLiteral("委托确认"), true);
    } else {
        std::vector<const TIN_SINGLE_ENTRUST*> list;
        for (const auto& r : Records)
            list.push_back(r.get());
        const TConfirmRows c = BuildEntrustConfirmRows(list);
        const QString columns = units ? QStringLiteral(
                                            "证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2|1-1^"
                                            "委托金额|85|2|1^账户|70|1^单元|70|1")
                                      : QStringLiteral(
                                            "证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2|1-1^"
                                            "委托金额|85|2|1^账户|65|1");
        go = ShowErrorDlg(QStringLiteral("共%1笔委托，买入%2笔，卖出%3笔。").arg(c.Buys + c.Sells).arg(c.Buys).arg(c.Sells),
                          columns, c.Rows, 1, QString(), units ? 575 : 500, QStringLiteral("委托确认"), false, true,
                          QString(), 0);
    }
    return go;
}

// A fair trade sends the records in shuffled order.
void TfrmCombiEntrust::ShuffleWhenFair()
{
    // Without the store, or with any value other than "1", the records keep the grid's order.
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    QString fair;
    if (config.get())
        config->ReadValue(QStringLiteral("frmParamSetCombiEntrust"), QStringLiteral("isFairTrade"), QString(), fair);
    if (fair == QLatin1String("1"))
        ShuffleEntrusts(Records, 2);
}

// Stamps and packs the records, calls the service once and sorts the reply rows into successes and
// failures. The counts, lines, keys and push records it leaves are what ShowSendResult displays
// and applies.
void TfrmCombiEntrust::CallCombiEntrust()
{
    try {
        QString mac, ip;
        GetMac(mac);
        GetIP(ip);
        // Borrowed pointers into Records, which must keep its elements until PackRecords has run.
        std::vector<const TInterfaceRecord*> list;
        for (auto& r : Records) {
            r->vc_mac = mac;
            r->vc_ip_address = ip;
            list.push_back(r.get());
        }
        TBiz2Packer packer;
        PackRecords(list, packer);
        TBiz2Unpacker reply;
        // Results of the previous send are dropped before the call. If the call fails, both counts
        // are still 0, which is how ShowSendResult knows to show ReplyText as an error.
        SuccessCount = FailCount = 0;
        PushRecords.clear();
        InstrPushRecords.clear();
        SuccessLines.clear();
        FailLines.clear();
        AcceptedKeys.clear();
        ReplyText.clear();
        if (CallRowsService(QStringLiteral("svc_entrustcombi"), packer, reply, ReplyText) != 0) {
            EndOperation(2);
            return;
        }
        ReplyText = EntrustReplyText(reply);
        const bool units = AccountMode != 1;
        const QDateTime now = GetSystemDateTime();
        const int date = now.toString(QStringLiteral("yyyyMMdd")).toInt();
        // The time becomes a plain number without a leading zero: 09:30:05 turns into 93005.
        const int time = now.toString(QStringLiteral("HHmmss")).toInt();
        reply.First();
        for (reply.Next(); !reply.IsEOF(); reply.Next()) {
            TOUT_SINGLE_ENTRUST row;
            ReadRowToObject(&reply, &row);
            if (row.vc_report_code == QLatin1String("000000"))
                continue;
            // Finds the record a reply row answers by code, combi and market, and by instruction
            // number unless the reply gives 0. If several fit, the last one wins. Without a match
            // the row is still counted and listed, with blank names, but nothing is pushed to the
            // panes.
            const TIN_SINGLE_ENTRUST* match = nullptr;
            for (const auto& r : Records)
                if (r->vc_report_code == row.vc_report_code && r->l_basecombi_id == row.l_basecombi_id &&
                    r->c_market_no == row.c_market_no &&
                    (row.l_daily_instruction_no == 0 || r->l_daily_instruction_no == row.l_daily_instruction_no))
                    match = r.get();
            // The fields must follow the column order of the result tables in ShowSendResult:
            // account, unit if shown, code, name, direction, serial number, batch number, then the
            // message added below.
            QStringList line;
            line << (match ? FundName(match->l_fund_id) : QString());
            if (units)
                line << (match ? AssetName(match->l_asset_id) : QString());
            line << row.vc_report_code << StockNameByReport(row.c_market_no, row.vc_report_code)
                 << (match ? DirectionName(match->c_market_no, match->c_entrust_direction) : QString())
                 << QString::number(row.l_entrust_serial_no) << QString::number(row.l_batch_serial_no);
            if (row.ErrCode <= 0) {
                ++SuccessCount;
                SuccessLines << (line + QStringList{QStringLiteral("下达成功")}).join(QLatin1Char('|'));
                // Prefers the record's instruction number because the reply may carry 0, and a key
                // with 0 would not equal that of a grid row holding a real number.
                AcceptedKeys << RowKey(row.c_market_no, row.l_basecombi_id, row.vc_report_code,
                                       match ? match->l_daily_instruction_no : row.l_daily_instruction_no);
                if (match) {
                    // match is a pointer to const, so the owning entry is looked up again to store
                    // the serial number. ShowSendResult uses a nonzero serial number to recognise
                    // the accepted record.
                    for (auto& r : Records)
                        if (r.get() == match)
                            r->l_entrust_serial_no = row.l_entrust_serial_no;
                    // Serial numbers and the amount come from the reply, while price, balance and
                    // ids come from the record that was sent.
                    RSubscribeData d;
                    d.l_entrust_serial_no = row.l_entrust_serial_no;
                    d.l_report_serial_no = row.l_report_serial_no;
                    d.l_batch_serial_no = row.l_batch_serial_no;
                    d.vc_report_code = match->vc_report_code;
                    TMemStoreRef<IStockInfo> stocks("StockInfo");
                    const RStockinfo* info = stocks.get()
                                                 ? stocks->GetStockByReport(match->c_market_no, match->vc_report_code)
                                                 : nullptr;
                    d.vc_stock_name = info ? Text(info->Name) : QString();
                    d.vc_inter_code = info ? Text(info->InterCode) : QString();
                    d.c_entrust_direction = match->c_entrust_direction;
                    d.en_entrust_amount = row.l_entrust_amount;
                    d.en_entrust_price = match->en_entrust_price;
                    d.en_entrust_balance = match->en_balance;
                    d.c_market_no = match->c_market_no;
                    d.c_price_type = match->c_price_type;
                    d.l_entrust_date = date;
                    d.l_entrust_time = time;
                    d.l_fund_id = match->l_fund_id;
                    d.l_asset_id = match->l_asset_id;
                    d.l_daily_instruction_no = match->l_daily_instruction_no;
                    d.l_index_daily_modify = match->l_index_daily_modify;
                    d.c_launch_flag = QStringLiteral("A");
                    d.c_invest_type = match->c_invest_type;
                    PushRecords.push_back(d);
                    // The instruction panes need a smaller record; it reuses the internal code
                    // looked up just above.
                    RSubscribeInstrData i;
                    i.l_daily_instruction_no = match->l_daily_instruction_no;
                    i.l_index_daily_modify = match->l_index_daily_modify;
                    i.vc_inter_code = d.vc_inter_code;
                    i.l_asset_id = match->l_asset_id;
                    i.en_entrust_amount = row.l_entrust_amount;
                    InstrPushRecords.push_back(i);
                }
            } else {
                ++FailCount;
                // The message ends with its code in brackets: text "x" with code 12 gives "x[12]".
                FailLines << (line +
                              QStringList{row.ErrMsg + QLatin1Char('[') + QString::number(row.ErrCode) + QLatin1Char(']')})
                                 .join(QLatin1Char('|'));
                // Overwritten by each failure, so the last one remains. ShowSendResult uses it
                // when the send had a single result.
                LastErrCode = row.ErrCode;
                LastErrMsg = row.ErrMsg;
            }
        }
        EndOperation(1);
    } catch (const std::exception& e) {
        ReplyText = QString::fromUtf8(e.what());
        EndOperation(10);
    }
}

void TfrmCombiEntrust::ShowSendResult()
{
    Sending = true;
    // Declared before anything that points into Records, so the records are cleared last, when the
    // dialogs and the row removal are done. It also runs on an early exit.
    struct TDone {
        TfrmCombiEntrust* w;
        ~TDone()
        {
            w->Records.clear();
            w->dbgrdhEntrust->setUpdatesEnabled(true);
            w->Sending = false;
        }
    } done{this};
    try {
        // The second argument is the highest index, 2 for three records; the empty test keeps it
        // from becoming -1.
        if (!PushRecords.empty())
            PushEntrustDataToQueryPanes(PushRecords, int(PushRecords.size()) - 1, QStringLiteral("1"));
        if (!InstrPushRecords.empty())
            PushInstrDataToQueryPanes(InstrPushRecords, int(InstrPushRecords.size()) - 1, QStringLiteral("1"));
    } catch (const std::exception&) {
        // The panes catch up by the back office's own pushes.
    }
    const bool units = AccountMode != 1;
    // Takes the first record, but with a single success moves on to one that was given a serial
    // number, so the dialog shows the accepted entrust.
    const TIN_SINGLE_ENTRUST* first = nullptr;
    for (const auto& r : Records)
        if (!first || (SuccessCount == 1 && r->l_entrust_serial_no != 0))
            first = r.get();
    // A single result gets the detailed dialog. Success is shown only when ResultConfirm is on; a
    // failure is shown regardless of it.
    if (SuccessCount + FailCount == 1 && first) {
        if (SuccessCount == 1 && ResultConfirm)
            ShowEntrustConfirm(BuildEntrustResultText(*first, 1, 0, QString(), true, units), 2, QStringLiteral("下达成功"),
                               false, QStringLiteral("提示信息"), false);
        else if (FailCount == 1)
            ShowEntrustConfirm(BuildEntrustResultText(*first, 2, LastErrCode, LastErrMsg, true, units), 3,
                               QStringLiteral("下达失败"), false, QStringLiteral("提示信息"), false);
    } else if (FailCount > 0) {
        const QString columns =
            units ? QStringLiteral("账户|70|1^单元|70|1^证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|65|2^"
                                   "委托批号|65|2^提示信息|120")
                  : QStringLiteral("账户|70|1^证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|65|2^委托批号|65|2^"
                                   "提示信息|120");
        const QString text =
            SuccessCount > 0 ? QStringLiteral("下达部分失败，%1笔下达成功, %2笔下达失败。").arg(SuccessCount).arg(FailCount)
                             : QStringLiteral("下达失败，%1笔下达失败。").arg(FailCount);
        // Failures are listed first. Both kinds of line end in a message field, so they fit the
        // same columns.
        ShowErrorDlg(text, columns, FailLines + SuccessLines, 3, QString(), units ? 660 : 590, QStringLiteral("提示信息"),
                     false, false, QString(), 0);
    } else if (SuccessCount > 1 && ResultConfirm) {
        const QString columns =
            units ? QStringLiteral("账户|70|1^单元|70|1^证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|70|2^"
                                   "委托批号|70|2")
                  : QStringLiteral("账户|70|1^证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|70|2^委托批号|70|2");
        QStringList lines;
        // This table has no message column, so the last field is cut off: "a|b|下达成功" becomes
        // "a|b".
        for (const QString& l : std::as_const(SuccessLines))
            lines << l.section(QLatin1Char('|'), 0, -2);
        ShowErrorDlg(QStringLiteral("下达成功，%1笔下达成功。").arg(SuccessCount), columns, lines, 2, QString(),
                     units ? 490 : 420, QStringLiteral("提示信息"), false, false, QString(), 0);
    }
    // The accepted rows leave the grid.
    for (const QString& key : std::as_const(AcceptedKeys)) {
        // Removes one row per key and then stops, since deleting shifts the rows behind it.
        // Rejected rows have no key and stay in the grid.
        for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
            GoTo(r);
            if (RowKey(Str("C_MARKET_NO"), qint64(Num("L_BASECOMBI_ID")), Str("VC_REPORT_CODE"),
                       qint64(Num("L_DAILY_INSTRUCTION_NO"))) == key) {
                kwqrybase->Delete();
                break;
            }
        }
    }
    // No reply row was counted, so ReplyText is the only explanation there is to show.
    if (SuccessCount == 0 && FailCount == 0)
        ShowMessageBox(QStringLiteral("委托出错:") + ReplyText, QStringLiteral("提示"));
}

// ----- the quote board ---------------------------------------------------------------------

void TfrmCombiEntrust::Timer1Timer()
{
    // Keeps the quote board on the grid's current row. Each tick compares the row's code with the
    // last one shown and switches the board only after the row change has lasted more than one
    // tick.
    if (kwqrybase->IsEmpty())
        return;
    const int row = CurrentRow();
    if (row < 0)
        return;
    const auto at = [this, row](const char* f) {
        return kwqrybase->ValueAt(row, kwqrybase->FieldByName(QString::fromLatin1(f)).Index());
    };
    const QString code = at("VC_INTER_CODE").toString();
    // Counts ticks while a row change is pending. Starting from 0, the first tick only counts and
    // the second may switch the board.
    if (RowChanged)
        ++TickCount;
    if (code == LastShownCode && !ForceRefresh)
        return;
    if (!QuoteBoard)
        return;
    if (at("VC_REPORT_CODE").toString() != QuoteBoard->Code()) {
        // LastShownCode is not updated on this return, so the next tick looks at the same row
        // again.
        if (deleting_ || !RowChanged || TickCount <= 1)
            return;
        try {
            SwitchBoard(at("C_MARKET_NO").toString(), at("VC_REPORT_CODE").toString(), code, at("VC_STOCK_NAME").toString(),
                        at("EN_YESTERDAY_CLOSE_PRICE").toDouble(), at("EN_UP_PRICE").toDouble(),
                        at("EN_DOWN_PRICE").toDouble(), at("en_uplimited_ratio").toDouble(),
                        at("en_downlimited_ratio").toDouble());
        } catch (const std::exception&) {
            // the board keeps what it showed
        }
        // Recorded even after an exception, so a failing switch is not repeated on every tick.
        LastRefreshedCode = LastShownCode = code;
        RowChanged = false;
    } else {
        // The board already shows this code; noting it lets later ticks stop at the comparison
        // above.
        LastShownCode = code;
    }
}

void TfrmCombiEntrust::SwitchBoard(const QString& Market, const QString& ReportCode, const QString& InternalCode,
                                   const QString& Name, double YesterdayClose, double Up, double Down, double UpRatio,
                                   double DownRatio)
{
    if (InternalCode.isEmpty() || !QuoteBoard)
        return;
    // Counts attempts, including those that SwitchQuoteBoard turns down.
    ++BoardSwitches;
    TBoardSecurity s{Market, ReportCode, InternalCode, Name, YesterdayClose, Up, Down, UpRatio, DownRatio};
    if (!SwitchQuoteBoard(QuoteBoard, s, QuoteRequest))
        return;
    // The lot unit belongs to the previous security, so the next TakeBookVolume has to fetch it
    // again. A refused switch returns earlier and leaves ForceRefresh as it was.
    NeedLotUnit = true;
    ForceRefresh = false;
}

void TfrmCombiEntrust::TakeBookPrice(QLabel* Label)
{
    double price = 0;
    // The empty book's "——" is no price.
    if (!Label || kwqrybase->IsEmpty() || !BookLabelNumber(Label->text(), price))
        return;
    // The current row and its code are kept before the loop, because setting prices can move the
    // current row; GoTo(keep) puts the operator back.
    const int keep = CurrentRow();
    const QString code = Str("VC_INTER_CODE");
    dbgrdhEntrust->setUpdatesEnabled(false);
    const int column = kwqrybase->FieldByName(QStringLiteral("VC_INTER_CODE")).Index();
    // The price goes to every row of the same security, not just the current one.
    for (int r = 0; r < kwqrybase->RecordCount(); ++r)
        if (kwqrybase->ValueAt(r, column).toString() == code) {
            // Each row's own change handler, without cascading a second time.
            const bool cascade = CascadeOn;
            CascadeOn = false;
            // 15 significant digits keep the price intact; the default of 6 would turn 1234.567
            // into 1234.57.
            SetPriceText(r, QString::number(price, 'g', 15));
            CascadeOn = cascade;
        }
    GoTo(keep);
    dbgrdhEntrust->setUpdatesEnabled(true);
}

void TfrmCombiEntrust::TakeBookVolume(QLabel* Label)
{
    double lots = 0;
    if (!Label || kwqrybase->IsEmpty() || !BookLabelNumber(Label->text(), lots))
        return;
    // Fetched on the first use after a board switch and then reused. Only the unit is taken from
    // the call; if it is not positive, the previous LotUnit stays.
    if (NeedLotUnit) {
        int unit = 0;
        FetchEntrustDefaultPrice(QuoteRequest, Str("C_MARKET_NO"), Str("C_ENTRUST_DIRECTION"), Str("VC_INTER_CODE"), unit);
        LotUnit = unit > 0 ? unit : LotUnit;
    }
    // The book shows lots and the grid takes an amount: 25 lots with a unit of 100 give 2500. The
    // 64-bit product keeps large volumes from overflowing an int.
    SetAmountText(CurrentRow(), QString::number(qint64(lots) * qint64(LotUnit)));
    NeedLotUnit = false;
}

}  // namespace orders
