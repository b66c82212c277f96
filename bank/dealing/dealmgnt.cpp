/*
 * Runs the desk on which bank-market instructions are listed, confirmed and reviewed. The
 * constructor builds the widgets, reads the parameters, fits the window to DealMode and prepares
 * the fixed SQL parts; RefreshInstructions joins those parts, reopens the list and returns to the
 * former line. A change of line goes through dsInstrInfoDataChange, which sets buttons and tabs
 * and reloads the active tab, whose current record in turn decides about the pledge grid.
 * Refreshing is shared state: handlers ignore selection signals while it is set, so it must be
 * false again before one is called directly.
 */
#include "bank/dealing/dealmgnt.h"

#include "bank/bondrepo/bondrepo.h"
#include "bank/dealing/creditdealop.h"
#include "bank/frame/dealgrid.h"
#include "framework/ui/controls/chosencolumns.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/dealing/dealmgntcolorset.h"
#include "bank/dealing/dealmgntqry.h"
#include "bank/dealing/dealquerydlg.h"
#include "orders/posttrade/frmbankparamsetting.h"
#include "orders/posttrade/sqltextview.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/data/common/refnames.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace bank {

namespace {

// Layout and panel flags are saved in the destructor and restored under this same section, so a
// changed text would leave the operators' stored settings behind.
const QLatin1StringView kSection("BankDealMgnt");
const QLatin1StringView kColourSection("SECTION_DEALMGNTCOLOR");

// True when Code is exactly one letter and Letters holds it. The length test matters because a
// substring search alone would accept an empty code and would find "34" in "34B".
bool OneOfCodes(const QString& Code, const char* Letters)
{
    return Code.size() == 1 && QString::fromLatin1(Letters).contains(Code);
}

QString Dict(int No, const QString& Value)
{
    return DictionaryName(No, Value.trimmed(), TNameFallback::Code);
}

QString OrRaw(const QString& Text, const QString& Raw)
{
    return Text.isEmpty() ? Raw : Text;
}

// Texts every grid of the window shares; nullopt leaves the stored text.
std::optional<QString> SharedText(const QString& F, const QString& V)
{
    // The first matching name wins, and a field not named here ends at nullopt. The grids' own
    // Text functions test their special fields first and come here last, so a field handled there
    // never reaches these tests.
    if (IsField(F, "L_FUND_ID"))
        return FundName(V, TNameFallback::Code);
    if (IsField(F, "VC_FUND_CAPTION"))
        return OrRaw(FundFullCaption(V), V);
    if (IsField(F, "L_BASECOMBI_ID"))
        return CombiAssetName(V, TNameFallback::Code);
    if (IsField(F, "VC_REPORT_CODE"))
        return OrRaw(StockReportCode(V), V);
    if (IsField(F, "VC_STOCK_NAME"))
        return StockName(V, TNameFallback::Code);
    if (IsField(F, "C_FIRST_SETTLE_TYPE") || IsField(F, "C_SECOND_SETTLE_TYPE"))
        return Dict(40334, V);
    if (IsField(F, "C_INVEST_TYPE"))
        return Dict(40351, V);
    if (IsField(F, "C_BUSIN_CLASS"))
        return OrRaw(Dict(40396, V), V);
    if (IsField(F, "C_CLEAR_TYPE"))
        return Dict(60151, V);
    // A blank speed stays blank instead of becoming a bare "T+"; a stored 1 reads "T+1".
    if (IsField(F, "L_SETTLE_SPEED"))
        return V.trimmed().isEmpty() ? QString() : QStringLiteral("T+") + V.trimmed();
    // No raw value stands in here: a rival that cannot be found leaves the cell blank, unlike the
    // fields that go through OrRaw.
    if (IsField(F, "L_TRADE_RIVAL_NO"))
        return RivalCaption(V);
    if (IsField(F, "L_DATE") || IsField(F, "L_BEGIN_DATE") || IsField(F, "L_END_DATE") ||
        IsField(F, "L_FIRST_SETTLE_DATE") || IsField(F, "L_SECOND_SETTLE_DATE") || IsField(F, "L_CHECK_DATE"))
        return IntDateText(V);
    if (IsField(F, "L_OPERATOR_NO") || IsField(F, "L_DIRECT_OPERATOR") || IsField(F, "L_DIRECT_INSTEAD_OPERATOR") ||
        IsField(F, "L_CHECK_OPERATOR") || IsField(F, "L_INPUT_OPERATOR"))
        return V.trimmed().isEmpty() ? QString() : OperatorName(V.trimmed(), TNameFallback::Code);
    // A hundredth of the stored amount is shown, in line with the 万元 of the column title: 500000
    // reads 5,000.00.
    if (IsField(F, "L_MORTAGAGE_AMOUNT") || IsField(F, "L_DEAL_MORTAGAGE_AMOUNT"))
        return GroupedNumber(NumberOf(V) / 100, 2);
    if (IsField(F, "C_TRUSTEE"))
        return Dict(10075, V);
    return std::nullopt;
}

// The titles the instruction list and the deal list give their fields whatever the business; a
// few more follow it (the lists lay out and keep their columns themselves, by the stored layout).
constexpr TDataGridColumn kInstrTitles[] = {
    {.field = "l_daily_instruction_no", .title = "指令序号"},
    {.field = "l_fund_id", .title = "账户名称"},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "l_basecombi_id", .title = "单元名称"},
    {.field = "c_entrust_direction", .title = "委托方向"},
    {.field = "c_price_type", .title = "价格类型"},
    {.field = "en_price1", .title = "指令价格"},
    {.field = "l_instr_amount", .title = "指令数量"},
    {.field = "en_instr_balance", .title = "指令金额"},
    {.field = "en_balance", .title = "未成交金额"},
    {.field = "l_trade_rival_no", .title = "交易对手"},
    {.field = "c_deal_execute_status", .title = "成交状态"},
    {.field = "c_invest_type", .title = "投资类型"},
    {.field = "l_index_daily_modify", .title = "修改序号"},
    {.field = "c_instruction_status", .title = "指令状态"},
    {.field = "l_date", .title = "日期"},
    {.field = "l_operator_no", .title = "交易员"},
    {.field = "l_amount", .title = "未成交数量"},
    {.field = "en_profit_ratio", .title = "收益率(%)"},
    {.field = "l_settle_speed", .title = "清算速度"},
    {.field = "c_first_settle_type", .title = "首次交割方式"},
    {.field = "l_first_settle_date", .title = "首次交割日"},
    {.field = "vc_summary", .title = "指令备注"},
    {.field = "l_direct_instead_operator", .title = "代下达人"},
    {.field = "l_direct_operator", .title = "下达人"},
    {.field = "c_second_settle_type", .title = "到期交割方式"},
    {.field = "l_begin_date", .title = "开始日期"},
    {.field = "l_end_date", .title = "结束日期"},
    {.field = "c_busin_class", .title = "业务类别"},
    {.field = "c_instruction_level", .title = "指令级别"},
    {.field = "en_complete_percent", .title = "完成比例(%)"},
    {.field = "c_entrust_execute_status", .title = "委托状态"},
};
// No field that LayoutDealColumns titles by deal kind may be repeated here: this table is applied
// last there, so its title would win over the one for the kind.
constexpr TDataGridColumn kDealTitles[] = {
    {.field = "c_clear_type", .title = "清算类型"},
    {.field = "l_serial_no", .title = "成交序号"},
    {.field = "l_daily_instruction_no", .title = "指令序号"},
    {.field = "l_index_daily_modify", .title = "修改序号"},
    {.field = "c_invest_type", .title = "投资类型"},
    {.field = "c_busin_class", .title = "业务类别"},
    {.field = "en_first_settle_interest", .title = "应计利息"},
    {.field = "en_first_net_price", .title = "净价"},
    {.field = "en_first_full_price", .title = "全价"},
    {.field = "en_first_mature_yield", .title = "首次到期收益率"},
    {.field = "en_second_mature_yield", .title = "收益率(%)"},
    {.field = "l_settle_speed", .title = "清算速度"},
    {.field = "l_use_days", .title = "实际占款天数"},
    {.field = "c_second_settle_type", .title = "到期交割方式"},
    {.field = "l_date", .title = "成交日期"},
    {.field = "en_fee", .title = "费用"},
    {.field = "vc_remark", .title = "备注"},
    {.field = "vc_instrid", .title = "外部指令号"},
    {.field = "l_instr_date", .title = "指令日期"},
    {.field = "c_gx_cash_linked_status", .title = "资金联动状态"},
};

// Sets a heading by field name and passes over a field the current result lacks, so one title
// table can serve differing queries. The model needs its dataset, and the query must have opened,
// as the fields are looked up there.
void Title(TKwDataSetModel* Model, const char* Field, const char* Text)
{
    TKwDataSet* ds = Model->DataSet();
    if (TKwField* f = ds->FindField(QLatin1String(Field)))
        Model->setHeaderData(f->Index(), Qt::Horizontal, QString::fromUtf8(Text));
}

// The field's index in the dataset is the logical column number, so a column the operator has
// dragged elsewhere is still found. The cast requires a grid that carries a TKwDataSetModel, as
// those made by Grid() do.
void ShowColumn(QTableView* Grid, const char* Field, bool Shown)
{
    auto* model = static_cast<TKwDataSetModel*>(Grid->model());
    if (TKwField* f = model->DataSet()->FindField(QLatin1String(Field)))
        Grid->setColumnHidden(f->Index(), !Shown);
}

// Hides the fields that only carry keys and codes for the rules.
void HideColumns(QTableView* Grid, std::initializer_list<const char*> Fields)
{
    for (const char* f : Fields)
        ShowColumn(Grid, f, false);
}

// Returns the table and not the host made for it. Callers that place the grid in a layout or hide
// it therefore go through parentWidget(); hiding the table alone would leave an empty host behind.
QTableView* Grid(QWidget* Parent, const char* Name, TKwDataSetModel* Model, QAbstractItemView::SelectionMode Mode)
{
    // The list grid fills a host of its own.
    auto* host = new QWidget(Parent);
    return MakeDataGrid(
        host, QString::fromLatin1(Name),
        {.model = Model, .selection = Mode, .rowHeader = true, .rowHeight = 20, .rowColours = true, .fill = true});
}

// Sits on the viewport of the instruction list. A wheel turn over several selected lines leaves
// the current one selected, and the event is still passed on, so the list scrolls as usual. The
// grid is the parent and takes the filter with it when destroyed.
class TWheelDropsSelection : public QObject {
public:
    TWheelDropsSelection(QTableView* Grid) : QObject(Grid), grid_(Grid) { }
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // One selected line or none is left alone. From two upwards, ClearAndSelect together with
        // Rows swaps the whole selection for the current row in a single change, so listeners see
        // one signal rather than a clear and a select.
        if (Event->type() == QEvent::Wheel && grid_->selectionModel()->selectedRows().size() > 1) {
            const QModelIndex current = grid_->currentIndex();
            grid_->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    QTableView* grid_;
};

}  // namespace

// The steps lean on each other: the widgets come first, the parameters before ApplyMode, which
// reads them, and the query parts before anything can ask for a refresh.
TfrmDealMgnt::TfrmDealMgnt(QWidget* AOwner, const QString& Mode, const QString& Kind)
    : TKwForm(AOwner), DealMode(Mode), BusinessKind(Kind)
{
    setupUi();
    // Colours and the selection tool are not offered on this desk.
    btnSetColor->hide();
    kwSelect->hide();
    ExtraCondition.clear();
    // The parameters the desk reads once.
    AllowSelfCheck = GetSysParameterText(30301, QStringLiteral("0")) == QLatin1String("1");
    PledgeClasses = GetSysParameterText(60588, QString());
    NeedCheckClasses = GetSysParameterText(60037, QString());
    GxCashLinkOn = GetSysParameterText(60301, QStringLiteral("0")) == QLatin1String("1");
    CashTransferOn = GetSysParameterText(60254, QStringLiteral("0")) == QLatin1String("1");
    DialogueOfferOn = GetSysParameterText(60724, QStringLiteral("0")) == QLatin1String("1");
    InvestTypeShown = GetSysParameterText(40301, QStringLiteral("0")) == QLatin1String("1");
    // The wheel drops a multiple selection.
    dbgdInstrInfo->viewport()->installEventFilter(new TWheelDropsSelection(dbgdInstrInfo));
    // Has to follow the parameters, because the cash and link buttons take their visibility from
    // CashTransferOn and GxCashLinkOn before the mode is looked at.
    ApplyMode();
    // Printing all lines or the selected ones, as the operator last chose.
    QString printType;
    // The default "1" gives an operator without a stored choice the mode that prints the undealt
    // instructions; any other text picks the selected ones. Both actions share one exclusive
    // group, so checking one unchecks the other.
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("FixPrintType"), QStringLiteral("1"), printType);
    (printType.trimmed() == QLatin1String("1") ? AllPrintMode : SelectPrintMode)->setChecked(true);
    ApplyPrintDealMenu();
    // Done once, as mode, kind and the operator's rights are taken as fixed for the life of the
    // window. What changes later, such as the status boxes and history, is added by InstructionSql
    // at each refresh.
    BuildQueryParts();
    // The refresh, review and choice options as the operator left them.
    LoadPanelFlags(pnlRefreshOption, kSection);
    LoadPanelFlags(pnlCheck, kSection);
    LoadPanelFlags(pnlChoice, kSection);
    // Loading a check box does not emit clicked, so both handlers are called by hand. They bring
    // the timer's interval, the timer itself and the look of the spin box into line with the
    // options just loaded.
    spedtIntervalChange();
    chkAutoRefreshClick();
    LoadDealColors();
    // The deals' tab first where the operator may see it, else the review tab.
    if (pgTradeInfo->isTabVisible(pgTradeInfo->indexOf(tabDealInfo)))
        pgTradeInfo->SetActivePage(tabDealInfo);
    else if (pgTradeInfo->isTabVisible(pgTradeInfo->indexOf(tsCheck)))
        pgTradeInfo->SetActivePage(tsCheck);
    InstallDealWindows();
    // Up to this point chkCompleteClick returns at once, so nothing that happens while the window
    // is being set up can start a query through it.
    creating_ = false;
}

// Saves what the operator arranged, then closes queries. An exception must not leave a destructor,
// so a failed save is only logged and the closing still takes place.
TfrmDealMgnt::~TfrmDealMgnt()
{
    // First of all, so that no tick can start a refresh while the window is being taken down.
    tmrAutoRefresh->stop();
    try {
        SaveGridLayout(dbgdInstrInfo, QStringLiteral("bankdesk"), kSection);
        SavePanelFlags(pnlRefreshOption, kSection, QString::number(spedtInterval->value()));
        SavePanelFlags(pnlCheck, kSection, QString());
        SavePanelFlags(pnlChoice, kSection, QString());
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    // Stays true from here on. Closing a query can move the current row, and the handlers that
    // test this flag must not load details into a window that is going away.
    Refreshing = true;
    kwqryOutInstrDeal->Close();
    kwqryCheckDealInfo->Close();
}

// Builds the window in code: the button row, the instruction list with its option strip, and the
// tab pages below. Each model is created before its grid because Grid() takes it, and the
// selection models connected further down exist only once a grid has its model. Most wiring
// therefore stands at the end.
void TfrmDealMgnt::setupUi()
{
    setObjectName(QStringLiteral("frmDealMgnt"));
    SetCaption(QStringLiteral("交易确认"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);

    auto* buttons = new QWidget(Client());
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(4, 2, 4, 2);
    // Buttons enter the row in the order of the calls, so moving a line here moves the button on
    // screen.
    const auto button = [&](const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), buttons);
        b->setObjectName(QLatin1String(Name));
        row->addWidget(b);
        return b;
    };
    btnRealDeal = button("btnRealDeal", "确认");
    btnRollback = button("btnRollback", "按指令回溯");
    btnDealRollBack = button("btnDealRollBack", "按成交回溯");
    btnDialogueoffer = button("btnDialogueoffer", "发送报价");
    kwbtbtnGXCashLinked = button("kwbtbtnGXCashLinked", "通知资金联动");
    kwbtbtnCheck = button("kwbtbtnCheck", "复核");
    btnQuery = button("btnQuery", "查询");
    spbDropDown = new QToolButton(buttons);
    spbDropDown->setObjectName(QStringLiteral("spbDropDown"));
    spbDropDown->setArrowType(Qt::DownArrow);
    row->addWidget(spbDropDown);
    pmQueryCurrent = new QMenu(spbDropDown);
    pmQueryCurrent->setObjectName(QStringLiteral("pmQueryCurrent"));
    pmbQueryCurrent = pmQueryCurrent->addAction(QStringLiteral("查询当日全部指令"));
    pmbQueryCurrent->setObjectName(QStringLiteral("pmbQueryCurrent"));
    btnInstrDone = button("btnInstrDone", "置为完成");
    btnFixPrint = button("btnFixPrint", "打印交易单");
    spbPrintMode = new QToolButton(buttons);
    spbPrintMode->setObjectName(QStringLiteral("spbPrintMode"));
    spbPrintMode->setArrowType(Qt::DownArrow);
    row->addWidget(spbPrintMode);
    pmPrintMode = new QMenu(spbPrintMode);
    pmPrintMode->setObjectName(QStringLiteral("pmPrintMode"));
    AllPrintMode = pmPrintMode->addAction(QStringLiteral("打印未成交的指令(&A)"));
    AllPrintMode->setObjectName(QStringLiteral("AllPrintMode"));
    SelectPrintMode = pmPrintMode->addAction(QStringLiteral("打印选择的指令(&S)"));
    SelectPrintMode->setObjectName(QStringLiteral("SelectPrintMode"));
    // An action group is exclusive by default, which makes the two print modes behave like radio
    // items.
    auto* modes = new QActionGroup(pmPrintMode);
    for (QAction* a : {AllPrintMode, SelectPrintMode}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    btnCashTransfer = button("btnCashTransfer", "生成划款指令");
    btnTradePrint = button("btnTradePrint", "打印交易单");
    row->addStretch();
    kwbtbtnRefresh = button("kwbtbtnRefresh", "查询");
    kwAdvQuery = button("kwAdvQuery", "高级查询");
    btnPrint = button("btnPrint", "打印");
    btnExport = button("btnExport", "导出");
    kwSelect = button("kwSelect", "字段选择");
    btnSetColor = button("btnSetColor", "颜色设置");
    btnParamSet = button("btnParamSet", "参数定制");
    outer->addWidget(buttons);

    auto* split = new QSplitter(Qt::Vertical, Client());
    split->setObjectName(QStringLiteral("spltMain"));
    auto* upper = new QWidget(split);
    auto* upperCol = new QVBoxLayout(upper);
    upperCol->setContentsMargins(0, 0, 0, 0);

    // The window owns the queries. Their records are read straight after Open(), for instance when
    // RefreshInstructions looks for the former line, so the requests have to be synchronous.
    const auto query = [this](const char* Name) {
        auto* q = new TKWQuery(this);
        q->setObjectName(QLatin1String(Name));
        q->SetSyncReq(true);
        return q;
    };
    kwqryInstrInfo = query("kwqryInstrInfo");
    kwqryOutInstrDeal = query("kwqryOutInstrDeal");
    kwqryDealMortagage = query("kwqryDealMortagage");
    kwqryCheckDealInfo = query("kwqryCheckDealInfo");
    kwqryEntrust = query("kwqryEntrust");
    kwqryCheckDealMortagage = query("kwqryCheckDealMortagage");

    auto* instrModel = new TDataGridModel(kwqryInstrInfo, this);
    dsInstrInfo = instrModel;
    dbgdInstrInfo = Grid(upper, "dbgdInstrInfo", dsInstrInfo, QAbstractItemView::ExtendedSelection);
    // The host goes into the layout, not the table, because the table already fills that host.
    upperCol->addWidget(dbgdInstrInfo->parentWidget(), 1);
    // The columns are laid out, and the stored layout restored, when the list first has them; a
    // refresh of the same fields keeps what the operator's layout made of them.
    LayOutColumnsOnNewFields(dbgdInstrInfo, kwqryInstrInfo, [this](bool First) {
        // The stored layout first: the key and code fields stay hidden whatever it says.
        if (First)
            RestoreGridLayout(dbgdInstrInfo, QStringLiteral("bankdesk"), kSection);
        // Hidden fields still have to be in the query. LineText reads l_instruction_no,
        // l_stock_serial_no, vc_reportcode and others from here to find a line again or to fill a
        // dialog, so they may be hidden but not dropped from the select.
        HideColumns(dbgdInstrInfo,
                    {"c_clear_type", "l_instruction_no", "l_asset_id", "l_trade_date", "vc_rivaltrader_name",
                     "c_instruction_type", "l_stock_serial_no", "vc_reportcode", "vc_stockname", "c_require_origin",
                     "c_purpose_type", "l_index_modify_instruction", "c_lock_flag", "vc_fund_caption", "l_direct_date",
                     "l_unEntrustAmount", "en_unEntrustbalance", "en_bond_interest", "c_yield_ratio_type"});
        // Runs at every layout and not just the first, so the parameter prevails over what a
        // stored layout says about this column.
        if (!InvestTypeShown)
            ShowColumn(dbgdInstrInfo, "c_invest_type", false);
        Title(dsInstrInfo, "b_lock_flag", "锁定");
        // Lending shares its fields with the bond and repo list but uses other words for three of
        // them, which is why code, days and second date are not in kInstrTitles.
        const bool credit = BusinessKind == QLatin1String("2");
        for (const TDataGridColumn& c : kInstrTitles)
            Title(dsInstrInfo, c.field, c.title);
        Title(dsInstrInfo, "vc_report_code", credit ? "拆借代码" : "证券代码");
        Title(dsInstrInfo, "l_hg_days", credit ? "拆借天数" : "回购天数");
        Title(dsInstrInfo, "l_second_settle_date", credit ? "到期还款日" : "到期交割日");
    });
    ActiveGrid = dbgdInstrInfo;

    pnlInstrOption = new QWidget(upper);
    pnlInstrOption->setObjectName(QStringLiteral("pnlInstrOption"));
    auto* opt = new QHBoxLayout(pnlInstrOption);
    opt->setContentsMargins(4, 0, 4, 0);
    pnlRefreshOption = new QWidget(pnlInstrOption);
    pnlRefreshOption->setObjectName(QStringLiteral("pnlRefreshOption"));
    auto* refreshRow = new QHBoxLayout(pnlRefreshOption);
    refreshRow->setContentsMargins(0, 0, 0, 0);
    chkAutoRefresh = new TKwCheckBox(QStringLiteral("自动刷新 频率        秒"), pnlRefreshOption);
    chkAutoRefresh->setObjectName(QStringLiteral("chkAutoRefresh"));
    spedtInterval = new TSpinEdit(pnlRefreshOption);
    spedtInterval->setObjectName(QStringLiteral("spedtInterval"));
    // The range admits 0, which spedtIntervalChange raises to one second.
    spedtInterval->setRange(0, 999);
    spedtInterval->setValue(60);
    refreshRow->addWidget(chkAutoRefresh);
    PlaceInCaptionGap(chkAutoRefresh, spedtInterval, refreshRow);
    opt->addWidget(pnlRefreshOption);

    pnlColor = new QWidget(pnlInstrOption);
    pnlColor->setObjectName(QStringLiteral("pnlColor"));
    auto* legend = new QHBoxLayout(pnlColor);
    legend->setContentsMargins(8, 0, 8, 0);
    legend->addWidget(new QLabel(QStringLiteral("颜色说明:"), pnlColor));
    // The order is that of the colours: LoadDealColors paints entry i with Colours[i] and lends
    // the last three to the boxes for completed, cancelled and modified. Another entry would mean
    // changing the arrays and loops of seven together.
    const char* legendTexts[7] = {"买未执行", "买部分执行", "卖未执行", "卖部分执行", "已完成", "已撤销", "已修改"};
    for (int i = 0; i < 7; ++i) {
        lblLegend[i] = new QLabel(QStringLiteral("■") + QString::fromUtf8(legendTexts[i]), pnlColor);
        lblLegend[i]->setObjectName(QStringLiteral("lblColor%1").arg(i + 1));
        legend->addWidget(lblLegend[i]);
    }
    opt->addWidget(pnlColor);
    opt->addStretch();

    pnlCheck = new QWidget(pnlInstrOption);
    pnlCheck->setObjectName(QStringLiteral("pnlCheck"));
    auto* checkRow = new QHBoxLayout(pnlCheck);
    checkRow->setContentsMargins(0, 0, 0, 0);
    checkRow->addWidget(new QLabel(QStringLiteral("F5 刷新  "), pnlCheck));
    const auto status = [&](const char* Name, const char* Text) {
        auto* c = new TKwCheckBox(QString::fromUtf8(Text), pnlCheck);
        c->setObjectName(QLatin1String(Name));
        checkRow->addWidget(c);
        // clicked is not emitted by setChecked, so loading the stored flags in the constructor
        // does not requery through this connection.
        connect(c, &QAbstractButton::clicked, this, [this] { chkCompleteClick(); });
        return c;
    };
    chkComplete = status("chkComplete", "显示已完成");
    chkCancel = status("chkCancel", "显示已撤销");
    chkModify = status("chkModify", "显示已修改");
    opt->addWidget(pnlCheck);
    upperCol->addWidget(pnlInstrOption);

    pnlDetail = new QWidget(split);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    auto* detailCol = new QVBoxLayout(pnlDetail);
    detailCol->setContentsMargins(0, 0, 0, 0);
    pgTradeInfo = new TPageControl(pnlDetail);
    pgTradeInfo->setObjectName(QStringLiteral("pgTradeInfo"));
    tsEntrust = pgTradeInfo->AddPage(QStringLiteral("锁定质押券"), QStringLiteral("tsEntrust"));
    tsDialogueoffer = pgTradeInfo->AddPage(QStringLiteral("报价信息"), QStringLiteral("tsDialogueoffer"));
    tabDealInfo = pgTradeInfo->AddPage(QStringLiteral("指令成交"), QStringLiteral("tabDealInfo"));
    tsCheck = pgTradeInfo->AddPage(QStringLiteral("复核信息"), QStringLiteral("tsCheck"));
    detailCol->addWidget(pgTradeInfo);
    SetupDialogueOfferPage();

    auto* entrustCol = new QVBoxLayout(tsEntrust);
    entrustCol->setContentsMargins(0, 0, 0, 0);
    dsEntrust = new TDataGridModel(kwqryEntrust, this);
    dbgrdhEntrust = Grid(tsEntrust, "dbgrdhEntrust", dsEntrust, QAbstractItemView::SingleSelection);
    entrustCol->addWidget(dbgrdhEntrust->parentWidget(), 1);
    kwbtbtnChangeBond = new QPushButton(QStringLiteral("修改质押券"), tsEntrust);
    kwbtbtnChangeBond->setObjectName(QStringLiteral("kwbtbtnChangeBond"));
    entrustCol->addWidget(kwbtbtnChangeBond, 0, Qt::AlignLeft);

    auto* dealCol = new QVBoxLayout(tabDealInfo);
    dealCol->setContentsMargins(0, 0, 0, 0);
    auto* dealSplit = new QSplitter(Qt::Vertical, tabDealInfo);
    dealSplit->setObjectName(QStringLiteral("spltOutDealBottom"));
    dsOutInstrDeal = new TDataGridModel(kwqryOutInstrDeal, this);
    dbgdOutDeal = Grid(dealSplit, "dbgdOutDeal", dsOutInstrDeal, QAbstractItemView::ExtendedSelection);
    dsDealMortagage = new TDataGridModel(kwqryDealMortagage, this);
    dbgdDealMortagage = Grid(dealSplit, "dbgdDealMortagage", dsDealMortagage, QAbstractItemView::SingleSelection);
    // Hidden until dsOutInstrDealDataChange meets a repo deal, so the deals have the whole
    // splitter to themselves for other kinds.
    dbgdDealMortagage->parentWidget()->hide();
    dealCol->addWidget(dealSplit);

    auto* checkCol = new QVBoxLayout(tsCheck);
    checkCol->setContentsMargins(0, 0, 0, 0);
    pnlChoice = new QWidget(tsCheck);
    pnlChoice->setObjectName(QStringLiteral("pnlChoice"));
    auto* choiceRow = new QHBoxLayout(pnlChoice);
    choiceRow->setContentsMargins(4, 0, 4, 0);
    const auto choice = [&](const char* Name, const char* Text) {
        auto* c = new TKwCheckBox(QString::fromUtf8(Text), pnlChoice);
        c->setObjectName(QLatin1String(Name));
        choiceRow->addWidget(c);
        // These boxes filter the review records of the current line. A click therefore requeries
        // this tab alone and leaves the instruction list as it is.
        connect(c, &QAbstractButton::clicked, this, [this] { chkCheckClick(); });
        return c;
    };
    chkCheck = choice("chkCheck", "显示复核通过");
    chkFail = choice("chkFail", "显示复核通过但确认失败");
    chkCheckCancel = choice("chkCheckCancel", "显示复核拒绝");
    choiceRow->addStretch();
    checkCol->addWidget(pnlChoice);
    auto* checkSplit = new QSplitter(Qt::Vertical, tsCheck);
    checkSplit->setObjectName(QStringLiteral("spltCheckBottom"));
    dsCheckDealInfo = new TDataGridModel(kwqryCheckDealInfo, this);
    dbgrdhCheckDealInfo = Grid(checkSplit, "dbgrdhCheckDealInfo", dsCheckDealInfo, QAbstractItemView::SingleSelection);
    // The records' sum line: amount and balances summed, rate and yield averaged; the amount
    // sums what its cells show (万元, the query gives hundreds of yuan).
    {
        TDBGridEhFeatures* sums = TDBGridEhFeatures::Of(dbgrdhCheckDealInfo);
        sums->FooterRowCount = 1;
        for (const char* f : {"en_balance", "en_first_clear_balance", "en_second_clear_balance"})
            sums->SetColumnFooter(QLatin1String(f), {TFooterValueType::fvtSum, QStringLiteral("#,##0.00"), {}});
        for (const char* f : {"en_rate", "en_second_mature_yield"})
            sums->SetColumnFooter(QLatin1String(f), {TFooterValueType::fvtAvg, {}, {}});
        sums->ApplyFooter();
        // Gives the footer the number the cell shows. For a deal of 50000000 yuan the query
        // delivers 500000, the cell reads 5,000.00 and the sum has to add 5000; without this the
        // total would be a hundred times too large for its column.
        static_cast<TDataGridModel*>(dsCheckDealInfo)->EditValue = [this](int Row, const QString& F) -> QVariant {
            if (!IsField(F, "EN_BALANCE"))
                return {};
            return NumberOf(static_cast<TDataGridModel*>(dsCheckDealInfo)->Raw(Row, F)) / 100;
        };
    }
    pnlButtom = new QWidget(checkSplit);
    pnlButtom->setObjectName(QStringLiteral("pnlButtom"));
    auto* bottomCol = new QVBoxLayout(pnlButtom);
    bottomCol->setContentsMargins(0, 0, 0, 0);
    dsCheckDealMortagage = new TDataGridModel(kwqryCheckDealMortagage, this);
    dbgrdhCheckDealMortagage = Grid(pnlButtom, "dbgrdhCheckDealMortagage", dsCheckDealMortagage,
                                    QAbstractItemView::SingleSelection);
    bottomCol->addWidget(dbgrdhCheckDealMortagage->parentWidget());
    // Shown again by dsCheckDealInfoDataChange when the current record is a repo.
    pnlButtom->hide();
    checkSplit->setStretchFactor(0, 3);
    checkSplit->setStretchFactor(1, 2);
    checkCol->addWidget(checkSplit, 1);

    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    outer->addWidget(split, 1);

    tmrAutoRefresh = new QTimer(this);
    tmrAutoRefresh->setObjectName(QStringLiteral("tmrAutoRefresh"));
    // Just a starting value: the constructor calls spedtIntervalChange for the real one, and the
    // timer runs only once chkAutoRefreshClick starts it.
    tmrAutoRefresh->setInterval(60000);
    connect(tmrAutoRefresh, &QTimer::timeout, this, [this] { tmrAutoRefreshTimer(); });
    connect(chkAutoRefresh, &QAbstractButton::clicked, this, [this] { chkAutoRefreshClick(); });
    connect(spedtInterval, &QSpinBox::valueChanged, this, [this] { spedtIntervalChange(); });

    const auto action = [this](const char* Name, const QKeySequence& Key) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(Name));
        a->setShortcut(Key);
        // The desk hosts the window: its keys work while the focus is inside it.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // A shortcut is heard only after its action has been added to a widget.
        addAction(a);
        return a;
    };
    actShowSQL = action("actShowSQL", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    actRefresh = action("actRefresh", QKeySequence(Qt::Key_F5));
    connect(actShowSQL, &QAction::triggered, this, [this] { actShowSQLExecute(); });
    connect(actRefresh, &QAction::triggered, this, [this] { chkCompleteClick(); });
    connect(kwbtbtnRefresh, &QPushButton::clicked, this, [this] { chkCompleteClick(); });
    connect(kwAdvQuery, &QPushButton::clicked, this, [this] { kwAdvQueryClick(); });
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(spbDropDown, &QToolButton::clicked, this, [this] { spbDropDownClick(); });
    connect(pmbQueryCurrent, &QAction::triggered, this, [this] { pmbQueryCurrentClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(btnSetColor, &QPushButton::clicked, this, [this] { btnSetColorClick(); });
    connect(btnParamSet, &QPushButton::clicked, this, [this] { btnParamSetClick(); });
    connect(kwSelect, &QPushButton::clicked, this, [this] { ShowColumnChooser(dbgdInstrInfo, true, false); });
    connect(btnRealDeal, &QPushButton::clicked, this, [this] { btnRealDealClick(); });
    connect(btnDialogueoffer, &QPushButton::clicked, this, [this] { btnDialogueofferClick(); });
    connect(dbgdInstrInfo, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        // A click on the tick box is the lock's, not a confirmation.
        if (i.isValid() && !(dsInstrInfo->flags(i) & Qt::ItemIsUserCheckable))
            dbgdInstrInfoDblClick();
    });
    connect(btnInstrDone, &QPushButton::clicked, this, [this] { btnInstrDoneClick(true); });
    connect(btnRollback, &QPushButton::clicked, this, [this] { btnRollbackClick(); });
    connect(btnDealRollBack, &QPushButton::clicked, this, [this] { btnDealRollBackClick(); });
    connect(btnCashTransfer, &QPushButton::clicked, this, [this] { btnCashTransferClick(); });
    connect(kwbtbtnGXCashLinked, &QPushButton::clicked, this, [this] { kwbtbtnGXCashLinkedClick(); });
    connect(kwbtbtnChangeBond, &QPushButton::clicked, this, [this] { kwbtbtnChangeBondClick(); });
    connect(kwbtbtnCheck, &QPushButton::clicked, this, [this] { kwbtbtnCheckClick(); });
    connect(btnTradePrint, &QPushButton::clicked, this, [this] { btnTradePrintClick(); });
    connect(btnFixPrint, &QPushButton::clicked, this, [this] { btnFixPrintClick(); });
    connect(spbPrintMode, &QToolButton::clicked, this, [this] { spbPrintModeClick(); });
    connect(AllPrintMode, &QAction::triggered, this, [this] { AllPrintModeClick(); });
    connect(SelectPrintMode, &QAction::triggered, this, [this] { SelectPrintModeClick(); });
    connect(dbgrdhCheckDealInfo, &QAbstractItemView::doubleClicked, this, [this] { dbgrdhCheckDealInfoDblClick(); });
    // Listening to the current row rather than to clicks makes moves by keyboard load the pledges
    // and buttons as well.
    connect(dbgrdhCheckDealInfo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dsCheckDealInfoDataChange(); });
    PrintInstrDeal = new QAction(QStringLiteral("打印交易单"), this);
    PrintInstrDeal->setObjectName(QStringLiteral("PrintInstrDeal"));
    PrintDealSeparator = new QAction(this);
    PrintDealSeparator->setSeparator(true);
    actLockAll = new QAction(QStringLiteral("全部锁定"), this);
    actLockAll->setObjectName(QStringLiteral("LockAllInstr"));
    actUnlockAll = new QAction(QStringLiteral("全部解锁"), this);
    actUnlockAll->setObjectName(QStringLiteral("UnlockAllInstr"));
    // With this policy the actions added to the grid make up its right-click menu, in the order in
    // which they are added.
    dbgdInstrInfo->setContextMenuPolicy(Qt::ActionsContextMenu);
    dbgdInstrInfo->addAction(PrintInstrDeal);
    dbgdInstrInfo->addAction(PrintDealSeparator);
    dbgdInstrInfo->addAction(actLockAll);
    dbgdInstrInfo->addAction(actUnlockAll);
    connect(PrintInstrDeal, &QAction::triggered, this, [this] { PrintInstrDealClick(); });
    connect(actLockAll, &QAction::triggered, this, [this] { LockAllInstrClick(); });
    connect(actUnlockAll, &QAction::triggered, this, [this] { UnlockAllInstrClick(); });
    // This is the alias b_lock_flag that BuildQueryParts selects first; renaming it there would
    // take the check boxes away here.
    instrModel->TickField = QStringLiteral("B_LOCK_FLAG");
    instrModel->OnTick = [this](int Row, bool Ticked) {
        // The tick is the lock's; the checks and dialogs run after the click has ended.
        QTimer::singleShot(0, this, [this, Row, Ticked] { LockTicked(Row, Ticked); });
    };

    connect(dbgdInstrInfo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dsInstrInfoDataChange(); });
    // With two or more lines selected the trade buttons go off, while printing stays possible
    // outside history. The test for Refreshing keeps a reload that reselects rows from touching
    // the buttons.
    connect(dbgdInstrInfo->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!Refreshing && dbgdInstrInfo->selectionModel()->selectedRows().size() > 1)
            SetTradeButtons(false, false);
    });
    connect(dbgdOutDeal->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dsOutInstrDealDataChange(); });
    // Going back to one deal does not switch the two buttons on again here. That is left to
    // dsOutInstrDealDataChange, which looks at the statuses of the deal.
    connect(dbgdOutDeal->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (dbgdOutDeal->selectionModel()->selectedRows().size() > 1) {
            btnCashTransfer->setEnabled(false);
            kwbtbtnGXCashLinked->setEnabled(false);
        }
    });
    // Bringing a page to the front loads its data for the current line. dsInstrInfoDataChange
    // blocks this signal while it changes the tabs and repeats the same choice of page itself, so
    // a new page has to be added in both places.
    connect(pgTradeInfo, &QTabWidget::currentChanged, this, [this] {
        TTabSheet* page = pgTradeInfo->ActivePage();
        if (page == tabDealInfo)
            tabDealInfoShow();
        else if (page == tsCheck)
            tsCheckShow();
        else if (page == tsEntrust)
            tsEntrustShow();
        else if (page == tsDialogueoffer)
            tsDialogueofferShow();
    });
    // The grid that got the focus last is the one printed and shown.
    for (QTableView* g : {dbgdInstrInfo, dbgdOutDeal, dbgdDealMortagage, dbgrdhCheckDealInfo, dbgrdhEntrust}) {
        g->setFocusPolicy(Qt::StrongFocus);
        // Focus also moves to buttons and menus, but a grid of this list alone takes ActiveGrid
        // over, so the last one used is still known when a command is clicked. The grid as context
        // object ends the connection when it is destroyed.
        connect(qApp, &QApplication::focusChanged, g, [this, g](QWidget*, QWidget* now) {
            if (now == g)
                ActiveGrid = g;
        });
    }

    // Texts, colours and fonts.
    instrModel->Text = [this](int Row, const QString& F, const QString& V) -> std::optional<QString> {
        auto* m = static_cast<TDataGridModel*>(dsInstrInfo);
        // The market is fixed because the where clause of the list admits market "5" alone.
        if (IsField(F, "C_ENTRUST_DIRECTION"))
            return DirectionName(QStringLiteral("5"), V, TNameFallback::Code);
        if (IsField(F, "C_PRICE_TYPE"))
            return Dict(40389, V);
        if (IsField(F, "C_DEAL_EXECUTE_STATUS"))
            return Dict(40395, V);
        if (IsField(F, "C_INSTRUCTION_STATUS"))
            return Dict(40308, V);
        // A stored zero reads 市价 instead of a number. Directions 5 and 6 are the repos, whose
        // price is a rate, so 2.5 gets a percent sign there and none on a bond. The direction
        // comes from the same row, which means this text cannot be derived from the price alone.
        if (IsField(F, "EN_PRICE1")) {
            const double p = NumberOf(V);
            if (p == 0)
                return QStringLiteral("市价");
            const QString dir = m->Raw(Row, QStringLiteral("c_entrust_direction")).trimmed();
            return FixedNumber(p, 4) + (OneOfCodes(dir, "56") ? QStringLiteral("%") : QString());
        }
        if (IsField(F, "L_DAILY_INSTRUCTION_NO"))
            return V.trimmed();
        // Stored as a fraction: 0.035 is multiplied to 3.5 to suit the percent title.
        if (IsField(F, "EN_PROFIT_RATIO"))
            return FixedNumber(NumberOf(V) * 100, 4);
        if (IsField(F, "EN_COMPLETE_PERCENT"))
            return GroupedNumber(NumberOf(V), 2);
        // Cells show a hundredth of the stored amount, so 100000 reads 1,000.00. Code that
        // calculates must take the amount from Raw() and not from the cell.
        if (IsField(F, "L_AMOUNT") || IsField(F, "L_INSTR_AMOUNT"))
            return GroupedNumber(NumberOf(V) / 100, 2);
        if (IsField(F, "C_INSTRUCTION_LEVEL"))
            return Dict(40345, V);
        if (IsField(F, "C_YIELD_RATIO_TYPE")) {
            if (V == QLatin1String("1"))
                return QStringLiteral("到期");
            if (V == QLatin1String("2"))
                return QStringLiteral("行权");
            if (V == QLatin1String("0"))
                return QStringLiteral("---");
            return std::nullopt;
        }
        return SharedText(F, V);
    };
    // Colour codes count from one and Colours from zero, so code 1 takes Colours[0]. dcNone has to
    // be answered before that subtraction, with an invalid QColor that leaves the row in its
    // normal look.
    instrModel->Colour = [this](int Row) {
        auto* m = static_cast<TDataGridModel*>(dsInstrInfo);
        const TDealColour c = DealRowColour(m->Raw(Row, QStringLiteral("c_instruction_status")).trimmed(),
                                            m->Raw(Row, QStringLiteral("c_deal_execute_status")).trimmed(),
                                            m->Raw(Row, QStringLiteral("c_entrust_direction")).trimmed());
        return c == dcNone ? QColor() : Colours[int(c) - 1];
    };
    // Apart from the completion cell no field turns bold. The threshold is asked for at each call
    // rather than kept in the form, so there is no copy here that would need renewing when the
    // operator changes it.
    instrModel->Bold = [this](int Row, const QString& F) {
        if (!IsField(F, "EN_COMPLETE_PERCENT"))
            return false;
        auto* m = static_cast<TDataGridModel*>(dsInstrInfo);
        QString threshold;
        GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtCompletePercent"), QStringLiteral("0"), threshold);
        return CompletionBold(m->Raw(Row, QStringLiteral("c_instruction_status")).trimmed(),
                              m->Raw(Row, QStringLiteral("c_deal_execute_status")).trimmed(),
                              m->Raw(Row, QStringLiteral("en_complete_percent")).toDouble(), threshold.toDouble());
    };
    // Field and value are all this function needs, so it captures neither the form nor the model.
    static_cast<TDataGridModel*>(dsOutInstrDeal)->Text = [](int, const QString& F,
                                                            const QString& V) -> std::optional<QString> {
        if (IsField(F, "C_ENTRUST_DIRECTION")) {
            // A single blank is a value of its own here, meaning mixed directions, so it must be
            // compared before anything trims it away.
            if (V == QLatin1String(" "))
                return QStringLiteral("混合");
            return DirectionName(QStringLiteral("5"), V, TNameFallback::Code);
        }
        if (IsField(F, "C_STATUS")) {
            if (V == QLatin1String("1"))
                return QStringLiteral("未匹配");
            if (V == QLatin1String("2"))
                return QStringLiteral("已匹配未处理");
            if (V == QLatin1String("3"))
                return QStringLiteral("已处理");
            return QStringLiteral("未知状态");
        }
        if (IsField(F, "C_SOURCE")) {
            if (V == QLatin1String("1"))
                return QStringLiteral("接口导入");
            if (V == QLatin1String("2"))
                return QStringLiteral("手工录入");
            return QStringLiteral("未知");
        }
        // Both columns use the codes worked out in QueryInstructionDeals: 0 nothing to do, 1 not
        // done, 2 done and -1 partly done. The filler -2, which the query supplies when the
        // feature is off or history is shown, matches none of them and ends as N/A.
        if (IsField(F, "C_CASH_STATUS") || IsField(F, "C_GX_CASH_LINKED_STATUS")) {
            const bool cash = IsField(F, "C_CASH_STATUS");
            const QString v = V.trimmed();
            if (v == QLatin1String("0"))
                return cash ? QStringLiteral("无需生成") : QStringLiteral("无需联动");
            if (v == QLatin1String("1"))
                return cash ? QStringLiteral("未生成") : QStringLiteral("未联动");
            if (v == QLatin1String("2"))
                return cash ? QStringLiteral("已生成") : QStringLiteral("已联动");
            if (v == QLatin1String("-1"))
                return cash ? QStringLiteral("部分生成") : QStringLiteral("部分联动");
            return QStringLiteral("N/A");
        }
        // The query gives the balance in 万元 already, as the column's title says.
        if (IsField(F, "EN_BALANCE"))
            return GroupedNumber(NumberOf(V), 2);
        return SharedText(F, V);
    };
    // One function serves three grids, so a change meant for one of them shows in the other two as
    // well.
    for (TKwDataSetModel* m : {dsDealMortagage, dsEntrust, dsCheckDealMortagage})
        static_cast<TDataGridModel*>(m)->Text = [](int, const QString& F, const QString& V) -> std::optional<QString> {
            if (IsField(F, "C_ENTRUST_DIRECTION"))
                return DirectionName(QStringLiteral("5"), V, TNameFallback::Code);
            if (IsField(F, "EN_BALANCE"))
                return GroupedNumber(NumberOf(V) / 10000, 2);
            if (IsField(F, "C_CHECK_STATUS")) {
                // The code is the index, with unused places at 0 and 4. Text that is no number
                // converts to 0 and, like 4 or anything above 5, is shown as stored; 3 reads 复核拒绝.
                const char* names[] = {"", "待复核", "复核通过", "复核拒绝", "", "复核通过但确认失败"};
                const int s = V.trimmed().toInt();
                return s >= 1 && s <= 5 && s != 4 ? QString::fromUtf8(names[s]) : V;
            }
            return SharedText(F, V);
        };
    static_cast<TDataGridModel*>(dsCheckDealInfo)->Text = [](int, const QString& F,
                                                             const QString& V) -> std::optional<QString> {
        if (IsField(F, "C_ENTRUST_DIRECTION"))
            return DirectionName(QStringLiteral("5"), V, TNameFallback::Code);
        // The query gives hundreds of yuan.
        if (IsField(F, "EN_BALANCE"))
            return GroupedNumber(NumberOf(V) / 100, 2);
        // The same codes and names as in the pledge grids above; the two lists have to be kept
        // alike.
        if (IsField(F, "C_CHECK_STATUS")) {
            const char* names[] = {"", "待复核", "复核通过", "复核拒绝", "", "复核通过但确认失败"};
            const int s = V.trimmed().toInt();
            return s >= 1 && s <= 5 && s != 4 ? QString::fromUtf8(names[s]) : V;
        }
        return SharedText(F, V);
    };
    // The captions of the reference cache depend on the value alone (a list of thousands of
    // lines shares a few funds, units, securities and operators).
    const QSet<QString> byValue = {QStringLiteral("L_FUND_ID"),
                                   QStringLiteral("VC_FUND_CAPTION"),
                                   QStringLiteral("L_BASECOMBI_ID"),
                                   QStringLiteral("VC_REPORT_CODE"),
                                   QStringLiteral("VC_STOCK_NAME"),
                                   QStringLiteral("C_FIRST_SETTLE_TYPE"),
                                   QStringLiteral("C_SECOND_SETTLE_TYPE"),
                                   QStringLiteral("C_INVEST_TYPE"),
                                   QStringLiteral("C_BUSIN_CLASS"),
                                   QStringLiteral("C_CLEAR_TYPE"),
                                   QStringLiteral("L_TRADE_RIVAL_NO"),
                                   QStringLiteral("L_OPERATOR_NO"),
                                   QStringLiteral("L_DIRECT_OPERATOR"),
                                   QStringLiteral("L_DIRECT_INSTEAD_OPERATOR"),
                                   QStringLiteral("C_TRUSTEE"),
                                   QStringLiteral("C_ENTRUST_DIRECTION"),
                                   QStringLiteral("C_PRICE_TYPE"),
                                   QStringLiteral("C_DEAL_EXECUTE_STATUS"),
                                   QStringLiteral("C_INSTRUCTION_STATUS"),
                                   QStringLiteral("C_INSTRUCTION_LEVEL")};
    // A field may join this set only if its text follows from its value alone. EN_PRICE1 has to
    // stay out, since its percent sign depends on the row's direction and a text kept from a bond
    // row could then turn up on a repo row.
    for (TKwDataSetModel* m :
         {dsInstrInfo, dsOutInstrDeal, dsDealMortagage, dsEntrust, dsCheckDealInfo, dsCheckDealMortagage})
        static_cast<TDataGridModel*>(m)->SetCaptionFields(byValue);
    // Status 2, passed, is green; 3, refused, is dark red; 5, passed but not confirmed, is bright
    // red. A pending record returns no colour and looks normal.
    static_cast<TDataGridModel*>(dsCheckDealInfo)->Colour = [this](int Row) {
        const QString s = static_cast<TDataGridModel*>(dsCheckDealInfo)->Raw(Row, QStringLiteral("c_check_status"));
        if (s == QLatin1String("2"))
            return QColor(Qt::darkGreen);
        if (s == QLatin1String("3"))
            return QColor(128, 0, 0);
        if (s == QLatin1String("5"))
            return QColor(Qt::red);
        return QColor();
    };
}

// Mode "1" is the confirming desk and anything else the reviewing one. Visibility by parameter is
// set first, and the reviewing branch then hides the same buttons, so the order decides. On the
// confirming desk the tabs chosen here are just a start: dsInstrInfoDataChange sets them again for
// each line.
void TfrmDealMgnt::ApplyMode()
{
    btnCashTransfer->setVisible(CashTransferOn);
    kwbtbtnGXCashLinked->setVisible(GxCashLinkOn);
    const bool confirm = DealMode == QLatin1String("1");
    if (confirm) {
        // Lending never quotes, so it loses both tabs and the send button just as a desk with
        // quoting switched off does.
        if (BusinessKind == QLatin1String("2") || !DialogueOfferOn) {
            pgTradeInfo->setTabVisible(pgTradeInfo->indexOf(tsDialogueoffer), false);
            pgTradeInfo->setTabVisible(pgTradeInfo->indexOf(tsEntrust), false);
            btnDialogueoffer->hide();
        }
        pgTradeInfo->setTabVisible(pgTradeInfo->indexOf(tsCheck), NeedCheck);
        for (QWidget* w :
             std::initializer_list<QWidget*>{btnRollback, btnDealRollBack, btnParamSet, btnRealDeal, pnlColor, pnlCheck})
            w->show();
        kwbtbtnCheck->hide();
        btnTradePrint->show();
    } else {
        // The review tab alone remains, which is why the constructor, finding the deals' tab
        // hidden, goes on to tsCheck as the first page.
        for (TTabSheet* t : {tsDialogueoffer, tsEntrust, tabDealInfo})
            pgTradeInfo->setTabVisible(pgTradeInfo->indexOf(t), false);
        pgTradeInfo->setTabVisible(pgTradeInfo->indexOf(tsCheck), true);
        kwbtbtnCheck->show();
        for (QWidget* w :
             std::initializer_list<QWidget*>{btnDialogueoffer, btnCashTransfer, btnInstrDone, btnRollback, btnDealRollBack,
                                             btnParamSet, btnRealDeal, pnlColor, pnlCheck, btnFixPrint, spbPrintMode,
                                             kwbtbtnGXCashLinked, btnPrint, btnExport, btnSetColor, btnTradePrint})
            w->hide();
    }
}

// Prepares the texts that InstructionSql strings together. The from, where and order parts each
// open with a blank, and later conditions open with " and", so that none runs into its neighbour;
// keep this when editing.
void TfrmDealMgnt::BuildQueryParts()
{
    // vc_report_code and vc_stock_name both carry the inner code, which SharedText turns into code
    // and name, while vc_reportcode and vc_stockname hold the stored texts in hidden columns. The
    // lock flag also comes twice, for the tick box and as a hidden value. Open quantities are
    // order minus deals: 1000 ordered, 300 dealt today and 200 before leave 500, or 50 percent
    // complete. An order of zero gives 0 percent instead of a division by zero.
    SelectText = QStringLiteral(
        "select nvl(a.c_lock_flag, '0') b_lock_flag, b.c_clear_type, a.l_instruction_no, e.l_asset_id, b.l_trade_date, b.vc_rivaltrader_name, "
        "a.c_instruction_type, a.l_daily_instruction_no, b.l_stock_serial_no, b.l_fund_id, "
        "b.vc_inter_code vc_report_code, b.vc_inter_code vc_stock_name, b.l_basecombi_id, "
        "c.vc_report_code vc_reportcode, c.vc_stock_name vc_stockname, b.c_entrust_direction, b.c_price_type, "
        "b.en_price1, b.l_amount l_instr_amount, b.en_balance en_instr_balance, "
        "b.en_balance - b.en_today_deal_balance - b.en_total_deal_balance en_balance, b.l_trade_rival_no, "
        "b.c_deal_execute_status, b.c_invest_type, a.l_index_daily_modify, a.c_instruction_status, b.l_date, "
        "a.l_operator_no, b.l_amount - b.l_today_deal_amount - b.l_total_deal_amount l_amount, b.en_profit_ratio, "
        "b.l_settle_speed, b.c_first_settle_type, b.l_first_settle_date, a.vc_summary, a.l_direct_instead_operator, "
        "decode(a.c_busin_class, 'g', b.l_quotation_operator, a.l_direct_operator) l_direct_operator, "
        "b.en_interest en_bond_interest, nvl(a.l_hg_days, 0) l_hg_days, b.l_second_settle_date, "
        "b.c_second_settle_type, a.c_require_origin, a.c_purpose_type, a.l_index_modify_instruction, b.l_begin_date, "
        "b.l_end_date, nvl(a.c_lock_flag, '0') c_lock_flag, a.c_busin_class, a.c_instruction_level, "
        "(case when a.c_stock_target_type = '2' then decode(b.l_amount, 0, 0, "
        "(b.l_today_deal_amount + b.l_total_deal_amount) * 100.0 / b.l_amount) "
        "else decode(b.en_balance, 0, 0, (b.en_today_deal_balance + b.en_total_deal_balance) * 100.0 / b.en_balance) "
        "end) en_complete_percent, nvl(d.c_yield_ratio_type, 0) c_yield_ratio_type, b.l_fund_id vc_fund_caption, "
        "a.l_direct_date, b.l_amount - b.l_today_entrust_amount - b.l_total_entrust_amount l_unEntrustAmount, "
        "b.en_balance - b.en_today_entrust_balance - b.en_total_entrust_balance en_unEntrustbalance, "
        "decode(b.c_entrust_execute_status, '1', '未执行', '2', '部分执行', '3', '完成') c_entrust_execute_status");
    FromCurrent = QStringLiteral(" from tinstruction a, tinstructionstock b, tstockinfo c, tbondproperty d,  tcombi e  ");
    // Both from clauses use the aliases a to e alike, so one select and one where clause serve
    // both. The units come from tcombi in either mode.
    FromHistory = QStringLiteral(
        " from thisinstruction a, thisinstructionstock b, thisstockinfo c , thisbondproperty d, tcombi e  ");
    // The (+) keeps instructions whose bond has no row in d; a plain join would drop them from the
    // list, and nvl in the select covers the missing value. The last two conditions admit a line
    // only on a date within its own begin and end.
    WhereText = QStringLiteral(
        " where a.l_date = b.l_date and a.l_daily_instruction_no = b.l_daily_instruction_no "
        "and a.l_index_daily_modify = b.l_index_daily_modify and b.l_basecombi_id = e.l_combi_id "
        "and b.l_date = c.l_date and b.vc_inter_code = c.vc_inter_code and b.vc_inter_code = d.vc_inter_code(+) "
        "and c.c_market_no = '5' and a.c_dispense_status = '2' and a.c_approve_status in ('2','3') "
        "and a.c_branch_deal_status = '0' and b.l_begin_date <= b.l_date and b.l_date <= b.l_end_date ");
    // The two kinds share out the business classes without overlap: Z for lending, the other five
    // for bonds and repos.
    WhereText += BusinessKind == QLatin1String("2") ? QStringLiteral(" and a.c_busin_class in ('Z') ")
                                                    : QStringLiteral(" and a.c_busin_class in ('2', 'K', 'S', 'f', 'g') ");
    // Without this menu right an operator on the confirming desk sees his own instructions only.
    // His number is converted before it joins the text, so a plain number enters the SQL; text
    // that is no number becomes 0.
    if (DealMode == QLatin1String("1") && !HasCachedMenuRight(QStringLiteral("5910"), QStringLiteral("2"))) {
        QString op;
        GetOperatorNo(op);
        WhereText += QStringLiteral(" and a.l_operator_no = ") + QString::number(op.trimmed().toLongLong());
    }
    QString limit;
    // The limit comes as a bare condition on the unit, so " and " is supplied here. A blank limit
    // adds nothing, since a dangling "and" would spoil the statement.
    GetRightLimitSQL(limit, QStringLiteral("b.l_basecombi_id"), QStringLiteral("3"), QStringLiteral("12"), QString());
    if (!limit.trimmed().isEmpty())
        WhereText += QStringLiteral(" and ") + limit;
    OrderText = QStringLiteral(
        " order by a.l_date desc,a.l_daily_instruction_no desc,a.l_index_daily_modify desc,a.l_instruction_no desc ");
}

// Puts the statement together for the present HistoryMode. StatusFilter is renewed by
// RefreshInstructions and ExtraCondition by the advanced query, so both must be up to date before
// the call. btnQueryClick hands the same text to its dialog.
QString TfrmDealMgnt::InstructionSql() const
{
    // The history tables hold one bond property per day.
    const QString bondDay = HistoryMode ? QStringLiteral(" and b.l_date = d.l_date(+) ") : QString();
    // bondDay needs its own (+): a plain comparison of the dates would undo the outer join to d
    // and lose every line without a bond property for that day.
    return SelectText + (HistoryMode ? FromHistory : FromCurrent) + WhereText + bondDay + StatusFilter + ExtraCondition +
           OrderText;
}

void TfrmDealMgnt::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
}

// Gives -1 when the list is closed or empty. With records but no current index it gives 0, so the
// first record stands in and callers only have to test for a negative row.
int TfrmDealMgnt::CurrentLine() const
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return -1;
    const QModelIndex i = dbgdInstrInfo->currentIndex();
    return i.isValid() ? i.row() : 0;
}

// Reads the stored text and not the caption on screen. Without a line it is empty, which the
// callers' number conversions turn into 0. The names are the aliases of the select, not those of
// the tables.
QString TfrmDealMgnt::LineText(const char* Field) const
{
    const int row = CurrentLine();
    return row < 0 ? QString() : static_cast<TDataGridModel*>(dsInstrInfo)->Raw(row, QLatin1String(Field)).trimmed();
}

// Asked by refresh, print, export and the SQL display before they do anything, so that a shortcut
// does not act behind an open dialog or from a window in the background.
bool TfrmDealMgnt::MayAct() const
{
    return !QApplication::activeModalWidget() && window()->isActiveWindow();
}

// Reopens the list and returns to the line shown before. The order is fixed: read the keys, reopen
// with Refreshing set, find the row and make it current, drop the flag, then call the line handler
// once. The unnamed argument has no influence on the result.
void TfrmDealMgnt::RefreshInstructions(bool)
{
    // Has to come before Close, after which there is no line left to read. All three keys are
    // needed, since one instruction number can occur with several modifications and securities.
    const QString keyNo = LineText("l_daily_instruction_no"), keyModify = LineText("l_index_daily_modify"),
                  keySerial = LineText("l_stock_serial_no");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs however the function is left. If Open throws, the callers' catch blocks find a normal
    // cursor and working handlers, not a wait cursor and a window that ignores its own selection.
    struct TRestore {
        TfrmDealMgnt* f;
        ~TRestore()
        {
            f->Refreshing = false;
            QApplication::restoreOverrideCursor();
        }
    } restore{this};
    // Worked out afresh each time because the three boxes may have changed; InstructionSql below
    // picks the result up.
    StatusFilter = DealStatusFilter(DealMode, BusinessKind, chkComplete->isChecked(), chkCancel->isChecked(),
                                    chkModify->isChecked(), NeedCheckClasses);
    Refreshing = true;
    kwqryInstrInfo->BeginUpdate();
    {
        // EndUpdate has to pair with BeginUpdate even if Open throws. The block also ends the
        // update before the rows are searched.
        struct TEnd {
            TKWQuery* q;
            ~TEnd() { q->EndUpdate(); }
        } end{kwqryInstrInfo};
        kwqryInstrInfo->Close();
        kwqryInstrInfo->SetQueryHis(HistoryMode);
        kwqryInstrInfo->SetSQLText(InstructionSql());
        WriteDebugLog(QStringLiteral("银行间交易指令查询：") + kwqryInstrInfo->SQLText());
        kwqryInstrInfo->Open();
    }
    ApplyLockFlags();
    dbgdInstrInfo->clearSelection();
    auto* m = static_cast<TDataGridModel*>(dsInstrInfo);
    int row = -1;
    // The line shown before, by its three keys: the instruction number rules most rows out.
    for (int r = 0; r < kwqryInstrInfo->RecordCount() && row < 0; ++r)
        if (m->Raw(r, QLatin1StringView("l_daily_instruction_no")).trimmed() == keyNo &&
            m->Raw(r, QLatin1StringView("l_index_daily_modify")).trimmed() == keyModify &&
            m->Raw(r, QLatin1StringView("l_stock_serial_no")).trimmed() == keySerial)
            row = r;
    if (!kwqryInstrInfo->IsEmpty()) {
        ShowColumn(dbgdInstrInfo, "b_lock_flag", LocksOn());
        // row is still -1 when the former line has gone or no longer passes the filter; std::max
        // turns that into the first record. Refreshing is still set, so making the row current
        // does not load the details yet.
        dbgdInstrInfo->selectionModel()->setCurrentIndex(dsInstrInfo->index(std::max(row, 0), 0),
                                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        // Without an instruction the detail rows belong to nothing, so those of the former line
        // are taken off the screen.
        for (TKWQuery* q :
             {kwqryOutInstrDeal, kwqryDealMortagage, kwqryCheckDealInfo, kwqryEntrust, kwqryCheckDealMortagage})
            q->Close();
    }
    // Dropped by hand before the guard does it, because dsInstrInfoDataChange below returns at
    // once while the flag is set.
    Refreshing = false;
    // Past instructions can be looked at but not traded. The handler called below skips its button
    // rules in history and so does not undo this.
    if (HistoryMode)
        SetTradeButtons(false, false);
    ApplyPrintDealMenu();
    dsInstrInfoDataChange();
}

// Switches the trade buttons as a group. All says whether printing and quoting follow Enabled as
// well; with All false they depend on HistoryMode instead, so SetTradeButtons(false, false) stops
// confirming and rolling back but still lets current lines be printed. Quoting needs
// DialogueOfferOn in both cases.
void TfrmDealMgnt::SetTradeButtons(bool All, bool Enabled)
{
    if (All) {
        btnFixPrint->setEnabled(Enabled);
        spbPrintMode->setEnabled(Enabled);
        btnDialogueoffer->setEnabled(Enabled && DialogueOfferOn);
    } else {
        btnFixPrint->setEnabled(!HistoryMode);
        spbPrintMode->setEnabled(!HistoryMode);
        btnDialogueoffer->setEnabled(!HistoryMode && DialogueOfferOn);
    }
    for (QPushButton* b : {btnRealDeal, btnInstrDone, btnRollback, btnDealRollBack, btnCashTransfer, kwbtbtnGXCashLinked})
        b->setEnabled(Enabled);
}

// The reaction to another line: it collects the line's state, lets DealButtonRules and
// DealTabRules decide, and reloads the page in front. After a refresh it is called directly, since
// the signals raised meanwhile were ignored.
void TfrmDealMgnt::dsInstrInfoDataChange()
{
    if (Refreshing)
        return;
    // Returning here keeps the empty texts that LineText gives without a line from reaching the
    // rules as if they were statuses.
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty()) {
        SetTradeButtons(false, false);
        pnlDetail->setEnabled(false);
        return;
    }
    pnlDetail->setEnabled(true);
    WriteDebugLog(QStringLiteral("[dsInstrInfoDataChange]指令信息变化。"));
    TDealLineState l;
    l.DealStatus = LineText("c_deal_execute_status");
    l.InstrStatus = LineText("c_instruction_status");
    l.Direction = LineText("c_entrust_direction");
    l.BusinClass = LineText("c_busin_class");
    l.Complete = RoundToPowerOfTen(LineText("en_complete_percent").toDouble(), -2);
    QString threshold;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("edtCompletePercent"), QStringLiteral("0"), threshold);
    l.Threshold = threshold.toDouble();
    l.EndDate = LineText("l_end_date").toInt();
    l.BusinessDate = GetBusinessDate();
    // The class is searched for in the parameter text as a whole, so its place in the list does
    // not matter. The test for an empty class is needed because every string contains the empty
    // one, and a line without a class would then always call for a review.
    NeedCheck = !l.BusinClass.isEmpty() && NeedCheckClasses.contains(l.BusinClass);
    l.NeedCheck = NeedCheck;
    l.CheckRowsEmpty = !kwqryCheckDealInfo->Active() || kwqryCheckDealInfo->IsEmpty();
    l.DealTabActive = pgTradeInfo->ActivePage() == tabDealInfo;
    l.CheckTabActive = pgTradeInfo->ActivePage() == tsCheck;
    l.DialogueOfferOn = DialogueOfferOn;
    // On the reviewing desk most of these buttons are hidden, and in history RefreshInstructions
    // has switched the trade buttons off, so the rules apply to current lines on the confirming
    // desk alone.
    if (DealMode == QLatin1String("1") && !HistoryMode) {
        const TDealButtons b = DealButtonRules(l);
        btnRealDeal->setEnabled(b.RealDeal);
        kwbtbtnCheck->setEnabled(b.Check);
        btnRollback->setEnabled(b.Rollback);
        btnDealRollBack->setEnabled(b.DealRollBack);
        btnInstrDone->setEnabled(b.InstrDone);
        btnDialogueoffer->setEnabled(b.DialogueOffer);
    }
    tabShown_ = false;
    if (DealMode == QLatin1String("1")) {
        const TDealTabs t = DealTabRules(l.BusinClass, l.Direction, PledgeClasses, HistoryMode, NeedCheck, DialogueOfferOn);
        // Hiding the page in front makes the tab control move to another and emit currentChanged,
        // which would load a page that may not be the final one. The signal is blocked to the end
        // of this block, and the loading is done once below.
        const QSignalBlocker quiet(pgTradeInfo);
        pgTradeInfo->setTabVisible(pgTradeInfo->indexOf(tsEntrust),
                                   t.Entrust && DialogueOfferOn && BusinessKind != QLatin1String("2"));
        pgTradeInfo->setTabVisible(pgTradeInfo->indexOf(tsDialogueoffer), t.Dialogue);
        pgTradeInfo->setTabVisible(pgTradeInfo->indexOf(tsCheck), t.Check);
        // If the rules have hidden the page in front, the deals take its place, since this mode
        // leaves their tab visible.
        if (!pgTradeInfo->isTabVisible(pgTradeInfo->currentIndex()))
            pgTradeInfo->SetActivePage(tabDealInfo);
    }
    // The active tab reloads for the new line.
    TTabSheet* page = pgTradeInfo->ActivePage();
    if (page == tabDealInfo)
        tabDealInfoShow();
    else if (page == tsCheck)
        tsCheckShow();
    else if (page == tsEntrust)
        tsEntrustShow();
    else if (page == tsDialogueoffer)
        tsDialogueofferShow();
}

// Gives 3 for lending, 1 for bond trades (directions 3, 4 and B) and 2 for everything else, which
// the layouts treat as a repo. Lending is tested first, so a line of class Z is 3 whatever its
// direction. The number decides which columns and titles the deal and review grids get.
int TfrmDealMgnt::DealKindOfLine() const
{
    if (BusinessKind == QLatin1String("2") || LineText("c_busin_class") == QLatin1String("Z"))
        return 3;
    return OneOfCodes(LineText("c_entrust_direction"), "34B") ? 1 : 2;
}

// Called when the page comes to the front and, while it is there, for each new line. Lines passed
// with another page in front cost no deal query.
void TfrmDealMgnt::tabDealInfoShow()
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    WriteDebugLog(QStringLiteral("指令成交Tab页Show"));
    tabShown_ = true;
    // One button serves two pages and takes its wording from the page last shown; tsCheckShow
    // writes the review wording.
    btnDealRollBack->setText(QStringLiteral("按成交回溯"));
    QueryInstructionDeals(LineText("l_daily_instruction_no").toInt(), LineText("l_index_daily_modify").toInt(),
                          DealKindOfLine(), LineText("l_date"), LineText("l_stock_serial_no").toInt());
}

// Fetches the deals behind one instruction line and lays the grid out for DealKind. The result has
// both status columns in every case, computed or filled with -2, so layout and texts need not ask
// whether the query could work them out.
void TfrmDealMgnt::QueryInstructionDeals(int DailyInstructionNo, int ModifyIndex, int DealKind, const QString& DateText,
                                         int StockSerialNo)
{
    Q_UNUSED(ModifyIndex);
    // Converted before it joins the SQL, so only a number gets in; unreadable text becomes 0,
    // which is no date a deal could have.
    const qint64 date = DateText.trimmed().toLongLong();
    // One column list for both halves of the union, which must agree in number and order. Code and
    // Name are SQL expressions for the two hidden texts: the inner code in the first half, the
    // stock table's texts in the second. en_balance is already divided here, 50000000 arriving as
    // 5000, so the grid must not divide it again.
    const auto columns = [](const QString& Code, const QString& Name) {
        return QStringLiteral(
                   "a.c_clear_type, a.vc_deal_no, a.l_serial_no, a.l_daily_instruction_no, a.l_index_daily_modify, "
                   "a.c_invest_type, a.vc_inter_code vc_report_code, a.vc_inter_code vc_stock_name, ") +
               Code + QStringLiteral(" vc_reportcode, ") + Name +
               QStringLiteral(
                   " vc_stockname, a.c_entrust_direction, a.c_busin_class, trunc(a.en_balance / 10000, 0) en_balance, "
                   "a.en_rate, a.en_first_settle_interest, a.en_first_net_price, a.en_first_full_price, "
                   "trunc(a.en_first_clear_balance, 2) en_first_clear_balance, a.en_first_mature_yield, "
                   "trunc(a.en_second_clear_balance, 2) en_second_clear_balance, "
                   "a.en_second_mature_yield * 100 en_second_mature_yield, a.l_first_settle_date, "
                   "a.l_second_settle_date, a.l_hg_days, a.l_settle_speed, a.l_use_days, a.c_first_settle_type, "
                   "a.c_second_settle_type, a.c_status, a.l_date, a.l_trade_rival_no, a.en_fee, a.vc_remark, "
                   "a.c_source, a.vc_instrid, nvl(a.l_instr_date, 0) l_instr_date");
    };
    // Used in both halves: deals of this instruction and security that are not cancelled and have
    // reached status 3. It opens with "and", so it must follow another condition.
    const QString lineWhere = QStringLiteral(" and a.l_daily_instruction_no = %1 and a.c_cancel_flag = '0' "
                                             "and a.c_status = '3' and a.l_stock_serial_no = %2")
                                  .arg(DailyInstructionNo)
                                  .arg(StockSerialNo);
    QString sql = QStringLiteral("select ") + columns(QStringLiteral("a.vc_inter_code"), QStringLiteral("a.vc_inter_code"));
    QString joins;
    // A deal can have several settlement rows, so they are grouped to one per deal first; joined
    // as they are, they would repeat the deal. Codes 1 and 4 count as not made, 2 and 3 as made:
    // rows 1 and 4 give 1, rows 2 and 3 give 2, rows 1 and 2 give -1. A deal without such rows
    // gets 0 from nvl.
    if (CashTransferOn && !HistoryMode) {
        sql += QStringLiteral(", nvl(v.c_cash_status, '0') c_cash_status");
        joins += QStringLiteral(
            " left join (select vc_original_no, c_busin_class, l_date, case "
            "when sum(case when c_cash_status in ('1','4') then 1 else 0 end) = count(*) then '1' "
            "when sum(case when c_cash_status in ('2','3') then 1 else 0 end) = count(*) then '2' else '-1' end "
            "c_cash_status from tpendsettle where c_status = '1' and c_cash_status <> '0' "
            "group by vc_original_no, c_busin_class, l_date) v on v.vc_original_no = a.l_serial_no "
            "and v.c_busin_class = a.c_busin_class and v.l_date = a.l_date");
    } else {
        sql += QStringLiteral(", '-2' c_cash_status");
    }
    // Here smallest and largest are compared after reading 3 as 2; if they are equal, the rows
    // agree. Rows 2 and 3 give 2, while rows 1 and 3 become 1 and 2 and give -1.
    if (GxCashLinkOn && !HistoryMode) {
        sql += QStringLiteral(", nvl(vgx.c_gx_cash_linked_status, '0') c_gx_cash_linked_status");
        joins += QStringLiteral(
            " left join (select vc_original_no, c_busin_class, l_date, case "
            "when min(decode(c_gx_cash_linked_status, '3', '2', c_gx_cash_linked_status)) = "
            "max(decode(c_gx_cash_linked_status, '3', '2', c_gx_cash_linked_status)) "
            "then min(decode(c_gx_cash_linked_status, '3', '2', c_gx_cash_linked_status)) else '-1' end "
            "c_gx_cash_linked_status from tpendsettle where c_status = '1' and l_relate_no = 0 "
            "and c_gx_cash_linked_status in ('1','2','3') group by vc_original_no, c_busin_class, l_date) vgx "
            "on vgx.vc_original_no = a.l_serial_no and vgx.c_busin_class = a.c_busin_class and vgx.l_date = a.l_date");
    } else {
        sql += QStringLiteral(", '-2' c_gx_cash_linked_status");
    }
    // The joins were collected apart from their columns because they belong between from and
    // where, which is reached only now.
    sql += QStringLiteral(" from tbankrealdeal a") + joins + QStringLiteral(" where a.l_date = ") + QString::number(date) +
           lineWhere;
    // A line running over several days lists its deals of the earlier days too.
    QString showHis;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("ShowHisRealDeal"), QStringLiteral("0"), showHis);
    const int begin = LineText("l_begin_date").toInt(), endDate = LineText("l_end_date").toInt();
    // Take a line valid from day 1 to day 5 and listed on day 3. The second select adds the deals
    // of days 1 and 2, while day 3 comes from the first select alone, so no deal is listed twice.
    // A line that begins on its listed date has no earlier days and needs no union.
    if (!HistoryMode && showHis == QLatin1String("1") && begin != endDate && begin < date && endDate >= date) {
        // The settlement rows are not joined for earlier days, so both statuses are fixed at -2.
        // Leaving them out would break the union, whose halves need equally many columns.
        sql += QStringLiteral(" union select ") +
               columns(QStringLiteral("b.vc_report_code"), QStringLiteral("b.vc_stock_name")) +
               QStringLiteral(", '-2' c_cash_status, '-2' c_gx_cash_linked_status from tbankrealdeal a, thisstockinfo b "
                              "where a.l_date = b.l_date and a.vc_inter_code = b.vc_inter_code and a.l_date >= ") +
               QString::number(begin) + QStringLiteral(" and a.l_date <= ") + QString::number(endDate) +
               QStringLiteral(" and a.l_date < ") + QString::number(date) + lineWhere;
        WriteDebugLog(QStringLiteral("[银行间交易]多日指令查历史成交SQL：") + sql);
    }
    WriteDebugLog(QStringLiteral("[银行间交易]指令查成交SQL：") + sql);
    // Closing and opening moves the current row, and its handler must not ask for pledges from a
    // half-loaded list. The guard clears the flag at the end of the block, also when Open throws,
    // and in time for the direct call further down.
    Refreshing = true;
    {
        struct TEnd {
            TfrmDealMgnt* f;
            ~TEnd() { f->Refreshing = false; }
        } end{this};
        kwqryOutInstrDeal->Close();
        kwqryOutInstrDeal->SetQueryHis(HistoryMode);
        kwqryOutInstrDeal->SetSQLText(sql);
        kwqryOutInstrDeal->Open();
    }
    // Has to wait for Open, since columns are found through the fields of the result.
    LayoutDealColumns(DealKind);
    // The first deal is current but not selected: 按成交回溯 takes the selection, and a row
    // the dealer never picked would go with the ones he adds to it.
    dbgdOutDeal->selectionModel()->clearSelection();
    if (!kwqryOutInstrDeal->IsEmpty())
        dbgdOutDeal->selectionModel()->setCurrentIndex(dsOutInstrDeal->index(0, 0), QItemSelectionModel::NoUpdate);
    // Called directly because an empty result makes no row current and would raise no signal, yet
    // the old pledges and buttons have to go.
    dsOutInstrDealDataChange();
}

// Fits the one deal grid to a bond (1), a repo (2) or lending (3). The two column sets below are
// switched both on and off, because the grid may still be laid out for a line of another kind.
void TfrmDealMgnt::LayoutDealColumns(int Kind)
{
    HideColumns(dbgdOutDeal, {"l_serial_no", "l_daily_instruction_no", "l_index_daily_modify", "vc_reportcode",
                              "vc_stockname", "vc_instrid", "l_instr_date"});
    if (!InvestTypeShown)
        ShowColumn(dbgdOutDeal, "c_invest_type", false);
    // The query returns both columns even with the feature off; hidden, they do not fill the grid
    // with N/A.
    ShowColumn(dbgdOutDeal, "c_cash_status", CashTransferOn);
    ShowColumn(dbgdOutDeal, "c_gx_cash_linked_status", GxCashLinkOn);
    const bool bond = Kind == 1;
    // A bond deal is read by quantity, prices and yield; the other kinds by rate, days and the
    // second settlement.
    for (const char* f : {"en_balance", "en_first_net_price", "en_first_full_price", "en_second_mature_yield"})
        ShowColumn(dbgdOutDeal, f, bond);
    for (const char* f :
         {"en_rate", "l_hg_days", "l_use_days", "en_second_clear_balance", "l_second_settle_date", "c_second_settle_type"})
        ShowColumn(dbgdOutDeal, f, !bond);
    // Must follow the loop above, which has just shown c_second_settle_type for every kind but the
    // bond.
    if (Kind == 3) {
        ShowColumn(dbgdOutDeal, "c_first_settle_type", false);
        ShowColumn(dbgdOutDeal, "c_second_settle_type", false);
    }
    Title(dsOutInstrDeal, "vc_deal_no", "成交编号");
    Title(dsOutInstrDeal, "vc_report_code", Kind == 3 ? "拆借代码" : "证券代码");
    Title(dsOutInstrDeal, "vc_stock_name", "证券名称");
    Title(dsOutInstrDeal, "c_entrust_direction", "委托方向");
    Title(dsOutInstrDeal, "en_balance", "成交数量(万元)");
    Title(dsOutInstrDeal, "en_rate", Kind == 3 ? "拆借利率(%)" : "回购利率(%)");
    Title(dsOutInstrDeal, "l_hg_days", Kind == 3 ? "拆借天数" : "回购天数");
    Title(dsOutInstrDeal, "en_first_clear_balance", Kind == 3 ? "拆借金额" : "首次结算金额");
    Title(dsOutInstrDeal, "en_second_clear_balance", Kind == 3 ? "到期还款金额" : "到期结算金额");
    Title(dsOutInstrDeal, "l_first_settle_date", Kind == 1 ? "交割日" : (Kind == 2 ? "首次交割日" : "首次结算日"));
    Title(dsOutInstrDeal, "l_second_settle_date", Kind == 3 ? "到期还款日" : "到期交割日");
    Title(dsOutInstrDeal, "c_first_settle_type", Kind == 1 ? "结算方式" : "首次交割方式");
    Title(dsOutInstrDeal, "c_status", "处理状态");
    Title(dsOutInstrDeal, "c_source", "数据来源");
    Title(dsOutInstrDeal, "c_cash_status", "划款状态");
    Title(dsOutInstrDeal, "l_trade_rival_no", "交易对手");
    for (const TDataGridColumn& c : kDealTitles)
        Title(dsOutInstrDeal, c.field, c.title);
}

// Fits the buttons and the pledge grid to the current deal. It first grants what the deal's
// statuses allow and then takes permissions away, one reason after another, so the restricting
// tests have to stay below the granting ones.
void TfrmDealMgnt::dsOutInstrDealDataChange()
{
    if (Refreshing)
        return;
    // Hidden at each call and shown again only for a repo, so a bond deal never stands above the
    // pledges of another deal.
    dbgdDealMortagage->parentWidget()->hide();
    const bool onTab = pgTradeInfo->ActivePage() == tabDealInfo;
    if (!kwqryOutInstrDeal->Active() || kwqryOutInstrDeal->IsEmpty()) {
        kwqryDealMortagage->Close();
        // With the review page in front the rollback button belongs to the review record, so an
        // empty deal list must not touch it.
        if (onTab)
            for (QPushButton* b : {btnDealRollBack, btnCashTransfer, kwbtbtnGXCashLinked})
                b->setEnabled(false);
        return;
    }
    auto* m = static_cast<TDataGridModel*>(dsOutInstrDeal);
    // Without a current index the first deal counts, in the same way as in CurrentLine.
    const int row = dbgdOutDeal->currentIndex().isValid() ? dbgdOutDeal->currentIndex().row() : 0;
    const auto deal = [&](const char* f) { return m->Raw(row, QLatin1String(f)).trimmed(); };
    if (onTab && DealMode == QLatin1String("1")) {
        btnDealRollBack->setEnabled(true);
        // 1 and -1 mean that something is still to be made, wholly or in part; 0, 2 and the filler
        // -2 leave nothing to do.
        btnCashTransfer->setEnabled(deal("c_cash_status") == QLatin1String("1") ||
                                    deal("c_cash_status") == QLatin1String("-1"));
        kwbtbtnGXCashLinked->setEnabled(deal("c_gx_cash_linked_status") == QLatin1String("1") ||
                                        deal("c_gx_cash_linked_status") == QLatin1String("-1"));
        if (HistoryMode)
            for (QPushButton* b : {btnDealRollBack, btnCashTransfer, kwbtbtnGXCashLinked})
                b->setEnabled(false);
        // The status of the instruction outranks that of the deal: outside 1 and 3 neither kind of
        // rollback is offered.
        if (!OneOfCodes(LineText("c_instruction_status"), "13")) {
            btnRollback->setEnabled(false);
            btnDealRollBack->setEnabled(false);
        }
        // The list can include deals of earlier days; those can be looked at but not rolled back.
        if (deal("l_date").toInt() < GetBusinessDate())
            btnDealRollBack->setEnabled(false);
    }
    // Stands outside the test for the page, so direction B switches both buttons off whichever
    // page is in front.
    if (deal("c_entrust_direction") == QLatin1String("B")) {
        btnCashTransfer->setEnabled(false);
        kwbtbtnGXCashLinked->setEnabled(false);
    }
    // Directions 5 and 6 mark a repo. The class is tested too, because direction alone would let a
    // lending deal with the same code through.
    if (OneOfCodes(deal("c_entrust_direction"), "56") && deal("c_busin_class") != QLatin1String("Z")) {
        dbgdDealMortagage->parentWidget()->show();
        QueryDealPledges(deal("vc_deal_no"), deal("l_date"), deal("l_serial_no").toDouble());
    }
    if (dbgdOutDeal->selectionModel()->selectedRows().size() > 1) {
        btnCashTransfer->setEnabled(false);
        kwbtbtnGXCashLinked->setEnabled(false);
    }
}

namespace {

// The pledged bonds of a deal or of its review record (Table), with their codes, names and
// trustees; DealPledgesBinds are its values.
QString DealPledgesSql(const char* StockInfo, const char* Table, bool History)
{
    // In history the property table holds a row per day, so the day is added to the join further
    // down; without it a bond would appear once for each stored day. Both comparisons with that
    // table are outer ones, so a bond without a property row is still listed, with an empty
    // trustee.
    const QString property = History ? QStringLiteral("thisbondproperty") : QStringLiteral("tbondproperty");
    // Table names cannot be bound and are put into the text, so callers pass fixed names only. The
    // values that vary go through :deal, :serial and :day. The ratio is stored as a fraction, 0.9
    // coming out as 90.
    return QStringLiteral("select a.l_fund_id, a.l_fund_id vc_fund_caption, a.l_basecombi_id, a.c_invest_type, "
                          "a.vc_inter_code vc_report_code, a.vc_inter_code vc_stock_name, b.vc_report_code vc_reportcode, "
                          "b.vc_stock_name vc_stockname, a.en_ratio * 100 en_ratio, a.l_mortagage_amount, c.c_trustee "
                          "from ") +
           QLatin1String(Table) + QStringLiteral(" a, ") + QLatin1String(StockInfo) + QStringLiteral(" b, ") + property +
           QStringLiteral(" c where a.vc_deal_no = :deal and a.l_serial_no = :serial and a.l_date = :day and "
                          "a.c_split_status in ('1','3') and a.l_date = b.l_date and a.vc_inter_code = b.vc_inter_code "
                          "and a.vc_inter_code = c.vc_inter_code(+)") +
           (History ? QStringLiteral(" and a.l_date = c.l_date(+)") : QString()) +
           QStringLiteral(" order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code");
}

// The names must match the placeholders of DealPledgesSql. Callers read the serial number as a
// double; it is bound as a whole number, 12.0 as 12.
TSqlBinds DealPledgesBinds(const QString& DealNo, const QString& DateText, double SerialNo)
{
    return {{QStringLiteral("deal"), DealNo},
            {QStringLiteral("serial"), qint64(SerialNo)},
            {QStringLiteral("day"), DateText.trimmed().toLongLong()}};
}

}  // namespace

void TfrmDealMgnt::QueryDealPledges(const QString& DealNo, const QString& DateText, double SerialNo)
{
    const QString sql = DealPledgesSql(HistoryMode ? "thisstockinfo" : "tstockinfo", "tdealhgmortagage", HistoryMode);
    // Closed before the statement is exchanged, so the pledges of the former deal do not linger if
    // the new query fails to open.
    kwqryDealMortagage->Close();
    kwqryDealMortagage->SetQueryHis(HistoryMode);
    SetBoundSql(*kwqryDealMortagage, sql, DealPledgesBinds(DealNo, DateText, SerialNo));
    kwqryDealMortagage->Open();
    HideColumns(dbgdDealMortagage, {"vc_reportcode", "vc_stockname"});
    if (!InvestTypeShown)
        ShowColumn(dbgdDealMortagage, "c_invest_type", false);
    Title(dsDealMortagage, "l_mortagage_amount", "抵押数量(万元)");
    Title(dsDealMortagage, "c_trustee", "托管机构");
}

// The three review filter boxes: the line's review records again.
void TfrmDealMgnt::chkCheckClick()
{
    // Without a line the keys would all read as 0 and the query would search for an instruction
    // that does not exist.
    if (kwqryInstrInfo->Active() && !kwqryInstrInfo->IsEmpty())
        QueryCheckDealsOfLine();
}

// Loads the review records of the current line and then sets the buttons for the first of them.
// Like the deals' page it does nothing while the list has no line.
void TfrmDealMgnt::tsCheckShow()
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    WriteDebugLog(QStringLiteral("复核信息Tab页Show"));
    tabShown_ = true;
    btnDealRollBack->setText(QStringLiteral("按复核回溯"));
    QueryCheckDealsOfLine();
    // Off to begin with, so an empty result leaves nothing to roll back. With a record, status 1
    // (pending) or 5 (passed but not confirmed) switches it on again outside history.
    btnDealRollBack->setEnabled(false);
    if (!kwqryCheckDealInfo->IsEmpty()) {
        btnCashTransfer->setEnabled(false);
        kwbtbtnGXCashLinked->setEnabled(false);
        const QString s = CheckText("c_check_status");
        if (!HistoryMode)
            btnDealRollBack->setEnabled(s == QLatin1String("1") || s == QLatin1String("5"));
        kwbtbtnCheck->setEnabled(true);
    }
}

void TfrmDealMgnt::QueryCheckDealsOfLine()
{
    QueryCheckDeals(LineText("l_daily_instruction_no").toInt(), LineText("l_index_daily_modify").toInt(), DealKindOfLine(),
                    LineText("l_date"), LineText("l_stock_serial_no").toInt());
}

// Follows CurrentLine for the review grid: -1 without records, 0 while none is current.
int TfrmDealMgnt::CurrentCheckRecord() const
{
    if (!kwqryCheckDealInfo->Active() || kwqryCheckDealInfo->IsEmpty())
        return -1;
    const QModelIndex i = dbgrdhCheckDealInfo->currentIndex();
    return i.isValid() ? i.row() : 0;
}

QString TfrmDealMgnt::CheckText(const char* Field) const
{
    const int row = CurrentCheckRecord();
    return row < 0 ? QString() : static_cast<TDataGridModel*>(dsCheckDealInfo)->Raw(row, QLatin1String(Field)).trimmed();
}

// Fetches the review records of one line and fits columns and titles to Kind. The modification
// index is part of the condition, so each modification of an instruction shows its own reviews.
void TfrmDealMgnt::QueryCheckDeals(int DailyInstructionNo, int ModifyIndex, int Kind, const QString& DateText,
                                   int StockSerialNo)
{
    // The review states the ticked boxes ask for.
    QString statuses = QStringLiteral("'1'");
    // Pending records are asked for whatever is ticked, so the list in the SQL is never empty.
    // With all three boxes ticked it reads '1','2','3','5'.
    if (chkCheck->isChecked())
        statuses += QStringLiteral(",'2'");
    if (chkCheckCancel->isChecked())
        statuses += QStringLiteral(",'3'");
    if (chkFail->isChecked())
        statuses += QStringLiteral(",'5'");
    // Each arg() fills the lowest marker still left, so the calls must follow the numbers,
    // although %6, the table, stands first in the text. en_balance comes in hundreds here:
    // 50000000 becomes 500000, and the grid divides once more to show 5,000.00.
    const QString sql =
        QStringLiteral(
            "select a.vc_deal_no, a.l_daily_instruction_no, a.l_index_daily_modify, a.c_invest_type, "
            "a.l_stock_serial_no, a.vc_inter_code vc_report_code, a.vc_inter_code vc_stock_name, "
            "a.c_entrust_direction, a.c_busin_class, trunc(a.en_balance / 100, 0) en_balance, a.en_rate, "
            "a.en_first_settle_interest, a.en_first_net_price, a.en_first_full_price, "
            "trunc(a.en_first_clear_balance, 2) en_first_clear_balance, a.en_first_mature_yield, "
            "trunc(a.en_second_clear_balance, 2) en_second_clear_balance, "
            "a.en_second_mature_yield * 100 en_second_mature_yield, a.l_first_settle_date, a.l_second_settle_date, "
            "a.l_hg_days, a.l_settle_speed, a.c_first_settle_type, a.c_second_settle_type, a.l_date, "
            "a.l_trade_rival_no, a.vc_remark, a.l_check_operator, a.l_input_operator, a.l_check_date, "
            "a.c_check_status, a.l_serial_no, a.c_clear_type from %6 a "
            "where a.l_date = %1 and a.l_daily_instruction_no = %2 and a.l_index_daily_modify = %3 "
            "and a.l_stock_serial_no = %4 and a.c_check_status in ( %5) ")
            .arg(DateText.trimmed().toLongLong())
            .arg(DailyInstructionNo)
            .arg(ModifyIndex)
            .arg(StockSerialNo)
            .arg(statuses)
            .arg(HistoryMode ? QStringLiteral("thischeckbankrealdeal") : QStringLiteral("tcheckbankrealdeal"));
    // No selection reaction while the query reopens.
    Refreshing = true;
    {
        struct TEnd {
            TfrmDealMgnt* f;
            ~TEnd() { f->Refreshing = false; }
        } end{this};
        kwqryCheckDealInfo->BeginUpdate();
        kwqryCheckDealInfo->Close();
        kwqryCheckDealInfo->SetQueryHis(HistoryMode);
        kwqryCheckDealInfo->SetSQLText(sql);
        kwqryCheckDealInfo->Open();
        kwqryCheckDealInfo->EndUpdate();
    }
    // The columns of the line's kind.
    const bool bond = Kind == 1, credit = Kind == 3;
    // A column hidden here is left out of the field chooser too.
    const auto show = [this](const char* Field, bool Shown) {
        ShowColumn(dbgrdhCheckDealInfo, Field, Shown);
        TDBGridEhFeatures::Of(dbgrdhCheckDealInfo)->SetSelectVisible(QLatin1String(Field), Shown);
    };
    for (const char* f : {"en_balance", "en_first_net_price", "en_first_full_price", "en_second_mature_yield"})
        show(f, bond);
    for (const char* f : {"en_rate", "l_hg_days", "en_second_clear_balance", "l_second_settle_date", "c_second_settle_type"})
        show(f, !bond);
    // Comes after the two general loops, since the second has just shown c_second_settle_type for
    // every kind but the bond. Lending has neither a settlement type nor a quantity to show.
    if (credit) {
        for (const char* f : {"en_balance", "en_first_net_price", "en_first_full_price", "en_second_mature_yield",
                              "c_first_settle_type", "c_second_settle_type"})
            show(f, false);
    }
    if (!InvestTypeShown)
        show("c_invest_type", false);
    Title(dsCheckDealInfo, "vc_deal_no", "成交编号");
    Title(dsCheckDealInfo, "l_daily_instruction_no", "指令序号");
    Title(dsCheckDealInfo, "l_index_daily_modify", "修改序号");
    Title(dsCheckDealInfo, "c_invest_type", "投资类型");
    Title(dsCheckDealInfo, "l_stock_serial_no", "证券序号");
    Title(dsCheckDealInfo, "vc_report_code", credit ? "拆借代码" : "证券代码");
    Title(dsCheckDealInfo, "vc_stock_name", "证券名称");
    Title(dsCheckDealInfo, "c_entrust_direction", "委托方向");
    Title(dsCheckDealInfo, "c_busin_class", "业务类别");
    Title(dsCheckDealInfo, "en_balance", "成交数量(万元)");
    Title(dsCheckDealInfo, "en_rate", credit ? "拆借利率(%)" : "回购利率(%)");
    Title(dsCheckDealInfo, "en_first_settle_interest", "应计利息");
    Title(dsCheckDealInfo, "en_first_net_price", "净价");
    Title(dsCheckDealInfo, "en_first_full_price", "全价");
    Title(dsCheckDealInfo, "en_first_clear_balance", credit ? "拆借金额" : "首次结算金额");
    Title(dsCheckDealInfo, "en_first_mature_yield", "首次到期收益率");
    Title(dsCheckDealInfo, "en_second_clear_balance", credit ? "到期还款金额" : "到期结算金额");
    Title(dsCheckDealInfo, "en_second_mature_yield", "收益率(%)");
    Title(dsCheckDealInfo, "l_first_settle_date", bond ? "交割日" : (credit ? "首次结算日" : "首次交割日"));
    Title(dsCheckDealInfo, "l_second_settle_date", credit ? "到期还款日" : "到期交割日");
    Title(dsCheckDealInfo, "l_hg_days", credit ? "拆借天数" : "回购天数");
    Title(dsCheckDealInfo, "l_settle_speed", "清算速度");
    Title(dsCheckDealInfo, "c_first_settle_type", bond ? "结算方式" : "首次交割方式");
    Title(dsCheckDealInfo, "c_second_settle_type", "到期交割方式");
    Title(dsCheckDealInfo, "l_date", "日期");
    Title(dsCheckDealInfo, "l_trade_rival_no", "交易对手");
    Title(dsCheckDealInfo, "vc_remark", "备注");
    Title(dsCheckDealInfo, "l_check_operator", "复核人");
    Title(dsCheckDealInfo, "l_input_operator", "录入人");
    Title(dsCheckDealInfo, "l_check_date", "复核日期");
    Title(dsCheckDealInfo, "c_check_status", "复核状态");
    Title(dsCheckDealInfo, "l_serial_no", "复核序号");
    Title(dsCheckDealInfo, "c_clear_type", "清算类型");
    // The first record current, its pledges and buttons with it.
    if (!kwqryCheckDealInfo->IsEmpty())
        dbgrdhCheckDealInfo->selectionModel()->setCurrentIndex(
            dsCheckDealInfo->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Needed for an empty result, where no row becomes current and no signal comes; the handler
    // then closes the pledges and switches the rollback off.
    dsCheckDealInfoDataChange();
}

// Sets the pledges and buttons for the current review record. The two money buttons go off for any
// record, as they are granted from the statuses of a deal and not from a review.
void TfrmDealMgnt::dsCheckDealInfoDataChange()
{
    if (Refreshing)
        return;
    // The panel is set once, so that the grid does not move under a click.
    btnCashTransfer->setEnabled(false);
    kwbtbtnGXCashLinked->setEnabled(false);
    const bool onTab = pgTradeInfo->ActivePage() == tsCheck;
    // Worked out once and used both for showing the panel and for running the query, so the two
    // cannot disagree. Directions 5 and 6 are the repos; a lending desk shows no pledges whatever
    // the direction says.
    const bool pledges = CurrentCheckRecord() >= 0 && OneOfCodes(CheckText("c_entrust_direction"), "56") &&
                         BusinessKind != QLatin1String("2");
    pnlButtom->setVisible(pledges);
    // Without a record the pledges and the reversal are off.
    if (CurrentCheckRecord() < 0) {
        // Pledges of a former record must not remain below an empty review list.
        kwqryCheckDealMortagage->Close();
        if (onTab)
            btnDealRollBack->setEnabled(false);
        return;
    }
    // The record's pledges for a repo's review.
    if (pledges)
        QueryCheckDealMortagage(CheckText("vc_deal_no"), CheckText("l_date"), CheckText("l_serial_no").toDouble());
    else
        kwqryCheckDealMortagage->Close();
    // The same order as for deals: the record's status grants the rollback, then an instruction
    // outside status 1 and 3 takes it away again.
    if (onTab && DealMode == QLatin1String("1")) {
        const QString s = CheckText("c_check_status");
        btnDealRollBack->setEnabled(!HistoryMode && (s == QLatin1String("1") || s == QLatin1String("5")));
        if (!OneOfCodes(LineText("c_instruction_status"), "13")) {
            btnRollback->setEnabled(false);
            btnDealRollBack->setEnabled(false);
        }
    }
}

// Shares its statement with QueryDealPledges but reads the pledge table of the reviews, whose name
// changes with HistoryMode just as that of the stock table does.
void TfrmDealMgnt::QueryCheckDealMortagage(const QString& DealNo, const QString& DateText, double SerialNo)
{
    const QString sql = DealPledgesSql(HistoryMode ? "thisstockinfo" : "tstockinfo",
                                       HistoryMode ? "thischeckdealhgmortagage" : "tcheckdealhgmortagage", HistoryMode);
    kwqryCheckDealMortagage->Close();
    kwqryCheckDealMortagage->SetQueryHis(HistoryMode);
    SetBoundSql(*kwqryCheckDealMortagage, sql, DealPledgesBinds(DealNo, DateText, SerialNo));
    kwqryCheckDealMortagage->Open();
    HideColumns(dbgrdhCheckDealMortagage, {"vc_reportcode", "vc_stockname"});
    if (!InvestTypeShown)
        ShowColumn(dbgrdhCheckDealMortagage, "c_invest_type", false);
    Title(dsCheckDealMortagage, "l_mortagage_amount", "抵押数量(万元)");
    Title(dsCheckDealMortagage, "en_ratio", "折算比例(%)");
    Title(dsCheckDealMortagage, "c_trustee", "托管机构");
}

// Does the same as a double click on the record, but only with the review page in front, where the
// operator can see which record he is about to review.
void TfrmDealMgnt::kwbtbtnCheckClick()
{
    if (pgTradeInfo->ActivePage() != tsCheck)
        return;
    dbgrdhCheckDealInfoDblClick();
}

// Reviews the current record. It asks the operator, checks the record's status, the reviewer, the
// instruction and the rights in turn, and then opens the dialog for the kind of deal. Each refusal
// returns early, so the list is reloaded only after a dialog that reports success.
void TfrmDealMgnt::dbgrdhCheckDealInfoDblClick()
{
    // The confirming desk does not review, so a double click does nothing there. The two row tests
    // stand before the first CheckText and LineText, which would otherwise deliver empty texts.
    if (DealMode == QLatin1String("1") || CurrentLine() < 0 || CurrentCheckRecord() < 0 || HistoryMode)
        return;
    const QString dealNo = CheckText("vc_deal_no");
    if (!ShowYesNoBox(1, QStringLiteral("确定复核成交编号为") + dealNo + QStringLiteral("的复核记录么？"),
                      QStringLiteral("提示")))
        return;
    // Status 5 is accepted besides the pending 1, so a deal that passed its review but could not
    // be confirmed can be tried again.
    const QString status = CheckText("c_check_status");
    if (status != QLatin1String("1") && status != QLatin1String("5")) {
        ShowMessageBox(QStringLiteral("只能复核待复核和复核通过但确认失败的复核记录！"), QStringLiteral("提示"));
        return;
    }
    // A maker reviews his own entry only with 30301.
    QString op;
    GetCurrentOperatorNo(op);
    // Both numbers are compared as integers, so blanks or leading zeros cannot make one operator
    // look like two.
    if (!AllowSelfCheck && CheckText("l_input_operator").toLongLong() == op.trimmed().toLongLong()) {
        ShowMessageBox(QStringLiteral("不能复核自己录入的指令！"), QStringLiteral("提示"));
        return;
    }
    // Only an instruction at status "1" or "4", as the deal dialogs ask.
    if (!OneOfCodes(LineText("c_instruction_status"), "14"))
        return;
    // The line kept, so that the list finds it again after the refresh.
    LastConfirmed = {LineText("l_date").toInt(),
                     LineText("l_basecombi_id").toInt(),
                     LineText("l_instruction_no").toInt(),
                     LineText("l_index_modify_instruction").toInt(),
                     LineText("l_daily_instruction_no").toInt(),
                     LineText("l_index_daily_modify").toInt(),
                     LineText("l_stock_serial_no").toInt(),
                     LineText("vc_reportcode")};
    QString msg;
    const QString direction = LineText("c_entrust_direction");
    // The security is passed by its inner code, which is what vc_report_code holds in this list,
    // while LastConfirmed keeps the stored vc_reportcode. On refusal msg carries the reason and is
    // shown unchanged.
    if (!CheckEntrustRights(LastConfirmed.CombiId, LineText("vc_report_code"), direction, QString(), msg,
                            LineText("c_busin_class"), LineText("c_invest_type"))) {
        ShowMessageBox(msg, QStringLiteral("提示"));
        return;
    }
    // The deal dialog of the line's kind in review mode.
    bool done = false;
    // Either the record or the line can mark the deal as lending. Its dialog takes separate
    // arguments, while the other two kinds receive one joined text.
    if (CheckText("c_busin_class") == QLatin1String("Z") || LineText("c_busin_class") == QLatin1String("Z")) {
        done = ShowCreditDealDialog(LineText("l_date").toInt(), dealNo, CheckText("l_serial_no"),
                                    LineText("l_daily_instruction_no"), LineText("l_index_daily_modify"), HistoryMode,
                                    DealMode);
    } else {
        // A direction that belongs to neither group has no dialog and ends here.
        const bool bond = OneOfCodes(direction, "34B"), repo = OneOfCodes(direction, "56");
        if (!bond && !repo)
            return;
        // The fields have no names, so their order is their meaning: date, security serial, deal
        // number, review serial, instruction, modification, history flag. For instruction 305 with
        // modification 0 the text ends in 305|0|0; the flag is 0 here because history returned at
        // the top.
        QString text = LineText("l_date") + QLatin1Char('|') + CheckText("l_stock_serial_no") + QLatin1Char('|') + dealNo +
                       QLatin1Char('|') + CheckText("l_serial_no") + QLatin1Char('|') + LineText("l_daily_instruction_no") +
                       QLatin1Char('|') + LineText("l_index_daily_modify") + QLatin1Char('|') +
                       (HistoryMode ? QStringLiteral("1") : QStringLiteral("0"));
        // A repo carries its unit as an eighth field, so it has to be appended last.
        if (repo)
            text += QLatin1Char('|') + LineText("l_basecombi_id");
        WriteDebugLog((bond ? QStringLiteral("新版债券买卖确认参数：") : QStringLiteral("新版质押式回购确认参数：")) + text);
        // The opener is tested before it is called, so one that has not been set counts as not
        // done.
        const TDealWindowOpener& open = bond ? ShowFixedTradeDialog() : ShowMortagageRepoDialog();
        done = open && open(QStringLiteral("12"), text, LineText("l_end_date").toInt());
    }
    if (!done)
        return;
    // The cache is emptied before the reload and the prompt comes last, so that PromptInstrDone
    // meets the list as it stands after the review.
    DealNoCache.clear();
    RefreshInstructions();
    PromptInstrDone();
}

// Shared by the refresh button, F5 and the three status boxes. A call during construction, behind
// a dialog or on a disabled window is dropped without a message.
void TfrmDealMgnt::chkCompleteClick()
{
    if (creating_)
        return;
    if (!MayAct() || !isEnabled())
        return;
    RefreshInstructions(false);
}

// Called by a click and once by the constructor. Starting a timer that already runs begins its
// interval anew.
void TfrmDealMgnt::chkAutoRefreshClick()
{
    const bool on = chkAutoRefresh->isChecked();
    if (on)
        tmrAutoRefresh->start();
    else
        tmrAutoRefresh->stop();
    spedtInterval->setEnabled(on);
    // The field takes the button colour while it is off. The colours come from the form's palette
    // and not from the field's own, which an earlier call has changed, so the normal background
    // can be restored.
    QPalette p = spedtInterval->palette();
    p.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    spedtInterval->setPalette(p);
}

void TfrmDealMgnt::spedtIntervalChange()
{
    // 0 s would run the timer without rest: a second at least.
    tmrAutoRefresh->setInterval(std::max(1, spedtInterval->value()) * 1000);
}

// A tick is ignored while another menu is active, so a desk in the background does not query. The
// timer keeps running, and the first tick after the operator's return refreshes the list.
void TfrmDealMgnt::tmrAutoRefreshTimer()
{
    QString menu;
    GetActiveMenuNo(menu);
    if (menu.trimmed() == QLatin1String("5910"))
        RefreshInstructions(true);
}

void TfrmDealMgnt::actShowSQLExecute()
{
    if (!MayAct())
        return;
    // The instruction query is the starting value, so it also answers when ActiveGrid is the list
    // itself or a grid without a branch below.
    TKWQuery* q = kwqryInstrInfo;
    if (ActiveGrid == dbgdOutDeal)
        q = kwqryOutInstrDeal;
    else if (ActiveGrid == dbgdDealMortagage)
        q = kwqryDealMortagage;
    else if (ActiveGrid == dbgrdhCheckDealInfo)
        q = kwqryCheckDealInfo;
    else if (ActiveGrid == dbgrdhEntrust)
        q = kwqryEntrust;
    orders::ShowSqlText(q->SQLText(), this);
}

// Prints the instruction list whichever grid had the focus last; with no records there is no
// preview.
void TfrmDealMgnt::btnPrintClick()
{
    if (!MayAct() || !kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    TGridPrinter printer(this);
    printer.DBGridEh = dbgdInstrInfo;
    printer.Landscape = false;
    printer.Title = {QStringLiteral("交易确认指令信息")};
    QString op, name;
    GetOperatorNo(op);
    GetOperatorName(op, name);
    printer.SetPrintedBy(name);
    printer.Preview(this);
}

void TfrmDealMgnt::btnExportClick()
{
    // Asks for columns and not for records, so unlike printing, a list that was opened without a
    // result can still be exported.
    if (!MayAct() || dsInstrInfo->columnCount() == 0)
        return;
    QString op, name;
    GetOperatorNo(op);
    GetOperatorName(op, name);
    QString file = QStringLiteral("交易确认指令信息_") + name;
    // Name and kind go in as proposals and are used afterwards as the dialog left them.
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (!ChooseGridExportFile(this, file, kind))
        return;
    try {
        ExportGridToFile(dbgdInstrInfo, file, kind);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

void TfrmDealMgnt::kwAdvQueryClick()
{
    // A copy goes to the dialog, so giving up leaves the stored conditions as they were.
    // AskAdvQuery takes the place of the built-in dialog when it is set.
    TConditionPacket packet = cdsCondition;
    const int answer = AskAdvQuery ? AskAdvQuery(packet) : ShowDealMgntQry(packet, 1);
    // -1 is the answer of a dialog given up, and an empty packet holds nothing to build from;
    // either way the list and its filter stay.
    if (answer == -1 || !packet)
        return;
    cdsCondition = *packet;
    // Stays in force for later refreshes by timer, F5 or boxes, until another advanced query
    // replaces it.
    ExtraCondition = BuildAdvQueryCondition(cdsCondition, DateTimeToIntDate(GetSystemDateTime()), HistoryMode);
    try {
        RefreshInstructions(false);
    } catch (const std::exception& e) {
        // Closed so that the rows of an earlier query cannot pass for the answer to the new
        // condition.
        kwqryInstrInfo->Close();
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

// Turns the third part of QueryCondition into one bracketed condition. For the types a and b it
// tests instr(vc_mixed_type,'a') > 0 or instr(vc_mixed_type,'b') > 0; without types Condition
// stays empty.
void TfrmDealMgnt::BuildMixedTypeCondition(QString& Condition) const
{
    Condition.clear();
    const QStringList values = QueryCondition.section(QLatin1Char('~'), 2, 2).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (values.isEmpty())
        return;
    // Doubling a quote keeps it inside the SQL literal, so the value O'x becomes 'O''x'.
    const auto quoted = [](QString v) {
        return QLatin1Char('\'') + v.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    };
    // The first value opens the bracket without "or", which is why an empty list had to return
    // before. The bracket is needed because "and" binds more tightly than "or" and the
    // alternatives would otherwise escape the conditions before them.
    Condition = QStringLiteral(" and( ") + QStringLiteral(" instr(vc_mixed_type,") + quoted(values.front().trimmed()) +
                QStringLiteral(") > 0 ");
    for (int i = 1; i < values.size(); ++i)
        Condition += QStringLiteral(" or instr(vc_mixed_type,") + quoted(values[i].trimmed()) + QStringLiteral(") > 0 ");
    Condition += QStringLiteral(" ) ");
}

// QueryCondition consists of parts divided by ~: the text handed back to the dialog, the mark for
// history and the mixed types. The first and third are passed in, so the dialog can start from the
// last query.
void TfrmDealMgnt::btnQueryClick()
{
    const QString before = QueryCondition;
    QString text = QueryCondition.section(QLatin1Char('~'), 0, 0);
    TQueryDlgParams params;
    params.Mode = 0;
    params.Caption = QStringLiteral("银行间交易");
    // Mode and kind are part of the key, as in BankDealMgnt12, so each desk has dialog settings of
    // its own.
    params.ConfigKey = QStringLiteral("BankDealMgnt") + DealMode + BusinessKind;
    if (ShowDealQueryDlg(text, params, {InstructionSql()}, QueryCondition.section(QLatin1Char('~'), 2, 2)) != 1) {
        QueryCondition = before;
        return;
    }
    QueryCondition = text;
    // Must be set before the refresh, which chooses tables and buttons by it. A second part that
    // is missing or different means current data.
    HistoryMode = QueryCondition.section(QLatin1Char('~'), 1, 1) == u"HisQuery";
    BuildMixedTypeCondition(MixedTypeCondition);
    try {
        RefreshInstructions(false);
    } catch (const std::exception& e) {
        kwqryInstrInfo->Close();
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

void TfrmDealMgnt::spbDropDownClick()
{
    // Opens at the lower left corner of the query button, not of the arrow that was pressed.
    pmQueryCurrent->popup(btnQuery->mapToGlobal(QPoint(0, btnQuery->height())));
}

void TfrmDealMgnt::pmbQueryCurrentClick()
{
    QueryCondition.clear();
    MixedTypeCondition.clear();
    try {
        RefreshInstructions(false);
    } catch (const std::exception& e) {
        kwqryInstrInfo->Close();
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

void TfrmDealMgnt::btnSetColorClick()
{
    if (ShowDealColorSet(this))
        LoadDealColors();
}

void TfrmDealMgnt::btnParamSetClick()
{
    // btnParamSet is hidden on the reviewing desk; this covers a call that reaches the handler
    // some other way.
    if (DealMode == QLatin1String("2"))
        return;
    orders::TfrmBankParamSetting dialog(this, QStringLiteral("4"));
    dialog.exec();
}

// Reads the seven row colours and puts them on the legend and the status boxes as well, so the
// explanation on screen matches the rows. Runs at the start and after the colour dialog has been
// accepted.
void TfrmDealMgnt::LoadDealColors()
{
    for (int i = 0; i < 7; ++i) {
        QString stored;
        // The stored names count from 1 and the arrays from 0: color5 fills Colours[4], the one
        // for completed lines. The built-in colour is given twice, as the parameter's default and
        // to the conversion of the stored text.
        GetOperatorParam(kColourSection, QStringLiteral("color%1").arg(i + 1), QString::number(kDealColourDefaults[i]),
                         stored);
        Colours[i] = DealColourFromText(stored, kDealColourDefaults[i]);
        QPalette p = lblLegend[i]->palette();
        p.setColor(QPalette::WindowText, Colours[i]);
        lblLegend[i]->setPalette(p);
    }
    // The numbers follow legendTexts in setupUi, where 4, 5 and 6 are completed, cancelled and
    // modified; reordering the legend means changing them too.
    const std::pair<TKwCheckBox*, int> boxes[] = {{chkComplete, 4}, {chkCancel, 5}, {chkModify, 6}};
    for (const auto& [box, i] : boxes) {
        QPalette p = box->palette();
        p.setColor(QPalette::WindowText, Colours[i]);
        box->setPalette(p);
    }
    // Rows ask for their colour when they are painted, so a repaint is enough and no query is
    // needed.
    dbgdInstrInfo->viewport()->update();
}

}  // namespace bank
