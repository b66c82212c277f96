/*
 * Sends batches of orders to the order services and reports the reply through dialogs, result
 * lists or text lines, depending on the entry point. A send runs in a fixed order: optional
 * confirmation, station stamp, packing, service call, then a walk over the reply rows that matches
 * them to the orders sent. SendEntrusts gathers the outcome in a TSendReplies, which both the
 * hand-over to the panes and the result display read. The quiet sends return 0 once the reply is
 * read; the other order sends return 0 for full acceptance, -1 for none or an aborted send, and -2
 * for a mixture.
 */
#include "orders/services/send/sendentrusts.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "framework/data/common/refnames.h"

#include <QTime>

#include <set>

namespace orders {

namespace {

const QString kConfirmCaption = QStringLiteral("委托确认");
const QString kInfoCaption = QStringLiteral("信息提示");
// Reply rows with this code are passed over by the loops that read a ReplyRow, so they count
// neither as accepted nor as refused. A reply made up of such rows alone ends in the "nothing
// counted" branches.
const QString kSkipCode = QStringLiteral("000000");

QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

// Account mode 1 hides the unit; any other mode shows it. The answer picks both the column list
// and the cells of a result row, so the two must be built from the same value or the cells slip
// under the wrong titles.
bool UnitsShown()
{
    return GetCompanyAccountMode() != 1;
}

QString SecurityInterCode(const QString& Code, const QString& Market)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStockByReport(Market, Code);
    // A security that the cache does not hold gives an empty code, not an error.
    return s ? Text(s->InterCode) : QString();
}

// Fund and asset of a combination of the cache.
struct CombiOwner {
    int fundId = 0, assetId = 0;
};
// A combination missing from the cache gives fund 0 and asset 0, and the callers go on to look up
// names with those zeros.
CombiOwner OwnerOf(int CombiId)
{
    TMemStoreRef<ICombi> combis("Combi");
    const RCombi* c = combis->GetCombi(CombiId);
    return c ? CombiOwner{c->FundId, c->AssetId} : CombiOwner{};
}

QString F3(double v)
{
    return FormatFloatMask(v, u"0.000");
}
// Gives up to 15 significant digits without trailing zeros, so 12.30 is logged as 12.3.
QString Shortest(double v)
{
    return QString::number(v, 'g', 15);
}

using ReplyRow = TOUT_SINGLE_ENTRUST;

ReplyRow ReadRow(TBiz2Unpacker& R)
{
    ReplyRow r;
    ReadRowToObject(&R, &r);
    return r;
}

// Takes the numbers, amount and balance from the reply but leaves the entrust's price as it was
// sent. The amount requested is lost here, so anything that needs it must read it before this
// call. The non-zero serial also marks the entrust as answered for SendEntrustsQuiet.
void WriteBack(TIN_SINGLE_ENTRUST& E, const ReplyRow& R)
{
    E.l_entrust_serial_no = R.l_entrust_serial_no;
    E.l_batch_serial_no = R.l_batch_serial_no;
    E.l_report_serial_no = R.l_report_serial_no;
    E.l_entrust_amount = R.l_entrust_amount;
    E.en_balance = R.en_balance;
}

// Sends of fewer than kCombiEntrustCount entrusts go to the single service, and sends of that
// count or more to the combination one. The names are static because a reference to them is
// returned.
const QString& ServiceFor(size_t Count)
{
    static const QString single = QStringLiteral("svc_single_entr");
    static const QString combi = QStringLiteral("svc_entrustcombi");
    return Count < size_t(kCombiEntrustCount) ? single : combi;
}

// Must run before Pack, which reads the records as they stand; a later stamp would not reach the
// service. The addresses are read once, so all entrusts of a send carry the same pair.
void StampStation(const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts)
{
    QString mac, ip;
    GetMac(mac);
    GetIP(ip);
    for (TIN_SINGLE_ENTRUST* e : Entrusts) {
        e->vc_mac = mac;
        e->vc_ip_address = ip;
    }
}

void Pack(const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, TBiz2Packer& Packer, bool Log)
{
    // A vector of derived pointers does not convert to a vector of base pointers, so the pointers
    // are copied over. The records themselves stay with the caller.
    std::vector<const TInterfaceRecord*> records(Entrusts.begin(), Entrusts.end());
    PackRecords(records, Packer);
    if (!Log)
        return;
    // Written before the service call, so the log holds what was asked for even when the call
    // fails. The arg calls have to follow the placeholder numbers, since each fills the lowest
    // ones still open.
    for (const TIN_SINGLE_ENTRUST* e : Entrusts)
        EntrustLog().WriteLog(QStringLiteral("委托下达：vc_report_code=%1,c_entrust_direction=%2,l_entrust_amount=%3,"
                                             "en_entrust_price=%4,c_price_type=%5,l_fund_id=%6,l_asset_id=%7")
                                  .arg(e->vc_report_code, e->c_entrust_direction)
                                  .arg(e->l_entrust_amount)
                                  .arg(Shortest(e->en_entrust_price), e->c_price_type)
                                  .arg(e->l_fund_id)
                                  .arg(e->l_asset_id),
                              QStringLiteral("FreeEntrust"), 1);
}

// The grid confirmation of several entrusts; true on OK.
bool ConfirmGrid(const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts)
{
    const TConfirmRows rows = BuildEntrustConfirmRows(
        std::vector<const TIN_SINGLE_ENTRUST*>(Entrusts.begin(), Entrusts.end()));
    // The total is the sum of the two sides as the row builder counted them, so the subtitle
    // always adds up: 3 buys and 2 sells read as 5 entrusts.
    const int n = rows.Buys + rows.Sells;
    QString subTitle;
    if (rows.Buys == 0)
        subTitle = QStringLiteral("共%1笔委托，卖出%2笔。").arg(n).arg(rows.Sells);
    else if (rows.Sells == 0)
        subTitle = QStringLiteral("共%1笔委托,买入%2笔。").arg(n).arg(rows.Buys);
    else
        subTitle = QStringLiteral("共%1笔委托,买入%2笔，卖出%3笔。").arg(n).arg(rows.Buys).arg(rows.Sells);
    // The grid goes by the account mode alone: eight columns with the unit, seven without it, and
    // a narrower window to suit.
    const bool units = UnitsShown();
    const QString columns =
        units ? QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^委托金额|85|2^"
                               "账户|70|1^单元|70|1")
              : QStringLiteral(
                    "证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^委托金额|85|2^账户|65|1");
    return ShowErrorDlg(subTitle, columns, rows.Rows, 1, QString(), units ? 595 : 515, kConfirmCaption, false, true,
                        QString(), 0);
}

// The two Show flags shape the text of a single entrust; the grid for several does not take them.
// Returns true when the operator agrees to send.
bool ConfirmEntrusts(const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, bool ShowAccount, bool ShowUnit)
{
    if (Entrusts.size() == 1)
        return ShowEntrustConfirm(BuildEntrustConfirmText(*Entrusts.front(), ShowAccount, ShowUnit), 1, QString(), false,
                                  kConfirmCaption, true);
    return ConfirmGrid(Entrusts);
}

// Direction, price and amount are not compared, so several entrusts of one send can fit the same
// row. The callers therefore need a rule of their own to choose among them.
bool Matches(const TIN_SINGLE_ENTRUST& E, const ReplyRow& R)
{
    return E.c_market_no == R.c_market_no && E.vc_report_code == R.vc_report_code && E.l_basecombi_id == R.l_basecombi_id &&
           E.l_daily_instruction_no == R.l_daily_instruction_no;
}

// Seven columns, in the order ReadReplyRows joins a refused row: code, name, direction, serial,
// batch, account, message. A change to one needs the same change to the other, and to the accepted
// rows that ShowSendResults adds to a mixed grid.
const QString kFailGridMode1 = QStringLiteral(
    "证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|65|2^委托批号|65|2^账户|70|1^提示信息|210|1");
// The same list with the unit after the account, which makes eight columns and fits the second
// account cell that is added when units are shown.
const QString kFailGridUnits = QStringLiteral(
    "证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|65|2^委托批号|65|2^账户|70|1^单元|70|1^提示信息|210|1");

}  // namespace

// The reply as text, for the operator when no row could be counted.
QString EntrustReplyText(TBiz2Unpacker& R)
{
    QStringList rows;
    // Starts again from the first row, so it works on a reply already read to its end, and it
    // includes the row that the result loops step over. Two rows of two fields come out as
    // a=1,b=2;a=3,b=4.
    for (R.First(); !R.IsEOF(); R.Next()) {
        QStringList cells;
        for (int i = 0; i < R.GetFieldCount(); ++i) {
            TBizField* f = R.FindField(i);
            cells << f->GetName() + QLatin1Char('=') + f->AsString();
        }
        rows << cells.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char(';'));
}

TKwWriteLog& EntrustLog()
{
    // Built on the first call and shared from then on by everything that logs through this
    // function.
    static TKwWriteLog log(QStringLiteral("Entrust"), QStringLiteral("Log/entrust"),
                           QStringLiteral("config/KwDebugInfo.ini"), QStringLiteral("WriteLog"), QStringLiteral("LogLevel"));
    return log;
}

namespace {

// What a send's reply told of its entrusts.
struct TSendReplies {
    // Kept as separate cells, not as one joined row, because two grids use them differently: the
    // success grid shows amount, price and balance, while the mixed grid leaves them out and ends
    // with a status text.
    struct Accepted {
        QStringList head;  // code, name, direction, serial, batch
        QString amount, avgPrice, balance;
        // One cell for the fund, plus a second for the asset when units are shown. An unmatched
        // row holds empty cells in the same number.
        QStringList account;
    };
    std::vector<Accepted> accepted;
    // Already joined with bars in the order of the failure grid columns.
    QStringList rejectedRows;
    // Code and message of the latest refusal. They are shown when the whole send had a single
    // result, so overwriting them on further refusals loses nothing there.
    int lastRejectCode = 0;
    QString lastRejectMsg;
    // Owns the copies made for result rows beyond the number of entrusts sent. They live as long
    // as this structure, so the panes have to be served before it goes.
    TDynArrayTIN_SINGLE_ENTRUST added;
    // Addresses of the entrusts that took an accepted row, both the caller's and the copies in
    // added. Moving a unique_ptr into added does not move its object, so the addresses stay valid.
    std::set<const TIN_SINGLE_ENTRUST*> written;
};

// Accepted rows take the first match, refused rows the last. An accepted row passes over entrusts
// this reply already filled, so a batch of identical entrusts gets every serial.
TIN_SINGLE_ENTRUST* MatchReplyRow(const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, const ReplyRow& r,
                                  const std::set<const TIN_SINGLE_ENTRUST*>& written)
{
    // With equal entrusts A, B and C, the first accepted row finds A free and the second passes
    // over A and takes B. Once all three are written, a fourth falls back to A, the first match. A
    // refused row runs through the list and ends on C. Null means that no entrust fits.
    TIN_SINGLE_ENTRUST* match = nullptr;
    TIN_SINGLE_ENTRUST* firstFree = nullptr;
    for (TIN_SINGLE_ENTRUST* e : Entrusts) {
        if (!Matches(*e, r))
            continue;
        if (r.ErrCode != 0) {
            match = e;
            continue;
        }
        if (!match)
            match = e;
        if (!written.count(e)) {
            firstFree = e;
            break;
        }
    }
    if (firstFree)
        match = firstFree;
    return match;
}

// Each result row matched to its entrust: an accepted one written back (a batch's extra rows onto
// copies), a refused one listed.
void ReadReplyRows(TBiz2Unpacker& reply, const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, int extra, bool units,
                   TSendReplies& res)
{
    // The walk begins at the second row; SendEntrusts leaves the same row out of its count.
    reply.First();
    for (reply.Next(); !reply.IsEOF(); reply.Next()) {
        const ReplyRow r = ReadRow(reply);
        if (r.vc_report_code == kSkipCode)
            continue;
        const QString name = StockNameByReport(r.c_market_no, r.vc_report_code);
        TIN_SINGLE_ENTRUST* match = MatchReplyRow(Entrusts, r, res.written);
        QString direction;
        QStringList account;
        if (match) {
            direction = DirectionName(match->c_market_no, match->c_entrust_direction);
            account << FundName(match->l_fund_id);
            if (units)
                account << AssetName(match->l_asset_id);
        } else {
            // Empty cells hold the place of the account, and of the unit if shown, so that the
            // message still lands in its own column.
            account << QString();
            if (units)
                account << QString();
        }
        if (r.ErrCode == 0) {
            if (match) {
                TIN_SINGLE_ENTRUST* target = match;
                // A surplus row must not overwrite an entrust that already has a batch number.
                // With one entrust and three results, extra starts at 2: the first row fills the
                // entrust, assuming it came without a batch number, and the next two each get a
                // copy, bringing extra to 0.
                if (extra > 0 && match->l_batch_serial_no > 0) {
                    auto copy = std::make_unique<TIN_SINGLE_ENTRUST>();
                    // The copy takes over the order's fields first and gets the row's own numbers
                    // from WriteBack afterwards; the other way round the assignment would
                    // overwrite them.
                    AssignSingleEntrust(*match, *copy);
                    target = copy.get();
                    res.added.push_back(std::move(copy));
                    --extra;
                }
                WriteBack(*target, r);
                // HandOverOne passes on just what is in this set, so an entrust written without
                // being added here would not reach the panes.
                res.written.insert(target);
            }
            // The average price comes from the reply's balance and amount: 12340 over 1000 shows
            // as 12.340. A zero amount gives 0.000 and avoids the division.
            const double avg = r.l_entrust_amount > 0 ? r.en_balance / r.l_entrust_amount : 0.0;
            res.accepted.push_back({{r.vc_report_code, name, direction, QString::number(r.l_entrust_serial_no),
                                     QString::number(r.l_batch_serial_no)},
                                    QString::number(r.l_entrust_amount),
                                    F3(avg),
                                    F3(r.en_balance),
                                    account});
        } else {
            // A refused row shows 0 for serial and batch, whatever the reply holds in those
            // fields.
            QStringList row{r.vc_report_code, name, direction, QStringLiteral("0"), QStringLiteral("0")};
            row << account << r.ErrMsg + QLatin1Char('[') + QString::number(r.ErrCode) + QLatin1Char(']');
            res.rejectedRows << row.join(QLatin1Char('|'));
            res.lastRejectCode = r.ErrCode;
            res.lastRejectMsg = r.ErrMsg;
        }
    }
}

// An entrust the reply wrote, as the panes take it.
void HandOverOne(const TIN_SINGLE_ENTRUST& e, const TSendReplies& res, int date, int time,
                 std::vector<RSubscribeData>& entrustData, std::vector<RSubscribeInstrData>& instrData)
{
    // Refused entrusts and those that no accepted row reached stop here, so the panes do not list
    // them.
    if (!res.written.count(&e))
        return;
    RSubscribeData d;
    d.l_entrust_serial_no = e.l_entrust_serial_no;
    d.l_report_serial_no = e.l_report_serial_no;
    d.l_batch_serial_no = e.l_batch_serial_no;
    d.vc_report_code = e.vc_report_code;
    d.vc_stock_name = StockNameByReport(e.c_market_no, e.vc_report_code);
    d.vc_inter_code = SecurityInterCode(e.vc_report_code, e.c_market_no);
    d.c_entrust_direction = e.c_entrust_direction;
    d.en_entrust_amount = e.l_entrust_amount;
    d.en_entrust_price = e.en_entrust_price;
    d.c_market_no = e.c_market_no;
    // Amount times the entrust's own price, not the balance from the reply. The amount is already
    // the one WriteBack took over, so 200 at 10.5 gives 2100.
    d.en_entrust_balance = e.l_entrust_amount * e.en_entrust_price;
    d.c_price_type = e.c_price_type;
    d.l_entrust_date = date;
    d.l_entrust_time = time;
    d.l_fund_id = e.l_fund_id;
    d.l_asset_id = e.l_asset_id;
    d.l_daily_instruction_no = e.l_daily_instruction_no;
    d.l_index_daily_modify = e.l_index_daily_modify;
    d.c_launch_flag = e.c_launch_flag;
    d.c_invest_type = e.c_invest_type;
    entrustData.push_back(d);
    // Added for every written entrust, even one without an instruction, which keeps the two lists
    // the same length and in the same order. HandOverWritten decides whether the list is passed
    // on.
    RSubscribeInstrData i;
    i.l_daily_instruction_no = e.l_daily_instruction_no;
    i.l_index_daily_modify = e.l_index_daily_modify;
    i.vc_inter_code = d.vc_inter_code;
    i.l_asset_id = e.l_asset_id;
    i.en_entrust_amount = e.l_entrust_amount;
    instrData.push_back(i);
}

// The written entrusts handed to the open panes before the operator reads any result.
void HandOverWritten(const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, const TSendReplies& res,
                     const TInstrDataProc& OnInstrData, const TEntrustDataProc& OnEntrustData)
{
    std::vector<RSubscribeData> entrustData;
    std::vector<RSubscribeInstrData> instrData;
    // The desk's date and time of day from its one clock.
    const QDateTime now = GetSystemDateTime();
    // Date and time travel as plain integers: 7 March 2024 becomes 20240307, and 09:05:07 becomes
    // 90507 because the leading zero falls away.
    const int date = now.toString(QStringLiteral("yyyyMMdd")).toInt();
    const int time = now.toString(QStringLiteral("HHmmss")).toInt();
    for (const TIN_SINGLE_ENTRUST* e : Entrusts)
        HandOverOne(*e, res, date, time, entrustData, instrData);
    // The copies follow the caller's own entrusts, so the lists are not in the order of the reply.
    for (const auto& e : res.added)
        HandOverOne(*e, res, date, time, entrustData, instrData);
    if (!entrustData.empty()) {
        // The callback may be unset. The second argument is the index of the last element, so
        // three entries pass 2; the check for an empty list keeps it from becoming -1.
        if (OnEntrustData)
            OnEntrustData(entrustData, int(entrustData.size()) - 1, QStringLiteral("1"));
        // One entrust with an instruction number above zero is enough for the whole list to go
        // out, including entries whose number is 0.
        const bool anyInstruction = std::any_of(instrData.begin(), instrData.end(),
                                                [](const RSubscribeInstrData& i) { return i.l_daily_instruction_no > 0; });
        if (OnInstrData && anyInstruction)
            OnInstrData(instrData, int(instrData.size()) - 1, QStringLiteral("1"));
    }
}

// The results shown: one in the ticket's box, several in the grid (accepted, refused or both).
int ShowSendResults(const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, TBiz2Unpacker& reply, const TSendReplies& res,
                    bool ShowSuccess, bool ShowAccount, bool ShowUnit, bool units)
{
    using Accepted = TSendReplies::Accepted;
    // The returned value depends on these two counts alone. ShowSuccess silences the display of a
    // full success but does not change its 0, and refusals are shown regardless of it.
    const int accCount = int(res.accepted.size());
    const int rejCount = int(res.rejectedRows.size());
    // Reached when every result row carried the skip code. The raw reply is then the one thing
    // left to show the operator.
    if (accCount + rejCount == 0) {
        ShowMessageBox(QStringLiteral("委托出错:") + EntrustReplyText(reply), QStringLiteral("提示"));
        return -1;
    }
    if (accCount + rejCount == 1) {
        if (accCount == 1) {
            if (ShowSuccess)
                ShowEntrustConfirm(BuildEntrustResultText(*Entrusts.front(), 1, 0, QString(), ShowAccount, ShowUnit), 2,
                                   QStringLiteral("下达成功"), false, kInfoCaption, false);
            return 0;
        }
        ShowEntrustConfirm(
            BuildEntrustResultText(*Entrusts.front(), 2, res.lastRejectCode, res.lastRejectMsg, ShowAccount, ShowUnit), 3,
            QStringLiteral("下达失败"), false, kInfoCaption, false);
        return -1;
    }
    const QString& failColumns = units ? kFailGridUnits : kFailGridMode1;
    const int failWidth = units ? 670 : 600;
    if (rejCount == 0) {
        if (ShowSuccess) {
            QStringList rows;
            // The head is copied because the appending operator would otherwise have to change a
            // const list. Five head cells, three figures and one or two account cells make the
            // nine or ten columns named below.
            for (const Accepted& a : res.accepted)
                rows << (QStringList(a.head) << a.amount << a.avgPrice << a.balance << a.account).join(QLatin1Char('|'));
            ShowErrorDlg(
                QStringLiteral("下达成功，共%1笔下达成功。").arg(accCount),
                units ? QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|75|2^委托批号|75|2^委托数量|70|2^"
                                       "委托价格|75|2^委托金额|75|2^账户|70|1^单元|70|1")
                      : QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|75|2^委托批号|75|2^委托数量|70|2^"
                                       "委托价格|75|2^委托金额|75|2^账户|70|1"),
                rows, 1, QString(), units ? 515 : 445, kInfoCaption, false, false, QString(), 0);
        }
        return 0;
    }
    if (accCount == 0) {
        ShowErrorDlg(QStringLiteral("下达失败，共%1笔下达失败。").arg(rejCount), failColumns, res.rejectedRows, 3, QString(),
                     failWidth, kInfoCaption, false, false, QString(), 0);
        return -1;
    }
    // Refused rows come first so that they stand at the top. Accepted ones are cut to the failure
    // layout, with the success text in the message column.
    QStringList rows = res.rejectedRows;
    for (const Accepted& a : res.accepted)
        rows << (QStringList(a.head) << a.account << QStringLiteral("下达成功")).join(QLatin1Char('|'));
    ShowErrorDlg(QStringLiteral("下达部分失败，共%1笔下达成功, %2笔下达失败。").arg(accCount).arg(rejCount), failColumns,
                 rows, 3, QString(), failWidth, kInfoCaption, false, false, QString(), 0);
    return -2;
}

}  // namespace

// Confirms, sends, updates the caller's entrusts from the reply and shows the outcome. Besides
// refusal, -1 covers an empty list, a cancelled confirmation, a failed call and a short reply, so
// it does not prove that nothing was placed.
int SendEntrusts(const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, bool AskConfirm, bool ShowSuccess,
                 const TInstrDataProc& OnInstrData, const TEntrustDataProc& OnEntrustData, bool ConfirmEnabled,
                 bool ShowAccount, bool ShowUnit)
{
    if (Entrusts.empty())
        return -1;
    // Either flag can switch the question off; the operator is asked when both are set. Cancelling
    // leaves before the entrusts are stamped or packed.
    if (AskConfirm && ConfirmEnabled && !ConfirmEntrusts(Entrusts, ShowAccount, ShowUnit))
        return -1;
    StampStation(Entrusts);
    TBiz2Packer packer;
    Pack(Entrusts, packer, true);

    TBiz2Unpacker reply;
    QString failText;
    if (CallRowsService(ServiceFor(Entrusts.size()), packer, reply, failText) != 0) {
        ShowMessageBox(QStringLiteral("委托出错:") + failText, QStringLiteral("提示"));
        return -1;
    }
    const int sent = int(Entrusts.size());
    // The first row is not a result, so three entrusts need a reply of at least four rows.
    const int resultRows = reply.GetRowCount() - 1;
    if (resultRows < sent) {
        // Some entrusts may have been accepted all the same: the operator must look.
        const QString text = QStringLiteral("委托返回结果不完整（%1笔委托，%2行结果），请查询委托确认是否已下达")
                                 .arg(sent)
                                 .arg(qMax(resultRows, 0));
        // On this path no serial is written back and no pane is told, so the log and the message
        // box are the traces that remain.
        EntrustLog().WriteLog(text, QStringLiteral("FreeEntrust"), 1);
        ShowMessageBox(QStringLiteral("委托出错:") + text, QStringLiteral("提示"));
        return -1;
    }
    TSendReplies res;
    // The surplus tells ReadReplyRows how many copies it may make: one entrust answered by four
    // rows has three results and a surplus of 2.
    ReadReplyRows(reply, Entrusts, resultRows - sent, UnitsShown(), res);
    HandOverWritten(Entrusts, res, OnInstrData, OnEntrustData);
    return ShowSendResults(Entrusts, reply, res, ShowSuccess, ShowAccount, ShowUnit, UnitsShown());
}

// Sends without any dialog. A return of 0 means that the reply was read through, even if every
// entrust was refused, so callers have to look at the counts in Out.
int SendEntrustsQuiet(const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, TQuietResult& Out, QStringList& ResultList,
                      const QString& Service)
{
    // Out starts afresh on each call, while ResultList is appended to and keeps what the caller
    // already had in it.
    Out = TQuietResult{};
    if (Entrusts.empty())
        return -1;
    StampStation(Entrusts);
    TBiz2Packer packer;
    Pack(Entrusts, packer, false);
    TBiz2Unpacker reply;
    // A service named by the caller replaces the choice by count.
    if (CallRowsService(Service.isEmpty() ? ServiceFor(Entrusts.size()) : Service, packer, reply, Out.ErrMsg) != 0)
        return -1;
    if (reply.GetRowCount() - 1 < int(Entrusts.size()))
        return -1;
    const bool units = UnitsShown();
    reply.First();
    for (reply.Next(); !reply.IsEOF(); reply.Next()) {
        const ReplyRow r = ReadRow(reply);
        if (r.vc_report_code == kSkipCode)
            continue;
        TIN_SINGLE_ENTRUST* match = nullptr;
        for (TIN_SINGLE_ENTRUST* e : Entrusts) {
            // Besides the fields of Matches, the amount must agree and the serial must still be 0.
            // Of two equal entrusts of 500, the row with serial 71 fills the first, and the row
            // with serial 72 then passes over it to the second. Entrusts must therefore come in
            // with serial 0 to be filled.
            if (!Matches(*e, r) || e->l_entrust_amount != r.l_entrust_amount || e->l_entrust_serial_no != 0)
                continue;
            match = e;
            if (r.ErrCode == 0)
                break;
        }
        // The owner is looked up from the combination in the reply, so a row is listed under its
        // account even when no entrust matched.
        const CombiOwner owner = OwnerOf(r.l_basecombi_id);
        const QString accountName = units ? AssetName(owner.assetId) : FundName(owner.fundId);
        const int accountNo = units ? owner.assetId : owner.fundId;
        if (r.ErrCode == 0) {
            if (match)
                WriteBack(*match, r);
            ++Out.AcceptedCount;
            Out.Accepted
                << QStringLiteral("%1|%2|%3|下达成功").arg(accountName).arg(r.l_entrust_serial_no).arg(r.l_batch_serial_no);
            // This list carries the account's number where Accepted and Rejected carry its name;
            // account 12 gives 12|成功.
            ResultList << QStringLiteral("%1|成功").arg(accountNo);
        } else {
            ++Out.RejectedCount;
            // With several refusals the last one stays in ErrCode and ErrMsg; the full set is in
            // Rejected.
            Out.ErrCode = r.ErrCode;
            Out.ErrMsg = r.ErrMsg;
            // The two zeros stand in the places of serial and batch, so rows of both lists have
            // four cells.
            Out.Rejected << QStringLiteral("%1|0|0|%2[%3]").arg(accountName, r.ErrMsg).arg(r.ErrCode);
            ResultList << QStringLiteral("%1|失败").arg(accountNo);
        }
    }
    return 0;
}

// Same contract as the overload above, for a record type that StampStation and Pack do not take,
// hence the stamping and packing in place.
int SendEntrustsQuiet(const std::vector<TFUTURE_ENTRUST*>& Entrusts, TQuietResult& Out, QStringList& ResultList)
{
    Out = TQuietResult{};
    if (Entrusts.empty())
        return -1;
    QString mac, ip;
    GetMac(mac);
    GetIP(ip);
    for (TFUTURE_ENTRUST* e : Entrusts) {
        e->vc_mac = mac;
        e->vc_ip_address = ip;
    }
    TBiz2Packer packer;
    PackRecords(std::vector<const TInterfaceRecord*>(Entrusts.begin(), Entrusts.end()), packer);
    TBiz2Unpacker reply;
    if (CallRowsService(QStringLiteral("svc_future_entr"), packer, reply, Out.ErrMsg) != 0)
        return -1;
    // Here every row is an answer, so nothing is subtracted from the count and the loop below
    // starts at the first row.
    if (reply.GetRowCount() < int(Entrusts.size()))
        return -1;
    const bool units = UnitsShown();
    // Each answer takes the first order of its kind not yet answered: the equal pieces of a
    // cut each get their own serial.
    std::vector<bool> answered(Entrusts.size(), false);
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        TFUTURE_ENTRUST_OUT r;
        ReadRowToObject(&reply, &r);
        TFUTURE_ENTRUST* match = nullptr;
        for (size_t i = 0; i < Entrusts.size(); ++i) {
            TFUTURE_ENTRUST* e = Entrusts[i];
            // Direction and amount belong to the match, and the flags settle ties: for two equal
            // orders, the first answer marks index 0 and the second goes to index 1. A refused
            // answer marks its order too, so a later acceptance cannot land on it.
            if (answered[i] || e->c_market_no != r.c_market_no || e->vc_report_code != r.vc_report_code ||
                e->l_basecombi_id != r.l_basecombi_id || e->c_entrust_direction != r.c_entrust_direction ||
                e->l_entrust_amount != r.l_entrust_amount)
                continue;
            answered[i] = true;
            match = e;
            break;
        }
        // The matched order names its owner directly; the cache is asked when nothing matched.
        const CombiOwner owner = match ? CombiOwner{match->l_fund_id, match->l_asset_id} : OwnerOf(r.l_basecombi_id);
        const QString accountName = units ? AssetName(owner.assetId) : FundName(owner.fundId);
        const int accountNo = units ? owner.assetId : owner.fundId;
        if (r.ErrCode == 0) {
            // Serial and batch alone are taken over; the amount already agrees, as it was part of
            // the match.
            if (match) {
                match->l_entrust_serial_no = r.l_entrust_serial_no;
                match->l_batch_serial_no = r.l_batch_serial_no;
            }
            ++Out.AcceptedCount;
            Out.Accepted
                << QStringLiteral("%1|%2|%3|下达成功").arg(accountName).arg(r.l_entrust_serial_no).arg(r.l_batch_serial_no);
            ResultList << QStringLiteral("%1|成功").arg(accountNo);
        } else {
            ++Out.RejectedCount;
            Out.ErrCode = r.ErrCode;
            Out.ErrMsg = r.ErrMsg;
            Out.Rejected << QStringLiteral("%1|0|0|%2[%3]").arg(accountName, r.ErrMsg).arg(r.ErrCode);
            ResultList << QStringLiteral("%1|失败").arg(accountNo);
        }
    }
    return 0;
}

// Builds the text for a batch described by one set of figures: price and amount are those of one
// entrust, the balance is that of the whole batch. A count of zero or less throws KwError, so
// callers must be ready for it.
QString MakeSimpleConfirm(const TSimpleConfirmFigures& F)
{
    if (F.Count <= 0)
        throw KwError(QStringLiteral("[MakeSimpleConfirm]没有委托可以下达！"));
    // On market H, price type 1 alone counts as a market price; elsewhere, every type except 0
    // does. Type 2 thus shows a figure with the type name on H, but just the type name and an
    // estimated balance on other markets.
    const bool marketPrice = F.Market == QLatin1String("H") ? F.PriceType == QLatin1String("1")
                                                            : F.PriceType != QLatin1String("0");
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    const REntrustPriceType* p = details->GetPriceType(F.Market, F.Direction, F.PriceType);
    const QString typeName = p ? Text(p->Name) : QString();
    const QString price = marketPrice
                              ? typeName
                              : FormatFloatMask(F.Price, u"#,##0.000") + QLatin1Char('[') + typeName + QLatin1Char(']');
    QString amount = FormatFloatMask(F.Amount, u"#,##0");
    // The count is shown as a factor, not multiplied in: three entrusts of 1000 read as 1,000 * 3.
    if (F.Count > 1)
        amount += QStringLiteral(" * ") + QString::number(F.Count);
    QString balance = FormatFloatMask(F.Balance, u"#,##0.00");
    if (marketPrice)
        balance += QStringLiteral("[预估金额]");
    const QStringList lines{QStringLiteral("方    案：") + F.Scheme,
                            QStringLiteral("委托方向：") + DirectionName(F.Market, F.Direction),
                            QStringLiteral("证券代码：") + F.Code + QStringLiteral("   ") +
                                StockNameByReport(F.Market, F.Code),
                            QStringLiteral("委托价格：") + price,
                            QStringLiteral("委托数量：") + amount,
                            QStringLiteral("委托金额：") + balance,
                            QStringLiteral("笔    数：共 %1 笔").arg(F.Count)};
    // Lines are separated by a carriage return alone, without a line feed, which matters to
    // anything that splits the text.
    return lines.join(QChar(13));
}

QString MakeSimpleConfirm(const QString& Scheme, const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts)
{
    if (Entrusts.empty())
        return MakeSimpleConfirm(TSimpleConfirmFigures{});
    // The first entrust speaks for the batch and its balance is multiplied by the count, so the
    // text fits a batch of equal pieces: three of 10000 give 30,000.00.
    const TIN_SINGLE_ENTRUST& e = *Entrusts.front();
    const int n = int(Entrusts.size());
    return MakeSimpleConfirm({Scheme, e.c_market_no, e.c_entrust_direction, e.c_price_type, e.vc_report_code,
                              e.en_entrust_price, e.l_entrust_amount, n * e.en_balance, n});
}

// Reports through Lines instead of result dialogs. Apart from the station stamp the caller's
// entrusts stay unchanged; the numbers from the reply go into the copies in Accepted.
int SendQuickEntrusts(const QString& Scheme, const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, QStringList& Lines,
                      int ConfirmType, TDynArrayTIN_SINGLE_ENTRUST& Accepted)
{
    // Cleared before any exit, so no entrusts of an earlier send remain. Lines, by contrast, keeps
    // its old content when the list is empty or the operator declines.
    Accepted.clear();
    if (Entrusts.empty())
        return -1;
    // Type 1 asks with the short text and type 2 with the full confirmation; any other value sends
    // without asking.
    bool go = true;
    if (ConfirmType == 1)
        go = ShowEntrustConfirm(MakeSimpleConfirm(Scheme, Entrusts), 1, QString(), false, kConfirmCaption, true);
    else if (ConfirmType == 2)
        go = ConfirmEntrusts(Entrusts, true, true);
    if (!go)
        return -1;
    StampStation(Entrusts);
    TBiz2Packer packer;
    Pack(Entrusts, packer, false);
    TBiz2Unpacker reply;
    QString failText;
    if (CallRowsService(ServiceFor(Entrusts.size()), packer, reply, failText) != 0) {
        Lines = QStringList{QStringLiteral("[委托失败]") + failText};
        return -1;
    }
    QStringList out;
    int accCount = 0, rejCount = 0;
    reply.First();
    for (reply.Next(); !reply.IsEOF(); reply.Next()) {
        const ReplyRow r = ReadRow(reply);
        if (r.vc_report_code == kSkipCode)
            continue;
        const QString name = StockNameByReport(r.c_market_no, r.vc_report_code);
        const CombiOwner owner = OwnerOf(r.l_basecombi_id);
        const QString account = FormatAccountText(FundName(owner.fundId), AssetName(owner.assetId));
        const TIN_SINGLE_ENTRUST* match = nullptr;
        for (const TIN_SINGLE_ENTRUST* e : Entrusts)
            if (e->c_market_no == r.c_market_no && e->vc_report_code == r.vc_report_code &&
                e->l_basecombi_id == r.l_basecombi_id) {
                match = e;
                break;
            }
        const QString direction = match ? DirectionName(match->c_market_no, match->c_entrust_direction) : QString();
        if (r.ErrCode != 0) {
            // Inserting at the running count puts refusals ahead of acceptances and keeps the
            // order within each group: success 1, failure 1, success 2, failure 2 becomes failure
            // 1, failure 2, success 1, success 2.
            out.insert(rejCount++, QStringLiteral("[委托失败] %1 %2 %3%4 错误信息:[%5]%6")
                                       .arg(r.vc_report_code, name, direction, account)
                                       .arg(r.ErrCode)
                                       .arg(r.ErrMsg));
            continue;
        }
        ++accCount;
        out << QStringLiteral("[委托成功] %1 %2 %3 委托数量:%4 委托金额:%5%6 委托序号:%7")
                   .arg(r.vc_report_code, name, direction, FormatFloatMask(r.l_entrust_amount, u"#,##0"),
                        FormatFloatMask(r.en_balance, u"#,##0.00"), account)
                   .arg(r.l_entrust_serial_no);
        // Each accepted row with a match gets its own copy, so one entrust answered by three rows
        // yields three entries with their own serials.
        if (match) {
            auto copy = std::make_unique<TIN_SINGLE_ENTRUST>();
            AssignSingleEntrust(*match, *copy);
            WriteBack(*copy, r);
            Accepted.push_back(std::move(copy));
        }
    }
    // Stays -1 both when nothing was counted and when everything was refused. Headlines are put in
    // front only now, because the loop inserts refusals by index from 0 and an earlier headline
    // would be pushed down.
    int result = -1;
    if (accCount + rejCount == 0) {
        out.prepend(QStringLiteral("[委托失败] ") + EntrustReplyText(reply));
    } else if (rejCount == 0) {
        // A single success needs no headline, since its own line says it all; the same holds for a
        // single refusal below.
        if (accCount > 1)
            out.prepend(QStringLiteral("[委托成功] 委托下达成功，共%1笔").arg(accCount));
        result = 0;
    } else if (accCount > 0) {
        out.prepend(QStringLiteral("[委托部分成功] 委托下达部分成功，共%1笔成功，共%2笔失败。").arg(accCount).arg(rejCount));
        result = -2;
    } else if (rejCount > 1) {
        out.prepend(QStringLiteral("[委托失败] 委托下达失败，共%1笔。").arg(rejCount));
    }
    Lines = out;
    return result;
}

// Names runs parallel to Entrusts: the entry at an index names the fund and unit of the entrust at
// that index. Lists of different length are turned away before anything is shown or sent.
int SendIpoVoteEntrusts(const std::vector<TIN_SINGLE_ENTRUST*>& Entrusts, const std::vector<const TFUND_ASSET_NAME*>& Names,
                        bool AskConfirm, bool ShowSuccess)
{
    if (Entrusts.empty() || Names.size() != Entrusts.size())
        return -1;
    const bool units = UnitsShown();
    std::vector<const TIN_SINGLE_ENTRUST*> constEntrusts(Entrusts.begin(), Entrusts.end());
    if (AskConfirm) {
        bool ok;
        if (Entrusts.size() == 1) {
            ok = ShowEntrustConfirm(BuildIpoConfirmText(constEntrusts, Names), 1, QString(), false,
                                    QStringLiteral("申购确认"), true);
        } else {
            const TConfirmRows rows = BuildIpoConfirmRows(constEntrusts, Names);
            ok = ShowErrorDlg(QStringLiteral("共%1笔申购委托。").arg(Entrusts.size()),
                              units ? QStringLiteral("申购代码|65|1^申购名称|65|1^委托方向|65|1^申购价格|80|2^申购数量|"
                                                     "80|2^申购金额|85|2^账户|70|1^单元|70|1")
                                    : QStringLiteral("申购代码|65|1^申购名称|65|1^委托方向|65|1^申购价格|80|2^申购数量|"
                                                     "80|2^申购金额|85|2^账户|65|1"),
                              rows.Rows, 1, QString(), units ? 595 : 515, QStringLiteral("申购确认"), false, true, QString(),
                              0);
        }
        if (!ok)
            return -1;
    }
    // Subscriptions are entrusts like any other: they carry the station too.
    StampStation(Entrusts);
    TBiz2Packer packer;
    Pack(Entrusts, packer, false);
    TBiz2Unpacker reply;
    QString failText;
    if (CallRowsService(QStringLiteral("svc_ipovote_entr"), packer, reply, failText) != 0) {
        ShowMessageBox(QStringLiteral("委托出错") + failText, QStringLiteral("提示"));
        return -1;
    }
    QStringList acceptedRows, rejectedRows;
    int firstSerial = 0, lastCode = 0;
    QString lastMsg;
    reply.First();
    for (reply.Next(); !reply.IsEOF(); reply.Next()) {
        const ReplyRow r = ReadRow(reply);
        if (r.vc_report_code == kSkipCode)
            continue;
        const TFUND_ASSET_NAME* name = nullptr;
        for (size_t i = 0; i < Entrusts.size(); ++i) {
            const TIN_SINGLE_ENTRUST* e = Entrusts[i];
            if (e->c_market_no == r.c_market_no && e->vc_report_code == r.vc_report_code &&
                e->l_basecombi_id == r.l_basecombi_id) {
                // The index found among the entrusts picks the name, which is why the two lists
                // must keep the same order.
                name = Names[i];
                break;
            }
        }
        QStringList row{name ? name->vc_fund_name : QString()};
        if (units) {
            QString unit = name ? name->vc_asset_name : QString();
            // A refused row whose fund occurs more than once in Names is labelled as mixed instead
            // of with one unit. With two units of one fund in the send, its refusal shows 混合,
            // while an accepted row keeps the unit it matched.
            if (r.ErrCode != 0 && name && std::count_if(Names.begin(), Names.end(), [&](const TFUND_ASSET_NAME* n) {
                                              return n->vc_fund_name == name->vc_fund_name;
                                          }) > 1)
                unit = QStringLiteral("混合");
            row << unit;
        }
        row << QString::number(r.l_entrust_serial_no) << QString::number(r.l_batch_serial_no);
        if (r.ErrCode == 0) {
            // Keeps the serial of the first accepted row for the single-result box; later rows
            // leave it alone.
            if (acceptedRows.isEmpty())
                firstSerial = r.l_entrust_serial_no;
            acceptedRows << (row << QStringLiteral("下达成功")).join(QLatin1Char('|'));
        } else {
            lastCode = r.ErrCode;
            lastMsg = r.ErrMsg;
            rejectedRows << (row << r.ErrMsg + QLatin1Char('[') + QString::number(r.ErrCode) + QLatin1Char(']'))
                                .join(QLatin1Char('|'));
        }
    }
    const int s = int(acceptedRows.size()), f = int(rejectedRows.size());
    if (s + f == 0) {
        ShowMessageBox(QStringLiteral("申购出错:") + EntrustReplyText(reply), QStringLiteral("提示"));
        return -1;
    }
    const TIN_SINGLE_ENTRUST& first = *Entrusts.front();
    const QString stock = StockNameByReport(first.c_market_no, first.vc_report_code);
    if (s + f == 1) {
        // One result may stand for several entrusts, so the box shows their sum: 500 and 300 give
        // 800. Nothing here writes the reply back, so these are the amounts requested.
        double total = 0;
        for (const TIN_SINGLE_ENTRUST* e : Entrusts)
            total += e->l_entrust_amount;
        if (s == 1) {
            if (ShowSuccess)
                ShowEntrustConfirm(BuildIpoResultText(first, *Names.front(), firstSerial, total, 1, 0, QString()), 2,
                                   QStringLiteral("下达成功"), false, kInfoCaption, false);
            return 0;
        }
        ShowEntrustConfirm(BuildIpoResultText(first, *Names.front(), 0, total, 2, lastCode, lastMsg), 3,
                           QStringLiteral("下达失败"), false, kInfoCaption, false);
        return -1;
    }
    // The separator is part of this piece, so the column lists stay well formed when it is empty.
    const QString unitColumn = units ? QStringLiteral("单元|80|1^") : QString();
    if (f == 0) {
        if (ShowSuccess)
            ShowErrorDlg(stock + QStringLiteral("下达成功,共%1笔下达成功。").arg(s),
                         QStringLiteral("账户|120|1^") + unitColumn + QStringLiteral("委托序号|80|2^委托批号|80|2"),
                         acceptedRows, 1, QString(), 380, kInfoCaption, false, false, QString(), 0);
        return 0;
    }
    const QString failColumns = QStringLiteral("账户|80|1^") + unitColumn +
                                QStringLiteral("委托序号|80|2^委托批号|80|2^提示信息|400|1");
    if (s == 0) {
        ShowErrorDlg(stock + QStringLiteral("下达失败,共%1笔下达失败。").arg(f), failColumns, rejectedRows, 3, QString(),
                     640, kInfoCaption, false, false, QString(), 0);
        return -1;
    }
    // Refused rows go before accepted ones; both end in a text cell, which fills the message
    // column.
    ShowErrorDlg(stock + QStringLiteral("下达部分成功,共%1笔下达成功, %2笔下达失败。").arg(s).arg(f), failColumns,
                 rejectedRows + acceptedRows, 3, QString(), 640, kInfoCaption, false, false, QString(), 0);
    return -2;
}

// Sends one record through CallRecordService and judges by its return code alone; the reply's
// content is not looked at. ErrorText is handed on for the call to fill.
bool CallBaseDataUpdate(const TCALLUPDATE& Record, QString& ErrorText)
{
    TBiz2Packer packer;
    const TInterfaceRecord* records[] = {&Record};
    PackRecords(records, packer);
    TBiz2Unpacker reply;
    return CallRecordService(QStringLiteral("svc_bdupdate"), packer, reply, ErrorText) == 0;
}

}  // namespace orders
