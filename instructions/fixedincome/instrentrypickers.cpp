// The entry forms' pickers: the account's units, markets and counterparties, the unit's
// combination and traders, the investment type and the clearing speed.
#include "instructions/fixedincome/instrentrybase.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/entrust/datasetutils.h"
#include "instructions/engine/instrformpublic.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace instructions {

// An id of 0 or less gives a wholly empty list, while a valid account with no counterparties still
// gives the one blank item that lets the picker stand at none.
QStringList TradeRivalItems(int FundId)
{
    if (FundId <= 0)
        return {};
    QStringList rivals{QString()}, rows;
    TMemStoreRef<ITradeRival> cache("TradeRival");
    if (cache.get())
        cache->FillFundRivals(rows, FundId, QStringLiteral("3,4"));
    // Keeps the first two parts of each row: "12|Name|3" becomes "12|Name".
    for (const QString& r : rows)
        rivals << r.section(QLatin1Char('|'), 0, 1);
    return rivals;
}

// Only creates and sets up the pickers. Their handlers come from BindPickerHandlers, which
// dereferences them and so must run later.
void TInstrEntryBase::NewAccountPickers(QWidget* Parent)
{
    bcFund = new TBcFund(Parent);
    bcFund->SetCaption(QStringLiteral("账    户"));
    bcFund->RightLimit = TRightLimit::rlOperate;
    bcFund->MarketLimit = QStringLiteral("1,2,H");
    bcAsset = new TBcAsset(Parent);
    bcAsset->SetCaption(QStringLiteral("单    元"));
    bcAsset->RightLimit = TRightLimit::rlOperate;
    BcCombi = new TBcCombi(Parent);
    BcCombi->SetCaption(QStringLiteral("组合编号"));
    // The operator never picks the combination: bcAssetValidate has it chosen from the account and
    // unit. The control still has to exist, since the rights check and the availability requests
    // read its value.
    BcCombi->hide();
    BcCombi->setFocusPolicy(Qt::NoFocus);
    bcInvestType = new TBcDictionary(Parent);
    bcInvestType->SetCaption(QStringLiteral("投资类型"));
    // The same dictionary from which CheckSaleInvestType takes the name of type "2" for its
    // messages.
    bcInvestType->DictionaryNo = QStringLiteral("40351");
}

void TInstrEntryBase::NewTradeRivalPicker(QWidget* Parent)
{
    bcTradeRival = new TBaseControl(Parent);
    bcTradeRival->setObjectName(QStringLiteral("bcTradeRival"));
    bcTradeRival->SetCaption(QStringLiteral("交易对手"));
    bcTradeRival->SetLabelWidth(0);
}

// Needs the security, direction and target type controls to exist too, not only those from
// NewAccountPickers. The validators share one wrapper, so each step method just returns true or
// false.
void TInstrEntryBase::BindPickerHandlers()
{
    const auto validator = [this](bool (TInstrEntryBase::*step)()) { return ChainedValidator<TInstrEntryBase>(step); };
    // The account handler runs with chaining_ raised, so changes it makes itself to the account or
    // direction do not start these handlers again. Without the test, filling one picker from
    // another could set off a second round.
    bcFund->OnChange = [this](QObject*) {
        if (!chaining_)
            Guarded([this] {
                TChain chain(chaining_);
                bcFundChange();
            })();
    };
    bcFund->OnValidate = validator(&TInstrEntryBase::bcFundValidate);
    bcAsset->OnValidate = validator(&TInstrEntryBase::bcAssetValidate);
    bcInvestType->OnValidate = validator(&TInstrEntryBase::bcInvestTypeValidate);
    BcStockCode->OnValidate = validator(&TInstrEntryBase::BcStockCodeValidate);
    // Tests chaining_ but does not raise it: the direction handler stays quiet during another
    // chain, yet starts none.
    fmEntrustDirection->OnChange = [this](QObject*) {
        if (!chaining_)
            Guarded([this] { fmEntrustDirectionChange(); })();
    };
    fmEntrustDirection->OnValidate = validator(&TInstrEntryBase::fmEntrustDirectionValidate);
    // The one change handler here that does not look at chaining_, so it also answers to changes
    // made by code during a chain.
    cboTargetType->OnChange = [this](QObject*) { Guarded([this] { cboTargetTypeChange(); })(); };
}

// The two buttons exclude each other because they share pnlClearSpeed as parent; a further radio
// button put on this panel would join the same choice.
TPanel* TInstrEntryBase::BuildClearSpeed(QWidget* Parent, bool PackLeft)
{
    pnlClearSpeed = new TPanel(Parent);
    pnlClearSpeed->setObjectName(QStringLiteral("pnlClearSpeed"));
    auto* speeds = new QHBoxLayout(pnlClearSpeed);
    speeds->setContentsMargins(0, 0, 0, 0);
    rbSpeedZero = new QRadioButton(QStringLiteral("T+0"), pnlClearSpeed);
    rbSpeedZero->setObjectName(QStringLiteral("rbSpeedZero"));
    rbSpeedOne = new QRadioButton(QStringLiteral("T+1"), pnlClearSpeed);
    rbSpeedOne->setObjectName(QStringLiteral("rbSpeedOne"));
    // setChecked does not emit clicked, so this marks T+1 on screen without running
    // rbSpeedOneClick. FClearSpeed therefore gets its starting value elsewhere and has to agree
    // with the button.
    rbSpeedOne->setChecked(true);
    speeds->addWidget(rbSpeedZero);
    speeds->addWidget(rbSpeedOne);
    // The stretch takes up the spare width, which keeps both buttons together at the left; without
    // it they spread over the row.
    if (PackLeft)
        speeds->addStretch(1);
    connect(rbSpeedZero, &QRadioButton::clicked, this, [this] { rbSpeedZeroClick(); });
    connect(rbSpeedOne, &QRadioButton::clicked, this, [this] { rbSpeedOneClick(); });
    return pnlClearSpeed;
}

// FundIds has to be set before the refresh, or the list would be drawn up for the previous
// account. The first unit is preselected; with no units nothing is, and bcAssetValidate then
// refuses.
void TInstrEntryBase::RefillUnits()
{
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->RefreshItems();
    if (!bcAsset->Items().isEmpty())
        bcAsset->SetItemIndex(0);
}

// An empty account is refused only if there was one to choose. With an empty list the check
// passes, since the operator could do nothing about it.
bool TInstrEntryBase::CheckFundChosen()
{
    if (bcFund->GetValue().isEmpty() && !bcFund->Items().isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入账户!"));
        return false;
    }
    return true;
}

// Fills both the form's own fields and the caller's Facts. Market, stock type, asset class and
// currency are read later by other methods, such as ShowDayLimitRows and CurrencyName, so this has
// to run before them. On false nothing has been overwritten: the values of the previous security
// are still there, and the caller must not go on with them.
bool TInstrEntryBase::ReadSecurity(const QString& Code, TSecurityFacts& Facts)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    // An empty code is not looked up at all and ends in the same notice as an unknown one.
    const RStockinfo* s = Code.isEmpty() ? nullptr : stocks->GetStock(Code);
    if (!s) {
        ShowMessageBox(QStringLiteral("证券代码不存在!"));
        return false;
    }
    FMarket = CacheText(s->Market);
    FStockType = CacheText(s->StockType);
    FAssetClass = CacheText(s->AssetClass);
    FCurrency = CacheText(s->Currency);
    Facts.Name = CacheText(s->Name);
    Facts.ReportCode = CacheText(s->ReportCode);
    Facts.StopFlag = CacheText(s->StopFlag);
    Facts.PreClose = s->PreClosePrice;
    Facts.LastPrice = s->LastPrice;
    Facts.UpLimit = s->UpLimitPrice;
    Facts.DownLimit = s->DownLimitPrice;
    Facts.UpLimitCheck = s->UpLimitCheck;
    Facts.DownLimitCheck = s->DownLimitCheck;
    return true;
}

// A market that is not in the cache leaves the former opening and closing times in place.
void TInstrEntryBase::ReadMarketTimes(const QString& Market)
{
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    if (const RMarketinfo* m = markets->GetMarket(Market)) {
        FBeginTime = m->OpenTime();
        FEndTime = m->CloseTime();
    }
}

// click() runs the button's handlers before it returns, so the chain object covers all of them and
// the account and direction handlers bound to chaining_ stay silent meanwhile.
void TInstrEntryBase::PressQuietly(QPushButton* Button)
{
    TChain chain(chaining_);
    Button->click();
}

// Puts back the account first and the unit after it, because the unit list depends on the account.
// A visible account that was not kept ends the matter with true: the unit is then not restored
// either. False means that a restore step failed.
bool TInstrEntryBase::RestoreAccountAndUnit(const TKeptLocks& Kept, const TRestoreStep& Restore)
{
    // isVisibleTo asks whether a control would show along with the form, so the answer is right
    // even before the form itself is on screen.
    const bool fundShown = bcFund->isVisibleTo(this), assetShown = bcAsset->isVisibleTo(this);
    if (!Kept.Flag(FLocks.Account, false) && fundShown)
        return true;
    if (fundShown && !Restore(bcFund, FLocks.Account, &TInstrEntryBase::bcFundValidate))
        return false;
    // The unit is restored only if it is shown, its lock was kept and the account is filled by
    // now; in every other case the result is true.
    return !((Kept.Flag(FLocks.Asset, false) || !assetShown) && !bcFund->GetValue().isEmpty() && assetShown &&
             !Restore(bcAsset, FLocks.Asset, &TInstrEntryBase::bcAssetValidate));
}

void TInstrEntryBase::RestoreSummary(const TKeptLocks& Kept)
{
    if (!Kept.Flag(FLocks.Summary, false))
        return;
    // The text goes in first and the lock button is pressed after it, so the button's handler
    // already finds the restored summary.
    edtSummary->setText(Kept.Value(edtSummary));
    PressQuietly(FLocks.Summary);
}

// The flag works the other way round from the summary's: set, it means today's date and no press
// of the button; not set, the kept date comes back and the button is pressed if the date is shown.
void TInstrEntryBase::RestoreEndDate(const TKeptLocks& Kept)
{
    if (Kept.Flag(FLocks.EndDate, false)) {
        kwEnddate->setDateTime(GetSystemDateTime());
        return;
    }
    // A kept "2024-05-31" is taken over; an empty or malformed text gives an invalid date and
    // today is used instead.
    const QDate date = QDate::fromString(Kept.Value(kwEnddate), QStringLiteral("yyyy-MM-dd"));
    kwEnddate->setDate(date.isValid() ? date : GetSystemDateTime().date());
    if (kwEnddate->isVisibleTo(this))
        PressQuietly(FLocks.EndDate);
}

// Brings everything that hangs on the account into line: units, permitted markets and
// counterparties. An account missing from the cache leaves the market text empty. With no account
// chosen the counterparty list keeps its former items.
void TInstrEntryBase::FollowFund(const QString& AllowedMarkets)
{
    RefillUnits();
    QString markets;
    {
        // The inner block lets go of the cache reference before the pickers are touched; the
        // markets are already copied into a string by then.
        TMemStoreRef<IFundInfo> funds("FundInfo");
        if (const RFundinfo* f = funds->GetFund(bcFund->GetAsInteger()))
            markets = CacheText(f->Markets);
    }
    BcStockCode->SetMarketLimit(orders::IntersectMarketCodes(orders::JoinCharsWithComma(markets), AllowedMarkets));
    BcStockCode->ResetValidation();
    // The account's counterparties of kinds "3" and "4", an empty item first.
    if (!bcFund->GetValue().isEmpty())
        bcTradeRival->SetItems(TradeRivalItems(bcFund->GetAsInteger()));
}

// Accepts the unit and fills what follows from it: combination, trader and investment type.
// Without an account it passes untouched, so that leaving an empty form does not bring up a
// message.
bool TInstrEntryBase::bcAssetValidate()
{
    if (bcFund->GetValue().isEmpty())
        return true;
    if (bcAsset->GetValue().isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择单元。"));
        return false;
    }
    // Must come before the steps below, which work on the trader list it leaves. The notice is a
    // field and not a fixed text.
    if (!ChooseUnitCombiAndTraders(BcCombi, BcTradeOp, bcFund->GetValue(), bcAsset->GetValue())) {
        ShowMessageBox(FNoCombiNotice);
        return false;
    }
    // A trader already selected is kept. Otherwise the first one is taken, and a read-only picker
    // is disabled as well.
    if (BcTradeOp->ItemIndex() < 0) {
        if (BcTradeOp->ReadOnly())
            BcTradeOp->setEnabled(false);
        if (!BcTradeOp->Items().isEmpty())
            BcTradeOp->SetItemIndex(0);
    }
    // Each successful validation of the unit sets a visible investment type back to the first
    // item, so a type chosen earlier is lost. FRefillInvestTypes decides whether the list is
    // reloaded first.
    if (bcInvestType->isVisibleTo(this)) {
        if (FRefillInvestTypes)
            bcInvestType->RefreshItems();
        if (!bcInvestType->Items().isEmpty())
            bcInvestType->SetItemIndex(0);
    }
    BcStockCode->ResetValidation();
    return true;
}

// Refuses nothing. The investment type is part of the availability request, so a security already
// entered has to be validated again under the new type.
bool TInstrEntryBase::bcInvestTypeValidate()
{
    BcStockCode->ResetValidation();
    return true;
}

// Takes effect through EnableRequest, which reads the speed for the control types; nothing is
// recalculated at the click itself.
void TInstrEntryBase::rbSpeedZeroClick()
{
    FClearSpeed = 0;
}

void TInstrEntryBase::rbSpeedOneClick()
{
    FClearSpeed = 1;
}

}  // namespace instructions
