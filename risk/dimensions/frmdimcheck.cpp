// The page "自定义维度证券复核" of the dimension window: the waiting security changes of the
// company's own classes, passed through the stock-pool engine with trade type "A" or refused,
// a batch at a time.

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/dimpublic.h"
#include "risk/dimensions/frmdimdefine.h"
#include "risk/stockpool/frmdimreport.h"
#include "risk/dimensions/frmdimtype.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/stockpool/frmstockpool.h"
#include "risk/stockpool/poolservice.h"
#include "risk/stockpool/reviewlist.h"
#include "risk/stockpool/stockfilerec.h"
#include "risk/stockpool/tradestockfilebase.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace risk {

namespace {

const QString kCaption = QStringLiteral("提示");

const TDataGridColumn kDynamicColumns[] = {
    {.field = "selected", .title = "选择"},
    {.field = "l_input_no", .title = "复核序号"},
    {.field = "c_input_flag", .title = "操作状态"},
    {.field = "c_check_flag", .title = "复核状态"},
    {.field = "l_template_no", .title = "模版编号"},
    {.field = "c_template_type", .title = "模版类型"},
    {.field = "vc_summary", .title = "模版名称"},
    {.field = "vc_trade_name", .title = "维度名称"},
    {.field = "vc_trade_no", .title = "维度代码"},
    {.field = "l_input_operator", .title = "修改人员"},
    {.field = "l_check_operator", .title = "复核人员"},
    {.field = "l_input_date", .title = "修改日期"},
    {.field = "l_input_time", .title = "修改时间"},
    {.field = "l_check_date", .title = "复核日期"},
    {.field = "l_check_time", .title = "复核时间"},
};

const TDataGridColumn kReviewColumns[] = {
    {.field = "selected", .title = "选择"},
    {.field = "l_input_no", .title = "复核序号"},
    {.field = "l_batch_no", .title = "复核批号"},
    {.field = "c_input_flag", .title = "操作状态"},
    {.field = "c_check_flag", .title = "复核状态"},
    {.field = "l_date", .title = "日期"},
    {.field = "c_trade_type", .title = "维度大类"},
    {.field = "vc_trade_name", .title = "维度名称"},
    {.field = "vc_trade_no", .title = "维度代码"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_inter_code", .title = "证券内码", .shown = false},
    {.field = "vc_international_code", .title = "ISIN", .shown = false},
    {.field = "vc_ric_code", .title = "RIC", .shown = false},
    {.field = "vc_sedol_code", .title = "SEDOL", .shown = false},
    {.field = "vc_cusip_code", .title = "CUSIP", .shown = false},
    {.field = "vc_bloomberg_code", .title = "Bloomberg", .shown = false},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "vc_market_name", .title = "交易市场"},
    {.field = "vc_stockpool_name", .title = "公司股票池"},
    {.field = "l_input_operator", .title = "修改人员"},
    {.field = "l_check_operator", .title = "复核人员"},
    {.field = "en_stock_power", .title = "权重(%)"},
    {.field = "l_near_amount", .title = "参考股本"},
    {.field = "l_input_date", .title = "修改日期"},
    {.field = "l_input_time", .title = "修改时间"},
    {.field = "l_check_date", .title = "复核日期"},
    {.field = "l_check_time", .title = "复核时间"},
    {.field = "l_begin_date", .title = "有效开始日期"},
    {.field = "l_end_date", .title = "有效截止日期"},
    {.field = "vc_memo", .title = "备注"},
};

Tkwcheckcombo* CheckCombo(QWidget* Parent, const char* Name)
{
    auto* c = new Tkwcheckcombo(Parent);
    c->setObjectName(QString::fromLatin1(Name));
    c->SetHaveSplitChar(1);
    return c;
}

// Places the list's columns in their order; the others and the hidden ones out of sight, the
// tick column too while the list is empty.
template <size_t N>
void ShowReviewColumns(TKwDataSet* List, QTableView* Grid, const TDataGridColumn (&Columns)[N])
{
    for (int i = 0; i < List->FieldCount(); ++i) {
        const QString name = List->Fields(i).FieldName().toLower();
        const TDataGridColumn* column = nullptr;
        for (const TDataGridColumn& c : Columns)
            if (name == QLatin1String(c.field))
                column = &c;
        Grid->setColumnHidden(i, !column || !column->shown || (name == QLatin1String("selected") && List->IsEmpty()));
        if (column)
            Grid->horizontalHeader()->moveSection(Grid->horizontalHeader()->visualIndex(i),
                                                  std::min(int(column - Columns), List->FieldCount() - 1));
    }
    Grid->setColumnWidth(0, 40);
}

TKwDateTimePicker* DatePicker(QWidget* Parent, const char* Name)
{
    auto* d = new TKwDateTimePicker(Parent);
    d->setObjectName(QString::fromLatin1(Name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->SetShowCheckbox(true);
    return d;
}

// Opens List on Sql with its columns placed; a failure is logged and shown after Failure.
// Count gets the rows.
template <size_t N>
void OpenReviewList(TfrmDimDefine& Window, TKWQuery* List, QTableView* Grid, const TDataGridColumn (&Columns)[N],
                    const QString& Sql, const QString& Failure, QLabel* Count)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    List->Close();
    try {
        List->SetSQLText(Sql);
        Window.TraceSql(List, List->objectName());
        SetGridSortMarks(Grid, {});
        List->Open();
        ShowReviewColumns(List, Grid, Columns);
    } catch (const KwError& e) {
        List->Close();
        WriteDebugLog(Failure + QStringLiteral(" \r\nError message : ") + e.message() + QStringLiteral("\r\nsql is ") + Sql);
        QApplication::restoreOverrideCursor();
        ShowMessageBox(Failure + QStringLiteral("\r\nError message : ") + e.message(), kCaption);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    Count->setText(QStringLiteral("记录数（条）：") + QString::number(List->Active() ? List->RecordCount() : 0));
    QApplication::restoreOverrideCursor();
}

// A group of two ticked date pickers, "from" and "to".
QGroupBox* DateRangeGroup(QWidget* Parent, const char* Title, TKwDateTimePicker*& Low, TKwDateTimePicker*& High,
                          const char* LowName, const char* HighName, const char* LowText, const char* HighText)
{
    auto* box = new QGroupBox(QString::fromUtf8(Title), Parent);
    auto* row = new QHBoxLayout(box);
    Low = DatePicker(box, LowName);
    High = DatePicker(box, HighName);
    row->addWidget(new QLabel(QString::fromUtf8(LowText), box));
    row->addWidget(Low);
    row->addWidget(new QLabel(QString::fromUtf8(HighText), box));
    row->addWidget(High);
    return box;
}

// The modify and review date limits of the ticked pickers.
QString ReviewDateBounds(TKwDateTimePicker* InputLow, TKwDateTimePicker* InputHigh, TKwDateTimePicker* CheckLow,
                         TKwDateTimePicker* CheckHigh)
{
    QString sql;
    const auto bound = [&sql](TKwDateTimePicker* Picker, const char* Column, const char* Compare) {
        if (Picker->Checked())
            sql += QStringLiteral(" and %1 %2 %3")
                       .arg(QLatin1String(Column), QLatin1String(Compare), QString::number(DatePickerToInteger(Picker)));
    };
    bound(InputLow, "f.l_input_date", ">=");
    bound(InputHigh, "f.l_input_date", "<=");
    bound(CheckLow, "f.l_check_date", ">=");
    bound(CheckHigh, "f.l_check_date", "<=");
    return sql;
}

// The chosen keys stay in the text joined by ",", also for one-character keys.
void SetComboItems(Tkwcheckcombo* Combo, const QStringList& Items)
{
    Combo->SetItems(Items);
    Combo->SetHaveSplitChar(1);
}

// " and Column in (...)" of the ticked keys, each a quoted literal or, for Numbers, a number.
QString KeysCondition(const QString& Column, const QString& Keys, bool Numbers)
{
    QStringList values;
    for (const QString& k : Keys.split(QLatin1Char(','), Qt::SkipEmptyParts))
        values << (Numbers ? QString::number(k.trimmed().toLongLong()) : QuotedSql(k.trimmed()));
    return values.isEmpty() ? QString()
                            : QStringLiteral(" and ") + Column + QStringLiteral(" in (") + values.join(QLatin1Char(',')) +
                                  QLatin1Char(')');
}

}  // namespace

void TfrmDimDefine::SetupStockReview()
{
    auto* page = new QVBoxLayout(tsDimCheck);
    page->setContentsMargins(2, 2, 2, 2);
    auto* filters = new QWidget(tsDimCheck);
    filters->setObjectName(QStringLiteral("pnl2"));
    auto* grid = new QGridLayout(filters);
    grid->setContentsMargins(0, 0, 0, 0);
    cboDimClass = new TCustomKwComboBox(filters);
    cboDimClass->setObjectName(QStringLiteral("cboDimClass"));
    cboDimClass->setMinimumWidth(160);
    btnCheckDimClass = new QToolButton(filters);
    btnCheckDimClass->setObjectName(QStringLiteral("btnCheckDimClass"));
    btnCheckDimClass->setText(QStringLiteral("..."));
    ckcboDim = CheckCombo(filters, "ckcboDim");
    qrystockcode = new TBcStockCode(filters);
    qrystockcode->setObjectName(QStringLiteral("qrystockcode"));
    if (qrystockcode->SearchButton())
        qrystockcode->SearchButton()->hide();
    ckcboCheckFlag = CheckCombo(filters, "ckcboCheckFlag");
    ckcboInputFlag = CheckCombo(filters, "ckcboInputFlag");
    ckcboCheckOperator = CheckCombo(filters, "ckcboCheckOperator");
    ckcboModifyOperator = CheckCombo(filters, "ckcboModifyOperator");
    btnReset = NewDimControl<QPushButton>(filters, "btnReset", QStringLiteral("重置"));
    btnQuery = NewDimControl<QPushButton>(filters, "btnQuery", QStringLiteral("查询"));
    const auto label = [filters](const char* Text) { return new QLabel(QString::fromUtf8(Text), filters); };
    grid->addWidget(label("维度大类:"), 0, 0);
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(cboDimClass, 1);
    classRow->addWidget(btnCheckDimClass);
    grid->addLayout(classRow, 0, 1);
    grid->addWidget(label("自定义维度:"), 0, 2);
    grid->addWidget(ckcboDim, 0, 3);
    grid->addWidget(label("证券代码"), 0, 4);
    grid->addWidget(qrystockcode, 0, 5);
    grid->addWidget(label("复核状态:"), 1, 0);
    grid->addWidget(ckcboCheckFlag, 1, 1);
    grid->addWidget(label("操作状态:"), 1, 2);
    grid->addWidget(ckcboInputFlag, 1, 3);
    grid->addWidget(label("复核人员:"), 2, 0);
    grid->addWidget(ckcboCheckOperator, 2, 1);
    grid->addWidget(label("修改人员:"), 2, 2);
    grid->addWidget(ckcboModifyOperator, 2, 3);
    grid->addWidget(btnReset, 1, 5);
    grid->addWidget(btnQuery, 2, 5);
    grid->addWidget(DateRangeGroup(filters, "修改日期范围条件", dtModifyDateLow, dtModifyDateHigh, "dtModifyDateLow",
                                   "dtModifyDateHigh", "修改日期>=", "修改日期<="),
                    3, 0, 1, 3);
    grid->addWidget(DateRangeGroup(filters, "复核日期范围条件", dtCheckDateLow, dtCheckDateHigh, "dtCheckDateLow",
                                   "dtCheckDateHigh", "复核日期>=", "复核日期<="),
                    3, 3, 1, 3);
    page->addWidget(filters);

    auto* actions = new QHBoxLayout;
    btnCheckExp = NewDimControl<QPushButton>(tsDimCheck, "btnCheckExp", QStringLiteral("导出"));
    btnAll = NewDimControl<QPushButton>(tsDimCheck, "btnAll", QStringLiteral("全选"));
    btnReverse = NewDimControl<QPushButton>(tsDimCheck, "btnReverse", QStringLiteral("反选"));
    btnCheckPass = NewDimControl<QPushButton>(tsDimCheck, "btnCheckPass", QStringLiteral("复核通过"));
    btnCheckRefuse = NewDimControl<QPushButton>(tsDimCheck, "btnCheckRefuse", QStringLiteral("复核拒绝"));
    for (QPushButton* b : {btnCheckExp, btnAll, btnReverse, btnCheckPass, btnCheckRefuse})
        actions->addWidget(b);
    actions->addStretch();
    page->addLayout(actions);

    QryCheckStock = NewDimQuery(this, "QryCheckStock");
    QryCheckType = NewDimQuery(this, "QryCheckType");
    dbgCheckStockList = new QTableView(tsDimCheck);
    dbgCheckStockList->setObjectName(QStringLiteral("dbgCheckStockList"));
    dbgCheckStockList->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgCheckStockList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* model = MakeReviewListModel(
        QryCheckStock, QColor(Qt::blue), this, [this](const QString& Field, const QString& Value) {
            if (IsField(Field, "c_trade_type")) {
                // Every class of the company's own shares the code, so the first one names them all.
                for (QryDimClassLocate->First(); !QryDimClassLocate->Eof(); QryDimClassLocate->Next())
                    if (QryDimClassLocate->FieldByName(QStringLiteral("c_dimension_code")).AsString() == Value)
                        return QryDimClassLocate->FieldByName(QStringLiteral("vc_dimension_name")).AsString();
                return Value;
            }
            if (IsField(Field, "en_stock_power"))
                return FormatFloatMask(StrToFloatNoComma(Value), u"##0.000000");
            if (IsField(Field, "l_near_amount"))
                return FormatFloatMask(StrToFloatNoComma(Value), u"##,##0");
            return PoolCellText(Field, Value);
        });
    InstallColumns(dbgCheckStockList, model, kReviewColumns);
    page->addWidget(dbgCheckStockList, 1);
    auto* status = new QHBoxLayout;
    stbCheckCaption = new QLabel(tsDimCheck);
    stbCheckCaption->setObjectName(QStringLiteral("stbCheckCaption"));
    stbCheckCount = new QLabel(tsDimCheck);
    stbCheckCount->setObjectName(QStringLiteral("stbCheckCount"));
    status->addWidget(stbCheckCaption, 1);
    status->addWidget(stbCheckCount, 1);
    page->addLayout(status);

    connect(cboDimClass, &QComboBox::currentIndexChanged, this, [this] {
        if (TreeReady)
            cboDimClassChange();
    });
    cboDimClass->installEventFilter(this);
    connect(btnCheckDimClass, &QToolButton::clicked, this, [] { DoDimType(2); });
    connect(btnReset, &QPushButton::clicked, this, &TfrmDimDefine::btnResetClick);
    connect(btnQuery, &QPushButton::clicked, this, &TfrmDimDefine::QueryStockReview);
    connect(btnAll, &QPushButton::clicked, this, [this] { SetUndecidedTicks(QryCheckStock, [](bool) { return true; }); });
    connect(btnReverse, &QPushButton::clicked, this,
            [this] { SetUndecidedTicks(QryCheckStock, [](bool ticked) { return !ticked; }); });
    connect(btnCheckPass, &QPushButton::clicked, this, &TfrmDimDefine::btnCheckPassClick);
    connect(btnCheckRefuse, &QPushButton::clicked, this, &TfrmDimDefine::btnCheckRefuseClick);
    connect(btnCheckExp, &QPushButton::clicked, this, &TfrmDimDefine::btnCheckExpClick);
}

void TfrmDimDefine::FillStockReviewFilters()
{
    cboDimClass->clear();
    for (QryDimClassLocate->First(); !QryDimClassLocate->Eof(); QryDimClassLocate->Next())
        cboDimClass->addItem(
            DimClassKey(QryDimClassLocate->FieldByName(QStringLiteral("l_dimserial_id")).AsString()) + QLatin1Char('|') +
            QryDimClassLocate->FieldByName(QStringLiteral("vc_dimension_name")).AsString() + QStringLiteral("     |") +
            QryDimClassLocate->FieldByName(QStringLiteral("c_dimension_code")).AsString());
    if (cboDimClass->count() > 0)
        cboDimClass->setCurrentIndex(0);
    try {
        SetComboItems(ckcboCheckFlag, StoredDictionaryItems(10055));
        SetComboItems(ckcboInputFlag, StoredDictionaryItems(10054));
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("取复核字典失败：") + e.message());
    }
    QStringList operators;
    FillMenuRightOperators(QStringLiteral("9081"), operators);
    SetComboItems(ckcboCheckOperator, operators);
    SetComboItems(ckcboModifyOperator, operators);
    for (TKwDateTimePicker* d : {dtModifyDateLow, dtModifyDateHigh, dtCheckDateLow, dtCheckDateHigh})
        d->setDate(GetServerDateTime().date());
}

QString TfrmDimDefine::ReviewClassKey() const
{
    return cboDimClass->currentIndex() < 0 ? QString() : cboDimClass->currentText().section(QLatin1Char('|'), 0, 0);
}

void TfrmDimDefine::ckcboDimClassExit()
{
    const QString key = ReviewClassKey();
    if (key == lastCheckClass_)
        return;
    ckcboDim->Clear();
    SetComboItems(ckcboDim, {});
    try {
        QryCheckType->Close();
        QryCheckType->SetSQLText(
            QStringLiteral("select a.l_serial_id serialno, a.vc_trade_name displayname, a.c_trade_type, a.l_fund_id, "
                           "a.l_dimserial_id from ttradetypes a, tdimensionclass b where a.c_trade_type = 'A' and "
                           "b.c_dimension_code = a.c_trade_type and b.l_dimserial_id = a.l_dimserial_id and "
                           "b.l_company_no = %1 and a.l_dimserial_id = %2 order by a.c_trade_type, a.l_fund_id, "
                           "a.l_serial_id")
                .arg(DimCompanyNo(), QString::number((DimCompanyNo() + key).toLongLong())));
        QryCheckType->Open();
        QStringList items;
        for (QryCheckType->First(); !QryCheckType->Eof(); QryCheckType->Next())
            items << QryCheckType->FieldByName(QStringLiteral("serialno")).AsString() + QLatin1Char('|') +
                         QryCheckType->FieldByName(QStringLiteral("displayname")).AsString();
        SetComboItems(ckcboDim, items);
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("取维度节点失败：") + e.message());
    }
    lastCheckClass_ = key;
}

void TfrmDimDefine::cboDimClassChange()
{
    if (cboDimClass->count() == 0)
        return;
    if (cboDimClass->currentIndex() < 0)
        cboDimClass->setCurrentIndex(0);
    if (QryDimClassLocate->Locate(QStringLiteral("l_dimserial_id"), (DimCompanyNo() + ReviewClassKey()).toLongLong())) {
        const auto field = [this](const char* Name) {
            return QryDimClassLocate->FieldByName(QString::fromLatin1(Name)).AsString();
        };
        ClassCompanyRelation = int(field("c_company_relation").toInt());
        ClassLevelFlag = field("c_level_flag") == QLatin1String("1");
        ClassMutex = field("c_mutex") == QLatin1String("1");
        ClassContain = field("c_contain") == QLatin1String("1");
        ClassSerial = field("l_dimserial_id");
    }
    ckcboDimClassExit();
    QueryStockReview();
}

void TfrmDimDefine::ChooseReviewClass(bool FirstWhenNone)
{
    const QString key = ClassKey();
    int at = -1;
    if (!key.isEmpty() && key != QLatin1String("0"))
        for (int i = 0; i < cboDimClass->count(); ++i)
            if (cboDimClass->itemText(i).section(QLatin1Char('|'), 0, 0) == key)
                at = i;
    if (at < 0 && (FirstWhenNone || cboDimClass->count() > 0))
        at = cboDimClass->count() > 0 ? 0 : -1;
    const bool ready = TreeReady;
    TreeReady = false;
    cboDimClass->setCurrentIndex(at);
    TreeReady = ready;
}

void TfrmDimDefine::EnterStockReview()
{
    ChooseReviewClass(true);
    ckcboDimClassExit();
    ckcboInputFlag->Clear();
    ckcboCheckFlag->SetCheckedValues(QStringLiteral("1"));
    for (TKwDateTimePicker* d : {dtModifyDateLow, dtModifyDateHigh, dtCheckDateLow, dtCheckDateHigh})
        d->SetChecked(false);
    cboDimClassChange();
}

void TfrmDimDefine::btnResetClick()
{
    ChooseReviewClass(false);
    ckcboDimClassExit();
    for (Tkwcheckcombo* c : {ckcboDim, ckcboInputFlag, ckcboCheckOperator, ckcboModifyOperator})
        c->Clear();
    qrystockcode->SetInterCode(QString());
    ckcboCheckFlag->SetCheckedValues(QStringLiteral("1"));
    for (TKwDateTimePicker* d : {dtModifyDateLow, dtModifyDateHigh, dtCheckDateLow, dtCheckDateHigh}) {
        d->setDate(GetServerDateTime().date());
        d->SetChecked(false);
    }
}

QString TfrmDimDefine::StockReviewSql()
{
    const QString company = DimCompanyNo();
    // The company pool of each security: the highest pool of the company's own level holding it.
    const QString pools = QStringLiteral(
                              "(select s.vc_inter_code, max(p.l_serial_id) l_pool_id from ttradetypes p, ttradestock s "
                              "where p.c_trade_type = '5' and p.c_stockpool_type <> 'Z' and p.l_fund_id = -1 and "
                              "p.l_company_no = %1 and s.l_serial_id = p.l_serial_id group by s.vc_inter_code) e0, "
                              "ttradetypes e")
                              .arg(company);
    QString sql =
        QStringLiteral(
            "select distinct 1 Selected, b.l_input_no, case when b.vc_batch_no = '' or upper(b.vc_batch_no) = "
            "'SEQCHECKINPUTNO.CURRVAL' then null else b.vc_batch_no end l_batch_no, f.c_input_flag, f.c_check_flag, "
            "0 ischeck, b.l_serial_id, b.vc_inter_code, a.l_parent_id, a.l_root_id, a.vc_trade_no, b.c_contain, "
            "b.en_stock_power * 100 en_stock_power, c.c_market_no, c.vc_report_code, c.vc_stock_name, "
            "e.c_stockpool_type vc_stockpool_type, e.vc_trade_name vc_stockpool_name, g.vc_market_name, "
            "b.l_near_amount, b.l_date, f.l_input_operator, f.l_check_operator, f.l_input_date, f.l_input_time, "
            "f.l_check_date, f.l_check_time, b.vc_memo, a.c_trade_type, a.l_fund_id, a.vc_trade_name, b.l_begin_date, "
            "b.l_end_date, c.vc_international_code, c.vc_ric_code, c.vc_sedol_code, c.vc_cusip_code, "
            "c.vc_bloomberg_code from ttradetypes a, tchecktradestock b, tstockinfo c, tmarketinfo g, %1, tcheck f "
            "where a.l_serial_id = b.l_serial_id and b.l_input_no = f.l_input_no and b.vc_inter_code = c.vc_inter_code "
            "and c.c_market_no = g.c_market_no and b.vc_inter_code = e0.vc_inter_code (+) and e0.l_pool_id = "
            "e.l_serial_id (+) and a.l_dimserial_id = %2 and a.l_fund_id = -1")
            .arg(pools, QString::number((company + ReviewClassKey()).toLongLong()));
    const QString stock = qrystockcode->GetInterCode();
    if (!stock.isEmpty())
        sql += QStringLiteral(" and b.vc_inter_code = ") + QuotedSql(stock);
    sql += KeysCondition(QStringLiteral("a.l_serial_id"), ckcboDim->GetCheckedValues(), true);
    sql += KeysCondition(QStringLiteral("f.l_input_operator"), ckcboModifyOperator->GetCheckedValues(), true);
    sql += KeysCondition(QStringLiteral("f.l_check_operator"), ckcboCheckOperator->GetCheckedValues(), true);
    sql += KeysCondition(QStringLiteral("f.c_input_flag"), ckcboInputFlag->GetCheckedValues(), false);
    sql += KeysCondition(QStringLiteral("f.c_check_flag"), ckcboCheckFlag->GetCheckedValues(), false);
    sql += ReviewDateBounds(dtModifyDateLow, dtModifyDateHigh, dtCheckDateLow, dtCheckDateHigh);
    return sql + QStringLiteral(" order by a.vc_trade_no, b.vc_inter_code");
}

void TfrmDimDefine::QueryStockReview()
{
    stbCheckCaption->clear();
    OpenReviewList(*this, QryCheckStock, dbgCheckStockList, kReviewColumns, StockReviewSql(),
                   QStringLiteral("取对应的维度证券复核信息失败"), stbCheckCount);
}

void TfrmDimDefine::btnCheckPassClick()
{
    if (!QryCheckStock->Active() || QryCheckStock->IsEmpty())
        return;
    try {
        const QStringList numbers = ChooseReviewRequests(this, QryCheckStock, dbgCheckStockList, QryFree, true);
        if (!numbers.isEmpty()) {
            TStockFileRecManager records;
            ReviewRecords(QryFree, records);
            TTradeStockConfig config;
            StockConfig(config, true);
            config.SetText1(QStringLiteral("0"));
            config.ReviewMode = false;
            config.CheckRight = false;
            TStockImpControl engine;
            engine.Prepare(QStringLiteral("A"), &config, QString::number(ClassSerial.toLongLong()), nullptr, &records);
            engine.Analyse();
            TfrmDimReport report(QStringLiteral("自定义维度"));
            if (engine.MatchRecord(&report, QStringLiteral("自定义维度操作分析报告")) == 1) {
                engine.BuildSendData();
                for (const RIN_STOCKPOOLSTOCK& decision : DecisionRows(numbers, true, QStringLiteral("A")))
                    engine.AddSendItem(decision);
                if (engine.SendData())
                    WriteOperationLog(5, QStringLiteral("自定义维度复核通过"),
                                      QStringLiteral("复核通过如下记录(") + numbers.join(QLatin1Char(',')) +
                                          QLatin1Char(')'));
            }
        }
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("复核过程中发生错误1:") + e.message() + QStringLiteral("\r\n"));
        ShowMessageBox(QStringLiteral("复核过程中发生错误1:") + e.message(), kCaption);
    }
    QueryStockReview();
}

void TfrmDimDefine::btnCheckRefuseClick()
{
    if (!QryCheckStock->Active() || QryCheckStock->IsEmpty())
        return;
    try {
        const QStringList numbers = ChooseReviewRequests(this, QryCheckStock, dbgCheckStockList, QryFree, false);
        if (!numbers.isEmpty()) {
            QString text;
            if (RefuseReviewRequests(numbers, QStringLiteral("A"), text) != TPoolCall::Ok)
                ShowMessageBox(QStringLiteral("自定义维度复核拒绝操作失败:") + text, kCaption);
            else
                WriteOperationLog(5, QStringLiteral("自定义维度复核拒绝"),
                                  QStringLiteral("复核拒绝如下记录(") + numbers.join(QLatin1Char(',')) + QLatin1Char(')'));
        }
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("复核失败!") + e.message() + QStringLiteral("\r\n") + QryFree->QueryCondition());
        ShowMessageBox(QStringLiteral("复核失败!") + e.message(), kCaption);
    }
    QueryStockReview();
}

void TfrmDimDefine::btnCheckExpClick()
{
    ExportReviewList(QryCheckStock, dbgCheckStockList);
}

void TfrmDimDefine::ExportReviewList(TKwDataSet* List, QTableView* Grid)
{
    if (!List->Active() || List->IsEmpty())
        return;
    const int selected = List->FindField(QStringLiteral("Selected"))->Index();
    Grid->setColumnHidden(selected, true);
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (ChooseGridExportFile(this, file, kind)) {
        try {
            ExportGridToFile(Grid, file, kind);
            ShowMessageBox(QStringLiteral("导出完成！"), kCaption);
        } catch (const KwError& e) {
            ShowErrorBox(e.message());
        }
    }
    Grid->setColumnHidden(selected, false);
}

void TfrmDimDefine::SetupDynamicReview()
{
    auto* page = new QVBoxLayout(tsDynamicDimCheck);
    page->setContentsMargins(2, 2, 2, 2);
    auto* filters = new QWidget(tsDynamicDimCheck);
    filters->setObjectName(QStringLiteral("pnl24"));
    auto* grid = new QGridLayout(filters);
    grid->setContentsMargins(0, 0, 0, 0);
    cboDimTemplate = new TCustomKwComboBox(filters);
    cboDimTemplate->setObjectName(QStringLiteral("cboDimTemplate"));
    cboDimTemplate->setEditable(true);
    ckcboDyCheckFlag = CheckCombo(filters, "ckcboDyCheckFlag");
    ckcboDyInputFlag = CheckCombo(filters, "ckcboDyInputFlag");
    ckcboDyCheckOp = CheckCombo(filters, "ckcboDyCheckOp");
    ckcboDyModifyOp = CheckCombo(filters, "ckcboDyModifyOp");
    btnDyCheckReset = NewDimControl<QPushButton>(filters, "btnDyCheckReset", QStringLiteral("重置"));
    btnDyCheckQuery = NewDimControl<QPushButton>(filters, "btnDyCheckQuery", QStringLiteral("查询"));
    const auto label = [filters](const char* Text) { return new QLabel(QString::fromUtf8(Text), filters); };
    grid->addWidget(label("维度模版:"), 0, 0);
    grid->addWidget(cboDimTemplate, 0, 1);
    grid->addWidget(label("复核状态:"), 0, 2);
    grid->addWidget(ckcboDyCheckFlag, 0, 3);
    grid->addWidget(label("操作状态:"), 0, 4);
    grid->addWidget(ckcboDyInputFlag, 0, 5);
    grid->addWidget(label("复核人员:"), 1, 0);
    grid->addWidget(ckcboDyCheckOp, 1, 1);
    grid->addWidget(label("修改人员:"), 1, 2);
    grid->addWidget(ckcboDyModifyOp, 1, 3);
    grid->addWidget(btnDyCheckReset, 1, 4);
    grid->addWidget(btnDyCheckQuery, 1, 5);
    grid->addWidget(
        DateRangeGroup(filters, "修改日期范围条件", DtPckr1, DtPckr2, "DtPckr1", "DtPckr2", "修改日期>=", "修改日期<="), 2,
        0, 1, 3);
    grid->addWidget(
        DateRangeGroup(filters, "复核日期范围条件", DtPckr3, DtPckr4, "DtPckr3", "DtPckr4", "复核日期>=", "复核日期<="), 2,
        3, 1, 3);
    page->addWidget(filters);

    auto* actions = new QHBoxLayout;
    btnDyExp = NewDimControl<QPushButton>(tsDynamicDimCheck, "btnDyExp", QStringLiteral("导出"));
    btnDyAll = NewDimControl<QPushButton>(tsDynamicDimCheck, "btnDyAll", QStringLiteral("全选"));
    btnDyReverse = NewDimControl<QPushButton>(tsDynamicDimCheck, "btnDyReverse", QStringLiteral("反选"));
    btnDyCheckPass = NewDimControl<QPushButton>(tsDynamicDimCheck, "btnDyCheckPass", QStringLiteral("复核通过"));
    btnDyCheckRefuse = NewDimControl<QPushButton>(tsDynamicDimCheck, "btnDyCheckRefuse", QStringLiteral("复核拒绝"));
    for (QPushButton* b : {btnDyExp, btnDyAll, btnDyReverse, btnDyCheckPass, btnDyCheckRefuse})
        actions->addWidget(b);
    actions->addStretch();
    page->addLayout(actions);

    QryCheckDynamic = NewDimQuery(this, "QryCheckDynamic");
    dbgCheckDynamic = new QTableView(tsDynamicDimCheck);
    dbgCheckDynamic->setObjectName(QStringLiteral("dbgCheckDynamic"));
    dbgCheckDynamic->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgCheckDynamic->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* model = MakeReviewListModel(
        QryCheckDynamic, QColor(Qt::red), this, [](const QString& Field, const QString& Value) {
            if (IsField(Field, "c_template_type"))
                return Value == QLatin1String("4") ? QStringLiteral("新版动态维度") : QString();
            return PoolCellText(Field, Value);
        });
    InstallColumns(dbgCheckDynamic, model, kDynamicColumns);
    page->addWidget(dbgCheckDynamic, 1);
    auto* status = new QHBoxLayout;
    stat2Caption = new QLabel(tsDynamicDimCheck);
    stat2Caption->setObjectName(QStringLiteral("stat2Caption"));
    stat2Count = new QLabel(tsDynamicDimCheck);
    stat2Count->setObjectName(QStringLiteral("stat2Count"));
    status->addWidget(stat2Caption, 1);
    status->addWidget(stat2Count, 1);
    page->addLayout(status);

    connect(btnDyCheckReset, &QPushButton::clicked, this, &TfrmDimDefine::btnDyCheckResetClick);
    connect(btnDyCheckQuery, &QPushButton::clicked, this, &TfrmDimDefine::QueryDynamicReview);
    connect(btnDyAll, &QPushButton::clicked, this,
            [this] { SetUndecidedTicks(QryCheckDynamic, [](bool) { return true; }); });
    connect(btnDyReverse, &QPushButton::clicked, this,
            [this] { SetUndecidedTicks(QryCheckDynamic, [](bool ticked) { return !ticked; }); });
    connect(btnDyCheckPass, &QPushButton::clicked, this, &TfrmDimDefine::btnDyCheckPassClick);
    connect(btnDyCheckRefuse, &QPushButton::clicked, this, &TfrmDimDefine::btnDyCheckRefuseClick);
    connect(btnDyExp, &QPushButton::clicked, this, [this] { ExportReviewList(QryCheckDynamic, dbgCheckDynamic); });
}

void TfrmDimDefine::EnterDynamicReview()
{
    ckcboDyInputFlag->clear();
    ckcboDyCheckFlag->setText(QStringLiteral("1"));
    for (TKwDateTimePicker* d : {DtPckr1, DtPckr2, DtPckr3, DtPckr4})
        d->SetChecked(false);
    QueryDynamicReview();
}

void TfrmDimDefine::btnDyCheckResetClick()
{
    cboDimTemplate->setCurrentIndex(-1);
    cboDimTemplate->setEditText(QString());
    for (Tkwcheckcombo* c : {ckcboDyCheckOp, ckcboDyModifyOp, ckcboDyInputFlag})
        c->clear();
    ckcboDyCheckFlag->setText(QStringLiteral("1"));
    for (TKwDateTimePicker* d : {DtPckr1, DtPckr2, DtPckr3, DtPckr4}) {
        d->setDate(GetServerDateTime().date());
        d->SetChecked(false);
    }
}

QString TfrmDimDefine::DynamicReviewSql() const
{
    QString sql = QStringLiteral(
        "select distinct 1 Selected, b.l_serial_id, b.l_input_no, f.c_input_flag, f.c_check_flag, f.l_input_operator, "
        "f.l_check_operator, f.l_input_time, f.l_input_date, f.l_check_date, f.l_check_time, a.l_template_no, "
        "b.vc_trade_no, b.vc_trade_name, c.vc_summary, c.c_template_type, f.vc_reason, b.l_root_id, b.l_parent_id, "
        "b.vc_underlying_index, b.en_trade_power, b.vc_dynamic_condition, b.vc_dynamic_sql, b.c_trade_type, "
        "b.l_fund_id, cast(b.l_parent_id as varchar2(16)) vc_dynamic_label from tchecktradetypes b, tcheck f, "
        "tcheckdynamicdimparam a, tdynamicdimtemplate c where a.l_input_no = b.l_input_no and b.l_input_no = "
        "f.l_input_no and b.l_serial_id = a.l_serial_id and a.l_template_no = c.l_template_no");
    const QString templateKey = cboDimTemplate->currentText().section(QLatin1Char('|'), 0, 0).trimmed();
    if (!templateKey.isEmpty())
        sql += QStringLiteral(" and a.l_template_no = ") + QString::number(templateKey.toLongLong());
    sql += KeysCondition(QStringLiteral("f.l_input_operator"), ckcboDyModifyOp->text(), true);
    sql += KeysCondition(QStringLiteral("f.l_check_operator"), ckcboDyCheckOp->text(), true);
    sql += KeysCondition(QStringLiteral("f.c_input_flag"), ckcboDyInputFlag->text(), false);
    sql += KeysCondition(QStringLiteral("f.c_check_flag"), ckcboDyCheckFlag->text(), false);
    sql += ReviewDateBounds(DtPckr1, DtPckr2, DtPckr3, DtPckr4);
    return sql + QStringLiteral(" order by b.l_input_no desc, b.l_serial_id");
}

void TfrmDimDefine::QueryDynamicReview()
{
    stat2Caption->clear();
    OpenReviewList(*this, QryCheckDynamic, dbgCheckDynamic, kDynamicColumns, DynamicReviewSql(),
                   QStringLiteral("取动态维度复核信息失败"), stat2Count);
}

void TfrmDimDefine::btnDyCheckPassClick()
{
    DecideDynamicChanges(true);
}

void TfrmDimDefine::btnDyCheckRefuseClick()
{
    DecideDynamicChanges(false);
}

void TfrmDimDefine::DecideDynamicChanges(bool Pass)
{
    if (!QryCheckDynamic->Active() || QryCheckDynamic->IsEmpty())
        return;
    QString me;
    GetOperatorNo(me);
    const auto field = [this](const char* Name) {
        return QryCheckDynamic->FieldByName(QString::fromLatin1(Name)).AsString();
    };
    const auto own = [&] { return !AllowSelfReview && field("l_input_operator").toLongLong() == me.toLongLong(); };
    QStringList inputs;
    QString refusal;
    const TKwBookmark kept = QryCheckDynamic->GetBookmark();
    for (QryCheckDynamic->First(); !QryCheckDynamic->Eof() && refusal.isEmpty(); QryCheckDynamic->Next())
        if (field("Selected") == QLatin1String("0") && field("c_check_flag") == QLatin1String("1")) {
            if (own())
                refusal = QStringLiteral("记录") + field("l_input_no") +
                          QStringLiteral("为自己修改的内容,不允许复核自己的内容.");
            inputs << field("l_input_no");
        }
    if (inputs.isEmpty() && refusal.isEmpty()) {
        const auto* model = static_cast<const TDataGridModel*>(dbgCheckDynamic->model());
        const QModelIndex current = dbgCheckDynamic->currentIndex();
        if (current.isValid() && ReviewUndecided(model, current.row()) &&
            QryCheckDynamic->Locate(QStringLiteral("l_input_no"), ReviewValue(model, current.row(), "l_input_no"))) {
            if (own())
                refusal = QStringLiteral("不允许复核自己的内容.");
            inputs << field("l_input_no");
        } else {
            refusal = QStringLiteral("请先选择需要复核的记录.");
        }
    }
    if (!refusal.isEmpty()) {
        QryCheckDynamic->GotoBookmark(kept);
        ShowMessageBox(refusal, kCaption);
        return;
    }
    inputs.removeDuplicates();
    try {
        std::vector<RIN_DYNAMICDIMCHECK> rows;
        for (const QString& text : SplitSerialList(inputs, 200)) {
            RIN_DYNAMICDIMCHECK r;
            r.c_check_flag = Pass ? QStringLiteral("2") : QStringLiteral("3");
            r.vc_input_nos = text;
            rows.push_back(r);
        }
        std::vector<const TInterfaceRecord*> records;
        for (const RIN_DYNAMICDIMCHECK& r : rows)
            records.push_back(&r);
        QString text;
        if (CallPoolRows(QStringLiteral("svc_dynamicdimcheck"), records, text) != TPoolCall::Ok)
            throw KwError(text);
        QueryDynamicReview();
        ReopenTree();
        RefreshSharedTable(QStringLiteral("TTRADETYPES"));
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("复核过程中发生错误1:") + e.message() + QStringLiteral("\r\n"));
        ShowMessageBox(QStringLiteral("复核过程中发生错误1:") + e.message(), kCaption);
        QueryDynamicReview();
    }
}

}  // namespace risk
