/*
 * Builds and drives the form that maintains a tree of dimension nodes. The class picked in the
 * combo box decides which nodes QryType loads, the tree view shows them, and the current row
 * decides which securities LoadNodeStocks fetches. TreeReady is the shared gate: while it is
 * false, combo and tree signals start no load, so code that refills a query closes the gate, then
 * loads once by explicit call. QueryDate chooses between current and history tables, and a date
 * other than the business date turns node editing off. After an edit the usual path is ReopenTree,
 * restoring the row, LoadNodeStocks and UpdateButtons.
 */
#include "risk/dimensions/frmdimdefine.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/dbtreeview.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/frmqrydim.h"
#include "risk/dimensions/dimpublic.h"
#include "risk/dimensions/frmdimaddbase.h"
#include "risk/dimensions/frmdimtype.h"
#include "risk/dimensions/riskhelpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStandardItem>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace risk {

namespace {

const QString kCaption = QStringLiteral("提示");
const QString kMenuNo = QStringLiteral("9081");

// Turns node text into a number and throws KwError instead of returning a dummy value. " 12 "
// gives 12, while blank text, letters and "0" all throw. -1 passes, so callers that can receive
// the "no parent" value must handle it themselves.
int NodeId(const QString& text)
{
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    if (!ok || id == 0)
        throw KwError(QStringLiteral("股票池序号错误：") + QStringLiteral("传入股票池序号不准为空值！"));
    return id;
}

QString Field(TKwDataSet* q, const char* name)
{
    return q->FieldByName(QString::fromLatin1(name)).AsString();
}

// Runs the statement on a query of its own, so no shared data set moves, and collects one column
// over all rows as text. A null Name takes the first column. No rows give an empty list, and an
// error raised by the query reaches the caller.
QStringList Column(const QString& Sql, const char* Name = nullptr, const TSqlBinds& Binds = {})
{
    TKWQuery q;
    q.SetSyncReq(true);
    SetBoundSql(q, Sql, Binds);
    q.Open();
    QStringList out;
    for (q.First(); !q.Eof(); q.Next())
        out << (Name ? Field(&q, Name) : q.Fields(0).AsString());
    return out;
}

}  // namespace

// Climbs from Node through ParentId until it meets Ancestor. With 30 under 20 under 10, asking for
// (10, 30) sees parent 20 first, then parent 10, and answers true. The climb starts at the parent,
// so a normal node does not count as its own descendant. A node absent from the cache ends the
// climb with false.
bool IsDescendantNode(const QString& Ancestor, const QString& Node)
{
    const int ancestor = NodeId(Ancestor);
    int node = NodeId(Node);
    // -1 is the parent value of top nodes, not a node. Without this test the parent comparison
    // below would accept a top node as a descendant of -1.
    if (ancestor == -1)
        return false;
    TMemStoreRef<ITradetypes> cache("Tradetypes");
    // At most kDimTreeDepth - 1 parent links are followed, which is the distance from the deepest
    // permitted level to the top. The bound also ends the loop if parent links form a circle.
    // Without a cache the loop is skipped and the answer is false.
    for (int step = 1; step < kDimTreeDepth && cache.get(); ++step) {
        const RTradetypesNode* n = cache->GetNode(node);
        if (!n)
            return false;
        if (n->ParentId == ancestor)
            return true;
        node = n->ParentId;
        // Both -1 and 0 mean that no parent follows. This test has to come after the comparison
        // with the ancestor, and it spares a cache lookup for a number that is no node.
        if (node == -1 || node == 0)
            return false;
    }
    return false;
}

// Works in two stages: the SQL narrows the candidates to nodes with the same root and, if given,
// the same trade type, then IsDescendantNode keeps those below Node. The result is a null pointer,
// not an empty list, when nothing remains, so callers must test it before use. With IncludeSelf
// the list holds at least the node itself.
std::unique_ptr<QStringList> GetDescendantNodes(const QString& Node, bool IncludeSelf, const QString& TradeType)
{
    try {
        int root = 0;
        {
            // The inner scope gives this cache reference back before the database query runs and
            // before IsDescendantNode takes references of its own.
            TMemStoreRef<ITradetypes> cache("Tradetypes");
            const RTradetypesNode* n = cache.get() ? cache->GetNode(NodeId(Node)) : nullptr;
            // A node that is not cached, or a cache that is not there, leads to a query with root
            // 0 rather than an error.
            root = n ? n->RootId : 0;
        }
        QString sql = QStringLiteral("select distinct l_serial_id from ttradetypes where l_root_id = :root");
        TSqlBinds binds{{QStringLiteral("root"), root}};
        if (!TradeType.isEmpty()) {
            sql += QStringLiteral(" and c_trade_type = :type");
            binds.append({QStringLiteral("type"), TradeType});
        }
        auto list = std::make_unique<QStringList>();
        for (const QString& id : Column(sql, nullptr, binds))
            if (IsDescendantNode(Node, id))
                *list << id;
        // The node is appended separately because the climb in IsDescendantNode begins at its
        // parent. It is added whatever TradeType says, and trimmed so that it compares equal to
        // the plain number.
        if (IncludeSelf)
            *list << Node.trimmed();
        if (list->isEmpty())
            return nullptr;
        return list;
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("获取下级股票池出错：") + e.message());
    }
}

// setupUi has to run first: FormCreate already uses the widgets, tabs and query objects that it
// creates.
TfrmDimDefine::TfrmDimDefine(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    FormCreate();
}

// Takes one entry off the application-wide cursor stack, so a wait cursor still set when the form
// goes away does not outlive it. On an empty stack Qt does nothing.
TfrmDimDefine::~TfrmDimDefine()
{
    QApplication::restoreOverrideCursor();
}

// Creates the widgets first, then the queries, and connects the signals last, so that building the
// form triggers no handler. Deleting the widgets is left to their Qt parents.
void TfrmDimDefine::setupUi()
{
    setObjectName(QStringLiteral("frmDimDefine"));
    SetCaption(QStringLiteral("维度维护"));
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(2, 2, 2, 2);
    pgc1 = new QTabWidget(Client());
    pgc1->setObjectName(QStringLiteral("pgc1"));
    // The three pages start without a parent; addTab below hands them to the tab widget, which
    // then owns them.
    tsDim = new QWidget;
    tsDim->setObjectName(QStringLiteral("tsDim"));
    tsDimCheck = new QWidget;
    tsDimCheck->setObjectName(QStringLiteral("tsDimCheck"));
    tsDynamicDimCheck = new QWidget;
    tsDynamicDimCheck->setObjectName(QStringLiteral("tsDynamicDimCheck"));
    pgc1->addTab(tsDim, QStringLiteral("自定义维度维护"));
    pgc1->addTab(tsDimCheck, QStringLiteral("自定义维度证券复核"));
    pgc1->addTab(tsDynamicDimCheck, QStringLiteral("动态维度设置复核"));
    root->addWidget(pgc1, 1);

    auto* page = new QHBoxLayout(tsDim);
    page->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, tsDim);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    page->addWidget(Splitter1);
    Panel1 = new QWidget(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* left = new QVBoxLayout(Panel1);
    left->setContentsMargins(0, 0, 0, 0);
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(new QLabel(QStringLiteral("维度类别:"), Panel1));
    cboTradeType = new TCustomKwComboBox(Panel1);
    cboTradeType->setObjectName(QStringLiteral("cboTradeType"));
    cboTradeType->setMinimumWidth(160);
    // Sends the combo's events through eventFilter, which picks out the key combination that
    // toggles the SQL trace.
    cboTradeType->installEventFilter(this);
    classRow->addWidget(cboTradeType, 1);
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    classRow->addWidget(SpeedButton1);
    btnSearch = new QPushButton(QStringLiteral("查询"), Panel1);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    classRow->addWidget(btnSearch);
    pngbtnclose = new QToolButton(Panel1);
    pngbtnclose->setObjectName(QStringLiteral("pngbtnclose"));
    pngbtnclose->setText(QStringLiteral("<"));
    classRow->addWidget(pngbtnclose);
    left->addLayout(classRow);
    cboFund = new TCustomKwComboBox(Panel1);
    cboFund->setObjectName(QStringLiteral("cboFund"));
    cboFund->hide();

    Panel4 = new QWidget(Panel1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* p4 = new QVBoxLayout(Panel4);
    p4->setContentsMargins(0, 0, 0, 0);
    pnlDim = new QWidget(Panel4);
    pnlDim->setObjectName(QStringLiteral("pnlDim"));
    auto* nodeButtons = new QHBoxLayout(pnlDim);
    nodeButtons->setContentsMargins(0, 0, 0, 0);
    btnAdd = NewDimControl<QPushButton>(pnlDim, "btnAdd", QStringLiteral("增加"));
    btnEdit = NewDimControl<QPushButton>(pnlDim, "btnEdit", QStringLiteral("修改"));
    btnDel = NewDimControl<QPushButton>(pnlDim, "btnDel", QStringLiteral("删除"));
    btnAddNext = NewDimControl<QPushButton>(pnlDim, "btnAddNext", QStringLiteral("增加下级"));
    for (QPushButton* b : {btnAdd, btnEdit, btnDel, btnAddNext})
        nodeButtons->addWidget(b);
    p4->addWidget(pnlDim);
    left->addWidget(Panel4);

    tvtreeType = new TDBTreeView(Panel1);
    tvtreeType->setObjectName(QStringLiteral("tvtreeType"));
    tvtreeType->ReadOnly = true;
    left->addWidget(tvtreeType, 1);
    // The trace pane stays hidden until it is toggled from the class combo; TraceSql writes
    // nothing while it is invisible.
    MemoSql = new QPlainTextEdit(Panel1);
    MemoSql->setObjectName(QStringLiteral("MemoSql"));
    MemoSql->setReadOnly(true);
    MemoSql->hide();
    left->addWidget(MemoSql);

    auto* right = new QWidget(Splitter1);
    right->setObjectName(QStringLiteral("pnlStocks"));
    auto* rightLayout = new QVBoxLayout(right);
    // This button sits in the right pane because the left one is hidden as a whole by
    // pngbtncloseClick and would take the button with it. The two arrow buttons are shown
    // alternately.
    pngbtnexpand = new QToolButton(right);
    pngbtnexpand->setObjectName(QStringLiteral("pngbtnexpand"));
    pngbtnexpand->setText(QStringLiteral(">"));
    pngbtnexpand->hide();
    rightLayout->addWidget(pngbtnexpand, 0, Qt::AlignLeft);
    SetupStockList(right);
    Splitter1->setStretchFactor(1, 1);
    SetupStockReview();
    SetupDynamicReview();

    auto* status = new QHBoxLayout;
    stbCaption = new QLabel(Client());
    stbCaption->setObjectName(QStringLiteral("stbCaption"));
    stbCount = new QLabel(Client());
    stbCount->setObjectName(QStringLiteral("stbCount"));
    status->addWidget(stbCaption, 1);
    status->addWidget(stbCount, 1);
    root->addLayout(status);

    qryTradeType = NewDimQuery(this, "qryTradeType");
    QryType = NewDimQuery(this, "QryType");
    QryFree = NewDimQuery(this, "QryFree");
    QryDimClassLocate = NewDimQuery(this, "QryDimClassLocate");
    bondinfo = NewDimQuery(this, "bondinfo");
    WarrantInfo = NewDimQuery(this, "WarrantInfo");
    AppraiseInfo = NewDimQuery(this, "AppraiseInfo");

    // These three names are aliases made by the SELECT in cboTradeTypeChange: vc_show is
    // l_serial_id and vc_parent_level is l_parent_id. Renaming one there without changing it here
    // breaks the tree. Root -1 matches the parent value that top nodes carry.
    tvtreeType->SetIDField(QStringLiteral("vc_show"));
    tvtreeType->SetParentIDField(QStringLiteral("VC_PARENT_LEVEL"));
    tvtreeType->SetDisplayField(QStringLiteral("vc_trade_displayname"));
    tvtreeType->SetRootID(-1);
    tvtreeType->SetDataSource(QryType);
    // The order matters because ShowLevelImages picks an icon by level plus one: level 0 gets the
    // computer, 1 the drive, 2 the folder and 3 the last file icon. Entry 0 is not used for any
    // level.
    for (const QStyle::StandardPixmap p :
         {QStyle::SP_FileIcon, QStyle::SP_ComputerIcon, QStyle::SP_DriveHDIcon, QStyle::SP_DirIcon, QStyle::SP_FileIcon})
        ImageList2.push_back(style()->standardIcon(p));
    tvtreeType->OnRebuildTree = [this](QObject*) { ShowLevelImages(); };

    // Clearing and refilling the combo changes its index as well, so without the gate
    // FillClassCombo would start a tree load in the middle of its own work.
    connect(cboTradeType, &QComboBox::currentIndexChanged, this, [this] {
        if (TreeReady)
            cboTradeTypeChange();
    });
    // Loads the securities of the node that became current, but only with the gate open and
    // QryType on a row. The buttons are updated in either case. The connection belongs to the
    // selection model that the view has at this moment; if the view were given another model, the
    // connection would have to be made again.
    connect(tvtreeType->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (TreeReady && QryType->Active() && !QryType->Eof()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            LoadNodeStocks(QString());
            QApplication::restoreOverrideCursor();
        }
        UpdateButtons();
    });
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmDimDefine::SpeedButton1Click);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmDimDefine::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmDimDefine::btnEditClick);
    connect(btnDel, &QPushButton::clicked, this, &TfrmDimDefine::btnDelClick);
    connect(btnAddNext, &QPushButton::clicked, this, &TfrmDimDefine::btnAddNextClick);
    connect(btnSearch, &QPushButton::clicked, this, &TfrmDimDefine::btnSearchClick);
    connect(pngbtnclose, &QToolButton::clicked, this, &TfrmDimDefine::pngbtncloseClick);
    connect(pngbtnexpand, &QToolButton::clicked, this, &TfrmDimDefine::pngbtnexpandClick);
    connect(pgc1, &QTabWidget::currentChanged, this, &TfrmDimDefine::pgc1Change);
    // The context limits F5 to times when the focus is in this form or one of its children, so
    // other forms can use the same key.
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, &TfrmDimDefine::actRefreshExecute);
}

// Entering a page loads it afresh. Going back to the first page therefore reruns the class query
// and puts the tree on its first row again.
void TfrmDimDefine::pgc1Change()
{
    if (pgc1->currentWidget() == tsDim)
        cboTradeTypeChange();
    else if (pgc1->currentWidget() == tsDimCheck)
        EnterStockReview();
    else if (pgc1->currentWidget() == tsDynamicDimCheck)
        EnterDynamicReview();
}

// Reads rights and parameters first, since tabs and buttons depend on them, then fills the class
// list and opens the attribute queries. TreeReady becomes true only at the very end, so nothing
// here loads the tree; showEvent does that.
void TfrmDimDefine::FormCreate()
{
    // MenuRights is used as a set of digit characters: '1' allows maintenance, '2' the choice of a
    // history date, and '7' and '8' the two review tabs.
    GetMenuRights(kMenuNo, MenuRights);
    pgc1->setCurrentWidget(tsDim);
    // Only the text "1" after trimming switches a review on. Its tab needs the user's right as
    // well, so either one missing hides the page.
    StockReviewOn = GetSysParameterText(60671, QStringLiteral("0")).trimmed() == QLatin1String("1");
    DefinitionReviewOn = GetSysParameterText(60672, QStringLiteral("0")).trimmed() == QLatin1String("1");
    AllowSelfReview = ConvertSysParameter(GetSysParameterText(30301, QString()), false).toBool();
    pgc1->setTabVisible(pgc1->indexOf(tsDimCheck), StockReviewOn && MenuRights.contains(QLatin1Char('7')));
    pgc1->setTabVisible(pgc1->indexOf(tsDynamicDimCheck), DefinitionReviewOn && MenuRights.contains(QLatin1Char('8')));

    // The query dialog is created once and reused by btnSearchClick, so its input survives between
    // searches. QueryDate starts as the business date, which makes PastDate false at first.
    FrmQryDim = new orders::TFrmQryDim(this);
    QueryDate = GetBusinessDateStr();
    FrmQryDim->dtHis->setDate(GetServerDateTime().date());
    if (!MenuRights.contains(QLatin1Char('2'))) {
        FrmQryDim->dtHis->hide();
        FrmQryDim->lblHis->hide();
        FrmQryDim->resize(FrmQryDim->width(), FrmQryDim->height() - 25);
    }
    if (!MenuRights.contains(QLatin1Char('1'))) {
        SpeedButton1->setEnabled(false);
        Panel4->hide();
    }
    FillClassCombo();
    // An error in this block is only logged, so the form still opens with its tree.
    // QryDimClassLocate may be open or closed afterwards, which is why the filter step below asks
    // for Active() first.
    try {
        SetBoundSql(*QryDimClassLocate,
                    QStringLiteral("select * from TDimensionClass where c_dimension_code = 'A' and l_company_no = :company "
                                   "order by l_dimserial_id"),
                    {{QStringLiteral("company"), DimCompanyNo().toLongLong()}});
        QryDimClassLocate->Open();
        bondinfo->SetQueryName(QStringLiteral("BondAttribute001"));
        WarrantInfo->SetQueryName(QStringLiteral("WarrantInfo001"));
        AppraiseInfo->SetQueryName(QStringLiteral("QueryTSTOCKAPPRAISE"));
        for (TKWQuery* q : {bondinfo, WarrantInfo, AppraiseInfo})
            q->Open();
        BuildAttributePanels();
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("打开维度属性数据失败：") + e.message());
    }
    if (pgc1->isTabVisible(pgc1->indexOf(tsDimCheck)) && QryDimClassLocate->Active())
        FillStockReviewFilters();
    if (cboTradeType->count() > 0)
        cboTradeType->setCurrentIndex(0);
    TreeReady = true;
}

// The first load waits until the form is shown and runs once; firstShow_ keeps a later hide and
// show from resetting the user's place in the tree.
void TfrmDimDefine::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    if (!firstShow_)
        return;
    firstShow_ = false;
    cboTradeTypeChange();
    spbtnCollapseClick();
}

// Compares texts, so both dates must have the same format. A date other than the business date
// counts as past, even a later one. The business date is asked for on each call, not remembered.
bool TfrmDimDefine::PastDate() const
{
    return QueryDate != GetBusinessDateStr();
}

// Cuts the first part out of the entry text that FillClassCombo builds as key, name and code
// separated by '|'. "0012|Sector     |A" gives "0012" here and "A" in ClassCode. Any change to
// that layout has to be made in all three methods.
QString TfrmDimDefine::ClassKey() const
{
    return cboTradeType->currentIndex() < 0 ? QString() : cboTradeType->currentText().section(QLatin1Char('|'), 0, 0);
}

QString TfrmDimDefine::ClassCode() const
{
    return cboTradeType->currentIndex() < 0 ? QString() : cboTradeType->currentText().section(QLatin1Char('|'), 2, 2);
}

// Reads the row on which qryTradeType stands, not the combo selection. The two agree because
// cboTradeTypeChange locates the selected class first. No open query or no row gives an empty
// string.
QString TfrmDimDefine::ClassField(const char* Name) const
{
    return qryTradeType->Active() && !qryTradeType->IsEmpty() ? Field(qryTradeType, Name) : QString();
}

void TfrmDimDefine::TraceSql(TKwDataSet* Query, const QString& Tag)
{
    if (!Query || !MemoSql->isVisible())
        return;
    MemoSql->appendPlainText(QString());
    MemoSql->appendPlainText(QStringLiteral("--") + Tag + QStringLiteral("-->begin"));
    MemoSql->appendPlainText(Query->SQLText());
    MemoSql->appendPlainText(QStringLiteral("--") + Tag + QStringLiteral("-->end"));
}

// Loads the classes valid on QueryDate and writes one combo entry per row in query order. Refresh
// relies on that order when it turns a record number into a combo index. A KwError is logged and
// shown, not passed on, so callers have to look at the entry count.
void TfrmDimDefine::FillClassCombo()
{
    const QString table = PastDate() ? QStringLiteral("ThisDimensionClass") : QStringLiteral("TDimensionClass");
    // The old gate value is put back instead of plain true, because FormCreate and Refresh call
    // this with the gate closed and need it to stay closed.
    const bool ready = TreeReady;
    TreeReady = false;
    cboTradeType->clear();
    try {
        // The outer join keeps classes for which the operator has no rights row. They are listed
        // with an empty vc_right, and UpdateButtons then leaves their edit buttons disabled. The
        // table name comes in through arg because SQL cannot bind it; the values are bound.
        qryTradeType->Close();
        // The table is the current or the history one.
        SetBoundSql(*qryTradeType,
                    QStringLiteral("select a.*, b.vc_right from %1 a, toptradetype b "
                                   "where a.l_dimserial_id = b.l_serial_id(+) and b.l_operator_no(+) = :op "
                                   "and b.C_TRADE_TYPE(+) = 'A' and a.c_dimension_code <> '5' and "
                                   "a.c_type = '3' and a.l_company_no = :company and a.l_date = :day "
                                   "order by a.l_dimserial_id")
                        .arg(table),
                    {{QStringLiteral("op"), DimOperatorNo().toLongLong()},
                     {QStringLiteral("company"), DimCompanyNo().toLongLong()},
                     {QStringLiteral("day"), QueryDate.toInt()}});
        qryTradeType->Open();
        for (qryTradeType->First(); !qryTradeType->Eof(); qryTradeType->Next())
            cboTradeType->addItem(DimClassKey(Field(qryTradeType, "l_dimserial_id")) + QLatin1Char('|') +
                                  Field(qryTradeType, "vc_dimension_name") + QStringLiteral("     |") +
                                  Field(qryTradeType, "c_dimension_code"));
        qryTradeType->First();
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("取维度类别失败：") + e.message());
        ShowMessageBox(QStringLiteral("取维度类别失败"), kCaption);
    }
    TreeReady = ready;
}

// Central reload for a class, used by the combo, the tab change, Refresh and the first show. It
// copies the class settings into members, builds the node query for QueryDate, opens it, and then
// loads the securities of the first node.
void TfrmDimDefine::cboTradeTypeChange()
{
    // With the query closed and its text cleared, the early return for an empty class list leaves
    // no nodes of the former class behind, and the edit handlers stop at their Active() test.
    QryType->Close();
    QryType->SetSQLText(QString());
    if (cboTradeType->count() == 0) {
        pnlDim->show();
        for (QPushButton* b : {btnAdd, btnDel, btnAddNext, btnEdit})
            b->setEnabled(false);
        UpdateButtons();
        return;
    }
    // Entries without a selection fall back to the first one. The gate is closed around it,
    // otherwise the index change would call this method again from within itself.
    if (cboTradeType->currentIndex() < 0) {
        const bool ready = TreeReady;
        TreeReady = false;
        cboTradeType->setCurrentIndex(0);
        TreeReady = ready;
    }
    const QString company = DimCompanyNo();
    // The company number is put in front of the key as text, not added: company "3" and key "0012"
    // give 30012, the value sought in l_dimserial_id. Locate also moves qryTradeType to that row,
    // on which later ClassField calls depend.
    const QString number = company + ClassKey();
    if (qryTradeType->Locate(QStringLiteral("l_dimserial_id"), number.toLongLong())) {
        ClassCompanyRelation = int(qryTradeType->FieldByName(QStringLiteral("C_COMPANY_RELATION")).AsInteger());
        ClassLevelFlag = ClassField("c_level_flag") == QLatin1String("1");
        ClassMutex = ClassField("c_mutex") == QLatin1String("1");
        ClassContain = ClassField("c_Contain") == QLatin1String("1");
        ClassSerial = ClassField("l_dimserial_id");
    }
    Panel4->setFixedHeight(50);
    pnlDim->show();
    const bool past = PastDate();
    // Both table names must switch together, since the query joins nodes and classes on the same
    // date.
    const QString nodes = past ? QStringLiteral("thistradetypes") : QStringLiteral("ttradetypes");
    const QString classes = past ? QStringLiteral("ThisDimensionClass") : QStringLiteral("TDimensionClass");
    // The label: name, code unless "-1", and the weight when the class weighs its nodes (a
    // multiple in class 3, a percentage elsewhere).
    const QString label = QStringLiteral(
        "a.vc_trade_name || case when a.vc_trade_no <> '-1' then '(' || a.vc_trade_no || ')' else '' end || "
        "case when b.c_level_power = '1' then '(' || case when b.c_dimension_code = '3' "
        "then trim(to_char(nvl(a.en_trade_power, 0), '999999990')) || '倍' "
        "else trim(to_char(nvl(a.en_trade_power, 0) * 100, '990.99')) || '%' end || ')' else '' end");
    // A node "Bank" numbered "B1" with weight 0.25 is labelled "Bank(B1)(25.00%)"; in class 3 a
    // weight of 2 reads "(2倍)". A missing weight counts as 0. The dim_ aliases keep the class's
    // company and serial apart from the node columns of the same name, which a.* brings in.
    SetBoundSql(*QryType,
                QStringLiteral("select a.*, b.c_dimension_code, b.vc_dimension_name, b.c_type, b.c_level_flag, "
                               "b.c_fund_spec, b.c_level_power, b.c_stock_power, b.c_mutex, b.c_contain, "
                               "b.c_company_relation, b.l_company_no dim_company_no, b.l_dimserial_id dim_dimserial_id, "
                               "-1 vc_dynamic_label, a.l_parent_id vc_parent_level, a.l_serial_id vc_show, %1 "
                               "vc_trade_displayname from %2 a, %3 b where a.c_trade_type = b.c_dimension_code and "
                               "a.l_date = b.l_date and b.l_date = :day and a.l_company_no = :company and b.l_company_no "
                               "= :company and a.c_trade_type = :class and a.l_dimserial_id = :number and "
                               "b.l_dimserial_id = :number order by a.l_serial_id, a.vc_trade_no, vc_parent_level")
                    .arg(label, nodes, classes),
                {{QStringLiteral("day"), QueryDate.toInt()},
                 {QStringLiteral("company"), company.toLongLong()},
                 {QStringLiteral("class"), ClassCode()},
                 {QStringLiteral("number"), number.toLongLong()}});
    TraceSql(qryTradeType, QStringLiteral("qryTradeType"));
    TraceSql(QryType, QStringLiteral("QryType"));
    try {
        // Opening the query can move the tree selection. With the gate closed that does not load
        // securities; the explicit call below does so once, after the first row is set.
        const bool ready = TreeReady;
        TreeReady = false;
        QryType->Open();
        TreeReady = ready;
        if (!QryType->IsEmpty()) {
            QryType->First();
            // The query row was set by code, so the tree has to be brought to it before its
            // current index is expanded.
            tvtreeType->SyncSelection();
            tvtreeType->expand(tvtreeType->currentIndex());
        }
        // Runs before the securities are loaded, so buttons and WeightsEditable already fit the
        // new class, and they stay right if that load fails.
        UpdateButtons();
        if (!QryType->IsEmpty())
            LoadNodeStocks(QString());
    } catch (const KwError& e) {
        // The error may have come from Open while the gate was closed; left that way, the combo
        // and the tree would no longer react.
        TreeReady = true;
        WriteDebugLog(QStringLiteral("取维度信息失败 \r\nError message : ") + e.message() + QStringLiteral("\r\nsql is ") +
                      QryType->SQLText());
        ShowMessageBox(QStringLiteral("取维度信息失败"), kCaption);
    }
}

// Counts the parents above the current node: a top node is 0, its child 1. The result is also 0
// when there is no row or the tree has no item for it, so 0 alone does not prove that a node
// exists.
int TfrmDimDefine::CurrentLevel() const
{
    if (!QryType->Active() || QryType->IsEmpty())
        return 0;
    const QStandardItem* node = tvtreeType->NodeOf(QryType->FieldByName(QStringLiteral("vc_show")).AsInteger());
    int level = 0;
    for (const QStandardItem* p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

// Recomputes the edit state from scratch after each change of class, row or date. Editing needs a
// class whose c_type is not "2", the business date and right '1'; the buttons also need '3' in the
// class's own vc_right. An empty tree still permits adding a first node, whereas changing,
// deleting and adding below need a row. Adding below also needs a class with levels.
void TfrmDimDefine::UpdateButtons()
{
    if (cboTradeType->currentIndex() < 0) {
        WeightsEditable = false;
        return;
    }
    pnlDim->show();
    const bool maintain = MenuRights.contains(QLatin1Char('1'));
    if (!maintain) {
        SpeedButton1->setEnabled(false);
        Panel4->hide();
    }
    const bool rows = QryType->Active() && !QryType->IsEmpty();
    if (ClassField("c_type") != QLatin1String("2") && !PastDate() && maintain) {
        const bool classRight = ClassField("vc_right").contains(QLatin1Char('3'));
        btnAdd->setEnabled(classRight);
        btnEdit->setEnabled(classRight && rows);
        btnDel->setEnabled(classRight && rows);
        btnAddNext->setEnabled(classRight && ClassField("c_level_flag") != QLatin1String("0") && rows);
        WeightsEditable = rows && Field(QryType, "c_stock_power") != QLatin1String("0");
        return;
    }
    for (QPushButton* b : {btnAdd, btnEdit, btnDel, btnAddNext})
        b->setEnabled(false);
    WeightsEditable = false;
}

// Runs the existing node SQL again to show stored changes. The current row is lost and no
// securities are loaded, because the gate is closed; callers must find their row again and call
// LoadNodeStocks and UpdateButtons.
void TfrmDimDefine::ReopenTree()
{
    TreeReady = false;
    QryType->Close();
    QryType->Open();
    TreeReady = true;
}

// Shared call of the node dialog for adding and editing. Stored reports the dialog's result, and
// the callers leave the tree untouched when it is false.
void TfrmDimDefine::OpenNodeDialog(bool AddMode, const QString& Fund, const QString& Parent, const QString& Root,
                                   const QString& ClassNo, const QString& Code, bool& Stored)
{
    Stored = ShowDimNodeDialog(false, DefinitionReviewOn, Fund, Code, ClassField("c_level_power"), AddMode, Parent, Root,
                               DimCompanyNo(), QryType, MenuRights, ClassNo);
}

// Adds a sibling of the current node, not a child. With the current node 30 under 20 and root 10,
// the new one gets parent 20 and root 10. On a top node or in an empty tree both stay -1, which
// makes a new top node.
void TfrmDimDefine::btnAddClick()
{
    if (!QryType->Active())
        return;
    QString parent = QStringLiteral("-1"), rootId = QStringLiteral("-1");
    if (!QryType->IsEmpty()) {
        const QString p = Field(QryType, "l_parent_id");
        if (!p.isEmpty() && p != QLatin1String("-1")) {
            parent = p;
            rootId = Field(QryType, "l_root_id");
        }
    }
    bool stored = false;
    OpenNodeDialog(true, QStringLiteral("-1"), parent, rootId, DimCompanyNo() + ClassKey(), ClassCode(), stored);
    if (!stored)
        return;
    ReopenTree();
    if (!QryType->IsEmpty())
        LoadNodeStocks(QString());
    UpdateButtons();
}

void TfrmDimDefine::btnEditClick()
{
    if (!QryType->Active() || QryType->IsEmpty())
        return;
    // Remembered before the dialog, since ReopenTree loses the row; afterwards the same node is
    // located by this number, not by its position.
    const qint64 serial = QryType->FieldByName(QStringLiteral("l_serial_id")).AsInteger();
    bool stored = false;
    OpenNodeDialog(false, Field(QryType, "L_FUND_ID"), Field(QryType, "l_parent_id"), Field(QryType, "l_root_id"),
                   DimCompanyNo() + ClassKey(), ClassCode(), stored);
    if (!stored)
        return;
    ReopenTree();
    QryType->Locate(QStringLiteral("l_serial_id"), serial);
    LoadNodeStocks(QString());
    UpdateButtons();
}

void TfrmDimDefine::btnAddNextClick()
{
    if (!QryType->Active() || QryType->IsEmpty())
        return;
    // Levels run from 0 to kDimTreeDepth - 1, so a node on the last one may not get children. If
    // the depth were 4, level 3 would be refused. IsDescendantNode relies on the same limit and
    // would not find nodes hanging deeper.
    if (CurrentLevel() >= kDimTreeDepth - 1) {
        ShowMessageBox(QStringLiteral("该维度不能增加下级维度"), kCaption);
        return;
    }
    const qint64 serial = QryType->FieldByName(QStringLiteral("l_serial_id")).AsInteger();
    bool stored = false;
    OpenNodeDialog(true, Field(QryType, "l_fund_id"), QString::number(serial), Field(QryType, "l_root_id"),
                   Field(QryType, "l_dimserial_id"), Field(QryType, "c_trade_type"), stored);
    if (!stored)
        return;
    ReopenTree();
    // Returns to the parent, not to the new node, and expands it so that the new child can be
    // seen.
    if (QryType->Locate(QStringLiteral("l_serial_id"), serial))
        if (QStandardItem* node = tvtreeType->NodeOf(serial))
            tvtreeType->expand(node->index());
    LoadNodeStocks(QString());
    UpdateButtons();
}

// Lists the risk rules that use one of the nodes, each as "number|summary|node|name" on its own
// line, first the rules in force and then those waiting for a check. An empty result means that no
// rule was found, and btnDelClick takes it as leave to go on. Nodes must not be empty, or the SQL
// would contain an empty "in ()".
QString TfrmDimDefine::RuleUsers(const QStringList& Nodes)
{
    // Names come from the loaded tree rows, read by row number so that the current row of QryType
    // need not move. A node not among them is listed with an empty name.
    QHash<QString, QString> names;
    for (int r = 0; r < QryType->RecordCount(); ++r)
        names.insert(QryType->ValueAt(r, QryType->FieldByName(QStringLiteral("l_serial_id")).Index()).toString(),
                     QryType->ValueAt(r, QryType->FieldByName(QStringLiteral("vc_trade_name")).Index()).toString());
    // One name per node: the parameter values are texts.
    QStringList marks;
    TSqlBinds binds;
    for (const QString& n : Nodes) {
        // The number is the count before the append, so three nodes give ":node0,:node1,:node2".
        // The bind name is the same text without its colon, hence mid(1).
        marks << QStringLiteral(":node") + QString::number(marks.size());
        binds.append({marks.last().mid(1), n});
    }
    // The condition is shared by both statements below, so each of them must name the rule table a
    // and the parameter table b.
    const QString match = QStringLiteral("((a.c_risk_type = 'D' and b.c_param_type = '2') or (a.c_risk_type <> 'D' and "
                                         "b.c_param_type = 'E')) and b.vc_param_value in (%1)")
                              .arg(marks.join(QLatin1Char(',')));
    const auto lines = [&](const QString& sql) {
        QString out;
        TKWQuery q;
        q.SetSyncReq(true);
        SetBoundSql(q, sql, binds);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const QString node = Field(&q, "vc_param_value");
            out += QStringLiteral("\r\n") + Field(&q, "l_serial_no") + QLatin1Char('|') + Field(&q, "vc_summary") +
                   QLatin1Char('|') + node + QLatin1Char('|') + names.value(node);
        }
        return out;
    };
    QString found = lines(QStringLiteral("select a.l_serial_no, a.vc_summary, b.vc_param_value from triskcontrol a, "
                                         "triskcontrolparam b where a.l_serial_no = b.l_serial_no and ") +
                          match + QStringLiteral(" order by a.l_serial_no"));
    const QString pending = lines(
        QStringLiteral("select a.l_serial_no, a.vc_summary, b.vc_param_value from tcheckriskcontrol a, "
                       "tcheckriskcontrolparam b, tcheck c where a.l_input_no = b.l_input_no and "
                       "a.l_serial_no = b.l_serial_no and c.l_input_no = a.l_input_no and c.c_check_flag = '1' and ") +
        match + QStringLiteral(" order by a.l_serial_no"));
    // Waiting rules come under a heading of their own. They make the result non-empty too, so they
    // block a deletion just as active rules do.
    if (!pending.isEmpty())
        found += QStringLiteral("\r\n\r\n") + QStringLiteral("未复核的风控：") + pending;
    return found;
}

// Deletes the current node with all below it and their securities. The order is fixed: collect
// what the logs need, ask the user, check the risk rules, delete, then write the logs. The
// securities have to be read before the delete, as afterwards nothing is left to list. Each
// failure before the delete returns with the data unchanged.
void TfrmDimDefine::btnDelClick()
{
    if (!QryType->Active() || QryType->IsEmpty())
        return;
    // The row's values are copied now because the log and the return to the old position need them
    // after the rows are gone.
    const int position = QryType->RecNo();
    const QString serial = Field(QryType, "l_serial_id");
    const QString name = Field(QryType, "vc_trade_name");
    const QString fund = QString::number(QryType->FieldByName(QStringLiteral("l_fund_id")).AsInteger());
    const QString tradeType = Field(QryType, "c_trade_type");
    const QString layer = Field(QryType, "l_dimlayer_id");
    const QStandardItem* item = tvtreeType->NodeOf(serial.toLongLong());
    const bool children = item && item->hasChildren();
    QStringList nodes;
    QString question;
    try {
        if (children) {
            // The node itself is included, so the list covers the whole branch. The fallback
            // handles the null pointer that GetDescendantNodes can return.
            auto list = GetDescendantNodes(serial, true, ClassCode().left(1));
            nodes = list ? *list : QStringList{serial};
            question = QStringLiteral("确定删除<") + name + QStringLiteral(">及下级维度和证券吗？");
        } else {
            nodes = QStringList{serial};
            question = QStringLiteral("确定要删除<") + name + QStringLiteral(">和证券吗？");
        }
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
        return;
    }
    const QString ids = nodes.join(QLatin1Char(','));
    // Limits the branch to nodes with the same fund as the chosen one. The same subselect serves
    // the list of securities and their deletion, so that the logs describe the rows the delete
    // addresses.
    const QString ofFund =
        QStringLiteral("select l_serial_id from ttradetypes where l_serial_id in (%1) and l_fund_id = %2").arg(ids, fund);
    QStringList journal, adjust;
    try {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select l_serial_id, vc_inter_code from ttradestock where l_serial_id in (%1) "
                                    "order by l_serial_id, vc_inter_code")
                         .arg(ofFund));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const QString code = Field(&q, "vc_inter_code");
            // Two records per security: journal collects "<code>;" for the text of the operation
            // log, adjust one line for the adjustment log with reason, trade type, fund, node,
            // code and layer. The order of those fields is part of the format.
            journal << QLatin1Char('<') + code + QStringLiteral(">;");
            adjust << QStringLiteral("【删除维度自动删除证券】|") + tradeType + QLatin1Char('|') + fund + QLatin1Char('|') +
                          Field(&q, "l_serial_id") + QLatin1Char('|') + code + QLatin1Char('|') + layer;
        }
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
        return;
    }
    if (!ShowYesNoBox(2, question, kCaption))
        return;
    try {
        // A failed check stops the deletion just as a hit does, since an error says nothing about
        // whether a rule still uses the nodes.
        const QString users = RuleUsers(nodes);
        if (!users.isEmpty()) {
            ShowMessageBox(QStringLiteral("无法删除\r\n") +
                               QStringLiteral("以下维度被风控使用:\r\n\r\n风控序号|风控说明|维度序号|维度名称") + users +
                               QStringLiteral("\r\n\r\n") + QStringLiteral("请先修改相关风控"),
                           kCaption);
            return;
        }
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("删除维度池失败\r\nError Message:") + e.message());
        ShowMessageBox(QStringLiteral("删除维度时检查相关风控失败"), kCaption);
        return;
    }
    // Securities must go first: their delete finds the nodes through a subselect on ttradetypes.
    // The other way round, that subselect would be empty and the securities would stay without a
    // node.
    const QString block = DimWriteBlock(
        {QStringLiteral("delete from ttradestock where l_serial_id in (%1);").arg(ofFund),
         QStringLiteral("delete from ttradetypes where l_serial_id in (%1) and l_fund_id = %2;").arg(ids, fund)});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        RunDimWriteBlock(block);
    } catch (const KwError& e) {
        QApplication::restoreOverrideCursor();
        WriteDebugLog(QStringLiteral("删除维度操作失败\r\n Error Message :") + e.message() + QStringLiteral("\r\nsql is :") +
                      block);
        ShowMessageBox(QStringLiteral("删除维度操作失败"), kCaption);
        return;
    }
    // The nodes are gone: a failing log is told as such and the tree still follows the delete.
    QString logFailure;
    // From here on errors no longer end the method. A failed refresh of the shared table is only
    // logged, while a failed log is kept in logFailure and shown at the end.
    try {
        RefreshSharedTable(QStringLiteral("TTRADETYPES"));
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("刷新维度失败：") + e.message());
    }
    try {
        WriteOperationLog(5, QStringLiteral("删除维度"),
                          QStringLiteral("删除维度:") + name + QStringLiteral("及当前维度下的证券:") +
                              journal.join(QString()));
        // A branch without securities leaves adjust empty, and then no adjustment log is written.
        if (!adjust.isEmpty())
            WriteTradeStockAdjustLog(adjust);
    } catch (const KwError& e) {
        logFailure = e.message();
        WriteDebugLog(QStringLiteral("删除维度后写日志失败\r\n Error Message :") + logFailure);
    }
    QApplication::restoreOverrideCursor();
    ReopenTree();
    if (!QryType->IsEmpty()) {
        // Record numbers start at 1. Deleting a leaf in row 5 of 5 leaves 4 rows and selects row
        // 4; deleting row 2 keeps position 2, now held by the next node.
        QryType->SetRecNo(std::min(position, QryType->RecordCount()));
        LoadNodeStocks(QString());
    } else {
        stbCaption->clear();
        stbCount->setText(QStringLiteral("记录数（条）：0"));
    }
    UpdateButtons();
    // Shown last, when the wait cursor is gone and the tree already reflects the deletion.
    if (!logFailure.isEmpty())
        ShowMessageBox(QStringLiteral("维度已删除，但写调整日志失败：") + logFailure, kCaption);
}

// Reloads the class list and then the tree, keeping the chosen class if it still exists. The class
// is remembered by number, as its place in the list may change; if it is gone, the first class is
// selected.
void TfrmDimDefine::Refresh()
{
    // Has to be read before FillClassCombo, which clears the combo and with it the selection.
    QString number = cboTradeType->currentIndex() < 0 ? QString() : DimCompanyNo() + ClassKey();
    const bool ready = TreeReady;
    TreeReady = false;
    FillClassCombo();
    if (cboTradeType->count() == 0) {
        TreeReady = ready;
        cboTradeTypeChange();
        return;
    }
    if (number.isEmpty())
        number = DimCompanyNo() + cboTradeType->itemText(0).section(QLatin1Char('|'), 0, 0);
    // Entries were added in row order, so record 3 is combo index 2.
    if (qryTradeType->Locate(QStringLiteral("l_dimserial_id"), number.toLongLong()))
        cboTradeType->setCurrentIndex(qryTradeType->RecNo() - 1);
    else
        cboTradeType->setCurrentIndex(0);
    // The gate was closed while the index was set, so the tree has not been loaded yet; the call
    // after this line does it exactly once.
    TreeReady = ready;
    cboTradeTypeChange();
    // QryDimClassLocate is reopened only for users who can see the stock review page. An error
    // there is logged and leaves the refreshed tree in place.
    if (!pgc1->isTabVisible(pgc1->indexOf(tsDimCheck)))
        return;
    try {
        QryDimClassLocate->Close();
        QryDimClassLocate->Open();
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("取维度类别失败：") + e.message());
    }
}

// Only this path asks CanRefreshNow; the other callers use Refresh directly and are not held back
// by it.
void TfrmDimDefine::actRefreshExecute()
{
    if (CanRefreshNow())
        Refresh();
}

void TfrmDimDefine::SpeedButton1Click()
{
    DoDimType(1);
    // Right after the class list closed its changes must show, however soon after the last F5.
    Refresh();
}

// Applies the dialog's date and security. The tree is reloaded only if the date changed; otherwise
// just the securities of the current node are fetched again, now with the chosen code.
void TfrmDimDefine::btnSearchClick()
{
    if (FrmQryDim->exec() != QDialog::Accepted)
        return;
    // Noted before the reload, so that the same node can be found again in the tree of the other
    // date.
    const QString kept = QryType->Active() && !QryType->IsEmpty() ? Field(QryType, "l_serial_id") : QString();
    if (FrmQryDim->ChosenDate != QueryDate) {
        QueryDate = FrmQryDim->ChosenDate;
        // Classes can be maintained only on the business date; this is set here because
        // UpdateButtons disables the button but does not enable it again.
        SpeedButton1->setEnabled(!PastDate() && MenuRights.contains(QLatin1Char('1')));
        try {
            Refresh();
            if (!kept.isEmpty() && QryType->Active() && !QryType->IsEmpty())
                QryType->Locate(QStringLiteral("l_serial_id"), kept.toLongLong());
        } catch (const KwError&) {
            ShowMessageBox(QStringLiteral("查询维度历史出错(sNodeSerialId):") + kept, kCaption);
            return;
        }
        // Only a past date gets this message and the early return. On the business date an empty
        // tree is a normal state, and the check below simply skips the load.
        if ((!QryType->Active() || QryType->IsEmpty()) && PastDate()) {
            ShowMessageBox(QStringLiteral("没有历史维度信息"), kCaption);
            return;
        }
    }
    if (QryType->Active() && !QryType->IsEmpty())
        LoadNodeStocks(FrmQryDim->fmStockCode->GetInterCode());
}

// The width is stored before hiding, as a property on the panel itself, for pngbtnexpandClick to
// restore.
void TfrmDimDefine::pngbtncloseClick()
{
    Panel1->setProperty("keptWidth", Panel1->width());
    Panel1->hide();
    pngbtnexpand->show();
}

void TfrmDimDefine::pngbtnexpandClick()
{
    Panel1->show();
    const int kept = Panel1->property("keptWidth").toInt();
    // Without a stored width the property reads as 0 and the splitter keeps its own sizes. With
    // 300 stored and a splitter of 1000 the panes get 300 and 700; the lower bound of 1 keeps the
    // right pane from getting zero or less.
    if (kept > 0)
        Splitter1->setSizes({kept, std::max(1, Splitter1->width() - kept)});
    pngbtnexpand->hide();
}

// Watches two combos. Leaving cboDimClass runs its exit handler and the event still goes on,
// whereas the trace key is consumed by returning true.
bool TfrmDimDefine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cboDimClass && event->type() == QEvent::FocusOut)
        ckcboDimClassExit();
    if (watched == cboTradeType && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers are tested as a bit mask, so Ctrl+F12 also works with further modifier
        // keys held down.
        if (key->key() == Qt::Key_F12 && key->modifiers() & Qt::ControlModifier) {
            MemoSql->setVisible(!MemoSql->isVisible());
            return true;
        }
    }
    return TKwForm::eventFilter(watched, event);
}

// Walks the whole tree with a stack of its own instead of recursion, carrying each node's level
// along. It is attached to the tree's rebuild event in setupUi, so icons are assigned anew for
// each rebuilt tree.
void TfrmDimDefine::ShowLevelImages()
{
    std::vector<std::pair<QStandardItem*, int>> open;  // node, level
    QStandardItem* top = tvtreeType->TreeModel()->invisibleRootItem();
    for (int r = 0; r < top->rowCount(); ++r)
        open.emplace_back(top->child(r), 0);
    while (!open.empty()) {
        const auto [node, level] = open.back();
        open.pop_back();
        // Level 0 takes image 1. With five icons, level 3 takes the last one and level 4 would ask
        // for index 5, so it gets an empty icon instead of reading past the end.
        const size_t image = size_t(level) + 1;
        node->setIcon(image < ImageList2.size() ? ImageList2[image] : QIcon());
        for (int r = 0; r < node->rowCount(); ++r)
            open.emplace_back(node->child(r), level + 1);
    }
}

}  // namespace risk
