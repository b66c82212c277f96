#include "orders/multiaccount/frmmultientrustmain.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/multiaccount/frmmaintainstrategy.h"
#include "orders/multiaccount/frmmultientrust.h"
#include "orders/realdeal/entrustviews.h"
#include "orders/realdeal/frmassetunitquery.h"
#include "orders/realdeal/realdealviews.h"
#include "quotes/trendform/trendform.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders {

namespace {

constexpr int kButtonHeight = 35;
const QString kLayoutSection = QStringLiteral("TfrmMultiEntrustMain");

QString MainLayoutValue(const QString& key, const QString& fallback)
{
    QString value;
    ReadMainLayoutValue(kLayoutSection, key, fallback, value);
    return value;
}

}  // namespace

TfrmMultiEntrustMain::TfrmMultiEntrustMain(QWidget* owner) : TfrmDockMain(owner)
{
    InitLayout();
    setupUi();
    // FormCreate
    FHqMode = MainLayoutValue(QStringLiteral("FHqMode"), QStringLiteral("1"));
    FHqWidth = MainLayoutValue(QStringLiteral("FHqWidth"), QStringLiteral("600"));
    bool ok = false;
    const int w = FHqWidth.trimmed().toInt(&ok);
    SetHqWidth(ok ? w : 600);
}

TfrmMultiEntrustMain::~TfrmMultiEntrustMain()
{
    FormDestroy();
}

void TfrmMultiEntrustMain::GetLayoutInfo(TLayoutInfo& Info)
{
    Info.LayoutFile = ProgramDir() + QStringLiteral("/config/multilayout.cfg");
    Info.LayoutRes = QStringLiteral("MULTI_LAYOUT");
}

void TfrmMultiEntrustMain::setupUi()
{
    setObjectName(QStringLiteral("frmMultiEntrustMain"));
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
    splLeft->setHandleWidth(5);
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
    splLeft->handle(1)->setStyleSheet(QStringLiteral("background: #C0DCC0"));  // clMoneyGreen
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
        if (!key.isEmpty())
            a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    F6 = action("F6", QKeySequence(Qt::Key_F6));
    actRefresh = action("actRefresh", QKeySequence(Qt::Key_F5));
    actCtrlDel = action("actCtrlDel", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Without keys of their own: the shell's keys reach them through the menu.
    actCtrlAltL = action("actCtrlAltL", QKeySequence());
    actCtrlAltU = action("actCtrlAltU", QKeySequence());
    connect(F6, &QAction::triggered, this, &TfrmMultiEntrustMain::F6Execute);
    connect(actRefresh, &QAction::triggered, this, &TfrmMultiEntrustMain::actRefreshExecute);
    connect(actCtrlDel, &QAction::triggered, this, &TfrmMultiEntrustMain::actCtrlDelExecute);
    connect(actCtrlAltL, &QAction::triggered, this, [this] {
        if (EntryForm)
            EntryForm->LockFocusedPicker();
    });
    connect(actCtrlAltU, &QAction::triggered, this, [this] {
        if (EntryForm)
            EntryForm->UnlockAllPickers();
    });
    connect(splLeft, &QSplitter::splitterMoved, this, &TfrmMultiEntrustMain::splLeftMoved);
    connect(btnclose, &QToolButton::clicked, this, &TfrmMultiEntrustMain::btncloseClick);
    connect(btnexpand, &QToolButton::clicked, this, &TfrmMultiEntrustMain::btnexpandClick);
    splLeft->handle(1)->installEventFilter(this);
    PageControl1->tabBar()->installEventFilter(this);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { LeavingTradePage = false; });
}

void TfrmMultiEntrustMain::BuildPanes()
{
    if (built_)
        return;
    built_ = true;
    PlaceButtons();
    // the deal and entrust queries
    RealDealView = CreateRealDealViewForMultiEntrust(this);
    EntrustView = CreateEntrustViewForMultiEntrust(this);
    // the security's quote and chart
    QuotePanel = trendform::GetTrendForm(this);
    // the company strategy page only for an operator with its menu right
    QString rights;
    GetMenuRights(QStringLiteral("5511"), rights);
    if (rights.contains(QLatin1Char('1'))) {
        CompanyStrategyForm = new TfrmMaintainStrategy(this);
        CompanyStrategyForm->SetScopeMode(2);
        EmbedForm(this, CompanyStrategyForm, tsCompanyStrategy);
        PageControl1->SetActivePage(tsCompanyStrategy);
    } else {
        PageControl1->setTabVisible(PageControl1->indexOf(tsCompanyStrategy), false);
        tsCompanyStrategy->hide();
    }
    // the asset unit page analyses only
    AssetPane = new TfrmAssetUnitQuery(this);
    AssetPane->MenuNo = QStringLiteral("6513");
    AssetPane->SetAnalysisOnly(true);
    // the ticket, working with the panes made above
    EntryForm = new multiaccount::TfrmMultiEntrust(this, EntrustView, QuotePanel);
    EntryForm->SetEntrustKind(0);
    // the panes go into their places; the asset unit page shows first
    if (QuotePanel)
        EmbedForm(this, QuotePanel, pnlHq);
    if (EntrustView)
        EmbedForm(this, EntrustView, tsEntrustQuery);
    if (RealDealView)
        EmbedForm(this, RealDealView, tsRealdealQuery);
    EmbedForm(this, AssetPane, tsAssetUnit);
    PageControl1->SetActivePage(tsAssetUnit);
    EmbedForm(this, EntryForm, pnlRightBottom);
    // the first paint lays out the panes; the trade page shows
    FirstPaint = true;
    PageControl1->SetActivePage(TabSheet1);
}

void TfrmMultiEntrustMain::showEvent(QShowEvent* e)
{
    TfrmDockMain::showEvent(e);
    if (!e->spontaneous() && !built_) {
        try {
            BuildPanes();
        } catch (const std::exception& ex) {
            ShowMessageBox(QString::fromUtf8(ex.what()), QStringLiteral("提示"));
        }
    }
}

void TfrmMultiEntrustMain::SetHqWidth(int Width)
{
    const QList<int> sizes = splLeft->sizes();
    const int total = std::max(sizes.value(0) + sizes.value(1), Width + 1);
    splLeft->setSizes({Width, total - Width});
    pnlHq->resize(Width, pnlHq->height());
}

void TfrmMultiEntrustMain::PlaceButtons()
{
    const int top = (splLeft->height() - kButtonHeight) / 2;
    const int left = splLeft->handle(1)->geometry().x() + splLeft->x();
    for (QToolButton* b : {btnclose, btnexpand}) {
        b->move(left, top);
        b->raise();
    }
}

void TfrmMultiEntrustMain::splLeftPaint()
{
    if (!FirstPaint)
        return;
    FirstPaint = false;
    btnexpandClick();
    if (QuotePanel) {
        bool ok = false;
        const int mode = FHqMode.trimmed().toInt(&ok);
        QuotePanel->SetShowMode(ok ? mode : 1);
    }
    bool ok = false;
    const int w = FHqWidth.trimmed().toInt(&ok);
    SetHqWidth(ok ? w : width() - 600);
    PlaceButtons();
}

void TfrmMultiEntrustMain::btncloseClick()
{
    pnlHq->hide();
    PlaceButtons();
    btnclose->hide();
    btnexpand->show();
    splLeft->setHandleWidth(10);
    for (QToolButton* b : {btnclose, btnexpand})
        b->resize(12, kButtonHeight);
}

void TfrmMultiEntrustMain::btnexpandClick()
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

void TfrmMultiEntrustMain::splLeftMoved()
{
    if (!pnlHq->isHidden() && pnlHq->width() < 5)
        btncloseClick();
    PlaceButtons();
}

bool TfrmMultiEntrustMain::TabShown(TTabSheet* Sheet) const
{
    const int index = Sheet ? PageControl1->indexOf(Sheet) : -1;
    return index >= 0 && PageControl1->isTabVisible(index);
}

void TfrmMultiEntrustMain::ChangePage(int Index)
{
    if (Index == PageControl1->currentIndex())
        return;
    LeavingTradePage = PageControl1->currentWidget() == TabSheet1;
    PageControl1->setCurrentIndex(Index);
}

void TfrmMultiEntrustMain::F6Execute()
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

void TfrmMultiEntrustMain::actRefreshExecute()
{
    if (!CanRefreshNow())
        return;
    QWidget* page = PageControl1->currentWidget();
    if (page == tsEntrustQuery && EntrustView)
        EntrustView->RefreshTrunk();
    else if (page == tsRealdealQuery && RealDealView)
        RealDealView->RefreshTrunk();
    else if (page == tsAssetUnit && AssetPane)
        AssetPane->KwBitBtn1->click();
}

void TfrmMultiEntrustMain::actCtrlDelExecute()
{
    if (PageControl1->currentWidget() == tsEntrustQuery && EntrustView)
        EntrustView->WithdrawSelected();
}

bool TfrmMultiEntrustMain::event(QEvent* e)
{
    // The shell's tab became current in shared quote mode: the panel shows this entry again.
    if (e->type() == WindowMessageType(shellmsg::TabActivated)) {
        if (EntryForm) {
            try {
                EntryForm->SwitchQuoteToSecurity();
            } catch (const std::exception&) {
                // the entry works without quotes
            }
        }
        return true;
    }
    return TfrmDockMain::event(e);
}

bool TfrmMultiEntrustMain::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == splLeft->handle(1) && e->type() == QEvent::Paint)
        splLeftPaint();
    // A click or key on the tabs is about to leave the page shown.
    if (watched == PageControl1->tabBar() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress))
        LeavingTradePage = PageControl1->currentWidget() == TabSheet1;
    return TfrmDockMain::eventFilter(watched, e);
}

void TfrmMultiEntrustMain::resizeEvent(QResizeEvent* e)
{
    TfrmDockMain::resizeEvent(e);
    PlaceButtons();
}

void TfrmMultiEntrustMain::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (!QuotePanel)
        return;
    FHqMode = QString::number(QuotePanel->ShowMode());
    FHqWidth = QString::number(pnlHq->width());
    WriteMainLayoutValue(kLayoutSection, QStringLiteral("FHqMode"), FHqMode);
    WriteMainLayoutValue(kLayoutSection, QStringLiteral("FHqWidth"), FHqWidth);
    trendform::TFrmTrendForm* trend = QuotePanel;
    QuotePanel = nullptr;
    trendform::ReleaseTrendForm(trend, pnlHq);
}

}  // namespace orders
