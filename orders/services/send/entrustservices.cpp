/*
 * Withdraws entrusts through a background call and passes rows edited in the modify window on to
 * the installed hooks. SendWithdraws packs the items into one request kept in a shared Call,
 * RunWithdraw stores the result there on a worker and posts it to the ReplyReceiver, and OnReply
 * turns the reply rows into result lines, hands on the cancelled entrusts and shows the outcome.
 * The mutex guards the receiver pointer alone; the other fields rely on order, being filled before
 * the worker starts or before the event is posted. Modifying uses no worker: it waits for the
 * modal window and then reads its rows.
 */
#include "orders/services/send/entrustservices.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/enable/ordercall.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/send/sendentrusts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <utility>

namespace orders {

// One withdrawal under way. The background routine holds it, so it outlives the service if
// need be; the receiver is cleared when the service goes, and the reply is then dropped.
struct TEntrustWithdrawService::Call {
    // Held by the worker while it tests the receiver and posts, and by the service while it clears
    // the receiver, so no event is posted to an object being destroyed.
    std::mutex mutex;
    QObject* receiver = nullptr;  // guarded by mutex

    QString service;
    QByteArray request;
    int result = 0;
    QByteArray reply;  // the reply, or the failure text
    std::vector<RWithdrawItem> items;
    QStringList priorOk, priorFail;
    TWithdrawProgress callback;
    QPointer<QObject> view;
    // A null view can mean that none was given or that it was destroyed; this flag tells the two
    // apart.
    bool hadView = false;
};

namespace {

// Carries a shared reference, so the Call stays alive in the event queue even after pending_ was
// reset or replaced.
class ReplyEvent : public QEvent {
public:
    explicit ReplyEvent(std::shared_ptr<TEntrustWithdrawService::Call> call)
        : QEvent(WindowMessageType(kWithdrawReplyEvent)), Call(std::move(call))
    {
    }
    std::shared_ptr<TEntrustWithdrawService::Call> Call;
};

// The worker's call: not CallRecordService, since the reply is read on the user-interface thread
// (OnReply), so the worker keeps the raw bytes of the reply or the failure text for it.
void RunWithdraw(void* data, const char16_t* /*name*/)
{
    // Takes over the heap copy made in SendWithdraws, so it is deleted on every way out of this
    // routine. The Call lives on as long as an event or pending_ refers to it.
    std::unique_ptr<std::shared_ptr<TEntrustWithdrawService::Call>> holder(
        static_cast<std::shared_ptr<TEntrustWithdrawService::Call>*>(data));
    TEntrustWithdrawService::Call& call = **holder;
    char* out = nullptr;
    int outLen = 0;
    try {
        call.result = CallServiceBinary(call.service, call.request.constData(), int(call.request.size()), out, outLen,
                                        kRecordCallTimeOut);
        // A successful reply is binary and may contain zero bytes, so its length counts; a failure
        // text is read up to its terminating zero, and a null buffer gives an empty text.
        if (call.result == 0)
            call.reply = QByteArray(out, outLen);
        else
            call.reply = out ? QByteArray(out) : QByteArray();
    } catch (const std::exception& e) {
        // An exception becomes an ordinary failure, so OnReply still hears of it. The text is
        // encoded as GBK because OnReply decodes failure texts that way.
        call.result = -1;
        call.reply = GbkEncode(QString::fromUtf8(e.what()));
    }
    std::free(out);
    // The lock covers both the test and the post: the destructor needs the same mutex to clear the
    // receiver, so it cannot go away between the two. Qt owns the event once it is posted.
    std::lock_guard<std::mutex> g(call.mutex);
    if (call.receiver)
        QCoreApplication::postEvent(call.receiver, new ReplyEvent(*holder));
}

}  // namespace

// Belongs to the thread that created the service, and Qt delivers posted events there, which puts
// OnReply on that thread and not on the worker.
class TEntrustWithdrawService::ReplyReceiver : public QObject {
public:
    explicit ReplyReceiver(TEntrustWithdrawService* owner) : owner_(owner) { }
    bool event(QEvent* e) override
    {
        if (e->type() != WindowMessageType(kWithdrawReplyEvent))
            return QObject::event(e);
        owner_->OnReply(*static_cast<ReplyEvent*>(e)->Call);
        return true;
    }

private:
    TEntrustWithdrawService* owner_;
};

TEntrustWithdrawService::TEntrustWithdrawService()
    : receiver_(std::make_unique<ReplyReceiver>(this)), accountMode_(GetCompanyAccountMode())
{
}

// The receiver is cleared before receiver_ itself is destroyed with the members; a worker that
// finishes later finds null and posts nothing.
TEntrustWithdrawService::~TEntrustWithdrawService()
{
    if (pending_) {
        std::lock_guard<std::mutex> g(pending_->mutex);
        pending_->receiver = nullptr;
    }
}

void TEntrustWithdrawService::SetPriorResults(const QStringList& OkLines, const QStringList& FailLines)
{
    priorOk_ = OkLines;
    priorFail_ = FailLines;
}

QObject* TEntrustWithdrawService::Receiver() const
{
    return receiver_.get();
}

int TEntrustWithdrawService::SendWithdraws(const std::vector<RWithdrawItem>* Items, TWithdrawProgress Callback,
                                           QObject* View)
{
    // Returns before the prior lines are taken, so they stay in place for the next call that has
    // items.
    if (!Items || Items->empty())
        return 1;
    auto call = std::make_shared<Call>();
    call->items = *Items;
    call->callback = std::move(Callback);
    call->view = View;
    call->hadView = View != nullptr;
    // Moves the lines into this Call and leaves the members empty, so they are counted in one
    // result only.
    call->priorOk = std::exchange(priorOk_, {});
    call->priorFail = std::exchange(priorFail_, {});

    QString operatorNo, mac, ip;
    GetOperatorNo(operatorNo);
    GetMac(mac);
    GetIP(ip);
    // Sized in full beforehand because pointers keeps the address of each element; growing the
    // vector later would move the records and leave those addresses dangling.
    std::vector<TIN_WITHDRAW> records(call->items.size());
    std::vector<const TInterfaceRecord*> pointers;
    for (size_t i = 0; i < call->items.size(); ++i) {
        const RWithdrawItem& item = call->items[i];
        TIN_WITHDRAW& w = records[i];
        w.l_report_serial_no = item.l_report_serial_no;
        w.l_entrust_serial_no = item.l_entrust_serial_no;
        w.c_market_no = item.c_market_no;
        w.c_launch_flag = item.c_launch_flag;
        w.vc_cancel_algo_ordid = QStringLiteral("0");
        w.l_operator_no = operatorNo.toInt();
        w.vc_mac = mac;
        w.vc_ip_address = ip;
        pointers.push_back(&w);
    }
    TBiz2Packer packer;
    PackRecords(pointers, packer);
    // A deep copy: the packer and its buffer end with this function, while the worker reads the
    // request later.
    call->request = QByteArray(packer.GetBuffer(), packer.GetLength());
    // The whole list travels in one call, and its size picks the service: with the limit of 30, 29
    // items go to "svc_withdraw" and 30 to "svc_withdcombi".
    call->service = records.size() >= size_t(kCombiEntrustCount) ? QStringLiteral("svc_withdcombi")
                                                                 : QStringLiteral("svc_withdraw");
    if (call->callback) {
        // The callback takes its state by reference and so needs a variable; a value written back
        // is not read.
        int state = 1;
        call->callback(state, 0);
    }
    // The older call is not cancelled: its worker runs to the end and merely finds no receiver.
    if (pending_) {
        std::lock_guard<std::mutex> g(pending_->mutex);
        pending_->receiver = nullptr;  // only the newest request is reported
    }
    // Needs no lock, since no other thread knows this Call before ExecuteInThread; it must be set
    // by then, or a quick worker would find null and drop the reply.
    call->receiver = receiver_.get();
    pending_ = call;
    // The routine receives a bare pointer, so a heap copy of the shared_ptr carries one reference
    // over to the worker.
    auto* holder = new std::shared_ptr<Call>(call);
    // A started worker's identifier counts from 1; a refusal raises or answers below 1, and
    // only then does the routine never run and the holder stay ours.
    int rc = -1;
    QString refusal;
    try {
        rc = ExecuteInThread(&RunWithdraw, holder, QStringLiteral("server"));
    } catch (const std::exception& e) {
        refusal = QString::fromUtf8(e.what());
    }
    // rc is still -1 after an exception, so a raised error and a refusal both end here.
    if (rc < 1) {
        delete holder;
        pending_.reset();
        // OnReply takes 0 for success, so an rc of 0 is turned into -1.
        call->result = rc < 0 ? rc : -1;
        call->reply = GbkEncode(refusal.isEmpty() ? QStringLiteral("撤单请求无法提交到后台执行[%1]").arg(rc) : refusal);
        // Reported at once, before SendWithdraws returns its 0; the local reference keeps the Call
        // alive although pending_ was just reset.
        OnReply(*call);
    }
    return 0;
}

void TEntrustWithdrawService::OnReply(Call& call)
{
    // The Call may no longer be the pending one, its event having been queued before a newer
    // request took its place; pending_ must then stay as it is.
    if (pending_.get() == &call)
        pending_.reset();
    if (call.hadView && !call.view)
        return;  // the calling window closed meanwhile
    auto progress = [&call](int state) {
        if (call.callback)
            call.callback(state, 0);
    };
    if (call.result != 0) {
        progress(3);
        ShowMessageBox(GbkDecode(call.reply), QStringLiteral("提示"));
        return;
    }
    progress(2);
    // The same flag adds the unit to each line and its heading to the grid; if the two disagreed,
    // cells and headings would no longer match.
    const bool units = accountMode_ != 1;
    TBiz2Unpacker reply;
    reply.Open(call.reply.constData(), call.reply.size());
    QStringList failLines = call.priorFail, okLines = call.priorOk;
    std::vector<RSubscribeData> entrustData;
    std::vector<RSubscribeInstrData> instrData;
    RWithdrawItem single;  // the item of a one-row reply
    int singleCode = 0;
    QString singleMsg;
    int rows = 0;
    for (reply.First(); !reply.IsEOF(); reply.Next(), ++rows) {
        TOUT_WITHDRAW row;
        ReadRowToObject(&reply, &row);
        const int code = row.ErrCode;
        const QString msg = row.ErrMsg;
        const int serial = row.l_entrust_serial_no;
        const RWithdrawItem* item = nullptr;
        for (const RWithdrawItem& i : call.items)
            if (i.l_entrust_serial_no == serial) {
                item = &i;
                break;
            }
        RWithdrawItem shown;
        if (item)
            shown = *item;
        else
            shown.l_entrust_serial_no = serial;  // answered for no entrust we sent: shown, not handed on
        single = shown;
        singleCode = code;
        singleMsg = msg;
        const QString direction = item ? DirectionName(item->c_market_no, item->c_entrust_direction) : QString();
        QString account = item ? FundName(item->l_fund_id) : QString();
        if (units)
            account += QLatin1Char('|') + (item ? AssetName(item->l_asset_id) : QString());
        const QString head = shown.vc_report_code + QLatin1Char('|') + shown.vc_stock_name + QLatin1Char('|') + direction +
                             QLatin1Char('|') + QString::number(serial) + QLatin1Char('|');
        if (code != 0) {
            // Message and code share one cell: message "closed" with code 5 gives "closed[5]",
            // followed by the account.
            failLines << head + msg + QLatin1Char('[') + QString::number(code) + QStringLiteral("]|") + account;
            continue;
        }
        // The extra separator leaves the message cell empty and keeps the account in its column,
        // as in "...|7||fund" for entrust 7.
        okLines << head + QLatin1Char('|') + account;
        if (!item)
            continue;
        RSubscribeData d;
        d.l_entrust_serial_no = serial;
        entrustData.push_back(d);
        RSubscribeInstrData i;
        i.l_daily_instruction_no = item->l_daily_instruction_no;
        i.l_index_daily_modify = item->l_index_daily_modify;
        // Negative because the instruction panes are given the change in amount: withdrawing an
        // entrust of 500 is handed on as -500.
        i.en_entrust_amount = -double(item->l_entrust_amount);
        i.vc_inter_code = item->vc_inter_code;
        i.l_asset_id = item->l_asset_id;
        instrData.push_back(i);
    }
    // Both lists grow together, so one test covers both, and it keeps the last index from becoming
    // -1.
    if (!entrustData.empty()) {
        TEntrustStoreHooks::SubscribeData(entrustData, int(entrustData.size()) - 1, QStringLiteral("2"));
        PushEntrustDataToQueryPanes(entrustData, int(entrustData.size()) - 1, QStringLiteral("2"));
        PushInstrDataToQueryPanes(instrData, int(instrData.size()) - 1, QStringLiteral("2"));
    }
    const QString caption = QStringLiteral("信息提示");
    // Prior lines count too: one reply row and one prior line make 2, which leads to the grid and
    // not to the single confirmation.
    if (rows + call.priorOk.size() + call.priorFail.size() == 1) {
        if (singleCode == 0)
            ShowEntrustConfirm(BuildWithdrawFailText(single, 0, QString()), 2, QStringLiteral("撤单下达成功"), false,
                               caption, false);
        else
            ShowEntrustConfirm(BuildWithdrawFailText(single, singleCode, singleMsg), 3, QStringLiteral("撤单下达失败"),
                               false, caption, false);
        return;
    }
    // The headings must follow the order in which the lines are put together: the four parts of
    // head, then message, account and, if shown, unit.
    const QString head = QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|70|2^");
    const QString unitColumn = units ? QStringLiteral("^单元|70|1") : QString();
    if (failLines.isEmpty()) {
        const QString columns = head +
                                (units ? QStringLiteral("提示信息|0|1^账户|70|1")
                                       : QStringLiteral("提示信息|0|1^账户|70|2")) +
                                unitColumn;
        ShowErrorDlg(QString(), columns, okLines, 2, QStringLiteral("撤单下达成功，共%1笔下达成功。").arg(okLines.size()),
                     365, caption, false, false, QString(), 0);
        return;
    }
    const QString columns = head + QStringLiteral("提示信息|220|1^账户|70|1") + unitColumn;
    const QString title =
        okLines.isEmpty()
            ? QStringLiteral("撤单下达失败，共%1笔下达失败。").arg(failLines.size())
            : QStringLiteral("撤单下达部分失败，共%1笔下达成功, %2笔下达失败。").arg(okLines.size()).arg(failLines.size());
    ShowErrorDlg(QString(), columns, failLines + okLines, 3, title, 670, caption, false, false, QString(), 0);
}

void ReadModifiedEntrusts(TKwDataSet& Rows, std::vector<RSubscribeData>& Entrusts,
                          std::vector<RSubscribeInstrData>& Instructions)
{
    // Looked up by name for each value; a missing field reads as an empty text or zero instead of
    // failing.
    const auto field = [&Rows](const char* name) { return Rows.FindField(QString::fromLatin1(name)); };
    const auto text = [&field](const char* name) {
        const TKwField* f = field(name);
        return f ? f->AsString() : QString();
    };
    const auto number = [&field](const char* name) {
        const TKwField* f = field(name);
        return f ? f->AsFloat() : 0.0;
    };
    const auto integer = [&field](const char* name) {
        const TKwField* f = field(name);
        return f ? int(f->AsInteger()) : 0;
    };
    // Read once before the loop, so all records bear the same time. As numbers they lose leading
    // zeros: 09:05:07 becomes 90507.
    const QDateTime now = GetSystemDateTime();
    const int date = now.toString(QStringLiteral("yyyyMMdd")).toInt();
    const int time = now.toString(QStringLiteral("HHmmss")).toInt();
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        const TKwField* frozen = field("B_FROZEN_FLAG");
        if (!frozen || !frozen->AsBoolean() || text("b_Modifyed") != QLatin1String("1"))
            continue;
        RSubscribeData d;
        d.l_entrust_serial_no = integer("l_entrust_serial_no");
        d.l_report_serial_no = integer("l_report_serial_no");
        d.l_entrust_modify_no = integer("l_entrust_modify_no");
        d.l_batch_serial_no = integer("l_batch_serial_no");
        d.vc_report_code = text("VC_REPORT_CODE");
        d.vc_inter_code = text("VC_INTER_CODE");
        d.c_entrust_direction = text("C_ENTRUST_DIRECTION");
        d.en_entrust_amount = number("L_ENTRUST_AMOUNT");
        d.en_entrust_price = number("EN_ENTRUST_PRICE");
        d.c_market_no = text("C_MARKET_NO");
        d.en_entrust_balance = number("EN_BALANCE");
        // Keeps one character of the part before the first "|": "2|limit" gives "2", and an empty
        // key stays empty.
        d.c_price_type = text("C_PRICE_TYPE_KEY").section(QLatin1Char('|'), 0, 0).left(1);
        d.l_entrust_date = date;
        d.l_entrust_time = time;
        d.l_fund_id = integer("L_FUND_ID");
        d.l_asset_id = integer("L_ASSET_ID");
        d.l_daily_instruction_no = integer("L_DAILY_INSTRUCTION_NO");
        d.l_index_daily_modify = integer("L_INDEX_DAILY_MODIFY");
        d.c_launch_flag = text("c_launch_flag");
        Entrusts.push_back(d);
        RSubscribeInstrData i;
        i.l_daily_instruction_no = d.l_daily_instruction_no;
        i.l_index_daily_modify = d.l_index_daily_modify;
        // The change, not the new amount: 500 reduced to 300 gives -200.
        i.en_entrust_amount = number("l_entrust_amount") - number("l_old_amount");
        i.b_modified = d.l_entrust_modify_no > 0;
        i.l_asset_id = d.l_asset_id;
        i.vc_inter_code = d.vc_inter_code;
        Instructions.push_back(i);
    }
}

bool TEntrustModifyService::ModifyEntrusts(const std::vector<RWithdrawItem>* Items, TWithdrawProgress Callback,
                                           QObject* View)
{
    if (!Items || Items->empty())
        return true;
    items_ = *Items;
    callback_ = std::move(Callback);
    view_ = View;
    QString serials;
    for (const RWithdrawItem& i : items_)
        serials += QLatin1Char('\'') + QString::number(i.l_entrust_serial_no) + QStringLiteral("',");
    // Drops the last comma: entrusts 12 and 15 give '12','15'. The list is not empty here, so
    // there is one to drop.
    serials.chop(1);
    std::unique_ptr<IModifyEntrustWindow> form = CreateModifyEntrust();
    if (!form)
        return false;
    // Kind and serial numbers have to be set before ShowModal, which returns only when the
    // operator is done.
    form->SetModifyKind(QStringLiteral("1"));
    form->SetEntrustSerialNos(serials);
    if (!form->ShowModal())
        return false;
    std::vector<RSubscribeData> entrustData;
    std::vector<RSubscribeInstrData> instrData;
    // DataSet answers a reference, so the rows are copied out while the form still exists.
    ReadModifiedEntrusts(form->DataSet(), entrustData, instrData);
    if (!entrustData.empty()) {
        TEntrustStoreHooks::SubscribeData(entrustData, int(entrustData.size()) - 1, QStringLiteral("3"));
        PushInstrDataToQueryPanes(instrData, int(instrData.size()) - 1, QStringLiteral("3"));
    }
    return false;
}

}  // namespace orders
