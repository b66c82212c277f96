/*
 * The form lists instructions waiting in the approval flow, shows the details of the current one
 * and passes or refuses the selected ones. The constructor builds the widgets first, then the
 * columns, then the stored settings. After that the filter boxes, the buttons and the timer lead
 * to RefreshInstrList, which reopens the list query and selects a row. dsInstrInfoDataChange
 * follows each row change: it loads the approval lines and the visible detail page and decides
 * whether the two decision buttons are enabled. The loading_ flag mutes that handler while a
 * reload or a batch run moves through the rows. A decision run works on row numbers of the loaded
 * list, so the list is reopened only once the run is over.
 */
#include "bank/inquiry/instrflowapprove.h"

#include "bank/frame/dealgrid.h"
#include "framework/data/common/refnames.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/frame/reasondlg.h"
#include "bank/inquiry/formflowapproveqry.h"
#include "bank/instr/instrlistcolumns.h"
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
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "instructions/engine/flowapprovecheck.h"
#include "instructions/engine/inspublic.h"
#include "instructions/engine/instrissue.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

namespace bank {

namespace {

// Section under which the ticks of pnlOption are loaded and saved. The grid layouts do not use it:
// they go to kLayoutFile under the names GridSection builds.
const QString kSection = QStringLiteral("frmInstrFlowApprove");
const QString kLayoutFile = QStringLiteral("bankdesk");
const QString kTip = QStringLiteral("提示");

// The section comes from the grid's object name, so dbgdRisk is kept under
// TfrmInstrFlowApprove_dbgdRisk. Renaming a grid in setupUi therefore cuts it off from the layouts
// operators have already stored.
QString GridSection(const QTableView* Grid)
{
    return QStringLiteral("TfrmInstrFlowApprove_") + Grid->objectName();
}

// The value starts out as the default, so the default is also the answer when the callback never
// runs. A stored text of blanks counts as unset, and other texts lose their outer blanks: " 30 "
// comes back as "30".
QString ReadOperatorValue(const QString& Section, const QString& Key, const QString& Default)
{
    QString value = Default;
    pickercache::With<IOperconfigure>("Operconfigure",
                                      [&](IOperconfigure* c) { c->ReadValue(Section, Key, Default, value); });
    return value.trimmed().isEmpty() ? Default : value.trimmed();
}

void WriteOperatorValue(const QString& Section, const QString& Key, const QString& Value)
{
    pickercache::With<IOperconfigure>("Operconfigure",
                                      [&](IOperconfigure* c) { c->WriteValue(Section, Key, Value, nullptr); });
}

// The list's columns in screen order (a hidden one still offered by the chooser); the dataset's
// other fields stay hidden and unoffered.
constexpr uint8_t kS = kwfield::ftString;

// The names must match the fields of the list query, because cells and rules look values up by
// field name. The three entries ending in false start hidden, but code still reads them:
// l_index_daily_modify identifies the version of an instruction in nearly every call below.
// vc_entrustdir_name carries a code, which SetDetailPages and the context menu compare with values
// such as "5" and "6".
const TDataGridColumn kListColumns[] = {
    {"l_date", kS, 0, "日期"},
    {"l_trade_date", kS, 0, "交易日期"},
    {"l_daily_instruction_no", kS, 0, "指令序号"},
    {"c_instruction_type", kS, 0, "指令类型"},
    {"l_fund_id", kS, 0, "账户名称"},
    {"l_basecombi_id", kS, 0, "单元名称"},
    {"c_busin_class", kS, 0, "业务分类"},
    {"c_trade_type", kS, 0, "交易类型"},
    {"c_market_no", kS, 0, "交易市场"},
    {"c_invest_type", kS, 0, "投资类型"},
    {"vc_report_code", kS, 0, "证券代码"},
    {"vc_stock_name", kS, 0, "证券名称"},
    {"vc_entrustdir_name", kS, 0, "委托方向"},
    {"en_price1", kS, 0, "指令价格"},
    {"c_target_type", kS, 0, "目标类型", "", 0, false},
    {"en_target_value", kS, 0, "目标值", "", 0, false},
    {"en_latest_price", kS, 0, "最新价"},
    {"en_fullprice", kS, 0, "全价"},
    {"en_fullbalance", kS, 0, "全价金额"},
    {"l_amount", kS, 0, "指令数量"},
    {"en_balance", kS, 0, "指令金额"},
    {"l_settle_speed", kS, 0, "清算速度"},
    {"l_hg_days", kS, 0, "回购天数"},
    {"vc_trade_rival_name", kS, 0, "交易对手"},
    {"l_direct_operator", kS, 0, "下达人"},
    {"c_approve_status", kS, 0, "审批状态"},
    {"l_index_daily_modify", kS, 0, "修改序号", "", 0, false},
    {"vc_currency_no", kS, 0, "币种"},
};

// Columns of the approval lines that LoadApproveLines opens. The colour rule there reads
// c_approve_result from the dataset, so it works whether or not that column is shown.
const TDataGridColumn kRiskColumns[] = {
    {"vc_fund_name", kS, 0, "账户名称"},     {"c_entrust_direction", kS, 0, "委托方向"},
    {"c_control_type", kS, 0, "控制类型"},   {"c_control_direction", kS, 0, "控制方向"},
    {"en_real_value", kS, 0, "实际值"},      {"c_unit", kS, 0, "单位"},
    {"l_order", kS, 0, "审批顺序"},          {"vc_approve_flow_name", kS, 0, "审批步骤"},
    {"en_approve_lower", kS, 0, "审批区间"}, {"vc_workgroup_name", kS, 0, "审批组"},
    {"c_approve_result", kS, 0, "审批结果"}, {"l_approve_operator", kS, 0, "审批人"},
    {"l_approve_date", kS, 0, "审批日期"},   {"l_approve_time", kS, 0, "审批时间"},
};

// Each name is a column or alias of the select in LoadInstrStocks, so a rename has to be made in
// both places. The columns convexity, en_maturity and en_maturity_adjust start hidden, and while
// hidden they are selected as a plain 0. FillDetailEdits switches the quotation operator and the
// two instruction dates according to the business class.
const TDataGridColumn kStockColumns[] = {
    {"l_fund_id", kS, 0, "账户名称"},
    {"l_basecombi_id", kS, 0, "单元名称"},
    {"vc_report_code", kS, 0, "证券代码"},
    {"vc_stock_name", kS, 0, "证券名称"},
    {"c_entrust_direction", kS, 0, "委托方向"},
    {"c_price_type", kS, 0, "价格模式"},
    {"en_price1", kS, 0, "指令价格"},
    {"en_latest_price", kS, 0, "最新价"},
    {"l_amount", kS, 0, "指令数量"},
    {"en_balance", kS, 0, "指令金额"},
    {"c_invest_type", kS, 0, "投资类型", "", 40351},
    {"l_settle_speed", kS, 0, "清算速度"},
    {"c_first_settle_type", kS, 0, "首次结算方式"},
    {"l_first_settle_date", kS, 0, "首次交割日"},
    {"c_second_settle_type", kS, 0, "到期结算方式"},
    {"l_second_settle_date", kS, 0, "到期交割日"},
    {"l_trade_rival_no", kS, 0, "交易对手"},
    {"l_quotation_operator", kS, 0, "报价人", "", 0, false},
    {"l_instr_begin_date", kS, 0, "开始日期", "", 0, false},
    {"l_instr_end_date", kS, 0, "结束日期", "", 0, false},
    {"l_today_entrust_amount", kS, 0, "委托数量"},
    {"l_today_deal_amount", kS, 0, "成交数量"},
    {"undoentrustamount", kS, 0, "未委托量"},
    {"undodealamount", kS, 0, "未成交量"},
    {"en_avg_price", kS, 0, "成交均价"},
    {"c_entrust_execute_status", kS, 0, "委托状态"},
    {"c_deal_execute_status", kS, 0, "成交状态", "", 40395},
    {"vc_other_inter_code", kS, 0, "转入代码"},
    {"vc_other_name", kS, 0, "转入名称"},
    {"c_exceed_flag", kS, 0, "巨额赎回标志"},
    {"en_fee", kS, 0, "费用"},
    {"vc_currency_no", kS, 0, "币种"},
    {"c_pay_interest_type", kS, 0, "付息方式"},
    {"c_interest_type", kS, 0, "利率类型"},
    {"en_exist_limite", kS, 0, "期限"},
    {"en_pay_inteval", kS, 0, "付息间隔"},
    {"en_year_rate", kS, 0, "票面利率"},
    {"en_interest", kS, 0, "应计利息"},
    {"c_inside_appraise", kS, 0, "内部评级"},
    {"c_outer_appraise", kS, 0, "外部评级"},
    {"vc_issuer_name", kS, 0, "发行人"},
    {"c_issure_inside_appraise", kS, 0, "发行人内部评级"},
    {"c_issure_outer_appraise", kS, 0, "发行人外部评级"},
    {"convexity", kS, 0, "凸性", "", 0, false},
    {"en_maturity", kS, 0, "久期", "", 0, false},
    {"en_maturity_adjust", kS, 0, "修正久期", "", 0, false},
    {"en_last_price", kS, 0, "估值价格"},
    {"en_fair_yield_ratio", kS, 0, "估值收益率"},
    {"en_profit_ratio", kS, 0, "收益率(%)"},
    {"c_yield_ratio_type", kS, 0, "收益率类型"},
    {"l_calend_date", kS, 0, "到期剩余期限"},
    {"l_calend_xq_date", kS, 0, "行权剩余期限"},
};

// Matches the select in LoadMortgageBonds, where en_ratio is already multiplied by 100 to fit the
// percent caption.
const TDataGridColumn kMortgageColumns[] = {
    {"l_fund_id", kS, 0, "账户名称"},
    {"l_basecombi_id", kS, 0, "单元名称"},
    {"c_invest_type", kS, 0, "投资类型"},
    {"vc_report_code", kS, 0, "债券代码"},
    {"vc_stock_name", kS, 0, "债券名称"},
    {"en_ratio", kS, 0, "抵押比例(%)"},
    {"l_mortagage_amount", kS, 0, "抵押数量(张)"},
    {"c_trustee", kS, 0, "托管机构", "", 10075},
};

// A dataset closed and opened again passes its grid through no columns, which drops the header's
// state: the columns shown, their order and widths come back with the columns.
void KeepColumnsOverReloads(QTableView* Grid)
{
    QHeaderView* header = Grid->horizontalHeader();
    struct Kept {
        QByteArray state;
        bool restoring = false;  // the restored sort order sorts, which resets the model again
    };
    // Both handlers share this one state, and the lambdas own it: it lives until the connections
    // go, which is no later than the header.
    auto kept = std::make_shared<Kept>();
    QObject::connect(Grid->model(), &QAbstractItemModel::modelAboutToBeReset, header, [header, kept] {
        // A reload resets the model twice. Closing goes from, say, 28 columns to 0 and saves the
        // state. Opening starts from 0 columns, and saving then would replace the good state with
        // an empty one, so the count is tested first.
        if (!kept->restoring && header->count() > 0)
            kept->state = header->saveState();
    });
    // Only a reset that ends with columns restores anything. The one caused by closing ends with
    // none and leaves the state for the opening that follows.
    QObject::connect(Grid->model(), &QAbstractItemModel::modelReset, header, [header, kept] {
        if (kept->restoring || header->count() == 0 || kept->state.isEmpty())
            return;
        // Restoring the sort order resets the model again, which would enter both handlers from
        // inside restoreState. The flag makes the inner calls return, so the state is neither
        // restored recursively nor overwritten halfway.
        kept->restoring = true;
        header->restoreState(kept->state);
        kept->restoring = false;
    });
}

// The same colours paint the captions of the filter boxes and the rows, so the boxes double as a
// legend for the list.
const QColor kModifiedColour(Qt::magenta), kAcceptedColour(Qt::blue), kRefusedColour(Qt::red);

// Holds the row-change processing off while a run moves the list over its rows: the reload
// after the run shows the row it ends on.
class TQuietRows {
public:
    // The earlier value is remembered instead of assuming false, so a guard created inside another
    // one does not switch the processing back on too early. The flag is held by reference and has
    // to outlive the guard.
    explicit TQuietRows(bool& Flag) : flag_(Flag), was_(Flag) { flag_ = true; }
    ~TQuietRows() { flag_ = was_; }
    // A copy would put the flag back a second time, possibly in the middle of a later run.
    TQuietRows(const TQuietRows&) = delete;
    TQuietRows& operator=(const TQuietRows&) = delete;

private:
    bool& flag_;
    bool was_;
};

// Whether the operator's rights lists of accounts and of units (right "4") both hold ids; with
// either empty the list is not limited by them.
bool HasRightsLists()
{
    // A cache that is not available leaves its list empty and so makes the result false. The
    // result only decides whether RefreshInstrList writes a log line; it does not change the
    // query.
    QStringList funds, units;
    TMemStoreRef<IFundInfo> fundCache("FundInfo");
    TMemStoreRef<IAsset> unitCache("Asset");
    if (fundCache.get())
        fundCache->FillFunds(funds, QString(), QStringLiteral("4"), QString(), QStringLiteral(","), QStringLiteral("2"),
                             QString());
    if (unitCache.get())
        unitCache->FillAssets(units, QString(), QStringLiteral("4"), QStringLiteral("1"), QString(), QString());
    return !funds.isEmpty() && !units.isEmpty();
}

}  // namespace

// All six conditions must hold: status "1", the account's business date equal to the instruction's
// date, a version that is not "2" (modified), and at least one line, one approval step for the
// operator and one right. A row with 3 lines and 1 right but 0 steps fails. The same rule enables
// the buttons for a single row and filters each row of a batch.
bool MeetsSingleRowRule(const TApproveRowState& s)
{
    return s.ApproveStatus == QLatin1String("1") && s.BusinessDate == s.Date && s.InstructionStatus != QLatin1String("2") &&
           s.Lines > 0 && s.Steps > 0 && s.Rights > 0;
}

// The test for complete failure comes first, because Failed > 0 would also be true then. With 5
// rows and 2 failures the text reports 3 passed and 2 failed. Count has to be at least 1, as 0 of
// 0 would read as complete failure; the caller returns early on an empty selection.
QString PassSummary(int Count, int Failed)
{
    if (Failed == Count)
        return QStringLiteral("流程审批全部失败！");
    if (Failed > 0)
        return QStringLiteral("流程审批完成！\r\n其中成功") + QString::number(Count - Failed) + QStringLiteral("条，失败") +
               QString::number(Failed) + QStringLiteral("条！");
    return QStringLiteral("流程审批全部成功！\r\n共审批") + QString::number(Count) + QStringLiteral("条。");
}

// Same order of tests and same precondition as PassSummary: 4 rows with 4 failures give the
// failure text, 4 with 1 give 3 refused and 1 failed, and 4 with 0 give the success text.
QString RefuseSummary(int Count, int Failed)
{
    if (Failed == Count)
        return QStringLiteral("流程审批拒绝失败！");
    if (Failed > 0)
        return QStringLiteral("流程审批拒绝完成！\r\n其中成功") + QString::number(Count - Failed) +
               QStringLiteral("条，失败") + QString::number(Failed) + QStringLiteral("条！");
    return QStringLiteral("流程审批拒绝成功！\r\n共拒绝") + QString::number(Count) + QStringLiteral("条。");
}

// The leading (1=1) lets each row be appended with "and" and keeps the result from being empty
// even without rows. One row with field l_fund_id, operator = and value 12 gives "(1=1) and
// l_fund_id = 12". Values go in as they come, so texts must already carry their quotes.
QString BuildConditionText(const TConditionRows& Rows)
{
    // The template's rows carry quoted texts and checked lists; the gate takes the whole as a
    // filter of the list's own columns only.
    QString text = QStringLiteral("(1=1)");
    for (const TConditionRow& r : Rows)
        text += QStringLiteral(" and ") + r.fieldname.trimmed() + QLatin1Char(' ') + r.fieldtype.trimmed() +
                QLatin1Char(' ') + r.fieldvalue.trimmed();
    return text;
}

// The argument is the name of a stored query, not SQL text. The count is the first field of the
// first row; no row, or a field that is not a number, gives 0.
int ReadPendingCount(const QString& CountQuery)
{
    TKWQuery q;
    q.SetQueryName(CountQuery);
    q.SetQueryCondition(QString());
    q.Open();
    return q.IsEmpty() ? 0 : q.Fields(0).AsString().toInt();
}

TfrmInstrFlowApprove::TfrmInstrFlowApprove(QWidget* Parent) : TKwForm(Parent)
{
    setupUi();
    // The tables before the header's keeping: a reload shows what the user made of the columns.
    const std::pair<QTableView*, std::span<const TDataGridColumn>> tables[] = {{dbgdInstrInfo, kListColumns},
                                                                               {dbgdRisk, kRiskColumns},
                                                                               {dbgdStocks, kStockColumns},
                                                                               {dbgrdhMortagage, kMortgageColumns}};
    // The cast relies on setupUi having given each of the four grids a TDataGridModel. Columns are
    // installed and arranged before the reload handlers are connected, so the first state those
    // handlers save is already the arranged one.
    for (const auto& [grid, columns] : tables) {
        InstallColumns(grid, static_cast<TDataGridModel*>(grid->model()), columns);
        ArrangeColumns(grid, columns);
        KeepColumnsOverReloads(grid);
    }
    // Runs last because it reads stored values into widgets that setupUi creates and calls
    // handlers that use the timer.
    FormCreate();
}

TfrmInstrFlowApprove::~TfrmInstrFlowApprove()
{
    // A destructor is noexcept by default, so an exception leaving it would end the program.
    // Storing the layouts can fail, and such a failure is only logged. The child widgets still
    // exist here, since Qt deletes them later in the base destructor.
    try {
        FormDestroy();
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
}

void TfrmInstrFlowApprove::setupUi()
{
    setObjectName(QStringLiteral("frmInstrFlowApprove"));
    SetCaption(QStringLiteral("流程审批"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(Client());
    top->setObjectName(QStringLiteral("pnlTop"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(4, 2, 4, 2);
    // The buttons are appended to the row in the order of the calls below, so moving a call moves
    // the button on the screen.
    const auto button = [top, topRow](const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), top);
        b->setObjectName(QLatin1String(Name));
        topRow->addWidget(b);
        return b;
    };
    btnPass = button("btnPass", "审批通过");
    topRow->addStretch();
    btnRefuse = button("btnRefuse", "审批拒绝");
    btnRefresh = button("btnRefresh", "查询");
    btnQuery = button("btnQuery", "高级查询");
    btnPrintPreview = button("btnPrintPreview", "打印");
    btnSelectFields = button("btnSelectFields", "字段选择");
    btnExport = button("btnExport", "导出");
    outer->addWidget(top);

    auto* splitter = new QSplitter(Qt::Vertical, Client());
    splitter->setObjectName(QStringLiteral("splitter"));
    auto* upper = new QWidget(splitter);
    auto* upperCol = new QVBoxLayout(upper);
    upperCol->setContentsMargins(0, 0, 0, 0);
    // Each model wraps its query object for the life of the form. Reloads close and reopen the
    // query and never replace the model, which is why the selection model's connections made at
    // the end of this method stay valid.
    kwqryInstrInfo = new TKWQuery(this);
    kwqryInstrInfo->setObjectName(QStringLiteral("kwqryInstrInfo"));
    kwqryInstrInfo->SetQueryName(QStringLiteral("InstrFlowApprove001"));
    dsInstrInfo = new TDataGridModel(kwqryInstrInfo, this);
    auto* listHost = new QWidget(upper);
    dbgdInstrInfo = MakeDataGrid(listHost, QStringLiteral("dbgdInstrInfo"),
                                 {.model = dsInstrInfo,
                                  .selection = QAbstractItemView::ExtendedSelection,
                                  .rowHeader = true,
                                  .rowHeight = 20,
                                  .fill = true});
    // Sorting changes which instruction stands at a row number. Row numbers are therefore taken
    // fresh from the selection at each click and are not kept between actions.
    dbgdInstrInfo->setSortingEnabled(true);
    upperCol->addWidget(listHost, 1);

    // The four list boxes on a panel of their own: their ticks are the operator's settings.
    auto* bar = new QWidget(upper);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(4, 0, 4, 0);
    pnlOption = new QWidget(bar);
    pnlOption->setObjectName(QStringLiteral("pnlOption"));
    auto* optRow = new QHBoxLayout(pnlOption);
    optRow->setContentsMargins(0, 0, 0, 0);
    barRow->addWidget(pnlOption);
    // An invalid QColor leaves the caption in the normal colour; only the three boxes that match a
    // row colour pass a real one.
    const auto box = [](QWidget* Parent, QHBoxLayout* Row, const char* Name, const char* Text, const QColor& Colour) {
        auto* c = new TKwCheckBox(QString::fromUtf8(Text), Parent);
        c->setObjectName(QLatin1String(Name));
        if (Colour.isValid())
            c->setStyleSheet(QStringLiteral("color: %1").arg(Colour.name()));
        Row->addWidget(c);
        return c;
    };
    chkListRefused = box(pnlOption, optRow, "chkListRefused", "显示已拒绝", kRefusedColour);
    chkListAccepted = box(pnlOption, optRow, "chkListAccepted", "显示已通过", kAcceptedColour);
    chkModified = box(pnlOption, optRow, "chkModified", "显示已修改", kModifiedColour);
    chkShowNowNeedApprove = box(pnlOption, optRow, "chkShowNowNeedApprove", "显示本级已通过", QColor());
    // This box sits on the bar and not on pnlOption, so LoadPanelFlags and SavePanelFlags leave it
    // out. Its tick has its own key, CanRefreshTime. The gap in the caption makes room for the
    // spin box placed into it below.
    chkAutoRefresh = box(bar, barRow, "chkAutoRefresh", "自动刷新 频率        秒", QColor());
    spedtInterval = new QSpinBox(bar);
    spedtInterval->setObjectName(QStringLiteral("spedtInterval"));
    // 0 is allowed and means no automatic refresh, even with the box ticked; the upper end is 999
    // seconds.
    spedtInterval->setRange(0, 999);
    PlaceInCaptionGap(chkAutoRefresh, spedtInterval, barRow);
    barRow->addStretch();
    upperCol->addWidget(bar);

    auto* lower = new QSplitter(Qt::Vertical, splitter);
    kwqryRisk = new TKWQuery(this);
    kwqryRisk->setObjectName(QStringLiteral("kwqryRisk"));
    kwqryRisk->SetQueryName(QStringLiteral("InstrFlowApproveLines"));
    dsRisk = new TDataGridModel(kwqryRisk, this);
    dbgdRisk = MakeDataGrid(new QWidget(lower), QStringLiteral("dbgdRisk"),
                            {.model = dsRisk,
                             .selection = QAbstractItemView::SingleSelection,
                             .rowHeader = true,
                             .rowHeight = 20,
                             .fill = true,
                             .leastRows = 2});
    pgDetail = new TPageControl(lower);
    pgDetail->setObjectName(QStringLiteral("pgDetail"));
    // This page must stay the first one added: SetDetailPages falls back to index 0 when the page
    // in use gets hidden.
    tbsDetail = pgDetail->AddPage(QStringLiteral("指令明细"), QStringLiteral("tbsDetail"));
    tbsInstrStock = pgDetail->AddPage(QStringLiteral("指令证券"), QStringLiteral("tbsInstrStock"));
    tsInstrMortagage = pgDetail->AddPage(QStringLiteral("抵押债券"), QStringLiteral("tsInstrMortagage"));
    tbsApproveDetail = pgDetail->AddPage(QStringLiteral("审批明细"), QStringLiteral("tbsApproveDetail"));
    tsDepositDetail = pgDetail->AddPage(QStringLiteral("存款明细"), QStringLiteral("tsDepositDetail"));
    tsDepositContract = pgDetail->AddPage(QStringLiteral("存款合同"), QStringLiteral("tsDepositContract"));
    tsBuyRepobond = pgDetail->AddPage(QStringLiteral("标的债券"), QStringLiteral("tsBuyRepobond"));
    tsTradeAdjuncts = pgDetail->AddPage(QStringLiteral("交易附件"), QStringLiteral("tsTradeAdjuncts"));
    (new QVBoxLayout(tbsDetail))->addWidget(BuildDetailPage(tbsDetail));

    // No query name is set here, unlike for the list and the approval lines: LoadInstrStocks
    // composes the SQL text for each instruction. kwqryMortagage works the same way.
    kwqryStocks = new TKWQuery(this);
    kwqryStocks->setObjectName(QStringLiteral("kwqryStocks"));
    dsStocks = new TDataGridModel(kwqryStocks, this);
    dbgdStocks = MakeDataGrid(tbsInstrStock, QStringLiteral("dbgdStocks"),
                              {.model = dsStocks,
                               .selection = QAbstractItemView::SingleSelection,
                               .rowHeader = true,
                               .rowHeight = 20,
                               .fill = true});
    kwqryMortagage = new TKWQuery(this);
    kwqryMortagage->setObjectName(QStringLiteral("kwqryMortagage"));
    dsMortagage = new TDataGridModel(kwqryMortagage, this);
    dbgrdhMortagage = MakeDataGrid(tsInstrMortagage, QStringLiteral("dbgrdhMortagage"),
                                   {.model = dsMortagage,
                                    .selection = QAbstractItemView::SingleSelection,
                                    .rowHeader = true,
                                    .rowHeight = 20,
                                    .fill = true});
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    outer->addWidget(splitter, 1);

    popInstructionDetail = new QMenu(this);
    popInstructionDetail->setObjectName(QStringLiteral("popInstructionDetail"));
    miInstrDetail = popInstructionDetail->addAction(QStringLiteral("查看银行间指令明细(&Q)"));
    miInstrDetail->setObjectName(QStringLiteral("miInstrDetail"));
    dbgdInstrInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgdInstrInfo, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        // The menu item is enabled or disabled before the menu appears, and this step may also
        // move the current row to the selected one.
        popInstructionDetailPopup();
        popInstructionDetail->popup(dbgdInstrInfo->viewport()->mapToGlobal(At));
    });
    connect(miInstrDetail, &QAction::triggered, this, [this] { miInstrDetailClick(); });

    // Created stopped. FormCreate starts it once the stored interval and tick are known.
    tmrAutoRefresh = new QTimer(this);
    tmrAutoRefresh->setObjectName(QStringLiteral("tmrAutoRefresh"));

    auto* actRefresh = new QAction(this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setShortcut(Qt::Key_F5);
    // F5 works while the focus is on the form or on one of its children, so other open windows can
    // use the key for themselves.
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRefresh);
    connect(actRefresh, &QAction::triggered, this, [this] { chkListAcceptedClick(); });

    // clicked is not emitted by setChecked, so ticks set from code, such as stored settings, do
    // not reload the list. Connecting toggled instead would reload once per restored tick.
    for (TKwCheckBox* c : {chkListRefused, chkListAccepted, chkModified, chkShowNowNeedApprove})
        connect(c, &QAbstractButton::clicked, this, [this] { chkListAcceptedClick(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { chkListAcceptedClick(); });
    connect(chkAutoRefresh, &QAbstractButton::clicked, this, [this] { chkAutoRefreshClick(); });
    // Unlike clicked, valueChanged also fires when code sets a different value, so this handler
    // already runs during FormCreate.
    connect(spedtInterval, qOverload<int>(&QSpinBox::valueChanged), this, [this] { spedtIntervalChange(); });
    connect(tmrAutoRefresh, &QTimer::timeout, this, [this] { tmrAutoRefreshTimer(); });
    connect(btnPass, &QPushButton::clicked, this, [this] { btnPassClick(); });
    connect(btnRefuse, &QPushButton::clicked, this, [this] { btnRefuseClick(); });
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnPrintPreview, &QPushButton::clicked, this, [this] { btnPrintPreviewClick(); });
    connect(btnSelectFields, &QPushButton::clicked, this, [this] { btnSelectFieldsClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    // Two signals lead to the same handler. A Ctrl-click on the current row changes the selection
    // but not the current row, so without clicked the buttons would keep the state of the old
    // selection.
    connect(dbgdInstrInfo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dsInstrInfoDataChange(); });
    connect(dbgdInstrInfo, &QAbstractItemView::clicked, this, [this] { dsInstrInfoDataChange(); });
    // The two costly pages load only when the operator turns to them. While such a page stays
    // open, dsInstrInfoDataChange reloads it for each new row.
    connect(pgDetail, &QTabWidget::currentChanged, this, [this] {
        if (pgDetail->currentWidget() == tbsInstrStock)
            tbsInstrStockShow();
        else if (pgDetail->currentWidget() == tsInstrMortagage)
            tsInstrMortagageShow();
    });
    // The filter records which grid had the focus last and handles the navigation keys of the
    // list.
    for (QTableView* g : {dbgdInstrInfo, dbgdRisk, dbgdStocks, dbgrdhMortagage})
        g->installEventFilter(this);
}

QWidget* TfrmInstrFlowApprove::BuildDetailPage(QWidget* Parent)
{
    pnlDetail = new QWidget(Parent);
    pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    auto* grid = new QGridLayout(pnlDetail);
    struct TPlace {
        const char* Name;
        const char* Caption;
        int Row, Column;
    };
    // Column counts pairs of caption and edit, not grid columns. ledtSecondSettleType and
    // ledtForecastProfit share place 2, 2 on purpose: FillDetailEdits shows just one of them. The
    // names are the keys DetailEdit uses, so they must stay in step with the calls there.
    static const TPlace kEdits[] = {
        {"ledtInstrNo", "指令序号:", 0, 0},
        {"ledtFundName", "账户名称:", 0, 1},
        {"ledtAssetName", "单元名称:", 0, 2},
        {"ledtStockName", "证券名称:", 0, 3},
        {"ledtDirectOperator", "下达人:", 1, 0},
        {"ledtModifyIndex", "指令修改序号:", 1, 1},
        {"ledtDate", "日期", 1, 2},
        {"ledtBusinClass", "业务分类:", 1, 3},
        {"ledtSettleSpeed", "清算速度:", 2, 0},
        {"ledtFirstSettleType", "首次结算方式:", 2, 1},
        {"ledtSecondSettleType", "到期结算方式:", 2, 2},
        {"ledtForecastProfit", "预计收益:", 2, 2},
        {"ledtFirstSettleDate", "首次交割日:", 3, 0},
        {"ledtSecondSettleDate", "到期交割日:", 3, 1},
        {"ledtInstrStatus", "指令状态:", 4, 0},
        {"ledtDispenseStatus", "分发状态:", 4, 1},
        {"ledtEntrustStatus", "委托状态:", 4, 2},
        {"ledtDealStatus", "成交状态:", 4, 3},
        {"ledtSummary", "指令备注:", 5, 0},
        {"ledtApproveStatus", "审批状态:", 6, 0},
        {"ledtApproveOperator", "审批人:", 6, 1},
        {"ledtApproveReason", "审批原因:", 6, 2},
        {"ledtApproveTime", "审批时间:", 6, 3},
    };
    for (const TPlace& p : kEdits) {
        auto* label = new QLabel(QString::fromUtf8(p.Caption), pnlDetail);
        auto* edit = new QLineEdit(pnlDetail);
        edit->setObjectName(QLatin1String(p.Name));
        edit->setReadOnly(true);
        // Each pair takes two grid columns: column 3 of the table puts the caption into grid
        // column 6 and the edit into 7.
        grid->addWidget(label, p.Row, p.Column * 2);
        grid->addWidget(edit, p.Row, p.Column * 2 + 1);
        detailEdits_.insert(QLatin1String(p.Name), edit);
        detailLabels_.insert(QLatin1String(p.Name), label);
    }
    // The expected profit takes the second leg's place for class "g" only: hidden until such a row.
    detailEdits_.value(QStringLiteral("ledtForecastProfit"))->hide();
    detailLabels_.value(QStringLiteral("ledtForecastProfit"))->hide();
    // The remark has one place: the rich box takes the row after its caption, the edit that
    // stays empty is not shown.
    QLineEdit* summary = detailEdits_.value(QStringLiteral("ledtSummary"));
    // The edit is taken out of the layout but stays in detailEdits_, so a lookup by its name still
    // finds a widget.
    grid->removeWidget(summary);
    summary->hide();
    redtSummary = new TRichMemo(pnlDetail);
    redtSummary->setObjectName(QStringLiteral("redtSummary"));
    redtSummary->setReadOnly(true);
    redtSummary->setMaximumHeight(48);
    // Starts at grid column 1, right of the caption, and spans 7 columns, which fills the rest of
    // the 8 that four pairs need.
    grid->addWidget(redtSummary, 5, 1, 1, 7);
    detailLabels_.value(QStringLiteral("ledtSummary"))->setBuddy(redtSummary);
    return pnlDetail;
}

void TfrmInstrFlowApprove::FormCreate()
{
    FConditionRows.clear();
    FSumCurrency = ReadOperatorValue(QStringLiteral("Instruction_Param"), QStringLiteral("GetSumCurrency"),
                                     QStringLiteral("CNY"));
    spedtInterval->setValue(
        ReadOperatorValue(QStringLiteral("InstrApprove"), QStringLiteral("RefreshTime"), QStringLiteral("60")).toInt());
    // setValue signals only a change. A stored 0 equals the spin box's initial value and would
    // pass unnoticed, so the handler is called directly as well. The refresh box is not ticked
    // yet, so the timer cannot start here.
    spedtIntervalChange();
    chkAutoRefresh->setChecked(ReadOperatorValue(QStringLiteral("InstrApprove"), QStringLiteral("CanRefreshTime"),
                                                 QStringLiteral("0")) == QLatin1String("1"));
    {
        const QSignalBlocker quiet(chkAutoRefresh);
        tmrAutoRefresh->setInterval(spedtInterval->value() * 1000);
        const bool on = chkAutoRefresh->isChecked();
        spedtInterval->setEnabled(on);
        // Setting the tick from code does not run chkAutoRefreshClick, so the timer and the
        // enabling of the spin box are handled here. With an interval of 0 the timer stays off.
        if (on && spedtInterval->value() > 0)
            tmrAutoRefresh->start();
    }
    // The rights are read once and kept for the life of the form. They only cap the buttons: a row
    // that meets the rule still leaves a button disabled when its right is missing.
    FPassRight = HasOperatorMenuRight(QStringLiteral("1504"), QStringLiteral("7"));
    FRefuseRight = HasOperatorMenuRight(QStringLiteral("1504"), QStringLiteral("8"));
    FRefuseReason.clear();
    GetOperatorNo(FOperatorNo);
    LoadPanelFlags(pnlOption, kSection);
    // With an empty class the mortgage page is hidden along with the five pages that
    // SetDetailPages hides in every case.
    SetDetailPages(QString());
    btnPass->setEnabled(false);
    btnRefuse->setEnabled(false);
}

// Each grid gets its layout restored once more after its first load, because that is when its
// dataset is opened for the first time.
void TfrmInstrFlowApprove::FormShow()
{
    for (QTableView* g : {dbgdInstrInfo, dbgdRisk, dbgdStocks, dbgrdhMortagage})
        RestoreGridLayout(g, kLayoutFile, GridSection(g));
}

void TfrmInstrFlowApprove::FormDestroy()
{
    // A grid without columns is skipped, so that its stored layout is not replaced by an empty
    // one, for instance when its page was never opened.
    for (QTableView* g : {dbgdInstrInfo, dbgdRisk, dbgdStocks, dbgrdhMortagage})
        if (g->model() && g->model()->columnCount() > 0)
            SaveGridLayout(g, kLayoutFile, GridSection(g));
    SavePanelFlags(pnlOption, kSection, QString());
}

// Returns the stored code and not the text shown in the cell, so comparisons with "2" or "5" stay
// independent of the display. Callers make sure that the row exists.
QString TfrmInstrFlowApprove::RowText(int Row, const char* Field) const
{
    return dsInstrInfo->Raw(Row, QLatin1String(Field)).trimmed();
}

// The current row and the selected rows are separate things in Qt: the current row may be
// unselected, and -1 means there is none.
int TfrmInstrFlowApprove::CurrentRow() const
{
    const QModelIndex i = dbgdInstrInfo->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// The order of Qt's selection depends on how the user clicked. Sorting makes front() the topmost
// row, which the decision run and the context menu rely on.
QList<int> TfrmInstrFlowApprove::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : dbgdInstrInfo->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TfrmInstrFlowApprove::MayReload(bool NeedFocus) const
{
    // The timer keeps firing while a message box or dialog is open. A reload at that moment would
    // shift the rows under the numbers btnPassClick or btnRefuseClick has already collected, so
    // any modal window blocks it. An inactive or hidden window is not reloaded either.
    if (QApplication::activeModalWidget() || !window()->isActiveWindow() || !isVisible())
        return false;
    return !NeedFocus || isEnabled();
}

// Changes only the current row and keeps the selection. Out-of-range numbers are ignored, so
// callers may pass -1 for an empty list.
void TfrmInstrFlowApprove::MoveTo(int Row)
{
    if (Row < 0 || Row >= kwqryInstrInfo->RecordCount())
        return;
    dbgdInstrInfo->selectionModel()->setCurrentIndex(dsInstrInfo->index(Row, 0), QItemSelectionModel::NoUpdate);
}

// For moves that a reload or a restored position follows: the details of the row passed on the way
// are not loaded.
void TfrmInstrFlowApprove::MoveQuietly(int Row)
{
    const TQuietRows quiet(loading_);
    MoveTo(Row);
}

// Drops a multiple selection. There is no range check here, so the caller must pass an existing
// row.
void TfrmInstrFlowApprove::SelectOnly(int Row)
{
    dbgdInstrInfo->selectionModel()->setCurrentIndex(dsInstrInfo->index(Row, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The argument is not used: a refresh by the timer (1) and one by the user (0) do the same.
void TfrmInstrFlowApprove::RefreshInstrList(int)
{
    FSumCurrency = ReadOperatorValue(QStringLiteral("Instruction_Param"), QStringLiteral("GetSumCurrency"),
                                     QStringLiteral("CNY"));
    // Number and modify index are read before the query closes, because the rows are gone
    // afterwards. Both are needed: several versions of one instruction share the number and differ
    // only in the index.
    TKeyFields key;
    const int current = CurrentRow();
    if (current >= 0)
        key = {{QStringLiteral("L_DAILY_INSTRUCTION_NO"), RowText(current, "l_daily_instruction_no")},
               {QStringLiteral("L_INDEX_DAILY_MODIFY"), RowText(current, "l_index_daily_modify")}};
    // Every name=value pair ends with character 1, the last one included. With the default
    // currency and no ticks the text begins with sum_currency=CNY, the separator and refused=0.
    const QChar end(1);
    const auto flag = [](const TKwCheckBox* Box) { return Box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    QString condition = QStringLiteral("sum_currency=") + FSumCurrency + end;
    condition += QStringLiteral("refused=") + flag(chkListRefused) + end;
    condition += QStringLiteral("accepted=") + flag(chkListAccepted) + end;
    condition += QStringLiteral("modified=") + flag(chkModified) + end;
    condition += QStringLiteral("show_now=") + flag(chkShowNowNeedApprove) + end;
    // The pair is sent only after the query dialog has been used. From then on the text is never
    // empty, so a dialog confirmed without rows sends just (1=1), which limits nothing.
    if (!FConditionText.isEmpty())
        condition += QStringLiteral("CondList=and ") + FConditionText + end;
    WriteDebugLog(QStringLiteral("[RefreshInstrInfo]流程审批刷新指令列表：") + kwqryInstrInfo->QueryName() +
                  QLatin1Char(' ') + condition);
    if (!HasRightsLists())
        WriteDebugLog(QStringLiteral("[RefreshInstrInfo]账户或单元的权限列表为空，列出所有账户的指令（工作组仍限定）"));
    // Closing and opening the query moves the current row. With the flag up those moves load no
    // details for rows that are about to vanish.
    loading_ = true;
    dbgdInstrInfo->setEnabled(false);
    // Undoes both settings even if the query throws; otherwise the grid would stay disabled and
    // row changes would be ignored from then on. On the normal path loading_ is already false by
    // then, and setting it again changes nothing.
    struct TDone {
        TfrmInstrFlowApprove* w;
        ~TDone()
        {
            w->loading_ = false;
            w->dbgdInstrInfo->setEnabled(true);
        }
    } done{this};
    kwqryInstrInfo->Close();
    kwqryInstrInfo->SetQueryCondition(condition);
    kwqryInstrInfo->Open();
    // The callbacks belong to the model, which outlives reloads, so they are set once after the
    // first opening.
    if (!listColumnsSet_) {
        listColumnsSet_ = true;
        dsInstrInfo->Text = [this](int Row, const QString& Field, const QString& Value) {
            return FlowApproveListText(*dsInstrInfo, Row, Field, Value);
        };
        // The order decides: a modified version is magenta even if it was already approved or
        // refused. Only then do status "3" (passed) and "4" (refused) count.
        dsInstrInfo->Colour = [this](int Row) {
            if (RowText(Row, "c_instruction_status") == QLatin1String("2"))
                return kModifiedColour;
            const QString s = RowText(Row, "c_approve_status");
            if (s == QLatin1String("3"))
                return kAcceptedColour;
            if (s == QLatin1String("4"))
                return kRefusedColour;
            return palette().color(QPalette::WindowText);
        };
        RestoreGridLayout(dbgdInstrInfo, kLayoutFile, GridSection(dbgdInstrInfo));
    }
    // The remembered row, else the same place in the list (a decided row leaves it).
    int row = std::min(current, kwqryInstrInfo->RecordCount() - 1);
    // RecNo counts from 1, rows from 0. If the instruction has left the list, the old position
    // clamped to the last row applies: with position 4 and only 4 rows left, row 3 gets selected.
    if (!key.empty() && LocateByKeyFields(*kwqryInstrInfo, key))
        row = kwqryInstrInfo->RecNo() - 1;
    dbgdInstrInfo->clearSelection();
    if (kwqryInstrInfo->IsEmpty()) {
        ClearDetailPanels();
        kwqryRisk->Close();
        kwqryStocks->Close();
        kwqryMortagage->Close();
        // The flag has to be down before the call, as the handler returns at once while it is up
        // and the buttons would keep their old state.
        loading_ = false;
        dsInstrInfoDataChange();
        return;
    }
    // Lowered before the selection for the same reason: the signal of SelectOnly and the direct
    // call below would both be ignored otherwise. A list without an earlier current row starts
    // from -1, which max turns into the first row.
    loading_ = false;
    SelectOnly(std::max(0, row));
    dsInstrInfoDataChange();
}

void TfrmInstrFlowApprove::UpdatePendingCaption()
{
    // Both the query name and the callback come from outside and are optional. Without a name no
    // count is read; without a callback the count is read but not shown.
    if (PendingCountSQL.isEmpty())
        return;
    const int count = ReadPendingCount(PendingCountSQL);
    if (SetPendingCaption)
        SetPendingCaption(QStringLiteral("流程审批(") + QString::number(count) + QLatin1Char(')'));
}

// Collects what MeetsSingleRowRule needs: four values from the loaded row and the account, and
// three counts from the database. It costs round trips, so it is called only for a single selected
// row or for the rows of a batch.
TApproveRowState TfrmInstrFlowApprove::RowState(int Row)
{
    TApproveRowState s;
    s.ApproveStatus = RowText(Row, "c_approve_status");
    s.InstructionStatus = RowText(Row, "c_instruction_status");
    s.Date = RowText(Row, "l_date").toInt();
    const int no = RowText(Row, "l_daily_instruction_no").toInt();
    const int index = RowText(Row, "l_index_daily_modify").toInt();
    const QString version = QStringLiteral(" where l_daily_instruction_no = :no and l_index_daily_modify = :modify");
    const TSqlBinds versionBinds{{QStringLiteral("no"), no}, {QStringLiteral("modify"), index}};
    // An instruction may carry account 0. The business date then comes from the account of its
    // first line, by serial number.
    int fund = RowText(Row, "l_fund_id").toInt();
    if (fund == 0)
        fund = SelectSqlValue(QStringLiteral("select l_fund_id from tinstructionstock") + version +
                                  QStringLiteral(" order by l_stock_serial_no"),
                              1, versionBinds)
                   .toInt();
    s.BusinessDate = GetFundBusinessDate(fund);
    // The lines, the operator's current steps (CountApproverSteps) and his right "4" on the
    // account in one round trip.
    QString steps;
    // Fills steps with a piece of SQL that starts at its from part; the statement below puts
    // "select count(1)" in front of it.
    instructions::GetRightsApprovePartSQL(no, index, true, true, QString(), steps);
    TKWQuery q;
    // The steps' part is the shared approval builder's text.
    SetBoundSql(q,
                QStringLiteral("select (select count(1) from tinstructionstock") + version +
                    QStringLiteral(") l_lines, (select count(1) ") + steps +
                    QStringLiteral(") l_steps, (select count(1) from topfundright where l_fund_id = :fund"
                                   " and l_operator_no = :op and instr(vc_rights, '4') > 0) l_rights from dual"),
                versionBinds + TSqlBinds{{QStringLiteral("fund"), RowText(Row, "l_fund_id").toInt()},
                                         {QStringLiteral("op"), FOperatorNo.toInt()}});
    q.Open();
    // The select from dual yields one row with the three counts in the order lines, steps, rights.
    // A single 0 among them is enough to fail the rule.
    if (!q.IsEmpty()) {
        s.Lines = q.Fields(0).AsString().toInt();
        s.Steps = q.Fields(1).AsString().toInt();
        s.Rights = q.Fields(2).AsString().toInt();
    }
    return s;
}

// The remark box is a rich text widget outside the group of edits and needs its own clear.
void TfrmInstrFlowApprove::ClearDetailPanels()
{
    instructions::ClearLabeledEdits(pnlDetail);
    redtSummary->clear();
}

void TfrmInstrFlowApprove::SetDetailPages(const QString& BusinClass)
{
    setUpdatesEnabled(false);
    // Remembered before any page is hidden, because hiding the page in use makes the tab widget
    // switch to another one.
    QWidget* before = pgDetail->currentWidget();
    for (TTabSheet* p : {tbsApproveDetail, tsDepositDetail, tsDepositContract, tsBuyRepobond, tsTradeAdjuncts})
        pgDetail->setTabVisible(pgDetail->indexOf(p), false);
    const int row = CurrentRow();
    const QString dir = row >= 0 ? RowText(row, "vc_entrustdir_name") : QString();
    // The mortgage page belongs to class "2" with direction "5" or "6" only. The direction comes
    // from the current list row, not from the argument.
    const bool mortgage = BusinClass == QLatin1String("2") && (dir == QLatin1String("5") || dir == QLatin1String("6"));
    pgDetail->setTabVisible(pgDetail->indexOf(tsInstrMortagage), mortgage);
    // A page that is still visible stays open, so an operator stepping through the list keeps
    // looking at the same kind of detail.
    if (!before || !pgDetail->isTabVisible(pgDetail->indexOf(before)))
        pgDetail->setCurrentIndex(0);
    setUpdatesEnabled(true);
}

void TfrmInstrFlowApprove::dsInstrInfoDataChange()
{
    if (loading_)
        return;
    // The buttons go off first, so every early return, and an exception from one of the loads,
    // leaves them disabled.
    btnPass->setEnabled(false);
    btnRefuse->setEnabled(false);
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty()) {
        ClearDetailPanels();
        kwqryRisk->Close();
        kwqryStocks->Close();
        kwqryMortagage->Close();
        return;
    }
    const int row = CurrentRow();
    const QList<int> selected = SelectedRows();
    // A current row outside the selection gets no details: the decisions work on the selected
    // rows, and the panel would show a different instruction.
    if (row < 0 || !selected.contains(row))
        return;
    const int no = RowText(row, "l_daily_instruction_no").toInt();
    const int index = RowText(row, "l_index_daily_modify").toInt();
    const int date = RowText(row, "l_date").toInt();
    // These two edits are more than display: tbsInstrStockShow and tsInstrMortagageShow read
    // number and index back from them when a page is opened later.
    DetailEdit(QStringLiteral("ledtInstrNo"))->setText(QString::number(no));
    DetailEdit(QStringLiteral("ledtModifyIndex"))->setText(QString::number(index));
    // The edit shows a formatted date, so the plain number is kept separately for the page
    // handlers.
    detailDate_ = date;
    DetailEdit(QStringLiteral("ledtDate"))->setText(FormatIntDateText(QString::number(date)));
    SetDetailPages(RowText(row, "c_busin_class"));
    // The first version (index 1) is dated by when it was issued, every later one by when it was
    // modified.
    const int approveDate = index == 1 ? RowText(row, "l_direct_date").toInt() : RowText(row, "l_modify_date").toInt();
    LoadApproveLines(approveDate, no, index);
    // Only the page on the screen is loaded; the other one follows when the operator opens it.
    if (pgDetail->currentWidget() == tbsInstrStock)
        LoadInstrStocks(no, index, date);
    else if (pgDetail->currentWidget() == tsInstrMortagage)
        LoadMortgageBonds(no, index, approveDate);
    // For several rows only the menu rights are tested here, which spares the database calls per
    // row. The run itself checks each row against the rule and counts those that fail.
    if (selected.size() > 1) {
        btnPass->setEnabled(FPassRight);
        btnRefuse->setEnabled(FRefuseRight);
    } else if (MeetsSingleRowRule(RowState(row))) {
        btnPass->setEnabled(FPassRight);
        btnRefuse->setEnabled(FRefuseRight);
    }
    FillDetailEdits(row);
}

void TfrmInstrFlowApprove::FillDetailEdits(int Row)
{
    // The display text where FlowApproveListText supplies one, otherwise the stored value.
    const auto text = [this, Row](const char* Field) {
        const QString raw = RowText(Row, Field);
        return FlowApproveListText(*dsInstrInfo, Row, QLatin1String(Field), raw).value_or(raw);
    };
    const auto set = [this](const char* Edit, const QString& Text) { DetailEdit(QLatin1String(Edit))->setText(Text); };
    set("ledtFundName", text("l_fund_id"));
    set("ledtAssetName", CombiAssetName(RowText(Row, "l_basecombi_id"), TNameFallback::Empty));
    set("ledtStockName", text("vc_stock_name"));
    set("ledtDirectOperator", text("l_direct_operator"));
    set("ledtSettleSpeed", text("l_settle_speed"));
    set("ledtFirstSettleType", text("c_first_settle_type"));
    set("ledtSecondSettleType", text("c_second_settle_type"));
    set("ledtFirstSettleDate", text("l_first_settle_date"));
    set("ledtSecondSettleDate", text("l_second_settle_date"));
    set("ledtForecastProfit", text("en_forecast_profit"));
    set("ledtInstrStatus", text("c_instruction_status"));
    set("ledtDispenseStatus", text("c_dispense_status"));
    set("ledtEntrustStatus", text("c_entrust_execute_status"));
    set("ledtDealStatus", text("c_deal_execute_status"));
    set("ledtApproveStatus", text("c_approve_status"));
    set("ledtApproveOperator", text("l_approve_operator"));
    set("ledtApproveReason", RowText(Row, "vc_approve_refuse_reason"));
    // an instruction nobody approved yet has time 0: no time to show
    const QString approveTime = RowText(Row, "l_approve_time");
    set("ledtApproveTime", approveTime == QLatin1String("0") ? QString() : FormatIntTimeText(approveTime));
    redtSummary->setPlainText(RowText(Row, "vc_summary"));
    // Class "g" shows the expected profit where the second leg's settlement would be.
    const bool g = RowText(Row, "c_busin_class") == QLatin1String("g");
    // Caption and edit must change together; both captions of the shared place would overlap
    // otherwise.
    for (const char* n : {"ledtSecondSettleType", "ledtSecondSettleDate"}) {
        DetailEdit(QLatin1String(n))->setVisible(!g);
        detailLabels_.value(QLatin1String(n))->setVisible(!g);
    }
    DetailEdit(QStringLiteral("ledtForecastProfit"))->setVisible(g);
    detailLabels_.value(QStringLiteral("ledtForecastProfit"))->setVisible(g);
    // The stock columns can be switched only after their grid's first load. Until then the step is
    // skipped, and LoadInstrStocks calls this method again once the columns are there.
    if (stockColumnsSet_) {
        SetFieldDisplayMode(dbgdStocks, QStringLiteral("l_quotation_operator"), g ? 1 : 0);
        // Class "f" controls the begin and end date columns, class "g" the quotation operator
        // column, so at most one group is on for a row.
        const int f = RowText(Row, "c_busin_class") == QLatin1String("f") ? 1 : 0;
        SetFieldDisplayMode(dbgdStocks, QStringLiteral("l_instr_begin_date"), f);
        SetFieldDisplayMode(dbgdStocks, QStringLiteral("l_instr_end_date"), f);
    }
}

// Date is the approval date worked out in dsInstrInfoDataChange, not the instruction's own date.
// The three values are passed as pairs ended by character 1, as in RefreshInstrList.
void TfrmInstrFlowApprove::LoadApproveLines(int Date, int DailyNo, int ModifyIndex)
{
    const QChar end(1);
    kwqryRisk->Close();
    kwqryRisk->SetQueryCondition(QStringLiteral("l_date=") + QString::number(Date) + end +
                                 QStringLiteral("l_daily_instruction_no=") + QString::number(DailyNo) + end +
                                 QStringLiteral("l_index_daily_modify=") + QString::number(ModifyIndex) + end);
    kwqryRisk->Open();
    if (!riskColumnsSet_) {
        riskColumnsSet_ = true;
        // The market is taken from the current list row each time a cell asks for its text, so the
        // callback fits later instructions without being set again.
        dsRisk->Text = [this](int Row, const QString& Field, const QString& Value) {
            const int list = CurrentRow();
            return ApproveLineText(*dsRisk, Row, Field, Value, list >= 0 ? RowText(list, "c_market_no") : QString());
        };
        // Lines use the colours of the list with "3" for passed and "4" for refused; lines with
        // any other result keep the normal text colour.
        dsRisk->Colour = [this](int Row) {
            const QString r = dsRisk->Raw(Row, QStringLiteral("c_approve_result")).trimmed();
            return r == QLatin1String("3")   ? kAcceptedColour
                   : r == QLatin1String("4") ? kRefusedColour
                                             : palette().color(QPalette::WindowText);
        };
        RestoreGridLayout(dbgdRisk, kLayoutFile, GridSection(dbgdRisk));
    }
    // Every line comes marked (check_flag); the grid is editable only while it has lines.
    dbgdRisk->setEditTriggers(kwqryRisk->IsEmpty() ? QAbstractItemView::NoEditTriggers : QAbstractItemView::SelectedClicked);
}

// Loads the securities of one instruction version. The security record of the same date is joined
// strictly, so a line without one does not appear. Futures, bond and issuer data are optional and
// leave their columns null, which is why many expressions use nvl.
void TfrmInstrFlowApprove::LoadInstrStocks(int DailyNo, int ModifyIndex, int Date)
{
    // The analytics cost a database call per line: only for the columns the operator shows.
    const auto shown = [this](const char* Field) {
        // Before the first load there is no field to ask about, so the answer is no and the three
        // analytics are selected as 0. Later a column that the operator hides costs no function
        // calls.
        const TKwField* f = stockColumnsSet_ ? kwqryStocks->FindField(QLatin1String(Field)) : nullptr;
        return f && !dbgdStocks->isColumnHidden(f->Index());
    };
    // Calculation date for the bond functions: the first settlement date, or the instruction's
    // date when the former is null or 0.
    const QString s = QStringLiteral("(case when nvl(a.l_first_settle_date, 0) = 0 then a.l_date else a.l_first_settle_date "
                                     "end)");
    // End date for the bond functions. For yield type '2' it is the issuer's exercise date if an
    // option exists and lies after the instruction's date, then the investor's under the same
    // condition, else maturity. A null type counts as '1' and uses maturity directly.
    const QString e = QStringLiteral(
        "(case when nvl(d.c_yield_ratio_type, '1') = '2' then (case when instr(nvl(d.c_publisher_operation_type, ' '), "
        "'1') > 0 and d.l_publisher_operation_date > a.l_date then d.l_publisher_operation_date when "
        "(instr(nvl(d.c_investor_operation_type, ' '), '1') > 0 or instr(nvl(d.c_investor_operation_type, ' '), '2') > "
        "0) and d.l_investor_operation_date > a.l_date then d.l_investor_operation_date else d.l_end_date end) else "
        "d.l_end_date end)");
    // Argument list shared by two functions. Its order follows their parameters, so it cannot be
    // rearranged like a column list.
    const QString bondFields = QStringLiteral(
        "d.c_pay_interest_type, d.c_interest_type, d.en_face_price, d.en_pay_inteval, d.en_exist_limite, d.en_year_rate, "
        "d.l_begincal_date");
    // Built even when the duration column is hidden, because the adjusted duration takes this
    // whole call as an argument.
    const QString maturity = QStringLiteral("sf_get_bond_maturity(a.l_fund_id, b.c_market_no, a.vc_inter_code, "
                                            "a.en_price1, ") +
                             s + QStringLiteral(", ") + bondFields + QStringLiteral(", ") + e +
                             QStringLiteral(", d.c_net_price, a.en_interest)");
    // Only asset class '3' reaches the bond functions; other lines get 0.
    const auto bondOnly = [](const QString& Call) {
        return QStringLiteral("case when b.c_asset_class = '3' then ") + Call + QStringLiteral(" else 0 end");
    };
    const QString convexity = shown("convexity")
                                  ? bondOnly(QStringLiteral("sf_get_bond_convexity(a.vc_inter_code, a.en_price1, ") + s +
                                             QStringLiteral(", a.en_profit_ratio, ") + bondFields + QStringLiteral(", ") +
                                             e + QStringLiteral(", d.c_net_price, a.en_interest)"))
                                  : QStringLiteral("0");
    const QString maturityColumn = shown("en_maturity") ? bondOnly(maturity) : QStringLiteral("0");
    const QString adjusted = shown("en_maturity_adjust")
                                 ? bondOnly(QStringLiteral("sf_get_bond_maturityadjust(d.c_pay_interest_type, ") + maturity +
                                            QStringLiteral(", a.en_profit_ratio, d.en_pay_inteval, d.en_exist_limite, ") +
                                            e + QStringLiteral(", ") + s + QLatin1Char(')'))
                                 : QStringLiteral("0");
    // Becomes c_xq_flag: '1' when the issuer or the investor holds an exercise option. A null type
    // is replaced by a blank, so instr finds nothing and the flag is '0'.
    const QString exercise = QStringLiteral(
        "instr(nvl(d.c_publisher_operation_type, ' '), '1') > 0 or instr(nvl(d.c_investor_operation_type, ' '), '1') > 0 "
        "or instr(nvl(d.c_investor_operation_type, ' '), '2') > 0");
    // Average price has three ways. Directions 5 and 6 average the deals, weighted by balance on
    // market 5 and by amount elsewhere. V, W, X and Y also divide by the contract multiplier:
    // balance 300000, multiplier 300 and 10 dealt give 100. The rest is balance through amount.
    // Zero divisors are caught first. The latest price falls back to the previous close when it is
    // 0, and open amounts subtract today's and earlier parts: 1000 less 200 and 300 leaves 500.
    const QString sql =
        QStringLiteral(
            "select a.l_fund_id, a.l_fund_id fund_id, a.l_settle_speed, a.l_first_settle_date, a.c_first_settle_type, "
            "a.l_second_settle_date, a.c_second_settle_type, a.l_trade_rival_no, a.l_quotation_operator, "
            "a.vc_inter_code, a.c_entrust_direction, a.c_price_type, a.en_price1, a.l_amount, a.en_balance, "
            "a.c_entrust_execute_status, a.c_deal_execute_status, a.c_invest_type, a.l_basecombi_id, "
            "a.l_basecombi_id basecombi_id, a.vc_other_inter_code, a.vc_other_inter_code vc_other_name, a.c_exceed_flag, "
            "a.en_fee, a.en_interest, b.vc_report_code, b.vc_stock_name, b.vc_currency_no, b.vc_ric_code, "
            "b.vc_bloomberg_code, b.vc_cusip_code, b.vc_sedol_code, b.vc_international_code, b.c_stock_type, "
            "b.en_last_price, b.c_market_no, d.c_pay_interest_type, d.c_interest_type, d.en_exist_limite, "
            "d.en_year_rate, d.c_inside_appraise, d.c_outer_appraise, d.en_fair_yield_ratio, d.c_net_price, "
            "d.en_face_price, d.l_begincal_date, d.l_end_date, d.en_pay_inteval en_pay_inteval_raw, e.vc_issuer_name, "
            "e.c_publisher_outer_appraise c_issure_outer_appraise, e.c_publisher_appraise c_issure_inside_appraise, "
            "case when sign(b.en_last_price) = 0 then b.en_yesterday_close_price else b.en_last_price end "
            "en_latest_price, a.l_today_entrust_amount + a.l_total_entrust_amount l_today_entrust_amount, "
            "a.l_today_deal_amount + a.l_total_deal_amount l_today_deal_amount, "
            "a.l_amount - a.l_today_entrust_amount - a.l_total_entrust_amount undoentrustamount, "
            "a.l_amount - a.l_today_deal_amount - a.l_total_deal_amount undodealamount, "
            "case when a.c_entrust_direction in ('5', '6') then (case when b.c_market_no = '5' then nvl((select case "
            "when sum(r.en_deal_balance) = 0 then 0 else sum(r.en_rate * r.en_deal_balance) / sum(r.en_deal_balance) "
            "end from tbankrealdeal r where r.l_date = a.l_date and r.l_daily_instruction_no = a.l_daily_instruction_no "
            "and r.vc_inter_code = a.vc_inter_code), 0) else nvl((select case when sum(t.en_deal_amount) = 0 then 0 "
            "else sum(t.en_deal_price * t.en_deal_amount) / sum(t.en_deal_amount) end from trealdeal t where "
            "t.l_deal_date = a.l_date and t.l_daily_instruction_no = a.l_daily_instruction_no and t.vc_inter_code = "
            "a.vc_inter_code and nvl(t.c_valid, '0') <> '2'), 0) end) "
            "when a.l_today_deal_amount + a.l_total_deal_amount = 0 then 0 "
            "when a.c_entrust_direction in ('V', 'W', 'X', 'Y') then (a.en_today_deal_balance + "
            "a.en_total_deal_balance) / (case when nvl(c.en_multiple, 0) = 0 then 1 else c.en_multiple end) / "
            "(a.l_today_deal_amount + a.l_total_deal_amount) "
            "else (a.en_today_deal_balance + a.en_total_deal_balance) / (a.l_today_deal_amount + a.l_total_deal_amount) "
            "end en_avg_price, a.en_profit_ratio * 100 en_profit_ratio, 0 l_pay_date, 0 en_fee_ratio, "
            "d.l_end_date l_calend_date, case when instr(nvl(d.c_publisher_operation_type, ' '), '1') > 0 then "
            "d.l_publisher_operation_date when instr(nvl(d.c_investor_operation_type, ' '), '1') > 0 or "
            "instr(nvl(d.c_investor_operation_type, ' '), '2') > 0 then d.l_investor_operation_date else d.l_end_date "
            "end l_calend_xq_date, case when ") +
        exercise +
        QStringLiteral(" then '1' else '0' end c_xq_flag, case when d.c_pay_interest_type = '2' then (case when "
                       "nvl(d.en_pay_inteval, 0) = 0 then 0 else 1 / d.en_pay_inteval end) else d.en_exist_limite end "
                       "en_pay_inteval, nvl(d.c_yield_ratio_type, '1') c_yield_ratio_type, a.l_begin_date "
                       "l_instr_begin_date, a.l_end_date l_instr_end_date, ") +
        convexity + QStringLiteral(" convexity, ") + maturityColumn + QStringLiteral(" en_maturity, ") + adjusted +
        QStringLiteral(" en_maturity_adjust from tinstructionstock a join tstockinfo b on a.l_date = b.l_date and "
                       "a.vc_inter_code = b.vc_inter_code left join tfuturesinfo c on c.l_date = a.l_date and "
                       "c.vc_inter_code = a.vc_inter_code left join tbondproperty d on d.vc_inter_code = "
                       "a.vc_inter_code left join tissuer e on b.l_company_id = e.l_issuer_id where a.l_date = ") +
        QString::number(Date) +
        QStringLiteral(" and a.c_amount_balance_flag in ('0', '1', '2') and a.l_daily_instruction_no = ") +
        QString::number(DailyNo) + QStringLiteral(" and a.l_index_daily_modify = ") + QString::number(ModifyIndex) +
        QStringLiteral(" order by a.vc_inter_code");
    // Times closing, setting the text and opening together; the log line gives the statement with
    // its milliseconds, so a slow load can be traced to its SQL.
    QElapsedTimer clock;
    clock.start();
    kwqryStocks->Close();
    kwqryStocks->SetSQLText(sql);
    kwqryStocks->Open();
    WriteDebugLog(QStringLiteral("[RefreshInstrStocks]证券刷新:") + sql + QStringLiteral("\r\n耗时：") +
                  QString::number(clock.elapsed()) + QStringLiteral(" 毫秒"));
    if (!stockColumnsSet_) {
        stockColumnsSet_ = true;
        dsStocks->Text = [this](int Row, const QString& Field, const QString& Value) {
            const int list = CurrentRow();
            // No current row, or an account of 0, falls back to the general business date instead
            // of the account's.
            const int fund = list >= 0 ? RowText(list, "l_fund_id").toInt() : 0;
            return InstrStockText(*dsStocks, Row, Field, Value, fund == 0 ? GetBusinessDate() : GetFundBusinessDate(fund));
        };
        RestoreGridLayout(dbgdStocks, kLayoutFile, GridSection(dbgdStocks));
        // The earlier pass of FillDetailEdits could not switch the columns that depend on the
        // class, so it is repeated now that they exist. It runs after the stored layout is
        // restored, so the class has the last word.
        if (CurrentRow() >= 0)
            FillDetailEdits(CurrentRow());
    }
}

// Date, number and index pick one version of the instruction. The ratio is stored as a fraction,
// so 0.9 is shown as 90. A bond needs a security record of the same date to be listed, while a
// missing bond property only leaves the trustee empty.
void TfrmInstrFlowApprove::LoadMortgageBonds(int DailyNo, int ModifyIndex, int Date)
{
    kwqryMortagage->Close();
    kwqryMortagage->SetSQLText(
        QStringLiteral("select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, b.vc_report_code, "
                       "b.vc_stock_name, a.en_ratio * 100 en_ratio, a.l_mortagage_amount, c.c_trustee from "
                       "tinstructionhgmortagage a join tstockinfo b on b.l_date = a.l_date and b.vc_inter_code = "
                       "a.vc_inter_code left join tbondproperty c on c.vc_inter_code = a.vc_inter_code where a.l_date = ") +
        QString::number(Date) + QStringLiteral(" and a.l_daily_instruction_no = ") + QString::number(DailyNo) +
        QStringLiteral(" and a.l_index_daily_modify = ") + QString::number(ModifyIndex) +
        QStringLiteral(" order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code"));
    kwqryMortagage->Open();
    if (!mortgageColumnsSet_) {
        mortgageColumnsSet_ = true;
        dsMortagage->Text = [this](int Row, const QString& Field, const QString& Value) {
            return MortgageText(*dsMortagage, Row, Field, Value);
        };
        RestoreGridLayout(dbgrdhMortagage, kLayoutFile, GridSection(dbgrdhMortagage));
    }
}

void TfrmInstrFlowApprove::tbsInstrStockShow()
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty())
        return;
    // Uses the instruction the panel shows, through its edits, so page and panel agree even if the
    // current row has moved without being selected.
    LoadInstrStocks(DetailEdit(QStringLiteral("ledtInstrNo"))->text().toInt(),
                    DetailEdit(QStringLiteral("ledtModifyIndex"))->text().toInt(), detailDate_);
}

void TfrmInstrFlowApprove::tsInstrMortagageShow()
{
    if (!kwqryInstrInfo->Active() || kwqryInstrInfo->IsEmpty()) {
        kwqryMortagage->Close();
        return;
    }
    LoadMortgageBonds(DetailEdit(QStringLiteral("ledtInstrNo"))->text().toInt(),
                      DetailEdit(QStringLiteral("ledtModifyIndex"))->text().toInt(), detailDate_);
    // Taking the focus also makes this grid FLastGrid, so printing and the column chooser then
    // work on the mortgage bonds.
    dbgrdhMortagage->setFocus();
}

// Shared by the four filter boxes, the query button and F5. If a reload is not allowed at the
// moment, the new ticks stay and take effect with the next one.
void TfrmInstrFlowApprove::chkListAcceptedClick()
{
    if (!MayReload(true))
        return;
    RefreshInstrList(0);
}

// Runs only on a click by the user. The choice is stored at once and not when the form closes.
void TfrmInstrFlowApprove::chkAutoRefreshClick()
{
    const bool on = chkAutoRefresh->isChecked();
    WriteOperatorValue(QStringLiteral("InstrApprove"), QStringLiteral("CanRefreshTime"),
                       on ? QStringLiteral("1") : QStringLiteral("0"));
    spedtInterval->setEnabled(on);
    spedtInterval->setStyleSheet(on ? QString() : QStringLiteral("background: palette(button)"));
    if (on && spedtInterval->value() > 0)
        tmrAutoRefresh->start();
    else
        tmrAutoRefresh->stop();
}

void TfrmInstrFlowApprove::spedtIntervalChange()
{
    // Seconds to milliseconds: 60 gives 60000. A QTimer with interval 0 would time out on every
    // pass of the event loop, so 0 has to stop it below.
    tmrAutoRefresh->setInterval(spedtInterval->value() * 1000);
    // An interval of 0 never fires.
    if (spedtInterval->value() == 0)
        tmrAutoRefresh->stop();
    else if (chkAutoRefresh->isChecked() && !tmrAutoRefresh->isActive())
        tmrAutoRefresh->start();
    WriteOperatorValue(QStringLiteral("InstrApprove"), QStringLiteral("RefreshTime"),
                       QString::number(spedtInterval->value()));
}

void TfrmInstrFlowApprove::tmrAutoRefreshTimer()
{
    // Passes false, so a tick of the timer is dropped only for a modal, inactive or hidden window.
    // A dropped tick is not made up for; the next one tries again.
    if (!MayReload(false))
        return;
    RefreshInstrList(1);
}

void TfrmInstrFlowApprove::btnPassClick()
{
    // These row numbers stay valid through the whole run, because the list is not reloaded before
    // the end.
    QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        ShowMessageBox(QStringLiteral("没有选择待审批的指令"), kTip);
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("确定通过吗?"), kTip))
        return;
    const bool single = rows.size() == 1;
    int failed = 0;
    QString reason;
    const int before = CurrentRow();
    try {
        const TQuietRows quiet(loading_);
        // Goes from the bottom row to the top, so the run ends on the topmost selected row. MoveTo
        // keeps the selection and TQuietRows keeps the details from loading at each step.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            const int r = *it;
            MoveTo(r);
            // A version that has since been modified can no longer be decided. It counts as failed
            // without asking the service.
            if (RowText(r, "c_instruction_status") == QLatin1String("2")) {
                ++failed;
                continue;
            }
            const int no = RowText(r, "l_daily_instruction_no").toInt();
            const int index = RowText(r, "l_index_daily_modify").toInt();
            QString refused;
            // A true result means the approval is not possible, and refused then holds the reason.
            if (instructions::CheckFlowApproveEnable(no, index, RowText(r, "l_date").toInt(), refused,
                                                     RowText(r, "c_busin_class"), false)) {
                ++failed;
                reason = refused;
                continue;
            }
            // A batch was enabled by menu right alone, so each row is checked here. A single row
            // already met the rule when its buttons were enabled.
            if (!single && !MeetsSingleRowRule(RowState(r))) {
                ++failed;
                continue;
            }
            QString failure;
            // "3" is the code for passing, and no reason goes with it. In a batch a later failure
            // text replaces an earlier one, but only a single run shows the text.
            if (!instructions::FlowApprove(no, index, QStringLiteral("3"), QString(), 0, &failure)) {
                ++failed;
                reason = failure;
            }
        }
    } catch (const std::exception& e) {
        // The guard inside the try block is already gone when the handler runs, so the move back
        // needs one of its own.
        MoveQuietly(before);
        ShowMessageBox(QString::fromUtf8(e.what()), kTip);
        return;
    }
    if (single && failed == 1) {
        // The service's refusal is shown; the list stays as it was.
        if (CurrentRow() != before)
            dsInstrInfoDataChange();
        if (!reason.isEmpty())
            ShowMessageBox(reason, kTip);
        return;
    }
    if (single)
        ShowMessageBox(QStringLiteral("指令序号为") + RowText(rows.front(), "l_daily_instruction_no") +
                           QStringLiteral("的指令流程审批成功。"),
                       kTip);
    else
        ShowMessageBox(PassSummary(int(rows.size()), failed), kTip);
    // Picks the row to stand on after the reload. If passed rows stay listed, that is the next
    // one: from row 2 on to 3. If they are hidden, row 2 disappears and its successor moves up to
    // position 2, so the number stays.
    int at = rows.front();
    if (chkListAccepted->isChecked())
        ++at;
    MoveQuietly(std::min(at, kwqryInstrInfo->RecordCount() - 1));
    RefreshInstrList(0);
    UpdatePendingCaption();
}

void TfrmInstrFlowApprove::btnRefuseClick()
{
    QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        ShowMessageBox(QStringLiteral("没有选择待审批的指令"), kTip);
        return;
    }
    // Same idea as after a pass, but measured from the current row and taken before the run moves
    // it. Refused rows that stay listed push the position one further.
    int at = CurrentRow();
    if (chkListRefused->isChecked())
        ++at;
    // Parameter 10305 selects the dialog: "1" asks only yes or no, "3" demands a reason, and any
    // other value, the default "2" included, offers a reason that may stay empty.
    const QString mode = GetSysParameterText(10305, QStringLiteral("2")).trimmed();
    if (mode == QLatin1String("1")) {
        if (!ShowYesNoBox(1, QStringLiteral("确定拒绝吗?"), kTip))
            return;
    } else {
        TfrmReasonDlg dlg(this);
        dlg.SetCaption(QStringLiteral("确定拒绝吗?"));
        dlg.SetLabel(QStringLiteral("拒绝原因:"));
        dlg.Section = QStringLiteral("InstrFlow_Approve");
        dlg.Prefix = QStringLiteral("RefuseReason");
        dlg.CountKey = QStringLiteral("RefuseReasonCount");
        dlg.ReasonOptional = mode != QLatin1String("3");
        // Starts with the reason given last time, so a series of refusals needs it typed only
        // once. The text is forgotten when the form closes.
        dlg.displayreason->setText(FRefuseReason);
        if (dlg.exec() != QDialog::Accepted)
            return;
        FRefuseReason = dlg.Reason();
    }
    const bool single = rows.size() == 1;
    int failed = 0;
    QString failure;
    const int before = CurrentRow();
    try {
        const TQuietRows quiet(loading_);
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            const int r = *it;
            MoveTo(r);
            if (RowText(r, "c_instruction_status") == QLatin1String("2")) {
                ++failed;
                continue;
            }
            // As in the pass run, the rule is checked per row only for a batch. The separate
            // feasibility check of the pass run has no counterpart here.
            if (!single && !MeetsSingleRowRule(RowState(r))) {
                ++failed;
                continue;
            }
            // "4" is the code for refusing. All rows of a batch get the same reason.
            if (!instructions::FlowApprove(RowText(r, "l_daily_instruction_no").toInt(),
                                           RowText(r, "l_index_daily_modify").toInt(), QStringLiteral("4"), FRefuseReason, 0,
                                           &failure))
                ++failed;
        }
    } catch (const std::exception& e) {
        MoveQuietly(before);
        ShowMessageBox(QString::fromUtf8(e.what()), kTip);
        return;
    }
    if (single && failed == 1) {
        // A refusal the service turned down is not reported as done.
        if (CurrentRow() != before)
            dsInstrInfoDataChange();
        if (!failure.isEmpty())
            ShowMessageBox(failure, kTip);
        return;
    }
    // A successful single refusal gives no message; the reloaded list shows the result.
    if (!single)
        ShowMessageBox(RefuseSummary(int(rows.size()), failed), kTip);
    MoveQuietly(std::min(at, kwqryInstrInfo->RecordCount() - 1));
    RefreshInstrList(0);
    UpdatePendingCaption();
}

void TfrmInstrFlowApprove::btnQueryClick()
{
    // The dialog works on a copy of the last conditions. Unless it returns 1 with rows still
    // present, the stored rows and the filter text stay as they were, so a cancelled dialog
    // changes nothing.
    TConditionPacket rows = FConditionRows;
    if (ShowFlowApproveQry(rows, 1) != 1 || !rows)
        return;
    FConditionRows = *rows;
    FConditionText = BuildConditionText(FConditionRows);
    RefreshInstrList(0);
}

void TfrmInstrFlowApprove::btnPrintPreviewClick()
{
    // Clicking the button takes the focus away from the grid, so the grid used last is remembered.
    // Before any grid had the focus, the list is taken.
    QTableView* grid = FLastGrid ? FLastGrid : dbgdInstrInfo;
    const auto* model = static_cast<const TDataGridModel*>(grid->model());
    if (!model->DataSet() || !model->DataSet()->Active() || model->DataSet()->IsEmpty())
        return;
    const int row = CurrentRow();
    // The selection is cleared for the preview, but the current row stays and is selected again
    // afterwards. A multiple selection therefore comes back as one row.
    if (grid == dbgdInstrInfo)
        dbgdInstrInfo->clearSelection();
    TGridPrinter printer(this);
    printer.DBGridEh = grid;
    printer.Landscape = true;
    printer.Title = {grid == dbgdRisk ? QStringLiteral("指令审批触发的风控") : QStringLiteral("指令审批")};
    printer.Preview(this);
    if (grid == dbgdInstrInfo && row >= 0) {
        SelectOnly(row);
        // The current row did not change, so no signal arrives; the buttons and details need this
        // direct call.
        dsInstrInfoDataChange();
    }
}

void TfrmInstrFlowApprove::btnSelectFieldsClick()
{
    QTableView* grid = FLastGrid ? FLastGrid : dbgdInstrInfo;
    // A grid whose dataset has not been opened yet may have no columns, and the chooser would have
    // nothing to offer.
    if (grid->model() && grid->model()->columnCount() > 0)
        ShowColumnChooser(grid, true, false);
}

void TfrmInstrFlowApprove::btnExportClick()
{
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    // Exports the list whichever grid had the focus, unlike printing and the column chooser.
    // Cancelling the file choice ends the method.
    if (ChooseGridExportFile(this, file, kind))
        ExportGridToFile(dbgdInstrInfo, file, kind);
}

void TfrmInstrFlowApprove::popInstructionDetailPopup()
{
    const QList<int> rows = SelectedRows();
    // The menu item concerns one instruction, so several selected rows disable it.
    if (rows.size() >= 2) {
        miInstrDetail->setEnabled(false);
        return;
    }
    int row = CurrentRow();
    // With Ctrl-clicks the current row can differ from the only selected one. The selected row is
    // made current, and its details load as usual, because loading_ is not held here.
    if (rows.size() == 1 && row != rows.front()) {
        MoveTo(rows.front());
        row = rows.front();
    }
    const QString busin = row >= 0 ? RowText(row, "c_busin_class") : QString();
    const QString dir = row >= 0 ? RowText(row, "vc_entrustdir_name") : QString();
    // The length tests are needed: contains is true for an empty text and for longer parts such as
    // "34", and both would enable the item. Class "2" with direction "5" passes, class "2" with an
    // empty direction does not.
    miInstrDetail->setEnabled(row >= 0 && busin.size() == 1 && QStringLiteral("2ZON").contains(busin) && dir.size() == 1 &&
                              QStringLiteral("3456cd").contains(dir));
}

void TfrmInstrFlowApprove::miInstrDetailClick()
{
    const int row = CurrentRow();
    if (row >= 0 && RowText(row, "c_market_no") == QLatin1String("5"))
        ShowMessageBox(QStringLiteral("显示指令明细信息失败！"), kTip);
}

bool TfrmInstrFlowApprove::eventFilter(QObject* Watched, QEvent* Event)
{
    // The last grid stays remembered when the focus moves on to a button, which is what printing
    // and the column chooser build on.
    if (Event->type() == QEvent::FocusIn)
        for (QTableView* g : {dbgdInstrInfo, dbgdRisk, dbgdStocks, dbgrdhMortagage})
            if (Watched == g)
                FLastGrid = g;
    // On release the view has already moved its current row. Ctrl with an arrow key moves it
    // without selecting, and dsInstrInfoDataChange ignores an unselected row. The row is therefore
    // added to the selection first, without dropping rows already selected.
    if (Watched == dbgdInstrInfo && Event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
            key == Qt::Key_Home || key == Qt::Key_End) {
            const int row = CurrentRow();
            if (row >= 0)
                dbgdInstrInfo->selectionModel()->select(dsInstrInfo->index(row, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
            dsInstrInfoDataChange();
        }
    }
    // The filter only watches; every event goes on to the base class, so the grids still receive
    // their keys and focus changes.
    return TKwForm::eventFilter(Watched, Event);
}

}  // namespace bank
