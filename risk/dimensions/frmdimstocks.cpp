// The securities of a dimension node: the list beside the tree, and the add, delete and
// modify that go through the stock-pool engine with trade type "A".

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "risk/dimensions/dimpublic.h"
#include "risk/dimensions/frmdimdefine.h"
#include "risk/stockpool/frmdimreport.h"
#include "risk/dimensions/frmdimimpemp.h"
#include "risk/dimensions/riskhelpers.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "risk/stockpool/frmstockadd.h"
#include "risk/stockpool/tradestockfilebase.h"
#include "risk/stockpool/tradestockmodifyform.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

namespace risk {

namespace {

const QString kCaption = QStringLiteral("提示");

// The list's columns in order; the dataset's other fields are hidden.
const TDataGridColumn kStockColumns[] = {
    {.field = "l_date", .title = "日期"},
    {.field = "vc_trade_name", .title = "维度名称"},
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_stock_name", .title = "证券名称"},
    {.field = "vc_stock_fullname", .title = "证券全称"},
    {.field = "vc_stockpool_name", .title = "股票池名称"},
    {.field = "en_stock_power", .title = "证券权重(%)"},
    {.field = "l_add_operator", .title = "修改人员"},
    {.field = "l_check_operator", .title = "复核人员"},
    {.field = "vc_market_name", .title = "交易市场"},
    {.field = "l_add_date", .title = "添加日期"},
    {.field = "c_market_no", .title = "交易市场编号"},
    {.field = "l_begin_date", .title = "有效开始日期"},
    {.field = "l_end_date", .title = "有效结束日期"},
    {.field = "vc_memo", .title = "备    注"},
    {.field = "c_stock_type", .title = "证券类别"},
    {.field = "c_asset_class", .title = "资产类别"},
    {.field = "en_fair_yield_ratio", .title = "公允收益率(%)"},
    {.field = "en_uplimited_ratio", .title = "涨停板比例(%)"},
    {.field = "en_downlimited_ratio", .title = "跌停板比例(%)"},
    {.field = "en_uplimited_price", .title = "涨停板价格"},
    {.field = "en_downlimited_price", .title = "跌停板价格"},
    {.field = "l_uplimited_amount", .title = "最高数量限额"},
    {.field = "l_downlimited_amount", .title = "最低数量限额"},
    {.field = "vc_assign_code", .title = "配售关联代码"},
    {.field = "vc_asset_relative_code", .title = "资产关联代码"},
    {.field = "l_total_amount", .title = "总股本"},
    {.field = "l_turnover_amount", .title = "流通股本"},
    {.field = "en_repay_year", .title = "市赢率"},
    {.field = "en_yesterday_close_price", .title = "昨收盘价"},
    {.field = "en_open_price", .title = "今开盘价"},
    {.field = "en_yield_ratio", .title = "收益率"},
    {.field = "l_publish_date", .title = "发行日期"},
    {.field = "l_turnover_date", .title = "可流通日期"},
    {.field = "l_total_lock_days", .title = "总锁定天数"},
    {.field = "l_left_lock_days", .title = "可流通剩余天数"},
    {.field = "c_stop_flag", .title = "停牌标志"},
    {.field = "en_last_price", .title = "最新价/今收盘价"},
    {.field = "en_avg_price", .title = "平均价格"},
    {.field = "en_max_price", .title = "今最高价"},
    {.field = "en_min_price", .title = "今最低价"},
    {.field = "l_market_deal_amount", .title = "市场成交数量"},
    {.field = "en_market_deal_balance", .title = "市场成交金额"},
    {.field = "en_reference_price", .title = "参考价格"},
    {.field = "vc_currency_no", .title = "币种"},
    {.field = "en_face_values", .title = "面值"},
    {.field = "l_listing_date", .title = "网上上市日期"},
    {.field = "l_wx_listing_date", .title = "网下上市日期"},
    {.field = "l_buy_unit", .title = "买入最小单位"},
    {.field = "l_sale_unit", .title = "卖出最小单位"},
    {.field = "vc_issue_country", .title = "发行国家/地区"},
    {.field = "vc_risk_country", .title = "风险国家"},
    {.field = "en_estimate_prob", .title = "预估中签率"},
    {.field = "vc_trade_currency_no", .title = "交易币种"},
    {.field = "c_inside_appraise", .title = "内部评级"},
    {.field = "c_outer_appraise", .title = "外部评级"},
    {.field = "en_bond_interest", .title = "百元债券利息"},
};

// The shown text of a cell of the list; Market is the row's c_market_no.
QString NodeStockText(const QString& Field, const QString& Value, const QString& Market)
{
    // This comparison is case-sensitive, which works because the caller hands in the field name in
    // lower case.
    const auto among = [&Field](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&Field](const char* n) { return Field == QLatin1String(n); });
    };
    // Dates arrive as eight digits, so 20240131 becomes 2024-01-31. An empty value stays empty
    // instead of turning into two bare dashes.
    if (among({"l_date", "l_add_date"}))
        return Value.isEmpty() ? Value
                               : Value.left(4) + QLatin1Char('-') + Value.mid(4, 2) + QLatin1Char('-') + Value.mid(6, 2);
    // Operator 0 is nobody (a security not reviewed yet): nothing to name.
    if (among({"l_add_operator", "l_check_operator"}))
        return Value.isEmpty() || IsField(Value, "0") ? QString() : OperatorName(Value, TNameFallback::Code);
    // The caption of a type code depends on the market, so this branch needs Market filled in by
    // the caller.
    if (IsField(Field, "c_stock_type"))
        return StockTypeCaption(Market, Value);
    if (IsField(Field, "c_market_no"))
        return MarketName(Value, TNameFallback::Code);
    if (among({"vc_currency_no", "vc_trade_currency_no"})) {
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        // Starting from the code means that the code itself is shown when the currency cache isn't
        // there.
        QString name = Value;
        if (currencies.get())
            currencies->GetCurrencyName(Value, name);
        return name;
    }
    if (IsField(Field, "vc_stockpool_type"))
        return Value == QLatin1String("1")   ? QStringLiteral("推荐股票池")
               : Value == QLatin1String("X") ? QStringLiteral("限制股票池")
               : Value == QLatin1String("Y") ? QStringLiteral("禁止股票池")
                                             : QString();
    if (IsField(Field, "c_asset_class"))
        return DictionaryName(10036, Value, TNameFallback::Code);
    if (IsField(Field, "c_stop_flag"))
        return DictionaryName(10015, Value, TNameFallback::Code);
    if (among({"c_inside_appraise", "c_outer_appraise"}))
        return Value.isEmpty() ? Value : DictionaryName(110000, Value, TNameFallback::Code);
    // The values are fractions, so 0.1 is shown as 10.00. The weight column isn't treated here
    // because NodeStocksSql has already multiplied it by 100; doing it again would show 1250 for
    // 12.5.
    if (among({"en_uplimited_ratio", "en_downlimited_ratio"}))
        return FormatFloatMask(StrToFloatNoComma(Value) * 100, u"#,##0.00");
    if (IsField(Field, "en_fair_yield_ratio"))
        return Value.isEmpty() ? QStringLiteral("0") : Value;
    // The empty test comes before the market test, so a missing interest shows 0 on market 7 too,
    // while a filled one is blank there. Markets 1 and 2 get eight decimals and the others twelve:
    // 1.5 reads 1.50000000 on market 1.
    if (IsField(Field, "en_bond_interest")) {
        if (Value.isEmpty())
            return QStringLiteral("0");
        if (Market == QLatin1String("7"))
            return QString();
        const bool eight = Market == QLatin1String("1") || Market == QLatin1String("2");
        return FormatFloatMask(StrToFloatNoComma(Value), eight ? u"#,##0.00000000" : u"#,##0.000000000000");
    }
    // The value is a key into the security cache, and the reader sees the report code found under
    // it. A key the cache doesn't hold gives an empty cell, not the raw key.
    if (IsField(Field, "vc_assign_code")) {
        if (Value.isEmpty())
            return Value;
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* st = stocks.get() ? stocks->GetStock(Value) : nullptr;
        return st ? CacheText(st->ReportCode) : QString();
    }
    if (among({"l_near_amount", "l_buy_unit", "l_sale_unit"}))
        return Value.isEmpty() ? Value : FormatFloatMask(StrToFloatNoComma(Value), u"#,###");
    return Value;
}

// A quote's prices as the desk shows prices: the security's decimals, nothing before its first quote.
QString NodeStockPriceText(const TDataGridModel* Model, int Row, const QString& Field, const QString& Value,
                           const QString& Market)
{
    // The blank test runs before the conversion, so that a missing price isn't taken for a number.
    // A price of 0 is blanked further down, but just for the fields NoughtIsNoPrice names; in
    // other price fields 0 is a figure and is shown.
    if (Value.trimmed().isEmpty())
        return QString();
    const double price = StrToFloatNoComma(Value);
    if (price == 0 && NoughtIsNoPrice(Field))
        return QString();
    // The number of decimals depends on the security, so its codes are read from the same model
    // row as the price, with surrounding blanks trimmed off.
    const auto text = [&](const char* name) { return Model->Raw(Row, QLatin1StringView(name)).trimmed(); };
    return FigureShownText(TFieldShow::Price, price,
                           RowPriceDecimals(text("vc_inter_code"), Market.trimmed(), text("vc_report_code")));
}

QPushButton* StockButton(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* b = new QPushButton(Caption, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

QString RowText(TKwDataSet* Query, const char* Name)
{
    return Query->FieldByName(QString::fromLatin1(Name)).AsString();
}

// Collects the selected grid rows, counted from 0. The set sorts them, so callers walk the records
// from top to bottom whatever order the user clicked in, and its first element is the topmost row.
std::set<int> SelectedRows(const QTableView* Grid)
{
    std::set<int> rows;
    for (const QModelIndex& i : Grid->selectionModel()->selectedRows())
        rows.insert(i.row());
    return rows;
}

// A record of the list's row under its own node, with the row's security.
TStockFileRec* RowRecord(TKwDataSet* Query, int Row, TStockFileRecManager& Records)
{
    // Grid rows count from 0 and records from 1, so row 4 is record 5. The dataset is left
    // standing on this record, and the callers rely on that when they read the weight, the memo or
    // the near amount with RowText afterwards.
    Query->SetRecNo(Row + 1);
    // The key is the node named in the row, not the one selected in the tree. With the whole class
    // or the subclasses listed, one selection can span several nodes, and a change has to go to
    // the node that holds the security.
    const QString node = RowText(Query, "l_serial_id");
    TStockFileRec* rec = Records.AddRecord(node);
    rec->SerialId = node;
    rec->InterCode = RowText(Query, "vc_inter_code");
    return rec;
}

// The weight the list shows is a percentage; the tables keep the fraction.
QString FractionText(const QString& Percent)
{
    // 12.5 becomes 0.125. Twelve significant digits cut off the tail that a binary division can
    // leave behind.
    return QString::number(StrToFloatNoComma(Percent) / 100.0, 'g', 12);
}

}  // namespace

void TfrmDimDefine::SetupStockList(QWidget* Host)
{
    // Host must arrive with a QVBoxLayout already set, as the cast doesn't check it. The scope
    // boxes, the buttons and the grid are appended to it in that order, below whatever it holds
    // already.
    auto* layout = static_cast<QVBoxLayout*>(Host->layout());
    auto* scope = new QHBoxLayout;
    chbShowAll = new QCheckBox(QStringLiteral("显示该维度大类所有证券"), Host);
    chbShowAll->setObjectName(QStringLiteral("chbShowAll"));
    chbIncSubClassStock = new QCheckBox(QStringLiteral("包含子类证券"), Host);
    chbIncSubClassStock->setObjectName(QStringLiteral("chbIncSubClassStock"));
    chkShowInvalidStock = new QCheckBox(QStringLiteral("显示当天无效证券"), Host);
    chkShowInvalidStock->setObjectName(QStringLiteral("chkShowInvalidStock"));
    chkShowInvalidStock->setToolTip(QStringLiteral("勾选显示当天无效的证券，即有效开始日期大于系统初始化日期的证券"));
    chkShowInvalidStock->hide();
    for (QCheckBox* c : {chbShowAll, chbIncSubClassStock, chkShowInvalidStock})
        scope->addWidget(c);
    scope->addStretch();
    layout->addLayout(scope);

    auto* buttons = new QHBoxLayout;
    btnAddStock = StockButton(Host, "btnAddStock", QStringLiteral("增加"));
    btnMultiAdd = StockButton(Host, "btnMultiAdd", QStringLiteral("批量增加"));
    btnDelStock = StockButton(Host, "btnDelStock", QStringLiteral("删除"));
    btnMultiDel = StockButton(Host, "btnMultiDel", QStringLiteral("批量删除"));
    btnEditQZ = StockButton(Host, "btnEditQZ", QStringLiteral("修改"));
    btnImport = StockButton(Host, "btnImport", QStringLiteral("导入"));
    btnOutport = StockButton(Host, "btnOutport", QStringLiteral("导出"));
    btnSelectField = StockButton(Host, "btnSelectField", QStringLiteral("字段选择"));
    btnInvestAdvice = StockButton(Host, "btnInvestAdvice", QStringLiteral("投资建议"));
    btnResearchReport = StockButton(Host, "btnResearchReport", QStringLiteral("研究报告"));
    for (QPushButton* b : {btnAddStock, btnMultiAdd, btnDelStock, btnMultiDel, btnEditQZ, btnImport, btnOutport,
                           btnSelectField, btnInvestAdvice, btnResearchReport})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    // These two do nothing at all.
    for (QPushButton* b : {btnInvestAdvice, btnResearchReport})
        b->hide();
    // Rights are single characters in MenuRights, tested one by one: 3 shows the button for adding
    // in bulk and 4 the one for deleting in bulk.
    btnMultiAdd->setVisible(MenuRights.contains(QLatin1Char('3')));
    btnMultiDel->setVisible(MenuRights.contains(QLatin1Char('4')));

    QryStock = new TKWQuery(this);
    QryStock->setObjectName(QStringLiteral("QryStock"));
    auto* stocks = new TDataGridModel(QryStock, this);
    stocks->SetShowByKind(false);
    // How a field shows is known by its name alone: found once a field, the row's market read
    // only for the fields it names.
    struct TKind {
        QString field;  // lower case, as the texts name it
        bool price = false, market = false;
    };
    // The text callback shares ownership of this table, so the table lives as long as the callback
    // and fills up field by field as cells are asked for.
    auto kinds = std::make_shared<QHash<QString, TKind>>();
    stocks->Text = [stocks, kinds](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        // The key is the field name just as the model passes it. Lower-casing it and finding its
        // kind happen once per name, and later cells pay for the hash search alone.
        auto it = kinds->constFind(Field);
        if (it == kinds->constEnd()) {
            TKind k{Field.toLower()};
            k.price = FieldShowOf(k.field) == TFieldShow::Price;
            // NodeStockText gets an empty Market for a field that isn't covered here. A new branch
            // there that looks at the market needs its field added to this line, or it will behave
            // as if the row had no market.
            k.market = k.price || k.field == u"c_stock_type" || k.field == u"en_bond_interest";
            it = kinds->insert(Field, k);
        }
        const QString market = it->market ? stocks->Raw(Row, QLatin1StringView("c_market_no")) : QString();
        if (it->price)
            return NodeStockPriceText(stocks, Row, it->field, Value, market);
        return NodeStockText(it->field, Value, market);
    };
    dsStock = stocks;
    DBStockList = new QTableView(Host);
    DBStockList->setObjectName(QStringLiteral("DBStockList"));
    InstallColumns(DBStockList, stocks, kStockColumns);
    DBStockList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBStockList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBStockList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EnableGridSortMarking(DBStockList);
    layout->addWidget(DBStockList, 1);

    // The boxes are connected through clicked and not toggled, so when one handler clears the
    // other box in code, the list isn't loaded a second time.
    connect(chbShowAll, &QCheckBox::clicked, this, &TfrmDimDefine::chbShowAllClick);
    connect(chbIncSubClassStock, &QCheckBox::clicked, this, &TfrmDimDefine::chbIncSubClassStockClick);
    connect(chkShowInvalidStock, &QCheckBox::clicked, this, &TfrmDimDefine::chkShowInvalidStockClick);
    connect(btnAddStock, &QPushButton::clicked, this, &TfrmDimDefine::btnAddStockClick);
    connect(btnDelStock, &QPushButton::clicked, this, &TfrmDimDefine::DeleteStocks);
    connect(btnEditQZ, &QPushButton::clicked, this, &TfrmDimDefine::btnEditQZClick);
    connect(btnOutport, &QPushButton::clicked, this, &TfrmDimDefine::btnOutportClick);
    connect(btnSelectField, &QPushButton::clicked, this, &TfrmDimDefine::btnSelectFieldClick);
    connect(btnImport, &QPushButton::clicked, this, &TfrmDimDefine::btnImportClick);
    SetupAttributePages(Host);
    // The pages follow the row the list stands on.
    connect(DBStockList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& At) {
        // Grid row and record differ by 1. The Active and range tests cover a selection change
        // that arrives while the dataset is closed or holds fewer rows, and the comparison with
        // RecNo leaves the dataset alone when it already stands on that record.
        if (At.isValid() && QryStock->Active() && At.row() < QryStock->RecordCount() && At.row() != QryStock->RecNo() - 1)
            QryStock->SetRecNo(At.row() + 1);
    });
    // Listening to the dataset and not to the grid lets the pages follow moves made in code as
    // well, such as SetRecNo in RowRecord or Locate in AddStocks.
    connect(QryStock, &TKwDataSet::CurrentChanged, this, [this] { QryStockAfterScroll(); });
}

// Does nothing without a node to import into. The window gets a pointer to this form and runs
// modally. Its result isn't looked at, so the list is read again afterwards whether or not
// anything was imported.
void TfrmDimDefine::btnImportClick()
{
    if (!QryType->Active() || QryType->IsEmpty())
        return;
    TfrmDimImpEmp window;
    window.SetCaption(QStringLiteral("维度导入"));
    window.DimDefine = this;
    window.exec();
    LoadNodeStocks(QString());
}

void TfrmDimDefine::chkShowInvalidStockClick()
{
    if (QryType->Active() && !QryType->IsEmpty())
        LoadNodeStocks(QString());
}

// This box and chbIncSubClassStock exclude each other, though both may be off, which lists the
// selected node alone. The other box has to be cleared before the load, because NodeStocksSql
// reads the state of both boxes when it builds the statement.
void TfrmDimDefine::chbShowAllClick()
{
    if (chbShowAll->isChecked())
        chbIncSubClassStock->setChecked(false);
    if (QryType->Active() && !QryType->IsEmpty())
        LoadNodeStocks(QString());
}

// Counterpart of chbShowAllClick. Clearing chbShowAll first is what makes this choice count, since
// NodeStocksSql tests that box before this one.
void TfrmDimDefine::chbIncSubClassStockClick()
{
    if (chbIncSubClassStock->isChecked())
        chbShowAll->setChecked(false);
    if (QryType->Active() && !QryType->IsEmpty())
        LoadNodeStocks(QString());
}

// Builds one select out of prepared parts and then appends the conditions for the scope. QryType
// must stand on the wanted node, because its l_serial_id is read here. PastDate switches to
// another set of tables, for instance from ttradestock to thistradestock. An empty InterCode lists
// all securities of the scope, a filled one narrows it to that security.
QString TfrmDimDefine::NodeStocksSql(const QString& InterCode) const
{
    const bool past = PastDate();
    // Going through toInt puts a plain number into the statement; text that isn't a number becomes
    // 0.
    const QString date = QString::number(QueryDate.toInt());
    const QString company = DimCompanyNo();
    const QString nodes = past ? QStringLiteral("thistradetypes") : QStringLiteral("ttradetypes");
    const QString infos = past ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo");
    // A union all needs the same columns in the same order from both tables, so they are spelled
    // out. A further column read through the alias b in the main select must be added here too.
    const QString columns = QStringLiteral(
        "l_serial_id, vc_inter_code, en_stock_power, vc_memo, l_near_amount, l_begin_date, l_end_date, l_operator_no, "
        "l_checkoperator_no, l_add_date, l_date");
    QString members;
    if (past)
        members = QStringLiteral("(select %1 from thistradestock where l_date = %2)").arg(columns, date);
    else if (chkShowInvalidStock->isChecked())
        members = QStringLiteral("(select %1 from ttradestock union all select %1 from tinvalidtradestock)").arg(columns);
    else
        members = QStringLiteral("ttradestock");
    // The company pool of a security: the highest pool of the company's own level holding it.
    const QString pools =
        QStringLiteral("(select s.vc_inter_code, max(p.l_serial_id) l_pool_id from %1 p, %2 s where p.c_trade_type = '5' "
                       "and p.c_stockpool_type <> 'Z' and p.l_fund_id = -1 and p.l_company_no = %3 and "
                       "s.l_serial_id = p.l_serial_id group by s.vc_inter_code) e0, %1 e")
            .arg(nodes,
                 past ? QStringLiteral("(select * from thistradestock where l_date = %1)").arg(date)
                      : QStringLiteral("ttradestock"),
                 company);
    // The bond properties of the day, and the internal rating in force of the bonds among them.
    const QString bonds = past ? QStringLiteral("(select * from thisbondproperty where l_date = %1)").arg(date)
                               : QStringLiteral("tbondproperty");
    // Grouping with max leaves at most one rating row for a security, so joining it can't double a
    // line of the list.
    const QString ratings = QStringLiteral(
                                "(select vc_inter_code, max(c_inside_appraise) c_inside_appraise from tstockappraise where "
                                "c_status = '1' and vc_inter_code in (select vc_inter_code from %1) group by vc_inter_code)")
                                .arg(bonds);
    // One arg call replaces all six markers in a single pass, so a percent sign inside an inserted
    // part isn't taken for a marker. Securities without a company pool, bond data or rating stay
    // in the list through the (+) outer joins, while one without a row in the security or market
    // table drops out. The weight leaves here as a percentage: a stored 0.125 is listed as 12.5.
    QString sql = QStringLiteral(
                      "select 0 ischeck, b.vc_inter_code, a.l_serial_id, a.l_parent_id, a.l_root_id, a.vc_trade_no, "
                      "a.vc_trade_name, b.en_stock_power * 100 en_stock_power, b.l_begin_date, b.l_end_date, b.vc_memo, "
                      "e.c_stockpool_type vc_stockpool_type, e.vc_trade_name vc_stockpool_name, g.vc_market_name, "
                      "b.l_near_amount, b.l_date, b.l_operator_no l_add_operator, b.l_checkoperator_no "
                      "l_check_operator, b.l_add_date, c.c_market_no, c.vc_report_code, c.vc_stock_name, "
                      "c.c_stock_type, c.c_asset_class, c.vc_stock_fullname, c.en_uplimited_ratio, "
                      "c.en_downlimited_ratio, c.en_uplimited_price, c.en_downlimited_price, c.vc_assign_code, "
                      "c.en_yesterday_close_price, c.c_stop_flag, c.en_last_price, c.vc_currency_no, c.l_buy_unit, "
                      "c.l_sale_unit, c.vc_trade_currency_no, c.vc_bloomberg_code, c.l_uplimited_amount, "
                      "c.l_downlimited_amount, c.vc_asset_relative_code, c.l_total_amount, c.l_turnover_amount, "
                      "c.en_repay_year, c.en_open_price, c.en_yield_ratio, c.l_publish_date, c.l_turnover_date, "
                      "c.l_total_lock_days, c.l_left_lock_days, c.en_avg_price, c.en_max_price, c.en_min_price, "
                      "c.l_market_deal_amount, c.en_market_deal_balance, c.en_reference_price, c.en_face_values, "
                      "c.l_listing_date, c.l_wx_listing_date, c.vc_issue_country, c.vc_risk_country, "
                      "c.en_estimate_prob, h.en_bond_interest, "
                      "h.en_fair_yield_ratio, h.c_outer_appraise, k.c_inside_appraise from %1 a, %2 b, %3 c, "
                      "tmarketinfo g, %4, %5 h, %6 k where a.l_serial_id = b.l_serial_id and b.vc_inter_code = "
                      "c.vc_inter_code and c.c_market_no = g.c_market_no and b.vc_inter_code = e0.vc_inter_code (+) "
                      "and e0.l_pool_id = e.l_serial_id (+) and b.vc_inter_code = h.vc_inter_code (+) and "
                      "b.vc_inter_code = k.vc_inter_code (+)")
                      .arg(nodes, members, infos, pools, bonds, ratings);
    if (past)
        sql += QStringLiteral(" and a.l_date = %1 and c.l_date = %1").arg(date);
    const QString node = QString::number(QryType->FieldByName(QStringLiteral("l_serial_id")).AsInteger());
    // Picks one of three scopes: the whole class, by trade type, class serial and company; the
    // node with everything below it, found by following l_parent_id downwards; or the node alone.
    // The walk starts at the node itself, so its own securities are included.
    if (chbShowAll->isChecked())
        sql += QStringLiteral(" and a.c_trade_type = %1 and a.l_dimserial_id = %2 and a.l_company_no = %3")
                   .arg(QuotedSql(ClassCode()), QString::number(ClassSerial.toInt()), company);
    else if (chbIncSubClassStock->isChecked())
        sql += QStringLiteral(" and a.l_serial_id in (select l_serial_id from %1 %2 start with l_serial_id = %3 connect "
                              "by prior l_serial_id = l_parent_id)")
                   .arg(nodes, past ? QStringLiteral("where l_date = ") + date : QString(), node);
    else
        sql += QStringLiteral(" and a.l_serial_id = ") + node;
    if (!InterCode.isEmpty())
        sql += QStringLiteral(" and b.vc_inter_code = ") + QuotedSql(InterCode);
    return sql + QStringLiteral(" order by b.vc_inter_code");
}

// Reads the list for the node QryType stands on and brings columns, buttons and captions in line
// with it. Without a current node it returns at once and leaves the old list as it is. Only
// classes of type 1 or 3 run a query; for others the dataset stays closed and the count shows 0. A
// KwError is shown in a box and closes the dataset, and the part after the try block still runs.
void TfrmDimDefine::LoadNodeStocks(const QString& InterCode)
{
    if (!QryType->Active() || QryType->Eof())
        return;
    QryStock->Close();
    QryStock->SetSQLText(QString());
    // Editing needs three things at once: the date isn't a past one, the user's menu rights
    // contain 1, and so does the vc_right of the class. If one is missing, the four buttons below
    // are disabled.
    const bool editable = !PastDate() && MenuRights.contains(QLatin1Char('1')) &&
                          ClassField("vc_right").contains(QLatin1Char('1'));
    try {
        const QString type = ClassField("c_type");
        if (type == QLatin1String("1") || type == QLatin1String("3")) {
            QryStock->SetSQLText(NodeStocksSql(InterCode));
            TraceSql(QryStock, QStringLiteral("344"));
            // The new result comes ordered by inter code, so marks from an earlier sorting would
            // no longer describe it.
            SetGridSortMarks(DBStockList, {});
            QApplication::setOverrideCursor(Qt::WaitCursor);
            QryStock->Open();
            QApplication::restoreOverrideCursor();
            for (int i = 0; i < QryStock->FieldCount(); ++i) {
                const QString name = QryStock->Fields(i).FieldName().toLower();
                // The place of the field in kStockColumns, or -1 for a field not listed there,
                // which is then hidden. The test below takes place 0 for l_date and ties it to
                // right 2, so putting another column first in that table would hide the wrong one.
                int at = -1;
                for (int c = 0; c < int(std::size(kStockColumns)); ++c)
                    if (name == QLatin1String(kStockColumns[c].field))
                        at = c;
                // Columns the rights or the review keep away are neither shown nor offered.
                const bool kept = at < 0 || (at == 0 && !MenuRights.contains(QLatin1Char('2'))) ||
                                  IsField(name, "c_market_no") ||
                                  (IsField(name, "l_check_operator") &&
                                   !(StockReviewOn && MenuRights.contains(QLatin1Char('7'))));
                // Both reasons hide the column, but only kept also takes it out of the chooser. A
                // column the user switched off therefore stays on offer and can be switched on
                // again.
                DBStockList->setColumnHidden(i, kept || FChosenHidden.contains(name));
                TDBGridEhFeatures::Of(DBStockList)->SetSelectVisible(QryStock->Fields(i).FieldName(), !kept);
                // Only the visual place moves; i remains the logical index, so the calls that use
                // it still meet the right column. The target is capped at the last column, in case
                // the dataset has fewer fields than the table has entries.
                if (at >= 0)
                    DBStockList->horizontalHeader()->moveSection(DBStockList->horizontalHeader()->visualIndex(i),
                                                                 std::min(at, QryStock->FieldCount() - 1));
            }
        }
    } catch (const KwError& e) {
        // restoreOverrideCursor does nothing when no override is set, so this also fits an error
        // raised before the wait cursor went on.
        QApplication::restoreOverrideCursor();
        QryStock->Close();
        ShowMessageBox(e.message(), kCaption);
    }
    for (QPushButton* b : {btnAddStock, btnDelStock, btnEditQZ, btnImport})
        b->setEnabled(editable);
    ShowStockStatus();
    // Called here as well, so that the attribute pages are also brought up to date when no query
    // was run or when it failed.
    QryStockAfterScroll();
}

// chbShowAll goes before the node's name, since the list then belongs to the class and not to one
// node. A closed list counts as 0 records, so this can also be called after a failed load.
void TfrmDimDefine::ShowStockStatus()
{
    stbCaption->setText(chbShowAll->isChecked()                    ? QStringLiteral("所有证券")
                        : QryType->Active() && !QryType->IsEmpty() ? RowText(QryType, "vc_trade_displayname")
                                                                   : QString());
    stbCount->setText(QStringLiteral("记录数（条）：") + QString::number(QryStock->Active() ? QryStock->RecordCount() : 0));
}

// Copies the class settings into the engine's configuration twice, as texts and as flags, so both
// sets have to be changed together. Text2 carries ClassCompanyRelation as a number, while
// CheckCompany is on for the value 1 alone: a relation of 2 gives the text 2 and no company check.
// The right check is switched on and the limit check off whatever the class says.
void TfrmDimDefine::StockConfig(TTradeStockConfig& Config, bool Replace) const
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    Config.SetText1(flag(StockReviewOn));
    Config.SetText2(QString::number(ClassCompanyRelation));
    Config.SetText3(flag(ClassContain));
    Config.SetText4(flag(ClassMutex));
    Config.ReviewMode = StockReviewOn;
    Config.CheckContain = ClassContain;
    Config.CheckCompany = ClassCompanyRelation == 1;
    Config.CheckMutex = ClassMutex;
    Config.CheckRight = true;
    Config.CheckLimit = false;
    Config.RemoveMutex = false;
    // A row for a security the node holds replaces it (not the whole node: ReplaceMode stays 0).
    Config.DuplicateMode = Replace ? 1 : 0;
}

// Takes the records through the engine in a fixed order: Prepare, Analyse, a decision,
// BuildSendData, SendData. With an empty PreviewCaption the counts decide; otherwise the report is
// shown and the user does. True means that there was something to send and SendData reported
// success, so callers can base their success message on it alone.
bool TfrmDimDefine::RunStockChange(TStockFileRecManager& Records, const QString& PreviewCaption, bool Replace)
{
    // The engine is given pointers to this object and to Records. Declaring it before the engine
    // makes it outlive the engine.
    TTradeStockConfig config;
    StockConfig(config, Replace);
    TStockImpControl engine;
    engine.Prepare(QStringLiteral("A"), &config, QString::number(ClassSerial.toInt()), nullptr, &Records);
    engine.Analyse();
    if (PreviewCaption.isEmpty()) {
        // When the analysis yields neither an addition nor a deletion, the error texts of all
        // records are joined with commas into one box and nothing is sent. The sum leaves
        // modifications out; btnEditQZClick, which makes them, passes a preview caption and so
        // doesn't reach this test.
        if (engine.AddCount + engine.DeleteCount == 0) {
            QStringList reasons;
            for (int k = 0; k < Records.KeyCount(); ++k)
                for (const auto& rec : Records.Records(k))
                    reasons << rec->GetErrorText();
            ShowMessageBox(reasons.join(QLatin1Char(',')), kCaption);
            return false;
        }
    } else {
        TfrmDimReport report(QStringLiteral("自定义维度"));
        // 1 means that the user confirmed. Any other answer ends the run before the send data is
        // built.
        if (engine.MatchRecord(&report, PreviewCaption) != 1)
            return false;
    }
    engine.BuildSendData();
    return !engine.SendList().empty() && engine.SendData();
}

void TfrmDimDefine::btnAddStockClick()
{
    TFrmStockAdd dialog(this);
    // The dialog hands the chosen security back through this callback, so AddStocks, with its
    // message boxes and its reload, runs while the dialog is in use. The two zeros fill parameters
    // that AddStocks leaves unnamed and doesn't read.
    dialog.AddToDimension = [this](const QString& StockCode, const QString& Memo, const QString& InterCode,
                                   const QString& Weight) { AddStocks(StockCode, Memo, InterCode, 0, 0, Weight); };
    dialog.SetWeightShown(WeightsEditable);
    btnAddStock->setEnabled(false);
    dialog.exec();
    btnAddStock->setEnabled(true);
}

// Puts one security under the current node. InterCode alone identifies it; the stock code and both
// numbers are ignored. The weight comes in as the user typed it, so 12.5 goes into the record as
// 0.125. There is no preview: a refusal appears as a plain message. The list is read again after
// success, refusal and KwError alike.
void TfrmDimDefine::AddStocks(const QString&, const QString& Memo, const QString& InterCode, int, int,
                              const QString& WeightPercent)
{
    try {
        const QString node = QString::number(QryType->FieldByName(QStringLiteral("l_serial_id")).AsInteger());
        TStockFileRecManager records;
        TStockFileRec* rec = records.AddRecord(node);
        rec->SerialId = node;
        rec->InterCode = InterCode;
        rec->StockPower = FractionText(WeightPercent);
        rec->Memo = Memo;
        // OpMode is 1 for an addition, 2 in DeleteStocks and 3 in btnEditQZClick.
        rec->OpMode = 1;
        if (RunStockChange(records, QString(), false))
            ShowMessageBox(StockReviewOn ? QStringLiteral("证券已添加,需要复核!") : QStringLiteral("证券已添加!"), kCaption);
    } catch (const KwError& e) {
        const QString text = QStringLiteral("增加股票代码失败\r\nError Message:") + e.message();
        WriteDebugLog(text);
        ShowMessageBox(text, kCaption);
    }
    LoadNodeStocks(QString());
    // The load may have failed and left the dataset closed, hence the test. Locate then puts the
    // list on the security just entered.
    if (QryStock->Active())
        QryStock->Locate(QStringLiteral("vc_inter_code"), InterCode);
}

// Deletes the selected rows after up to three questions: the plain confirmation, a second one when
// some securities are still held, and the engine's preview. Declining any of them sends nothing.
// Once the first question is accepted the list is read again in every case, while an earlier exit
// leaves it alone.
void TfrmDimDefine::DeleteStocks()
{
    if (!QryStock->Active() || QryStock->IsEmpty())
        return;
    std::set<int> rows = SelectedRows(DBStockList);
    // Deleting insists on a selection, where btnEditQZClick falls back on the current record.
    if (rows.empty()) {
        ShowMessageBox(QStringLiteral("请先选中需要删除的证券!"), kCaption);
        return;
    }
    QString question;
    if (rows.size() == 1) {
        // The question names the security, so the dataset is first moved to the selected row,
        // which need not be the current one.
        QryStock->SetRecNo(*rows.begin() + 1);
        question = QStringLiteral("确实要删除股票 ") + RowText(QryStock, "vc_stock_name") + QLatin1Char('(') +
                   RowText(QryStock, "vc_report_code") + QStringLiteral(") 吗?");
    } else {
        question = QStringLiteral("确实要删除所选中的") + QString::number(rows.size()) + QStringLiteral("只证券吗？");
    }
    if (!ShowYesNoBox(1, question, kCaption))
        return;
    btnDelStock->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TStockFileRecManager records;
        QStringList codes;
        for (int row : rows) {
            TStockFileRec* rec = RowRecord(QryStock, row, records);
            // The list shows a percentage and the record takes the fraction, so the weight is
            // converted back. The near amount and the memo go over as they are.
            rec->StockPower = FractionText(RowText(QryStock, "en_stock_power"));
            rec->NearAmount = RowText(QryStock, "l_near_amount");
            rec->Memo = RowText(QryStock, "vc_memo");
            rec->OpMode = 2;
            codes << rec->InterCode;
        }
        const QString current = QString::number(QryType->FieldByName(QStringLiteral("l_serial_id")).AsInteger());
        TKWQuery held;
        held.SetSyncReq(true);
        const QString heldCodes = GetStillHeldStocks({current}, codes, &held);
        bool go = true;
        if (!heldCodes.isEmpty()) {
            // The wait cursor is taken off while the question is open and set again afterwards.
            // This keeps exactly one override in place for the restore near the end of the method.
            QApplication::restoreOverrideCursor();
            go = ShowYesNoBox(1,
                              QStringLiteral("下面的证券有持仓：\r\n") + FormatStockList(heldCodes) +
                                  QStringLiteral("\r\n确定要删除吗？"),
                              kCaption);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        if (go) {
            const QString caption = StockReviewOn
                                        ? QStringLiteral(
                                              "自定义维度删除操作分析报告（需复核）（预览，点击【确定】按钮确认操作）")
                                        : QStringLiteral("自定义维度删除操作分析报告（预览，点击【确定】按钮确认操作）");
            // The same swap, because the preview window opens inside RunStockChange. If that call
            // throws, the cursor is already restored and the later restoreOverrideCursor finds
            // nothing to undo.
            QApplication::restoreOverrideCursor();
            const bool sent = RunStockChange(records, caption, false);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            if (sent)
                ShowMessageBox(StockReviewOn ? QStringLiteral("证券已删除,需要复核。") : QStringLiteral("证券已删除。"),
                               kCaption);
        }
    } catch (const KwError& e) {
        const QString text = QStringLiteral("删除股票代码失败\r\nError Message:") + e.message();
        WriteDebugLog(text);
        ShowMessageBox(text, kCaption);
    }
    QApplication::restoreOverrideCursor();
    btnDelStock->setEnabled(true);
    LoadNodeStocks(QString());
}

// Changes the memo and, where allowed, the weight of the selected rows. One dialog serves them
// all: for a single row it opens with that row's values, for several with an empty memo and the
// weight 0, and what is entered goes to each of the rows.
void TfrmDimDefine::btnEditQZClick()
{
    if (!QryStock->Active() || QryStock->IsEmpty())
        return;
    std::set<int> rows = SelectedRows(DBStockList);
    // With nothing selected the current record is taken. RecNo counts from 1, so 1 is subtracted,
    // and max keeps the row at 0 should RecNo be 0.
    if (rows.empty())
        rows.insert(std::max(0, QryStock->RecNo() - 1));
    QString memo, weight = QStringLiteral("0");
    if (rows.size() == 1) {
        QryStock->SetRecNo(*rows.begin() + 1);
        memo = RowText(QryStock, "vc_memo");
        if (WeightsEditable)
            weight = RowText(QryStock, "en_stock_power");
    }
    TTradeStockModifyForm dialog(this);
    dialog.Prepare(memo, weight, WeightsEditable);
    if (dialog.exec() != mrOk)
        return;
    const QString newMemo = dialog.GetMemo();
    const QString newWeight = FractionText(dialog.edtWeight->text());
    try {
        TStockFileRecManager records;
        for (int row : rows) {
            TStockFileRec* rec = RowRecord(QryStock, row, records);
            rec->NearAmount = RowText(QryStock, "l_near_amount");
            rec->Memo = newMemo;
            // When weights can't be edited, each row sends its own weight back. The dialog was
            // then opened with 0, and using its figure would overwrite the stored weights.
            rec->StockPower = WeightsEditable ? newWeight : FractionText(RowText(QryStock, "en_stock_power"));
            rec->OpMode = 3;
        }
        const QString caption = StockReviewOn
                                    ? QStringLiteral(
                                          "自定义维度修改操作分析报告（需复核）（预览，点击【确定】按钮确认操作）")
                                    : QStringLiteral("自定义维度修改操作分析报告（预览，点击【确定】按钮确认操作）");
        // The last argument sets DuplicateMode to 1: the node already holds the security, and the
        // changed row has to replace it. The list is read again only after something was sent, so
        // a cancelled preview leaves the loaded rows in place.
        if (RunStockChange(records, caption, true)) {
            ShowMessageBox(StockReviewOn ? QStringLiteral("证券已修改,需要复核。") : QStringLiteral("证券已修改。"),
                           kCaption);
            LoadNodeStocks(QString());
        }
    } catch (const KwError& e) {
        const QString text = QStringLiteral("修改股票代码失败\r\nError Message:") + e.message();
        WriteDebugLog(text);
        ShowMessageBox(text, kCaption);
    }
}

void TfrmDimDefine::btnSelectFieldClick()
{
    if (!QryStock->Active())
        return;
    if (ShowColumnChooser(DBStockList, false, true) != QDialog::Accepted)
        return;
    // The choice holds for the lists loaded after it.
    FChosenHidden.clear();
    // Takes over all hidden columns, including those LoadNodeStocks hides on its own account. The
    // names are stored in lower case because that is how they are looked up there. A cancelled
    // chooser never gets this far, so the earlier choice remains.
    for (int i = 0; i < QryStock->FieldCount(); ++i)
        if (DBStockList->isColumnHidden(i))
            FChosenHidden.insert(QryStock->Fields(i).FieldName().toLower());
}

// Does nothing when no list is open or the user cancels the file dialog. kind starts as Xlsx, and
// ChooseGridExportFile gets it together with file as variables to fill in. A KwError leads to one
// fixed message here, without the error's own text that the add, delete and modify handlers show.
void TfrmDimDefine::btnOutportClick()
{
    if (!QryType->Active() || QryType->IsEmpty() || !QryStock->Active())
        return;
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (!ChooseGridExportFile(this, file, kind))
        return;
    try {
        ExportGridToFile(DBStockList, file, kind);
        ShowMessageBox(QStringLiteral("导出成功。"), kCaption);
    } catch (const KwError&) {
        ShowMessageBox(QStringLiteral("导出失败或文件已存在。"), kCaption);
    }
}

}  // namespace risk
