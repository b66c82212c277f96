// The entrust pane's pushed updates: status, cancel, deal and modify packets, applied at once or
// cached for the timed pass.
#include "orders/panes/formmainentrustquery.h"
#include "orders/panes/formmainentrustshared.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/desk/utrademain.h"
#include "orders/panes/glasshintwindow.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/queries/frmmodifyentrust.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/send/panehooks.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/entrustservices.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/enable/ordercall.h"
#include "orders/panes/frmsearchconditonwithdraw.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/store/datapushpublic.h"
#include "client/subscribe/subscribe.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QThread>
#include <QToolTip>
#include <QTime>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <iterator>
namespace orders {

using namespace entrustpane;

// ---- pushed updates -------------------------------------------------------------------------

namespace {

// Trimmed because ApplyDealItem compares the result as text with QString::number of the pushed
// operator number, which carries no blanks.
QString LoggedOperator()
{
    QString op;
    GetOperatorNo(op);
    return op.trimmed();
}

}  // namespace

void TfrmMainEntrustQuery::Subscribe()
{
    SubscribeEntrustPush();
}

// Subscribes only while the counter stands at 0, so showing the pane again does not subscribe a
// second time. The modulo takes 99999998 back to 0 and so keeps the int in range.
void TfrmMainEntrustQuery::SubscribeEntrustPush()
{
    if (FSubscribeCount == 0) {
        try {
            const QString filter = pushes::OperatorFilter(LoggedOperator());
            SubscribePushes(*sbscrbEntrust, filter,
                            {{pushes::kEntrustStatus, "========委托查询订阅委托状态改变主推失败："},
                             {pushes::kWasteCancel, "========委托查询订阅委托废单、撤单确认主推失败："},
                             {pushes::kRealDeal, "========委托查询订阅成交回报主推失败："},
                             {pushes::kEntrustModify, "========委托查询订阅委托修改之撤单确认主推失败："}},
                            [](const QString& line) { WriteDebugLog(line); });
        } catch (const std::exception& e) {
            AddQueryLog(QStringLiteral("订阅服务器端主推消息。") + QString::fromUtf8(e.what()));
        }
    }
    FSubscribeCount = (FSubscribeCount + 1) % 99999999;
}

void TfrmMainEntrustQuery::SbscrbEntrustReceive(const QString& sMsgType, const QString& sKeyWord, TBizUnpacker* sData)
{
    ReceiveEntrustPush(sMsgType, sKeyWord, sData);
}

// Chooses between applying a push at once and caching it, by how densely pushes arrive.
// FPushGapSum adds up the gaps since the last reset; once it passes 3000 the counters restart and
// the push is applied directly. With pushes 100 clock units apart after a reset, numbers 1 to 4
// are applied at once, 5 to 30 are cached, and number 31 brings the sum to 3100 and resets.
void TfrmMainEntrustQuery::ReceiveEntrustPush(const QString& sMsgType, const QString& sKeyWord, TBizUnpacker* sData)
{
    if (!sData)
        return;
    const qint64 now = Clock();
    ++FPushCount;
    FPushGapSum += now - FLastPushTime;
    FLastPushTime = now;
    if (FPushGapSum > 3000) {
        FPushCount = 0;
        FPushGapSum = 0;
        FLastPushTime = now;
        ApplyPushDirect(sMsgType, sData);
    } else if (FPushCount < 5) {
        AddQueryLog(QStringLiteral("已不在阀值内，直接处理:Count: ") + QString::number(FPushCount));
        ApplyPushDirect(sMsgType, sData);
    } else {
        AddQueryLog(QStringLiteral("超过阀值限制，缓存数据:Count: ") + QString::number(FPushCount));
        CachePushMessage(sMsgType, sKeyWord, sData);
    }
    if (OnEntrustPush) {
        // Applying or caching has moved the packet's cursor, so it goes back to the first row
        // before the listener reads the same packet.
        sData->First();
        OnEntrustPush(sMsgType, sKeyWord, sData);
    }
}

// An exception ends the work on this packet but goes no further than the log, so
// ReceiveEntrustPush still reaches its listener. A message type not listed here changes nothing.
void TfrmMainEntrustQuery::ApplyPushDirect(const QString& sMsgType, TBizUnpacker* sData)
{
    try {
        if (sMsgType == pushes::kEntrustStatus)
            ApplyStatusPacket(sData);
        else if (sMsgType == pushes::kWasteCancel)
            ApplyWasteCancelPacket(sData);
        else if (sMsgType == pushes::kRealDeal)
            ApplyDealPacket(sData);
        else if (sMsgType == pushes::kEntrustModify)
            ApplyModifyPacket(sData);
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("委托查询,直接处理主推数据出错:") + QString::fromUtf8(e.what()));
    }
}

namespace {

// Every row of a body through one applier; an item the applier kept is not reused.
template <typename Item, typename Apply>
void ApplyRows(TBizUnpacker* data, Apply&& apply)
{
    std::unique_ptr<Item> item;
    for (data->First(); !data->IsEOF(); data->Next()) {
        // The applier gets the pointer by reference. KeepUnfound moves the item into the cache and
        // leaves a null here, and that is what calls for a new one; otherwise one object serves
        // row after row.
        if (!item)
            item = std::make_unique<Item>();
        // A row that cannot be read is passed over, and the same item is filled from the next row.
        if (item->ReadFromPacket(data))
            apply(item);
    }
}

// Rows of a cached body whose launch flag is the pane's, read into the incoming list.
template <typename Item>
void CacheRows(TBizUnpacker* data, const QString& flags, std::deque<std::unique_ptr<Item>>& incoming)
{
    for (data->First(); !data->IsEOF(); data->Next()) {
        auto item = std::make_unique<Item>();
        // Rows launched from elsewhere are dropped before they enter the list, so they use up none
        // of the timed pass's attempts.
        if (item->ReadFromPacket(data) && FlagListed(flags, item->c_launch_flag))
            incoming.push_back(std::move(item));
    }
}

}  // namespace

// Mode 0 tells ApplyStatusItem that the item comes straight from a packet, so an entrust that is
// not on the page moves into the cache. The result code is not needed: ApplyRows sees a moved item
// as a null pointer.
bool TfrmMainEntrustQuery::ApplyStatusPacket(TBizUnpacker* sData)
{
    TUpdateScope scope(this);
    ApplyRows<TDataPushItemEntStatus>(sData, [this](auto& item) { ApplyStatusItem(item, 0); });
    return true;
}

bool TfrmMainEntrustQuery::ApplyWasteCancelPacket(TBizUnpacker* sData)
{
    TUpdateScope scope(this);
    ApplyRows<TDataPushItemWasteCancel>(sData, [this](auto& item) { ApplyWasteCancelItem(item, 0); });
    return true;
}

bool TfrmMainEntrustQuery::ApplyDealPacket(TBizUnpacker* sData)
{
    TUpdateScope scope(this);
    ApplyRows<TDataPushItemRealDeal>(sData, [this](auto& item) { ApplyDealItem(item, 0); });
    return true;
}

// Status, waste and deal rows are copied into the incoming lists for the timer. Modify packets
// have no list: they are only searched for a row of this pane, and if there is one the whole
// packet is applied at once, after the lock is released.
void TfrmMainEntrustQuery::CachePushMessage(const QString& sMsgType, const QString& /*sKeyWord*/, TBizUnpacker* sData)
{
    bool modifyNow = false;
    {
        // The mutex has to be recursive, since CountCachedPush locks it again while it is held
        // here.
        std::lock_guard<std::recursive_timed_mutex> lock(FiShiftSubDataMutex);
        AddQueryLog(QStringLiteral("GetLock:FiShiftSubDataMutex:: ") + sMsgType);
        if (sMsgType == pushes::kEntrustStatus)
            CacheRows(sData, FLaunchFlags, FStatusIncoming);
        else if (sMsgType == pushes::kWasteCancel)
            CacheRows(sData, FLaunchFlags, FWasteIncoming);
        else if (sMsgType == pushes::kRealDeal)
            CacheRows(sData, FLaunchFlags, FDealIncoming);
        else if (sMsgType == pushes::kEntrustModify)
            for (sData->First(); !sData->IsEOF() && !modifyNow; sData->Next()) {
                pushes::TPUSH_ENTMODIFY row;
                // One matching row is enough to end the search, because ApplyModifyPacket starts
                // again from the first row and tests every row's flag itself.
                modifyNow = ReadRowToObject(sData, &row) && FlagListed(FLaunchFlags, row.c_launch_flag);
            }
        // A running timer is left alone. Setting its interval or starting it again would restart
        // the countdown, and a steady stream of pushes could then put the pass off again and
        // again.
        if (!tmrSvrDataPsuh->isActive()) {
            tmrSvrDataPsuh->setInterval(BacklogInterval(CountCachedPush()));
            tmrSvrDataPsuh->start();
        }
    }
    if (!modifyNow)
        return;
    try {
        ApplyModifyPacket(sData);
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("委托查询,直接处理主推数据出错:") + QString::fromUtf8(e.what()));
    }
}

int TfrmMainEntrustQuery::BacklogInterval(int n)
{
    return PushBacklogInterval(n);
}

// Work items are those a timed pass has already taken over, incoming ones are still waiting for
// the next shift. In the log line "cash" is the work count and "sub" the incoming one: 30 and 12
// give "all: 42".
int TfrmMainEntrustQuery::CountCachedPush()
{
    std::lock_guard<std::recursive_timed_mutex> lock(FiShiftSubDataMutex);
    const int work = int(FStatusWork.size() + FWasteWork.size() + FDealWork.size());
    const int sub = int(FStatusIncoming.size() + FWasteIncoming.size() + FDealIncoming.size());
    AddQueryLog(QStringLiteral("all: %1, cash: %2, sub: %3").arg(work + sub).arg(work).arg(sub));
    return work + sub;
}

// Takes no lock itself, so the caller must hold FiShiftSubDataMutex, as ProcessCachedPush does.
// New items go behind the ones left from earlier passes, which keeps the order of arrival within
// each list.
void TfrmMainEntrustQuery::ShiftSubData()
{
    const auto shift = [](auto& from, auto& to) {
        for (auto& item : from)
            to.push_back(std::move(item));
        // The loop has left null pointers behind; they must go before the next push is added.
        from.clear();
    };
    shift(FStatusIncoming, FStatusWork);
    shift(FWasteIncoming, FWasteWork);
    shift(FDealIncoming, FDealWork);
}

// Waits at most 50 ms for the lock and leaves everything as it is if that fails. Only the work
// lists are emptied; incoming items stay and are tried against the page at the next pass.
void TfrmMainEntrustQuery::ClearPushCaches()
{
    std::unique_lock<std::recursive_timed_mutex> lock(FiShiftSubDataMutex, std::chrono::milliseconds(50));
    if (!lock.owns_lock())
        return;
    FStatusWork.clear();
    FWasteWork.clear();
    FDealWork.clear();
}

void TfrmMainEntrustQuery::tmrSvrDataPsuhTimer()
{
    // With either dataset closed the items and the timer both stay, so a later tick tries again.
    if (!kwqrybase->Active() || !kwtrqrybase->Active())
        return;
    {
        TUpdateScope scope(this);
        ProcessCachedPush();
    }
    const int n = CountCachedPush();
    // Once nothing is left the timer stops, and the next cached item starts it again. A backlog of
    // 1 to 50 keeps the present interval, a larger one has it worked out anew.
    if (n == 0) {
        tmrSvrDataPsuh->stop();
        tmrSvrDataPsuh->setInterval(1000);
    } else if (n > 50) {
        tmrSvrDataPsuh->setInterval(BacklogInterval(n));
    }
}

// One timed pass over the cache, run under the lock for its whole length. If the lock is not free
// within 50 ms the tick is given up and the items wait for the next one.
void TfrmMainEntrustQuery::ProcessCachedPush()
{
    std::unique_lock<std::recursive_timed_mutex> lock(FiShiftSubDataMutex, std::chrono::milliseconds(50));
    if (!lock.owns_lock())
        return;
    try {
        ShiftSubData();
        // Result 1 means the item is finished and is erased, so the next item slides into the same
        // index; with any other result it stays and the index moves on. Three items returning 3, 1
        // and 2 leave the first and third in the list. The attempts cap how many items one tick
        // handles.
        const auto pass = [this](auto& list, int attempts, auto apply) {
            size_t index = 0;
            for (int i = 0; i < attempts && index < list.size() && kwtrqrybase->Active(); ++i) {
                if ((this->*apply)(list[index], 1) == 1)
                    list.erase(list.begin() + std::ptrdiff_t(index));
                else
                    ++index;
            }
        };
        pass(FWasteWork, 50, &TfrmMainEntrustQuery::ApplyWasteCancelItem);
        pass(FStatusWork, 50, &TfrmMainEntrustQuery::ApplyStatusItem);
        // Deals come last, so the status a deal carries is written over one that the two earlier
        // passes set for the same entrust.
        pass(FDealWork, 100, &TfrmMainEntrustQuery::ApplyDealItem);
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("处理缓存的主推数据出错。") + QString::fromUtf8(e.what()));
    }
}

// An item of an entrust the page does not show (yet): from a packet it joins the cache; in the
// cache it stays for later ticks until its tries are used up or the next load empties the cache.
template <typename Item>
int TfrmMainEntrustQuery::KeepUnfound(std::unique_ptr<Item>& Item_, int Mode, TPushList<Item>& Incoming)
{
    // Moving the item out leaves the caller's pointer null. Result 3 means the item is kept for
    // later.
    if (Mode == 0) {
        std::lock_guard<std::recursive_timed_mutex> lock(FiShiftSubDataMutex);
        Incoming.push_back(std::move(Item_));
        if (!tmrSvrDataPsuh->isActive()) {
            tmrSvrDataPsuh->setInterval(BacklogInterval(CountCachedPush()));
            tmrSvrDataPsuh->start();
        }
        return 3;
    }
    // A true result means tries are left. When they run out the item is reported as finished with
    // 1, and the timed pass erases it.
    if (Item_->CountRetry())
        return 3;
    AddQueryLog(QString(40, QLatin1Char('=')));
    return 1;
}

// Results shared by the three item appliers: 1 is finished, 2 is not applicable now, 3 is kept
// because the entrust is not on the page. A status that CanUpdateEntrustStatus refuses also counts
// as finished, so a late packet cannot set the row back and is not tried again.
int TfrmMainEntrustQuery::ApplyStatusItem(std::unique_ptr<TDataPushItemEntStatus>& Item, int Mode)
{
    if (!Item || !kwqrybase->Active() || !kwtrqrybase->Active())
        return 2;
    TUpdateScope scope(this);
    // Row numbers count from 1 here, and 0 means the serial number was not found.
    const int row = BaseRowOf(Item->l_entrust_serial_no);
    if (row == 0)
        return KeepUnfound(Item, Mode, FStatusIncoming);
    kwqrybase->SetRecNo(row);
    const TPageFields& f = PageFields();
    const QString status = Item->c_entrust_state.trimmed();
    if (CanUpdateEntrustStatus(status, f.Status.AsString())) {
        kwqrybase->Edit();
        f.Status.SetValue(status);
        f.StatusText.SetValue(GetEntrustStatusName(status));
        f.Subscribe.SetValue(QStringLiteral("1"));
        PostChangedRow();
    }
    return 1;
}

int TfrmMainEntrustQuery::ApplyWasteCancelItem(std::unique_ptr<TDataPushItemWasteCancel>& Item, int Mode)
{
    if (!Item || !kwqrybase->Active() || !kwtrqrybase->Active())
        return 2;
    TUpdateScope scope(this);
    const int row = BaseRowOf(Item->l_entrust_serial_no);
    if (row == 0)
        return KeepUnfound(Item, Mode, FWasteIncoming);
    kwqrybase->SetRecNo(row);
    const TPageFields& f = PageFields();
    const QString state = Item->c_entrust_state.trimmed();
    if (CanUpdateEntrustStatus(state, f.Status.AsString())) {
        kwqrybase->Edit();
        kwqrybase->FieldByName(QStringLiteral("vc_revoke_cause")).SetValue(Item->vc_revoke_cause);
        f.Status.SetValue(state);
        f.StatusText.SetValue(GetEntrustStatusName(state));
        f.Subscribe.SetValue(QStringLiteral("1"));
        if (Item->c_modify_flag.trimmed() == QLatin1String("2"))
            f.ModifyStatus.SetValue(QStringLiteral("2"));
        // Only states 8 and 9 take the pushed amount over as the cancelled quantity; with any
        // other state the field keeps its value.
        if (state == QLatin1String("8") || state == QLatin1String("9"))
            f.CancelAmount.SetValue(Item->l_amount);
        PostChangedRow();
    }
    return 1;
}

int TfrmMainEntrustQuery::ApplyDealItem(std::unique_ptr<TDataPushItemRealDeal>& Item, int Mode)
{
    if (!Item || !kwqrybase->Active() || !kwtrqrybase->Active())
        return 2;
    // Deals of other operators are turned away before the row lookup, so a packet's item of that
    // kind never enters the cache from here.
    if (QString::number(Item->l_operator_no) != LoggedOperator())
        return 2;
    TUpdateScope scope(this);
    const int row = BaseRowOf(Item->l_entrust_serial_no);
    if (row == 0)
        return KeepUnfound(Item, Mode, FDealIncoming);
    kwqrybase->SetRecNo(row);
    const TPageFields& f = PageFields();
    const double before = f.DealtAmount.AsFloat();
    const double total = Item->l_total_deal_amount;
    // The pushed amount is a running total, not a single deal. A repeated or overtaken packet
    // therefore does not exceed what the row shows and is dropped, which keeps the counts and sums
    // below from being added twice.
    if (!(before < total))
        return 1;
    // The old average must be read before the fields are overwritten, since the sums below take
    // the row's old share out again.
    const double beforeAvg = f.DealAvgPrice.AsFloat();
    const QString code = f.InterCode.AsString();
    double divisor = total;
    if (const RStockinfo* s = Stock(code)) {
        const QString type = Text(s->StockType);
        if (type == QLatin1String("v") || type == QLatin1String("R")) {
            TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
            const RFuturesinfo* fut = futures->GetFutures(code);
            // For these two types the balance includes the contract multiple, so it has to be
            // divided out to get a price. A total of 4 with a balance of 1200000 and a multiple of
            // 300 gives 1200000 / 1200 = 1000.
            divisor = total * (fut ? fut->Multiple : 0);
        }
    }
    const double avg = DivideOrDefault(0, divisor, Item->en_total_deal_balance);
    const QString status = Item->c_entrust_status.trimmed();
    TKwField& times = kwqrybase->FieldByName(QStringLiteral("L_BUSIN_TIMES"));
    kwqrybase->Edit();
    f.DealtAmount.SetValue(total);
    f.DealAvgPrice.SetValue(avg);
    f.Status.SetValue(status);
    f.StatusText.SetValue(GetEntrustStatusName(status));
    kwqrybase->FieldByName(QStringLiteral("EN_BUSIN_BALANCE")).SetValue(Item->en_total_deal_balance);
    times.SetValue(times.AsInteger() + 1);
    f.DealRatio.SetValue(DivideOrDefault(0, f.EntrustAmount.AsFloat(), total));
    f.Subscribe.SetValue(QStringLiteral("1"));
    kwqrybase->Post();
    MarkFilteredRow();
    // The sums move by this row's change instead of being added up again. If the row goes from 100
    // at 10.0 to 300 at 10.5, the amount grows by 200 and the balance by 3150 - 1000 = 2150.
    FDealAmountSum += qint32(total - before);
    FDealBalanceSum += total * avg - before * beforeAvg;
    CopyEntrustRow();
    RecalcLayerRow();
    if (FLaunchFlags == QLatin1String("F"))
        TDBGridEhFeatures::Of(DBGridEh1)->SetColumnFooter(
            QStringLiteral("en_deal_avg_price"),
            {TFooterValueType::fvtStaticText, QString(),
             FormatFloatMask(DivideOrDefault(0, FDealAmountSum, FDealBalanceSum), u"#,##0.000")});
    return 1;
}

// Each row describes two entrusts: the new one, which is merged into the page, and the old one it
// replaces, which is marked "3", shown as "已改".
bool TfrmMainEntrustQuery::ApplyModifyPacket(TBizUnpacker* sData)
{
    if (!kwtrqrybase->Active() || !sData || sData->GetRowCount() == 0)
        return false;
    TUpdateScope scope(this);
    for (sData->First(); !sData->IsEOF(); sData->Next()) {
        pushes::TPUSH_ENTMODIFY row;
        if (!ReadRowToObject(sData, &row) || !FlagListed(FLaunchFlags, row.c_launch_flag))
            continue;
        TDataPushItemEntAdd item;
        if (item.ReadFromPacket(sData))
            MergeNewEntrust(item, 1);
        // Looked up by serial number after the merge, so no row number from before it is relied
        // on. With 0 the old entrust is not on this page and there is nothing to mark.
        if (const int old = BaseRowOf(row.l_old_entrust_serial_no)) {
            kwqrybase->SetRecNo(old);
            kwqrybase->Edit();
            kwqrybase->FieldByName(QStringLiteral("c_modify_status")).SetValue(QStringLiteral("3"));
            kwqrybase->Post();
            CopyEntrustRow();
        }
    }
    return true;
}

}  // namespace orders
