/*
 * Builds an order-entry ticket as a dock of pickers, price and amount edits and lock buttons,
 * which also fills numbered rows of a neighbouring quote panel. Two constructors, one for the
 * single and one for the batch kind, share setupUi for controls and handlers and differ in their
 * hooks and section name. Options are read in showEvent, which then fills the lists, hides pickers
 * that leave no choice, loads the locks, and only after that arranges the rows and sets the focus.
 * Visibility, Locker, ValidFlags and Input link these steps, so their order matters. Quote and
 * asset figures that follow a show or a query are posted to the event loop.
 */
#include "orders/desk/usingleentrustframe.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/refinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/controls/kwupdown.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "orders/desk/formmaininstrmultisingle.h"
#include "orders/desk/frmparamsettinginstrentr.h"
#include "orders/desk/utrademain.h"
#include "orders/queries/formmaininstrquery.h"
#include "orders/queries/tradepoints.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/services/views/formunitstockviewroot.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QMovie>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orders {

using namespace entryform;

namespace {

// Reads one operator setting and does not let a KwError out: with no Operconfigure store, or when
// the read throws, the caller gets Default.
QString Setting(const QString& Section, const QString& Key, const QString& Default = QString())
{
    QString value = Default;
    try {
        TMemStoreRef<IOperconfigure> params("Operconfigure");
        if (params.get())
            params->ReadValue(Section, Key, Default, value);
    } catch (const KwError&) {
        // A read that failed halfway may have changed value already, so the default is put back.
        value = Default;
    }
    return value;
}

// Turns a stored text into a flag after trimming and lowercasing it: " TRUE " and "-1" are on,
// while "2", "yes" and an empty text are off. Default is passed on as text, so it goes through the
// same test.
bool SettingOn(const QString& Section, const QString& Key, bool Default = false)
{
    const QString t = Setting(Section, Key, Default ? QStringLiteral("1") : QStringLiteral("0")).trimmed().toLower();
    return t == u"1" || t == u"true" || t == u"-1";
}

// A missing, empty or non-integer text such as "1.5" gives 0, so a caller cannot tell an absent
// setting from a stored 0.
int SettingInt(const QString& Section, const QString& Key)
{
    bool ok = false;
    const int n = Setting(Section, Key).trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

// ---- creation -----------------------------------------------------------------------------

bool TSingleEntrust::LoadLoadingImage()
{
    // The picture must be loaded before the checks below, which ask the label for its movie. The
    // result is true only for a valid movie whose frame count is not 0; setupUi ignores it and
    // carries on without an animation.
    LoadBusyPicture(imgLoading);
    imgLoading->setGeometry(0, 0, 40, 40);
    imgLoading->setScaledContents(true);
    return imgLoading->movie() && imgLoading->movie()->isValid() && imgLoading->movie()->frameCount() != 0;
}

void TSingleEntrust::ShowLoading()
{
    // Centres the 40 by 40 picture: half the client size less half the picture, so a client 800
    // wide puts its left edge at 380. It is worked out on each call because the dock can be
    // resized.
    const QRect area(Client()->width() / 2 - 20, Client()->height() / 2 - 20, 40, 40);
    ShowBusyCover(kwtrwcLoading, imgLoading, area);
    // The trial holds the event loop: painted now or not at all.
    kwtrwcLoading->repaint();
}

void TSingleEntrust::HideLoading()
{
    HideBusyCover(kwtrwcLoading, imgLoading);
}

// Creates the single ticket. Position view and entrust pane may both be null, in which case the
// matching hook is simply not installed; the instruction pane may be null or of another type, and
// the cast below then yields null.
TSingleEntrust::TSingleEntrust(QWidget* owner, bool quoteFree, int tradeMode, TDeskPane* instrPane,
                               TfrmUnitStockViewRoot* positionView, TDeskEntrustPane* entrustPane,
                               trendform::TFrmTrendForm* quotePanel)
    : TEntryFormBase(owner, tradeMode, instrPane, quotePanel), entrustPane_(entrustPane), positionView_(positionView)
{
    quoteFree_ = quoteFree;
    setupUi();
    instrMode_ = GetCompanyInstructionMode();
    accountMode_ = GetCompanyAccountMode();
    if (positionView_)
        positionView_->SetSingleEntrustHook(
            [this](QObject* s, int asset, const QString& code) { TakeOverPosition(s, asset, code); }, this);
    if (entrustPane_)
        entrustPane_->SetSecurityDblClick([this](QObject* s, const QString& code) { EntrustRowSelected(s, code); });
    auto* instr = dynamic_cast<TfrmMainInstrMultiSingle*>(instrPane_);
    // Instructions drive the ticket only when three things hold together: the pane is a
    // TfrmMainInstrMultiSingle, the company mode is 1 and the trade mode is 1. If one is missing,
    // the ticket keeps the free-entry section and takes no instruction selections.
    if (instr && instrMode_ == 1 && tradeMode_ == 1) {
        instr->OnInstrSelected = [this](QObject* s, RMainInstrData& d) { InstructionSelected(s, d); };
        section_ = QStringLiteral("SingleEntrust_InstrEnt");
    } else {
        section_ = QStringLiteral("SingleEntrust_FreeEnt");
    }
    ResetQuoteRows(true, 0);
    // The same height that setupUi gives the frame in resize; change both together.
    FDockHeight = 209;
}

// The TBatchKind tag only selects this overload. The batch ticket uses the position view's
// separate batch hook, so it does not replace the one a single ticket has set, and it installs no
// handler for double clicks in the entrust pane.
TSingleEntrust::TSingleEntrust(TBatchKind, QWidget* owner, int tradeMode, TDeskPane* instrPane,
                               TfrmUnitStockViewRoot* positionView, TDeskEntrustPane* entrustPane,
                               trendform::TFrmTrendForm* quotePanel)
    : TEntryFormBase(owner, tradeMode, instrPane, quotePanel), entrustPane_(entrustPane), positionView_(positionView)
{
    setupUi();
    instrMode_ = GetCompanyInstructionMode();
    accountMode_ = GetCompanyAccountMode();
    if (positionView_)
        positionView_->SetBatchEntrustHook(
            [this](QObject* s, int asset, const QString& code) { TakeOverPosition(s, asset, code); }, this);
    section_ = QStringLiteral("BatchEntrust_FreeEnt");
    // Set after setupUi, which does not read it. LoadParams and sbSetParamClick do: with this flag
    // on, even trade mode 1 uses the SingleEntrust_Entrust settings instead of those for
    // instructions.
    batchKind_ = true;
    sellCashByAmountFlag_ = true;
    ResetQuoteRows(true, 0);
    FDockHeight = 209;
}

TSingleEntrust::~TSingleEntrust() = default;

// Creates the controls first, places them in the grid, then connects the handlers. The grid
// positions here are provisional, since ArrangeRows places the rows again on show once it is known
// which pickers stay visible.
void TSingleEntrust::setupUi()
{
    setObjectName(QStringLiteral("SingleEntrust"));
    SetCaption(QStringLiteral("普通委托"));
    resize(832, 209);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    PanelTop = new TPanel(Client());
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    // Key and mouse events of the panel pass through this form's eventFilter first, as do those of
    // the quick buttons and the two value edits registered further down.
    PanelTop->installEventFilter(this);
    outer->addWidget(PanelTop, 1);
    auto* grid = new QGridLayout(PanelTop);
    grid->setVerticalSpacing(4);
    // Creates a lock button on PanelTop, stores it in the given member and returns it, so that it
    // can be created inside the addWidget call.
    const auto lock = [this](QPushButton*& b, const char* name) { return CreateLockButton(PanelTop, b, name); };
    CreateChainPickers(PanelTop, QStringLiteral("1,2,H"));
    bcAccount->DefaultSelect = true;
    bcEntrustDirection = new TBcEntrustDirection(PanelTop);
    bcEntrustDirection->setObjectName(QStringLiteral("bcEntrustDirection"));
    bcEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    bcEntrustDirection->CustomValue()->SetExclude(QStringLiteral("z,p,q"));
    bcPriceType = new TBcEntrustDirectionDetail(PanelTop);
    bcPriceType->setObjectName(QStringLiteral("bcPriceType"));
    bcPriceType->SetCaption(QStringLiteral("价格类型"));
    // Shared set-up for the captioned edits. The edit is handed back through the reference to the
    // member, so a member is usable only after its own call.
    const auto edit = [this](TBcEdit*& e, const char* name, const QString& caption, const QString& unit, TKwEditKind kind) {
        e = new TBcEdit(PanelTop);
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        e->SetUnitVisible(true);
        e->SetUnitCaption(unit);
        e->ValueEdit()->SetKind(kind);
    };
    edit(edtPrice, "edtPrice", QStringLiteral("委托价格"), QStringLiteral("元"), TKwEditKind::keNumeric);
    edtPrice->ValueEdit()->SetNumericPrec(2);
    edtPrice->ValueEdit()->SetMax(1000000000);
    edit(edtAvailable, "edtAvailable", QStringLiteral("可买数量"), QStringLiteral("股"), TKwEditKind::keInteger);
    edtAvailable->SetReadOnly(true);
    // Read, never typed: the figure with its separators, as the quote panel shows it.
    edtAvailable->ValueEdit()->DisplayFormat = QStringLiteral("#,##0");
    edit(edtAmount, "edtAmount", QStringLiteral("委托数量"), QStringLiteral("股"), TKwEditKind::keInteger);
    edtAmount->ValueEdit()->CommaUsed = true;
    edit(edtBalance, "edtBalance", QStringLiteral("委托金额"), QStringLiteral("元"), TKwEditKind::keCurrency);
    // The balance is never typed: the OnChange handlers of price and amount below work it out.
    edtBalance->SetReadOnly(true);
    edit(bcdtRemark, "bcdtRemark", QStringLiteral("备    注"), QString(), TKwEditKind::keString);
    bcdtRemark->SetUnitVisible(false);
    for (TBcEdit* e : {edtPrice, edtAmount, edtBalance}) {
        QFont f = e->ValueEdit()->font();
        f.setBold(true);
        e->ValueEdit()->setFont(f);
    }
    // Makes an arrow pair out of a spin box resting at 100 in a range of 0 to 200. The middle
    // value leaves room both ways, so a click in either direction always changes the value and
    // raises a signal.
    const auto stepper = [this](QSpinBox*& s, const char* name) {
        s = new TKwUpDown(PanelTop);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, 200);
        s->setValue(100);
        s->setFixedWidth(18);
    };
    stepper(udPrice, "udPrice");
    stepper(udAmount, "udAmount");
    pnlButAmount = new TPanel(PanelTop);
    pnlButAmount->setObjectName(QStringLiteral("pnlButAmount"));
    auto* quick = new QHBoxLayout(pnlButAmount);
    quick->setContentsMargins(0, 0, 0, 0);
    const auto quickButton = [this, quick](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, pnlButAmount);
        b->setObjectName(QString::fromLatin1(name));
        // Without focus a click leaves the caret in the field being edited, so using a quick
        // button does not itself cause a focus change there.
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
        quick->addWidget(b);
    };
    quickButton(btnAllAmount, "btnAllAmount", QStringLiteral("全部"));
    quickButton(btnAmount2, "btnAmount2", QStringLiteral("1/2"));
    quickButton(btnAmount3, "btnAmount3", QStringLiteral("1/3"));
    btnAmount2->hide();
    btnAmount3->hide();

    // Three columns of rows 26 px apart, locks beside their pickers.
    grid->addWidget(bcAccount, 0, 0);
    grid->addWidget(lock(btnLockAccount, "btnLockAccount"), 0, 1);
    grid->addWidget(bcAsset, 1, 0);
    grid->addWidget(lock(btnLockAsset, "btnLockAsset"), 1, 1);
    // The security picker spans rows 2 and 3, which is why the direction follows in row 4 and why
    // ArrangeRows adds 2 to the security row to find the direction's.
    grid->addWidget(bcStockCode, 2, 0, 2, 1);
    grid->addWidget(lock(btnLockStockCode, "btnLockStockCode"), 2, 1);
    grid->addWidget(bcEntrustDirection, 4, 0);
    grid->addWidget(lock(btnLockEntrustDir, "btnLockEntrustDir"), 4, 1);
    grid->addWidget(bcPriceType, 0, 2);
    grid->addWidget(lock(btnLockPriceType, "btnLockPriceType"), 0, 4);
    grid->addWidget(edtPrice, 1, 2);
    // The unit is drawn right of its edit, outside it: the steppers keep to the right of a column
    // wide enough for a unit of two characters, so that it reads between the edit and the arrows.
    grid->setColumnMinimumWidth(3, edtPrice->UnitLabel()->fontMetrics().horizontalAdvance(QStringLiteral("股股")) + 4 +
                                       udPrice->width());
    grid->addWidget(udPrice, 1, 3, Qt::AlignRight);
    grid->addWidget(edtAvailable, 2, 2);
    grid->addWidget(pnlButAmount, 2, 4);
    grid->addWidget(edtAmount, 3, 2);
    grid->addWidget(udAmount, 3, 3, Qt::AlignRight);
    grid->addWidget(edtBalance, 4, 2);
    grid->addWidget(bcdtRemark, 0, 5);
    for (int r = 0; r < 5; ++r)
        grid->setRowMinimumHeight(r, 22);
    // A taller frame (the desks' splitters) leaves the spare height below the rows: stretched,
    // a row would pull its edit's label and unit apart.
    grid->setRowStretch(8, 1);
    // Ties each picker to its button and to its flag inside Locker. The flags are passed by
    // address, so Locker must live as long as these rows are used.
    AddLockRow(bcAccount, btnLockAccount, &Locker.LockAccount);
    AddLockRow(bcAsset, btnLockAsset, &Locker.LockAsset);
    AddLockRow(bcStockCode, btnLockStockCode, &Locker.LockStockCode);
    AddLockRow(bcEntrustDirection, btnLockEntrustDir, &Locker.LockDirection);
    AddLockRow(bcPriceType, btnLockPriceType, &Locker.LockPriceType);

    Panelbtn = new TPanel(Client());
    Panelbtn->setObjectName(QStringLiteral("Panelbtn"));
    auto* buttons = new QHBoxLayout(Panelbtn);
    sbSetParam = new QPushButton(QStringLiteral("参数定制"), Panelbtn);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    sbSetParam->setFlat(true);
    sbSetParam->setFocusPolicy(Qt::NoFocus);
    lblfreeentrust = new QLabel(QStringLiteral("自由委托"), Panelbtn);
    lblfreeentrust->setObjectName(QStringLiteral("lblfreeentrust"));
    lblfreeentrust->setToolTip(QStringLiteral("如果存在指令，则优先带出指令下达委托"));
    lblfreeentrust->hide();
    chkNextDay = new QCheckBox(QStringLiteral("隔夜委托"), Panelbtn);
    chkNextDay->setObjectName(QStringLiteral("chkNextDay"));
    chkNextDay->hide();
    btnRisk = new TKwBitBtn(QStringLiteral("试算风险"), Panelbtn);
    btnRisk->setObjectName(QStringLiteral("btnRisk"));
    btnYes = new TKwBitBtn(QStringLiteral("确定"), Panelbtn);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnYes->ZEditMode = TKwEditMode::emValidFrame;
    btnNo = new TKwButton(QStringLiteral("重置"), Panelbtn);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    static_cast<TKwButton*>(btnNo)->SetModalResult(mrCancel);
    buttons->addWidget(sbSetParam);
    buttons->addWidget(lblfreeentrust);
    buttons->addStretch();
    buttons->addWidget(btnRisk);
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    buttons->addStretch();
    outer->addWidget(Panelbtn);

    kwtrwcLoading = new TKwTranWinControl(Client());
    kwtrwcLoading->setObjectName(QStringLiteral("kwtrwcLoading"));
    imgLoading = new QLabel(kwtrwcLoading);
    imgLoading->setObjectName(QStringLiteral("imgLoading"));
    // Load first, then hide: the cover starts hidden and appears only through ShowLoading.
    LoadLoadingImage();
    HideLoading();

    // Each call places the second widget directly after the first, so the pairs must form one
    // chain in this order. This is the account-first order; PlaceRows links it anew when the
    // security comes first.
    QWidget::setTabOrder(bcAccount, bcAsset);
    QWidget::setTabOrder(bcAsset, bcStockCode);
    QWidget::setTabOrder(bcStockCode, bcEntrustDirection);
    QWidget::setTabOrder(bcEntrustDirection, bcPriceType);
    QWidget::setTabOrder(bcPriceType, edtPrice);
    QWidget::setTabOrder(edtPrice, edtAmount);
    QWidget::setTabOrder(edtAmount, btnYes);

    // Callbacks with no result go through Guarded and those that return a verdict go through
    // Validating, so the handlers themselves hold no wrapping code.
    const auto guarded = [](auto handler) { return Guarded(handler); };
    const auto validate = [](auto handler) { return Validating(handler); };
    bcAccount->OnChange = guarded([this] { bcAccountChange(); });
    bcAccount->OnValidate = validate([this] { return bcAccountValidate(); });
    bcAsset->OnValidate = validate([this] { return bcAssetValidate(); });
    bcStockCode->OnValidate = validate([this] { return bcStockCodeValidate(); });
    bcEntrustDirection->OnChange = guarded([this] { bcEntrustDirectionChange(); });
    bcEntrustDirection->OnValidate = validate([this] { return bcEntrustDirectionValidate(); });
    bcPriceType->OnChange = guarded([this] { bcPriceTypeChange(); });
    bcPriceType->OnValidate = validate([this] { return bcPriceTypeValidate(); });
    edtPrice->OnValidate = validate([this] { return edtPriceValidate(); });
    edtAmount->OnValidate = validate([this] { return edtAmountValidate(); });
    bcdtRemark->OnValidate = validate([this] { return bcdtRemarkValidate(); });
    // Typing a price refreshes the balance only while both price and amount count as valid. With
    // an empty price the last balance stays on display.
    edtPrice->OnChange = [this](QObject*) {
        if (!edtPrice->GetValue().isEmpty() && priceValid_ && amountValid_)
            edtBalance->SetAsFloat(CalcBalance(TypedAmount(), TypedPrice()));
    };
    // Unlike the price handler this one does not look at the valid flags, only at the text: an
    // empty amount or exactly "0" leaves the balance as it is, and other text is recalculated at
    // once.
    edtAmount->OnChange = [this](QObject*) {
        const QString t = edtAmount->GetValue();
        if (!t.isEmpty() && t != u"0")
            edtBalance->SetAsFloat(CalcBalance(TypedAmount(), TypedPrice()));
    };
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnRisk, &QPushButton::clicked, this, guarded([this] { btnRiskClick(); }));
    connect(btnNo, &QPushButton::clicked, this, guarded([this] { btnNoClick(); }));
    connect(sbSetParam, &QPushButton::clicked, this, guarded([this] { sbSetParamClick(); }));
    // Pairs each lock button with its member function, so one loop can connect all five.
    const std::pair<QPushButton*, void (TSingleEntrust::*)()> locks[] = {
        {btnLockAccount, &TSingleEntrust::btnLockAccountClick},
        {btnLockAsset, &TSingleEntrust::btnLockAssetClick},
        {btnLockStockCode, &TSingleEntrust::btnLockStockCodeClick},
        {btnLockEntrustDir, &TSingleEntrust::btnLockEntrustDirClick},
        {btnLockPriceType, &TSingleEntrust::btnLockPriceTypeClick}};
    // The handler is copied into the closure as h. A structured binding is not an ordinary
    // variable to capture, and the slot runs long after the loop's references have gone.
    for (const auto& [button, handler] : locks)
        connect(button, &QPushButton::clicked, this, guarded([this, h = handler] { (this->*h)(); }));
    connect(btnAllAmount, &QPushButton::clicked, this, guarded([this] { QuickAmountClick(1); }));
    connect(btnAmount2, &QPushButton::clicked, this, guarded([this] { QuickAmountClick(2); }));
    connect(btnAmount3, &QPushButton::clicked, this, guarded([this] { QuickAmountClick(3); }));
    // The steppers never move: each click steps the value and the position returns to 100.
    const auto stepped = [this](QSpinBox* s, void (TSingleEntrust::*key)(int)) {
        // Only the direction of the change counts, not its size: 101 and 105 both give one PageUp,
        // 99 gives one PageDown. The price arrows thus share PriceKey with the keyboard codes.
        connect(s, &QSpinBox::valueChanged, this, [this, s, key](int v) {
            if (v == 100)
                return;
            // Blocks the spin box's signals until the lambda ends, so putting it back to 100
            // raises no second valueChanged while the step is being handled.
            const QSignalBlocker block(s);
            s->setValue(100);
            (this->*key)(v > 100 ? Qt::Key_PageUp : Qt::Key_PageDown);
        });
    };
    stepped(udPrice, &TSingleEntrust::PriceKey);
    stepped(udAmount, &TSingleEntrust::AmountStep);
    edtPrice->ValueEdit()->installEventFilter(this);
    edtAmount->ValueEdit()->installEventFilter(this);
    // Brings up the quote for a security that is locked in and therefore cannot be changed by the
    // user. While the picker is enabled or unlocked a tick does nothing and leaves the timer as it
    // is.
    connect(tmrStockCode, &QTimer::timeout, this, [this] {
        if (!bcStockCode->isEnabled() && Locker.LockStockCode) {
            // Stopped before the quote is requested, so an exception from it cannot leave the
            // timer repeating the request.
            tmrStockCode->stop();
            try {
                ShowSecurityQuote();
            } catch (const std::exception&) {
                // the quote comes with the next security
            }
        }
    });
}

// Always builds the single kind with quoteFree false. The parameter order differs from the
// constructor's, so check both lists when adding one.
TSingleEntrust* CreateSingleEntrustForm(QWidget* owner, trendform::TFrmTrendForm* quotePanel, TDeskEntrustPane* entrustPane,
                                        int tradeMode, TDeskPane* instrPane, TfrmUnitStockViewRoot* positionView)
{
    return new TSingleEntrust(owner, false, tradeMode, instrPane, positionView, entrustPane, quotePanel);
}

// Fills the CreateSingleEntrustForm slot of the shared factory table, which lets the trade desk
// create this ticket without naming its class. It has to run before the slot is first called;
// running it again just sets the slot anew.
void InstallSingleEntrustFactory()
{
    TradeDeskFactories().CreateSingleEntrustForm = [](TfrmTradeMain* host, trendform::TFrmTrendForm* trend,
                                                      TDeskEntrustPane* entrustPane, int mode, TDeskPane* instrPane,
                                                      TfrmUnitStockViewRoot* positions) -> TDeskTicket* {
        return CreateSingleEntrustForm(host, trend, entrustPane, mode, instrPane, positions);
    };
}

// ---- messages, settings and show ----------------------------------------------------------

void TSingleEntrust::LoadParams()
{
    // The batch kind counts as free entry whatever its trade mode. For an instruction ticket the
    // free-entry options are not read at all but fixed: input order and default direction 0, risk
    // judging, remark and unit assets off, clearing the quote on reset on. Only focusPriceOnInstr_
    // is special to it.
    const bool instr = tradeMode_ == 1 && !batchKind_;
    const QString section = instr ? QStringLiteral("InstrEntrust_Entrust") : QStringLiteral("SingleEntrust_Entrust");
    buyPriceSource_ = SettingInt(section, QStringLiteral("rgEntBuyPrice"));
    sellPriceSource_ = SettingInt(section, QStringLiteral("rgEntSalePrice"));
    inputOrder_ = instr ? 0 : SettingInt(section, QStringLiteral("rgEntInputSequ"));
    defaultDirection_ = instr ? 0 : SettingInt(section, QStringLiteral("rgEntrunstDirection"));
    judgeRisk_ = !instr && SettingOn(section, QStringLiteral("chkJudgeRisk"));
    // The one option here that is on when nothing is stored.
    clearQuoteOnReset_ = instr || SettingOn(section, QStringLiteral("chkClearStockHQ"), true);
    showRemark_ = !instr && SettingOn(section, QStringLiteral("chkShowRemark"));
    showUnitAssets_ = !instr && SettingOn(section, QStringLiteral("chkShowAssetValue"));
    focusPriceOnInstr_ = instr && SettingOn(section, QStringLiteral("chkPirceFocused"));
    autoAdjust_ = GetMountAutoSet();
    secConfirm_ = GetSecConfirm();
    resConfirm_ = GetResConfirm();
}

// Runs on every show, not just the first, so the lists, validation state, locks and layout are
// rebuilt each time the dock reappears.
void TSingleEntrust::showEvent(QShowEvent* e)
{
    TfrmBaseDock::showEvent(e);
    // Marks the show as in progress for the length of this function, including when it is left by
    // an exception.
    TFlagGuard show(inShow_);
    TKwWriteLog& log = EntrustLog();
    // Comes first because the remark's visibility below depends on what it reads, as may the
    // choice between account first and security first.
    LoadParams();
    bcdtRemark->setVisible(showRemark_);
    log.WriteLog(QStringLiteral("====================================="), QStringLiteral("FormShow"), 5);
    bcAccount->RefreshItems();
    // Stands between the two refreshes: it may fill the account list and select its first entry,
    // and the units are refreshed only after that.
    DoManQueryFund();
    bcAsset->RefreshItems();
    log.WriteLog(QStringLiteral("bcAccount.Refresh,Count:=%1").arg(bcAccount->Items().size()), QStringLiteral("FormShow"),
                 5);
    // Clears what an earlier show left behind, before accounts or units are selected and checked
    // again below.
    for (TKwValidating* v : std::initializer_list<TKwValidating*>{bcAccount, bcAsset, bcStockCode, bcEntrustDirection})
        v->ResetValidation();
    PlaceRows();
    // A single account or unit is chosen without asking and not shown.
    if (HideLoneAccount())
        log.WriteLog(QStringLiteral("bcAccount.Visible := false%1").arg(bcAccount->Items().size()),
                     QStringLiteral("FormShow"), 5);
    // With the account first and already chosen, the change handler is called by hand, and only
    // then is a lone unit hidden.
    if (AccountFirst() && !bcAccount->GetValue().isEmpty()) {
        bcAccountChange();
        HideLoneUnit();
        if (!bcAccount->isVisibleTo(this)) {
            // A hidden picker never receives the input that would validate it, so the check is run
            // here, with the force flag raised just for this one call.
            ForceFlags.AccountValid = true;
            bcAccountValidate();
            ForceFlags.AccountValid = false;
        }
    }
    LoadLockConfig();
    // If the hidden account still has not passed validation, it is shown again with its lock
    // button, because otherwise the user would have no field in which to choose another.
    if (!bcAccount->isVisibleTo(this) && !ValidFlags.AccountValid) {
        bcAccount->show();
        btnLockAccount->show();
    }
    // The layout must follow every step that shows or hides a picker, since it reads their
    // visibility; the focus then goes by the final state.
    ArrangeRows();
    FocusFirstInput();
    // LoadLockConfig above may have locked the security. The timer then fetches its quote later,
    // so that the show does not wait for it.
    if (!bcStockCode->isEnabled() && Locker.LockStockCode)
        tmrStockCode->start();
    FinishShow();
    // Posted, so it runs from the event loop after this handler has returned and the show guard
    // has been released.
    QTimer::singleShot(0, this, [this] { WMAfterShow(); });
}

// The ticket's settings dialog; its answers apply at once: the ticket re-reads them, the trade
// window shows or hides its position page, the quote panel's unit-asset rows follow.
void TSingleEntrust::sbSetParamClick()
{
    // Climbs the parent chain to the nearest trade window. It stays null when the ticket sits
    // elsewhere; the dialog then gets kind 1 and the position page is left alone.
    TfrmTradeMain* host = nullptr;
    for (QWidget* w = parentWidget(); w && !host; w = w->parentWidget())
        host = qobject_cast<TfrmTradeMain*>(w);
    const bool instr = tradeMode_ == 1 && !batchKind_;
    {
        // The block destroys the dialog before the settings are read again. The instruction dialog
        // is held through the same base pointer, so exec is shared by both.
        std::unique_ptr<TfrmParamSettingSingEntr> dialog;
        if (instr) {
            dialog = std::make_unique<TfrmParamSettingInstrEntr>(this, 2);
        } else {
            dialog = std::make_unique<TfrmParamSettingSingEntr>(this, host ? host->HostKind : 1);
            // Options for a picker that the ticket itself does not show are left out of the
            // dialog: without a visible unit, for example, the input sequence is not offered.
            if (!bcAccount->isVisibleTo(this))
                dialog->SetAccountVisible(false);
            if (!bcAsset->isVisibleTo(this))
                dialog->SetInputSequenceVisible(false);
        }
        dialog->exec();
    }
    // Read again whatever way the dialog was closed; its result is not examined, and after a
    // cancel this just reloads what is stored.
    LoadParams();
    if (!instr)
        bcdtRemark->setVisible(showRemark_);
    if (host) {
        const QString section = instr ? QStringLiteral("InstrEntrust_Entrust") : QStringLiteral("SingleEntrust_Entrust");
        SetUnitStockPageVisible(host, SettingOn(section, QStringLiteral("chkDisUnitStock")));
    }
    if (instr || !trend_)
        return;
    // Switched on, the figure is queried and drawn later; switched off, the code below removes it
    // from wherever it was drawn.
    if (showUnitAssets_) {
        RefreshUnitAssets();
        return;
    }
    trend_->HideExtraQuoteRows();
    // The same test that sets FAssetRowsMain in RefreshUnitAssets. Where it holds, the total stood
    // in rows 9 and 10 and they are blanked; otherwise it stood in the extra rows just hidden, and
    // 9 and 10 must keep their content. Change the two tests together.
    if (Input.MarketNo != u"H" && !(Input.AssetClass == u"3" && bondInterestFlag_ == u"1")) {
        SetQuoteRow(9, QString(), QString(), kCaption);
        SetQuoteRow(10, QString(), QString(), kCaption);
    }
}

void TSingleEntrust::RefreshUnitAssets()
{
    // No query is made without a quote panel to show the result, for a quote-free ticket, or
    // before a unit with a positive id is known.
    if (!showUnitAssets_ || !trend_ || quoteFree_ || Input.AssetId <= 0)
        return;
    // Chooses the target rows before the query, because WMAssetDayValue reads the flag when it
    // draws.
    FAssetRowsMain = Input.MarketNo != u"H" && !(Input.AssetClass == u"3" && bondInterestFlag_ == u"1");
    QueryAssetDayValue(QString::number(Input.AssetId));
}

// Asks the service for one unit's total value. It returns 0 once the value is stored and its
// display posted, and -1 for an unusable id, a failed call or a refused unit; on -1 UnitTotalAsset
// keeps its old value and nothing is redrawn.
int TSingleEntrust::QueryAssetDayValue(const QString& AssetId)
{
    bool number = false;
    const int id = AssetId.trimmed().toInt(&number);
    // The flag tells a text that is no number from a number; both "abc" and "0" stop here before a
    // request is packed.
    if (!number || id <= 0)
        return -1;
    TIN_REF_ASSETDAY_OUT in;
    in.l_asset_id = id;
    TBiz2Packer request;
    PackObject(&in, &request);
    TBiz2Unpacker reply;
    QString fail;
    if (CallRowsService(QStringLiteral("svc_ref_assetday_out"), request, reply, fail) != 0)
        return -1;
    std::vector<TRefAssetDayOut> rows;
    // emplace_back returns the new row, which ReadRowToObject fills in place. All rows are read,
    // but only the first is used.
    for (; !reply.IsEOF(); reply.Next())
        ReadRowToObject(&reply, &rows.emplace_back());
    // A unit the back office does not know has no figure to show.
    if (rows.empty() || rows.front().l_error_no != 0)
        return -1;
    UnitTotalAsset = rows.front().en_asset_total_value;
    // The drawing is posted rather than done here, and reads the member when it runs: of two quick
    // queries, the later value is shown by both.
    QTimer::singleShot(0, this, [this] { WMAssetDayValue(); });
    return 0;
}

// Writes the caption in one row and the figure in the next: rows 9 and 10 when FAssetRowsMain is
// set, otherwise 11 and 12, for which the extra rows are opened first.
void TSingleEntrust::WMAssetDayValue()
{
    // The mask groups thousands and keeps two decimals, so 1234567.5 becomes "1,234,567.50".
    const QString value = FormatFloatMask(UnitTotalAsset, u"#,##0.00");
    if (FAssetRowsMain) {
        if (trend_)
            trend_->HideExtraQuoteRows();
        SetQuoteRow(9, QStringLiteral("单元总资产"), QString(), kCaption);
        SetQuoteRow(10, QString(), value, kCaption);
    } else {
        if (trend_)
            trend_->ShowExtraQuoteRows();
        SetQuoteRow(11, QStringLiteral("单元总资产"), QString(), kCaption);
        SetQuoteRow(12, QString(), value, kCaption);
    }
}

void TSingleEntrust::WMAfterShow()
{
    // Goes on only for a security that is locked, disabled for input and already loaded into
    // Input. In other cases the price edit is left untouched.
    if (bcStockCode->isEnabled() || !Locker.LockStockCode || Input.InterCode.isEmpty())
        return;
    ShowSecurityQuote();
    edtPrice->SetAsFloat(GetDefaultPrice(true));
}

// The account list from the back office when the cache gave the picker nothing.
void TSingleEntrust::DoManQueryFund()
{
    // A list that is already filled is kept, so the call on every show costs nothing once there
    // are accounts.
    if (!bcAccount->Items().isEmpty())
        return;
    TKwWriteLog& log = EntrustLog();
    log.WriteLog(QStringLiteral("DoManQueryFund 调用"), QStringLiteral("FormShow"), 0);
    QStringList items;
    try {
        items = singleticket::FundMemIniAccounts(bcAccount->MarketLimit, bcAccount->FutureInvestTypes, log,
                                                 QStringLiteral("FormShow"));
    } catch (const std::exception& e) {
        // A failure is logged and swallowed: the show goes on with an empty account list instead
        // of breaking off.
        log.WriteLog(QStringLiteral("DoManQueryFund ") + QString::fromUtf8(e.what()), QStringLiteral("FormShow"), 0);
        return;
    }
    if (items.isEmpty())
        return;
    bcAccount->SetItems(items);
    // Selects the first account, so GetValue can be non-empty by the time showEvent tests it.
    bcAccount->SetItemIndex(0);
}

// Sets what depends on the company and trade modes, before the checks for a lone account or unit.
// It changes only visibility, market limit and tab order; ArrangeRows assigns the cells later.
void TSingleEntrust::PlaceRows()
{
    // In account mode 1 the unit picker and its lock are always hidden, which ArrangeRows later
    // counts as one removed row.
    if (accountMode_ == 1) {
        bcAsset->hide();
        btnLockAsset->hide();
    }
    // With the security first the chain becomes security, direction, account, unit, price type.
    // The links from price type on to the confirm button stay as setupUi made them.
    if (!AccountFirst()) {
        bcStockCode->SetMarketLimit(QStringLiteral("1,2,H"));
        QWidget::setTabOrder(bcStockCode, bcEntrustDirection);
        QWidget::setTabOrder(bcEntrustDirection, bcAccount);
        QWidget::setTabOrder(bcAccount, bcAsset);
        QWidget::setTabOrder(bcAsset, bcPriceType);
    }
    // In trade mode 1 four locks disappear, but the one for the price type stays.
    if (tradeMode_ == 1)
        for (QPushButton* b : {btnLockAccount, btnLockAsset, btnLockStockCode, btnLockEntrustDir})
            b->hide();
}

// The rows close up over hidden account and unit pickers: the security and the direction move
// up (account first) or take the top rows (security first, the pickers three rows lower), the
// price type takes the direction's former place and the right column moves up a row.
void TSingleEntrust::ArrangeRows()
{
    auto* grid = qobject_cast<QGridLayout*>(PanelTop->layout());
    if (!grid)
        return;
    // isVisibleTo asks whether the picker would show if this form were shown, so the answer holds
    // even while the form itself is not yet on screen.
    const bool account = bcAccount->isVisibleTo(this);
    const bool asset = bcAsset->isVisibleTo(this);
    const int removed = int(!account) + int(!asset);
    // Moves a widget by taking it out of the grid and adding it at its new cell. The alignment
    // must be given again on each move, or the arrows would lose their place at the right edge.
    const auto place = [this, grid](QWidget* w, int row, int column, int rowSpan = 1) {
        grid->removeWidget(w);
        grid->addWidget(w, row, column, rowSpan, 1, w == udPrice || w == udAmount ? Qt::AlignRight : Qt::Alignment());
    };
    // Account first, the security starts at row 2, 1 or 0 as zero, one or two pickers are hidden.
    // Security first, it takes rows 0 and 1, the direction row 2, and the pickers start at row 3.
    const int pickers = AccountFirst() ? 0 : 3;
    const int security = AccountFirst() ? 2 - removed : 0;
    if (account) {
        place(bcAccount, pickers, 0);
        place(btnLockAccount, pickers, 1);
    }
    if (asset) {
        // Without an account the unit takes the first picker row, so no gap is left between them.
        place(bcAsset, pickers + (account ? 1 : 0), 0);
        place(btnLockAsset, pickers + (account ? 1 : 0), 1);
    }
    place(bcStockCode, security, 0, 2);
    place(btnLockStockCode, security, 1);
    place(bcEntrustDirection, security + 2, 0);
    place(btnLockEntrustDir, security + 2, 1);
    // The right column rises by one row at most, even with two pickers hidden: only the price type
    // leaves it, and that frees just row 0.
    const int up = removed > 0 ? 1 : 0;
    if (removed > 0) {
        // Row 5 less the hidden count is the first free row in the left column for both input
        // orders. With one picker hidden it is row 4, with two it is row 3, right after the last
        // widget there.
        place(bcPriceType, 5 - removed, 0);
        place(btnLockPriceType, 5 - removed, 1);
    } else {
        place(bcPriceType, 0, 2);
        place(btnLockPriceType, 0, 4);
    }
    place(edtPrice, 1 - up, 2);
    place(udPrice, 1 - up, 3);
    place(edtAvailable, 2 - up, 2);
    place(edtAmount, 3 - up, 2);
    place(udAmount, 3 - up, 3);
    place(edtBalance, 4 - up, 2);
    // The quick buttons stand beside the amount in trade mode 1 and beside the available quantity
    // otherwise.
    place(pnlButAmount, (tradeMode_ == 1 ? 3 : 2) - up, 4);
    // Finds the row after the lowest visible widget, spans included. With both pickers hidden,
    // price type and balance both end in row 3, which gives 4; with one or none hidden the result
    // is 5.
    int rows = 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{bcAccount, bcAsset, bcStockCode, bcEntrustDirection, bcPriceType, edtBalance}) {
        if (!w->isVisibleTo(this))
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rowSpan, &columnSpan);
        rows = std::max(rows, row + rowSpan);
    }
    // Rows beyond the last used one drop to 0. The 22 pixels set for them in setupUi would
    // otherwise still hold empty space at the bottom.
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowMinimumHeight(r, r < rows ? 22 : 0);
}

// Takes the client area's own minimum and adds the frame around it, measured as outer less client
// size: 832 outside and 826 inside add 6 to the width. Without a valid client minimum the base
// class answers.
QSize TSingleEntrust::minimumSizeHint() const
{
    const QSize rows = Client()->minimumSizeHint();
    if (!rows.isValid())
        return TfrmBaseDock::minimumSizeHint();
    return rows + QSize(width() - ClientWidth(), height() - ClientHeight());
}

// Tries the pickers in the same order as the tab chain for the current input sequence. If none of
// them takes the focus, it goes to the price.
void TSingleEntrust::FocusFirstInput()
{
    const bool focused = AccountFirst() ? FocusFirstOf({bcAccount, bcAsset, bcStockCode, bcEntrustDirection, bcPriceType})
                                        : FocusFirstOf({bcStockCode, bcEntrustDirection, bcAccount, bcAsset, bcPriceType});
    if (!focused)
        edtPrice->SetFocus();
}

// ---- quote rows -----------------------------------------------------------------------------

void TSingleEntrust::ResetQuoteRows(bool SecurityCleared, int Mode)
{
    // The two limit rows belong to the security, not to the account: they keep their values only
    // when the security stays and Mode is not 0. The available money below is dashed out on every
    // call.
    if (SecurityCleared || Mode == 0) {
        SetQuoteRow(1, QStringLiteral("涨停"), kDash, kCaption);
        SetQuoteRow(2, QStringLiteral("跌停"), kDash, kCaption);
    }
    SetQuoteRow(3, QStringLiteral("可用金额"), kDash, kCaption);
    SetQuoteRow(4, QString(), kDash, kCaption);
    // The remaining rows are reset elsewhere, and get the same flag to tell whether the security
    // has gone too.
    ResetFigureRows(SecurityCleared, kCaption);
}

}  // namespace orders
