/*
 * Puts the position page together as a root with two panes of which the leaf alone is seen.
 * InitView makes the trunk and the leaf and links them; showing, refreshing and the entrust hooks
 * then all end at the leaf. RefreshLeaf does nothing while there is no leaf, but the hooks need
 * InitView to have run first.
 */
#include "orders/services/views/formunitstockviewroot.h"

#include "orders/services/views/formunitstockviewleaf.h"
#include "orders/services/views/formunitstockviewtrunk.h"

#include <QSplitter>
#include <QToolButton>

namespace orders {

TfrmUnitStockViewRoot::TfrmUnitStockViewRoot(QWidget* owner) : TfrmDataViewRoot(owner)
{
    setObjectName(QStringLiteral("frmUnitStockViewRoot"));
    SetCaption(QStringLiteral("持仓查询"));
    FormCreate();
    // Only the leaf shows: the trunk, the splitter and the stretch buttons stay hidden.
    pnlTrunk->hide();
    splLeft->handle(1)->hide();
    btnStretchLeft->hide();
    btnStretchRight->hide();
}

void TfrmUnitStockViewRoot::InitView()
{
    TfrmDataViewRoot::InitView();
    // One init info serves both panes; it is a local, so the pointer handed to them is good only
    // until InitView returns.
    const TBaseQueryInitInfo info = TfrmQueryClientDataBase::ForRoot();
    trunk_ = new TfrmUnitStockViewTrunk(this, &info);
    leaf_ = new TfrmUnitStockViewLeaf(this, &info);
    trunk_->SetLeafView(leaf_);
}

TfrmUnitStockViewLeaf* TfrmUnitStockViewRoot::UnitStockLeaf() const
{
    // The cast relies on InitView, which puts a TfrmUnitStockViewLeaf in leaf_.
    return static_cast<TfrmUnitStockViewLeaf*>(leaf_);
}

void TfrmUnitStockViewRoot::FormShow()
{
    // The saved pane layout does not apply: this view shows its leaf alone.
    PlaceStretchButtons();
    RefreshLeaf();
}

void TfrmUnitStockViewRoot::RefreshLeaf()
{
    if (leaf_)
        leaf_->RefreshView();
}

void TfrmUnitStockViewRoot::SetSingleEntrustHook(const TTakePositionProc& Proc, QObject* Form)
{
    UnitStockLeaf()->SetSingleEntrustHook(TTakePositionHook(Proc, Form));
}

void TfrmUnitStockViewRoot::SetBatchEntrustHook(const TTakePositionProc& Proc, QObject* Form)
{
    UnitStockLeaf()->SetBatchEntrustHook(TTakePositionHook(Proc, Form));
}

TfrmUnitStockViewRoot* CreateUnitStockView(QWidget* Owner)
{
    return new TfrmUnitStockViewRoot(Owner);
}

}  // namespace orders
