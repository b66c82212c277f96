// The basket's pickers (investment type, account, unit) with their locks, and the entry
// handlers of a row's typed price, amount, balance and direction.
#include "orders/combi/combibasketsupport.h"
#include "orders/combi/frmcombientrusttrade.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "futures/services/futurepublic.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QTableView>

#include <cmath>

namespace orders {

using namespace combi;

namespace {

// The caption a lock button shows while its picker is locked, since it then offers to unlock. The
// code below has no other record of a lock, so a changed caption would make a locked picker read
// as unlocked.
const QString kLocked = QStringLiteral("解锁");

bool IsLocked(const QAbstractButton* Button)
{
    return Button->text() == kLocked;
}

// Tests isHidden() and not isVisible(): a child widget whose parent is not shown yet is not
// visible, though nobody hid it, and it must still count as usable.
bool Usable(const QWidget* W)
{
    return !W->isHidden() && W->isEnabled();
}

template <typename T>
bool Revalidate(T* Picker)
{
    Picker->ResetValidation();
    return Picker->Validate();
}

// Chooses the item of the key; false when none has it.
bool SelectKey(TBaseControl* Picker, const QString& Key)
{
    // An empty key would match an item whose text before the first bar is empty, so it is refused
    // here.
    if (Key.isEmpty())
        return false;
    const QStringList items = Picker->Items();
    // Items read "key|name" and the whole part before the bar is compared: key "12" finds "12|A"
    // but not "123|B".
    for (int i = 0; i < items.size(); ++i)
        if (items[i].section(QLatin1Char('|'), 0, 0) == Key) {
            Picker->SetItemIndex(i);
            return true;
        }
    return false;
}

// The futures investment types each account may trade ("" any), from the back office.
QHash<QString, QString> FundInvestTypes()
{
    QString op;
    GetOperatorNo(op);
    TKwDataSet q;
    // The rows are read right after Open, so the request has to be synchronous.
    q.SetSyncReq(true);
    q.SetQueryName(QStringLiteral("Fundinfo_MemIni"));
    q.SetQueryCondition(QStringLiteral("l_operator_no=") + QString::number(op.trimmed().toLongLong()));
    q.Open();
    QHash<QString, QString> types;
    // One entry per account: a later row for the same account replaces the earlier one. An account
    // without a row yields "" on lookup, which the caller takes as unrestricted.
    for (q.First(); !q.Eof(); q.Next())
        types.insert(q.FieldByName(QStringLiteral("L_FUND_ID")).AsString(),
                     q.FieldByName(QStringLiteral("VC_FUTURES_INVEST_TYPE")).AsString());
    return types;
}

// Judges the text without its grouping commas, so "1,234.5" is a number and "12a" is not. Empty
// text is not a number either, which is why the typed-text setters test for it first.
bool IsNumberText(const QString& Text)
{
    bool ok = false;
    RemoveCommas(Text.trimmed()).toDouble(&ok);
    return ok;
}

}  // namespace

// Meant to run once per window: a second run would connect each lock button twice, and one click
// would then lock and unlock again.
void TfrmCombiEntrustTrade::BindPickers()
{
    bcInvestType->OnChange = [this](QObject*) { bcInvestTypeChange(); };
    bcInvestType->OnValidate = [this](QObject*, bool& Accept) { Accept = bcInvestTypeValidate(); };
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    bcFund->OnValidate = [this](QObject*, bool& Accept) { Accept = bcFundValidate(); };
    // A change of unit triggers nothing by itself; the fields that depend on the unit are
    // refreshed when it is validated.
    bcAsset->OnChange = nullptr;
    bcAsset->OnValidate = [this](QObject*, bool& Accept) { Accept = bcAssetValidate(); };
    // The "/" key locks the picker it is typed in.
    bcInvestType->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Slash)
            btnInvestType->click();
    };
    bcFund->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Slash)
            btnLockFund->click();
    };
    connect(btnInvestType, &QPushButton::clicked, this, [this] { btnInvestTypeClick(); });
    connect(btnLockFund, &QPushButton::clicked, this, [this] { btnLockFundClick(); });
    connect(btnLockAsset, &QPushButton::clicked, this, [this] { btnLockAssetClick(); });
    BcLabelEdit1->installEventFilter(this);
    BcLabelEdit2->installEventFilter(this);
}

// ----- investment type ------------------------------------------------------------------

bool TfrmCombiEntrustTrade::bcInvestTypeValidate()
{
    // Lowered first so that an early return leaves it down. The flag records that the investment
    // type passed; bcFundValidate and LoadLockerConfig read it.
    Valid.SpareFlag1 = false;
    if (bcInvestType->GetValue().isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择[投资类型]。"), QStringLiteral("提示"));
        return false;
    }
    // A usable account picker can be checked on its own later. A locked or hidden one gets no such
    // visit, so unless it already passed it is validated here as part of the type.
    bool ok = Usable(bcFund) || Valid.AccountValid;
    if (!ok) {
        ok = Revalidate(bcFund);
        // The locked account failed its check, so it is unlocked to let the user choose another.
        // The click also releases a locked unit, through btnLockFundClick.
        if (!ok && IsLocked(btnLockFund))
            btnLockFund->click();
    }
    Valid.SpareFlag1 = ok;
    return ok;
}

void TfrmCombiEntrustTrade::bcInvestTypeChange()
{
    bcFund->ResetValidation();
    Valid.AccountValid = false;
    const QString type = bcInvestType->GetValue();
    if (type.isEmpty()) {
        bcFund->ClearItems();
        return;
    }
    // Read before the refresh replaces the items, so the same account can be chosen again below.
    const QString remembered = bcFund->GetValue();
    bcFund->RefreshItems();
    // Accounts trading futures stay only for their investment types; the others always.
    const QHash<QString, QString> types = FundInvestTypes();
    TMemStoreRef<IFundInfo> funds("FundInfo");
    QStringList kept;
    for (const QString& item : bcFund->Items()) {
        const QString id = item.section(QLatin1Char('|'), 0, 0);
        const RFundinfo* f = funds->GetFund(id.toInt());
        const QString markets = f ? Text(f->Markets) : QString();
        // Holding any one of the markets 3, 4, 7 or 9 makes it a futures account. An account
        // missing from the cache has no markets here and so stays in the list.
        const bool futures = std::any_of(markets.begin(), markets.end(),
                                         [](QChar c) { return QStringView(u"3479").contains(c); });
        const QString allowed = types.value(id);
        // With type "c", a futures account allowed "a,b" is dropped, while one allowed "a,c" or
        // with no entry stays.
        if (!futures || allowed.isEmpty() || allowed.split(QLatin1Char(',')).contains(type))
            kept << item;
    }
    bcFund->SetItems(kept);
    if (kept.isEmpty()) {
        ShowMessageBox(QStringLiteral("该投资类型下无可用账户。"), QStringLiteral("提示"));
        return;
    }
    if (SelectKey(bcFund, remembered) && bcFund->GetValue() == remembered)
        return;
    // The remembered account is no longer offered. Its lock is released first, so that the first
    // account of the new list is not put in as a locked choice.
    if (IsLocked(btnLockFund))
        btnLockFund->click();
    bcFund->SetItemIndex(0);
}

// ----- account --------------------------------------------------------------------------

bool TfrmCombiEntrustTrade::bcFundValidate()
{
    Valid.AccountValid = false;
    // The investment type has not passed yet, so its earlier result is dropped and it will be
    // checked again.
    if (!Valid.SpareFlag1)
        bcInvestType->ResetValidation();
    if (bcFund->GetValue().isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择账户。"), QStringLiteral("提示"));
        return false;
    }
    // A hidden or locked unit picker gets no check from the user, so the account answers for it
    // and fails with it. The flag is lowered first because bcAssetValidate only ever raises it.
    if (bcAsset->isHidden() || IsLocked(btnLockAsset)) {
        Valid.AssetValid = false;
        if (!Revalidate(bcAsset))
            return false;
    }
    // Filled by bcFundChange, so this check relies on that handler having run for the chosen
    // account.
    if (fundMarkets_.isEmpty()) {
        ShowMessageBox(QStringLiteral("当前账户没有分配相应的市场权限，请联系管理员。"), QStringLiteral("提示"));
        return false;
    }
    Valid.AccountValid = true;
    return true;
}

void TfrmCombiEntrustTrade::bcFundChange()
{
    bcAsset->ResetValidation();
    Valid.AssetValid = false;
    const QString remembered = bcAsset->GetValue();
    const QString fund = bcFund->GetValue();
    if (fund.isEmpty()) {
        bcAsset->ClearItems();
        return;
    }
    // The account and the investment type are handed over before the refresh, which builds the
    // list of units.
    bcAsset->FundIds = fund;
    bcAsset->SetFutureInvestTypes(bcInvestType->GetValue());
    bcAsset->RefreshItems();
    if (bcAsset->Items().isEmpty()) {
        ShowMessageBox(QStringLiteral("无可用单元。"), QStringLiteral("提示"));
        return;
    }
    // The first unit is the fallback; SelectKey then moves to the remembered one if the new list
    // still has it, and otherwise leaves the choice alone.
    bcAsset->SetItemIndex(0);
    SelectKey(bcAsset, remembered);
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(fund.toInt());
    QString markets;
    // The commas go first, turning "1,2,7" into "127", one character per market.
    FilterMarketNos(f ? Text(f->Markets).remove(QLatin1Char(',')) : QString(), QStringLiteral("Q"), markets);
    fundMarkets_ = markets;
}

// ----- unit -----------------------------------------------------------------------------

bool TfrmCombiEntrustTrade::bcAssetValidate()
{
    const bool single = accountMode == 1;
    if (bcAsset->Items().isEmpty())
        ShowMessageBox(single ? QStringLiteral("账户信息维护出错，请与管理员联系。")
                              : QStringLiteral("您还没有可操作的单元，请与管理员联系分配权限。"),
                       QStringLiteral("提示"));
    const QString unit = bcAsset->GetValue();
    if (unit.isEmpty()) {
        ShowMessageBox(single ? QStringLiteral("账户信息维护出错，请与管理员联系。") : QStringLiteral("请选择单元。"),
                       QStringLiteral("提示"));
        return false;
    }
    TMemStoreRef<ICombi> combis("Combi");
    // A unit is accepted only if a combination with a positive number belongs to it.
    if (combis->GetCombiOfAsset(unit.toInt()) <= 0) {
        ShowMessageBox(single ? QStringLiteral("账户信息维护出错，请与管理员联系。[组合]")
                              : QStringLiteral("当前单元信息维护出错，请与管理员联系。[组合]"),
                       QStringLiteral("提示"));
        return false;
    }
    if (!positionMode_)
        RefreshAccountFields();
    // Set on success only, and a failure does not lower it: callers that need a fresh answer clear
    // it before validating.
    Valid.AssetValid = true;
    return true;
}

// ----- locks ----------------------------------------------------------------------------

void TfrmCombiEntrustTrade::FocusNextPicker(QWidget* From)
{
    // From the investment type the focus goes to the account, or to the unit if the account is
    // locked or hidden. If neither can take it, the focus stays where it is.
    if (From == bcInvestType && Usable(bcFund)) {
        bcFund->SetFocus();
        return;
    }
    if (Usable(bcAsset))
        bcAsset->SetFocus();
}

// A picker is checked before it locks.
bool TfrmCombiEntrustTrade::TogglePickerLock(TBaseControl* Picker, QPushButton* Button)
{
    // Only locking is checked; unlocking always goes through, so a value that has become invalid
    // can still be released. On a refusal the caption stays as it was.
    if (!IsLocked(Button) && Picker->isEnabled() && !Picker->Validate())
        return false;
    return ToggleEntrustLock(Picker, Button, kLockSection, true);
}

void TfrmCombiEntrustTrade::btnInvestTypeClick()
{
    TogglePickerLock(bcInvestType, btnInvestType);
    // The lock may have been refused, so the caption is read again before the focus moves on.
    if (IsLocked(btnInvestType))
        FocusNextPicker(bcInvestType);
}

void TfrmCombiEntrustTrade::btnLockFundClick()
{
    TogglePickerLock(bcFund, btnLockFund);
    // A unit belongs to its account, so it does not stay locked under an unlocked one. This also
    // runs when locking the account was refused.
    if (!IsLocked(btnLockFund) && IsLocked(btnLockAsset))
        btnLockAsset->click();
    else if (IsLocked(btnLockFund))
        FocusNextPicker(bcFund);
}

void TfrmCombiEntrustTrade::btnLockAssetClick()
{
    TogglePickerLock(bcAsset, btnLockAsset);
    // Locking the unit locks its account too. If the account fails its check, btnLockFundClick
    // finds it unlocked under a locked unit and clicks this button again, which takes the unit's
    // lock back.
    if (IsLocked(btnLockAsset) && Usable(bcFund) && !IsLocked(btnLockFund))
        btnLockFund->click();
}

void TfrmCombiEntrustTrade::LoadLockerConfig()
{
    // Everything is read before any picker is touched, so a file that cannot be read leaves the
    // pickers as they were.
    bool investLocked, fundLocked, assetLocked;
    QString invest, fund, asset;
    try {
        const IniFile ini(LockConfigFileName());
        investLocked = ini.readBool(kLockSection, QStringLiteral("btnInvestType"), false);
        invest = ini.readString(kLockSection, QStringLiteral("bcInvestType"), QString());
        fundLocked = ini.readBool(kLockSection, QStringLiteral("btnLockFund"), false);
        fund = ini.readString(kLockSection, QStringLiteral("bcFund"), QString());
        assetLocked = ini.readBool(kLockSection, QStringLiteral("btnLockAsset"), false);
        asset = ini.readString(kLockSection, QStringLiteral("bcAsset"), QString());
    } catch (const std::exception&) {
        return;
    }
    if (investLocked && Usable(bcInvestType)) {
        bcInvestType->SetValue(invest);
        if (!Revalidate(bcInvestType))
            return;
        btnInvestType->click();
    }
    // Restored in the order type, account, unit, each only if the one before it passed: the type
    // decides which accounts are listed, and the account which units.
    if (Valid.SpareFlag1 && fundLocked && !bcFund->isHidden()) {
        bcFund->SetValue(fund);
        if (!Revalidate(bcFund))
            return;
        btnLockFund->click();
    }
    if (Valid.AccountValid && assetLocked && !bcAsset->isHidden()) {
        bcAsset->SetValue(asset);
        Valid.AssetValid = false;
        // The click is a toggle, so a unit that is already locked must not be clicked again.
        if (Revalidate(bcAsset) && !IsLocked(btnLockAsset))
            btnLockAsset->click();
    }
}

// ----- typed values ---------------------------------------------------------------------

bool TfrmCombiEntrustTrade::SetPriceTypedText(int Row, const QString& Text)
{
    if (!Text.trimmed().isEmpty() && !IsNumberText(Text)) {
        ShowMessageBox(QStringLiteral("请输入正确的委托价格！"), QStringLiteral("提示"));
        return false;
    }
    return SetPriceText(Row, Text);
}

bool TfrmCombiEntrustTrade::SetAmountTypedText(int Row, const QString& Text)
{
    if (!Text.trimmed().isEmpty() && !IsNumberText(Text)) {
        ShowMessageBox(QStringLiteral("请输入正确的委托数量！"), QStringLiteral("提示"));
        return false;
    }
    // A cleared amount is stored as 0, whereas a cleared price is passed on as empty text.
    return SetAmountText(Row, Text.trimmed().isEmpty() ? QStringLiteral("0") : Text);
}

bool TfrmCombiEntrustTrade::SetBalanceTypedText(int Row, const QString& Text)
{
    if (!Text.trimmed().isEmpty() && !IsNumberText(Text)) {
        ShowMessageBox(QStringLiteral("请输入正确的金额。"), QStringLiteral("提示"));
        return false;
    }
    if (Row < 0 || Row >= kwqrybase->RecordCount())
        return false;
    // Rows count from 0 and record numbers from 1.
    kwqrybase->SetRecNo(Row + 1);
    Set("EN_BALANCE", Text.trimmed().isEmpty() ? 0.0 : StrToFloatNoComma(Text));
    kwqrybase->Post();
    // Derives the amount from the balance just stored. Cleared text ends there at once, so the
    // balance becomes 0 and the amount keeps its value.
    BalanceChanged(Row, Text);
    return true;
}

void TfrmCombiEntrustTrade::DirectionChanged(int Row, const QString& Name)
{
    if (loading_ || Row < 0 || Row >= kwqrybase->RecordCount())
        return;
    kwqrybase->SetRecNo(Row + 1);
    // The pick lists depend on the current row, so they are rebuilt before the name is looked up.
    RefreshRowPickLists();
    editing_ = true;
    const int at = PickList(QStringLiteral("C_ENTRUST_DIRECTION")).indexOf(Name);
    if (at < 0) {
        Set("C_ENTRUST_DIRECTION", QStringLiteral("error"));
    } else {
        Set("C_ENTRUST_DIRECTION", Name);
        // The names and the keys are parallel lists: the position of the name gives its key, whose
        // first character is the direction code.
        const QString key = PickList(QStringLiteral("C_ENTRUST_DIRECTION_KEY")).value(at);
        Set("C_ENTRUST_DIRECTION_KEY", key);
        const QString code = key.left(1);
        const QString market = Str("C_MARKET_NO");
        if (!IsStockMarket(market)) {
            Set("C_BUY_DIRECTION", futures::IsBuyDirection(market, code) ? QStringLiteral("1") : QStringLiteral("2"));
            QString seat = Str("VC_REPORT_SEAT"), holder = Str("VC_STOCKHOLDER_ID");
            // Outside the stock markets the available amount is fetched again, because it depends
            // on the direction.
            Set("L_ENABLE_AMOUNT", GetEnableAmount(1, market, seat, holder, code, Str("VC_INTER_CODE")));
        } else {
            Set("C_BUY_DIRECTION", IsStockBuyDirection(market, code) ? QStringLiteral("1") : QStringLiteral("2"));
        }
    }
    kwqrybase->Post();
    ValidateRow(false);
    editing_ = false;
}

void TfrmCombiEntrustTrade::BalanceChanged(int Row, const QString& Text)
{
    // Leaves the amount alone while rows are loaded, sent or validated, so only a balance typed by
    // the user drives it.
    if (loading_ || sending_ || validating_ || Text.trimmed().isEmpty() || Row < 0 || Row >= kwqrybase->RecordCount())
        return;
    kwqrybase->SetRecNo(Row + 1);
    editing_ = true;
    const double balance = StrToFloatNoComma(Text);
    const QString market = Str("C_MARKET_NO");
    const double price = Num("EN_ENTRUST_PRICE");
    double amount;
    if (!IsFuturesMarket(market)) {
        double unitPrice = price;
        // Where the price excludes interest, the interest is added to get the cost of one: 100
        // plus 1.5 makes 101.5, so a balance of 100,000 gives 985.
        if (Str("C_ASSET_CLASS") == QLatin1String("3") && Str("C_NET_PRICE") == QLatin1String("1"))
            unitPrice += Num("EN_INTEREST");
        amount = DivideOrDefault(0, unitPrice, balance);
    } else {
        TMemStoreRef<IFuturesInfo> cache("FuturesInfo");
        const RFuturesinfo* f = cache->GetFutures(Str("VC_INTER_CODE"));
        // One contract costs price times multiple: 3,900 × 300 is 1,170,000, so 3,000,000 gives 2.
        // A contract missing from the cache has multiple 0 and ends at amount 0.
        amount = DivideOrDefault(0, price * (f ? f->Multiple : 0), balance);
    }
    amount = std::isfinite(amount) ? std::trunc(amount) : 0;
    const double unit = Num("L_BUY_UNIT");
    // Rounds down to whole units: 100,000 at 7.85 is 12,738, or 12,700 in units of 100. A unit
    // below 1 means no rounding.
    if (unit >= 1)
        amount = TruncToMultiple(unit, amount);
    const QString code = KeyCode(Str("C_ENTRUST_DIRECTION_KEY"));
    // These codes are capped by the available amount, which is not rounded: with 250 available and
    // a unit of 100, 250 stands.
    if (OneOf(code, u"2XW")) {
        amount = std::min(amount, Num("L_ENABLE_AMOUNT"));
    } else {
        double cap = DivideOrDefault(0, price, Num("EN_ENABLE_BALANCE"));
        cap = std::isfinite(cap) ? std::trunc(cap) : 0;
        // The cap is rounded like the amount, so the smaller of the two is still a whole number of
        // units: 50,000 of cash at 7.85 allows 6,369, hence 6,300.
        if (unit >= 1)
            cap = TruncToMultiple(unit, cap);
        amount = std::min(amount, cap);
    }
    Set("L_ENTRUST_AMOUNT", amount);
    kwqrybase->Post();
    ValidateRow(false);
    editing_ = false;
}

// ----- ratio edits and the busy picture -------------------------------------------------

bool TfrmCombiEntrustTrade::eventFilter(QObject* o, QEvent* e)
{
    if ((o == BcLabelEdit1 || o == BcLabelEdit2) && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Digits, Backspace and Enter pass, as do keys without text such as the arrows. A point or
        // a minus sign does not, so only whole numbers can be typed.
        const bool passes = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
                            (t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9')) || t.isEmpty();
        if (!passes) {
            auto* edit = static_cast<QLineEdit*>(o);
            edit->setCursorPosition(edit->text().size());
            // Returning true swallows the key before the edit sees it.
            return true;
        }
    }
    return TKwForm::eventFilter(o, e);
}

void TfrmCombiEntrustTrade::ShowLoadingPicture()
{
    LoadBusyPicture(Image1);
}

void TfrmCombiEntrustTrade::resizeEvent(QResizeEvent* e)
{
    TKwForm::resizeEvent(e);
    // A resize can arrive while these controls do not exist yet.
    if (!Image1 || !KwTranWinControl1)
        return;
    // Centres the picture, across by the group box and down by the overlay: a 200-wide picture in
    // a 1,000-wide box starts at 400.
    Image1->move(int((grpCombiEntrust->width() - Image1->width()) / 2),
                 int((KwTranWinControl1->height() - Image1->height()) / 2));
}

}  // namespace orders
