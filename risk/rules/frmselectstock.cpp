/*
 * Lets the user gather securities: a tab sets the dimension code, the tree shows its nodes, the
 * middle grid lists the securities of the current node and the right grid those chosen. Chosen
 * holds the result as "code|name|inner code" items; the right grid is only a query over their
 * third fields, so a change to Chosen needs RefreshChosen and UpdateCount after it. Dimension "0"
 * goes its own way, with a flat tree whose nodes carry an SQL statement run by ListDynamicNode;
 * the other dimensions use ListNode. DoSelectStock copies the list in and hands it back only on
 * OK.
 */
#include "risk/rules/frmselectstock.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/dimensions/riskgrid.h"
#include "risk/dimensions/riskhelpers.h"
#include "framework/ui/forms/frmimpreport.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <set>

namespace risk {

namespace {

// The serial is kept as text. The root carries none and reads as an empty string, which ListNode
// takes as no node filter.
constexpr int kSerialRole = Qt::UserRole;

// Has to name the fields of kStockGridColumns, by which both grids are arranged.
const QString kStockColumns = QStringLiteral("vc_report_code, vc_stock_name, vc_inter_code, vc_international_code, "
                                             "vc_ric_code, vc_sedol_code, vc_cusip_code, vc_bloomberg_code");

// vc_inter_code is not shown, but adding and deleting read it from the rows, so it must stay in
// the queries behind both grids.
const TDataGridColumn kStockGridColumns[] = {
    {.field = "vc_report_code", .title = "证券代码"},
    {.field = "vc_inter_code", .title = "证券内码", .shown = false, .printed = false},
    {.field = "vc_international_code", .title = "ISIN", .shown = false, .printed = false},
    {.field = "vc_ric_code", .title = "RIC", .shown = false, .printed = false},
    {.field = "vc_sedol_code", .title = "SEDOL", .shown = false, .printed = false},
    {.field = "vc_cusip_code", .title = "CUSIP", .shown = false, .printed = false},
    {.field = "vc_bloomberg_code", .title = "Bloomberg", .shown = false, .printed = false},
    {.field = "vc_stock_name", .title = "证券名称"},
};

void ArrangeStockGrid(QTableView* Grid)
{
    ArrangeColumns(Grid, kStockGridColumns);
    Grid->horizontalHeader()->resizeSection(0, 68);
    EnableGridSortMarking(Grid);
}

// Row counts from 0 and matches the row of the grid's model, so callers can pass a model index's
// row straight in.
QString Field(TKWQuery* Query, int Row, const char* Name)
{
    return Query->ValueAt(Row, Query->FieldByName(QString::fromLatin1(Name)).Index()).toString();
}

}  // namespace

TfrmSelectStock::TfrmSelectStock(QWidget* parent) : TKwForm(parent)
{
    setupUi();
}

TfrmSelectStock::~TfrmSelectStock()
{
    // Closed while the grids and models still exist; Qt deletes these children only after this
    // body has run.
    QryAddStocks->Close();
    QryStocks->Close();
}

void TfrmSelectStock::setupUi()
{
    setObjectName(QStringLiteral("frmSelectStock"));
    SetCaption(QStringLiteral("股票选择窗口"));
    const auto query = [this](const char* name) {
        auto* q = new TKWQuery(this);
        q->setObjectName(QString::fromLatin1(name));
        return q;
    };
    QryTradetype = query("QryTradetype");
    KWQryFree = query("KWQryFree");
    QryStocks = query("QryStocks");
    QryAddStocks = query("QryAddStocks");

    auto* root = new QVBoxLayout(Client());
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* exchange = new QHBoxLayout;
    exchange->addWidget(new QLabel(QStringLiteral("选择交易所："), Client()));
    cboExchange = new TKwComboBox(Client());
    cboExchange->setObjectName(QStringLiteral("cboExchange"));
    cboExchange->ShowValueColumn = false;
    exchange->addWidget(cboExchange, 1);
    left->addLayout(exchange);
    TabTrade = new QTabBar(Client());
    TabTrade->setObjectName(QStringLiteral("TabTrade"));
    left->addWidget(TabTrade);
    tvTrade = new QTreeWidget(Client());
    tvTrade->setObjectName(QStringLiteral("tvTrade"));
    tvTrade->setHeaderHidden(true);
    tvTrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(tvTrade, 1);
    body->addLayout(left, 2);
    GridStocks = MakeDataGrid(Client(), QStringLiteral("GridStocks"), {.selection = QAbstractItemView::ExtendedSelection});
    body->addWidget(GridStocks, 3);
    auto* moves = new QVBoxLayout;
    const auto move = [this, moves](const char* name, const char* text, const char* hint) {
        auto* b = new QPushButton(QString::fromUtf8(text), Client());
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(hint));
        moves->addWidget(b);
        return b;
    };
    moves->addStretch();
    btnAdd = move("btnAdd", ">", "增加");
    btnAddAll = move("btnAddAll", ">>", "全部增加");
    btnDelete = move("btnDelete", "<", "删除");
    btnDeleteAll = move("btnDeleteAll", "<<", "全部删除");
    moves->addStretch();
    body->addLayout(moves);
    auto* chosen = new QGroupBox(QStringLiteral("已选股票"), Client());
    chosen->setObjectName(QStringLiteral("gbChosen"));
    auto* cv = new QVBoxLayout(chosen);
    GridAddStocks = MakeDataGrid(chosen, QStringLiteral("GridAddStocks"),
                                 {.selection = QAbstractItemView::ExtendedSelection});
    cv->addWidget(GridAddStocks, 1);
    lblCount = new QLabel(chosen);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    cv->addWidget(lblCount);
    body->addWidget(chosen, 3);
    root->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定"), Client());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    SetClientSize(860, 520);

    // Each model stays bound to its query for the life of the form; another list is shown by
    // reopening the query with new SQL.
    dsStocks = new TKwDataSetModel(QryStocks, this);
    GridStocks->setModel(dsStocks);
    dsAddStocks = new TKwDataSetModel(QryAddStocks, this);
    GridAddStocks->setModel(dsAddStocks);

    // One tab per class, class "5" never offered.
    try {
        QryTradetype->SetSQLText(
            QStringLiteral("select * from tdimensionclass where c_dimension_code <> '5' order by c_dimension_code"));
        // Stays open after the loop: TabChange looks the dimension code up in these rows, and does
        // nothing if the query failed to open.
        QryTradetype->Open();
        for (QryTradetype->First(); !QryTradetype->Eof(); QryTradetype->Next())
            TabTrade->addTab(QryTradetype->FieldByName(QStringLiteral("VC_DIMENSION_NAME")).AsString());
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("取维度大类出错:") + e.message());
    }

    connect(TabTrade, &QTabBar::currentChanged, this, [this] {
        if (FShown)
            TabChange();
    });
    // Comes from the mouse only. Setting the current item in code, as RebuildTree does, lists
    // nothing by itself.
    connect(tvTrade, &QTreeWidget::itemClicked, this, [this] { TreeClick(); });
    // Filling the combo in showEvent moves its index as well; FShown keeps those signals from
    // being taken for a choice.
    connect(cboExchange, &QComboBox::currentIndexChanged, this, [this] {
        if (FShown)
            TreeClick();
    });
    connect(btnAdd, &QPushButton::clicked, this, &TfrmSelectStock::btnAddClick);
    connect(btnAddAll, &QPushButton::clicked, this, &TfrmSelectStock::btnAddAllClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmSelectStock::btnDeleteClick);
    connect(btnDeleteAll, &QPushButton::clicked, this, &TfrmSelectStock::btnDeleteAllClick);
    connect(GridAddStocks, &QTableView::doubleClicked, this, &TfrmSelectStock::btnDeleteClick);
    connect(btnOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The data is loaded on the first show and not in the constructor, which leaves DoSelectStock time
// to set Chosen in between. Later shows keep the state.
void TfrmSelectStock::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (FShown)
        return;
    QStringList markets;
    {
        TMemStoreRef<IMarketinfo> cache("Marketinfo");
        if (cache.get())
            cache->FillMarkets(markets, QString());
    }
    markets.sort();
    cboExchange->clear();
    if (markets.isEmpty()) {
        // MarketCondition reads the disabled combo as no market filter.
        cboExchange->setEnabled(false);
    } else {
        // This item has an empty key and must stay at index 0, which MarketCondition takes for
        // every market. It is added after the sort for that reason.
        cboExchange->addItem(QStringLiteral("|全部"));
        cboExchange->addItems(markets);
        cboExchange->setCurrentIndex(0);
    }
    FShown = true;
    RefreshChosen();
    // The first tab is already current since it was added, so setCurrentIndex emits no signal and
    // TabChange has to be called outright.
    if (TabTrade->count() > 0) {
        TabTrade->setCurrentIndex(0);
        TabChange();
    }
    UpdateCount();
    if (tvTrade->topLevelItemCount() > 0)
        tvTrade->topLevelItem(0)->setExpanded(true);
}

void TfrmSelectStock::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Bound to the focus, so that the key cannot drop a chosen row while the user is in the tree
    // or the other grid.
    if (e->key() == Qt::Key_Delete && GridAddStocks->hasFocus()) {
        btnDeleteClick();
        return;
    }
    TKwForm::keyPressEvent(e);
}

// Counts Chosen and not the grid's rows: an item whose inner code is not in tstockinfo is counted
// though the grid cannot show it.
void TfrmSelectStock::UpdateCount()
{
    lblCount->setText(QStringLiteral("一共") + QString::number(Chosen.size()) + QStringLiteral("只股票"));
}

// The text begins with "and" and uses the alias b, so it fits only after an existing condition in
// a statement where b is tstockinfo.
QString TfrmSelectStock::MarketCondition() const
{
    // The first item is every market.
    if (!cboExchange->isEnabled() || cboExchange->currentIndex() <= 0)
        return QString();
    return QStringLiteral(" and b.c_market_no = ") + QuotedSql(cboExchange->GetValue());
}

void TfrmSelectStock::TabChange()
{
    if (!QryTradetype->Active())
        return;
    // The tab is matched by its caption, not its position; the first row with that name gives the
    // code.
    const QString caption = TabTrade->tabText(TabTrade->currentIndex());
    for (int r = 0; r < QryTradetype->RecordCount(); ++r)
        if (Field(QryTradetype, r, "VC_DIMENSION_NAME") == caption) {
            FDimensionCode = Field(QryTradetype, r, "C_DIMENSION_CODE");
            break;
        }
    RebuildTree();
}

// Returns the item of Serial, first placing its missing ancestors by recursion. If 12 has parent 5
// and 5 has parent -1, placing 12 puts 5 under Root and 12 under 5; when the row of 5 comes later,
// the search finds it and adds nothing. A null result means the chain does not reach -1, and the
// node is left out of the tree.
QTreeWidgetItem* TfrmSelectStock::PlaceNode(int Serial, QTreeWidgetItem* Root, int Depth)
{
    // Placed nodes are found by their serial; a broken parent chain stops at the cache's depth.
    for (QTreeWidgetItemIterator it(tvTrade); *it; ++it)
        if ((*it)->data(0, kSerialRole).toString() == QString::number(Serial))
            return *it;
    // Depth starts at 0, so up to 65 nodes of a chain are followed. A circle of parents leaves no
    // items behind, because an item is made only once its parent stands in the tree.
    if (Depth > 64)
        return nullptr;
    const RTradetypesNode* node = nullptr;
    QString caption;
    int parent = 0;
    {
        // Parent and caption are copied inside this block, so the store reference is gone before
        // the recursion takes its own.
        TMemStoreRef<ITradetypes> cache("Tradetypes");
        if (cache.get())
            node = cache->GetNode(Serial);
        if (node) {
            parent = node->ParentId;
            caption = CacheText(node->Name);
        }
    }
    // One test for three cases: no store, a serial the store does not know, and a node whose
    // parent is 0.
    if (parent == 0)
        return nullptr;
    QTreeWidgetItem* under = parent == -1 ? Root : PlaceNode(parent, Root, Depth + 1);
    if (!under)
        return nullptr;
    auto* item = new QTreeWidgetItem(under, QStringList{caption});
    item->setData(0, kSerialRole, QString::number(Serial));
    return item;
}

void TfrmSelectStock::RebuildTree()
{
    TWaitCursor wait;
    tvTrade->clear();
    auto* root = new QTreeWidgetItem(tvTrade, QStringList{QStringLiteral("全部行业")});
    try {
        KWQryFree->Close();
        KWQryFree->SetSQLText(QStringLiteral("select l_serial_id, l_parent_id, vc_trade_no, vc_trade_name from "
                                             "ttradetypes where c_trade_type = :code and l_fund_id = -1 "
                                             "order by l_parent_id, l_serial_id"));
        KWQryFree->ParamByName(QStringLiteral("code")).Value = FDimensionCode;
        KWQryFree->Open();
        // KWQryFree also serves ListDynamicNode, so the rows are copied out and the query is
        // closed before the tree is filled.
        std::vector<std::pair<int, QString>> rows;
        for (KWQryFree->First(); !KWQryFree->Eof(); KWQryFree->Next())
            rows.emplace_back(KWQryFree->Fields(0).AsInteger(), KWQryFree->Fields(3).AsString());
        KWQryFree->Close();
        for (const auto& [serial, name] : rows) {
            // Dimension "0" takes its names from the query and hangs each row directly under the
            // root. For the others the query gives just the serials; names and parents come from
            // the store.
            if (FDimensionCode == QLatin1String("0")) {
                auto* item = new QTreeWidgetItem(root, QStringList{name});
                item->setData(0, kSerialRole, QString::number(serial));
            } else {
                PlaceNode(serial, root, 0);
            }
        }
    } catch (const KwError&) {
        ShowMessageBox(QStringLiteral("取行业分类出错!"));
        return;
    }
    root->setExpanded(true);
    tvTrade->setCurrentItem(root);
    // The root of dimension "0" has no statement of its own, so the list is emptied. Elsewhere the
    // empty serial lists the whole dimension.
    if (FDimensionCode == QLatin1String("0"))
        QryStocks->Close();
    else
        ListNode(QString());
}

void TfrmSelectStock::OpenStocks(const QString& Sql)
{
    try {
        // Closed before the new statement is tried, so after a failure the rows of the former node
        // are not left there to be added.
        QryStocks->Close();
        QryStocks->SetSQLText(Sql);
        QryStocks->Open();
        ArrangeStockGrid(GridStocks);
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("取证券信息错误:") + e.message() + Sql);
        ShowMessageBox(QStringLiteral("取证券信息错误:") + e.message());
    }
}

// Lists the securities of a node together with those of the nodes GetSubPools returns for it; an
// empty Serial drops the node filter and keeps only the dimension.
void TfrmSelectStock::ListNode(const QString& Serial)
{
    TWaitCursor wait;
    QString nodes;
    if (!Serial.isEmpty())
        nodes = GetSubPools(Serial, true, FDimensionCode.left(1))->join(QLatin1Char(','));
    // distinct is needed because a security may belong to several of the nodes and would otherwise
    // come up once for each. The fund condition of -1 is the same one RebuildTree uses for the
    // tree.
    QString sql = QStringLiteral("select distinct b.vc_report_code, b.vc_stock_name, a.vc_inter_code, "
                                 "b.vc_international_code, b.vc_ric_code, b.vc_sedol_code, b.vc_cusip_code, "
                                 "b.vc_bloomberg_code from ttradestock a, tstockinfo b, TTRADETYPES c where "
                                 "a.l_serial_id = c.l_serial_id and a.vc_inter_code = b.vc_inter_code and "
                                 "c.c_trade_type = ") +
                  QuotedSql(FDimensionCode) + QStringLiteral(" and c.l_fund_id = -1");
    if (!Serial.isEmpty())
        sql += QStringLiteral(" and ") +
               BuildInListConditionFromText(QStringLiteral("c.l_serial_id"), 1, nodes, QLatin1Char(','));
    sql += MarketCondition() + QStringLiteral(" order by vc_report_code");
    OpenStocks(sql);
}

void TfrmSelectStock::ListDynamicNode(const QString& Serial)
{
    TWaitCursor wait;
    QString statement;
    try {
        KWQryFree->Close();
        // instr gives 0 when there is no colon and otherwise its position counted from 1, so any
        // colon in the statement marks it as one with parameters.
        KWQryFree->SetSQLText(QStringLiteral("select instr(vc_dynamic_sql, ':') a , vc_dynamic_sql from ttradetypes "
                                             "where c_trade_type = '0' and l_serial_id = :serial"));
        KWQryFree->ParamByName(QStringLiteral("serial")).Value = Serial.toLongLong();
        KWQryFree->Open();
        // A serial without a row ends here and leaves the list as it was.
        if (KWQryFree->IsEmpty())
            return;
        if (KWQryFree->Fields(0).AsInteger() != 0) {
            // A statement taking parameters lists nothing here.
            QryStocks->Close();
            return;
        }
        // Copied out before Close, since the field can no longer be read afterwards.
        statement = KWQryFree->Fields(1).AsString();
        KWQryFree->Close();
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("取证券信息错误:") + e.message());
        ShowMessageBox(QStringLiteral("取证券信息错误:") + e.message());
        return;
    }
    if (statement.trimmed().isEmpty())
        return;
    // The stored statement becomes a subquery, so it must be a plain select of one column that
    // holds inner codes. The market filter is put on the outer select, where alias b exists.
    const QString sql = QStringLiteral("select distinct ") + kStockColumns +
                        QStringLiteral(" from tstockinfo b where b.vc_inter_code in (") + statement + QLatin1Char(')') +
                        MarketCondition() + QStringLiteral(" order by vc_report_code");
    OpenStocks(sql);
}

// Works from the current item and not from a clicked one, because a change of exchange comes here
// too and lists the same node again.
void TfrmSelectStock::TreeClick()
{
    QTreeWidgetItem* item = tvTrade->currentItem();
    if (!item)
        return;
    const QString serial = item->data(0, kSerialRole).toString();
    // The root is told by its missing parent. Dimension "0" gets "-1" for it, as its query needs a
    // number; ListNode gets the empty serial and lists everything.
    if (FDimensionCode == QLatin1String("0"))
        ListDynamicNode(item->parent() ? serial : QStringLiteral("-1"));
    else
        ListNode(serial);
}

void TfrmSelectStock::RefreshChosen()
{
    // The leading "-1" keeps the in list from being empty. With nothing chosen the condition tests
    // "-1" alone; with "C1|Name|K1" chosen it tests "-1" and "K1", the third field.
    QStringList codes{QStringLiteral("-1")};
    for (const QString& item : Chosen)
        codes << item.section(QLatin1Char('|'), 2, 2);
    const QString sql = QStringLiteral(" select vc_report_code,vc_stock_name,c_market_no,vc_inter_code,"
                                       "vc_international_code,vc_ric_code,vc_sedol_code,vc_cusip_code,"
                                       "vc_bloomberg_code from tstockinfo  where %1  ")
                            .arg(BuildInListCondition(QStringLiteral("vc_inter_code"), 2, codes));
    GridAddStocks->setUpdatesEnabled(false);
    try {
        QryAddStocks->Close();
        QryAddStocks->SetSQLText(sql);
        QryAddStocks->Open();
        ArrangeStockGrid(GridAddStocks);
    } catch (const KwError& e) {
        // Repainting must be switched on again before the throw, or the grid would stay frozen.
        // The error goes on to the caller, where btnAddAllClick catches it.
        GridAddStocks->setUpdatesEnabled(true);
        WriteDebugLog(QStringLiteral("刷新证券列表出错:") + e.message() + QStringLiteral("\r\n") + sql);
        throw KwError(QStringLiteral("刷新证券列表出错:") + e.message());
    }
    GridAddStocks->setUpdatesEnabled(true);
}

void TfrmSelectStock::btnAddClick()
{
    if (!QryStocks->Active())
        return;
    TWaitCursor wait;
    // The set puts the rows in grid order, whatever order they were selected in, so Chosen grows
    // in the order the user sees.
    std::set<int> rows;
    for (const QModelIndex& i : GridStocks->selectionModel()->selectedRows())
        rows.insert(i.row());
    // One line for each row: "1|code|name|inner code" for an added one, "0|code|name|reason" for a
    // refused one. The report opens only if a row was refused, but then shows the added ones too.
    QStringList results;
    bool refused = false;
    // The type is looked for as a piece of this text, with case ignored. An empty text allows
    // every type; once there is a limit, a security whose type the store does not know is refused.
    const QString allowed = AllowedTypes.toLower();
    for (const int row : rows) {
        const QString code = Field(QryStocks, row, "vc_report_code"), name = Field(QryStocks, row, "vc_stock_name");
        const QString inter = Field(QryStocks, row, "vc_inter_code");
        const QString item = code + QLatin1Char('|') + name + QLatin1Char('|') + inter;
        QString type;
        {
            TMemStoreRef<IStockInfo> cache("StockInfo");
            const RStockinfo* s = cache.get() ? cache->GetStock(inter) : nullptr;
            type = s ? CacheText(s->StockType).toLower() : QString();
        }
        // Compares the whole text of code, name and inner code, so an item counts as a duplicate
        // only if all three agree. Rows added earlier in this loop are covered too.
        if (Chosen.contains(item)) {
            results << QStringLiteral("0|") + code + QLatin1Char('|') + name + QStringLiteral("|股票代码重复！");
            refused = true;
        } else if (!allowed.isEmpty() && (type.isEmpty() || !allowed.contains(type))) {
            results << QStringLiteral("0|") + code + QLatin1Char('|') + name +
                           QStringLiteral("|该证券类别不属于允许录入的证券类别！");
            refused = true;
        } else {
            Chosen << item;
            results << QStringLiteral("1|") + item;
        }
    }
    // Done once after the loop, so that many rows cost a single query.
    RefreshChosen();
    UpdateCount();
    if (refused) {
        TfrmImpReport report(this);
        report.SetListMode(false);
        report.ShowResults(results);
        report.exec();
    }
}

void TfrmSelectStock::btnAddAllClick()
{
    try {
        // Selecting all and taking the normal way applies the same duplicate and type checks to
        // each row.
        GridStocks->selectAll();
        btnAddClick();
    } catch (const KwError&) {
        // The rows added before the fault stay; the count below shows them.
    }
    UpdateCount();
}

// Rows are looked for in three steps: the selected ones, then the current cell, then the record
// the query stands on. So the button works without a visible selection.
void TfrmSelectStock::btnDeleteClick()
{
    if (!Chosen.isEmpty() && QryAddStocks->Active()) {
        QModelIndexList rows = GridAddStocks->selectionModel()->selectedRows();
        if (rows.isEmpty() && GridAddStocks->currentIndex().isValid())
            rows << GridAddStocks->currentIndex();
        // RecNo counts from 1 and model rows from 0, hence the subtraction.
        if (rows.isEmpty() && !QryAddStocks->IsEmpty())
            rows << dsAddStocks->index(QryAddStocks->RecNo() - 1, 0);
        // The codes are read out first, because the row numbers hold only until RefreshChosen
        // reopens the query.
        QStringList codes;
        for (const QModelIndex& i : rows)
            codes << Field(QryAddStocks, i.row(), "vc_inter_code");
        // Each code removes the first item with that inner code. The loop must end right after
        // removeAt, since the later items have moved down by one.
        for (const QString& code : codes)
            for (int k = 0; k < Chosen.size(); ++k)
                if (Chosen[k].section(QLatin1Char('|'), 2, 2) == code) {
                    Chosen.removeAt(k);
                    break;
                }
        // Cleared before the reload, so that the old selection does not fall on other rows of the
        // new result.
        GridAddStocks->clearSelection();
        RefreshChosen();
    }
    UpdateCount();
}

void TfrmSelectStock::btnDeleteAllClick()
{
    Chosen.clear();
    // Set before RefreshChosen, which may throw, so the count is right even if the grid cannot be
    // reloaded.
    UpdateCount();
    RefreshChosen();
}

// Codes goes in and out in the form of Chosen. The chooser works on its own copy, so cancelling or
// Escape leaves the caller's list untouched, whatever was added or deleted meanwhile.
bool DoSelectStock(int Mode, QStringList& Codes)
{
    TfrmSelectStock chooser;
    chooser.Mode = Mode;
    chooser.Chosen = Codes;
    if (chooser.exec() != QDialog::Accepted)
        return false;
    Codes = chooser.Chosen;
    return true;
}

}  // namespace risk
