/*
 * Takes one order for one security, splits it over several accounts in a grid and sends it. The
 * fields are checked in the order security, direction, price type, price, target, amount, weight;
 * their handlers fill the shared Info, which the grid reads to load rows, work out availability
 * and allot the amount. A field's check relies on what the earlier ones left in Info, so a change
 * resets the checks that depend on it. Confirming stores Info in the grid, lets the grid check its
 * rows and then sends. The risk trial runs beside this path and reports back through a window
 * message, while locked pickers keep their values over a reset.
 */
#include "orders/desk/frmmultisingleentrust.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwupdown.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/guardedhandler.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/data/common/inifile.h"
#include "orders/desk/entryformbase.h"
#include "orders/desk/formmaininstrmultisingle.h"
#include "orders/desk/frmparsetmultisingleentrust.h"
#include "orders/desk/multideskpanes.h"
#include "orders/desk/multisingleentgrid.h"
#include "orders/queries/tradepoints.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/instr/instrissue.h"
#include "orders/desk/umultisinglemain.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace orders {

namespace multiticket {

// Handled tells the caller whether the direction has a price rule of its own. An empty text with
// Handled true means the price is accepted and the ordinary limit and step checks are skipped.
// Direction A on market 1 takes prices strictly between 99.999 and 100.001, so 100 passes and
// 99.99 is refused. The small margins allow for floating point error in a typed whole number.
QString FixedPriceMessage(const QString& Direction, const QString& Market, double Price, bool& Handled)
{
    Handled = true;
    const bool m1 = Market == u"1", m2 = Market == u"2";
    const auto need = [](bool ok, const char* text) { return ok ? QString() : QString::fromUtf8(text); };
    if (Direction == u"A") {
        if (m1)
            return need(Price > 99.999 && Price < 100.001, "上交所债转股价格必须为100");
        if (m2)
            return need(Price < 0.001, "深交所债转股价格必须为0");
        return QString();
    }
    if (Direction == u"R" || Direction == u"S")
        return need(Price < 0.001, "行权价格必须为0");
    if (Direction == u"B" && m2)
        return need(Price < 0.001, "深交所债回售价格必须为0");
    if (Direction == u"T" || Direction == u"U") {
        const bool t = Direction == u"T";
        if (m2)
            return need(Price <= 0.001, t ? "深交所提交质押价格必须为0" : "深交所转回质押价格必须为0");
        if (m1)
            return need(Price > 0.999 && Price < 1.001, t ? "上交所提交质押价格必须为1" : "上交所转回质押价格必须为1");
        return need(Price < 1.001, t ? "上交所提交质押价格必须为1" : "上交所转回质押价格必须为1");
    }
    Handled = false;
    return QString();
}

QString StepMessage(double Price, double Step)
{
    if (!(Step > 0))
        return QString();
    const long double q = static_cast<long double>(Price) / Step;
    if (FloatEqual(static_cast<long double>(RoundHalfAway(q)), q))
        return QString();
    return QStringLiteral("委托价格必须是最小价差[%1]的整数倍").arg(FormatFloatMask(Step, u"#,##0.000"));
}

// Amount is changed only when AutoAdjust is set: with a unit of 100, 250 becomes 200. 50 would be
// cut to 0, so the zero test is made a second time after the cut. Without AutoAdjust both are
// refused with the unit in the text.
QString AmountMessage(double& Amount, int Unit, bool AutoAdjust)
{
    if (Amount <= 0)
        return QStringLiteral("委托数量必须大于零");
    if (Unit > 0 && std::fmod(std::trunc(Amount), Unit) != 0) {
        if (!AutoAdjust)
            return QStringLiteral("委托数量必须为%1的整数倍").arg(Unit);
        Amount = std::trunc(Amount / Unit) * Unit;
        if (Amount <= 0)
            return QStringLiteral("委托数量必须大于零");
    }
    return QString();
}

// The digit before the bar is the value the checks compare with. The trade mode decides between
// code 2 and the pair 3 and 4.
QStringList TargetItems(bool ModeOne)
{
    if (ModeOne)
        return {QStringLiteral("1|绝对数量"), QStringLiteral("2|指令比例")};
    return {QStringLiteral("1|绝对数量"), QStringLiteral("3|持仓比例"), QStringLiteral("4|总净值比例")};
}

// The codes have to agree with those of TargetItems, because bcTargetTypeChange hands the target's
// value straight to the weight picker. This list follows Info.InstrMode, while the target list
// follows the trade mode.
QStringList WeightItems(bool InstrMode)
{
    if (InstrMode)
        return {QStringLiteral("1|平均权重"), QStringLiteral("2|指令未完成量权重")};
    return {QStringLiteral("1|平均权重"), QStringLiteral("3|持仓权重"), QStringLiteral("4|净值权重")};
}

// Targets 2 and 3 bring an amount, which is the base as it stands. Target 4 brings money, so it is
// turned into an amount at the price and cut to whole trade units; a unit of zero or less gives a
// base of 0. Base is written before the refusals, so it has a meaning for the caller only when the
// returned text is empty.
QString TargetBase(const QString& Target, double Total, double Price, int TradeUnit, double& Base)
{
    Base = Total;
    if (Target == u"2" && FloatEqual(Total, 0))
        return QStringLiteral("指令的总量为零，无法选择[指令比例]下达委托");
    if (Target == u"3" && FloatEqual(Total, 0))
        return QStringLiteral("持仓总量为零，无法选择[持仓比例]下达！");
    if (Target == u"4") {
        if (FloatEqual(Total, 0))
            return QStringLiteral("总资产为零，无法选择[总净值比例]下达！");
        Base = TradeUnit > 0 ? TruncToMultiple(TradeUnit, DivideOrDefault(0, Price, Total)) : 0;
    }
    return QString();
}

}  // namespace multiticket

namespace {

const QString kLock = QStringLiteral("锁定");
const QString kUnlock = QStringLiteral("解锁");
const QString kLockSection = QStringLiteral("TfrmMultiSingleEntrust");
// Used both for the request in RunMultiRiskTrial and for the test in event(); the two have to name
// the same message or the trial's result is not picked up.
constexpr int kWmRiskTrialDone = riskmsg::SingleTrialDone;
const QString kDash = QStringLiteral("——");
const QColor kLightGreen(80, 255, 80);
const QColor kSellGreen(0, 128, 0);

}  // namespace

// The chart and the panes may be null, and each is tested before use. The hooks set here capture
// this, so the panes must not call them once the ticket is gone.
TfrmMultiSingleEntrust::TfrmMultiSingleEntrust(QWidget* owner, trendform::TFrmTrendForm* trend, TDeskPane* entrustPane,
                                               TDeskPane* instrPane, TDeskPositionPane* positionPane,
                                               const TGridMaker& MakeGrid)
    : TfrmBaseDock(owner), trend_(trend), entrustPane_(entrustPane), instrPane_(instrPane), positionPane_(positionPane)
{
    // Must run first: the grid is built inside pnlGrid further down, and the hooks work on
    // controls that are created here.
    setupUi();
    // The limit rows of the chart until a security comes.
    SetQuoteRow(1, QStringLiteral("涨停"), kDash, kLightGreen);
    SetQuoteRow(2, QStringLiteral("跌停"), kDash, kLightGreen);
    for (int r = 3; r <= 10; ++r)
        SetQuoteRow(r, QString(), QString(), kLightGreen);
    // The panes' double clicks and the instruction pane's choice come to the ticket.
    if (entrustPane_)
        entrustPane_->SetSecurityDblClick([this](QObject*, const QString& code) { ShowSecurityQuote(code); });
    // The instruction pane arrives as a plain TDeskPane, so the cast finds out whether it is the
    // kind with hooks; another kind gets none. AllRows lets group rows through as well, which the
    // pane would drop by default.
    if (auto* instr = dynamic_cast<TfrmMainInstrMultiSingle*>(instrPane_)) {
        instr->AllRows = true;
        instr->OnInstrSelected = [this](QObject* s, RMainInstrData& d) { ApplyInstruction(s, d); };
    }
    // The pane's chosen position is its double click (it calls no other hook).
    if (positionPane_)
        positionPane_->SetPositionDblClick([this](QObject*, int, const QString& code) { OnPositionChosen(code); });
    // A caller may bring its own grid maker; an empty one falls back to the standard grid. The
    // grid reaches the ticket through the callbacks set below and the ticket reaches the grid
    // through grid_.
    grid_ = MakeGrid ? MakeGrid(pnlGrid, this) : CreateMultiSingleEntGrid(pnlGrid, this);
    grid_->SetInstructionMode = [this](bool on) { SetInstructionMode(on); };
    grid_->CalcClick = [this] { btnCalc->click(); };
    grid_->OnAmountChanged = [this] { OnGridAmountChanged(); };
    grid_->OnGridKey = [this](int key) { dbgEntrustKeyDown(key); };
    // The ticket starts with no group, a hand of one and nothing sending.
    Info.GroupIds = QStringLiteral("-1");
    // True means that no refusal is waiting. bcStockCodeValidate sets it to false to have the next
    // direction check refused once.
    skipOnce_ = true;
    handSize_ = 1;
    shownCode_.clear();
    Sending = false;
}

TfrmMultiSingleEntrust::~TfrmMultiSingleEntrust() = default;

// Inside another window the ticket may shrink to what its rows need; standing alone, or before it
// has a layout, it uses the dock form's own hint.
QSize TfrmMultiSingleEntrust::minimumSizeHint() const
{
    const QLayout* rows = Client()->layout();
    return Embedded() && rows ? rows->minimumSize() : TfrmBaseDock::minimumSizeHint();
}

void TfrmMultiSingleEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmMultiSingleEntrust"));
    SetCaption(QStringLiteral("多账户交易"));
    resize(556, 229);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    setFont(f);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlEntrust = new TPanel(Client());
    pnlEntrust->setObjectName(QStringLiteral("pnlEntrust"));
    outer->addWidget(pnlEntrust);
    auto* main = new QVBoxLayout(pnlEntrust);
    main->setContentsMargins(0, 0, 0, 0);
    pnlTop = new TPanel(pnlEntrust);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(107);
    pnlTop->installEventFilter(this);
    pnlGrid = new TPanel(pnlEntrust);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    pnlBottom = new TPanel(pnlEntrust);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(41);
    main->addWidget(pnlTop);
    main->addWidget(pnlGrid, 1);
    main->addWidget(pnlBottom);

    // Four rows of 22 px, 3 px apart, in the panel's 107 px.
    auto* grid = new QGridLayout(pnlTop);
    // The margins, rows and gaps add up to the panel's fixed height: 5 + 4 × 22 + 3 × 3 + 5 = 107.
    // A change to one of them, or a fifth row, needs a new height above.
    grid->setContentsMargins(4, 5, 4, 5);
    grid->setVerticalSpacing(3);
    // The object name is also the key under which ToggleLock stores the lock and ApplySavedLocks
    // looks for it, so a renamed button loses its saved state. Without a focus policy the button
    // does not steal the focus from the entry fields.
    const auto lock = [this](QPushButton*& b, const char* name) {
        b = new QPushButton(kLock, pnlTop);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
        b->setFixedWidth(36);
        return b;
    };
    bcStockCode = entryform::CreateStockPicker(pnlTop);
    bcEntrustDirection = new TBcEntrustDirection(pnlTop);
    bcEntrustDirection->setObjectName(QStringLiteral("bcEntrustDirection"));
    bcEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    bcEntrustDirection->AllowEmpty = false;
    bcEntrustDirection->CustomValue()->SetExclude(QStringLiteral("z,p,q"));
    bcPriceType = new TBcEntrustDirectionDetail(pnlTop);
    bcPriceType->setObjectName(QStringLiteral("bcPriceType"));
    bcPriceType->SetCaption(QStringLiteral("价格类型"));
    bcPriceType->AllowEmpty = false;
    const auto edit = [this](TBcEdit*& e, const char* name, const QString& caption, const QString& unit, TKwEditKind kind) {
        e = new TBcEdit(pnlTop);
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        e->SetUnitVisible(true);
        e->SetUnitCaption(unit);
        e->ValueEdit()->SetKind(kind);
        QFont bold = e->ValueEdit()->font();
        bold.setBold(true);
        e->ValueEdit()->setFont(bold);
        e->ValueEdit()->CommaUsed = true;
    };
    edit(edtPrice, "edtPrice", QStringLiteral("委托价格"), QStringLiteral("元"), TKwEditKind::keNumeric);
    // Two decimals hold until a direction is chosen; bcEntrustDirectionChange then sets three or
    // four.
    edtPrice->ValueEdit()->SetNumericPrec(2);
    edtPrice->ValueEdit()->SetMax(1000000000);
    bcTargetType = new TBaseControl(pnlTop);
    bcTargetType->setObjectName(QStringLiteral("bcTargetType"));
    bcTargetType->SetCaption(QStringLiteral("目标类型"));
    bcTargetType->AllowEmpty = false;
    edit(edtAmount, "edtAmount", QStringLiteral("委托数量"), QStringLiteral("股"), TKwEditKind::keNumeric);
    edtAmount->ValueEdit()->SetNumericPrec(0);
    edtAmount->ValueEdit()->SetMax(1e18);
    bcCalcType = new TBaseControl(pnlTop);
    bcCalcType->setObjectName(QStringLiteral("bcCalcType"));
    bcCalcType->SetCaption(QStringLiteral("权重方式"));
    bcCalcType->setToolTip(QStringLiteral("委托数量的分配方式"));
    bcCalcType->AllowEmpty = false;
    // The stepper rests at 100, the middle of its range, so that either arrow still produces a
    // change. Resting at an end of the range, one of the arrows would report nothing.
    const auto stepper = [this](QSpinBox*& s, const char* name) {
        s = new TKwUpDown(pnlTop);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, 200);
        s->setValue(100);
        s->setFixedWidth(18);
        s->setFocusPolicy(Qt::NoFocus);
    };
    stepper(udPrice, "udPrice");
    stepper(udAmount, "udAmount");
    grid->addWidget(bcStockCode, 0, 0, 2, 1);
    grid->addWidget(lock(btnLockStockCode, "btnLockStockCode"), 0, 1);
    grid->addWidget(bcEntrustDirection, 2, 0);
    grid->addWidget(lock(btnLockEntrustDir, "btnLockEntrustDir"), 2, 1);
    grid->addWidget(bcPriceType, 3, 0);
    grid->addWidget(lock(btnLockPriceType, "btnLockPriceType"), 3, 1);
    grid->addWidget(edtPrice, 0, 2);
    // The unit is drawn right of its edit, outside it: the steppers keep to the right of a column
    // wide enough for a unit of two characters, so that it reads between the edit and the arrows.
    grid->setColumnMinimumWidth(3, edtPrice->UnitLabel()->fontMetrics().horizontalAdvance(QStringLiteral("股股")) + 4 +
                                       udPrice->width());
    grid->addWidget(udPrice, 0, 3, Qt::AlignRight);
    // The pickers' locks beside them, as in the left column, not past the steppers.
    grid->addWidget(bcTargetType, 1, 2);
    grid->addWidget(lock(btnTargeType, "btnTargeType"), 1, 3, 1, 2, Qt::AlignLeft);
    grid->addWidget(edtAmount, 2, 2);
    grid->addWidget(udAmount, 2, 3, Qt::AlignRight);
    grid->addWidget(bcCalcType, 3, 2);
    grid->addWidget(lock(btnCalcType, "btnCalcType"), 3, 3, 1, 2, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout(pnlBottom);
    lblEntrustTypeName = new QLabel(QStringLiteral("自由委托"), pnlBottom);
    lblEntrustTypeName->setObjectName(QStringLiteral("lblEntrustTypeName"));
    lblEntrustTypeName->setToolTip(QStringLiteral("如果存在指令，则优先带出指令下达委托"));
    lblEntrustTypeName->setStyleSheet(QStringLiteral("color: blue"));
    lblEntrustTypeName->hide();
    chkNextDay = new QCheckBox(QStringLiteral("隔夜委托"), pnlBottom);
    chkNextDay->setObjectName(QStringLiteral("chkNextDay"));
    chkNextDay->hide();
    sbSetParam = new QPushButton(QStringLiteral("参数定制"), pnlBottom);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    sbSetParam->setFlat(true);
    sbSetParam->setFocusPolicy(Qt::NoFocus);
    QFont underlined = sbSetParam->font();
    underlined.setUnderline(true);
    sbSetParam->setFont(underlined);
    const auto button = [this](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, pnlBottom);
        b->setObjectName(QString::fromLatin1(name));
    };
    button(btnRiskCheck, "btnRiskCheck", QStringLiteral("试算风险"));
    button(btnCalc, "btnCalc", QStringLiteral("计算"));
    button(btnYes, "btnYes", QStringLiteral("确定"));
    button(btnNo, "btnNo", QStringLiteral("重置"));
    btnNo->setShortcut(QKeySequence(Qt::Key_Escape));
    buttons->addWidget(sbSetParam);
    buttons->addWidget(lblEntrustTypeName);
    buttons->addWidget(chkNextDay);
    buttons->addStretch();
    for (QPushButton* b : {btnRiskCheck, btnCalc, btnYes, btnNo})
        buttons->addWidget(b);

    QWidget::setTabOrder(bcStockCode, bcEntrustDirection);
    QWidget::setTabOrder(bcEntrustDirection, bcPriceType);
    QWidget::setTabOrder(bcPriceType, edtPrice);
    QWidget::setTabOrder(edtPrice, bcTargetType);
    QWidget::setTabOrder(bcTargetType, edtAmount);
    QWidget::setTabOrder(edtAmount, bcCalcType);
    QWidget::setTabOrder(btnRiskCheck, btnCalc);
    QWidget::setTabOrder(btnCalc, btnYes);
    QWidget::setTabOrder(btnYes, btnNo);

    // The change handlers reset the check of a field that depends on the changed one, as the
    // direction does for the price type. The validate handlers write the accepted value into Info
    // and return false to refuse it.
    bcStockCode->OnValidate = Validating([this] { return bcStockCodeValidate(); });
    bcEntrustDirection->OnChange = Guarded([this] { bcEntrustDirectionChange(); });
    bcEntrustDirection->OnValidate = Validating([this] { return bcEntrustDirectionValidate(); });
    bcPriceType->OnChange = Guarded([this] { bcPriceTypeChange(); });
    bcPriceType->OnValidate = Validating([this] { return bcPriceTypeValidate(); });
    edtPrice->OnValidate = Validating([this] { return edtPriceValidate(); });
    edtPrice->OnChange = [this](QObject*) { edtPriceChange(); };
    bcTargetType->OnChange = Guarded([this] { bcTargetTypeChange(); });
    bcTargetType->OnValidate = Validating([this] { return bcTargetTypeValidate(); });
    edtAmount->OnChange = Guarded([this] { edtAmountChange(); });
    edtAmount->OnValidate = Validating([this] { return edtAmountValidate(); });
    bcCalcType->OnValidate = Validating([this] { return bcCalcTypeValidate(); });
    connect(btnCalc, &QPushButton::clicked, this, Guarded([this] { btnCalcClick(); }));
    connect(btnNo, &QPushButton::clicked, this, Guarded([this] { btnNoClick(); }));
    connect(btnYes, &QPushButton::clicked, this, Guarded([this] { btnYesClick(); }));
    connect(sbSetParam, &QPushButton::clicked, this, Guarded([this] { sbSetParamClick(); }));
    connect(btnRiskCheck, &QPushButton::clicked, this, Guarded([this] { btnRiskCheckClick(); }));
    connect(btnLockPriceType, &QPushButton::clicked, this, Guarded([this] { ToggleLock(bcPriceType, btnLockPriceType); }));
    connect(btnTargeType, &QPushButton::clicked, this, Guarded([this] { btnTargeTypeClick(); }));
    connect(btnCalcType, &QPushButton::clicked, this, Guarded([this] { btnCalcTypeClick(); }));
    // The steppers never move: each click steps the value and the position returns to 100.
    const auto stepped = [this](QSpinBox* s, void (TfrmMultiSingleEntrust::*key)(int)) {
        // 101 came from the up arrow and becomes PageUp, 99 from the down arrow and becomes
        // PageDown. The value is put back to 100 before the step is made, with signals blocked so
        // that the return does not report a change of its own.
        connect(s, &QSpinBox::valueChanged, this, [this, s, key](int v) {
            if (v == 100)
                return;
            const QSignalBlocker block(s);
            s->setValue(100);
            (this->*key)(v > 100 ? Qt::Key_PageUp : Qt::Key_PageDown);
        });
    };
    stepped(udPrice, &TfrmMultiSingleEntrust::PriceKey);
    stepped(udAmount, &TfrmMultiSingleEntrust::AmountKey);
    // The filter sits on the inner edits because they receive the key presses; eventFilter tells
    // price from amount by comparing with these two objects.
    edtPrice->ValueEdit()->installEventFilter(this);
    edtAmount->ValueEdit()->installEventFilter(this);
}

// The unnamed int has no effect here. In this code the trade mode comes in through SetTradeMode,
// which also gives the target picker its items.
TfrmMultiSingleEntrust* CreateMultiSingleEntrust(TfrmMultiSingleMain* Host, trendform::TFrmTrendForm* TrendForm,
                                                 TDeskPane* EntrustPane, int, TDeskPane* InstrPane,
                                                 TDeskPositionPane* PositionPane)
{
    return new TfrmMultiSingleEntrust(Host, TrendForm, EntrustPane, InstrPane, PositionPane);
}

// ---- settings and modes ---------------------------------------------------------------------

bool TfrmMultiSingleEntrust::ModeOne() const
{
    return IsModeOneTarget(char(TradeMode));
}

void TfrmMultiSingleEntrust::SetTradeMode(int Mode)
{
    // The mode has to be stored first: LoadEntrustParams finds its settings section through
    // ModeOne, and the target items depend on it too. It is kept in eight bits, so values above
    // 255 would wrap.
    TradeMode = quint8(Mode);
    grid_->SetTradeMode(TradeMode);
    LoadEntrustParams();
    bcTargetType->SetItems(multiticket::TargetItems(ModeOne()));
}

QString TfrmMultiSingleEntrust::ParamSection() const
{
    return ModeOne() ? QStringLiteral("MultiSinInsEntr_Entr") : QStringLiteral("MultiSingleEntr_Entr");
}

QString TfrmMultiSingleEntrust::Setting(const QString& Key, const QString& Default) const
{
    // A missing store or a KwError leaves the caller with Default. The catch sets it again because
    // the failed read may already have written into value. Other exceptions pass through to the
    // caller.
    const QString section = ParamSection();
    QString value = Default;
    try {
        TMemStoreRef<IOperconfigure> params("Operconfigure");
        if (params.get())
            params->ReadValue(section, Key, Default, value);
    } catch (const KwError&) {
        value = Default;
    }
    return value;
}

void TfrmMultiSingleEntrust::LoadEntrustParams()
{
    // The default counts only for an empty setting. For chkMarketPriceFirst, whose default is
    // true, an empty text gives true but "0", "no" or a mistyped word gives false.
    const auto flag = [this](const char* key, bool def) {
        const QString t = Setting(QString::fromLatin1(key)).trimmed().toLower();
        if (t.isEmpty())
            return def;
        return t == u"1" || t == u"true" || t == u"-1";
    };
    // An empty setting or one that is no number falls back to 999999900, while a stored 0 is kept
    // as 0.
    const auto size = [this](const char* key) {
        bool ok = false;
        const double v = Setting(QString::fromLatin1(key)).trimmed().toDouble(&ok);
        return ok ? v : 999999900.0;
    };
    // An empty setting converts to 0, and 0 is the kind GetDefaultPrice answers with the last
    // price.
    Params.rgEntBuyPrice = Setting(QStringLiteral("rgEntBuyPrice")).toInt();
    Params.rgEntSalePrice = Setting(QStringLiteral("rgEntSalePrice")).toInt();
    // These three come from calls of their own and not from the ticket's settings section, so they
    // do not change with the trade mode.
    Params.AutoUnitAmount = GetMountAutoSet();
    Params.ResConfirm = GetResConfirm();
    Params.SecConfirm = GetSecConfirm();
    Params.chkLeaveAll = Setting(QStringLiteral("chkLeaveAll"));
    ShowPositions = flag("chkDisUnitStock", false);
    Params.chkMarketPriceFirst = flag("chkMarketPriceFirst", true);
    Params.cbboSplitType = Setting(QStringLiteral("cbboSplitType"));
    Params.bcShowModel = Setting(QStringLiteral("bcShowModel"));
    Params.chkFairSplit = flag("chkFairSplit", false);
    Params.chkFairGPSplit = flag("chkFairGPSplit", false);
    Params.chkFairZQSplit = flag("chkFairZQSplit", false);
    Params.chkFairHGSplit = flag("chkFairHGSplit", false);
    Params.chkFairJJSplit = flag("chkFairJJSplit", false);
    Params.chkFairQZSplit = flag("chkFairQZSplit", false);
    Params.edtFairSplit = size("edtFairSplit");
    Params.edtFairGPSplit = size("edtFairGPSplit");
    Params.edtFairZQSplit = size("edtFairZQSplit");
    Params.edtFairHGSplit = size("edtFairHGSplit");
    Params.edtFairJJSplit = size("edtFairJJSplit");
    Params.edtFairQZSplit = size("edtFairQZSplit");
    Params.chkPirceFocused = flag("chkPirceFocused", false);
}

void TfrmMultiSingleEntrust::sbSetParamClick()
{
    {
        // The section names must match ParamSection, or the dialog would save where
        // LoadEntrustParams does not read. The enclosing block destroys the dialog before the
        // reload, and the reload happens whichever way the dialog was closed.
        const bool fair = ModeOne();
        TfrmParSetMultiSingleEntrust dialog(
            this, fair ? QStringLiteral("公平委托") : QStringLiteral("多账户委托"),
            fair ? QStringLiteral("MultiSinInsEntr_Entr") : QStringLiteral("MultiSingleEntr_Entr"), fair);
        dialog.exec();
    }
    LoadEntrustParams();
}

void TfrmMultiSingleEntrust::SetInstructionMode(bool Flag)
{
    // Company mode 2 rules instructions out, so Flag is ignored and Info.InstrMode stays false. In
    // the other modes Flag decides, and with it the weight list and the amount check in
    // edtAmountValidate.
    if (GetCompanyInstructionMode() == 2) {
        Info.InstrMode = false;
        lblEntrustTypeName->hide();
    } else {
        Info.InstrMode = Flag;
        lblEntrustTypeName->setText(Flag ? QStringLiteral("执行指令") : QStringLiteral("自由委托"));
    }
    // Both values are read before the lists are replaced and set again afterwards, so that a new
    // list does not cost the operator the choice already made.
    const QString target = bcTargetType->GetValue(), weight = bcCalcType->GetValue();
    bcTargetType->SetItems(multiticket::TargetItems(ModeOne()));
    bcTargetType->SetValue(target);
    bcCalcType->SetItems(multiticket::WeightItems(Info.InstrMode));
    bcCalcType->SetValue(weight);
}

void TfrmMultiSingleEntrust::AttachRealDealPane(TDeskPane* pane)
{
    dealPane_ = pane;
    if (dealPane_)
        dealPane_->SetSecurityDblClick([this](QObject*, const QString& code) { ShowSecurityQuote(code); });
}

void TfrmMultiSingleEntrust::showEvent(QShowEvent* e)
{
    TfrmBaseDock::showEvent(e);
    // The mode is looked at on the first show only, so it has to be set before that. In mode 1 the
    // security and direction are closed to the operator and are filled by code such as
    // ApplyInstruction. shownOnce_ is also half of what Acting needs before the checks begin to
    // work.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (TradeMode == 1) {
        bcStockCode->setEnabled(false);
        bcEntrustDirection->SetReadOnly(true);
    }
}

// ---- messages and quote rows ----------------------------------------------------------------

void TfrmMultiSingleEntrust::ShowMessage(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
}

bool TfrmMultiSingleEntrust::AskYesNo(const QString& Text)
{
    return ShowYesNoBox(2, Text, QStringLiteral("提示"));
}

// The text is kept here as well as sent to the chart, so QuoteRow can answer even without a chart.
// Rows run from 1 to 12; a number outside that range is ignored.
void TfrmMultiSingleEntrust::SetQuoteRow(int Row, const QString& Caption, const QString& Value, const QColor& Colour)
{
    if (Row < 1 || Row > 12)
        return;
    quoteRows_[Row][0] = Caption;
    quoteRows_[Row][1] = Value;
    if (trend_)
        trend_->SetQuoteField(Row, Caption, Value, 0, Colour, 1);
}

// Gives caption and value joined by a bar, for example "涨停|——" for row 1 of a new ticket, and an
// empty text for a row outside 1 to 12.
QString TfrmMultiSingleEntrust::QuoteRow(int Row) const
{
    if (Row < 1 || Row > 12)
        return QString();
    return quoteRows_[Row][0] + QLatin1Char('|') + quoteRows_[Row][1];
}

void TfrmMultiSingleEntrust::ShowLimitRows(const TMultiEntrustInfo& I)
{
    // These securities show no limits. Rows 3 and 4 are blanked along with them, so a bond
    // interest drawn there earlier goes too.
    if (I.AssetClass == u"6" || I.StockType == u"B") {
        for (int r = 1; r <= 4; ++r)
            SetQuoteRow(r, QString(), QString(), kLightGreen);
        return;
    }
    // A rate of 0 means that no limit applies, so the dash is shown whatever the price field
    // holds. Otherwise the price is written with as many decimals as the price step.
    const auto limit = [&I](double rate, double price) {
        return FloatEqual(rate, 0) ? kDash : FormatWithSameDecimals(I.PriceStep, price);
    };
    SetQuoteRow(1, QStringLiteral("涨停"), limit(I.UpLimitRate, I.UpLimitPrice),
                FloatEqual(I.UpLimitRate, 0) ? kLightGreen : QColor(Qt::red));
    SetQuoteRow(2, QStringLiteral("跌停"), limit(I.DownLimitRate, I.DownLimitPrice), kLightGreen);
}

void TfrmMultiSingleEntrust::ShowSecurityRows(const TMultiEntrustInfo& I)
{
    // On market H row 1 holds the currency in place of the upper limit. bcEntrustDirectionValidate
    // respects this by not drawing the limit rows there.
    if (I.MarketNo != u"H") {
        ShowLimitRows(I);
        return;
    }
    QString currency;
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    if (currencies.get())
        currencies->GetCurrencyName(I.CurrencyNo, currency);
    SetQuoteRow(1, QStringLiteral("币种"), currency, Qt::white);
}

void TfrmMultiSingleEntrust::StartSecurityQuote()
{
    StartSecurityQuote(Info);
}

void TfrmMultiSingleEntrust::StartSecurityQuote(const TMultiEntrustInfo& I)
{
    // Works on the passed record and not on Info, so ShowSecurityQuote can chart a security that
    // is not the one being entered. Without a chart, a market or a report code nothing happens.
    if (!trend_ || I.MarketNo.isEmpty() || I.ReportCode.isEmpty())
        return;
    try {
        trend_->ResSetTrend(I.MarketNo, I.ReportCode, I.StockName, ServerNow(), QString::number(I.PriceStep, 'g', 15));
    } catch (const std::exception&) {
        return;  // the ticket works without the chart
    }
    // The hooks and shownCode_ are set after the chart has accepted the security. When it throws,
    // shownCode_ keeps its old value, so a later comparison with it tries the chart again.
    trend_->OnPriceClick = [this](QLabel* l) { PriceLabelClick(l); };
    trend_->OnVolumeClick = [this](QLabel* l) { VolumeLabelClick(l); };
    ShowDayTradePoints(trend_, I.InterCode, I.MarketNo);
    shownCode_ = I.InterCode;
}

void TfrmMultiSingleEntrust::PriceLabelClick(QLabel* Label)
{
    // A label with a hyphen in its text is taken to show no price and leaves the field as it is.
    if (Label && !Label->text().contains(QLatin1Char('-'))) {
        edtPrice->SetFocus();
        edtPrice->SetValue(Label->text());
    }
}

void TfrmMultiSingleEntrust::VolumeLabelClick(QLabel* Label)
{
    bool ok = false;
    // The thousands commas are removed before the conversion: "1,234" gives 1234, multiplied by
    // the hand size, which counts as at least 1. A text that is no whole number leaves the amount
    // alone.
    const qint64 n = Label ? QString(Label->text()).remove(QLatin1Char(',')).toLongLong(&ok) : 0;
    if (ok) {
        edtAmount->SetFocus();
        edtAmount->SetAsFloat(double(n * std::max(1, handSize_)));
    }
}

// ---- security and direction -----------------------------------------------------------------

double TfrmMultiSingleEntrust::TypedPrice() const
{
    return StrToFloatNoComma(edtPrice->GetValue());
}

double TfrmMultiSingleEntrust::TypedAmount() const
{
    return StrToFloatNoComma(edtAmount->GetValue());
}

// While this is false, the fields' checks return true without reading or writing Info. ForceChecks
// turns them on without a visible window.
bool TfrmMultiSingleEntrust::Acting() const
{
    // Fields leave their focus also while the window opens and closes: only a shown ticket checks.
    return ForceChecks || (shownOnce_ && isVisible());
}

// Returns 0 when the security can be used, 1 when it is refused with a message, and 2 when the
// operator declines a suspended one. The record is filled on the way, so after 1 or 2 it may be
// partly new; a caller that must keep its data passes a copy, as ShowSecurityQuote does. Quote
// rows 3 and 4 are drawn here in any case where the bond step is passed.
int TfrmMultiSingleEntrust::ReadSecurity(const QString& code, TMultiEntrustInfo& I)
{
    QString stop;
    {
        // The reference to the store ends with this block and the stock pointer is not used after
        // it. What is needed later, the stop flag among it, is copied out so that the question
        // below is asked without holding the store.
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(code) : nullptr;
        if (!s) {
            ShowMessage(QStringLiteral("请输入正确的证券代码"));
            return 1;
        }
        I.MarketNo = GbkDecode(s->Market);
        I.ReportCode = GbkDecode(s->ReportCode);
        I.StockName = GbkDecode(s->Name);
        I.InterCode = code;
        I.AssetClass = GbkDecode(s->AssetClass);
        I.StockType = GbkDecode(s->StockType);
        I.CurrencyNo = GbkDecode(s->Currency).isEmpty() ? QStringLiteral("CNY") : GbkDecode(s->Currency);
        I.BuyUnit = s->BuyUnit;
        I.SaleUnit = s->SellUnit;
        I.UpLimitPrice = s->UpLimitPrice;
        I.DownLimitPrice = s->DownLimitPrice;
        I.RelativeCode = GbkDecode(s->FrozenCode);
        I.UpLimitRate = s->UpLimitCheck;
        I.DownLimitRate = s->DownLimitCheck;
        stop = GbkDecode(s->StopFlag);
    }
    {
        TMemStoreRef<IPriceInterval> steps("Priceinterval");
        // The step is looked up at the upper limit price because no price has been typed yet. On
        // market H edtPriceValidate looks it up again at the typed price. Without the store it is
        // 0, which turns the step check off.
        I.PriceStep = steps.get() ? steps->GetPriceStep(I.MarketNo, I.StockType, I.UpLimitPrice, 0) : 0;
    }
    // Declining has a code of its own because the entry checks answer it with a full reset, while
    // a refusal leaves the typed code standing for correction.
    if (stop == u"1" && !AskYesNo(QStringLiteral("该证券已停牌，要继续么？")))
        return 2;
    if (I.AssetClass == u"3") {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(code) : nullptr;
        if (!b) {
            ShowMessage(QStringLiteral("债券属性未维护!"));
            return 1;
        }
        I.BondInterest = GetBondInterest(code);
        // Flag "1" means that the interest comes on top of the typed price: it is shown in rows 3
        // and 4, and edtPriceValidate adds it to FullPrice.
        I.NetPriceFlag = GbkDecode(b->InterestFlag);
        if (I.NetPriceFlag == u"1") {
            SetQuoteRow(3, QStringLiteral("百元债券利息"), QString(), kLightGreen);
            SetQuoteRow(4, QString(), FormatFloatMask(I.BondInterest, u"#,##0.0000"), Qt::white);
        } else {
            SetQuoteRow(3, QString(), QString(), kLightGreen);
            SetQuoteRow(4, QString(), QString(), kLightGreen);
        }
    } else {
        I.BondInterest = 0;
        I.NetPriceFlag.clear();
        SetQuoteRow(3, QString(), QString(), kLightGreen);
        SetQuoteRow(4, QString(), QString(), kLightGreen);
    }
    // One of these units becomes Info.TradeUnit, by which amounts are later divided and rounded,
    // so a value below 1 is stopped here.
    if (I.BuyUnit < 1 || I.SaleUnit < 1) {
        ShowMessage(QStringLiteral("该证券的买卖单位[%1/%2]设置错误，设置值必须大于零!").arg(I.BuyUnit).arg(I.SaleUnit));
        return 1;
    }
    return 0;
}

bool TfrmMultiSingleEntrust::bcStockCodeValidate()
{
    if (!Acting())
        return true;
    // An empty field passes and clears Info.InterCode, which makes the later checks pass without
    // work. A typed text that yields no code is refused, so the operator cannot go on with a
    // half-entered security.
    const QString code = bcStockCode->GetInterCode();
    if (code.isEmpty() && bcStockCode->GetStockCode().trimmed().isEmpty()) {
        Info.InterCode.clear();
        return true;  // nothing entered yet: the later fields wait for a security
    }
    if (code.isEmpty()) {
        ShowMessage(QStringLiteral("请输入正确的证券代码"));
        return false;
    }
    switch (ReadSecurity(code, Info)) {
    case 1:
        return false;
    case 2:
        btnNoClick();
        return false;
    default:
        break;
    }
    {
        QString unit;
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        if (currencies.get())
            currencies->GetCurrencyUnit(Info.CurrencyNo, unit);
        edtPrice->SetUnitCaption(unit.isEmpty() ? QStringLiteral("元") : unit);
        TMemStoreRef<IStockType> types("StockType");
        const RStocktype* t = types.get() ? types->GetStockType(Info.MarketNo, Info.StockType) : nullptr;
        edtAmount->SetUnitCaption(t && t->AmountUnit && *t->AmountUnit ? GbkDecode(t->AmountUnit) : QStringLiteral("股"));
    }
    // Undoes what the last security's direction may have closed. savedPrice_ goes back to 0 so
    // that bcPriceTypeChange does not put the old security's price into the field.
    bcPriceType->SetReadOnly(false);
    edtPrice->SetReadOnly(false);
    SetPriceLocked(false);
    savedPrice_ = 0;
    // The picker needs the security and its market before RefreshItems, since the directions it
    // offers depend on them.
    bcEntrustDirection->InterCode = code;
    bcEntrustDirection->MarketNo = Info.MarketNo;
    bcEntrustDirection->RefreshItems();
    // The chart is restarted only for another security; checking the same one again leaves it
    // running.
    if (shownCode_ != code)
        StartSecurityQuote();
    ShowSecurityRows(Info);
    // A locked direction the security lacks: its first item, and the next check refused once.
    if (!bcEntrustDirection->isEnabled() && !lastDirection_.isEmpty()) {
        bcEntrustDirection->SetValue(lastDirection_);
        // The refusal armed here hits the Validate call a few lines down, whose result is not
        // used. The replaced direction is therefore not taken over at once, and the following
        // check goes through.
        if (bcEntrustDirection->ItemIndex() < 0 && !bcEntrustDirection->Items().isEmpty()) {
            bcEntrustDirection->SetItemIndex(0);
            skipOnce_ = false;
        }
        // A locked picker is disabled and takes no focus, so its check would not come about by
        // leaving the field. The reset makes Validate run the check again for the new security.
        bcEntrustDirection->ResetValidation();
        bcEntrustDirection->Validate();
    }
    // True from ConfirmBondEndDate stops the entry; ShowSecurityQuote reads it the same way.
    if (Info.AssetClass == u"3" && ConfirmBondEndDate(code, GetServerDateNum(), 2))
        return false;
    return true;
}

// While the flag is set, FillDefaultPrice leaves the field alone and the price type handlers do
// not reopen it, so the price set by the direction stands.
void TfrmMultiSingleEntrust::SetPriceLocked(bool Locked)
{
    priceLocked_ = Locked;
}

void TfrmMultiSingleEntrust::bcEntrustDirectionChange()
{
    // The price types on offer depend on the direction, so the type has to be checked again.
    bcPriceType->ResetValidation();
    const QString dir = bcEntrustDirection->GetValue();
    if (dir == u"5" || dir == u"6") {
        edtPrice->SetUnitCaption(QStringLiteral("%"));
        edtPrice->ValueEdit()->SetNumericPrec(3);
    } else {
        edtPrice->ValueEdit()->SetNumericPrec(4);
    }
    // These are the directions for which FixedPriceMessage demands a certain price on the main
    // markets. B on market 1 is left out: its price comes from the bond's record, and
    // bcEntrustDirectionValidate locks the field once it has found one.
    const bool fixed = dir == u"T" || dir == u"U" || dir == u"A" || dir == u"R" || dir == u"S" ||
                       (dir == u"B" && Info.MarketNo == u"2");
    bcPriceType->SetReadOnly(fixed);
    edtPrice->SetReadOnly(fixed);
    // A fixed price is taken out of the Tab order but can still be clicked, for example to copy
    // it.
    edtPrice->ValueEdit()->setFocusPolicy(fixed ? Qt::ClickFocus : Qt::StrongFocus);
    SetPriceLocked(fixed);
}

// Takes over the direction, sets the price it calls for and loads the account grid. Each fixed
// direction closes the price field itself; the last branch opens it and proposes a price. A
// refusal before the end leaves the grid as it was, though Info may already hold the new
// direction.
bool TfrmMultiSingleEntrust::bcEntrustDirectionValidate()
{
    if (!Acting() || Info.InterCode.isEmpty())
        return true;  // nothing to check before a security
    SetInstructionMode(true);
    // The one-time refusal armed by bcStockCodeValidate; it disarms itself, so the next check goes
    // on from here.
    if (!skipOnce_) {
        skipOnce_ = true;
        return false;
    }
    const QString dir = bcEntrustDirection->GetValue();
    if (dir.isEmpty() || Info.InterCode.isEmpty())
        return false;
    lastDirection_ = dir;
    Info.EntrustDirection = dir;
    Info.IsBuy = IsBuySide(Info.MarketNo, dir);
    // Market and direction go into the picker before its items are refreshed, because they decide
    // what is offered. Market H then starts with type 3, the others with the first item.
    bcPriceType->MarketNo = Info.MarketNo;
    bcPriceType->EntrustDirection = dir;
    bcPriceType->RefreshItems();
    if (Info.MarketNo == u"H")
        bcPriceType->SetValue(QStringLiteral("3"));
    else if (!bcPriceType->Items().isEmpty())
        bcPriceType->SetItemIndex(0);
    // Buying and selling can have different units. The one chosen here rounds the amount, sets the
    // arrow step and cuts the target base.
    Info.TradeUnit = Info.IsBuy ? Info.BuyUnit : Info.SaleUnit;
    if (Info.MarketNo == u"H")
        SetQuoteRow(4, QStringLiteral("单位"), QString::number(Info.TradeUnit), Qt::white);
    udPrice->setEnabled(true);
    const bool m1 = Info.MarketNo == u"1", m2 = Info.MarketNo == u"2";
    if (dir == u"T" || dir == u"U") {
        double ratio = 0;
        {
            TMemStoreRef<IHgRatio> ratios("HgRatio");
            // On market 1 the ratio is kept under the related code, elsewhere under the security's
            // own. A ratio of 0, whether stored or not found, leads to the question below.
            if (ratios.get())
                ratio = ratios->GetRatio(m1 ? Info.RelativeCode : Info.InterCode, GetServerDateNum());
        }
        // 1 on market 1 and 0 on market 2 are the values FixedPriceMessage accepts for T and U.
        edtPrice->SetAsFloat(m1 ? 1 : 0);
        edtPrice->SetReadOnly(true);
        if (ratio <= 0 && !AskYesNo(QStringLiteral("未维护质押券比例,是否继续？")))
            return false;
        SetPriceLocked(true);
        savedPrice_ = 1;
        SetQuoteRow(1, QStringLiteral("质押比率"), QString(), kLightGreen);
        SetQuoteRow(2, QString(), (ratio > 0 ? QString::number(ratio, 'g', 10) : QStringLiteral("0")) + QLatin1Char('%'),
                    Qt::white);
    } else if (dir == u"A") {
        // 100 on market 1 passes the narrow range in FixedPriceMessage, and 0 on market 2 passes
        // its test for zero. The value is read back into savedPrice_ in case the price type
        // changes later.
        edtPrice->SetAsFloat(m1 ? 100 : 0);
        edtPrice->SetReadOnly(true);
        udPrice->setEnabled(false);
        SetPriceLocked(true);
        savedPrice_ = TypedPrice();
        SetQuoteRow(1, QString(), QString(), kLightGreen);
        SetQuoteRow(2, QString(), QString(), kLightGreen);
    } else if (dir == u"B") {
        if (m1) {
            TMemStoreRef<IBondproperty> bonds("Bondproperty");
            const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(Info.RelativeCode) : nullptr;
            // Without a bond record the operator may go on, and then has to type the price, so the
            // field is opened. With a record its price is set and locked.
            if (!b) {
                if (!AskYesNo(QStringLiteral("债券属性未维护,是否继续？")))
                    return false;
                edtPrice->SetReadOnly(false);
                SetPriceLocked(false);
            } else {
                edtPrice->SetAsFloat(b->Price);
                edtPrice->SetReadOnly(true);
                udPrice->setEnabled(false);
                SetPriceLocked(true);
            }
        } else if (m2) {
            edtPrice->SetAsFloat(0);
            edtPrice->SetReadOnly(true);
            SetPriceLocked(true);
        }
        savedPrice_ = TypedPrice();
        SetQuoteRow(1, QString(), QString(), kLightGreen);
        SetQuoteRow(2, QString(), QString(), kLightGreen);
    } else if (dir == u"R" || dir == u"S") {
        edtPrice->SetAsFloat(0);
        edtPrice->SetReadOnly(true);
        udPrice->setEnabled(false);
        SetPriceLocked(true);
        savedPrice_ = 0;
        SetQuoteRow(1, QString(), QString(), kLightGreen);
        SetQuoteRow(2, QString(), QString(), kLightGreen);
    } else {
        // The lock has to be off before FillDefaultPrice, which returns without touching the field
        // while it is on.
        SetPriceLocked(false);
        edtPrice->SetReadOnly(false);
        FillDefaultPrice();
        savedPrice_ = TypedPrice();
        if (Info.MarketNo != u"H")
            ShowLimitRows(Info);
    }
    const QColor colour = Info.IsBuy ? QColor(Qt::red) : kSellGreen;
    for (TBcEdit* e : {edtPrice, edtAmount}) {
        QPalette p = e->ValueEdit()->palette();
        p.setColor(QPalette::Text, colour);
        e->ValueEdit()->setPalette(p);
    }
    {
        // The asset keys are joined with commas for a single RefreshAssetDay call, made before the
        // grid loads its rows below.
        QStringList ids;
        TMemStoreRef<IAsset> assets("Asset");
        if (assets.get())
            assets->FillAssets(ids, QString(), QStringLiteral("1"), QStringLiteral("1"), QString(), QString());
        QStringList keys;
        for (const QString& item : ids)
            keys << GetSeparatedItem(item, 1, QLatin1Char('|'));
        RefreshAssetDay(keys.join(QLatin1Char(',')), false);
    }
    // The grid gets everything through Info, so the price is put there first. The rows are loaded
    // before channels, holders and availability, since those are filled in for rows that exist.
    Info.Price = TypedPrice();
    Info.FullPrice = Info.Price;
    grid_->LoadAccountRows(Info);
    grid_->FillChannelsAndHolders(Info);
    grid_->StoreInfoAndQueryAvailability(Info);
    // Loading the rows is no change by the operator. Left set, the flag would make the next amount
    // edit ask whether to calculate again.
    grid_->AccountsChanged = false;
    grid_->RefreshBuyCapacity(Info);
    return true;
}

// ---- price type and price -------------------------------------------------------------------

double TfrmMultiSingleEntrust::GetDefaultPrice(bool KeepZero)
{
    if (Info.InterCode.isEmpty())
        return 0;
    double last = 0, buy = 0, sell = 0;
    bool ok = false;
    // A non-zero return and an exception count alike as no quote. The stock record then gives its
    // reference price, or the last price when the reference is not above 0, and the operator's
    // price setting is not consulted.
    try {
        ok = FetchTrendQuote(Info.MarketNo, Info.ReportCode, last, buy, sell) == 0;
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(Info.InterCode) : nullptr;
        return s ? (s->RefPrice > 0 ? s->RefPrice : s->LastPrice) : 0;
    }
    // Buying and selling have separate settings: 0 takes the last price, 1 the buy quote, 2 the
    // sell quote, and another number gives 0. With setting 0, market H and price type 1 the result
    // is 0 unless KeepZero is set.
    const int kind = IsBuyingDirection(Info.MarketNo, Info.EntrustDirection) ? Params.rgEntBuyPrice : Params.rgEntSalePrice;
    if (kind == 0 && Info.MarketNo == u"H" && bcPriceType->GetValue() == u"1" && !KeepZero)
        return 0;
    switch (kind) {
    case 0:
        return last;
    case 1:
        return buy;
    case 2:
        return sell;
    default:
        return 0;
    }
}

void TfrmMultiSingleEntrust::FillDefaultPrice()
{
    // Info.DefaultPrice is renewed even for a locked price; only the field and the prices taken
    // from it stay. They are read back from the field so that Info agrees with what the operator
    // sees.
    Info.DefaultPrice = GetDefaultPrice(false);
    if (priceLocked_)
        return;
    edtPrice->SetAsFloat(Info.DefaultPrice);
    Info.Price = Info.FullPrice = priceCopy_ = TypedPrice();
}

void TfrmMultiSingleEntrust::bcPriceTypeChange()
{
    QString flag;
    // Flag "1" marks a price type that takes no typed price, so the field, its Tab stop and its
    // arrows are closed. Going back to another type restores the price saved by the direction
    // check, if there was one above 0, unless the direction has locked it.
    GetDirectionDetailFlag(Info.MarketNo, bcEntrustDirection->GetValue(), bcPriceType->GetValue(), flag);
    if (flag == u"1") {
        edtPrice->SetReadOnly(true);
        edtPrice->ValueEdit()->setFocusPolicy(Qt::ClickFocus);
        udPrice->setEnabled(false);
    } else if (!priceLocked_) {
        edtPrice->SetReadOnly(false);
        edtPrice->ValueEdit()->setFocusPolicy(Qt::StrongFocus);
        udPrice->setEnabled(true);
        if (savedPrice_ > 0)
            edtPrice->SetAsFloat(savedPrice_);
    }
}

bool TfrmMultiSingleEntrust::bcPriceTypeValidate()
{
    if (!Acting() || Info.InterCode.isEmpty())
        return true;  // nothing to check before a security
    const QString type = bcPriceType->GetValue();
    if (type.isEmpty())
        return false;
    lastPriceType_ = type;
    Info.PriceType = type;
    // On market H types 1 and 2 give OPG, type 5 gives IOC, and the rest, including the preset
    // type 3, give DAY.
    if (Info.MarketNo == u"H")
        Info.TimeInForce = type == u"1" || type == u"2" ? QStringLiteral("OPG")
                           : type == u"5"               ? QStringLiteral("IOC")
                                                        : QStringLiteral("DAY");
    // The price has to be checked again, because the type decides whether zero is allowed and
    // whether limits and step apply.
    edtPrice->ResetValidation();
    // The price is forced to 0 here; edtPriceValidate lets that zero through for just this market
    // and type.
    if (Info.MarketNo == u"H" && type == u"1") {
        edtPrice->SetReadOnly(true);
        edtPrice->SetAsFloat(0);
    } else {
        FillDefaultPrice();
        QString flag;
        GetDirectionDetailFlag(Info.MarketNo, Info.EntrustDirection, type, flag);
        if (flag == u"1")
            edtPrice->SetReadOnly(true);
        else if (!priceLocked_)
            edtPrice->SetReadOnly(false);
    }
    Info.Price = Info.FullPrice = TypedPrice();
    return true;
}

void TfrmMultiSingleEntrust::edtPriceChange()
{
    // The target's base follows the price.
    bcTargetType->ResetValidation();
}

// Checks run from the strictest rule to the mildest: a price fixed by the direction, then above
// zero, the day's limits and the price step. Once the price is accepted, the grid gets it, the
// full price is worked out and an amount is proposed. Info.Price is set before the checks, so it
// holds the typed price even when that is refused.
bool TfrmMultiSingleEntrust::edtPriceValidate()
{
    if (!Acting() || Info.InterCode.isEmpty())
        return true;  // nothing to check before a security
    const double p = TypedPrice();
    Info.Price = p;
    bool handled = false;
    const QString fixed = multiticket::FixedPriceMessage(Info.EntrustDirection, Info.MarketNo, p, handled);
    if (!fixed.isEmpty()) {
        ShowMessage(fixed);
        return false;
    }
    if (!handled) {
        QString flag;
        GetDirectionDetailFlag(Info.MarketNo, Info.EntrustDirection, Info.PriceType, flag);
        // No flag found counts as "0", the case in which all ordinary checks apply.
        if (flag.isEmpty())
            flag = QStringLiteral("0");
        const bool hkMarket = Info.MarketNo == u"H" && Info.PriceType == u"1";
        if (FloatLessEqual(p, 0) && flag == u"0" && !hkMarket) {
            ShowMessage(QStringLiteral("委托价格必须大于零！"));
            return false;
        }
        bool skipLimits = flag != u"0" || Info.AssetClass == u"6";
        // The second test is needed because contains() is true for an empty text, so a security
        // without a type would otherwise skip the limits.
        if (Info.MarketNo == u"2" && QStringLiteral("345S89T").contains(Info.StockType) && !Info.StockType.isEmpty())
            skipLimits = true;
        if (!skipLimits) {
            // With "2" a price outside the limits is refused; with another value the operator is
            // asked. If the store is missing, the text stays empty and the operator is asked as
            // well.
            QString param;
            {
                TMemStoreRef<ISysParameter> params("SysParameter");
                if (params.get())
                    params->GetValue(20211, QStringLiteral("1"), param);
            }
            const auto limit = [this](double v) { return FormatWithSameDecimals(Info.PriceStep, v); };
            // A limit counts only with a price above 0 and a rate that is not 0. The limit itself
            // is allowed: at a limit of 11.00, 11.00 passes and 11.01 is stopped or questioned.
            if (Info.UpLimitPrice > 0 && p > Info.UpLimitPrice && !FloatEqual(Info.UpLimitRate, 0)) {
                if (param == u"2") {
                    ShowMessage(QStringLiteral("委托价格不得超过涨停价格[") + limit(Info.UpLimitPrice) + QLatin1Char(']'));
                    return false;
                }
                if (!AskYesNo(QStringLiteral("委托价格已经超过涨停价格[") + limit(Info.UpLimitPrice) +
                              QStringLiteral("],是否继续？")))
                    return false;
            }
            if (Info.DownLimitPrice > 0 && p < Info.DownLimitPrice && !FloatEqual(Info.DownLimitRate, 0)) {
                if (param == u"2") {
                    ShowMessage(QStringLiteral("委托价格不得低于跌停价格[") + limit(Info.DownLimitPrice) + QLatin1Char(']'));
                    return false;
                }
                if (!AskYesNo(QStringLiteral("委托价格已经低于跌停价格[") + limit(Info.DownLimitPrice) +
                              QStringLiteral("],是否继续？")))
                    return false;
            }
        }
        // On this market the step depends on the price, so it is looked up for the typed one
        // before the step check uses it.
        if (Info.MarketNo == u"H") {
            TMemStoreRef<IPriceInterval> steps("Priceinterval");
            Info.PriceStep = steps.get() ? steps->GetPriceStep(Info.MarketNo, Info.StockType, p, 0) : 0;
        }
        if (flag == u"0" && Info.AssetClass != u"6") {
            const QString step = multiticket::StepMessage(p, Info.PriceStep);
            if (!step.isEmpty()) {
                ShowMessage(step);
                return false;
            }
        }
    }
    grid_->StoreEntrustInfo(Info);
    grid_->RefreshBuyCapacity(Info);
    // FullPrice has to be complete before RecalcEnableBuy. With interest on top, a price of 99.50
    // and interest of 1.2345 give 100.7345.
    Info.FullPrice = p;
    if (Info.AssetClass == u"3" && Info.NetPriceFlag == u"1")
        Info.FullPrice = p + Info.BondInterest;
    if (Info.MarketNo == u"2" && Info.EntrustDirection == u"B") {
        // A sell-back there is entered at 0; its money goes at the bond's sell-back price.
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        if (const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(Info.InterCode) : nullptr)
            Info.FullPrice = b->Price;
    }
    grid_->RecalcEnableBuy(Info);
    // An empty amount is filled with what the checked rows have left. In instruction mode a larger
    // one is also cut to it: with 5000 left, 8000 becomes 5000 while 3000 stays. Outside
    // instruction mode a typed amount is kept.
    const double left = grid_->SumCheckedLeftAmount();
    // The value text of a numeric edit reads "0" when nothing is typed: the edit's own text tells.
    if (edtAmount->ValueEdit()->text().trimmed().isEmpty())
        edtAmount->SetAsFloat(left);
    else if (TypedAmount() > left && Info.InstrMode)
        edtAmount->SetAsFloat(left);
    Info.Amount = TypedAmount();
    if (!edtPrice->ReadOnly())
        bcTargetType->ResetValidation();
    grid_->AccountsChanged = false;
    return true;
}

// ---- target, amount and weight --------------------------------------------------------------

void TfrmMultiSingleEntrust::bcTargetTypeChange()
{
    // Target and weight share their codes, so target 3 (持仓比例) proposes weight 3 (持仓权重). The
    // operator can still choose another weight afterwards.
    bcCalcType->SetValue(bcTargetType->GetValue());
    bcCalcType->ResetValidation();
}

bool TfrmMultiSingleEntrust::bcTargetTypeValidate()
{
    if (!Acting() || Info.InterCode.isEmpty())
        return true;  // nothing to check before a security
    // Target 1 is an absolute amount and needs no base; an empty target is refused. For the others
    // the base is summed over the checked rows, and target 4 also uses Info.Price, so the price
    // has to be accepted first.
    const QString t = bcTargetType->GetValue();
    lastTarget_ = t;
    if (t == u"1" || t.isEmpty())
        return !t.isEmpty();
    double total = 0;
    if (t == u"2")
        total = grid_->SumCheckedLeftAmount();
    else if (t == u"3")
        total = grid_->SumCheckedHoldings();
    else if (t == u"4")
        total = grid_->SumCheckedAssetValue();
    else
        return true;
    double base = 0;
    const QString message = multiticket::TargetBase(t, total, Info.Price, Info.TradeUnit, base);
    if (!message.isEmpty()) {
        ShowMessage(message);
        return false;
    }
    // The base travels to the amount edit as a property, set only after TargetBase has raised no
    // objection. FillFromEntrInfo sets the same property for an instruction.
    edtAmount->ValueEdit()->setProperty("PercentBase", base);
    return true;
}

bool TfrmMultiSingleEntrust::edtAmountValidate()
{
    if (!Acting() || Info.InterCode.isEmpty())
        return true;  // nothing to check before a security
    double amount = TypedAmount();
    // An amount worked out from a percentage is rounded to the nearest unit, halves to the even
    // one: with a unit of 100, 1250 becomes 1200 and 1350 becomes 1400. 40 becomes 0 and is
    // refused below. A typed absolute amount skips this and is left to AmountMessage.
    if (bcTargetType->GetValue() != u"1" && Info.TradeUnit > 0)
        amount = RoundHalfEven(amount / Info.TradeUnit, 0) * Info.TradeUnit;
    const QString message = multiticket::AmountMessage(amount, Info.TradeUnit, Params.AutoUnitAmount);
    if (!message.isEmpty()) {
        ShowMessage(message);
        return false;
    }
    // Written back only when rounding changed it, so an unchanged amount does not set off
    // edtAmountChange.
    if (!FloatEqual(amount, TypedAmount()))
        edtAmount->SetAsFloat(amount);
    // Going over the remaining or sellable amount is a question and not a refusal. In free entry
    // only sales are compared here; a purchase passes without a question. Info.Amount changes only
    // after a yes.
    if (Info.InstrMode) {
        const double left = grid_->SumCheckedLeftAmount();
        if (amount > left && !AskYesNo(QStringLiteral("委托数量超过指令剩余数量总和[") + FormatFloatMask(left, u"#,##0") +
                                       QStringLiteral("],是否继续?")))
            return false;
    } else if (!Info.IsBuy) {
        const double sellable = grid_->SumCheckedEnableSale();
        if (amount > sellable && !AskYesNo(QStringLiteral("委托数量超过可卖数量总和[") +
                                           FormatFloatMask(sellable, u"#,##0") + QStringLiteral("],是否继续?")))
            return false;
    }
    Info.Amount = amount;
    return true;
}

void TfrmMultiSingleEntrust::edtAmountChange()
{
    // Set while the ticket writes the amount itself, from the grid's sum or from an instruction.
    // Without this return such a write would reset the weight check and could bring up the
    // question below.
    if (gridAmount_)
        return;
    bcCalcType->ResetValidation();
    grid_->RowsReselected = true;
    if (grid_->AccountsChanged) {
        // Cleared before the question, so a further change of the amount does not ask the same
        // thing again, even if the operator answers no.
        grid_->AccountsChanged = false;
        if (AskYesNo(QStringLiteral("参与账户发生变化,是否重新计算?"))) {
            edtAmount->ResetValidation();
            if (edtAmount->Validate())
                btnCalc->click();
        }
    }
}

bool TfrmMultiSingleEntrust::bcCalcTypeValidate()
{
    if (!Acting() || Info.InterCode.isEmpty())
        return true;  // nothing to check before a security
    Info.CalcType = bcCalcType->GetValue();
    if (Info.CalcType.isEmpty())
        return false;
    // Accepting the weight already splits the amount over the rows, so btnCalc is not needed after
    // it. The split covers the accounts as they are now, hence the cleared flag.
    grid_->AllocateAmount(Info);
    grid_->AccountsChanged = false;
    return true;
}

void TfrmMultiSingleEntrust::btnCalcClick()
{
    // The reset forces the amount to be checked again even if it passed before, since accounts or
    // holdings may have changed in the meantime.
    edtAmount->ResetValidation();
    if (!edtAmount->Validate())
        return;
    Info.CalcType = bcCalcType->GetValue();
    grid_->AllocateAmount(Info);
    // The allotted rows are summed up again, so the field and Info show what the grid really holds
    // and not what was typed.
    OnGridAmountChanged();
    btnYes->setFocus();
}

void TfrmMultiSingleEntrust::OnGridAmountChanged()
{
    Info.Amount = grid_->SumCheckedAmount();
    {
        // The grid's own sum is no edit of the operator's: it asks nothing.
        const bool was = gridAmount_;
        // The previous value is saved and put back instead of plain false, so a call from inside
        // another guarded write does not end that guard too early.
        gridAmount_ = true;
        edtAmount->SetAsFloat(Info.Amount);
        gridAmount_ = was;
    }
    grid_->StoreEntrustInfo(Info);
}

void TfrmMultiSingleEntrust::btnYesClick()
{
    // A second press while a send is running is dropped. Message boxes can process further events,
    // so the disabled button alone is not relied on.
    if (Sending)
        return;
    // An overnight order only when the operator says so.
    if (GetNextdayEntrConfirm()) {
        // One row whose fund's market day is over is enough to ask, and the break keeps it to a
        // single question for the whole grid.
        for (TTreeRowData* r : grid_->DataRows())
            if (IsMarketDayOver(Info.MarketNo, int(grid_->Value(r, "L_FUND_ID")))) {
                if (!AskYesNo(QStringLiteral("当前时间已闭市，是否下达隔夜委托？")))
                    return;
                break;
            }
    }
    // The availability judged by the company's choice.
    const QString judge = GetCompanyFlag() == u"1" ? QStringLiteral("1") : QStringLiteral("0");
    Info.JudgeSecAvailable = Info.JudgeCashAvailable = judge;
    // The sending state is undone however the send ends.
    struct TSending {
        TfrmMultiSingleEntrust* t;
        explicit TSending(TfrmMultiSingleEntrust* T) : t(T)
        {
            t->Sending = true;
            t->btnYes->setEnabled(false);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        ~TSending()
        {
            QApplication::restoreOverrideCursor();
            t->btnYes->setEnabled(true);
            t->Sending = false;
        }
    } sending(this);
    // The grid gets the final Info before it checks, because the judging flags were set only just
    // above. -1 means the grid refused a row; the entry then stays as it is.
    grid_->StoreEntrustInfo(Info);
    if (grid_->CheckEntrustRows(Info) == -1)
        return;
    const int result = grid_->BuildAndSendEntrusts(Info, Params, Params.SecConfirm, Params.ResConfirm);
    // Sent: the entry kept with the focus on the price by the operator's choice, else cleared.
    if (result != 0)
        return;
    if (Params.chkLeaveAll == u"1")
        edtPrice->SetFocus();
    else
        btnNo->click();
}

void TfrmMultiSingleEntrust::RefillItems(TBaseControl* Picker)
{
    // The target and weight pickers are plain controls whose lists the ticket supplies; the other
    // pickers know how to refresh their own items.
    if (Picker == bcTargetType)
        bcTargetType->SetItems(multiticket::TargetItems(ModeOne()));
    else if (Picker == bcCalcType)
        bcCalcType->SetItems(multiticket::WeightItems(Info.InstrMode));
    else
        Picker->RefreshItems();
}

// Clears the open fields and keeps the locked ones. A locked field only has its check reset, so
// its value is checked again with the next security. Info is not cleared here: bcStockCodeValidate
// does that for the security once the empty field is checked.
void TfrmMultiSingleEntrust::btnNoClick()
{
    grid_->CloseData();
    // A locked entry keeps its value for the next check; an unlocked one right behind it gets
    // the items its value offers again.
    bool lockedBefore = !bcStockCode->isEnabled();
    if (bcStockCode->isEnabled())
        bcStockCode->Clear();
    else
        bcStockCode->ResetValidation();
    // The order follows the entry, as a picker's items depend on the one before it. With the
    // direction locked and the price type open, the price type is refilled to fit the kept
    // direction and then emptied.
    for (TBaseControl* c :
         {static_cast<TBaseControl*>(bcEntrustDirection), static_cast<TBaseControl*>(bcPriceType), bcTargetType}) {
        const bool locked = !c->isEnabled();
        if (locked) {
            c->ResetValidation();
        } else {
            if (lockedBefore)
                RefillItems(c);
            c->SetValue(QString());
        }
        lockedBefore = locked;
    }
    edtPrice->SetValue(QString());
    edtPrice->ResetValidation();
    edtAmount->SetValue(QString());
    bcCalcType->SetValue(QString());
    RefillItems(bcCalcType);
    bcCalcType->ResetValidation();
    lblEntrustTypeName->setText(QStringLiteral("自由委托"));
    lblEntrustTypeName->setVisible(GetCompanyInstructionMode() != 2 && lblEntrustTypeName->isVisible());
    bcStockCode->SetFocus();
}

// ---- risk trial -----------------------------------------------------------------------------

void TfrmMultiSingleEntrust::RunMultiRiskTrial()
{
    // Qt stacks override cursors, so each one set needs one restore. riskWaiting_ makes sure that
    // a second start during a trial does not put another on the stack; NotifyRiskTrial takes it
    // off.
    if (!riskWaiting_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        riskWaiting_ = true;
    }
    riskPending_ = false;
    riskInfo_.clear();
    riskError_.clear();
    try {
        const int batch = GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
        QString op, company;
        GetOperatorNo(op);
        GetCompanyNo(company);
        const int today = GetServerDateNum();
        std::vector<std::unique_ptr<IN_RISK>> records;
        for (TTreeRowData* r : grid_->DataRows()) {
            // The sign is dropped because the direction is given separately. Rows without an
            // amount or without a combination number are left out of the trial.
            const double amount = std::fabs(grid_->Value(r, "EN_AMOUNT"));
            const int combi = int(grid_->Value(r, "l_combi_id"));
            if (FloatEqual(amount, 0) || combi == 0)
                continue;
            auto k = std::make_unique<IN_RISK>();
            k->c_preinstruction_flag = QStringLiteral("0");
            k->l_fund_id = int(grid_->Value(r, "L_FUND_ID"));
            k->l_asset_id = int(grid_->Value(r, "l_asset_id"));
            k->l_basecombi_id = combi;
            k->l_daily_instruction_no = 0;
            k->vc_inter_code = Info.InterCode;
            k->c_entrust_direction = Info.EntrustDirection;
            k->l_amount = amount;
            k->en_price = Info.Price;
            // The balance uses the typed price, not FullPrice, so bond interest is not part of it.
            k->en_balance = Info.Price * amount;
            k->l_daily_maxamount = 0;
            k->vc_other_inter_code = QStringLiteral("0");
            k->c_risk_influence_flag = QStringLiteral("0");
            k->vc_stockholder_id = QStringLiteral(" ");
            k->l_batch_serial_no = 0;
            k->l_entrust_serial_no = 0;
            k->l_operator_no = op.trimmed().toInt();
            k->l_company_no = company.trimmed().toInt();
            k->l_iswrite = 0;
            k->c_businflag = QStringLiteral("0");
            k->l_currency_date = k->l_backcurrency_date = today;
            k->l_temp_no = batch;
            k->l_rival_id = 0;
            k->c_busin_class = QStringLiteral("1");
            k->c_risk_type = QStringLiteral("1");
            records.push_back(std::move(k));
        }
        // With no row to judge, the trial ends here through the same notice road, which also takes
        // the waiting cursor away.
        if (records.empty()) {
            riskInfo_ = QStringLiteral("委托数量为0,无需试算风险");
            NotifyRiskTrial(2);
            return;
        }
        // The list only borrows the records, which belong to the vector above and end with this
        // function. RiskLines and RiskResult are members, so the result is still there when the
        // notice arrives.
        std::vector<IN_RISK*> list;
        for (const auto& k : records)
            list.push_back(k.get());
        RiskLines.clear();
        RunTotalRiskAndNotify(this, WindowMessageType(kWmRiskTrialDone), 4, list, RiskLines, RiskResult, 2, 1);
    } catch (const std::exception& e) {
        // A failure anywhere above, the sequence number included, ends as code 10, so the cursor
        // is restored and the text shown.
        riskError_ = QString::fromUtf8(e.what());
        NotifyRiskTrial(10);
    }
}

void TfrmMultiSingleEntrust::NotifyRiskTrial(int Code)
{
    // The waiting cursor goes before a message box opens, so the operator does not face the box
    // with an hourglass. A code without a case below just ends the waiting.
    if (riskWaiting_) {
        QApplication::restoreOverrideCursor();
        riskWaiting_ = false;
    }
    switch (Code) {
    case 2:
        if (!riskInfo_.isEmpty())
            ShowMessage(riskInfo_);
        break;
    case 4:
        riskPending_ = true;
        ShowRiskTrialResult();
        break;
    case 10:
        ShowMessage(riskError_);
        break;
    default:
        break;
    }
}

void TfrmMultiSingleEntrust::ShowRiskTrialResult()
{
    // Works once per trial: the flag is set with code 4 and cleared before a box opens, so a
    // repeated call while the box is up shows nothing more.
    if (!riskPending_)
        return;
    riskPending_ = false;
    if (RiskResult == 0) {
        ShowMessage(QStringLiteral("试算风险通过,可以下达委托"));
        return;
    }
    // A RiskResult other than 0 brings up the list of hits. A return other than 1 from the list is
    // reported as a failed risk call.
    QStringList unselected;
    if (ShowRiskJudgeList(unselected, RiskLines, 0, 1) != 1)
        ShowMessage(QStringLiteral("调用风控失败!"));
}

bool TfrmMultiSingleEntrust::event(QEvent* e)
{
    // The cast relies on this message type being sent with a TRiskNotifyEvent and nothing else;
    // its WParam is the code NotifyRiskTrial sorts by.
    if (e->type() == WindowMessageType(kWmRiskTrialDone)) {
        NotifyRiskTrial(static_cast<TRiskNotifyEvent*>(e)->WParam);
        return true;
    }
    return TfrmBaseDock::event(e);
}

// ---- locks ----------------------------------------------------------------------------------

void TfrmMultiSingleEntrust::btnTargeTypeClick()
{
    ToggleLock(bcTargetType, btnTargeType);
}

void TfrmMultiSingleEntrust::btnCalcTypeClick()
{
    ToggleLock(bcCalcType, btnCalcType);
}

void TfrmMultiSingleEntrust::ToggleLock(TBaseControl* Picker, QPushButton* Button)
{
    // A disabled picker is a locked one. Unlocking needs no check, but locking asks for a value
    // that passes the picker's own check; a refused value returns before anything is written to
    // the lock settings.
    if (!Picker->isEnabled()) {
        Button->setText(kLock);
        Picker->setEnabled(true);
    } else if (!Picker->GetValue().isEmpty()) {
        Picker->ResetValidation();
        if (!Picker->Validate())
            return;
        Button->setText(kUnlock);
        Picker->setEnabled(false);
        // The picker has just been disabled and cannot keep the focus, so it moves to the field
        // that follows in the entry. The weight picker has no field after it.
        if (Picker == bcPriceType)
            edtPrice->SetFocus();
        else if (Picker == bcTargetType)
            edtAmount->SetFocus();
    } else {
        ShowMessage(QStringLiteral("请") + QStringLiteral("选择") + Picker->Caption() + QStringLiteral("后再锁定!"));
    }
    // The flag reads true while the entry is open, as the ticket has always kept it.
    if (WriteLockConfig(kLockSection, Button->objectName(), Picker->isEnabled() ? QStringLiteral("1") : QStringLiteral("0")))
        WriteLockConfig(kLockSection, Picker->objectName(), Picker->GetValue());
}

void TfrmMultiSingleEntrust::ApplySavedLocks()
{
    const QString file = LockConfigFileName();
    // Without the lock file, or when saved locks are not to be read, the ticket keeps its present
    // locks and no check is run.
    if (!ReadsSavedLocks() || !QFile::exists(file))
        return;
    const IniFile ini(file);
    // Listed in entry order, since checking the price after the first lock prepares the prices and
    // sums that the target and amount work with.
    const struct {
        TBaseControl* Picker;
        QPushButton* Button;
    } locks[] = {{bcPriceType, btnLockPriceType}, {bcTargetType, btnTargeType}, {bcCalcType, btnCalcType}};
    for (const auto& l : locks) {
        // The stored flag is "1" for open, so a missing entry counts as open. Only "0" or "false"
        // stands for a lock.
        const QString open = ini.readString(kLockSection, l.Button->objectName(), QStringLiteral("1")).trimmed();
        if (open == u"0" || open.compare(u"false", Qt::CaseInsensitive) == 0) {
            // The items are filled before the value is set, so that the saved value can be found
            // among them.
            RefillItems(l.Picker);
            l.Picker->SetValue(ini.readString(kLockSection, l.Picker->objectName(), QString()));
            const bool hasValue = !l.Picker->GetValue().isEmpty();
            // An open picker with a value is locked. A price type that is already locked but has
            // lost its value, because this security does not offer it, is opened again. A picker
            // that is locked and still has its value is left alone.
            if ((l.Button->text() == kLock && hasValue) ||
                (l.Picker == bcPriceType && l.Button->text() == kUnlock && !hasValue))
                ToggleLock(l.Picker, l.Button);
        }
        // Runs for an open picker too: after the price type the price is checked again, after the
        // target the amount. The results are not used; the checks are made for what they write to
        // Info and the grid.
        if (l.Picker == bcPriceType) {
            edtPrice->ResetValidation();
            edtPriceValidate();
        } else if (l.Picker == bcTargetType) {
            edtAmount->ResetValidation();
            edtAmountValidate();
        }
    }
}

// ---- fills from the panes -------------------------------------------------------------------

void TfrmMultiSingleEntrust::ApplyInstruction(QObject*, const RMainInstrData& Instruction)
{
    // An instruction is entered with an absolute amount and price type 0. The price of 0 makes
    // FillFromEntrInfo fetch a default one.
    REntrInfo entry;
    entry.InterCode = Instruction.VC_INTER_CODE;
    entry.EntrustDirection = Instruction.C_ENTRUST_DIRECTION;
    entry.PriceType = QStringLiteral("0");
    entry.TargetType = QStringLiteral("1");
    entry.Price = 0;
    SetInstructionMode(true);
    FillFromEntrInfo(entry);
    // Comes after the fill, so a saved lock can replace the price type and target just entered.
    ApplySavedLocks();
}

void TfrmMultiSingleEntrust::FillFromEntrInfo(const REntrInfo& Entry)
{
    // Each value set and checked in turn; the first that is missing or refused keeps the focus.
    const auto picked = [](TBaseControl* c, const QString& value) {
        c->SetValue(value);
        c->ResetValidation();
        // A value that reads back differently is not on offer for this security, so it stops the
        // fill just as a failed check does.
        if (value.isEmpty() || c->GetValue() != value || !c->Validate()) {
            c->SetFocus();
            return false;
        }
        return true;
    };
    bcStockCode->SetInterCode(Entry.InterCode);
    bcStockCode->ResetValidation();
    if (Entry.InterCode.isEmpty() || !bcStockCode->Validate()) {
        bcStockCode->SetFocus();
        return;
    }
    if (!picked(bcEntrustDirection, Entry.EntrustDirection))
        return;
    if (!picked(bcPriceType, Info.MarketNo == u"H" ? QStringLiteral("3") : Entry.PriceType))
        return;
    const QString dir = Entry.EntrustDirection;
    // For T and U the direction check has already set and locked the price, so price and target
    // are passed over. A price of 0 in the others is looked up, and if it is still 0 the focus
    // stays on the price for the operator.
    if (dir != u"T" && dir != u"U") {
        double price = Entry.Price;
        if (FloatEqual(price, 0)) {
            int unit = 0;
            price = FetchEntrustDefaultPrice(quoteRequest_, Info.MarketNo, dir, Info.InterCode, unit);
        }
        if (FloatEqual(price, 0)) {
            edtPrice->SetFocus();
            return;
        }
        edtPrice->SetAsFloat(price);
        edtPrice->ResetValidation();
        if (!edtPrice->Validate()) {
            edtPrice->SetFocus();
            return;
        }
        if (!picked(bcTargetType, Entry.TargetType))
            return;
    }
    // The amount proposed is what the checked rows have left, written under the guard so that it
    // does not ask about changed accounts. The base for percentages is replaced only by a sum
    // above 0.
    const double left = grid_->SumCheckedLeftAmount();
    {
        const bool was = gridAmount_;
        gridAmount_ = true;
        edtAmount->SetAsFloat(left);
        gridAmount_ = was;
    }
    if (left > 0)
        edtAmount->ValueEdit()->setProperty("PercentBase", left);
    if (Params.chkPirceFocused)
        edtPrice->SetFocus();
    else
        edtAmount->SetFocus();
}

void TfrmMultiSingleEntrust::OnPositionChosen(const QString& InterCode)
{
    bcStockCode->SetInterCode(InterCode);
    bcStockCode->ResetValidation();
    if (InterCode.isEmpty() || !bcStockCode->Validate())
        return;
    // A locked direction is kept. Otherwise asset class 3 proposes direction 4 and the others
    // direction 2.
    if (bcEntrustDirection->isEnabled()) {
        bcEntrustDirection->SetValue(Info.AssetClass == u"3" ? QStringLiteral("4") : QStringLiteral("2"));
        bcEntrustDirection->ResetValidation();
        bcEntrustDirection->Validate();
    }
    // The check is called directly as well, because it sets the price type and fills in the
    // default price before the saved locks are applied.
    bcPriceType->SetFocus();
    bcPriceType->ResetValidation();
    bcPriceType->Validate();
    ApplySavedLocks();
}

void TfrmMultiSingleEntrust::ShowSecurityQuote(const QString& InterCode)
{
    if (InterCode.isEmpty())
        return;
    // Reads into a copy, so looking at another security does not replace the one held in Info. The
    // question about a suspended security can still come up and ends the display on a no.
    TMultiEntrustInfo shown = Info;
    if (ReadSecurity(InterCode, shown) != 0)
        return;
    SetPriceLocked(false);
    savedPrice_ = 0;
    if (shownCode_ != InterCode)
        StartSecurityQuote(shown);
    ShowSecurityRows(shown);
    if (!ConfirmBondEndDate(InterCode, GetServerDateNum(), 2))
        ApplySavedLocks();
}

void TfrmMultiSingleEntrust::SyncQuoteToEntry()
{
    // Catches up when the picker holds a security the chart does not show yet. Unlike
    // ShowSecurityQuote it writes to Info itself, since this is the security being entered. A
    // failed chart start leaves shownCode_ behind, so the next focus tries again.
    const QString code = bcStockCode->GetInterCode();
    if (code.isEmpty() || code == shownCode_)
        return;
    switch (ReadSecurity(code, Info)) {
    case 1:
        return;
    case 2:
        btnNoClick();
        return;
    default:
        break;
    }
    StartSecurityQuote();
    ShowSecurityRows(Info);
}

// ---- keys and steppers ----------------------------------------------------------------------

void TfrmMultiSingleEntrust::PriceKey(int Key)
{
    // A price set by the direction or the type cannot be stepped.
    if (edtPrice->ReadOnly())
        return;
    double p = TypedPrice();
    // Stepping up stops at the upper limit, with 0 meaning none: at a step of 0.01 and a limit of
    // 10.00, 9.99 goes to 10.00 and stays there. Stepping down has no such exception, so a lower
    // limit of 0 keeps the price from going below zero.
    if (Key == Qt::Key_PageUp || Key == Qt::Key_Plus) {
        p += Info.PriceStep;
        if (!FloatEqual(Info.UpLimitPrice, 0) && p > Info.UpLimitPrice)
            p = Info.UpLimitPrice;
    } else {
        p -= Info.PriceStep;
        if (p < Info.DownLimitPrice)
            p = Info.DownLimitPrice;
    }
    edtPrice->SetAsFloat(p);
}

void TfrmMultiSingleEntrust::dbgEntrustKeyDown(int Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Tab)
        btnCalc->setFocus();
}

void TfrmMultiSingleEntrust::AmountKey(int Key)
{
    // Steps by one trade unit from the typed amount without aligning it: with a unit of 100, 250
    // goes to 350. Going down stops at 0, so 50 becomes 0 and not -50.
    double a = TypedAmount() + (Key == Qt::Key_PageUp || Key == Qt::Key_Plus ? Info.TradeUnit : -Info.TradeUnit);
    edtAmount->SetAsFloat(std::max(0.0, a));
}

bool TfrmMultiSingleEntrust::eventFilter(QObject* watched, QEvent* e)
{
    // When the focus comes to the top panel, the chart is brought into line with the picked
    // security.
    if (watched == pnlTop && e->type() == QEvent::FocusIn)
        SyncQuoteToEntry();
    if (e->type() == QEvent::KeyPress && (watched == edtPrice->ValueEdit() || watched == edtAmount->ValueEdit())) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool price = watched == edtPrice->ValueEdit();
        // Plus and minus count as step keys only on the number pad. On the main keyboard they fall
        // through to the digit test below and are swallowed.
        const bool pad = k->modifiers() & Qt::KeypadModifier;
        if (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown ||
            (pad && (k->key() == Qt::Key_Plus || k->key() == Qt::Key_Minus))) {
            price ? PriceKey(k->key()) : AmountKey(k->key());
            return true;
        }
        // Keys without text, such as the function keys, and the listed editing keys pass on to the
        // edit. Of the rest only digits get through, and the decimal point in the price alone,
        // since the amount is kept without decimals.
        const QString t = k->text();
        const bool control = t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return ||
                             k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Delete ||
                             k->key() == Qt::Key_Left || k->key() == Qt::Key_Right;
        const bool digit = t.size() == 1 && (t[0].isDigit() || (price && t[0] == QLatin1Char('.')));
        if (!control && !digit)
            return true;
    }
    return TfrmBaseDock::eventFilter(watched, e);
}

}  // namespace orders
