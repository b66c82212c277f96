/*
 * Hosts the instruction entry forms and the management desk as pages of one window, building each
 * embedded form when its page first comes to the front. Construction makes the widgets, hides
 * pages according to a rights string, and then either opens the first visible page or shows the
 * desk alone without a tab bar. The entry forms report issued instructions to one forwarder, which
 * makes an already open desk query again. Exceptions raised by the refresh and page-change
 * handlers end as a message box. A free function connects the desk's modify requests to the modify
 * windows, and a factory chooses between this window and a plain notice.
 */
#include "instructions/forms/exchangeinstr.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/forminstrmgnt.h"
#include "instructions/forms/multiinstrmodify.h"
#include "instructions/forms/singleinstrmodel.h"

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

namespace instructions {

// The label's fixed height equals the font's pixel size, and FormShow centres with the same 53, so
// the three numbers have to change together.
TfrmErrorMsg::TfrmErrorMsg(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmErrorMsg"));
    SetCaption(QStringLiteral("提示信息界面"));
    resize(870, 500);
    lblMsg = new QLabel(Client());
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(53);
    lblMsg->setFont(font);
    lblMsg->setFixedHeight(53);
}

// Placement happens here because the text is set after construction. Qt also sends this event when
// a minimised window is restored, so FormShow has to stand being run repeatedly.
void TfrmErrorMsg::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    FormShow();
}

// One line half-way down the window.
void TfrmErrorMsg::FormShow()
{
    // The width follows whatever text the label holds now, while the fixed height stays. With a
    // client height of 500 the label's top lands at (500 - 53) / 2 = 223 in whole pixels.
    lblMsg->adjustSize();
    lblMsg->move(3, (Client()->height() - 53) / 2);
}

// FormCreate uses the page control and its sheets, so it can only run once setupUi has made them.
TfrmExchangeInstr::TfrmExchangeInstr(QWidget* owner) : TKwForm(owner)
{
    setupUi();
    FormCreate();
}

// The desk is deleted here while the page that hosts it still exists. After a closeEvent the
// pointer is already null and this call does nothing.
TfrmExchangeInstr::~TfrmExchangeInstr()
{
    FormClose();
}

void TfrmExchangeInstr::setupUi()
{
    setObjectName(QStringLiteral("frmExchangeInstr"));
    SetCaption(QStringLiteral("交易所指令"));
    resize(1100, 700);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pgcMgnt = new TPageControl(Client());
    pgcMgnt->setObjectName(QStringLiteral("pgcMgnt"));
    tsSingle = pgcMgnt->AddPage(QStringLiteral("单账户指令"), QStringLiteral("tsSingle"));
    tsFunds = pgcMgnt->AddPage(QStringLiteral("多账户指令"), QStringLiteral("tsFunds"));
    tsFundInstr = pgcMgnt->AddPage(QStringLiteral("产品个股指令"), QStringLiteral("tsFundInstr"));
    tsMultiAC = pgcMgnt->AddPage(QStringLiteral("组合指令"), QStringLiteral("tsMultiAC"));
    tsMgnt = pgcMgnt->AddPage(QStringLiteral("指令管理"), QStringLiteral("tsMgnt"));
    outer->addWidget(pgcMgnt);

    // The context lets a shortcut fire while the focus is in any child of this window, which
    // covers the embedded forms. Without addAction the shortcut would not be bound to the window
    // at all.
    const auto action = [this](const char* name, const QKeySequence& key) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    actRefresh = action("actRefresh", QKeySequence(Qt::Key_F5));
    // Shortcuts the embedded forms know; this window gives them no work of its own.
    actShowSQL = action("actShowSQL", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    actShowDetail = action("actShowDetail", QKeySequence(Qt::CTRL | Qt::Key_D));
    actInstrDel = action("actInstrDel", QKeySequence(Qt::Key_Delete));
    // Qt does not support exceptions leaving a slot, so both handlers catch std::exception and
    // show its text instead.
    connect(actRefresh, &QAction::triggered, this, [this] {
        try {
            actRefreshExecute();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
    // Connected only after the pages were added: adding the first page already changes the current
    // index, and an earlier connection would build an embedded form during setup.
    connect(pgcMgnt, &QTabWidget::currentChanged, this, [this] {
        try {
            pgcMgntChange();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
}

void TfrmExchangeInstr::HideSheet(TTabSheet* Sheet)
{
    // The page keeps its index while hidden, so loops over PageCount must test isTabVisible
    // themselves. Hiding the current tab makes Qt select another one and signal it unless signals
    // are blocked.
    pgcMgnt->setTabVisible(pgcMgnt->indexOf(Sheet), false);
}

bool TfrmExchangeInstr::IsTabShown(TTabSheet* Sheet) const
{
    // isHidden tells only whether the control itself was hidden, so the answer is also right
    // before the window is first shown.
    return !noHeader_ && !pgcMgnt->isHidden() && pgcMgnt->isTabVisible(pgcMgnt->indexOf(Sheet));
}

int TfrmExchangeInstr::ActivePageIndex() const
{
    return pgcMgnt->isHidden() ? -1 : pgcMgnt->currentIndex();
}

// Each of the digits 1 to 4 in the rights keeps one entry page. Rights of "13" leave the
// single-account page, the product page and the desk, because the desk's page has no digit and is
// not hidden here.
void TfrmExchangeInstr::FormCreate()
{
    QString rights;
    GetMenuRights(QStringLiteral("5501"), rights);
    const std::pair<QChar, TTabSheet*> digits[] = {{QLatin1Char('1'), tsSingle},
                                                   {QLatin1Char('2'), tsFunds},
                                                   {QLatin1Char('3'), tsFundInstr},
                                                   {QLatin1Char('4'), tsMultiAC}};
    {
        // Hiding the front tab moves the choice on; no form is made for a tab passed that way.
        const QSignalBlocker block(pgcMgnt);
        for (const auto& [digit, sheet] : digits)
            if (!rights.contains(digit))
                HideSheet(sheet);
    }
    // Any non-empty rights string takes this path, even one without the digits 1 to 4; the desk is
    // then the first visible page.
    if (!rights.isEmpty()) {
        SelectFirstVisibleTab();
        return;
    }
    // The desk alone: its sheet stays, no header shows at all.
    noHeader_ = true;
    // Only the tab bar goes, so the page control can still show the desk. The page switch is made
    // with signals blocked, and ShowMgnt is therefore called directly afterwards.
    pgcMgnt->tabBar()->hide();
    {
        const QSignalBlocker block(pgcMgnt);
        pgcMgnt->SetActivePage(tsMgnt);
    }
    ShowMgnt();
}

// Account modes 1 and 2 lose the product page whatever the rights say. This must come before the
// search, or the hidden page could be chosen.
void TfrmExchangeInstr::SelectFirstVisibleTab()
{
    const int accountMode = GetCompanyAccountMode();
    if (accountMode == 1 || accountMode == 2) {
        const QSignalBlocker block(pgcMgnt);
        HideSheet(tsFundInstr);
    }
    for (int i = 0; i < pgcMgnt->PageCount(); ++i) {
        if (!pgcMgnt->isTabVisible(i))
            continue;
        // Hiding tabs under blocked signals may already have made this page current.
        // setCurrentIndex would then signal nothing and the page would stay empty, so the handler
        // is called by hand.
        if (pgcMgnt->currentIndex() == i) {
            pgcMgntChange();
        } else {
            pgcMgnt->setCurrentIndex(i);
        }
        return;
    }
    pgcMgnt->hide();
}

// The assigned functions capture nothing from the window, so they stay usable after it closes, and
// installing them again merely replaces them with equal ones.
void InstallInstrMgntHooks()
{
    mgnt::TInstrMgntHooks& hooks = mgnt::InstrMgntHooks();
    hooks.MultiInstrModify = [](const mgnt::TMultiModifyRequest& r) {
        // Copied out because the request is only a reference, while the modify window may call
        // back after it has gone. The desk is told kind "5" regardless of the kind the window
        // reports.
        const auto changed = r.OnInstructionChanged;
        ModifyMultiInstruction(
            r.InstructionNo, r.ModifyIndex, r.Reason, r.OperatorNo, r.DealStatus, r.EndDate,
            [changed](const orders::IN_DAILYDIRECT&, const std::vector<orders::IN_DAILYSTOCK>&, const QString&, int) {
                if (changed)
                    changed(QStringLiteral("5"));
            });
    };
    hooks.ModifySingleInstr = [](int No, int Index, const QString& Reason, const std::function<void()>& OnChanged) {
        return ModifySingleInstruction(
            No, Index, Reason,
            [OnChanged](const orders::IN_DAILYDIRECT&, const std::vector<orders::IN_DAILYSTOCK>&, const QString&, int) {
                if (OnChanged)
                    OnChanged();
            });
    };
}

// Builds the desk on first use, with the hooks in place beforehand. FormClose resets the pointer,
// so a later call builds a fresh desk.
void TfrmExchangeInstr::ShowMgnt()
{
    if (!frmMgnt_) {
        InstallInstrMgntHooks();
        frmMgnt_ = new mgnt::TfrmInstrMgnt(tsMgnt, QString());
        EmbedFormInTab(frmMgnt_, tsMgnt);
        // The window's Ctrl+D is the desk's; two actions on one key would leave both silent.
        if (auto* own = frmMgnt_->findChild<QAction*>(QStringLiteral("actShowDetail"))) {
            own->setShortcut(QKeySequence());
            // The desk's own action is the connection's context, so deleting the desk also drops
            // the connection and a rebuilt desk does not fire twice. The page test keeps the key
            // quiet on other tabs.
            connect(actShowDetail, &QAction::triggered, own, [this, own] {
                if (pgcMgnt->ActivePage() == tsMgnt)
                    own->trigger();
            });
        }
    }
    frmMgnt_->setVisible(true);
}

// Each form is made and wired once, then kept, so its entries survive a change of tab. Callbacks
// are set inside the creation branch and the focus is set on each visit.
void TfrmExchangeInstr::pgcMgntChange()
{
    // A risk step of the combination form that ends behind another tab waits for it.
    if (frmCombi_)
        frmCombi_->SetContinueAfterRisk(false);
    TTabSheet* page = pgcMgnt->ActivePage();
    if (page == tsSingle) {
        if (!frmSingle_) {
            frmSingle_ = new TfrmSingleInstr;
            EmbedFormInTab(frmSingle_, tsSingle);
            frmSingle_->OnInstructionIssued = [this](const orders::IN_DAILYDIRECT& head,
                                                     const std::vector<orders::IN_DAILYSTOCK>& stocks, const QString& kind,
                                                     int last) { ForwardIssuedInstruction(head, stocks, kind, last); };
        }
        frmSingle_->setVisible(true);
        TrySetFocus(frmSingle_->fmFund);
    } else if (page == tsFunds) {
        if (!frmFunds_) {
            frmFunds_ = new TfrmMultiFunds;
            EmbedFormInTab(frmFunds_, tsFunds);
            frmFunds_->OnInstructionIssued = [this](const orders::IN_DAILYDIRECT& head,
                                                    const std::vector<orders::IN_DAILYSTOCK>& stocks, const QString& kind,
                                                    int last) { ForwardIssuedInstruction(head, stocks, kind, last); };
        }
        frmFunds_->setVisible(true);
        TrySetFocus(frmFunds_->BcStockCode1);
    } else if (page == tsFundInstr) {
        if (!frmProduct_) {
            frmProduct_ = new TfrmProductInstr;
            EmbedFormInTab(frmProduct_, tsFundInstr);
            frmProduct_->OnInstructionIssued = [this](const orders::IN_DAILYDIRECT& head,
                                                      const std::vector<orders::IN_DAILYSTOCK>& stocks, const QString& kind,
                                                      int last) { ForwardIssuedInstruction(head, stocks, kind, last); };
        }
        frmProduct_->setVisible(true);
        TrySetFocus(frmProduct_->BcStockCode1);
    } else if (page == tsMultiAC) {
        if (!frmCombi_) {
            frmCombi_ = new orders::TfrmMultiAssetsCombi;
            EmbedFormInTab(frmCombi_, tsMultiAC);
            frmCombi_->OpenSingleInstr = [](const orders::TInstructionIssuedEvent& issued) {
                IssueSingleInstruction(issued);
            };
            frmCombi_->AskMemo = [](QString& memo) { return AskInstructionMemo(memo); };
            frmCombi_->OnInstructionIssued = [this](const orders::IN_DAILYDIRECT& head,
                                                    const std::vector<orders::IN_DAILYSTOCK>& stocks, const QString& kind,
                                                    int last) { ForwardIssuedInstruction(head, stocks, kind, last); };
        }
        frmCombi_->setVisible(true);
        // Undoes the false set at the top of this method, and does so before the resume call, so
        // that a waiting risk step finds continuing allowed.
        frmCombi_->SetContinueAfterRisk(true);
        frmCombi_->ResumeAfterRisk();
        TrySetFocus(frmCombi_->bsTradeType1);
    } else if (page == tsMgnt) {
        ShowMgnt();
    }
}

// Coming back to the window resumes a waiting risk step only if the combination page is in front;
// otherwise pgcMgntChange does it when that page is chosen.
void TfrmExchangeInstr::FormActivate()
{
    if (frmCombi_ && pgcMgnt->ActivePage() == tsMultiAC) {
        frmCombi_->SetContinueAfterRisk(true);
        frmCombi_->ResumeAfterRisk();
    }
}

void TfrmExchangeInstr::FormDeactivate()
{
    if (frmCombi_)
        frmCombi_->SetContinueAfterRisk(false);
}

// Activation is only observed here; the event still goes on to the base class.
bool TfrmExchangeInstr::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    else if (e->type() == QEvent::WindowDeactivate)
        FormDeactivate();
    return TKwForm::event(e);
}

// Only the desk and the single-account page react to F5. CanRefreshNow is asked last, once the
// right page and an existing form are established.
void TfrmExchangeInstr::actRefreshExecute()
{
    if (pgcMgnt->ActivePage() == tsMgnt && frmMgnt_ && CanRefreshNow())
        frmMgnt_->btnQuery->click();
    else if (pgcMgnt->ActivePage() == tsSingle && frmSingle_ && CanRefreshNow())
        frmSingle_->F5Execute();
}

// Kinds other than "1", "3" and "5" leave the desk alone. A desk that was never opened is not
// created for this; it has nothing to refresh.
void TfrmExchangeInstr::ForwardIssuedInstruction(const orders::IN_DAILYDIRECT& Head,
                                                 const std::vector<orders::IN_DAILYSTOCK>& Stocks, const QString& Kind,
                                                 int LastIndex)
{
    Q_UNUSED(Head);
    Q_UNUSED(Stocks);
    Q_UNUSED(LastIndex);
    // The desk reads the new instruction back with its figures and names.
    if (frmMgnt_ && (Kind == QLatin1String("1") || Kind == QLatin1String("3") || Kind == QLatin1String("5")))
        frmMgnt_->btnQueryClick();
}

// Reached from closeEvent and again from the destructor, so the pointer test makes the second call
// harmless.
void TfrmExchangeInstr::FormClose()
{
    if (frmMgnt_) {
        delete frmMgnt_.data();
        frmMgnt_.clear();
    }
}

void TfrmExchangeInstr::closeEvent(QCloseEvent* e)
{
    FormClose();
    TKwForm::closeEvent(e);
}

// Both forms are returned without an owner. The notice's text is set before it is shown, which is
// when FormShow measures it.
TKwForm* CreateExchangeInstructionForm()
{
    if (GetCompanyInstructionMode() == 2) {
        auto* notice = new TfrmErrorMsg;
        notice->lblMsg->setText(QStringLiteral("交易模式无指令操作界面,可使用组合分析!"));
        return notice;
    }
    return new TfrmExchangeInstr;
}

}  // namespace instructions
