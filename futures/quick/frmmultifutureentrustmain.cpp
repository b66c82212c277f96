#include "futures/quick/frmmultifutureentrustmain.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/windowmessages.h"
#include "futures/holdings/futureholdings.h"
#include "futures/queries/futurequeryviews.h"
#include "futures/quick/frmmultifutureentrust.h"
#include "futures/services/frmfuturetrendform.h"
#include "orders/multiaccount/futurestrategyforms.h"
#include "orders/realdeal/frmassetunitquery.h"

#include <QAction>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace futures {

namespace {

constexpr int kButtonHeight = 35;
const QString kLayoutSection = QStringLiteral("TfrmMultiFutureEntrustMain");

QString MainLayoutValue(const QString& key, const QString& fallback)
{
    QString value;
    ReadMainLayoutValue(kLayoutSection, key, fallback, value);
    return value;
}

}  // namespace

TfrmMultiFutureEntrustMain::TfrmMultiFutureEntrustMain(QWidget* owner) : orders::TfrmDockMain(owner)
{
    InitLayout();
    setupUi();
    // FormCreate
    FHqMode = MainLayoutValue(QStringLiteral("FHqMode"), QStringLiteral("1"));
    FHqWidth = MainLayoutValue(QStringLiteral("FHqWidth"), QStringLiteral("300"));
    bool ok = false;
    const int w = FHqWidth.trimmed().toInt(&ok);
    SetHqWidth(ok ? w : 300);
}

TfrmMultiFutureEntrustMain::~TfrmMultiFutureEntrustMain()
{
    FormDestroy();
}

void TfrmMultiFutureEntrustMain::GetLayoutInfo(orders::TLayoutInfo& Info)
{
    Info.LayoutFile = ProgramDir() + QStringLiteral("/config/multilayout.cfg");
    Info.LayoutRes = QStringLiteral("MULTI_LAYOUT");
}

void TfrmMultiFutureEntrustMain::setupUi()
{
    setObjectName(QStringLiteral("frmMultiFutureEntrustMain"));
    SetCaption(QStringLiteral("多账户交易"));
    resize(1100, 600);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new TPageControl(Client());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = PageControl1->AddPage(QStringLiteral("交易主界面"), QStringLiteral("TabSheet1"));
    tsAssetUnit = PageControl1->AddPage(QStringLiteral("资产分析"), QStringLiteral("tsAssetUnit"));
    tsEntrustQuery = PageControl1->AddPage(QStringLiteral("委托查询"), QStringLiteral("tsEntrustQuery"));
    tsRealdealQuery = PageControl1->AddPage(QStringLiteral("成交查询"), QStringLiteral("tsRealdealQuery"));
    tsCompanyStrategy = PageControl1->AddPage(QStringLiteral("公司级策略"), QStringLiteral("tsCompanyStrategy"));
    outer->addWidget(PageControl1);

    auto* trade = new QHBoxLayout(TabSheet1);
    trade->setContentsMargins(0, 0, 0, 0);
    splLeft = new QSplitter(Qt::Horizontal, TabSheet1);
    splLeft->setObjectName(QStringLiteral("splLeft"));
    splLeft->setHandleWidth(7);
    trade->addWidget(splLeft);
    pnlHq = new TPanel(splLeft);
    pnlHq->setObjectName(QStringLiteral("pnlHq"));
    pnlRightBottom = new TPanel(splLeft);
    pnlRightBottom->setObjectName(QStringLiteral("pnlRightBottom"));
    splLeft->addWidget(pnlHq);
    splLeft->addWidget(pnlRightBottom);
    splLeft->setCollapsible(0, true);
    splLeft->setCollapsible(1, false);
    splLeft->setStretchFactor(1, 1);
    splLeft->handle(1)->setCursor(Qt::SplitHCursor);
    const auto flatButton = [this](const char* name, Qt::ArrowType arrow) {
        auto* b = new QToolButton(TabSheet1);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setArrowType(arrow);
        b->resize(9, kButtonHeight);
        return b;
    };
    btnclose = flatButton("btnclose", Qt::LeftArrow);
    btnexpand = flatButton("btnexpand", Qt::RightArrow);
    btnexpand->hide();

    const auto action = [this](const char* name, const QKeySequence& key) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    F6 = action("F6", QKeySequence(Qt::Key_F6));
    actRefresh = action("actRefresh", QKeySequence(Qt::Key_F5));
    connect(F6, &QAction::triggered, this, &TfrmMultiFutureEntrustMain::ShowNextVisiblePage);
    connect(actRefresh, &QAction::triggered, this, &TfrmMultiFutureEntrustMain::actRefreshExecute);
    connect(splLeft, &QSplitter::splitterMoved, this, &TfrmMultiFutureEntrustMain::splLeftMoved);
    connect(btnclose, &QToolButton::clicked, this, &TfrmMultiFutureEntrustMain::btncloseClick);
    connect(btnexpand, &QToolButton::clicked, this, &TfrmMultiFutureEntrustMain::btnexpandClick);
    splLeft->handle(1)->installEventFilter(this);
    PageControl1->tabBar()->installEventFilter(this);
    // The completed change of page ends the leaving state the tab bar began.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { Leaving = false; });
}

void TfrmMultiFutureEntrustMain::CreateChildForms()
{
    if (built_)
        return;
    built_ = true;
    // The holdings form belongs to the window but is never docked
    HoldingForm = CreateStockHoldingForm(this);
    HoldingForm->hide();
    // the deal and entrust queries
    RealDealView = CreateMultiAccountRealDealView(this);
    EntrustView = CreateMultiEntrustView(this);
    // the contract's chart
    TrendForm = new TfrmFutureTrendForm(this);
    // the company strategy page only for an operator with its menu right
    QString rights;
    GetMenuRights(QStringLiteral("5511"), rights);
    if (rights.contains(QLatin1Char('1'))) {
        CompanyStrategyForm = new orders::TfrmFutureMaintainStrategy(this);
        CompanyStrategyForm->SetCompanyMode(2);
        orders::EmbedForm(this, CompanyStrategyForm, tsCompanyStrategy);
        PageControl1->SetActivePage(tsCompanyStrategy);
    } else {
        PageControl1->setTabVisible(PageControl1->indexOf(tsCompanyStrategy), false);
        tsCompanyStrategy->hide();
    }
    // the asset unit page analyses only
    AssetPane = new orders::TfrmAssetUnitQuery(this);
    AssetPane->MenuNo = QStringLiteral("6513");
    AssetPane->SetAnalysisOnly(true);
    // the ticket, working with the panes made above
    Ticket = CreateMultiFutureEntrustTicket(this, HoldingForm, EntrustView, TrendForm);
    Ticket->Leaving = [this] { return Leaving; };
    Ticket->SetInstructionMode(false);
    // the panes go into their places; the asset unit page shows first
    orders::EmbedForm(this, TrendForm, pnlHq);
    orders::EmbedForm(this, EntrustView, tsEntrustQuery);
    orders::EmbedForm(this, RealDealView, tsRealdealQuery);
    orders::EmbedForm(this, AssetPane, tsAssetUnit);
    PageControl1->SetActivePage(tsAssetUnit);
    orders::EmbedForm(this, Ticket, pnlRightBottom);
}

void TfrmMultiFutureEntrustMain::showEvent(QShowEvent* e)
{
    orders::TfrmDockMain::showEvent(e);
    if (e->spontaneous() || built_)
        return;
    try {
        PlaceButtons();
        CreateChildForms();
    } catch (const std::exception& ex) {
        ShowMessageBox(QString::fromUtf8(ex.what()), QStringLiteral("提示"));
    }
    FirstPaint = true;
    PageControl1->SetActivePage(TabSheet1);
}

void TfrmMultiFutureEntrustMain::SetHqWidth(int Width)
{
    const QList<int> sizes = splLeft->sizes();
    const int total = std::max(sizes.value(0) + sizes.value(1), Width + 1);
    splLeft->setSizes({Width, total - Width});
    pnlHq->resize(Width, pnlHq->height());
}

void TfrmMultiFutureEntrustMain::PlaceButtons()
{
    const int top = (splLeft->height() - kButtonHeight) / 2;
    const int left = splLeft->handle(1)->geometry().x() + splLeft->x();
    for (QToolButton* b : {btnclose, btnexpand}) {
        b->move(left, top);
        b->raise();
    }
}

void TfrmMultiFutureEntrustMain::splLeftPaint()
{
    if (!FirstPaint)
        return;
    FirstPaint = false;
    btnexpandClick();
    bool ok = false;
    const int w = FHqWidth.trimmed().toInt(&ok);
    SetHqWidth(ok ? w : width() - 600);
    PlaceButtons();
}

void TfrmMultiFutureEntrustMain::btncloseClick()
{
    pnlHq->hide();
    PlaceButtons();
    btnclose->hide();
    btnexpand->show();
    splLeft->setHandleWidth(10);
    for (QToolButton* b : {btnclose, btnexpand})
        b->resize(12, kButtonHeight);
}

void TfrmMultiFutureEntrustMain::btnexpandClick()
{
    pnlHq->show();
    SetHqWidth(std::max(0, width() - 600));
    PlaceButtons();
    btnclose->show();
    btnexpand->hide();
    splLeft->setHandleWidth(7);
    for (QToolButton* b : {btnclose, btnexpand})
        b->resize(9, kButtonHeight);
}

void TfrmMultiFutureEntrustMain::splLeftMoved()
{
    if (!pnlHq->isHidden() && pnlHq->width() < 5)
        btncloseClick();
    PlaceButtons();
}

bool TfrmMultiFutureEntrustMain::TabShown(TTabSheet* Sheet) const
{
    const int index = Sheet ? PageControl1->indexOf(Sheet) : -1;
    return index >= 0 && PageControl1->isTabVisible(index);
}

void TfrmMultiFutureEntrustMain::ChangePage(int Index)
{
    if (Index == PageControl1->currentIndex())
        return;
    Leaving = PageControl1->currentWidget() == TabSheet1;
    PageControl1->setCurrentIndex(Index);
}

void TfrmMultiFutureEntrustMain::ShowNextVisiblePage()
{
    const int count = PageControl1->count();
    const int current = PageControl1->currentIndex();
    for (int step = 1; step <= count; ++step) {
        const int i = (current + step) % count;
        if (PageControl1->isTabVisible(i)) {
            ChangePage(i);
            return;
        }
    }
}

void TfrmMultiFutureEntrustMain::actRefreshExecute()
{
    if (!CanRefreshNow())
        return;
    QWidget* page = PageControl1->currentWidget();
    if (page == tsEntrustQuery && EntrustView)
        EntrustView->RefreshData();
    else if (page == tsRealdealQuery && RealDealView)
        RealDealView->RefreshData();
    else if (page == tsAssetUnit && AssetPane)
        AssetPane->KwBitBtn1->click();
}

bool TfrmMultiFutureEntrustMain::event(QEvent* e)
{
    // The shell's tab became current in shared quote mode: the chart shows this contract again.
    if (e->type() == WindowMessageType(shellmsg::TabActivated)) {
        if (Ticket) {
            try {
                Ticket->LinkTrendForm();
            } catch (const std::exception&) {
                // the entry works without the chart
            }
        }
        return true;
    }
    return orders::TfrmDockMain::event(e);
}

bool TfrmMultiFutureEntrustMain::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == splLeft->handle(1) && e->type() == QEvent::Paint)
        splLeftPaint();
    // A click or key on the tabs is about to leave the page shown.
    if (watched == PageControl1->tabBar() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress))
        Leaving = PageControl1->currentWidget() == TabSheet1;
    return orders::TfrmDockMain::eventFilter(watched, e);
}

void TfrmMultiFutureEntrustMain::resizeEvent(QResizeEvent* e)
{
    orders::TfrmDockMain::resizeEvent(e);
    PlaceButtons();
}

void TfrmMultiFutureEntrustMain::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    FHqWidth = QString::number(pnlHq->width());
    WriteMainLayoutValue(kLayoutSection, QStringLiteral("FHqMode"), FHqMode);
    WriteMainLayoutValue(kLayoutSection, QStringLiteral("FHqWidth"), FHqWidth);
}

}  // namespace futures
