// The entrust pane's rows and their tree nodes: the index by entrust number, entrusts handed
// over by the local desks, and new entrusts merged into their layers.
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

// ---- rows and their tree nodes --------------------------------------------------------------

void TfrmMainEntrustQuery::IndexRows()
{
    // Two indexes are built here: rowOfSerial_ leads from an entrust number to its record number,
    // nodeOfRow_ from a record number to its tree node. Both are emptied before the early returns,
    // so a closed query leaves no stale rows or node pointers behind.
    rowOfSerial_.clear();
    nodeOfRow_.clear();
    // The flag drops before the page is read, so a closed query counts as indexed too. Code that
    // changes rows or nodes afterwards has to keep both indexes in step or set indexStale_ again.
    indexStale_ = false;
    // The page's fields found once for the pushes until the page changes.
    rowFields_ = std::make_unique<TRowFields>(kwqrybase);
    if (!kwqrybase->Active())
        return;
    const int count = kwqrybase->RecordCount();
    const int serial = kwqrybase->FieldByName(QStringLiteral("l_entrust_serial_no")).Index();
    const int inserted = kwqrybase->FieldByName(QStringLiteral("b_insert")).Index();
    rowOfSerial_.reserve(size_t(count));
    // ValueAt counts rows from 0 while record numbers start at 1, which is why r + 1 is stored:
    // the value read at r = 0 belongs to record 1.
    for (int r = 0; r < count; ++r) {
        // Layer rows made by this pane carry b_insert = 1 and stand for a group, not for an
        // entrust, so a lookup by entrust number must not end on them.
        if (kwqrybase->ValueAt(r, inserted).toInt() != 0)
            continue;
        const QVariant v = kwqrybase->ValueAt(r, serial);
        // When a number occurs twice on the page, the later row wins.
        if (!v.isNull())
            rowOfSerial_[v.toLongLong()] = r + 1;
    }
    // Slot 0 stays unused so that a record number can be the index directly. Rows without a node
    // keep the null pointer.
    nodeOfRow_.assign(size_t(count) + 1, nullptr);
    if (!kwtrqrybase->Active())
        return;
    // The tree is walked with an explicit stack instead of recursion. Nodes store their own record
    // number, so the walk need not follow the page's order.
    std::vector<TjwTreeNode*> stack{kwtrqrybase->GetRootNode()};
    while (!stack.empty()) {
        TjwTreeNode* n = stack.back();
        stack.pop_back();
        // The range check keeps the write inside the vector even if the tree was built from a page
        // with more rows. Group nodes have no slot here.
        if (n->RowData && !n->RowData->IsGroup && n->RowData->SourceRecNo >= 1 && n->RowData->SourceRecNo <= count)
            nodeOfRow_[size_t(n->RowData->SourceRecNo)] = n;
        for (TjwTreeNode* c : n->Children())
            stack.push_back(c);
    }
}

// The reference points into rowFields_, which IndexRows replaces. It must not be kept past a call
// that may index again, such as BaseRowOf or TreeNodeOfRow on a stale index.
const TfrmMainEntrustQuery::TRowFields& TfrmMainEntrustQuery::PageFields()
{
    if (indexStale_ || !rowFields_)
        IndexRows();
    return *rowFields_;
}

// Returns the record number, counted from 1, or 0 when the entrust is not indexed. A hit is
// checked against the row itself, a miss is not searched again, so code that adds rows must update
// the index or mark it stale.
int TfrmMainEntrustQuery::BaseRowOf(qint64 EntrustNo)
{
    if (indexStale_)
        IndexRows();
    const int serial = kwqrybase->FieldByName(QStringLiteral("l_entrust_serial_no")).Index();
    const auto find = [&]() -> int {
        const auto it = rowOfSerial_.find(EntrustNo);
        return it == rowOfSerial_.end() ? 0 : it->second;
    };
    // If the index says entrust 500 is in row 3 but row 3 now holds 501, the page is indexed
    // afresh and the second lookup gives the new row or 0. The record count is tested first so
    // that ValueAt is not asked for a row past the end.
    int row = find();
    // Rows the page got by other ways than this pane's own changes are indexed again.
    if (row > kwqrybase->RecordCount() || (row > 0 && kwqrybase->ValueAt(row - 1, serial).toLongLong() != EntrustNo)) {
        IndexRows();
        row = find();
    }
    return row;
}

// Gives null for record 0, for a number past the page, for a closed tree and for a row without a
// node, so callers have to test the result.
TjwTreeNode* TfrmMainEntrustQuery::TreeNodeOfRow(int RecNo)
{
    if (indexStale_)
        IndexRows();
    return RecNo >= 1 && size_t(RecNo) < nodeOfRow_.size() ? nodeOfRow_[size_t(RecNo)] : nullptr;
}

// Expects the current row to be in edit. The layer's totals come last because RecalcLayerRow moves
// the current record up to the layer row, while CopyEntrustRow still needs the changed one.
// Callers cannot rely on the position afterwards.
void TfrmMainEntrustQuery::PostChangedRow()
{
    kwqrybase->Post();
    MarkFilteredRow();
    CopyEntrustRow();
    RecalcLayerRow();
}

void TfrmMainEntrustQuery::CopyEntrustRow()
{
    // A tree row reads its base row again once its kept values are dropped.
    if (TjwTreeNode* node = TreeNodeOfRow(kwqrybase->RecNo()); node && node->RowData)
        node->RowData->ClearFields();
}

// Pass true when SaveTreeState was already called before the base rows changed; saving here would
// then read nodes whose record numbers no longer fit the page.
void TfrmMainEntrustQuery::RebuildTree(bool StateSaved)
{
    if (!StateSaved)
        SaveTreeState();
    kwtrqrybase->Close();
    kwtrqrybase->Open();
    RestoreTreeState();
    // Reopening replaces the nodes, so the pointers in nodeOfRow_ are out of date. The next lookup
    // builds them again.
    indexStale_ = true;
}

bool TfrmMainEntrustQuery::TreeInPageOrder() const
{
    // A sort orders the tree otherwise (and a build drops it).
    return kwtrqrybase->Active() && kwtrqrybase->IndexName().isEmpty() && kwtrqrybase->IndexFieldNames().isEmpty();
}

// Must be asked before the new row is inserted. With the layer in row 4, its first child has to be
// row 5: the new entrust then takes row 5 as first child and the old one moves to row 6. A layer
// without children fails the test and leads to a rebuild.
bool TfrmMainEntrustQuery::TakesEntrustBelowLayer(TjwTreeNode* Layer, int LayerRow) const
{
    // The build puts the rows after a top layer below it in the page's order: the new row,
    // right after the layer's, is its first.
    return TreeInPageOrder() && Layer && Layer->Parent() == kwtrqrybase->GetRootNode() && Layer->HasChildren() &&
           Layer->GetItem(0)->RowData && Layer->GetItem(0)->RowData->SourceRecNo == LayerRow + 1;
}

bool TfrmMainEntrustQuery::TakesEntrustFirst()
{
    // The new row goes first; the build makes it a top node of its own, the old first row
    // stays one when it is a layer of another group (or of an instruction, each its own).
    TDBTreeNode* root = kwtrqrybase->GetRootNode();
    // An empty page, a sorted tree or a first node that is not record 1 means the new node's place
    // cannot be told from its row number, so the caller rebuilds the tree.
    if (!TreeInPageOrder() || kwqrybase->IsEmpty() || !root->HasChildren() || !root->GetItem(0)->RowData ||
        root->GetItem(0)->RowData->SourceRecNo != 1)
        return false;
    if (FGroupMode == 0)
        return true;
    const TPageFields f(kwqrybase);
    // In the grouped modes this moves the base query to its first row; callers must position it
    // again themselves.
    kwqrybase->First();
    return f.LayerNum.AsInteger() == 1;
}

// The base row must already be posted at Row and the tree state saved by the caller, since it is
// restored at the end. Callers pass a null Parent for a top node.
void TfrmMainEntrustQuery::PlaceEntrustNode(TjwTreeNode* Parent, int Row, const QString& Caption)
{
    const TPageFields f(kwqrybase);
    kwqrybase->SetRecNo(Row);
    TjwTreeNode* node = kwtrqrybase->InsertSourceNode(Parent, Caption, 0, Row);
    ++FShownRowCount;
    // The indexes follow the rows down, as IndexRows would find them.
    if (!indexStale_) {
        // Rows from Row on have moved down by one. For Row = 5, entrusts indexed at 5 and 6 go to
        // 6 and 7. The new number is entered after this loop, otherwise it would be shifted as
        // well.
        for (auto& [serial, at] : rowOfSerial_)
            if (at >= Row)
                ++at;
        if (f.Inserted.AsInteger() == 0 && !f.EntrustNo.IsNull())
            rowOfSerial_[f.EntrustNo.AsInteger()] = Row;
        // As slot 0 is unused, the position begin() + Row is the new record's own slot, and the
        // insert moves the nodes of the later rows along with their records.
        nodeOfRow_.insert(nodeOfRow_.begin() + Row, node);
    }
    RestoreTreeState();
}

// Works from the current detail row: finds the end of its group, then sums upwards until it meets
// the layer row. Returns false without grouping, on an empty page, or when the current row is
// itself at layer 1.
bool TfrmMainEntrustQuery::RecalcLayerRow()
{
    if (FGroupMode == 0 || !kwqrybase->Active() || kwqrybase->IsEmpty())
        return false;
    // Fetching the fields this way also refreshes a stale index before the loop, so CopyEntrustRow
    // below can find the layer's node while f stays in use.
    const TPageFields& f = PageFields();
    if (f.LayerNum.AsInteger() == 1)
        return false;
    QString status = f.Status.AsString();
    const QString mark = f.Subscribe.AsString();
    int last = kwqrybase->RecNo();
    const int count = kwqrybase->RecordCount();
    const int layerField = f.LayerNum.Index();
    // last is a record number but ValueAt counts from 0, so this looks at the row after last. From
    // record 3 it reads record 4, and it stops on the group's final detail row or at the page's
    // end.
    while (last < count && kwqrybase->ValueAt(last, layerField).toInt() != 1)
        ++last;
    double entrust = 0, dealt = 0, cancel = 0;
    // With a layer in row 2 and details of 100, 200 and 300 in rows 3 to 5, the loop adds up 600
    // on the way up, writes it into row 2 and stops there. The current record stays on the layer
    // row.
    for (int r = last; r >= 1; --r) {
        kwqrybase->SetRecNo(r);
        if (f.LayerNum.AsInteger() != 1) {
            entrust += f.EntrustAmount.AsFloat();
            dealt += f.DealtAmount.AsFloat();
            cancel += f.CancelAmount.AsFloat();
            // The group keeps a status as long as its details agree with the row the call started
            // from. The first different one turns it into "-1", which then sticks and is shown
            // without text.
            if (status != QLatin1String("-1") && f.Status.AsString() != status)
                status = QStringLiteral("-1");
            continue;
        }
        kwqrybase->Edit();
        f.EntrustAmount.SetValue(entrust);
        f.DealtAmount.SetValue(dealt);
        f.CancelAmount.SetValue(cancel);
        f.DealRatio.SetValue(DivideOrDefault(0, entrust, dealt));
        // A marked detail row marks its layer too; an unmarked one leaves the layer's mark as it
        // is, since another detail may have set it.
        if (mark == QLatin1String("1"))
            f.Subscribe.SetValue(mark);
        f.Status.SetValue(status);
        f.StatusText.SetValue(status == QLatin1String("-1") ? QString() : GetEntrustStatusName(status));
        kwqrybase->Post();
        CopyEntrustRow();
        break;
    }
    return true;
}

// ---- local hand-over ------------------------------------------------------------------------

int PushEntrustDataToQueryPanesUnlocked(TfrmMainEntrustQuery* /*Pane*/, std::vector<RSubscribeData>& Records, int High,
                                        const QString& Kind)
{
    // The loop runs over a copy of the registry, so a pane that registers or leaves meanwhile does
    // not disturb the iteration. No lock is taken here, and an exception from a pane goes on to
    // the caller.
    const std::vector<TfrmMainEntrustQuery*> panes = PaneRegistry();
    for (TfrmMainEntrustQuery* pane : panes)
        if (pane)
            pane->AcceptLocalEntrusts(Records, High, Kind);
    return 1;
}

int PushEntrustDataToQueryPanesLocked(std::vector<RSubscribeData>& Records, int High, const QString& Kind)
{
    // The lock is held while the panes merge. Nothing called from AcceptLocalEntrusts on this
    // thread may take it again, because std::mutex is not recursive.
    std::lock_guard<std::mutex> guard(PaneRegistryLock());
    for (TfrmMainEntrustQuery* pane : PaneRegistry()) {
        if (!pane)
            continue;
        // One pane that fails does not keep the change from the others.
        try {
            pane->AcceptLocalEntrusts(Records, High, Kind);
        } catch (const std::exception& e) {
            WriteDebugLog(QStringLiteral("委托查询,接收本地委托数据出错:") + QString::fromUtf8(e.what()));
        }
    }
    return 1;
}

// Reads the base query's current row, so the caller positions it first. Members of Record that are
// not assigned here keep their former values.
void TfrmMainEntrustQuery::ReadRowToSubscribeData(RSubscribeData& Record)
{
    const TPageFields f(kwqrybase);
    Record.l_batch_serial_no = int(f.BatchNo.AsInteger());
    Record.l_entrust_serial_no = int(f.EntrustNo.AsInteger());
    Record.l_report_serial_no = int(kwqrybase->FieldByName(QStringLiteral("l_report_serial_no")).AsInteger());
    Record.vc_inter_code = f.InterCode.AsString();
    Record.vc_report_code = f.ReportCode.AsString();
    Record.l_fund_id = int(f.FundId.AsInteger());
    Record.l_asset_id = int(f.AssetId.AsInteger());
    Record.c_market_no = f.MarketNo.AsString();
    Record.l_entrust_date = int(kwqrybase->FieldByName(QStringLiteral("l_date")).AsInteger());
    Record.l_entrust_time = int(kwqrybase->FieldByName(QStringLiteral("l_entrust_time")).AsInteger());
    Record.c_entrust_direction = f.Direction.AsString();
    Record.c_price_type = kwqrybase->FieldByName(QStringLiteral("c_price_type")).AsString();
    Record.en_entrust_amount = f.EntrustAmount.AsFloat();
    Record.en_entrust_price = f.EntrustPrice.AsFloat();
    Record.c_launch_flag = kwqrybase->FieldByName(QStringLiteral("c_launch_flag")).AsString();
    Record.l_daily_instruction_no = int(f.InstructionNo.AsInteger());
    Record.l_index_daily_modify = int(kwqrybase->FieldByName(QStringLiteral("l_index_daily_modify")).AsInteger());
    Record.en_entrust_balance = f.EntrustBalance.AsFloat();
    Record.c_invest_type = kwqrybase->FieldByName(QStringLiteral("c_invest_type")).AsString();
}

// Kind "1" brings new entrusts, "2" sets the status "a" on known ones, and "3" handles a
// modification, which may bring a replacement entrust. High is the last index to use, inclusive.
// Returns 0 if the pane has no open tree or no query yet, and 1 when the records were taken or
// kept for later.
int TfrmMainEntrustQuery::AcceptLocalEntrusts(std::vector<RSubscribeData>& Records, int High, const QString& Kind)
{
    // A send handed over while a load is under way is merged once the load is in: the load may
    // have read the entrusts before the send placed its own.
    if (Loading) {
        // High is cut to the vector's end: with High = 4 and three records, n is 3. High = -1
        // gives 0 and nothing is kept. The records are copied because the vector belongs to the
        // caller.
        const int n = std::min(High, int(Records.size()) - 1) + 1;
        if (n > 0)
            pendingLocal_.push_back({Kind, std::vector<RSubscribeData>(Records.begin(), Records.begin() + n)});
        return 1;
    }
    if (!kwtrqrybase->Active() || QueryCount == 0)
        return 0;
    TUpdateScope scope(this);
    const int last = std::min(High, int(Records.size()) - 1);
    if (Kind == QLatin1String("1")) {
        for (int i = 0; i <= last; ++i) {
            const RSubscribeData& r = Records[size_t(i)];
            if (r.l_entrust_serial_no < 0 || !FlagListed(FLaunchFlags, r.c_launch_flag))
                continue;
            // Grouping by instruction has no place for an entrust without an instruction number.
            if (FGroupMode == 2 && r.l_daily_instruction_no == 0)
                continue;
            // An entrust already on the page is not added twice, yet its batch still becomes the
            // last one and enables the withdraw button.
            if (BaseRowOf(r.l_entrust_serial_no) == 0) {
                TDataPushItemEntAdd item;
                item.AssignSubscribeData(r);
                MergeNewEntrust(item, 1);
            }
            FLastBatchNo = r.l_batch_serial_no;
            SetButtonActive(btnWithDrawLast, true);
        }
        // The price column's footer is an average, the balance sum over the amount sum, so it has
        // to be written again after the merges.
        if (FLaunchFlags == QLatin1String("F"))
            TDBGridEhFeatures::Of(DBGridEh1)->SetColumnFooter(
                QStringLiteral("en_entrust_price"),
                {TFooterValueType::fvtStaticText, QString(),
                 FormatFloatMask(DivideOrDefault(0, FEntrustAmountSum, FEntrustBalanceSum), u"#,##0.00")});
        return 1;
    }
    const TPageFields f(kwqrybase);
    for (int i = 0; i <= last; ++i) {
        const RSubscribeData& r = Records[size_t(i)];
        if (r.l_entrust_serial_no < 0)
            continue;
        const bool modify = Kind == QLatin1String("3");
        // Kind is the same for the whole call, so an unknown one ends the loop at the first valid
        // record.
        if (!modify && Kind != QLatin1String("2"))
            break;
        if (const int row = BaseRowOf(r.l_entrust_serial_no)) {
            kwqrybase->SetRecNo(row);
            // A modification that names a replacement, for example l_entrust_modify_no = 812, ends
            // the old entrust with status "9" and its full amount as cancelled. Without a
            // replacement number, and for Kind "2", the status becomes "a".
            const QString status = !modify || r.l_entrust_modify_no < 1 ? QStringLiteral("a") : QStringLiteral("9");
            // The row's present status decides whether the change may still be applied. A refused
            // change leaves the row alone, but a replacement entrust is still merged below.
            if (CanUpdateEntrustStatus(status, f.Status.AsString())) {
                kwqrybase->Edit();
                if (modify)
                    f.ModifyStatus.SetValue(QStringLiteral("2"));
                f.Subscribe.SetValue(QStringLiteral("1"));
                f.Status.SetValue(status);
                if (status == QLatin1String("9"))
                    f.CancelAmount.SetValue(f.EntrustAmount.AsFloat());
                f.StatusText.SetValue(GetEntrustStatusName(status));
                PostChangedRow();
            }
        }
        // The replacement is looked up by its own number, so handing over the same modification
        // again does not add it a second time.
        if (modify && r.l_entrust_modify_no >= 1 && !(FGroupMode == 2 && r.l_daily_instruction_no == 0) &&
            BaseRowOf(r.l_entrust_modify_no) == 0) {
            TDataPushItemEntAdd item;
            item.AssignSubscribeData(r);
            // KeyChoice 2 makes WriteNewEntrust take the entrust number from IndexDailyModify
            // instead of EntrustSerialNo.
            MergeNewEntrust(item, 2);
            FLastBatchNo = r.l_batch_serial_no;
            SetButtonActive(btnWithDrawLast, true);
        }
    }
    if (kwqrybase->Active() && !kwqrybase->IsEmpty())
        kwqrybase->First();
    return 1;
}

// ---- merges of new entrusts -----------------------------------------------------------------

namespace {

// The entrust balance of a new entrust: lots of repo directions, none for those that move no
// money, else amount times price (with the accrued interest of a bond that carries it).
double NewEntrustBalance(const TDataPushItemEntAdd& Item)
{
    const QString d = Item.EntrustDirection.trimmed();
    // The size test is needed because contains() is true for an empty string, so a blank direction
    // would count as one of these. An amount of 10 with direction "5" gives 1000.
    if (d.size() == 1 && QStringLiteral("5678").contains(d))
        return Item.Amount * 100;
    if (d.size() == 1 && QStringLiteral("TUAB").contains(d))
        return 0;
    double price = Item.Price;
    // An amount of 100 at price 99.5 with interest 0.5 gives 10000. If the stock or its bond data
    // is not found, the plain price is used.
    if (const RStockinfo* s = Stock(Item.InterCode); s && Text(s->AssetClass) == QLatin1String("3")) {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        if (const RBondproperty* b = bonds->GetBondProperty(Item.InterCode);
            b && Text(b->InterestFlag) == QLatin1String("1"))
            price += b->Interest;
    }
    return Item.Amount * price;
}

QString CurrencyOf(const QString& InterCode)
{
    const RStockinfo* s = Stock(InterCode);
    return s ? Text(s->Currency) : QString();
}

}  // namespace

int TfrmMainEntrustQuery::GotoLastRow()
{
    // The result is 1 even on an empty page. MergeNewEntrust reads that as "no group found", so
    // without grouping an entrust takes the standalone way.
    if (kwqrybase->Active() && !kwqrybase->IsEmpty())
        kwqrybase->Last();
    return 1;
}

namespace {

// Puts the base query on the first row of the group: 2 its layer row, 3 a plain row, 1 none
// (the query back on its first row).
int FindGroupRow(TKwDataSet* q, const char* field, qint64 group)
{
    if (!q->Active() || q->IsEmpty())
        return 1;
    const int column = q->FieldByName(QString::fromLatin1(field)).Index();
    const int inserted = q->FieldByName(QStringLiteral("b_insert")).Index();
    for (int r = 0; r < q->RecordCount(); ++r) {
        const QVariant v = q->ValueAt(r, column);
        // A null value converts to 0 and would pass for group 0, hence the separate test. The scan
        // stops at the first hit, and as a layer row stands above its details, it is met before
        // them.
        if (!v.isNull() && v.toLongLong() == group) {
            q->SetRecNo(r + 1);
            return q->ValueAt(r, inserted).toInt() != 0 ? 2 : 3;
        }
    }
    q->First();
    return 1;
}

}  // namespace

int TfrmMainEntrustQuery::FindBatchLayer(int BatchNo)
{
    return FindGroupRow(kwqrybase, "l_batch_serial_no", BatchNo);
}

int TfrmMainEntrustQuery::FindInstructionLayer(int InstructionNo)
{
    return FindGroupRow(kwqrybase, "l_daily_instruction_no", InstructionNo);
}

int TfrmMainEntrustQuery::MergeNewEntrust(const TDataPushItemEntAdd& Item, int KeyChoice)
{
    // Stays 0 for a group mode other than 0, 1 or 2, in which case nothing is merged.
    int found = 0;
    if (FGroupMode == 0)
        found = GotoLastRow();
    else if (FGroupMode == 1)
        found = FindBatchLayer(Item.BatchSerialNo);
    else if (FGroupMode == 2)
        found = FindInstructionLayer(Item.DailyInstructionNo);
    // For 2 and 3 the search has left the base query on the row it found, and AddEntrustToLayer
    // and MakeLayerRow start from that record. Nothing may move the query in between.
    if (found == 1)
        AddStandaloneEntrust(Item, KeyChoice);
    else if (found == 2)
        AddEntrustToLayer(Item, KeyChoice);
    else if (found == 3)
        MakeLayerRow(Item, KeyChoice);
    return found;
}

namespace {

// The values of a new entrust's row in the base query, which stands in insert mode.
void WriteNewEntrust(TKwDataSet* q, const TDataPushItemEntAdd& Item, int KeyChoice, int Layer)
{
    // Fills the row but does not post it; the caller does. Layer is 1 for an entrust standing
    // alone and 2 for one below a layer row.
    const TPageFields f(q);
    const auto set = [q](const char* name, const QVariant& v) { q->FieldByName(QString::fromLatin1(name)).SetValue(v); };
    const int serial = KeyChoice == 1 ? Item.EntrustSerialNo : Item.IndexDailyModify;
    f.BatchNo.SetValue(Item.BatchSerialNo);
    f.EntrustNo.SetValue(serial);
    // A standalone entrust is captioned with its own number, one below a layer with its batch
    // number.
    f.LayerCaption.SetValue(QString::number(Layer == 1 ? serial : Item.BatchSerialNo));
    set("l_report_serial_no", Item.ReportSerialNo);
    f.InterCode.SetValue(Item.InterCode);
    f.ReportCode.SetValue(Item.ReportCode);
    f.FundId.SetValue(Item.FundId);
    f.AssetId.SetValue(Item.AssetId);
    f.MarketNo.SetValue(Item.MarketNo);
    set("l_date", Item.DirectDate);
    set("l_entrust_time", Item.EntrustTime);
    f.ModifyStatus.SetValue(QStringLiteral("1"));
    f.Direction.SetValue(Item.EntrustDirection);
    set("c_price_type", Item.PriceType);
    f.LayerNum.SetValue(Layer);
    f.Status.SetValue(QStringLiteral("1"));
    f.StatusText.SetValue(GetEntrustStatusName(QStringLiteral("1")));
    f.EntrustAmount.SetValue(Item.Amount);
    f.DealtAmount.SetValue(0);
    f.CancelAmount.SetValue(0);
    set("EN_BUSIN_BALANCE", 0);
    set("L_BUSIN_TIMES", 0);
    f.DealAvgPrice.SetValue(0);
    f.DealRatio.SetValue(0);
    f.EntrustBalance.SetValue(NewEntrustBalance(Item));
    f.EntrustPrice.SetValue(Item.Price);
    f.Subscribe.SetValue(QStringLiteral("1"));
    set("c_launch_flag", Item.LaunchFlag);
    f.InstructionNo.SetValue(Item.DailyInstructionNo);
    set("l_index_daily_modify", Item.IndexDailyModify2);
    set("vc_trade_currency_no", CurrencyOf(Item.InterCode));
    const RStockinfo* s = Stock(Item.InterCode);
    // The name sent with the entrust serves when the stock is not in the local data.
    f.StockName.SetValue(s ? Text(s->Name) : Item.StockName);
    f.QueryData.SetValue(QStringLiteral("1"));
    f.SetRowIdentity();
}

// Merges a new entrust into the base query's current (edited) row, which becomes or stays its
// group's layer row: shared values stay, others are marked, amounts add up.
void MergeIntoLayer(TKwDataSet* q, const TDataPushItemEntAdd& Item)
{
    // The row must already be in edit or insert mode and is not posted here. Dealt and cancelled
    // amounts are left alone, because a new entrust brings zero of both.
    const TPageFields f(q);
    TKwField& report = q->FieldByName(QStringLiteral("l_report_serial_no"));
    TKwField& date = q->FieldByName(QStringLiteral("l_date"));
    TKwField& time = q->FieldByName(QStringLiteral("l_entrust_time"));
    TKwField& priceType = q->FieldByName(QStringLiteral("c_price_type"));
    TKwField& flag = q->FieldByName(QStringLiteral("c_launch_flag"));
    TKwField& modifyIndex = q->FieldByName(QStringLiteral("l_index_daily_modify"));
    TKwField& currency = q->FieldByName(QStringLiteral("vc_trade_currency_no"));
    // A layer with fund 12 keeps it when another entrust of fund 12 comes in; fund 15 turns it
    // into -1. A later 12 no longer matches -1, so the mark stays. A null value is marked as well.
    const auto number = [](TKwField& field, qint64 v) {
        if (field.IsNull() || field.AsInteger() != v)
            field.SetValue(-1);
    };
    const auto code = [](TKwField& field, const QString& v, const QVariant& other) {
        if (field.AsString() != v)
            field.SetValue(other);
    };
    number(f.BatchNo, Item.BatchSerialNo);
    // The caption is taken after the batch number was merged, so a layer over several batches is
    // captioned "-1".
    f.LayerCaption.SetValue(f.BatchNo.AsString());
    // A layer has no entrust number of its own; the null also keeps it out of the lookup by
    // number.
    f.EntrustNo.SetValue(QVariant());
    number(report, Item.ReportSerialNo);
    code(f.InterCode, Item.InterCode, QStringLiteral("-1"));
    code(f.ReportCode, Item.ReportCode, QString());
    number(f.FundId, Item.FundId);
    number(f.AssetId, Item.AssetId);
    code(f.MarketNo, Item.MarketNo, QStringLiteral("-1"));
    number(date, Item.DirectDate);
    number(time, Item.EntrustTime);
    f.ModifyStatus.SetValue(f.ModifyStatus.AsString() == QLatin1String("1") ? QStringLiteral("1") : QString());
    code(f.Direction, Item.EntrustDirection, QStringLiteral("-1"));
    code(priceType, Item.PriceType, QStringLiteral("-1"));
    f.LayerNum.SetValue(1);
    // New entrusts come in with status "1", so the layer can keep a common status only if it had
    // "1" before.
    const QString status = f.Status.AsString() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("-1");
    f.Status.SetValue(status);
    f.StatusText.SetValue(status == QLatin1String("-1") ? QString() : GetEntrustStatusName(status));
    f.EntrustAmount.SetValue(f.EntrustAmount.AsFloat() + Item.Amount);
    f.EntrustBalance.SetValue(f.EntrustBalance.AsFloat() + NewEntrustBalance(Item));
    // The ratio needs the raised amount: 50 dealt of 100 is 0.5, and after another 100 it is 50 of
    // 200, or 0.25.
    f.DealRatio.SetValue(DivideOrDefault(0, f.EntrustAmount.AsFloat(), f.DealtAmount.AsFloat()));
    f.EntrustPrice.SetValue(QVariant());
    f.DealAvgPrice.SetValue(QVariant());
    f.Subscribe.SetValue(QStringLiteral("1"));
    code(flag, Item.LaunchFlag, QString());
    number(f.InstructionNo, Item.DailyInstructionNo);
    number(modifyIndex, Item.IndexDailyModify2);
    code(currency, CurrencyOf(Item.InterCode), QString());
    // Must follow the merge of InterCode above, which puts in "-1" when the group holds different
    // stocks; one name would then be misleading.
    if (f.InterCode.AsString() == QLatin1String("-1"))
        f.StockName.SetValue(QString());
}

}  // namespace

void TfrmMainEntrustQuery::AddStandaloneEntrust(const TDataPushItemEntAdd& Item, int KeyChoice)
{
    // The tree's state is read while its nodes still match the page's rows.
    const bool inPlace = TakesEntrustFirst();
    SaveTreeState();
    // The newest entrust stands first, in the base as in the tree.
    if (kwqrybase->IsEmpty()) {
        kwqrybase->Append();
    } else {
        // Insert places the new row before the current one, so the query has to stand on the first
        // row.
        kwqrybase->First();
        kwqrybase->Insert();
    }
    WriteNewEntrust(kwqrybase, Item, KeyChoice, 1);
    kwqrybase->Post();
    MarkFilteredRow();
    if (inPlace && FGroupMode != 0) {
        // The old first row, a layer, still starts a group of its own below the new one.
        const TPageFields f(kwqrybase);
        TKwField& group = FGroupMode == 2 ? f.InstructionNo : f.BatchNo;
        kwqrybase->SetRecNo(1);
        const QString caption = f.LayerCaption.AsString(), newGroup = group.AsString();
        kwqrybase->SetRecNo(2);
        // AddEntrustToLayer can send an entrust here although its batch is already on the page. If
        // the old first row, now record 2, has the same batch, the two belong to one group and the
        // tree is built again.
        if (FGroupMode == 1 && group.AsString() == newGroup)
            RebuildTree(true);
        else
            PlaceEntrustNode(nullptr, 1, caption);
    } else if (inPlace) {
        kwqrybase->SetRecNo(1);
        PlaceEntrustNode(nullptr, 1, kwqrybase->FieldByName(QStringLiteral("l_entrust_serial_no")).AsString());
    } else {
        RebuildTree(true);
    }
    FLastBatchNo = Item.BatchSerialNo;
    SetButtonActive(btnWithDrawLast, true);
    FPager->SetRecordCount(FPager->GetRecordCount() + 1);
    UpdatePagerFooter();
}

void TfrmMainEntrustQuery::AddEntrustToLayer(const TDataPushItemEntAdd& Item, int KeyChoice)
{
    // The current record is the layer row on entry. Its number is kept because the steps below
    // move the query.
    const int layer = kwqrybase->RecNo();
    TjwTreeNode* layerNode = TreeNodeOfRow(layer);
    // A layer without its tree row would part the base from the tree: the entrust stands alone.
    if (!layerNode) {
        AddStandaloneEntrust(Item, KeyChoice);
        return;
    }
    // Checked while the tree still matches the base; after the insert the first child's record
    // number would no longer prove anything.
    const bool inPlace = TakesEntrustBelowLayer(layerNode, layer);
    SaveTreeState();
    kwqrybase->SetRecNo(layer);
    kwqrybase->Edit();
    MergeIntoLayer(kwqrybase, Item);
    kwqrybase->Post();
    // Insert works in front of the current row, so the query goes to the row after the layer: for
    // layer 4 the new entrust becomes row 5 and the former row 5 becomes 6. A layer at the page's
    // end has no such row and needs Append.
    if (layer < kwqrybase->RecordCount()) {
        kwqrybase->SetRecNo(layer + 1);
        kwqrybase->Insert();
    } else {
        kwqrybase->Append();
    }
    WriteNewEntrust(kwqrybase, Item, KeyChoice, 2);
    kwqrybase->Post();
    MarkFilteredRow();
    if (inPlace) {
        const TPageFields f(kwqrybase);
        kwqrybase->SetRecNo(layer);
        // The merge may have changed the layer's caption and values. Its node is kept in this
        // branch, so the caption is set anew and its stored fields are dropped to be read again.
        layerNode->Caption = f.LayerCaption.AsString();
        layerNode->RowData->ClearFields();
        kwqrybase->SetRecNo(layer + 1);
        PlaceEntrustNode(layerNode, layer + 1, f.EntrustNo.AsString());
    } else {
        RebuildTree(true);
    }
    FLastBatchNo = Item.BatchSerialNo;
    SetButtonActive(btnWithDrawLast, true);
    FPager->SetRecordCount(FPager->GetRecordCount() + 1);
    UpdatePagerFooter();
}

void TfrmMainEntrustQuery::MakeLayerRow(const TDataPushItemEntAdd& Item, int KeyChoice)
{
    // Turns a single entrust into a group. If it stood in row 4, row 4 becomes the layer, row 5
    // the new entrust and row 6 the old one.
    const int old = kwqrybase->RecNo();
    if (!TreeNodeOfRow(old))
        return;
    SaveTreeState();
    kwqrybase->SetRecNo(old);
    // The layer row starts as a copy of the old entrust, then takes the new one in.
    std::vector<QVariant> values;
    // The values are taken before the insert, because afterwards the same fields refer to the new
    // row. Columns outside kColumns are not copied.
    for (const TDataGridColumn& c : kColumns)
        values.push_back(kwqrybase->FieldByName(QString::fromLatin1(c.field)).Value());
    kwqrybase->Insert();
    for (size_t i = 0; i < std::size(kColumns); ++i)
        kwqrybase->FieldByName(QString::fromLatin1(kColumns[i].field)).SetValue(values[i]);
    MergeIntoLayer(kwqrybase, Item);
    // This mark makes FindGroupRow report the row as a layer for the group's next entrust and
    // makes IndexRows pass over it.
    kwqrybase->FieldByName(QStringLiteral("b_insert")).SetValue(1);
    kwqrybase->FieldByName(QStringLiteral("c_querydata")).SetValue(QStringLiteral("2"));
    SetRowIdentity();
    kwqrybase->Post();
    // Below it the new entrust, then the old one.
    kwqrybase->SetRecNo(old + 1);
    // At this point row old + 1 is still the old entrust, so inserting before it puts the new one
    // directly below the layer.
    kwqrybase->Insert();
    WriteNewEntrust(kwqrybase, Item, KeyChoice, 2);
    kwqrybase->Post();
    MarkFilteredRow();
    kwqrybase->SetRecNo(old + 2);
    kwqrybase->Edit();
    // The old entrust stood at layer 1 until now. Left there, it would end the group in
    // RecalcLayerRow and be missed in the totals.
    kwqrybase->FieldByName(QStringLiteral("l_layer_num")).SetValue(2);
    kwqrybase->FieldByName(QStringLiteral("l_layer_caption"))
        .SetValue(kwqrybase->FieldByName(QStringLiteral("l_batch_serial_no")).AsString());
    kwqrybase->Post();
    // The old entrust's node has to move below a new parent, which a single node insert cannot do,
    // so the tree is rebuilt here without an in-place attempt.
    RebuildTree(true);
    FLastBatchNo = Item.BatchSerialNo;
    SetButtonActive(btnWithDrawLast, true);
    FPager->SetRecordCount(FPager->GetRecordCount() + 1);
    UpdatePagerFooter();
}

void TfrmMainEntrustQuery::SetButtonActive(QPushButton* Button, bool Enabled)
{
    Button->setEnabled(Enabled);
    // The empty style sheet gives the button back its inherited look. Any style sheet set on the
    // button itself elsewhere is replaced by this call.
    Button->setStyleSheet(Enabled ? QString() : QStringLiteral("color: silver"));
}

}  // namespace orders
