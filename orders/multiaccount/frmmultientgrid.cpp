/*
 * Keeps a grid of trading accounts for one security, divides an order total over the ticked ones,
 * and sends the result as single orders. Account rows come from a query and get their cash or
 * sellable shares next; the division then writes amounts and prices into them, adding price rows
 * beneath an account that trades at several prices. Edits and later checks work against
 * ContextInfo, the order context stored by the last refresh or calculation, so one of those has to
 * run before a row is edited. Sending turns the ticked lines into order records, asks for
 * confirmation where requested, and blocks until the result is shown. The flags Loading,
 * InternalUpdate and InCheckChange keep the program's own writes from being handled as clicks of
 * the user.
 */
#include "orders/multiaccount/detailgrid.h"
#include "orders/multiaccount/frmmultientgrid.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/desk/multisingleentgrid.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/entrust/splitamount.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/sendentrusts.h"

#include <QScopedValueRollback>
#include <QApplication>
#include <QLabel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <tuple>

namespace orders::multiaccount {

namespace {

// The grid's columns in their order, then the fields without a column.
const TDetailField kFields[] = {
    {"C_CHECK", kwfield::ftBoolean, 0, "选", "", false},
    {"EN_AMOUNT", kwfield::ftFloat, 0, "委托数量", "#,##0", false},
    {"en_entrust_price", kwfield::ftFloat, 0, "委托价格", "", false},
    {"EN_BALANCE", kwfield::ftFloat, 0, "委托金额", "#,##0.00", false},
    {"EN_ENABLE_BUY", kwfield::ftFloat, 0, "可买数量", "#,##0", false},
    {"EN_ENABLE_SALE", kwfield::ftFloat, 0, "可卖数量", "#,##0", false},
    {"EN_ENABLE_BALANCE", kwfield::ftFloat, 0, "可用金额", "#,##0.00", false},
    {"l_current_amount", kwfield::ftFloat, 0, "持仓数量", "#,##0", true},
    {"en_asset_value", kwfield::ftFloat, 0, "单元净值", "#,##0.00", true},
    {"VC_HOLDER_ID", kwfield::ftString, 10, "持仓股东", "", false},
    {"VC_SEAT_ID", kwfield::ftString, 8, "持仓席位", "", false},
    {"vc_broker_no", kwfield::ftString, 16, "交易券商", "", false},
    {"vc_broker_channel", kwfield::ftString, 16, "交易通道", "", false},
    {"L_COMBI_ID", kwfield::ftFloat, 0, "组合编号", "", true},
    {"C_PRICE_TYPE", kwfield::ftString, 40, "价格类型", "", false},
    {"C_PRICE_TYPE_KEY", kwfield::ftString, 40, "", "", false},
    {"L_ASSET_ID", kwfield::ftFloat, 0, "单元", "", true},
    {"L_FUND_ID", kwfield::ftFloat, 0, "账户", "", true},
    {"en_self_ratio", kwfield::ftFloat, 0, "", "", false},
    {"en_old_amount", kwfield::ftFloat, 0, "", "", false},
    {"en_old_balance", kwfield::ftFloat, 0, "", "", false},
};

// Looks the owning account up in the shared asset store. The result is 0 when the store is not
// available or does not know the unit, so a caller cannot tell these two cases apart.
int FundOfAsset(int AssetId)
{
    TMemStoreRef<IAsset> assets("Asset");
    const RAsset* a = assets.get() ? assets->GetAsset(AssetId) : nullptr;
    return a ? a->FundId : 0;
}

// LoadAccounts fills the two parameters. The inner sums are wrapped in nvl, so a unit without a
// holding or without a day value still comes back as a row, with 0 in that column. The column
// aliases have to match the names in kFields, because the rows are read through those names.
const char* const kAccountSql =
    "select a.l_fund_id, a.l_asset_id, a.l_combi_id,\n"
    "  nvl((select sum(s.l_current_amount) from tunitstock s where s.l_basecombi_id = a.l_combi_id\n"
    "        and s.l_fund_id = a.l_fund_id and s.vc_inter_code = d.vc_inter_code), 0) l_current_amount,\n"
    "  nvl((select sum(t.en_asset_value) from tassetday t where t.l_asset_id = c.l_asset_id\n"
    "        and t.vc_currency_no = e.vc_currency_no and t.l_fund_id = a.l_fund_id), 0) en_asset_value\n"
    "from tasset c, tcombi a, tfundinfo e, tstockinfo d, topfundright f\n"
    "where c.c_status = '1' and a.l_asset_id = c.l_asset_id and instr('45', e.c_fund_status) = 0\n"
    "  and a.l_fund_id = c.l_fund_id and e.l_fund_id = c.l_fund_id\n"
    "  and instr(e.vc_permit_market, d.c_market_no) > 0 and c.l_asset_id = f.l_asset_id\n"
    "  and f.c_layer = '2' and instr(f.vc_rights, '2') > 0 and f.l_operator_no = :operator_no\n"
    "  and d.vc_inter_code = :inter_code";

}  // namespace

// Builds the pick list as entries of the form key|name, which RefreshPriceTypeLists and
// EditPriceType take apart at the bar. A direction outside the table kinds gets the one fixed
// limit price entry; when the detail store cannot be had, the list comes back empty.
QStringList PriceTypeEntries(const TMultiEntrustInfo& C)
{
    QStringList items;
    // An empty direction counts as a table kind as long as a market is given; with both empty the
    // fixed entry is returned. A direction of "1" or "2" goes to the table whatever the market is.
    const bool tableKinds = (C.EntrustDirection.isEmpty() && !C.MarketNo.isEmpty()) || C.EntrustDirection == u"1" ||
                            C.EntrustDirection == u"2";
    if (!tableKinds)
        return {QStringLiteral("0|限价")};
    // Without a direction the asset class, mapped to a code, takes its place as the lookup key.
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    if (details.get())
        details->FillPriceTypes(items, C.MarketNo,
                                C.EntrustDirection.isEmpty() ? MapAssetClassCode(C.AssetClass) : C.EntrustDirection);
    return items;
}

TfrmMultiEntGrid::TfrmMultiEntGrid(QWidget* owner) : TfrmMultiEntGridBase(owner)
{
    setupUi();
}

// The tree is closed here, before the base class destructor runs.
TfrmMultiEntGrid::~TfrmMultiEntGrid()
{
    kwtrqryEntrust->Close();
}

void TfrmMultiEntGrid::setupUi()
{
    setObjectName(QStringLiteral("frmMultiEntGrid"));
    SetCaption(QStringLiteral("委托明细"));
    BuildTree(QStringLiteral("MultiEntrust01"), kFields,
              {QStringLiteral("EN_AMOUNT"), QStringLiteral("EN_BALANCE"), QStringLiteral("EN_ENABLE_BUY"),
               QStringLiteral("EN_ENABLE_SALE"), QStringLiteral("L_CURRENT_AMOUNT")});
    dbgEntrust->installEventFilter(this);
    qryEntrust->SetQueryName(QStringLiteral("MultiEntrust01"));
    // Its footer handler draws only for a tree that draws footers, which this one does not.
    kwtrqryEntrust->CloseFooterDraw = true;
    // For ordinary columns a group value of 0 or 1 is handed down unchanged, which suits flags
    // such as the tick. With any other value the row receives the leave argument instead: a group
    // value of 1 gives 1, a group value of 500 gives whatever leave holds.
    kwtrqryEntrust->SetOnShareValue([](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType kind, TjwTreeField*, double,
                                       double groupNew, double leave, double, double& value) {
        if (kind != gtCommon)
            return;
        value = groupNew == 0 || groupNew == 1 ? groupNew : leave;
    });
    LinkGrid([this](int row, int column) {
        // The tick column is answered before the row is looked up, so an account with price rows
        // can still be ticked although its amount, price and price type are locked.
        if (column == ColumnOf("C_CHECK"))
            return true;
        if (column != ColumnOf("EN_AMOUNT") && column != ColumnOf("en_entrust_price") && column != ColumnOf("C_PRICE_TYPE"))
            return false;
        // An account row with price rows shows their sums.
        TjwTreeNode* node = kwtrqryEntrust->GetRootNode()->GetVisibleNode(row);
        return node && node->RowData && PriceRows(node->RowData).empty();
    });
    // Colours apply to selected cells only. The three columns that take typed input get the
    // stronger colour, so the user sees where typing is possible.
    link_->OnGetCellParams = [this](int, int column, bool selected, QFont&, QColor& back, QColor&) {
        if (!selected)
            return;
        const bool editable = column == ColumnOf("C_PRICE_TYPE") || column == ColumnOf("EN_AMOUNT") ||
                              column == ColumnOf("en_entrust_price");
        back = editable ? QColor(247, 99, 49) : QColor(255, 153, 102);
    };
    link_->OnFooterCell = [this](int column, Qt::Alignment& align) {
        align = Qt::AlignRight | Qt::AlignVCenter;
        return FooterText(column);
    };
    dbgEntrust->setColumnWidth(ColumnOf("C_CHECK"), 23);
    dbgEntrust->setColumnWidth(ColumnOf("C_PRICE_TYPE"), 87);
    dbgEntrust->setColumnWidth(ColumnOf("L_FUND_ID"), 71);
    // Hidden columns still carry data: the holder, seat, broker and combination numbers go into
    // the orders, the type key supplies the price type sent, and the old amount and balance feed
    // the room calculations. Removing one from the field list would break those readers.
    for (const char* f : {"VC_HOLDER_ID", "VC_SEAT_ID", "vc_broker_no", "vc_broker_channel", "L_COMBI_ID",
                          "C_PRICE_TYPE_KEY", "L_ASSET_ID", "en_self_ratio", "en_old_amount", "en_old_balance"})
        SetColumnVisible(f, false);
    // The pick lists depend on the market and direction in ContextInfo, which may have changed
    // since the last click, so they are rebuilt on every click.
    connect(dbgEntrust, &QTreeView::clicked, this, [this] { RefreshPriceTypeLists(); });

    KwTranWinControl1 = new TKwTranWinControl(pnlMain);
    KwTranWinControl1->setObjectName(QStringLiteral("KwTranWinControl1"));
    KwTranWinControl1->hide();
    Image1 = new QLabel(KwTranWinControl1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->resize(40, 40);
    Image1->hide();
    // The panel's resize events arrive in eventFilter, the same handler that already watches the
    // grid.
    pnlMain->installEventFilter(this);
    LoadBusyImage();
}

void TfrmMultiEntGrid::LoadBusyImage()
{
    LoadBusyPicture(Image1);
}

// Only resizes of the panel are acted on. No event is swallowed here; the base class decides on
// that, for the grid's events too.
bool TfrmMultiEntGrid::eventFilter(QObject* Watched, QEvent* E)
{
    // The cover fills the panel, its picture centred, as the window is sized.
    if (Watched == pnlMain && E->type() == QEvent::Resize) {
        KwTranWinControl1->setGeometry(pnlMain->rect());
        Image1->move((pnlMain->width() - Image1->width()) / 2, (KwTranWinControl1->height() - Image1->height()) / 2);
    }
    return TfrmBaseDock::eventFilter(Watched, E);
}

void TfrmMultiEntGrid::ShowBusy()
{
    // The cover is placed and its picture centred again here, as the panel may have its size
    // without a resize event having passed since.
    ShowBusyCover(KwTranWinControl1, Image1, pnlMain->rect());
    Image1->move((pnlMain->width() - Image1->width()) / 2, (KwTranWinControl1->height() - Image1->height()) / 2);
    // Pairs with the EndUpdate in HideBusy; the two calls must stay balanced or the tree remains
    // frozen.
    kwtrqryEntrust->BeginUpdate();
    // The send runs on this thread: the cover is painted before it starts.
    KwTranWinControl1->repaint();
}

void TfrmMultiEntGrid::HideBusy()
{
    // Acts as the guard for the pairing with ShowBusy: without a raised cover there was no
    // BeginUpdate to end. isHidden tests the cover's own hidden state and not whether the window
    // is on screen, so the update is still ended when the form itself is out of view.
    if (KwTranWinControl1->isHidden())
        return;
    kwtrqryEntrust->EndUpdate();
    HideBusyCover(KwTranWinControl1, Image1);
    dbgEntrust->raise();
    repaint();
}

// Showing the form resets the working flags, so a flag left set from earlier use cannot block
// clicks in the newly shown grid.
void TfrmMultiEntGrid::showEvent(QShowEvent* e)
{
    TfrmBaseDock::showEvent(e);
    ShowAccountMode();
    InternalUpdate = false;
    Sending = false;
}

QString TfrmMultiEntGrid::Caption(const TTreeRowData* Row) const
{
    return Row->Node ? Row->Node->Caption : QString();
}

QString TfrmMultiEntGrid::Key(TTreeRowData* Row) const
{
    // The identifiers are stored as floating point numbers. Casting them to integers first keeps
    // large ones exact: 1234567 would otherwise print as 1.23457e+06. Account 12 with unit 345
    // gives "12|345".
    return QString::number(qint64(Value(Row, "L_FUND_ID"))) + QLatin1Char('|') +
           QString::number(qint64(Value(Row, "L_ASSET_ID")));
}

// ---- loading --------------------------------------------------------------------------------

void TfrmMultiEntGrid::LoadAccounts(const TMultiEntrustInfo& C)
{
    // While Loading is set, ClickCheck returns at once, so filling the tick column does not clear
    // rows or raise change events. Both flags fall back to their former values on leaving, also
    // after an exception.
    const QScopedValueRollback<bool> loading(Loading, true);
    const QScopedValueRollback<bool> tracking(TrackAmountChanges, false);
    AccountMode = GetCompanyAccountMode();
    // The tree goes down before the query it sits on and is opened again after the query has been
    // filled, so its nodes are built from the new records.
    kwtrqryEntrust->Close();
    qryEntrust->Close();
    qryEntrust->SetQueryName(QString());
    qryEntrust->SetQueryCondition(QString());
    qryEntrust->SetSQLText(QString::fromLatin1(kAccountSql));
    QString op;
    GetOperatorNo(op);
    qryEntrust->ParamByName(QStringLiteral("operator_no")).Value = op.trimmed().toLongLong();
    qryEntrust->ParamByName(QStringLiteral("inter_code")).Value = C.InterCode;
    qryEntrust->Open();
    // The SQL does not deliver the tick column, so it is written record by record. The explicit
    // false matters: CalcEntrustAmounts treats an empty tick as ticked.
    for (qryEntrust->First(); !qryEntrust->Eof(); qryEntrust->Next()) {
        qryEntrust->Edit();
        qryEntrust->FieldByName(QStringLiteral("C_CHECK")).SetValue(false);
        qryEntrust->Post();
    }
    // Marks the border between account records and the price row records appended later. With 5
    // accounts, records 6 and up belong to price rows, and DeletePriceRows cuts back to this
    // count.
    accountRecords_ = qryEntrust->RecordCount();
    kwtrqryEntrust->Open();
    // A buy is limited by cash and a sale by shares, so the columns of the other side are hidden.
    SetColumnVisible("EN_ENABLE_BALANCE", C.IsBuy);
    SetColumnVisible("EN_ENABLE_BUY", C.IsBuy);
    SetColumnVisible("EN_ENABLE_SALE", !C.IsBuy);
    kwtrqryEntrust->First();
}

void TfrmMultiEntGrid::CheckAccountSettings(const TMultiEntrustInfo& C)
{
    CheckChannels(C.MarketNo, QString(), &multialloc::ChannelReason);
}

void TfrmMultiEntGrid::RefreshEnableFigures(const TMultiEntrustInfo& C)
{
    // The context is stored before the test for an open tree, so edits and pick lists see the new
    // order data even when there are no rows to refresh.
    ContextInfo = C;
    PriceStep = C.PriceStep;
    if (!kwtrqryEntrust->Active())
        return;
    const QScopedValueRollback<bool> loading(Loading, true);
    const TTreePass pass(*kwtrqryEntrust, true);
    QString amountFlag, balanceFlag;
    GetDealConfigFlags(C.MarketNo, C.StockType, C.EntrustDirection, amountFlag, balanceFlag);
    // Selects one of two sources: cash per unit for these buys, sellable shares per row for
    // everything else. The figure that does not apply is written as 0 further down.
    const bool balances = C.IsBuy && C.EntrustDirection != u"T" && C.EntrustDirection != u"U";
    const std::vector<TTreeRowData*> rows = Rows();
    // The cash of every unit with a holder in requests of ten; a failed request leaves 0.
    std::unordered_map<int, std::pair<double, double>> cash;
    if (balances) {
        // inputs owns the request records while the request array holds bare pointers to them. It
        // therefore has to live until QueryEnableBalances has returned.
        std::vector<std::unique_ptr<QIN_BALANCE>> inputs;
        TBalanceInArray in;
        for (TTreeRowData* r : rows) {
            // A row without a holder cannot trade, so no cash is requested for it and its three
            // availability figures end up as 0.
            if (Text(r, "VC_HOLDER_ID").isEmpty())
                continue;
            auto q = std::make_unique<QIN_BALANCE>();
            const int asset = int(Value(r, "L_ASSET_ID"));
            q->c_market_no = C.MarketNo;
            q->l_fund_id = FundOfAsset(asset);
            q->l_asset_id = asset;
            q->vc_currency_no = C.CurrencyNo;
            q->l_daily_instruction_no = 0;
            q->vc_query_type = QStringLiteral("ENTRUSTENABLE");
            in.push_back(q.get());
            inputs.push_back(std::move(q));
        }
        TBalanceOutArray out;
        // An empty request is never sent. Answers in other currencies are skipped, and the rest
        // are filed under the unit, so several rows of one unit read the same cash figure.
        if (!in.empty() && QueryEnableBalances(in, out))
            for (const auto& o : out)
                if (o->vc_currency_no == C.CurrencyNo)
                    cash[o->l_asset_id] = {o->en_t0_balance, o->en_tn_balance};
    }
    for (TTreeRowData* r : rows) {
        const int asset = int(Value(r, "L_ASSET_ID"));
        const int combi = int(Value(r, "L_COMBI_ID"));
        const QString holder = Text(r, "VC_HOLDER_ID"), seat = Text(r, "VC_SEAT_ID");
        double t0Balance = 0, tnBalance = 0, t0Amount = 0, tnAmount = 0;
        if (!holder.isEmpty()) {
            if (balances) {
                // A unit missing from the answers keeps the zeros set above, which makes an
                // unanswered request look like no cash instead of leaving an old figure standing.
                const auto it = cash.find(asset);
                if (it != cash.end())
                    std::tie(t0Balance, tnBalance) = it->second;
            } else {
                CheckEnableAmountAndWarn(combi, C.InterCode, holder, seat, C.EntrustDirection, t0Amount, tnAmount, false);
            }
        }
        // The configuration flag picks between the two figures. With a flag of "1", a T0 amount of
        // 300 and a TN amount of 500 the row shows 500; with another flag it shows 300.
        SetValue(r, "EN_ENABLE_SALE", holder.isEmpty() || balances ? 0 : amountFlag == u"1" ? tnAmount : t0Amount);
        SetValue(r, "EN_ENABLE_BALANCE", holder.isEmpty() || !balances ? 0 : balanceFlag == u"1" ? tnBalance : t0Balance);
        // Rows with a holder keep their openable amount here, because it depends on the price and
        // is worked out in UpdateEnableBuy from the cash just written.
        if (holder.isEmpty())
            SetValue(r, "EN_ENABLE_BUY", 0);
    }
}

// Turns the cash of each account into an amount that can be bought at the calculated price.
// CalcPrice must be set in the context and EN_ENABLE_BALANCE must be up to date before the call.
void TfrmMultiEntGrid::UpdateEnableBuy(const TMultiEntrustInfo& C)
{
    if (!kwtrqryEntrust->Active())
        return;
    const QScopedValueRollback<bool> internal(InternalUpdate, true);
    const TTreePass pass(*kwtrqryEntrust, false);
    // Accrued interest counts towards the cost only for this asset class with its flag set;
    // otherwise the plain price is used.
    const double interest = C.AssetClass == u"3" && C.BondInterestFlag == u"1" ? C.BondInterest : 0;
    double price = C.CalcPrice + interest;
    // The fee is stated in parts per ten thousand and makes each share dearer. A price of 10 with
    // a fee of 3 becomes 10.003.
    if (C.BuyFeeOn)
        price *= 1 + DivideOrDefault(0, 10000, C.BuyFee);
    // The quotient is cut down to whole buy units: cash of 100,000 at 10.003 is enough for about
    // 9,997 shares, which gives 9,900 with a unit of 100. The leading 0 is the result to use when
    // no division is possible.
    for (TTreeRowData* r : Rows())
        SetValue(r, "EN_ENABLE_BUY", TruncToMultiple(C.BuyUnit, DivideOrDefault(0, price, Value(r, "EN_ENABLE_BALANCE"))));
}

// ---- weights and ticks ----------------------------------------------------------------------

void TfrmMultiEntGrid::RaiseAccountsChanged(QObject* Sender)
{
    // The flag is set before the callback and also without a listener. The listener receives the
    // new total, summed at this moment, so the rows must be complete before this is called.
    AccountsChanged = true;
    if (OnAccountsChanged)
        OnAccountsChanged(Sender, GetTotalAmount());
}

// Makes the ticks match the weight list exactly: accounts in the list are ticked and take its
// weight, the others are unticked and their ratio set to 0. CalcEntrustAmounts later reads the
// ratio when it weighs the accounts.
void TfrmMultiEntGrid::ApplyAccountStrategy(const std::vector<TAccountWeight>& Weights, const QString&)
{
    if (!kwtrqryEntrust->Active())
        return;
    // Read before the rollback object below switches the member off; reading it inside the block
    // would yield false and suppress the event.
    const bool notify = NotifyAccountChanges;
    bool changed = false;
    {
        const QScopedValueRollback<bool> internal(InternalUpdate, true);
        const QScopedValueRollback<bool> quiet(NotifyAccountChanges, false);
        const TTreePass pass(*kwtrqryEntrust, false);
        std::unordered_map<qint64, double> byUnit;
        // Account and unit are packed into one 64 bit key, the account in the upper half: account
        // 2 with unit 7 gives 8589934599. The unsigned cast stops a negative unit number from
        // spilling into the upper half. If a pair occurs twice, its last weight counts.
        for (const TAccountWeight& w : Weights)
            byUnit[(qint64(w.FundId) << 32) | quint32(w.AssetId)] = w.NormalWeight;
        for (TTreeRowData* r : Rows()) {
            const auto it = byUnit.find((qint64(Value(r, "L_FUND_ID")) << 32) | quint32(qint64(Value(r, "L_ASSET_ID"))));
            const bool on = it != byUnit.end();
            // Compared before the tick is overwritten. A new weight on an account that was already
            // ticked does not count as a change and raises no event.
            changed = changed || on != IsChecked(r);
            SetChecked(r, on);
            SetValue(r, "en_self_ratio", on ? it->second : 0);
        }
    }
    // Raised once, after the block has released the pass and restored the flags, since the event
    // sums the rows through a pass of its own.
    if (notify && changed)
        RaiseAccountsChanged(nullptr);
    dbgEntrust->viewport()->update();
}

// Sets the ticks of the account rows in one go and reports at most one change for the whole run.
// The amounts stay, unlike in ClickCheck, because InternalUpdate keeps that handler out.
void TfrmMultiEntGrid::CheckAll(bool Flag)
{
    if (!kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty())
        return;
    bool changed = false;
    {
        const QScopedValueRollback<bool> internal(InternalUpdate, true);
        const QScopedValueRollback<bool> quiet(NotifyAccountChanges, false);
        const TTreePass pass(*kwtrqryEntrust, false);
        for (TTreeRowData* r : Rows()) {
            changed = changed || IsChecked(r) != Flag;
            SetChecked(r, Flag);
        }
    }
    NotifyAccountChanges = true;
    if (changed)
        RaiseAccountsChanged(nullptr);
    dbgEntrust->viewport()->update();
}

// Sums the ticked lines without counting an account twice. For a ticked account with price rows of
// 300 (ticked) and 200 (unticked) the result is 300; the account's own amount is used only when it
// has no price rows. An unticked account adds nothing, whatever its price rows say.
double TfrmMultiEntGrid::GetTotalAmount()
{
    double sum = 0;
    if (!kwtrqryEntrust->Active())
        return sum;
    const TTreePass pass(*kwtrqryEntrust, true);
    for (TTreeRowData* r : Rows()) {
        if (!IsChecked(r))
            continue;
        bool priced = false;
        for (TjwTreeNode* c : r->Node->Children())
            if (c->RowData) {
                priced = true;
                if (IsChecked(c->RowData))
                    sum += Value(c->RowData, "EN_AMOUNT");
            }
        if (!priced)
            sum += Value(r, "EN_AMOUNT");
    }
    return sum;
}

// Reads the account rows alone, because the sellable amount belongs to the account and not to its
// price rows.
double TfrmMultiEntGrid::GetTotalEnableSale()
{
    double sum = 0;
    if (!kwtrqryEntrust->Active())
        return sum;
    const TTreePass pass(*kwtrqryEntrust, true);
    for (TTreeRowData* r : Rows())
        if (IsChecked(r))
            sum += Value(r, "EN_ENABLE_SALE");
    return sum;
}

// Applies a tick to a row and the price rows below it, and empties their order figures. This
// happens for ticking as well as unticking, so amounts from an earlier division do not survive a
// changed choice of accounts.
void TfrmMultiEntGrid::ClickCheck(TTreeRowData* Row, bool On)
{
    if (Loading || InternalUpdate || InCheckChange)
        return;
    {
        // Guards against re-entry: writing the ticks of the child rows can lead back into this
        // handler, which then returns at once.
        const QScopedValueRollback<bool> guard(InCheckChange, true);
        const auto clear = [this](TTreeRowData* r) {
            SetValue(r, "EN_AMOUNT", 0);
            SetValue(r, "en_entrust_price", 0);
            SetValue(r, "EN_BALANCE", 0);
            SetText(r, "C_PRICE_TYPE", QString());
            SetText(r, "C_PRICE_TYPE_KEY", QString());
        };
        for (TjwTreeNode* c : Row->Node->Children())
            if (c->RowData) {
                SetChecked(c->RowData, On);
                clear(c->RowData);
            }
        SetChecked(Row, On);
        clear(Row);
        PostTick();
    }
    // Only a row directly under the root is an account. Ticking a price row changes amounts but
    // not the choice of accounts, so it stays silent.
    if (NotifyAccountChanges && Row->Node && Row->Node->Parent() == kwtrqryEntrust->GetRootNode())
        RaiseAccountsChanged(this);
    dbgEntrust->viewport()->update();
}

// Fills two parallel lists: the same index gives the shown name in one and the complete key|name
// entry in the other. EditPriceType relies on this when it finds a name and takes the key at that
// position.
void TfrmMultiEntGrid::RefreshPriceTypeLists()
{
    PriceTypeNames.clear();
    PriceTypeKeys.clear();
    try {
        for (const QString& entry : PriceTypeEntries(ContextInfo)) {
            PriceTypeNames << entry.section(QLatin1Char('|'), 1, 1);
            PriceTypeKeys << entry;
        }
    } catch (const std::exception&) {
        // a pick list that cannot be read stays empty
    }
}

QString TfrmMultiEntGrid::FooterText(int Column) const
{
    // Column 0 holds the tick and has no figure to show.
    if (Column <= 0 || !kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty())
        return QString();
    return FooterFigure(Column, PriceStep);
}

// ---- dividing the order ----------------------------------------------------------------------

std::vector<TTreeRowData*> TfrmMultiEntGrid::PriceRows(TTreeRowData* Account) const
{
    return ChildRows(Account);
}

// Returns the lines that stand for orders. An account A without price rows and an account B with
// two of them give A, B1, B2. B itself is left out, since its amount is the sum of B1 and B2 and
// would be sent twice.
std::vector<TTreeRowData*> TfrmMultiEntGrid::EntrustRows() const
{
    std::vector<TTreeRowData*> rows;
    for (TTreeRowData* r : Rows()) {
        const std::vector<TTreeRowData*> prices = PriceRows(r);
        if (prices.empty())
            rows.push_back(r);
        else
            rows.insert(rows.end(), prices.begin(), prices.end());
    }
    return rows;
}

// Gives the account a row belongs to, and the row itself when it already is an account. Callers
// use this as a test: AccountOf(Row) != Row means that Row is a price row. A null row comes back
// as null.
TTreeRowData* TfrmMultiEntGrid::AccountOf(TTreeRowData* Row) const
{
    TjwTreeNode* parent = Row && Row->Node ? Row->Node->Parent() : nullptr;
    return parent && parent != kwtrqryEntrust->GetRootNode() && parent->RowData ? parent->RowData : Row;
}

void TfrmMultiEntGrid::DeletePriceRows()
{
    // The nodes go first and their records after them, so no node is left pointing to a deleted
    // record. Removing records from the end leaves the numbers of the account records as they
    // were.
    for (TTreeRowData* r : Rows())
        for (TTreeRowData* p : PriceRows(r))
            kwtrqryEntrust->DeleteNode(p->Node);
    // The price rows' records were added behind the accounts' own.
    while (qryEntrust->Active() && qryEntrust->RecordCount() > accountRecords_) {
        qryEntrust->Last();
        qryEntrust->Delete();
    }
}

// An account row with price rows shows their sums; the tree sums group rows only.
void TfrmMultiEntGrid::SumPriceRows(TTreeRowData* Account)
{
    // Without price rows the account keeps its own figures. Otherwise the ticked rows are added
    // up: 300 at 10 and 200 at 11 give an amount of 500 and, with no additions to the price, a
    // balance of 5,200. Must run after any change to a price row, because CashRoom and ShareRoom
    // read the account's sums.
    const std::vector<TTreeRowData*> prices = PriceRows(Account);
    if (prices.empty())
        return;
    double amount = 0, balance = 0;
    for (TTreeRowData* p : prices)
        if (IsChecked(p)) {
            amount += Value(p, "EN_AMOUNT");
            balance += Value(p, "EN_BALANCE");
        }
    SetValue(Account, "EN_AMOUNT", amount);
    SetValue(Account, "EN_BALANCE", balance);
    SetValue(Account, "en_old_balance", balance);
}

// Recalculates the whole grid: drops old price rows, derives price and total from the ticked
// accounts, divides the total and writes the shares back. The order of the steps matters, as each
// one reads what the one before has stored. A closed tree counts as success with nothing done.
bool TfrmMultiEntGrid::CalcEntrustAmounts(const TMultiEntrustInfo& Context, QString& Error)
{
    Error.clear();
    if (!kwtrqryEntrust->Active())
        return true;
    // A working copy, since the calculation adds its price and total to the context. It replaces
    // ContextInfo only at the end, so an exception on the way leaves the previous context in
    // force.
    TMultiEntrustInfo c = Context;
    const QScopedValueRollback<bool> internal(InternalUpdate, true);
    // Drawing resumes whatever the calculation meets.
    const TDrawingPaused frozen(dbgEntrust);
    {
        const TTreePass pass(*kwtrqryEntrust, true);
        // The sums of the old price rows go with them; the availability is given back.
        std::vector<std::pair<double, double>> noted;
        // The figures are noted by position and put back by position below, which relies on the
        // account rows keeping their order while the price rows are deleted.
        for (TTreeRowData* r : Rows())
            noted.emplace_back(Value(r, "EN_ENABLE_SALE"), Value(r, "EN_ENABLE_BUY"));
        // the rows not unticked are ticked
        DeletePriceRows();
        const std::vector<TTreeRowData*> rows = Rows();
        for (TTreeRowData* r : rows) {
            // Any text other than "false" or "0" counts as ticked, an empty one included. The tick
            // is then written out, so that IsChecked agrees for the steps that follow.
            const QString t = Text(r, "C_CHECK").trimmed().toLower();
            if (t != u"false" && t != u"0")
                SetChecked(r, true);
        }
        // the availability back on the account rows
        for (size_t i = 0; i < rows.size() && i < noted.size(); ++i) {
            SetValue(rows[i], "EN_ENABLE_SALE", noted[i].first);
            SetValue(rows[i], "EN_ENABLE_BUY", noted[i].second);
        }
        // the strategy's price and total over the ticked accounts
        double positions = 0, values = 0;
        for (TTreeRowData* r : rows)
            if (IsChecked(r)) {
                positions += Value(r, "l_current_amount");
                values += Value(r, "en_asset_value");
            }
        // Needs the sums over the ticked accounts and fills the price and total in c.
        // UpdateEnableBuy and DivideAmounts read these, so neither may move above this call.
        CalcPriceAndTotal(c, positions, values, cdsHanQinPrice);
        // the openable amounts at that price, unless a limit price is shown
        if (!c.LimitPriceShown)
            UpdateEnableBuy(c);
        // one entry per ticked account, weighed by the split rule, the total divided over them
        std::vector<TEntrustData> list;
        list.reserve(rows.size());
        for (TTreeRowData* r : rows) {
            if (!IsChecked(r))
                continue;
            TEntrustData e;
            e.l_fund_id = int(Value(r, "L_FUND_ID"));
            e.l_asset_id = int(Value(r, "L_ASSET_ID"));
            e.l_combi_id = int(Value(r, "L_COMBI_ID"));
            e.en_asset_value = Value(r, "en_asset_value");
            e.l_current_amount = Value(r, "l_current_amount");
            e.en_enable_sale = Value(r, "EN_ENABLE_SALE");
            e.en_enable_balance = Value(r, "EN_ENABLE_BALANCE");
            e.en_enable_buy = Value(r, "EN_ENABLE_BUY");
            e.en_self_ratio = Value(r, "en_self_ratio");
            e.vc_holder_id = Text(r, "VC_HOLDER_ID");
            e.vc_seat_id = Text(r, "VC_SEAT_ID");
            e.vc_broker_no = Text(r, "vc_broker_no");
            e.vc_broker_channel = Text(r, "vc_broker_channel");
            // The upper limit follows the side: cash for a buy, shares for a sale.
            e.en_limit = c.IsBuy ? e.en_enable_balance : e.en_enable_sale;
            // Comes after the other fields are filled, because the weight is worked out from the
            // entry itself.
            e.en_weight = DistributionWeight(c.TradeStrategy.vc_amount_distru, e);
            list.push_back(std::move(e));
        }
        // Sorting breaks the match between list position and grid row. That does no harm, as
        // WriteBackEntrusts finds the rows through the unit number.
        SortByLimit(list);
        QString typeName, typeKey;
        // A named price type is looked up only for this price mode in these two markets, with a
        // separate strategy code for each. In other cases, or when the code is unknown, both texts
        // reach DivideAmounts empty.
        if (c.TradeStrategy.vc_price_mode == u"3" && (c.MarketNo == u"1" || c.MarketNo == u"2")) {
            const QString code = c.MarketNo == u"1" ? c.TradeStrategy.vc_price_shanghai : c.TradeStrategy.vc_price_shenzhen;
            TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
            const REntrustPriceType* p = details.get() ? details->GetPriceType(c.MarketNo, c.EntrustDirection, code)
                                                       : nullptr;
            if (p) {
                typeName = GbkDecode(p->Name);
                typeKey = code + QLatin1Char('|') + typeName;
            }
        }
        DivideAmounts(list, c, GetTradeUnit(c), c.CalcTotal, cdsHanQinPrice, typeName, typeKey);
        WriteBackEntrusts(list, c);
    }
    // From here on, edits are checked against the calculated context and not the one passed in.
    ContextInfo = c;
    // the cursor back on the first line
    kwtrqryEntrust->First();
    return true;
}

// Carries the divided entries into the tree. An account with one entry takes the figures in its
// own row; one with several gets a price row for each entry and shows their sum.
void TfrmMultiEntGrid::WriteBackEntrusts(const std::vector<TEntrustData>& List, const TMultiEntrustInfo& C)
{
    // Snaps a price to the nearest step. With a step of 0.01, 10.016 becomes 1,002 steps and so
    // 10.02; the rounding to six places removes the binary remainder of the multiplication.
    // Without a step the price is left alone.
    const auto rounded = [&C](double price) {
        return C.PriceStep > 0 ? RoundHalfEven(C.PriceStep * std::round(price / C.PriceStep), 6) : price;
    };
    // Holds positions in List instead of copies, grouped by unit, so List must not change while
    // the map is in use.
    std::unordered_map<int, std::vector<size_t>> byUnit;
    for (size_t i = 0; i < List.size(); ++i)
        byUnit[List[i].l_asset_id].push_back(i);
    // One price row per priced entry of an account that trades at several prices.
    struct TPending {
        TTreeRowData* Account;
        size_t Entry;
    };
    std::vector<TPending> pending;
    std::vector<TTreeRowData*> plain;
    for (TTreeRowData* r : Rows()) {
        if (!IsChecked(r))
            continue;
        const auto it = byUnit.find(int(Value(r, "L_ASSET_ID")));
        if (it == byUnit.end())
            continue;
        std::vector<size_t> priced;
        // Entries without an amount do not open a price row: amounts of 300, 0 and 200 lead to two
        // rows, not three.
        for (size_t i : it->second)
            if (List[i].en_amount > 0)
                priced.push_back(i);
        if (priced.size() > 1)
            for (size_t i : priced)
                pending.push_back({r, i});
        else
            plain.push_back(r);
    }
    if (!pending.empty()) {
        // Taken before the rows are appended, since the count grows with them. Record numbers
        // start at 1: with 5 accounts the first price row is record 6 and the k-th pending entry,
        // counted from 0, is record 6 + k.
        const int first = qryEntrust->RecordCount() + 1;
        const int check = qryEntrust->FieldByName(QStringLiteral("C_CHECK")).Index();
        // The records are added in one batch and ticked from the start; without the records the
        // nodes created below would have nothing to refer to.
        qryEntrust->AppendRows(int(pending.size()), [&](int, TKwRowTexts& t) { t.Set(check, QStringLiteral("True")); });
        TDBTreeNode* root = kwtrqryEntrust->GetRootNode();
        for (size_t k = 0; k < pending.size(); ++k) {
            const TEntrustData& e = List[pending[k].Entry];
            TjwTreeNode* node = root->AddStockNode(pending[k].Account->Node, QString(), -1, first + int(k));
            TTreeRowData* p = node->RowData;
            SetChecked(p, true);
            SetValue(p, "L_FUND_ID", e.l_fund_id);
            SetValue(p, "L_ASSET_ID", e.l_asset_id);
            SetValue(p, "L_COMBI_ID", e.l_combi_id);
            SetValue(p, "EN_AMOUNT", e.en_amount);
            SetValue(p, "en_entrust_price", rounded(e.en_price));
            SetValue(p, "EN_BALANCE", FullPrice(C, e.en_price) * e.en_amount);
            SetValue(p, "en_old_balance", FullPrice(C, e.en_price) * e.en_amount);
            // Its own amount is given back to its room from the start.
            SetValue(p, "en_old_amount", e.en_amount);
            SetText(p, "C_PRICE_TYPE", e.vc_price_type);
            SetText(p, "C_PRICE_TYPE_KEY", e.vc_price_type_key);
            SetText(p, "VC_HOLDER_ID", e.vc_holder_id);
            SetText(p, "VC_SEAT_ID", e.vc_seat_id);
            SetText(p, "vc_broker_no", e.vc_broker_no);
            SetText(p, "vc_broker_channel", e.vc_broker_channel);
        }
    }
    // the whole tree open
    kwtrqryEntrust->FullExpand(true);
    // The last entry of a unit wins.
    for (TTreeRowData* r : plain)
        for (size_t i : byUnit[int(Value(r, "L_ASSET_ID"))]) {
            const TEntrustData& e = List[i];
            SetValue(r, "EN_AMOUNT", e.en_amount);
            SetValue(r, "en_entrust_price", rounded(e.en_price));
            // Calculated from the price just stored, so the balance agrees with the rounded price
            // the user sees and not with the raw one.
            SetValue(r, "EN_BALANCE", FullPrice(C, Value(r, "en_entrust_price")) * e.en_amount);
            SetValue(r, "en_old_balance", Value(r, "EN_BALANCE"));
            SetText(r, "C_PRICE_TYPE", e.vc_price_type);
            SetText(r, "C_PRICE_TYPE_KEY", e.vc_price_type_key);
        }
    // the tick the lines' price editors step by
    PriceStep = C.PriceStep;
    // each account's price rows captioned in turn and summed into it
    for (TTreeRowData* r : Rows()) {
        // Numbering restarts for every account, so each has its own 价格1, 价格2 and so on.
        int n = 1;
        for (TTreeRowData* p : PriceRows(r))
            p->Node->Caption = QStringLiteral("价格") + QString::number(n++);
        SumPriceRows(r);
    }
}

void TfrmMultiEntGrid::SellAll(const TMultiEntrustInfo& C)
{
    if (!kwtrqryEntrust->Active())
        return;
    {
        const TTreePass pass(*kwtrqryEntrust, true);
        for (TTreeRowData* r : EntrustRows()) {
            if (!IsChecked(r))
                continue;
            // Reads the sellable amount from the account, as price rows do not carry it, and cuts
            // it to whole trade units: 1,250 with a unit of 100 becomes 1,200.
            const double amount = TruncToMultiple(C.TradeUnit, Value(AccountOf(r), "EN_ENABLE_SALE"));
            // A result that is not a finite number would spread into every sum, so 0 is stored in
            // its place.
            SetValue(r, "EN_AMOUNT", std::isfinite(amount) ? amount : 0);
            SetValue(r, "EN_BALANCE", RoundHalfEven(FullPrice(C, Value(r, "en_entrust_price")) * Value(r, "EN_AMOUNT"), 2));
            SetValue(r, "en_old_amount", Value(r, "EN_AMOUNT"));
        }
        // Done after the loop, when all the lines have their new amounts.
        for (TTreeRowData* r : Rows())
            SumPriceRows(r);
    }
    dbgEntrust->viewport()->update();
}

// ---- editing a row ---------------------------------------------------------------------------

double TfrmMultiEntGrid::CashRoom(TTreeRowData* Row) const
{
    // The cash left for this row: what is available, less what the account already uses, plus the
    // row's own former balance. With 10,000 available, 8,000 used by the account and 3,000 of that
    // by this row, the room is 5,000.
    TTreeRowData* a = AccountOf(Row);
    return Value(a, "EN_ENABLE_BALANCE") - Value(a, "EN_BALANCE") + Value(Row, "en_old_balance");
}

double TfrmMultiEntGrid::ShareRoom(TTreeRowData* Row) const
{
    // The same idea for shares: 1,000 sellable, 900 assigned in the account and 400 of those in
    // this row leave 500.
    TTreeRowData* a = AccountOf(Row);
    return Value(a, "EN_ENABLE_SALE") - Value(a, "EN_AMOUNT") + Value(Row, "en_old_amount");
}

// A buy's balance against the cash: the room of a price row as a plain number, the shown cash
// of an account row.
QString TfrmMultiEntGrid::CashFault(TTreeRowData* Row, double Balance) const
{
    // An empty result means that the balance fits. For a price row the room already gives back its
    // own old balance, so typing the same amount again passes. An account row is measured against
    // the full cash, because its new balance replaces the old one.
    if (AccountOf(Row) != Row) {
        const double room = CashRoom(Row);
        if (FloatGreater(Balance, room))
            return QStringLiteral("委托金额超过可用金额[") + QString::number(room, 'g', 15) + QLatin1Char(']');
    } else if (FloatGreater(Balance, Value(Row, "EN_ENABLE_BALANCE"))) {
        return QStringLiteral("委托金额超过可买金额[") + ShownText(Row, "EN_ENABLE_BALANCE") + QLatin1Char(']');
    }
    return QString();
}

// Writes an amount that has passed the checks. The old values become the baseline for the next
// edit's room, and the account's sum is refreshed last, since it reads the row just changed.
void TfrmMultiEntGrid::StoreAmount(TTreeRowData* Row, double Amount)
{
    SetValue(Row, "EN_AMOUNT", Amount);
    // The balance follows the amount only for edits of the user; during a load or an internal
    // update the balance present in the row is kept.
    if (TrackAmountChanges && !InternalUpdate) {
        SetValue(Row, "EN_BALANCE", RoundHalfEven(FullPrice(ContextInfo, Value(Row, "en_entrust_price")) * Amount, 2));
        SetValue(Row, "en_old_amount", Amount);
    }
    SetValue(Row, "en_old_balance", Value(Row, "EN_BALANCE"));
    SumPriceRows(AccountOf(Row));
    dbgEntrust->viewport()->update();
}

// Counterpart of StoreAmount for a price. The amount does not change, so en_old_amount is left as
// it is.
void TfrmMultiEntGrid::StorePrice(TTreeRowData* Row, double Price)
{
    SetValue(Row, "en_entrust_price", Price);
    SetValue(Row, "EN_BALANCE", RoundHalfEven(FullPrice(ContextInfo, Price) * Value(Row, "EN_AMOUNT"), 2));
    SetValue(Row, "en_old_balance", Value(Row, "EN_BALANCE"));
    SumPriceRows(AccountOf(Row));
    dbgEntrust->viewport()->update();
}

// Writes a complete line at once: price type, price and amount with the balance and baselines that
// belong to them. It does not look at TrackAmountChanges or InternalUpdate, so the balance is
// recalculated in every case.
void TfrmMultiEntGrid::TakeBackRow(TTreeRowData* Row, const QString& PriceType, const QString& TypeKey, double Price,
                                   double Amount)
{
    SetText(Row, "C_PRICE_TYPE", PriceType);
    SetText(Row, "C_PRICE_TYPE_KEY", TypeKey);
    SetValue(Row, "en_entrust_price", Price);
    SetValue(Row, "EN_AMOUNT", Amount);
    SetValue(Row, "EN_BALANCE", RoundHalfEven(FullPrice(ContextInfo, Price) * Amount, 2));
    SetValue(Row, "en_old_amount", Amount);
    SetValue(Row, "en_old_balance", Value(Row, "EN_BALANCE"));
    SumPriceRows(AccountOf(Row));
    dbgEntrust->viewport()->update();
}

// Checks a typed amount and stores it only when no message has come up. On false the row still has
// its old amount.
bool TfrmMultiEntGrid::EditAmount(TTreeRowData* Row, const QString& Typed)
{
    const TMultiEntrustInfo& c = ContextInfo;
    QString m;
    bool ok = true;
    const QString text = RemoveCommas(Typed).trimmed();
    // Empty input reads as 0 and is refused further down by the test for a positive amount.
    // Thousands separators go first, so "1,200" is accepted as 1200.
    const double value = text.isEmpty() ? 0 : text.toDouble(&ok);
    double a = 0;
    if (!ok) {
        m = QStringLiteral("请输入正确的委托数量！");
    } else {
        // Cut down before the checks, which therefore judge the amount that would really be
        // stored. With a unit of 100, 1,250 passes as 1,200, while 50 becomes 0 and is refused.
        a = c.TradeUnit > 0 ? TruncToMultiple(c.TradeUnit, value) : value;
        // The tests form a chain, and the first that fails supplies the message. The negated
        // comparison below also catches a value that is not a number, for which a plain test for 0
        // or less would be false.
        if (a >= 1e12)
            m = QStringLiteral("委托数量必须小于1,000,000,000,000");
        else if (!(a > 0))
            m = QStringLiteral("委托数量必须大于0");
        else if (c.IsBuy && c.CheckEnableBalance == u"1")
            m = CashFault(Row, FullPrice(c, Value(Row, "en_entrust_price")) * a);
        else if (!c.IsBuy && c.CheckEnableAmount == u"1") {
            // A price row may use only what its sister rows leave over; an account row is compared
            // with the whole sellable amount.
            if (AccountOf(Row) != Row) {
                const double room = ShareRoom(Row);
                if (FloatGreater(a, room))
                    m = QStringLiteral("委托数量超过可卖数量[") + QString::number(room, 'g', 15) + QLatin1Char(']');
            } else if (FloatGreater(a, Value(Row, "EN_ENABLE_SALE"))) {
                m = QStringLiteral("委托数量超过可卖数量[") + ShownText(Row, "EN_ENABLE_SALE") + QLatin1Char(']');
            }
        }
    }
    if (!m.isEmpty()) {
        ShowMessageBox(m, QStringLiteral("提示"));
        return false;
    }
    StoreAmount(Row, a);
    return true;
}

// Runs a typed price through the checks one after another and stores it only if none objects.
// Later checks are skipped once a message is set, so the user sees the first fault alone.
bool TfrmMultiEntGrid::EditPrice(TTreeRowData* Row, const QString& Typed)
{
    const TMultiEntrustInfo& c = ContextInfo;
    double p = 0;
    QString m = TypedPriceFault(Row, Typed, c.MarketNo, c.EntrustDirection, p);
    if (m.isEmpty()) {
        // A price of 0 is tested for cash with the quoted price. It does not get through, since
        // the next test demands a price above 0, but a lack of cash is reported first.
        if (c.IsBuy && c.CheckEnableBalance == u"1")
            m = CashFault(Row, FullPrice(c, p == 0 ? c.QuotePrice : p) * Value(Row, "EN_AMOUNT"));
        if (m.isEmpty() && !(p > 0))
            m = QStringLiteral("委托价格必须大于0！");
    }
    // Asks about the price limits; this asset class is exempt. The call can end in a question to
    // the user, and for that reason it comes after the simpler tests.
    if (m.isEmpty() && c.AssetClass != u"6") {
        if (PriceLimitDeclined(c.PriceStep, c.DownLimitPrice, c.UpLimitPrice, p, m))
            return false;  // the question was answered no: the old price stays, nothing said
    }
    if (m.isEmpty() && !IsPriceTickValid(c.InterCode, p))
        m = QStringLiteral("委托价格必须为最小价差的整数倍！");
    if (!m.isEmpty()) {
        ShowMessageBox(m, QStringLiteral("提示"));
        return false;
    }
    StorePrice(Row, p);
    return true;
}

// Takes a price type by its shown name, checks the cash it would need, then stores the name and,
// for an edit by the user, its key.
bool TfrmMultiEntGrid::EditPriceType(TTreeRowData* Row, const QString& Typed)
{
    const TMultiEntrustInfo& c = ContextInfo;
    // Rebuilt first, so that the position found below refers to the list for the current context.
    RefreshPriceTypeLists();
    const QString n = Typed.trimmed();
    const int at = PriceTypeNames.indexOf(n);
    QString m;
    // The limit price name is accepted even if the list does not have it; the position is then -1,
    // a case the code below has to handle.
    if (n != u"限价" && at < 0) {
        m = QStringLiteral("请输入合法的价格类型");
    } else if (c.IsBuy && c.CheckEnableBalance == u"1") {
        // "限价" outside the list is the limit price itself.
        const QString code = at >= 0 ? PriceTypeKeys.at(at).section(QLatin1Char('|'), 0, 0) : QStringLiteral("0");
        QString flag;
        GetDirectionDetailFlag(c.MarketNo, c.EntrustDirection, code, flag);
        // A type flagged "1" is valued at the quoted price, the others at the price in the row.
        const double price = flag == u"1" ? c.QuotePrice : Value(Row, "en_entrust_price");
        m = CashFault(Row, FullPrice(c, price) * Value(Row, "EN_AMOUNT"));
    }
    if (!m.isEmpty()) {
        ShowMessageBox(m, QStringLiteral("提示"));
        return false;
    }
    SetText(Row, "C_PRICE_TYPE", n);
    // An internal update stores the name and stops here; key and price are written by the code
    // that started the update.
    if (InternalUpdate)
        return true;
    // When the helper reports true, the quoted price replaces the row's own, and StorePrice brings
    // the balance and the account's sum into line.
    if (TakePriceTypeKey(Row, at, c.MarketNo, c.EntrustDirection))
        StorePrice(Row, c.QuotePrice);
    return true;
}

// ---- checking and sending -------------------------------------------------------------------

QString TfrmMultiEntGrid::ShownText(TTreeRowData* Row, const char* Field) const
{
    // Prefers the text as formatted in the grid, so a message quotes the figure the user sees. A
    // row that is not visible has no cell, and the stored text is used.
    const int row = Row->Node ? Row->Node->VisibleRowOf() : -1;
    return row >= 0 ? link_->Model()->CellText(row, ColumnOf(Field)) : Text(Row, Field);
}

QString TfrmMultiEntGrid::RowLabel(TTreeRowData* Row) const
{
    const QString fund = FundName(int(Value(Row, "L_FUND_ID")), TNameFallback::Code);
    // In this account mode the account name alone identifies a row; otherwise the unit number is
    // added.
    if (AccountMode == 1)
        return QStringLiteral("账户[") + fund + QLatin1Char(']');
    return QStringLiteral("账户[") + fund + QStringLiteral("]单元[") + QString::number(qint64(Value(Row, "L_ASSET_ID"))) +
           QLatin1Char(']');
}

int TfrmMultiEntGrid::CheckEntrusts(const TMultiEntrustInfo& C)
{
    // A closed tree gives -1, the same value SendGridEntrusts returns when it does not send.
    if (!kwtrqryEntrust->Active())
        return -1;
    return CheckSendLines(EntrustRows(), GetTradeUnit(C), C.IsBuy, C.EntrustDirection);
}

// Builds the orders from the ticked lines, has them confirmed if asked to, shuffles them and sends
// them. Any -1 after the orders are built leaves SentEntrusts empty. LoadAccounts and a division
// or manual entry must have filled the rows first.
int TfrmMultiEntGrid::SendGridEntrusts(const TMultiEntrustInfo& C, const RMultiSingleEntrustParam&, bool Confirm,
                                       bool Results)
{
    if (!kwtrqryEntrust->Active())
        return -1;
    // a fresh send: nothing sent and no results yet
    SecondConfirm = Confirm;
    ShowResults = Results;
    SentEntrusts.clear();
    ClearSendResults();
    const std::function<int()> next = RandomDraw();
    QString op;
    GetOperatorNo(op);
    // The date comes from the server, so a wrong clock on the workstation does not affect the
    // validity dates.
    const int today = GetServerDateNum();
    TMultiEntrustList pairs;
    // one order per checked line, cut to the size limit of one order
    {
        const TTreePass pass(*kwtrqryEntrust, true);
        dsNextTradeDay.clear();
        for (TTreeRowData* r : EntrustRows()) {
            // An amount is cut to whole shares before the test, so 0.5 counts as 0 and the line is
            // skipped.
            if (!IsChecked(r) || qint64(Value(r, "EN_AMOUNT")) <= 0)
                continue;
            const int fund = int(Value(r, "L_FUND_ID"));
            // The trade day is worked out once per account and reused for its further lines and
            // pieces.
            auto day = std::find_if(dsNextTradeDay.begin(), dsNextTradeDay.end(),
                                    [fund](const TNextTradeDay& d) { return d.ifundid == fund; });
            if (day == dsNextTradeDay.end()) {
                TNextTradeDay d;
                d.ifundid = fund;
                d.bNextDate = IsMarketDayOver(ContextInfo.MarketNo.isEmpty() ? C.MarketNo : ContextInfo.MarketNo, fund);
                d.ibegindate = today;
                // Once the market's day is over, the order is valid up to the following trade day
                // and is marked as a next day order below.
                d.ienddate = d.bNextDate ? OffsetTradeDate(today, 1, C.MarketNo, 1) : today;
                dsNextTradeDay.push_back(d);
                // Adding an element can move the vector's storage, which makes the old iterator
                // invalid, so it is taken anew.
                day = dsNextTradeDay.end() - 1;
            }
            const QString typeKey = Text(r, "C_PRICE_TYPE_KEY");
            const QString priceType = typeKey.section(QLatin1Char('|'), 0, 0).trimmed();
            // One line without a price type stops the whole send; orders already built for earlier
            // lines are dropped, so no partial list can go out.
            if (priceType.isEmpty()) {
                // Puts the cursor on the line in question. Visible rows count from 0 and record
                // numbers from 1, hence the added 1.
                kwtrqryEntrust->SetRecNo(r->Node->VisibleRowOf() + 1);
                ShowMessageBox(QStringLiteral("请选择价格类型。"), QStringLiteral("提示"));
                SentEntrusts.clear();
                return -1;
            }
            const double total = double(qint64(Value(r, "EN_AMOUNT")));
            double limit = 0;
            const bool split = GetSplitLimit(C.SplitStrategy, C.AssetClass, total, C.BuyUnit, limit);
            // A piece smaller than the buy unit could not be ordered, so a limit of 50 with a unit
            // of 100 is raised to 100.
            if (split && FloatLess(limit, C.BuyUnit))
                limit = C.BuyUnit;
            const double price = Value(r, "en_entrust_price");
            // Every piece becomes an order of its own, with the price, type and dates of the line
            // it came from.
            for (double piece : SplitPieces(total, split, limit)) {
                auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
                e->l_operator_no = op.trimmed().toInt();
                e->l_fund_id = fund;
                e->l_asset_id = int(Value(r, "L_ASSET_ID"));
                e->l_basecombi_id = int(Value(r, "L_COMBI_ID"));
                e->c_market_no = C.MarketNo.left(1);
                e->vc_report_code = C.ReportCode;
                e->vc_report_seat = Text(r, "VC_SEAT_ID");
                e->vc_stockholder_id = Text(r, "VC_HOLDER_ID");
                e->c_launch_flag = QStringLiteral("3");
                e->c_entrust_direction = C.EntrustDirection.left(1);
                e->l_entrust_amount = int(piece);
                e->en_entrust_price = price;
                e->c_price_type = priceType;
                e->c_invest_type = e->c_fair_flag = e->c_busin_class = e->c_last_record = e->c_dma = QStringLiteral("1");
                e->vc_broker_no = Text(r, "vc_broker_no");
                e->vc_channel_no = Text(r, "vc_broker_channel");
                e->l_valid_date = day->ibegindate;
                e->l_market_valid_date = day->ienddate;
                e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = e->iOverInstProcess = 1;
                e->judgecashavailable = C.CheckEnableBalance.toInt();
                e->judgesecravailable = C.CheckEnableAmount.toInt();
                e->c_append_entrust = e->vc_confirm_no = QStringLiteral("0");
                // Uses the whole number stored as the order amount, so the balances of the pieces
                // match what is really ordered.
                e->en_balance = double(int(piece)) * FullPrice(C, price);
                e->vc_remark.clear();
                e->c_nextday_trade = day->bNextDate ? QStringLiteral("1") : QStringLiteral("0");
                GetTimeInForce(e->c_price_type, e->c_market_no, e->vc_valid_type);
                // Each order exists twice: pairs is reordered below, while SentEntrusts owns the
                // records that are sent. Both grow together, so they have the same length and
                // order up to the shuffle.
                auto w = std::make_unique<TMULTIENTRUST>();
                CopySingleEntrust(*w->SingleEntrObj, *e);
                w->en_instr_price = 0;
                w->RandomNum = next();
                pairs.push_back(std::move(w));
                SentEntrusts.push_back(std::move(e));
            }
        }
    }
    // nothing to send
    if (SentEntrusts.empty()) {
        ShowMessageBox(QStringLiteral("委托总量为0，无法下达委托！"), QStringLiteral("提示"));
        return -1;
    }
    // the operator confirms the whole list, or nothing goes out
    if (SecondConfirm) {
        // The number of orders, the text for a single order and the rows for a list are passed in;
        // the lambdas read SentEntrusts, which is not empty at this point.
        const bool ok = ConfirmSend(
            SentEntrusts.size(), [this] { return BuildEntrustConfirmText(*SentEntrusts.front(), true, AccountMode != 1); },
            [this](QString& Title) {
                std::vector<const TIN_SINGLE_ENTRUST*> list;
                for (const auto& e : SentEntrusts)
                    list.push_back(e.get());
                const TConfirmRows rows = BuildEntrustConfirmRows(list);
                Title = orders::multialloc::ConfirmSummary(rows.Buys, rows.Sells);
                return rows;
            },
            QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^委托金额|85|2"));
        if (!ok) {
            SentEntrusts.clear();
            return -1;
        }
    }
    // the orders go out grouped by asset, in random order
    if (!GroupMultiEntrustsByAsset(pairs, C.IsBuy, false))
        ShowMessageBox(QStringLiteral("随机排序错误"), QStringLiteral("提示"));
    // Carries the new order over by copying contents position by position. The records in
    // SentEntrusts stay where they are and only their values change. If the grouping failed, the
    // user has been told and the send goes on.
    for (size_t i = 0; i < pairs.size() && i < SentEntrusts.size(); ++i)
        CopySingleEntrust(*SentEntrusts[i], *pairs[i]->SingleEntrObj);
    // paint the window before the wait
    repaint();
    // Cover and wait cursor are set immediately before the send and taken back in WMUser1033.
    ShowBusy();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DoSendEntrusts();
    // The send runs to its end inside the call above, so results have been shown and OnSendDone
    // has been called by now. The 0 says that a send was attempted, not that the orders were
    // accepted; that is what the value given to OnSendDone is for.
    return 0;
}

// Sends the records and turns the outcome into a code: 1 for success, 2 for a reported error, and
// the initial 10 when an exception ended the attempt. The code is passed on outside the try block,
// so cursor and cover are restored after an exception too.
void TfrmMultiEntGrid::DoSendEntrusts()
{
    int code = 10;
    try {
        std::vector<TIN_SINGLE_ENTRUST*> send;
        for (const auto& e : SentEntrusts)
            send.push_back(e.get());
        TQuietResult out;
        const int r = SendEntrustsQuiet(send, out, StatusLines);
        TakeSendOutcome(out);
        // Rebuilt for each send. Orders without a serial number are left out, as there would be
        // nothing to follow them by.
        dssubscribedata.clear();
        for (const auto& e : SentEntrusts)
            if (e->l_entrust_serial_no != 0)
                dssubscribedata.push_back({e->l_entrust_serial_no, e->l_batch_serial_no, double(e->l_entrust_amount),
                                           e->en_balance, 0, 0, double(e->l_asset_id), double(e->l_fund_id),
                                           double(e->l_report_serial_no)});
        code = r == 0 ? 1 : 2;
    } catch (const std::exception& e) {
        ExceptionText = QString::fromUtf8(e.what());
    }
    WMUser1033(code);
}

// Finishes a send whatever its outcome. Cursor and cover are taken away first, so a message box
// does not appear behind the cover or under a wait cursor.
void TfrmMultiEntGrid::WMUser1033(int Code)
{
    QApplication::restoreOverrideCursor();
    HideBusy();
    // Stays -1 for both error codes, so the listener gets a value from ShowSendResults only after
    // a successful call.
    int result = -1;
    if (Code == 1)
        result = ShowSendResults();
    else if (Code == 2)
        ShowMessageBox(QStringLiteral("委托出错:") + LastErrorText, QStringLiteral("提示"));
    else
        ShowMessageBox(ExceptionText, QStringLiteral("提示"));
    if (OnSendDone)
        OnSendDone(result);
    Sending = false;
}

// Empties the order figures of a row. The tick is kept, so the account remains chosen for the next
// order.
void TfrmMultiEntGrid::ClearEntrustRow(TTreeRowData* Row)
{
    SetValue(Row, "EN_AMOUNT", 0);
    SetValue(Row, "en_entrust_price", 0);
    SetValue(Row, "EN_BALANCE", 0);
    SetText(Row, "C_PRICE_TYPE", QString());
    SetText(Row, "C_PRICE_TYPE_KEY", QString());
}

// Shows the outcome and clears lines that are done. InternalUpdate is held meanwhile, so the
// clearing is not handled as edits by the user.
int TfrmMultiEntGrid::ShowSendResults()
{
    const TTreePass pass(*kwtrqryEntrust, true);
    const QScopedValueRollback<bool> internal(InternalUpdate, true);
    // The shared routine decides what to show and calls back for the parts that need the grid: the
    // text for a single order, clearing everything, or clearing the accepted lines.
    return ShowSendResultsOf(
        SentEntrusts.size(),
        [this](int Kind, bool Units) {
            return Kind == 1 ? BuildEntrustResultText(*SentEntrusts.front(), 1, 0, QString(), true, Units)
                             : BuildEntrustResultText(*SentEntrusts.front(), 2, LastErrorCode, LastErrorText, true, Units);
        },
        {ContextInfo.InterCode, ContextInfo.MarketNo, ContextInfo.EntrustDirection, ContextInfo.StockName,
         ContextInfo.ReportCode},
        [this] {
            // Clears accounts and price rows alike, so no sums have to be formed afterwards.
            for (TTreeRowData* r : Rows()) {
                for (TTreeRowData* p : PriceRows(r))
                    ClearEntrustRow(p);
                ClearEntrustRow(r);
            }
        },
        [this](const QSet<QString>& Accepted, bool Units) {
            // The set holds unit or account numbers, depending on Units, and the lookup has to use
            // the same kind. Lines not in the set keep their figures.
            for (TTreeRowData* r : EntrustRows())
                if (Accepted.contains(QString::number(qint64(Value(r, Units ? "L_ASSET_ID" : "L_FUND_ID")))))
                    ClearEntrustRow(r);
            // Clearing single price rows leaves the account's sum out of date. With 300 accepted
            // and 200 not, the account goes from 500 to 200.
            for (TTreeRowData* r : Rows())
                SumPriceRows(r);
        });
}

// Creates the grid with Panel as its owner and then fits it into that panel. The returned pointer
// lets the caller set the callbacks and load the accounts.
TfrmMultiEntGrid* CreateMultiEntGrid(QWidget* Panel, QWidget*)
{
    auto* grid = new TfrmMultiEntGrid(Panel);
    EmbedFormInTab(grid, Panel);
    return grid;
}

}  // namespace orders::multiaccount
