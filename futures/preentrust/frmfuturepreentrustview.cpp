/*
 * Shows the entrusts that came out of chosen pre-entrusts, as a trunk of group rows above a leaf
 * of single entrusts, with withdrawal and modification from the leaf. The root passes the chosen
 * serials to both panes, the trunk asks the shared entrust store to load, and the store's end
 * message fills the trunk page and sends the current group to the leaf as a request. Each pane
 * registers with the store once it has been through its first fill, and from then on local changes
 * and pushed lists edit its rows in place. The selection has to be set before a fill, since fills
 * and pushes are both filtered by it. Panes keep raw callbacks in the store, so they unregister
 * before they are destroyed.
 */
#include "futures/preentrust/frmfuturepreentrustview.h"
#include "futures/services/futureentrustdelegate.h"

#include "framework/data/common/fieldtext.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "futures/preentrust/frmfutureentrustmodify.h"
#include "futures/preentrust/preentrusttexts.h"
#include "futures/services/futureorderservices.h"
#include "futures/services/futurepublic.h"
#include "futures/services/futuresend.h"
#include "orders/panes/glasshintwindow.h"
#include "orders/realdeal/entrustviews.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <climits>

namespace futures {

namespace {

// Makes the store on first use, so callers can dereference the result at once. The destructors ask
// orders::EntrustStore() directly instead, so closing a view never creates a store just to
// unregister from it.
orders::TEntrustStoreManager* Store()
{
    if (!orders::EntrustStore())
        orders::InitEntrustStoreInstance();
    return orders::EntrustStore();
}

// Kind 's' makes a text field, 'i' an integer and any other letter a float. The definitions have
// to be complete before CreateDataSet, which comes last and opens the set for rows.
void DefineFields(TKwDataSet& ds, std::initializer_list<std::pair<const char*, char>> fields)
{
    for (const auto& [name, kind] : fields) {
        const QString n = QLatin1String(name);
        // Texts get 64 characters, except the revoke cause, which carries a whole message and gets
        // 1024.
        if (kind == 's')
            ds.AddFieldDef(n, kwfield::ftString, n == u"vc_revoke_cause" ? 1024 : 64);
        else if (kind == 'i')
            ds.AddFieldDef(n, kwfield::ftInteger);
        else
            ds.AddFieldDef(n, kwfield::ftFloat);
    }
    ds.CreateDataSet();
}

// Sets, hashes and log texts all take the serial through this one conversion, so a lookup in
// selected_ or counted_ compares the same integer type that was inserted.
qint64 SerialOf(const orders::TEntrustStoreEntity& E)
{
    return qint64(E.l_entrust_serial_no);
}

// A substring test: "J" is in "JK", "1" is not. The empty check is needed because
// QString::contains answers true for an empty text, which would let an entrust without a launch
// flag into every view.
bool FlagIn(const QString& Flag, const QString& Flags)
{
    return !Flag.isEmpty() && Flags.contains(Flag);
}

}  // namespace

// A code missing from the table comes back as it is, so the grid shows the raw code rather than a
// blank. The leaf also hands this function to ModifyLeafEntrusts for its refusal text.
QString GetModifyStatusName(const QString& Code)
{
    static const QHash<QString, QString> kNames{
        {u"1"_qs, u"新建"_qs},     {u"2"_qs, u"正改"_qs},     {u"3"_qs, u"已改"_qs},     {u"4"_qs, u"撤单失败"_qs},
        {u"5"_qs, u"内部已撤"_qs}, {u"6"_qs, u"下达失败"_qs}, {u"7"_qs, u"新单已下"_qs}, {u"8"_qs, u"修改新建"_qs},
        {u"9"_qs, u"撤单已下"_qs}, {u"a"_qs, u"撤单废单"_qs}, {u"b"_qs, u"撤单成功"_qs}, {u"c"_qs, u"新单废单"_qs}};
    return kNames.value(Code, Code);
}

// ---- trunk ---------------------------------------------------------------------------------

TfrmFuturePreEntrustViewTrunk::TfrmFuturePreEntrustViewTrunk(QWidget* root, bool Lite)
    : TfrmDataViewTrunk(root, nullptr), lite_(Lite), request_(std::make_unique<orders::TRefreshEntrustInfo>()),
      leafRequest_(std::make_unique<orders::TRefreshEntrustLeafInfo>())
{
    // The object name is the base of the layout key, so it has to be set before SetLayoutKey reads
    // it. The compact and the full desk thereby keep separate layouts.
    setObjectName(Lite ? u"frmFuturePreEntrustViewTrunkLite"_qs : u"frmFuturePreEntrustViewTrunk"_qs);
    SetCaption(QStringLiteral("委托查询_Trunk"));
    SetLayoutKey(objectName());
    pager_ = TPager::CreateNoSql(pnlPager);
    pager_->SetPageSize(100);
    pager_->SetCurrentPage(1);
    // Turning a page refills the trunk from the store's data without a new query. A turn that
    // comes too soon after the last refresh is ignored while the cursor mode is above 0.
    pager_->OnPageInfo = [this](TPager*, const TPagerInfo& i) {
        if (GetCursorMode() > 0 && !IsRefreshDue())
            return;
        // Held during the fill so that TrunkRowChanged does not send the leaf a request for rows
        // that are still being replaced. The SyncLeaf below does it once, for the row the cursor
        // ends on.
        paging_ = true;
        pager_->SetCurrentPage(i.CurrentPage);
        FillPage();
        SyncLeaf();
        paging_ = false;
    };
    // The batch serial is a text field here although it is a number in the store: AddTotalRow
    // writes a caption into it when the rows are grouped by batch. SyncLeaf turns it back with
    // toInt.
    DefineFields(*cdsMain, {{"vc_inter_code", 's'},
                            {"c_entrust_direction", 's'},
                            {"l_batch_serial_no", 's'},
                            {"vc_entrust_direction_name", 's'},
                            {"vc_report_code", 's'},
                            {"c_market_no", 's'},
                            {"vc_stock_name", 's'},
                            {"en_entrust_amount", 'f'},
                            {"en_entrust_balance", 'f'},
                            {"en_entrust_price", 'f'},
                            {"l_entrust_count", 'i'},
                            {"vc_layout_identify", 's'},
                            {"en_busin_amount", 'f'},
                            {"en_deal_avg_price", 'f'},
                            {"en_totaldeal_ratio", 'f'}});
    SetColumns(EntrustGroupColumns());
    ShowDataSet(cdsMain);
    // The group rows' ratio bar as the entrust views draw it; the all-entrusts row has none.
    grdMain->setItemDelegate(new TFutureEntrustDelegate(grdMain, cdsMain, "en_busin_amount", "------"));
    // Starting values only. The root replaces the launch flags and the group kind before a view is
    // used, and the trunk's and the leaf's requests have to carry the same ones.
    request_->LaunchFlags = leafRequest_->LaunchFlags = QStringLiteral("1");
    request_->GroupKind = leafRequest_->GroupKind = leafRequest_->LeafKeyKind = 1;
    leafRequest_->Flag2 = 1;  // the investment type into the leaf's rows
    // FillPage shows the pager's footer again once there is more than one page.
    pnlFooter->hide();
}

// The store holds callbacks that capture this object and was given the address of request_, so it
// has to let go of them before the members are destroyed. A view that never finished a load was
// never registered and skips this.
TfrmFuturePreEntrustViewTrunk::~TfrmFuturePreEntrustViewTrunk()
{
    if (orders::TEntrustStoreManager* s = orders::EntrustStore(); s && registered_)
        s->UnregisterTrunkForm(this);
    FormDestroy();
}

// The cast is unchecked and rests on the root's InitView attaching this leaf class. With no leaf
// attached the result stays null, which the callers test for.
TfrmFuturePreEntrustViewLeaf* TfrmFuturePreEntrustViewTrunk::PreLeaf() const
{
    return static_cast<TfrmFuturePreEntrustViewLeaf*>(leaf_);
}

// Built from the object name and not from the current key, so a second call replaces the suffix
// instead of adding to it.
void TfrmFuturePreEntrustViewTrunk::SetLayoutSuffix(const QString& Suffix)
{
    SetLayoutKey(objectName() + Suffix);
}

void TfrmFuturePreEntrustViewTrunk::InitView()
{
    RequestStoreLoad();
}

void TfrmFuturePreEntrustViewTrunk::RefreshView()
{
    RequestStoreLoad();
}

// InitView and RefreshView share this throttled entry. The retry after waiting for the store goes
// to StartStoreLoad directly, or the throttle could swallow it.
void TfrmFuturePreEntrustViewTrunk::RequestStoreLoad()
{
    // A load within a second of the last one is the same load.
    if (GetCursorMode() > 0 && !IsRefreshDue())
        return;
    StartStoreLoad();
}

// True from RefreshData means the load is on its way and its end arrives in event() as
// kWmLoadDataEnd. On false no such message is awaited, so the loading state is taken back here.
void TfrmFuturePreEntrustViewTrunk::StartStoreLoad()
{
    if (Loading() || !CanStartLoading())
        return;
    BeginLoading(QStringLiteral("正在加载数据..."));
    if (Store()->RefreshData(this, request_.get()))
        return;
    AbandonLoading();
    // Another view's load holds the store (the compact desk's entrust page as the monitor
    // opens): this one follows it, or the ticked rows' entrusts would wait for a query.
    if (!waitingForStore_ && Store()->Busy()) {
        // Keeps a single callback queued however often a load is asked for meanwhile. It is
        // cleared before the retry, so that a retry that finds the store busy again can queue the
        // next one.
        waitingForStore_ = true;
        Store()->WhenLoaded(this, [this] {
            waitingForStore_ = false;
            StartStoreLoad();
        });
    }
}

// The end of a load arrives as a window message and is consumed here; other events go on to the
// base class.
bool TfrmFuturePreEntrustViewTrunk::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmLoadDataEnd)) {
        WMStoreDataReady();
        return true;
    }
    return TfrmDataViewTrunk::event(e);
}

// OnDataLoaded has to run before FillPage, which reads what the load brought. The row callbacks
// are registered after the first fill, so the first push already finds its groups, and only once,
// since later loads come through here too.
void TfrmFuturePreEntrustViewTrunk::WMStoreDataReady()
{
    orders::TEntrustStoreManager* store = Store();
    store->OnDataLoaded();
    try {
        // A failed fill is logged and not passed on, so EndLoading below is still reached and the
        // view does not stay in its loading state.
        FillPage();
    } catch (const KwError& e) {
        WriteViewLog(e.message());
    }
    EndLoading();
    if (!registered_) {
        store->RegisterTrunkForm(
            this, request_.get(), [this](const orders::TProcessedLists& l) { OnPushed(l); },
            [this](const orders::TEntrustEntities& l, const QString& t) { OnLocal(l, t); });
        registered_ = true;
    }
    SyncLeaf();
}

// Rebuilds the page of groups, the total row and the dealt amounts that OnPushed measures against.
// All three have to come from the same moment of the store, or the next deal would be added to the
// wrong starting figure.
void TfrmFuturePreEntrustViewTrunk::FillPage()
{
    // The earlier value is put back at the end rather than false, because the pager's handler
    // calls this with paging_ already set.
    const bool was = paging_;
    paging_ = true;
    leafRequest_->LaunchFlags = request_->LaunchFlags;
    Store()->FillTrunkPage(*cdsMain, pager_->Info(), *request_, totals_);
    AddTotalRow();
    // What each entrust's deals were when the groups were summed.
    counted_.clear();
    // A copy, so that widening the request for the count does not change what the leaf is sent
    // next. Flag1 is set as SyncLeaf sets it for the all-entrusts row, so no single group narrows
    // the read.
    orders::TRefreshEntrustLeafInfo all = *leafRequest_;
    all.Flag1 = 1;
    all.Unfinished = all.Dealt = all.Withdrawn = all.Waste = 0;
    TKwDataSet scratch;
    DefineFields(scratch, {{"l_entrust_serial_no", 'f'}, {"l_busin_amount", 'f'}});
    TPagerInfo page;
    // A page of 1,073,741,823 rows brings the entrusts of all groups in one read, not only those
    // of the groups on the visible page.
    page.PageSize = INT_MAX / 2;
    orders::TLeafPageTotals t;
    Store()->FillLeafPage(scratch, page, all, t);
    // An entrust with 3 dealt lots at this point is noted with 3. When a push later reports 5,
    // OnPushed adds just 2 to the group.
    for (scratch.First(); !scratch.Eof(); scratch.Next())
        counted_.insert(qint64(scratch.Fields(0).AsFloat()), scratch.Fields(1).AsFloat());
    pager_->SetRecordCount(totals_.GroupCount);
    pager_->Rebuild();
    // With 100 rows to a page, 100 groups need no footer and 101 groups show it.
    pnlFooter->setVisible(pager_->Info().PageCount > 1);
    paging_ = was;
}

// Puts the all-entrusts row above the first group, from the totals FillTrunkPage has just filled
// in, so it has to run after that call. An empty page gets no such row, and AddToTotal then finds
// nothing to change.
void TfrmFuturePreEntrustViewTrunk::AddTotalRow()
{
    if (!cdsMain->Active() || cdsMain->IsEmpty())
        return;
    cdsMain->First();
    cdsMain->Insert();
    // This text marks the row: SyncLeaf and AddToTotal recognise it by the code, and the item
    // delegate was given the same text to leave out the ratio bar.
    cdsMain->FieldByName(u"vc_inter_code"_qs).SetValue(u"------"_qs);
    cdsMain->FieldByName(u"en_entrust_balance"_qs).SetValue(totals_.EntrustBalance);
    cdsMain->FieldByName(u"l_entrust_count"_qs).SetValue(totals_.EntrustCount);
    // The caption goes into the batch column when grouping by batch, otherwise into the contract
    // column.
    cdsMain->FieldByName(groupKind_ == 1 ? u"l_batch_serial_no"_qs : u"vc_report_code"_qs).SetValue(u"所有委托"_qs);
    cdsMain->Post();
}

// Turns the current trunk row into the leaf's request. An empty trunk, a row without a code, the
// all-entrusts row and view mode 5 all ask for every chosen entrust; otherwise the row's contract,
// market, direction and batch narrow the list.
void TfrmFuturePreEntrustViewTrunk::SyncLeaf()
{
    TfrmFuturePreEntrustViewLeaf* leaf = PreLeaf();
    if (!leaf)
        return;
    leafRequest_->LaunchFlags = request_->LaunchFlags;
    leafRequest_->GroupKind = leafRequest_->LeafKeyKind = quint8(groupKind_);
    const bool rows = cdsMain->Active() && !cdsMain->IsEmpty();
    const QString code = rows ? cdsMain->FieldByName(u"vc_inter_code"_qs).AsString() : QString();
    // Build sets view mode 5, so in the roots made there the leaf lists all chosen entrusts
    // whichever trunk row is current.
    const bool all = !rows || code.isEmpty() || code == u"------" || ViewMode() == 5;
    leafRequest_->Flag1 = all ? 1 : 0;
    if (!all) {
        leafRequest_->vc_inter_code = code;
        leafRequest_->c_market_no = cdsMain->FieldByName(u"c_market_no"_qs).AsString();
        leafRequest_->c_entrust_direction = cdsMain->FieldByName(u"c_entrust_direction"_qs).AsString();
        leafRequest_->l_batch_serial_no = cdsMain->FieldByName(u"l_batch_serial_no"_qs).AsString().toInt();
    }
    leaf->ApplyLeafInfo(*leafRequest_);
}

// Ignores cursor moves that come from loads, fills and pushes rather than from the user. Without
// this each row touched in OnPushed would refill the leaf.
void TfrmFuturePreEntrustViewTrunk::TrunkRowChanged(TKwDataSet*)
{
    if (Loading() || paging_ || cdsMain->IsUpdating())
        return;
    SyncLeaf();
}

// With both panes visible the leaf drops the columns that the trunk row already shows, and alone
// it gets them back.
void TfrmFuturePreEntrustViewTrunk::PanesChanged(bool TrunkVisible, bool LeafVisible)
{
    if (TfrmFuturePreEntrustViewLeaf* leaf = PreLeaf()) {
        if (TrunkVisible && LeafVisible) {
            QStringList hide{u"vc_report_code"_qs, u"vc_stock_name"_qs};
            if (!lite_)
                hide << u"vc_entrust_direction_name"_qs;
            // The second argument is the last index of the list: 2 for the three names of the full
            // desk, 1 for the two of the compact one, and -1 when nothing is hidden.
            leaf->HideColumns(hide, int(hide.size()) - 1);
        } else if (LeafVisible) {
            leaf->HideColumns({}, -1);
        }
    }
}

// Does nothing for the same kind, during a load or within the throttle. groupKind_ and both
// requests have to change together, because LocateGroup builds its key from the one while the
// store groups by the other.
void TfrmFuturePreEntrustViewTrunk::SetGroupKind(int Kind)
{
    if (Kind == groupKind_ || Loading())
        return;
    if (GetCursorMode() > 0 && !IsRefreshDue())
        return;
    groupKind_ = Kind;
    request_->GroupKind = leafRequest_->GroupKind = leafRequest_->LeafKeyKind = quint8(Kind);
    // With cursor mode 0 only the kind is noted, and the rows keep the old grouping until
    // something loads them.
    if (GetCursorMode() > 0 && CanStartLoading()) {
        BeginLoading(QStringLiteral("正在加载数据..."));
        if (!Store()->RefreshData(this, request_.get()))
            AbandonLoading();
    }
}

namespace {

// "101, 102,x,101" gives 101 and 102. Blanks are trimmed, a text that is no number converts to 0
// and is dropped with zero and negative numbers, and duplicates fall together in the set.
QSet<qint64> SerialSet(const QString& Serials)
{
    QSet<qint64> out;
    for (QStringView item : QStringView(Serials).split(u','))
        if (const qint64 n = item.trimmed().toLongLong(); n > 0)
            out.insert(n);
    return out;
}

}  // namespace

// Only notes the selection; the rows change with the next load or push. The list is kept by
// pointer, so it has to outlive its use here.
void TfrmFuturePreEntrustViewTrunk::SetSelection(const QString& Serials, const TPreEntrustSelection* List)
{
    SelectionSerials = Serials;
    SelectedPreEntrusts = List;
    selected_ = SerialSet(Serials);
}

// The launch flag is checked in both cases. Passing false leaves out the check against the chosen
// serials, as OnPushed does for the Modify list.
bool TfrmFuturePreEntrustViewTrunk::Takes(const orders::TEntrustStoreEntity& E, bool Selection) const
{
    return FlagIn(E.c_launch_flag, request_->LaunchFlags) && (!Selection || selected_.contains(SerialOf(E)));
}

// Moves the dataset onto the group's row, which the caller then edits. The key must be put
// together exactly as OnLocal writes it for a new group: "57" for batch 57, or market, code and
// direction joined without separators.
bool TfrmFuturePreEntrustViewTrunk::LocateGroup(const orders::TEntrustStoreEntity& E)
{
    const QString key = groupKind_ == 1 ? QString::number(qint64(E.l_batch_serial_no))
                                        : E.c_market_no + E.vc_inter_code + E.c_entrust_direction;
    return cdsMain->Active() && cdsMain->Locate(u"vc_layout_identify"_qs, key);
}

// Works on the current row, so LocateGroup must have succeeded just before. Sign is 1 to add an
// entrust and -1 to take it out again; dealt figures stay as they are.
void TfrmFuturePreEntrustViewTrunk::AddToGroup(const orders::TEntrustStoreEntity& E, int Sign)
{
    cdsMain->Edit();
    const double amount = cdsMain->FieldByName(u"en_entrust_amount"_qs).AsFloat() + Sign * E.l_entrust_amount;
    const double balance = cdsMain->FieldByName(u"en_entrust_balance"_qs).AsFloat() + Sign * E.en_entrust_balance;
    cdsMain->FieldByName(u"en_entrust_amount"_qs).SetValue(amount);
    cdsMain->FieldByName(u"en_entrust_balance"_qs).SetValue(balance);
    // The group's price is the average weighted by amount: 10 lots worth 1000 joined by 5 lots
    // worth 520 give 1520 / 15, about 101.33. Taking out the last entrust leaves an amount of 0,
    // hence SafeDivide.
    cdsMain->FieldByName(u"en_entrust_price"_qs).SetValue(SafeDivide(balance, amount, 0));
    cdsMain->FieldByName(u"l_entrust_count"_qs).SetValue(cdsMain->FieldByName(u"l_entrust_count"_qs).AsInteger() + Sign);
    cdsMain->Post();
}

// Locate moves the cursor away from the group, so this has to follow the group's own edit. Count
// is 0 when an entrust only changed its figures, and negative when one leaves.
void TfrmFuturePreEntrustViewTrunk::AddToTotal(double Balance, int Count)
{
    if (!cdsMain->Locate(u"vc_inter_code"_qs, u"------"_qs))
        return;
    cdsMain->Edit();
    cdsMain->FieldByName(u"l_entrust_count"_qs).SetValue(cdsMain->FieldByName(u"l_entrust_count"_qs).AsInteger() + Count);
    cdsMain->FieldByName(u"en_entrust_balance"_qs)
        .SetValue(cdsMain->FieldByName(u"en_entrust_balance"_qs).AsFloat() + Balance);
    cdsMain->Post();
}

// Type "1" adds a new entrust to its group or opens a group for it, "2" changes nothing here, and
// other types swap the entrust's old figures for its new ones. The user's current row is saved
// first and restored at the end, because Locate and Append move the cursor.
void TfrmFuturePreEntrustViewTrunk::OnLocal(const orders::TEntrustEntities& List, const QString& Type)
{
    const bool was = paging_;
    paging_ = true;
    SaveCurrentKey();
    try {
        for (orders::TEntrustStoreEntity* e : List) {
            if (!e || !Takes(*e, true))
                continue;
            if (Type == u"1") {
                orders::EntrustStoreLogTraceText(u"EntrustTrunk: no: "_qs + QString::number(SerialOf(*e)));
                if (LocateGroup(*e)) {
                    AddToGroup(*e, 1);
                } else {
                    cdsMain->Append();
                    for (const char* f : {"vc_inter_code", "c_entrust_direction", "vc_entrust_direction_name",
                                          "vc_report_code", "c_market_no", "vc_stock_name"})
                        e->SaveToDataSet(*cdsMain, nullptr), (void)f;
                    cdsMain->FieldByName(u"l_batch_serial_no"_qs).SetValue(QString::number(qint64(e->l_batch_serial_no)));
                    cdsMain->FieldByName(u"en_entrust_amount"_qs).SetValue(e->l_entrust_amount);
                    cdsMain->FieldByName(u"en_entrust_balance"_qs).SetValue(e->en_entrust_balance);
                    cdsMain->FieldByName(u"en_entrust_price"_qs)
                        .SetValue(SafeDivide(e->en_entrust_balance, e->l_entrust_amount, 0));
                    cdsMain->FieldByName(u"en_busin_amount"_qs).SetValue(0);
                    cdsMain->FieldByName(u"l_entrust_count"_qs).SetValue(1);
                    // The same key that LocateGroup builds. If the two differed, the next entrust
                    // of this group would open a second row.
                    cdsMain->FieldByName(u"vc_layout_identify"_qs)
                        .SetValue(groupKind_ == 1 ? QString::number(qint64(e->l_batch_serial_no))
                                                  : e->c_market_no + e->vc_inter_code + e->c_entrust_direction);
                    cdsMain->Post();
                }
                // The starting point from which OnPushed measures this entrust's later deals.
                counted_.insert(SerialOf(*e), e->l_busin_amount);
                AddToTotal(e->en_entrust_balance, 1);
            } else if (Type != u"2" && e->OldAmount > 0 && LocateGroup(*e)) {
                cdsMain->Edit();
                // A group of 30 lots with an entrust changed from 10 to 8 becomes 30 - 10 + 8 =
                // 28. The balance follows the same way and the price is worked out afresh from
                // both.
                const double amount = cdsMain->FieldByName(u"en_entrust_amount"_qs).AsFloat() - e->OldAmount +
                                      e->l_entrust_amount;
                const double balance = cdsMain->FieldByName(u"en_entrust_balance"_qs).AsFloat() - e->OldBalance +
                                       e->en_entrust_balance;
                cdsMain->FieldByName(u"en_entrust_amount"_qs).SetValue(amount);
                cdsMain->FieldByName(u"en_entrust_balance"_qs).SetValue(balance);
                cdsMain->FieldByName(u"en_entrust_price"_qs).SetValue(SafeDivide(balance, amount, 0));
                cdsMain->Post();
                // The number of entrusts stays the same, so only the difference in balance reaches
                // the total row.
                AddToTotal(e->en_entrust_balance - e->OldBalance, 0);
            }
        }
    } catch (...) {
        // Also on an error the cursor and the earlier paging_ value are put back before the
        // exception goes on; a paging_ left at true would stop the leaf from following the trunk.
        RestoreCurrentKey();
        paging_ = was;
        throw;
    }
    RestoreCurrentKey();
    paging_ = was;
}

// Applies one push to the group rows: waste leaves its group, the Modify list joins as additions,
// and deals raise the dealt amount and the average price. An entrust whose group is not on the
// current page is passed over.
void TfrmFuturePreEntrustViewTrunk::OnPushed(const orders::TProcessedLists& Lists)
{
    const bool was = paging_;
    paging_ = true;
    SaveCurrentKey();
    const auto waste = [this](const orders::TEntrustEntities& list, const char* name) {
        for (orders::TEntrustStoreEntity* e : list) {
            if (!e)
                continue;
            orders::EntrustStoreLogTraceText(u"EntrustTrunk: OnEntrustSubMsgRecive: "_qs + QLatin1String(name) +
                                             u": no: "_qs + QString::number(SerialOf(*e)));
            // The status must be "5" or "9". The empty check stands beside it because contains()
            // is true for an empty text, and an entrust without a status would otherwise be taken
            // out.
            if (Takes(*e, true) && QStringLiteral("59").contains(e->c_entrust_status) && !e->c_entrust_status.isEmpty() &&
                LocateGroup(*e)) {
                AddToGroup(*e, -1);
                AddToTotal(-e->en_entrust_balance, -1);
            }
        }
    };
    try {
        waste(Lists.Waste, "ProcessWaste");
        for (orders::TEntrustStoreEntity* e : Lists.Modify)
            if (e && Takes(*e, false) && LocateGroup(*e)) {
                AddToGroup(*e, 1);
                AddToTotal(e->en_entrust_balance, 1);
                counted_.insert(SerialOf(*e), e->l_busin_amount);
            }
        for (orders::TEntrustStoreEntity* e : Lists.Deals) {
            if (!e)
                continue;
            orders::EntrustStoreLogTraceText(u"EntrustTrunk: OnEntrustSubMsgRecive: ProcessRealDeal: no: "_qs +
                                             QString::number(SerialOf(*e)));
            if (!Takes(*e, true))
                continue;
            if (!LocateGroup(*e)) {
                orders::EntrustStoreLogTraceText(u"EntrustTrunk: 没有找到记录"_qs);
                continue;
            }
            // The entrust's dealt amount is its total so far: only what grew since it was last
            // counted joins the group.
            const double before = counted_.value(SerialOf(*e), 0);
            // An entrust counted with 3 lots and now reported with 5 has grown by 2. A repeated
            // push gives 0 and is skipped below.
            const double grown = e->l_busin_amount - before;
            const double dealt = cdsMain->FieldByName(u"en_busin_amount"_qs).AsFloat();
            const double entrusted = cdsMain->FieldByName(u"en_entrust_amount"_qs).AsFloat();
            // Growth that would lift the group above its entrusted amount is not taken; the 1e-9
            // only absorbs floating-point noise. A skipped push leaves counted_ alone, so the next
            // one still carries the whole difference.
            if (grown <= 0 || dealt + grown > entrusted + 1e-9)
                continue;
            // The growth is priced at the entrust's present average. A group with 4 lots at 100
            // and an entrust growing from 3 to 5 at 102 gives 400 + 510 - 306 = 604, and 604 / 6
            // is about 100.67.
            const double value = dealt * cdsMain->FieldByName(u"en_deal_avg_price"_qs).AsFloat() +
                                 e->l_busin_amount * e->en_deal_avg_price - before * e->en_deal_avg_price;
            cdsMain->Edit();
            cdsMain->FieldByName(u"en_busin_amount"_qs).SetValue(dealt + grown);
            cdsMain->FieldByName(u"en_deal_avg_price"_qs).SetValue(SafeDivide(value, dealt + grown, 0));
            cdsMain->FieldByName(u"en_totaldeal_ratio"_qs).SetValue(SafeDivide(dealt + grown, entrusted, 0));
            cdsMain->Post();
            counted_.insert(SerialOf(*e), e->l_busin_amount);
        }
        waste(Lists.FutureWaste, "ProcessFutWaste");
    } catch (...) {
        RestoreCurrentKey();
        paging_ = was;
        throw;
    }
    RestoreCurrentKey();
    paging_ = was;
}

// ---- leaf ----------------------------------------------------------------------------------

TfrmFuturePreEntrustViewLeaf::TfrmFuturePreEntrustViewLeaf(QWidget* root, bool Lite)
    : TfrmDataViewLeaf(root, nullptr), lite_(Lite), request_(std::make_unique<orders::TRefreshEntrustLeafInfo>()),
      cdsCash(std::make_unique<TKwDataSet>())
{
    // Set first, since SetLayoutSuffix later builds the layout key from it, and that key is also
    // the section in which the status boxes are stored.
    setObjectName(Lite ? u"frmFuturePreEntrustViewLeafLite"_qs : u"frmFuturePreEntrustViewLeaf"_qs);
    SetCaption(QStringLiteral("预埋单委托查询_Leaf"));
    SetLayoutKey(QString());
    pager_ = TPager::CreateNoSql(pnlPager);
    // Large enough to keep the whole list on a single page.
    pager_->SetPageSize(100000000);
    pager_->SetCurrentPage(1);
    // Unlike ApplyLeafInfo this fill is not limited to the chosen serials, so FilterToSelection
    // has to delete the others. The hint copy comes last, when the row numbers are final.
    pager_->OnPageInfo = [this](TPager*, const TPagerInfo& i) {
        pager_->SetCurrentPage(i.CurrentPage);
        BeginLoading();
        try {
            Store()->FillLeafPage(*cdsMain, pager_->Info(), *request_, totals_);
            FilterToSelection(true);
            RefreshHintCache();
        } catch (...) {
            EndLoading();
            throw;
        }
        EndLoading();
    };
    // One list for both datasets: CacheCurrentRow and RefreshHintCache copy fields by index, so
    // cdsCash needs the same fields in the same order as cdsMain.
    const std::initializer_list<std::pair<const char*, char>> fields{{"l_entrust_serial_no", 'i'},
                                                                     {"l_batch_serial_no", 'i'},
                                                                     {"l_asset_id", 'i'},
                                                                     {"l_date", 'i'},
                                                                     {"l_entrust_time", 'i'},
                                                                     {"vc_inter_code", 's'},
                                                                     {"c_entrust_direction", 's'},
                                                                     {"l_entrust_amount", 'i'},
                                                                     {"en_entrust_price", 'f'},
                                                                     {"en_deal_avg_price", 'f'},
                                                                     {"l_busin_amount", 'i'},
                                                                     {"l_cancel_amount", 'i'},
                                                                     {"c_entrust_status", 's'},
                                                                     {"c_modify_status", 's'},
                                                                     {"c_price_type", 's'},
                                                                     {"vc_revoke_cause", 's'},
                                                                     {"l_data_change_flag", 'f'},
                                                                     {"l_index_daily_modify", 'i'},
                                                                     {"l_daily_instruction_no", 'i'},
                                                                     {"c_launch_flag", 's'},
                                                                     {"l_report_serial_no", 'i'},
                                                                     {"l_fund_id", 'i'},
                                                                     {"vc_report_code", 's'},
                                                                     {"c_market_no", 's'},
                                                                     {"vc_stock_name", 's'},
                                                                     {"vc_fund_name", 's'},
                                                                     {"vc_asset_name", 's'},
                                                                     {"vc_entrust_direction_name", 's'},
                                                                     {"vc_market_name", 's'},
                                                                     {"vc_trade_currency_name", 's'},
                                                                     {"en_totaldeal_ratio", 'f'},
                                                                     {"en_entrust_balance", 'f'},
                                                                     {"vc_entrust_status_name", 's'},
                                                                     {"vc_layout_identify", 's'},
                                                                     {"l_subscribe", 'i'},
                                                                     {"c_invest_type", 's'},
                                                                     {"vc_invest_type_name", 's'},
                                                                     {"en_price_interval", 'f'},
                                                                     {"L_PRE_BATCH_SERIAL_NO", 'i'},
                                                                     {"c_entrust_direction2", 's'}};
    try {
        DefineFields(*cdsMain, fields);
        DefineFields(*cdsCash, fields);
    } catch (const KwError& e) {
        WriteViewLog(u"加载成交数据出错:"_qs + e.message());
    }
    std::vector<TDataGridColumn> columns{{.field = "l_entrust_serial_no", .title = "委托序号", .format = "0"},
                                         {.field = "L_PRE_BATCH_SERIAL_NO", .title = "预埋单序号", .format = "0"},
                                         {.field = "c_entrust_status", .title = "委"},
                                         {.field = "vc_entrust_status_name", .title = "状态"},
                                         {.field = "vc_report_code", .title = "合约代码"},
                                         {.field = "vc_stock_name", .title = "合约名称"}};
    if (Lite) {
        columns.insert(columns.end(), {{.field = "c_entrust_direction", .title = "买卖"},
                                       {.field = "c_entrust_direction2", .title = "开平"},
                                       {.field = "en_totaldeal_ratio", .title = "成交%"},
                                       {.field = "l_entrust_amount", .title = "委托数量", .format = "#,##0"},
                                       {.field = "en_entrust_price", .title = "委托价格"},
                                       {.field = "l_busin_amount", .title = "成交数量", .format = "#,##0"},
                                       {.field = "en_deal_avg_price", .title = "成交均价", .format = "###0.000"},
                                       {.field = "l_cancel_amount", .title = "撤单数量", .format = "#,##0"},
                                       {.field = "l_entrust_time", .title = "委托时间"},
                                       {.field = "c_modify_status", .title = "修改状态"},
                                       {.field = "vc_revoke_cause", .title = "说明"},
                                       {.field = "vc_fund_name", .title = "账户名称"},
                                       {.field = "vc_asset_name", .title = "单元名称"},
                                       {.field = "vc_market_name", .title = "市场"},
                                       {.field = "vc_invest_type_name", .title = "投资类型"}});
    } else {
        columns.insert(columns.end(), {{.field = "vc_fund_name", .title = "帐户名称"},
                                       {.field = "vc_asset_name", .title = "单元名称"},
                                       {.field = "vc_invest_type_name", .title = "投资类型"},
                                       {.field = "vc_entrust_direction_name", .title = "委托方向"},
                                       {.field = "en_totaldeal_ratio", .title = "成交%"},
                                       {.field = "l_entrust_amount", .title = "委托数量", .format = "#,##0"},
                                       {.field = "en_entrust_price", .title = "委托价格"},
                                       {.field = "c_price_type", .title = "价格类型"},
                                       {.field = "l_busin_amount", .title = "成交数量", .format = "#,##0"},
                                       {.field = "en_deal_avg_price", .title = "成交均价", .format = "###0.000"},
                                       {.field = "l_cancel_amount", .title = "撤单数量", .format = "#,##0"},
                                       {.field = "vc_market_name", .title = "市场"},
                                       {.field = "l_entrust_time", .title = "委托时间"},
                                       {.field = "vc_trade_currency_name", .title = "币种"},
                                       {.field = "c_modify_status", .title = "修改状态"},
                                       {.field = "vc_revoke_cause", .title = "说明"}});
    }
    SetColumns(columns);
    ShowDataSet(cdsMain);
    grdMain->setItemDelegate(new TFutureEntrustDelegate(grdMain, cdsMain, "l_busin_amount", ""));
    // The entrusts arrive and change one by one from the store: each may need a wider column.
    KeepColumnsFitted(grdMain);
    grdMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Gives the text of a cell where the stored value is not what should be shown; nullopt leaves
    // the cell to its usual text. Other fields of the row are read by row number, so painting
    // never moves the dataset's cursor.
    if (TDataGridModel* model = ModelOf(cdsMain))
        model->Text = [this](int row, const QString& f, const QString& v) -> std::optional<QString> {
            const auto text = [&](const char* name) {
                const TKwField* field = cdsMain->FindField(QLatin1String(name));
                return field ? cdsMain->TextAt(row, field->Index()) : QString();
            };
            // An unset date or time comes out as "0" and is shown blank.
            if (IsField(f, "L_DATE") || IsField(f, "L_ENTRUST_TIME")) {
                const QString s = IsField(f, "L_DATE") ? FormatIntDateText(v) : FormatIntTimeText(v);
                return s == u"0" ? QString() : s;
            }
            // The compact list has no column for the price type, so an entrust of type "1" shows
            // the type's name where its price would be.
            if (IsField(f, "C_PRICE_TYPE") || (IsField(f, "EN_ENTRUST_PRICE") && lite_ && text("c_price_type") == u"1")) {
                const QString type = text("c_price_type");
                return type.isEmpty() ? QString() : ::PriceTypeName(text("c_market_no"), text("c_entrust_direction"), type);
            }
            if (IsField(f, "EN_ENTRUST_PRICE")) {
                // The full list names the type in its own column and leaves the price blank for
                // type "1".
                if (text("c_price_type") == u"1" || v.isEmpty())
                    return QString();
                // grouped as every other price of the desk, by the contract's tick
                return FormatGroupedPriceByTick(v.toDouble(), text("en_price_interval").toDouble());
            }
            if (IsField(f, "C_MODIFY_STATUS"))
                return GetModifyStatusName(v);
            // Nothing dealt: no average price, rather than a zero one.
            if (IsField(f, "EN_DEAL_AVG_PRICE") && AvgDealPriceText(v).isEmpty())
                return QString();
            // The ratio is stored as a fraction: 0.666 is rounded to "67%". Without a dealt amount
            // the cell reads "0%" whatever the field holds.
            if (IsField(f, "EN_TOTALDEAL_RATIO"))
                return text("l_busin_amount").toDouble() > 0
                           ? FormatFloatMask(std::round(v.toDouble() * 100), u"#,##0") + u"%"_qs
                           : u"0%"_qs;
            if (lite_ && IsField(f, "C_ENTRUST_DIRECTION"))
                return GetFutureBuySellText(v);
            // The open or close text is derived from the entrust direction; the value of this
            // column itself is not used.
            if (lite_ && IsField(f, "C_ENTRUST_DIRECTION2"))
                return GetFutureOpenCloseText(text("c_entrust_direction"));
            return std::nullopt;
        };

    auto* bar = new QHBoxLayout(pnlFooter);
    bar->setContentsMargins(5, 0, 0, 0);
    // The boxes stay hidden and outside the layout and serve as holders of the stored status
    // marks.
    const auto box = [this](QCheckBox*& b, const char* name, const QString& caption) {
        b = new QCheckBox(caption, pnlFooter);
        b->setObjectName(QLatin1String(name));
        b->hide();
        // The handler copies the pointer that b holds at this moment, so the box must have been
        // made before. It listens to clicked, which setChecked does not emit, so restoring the
        // marks in code does not refill the list.
        connect(b, &QCheckBox::clicked, this, [this, b] { chkEntrustSelectClick(b); });
    };
    box(chkUnComple, "chkUnComple", u"未成"_qs);
    box(chkfinish, "chkfinish", u"已成"_qs);
    box(chkwithdraw, "chkwithdraw", u"已撤"_qs);
    box(chkWaste, "chkWaste", u"废单"_qs);
    // Hidden buttons are created and connected as well, because the F8 key works by clicking
    // btnModify.
    const auto button = [this, bar](QPushButton*& b, const char* name, const QString& caption, bool shown) {
        b = new QPushButton(caption, pnlFooter);
        b->setObjectName(QLatin1String(name));
        b->setVisible(shown);
        bar->addWidget(b);
    };
    button(btnWithDraw, "btnWithDraw", u"撤单"_qs, true);
    button(btnWithDrawAll, "btnWithDrawAll", u"全部撤单"_qs, true);
    button(btnModify, "btnModify", u"修改"_qs, false);
    button(btnWithDrawLast, "btnWithDrawLast", u"撤最近一笔"_qs, false);
    bar->addStretch();
    // Stays off until a new entrust arrives through OnEntrustLocalMsgRecive and there is a latest
    // batch to withdraw.
    btnWithDrawLast->setEnabled(false);
    btnWithDrawLast->setStyleSheet(u"color: silver"_qs);
    pnlFooter->show();
    tmrHintControl = new QTimer(this);
    // One minute, single shot: each start() begins the minute again.
    tmrHintControl->setInterval(60000);
    tmrHintControl->setSingleShot(true);
    connect(tmrHintControl, &QTimer::timeout, this, &TfrmFuturePreEntrustViewLeaf::tmrHintControlTimer);
    // Mouse events reach the grid's viewport while key presses reach the grid itself, so
    // eventFilter has to watch both.
    grdMain->viewport()->installEventFilter(this);
    grdMain->installEventFilter(this);
    connect(btnWithDraw, &QPushButton::clicked, this, [this] { WithdrawEntrusts(false, 0); });
    connect(btnWithDrawAll, &QPushButton::clicked, this, [this] { WithdrawEntrusts(true, 0); });
    connect(btnWithDrawLast, &QPushButton::clicked, this, [this] { btnWithDrawLastClick(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { ModifyEntrusts(false); });
    flags_[1] = chkfinish->isChecked();
    flags_[2] = chkwithdraw->isChecked();
    flags_[3] = chkWaste->isChecked();
    // Until the trunk sends a group, the leaf asks for all chosen entrusts.
    request_->Flag1 = 1;
}

// The marks are saved first, while the check boxes still exist. The store is told to forget this
// leaf before the members its callbacks use are gone.
TfrmFuturePreEntrustViewLeaf::~TfrmFuturePreEntrustViewLeaf()
{
    SaveStatusChecks();
    if (orders::TEntrustStoreManager* s = orders::EntrustStore(); s && registered_)
        s->UnregisterLeafForm(this);
    FormDestroy();
}

// The hints' pause back to its usual half second.
void TfrmFuturePreEntrustViewLeaf::tmrHintControlTimer()
{
    qApp->setProperty("kwHintPause", 500);
}

void TfrmFuturePreEntrustViewLeaf::SetLayoutSuffix(const QString& Suffix)
{
    // The full and the compact list lay out the same fields differently: each keeps its own.
    SetLayoutKey(objectName() + Suffix);
}

// The settings are looked up under the layout key, so the suffix has to be set before the form is
// shown. A mark that was never stored or cannot be read falls back to "1" for the unfinished
// entrusts and "0" for the rest.
void TfrmFuturePreEntrustViewLeaf::LoadStatusChecks()
{
    const QString section = LayoutKey();
    QCheckBox* boxes[] = {chkUnComple, chkfinish, chkwithdraw, chkWaste};
    const char* keys[] = {"UnComple", "Finish", "WithDraw", "Waste"};
    // chkEntrustSelectClick returns at once while this is set, so no fill starts from
    // half-restored marks.
    restoring_ = true;
    for (int i = 0; i < 4; ++i) {
        QString v;
        try {
            ReadMainLayoutValue(section, u"EntTrunkCheckModel_"_qs + QLatin1String(keys[i]), i == 0 ? u"1"_qs : u"0"_qs, v);
        } catch (const KwError&) {
            v = i == 0 ? u"1"_qs : u"0"_qs;
        }
        // Only "1" ticks a box; any other stored text leaves it unticked.
        boxes[i]->setChecked(v.trimmed() == u"1");
        flags_[i] = boxes[i]->isChecked();
    }
    restoring_ = false;
}

void TfrmFuturePreEntrustViewLeaf::SaveStatusChecks()
{
    const QCheckBox* boxes[] = {chkUnComple, chkfinish, chkwithdraw, chkWaste};
    const char* keys[] = {"UnComple", "Finish", "WithDraw", "Waste"};
    for (int i = 0; i < 4; ++i) {
        // Each mark is written in its own try, so one that fails does not keep the others from
        // being saved.
        try {
            WriteMainLayoutValue(LayoutKey(), u"EntTrunkCheckModel_"_qs + QLatin1String(keys[i]),
                                 boxes[i]->isChecked() ? u"1"_qs : u"0"_qs);
        } catch (const KwError&) {
            // The check marks are kept for next time; a settings file not written keeps the old ones.
        }
    }
}

// The marks are read before the base class shows the form, so flags_ is filled by the time it does
// its work.
void TfrmFuturePreEntrustViewLeaf::FormShow()
{
    LoadStatusChecks();
    LoggingOn = false;
    TfrmDataViewLeaf::FormShow();
}

// Runs after the base class, whose column layout would otherwise undo the hiding done here.
// ColumnOf gives a negative number for a column the grid does not have, which is then left out.
void TfrmFuturePreEntrustViewLeaf::AdjustColumns()
{
    TfrmDataViewLeaf::AdjustColumns();
    if (const int column = ColumnOf(u"vc_asset_name"_qs); column >= 0) {
        // In account mode 1 the unit name is hidden, and it is taken out of the column chooser and
        // the printout too, so it cannot be brought back from there.
        grdMain->horizontalHeader()->setSectionHidden(column, AccountMode() == 1);
        if (TDBGridEhFeatures* f = TDBGridEhFeatures::Of(grdMain)) {
            f->SetSelectVisible(u"vc_asset_name"_qs, AccountMode() != 1);
            f->SetPrintVisible(u"vc_asset_name"_qs, AccountMode() != 1);
        }
    }
    // Contract, name and direction are the same for all rows of one group, so they appear only
    // when the list covers all records.
    const bool all = request_->AllRecords();
    QStringList names{u"vc_report_code"_qs, u"vc_stock_name"_qs};
    if (!lite_)
        names << u"vc_entrust_direction_name"_qs;
    for (const QString& n : names)
        if (const int column = ColumnOf(n); column >= 0)
            grdMain->horizontalHeader()->setSectionHidden(column, !all);
}

// Serves as the general refill of the leaf as well: ReloadLeaf and ModifyEntrusts call it, and the
// sender is not looked at.
void TfrmFuturePreEntrustViewLeaf::chkEntrustSelectClick(QObject*)
{
    if (restoring_)
        return;
    if (Loading()) {
        // A click during a load is taken back: the boxes return to the marks the running fill was
        // started with.
        QCheckBox* boxes[] = {chkUnComple, chkfinish, chkwithdraw, chkWaste};
        for (int i = 0; i < 4; ++i)
            boxes[i]->setChecked(flags_[i] != 0);
        return;
    }
    flags_[0] = 0;
    flags_[1] = chkfinish->isChecked();
    flags_[2] = chkwithdraw->isChecked();
    flags_[3] = chkWaste->isChecked();
    ApplyLeafInfo(*request_);
}

// Takes over a request, lays this leaf's own status marks over it and fills the list. A call that
// comes in while another is at work or a load is running is ignored.
void TfrmFuturePreEntrustViewLeaf::ApplyLeafInfo(const orders::TRefreshEntrustLeafInfo& Request)
{
    if (applying_ || Loading())
        return;
    applying_ = true;
    // Resets applying_ on each way out, the early return and an exception included; left set, it
    // would block all later requests.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{applying_};
    // The leaf's own request is passed in when it refills itself. Otherwise the values are copied
    // into the existing object, whose address the store was given on registration; a new object
    // would leave it with the old one.
    if (&Request != request_.get())
        *request_ = Request;
    request_->Unfinished = flags_[0];
    request_->Dealt = flags_[1];
    request_->Withdrawn = flags_[2];
    request_->Waste = flags_[3];
    // The store fills nothing while a load runs: the list follows the load, for the latest request.
    if (Store()->Busy()) {
        if (!waitingForStore_) {
            waitingForStore_ = true;
            Store()->WhenLoaded(this, [this] {
                waitingForStore_ = false;
                ApplyLeafInfo(*request_);
            });
        }
        return;
    }
    pager_->SetCurrentPage(1);
    BeginLoading();
    try {
        // Only the selected serials are read from the store: the same rows as the whole fill
        // less those outside the selection, without making and deleting the others.
        const std::vector<qint64> serials(selected_.begin(), selected_.end());
        Store()->FillLeafOfSerials(*cdsMain, *request_, serials, totals_);
        // The fill is already limited to the chosen serials, yet this pass is still needed because
        // it writes the pre-entrust numbers. The hint copy must follow it to match the final rows.
        FilterToSelection(true);
        RefreshHintCache();
    } catch (...) {
        EndLoading();
        throw;
    }
    EndLoading();
    // After the first fill only. Registering again on later fills would be of no use, as the
    // callbacks read the current request each time.
    if (!registered_) {
        Store()->RegisterLeafForm(
            this, request_.get(), [this](const orders::TProcessedLists& l) { OnEntrustSubMsgRecive(l); },
            [this](const orders::TEntrustEntities& l, const QString& t) { OnEntrustLocalMsgRecive(l, t); });
        registered_ = true;
    }
    pager_->SetRecordCount(totals_.Count);
    pager_->Rebuild();
    AdjustColumns();
}

// Besides the set of serials this builds the map from an entrust to the pre-entrust it came from,
// which fills the column L_PRE_BATCH_SERIAL_NO.
void TfrmFuturePreEntrustViewLeaf::SetSelection(const QString& Serials, const TPreEntrustSelection* List)
{
    SelectionSerials = Serials;
    SelectedPreEntrusts = List;
    selected_ = SerialSet(Serials);
    numbers_.clear();
    if (List)
        for (const TPreEntrustInfo& p : *List) {
            // A pre-entrust without entrusts has an empty list or "0" here.
            if (p.VC_ENTRUST_SERIALS.isEmpty() || p.VC_ENTRUST_SERIALS == u"0")
                continue;
            // The first pre-entrust that names a serial keeps it: if 7 and then 9 both list 101,
            // entrust 101 stays with 7.
            for (const qint64 n : SerialSet(p.VC_ENTRUST_SERIALS))
                numbers_.insert(n, numbers_.value(n, p.L_BATCH_SERIAL_NO));
        }
}

// 0 means that no pre-entrust is known for the serial, and FilterToSelection treats it as nothing
// to write.
int TfrmFuturePreEntrustViewLeaf::PreEntrustNumberOf(qint64 Serial) const
{
    return numbers_.value(Serial, 0);
}

// Deletes the rows outside the selection and fills in missing pre-entrust numbers. The two field
// references are taken once and read whichever row is current.
void TfrmFuturePreEntrustViewLeaf::FilterToSelection(bool)
{
    if (!cdsMain->Active())
        return;
    TKwField& serial = cdsMain->FieldByName(u"l_entrust_serial_no"_qs);
    TKwField& number = cdsMain->FieldByName(u"L_PRE_BATCH_SERIAL_NO"_qs);
    cdsMain->BeginUpdate();
    cdsMain->First();
    while (!cdsMain->Eof()) {
        const qint64 s = serial.AsInteger();
        if (!selected_.contains(s)) {
            cdsMain->Delete();
            // After Delete the next row is the current one; a Next here would pass over it
            // unchecked.
            continue;
        }
        // A number already in the row is kept, and a row without a known pre-entrust is not edited
        // at all.
        if (number.AsInteger() == 0) {
            if (const int n = PreEntrustNumberOf(s); n != 0) {
                cdsMain->Edit();
                number.SetValue(n);
                cdsMain->Post();
            }
        }
        cdsMain->Next();
    }
    cdsMain->EndUpdate();
}

// Decides whether a pushed entrust belongs in the list as it is filled now: launch flag and
// selection first, then, unless all records are shown, the current group. Group kind 0 compares
// contract and direction, any other kind the batch.
bool TfrmFuturePreEntrustViewLeaf::Takes(const orders::TEntrustStoreEntity& E) const
{
    if (!FlagIn(E.c_launch_flag, request_->LaunchFlags) || !selected_.contains(SerialOf(E)))
        return false;
    if (request_->AllRecords())
        return true;
    if (request_->GroupKind == 0)
        return E.vc_inter_code.compare(request_->vc_inter_code, Qt::CaseInsensitive) == 0 &&
               E.c_entrust_direction.compare(request_->c_entrust_direction, Qt::CaseInsensitive) == 0;
    return qint64(E.l_batch_serial_no) == request_->l_batch_serial_no;
}

bool TfrmFuturePreEntrustViewLeaf::LocateSerial(qint64 Serial)
{
    if (!cdsMain->Active())
        return false;
    // The rows by serial, made again whenever a row's place no longer holds its serial.
    const TKwField* key = cdsMain->FindField(u"vc_layout_identify"_qs);
    const QString text = QString::number(Serial);
    const auto at = rows_.constFind(Serial);
    // The remembered place is used only if that row still holds the serial. When InsertStored puts
    // a row on top, serial 101 moves from row 3 to row 4, the text at 3 no longer matches, and the
    // map is built anew.
    if (key && at != rows_.constEnd() && *at < cdsMain->RecordCount() && cdsMain->TextAt(*at, key->Index()) == text) {
        // Rows count from 0 in TextAt and from 1 in SetRecNo, hence the added 1.
        cdsMain->SetRecNo(*at + 1);
        return true;
    }
    rows_.clear();
    if (key)
        for (int r = 0; r < cdsMain->RecordCount(); ++r)
            rows_.insert(cdsMain->TextAt(r, key->Index()).toLongLong(), r);
    const auto found = rows_.constFind(Serial);
    if (found == rows_.constEnd())
        return false;
    cdsMain->SetRecNo(*found + 1);
    return true;
}

// New entrusts go to the top of the list. The launch flag and the pre-entrust number are written
// after SaveToDataSet; the number comes from this leaf's own map, which the entity is not given.
void TfrmFuturePreEntrustViewLeaf::InsertStored(orders::TEntrustStoreEntity& E)
{
    cdsMain->First();
    cdsMain->Insert();
    E.SaveToDataSet(*cdsMain, request_.get());
    cdsMain->FieldByName(u"c_launch_flag"_qs).SetValue(E.c_launch_flag);
    cdsMain->FieldByName(u"L_PRE_BATCH_SERIAL_NO"_qs).SetValue(PreEntrustNumberOf(SerialOf(E)));
    cdsMain->Post();
}

// Changes the status of a listed entrust, and for waste its cause too. CanUpdateEntrustStatus gets
// the new status first and the row's present one second; if it refuses, the row stays wholly as it
// was.
void TfrmFuturePreEntrustViewLeaf::WriteStatus(orders::TEntrustStoreEntity& E, bool Cause)
{
    if (!LocateSerial(SerialOf(E)))
        return;
    if (!orders::CanUpdateEntrustStatus(E.c_entrust_status, cdsMain->FieldByName(u"c_entrust_status"_qs).AsString()))
        return;
    cdsMain->Edit();
    cdsMain->FieldByName(u"c_entrust_status"_qs).SetValue(E.c_entrust_status);
    cdsMain->FieldByName(u"vc_entrust_status_name"_qs).SetValue(E.vc_entrust_status_name);
    if (Cause)
        cdsMain->FieldByName(u"vc_revoke_cause"_qs).SetValue(E.vc_revoke_cause);
    cdsMain->Post();
}

// Type "1" inserts an entrust, "2" updates its status and "3" rewrites the whole row; other types
// leave the rows alone.
void TfrmFuturePreEntrustViewLeaf::OnEntrustLocalMsgRecive(const orders::TEntrustEntities& List, const QString& Type)
{
    orders::EntrustStoreLogTraceText(u"EntrustLeaf: OnEntrustLocalMsgRecive: aData: "_qs + QString::number(List.size()) +
                                     u", type: "_qs + Type);
    SaveCurrentKey();
    try {
        for (orders::TEntrustStoreEntity* e : List) {
            if (!e)
                continue;
            if (Type == u"1") {
                // An entrust already listed is not inserted a second time, for instance when a
                // fill has picked it up before this message came.
                if (!Takes(*e) || LocateSerial(SerialOf(*e)))
                    continue;
                orders::EntrustStoreLogTraceText(u"EntrustLeaf:Insert: NO: "_qs + QString::number(SerialOf(*e)));
                InsertStored(*e);
                // Remembered for btnWithDrawLastClick, which is why the button is switched on
                // together with it.
                lastBatchNo_ = int(e->l_batch_serial_no);
                btnWithDrawLast->setEnabled(true);
                btnWithDrawLast->setStyleSheet(QString());
            } else if (Type == u"2") {
                WriteStatus(*e, false);
            } else if (Type == u"3" && LocateSerial(SerialOf(*e)) &&
                       orders::CanUpdateEntrustStatus(e->c_entrust_status,
                                                      cdsMain->FieldByName(u"c_entrust_status"_qs).AsString())) {
                cdsMain->Edit();
                e->SaveToDataSet(*cdsMain, request_.get());
                cdsMain->Post();
            }
        }
        RefreshHintCache();
    } catch (...) {
        RestoreCurrentKey();
        throw;
    }
    RestoreCurrentKey();
}

// Applies the pushed lists in a fixed order, status first and deals after it, to the entrusts that
// Takes accepts. The cursor is saved before and restored after, since each change moves it.
void TfrmFuturePreEntrustViewLeaf::OnEntrustSubMsgRecive(const orders::TProcessedLists& l)
{
    orders::EntrustStoreLogTraceText(
        u"EntrustLeaf: OnEntrustSubMsgRecive: status: %1  realead: %2  waste: %3  modify: %4  FutWaste: %5  FutWithdrawSuc: %6"_qs
            .arg(l.Status.size())
            .arg(l.Deals.size())
            .arg(l.Waste.size())
            .arg(l.Modify.size())
            .arg(l.FutureWaste.size())
            .arg(l.WithdrawSuc.size()));
    SaveCurrentKey();
    const auto each = [this](const orders::TEntrustEntities& list, const char* name,
                             const std::function<void(orders::TEntrustStoreEntity&)>& fn) {
        for (orders::TEntrustStoreEntity* e : list) {
            if (!e)
                continue;
            orders::EntrustStoreLogTraceText(u"EntrustLeaf: OnEntrustSubMsgRecive: "_qs + QLatin1String(name) +
                                             u": no: "_qs + QString::number(SerialOf(*e)));
            // The trace is written before this test, so the log also names entrusts this leaf does
            // not show.
            if (Takes(*e))
                fn(*e);
        }
    };
    try {
        each(l.Status, "ProcessStatus", [this](orders::TEntrustStoreEntity& e) { WriteStatus(e, false); });
        each(l.Deals, "ProcessRealDeal", [this](orders::TEntrustStoreEntity& e) {
            orders::EntrustStoreLogTraceText(u"EntrustLeaf: 开始操作"_qs);
            if (!LocateSerial(SerialOf(e))) {
                orders::EntrustStoreLogTraceText(u"EntrustLeaf: 没有找到记录"_qs);
                return;
            }
            const double had = cdsMain->FieldByName(u"l_busin_amount"_qs).AsFloat();
            // The dealt amount is a running total, so a repeated or late push is recognised by not
            // being larger: after 8 lots a push with 5 changes nothing.
            if (had >= e.l_busin_amount)
                return;
            orders::EntrustStoreLogTraceText(u"EntrustLeaf: oldAmount: %1, newAmount: %2"_qs.arg(had).arg(e.l_busin_amount));
            cdsMain->Edit();
            cdsMain->FieldByName(u"l_busin_amount"_qs).SetValue(e.l_busin_amount);
            cdsMain->FieldByName(u"en_deal_avg_price"_qs).SetValue(e.en_deal_avg_price);
            cdsMain->FieldByName(u"en_totaldeal_ratio"_qs).SetValue(e.en_totaldeal_ratio);
            cdsMain->FieldByName(u"c_entrust_status"_qs).SetValue(e.c_entrust_status);
            cdsMain->FieldByName(u"vc_entrust_status_name"_qs).SetValue(e.vc_entrust_status_name);
            cdsMain->Post();
            // The cursor is still on the row just posted, which is the row this copies.
            CacheCurrentRow();
        });
        each(l.Waste, "ProcessWaste", [this](orders::TEntrustStoreEntity& e) { WriteStatus(e, true); });
        each(l.Modify, "ProcessModify", [this](orders::TEntrustStoreEntity& e) {
            if (!LocateSerial(SerialOf(e)))
                InsertStored(e);
        });
        each(l.FutureWaste, "ProcessFutWaste", [this](orders::TEntrustStoreEntity& e) { WriteStatus(e, true); });
        each(l.WithdrawSuc, "ProcessFutWithdrawSuc", [this](orders::TEntrustStoreEntity& e) { WriteStatus(e, false); });
        // Deals refreshed their own cached rows; anything else copies the rows again.
        if (!l.Status.empty() || !l.Waste.empty() || !l.Modify.empty() || !l.FutureWaste.empty() || !l.WithdrawSuc.empty() ||
            cdsCash->RecordCount() != cdsMain->RecordCount())
            RefreshHintCache();
    } catch (...) {
        RestoreCurrentKey();
        throw;
    }
    RestoreCurrentKey();
}

// Copies one row to the same place in cdsCash. That is right only while both sets hold the same
// rows in the same order; with different counts it does nothing, and the caller then renews the
// whole copy.
void TfrmFuturePreEntrustViewLeaf::CacheCurrentRow()
{
    if (!cdsCash->Active() || cdsCash->RecordCount() != cdsMain->RecordCount())
        return;
    const int row = cdsMain->RecNo() - 1;
    cdsCash->SetRecNo(row + 1);
    cdsCash->Edit();
    for (int f = 0; f < cdsMain->FieldCount(); ++f)
        cdsCash->Fields(f).SetValue(cdsMain->ValueAt(row, f));
    cdsCash->Post();
}

// eventFilter looks up the clicked row in this copy by its number. After rows were inserted,
// deleted or refilled the copy has to be made again, or a click would show another entrust's
// cause.
void TfrmFuturePreEntrustViewLeaf::RefreshHintCache()
{
    if (!cdsMain->Active() || !cdsCash->Active())
        return;
    cdsCash->EmptyDataSet();
    // Both have the same fields: the stored texts go over as they are, in one pass.
    const int fields = cdsMain->FieldCount();
    cdsCash->AppendRows(cdsMain->RecordCount(), [this, fields](int row, TKwRowTexts& t) {
        for (int f = 0; f < fields; ++f) {
            QByteArrayView stored;
            if (cdsMain->StoredBytesAt(row, f, stored))
                t.SetStored(f, stored);
            else
                t.Set(f, cdsMain->ValueAt(row, f));
        }
    });
}

// The choice of rows lies with WithdrawLeafEntrusts; this only supplies the status texts and the
// sending. Batch is 0 for the selection or the whole list, and a batch number to withdraw just
// that batch.
void TfrmFuturePreEntrustViewLeaf::WithdrawEntrusts(bool All, double Batch)
{
    orders::TLeafWithdrawHooks hooks;
    hooks.StatusText = [](const QString& Status) {
        QString icon, text;
        GetStateIconText(u"1002"_qs, Status.trimmed(), icon, text);
        return text;
    };
    hooks.Send = [this](const std::vector<orders::RWithdrawItem>& Items) {
        // answered and shown before it returns; the rows change by the store's pushes
        TFutureWithdrawService service;
        // The service is a local object and gets the address of Items; both are fine only because
        // the call has finished by the time it returns.
        service.Withdraw(
            &Items, [this](int& State) { WithdrawCallBack(State); }, this);
    };
    orders::WithdrawLeafEntrusts(*this, All, Batch, hooks);
}

// Only writes the states 1 to 3 to the log.
void TfrmFuturePreEntrustViewLeaf::WithdrawCallBack(int State)
{
    if (State >= 1 && State <= 3)
        WriteViewLog(u"WithdrawCallBack: "_qs + QString::number(State));
}

void TfrmFuturePreEntrustViewLeaf::btnWithDrawLastClick()
{
    if (!grdMain->isEnabled())
        return;
    if (!orders::IsTraderOperator()) {
        ShowMessageBox(u"进行此操作，需要交易员权限。"_qs, u"提示"_qs);
        return;
    }
    // The row Locate lands on stands for the batch: if its status is no longer open, the message
    // below appears and the button goes off until the next new entrust.
    if (cdsMain->Active() && lastBatchNo_ > 0 && cdsMain->Locate(u"l_batch_serial_no"_qs, double(lastBatchNo_)) &&
        orders::IsEntrustStatusOpen(cdsMain->FieldByName(u"c_entrust_status"_qs).AsString().trimmed())) {
        WithdrawEntrusts(false, lastBatchNo_);
        return;
    }
    ShowMessageBox(u"没有可撤销的最近一笔委托。"_qs, u"提示"_qs);
    btnWithDrawLast->setEnabled(false);
    btnWithDrawLast->setStyleSheet(u"color: silver"_qs);
}

// ModifyLeafEntrusts checks the selected rows and calls back with their serials only when they may
// be modified. All has no effect.
void TfrmFuturePreEntrustViewLeaf::ModifyEntrusts(bool All)
{
    Q_UNUSED(All);
    ModifyLeafEntrusts(*this, GetModifyStatusName, [this](const QString& Serials) {
        // A replacement belongs to its entrust's pre-entrust: listed from now on.
        bool added = false;
        for (const auto& [old, replacement] : ShowFutureEntrustModify(lite_, Serials))
            if (selected_.contains(old) && !selected_.contains(replacement)) {
                selected_.insert(replacement);
                numbers_.insert(replacement, numbers_.value(old, 0));
                SelectionSerials += u","_qs + QString::number(replacement);
                added = true;
            }
        // One refill after the loop, however many entrusts were replaced.
        if (added)
            chkEntrustSelectClick(nullptr);
    });
}

// The two keys are consumed so that the grid does not act on them too. The mouse event goes on to
// the base class, and the grid still selects the clicked row.
bool TfrmFuturePreEntrustViewLeaf::eventFilter(QObject* Watched, QEvent* Event)
{
    // Delete withdraws, F8 modifies (also while "修改" is hidden).
    if (Watched == grdMain && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Delete) {
            // Goes through the button, so a disabled button also switches off the key.
            btnWithDraw->click();
            return true;
        }
        if (key == Qt::Key_F8) {
            btnModify->click();
            return true;
        }
    }
    // A click on a waste row shows its cause in the glass hint for a minute.
    if (Watched == grdMain->viewport() && Event->type() == QEvent::MouseButtonRelease && cdsMain->Active() &&
        !cdsMain->IsEmpty()) {
        const QModelIndex at = grdMain->indexAt(static_cast<QMouseEvent*>(Event)->position().toPoint());
        // The row must exist in the copy as well, which can be shorter than the grid for a moment
        // between a change and RefreshHintCache.
        if (at.isValid() && cdsCash->Active() && at.row() < cdsCash->RecordCount()) {
            const TKwField* status = cdsCash->FindField(u"c_entrust_status"_qs);
            const TKwField* cause = cdsCash->FindField(u"vc_revoke_cause"_qs);
            if (status && cause && cdsCash->TextAt(at.row(), status->Index()) == u"5") {
                // One hint window is made per grid and reused; as the grid's child it is deleted
                // with it.
                auto* hint = grdMain->findChild<orders::TGlassHintWindow*>();
                if (!hint)
                    hint = new orders::TGlassHintWindow(grdMain);
                hint->ActivateHint(
                    QRect(grdMain->viewport()->mapTo(grdMain, static_cast<QMouseEvent*>(Event)->position().toPoint()),
                          QSize(1, 1)),
                    cdsCash->TextAt(at.row(), cause->Index()));
                tmrHintControl->start();
            }
        }
    }
    return TfrmDataViewLeaf::eventFilter(Watched, Event);
}

// ---- root ----------------------------------------------------------------------------------

TfrmFuturePreEntrustViewRoot::TfrmFuturePreEntrustViewRoot(QWidget* owner, bool Lite) : TfrmDataViewRoot(owner), lite_(Lite)
{
    setObjectName(Lite ? u"frmFuturePreEntrustViewRootLite"_qs : u"frmFuturePreEntrustViewRoot"_qs);
    SetCaption(QStringLiteral("预埋单委托查询_Root"));
    FormCreate();
}

TfrmFuturePreEntrustViewRoot::~TfrmFuturePreEntrustViewRoot() = default;

// Creates the panes, so PreTrunk, PreLeaf and the setters that go through them may be used only
// after this has run. The trunk is given its leaf last, when both exist.
void TfrmFuturePreEntrustViewRoot::InitView()
{
    TfrmDataViewRoot::InitView();
    trunk_ = new TfrmFuturePreEntrustViewTrunk(this, lite_);
    leaf_ = new TfrmFuturePreEntrustViewLeaf(this, lite_);
    trunk_->SetLeafView(leaf_);
}

// Valid because InitView puts exactly this class into trunk_.
TfrmFuturePreEntrustViewTrunk* TfrmFuturePreEntrustViewRoot::PreTrunk() const
{
    return static_cast<TfrmFuturePreEntrustViewTrunk*>(trunk_);
}

TfrmFuturePreEntrustViewLeaf* TfrmFuturePreEntrustViewRoot::PreLeaf() const
{
    return static_cast<TfrmFuturePreEntrustViewLeaf*>(leaf_);
}

// The trunk's own SetGroupKind may return early, during a load for example.
void TfrmFuturePreEntrustViewRoot::SetGroupKind(int Kind)
{
    PreTrunk()->SetGroupKind(Kind);
    // Written again directly, so that the requests carry the kind even when the trunk turned the
    // change down.
    PreTrunk()->Request().GroupKind = PreTrunk()->LeafRequest().GroupKind = PreTrunk()->LeafRequest().LeafKeyKind = quint8(
        Kind);
    PreLeaf()->Request().GroupKind = PreLeaf()->Request().LeafKeyKind = quint8(Kind);
}

// All three requests get the same flags, as the trunk fills by one and the leaf by another.
// Nothing is reloaded, so this belongs before the first load.
void TfrmFuturePreEntrustViewRoot::SetLaunchFlags(const QString& Flags)
{
    PreTrunk()->Request().LaunchFlags = PreTrunk()->LeafRequest().LaunchFlags = Flags;
    PreLeaf()->Request().LaunchFlags = Flags;
}

// Root, trunk and leaf each add the suffix to their own name, which keeps the layouts of the list
// and of the export apart.
void TfrmFuturePreEntrustViewRoot::SetSuffix(const QString& Suffix)
{
    SetLayoutSuffix(Suffix);
    PreTrunk()->SetLayoutSuffix(Suffix);
    PreLeaf()->SetLayoutSuffix(Suffix);
}

// Hands the root's selection to both panes without refilling them. A change to SelectionSerials
// has no effect until this has run.
void TfrmFuturePreEntrustViewRoot::SyncFilter()
{
    PreTrunk()->SetSelection(SelectionSerials, SelectedPreEntrusts);
    PreLeaf()->SetSelection(SelectionSerials, SelectedPreEntrusts);
}

// Refills the leaf from what the store already holds, without a query; the trunk's rows stay as
// they are.
void TfrmFuturePreEntrustViewRoot::ReloadLeaf(QObject* Sender)
{
    SyncFilter();
    PreLeaf()->chkEntrustSelectClick(Sender);
}

// The selection is passed on before the reload, so the fill at its end already works with the new
// serials. RefreshView can still skip a reload that follows too soon after the last.
void TfrmFuturePreEntrustViewRoot::actF5Execute()
{
    TfrmDataViewRoot::actF5Execute();
    SyncFilter();
    PreTrunk()->RefreshView();
}

namespace {

TfrmFuturePreEntrustViewRoot* Build(const QString& Flags, const QString& Suffix, const QString& Section, QWidget* Owner,
                                    bool Lite)
{
    // Called for its effect alone: the store exists before the panes are made.
    Store();
    TfrmFuturePreEntrustViewRoot* root = Lite ? new TfrmFuturePreEntrustViewRootLite(Owner)
                                              : new TfrmFuturePreEntrustViewRoot(Owner, false);
    // Group kind, flags and suffix are set before the view is handed out, so its first load and
    // its stored layout already use them. View mode 5 makes SyncLeaf ask for all chosen entrusts.
    root->SetGroupKind(1);
    root->SetLaunchFlags(Flags);
    root->SetSuffix(Suffix);
    root->SetExportLayoutKey(Section);
    root->SetViewMode(5);
    return root;
}

}  // namespace

// An entrust is taken if its launch flag is "J" or "K", since FlagIn looks for it inside this
// text.
TfrmFuturePreEntrustViewRoot* CreatePreEntrustViewRoot(QWidget* Owner, bool Lite)
{
    return Build(u"JK"_qs, u"_FuturePreEnt"_qs, u"ExportLayoutName_FuturePreEnt"_qs, Owner, Lite);
}

// The same view for exports, with launch flags chosen by the caller and its own layout suffix and
// export section, so changing its columns does not touch the on-screen list.
TfrmFuturePreEntrustViewRoot* ExportPreEntrustViewRoot(const QString& LaunchFlags, QWidget* Owner, bool Lite)
{
    return Build(LaunchFlags, u"_FutPreEntExport"_qs, u"ExportLayoutName_FuturePreEntExport"_qs, Owner, Lite);
}

}  // namespace futures
