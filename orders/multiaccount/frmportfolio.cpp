/*
 * Hosts the portfolio page and the template page in one tab widget and makes each form when its
 * tab is first shown. The constructor builds four tabs, hides those without a right and opens the
 * first one left. From then on pgcMgntChange does the switching: it stops the portfolio page's
 * refresh, embeds or shows the form of the current tab and resumes the refresh if that is the
 * portfolio page. The layout button and F5 act on the portfolio page alone.
 */
#include "orders/multiaccount/frmportfolio.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/syspublic.h"
#include "orders/combi/frmdimnewmodel.h"
#include "orders/multiaccount/frmmultiassetsentrusts.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace orders {

TfrmPortfolio::TfrmPortfolio(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmPortfolio"));
    SetCaption(QStringLiteral("组合分析"));
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    pgcMgnt = new QTabWidget(Client());
    pgcMgnt->setObjectName(QStringLiteral("pgcMgnt"));
    // Adds an empty tab page; the forms are embedded later by pgcMgntChange.
    const auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget(pgcMgnt);
        w->setObjectName(QString::fromLatin1(name));
        pgcMgnt->addTab(w, caption);
        return w;
    };
    tsProtfolioAnalysis = page("tsProtfolioAnalysis", QStringLiteral("组合分析"));
    tsPortFolioCompare = page("tsPortFolioCompare", QStringLiteral("组合对比"));
    tsAnsysQuery = page("tsAnsysQuery", QStringLiteral("方案查询"));
    tsStockModel = page("tsStockModel", QStringLiteral("模板管理"));
    Panel1 = new QWidget(pgcMgnt);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* corner = new QHBoxLayout(Panel1);
    corner->setContentsMargins(0, 0, 0, 0);
    btnset = new QToolButton(Panel1);
    btnset->setObjectName(QStringLiteral("btnset"));
    btnset->setText(QStringLiteral("布局设置"));
    btnset->setToolTip(QStringLiteral("布局设置"));
    corner->addWidget(btnset);
    pgcMgnt->setCornerWidget(Panel1, Qt::TopRightCorner);
    layout->addWidget(pgcMgnt);
    actRefresh = new QAction(this);
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // The shortcut answers while the focus is in this form or one of its children, so F5 elsewhere
    // in the application is left alone.
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRefresh);
    connect(actRefresh, &QAction::triggered, this, [this] { actRefreshExecute(); });
    connect(btnset, &QToolButton::clicked, this, [this] { btnsetClick(); });

    QString rights;
    GetMenuRights(QStringLiteral("5500"), rights);
    pgcMgnt->setTabVisible(pgcMgnt->indexOf(tsProtfolioAnalysis), rights.contains(QLatin1Char('1')));
    pgcMgnt->setTabVisible(pgcMgnt->indexOf(tsStockModel), rights.contains(QLatin1Char('2')));
    // These two tabs stay hidden whatever the rights are.
    pgcMgnt->setTabVisible(pgcMgnt->indexOf(tsPortFolioCompare), false);
    pgcMgnt->setTabVisible(pgcMgnt->indexOf(tsAnsysQuery), false);
    ShowFirstVisiblePage();
    // Connected last: hiding tabs above can move the current index, which would otherwise build
    // pages during the setup.
    connect(pgcMgnt, &QTabWidget::currentChanged, this, [this] { pgcMgntChange(); });
}

TfrmPortfolio::~TfrmPortfolio() = default;

void TfrmPortfolio::ShowFirstVisiblePage()
{
    for (int i = 0; i < pgcMgnt->count(); ++i)
        if (pgcMgnt->isTabVisible(i)) {
            // With the signal blocked the handler runs once, through the direct call below. That
            // call is needed, since setCurrentIndex emits nothing when the tab is already current.
            const QSignalBlocker quiet(pgcMgnt);
            pgcMgnt->setCurrentIndex(i);
            pgcMgntChange();
            return;
        }
    // Reached when the rights leave no tab; no page is made then, and page_ and templates_ stay
    // null.
    pgcMgnt->hide();
}

void TfrmPortfolio::pgcMgntChange()
{
    // Stopped on every switch, whichever tab comes next; the portfolio branch below starts it
    // again.
    if (page_)
        page_->StopRefresh();
    QWidget* current = pgcMgnt->currentWidget();
    if (current == tsProtfolioAnalysis) {
        if (!page_) {
            page_ = new TfrmMultiAssetsEntrusts;
            page_->HostMode = 1;
            // Its rows of boxes and buttons are wider than the tab of a narrow window: it scrolls.
            // An embedded form leaves its width to its page, so the page is held at its rows' width.
            page_->setWindowFlags(Qt::Widget);
            EmbedFormInTab(ScrollingPage(page_), tsProtfolioAnalysis);
            page_->setMinimumWidth(page_->Client()->minimumSizeHint().width());
        }
        page_->show();
        page_->ResumeRefresh();
        Panel1->show();
    } else if (current == tsStockModel) {
        if (!templates_) {
            templates_ = new TfrmDimNew;
            EmbedFormInTab(templates_, tsStockModel);
        }
        templates_->show();
        // The layout button works on the portfolio grid, so its corner panel goes away here.
        Panel1->hide();
    }
}

void TfrmPortfolio::btnsetClick()
{
    QToolTip::showText(QCursor::pos(), btnset->toolTip());
    if (pgcMgnt->currentWidget() == tsProtfolioAnalysis && page_)
        ShowColumnChooser(page_->DBGridEh1, false, false);
}

void TfrmPortfolio::actRefreshExecute()
{
    // On the template tab F5 does nothing; the null test covers the time before the page is made.
    if (pgcMgnt->currentWidget() == tsProtfolioAnalysis && page_)
        page_->btnRefeshClick();
}

}  // namespace orders
