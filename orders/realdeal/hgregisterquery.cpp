/*
 * Shows one operator's repo deals, exchange or interbank as the Bank flag says, with the detail of
 * the current deal in a lower grid. QueryRegister turns the two check boxes and the search
 * dialog's picks into condition texts through BuildRepoConditions, opens the current dataset and,
 * when history is ticked, appends the history dataset's rows to it. A change of current row
 * reaches dsHGRegisterDataChange, which loads the detail in the same two steps. Merging, Loaded
 * and Alive hold that handler back while rows are being loaded or the window is going away. The
 * datasets keep raw codes; CellText and RowColour turn them into texts and colours when the grid
 * asks.
 */
#include "orders/realdeal/hgregisterquery.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/engine/instrtexts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace orders {

using namespace instructions::mgnt;

namespace {

// The boundary between two conditions of one query text: a blank, then the character with code 1.
// A condition appended without it would run into the one before.
const QString kSep = QStringLiteral(" ") + QChar(1);

// Whole numbers of a picked list only.
QString IntegerList(const QString& Keys)
{
    // One to twelve digits with an optional minus. The result is put unquoted inside an "in (...)"
    // list, so anything else has to be dropped here: "12, x,-3" comes out as "12,-3". If nothing
    // passes, the result is empty and the caller leaves the filter out.
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,12}$"));
    QStringList out;
    for (const QString& k : Keys.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (digits.match(k.trimmed()).hasMatch())
            out << k.trimmed();
    return out.join(QLatin1Char(','));
}

// Keeps only the directions 5 and 6 and joins them with the inner quotes already in place: "5,6"
// becomes 5','6. The caller must add the opening and closing quote, as it does with in ('...').
// Other keys are dropped, and an empty result means no direction filter.
QString RepoDirections(const QString& Keys)
{
    QStringList out;
    for (const QString& k : Keys.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (k.trimmed() == QLatin1String("5") || k.trimmed() == QLatin1String("6"))
            out << k.trimmed();
    return out.join(QStringLiteral("','"));
}

// The register's columns, the exchange's and the interbank's; its other fields hidden.
const TDataGridColumn kExchangeRegister[] = {
    {.field = "l_id", .title = "序号"},
    {.field = "l_hg_date", .title = "回购日期"},
    {.field = "vc_inter_code", .title = "回购代码"},
    {.field = "c_entrust_direction", .title = "委托方向"},
    {.field = "l_deal_amount", .title = "数量"},
    {.field = "en_net_zj", .title = "回购金额"},
    {.field = "en_ret_zj", .title = "返还金额"},
    {.field = "en_interest_rate", .title = "平均利率(%)"},
    {.field = "en_profit", .title = "利润"},
    {.field = "l_redeem_lawdate", .title = "法定购回日期"},
    {.field = "l_redeem_liquidate", .title = "实际购回日期"},
    {.field = "l_settle_date", .title = "购回交割日期"},
    {.field = "l_redeal_date", .title = "购回处理日期"},
    {.field = "l_settle_speed", .title = "清算速度", .shown = false},
    {.field = "l_operator_no", .title = "操作员"},
    {.field = "l_fund_id", .title = "账户名称"},
    {.field = "l_asset_id", .title = "单元名称"},
    {.field = "c_stock_type", .title = "证券类别", .shown = false},
    {.field = "c_stock_direction", .title = "证券方向", .shown = false},
    {.field = "c_redeal_flag", .title = "购回处理标志", .shown = false},
    {.field = "vc_stockholder_id", .title = "股东", .shown = false},
};
// The settlement speed, both settlement types and the trade rival are shown here because CellText
// has texts for them only when Bank is set. The hidden c_redeal_flag still decides the row colour,
// since RowColour reads it from the dataset and not from the column.
const TDataGridColumn kBankRegister[] = {
    {.field = "l_id", .title = "序号"},
    {.field = "l_hg_date", .title = "回购日期"},
    {.field = "vc_inter_code", .title = "回购代码"},
    {.field = "c_entrust_direction", .title = "委托方向"},
    {.field = "l_deal_amount", .title = "数量"},
    {.field = "en_net_zj", .title = "回购金额"},
    {.field = "en_ret_zj", .title = "返还金额"},
    {.field = "en_interest_rate", .title = "回购利率(%)"},
    {.field = "en_profit", .title = "利润"},
    {.field = "l_redeem_lawdate", .title = "法定购回日期"},
    {.field = "l_redeem_liquidate", .title = "实际购回日期"},
    {.field = "l_settle_date", .title = "购回交割日期"},
    {.field = "l_redeal_date", .title = "购回处理日期"},
    {.field = "l_settle_speed", .title = "清算速度"},
    {.field = "c_first_settle_type", .title = "首次结算方式"},
    {.field = "c_second_settle_type", .title = "到期结算方式"},
    {.field = "l_trade_rival_no", .title = "交易对手"},
    {.field = "l_operator_no", .title = "操作员"},
    {.field = "l_fund_id", .title = "账户名称"},
    {.field = "l_asset_id", .title = "单元名称"},
    {.field = "c_stock_type", .title = "证券类别", .shown = false},
    {.field = "c_stock_direction", .title = "证券方向", .shown = false},
    {.field = "c_redeal_flag", .title = "购回处理标志", .shown = false},
};
// The detail of a register row: the exchange's deals, the interbank's pledged bonds.
const TDataGridColumn kExchangeDetail[] = {
    {.field = "l_hg_date", .title = "回购日期"},
    {.field = "vc_inter_code", .title = "回购代码"},
    {.field = "c_entrust_direction", .title = "委托方向"},
    {.field = "l_deal_amount", .title = "数量"},
    {.field = "en_deal_price", .title = "成交价格"},
    {.field = "en_net_zj", .title = "回购金额"},
    {.field = "en_ret_zj", .title = "返还金额"},
    {.field = "l_redeem_lawdate", .title = "法定购回日期"},
    {.field = "l_redeem_liquidate", .title = "实际购回日期"},
    {.field = "l_settle_date", .title = "购回交割日期"},
    {.field = "l_redeal_date", .title = "购回处理日期"},
    {.field = "l_operator_no", .title = "操作员"},
    {.field = "l_fund_id", .title = "账户名称"},
    {.field = "l_asset_id", .title = "单元名称"},
};
// The unit column is fed by l_basecombi_id here, so CellText names it through CombiAssetName and
// the constructor hides it under that field name. The spelling of l_mortagage_amount has to agree
// with the test in CellText, or the amount loses its number format.
const TDataGridColumn kBankDetail[] = {
    {.field = "l_date", .title = "回购日期"},
    {.field = "vc_inter_code", .title = "证券代码"},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "l_fund_id", .title = "账户名称"},
    {.field = "c_invest_type", .title = "投资类型"},
    {.field = "en_ratio", .title = "质押比例(%)"},
    {.field = "l_mortagage_amount", .title = "质押数量"},
    {.field = "l_basecombi_id", .title = "单元名称"},
};

}  // namespace

// Builds the condition text for the current data and, if History is set, one for the historical
// data. T and P are the business date and the trade day before it, as whole numbers. With T = 8
// and P = 7, Today alone selects open deals plus those redeemed on 8; History alone, open deals
// plus those redeemed on 7; both, all three groups; neither, open deals only.
TRepoConditions BuildRepoConditions(bool Bank, bool Today, bool History, const QString& O, int T, int P,
                                    const TRepoSearch& S)
{
    TRepoConditions c;
    const QString t = QString::number(T), p = QString::number(P);
    // Flag '0' marks a deal still open, '1' one already redeemed. Open deals belong to every
    // combination of the two boxes, so this piece is used in each branch that joins several
    // states.
    const QString open = QStringLiteral("(a.c_redeal_flag = '0')");
    const QString today = QStringLiteral("(a.c_redeal_flag = '1' and a.l_redeem_liquidate = ") + t + QStringLiteral(" )");
    const QString before = QStringLiteral("(a.c_redeal_flag = '1' and a.l_redeem_liquidate = ") + p + QStringLiteral(" )");
    const QString before2 = QStringLiteral("(a.c_redeal_flag = '1' and a.l_redeem_liquidate = ") + p + QStringLiteral(")");
    QString state;
    QString head = QStringLiteral("l_operator_no=") + O;
    if (!Today && !History) {
        state = QStringLiteral("and a.c_redeal_flag = '0'");
    } else if (Today && !History) {
        state = QStringLiteral("and (") + today + QStringLiteral(" or ") + open + QLatin1Char(')');
    } else if (!Today) {
        head = QStringLiteral("l_operator_no = ") + O;
        state = QStringLiteral("and (") + before + QStringLiteral(" or ") + open + QLatin1Char(')');
    } else {
        state = QStringLiteral("and (") + today + QStringLiteral(" or ") + before2 + QStringLiteral(" or ") + open +
                QLatin1Char(')');
    }
    // The whole state expression travels as the value of one condition called Condition1, with its
    // leading "and". The column names in it carry the alias a, unlike the plain names in the other
    // conditions.
    c.Current = head + kSep + QStringLiteral("Condition1 = ") + state;
    // A non-empty History text is also the signal for QueryRegister to open the history dataset,
    // so it must stay empty when the box is not ticked. It carries no redeem state, only the
    // operator and any search filters.
    if (History)
        c.History = (Bank ? QStringLiteral("l_operator_no = ") : QStringLiteral("l_operator_no =")) + O;
    // Without a search, no filter below is added, not even the date range.
    if (S.Given) {
        QString parts;
        const QString funds = IntegerList(S.Funds), units = IntegerList(S.Units), rivals = IntegerList(S.Rivals);
        // These lists were reduced to whole numbers and known directions above, so each can be
        // tested for emptiness before its clause is written; an empty "in ()" would not be valid
        // SQL.
        const QString dirs = RepoDirections(S.Directions);
        if (!funds.isEmpty())
            parts += kSep + QStringLiteral("l_fund_id  in (") + funds + QStringLiteral(") ");
        if (!units.isEmpty())
            parts += kSep + QStringLiteral("l_asset_id  in (") + units + QStringLiteral(") ");
        if (!dirs.isEmpty())
            parts += kSep + QStringLiteral("c_entrust_direction  in ('") + dirs + QStringLiteral("') ");
        // Rivals apply to the interbank register alone; in the exchange form the dialog has no
        // such picker.
        if (Bank && !rivals.isEmpty())
            parts += kSep + QStringLiteral("l_trade_rival_no  in (") + rivals + QStringLiteral(") ");
        if (!S.InterCode.trimmed().isEmpty()) {
            QString code = S.InterCode.trimmed();
            // A quote within the code is doubled so that it stays part of the SQL string: A'1
            // becomes A''1. The code is free text, so it cannot be filtered by digits as the key
            // lists are.
            code.replace(QLatin1Char('\''), QStringLiteral("''"));
            parts += kSep + QStringLiteral("vc_inter_code ='") + code + QLatin1Char('\'');
        }
        // Both ends are included. This clause is written for any given search, so Start and End
        // must be filled even when no other condition was picked.
        parts += kSep + QStringLiteral(" l_hg_date between ") + QString::number(S.Start) + QStringLiteral(" and ") +
                 QString::number(S.End);
        // The same filters go to both texts, so rows merged later from the history obey the same
        // search as the current ones.
        c.Current += parts;
        if (History)
            c.History += parts;
    }
    return c;
}

// Returns the message to show, or an empty string when the range is acceptable. The same day twice
// is allowed.
QString CheckRepoDates(const QDate& Start, const QDate& End)
{
    if (End < Start)
        return QStringLiteral("起始日期不能晚于结束日期。");
    // The difference is counted, not the days covered: from the 1st to the 31st of a month is 30
    // and passes, so a range may touch 31 calendar days.
    if (Start.daysTo(End) > 30)
        return QStringLiteral("[发生日期]间隔不能超过30天。");
    return QString();
}

// ---------------------------------------------------------------- the search dialog

TfrmDefineSearchHGReg::TfrmDefineSearchHGReg(QWidget* Owner, bool IsBank) : TfrmSearchFormBase(Owner), Bank(IsBank)
{
    setObjectName(Bank ? QStringLiteral("frmDefineSearchBankHG") : QStringLiteral("frmDefineSearchHGReg"));
    SetCaption(Bank ? QStringLiteral("银行间回购查询条件设置") : QStringLiteral("交易所回购查询条件设置"));
    DetailText = Bank ? QStringLiteral("设置银行间回购的详细查询条件") : QStringLiteral("设置交易所回购的详细查询条件");
    AddConditionDate(pnlStart, lblStart, dtmpStart, "pnlStart", "lblStart", "dtmpStart", QStringLiteral("回购起始日期:"), 32,
                     16, 203, 22);
    AddConditionDate(pnlEnd, lblEnd, dtmpEnd, "pnlEnd", "lblEnd", "dtmpEnd", QStringLiteral("回购终止日期:"), 32, 44, 203,
                     22);
    bcStockCode = new TBcStockCode(pnlContext);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetAllowEmpty(true);
    bcStockCode->SetMarketLimit(Bank ? QStringLiteral("5") : QStringLiteral("12"));
    bcStockCode->setGeometry(32, 72, 203, 48);
    AddConditionPicker(bcFund, "bcFund", QStringLiteral("账    户"), 32, 124, 203, 22);
    bcFund->MarketLimit = Bank ? QStringLiteral("5") : QStringLiteral("12");
    // The handler captures this and reads the pickers when it runs, which is why it can name
    // bcAsset although that picker is created only on the next line. AllFunds is filled by
    // LoadConditions.
    bcFund->OnChange = [this](QObject*) { FollowChosenFunds(bcFund, bcAsset, AllFunds); };
    AddConditionPicker(bcAsset, "bcAsset", QStringLiteral("单    元"), 32, 152, 203, 22);
    AddConditionPicker(bcEntrusttion, "bcEntrusttion", QStringLiteral("委托方向"), 32, 180, 203, 22);
    if (Bank)
        AddConditionPicker(bscTradeRival, "bscTradeRival", QStringLiteral("交易对手"), 32, 208, 203, 22);
    // The interbank form is 28 higher, which is the step from one picker row to the next (180 to
    // 208), to make room for the rival.
    SetClientSize(270, Bank ? 300 : 272);
    FormCreate();
}

void TfrmDefineSearchHGReg::LoadConditions()
{
    TfrmSearchFormBase::LoadConditions();
    // The two forms take the current day from different clocks, and ResetConditions has to use the
    // same choice so that a reset brings back the dates first shown.
    const QDate today = (Bank ? MemStoreSystemDateTime() : GetSystemDateTime()).date();
    dtmpStart->setDate(today);
    dtmpEnd->setDate(today);
    bcEntrusttion->RefreshItems();
    // Repos only: financing and lending.
    QStringList repo;
    // Items have the form key|name. Testing for the bar as well keeps a key such as 51 from
    // passing as 5.
    for (const QString& item : bcEntrusttion->Items())
        if (item.startsWith(QLatin1String("5|")) || item.startsWith(QLatin1String("6|")))
            repo << item;
    bcEntrusttion->SetItems(repo);
    // The loaded funds are kept in the member because the fund picker's OnChange needs them each
    // time the choice changes.
    AllFunds = LoadFundsAndUnits(bcFund, bcAsset);
    if (bscTradeRival) {
        QStringList rivals;
        TMemStoreRef<ITradeRival> cache("TradeRival");
        // If the rival cache is not available the list stays empty and the picker is given no
        // items; the dialog still opens.
        if (cache.get())
            cache->FillRivals(rivals, QStringLiteral("12345"));
        QStringList items;
        // Only the first two parts, key and name, are kept: "7|ABC|x" becomes "7|ABC".
        for (const QString& r : rivals)
            items << r.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + r.section(QLatin1Char('|'), 1, 1);
        bscTradeRival->SetItems(items);
    }
}

void TfrmDefineSearchHGReg::ResetConditions()
{
    TfrmSearchFormBase::ResetConditions();
    const QDate today = (Bank ? MemStoreSystemDateTime() : GetSystemDateTime()).date();
    dtmpStart->setDate(today);
    dtmpEnd->setDate(today);
    bcStockCode->Clear();
    // The list includes bscTradeRival, which is null in the exchange form, hence the test inside
    // the loop.
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{bcEntrusttion, bcFund, bcAsset, bscTradeRival})
        if (p)
            p->SetValue(QString());
}

void TfrmDefineSearchHGReg::InitSearchForm()
{
    TfrmSearchFormBase::InitSearchForm();
    // With the unit picker hidden, one picker is moved into its place so no gap remains under the
    // fund: 124 + 22 + 5 puts it at 151. For the interbank that is the rival, the last row, so the
    // direction picker can stay where it is.
    if (HideUnitPicker(bcAsset)) {
        QWidget* next = Bank ? static_cast<QWidget*>(bscTradeRival) : static_cast<QWidget*>(bcEntrusttion);
        next->move(bcFund->x(), bcFund->y() + bcFund->height() + 5);
    }
}

// The message is left in CheckMessage for the base form, and an empty message means the conditions
// may be accepted.
bool TfrmDefineSearchHGReg::CheckConditions()
{
    CheckMessage = CheckRepoDates(dtmpStart->date(), dtmpEnd->date());
    return CheckMessage.isEmpty();
}

// Reads the controls as they stand, without checking them; CheckConditions is where the dates are
// tested.
TRepoSearch TfrmDefineSearchHGReg::Picked() const
{
    TRepoSearch s;
    s.Given = true;
    s.Funds = bcFund->GetValue();
    // A hidden unit picker may still hold a value, which must not narrow the query unseen.
    // isHidden() is the right test because it is true only for a widget hidden itself; isVisible()
    // would also be false after the dialog has closed, which is when QueryRegister calls this.
    s.Units = bcAsset->isHidden() ? QString() : bcAsset->GetValue();
    s.Directions = bcEntrusttion->GetValue();
    s.Rivals = bscTradeRival ? bscTradeRival->GetValue() : QString();
    s.InterCode = bcStockCode->GetInterCode();
    s.Start = DateTimeToIntDate(dtmpStart->date());
    s.End = DateTimeToIntDate(dtmpEnd->date());
    return s;
}

// ---------------------------------------------------------------- the window

TfrmHGRegisterQuery::TfrmHGRegisterQuery(QWidget* Owner, bool IsBank) : TKwForm(Owner), Bank(IsBank)
{
    setObjectName(Bank ? QStringLiteral("frmBankHGQuery") : QStringLiteral("frmHGRegisterQuery"));
    SetCaption(Bank ? QStringLiteral("银行间回购") : QStringLiteral("交易所回购"));
    resize(1000, 640);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(Client());
    bar->setObjectName(QStringLiteral("pnlButton"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    const auto button = [&](const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), bar);
        b->setObjectName(QString::fromLatin1(Name));
        row->addWidget(b);
        return b;
    };
    row->addStretch();
    btnRefresh = button("btnRefresh", "查询");
    btnReflush = button("btnReflush", "高级查询");
    btnPrint = button("btnPrint", " 打印");
    btnExport = button("btnExport", "导出");
    btnSelectFiled = button("btnSelectFiled", "字段选择");
    outer->addWidget(bar);
    auto* split = new QSplitter(Qt::Vertical, Client());
    split->setObjectName(Bank ? QStringLiteral("pnlTop") : QStringLiteral("pnlBase"));
    outer->addWidget(split, 1);
    auto* top = new QWidget(split);
    auto* tl = new QVBoxLayout(top);
    tl->setContentsMargins(0, 0, 0, 0);
    const auto query = [this](const char* Name) {
        auto* q = new TKWQuery(this);
        q->setObjectName(QString::fromLatin1(Name));
        return q;
    };
    kwqryHGRegister = query("kwqryHGRegister");
    kwqryHISHGRegister = query("kwqryHISHGRegister");
    kwqryHGRegDetail = query("kwqryHGRegDetail");
    kwqryHISHGRegDetail = query("kwqryHISHGRegDetail");
    const auto grid = [](QWidget* Parent, const char* Name) {
        auto* g = new QTableView(Parent);
        g->setObjectName(QString::fromLatin1(Name));
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->verticalHeader()->hide();
        return g;
    };
    dbgHGRegister = grid(top, "dbgHGRegister");
    // Every shown text is the window's own; the register's rows coloured by their state.
    dsHGRegister = new TDataGridModel(kwqryHGRegister, this);
    dsHGRegister->Text = [this](int Row, const QString& Field, const QString&) -> std::optional<QString> {
        return CellText(kwqryHGRegister, Row, Field);
    };
    dsHGRegister->Colour = [this](int Row) { return RowColour(Row); };
    InstallColumns(dbgHGRegister, dsHGRegister,
                   Bank ? std::span<const TDataGridColumn>(kBankRegister)
                        : std::span<const TDataGridColumn>(kExchangeRegister));
    // The footer of l_id counts rows and the others add up amounts. The rate has no footer, as a
    // sum of rates would mean nothing.
    auto* f = TDBGridEhFeatures::Of(dbgHGRegister);
    f->FooterRowCount = 1;
    f->SetColumnFooter(QStringLiteral("l_id"), {TFooterValueType::fvtCount, QStringLiteral("总计:0条"), {}});
    f->SetColumnFooter(QStringLiteral("l_deal_amount"), {TFooterValueType::fvtSum, QStringLiteral("#,###,##0"), {}});
    for (const char* s : {"en_net_zj", "en_ret_zj", "en_profit"})
        f->SetColumnFooter(QString::fromLatin1(s), {TFooterValueType::fvtSum, QStringLiteral("#,###,##0.00"), {}});
    f->ApplyFooter();
    tl->addWidget(dbgHGRegister, 1);
    auto* boxes = new QWidget(top);
    auto* bl = new QHBoxLayout(boxes);
    bl->setContentsMargins(4, 0, 4, 0);
    chkToday = new TKwCheckBox(QStringLiteral("当日已购回"), boxes);
    chkToday->setObjectName(QStringLiteral("chkToday"));
    chkHistory = new TKwCheckBox(QStringLiteral("历史已购回"), boxes);
    chkHistory->setObjectName(QStringLiteral("chkHistory"));
    bl->addWidget(chkToday);
    bl->addWidget(chkHistory);
    bl->addStretch();
    tl->addWidget(boxes);
    split->addWidget(top);
    dbgHGRegisterDetail = grid(split, "dbgHGRegisterDetail");
    dsHGRegDetail = new TDataGridModel(kwqryHGRegDetail, this);
    dsHGRegDetail->Text = [this](int Row, const QString& Field, const QString&) -> std::optional<QString> {
        return CellText(kwqryHGRegDetail, Row, Field);
    };
    InstallColumns(dbgHGRegisterDetail, dsHGRegDetail,
                   Bank ? std::span<const TDataGridColumn>(kBankDetail) : std::span<const TDataGridColumn>(kExchangeDetail));
    // The unit column by account mode: the register's, and the interbank detail's portfolio.
    const bool units = GetCompanyAccountMode() != 1;
    ShowColumn(dbgHGRegister, QStringLiteral("l_asset_id"), units);
    ShowColumn(dbgHGRegisterDetail, Bank ? QStringLiteral("l_basecombi_id") : QStringLiteral("l_asset_id"), units);
    split->addWidget(dbgHGRegisterDetail);
    split->setSizes({450, 190});

    // Wraps a handler so that a failed query ends in a message box. Qt does not support exceptions
    // thrown out of a slot into its event loop, so handlers that open datasets are connected
    // through this.
    const auto guarded = [this](auto Handler) {
        return [this, Handler] {
            try {
                Handler();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        };
    };
    // The clicked signal comes from the user only. The setChecked calls in showEvent do not raise
    // it, so setting the starting state does not run extra queries.
    connect(chkToday, &QAbstractButton::clicked, this, guarded([this] { QueryRegister(); }));
    connect(chkHistory, &QAbstractButton::clicked, this, guarded([this] { QueryRegister(); }));
    connect(btnRefresh, &QPushButton::clicked, this, guarded([this] { QueryRegister(); }));
    connect(btnReflush, &QPushButton::clicked, this, guarded([this] { btnReflushClick(); }));
    connect(btnSelectFiled, &QPushButton::clicked, this, [this] { ShowColumnChooser(dbgHGRegister, true, false); });
    connect(btnExport, &QPushButton::clicked, this, [this] {
        QString file;
        TGridExportKind kind = TGridExportKind::Xlsx;
        if (ChooseGridExportFile(this, file, kind))
            ExportGridToFile(dbgHGRegister, file, kind);
    });
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        TGridPrinter printer(this);
        printer.DBGridEh = dbgHGRegister;
        QString op;
        GetOperatorNo(op);
        const QString name = op.trimmed().isEmpty() ? QString() : OperatorName(op, TNameFallback::Nobody);
        // The printed-by line is left out when no name is found or when the lookup merely gives
        // back the number.
        if (!name.isEmpty() && name != op)
            printer.PageFooterLeftText = {QStringLiteral("打印人:") + name};
        printer.MarginsCm = 0.2;
        printer.Preview(this);
    });
    auto* refresh = new QAction(this);
    refresh->setObjectName(QStringLiteral("actRefresh"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 acts only while the focus is in this form or one of its children, so it does not fire for
    // another form in the same main window.
    refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(refresh);
    connect(refresh, &QAction::triggered, this, guarded([this] { QueryRegister(); }));
    connect(kwqryHGRegister, &TKwDataSet::CurrentChanged, this, guarded([this] { dsHGRegisterDataChange(); }));
    // Ties the grid's selection to the dataset's current record. Grid rows count from 0 and RecNo
    // from 1, so row 0 is record 1. The comparison skips a move to the record already current. The
    // connection has to follow InstallColumns, because a table view has a selection model only
    // once it has a model.
    connect(dbgHGRegister->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) {
                if (Current.isValid() && kwqryHGRegister->Active() && kwqryHGRegister->RecNo() != Current.row() + 1)
                    kwqryHGRegister->SetRecNo(Current.row() + 1);
            });
    // FormCreate
    Alive = true;
    // Worked out once for the life of the window; RowColour compares each open deal's redeem date
    // with it.
    NextTradeDay = AddTradeDays(GetBusinessDate(), 1, QStringLiteral("5"), 2);
}

TfrmHGRegisterQuery::~TfrmHGRegisterQuery()
{
    Alive = false;
    // An exception leaving a destructor would end the program, so a failure to save the layouts is
    // only written to the debug log.
    try {
        SaveGridLayout(dbgHGRegister, QStringLiteral("querydesk"), Section(false));
        SaveGridLayout(dbgHGRegisterDetail, QStringLiteral("querydesk"), Section(true));
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
}

// The key a grid's layout is stored under, for example TfrmBankHGQuery_dbgHGRegisterDetail. Saving
// and restoring both use it, and a changed text would orphan the layouts users already have.
QString TfrmHGRegisterQuery::Section(bool Detail) const
{
    return (Bank ? QStringLiteral("TfrmBankHGQuery_") : QStringLiteral("TfrmHGRegisterQuery_")) +
           (Detail ? QStringLiteral("dbgHGRegisterDetail") : QStringLiteral("dbgHGRegister"));
}

void TfrmHGRegisterQuery::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    // Show events also come when a window is shown again after being hidden. Layouts, box states
    // and the first query belong to the first one only, so later showings keep the user's choices.
    if (shown_)
        return;
    shown_ = true;
    RestoreGridLayout(dbgHGRegister, QStringLiteral("querydesk"), Section(false));
    RestoreGridLayout(dbgHGRegisterDetail, QStringLiteral("querydesk"), Section(true));
    // The boxes must be set before QueryRegister, which reads them: the window starts with open
    // deals and those redeemed today.
    chkHistory->setChecked(false);
    chkToday->setChecked(true);
    try {
        QueryRegister();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

// Reloads the register from scratch. The history rows are appended to the current dataset itself,
// so the grid, its footers and the detail handler deal with a single list.
void TfrmHGRegisterQuery::QueryRegister()
{
    const int p = AddTradeDays(GetBusinessDate(), -1, QStringLiteral("1"), 2);
    const int t = GetBusinessDate();
    Loaded = false;
    QString op;
    GetOperatorNo(op);
    // Once the search dialog has been made, its controls are read on each later query, including
    // those started by F5 or a check box. Before that, a default TRepoSearch stands for no search.
    const TRepoConditions c = BuildRepoConditions(Bank, chkToday->isChecked(), chkHistory->isChecked(), op.trimmed(), t, p,
                                                  SearchForm ? SearchForm->Picked() : TRepoSearch{});
    kwqryHGRegister->Close();
    kwqryHISHGRegister->Close();
    kwqryHGRegister->SetQueryName(Bank ? QStringLiteral("BankHGQuery") : QStringLiteral("HGRegisterQuery"));
    kwqryHISHGRegister->SetQueryName(Bank ? QStringLiteral("HISBankHGQuery") : QStringLiteral("HISHGRegisterQuery"));
    kwqryHISHGRegister->SetQueryHis(true);
    kwqryHGRegister->SetQueryCondition(c.Current);
    // From here on, record changes caused by opening and appending must not load details for rows
    // that are only passing by.
    Merging = true;
    // Puts both flags back on any way out. If Open throws and Merging stayed true, the detail grid
    // would never be filled again.
    struct TEnd {
        TfrmHGRegisterQuery* w;
        ~TEnd()
        {
            w->Merging = false;
            w->Loaded = true;
        }
    } end{this};
    kwqryHGRegister->Open();
    if (!c.History.isEmpty()) {
        kwqryHISHGRegister->SetQueryCondition(c.History);
        kwqryHISHGRegister->Open();
        TKWQuery* h = kwqryHISHGRegister;
        // Pairs of column positions, current to history, matched by field name because the two
        // queries need not return the same columns in the same order. A field the history lacks is
        // left unset.
        std::vector<std::pair<int, int>> map;
        for (int i = 0; i < kwqryHGRegister->FieldCount(); ++i)
            if (TKwField* fld = h->FindField(kwqryHGRegister->Fields(i).FieldName()))
                map.emplace_back(i, fld->Index());
        const int id = kwqryHGRegister->FieldByName(QStringLiteral("l_id")).Index();
        // Taken before AppendRows, while the count still covers the current rows alone, because
        // the numbering below starts from it.
        const int base = kwqryHGRegister->RecordCount();
        kwqryHGRegister->AppendRows(h->RecordCount(), [&](int Row, TKwRowTexts& Texts) {
            for (const auto& [to, from] : map)
                Texts.Set(to, h->ValueAt(Row, from).toString());
            // Set after the copy loop so that it replaces the history's own l_id. Numbers run on
            // from the current rows: with 3 of them, history row 0 becomes 3 + 0 + 1 = 4.
            Texts.Set(id, QString::number(base + Row + 1));
        });
    }
    // Cleared by hand before the guard does it, because the call to dsHGRegisterDataChange below
    // would otherwise return at once and leave the detail empty.
    Merging = false;
    Loaded = true;
    kwqryHGRegister->First();
    // Called directly so that the detail is loaded even if First() found the first record already
    // current.
    dsHGRegisterDataChange();
}

void TfrmHGRegisterQuery::btnReflushClick()
{
    // The dialog is made on first use and then kept, so the picks are still there the next time it
    // opens. The window is its parent and deletes it.
    if (!SearchForm)
        SearchForm = new TfrmDefineSearchHGReg(this, Bank);
    if (SearchForm->exec() == QDialog::Accepted)
        QueryRegister();
}

// Fills the lower grid for the current register row, or empties it when there is none. It runs
// from the dataset's CurrentChanged signal and directly from QueryRegister.
void TfrmHGRegisterQuery::dsHGRegisterDataChange()
{
    // Merging stops both kinds of register. Loaded stops only the interbank one, from the very
    // start of QueryRegister, so a change raised while the old data is being closed can still
    // clear the exchange detail.
    if (Merging || (Bank && !Loaded))
        return;
    if (!Alive || !kwqryHGRegister->Active() || kwqryHGRegister->IsEmpty()) {
        kwqryHGRegDetail->Close();
        kwqryHISHGRegDetail->Close();
        return;
    }
    const auto value = [this](const char* F) { return kwqryHGRegister->FieldByName(QString::fromLatin1(F)).AsString(); };
    const QString serial = value("l_serial_no"), date = value("l_hg_date"), fund = value("l_fund_id");
    QString current, history;
    if (Bank) {
        // The interbank detail is keyed by portfolio, while the register row holds a unit, so the
        // unit is translated through the cache. Without a cache or a match the key stays 0.
        QString combi = QStringLiteral("0");
        TMemStoreRef<ICombi> combis("Combi");
        if (combis.get())
            if (const int c = combis->GetCombiOfAsset(value("l_asset_id").toInt()); c > 0)
                combi = QString::number(c);
        current = QStringLiteral("l_date = ") + date + kSep + QStringLiteral("l_fund_id = ") + fund + kSep +
                  QStringLiteral("l_basecombi_id = ") + combi + kSep + QStringLiteral("l_serial_no = ") + serial;
        history = QStringLiteral("l_fund_id = ") + fund + kSep + QStringLiteral("l_basecombi_id = ") + combi + kSep +
                  QStringLiteral("l_serial_no = ") + serial + kSep + QStringLiteral("l_date = ") + date;
    } else {
        // For the exchange, deal date and serial number identify the detail, and the same text
        // serves the current and the history query.
        current = QStringLiteral("l_hg_date = ") + date + kSep + QStringLiteral("l_serial_no = ") + serial;
        history = current;
    }
    kwqryHGRegDetail->Close();
    kwqryHISHGRegDetail->Close();
    kwqryHGRegDetail->SetQueryName(Bank ? QStringLiteral("BankHGDetialQuery") : QStringLiteral("HGRegisterDetialQuery"));
    kwqryHISHGRegDetail->SetQueryName(Bank ? QStringLiteral("HISBankHGDetialQuery")
                                           : QStringLiteral("HISHGRegisterDetialQuery"));
    kwqryHISHGRegDetail->SetQueryHis(true);
    kwqryHGRegDetail->SetQueryCondition(current);
    kwqryHGRegDetail->Open();
    // The register may hold rows from either source, so with history ticked both are asked and the
    // results joined. Field positions are matched by name as in QueryRegister, but there is no
    // l_id to renumber.
    if (chkHistory->isChecked()) {
        kwqryHISHGRegDetail->SetQueryCondition(history);
        kwqryHISHGRegDetail->Open();
        TKWQuery* h = kwqryHISHGRegDetail;
        std::vector<std::pair<int, int>> map;
        for (int i = 0; i < kwqryHGRegDetail->FieldCount(); ++i)
            if (TKwField* fld = h->FindField(kwqryHGRegDetail->Fields(i).FieldName()))
                map.emplace_back(i, fld->Index());
        kwqryHGRegDetail->AppendRows(h->RecordCount(), [&](int Row, TKwRowTexts& Texts) {
            for (const auto& [to, from] : map)
                Texts.Set(to, h->ValueAt(Row, from).toString());
        });
    }
    if (Bank)
        kwqryHGRegDetail->First();
}

// Red for a redeemed deal, green for an open one due on the next trade day, black for the rest. A
// missing field reads as empty text, so a row without a flag is black.
QColor TfrmHGRegisterQuery::RowColour(int Row) const
{
    const auto text = [this, Row](const char* F) {
        TKwField* f = kwqryHGRegister->FindField(QString::fromLatin1(F));
        return f ? kwqryHGRegister->ValueAt(Row, f->Index()).toString() : QString();
    };
    const QString flag = text("c_redeal_flag");
    if (flag == QLatin1String("0"))
        return text("l_redeem_liquidate").toInt() == NextTradeDay ? QColor(Qt::darkGreen) : QColor(Qt::black);
    if (flag == QLatin1String("1"))
        return QColor(Qt::red);
    return QColor(Qt::black);
}

// The text for one cell of either grid; the first matching test wins and a field with no test is
// shown raw. The names are tested in capitals while the columns use lower case, so this relies on
// IsField ignoring case.
QString TfrmHGRegisterQuery::CellText(TKwDataSet* Ds, int Row, const QString& Field) const
{
    TKwField* fld = Ds->FindField(Field);
    const QString v = fld ? Ds->ValueAt(Row, fld->Index()).toString() : QString();
    const QString& f = Field;
    const auto other = [Ds, Row](const char* F) {
        TKwField* o = Ds->FindField(QString::fromLatin1(F));
        return o ? Ds->ValueAt(Row, o->Index()).toString() : QString();
    };
    if (IsField(f, "L_HG_DATE") || IsField(f, "L_REDEEM_LAWDATE") || IsField(f, "L_REDEEM_LIQUIDATE") ||
        IsField(f, "L_SETTLE_DATE") || IsField(f, "L_DATE"))
        return FormatIntDateText(v);
    // A deal not yet processed has 0 here, and the cell stays blank instead of showing a date made
    // from zero. Empty text also converts to 0.
    if (IsField(f, "L_REDEAL_DATE"))
        return v.toDouble() == 0 ? QString() : FormatIntDateText(v);
    // Shows the stock's ReportCode, decoded from GBK, in place of the internal code. If the cache
    // is missing or does not know the stock, the internal code itself is shown.
    if (IsField(f, "VC_INTER_CODE")) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(v) : nullptr;
        return s ? GbkDecode(QByteArrayView(s->ReportCode)) : v;
    }
    // A direction's name depends on the market as well, so c_market_no is read from the same row;
    // if the dataset lacks that field, an empty market is passed.
    if (IsField(f, "C_ENTRUST_DIRECTION"))
        return DirectionName(other("c_market_no"), v, TNameFallback::Code);
    if (IsField(f, "L_OPERATOR_NO"))
        return OperatorName(v, TNameFallback::Nobody);
    if (IsField(f, "L_FUND_ID"))
        return FundName(v, TNameFallback::Mixed);
    if (IsField(f, "L_ASSET_ID"))
        return AssetName(v, TNameFallback::Nobody);
    // From here several tests also ask for Bank. In the exchange window such a field, for example
    // the settlement speed if its column is switched on, falls through to the raw value at the
    // end.
    if (Bank && IsField(f, "L_BASECOMBI_ID"))
        return CombiAssetName(v);
    // Any speed other than 0 or 1 is shown blank.
    if (Bank && IsField(f, "L_SETTLE_SPEED"))
        return v == QLatin1String("0") ? QStringLiteral("T+0") : v == QLatin1String("1") ? QStringLiteral("T+1") : QString();
    if (Bank && (IsField(f, "C_FIRST_SETTLE_TYPE") || IsField(f, "C_SECOND_SETTLE_TYPE")))
        return DictText(40334, v);
    if (Bank && IsField(f, "L_TRADE_RIVAL_NO")) {
        return TradeRivalName(v, TNameFallback::Code);
    }
    if (Bank && IsField(f, "C_INVEST_TYPE"))
        return DictText(40351, v);
    if (IsField(f, "L_DEAL_AMOUNT") || IsField(f, "L_MORTAGAGE_AMOUNT"))
        return FormatFloatMask(v.toDouble(), u"#,###,##0");
    if (IsField(f, "EN_NET_ZJ") || IsField(f, "EN_RET_ZJ") || IsField(f, "EN_PROFIT") || IsField(f, "EN_RATIO"))
        return FormatFloatMask(v.toDouble(), u"#,###,##0.00");
    // Interbank rates are shown with four decimals and exchange averages with two: 2.5 reads
    // 2.5000 or 2.50.
    if (IsField(f, "EN_INTEREST_RATE"))
        return FormatFloatMask(v.toDouble(), Bank ? u"#,###,##0.0000" : u"#,###,##0.00");
    return v;
}

}  // namespace orders
