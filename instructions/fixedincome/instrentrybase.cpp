// The entry forms' frame: construction and release, the first showing and the lock buttons.
#include "instructions/fixedincome/instrentrybase.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrformpublic.h"
#include "orders/queries/forminstrpublic.h"
#include "quotes/hqpacket.h"
#include "quotes/trendform/trendform.h"

#include <QPushButton>
#include <QShowEvent>

namespace instructions {

// Stores the sections and makes the two quote holders, but no widgets. The pickers and buttons
// stay null until the derived form makes them, so the methods below must not be called before
// that.
TInstrEntryBase::TInstrEntryBase(QWidget* Owner, const QString& BusinClass, const QString& Section,
                                 const QString& LayoutSection)
    : TKwForm(Owner), FBusinClass(BusinClass), FSection(Section), FLayoutSection(LayoutSection),
      FQuoteHolder(std::make_unique<TAutoPushHQ>()), FQuoteHolderEx(std::make_unique<TAutoPushHQEx>())
{
}

TInstrEntryBase::~TInstrEntryBase()
{
    // The panel's mode and width are the next form's.
    ReleaseQuotePanel(FTrendForm, FQuotePanel, FLayoutSection);
    // The child widgets are destroyed only later, by the QWidget base. Cutting their connections
    // to this form keeps a signal sent during that time from reaching a handler whose members are
    // already gone.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// Qt sends a show event on each showing, but the setup may run once only. The flag is set before
// FormShow, so a show event arising inside it does not start the setup again. ConnectButtons must
// have run by then, since FLocks.Asset is used.
void TInstrEntryBase::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    if (shown_)
        return;
    shown_ = true;
    if (GetCompanyAccountMode() == 1) {
        bcAsset->setEnabled(false);
        FLocks.Asset->hide();
    }
    FormShow();
}

// The derived form calls this after making btnYes and btnRiskCheck, as the table reads both
// pointers.
void TInstrEntryBase::ConnectButtons(const TLockButtons& Buttons)
{
    FLocks = Buttons;
    // btnYesClick is virtual, so calling it through the member pointer reaches the derived form's
    // own version.
    const std::pair<QPushButton*, void (TInstrEntryBase::*)()> clicks[] = {
        {FLocks.Account, &TInstrEntryBase::LockAccountClick},
        {FLocks.Asset, &TInstrEntryBase::LockAssetClick},
        {FLocks.InvestType, &TInstrEntryBase::LockInvestTypeClick},
        {FLocks.StockCode, &TInstrEntryBase::LockStockCodeClick},
        {FLocks.EntrustDir, &TInstrEntryBase::LockEntrustDirClick},
        {FLocks.TargetType, &TInstrEntryBase::LockTargetTypeClick},
        {FLocks.Operator, &TInstrEntryBase::LockOperatorClick},
        {FLocks.Summary, &TInstrEntryBase::LockSummaryClick},
        {FLocks.EndDate, &TInstrEntryBase::LockEndDateClick},
        {btnYes, &TInstrEntryBase::btnYesClick},
        {btnRiskCheck, &TInstrEntryBase::btnRiskCheckClick}};
    // The handler is copied into the lambda because the table is local and is gone when the clicks
    // arrive.
    for (const auto& [button, handler] : clicks)
        connect(button, &QPushButton::clicked, this, Guarded([this, h = handler] { (this->*h)(); }));
}

bool TInstrEntryBase::IsLocked(const QPushButton* Button) const
{
    return IsLockPressed(Button);
}

void TInstrEntryBase::ApplyRiskButtonTabStop()
{
    // The result depends on whether btnYes is hidden, so this belongs after ApplyMenuRights. Any
    // setting other than "0" gives the focus. With NoFocus the button can still be clicked with
    // the mouse.
    const bool stop = btnYes->isHidden() ||
                      OperatorSetting(FSection, QStringLiteral("SetFocus"), QStringLiteral("0")) != QLatin1String("0");
    btnRiskCheck->setFocusPolicy(stop ? Qt::StrongFocus : Qt::NoFocus);
}

void TInstrEntryBase::ApplyMenuRights(const QString& Menu)
{
    if (!HasCachedMenuRight(Menu, QStringLiteral("a")))
        btnYes->hide();
    if (!HasCachedMenuRight(Menu, QStringLiteral("b")))
        btnRiskCheck->hide();
}

// Only the value 1 hides the trader. Text that is no number converts to 0 and leaves the picker in
// place.
void TInstrEntryBase::ApplyTraderChoice()
{
    if (GetSysParameterText(70014, QStringLiteral("0")).toInt() != 1)
        return;
    BcTradeOp->hide();
    FLocks.Operator->hide();
    BcTradeOp->setFocusPolicy(Qt::NoFocus);
}

void TInstrEntryBase::HideInvestTypeUnlessKept()
{
    if (GetSystemParameter(40301, false).toBool())
        return;
    // The hidden picker still holds the investment type, so it has to be given the fixed value
    // here.
    bcInvestType->SetValue(QStringLiteral("1"));
    bcInvestType->hide();
    FLocks.InvestType->hide();
}

void TInstrEntryBase::StartToday(QWidget* Label)
{
    const QDateTime now = GetSystemDateTime();
    // Packs the date as yyyymmdd: year 2030, month 3, day 5 give 20300000 + 300 + 5 = 20300305.
    // The clock is read once, so the begin and end dates agree even around midnight.
    FBeginDate = now.date().year() * 10000 + now.date().month() * 100 + now.date().day();
    kwEnddate->setDateTime(now);
    // The parameter is searched as text: "EI" shows the end date for class "E" and for class "I",
    // while the default "0" shows it for neither.
    const bool endDate = GetSysParameterText(60514, QStringLiteral("0")).contains(FBusinClass);
    for (QWidget* w : std::initializer_list<QWidget*>{Label, kwEnddate, FLocks.EndDate})
        w->setVisible(endDate);
}

// Account and unit locks each get both pickers and both buttons, because the units offered depend
// on the account.
void TInstrEntryBase::LockAccountClick()
{
    ToggleAccountLock(bcFund, FLocks.Account, bcAsset, FLocks.Asset, FLayoutSection);
}

void TInstrEntryBase::LockAssetClick()
{
    ToggleUnitLock(bcFund, FLocks.Account, bcAsset, FLocks.Asset, FLayoutSection);
}

void TInstrEntryBase::LockInvestTypeClick()
{
    orders::ToggleControlLock(bcInvestType, FLocks.InvestType, FLayoutSection);
}

void TInstrEntryBase::LockStockCodeClick()
{
    if (BcStockCode->GetStockCode().isEmpty())
        ShowMessageBox(QStringLiteral("请输入证券代码后锁定。"), QStringLiteral("提示"));
    orders::ToggleStockCodeLock(BcStockCode, FLocks.StockCode, FLayoutSection);
    // Has to follow the toggle, since it reads the read-only state the toggle leaves: a read-only
    // picker is also disabled.
    BcStockCode->setEnabled(!BcStockCode->ReadOnly());
}

void TInstrEntryBase::LockEntrustDirClick()
{
    orders::ToggleControlLock(fmEntrustDirection, FLocks.EntrustDir, FLayoutSection);
}

void TInstrEntryBase::LockTargetTypeClick()
{
    orders::ToggleControlLock(cboTargetType, FLocks.TargetType, FLayoutSection);
}

void TInstrEntryBase::LockOperatorClick()
{
    orders::ToggleControlLock(BcTradeOp, FLocks.Operator, FLayoutSection);
}

void TInstrEntryBase::LockSummaryClick()
{
    orders::ToggleEditLock(edtSummary, FLocks.Summary, FLayoutSection);
    // Asks for the lock state after the toggle, so the remark's look matches the new state and not
    // the one before the click.
    ApplyRemarkLook(edtSummary, IsLocked(FLocks.Summary));
}

void TInstrEntryBase::LockEndDateClick()
{
    orders::ToggleDateLock(kwEnddate, FLocks.EndDate, FLayoutSection);
}

}  // namespace instructions
