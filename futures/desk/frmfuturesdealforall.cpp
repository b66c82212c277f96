/*
 * Builds the enhanced futures order ticket and fits it to the entrust kind chosen in
 * bcdctnryEntrustType. The constructor creates the controls, connects them and reads the
 * operator's presets; FormShow then fills the lists, applies the presets and sets ready_, before
 * which edits do not refresh the balance and margin. On a change of kind,
 * bcdctnryEntrustTypeChange drops the earlier validation results, takes visibility and captions
 * from EnhancedKindLayout and has PlaceByKind set the positions. Positions are fixed pixels rather
 * than layouts inside the panels, so a control that appears or changes height needs the placing
 * methods to run again.
 */
#include "futures/desk/frmfuturesdealforall.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/controls/kwupdown.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "futures/desk/enhancedrules.h"
#include "futures/desk/frmfutureparammain.h"
#include "futures/desk/frmfuturesdealmain.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/holdings/futureholdings.h"
#include "futures/services/frmfuturereadinfo.h"
#include "futures/services/frmfuturetrendform.h"
#include "futures/services/kwkeypad.h"
#include "orders/services/entrust/entrustlock.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <cmath>

namespace futures {

namespace {

using singleentrust::Guarded;
using singleentrust::Revalidate;
using singleentrust::Validating;

const QString kLock = QStringLiteral("锁定");
const QString kUnlock = QStringLiteral("解锁");
// Sizes are in pixels. A one-row control and the gap below it take kRowHeight + kGap = 22 + 5 =
// 27, so rows starting at kTop stand at 12, 39, 66, 93 and so on.
constexpr int kRowHeight = 22;
constexpr int kTop = 12;
constexpr int kGap = 5;
constexpr int kPickerWidth = 190;
constexpr int kEditWidth = 170;

QString Param(const QString& Key)
{
    return FutureEntryParam(Key);
}

// Counts and ticks of the presets may carry thousands separators.
int CountParam(const QString& Key)
{
    // A preset that is empty or not a whole number counts as 0: "1,200" gives 1200, while "" and
    // "1.5" both give 0. A caller therefore cannot tell a missing preset from a stored zero.
    bool ok = false;
    const int n = RemoveCommas(Param(Key)).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Like the helpers below, it returns a control owned by its parent and still at the parent's
// origin; the caller places it. Qt::NoFocus leaves the keyboard focus in the field being edited
// when the button is clicked, so locking a field or taking a preset amount does not by itself move
// the focus.
QPushButton* SmallButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::NoFocus);
    b->resize(40, kRowHeight);
    return b;
}

QSpinBox* Arrows(QWidget* parent, const char* name)
{
    auto* s = new TKwUpDown(parent);
    s->setObjectName(QLatin1String(name));
    s->setFocusPolicy(Qt::NoFocus);
    s->setFixedSize(17, kRowHeight);
    // The spin box serves as a pair of arrows, not as a number. From 0, one step gives 1 or -1,
    // which the handler in BindEvents reads as the direction before it puts the value back to 0.
    s->setRange(-1, 1);
    s->setValue(0);
    return s;
}

TBcEdit* Edit(QWidget* parent, const char* name, const QString& caption, const QString& unit, TKwEditKind kind,
              const QString& text, int width = kEditWidth)
{
    auto* e = new TBcEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetCaption(caption);
    // An empty unit hides the unit label altogether, so a caller passes QString() for a field
    // without one.
    e->SetUnitVisible(!unit.isEmpty());
    e->SetUnitCaption(unit);
    e->ValueEdit()->SetKind(kind);
    e->resize(width, kRowHeight);
    // An empty text leaves the edit as it was created; SetValue is not called with an empty
    // string.
    if (!text.isEmpty())
        e->SetValue(text);
    return e;
}

TBcDictionary* Picker(QWidget* parent, const char* name, const QString& caption, int width = kPickerWidth)
{
    auto* d = new TBcDictionary(parent);
    d->setObjectName(QLatin1String(name));
    d->SetCaption(caption);
    d->resize(width, kRowHeight);
    return d;
}

TKwDateTimePicker* TimePicker(QWidget* parent, const char* name)
{
    auto* t = new TKwDateTimePicker(parent);
    t->setObjectName(QLatin1String(name));
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // Starts at 00:00:00 instead of at whatever time the control has by default, so an untouched
    // picker shows a known value.
    t->setTime(QTime(0, 0));
    t->resize(110, kRowHeight);
    return t;
}

// A width of 0 makes a label that takes no room; lbl1 and lbl2 are built that way.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int width = 56)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->resize(width, kRowHeight);
    return l;
}

}  // namespace

// Reads the presets of the enhanced orders from the operator's parameters into a plain value. The
// result is a snapshot: parameters saved later do not reach it until Read is called again, which
// LoadParams does for the ticket.
TFuturePlusParams TFuturePlusParams::Read()
{
    TFuturePlusParams p;
    p.chkPlusExpand = Param(QStringLiteral("chkPlusExpand")) == QLatin1String("1");
    p.bdtPlusType = Param(QStringLiteral("bdtPlusType"));
    // Derives the keys of one opening or closing condition from its stem. For "sBuyKC" the trigger
    // is "sBuyKCTrigger", the relation is the bare "sBuyKC" and the order price is "sBuyKCTPrice".
    const auto condition = [](TCondition& c, const char* key) {
        const QString k = QLatin1String(key);
        c.Trigger = Param(k + QStringLiteral("Trigger"));
        c.Times = CountParam(k + QStringLiteral("Times"));
        c.Relation = Param(k);
        c.OrderPrice = Param(k + QStringLiteral("TPrice"));
        // The ticks use the same stem with the leading letter exchanged: mid(1) turns "sBuyKC"
        // into "BuyKC", and the key becomes "iBuyKC". A stem must therefore begin with exactly one
        // prefix letter.
        c.Ticks = CountParam(QStringLiteral("i") + k.mid(1));
    };
    condition(p.BuyKC, "sBuyKC");
    condition(p.SaleKC, "sSaleKC");
    condition(p.BuyPC, "sBuyPC");
    condition(p.SalePC, "sSalePC");
    // The times key of a condition is "i...Times": iBuyKCTimes beside sBuyKCTrigger.
    for (auto [c, key] : {std::pair<TCondition*, const char*>{&p.BuyKC, "iBuyKCTimes"},
                          {&p.SaleKC, "iSaleKCTimes"},
                          {&p.BuyPC, "iBuyPCTimes"},
                          {&p.SalePC, "iSalePCTimes"}})
        c->Times = CountParam(QLatin1String(key));
    // Here the stem carries no prefix, and the lambda adds "s" for texts and "i" for counts.
    // "ZYBuy" gives "sZYBuyTrigger", "iZYBuyTimes", "sZYBuyTPrice" and "iZYBuy". Passing a stem
    // that already has its prefix would read keys that do not match.
    const auto exit = [](TExit& e, const char* stem) {
        const QString k = QLatin1String(stem);  // "ZYBuy" ...
        e.Trigger = Param(QStringLiteral("s") + k + QStringLiteral("Trigger"));
        e.Times = CountParam(QStringLiteral("i") + k + QStringLiteral("Times"));
        e.Price = Param(QStringLiteral("s") + k + QStringLiteral("TPrice"));
        e.Ticks = CountParam(QStringLiteral("i") + k);
    };
    exit(p.ZYBuy, "ZYBuy");
    exit(p.ZYSale, "ZYSale");
    exit(p.ZSBuy, "ZSBuy");
    exit(p.ZSSale, "ZSSale");
    return p;
}

// The order of the steps matters. setupUi must come first, because BindEvents reaches into the
// controls it makes and the read form needs pnlread as its parent. Connecting after building also
// means that the starting values set in setupUi run none of these handlers. The presets are read
// here but applied to the controls in FormShow.
TfrmFuturesDealForAll::TfrmFuturesDealForAll(QWidget* Desk, TfrmFutureTrendForm* Panel, TfrmFutureEntrustViewRoot* Entrusts,
                                             TfrmPreEntrust* Monitor)
    : TFutureTicketForm(Desk, QStringLiteral("TfrmFuturesDealForAll")), panel_(Panel), entrusts_(Entrusts), monitor_(Monitor)
{
    setObjectName(QStringLiteral("frmFuturesDealForAll"));
    SetCaption(QStringLiteral("增强交易"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    setupUi();
    BindEvents();
    ReadInfo = CreateFutureReadInfoForm(pnlread);
    pnlread->setFixedWidth(252);
    pnlread->hide();
    LoadParams();
    Valid.Reset();
    accountMode_ = GetCompanyAccountMode();
    // The price cache before the first contract, as the batch form has it.
    PriceCache = {};
    PriceCache[0] = 2300, PriceCache[1] = 1900, PriceCache[6] = 1, PriceCache[7] = 1;
    PriceCache[3] = 2110, PriceCache[4] = 2100, PriceCache[5] = 2105, PriceCache[8] = 0;
    closeTypeCode_ = QStringLiteral("1");
    lastOpenClose_ = QStringLiteral("K");
    Order.PriceType = QStringLiteral("2");
}

TfrmFuturesDealForAll::~TfrmFuturesDealForAll() = default;

// Creates the controls and their panels but binds no events. Three panels are under layouts: the
// strip with the kind on top, the input column and the right column. The inputs inside them have
// no layout and get their places from PlaceLeftColumn and PlaceByKind, except for the few moved or
// given a geometry here.
void TfrmFuturesDealForAll::setupUi()
{
    resize(770, 250);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    pnlEntrustType = new TPanel(Client());
    pnlEntrustType->setObjectName(QStringLiteral("pnlEntrustType"));
    pnlEntrustType->setFixedHeight(30);
    pnlMain = new TPanel(Client());
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    outer->addWidget(pnlEntrustType);
    outer->addWidget(pnlMain, 1);

    bcdctnryEntrustType = Picker(pnlEntrustType, "bcdctnryEntrustType", QStringLiteral("数据字典"), 230);
    bcdctnryEntrustType->DictionaryNo = QStringLiteral("60101");
    bcdctnryEntrustType->CustomValue()->SetInclude(QStringLiteral("2,3,4,5,6,7,8,9"));
    bcdctnryEntrustType->move(10, 4);
    btnLockEntrustType = SmallButton(pnlEntrustType, "btnLockEntrustType", kLock);
    btnLockEntrustType->move(245, 4);
    sbSetParam = SmallButton(pnlEntrustType, "sbSetParam", QStringLiteral("参数定制"));
    sbSetParam->resize(72, kRowHeight);
    sbSetParam->move(300, 4);

    auto* row = new QHBoxLayout(pnlMain);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    pnlLeft = new TPanel(pnlMain);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    // The minimum of 470 and the 300 of the condition panel add up to the form's width of 770.
    // pnlread comes on top of that with 252, but the constructor hides it, and a hidden widget
    // takes no room in the layout.
    pnlLeft->setMinimumWidth(470);
    pnlOther = new TPanel(pnlMain);
    pnlOther->setObjectName(QStringLiteral("pnlOther"));
    pnlOther->setFixedWidth(300);
    pnlread = new TPanel(pnlMain);
    pnlread->setObjectName(QStringLiteral("pnlread"));
    // "确定" and "重置" stay below the condition panel, also where a kind hides it.
    auto* rightColumn = new QWidget(pnlMain);
    rightColumn->setObjectName(QStringLiteral("pnlRightColumn"));
    auto* column = new QVBoxLayout(rightColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pnlConfirm = new TPanel(rightColumn);
    pnlConfirm->setObjectName(QStringLiteral("pnlConfirm"));
    pnlConfirm->setFixedSize(300, 32);
    // pnlOther was created under pnlMain and moves to the right column here, so that it and the
    // buttons share one vertical layout.
    pnlOther->setParent(rightColumn);
    column->addWidget(pnlOther, 1);
    // When a kind hides pnlOther, this spacer takes over the free height and holds pnlConfirm at
    // the bottom; without it the button panel would no longer be pinned there.
    column->addStretch();
    column->addWidget(pnlConfirm);
    row->addWidget(pnlLeft, 1);
    row->addWidget(rightColumn);
    row->addWidget(pnlread);
    QWidget* p = pnlLeft;

    bcInvestType = Picker(p, "bcInvestType", QStringLiteral("投资类型"));
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    bcInvestType->CustomValue()->SetInclude(QStringLiteral("a,b"));
    bclockInvestType = SmallButton(p, "bclockInvestType", kLock);
    BcFund1 = new TBcFund(p);
    BcFund1->setObjectName(QStringLiteral("bcFund1"));
    BcFund1->SetCaption(QStringLiteral("账    户"));
    BcFund1->MarketLimit = QStringLiteral("3,4,7,9");
    BcFund1->RightLimit = TRightLimit::rlOperate;
    BcFund1->resize(kPickerWidth, kRowHeight);
    bcLockFund1 = SmallButton(p, "bcLockFund1", kLock);
    BcAsset1 = new TBcAsset(p);
    BcAsset1->setObjectName(QStringLiteral("BcAsset1"));
    BcAsset1->SetCaption(QStringLiteral("单    元"));
    BcAsset1->RightLimit = TRightLimit::rlOperate;
    BcAsset1->resize(kPickerWidth, kRowHeight);
    BcLockAsset1 = SmallButton(p, "BcLockAsset1", kLock);
    BcStockCode1 = new TBcStockCode(p);
    BcStockCode1->setObjectName(QStringLiteral("BcStockCode1"));
    BcStockCode1->SetCaptionCode(QStringLiteral("合约代码"));
    BcStockCode1->SetCaptionName(QStringLiteral("合约名称"));
    BcStockCode1->StockSelecterType = TStockSelecterType::sstStockQH;
    BcStockCode1->UseHotKey = true;
    // The search button stays off until FormShow sets it from the chkKeyboard preset.
    BcStockCode1->SetSearchBtnVisible(false);
    BcStockCode1->resize(kPickerWidth, 2 * kRowHeight);
    BcLockStockCode1 = SmallButton(p, "BcLockStockCode1", kLock);
    lblBuySale = Label(p, "lblBuySale", QStringLiteral("买    卖:"));
    kwrbBuy = new TKwRadioButton(QStringLiteral("买[B]"), p);
    kwrbBuy->setObjectName(QStringLiteral("kwrbBuy"));
    kwrbBuy->resize(60, kRowHeight);
    kwrbSale = new TKwRadioButton(QStringLiteral("卖[S]"), p);
    kwrbSale->setObjectName(QStringLiteral("kwrbSale"));
    kwrbSale->resize(60, kRowHeight);
    BcLockEntrustDirection1 = SmallButton(p, "BcLockEntrustDirection1", kLock);
    bcdctnryPK = Picker(p, "bcdctnryPK", QStringLiteral("开    平"));
    bcdctnryPK->DictionaryNo = QStringLiteral("60100");
    bcdctnryPK->CustomValue()->SetInclude(QStringLiteral("K,P,J"));
    btnLockPK = SmallButton(p, "btnLockPK", kLock);

    edtEntrustPrice = Edit(p, "edtEntrustPrice", QStringLiteral("委托价格"), QStringLiteral("点"), TKwEditKind::keNumeric,
                           QStringLiteral("0"));
    edtEntrustPrice->SetEditStyle(TEditStyle::esFrozen);
    udPrice = Arrows(p, "udPrice");
    btnLastPrice = SmallButton(p, "btnLastPrice", QStringLiteral("市价"));
    edtEntrustAmount = Edit(p, "edtEntrustAmount", QStringLiteral("委托数量"), QStringLiteral("手"), TKwEditKind::keInteger,
                            QStringLiteral("0"));
    // Its own bound would speak before the check's; the check bounds it.
    edtEntrustAmount->ValueEdit()->SetMax(1e15);
    UpDown5 = Arrows(p, "UpDown5");
    btnAllAmount = SmallButton(p, "btnAllAmount", QStringLiteral("全部"));
    btnAllAmount->hide();  // the fly-out's "全部" stands for it
    // The amount fly-out is a panel with three buttons stacked at 0, 22 and 44. Folded, it is 40
    // by 22 and shows "全部" alone. Since a child is clipped to its parent, unfolding takes both
    // showing the other two buttons and growing the panel to 3 * 22 = 66.
    pnlAmount = new TPanel(p);
    pnlAmount->setObjectName(QStringLiteral("pnlAmount"));
    btnAmount_All = SmallButton(pnlAmount, "btnAmount_All", QStringLiteral("全部"));
    btnAmount_2 = SmallButton(pnlAmount, "btnAmount_2", QStringLiteral("1/2"));
    btnAmount_3 = SmallButton(pnlAmount, "btnAmount_3", QStringLiteral("1/3"));
    // With mouse tracking on, the buttons get move events while no mouse button is pressed, and
    // the event filter installed in BindEvents receives them too.
    for (QPushButton* b : {btnAmount_All, btnAmount_2, btnAmount_3})
        b->setMouseTracking(true);
    btnAmount_2->move(0, kRowHeight);
    btnAmount_3->move(0, 2 * kRowHeight);
    btnAmount_2->hide();
    btnAmount_3->hide();
    pnlAmount->resize(40, kRowHeight);
    edtdeposit = Edit(p, "edtdeposit", QStringLiteral("保 证 金"), QStringLiteral("元"), TKwEditKind::keCurrency,
                      QStringLiteral("0.00"));
    edtBalance = Edit(p, "edtBalance", QStringLiteral("合约市值"), QStringLiteral("元"), TKwEditKind::keCurrency,
                      QStringLiteral("0.00"));
    // Both amounts are results for display: read-only and without focus, so Tab and clicks pass
    // them by. Two decimals are fixed here, while the unit caption may change in FormShow.
    for (TBcEdit* e : {edtdeposit, edtBalance}) {
        e->SetReadOnly(true);
        e->ValueEdit()->SetNumericPrec(2);
        e->ValueEdit()->setFocusPolicy(Qt::NoFocus);
    }
    BuildConditionInputs();

    btnYes = new TKwBitBtn(QStringLiteral("确定"), pnlConfirm);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnYes->ZEditMode = TKwEditMode::emValidFrame;
    btnYes->setGeometry(108, 3, 72, 26);
    btnNo = new QPushButton(QStringLiteral("重置"), pnlConfirm);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    btnNo->setGeometry(188, 3, 72, 26);

    kwKey = new TKwKeyPad(this);
    kwKey->setObjectName(QStringLiteral("kwKey"));
    kwKey->SetKeyPadKind(TKeyPadKind::kpkPrice);
    kwKey->SetKeyNumPerLine(4);
    kwkypdAmount = new TKwKeyPad(this);
    kwkypdAmount->setObjectName(QStringLiteral("kwkypdAmount"));
    kwkypdAmount->SetKeyPadKind(TKeyPadKind::kpkAmount);
    kwkypdAmount->SetKeyNumPerLine(4);

    // Lock and unlock come from the desk's Ctrl+Alt keys; no shortcut of their own.
    actCtrlAltL = new QAction(this);
    actCtrlAltL->setObjectName(QStringLiteral("actCtrlAltL"));
    actCtrlAltU = new QAction(this);
    actCtrlAltU->setObjectName(QStringLiteral("actCtrlAltU"));
    addAction(actCtrlAltL);
    addAction(actCtrlAltU);
}

// Creates the inputs that some kinds need and others do not. The triggers, the floating stop and
// the trigger time belong to pnlLeft; the conditions, exit prices, trigger price and time window
// belong to pnlOther. All of them exist for the whole life of the form, and a change of kind shows
// or hides them, so code may use their pointers under any kind.
void TfrmFuturesDealForAll::BuildConditionInputs()
{
    QWidget* p = pnlLeft;
    bcdtZYTrigger = Edit(p, "bcdtZYTrigger", QStringLiteral("止盈触发"), QString(), TKwEditKind::keNumeric,
                         QStringLiteral("0"));
    udZYTrigger = Arrows(p, "udZYTrigger");
    btnOtherZYPriceDiff = SmallButton(p, "btnOtherZYPriceDiff", QStringLiteral("限价"));
    bcdtZSTrigger = Edit(p, "bcdtZSTrigger", QStringLiteral("止损触发"), QString(), TKwEditKind::keNumeric,
                         QStringLiteral("0"));
    udZSTrigger = Arrows(p, "udZSTrigger");
    btnOtherZSPriceDiff = SmallButton(p, "btnOtherZSPriceDiff", QStringLiteral("限价"));
    bcdtFloat = Edit(p, "bcdtFloat", QStringLiteral("浮动止损"), QString(), TKwEditKind::keNumeric, QStringLiteral("0"));
    udFloat = Arrows(p, "udFloat");
    // These fields may hold a signed difference as well as a price, so the minimum lies far below
    // zero; with a minimum of 0 a negative difference could not be entered.
    for (TBcEdit* e : {bcdtZYTrigger, bcdtZSTrigger, bcdtFloat})
        e->ValueEdit()->SetMin(-1000000000);
    // Prices show the contract's frozen digits; a difference shows its sign before them.
    for (TBcEdit* e : {bcdtZYTrigger, bcdtZSTrigger, bcdtFloat})
        e->SetEditStyle(TEditStyle::esFrozen);
    dtmpBeginTime = TimePicker(p, "dtmpBeginTime");
    lblBeginTime = Label(p, "lblBeginTime", QStringLiteral("触发时间:"));
    btnLockTriggerTime = SmallButton(p, "btnLockTriggerTime", kLock);

    QWidget* o = pnlOther;
    const QStringList quotes{QStringLiteral("1|最新价"), QStringLiteral("2|买一价"), QStringLiteral("3|卖一价")};
    // bcdctnry3 serves several kinds under different captions: "止盈条件" is its starting text, and
    // bcdctnryEntrustTypeChange replaces it with the kind's ConditionCaption whenever the panel is
    // shown.
    bcdctnry3 = Picker(o, "bcdctnry3", QStringLiteral("止盈条件"), 150);
    bcdctnry3->SetItems(quotes);
    bcdt3 = Edit(o, "bcdt3", QString(), QStringLiteral("次"), TKwEditKind::keInteger, QStringLiteral("0"), 70);
    udZYTimes = Arrows(o, "udZYTimes");
    btnLockOtherCondition = SmallButton(o, "btnLockOtherCondition", kLock);
    bcdctnryOtherZYPrice = Picker(o, "bcdctnryOtherZYPrice", QStringLiteral("止盈价格"), 150);
    bcdctnryOtherZYPrice->DictionaryNo = QStringLiteral("60121");
    lbl4 = Label(o, "lbl4", QStringLiteral(" +"), 14);
    bcdt7 = Edit(o, "bcdt7", QString(), QStringLiteral("价位"), TKwEditKind::keInteger, QStringLiteral("0"), 56);
    udZYPrice = Arrows(o, "udZYPrice");
    btnOtherLockZYPrice = SmallButton(o, "btnOtherLockZYPrice", kLock);
    bcdZSTrigger = Picker(o, "bcdZSTrigger", QStringLiteral("止损条件"), 150);
    bcdZSTrigger->SetItems(quotes);
    lbl2 = Label(o, "lbl2", QString(), 0);
    edtZSTrigger = Edit(o, "edtZSTrigger", QString(), QStringLiteral("次"), TKwEditKind::keInteger, QStringLiteral("0"), 70);
    udZSTimes = Arrows(o, "udZSTimes");
    btnLockZSTrigger = SmallButton(o, "btnLockZSTrigger", kLock);
    bcdctnryOtherZSPrice = Picker(o, "bcdctnryOtherZSPrice", QStringLiteral("止损价格"), 150);
    bcdctnryOtherZSPrice->DictionaryNo = QStringLiteral("60121");
    lbl6 = Label(o, "lbl6", QStringLiteral(" +"), 14);
    bcdt4 = Edit(o, "bcdt4", QString(), QStringLiteral("价位"), TKwEditKind::keInteger, QStringLiteral("0"), 56);
    udZSPrice = Arrows(o, "udZSPrice");
    btnOtherLockZSPrice = SmallButton(o, "btnOtherLockZSPrice", kLock);
    bcdtTriggerPrice = Edit(o, "bcdtTriggerPrice", QStringLiteral("委托价格"), QStringLiteral("点"), TKwEditKind::keNumeric,
                            QStringLiteral("0"), 190);
    bcdtTriggerPrice->SetEditStyle(TEditStyle::esFrozen);
    udTriggerPrice = Arrows(o, "udTriggerPrice");
    btnOtherLastPrice = SmallButton(o, "btnOtherLastPrice", QStringLiteral("市价"));
    bcTriggerMode = Picker(o, "bcTriggerMode", QStringLiteral("满    足"), 190);
    bcTriggerMode->SetItems({QStringLiteral("1|大于等于"), QStringLiteral("2|小于等于")});
    lbl1 = Label(o, "lbl1", QString(), 0);
    dtmpStartTime = TimePicker(o, "dtmpStartTime");
    lblStartTime = Label(o, "lblStartTime", QStringLiteral("起始时间:"));
    btnLockBeginTime = SmallButton(o, "btnLockBeginTime", kLock);
    dtmpEndTime = TimePicker(o, "dtmpEndTime");
    lblEndTime = Label(o, "lblEndTime", QStringLiteral("终止时间:"));
    btnLockEndTime = SmallButton(o, "btnLockEndTime", kLock);
}

// Connects the controls to the form's methods and must run once, after setupUi: a second run would
// double the signal connections, and one click on a lock would then toggle it twice. Changes and
// clicks go through Guarded, checks through Validating. The connections use this as context, so Qt
// drops them when the form is destroyed.
void TfrmFuturesDealForAll::BindEvents()
{
    bcdctnryEntrustType->OnChange = Guarded([this] { bcdctnryEntrustTypeChange(); });
    bcInvestType->OnChange = Guarded([this] { bcInvestTypeChange(); });
    bcInvestType->OnValidate = Validating([this] { return bcInvestTypeValidate(); });
    BcFund1->OnChange = Guarded([this] { BcFund1Change(); });
    BcFund1->OnValidate = Validating([this] { return BcFund1Validate(); });
    BcAsset1->OnValidate = Validating([this] { return BcAsset1Validate(); });
    BcStockCode1->OnValidate = Validating([this] { return BcStockCode1Validate(); });
    bcdctnryPK->OnValidate = Validating([this] { return bcdctnryPKValidate(); });
    edtEntrustPrice->OnValidate = Validating([this] { return edtEntrustPriceValidate(); });
    edtEntrustAmount->OnValidate = Validating([this] { return edtEntrustAmountValidate(); });
    dtmpBeginTime->OnValidate = Validating([this] { return dtmpBeginTimeValidate(); });
    dtmpStartTime->OnValidate = Validating([this] { return dtmpStartTimeValidate(); });
    dtmpEndTime->OnValidate = Validating([this] { return dtmpEndTimeValidate(); });
    // The three fields that make up price and amount refresh the balance and margin as they
    // change. Before ready_ is set, or while resetting_ is, the values are only being filled in,
    // and a refresh would work from a half-filled ticket.
    for (TBcEdit* e : {edtEntrustPrice, bcdtTriggerPrice, edtEntrustAmount})
        e->OnChange = Guarded([this] {
            if (ready_ && !resetting_)
                RefreshBalanceAndMargin();
        });
    // Market price is recognised by position: index 2, the third entry of the picker. A change in
    // the order or filter of dictionary 60121 would shift the meaning. A market price takes no
    // ticks, so the tick edit is cleared and disabled with its arrows; any other entry enables
    // both again but does not bring the cleared ticks back.
    bcdctnryOtherZYPrice->OnChange = Guarded([this] {
        const bool market = bcdctnryOtherZYPrice->ItemIndex() == 2;
        if (market)
            bcdt7->ClearValue(true);
        bcdt7->setEnabled(!market);
        udZYPrice->setEnabled(!market);
    });
    // The same rule for the stop-loss price, with bcdt4 and udZSPrice as its ticks.
    bcdctnryOtherZSPrice->OnChange = Guarded([this] {
        const bool market = bcdctnryOtherZSPrice->ItemIndex() == 2;
        if (market)
            bcdt4->ClearValue(true);
        bcdt4->setEnabled(!market);
        udZSPrice->setEnabled(!market);
    });

    // Inputs that consist of one control share ToggleLock through this table. The side has its own
    // handler because one lock covers two radio buttons, and the times, conditions and exit prices
    // go to toggles of their own below.
    const struct {
        QPushButton* button;
        QWidget* input;
    } locks[] = {{bclockInvestType, bcInvestType}, {bcLockFund1, BcFund1},  {BcLockAsset1, BcAsset1},
                 {BcLockStockCode1, BcStockCode1}, {btnLockPK, bcdctnryPK}, {btnLockEntrustType, bcdctnryEntrustType}};
    for (const auto& l : locks)
        connect(l.button, &QPushButton::clicked, this,
                Guarded([this, button = l.button, input = l.input] { ToggleLock(input, button); }));
    connect(BcLockEntrustDirection1, &QPushButton::clicked, this, Guarded([this] { BcLockEntrustDirection1Click(); }));
    // The init captures copy both pointers into the handler. The names bound by the loop are gone
    // by the time of a click, so capturing them by reference would leave the handler with dangling
    // references.
    for (auto [button, picker] : {std::pair<QPushButton*, TKwDateTimePicker*>{btnLockTriggerTime, dtmpBeginTime},
                                  {btnLockBeginTime, dtmpStartTime},
                                  {btnLockEndTime, dtmpEndTime}})
        connect(button, &QPushButton::clicked, this,
                Guarded([this, button = button, picker = picker] { ToggleTimeLock(picker, button); }));
    for (QPushButton* b : {btnLockOtherCondition, btnLockZSTrigger})
        connect(b, &QPushButton::clicked, this, Guarded([this, b] { ToggleConditionLock(b); }));
    for (QPushButton* b : {btnOtherLockZYPrice, btnOtherLockZSPrice})
        connect(b, &QPushButton::clicked, this, Guarded([this, b] { ToggleExitPriceLock(b); }));
    // clicked, unlike toggled, is not emitted by setChecked, so FormShow can preselect buying
    // without running SideClicked. Code that changes the side must therefore call whatever
    // follow-up it needs itself.
    connect(kwrbBuy, &QAbstractButton::clicked, this, Guarded([this] { SideClicked(); }));
    connect(kwrbSale, &QAbstractButton::clicked, this, Guarded([this] { SideClicked(); }));
    connect(btnLastPrice, &QPushButton::clicked, this, Guarded([this] { btnLastPriceClick(); }));
    // The last argument is the divisor of the share: 1 stands for the whole amount, 2 for "1/2"
    // and 3 for "1/3".
    connect(btnAllAmount, &QPushButton::clicked, this, Guarded([this] { FillAmountByShare(1); }));
    connect(btnAmount_All, &QPushButton::clicked, this, Guarded([this] { AmountShareClick(btnAmount_All, 1); }));
    connect(btnAmount_2, &QPushButton::clicked, this, Guarded([this] { AmountShareClick(btnAmount_2, 2); }));
    connect(btnAmount_3, &QPushButton::clicked, this, Guarded([this] { AmountShareClick(btnAmount_3, 3); }));
    connect(sbSetParam, &QPushButton::clicked, this, Guarded([this] { sbSetParamClick(); }));
    connect(btnYes, &QAbstractButton::clicked, this, Guarded([this] { btnYesClick(); }));
    connect(btnNo, &QPushButton::clicked, this, Guarded([this] { btnNoClick(); }));
    connect(actCtrlAltL, &QAction::triggered, this, Guarded([this] { LockFocusedField(); }));
    connect(actCtrlAltU, &QAction::triggered, this, Guarded([this] { UnlockAll(); }));
    // Of the price pad's keys, this handler acts on kZero alone, which stands for the market
    // price. Guarded returns a callable, and the trailing parentheses run it at once; without them
    // nothing would happen.
    kwKey->OnKeyPadClick = [this](const QString& v) {
        if (v == keypad::kZero)
            Guarded([this] { PriceKeyPadMarket(); })();
    };
    kwkypdAmount->OnKeyPadClick = [this](const QString& v) {
        if (v == keypad::kAll)
            Guarded([this] { FillAmountByShare(1); })();
    };
    // The arrows step their edit and keep no position of their own.
    const struct {
        QSpinBox* spin;
        std::function<void(int)> step;
    } arrows[] = {{udPrice, [this](int d) { StepPrice(d); }}, {UpDown5, [this](int d) { StepAmount(d); }}};
    for (const auto& a : arrows)
        connect(a.spin, &QSpinBox::valueChanged, this, Guarded([spin = a.spin, step = a.step] {
                    // The direction has to be read before the reset. An up click moves 0 to 1, d
                    // becomes 1, the spin box returns to 0 and the edit steps by 1. Without the
                    // reset the box would stay at its limit of 1, and a second up click would
                    // change nothing and emit nothing.
                    const int d = spin->value();
                    // Blocks the box's own signals until the handler ends, so that the return to 0
                    // does not enter the handler again.
                    const QSignalBlocker still(spin);
                    spin->setValue(0);
                    if (d != 0)
                        step(d);
                }));
    // The filter sits on the inner combos and edits, because key and focus events go to the widget
    // that holds the focus and not to the composite around it. A newly added input takes no part
    // in the form's key handling until its inner widget is listed here.
    for (QWidget* w :
         {static_cast<QWidget*>(bcInvestType->Combo()), static_cast<QWidget*>(BcFund1->Combo()),
          static_cast<QWidget*>(BcAsset1->Combo()), static_cast<QWidget*>(bcdctnryPK->Combo()),
          static_cast<QWidget*>(BcStockCode1->CodeEdit()), static_cast<QWidget*>(kwrbBuy), static_cast<QWidget*>(kwrbSale),
          static_cast<QWidget*>(edtEntrustPrice->ValueEdit()), static_cast<QWidget*>(edtEntrustAmount->ValueEdit()),
          static_cast<QWidget*>(btnAmount_All), static_cast<QWidget*>(btnAmount_2), static_cast<QWidget*>(btnAmount_3),
          static_cast<QWidget*>(pnlMain), static_cast<QWidget*>(pnlLeft)})
        w->installEventFilter(this);
    // Tracking lets the filter see the mouse move over the free area around the inputs, not just
    // over the amount buttons, while no mouse button is down.
    pnlMain->setMouseTracking(true);
    pnlLeft->setMouseTracking(true);
    BindConditionEvents();
}

// Replaces both sets of presets together and touches no control. Values already applied, such as
// the unit captions or the list of kinds, stay as they are until the code that applies them runs
// again.
void TfrmFuturesDealForAll::LoadParams()
{
    Params = TFutureEntryParams::Read();
    PlusParams = TFuturePlusParams::Read();
}

QString TfrmFuturesDealForAll::EntrustType() const
{
    return bcdctnryEntrustType->GetValue();
}

// Kind "3" has its order price in the condition panel, the other kinds in the left column. Code
// that needs the order price should ask here instead of naming an edit, or it would read the wrong
// field for one of them.
TBcEdit* TfrmFuturesDealForAll::OrderPriceEdit() const
{
    return EntrustType() == QLatin1String("3") ? bcdtTriggerPrice : edtEntrustPrice;
}

// Ties the ticket to one kind and takes the choice away from the operator. Call it after FormShow:
// with chkPlusExpand off, FormShow selects the first entry of its list and would replace Kind.
// When Kind is already set, the list and layout stay untouched and just the picker and its lock
// are hidden.
void TfrmFuturesDealForAll::FixEntrustType(const QString& Kind)
{
    if (EntrustType() != Kind) {
        // A condition tab offers its kind whatever the list of "增强交易" holds.
        bcdctnryEntrustType->CustomValue()->SetInclude(QStringLiteral("2,3,4,5,6,7,8,9"));
        // The list is rebuilt with the wider include before SetValue, so that Kind is not kept out
        // by an earlier, narrower filter.
        bcdctnryEntrustType->RefreshItems();
        bcdctnryEntrustType->SetValue(Kind);
        // Called directly, so that the layout follows the new kind without relying on SetValue to
        // raise OnChange.
        bcdctnryEntrustTypeChange();
    }
    bcdctnryEntrustType->hide();
    btnLockEntrustType->hide();
}

// ---- first show and layout ---------------------------------------------------------------

void TfrmFuturesDealForAll::FormShow()
{
    // The lists are refreshed before anything is chosen from them; SelectFirstInvestType below
    // depends on that for bcInvestType.
    bcdctnryPK->RefreshItems();
    bcdctnryEntrustType->RefreshItems();
    bcInvestType->RefreshItems();
    SelectFirstInvestType();
    // The preset is a hiding flag: chkInvestType on passes false, and the investment type is left
    // out of the column.
    ArrangeLayout(!Params.chkInvestType);
    // Changes the captions alone and converts no value. Whatever writes amounts into these two
    // fields has to go by the same chkMoneyUnit.
    const QString money = Params.chkMoneyUnit ? QStringLiteral("万元") : QStringLiteral("元");
    edtBalance->SetUnitCaption(money);
    edtdeposit->SetUnitCaption(money);
    kwrbBuy->setChecked(true);
    BcStockCode1->SetSearchBtnVisible(Params.chkKeyboard);
    // With chkPlusExpand off, the list is narrowed to the preset kinds and the first one is
    // selected: "3,8" offers just those two. A blank preset means no restriction and gives all of
    // 2 to 9. With it on, the list from setupUi stays and no kind is selected here.
    if (!PlusParams.chkPlusExpand) {
        const QString kinds = PlusParams.bdtPlusType.trimmed();
        bcdctnryEntrustType->CustomValue()->SetInclude(kinds.isEmpty() ? QStringLiteral("2,3,4,5,6,7,8,9") : kinds);
        bcdctnryEntrustType->RefreshItems();
        // A filter that matches no dictionary entry leaves the list empty, and then there is no
        // index 0 to select.
        if (!bcdctnryEntrustType->Items().isEmpty())
            bcdctnryEntrustType->SetItemIndex(0);
    }
    // Runs in both cases, so visibility and positions fit the current kind even if the selection
    // above was skipped or raised no change.
    bcdctnryEntrustTypeChange();
    // Set last, so that the changes made by the steps above do not start a refresh of balance and
    // margin.
    ready_ = true;
}

// Visibility must be settled before the placing, because PlaceLeftColumn leaves out the pickers
// that are hidden and closes the gap they would leave.
void TfrmFuturesDealForAll::ArrangeLayout(bool ShowInvestType)
{
    ShowChainPickers(ShowInvestType, false);
    PlaceLeftColumn();
}

// Stacks the visible pickers from the top and hangs the side and the open/close picker below the
// contract. With all four shown they stand at 12, 39, 66 and 93; the contract is two rows high and
// ends at 93 + 44 = 137, the side goes to 142 and the open/close picker to 142 + 22 + 5 = 169.
// Without the investment type, everything moves up by 27.
void TfrmFuturesDealForAll::PlaceLeftColumn()
{
    constexpr int left = 10;
    int y = kTop;
    for (auto [input, button] : {std::pair<QWidget*, QWidget*>{bcInvestType, bclockInvestType},
                                 {BcFund1, bcLockFund1},
                                 {BcAsset1, BcLockAsset1},
                                 {BcStockCode1, BcLockStockCode1}}) {
        // isHidden is true just for a widget that was hidden itself. isVisible would not do here:
        // before the form is first shown it is false for every child, and the whole column would
        // be skipped.
        if (input->isHidden())
            continue;
        input->move(left, y);
        button->move(left + input->width() + kGap, y);
        y += input->height() + kGap;
    }
    const int contractBottom = BcStockCode1->y() + BcStockCode1->height();
    // The labels sit 5 pixels lower than the control beside them, so that their text lines up with
    // it; PlaceByKind does the same for the time labels.
    lblBuySale->move(left, contractBottom + 10);
    kwrbBuy->move(left + 60, contractBottom + kGap);
    kwrbSale->move(left + 124, contractBottom + kGap);
    BcLockEntrustDirection1->move(left + kPickerWidth + kGap, contractBottom + kGap);
    const bool alone = BcFund1->isHidden() && BcAsset1->isHidden();
    const int pkY = kwrbBuy->y() + kwrbBuy->height() + kGap;
    bcdctnryPK->move(alone ? BcStockCode1->x() : left, pkY);
    btnLockPK->move(bcdctnryPK->x() + bcdctnryPK->width() + kGap, pkY);
    PlaceByKind();
}

// The price column and the condition panel of the kind, each control 5 pixels below the one
// before it.
void TfrmFuturesDealForAll::PlaceByKind()
{
    constexpr int x = 255;
    const QString kind = EntrustType();
    int y = kTop;
    // Places a control and moves y on by its height and the gap. As a plus kind, "8" uses the most
    // rows: price 12, amount 39, the two triggers 66 and 93, floating stop 120, margin 147 and
    // market value 174. The calls must stay in the order in which the rows appear.
    const auto next = [&y](QWidget* w, int X) {
        w->move(X, y);
        y += w->height() + kGap;
    };
    // The arrows start 1 pixel right of the edit and the button 19: one pixel, the 17 of the
    // arrows and one more. A change to the width in Arrows needs the 19 changed here and in the
    // condition panel. Either control may be null, as for the floating stop, which has no button.
    const auto beside = [](QWidget* of, QWidget* arrows, QWidget* button) {
        if (arrows)
            arrows->move(of->x() + of->width() + 1, of->y() + 1);
        if (button)
            button->move(of->x() + of->width() + 19, of->y());
    };
    next(edtEntrustPrice, x);
    beside(edtEntrustPrice, udPrice, btnLastPrice);
    next(edtEntrustAmount, x);
    beside(edtEntrustAmount, UpDown5, pnlAmount);
    btnAllAmount->move(pnlAmount->pos());
    // Rows are chosen here by kind code, while visibility comes from EnhancedKindLayout. The two
    // must agree: a row shown there but not placed here keeps an old position and can cover
    // another, and one placed here but hidden there leaves a gap.
    if (IsPlusKind(kind)) {
        next(bcdtZYTrigger, x);
        beside(bcdtZYTrigger, udZYTrigger, btnOtherZYPriceDiff);
        if (kind == QLatin1String("7") || kind == QLatin1String("8")) {
            next(bcdtZSTrigger, x);
            beside(bcdtZSTrigger, udZSTrigger, btnOtherZSPriceDiff);
        }
        if (kind == QLatin1String("6") || kind == QLatin1String("8")) {
            next(bcdtFloat, x);
            beside(bcdtFloat, udFloat, nullptr);
        }
    }
    next(edtdeposit, x);
    // The trigger time takes a row between margin and market value, for kinds that are neither "3"
    // nor "9" nor plus kinds. For the others the market value moves up into that place.
    if (kind != QLatin1String("3") && !IsPlusKind(kind) && kind != QLatin1String("9")) {
        dtmpBeginTime->move(x + 60, y);
        lblBeginTime->move(x, y + kGap);
        btnLockTriggerTime->move(dtmpBeginTime->x() + dtmpBeginTime->width() + kGap, y);
        y += kRowHeight + kGap;
    }
    next(edtBalance, x);

    // the condition panel
    constexpr int ox = 8;
    // pnlOther has coordinates of its own, so the rows start again from the top.
    y = kTop;
    // Lays out one row of the panel: picker, optional sign, count, arrows and lock. With a sign
    // the edit starts at 8 + 150 + 2 + 14 = 174 and is 56 wide; without one it starts at 160 and
    // is 70 wide. Both end at 230, so the arrows at 231 and the locks at 249 line up down the
    // panel. A changed width in BuildConditionInputs has to keep that sum.
    const auto pair = [&](QWidget* picker, QLabel* sign, TBcEdit* edit, QSpinBox* arrows, QPushButton* lock) {
        picker->move(ox, y);
        int ex = ox + picker->width() + 2;
        if (sign && sign->width() > 0) {
            sign->move(ex, y + 3);
            ex += sign->width();
        }
        edit->move(ex, y);
        arrows->move(ex + edit->width() + 1, y + 1);
        lock->move(ex + edit->width() + 19, y);
        y += kRowHeight + kGap;
    };
    pair(bcdctnry3, nullptr, bcdt3, udZYTimes, btnLockOtherCondition);
    // The condition row at 12 is common to both branches. Kind "3" follows it with price 39,
    // comparison 66, start 93 and end 120; the others use the same area for the take-profit price,
    // stop-loss condition and stop-loss price. Controls of the branch not taken keep their old
    // places and would overlap if they were visible.
    if (kind == QLatin1String("3")) {
        bcdtTriggerPrice->move(ox, y);
        udTriggerPrice->move(ox + bcdtTriggerPrice->width() + 1, y + 1);
        btnOtherLastPrice->move(ox + bcdtTriggerPrice->width() + 19, y);
        y += kRowHeight + kGap;
        bcTriggerMode->move(ox, y);
        lbl1->move(ox, y + kGap);
        y += kRowHeight + kGap;
        for (auto [picker, label, lock] :
             {std::tuple<QWidget*, QLabel*, QPushButton*>{dtmpStartTime, lblStartTime, btnLockBeginTime},
              {dtmpEndTime, lblEndTime, btnLockEndTime}}) {
            label->move(ox, y + kGap);
            picker->move(ox + 60, y);
            lock->move(picker->x() + picker->width() + kGap, y);
            y += kRowHeight + kGap;
        }
    } else {
        pair(bcdctnryOtherZYPrice, lbl4, bcdt7, udZYPrice, btnOtherLockZYPrice);
        pair(bcdZSTrigger, nullptr, edtZSTrigger, udZSTimes, btnLockZSTrigger);
        pair(bcdctnryOtherZSPrice, lbl6, bcdt4, udZSPrice, btnOtherLockZSPrice);
    }
    // One tab sequence serves all kinds. Hidden controls keep their place in the chain and Tab
    // passes over them, so a change of kind needs no other list. A new input has to be put in here
    // at its visual position.
    QWidget* order[] = {bcInvestType,
                        BcFund1,
                        BcAsset1,
                        BcStockCode1,
                        kwrbBuy,
                        kwrbSale,
                        bcdctnryPK,
                        edtEntrustPrice,
                        edtEntrustAmount,
                        bcdtZYTrigger,
                        bcdtZSTrigger,
                        bcdtFloat,
                        dtmpBeginTime,
                        bcdctnry3,
                        bcdt3,
                        bcdtTriggerPrice,
                        bcTriggerMode,
                        dtmpStartTime,
                        dtmpEndTime,
                        bcdctnryOtherZYPrice,
                        bcdt7,
                        bcdZSTrigger,
                        edtZSTrigger,
                        bcdctnryOtherZSPrice,
                        bcdt4,
                        btnYes,
                        btnNo};
    // setTabOrder links one pair at a time, so the loop starts at 1 and joins each control to the
    // one before it. Going through the pairs from front to back builds a single chain.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Brings the ticket into line with the chosen kind: first earlier judgements are dropped, then
// each group of controls is shown or hidden by its flag, and last the visible ones are placed.
// FormShow and FixEntrustType also call it directly, so it must stand being run again for an
// unchanged kind.
void TfrmFuturesDealForAll::bcdctnryEntrustTypeChange()
{
    // Each input is judged again under the new kind.
    BcStockCode1->ResetValidation();
    bcdctnryPK->ResetValidation();
    edtEntrustPrice->ResetValidation();
    edtEntrustAmount->ResetValidation();
    // The conditions mean another thing under another kind: their counts are preset again.
    bcdctnry3->ResetValidation();
    bcdZSTrigger->ResetValidation();
    // Contract and direction count as unchecked until they are validated under the new kind; a
    // result from the previous kind must not let an order through.
    Valid.StockCodeValid = false;
    Valid.DirectionValid = false;
    const QString kind = EntrustType();
    // One record holds the flags and captions of the kind. A control that belongs to a group must
    // be in the same list as its label, arrows and lock, or it would be left on screen alone when
    // the group is hidden.
    const TEnhancedLayout l = EnhancedKindLayout(kind);
    edtEntrustPrice->SetCaption(l.PriceCaption);
    btnLastPrice->setVisible(l.LastPrice);
    for (QWidget* w : {static_cast<QWidget*>(dtmpBeginTime), static_cast<QWidget*>(lblBeginTime),
                       static_cast<QWidget*>(btnLockTriggerTime)})
        w->setVisible(l.TriggerTime);
    for (QWidget* w : {static_cast<QWidget*>(bcdtZYTrigger), static_cast<QWidget*>(udZYTrigger),
                       static_cast<QWidget*>(btnOtherZYPriceDiff)})
        w->setVisible(l.ZYTrigger);
    // The caption is taken over only when the group is shown, so a hidden field keeps its last
    // text. The same goes for the other captions below, except the price caption, which is set for
    // every kind.
    if (l.ZYTrigger)
        bcdtZYTrigger->SetCaption(l.ZYTriggerCaption);
    for (QWidget* w : {static_cast<QWidget*>(bcdtZSTrigger), static_cast<QWidget*>(udZSTrigger),
                       static_cast<QWidget*>(btnOtherZSPriceDiff)})
        w->setVisible(l.ZSTrigger);
    bcdtFloat->setVisible(l.Float);
    udFloat->setVisible(l.Float);
    pnlOther->setVisible(l.Other);
    for (QWidget* w : {static_cast<QWidget*>(bcdctnry3), static_cast<QWidget*>(bcdt3), static_cast<QWidget*>(udZYTimes),
                       static_cast<QWidget*>(btnLockOtherCondition)})
        w->setVisible(l.Other);
    if (l.Other)
        bcdctnry3->SetCaption(l.ConditionCaption);
    for (QWidget* w :
         {static_cast<QWidget*>(bcdctnryOtherZYPrice), static_cast<QWidget*>(bcdt7), static_cast<QWidget*>(lbl4),
          static_cast<QWidget*>(udZYPrice), static_cast<QWidget*>(btnOtherLockZYPrice)})
        w->setVisible(l.ZYPrice);
    if (l.ZYPrice)
        bcdctnryOtherZYPrice->SetCaption(l.ZYPriceCaption);
    for (QWidget* w : {static_cast<QWidget*>(bcdZSTrigger), static_cast<QWidget*>(lbl2), static_cast<QWidget*>(edtZSTrigger),
                       static_cast<QWidget*>(udZSTimes), static_cast<QWidget*>(btnLockZSTrigger)})
        w->setVisible(l.ZSCondition);
    for (QWidget* w :
         {static_cast<QWidget*>(bcdctnryOtherZSPrice), static_cast<QWidget*>(bcdt4), static_cast<QWidget*>(lbl6),
          static_cast<QWidget*>(udZSPrice), static_cast<QWidget*>(btnOtherLockZSPrice)})
        w->setVisible(l.ZSPrice);
    for (QWidget* w :
         {static_cast<QWidget*>(bcdtTriggerPrice), static_cast<QWidget*>(udTriggerPrice),
          static_cast<QWidget*>(btnOtherLastPrice), static_cast<QWidget*>(bcTriggerMode), static_cast<QWidget*>(lbl1)})
        w->setVisible(l.TriggerPrice);
    for (QWidget* w :
         {static_cast<QWidget*>(dtmpStartTime), static_cast<QWidget*>(lblStartTime), static_cast<QWidget*>(btnLockBeginTime),
          static_cast<QWidget*>(dtmpEndTime), static_cast<QWidget*>(lblEndTime), static_cast<QWidget*>(btnLockEndTime)})
        w->setVisible(l.Window);
    bcdctnryPK->setVisible(l.OpenClose);
    btnLockPK->setVisible(l.OpenClose);
    // For kind "3" the left price and its arrows are switched on, so a disabled state from an
    // earlier kind does not carry over. Other kinds leave the state as they find it.
    if (kind == QLatin1String("3")) {
        edtEntrustPrice->setEnabled(true);
        udPrice->setEnabled(true);
    }
    // Placed from the kind code once the flags are applied. The pickers above the price column do
    // not depend on the kind, so PlaceLeftColumn need not run again here.
    PlaceByKind();
}

}  // namespace futures
