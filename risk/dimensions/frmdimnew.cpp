/*
 * Shows a dimension class's nodes as a tree with the securities of each node beneath it, and finds
 * a security in that tree by its code. Picking a class fills QryFree with the nodes, then
 * LoadClassSecurities fills QryStock with the securities and opens kwtrqry, for which BuildTree
 * joins the two result sets by a key. Tree rows keep a record number into QryStock, so displayed
 * values are read from that query while the tree is up. Loading starts with updates held, the grid
 * disabled and a busy cursor set, and EndLoading undoes all three on success and failure alike.
 * The operator's column layout is saved before a rebuild and put back after it.
 */
#include "risk/dimensions/frmdimnew.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/refnames.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/dimpublic.h"
#include "risk/dimensions/riskhelpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>
#include <vector>

namespace risk {

namespace {

const QString kCaption = QStringLiteral("提示");
// SaveLayout and EndLoading must use the same name and section; changing either leaves layouts
// stored earlier unread.
const QString kLayoutName = QStringLiteral("riskdesk");
const QString kLayoutSection = QStringLiteral("frmDimNew_DBStockList");
// The prefix d ties this list to TSTOCKINFO: each statement in SecuritySql that inserts it has to
// give that table the alias d.
const QString kCodes = QStringLiteral(
    "d.vc_international_code, d.vc_ric_code, d.vc_sedol_code, d.vc_cusip_code, d.vc_bloomberg_code");
// The grid's columns after the tree column, in their order: the tree's fields, shown as the
// table says before the operator's layout says otherwise.
const TDataGridColumn kGridColumns[] = {
    {.field = "VC_STOCK_NAME", .size = 200, .title = "证券名称"},
    {.field = "vc_market_name", .size = 200, .title = "交易市场"},
    {.field = "EN_STOCK_POWER", .size = 200, .title = "权重(%)"},
    {.field = "VC_INTER_CODE", .size = 200, .title = "证券内码", .shown = false},
    {.field = "vc_ric_code", .size = 200, .title = "RIC", .shown = false},
    {.field = "vc_sedol_code", .size = 200, .title = "SEDOL", .shown = false},
    {.field = "vc_international_code", .size = 200, .title = "ISIN", .shown = false},
    {.field = "vc_cusip_code", .size = 200, .title = "CUSIP", .shown = false},
    {.field = "vc_bloomberg_code", .size = 200, .title = "Bloomberg", .shown = false},
};
// Carried by the tree for its look-ups and captions, never a grid column.
const char* const kCarriedFields[] = {"VC_REPORT_CODE", "L_SERIAL_ID",     "vc_trade_no",       "l_near_amount",
                                      "L_OPERATOR_NO",  "C_INVEST_ADVICE", "VC_STOCKPOOL_TYPE", "VC_STOCKPOOL_NAME",
                                      "c_contain",      "l_add_operator",  "l_parent_id",       "l_root_id"};
// Column 0 is the tree and columns 1 to 9 are kGridColumns, so the carried fields start at 10.
// This holds as long as setupUi adds the fields in that order.
constexpr int kFirstCarriedColumn = 1 + int(std::size(kGridColumns));

}  // namespace

// Fills the class box and leaves it with nothing chosen, so no securities are loaded until the
// operator picks a class. A failed class query is reported and the window still opens, with an
// empty box.
TfrmDimNew::TfrmDimNew(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    try {
        qryTradeType->SetSQLText(QStringLiteral("select c_dimension_code, vc_dimension_name from TDimensionClass "
                                                "where c_dimension_code not in ('5', 'A') order by c_dimension_code"));
        qryTradeType->Open();
        // setupUi has already connected the box, and adding a first item to an empty combo box
        // selects it. Without the block that would start a full load from inside the constructor.
        cboTradeType->blockSignals(true);
        AddDimensionClasses(cboTradeType, qryTradeType);
        cboTradeType->setCurrentIndex(-1);
        cboTradeType->blockSignals(false);
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
    }
}

TfrmDimNew::~TfrmDimNew()
{
    // The layout is read from the grid's header, so it is saved while the columns still stand,
    // before the tree is closed.
    SaveLayout();
    // Closing the tree can change the column count, and the handler must not run on a grid that is
    // being taken down.
    disconnect(DBStockList->header(), &QHeaderView::sectionCountChanged, this, nullptr);
    // The link reaches into the grid: it goes before the widgets do.
    kwtrqry->Close();
    delete treeLink_;
    QApplication::restoreOverrideCursor();
}

void TfrmDimNew::setupUi()
{
    setObjectName(QStringLiteral("frmDimNew"));
    SetCaption(QStringLiteral("维度维护"));
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("维度类别:"), Client()));
    cboTradeType = new TKwComboBox(Client());
    cboTradeType->setObjectName(QStringLiteral("cboTradeType"));
    cboTradeType->setMinimumWidth(180);
    top->addWidget(cboTradeType);
    fmStockCode = new TBcStockCode(Client());
    fmStockCode->setObjectName(QStringLiteral("fmStockCode"));
    fmStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    fmStockCode->SetCaptionName(QStringLiteral("证券名称"));
    if (fmStockCode->SearchButton())
        fmStockCode->SearchButton()->hide();
    top->addWidget(fmStockCode);
    top->addStretch();
    root->addLayout(top);
    DBStockList = new TKwTreeGrid(Client());
    DBStockList->setObjectName(QStringLiteral("DBStockList"));
    DBStockList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBStockList->installEventFilter(this);
    // The weight keeps its own width: stretched over the window, a node's "-" stood mid-screen
    // under no title, as a column of its own.
    DBStockList->header()->setStretchLastSection(false);
    root->addWidget(DBStockList, 1);

    qryTradeType = NewDimQuery(this, "qryTradeType");
    QryFree = NewDimQuery(this, "QryFree");
    QryStock = NewDimQuery(this, "QryStock");

    kwtrqry = new TjwTreeDataSet(this);
    kwtrqry->setObjectName(QStringLiteral("kwtrqry"));
    // The tree field goes in first so that it becomes column 0; the visibility loops count on this
    // with their c + 1.
    kwtrqry->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 64);
    kwtrqry->Fields(0).DisplayLabel = QStringLiteral("维度");
    for (const TDataGridColumn& c : kGridColumns) {
        kwtrqry->AddField(QString::fromLatin1(c.field), c.type, c.size);
        kwtrqry->FieldByName(QString::fromLatin1(c.field)).DisplayLabel = QString::fromUtf8(c.title);
    }
    // Added after the grid's fields so that they form one unbroken range from kFirstCarriedColumn
    // on, which lets a single loop hide them all.
    for (const char* f : kCarriedFields)
        kwtrqry->AddField(QString::fromLatin1(f), kwfield::ftString, 200);
    kwtrqry->SetQueryData(QryStock);
    kwtrqry->SetShowSubDataCount(false);
    kwtrqry->SetBeginBuildTree([this](TDBTreeNode* r) { BuildTree(r); });
    // Weights are kept as fractions and shown as percentages; markets by their names.
    kwtrqry->SetOnGetFieldValue([this](TjwTreeNode* node, TjwTreeField* field, QString& value, bool& useDefault) {
        // Class nodes have no row in QryStock, so they keep the default text. Record numbers count
        // from 1 and query rows from 0: record 1 reads row 0.
        if (!node->RowData || node->RowData->IsGroup || node->RowData->SourceRecNo < 1)
            return;
        const QString name = field->FieldName.toLower();
        const int row = node->RowData->SourceRecNo - 1;
        if (IsField(name, "en_stock_power")) {
            const QVariant v = QryStock->ValueAt(row, QryStock->FieldByName(QStringLiteral("EN_STOCK_POWER")).Index());
            // Twelve significant digits hide binary rounding: 0.07 * 100 is 7.000000000000001 as a
            // double and is shown as 7. An empty weight stays empty and does not turn into 0.
            value = v.isNull() || v.toString().isEmpty() ? QString() : QString::number(v.toDouble() * 100, 'g', 12);
            useDefault = false;
        } else if (IsField(name, "vc_market_name")) {
            value = MarketName(
                QryStock->ValueAt(row, QryStock->FieldByName(QStringLiteral("vc_market_name")).Index()).toString(),
                TNameFallback::Code);
            useDefault = false;
        }
    });
    treeLink_ = new TKwGridTreeEx(kwtrqry);
    treeLink_->SetDbgridEh(DBStockList);
    // Node names and titles read whole, however deep a node is opened.
    KeepColumnsFitted(DBStockList);
    // The carried fields stay out of the grid however late its columns come.
    connect(DBStockList->header(), &QHeaderView::sectionCountChanged, this, [this](int, int Now) {
        for (int c = kFirstCarriedColumn; c < Now; ++c)
            DBStockList->setColumnHidden(c, true);
    });
    for (int c = 0; c < int(std::size(kGridColumns)); ++c)
        DBStockList->setColumnHidden(c + 1, !kGridColumns[c].shown);
    // The handler above runs on later changes of the column count; columns that exist already are
    // hidden here.
    for (int c = kFirstCarriedColumn; c < DBStockList->header()->count(); ++c)
        DBStockList->setColumnHidden(c, true);

    connect(cboTradeType, &QComboBox::currentIndexChanged, this, [this] { cboTradeTypeChange(); });
    // The entry is never refused: valid is set to true whatever the search finds, and an unknown
    // security is reported by a message instead.
    fmStockCode->OnValidate = [this](QWidget*, bool& valid) {
        valid = true;
        fmStockCodeValidate();
    };
}

// With nothing chosen the current data is an invalid QVariant, which gives an empty string.
QString TfrmDimNew::ClassCode() const
{
    return cboTradeType->currentData().toString();
}

// Reads the nodes of the chosen class, then its securities. The order matters: SecuritySql takes
// the statements of class 0 from QryFree, and BuildTree takes the nodes from it. The two inputs
// are disabled so that no second choice can start during the load; EndLoading enables them again.
void TfrmDimNew::cboTradeTypeChange()
{
    cboTradeType->setEnabled(false);
    fmStockCode->setEnabled(false);
    const QString code = ClassCode();
    QString sql;
    // Class 9 has no rows of its own in TTRADETYPES: its nodes are pairs of security type and
    // market, all at level 1. A type without a market is paired with every market, so with three
    // markets it gives three nodes. The market number travels in c_trade_type, where BuildTree
    // looks for it.
    if (code == QLatin1String("9"))
        sql = QStringLiteral("select 1 lvl, a.c_stock_type vc_trade_no, b.VC_MARKET_NAME || '-' || a.vc_stocktype_name "
                             "vc_trade_name, '' l_serial_id, '' l_parent_id, b.c_market_no c_trade_type "
                             "from tstocktype a, TMARKETINFO b where (a.c_market_no = b.c_market_no or a.c_market_no is "
                             "null) order by vc_trade_no, c_trade_type");
    else
        sql = QStringLiteral("select level lvl, vc_trade_no, vc_trade_name, l_serial_id, l_parent_id, c_trade_type, "
                             "vc_dynamic_sql from TTRADETYPES where c_trade_type = %1 and l_company_no in (-1, %2) "
                             "start with L_PARENT_ID = -1 connect by prior L_SERIAL_ID = L_PARENT_ID")
                  .arg(QuotedSql(code), DimCompanyNo());
    // Closed before the new statement is set, so that the previous class's nodes do not stay
    // behind when opening fails. SecuritySql and BuildTree both test Active for that case.
    QryFree->Close();
    try {
        QryFree->SetSQLText(sql);
        QryFree->Open();
    } catch (const KwError&) {
        // No nodes: the tree shows none.
    }
    kwtrqry->BeginUpdate();
    DBStockList->setEnabled(false);
    DBStockList->clearSelection();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    LoadClassSecurities();
}

// Builds the query for the securities in one of three ways: by type and market for class 9, from
// the nodes' own statements for class 0, and from TTRADESTOCK for the rest. Each way must deliver
// all the columns that BuildTree and the tree's fields look up by name, which is why constants
// stand in for missing ones. Built turns false when class 0 yields no statement to run; the
// returned text is then not a query, so test Built first.
QString TfrmDimNew::SecuritySql(bool& Built) const
{
    const QString code = ClassCode();
    Built = true;
    // c_contain carries the market number here, since BuildTree needs it with vc_trade_no to find
    // the node. The left join also returns pairs without securities, as rows with an empty
    // internal code that BuildTree passes over.
    if (code == QLatin1String("9"))
        return QStringLiteral(
                   "select d.vc_inter_code, 0 EN_STOCK_POWER, d.vc_report_code, d.vc_stock_name, '' C_INVEST_ADVICE, "
                   "'' VC_STOCKPOOL_TYPE, '' VC_STOCKPOOL_NAME, -1 L_OPERATOR_NO, -1 L_SERIAL_ID, -1 l_parent_id, "
                   "e.VC_STOCKTYPE_NAME vc_trade_name, e.C_STOCK_TYPE vc_trade_no, e.C_MARKET_NO c_contain, "
                   "-1 l_near_amount, e.C_MARKET_NO vc_market_name, 0 l_add_date, 0 l_add_time, -1 l_root_id, "
                   "-1 l_add_operator, %1 from (select a.c_stock_type, a.vc_stocktype_name, b.c_market_no from "
                   "tstocktype a, TMARKETINFO b where a.c_market_no = b.c_market_no or a.c_market_no is null) e "
                   "left join TSTOCKINFO d on d.c_stock_type = e.c_stock_type and d.c_market_no = e.c_market_no "
                   "order by vc_trade_no, c_contain, vc_inter_code")
            .arg(kCodes);
    if (code == QLatin1String("0")) {
        // Finds the parameter :A in either case, but not a longer name that starts with it: ":a)"
        // matches, ":ABC" does not.
        static const QRegularExpression takesA(QStringLiteral(":A(?![A-Za-z0-9_])"),
                                               QRegularExpression::CaseInsensitiveOption);
        QStringList parts;
        const int sqlField = QryFree->Active() ? QryFree->FieldByName(QStringLiteral("vc_dynamic_sql")).Index() : -1;
        const int idField = QryFree->Active() ? QryFree->FieldByName(QStringLiteral("l_serial_id")).Index() : -1;
        for (int r = 0; QryFree->Active() && r < QryFree->RecordCount(); ++r) {
            const QString statement = QryFree->ValueAt(r, sqlField).toString().trimmed();
            // A statement that expects :A is left out because no value is bound to it here. Its
            // node still appears in the tree, without securities.
            if (statement.isEmpty() || statement.contains(takesA))
                continue;
            // The four texts go in through one arg call, which replaces all markers in a single
            // pass. Chained calls would also replace a "%2" that happens to stand inside a node's
            // own statement, for example in a like pattern. The branches are joined by union all,
            // so their columns must keep the same number, order and types.
            parts << QStringLiteral("select to_number('0.00000000') EN_STOCK_POWER, b.l_serial_id L_SERIAL_ID, "
                                    "b.l_parent_id, b.vc_trade_name, b.vc_trade_no, b.l_root_id, d.vc_inter_code, "
                                    "d.vc_report_code, d.vc_stock_name, d.c_market_no vc_market_name, %1, "
                                    "e.l_operator_no L_OPERATOR_NO, e.l_near_amount, -1 l_add_operator, "
                                    "'' C_INVEST_ADVICE, '' VC_STOCKPOOL_TYPE, '' VC_STOCKPOOL_NAME, '' c_contain "
                                    "from ttradetypes b, TSTOCKINFO d, (%2) e where e.vc_inter_code = d.vc_inter_code "
                                    "and b.l_company_no in (-1, %3) and b.c_trade_type = '0' and b.l_serial_id = %4")
                         .arg(kCodes, statement, DimCompanyNo(), QString::number(QryFree->ValueAt(r, idField).toLongLong()));
        }
        Built = !parts.isEmpty();
        // The closing order by applies to the whole union, not to its last branch, so it can name
        // only columns of the result.
        return parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by L_SERIAL_ID, vc_report_code");
    }
    // The left joins keep nodes that hold no securities; such rows have an empty vc_inter_code.
    // Company -1 is accepted beside the current one, as in the node query, so both queries cover
    // the same nodes.
    return QStringLiteral("select c.en_stock_power EN_STOCK_POWER, d.vc_report_code, d.vc_stock_name, "
                          "'' C_INVEST_ADVICE, c.l_operator_no L_OPERATOR_NO, '' VC_STOCKPOOL_TYPE, "
                          "'' VC_STOCKPOOL_NAME, b.l_serial_id L_SERIAL_ID, b.l_parent_id, b.vc_trade_name, "
                          "c.vc_inter_code, c.c_contain, b.vc_trade_no, c.l_near_amount, d.C_MARKET_NO vc_market_name, "
                          "b.l_root_id, -1 l_add_operator, %1 from ttradetypes b left join TTRADESTOCK c on "
                          "c.l_serial_id = b.l_serial_id left join TSTOCKINFO d on d.vc_inter_code = c.vc_inter_code "
                          "where b.c_trade_type = %2 and b.l_company_no in (-1, %3) order by b.l_serial_id, "
                          "d.vc_report_code")
        .arg(kCodes, QuotedSql(code), DimCompanyNo());
}

void TfrmDimNew::SaveLayout() const
{
    // Only a layout that was restored into a loaded tree is the operator's: a window closed
    // before any load would write its default columns over the saved layout.
    if (layoutRestored_ && DBStockList->header()->count() > 0)
        SaveGridLayout(DBStockList, kLayoutName, kLayoutSection);
}

// Runs the security query and rebuilds the tree from it. Callers must first call BeginUpdate,
// disable the grid and set the override cursor, once each, because EndLoading reverses each of
// them once. The three ways out all pass through EndLoading.
void TfrmDimNew::LoadClassSecurities()
{
    // Rebuilding the tree resets the grid's columns: the operator's layout is carried across.
    SaveLayout();
    bool built = false;
    // Declared outside the try so that the error message can quote the statement that failed.
    QString sql;
    try {
        sql = SecuritySql(built);
        if (!built) {
            EndLoading(QStringLiteral("动态维度sql脚本未维护"));
            return;
        }
        QryStock->Close();
        QryStock->SetSQLText(sql);
        QryStock->Open();
        kwtrqry->Close();
        // Opening the tree leads to BuildTree, which reads rows and field positions from QryStock,
        // so that query has to be open by now.
        kwtrqry->Open();
        if (!QryStock->IsEmpty())
            kwtrqry->FullCollapse(true);
        EndLoading(QString());
    } catch (const KwError& e) {
        EndLoading(QStringLiteral("取对应的股票信息失败\r\nError Message:") + e.message() + QStringLiteral("\r\nsql is ") +
                   sql);
    }
}

// Brings the window back to use after a load; an empty Message means there is nothing to report.
void TfrmDimNew::EndLoading(const QString& Message)
{
    DBStockList->setEnabled(true);
    kwtrqry->EndUpdate();
    // Default visibility comes first and the stored layout second, so the operator's choice wins
    // where one was saved.
    for (int c = 0; c < int(std::size(kGridColumns)); ++c)
        DBStockList->setColumnHidden(c + 1, !kGridColumns[c].shown);
    RestoreGridLayout(DBStockList, kLayoutName, kLayoutSection);
    // Repeated after the restore, since a stored layout may bring its own visibility for these
    // columns.
    for (int c = kFirstCarriedColumn; c < DBStockList->header()->count(); ++c)
        DBStockList->setColumnHidden(c, true);
    // A stored width never cuts what the tree shows.
    WidenColumnsToFit(DBStockList);
    layoutRestored_ = true;
    QApplication::restoreOverrideCursor();
    cboTradeType->setEnabled(true);
    fmStockCode->setEnabled(true);
    // Comes last, so the message appears once the cursor is normal and the inputs work again.
    if (!Message.isEmpty())
        ShowMessageBox(Message, kCaption);
}

// Groups the security rows by node key in one pass, then walks the nodes and attaches each group.
// Both queries must form the key alike, or a node stays empty without any error.
void TfrmDimNew::BuildTree(TDBTreeNode* Root)
{
    const bool types = ClassCode() == QLatin1String("9");
    // The security rows of each node, in the security query's order.
    QHash<QString, std::vector<int>> rowsOf;
    const int serial = QryStock->FieldByName(QStringLiteral("L_SERIAL_ID")).Index();
    const int typeNo = QryStock->FieldByName(QStringLiteral("vc_trade_no")).Index();
    const int market = QryStock->FieldByName(QStringLiteral("c_contain")).Index();
    const int inter = QryStock->FieldByName(QStringLiteral("vc_inter_code")).Index();
    const int report = QryStock->FieldByName(QStringLiteral("vc_report_code")).Index();
    for (int r = 0; r < QryStock->RecordCount(); ++r) {
        if (QryStock->ValueAt(r, inter).toString().isEmpty())
            continue;  // a node without securities
        // The separator keeps pairs apart that would otherwise run together: type 1 with market 23
        // and type 12 with market 3 would both read 123.
        const QString key = types ? QryStock->ValueAt(r, typeNo).toString() + QLatin1Char('\x01') +
                                        QryStock->ValueAt(r, market).toString()
                                  : QString::number(QryStock->ValueAt(r, serial).toLongLong());
        rowsOf[key].push_back(r);
    }
    if (!QryFree->Active())
        return;
    const int lvl = QryFree->FieldByName(QStringLiteral("lvl")).Index();
    const int no = QryFree->FieldByName(QStringLiteral("vc_trade_no")).Index();
    const int name = QryFree->FieldByName(QStringLiteral("vc_trade_name")).Index();
    const int id = QryFree->FieldByName(QStringLiteral("l_serial_id")).Index();
    const int type = QryFree->FieldByName(QStringLiteral("c_trade_type")).Index();
    std::vector<TjwTreeNode*> last;  // the last node made at each level
    for (int r = 0; r < QryFree->RecordCount(); ++r) {
        const int level = std::max(1, int(QryFree->ValueAt(r, lvl).toLongLong()));
        // Rows come parent before child, so the parent is the latest node one level up: a level 3
        // row takes last[1]. When that level has no node yet, the row is added with a null parent,
        // as level 1 rows are.
        TjwTreeNode* parent = level > 1 && int(last.size()) >= level - 1 ? last[size_t(level - 2)] : nullptr;
        TjwTreeNode* node = Root->AddClassNode(parent, QryFree->ValueAt(r, no).toString() + QLatin1Char('-') +
                                                           QryFree->ValueAt(r, name).toString());
        // Forgets deeper levels of the previous branch. After levels 1, 2, 3 and then 2, two
        // entries remain, so a later child cannot attach to the old level 3 node.
        last.resize(size_t(level));
        last[size_t(level - 1)] = node;
        const QString key = types ? QryFree->ValueAt(r, no).toString() + QLatin1Char('\x01') +
                                        QryFree->ValueAt(r, type).toString()
                                  : QString::number(QryFree->ValueAt(r, id).toLongLong());
        const auto it = rowsOf.constFind(key);
        if (it == rowsOf.cend())
            continue;
        // The record number is the row plus 1, matching the subtraction in the field value
        // callback; change both together.
        for (int row : *it)
            Root->AddStockNode(node, QryStock->ValueAt(row, report).toString(), -1, row + 1);
    }
}

// Looks for the entered security and leaves only the branches leading to it open. If it is not in
// the tree, everything ends up collapsed and a message is shown. On an error the entered code
// stays in the box.
void TfrmDimNew::fmStockCodeValidate()
{
    const QString code = fmStockCode->GetInterCode();
    if (code.isEmpty())
        return;
    kwtrqry->BeginUpdate();
    bool found = false;
    try {
        if (kwtrqry->Active() && !kwtrqry->IsEmpty()) {
            // The whole tree is opened for the search and closed again right after; the node
            // pointer is taken in between, because the path is built from it.
            kwtrqry->FullExpand(true);
            found = kwtrqry->Locate(QStringLiteral("VC_INTER_CODE"), code);
            TjwTreeNode* node = found ? kwtrqry->GetCurrentNode() : nullptr;
            kwtrqry->FullCollapse(true);
            if (node) {
                std::vector<TjwTreeNode*> path;
                // Climbs from the inside out and stops before the topmost node, the one without a
                // parent. The reverse walk below then opens the outermost branch first.
                for (TjwTreeNode* p = node->Parent(); p && p->Parent(); p = p->Parent())
                    path.push_back(p);
                for (auto it = path.rbegin(); it != path.rend(); ++it)
                    (*it)->SetExpanded(true);
                node->SetExpanded(true);
            }
        }
    } catch (const KwError& e) {
        kwtrqry->EndUpdate();
        ShowMessageBox(e.message(), kCaption);
        return;
    }
    kwtrqry->EndUpdate();
    fmStockCode->Clear();
    if (!found) {
        ShowInfoBox(QStringLiteral("没有查到该证券!"), kCaption);
        return;
    }
    // The collapse came after the first search, so the row is located again now that its branch is
    // open and updates are released. The local code is used because the box has just been cleared.
    kwtrqry->Locate(QStringLiteral("VC_INTER_CODE"), code);
    DBStockList->setFocus();
}

// F5 in the grid reads the securities again for the chosen class; with no class chosen the key
// goes to the base form. The nodes are not read again: QryFree keeps what it got when the class
// was picked.
bool TfrmDimNew::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBStockList && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5 &&
        cboTradeType->currentIndex() >= 0) {
        // The same three steps as in cboTradeTypeChange, needed because EndLoading undoes them.
        kwtrqry->BeginUpdate();
        DBStockList->setEnabled(false);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        LoadClassSecurities();
        return true;
    }
    return TKwForm::eventFilter(watched, event);
}

}  // namespace risk
