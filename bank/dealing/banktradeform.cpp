/*
 * Builds the tabbed interbank desk, shows the tabs the operator's rights and the parameters allow,
 * and fills a tab's window when it is served. The constructor adds the sheets and FormCreate sets
 * their visibility; after that, showing the form, changing the tab and clicking a bare sheet all
 * end in pgMainChange. That method makes a missing window once, refreshes it and rests the windows
 * of other pages that can rest. Tab signals are blocked wherever code itself moves or hides tabs,
 * so that a page is not served at the wrong moment.
 */
#include "bank/dealing/banktradeform.h"

#include "bank/dealing/bankinstrdealinfo.h"
#include "bank/dealing/dealmgnt.h"
#include "bank/frame/mgntframeex.h"
#include "bank/frame/mgnttemplateex.h"
#include "framework/data/common/kwpublic.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "instructions/engine/instrshare.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace bank {

namespace {
TInquireWindowFactory g_inquireFactory = nullptr;
// Null until SetTradeListPrint is called, so a caller of TradeListPrint has to check the result
// before using it.
TTradeListPrint g_tradeListPrint = nullptr;
}  // namespace

void SetTradeListPrint(TTradeListPrint Print)
{
    g_tradeListPrint = Print;
}

TTradeListPrint TradeListPrint()
{
    return g_tradeListPrint;
}

// pgMainChange reads the factory at each activation, so one set after the desk was built takes
// effect the next time an inquiry page is served.
void SetInquireWindowFactory(TInquireWindowFactory Factory)
{
    g_inquireFactory = Factory;
}

TBankTradeForm::TBankTradeForm(QWidget* Owner) : TKwForm(Owner)
{
    setObjectName(QStringLiteral("BankTradeForm"));
    SetCaption(QStringLiteral("银行间交易"));
    auto* col = new QVBoxLayout(Client());
    col->setContentsMargins(0, 0, 0, 0);
    lblNoneRights = new QLabel(QStringLiteral("没有权限操作银行间交易业务，请联系系统管理员。"), Client());
    lblNoneRights->setObjectName(QStringLiteral("lblNoneRights"));
    lblNoneRights->hide();
    col->addWidget(lblNoneRights);
    pgMain = new TPageControl(Client());
    pgMain->setObjectName(QStringLiteral("pgMain"));
    // The order of these calls is the tab order, and so also decides which page
    // ShowFirstVisiblePage opens.
    const auto page = [this](const char* Caption, const char* Name) {
        return pgMain->AddPage(QString::fromUtf8(Caption), QLatin1String(Name));
    };
    tsInquery = page("询价结果", "tsInquery");
    tsDeal = page("交易确认", "tsDeal");
    tsLongTerm = page("债券远期确认", "tsLongTerm");
    tsBuyOutRepoTrade = page("买断式回购确认", "tsBuyOutRepoTrade");
    tsCreditLending = page("信用拆借确认", "tsCreditLending");
    tsBankDialogueOffer = page("对话报价信息", "tsBankDialogueOffer");
    tsInstrDealInfo = page("交易信息汇总", "tsInstrDealInfo");
    tsRival = page("交易对手维护", "tsRival");
    tsCheckInquire = page("询价复核", "tsCheckInquire");
    tsCheckBondTrade = page("交易复核", "tsCheckBondTrade");
    tsCheckLongTerm = page("债券远期复核", "tsCheckLongTerm");
    tsCheckBuyOut = page("买断式回购复核", "tsCheckBuyOut");
    tsCheckCreditLending = page("信用拆借复核", "tsCheckCreditLending");
    col->addWidget(pgMain, 1);
    // A click on the bare area of these sheets serves the page again.
    for (TTabSheet* s : {tsInquery, tsDeal, tsLongTerm, tsBuyOutRepoTrade, tsCreditLending})
        s->installEventFilter(this);
    // Connected after the sheets are added, since adding the first one already changes the current
    // tab.
    connect(pgMain, &QTabWidget::currentChanged, this, [this] { pgMainChange(); });
    FormCreate();
}

// The windows go while their sheets still exist. A deleted QWidget leaves its parent's list of
// children, so the sheets do not delete it a second time; deleting a window that was never made
// does nothing.
TBankTradeForm::~TBankTradeForm()
{
    delete FInquire;
    delete FCheckInquire;
    delete FDealMgnt;
    delete FCheckDealMgnt;
    delete FCreditDealMgnt;
    delete FCheckCreditDealMgnt;
    delete FInstrDealInfo;
}

void TBankTradeForm::FormCreate()
{
    // Hiding the current tab makes the tab widget pick another and signal it; blocked here,
    // because the pages are still being set up.
    const QSignalBlocker quiet(pgMain);
    // The desk's pages by the operator's rights on menu 5910 and the parameters.
    NeedCheckClasses = GetSysParameterText(60037, QString());
    GetMenuRights(QStringLiteral("5910"), Rights);
    TBankTradeSettings s;
    s.Rights = Rights;
    s.NeedCheckClasses = NeedCheckClasses;
    // Inquiry and credit lending are on only for exactly "1". The three parameters after them are
    // handed on as text for BankTradePages to judge.
    s.Inquiry = GetSysParameterText(40504, QStringLiteral("0")) == QLatin1String("1");
    s.CreditLending = GetSysParameterText(60382, QStringLiteral("0")) == QLatin1String("1");
    s.LongTerm = GetSysParameterText(60151, QStringLiteral("0"));
    s.BuyOutRepo = GetSysParameterText(60178, QStringLiteral("0"));
    s.DialogueOffer = GetSysParameterText(60724, QStringLiteral("0"));
    const TBankTradePages p = BankTradePages(s);
    const std::pair<TTabSheet*, bool> shown[] = {
        {tsInquery, p.Inquery},
        {tsDeal, p.Deal},
        {tsLongTerm, p.LongTerm},
        {tsBuyOutRepoTrade, p.BuyOutRepoTrade},
        {tsCreditLending, p.CreditLending},
        {tsBankDialogueOffer, p.DialogueOffer},
        {tsInstrDealInfo, p.InstrDealInfo},
        {tsRival, p.Rival},
        {tsCheckInquire, p.CheckInquire},
        {tsCheckBondTrade, p.CheckBondTrade},
        {tsCheckLongTerm, p.CheckLongTerm},
        {tsCheckBuyOut, p.CheckBuyOut},
        {tsCheckCreditLending, p.CheckCreditLending},
    };
    // Tabs are hidden, not removed, so the sheet pointers and tab indexes remain valid.
    for (const auto& [sheet, on] : shown)
        pgMain->setTabVisible(pgMain->indexOf(sheet), on);
    ShowFirstVisiblePage();
}

// Only picks the tab, without filling it; showEvent serves the page once the form appears. If no
// tab is visible the index stays as it was.
void TBankTradeForm::ShowFirstVisiblePage()
{
    pgMain->setVisible(true);
    lblNoneRights->hide();
    for (int i = 0; i < pgMain->count(); ++i)
        if (pgMain->isTabVisible(i)) {
            const QSignalBlocker quiet(pgMain);
            pgMain->setCurrentIndex(i);
            break;
        }
}

void TBankTradeForm::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; they do not query the page again.
    if (!e->spontaneous())
        pgMainChange();
}

void TBankTradeForm::hideEvent(QHideEvent* e)
{
    // Likewise, minimising leaves the windows active; only a hide made by the program rests them.
    if (!e->spontaneous()) {
        for (TfrmBaseMgntTemplateEx* w : {FInquire, FCheckInquire})
            if (w)
                w->DeactivateFrames();
        if (FInstrDealInfo)
            FInstrDealInfo->DeactivateSummary();
    }
    TKwForm::hideEvent(e);
}

// A click on the sheet that is already current would give no currentChanged, so the page is served
// by a direct call. The event is still passed on to the base class.
bool TBankTradeForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::MouseButtonRelease)
        if (auto* sheet = qobject_cast<TTabSheet*>(Watched)) {
            // Keeps SetActivePage from running pgMainChange through the signal as well, which
            // would query the page twice.
            const QSignalBlocker quiet(pgMain);
            pgMain->SetActivePage(sheet);
            pgMainChange();
        }
    return TKwForm::eventFilter(Watched, Event);
}

// Serves the current page: makes its window on first use, refreshes it, then rests the others. It
// may be called repeatedly; each call queries again but reuses the window.
void TBankTradeForm::pgMainChange()
{
    // Nothing is queried while neither the form nor its tabs are on screen; showEvent makes up for
    // it later.
    if (!pgMain->isVisible() && !isVisible())
        return;
    TTabSheet* page = pgMain->ActivePage();
    if (!page || !pgMain->isTabVisible(pgMain->indexOf(page)))
        return;
    if ((page == tsInquery || page == tsCheckInquire) && g_inquireFactory) {
        // A reference to the member itself, so that the new window is stored there and found again
        // on the next visit.
        TfrmBaseMgntTemplateEx*& w = page == tsInquery ? FInquire : FCheckInquire;
        if (!w) {
            w = g_inquireFactory(page, page == tsInquery ? QStringLiteral("1") : QStringLiteral("2"));
            instructions::EmbedFormInSheet(w, page);
        }
        for (TfmBaseMgntTemplateFrameEx* f : w->GetActiveFrames())
            f->QueryData();
        w->ActivateFrames();
    }
    // Runs for each page, so leaving 询价结果 for 交易确认, say, rests the inquiry window, and moving
    // between the two inquiry pages rests the one left behind.
    for (TfrmBaseMgntTemplateEx* w : {FInquire, FCheckInquire})
        if (w && page != (w == FInquire ? tsInquery : tsCheckInquire))
            w->DeactivateFrames();
    if (page == tsDeal) {
        if (!FDealMgnt) {
            // The first text is the mode, "1" for confirmation and "2" for review; the second is
            // the business, "1" here and "2" for credit lending. The four deal windows differ only
            // in this pair.
            FDealMgnt = new TfrmDealMgnt(tsDeal, QStringLiteral("1"), QStringLiteral("1"));
            instructions::EmbedFormInSheet(FDealMgnt, tsDeal);
        }
        FDealMgnt->RefreshInstructions(false);
    } else if (page == tsCheckBondTrade) {
        if (!FCheckDealMgnt) {
            FCheckDealMgnt = new TfrmDealMgnt(tsCheckBondTrade, QStringLiteral("2"), QStringLiteral("1"));
            instructions::EmbedFormInSheet(FCheckDealMgnt, tsCheckBondTrade);
        }
        FCheckDealMgnt->RefreshInstructions(false);
    } else if (page == tsCreditLending || page == tsCheckCreditLending) {
        const bool review = page == tsCheckCreditLending;
        // Confirmation and review of credit lending share this branch but keep separate windows,
        // again through a reference to the member.
        TfrmDealMgnt*& w = review ? FCheckCreditDealMgnt : FCreditDealMgnt;
        if (!w) {
            w = new TfrmDealMgnt(page, review ? QStringLiteral("2") : QStringLiteral("1"), QStringLiteral("2"));
            instructions::EmbedFormInSheet(w, page);
        }
        w->RefreshInstructions(false);
    } else if (page == tsInstrDealInfo) {
        if (!FInstrDealInfo) {
            FInstrDealInfo = new TfrmBankInstrDealInfo(tsInstrDealInfo);
            instructions::EmbedFormInSheet(FInstrDealInfo, tsInstrDealInfo);
        }
        // The summary is read anew on each visit, before it is activated; DeactivateSummary is its
        // counterpart when another page is served or the form is hidden.
        FInstrDealInfo->QuerySummary();
        FInstrDealInfo->ActivateSummary();
    }
    // The others rest; the deal window keeps its own timer.
    if (FInstrDealInfo && page != tsInstrDealInfo)
        FInstrDealInfo->DeactivateSummary();
}

}  // namespace bank
