/*
 * Lists confirmed deals in a grid fed by one SQL statement put together from parts. RefreshDeals
 * rebuilds the where text, joins it to the fixed select list, the current or history tables and
 * the advanced condition, opens the query and lays the columns out again. The grid model then
 * calls DealText to turn raw ids and codes into names, dates and formatted numbers. Buttons, the
 * rollback box, F5 and the timer all end in RefreshDeals, the last two by way of AutoRefresh.
 */
#include "otc/openfund/outdealquery.h"

#include "otc/openfund/openfundqrydlgs.h"
#include "otc/openfund/openfundrules.h"
#include "otc/openfund/otccaptions.h"

#include "bank/frame/dealgrid.h"
#include "framework/data/common/refnames.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "orders/posttrade/sqltextview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace otc {

namespace {

constexpr uint8_t kS = kwfield::ftString;
// Field names are the upper-case forms of the aliases in the select list, so a column added here
// needs an alias there too. The trailing false marks a column as hidden, and LayoutColumns applies
// that flag again after each reload.
const TDataGridColumn kColumns[] = {
    {"L_DATE", kS, 0, "当前日期"},
    {"L_CONFIRM_DATE", kS, 0, "确认操作日期"},
    {"L_TIME", kS, 0, "确认操作时间"},
    {"L_DEAL_DATE", kS, 0, "TA确认日期"},
    {"L_SETTLE_DATE", kS, 0, "到账日期"},
    {"L_CONFIRM_NO", kS, 0, "成交确认号"},
    {"L_EXECCONFIRM_NO", kS, 0, "执行确认号"},
    {"L_DAILY_INSTRUCTION_NO", kS, 0, "指令序号"},
    {"L_INDEX_DAILY_MODIFY", kS, 0, "指令修改次序", "", 0, false},
    {"VC_FUND_CODE", kS, 0, "账户代码", "", 0, false},
    {"VC_FUND_NAME", kS, 0, "账户名称"},
    {"VC_FUND_NO", kS, 0, "账户编号", "", 0, false},
    {"L_FUND_ID", kS, 0, "账户序号", "", 0, false},
    {"L_ASSET_ID", kS, 0, "单元名称"},
    {"VC_COMBI_NO", kS, 0, "组合编号", "", 0, false},
    {"L_BASECOMBI_ID", kS, 0, "组合序号", "", 0, false},
    {"C_INVEST_TYPE", kS, 0, "投资类型"},
    {"C_MARKET_NO", kS, 0, "交易市场"},
    {"VC_REPORT_CODE", kS, 0, "证券代码"},
    {"VC_STOCK_NAME", kS, 0, "证券名称"},
    {"VC_RIC_CODE", kS, 0, "RIC", "", 0, false},
    {"VC_BLOOMBERG_CODE", kS, 0, "Bloomberg", "", 0, false},
    {"VC_CUSIP_CODE", kS, 0, "CUSIP", "", 0, false},
    {"VC_SEDOL_CODE", kS, 0, "SEDOL", "", 0, false},
    {"VC_INTERNATIONAL_CODE", kS, 0, "ISIN", "", 0, false},
    {"C_ENTRUST_DIRECTION", kS, 0, "委托方向"},
    {"EN_BALANCE", kS, 0, "金额"},
    {"EN_CBALANCE", kS, 0, "定金金额"},
    {"EN_AMOUNT", kS, 0, "数量"},
    {"EN_PRICE", kS, 0, "价格"},
    {"EN_FEE", kS, 0, "费用"},
    {"EN_FEE_RATIO", kS, 0, "费率(%)"},
    {"EN_INTEREST", kS, 0, "利息"},
    {"VC_ATTACHED_WARRANT_CODE", kS, 0, "附送权证代码"},
    {"VC_ATTACHED_WARRANT_NAME", kS, 0, "附送权证名称"},
    {"EN_WARRANT_AMOUNT", kS, 0, "附送权证数量"},
    {"L_WARRANT_COMBI", kS, 0, "附送权证组合"},
    {"C_EXCEED_FLAG", kS, 0, "巨额赎回标志"},
    {"L_RIVAL_ID", kS, 0, "交易对手"},
    {"C_SETTLE_TYPE", kS, 0, "结算方式"},
    {"C_FEE_DEAL_TYPE", kS, 0, "手续费处理方式"},
    {"VC_STOCKHOLDER_ID", kS, 0, "股东"},
    {"VC_SEAT_ID", kS, 0, "席位"},
    {"L_BUSIN_FLAG", kS, 0, "业务类别"},
    {"VC_APPROVE_STATUS", kS, 0, "审批状态", "", 0, false},
    {"L_DIRECT_OPERATOR", kS, 0, "下达人员", "", 0, false},
    {"L_APPROVE_OPERATOR", kS, 0, "审批人员", "", 0, false},
    {"L_APPLY_OPERATOR_NO", kS, 0, "执行人员", "", 0, false},
    {"L_OPERATOR_NO", kS, 0, "成交人员", "", 0, false},
    {"C_DEAL_STATUS", kS, 0, "执行状态", "", 0, false},
    {"C_INTRUCTION_STAUT", kS, 0, "指令状态", "", 0, false},
    {"C_STATUS", kS, 0, "状态"},
    {"L_DIRECT_DATE", kS, 0, "下达日期", "", 0, false},
    {"L_APPROVE_DATE", kS, 0, "审批日期", "", 0, false},
};

}  // namespace

// The controls have to exist first, since RefreshDeals reads the rollback box and the grid. The
// statement parts must also be set before it runs, because the first load happens right here,
// before the form is shown.
TOutDealQueryForm::TOutDealQueryForm(QWidget* Owner, const QString& Mode) : TKwForm(Owner), FMode(Mode)
{
    setupUi();
    // Several ids are selected more than once under different aliases so that each grid column has
    // a field of its own. The fund id, for instance, comes as l_fund_id, vc_fund_name and
    // vc_fund_no, and DealText turns the last two into a name and a code. The approving operator
    // likewise returns as vc_approve_status, where nvl makes a null 0 and so "无需审批".
    FSelect = QStringLiteral(
        "select a.VC_INTER_CODE, d.l_asset_id, a.l_deal_date, a.l_date, a.l_confirm_date, a.l_settle_date, "
        "a.l_index_daily_modify, a.l_time, a.l_confirm_no, a.l_execconfirm_no, a.l_daily_instruction_no, a.l_fund_id, "
        "tf.vc_fund_code, a.l_basecombi_id, a.c_invest_type, b.c_market_no, b.vc_report_code, b.vc_stock_name, "
        "b.vc_ric_code, b.vc_bloomberg_code, b.vc_cusip_code, b.vc_sedol_code, b.vc_international_code, "
        "a.c_entrust_direction, a.vc_in_intercode, a.vc_in_intercode vc_inter_name, a.en_balance, a.en_cbalance, "
        "a.en_amount, a.en_price, a.en_fee, a.en_fee_ratio, a.en_interest, a.vc_attached_warrant_code, "
        "a.vc_attached_warrant_code vc_attached_warrant_name, a.en_warrant_amount, a.l_warrant_combi, a.c_exceed_flag, "
        "a.l_rival_id, a.c_settle_type, a.c_fee_deal_type, a.vc_stockholder_id, a.vc_seat_id, a.l_busin_flag, "
        "a.l_operator_no, a.l_fund_id vc_fund_name, a.l_fund_id vc_fund_no, a.l_basecombi_id vc_combi_name, "
        "a.l_basecombi_id vc_combi_no, a.l_operator_no l_apply_operator_no, nvl(tn.l_direct_operator, 0) "
        "l_direct_operator, nvl(tn.l_direct_date, 0) l_direct_date, nvl(tn.l_approve_operator, 0) l_approve_operator, "
        "nvl(tn.l_approve_date, 0) l_approve_date, nvl(tn.l_approve_operator, 0) vc_approve_status, a.c_status, "
        "tn.C_DEAL_EXECUTE_STATUS c_deal_status, '1' c_intruction_staut ");
    // Both table lists use the same aliases, so the select list and the where text fit either one.
    // Only the security and instruction tables change for history; toutconfirm serves both.
    FFrom = QStringLiteral(" from toutconfirm a, tstockinfo b, tcombi d, tfundinfo tf, tinstruction tn ");
    FFromHistory = QStringLiteral(" from toutconfirm a, thisstockinfo b, tcombi d, tfundinfo tf, thisinstruction tn ");
    RefreshDeals();
}

TOutDealQueryForm::~TOutDealQueryForm()
{
    try {
        // A form that was never shown has not loaded its stored layout, and saving then would
        // overwrite the user's layout with the defaults. The exception is logged here because one
        // leaving a destructor would end the program.
        if (layoutRestored_)
            SaveGridLayout(dbgrdhOutDeal, QStringLiteral("otcdesk"), QStringLiteral("outdealquery"));
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
}

void TOutDealQueryForm::setupUi()
{
    setObjectName(QStringLiteral("OutDealQueryForm"));
    SetCaption(QStringLiteral("成交查询"));
    auto* col = new QVBoxLayout(Client());
    col->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 2, 4, 2);
    const auto button = [&](const char* Name, const char* Text) {
        auto* b = new QPushButton(QString::fromUtf8(Text), Client());
        b->setObjectName(QLatin1String(Name));
        bar->addWidget(b);
        return b;
    };
    bar->addStretch();
    btnAdvQuery = button("btnAdvQuery", "高级查询");
    btnPrint = button("btnPrint", "打印");
    btnExport = button("btnExport", "导出");
    btnQuery = button("btnQuery", "查询");
    btnSelectFields = button("btnSelectFields", "字段选择");
    col->addLayout(bar);
    kwqryOutDeal = new TKWQuery(this);
    kwqryOutDeal->setObjectName(QStringLiteral("kwqryOutDeal"));
    // RefreshDeals counts and searches the rows directly after Open, so the query has to be
    // finished by then.
    kwqryOutDeal->SetSyncReq(true);
    dsOutDeal = new TDataGridModel(kwqryOutDeal, this);
    dsOutDeal->Text = [this](int Row, const QString& F, const QString& V) { return DealText(Row, F, V); };
    // Reads the raw status, not the text DealText makes of it. An invalid QColor stands for no
    // special colour.
    dsOutDeal->Colour = [this](int Row) {
        return dsOutDeal->Raw(Row, QStringLiteral("c_status")).trimmed() == QLatin1String("2") ? QColor(Qt::red) : QColor();
    };
    auto* host = new QWidget(Client());
    dbgrdhOutDeal = MakeDataGrid(host, QStringLiteral("dbgrdhOutDeal"),
                                 {.model = dsOutDeal,
                                  .selection = QAbstractItemView::ExtendedSelection,
                                  .rowHeader = true,
                                  .rowHeight = 20,
                                  .fill = true});
    dbgrdhOutDeal->setItemDelegate(new TRowColourDelegate(dbgrdhOutDeal));
    InstallColumns(dbgrdhOutDeal, dsOutDeal, kColumns);
    dbgrdhOutDeal->setSortingEnabled(true);
    col->addWidget(host, 1);
    // The sum line: the caption, the deals counted, the money and units summed.
    TDBGridEhFeatures* sums = TDBGridEhFeatures::Of(dbgrdhOutDeal);
    sums->FooterRowCount = 1;
    sums->SetColumnFooter(QStringLiteral("L_DATE"), {TFooterValueType::fvtStaticText, {}, QStringLiteral("汇总：")});
    sums->SetColumnFooter(QStringLiteral("L_TIME"), {TFooterValueType::fvtCount, QStringLiteral("共#,##0条"), {}});
    // Footer formats are independent of the cell formats in DealText: units show three decimals in
    // a cell but none in the sum, prices four in a cell and two in the sum.
    for (const auto& [field, format] :
         {std::pair{"EN_BALANCE", "#,##0.00"}, std::pair{"EN_CBALANCE", "#,##0.00"}, std::pair{"EN_AMOUNT", "#,##0"},
          std::pair{"EN_PRICE", "#,##0.00"}, std::pair{"EN_FEE", "#,##0.00"}})
        sums->SetColumnFooter(QLatin1String(field), {TFooterValueType::fvtSum, QLatin1String(format), {}});
    sums->ApplyFooter();
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 2, 4, 2);
    chkShowRollback = new QCheckBox(QStringLiteral("显示已回溯"), Client());
    chkShowRollback->setObjectName(QStringLiteral("chkShowRollback"));
    chkShowRollback->setStyleSheet(QStringLiteral("color: red"));
    // The run of blanks in the caption is the room into which PlaceInCaptionGap sets the seconds
    // box, so changing the caption's spacing moves that box.
    chkAutoRefresh = new QCheckBox(QStringLiteral("自动刷新 频率        秒"), Client());
    chkAutoRefresh->setObjectName(QStringLiteral("chkAutoRefresh"));
    seInterval = new QSpinBox(Client());
    seInterval->setObjectName(QStringLiteral("seInterval"));
    seInterval->setRange(0, 999);
    seInterval->setValue(60);
    seInterval->setEnabled(false);
    bottom->addWidget(chkShowRollback);
    bottom->addWidget(chkAutoRefresh);
    PlaceInCaptionGap(chkAutoRefresh, seInterval, bottom);
    bottom->addStretch();
    col->addLayout(bottom);
    tmrRefresh = new QTimer(this);
    // Matches the 60 seconds set in seInterval above. It has to be set by hand because
    // valueChanged is connected only further down and misses that first setValue.
    tmrRefresh->setInterval(60000);
    const auto action = [this](const char* Name, const QKeySequence& Key) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(Name));
        a->setShortcut(Key);
        // The keys work only while the focus is inside this form, so other open forms can use F5
        // for themselves.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    actRefresh = action("actRefresh", QKeySequence(Qt::Key_F5));
    actShowSql = action("actShowSql", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    // Wraps a handler so that an exception ends in a message box, since Qt does not support
    // exceptions leaving a slot. The handler is captured by value because the wrapper outlives
    // this call.
    const auto guarded = [](auto Handler) {
        return [Handler] {
            try {
                Handler();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        };
    };
    connect(actRefresh, &QAction::triggered, this, guarded([this] { AutoRefresh(); }));
    connect(tmrRefresh, &QTimer::timeout, this, guarded([this] { AutoRefresh(); }));
    connect(btnQuery, &QPushButton::clicked, this, guarded([this] { RefreshDeals(); }));
    connect(btnAdvQuery, &QPushButton::clicked, this, [this] { btnAdvQueryClick(); });
    // clicked comes only from the user, so setting the box in code does not reload the list.
    connect(chkShowRollback, &QCheckBox::clicked, this, guarded([this] {
                if (isVisible())
                    RefreshDeals();
            }));
    // toggled also follows a change made in code, which keeps the seconds box and the timer in
    // step with the check mark. With the seconds at 0 the timer stays stopped even when the box is
    // checked.
    connect(chkAutoRefresh, &QCheckBox::toggled, this, [this](bool On) {
        seInterval->setEnabled(On);
        if (On && seInterval->value() > 0)
            tmrRefresh->start();
        else
            tmrRefresh->stop();
    });
    connect(seInterval, &QSpinBox::valueChanged, this, [this](int Seconds) {
        // An interval of 0 stops the automatic reload.
        tmrRefresh->setInterval(Seconds * 1000);
        // The stop must follow setInterval: a running QTimer with interval 0 would fire on every
        // pass of the event loop. For other values, 5 for example gives 5000 ms, and the timer
        // starts only if the box is checked.
        if (Seconds == 0)
            tmrRefresh->stop();
        else if (chkAutoRefresh->isChecked())
            tmrRefresh->start();
    });
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        // Nothing is printed from a closed or empty query.
        if (!kwqryOutDeal->Active() || kwqryOutDeal->IsEmpty())
            return;
        TGridPrinter printer(this);
        printer.DBGridEh = dbgrdhOutDeal;
        printer.Landscape = true;
        printer.Preview(this);
    });
    connect(btnExport, &QPushButton::clicked, this, guarded([this] {
                // The guard looks at columns, not rows, so a list without deals gets as far as the
                // file dialog.
                if (dsOutDeal->columnCount() == 0)
                    return;
                QString op, name;
                GetOperatorNo(op);
                GetOperatorName(op, name);
                QString file = QStringLiteral("开放式基金成交信息_") + name;
                TGridExportKind kind = TGridExportKind::Xlsx;
                if (ChooseGridExportFile(this, file, kind))
                    ExportGridToFile(dbgrdhOutDeal, file, kind);
            }));
    connect(btnSelectFields, &QPushButton::clicked, this, [this] { ShowColumnChooser(dbgrdhOutDeal, true, false); });
    connect(actShowSql, &QAction::triggered, this, [this] {
        // Ignored while a modal dialog is open or another window is active, so the statement does
        // not pop up over unrelated work.
        if (QApplication::activeModalWidget() || !window()->isActiveWindow())
            return;
        orders::ShowSqlText(kwqryOutDeal->SQLText(), this);
    });
}

void TOutDealQueryForm::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns, and must not reload the layout. The flag makes this a one-time step and also
    // permits the destructor to save. LayoutColumns follows the restore because the stored layout
    // may show columns that the mode takes away.
    if (!layoutRestored_ && !e->spontaneous()) {
        layoutRestored_ = true;
        RestoreGridLayout(dbgrdhOutDeal, QStringLiteral("otcdesk"), QStringLiteral("outdealquery"));
        LayoutColumns();
    }
}

// Modes A and B lose the whole list a. Mode C keeps the warrant, shareholder and seat columns, and
// mode D keeps the fee ratio, the rival and the settle type. Any other mode loses only the two
// names in r. InvestType false takes C_INVEST_TYPE away in addition, whatever the mode.
QStringList TOutDealQueryForm::RemovedColumns(const QString& Mode, bool InvestType)
{
    QStringList r = {QStringLiteral("VC_IN_INTERCODE"), QStringLiteral("VC_INTER_NAME")};
    const QStringList a = {QStringLiteral("EN_CBALANCE"),
                           QStringLiteral("EN_FEE_RATIO"),
                           QStringLiteral("VC_ATTACHED_WARRANT_CODE"),
                           QStringLiteral("VC_ATTACHED_WARRANT_NAME"),
                           QStringLiteral("EN_WARRANT_AMOUNT"),
                           QStringLiteral("L_WARRANT_COMBI"),
                           QStringLiteral("L_RIVAL_ID"),
                           QStringLiteral("C_SETTLE_TYPE"),
                           QStringLiteral("C_FEE_DEAL_TYPE"),
                           QStringLiteral("VC_STOCKHOLDER_ID"),
                           QStringLiteral("VC_SEAT_ID")};
    if (Mode == QLatin1String("A") || Mode == QLatin1String("B"))
        r += a;
    else if (Mode == QLatin1String("C"))
        r += {QStringLiteral("EN_CBALANCE"), QStringLiteral("EN_FEE_RATIO"), QStringLiteral("L_RIVAL_ID"),
              QStringLiteral("C_SETTLE_TYPE"), QStringLiteral("C_FEE_DEAL_TYPE")};
    else if (Mode == QLatin1String("D"))
        r += {QStringLiteral("EN_CBALANCE"),
              QStringLiteral("VC_ATTACHED_WARRANT_CODE"),
              QStringLiteral("VC_ATTACHED_WARRANT_NAME"),
              QStringLiteral("EN_WARRANT_AMOUNT"),
              QStringLiteral("L_WARRANT_COMBI"),
              QStringLiteral("C_FEE_DEAL_TYPE"),
              QStringLiteral("VC_STOCKHOLDER_ID"),
              QStringLiteral("VC_SEAT_ID")};
    if (!InvestType)
        r << QStringLiteral("C_INVEST_TYPE");
    return r;
}

// Rebuilt at each refresh because it depends on the rollback box and the rights text. The joins
// are inner ones: a deal appears only if its security row of the same l_date, its fund, its
// combination and its instruction with the same modification index are all found. Both
// placeholders are filled in one arg call, so a percent sign inside one value is not taken for the
// other placeholder.
void TOutDealQueryForm::BuildWhere()
{
    FWhere = QStringLiteral(
                 " where a.c_busin_pro_type <> '1' and %1 and a.vc_inter_code = b.vc_inter_code and a.l_date = b.l_date "
                 "and a.l_fund_id = tf.l_fund_id and a.l_daily_instruction_no = tn.l_daily_instruction_no "
                 "and a.l_index_daily_modify = tn.l_index_daily_modify and a.l_fund_id = d.l_fund_id "
                 "and a.l_basecombi_id = d.l_combi_id and a.c_busin_class in ('%2') ")
                 .arg(chkShowRollback->isChecked() ? QStringLiteral("a.c_status in ('1', '2')")
                                                   : QStringLiteral("a.c_status = '1'"),
                      FMode);
    QString limit;
    GetRightLimitSQL(limit, QStringLiteral("a.l_basecombi_id"), QStringLiteral("3"), QStringLiteral("1"), QString());
    // A blank limit must not be appended, or the statement would end in a dangling "and".
    if (!limit.trimmed().isEmpty())
        FWhere += QStringLiteral(" and ") + limit;
}

// Needs BuildWhere to have run. FCondition is empty until an advanced query is confirmed and is
// joined on without a separator, so it has to bring its own leading "and".
QString TOutDealQueryForm::QueryText() const
{
    return FSelect + (FHistory ? FFromHistory : FFrom) + FWhere + FCondition;
}

// Reloads the list and returns to the deal that was current. Row numbers may change with a reload,
// so the deal is remembered by date and confirmation number, such as "20240105|17". An exception
// from Open passes to the caller, which either shows it or restores the old condition.
void TOutDealQueryForm::RefreshDeals()
{
    // Has to be read before Close, while the rows are still there.
    const QModelIndex current = dbgrdhOutDeal->currentIndex();
    const QString kept = current.isValid() ? dsOutDeal->Raw(current.row(), QStringLiteral("l_date")) + QLatin1Char('|') +
                                                 dsOutDeal->Raw(current.row(), QStringLiteral("l_confirm_no"))
                                           : QString();
    kwqryOutDeal->Close();
    BuildWhere();
    // The flag must be the same one QueryText uses to choose the tables, so both are set from
    // FHistory just before Open.
    kwqryOutDeal->SetQueryHis(FHistory);
    kwqryOutDeal->SetSQLText(QueryText());
    kwqryOutDeal->Open();
    LayoutColumns();
    if (kept.isEmpty())
        return;
    // Takes the first matching row and stops. If the deal is no longer in the result, no row is
    // picked; if several rows were selected before, only the current one is selected again.
    for (int r = 0; r < kwqryOutDeal->RecordCount(); ++r)
        if (dsOutDeal->Raw(r, QStringLiteral("l_date")) + QLatin1Char('|') +
                dsOutDeal->Raw(r, QStringLiteral("l_confirm_no")) ==
            kept) {
            dbgrdhOutDeal->selectionModel()->setCurrentIndex(dsOutDeal->index(r, 0), QItemSelectionModel::ClearAndSelect |
                                                                                         QItemSelectionModel::Rows);
            break;
        }
}

void TOutDealQueryForm::btnAdvQueryClick()
{
    // The dialog works on its own variable, and FConditions is assigned only once the new query
    // has run. Any answer other than 1 leaves the form as it was.
    TConditionPacket rows = FConditions;
    if (ShowOutDealAdvQry(rows, 1, this) != 1)
        return;
    // Both values are kept because the call below replaces the condition and is handed FHistory
    // too; the restore after a failure needs them as a pair.
    const QString beforeCondition = FCondition;
    const bool beforeHistory = FHistory;
    const QString today = GetSystemDateTime().date().toString(QStringLiteral("yyyyMMdd"));
    FCondition = ConditionTextOf(QStringLiteral(" and (1=1) "), QStringLiteral(" and "), *rows,
                                 QStringLiteral("a.L_CONFIRM_DATE"), today, FHistory);
    try {
        RefreshDeals();
        // Reached only if the refresh succeeded, so the next dialog does not open with conditions
        // that failed.
        FConditions = rows;
    } catch (const std::exception& e) {
        // Copied before the second refresh, whose own exception may not replace it. Condition and
        // history flag go back together, as QueryText combines them into one statement.
        const QString message = QString::fromUtf8(e.what());
        FCondition = beforeCondition;
        FHistory = beforeHistory;
        try {
            RefreshDeals();
        } catch (const std::exception&) {
            // The message below is the one that counts.
        }
        ShowMessageBox(message, QStringLiteral("提示"));
    }
}

// The query button, the rollback box and the constructor call RefreshDeals directly and so skip
// this menu check.
void TOutDealQueryForm::AutoRefresh()
{
    QString menu;
    GetActiveMenuNo(menu);
    if (menu.trimmed() == QLatin1String("1625") && isVisible())
        RefreshDeals();
}

// Called after every reload and after the stored layout is restored. Parameter 40301 falls back to
// "0" when unset, and "0" removes C_INVEST_TYPE.
void TOutDealQueryForm::LayoutColumns()
{
    // The table's visibility wins over a stored layout; the mode and the settings take some away.
    const QStringList removed = RemovedColumns(FMode, GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0"));
    // A column shows only if its table entry shows it and the mode does not remove it, so a mode
    // can hide a column but cannot reveal one.
    for (const TDataGridColumn& c : kColumns) {
        const QString field = QLatin1String(c.field);
        ShowColumn(dbgrdhOutDeal, field, c.shown && !removed.contains(field));
    }
}

std::optional<QString> TOutDealQueryForm::DealText(int Row, const QString& Field, const QString& Value) const
{
    Q_UNUSED(Row);
    const QString v = Value.trimmed();
    if (IsField(Field, "L_ASSET_ID"))
        return AssetName(v.toInt());
    // The unit name above is answered even for an empty query; every other field gives nothing
    // then.
    if (kwqryOutDeal->IsEmpty())
        return std::nullopt;
    if (IsField(Field, "L_DATE") || IsField(Field, "L_CONFIRM_DATE") || IsField(Field, "L_DEAL_DATE") ||
        IsField(Field, "L_SETTLE_DATE") || IsField(Field, "L_DIRECT_DATE") || IsField(Field, "L_APPROVE_DATE"))
        return IntDateCaption(v);
    if (IsField(Field, "L_TIME"))
        return IntTimeCaption(v);
    if (IsField(Field, "VC_FUND_NAME"))
        return FundName(v.toInt());
    // The cell holds the fund id under another alias. The code comes from the cached fund record,
    // and a missing cache or an unknown fund gives an empty cell.
    if (IsField(Field, "VC_FUND_NO")) {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        const RFundinfo* r = funds.get() ? funds->GetFund(v.toInt()) : nullptr;
        return r ? GbkDecode(r->FundCode) : QString();
    }
    // Both fields hold a combination id, which is first mapped to its asset unit; the text shown
    // is the unit's name.
    if (IsField(Field, "VC_COMBI_NO") || IsField(Field, "L_WARRANT_COMBI"))
        return AssetName(AssetOfCombi(v.toInt()));
    if (IsField(Field, "C_INVEST_TYPE"))
        return DictionaryName(40351, v, TNameFallback::Empty);
    // An unknown market falls back to its code, while the dictionary and operator fields here fall
    // back to an empty text.
    if (IsField(Field, "C_MARKET_NO")) {
        return MarketName(v, TNameFallback::Code);
    }
    // The direction's name is looked up together with the market, so the row's raw c_market_no is
    // read as well.
    if (IsField(Field, "C_ENTRUST_DIRECTION"))
        return DirectionName(dsOutDeal->Raw(Row, QStringLiteral("c_market_no")).trimmed(), v);
    if (IsField(Field, "EN_BALANCE") || IsField(Field, "EN_CBALANCE") || IsField(Field, "EN_FEE") ||
        IsField(Field, "EN_INTEREST") || IsField(Field, "EN_WARRANT_AMOUNT"))
        return bank::GroupedNumber(v.toDouble(), 2);
    if (IsField(Field, "EN_AMOUNT"))
        return bank::GroupedNumber(v.toDouble(), 3);
    if (IsField(Field, "EN_PRICE"))
        return bank::GroupedNumber(v.toDouble(), 4);
    // The two fields share the codes "1" and "2" but not their meaning: "1" reads "撤销" for the
    // redemption flag and "手工" for the settle type. Any other value, an empty one included, reads
    // "无".
    if (IsField(Field, "C_EXCEED_FLAG") || IsField(Field, "C_SETTLE_TYPE")) {
        const bool exceed = IsField(Field, "C_EXCEED_FLAG");
        if (v == QLatin1String("1"))
            return exceed ? QStringLiteral("撤销") : QStringLiteral("手工");
        if (v == QLatin1String("2"))
            return exceed ? QStringLiteral("顺延") : QStringLiteral("系统");
        return QStringLiteral("无");
    }
    if (IsField(Field, "L_RIVAL_ID"))
        return bank::RivalCaption(v);
    // The value is the approving operator's id with null made 0: operator 12 gives "审批通过", 0 gives
    // "无需审批".
    if (IsField(Field, "VC_APPROVE_STATUS"))
        return v.toInt() > 0 ? QStringLiteral("审批通过") : QStringLiteral("无需审批");
    if (IsField(Field, "L_DIRECT_OPERATOR") || IsField(Field, "L_APPROVE_OPERATOR") ||
        IsField(Field, "L_APPLY_OPERATOR_NO") || IsField(Field, "L_OPERATOR_NO")) {
        return OperatorName(v, TNameFallback::Empty);
    }
    if (IsField(Field, "C_DEAL_STATUS"))
        return DictionaryName(40311, v, TNameFallback::Empty);
    if (IsField(Field, "C_INTRUCTION_STAUT"))
        return DictionaryName(40308, v, TNameFallback::Empty);
    // An unknown status stays empty here, unlike the two flags above, which show "无".
    if (IsField(Field, "C_STATUS")) {
        if (v == QLatin1String("1"))
            return QStringLiteral("正常");
        if (v == QLatin1String("2"))
            return QStringLiteral("已回溯");
        return QString();
    }
    return std::nullopt;
}

}  // namespace otc
