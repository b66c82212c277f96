/*
 * Carries what the entry tickets share: the chain of checks from account to unit to security, the
 * quote rows, the messages and the field locks. The chain fills Input step by step, and later
 * steps read what earlier ones left there, such as the combi, the market and the currency. A check
 * first withdraws its old verdict, and a field the operator can't reach is validated by force from
 * the step before it. ForceFlags mark such forced runs, ValidFlags keep the verdicts, and the lock
 * rows tie a picker to its button and flag.
 */
#include "orders/desk/entryformbase.h"
#include "framework/data/common/tarninterface.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "orders/desk/utrademain.h"
#include "orders/queries/formmaininstrquery.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QTimer>

namespace orders {

namespace singleticket {

// Keeps the markets a ticket deals in, in the fixed order 1, 2, H whatever the order of the input:
// "H,3,1" becomes "1,H". It looks for the characters anywhere in the text and doesn't split the
// list.
QString FilterTicketMarkets(const QString& Markets)
{
    QStringList out;
    for (const QChar m : {QLatin1Char('1'), QLatin1Char('2'), QLatin1Char('H')})
        if (Markets.contains(m))
            out << QString(m);
    return out.join(QLatin1Char(','));
}

bool TQueryThrottle::CanQueryNow(bool PositionClick)
{
    // A click on a position is turned down before the stamp is touched, so it doesn't delay the
    // next ordinary query.
    if (PositionClick)
        return false;
    // After a query let through at 1000, one at 1499 is refused and one at 1500 passes. A refusal
    // leaves the stamp alone, so steady calls still get through. The first call passes whatever
    // the clock says.
    const std::int64_t now = Clock ? Clock() : QDateTime::currentMSecsSinceEpoch();
    // Unsigned difference: a clock that wrapped still counts forward.
    if (stamped_ && static_cast<std::uint64_t>(now - last_) < 500u)
        return false;
    stamped_ = true;
    last_ = now;
    return true;
}

}  // namespace singleticket

using namespace entryform;

namespace entryform {

// Null becomes an empty string, so record fields can be handed in without a test.
QString Text(const char* Gbk)
{
    return Gbk ? GbkDecode(Gbk) : QString();
}

TBcStockCode* CreateStockPicker(QWidget* Parent)
{
    auto* picker = new TBcStockCode(Parent);
    picker->setObjectName(QStringLiteral("bcStockCode"));
    picker->SetCaptionCode(QStringLiteral("证券代码"));
    picker->SetCaptionName(QStringLiteral("证券名称"));
    picker->StockTypeLimit()->SetExclude(QStringLiteral("a,J"));
    picker->SetListMode(TListMode::smCommon);
    picker->SetSearchBtnVisible(false);
    return picker;
}

// The market H has three decimals whatever its tick. Elsewhere a tick of 0.01 or 0.05 gives 2 and
// one of 0.001 or 0.005 gives 3. A tick outside both bands, such as 0.1 or 0, gives -1, which a
// caller must not take for a number of decimals.
int PriceDecimals(const QString& Market, double Tick)
{
    if (Market == u"H")
        return 3;
    if (Tick >= 0.01 && Tick < 0.1)
        return 2;
    if (Tick >= 0.001 && Tick < 0.01)
        return 3;
    return -1;
}

}  // namespace entryform

TChainTexts TChainTexts::FullWidth()
{
    TChainTexts t;
    t.NoHolder = QStringLiteral("当前账户未设置缺省股东！");
    // NoSeat and NoBroker open with "]" because CheckHolderAndSeat puts the opening words, "[" and
    // the holder or channel before them. Holder A1 without a seat reads "当前持仓股东[A1]需要维护指定席位!". A
    // replacement text has to keep that bracket.
    t.NoSeat = QStringLiteral("]需要维护指定席位!");
    t.NoChannel = QStringLiteral("当前账户未设置券商通道！");
    t.NoBroker = QStringLiteral("]未设置券商!");
    t.NoSecurity = QStringLiteral("证券代码不存在。");
    t.BadUnits = QStringLiteral("该证券的买卖单位[%1/%2]设置错误，设置值必须大于零。");
    t.BadUnit = QStringLiteral("该证券的买卖单位[%1]设置错误，设置值必须大于零。");
    return t;
}

// ---- creation -----------------------------------------------------------------------------

TEntryFormBase::TEntryFormBase(QWidget* owner, int tradeMode, TDeskPane* instrPane, trendform::TFrmTrendForm* quotePanel)
    : TfrmBaseDock(owner), tradeMode_(tradeMode), trend_(quotePanel), instrPane_(instrPane)
{
    Input.CurrencyNo = QStringLiteral("CNY");
    Input.CheckCash = Input.CheckSecurity = 1;
    InstrRecord = std::make_unique<RMainInstrData>();
    tmrStockCode = new QTimer(this);
    tmrStockCode->setObjectName(QStringLiteral("tmrStockCode"));
    // Only the interval of one second is set here; the timer isn't started.
    tmrStockCode->setInterval(1000);
}

TEntryFormBase::~TEntryFormBase() = default;

// Has to run before the checks and the lock methods, which use these pickers without testing for
// null. Account and unit share the given market limit, while the security picker gets its limit in
// bcAccountChange when the account comes first.
void TEntryFormBase::CreateChainPickers(QWidget* Parent, const QString& MarketLimit)
{
    bcAccount = new TBcFund(Parent);
    bcAccount->setObjectName(QStringLiteral("bcAccount"));
    bcAccount->SetCaption(QStringLiteral("账    户"));
    bcAccount->MarketLimit = MarketLimit;
    bcAccount->RightLimit = TRightLimit::rlOperate;
    bcAsset = new TBcAsset(Parent);
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("单    元"));
    bcAsset->MarketLimit = MarketLimit;
    bcAsset->RightLimit = TRightLimit::rlOperate;
    bcAsset->SetValueType(TValueType::vtNO);
    bcStockCode = CreateStockPicker(Parent);
}

// Button is set as well as returned, so the caller's member and the result are the same object. It
// takes no focus, so a click on it leaves the operator's field active.
QPushButton* TEntryFormBase::CreateLockButton(QWidget* Parent, QPushButton*& Button, const char* Name)
{
    Button = new QPushButton(kLock, Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setFocusPolicy(Qt::NoFocus);
    Button->setFixedWidth(40);
    return Button;
}

// Locked is kept as a pointer that ToggleLock writes through, so the flag must live as long as the
// form uses the row. The order of the calls counts too: UnlockAllInputs walks the rows from the
// last to the first.
void TEntryFormBase::AddLockRow(QWidget* Picker, QPushButton* Button, bool* Locked)
{
    lockRows_.append({Picker, Button, Locked});
}

void TEntryFormBase::ShowHandlerError(const std::exception& e)
{
    // Shown whether or not the ticket's page is active, and neither LastMessage nor OnMessage is
    // involved.
    ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
}

// ---- messages and show --------------------------------------------------------------------

void TEntryFormBase::ShowMessage(const QString& Text)
{
    // The text is kept even when no box appears, as on a ticket that isn't shown and active. A set
    // OnMessage takes the place of the box.
    LastMessage = Text;
    if (OnMessage)
        OnMessage(Text);
    else if (ShownAndActive())
        ShowMessageBox(Text, QStringLiteral("提示"));
}

void TEntryFormBase::ShowInfo(const QString& Text)
{
    LastMessage = Text;
    if (OnMessage)
        OnMessage(Text);
    else if (ShownAndActive())
        ShowInfoBox(Text, QStringLiteral("提示"));
}

bool TEntryFormBase::AskYesNo(const QString& Text)
{
    // A ticket that isn't shown and active answers no without asking.
    return ShownAndActive() && ShowYesNoBox(2, Text, QStringLiteral("提示"));
}

bool TEntryFormBase::CheckTraderRights()
{
    if (!IsTraderOperator()) {
        ShowInfo(QStringLiteral("进行此操作，需要交易员权限."));
        return false;
    }
    // Mode 2 needs the free entrust right on top of the trader's right, which was tested first.
    if (tradeMode_ == 2 && !HasFreeEntrustRight()) {
        ShowInfo(QStringLiteral("进行自由委托，需要自由委托权限."));
        return false;
    }
    return true;
}

bool TEntryFormBase::Acting(bool Forced) const
{
    // Only the nearest trade window counts. While it switches pages no check acts, not even a
    // forced one.
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (const auto* host = qobject_cast<const TfrmTradeMain*>(w)) {
            if (host->PageSwitching)
                return false;
            break;
        }
    // FinishShow raises ShowCount, so before the first show only forced checks act.
    return ShowCount > 0 || Forced;
}

bool TEntryFormBase::HideLoneAccount()
{
    // An empty list isn't a lone account: the row stays and the result is false.
    if (bcAccount->Items().size() != 1)
        return false;
    bcAccount->SetItemIndex(0);
    bcAccount->hide();
    btnLockAccount->hide();
    return true;
}

void TEntryFormBase::HideLoneUnit()
{
    // Once the row is hidden the operator can't validate the unit, and bcAccountValidate does it
    // by force.
    if (bcAsset->Items().size() != 1)
        return;
    bcAsset->SetItemIndex(0);
    bcAsset->hide();
    btnLockAsset->hide();
}

bool TEntryFormBase::FocusFirstOf(std::initializer_list<QWidget*> Order)
{
    // The widgets are used untested, so none may be null. A picker gets its own SetFocus after the
    // widget's, and the result is false when no entry is both visible and enabled.
    for (QWidget* w : Order)
        if (w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            if (auto* s = qobject_cast<TBcStockCode*>(w))
                s->SetFocus();
            else if (auto* p = qobject_cast<TBaseControl*>(w))
                p->SetFocus();
            return true;
        }
    return false;
}

void TEntryFormBase::FinishShow()
{
    // Counts from 1 to 99999999 and then starts at 1 again. It never returns to 0, which Acting
    // would read as not yet shown.
    ShowCount = ShowCount % 99999999 + 1;
    FMessagesOn = true;
    PageActive = true;
}

// ---- quote rows -----------------------------------------------------------------------------

void TEntryFormBase::SetQuoteRow(int Row, const QString& Caption, const QString& Value, const QColor& Colour)
{
    // Rows count from 1. A row beyond the ticket's own count is dropped quietly, so shared code
    // may set rows that a ticket doesn't have.
    if (Row < 1 || Row > quoteRowCount_)
        return;
    // The copy is kept even without a quote panel or while quoteFree_ is set, so QuoteRow can
    // still answer.
    quoteRows_[Row][0] = Caption;
    quoteRows_[Row][1] = Value;
    // Colour reaches the panel only for a row with a value and no caption. After QueryBalance row
    // 3, the caption, is drawn in kCaption and row 4, the amount, in kRed.
    if (trend_ && !quoteFree_)
        trend_->SetQuoteField(Row, Caption, dashForEmpty_ && Value.isEmpty() ? kDash : Value, 0,
                              Caption.isEmpty() && !Value.isEmpty() ? Colour : kCaption, 1);
}

void TEntryFormBase::ResetFigureRows(bool SecurityCleared, const QColor& Figure)
{
    // The figures come in pairs, a caption row with its value row below: 5 with 6 to buy, 7 with 8
    // to sell.
    SetQuoteRow(5, QStringLiteral("可买数量"), kDash, kCaption);
    SetQuoteRow(6, QString(), kDash, Figure);
    SetQuoteRow(7, QStringLiteral("可卖数量"), kDash, kCaption);
    SetQuoteRow(8, QString(), kDash, kCaption);
    // Rows 9 and 10 belong to the security, the currency among them, so they stay when only the
    // figures are reset.
    if (SecurityCleared) {
        SetQuoteRow(9, QString(), QString(), kCaption);
        SetQuoteRow(10, QString(), QString(), kCaption);
    }
}

QString TEntryFormBase::QuoteRow(int Row) const
{
    if (Row < 1 || Row > quoteRowCount_)
        return QString();
    // Caption and value joined by a bar; row 3 after a balance query reads "可用金额|".
    return quoteRows_[Row][0] + QLatin1Char('|') + quoteRows_[Row][1];
}

void TEntryFormBase::ShowLimitRows(const QString& Market, const QString& AssetClass, const QString& StockType, double Tick,
                                   double UpLimit, double DownLimit, double UpRatio, double DownRatio)
{
    // The market H shows its price tick in row 1 in place of the limits.
    if (Market == u"H") {
        SetQuoteRow(1, QStringLiteral("价位"), FormatWithSameDecimals(Tick, Tick), kCaption);
    } else if (AssetClass != u"6" && StockType != u"B") {
        // A ratio of 0 shows a dash whatever limit price came with it; otherwise the price is
        // written with as many decimals as the tick.
        SetQuoteRow(1, QStringLiteral("涨停"), FloatEqual(UpRatio, 0) ? kDash : FormatWithSameDecimals(Tick, UpLimit), kRed);
        SetQuoteRow(2, QStringLiteral("跌停"), FloatEqual(DownRatio, 0) ? kDash : FormatWithSameDecimals(Tick, DownLimit),
                    kCaption);
    } else {
        // Class 6 and type B show no limits, so both rows are blanked to remove those of the
        // security before.
        SetQuoteRow(1, QString(), QString(), kCaption);
        SetQuoteRow(2, QString(), QString(), kCaption);
    }
}

void TEntryFormBase::ShowCurrencyRow()
{
    if (Input.MarketNo != u"H")
        return;
    QString currency;
    {
        // The braces end the store reference before the row is drawn. Without the store the
        // currency stays empty.
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        if (currencies.get())
            currencies->GetCurrencyName(Input.CurrencyNo, currency);
    }
    SetQuoteRow(9, QStringLiteral("币种"), currency, kCaption);
}

bool TEntryFormBase::ResetChart()
{
    // The chart's switch must not take the operator's field away.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    // Needs a quote panel, as trend_ is used without a test. An exception from the chart ends here
    // as false, so it doesn't break off the caller.
    try {
        trend_->ResSetTrend(Input.MarketNo, Input.ReportCode, Input.StockName, ServerNow(),
                            QString::number(Input.PriceTick, 'g', 15));
    } catch (const std::exception&) {
        return false;
    }
    // The guarded pointer turns null if the switch destroyed the widget, and then no focus is
    // given back.
    if (focused && QApplication::focusWidget() != focused)
        focused->setFocus(Qt::OtherFocusReason);
    return true;
}

void TEntryFormBase::StopStockCodeTimer()
{
    tmrStockCode->stop();
}

// ---- the chain ------------------------------------------------------------------------------

bool TEntryFormBase::ForceValidate(TBaseControl* Picker, bool& Flag)
{
    // The earlier validation is dropped first so that the check runs afresh. The flag is up only
    // for this call and tells Acting to let the check work even before the first show.
    Picker->ResetValidation();
    TFlagGuard force(Flag);
    return Picker->Validate();
}

bool TEntryFormBase::ForceValidateStock()
{
    bcStockCode->ResetValidation();
    TFlagGuard force(ForceFlags.StockCodeValid);
    return bcStockCode->Validate();
}

bool TEntryFormBase::CheckHolderAndSeat()
{
    TFundChannelAndHolder h;
    // Reads the account from the picker but the market from Input, so the market must already be
    // that of the security.
    GetFundChannelAndHolder(bcAccount->GetAsInteger(), Input.MarketNo, QString(), h);
    ChannelNo = h.ChannelNo;
    SeatNo = h.Seat;
    HolderId = h.StockholderId;
    BrokerNo = h.BrokerNo;
    // Input takes over all four before they are tested, so after a false result it may hold a
    // partial set. The tests run from holder to broker and report just the first that is missing.
    Input.HolderId = HolderId;
    Input.SeatNo = SeatNo;
    Input.ChannelNo = ChannelNo;
    Input.BrokerNo = BrokerNo;
    if (HolderId.isEmpty()) {
        ShowInfo(Texts.NoHolder);
        return false;
    }
    if (SeatNo.isEmpty()) {
        ShowInfo(QStringLiteral("当前持仓股东[") + HolderId + Texts.NoSeat);
        return false;
    }
    if (ChannelNo.isEmpty()) {
        ShowInfo(Texts.NoChannel);
        return false;
    }
    if (BrokerNo.isEmpty()) {
        ShowInfo(QStringLiteral("当前券商通道[") + ChannelNo + Texts.NoBroker);
        return false;
    }
    return true;
}

void TEntryFormBase::bcAccountChange()
{
    if (!bcAccount->GetValue().isEmpty()) {
        // The unit picker has to know the account before its list is rebuilt.
        bcAsset->FundIds = bcAccount->GetValue();
        bcAsset->RefreshItems();
        // A hidden unit row (accounts without units) takes the account's unit.
        if (bcAsset->Items().size() == 1 || (!bcAsset->isVisibleTo(this) && !bcAsset->Items().isEmpty()))
            bcAsset->SetItemIndex(0);
        // The old verdict was for a unit of the former account, so the unit must be checked again
        // even if its value looks the same.
        bcAsset->ResetValidation();
        ValidFlags.AssetValid = false;
    } else {
        bcAsset->ClearItems();
    }
    if (AccountFirst()) {
        QString markets;
        {
            TMemStoreRef<IFundInfo> funds("FundInfo");
            if (const RFundinfo* f = funds.get() ? funds->GetFund(bcAccount->GetAsInteger()) : nullptr)
                markets = Text(f->Markets);
        }
        // The security's validation is reset along with the limit, since the account may not deal
        // in the market of the code entered. An account that isn't found gives an empty limit.
        bcStockCode->SetMarketLimit(singleticket::FilterTicketMarkets(markets));
        bcStockCode->ResetValidation();
    }
}

bool TEntryFormBase::bcAccountValidate()
{
    // A check that isn't acting passes and leaves flags and Input as they were.
    if (!Acting(ForceFlags.AccountValid))
        return true;
    ValidFlags.AccountValid = false;
    Input.FundId = 0;
    if (bcAccount->GetValue().isEmpty()) {
        ShowMessage(QStringLiteral("请选择账户。"));
        return false;
    }
    // With the security entered first, the account has to fit it, and a refusal leaves FundId at
    // 0.
    if (!AccountFirst() && !CheckAccountSecurityFirst())
        return false;
    Input.FundId = bcAccount->GetAsInteger();
    // Set before the unit is checked: TakeUnit forces the account's check when this flag is down,
    // which would lead straight back here.
    ValidFlags.AccountValid = true;
    // A unit row the operator can reach is left for him to validate; one that is hidden or locked
    // is checked now.
    if ((bcAsset->isVisibleTo(this) && bcAsset->isEnabled()) || ValidFlags.AssetValid)
        return true;
    if (!ForceValidate(bcAsset, ForceFlags.AssetValid)) {
        // A locked unit that fails would leave the operator stuck, so its lock button is clicked
        // for him.
        if (Locker.LockAsset)
            btnLockAsset->click();
        return false;
    }
    return true;
}

void TEntryFormBase::QueryBalance()
{
    // Market, account, unit and currency must be in Input before this call. Both balances are
    // taken, but only TnBalance is shown.
    CheckEnableBalanceAndWarn(Input.MarketNo, Input.FundId, Input.AssetId, Input.CurrencyNo, T0Balance, TnBalance,
                              ShownAndActive());
    SetQuoteRow(3, QStringLiteral("可用金额"), QString(), kCaption);
    SetQuoteRow(4, QString(), FormatFloatMask(TnBalance, u"#,##0.00"), kRed);
}

bool TEntryFormBase::TakeUnit()
{
    ValidFlags.AssetValid = false;
    Input.AssetId = 0;
    // Only a forced unit check runs the missing account check itself. An unforced one just resets
    // the account's validation and goes on with AccountValid still false.
    if (!ValidFlags.AccountValid) {
        bcAccount->ResetValidation();
        if (ForceFlags.AssetValid && !ForceValidate(bcAccount, ForceFlags.AccountValid))
            return false;
    }
    const bool mode1 = accountMode_ == 1;
    if (bcAsset->Items().isEmpty()) {
        ShowMessage(mode1 ? QStringLiteral("账户信息维护出错，请与管理员联系。")
                          : QStringLiteral("您还没有可操作的单元，请与管理员联系分配权限。"));
        return false;
    }
    if (bcAsset->GetValue().isEmpty()) {
        ShowMessage(mode1 ? QStringLiteral("账户信息维护出错，请与管理员联系。") : QStringLiteral("请选择单元。"));
        return false;
    }
    const int asset = bcAsset->GetAsInteger();
    {
        TMemStoreRef<ICombi> combis("Combi");
        // Without the store the combi is 0 and ends in the same message as a unit that has none.
        Input.CombiId = combis.get() ? combis->GetCombiOfAsset(asset) : 0;
    }
    if (Input.CombiId <= 0) {
        ShowMessage(mode1 ? QStringLiteral("账户信息维护出错，请与管理员联系。[组合]")
                          : QStringLiteral("当前单元信息维护出错，请与管理员联系。[组合]"));
        return false;
    }
    // Set only after the tests have passed, so a failure leaves 0. AssetValid is still false on
    // return; raising it is up to the caller.
    Input.AssetId = asset;
    return true;
}

void TEntryFormBase::TakeFiguresMarket(const QString& FirstMarket)
{
    // The currency goes back to CNY even when a security is known. FirstMarket serves only while
    // there is no security, and a code the store doesn't find leaves the market as it was.
    Input.CurrencyNo = QStringLiteral("CNY");
    if (!Input.InterCode.isEmpty()) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(Input.InterCode) : nullptr)
            Input.MarketNo = Text(s->Market);
    } else {
        Input.MarketNo = FirstMarket;
    }
}

bool TEntryFormBase::ChainToSecurity()
{
    // True doesn't mean the security is valid: a field the operator can reach is left to him
    // unchecked. Only a hidden or locked one without a verdict is validated here.
    if (!(bcStockCode->isVisibleTo(this) && bcStockCode->isEnabled()) && !ValidFlags.StockCodeValid &&
        !ForceValidateStock()) {
        if (Locker.LockStockCode)
            btnLockStockCode->click();
        return false;
    }
    return true;
}

bool TEntryFormBase::TakeSecurityRow(const QString& Code, TSecurityRow& Row)
{
    // The record belongs to the store, so its fields are copied while the reference is held. A
    // code that isn't found returns before Input is touched.
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(Code) : nullptr;
    if (!s) {
        ShowMessage(Texts.NoSecurity);
        return false;
    }
    Row.StopFlag = Text(s->StopFlag);
    Input.MarketNo = Text(s->Market);
    Input.ReportCode = Text(s->ReportCode);
    Input.StockName = Text(s->Name);
    Input.StockType = Text(s->StockType);
    // An empty currency counts as CNY.
    Input.CurrencyNo = Text(s->Currency).isEmpty() ? QStringLiteral("CNY") : Text(s->Currency);
    Input.AssetClass = Text(s->AssetClass);
    Input.TradeCurrencyNo = Input.CurrencyNo;
    Input.UpLimitPrice = s->UpLimitPrice;
    Input.DownLimitPrice = s->DownLimitPrice;
    Input.BuyUnit = s->BuyUnit;
    Input.SellUnit = s->SellUnit;
    Input.BondCode = Text(s->FrozenCode);
    Row.UpRatio = s->UpLimitCheck;
    Row.DownRatio = s->DownLimitCheck;
    // The last price stands in when there is no positive previous close: 0 and 7.85 give 7.85.
    Row.ClosePrice = s->PreClosePrice > 0 ? s->PreClosePrice : s->LastPrice;
    return true;
}

void TEntryFormBase::FilterDirections(TBcEntrustDirection* Picker, const QString& Code) const
{
    // The picker's filter must be complete before its list is rebuilt. Combi and market come from
    // Input, so unit and security have to be taken first.
    Picker->InterCode = Code;
    Picker->CombiId = QString::number(Input.CombiId);
    Picker->MarketNo = Input.MarketNo;
    Picker->RefreshItems();
}

// ---- locks --------------------------------------------------------------------------------

bool TEntryFormBase::IsLockedButton(const QPushButton* Button) const
{
    // The caption is the state: a button offering to unlock belongs to a locked field. Code that
    // changes the caption changes the lock's state with it.
    return Button->text() == kUnlock;
}

void TEntryFormBase::ToggleLock(QWidget* Picker, QPushButton* Button)
{
    // Switches the picker and its button, after which the flag is read back from the picker
    // instead of being flipped, so the two can't drift apart. A picker without a row has no flag
    // to update.
    ToggleEntrustLock(Picker, Button, section_, true);
    for (const TLockRow& row : lockRows_)
        if (row.Picker == Picker) {
            *row.Locked = !Picker->isEnabled();
            break;
        }
}

void TEntryFormBase::ToggleAccountLock()
{
    ToggleLock(bcAccount, btnLockAccount);
    // Opening the account opens a locked unit too, since a unit may not stay locked under an
    // account that can change.
    if (IsLockedButton(btnLockAsset) && !Locker.LockAccount)
        ToggleLock(bcAsset, btnLockAsset);
    if (Locker.LockAccount)
        FocusFirstInput();
}

void TEntryFormBase::ToggleUnitLock()
{
    if (!IsLockedButton(btnLockAsset)) {
        // A locked unit implies a locked account.
        if (!Locker.LockAccount && bcAccount->isVisible())
            ToggleLock(bcAccount, btnLockAccount);
        // Asked again because the account may have stayed open, and then the unit isn't locked
        // either. A hidden account can't be changed and counts as locked.
        if (Locker.LockAccount || !bcAccount->isVisible())
            ToggleLock(bcAsset, btnLockAsset);
        FocusFirstInput();
    } else {
        ToggleLock(bcAsset, btnLockAsset);
    }
}

void TEntryFormBase::UnlockAllInputs()
{
    // Runs backwards through the rows and calls ToggleLock directly, so the account's and the
    // unit's own rules don't toggle a row a second time.
    for (auto row = lockRows_.crbegin(); row != lockRows_.crend(); ++row)
        if (IsLockedButton(row->Button))
            ToggleLock(row->Picker, row->Button);
    FocusFirstInput();
}

void TEntryFormBase::ToggleActiveLock()
{
    QWidget* w = GetActivePickerControl(this);
    // This can only lock, since the picker must be enabled. The button is clicked, not ToggleLock
    // called, so that whatever hangs on the click runs as well.
    for (const TLockRow& row : lockRows_)
        if (w == row.Picker && row.Picker->isEnabled())
            row.Button->click();
}

}  // namespace orders
