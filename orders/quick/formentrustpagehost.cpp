#include "orders/quick/formentrustpagehost.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/syspublic.h"
#include "orders/desk/umultisinglemain.h"
#include "orders/desk/utrademain.h"
#include "orders/quick/formgroupsinglemain.h"
#include "orders/combi/frmtradeextrange.h"

#include <QAction>
#include <QKeyEvent>
#include <QTabBar>
#include <QVBoxLayout>

namespace orders {

TfrmEntrustPageHost::TPages TfrmEntrustPageHost::PagesOf(int Kind, const QString& Letters, int AccountMode)
{
    TPages p;
    if (Kind == 1) {
        p.Single = Letters.contains(QLatin1Char('1'));
        p.Funds = Letters.contains(QLatin1Char('2'));
        p.FundInstr = Letters.contains(QLatin1Char('3'));
    } else {
        p.Single = Letters.contains(QLatin1Char('1')) || Letters.contains(QLatin1Char('4'));
        p.Funds = Letters.contains(QLatin1Char('2'));
        p.FundInstr = Letters.contains(QLatin1Char('3')) && AccountMode == 3;
    }
    return p;
}

TfrmEntrustPageHost::TfrmEntrustPageHost(int Kind, QWidget* owner) : TKwForm(owner), kind_(Kind)
{
    setupUi();
    ApplyPageRights();
}

TfrmEntrustPageHost::~TfrmEntrustPageHost() = default;

void TfrmEntrustPageHost::setupUi()
{
    setObjectName(kind_ == 1 ? QStringLiteral("frmInstrEntrust") : QStringLiteral("frmFreeEntrusts"));
    SetCaption(kind_ == 1 ? QStringLiteral("指令委托") : QStringLiteral("自由委托"));
    resize(1100, 720);
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    pgcMgnt = new TPageControl(Client());
    pgcMgnt->setObjectName(QStringLiteral("pgcMgnt"));
    layout->addWidget(pgcMgnt);
    tsSingle = pgcMgnt->AddPage(QStringLiteral("个股委托"), QStringLiteral("tsSingle"));
    tsFunds = pgcMgnt->AddPage(kind_ == 1 ? QStringLiteral("公平委托") : QStringLiteral("多账户委托"),
                               QStringLiteral("tsFunds"));
    tsFundInstr = pgcMgnt->AddPage(kind_ == 1 ? QStringLiteral("组合委托") : QStringLiteral("产品个股委托"),
                                   QStringLiteral("tsFundInstr"));
    const auto action = [this](const char* name, void (TfrmEntrustPageHost::*run)()) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    // The keys come through keyPressEvent: the desks keep their own F5 and F6 shortcuts, and a
    // second shortcut of the same key in scope would leave both dead.
    actF5 = action("actF5", &TfrmEntrustPageHost::actF5Execute);
    actF6 = action("actF6", &TfrmEntrustPageHost::actF6Execute);
    actCtrlDel = action("actCtrlDel", &TfrmEntrustPageHost::actCtrlDelExecute);
    actCtrlAltL = action("actCtrlAltL", &TfrmEntrustPageHost::actCtrlAltLExecute);
    actCtrlAltU = action("actCtrlAltU", &TfrmEntrustPageHost::actCtrlAltUExecute);
}

void TfrmEntrustPageHost::ApplyPageRights()
{
    for (int i = 0; i < pgcMgnt->count(); ++i)
        pgcMgnt->setTabVisible(i, false);
    QString letters;
    GetMenuRights(kind_ == 1 ? QStringLiteral("5508") : QStringLiteral("5509"), letters);
    const TPages pages = PagesOf(kind_, letters, GetCompanyAccountMode());
    TTabSheet* first = nullptr;
    const auto open = [&](TTabSheet* sheet, bool on) {
        if (!on)
            return;
        pgcMgnt->setTabVisible(pgcMgnt->indexOf(sheet), true);
        if (!first)
            first = sheet;
    };
    open(tsSingle, pages.Single);
    open(tsFunds, pages.Funds);
    open(tsFundInstr, pages.FundInstr);
    if (!first) {
        pgcMgnt->hide();
        return;
    }
    if (kind_ == 2 && pages.Single && !pages.Funds && !pages.FundInstr)
        pgcMgnt->tabBar()->hide();
    pgcMgnt->setCurrentWidget(first);
    pgcMgntChange();
    connect(pgcMgnt, &QTabWidget::currentChanged, this, [this] { pgcMgntChange(); });
}

bool TfrmEntrustPageHost::PageShown(TTabSheet* Sheet) const
{
    const int i = pgcMgnt->indexOf(Sheet);
    return pgcMgnt->isVisible() && i >= 0 && pgcMgnt->isTabVisible(i);
}

bool TfrmEntrustPageHost::TabStripShown() const
{
    return pgcMgnt->isVisibleTo(this) && pgcMgnt->tabBar()->isVisibleTo(pgcMgnt);
}

void TfrmEntrustPageHost::pgcMgntChange()
{
    QWidget* sheet = pgcMgnt->currentWidget();
    if (!sheet || !pgcMgnt->isTabVisible(pgcMgnt->currentIndex()))
        return;
    QWidget* desk = nullptr;
    if (sheet == tsSingle) {
        if (!single_) {
            single_ = new TfrmTradeMain;
            single_->Mode = TradeMode();
            single_->BuildPanes();
            single_->HostKind = 3;
            EmbedFormInTab(single_, tsSingle);
        }
        desk = single_;
    } else if (sheet == tsFunds) {
        if (!funds_) {
            funds_ = new TfrmMultiSingleMain;
            funds_->Mode = quint8(TradeMode());
            funds_->BuildPanes();
            funds_->SetTradeMode(TradeMode());
            EmbedFormInTab(funds_, tsFunds);
        }
        desk = funds_;
    } else if (sheet == tsFundInstr && kind_ == 2) {
        if (!group_) {
            group_ = new TfrmGroupSingleMain;
            group_->Mode = 2;
            group_->BuildPanes();
            group_->SetTradeMode(2);
            EmbedFormInTab(group_, tsFundInstr);
        }
        desk = group_;
    } else if (sheet == tsFundInstr) {
        if (!combi_) {
            combi_ = new TfrmTradeExtrange;
            EmbedFormInTab(combi_, tsFundInstr);
        }
        desk = combi_;
    }
    if (desk)
        desk->show();
}

QWidget* TfrmEntrustPageHost::ActiveDesk() const
{
    if (!pgcMgnt->isVisibleTo(this))
        return nullptr;
    QWidget* sheet = pgcMgnt->currentWidget();
    if (sheet == tsSingle)
        return single_;
    if (sheet == tsFunds)
        return funds_;
    if (sheet == tsFundInstr)
        return kind_ == 2 ? static_cast<QWidget*>(group_) : static_cast<QWidget*>(combi_);
    return nullptr;
}

void TfrmEntrustPageHost::actF5Execute()
{
    if (!CanRefreshNow())
        return;
    QWidget* desk = ActiveDesk();
    if (!desk)
        return;
    if (desk == single_)
        single_->RefreshActivePage(this);
    else if (desk == funds_)
        funds_->RefreshActivePage();
    else if (desk == group_)
        group_->RefreshActivePage();
    else if (desk == combi_)
        combi_->RefreshActivePane(this);
}

void TfrmEntrustPageHost::actF6Execute()
{
    QWidget* desk = ActiveDesk();
    if (!desk)
        return;
    if (desk == single_)
        single_->NextPage();
    else if (desk == funds_)
        funds_->NextPage();
    else if (desk == group_)
        group_->NextPage();
    else if (desk == combi_)
        combi_->NextVisiblePage();
}

void TfrmEntrustPageHost::actCtrlDelExecute()
{
    QWidget* desk = ActiveDesk();
    if (!desk)
        return;
    if (desk == single_)
        single_->WithdrawAll();
    else if (desk == funds_)
        funds_->WithdrawAll();
    else if (desk == group_)
        group_->WithdrawAll();
    else if (desk == combi_)
        combi_->WithdrawAllEntrusts();
}

void TfrmEntrustPageHost::actCtrlAltLExecute()
{
    QWidget* desk = ActiveDesk();
    if (desk && desk == single_)
        single_->LockFocusedField();
    else if (desk && desk == funds_)
        funds_->LockFocusedField();
    else if (desk && desk == group_)
        group_->LockFocusedField();
}

void TfrmEntrustPageHost::actCtrlAltUExecute()
{
    QWidget* desk = ActiveDesk();
    if (desk && desk == single_)
        single_->UnlockAllFields();
    else if (desk && desk == funds_)
        funds_->UnlockAllFields();
    else if (desk && desk == group_)
        group_->UnlockAllFields();
}

void TfrmEntrustPageHost::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_F5 && mods == Qt::NoModifier) {
        actF5->trigger();
        return;
    }
    if (e->key() == Qt::Key_F6 && mods == Qt::NoModifier) {
        actF6->trigger();
        return;
    }
    if (e->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
        actCtrlDel->trigger();
        return;
    }
    // Ctrl+comma locks, Ctrl+period unlocks: exactly Ctrl, no other modifier.
    if (mods == Qt::ControlModifier && (e->key() == Qt::Key_Comma || e->key() == Qt::Key_Less)) {
        actCtrlAltL->trigger();
        return;
    }
    if (mods == Qt::ControlModifier && (e->key() == Qt::Key_Period || e->key() == Qt::Key_Greater)) {
        actCtrlAltU->trigger();
        return;
    }
    TKwForm::keyPressEvent(e);
}

}  // namespace orders
