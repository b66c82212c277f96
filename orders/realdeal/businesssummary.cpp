#include "orders/realdeal/businesssummary.h"

#include "framework/data/common/fieldtext.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/templates/templatepublic.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>

namespace orders {

namespace {

// The list's columns in their order (the template's model shows them: titles, hidden fields
// and the order are set on each load).
const TDataGridColumn kColumns[] = {
    {.field = "L_DATE", .title = "清算日期"},
    {.field = "VC_FUND_NAME", .title = "账户名称"},
    {.field = "VC_ASSET_NAME", .title = "单元名称"},
    {.field = "C_MARKET_NO", .title = "交易市场"},
    {.field = "VC_ENTRUSTDIR_NAME", .title = "委托方向"},
    {.field = "VC_INTER_CODE", .title = "证券名称"},
    {.field = "L_DEAL_AMOUNT", .title = "成交数量"},
    {.field = "EN_DEAL_BALANCE", .title = "成交金额"},
    {.field = "EN_LIQUIDATE_BALANCE", .title = "清算金额"},
    {.field = "EN_FEE_JY", .title = "交易费"},
    {.field = "EN_FEE_YH", .title = "印花税"},
    {.field = "EN_FEE_GH", .title = "过户费"},
    {.field = "EN_FEE_YJ", .title = "佣金"},
    {.field = "EN_FEE_QT", .title = "技术服务费"},
    {.field = "EN_HGPROFIT", .title = "回购利息"},
    {.field = "VC_CURRENCY_NO", .title = "币种"},
    {.field = "VC_BUSIN_CAPTION", .title = "业务类别"},
    {.field = "EN_BOND_INTEREST", .title = "债券利息"},
    {.field = "C_BUSIN_CLASS", .title = "业务分类", .shown = false},
};

}  // namespace

QString BusinessSummaryText(const QString& Field, const QString& Value)
{
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    if (IsField(f, "L_DATE")) {
        bool ok = false;
        v.toLongLong(&ok);
        return ok ? FormatIntDateText(v) : QString();
    }
    if (v.isEmpty())
        return QString();
    if (IsField(f, "VC_INTER_CODE")) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(v) : nullptr;
        return s ? GbkDecode(QByteArrayView(s->Name)) : v;
    }
    if (IsField(f, "C_MARKET_NO")) {
        return MarketName(v, TNameFallback::Code);
    }
    if (IsField(f, "VC_CURRENCY_NO")) {
        QString name;
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        if (currencies.get())
            currencies->GetCurrencyName(v, name);
        return name.isEmpty() ? v : name;
    }
    // amounts and money grouped, by the field's kind
    if (const TFieldShow show = FieldShowOf(f); show == TFieldShow::Money || show == TFieldShow::Amount) {
        bool number = false;
        const double d = v.toDouble(&number);
        if (number)
            return FigureShownText(show, d);
    }
    return Value;
}

TfrmBusinessSummaryFrame::TfrmBusinessSummaryFrame(QWidget* Parent) : TfmBaseMgntTemplateFrame(Parent)
{
    setObjectName(QStringLiteral("frmBusinessSummaryFrame"));
    SetCaption(QStringLiteral("成交汇总查询"));
    FormCreate();
    dsInfo->Text = [](int, const QString& Field, const QString& Value) { return BusinessSummaryText(Field, Value); };
    dbgrdhCheck->hide();
    resize(1100, 600);
}

void TfrmBusinessSummaryFrame::InitTemplate()
{
    TfmBaseMgntTemplateFrame::InitTemplate();
    QueryName = QStringLiteral("BusinessSum001");
    TableName = QStringLiteral("THISBUSINESSSUMMARY");
    // Liquidated days live in the history tables only.
    queryInfo->SetQueryHis(true);
    queryChkInfo->SetQueryHis(true);
    SetFormFunctions(ShowBusinessSumConditions, nullptr);
}

void TfrmBusinessSummaryFrame::InitControls()
{
    TfmBaseMgntTemplateFrame::InitControls();
    for (const char* key :
         {"L_DATE", "L_FUND_ID", "L_BASECOMBI_ID", "C_INVEST_TYPE", "C_MARKET_NO", "VC_STOCKHOLDER_ID",
          "C_ENTRUST_DIRECTION", "L_BUSIN_FLAG", "VC_INTER_CODE", "C_CLOSE_TYPE", "VC_CURRENCY_NO", "C_BUSIN_CLASS"})
        AddKeyField(QString::fromLatin1(key));
}

void TfrmBusinessSummaryFrame::showEvent(QShowEvent* Event)
{
    TfmBaseMgntTemplateFrame::showEvent(Event);
    // A list only: nothing is added, changed, deleted or downloaded here.
    for (TKwButton* b : {btnAdd, btnUpdate, btnDelete, btnRefresh, btnFreeze, btnUnFreeze, btnCheck})
        b->hide();
    if (opened_ || Event->spontaneous())
        return;
    opened_ = true;
    RefreshKeepPosition();
}

void TfrmBusinessSummaryFrame::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    if (!queryInfo->Active())
        return;
    QHash<QString, int> order;
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        order.insert(QString::fromLatin1(kColumns[i].field), i);
    auto* features = TDBGridEhFeatures::Of(dbgridEhInfo);
    QHeaderView* header = dbgridEhInfo->horizontalHeader();
    for (int i = 0; i < queryInfo->FieldCount(); ++i) {
        const QString name = queryInfo->Fields(i).FieldName().toUpper();
        const auto it = order.constFind(name);
        const bool shown = it != order.constEnd() && kColumns[*it].shown;
        dbgridEhInfo->setColumnHidden(i, !shown);
        if (it != order.constEnd())
            dsInfo->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(kColumns[*it].title));
        if (!shown)
            features->SetPrintVisible(name, false);
    }
    // The columns in the list's order.
    for (int want = 0; want < int(std::size(kColumns)); ++want) {
        TKwField* f = queryInfo->FindField(QString::fromLatin1(kColumns[want].field));
        if (!f)
            continue;
        const int from = header->visualIndex(f->Index());
        if (from != want)
            header->moveSection(from, want);
    }
}

TfrmBusinessSumQry::TfrmBusinessSumQry(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmBusinessSumQry"));
    SetCaption(QStringLiteral("成交汇总查询"));
    lblTitle->setText(QStringLiteral("设置查询条件"));
    lblTitleDetail->setText(QStringLiteral("设置详细"));
    resize(460, 360);
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(16, 8, 16, 8);
    auto* days = new TPanel(pnlCtl);
    auto* row = new QHBoxLayout(days);
    row->setContentsMargins(0, 0, 0, 0);
    dtpBegin = new TKwDateTimePicker(days);
    dtpBegin->setObjectName(QStringLiteral("dtpBegin"));
    SetHelpKeyword(dtpBegin, QStringLiteral("l_date|>="));
    dtpEnd = new TKwDateTimePicker(days);
    dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    SetHelpKeyword(dtpEnd, QStringLiteral("l_date|<="));
    for (TKwDateTimePicker* p : {dtpBegin, dtpEnd}) {
        p->SetShowCheckbox(true);
        p->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    row->addWidget(dtpBegin);
    row->addWidget(new QLabel(QStringLiteral("→"), days));
    row->addWidget(dtpEnd);
    form->addRow(QStringLiteral("日   期:"), days);
    bcFund = new TBcFund(pnlCtl);
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("账    户"));
    bcFund->SetMultiSelect(true);
    SetHelpKeyword(bcFund, QStringLiteral("l_fund_id|>"));
    form->addRow(bcFund);
    bcStock = new TBcStockCode(pnlCtl);
    bcStock->setObjectName(QStringLiteral("bcStock"));
    bcStock->SetCaptionCode(QStringLiteral("证券代码"));
    bcStock->SetCaptionName(QStringLiteral("证券名称"));
    bcStock->SetAllowEmpty(true);
    SetHelpKeyword(bcStock, QStringLiteral("VC_INTER_CODE|>"));
    form->addRow(bcStock);
    bcDirection = new TBcEntrustDirection(pnlCtl);
    bcDirection->setObjectName(QStringLiteral("bcDirection"));
    bcDirection->SetCaption(QStringLiteral("委托方向"));
    bcDirection->SetMultiSelect(true);
    SetHelpKeyword(bcDirection, QStringLiteral("C_ENTRUST_DIRECTION|>"));
    form->addRow(bcDirection);
    FormCreate();
    // Both bounds propose the server's day, ticked.
    const QDateTime now = ServerNow();
    for (TKwDateTimePicker* p : {dtpBegin, dtpEnd}) {
        p->setDateTime(now);
        p->SetChecked(true);
    }
}

TKwForm* NewBusinessSummaryWindow()
{
    auto* host = new TKwForm();
    host->setObjectName(QStringLiteral("frmBusinessSummary"));
    host->SetCaption(QStringLiteral("成交汇总查询"));
    host->resize(1100, 600);
    TPageControl* pages = nullptr;
    TTabSheet* page = AddSinglePage(host, QStringLiteral("成交汇总查询"), "tsBusinessSummary", pages);
    EmbedFormInTab(new TfrmBusinessSummaryFrame(host), page);
    return host;
}

int ShowBusinessSumConditions(const QString& Unused, TConditionPacket& Rows, int PageKind)
{
    TfrmBusinessSumQry dialog;
    return ShowQueryConditionForm(&dialog, Unused, Rows, PageKind) == 1 ? 0 : -1;
}

}  // namespace orders
