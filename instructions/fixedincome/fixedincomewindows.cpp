/*
 * Builds the two menu windows, each pairing an entry form with an instruction desk on two tabs.
 * The constructors lay out the pages, hide the tabs the operator has no right to while signals are
 * blocked, and only then connect the tab change. The change handlers create a page's child when it
 * is missing, show it and hide the other one, so a child keeps its input while the operator
 * switches. ActiveChild tells the key forwarder which child is in front, and may answer null. The
 * children sit in QPointers, which turn null by themselves when a child is destroyed elsewhere.
 */
#include "instructions/fixedincome/fixedincomewindows.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/forminstrmgnt.h"
#include "instructions/engine/instrshare.h"
#include "instructions/fixedincome/bulktradeinstrform.h"
#include "instructions/fixedincome/fixedincomeinstrform.h"
#include "instructions/fixedincome/fixedincomerules.h"
#include "orders/posttrade/deals/bulktradedealex.h"

#include <QAction>
#include <QVBoxLayout>

namespace instructions {

namespace {

// The layout and the tab control are parented to the form's client area, so Qt releases them with
// the window. The margins are zero so that the pages fill it.
TPageControl* AddPageControl(TKwForm* Form, const char* Name)
{
    auto* outer = new QVBoxLayout(Form->Client());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* pages = new TPageControl(Form->Client());
    pages->setObjectName(QString::fromLatin1(Name));
    outer->addWidget(pages);
    return pages;
}

// Runs the handler at once and turns a std::exception into a message box, because an exception
// must not travel through Qt's signal delivery. The entry forms' Guarded is used differently:
// there its result is handed to connect and runs later.
template <typename Handler>
void Guarded(Handler handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

}  // namespace

TBulkTradeExForm::TBulkTradeExForm(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("BulkTradeExForm"));
    SetCaption(QStringLiteral("交易所大宗交易指令"));
    resize(1100, 700);
    pgMain = AddPageControl(this, "pgMain");
    tsBulkTrade = pgMain->AddPage(QStringLiteral("交易所大宗交易指令"), QStringLiteral("tsBulkTrade"));
    tsInstrMgt = pgMain->AddPage(QStringLiteral("指令管理"), QStringLiteral("tsInstrMgt"));
    actF5 = new QAction(this);
    actF5->setObjectName(QStringLiteral("actF5"));
    actF5->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 works while the focus is in this window or in a widget inside it, so the same key in
    // another window is left alone. The action must also be added to the window for that.
    actF5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actF5);
    connect(actF5, &QAction::triggered, this, [this] { Guarded([this] { actF5Execute(); }); });

    // Decides only when the entry form is made. If it is not made here, pgMainChange makes it on
    // the first switch to its tab.
    const bool atOnce = BulkTradeFormAtOnce(GetSystemParameter(60392, false).toBool(),
                                            GetSystemParameter(60592, false).toBool(),
                                            GetSystemParameter(60391, false).toBool());
    if (atOnce) {
        // This runs before currentChanged is connected, so choosing the page does not run
        // pgMainChange as well.
        form_ = new TBulkTradeInstrForm(tsBulkTrade);
        EmbedFormInSheet(form_, tsBulkTrade);
        pgMain->SetActivePage(tsBulkTrade);
    }
    {
        // Hidden tabs activate nothing here.
        const QSignalBlocker block(pgMain);
        if (!HasCachedMenuRight(QStringLiteral("1540"), QStringLiteral("1")))
            pgMain->setTabVisible(pgMain->indexOf(tsBulkTrade), false);
        if (!HasCachedMenuRight(QStringLiteral("1540"), QStringLiteral("2")))
            pgMain->setTabVisible(pgMain->indexOf(tsInstrMgt), false);
    }
    // Connected only after the tabs are hidden. Hiding the current tab makes Qt choose another
    // one, and that must not create children while the window is half built.
    connect(pgMain, &QTabWidget::currentChanged, this, [this] { Guarded([this] { pgMainChange(); }); });
    // Hiding the entry tab leaves the desk's current without a change to make it: an operator
    // with the desk alone would find an empty page he cannot switch to again.
    if (pgMain->ActivePage() == tsInstrMgt && pgMain->isTabVisible(pgMain->indexOf(tsInstrMgt)))
        Guarded([this] { pgMainChange(); });
    // The forwarder gets a function and not a pointer, since the child may not exist yet and
    // changes with the tab.
    new orders::TDealKeyForwarder(this, [this] { return ActiveChild(); });
}

TBulkTradeExForm::~TBulkTradeExForm()
{
    // The children go first, while the pages they are embedded in still exist. A QPointer that is
    // already null makes the delete do nothing.
    delete form_;
    delete desk_;
}

// The child of the new page is made if needed and shown before the other is hidden. Both hiding
// steps test for null, as the other tab may never have been opened.
void TBulkTradeExForm::pgMainChange()
{
    TTabSheet* page = pgMain->ActivePage();
    if (page == tsBulkTrade) {
        if (!form_) {
            form_ = new TBulkTradeInstrForm(tsBulkTrade);
            EmbedFormInSheet(form_, tsBulkTrade);
        }
        form_->setVisible(true);
        form_->update();
    } else if (page == tsInstrMgt) {
        if (!desk_) {
            // The desk's "修改" of a class "E" instruction opens the bulk-trade form on it.
            mgnt::InstrMgntHooks().ModifyBulkTradeInstr = [](int No, int Index, const QString& Reason) {
                // The hook captures nothing of this window, so it stays valid after the window is
                // closed. It is set before the desk is created.
                ModifyBulkTradeInstruction(No, Index, Reason);
            };
            desk_ = mgnt::TfrmInstrMgnt::CreateInSheet(tsInstrMgt, QStringLiteral("E"));
        }
        desk_->setVisible(true);
        // Each switch to the desk asks for a refresh, unlike in the fixed-income window.
        desk_->RefreshThrottled();
    }
    if (form_ && page != tsBulkTrade)
        form_->setVisible(false);
    if (desk_ && page != tsInstrMgt)
        desk_->setVisible(false);
}

// Refreshes only the child in front: positions for the entry form, the instruction list for the
// desk. A page whose child is not made yet is passed over.
void TBulkTradeExForm::actF5Execute()
{
    TTabSheet* page = pgMain->ActivePage();
    if (page == tsBulkTrade && form_)
        form_->RefreshPositions();
    else if (page == tsInstrMgt && desk_)
        desk_->RefreshThrottled();
}

QWidget* TBulkTradeExForm::ActiveChild() const
{
    TTabSheet* page = pgMain->ActivePage();
    if (page == tsBulkTrade)
        return form_;
    if (page == tsInstrMgt)
        return desk_;
    return nullptr;
}

// Both rights come from one string read for menu 1541, and each one missing hides its tab. Class
// "I" is used for the page activation here and for the form and desk made later.
TfmFixedIncomeInstrdesk::TfmFixedIncomeInstrdesk(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("fmFixedIncomeInstrdesk"));
    SetCaption(QStringLiteral("固定收益指令"));
    resize(1100, 700);
    pgcMain = AddPageControl(this, "pgcMain");
    tsFixedIncomeIns = pgcMain->AddPage(QStringLiteral("固定收益指令"), QStringLiteral("tsFixedIncomeIns"));
    tsInstrdesk = pgcMain->AddPage(QStringLiteral("指令管理"), QStringLiteral("tsInstrdesk"));
    QString rights;
    GetMenuRights(QStringLiteral("1541"), rights);
    const THostTabs tabs = HostTabsOf(rights);
    {
        const QSignalBlocker block(pgcMain);
        if (!tabs.Entry)
            pgcMain->setTabVisible(pgcMain->indexOf(tsFixedIncomeIns), false);
        if (!tabs.Desk)
            pgcMain->setTabVisible(pgcMain->indexOf(tsInstrdesk), false);
    }
    connect(pgcMain, &QTabWidget::currentChanged, this, [this] { Guarded([this] { pgcMainChange(); }); });
    // Must come after the connect above, so that a page change it causes reaches pgcMainChange,
    // the only place where this window makes its form and desk.
    ActivateFirstVisiblePage(pgcMain, QStringLiteral("I"));
    new orders::TDealKeyForwarder(this, [this] { return ActiveChild(); });
}

TfmFixedIncomeInstrdesk::~TfmFixedIncomeInstrdesk()
{
    delete form_;
    delete desk_;
}

// Works like the bulk-trade window's handler, except that no child is made in the constructor and
// the desk is not refreshed on a switch.
void TfmFixedIncomeInstrdesk::pgcMainChange()
{
    TTabSheet* page = pgcMain->ActivePage();
    if (page == tsFixedIncomeIns) {
        if (!form_) {
            form_ = new TFixedIncomeInstrForm(tsFixedIncomeIns, QStringLiteral("I"));
            EmbedFormInSheet(form_, tsFixedIncomeIns);
        }
        form_->setVisible(true);
        form_->update();
    } else if (page == tsInstrdesk) {
        // The desk runs its first query itself; a switch does not query it again here.
        if (!desk_) {
            // The desk's "修改" of a fixed-income instruction opens this module's form.
            mgnt::InstrMgntHooks().ModifyFixedIncomeInstr = [](int No, int Index, QWidget* Owner, const QString& BusinClass,
                                                               const QString& Reason) {
                ModifyFixedIncomeInstruction(No, Index, Owner, BusinClass, Reason);
            };
            desk_ = mgnt::TfrmInstrMgnt::CreateInSheet(tsInstrdesk, QStringLiteral("I"));
        }
        desk_->setVisible(true);
    }
    if (form_ && page != tsFixedIncomeIns)
        form_->setVisible(false);
    if (desk_ && page != tsInstrdesk)
        desk_->setVisible(false);
}

// While the tab control itself is hidden no child counts as active, whatever page is current in
// it.
QWidget* TfmFixedIncomeInstrdesk::ActiveChild() const
{
    TTabSheet* page = pgcMain->isHidden() ? nullptr : pgcMain->ActivePage();
    if (page == tsFixedIncomeIns)
        return form_;
    if (page == tsInstrdesk)
        return desk_;
    return nullptr;
}

}  // namespace instructions
