/*
 * Keeps the tree of accounts behind one futures order placed for many accounts, splits a total
 * over them and sends the resulting orders. LoadAccounts fills the rows, SetEntrustInfo adds
 * margin or closable lots and the deposit ratio, and the calculations build on those figures, so
 * the calls come in that order. A calculated share lands on the account's row, or on sub-lines
 * when it falls into several entries. Edits are stored on a line and summed back into its account.
 * SendLines turns ticked leaves into orders and SubmitLines hands them over; EntrustInfo, Order
 * and the Busy flag are shared throughout.
 */
#include "futures/quick/frmmultifutureentgrid.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/windowmessages.h"
#include "futures/services/futurepublic.h"
#include "futures/services/futuresend.h"
#include "orders/multiaccount/detailgrid.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/services/entrust/splitamount.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/send/sendentrusts.h"

#include <QScopedValueRollback>
#include <QApplication>
#include <QCoreApplication>
#include <QSet>
#include <QTime>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>

namespace futures {

namespace {

// The grid's columns in their order, then the fields without a column.
const orders::multiaccount::TDetailField kFields[] = {
    {"C_CHECK", kwfield::ftBoolean, 0, "选", "", false},
    {"EN_AMOUNT", kwfield::ftFloat, 0, "委托数量", "#,##0", false},
    {"en_entrust_price", kwfield::ftFloat, 0, "委托价格", "", false},
    {"en_future_balance", kwfield::ftFloat, 0, "合约金额", "#,##0.00", false},
    {"en_future_deposit", kwfield::ftFloat, 0, "合约保证金", "#,##0.00", false},
    {"EN_ENABLE_BUY", kwfield::ftFloat, 0, "可开仓数量", "", false},
    {"EN_ENABLE_SALE", kwfield::ftFloat, 0, "可平仓数量", "", false},
    {"EN_ENABLE_BALANCE", kwfield::ftFloat, 0, "可用保证金", "#,##0.00", false},
    {"l_current_amount", kwfield::ftFloat, 0, "持仓数量", "#,##0", false},
    {"l_cur_long_amount", kwfield::ftFloat, 0, "多仓数量", "#,##0", true},
    {"l_cur_short_amount", kwfield::ftFloat, 0, "空仓数量", "#,##0", true},
    {"en_asset_value", kwfield::ftFloat, 0, "单元净值", "#,##0.00", true},
    {"VC_HOLDER_ID", kwfield::ftString, 20, "", "", false},
    {"VC_SEAT_ID", kwfield::ftString, 8, "", "", false},
    {"vc_broker_no", kwfield::ftString, 16, "", "", false},
    {"vc_broker_channel", kwfield::ftString, 16, "", "", false},
    {"L_COMBI_ID", kwfield::ftFloat, 0, "", "", true},
    {"C_PRICE_TYPE", kwfield::ftString, 40, "价格类型", "", false},
    {"C_PRICE_TYPE_KEY", kwfield::ftString, 40, "", "", false},
    {"L_ASSET_ID", kwfield::ftFloat, 0, "", "", true},
    {"L_FUND_ID", kwfield::ftFloat, 0, "账户", "", true},
    {"en_future_ratio", kwfield::ftFloat, 0, "保证金比例", "", false},
    {"EN_BALANCE", kwfield::ftFloat, 0, "", "", false},
    {"en_self_ratio", kwfield::ftFloat, 0, "", "", false},
    {"en_old_amount", kwfield::ftFloat, 0, "", "", false},
    {"en_old_balance", kwfield::ftFloat, 0, "", "", false},
};

// The fields that are never shown.
const char* const kHidden[] = {"l_current_amount",  "VC_HOLDER_ID",  "VC_SEAT_ID",       "vc_broker_no",
                               "vc_broker_channel", "L_COMBI_ID",    "C_PRICE_TYPE_KEY", "L_ASSET_ID",
                               "EN_BALANCE",        "en_self_ratio", "en_old_amount",    "en_old_balance"};

// An empty result means nothing is wrong. The case with both values empty is tested first, because
// either single test would otherwise answer before it and name just one of the two gaps.
QString ChannelMessage(const QString& Channel, const QString& Holder)
{
    if (Channel.isEmpty() && Holder.isEmpty())
        return QStringLiteral("交易通道与股东未设置");
    if (Channel.isEmpty())
        return QStringLiteral("交易通道未设置");
    if (Holder.isEmpty())
        return QStringLiteral("股东未设置");
    return QString();
}

}  // namespace

// Order is created before setupUi and stays for the life of the window; the calculations read
// Order->Multiplier without testing the pointer.
TfrmMultiFutureEntGrid::TfrmMultiFutureEntGrid(QWidget* owner)
    : TfrmMultiEntGridBase(owner), Order(std::make_unique<orders::TFutureEntrust>())
{
    setupUi();
}

// The tree is closed in this destructor's body, while Order and the other members of this class
// still exist; they are destroyed after it.
TfrmMultiFutureEntGrid::~TfrmMultiFutureEntGrid()
{
    kwtrqryEntrust->Close();
}

// Columns are addressed by field name through ColumnOf, so moving an entry of kFields moves its
// column without changing the widths and rules set here.
void TfrmMultiFutureEntGrid::setupUi()
{
    setObjectName(QStringLiteral("frmMultiFutureEntGrid"));
    SetCaption(QStringLiteral("委托明细"));
    BuildTree(QStringLiteral("MultiFutureEntrust01"), kFields,
              {QStringLiteral("EN_AMOUNT"), QStringLiteral("EN_FUTURE_BALANCE"), QStringLiteral("EN_FUTURE_DEPOSIT"),
               QStringLiteral("EN_ENABLE_BUY"), QStringLiteral("EN_ENABLE_SALE"), QStringLiteral("L_CURRENT_AMOUNT"),
               QStringLiteral("L_CUR_LONG_AMOUNT"), QStringLiteral("L_CUR_SHORT_AMOUNT")});
    // An account row's change never spreads to its sub-lines.
    kwtrqryEntrust->SetOnShareValue(
        [](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType, TjwTreeField*, double, double, double, double, double&) {});
    // Names the four columns a user may change. A new editable column has to be added here and, if
    // it should stand out when selected, in HighlightColour as well.
    LinkGrid([this](int, int column) {
        return column == ColumnOf("C_CHECK") || column == ColumnOf("EN_AMOUNT") || column == ColumnOf("en_entrust_price") ||
               column == ColumnOf("C_PRICE_TYPE");
    });
    // The price types on offer depend on the market and direction in EntrustInfo, which can change
    // between clicks, so the lists are read again at each click.
    connect(dbgEntrust, &QTreeView::clicked, this, [this] { FillPriceTypeLists(); });
    // back is an output argument: it is overwritten for selected cells only, and the others keep
    // the colour they came with.
    link_->OnGetCellParams = [this](int, int column, bool selected, QFont&, QColor& back, QColor&) {
        if (selected)
            back = HighlightColour(column);
    };
    // Column 0 carries the counting text of FooterText, which reads from the left; the other
    // columns carry figures and are aligned right.
    link_->OnFooterCell = [this](int column, Qt::Alignment& align) {
        align = column == 0 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter;
        return FooterText(column);
    };
    dbgEntrust->setColumnWidth(ColumnOf("C_CHECK"), 23);
    dbgEntrust->setColumnWidth(ColumnOf("EN_AMOUNT"), 74);
    dbgEntrust->setColumnWidth(ColumnOf("EN_ENABLE_BUY"), 90);
    dbgEntrust->setColumnWidth(ColumnOf("EN_ENABLE_BALANCE"), 115);
    dbgEntrust->setColumnWidth(ColumnOf("en_asset_value"), 151);
    dbgEntrust->setColumnWidth(ColumnOf("C_PRICE_TYPE"), 87);
    dbgEntrust->setColumnWidth(ColumnOf("L_FUND_ID"), 71);
    // Hidden is not unused: the holder, seat, broker and unit of a row are read from these fields
    // when the orders are built, so they must stay in kFields.
    for (const char* f : kHidden)
        SetColumnVisible(f, false);
}

void TfrmMultiFutureEntGrid::showEvent(QShowEvent* e)
{
    TfrmBaseDock::showEvent(e);
    ShowAccountMode();
    raise();
    // A window shown again starts ready to send, whatever state the last send left the flag in.
    Sending = false;
}

bool TfrmMultiFutureEntGrid::ColumnShown(const char* Field) const
{
    return !dbgEntrust->isColumnHidden(ColumnOf(Field));
}

// Lists the rows that carry order amounts: an account's sub-lines when it has some, otherwise the
// account itself. An account of 30 lots with sub-lines of 10 and 20 therefore adds up to 30;
// taking both levels would count 60.
std::vector<TTreeRowData*> TfrmMultiFutureEntGrid::LeafRows() const
{
    std::vector<TTreeRowData*> rows;
    for (TTreeRowData* r : Rows()) {
        bool subLines = false;
        for (TjwTreeNode* c : r->Node->Children())
            if (c->RowData) {
                rows.push_back(c->RowData);
                subLines = true;
            }
        if (!subLines)
            rows.push_back(r);
    }
    return rows;
}

QString TfrmMultiFutureEntGrid::Caption(const TTreeRowData* Row) const
{
    return Row->Node ? Row->Node->Caption : QString();
}

// ---- loading --------------------------------------------------------------------------------

void TfrmMultiFutureEntGrid::LoadAccounts(const TMultiEntrustInfo& Info)
{
    const QScopedValueRollback<bool> loading(Loading, true);
    // While this is false, StoreAmount leaves the balance alone, so amounts set during the load do
    // not trigger price arithmetic. Both flags go back to their former values on return and on an
    // exception.
    const QScopedValueRollback<bool> amounts(AmountChangeEnabled, false);
    AccountMode = GetCompanyAccountMode();
    // Each BeginUpdate needs its EndUpdate, so the catch block ends the update before passing the
    // error on; otherwise the tree would stay suspended after a failed query.
    kwtrqryEntrust->BeginUpdate();
    try {
        kwtrqryEntrust->Close();
        qryEntrust->Close();
        // The back office lists the caller's own units; the contract goes as a bound value.
        qryEntrust->SetQueryName(QStringLiteral("MultiFutureEntrust01"));
        qryEntrust->SetQueryCondition(QStringLiteral("vc_inter_code=") + QuotedSql(Info.InterCode) + QLatin1Char(' '));
        qryEntrust->Open();
        // The field index is looked up once, before the loop over the records. The marks are
        // written to the query before the tree opens on it, so the accounts start unticked.
        const int check = qryEntrust->FieldByName(QStringLiteral("C_CHECK")).Index();
        for (qryEntrust->First(); !qryEntrust->Eof(); qryEntrust->Next()) {
            qryEntrust->Edit();
            qryEntrust->Fields(check).SetValue(false);
            qryEntrust->Post();
        }
        // The number of account records is the base for everything appended later: records beyond
        // it belong to sub-lines. WriteLinesToTree and DropSpareLines both count from it.
        accountRecords_ = qryEntrust->RecordCount();
        kwtrqryEntrust->Open();
    } catch (...) {
        kwtrqryEntrust->EndUpdate();
        throw;
    }
    kwtrqryEntrust->EndUpdate();
    {
        const TTreePass pass(*kwtrqryEntrust, false);
        // The current holding is the side that a close would reduce, so it is taken from the long
        // or the short column according to ClosesLong.
        for (TTreeRowData* r : Rows())
            SetValue(r, "l_current_amount", Value(r, Info.ClosesLong ? "l_cur_long_amount" : "l_cur_short_amount"));
    }
    // A buy shows the margin and the lots it can open, a sale the lots it can close; the columns
    // of the other case are hidden but keep their values.
    SetColumnVisible("EN_ENABLE_BALANCE", Info.IsBuy);
    SetColumnVisible("EN_ENABLE_BUY", Info.IsBuy);
    SetColumnVisible("EN_ENABLE_SALE", !Info.IsBuy);
    kwtrqryEntrust->First();
}

void TfrmMultiFutureEntGrid::CheckAccountChannels(const TMultiEntrustInfo& Info)
{
    CheckChannels(Info.MarketNo, QStringLiteral("a"), &ChannelMessage);
}

// Takes over the contract and the ticket's order, then asks for each account's margin or closable
// lots and its deposit ratio. CalcOpenableAmounts needs the ratio and the margin written here, so
// it has to run afterwards.
void TfrmMultiFutureEntGrid::SetEntrustInfo(const TMultiEntrustInfo& Info, const orders::TFutureEntrust& From)
{
    EntrustInfo = Info;
    *Order = From;
    // The contract data is already stored at this point, so a call before the accounts are loaded
    // still updates EntrustInfo and Order.
    if (!kwtrqryEntrust->Active())
        return;
    const QScopedValueRollback<bool> loading(Loading, true);
    const TTreePass pass(*kwtrqryEntrust, true);
    for (TTreeRowData* r : Rows()) {
        const QString holder = Text(r, "VC_HOLDER_ID"), seat = Text(r, "VC_SEAT_ID");
        // Declared inside the loop so that a failed or skipped query leaves zeros for this account
        // and not the figures of the one before it.
        double margin = 0, longClosable = 0, shortClosable = 0;
        if (holder.isEmpty()) {
            // Without a holder the unit cannot trade: no margin, nothing closable, and no
            // ratio of its own (it would be the row before's).
            SetValue(r, "EN_ENABLE_SALE", 0);
            SetValue(r, "EN_ENABLE_BALANCE", 0);
            SetValue(r, "EN_ENABLE_BUY", 0);
            SetText(r, "en_future_ratio", QString());
            continue;
        }
        if (Info.IsBuy) {
            double holding = 0;
            QString error;
            // A failed margin query is not reported; the account simply gets a margin of 0, from
            // which no lots can be opened.
            if (!orders::QueryFuturesEnableBalance(int(Value(r, "L_ASSET_ID")), margin, holding, error))
                margin = 0;
        } else {
            orders::FUTIN_AMOUNT in;
            in.c_invest_type = QStringLiteral("a");
            in.l_basecombi_id = int(Value(r, "L_COMBI_ID"));
            in.vc_stockholder_id = holder;
            in.vc_inter_code = Info.InterCode;
            in.vc_report_seat = seat;
            orders::TFutAmountOutArray out;
            // A failed query shows the message it returned, if there is one, and both closable
            // figures stay 0. The loop goes on with the remaining accounts.
            if (!orders::QueryFuturesEnableAmounts({&in}, out)) {
                if (!out.empty() && !out.front()->ErrMsg.isEmpty())
                    ShowMessageBox(out.front()->ErrMsg, QStringLiteral("提示"));
            } else if (!out.empty()) {
                longClosable = out.front()->l_long_amount;
                shortClosable = out.front()->l_short_amount;
            }
        }
        // LoadFutureDepositRatio reads the account from Order, so Order is pointed at this row
        // first and the ratio is read back from it. After the loop Order still names the last
        // account that had a holder; its account fields are no use as the ticket's own.
        Order->FundId = int(Value(r, "L_FUND_ID"));
        Order->AssetId = int(Value(r, "L_ASSET_ID"));
        Order->CombiId = int(Value(r, "L_COMBI_ID"));
        Order->BrokerNo = Text(r, "vc_broker_no");
        Order->StockholderId = holder;
        LoadFutureDepositRatio(*Order);
        // The query answers for both sides at once; only the side this order closes is kept.
        SetValue(r, "EN_ENABLE_SALE", Info.ClosesLong ? longClosable : shortClosable);
        SetValue(r, "EN_ENABLE_BALANCE", margin);
        SetValue(r, "en_future_ratio", Order->DepositRatio);
    }
}

// ---- weights, ticks and sums ---------------------------------------------------------------

void TfrmMultiFutureEntGrid::ApplyAccountStrategy(TKwDataSet& Weights, const QString&)
{
    if (!kwtrqryEntrust->Active())
        return;
    // Busy tells ClickCheck to do no more than set the mark, so a tick reported back during this
    // pass does not clear the lines' figures.
    const QScopedValueRollback<bool> busy(Busy, true);
    const TTreePass pass(*kwtrqryEntrust, true);
    // Fund and unit are packed into one 64-bit key, the fund in the upper half. Fund 2 with unit 5
    // gives 2 * 4294967296 + 5 = 8589934597. The cast to quint32 keeps a negative unit number from
    // spilling into the fund's half.
    std::unordered_map<qint64, double> byUnit;
    if (Weights.Active())
        for (Weights.First(); !Weights.Eof(); Weights.Next())
            byUnit[(Weights.FieldByName(QStringLiteral("L_FUND_ID")).AsInteger() << 32) |
                   quint32(Weights.FieldByName(QStringLiteral("L_ASSET_ID")).AsInteger())] =
                Weights.FieldByName(QStringLiteral("en_normal_weight")).AsFloat();
    for (TTreeRowData* r : Rows()) {
        // Must pack the key exactly as the loop above does, or no account would find its weight.
        const qint64 key = (qint64(Value(r, "L_FUND_ID")) << 32) | quint32(qint64(Value(r, "L_ASSET_ID")));
        const auto it = byUnit.find(key);
        // The strategy decides the ticks: an account it does not list is unticked and gets weight
        // 0. If Weights is not open the map is empty and all accounts are unticked.
        const bool on = it != byUnit.end();
        // The account together with its sub-lines, so that both levels carry the same tick and
        // weight.
        const std::vector<TTreeRowData*> lines = [&] {
            std::vector<TTreeRowData*> v{r};
            for (TjwTreeNode* c : r->Node->Children())
                if (c->RowData)
                    v.push_back(c->RowData);
            return v;
        }();
        for (TTreeRowData* l : lines) {
            SetChecked(l, on);
            SetValue(l, "en_self_ratio", on ? it->second : 0);
        }
    }
    dbgEntrust->viewport()->update();
}

void TfrmMultiFutureEntGrid::SetAllChecked(bool Checked)
{
    if (!kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty())
        return;
    const QScopedValueRollback<bool> busy(Busy, true);
    const TTreePass pass(*kwtrqryEntrust, true);
    // Sets both levels directly instead of going through ClickCheck, which would also empty the
    // amounts and prices of each line.
    for (TTreeRowData* r : Rows()) {
        SetChecked(r, Checked);
        for (TjwTreeNode* c : r->Node->Children())
            if (c->RowData)
                SetChecked(c->RowData, Checked);
    }
    dbgEntrust->viewport()->update();
}

// Recomputes the openable lots from the ratio and margin already in the rows; it asks no service,
// so it is cheap enough to repeat when the price changes.
void TfrmMultiFutureEntGrid::CalcOpenableAmounts(const TMultiEntrustInfo& Info)
{
    if (!kwtrqryEntrust->Active())
        return;
    const TTreePass pass(*kwtrqryEntrust, false);
    for (TTreeRowData* r : Rows())
        SetValue(r, "EN_ENABLE_BUY",
                 OpenableLots(Value(r, "en_future_ratio"), Info.EntrustPrice, Value(r, "EN_ENABLE_BALANCE"), Info.BuyUnit));
}

// The lots the margin opens at the price, in whole buy units.
double TfrmMultiFutureEntGrid::OpenableLots(double Ratio, double Price, double Margin, double Unit) const
{
    // The divisor is the margin one lot needs. With ratio 0.12, price 4000 and multiplier 300 a
    // lot needs 144,000, so a margin of 500,000 gives 3.47 and, in units of 1, 3 lots. A zero
    // divisor yields the default 0.
    const double lots = orders::DivideOrDefault(0, Ratio * Price * Order->Multiplier, Margin);
    // Cuts down, never up, so the lots stay within the margin. A unit of 0 or less and a result
    // that is not finite both give 0.
    return Unit > 0 && std::isfinite(lots) ? Unit * std::trunc(lots / Unit) : 0;
}

void TfrmMultiFutureEntGrid::FillAllClosable(const TMultiEntrustInfo& Info)
{
    if (!kwtrqryEntrust->Active())
        return;
    const TTreePass pass(*kwtrqryEntrust, true);
    // A missing unit counts as 1, which avoids dividing by zero. With a unit of 5 and 23 closable
    // lots the line gets 5 * trunc(4.6) = 20.
    const double unit = Info.DirectionUnit > 0 ? Info.DirectionUnit : 1;
    for (TTreeRowData* r : LeafRows())
        if (IsChecked(r))
            SetValue(r, "EN_AMOUNT", unit * std::trunc(Value(r, "EN_ENABLE_SALE") / unit));
}

// Sums over the account rows, not the leaves: the closable lots belong to the account, and
// WriteLinesToTree does not write them to sub-lines.
double TfrmMultiFutureEntGrid::SumCheckedClosable()
{
    if (!kwtrqryEntrust->Active())
        return 0;
    const TTreePass pass(*kwtrqryEntrust, true);
    double sum = 0;
    for (TTreeRowData* r : Rows())
        if (IsChecked(r))
            sum += Value(r, "EN_ENABLE_SALE");
    return sum;
}

// Sums over the leaves, since an account with sub-lines already holds their total and would be
// counted twice.
double TfrmMultiFutureEntGrid::SumCheckedAmount(const TMultiEntrustInfo&)
{
    if (!kwtrqryEntrust->Active())
        return 0;
    const TTreePass pass(*kwtrqryEntrust, true);
    double sum = 0;
    for (TTreeRowData* r : LeafRows())
        if (IsChecked(r))
            sum += Value(r, "EN_AMOUNT");
    return sum;
}

// ---- drawing ----------------------------------------------------------------------------------

QColor TfrmMultiFutureEntGrid::HighlightColour(int Column) const
{
    // The tick column can be changed too but is left out here, so it keeps the ordinary selection
    // colour.
    const bool editable = Column == ColumnOf("C_PRICE_TYPE") || Column == ColumnOf("EN_AMOUNT") ||
                          Column == ColumnOf("en_entrust_price");
    return editable ? QColor(247, 99, 49) : QColor(255, 153, 102);
}

QString TfrmMultiFutureEntGrid::FooterText(int Column) const
{
    if (!kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty())
        return QString();
    if (Column == 0) {
        // The first footer cell counts grouping rows and order lines. Three accounts, one of them
        // with two sub-lines, make 5 nodes and 4 leaves, so it shows 1 grouping row and 4 lines.
        const size_t leaves = LeafRows().size();
        size_t nodes = 0;
        for (TTreeRowData* r : Rows())
            nodes += 1 + r->Node->Children().size();
        return QString::number(qint64(nodes - leaves)) + QStringLiteral("个分类结点;") + QString::number(qint64(leaves)) +
               QStringLiteral("条证券");
    }
    // Only the columns the grid sums show a total.
    for (const char* summed :
         {"EN_AMOUNT", "EN_ENABLE_BUY", "EN_ENABLE_SALE", "l_current_amount", "l_cur_long_amount", "l_cur_short_amount"})
        if (Column == ColumnOf(summed))
            return FooterFigure(Column, EntrustInfo.PriceStep);
    return QString();
}

// ---- "计算" ---------------------------------------------------------------------------------

std::vector<TTreeRowData*> TfrmMultiFutureEntGrid::SubLines(TTreeRowData* Account) const
{
    return ChildRows(Account);
}

// Returns the row itself when it is an account already, so comparing the result with the row is
// how the editing methods recognise a sub-line. The root is excluded because it is no account. A
// null row comes back as null.
TTreeRowData* TfrmMultiFutureEntGrid::AccountOf(TTreeRowData* Row) const
{
    TjwTreeNode* parent = Row && Row->Node ? Row->Node->Parent() : nullptr;
    return parent && parent != kwtrqryEntrust->GetRootNode() && parent->RowData ? parent->RowData : Row;
}

// The old sub-lines are emptied in place, each as its removal would leave its account, and
// kept for the new calculation's lines: freeing and making 6,000 rows of fields was most of
// a recalculation.
void TfrmMultiFutureEntGrid::EmptySubLines(const std::vector<TTreeRowData*>& Accounts)
{
    // Nodes kept from an earlier calculation are forgotten before the new ones are gathered; the
    // map holds plain node pointers and must not outlive the nodes in the tree.
    spareLines_.clear();
    std::vector<TjwTreeNode*> all;
    for (TTreeRowData* r : Accounts) {
        std::vector<TjwTreeNode*> lines;
        for (TjwTreeNode* c : r->Node->Children())
            if (c->RowData)
                lines.push_back(c);
        if (!lines.empty()) {
            // The nodes are copied to the common list before the vector is moved into the map; the
            // other way round there would be nothing left to copy.
            all.insert(all.end(), lines.begin(), lines.end());
            spareLines_.emplace(r, std::move(lines));
        }
    }
    // One call for all accounts instead of one per account, so the tree does its work on the whole
    // set at once.
    kwtrqryEntrust->ResetNodes(all);
}

// The sub-lines not taken again leave the tree; the records behind the accounts' own are one
// per sub-line, in the tree's order.
void TfrmMultiFutureEntGrid::DropSpareLines()
{
    std::vector<TjwTreeNode*> spare;
    for (auto& [account, lines] : spareLines_)
        spare.insert(spare.end(), lines.begin(), lines.end());
    // The map is emptied before the nodes are deleted, so no pointer to a deleted node stays in it
    // and a second call finds nothing to delete.
    spareLines_.clear();
    kwtrqryEntrust->DeleteResetNodes(spare);
    // Numbering continues behind the accounts. With 10 accounts the first sub-line in tree order
    // gets record 11, the next 12, whichever account it hangs under.
    int recNo = accountRecords_;
    for (TTreeRowData* r : Rows())
        for (TjwTreeNode* c : r->Node->Children())
            if (c->RowData)
                c->RowData->SourceRecNo = ++recNo;
    // The sub-lines' records were appended behind the accounts' own.
    while (qryEntrust->Active() && qryEntrust->RecordCount() > recNo) {
        // Deleting from the end touches only surplus sub-line records; the accounts' records at
        // the front keep their numbers.
        qryEntrust->Last();
        qryEntrust->Delete();
    }
}

// An account row with sub-lines carries what its ticked sub-lines hold: the checks of the
// account and the sub-lines' own room read it.
void TfrmMultiFutureEntGrid::SumSubLines(TTreeRowData* Account)
{
    const std::vector<TTreeRowData*> lines = SubLines(Account);
    // An account without sub-lines holds its own figures, and summing nothing would overwrite them
    // with zeros.
    if (lines.empty())
        return;
    double amount = 0, balance = 0, value = 0, deposit = 0;
    for (TTreeRowData* p : lines)
        if (IsChecked(p)) {
            amount += Value(p, "EN_AMOUNT");
            balance += Value(p, "EN_BALANCE");
            value += Value(p, "en_future_balance");
            deposit += Value(p, "en_future_deposit");
        }
    SetValue(Account, "EN_AMOUNT", amount);
    // The old amount moves along with the amount, so later room checks start from the same figure.
    // SetBalance does the same for the balance.
    SetValue(Account, "en_old_amount", amount);
    SetBalance(Account, balance);
    SetValue(Account, "en_future_balance", value);
    SetValue(Account, "en_future_deposit", deposit);
}

// Recalculates all ticked accounts: it sets the old sub-lines aside, reads the accounts once,
// works out price and total, splits the total and writes the lines back. The order is fixed, since
// each step uses what the one before has left. It returns true also when the tree is not open,
// with nothing done.
bool TfrmMultiFutureEntGrid::CalcEntrustLines(const TMultiEntrustInfo& Info, QString& Error)
{
    Error.clear();
    if (!kwtrqryEntrust->Active())
        return true;
    // A working copy, because the strategy step fills in its price and total. It becomes
    // EntrustInfo only at the end, so an exception on the way leaves the former record in force
    // for the existing rules.
    TMultiEntrustInfo c = Info;
    const QScopedValueRollback<bool> busy(Busy, true);
    const TDrawingPaused frozen(dbgEntrust);
    {
        const TTreePass pass(*kwtrqryEntrust, true);
        // The closable and openable lots are kept across the removal of the old
        // sub-lines, which gathers the accounts' sums from their records again (a limit price
        // shown leaves the openable lots as they are: reread, they were none).
        // The account rows stay through the removal of their sub-lines: listed once.
        const std::vector<TTreeRowData*> rows = Rows();
        // Indexed like rows: the same i means the same account in all the vectors below.
        std::vector<double> closable, openable;
        closable.reserve(rows.size());
        openable.reserve(rows.size());
        for (TTreeRowData* r : rows) {
            closable.push_back(Value(r, "EN_ENABLE_SALE"));
            openable.push_back(Value(r, "EN_ENABLE_BUY"));
        }
        // Whatever leaves the calculation, no emptied sub-line stays behind.
        struct TSpare {
            // Declared after the pass and the row list, so it is destroyed before them and the
            // clean-up runs while the pass is still open. After a normal run WriteLinesToTree has
            // already dropped the spare lines, and this call finds none.
            TfrmMultiFutureEntGrid* g;
            ~TSpare()
            {
                try {
                    g->DropSpareLines();
                } catch (...) {
                    // A destructor may not throw: spare lines left are dropped on the next load.
                }
            }
        } spare{this};
        EmptySubLines(rows);
        // In one pass over the accounts, each read once: every row not unticked is
        // ticked, the kept lots are written back, and a ticked account's figures are taken
        // for its entry (none of them is written before the entries are made).
        std::vector<TAccountRead> read(rows.size());
        std::vector<double> current(rows.size()), margins(rows.size());
        std::vector<TEntrustData> list;
        list.reserve(rows.size());
        const bool openableWritten = !c.LimitPriceShown;
        double positions = 0, values = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            TTreeRowData* r = rows[i];
            const QString t = Text(r, "C_CHECK").trimmed().toLower();
            // Anything other than "false" or "0" counts as ticked, in upper or lower case, so an
            // account whose mark is empty takes part in the calculation.
            read[i].Checked = t != u"false" && t != u"0";
            if (read[i].Checked)
                SetChecked(r, true);
            SetValue(r, "EN_ENABLE_SALE", closable[i]);
            SetValue(r, "EN_ENABLE_BUY", openable[i]);
            current[i] = Value(r, c.ClosesLong ? "l_cur_long_amount" : "l_cur_short_amount");
            SetValue(r, "l_current_amount", current[i]);
            if (read[i].Checked || openableWritten) {
                read[i].Ratio = Value(r, "en_future_ratio");
                margins[i] = Value(r, "EN_ENABLE_BALANCE");
            }
            // Unticked accounts still get their lots and current holding refreshed above, but no
            // entry in the list and no share in the two sums.
            if (!read[i].Checked)
                continue;
            TEntrustData e;
            e.AssetValue = Value(r, "en_asset_value");
            positions += current[i];
            values += e.AssetValue;
            e.FundId = int(Value(r, "L_FUND_ID"));
            e.AssetId = read[i].AssetId = int(Value(r, "L_ASSET_ID"));
            e.CombiId = int(Value(r, "L_COMBI_ID"));
            e.CurrentAmount = current[i];
            e.ClosableAmount = closable[i];
            e.UsableMargin = margins[i];
            e.SelfRatio = Value(r, "en_self_ratio");
            e.HolderId = Text(r, "VC_HOLDER_ID");
            e.SeatId = Text(r, "VC_SEAT_ID");
            e.BrokerNo = Text(r, "vc_broker_no");
            e.BrokerChannel = Text(r, "vc_broker_channel");
            list.push_back(std::move(e));
        }
        // Fills in c.StrategyPrice and c.TotalAmount from the sums of the ticked accounts. It has
        // to come before the openable lots and before the split, which read those values.
        CalcStrategyPriceAndTotal(c, positions, values, cdsHanQinPrice);
        // The openable lots at the strategy's price (a limit price shown keeps them). As
        // CalcOpenableAmounts' own pass would, the expand state is saved again here, with the
        // whole tree expanded: that is the state this calculation leaves.
        if (openableWritten) {
            kwtrqryEntrust->SaveExpandState();
            for (size_t i = 0; i < rows.size(); ++i)
                SetValue(rows[i], "EN_ENABLE_BUY", OpenableLots(read[i].Ratio, c.StrategyPrice, margins[i], c.BuyUnit));
        }
        // split the total over the accounts' lines
        BuildSplitList(list, c, rows, read, openable, openableWritten);
        // The split can leave one account with several entries at different prices, or with none
        // that has an amount; WriteLinesToTree sorts these cases out.
        SplitAmounts(list, c, c.TotalAmount, GetEntryTradeUnit(c), cdsHanQinPrice);
        WriteLinesToTree(list, c, rows, read);
    }
    // The lines' rules read the record they were calculated with.
    EntrustInfo = c;
    // the cursor back on the first line
    kwtrqryEntrust->First();
    return true;
}

void TfrmMultiFutureEntGrid::BuildSplitList(std::vector<TEntrustData>& List, const TMultiEntrustInfo& C,
                                            const std::vector<TTreeRowData*>& Accounts,
                                            const std::vector<TAccountRead>& Read, const std::vector<double>& Openable,
                                            bool OpenableWritten)
{
    // i runs over all accounts and k over the list, which holds ticked accounts only. With the
    // second of three accounts unticked, the third takes List[1]. This pairing relies on the list
    // still being in the accounts' order.
    for (size_t i = 0, k = 0; i < Accounts.size(); ++i) {
        if (!Read[i].Checked)
            continue;
        TEntrustData& e = List[k++];
        // When a limit price is shown the lots were not recomputed, and the value saved before the
        // sub-lines were emptied is used.
        e.OpenableAmount = OpenableWritten ? Value(Accounts[i], "EN_ENABLE_BUY") : Openable[i];
        // A buy is ranked by the margin it can spend, a sale by the lots it can close.
        e.SortKey = C.IsBuy ? e.UsableMargin : e.ClosableAmount;
        e.Weight = DistributionWeight(C.TradeStrategy.vc_amount_distru, e);
    }
    // Sorting must come last: from here on the position in the list says nothing about the
    // account, and entries are found by their AssetId.
    SortBySortKey(List);
}

void TfrmMultiFutureEntGrid::WriteLinesToTree(const std::vector<TEntrustData>& List, const TMultiEntrustInfo& C,
                                              const std::vector<TTreeRowData*>& Accounts,
                                              const std::vector<TAccountRead>& Read)
{
    // Ties to even, as the step's own rounding does.
    const auto rounded = [&C](double price) {
        // Without a usable tick the price passes through unrounded. The negated test catches a
        // tick that is not a number as well.
        if (!(C.PriceStep > 0))
            return price;
        // Under the default rounding mode ties go to the even tick. With a tick of 0.5, 10.25 is
        // 20.5 ticks and becomes 20, so 10.0, while 10.75 is 21.5 ticks and becomes 22, so 11.0.
        // The rounding to 6 places removes the noise of the multiplication.
        const double q = std::nearbyint(price / C.PriceStep);
        return std::isfinite(q) ? orders::RoundHalfEven(q * C.PriceStep, 6) : 0.0;
    };
    // The list was sorted and may have grown in the split, so entries are gathered by unit number;
    // within a unit they keep the list's order.
    std::unordered_map<int, std::vector<size_t>> byUnit;
    for (size_t i = 0; i < List.size(); ++i)
        byUnit[List[i].AssetId].push_back(i);
    struct TPending {
        TTreeRowData* Account;
        size_t Entry;
        double Ratio;
    };
    // Filled account by account, so the entries of one account stand next to each other. The loop
    // that writes the sub-lines depends on that when it detects a change of account.
    std::vector<TPending> pending;
    std::vector<std::pair<TTreeRowData*, int>> plain;
    for (size_t a = 0; a < Accounts.size(); ++a) {
        TTreeRowData* r = Accounts[a];
        if (!Read[a].Checked)
            continue;
        const auto it = byUnit.find(Read[a].AssetId);
        if (it == byUnit.end())
            continue;
        // Entries without an amount do not count: an account with one positive entry and one of
        // zero stays a plain row without sub-lines.
        std::vector<size_t> positive;
        for (size_t i : it->second)
            if (List[i].Amount > 0)
                positive.push_back(i);
        if (positive.size() > 1)
            for (size_t i : positive)
                pending.push_back({r, i, Read[a].Ratio});
        else
            plain.emplace_back(r, Read[a].AssetId);
    }
    // The sub-lines, keyed asset "|" index.
    if (!pending.empty()) {
        // One record per sub-line behind the accounts' own; DropSpareLines numbers them.
        const int wanted = accountRecords_ + int(pending.size()) - qryEntrust->RecordCount();
        const int check = qryEntrust->FieldByName(QStringLiteral("C_CHECK")).Index();
        // Only the missing records are appended. With 10 accounts, 25 sub-lines wanted and 22
        // records present, 10 + 25 - 22 = 13 are added. If there are too many already,
        // DropSpareLines removes them afterwards.
        if (wanted > 0)
            qryEntrust->AppendRows(wanted, [&](int, TKwRowTexts& t) { t.Set(check, QStringLiteral("True")); });
        // Record numbers start at 1, so with 10 accounts the first sub-line is given record 11.
        const int first = accountRecords_ + 1;
        TDBTreeNode* root = kwtrqryEntrust->GetRootNode();
        // Each field of a sub-line is written once, and its account's sums are added up from
        // what was written rather than read back from the tree. The fields are found once:
        // by name, 18 look-ups a sub-line were a tenth of the writes.
        TjwTreeDataSet& tree = *kwtrqryEntrust;
        TjwTreeField *const fFund = F("L_FUND_ID"), *const fAsset = F("L_ASSET_ID"), *const fCombi = F("L_COMBI_ID"),
                            *const fRatio = F("en_future_ratio"), *const fType = F("C_PRICE_TYPE"),
                            *const fKey = F("C_PRICE_TYPE_KEY"), *const fAmount = F("EN_AMOUNT"),
                            *const fOldAmount = F("en_old_amount"), *const fPrice = F("en_entrust_price"),
                            *const fBalance = F("EN_BALANCE"), *const fOldBalance = F("en_old_balance"),
                            *const fValue = F("en_future_balance"), *const fDeposit = F("en_future_deposit"),
                            *const fHolder = F("VC_HOLDER_ID"), *const fSeat = F("VC_SEAT_ID"),
                            *const fBroker = F("vc_broker_no"), *const fChannel = F("vc_broker_channel");
        TTreeRowData* account = nullptr;
        double ratio = 0, amount = 0, balance = 0, value = 0, deposit = 0;
        int n = 0;
        // Finishes one account: it takes the reused nodes off its spare list and writes the sums.
        // The nodes are erased only now because n indexes that list while the account's lines are
        // being written. Those not erased are deleted by DropSpareLines.
        const auto closeAccount = [&] {
            if (!account)
                return;
            if (const auto it = spareLines_.find(account); it != spareLines_.end())
                it->second.erase(it->second.begin(),
                                 it->second.begin() + std::min(std::ptrdiff_t(n), std::ptrdiff_t(it->second.size())));
            SetValue(account, "EN_AMOUNT", amount);
            SetValue(account, "en_old_amount", amount);
            SetBalance(account, balance);
            SetValue(account, "en_future_balance", value);
            SetValue(account, "en_future_deposit", deposit);
        };
        for (size_t k = 0; k < pending.size(); ++k) {
            // A new account closes the former one first. On the first turn there is none, and
            // closeAccount returns at once.
            if (pending[k].Account != account) {
                closeAccount();
                account = pending[k].Account;
                ratio = pending[k].Ratio;
                amount = balance = value = deposit = 0;
                n = 0;
            }
            const TEntrustData& e = List[pending[k].Entry];
            // With two spare lines and three entries, the first two entries reuse the nodes and
            // leave n at 2; the third finds no spare, raises n to 3 and creates a node captioned
            // with 3.
            TTreeRowData* p = nullptr;
            // The account's old sub-lines first, each keeping its caption "价格" n.
            if (const auto it = spareLines_.find(account); it != spareLines_.end() && size_t(n) < it->second.size())
                p = it->second[size_t(n++)]->RowData;
            else
                p = root->AddStockNode(account->Node, QStringLiteral("价格") + QString::number(++n), -1, first + int(k))
                        ->RowData;
            // A reused sub-line's records were last reached 6,000 rows ago.
            p->PrefetchFields();
            // The rounded price is what the line shows and sends; the balance below deliberately
            // starts from the price before rounding.
            const double price = rounded(e.Price);
            // the key's first piece is "1" (a market price), read without cutting it out
            const bool market = e.PriceTypeKey == u"1" || e.PriceTypeKey.startsWith(u"1|");
            // A market order has no price of its own to value it by, so the reference price stands
            // in. Two lots at 3500 with a multiplier of 300 are worth 2,100,000, and a ratio of
            // 0.12 makes the deposit 252,000.
            const double lineValue = (market ? C.RefPrice : price) * e.Amount * Order->Multiplier;
            // The balance from the unrounded price.
            const double lineBalance = e.Amount * BalancePrice(C, e.Price);
            // Sub-lines start ticked, which is why their figures can go straight into the
            // account's sums: SumSubLines, which counts ticked lines only, would come to the same
            // result.
            SetChecked(p, true);
            tree.SetFieldFloat(fFund, p, e.FundId);
            tree.SetFieldFloat(fAsset, p, e.AssetId);
            tree.SetFieldFloat(fCombi, p, e.CombiId);
            tree.SetFieldFloat(fRatio, p, ratio);
            tree.SetFieldText(fType, p, e.PriceTypeName);
            tree.SetFieldText(fKey, p, e.PriceTypeKey);
            tree.SetFieldFloat(fAmount, p, e.Amount);
            tree.SetFieldFloat(fOldAmount, p, e.Amount);
            tree.SetFieldFloat(fPrice, p, price);
            tree.SetFieldFloat(fBalance, p, lineBalance);
            tree.SetFieldFloat(fOldBalance, p, lineBalance);
            tree.SetFieldFloat(fValue, p, lineValue);
            tree.SetFieldFloat(fDeposit, p, ratio * lineValue);
            tree.SetFieldText(fHolder, p, e.HolderId);
            tree.SetFieldText(fSeat, p, e.SeatId);
            tree.SetFieldText(fBroker, p, e.BrokerNo);
            tree.SetFieldText(fChannel, p, e.BrokerChannel);
            amount += e.Amount;
            balance += lineBalance;
            value += lineValue;
            deposit += ratio * lineValue;
        }
        // The loop closes an account only when the next one begins, so the last one has to be
        // closed here.
        closeAccount();
    }
    // Also runs when no sub-lines were wanted, since those of the former calculation must go then
    // too. It has to follow the loop, which takes the reused nodes off the spare lists.
    DropSpareLines();
    kwtrqryEntrust->FullExpand(true);
    // A later entry of a unit overwrites an earlier one.
    for (const auto& [r, asset] : plain)
        for (size_t i : byUnit[asset]) {
            const TEntrustData& e = List[i];
            // The order of these writes matters: StorePrice reads the price type key to recognise
            // a market order and the amount to value the line, so both must be in place before it
            // is called.
            SetText(r, "C_PRICE_TYPE", e.PriceTypeName);
            SetText(r, "C_PRICE_TYPE_KEY", e.PriceTypeKey);
            StoreAmount(r, e.Amount);
            StorePrice(r, rounded(e.Price));
            // Replaces the balance StorePrice has just stored, which is rounded to 2 places, by
            // the unrounded product, as the sub-lines have it.
            SetBalance(r, BalancePrice(C, Value(r, "en_entrust_price")) * e.Amount);
        }
    // the tick the lines' price editors step by
    PriceStep = C.PriceStep;
    // The sub-lines were captioned "价格1", "价格2", … and summed into their accounts above.
}

// ---- editing a line --------------------------------------------------------------------------

void TfrmMultiFutureEntGrid::SetBalance(TTreeRowData* Row, double Balance)
{
    // The current and the old balance are written together; the old one is what BalanceFault later
    // credits back to the line being edited.
    SetValue(Row, "EN_BALANCE", Balance);
    SetValue(Row, "en_old_balance", Balance);
}

void TfrmMultiFutureEntGrid::StoreAmount(TTreeRowData* Row, double Amount)
{
    SetValue(Row, "EN_AMOUNT", Amount);
    SetValue(Row, "en_old_amount", Amount);
    // During a load or a calculation the caller sets the balance itself. Otherwise it follows the
    // amount at the line's present price, rounded to 2 places.
    if (AmountChangeEnabled && !Busy)
        SetBalance(Row, orders::RoundHalfEven(BalancePrice(EntrustInfo, Value(Row, "en_entrust_price")) * Amount, 2));
}

// The contract's value at the reference price for a market order, its margin by the ratio.
void TfrmMultiFutureEntGrid::StorePrice(TTreeRowData* Row, double Price)
{
    SetValue(Row, "en_entrust_price", Price);
    // The amount is read from the row, so a caller changing both must store the amount first.
    const double amount = Value(Row, "EN_AMOUNT");
    const bool market = Text(Row, "C_PRICE_TYPE_KEY").section(QLatin1Char('|'), 0, 0) == u"1";
    const double value = (market ? EntrustInfo.RefPrice : Price) * amount * Order->Multiplier;
    SetBalance(Row, orders::RoundHalfEven(BalancePrice(EntrustInfo, Price) * amount, 2));
    SetValue(Row, "en_future_balance", value);
    SetValue(Row, "en_future_deposit", Value(Row, "en_future_ratio") * value);
}

// Empties everything an order would be built from, the price type included, but leaves the tick,
// the account's identity and its available figures as they are.
void TfrmMultiFutureEntGrid::ClearLine(TTreeRowData* Row)
{
    SetValue(Row, "EN_AMOUNT", 0);
    SetValue(Row, "en_old_amount", 0);
    SetValue(Row, "en_entrust_price", 0);
    SetBalance(Row, 0);
    SetValue(Row, "en_future_balance", 0);
    SetValue(Row, "en_future_deposit", 0);
    SetText(Row, "C_PRICE_TYPE", QString());
    SetText(Row, "C_PRICE_TYPE_KEY", QString());
}

// Handles a tick in either direction: the line and its sub-lines lose their figures whether they
// are switched on or off, because the split no longer fits the new selection.
void TfrmMultiFutureEntGrid::ClickCheck(TTreeRowData* Row, bool On)
{
    // While the grid changes ticks itself, or this method is already running, only the mark is
    // set; otherwise a programmatic tick would wipe the lines just calculated.
    if (Loading || Busy || inCheckChange_) {
        SetChecked(Row, On);
        return;
    }
    {
        const QScopedValueRollback<bool> guard(inCheckChange_, true);
        for (TTreeRowData* p : SubLines(Row)) {
            SetChecked(p, On);
            ClearLine(p);
        }
        SetChecked(Row, On);
        ClearLine(Row);
        // When a sub-line was clicked, its account is summed again so that the line's former share
        // disappears from it. A click on the account needs no sum, as both levels have been
        // emptied.
        if (TTreeRowData* a = AccountOf(Row); a != Row)
            SumSubLines(a);
        PostTick();
    }
    dbgEntrust->viewport()->update();
}

void TfrmMultiFutureEntGrid::FillPriceTypeLists()
{
    // The two lists are parallel: the same index gives the name shown and its key. Clearing both
    // before the read leaves them empty together if the read fails.
    PriceTypeNames.clear();
    PriceTypeKeys.clear();
    try {
        QStringList items;
        TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
        // The order's direction selects the types. If it is empty although the market is known, a
        // code derived from the contract's class takes its place.
        if (details.get())
            details->FillPriceTypes(items, EntrustInfo.MarketNo,
                                    !EntrustInfo.EntrustDirection.isEmpty() || EntrustInfo.MarketNo.isEmpty()
                                        ? EntrustInfo.EntrustDirection
                                        : orders::MapAssetClassCode(EntrustInfo.StockClass));
        for (const QString& entry : items) {
            const QString code = entry.section(QLatin1Char('|'), 0, 0), name = entry.section(QLatin1Char('|'), 1, 1);
            PriceTypeNames << name;
            // The key is the code and the name joined by a bar, so a type with code 1 gives a key
            // starting with "1|". The readers of C_PRICE_TYPE_KEY cut off the first piece to get
            // the code.
            PriceTypeKeys << code + QLatin1Char('|') + name;
        }
    } catch (const std::exception&) {
        // a list that cannot be read stays empty
    }
}

// Shows a number the way the grid does, through the field's mask. Text that is not a number, or a
// field without a mask, comes back unchanged.
QString TfrmMultiFutureEntGrid::ShownText(TTreeRowData* Row, const char* Field) const
{
    const TjwTreeField* f = F(Field);
    const QString raw = Text(Row, Field);
    bool ok = false;
    const double v = raw.toDouble(&ok);
    return ok && !f->DisplayFormat.isEmpty() ? FormatFloatMask(v, f->DisplayFormat) : raw;
}

// A buy's amount against the margin: what a sub-line may still take as a plain number, the
// shown margin of an account row.
QString TfrmMultiFutureEntGrid::BalanceFault(TTreeRowData* Row, double Balance) const
{
    TTreeRowData* a = AccountOf(Row);
    if (a != Row) {
        // The account's balance already contains this line, so its old share is added back. With a
        // margin of 100,000, a total of 80,000 and an old balance of 30,000 the line may take up
        // to 50,000, not 20,000.
        const double room = Value(a, "EN_ENABLE_BALANCE") - Value(a, "EN_BALANCE") + Value(Row, "en_old_balance");
        // Fifteen digits are asked for because the default of six would print a room of 1234567 as
        // 1.23457e+06.
        if (FloatGreater(Balance, room))
            return QStringLiteral("委托金额超过可用金额[") + QString::number(room, 'g', 15) + QLatin1Char(']');
    } else if (FloatGreater(Balance, Value(Row, "EN_ENABLE_BALANCE"))) {
        return QStringLiteral("委托金额超过可买金额[") + ShownText(Row, "EN_ENABLE_BALANCE") + QLatin1Char(']');
    }
    return QString();
}

// Checks the typed amount, stops at the first fault and then stores it. False means a message was
// shown and the row is unchanged; true means the amount, cut to whole units, is in the row and in
// its account's sum.
bool TfrmMultiFutureEntGrid::EditAmount(TTreeRowData* Row, const QString& Typed)
{
    const TMultiEntrustInfo& c = EntrustInfo;
    QString m;
    bool ok = true;
    // Thousands separators are accepted, so "1,013" reads as 1013. An empty entry counts as 0 and
    // is refused below as not positive, not as a typing error.
    const QString text = RemoveCommas(Typed).trimmed();
    const double value = text.isEmpty() ? 0 : text.toDouble(&ok);
    double q = 0;
    if (!ok) {
        m = QStringLiteral("请输入正确的委托数量！");
    } else {
        const double d = c.DirectionUnit;
        // Cuts to whole units without telling the user. With a unit of 5, 1013 / 5 = 202.6, so 202
        // units and 1010 lots are kept.
        q = orders::DivideOrDefault(0, d, value);
        q = d * std::trunc(q);
        // Qt reads words such as "inf" as numbers; they end up here as 0 and are refused by the
        // test for a positive amount.
        if (!std::isfinite(q))
            q = 0;
        if (FloatGreaterEqual(q, 1e12))
            m = QStringLiteral("委托数量必须小于1,000,000,000,000");
        else if (FloatLessEqual(q, 0))
            m = QStringLiteral("委托数量必须大于0");
        else if (c.IsBuy && c.BalanceCheckSwitch == u"1")
            m = BalanceFault(Row, BalancePrice(c, Value(Row, "en_entrust_price")) * q);
        else if (!c.IsBuy && c.AmountCheckSwitch == u"1") {
            // A sub-line competes with the other lines of its account. With 100 closable, 70
            // assigned in all and 20 of them on this line, it may take 100 - 70 + 20 = 50.
            TTreeRowData* a = AccountOf(Row);
            if (a != Row) {
                const double room = Value(a, "EN_ENABLE_SALE") - Value(a, "EN_AMOUNT") + Value(Row, "en_old_amount");
                if (FloatGreater(q, room))
                    m = QStringLiteral("委托数量超过可卖数量[") + QString::number(room, 'g', 15) + QLatin1Char(']');
            } else if (FloatGreater(q, Value(Row, "EN_ENABLE_SALE"))) {
                m = QStringLiteral("委托数量超过可卖数量[") + ShownText(Row, "EN_ENABLE_SALE") + QLatin1Char(']');
            }
        }
    }
    if (!m.isEmpty()) {
        ShowMessageBox(m, QStringLiteral("提示"));
        return false;
    }
    // Stored before the account is summed, because SumSubLines reads the sub-lines' amounts from
    // the tree.
    StoreAmount(Row, q);
    if (TTreeRowData* a = AccountOf(Row); a != Row)
        SumSubLines(a);
    dbgEntrust->viewport()->update();
    return true;
}

// The checks run from the typed text through the margin to the price limits, and the first fault
// ends them. The row is written only after all have passed, so a refusal leaves the old price
// standing.
bool TfrmMultiFutureEntGrid::EditPrice(TTreeRowData* Row, const QString& Typed)
{
    const TMultiEntrustInfo& c = EntrustInfo;
    double p = 0;
    QString m = TypedPriceFault(Row, Typed, c.MarketNo, c.EntrustDirection, p);
    if (m.isEmpty()) {
        // A price of 0 has no value to test against the margin, so the reference price is used in
        // its place.
        if (c.IsBuy && c.BalanceCheckSwitch == u"1")
            m = BalanceFault(Row, BalancePrice(c, p == 0 ? c.RefPrice : p) * Value(Row, "EN_AMOUNT"));
        if (m.isEmpty() && p < 0)
            m = QStringLiteral("委托价格必须大于0！");
    }
    if (m.isEmpty() && p > 0 && c.StockClass != u"6") {
        // The price step comes from the store when it has one; otherwise the contract's own
        // PriceStep is used. The inner block ends the reference to the store before
        // PriceLimitDeclined, which may wait for the user's answer.
        double step = 0;
        {
            TMemStoreRef<IPriceInterval> ticks("Priceinterval");
            if (ticks.get())
                step = ticks->GetPriceStep(c.MarketNo, c.StockType, c.CacheRefPrice, 0);
        }
        if (PriceLimitDeclined(step > 0 ? step : c.PriceStep, c.DownLimitPrice, c.UpLimitPrice, p, m))
            return false;  // answered no: the old price stays, nothing said
    }
    if (!m.isEmpty()) {
        ShowMessageBox(m, QStringLiteral("提示"));
        return false;
    }
    // StorePrice renews the line's balance, contract value and deposit; the account's totals are
    // stale until SumSubLines has run.
    StorePrice(Row, p);
    if (TTreeRowData* a = AccountOf(Row); a != Row)
        SumSubLines(a);
    dbgEntrust->viewport()->update();
    return true;
}

bool TfrmMultiFutureEntGrid::EditPriceType(TTreeRowData* Row, const QString& Typed)
{
    const TMultiEntrustInfo& c = EntrustInfo;
    // The lists are read again before the name is looked up, so the index found belongs to the
    // present market and direction and fits both lists.
    FillPriceTypeLists();
    const QString n = Typed.trimmed();
    const int at = PriceTypeNames.indexOf(n);
    QString m;
    // The limit price type is accepted even when the list does not contain it or could not be
    // read; the index is then -1, and the code below must not use it unchecked.
    if (n != u"限价" && at < 0) {
        m = QStringLiteral("请输入合法的价格类型");
    } else if (c.IsBuy && c.BalanceCheckSwitch == u"1") {
        QString flag;
        if (at >= 0)
            orders::GetDirectionDetailFlag(c.MarketNo, c.EntrustDirection,
                                           PriceTypeKeys.at(at).section(QLatin1Char('|'), 0, 0), flag);
        // A type whose flag is "1" is tested at the reference price, the others at the price in
        // the row. A type missing from the list leaves the flag empty and so counts among the
        // others.
        const double price = flag == u"1" ? c.RefPrice : Value(Row, "en_entrust_price");
        m = BalanceFault(Row, BalancePrice(c, price) * Value(Row, "EN_AMOUNT"));
    }
    if (!m.isEmpty()) {
        ShowMessageBox(m, QStringLiteral("提示"));
        return false;
    }
    SetText(Row, "C_PRICE_TYPE", n);
    // During a calculation only the name is set; key and price are left to the code that holds
    // Busy.
    if (Busy)
        return true;
    // Where TakePriceTypeKey answers true the row is priced anew at the reference price, and with
    // that its value, balance and deposit change, so the account is summed again.
    if (TakePriceTypeKey(Row, at, c.MarketNo, c.EntrustDirection)) {
        StorePrice(Row, c.RefPrice);
        if (TTreeRowData* a = AccountOf(Row); a != Row)
            SumSubLines(a);
    }
    dbgEntrust->viewport()->update();
    return true;
}

// ---- "确定" ----------------------------------------------------------------------------------

QString TfrmMultiFutureEntGrid::RowLabel(TTreeRowData* Row) const
{
    const QString fund = QStringLiteral("账户[") + FundName(int(Value(Row, "L_FUND_ID")), TNameFallback::Code) +
                         QLatin1Char(']');
    // In account mode 1 the fund alone identifies the line; in the other modes the unit is added,
    // since one fund may have several.
    if (AccountMode == 1)
        return fund;
    return fund + QStringLiteral("单元[") + AssetName(int(Value(Row, "L_ASSET_ID")), TNameFallback::Code) + QLatin1Char(']');
}

// Checks the same leaf rows that SendLines builds orders from, so a fault is found on the row that
// would be sent. A tree that is not open gives -1.
int TfrmMultiFutureEntGrid::CheckLines(const TMultiEntrustInfo& Info)
{
    if (!kwtrqryEntrust->Active())
        return -1;
    return CheckSendLines(LeafRows(), GetEntryTradeUnit(Info), Info.IsBuy, Info.EntrustDirection);
}

// Builds the orders, asks for confirmation if wanted, mixes their order and submits them. It
// returns -1 when nothing was submitted and 0 once SubmitLines has run, even if the orders were
// refused; the outcome of the send is in LastSendResult.
int TfrmMultiFutureEntGrid::SendLines(const TMultiEntrustInfo& Info, const orders::TFutureEntrust& From,
                                      const RMultiSingleEntrustParam&, bool Ask, bool Show)
{
    if (!kwtrqryEntrust->Active())
        return -1;
    // a fresh send: nothing sent and no results yet
    AskConfirm = Ask;
    ShowResults = Show;
    SentOrders.clear();
    ClearSendResults();
    LastSendResult = -1;
    const std::function<int()> next = RandomDraw();
    QString op;
    GetOperatorNo(op);
    const double buyUnit = Info.BuyUnit;
    orders::TMultiFutureEntrustList pairs;
    // one order per checked leaf, cut to the size limit of one order
    {
        const TTreePass pass(*kwtrqryEntrust, true);
        for (TTreeRowData* r : LeafRows()) {
            // The amount is cut to whole lots before the test, so a row with 0.9 is skipped and
            // one with 12.7 is sent as 12.
            if (!IsChecked(r) || qint64(Value(r, "EN_AMOUNT")) < 1)
                continue;
            const double total = double(qint64(Value(r, "EN_AMOUNT")));
            // GetSplitMaxAmount: the size limit of one order, by the rule the equity desks share.
            double limit = 0;
            bool split = orders::GetSplitLimit(Info.SplitStrategy, Info.StockClass, total, buyUnit, limit);
            // A split needs a positive unit as the smallest piece. The whole send is given up,
            // including orders already built from earlier rows, so that no part of the list goes
            // out.
            if (Info.SplitStrategy.HasSplit && !(buyUnit > 0)) {
                ShowMessageBox(QStringLiteral("该合约的买卖单位[%1]设置错误，设置值必须大于0").arg(Info.BuyUnit),
                               QStringLiteral("提示"));
                SentOrders.clear();
                return -1;
            }
            // The limit is raised to one unit at least: with a unit of 5 and a limit of 3, pieces
            // of 3 could not be traded, so 5 is used.
            if (split && FloatLess(limit, buyUnit))
                limit = buyUnit;
            for (double piece : orders::SplitPieces(total, split, limit)) {
                auto e = std::make_unique<orders::TFUTURE_ENTRUST>();
                e->l_operator_no = op.trimmed().toInt();
                e->l_fund_id = int(Value(r, "L_FUND_ID"));
                e->l_asset_id = int(Value(r, "L_ASSET_ID"));
                e->l_basecombi_id = int(Value(r, "L_COMBI_ID"));
                e->vc_inter_code = Info.InterCode;
                e->c_market_no = Info.MarketNo.left(1);
                e->vc_report_code = Info.ReportCode;
                e->vc_report_seat = Text(r, "VC_SEAT_ID");
                e->vc_stockholder_id = Text(r, "VC_HOLDER_ID");
                e->c_launch_flag = QStringLiteral("L");
                e->c_entrust_direction = Info.EntrustDirection.left(1);
                e->l_entrust_amount = int(piece);
                e->en_entrust_price = Value(r, "en_entrust_price");
                // Only the code in front of the bar is sent; the name behind it is for display.
                e->c_price_type = Text(r, "C_PRICE_TYPE_KEY").section(QLatin1Char('|'), 0, 0);
                e->c_invest_type = From.InvestType;
                e->vc_broker_no = Text(r, "vc_broker_no");
                e->vc_channel_no = Text(r, "vc_broker_channel");
                e->judgerisk = 1;
                e->c_close_type = e->c_market_no == u"3" ? QStringLiteral("1") : QStringLiteral("0");
                e->en_future_balance = Value(r, "en_future_balance");
                e->en_future_deposit = Value(r, "en_future_deposit");
                // Each order exists twice: the copy in pairs is sorted with its random number,
                // while SentOrders owns the objects that are confirmed, sent and read for the
                // results.
                auto w = std::make_unique<orders::TMULTIFutureENTRUST>();
                *w->SingleEntrObj = *e;
                w->en_instr_price = 0;
                w->RandomNum = next();
                pairs.push_back(std::move(w));
                SentOrders.push_back(std::move(e));
            }
        }
    }
    // nothing to send
    if (SentOrders.empty()) {
        ShowMessageBox(QStringLiteral("委托总量为0，无法下达委托！"), QStringLiteral("提示"));
        return -1;
    }
    // the operator confirms the whole list, or nothing goes out
    if (AskConfirm) {
        // The list is known to hold at least one order here, which the use of front() in the first
        // callback relies on.
        const bool ok = ConfirmSend(
            SentOrders.size(),
            [this] { return orders::BuildEntrustConfirmText(*SentOrders.front(), true, AccountMode != 1); },
            [this](QString& Title) {
                std::vector<const orders::TFUTURE_ENTRUST*> list;
                for (const auto& e : SentOrders)
                    list.push_back(e.get());
                const orders::TConfirmRows rows = orders::BuildEntrustConfirmRows(list);
                const int n = int(SentOrders.size());
                // A list with sales only or purchases only names just that side; the text with
                // both counts is used when both occur.
                Title = rows.Buys == 0 ? QStringLiteral("共%1笔委托，卖出%2笔。").arg(n).arg(rows.Sells)
                        : rows.Sells == 0
                            ? QStringLiteral("共%1笔委托,买入%2笔。").arg(n).arg(rows.Buys)
                            : QStringLiteral("共%1笔委托,买入%2笔，卖出%3笔。").arg(n).arg(rows.Buys).arg(rows.Sells);
                return rows;
            },
            QStringLiteral("合约代码|65|1^合约名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^合约金额|85|2^"
                           "合约保证金|85|2"));
        if (!ok) {
            SentOrders.clear();
            return -1;
        }
    }
    // the orders go out grouped by asset, in random order
    if (!orders::GroupMultiEntrustsByAsset(pairs, Info.IsBuy, false))
        ShowMessageBox(QStringLiteral("随机排序错误"), QStringLiteral("提示"));
    // The sorted copies are written back into the existing objects, so SentOrders now has the
    // sending order and its pointers stay valid.
    for (size_t i = 0; i < pairs.size() && i < SentOrders.size(); ++i)
        *SentOrders[i] = *pairs[i]->SingleEntrObj;
    // paint the window before the wait
    repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // SubmitLines turns standard exceptions into a message, so the wait cursor is taken off again
    // after such a failure as well.
    SubmitLines();
    QApplication::restoreOverrideCursor();
    return 0;
}

void TfrmMultiFutureEntGrid::SubmitLines()
{
    try {
        // These are pointers to the orders held by SentOrders, not copies: the serial numbers read
        // after the call are looked up in the same objects.
        std::vector<orders::TFUTURE_ENTRUST*> send;
        for (const auto& e : SentOrders)
            send.push_back(e.get());
        orders::TQuietResult out;
        const int r = orders::SendEntrustsQuiet(send, out, StatusLines);
        // Taken before the result is tested, because the error message below reads LastErrorText.
        TakeSendOutcome(out);
        if (r != 0) {
            raise();
            repaint();
            ShowMessageBox(QStringLiteral("委托出错:") + LastErrorText, QStringLiteral("提示"));
        } else {
            // The accepted orders go to the window's entrust pages.
            const QDateTime now = GetSystemDateTime();
            const int date = now.toString(QStringLiteral("yyyyMMdd")).toInt();
            const int time = now.toString(QStringLiteral("HHmmss")).toInt();
            std::vector<orders::RSubscribeData> handed;
            // An order without a serial number was not accepted and is not passed on, so part of
            // the list can reach the pages while the rest does not.
            for (const auto& o : SentOrders)
                if (o->l_entrust_serial_no != 0)
                    handed.push_back(FutureSubscribeRecord(*o, o->en_future_balance, date, time));
            // The second argument is the index of the last record: 3 accepted orders pass 2. An
            // empty list would pass -1, which the test prevents.
            if (!handed.empty())
                orders::TEntrustStoreHooks::SubscribeData(handed, int(handed.size()) - 1, QStringLiteral("1"));
            LastSendResult = ShowSendResults();
        }
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    // Reached after success, after a reported error and after a caught exception alike, so the
    // window can send again.
    Sending = false;
}

// Shows the results and supplies the callbacks that empty the lines: one clears all accounts, the
// other only those whose number is among the accepted ones. Accounts with refused orders thus keep
// their figures.
int TfrmMultiFutureEntGrid::ShowSendResults()
{
    const QScopedValueRollback<bool> busy(Busy, true);
    // Sub-lines are emptied together with their account. Since both levels are cleared directly,
    // no summing is needed afterwards.
    const auto clearAccount = [this](TTreeRowData* r) {
        for (TTreeRowData* p : SubLines(r))
            ClearLine(p);
        ClearLine(r);
    };
    return ShowSendResultsOf(
        SentOrders.size(),
        [this](int Kind, bool Units) {
            return Kind == 1
                       ? orders::BuildEntrustResultText(*SentOrders.front(), 1, 0, QString(), true, Units)
                       : orders::BuildEntrustResultText(*SentOrders.front(), 2, LastErrorCode, LastErrorText, true, Units);
        },
        {EntrustInfo.InterCode, EntrustInfo.MarketNo, EntrustInfo.EntrustDirection, EntrustInfo.StockName,
         EntrustInfo.ReportCode},
        [this, clearAccount] {
            const TTreePass pass(*kwtrqryEntrust, true);
            for (TTreeRowData* r : Rows())
                clearAccount(r);
        },
        [this, clearAccount](const QSet<QString>& Accepted, bool Units) {
            const TTreePass pass(*kwtrqryEntrust, true);
            // Accounts are matched by unit or by fund, depending on Units. The value passes
            // through qint64 because a floating number printed with the default six digits would
            // turn 1234567 into 1.23457e+06 and never match.
            for (TTreeRowData* r : Rows())
                if (Accepted.contains(QString::number(qint64(Value(r, Units ? "L_ASSET_ID" : "L_FUND_ID")))))
                    clearAccount(r);
        });
}

}  // namespace futures
