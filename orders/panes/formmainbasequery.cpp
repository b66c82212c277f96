/*
 * Builds the common frame of the query panes: a button header, a grid over a dataset whose edits
 * stay in memory, and printing, export and column choice for that grid. Showing the pane posts it
 * a message, and handling that message sets up the view, restores the saved column layout and, if
 * asked for, starts a query. QueryData wraps DoQuery between BeforeQuery and AfterQuery and keeps
 * one query from starting inside another. The layout is saved again when the pane is destroyed,
 * under the id it was restored by.
 */
#include "orders/panes/formmainbasequery.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/baseform.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/tnskinsubclass.h"
#include "framework/ui/forms/windowmessages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

namespace orders {

TfrmFormMainBaseQuery::TfrmFormMainBaseQuery(QWidget* owner, const TBaseQueryInitInfo* InitInfo) : TKwForm(owner)
{
    // The clock has to be set before it is read on the next line. The query interval thus counts
    // from construction, not from a first query. Without InitInfo the members keep their defaults.
    NowMs = SteadyNowMs;
    FLastQueryTime = NowMs();
    FAccountMode = GetCompanyAccountMode();
    setupUi();
    if (InitInfo) {
        SetLoadingKind(InitInfo->LoadingKind);
        FAutoQuery = InitInfo->AutoQuery;
        FShowHeader = InitInfo->ShowHeader;
    }
}

TfrmFormMainBaseQuery::~TfrmFormMainBaseQuery()
{
    // The grid and the dataset are children, which Qt deletes only after this body has run, so
    // both can still be used here.
    FormDestroy();
}

void TfrmFormMainBaseQuery::setupUi()
{
    setObjectName(QStringLiteral("frmFormMainBaseQuery"));
    SetCaption(QStringLiteral("基本查询界面基类"));
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnlHeader = new QWidget(Client());
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setFixedHeight(43);
    layout->addWidget(pnlHeader);
    pnlBtns = new QWidget(pnlHeader);
    pnlBtns->setObjectName(QStringLiteral("pnlBtns"));
    pnlBtns->resize(412, 43);
    // Creates a button, stores it in the member passed by reference and places it by hand. The
    // lefts are 80 apart for a width of 75, so the last button ends at 400 in the 412 wide panel.
    const auto button = [this](QPushButton*& b, const char* name, const QString& text, int left) {
        b = new QPushButton(text, pnlBtns);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 8, 75, 25);
    };
    button(kwbtnBaseQuery, "kwbtnBaseQuery", QStringLiteral("查询"), 5);
    button(kwbtnAdvQuery, "kwbtnAdvQuery", QStringLiteral("高级查询"), 85);
    button(kwbtnPrint, "kwbtnPrint", QStringLiteral(" 打印"), 165);
    button(kwbtnExport, "kwbtnExport", QStringLiteral("导出"), 245);
    button(kwbtnFieldSelect, "kwbtnFieldSelect", QStringLiteral("字段选择"), 325);

    pnlMain = new QWidget(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    layout->addWidget(pnlMain, 1);
    grdMain = new QTableView(pnlMain);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->setFrameShape(QFrame::NoFrame);
    grdMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdMain->setAlternatingRowColors(true);
    grdMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grdMain->horizontalHeader()->setSectionsMovable(true);
    grdMain->horizontalHeader()->setFont(SkinFont(QStringLiteral("宋体"), 12));
    grdMain->verticalHeader()->setDefaultSectionSize(20);
    main->addWidget(grdMain, 1);
    // Kept out of the layout: a single pixel in the corner that can take the keyboard focus.
    pnlTmp = new QWidget(pnlMain);
    pnlTmp->setObjectName(QStringLiteral("pnlTmp"));
    pnlTmp->setGeometry(0, 0, 1, 1);
    pnlTmp->setFocusPolicy(Qt::StrongFocus);

    // Edits a pane makes stay in memory: the query never writes back.
    qryBase = new TKWQuery(this);
    qryBase->setObjectName(QStringLiteral("qryBase"));
    qryBase->SetUpdaterMode(TLSUpdaterMode::apUserProgram);
    dsbase = new TDataGridModel(qryBase, this);
    dsbase->setObjectName(QStringLiteral("dsbase"));
    // The stored values, but where the pane's texts and the columns' pictures say otherwise.
    dsbase->SetShowByKind(false);
    dsbase->BlankNoughtPrices = false;
    grdMain->setModel(dsbase);

    prntMain = new TGridPrinter(this);
    prntMain->setObjectName(QStringLiteral("prntMain"));
    prntMain->DBGridEh = grdMain;
    prntMain->Landscape = true;
    prntMain->MarginsCm = 0.2;
    prntMain->PageFooterCenterText = QStringLiteral("第&[Page]页/共&[Pages]页");
    prntMain->PageFooterRightText = QStringLiteral("打印时间:&[LongDate] &[Time]");
    prntMain->TitleFont = SkinFont(QStringLiteral("宋体"), 16, true);
    prntMain->SubTitleFont = SkinFont(QStringLiteral("宋体"), 13);

    connect(kwbtnPrint, &QPushButton::clicked, this, &TfrmFormMainBaseQuery::kwbtnPrintClick);
    connect(kwbtnExport, &QPushButton::clicked, this, &TfrmFormMainBaseQuery::kwbtnExportClick);
    connect(kwbtnFieldSelect, &QPushButton::clicked, this, &TfrmFormMainBaseQuery::kwbtnFieldSelectClick);
    // Stays hidden until InitView applies FShowHeader, so a pane without a header does not show it
    // briefly.
    pnlHeader->hide();
}

// The last query time is taken again from the new clock, since a value read from the old one
// cannot be compared with it.
void TfrmFormMainBaseQuery::SetClock(std::function<qint64()> Clock)
{
    NowMs = std::move(Clock);
    FLastQueryTime = NowMs();
}

// Image and size change together; a kind other than 1 or 2 leaves both as they were.
void TfrmFormMainBaseQuery::SetLoadingKind(int Kind)
{
    if (Kind == 1) {
        FLoadingImage = QStringLiteral("loading60.gif");
        FLoadingImageSize = 60;
    } else if (Kind == 2) {
        FLoadingImage = QStringLiteral("loading40.gif");
        FLoadingImageSize = 40;
    }
}

void TfrmFormMainBaseQuery::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored, and must not set up the view and query again.
    if (!e->spontaneous())
        FormShow();
}

void TfrmFormMainBaseQuery::FormShow()
{
    // The view is set up once the show has finished.
    QCoreApplication::postEvent(this, new QEvent(WindowMessageType(panemsg::QueryPaneInitView)));
}

bool TfrmFormMainBaseQuery::event(QEvent* e)
{
    if (e->type() == WindowMessageType(panemsg::QueryPaneInitView)) {
        InitView();
        return true;
    }
    return TKwForm::event(e);
}

void TfrmFormMainBaseQuery::InitView()
{
    pnlHeader->setVisible(FShowHeader);
    // Aligns the buttons to the right edge: a header 1,000 wide puts the panel at 588. The layout
    // is restored before the query, and the show count goes up only after it, so a query started
    // here still sees the old count.
    pnlBtns->move(pnlHeader->width() - pnlBtns->width(), 0);
    AdjustLayout();
    if (!FLayoutId.isEmpty())
        RestoreGridLayout(grdMain, kLayoutFile, FLayoutId);
    if (FAutoQuery)
        QueryData();
    IncShowCount();
}

void TfrmFormMainBaseQuery::QueryData()
{
    // The dataset takes one request at a time, and its wait runs the event loop: a query asked
    // for from there (the first show, a timer, a tab) runs once the one under way has ended.
    if (inQuery_) {
        queryAgain_ = true;
        return;
    }
    {
        queryAgain_ = false;
        inQuery_ = true;
        // The destructor runs even if BeforeQuery or DoQuery throws, so the pane cannot stay
        // locked. The flag is cleared before AfterQuery, which may therefore start a query itself.
        // AfterQuery must not let an exception out, as one leaving a destructor ends the program.
        struct After {
            TfrmFormMainBaseQuery* pane;
            ~After()
            {
                pane->inQuery_ = false;
                pane->AfterQuery();
            }
        } after{this};
        BeforeQuery();
        DoQuery();
    }
    // However many requests came in meanwhile, they make one further run, as only a flag was kept.
    // After an exception this line is not reached, and the next QueryData clears the flag.
    if (queryAgain_)
        QueryData();
}

bool TfrmFormMainBaseQuery::IsQueryIntervalElapsed()
{
    const qint64 now = NowMs();
    // The gap must be longer than the interval: with 1000 and a last time of 5000, a call at 6000
    // is refused and one at 6001 passes. A refusal leaves the last time alone, so repeated calls
    // do not push the next query back.
    if (now - FLastQueryTime <= FMinQueryInterval)
        return false;
    FLastQueryTime = now;
    return true;
}

void TfrmFormMainBaseQuery::WriteQueryLog(const QString& Text)
{
    if (!FLogEnabled)
        return;
    // Each entry is the wall time, the pane's clock, the thread id and the text, parted by double
    // colons, and is added to a string in memory.
    FQueryLog += QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("::") +
                 QString::number(NowMs()) + QStringLiteral("::") + QString::number(quintptr(QThread::currentThreadId())) +
                 QStringLiteral("::") + Text + QStringLiteral("\r\n");
}

void TfrmFormMainBaseQuery::kwbtnPrintClick()
{
    PreviewGridPrint(prntMain, this);
}

void TfrmFormMainBaseQuery::kwbtnExportClick()
{
    ExportGridByChoice(grdMain, this);
}

void TfrmFormMainBaseQuery::kwbtnFieldSelectClick()
{
    ShowColumnChooser(grdMain, false, true);
}

void TfrmFormMainBaseQuery::SetGridColumns(std::vector<TDataGridColumn> Columns)
{
    columns_ = std::move(Columns);
    dsbase->SetColumns(columns_);
    // Read before ArrangeGridColumns, which sets arranged_; the header's keeping is then hooked up
    // on the first arrangement and not again on later ones.
    const bool first = !arranged_;
    ArrangeGridColumns();
    // The table's placing ahead of the header's keeping: a reload that brings the same fields
    // shows what the user made of the columns.
    if (first)
        KeepHeaderAcrossResets(grdMain, dsbase, [this] { ArrangeGridColumns(); });
}

void TfrmFormMainBaseQuery::ArrangeGridColumns()
{
    // With no columns yet there is nothing to place, and arranged_ stays as it was.
    if (columns_.empty())
        return;
    arranged_ = true;
    // The chooser offers every field, and prints as the user sets it there.
    ArrangeColumns(grdMain, columns_, TOtherFields::Offered);
}

void TfrmFormMainBaseQuery::FormDestroy()
{
    // An earlier call makes the one from the destructor do nothing, so the layout is not saved
    // twice.
    if (destroyed_)
        return;
    destroyed_ = true;
    if (qryBase->Active())
        qryBase->Close();
    if (!FLayoutId.isEmpty())
        SaveGridLayout(grdMain, kLayoutFile, FLayoutId);
}

}  // namespace orders
