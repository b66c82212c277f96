#include "otc/openfund/openfundtradeapply.h"

#include "bank/dealing/dealgrid.h"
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
#include "futures/services/futuregrid.h"
#include "instructions/engine/fundchecks.h"
#include "orders/posttrade/sqltextview.h"
#include "orders/services/send/cachenames.h"
#include "otc/openfund/openfundrules.h"
#include "otc/openfund/otccaptions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace otc {

namespace {

struct TColumn {
    const char* field;
    const char* title;
    bool shown;
};
const TColumn kColumns[] = {
    {"L_DAILY_INSTRUCTION_NO", "指令序号", true},
    {"L_INDEX_DAILY_MODIFY", "指令修改序号", false},
    {"L_BATCH_SERIAL_NO", "指令批号", false},
    {"VC_FUND_NAME", "账户名称", true},
    {"L_BASECOMBI_ID", "单元名称", true},
    {"C_INVEST_TYPE", "投资类型", true},
    {"C_MARKET_NO", "交易市场", true},
    {"VC_REPORT_CODE", "证券代码", true},
    {"VC_STOCK_NAME", "证券名称", true},
    {"VC_RISK_COUNTRY", "风险国家/地区", false},
    {"C_ENTRUST_DIRECTION", "委托方向", true},
    {"L_AMOUNT", "指令数量", true},
    {"EN_BALANCE", "指令金额", true},
    {"VC_CURRENCY_NO", "币种", true},
    {"C_EXCEED_FLAG", "巨额赎回", true},
    {"C_FUND_BONUS_TYPE", "分红方式", true},
    {"VC_ISSUER_NAME", "基金管理人", true},
    {"L_OLD_HOLD_AMOUNT", "持仓数量", true},
    {"C_INSTRUCTION_STATUS", "指令状态", true},
    {"C_ENTRUST_EXECUTE_STATUS", "执行状态", true},
    {"L_DIRECT_OPERATOR", "指令下达人", true},
    {"L_OPERATOR_NO", "执行人", true},
    {"VC_EXECUTE_EXPLAIN", "交易说明", false},
    {"L_BEGIN_TIME", "起始时间", true},
    {"L_END_TIME", "终止时间", true},
    {"L_DIRECT_DATE", "下达日期", true},
    {"L_DIRECT_TIME", "下达时间", true},
    {"L_DISPENSE_TIME", "分发时间", false},
    {"L_END_DATE", "到期日期", true},
    {"VC_OTHER_INTER_CODE", "转入证券代码", true},
    {"VC_OTHER_INTER_NAME", "转入证券名称", true},
    {"C_CHANNEL_NO", "交易通道", true},
};

const char* const kFundFacts[8] = {"收费方式", "赎回交收天数", "单位净值",     "持仓数量",
                                   "开户名称", "交易账号",     "基金投资分类", "风险国家/地区"};

QColor StatusColour(const QString& Instruction, const QString& Execute)
{
    if (Execute == QLatin1String("3") && Instruction == QLatin1String("1"))
        return QColor(128, 0, 0);
    if (Instruction == QLatin1String("2"))
        return QColor(Qt::blue);
    if (Instruction == QLatin1String("3"))
        return QColor(Qt::red);
    return QColor();
}

}  // namespace

TOpenFundTradeApplyForm::TOpenFundTradeApplyForm(QWidget* Owner) : TKwForm(Owner)
{
    setupUi();
    FCashTransfer = GetSysParameterText(60254, QStringLiteral("0")) == QLatin1String("1");
    btnCashTransfer->setVisible(FCashTransfer);
    FChannels = (GetSysParameterText(60448, QStringLiteral("0")) == QLatin1String("1") &&
                 !GetSysParameterText(60460, QString()).trimmed().isEmpty()) ||
                GetSysParameterText(60308, QStringLiteral("0")) == QLatin1String("1");
    QueryInstructions();
}

TOpenFundTradeApplyForm::~TOpenFundTradeApplyForm()
{
    try {
        if (layoutRestored_)
            SaveGridLayout(dbgrdhInstr, QStringLiteral("otcdesk"), QStringLiteral("openfundtradeapply"));
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
}

void TOpenFundTradeApplyForm::setupUi()
{
    setObjectName(QStringLiteral("OpenFundTradeApplyForm"));
    SetCaption(QStringLiteral("开放式基金执行"));
    auto* col = new QVBoxLayout(Client());
    col->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 2, 4, 2);
    const auto button = [&](QPushButton*& b, const char* Name, const char* Text) {
        b = new QPushButton(QString::fromUtf8(Text), Client());
        b->setObjectName(QLatin1String(Name));
        bar->addWidget(b);
    };
    button(kwbtbtnOk, "kwbtbtnOk", "执行确认");
    button(kwbtnBK, "kwbtnBK", "撤销确认");
    button(Button1, "Button1", "打印交易单");
    button(btnCashTransfer, "btnCashTransfer", "生成划款指令");
    button(kwbtnAjunct, "kwbtnAjunct", "交易附件");
    button(kwbtbtnReason, "kwbtbtnReason", "交易说明");
    button(kwbtnGXCashLinked, "kwbtnGXCashLinked", "通知资金联动");
    bar->addStretch();
    button(btnQuery, "btnQuery", "高级查询");
    button(btnRefresh, "btnRefresh", "查询");
    button(btnPrintPreview, "btnPrintPreview", "打印");
    button(btnExport, "btnExport", "导出");
    button(kwbtbtnParam, "kwbtbtnParam", "参数定制");
    for (QPushButton* hidden : {kwbtnAjunct, kwbtbtnReason, kwbtnGXCashLinked})
        hidden->hide();
    // The condition dialog and the desk's parameter dialog come with their own change.
    btnQuery->hide();
    kwbtbtnParam->hide();
    col->addLayout(bar);

    auto* middle = new QHBoxLayout;
    kwqryInstr = new TKWQuery(this);
    kwqryInstr->setObjectName(QStringLiteral("kwqryInstr"));
    kwqryInstr->SetSyncReq(true);
    dsInstr = new bank::TDealGridModel(kwqryInstr, this);
    dsInstr->Text = [this](int Row, const QString& F, const QString& V) { return InstrText(Row, F, V); };
    dsInstr->Colour = [this](int Row) {
        return StatusColour(dsInstr->Raw(Row, QStringLiteral("c_instruction_status")).trimmed(),
                            dsInstr->Raw(Row, QStringLiteral("c_entrust_execute_status")).trimmed());
    };
    auto* host = new QWidget(Client());
    dbgrdhInstr = futures::MakeListGrid(host, "dbgrdhInstr", dsInstr, QAbstractItemView::ExtendedSelection);
    dbgrdhInstr->setItemDelegate(new bank::TRowColourDelegate(dbgrdhInstr));
    dbgrdhInstr->setSortingEnabled(true);
    middle->addWidget(host, 3);

    auto* side = new QVBoxLayout;
    grpIssuer = new QGroupBox(QStringLiteral("基金管理人信息"), Client());
    grpIssuer->setObjectName(QStringLiteral("grpIssuer"));
    auto* ig = new QGridLayout(grpIssuer);
    const auto edit = [](QWidget* Parent, QGridLayout* Grid, int Row, const QString& Caption, const QString& Name) {
        Grid->addWidget(new QLabel(Caption, Parent), Row, 0);
        auto* e = new QLineEdit(Parent);
        e->setObjectName(Name);
        e->setReadOnly(true);
        Grid->addWidget(e, Row, 1);
        return e;
    };
    edtIssuerName = edit(grpIssuer, ig, 0, QStringLiteral("名称"), QStringLiteral("edtIssuerName"));
    edtLinkman = edit(grpIssuer, ig, 1, QStringLiteral("联系人"), QStringLiteral("edtLinkman"));
    edtPhone = edit(grpIssuer, ig, 2, QStringLiteral("联系电话"), QStringLiteral("edtPhone"));
    edtFax = edit(grpIssuer, ig, 3, QStringLiteral("传真"), QStringLiteral("edtFax"));
    side->addWidget(grpIssuer);
    grp1 = new QGroupBox(QStringLiteral("投资基金信息"), Client());
    grp1->setObjectName(QStringLiteral("grp1"));
    grpFundInfo = new QGroupBox(QStringLiteral("转入基金信息"), Client());
    grpFundInfo->setObjectName(QStringLiteral("grpFundInfo"));
    for (auto [group, edits, prefix] :
         {std::tuple{grp1, edtFund, "edtFund"}, std::tuple{grpFundInfo, edtInFund, "edtInFund"}}) {
        auto* g = new QGridLayout(group);
        for (int i = 0; i < 8; ++i)
            edits[i] = edit(group, g, i, QString::fromUtf8(kFundFacts[i]), QLatin1String(prefix) + QString::number(i));
        side->addWidget(group);
    }
    grpFundInfo->hide();
    side->addStretch();
    middle->addLayout(side, 1);
    col->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 2, 4, 2);
    const auto box = [&](QCheckBox*& b, const char* Name, const char* Text, const char* Colour) {
        b = new QCheckBox(QString::fromUtf8(Text), Client());
        b->setObjectName(QLatin1String(Name));
        b->setStyleSheet(QStringLiteral("color: ") + QLatin1String(Colour));
        bottom->addWidget(b);
    };
    box(chkListEntrustCompleted, "chkListEntrustCompleted", "显示已完成有效指令", "maroon");
    box(chkShowModified, "chkShowModified", "显示已修改指令", "blue");
    box(chkShowCancel, "chkShowCancel", "显示已撤销指令", "red");
    bottom->addStretch();
    col->addLayout(bottom);

    const auto action = [this](const char* Name, const QKeySequence& Key) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(Name));
        a->setShortcut(Key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    actshowsql = action("actshowsql", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    actf5 = action("actf5", QKeySequence(Qt::Key_F5));
    const auto guarded = [](auto Handler) {
        return [Handler] {
            try {
                Handler();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        };
    };
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{btnRefresh, chkListEntrustCompleted, chkShowModified, chkShowCancel})
        connect(b, &QAbstractButton::clicked, this, guarded([this] { QueryInstructions(); }));
    connect(actf5, &QAction::triggered, this, guarded([this] { QueryInstructions(); }));
    connect(dbgrdhInstr->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this] { dsInstrDataChange(); }));
    connect(dbgrdhInstr->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guarded([this] { dsInstrDataChange(); }));
    connect(btnPrintPreview, &QPushButton::clicked, this, [this] {
        if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
            return;
        TGridPrinter printer(this);
        printer.DBGridEh = dbgrdhInstr;
        printer.Landscape = true;
        printer.Preview(this);
    });
    connect(btnExport, &QPushButton::clicked, this, guarded([this] {
                if (!kwqryInstr->Active() || kwqryInstr->IsEmpty() || dsInstr->columnCount() == 0)
                    return;
                QString op;
                GetOperatorNo(op);
                QString file = QStringLiteral("开放式基金指令信息_") + OperatorCaption(op);
                TGridExportKind kind = TGridExportKind::Xlsx;
                if (ChooseGridExportFile(this, file, kind))
                    ExportGridToFile(dbgrdhInstr, file, kind);
            }));
    connect(actshowsql, &QAction::triggered, this, [this] {
        if (QApplication::activeModalWidget() || !window()->isActiveWindow())
            return;
        orders::ShowSqlText(kwqryInstr->SQLText(), this);
    });
}

void TOpenFundTradeApplyForm::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (!layoutRestored_ && !e->spontaneous()) {
        layoutRestored_ = true;
        RestoreGridLayout(dbgrdhInstr, QStringLiteral("otcdesk"), QStringLiteral("openfundtradeapply"));
        LayoutColumns();
    }
}

QString TOpenFundTradeApplyForm::InstructionSql() const
{
    const bool h = FHistory;
    const QString stock = h ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo");
    const QString unit = h ? QStringLiteral("thisunitstock") : QStringLiteral("tunitstock");
    const QString instr = h ? QStringLiteral("thisinstruction") : QStringLiteral("tinstruction");
    const QString line = h ? QStringLiteral("thisinstructionstock") : QStringLiteral("tinstructionstock");
    const bool linkage = GetSysParameterText(60301, QStringLiteral("0")) != QLatin1String("0");
    const bool withCash = FCashTransfer || linkage;
    QString cash;
    if (FCashTransfer)
        cash = QStringLiteral("nvl(v.l_confirm_no, 0) l_confirm_no, nvl(v.c_cash_status, '-3') c_cashsend_status");
    else if (!linkage)
        cash = QStringLiteral("0 l_confirm_no, '-3' c_cashsend_status");
    else
        cash = QStringLiteral("0 l_confirm_no, '0' c_cashsend_status");
    QString sql =
        QStringLiteral(
            "select a.l_daily_instruction_no, 0 l_serial_no, a.l_index_daily_modify, a.l_instruction_no, "
            "a.c_instruction_type, a.vc_execute_explain, nvl(a.l_batch_serial_no, 0) l_batch_serial_no, "
            "a.c_instruction_level, b.l_fund_id, tf.vc_fund_code, tf.vc_fund_name, b.l_basecombi_id, "
            "nvl(e.l_current_amount, 0) l_old_hold_amount, "
            "case when b.c_entrust_direction = 'E' then nvl((select sum(x.l_current_amount) from %1 x where "
            "x.l_date = b.l_date and x.l_fund_id = b.l_fund_id and x.l_basecombi_id = b.l_basecombi_id and "
            "x.c_invest_type = b.c_invest_type and x.vc_inter_code = b.vc_other_inter_code), 0) else null end "
            "l_current_amount, a.l_date, a.l_operator_no, b.vc_inter_code, c.c_market_no, c.vc_report_code, "
            "c.vc_ric_code, c.vc_cusip_code, c.vc_bloomberg_code, c.vc_sedol_code, c.vc_international_code, "
            "c.vc_risk_country, c.vc_stock_name, c.vc_currency_no, d.vc_issuer_name, b.c_invest_type, "
            "b.c_entrust_direction, b.en_balance, b.l_amount, b.en_price1, "
            "case when b.c_entrust_direction = 'z' then (case when b.en_price1 = 100 then '2' when b.en_price1 = 101 "
            "then '1' else '0' end) else nvl(b.c_fund_bonus_type, '0') end c_fund_bonus_type, a.vc_summary, "
            "b.c_exceed_flag, f.l_asset_id, a.c_instruction_status, b.vc_other_inter_code, "
            "b.vc_other_inter_code vc_other_inter_name, b.c_entrust_execute_status, a.l_begin_time, a.l_end_time, "
            "d.vc_fax, a.l_dispense_time, a.l_direct_date, a.l_direct_time, a.l_end_date, a.l_direct_operator, "
            "b.l_trade_date, b.c_full_flag, ' ' vc_instruction_nos, nvl(a.c_lock_flag, '0') c_lock_flag, "
            "'' c_channel_no, %2 "
            "from %3 c, tissuer d, %1 e, tcombi f, %4 a, %5 b, tfundinfo tf")
            .arg(unit, cash, stock, instr, line);
    if (withCash)
        sql += QStringLiteral(
            ", (select s.l_daily_instruction_no, s.l_index_daily_modify, s.l_basecombi_id, s.l_confirm_no, "
            "s.c_invest_type, case when count(distinct case when p.st <> '0' then p.st end) > 1 then '-1' else "
            "min(p.st) end c_cash_status from toutconfirm s, (select vc_original_no, c_busin_class, l_date, "
            "case when c_cash_status in ('1', '4') then '1' when c_cash_status in ('2', '3') then '2' else '0' end st "
            "from tpendsettle) p where s.c_status = '1' and s.c_busin_pro_type = '1' and s.c_busin_class = 'A' "
            "and p.vc_original_no = to_char(s.l_confirm_no) and p.c_busin_class = s.c_busin_class and "
            "p.l_date = s.l_confirm_date group by s.l_daily_instruction_no, s.l_index_daily_modify, "
            "s.l_basecombi_id, s.l_confirm_no, s.c_invest_type) v");
    sql += QStringLiteral(
        " where c.l_company_id = d.l_issuer_id(+) and b.vc_inter_code = c.vc_inter_code and b.l_fund_id = tf.l_fund_id "
        "and c.c_market_no in ('6', '8') and c.c_stock_type in ('F', 'U', '2') and b.c_amount_balance_flag in "
        "('0', '1', '2') and a.c_dispense_status = '2' and a.c_approve_status in ('2', '3') "
        "and b.l_basecombi_id = e.l_basecombi_id(+) and b.c_invest_type = e.c_invest_type(+) "
        "and b.vc_inter_code = e.vc_inter_code(+) and b.l_basecombi_id = f.l_combi_id "
        "and b.l_date between b.l_begin_date and b.l_end_date and a.l_daily_instruction_no = b.l_daily_instruction_no "
        "and a.l_index_daily_modify = b.l_index_daily_modify and a.l_date = b.l_date and a.l_date = c.l_date");
    if (HasOperatorMenuRight(QStringLiteral("1625"), QStringLiteral("3"))) {
        sql += QStringLiteral(" and a.c_branch_deal_status = '0'");
    } else {
        QString op;
        GetOperatorNo(op);
        sql += QStringLiteral(" and a.l_operator_no = ") + QString::number(op.toInt());
    }
    QString limit;
    GetRightLimitSQL(limit, QStringLiteral("b.l_basecombi_id"), QStringLiteral("3"), QStringLiteral("1"), QString());
    if (!limit.trimmed().isEmpty())
        sql += QStringLiteral(" and ") + limit;
    if (withCash)
        sql += QStringLiteral(" and b.l_daily_instruction_no = v.l_daily_instruction_no(+) and b.l_index_daily_modify = "
                              "v.l_index_daily_modify(+) and b.l_basecombi_id = v.l_basecombi_id(+) and b.c_invest_type = "
                              "v.c_invest_type(+)");
    QString status = QStringLiteral("(b.c_entrust_execute_status = '1' and b.c_instruction_status = '1')");
    if (chkListEntrustCompleted->isChecked())
        status += QStringLiteral(" or (b.c_entrust_execute_status = '3' and b.c_instruction_status = '1')");
    if (chkShowModified->isChecked())
        status += QStringLiteral(" or b.c_instruction_status = '2'");
    if (chkShowCancel->isChecked())
        status += QStringLiteral(" or b.c_instruction_status = '3'");
    sql += QStringLiteral(" and (") + status + QLatin1Char(')');
    return sql;
}

void TOpenFundTradeApplyForm::QueryInstructions()
{
    const QModelIndex current = dbgrdhInstr->currentIndex();
    const auto key = [this](int Row) {
        return dsInstr->Raw(Row, QStringLiteral("l_daily_instruction_no")) + QLatin1Char('|') +
               dsInstr->Raw(Row, QStringLiteral("l_index_daily_modify")) + QLatin1Char('|') +
               dsInstr->Raw(Row, QStringLiteral("l_basecombi_id"));
    };
    const QString kept = current.isValid() ? key(current.row()) : QString();
    dbgrdhInstr->clearSelection();
    FInnerSql = InstructionSql();
    kwqryInstr->Close();
    kwqryInstr->SetQueryHis(FHistory);
    kwqryInstr->SetSQLText(QStringLiteral("  select * from  (") + FInnerSql + QStringLiteral(") a where ") + FCondition +
                           QStringLiteral(" order by a.l_daily_instruction_no desc "));
    kwqryInstr->Open();
    LayoutColumns();
    if (!kept.isEmpty())
        for (int r = 0; r < kwqryInstr->RecordCount(); ++r)
            if (key(r) == kept) {
                dbgrdhInstr->selectionModel()->setCurrentIndex(dsInstr->index(r, 0), QItemSelectionModel::ClearAndSelect |
                                                                                         QItemSelectionModel::Rows);
                break;
            }
    dsInstrDataChange();
}

void TOpenFundTradeApplyForm::LayoutColumns()
{
    const bool investType = GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("0");
    const bool allInstructions = HasOperatorMenuRight(QStringLiteral("1625"), QStringLiteral("3"));
    for (int i = 0; i < kwqryInstr->FieldCount(); ++i) {
        const QString name = kwqryInstr->Fields(i).FieldName().toUpper();
        const TColumn* c = nullptr;
        for (const TColumn& k : kColumns)
            if (name == QLatin1String(k.field))
                c = &k;
        bool hidden = !c || !c->shown;
        if (name == QLatin1String("C_INVEST_TYPE") && !investType)
            hidden = true;
        if (name == QLatin1String("L_OPERATOR_NO") && !allInstructions)
            hidden = true;
        // No statement column feeds the channel: it stays, empty, only where channels are kept.
        if (name == QLatin1String("C_CHANNEL_NO") && !FChannels)
            hidden = true;
        dbgrdhInstr->setColumnHidden(i, hidden);
        if (c)
            dsInstr->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(c->title));
    }
}

void TOpenFundTradeApplyForm::dsInstrDataChange()
{
    for (QLineEdit* e : {edtIssuerName, edtLinkman, edtPhone, edtFax})
        e->clear();
    for (int i = 0; i < 8; ++i) {
        edtFund[i]->clear();
        edtInFund[i]->clear();
    }
    for (QPushButton* b : {kwbtbtnOk, kwbtnBK, Button1, kwbtbtnReason, btnCashTransfer, kwbtnGXCashLinked})
        b->setEnabled(false);
    kwbtnAjunct->setEnabled(true);
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
        return;
    const QModelIndex current = dbgrdhInstr->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    ShowDetails(row);
    const auto raw = [&](const char* F) { return dsInstr->Raw(row, QLatin1String(F)).trimmed(); };
    QString op;
    GetOperatorNo(op);
    TApplyRow r;
    r.OwnAndPermitted = instructions::HasCombiAssetRight(raw("l_basecombi_id").toInt(), false) &&
                        raw("l_operator_no").toInt() == op.toInt();
    r.InstructionStatus = raw("c_instruction_status");
    r.ExecuteStatus = raw("c_entrust_execute_status");
    r.Direction = raw("c_entrust_direction");
    r.CashSendStatus = raw("c_cashsend_status");
    const TApplyButtons b = ApplyButtonsFor(r, dbgrdhInstr->selectionModel()->selectedRows().size() > 0);
    kwbtbtnOk->setEnabled(b.Ok);
    kwbtnBK->setEnabled(b.Revoke);
    Button1->setEnabled(b.Ticket);
    kwbtbtnReason->setEnabled(b.Reason);
    btnCashTransfer->setEnabled(b.CashTransfer);
    if (raw("l_daily_instruction_no") == QLatin1String("-1"))
        kwbtnAjunct->setEnabled(false);
}

void TOpenFundTradeApplyForm::ShowDetails(int Row)
{
    const auto raw = [&](const char* F) { return dsInstr->Raw(Row, QLatin1String(F)).trimmed(); };
    const int date = raw("l_date").toInt();
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select c.vc_issuer_name, c.vc_linkman, c.vc_fax, c.vc_phone from tissuer c, tstockinfo b "
                                "where b.l_company_id = c.l_issuer_id and b.vc_inter_code = %1 and b.l_date = %2")
                     .arg(SqlLiteral(raw("vc_inter_code")))
                     .arg(date));
    q.Open();
    if (!q.IsEmpty()) {
        edtIssuerName->setText(q.Fields(0).AsString());
        edtLinkman->setText(q.Fields(1).AsString());
        edtFax->setText(q.Fields(2).AsString());
        edtPhone->setText(q.Fields(3).AsString());
    }
    const bool conversion = raw("c_entrust_direction") == QLatin1String("E");
    grpFundInfo->setVisible(conversion);
    grp1->setTitle(conversion ? QStringLiteral("转出基金信息") : QStringLiteral("投资基金信息"));
    const auto fill = [&](QLineEdit* const* Edits, const QString& InterCode, const QString& Held, bool SwitchedIn) {
        TKWQuery f;
        f.SetSyncReq(true);
        f.SetSQLText(QStringLiteral("select i.c_fee_type, i.c_fund_invest_type, i.l_redeem_days, b.en_last_price, "
                                    "b.vc_risk_country, b.vc_currency_no, b.vc_trade_currency_no from tstockinfo b, "
                                    "tinvestfundinfo i where b.vc_inter_code = i.vc_inter_code(+) and "
                                    "b.vc_inter_code = %1 and b.l_date = %2")
                         .arg(SqlLiteral(InterCode))
                         .arg(date));
        f.Open();
        if (f.IsEmpty())
            return;
        const auto text = [&f](const char* F) { return f.FieldByName(QLatin1String(F)).AsString().trimmed(); };
        Edits[0]->setText(FeeTypeCaption(text("c_fee_type"), false));
        const int days = text("l_redeem_days").toInt();
        Edits[1]->setText(days == 0 ? QString() : QStringLiteral("T+") + QString::number(days));
        const QString main = text("vc_currency_no");
        const QString sub = text("vc_trade_currency_no").isEmpty() ? main : text("vc_trade_currency_no");
        Edits[2]->setText(bank::GroupedNumber(f.FieldByName(QStringLiteral("en_last_price")).AsFloat() *
                                                  instructions::GetExchangeUnit(sub, main),
                                              4) +
                          QLatin1Char(' ') + sub);
        Edits[3]->setText(bank::GroupedNumber(Held.toDouble(), 3));
        Edits[6]->setText(DictionaryCaption(40013, text("c_fund_invest_type")));
        Edits[7]->setText(SwitchedIn ? DictionaryCaption(110002, text("vc_risk_country")) : raw("vc_risk_country"));
        QVariant account;
        SelectSqlValue(QStringLiteral("select a.vc_account_name || '|' || a.vc_trade_account from tfundaccount a, "
                                      "tstockinfo b, tinvestfundinfo c where b.l_company_id = a.l_issuer_id and "
                                      "b.vc_inter_code = c.vc_inter_code and a.c_ta_type = c.c_ta_type and "
                                      "a.l_fund_id = %1 and b.vc_inter_code = %2 and b.l_date = %3")
                           .arg(raw("l_fund_id").toInt())
                           .arg(SqlLiteral(InterCode))
                           .arg(date),
                       1, account);
        const QString a = account.toString();
        if (!a.isEmpty()) {
            Edits[4]->setText(a.section(QLatin1Char('|'), 0, 0));
            Edits[5]->setText(a.section(QLatin1Char('|'), 1, 1));
        }
    };
    fill(edtFund, raw("vc_inter_code"), raw("l_old_hold_amount"), false);
    if (conversion)
        fill(edtInFund, raw("vc_other_inter_code"), raw("l_current_amount"), true);
}

std::optional<QString> TOpenFundTradeApplyForm::InstrText(int Row, const QString& Field, const QString& Value) const
{
    if (kwqryInstr->IsEmpty())
        return std::nullopt;
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    const QString direction = dsInstr->Raw(Row, QStringLiteral("c_entrust_direction")).trimmed();
    const QString na = QStringLiteral("N/A");
    if (f == QLatin1String("L_DAILY_INSTRUCTION_NO"))
        return v == QLatin1String("-1") ? QStringLiteral("混合") : v;
    if (f == QLatin1String("C_INSTRUCTION_LEVEL"))
        return DictionaryCaption(40345, v);
    if (f == QLatin1String("L_FUND_ID"))
        return orders::FundName(v.toInt());
    if (f == QLatin1String("L_BASECOMBI_ID"))
        return CombiUnitCaption(v);
    if (f == QLatin1String("L_OPERATOR_NO") || f == QLatin1String("L_DIRECT_OPERATOR"))
        return OperatorCaption(v);
    if (f == QLatin1String("C_MARKET_NO"))
        return MarketCaption(v);
    if (f == QLatin1String("C_INVEST_TYPE"))
        return DictionaryCaption(40351, v);
    if (f == QLatin1String("C_ENTRUST_DIRECTION"))
        return orders::DirectionName(dsInstr->Raw(Row, QStringLiteral("c_market_no")).trimmed(), v);
    if (f == QLatin1String("EN_BALANCE"))
        return direction == QLatin1String("E") || direction == QLatin1String("q") ? QStringLiteral("-")
                                                                                  : bank::GroupedNumber(v.toDouble(), 2);
    if (f == QLatin1String("L_AMOUNT"))
        return direction == QLatin1String("D") || direction == QLatin1String("p") ? QStringLiteral("-")
                                                                                  : bank::GroupedNumber(v.toDouble(), 3);
    if (f == QLatin1String("L_OLD_HOLD_AMOUNT"))
        return bank::GroupedNumber(v.toDouble(), 3);
    if (f == QLatin1String("C_FUND_BONUS_TYPE"))
        return v.isEmpty() || v == QLatin1String("0") ? na : DictionaryCaption(40356, v);
    if (f == QLatin1String("C_EXCEED_FLAG"))
        return v == QLatin1String("1") ? QStringLiteral("撤销") : v == QLatin1String("2") ? QStringLiteral("顺延") : na;
    if (f == QLatin1String("C_INSTRUCTION_STATUS"))
        return DictionaryCaption(40308, v);
    if (f == QLatin1String("C_ENTRUST_EXECUTE_STATUS"))
        return DictionaryCaption(40311, v);
    if (f == QLatin1String("VC_OTHER_INTER_CODE"))
        return direction == QLatin1String("E") ? SecurityReportCode(v) : na;
    if (f == QLatin1String("VC_OTHER_INTER_NAME"))
        return direction == QLatin1String("E") ? SecurityName(v) : na;
    if (f == QLatin1String("L_BEGIN_TIME") || f == QLatin1String("L_END_TIME") || f == QLatin1String("L_DIRECT_TIME") ||
        f == QLatin1String("L_DISPENSE_TIME"))
        return IntTimeCaption(v);
    if (f == QLatin1String("L_DIRECT_DATE") || f == QLatin1String("L_END_DATE"))
        return IntDateCaption(v);
    if (f == QLatin1String("VC_CURRENCY_NO"))
        return DictionaryCaption(10011, v);
    return std::nullopt;
}

}  // namespace otc
