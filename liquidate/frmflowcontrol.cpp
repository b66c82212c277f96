/*
 * Runs a trading day's initialisation in three tabbed stages, the system, the markets and the
 * accounts, each through a back-office service call, with a later check of the accounts that
 * succeeded. Rows are ticked in the grids under one field name, the click handlers read the ticks
 * back into a request, and the per-row reply goes to the page's memo before the rows are fetched
 * again. The account page is a tree built from two queries, companies above and their accounts
 * below. InitDone links the stages: the account run fills it, and the check button and the check
 * window depend on it.
 */
#include "liquidate/frmflowcontrol.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/liquidateinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "liquidate/frmtradecheck.h"
#include "liquidate/liquidatecalls.h"
#include "liquidate/liquidatetree.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>
#include <span>
#include <vector>

namespace liquidate {

namespace {

// Both qryMarket and the account tree carry their tick under this name, and the cell handlers find
// the tick column by comparing against it. The queries have to return a column of the same name.
constexpr const char* kChecked = "ISCHECKED";

// Dates and times as the initialisation pages write them; the tick column as a tick.
void SetUpGrid(QTableView* Grid, TKWQuery* Query, std::span<const TDataGridColumn> Columns)
{
    // The grid is the model's parent, so the model is freed with the grid and needs no owner here.
    auto* model = new TDataGridModel(Query, Grid);
    model->SetShowByKind(false);
    // Formatting goes by the end of the field name, so a new column ending in _DATE or _TIME is
    // formatted without further code. L_INIT_DATE with 20240105 shows 2024-01-05 and
    // L_MORNING_OPEN_TIME with 93000 shows 09:30:00. The empty optional means no text of its own
    // for the other fields.
    model->Text = [](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        if (Field.endsWith(u"_DATE"))
            return InitDateText(Value);
        if (Field.endsWith(u"_TIME"))
            return InitTimeText(Value);
        return std::nullopt;
    };
    InstallColumns(Grid, model, Columns);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->setDefaultSectionSize(20);
}

// Puts a caption and a read-only text box below whatever the page already holds, so the page's
// grid has to be added to the layout first. The height is capped at 120, which leaves the
// remaining space to the grid with its stretch of 1. The page owns both widgets; the returned
// pointer is for appending result lines.
QPlainTextEdit* Memo(QWidget* Page, QVBoxLayout* Layout, const char* Name, const char* Caption)
{
    Layout->addWidget(new QLabel(QString::fromUtf8(Caption), Page));
    auto* m = new QPlainTextEdit(Page);
    m->setObjectName(QLatin1String(Name));
    m->setReadOnly(true);
    m->setMaximumHeight(120);
    Layout->addWidget(m);
    return m;
}

// Runs the query again from the start. Ticks set in the old rows are not carried over, so callers
// read what they need from the rows before calling this.
void ReopenKeepingNothing(TKWQuery* q)
{
    q->Close();
    q->Open();
}

}  // namespace

// Packs one notice object and publishes it on a best-effort basis. The return value and the error
// text of PushMsg are dropped and a KwError ends here, so a caller can put this last without
// handling a failure. Exceptions of other types still reach the caller.
void SendAssetChangeNotice(int AssetId, const QString& InterCode)
{
    pushes::TPUSH_POSITIONNOTICE notice;
    notice.l_asset_id = AssetId;
    notice.vc_inter_code = InterCode;
    TBiz2Packer packer;
    PackObject(&notice, &packer);
    QString error;
    try {
        PushMsg(2, QString(pushes::kPositionNotice), QString(pushes::kEveryone), packer, error);
    } catch (const KwError&) {
        // A notice that does not go out is not the initialisation's failure.
    }
}

// Cuts the text by position and does not check that it is a real date. Anything shorter than eight
// characters gives an empty string, and characters after the eighth are ignored, so "20240105"
// becomes "2024-01-05". The "0" case also serves FormCreate below, which passes 0 when no date is
// on record.
QString InitDateText(const QString& Value)
{
    const QString t = Value.trimmed();
    if (t.isEmpty() || t == u"0" || t.size() < 8)
        return QString();
    return t.mid(0, 4) + QLatin1Char('-') + t.mid(4, 2) + QLatin1Char('-') + t.mid(6, 2);
}

// Times held as numbers lose their leading zeros, so the text is padded to six digits before it is
// cut: "93000" becomes "093000" and then "09:30:00". Unlike the date, "0" is a valid value here
// and gives "00:00:00"; only blank text gives an empty result.
QString InitTimeText(const QString& Value)
{
    const QString t = Value.trimmed();
    if (t.isEmpty())
        return QString();
    const QString six = t.rightJustified(6, QLatin1Char('0'));
    return six.mid(0, 2) + QLatin1Char(':') + six.mid(2, 2) + QLatin1Char(':') + six.mid(4, 2);
}

// Builds the dialog and loads its dates at once. FormCreate has to stay the last step because it
// opens qryDate and writes to lblInitDate and dtpNextDate, which are created above it.
TfrmSystemInit::TfrmSystemInit(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmSystemInit"));
    setWindowTitle(QStringLiteral("系统初始化"));
    auto* root = new QVBoxLayout(Client());
    root->addWidget(new QLabel(QStringLiteral("    该过程将为今天一天的交易做好初始准备。它"), Client()));
    root->addWidget(new QLabel(QStringLiteral("全部集中在服务器上进行，因此是不可临时终止的；"), Client()));
    auto* was = new QHBoxLayout;
    was->addWidget(new QLabel(QStringLiteral("现已初始化日:"), Client()));
    lblInitDate = new QLabel(Client());
    lblInitDate->setObjectName(QStringLiteral("lblInitDate"));
    was->addWidget(lblInitDate);
    was->addStretch(1);
    root->addLayout(was);
    auto* next = new QHBoxLayout;
    next->addWidget(new QLabel(QStringLiteral("下一初始化日期:"), Client()));
    dtpNextDate = new TKwDateTimePicker(Client());
    dtpNextDate->setObjectName(QStringLiteral("dtpNextDate"));
    dtpNextDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The next date is for display only. It cannot be edited, and btnOKClick does not send it.
    dtpNextDate->setEnabled(false);
    next->addWidget(dtpNextDate);
    next->addStretch(1);
    root->addLayout(next);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), Client());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);
    qryDate = new TKWQuery(this);
    qryDate->setObjectName(QStringLiteral("qryDate"));
    qryDate->SetQueryName(QStringLiteral("SystemInit_date001"));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Cancel ends with reject(), which lets btnSysInitClick of the main window skip its refresh.
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(400, 200);
    FormCreate();
}

// Shows the last initialised date and works out the one that follows it. With no record, last is
// 0: the label stays empty, AddTradeDays is not called, and "0" does not parse as yyyyMMdd, so the
// picker keeps the date it was created with.
void TfrmSystemInit::FormCreate()
{
    qryDate->Open();
    const int last = qryDate->RecordCount() > 0 ? int(qryDate->FieldByName(QStringLiteral("L_INIT_DATE")).AsInteger()) : 0;
    lblInitDate->setText(InitDateText(QString::number(last)));
    const int next = last > 0 ? AddTradeDays(last, 1, QStringLiteral("0"), 2) : 0;
    const QDate d = QDate::fromString(QString::number(next), QStringLiteral("yyyyMMdd"));
    if (d.isValid())
        dtpNextDate->setDate(d);
}

void TfrmSystemInit::btnOKClick()
{
    if (ShowYesNoBox(1, QStringLiteral("确定要开始初始化么？"), QStringLiteral("提示"))) {
        TBiz2Packer request;
        // The service takes no parameters, so the packet is opened and closed with neither fields
        // nor rows.
        request.BeginPack();
        request.EndPack();
        TBiz2Unpacker reply;
        QString fail;
        // CallRecordService answers 0 for success; with any other result the reason is in fail,
        // which is shown behind the fixed text.
        if (CallRecordService(QStringLiteral("svc_systeminit"), request, reply, fail) != 0)
            ShowMessageBox(QStringLiteral("调用服务失败！\r\n错误原因:") + fail, QStringLiteral("提示"));
        else
            ShowMessageBox(QStringLiteral("调用服务成功！"), QStringLiteral("提示"));
    }
    accept();
}

// Builds the window in an order that later steps rely on: the pages and grids, then the queries,
// then the tree, which needs qryFund and dgInitstatusList, then the signal connections and finally
// the data.
TFrmFlowControl::TFrmFlowControl(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("FrmFlowControl"));
    setWindowTitle(QStringLiteral("交易日初始化"));
    auto* root = new QVBoxLayout(Client());
    auto* bar = new QHBoxLayout;
    // Takes the member pointer by reference, so one call creates the button, stores it in its
    // member and places it on the bar.
    const auto button = [this, bar](QPushButton*& b, const char* name, const char* caption, bool on) {
        b = new QPushButton(QString::fromUtf8(caption), Client());
        b->setObjectName(QLatin1String(name));
        b->setEnabled(on);
        bar->addWidget(b);
    };
    button(btnSysInit, "btnSysInit", "系统初始化", true);
    button(btnMarketInit, "btnMarketInit", "市场初始化", false);
    button(btnTradeInit, "btnTradeInit", "交易初始化", false);
    button(btnCheck, "btnCheck", "交易核对", false);
    bar->addStretch(1);
    root->addLayout(bar);

    PageControl1 = new QTabWidget(Client());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Creates a tab page, stores it in the member passed in and returns its layout, so that the
    // caller can add the grid and then the memo in that order.
    const auto page = [this](QWidget*& p, const char* name, const char* caption) {
        p = new QWidget;
        p->setObjectName(QLatin1String(name));
        PageControl1->addTab(p, QString::fromUtf8(caption));
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(2, 2, 2, 2);
        return l;
    };
    QVBoxLayout* sys = page(tsSys, "tsSys", "系统初始化");
    dgSys = new QTableView(tsSys);
    dgSys->setObjectName(QStringLiteral("dgSys"));
    sys->addWidget(dgSys, 1);
    Memo3 = Memo(tsSys, sys, "Memo3", "系统初始化信息：");
    QVBoxLayout* market = page(tsMarket, "tsMarket", "市场初始化");
    dgMarket = new QTableView(tsMarket);
    dgMarket->setObjectName(QStringLiteral("dgMarket"));
    market->addWidget(dgMarket, 1);
    Memo2 = Memo(tsMarket, market, "Memo2", "市场户初始化信息：");
    QVBoxLayout* trade = page(tsTrade, "tsTrade", "交易初始化");
    dgInitstatusList = new TKwTreeGrid(tsTrade);
    dgInitstatusList->setObjectName(QStringLiteral("dgInitstatusList"));
    dgInitstatusList->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgInitstatusList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    trade->addWidget(dgInitstatusList, 1);
    auto* ticks = new QHBoxLayout;
    cbAll = new QCheckBox(QStringLiteral("全选"), Client());
    cbAll->setObjectName(QStringLiteral("cbAll"));
    cbInvert = new QCheckBox(QStringLiteral("反选"), Client());
    cbInvert->setObjectName(QStringLiteral("cbInvert"));
    ticks->addWidget(cbAll);
    ticks->addWidget(cbInvert);
    ticks->addStretch(1);
    trade->addLayout(ticks);
    Memo1 = Memo(tsTrade, trade, "Memo1", "分账户初始化信息：");
    root->addWidget(PageControl1, 1);

    const auto query = [this](TKWQuery*& q, const char* name, const char* queryName) {
        q = new TKWQuery(this);
        q->setObjectName(QLatin1String(name));
        q->SetQueryName(QLatin1String(queryName));
    };
    query(qrySys, "qrySys", "SysInit001");
    query(qryMarket, "qryMarket", "MarketInit001");
    query(qryFund, "qryFund", "TradeInit_Fundid001");
    kwtrqry = new TKWTreeQry(this);
    kwtrqry->setObjectName(QStringLiteral("kwtrqry"));
    SetUpTree();

    connect(btnSysInit, &QPushButton::clicked, this, [this] { btnSysInitClick(); });
    connect(btnMarketInit, &QPushButton::clicked, this, [this] { btnMarketInitClick(); });
    connect(btnTradeInit, &QPushButton::clicked, this, [this] { btnTradeInitClick(); });
    connect(btnCheck, &QPushButton::clicked, this, [this] { btnCheckClick(); });
    // The clicked signal is used, not a state change signal, so the handler runs for the user's
    // click and not when code calls setChecked.
    connect(cbAll, &QCheckBox::clicked, this, [this] { cbAllClick(); });
    connect(cbInvert, &QCheckBox::clicked, this, [this] { cbInvertClick(); });
    connect(dgInitstatusList, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { dgInitstatusListCellClick(index.row(), index.column()); });
    connect(dgMarket, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { dgMarketCellClick(index.row(), index.column()); });
    resize(900, 600);
    FormCreate();
    // Connected only now because adding the first tab already changes the current page, at a time
    // when cbAll and cbInvert did not exist yet. The direct call that follows brings the buttons
    // in line with the page shown at the start.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    PageControl1Change();
}

// The tree is closed while everything it works with still exists. The members, link_ among them,
// are destroyed after this body, and the child objects such as kwtrqry, qryFund and the grid go
// later still, with the QObject base.
TFrmFlowControl::~TFrmFlowControl()
{
    kwtrqry->Close();
}

// Defines the tree's columns, its data source and its callbacks, then ties it to the grid. Columns
// are addressed by the order of the AddField calls: 0 the tree text, 1 the account number, 2 the
// date, 3 the tick, 4 the company number. A field inserted in between shifts the Fields(n) calls
// below and the hidden column at the end.
void TFrmFlowControl::SetUpTree()
{
    kwtrqry->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    kwtrqry->Fields(0).DisplayLabel = QStringLiteral("公司/账户");
    kwtrqry->AddField(QStringLiteral("L_FUND_ID"), kwfield::ftInteger);
    // Kept as a member so that btnTradeInitClick can read the account number of a row without a
    // lookup by name.
    fundId_ = &kwtrqry->Fields(1);
    fundId_->DisplayLabel = QStringLiteral("账户编号");
    kwtrqry->AddField(QStringLiteral("L_BUSINESS_DATE"), kwfield::ftInteger);
    kwtrqry->Fields(2).DisplayLabel = QStringLiteral("最新初始化日期");
    kwtrqry->Fields(2).OnGetText = [](int, const QString& text) { return InitDateText(text); };
    kwtrqry->AddField(QLatin1String(kChecked), kwfield::ftInteger);
    checked_ = &kwtrqry->Fields(3);
    checked_->DisplayLabel = QStringLiteral("是否选中");
    kwtrqry->AddField(QStringLiteral("L_COMPANY_NO"), kwfield::ftInteger);
    kwtrqry->SetQueryData(qryFund);
    kwtrqry->SetNodeCalcType(TNodeCalcType::CTAll);
    kwtrqry->SetShowSubDataCount(false);
    // The three callbacks work together: the first builds the nodes, the second marks the tick
    // column as a shared value, and the third decides which value is shared.
    kwtrqry->SetBeginBuildTree([this](TDBTreeNode* root) { kwtrqryBeginBuildTree(root); });
    kwtrqry->SetOnGetFieldGroupType(
        [this](const QString& name, TColFieldGroupType& type) { kwtrqryGetFieldGroupType(name, type); });
    kwtrqry->SetOnShareValue([this](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType type, TjwTreeField*, double,
                                    double groupNew, double, double,
                                    double& newValue) { kwtrqryShareValue(type, groupNew, newValue); });
    link_ = std::make_unique<TKwGridTreeEx>(kwtrqry);
    link_->OnlyClickIconToExpan = false;
    link_->SetDbgridEh(dgInitstatusList);
    // Hides L_COMPANY_NO, the fifth field added.
    dgInitstatusList->setColumnHidden(4, true);
}

// Only the tick column is given gtCommon, the type kwtrqryShareValue tests for. The other fields
// keep the type they arrive with.
void TFrmFlowControl::kwtrqryGetFieldGroupType(const QString& Name, TColFieldGroupType& Type)
{
    if (Name.compare(QLatin1String(kChecked), Qt::CaseInsensitive) == 0)
        Type = gtCommon;
}

// A company's tick reaches its accounts: a shared 0 or 1 is taken, anything else leaves what
// the tree proposes.
void TFrmFlowControl::kwtrqryShareValue(TColFieldGroupType Type, double GroupNew, double& NewValue)
{
    if (Type == gtCommon && (GroupNew == 0 || GroupNew == 1))
        NewValue = GroupNew;
}

// Opens the data and then sets up the grids. Closing the tree first makes the call work from any
// state, and the account rows need no Open here because kwtrqryBeginBuildTree opens qryFund when
// it is inactive.
void TFrmFlowControl::FormCreate()
{
    kwtrqry->Close();
    kwtrqry->Open();
    kwtrqry->FullExpand(true);
    qryMarket->Open();
    qrySys->Open();
    // The column arrays are static, so the spans passed to SetUpGrid stay valid after this method
    // returns.
    static const TDataGridColumn kMarkets[] = {
        {.field = "VC_MARKET_NAME", .title = "交易市场"},        {.field = "L_AFTERNOON_OPEN_TIME", .title = "下午开市时间"},
        {.field = "L_INIT_DATE", .title = "初始化日期"},         {.field = "L_MORNING_OPEN_TIME", .title = "早上开市时间"},
        {.field = kChecked, .title = "是否选择", .check = true},
    };
    static const TDataGridColumn kSystem[] = {
        {.field = "L_INIT_DATE", .title = "最新初始化日期"},
        {.field = "VC_CURRENT_VERSION", .title = "当前客户端版本"},
    };
    SetUpGrid(dgMarket, qryMarket, kMarkets);
    SetUpGrid(dgSys, qrySys, kSystem);
    dgInitstatusList->setColumnWidth(0, 200);
}

// Adds a node for each company and hangs its accounts below it. The accounts are first grouped by
// company number in one pass, which spares a scan of all accounts for each company. With accounts
// of companies 1, 2, 1 the groups are 1: rows 0 and 2, and 2: row 1.
void TFrmFlowControl::kwtrqryBeginBuildTree(TDBTreeNode* Root)
{
    TKWQuery companies;
    companies.SetQueryName(QStringLiteral("TradeInit_Company001"));
    companies.Open();
    // btnTradeInitClick relies on this test: it closes qryFund before reopening the tree, and the
    // accounts are then fetched again here.
    if (!qryFund->Active())
        qryFund->Open();
    const TKwField* company = qryFund->FindField(QStringLiteral("l_company_no"));
    const TKwField* name = qryFund->FindField(QStringLiteral("vc_fund_name"));
    // Without the company number or the account name no account can be placed, so the build stops
    // before any node is added.
    if (!company || !name)
        return;
    QHash<QString, std::vector<int>> members;
    // Company numbers are trimmed here and again at the lookup below; both sides have to be
    // treated alike or padded values would not match.
    for (int r = 0; r < qryFund->RecordCount(); ++r)
        members[qryFund->TextAt(r, company->Index()).trimmed()].push_back(r);
    for (companies.First(); !companies.Eof(); companies.Next()) {
        // The node is added before the lookup, so a company without accounts still appears. An
        // account whose company number is not among the companies gets no node.
        TjwTreeNode* node = Root->AddClassNode(nullptr, companies.FieldByName(QStringLiteral("vc_company_name")).AsString());
        const auto it = members.constFind(companies.FieldByName(QStringLiteral("l_company_no")).AsString().trimmed());
        if (it == members.constEnd())
            continue;
        for (int r : *it)
            Root->AddStockNode(node, qryFund->TextAt(r, name->Index()), -1, r + 1);
    }
}

// Lets each initialisation button work only on its own page, and shows the two tick boxes on the
// account page alone. The check button follows InitDone and not the page, so it stays usable on
// other pages after a successful account run.
void TFrmFlowControl::PageControl1Change()
{
    QWidget* shown = PageControl1->currentWidget();
    btnSysInit->setEnabled(shown == tsSys);
    btnMarketInit->setEnabled(shown == tsMarket);
    btnTradeInit->setEnabled(shown == tsTrade);
    cbAll->setVisible(shown == tsTrade);
    cbInvert->setVisible(shown == tsTrade);
    btnCheck->setEnabled(!InitDone.isEmpty());
}

// Only the text "1" counts as ticked; an empty or any other value counts as not ticked. SetTick
// writes "1" or "0" to match.
bool TFrmFlowControl::Ticked(TTreeRowData* Row)
{
    return kwtrqry->GetNodeText(checked_, Row).trimmed() == u"1";
}

void TFrmFlowControl::SetTick(TTreeRowData* Row, bool On)
{
    kwtrqry->SetFieldText(checked_, Row, On ? QStringLiteral("1") : QStringLiteral("0"));
}

// Row is a position among the nodes visible at the moment, so the same number can mean another
// node after a branch is opened or closed. A row without a node or without data answers false.
bool TFrmFlowControl::RowTicked(int Row) const
{
    TjwTreeNode* node = kwtrqry->GetRootNode()->GetVisibleNode(Row);
    return node && node->RowData && kwtrqry->GetNodeText(checked_, node->RowData).trimmed() == u"1";
}

// Answers -1 for a field the tree does not have, so the result has to be tested before it is used
// as a column.
int TFrmFlowControl::ColumnOf(const char* FieldName) const
{
    TjwTreeField* f = kwtrqry->FindField(QString::fromLatin1(FieldName));
    return f ? f->Index : -1;
}

// Flips the tick of the clicked row, and ignores clicks outside the tick column. The range test
// comes first because Column is then used as an index into the tree's fields.
void TFrmFlowControl::dgInitstatusListCellClick(int Row, int Column)
{
    if (!kwtrqry->Active() || Column < 0 || Column >= kwtrqry->FieldCount())
        return;
    if (kwtrqry->Fields(Column).FieldName.compare(QLatin1String(kChecked), Qt::CaseInsensitive) != 0)
        return;
    TjwTreeNode* node = kwtrqry->GetRootNode()->GetVisibleNode(Row);
    if (!node || !node->RowData)
        return;
    // The write sits between BeginUpdate and EndUpdate, which have to stay paired, so no return
    // may be put between them.
    kwtrqry->BeginUpdate();
    SetTick(node->RowData, !Ticked(node->RowData));
    kwtrqry->EndUpdate();
}

// Flips the tick of a market. The clicked column serves directly as the field index of qryMarket,
// which is why both indexes are checked against the query before use.
void TFrmFlowControl::dgMarketCellClick(int Row, int Column)
{
    if (!qryMarket->Active() || Column < 0 || Column >= qryMarket->FieldCount() || Row < 0 ||
        Row >= qryMarket->RecordCount())
        return;
    TKwField& f = qryMarket->Fields(Column);
    if (f.FieldName().compare(QLatin1String(kChecked), Qt::CaseInsensitive) != 0)
        return;
    // Record numbers start at 1 and grid rows at 0. The record has to be made current before Edit,
    // since the edit applies to the current record.
    qryMarket->SetRecNo(Row + 1);
    const bool was = f.AsString().trimmed() == u"1";
    qryMarket->Edit();
    f.SetValue(was ? 0 : 1);
    // Post puts the new tick into the row, where btnMarketInitClick reads it.
    qryMarket->Post();
}

// Writes the box's new state to the tree's rows. The state is read once before the walk, so the
// rows get the same value.
void TFrmFlowControl::cbAllClick()
{
    if (PageControl1->currentWidget() != tsTrade || !kwtrqry->Active())
        return;
    const bool on = cbAll->isChecked();
    WithTreeExpanded(kwtrqry, [&] {
        ForEachTreeRow(
            kwtrqry, [&](TTreeRowData* row) { SetTick(row, on); }, true);
    });
}

// Reverses each visited row by its own tick. The checked state of cbInvert plays no part, so a
// second click brings the former ticks back.
void TFrmFlowControl::cbInvertClick()
{
    if (PageControl1->currentWidget() != tsTrade || !kwtrqry->Active())
        return;
    WithTreeExpanded(kwtrqry, [&] {
        ForEachTreeRow(
            kwtrqry, [&](TTreeRowData* row) { SetTick(row, !Ticked(row)); }, true);
    });
}

void TFrmFlowControl::btnSysInitClick()
{
    TfrmSystemInit dialog;
    if (dialog.exec() == QDialog::Accepted)
        ReopenKeepingNothing(qrySys);
}

// Sends the ticked markets in one request and writes a line for each market that the reply names.
// The request is packed before the user is asked, because the count in the question comes from the
// same loop; after a refusal the packet is simply dropped.
void TFrmFlowControl::btnMarketInitClick()
{
    TBiz2Packer request;
    request.BeginPack();
    TObjectRowPacker rows(&request, IN_MARKETINIT(), 12);
    int count = 0;
    const TKwField* market = qryMarket->FindField(QStringLiteral("C_MARKET_NO"));
    const TKwField* ticked = qryMarket->FindField(QLatin1String(kChecked));
    // A missing field makes the loop condition false from the start, so count stays 0 and the user
    // is asked to choose a market.
    for (int r = 0; market && ticked && r < qryMarket->RecordCount(); ++r) {
        if (qryMarket->TextAt(r, ticked->Index()).trimmed() != u"1")
            continue;
        IN_MARKETINIT row;
        row.c_market_no = qryMarket->TextAt(r, market->Index()).trimmed();
        rows.Put(row);
        ++count;
    }
    request.EndPack();
    if (count == 0) {
        ShowMessageBox(QStringLiteral("请选择需要做初始化的市场!"), QStringLiteral("提示"));
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("确认初始化这") + QString::number(count) + QStringLiteral("个交易市场？"),
                      QStringLiteral("提示")))
        return;
    TBiz2Unpacker reply;
    QString fail;
    if (CallRecordService(QStringLiteral("svc_marketinit"), request, reply, fail) != 0) {
        ShowMessageBox(QStringLiteral("调用服务失败！\r\n错误原因:") + fail, QStringLiteral("提示"));
        return;
    }
    // The call as a whole can succeed while single markets fail, so each row's own error number
    // decides its line.
    const TObjectRowReader reader(&reply, OUT_MARKETINIT::StaticRecordInfo());
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        OUT_MARKETINIT row;
        reader.Read(&row);
        Memo2->appendPlainText(row.l_error_no == 0 ? row.c_market_no + QStringLiteral("初始化成功;")
                                                   : row.c_market_no + QStringLiteral("初始化失败,错误信息：") +
                                                         row.vc_error_msg + QLatin1Char(';'));
    }
    // Fetches the rows again to show the new dates. This comes after the reply has been written to
    // the memo.
    ReopenKeepingNothing(qryMarket);
}

// Initialises the ticked accounts and remembers those that succeeded. If 101, 102 and 103 are sent
// and 102 fails, the memo gets three lines and InitDone becomes "101,103".
void TFrmFlowControl::btnTradeInitClick()
{
    // Cleared before the first possible return, so InitDone never keeps accounts of an earlier
    // run.
    InitDone.clear();
    if (!qryFund->Active() || qryFund->RecordCount() == 0) {
        ShowMessageBox(QStringLiteral("没有可选账户，无法初始化"), QStringLiteral("提示"));
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("确认对选中账户进行初始化？"), QStringLiteral("提示")))
        return;
    QStringList funds;
    WithTreeExpanded(kwtrqry, [&] {
        ForEachTreeRow(
            kwtrqry,
            [&](TTreeRowData* row) {
                if (Ticked(row))
                    funds << kwtrqry->GetNodeText(fundId_, row).trimmed();
            },
            true);
    });
    if (!funds.isEmpty()) {
        TBiz2Packer request;
        PackFunds(funds, request);
        TBiz2Unpacker reply;
        QString fail;
        if (CallRecordService(QStringLiteral("svc_tradeinit"), request, reply, fail) != 0) {
            ShowMessageBox(QStringLiteral("交易初始化失败！\r\n错误原因:") + fail, QStringLiteral("提示"));
        } else {
            QStringList done;
            const TObjectRowReader reader(&reply, OUT_CLEARSTEP::StaticRecordInfo());
            for (reply.First(); !reply.IsEOF(); reply.Next()) {
                OUT_CLEARSTEP row;
                reader.Read(&row);
                const QString fund = QString::number(row.l_fund_id);
                if (row.l_error_no == 0) {
                    Memo1->appendPlainText(fund + QStringLiteral("初始化成功;"));
                    done << fund;
                } else {
                    Memo1->appendPlainText(fund + QStringLiteral("初始化失败,错误信息：") + row.vc_error_msg +
                                           QLatin1Char(';'));
                }
            }
            // Set from the rows with error number 0 only, so failed accounts are not offered for
            // the check.
            InitDone = done.join(QLatin1Char(','));
            // qryFund is closed before the tree is reopened; left open, the build would reuse the
            // old rows with the old dates.
            qryFund->Close();
            kwtrqry->Close();
            kwtrqry->Open();
            kwtrqry->FullExpand(true);
        }
    }
    if (funds.isEmpty()) {
        ShowMessageBox(QStringLiteral("请先选择需要初始化的账户"), QStringLiteral("提示"));
    } else if (!InitDone.isEmpty()) {
        btnCheck->setEnabled(true);
        ShowMessageBox(InitDone + QStringLiteral("需要做交易数据核对！"), QStringLiteral("提示"));
    }
    SendAssetChangeNotice(0, QString());
}

void TFrmFlowControl::btnCheckClick()
{
    // The accounts are handed over before the check window is constructed, so they are already in
    // place when its constructor runs.
    SetTradeCheckFunds(InitDone);
    TFrmTradeCheckFrame check;
    check.exec();
}

}  // namespace liquidate
