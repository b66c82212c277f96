// The attribute pages below the node's securities: basic data, bond properties, warrant terms
// and the internal ratings of the security the list stands on, with the ratings' own buttons.
#include "risk/dimensions/frmdimdefine.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/dimensions/controlgrouplist.h"
#include "risk/dimensions/dimpublic.h"
#include "risk/dimensions/frmstockinfoappraise.h"
#include "risk/dimensions/riskhelpers.h"
#include "framework/data/common/refnames.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace risk {

namespace {

// Field tables pair dataset columns with a title and a formatter, and two kinds of models draw
// values through them: TAttributeModel for bonds and warrants, a grid model for ratings.
// SetupAttributePages creates the widgets and must run before BuildAttributePanels, which needs
// the ratings grid and the tabs. From then on QryStockAfterScroll drives the pages: it narrows the
// bond, warrant and rating datasets to the current security and shows or hides tabs and buttons by
// what is left. The rating buttons go through OpenRatingDialog, which reloads the securities after
// an accepted change and returns to the same one.
const QString kCaption = QStringLiteral("提示");

// "#,##0.00" and its kin: grouped thousands, Decimals places; empty stays empty.
QString Grouped(const QString& Value, int Decimals, double Factor = 1)
{
    // Text that is empty or does not parse as a number comes back unchanged, so a blank database
    // value never turns into 0.00.
    bool ok = false;
    const double v = Value.toDouble(&ok);
    if (Value.isEmpty() || !ok)
        return Value;
    // The sign is taken off here and put back at the end, so the comma loop counts digits only and
    // cannot place a comma right after a minus. Factor is applied before rounding: 0.035 with
    // Factor 100 and 4 decimals gives "3.5000".
    QString digits = QString::number(std::fabs(v * Factor), 'f', Decimals);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    // Walks left from the decimal point, or from the end when Decimals is 0. For "1234567.89" the
    // point is at 7, so commas go in at 4 and then at 1, giving "1,234,567.89". The test at > 0
    // keeps "123.00" from getting a leading comma.
    for (qsizetype at = (point < 0 ? digits.size() : point) - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return (v * Factor < 0 ? QStringLiteral("-") : QString()) + digits;
}

QString DateAs(const QString& Value)
{
    // Text that is not an integer reaches the formatter as 0. When the formatter raises KwError
    // the stored text is shown as it is, so one bad date does not stop the page from drawing.
    try {
        return FormatIntDateAs(QStringLiteral("YYYY-MM-DD"), Value.toInt());
    } catch (const KwError&) {
        return Value;
    }
}

QString Dictionary(int No, const QString& Value)
{
    // An empty value skips the lookup and stays blank; any other value is looked up with the code
    // as the requested fallback.
    return Value.isEmpty() ? QString() : DictionaryName(No, Value, TNameFallback::Code);
}

using TShown = std::function<QString(const QString& Value, const QString& Market)>;
// One displayable column. The pointers refer to string literals, so they need no owner; title is
// UTF-8 and is decoded as such, while field is compared as Latin-1. The formatter also gets the
// row's market, because some columns are shown differently by market; the simple formatters below
// ignore it.
struct TFieldText {
    const char* field;
    const char* title;
    TShown shown;
};

TShown Plain()
{
    return [](const QString& v, const QString&) { return v; };
}
TShown Date()
{
    return [](const QString& v, const QString&) { return DateAs(v); };
}
TShown Number(int Decimals, double Factor = 1)
{
    // Captured by value because the formatter is kept in a static table and outlives this call; a
    // reference to the parameters would dangle.
    return [Decimals, Factor](const QString& v, const QString&) { return Grouped(v, Decimals, Factor); };
}
TShown Dict(int No)
{
    return [No](const QString& v, const QString&) { return Dictionary(No, v); };
}

// The table is built on the first call and lives until the program ends, which TAttributeModel
// relies on since it keeps only a reference. The order of entries does not set the order of
// columns, as the model looks entries up by name. To show another bond column, add its entry here;
// without one its title stays empty. The rates with Factor 100 are stored as fractions and shown
// as percentages.
const std::vector<TFieldText>& BondFields()
{
    static const std::vector<TFieldText> fields = {
        {"L_PUBLISH_DATE", "发行日期", Date()},
        {"L_END_DATE", "结束日期", Date()},
        {"L_BEGINCAL_DATE", "起息日期", Date()},
        {"L_MARKET_DATE", "上市日期", Date()},
        {"L_INVESTOR_OPERATION_DATE", "投资人行权日期", Date()},
        {"L_PUBLISHER_OPERATION_DATE", "发行人行权日期", Date()},
        {"L_TRADE_DEADLINE", "交易截止日期", Date()},
        {"EN_EXIST_LIMITE", "期限(年)", Number(2)},
        {"EN_FACE_PRICE", "面额(元)", Plain()},
        {"EN_PUBLISH_PRICE", "发行价(元)", Number(2)},
        {"C_INTEREST_TYPE", "利率类型", Dict(40359)},
        {"C_PAY_INTEREST_TYPE", "付息类型", Dict(10081)},
        {"EN_YEAR_RATE", "年利率(%)", Number(4, 100)},
        {"EN_LEAST_RATE", "保底利率(%)", Number(4, 100)},
        {"EN_BASIC_RATE", "基本利差(%)", Number(4, 100)},
        {"C_BASIC_RATE_TYPE", "基准类别", Dict(40361)},
        {"L_RATE_DAYS", "记息天数", Plain()},
        {"EN_PAY_INTEVAL", "付息间隔(年)", Number(2)},
        {"EN_BOND_INTEREST", "百元债券利息(元)",
         [](const QString& v, const QString& market) {
             // The market decides the precision: "7" shows nothing, "1" and "2" show 8 decimals,
             // and the others 12. A dataset without a market column passes an empty market and so
             // also gets 12.
             if (market == QLatin1String("7"))
                 return QString();
             return Grouped(v, market == QLatin1String("1") || market == QLatin1String("2") ? 8 : 12);
         }},
        {"EN_REAL_INTEREST", "债券实际利息(元)", Number(8)},
        {"EN_NEXT_BOND_INTEREST", "下一日利息(元)", Number(8)},
        {"C_MAIN_APPRAISE", "发行人外部评级", Dict(110000)},
        {"VC_APPRAISE_ORGAN", "外部评级机构", Plain()},
        {"C_INVESTOR_OPERATION_TYPE", "投资人选择权类型", Plain()},
        {"C_PUBLISHER_OPERATION_TYPE", "发行人选择权类型", Plain()},
        {"L_CHANGE_BEGIN_DATE", "转股开始日期",
         [](const QString& v, const QString&) { return v == QLatin1String("0") ? QString() : FormatIntDateText(v); }},
        {"L_CHANGE_END_DATE", "转股结束日期",
         [](const QString& v, const QString&) { return v == QLatin1String("0") ? QString() : FormatIntDateText(v); }},
        {"L_LEFT_TERM", "剩余期限", Number(2)},
        {"EN_MATURITY", "麦氏久期", Number(2)},
        {"EN_MATURITY_ADJUST", "修正久期", Number(2)},
        {"EN_CHANGE_PRICE", "转股价", Plain()},
        {"C_NET_PRICE", "是否净价",
         [](const QString& v, const QString&) {
             // Values other than "0" and "1" show as blank rather than as a no.
             return v == QLatin1String("0")   ? QStringLiteral("否")
                    : v == QLatin1String("1") ? QStringLiteral("是")
                                              : QString();
         }},
        {"EN_INVESTOR_OPERATION_PRICE", "投资人行权价格", Plain()},
        {"EN_PUBLISHER_OPERATION_PRICE", "发行人行权价格", Plain()},
        {"C_TRUSTEE", "托管机构", Dict(10075)},
        {"VC_GUARANTOR_NAME", "担保人名称", Plain()},
        {"VC_GUARANTOR_CODE", "担保人代码", Plain()},
        {"C_GUARANTOR_APPRAISE", "担保人评级", Dict(110007)},
        {"EN_FAIR_YIELD_RATIO", "公允收益率(%)", Number(4, 100)},
        {"EN_POINT_VALUE", "基点价值", Number(4)},
        {"EN_CONVEXITY", "凸性", Number(4)},
        {"C_MARKET_NO", "交易市场", [](const QString& v, const QString&) { return MarketName(v, TNameFallback::Code); }},
        {"VC_STOCK_NAME", "证券名称",
         [](const QString& v, const QString&) {
             // The column's value is used as the key of a name lookup, not shown itself. An empty
             // key stays blank, while a key that yields no name shows "N.A.", so the two cases can
             // be told apart on the page.
             if (v.isEmpty())
                 return QString();
             QString name;
             GetStockName(v, name);
             return name.isEmpty() ? QStringLiteral("N.A.") : name;
         }},
        {"VC_REPORT_CODE", "证券代码", Plain()},
        {"C_STOCK_TYPE", "证券类别", [](const QString& v, const QString& market) { return StockTypeCaption(market, v); }},
    };
    return fields;
}

// Same contract as BondFields: a static table whose reference the warrant model keeps. The
// dictionary numbers must match the column they stand beside, since a wrong one would show the
// texts of another code set.
const std::vector<TFieldText>& WarrantFields()
{
    static const std::vector<TFieldText> fields = {
        {"VC_EXECUTE_CODE", "行权代码", Plain()},    {"VC_WARRANT_CODE", "权证代码", Plain()},
        {"VC_STOCK_CODE", "标的证券", Plain()},      {"C_WARRANT_TYPE", "权证类型", Dict(11015)},
        {"L_REMAIN_AMOUNT", "权证余额", Plain()},    {"C_STRIKE_TYPE", "结算方式", Dict(11016)},
        {"C_EXECUTE_TYPE", "行权方式", Dict(11017)}, {"EN_STRIKE_PRICE", "结算价", Plain()},
        {"EN_WARRANT_PRICE", "行权价格", Plain()},   {"EN_WARRANT_RATIO", "行权比例", Plain()},
        {"L_END_DATE", "存续终止日期", Date()},      {"L_BEGIN_DATE", "行权起始日期", Date()},
        {"L_LAST_DATE", "最后交易日期", Date()},     {"C_STATUS", "行权状态", Dict(11018)},
    };
    return fields;
}

// Unlike the other two tables, the order here matters: MakeRatingsModel creates the grid columns
// in this sequence.
const std::vector<TFieldText>& RatingFields()
{
    static const std::vector<TFieldText> fields = {
        {"L_DATE", "评级日期",
         [](const QString& v, const QString&) {
             // Cuts the text by position without checking that it is a date: "20240315" becomes
             // "2024-03-15". Text of any other length is shown unchanged.
             return v.size() == 8 ? v.left(4) + QLatin1Char('-') + v.mid(4, 2) + QLatin1Char('-') + v.mid(6) : v;
         }},
        {"C_INSIDE_APPRAISE", "等级", Dict(110000)},
        {"VC_SUMMARY", "备注", Plain()},
        {"VC_INAPPRAISE_ORGAN", "评级机构", Plain()},
        {"L_OPERATOR_NO", "评级操作员",
         [](const QString& v, const QString&) { return OperatorName(v, TNameFallback::Code); }},
        {"C_STATUS", "状态",
         [](const QString& v, const QString&) {
             // Only "1" counts as valid, the same value chk1Click filters on; an empty status
             // therefore shows as invalid.
             return v == QLatin1String("1") ? QStringLiteral("有效") : QStringLiteral("无效");
         }},
    };
    return fields;
}

// The ratings list: the fields the page titles, drawn by their shown texts; the table's own
// keys stay out of view.
TDataGridModel* MakeRatingsModel(TKwDataSet* Ratings, QObject* Parent, QTableView* Grid)
{
    static const std::vector<TDataGridColumn> columns = [] {
        // The grid columns are derived from RatingFields once, so titles and formatters come from
        // one table and cannot drift apart.
        std::vector<TDataGridColumn> c;
        for (const TFieldText& f : RatingFields())
            c.push_back({.field = f.field, .title = f.title});
        return c;
    }();
    auto* model = new TDataGridModel(Ratings, Parent);
    model->SetShowByKind(false);
    // The market is passed as an empty string because no formatter in RatingFields reads it.
    // Returning nullopt leaves a field outside the table to the model's own text.
    model->Text = [](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        for (const TFieldText& f : RatingFields())
            if (Field == QLatin1String(f.field))
                return f.shown(Value, QString());
        return std::nullopt;
    };
    InstallColumns(Grid, model, columns);
    return model;
}

// A dataset's fields under their titles and shown texts for the attribute pages; a field
// without one has no title, so the pages leave it out.
class TAttributeModel : public TKwDataSetModel {
public:
    // Fields is kept by reference, so it must outlive the model; pass one of the static tables,
    // not a temporary.
    TAttributeModel(TKwDataSet* DataSet, const std::vector<TFieldText>& Fields, QObject* Parent)
        : TKwDataSetModel(DataSet, Parent), fields_(Fields)
    {
    }
    const TFieldText* Of(int Column) const
    {
        // Null stands for "no entry" throughout the model: no dataset, a column past its fields,
        // or a field the table does not list. Names are compared without case, as the same columns
        // are written in both upper and lower case in this code.
        if (!DataSet() || Column >= DataSet()->FieldCount())
            return nullptr;
        const QString name = DataSet()->Fields(Column).FieldName();
        for (const TFieldText& f : fields_)
            if (name.compare(QLatin1String(f.field), Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Row headers and roles other than the display text are left to the base model; only the
        // column titles are replaced.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return TKwDataSetModel::headerData(section, orientation, role);
        const TFieldText* f = Of(section);
        return f ? QString::fromUtf8(f->title) : QString();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only display text is reformatted, so other roles still give what the base model holds. A
        // non-null entry also proves that the dataset exists, which the lines below depend on.
        const TFieldText* f = role == Qt::DisplayRole && index.isValid() ? Of(index.column()) : nullptr;
        if (!f)
            return TKwDataSetModel::data(index, role);
        // The market is read from the row being drawn, not from the dataset's current row;
        // otherwise all rows would be formatted by the market of the selected one.
        const TKwField* market = DataSet()->FindField(QStringLiteral("c_market_no"));
        return f->shown(TKwDataSetModel::data(index, role).toString(),
                        market ? DataSet()->ValueAt(index.row(), market->Index()).toString() : QString());
    }

private:
    const std::vector<TFieldText>& fields_;
};

QString RowText(TKwDataSet* Q, const char* Name)
{
    // Reads the current row. A missing field and a blank one both give an empty string, so callers
    // cannot tell them apart. Trimming matters because the results are compared and put into
    // filter conditions.
    TKwField* f = Q->FindField(QString::fromLatin1(Name));
    return f ? f->AsString().trimmed() : QString();
}

}  // namespace

void TfrmDimDefine::SetupAttributePages(QWidget* Host)
{
    // The cast is unchecked: Host must already have a QVBoxLayout, to which the finished panel is
    // appended at the end.
    auto* layout = static_cast<QVBoxLayout*>(Host->layout());
    pnlPage = new QWidget(Host);
    pnlPage->setObjectName(QStringLiteral("pnlPage"));
    // The same 250 is the fallback height in spbtnExpandClick; change both together.
    pnlPage->setFixedHeight(250);
    auto* page = new QVBoxLayout(pnlPage);
    page->setContentsMargins(0, 0, 0, 0);
    PanelSplitter = new QWidget(pnlPage);
    PanelSplitter->setObjectName(QStringLiteral("PanelSplitter"));
    auto* bar = new QHBoxLayout(PanelSplitter);
    bar->setContentsMargins(0, 0, 0, 0);
    spbtnCollapse = new QToolButton(PanelSplitter);
    spbtnCollapse->setObjectName(QStringLiteral("spbtnCollapse"));
    spbtnCollapse->setText(QStringLiteral("▼"));
    spbtnCollapse->setToolTip(QStringLiteral("关闭菜单栏"));
    spbtnExpand = new QToolButton(PanelSplitter);
    spbtnExpand->setObjectName(QStringLiteral("spbtnExpand"));
    spbtnExpand->setText(QStringLiteral("▲"));
    spbtnExpand->setToolTip(QStringLiteral("展开菜单栏"));
    spbtnExpand->hide();
    // NewAttributeButton makes the button a child of PanelSplitter, so the bar has to exist by
    // now. The three buttons start hidden and appear only when QryStockAfterScroll finds a bond.
    btnAppraise = NewAttributeButton("btnAppraise", QStringLiteral("内部评级"));
    btnEditAppraise = NewAttributeButton("btnEditAppraise", QStringLiteral("修改评级"));
    btnDelAppraise = NewAttributeButton("btnDelAppraise", QStringLiteral("删除评级"));
    bar->addWidget(spbtnCollapse);
    bar->addWidget(spbtnExpand);
    bar->addStretch();
    for (QPushButton* b : {btnAppraise, btnEditAppraise, btnDelAppraise}) {
        bar->addWidget(b);
        b->hide();
    }
    page->addWidget(PanelSplitter);
    PageControl = new QTabWidget(pnlPage);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Creates the page and returns it, so that later code can compare and find pages by pointer
    // instead of by index.
    const auto tab = [this](const char* Name, const QString& Caption) {
        auto* w = new QWidget(PageControl);
        w->setObjectName(QString::fromLatin1(Name));
        PageControl->addTab(w, Caption);
        return w;
    };
    TB_BaseInfo = tab("TB_BaseInfo", QStringLiteral("基本属性"));
    TB_BondProperty = tab("TB_BondProperty", QStringLiteral("债券属性"));
    TB_Warrant = tab("TB_Warrant", QStringLiteral("权证属性"));
    TB_Appraise = tab("TB_Appraise", QStringLiteral("内部评级"));
    auto* ratings = new QVBoxLayout(TB_Appraise);
    chk1 = new QCheckBox(QStringLiteral("只显示有效评级"), TB_Appraise);
    chk1->setObjectName(QStringLiteral("chk1"));
    dbAppraiseInfo = new QTableView(TB_Appraise);
    dbAppraiseInfo->setObjectName(QStringLiteral("dbAppraiseInfo"));
    dbAppraiseInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbAppraiseInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ratings->addWidget(chk1);
    ratings->addWidget(dbAppraiseInfo, 1);
    page->addWidget(PageControl, 1);
    layout->addWidget(pnlPage);

    // Connected after the tabs are added: the first addTab makes its page current and emits
    // currentChanged, which would run PageControlChange before the page pointers are set.
    connect(spbtnCollapse, &QToolButton::clicked, this, &TfrmDimDefine::spbtnCollapseClick);
    connect(spbtnExpand, &QToolButton::clicked, this, &TfrmDimDefine::spbtnExpandClick);
    connect(PageControl, &QTabWidget::currentChanged, this, &TfrmDimDefine::PageControlChange);
    // clicked fires on user action only, so setting the box from code would not refilter the list.
    connect(chk1, &QCheckBox::clicked, this, &TfrmDimDefine::chk1Click);
    connect(btnAppraise, &QPushButton::clicked, this, &TfrmDimDefine::btnAppraiseClick);
    connect(btnEditAppraise, &QPushButton::clicked, this, &TfrmDimDefine::btnEditAppraiseClick);
    connect(btnDelAppraise, &QPushButton::clicked, this, &TfrmDimDefine::btnDelAppraiseClick);
}

QPushButton* TfrmDimDefine::NewAttributeButton(const char* Name, const QString& Caption)
{
    auto* b = new QPushButton(Caption, PanelSplitter);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

void TfrmDimDefine::BuildAttributePanels()
{
    // The models are children of the form and need the three datasets to exist; the ratings model
    // also needs the grid from SetupAttributePages.
    dsbondbase = new TAttributeModel(bondinfo, BondFields(), this);
    DSWarrant = new TAttributeModel(WarrantInfo, WarrantFields(), this);
    dsAppraise = MakeRatingsModel(AppraiseInfo, this, dbAppraiseInfo);
    // The group list is created once and then serves all pages, which is why its groups are
    // cleared before each page is built.
    if (!attributeGroups_) {
        attributeGroups_ = new TControlGroupList(this);
        attributeGroups_->EditLeft = 60;
        attributeGroups_->ColumnBetween = 8;
        attributeGroups_->RowBetween = 8;
        attributeGroups_->RowCount = 6;
        attributeGroups_->EditWith = 105;
        attributeGroups_->OnMoreClick = [this] { MoreParamsClick(); };
    }
    const struct {
        TKwDataSetModel* source;
        QWidget* tab;
        int most;
        bool more;
    } pages[] = {
        {dsStock, TB_BaseInfo, 29, true}, {dsbondbase, TB_BondProperty, 29, true}, {DSWarrant, TB_Warrant, 0, false}};
    for (const auto& p : pages) {
        // The basic page waits until QryStock is open. If it is skipped here, QryStockAfterScroll
        // builds it on the first scroll, and basicBuilt_ keeps it from being built twice.
        if (p.tab == TB_BaseInfo && (!QryStock->Active() || basicBuilt_))
            continue;
        attributeGroups_->ClearGroups();
        attributeGroups_->BuildFromDataSource(p.source, p.tab, p.most, p.more);
        attributeGroups_->Arrange();
        if (p.tab == TB_BaseInfo)
            basicBuilt_ = true;
    }
    CurrentTab = TB_BaseInfo;
    CurrentTabData = dsStock;
}

void TfrmDimDefine::MoreParamsClick()
{
    // Opens nothing unless the current page has a source with an open dataset. The dialog takes
    // its caption from the current tab.
    if (!CurrentTabData || !CurrentTabData->DataSet() || !CurrentTabData->DataSet()->Active())
        return;
    TFrmMoreParams more(this, CurrentTabData);
    more.SetCaption(PageControl->tabText(PageControl->indexOf(CurrentTab)));
    more.exec();
}

void TfrmDimDefine::PageControlChange()
{
    // The warrant and ratings pages leave CurrentTabData as it was. Among the built panels only
    // the basic and bond ones ask for the "more" option, and these are the two that set it.
    CurrentTab = PageControl->currentWidget();
    if (CurrentTab == TB_BaseInfo)
        CurrentTabData = dsStock;
    else if (CurrentTab == TB_BondProperty)
        CurrentTabData = dsbondbase;
}

void TfrmDimDefine::QryStockAfterScroll()
{
    // Scrolling can happen before everything is ready. A non-null dsAppraise shows that
    // BuildAttributePanels has run, and with it that attributeGroups_ exists for the lines below.
    if (!QryStock->Active() || !bondinfo->Active() || !WarrantInfo->Active() || !dsAppraise)
        return;
    if (!basicBuilt_) {
        attributeGroups_->ClearGroups();
        attributeGroups_->BuildFromDataSource(dsStock, TB_BaseInfo, 29, true);
        attributeGroups_->Arrange();
        basicBuilt_ = true;
    }
    // Without a current row the keys are empty, but the filters are still set, so the pages do not
    // keep showing the previous security.
    const bool row = !QryStock->IsEmpty() && !QryStock->Eof();
    const QString inter = row ? RowText(QryStock, "vc_inter_code") : QString();
    const QString market = row ? RowText(QryStock, "c_market_no") : QString();
    const QString code = row ? RowText(QryStock, "vc_report_code") : QString();
    // Bonds and warrants are already open and are only filtered. Bonds match on the internal code;
    // warrants match on market and report code together, so both parts are needed to pick the row.
    bondinfo->SetFilter(QStringLiteral("VC_INTER_CODE = ") + QuotedSql(inter));
    bondinfo->SetFiltered(true);
    WarrantInfo->SetFilter(
        QStringLiteral("C_MARKET_NO = %1 and VC_WARRANT_CODE = %2").arg(QuotedSql(market), QuotedSql(code)));
    WarrantInfo->SetFiltered(true);
    try {
        // Ratings are queried again for each security: close, set the condition, open. Reopening
        // is followed by chk1Click so that the checkbox still applies to the new rows. A KwError
        // is only logged and the method goes on.
        AppraiseInfo->Close();
        AppraiseInfo->SetQueryCondition(
            QStringLiteral("L_COMPANY_NO = %1 and VC_INTER_CODE = %2").arg(DimCompanyNo(), QuotedSql(inter)));
        AppraiseInfo->Open();
        chk1Click();
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("取内部评级失败:") + e.message());
    }
    const bool bond = !bondinfo->IsEmpty();
    PageControl->setTabVisible(PageControl->indexOf(TB_BondProperty), bond);
    // Ratings can be entered only for bonds and not while PastDate() holds. Adding needs no
    // existing rating, so btnAppraise is never disabled below, unlike the other two.
    for (QPushButton* b : {btnAppraise, btnEditAppraise, btnDelAppraise})
        b->setVisible(bond && !PastDate());
    PageControl->setTabVisible(PageControl->indexOf(TB_Warrant), !WarrantInfo->IsEmpty());
    // Active is tested first because the query above may have failed; the ratings page is then
    // hidden and editing disabled.
    const bool rated = AppraiseInfo->Active() && !AppraiseInfo->IsEmpty();
    PageControl->setTabVisible(PageControl->indexOf(TB_Appraise), rated);
    btnEditAppraise->setEnabled(rated);
    btnDelAppraise->setEnabled(rated);
    // Hiding a tab can move the current page, so CurrentTab and its data source are set again
    // here.
    PageControlChange();
}

void TfrmDimDefine::spbtnCollapseClick()
{
    // Both heights must be read before PageControl is hidden. With a panel of 250 and pages of
    // 220, 250 is kept and the panel shrinks to 30, or to the bar's size hint if that is larger.
    pnlPage->setProperty("keptHeight", pnlPage->height());
    pnlPage->setFixedHeight(std::max(PanelSplitter->sizeHint().height(), pnlPage->height() - PageControl->height()));
    PageControl->hide();
    spbtnCollapse->hide();
    spbtnExpand->show();
}

void TfrmDimDefine::spbtnExpandClick()
{
    // An unset property reads as 0, so expanding without an earlier collapse falls back to 250.
    pnlPage->setFixedHeight(pnlPage->property("keptHeight").toInt() > 0 ? pnlPage->property("keptHeight").toInt() : 250);
    PageControl->show();
    spbtnExpand->hide();
    spbtnCollapse->show();
}

void TfrmDimDefine::chk1Click()
{
    // The filter text is always set and the checkbox only switches it on or off, so no new query
    // is needed. QryStockAfterScroll calls this too.
    AppraiseInfo->SetFilter(QStringLiteral("c_status = '1'"));
    AppraiseInfo->SetFiltered(chk1->isChecked());
}

void TfrmDimDefine::OpenRatingDialog(int Mode)
{
    // Mode 1 adds, 2 deletes and 3 edits. Callers must make sure that QryStock has a row, and for
    // 2 and 3 that AppraiseInfo stands on the rating meant.
    TfrmStockInfoAppraise dialog(this);
    dialog.SetMode(Mode);
    dialog.edtReportCode->setText(RowText(QryStock, "vc_report_code"));
    dialog.edtStockName->setText(RowText(QryStock, "vc_stock_name"));
    dialog.edtInterCode->setText(RowText(QryStock, "vc_inter_code"));
    // A new rating belongs to the current company and operator, while an existing one keeps its
    // stored owner and brings its serial number along.
    if (Mode == 1) {
        dialog.bcCompanyNo->setText(DimCompanyNo());
        dialog.bcOperator->setText(DimOperatorNo());
    } else {
        dialog.bcSerialNo->setText(RowText(AppraiseInfo, "L_SERIAL_NO"));
        dialog.bcCompanyNo->setText(RowText(AppraiseInfo, "L_COMPANY_NO"));
        dialog.bcOperator->setText(RowText(AppraiseInfo, "L_OPERATOR_NO"));
        dialog.bcInappraiseOrgan->setText(RowText(AppraiseInfo, "VC_INAPPRAISE_ORGAN"));
        dialog.SetGrade(RowText(AppraiseInfo, "C_INSIDE_APPRAISE"));
        dialog.bcSummary->setText(RowText(AppraiseInfo, "VC_SUMMARY"));
    }
    // Deleting never shows the dialog: after the confirmation its OK handler is called directly on
    // the filled fields. Answering no leaves before anything is done.
    if (Mode == 2) {
        if (!ShowYesNoBox(2, QStringLiteral("您确定要删除这条评级吗?"), kCaption, 0))
            return;
        dialog.btnOkClick();
    } else {
        dialog.exec();
    }
    // A dialog that was never accepted still has the result Rejected, so a delete that did not go
    // through also skips the reload.
    if (dialog.result() != QDialog::Accepted)
        return;
    // The code is read before the reload, which replaces the rows, and then used to return to the
    // same security.
    const QString inter = RowText(QryStock, "vc_inter_code");
    LoadNodeStocks(QString());
    if (QryStock->Active())
        QryStock->Locate(QStringLiteral("vc_inter_code"), inter);
}

void TfrmDimDefine::btnAppraiseClick()
{
    if (QryStock->Active() && !QryStock->IsEmpty())
        OpenRatingDialog(1);
}

void TfrmDimDefine::btnEditAppraiseClick()
{
    if (!QryStock->Active() || QryStock->IsEmpty() || !AppraiseInfo->Active() || AppraiseInfo->IsEmpty())
        return;
    // Only the operator who made the rating may change it. The comparison is on text: a rating by
    // "1001" is refused to "1002" with a message and no dialog.
    if (RowText(AppraiseInfo, "L_OPERATOR_NO") != DimOperatorNo()) {
        ShowMessageBox(QStringLiteral("您只能修改当前登录操作员所作的评级"), kCaption);
        return;
    }
    OpenRatingDialog(3);
}

void TfrmDimDefine::btnDelAppraiseClick()
{
    if (!QryStock->Active() || QryStock->IsEmpty() || !AppraiseInfo->Active() || AppraiseInfo->IsEmpty())
        return;
    // Ownership is checked before the dialog code runs, so another operator's rating never reaches
    // the confirmation question.
    if (RowText(AppraiseInfo, "L_OPERATOR_NO") != DimOperatorNo()) {
        ShowMessageBox(QStringLiteral("您只能删除当前登录操作员所作的评级"), kCaption);
        return;
    }
    OpenRatingDialog(2);
}

}  // namespace risk
