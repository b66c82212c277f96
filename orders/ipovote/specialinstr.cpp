/*
 * Builds the window for IPO and vote instructions, together with the narrowed management list it
 * embeds. Construction lays out the three tabs, hides those the operator has no right to and then
 * loads the first one left. From there the active tab drives everything: a tab change creates or
 * shows that tab's form, and F5 acts on the management list alone. The forms are held in guarded
 * pointers and deleted with the window. The opener function reads the company's instruction mode
 * first and may return a plain notice instead.
 */
#include "orders/ipovote/specialinstr.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/forms/exchangeinstr.h"
#include "orders/ipovote/ipoinstr.h"
#include "orders/ipovote/votinginstr.h"

#include <QAction>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace orders {

// During the base constructor virtual calls still reach the base class, so the two overrides below
// take effect only with the query run at the end of this body.
TFrmSpecialInstrMgnt::TFrmSpecialInstrMgnt(QWidget* Owner) : TfrmInstrMgnt(Owner, QStringLiteral("1"))
{
    setObjectName(QStringLiteral("FrmSpecialInstrMgnt"));
    SetCaption(QStringLiteral("申购/投票指令管理"));
    // The cancel button takes the place of the modify button.
    btnModify->hide();
    // The base lists while it is being made, before this desk's list is its own.
    btnQueryClick();
}

QString TFrmSpecialInstrMgnt::ListQueryName() const
{
    return QStringLiteral("SpecialInstrMgnt001");
}

QString TFrmSpecialInstrMgnt::GetInstructionListSql()
{
    // The query decides the rows by their security types; only the desk's condition travels.
    return QStringLiteral("CondList=") + FCondition + QChar(1);
}

// Runs at each show; the base handler goes first so that the hiding is applied on top of whatever
// it sets up.
void TFrmSpecialInstrMgnt::showEvent(QShowEvent* e)
{
    TfrmInstrMgnt::showEvent(e);
    HideListColumn("VC_MODIFY_REASON");
    HideListColumn("L_MODIFY_TIME");
}

TFormSpecialInstr::TFormSpecialInstr(QWidget* Owner) : TKwForm(Owner)
{
    setupUi();
    FormCreate();
}

TFormSpecialInstr::~TFormSpecialInstr()
{
    // The pages have no owner of their own: they go with the window.
    delete frmMgnt_.data();
    // Deleting null does nothing, so a page that was never opened needs no check, and a guarded
    // pointer also reads null once its form is gone.
    delete frmVoting_.data();
    delete frmIpo_.data();
}

void TFormSpecialInstr::setupUi()
{
    setObjectName(QStringLiteral("FormSpecialInstr"));
    SetCaption(QStringLiteral("申购/投票指令"));
    resize(1000, 640);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pgcMgnt = new TPageControl(Client());
    pgcMgnt->setObjectName(QStringLiteral("pgcMgnt"));
    tsApply = pgcMgnt->AddPage(QStringLiteral("申购指令"), QStringLiteral("tsApply"));
    tsVoting = pgcMgnt->AddPage(QStringLiteral("投票指令"), QStringLiteral("tsVoting"));
    tsMgnt = pgcMgnt->AddPage(QStringLiteral("指令管理"), QStringLiteral("tsMgnt"));
    outer->addWidget(pgcMgnt);
    actRefresh = new QAction(this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 fires only while the focus is in this window or one of its children.
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRefresh);
    connect(actRefresh, &QAction::triggered, this, [this] {
        // Exceptions are turned into a message here because Qt does not support throwing out of a
        // slot.
        try {
            actRefreshExecute();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
}

bool TFormSpecialInstr::IsTabShown(TTabSheet* Sheet) const
{
    return pgcMgnt->isTabVisible(pgcMgnt->indexOf(Sheet));
}

void TFormSpecialInstr::FormCreate()
{
    QString rights;
    GetMenuRights(QStringLiteral("5502"), rights);
    if (!rights.contains(QLatin1Char('1')))
        pgcMgnt->setTabVisible(pgcMgnt->indexOf(tsApply), false);
    if (!rights.contains(QLatin1Char('2')))
        pgcMgnt->setTabVisible(pgcMgnt->indexOf(tsVoting), false);
    // Management has no right of its own and is the fallback. Rights "2" hide the subscription tab
    // and open on votes; empty rights hide both other tabs and leave management.
    TTabSheet* first = tsMgnt;
    if (!rights.isEmpty())
        for (TTabSheet* t : {tsApply, tsVoting, tsMgnt})
            if (IsTabShown(t)) {
                first = t;
                break;
            }
    {
        const QSignalBlocker quiet(pgcMgnt);
        pgcMgnt->SetActivePage(first);
    }
    // Called directly because the signal is connected only afterwards and was blocked during the
    // selection; without this call the first page would stay empty.
    pgcMgntChange();
    connect(pgcMgnt, &QTabWidget::currentChanged, this, [this] {
        try {
            pgcMgntChange();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
}

void TFormSpecialInstr::ShowMgnt()
{
    if (!frmMgnt_) {
        frmMgnt_ = new TFrmSpecialInstrMgnt;
        EmbedFormInTab(frmMgnt_, tsMgnt);
    }
    frmMgnt_->setVisible(true);
}

// Each branch tests the guarded pointer, so a form is built on the first visit, reused later, and
// built again if it was destroyed in between.
void TFormSpecialInstr::pgcMgntChange()
{
    TTabSheet* page = pgcMgnt->ActivePage();
    if (page == tsVoting) {
        if (!frmVoting_) {
            frmVoting_ = new TVotingInstrForm;
            EmbedFormInTab(frmVoting_, tsVoting);
        }
        frmVoting_->setVisible(true);
        TrySetFocus(frmVoting_->fmVotingCode);
    } else if (page == tsApply) {
        if (!frmIpo_) {
            frmIpo_ = new TfrmIpoInstr;
            EmbedFormInTab(frmIpo_, tsApply);
        }
        frmIpo_->setVisible(true);
        TrySetFocus(frmIpo_->BcStockCode1);
    } else if (page == tsMgnt) {
        ShowMgnt();
    }
}

void TFormSpecialInstr::actRefreshExecute()
{
    // On the other two tabs, before the list exists, or while CanRefreshNow() says no, F5 does
    // nothing.
    if (pgcMgnt->ActivePage() == tsMgnt && frmMgnt_ && CanRefreshNow())
        frmMgnt_->btnQuery->click();
}

TKwForm* CreateSpecialInstructionForm()
{
    // Mode 2 gets the notice. No owner is passed to either form, so the caller has to see to its
    // lifetime.
    if (GetCompanyInstructionMode() == 2) {
        auto* notice = new instructions::TfrmErrorMsg;
        notice->lblMsg->setText(QStringLiteral("交易模式无申购/投票指令操作界面,请直接使用申购/投票交易!"));
        return notice;
    }
    return new TFormSpecialInstr;
}

}  // namespace orders
