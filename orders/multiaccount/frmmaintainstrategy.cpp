/*
 * Hosts three strategy editors as the tabs of one window. The constructor builds the pages,
 * creates the editors, gives each a pointer back to this window and embeds it. Scope and effect
 * type are then pushed to the three editors together, so they work on the same kind of strategy.
 * Closing runs through FormCloseQuery, which settles each editor's pending entry and can keep the
 * window open; an editor's own close button takes the same path through HostWindow.
 */
#include "orders/multiaccount/frmmaintainstrategy.h"

#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/baseedit.h"
#include "orders/multiaccount/frmmesentsplit.h"
#include "orders/multiaccount/frmmesfundinfo.h"
#include "orders/multiaccount/frmmespriceamount.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace orders {

TfrmMaintainStrategy::TfrmMaintainStrategy(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmMaintainStrategy"));
    SetCaption(QStringLiteral("策略维护"));
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    pgcMain = new TPageControl(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsfundStr = pgcMain->AddPage(QStringLiteral("账户策略"), QStringLiteral("tsfundStr"));
    tsEntrustStr = pgcMain->AddPage(QStringLiteral("交易策略"), QStringLiteral("tsEntrustStr"));
    tsSplitStr = pgcMain->AddPage(QStringLiteral("拆单策略"), QStringLiteral("tsSplitStr"));
    layout->addWidget(pgcMain);
    SetClientSize(800, 520);

    // FormCreate
    TradeForm = new TfrmMESPriceAmount(this);
    AccountForm = new TfrmMESFundInfo(this);
    SplitForm = new TfrmMESEntSplit(this);
    SplitForm->TradeForm = TradeForm;
    for (TfrmMESBase* f : {static_cast<TfrmMESBase*>(TradeForm), static_cast<TfrmMESBase*>(AccountForm),
                           static_cast<TfrmMESBase*>(SplitForm)}) {
        // OK stays off until an entry is started; FormCloseQuery reads its enabled state as part
        // of the sign that an editor has something pending.
        f->btnYes->setEnabled(false);
        f->HostWindow = this;
    }
    SetScopeMode(3);
    EmbedStrategyForm(TradeForm, tsEntrustStr);
    EmbedStrategyForm(AccountForm, tsfundStr);
    EmbedStrategyForm(SplitForm, tsSplitStr);
}

void TfrmMaintainStrategy::EmbedStrategyForm(TfrmMESBase* Form, TTabSheet* Sheet)
{
    EmbedFormInTab(Form, Sheet);
}

void TfrmMaintainStrategy::SetScopeMode(int Scope)
{
    ScopeMode = Scope;
    for (TfrmMESBase* f : {static_cast<TfrmMESBase*>(TradeForm), static_cast<TfrmMESBase*>(AccountForm),
                           static_cast<TfrmMESBase*>(SplitForm)})
        f->ScopeMode = Scope;
    // The tab is looked up by its sheet, so the order of the pages can change without touching
    // this code.
    const int account = pgcMain->indexOf(tsfundStr);
    if (Scope == 2) {
        pgcMain->setTabVisible(account, false);
        pgcMain->SetActivePage(tsEntrustStr);
        // The page of a desk: no close button, OK and Cancel where it stood.
        for (TfrmMESBase* f : {static_cast<TfrmMESBase*>(TradeForm), static_cast<TfrmMESBase*>(SplitForm)})
            f->btnclose->hide();
    } else {
        pgcMain->setTabVisible(account, true);
        pgcMain->SetActivePage(tsfundStr);
    }
}

void TfrmMaintainStrategy::SetEffectType(const QString& EffectType)
{
    for (TfrmMESBase* f : {static_cast<TfrmMESBase*>(TradeForm), static_cast<TfrmMESBase*>(AccountForm),
                           static_cast<TfrmMESBase*>(SplitForm)})
        f->EffectType = EffectType;
}

bool TfrmMaintainStrategy::FormCloseQuery()
{
    for (TfrmMESBase* f : {static_cast<TfrmMESBase*>(AccountForm), static_cast<TfrmMESBase*>(TradeForm),
                           static_cast<TfrmMESBase*>(SplitForm)}) {
        // A failed check stops the loop at once: the window stays open and the editors after this
        // one are not asked yet.
        if (!f->CheckBeforeConfirm())
            return false;
        // Both conditions are needed. An editor that merely offers a choice has OK enabled with
        // EditState 0, and there is nothing to save in it.
        if (!f->btnYes->isEnabled() || f->EditState == 0)
            continue;
        if (ShowYesNoBox(1, QStringLiteral("确定更新策略[") + f->bcStrategyName->GetValue() + QStringLiteral("]的设置?"),
                         QStringLiteral("提示")))
            f->btnYesClick();
        else
            f->btnNoClick();
    }
    return true;
}

void TfrmMaintainStrategy::closeEvent(QCloseEvent* e)
{
    // Ignoring the event is what keeps a Qt window open; the base handler must not run in that
    // case.
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    TKwForm::closeEvent(e);
}

}  // namespace orders
