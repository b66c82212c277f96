/*
 * Runs a small frameless futures order ticket whose fields are checked one after another into a
 * single record, FEntrust, from which the order is built. The checks lean on each other: the
 * contract needs a unit and the unit an account, FChecks notes which have passed, and FGuards
 * marks a check that another one started. A change of account or unit takes back the flags behind
 * it, so the send runs those checks again. The contract's check brings the quote, the limits, the
 * margin ratio and the lots that the price and amount checks use. Locking a field disables it and
 * keeps its value over a reset, and closing the window hands the entries to the shared
 * mini-entrust info.
 */
#include "futures/quick/frmminientrust.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwupdown.h"
#include "framework/ui/controls/pngbutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "futures/desk/conditionorder.h"
#include "futures/desk/singleentrustsupport.h"
#include "futures/lite/desk/frmfutureparammainlite.h"
#include "futures/lite/tickets/futureliteticket.h"
#include "futures/quick/minientrustrules.h"
#include "futures/services/futurepublic.h"
#include "futures/services/futuresend.h"
#include "futures/services/kwkeypad.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"
#include "framework/data/common/refnames.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <memory>

namespace futures {

namespace {

using singleentrust::Guarded;
using singleentrust::Revalidate;
using singleentrust::Validating;

// A lookup key for the operator's parameters: its spelling must stay as it is, or the settings are
// no longer found.
const QString kSection = QStringLiteral("FutureEntrsut_Param");
const QString kLock = QStringLiteral("锁定");
const QColor kBuyColour(255, 202, 208);
const QColor kSaleColour(204, 254, 225);
// The two bounds work differently in the checks below: a price equal to its bound passes, an
// amount equal to its bound is refused.
constexpr double kMaxPrice = 1000000000;
constexpr qint64 kMaxAmount = 1000000000;

// The default is an empty text, so a parameter that isn't set reads as false through BoolParam and
// as 0 through IntParam.
QString Param(const QString& Key)
{
    QString v;
    GetOperatorParam(kSection, Key, QString(), v);
    return v;
}

// Takes "1" and "true" in any case; other texts, the empty one included, are false.
bool BoolParam(const QString& Key)
{
    const QString v = Param(Key).trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("true");
}

// Thousands separators are dropped first, so "1,000" gives 1000; text that is no number gives 0.
int IntParam(const QString& Key)
{
    return Param(Key).remove(QLatin1Char(',')).trimmed().toInt();
}

// Asks isHidden and not isVisible, so a field counts as usable while its window isn't on the
// screen yet, as during the first show.
bool Usable(const QWidget* w)
{
    return w->isEnabled() && !w->isHidden();
}

// The lock has no flag of its own: a disabled picker is a locked one. Disabling a picker for
// another reason would make it read as locked here and in the hand-over at closing.
bool Locked(const QWidget* w)
{
    return !w->isEnabled();
}

// A child widget doesn't paint its palette's Window colour by itself; autoFillBackground makes the
// colour show.
void Paint(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Does nothing for a null, invisible or disabled widget, so the callers needn't test first.
void Focus(QWidget* w)
{
    if (w && w->isVisible() && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

// Qt stacks override cursors, so each set needs its restore; the destructor gives it on each
// return and exception.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// ---- creation ---------------------------------------------------------------------------------

TfrmMiniEntrust::TfrmMiniEntrust(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmMiniEntrust"));
    setWindowTitle(QStringLiteral("迷你委托"));
    // Closing hides the window and doesn't destroy it, so the fields and FShown live on and a
    // later show skips FormShow.
    setAttribute(Qt::WA_DeleteOnClose, false);
    LoadSettings();
    accountMode_ = GetCompanyAccountMode();
    // The controls must exist before BindHandlers hangs the handlers on them.
    setupUi();
    BindHandlers();
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

TfrmMiniEntrust::~TfrmMiniEntrust()
{
    // The pads let go of their edits while both still exist; as children of this window they are
    // destroyed after this body, in an order that shouldn't matter to them.
    kwkyPrice->SetEdit(nullptr);
    kwkyAmount->SetEdit(nullptr);
}

void TfrmMiniEntrust::setupUi()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    pnlCaptioin = new TPanel(this);
    pnlCaptioin->setObjectName(QStringLiteral("pnlCaptioin"));
    pnlCaptioin->setFixedHeight(24);
    // The hand cursor marks the strip as something to grab; eventFilter starts the window move
    // from it.
    pnlCaptioin->setCursor(Qt::PointingHandCursor);
    Paint(pnlCaptioin, palette().color(QPalette::Highlight));
    auto* strip = new QHBoxLayout(pnlCaptioin);
    strip->setContentsMargins(0, 0, 2, 0);
    lblCaption = new QLabel(QStringLiteral(" 迷你委托--TarnLite"), pnlCaptioin);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    btnMini = new TPNGButton(pnlCaptioin);
    btnMini->setObjectName(QStringLiteral("btnMini"));
    btnMini->setFocusPolicy(Qt::NoFocus);
    // Missing pictures leave the button its normal look.
    if (QImage* i = GetSkinGraphic("png.common.button.resetminientbtn.normal"))
        btnMini->SetImageNormal(*i);
    if (QImage* i = GetSkinGraphic("png.common.button.resetminientbtn.down"))
        btnMini->SetImageDown(*i);
    if (QImage* i = GetSkinGraphic("png.common.button.resetminientbtn.hover"))
        btnMini->SetImageOver(*i);
    // Without a normal picture the button has nothing to take a size from, so it gets a fixed one.
    if (btnMini->ImageNormal().isNull())
        btnMini->setFixedSize(20, 20);
    strip->addWidget(lblCaption, 1);
    strip->addWidget(btnMini);
    outer->addWidget(pnlCaptioin);

    pnlMain = new TPanel(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* grid = new QGridLayout(pnlMain);
    grid->setContentsMargins(6, 12, 6, 4);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(5);
    int row = 0;
    // Without focus of their own the lock buttons leave the keyboard in the field, which Ctrl+L
    // also relies on to find the field to lock.
    const auto lockButton = [this](QWidget* parent, const char* name) {
        auto* b = new QPushButton(kLock, parent);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(40);
        return b;
    };
    bcFund = new TBcFund(pnlMain);
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("账        户"));
    bcFund->MarketLimit = QStringLiteral("3,4,7,9");
    bcFund->RightLimit = TRightLimit::rlOperate;
    btnLockFund = lockButton(pnlMain, "btnLockFund");
    grid->addWidget(bcFund, row, 0, 1, 2);
    grid->addWidget(btnLockFund, row++, 2);
    bcAsset = new TBcAsset(pnlMain);
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("单        元"));
    bcAsset->RightLimit = TRightLimit::rlOperate;
    btnLockAsset = lockButton(pnlMain, "btnLockAsset");
    grid->addWidget(bcAsset, row, 0, 1, 2);
    grid->addWidget(btnLockAsset, row++, 2);
    bcStockCode = new TBcStockCode(pnlMain);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("合约代码"));
    bcStockCode->SetCaptionName(QStringLiteral("合约名称"));
    bcStockCode->StockSelecterType = TStockSelecterType::sstStockQH;
    bcStockCode->SetMarketLimit(QStringLiteral("3,4,7,9"));
    btnLockStockCode = lockButton(pnlMain, "btnLockStockCode");
    grid->addWidget(bcStockCode, row, 0, 1, 2);
    grid->addWidget(btnLockStockCode, row++, 2);

    pnlEntDir = new TPanel(pnlMain);
    pnlEntDir->setObjectName(QStringLiteral("pnlEntDir"));
    auto* dir = new QGridLayout(pnlEntDir);
    dir->setContentsMargins(0, 0, 0, 0);
    dir->setHorizontalSpacing(3);
    dir->setVerticalSpacing(5);
    bcEntrustDirection = new TBcEntrustDirection(pnlEntDir);
    bcEntrustDirection->setObjectName(QStringLiteral("bcEntrustDirection"));
    bcEntrustDirection->SetCaption(QStringLiteral("买    卖"));
    bcEntrustDirection->CustomValue()->SetInclude(QStringLiteral("1,2"));
    btnLockBuySale = lockButton(pnlEntDir, "btnLockBuySale");
    dir->addWidget(bcEntrustDirection, 0, 0);
    dir->addWidget(btnLockBuySale, 0, 1);
    bcCloseType = new TBcDictionary(pnlEntDir);
    bcCloseType->setObjectName(QStringLiteral("bcCloseType"));
    bcCloseType->SetCaption(QStringLiteral("开    平"));
    bcCloseType->DictionaryNo = QStringLiteral("60100");
    bcCloseType->CustomValue()->SetInclude(QStringLiteral("K,P,J"));
    btnLockCloseType = lockButton(pnlEntDir, "btnLockCloseType");
    dir->addWidget(bcCloseType, 1, 0);
    dir->addWidget(btnLockCloseType, 1, 1);
    grid->addWidget(pnlEntDir, row++, 0, 1, 3);

    const auto edit = [](QWidget* parent, TBcEdit*& e, const char* name, const char* caption, const char* unit,
                         TKwEditKind kind) {
        e = new TBcEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->SetCaption(QString::fromUtf8(caption));
        e->SetUnitVisible(true);
        e->SetUnitCaption(QString::fromUtf8(unit));
        e->ValueEdit()->SetKind(kind);
    };
    // The spin box is used as a pair of arrows: it rests at 0, a press makes it 1 or -1, and its
    // handler in BindHandlers sets it back to 0. The number in it is never an order value.
    const auto stepper = [this](QSpinBox*& box, const char* name) {
        box = new TKwUpDown(pnlMain);
        box->setObjectName(QLatin1String(name));
        box->setFocusPolicy(Qt::NoFocus);
        box->setFixedWidth(17);
        box->setRange(-1, 1);
        box->setValue(0);
    };
    edit(pnlMain, edtEntrustPrice, "edtEntrustPrice", "委托价格", "点", TKwEditKind::keNumeric);
    edtEntrustPrice->SetEditStyle(TEditStyle::esFrozen);
    stepper(udPrice, "udPrice");
    btnMarketPrice = new QPushButton(QStringLiteral("市价"), pnlMain);
    btnMarketPrice->setObjectName(QStringLiteral("btnMarketPrice"));
    btnMarketPrice->setFocusPolicy(Qt::NoFocus);
    btnMarketPrice->setFixedWidth(40);
    grid->addWidget(edtEntrustPrice, row, 0);
    // The unit is drawn right of its edit, outside it: as on the single ticket, the arrows keep to
    // the right of a column wide enough for a unit of two characters.
    grid->setColumnMinimumWidth(1, edtEntrustPrice->UnitLabel()->fontMetrics().horizontalAdvance(QStringLiteral("股股")) +
                                       4 + udPrice->width());
    grid->addWidget(udPrice, row, 1, Qt::AlignRight);
    grid->addWidget(btnMarketPrice, row++, 2);
    edit(pnlMain, edtEntrustAmount, "edtEntrustAmount", "委托数量", "手", TKwEditKind::keInteger);
    stepper(udAmount, "udAmount");
    btnAmount_All = new QPushButton(QStringLiteral("全部"), pnlMain);
    btnAmount_All->setObjectName(QStringLiteral("btnAmount_All"));
    btnAmount_All->setFocusPolicy(Qt::NoFocus);
    btnAmount_All->setFixedWidth(40);
    grid->addWidget(edtEntrustAmount, row, 0);
    grid->addWidget(udAmount, row, 1, Qt::AlignRight);
    grid->addWidget(btnAmount_All, row++, 2);
    edit(pnlMain, edtBalance, "edtBalance", "合约市值", "元", TKwEditKind::keCurrency);
    edit(pnlMain, edtdeposit, "edtdeposit", "保 证 金", "元", TKwEditKind::keCurrency);
    // These two aren't placed in the grid and stay hidden. RefreshOrderValue writes the contract
    // value and the margin to them.
    for (TBcEdit* e : {edtBalance, edtdeposit}) {
        e->SetReadOnly(true);
        e->hide();
    }
    grid->setColumnStretch(0, 1);
    outer->addWidget(pnlMain);

    pnlFooter = new TPanel(this);
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    auto* footer = new QHBoxLayout(pnlFooter);
    footer->setContentsMargins(6, 8, 6, 4);
    btnSetParam = new QPushButton(QStringLiteral("参数定制"), pnlFooter);
    btnSetParam->setObjectName(QStringLiteral("btnSetParam"));
    btnSetParam->setFocusPolicy(Qt::NoFocus);
    btnYes = new TKwBitBtn(QStringLiteral("确定"), pnlFooter);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new QPushButton(QStringLiteral("重置"), pnlFooter);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    btnCheckRisk = new TKwBitBtn(QStringLiteral("试算风险"), pnlFooter);
    btnCheckRisk->setObjectName(QStringLiteral("btnCheckRisk"));
    btnCheckRisk->hide();
    footer->addWidget(btnSetParam);
    footer->addStretch();
    footer->addWidget(btnCheckRisk);
    footer->addWidget(btnYes);
    footer->addWidget(btnNo);
    outer->addWidget(pnlFooter);

    splUse = new TPanel(this);
    splUse->setObjectName(QStringLiteral("splUse"));
    splUse->setFixedHeight(9);
    auto* sep = new QHBoxLayout(splUse);
    sep->setContentsMargins(0, 0, 0, 0);
    btnAmountShow = new QPushButton(splUse);
    btnAmountShow->setObjectName(QStringLiteral("btnAmountShow"));
    btnAmountShow->setToolTip(QStringLiteral("查看持仓"));
    btnAmountHide = new QPushButton(splUse);
    btnAmountHide->setObjectName(QStringLiteral("btnAmountHide"));
    btnAmountHide->setToolTip(QStringLiteral("隐藏持仓"));
    for (QPushButton* b : {btnAmountShow, btnAmountHide}) {
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(40, 9);
    }
    sep->addStretch();
    sep->addWidget(btnAmountShow);
    sep->addWidget(btnAmountHide);
    sep->addStretch();
    outer->addWidget(splUse);

    pnlUse = new TPanel(this);
    pnlUse->setObjectName(QStringLiteral("pnlUse"));
    auto* use = new QVBoxLayout(pnlUse);
    use->setContentsMargins(6, 2, 6, 4);
    use->setSpacing(3);
    const auto shown = [&](TBcEdit*& e, const char* name, const char* caption, const char* unit) {
        edit(pnlUse, e, name, caption, unit, TKwEditKind::keNumeric);
        e->SetReadOnly(true);
        // The figures below are for reading, so a click on them doesn't draw the focus away from
        // the ticket.
        e->ValueEdit()->setFocusPolicy(Qt::NoFocus);
        use->addWidget(e);
    };
    shown(bcdtCanUseBalance, "bcdtCanUseBalance", "可用金额", "元");
    // The helper gives its fields the numeric kind; this one shows money and is changed
    // afterwards.
    bcdtCanUseBalance->ValueEdit()->SetKind(TKwEditKind::keCurrency);
    shown(bcdtCanUseAmount, "bcdtCanUseAmount", "可买数量", "手");
    shown(bcdtLongAmount, "bcdtLongAmount", "多头可平", "手");
    shown(bcdtShortAmount, "bcdtShortAmount", "空头可平", "手");
    shown(bcdtLastPrice, "bcdtLastPrice", "最新价", "");
    shown(bcdtBuyPrice1, "bcdtBuyPrice1", "买价", "");
    shown(bcdtSalePrice1, "bcdtSalePrice1", "卖价", "");
    shown(bcdtBuyAmount1, "bcdtBuyAmount1", "买量", "手");
    shown(bcdtSaleAmount1, "bcdtSaleAmount1", "卖量", "手");
    outer->addWidget(pnlUse);
    outer->addStretch();

    kwkyPrice = new TKwKeyPad(this);
    kwkyPrice->setObjectName(QStringLiteral("kwkyPrice"));
    kwkyPrice->SetKeyPadKind(TKeyPadKind::kpkPrice);
    kwkyAmount = new TKwKeyPad(this);
    kwkyAmount->setObjectName(QStringLiteral("kwkyAmount"));
    kwkyAmount->SetKeyPadKind(TKeyPadKind::kpkAmount);

    actCtrlAltL = new QAction(this);
    actCtrlAltL->setObjectName(QStringLiteral("actCtrlAltL"));
    // Whatever the object names say, the keys are Ctrl+L for the focused field and Ctrl+U for
    // unlocking, both without Alt.
    actCtrlAltL->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    actCtrlAltL->setShortcutContext(Qt::WindowShortcut);
    actCtrlAltU = new QAction(this);
    actCtrlAltU->setObjectName(QStringLiteral("actCtrlAltU"));
    actCtrlAltU->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    actCtrlAltU->setShortcutContext(Qt::WindowShortcut);
    addAction(actCtrlAltL);
    addAction(actCtrlAltU);
    // Esc is the window's cancel button: "重置".
    auto* escape = new QAction(this);
    escape->setObjectName(QStringLiteral("actEscape"));
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, btnNo, &QPushButton::click);
    addAction(escape);
    // The width is fixed, while the height follows the shown panels through FitHeight.
    setFixedWidth(260);
}

// Fills a fresh record and assigns it whole, so a parameter removed since the last reading falls
// back to 0, false or empty instead of keeping its old value.
void TfrmMiniEntrust::LoadSettings()
{
    TMiniEntrustSettings s;
    s.edtdefaultopenamount = IntParam(QStringLiteral("edtdefaultopenamount"));
    s.chkMoneyUnit = BoolParam(QStringLiteral("chkMoneyUnit"));
    s.chkKeyboard = BoolParam(QStringLiteral("chkKeyboard"));
    s.edtAmount1 = IntParam(QStringLiteral("edtAmount1"));
    s.edtAmount2 = IntParam(QStringLiteral("edtAmount2"));
    s.sBuyKPCEntr = Param(QStringLiteral("sBuyKPCEntr"));
    s.iBuyKPCEntr = IntParam(QStringLiteral("iBuyKPCEntr"));
    s.sSaleKPCEntr = Param(QStringLiteral("sSaleKPCEntr"));
    s.iSaleKPCEntr = IntParam(QStringLiteral("iSaleKPCEntr"));
    s.sBuyKPCBase = Param(QStringLiteral("sBuyKPCBase"));
    s.iBuyKPCBase = IntParam(QStringLiteral("iBuyKPCBase"));
    s.sSaleKPCBase = Param(QStringLiteral("sSaleKPCBase"));
    s.iSaleKPCBase = IntParam(QStringLiteral("iSaleKPCBase"));
    s.chkKPCSecond = BoolParam(QStringLiteral("chkKPCSecond"));
    s.chkKPCSuccess = BoolParam(QStringLiteral("chkKPCSuccess"));
    s.chkPCSet2 = BoolParam(QStringLiteral("chkPCSet2"));
    s.chkPreToday = BoolParam(QStringLiteral("chkPreToday"));
    s.chkRisk = BoolParam(QStringLiteral("chkRisk"));
    settings_ = s;
}

// The handlers run through Guarded or Validating, apart from the key handlers and the amount
// pad's, which are plain lambdas. The lambdas capture this, so they count on the controls not
// outliving the window.
void TfrmMiniEntrust::BindHandlers()
{
    bcFund->OnChange = Guarded([this] { bcFundChange(); });
    bcFund->OnValidate = Validating([this] { return bcFundValidate(); });
    bcAsset->OnValidate = Validating([this] { return bcAssetValidate(); });
    bcStockCode->OnValidate = Validating([this] { return bcStockCodeValidate(); });
    bcEntrustDirection->OnChange = Guarded([this] { ColourByDirection(); });
    bcEntrustDirection->OnValidate = Validating([this] { return bcEntrustDirectionValidate(); });
    bcCloseType->OnValidate = Validating([this] { return bcCloseTypeValidate(); });
    edtEntrustPrice->OnValidate = Validating([this] { return edtEntrustPriceValidate(); });
    edtEntrustAmount->OnValidate = Validating([this] { return edtEntrustAmountValidate(); });
    // Values set while FormShow fills the ticket don't trigger the calculation, since FShown is
    // still false then.
    edtEntrustPrice->OnChange = Guarded([this] {
        if (FShown)
            RefreshOrderValue();
    });
    edtEntrustAmount->OnChange = Guarded([this] {
        if (FShown)
            RefreshOrderValue();
    });
    connect(btnMini, &QAbstractButton::clicked, this, Guarded([this] { MiniClose(); }));
    connect(btnYes, &QAbstractButton::clicked, this, Guarded([this] { btnYesClick(); }));
    connect(btnNo, &QPushButton::clicked, this, Guarded([this] { ResetTicket(); }));
    connect(btnCheckRisk, &QAbstractButton::clicked, this, Guarded([this] { RunRiskTrial(true); }));
    connect(btnSetParam, &QPushButton::clicked, this, Guarded([this] { btnSetParamClick(); }));
    connect(btnMarketPrice, &QPushButton::clicked, this, Guarded([this] { btnMarketPriceClick(); }));
    connect(btnAmount_All, &QPushButton::clicked, this, Guarded([this] { FillAllAmount(); }));
    connect(btnAmountShow, &QPushButton::clicked, this, Guarded([this] { btnAmountShowClick(); }));
    connect(btnAmountHide, &QPushButton::clicked, this, Guarded([this] { btnAmountHideClick(); }));
    for (QPushButton* b : {btnLockFund, btnLockAsset, btnLockStockCode, btnLockBuySale, btnLockCloseType})
        connect(b, &QPushButton::clicked, this, Guarded([this, b] { LockClick(b); }));
    connect(actCtrlAltL, &QAction::triggered, this, Guarded([this] { ToggleFocusedLock(); }));
    connect(actCtrlAltU, &QAction::triggered, this, Guarded([this] { UnlockAll(); }));
    for (QSpinBox* arrows : {udPrice, udAmount})
        connect(arrows, &QSpinBox::valueChanged, this, Guarded([this, arrows] {
                    // The step is read before the box goes back to 0, and the blocker keeps that
                    // reset from calling this handler again. Without the reset a second press the
                    // same way would find the box at its limit and change nothing.
                    const int step = arrows->value();
                    const QSignalBlocker still(arrows);
                    arrows->setValue(0);
                    if (step != 0)
                        arrows == udPrice ? StepPrice(step) : StepAmount(step);
                }));
    kwkyPrice->OnKeyPadClick = [this](const QString& v) { Guarded([this, v] { PriceKeyPadClick(v); })(); };
    // The "all" key fills in the lots that the last price check found buyable, rounded to a whole
    // number.
    kwkyAmount->OnKeyPadClick = [this](const QString& v) {
        if (v == keypad::kAll)
            edtEntrustAmount->SetAsInt64(RoundHalfAway(FEntrust.EnableAmount));
    };
    const auto stepKey = &liteticket::StepKey;
    // A key that is used here is set to 0 to mark it as handled. The slash works as a press of the
    // market price button.
    edtEntrustPrice->OnValueKeyDown = [this, stepKey](QObject*, int& key, Qt::KeyboardModifiers mods) {
        if (const int step = stepKey(key, mods)) {
            StepPrice(step);
            key = 0;
        } else if (key == Qt::Key_Slash) {
            btnMarketPrice->click();
            key = 0;
        }
    };
    edtEntrustAmount->OnValueKeyDown = [this, stepKey](QObject*, int& key, Qt::KeyboardModifiers mods) {
        if (const int step = stepKey(key, mods)) {
            StepAmount(step);
            key = 0;
        }
    };
    liteticket::AcceptDigitsOnly(edtEntrustPrice, true);
    liteticket::AcceptDigitsOnly(edtEntrustAmount, false);
    // The filter watches for these edits gaining the focus, which is when their keypads are
    // attached or taken away.
    edtEntrustPrice->ValueEdit()->installEventFilter(this);
    edtEntrustAmount->ValueEdit()->installEventFilter(this);
    // The market is asked for at the key press through the lambda, so the keys follow a contract
    // chosen long after this binding.
    liteticket::BindOpenCloseKeys(bcCloseType, [this] { return FEntrust.MarketNo; });
    liteticket::BindDirectionKeys(bcEntrustDirection);
    // The label lies over the strip and receives the mouse presses there, so both are watched.
    pnlCaptioin->installEventFilter(this);
    lblCaption->installEventFilter(this);
}

// ---- first show, close -----------------------------------------------------------------------

void TfrmMiniEntrust::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Everything after this belongs to the first show; later ones keep what the fields hold.
    if (FShown)
        return;
    try {
        FormShow();
    } catch (const std::exception& e) {
        // Set after a failure too, so the next show doesn't run the failing set-up again, and
        // notices are no longer held back.
        FShown = true;
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

// Runs with FShown still false, which mutes ShowNotice and the value calculation while the checks
// are tried out. The last line ends that state, so a step that should stay quiet belongs before
// it.
void TfrmMiniEntrust::FormShow()
{
    FEntrust.InvestType = FInvestType;
    bcFund->FutureInvestTypes = FInvestType;
    bcFund->RefreshItems();
    bcCloseType->RefreshItems();
    bcCloseType->SetValue(QStringLiteral("K"));
    bcEntrustDirection->RefreshItems();
    if (!bcEntrustDirection->Items().isEmpty())
        bcEntrustDirection->SetItemIndex(0);
    ArrangeAccountFields();
    btnAmountShow->hide();
    btnAmountHide->show();
    pnlUse->hide();
    const QString unit = settings_.chkMoneyUnit ? QStringLiteral("万元") : QStringLiteral("元");
    edtBalance->SetUnitCaption(unit);
    edtdeposit->SetUnitCaption(unit);
    bcStockCode->SetSearchBtnVisible(false);
    // Must follow the filling of the lists above, because it selects entries from them.
    ApplyMiniEntrustInfo();
    ColourByDirection();
    // The account chosen so far, perhaps from the hand-over, is kept over the refill if the list
    // still offers it.
    const QString before = bcFund->GetValue();
    bcFund->RefreshItems();
    const bool kept = !before.isEmpty() && SelectKey(bcFund, before);
    if (!kept) {
        // A lock on an account that is no longer offered would leave the user stuck with it, so it
        // is opened before the first entry is chosen.
        if (!Usable(bcFund) && Locked(bcFund))
            ToggleFieldLock(bcFund, btnLockFund, FLockSection, false);
        if (!bcFund->Items().isEmpty())
            bcFund->SetItemIndex(0);
    }
    // The unit list and the allowed markets depend on the account, so they are brought in line
    // with the final choice.
    bcFundChange();
    FitHeight();
    FShown = true;
}

// Fills from the outside in: account, unit, contract, direction, close type, price and amount.
// Without a valid account nothing is taken over, and without a valid unit what follows it is left
// alone.
void TfrmMiniEntrust::ApplyMiniEntrustInfo()
{
    const TMiniEntrustInfo& info = GetMiniEntrustInfo();
    if (info.FundId <= 0)
        return;
    // Locks by clicking the button, so LockClick's follow-up steps run as for a user. The click is
    // a toggle, hence the test that the field is still enabled: a second click would open the lock
    // again.
    const auto lockIf = [](bool Flag, QWidget* Field, QPushButton* Button, bool MustShow) {
        if (Flag && Field->isEnabled() && (!MustShow || !Field->isHidden()))
            Button->click();
    };
    // The units of the chosen account must be loaded before the unit can be selected below.
    if (SelectKey(bcFund, QString::number(info.FundId)))
        bcFundChange();
    lockIf(info.FundLocked, bcFund, btnLockFund, true);
    if (info.AssetId <= 0)
        return;
    SelectKey(bcAsset, QString::number(info.AssetId));
    lockIf(info.AssetLocked, bcAsset, btnLockAsset, true);
    if (!info.ReportCode.isEmpty()) {
        bcStockCode->SetInterCode(info.ReportCode);
        lockIf(info.CodeLocked, bcStockCode, btnLockStockCode, false);
    }
    if (!info.Direction.isEmpty()) {
        bcEntrustDirection->SetValue(info.Direction);
        lockIf(info.DirectionLocked, bcEntrustDirection, btnLockBuySale, false);
    }
    if (!info.CloseType.isEmpty()) {
        bcCloseType->SetValue(info.CloseType);
        // SetCloseTypeChoices restores a locked close type from FCloseType, so the hand-over has
        // to fill it along with the picker.
        FCloseType = info.CloseType;
        lockIf(info.CloseTypeLocked, bcCloseType, btnLockCloseType, false);
    }
    // A price or amount of 0 means nothing was entered, and the field is left as it is.
    if (info.Price != 0)
        edtEntrustPrice->SetAsFloat(info.Price);
    if (info.Amount != 0)
        edtEntrustAmount->SetAsInt64(info.Amount);
}

// Hands the ticket's content over first, then lets the pads go and accepts the event, and asks the
// host last. A KwError from the host therefore can't keep the window open or lose the entries.
void TfrmMiniEntrust::closeEvent(QCloseEvent* event)
{
    TMiniEntrustInfo info;
    info.FundId = bcFund->GetValue().toInt();
    info.AssetId = bcAsset->GetValue().toInt();
    info.ReportCode = bcStockCode->GetInterCode();
    info.Direction = bcEntrustDirection->GetValue();
    info.CloseType = bcCloseType->GetValue();
    info.Price = edtEntrustPrice->GetAsFloat();
    info.Amount = int(edtEntrustAmount->GetAsInt64());
    // The locks are read from the enabled state and come back through lockIf in
    // ApplyMiniEntrustInfo.
    info.FundLocked = Locked(bcFund);
    info.AssetLocked = Locked(bcAsset);
    info.CodeLocked = Locked(bcStockCode);
    info.DirectionLocked = Locked(bcEntrustDirection);
    info.CloseTypeLocked = Locked(bcCloseType);
    SetMiniEntrustInfo(info);
    PushMiniEntrustInfoToForm();
    kwkyPrice->SetEdit(nullptr);
    kwkyAmount->SetEdit(nullptr);
    event->accept();
    // The host shows its main window again; a host without one says so.
    try {
        using TShowMainFrame = int (*)(int);
        reinterpret_cast<TShowMainFrame>(FindHostFunction("ShowMainFrame"))(0);
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
    }
}

void TfrmMiniEntrust::MiniClose()
{
    // close() runs closeEvent before it returns, so the hand-over is done by now. A failure below
    // goes to the log instead of a box.
    close();
    try {
        using TShowMainFrame = int (*)(int);
        reinterpret_cast<TShowMainFrame>(FindHostFunction("ShowMainFrame"))(0);
    } catch (const KwError& e) {
        WriteLog(0, e.message());
    }
}

// ---- layout ------------------------------------------------------------------------------------

void TfrmMiniEntrust::ArrangeAccountFields()
{
    // Hides the pickers that offer no choice. One account that passes its check is hidden, and so
    // is its single unit if that passes as well; if the account has no units at all it is shown
    // again. With several accounts, account mode 1 hides the unit.
    bool fundShown = true, assetShown = true;
    if (bcFund->Items().size() == 1) {
        bcFund->SetItemIndex(0);
        // The account's units must be loaded before the check, which looks at a hidden or locked
        // unit too.
        bcFundChange();
        if (Revalidate(bcFund)) {
            fundShown = false;
            if (bcAsset->Items().size() == 1) {
                bcAsset->SetItemIndex(0);
                assetShown = !Revalidate(bcAsset);
            } else if (bcAsset->Items().isEmpty()) {
                fundShown = true;
            }
        }
    } else if (accountMode_ == 1) {
        assetShown = false;
    }
    bcFund->setVisible(fundShown);
    btnLockFund->setVisible(fundShown);
    bcAsset->setVisible(assetShown);
    btnLockAsset->setVisible(assetShown);
    if (fundShown)
        Focus(bcFund);
}

// Showing and hiding panels takes effect in the layout later; activate brings it up to date, so
// the size hint below is that of the panels now shown.
void TfrmMiniEntrust::FitHeight()
{
    layout()->activate();
    setFixedHeight(layout()->sizeHint().height());
}

void TfrmMiniEntrust::btnAmountHideClick()
{
    pnlUse->show();
    btnAmountShow->show();
    btnAmountHide->hide();
    FitHeight();
}

void TfrmMiniEntrust::btnAmountShowClick()
{
    pnlUse->hide();
    btnAmountShow->hide();
    btnAmountHide->show();
    FitHeight();
}

void TfrmMiniEntrust::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void TfrmMiniEntrust::ColourByDirection()
{
    // The value "1" gives the buying colour; any other, an empty one included, gives the selling
    // colour.
    const QColor c = bcEntrustDirection->GetValue() == QLatin1String("1") ? kBuyColour : kSaleColour;
    for (QWidget* w : {static_cast<QWidget*>(pnlMain), static_cast<QWidget*>(pnlEntDir), static_cast<QWidget*>(pnlFooter)})
        Paint(w, c);
}

bool TfrmMiniEntrust::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == pnlCaptioin || watched == lblCaption) && event->type() == QEvent::MouseButtonPress) {
        // The strip is the window's caption: the window manager moves it from here.
        if (QWindow* w = windowHandle())
            w->startSystemMove();
        return true;
    }
    // The event isn't consumed: the pad is prepared and the edit still gets its focus from the
    // call at the end.
    if (watched == edtEntrustPrice->ValueEdit() || watched == edtEntrustAmount->ValueEdit()) {
        const bool price = watched == edtEntrustPrice->ValueEdit();
        if (event->type() == QEvent::FocusIn) {
            if (!price) {
                PrepareAmountPad();
            } else if (settings_.chkKeyboard) {
                // The pad follows the keyboard setting at the moment of entry, so a change made in
                // the parameter window counts from the next focus.
                kwkyPrice->SetEdit(edtEntrustPrice);
            } else {
                kwkyPrice->SetEdit(nullptr);
                kwkyPrice->hide();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- locks -------------------------------------------------------------------------------------

QWidget* TfrmMiniEntrust::FieldOf(QPushButton* Button) const
{
    // Whatever isn't one of the first four buttons is taken for the close type's, so pass nothing
    // but the five lock buttons.
    if (Button == btnLockFund)
        return bcFund;
    if (Button == btnLockAsset)
        return bcAsset;
    if (Button == btnLockStockCode)
        return bcStockCode;
    if (Button == btnLockBuySale)
        return bcEntrustDirection;
    return bcCloseType;
}

// Keeps a rule between account and unit: opening the account's lock opens the unit's, and locking
// the unit locks a visible account. These follow-up clicks come back here once and end, since
// locking the account or opening the unit clicks nothing further.
void TfrmMiniEntrust::LockClick(QPushButton* Button)
{
    QWidget* field = FieldOf(Button);
    ToggleFieldLock(field, Button, FLockSection, true);
    // Read after the toggle, so it is the new state.
    const bool locked = Locked(field);
    if (Button == btnLockFund) {
        if (locked)
            FocusAfter(bcAsset);
        else if (Locked(bcAsset))
            btnLockAsset->click();  // the unit belongs to the account
    } else if (locked && Button == btnLockAsset) {
        if (!Locked(bcFund) && bcFund->isVisible())
            btnLockFund->click();
        if (FShown)
            FocusAfter(bcStockCode);
    } else if (locked && Button == btnLockStockCode) {
        FocusAfter(bcEntrustDirection);
    } else if (locked && Button == btnLockBuySale) {
        FocusAfter(bcCloseType);
    } else if (locked && Button == btnLockCloseType) {
        FocusAfter(edtEntrustPrice);
    }
}

void TfrmMiniEntrust::FocusAfter(QWidget* Field)
{
    // The search begins at the given field itself, not behind it. With the account locked and the
    // unit locked too, the contract gets the focus. The price edit is the last stop and is taken
    // without the visibility test.
    QWidget* chain[] = {bcFund, bcAsset, bcStockCode, bcEntrustDirection, bcCloseType, edtEntrustPrice};
    int at = 0;
    while (at < 6 && chain[at] != Field)
        ++at;
    for (int i = at; i < 6; ++i)
        if (chain[i]->isEnabled() && (i == 5 || chain[i]->isVisible())) {
            Focus(chain[i]);
            return;
        }
}

// Can lock but not unlock: a locked field is disabled and fails the test below. Unlocking by key
// goes through UnlockAll.
void TfrmMiniEntrust::ToggleFocusedLock()
{
    QWidget* picker = GetActivePickerControl(this);
    if (!picker)
        return;
    QPushButton* buttons[] = {btnLockFund, btnLockAsset, btnLockStockCode, btnLockBuySale, btnLockCloseType};
    for (QPushButton* b : buttons) {
        QWidget* f = FieldOf(b);
        // The focus may lie in a part inside the picker, so an ancestor of the active control
        // counts as a match.
        if ((f == picker || f->isAncestorOf(picker)) && f->isVisible() && f->isEnabled()) {
            b->click();
            return;
        }
    }
}

void TfrmMiniEntrust::UnlockAll()
{
    for (QPushButton* b : {btnLockFund, btnLockAsset, btnLockStockCode, btnLockBuySale, btnLockCloseType}) {
        QWidget* f = FieldOf(b);
        // The state is tested just before each click, because opening the account's lock has
        // already opened the unit's; a blind click would lock it again. Hidden fields keep their
        // locks.
        if (Locked(f) && f->isVisible())
            b->click();
    }
}

// ---- messages ---------------------------------------------------------------------------------

void TfrmMiniEntrust::ShowNotice(const QString& Text) const
{
    // Checks run during the set-up of the first show stay silent, and so does an empty text.
    if (FShown && !Text.isEmpty())
        ShowMessageBox(Text, QStringLiteral("提示"));
}

bool TfrmMiniEntrust::ShortfallPasses(const QString& Question, const QString& Refusal)
{
    // True lets the send go on. The shortfalls of SendOrder and of CheckCloseKind both pass
    // through here.
    return ActOnFailedEntryCheck(Question, Refusal);
}

// ---- account and unit -------------------------------------------------------------------------

void TfrmMiniEntrust::bcFundChange()
{
    // A new account makes the unit's earlier check worthless, so its flag falls before the list is
    // touched.
    bcAsset->ResetValidation();
    FChecks.AssetValid = false;
    // Taken before the refill, which may change the selection.
    const QString remembered = bcAsset->GetValue();
    const QString fund = bcFund->GetValue();
    // Without an account there are no units to offer, and the contract's markets are left as they
    // were.
    if (fund.isEmpty()) {
        bcAsset->ClearItems();
        return;
    }
    bcAsset->FundIds = fund;
    bcAsset->SetFutureInvestTypes(FInvestType);
    bcAsset->RefreshItems();
    // The unit chosen before stays while the account offers it (the hand-over's unit survives
    // the first show's refill); else the first, and a lock on the old one gives way.
    if (!SelectKey(bcAsset, remembered)) {
        if (!Usable(bcAsset) && Locked(bcAsset))
            ToggleFieldLock(bcAsset, btnLockAsset, FLockSection, false);
        if (!bcAsset->Items().isEmpty())
            bcAsset->SetItemIndex(0);
    }
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(fund.toInt());
    QString markets;
    // The commas are taken out for the filter. FFutureMarkets then holds one character per market,
    // joined again for the picker: "34" becomes "3,4". An empty result is refused by
    // bcFundValidate.
    FilterMarketNos(f ? GbkDecode(f->Markets).remove(QLatin1Char(',')) : QString(), QStringLiteral("Q"), markets);
    FFutureMarkets = markets;
    bcStockCode->SetMarketLimit(orders::JoinCharsWithComma(FFutureMarkets));
    bcStockCode->ResetValidation();
    FChecks.StockCodeValid = false;
    // A locked contract gets no focus and so no check of its own, hence the one here. The lock is
    // tested again after Validate because that check may itself have opened it for a suspended
    // contract, and a second toggle would lock it again.
    if (Locked(bcStockCode) && !bcStockCode->Validate() && Locked(bcStockCode))
        ToggleFieldLock(bcStockCode, btnLockStockCode, FLockSection, false);
}

bool TfrmMiniEntrust::bcFundValidate()
{
    // Falls first and rises on the last step, so each refusal in between leaves the account
    // unchecked.
    FChecks.AccountValid = false;
    if (bcFund->GetValue().isEmpty()) {
        ShowNotice(QStringLiteral("请选择账户。"));
        return false;
    }
    // A hidden or locked unit isn't entered by the user, so its check is run from here. A lock on
    // a unit that fails is opened to let the user choose another.
    if (bcAsset->isHidden() || Locked(bcAsset)) {
        bcAsset->ResetValidation();
        if (!bcAsset->Validate()) {
            if (Locked(bcAsset))
                ToggleFieldLock(bcAsset, btnLockAsset, FLockSection, false);
            return false;
        }
    }
    if (FFutureMarkets.isEmpty()) {
        ShowNotice(QStringLiteral("当前账户没有分配相应的市场权限，请联系管理员。"));
        return false;
    }
    FEntrust.FundId = bcFund->GetValue().toInt();
    FChecks.AccountValid = true;
    return true;
}

bool TfrmMiniEntrust::bcAssetValidate()
{
    FChecks.AssetValid = false;
    // In this mode the messages speak of the account, as the user doesn't deal with units.
    const bool single = accountMode_ == 1;
    // The guard is set by the contract's check. When that started this one and the account hasn't
    // passed, the account is checked first.
    if (!FChecks.AccountValid && FGuards.AssetValid && !Revalidate(bcFund))
        return false;
    if (bcAsset->Items().isEmpty())
        ShowNotice(single ? QStringLiteral("账户信息维护出错，请与管理员联系。")
                          : QStringLiteral("您还没有可操作的单元，请与管理员联系分配权限。"));
    if (bcAsset->GetValue().isEmpty()) {
        ShowNotice(single ? QStringLiteral("账户信息维护出错，请与管理员联系。") : QStringLiteral("请选择单元。"));
        return false;
    }
    FEntrust.AssetId = bcAsset->GetValue().toInt();
    TMemStoreRef<ICombi> combis("Combi");
    // A lookup that fails with a negative number becomes 0 and is refused with the same message as
    // a missing combi.
    FEntrust.CombiId = qMax(0, combis->GetCombiOfAsset(FEntrust.AssetId));
    if (FEntrust.CombiId <= 0) {
        ShowNotice(single ? QStringLiteral("账户信息维护出错，请与管理员联系。[组合]")
                          : QStringLiteral("当前单元信息维护出错，请与管理员联系。[组合]"));
        return false;
    }
    // Lots and trading rights belong to the unit, so the contract has to be checked again for the
    // new one.
    bcStockCode->ResetValidation();
    FChecks.StockCodeValid = false;
    FChecks.AssetValid = true;
    return true;
}

// ---- contract ---------------------------------------------------------------------------------

bool TfrmMiniEntrust::FetchQuoteSnapshot(const QString& Market, const QString& Code, TFutureQuoteRecord& Record)
{
    return GetFutureQuoteSnapshot(Market, Code, Record);
}

bool TfrmMiniEntrust::bcStockCodeValidate()
{
    FChecks.StockCodeValid = false;
    // Entering the contract without a checked unit checks the unit first. The guard tells that
    // check to look at the account too, and it is taken back whatever the result.
    if (!FChecks.AssetValid) {
        bcAsset->ResetValidation();
        FGuards.AssetValid = true;
        const bool passed = bcAsset->Validate();
        FGuards.AssetValid = false;
        if (!passed)
            return true;  // the unit has spoken and takes the focus back
    }
    // An empty code has two reasons, told apart by the typed text: nothing was typed, or what was
    // typed matches no contract.
    const QString inter = bcStockCode->GetInterCode();
    if (inter.isEmpty()) {
        ShowNotice(bcStockCode->CodeEdit()->text().trimmed().isEmpty() ? QStringLiteral("请输入合约代码。")
                                                                       : QStringLiteral("合约代码不存在。"));
        return false;
    }
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(inter);
    if (!s) {
        ShowNotice(QStringLiteral("合约代码不存在。"));
        return false;
    }
    TakeContractFields(FEntrust, inter, *s);
    // The record starts as zeros. A limit price of 0 counts as no limit in
    // edtEntrustPriceValidate.
    TFutureQuoteRecord record{};
    FetchQuoteSnapshot(FEntrust.MarketNo, FEntrust.ReportCode, record);
    CopyQuotePrices(record, quote_);
    // The book's volumes beside its prices, so that "买量" and "卖量" say something.
    bidAmount_ = record[7];
    askAmount_ = record[9];
    // The places in quote_ are fixed: 0 and 1 are the upper and lower limit, 3 the ask, 4 the bid
    // and 5 the last price. ApplyEntryPrice fills 8 from the contract's reference price when it is
    // 0.
    FEntrust.UpLimitPrice = quote_[0];
    FEntrust.DownLimitPrice = quote_[1];
    bcdtLastPrice->SetAsFloat(quote_[5]);
    bcdtBuyPrice1->SetAsFloat(quote_[4]);
    bcdtSalePrice1->SetAsFloat(quote_[3]);
    bcdtBuyAmount1->SetAsFloat(bidAmount_);
    bcdtSaleAmount1->SetAsFloat(askAmount_);

    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* fund = funds->GetFund(FEntrust.FundId);
    // The account must be allowed in the contract's market and have a trade channel there.
    // LoadTradeChannel comes last because it writes to FEntrust and may show a notice.
    if (!fund || !GbkDecode(fund->Markets).contains(FEntrust.MarketNo) || !LoadTradeChannel())
        return false;
    TMemStoreRef<IStockType> types("StockType");
    const RStocktype* type = types->GetStockType(FEntrust.MarketNo, FEntrust.StockType);
    // A type that is missing or has no unit text falls back to lots.
    edtEntrustAmount->SetUnitCaption(type && type->AmountUnit && *type->AmountUnit ? GbkDecode(type->AmountUnit)
                                                                                   : QStringLiteral("手"));
    if (FEntrust.MarketNo == QLatin1String("7")) {
        priceUnit_ = QStringLiteral("点");
    } else {
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        currencies->GetCurrencyName(FEntrust.CurrencyNo, priceUnit_);
    }
    edtEntrustPrice->SetUnitCaption(priceUnit_);
    edtEntrustPrice->FrozenProp().SetFrozenCount(GetPriceMagnitudeClass(inter, quote_[5]));
    // The loaders run from left to right into FEntrust, and the first that fails ends the check
    // with StockCodeValid still false. The usable balance is read at the last price, since no
    // order price is known yet.
    if (!LoadFuturesInfo(FEntrust, FShown) || !LoadFutureDepositRatio(FEntrust) ||
        !LoadFutureCanUseBalance(FEntrust, quote_[5]) || !LoadFutureCanUseAmount(FEntrust))
        return false;
    // Cut to whole units for display; FEntrust keeps the exact figure for the buyable amount.
    bcdtCanUseBalance->SetAsFloat(std::trunc(FEntrust.UsableDeposit));
    bcdtLongAmount->SetAsFloat(FEntrust.LongAmount);
    bcdtShortAmount->SetAsFloat(FEntrust.ShortAmount);
    // Comes after the quote and lots are shown, so a suspended contract can still be looked at.
    // Its lock is opened, otherwise the user couldn't choose another.
    if (GbkDecode(s->StopFlag) == QLatin1String("1")) {
        ShowNotice(QStringLiteral("该合约已停牌，无法继续。"));
        if (Locked(bcStockCode))
            ToggleFieldLock(bcStockCode, btnLockStockCode, FLockSection, false);
        return false;
    }
    // Must follow TakeContractFields, since the choices depend on the contract's market.
    SetCloseTypeChoices();
    FEntrust.PriceTick = GetFutureTick(inter);
    edtEntrustPrice->ValueEdit()->DifferUnit = FEntrust.PriceTick;
    edtEntrustPrice->ValueEdit()->SetNumericPrec(GetPriceDecimals(FEntrust.PriceTick));
    // A unit of 0 or less would make the steps useless, so 1 is the least.
    edtEntrustAmount->ValueEdit()->DifferUnit = qMax(1, FEntrust.BuyUnit);
    // The direction's check leads on to the close type and the price, which now belong to a
    // different contract.
    bcEntrustDirection->ResetValidation();
    FChecks.StockCodeValid = true;
    return true;
}

bool TfrmMiniEntrust::LoadTradeChannel()
{
    orders::TFundChannelAndHolder h;
    orders::GetFundChannelAndHolder(FEntrust.FundId, FEntrust.MarketNo, FInvestType, h);
    // The refusal text made from the holder decides, not the lookup's return value. The four
    // fields are written once nothing is missing, so a refusal leaves the earlier ones in place.
    const QString refusal = FutureHolderRefusal(h);
    if (!refusal.isEmpty()) {
        ShowNotice(refusal);
        return false;
    }
    FEntrust.ChannelNo = h.ChannelNo;
    FEntrust.BrokerNo = h.BrokerNo;
    FEntrust.StockholderId = h.StockholderId;
    FEntrust.ReportSeat = h.Seat;
    return true;
}

void TfrmMiniEntrust::SetCloseTypeChoices()
{
    // The third choice "J" is offered in market "3", except when both settings are on.
    const bool both = settings_.chkPCSet2 && settings_.chkPreToday;
    const QString include = FEntrust.MarketNo != QLatin1String("3") || both ? QStringLiteral("K,P")
                                                                            : QStringLiteral("K,P,J");
    bcCloseType->CustomValue()->SetInclude(include);
    bcCloseType->RefreshItems();
    // An open close type goes back to "K" with each contract check, so a caller that wants to keep
    // the user's choice has to set it again, as bcCloseTypeValidate does.
    if (!Locked(bcCloseType)) {
        bcCloseType->SetValue(QStringLiteral("K"));
        return;
    }
    // A locked "J" that the new choices don't contain can't be kept, so the lock gives way. Other
    // locked values are put back after the refill from FCloseType.
    if (FCloseType == QLatin1String("J") && !include.contains(QLatin1Char('J'))) {
        ToggleFieldLock(bcCloseType, btnLockCloseType, FLockSection, false);
        bcCloseType->SetValue(QStringLiteral("K"));
        return;
    }
    bcCloseType->SetValue(FCloseType);
}

// ---- direction and close type -----------------------------------------------------------------

QString TfrmMiniEntrust::ResolveDirectionLetter() const
{
    // When the two pickers give no letter, the last one found stays in force.
    const QString letter = liteticket::DirectionLetter(bcEntrustDirection->GetValue(), bcCloseType->GetValue(), false);
    return letter.isEmpty() ? FEntrust.EntrustDirection : letter;
}

bool TfrmMiniEntrust::bcEntrustDirectionValidate()
{
    if (bcEntrustDirection->GetValue().isEmpty()) {
        ShowNotice(QStringLiteral("请输入买卖方向。"));
        Focus(bcEntrustDirection);
    }
    ColourByDirection();
    // The order letter comes from direction and close type together, so a new direction makes the
    // close type's check due again. A locked close type isn't entered and is checked here.
    bcCloseType->ResetValidation();
    if (Locked(bcCloseType))
        bcCloseType->Validate();
    return true;
}

bool TfrmMiniEntrust::bcCloseTypeValidate()
{
    // With the contract or the direction locked the user passes them by, so the contract is
    // checked again from here for fresh lots and margin. The guard keeps this from starting a
    // second time while it runs.
    if ((Locked(bcStockCode) || Locked(bcEntrustDirection)) && !FGuards.StockCodeValid) {
        // The contract's check offers the choices again: the one being checked stays chosen.
        const QString chosen = bcCloseType->GetValue();
        FGuards.StockCodeValid = true;
        const bool passed = Revalidate(bcStockCode);
        FGuards.StockCodeValid = false;
        if (!passed)
            return false;
        SelectKey(bcCloseType, chosen);
    }
    const QString key = bcCloseType->GetValue();
    if (key.isEmpty()) {
        ShowNotice(QStringLiteral("请选择开仓平仓。"));
        Focus(bcCloseType);
        return false;
    }
    // The letter has to stand before the steps below: the trading rights, the entry price and the
    // amount unit are all looked up by it.
    FEntrust.EntrustDirection = ResolveDirectionLetter();
    // Begins as a limit order; ApplyEntryPrice may leave it so or turn to another price.
    FEntrust.PriceType = QStringLiteral("2");
    FCloseType = key;
    QString message;
    if (!orders::CheckStockTradeRights(FEntrust.CombiId, FEntrust.InterCode, FEntrust.EntrustDirection, message,
                                       QStringLiteral("1"))) {
        ShowNotice(message);
        return false;
    }
    ApplyEntryPrice();
    // The buying and the selling unit may differ, and the amount check divides by the one chosen
    // here.
    FEntrust.AmountUnit = orders::IsBuyingDirection(FEntrust.MarketNo, FEntrust.EntrustDirection) ? FEntrust.BuyUnit
                                                                                                  : FEntrust.SellUnit;
    if (FEntrust.AmountUnit <= 0) {
        ShowNotice(QStringLiteral("该合约的买卖单位[%1]设置错误，设置值必须大于0").arg(FEntrust.AmountUnit));
        return false;
    }
    return true;
}

// ---- prices -----------------------------------------------------------------------------------

double TfrmMiniEntrust::GetEntryDefaultPrice(bool AllowMarket)
{
    const QString letter = FEntrust.EntrustDirection;
    // Buying and selling letters have separate settings for the base price and its offset.
    const bool buy = miniticket::BuyingLetter(letter);
    bool substitute = false;
    const double p = miniticket::EntryDefaultPrice(
        buy ? settings_.sBuyKPCEntr : settings_.sSaleKPCEntr, buy ? settings_.iBuyKPCEntr : settings_.iSaleKPCEntr, letter,
        FEntrust.PriceTick, miniticket::QuoteOf(quote_), AllowMarket, FEntrust.MarketNo, FEntrust.PriceType, substitute);
    // Here the price comes from the substitute settings: ApplySubstitutePrice writes it to the
    // field and it is read back. If that call finds no price, the field's present one is the
    // answer.
    if (!substitute)
        return p;
    ApplySubstitutePrice();
    return edtEntrustPrice->GetAsFloat();
}

void TfrmMiniEntrust::ApplyEntryPrice()
{
    // Stands in for a quote without this price, so a price rule built on it has something to work
    // from.
    if (quote_[8] == 0) {
        TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
        if (const RFuturesinfo* f = futures->GetFutures(FEntrust.InterCode))
            quote_[8] = f->RefPrice;
    }
    double price = 0;
    // The caption names what a click would switch to, so "市价" means that a limit price is being
    // entered. Otherwise market "3" keeps its substitute price, and elsewhere the ticket returns
    // to limit entry with a default that may not be a market price.
    if (btnMarketPrice->text() == QStringLiteral("市价")) {
        price = GetEntryDefaultPrice(true);
    } else if (FEntrust.MarketNo == QLatin1String("3")) {
        ApplySubstitutePrice();
        price = edtEntrustPrice->GetAsFloat();
    } else {
        edtEntrustPrice->setEnabled(true);
        btnMarketPrice->setText(QStringLiteral("市价"));
        price = GetEntryDefaultPrice(false);
    }
    edtEntrustPrice->SetAsFloat(price);
}

void TfrmMiniEntrust::ApplySubstitutePrice()
{
    // Does nothing for a contract that takes real market orders outside market "3"; there the
    // callers send type "1" instead.
    if (FEntrust.MarketOrderFlag != QLatin1String("0") && FEntrust.MarketNo != QLatin1String("3"))
        return;
    FEntrust.PriceType = QStringLiteral("2");
    const QString letter = FEntrust.EntrustDirection;
    const bool buy = miniticket::BuyingLetter(letter);
    bool known = false;
    const double p = miniticket::SubstitutePrice(buy ? settings_.sBuyKPCBase : settings_.sSaleKPCBase,
                                                 buy ? settings_.iBuyKPCBase : settings_.iSaleKPCBase, letter,
                                                 FEntrust.PriceTick, miniticket::QuoteOf(quote_), known);
    // An unknown base leaves the price in the field untouched.
    if (known)
        edtEntrustPrice->SetAsFloat(p);
}

void TfrmMiniEntrust::SetPriceEntryState()
{
    // A market order has no price to type, so the field and its arrows are closed and the button
    // offers the way back.
    const bool market = FEntrust.PriceType == QLatin1String("1");
    edtEntrustPrice->setEnabled(!market);
    udPrice->setEnabled(!market);
    btnMarketPrice->setText(market ? QStringLiteral("限价") : QStringLiteral("市价"));
}

void TfrmMiniEntrust::btnMarketPriceClick()
{
    // The caption and the state of the field must agree before the mode changes. If they don't,
    // the click just makes the price due for a new check.
    if (edtEntrustPrice->isEnabled() && btnMarketPrice->text() == QStringLiteral("市价")) {
        btnMarketPrice->setText(QStringLiteral("限价"));
        // Where a real market order isn't possible, a limit order at the substitute price takes
        // its place and the type stays "2". Elsewhere the type becomes "1" with a price of 0.
        if (FEntrust.MarketOrderFlag == QLatin1String("0") || FEntrust.MarketNo == QLatin1String("3")) {
            ApplySubstitutePrice();
        } else {
            FEntrust.PriceType = QStringLiteral("1");
            edtEntrustPrice->SetAsFloat(0);
        }
        edtEntrustPrice->setEnabled(false);
        udPrice->setEnabled(false);
    } else if (!edtEntrustPrice->isEnabled() && btnMarketPrice->text() == QStringLiteral("限价")) {
        // The caption has to change before ApplyEntryPrice, which reads it to tell which mode it
        // is in.
        btnMarketPrice->setText(QStringLiteral("市价"));
        FEntrust.PriceType = QStringLiteral("2");
        ApplyEntryPrice();
        edtEntrustPrice->setEnabled(true);
        udPrice->setEnabled(true);
    }
    edtEntrustPrice->ResetValidation();
}

void TfrmMiniEntrust::PriceKeyPadClick(const QString& Value)
{
    // The zero key asks for a market order and chooses between type "1" and the substitute price
    // as the button does. Other keys need nothing here.
    if (Value != keypad::kZero)
        return;
    if (FEntrust.MarketOrderFlag != QLatin1String("0") && FEntrust.MarketNo != QLatin1String("3")) {
        FEntrust.PriceType = QStringLiteral("1");
        edtEntrustPrice->SetValue(QString());
        edtEntrustPrice->SetAsFloat(0);
    } else {
        ApplySubstitutePrice();
    }
    edtEntrustPrice->setEnabled(false);
    udPrice->setEnabled(false);
    btnMarketPrice->setText(QStringLiteral("限价"));
    edtEntrustPrice->ResetValidation();
}

void TfrmMiniEntrust::StepPrice(int Direction)
{
    // With a tick of 0.2 a step down from 4000 gives 3999.8. A step that would fall below zero
    // stops at 0.
    const double p = edtEntrustPrice->GetAsFloat() + Direction * FEntrust.PriceTick;
    edtEntrustPrice->SetAsFloat(p < 0 ? 0 : p);
}

void TfrmMiniEntrust::StepAmount(int Direction)
{
    // With a buying unit of 5, a step down from 10 gives 5 and a further one stays at 5, so the
    // arrows don't reach zero.
    const qint64 step = qMax(1, FEntrust.BuyUnit);
    const qint64 a = edtEntrustAmount->GetAsInt64() + Direction * step;
    edtEntrustAmount->SetAsInt64(a < step ? step : a);
}

bool TfrmMiniEntrust::edtEntrustPriceValidate()
{
    const double p = edtEntrustPrice->GetAsFloat();
    if (FEntrust.PriceType == QLatin1String("2") && FloatLessEqual(p, 0)) {
        ShowMessageBox(QStringLiteral("限价委托，委托价格必须大于零"), QStringLiteral("提示"));
        return false;
    }
    if (FloatGreater(p, kMaxPrice)) {
        ShowNotice(QStringLiteral("委托价格需要小于等于") + FormatFloatMask(kMaxPrice, u"0,000,000,000") +
                   QStringLiteral("。"));
        return false;
    }
    // Tested before the tick check, since no price can be a multiple of a zero step.
    if (FloatEqual(FEntrust.PriceTick, 0)) {
        ShowNotice(
            QStringLiteral("当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的记录，"
                           "委托价格为") +
            FormatFloatMask(p, u"#,##0.00") + QStringLiteral("。"));
        return false;
    }
    if (!liteticket::OnTick(p, FEntrust.PriceTick)) {
        ShowNotice(
            QStringLiteral("委托价格必须是最小价差(%1)的整数倍。").arg(FormatFloatMask(FEntrust.PriceTick, u"#,##0.000")));
        return false;
    }
    // The limits bind limit orders outside market "3". A limit of 0 counts as not given, so a
    // contract with just one limit is tested on that side alone.
    if (FEntrust.PriceType == QLatin1String("2") && FEntrust.MarketNo != QLatin1String("3")) {
        const bool out = (!FloatEqual(FEntrust.UpLimitPrice, 0) && FloatGreater(p, FEntrust.UpLimitPrice)) ||
                         (!FloatEqual(FEntrust.DownLimitPrice, 0) && FloatLess(p, FEntrust.DownLimitPrice));
        if (out) {
            // The system parameter "1" lets the user decide; its default "2" refuses the price.
            if (GetSysParameterText(20211, QStringLiteral("2")) == QLatin1String("1")) {
                if (!ShowYesNoBox(2, QStringLiteral("委托价格在涨跌停范围之外，是否继续？"), QStringLiteral("提示")))
                    return false;
            } else {
                ShowNotice(QStringLiteral("委托价格必须在涨跌停范围之内。"));
                return false;
            }
        }
    }
    // How many lots the margin covers depends on the price, so this figure is worked out here and
    // not in the contract's check. MaximaRefusal and the "all" button come after it.
    FEntrust.EnableAmount = liteticket::BuyableAmount(FEntrust.UsableDeposit, p, FEntrust.DepositRatio, FEntrust.Multiplier);
    bcdtCanUseAmount->SetAsFloat(FEntrust.EnableAmount);
    // The opening letters take the default amount after each price check that passes; a close
    // keeps what stands in the field.
    if (FEntrust.EntrustDirection == QLatin1String("V") || FEntrust.EntrustDirection == QLatin1String("X")) {
        edtEntrustAmount->SetAsInt64(settings_.edtdefaultopenamount);
        edtEntrustAmount->ResetValidation();
    }
    SetPriceEntryState();
    return true;
}

// ---- amounts ----------------------------------------------------------------------------------

bool TfrmMiniEntrust::edtEntrustAmountValidate()
{
    const qint64 n = edtEntrustAmount->GetAsInt64();
    if (n <= 0) {
        ShowNotice(QStringLiteral("委托数量必须大于零。"));
        return false;
    }
    // Also keeps the cast to int below within its range.
    if (n >= kMaxAmount) {
        ShowNotice(QStringLiteral("委托数量不能大于等于") + FormatFloatMask(double(kMaxAmount), u"000,000,000,000") +
                   QStringLiteral("。"));
        return false;
    }
    // With a unit of 5, 12 lots are refused and 15 pass. The first test keeps a unit of 0 out of
    // the remainder.
    if (FEntrust.AmountUnit > 0 && n % FEntrust.AmountUnit != 0) {
        ShowNotice(QStringLiteral("委托数量必须为最小买卖单位(%1)的整数倍。").arg(FEntrust.AmountUnit));
        return false;
    }
    const QString refusal = liteticket::MaximaRefusal(FEntrust.PriceType, FEntrust.EntrustDirection, int(n), FEntrust);
    if (!refusal.isEmpty()) {
        ShowNotice(refusal);
        return false;
    }
    return true;
}

void TfrmMiniEntrust::RefreshOrderValue()
{
    // The contract check's snapshot stands for the keystroke: a fresh one comes at the send.
    FEntrust.LastPrice = quote_[5];
    // A market order has 0 in its price field, so the last price stands in for it.
    const double price = FEntrust.PriceType == QLatin1String("1") ? FEntrust.LastPrice : edtEntrustPrice->GetAsFloat();
    FEntrust.ContractValue = price * double(edtEntrustAmount->GetAsInt64()) * FEntrust.Multiplier;
    FEntrust.Deposit = FEntrust.ContractValue * FEntrust.DepositRatio;
    // FEntrust keeps the amounts in yuan and just the display is scaled. A price of 4000, 2 lots,
    // a multiplier of 300 and a ratio of 0.1 give a value of 2,400,000 and a margin of 240,000,
    // shown as 240 and 24 in units of ten thousand.
    const double scale = settings_.chkMoneyUnit ? 10000 : 1;
    edtBalance->SetAsFloat(FEntrust.ContractValue / scale);
    edtdeposit->SetAsFloat(FEntrust.Deposit / scale);
}

void TfrmMiniEntrust::FillAllAmount()
{
    // Settles the letter first, because it decides which figure "all" means: opening takes the
    // buyable lots, "Y" the closable short lots and "W" the closable long ones.
    if (!Revalidate(bcCloseType))
        return;
    const QString d = FEntrust.EntrustDirection;
    if (d == QLatin1String("V") || d == QLatin1String("X"))
        edtEntrustAmount->SetAsFloat(FEntrust.EnableAmount);
    else if (d == QLatin1String("Y"))
        edtEntrustAmount->SetAsFloat(FEntrust.ShortAmount);
    else if (d == QLatin1String("W"))
        edtEntrustAmount->SetAsFloat(FEntrust.LongAmount);
}

void TfrmMiniEntrust::PrepareAmountPad()
{
    const int a1 = settings_.edtAmount1, a2 = settings_.edtAmount2;
    // The custom pad needs the keyboard setting and at least one common amount; otherwise the
    // standard amount pad is loaded.
    if (settings_.chkKeyboard && (a1 != 0 || a2 != 0)) {
        // Without a value of its own a key sends its caption, so the digits need one argument and
        // the special keys two.
        const auto key = [](const QString& caption, const QString& value = QString()) {
            return TKeyPadKey{caption, value.isEmpty() ? caption : value};
        };
        kwkyAmount->SetKeyPadKind(TKeyPadKind::kpkCustom);
        // Sixteen keys at four a line give four rows, with the two common amounts next to the 0 in
        // the last one.
        kwkyAmount->SetKeyNumPerLine(4);
        kwkyAmount->LoadKeys({key(QStringLiteral("1")), key(QStringLiteral("2")), key(QStringLiteral("3")),
                              key(QStringLiteral("←"), keypad::kBack), key(QStringLiteral("4")), key(QStringLiteral("5")),
                              key(QStringLiteral("6")), key(QStringLiteral("空"), keypad::kClear), key(QStringLiteral("7")),
                              key(QStringLiteral("8")), key(QStringLiteral("9")), key(QStringLiteral("全"), keypad::kAll),
                              key(QStringLiteral("0")), key(liteticket::CommonAmountKey(a1, false)),
                              key(liteticket::CommonAmountKey(a2, true)), key(QStringLiteral("OK"), keypad::kOk)});
    } else {
        kwkyAmount->SetKeyPadKind(TKeyPadKind::kpkAmount);
    }
    if (settings_.chkKeyboard) {
        kwkyAmount->SetEdit(edtEntrustAmount);
    } else {
        kwkyAmount->SetEdit(nullptr);
        kwkyAmount->hide();
    }
}

void TfrmMiniEntrust::btnSetParamClick()
{
    {
        // The block destroys the window before the settings are read again, so whatever it has
        // stored by then is picked up.
        auto window = std::make_unique<TfrmFutureParamMainLite>(nullptr);
        window->SetMode(2);
        window->exec();
    }
    LoadSettings();
}

// ---- send -------------------------------------------------------------------------------------

void TfrmMiniEntrust::btnYesClick()
{
    if (sending_)
        return;
    // Lowers the flag on each return, so a refused order doesn't block the next press. The
    // reference lets the destructor reach the member.
    struct TSending {
        bool& b;
        explicit TSending(bool& B) : b(B) { b = true; }
        ~TSending() { b = false; }
    } guard(sending_);
    // A typed price or amount is checked before it goes out, and nothing goes without an
    // account, a unit and a contract that passed.
    QWidget* focus = QApplication::focusWidget();
    // Enter can start the send while the focus is still in an edit whose check hasn't run, so that
    // edit is checked first.
    for (TBcEdit* e : {edtEntrustPrice, edtEntrustAmount})
        if (focus && e->isAncestorOf(focus) && !Revalidate(e))
            return;
    // The order matters: a unit that passes takes back the contract's flag, so the contract has to
    // come after it.
    if (!FChecks.AccountValid && !Revalidate(bcFund))
        return FocusFirstOpenField();
    if (!FChecks.AssetValid && !Revalidate(bcAsset))
        return FocusFirstOpenField();
    if (!FChecks.StockCodeValid && !Revalidate(bcStockCode))
        return FocusFirstOpenField();
    // Not a repetition: the contract's check returns true with its flag still down when the unit
    // was at fault, so the flag has to be asked as well.
    if (!FChecks.StockCodeValid)
        return FocusFirstOpenField();
    // Taken from the pickers once more, so the order carries the direction and close type on view.
    FEntrust.EntrustDirection = ResolveDirectionLetter();
    if (Locked(bcCloseType) && !Revalidate(bcCloseType))
        return FocusFirstOpenField();
    TWaitCursor wait;
    // Without the risk setting the trial is skipped. A trial that refuses ends the send and leaves
    // the ticket as filled in.
    if (settings_.chkRisk && !RunRiskTrial(false))
        return;
    // A sent order clears the unlocked fields for the next one; a refused one keeps the entries so
    // that they can be corrected.
    if (SendOrder())
        ResetTicket();
    else
        FocusFirstOpenField();
}

bool TfrmMiniEntrust::CheckCloseKind()
{
    // The kind found last time goes in and the new one is stored before the question is asked. An
    // empty question means that nothing is short.
    const miniticket::TCloseKind k = miniticket::CloseKindOf(FEntrust.MarketNo, settings_.chkPCSet2, settings_.chkPreToday,
                                                             bcCloseType->GetValue(), bcEntrustDirection->GetValue(),
                                                             edtEntrustAmount->GetAsFloat(), FEntrust, FCloseKind);
    FCloseKind = k.Kind;
    return k.Question.isEmpty() || ShortfallPasses(k.Question, k.Refusal);
}

bool TfrmMiniEntrust::SendOrder()
{
    FEntrust.DirectionName = DirectionName(FEntrust.MarketNo, FEntrust.EntrustDirection);
    // Takes a new quote for the send; if none comes, the prices of the last contract check stay in
    // use.
    TFutureQuoteRecord record{};
    if (FetchQuoteSnapshot(FEntrust.MarketNo, FEntrust.ReportCode, record))
        CopyQuotePrices(record, quote_);
    FEntrust.LastPrice = quote_[5];
    const double amount = edtEntrustAmount->GetAsFloat();
    // A market order goes out with a price of 0, while its value is reckoned with the last price
    // so that the margin test has a figure.
    const double price = FEntrust.PriceType == QLatin1String("1") ? 0 : edtEntrustPrice->GetAsFloat();
    FEntrust.ContractValue = (FEntrust.PriceType == QLatin1String("1") ? FEntrust.LastPrice : price) * amount *
                             FEntrust.Multiplier;
    FEntrust.Deposit = FEntrust.ContractValue * FEntrust.DepositRatio;
    // The shortfalls are put one at a time, and the first that doesn't pass ends the send before
    // an order exists.
    for (const miniticket::TShortfall& s : miniticket::SendShortfalls(FEntrust.EntrustDirection, amount, FEntrust))
        if (!ShortfallPasses(s.Question, s.Refusal))
            return false;
    if (!CheckCloseKind())
        return false;
    QString operatorNo, mac, ip;
    GetOperatorNo(operatorNo);
    GetMac(mac);
    GetIP(ip);
    orders::TFUTURE_ENTRUST e;
    e.l_fund_id = FEntrust.FundId;
    e.l_asset_id = FEntrust.AssetId;
    e.l_basecombi_id = FEntrust.CombiId;
    e.c_invest_type = FInvestType;
    e.c_market_no = FEntrust.MarketNo;
    e.vc_stockholder_id = FEntrust.StockholderId;
    e.vc_report_seat = FEntrust.ReportSeat;
    e.vc_report_code = FEntrust.ReportCode;
    e.l_operator_no = operatorNo.trimmed().toInt();
    e.vc_inter_code = FEntrust.InterCode;
    e.c_entrust_direction = FEntrust.EntrustDirection;
    e.c_price_type = FEntrust.PriceType;
    e.en_entrust_price = price;
    e.l_entrust_amount = int(edtEntrustAmount->GetAsInt64());
    e.c_launch_flag = QStringLiteral("F");
    e.vc_mac = mac;
    e.vc_ip_address = ip;
    e.judgerisk = 1;
    // Set by CheckCloseKind just above, so the order can't be built before that call.
    e.c_close_type = FCloseKind;
    // The smart confirmation reads the margin and value from the record, not from the order.
    e.en_future_deposit = FEntrust.Deposit;
    e.en_future_balance = FEntrust.ContractValue;
    // The back office may answer a close with more parts than were sent.
    return ConfirmSmartEntrust(FEntrust, {&e}, settings_.chkKPCSecond, settings_.chkKPCSuccess, settings_.chkMoneyUnit,
                               priceUnit_) == 0;
}

bool TfrmMiniEntrust::RunRiskTrial(bool ByButton)
{
    const QString typed = edtEntrustAmount->GetValue().trimmed();
    // With no amount there is nothing to try, and the send isn't held up here.
    if (typed.isEmpty() || edtEntrustAmount->GetAsInt64() == 0)
        return true;
    try {
        QString operatorNo, companyNo;
        GetOperatorNo(operatorNo);
        GetCompanyNo(companyNo);
        orders::IN_RISK r;
        r.l_fund_id = FEntrust.FundId;
        r.l_asset_id = FEntrust.AssetId;
        r.l_basecombi_id = FEntrust.CombiId;
        r.vc_inter_code = FEntrust.InterCode;
        r.c_entrust_direction = FEntrust.EntrustDirection;
        r.l_amount = edtEntrustAmount->GetAsFloat();
        r.en_price = edtEntrustPrice->GetAsFloat();
        // The same substitution as in RefreshOrderValue: a market order is valued at the last
        // price.
        const double price = FEntrust.PriceType == QLatin1String("1") ? FEntrust.LastPrice : r.en_price;
        // This balance is the margin and not the contract value: 4000 × 2 × 300 × 0.1 gives
        // 240,000.
        r.en_balance = price * r.l_amount * FEntrust.Multiplier * FEntrust.DepositRatio;
        r.l_operator_no = operatorNo.trimmed().toInt();
        r.l_company_no = companyNo.trimmed().toInt();
        r.l_currency_date = r.l_backcurrency_date = orders::GetServerDateNum();
        r.c_preinstruction_flag = r.c_risk_influence_flag = r.c_businflag = r.vc_other_inter_code = QStringLiteral("0");
        r.vc_stockholder_id = QStringLiteral(" ");
        r.c_busin_class = r.c_risk_type = r.c_launch_flag = QStringLiteral("1");
        const int answer = orders::CallRiskTrial(&r, 0, ByButton ? 1 : 0);
        // A trial by button just informs, so it returns true whatever the answer. From the send,
        // an answer of 1 stops the order and any other lets it go on.
        if (ByButton) {
            if (answer == 0)
                ShowNotice(QStringLiteral("试算风险通过。"));
            return true;
        }
        return answer != 1;
    } catch (const std::exception& ex) {
        // The back office judges the order again: a trial that breaks lets the send go on.
        riskError_ = QString::fromUtf8(ex.what());
        if (!riskError_.isEmpty())
            ShowInfoBox(riskError_, QStringLiteral("提示"));
        return true;
    }
}

// Clears the ticket for the next order around the locks. A locked contract keeps its code but
// loses its passed flag, so it is checked again with a new quote before the next send.
void TfrmMiniEntrust::ResetTicket()
{
    if (!Locked(bcStockCode))
        bcStockCode->SetInterCode(QString());
    bcStockCode->ResetValidation();
    FChecks.StockCodeValid = false;
    // Restores a locked close type or sets an open one to "K"; with both fields locked there is
    // nothing to offer anew.
    if (!Locked(bcEntrustDirection) || !Locked(bcCloseType))
        SetCloseTypeChoices();
    bcCloseType->ResetValidation();
    // Undoes a market order left from before: entry open, caption and type back to limit.
    edtEntrustPrice->setEnabled(true);
    udPrice->setEnabled(true);
    btnMarketPrice->setText(QStringLiteral("市价"));
    FEntrust.PriceType = QStringLiteral("2");
    edtEntrustPrice->SetValue(QString());
    edtEntrustAmount->SetValue(QString());
    edtEntrustPrice->ResetValidation();
    edtEntrustAmount->ResetValidation();
    edtdeposit->SetValue(QStringLiteral("0.00"));
    // A locked contract keeps its quote and lots on view. The buyable amount goes in either case,
    // because it was worked out for the price just cleared.
    if (!Locked(bcStockCode)) {
        for (TBcEdit* e : {bcdtCanUseBalance, bcdtCanUseAmount, bcdtLongAmount, bcdtShortAmount, bcdtLastPrice,
                           bcdtBuyPrice1, bcdtBuyAmount1, bcdtSalePrice1, bcdtSaleAmount1})
            e->SetValue(QString());
    } else {
        bcdtCanUseAmount->SetValue(QString());
    }
    kwkyPrice->SetEdit(nullptr);
    kwkyAmount->SetEdit(nullptr);
    FocusFirstOpenField();
}

void TfrmMiniEntrust::FocusFirstOpenField()
{
    // Goes through the fields in the order of entry and passes over locked and hidden ones. With
    // the price closed, as for a market order, the amount is the last resort. The close type isn't
    // among the stops.
    if (Usable(bcFund) && bcFund->isVisible())
        return Focus(bcFund);
    if (Usable(bcAsset) && bcAsset->isVisible())
        return Focus(bcAsset);
    if (bcStockCode->isEnabled())
        return Focus(bcStockCode);
    if (Usable(bcEntrustDirection) && bcEntrustDirection->isVisible())
        return Focus(bcEntrustDirection);
    if (edtEntrustPrice->isEnabled())
        return Focus(edtEntrustPrice);
    Focus(edtEntrustAmount);
}

}  // namespace futures
