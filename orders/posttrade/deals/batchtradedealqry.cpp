/*
 * Lists the operator's bulk-trade deals and supplies the dialog that narrows them. The page reuses
 * the deal-check base: ListSql builds the statement, cjRequeryData runs it and sets up the
 * columns, and a text hook formats the cells. The condition dialog ties its inputs to column names
 * of that same statement, while units travel apart as a combination list.
 * ShowBatchTradeDealQryCond carries both into the dialog and back, changing the caller's
 * combination list only on OK.
 */
#include "orders/posttrade/deals/batchtradedealqry.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrcache.h"
#include "orders/posttrade/deals/bulkinstrqrydlg.h"
#include "orders/services/views/formqueryclientdatabase.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QIntValidator>
#include <QPushButton>
#include <QTableView>

namespace orders {

namespace cache = instructions::cache;

namespace {

struct TTitle {
    const char* Name;
    const char* Title;
};

// This table decides which columns are visible as well as their titles: a selected field that is
// missing here stays hidden. The order of entries does not move columns, since each title is set
// at the field's own index.
const TTitle kColumns[] = {
    {"L_ENTRUST_SERIAL_NO", "委托序号"}, {"L_REALDEAL_SERIAL_NO", "成交序号"},
    {"VC_DEAL_NO", "成交编号"},          {"L_FUND_ID", "账户"},
    {"L_BASECOMBI_ID", "单元"},          {"VC_REPORT_CODE", "证券代码"},
    {"VC_STOCK_NAME", "证券名称"},       {"VC_ENTRUSTDIR_NAME", "委托方向"},
    {"EN_DEAL_PRICE", "成交价格"},       {"L_DEAL_AMOUNT", "成交数量"},
    {"DEAL_BALANCE", "成交金额"},        {"L_REPORT_SERIAL_NO", "申报序号"},
    {"L_BUSINESS_TIME", "成交时间"},
};

}  // namespace

TFmBatchTradeDealQry::TFmBatchTradeDealQry(QWidget* Owner)
    : TDealCheckPage(Owner, QStringLiteral("E"), "FmBatchTradeDealQry")
{
    SetCaption(QStringLiteral("大宗交易成交查询"));
    btnRefresh->setObjectName(QStringLiteral("btnReflashRealdeal"));
    btnQuery->setObjectName(QStringLiteral("btnQueryRealdeal"));
    btnPrint->setObjectName(QStringLiteral("btnPrintRealdeal"));
    btnExport->setObjectName(QStringLiteral("btnExportRealdeal"));
    dbgdExecuteInfo->setObjectName(QStringLiteral("dealdbgrid"));
    kwqyApplyExeInfo->setObjectName(QStringLiteral("kwqrycjqry"));
    actRefresh->setObjectName(QStringLiteral("actDealRefresh"));
    actShowSQL->setObjectName(QStringLiteral("actShowDeal"));
    btnBack->hide();
    pnl->parentWidget()->hide();
    // F5 refreshes at once, like "查询".
    disconnect(actRefresh, &QAction::triggered, this, nullptr);
    // The earlier links from this action to the page are dropped first, so one key press runs a
    // single query.
    connect(actRefresh, &QAction::triggered, this, [this] { cjRequeryData(); });
    dsApplyExeInfo->OnGetText = [this](int Row, const QString& F, const QVariant& Value, bool& Handled) -> QString {
        const QString V = Value.toString().trimmed();
        // Set up front for the branches below and taken back at the end, so that fields not named
        // here are left to the default display.
        Handled = true;
        // The statement selects the inter code under the name vc_stock_name, so that cell holds a
        // code, not a name, until it is converted here.
        if (IsField(F, "l_fund_id") || IsField(F, "l_basecombi_id") || IsField(F, "vc_stock_name"))
            return DealCellText(F, V, Text(Row, "VC_INTER_CODE"), Handled);
        if (IsField(F, "en_deal_price"))
            return DealPriceText(Value, Text(Row, "VC_INTER_CODE"), 3);
        // A null amount shows as an empty cell instead of being converted to 0.
        if (IsField(F, "l_deal_amount"))
            return V.isEmpty() ? QString() : FormatFloatMask(Value.toDouble(), u"#,###");
        if (IsField(F, "deal_balance"))
            return V.isEmpty() ? QString() : FormatFloatMask(Value.toDouble(), u"###,##0.00");
        if (IsField(F, "l_business_time"))
            return FormatIntTimeText(V);
        if (IsField(F, "l_date"))
            return FormatIntDateText(V);
        Handled = false;
        return QString();
    };
}

TFmBatchTradeDealQry::~TFmBatchTradeDealQry()
{
    WriteDebugLog(QStringLiteral("【大宗交易】成交回报页面Destroy结束..."));
}

// Builds the statement from fixed parts, the operator's unit rights and the optional user
// condition. The balance depends on the direction: codes 5 to 8 count 100 per unit, the others
// price times amount. So 10 units in direction "5" give 1,000, while 10,000 at 10.8 in direction
// "1" give 108,000; a null price or amount counts as 0.
QString TFmBatchTradeDealQry::ListSql() const
{
    QString rights;
    // The rights text is placed between two "and" words below, so it has to be a complete
    // condition on a.l_basecombi_id.
    GetRightLimitSQL(rights, QStringLiteral("a.l_basecombi_id"), QStringLiteral("3"), QStringLiteral("1"), OperatorText());
    const QString crlf = QStringLiteral("\r\n");
    QStringList lines{
        QStringLiteral("select rownum as rn, a.l_entrust_serial_no, a.l_realdeal_serial_no, a.l_fund_id, "
                       "a.l_basecombi_id, a.vc_inter_code, a.vc_report_code, a.vc_inter_code as vc_stock_name, "
                       "a.c_entrust_direction, e.vc_entrustdir_name, e.c_stock_direction, e.c_fund_direction, "
                       "e.vc_report_direction, f.l_daily_instruction_no, f.l_batch_serial_no, a.en_deal_price, "
                       "f.l_busin_amount, a.l_deal_amount, a.l_report_serial_no, a.l_business_time, a.l_date, "
                       "case when instr('5678', a.c_entrust_direction) > 0 then 100 * nvl(a.l_deal_amount, 0) else "
                       "nvl(a.en_deal_price, 0) * nvl(a.l_deal_amount, 0) end deal_balance, a.vc_stockholder_id, "
                       "a.vc_report_seat, a.vc_deal_no"),
        QStringLiteral("  from trealdeal a, TENTRUSTDIRECTION e, tentrusts f"),
        // One direction row serves every market here.
        QStringLiteral(" where a.c_entrust_direction = e.c_entrust_direction and a.c_valid = '1' and ") + rights.trimmed() +
            QStringLiteral(" and a.l_entrust_serial_no = f.l_entrust_serial_no and f.l_operator_no = ") + OperatorText() +
            QStringLiteral(" and f.c_cancel_flag = '0'"),
        QStringLiteral("   and f.c_busin_class = 'E' /*大宗交易 E*/"),
        QStringLiteral("   and f.c_launch_flag in ('H', 'I', 'J') /*大宗交易 电子化 H I J */"),
    };
    // The dialog's conditions name columns through the aliases a and f, so renaming an alias in
    // the "from" line means changing the dialog's keywords too.
    if (!ConditionText.isEmpty())
        lines << QStringLiteral(" and ") + ConditionText;
    // The ordering has to come after the user condition, or the statement would not parse.
    lines << QStringLiteral("order by a.l_daily_instruction_no ");
    return lines.join(crlf);
}

void TFmBatchTradeDealQry::cjRequeryData()
{
    QElapsedTimer clock;
    clock.start();
    // The deal serial number is the row key here because one entrust can have several deals, so
    // the entrust number would not single out a row.
    OpenKeepingRow(ListSql(), QStringLiteral("L_REALDEAL_SERIAL_NO"));
    WriteDebugLog(QStringLiteral("[大宗交易]成交回报查询共计") + QString::number(kwqyApplyExeInfo->RecordCount()) +
                  QStringLiteral("条记录，查询耗时") + QString::number(clock.elapsed()) + QStringLiteral("ms"));
    // Everything is hidden first and the listed columns are shown again. This runs after the open
    // because the field indexes come from the result.
    for (int c = 0; c < dsApplyExeInfo->columnCount(); ++c)
        dbgdExecuteInfo->setColumnHidden(c, true);
    // Names missing from the result are skipped, so a changed select list does not break the loop.
    for (const TTitle& t : kColumns)
        if (TKwField* f = kwqyApplyExeInfo->FindField(QLatin1String(t.Name))) {
            dsApplyExeInfo->setHeaderData(f->Index(), Qt::Horizontal, QString::fromUtf8(t.Title));
            dbgdExecuteInfo->setColumnHidden(f->Index(), false);
        }
}

// History is left as the caller passed it; the dialog offers no choice for it.
int TFmBatchTradeDealQry::ShowConditionDialog(TConditionPacket& Rows, QString& Combis, bool& History)
{
    Q_UNUSED(History);
    return ShowBatchTradeDealQryCond(Rows, 1, Combis);
}

namespace {

// Gives a picker the settings they all share and adds it as a form row. An empty Key sets no help
// keyword, as for the unit picker, whose choice goes through CombiList instead.
void AddPicker(QFormLayout* Form, TBaseControl* Picker, const char* Name, const char* Caption, const char* Key)
{
    Picker->setObjectName(QLatin1String(Name));
    Picker->SetCaption(QString::fromUtf8(Caption));
    Picker->SetMultiSelect(true);
    Picker->setMinimumHeight(24);
    if (*Key)
        SetHelpKeyword(Picker, QString::fromUtf8(Key));
    Form->addRow(Picker);
}

}  // namespace

TfmBatchTradeDealQryCond::TfmBatchTradeDealQryCond(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("fmBatchTradeDealQryCond"));
    auto* form = new QFormLayout(pnlCtl);
    edtDealNo = new TKwEdit(pnlCtl);
    edtDealNo->setObjectName(QStringLiteral("edtDealNo"));
    // The upper bound stays within a 32-bit int, which is the type this validator works with.
    edtDealNo->setValidator(new QIntValidator(1, 2000000000, edtDealNo));
    SetHelpKeyword(edtDealNo, QStringLiteral("a.l_realdeal_serial_no"));
    form->addRow(QStringLiteral("成交序号:"), edtDealNo);
    bcfund = new TBcFund(pnlCtl);
    bcfund->RightLimit = TRightLimit::rlQuery;
    AddPicker(form, bcfund, "bcfund", "账    户", "a.l_fund_id|>");
    bcAsset = new TBcAsset(pnlCtl);
    bcAsset->RightLimit = TRightLimit::rlQuery;
    AddPicker(form, bcAsset, "bcAsset", "单    元", "");
    bcInvestType = new TBcDictionary(pnlCtl);
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    bcInvestType->CustomValue()->SetInclude(QStringLiteral("1,2,3,4"));
    AddPicker(form, bcInvestType, "bcInvestType", "投资类型", "f.c_invest_type|>");
    bcStockCode = new TBcStockCode(pnlCtl);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetMarketLimit(QStringLiteral("1,2"));
    bcStockCode->SetSearchBtnVisible(false);
    bcStockCode->SetAllowEmpty(true);
    SetHelpKeyword(bcStockCode, QStringLiteral("a.vc_inter_code"));
    form->addRow(bcStockCode);
    bcEntrustDirection = new TBcEntrustDirection(pnlCtl);
    bcEntrustDirection->CustomValue()->SetInclude(QStringLiteral("1,2,3,4,5,6,7,8"));
    AddPicker(form, bcEntrustDirection, "bcEntrustDirection", "委托方向", "a.c_entrust_direction|>");
    FormCreate();
    pnlCtlPlus->hide();
    // A missing parameter reads as "0" and hides the investment type row, just as an explicit "0"
    // does.
    if (GetSysParameterText(40301, QStringLiteral("0")) == QLatin1String("0"))
        form->setRowVisible(bcInvestType, false);
    // Pickers are refreshed once their right limits and include lists are set, so the items are
    // built under those limits.
    for (TBaseControl* p : pnlCtl->findChildren<TBaseControl*>())
        p->RefreshItems();
    bcStockCode->Clear();
    // The handlers are attached after the first refresh and the clear, so neither of those can
    // trigger them.
    bcfund->OnChange = [this](QObject*) { bcfundChange(); };
    bcStockCode->OnValidate = [this](QObject*, bool&) { bcStockCodeValidate(); };
    // The base's link to the OK button is cut because btnOkClick calls the base handler itself;
    // keeping both would run it twice.
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

void TfmBatchTradeDealQryCond::FormShow()
{
    TfrmBaseMgntQryTemplate::FormShow();
    // The units chosen last time are restored from the combination list; an empty list leaves the
    // picker as the base set it up.
    if (!CombiList.isEmpty())
        bcAsset->SetValue(UnitsOfCombiList(CombiList));
}

void TfmBatchTradeDealQryCond::bcfundChange()
{
    // With no fund chosen there is nothing to narrow by, and the unit list stays as it is.
    if (bcfund->GetValue().isEmpty())
        return;
    bcAsset->FundIds = bcfund->GetValue();
    bcAsset->RefreshItems();
}

// Rebuilds the direction list for the security just entered. A security the cache does not know
// gives an empty type and so takes the general list, while type "F" is limited to directions 1 and
// 2.
void TfmBatchTradeDealQryCond::bcStockCodeValidate()
{
    const QString inter = bcStockCode->GetInterCode();
    const RStockinfo* stock = cache::Stock(inter);
    const QString type = stock ? cache::Text(stock->StockType) : QString();
    bcEntrustDirection->MarketNo = cache::StockMarket(inter);
    bcEntrustDirection->StockType = type;
    bcEntrustDirection->InterCode = inter;
    if (type == QLatin1String("F")) {
        bcEntrustDirection->CustomValue()->SetInclude(QStringLiteral("1,2"));
        bcEntrustDirection->CustomValue()->SetExclude(QString());
    } else {
        bcEntrustDirection->CustomValue()->SetInclude(QStringLiteral("1,2,3,4,5,6,7,8"));
        bcEntrustDirection->CustomValue()->SetExclude(QStringLiteral("G"));
    }
    // The refresh must follow the new filters. The selection and validation state are then reset,
    // because the earlier choice may be gone from the rebuilt list.
    bcEntrustDirection->RefreshItems();
    bcEntrustDirection->SetItemIndex(0);
    bcEntrustDirection->ResetValidation();
}

void TfmBatchTradeDealQryCond::btnOkClick()
{
    // Stored before the base handler runs, so the list is ready when the dialog ends and
    // ShowBatchTradeDealQryCond reads it.
    CombiList = CombiListOfUnits(bcAsset->GetValue());
    TfrmBaseMgntQryTemplate::btnOkClick();
}

int ShowBatchTradeDealQryCond(TConditionPacket& Conditions, int PageKind, QString& CombiList)
{
    TfmBatchTradeDealQryCond dialog(qApp->activeWindow());
    dialog.CombiList = CombiList;
    dialog.SetCaption(QStringLiteral("查询"));
    dialog.lblTitleDetail->setText(QStringLiteral("设置记录的详细查询条件"));
    // A null packet means no earlier conditions; the form is then given an empty set of rows to
    // work on.
    TConditionPacket packet = Conditions ? Conditions : TConditionPacket(TConditionRows{});
    // Any result but 1 clears the caller's conditions and leaves CombiList as it was.
    if (ShowQueryConditionForm(&dialog, QString(), packet, PageKind) != 1) {
        Conditions.reset();
        return -1;
    }
    Conditions = packet;
    CombiList = dialog.CombiList;
    return 1;
}

}  // namespace orders
