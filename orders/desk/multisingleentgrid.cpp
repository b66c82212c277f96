/*
 * Spreads one ticket's amount over the checked units and turns the shares into orders.
 * LoadAccountRows fills the tree from a plain query or from instructions, FillChannelsAndHolders
 * gives the rows the holder and seat that QueryAvailability needs, and RefreshBuyCapacity turns
 * the queried cash into buyable amounts. AllocateAmount uses these as caps, CheckEntrustRows tests
 * the shares and BuildAndSendEntrusts sends them. The rows carry the state from step to step, so
 * later steps rely on what earlier ones wrote; EntrustInfo keeps the ticket and Updating marks the
 * grid's own writes. The arithmetic sits in multialloc, apart from the widgets.
 */
#include "orders/desk/multisingleentgrid.h"

#include "framework/data/common/currencyrate.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/unitlevel.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/skintickdelegate.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/data/common/refnames.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/desk/usingleentrustframe.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"

#include <QScopedValueRollback>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>
#include <random>

namespace orders {

namespace multialloc {

// Ascending order matters to SplitTotal: what a tightly capped item cannot take stays in the
// remainder and passes to the items after it, which have more room.
void SortByCap(std::vector<TAllocationItem>& Items)
{
    // Stable: as if each were inserted before the first strictly greater cap.
    std::stable_sort(Items.begin(), Items.end(),
                     [](const TAllocationItem& a, const TAllocationItem& b) { return a.Cap < b.Cap; });
}

// Walks the items once and gives each its part of what is still left, cut to a multiple of Unit;
// the last item takes the rest. With equal weights, Unit 100, Total 1000 and caps 100, 500 and
// 1000, the first is offered 333, cut to 300 and capped to 100; the second gets half of 900, cut
// to 400; the last gets 500.
bool SplitTotal(std::vector<TAllocationItem>& Items, double Total, double Unit, bool EqualWeights)
{
    // The old figures are cleared before the tests, so a refused call leaves zeros and not the
    // shares of an earlier split.
    for (TAllocationItem& i : Items)
        i.Amount = i.Percent = 0;
    // Written as !(x > 0) so that a NaN is refused together with zero and negative values.
    if (Items.empty() || !(Unit > 0) || !(Total > 0))
        return false;
    const size_t n = Items.size();
    double remainder = Total;
    double weightSum = 0;
    for (const TAllocationItem& i : Items)
        weightSum += i.Weight;
    for (size_t k = 0; k + 1 < n; ++k) {
        TAllocationItem& it = Items[k];
        if (EqualWeights) {
            // The weights are summed again from item k on, because the earlier items have already
            // taken their share out of the remainder.
            double remaining = 0;
            for (size_t j = k; j < n; ++j)
                remaining += Items[j].Weight;
            it.Amount = remaining > 0 ? TruncToMultiple(Unit, it.Weight / remaining * remainder) : 0;
            if (it.Amount > it.Cap)
                it.Amount = TruncToMultiple(Unit, it.Cap);
        } else {
            // This branch does not look at Cap. Weights 1, 2 and 3 with Total 1000 and Unit 100
            // give 1/6 of 1000, cut to 100, then 2/5 of 900, cut to 300, and the last item 600.
            it.Amount = weightSum > 0 ? TruncToMultiple(Unit, it.Weight / weightSum * remainder) : 0;
            // Keeps weightSum the sum of the items still to come, matching the reduced remainder.
            // Without it, later items would get too little and the last one the surplus.
            weightSum -= it.Weight;
        }
        remainder -= it.Amount;
        if (remainder < 0)
            it.Amount -= Unit;
    }
    // The last item gets what the cuts left over, whatever its Cap; CheckEntrustRows compares the
    // amounts with what is available before sending.
    Items[n - 1].Amount = TruncToMultiple(Unit, remainder);
    // Percentages are taken of Total after the cuts, so they show the real shares: 300 of 1000
    // gives 30, not the 33.33 of an equal weight.
    for (TAllocationItem& i : Items)
        i.Percent = RoundToDigits(static_cast<long double>(i.Amount) / Total * 100, 4);
    return true;
}

// The money of an amount depends on the direction: "5" and "6" count 100 a piece whatever the
// price, so 10 gives 1000; the five directions in the second test count nothing; the others
// multiply by the full price. Allocation and sending both use this rule, so the balance shown and
// the balance sent agree.
double RowBalance(const QString& Direction, double Amount, double FullPrice)
{
    if (Direction == u"5" || Direction == u"6")
        return Amount * 100;
    if (Direction == u"T" || Direction == u"U" || Direction == u"A" || Direction == u"R" || Direction == u"S")
        return 0;
    return Amount * FullPrice;
}

// Spreads a typed account total over its units in proportion to their former amounts, in whole
// units. Typed 1050 with Unit 100 and amounts 100 and 200 is first cut to 1000; the first share is
// a third, 333 cut to 300, and the second takes the remaining 700. A Unit of 0 or less gives
// zeros.
std::vector<double> DistributeAccountAmount(double Typed, double Unit, const std::vector<double>& Amounts)
{
    const double total = Unit > 0 ? std::trunc(DivideOrDefault(0, Unit, Typed)) * Unit : 0;
    double oldSum = 0;
    for (double a : Amounts)
        oldSum += a;
    std::vector<double> out;
    out.reserve(Amounts.size());
    double given = 0, seen = 0;
    for (double a : Amounts) {
        // The item that completes the old sum takes the rest, so nothing is lost to the cuts. If
        // the old amounts are all 0, the first item already meets this test and takes the whole
        // total, and the others get 0. DivideOrDefault takes the default first, then the divisor,
        // then the dividend.
        double share = FloatEqual(a + seen, oldSum) ? total - given : DivideOrDefault(0, oldSum - seen, (total - given) * a);
        share = Unit > 0 ? std::trunc(DivideOrDefault(0, Unit, share)) * Unit : 0;
        // seen and given advance together: the next share is worked out from the old amounts not
        // yet visited and the new total not yet given.
        seen += a;
        given += share;
        out.push_back(share);
    }
    return out;
}

// Cuts towards zero: 1250 with Unit 100 becomes 1200. Unlike DistributeAccountAmount, a Unit of 0
// or less leaves the typed figure as it is.
double RoundEditedAmount(double Typed, double Unit)
{
    return Unit > 0 ? std::trunc(Typed / Unit) * Unit : Typed;
}

// How much the cash buys at the ticket's price, in whole buy units. A Price of 0 falls back to
// DefaultPrice: 10000 at a default of 9.9 with BuyUnit 100 gives 1010 and then 1000. A
// DefaultPrice of 0 gives 0 even when Price is set.
double EnableBuy(double Balance, double Price, double DefaultPrice, int BuyUnit)
{
    if (FloatEqual(DefaultPrice, 0) || BuyUnit <= 0)
        return 0;
    return TruncToMultiple(BuyUnit, DivideOrDefault(0, FloatEqual(Price, 0) ? DefaultPrice : Price, Balance));
}

QString InterCodeCondition(const QString& InterCode)
{
    // Doubles single quotes, so a quote in the code stays part of the SQL literal instead of
    // ending it.
    QString code = InterCode;
    code.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("vc_inter_code='") + code + QStringLiteral("' ");
}

// The select list returns the column names of kFields, with constants for the figures the grid
// fills in later, so instruction rows and rows of the plain query pass through the same tree and
// the same calculations. l_left_amount is the instructed amount less what was entrusted before and
// today, and serves as cap and as a weight.
QStringList InstructionSql(int OperatorNo, const QString& InterCode, const QString& Direction)
{
    const auto quoted = [](QString t) {
        return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    };
    // For the directions listed in the instr string the entrust status must be 1 or 2; for others
    // decode falls back to the deal status. A group entry whose l_asset_id is -1 covers all units
    // of its fund. The outer join (+) keeps units whose group has no row of type 4 in
    // taccountgroup.
    return {
        QStringLiteral("select 1 isInstr, b.l_daily_instruction_no, b.l_index_daily_modify, d.l_group_id, b.l_fund_id,"),
        QStringLiteral("  c.l_asset_id, b.l_basecombi_id l_combi_id, b.vc_inter_code, b.c_entrust_direction, b.en_price1,"),
        QStringLiteral(
            "  b.c_price_type, b.en_balance en_instr_balance, b.l_amount en_instr_amount, b.c_entrust_execute_status,"),
        QStringLiteral("  b.l_amount - b.l_total_entrust_amount - b.l_today_entrust_amount l_left_amount,"),
        QStringLiteral(
            "  b.l_today_deal_amount, b.l_total_deal_amount, 0 en_enable_balance, 0 en_enable_sale, 0 en_enable_buy,"),
        QStringLiteral("  0 en_entrust_percent, 0 en_amount, 0 en_balance, 0 l_current_amount, 0 en_asset_value,"),
        QStringLiteral("  '' vc_holder_id, '' vc_seat_id"),
        QStringLiteral("  from tinstruction a, tinstructionstock b, tcombi c, tgroupfundcombi d, taccountgroup e,"),
        QStringLiteral("       topfundright f, tfundinfo g, tstockinfo h, tasset i"),
        QStringLiteral(" where b.c_instruction_status = '1' and b.c_entrust_execute_status in ('1', '2')"),
        QStringLiteral("   and decode(instr('COHpqGoA09SRI', b.c_entrust_direction), 0, b.c_deal_execute_status,"),
        QStringLiteral("              b.c_entrust_execute_status) in ('1', '2')"),
        QStringLiteral("   and a.c_dispense_status = '2' and a.c_instruction_status not in ('5', '3', '2')"),
        QStringLiteral("   and a.l_operator_no = %1 and a.l_end_date >= sf_init_date").arg(OperatorNo),
        QStringLiteral("   and (a.c_busin_class = '1' or a.c_busin_class is null)"),
        QStringLiteral("   and a.l_daily_instruction_no = b.l_daily_instruction_no"),
        QStringLiteral("   and a.l_index_daily_modify = b.l_index_daily_modify"),
        QStringLiteral("   and b.l_basecombi_id = c.l_combi_id and i.l_asset_id = c.l_asset_id and i.c_status = '1'"),
        QStringLiteral("   and instr('45', g.c_fund_status) <= 0"),
        QStringLiteral("   and (c.l_asset_id = d.l_asset_id or (c.l_fund_id = d.l_fund_id and d.l_asset_id = -1))"),
        QStringLiteral("   and b.vc_inter_code = %1 and b.c_entrust_direction = %2")
            .arg(quoted(InterCode), quoted(Direction)),
        QStringLiteral("   and e.c_group_type(+) = '4' and e.l_group_id(+) = d.l_group_id"),
        QStringLiteral("   and c.l_fund_id = f.l_fund_id and b.vc_inter_code = h.vc_inter_code"),
        QStringLiteral("   and c.l_asset_id = f.l_asset_id and f.c_layer = '2' and instr(f.vc_rights, '2') > 0"),
        QStringLiteral("   and a.l_operator_no = f.l_operator_no and g.l_fund_id = c.l_fund_id"),
        QStringLiteral("   and instr(g.vc_permit_market, h.c_market_no) > 0"),
        QStringLiteral(" order by a.l_batch_serial_no desc, b.l_daily_instruction_no desc, b.l_index_daily_modify desc,"),
        QStringLiteral("          b.vc_inter_code desc"),
    };
}

// An empty result means that nothing is missing. FillChannelsAndHolders relies on this to tell
// usable rows from the ones it unchecks.
QString ChannelReason(const QString& Channel, const QString& Holder)
{
    if (Channel.isEmpty() && Holder.isEmpty())
        return QStringLiteral("交易通道与股东未设置");
    if (Channel.isEmpty())
        return QStringLiteral("交易通道未设置");
    if (Holder.isEmpty())
        return QStringLiteral("股东未设置");
    return QString();
}

// Decides whether an order is split and into pieces of what size. The overall setting wins over
// the one of the security's class, and a class without its own setting is split by the overall one
// alone. A false result means one undivided order, and Size then keeps its large starting value.
bool GetSplitSize(bool ModeOne, const QString& AssetClass, const RMultiSingleEntrustParam& P, double Amount, double Unit,
                  double& Size)
{
    Size = 999999900;
    if (!ModeOne)
        return false;
    bool classOn = false;
    double classSize = 0;
    if (AssetClass == u"2")
        classOn = P.chkFairGPSplit, classSize = P.edtFairGPSplit;
    else if (AssetClass == u"3")
        classOn = P.chkFairZQSplit, classSize = P.edtFairZQSplit;
    else if (AssetClass == u"6")
        classOn = P.chkFairHGSplit, classSize = P.edtFairHGSplit;
    else if (AssetClass == u"4")
        classOn = P.chkFairJJSplit, classSize = P.edtFairJJSplit;
    else if (AssetClass == u"7")
        classOn = P.chkFairQZSplit, classSize = P.edtFairQZSplit;
    double value = 0;
    if (P.chkFairSplit)
        value = P.edtFairSplit;
    else if (classOn)
        value = classSize;
    else
        return false;
    // Type 1 takes the setting as the piece size itself.
    if (P.cbboSplitType == u"1") {
        Size = value;
        return true;
    }
    if (P.cbboSplitType == u"2") {
        // Type 2 takes the setting as a percentage of the amount, cut to whole units: 30 percent
        // of 10050 with Unit 100 is 3015, cut to 3000. A small percentage can come out as 0, which
        // BuildAndSendEntrusts raises to one unit.
        Size = Unit > 0 ? std::trunc(DivideOrDefault(0, 100 * Unit, value * Amount)) * Unit : 0;
        return true;
    }
    return false;
}

// The test compares an order with the one before it, by the price of its instruction and not by
// the ticket's price. A price of 0 and a positive price are ordered by MarketPriceFirst. Between
// two positive prices it answers true when the current one is lower on a buy (9.8 against 10.0) or
// higher on a sell. Equal prices fall back to the lower instruction number.
void ArrangeSendOrder(TMultiEntrustList& List, bool IsBuy, bool MarketPriceFirst)
{
    SortMultiEntrustsWithinUnits(List, [&](const TMULTIENTRUST& cur, const TMULTIENTRUST& prev) {
        const double p = cur.en_instr_price, q = prev.en_instr_price;
        if (MarketPriceFirst ? (FloatEqual(p, 0) && FloatGreater(q, 0)) : (FloatGreater(p, 0) && FloatEqual(q, 0)))
            return true;
        if (FloatGreater(p, 0) && FloatGreater(q, 0) && (IsBuy ? FloatGreater(q, p) : FloatLess(q, p)))
            return true;
        return FloatEqual(p, q) && prev.SingleEntrObj->l_daily_instruction_no > cur.SingleEntrObj->l_daily_instruction_no;
    });
}

// A side without orders is left out of the sentence, so 0 buys and 3 sells mentions the total and
// the sells.
QString ConfirmSummary(int Buys, int Sells)
{
    const int n = Buys + Sells;
    if (Buys == 0)
        return QStringLiteral("共%1笔委托，卖出%2笔。").arg(n).arg(Sells);
    if (Sells == 0)
        return QStringLiteral("共%1笔委托,买入%2笔。").arg(n).arg(Buys);
    return QStringLiteral("共%1笔委托,买入%2笔，卖出%3笔。").arg(n).arg(Buys).arg(Sells);
}

// Gives 0 when the rate cache is not there. BuildAndSendEntrusts hands the factor to
// PriceInTradeCurrency and stops if that refuses.
double CurrencyPriceFactor(const QString& Currency)
{
    TMemStoreRef<ICurrencyRate> rates("Currencyrate");
    return rates.get() ? rates->GetExchangeRate(Currency) : 0;
}

// Gives 0 for a unit the cache does not hold. BuildAndSendEntrusts then takes the fund number from
// the row.
int FundOfAsset(int AssetId)
{
    TMemStoreRef<IAsset> assets("Asset");
    const RAsset* a = assets.get() ? assets->GetAsset(AssetId) : nullptr;
    return a ? a->FundId : 0;
}

}  // namespace multialloc

namespace {

using multialloc::CurrencyPriceFactor;
using multialloc::FundOfAsset;

// ClickCheck posts this message and event() answers it, so the amounts are worked out after the
// click is finished.
constexpr int kWmCheckChanged = gridmsg::CheckChanged;

// One line describes a field for both the query and the tree. FromQuery false declares it as an
// internally calculated field of the query: the check mark, broker, channel and memo are filled by
// the grid and are not expected in the reply.
struct FieldDef {
    const char* Name;
    uint8_t Type;
    int Size;
    const char* Label;
    const char* Format;
    bool FromQuery;
};

// The tree's fields in the grid's column order, then those without a column.
const FieldDef kFields[] = {
    {"L_GROUP_ID", kwfield::ftFloat, 0, "产品", "", true},
    {"L_ASSET_ID", kwfield::ftFloat, 0, "资产单元", "", true},
    {"C_CHECK", kwfield::ftBoolean, 0, "选", "", false},
    {"EN_ENTRUST_PERCENT", kwfield::ftFloat, 0, "委托比例", "#,##0.00", true},
    {"EN_AMOUNT", kwfield::ftFloat, 0, "委托数量", "#,##0", true},
    {"EN_BALANCE", kwfield::ftFloat, 0, "委托金额", "#,##0.00", true},
    {"L_LEFT_AMOUNT", kwfield::ftFloat, 0, "指令未完成量", "#,##0", true},
    {"EN_ENABLE_BUY", kwfield::ftFloat, 0, "可买数量", "#,##0", true},
    {"EN_ENABLE_SALE", kwfield::ftFloat, 0, "可卖数量", "#,##0", true},
    {"EN_ENABLE_BALANCE", kwfield::ftFloat, 0, "可用金额", "", true},
    {"EN_INSTR_AMOUNT", kwfield::ftFloat, 0, "指令数量", "#,##0", true},
    {"en_price1", kwfield::ftFloat, 0, "指令价格", "", true},
    {"EN_INSTR_BALANCE", kwfield::ftFloat, 0, "指令金额", "#,##0.00", true},
    {"L_DAILY_INSTRUCTION_NO", kwfield::ftFloat, 0, "指令序号", "", true},
    {"VC_HOLDER_ID", kwfield::ftString, 10, "持仓股东", "", true},
    {"VC_SEAT_ID", kwfield::ftString, 8, "持仓席位", "", true},
    {"vc_broker_no", kwfield::ftString, 16, "交易券商", "", false},
    {"vc_broker_channel", kwfield::ftString, 16, "交易通道", "", false},
    {"L_COMBI_ID", kwfield::ftFloat, 0, "组合编号", "", true},
    {"L_INDEX_DAILY_MODIFY", kwfield::ftFloat, 0, "", "", true},
    {"l_current_amount", kwfield::ftFloat, 0, "持仓数量", "", true},
    {"en_asset_value", kwfield::ftFloat, 0, "单元净值", "", true},
    {"memo", kwfield::ftString, 30, "说明", "", false},
    {"L_FUND_ID", kwfield::ftFloat, 0, "", "", true},
    {"ISINSTR", kwfield::ftFloat, 0, "", "", true},
};

QString GroupName(int GroupId)
{
    QString name;
    TMemStoreRef<IAccountgroup> groups("Accountgroup");
    if (groups.get())
        groups->GetGroupName(GroupId, name);
    return name;
}

// Text that is not a number gives 0, as toInt does.
int OperatorNumber()
{
    QString op;
    GetOperatorNo(op);
    return op.trimmed().toInt();
}

// Counts the ancestors: 0 for the root or a null node, 1 for a node directly under the root. In
// account modes other than 1 the account nodes stand at 1 and their units below; in mode 1 the
// units themselves stand at 1, so a depth test has to be joined with a test of AccountMode.
int Depth(const TjwTreeNode* Node)
{
    int d = 0;
    for (const TjwTreeNode* p = Node ? Node->Parent() : nullptr; p; p = p->Parent())
        ++d;
    return d;
}

}  // namespace

TfrmMultiSingleEntGrid::TfrmMultiSingleEntGrid(QWidget* owner) : TfrmBaseDock(owner)
{
    setupUi();
    // FormCreate
    AccountMode = GetCompanyAccountMode();
    // Mode 1 lists a row a unit under its account's name: where an account keeps several units,
    // the unit beside it tells its rows apart (modes 2 and 3 caption the rows by unit).
    SetColumnVisible("L_ASSET_ID", AccountMode == 1 && UnitLevelShown());
    // LoadAccountRows shows the instruction columns for company instruction mode 1 alone, so in
    // mode 2 they stay hidden after a load as well.
    if (GetCompanyInstructionMode() == 2)
        for (const char* f :
             {"L_DAILY_INSTRUCTION_NO", "EN_INSTR_AMOUNT", "en_price1", "L_LEFT_AMOUNT", "L_INDEX_DAILY_MODIFY"})
            SetColumnVisible(f, false);
}

TfrmMultiSingleEntGrid::~TfrmMultiSingleEntGrid()
{
    // Closed here while the query and the grid still exist; Qt deletes the child objects after
    // this body has run.
    kwtrqryEntrust->Close();
}

// Builds the datasets and their fields first, then links them to the grid, and sets up columns
// last, since the column calls go by field name. The handlers installed here are the way in for
// the operator's edits: a tick ends in ClickCheck and a typed figure in TypeAmount.
void TfrmMultiSingleEntGrid::setupUi()
{
    setObjectName(QStringLiteral("frmMultiSingleEntGrid"));
    SetCaption(QStringLiteral("委托明细"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlMain = new TPanel(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    outer->addWidget(pnlMain);
    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(0, 0, 0, 0);
    dbgEntrust = new TKwTreeGrid(pnlMain);
    dbgEntrust->setObjectName(QStringLiteral("dbgEntrust"));
    dbgEntrust->setAlternatingRowColors(true);
    QPalette pal = dbgEntrust->palette();
    pal.setColor(QPalette::AlternateBase, QColor(239, 244, 248));
    dbgEntrust->setPalette(pal);
    dbgEntrust->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgEntrust->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    dbgEntrust->setFont(font);
    layout->addWidget(dbgEntrust);
    dbgEntrust->installEventFilter(this);

    qryEntrust = new TKwDataSet(this);
    qryEntrust->setObjectName(QStringLiteral("qryEntrust"));
    qryEntrust->SetQueryName(QStringLiteral("MultiEntrust01"));
    // LoadAccountRows tests for rows directly after Open, so the query has to be finished when
    // Open returns.
    qryEntrust->SetSyncReq(true);
    kwtrqryEntrust = new TjwTreeDataSet(this);
    BindRowFields(kwtrqryEntrust);
    kwtrqryEntrust->setObjectName(QStringLiteral("kwtrqryEntrust"));
    kwtrqryEntrust->QueryName = QStringLiteral("MultiEntrust01");
    qryTemp = new TKwDataSet(this);
    qryTemp->setObjectName(QStringLiteral("qryTemp"));
    qryTemp->SetSyncReq(true);
    SetUpFields();
    link_ = new TKwGridTreeEx(kwtrqryEntrust, this);
    link_->OnlyClickIconToExpan = false;
    link_->SetDbgridEh(dbgEntrust);
    link_->OnFooterCell = [this](int column, Qt::Alignment& align) {
        align = (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        return FooterText(column);
    };
    // Only the mark and the amount can be edited; the balance and the percentage follow from them.
    link_->Model()->CanEditCell = [this](int, int column) {
        return column == ColumnOf("C_CHECK") || column == ColumnOf("EN_AMOUNT");
    };
    // Returns whether the edit was taken. Rows are found by their visible position, which is the
    // position the grid's model works with, and a row without data takes no edit.
    link_->Model()->OnSetCell = [this](int row, int column, const QVariant& value, int) {
        TjwTreeNode* node = kwtrqryEntrust->GetRootNode()->GetVisibleNode(row);
        if (!node || !node->RowData)
            return false;
        try {
            if (column == ColumnOf("C_CHECK")) {
                ClickCheck(node->RowData, value.toInt() == Qt::Checked || value.toBool());
                return true;
            }
            // Exceptions from either edit are shown as a message and do not travel into Qt's event
            // handling.
            return TypeAmount(node->RowData, value.toString());
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            return false;
        }
    };
    // Later tests overwrite earlier ones: the account colour gives way to the grey of a row with a
    // memo, and both give way to the selection. The grey is what marks a row that
    // RefreshBuyCapacity excluded for its price.
    link_->OnGetCellParams = [this](int row, int column, bool selected, QFont& f, QColor& back, QColor& fore) {
        TjwTreeNode* node = kwtrqryEntrust->GetRootNode()->GetVisibleNode(row);
        if (!node || !node->RowData)
            return;
        if (AccountMode != 1 && Depth(node) == 1)
            back = QColor(146, 219, 234);
        if (!Text(node->RowData, "memo").isEmpty())
            back = QColor(192, 192, 192);
        // The amount cell of a selected row gets its own colour unless the trade mode is a mode
        // one target, where AmountChanged does not round typed amounts either.
        if (selected)
            back = column == ColumnOf("EN_AMOUNT") && !IsModeOneTarget(char(TradeMode)) ? QColor(247, 99, 49)
                                                                                        : QColor(255, 153, 102);
        if (column == ColumnOf("EN_AMOUNT")) {
            fore = QColor(0, 128, 0);
            f.setBold(true);
        }
    };
    // The check column in the skin's pictures; a click turns the row's mark.
    auto* ticks = new TSkinTickDelegate(this);
    ticks->SelectedBack = dbgEntrust->palette().highlight().color();
    // An invalid variant for a row without data, so that no mark is claimed for it.
    ticks->State = [this](const QModelIndex& Index) -> QVariant {
        TjwTreeNode* node = kwtrqryEntrust->GetRootNode()->GetVisibleNode(Index.row());
        return node && node->RowData ? QVariant(CheckOf(node->RowData)) : QVariant();
    };
    ticks->OnTick = [this](const QModelIndex& Index, bool) {
        if (TjwTreeNode* node = kwtrqryEntrust->GetRootNode()->GetVisibleNode(Index.row()); node && node->RowData)
            ClickCheck(node->RowData, !IsChecked(node->RowData));
    };
    dbgEntrust->setItemDelegateForColumn(ColumnOf("C_CHECK"), ticks);
    dbgEntrust->setColumnWidth(ColumnOf("C_CHECK"), 23);
    // Hidden here as the starting state. The constructor comes after this and can show the unit
    // column again in account mode 1.
    for (const char* f : {"L_GROUP_ID", "L_ASSET_ID", "EN_INSTR_BALANCE", "VC_HOLDER_ID", "VC_SEAT_ID", "vc_broker_no",
                          "vc_broker_channel", "L_COMBI_ID", "L_INDEX_DAILY_MODIFY", "L_FUND_ID", "ISINSTR"})
        SetColumnVisible(f, false);
}

// Declares the same fields on the query and on the tree and installs the tree's callbacks. It has
// to run before the first Open, because BuildTree is called through one of them to turn query
// records into nodes.
void TfrmMultiSingleEntGrid::SetUpFields()
{
    // The figures the grid computes are not in the reply; the query names only its own.
    qryEntrust->SetCheckFieldExist(false);
    // The caption goes in first and so takes column 0, where FooterText writes the row counts.
    kwtrqryEntrust->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    for (const FieldDef& f : kFields) {
        // The kind tells the query whether the field comes with the reply or is the grid's own;
        // the tree gets both sorts alike.
        qryEntrust->AddField(QString::fromLatin1(f.Name), f.Type, f.Size, false,
                             f.FromQuery ? TKwFieldDef::fkData : TKwFieldDef::fkInternalCalc);
        kwtrqryEntrust->AddField(QString::fromLatin1(f.Name), f.Type, f.Size);
        TjwTreeField& tf = kwtrqryEntrust->FieldByName(QString::fromLatin1(f.Name));
        tf.DisplayLabel = QString::fromUtf8(f.Label);
        tf.DisplayFormat = QString::fromLatin1(f.Format);
    }
    kwtrqryEntrust->FieldByName(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName)).DisplayLabel = QStringLiteral("账户");
    kwtrqryEntrust->SetQueryData(qryEntrust);
    kwtrqryEntrust->SetShowSubDataCount(false);
    kwtrqryEntrust->SetNodeCalcType(TNodeCalcType::CTAll);
    kwtrqryEntrust->SetBeginBuildTree([this](TDBTreeNode* root) { BuildTree(root); });
    kwtrqryEntrust->SetOnGetFieldGroupType(
        [this](const QString& name, TColFieldGroupType& kind) { FieldGroupKind(name, kind); });
    // Only check marks pass down from an account row, and not to a row whose instruction
    // price conflicts with the ticket's.
    kwtrqryEntrust->SetOnShareValue([this](TjwTreeNode*, TjwTreeNode* sub, TColFieldGroupType kind, TjwTreeField*, double,
                                           double groupNew, double leave, double, double& value) {
        // Sums such as the amount are left alone here: an account's typed amount is spread over
        // its units by DistributeAccountAmount, with whole units kept.
        if (kind != gtCommon)
            return;
        // A group value that is neither 0 nor 1 is no clear mark, so the row keeps the value it
        // had.
        if (groupNew != 0 && groupNew != 1) {
            value = leave;
            return;
        }
        value = groupNew;
        if (sub && sub->RowData && PriceConflicts(sub->RowData))
            value = 0;
    });
    // Wraps an id-to-name lookup as a display handler. Empty text or text that is not a number
    // shows as empty, and no lookup is made for it.
    const auto name = [](std::function<QString(int)> of) {
        return [of](int, const QString& text) {
            bool ok = false;
            // The id fields are declared as floats, so the text is read as a double and then cut
            // to the whole id.
            const int id = int(text.toDouble(&ok));
            return text.isEmpty() || !ok ? QString() : of(id);
        };
    };
    kwtrqryEntrust->FieldByName(QStringLiteral("L_GROUP_ID")).OnGetText = name(GroupName);
    kwtrqryEntrust->FieldByName(QStringLiteral("L_FUND_ID")).OnGetText = name(
        [](int Id) { return FundName(Id, TNameFallback::Code); });
    kwtrqryEntrust->FieldByName(QStringLiteral("L_ASSET_ID")).OnGetText = name(
        [](int Id) { return AssetName(Id, TNameFallback::Code); });
    kwtrqryEntrust->FieldByName(QStringLiteral("EN_ENABLE_BALANCE")).OnGetText = [this](int row, const QString& text) {
        TjwTreeNode* node = kwtrqryEntrust->GetRootNode()->GetVisibleNode(row);
        const double v = text.toDouble();
        // This field is not among the sums of FieldGroupKind, so an account row carries no total
        // of its own; a blank is shown there and not a misleading 0.00. Unit rows do show their 0.
        if (node && AccountMode != 1 && Depth(node) == 1 && FloatEqual(v, 0))
            return QString();
        return text.isEmpty() ? QString() : FormatFloatMask(v, u"#,##0.00");
    };
}

void TfrmMultiSingleEntGrid::FieldGroupKind(const QString& Name, TColFieldGroupType& Kind) const
{
    // Field names are declared in mixed case ("en_asset_value" beside "EN_AMOUNT"), so they are
    // compared in upper case. A name not listed leaves Kind as the tree passed it in.
    const QString n = Name.toUpper();
    if (n == u"C_CHECK")
        Kind = gtCommon;
    else if (n == u"EN_ENTRUST_PERCENT" || n == u"EN_AMOUNT" || n == u"L_LEFT_AMOUNT" || n == u"EN_ASSET_VALUE" ||
             n == u"EN_BALANCE")
        Kind = gtSum;
    else if (n == u"L_FUND_ID")
        Kind = gtMax;
}

void TfrmMultiSingleEntGrid::SetColumnVisible(const char* Field, bool On)
{
    dbgEntrust->setColumnHidden(ColumnOf(Field), !On);
}

// Makes the nodes from the query records and ties each unit node to its record through RecNo.
// Account mode 1 gives a flat list; the other modes give accounts with their units below, the
// shape that Depth and IsAccountRow count on.
void TfrmMultiSingleEntGrid::BuildTree(TDBTreeNode* Root)
{
    TKwDataSet& q = *qryEntrust;
    if (q.IsEmpty())
        return;
    if (AccountMode == 1) {
        for (q.First(); !q.Eof(); q.Next())
            Root->AddStockNode(nullptr, q.FieldByName(QStringLiteral("l_fund_id")).AsString(), -1, q.RecNo());
        return;
    }
    // Accounts by name: two funds of one name share a node.
    std::vector<std::pair<QString, TjwTreeNode*>> accounts;
    const auto accountOf = [&](const QString& name) -> TjwTreeNode* {
        for (const auto& [n, node] : accounts)
            if (n == name)
                return node;
        return nullptr;
    };
    // A first pass creates the accounts in the order in which they first appear in the reply.
    for (q.First(); !q.Eof(); q.Next()) {
        const QString name = FundName(q.FieldByName(QStringLiteral("l_fund_id")).AsInteger(), TNameFallback::Code);
        if (!accountOf(name))
            accounts.emplace_back(name, Root->AddClassNode(nullptr, name));
    }
    // The second pass hangs the units under them. accountOf finds a node for each record, since
    // the first pass has been over the same names.
    for (q.First(); !q.Eof(); q.Next()) {
        const QString name = FundName(q.FieldByName(QStringLiteral("l_fund_id")).AsInteger(), TNameFallback::Code);
        Root->AddStockNode(accountOf(name),
                           AssetName(q.FieldByName(QStringLiteral("l_asset_id")).AsInteger(), TNameFallback::Code), -1,
                           q.RecNo());
    }
}

// The unit rows without the account rows. Sums, allocation and sending go through this list, since
// an account row repeats the total of its units and would count it twice.
std::vector<TTreeRowData*> TfrmMultiSingleEntGrid::DataRows() const
{
    std::vector<TTreeRowData*> rows;
    for (TTreeRowData* r : AllRows())
        if (!IsAccountRow(r))
            rows.push_back(r);
    return rows;
}

// In mode 1 the unit rows are at depth 1 too, hence the test of the mode before the depth.
bool TfrmMultiSingleEntGrid::IsAccountRow(const TTreeRowData* Row) const
{
    return AccountMode != 1 && Row->Node && Depth(Row->Node) == 1;
}

QString TfrmMultiSingleEntGrid::Caption(const TTreeRowData* Row) const
{
    return Row->Node ? Row->Node->Caption : QString();
}

// True when the ticket's price is worse for the account than the instruction allows: a buy at
// 10.05 conflicts with an instruction price of 10.00, a buy at 9.95 does not, and a sell is the
// reverse. An instruction price of 0 sets no limit. The ticket's side is read from EntrustInfo, so
// it has to be stored before marks are judged by it.
bool TfrmMultiSingleEntGrid::PriceConflicts(TTreeRowData* Row) const
{
    if (!EntrustInfo.InstrMode)
        return false;
    const double p = Value(Row, "en_price1");
    if (FloatEqual(p, 0))
        return false;
    return EntrustInfo.IsBuy ? FloatLess(p, EntrustInfo.Price) : FloatGreater(p, EntrustInfo.Price);
}

Qt::CheckState TfrmMultiSingleEntGrid::CheckOf(TTreeRowData* Row) const
{
    if (!IsAccountRow(Row))
        return IsChecked(Row) ? Qt::Checked : Qt::Unchecked;
    // The account's common mark: partly when its units disagree.
    bool any = false, all = true, seen = false;
    for (TjwTreeNode* c : Row->Node->Children())
        if (c->RowData) {
            seen = true;
            const bool on = IsChecked(c->RowData);
            any = any || on;
            all = all && on;
        }
    // An account without units that carry data counts as unchecked; without seen, the untouched
    // all would make it checked.
    return !seen ? Qt::Unchecked : all ? Qt::Checked : any ? Qt::PartiallyChecked : Qt::Unchecked;
}

QString TfrmMultiSingleEntGrid::CheckImageKey(TTreeRowData* Row) const
{
    return QString::fromLatin1(TSkinTickDelegate::PictureOf(CheckOf(Row)));
}

// The classification count is all nodes less the data rows: 5 nodes with 3 data rows read as 2
// classes and 3 securities.
QString TfrmMultiSingleEntGrid::FooterSummary() const
{
    const int securities = kwtrqryEntrust->StockDataCount();
    const int nodes = kwtrqryEntrust->AllChildCount() - securities;
    return QString::number(nodes) + QStringLiteral("个分类结点;") + QString::number(securities) + QStringLiteral("条证券");
}

QString TfrmMultiSingleEntGrid::FooterText(int Column) const
{
    if (!kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty() || kwtrqryEntrust->CloseFooterDraw)
        return QString();
    if (Column == 0)
        return FooterSummary();
    const bool summed = Column == ColumnOf("EN_AMOUNT") || Column == ColumnOf("EN_BALANCE") ||
                        Column == ColumnOf("L_LEFT_AMOUNT");
    if (!summed)
        return QString();
    Qt::Alignment align;
    bool ok = false;
    const double total = RemoveCommas(link_->OwnFooterCell(Column, align)).toDouble(&ok);
    // All three sums use the mask without decimals, the balance included.
    return FormatFloatMask(ok ? total : 0, u"#,##0");
}

void TfrmMultiSingleEntGrid::CloseData()
{
    // The tree is closed before the query that feeds it.
    kwtrqryEntrust->Close();
    qryEntrust->Close();
}

// ---- loading -------------------------------------------------------------------------------

void TfrmMultiSingleEntGrid::LoadAccountRows(const TMultiEntrustInfo& Info)
{
    // Updates are held from here to the end of the load, so the grid is not redrawn for each
    // change to the datasets and columns.
    kwtrqryEntrust->BeginUpdate();
    // Updating makes ClickCheck return at once, and AmountEditEnabled off does the same for
    // AmountChanged: nothing written during the load counts as an edit by the operator.
    const QScopedValueRollback<bool> updating(Updating, true);
    const QScopedValueRollback<bool> amounts(AmountEditEnabled, false);
    // Ends the update on the early return and on an exception too. It is declared after the two
    // flags and so destroyed before them: EndUpdate still runs with both flags set.
    struct TEnd {
        TjwTreeDataSet* t;
        ~TEnd() { t->EndUpdate(); }
    } end{kwtrqryEntrust};
    // Instructions are listed when both the company's mode and the trade mode are 1; other
    // combinations list the units for the security.
    const bool instr = GetCompanyInstructionMode() == 1 && TradeMode == 1;
    kwtrqryEntrust->Close();
    qryEntrust->Close();
    if (instr) {
        // Name and condition of the plain query are cleared before the SQL text is set, and the
        // other branch clears the SQL before it sets a name, so that nothing from an earlier load
        // with the other source remains.
        qryEntrust->SetQueryName(QString());
        qryEntrust->SetQueryCondition(QString());
        qryEntrust->SetSQL(multialloc::InstructionSql(OperatorNumber(), Info.InterCode, Info.EntrustDirection));
        qryEntrust->Open();
        kwtrqryEntrust->Open();
        // Without instructions the load ends here with the tree empty, before the columns,
        // InstrMode or the marks are touched.
        if (kwtrqryEntrust->IsEmpty()) {
            ShowMessageBox(QStringLiteral("没有指令可执行"), QStringLiteral("提示"));
            return;
        }
        if (SetInstructionMode)
            SetInstructionMode(true);
    } else {
        qryEntrust->SetSQL({});
        qryEntrust->SetQueryName(QStringLiteral("MultiEntrust01"));
        qryEntrust->SetQueryCondition(multialloc::InterCodeCondition(Info.InterCode));
        qryEntrust->Open();
        kwtrqryEntrust->Open();
        if (SetInstructionMode)
            SetInstructionMode(false);
    }
    // Holdings and net value come with the plain query; the instruction SQL returns constant 0 for
    // both, so their columns are hidden in that mode and the instruction columns take their place.
    SetColumnVisible("l_current_amount", !instr);
    SetColumnVisible("en_asset_value", !instr);
    F("en_asset_value")->DisplayLabel = AccountMode == 1 ? QStringLiteral("账户净值") : QStringLiteral("单元净值");
    for (const char* f : {"L_DAILY_INSTRUCTION_NO", "EN_INSTR_AMOUNT", "en_price1", "L_LEFT_AMOUNT", "memo"})
        SetColumnVisible(f, instr);
    // Buys show cash and buyable amount, other directions the sellable amount.
    SetColumnVisible("EN_ENABLE_BALANCE", Info.IsBuy);
    SetColumnVisible("EN_ENABLE_BUY", Info.IsBuy);
    SetColumnVisible("EN_ENABLE_SALE", !Info.IsBuy);
    // PriceConflicts looks at this flag first, so instruction prices limit the marks from here on.
    EntrustInfo.InstrMode = instr;
    ApplyGroupSelection(Info);
    RowsLoaded();
    kwtrqryEntrust->First();
}

void TfrmMultiSingleEntGrid::ApplyGroupSelection(const TMultiEntrustInfo& Info)
{
    if (!kwtrqryEntrust->Active())
        return;
    // The commas around list and id make whole numbers match: with ",12,", group 12 is found and
    // group 2 is not. The list "-1" stands for all groups.
    const QString groups = QLatin1Char(',') + Info.GroupIds + QLatin1Char(',');
    const TTreePass walk(*kwtrqryEntrust, true);
    // Set while the marks are written, so that they do not pass for clicks.
    const QScopedValueRollback<bool> updating(Updating, true);
    for (TTreeRowData* r : DataRows()) {
        const QString group = QString::number(qint64(Value(r, "L_GROUP_ID")));
        bool on = groups == u",-1," || groups.contains(QLatin1Char(',') + group + QLatin1Char(','));
        if (!on) {
            const double p = Value(r, "en_price1");
            on = Info.IsBuy ? p >= Info.Price : p <= Info.Price;
        }
        SetChecked(r, on);
    }
}

// ---- check marks and amounts ---------------------------------------------------------------

void TfrmMultiSingleEntGrid::ClickCheck(TTreeRowData* Row, bool On)
{
    // Returns for marks the grid itself is writing, and for a call made from inside another click.
    if (Updating || CheckGuard)
        return;
    {
        const QScopedValueRollback<bool> guard(CheckGuard, true);
        if (IsAccountRow(Row)) {
            // A click on an account goes to its units one by one. A unit whose instruction price
            // conflicts stays unchecked even when the account is ticked, so the account then shows
            // a partial mark.
            for (TjwTreeNode* c : Row->Node->Children())
                if (c->RowData)
                    SetChecked(c->RowData, On && !PriceConflicts(c->RowData));
        } else {
            SetChecked(Row, On && !PriceConflicts(Row));
        }
        // Posted and not called directly: the amounts are worked out when the event loop is
        // reached again, after the grid has finished with the click. Qt owns the posted event and
        // deletes it.
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmCheckChanged)));
        // Remembers that the amounts may no longer fit the marks. BuildAndSendEntrusts asks the
        // operator about it, and AllocateAmount clears it.
        RowsReselected = true;
        AccountsChanged = true;
    }
    dbgEntrust->viewport()->update();
}

bool TfrmMultiSingleEntGrid::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmCheckChanged)) {
        // A message that arrives while the grid is writing its own values is consumed without a
        // recalculation. An exception from the callback is shown here and does not leave the event
        // handler.
        if (!Updating && OnAmountChanged) {
            try {
                OnAmountChanged();
            } catch (const std::exception& ex) {
                ShowMessageBox(QString::fromUtf8(ex.what()), QStringLiteral("提示"));
            }
        }
        return true;
    }
    return TfrmBaseDock::event(e);
}

// Takes the text of an edited amount: "1,200" is read as 1200 and empty text as 0. Text that is
// not a number changes nothing and returns false.
bool TfrmMultiSingleEntGrid::TypeAmount(TTreeRowData* Row, const QString& Typed)
{
    double v = 0;
    const QString t = QString(Typed).remove(QLatin1Char(',')).trimmed();
    if (!t.isEmpty()) {
        bool ok = false;
        v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            ShowMessageBox(QStringLiteral("请输入正确的委托数量！"), QStringLiteral("提示"));
            return false;
        }
    }
    // The former figure is kept because AmountChanged puts it back when the new one is too large.
    const double old = Value(Row, "EN_AMOUNT");
    SetValue(Row, "EN_AMOUNT", v);
    AmountChanged(Row, old);
    dbgEntrust->viewport()->update();
    return true;
}

// Follows up an edit of the amount: it limits it, cuts it to whole units and brings the balance
// into line, or spreads it over the units if the row is an account.
void TfrmMultiSingleEntGrid::AmountChanged(TTreeRowData* Row, double Old)
{
    // The amount is written again below; RoundingAmount keeps that second write from starting the
    // same work once more.
    if (!AmountEditEnabled || RoundingAmount || !kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty())
        return;
    const double v = Value(Row, "EN_AMOUNT");
    // The limit itself is refused: 1,000,000,000,000 is put back to the old figure.
    if (FloatGreaterEqual(v, 1e12)) {
        ShowMessageBox(QStringLiteral("指令数量必须小于1,000,000,000,000！"), QStringLiteral("提示"));
        SetValue(Row, "EN_AMOUNT", Old);
        return;
    }
    // For a mode one target the amount stays as typed, without a cut to the trade unit.
    if (IsModeOneTarget(char(TradeMode)))
        return;
    const QScopedValueRollback<bool> rounding(RoundingAmount, true);
    // A flat row of account mode 1 is rounded as a unit row: nothing follows it to spread over.
    if (IsAccountRow(Row)) {
        DistributeAccountAmount(Row);
        return;
    }
    const double amount = multialloc::RoundEditedAmount(v, EntrustInfo.TradeUnit);
    SetValue(Row, "EN_AMOUNT", amount);
    // The balance is worked out from the cut amount, not from the typed one: 1250 typed with a
    // unit of 100 at 10.5 gives 1200 and 12600.00.
    SetValue(Row, "EN_BALANCE", RoundHalfEven(amount * EntrustInfo.FullPrice, 2));
}

// Reads the figure typed on the account row and writes the shares to its checked units, with their
// balances. Unchecked units keep what they had.
void TfrmMultiSingleEntGrid::DistributeAccountAmount(TTreeRowData* Account)
{
    kwtrqryEntrust->BeginUpdate();
    // The two lists run in parallel, and the shares come back in the same order, so index i means
    // the same unit in all three.
    std::vector<TTreeRowData*> checked;
    std::vector<double> amounts;
    for (TjwTreeNode* c : Account->Node->Children())
        if (c->RowData && IsChecked(c->RowData)) {
            checked.push_back(c->RowData);
            amounts.push_back(Value(c->RowData, "EN_AMOUNT"));
        }
    const std::vector<double> shares = multialloc::DistributeAccountAmount(Value(Account, "EN_AMOUNT"),
                                                                           EntrustInfo.TradeUnit, amounts);
    for (size_t i = 0; i < checked.size(); ++i) {
        SetValue(checked[i], "EN_AMOUNT", shares[i]);
        SetValue(checked[i], "EN_BALANCE", RoundHalfEven(shares[i] * EntrustInfo.FullPrice, 2));
    }
    kwtrqryEntrust->EndUpdate();
}

// ---- channels and availability -------------------------------------------------------------

void TfrmMultiSingleEntGrid::FillChannelsAndHolders(const TMultiEntrustInfo& Info)
{
    // Fills each row with the channel, broker, holder and seat of its fund in the ticket's market.
    // QueryAvailability reads holder and seat from the rows and the orders copy all four, so this
    // has to come before both.
    if (!kwtrqryEntrust->Active())
        return;
    QStringList list;
    {
        // The inner block ends the walk and resets Updating before the message box below opens,
        // since the box runs its own event loop.
        const TTreePass walk(*kwtrqryEntrust, true);
        const QScopedValueRollback<bool> updating(Updating, true);
        for (TTreeRowData* r : DataRows()) {
            const int fund = int(Value(r, "L_FUND_ID"));
            TFundChannelAndHolder h;
            GetFundChannelAndHolder(fund, Info.MarketNo, QString(), h);
            SetText(r, "vc_broker_channel", h.ChannelNo);
            SetText(r, "vc_broker_no", h.BrokerNo);
            SetText(r, "VC_HOLDER_ID", h.StockholderId);
            SetText(r, "VC_SEAT_ID", h.Seat);
            const QString reason = multialloc::ChannelReason(h.ChannelNo, h.StockholderId);
            if (reason.isEmpty())
                continue;
            // A row without a channel or holder cannot be sent, so its mark goes.
            SetChecked(r, false);
            const QString id = QString::number(fund);
            // Several units of one fund would give the same line, so a fund is listed once. The
            // number in the third part is compared and not the name, since two funds can share a
            // name.
            const bool listed = std::any_of(
                list.begin(), list.end(), [&](const QString& e) { return GetSeparatedItem(e, 3, QLatin1Char('|')) == id; });
            if (!listed)
                list << FundName(fund, TNameFallback::Code) + QLatin1Char('|') + reason + QLatin1Char('|') + id;
        }
    }
    // Kept also when empty, so it reflects the latest run.
    LastChannelList = list;
    if (!list.isEmpty())
        ShowErrorDlg(QStringLiteral("账户未设置信息"), QStringLiteral("账户|100|1^信息|250|1"), list, 2,
                     QStringLiteral("提示信息"), 350, QString(), false, false, QString(), 0);
}

void TfrmMultiSingleEntGrid::StoreInfoAndQueryAvailability(const TMultiEntrustInfo& Info)
{
    // Stored first, because PriceConflicts and the amount edits read the ticket from EntrustInfo
    // and have to see the one being queried.
    StoreEntrustInfo(Info);
    QueryAvailability(EntrustInfo);
}

// Asks for each row what it may use: cash for a buy, a position for the rest. The buyable amount
// is not set here; RefreshBuyCapacity derives it from the cash written by this method and so runs
// after it.
void TfrmMultiSingleEntGrid::QueryAvailability(const TMultiEntrustInfo& Info)
{
    if (!kwtrqryEntrust->Active())
        return;
    const TTreePass walk(*kwtrqryEntrust, true);
    const QScopedValueRollback<bool> updating(Updating, true);
    QString cashFlag, positionFlag;
    // The two flags choose between the T0 and the Tn figure: "1" takes Tn, anything else T0.
    GetDealConfigFlags(Info.MarketNo, Info.StockType, Info.EntrustDirection, cashFlag, positionFlag);
    // The directions "T" and "U" are checked against a position even when IsBuy is set.
    // CheckEntrustRows makes the same exception, and the two have to stay alike, or a row would be
    // compared with a column that was set to 0.
    const bool balanceQuery = Info.IsBuy && Info.EntrustDirection != u"T" && Info.EntrustDirection != u"U";
    for (TTreeRowData* r : DataRows()) {
        const int asset = int(Value(r, "l_asset_id"));
        const int combi = int(Value(r, "l_combi_id"));
        const QString holder = Text(r, "VC_HOLDER_ID"), seat = Text(r, "VC_SEAT_ID");
        double t0Balance = 0, tnBalance = 0, t0Amount = 0, tnAmount = 0;
        // Without a holder nothing is asked and the row ends up with zeros.
        if (!holder.isEmpty()) {
            if (balanceQuery)
                CheckEnableBalanceAndWarn(Info.MarketNo, FundOfAsset(asset), asset, Info.CurrencyNo, t0Balance, tnBalance,
                                          false);
            else
                CheckEnableAmountAndWarn(combi, Info.InterCode, holder, seat, Info.EntrustDirection, t0Amount, tnAmount,
                                         false);
        }
        // Both columns are written on each run, the one that does not apply with 0, so no figure
        // from a previous direction remains.
        SetValue(r, "EN_ENABLE_SALE", balanceQuery ? 0 : positionFlag == u"1" ? tnAmount : t0Amount);
        SetValue(r, "EN_ENABLE_BALANCE", balanceQuery ? (cashFlag == u"1" ? tnBalance : t0Balance) : 0);
    }
}

// Works out the buyable amounts at the ticket's price and, with instructions, sets marks and memos
// by price. It is the counterpart of PriceConflicts, but judges by the Info passed in and leaves
// the reason on the row.
void TfrmMultiSingleEntGrid::RefreshBuyCapacity(const TMultiEntrustInfo& Info)
{
    if (!kwtrqryEntrust->Active())
        return;
    const TTreePass walk(*kwtrqryEntrust, true);
    const QScopedValueRollback<bool> updating(Updating, true);
    for (TTreeRowData* r : DataRows()) {
        // Uses the cash found by QueryAvailability; for a direction that looks at positions that
        // cash is 0, and so is the result.
        SetValue(r, "EN_ENABLE_BUY",
                 multialloc::EnableBuy(Value(r, "EN_ENABLE_BALANCE"), Info.Price, Info.DefaultPrice, Info.BuyUnit));
        if (!Info.InstrMode)
            continue;
        const double p = Value(r, "en_price1");
        // An instruction price of 0 limits nothing, so mark and memo stay as they are.
        if (FloatEqual(p, 0))
            continue;
        // A buy at 10.05 against an instruction price of 10.00 loses its mark, and the memo both
        // tells why and turns the row grey.
        if (Info.IsBuy && FloatLess(p, Info.Price)) {
            SetChecked(r, false);
            SetText(r, "memo", QStringLiteral("买入价格高于指令价格,无法选中"));
        } else if (!Info.IsBuy && FloatGreater(p, Info.Price)) {
            SetChecked(r, false);
            SetText(r, "memo", QStringLiteral("卖出价格低于指令价格,无法选中"));
        } else {
            // Once the price fits, the mark is set and the memo cleared, which also takes away the
            // grey.
            SetChecked(r, true);
            SetText(r, "memo", QString());
        }
    }
}

// As RefreshBuyCapacity does for the amount, but divided by the full price and without a fallback
// price: 10000 at 10.3 with BuyUnit 100 gives 970 and then 900. A FullPrice of 0 gives 0. Marks
// and memos are not touched.
void TfrmMultiSingleEntGrid::RecalcEnableBuy(const TMultiEntrustInfo& Info)
{
    if (!kwtrqryEntrust->Active())
        return;
    const TTreePass walk(*kwtrqryEntrust, true);
    const QScopedValueRollback<bool> updating(Updating, true);
    for (TTreeRowData* r : DataRows())
        SetValue(r, "EN_ENABLE_BUY",
                 Info.BuyUnit > 0
                     ? TruncToMultiple(Info.BuyUnit, DivideOrDefault(0, Info.FullPrice, Value(r, "EN_ENABLE_BALANCE")))
                     : 0);
}

// ---- allocation ----------------------------------------------------------------------------

double TfrmMultiSingleEntGrid::OpenSecurityHoldings(const QString& InterCode)
{
    // The query object is used again for each call, so the previous result is closed before the
    // new condition is set.
    qryTemp->Close();
    qryTemp->SetSQL({});
    qryTemp->SetQueryName(QStringLiteral("MultiEntrust03"));
    qryTemp->SetQueryCondition(multialloc::InterCodeCondition(InterCode));
    qryTemp->Open();
    // Added up over the whole reply, independent of the marks in the grid.
    double held = 0;
    for (qryTemp->First(); !qryTemp->Eof(); qryTemp->Next())
        held += qryTemp->FieldByName(QStringLiteral("l_current_amount")).AsFloat();
    return held;
}

std::vector<multialloc::TAllocationItem>
TfrmMultiSingleEntGrid::CollectAllocationItems(const TMultiEntrustInfo& Info, const std::vector<TTreeRowData*>& Rows)
{
    std::vector<multialloc::TAllocationItem> items;
    for (TTreeRowData* r : Rows) {
        // Unchecked rows take no part; WriteAllocationToRows sets them to 0 afterwards.
        if (!IsChecked(r))
            continue;
        multialloc::TAllocationItem it;
        it.AssetId = int(Value(r, "l_asset_id"));
        it.InstructionNo = int(Value(r, "L_DAILY_INSTRUCTION_NO"));
        // With instructions the cap is what is left of the instruction; otherwise it is the
        // buyable or the sellable amount. These columns have to be filled by the availability
        // queries before an allocation.
        it.Cap = Info.InstrMode ? Value(r, "L_LEFT_AMOUNT")
                 : Info.IsBuy   ? Value(r, "EN_ENABLE_BUY")
                                : Value(r, "EN_ENABLE_SALE");
        // CalcType picks the weight: "1" the same for all, "2" the rest of the instruction, "3"
        // the holding, "4" the net value. Another type weighs 0.
        it.Weight = Info.CalcType == u"1"   ? 1.0
                    : Info.CalcType == u"2" ? Value(r, "L_LEFT_AMOUNT")
                    : Info.CalcType == u"3" ? Value(r, "l_current_amount")
                    : Info.CalcType == u"4" ? Value(r, "en_asset_value")
                                            : 0.0;
        items.push_back(it);
    }
    multialloc::SortByCap(items);
    return items;
}

void TfrmMultiSingleEntGrid::WriteAllocationToRows(const TMultiEntrustInfo& Info, const std::vector<TTreeRowData*>& Rows,
                                                   const std::vector<multialloc::TAllocationItem>& Items)
{
    // The first item of each unit and instruction, as a row finds it.
    std::unordered_map<qint64, const multialloc::TAllocationItem*> byKey;
    // Unit number in the upper half and instruction number in the lower half of one key: unit 5
    // with instruction 7 gives 21474836487. One unit can have several instructions, so the unit
    // alone would not tell the rows apart. emplace keeps the first entry of a key.
    for (const multialloc::TAllocationItem& i : Items)
        byKey.emplace((qint64(i.AssetId) << 32) ^ quint32(i.InstructionNo), &i);
    const QScopedValueRollback<bool> updating(Updating, true);
    for (TTreeRowData* r : Rows) {
        const int asset = int(Value(r, "l_asset_id")), instr = int(Value(r, "L_DAILY_INSTRUCTION_NO"));
        const auto found = byKey.find((qint64(asset) << 32) ^ quint32(instr));
        const multialloc::TAllocationItem* it = found == byKey.end() ? nullptr : found->second;
        // Rows outside the allocation are written with zeros, so no amount of an earlier run
        // remains to be sent.
        if (!it || !IsChecked(r)) {
            SetValue(r, "EN_ENTRUST_PERCENT", 0);
            SetValue(r, "EN_AMOUNT", 0);
            SetValue(r, "EN_BALANCE", 0);
            continue;
        }
        SetValue(r, "EN_ENTRUST_PERCENT", it->Percent);
        SetValue(r, "EN_AMOUNT", it->Amount);
        // Goes through RowBalance because amount times price does not hold for all directions.
        SetValue(r, "EN_BALANCE", multialloc::RowBalance(Info.EntrustDirection, it->Amount, Info.FullPrice));
    }
}

// Runs one allocation from the ticket: it tests the inputs, splits the total over the checked rows
// and writes the shares. Each refusal shows its reason and leaves the rows as they were.
void TfrmMultiSingleEntGrid::AllocateAmount(const TMultiEntrustInfo& Info)
{
    if (!kwtrqryEntrust->Active())
        return;
    // The holdings are queried for CalcType "3" alone. With nothing held the weights would all be
    // 0 and give no proportion to split by.
    if (Info.CalcType == u"3" && FloatLessEqual(OpenSecurityHoldings(Info.InterCode), 0)) {
        ShowMessageBox(QStringLiteral("持仓数量之和为0,不可按持仓数量进行分配!"), QStringLiteral("提示"));
        return;
    }
    const double unit = AllocationUnit(Info);
    // A unit or total of 0 would divide by zero and write NaN amounts: nothing is allocated.
    if (!(unit > 0)) {
        ShowMessageBox(
            QStringLiteral("该证券的买卖单位[%1/%2]设置错误，设置值必须大于零!").arg(Info.BuyUnit).arg(Info.SaleUnit),
            QStringLiteral("提示"));
        return;
    }
    if (!(Info.Amount > 0)) {
        ShowMessageBox(QStringLiteral("委托数量必须大于零"), QStringLiteral("提示"));
        return;
    }
    const TTreePass walk(*kwtrqryEntrust, true);
    // The same list serves collecting and writing, so both see the same rows. The items are sorted
    // in between, which is why they are matched by key and not by position.
    const std::vector<TTreeRowData*> rows = DataRows();
    std::vector<multialloc::TAllocationItem> items = CollectAllocationItems(Info, rows);
    multialloc::SplitTotal(items, Info.Amount, unit, Info.CalcType == u"1");
    WriteAllocationToRows(Info, rows, items);
    // Amounts and marks agree again, so sending does not ask for a recalculation.
    RowsReselected = false;
    AccountsChanged = false;
    dbgEntrust->viewport()->update();
}

// Direction "1" allocates in the ticket's buy units; other directions in the CapMultiple of the
// security type. An unknown type, or a missing cache, gives 0, which AllocateAmount refuses.
double TfrmMultiSingleEntGrid::AllocationUnit(const TMultiEntrustInfo& Info) const
{
    if (Info.EntrustDirection == u"1")
        return Info.BuyUnit;
    TMemStoreRef<IStockType> types("StockType");
    const RStocktype* t = types.get() ? types->GetStockType(Info.MarketNo, Info.StockType) : nullptr;
    return t ? t->CapMultiple : 0;
}

// Adds one field over the checked unit rows; account rows are left out, so nothing counts twice. A
// closed tree gives 0.
double TfrmMultiSingleEntGrid::SumChecked(const char* Field)
{
    if (!kwtrqryEntrust->Active())
        return 0;
    const TTreePass walk(*kwtrqryEntrust, true);
    double sum = 0;
    for (TTreeRowData* r : DataRows())
        if (IsChecked(r))
            sum += Value(r, Field);
    return sum;
}

// ---- check and send ------------------------------------------------------------------------

QString TfrmMultiSingleEntGrid::AccountPrefix(TTreeRowData* Row) const
{
    const QString fund = FundName(int(Value(Row, "L_FUND_ID")), TNameFallback::Code);
    // In account mode 1 the account alone names the row; the other modes add the unit.
    if (AccountMode == 1)
        return QStringLiteral("账户[") + fund + QLatin1Char(']');
    return QStringLiteral("账户[") + fund + QStringLiteral("]单元[") +
           AssetName(int(Value(Row, "L_ASSET_ID")), TNameFallback::Code) + QLatin1Char(']');
}

// Returns 0 when the checked rows may be sent, or -1 after showing the first problem found. It
// goes over the rows twice: first for whole units, channel and holder, then for cash and
// positions. A missing channel on the last row is therefore reported before a shortage on the
// first.
int TfrmMultiSingleEntGrid::CheckEntrustRows(const TMultiEntrustInfo& Info)
{
    if (!kwtrqryEntrust->Active())
        return -1;
    QString stop;
    {
        const TTreePass walk(*kwtrqryEntrust, true);
        const int unit = Info.IsBuy ? Info.BuyUnit : Info.SaleUnit;
        std::vector<TTreeRowData*> ticked;
        for (TTreeRowData* r : DataRows())
            if (IsChecked(r))
                ticked.push_back(r);
        for (TTreeRowData* r : ticked) {
            const double amount = Value(r, "EN_AMOUNT");
            if (!(amount > 0))
                continue;
            const QString fund = FundName(int(Value(r, "L_FUND_ID")), TNameFallback::Code);
            // The unit is tested for 0 first, because the remainder below would divide by it. 1250
            // with a unit of 100 leaves 50 and is refused.
            if (unit <= 0 || qint64(std::trunc(amount)) % unit != 0)
                stop = AccountPrefix(r) + QStringLiteral("委托数量必须为%1的整数倍!").arg(unit);
            else if (Text(r, "vc_broker_channel").isEmpty())
                stop = QStringLiteral("账户[") + fund + QStringLiteral("]未设置交易通道");
            else if (Text(r, "VC_HOLDER_ID").isEmpty())
                stop = QStringLiteral("账户[") + fund + QStringLiteral("]未设置股东");
            if (!stop.isEmpty())
                break;
        }
        for (TTreeRowData* r : ticked) {
            if (!stop.isEmpty())
                break;
            // Uses the same limit as BuildAndSendEntrusts, which makes no order from less than 1.
            if (qint64(Value(r, "EN_AMOUNT")) < 1)
                continue;
            // The message quotes the figure as the grid shows it, separators included, so the
            // operator finds the same text in the row.
            const int row = r->Node->VisibleRowOf();
            const auto shown = [&](const char* field) { return link_->Model()->CellText(row, ColumnOf(field)); };
            if (Info.IsBuy && Info.EntrustDirection != u"T" && Info.EntrustDirection != u"U") {
                // Compares money for buys and amounts for everything else, along the same line
                // that QueryAvailability draws.
                if (FloatGreater(Value(r, "EN_BALANCE"), Value(r, "EN_ENABLE_BALANCE")))
                    stop = AccountPrefix(r) + QStringLiteral("委托金额超过可用金额[") + shown("EN_ENABLE_BALANCE") +
                           QLatin1Char(']');
            } else if (Value(r, "EN_AMOUNT") > Value(r, "EN_ENABLE_SALE")) {
                const QString text = Info.EntrustDirection == u"T"   ? QStringLiteral("委托数量超过可质押数量")
                                     : Info.EntrustDirection == u"U" ? QStringLiteral("委托数量超过可转回数量")
                                                                     : QStringLiteral("委托数量超过可卖数量");
                stop = AccountPrefix(r) + text + QLatin1Char('[') + shown("EN_ENABLE_SALE") + QLatin1Char(']');
            }
        }
    }
    if (stop.isEmpty())
        return 0;
    // Shown after the block above has ended the tree walk, since the box runs its own event loop.
    ShowMessageBox(stop, QStringLiteral("提示"));
    return -1;
}

// Turns the checked rows into orders, split where the settings ask for it, has them confirmed and
// sends them. Returns -1 when the operator or a test stops it before sending, otherwise the result
// of the sending call.
int TfrmMultiSingleEntGrid::BuildAndSendEntrusts(const TMultiEntrustInfo& Info, const RMultiSingleEntrustParam& Params,
                                                 bool Confirm, bool ShowResult)
{
    if (!kwtrqryEntrust->Active())
        return -1;
    // Rows chosen again may be worked out again by weight first.
    if (RowsReselected) {
        const int answer = ShowYesNoCancelBox(QStringLiteral("委托记录已重新选择，是否根据[权重类型]重新计算[委托数量]?"),
                                              QStringLiteral("警告"));
        // Answer 1 recalculates and then also returns -1, so the operator sees the new amounts and
        // has to send again. Answer 2 goes on with the amounts as they are; any other answer
        // stops.
        if (answer == 1 && CalcClick)
            CalcClick();
        if (answer != 2)
            return -1;
    }
    // Prices are kept in the trade currency; a currency the cache does not know has no
    // factor and would send price 0.
    double price = 0;
    QString message;
    if (!singleticket::PriceInTradeCurrency(Info.Price, CurrencyPriceFactor(Info.CurrencyNo), Info.CurrencyNo, price,
                                            message)) {
        ShowMessageBox(message, QStringLiteral("提示"));
        return -1;
    }
    // One order per checked row with an amount; each draws the random number the sending order uses.
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> draw(0, 49999);
    // RandomSource, when set, takes the place of the generator and makes the numbers predictable.
    // The lambda holds references to locals and is not used after this method.
    const std::function<int()> next = RandomSource ? RandomSource : std::function<int()>([&] { return draw(random); });
    // Emptied for each sending, so that whether the market day is over is worked out afresh.
    dsNextTradeDay.clear();
    QString op;
    GetOperatorNo(op);
    const bool modeOne = IsModeOneTarget(char(TradeMode));
    const int today = GetServerDateNum();
    std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>> orders;
    TMultiEntrustList wrappers;
    {
        const TTreePass walk(*kwtrqryEntrust, true);
        for (TTreeRowData* r : DataRows()) {
            if (!IsChecked(r) || qint64(Value(r, "EN_AMOUNT")) < 1)
                continue;
            const int asset = int(Value(r, "l_asset_id"));
            const int fund = FundOfAsset(asset) ? FundOfAsset(asset) : int(Value(r, "L_FUND_ID"));
            // The trading day is worked out once for a fund and looked up for its further rows.
            auto day = std::find_if(dsNextTradeDay.begin(), dsNextTradeDay.end(),
                                    [fund](const TNextTradeDay& d) { return d.ifundid == fund; });
            if (day == dsNextTradeDay.end()) {
                TNextTradeDay d;
                d.ifundid = fund;
                d.bNextDate = IsMarketDayOver(EntrustInfo.MarketNo.isEmpty() ? Info.MarketNo : EntrustInfo.MarketNo, fund);
                d.ibegindate = today;
                // When the market day is over, the order is valid on the market for the next trade
                // date, while l_valid_date stays today.
                d.ienddate = d.bNextDate ? OffsetTradeDate(today, 1, Info.MarketNo, 1) : today;
                dsNextTradeDay.push_back(d);
                // push_back may move the elements and make the old iterator invalid, so it is
                // taken again from the end.
                day = dsNextTradeDay.end() - 1;
            }
            const double total = Value(r, "EN_AMOUNT");
            double size = 0;
            const bool split = multialloc::GetSplitSize(modeOne, Info.AssetClass, Params, double(qint64(total)),
                                                        Info.TradeUnit, size);
            // A percentage of a small amount is cut to 0: 5 percent of 1000 with a unit of 100 is
            // 50, so 0. One trade unit is then the smallest piece.
            if (split && FloatLess(size, Info.TradeUnit))
                size = Info.TradeUnit;
            for (double piece : SplitPieces(total, split, size)) {
                auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
                e->l_operator_no = op.trimmed().toInt();
                e->l_fund_id = fund;
                e->l_asset_id = asset;
                e->l_basecombi_id = int(Value(r, "l_combi_id"));
                e->c_market_no = Info.MarketNo.left(1);
                e->vc_report_code = Info.ReportCode;
                e->vc_report_seat = Text(r, "VC_SEAT_ID");
                e->vc_stockholder_id = Text(r, "VC_HOLDER_ID");
                e->vc_broker_no = Text(r, "vc_broker_no");
                e->vc_channel_no = Text(r, "vc_broker_channel");
                e->c_entrust_direction = Info.EntrustDirection.left(1);
                e->c_price_type = Info.PriceType.left(1);
                GetTimeInForce(Info.PriceType, Info.MarketNo, e->vc_valid_type);
                e->l_entrust_amount = int(piece);
                e->en_entrust_price = price;
                // Each piece its own money: the row's whole balance on every piece would check
                // and freeze the cash once per piece.
                e->en_balance = RoundHalfEven(multialloc::RowBalance(Info.EntrustDirection, piece, Info.FullPrice), 2);
                e->l_valid_date = day->ibegindate;
                e->l_market_valid_date = day->ienddate;
                e->c_nextday_trade = day->bNextDate ? QStringLiteral("1") : QStringLiteral("0");
                // The numbers tie the order to its instruction; outside instruction mode they keep
                // the order's default values.
                if (Info.InstrMode) {
                    e->l_daily_instruction_no = int(Value(r, "L_DAILY_INSTRUCTION_NO"));
                    e->l_index_daily_modify = int(Value(r, "L_INDEX_DAILY_MODIFY"));
                }
                e->judgecashavailable = Info.JudgeCashAvailable.toInt();
                e->judgesecravailable = Info.JudgeSecAvailable.toInt();
                e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = e->iOverInstProcess = 1;
                e->c_launch_flag = QStringLiteral("3");
                e->c_invest_type = e->c_fair_flag = e->c_busin_class = e->c_last_record = e->c_dma = QStringLiteral("1");
                e->c_append_entrust = e->vc_confirm_no = QStringLiteral("0");
                auto w = std::make_unique<TMULTIENTRUST>();
                // The wrapper gets its own copy, so sorting the wrappers leaves orders as it is
                // until the contents are copied back. Both lists grow together and have the same
                // length.
                CopySingleEntrust(*w->SingleEntrObj, *e);
                w->RandomNum = next();
                // ArrangeSendOrder compares this instruction price, while the order itself carries
                // the ticket's price.
                w->en_instr_price = Value(r, "en_price1");
                wrappers.push_back(std::move(w));
                orders.push_back(std::move(e));
            }
        }
    }
    // No order without an amount.
    if (orders.empty()) {
        ShowMessageBox(QStringLiteral("委托总量为0，无法下达委托！"), QStringLiteral("提示"));
        return -1;
    }
    // The operator confirms the orders, one or the list.
    if (Confirm) {
        // Starts as false, and several orders under an AccountMode outside 1 to 3 open no list, so
        // nothing is sent there.
        bool ok = false;
        if (orders.size() == 1) {
            ok = ShowEntrustConfirm(BuildEntrustConfirmText(*orders.front(), true, AccountMode != 1), 1, QString(), false,
                                    QStringLiteral("委托确认"));
        } else {
            std::vector<const TIN_SINGLE_ENTRUST*> list;
            // Plain pointers into orders, which keeps the ownership and outlives the dialog.
            for (const auto& e : orders)
                list.push_back(e.get());
            const TConfirmRows rows = BuildEntrustConfirmRows(list);
            const QString summary = multialloc::ConfirmSummary(rows.Buys, rows.Sells);
            // The list for modes 2 and 3 has a column more, for the unit.
            if (AccountMode == 1)
                ok = ShowErrorDlg(summary,
                                  QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2|1-1^"
                                                 "委托金额|85|2|1^账户|65|1"),
                                  rows.Rows, 1, QStringLiteral("委托确认"), 515, QString(), false, true, QString(), 0);
            else if (AccountMode == 2 || AccountMode == 3)
                ok = ShowErrorDlg(summary,
                                  QStringLiteral("证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2|1-1^"
                                                 "委托金额|85|2|1^账户|70|1^单元|70|1"),
                                  rows.Rows, 1, QStringLiteral("委托确认"), 595, QString(), false, true, QString(), 0);
        }
        if (!ok)
            return -1;
    }
    // A target of mode one sends in the arranged order, market prices first when asked.
    MarketPriceFirst = Params.chkMarketPriceFirst;
    if (modeOne) {
        multialloc::ArrangeSendOrder(wrappers, EntrustInfo.IsBuy, MarketPriceFirst);
        // Copies the sorted contents back by position: orders[0] then holds what is to be sent
        // first. Without this the sorting would not reach the sending, which takes orders.
        for (size_t i = 0; i < orders.size(); ++i)
            CopySingleEntrust(*orders[i], *wrappers[i]->SingleEntrObj);
    }
    return SendAndKeepAccepted(orders, Confirm, ShowResult, false);
}

// Sends the orders and keeps a record of the accepted ones in dssubscribedata. The pointers handed
// over are borrowed; Orders still owns the entrusts.
int TfrmMultiSingleEntGrid::SendAndKeepAccepted(const std::vector<std::unique_ptr<TIN_SINGLE_ENTRUST>>& Orders, bool Confirm,
                                                bool ShowResult, bool ConfirmEnabled)
{
    std::vector<TIN_SINGLE_ENTRUST*> send;
    for (const auto& e : Orders)
        send.push_back(e.get());
    const int result = SendEntrusts(send, Confirm, ShowResult, &PushInstrDataToQueryPanes, &PushEntrustDataToQueryPanes,
                                    ConfirmEnabled, true, true);
    // Cleared after the sending, so the list holds the orders of the latest call alone, or nothing
    // if none was accepted.
    dssubscribedata.clear();
    for (const auto& e : Orders)
        if (e->l_entrust_serial_no != 0)
            dssubscribedata.push_back({e->l_entrust_serial_no, e->l_batch_serial_no, double(e->l_entrust_amount),
                                       e->en_balance, double(e->l_daily_instruction_no), double(e->l_index_daily_modify),
                                       double(e->l_asset_id), double(e->l_fund_id), double(e->l_report_serial_no)});
    return result;
}

void PlaceEntGrid(QWidget* HostPanel, TfrmMultiSingleEntGrid* Grid)
{
    // A widget can have one layout, so one that is already there is used again.
    auto* layout = HostPanel->layout() ? HostPanel->layout() : new QVBoxLayout(HostPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Grid);
    // Makes the dock an ordinary child inside the panel. Changing the flags hides a widget in Qt,
    // so show() has to come after it.
    Grid->setWindowFlags(Qt::Widget);
    Grid->show();
}

// The panel becomes the Qt parent and deletes the grid with itself; the pointer returned is for
// use, not for deletion.
TfrmMultiSingleEntGrid* CreateMultiSingleEntGrid(QWidget* HostPanel, QWidget* Ticket)
{
    Q_UNUSED(Ticket);
    auto* grid = new TfrmMultiSingleEntGrid(HostPanel);
    PlaceEntGrid(HostPanel, grid);
    return grid;
}

}  // namespace orders
