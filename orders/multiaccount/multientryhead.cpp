/*
 * Builds and drives the input fields of the multi-account entry form: security, direction, account
 * strategy, trade strategy, amount and price. BuildHead and the buttons must exist before
 * WireHead, which connects them. InputOrder then decides the layout, the tab order and which
 * strategy picker is filled after which. LoadStrategyLists opens the queries, the pickers show
 * rows of kwqryStr, and lists of ids kept beside them turn a picked index into a strategy. Locks
 * freeze a checked field, are stored under Variant.LockSection and are restored by going through
 * ToggleLock again.
 */
#include "orders/multiaccount/multientryhead.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/kwutils.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/multiaccount/multientrustinfo.h"
#include "orders/multiaccount/strategylist.h"
#include "orders/services/entrust/entrustlock.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace orders::multiaccount {

namespace {

// The button's caption is the lock state itself: IsLocked compares the text with kUnlock, so a
// button offering to unlock marks a locked field. Changing a caption anywhere else would change
// the state.
const QString kLock = QStringLiteral("锁定");
const QString kUnlock = QStringLiteral("解锁");
// The widest row on the left is the account strategy with its two buttons, ending at 12 + 200 + 2
// + 20 + 2 + 36 = 272. A wider picker there would run into the right column at 274.
constexpr int kLeftColumn = 12, kRightColumn = 274, kGap = 4;

}  // namespace

TfrmMultiEntryHead::TfrmMultiEntryHead(QWidget* Owner, const TMultiEntryVariant& Variant_)
    : TfrmBaseDock(Owner), Variant(Variant_)
{
}

// ---- building -------------------------------------------------------------------------------

void TfrmMultiEntryHead::BuildHead(TBcStockCode* StockPicker, const QString& AmountUnit, const QString& PriceUnit)
{
    const auto lock = [this](QPushButton*& b, const char* name) {
        b = new QPushButton(kLock, pnlTop);
        // The object names are also the keys under which ToggleLock and LoadLockConfig store the
        // locks, so renaming a control loses its saved state.
        b->setObjectName(QString::fromLatin1(name));
        // Without focus the button stays out of the way when the operator tabs from field to
        // field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
        b->resize(36, 22);
    };
    const auto pick = [this](QToolButton*& b, const char* name) {
        b = new QToolButton(pnlTop);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        b->resize(20, 22);
    };
    // The caller creates the security picker; only its size is set here. Its object name, the key
    // of its stored value, has to come from the caller as well.
    bcStockCode = StockPicker;
    bcStockCode->resize(220, 22);
    lock(btnLockStockCode, "btnLockStockCode");
    bcEntrustDirection = new TBcEntrustDirection(pnlTop);
    bcEntrustDirection->setObjectName(QStringLiteral("bcEntrustDirection"));
    bcEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    bcEntrustDirection->AllowEmpty = false;
    bcEntrustDirection->DefaultSelect = true;
    bcEntrustDirection->CustomValue()->SetExclude(QStringLiteral("z,p,q"));
    bcEntrustDirection->resize(220, 22);
    lock(btnLockEntrustDir, "btnLockEntrustDir");
    const auto strategy = [this](TBaseControl*& p, const char* name, const QString& caption, const QString& type,
                                 QStringList* ids) {
        auto* picker = new TStrategyPicker(pnlTop);
        picker->setObjectName(QString::fromLatin1(name));
        picker->SetCaption(caption);
        picker->AllowEmpty = false;
        // type and ids are captured by value because the picker calls Fill long after this
        // function has returned. ids points at a member of the form, not at a local.
        picker->Fill = [this, type, ids](QStringList& items) { FillStrategyItems(type, ids, items); };
        picker->resize(200, 22);
        p = picker;
    };
    strategy(bcfundstr, "bcfundstr", QStringLiteral("账户策略"), QStringLiteral("1"), &AccountStrategyIds);
    pick(SpeedButton1, "SpeedButton1");
    lock(btnLockFundstr, "btnLockFundstr");
    strategy(bctradestr, "bctradestr", QStringLiteral("交易策略"), QStringLiteral("2"), &TradeStrategyIds);
    pick(SpeedButton2, "SpeedButton2");
    lock(btnLockTradeStr, "btnLockTradeStr");
    const auto edit = [this](TBcEdit*& e, const char* name, const QString& caption, const QString& unit) {
        e = new TBcEdit(pnlTop);
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        e->SetUnitVisible(true);
        e->SetUnitCaption(unit);
        e->ValueEdit()->SetKind(TKwEditKind::keNumeric);
        // Grouping commas can appear in the text, so TypedPrice reads it through
        // StrToFloatNoComma.
        e->ValueEdit()->CommaUsed = true;
        e->resize(200, 22);
    };
    edit(bcTradeInput, "bcTradeInput", QStringLiteral("委托总量"), AmountUnit);
    bcTradeInput->ValueEdit()->SetNumericPrec(0);
    bcTradeInput->SetValue(QStringLiteral("0"));
    edit(bcInputPrice, "bcInputPrice", QStringLiteral("限价价格"), PriceUnit);
    // The price starts hidden, and while it is hidden leaving the field triggers no check.
    bcInputPrice->hide();
    Label1 = new QLabel(QStringLiteral("0"), pnlTop);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->resize(120, 18);
}

void TfrmMultiEntryHead::BuildButtons(std::initializer_list<THeadButton> Buttons, int Top)
{
    // h.Button is the address of the pointer that receives the new button, which has to be filled
    // before WireHead uses it. Only the left edge and the texts differ; size and row are shared.
    for (const THeadButton& h : Buttons) {
        auto* b = new QPushButton(h.Caption, pnlTop);
        b->setObjectName(QString::fromLatin1(h.Name));
        b->setGeometry(h.Left, Top, 72, 24);
        *h.Button = b;
    }
}

void TfrmMultiEntryHead::WireHead()
{
    kwqryStr = new TKWQuery(this);
    kwqryFundStr = new TKWQuery(this);
    kwqryTradeStr = new TKWQuery(this);
    qryStrategySplit = new TKWQuery(this);
    // The pickers are refilled straight after the queries are opened, as in ReloadStrategyPickers,
    // so the rows have to be there when Open returns.
    for (TKWQuery* q : {kwqryStr, kwqryFundStr, kwqryTradeStr, qryStrategySplit})
        q->SetSyncReq(true);

    bcStockCode->OnValidate = Validating([this] { return bcStockCodeValidate(); });
    bcEntrustDirection->OnValidate = Validating([this] { return bcEntrustDirectionValidate(); });
    bcfundstr->OnChange = Guarded([this] { bcfundstrChange(); });
    bcfundstr->OnValidate = Validating([this] { return bcfundstrValidate(); });
    bctradestr->OnChange = Guarded([this] { bctradestrChange(); });
    bctradestr->OnValidate = Validating([this] { return bctradestrValidate(); });
    bcTradeInput->OnValidate = Validating([this] { return bcTradeInputValidate(); });
    bcInputPrice->OnValidate = Validating([this] { return bcInputPriceValidate(); });
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(btnMstr, &QPushButton::clicked, this, Guarded([this] { btnMstrClick(); }));
    connect(btnNo, &QPushButton::clicked, this, Guarded([this] { btnNoClick(); }));
    connect(btnCalc, &QPushButton::clicked, this, Guarded([this] { btnCalcClick(); }));
    connect(btnYes, &QPushButton::clicked, this, Guarded([this] { btnYesClick(); }));
    connect(btnsavestrs, &QPushButton::clicked, this, Guarded([this] { btnsavestrsClick(); }));
    connect(sbSetParam, &QPushButton::clicked, this, Guarded([this] { sbSetParamClick(); }));
    // Button and control are captured by value, since the click comes after the lambda's arguments
    // are gone.
    const auto locking = [this](QPushButton* b, QWidget* c) {
        connect(b, &QPushButton::clicked, this, Guarded([this, b, c] { ToggleLock(c, b); }));
    };
    locking(btnLockStockCode, bcStockCode);
    locking(btnLockEntrustDir, bcEntrustDirection);
    locking(btnLockFundstr, bcfundstr);
    locking(btnLockTradeStr, bctradestr);
    // The price is the head's last field: no later field checks it on its way, so leaving it does.
    connect(bcInputPrice->ValueEdit(), &TCustomKwEdit::OnExit, this, [this] {
        if (!Idle() && bcInputPrice->isVisible())
            bcInputPrice->Validate();
    });
    // The filter sits on the inner edits because they receive the key presses; HeadKeyFilter tells
    // amount and price apart by comparing these same objects.
    bcTradeInput->ValueEdit()->installEventFilter(this);
    bcInputPrice->ValueEdit()->installEventFilter(this);
}

void TfrmMultiEntryHead::ArrangeInputOrder()
{
    // The buttons beside a picker have no layout to hold them, so they are moved along each time
    // their picker moves. A picker with two buttons places the lock after the "..." button.
    const auto follow = [this](QWidget* picker) {
        const int right = picker->x() + picker->width() + 2;
        if (picker == bcfundstr) {
            SpeedButton1->move(right, picker->y());
            btnLockFundstr->move(right + SpeedButton1->width() + 2, picker->y());
        } else if (picker == bctradestr) {
            SpeedButton2->move(right, picker->y());
            btnLockTradeStr->move(right + SpeedButton2->width() + 2, picker->y());
        } else if (picker == bcStockCode) {
            btnLockStockCode->move(right, picker->y());
        } else if (picker == bcEntrustDirection) {
            btnLockEntrustDir->move(right, picker->y());
        }
    };
    // Rows start at 4 and advance by height plus gap, so controls 22 high sit at 4, 30, 56 and 82.
    const auto column = [&follow](int Left, std::initializer_list<QWidget*> Widgets) {
        int top = 4;
        for (QWidget* w : Widgets) {
            w->move(Left, top);
            follow(w);
            top += w->height() + kGap;
        }
    };
    // With order 1 the account strategy leads and the security follows; otherwise security and
    // direction come first. The array below must list the same sequence, or the tab key would jump
    // against the layout.
    if (InputOrder == 1) {
        column(kLeftColumn, {bcfundstr, bcStockCode});
        column(kRightColumn, {bcEntrustDirection, bctradestr, bcTradeInput, bcInputPrice});
    } else {
        column(kLeftColumn, {bcStockCode, bcEntrustDirection});
        column(kRightColumn, {bcfundstr, bctradestr, bcTradeInput, bcInputPrice});
    }
    Label1->move(bcTradeInput->x() + bcTradeInput->width() + 20, bcTradeInput->y() + 5);
    QWidget* const order[] = {InputOrder == 1 ? static_cast<QWidget*>(bcfundstr) : bcStockCode,
                              InputOrder == 1 ? static_cast<QWidget*>(bcStockCode) : bcEntrustDirection,
                              InputOrder == 1 ? static_cast<QWidget*>(bcEntrustDirection) : bcfundstr,
                              bctradestr,
                              bcTradeInput,
                              bcInputPrice};
    // Each call puts one widget behind its predecessor, so the pairs have to be set from the front
    // to the back of the chain.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

bool TfrmMultiEntryHead::HeadKeyFilter(QObject* Watched, QEvent* e)
{
    const bool amount = Watched == bcTradeInput->ValueEdit(), price = Watched == bcInputPrice->ValueEdit();
    // False hands the event on; anything but a key press in one of the two edits is left alone.
    if (!(amount || price) || e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Plus and minus step the value only from the number pad. From the main keys they fall through
    // to the character check below and are swallowed.
    const bool pad = k->modifiers() & Qt::KeypadModifier;
    if (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown ||
        (pad && (k->key() == Qt::Key_Plus || k->key() == Qt::Key_Minus))) {
        // Qt does not support exceptions passing through its event handling, so a failing step is
        // reported here.
        try {
            amount ? AmountKey(k->key()) : PriceKey(k->key());
        } catch (const std::exception& ex) {
            ShowMessage(QString::fromUtf8(ex.what()));
        }
        // Consumed even after a failure, so that the edit does not act on the key as well.
        return true;
    }
    // Keys without text, such as the arrows, pass; keys with text pass only as a digit, a point or
    // one of the editing keys named here. True swallows the key.
    const QString t = k->text();
    const bool allowed = t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return ||
                         k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Delete || t == u"." ||
                         (t.size() == 1 && t.at(0).isDigit());
    return !allowed;
}

// ---- showing ---------------------------------------------------------------------------------

void TfrmMultiEntryHead::showEvent(QShowEvent* e)
{
    TfrmBaseDock::showEvent(e);
    // Spontaneous events come from the window system, for instance when a minimised window
    // returns, and must not start the form again.
    if (shownOnce_ || e->spontaneous())
        return;
    // Set before FormShow, so that another show event arriving while it runs does not start it a
    // second time.
    shownOnce_ = true;
    FormShow();
}

void TfrmMultiEntryHead::ShowHead(int InputSequence)
{
    // Every value other than 1 counts as order 0, so the rest of the class has just two cases to
    // handle.
    InputOrder = InputSequence == 1 ? 1 : 0;
    ArrangeInputOrder();
    // In order 1 the account strategy is the first field and no earlier field would fill it. In
    // order 0 FillNextStrategyPicker fills it.
    if (InputOrder == 1) {
        bcfundstr->RefreshItems();
        if (!bcfundstr->Items().isEmpty())
            bcfundstr->SetItemIndex(0);
    }
    // Comes last, so that a stored account strategy replaces the first item selected above.
    LoadLockConfig();
}

QString TfrmMultiEntryHead::ReadEntryParameter(const QString& Section, const char* Key)
{
    QString value;
    try {
        // A store that is not there and a failed read both end as an empty text, so the caller
        // cannot tell them from an unset parameter.
        TMemStoreRef<IOperconfigure> params("Operconfigure");
        if (params.get())
            params->ReadValue(Section, QString::fromLatin1(Key), QString(), value);
    } catch (const KwError&) {
        value.clear();
    }
    return value.trimmed();
}

// ---- strategies -----------------------------------------------------------------------------

void TfrmMultiEntryHead::bcfundstrChange()
{
    // In order 1 the strategy is picked before the security is known; FillNextStrategyPicker
    // applies it later.
    if (InputOrder != 0)
        return;
    const int i = bcfundstr->ItemIndex();
    // The index is -1 while nothing is selected, and the id list must cover it before it is used.
    if (i < 0 || i >= AccountStrategyIds.size())
        return;
    AccountStrategyId = AccountStrategyIds.at(i).toInt();
    ApplyAccountStrategyOf(AccountStrategyId);
}

bool TfrmMultiEntryHead::bcfundstrValidate()
{
    // In order 1 the direction was or will be checked on its own turn; clearing its result makes
    // that check run anew for the chosen account strategy.
    if (InputOrder == 1) {
        bcEntrustDirection->ResetValidation();
        return true;
    }
    // In order 0 the trade strategy comes next. It is refilled by value, so the operator's choice
    // survives even if its place in the list has changed.
    RefillPicker(bctradestr, false);
    if (bctradestr->Items().isEmpty()) {
        ShowMessage(QStringLiteral("请维护交易策略"));
        return false;
    }
    // Called directly so that the trade strategy's settings are taken over even when the refill
    // left the same value selected.
    bctradestrChange();
    bctradestr->ResetValidation();
    return true;
}

bool TfrmMultiEntryHead::ReadSplitStrategy(RSPLITAMTSTRATEGY& s)
{
    // Reads the current row of kwqryTradeStr, so that query must already stand on the chosen trade
    // strategy.
    const QString split = kwqryTradeStr->Active() && !kwqryTradeStr->IsEmpty()
                              ? kwqryTradeStr->FieldByName(QStringLiteral("l_splamtstr_id")).AsString().trimmed()
                              : QString();
    // No split strategy is a valid choice: s is reset, HasSplit included, and the call succeeds.
    if (split.isEmpty() || split == u"0") {
        s = RSPLITAMTSTRATEGY();
        return true;
    }
    // The trade strategy's l_splamtstr_id is matched against L_STRATEGY_ID of the split query, not
    // against the column of its own name. Locate also moves the query to the row that the reads
    // below depend on; if it fails, s is left as it was.
    if (!qryStrategySplit->Active() || qryStrategySplit->IsEmpty() ||
        !qryStrategySplit->Locate(QStringLiteral("L_STRATEGY_ID"), split.toInt())) {
        ShowMessage(QStringLiteral("交易策略对应的拆单策略异常"));
        return false;
    }
    const auto text = [this](const char* f) { return qryStrategySplit->FieldByName(QString::fromLatin1(f)).AsString(); };
    const auto number = [this](const char* f) { return qryStrategySplit->FieldByName(QString::fromLatin1(f)).AsFloat(); };
    s.HasSplit = true;
    s.l_splamtstr_id = qryStrategySplit->FieldByName(QStringLiteral("l_splamtstr_id")).AsInteger();
    s.l_strategy_id = qryStrategySplit->FieldByName(QStringLiteral("l_strategy_id")).AsInteger();
    s.c_splittype = text("c_splittype");
    s.c_fairsplit = text("c_fairsplit");
    s.en_fairsplit = number("en_fairsplit");
    s.c_gpsplit = text("c_gpsplit");
    s.en_gpsplit = number("en_gpsplit");
    s.c_zqsplit = text("c_zqsplit");
    s.en_zqsplit = number("en_zqsplit");
    s.c_jjsplit = text("c_jjsplit");
    s.en_jjsplit = number("en_jjsplit");
    s.c_qzsplit = text("c_qzsplit");
    s.en_qzsplit = number("en_qzsplit");
    return true;
}

bool TfrmMultiEntryHead::ReadTypedSecurity(const QString& Word,
                                           const std::function<void(const QString& Inter, const RStockinfo& S)>& Read)
{
    const QString inter = bcStockCode->GetInterCode();
    // Three failures are told apart: nothing typed, a code the picker could not resolve, and a
    // resolved code the stock store does not hold. Word names the kind of security in each
    // message.
    if (bcStockCode->GetStockCode().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("请输入") + Word + QStringLiteral("代码。"));
        return false;
    }
    if (inter.isEmpty()) {
        ShowMessage(QStringLiteral("请输入正确的") + Word + QStringLiteral("代码。"));
        return false;
    }
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() ? stocks->GetStock(inter) : nullptr;
    // A record with an empty InterCode counts as not found.
    if (!s || GbkDecode(s->InterCode).isEmpty()) {
        ShowMessage(Word + QStringLiteral("代码不存在."));
        return false;
    }
    // Runs while stocks is still in scope, as the record was obtained through it. Read should copy
    // what it wants to keep and not hold on to the reference.
    Read(inter, *s);
    return true;
}

void TfrmMultiEntryHead::RefreshUnitsTradeDays(const QString& AssetKind)
{
    QStringList items;
    TMemStoreRef<IAsset> assets("Asset");
    if (assets.get())
        assets->FillAssets(items, QString(), QStringLiteral("1"), AssetKind, QString(), QString());
    QStringList ids;
    // Items start with the unit's id, followed by a bar; the ids "3|..." and "8|..." are passed on
    // as "3,8". Without the store the text is empty.
    for (const QString& item : items)
        ids << item.section(QLatin1Char('|'), 0, 0);
    RefreshAssetDay(ids.join(QLatin1Char(',')), false);
}

bool TfrmMultiEntryHead::FillNextStrategyPicker()
{
    // Makes up for bcfundstrChange, which does nothing in order 1. It comes before the refill so
    // that the next picker is filled with the account strategy already applied.
    if (InputOrder == 1 && bcfundstr->ItemIndex() >= 0 && bcfundstr->ItemIndex() < AccountStrategyIds.size()) {
        AccountStrategyId = AccountStrategyIds.at(bcfundstr->ItemIndex()).toInt();
        ApplyAccountStrategyOf(AccountStrategyId);
    }
    TBaseControl* next = InputOrder == 1 ? bctradestr : bcfundstr;
    // Keeps the position, unlike bcfundstrValidate, which keeps the value.
    RefillPicker(next, true);
    if (next->Items().isEmpty()) {
        ShowMessage(InputOrder == 1 ? QStringLiteral("请维护交易策略") : QStringLiteral("请维护账户策略"));
        return false;
    }
    // The change handlers are called directly, so the head takes over the selection even if the
    // index stayed the same.
    if (next == bcfundstr)
        bcfundstrChange();
    else
        bctradestrChange();
    // Forces a new check when the operator reaches the field, because its list has just been
    // rebuilt.
    next->ResetValidation();
    return true;
}

void TfrmMultiEntryHead::ReloadStrategyPickers()
{
    // Must come first: the pickers' Fill reads the rows of kwqryStr, so refreshing them earlier
    // would show the old strategies again.
    LoadStrategyLists();
    if (!bcfundstr->Items().isEmpty()) {
        // Clearing the items drops the selection, so the value is saved before and set again after
        // the refill.
        const QString value = bcfundstr->GetValue();
        bcfundstr->ClearItems();
        bcfundstr->RefreshItems();
        bcfundstr->SetValue(value);
    }
    if (bctradestr->ItemIndex() >= 0) {
        const QString value = bctradestr->GetValue();
        bctradestr->ClearItems();
        bctradestr->RefreshItems();
        bctradestr->SetValue(value);
        if (bctradestr->ItemIndex() > 0) {
            bctradestr->ResetValidation();
            bctradestr->Validate();
        }
    }
}

bool TfrmMultiEntryHead::CheckTypedAmount(TAmountFault Fault, const QString& Mode, int Unit, bool AutoUnit, bool IsBuy,
                                          const std::function<double()>& Saleable, double& Value)
{
    bool adjusted = false;
    // Fault may lower Value through its reference and reports this in adjusted; the checks below
    // and the caller then see the lowered amount.
    const QString fault = Fault(Mode, Value, Unit, AutoUnit, adjusted);
    if (adjusted) {
        // The field has to show what will really be used, and the changed text makes its earlier
        // validation stale.
        bcTradeInput->ValueEdit()->SetAsFloat(Value);
        bcTradeInput->ResetValidation();
    }
    if (!fault.isEmpty()) {
        ShowMessage(fault);
        return false;
    }
    // Only mode "1" holds an amount that can be compared with the saleable total; the other modes
    // hold ratios. Saleable is a function so that the total is worked out only for such sales.
    if (Mode == u"1" && !IsBuy) {
        const QString question = OverSaleQuestion(Value, Saleable());
        if (!question.isEmpty() && !AskYesNo(question))
            return false;
    }
    return true;
}

void TfrmMultiEntryHead::LoadStrategyLists()
{
    const QString scope = StrategyFilterText(kScopeTradable);
    const auto run = [this](TKWQuery* q, const QString& sql) {
        // The order matters: the new text has to be set before its filter values are bound, and
        // they must be bound before Open runs the query.
        q->Close();
        q->SetSQLText(sql);
        BindStrategyFilter(*q, QString(), OperatorNo, CompanyNo, Variant.EffectType);
        q->Open();
    };
    OpenStrategyList(*kwqryStr, kScopeTradable, QString(), Variant.EffectType, OperatorNo, CompanyNo);
    // The strategy types are '1' for accounts, '2' for trading and '3' for splitting. The first
    // two match the types BuildHead gives the pickers, and each query ends in "and" so that the
    // shared scope text can follow.
    run(kwqryFundStr, QStringLiteral("select tsr.l_strategy_no, t.l_fundstr_id, t.l_strategy_id, t.l_fund_id, t.l_asset_id, "
                                     "t.en_normal_weight, t.en_real_weight from TSTRATEGYS tsr, TFUNDSTRATEGY t where "
                                     "tsr.l_strategy_id = t.l_strategy_id and tsr.c_strategy_type = '1' and ") +
                          scope + QStringLiteral(" order by tsr.l_strategy_no"));
    // Variant.TradeRuleExtraColumns is placed right after the last column, so a text that is not
    // empty has to start with a comma.
    run(kwqryTradeStr,
        QStringLiteral("select tsr.l_strategy_no, t.l_tradestr_id, t.l_strategy_id, t.vc_amount_mode, t.vc_price_mode, "
                       "t.vc_amount_distru, t.en_amount_max, t.vc_amount_hangqin, t.vc_price_shanghai, "
                       "t.vc_price_shenzhen, t.vc_price_hangqin, t.l_splamtstr_id") +
            Variant.TradeRuleExtraColumns +
            QStringLiteral(" from TSTRATEGYS tsr, TTRADESTRATEGY t where tsr.l_strategy_id = t.l_strategy_id and "
                           "tsr.c_strategy_type = '2' and ") +
            scope + QStringLiteral(" order by tsr.l_strategy_no"));
    run(qryStrategySplit,
        QStringLiteral("select t.l_splamtstr_id, t.l_strategy_id, t.c_splittype, t.c_fairsplit, t.en_fairsplit, "
                       "t.c_gpsplit, t.en_gpsplit, t.c_zqsplit, t.en_zqsplit, t.c_jjsplit, t.en_jjsplit, t.c_qzsplit, "
                       "t.en_qzsplit from TSPLITAMTSTRATEGY t join TSTRATEGYS tsr on tsr.l_strategy_id = t.l_strategy_id "
                       "where tsr.c_strategy_type = '3' and ") +
            scope + QStringLiteral(" order by tsr.l_strategy_no"));
}

void TfrmMultiEntryHead::FillStrategyItems(const QString& Type, QStringList* Ids, QStringList& Items)
{
    // Ids and Items grow in pairs, so index i of the picker finds its strategy at Ids[i]. Only Ids
    // is cleared here; Items has to arrive empty or the two would drift apart.
    Ids->clear();
    if (!kwqryStr->Active())
        return;
    // This affects the displayed text alone; Ids receives l_strategy_id in both cases.
    const QString lead = Variant.PickerItemByNumber ? QStringLiteral("l_strategy_no") : QStringLiteral("l_strategy_id");
    for (kwqryStr->First(); !kwqryStr->Eof(); kwqryStr->Next())
        if (kwqryStr->FieldByName(QStringLiteral("c_strategy_type")).AsString() == Type) {
            *Ids << kwqryStr->FieldByName(QStringLiteral("l_strategy_id")).AsString();
            Items << kwqryStr->FieldByName(lead).AsString() + QLatin1Char('|') +
                         kwqryStr->FieldByName(QStringLiteral("vc_strategy_name")).AsString();
        }
}

void TfrmMultiEntryHead::RefillPicker(TBaseControl* Picker, bool KeepIndex)
{
    // Index and value are both read before the refresh, which may change them.
    const int index = Picker->ItemIndex();
    const QString value = Picker->GetValue();
    Picker->RefreshItems();
    // An empty list is left without a selection; the callers check for it and tell the operator.
    if (Picker->Items().isEmpty())
        return;
    if (KeepIndex) {
        // An index beyond the new list falls back to the first item: index 2 in a list that shrank
        // to two items becomes 0.
        Picker->SetItemIndex(index >= 0 && index < Picker->Items().size() ? index : 0);
    } else {
        Picker->SetValue(value);
        // The old value is no longer offered, so the first item is taken in its place.
        if (Picker->ItemIndex() < 0)
            Picker->SetItemIndex(0);
    }
}

double TfrmMultiEntryHead::TypedPrice() const
{
    return StrToFloatNoComma(bcInputPrice->GetValue());
}

void TfrmMultiEntryHead::ShowMessage(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
}

bool TfrmMultiEntryHead::AskYesNo(const QString& Text)
{
    return ShowYesNoBox(2, Text, QStringLiteral("提示"));
}

// ---- locks ----------------------------------------------------------------------------------

bool TfrmMultiEntryHead::IsLocked(QPushButton* Button) const
{
    return Button->text() == kUnlock;
}

QString TfrmMultiEntryHead::LockValue(QWidget* Control) const
{
    // The internal code is used instead of the typed text because LoadLockConfig restores the
    // security with SetInterCode.
    if (Control == bcStockCode)
        return bcStockCode->GetInterCode();
    // The cast is unchecked: every lockable control except the security picker must be a
    // TBaseControl.
    return static_cast<TBaseControl*>(Control)->GetValue();
}

QString TfrmMultiEntryHead::LockCaption(QWidget* Control) const
{
    if (Control == bcStockCode)
        return QStringLiteral("输入正确的证券代码");
    return QStringLiteral("选择") + static_cast<TBaseControl*>(Control)->Caption();
}

// Switches between locked and open, then stores "1" for an enabled control or "0" for a disabled
// one under the button's name. The value follows under the control's name, but only if the state
// was written.
void TfrmMultiEntryHead::ToggleLock(QWidget* Control, QPushButton* Button)
{
    if (IsLocked(Button)) {
        Button->setText(kLock);
        Control->setEnabled(true);
    } else if (!LockValue(Control).isEmpty()) {
        auto* checked = dynamic_cast<TKwValidating*>(Control);
        if (checked) {
            // Discards an earlier result, so the value is checked as it stands now and not as it
            // was when last left.
            checked->ResetValidation();
            // A value that fails stays editable, and the early return keeps the stored state and
            // value as they were.
            if (!checked->Validate())
                return;
        }
        Button->setText(kUnlock);
        Control->setEnabled(false);
    } else {
        ShowMessage(QStringLiteral("请") + LockCaption(Control) + QStringLiteral("后再锁定!"));
    }
    // The state is kept even when nothing was locked, as the operator last left it.
    if (WriteLockConfig(Variant.LockSection, Button->objectName(),
                        Control->isEnabled() ? QStringLiteral("1") : QStringLiteral("0")))
        WriteLockConfig(Variant.LockSection, Control->objectName(), LockValue(Control));
    // Focus moves on only after locking, because a disabled control cannot take input. With the
    // trade strategy locked as well, leaving the account strategy goes straight to the amount.
    if (!IsLocked(Button))
        return;
    if (Control == bcStockCode)
        bcEntrustDirection->SetFocus();
    else if (Control == bcEntrustDirection)
        bcfundstr->SetFocus();
    else if (Control == bcfundstr && IsLocked(btnLockTradeStr))
        bcTradeInput->SetFocus();
    else if (Variant.CalcAfterTradeLock && Control == bctradestr && !bcTradeInput->isVisible())
        btnCalc->setFocus();
}

void TfrmMultiEntryHead::LoadLockConfig()
{
    // In the order of entry: a direction is checked against the security restored before it.
    const std::pair<QWidget*, QPushButton*> locks[] = {{bcStockCode, btnLockStockCode},
                                                       {bcEntrustDirection, btnLockEntrustDir},
                                                       {bcfundstr, btnLockFundstr},
                                                       {bctradestr, btnLockTradeStr}};
    for (const auto& [input, button] : locks) {
        // A lock without a stored value (another form's file, a key never written) has
        // nothing to restore.
        const QString value = ReadLockedValue(Variant.LockSection, button->objectName(), input->objectName());
        if (value.isEmpty())
            continue;
        if (input == bcStockCode) {
            bcStockCode->SetInterCode(value);
        } else {
            auto* picker = static_cast<TBaseControl*>(input);
            // A value can only be matched against loaded items, and some pickers are still empty
            // at this point.
            if (picker->Items().isEmpty())
                picker->RefreshItems();
            picker->SetValue(value);
        }
        // Locks only if the control really took the value; a strategy that is no longer offered
        // leaves its field open. The second test matters because ToggleLock would open a field
        // that is already locked. Going through ToggleLock also validates the restored value.
        if (LockValue(input) == value && !IsLocked(button))
            ToggleLock(input, button);
    }
}

}  // namespace orders::multiaccount
