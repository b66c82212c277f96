/*
 * Trims the instruction query pane for use inside a trading desk and passes the line the operator
 * picks to the registered hooks. Both factory functions build the pane through one helper, so the
 * trims are shared. A double click and the Enter key meet in one chooser, which reads the current
 * record, drops rows that are no order line and calls up to three hooks in turn.
 */
#include "orders/desk/formmaininstrmultisingle.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/data/tree/jwtreeobj.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/syspublic.h"
#include "orders/desk/dockmainform.h"
#include "orders/desk/utrademain.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace orders {

namespace {

// Serves as the pane's LayoutKey and as the section its column layout is saved under, so a new
// text would leave saved layouts unread.
const QString kSection = QStringLiteral("TfrmMainInstrMultiSingle");

TfrmMainInstrMultiSingle* MakePane(QWidget* owner)
{
    InstallInstrPaneHandOver();
    auto* pane = new TfrmMainInstrMultiSingle(owner);
    pane->SetCaption(QStringLiteral("指令查询"));
    pane->pnl1->hide();
    pane->ToolBar1->hide();
    pane->pnltop->hide();
    pane->SetDirectionLimit(QStringLiteral("0"));
    // A lock of the pane's own: the name only tells panes apart in the log.
    pane->LockName = QStringLiteral("MutexFmiqOper") + (owner ? owner->objectName() : QString()) + MakeUniqueKey();
    const QString check = QStringLiteral("CHECK_FLAG");
    pane->DBGridEh1->header()->setSectionHidden(pane->kwtrqrybase->FieldByName(check).Index, true);
    TDBGridEhFeatures::Of(pane->DBGridEh1)->SetSelectVisible(check, false);
    pane->chkSelAll->hide();
    pane->pnlChkBox->move(pane->pnlChkBox->x() - 70, pane->pnlChkBox->y());
    InstrQueryPanes().push_back(pane);
    pane->LogEnabled = false;
    return pane;
}

}  // namespace

TfrmMainInstrMultiSingle::TfrmMainInstrMultiSingle(QWidget* owner) : TfrmMainInstrQuery(owner)
{
    setObjectName(QStringLiteral("frmMainInstrMultiSingle"));
    LayoutKey = kSection;
    AllRows = false;
    const bool units = AccountMode != 1;
    SetColumnShown(QStringLiteral("L_ASSET_ID"), units, units);
    DBGridEh1->installEventFilter(this);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] { ChooseInstruction(DBGridEh1); });
}

TfrmMainInstrMultiSingle::~TfrmMainInstrMultiSingle() = default;

QAbstractItemView* TfrmMainInstrMultiSingle::Grid()
{
    return DBGridEh1;
}

// The leading :: is needed: inside the class the member of the same name hides the free function,
// and the call would look at the member instead.
void TfrmMainInstrMultiSingle::SaveGridLayout()
{
    ::SaveGridLayout(DBGridEh1, QStringLiteral("querydesk"), kSection);
}

void TfrmMainInstrMultiSingle::LoadGridLayout()
{
    RestoreGridLayout(DBGridEh1, QStringLiteral("querydesk"), kSection);
}

void TfrmMainInstrMultiSingle::FormShow()
{
    TfrmMainInstrQuery::FormShow();
    spbtnExpand->setVisible(true);
    spbtnCollapse->setVisible(true);
}

bool TfrmMainInstrMultiSingle::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps Enter from the grid, which could otherwise act on the key as well.
    if (watched == DBGridEh1 && event->type() == QEvent::KeyPress &&
        (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
         static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)) {
        ChooseInstruction(this);
        return true;
    }
    return TfrmMainInstrQuery::eventFilter(watched, event);
}

void TfrmMainInstrMultiSingle::ChooseInstruction(QObject* Sender)
{
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return;
    // RecNo counts from 1 and ValueAt from 0: record 1 is row 0, and a RecNo of 0 gives -1, which
    // the next test turns away.
    const int row = kwtrqrybase->RecNo() - 1;
    if (row < 0 || kwtrqrybase->ValueAt(row, kwtrqrybase->FieldByName(QStringLiteral("VC_REPORT_CODE")).Index).toString() ==
                       QLatin1String("-1"))
        return;
    RMainInstrData data;
    GetInstrInfo(data);
    const qint64 layer =
        kwtrqrybase->ValueAt(row, kwtrqrybase->FieldByName(QStringLiteral("L_Layer_Num")).Index).toLongLong();
    TjwTreeNode* node = kwtrqrybase->GetCurrentNode();
    const bool leaf = !node || node->GetCount() == 0;
    // A row passes when AllRows is set, when it is on layer 2, or when it has no children. A layer
    // 1 row with two children is dropped; the same row without children is handed over.
    if (!AllRows && layer != 2 && !leaf)
        return;
    // The braces copy the three hooks first, so a hook that replaces one of them does not disturb
    // this round. All get the same data object, so a later hook sees what an earlier one changed
    // in it.
    for (const TInstrSelected& hook : {OnInstrSelected, OnInstrSelected2, OnInstrSelected3})
        if (hook)
            hook(Sender, data);
}

TfrmMainInstrMultiSingle* CreateInstrQueryPaneOnSheet(QWidget* Sheet)
{
    TfrmMainInstrMultiSingle* pane = MakePane(Sheet);
    pane->btnShowLogMsg->hide();
    return pane;
}

TfrmMainInstrMultiSingle* CreateInstrQueryPane(TfrmDockMain* Desk)
{
    return MakePane(Desk);
}

void InstallInstrPaneFactories()
{
    TradeDeskFactories().CreateInstrQueryPaneOnSheet = [](QWidget* sheet) -> TDeskPane* {
        return CreateInstrQueryPaneOnSheet(sheet);
    };
}

}  // namespace orders
