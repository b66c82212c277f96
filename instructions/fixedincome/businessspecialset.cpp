/*
 * Lists the business-special bounds in the maintenance template and opens the edit and query
 * dialogs from it. The template calls InitTemplate, InitControls and EndBusy as hooks; each runs
 * the base version first and then adds the table, the key columns or the grid titles. Stored codes
 * become readable text through DisplayText. ApplyRowRules sets the buttons again after a change of
 * row, page or visibility, using the maintenance right read in the constructor.
 */
#include "instructions/fixedincome/businessspecialset.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/fixedincome/editbusinessspecial.h"
#include "instructions/fixedincome/querydeskspecial.h"
#include "orders/services/entrust/entrustsupport.h"
#include "framework/data/common/refnames.h"

#include <QHash>
#include <QShowEvent>
#include <QTableView>

namespace instructions {

namespace {

bool MayMaintain()
{
    return HasOperatorMenuRight(QStringLiteral("9090"), QStringLiteral("1"));
}

// The system defaults and the login company's own rows.
QString CompanyCondition()
{
    // For company 7 this yields "l_company_no in(-1, 7)". The number is an integer, so joining it
    // into the text needs no quoting.
    return QStringLiteral("l_company_no in(-1, ") + QString::number(LoginCompanyNo()) + QLatin1Char(')');
}

}  // namespace

TBusinessSpecialSetForm::TBusinessSpecialSetForm(QWidget* parent) : TfmBaseMgntTemplateFrame(parent)
{
    setObjectName(QStringLiteral("BusinessSpecialSetForm"));
    SetCaption(QStringLiteral("特殊业务"));
    resize(960, 600);
    FormCreate();
    // The template clears the fixed condition when it is created; the company's limit holds for
    // every query, the condition dialog's too.
    FixedCondition = CompanyCondition();
    // Read once for the life of the form: a right granted or withdrawn later shows only in a newly
    // created one.
    mayMaintain_ = MayMaintain();
    // Security types and directions are named per market, so the market code is taken from the
    // same row as the value. Without a market field the name lookups get an empty market.
    dsInfo->Text = [this](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        const TKwField* m = queryInfo->FindField(QStringLiteral("c_market_no"));
        const QString market = m ? queryInfo->ValueAt(Row, m->Index()).toString().trimmed() : QString();
        return DisplayText(Field, Value, market);
    };
    connect(queryInfo, &TKwDataSet::CurrentChanged, this, [this] { ApplyRowRules(); });
    connect(pgClient, &QTabWidget::currentChanged, this, [this] { ApplyRowRules(); });
}

void TBusinessSpecialSetForm::showEvent(QShowEvent* event)
{
    TfmBaseMgntTemplateFrame::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must not reload the list.
    if (event->spontaneous())
        return;
    // The first real show loads the list; later ones only set the buttons again, so returning to
    // the page costs no query.
    if (!opened_) {
        opened_ = true;
        RefreshKeepPosition();
    }
    ApplyRowRules();
}

void TBusinessSpecialSetForm::InitTemplate()
{
    TfmBaseMgntTemplateFrame::InitTemplate();
    QueryName = QStringLiteral("BusinessSpecialQry");
    TableName = QStringLiteral("TBUSINESSSPECIAL");
    // Needed besides FixedCondition, which the constructor can set only after FormCreate: this one
    // already limits the data set while the template is being set up.
    OfficialCondition = CompanyCondition();
    queryInfo->SetQueryCondition(OfficialCondition);
    SetFormFunctions(ShowBusinessSpecialQuery, ShowBusinessSpecialEdit);
}

void TBusinessSpecialSetForm::InitControls()
{
    TfmBaseMgntTemplateFrame::InitControls();
    // Together these six columns identify one bound. With a closed or empty list the keys are
    // still registered, with empty values.
    for (const char* f :
         {"C_BUSIN_CLASS", "C_MARKET_NO", "C_STOCK_TYPE", "C_ENTRUST_DIRECTION", "C_CONTROL_TYPE", "L_COMPANY_NO"}) {
        const QString name = QString::fromLatin1(f);
        const TKwField* field = queryInfo->Active() && !queryInfo->IsEmpty() ? queryInfo->FindField(name) : nullptr;
        AddKeyField(name, field ? field->AsString() : QString());
    }
}

void TBusinessSpecialSetForm::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    static constexpr TDataGridColumn kColumns[] = {
        {.field = "c_busin_class", .title = "业务分类"},  {.field = "c_market_no", .title = "交易市场"},
        {.field = "c_stock_type", .title = "证券类别"},   {.field = "c_entrust_direction", .title = "委托方向"},
        {.field = "c_control_type", .title = "控制类型"}, {.field = "en_uplimit", .title = "上限"},
        {.field = "en_downlimit", .title = "下限"},       {.field = "l_company_no", .title = "公司编号"},
    };
    TitleColumns(dsInfo, dbgridEhInfo, kColumns);
    static constexpr TDataGridColumn kCheckColumns[] = {
        {.field = "vc_input_flag", .title = "操作类型"},
        {.field = "vc_check_flag", .title = "复核状态"},
        {.field = "c_busin_class", .title = "业务分类"},
        {.field = "c_market_no", .title = "交易市场"},
        {.field = "c_stock_type", .title = "证券类别"},
        {.field = "c_entrust_direction", .title = "委托方向"},
        {.field = "c_control_type", .title = "控制类型"},
        {.field = "en_uplimit", .title = "上限"},
        {.field = "en_downlimit", .title = "下限"},
        {.field = "inputoperatorname", .title = "录入操作员"},
        {.field = "l_input_date", .title = "录入日期"},
        {.field = "l_input_time", .title = "录入时间"},
        {.field = "checkoperatorname", .title = "复核操作员"},
        {.field = "l_check_date", .title = "复核日期"},
        {.field = "l_check_time", .title = "复核时间"},
    };
    TitleColumns(dsChkInfo, dbgrdhCheck, kCheckColumns);
    ApplyRowRules();
}

// After the template's own handling: the buttons only with the right, and never on a
// system-default row.
void TBusinessSpecialSetForm::ApplyRowRules()
{
    // On the review page the template's own button states stay as they are.
    if (OnCheckPage)
        return;
    // Visibility follows the right alone, while the enabled state below follows the row. Add is
    // therefore never disabled here, even in an empty list.
    for (TKwButton* b : {btnAdd, btnUpdate, btnDelete})
        b->setVisible(mayMaintain_);
    if (!mayMaintain_)
        return;
    // An empty or closed list makes own false as well, so modify and delete need a current row.
    // The && order keeps FieldByName from being reached without one.
    const bool row = queryInfo->Active() && !queryInfo->IsEmpty();
    const bool own = row &&
                     queryInfo->FieldByName(QStringLiteral("l_company_no")).AsString().trimmed() != QLatin1String("-1");
    btnUpdate->setEnabled(own);
    btnDelete->setEnabled(own);
}

// Turns one stored value into its list text by column; a column or control type not known here
// comes back unchanged. For example "2" in C_CONTROL_TYPE becomes "价格比例", while "9" stays "9".
QString TBusinessSpecialSetForm::DisplayText(const QString& Field, const QString& Value, const QString& MarketNo)
{
    const QString f = Field.toUpper();
    const QString v = Value.trimmed();
    if (v.isEmpty())
        return Value;
    if (IsField(f, "C_BUSIN_CLASS"))
        return DictionaryName(40396, v, TNameFallback::Code);
    if (IsField(f, "C_MARKET_NO"))
        return MarketName(v, TNameFallback::Code);
    if (IsField(f, "C_STOCK_TYPE"))
        return orders::StockTypeName(MarketNo, v);
    if (IsField(f, "C_ENTRUST_DIRECTION"))
        return v == QLatin1String("!") ? QStringLiteral("不区分方向") : DirectionName(MarketNo, v, TNameFallback::Code);
    if (IsField(f, "C_CONTROL_TYPE")) {
        if (v == QLatin1String("1"))
            return QStringLiteral("数量控制");
        if (v == QLatin1String("2"))
            return QStringLiteral("价格比例");
        if (v == QLatin1String("3"))
            return QStringLiteral("金额控制");
        return Value;
    }
    // Limits are shown as stored: a ratio of 0.1 reads 0.1 here, whereas the edit dialog shows it
    // as 10 percent. An amount of 1234567.5 reads 1,234,567.5.
    if (IsField(f, "EN_UPLIMIT") || IsField(f, "EN_DOWNLIMIT"))
        return FormatFloatMask(v.toDouble(), u"##,##0.####");
    // The column tells whether the row is a company's own: -1 gives "否", another number "是".
    if (IsField(f, "L_COMPANY_NO"))
        return v == QLatin1String("-1") ? QStringLiteral("否") : QStringLiteral("是");
    return Value;
}

}  // namespace instructions
