/*
 * Runs the linked pickers of a futures order ticket, from investment type through account and unit
 * to contract, and fills the shared Order as choices pass. Control goes down the chain: a change
 * handler refills the next picker and clears its validity flag, while a check also judges a locked
 * or hidden picker behind it, which the operator cannot reach. BuildChainPickers has to run before
 * the other chain methods, since they use the picker pointers without a null test. The derived
 * window supplies FormShow, which showEvent runs, and ready_ keeps hints quiet until that first
 * fill is done.
 */
#include "futures/desk/futureticketform.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "futures/desk/frmfuturesdealmain.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/holdings/futureholdings.h"
#include "futures/services/frmfuturetrendform.h"
#include "orders/services/entrust/datasetutils.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTimer>

#include <exception>

namespace futures {

using singleentrust::Revalidate;

namespace {

// A failed conversion gives 0, so a stored "0", an absent key and text such as "12.5" look the
// same to the caller, while " 12 " is trimmed and reads 12.
int IntParam(const QString& Key)
{
    bool ok = false;
    const int n = FutureEntryParam(Key).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The match is exact and untrimmed: "1" is true, but " 1", "01" or "true" read as false.
bool FlagParam(const QString& Key)
{
    return FutureEntryParam(Key) == QLatin1String("1");
}

}  // namespace

QString FutureEntryParam(const QString& Key)
{
    // The section string is a storage key, so its spelling has to stay as it is or the lookup
    // would address another section.
    QString value;
    GetOperatorParam(QStringLiteral("FutureEntrsut_Param"), Key, QString(), value);
    return value;
}

TFutureEntryParams TFutureEntryParams::Read()
{
    // The result is a snapshot: a parameter changed later does not show until Read is called
    // again. The key strings are stored names, so renaming a field must not change its key.
    TFutureEntryParams p;
    p.chkInvestType = FlagParam(QStringLiteral("chkInvestType"));
    p.dirInvestType = FutureEntryParam(QStringLiteral("dirInvestType"));
    p.edtdefaultopenamount = IntParam(QStringLiteral("edtdefaultopenamount"));
    p.chkMoneyUnit = FlagParam(QStringLiteral("chkMoneyUnit"));
    p.chkKeyboard = FlagParam(QStringLiteral("chkKeyboard"));
    p.edtAmount1 = IntParam(QStringLiteral("edtAmount1"));
    p.edtAmount2 = IntParam(QStringLiteral("edtAmount2"));
    p.bscInputOrder = IntParam(QStringLiteral("bscInputOrder"));
    p.chkStock = FlagParam(QStringLiteral("chkStock"));
    p.chkKCSecond = FlagParam(QStringLiteral("chkKCSecond"));
    p.chkKCSuccess = FlagParam(QStringLiteral("chkKCSuccess"));
    p.chkPCSecond = FlagParam(QStringLiteral("chkPCSecond"));
    p.chkPCSuccess = FlagParam(QStringLiteral("chkPCSuccess"));
    p.chkPCSet2 = FlagParam(QStringLiteral("chkPCSet2"));
    p.chkPreToday = FlagParam(QStringLiteral("chkPreToday"));
    p.chkRisk = FlagParam(QStringLiteral("chkRisk"));
    p.sBuyKCEntr = FutureEntryParam(QStringLiteral("sBuyKCEntr"));
    p.sSaleKCEntr = FutureEntryParam(QStringLiteral("sSaleKCEntr"));
    p.sBuyPCEntr = FutureEntryParam(QStringLiteral("sBuyPCEntr"));
    p.sSalePCEntr = FutureEntryParam(QStringLiteral("sSalePCEntr"));
    p.iBuyKCEntr = IntParam(QStringLiteral("iBuyKCEntr"));
    p.iSaleKCEntr = IntParam(QStringLiteral("iSaleKCEntr"));
    p.iBuyPCEntr = IntParam(QStringLiteral("iBuyPCEntr"));
    p.iSalePCEntr = IntParam(QStringLiteral("iSalePCEntr"));
    p.sBuyKCBase = FutureEntryParam(QStringLiteral("sBuyKCBase"));
    p.sSaleKCBase = FutureEntryParam(QStringLiteral("sSaleKCBase"));
    p.sBuyPCBase = FutureEntryParam(QStringLiteral("sBuyPCBase"));
    p.sSalePCBase = FutureEntryParam(QStringLiteral("sSalePCBase"));
    p.iBuyKCBase = IntParam(QStringLiteral("iBuyKCBase"));
    p.iSaleKCBase = IntParam(QStringLiteral("iSaleKCBase"));
    p.iBuyPCBase = IntParam(QStringLiteral("iBuyPCBase"));
    p.iSalePCBase = IntParam(QStringLiteral("iSalePCBase"));
    return p;
}

// The desk is also held in a QPointer, which turns null when the desk is destroyed, so
// PageChanging can still be asked then.
TFutureTicketForm::TFutureTicketForm(QWidget* Desk, const QString& Section) : TKwForm(Desk), desk_(Desk), section_(Section)
{
}

void TFutureTicketForm::BuildChainPickers(QWidget* Parent, const TChainNames& Names, int RowHeight)
{
    const auto lockButton = [Parent, RowHeight](const char* name) { return LockButton(Parent, name, RowHeight); };
    bcInvestType = new TBcDictionary(Parent);
    bcInvestType->setObjectName(QLatin1String(Names.InvestType));
    bcInvestType->SetCaption(QStringLiteral("投资类型"));
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    bcInvestType->CustomValue()->SetInclude(QStringLiteral("a,b"));
    bclockInvestType = lockButton(Names.InvestTypeLock);
    BcFund1 = new TBcFund(Parent);
    BcFund1->setObjectName(QLatin1String(Names.Fund));
    BcFund1->SetCaption(QStringLiteral("账    户"));
    BcFund1->MarketLimit = QStringLiteral("3,4,7,9");
    BcFund1->RightLimit = TRightLimit::rlOperate;
    bcLockFund1 = lockButton(Names.FundLock);
    BcAsset1 = new TBcAsset(Parent);
    BcAsset1->setObjectName(QLatin1String(Names.Asset));
    BcAsset1->SetCaption(QStringLiteral("单    元"));
    BcAsset1->RightLimit = TRightLimit::rlOperate;
    BcLockAsset1 = lockButton(Names.AssetLock);
    BcStockCode1 = new TBcStockCode(Parent);
    BcStockCode1->setObjectName(QLatin1String(Names.StockCode));
    BcStockCode1->SetCaptionCode(QStringLiteral("合约代码"));
    BcStockCode1->SetCaptionName(QStringLiteral("合约名称"));
    BcStockCode1->StockSelecterType = TStockSelecterType::sstStockQH;
    BcStockCode1->UseHotKey = true;
    BcStockCode1->SetSearchBtnVisible(false);
    BcLockStockCode1 = lockButton(Names.StockCodeLock);
    // The casts give the braces one element type; three different picker pointers would not deduce
    // a common list.
    for (TBaseControl* c : {static_cast<TBaseControl*>(bcInvestType), static_cast<TBaseControl*>(BcFund1),
                            static_cast<TBaseControl*>(BcAsset1)})
        c->resize(200, RowHeight);
    // This picker carries a code and a name caption, so it takes two rows: a RowHeight of 22 makes
    // it 44 high.
    BcStockCode1->resize(200, 2 * RowHeight);
}

QPushButton* TFutureTicketForm::LockButton(QWidget* Parent, const char* Name, int RowHeight)
{
    // The caption doubles as the lock state. A button starts as "锁定", which IsLocked reads as not
    // locked.
    auto* b = new QPushButton(QStringLiteral("锁定"), Parent);
    b->setObjectName(QLatin1String(Name));
    b->setFocusPolicy(Qt::NoFocus);
    b->resize(40, RowHeight);
    return b;
}

void TFutureTicketForm::FocusFirstUsable(QWidget* const* Chain, int Count, int From)
{
    // Hidden or disabled inputs are passed over, but a null entry stops the walk. With a hidden
    // input at 0, a disabled one at 1 and a usable one at 2, starting from 0 focuses index 2; with
    // a null at 1 nothing gets the focus.
    for (int i = From; i < Count; ++i) {
        QWidget* input = Chain[i];
        if (!input)
            return;
        if (!input->isVisible() || !input->isEnabled())
            continue;
        // The picker classes have their own SetFocus, which is called in place of
        // QWidget::setFocus, so the cast has to find the class first. Other widgets fall through
        // to the plain call.
        if (auto* p = qobject_cast<TBaseControl*>(input))
            p->SetFocus();
        else if (auto* c = qobject_cast<TBcStockCode*>(input))
            c->SetFocus();
        else if (auto* e = qobject_cast<TBcEdit*>(input))
            e->SetFocus();
        else
            input->setFocus();
        return;
    }
}

bool TFutureTicketForm::FocusChainPicker()
{
    const auto usable = [](const QWidget* w) { return w->isEnabled() && w->isVisible(); };
    if (usable(bcInvestType))
        bcInvestType->SetFocus();
    else if (usable(BcFund1))
        BcFund1->SetFocus();
    else if (usable(BcAsset1))
        BcAsset1->SetFocus();
    else if (BcStockCode1->isEnabled())
        BcStockCode1->SetFocus();
    else
        return false;
    return true;
}

void TFutureTicketForm::TakePriceLabel(const QLabel* Label, TBcEdit* Price) const
{
    // A minus sign anywhere refuses the figure, which covers a "--" placeholder but also a
    // negative number. Otherwise "3,512.4" goes into the price as "3512.4".
    if (!Label || Label->text().contains(QLatin1Char('-')) || BcStockCode1->GetStockName().isEmpty())
        return;
    Price->SetFocus();
    Price->SetValue(RemoveCommas(Label->text().trimmed()));
}

void TFutureTicketForm::TakeAmountLabel(const QLabel* Label, TBcEdit* Amount) const
{
    if (!Label || BcStockCode1->GetStockName().isEmpty())
        return;
    const QString text = RemoveCommas(Label->text().trimmed());
    // The text is tested before the focus moves, so a figure that is not a whole number leaves
    // both the focus and the amount as they were.
    if (!IsIntText(text))
        return;
    Amount->SetFocus();
    Amount->SetValue(text);
}

bool TFutureTicketForm::IsLocked(const QAbstractButton* Button)
{
    // The caption names what a click would do next, so "解锁" means the field is locked now. A null
    // button counts as not locked.
    return Button && Button->text() == QStringLiteral("解锁");
}

void TFutureTicketForm::ShowHint(const QString& Text) const
{
    // Checks run while FormShow fills the form can fail without a box, because ready_ is still
    // false then.
    if (ready_ && !Text.isEmpty())
        ShowMessageBox(Text, QStringLiteral("提示"));
}

bool TFutureTicketForm::PickerUsable(const QWidget* Picker) const
{
    // isHidden is used rather than isVisible: a picker whose parent is not shown yet still counts
    // as usable, which matters while the form is being filled before it appears.
    return Picker->isEnabled() && !Picker->isHidden();
}

bool TFutureTicketForm::PageChanging() const
{
    // A destroyed desk, or one of another class, gives null from the cast and counts as not
    // switching.
    const auto* desk = qobject_cast<const TfrmFuturesDealMain*>(desk_.data());
    return desk && desk->PageChanging();
}

void TFutureTicketForm::ForgetLater(QWidget* Input)
{
    // The picker records the verdict once the handler returns; it is forgotten right after.
    QPointer<QWidget> input(Input);
    // The zero timer fires once control is back in the event loop. Passing this as context drops
    // the call if the form is destroyed first, and the QPointer covers a picker destroyed before
    // then.
    QTimer::singleShot(0, this, [input] {
        if (auto* p = qobject_cast<TBaseControl*>(input.data()))
            p->ResetValidation();
        else if (auto* c = qobject_cast<TBcStockCode*>(input.data()))
            c->ResetValidation();
        else if (auto* e = qobject_cast<TBcCustomEdit*>(input.data()))
            e->ResetValidation();
    });
}

void TFutureTicketForm::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    if (!ready_) {
        // The exception is caught here because it must not escape through Qt's event delivery.
        // Setting ready_ on failure keeps the next show from running FormShow again; after a
        // normal return nothing here sets it, so FormShow has to do so itself.
        try {
            FormShow();
        } catch (const std::exception& e) {
            ready_ = true;
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    }
}

void TFutureTicketForm::SelectFirstInvestType()
{
    if (Params.chkInvestType) {
        bcInvestType->SetValue(Params.dirInvestType);
        bcInvestTypeChange();
        // A preset that leaves the picker empty is not checked; the change handler has then
        // already emptied the account list.
        if (!bcInvestType->GetValue().isEmpty())
            Revalidate(bcInvestType);
    } else if (!bcInvestType->Items().isEmpty()) {
        bcInvestType->SetItemIndex(0);
        bcInvestTypeChange();
    }
}

void TFutureTicketForm::ShowChainPickers(bool ShowInvestType, bool OneUnitAccounts)
{
    bcInvestType->setVisible(ShowInvestType);
    bclockInvestType->setVisible(ShowInvestType);
    bool fundShown = true, assetShown = true;
    // A lone account is hidden only if it passes its check, and its unit only if that is also
    // alone and passes. One account with three units hides the account and shows the units; one
    // account with no units shows both again, so the operator can see where the chain stops.
    // accountMode_ counts only when the number of accounts is not one.
    if (BcFund1->Items().size() == 1) {
        BcFund1->SetItemIndex(0);
        BcFund1Change();
        if (Revalidate(BcFund1)) {
            fundShown = false;
            if (BcAsset1->Items().size() == 1) {
                BcAsset1->SetItemIndex(0);
                assetShown = !Revalidate(BcAsset1);
            } else if (BcAsset1->Items().isEmpty()) {
                fundShown = true;
            }
        }
    } else if (OneUnitAccounts && accountMode_ == 1) {
        assetShown = false;
    }
    BcFund1->setVisible(fundShown);
    bcLockFund1->setVisible(fundShown);
    BcAsset1->setVisible(assetShown);
    BcLockAsset1->setVisible(assetShown);
}

// ---- investment type, account, unit ----------------------------------------------------

void TFutureTicketForm::bcInvestTypeChange()
{
    BcFund1->ResetValidation();
    Valid.AccountValid = false;
    const QString type = bcInvestType->GetValue();
    if (type.isEmpty()) {
        BcFund1->ClearItems();
        return;
    }
    // The account is read before RefreshItems replaces the list, so that it can be chosen again if
    // the new type still offers it.
    const QString remembered = BcFund1->GetValue();
    BcFund1->FutureInvestTypes = type;
    BcFund1->RefreshItems();
    if (SelectKey(BcFund1, remembered)) {
        BcFund1Change();
        return;
    }
    // The locked account is not offered under the new type, so its lock is released before another
    // account is put in its place.
    if (!PickerUsable(BcFund1) && IsLocked(bcLockFund1))
        ToggleFieldLock(BcFund1, bcLockFund1, section_, false);
    if (!BcFund1->Items().isEmpty())
        BcFund1->SetItemIndex(0);
    // This runs even with an empty account list, so that the units are cleared too.
    BcFund1Change();
}

bool TFutureTicketForm::bcInvestTypeValidate()
{
    // The true returned here only lets the page switch go on. The flags and Order stay untouched,
    // and ForgetLater makes the next check judge the value.
    if (PageChanging()) {
        ForgetLater(bcInvestType);
        return true;
    }
    Valid.SpareFlag1 = false;
    const QString type = bcInvestType->GetValue();
    if (type.isEmpty()) {
        ShowHint(QStringLiteral("请选择[投资类型]。"));
        return false;
    }
    Order.InvestType = type;
    // A locked account is judged again unless it passed since the type last changed.
    if (!PickerUsable(BcFund1) && !Valid.AccountValid && !Revalidate(BcFund1)) {
        // Only a disabled account is unlocked, so the operator can correct it; one that is merely
        // hidden has no lock to release. Order.InvestType already holds the new type at this
        // point, but SpareFlag1 stays false.
        if (!BcFund1->isEnabled())
            bcLockFund1->click();
        return false;
    }
    Valid.SpareFlag1 = true;
    return true;
}

void TFutureTicketForm::BcFund1Change()
{
    BcAsset1->ResetValidation();
    // Taken before the refill, for the same reason as the account in bcInvestTypeChange.
    const QString remembered = BcAsset1->GetValue();
    Valid.AssetValid = false;
    const QString fund = BcFund1->GetValue();
    if (fund.isEmpty()) {
        BcAsset1->ClearItems();
        return;
    }
    BcAsset1->FundIds = fund;
    BcAsset1->SetFutureInvestTypes(bcInvestType->GetValue());
    BcAsset1->RefreshItems();
    if (!BcAsset1->Items().isEmpty())
        BcAsset1->SetItemIndex(0);
    // A usable picker falls back to the first unit when the remembered one is gone. A locked or
    // hidden one does the same, but gives up its lock first, so that a lock does not hold a unit
    // the operator did not choose.
    if (PickerUsable(BcAsset1)) {
        if (!SelectKey(BcAsset1, remembered) && !BcAsset1->Items().isEmpty())
            BcAsset1->SetItemIndex(0);
    } else if (!SelectKey(BcAsset1, remembered)) {
        if (IsLocked(BcLockAsset1))
            ToggleFieldLock(BcAsset1, BcLockAsset1, section_, false);
        if (!BcAsset1->Items().isEmpty())
            BcAsset1->SetItemIndex(0);
    }
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(fund.toInt());
    QString markets;
    // Markets are handled as single characters: a stored "3,4,7" becomes "347" for the filter, and
    // the characters kept are joined with commas again for the contract picker. An account not
    // found in the store gives an empty string, which BcFund1Validate later refuses.
    FilterMarketNos(f ? GbkDecode(f->Markets).remove(QLatin1Char(',')) : QString(), QStringLiteral("Q"), markets);
    fundMarkets_ = markets;
    BcStockCode1->SetMarketLimit(orders::JoinCharsWithComma(fundMarkets_));
    BcStockCode1->ResetValidation();
    Valid.StockCodeValid = false;
    // The check itself frees a suspended contract; only what is still locked is freed here.
    if (IsLocked(BcLockStockCode1) && !BcStockCode1->Validate() && IsLocked(BcLockStockCode1))
        BcLockStockCode1->click();
}

bool TFutureTicketForm::BcFund1Validate()
{
    if (PageChanging()) {
        ForgetLater(BcFund1);
        return true;
    }
    Valid.AccountValid = false;
    if (BcFund1->GetValue().isEmpty()) {
        ShowHint(QStringLiteral("请选择账户"));
        return false;
    }
    // The operator cannot enter a locked or hidden unit, so it is judged here. With type checked
    // and both account and unit locked, the checks run from type to account to unit, and a refusal
    // at the unit fails all three.
    if (!PickerUsable(BcAsset1)) {
        Valid.AssetValid = false;
        if (!Revalidate(BcAsset1)) {
            if (!BcAsset1->isEnabled())
                BcLockAsset1->click();
            return false;
        }
    }
    if (fundMarkets_.isEmpty()) {
        ShowHint(QStringLiteral("当前账户没有分配相应的市场权限，请联系管理员。"));
        return false;
    }
    // The account enters the order only after the unit and market tests have passed, unlike the
    // type and unit, which are written earlier.
    Order.FundId = BcFund1->GetValue().toInt();
    Valid.AccountValid = true;
    return true;
}

bool TFutureTicketForm::BcAsset1Validate()
{
    if (PageChanging()) {
        ForgetLater(BcAsset1);
        return true;
    }
    Valid.AssetValid = false;
    if (BcAsset1->Items().isEmpty()) {
        ShowHint(QStringLiteral("您还没有可操作的资产单元，请与管理员联系分配权限。"));
        return false;
    }
    Order.AssetId = BcAsset1->GetValue().toInt();
    TMemStoreRef<ICombi> combis("Combi");
    // The combination is looked up from the unit, so AssetId has to be set first.
    Order.CombiId = combis->GetCombiOfAsset(Order.AssetId);
    if (Order.CombiId <= 0) {
        // A refused unit leaves no combination in the order.
        Order.CombiId = 0;
        ShowHint(accountMode_ == 1 ? QStringLiteral("账户信息维护出错，请与管理员联系。[组合]")
                                   : QStringLiteral("当前单元信息维护出错，请与管理员联系。[组合]"));
        return false;
    }
    // Passing the unit check makes the contract unjudged again, so the contract has to be checked
    // after the unit.
    BcStockCode1->ResetValidation();
    Valid.StockCodeValid = false;
    Valid.AssetValid = true;
    return true;
}

bool TFutureTicketForm::TakeHoldingChain(const RStockHoldData& Row)
{
    // The order is fixed from the top down, because a change higher up refills or resets what lies
    // below it. A refusal returns at once and leaves the values already set in the pickers.
    bcInvestType->SetValue(Row.c_invest_type);
    if (!Revalidate(bcInvestType))
        return false;
    TMemStoreRef<IAsset> assets("Asset");
    const RAsset* a = assets->GetAsset(Row.l_asset_id);
    if (!a)
        return false;
    // The account is taken from the unit's own record, so the two belong together.
    BcFund1->SetValue(QString::number(a->FundId));
    if (!Revalidate(BcFund1))
        return false;
    BcAsset1->SetValue(QString::number(Row.l_asset_id));
    if (!Revalidate(BcAsset1))
        return false;
    BcStockCode1->SetInterCode(Row.vc_inter_code);
    // The flag is tested as well as the result, since a check can return true without judging, as
    // the other pickers' checks do during a page switch.
    if (!Revalidate(BcStockCode1) || !Valid.StockCodeValid)
        return false;
    return true;
}

// ---- contract ------------------------------------------------------------------------

bool TFutureTicketForm::ReadContract(TfrmFutureTrendForm* Panel)
{
    // The flag is cleared here and not set again on success; the caller has to set it once its own
    // tests pass.
    Valid.StockCodeValid = false;
    const QString inter = BcStockCode1->GetInterCode();
    if (inter.isEmpty() && BcStockCode1->CodeEdit()->text().trimmed().isEmpty()) {
        ShowHint(QStringLiteral("请输入合约代码。"));
        return false;
    }
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = inter.isEmpty() ? nullptr : stocks->GetStock(inter);
    // Text that resolves to no internal code ends here with the second kind of hint, while an
    // empty field was refused above with the first.
    if (!s) {
        ShowHint2(QStringLiteral("合约代码不存在。"));
        return false;
    }
    TakeContractFields(Order, inter, *s);

    TFutureQuoteRecord quote{};
    if (Panel) {
        // The panel is pointed at the contract before its quote is asked for; without a panel the
        // snapshot is read directly.
        Panel->ResSetTrend(Order.MarketNo, Order.ReportCode, Order.StockName,
                           QTime::currentTime().toString(QStringLiteral("hhmmss")), QStringLiteral("0.01"));
        Panel->GetContractQuote(Order.MarketNo, Order.ReportCode, quote);
    } else {
        GetFutureQuoteSnapshot(Order.MarketNo, Order.ReportCode, quote);
    }
    // Clearing first keeps the previous contract's prices out of slots the copy may not fill.
    // Slots 6 and 7 are written after the copy so that the order's units stand there, and slots 0
    // and 1 then supply the order's upper and lower limit prices.
    PriceCache = {};
    CopyQuotePrices(quote, PriceCache);
    PriceCache[6] = Order.BuyUnit;
    PriceCache[7] = Order.SellUnit;
    Order.UpLimitPrice = PriceCache[0];
    Order.DownLimitPrice = PriceCache[1];
    return true;
}

}  // namespace futures
