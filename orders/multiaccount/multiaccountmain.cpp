/*
 * Builds the paged trading window and leaves the refreshing of entrusts and deals, and the
 * reaction to activation, to derived classes through virtual hooks. The constructor creates the
 * widgets, then reads the quote panel's saved mode and width and applies the width, which the
 * first paint of the splitter handle applies once more. Width, folding and button placement all go
 * through one TFoldingPane. LeavingTradePage is raised just before a page change, from F6 or the
 * tab bar, and cleared once the page has changed.
 */
#include "orders/multiaccount/multiaccountmain.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/desk/foldingpane.h"
#include "orders/realdeal/frmassetunitquery.h"

#include <QAction>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orders::multiaccount {

// Defined here because the header only forward-declares TFoldingPane, and unique_ptr needs the
// complete type to delete it.
TfrmMultiAccountMain::~TfrmMultiAccountMain() = default;

TfrmMultiAccountMain::TfrmMultiAccountMain(const TMultiMainVariant& Variant, QWidget* owner)
    : TfrmDockMain(owner), layoutSection_(Variant.LayoutSection)
{
    // Virtual calls made during this constructor stop at this class; overrides in derived classes
    // are not reached yet.
    InitLayout();
    // Has to precede SetHqWidth, which works through the folding_ object created there.
    setupUi(Variant);
    const QString fallback = QString::number(Variant.DefaultHqWidth);
    ReadMainLayoutValue(layoutSection_, QStringLiteral("FHqMode"), QStringLiteral("1"), FHqMode);
    ReadMainLayoutValue(layoutSection_, QStringLiteral("FHqWidth"), fallback, FHqWidth);
    bool ok = false;
    const int w = FHqWidth.trimmed().toInt(&ok);
    // A stored " 450 " gives 450; text that is not a number falls back to the variant's default.
    SetHqWidth(ok ? w : Variant.DefaultHqWidth);
}

void TfrmMultiAccountMain::GetLayoutInfo(TLayoutInfo& Info)
{
    Info.LayoutFile = ProgramDir() + QStringLiteral("/config/multilayout.cfg");
    Info.LayoutRes = QStringLiteral("MULTI_LAYOUT");
}

QAction* TfrmMultiAccountMain::MakeAction(const char* Name, const QKeySequence& Key)
{
    auto* a = new QAction(this);
    a->setObjectName(QString::fromLatin1(Name));
    if (!Key.isEmpty())
        a->setShortcut(Key);
    // Limits the key to this window and its children, so that F5 and F6 do not fire while the
    // focus is elsewhere. The shortcut works only once the action is added to the widget.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
}

void TfrmMultiAccountMain::setupUi(const TMultiMainVariant& Variant)
{
    setObjectName(Variant.ObjectName);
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
    splLeft->setHandleWidth(Variant.HandleWidth);
    trade->addWidget(splLeft);
    pnlHq = new TPanel(splLeft);
    pnlHq->setObjectName(QStringLiteral("pnlHq"));
    pnlRightBottom = new TPanel(splLeft);
    pnlRightBottom->setObjectName(QStringLiteral("pnlRightBottom"));
    splLeft->addWidget(pnlHq);
    splLeft->addWidget(pnlRightBottom);
    // The quote panel may be dragged down to nothing, the entry side may not. The stretch factor
    // hands extra window width to the entry side.
    splLeft->setCollapsible(0, true);
    splLeft->setCollapsible(1, false);
    splLeft->setStretchFactor(1, 1);
    // Handle 1 is the one between the two panels, so both must be in the splitter before it is
    // used.
    splLeft->handle(1)->setCursor(Qt::SplitHCursor);
    if (Variant.GreenHandle)
        splLeft->handle(1)->setStyleSheet(QStringLiteral("background: #C0DCC0"));  // clMoneyGreen
    // Must exist before the two buttons are taken from it and before any of the width or folding
    // methods run.
    folding_ = std::make_unique<TFoldingPane>(splLeft, pnlHq, TabSheet1);
    btnclose = folding_->Close;
    btnexpand = folding_->Expand;

    F6 = MakeAction("F6", QKeySequence(Qt::Key_F6));
    actRefresh = MakeAction("actRefresh", QKeySequence(Qt::Key_F5));
    connect(F6, &QAction::triggered, this, &TfrmMultiAccountMain::F6Execute);
    connect(actRefresh, &QAction::triggered, this, &TfrmMultiAccountMain::actRefreshExecute);
    connect(splLeft, &QSplitter::splitterMoved, this, &TfrmMultiAccountMain::splLeftMoved);
    connect(btnclose, &QToolButton::clicked, this, &TfrmMultiAccountMain::btncloseClick);
    connect(btnexpand, &QToolButton::clicked, this, &TfrmMultiAccountMain::btnexpandClick);
    // The handle's paint event is what triggers splLeftPaint, and the tab bar's events raise
    // LeavingTradePage.
    splLeft->handle(1)->installEventFilter(this);
    PageControl1->tabBar()->installEventFilter(this);
    // The completed change of page ends the leaving state the tab bar began.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { LeavingTradePage = false; });
}

// A "1" anywhere in the rights string is enough. Without it the tab is hidden but not removed, so
// the page indexes stay the same and F6 skips it.
bool TfrmMultiAccountMain::CompanyStrategyAllowed()
{
    QString rights;
    GetMenuRights(QStringLiteral("5511"), rights);
    if (rights.contains(QLatin1Char('1')))
        return true;
    PageControl1->setTabVisible(PageControl1->indexOf(tsCompanyStrategy), false);
    tsCompanyStrategy->hide();
    return false;
}

// AssetPane is null until this has run, and F5 on the asset page does nothing before then.
void TfrmMultiAccountMain::MakeAssetPane()
{
    AssetPane = new TfrmAssetUnitQuery(this);
    AssetPane->MenuNo = QStringLiteral("6513");
    AssetPane->SetAnalysisOnly(true);
}

void TfrmMultiAccountMain::SetHqWidth(int Width)
{
    folding_->SetWidth(Width);
}

void TfrmMultiAccountMain::PlaceButtons()
{
    folding_->PlaceButtons();
}

// Does its work once for each time FirstPaint is set, and the flag starts out false. It is cleared
// before anything else, so paints caused by the steps below return at once.
void TfrmMultiAccountMain::splLeftPaint()
{
    if (!FirstPaint)
        return;
    FirstPaint = false;
    btnexpandClick();
    FirstPainting();
    bool ok = false;
    const int w = FHqWidth.trimmed().toInt(&ok);
    // Unlike in the constructor, the fallback follows the real window: at 1100 wide the quote
    // panel gets 500.
    SetHqWidth(ok ? w : width() - 600);
    PlaceButtons();
}

void TfrmMultiAccountMain::btncloseClick()
{
    folding_->Fold();
}

void TfrmMultiAccountMain::btnexpandClick()
{
    folding_->Unfold(width() - 600);
}

void TfrmMultiAccountMain::splLeftMoved()
{
    folding_->Moved();
}

// A null sheet, or one that is not a page of this control, counts as not shown.
bool TfrmMultiAccountMain::TabShown(TTabSheet* Sheet) const
{
    const int index = Sheet ? PageControl1->indexOf(Sheet) : -1;
    return index >= 0 && PageControl1->isTabVisible(index);
}

void TfrmMultiAccountMain::ChangePage(int Index)
{
    // Choosing the current page again would send no currentChanged, and the flag raised below
    // would then stay set.
    if (Index == PageControl1->currentIndex())
        return;
    // Must be set before the index changes, because the handler of currentChanged clears it.
    LeavingTradePage = PageControl1->currentWidget() == TabSheet1;
    PageControl1->setCurrentIndex(Index);
}

void TfrmMultiAccountMain::F6Execute()
{
    const int count = PageControl1->count();
    const int current = PageControl1->currentIndex();
    // Tries the pages after the current one and wraps round: from page 4 of 0 to 4, step 1 gives 5
    // % 5 = 0. The last step comes back to the current page, where ChangePage does nothing.
    for (int step = 1; step <= count; ++step) {
        const int i = (current + step) % count;
        if (PageControl1->isTabVisible(i)) {
            ChangePage(i);
            return;
        }
    }
}

void TfrmMultiAccountMain::actRefreshExecute()
{
    if (!CanRefreshNow())
        return;
    QWidget* page = PageControl1->currentWidget();
    if (page == tsEntrustQuery)
        RefreshEntrusts();
    else if (page == tsRealdealQuery)
        RefreshDeals();
    else if (page == tsAssetUnit && AssetPane)
        AssetPane->KwBitBtn1->click();
}

// The shell's message is consumed here; other events go on to the base class.
bool TfrmMultiAccountMain::event(QEvent* e)
{
    if (e->type() == WindowMessageType(shellmsg::TabActivated)) {
        TabActivated();
        return true;
    }
    return TfrmDockMain::event(e);
}

// Only watches: the events still pass to the base filter, so painting and tab switching go ahead
// as usual.
bool TfrmMultiAccountMain::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == splLeft->handle(1) && e->type() == QEvent::Paint)
        splLeftPaint();
    // A click or key on the tabs is about to leave the page shown.
    if (watched == PageControl1->tabBar() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress))
        LeavingTradePage = PageControl1->currentWidget() == TabSheet1;
    return TfrmDockMain::eventFilter(watched, e);
}

void TfrmMultiAccountMain::resizeEvent(QResizeEvent* e)
{
    // The base class handles the new size first; the fold buttons are placed afterwards.
    TfrmDockMain::resizeEvent(e);
    PlaceButtons();
}

// Stores the two fields as they stand, under the same section and keys the constructor reads, so
// they must be up to date before the call.
void TfrmMultiAccountMain::WriteHqLayout()
{
    WriteMainLayoutValue(layoutSection_, QStringLiteral("FHqMode"), FHqMode);
    WriteMainLayoutValue(layoutSection_, QStringLiteral("FHqWidth"), FHqWidth);
}

}  // namespace orders::multiaccount
