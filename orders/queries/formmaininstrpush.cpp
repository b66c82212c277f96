// The instruction pane's pushed changes: issued, modified and cancelled instructions, rejected
// or withdrawn entrusts, re-sent entrusts and deals, merged into the loaded lines.
#include "orders/queries/formmaininstrquery.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/store/datapushpublic.h"
#include "quotes/hqinterface.h"

#include <QTimer>

namespace orders {

namespace {

// The separators keep the parts apart: instruction 1 with index 23 gives "1|23|X", while 12 with 3
// gives "12|3|X". The asset is not part of the key, so several lines can share one key and a
// caller has to pick among them by asset or combi.
QString LineKey(qint64 Instruction, qint64 Index, const QString& InterCode)
{
    return QString::number(Instruction) + QLatin1Char('|') + QString::number(Index) + QLatin1Char('|') + InterCode;
}

// The fields a push writes on a line and its tree row, looked up once a call.
struct TPushFields {
    // The constructor binds references to the dataset's own fields, so an instance must not
    // outlive them. Reads and writes through them act on the dataset's current record, which is
    // why the callers move to a line with SetRecNo before they touch a figure.
    explicit TPushFields(TKwDataSet* q)
        : Amount(F(q, "L_AMOUNT")), Entrusted(F(q, "L_ENTRUST_AMOUNT")), Dealt(F(q, "L_DEAL_AMOUNT")),
          Left(F(q, "L_LEFT_AMOUNT")), DealRatio(F(q, "EN_TOTALDEAL_RATIO")), EntrustRatio(F(q, "EN_TOTALENTRUST_RATIO")),
          Subscribe(F(q, "VC_SUBSCRIBE")), Index(F(q, "L_INDEX_DAILY_MODIFY")), Instruction(F(q, "L_DAILY_INSTRUCTION_NO")),
          TodayEntrusted(F(q, "L_TODAY_ENTRUST_AMOUNT")), TotalEntrusted(F(q, "L_TOTAL_ENTRUST_AMOUNT"))
    {
    }
    static TKwField& F(TKwDataSet* q, const char* name) { return q->FieldByName(QString::fromLatin1(name)); }
    TKwField &Amount, &Entrusted, &Dealt, &Left, &DealRatio, &EntrustRatio, &Subscribe, &Index, &Instruction,
        &TodayEntrusted, &TotalEntrusted;

    // The ratios, the push mark and the statuses after the figures changed; the caller posts.
    void Finish(TfrmMainInstrQuery* pane, TKwDataSet* q) const
    {
        // Both ratios and the statuses are worked out from the instructed, dealt and entrusted
        // amounts as they stand now, so the new figures must already be in the record. The record
        // must also be in edit or insert state, because nothing here opens or posts it.
        const double amount = Amount.AsFloat();
        DealRatio.SetValue(DivideOrDefault(0, amount, Dealt.AsFloat()));
        EntrustRatio.SetValue(DivideOrDefault(0, amount, Entrusted.AsFloat()));
        // ApplyInstrModifiedPacket relies on this mark: among the lines of a modified instruction
        // it deletes those that do not carry "1".
        Subscribe.SetValue(QStringLiteral("1"));
        pane->SetRowIdentity(q);
        // The statuses are set from whole numbers; the casts cut off a fraction, so 99.9 counts as
        // 99.
        SetExecuteStatuses(q, qint64(Dealt.AsFloat()), qint64(Entrusted.AsFloat()), qint64(amount));
    }
};

}  // namespace

// ---- the row indexes ------------------------------------------------------------------------

void TfrmMainInstrQuery::IndexRows()
{
    // Both indexes are made again from nothing, since an insert or delete shifts the record
    // numbers behind it. With the dataset closed they stay empty, and every lookup then answers
    // "not found".
    lineRows_.clear();
    treeRows_.clear();
    indexStale_ = false;
    TKwDataSet* q = kwqrybase;
    if (!q->Active())
        return;
    const int count = q->RecordCount();
    const int no = q->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).Index();
    const int index = q->FieldByName(QStringLiteral("L_INDEX_DAILY_MODIFY")).Index();
    const int code = q->FieldByName(QStringLiteral("VC_INTER_CODE")).Index();
    const int inserted = q->FieldByName(QStringLiteral("b_insert")).Index();
    lineRows_.reserve(size_t(count));
    // Inserted layer rows are left out, so a push can find only real lines. ValueAt counts rows
    // from 0 but SetRecNo from 1, hence the r + 1 that is stored.
    for (int r = 0; r < count; ++r)
        if (!q->ValueAt(r, inserted).toBool())
            lineRows_.emplace(
                LineKey(q->ValueAt(r, no).toLongLong(), q->ValueAt(r, index).toLongLong(), q->ValueAt(r, code).toString()),
                r + 1);
    // One slot more than there are records, so a record number is used directly as the index; slot
    // 0 stays null. A record without a tree node also keeps null, which TreeRowOf passes on to its
    // caller.
    treeRows_.assign(size_t(count) + 1, nullptr);
    if (!kwtrqrybase->Active())
        return;
    // The walk uses its own stack instead of recursion. The pointers it collects belong to the
    // tree's nodes, so they hold only until the tree is closed or opened again; the stale flag has
    // to be set when that happens.
    std::vector<TjwTreeNode*> stack{kwtrqrybase->GetRootNode()};
    while (!stack.empty()) {
        TjwTreeNode* n = stack.back();
        stack.pop_back();
        if (n->RowData && n->RowData->SourceRecNo >= 1 && n->RowData->SourceRecNo <= count)
            treeRows_[size_t(n->RowData->SourceRecNo)] = n->RowData;
        for (TjwTreeNode* c : n->Children())
            stack.push_back(c);
    }
}

// Gives the record number counted from 1, or 0 when no line matches or nothing is loaded. The hash
// lookup narrows the search to the lines of one instruction version and code, and the asset then
// decides between them.
int TfrmMainInstrQuery::FindLineRow(qint64 Instruction, qint64 Index, const QString& InterCode, qint64 AssetId)
{
    TKwDataSet* q = kwqrybase;
    if (!q->Active())
        return 0;
    // The index is renewed only when someone asks for a line, so a run of inserts or deletes costs
    // nothing until the next lookup.
    if (indexStale_)
        IndexRows();
    const int asset = q->FieldByName(QStringLiteral("L_ASSET_ID")).Index();
    const auto [from, to] = lineRows_.equal_range(LineKey(Instruction, Index, InterCode));
    for (auto it = from; it != to; ++it)
        if (q->ValueAt(it->second - 1, asset).toLongLong() == AssetId)
            return it->second;
    return 0;
}

// Null comes back for a number outside the index, such as 0, as well as for a record that has no
// node.
TTreeRowData* TfrmMainInstrQuery::TreeRowOf(int RecNo)
{
    if (indexStale_)
        IndexRows();
    return RecNo >= 1 && size_t(RecNo) < treeRows_.size() ? treeRows_[size_t(RecNo)] : nullptr;
}

// Carries the posted figures of the current record to its existing tree node, which spares closing
// and opening the tree for a deal or an entrust change. The instructed amount is not in the list:
// a modification, which changes it, goes through RebuildAround, where the tree is reopened.
void TfrmMainInstrQuery::CopyCurrentRowToTree()
{
    TTreeRowData* row = kwtrqrybase->Active() ? TreeRowOf(kwqrybase->RecNo()) : nullptr;
    if (!row)
        return;
    static const char* const kCopied[] = {"L_ENTRUST_AMOUNT",
                                          "L_DEAL_AMOUNT",
                                          "L_LEFT_AMOUNT",
                                          "VC_SUBSCRIBE",
                                          "EN_TOTALDEAL_RATIO",
                                          "EN_TOTALENTRUST_RATIO",
                                          "C_ENTRUST_EXECUTE_STATUS",
                                          "c_deal_execute_status",
                                          "L_TODAY_ENTRUST_AMOUNT",
                                          "vc_identify_field"};
    for (const char* name : kCopied) {
        const QString n = QString::fromLatin1(name);
        kwtrqrybase->SetNodeFieldValue(&kwtrqrybase->FieldByName(n), kwqrybase->FieldByName(n).Value(), row);
    }
}

// ---- subscriptions and the burst rule -------------------------------------------------------

void TfrmMainInstrQuery::SubscribeInstrPush()
{
    // One existing subscription is enough to make a further call do nothing, so the pane does not
    // receive the same push twice.
    if (!sbscrbInstr->Subscriptions().empty())
        return;
    try {
        QString op;
        GetOperatorNo(op);
        const QString filter = pushes::OperatorFilter(op);
        SubscribePushes(*sbscrbInstr, filter,
                        {{pushes::kInstructionAdd, "订阅[指令下达]消息失败："},
                         {pushes::kInstructionModify, "订阅[指令修改]消息失败："},
                         {pushes::kInstructionCancel, "订阅[指令撤销]消息失败："},
                         {pushes::kWasteCancel, "订阅[委托废单、撤单确认]消息失败："},
                         {pushes::kRealDeal, "订阅指令成交回报消息失败："},
                         {pushes::kEntrustModify, "订阅指令委托修改之撤单重发模式-委托下达消息失败："}},
                        [this](const QString& line) { WritePaneLog(line); });
        WritePaneLog(QStringLiteral("指令查询订阅主推消息 完成 "));
    } catch (const std::exception& e) {
        WritePaneLog(QStringLiteral("订阅指令查询的服务器端主推消息失败:") + QString::fromUtf8(e.what()));
    }
}

// The throttle decides between merging the message at once and caching it. Only new instructions
// and deals are ever cached; the other types are applied in all three cases.
void TfrmMainInstrQuery::ReceiveInstrPush(const QString& MsgType, TBizUnpacker* Packet)
{
    if (!Packet)
        return;
    switch (PushThrottle.Admit(Clock())) {
    case TPushThrottle::Restart:
        ApplyPushDirect(MsgType, Packet);
        break;
    case TPushThrottle::Direct:
        WritePaneLog(QStringLiteral("已不在阀值内，直接处理:Count: ") + QString::number(PushThrottle.Count));
        ApplyPushDirect(MsgType, Packet);
        break;
    case TPushThrottle::Cache:
        WritePaneLog(QStringLiteral("超过阀值限制，缓存数据:Count: ") + QString::number(PushThrottle.Count));
        try {
            Packet->First();
            if (MsgType == pushes::kInstructionAdd) {
                for (; !Packet->IsEOF(); Packet->Next()) {
                    // Each row gets an object of its own because the queue takes ownership of it.
                    // Rows without an instruction number are dropped here, and so are undispensed
                    // ones when the pane shows only dispensed instructions, so the timer's pass
                    // need not check either again.
                    auto item = std::make_unique<TDataPushItemInstrAdd>();
                    if (item->ReadFromPacket(Packet) && item->l_daily_instruction_no >= 1 &&
                        (DispensedOnly != QLatin1String("1") || item->c_dispense_status == 2))
                        InstrAddQueue.push_back(std::move(item));
                }
            } else if (MsgType == pushes::kRealDeal) {
                for (; !Packet->IsEOF(); Packet->Next()) {
                    auto item = std::make_unique<TDataPushItemRealDeal>();
                    if (item->ReadFromPacket(Packet) && item->l_daily_instruction_no >= 1)
                        DealQueue.push_back(std::move(item));
                }
            }
            StartPushTimer();
        } catch (const std::exception& e) {
            WriteDebugLog(QStringLiteral("委托查询,直接处理主推数据出错:") + QString::fromUtf8(e.what()));
        }
        // Changes of instructions and entrusts are never held back.
        if (MsgType != pushes::kInstructionAdd && MsgType != pushes::kRealDeal)
            ApplyPushDirect(MsgType, Packet);
        break;
    }
}

// A running timer is left alone, so a stream of pushes cannot keep putting off its next tick. A
// cached instruction weighs twice a deal in the interval: 40 deals and 30 instructions count as
// 100, which gives 1000 + 2 * 100 = 1200 ms.
void TfrmMainInstrQuery::StartPushTimer()
{
    if (tmrSvrDataPsuh->isActive())
        return;
    tmrSvrDataPsuh->setInterval(PushBacklogInterval(int(DealQueue.size() + 2 * InstrAddQueue.size())));
    tmrSvrDataPsuh->start();
}

// The tree is closed before the query it is built over. Once both are closed, the next push that
// is applied directly finds no active dataset and makes ApplyPushDirect load the pane again
// instead of merging.
void TfrmMainInstrQuery::CloseWhenEmpty()
{
    if (kwqrybase->Active() && kwqrybase->IsEmpty()) {
        kwtrqrybase->Close();
        kwqrybase->Close();
    }
}

// Exceptions end here in the debug log, so one bad message does not reach the subscriber's
// callback. The emptiness check comes after the merge because a cancel or a modification may have
// deleted the last line.
void TfrmMainInstrQuery::ApplyPushDirect(const QString& MsgType, TBizUnpacker* Packet)
{
    try {
        if (!kwqrybase->Active()) {
            // Nothing loaded to merge into: the pane loads what the back office now holds.
            ClickRefresh();
        } else if (MsgType == pushes::kInstructionAdd) {
            ApplyInstrIssuedPacket(Packet);
        } else if (MsgType == pushes::kInstructionModify) {
            ApplyInstrModifiedPacket(Packet);
        } else if (MsgType == pushes::kInstructionCancel) {
            ApplyInstrCancelledPacket(Packet);
        } else if (MsgType == pushes::kWasteCancel) {
            ApplyWasteCancelPacket(Packet);
        } else if (MsgType == pushes::kRealDeal) {
            ApplyDealPacket(Packet);
        } else if (MsgType == pushes::kEntrustModify) {
            ApplyResendPacket(Packet);
        }
        CloseWhenEmpty();
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("委托查询,直接处理主推数据出错:") + QString::fromUtf8(e.what()));
    }
}

// Counts the waiting queues and the work lists together, since deals that found no line stay in
// DealWork between two ticks and must keep the timer running.
int TfrmMainInstrQuery::CountCachedPush() const
{
    return int(InstrAddQueue.size() + InstrAddWork.size() + DealQueue.size() + DealWork.size());
}

// Works off the caches with the tree's updates held and the grid disabled. With either dataset
// closed the tick does nothing: the caches keep their items and the timer goes on.
void TfrmMainInstrQuery::tmrSvrDataPsuhTimer()
{
    if (!kwtrqrybase->Active() || !kwqrybase->Active())
        return;
    kwtrqrybase->BeginUpdate();
    DBGridEh1->setEnabled(false);
    int backlog = 0;
    try {
        backlog = ProcessCachedPush();
    } catch (...) {
        // Catching everything here lets control reach EndUpdate and setEnabled below; otherwise
        // the tree would stay frozen and the grid disabled.
        backlog = 0;
    }
    kwtrqrybase->EndUpdate();
    DBGridEh1->setEnabled(true);
    if (backlog == 0) {
        tmrSvrDataPsuh->stop();
        tmrSvrDataPsuh->setInterval(1000);
    } else {
        // The next pause follows what is left over: a backlog of 230 gives 1000 + 4 * 100 = 1400
        // ms.
        tmrSvrDataPsuh->setInterval(PushBacklogInterval(backlog));
    }
}

// Returns how many items are still cached, which the timer takes as its sign to go on or stop.
// Instructions are inserted before deals are applied, so a deal that arrived together with its
// instruction finds the line in the same pass.
int TfrmMainInstrQuery::ProcessCachedPush()
{
    try {
        // The items move to a work list first, so the pass goes over a list that ReceiveInstrPush
        // does not append to. Work left from an earlier pass stays in front of the new items.
        for (auto& item : InstrAddQueue)
            InstrAddWork.push_back(std::move(item));
        InstrAddQueue.clear();
        for (auto& item : DealQueue)
            DealWork.push_back(std::move(item));
        DealQueue.clear();
        if (kwtrqrybase->Active() && !InstrAddWork.empty()) {
            SaveCheckMarks();
            bool inserted = false;
            for (const auto& item : InstrAddWork) {
                // The inner try confines a failure to one item, and the instructions behind it are
                // still inserted.
                try {
                    inserted = InsertPushedInstruction(*item) == 0 || inserted;
                } catch (const std::exception& e) {
                    WriteDebugLog(QStringLiteral("处理二级缓存数据出错:") + QString::fromUtf8(e.what()));
                }
            }
            InstrAddWork.clear();
            // The tree is opened again once for the whole batch, and only if a row came in. New
            // nodes have lost their ticks, which is why the check marks are saved before the loop
            // and put back after it.
            if (inserted) {
                kwtrqrybase->Close();
                kwtrqrybase->Open();
            }
            RestoreCheckMarks();
        }
        size_t at = 0;
        // A pass makes at most 100 attempts, which bounds the time the window is held up. An
        // erased deal lets the next one slide into its place, so the position moves on only past a
        // deal that is kept. With 3 deals of which the second is kept, the position goes 0, 0, 1
        // and the third is erased at 1.
        for (int attempt = 0; attempt < 100 && at < DealWork.size() && kwtrqrybase->Active(); ++attempt) {
            if (ApplyDealItem(DealWork[at], true) == 1)
                DealWork.erase(DealWork.begin() + std::ptrdiff_t(at));
            else
                ++at;
        }
        return CountCachedPush();
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("处理缓存的主推数据出错。") + QString::fromUtf8(e.what()));
        return 0;
    }
}

// Finishes a change to the line numbered Row, which must be current and in edit state. The line is
// posted and copied to the tree first, so the summary is reckoned from the new figures.
void TfrmMainInstrQuery::PostLineChange(int Row)
{
    TKwDataSet* q = kwqrybase;
    TPushFields(q).Finish(this, q);
    q->Post();
    CopyCurrentRowToTree();
    // The cursor is put back on the line because RecalcSummaryRow starts from the current record.
    // When it reports a change, the record current afterwards is copied to its node too.
    q->SetRecNo(Row);
    if (RecalcSummaryRow(q))
        CopyCurrentRowToTree();
}

// Runs a change that adds, removes or rekeys rows, then opens the tree again over the result. The
// order matters: expanded rows and ticks are saved while the old nodes exist and restored once the
// new ones do.
void TfrmMainInstrQuery::RebuildAround(const std::function<void()>& Change)
{
    QryBaseDataOpPre();
    SaveCheckMarks();
    try {
        // A failing Change is logged and not passed on, so the tree is opened again and
        // AfterRefresh still closes the bracket that QryBaseDataOpPre opened.
        Change();
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("委托查询,直接处理主推数据出错:") + QString::fromUtf8(e.what()));
    }
    // Set after Change, not before, since a lookup inside it may have renewed the index against
    // nodes that the next two lines discard.
    indexStale_ = true;
    kwtrqrybase->Close();
    kwtrqrybase->Open();
    RestoreCheckMarks();
    AfterRefresh();
}

// ---- deals ----------------------------------------------------------------------------------

void TfrmMainInstrQuery::ApplyDealPacket(TBizUnpacker* Packet)
{
    std::unique_ptr<TDataPushItemRealDeal> item;
    for (Packet->First(); !Packet->IsEOF(); Packet->Next()) {
        // One object is reused for all rows until ApplyDealItem moves it into the queue. That
        // leaves the pointer null, and only then is another one made.
        if (!item)
            item = std::make_unique<TDataPushItemRealDeal>();
        if (item->ReadFromPacket(Packet))
            ApplyDealItem(item, false);
    }
}

// Returns 1 when the deal is finished with, 2 when the pane is not loaded and 3 when it is kept
// for later. ProcessCachedPush removes a deal only on 1.
int TfrmMainInstrQuery::ApplyDealItem(std::unique_ptr<TDataPushItemRealDeal>& Item, bool FromCache)
{
    if (!Item || !kwtrqrybase->Active() || !kwqrybase->Active())
        return 2;
    // A deal of an entrust sent without an instruction has no line to raise.
    if (Item->l_daily_instruction_no < 1)
        return 1;
    const int row = FindLineRow(Item->l_daily_instruction_no, Item->l_index_daily_modify, Item->vc_inter_code,
                                Item->l_asset_id);
    if (row == 0) {
        // A deal may arrive before its instruction, so an unmatched one is queued for the timer
        // instead of dropped. From here on Item is null for the caller. A deal that comes from the
        // cache stays where it is, and only its tries are counted.
        if (!FromCache) {
            DealQueue.push_back(std::move(Item));
            StartPushTimer();
            return 3;
        }
        // Kept for later passes until its tries are used up or the next load.
        return Item->CountRetry() ? 3 : 1;
    }
    kwtrqrybase->BeginUpdate();
    try {
        TKwDataSet* q = kwqrybase;
        const TPushFields f(q);
        q->SetRecNo(row);
        q->Edit();
        // The message carries the amount of this one deal, so it is added: 300 dealt and a deal of
        // 200 make 500. The left amount does not change, as it measures what is not yet entrusted.
        f.Dealt.SetValue(f.Dealt.AsFloat() + Item->l_deal_amount);
        PostLineChange(row);
    } catch (const std::exception& e) {
        WritePaneLog(QStringLiteral("处理成交数据出错：") + QString::fromUtf8(e.what()));
    }
    kwtrqrybase->EndUpdate();
    // A deal that failed above also counts as finished, so the cache does not apply it a second
    // time.
    return 1;
}

// ---- instructions ---------------------------------------------------------------------------

int TfrmMainInstrQuery::InsertPushedInstruction(const TDataPushItemInstrAdd& Item)
{
    if (!kwtrqrybase->Active() || !kwqrybase->Active())
        return 2;
    // A load may already have brought the line, or the message may come twice; either way no
    // second row is made. The result 1 means "nothing inserted", and callers that reopen the tree
    // look for 0.
    if (FindLineRow(Item.l_daily_instruction_no, Item.l_index_daily_modify, Item.vc_inter_code, Item.l_asset_id) > 0)
        return 1;
    try {
        TKwDataSet* q = kwqrybase;
        const TPushFields f(q);
        const auto set = [q](const char* name, const QVariant& v) { q->FieldByName(QString::fromLatin1(name)).SetValue(v); };
        // The lines stand in descending instruction order: the new one goes before the first
        // that is not above it.
        int at = 0;
        // With instructions 9, 7, 5 a pushed 6 stops at the row of 5 and goes in before it, and a
        // pushed 7 goes before the existing 7. A pushed 3 finds no such row, leaves the position
        // at 0 and is appended.
        for (int r = 0; r < q->RecordCount() && at == 0; ++r)
            if (q->ValueAt(r, f.Instruction.Index()).toLongLong() <= Item.l_daily_instruction_no)
                at = r + 1;
        if (at > 0) {
            q->SetRecNo(at);
            q->Insert();
        } else {
            q->Append();
        }
        // Set as soon as the row exists, before the fields are filled, because the record numbers
        // behind it have shifted even if filling it fails.
        indexStale_ = true;
        set("L_DAILY_INSTRUCTION_NO", Item.l_daily_instruction_no);
        set("L_INDEX_DAILY_MODIFY", Item.l_index_daily_modify);
        set("L_FUND_ID", Item.l_fund_id);
        set("L_ASSET_ID", Item.l_asset_id);
        set("L_AMOUNT", Item.l_amount);
        set("VC_INTER_CODE", Item.vc_inter_code);
        set("C_ENTRUST_DIRECTION", Item.c_entrust_direction);
        set("C_PRICE_TYPE", Item.c_price_type);
        set("EN_PRICE1", Item.en_price1);
        set("EN_BALANCE", Item.en_balance);
        set("C_MARKET_NO", Item.c_market_no);
        set("L_DIRECT_OPERATOR", Item.l_direct_operator);
        set("VC_SUBSCRIBE", QStringLiteral("1"));
        set("VC_SUMMARY", Item.vc_summary);
        set("l_end_date", Item.l_end_date);
        set("L_TOTAL_DEAL_AMOUNT", Item.l_total_deal_amount);
        set("L_DEAL_AMOUNT", Item.l_total_deal_amount);
        set("L_TOTAL_ENTRUST_AMOUNT", Item.l_total_entrust_amount);
        set("L_ENTRUST_AMOUNT", Item.l_total_entrust_amount);
        set("L_LEFT_AMOUNT", Item.l_amount - Item.l_total_entrust_amount);
        set("c_dispense_status", QString::number(Item.c_dispense_status));
        set("c_instruction_status", QStringLiteral("1"));
        QString reportCode;
        // For a code the stock store does not know, both prices stay 0 and the names stay unset.
        // The change ratio further down then becomes 0 instead of a division by zero.
        double close = 0, last = 0;
        {
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            if (const RStockinfo* s = stocks->GetStock(Item.vc_inter_code)) {
                reportCode = GbkDecode(s->ReportCode);
                close = s->PreClosePrice;
                last = s->LastPrice;
                set("VC_STOCK_NAME", GbkDecode(s->Name));
                set("VC_REPORT_CODE", reportCode);
                set("C_STOCK_TYPE", GbkDecode(s->StockType));
                set("VC_CURRENCY_NO", GbkDecode(s->Currency));
                set("VC_TRADE_CURRENCY_NO", GbkDecode(s->Currency));
                set("L_BUY_UNIT", s->BuyUnit);
                set("L_SALE_UNIT", s->SellUnit);
                set("EN_UPLIMITED_PRICE", s->UpLimitPrice);
                set("EN_DOWNLIMITED_PRICE", s->DownLimitPrice);
                set("C_ASSET_CLASS", GbkDecode(s->AssetClass));
                set("EN_YESTERDAY_CLOSE_PRICE", close);
                double interest = 0;
                // Only asset class "3" looks up its interest among the bonds; the other classes,
                // and a bond without an entry there, get 0.
                if (GbkDecode(s->AssetClass) == QLatin1String("3")) {
                    TMemStoreRef<IBondproperty> bonds("Bondproperty");
                    if (const RBondproperty* b = bonds->GetBondProperty(Item.vc_inter_code))
                        interest = b->Interest;
                }
                set("EN_INTEREST", interest);
                set("C_NET_PRICE", QStringLiteral("0"));
            }
        }
        // Without a quote the line still comes, at the cached last price.
        try {
            // A throwing call skips the assignment, so the cached price survives in the variable.
            // The ratio below is in percent: a close of 10 and a last price of 10.5 give 5.
            last = GetRealTimePrice(Item.c_market_no, reportCode, 50);
        } catch (const std::exception& e) {
            WritePaneLog(QStringLiteral("取最新价出错：") + QString::fromUtf8(e.what()));
        }
        set("en_last_price", last);
        set("en_updown_ratio", FloatEqual(close, 0) ? 0.0 : (last - close) / close * 100);
        set("C_QUERYDATA", QStringLiteral("1"));
        set("L_Layer_Num", 2);
        set("CHECK_FLAG", false);
        set("b_insert", false);
        {
            TMemStoreRef<ICombi> combis("Combi");
            set("L_COMBI_ID", combis->GetCombiOfAsset(Item.l_asset_id));
        }
        // Must follow the settings above, since the ratios and statuses are worked out from the
        // amounts they put into the record.
        f.Finish(this, q);
        q->Post();
        return 0;
    } catch (const std::exception& e) {
        // Cancel takes back the half-filled row, so no incomplete line is left to be posted later.
        kwqrybase->Cancel();
        WritePaneLog(QStringLiteral("插入指令数据出错：") + QString::fromUtf8(e.what()));
        return 1;
    }
}

// Goes through the packet twice. The first pass stops at the first admitted row, and a packet
// without one costs neither a rebuild nor a disturbed selection; the second pass starts from the
// top again and inserts.
void TfrmMainInstrQuery::ApplyInstrIssuedPacket(TBizUnpacker* Packet)
{
    // The tree is made again only when a row was admitted.
    bool admitted = false;
    TDataPushItemInstrAdd item;
    for (Packet->First(); !Packet->IsEOF() && !admitted; Packet->Next())
        admitted = item.ReadFromPacket(Packet) && (DispensedOnly != QLatin1String("1") || item.c_dispense_status == 2);
    if (!admitted)
        return;
    RebuildAround([&] {
        for (Packet->First(); !Packet->IsEOF(); Packet->Next())
            if (item.ReadFromPacket(Packet) && (DispensedOnly != QLatin1String("1") || item.c_dispense_status == 2))
                InsertPushedInstruction(item);
    });
}

// Moves the lines of one instruction version to the next version and removes those the message
// leaves out. The packet is taken to concern a single version, that of its first row.
void TfrmMainInstrQuery::ApplyInstrModifiedPacket(TBizUnpacker* Packet)
{
    if (!kwtrqrybase->Active() || Packet->GetRowCount() == 0)
        return;
    TKwDataSet* q = kwqrybase;
    const TPushFields f(q);
    RebuildAround([&] {
        pushes::TPUSH_INSTRMODIFY row;
        Packet->First();
        ReadRowToObject(Packet, &row);
        // The number and index of the old version are fixed before the loop. The row index still
        // keys the lines by them while the loop raises their index fields, so each lookup goes on
        // finding its line until RebuildAround marks the index stale.
        const qint64 no = row.l_daily_instruction_no, index = row.l_index_daily_modify;
        const auto set = [q](const char* name, const QVariant& v) { q->FieldByName(QString::fromLatin1(name)).SetValue(v); };
        for (; !Packet->IsEOF(); Packet->Next()) {
            if (!ReadRowToObject(Packet, &row))
                continue;
            const int line = FindLineRow(no, index, row.vc_inter_code, row.l_asset_id);
            if (line == 0)
                continue;
            q->SetRecNo(line);
            q->Edit();
            // The message names the version that was replaced, so the line moves one beyond it: a
            // message with index 2 takes a line from 2 to 3. A line already above that index keeps
            // its own.
            if (row.l_index_daily_modify >= f.Index.AsInteger())
                f.Index.SetValue(row.l_index_daily_modify + 1);
            set("l_end_date", row.l_end_date);
            f.Amount.SetValue(row.l_amount);
            set("C_ENTRUST_DIRECTION", row.c_entrust_direction);
            set("C_PRICE_TYPE", row.c_price_type);
            set("EN_PRICE1", row.en_price1);
            set("EN_BALANCE", row.en_balance);
            set("VC_SUMMARY", row.vc_summary);
            bool number = false;
            // The operator arrives as text. If it is empty or not a number, the line keeps the
            // operator it had.
            const qint64 director = row.l_direct_operator.trimmed().toLongLong(&number);
            if (number)
                set("L_DIRECT_OPERATOR", director);
            // With an amount of 1000, 300 in the total entrusted field and 200 in today's, 500 is
            // left.
            f.Left.SetValue(row.l_amount - f.TotalEntrusted.AsFloat() - f.TodayEntrusted.AsFloat());
            f.Finish(this, q);
            q->Post();
        }
        // Lines of the old version the new one no longer holds go.
        int r = 1;
        // The lines updated above now carry a higher index, so the first one still on the old pair
        // is one the message did not mention. If there is none, r runs past the end and the loop
        // below does nothing.
        while (r <= q->RecordCount() && !(q->ValueAt(r - 1, f.Instruction.Index()).toLongLong() == no &&
                                          q->ValueAt(r - 1, f.Index.Index()).toLongLong() == index))
            ++r;
        // Goes on through the adjacent rows of the same instruction, which the descending order
        // keeps together. Say A, B and C stood at index 2 and the message held A and C: the walk
        // starts at B, deletes it and passes over C by its mark. After a delete r stays, since the
        // next row has moved into its place.
        while (r <= q->RecordCount() && q->ValueAt(r - 1, f.Instruction.Index()).toLongLong() == no) {
            if (q->ValueAt(r - 1, f.Subscribe.Index()).toString() != QLatin1String("1")) {
                q->SetRecNo(r);
                q->Delete();
            } else {
                ++r;
            }
        }
    });
}

// Deletes the cancelled instructions from the loaded lines and then asks for a fresh load.
void TfrmMainInstrQuery::ApplyInstrCancelledPacket(TBizUnpacker* Packet)
{
    if (!kwtrqrybase->Active() || Packet->GetRowCount() == 0)
        return;
    TKwDataSet* q = kwqrybase;
    const int no = q->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")).Index();
    const int index = q->FieldByName(QStringLiteral("L_INDEX_DAILY_MODIFY")).Index();
    RebuildAround([&] {
        pushes::TPUSH_INSTRCANCEL row;
        for (Packet->First(); !Packet->IsEOF(); Packet->Next()) {
            if (!ReadRowToObject(Packet, &row))
                continue;
            int r = 1;
            // Looks for the first row of the cancelled version. From there every adjacent row with
            // the same instruction number goes, whatever its index; an instruction that is not
            // loaded leaves r past the end, and nothing is deleted.
            while (r <= q->RecordCount() && !(q->ValueAt(r - 1, no).toLongLong() == row.l_daily_instruction_no &&
                                              q->ValueAt(r - 1, index).toLongLong() == row.l_index_daily_modify))
                ++r;
            while (r <= q->RecordCount() && q->ValueAt(r - 1, no).toLongLong() == row.l_daily_instruction_no) {
                q->SetRecNo(r);
                q->Delete();
            }
        }
    });
    // The other lines may have moved with the cancel: the pane loads again.
    ClickRefresh();
}

// Takes the amount of a rejected or withdrawn entrust back out of its line. The lines are matched
// by combi and not by asset, so FindLineRow cannot be used and the stale index has to be renewed
// here.
void TfrmMainInstrQuery::ApplyWasteCancelPacket(TBizUnpacker* Packet)
{
    if (!kwtrqrybase->Active() || Packet->GetRowCount() == 0)
        return;
    kwtrqrybase->BeginUpdate();
    TKwDataSet* q = kwqrybase;
    const TPushFields f(q);
    const int combi = q->FieldByName(QStringLiteral("L_COMBI_ID")).Index();
    try {
        pushes::TPUSH_WASTECANCEL row;
        for (Packet->First(); !Packet->IsEOF(); Packet->Next()) {
            if (!ReadRowToObject(Packet, &row) || row.l_daily_instruction_no <= 0)
                continue;
            if (indexStale_)
                IndexRows();
            int line = 0;
            const auto [from, to] = lineRows_.equal_range(
                LineKey(row.l_daily_instruction_no, row.l_index_daily_modify, row.vc_inter_code));
            for (auto it = from; it != to && line == 0; ++it)
                if (q->ValueAt(it->second - 1, combi).toLongLong() == row.l_combi_id)
                    line = it->second;
            if (line == 0)
                continue;
            q->SetRecNo(line);
            q->Edit();
            // The same amount moves from one figure to the other: with 500 entrusted and 500 left,
            // a withdrawal of 200 gives 300 and 700.
            f.Entrusted.SetValue(f.Entrusted.AsFloat() - row.l_amount);
            f.Left.SetValue(f.Left.AsFloat() + row.l_amount);
            PostLineChange(line);
        }
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("委托查询,直接处理主推数据出错:") + QString::fromUtf8(e.what()));
    }
    kwtrqrybase->EndUpdate();
}

// Adds an entrust that was sent again to its line. No row comes or goes, so the tree stays open
// and only the touched nodes are written.
void TfrmMainInstrQuery::ApplyResendPacket(TBizUnpacker* Packet)
{
    if (!kwtrqrybase->Active())
        return;
    kwtrqrybase->BeginUpdate();
    TKwDataSet* q = kwqrybase;
    const TPushFields f(q);
    try {
        pushes::TPUSH_ENTMODIFY row;
        for (Packet->First(); !Packet->IsEOF(); Packet->Next()) {
            if (!ReadRowToObject(Packet, &row))
                continue;
            const int line = FindLineRow(row.l_daily_instruction_no, row.l_index_daily_modify, row.vc_inter_code,
                                         row.l_asset_id);
            if (line == 0)
                continue;
            q->SetRecNo(line);
            q->Edit();
            f.Entrusted.SetValue(f.Entrusted.AsFloat() + row.l_amount);
            // Reads the entrusted amount just raised, so the order of these two lines matters: for
            // an amount of 1000, 300 plus 200 entrusted leaves 500.
            f.Left.SetValue(f.Amount.AsFloat() - f.Entrusted.AsFloat());
            PostLineChange(line);
        }
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("委托查询,直接处理主推数据出错:") + QString::fromUtf8(e.what()));
    }
    kwtrqrybase->EndUpdate();
}

// ---- check marks around a rebuild -----------------------------------------------------------

void ForEachTreeRow(TjwTreeNode* Node, const std::function<void(TjwTreeNode*)>& Visit)
{
    // Parents are visited before their children. A node without row data is not reported, but the
    // walk still goes down through it, so the root can be passed in.
    for (TjwTreeNode* c : Node->Children()) {
        if (c->RowData)
            Visit(c);
        ForEachTreeRow(c, Visit);
    }
}

// Remembers the ticks as text, since the nodes themselves do not survive a rebuild. The list is
// cleared before the early return, so marks from an earlier rebuild cannot be restored by mistake.
void TfrmMainInstrQuery::SaveCheckMarks()
{
    CheckMarkList.clear();
    TKWTreeQry* t = kwtrqrybase;
    if (!t->Active() || t->IsEmpty())
        return;
    TjwTreeField* fields[] = {
        &t->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")), &t->FieldByName(QStringLiteral("L_INDEX_DAILY_MODIFY")),
        &t->FieldByName(QStringLiteral("VC_INTER_CODE")), &t->FieldByName(QStringLiteral("L_COMBI_ID"))};
    TjwTreeField* check = &t->FieldByName(QStringLiteral("CHECK_FLAG"));
    ForEachTreeRow(t->GetRootNode(), [&](TjwTreeNode* node) {
        TTreeRowData* row = node->RowData;
        const QString mark = t->GetNodeText(check, row);
        const bool ticked = CheckMarkTicked(mark);
        // Ticked and blank boxes are recorded as 1 and 0. A box with any other mark is left out
        // and keeps what the reopened tree gives it.
        if (!ticked && !mark.isEmpty())
            return;
        QString entry;
        for (TjwTreeField* f : fields)
            entry += t->GetNodeText(f, row) + QLatin1Char(';');
        // The last character is the state and all before it is the row's key: "15;2;ABC;7;1" is a
        // ticked row with the key "15;2;ABC;7;".
        CheckMarkList << entry + (ticked ? QLatin1Char('1') : QLatin1Char('0'));
    });
}

void TfrmMainInstrQuery::RestoreCheckMarks()
{
    TKWTreeQry* t = kwtrqrybase;
    if (CheckMarkList.isEmpty() || !t->Active() || t->IsEmpty())
        return;
    TjwTreeField* fields[] = {
        &t->FieldByName(QStringLiteral("L_DAILY_INSTRUCTION_NO")), &t->FieldByName(QStringLiteral("L_INDEX_DAILY_MODIFY")),
        &t->FieldByName(QStringLiteral("VC_INTER_CODE")), &t->FieldByName(QStringLiteral("L_COMBI_ID"))};
    TjwTreeField* check = &t->FieldByName(QStringLiteral("CHECK_FLAG"));
    // The keys are built just as SaveCheckMarks builds them, and the two field lists must stay
    // alike in content and order. The map saves a walk of the tree for each entry; if two rows
    // share a key, the first one visited gets the mark.
    std::unordered_map<QString, TTreeRowData*> rows;
    ForEachTreeRow(t->GetRootNode(), [&](TjwTreeNode* node) {
        TTreeRowData* row = node->RowData;
        QString key;
        for (TjwTreeField* f : fields)
            key += t->GetNodeText(f, row) + QLatin1Char(';');
        rows.emplace(key, row);
    });
    for (const QString& entry : CheckMarkList) {
        // Cuts off the state character to get the key back. An entry whose row is gone, or whose
        // key has changed with the instruction's index, is passed over.
        const auto it = rows.find(entry.left(entry.size() - 1));
        if (it != rows.end())
            t->SetNodeFieldValue(check, entry.endsWith(QLatin1Char('1')) ? QVariant(true) : QVariant(), it->second);
    }
}

}  // namespace orders
