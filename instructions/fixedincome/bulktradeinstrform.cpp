/*
 * Runs the exchange bulk-trade ticket, from typed inputs to a sent or modified instruction. Inputs
 * build on one another in the order account, unit, security, direction, price, size:
 * BcStockCodeValidate loads the security's facts and raises FStockChosen, and until then the price
 * and size checks pass without looking. An accepted price refreshes availability and sends the
 * size back for checking. btnYesClick repeats the decisive checks, asks about shortfalls, runs the
 * risk trial and sends. Tag 1 marks a modification, which LoadInstructionForModify fills through
 * the same checks; the BulkTrade helper functions supply the arithmetic and wording.
 */
#include "instructions/fixedincome/bulktradeinstrform.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/inspublic.h"
#include "framework/data/middleware/layouts/instrbatchinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "instructions/engine/confirmform.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrenable.h"
#include "instructions/engine/instrformpublic.h"
#include "instructions/engine/instrissue.h"
#include "orders/services/instr/instrnotice.h"
#include "orders/services/risk/uriskinterface.h"
#include "instructions/engine/instrparamset.h"
#include "instructions/engine/instrshare.h"
#include "instructions/fixedincome/bulktradeamounts.h"
#include "instructions/fixedincome/bulktradeconfirm.h"
#include "instructions/fixedincome/bulktradedirections.h"
#include "instructions/fixedincome/unitstockforinstr.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/entrustlock.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace instructions {

namespace {

const QString kNoFigure = QStringLiteral("——");
// The caption a lock button starts with. It names the action a press performs ("lock"), not the
// state the field is in.
const QString kFree = QStringLiteral("锁定");
// Section under which the operator's settings for this form are read. The kept locks and values
// live under FLayoutSection instead, so the two must not be mixed up when a key is added.
const QString kSection = QStringLiteral("BulkTrade_Instr");
const QColor kLightGreen(80, 255, 80);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

// Blank text passes because the agreement number is optional. The conversion refuses "12.5" and
// letters, and also a digit string that does not fit 64 bits.
bool IsIntegerText(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    t.toLongLong(&ok);
    return ok;
}

// The focus policy moves together with the read-only state, so that Tab and the mouse pass over
// the size that is worked out and land on the one that is typed.
void SetWritable(TKwEdit* Edit, bool On)
{
    Edit->SetReadOnly(!On);
    Edit->setFocusPolicy(On ? Qt::StrongFocus : Qt::NoFocus);
}

}  // namespace

TBulkTradeInstrForm::TBulkTradeInstrForm(QWidget* Owner)
    : TInstrEntryBase(Owner, QStringLiteral("E"), kSection, LayoutSection())
{
    // The value for a new ticket; LoadInstructionForModify replaces it with the stored one, where
    // "4" makes the target untouchable on sending.
    FEntrustRestrict = QStringLiteral("1");
    FRefillInvestTypes = true;
    FNoCombiNotice = QStringLiteral("该单元未设置默认组合，不能下达交易所大宗指令！");
    // setupUi has to come first: FormCreate fills, selects and locks the widgets that setupUi
    // creates and would otherwise work on pointers not yet set.
    setupUi();
    FormCreate();
}

TBulkTradeInstrForm::~TBulkTradeInstrForm() = default;

// Builds the widgets and their bindings only. Lists are filled and values chosen later in
// FormCreate, so nothing here may rely on a picker having items or on a security being known.
void TBulkTradeInstrForm::setupUi()
{
    SetCaption(QStringLiteral("交易所大宗交易指令"));
    resize(1100, 720);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    // The position list with its filters.
    pnlTop = new TPanel(Client());
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    // The list gives way to the inputs on a low window (it scrolls its rows), down to a few rows;
    // where there is room, it takes its share.
    pnlTop->setMinimumHeight(150);
    pnlTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    new QVBoxLayout(pnlTop);
    pnlTop->layout()->setContentsMargins(0, 0, 0, 0);
    // The stretch of 2 here against 3 for the splitter gives the list about two fifths of the free
    // height; the row of check boxes between them has no stretch and keeps its natural height.
    outer->addWidget(pnlTop, 2);
    pnlCondition = new TPanel(Client());
    pnlCondition->setObjectName(QStringLiteral("pnlCondition"));
    auto* conditions = new QHBoxLayout(pnlCondition);
    conditions->setContentsMargins(6, 0, 6, 0);
    const auto check = [&](QCheckBox*& box, const char* name, const QString& caption) {
        box = new QCheckBox(caption, pnlCondition);
        box->setObjectName(QString::fromLatin1(name));
        conditions->addWidget(box);
    };
    check(chkFund, "chkFund", QStringLiteral("按账户筛选"));
    check(chkAsset, "chkAsset", QStringLiteral("按单元筛选"));
    check(chkInvestType, "chkInvestType", QStringLiteral("按投资类型筛选"));
    conditions->addStretch(1);
    outer->addWidget(pnlCondition);

    // Quote side panel | its buttons | the inputs.
    splLeft = new QSplitter(Qt::Horizontal, Client());
    splLeft->setObjectName(QStringLiteral("splLeft"));
    outer->addWidget(splLeft, 3);
    QVBoxLayout* foot = nullptr;
    // BuildQuoteSide hands back the layout of the input side and, through foot, the place where
    // the button bar goes at the end. The inputs are parented to the widget that carries the
    // returned layout.
    QVBoxLayout* rightLayout = BuildQuoteSide("pnlHqModle", pnlHqModle, foot);
    QWidget* right = rightLayout->parentWidget();

    pnlInput = new TPanel(right);
    pnlInput->setObjectName(QStringLiteral("pnlInput"));
    rightLayout->addWidget(pnlInput);
    auto* grid = new QGridLayout(pnlInput);
    grid->setVerticalSpacing(3);
    grid->setContentsMargins(6, 2, 6, 2);
    // The helpers below capture row and panel by reference. place() moves on to the next row
    // itself; lockButton(), rowLabel() and edit() do not, so a row put together by hand has to
    // advance row after its last widget, or the next input lands on top of it.
    int row = 0;
    QWidget* panel = pnlInput;
    // Lock buttons sit in column 3 and take no focus, so clicking one does not count as leaving
    // the field being edited and Tab goes from input to input.
    const auto lockButton = [&](QPushButton*& b, const char* name) {
        b = new QPushButton(kFree, panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(b, row, 3);
    };
    const auto place = [&](QWidget* w, const char* name, QPushButton** lock = nullptr, const char* lockName = nullptr) {
        w->setObjectName(QString::fromLatin1(name));
        grid->addWidget(w, row, 0, 1, 3);
        // The button is added before row moves on, since lockButton() reads the same counter.
        if (lock)
            lockButton(*lock, lockName);
        ++row;
    };
    const auto rowLabel = [&](QLabel*& l, const char* name, const QString& caption) {
        l = new QLabel(caption, panel);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, 0);
    };
    // The pointer is both stored in the member and returned, which lets the calls below create an
    // edit inside addWidget.
    const auto edit = [&](TKwEdit*& e, const char* name, const QString& caption) {
        e = new TKwEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        return e;
    };
    const auto unit = [&](QLabel*& l, const char* name, const QString& text) {
        l = new QLabel(text, panel);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    // Must come before the rows below: nothing else in this method creates bcFund, bcAsset,
    // BcCombi and bcInvestType, which are dereferenced from here on.
    NewAccountPickers(panel);
    place(bcFund, "bcFund", &btnLockAccount, "btnLockAccount");
    // Units of market H are admitted here, while the security picker further down takes markets 1
    // and 2 only. bcFundChange passes the same list again, so both places have to change together.
    bcAsset->MarketLimit = QStringLiteral("1,2,H");
    place(bcAsset, "bcAsset", &btnLockAsset, "btnLockAsset");
    place(BcCombi, "BcCombi");
    bcInvestType->CustomValue()->SetInclude(QStringLiteral("1,2,3,4"));
    place(bcInvestType, "bcInvestType", &btnLockInvestType, "btnLockInvestType");
    BcStockCode = new TBcStockCode(panel);
    BcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    BcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    BcStockCode->SetCodePosition(TCodePosition::cpLeft);
    BcStockCode->SetMarketLimit(QStringLiteral("1,2"));
    // Only the exclusions are known at this point. InitStockTypeLimits adds the included types
    // from the database once the form is being filled.
    BcStockCode->StockTypeLimit()->SetExclude(QStringLiteral("a,J,z,p,q"));
    place(BcStockCode, "BcStockCode", &btnLockStockCode, "btnLockStockCode");
    fmEntrustDirection = new TBcEntrustDirection(panel);
    fmEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    place(fmEntrustDirection, "fmEntrustDirection", &btnLockEntrustDir, "btnLockEntrustDir");
    rowLabel(lblClearSpeed, "lblClearSpeed", QStringLiteral("清算速度:"));
    grid->addWidget(BuildClearSpeed(panel, true), row++, 1, 1, 2);
    rowLabel(lblTradeRival, "lblTradeRival", QStringLiteral("交易对手:"));
    NewTradeRivalPicker(panel);
    grid->addWidget(bcTradeRival, row, 1, 1, 2);
    lockButton(btnTradeRival, "btnTradeRival");
    ++row;
    rowLabel(lblRivalSeat, "lblRivalSeat", QStringLiteral("对手席位:"));
    grid->addWidget(edit(edtRivalSeat, "edtRivalSeat", QStringLiteral("对手席位")), row, 1, 1, 2);
    lockButton(btnRivalSeat, "btnRivalSeat");
    ++row;
    // The price caption is a button (percentage entry) or a plain label (repo rates).
    btnPrice = new QPushButton(QStringLiteral("指令价格:"), panel);
    btnPrice->setObjectName(QStringLiteral("btnPrice"));
    btnPrice->setFlat(true);
    btnPrice->setFocusPolicy(Qt::NoFocus);
    rowLabel(lblPrice, "lblPrice", QStringLiteral("指令价格:"));
    // Button and label share one grid cell. SetPriceLayout shows exactly one of them: the label
    // for directions 5 and 6, the button for the rest.
    grid->addWidget(btnPrice, row, 0);
    auto* prices = new QHBoxLayout;
    prices->addWidget(edit(edtPrice, "edtPrice", QStringLiteral("指令价格")), 1);
    prices->addWidget(unit(stxPriceUnit1, "stxPriceUnit1", QStringLiteral("元")));
    prices->addWidget(edit(edtRealPrice, "edtRealPrice", QStringLiteral("实际价格")), 1);
    prices->addWidget(unit(stxPriceUnit2, "stxPriceUnit2", QStringLiteral("元")));
    grid->addLayout(prices, row++, 1, 1, 2);
    // Four places are only the starting precision. Once a price step is known, BcStockCodeValidate
    // sets edtPrice and edtRealPriceValidate sets edtRealPrice to two or three.
    for (TKwEdit* e : {edtPrice, edtRealPrice}) {
        e->SetKind(TKwEditKind::keNumeric);
        e->SetNumericPrec(4);
        e->SetMax(1000000000);
    }
    cboTargetType = new TBcDictionary(panel);
    cboTargetType->SetCaption(QStringLiteral("目标类型"));
    cboTargetType->DictionaryNo = QStringLiteral("40313");
    place(cboTargetType, "cboTargetType", &btnTargetType, "btnTargetType");
    // The ten-thousand edits lie over the amount and the balance.
    rowLabel(lblAmount, "lblAmount", QStringLiteral("指令数量:"));
    grid->addWidget(edit(edtAmount, "edtAmount", QStringLiteral("指令数量")), row, 1);
    grid->addWidget(edit(edtParAmount, "edtParAmount", QStringLiteral("指令数量")), row, 1);
    grid->addWidget(unit(stxAmountUnit, "stxAmountUnit", QStringLiteral("股")), row++, 2);
    rowLabel(lblBalance, "lblBalance", QStringLiteral("指令金额:"));
    grid->addWidget(edit(edtBalance, "edtBalance", QStringLiteral("指令金额")), row, 1);
    grid->addWidget(edit(edtParBalance, "edtParBalance", QStringLiteral("指令金额")), row, 1);
    grid->addWidget(unit(stxBalanceUnit, "stxBalanceUnit", QStringLiteral("元")), row++, 2);
    edtAmount->setText(QStringLiteral("0"));
    for (TKwEdit* e : {edtBalance, edtParAmount, edtParBalance})
        e->setText(QStringLiteral("0.00"));
    // Hidden to begin with, as they cover the plain edits in the same cells.
    // fmEntrustDirectionChange decides which edit of the amount is seen.
    edtParAmount->hide();
    edtParBalance->hide();
    rowLabel(lblNo, "lblNo", QStringLiteral("约定号:"));
    grid->addWidget(edit(edtEnGateNo, "edtEnGateNo", QStringLiteral("约定号")), row++, 1, 1, 2);
    BcTradeOp = new TBcTradeOp(panel);
    BcTradeOp->SetCaption(QStringLiteral("交易员"));
    place(BcTradeOp, "BcTradeOp", &btnOpNo, "btnOpNo");
    rowLabel(lbl1, "lbl1", QStringLiteral("结束日期:"));
    kwEnddate = new TKwDateTimePicker(panel);
    kwEnddate->setObjectName(QStringLiteral("kwEnddate"));
    kwEnddate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(kwEnddate, row, 1, 1, 2);
    lockButton(btnLockEndDate, "btnLockEndDate");
    ++row;
    rowLabel(lblSummary, "lblSummary", QStringLiteral("备注:"));
    grid->addWidget(edit(edtSummary, "edtSummary", QStringLiteral("指令备注")), row, 1, 1, 2);
    edtSummary->setMaxLength(128);
    lockButton(btnSummary, "btnSummary");
    ++row;
    grid->setColumnStretch(1, 1);
    // The empty column 4 shares the spare width equally with column 1, which keeps the inputs from
    // stretching over the whole side on a wide window.
    grid->setColumnStretch(4, 1);

    pnlToolBar = new TPanel(right);
    pnlToolBar->setObjectName(QStringLiteral("pnlToolBar"));
    auto* bar = new QHBoxLayout(pnlToolBar);
    const auto toolButton = [&](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, pnlToolBar);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
    };
    toolButton(btnSetParam, "btnSetParam", QStringLiteral("参数定制"));
    toolButton(btnRiskCheck, "btnRiskCheck", QStringLiteral("试算风险"));
    toolButton(btnYes, "btnYes", QStringLiteral("确定"));
    toolButton(btnNo, "btnNo", QStringLiteral("重置"));
    bar->addStretch(1);
    foot->addWidget(pnlToolBar);

    const auto guarded = [](auto handler) { return Guarded(handler); };
    BindPickerHandlers();
    // Assigned after BindPickerHandlers, so this handler and the next are the ones that stay on
    // their pickers. Moved above that call, they could be replaced.
    bcAsset->OnChange = [this](QObject*) {
        // The list follows the picker only while its box is ticked. A picker that is empty for a
        // moment, as during a refill, leaves the filter alone instead of dropping it and listing
        // everything.
        if (chkAsset->isChecked() && !bcAsset->GetValue().isEmpty())
            ApplyPositionFilter(QLatin1Char('2'));
    };
    bcInvestType->OnChange = [this](QObject*) {
        if (chkInvestType->isChecked() && !bcInvestType->GetValue().isEmpty())
            ApplyPositionFilter(QLatin1Char('3'));
    };
    // Refusals of the price and the size are shown and leave the edit invalid.
    const auto inputValidator = [](auto step) { return Validating(step); };
    edtPrice->OnValidate = inputValidator([this] { return edtPriceValidate(); });
    edtRealPrice->OnValidate = inputValidator([this] { return edtRealPriceValidate(); });
    connect(btnPrice, &QPushButton::clicked, this, guarded([this] { btnPriceClick(); }));
    // textEdited comes from typing only, not from setText. This matters because edtPriceValidate
    // may write the best repo rate into the edit itself; with textChanged that write would raise
    // the flags again and the question would come back.
    connect(edtPrice, &QLineEdit::textEdited, this, [this] { edtPriceChange(); });
    // The amount and the balance share one check. It returns at once for a read-only sender, so
    // the side that is worked out does not judge itself.
    edtAmount->OnValidate = inputValidator([this] { return edtAmountValidate(edtAmount); });
    edtBalance->OnValidate = inputValidator([this] { return edtAmountValidate(edtBalance); });
    edtParAmount->OnValidate = inputValidator([this] { return edtParAmountValidate(); });
    edtParBalance->OnValidate = inputValidator([this] { return edtParBalanceValidate(); });
    edtEnGateNo->OnValidate = inputValidator([this] { return edtEnGateNoValidate(); });
    kwEnddate->OnValidate = inputValidator([this] { return kwEnddateValidate(); });
    connect(chkFund, &QCheckBox::clicked, this, guarded([this] { ApplyPositionFilter(QLatin1Char('1')); }));
    connect(chkAsset, &QCheckBox::clicked, this, guarded([this] { ApplyPositionFilter(QLatin1Char('2')); }));
    connect(chkInvestType, &QCheckBox::clicked, this, guarded([this] { ApplyPositionFilter(QLatin1Char('3')); }));
    connect(btnNo, &QPushButton::clicked, this, guarded([this] { btnNoClick(); }));
    // These buttons are handed over as a set, by role. The counterparty, the seat and the
    // parameter button are not part of it and are connected one by one below.
    ConnectButtons({.Account = btnLockAccount,
                    .Asset = btnLockAsset,
                    .InvestType = btnLockInvestType,
                    .StockCode = btnLockStockCode,
                    .EntrustDir = btnLockEntrustDir,
                    .TargetType = btnTargetType,
                    .Operator = btnOpNo,
                    .Summary = btnSummary,
                    .EndDate = btnLockEndDate});
    const std::pair<QPushButton*, void (TBulkTradeInstrForm::*)()> clicks[] = {
        {btnTradeRival, &TBulkTradeInstrForm::btnTradeRivalClick},
        {btnRivalSeat, &TBulkTradeInstrForm::btnRivalSeatClick},
        {btnSetParam, &TBulkTradeInstrForm::btnSetParamClick}};
    for (const auto& [button, handler] : clicks)
        connect(button, &QPushButton::clicked, this, guarded([this, h = handler] { (this->*h)(); }));
}

// Fills and presets the form in an order that matters: lists before selections, target types
// before the edits are opened, security limits before the first account is chosen, and the kept
// locks last, because they overwrite the defaults set up to then.
void TBulkTradeInstrForm::FormCreate()
{
    // Lives to the end of the method, so that the presets and the restore at the bottom all run
    // with chaining_ marked.
    TChain chain(chaining_);
    // Big-number hints on the size inputs.
    const bool big = GetSystemParameter(60145, false).toBool();
    for (TKwEdit* e : {edtAmount, edtBalance, edtParAmount, edtParBalance})
        e->SetShowBigNumber(big);
    // The pickers fill their lists before the kept values come back.
    for (TBaseControl* p :
         std::initializer_list<TBaseControl*>{bcFund, bcInvestType, fmEntrustDirection, bcTradeRival, BcTradeOp})
        p->RefreshItems();
    // The position list.
    FPositionList = new TfrmUnitStockForInstr(this);
    EmbedFormInTab(FPositionList, pnlTop);
    FPositionList->SetOnRowChosen([this](int AssetId, const QString& InterCode) {
        // The row's choice runs the whole chain of checks. An exception from one of them ends here
        // as a notice and does not travel up through the list's own code.
        try {
            PickPositionRow(AssetId, InterCode);
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
    FPositionList->SetFooterCaption(QStringLiteral("vc_report_code"), QStringLiteral("持仓汇总:"));
    AttachQuotePanel();
    // Face amounts to two places; the operator is the trader when he is on the list.
    edtParAmount->SetNumericPrec(2);
    QString me;
    GetOperatorNo(me);
    const QStringList traders = BcTradeOp->Items();
    // The first trader is only the fallback. Items read "key|name", and the loop moves the choice
    // to the entry whose key is the operator's own number, if there is one.
    if (!traders.isEmpty())
        BcTradeOp->SetItemIndex(0);
    for (int i = 0; i < traders.size(); ++i)
        if (traders.at(i).section(QLatin1Char('|'), 0, 0) == me.trimmed())
            BcTradeOp->SetItemIndex(i);
    setObjectName(QStringLiteral("BulkTradeInstr"));
    // Target types without 5, 7, 8, 9 and a.
    cboTargetType->RefreshItems();
    QStringList targets;
    for (const QString& item : cboTargetType->Items()) {
        const QString key = item.section(QLatin1Char('|'), 0, 0);
        // Whole keys are compared, so an item is left out only when the part before its first bar
        // is exactly one of these.
        if (!QStringList{QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                         QStringLiteral("a")}
                 .contains(key))
            targets << item;
    }
    cboTargetType->SetItems(targets);
    // An emptied choice falls back to the first type left. The change step is then run by hand,
    // since it is what opens either the amount or the balance for typing.
    if (cboTargetType->GetValue().isEmpty() && !targets.isEmpty())
        cboTargetType->SetItemIndex(0);
    cboTargetTypeChange();
    HideInvestTypeUnlessKept();
    ApplyRiskButtonTabStop();
    InitStockTypeLimits();
    SetPriceLayout(false);
    // The trader locked on a modification by the system's choice; the buttons by the menu rights.
    FLockTraderOnModify = GetSystemParameter(60590, false).toBool();
    // Comes after the system's choice about the trader is read and before the trader's own rule is
    // applied.
    ApplyMenuRights(QStringLiteral("1540"));
    ApplyTraderChoice();
    StartToday(lbl1);
    RestoreQuoteWidth();
    // The speed follows the security.
    pnlClearSpeed->setEnabled(false);
    if (!bcFund->Items().isEmpty()) {
        bcFund->SetItemIndex(0);
        // Called by hand so that the unit list and the position filter follow the preset account.
        bcFundChange();
    }
    // Has to stay last: choosing an account releases a locked security (see bcFundChange), so a
    // lock restored before the default account was set would be lost again.
    RestoreLockedInputs();
}

// The counterparty and the seat keep their locks under FLayoutSection too, which is where
// RestoreLockedInputs looks for them on the next opening.
void TBulkTradeInstrForm::btnTradeRivalClick()
{
    orders::ToggleControlLock(bcTradeRival, btnTradeRival, FLayoutSection);
}

void TBulkTradeInstrForm::btnRivalSeatClick()
{
    orders::ToggleEditLock(edtRivalSeat, btnRivalSeat, FLayoutSection);
}

void TBulkTradeInstrForm::btnSetParamClick()
{
    if (ShowInstrParamSet(6) == 2)
        return;
    // Only the tab stop has to be applied again. The other settings this form asks for through
    // OperatorSetting are read at the moment of use and so take effect without further steps.
    ApplyRiskButtonTabStop();
}

// Puts back what the operator had locked, working from the fields others depend on to those that
// depend on them. The first refusal ends the restore: the fields before it stay restored and the
// ones after it keep their defaults.
void TBulkTradeInstrForm::RestoreLockedInputs()
{
    const TKeptLocks kept(FLayoutSection);
    if (!kept.Exists())
        return;
    const auto press = [this](QPushButton* b) { PressQuietly(b); };
    // The kept value set and checked, then its button pressed; a refusal ends the restore with
    // the button left unpressed.
    const auto restore = [&](TBaseControl* picker, QPushButton* button, bool (TInstrEntryBase::*validate)()) {
        bool valid = false;
        {
            // The braces end this chain before the button is pressed, so the press is not part of
            // setting and checking the value.
            TChain chain(chaining_);
            if (picker == bcFund) {
                picker->SetValue(kept.Value(picker));
                // The account's change step is called explicitly, since what hangs on the account
                // has to be in place before the account is checked.
                bcFundChange();
            } else {
                picker->SetValue(kept.Value(picker));
            }
            picker->ResetValidation();
            // The list position is tested first. A kept value that has since left the list, such
            // as an account the operator may no longer use, is turned down without running the
            // field's check.
            valid = picker->ItemIndex() >= 0 && (this->*validate)();
            if (valid)
                picker->Validate();
        }
        if (valid)
            press(button);
        return valid;
    };
    const auto restoreSecurity = [&] {
        bool valid = false;
        {
            TChain chain(chaining_);
            BcStockCode->SetInterCode(kept.Value(BcStockCode));
            BcStockCode->ResetValidation();
            // An unknown code is refused with its notice, as when typed.
            valid = BcStockCodeValidate();
            if (valid)
                BcStockCode->Validate();
        }
        if (valid)
            press(btnLockStockCode);
        return valid;
    };
    // The account is first in the tab order here.
    if (!RestoreAccountAndUnit(kept, restore))
        return;
    // Direction and remark are nested under the security because the direction list is filled by
    // BcStockCodeValidate. Without a restored security there is no list to find the kept direction
    // in, and the remark is brought back only together with a locked direction.
    if (kept.Flag(btnLockStockCode, false)) {
        if (!restoreSecurity())
            return;
        if (kept.Flag(btnLockEntrustDir, false)) {
            if (!restore(fmEntrustDirection, btnLockEntrustDir, &TInstrEntryBase::fmEntrustDirectionValidate))
                return;
            RestoreSummary(kept);
        }
    }
    // The trader is pressed whatever its check says.
    if (kept.Flag(btnOpNo, false)) {
        bool valid = false;
        {
            TChain chain(chaining_);
            BcTradeOp->SetValue(kept.Value(BcTradeOp));
            valid = BcTradeOp->ItemIndex() >= 0;
        }
        press(btnOpNo);
        // The test comes after the press: an unknown trader ends up locked, yet still stops the
        // rest of the restore.
        if (!valid)
            return;
    }
    // A kept target type; with its lock off the current one is locked.
    const QString target = kept.Value(cboTargetType);
    if (!target.isEmpty()) {
        if (kept.Flag(btnTargetType, false)) {
            bool valid = false;
            {
                TChain chain(chaining_);
                cboTargetType->SetValue(target);
                // Opens the amount or the balance according to the kept type before the picker is
                // locked.
                cboTargetTypeChange();
                cboTargetType->ResetValidation();
                valid = cboTargetType->ItemIndex() >= 0;
            }
            if (!valid)
                return;
            press(btnTargetType);
        } else {
            press(btnTargetType);
        }
    }
    RestoreEndDate(kept);
    // A kept invest type, counterparty and seat.
    if (kept.Flag(btnLockInvestType, false) && bcInvestType->isVisibleTo(this) &&
        !restore(bcInvestType, btnLockInvestType, &TInstrEntryBase::bcInvestTypeValidate))
        return;
    if (kept.Flag(btnTradeRival, false) && bcTradeRival->isVisibleTo(this)) {
        bool valid = false;
        {
            TChain chain(chaining_);
            bcTradeRival->SetValue(kept.Value(bcTradeRival));
            valid = bcTradeRival->ItemIndex() >= 0;
        }
        if (!valid)
            return;
        press(btnTradeRival);
    }
    if (kept.Flag(btnRivalSeat, false) && edtRivalSeat->isVisibleTo(this)) {
        edtRivalSeat->setText(kept.Value(edtRivalSeat));
        edtRivalSeat->ResetValidation();
        // The seat is a plain edit without a list to look it up in, so its own check alone decides
        // whether the lock is pressed.
        if (edtRivalSeat->Validate())
            press(btnRivalSeat);
    }
}

void TBulkTradeInstrForm::FormShow()
{
    // From here on edtPriceValidate may ask about a better repo rate. Before the form is on screen
    // the question would appear without the ticket it belongs to.
    FShown = true;
    if (Tag == 1)
        btncloseClick();
}

void TBulkTradeInstrForm::RefreshPositions()
{
    // Queries only when this window is the active one and on screen, so a refresh signal does not
    // make tickets in the background load positions nobody is looking at.
    if (QApplication::activeWindow() == window() && isVisible() && FPositionList)
        FPositionList->RefreshPositions();
}

// Narrows the security picker to the types of asset classes 2, 3 and 4 and the directions to 1 to
// 6. It needs the database, which is why it is not part of setupUi.
void TBulkTradeInstrForm::InitStockTypeLimits()
{
    QString include;
    TKWQuery q;
    // A type kept without a market holds for every market, the exchanges among them.
    q.SetSQLText(QStringLiteral(" select distinct c_stock_type    from tstocktype a   where a.c_asset_class in ('2', '3', "
                                "'4')     and (a.c_market_no in ('1', '2') or nvl(a.c_market_no, ' ') = ' ') "));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        include += q.Fields(0).AsString().trimmed() + QLatin1Char(',');
    BcStockCode->StockTypeLimit()->SetInclude(include + QStringLiteral("8,9"));
    fmEntrustDirection->CustomValue()->SetInclude(QStringLiteral("1,2,3,4,5,6"));
    bcTradeRival->show();
    bcTradeRival->SetValue(QString());
}

// Column is '1' for the account, '2' for the unit and '3' for the investment type. An unticked box
// sends an empty value, which switches that one filter off and leaves the other two standing.
void TBulkTradeInstrForm::ApplyPositionFilter(QChar Column)
{
    if (!FPositionList)
        return;
    QCheckBox* box = Column == QLatin1Char('1') ? chkFund : Column == QLatin1Char('2') ? chkAsset : chkInvestType;
    TBaseControl* picker = Column == QLatin1Char('1')   ? static_cast<TBaseControl*>(bcFund)
                           : Column == QLatin1Char('2') ? static_cast<TBaseControl*>(bcAsset)
                                                        : static_cast<TBaseControl*>(bcInvestType);
    FPositionList->SetFilter(Column, box->isChecked() ? picker->GetValue() : QString());
}

// The order is: release the security, let the dependent pickers follow the account, then filter
// the list. RestoreLockedInputs brings the account back before the security for this reason; the
// other way round the first step would undo the security's lock.
void TBulkTradeInstrForm::bcFundChange()
{
    // A locked security belongs to the account it was locked on.
    if (IsLocked(btnLockStockCode)) {
        orders::ToggleStockCodeLock(BcStockCode, btnLockStockCode, FLayoutSection);
        // The toggle deals with the lock; whether the code can be typed in is then taken from its
        // read-only state.
        BcStockCode->setEnabled(!BcStockCode->ReadOnly());
    }
    FollowFund(QStringLiteral("1,2,H"));
    if (chkFund->isChecked() && !bcFund->GetValue().isEmpty())
        ApplyPositionFilter(QLatin1Char('1'));
}

bool TBulkTradeInstrForm::bcFundValidate()
{
    if (!CheckFundChosen())
        return false;
    // The unit was accepted under the account chosen before, so its old result no longer counts.
    // It is looked up again in the refilled list, and its answer becomes the account's; without a
    // unit the account passes alone.
    bcAsset->ResetValidation();
    if (!bcAsset->GetValue().isEmpty()) {
        RefillUnits();
        return bcAssetValidate();
    }
    return true;
}

bool TBulkTradeInstrForm::CheckCorporateActionInfo()
{
    // Only type "h" is asked about, and only when the system parameter is on. Everything else
    // passes without a query.
    if (FStockType != QLatin1String("h") || !GetSystemParameter(60101, false).toBool())
        return true;
    const int count = SelectSqlText(QStringLiteral(" select count(*) from tcorpactioninfo a   where a.vc_scrip_code = :code"
                                                   "    and a.vc_business_type = '433' "
                                                   "    and a.c_valid_flag = '1' "
                                                   "    and a.c_check_status in ('2','3') "),
                                    1, {{QStringLiteral("code"), BcStockCode->GetInterCode()}})
                          .toInt();
    // A record lets the security through silently. A missing one is a question, not a refusal, so
    // the operator can go on.
    return count > 0 || ShowYesNoBox(2, QStringLiteral("需要维护公司行为信息，是否继续？"));
}

void TBulkTradeInstrForm::SetDefaultClearSpeed()
{
    const QString mixed = StockMixedType(BcStockCode->GetInterCode());
    // The present speed goes in as the value for markets without a rule of their own, so there the
    // choice stays as it is. The radio buttons are set to match because they are disabled and
    // merely show FClearSpeed.
    FClearSpeed = BulkDefaultClearSpeed(FMarket, FStockType, mixed, FClearSpeed);
    (FClearSpeed == 0 ? rbSpeedZero : rbSpeedOne)->setChecked(true);
}

// Accepts a security and loads what the later checks need: limits, units, directions, settlement
// speed, tick, quote and bond facts. It can refuse at many points, and the fields set up to then
// keep the new security's values; what protects the rest of the form is FStockChosen, which is
// true only after the last refusal has been passed.
bool TBulkTradeInstrForm::BcStockCodeValidate()
{
    const QString code = BcStockCode->GetInterCode();
    // Lowered first, so any early return leaves the price and size checks idle and btnYesClick
    // refusing to send.
    FStockChosen = false;
    TSecurityFacts facts;
    if (!ReadSecurity(code, facts))
        return false;
    const QString &stopFlag = facts.StopFlag, &name = facts.Name, &reportCode = facts.ReportCode;
    QString currencyUnit, amountUnit, businesses;
    FYesterdayClose = facts.PreClose;
    FUpLimitPrice = facts.UpLimit;
    FDownLimitPrice = facts.DownLimit;
    FUpLimitRatio = facts.UpLimitCheck;
    FDownLimitRatio = facts.DownLimitCheck;
    if (!CheckDefaultHolder())
        return false;
    // The type's businesses.
    {
        // The texts are copied out inside the braces. The store reference is gone before a message
        // box below can wait for the operator.
        TMemStoreRef<IStockType> types("StockType");
        if (const RStocktype* t = types.get() ? types->GetStockType(FMarket, FStockType) : nullptr) {
            businesses = CacheText(t->BusinFlags);
            amountUnit = CacheText(t->AmountUnit);
        }
    }
    // A type that is not cached leaves the list empty, and an empty list is accepted. Only a list
    // that exists and lacks business 1 refuses.
    const QString refusal = BulkSecurityTypeRefusal(businesses);
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal);
        return false;
    }
    // A suspended security only when the operator says go on.
    if (stopFlag == QLatin1String("1") && !ShowYesNoBox(2, QStringLiteral("该证券已停牌，要继续么？"))) {
        // A no clears the ticket as well, so the suspended code does not stay behind looking like
        // a valid choice.
        ResetInstrInputs();
        return false;
    }
    // The amount's and the currency's units.
    if (!amountUnit.isEmpty())
        stxAmountUnit->setText(amountUnit);
    {
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        if (currencies.get())
            currencies->GetCurrencyUnit(FCurrency, currencyUnit);
    }
    if (!currencyUnit.isEmpty()) {
        stxBalanceUnit->setText(currencyUnit);
        stxPriceUnit1->setText(currencyUnit);
        stxPriceUnit2->setText(currencyUnit);
    }
    // The direction list only for a new unit, type or market.
    if (bcAsset->GetAsInteger() != FLastPickAsset || FStockType != FLastPickType || FMarket != FLastPickMarket) {
        fmEntrustDirection->ResetValidation();
        fmEntrustDirection->StockType = FStockType;
        fmEntrustDirection->BusinClass = FBusinClass;
        fmEntrustDirection->InterCode = code;
        fmEntrustDirection->CombiId = BcCombi->GetValue();
        fmEntrustDirection->RefreshItems();
        if (fmEntrustDirection->Items().isEmpty()) {
            ShowMessageBox(QStringLiteral("该证券类别无相关委托方向的权限！"));
            return false;
        }
        // Remembered only after the list turned out not to be empty. Remembered earlier, a second
        // try with the same unit, type and market would skip the refill and get past the refusal
        // with no direction at all.
        FLastPickAsset = bcAsset->GetAsInteger();
        FLastPickType = FStockType;
        FLastPickMarket = FMarket;
    }
    // The first direction unless the operator keeps his last one.
    if (!OperatorSetting(kSection, QStringLiteral("RememberDirection"), QStringLiteral("0")).contains(QLatin1Char('1')) ||
        fmEntrustDirection->ItemIndex() < 0)
        fmEntrustDirection->SetItemIndex(0);
    // Runs before the tick and the target types are set up, since a new direction clears the
    // prices and rebuilds the target-type list.
    fmEntrustDirectionChange();
    if (!CheckCorporateActionInfo())
        return false;
    SetDefaultClearSpeed();
    // The step at yesterday's close.
    {
        TMemStoreRef<IPriceInterval> ticks("Priceinterval");
        // A provisional step, good enough to choose the decimals. edtPriceValidate looks it up
        // again at the typed price, as the step can depend on the price. With no store it is 0,
        // which BulkPriceTickRefusal treats as having no tick.
        FPriceTick = ticks.get() ? ticks->GetPriceStep(FMarket, FStockType, FYesterdayClose, 0) : 0;
    }
    edtPrice->SetNumericPrec(FPriceTick > 0.009 ? 2 : 3);
    // The chart follows a new security.
    if (code != FLastQuotedCode) {
        try {
            ResetTrend(reportCode, name);
        } catch (const std::exception&) {
            // the panel keeps what it showed
        }
        // One asynchronous request (the unit's own): its trading unit, none (0) while the
        // reply is out.
        try {
            // Raised before the request, so if the call throws, the later readers still regard the
            // quote as outstanding and do not take an old holder for the answer.
            FQuotePending = true;
            FTradeUnit = FetchQuoteTradeUnit();
        } catch (const std::exception&) {
            FTradeUnit = 0;
        }
        FLastQuotedCode = code;
    }
    cboTargetTypeChange();
    // A new market's trading hours.
    if (FMarket != FLastMarketNo) {
        ReadMarketTimes(FMarket);
        FLastMarketNo = FMarket;
    }
    // Bonds: the trade deadline and the net or full balance.
    FNetPriceInterest = 0;
    if (GetStockKindClass(code) == 2) {
        // True when the deadline refuses (its notice shown).
        if (CheckBondTradeDeadline(code, FBeginDate))
            return false;
        edtBalance->SetCaption(QStringLiteral("全价金额"));
        // A bond without a property record counts as full-priced, with no interest to add. Only
        // flag "1" keeps the accrued interest apart, because then the typed price does not contain
        // it.
        FNetPriceTrade.clear();
        {
            TMemStoreRef<IBondproperty> bonds("Bondproperty");
            if (const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(code) : nullptr) {
                FNetPriceTrade = CacheText(b->NetPrice);
                if (FNetPriceTrade == QLatin1String("1"))
                    FNetPriceInterest = b->Interest;
            }
        }
        if (FNetPriceTrade == QLatin1String("1"))
            edtBalance->SetCaption(QStringLiteral("净价金额"));
        ShowBondInterestRows(FNetPriceTrade == QLatin1String("1"));
    } else {
        edtBalance->SetCaption(QStringLiteral("指令金额"));
        ShowBondInterestRows(false);
    }
    edtParBalance->SetCaption(edtBalance->Caption());
    lblBalance->setText(edtBalance->Caption() + QLatin1Char(':'));
    // The security is chosen: its cash availability, and the direction to compare with.
    FStockChosen = true;
    RefreshCashAvailability(0, FDailyInstructionNo);
    // In a modification fmEntrustDirectionChange returns before it remembers the direction, so it
    // is noted here as well.
    FLastDirection = fmEntrustDirection->GetValue();
    // The last trader again when the operator keeps him.
    if (IsParamOne(OperatorSetting(kSection, QStringLiteral("RememberOperator"), QStringLiteral("0"))) &&
        BcTradeOp->isVisibleTo(this)) {
        QString last;
        GetLastInstTradeOperator(last);
        // With no trader on record the preset one stays selected.
        if (!last.trimmed().isEmpty())
            BcTradeOp->SetValue(last.trimmed());
    }
    ShowLimitRows();
    ShowAvailabilityRows();
    DrawDayDealPoints();
    return true;
}

// Hong Kong asks the plain record, the other markets the extended one.
void TBulkTradeInstrForm::StartQuoteRequest()
{
    const QString code = BcStockCode->GetStockCode();
    // Which holder later receives the reply depends on FMarket as well, so the market must not
    // change between the request and TakeQuoteReply.
    FQuoteRequestId = FMarket == QLatin1String("H") ? HqQueryAsynRealTime(FMarket, code)
                                                    : HqQueryAsynRealTimeEx(FMarket, code);
}

// The reply of the last request, waited for up to 200 ms, into its market's holder; false
// (still pending) when none came.
bool TBulkTradeInstrForm::TakeQuoteReply()
{
    void* reply = FQuoteRequestId > 0 ? HqGetReply(FQuoteRequestId, 200) : nullptr;
    const bool taken = FMarket == QLatin1String("H") ? FQuoteHolder->AssignReply(reply) : FQuoteHolderEx->AssignReply(reply);
    // Stays true after a timeout, so that FetchQuoteTick and PercentBasePrice try once more for
    // the same request instead of sending a new one.
    FQuotePending = !taken;
    return taken;
}

int TBulkTradeInstrForm::FetchQuoteTradeUnit()
{
    StartQuoteRequest();
    if (!TakeQuoteReply())
        return 0;
    return int(FMarket == QLatin1String("H") ? FQuoteHolder->BoardLot() : FQuoteHolderEx->SharesPerLot());
}

// The price step at the quote's last price. A reply still outstanding gets another 200 ms here;
// after that the step is 0 and the caller shows it as such.
double TBulkTradeInstrForm::FetchQuoteTick()
{
    if (FQuotePending && !TakeQuoteReply())
        return 0;
    const double price = orders::GetQuotePrice(FMarket, BcStockCode->GetInterCode(), FQuoteHolderEx.get(),
                                               FQuoteHolder.get(), orders::qpkLast, FTradeUnit);
    TMemStoreRef<IPriceInterval> ticks("Priceinterval");
    return ticks.get() ? ticks->GetPriceStep(FMarket, FStockType, price, 0) : 0;
}

void TBulkTradeInstrForm::ShowLimitRows()
{
    if (FMarket == QLatin1String("H")) {
        // Hong Kong: the tick, the board lot and the currency instead of limits.
        if (FTrendForm)
            FTrendForm->SetQuoteField(9, QStringLiteral("币种"), CurrencyName(), 0, kWhite, 2);
        SetQuoteRow(2, QStringLiteral("每手"), QString::number(FTradeUnit), kWhite);
        double step = 0;
        try {
            step = FetchQuoteTick();
        } catch (const std::exception&) {
            step = 0;
        }
        SetQuoteRow(1, QStringLiteral("价位"), orders::FormatWithSameDecimals(step, step), kWhite);
        return;
    }
    // A ratio of 0 means the limit does not apply, so the first and third arguments tell whether a
    // price is shown, apart from what the price is.
    ShowDayLimitRows(FUpLimitRatio != 0, FUpLimitPrice, FDownLimitRatio != 0, FDownLimitPrice);
}

void TBulkTradeInstrForm::ShowAvailabilityRows()
{
    SetQuoteRow(3, QStringLiteral("可用金额"), QString(), kLightGreen);
    // In 万 or 亿 when long (number style 1).
    if (FTrendForm)
        FTrendForm->SetQuoteField(4, QString(), FAvailableBalanceText, 1, kRed, 1);
    // Only the two captions are taken from the helper. Its figures would give the opposite
    // direction of a pledge as "0", whereas FCanBuyText and FCanSellText already hold the amount
    // that ShowPledgeEnableAmount looked up for it.
    const TBulkAvailabilityTexts texts = BulkAvailabilityTexts(fmEntrustDirection->GetValue(), (long long)FAvailableAmount,
                                                               FCanBuyText);
    SetQuoteRow(5, texts.Row5Caption, QString(), kLightGreen);
    // Captions and figures take separate rows: 3 and 4 for cash, 5 and 6 for what can be bought or
    // turned back, 7 and 8 for what can be sold or pledged.
    SetQuoteRow(6, QString(), FCanBuyText, kRed);
    SetQuoteRow(7, texts.Row7Caption, QString(), kLightGreen);
    SetQuoteRow(8, QString(), FCanSellText, kLightGreen);
}

void TBulkTradeInstrForm::ColourInputsByDirection()
{
    const QColor colour = orders::IsBuyingDirection(FMarket, fmEntrustDirection->GetValue()) ? QColor(255, 0, 0)
                                                                                             : QColor(0, 128, 0);
    for (TKwEdit* e : {edtPrice, edtRealPrice, edtAmount, edtBalance, edtParAmount, edtParBalance}) {
        // The palette is copied, changed in the text colour alone and set back, so the backgrounds
        // for read-only and disabled edits stay as they are.
        QPalette p = e->palette();
        p.setColor(QPalette::Text, colour);
        e->setPalette(p);
    }
}

// Adapts the inputs to the direction: colours, locked price, allowed target types, units and price
// layout. It checks nothing; the checks and the preset price are in fmEntrustDirectionValidate,
// which has to follow, because this method empties the price edits.
void TBulkTradeInstrForm::fmEntrustDirectionChange()
{
    ColourInputsByDirection();
    // A modification gets only the colours. The target types, units and price layout stay as they
    // were before the instruction was loaded.
    if (Tag == 1)
        return;
    const QString dir = fmEntrustDirection->GetValue();
    // Some directions fix the price.
    const bool fixed = BulkPriceLockedByDirection(dir, FMarket);
    edtPrice->SetReadOnly(fixed);
    edtPrice->setEnabled(!fixed);
    // A new direction keeps only the target types it allows.
    if (dir != FLastDirection) {
        // Read before the list is cleared, because clearing loses the selection that a locked
        // picker gets back below.
        const QString kept = cboTargetType->GetValue();
        cboTargetType->ClearItems();
        cboTargetType->RefreshItems();
        QStringList keys;
        for (const QString& item : cboTargetType->Items())
            keys << item.section(QLatin1Char('|'), 0, 0);
        // RefreshItems brings back the complete dictionary, including the keys FormCreate had
        // taken out. The helper returns only keys from its own short lists, so those stay out.
        const QStringList keptKeys = BulkTargetTypesForDirection(keys, dir, GetCompanyAccountMode() == 1);
        QStringList items;
        for (const QString& item : cboTargetType->Items())
            if (keptKeys.contains(item.section(QLatin1Char('|'), 0, 0)))
                items << item;
        cboTargetType->SetItems(items);
        if (cboTargetType->isEnabled()) {
            if (cboTargetType->GetValue().isEmpty() && !cboTargetType->Items().isEmpty())
                cboTargetType->SetItemIndex(0);
        } else {
            // A disabled picker is a locked one, and its type is restored if the new direction
            // still allows it. Otherwise the first type is taken, since an empty type would leave
            // nothing to send.
            cboTargetType->SetValue(kept);
            if (cboTargetType->ItemIndex() < 0 && !cboTargetType->Items().isEmpty())
                cboTargetType->SetItemIndex(0);
        }
        cboTargetTypeChange();
    }
    // Bond-like directions count in 张, or in 万元 face value by the operator's style.
    const QString style = OperatorSetting(kSection, QStringLiteral("BondAmountInputStyle"), QStringLiteral("0")).trimmed();
    // The codes are split and compared whole, and case counts: "r" is in the list, "R" is not.
    const bool bondLike = QStringLiteral("3;4;5;6;7;8;A;B;T;U;r").split(QLatin1Char(';')).contains(dir) ||
                          FStockType == QLatin1String("k");
    if (bondLike) {
        edtParAmount->SetNumericPrec(2);
        // Only directions 3 and 4 can be entered as face value, and only with style "1". With a
        // stock type other than "1", 5 typed as 万元 is then turned into 500 张 by
        // edtParAmountValidate.
        const bool face = (dir == QLatin1String("3") || dir == QLatin1String("4")) && style == QLatin1String("1");
        stxAmountUnit->setText(face ? QStringLiteral("万元") : QStringLiteral("张"));
        edtAmount->setVisible(!face);
        edtParAmount->setVisible(face);
        if (face)
            edtParAmount->SetCaption(QStringLiteral("券面总额"));
    } else {
        edtAmount->SetCaption(QStringLiteral("指令数量"));
        // Four places of ten thousand reach down to a single share: 0.0001 is 1.
        if (FStockType == QLatin1String("1"))
            edtParAmount->SetNumericPrec(4);
        stxAmountUnit->setText(FStockType != QLatin1String("1") && FAssetClass == QLatin1String("4") ? QStringLiteral("份")
                                                                                                     : QStringLiteral("股"));
        edtAmount->show();
        edtParAmount->hide();
    }
    stxBalanceUnit->setText(QStringLiteral("元"));
    edtBalance->show();
    edtParBalance->hide();
    // A repo offers its best rate and works out the real price again.
    FLastDirection = dir;
    const bool repo = dir == QLatin1String("5") || dir == QLatin1String("6");
    if (repo) {
        // Raised by hand because SetPriceLayout empties the price without any typing, so
        // edtPriceChange would not do it.
        FAskRepoBestPrice = true;
        FRecalcRealPrice = true;
    }
    SetPriceLayout(repo);
}

// Chooses one of three layouts: a repo rate with the real rate beside it for reading, a plain
// price alone, or a percentage with an editable real price. It empties both price edits each time,
// so a caller that wants a price in them has to set it afterwards.
void TBulkTradeInstrForm::SetPriceLayout(bool Repo)
{
    edtPrice->clear();
    edtRealPrice->clear();
    const QString dir = fmEntrustDirection->GetValue();
    const bool rate = dir == QLatin1String("5") || dir == QLatin1String("6");
    btnPrice->setVisible(!rate);
    lblPrice->setVisible(rate);
    // The button's caption is the only record of whether the operator chose percentage entry.
    // Changing these texts here or in btnPriceClick alone would quietly switch that mode off.
    const QString caption = btnPrice->text();
    const bool percent = caption == QStringLiteral("昨收盘增幅:") || caption == QStringLiteral("最新价增幅:");
    if (Repo) {
        stxPriceUnit1->setText(QStringLiteral("%"));
        stxPriceUnit2->setText(QStringLiteral("%"));
        stxPriceUnit1->show();
        stxPriceUnit2->show();
        edtRealPrice->show();
        // The real rate is worked out by edtPriceValidate, so it can be read here but not typed or
        // focused.
        edtRealPrice->SetReadOnly(true);
        edtRealPrice->setFocusPolicy(Qt::NoFocus);
        FPercentPriceMode = false;
    } else if (!percent) {
        stxPriceUnit1->hide();
        stxPriceUnit2->setText(QStringLiteral("元"));
        stxPriceUnit2->show();
        edtRealPrice->hide();
        edtRealPrice->SetReadOnly(false);
        edtRealPrice->setFocusPolicy(Qt::NoFocus);
        // FPercentPriceMode follows the layout. FactPrice, InstructionPrice and the bounds use it
        // to decide which of the two edits holds the price of the instruction, so it must not be
        // set apart from the layout.
        FPercentPriceMode = false;
    } else {
        stxPriceUnit1->setText(QStringLiteral("%"));
        stxPriceUnit2->setText(QStringLiteral("元"));
        stxPriceUnit1->show();
        stxPriceUnit2->show();
        edtRealPrice->show();
        edtRealPrice->SetReadOnly(false);
        edtRealPrice->setFocusPolicy(Qt::StrongFocus);
        FPercentPriceMode = true;
    }
}

// Checks the direction and brings in all that depends on it: default price, cash, preset price,
// pledge ratio or limits, subscription maximum, entrust right and at last the amount available.
// Without an accepted security it passes, as there is nothing to check against.
bool TBulkTradeInstrForm::fmEntrustDirectionValidate()
{
    const QString code = BcStockCode->GetInterCode();
    if (code.isEmpty() || !FStockChosen)
        return true;
    try {
        // The inputs take the direction's colour and are checked again.
        ColourInputsByDirection();
        // Marks the price and the sizes as unchecked, since results reached under another
        // direction say nothing about this one.
        edtPrice->ResetValidation();
        for (TKwEdit* e : {edtAmount, edtBalance, edtParAmount, edtParBalance})
            e->ResetValidation();
        const QString dir = fmEntrustDirection->GetValue();
        // A default-priced security shows its price.
        FDefaultPriceFlag = StockDefaultPriceFlag(code);
        // Set before the preset below, which overwrites it when the direction dictates a price of
        // its own.
        if (FDefaultPriceFlag == QLatin1String("1"))
            edtPrice->setText(QString::number(GetFactPrice(code, dir, 0)));
        // The cash has to be known before the price is checked: the price check ends by working
        // out the buyable amount from FAvailableBalance.
        RefreshCashAvailability(FInstructionNo, FDailyInstructionNo);
        // The price the direction presets.
        TBulkPresetFacts facts;
        if (dir == QLatin1String("B")) {
            QString related;
            {
                TMemStoreRef<IStockInfo> stocks("StockInfo");
                if (const RStockinfo* s = stocks->GetStock(code))
                    related = CacheText(s->FrozenCode);
            }
            TMemStoreRef<IBondproperty> bonds("Bondproperty");
            // The property is looked up under the related code if the security has one, else under
            // its own. A missing record leaves PutBackPrice unset, which on market 1 becomes a
            // question.
            if (const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(related.isEmpty() ? code : related) : nullptr)
                facts.PutBackPrice = b->Price;
        } else if (dir == QLatin1String("R") || dir == QLatin1String("S")) {
            TKWQuery q;
            SetBoundSql(q,
                        QStringLiteral(" select nvl(a.en_warrant_price,0)   from TWARRANTINFO a,TSTOCKINFO b  where "
                                       "a.vc_execute_code=b.vc_report_code  and a.c_market_no = b.c_market_no  and "
                                       "b.vc_inter_code = :code"),
                        {{QStringLiteral("code"), code}});
            q.Open();
            // Only the existence of a matching warrant counts; its price is selected but not read.
            facts.WarrantKept = !q.IsEmpty();
        } else if (dir == QLatin1String("5") || dir == QLatin1String("6")) {
            TMemStoreRef<IHgRatio> ratios("HgRatio");
            facts.RepoDaysKept = ratios.get() && ratios->GetParameter(code, QStringLiteral("1")) > 0;
        }
        const TBulkPreset preset = BulkPresetPrice(dir, FMarket, facts);
        // Refusal, question, price and check are taken in this order, so a direction that is
        // turned down does not leave a preset price behind.
        if (!preset.Refusal.isEmpty()) {
            ShowMessageBox(preset.Refusal);
            return false;
        }
        if (!preset.Question.isEmpty() && !ShowYesNoBox(2, preset.Question))
            return false;
        if (preset.Price)
            edtPrice->setText(*preset.Price);
        // The rule is called directly, because the direction may just have made the edit read-only
        // and disabled, and the preset still has to pass and refresh the availability.
        if (preset.Validate && !edtPriceValidate())
            return false;
        // Some directions fix the target type.
        const bool fixedTarget = QStringLiteral("O,0,b").split(QLatin1Char(',')).contains(dir);
        if (fixedTarget && !cboTargetType->Items().isEmpty()) {
            cboTargetType->SetItemIndex(0);
            cboTargetTypeChange();
        }
        // The lock button disappears together with the choice, and comes back for directions that
        // leave the type open.
        btnTargetType->setVisible(!fixedTarget);
        // The pledge ratio or the limits.
        if (dir == QLatin1String("U") || dir == QLatin1String("T")) {
            // On market 1 the ratio is kept under the related code when there is one. Other
            // markets use the security's own code.
            QString ratioCode = code;
            if (FMarket == QLatin1String("1")) {
                TMemStoreRef<IStockInfo> stocks("StockInfo");
                if (const RStockinfo* s = stocks->GetStock(code))
                    if (!CacheText(s->FrozenCode).isEmpty())
                        ratioCode = CacheText(s->FrozenCode);
            }
            // Stays 0 when the store is missing, which leads to the same question as a ratio that
            // was never entered.
            int ratio = 0;
            {
                TMemStoreRef<IHgRatio> ratios("HgRatio");
                if (ratios.get())
                    ratio = ratios->GetParameter(ratioCode, QStringLiteral("4"));
            }
            if (ratio <= 0 && !ShowYesNoBox(2, QStringLiteral("未维护质押券比例,是否继续？")))
                return false;
            SetQuoteRow(1, QStringLiteral("质押比率"), QString(), kLightGreen);
            // Takes the rows that otherwise show the limits; after a yes to the question the ratio
            // reads 0%.
            SetQuoteRow(2, QString(), QString::number(std::max(0, ratio)) + QLatin1Char('%'), kWhite);
        } else {
            ShowLimitRows();
        }
        // Subscriptions with a maximum amount.
        FMaxAmount = 0;
        if (FStockType == QLatin1String("a")) {
            FCanSplitFlag = SelectSqlText(
                QStringLiteral(" select a.c_can_split from tstocktype a   where a.c_market_no = :market"
                               "    and a.c_stock_type = 'a' "),
                1, {{QStringLiteral("market"), FMarket}});
            // The maximum counts only when the system parameter asks for it and the type cannot be
            // split. In the other cases FMaxAmount stays 0, which edtAmountValidate reads as no
            // limit.
            if (GetSysParameterText(60125, QStringLiteral("0")).toInt() == 1 && FCanSplitFlag != QLatin1String("1")) {
                FMaxAmount = SelectSqlText(QStringLiteral(" select a.l_uplimited_amount from tstockinfo a where "
                                                          "a.vc_inter_code = :code"),
                                           1, {{QStringLiteral("code"), code}})
                                 .toLongLong();
                if (FMaxAmount != 0) {
                    // The amount is filled in only when it is the typed side; for a balance target
                    // it is worked out.
                    if (cboTargetType->GetValue() == QLatin1String("1"))
                        edtAmount->setText(FormatFloatMask(double(FMaxAmount), u"#,##0"));
                } else if (!ShowYesNoBox(2, QStringLiteral("最高数量限额没有维护或者为0，是否继续？"))) {
                    return false;
                }
            }
        }
        // The operator's right to entrust the security in this direction.
        if (!CheckEntrustRight(code, dir))
            return false;
        edtParAmount->ResetValidation();
        edtAmount->ResetValidation();
        // Last, when price and cash are both settled, because the buyable amount needs the two of
        // them.
        RefreshAmountAvailability(FInstructionNo, FDailyInstructionNo);
        return true;
    } catch (const std::exception& e) {
        // An exception counts as a refusal, so a failed lookup does not leave a half-checked
        // direction accepted.
        ShowErrorBox(QString::fromUtf8(e.what()));
        return false;
    }
}

// Opens the side the target type is typed in and closes the other. edtAmountValidate skips a
// read-only sender, so this also decides which edit drives the calculation. A type other than "1"
// and "2" leaves both as they were.
void TBulkTradeInstrForm::cboTargetTypeChange()
{
    const QString key = cboTargetType->GetValue();
    if (key == QLatin1String("1")) {
        SetWritable(edtAmount, true);
        SetWritable(edtParAmount, true);
        SetWritable(edtBalance, false);
        SetWritable(edtParBalance, false);
    } else if (key == QLatin1String("2")) {
        SetWritable(edtAmount, false);
        SetWritable(edtParAmount, false);
        SetWritable(edtBalance, true);
        SetWritable(edtParBalance, true);
    }
}

// The price used for reckoning. The typed price, 0 when empty, goes through GetFactPrice, so it
// can differ from InstructionPrice, which returns what is typed and is what gets sent.
double TBulkTradeInstrForm::FactPrice() const
{
    const double typed = (FPercentPriceMode ? edtRealPrice : edtPrice)->GetAsFloat();
    return GetFactPrice(BcStockCode->GetInterCode(), fmEntrustDirection->GetValue(), typed);
}

// The upper limit, the day's limits (not while loading unless asked), the business-special
// bounds off yesterday's close and the tick; each refusal shows its notice.
bool TBulkTradeInstrForm::CheckPriceBounds(double Price, bool EvenWhileLoading)
{
    const QString code = BcStockCode->GetInterCode(), dir = fmEntrustDirection->GetValue();
    QString message;
    // The call shows its notice itself. Here the text merely tells whether there was one.
    CheckPriceUpperLimit(message, code, Price, QStringLiteral("指令价格"), true);
    if (!message.isEmpty())
        return false;
    // Without a known upper limit there is nothing to compare with. Loading skips the test for a
    // typed price, since the stored price may date from a day with other limits.
    if (FUpLimitPrice > 0 && (EvenWhileLoading || !FLoading) && Price > 0) {
        bool allowOutside = false;
        QString limitMessage;
        const QDate end = kwEnddate->date();
        // The end date goes in as yyyymmdd. Of the possible answers only 255 refuses.
        if (CheckPriceLimits(allowOutside, true, end.year() * 10000 + end.month() * 100 + end.day(), FDownLimitPrice,
                             FUpLimitPrice, Price, FStockType, dir, limitMessage, bcFund->GetAsInteger(), code) == 255)
            return false;
    }
    // A market price (0) has no price to bound.
    if (FYesterdayClose > 0 && Price > 0 &&
        SelectSqlText(QStringLiteral(" select count(*) from tstockinfo t where t.vc_inter_code= :code"
                                     " and t.c_stock_type='4' and instr(t.VC_MIXED_TYPE,'6')>0 "),
                      1, {{QStringLiteral("code"), code}})
                .toInt() == 0 &&
        !CheckSpecialPriceBounds(code, FBusinClass, QStringLiteral("!"), FYesterdayClose, Price))
        return false;
    // Relies on the caller having just looked up FPriceTick at this very price, as both price
    // checks do.
    const QString tick = BulkPriceTickRefusal(Price, FPriceTick);
    if (!tick.isEmpty()) {
        ShowMessageBox(tick);
        return false;
    }
    return true;
}

// Yesterday's close for BasicPriceType "1" (or none); else the quote's last price, yesterday's
// close when there is no quote to read.
double TBulkTradeInstrForm::PercentBasePrice()
{
    const QString basic = OperatorSetting(kSection, QStringLiteral("BasicPriceType"), QString()).trimmed();
    if (basic.isEmpty() || basic == QLatin1String("1"))
        return FYesterdayClose;
    try {
        if (FQuotePending)
            TakeQuoteReply();
        const bool hongKong = FMarket == QLatin1String("H");
        const bool present = hongKong ? FQuoteHolder->HasReply() : FQuoteHolderEx->HasReply();
        if (!present)
            return FYesterdayClose;
        // The quote carries its last price in thousandths: 12345 means 12.345.
        return (hongKong ? FQuoteHolder->LastPrice() : FQuoteHolderEx->LastPrice()) / 1000.0;
    } catch (const std::exception&) {
        return FYesterdayClose;
    }
}

void TBulkTradeInstrForm::edtPriceChange()
{
    // Every keystroke makes the rate new: the better rate may be offered once more and the real
    // rate has to be worked out again. edtPriceValidate lowers both flags when it has done so.
    FAskRepoBestPrice = true;
    FRecalcRealPrice = true;
}

// "取消" while modifying closes without sending.
void TBulkTradeInstrForm::btnNoClick()
{
    if (Tag == 1)
        reject();
    else
        ResetInstrInputs();
}

// Switches between a plain price and a percentage by changing the button's caption and then
// letting SetPriceLayout read the mode from it. The prices are emptied on the way, as a figure
// typed as a price would make no sense as a percentage. Repo directions have no percentage entry.
void TBulkTradeInstrForm::btnPriceClick()
{
    const QString dir = fmEntrustDirection->GetValue();
    if (dir == QLatin1String("5") || dir == QLatin1String("6"))
        return;
    QString basic = OperatorSetting(kSection, QStringLiteral("BasicPriceType"), QString()).trimmed();
    if (basic.isEmpty())
        basic = QStringLiteral("1");
    const QString percent = basic == QLatin1String("1") ? QStringLiteral("昨收盘增幅:") : QStringLiteral("最新价增幅:");
    if (btnPrice->text() == percent) {
        QString plain = QStringLiteral("指令价格:");
        const QString code = BcStockCode->GetInterCode();
        if (!code.isEmpty() && GetStockKindClass(code) == 2) {
            // Read anew so that the caption tells whether a bond's price is entered without or
            // with its interest.
            FNetPriceTrade = BondNetPriceFlag(code);
            plain = FNetPriceTrade == QLatin1String("1") ? QStringLiteral("净价价格:") : QStringLiteral("全价价格:");
        }
        btnPrice->setText(plain);
    } else {
        btnPrice->setText(percent);
    }
    SetPriceLayout(false);
}

// The real price stands for the instruction in percentage mode: it passes the price's bounds,
// the day's limits even while loading.
bool TBulkTradeInstrForm::edtRealPriceValidate()
{
    if (!FStockChosen)
        return true;
    if (edtRealPrice->text().trimmed().isEmpty())
        edtRealPrice->setText(QStringLiteral("0"));
    const double real = StrToFloatNoComma(edtRealPrice->text());
    {
        TMemStoreRef<IPriceInterval> ticks("Priceinterval");
        // The step is looked up at the real price, not at the percentage, since the real price is
        // the one that must lie on a tick.
        FPriceTick = ticks.get() ? ticks->GetPriceStep(FMarket, FStockType, real, 0) : 0;
    }
    edtRealPrice->SetNumericPrec(FPriceTick > 0.009 ? 2 : 3);
    // Outside percentage entry this edit is hidden or shows a computed repo rate, so there is
    // nothing of its own to refuse.
    if (!FPercentPriceMode)
        return true;
    return CheckPriceBounds(real, true);
}

// Checks the price and draws its consequences: tick, real price, repo rate and the amount
// available. Percentage entry leaves early, a repo takes two further steps, and both ways end by
// refreshing the availability.
bool TBulkTradeInstrForm::edtPriceValidate()
{
    if (!FStockChosen)
        return true;
    const QString code = BcStockCode->GetInterCode(), dir = fmEntrustDirection->GetValue();
    // An empty price counts as 0; the tick is the typed price's.
    if (edtPrice->text().trimmed().isEmpty())
        edtPrice->setText(QStringLiteral("0"));
    const double price = StrToFloatNoComma(edtPrice->text());
    {
        TMemStoreRef<IPriceInterval> ticks("Priceinterval");
        FPriceTick = ticks.get() ? ticks->GetPriceStep(FMarket, FStockType, price, 0) : 0;
    }
    // The sizes were checked at the old price. Marked as unchecked, the worked-out amount or
    // balance is calculated again when the field is next checked.
    for (TKwEdit* e : {edtAmount, edtBalance, edtParAmount, edtParBalance})
        e->ResetValidation();
    const QString format = BulkPriceFormat(FPriceTick);
    // A percentage over yesterday's close or the last price.
    double checked = price;
    if (FPercentPriceMode) {
        // 5 over a base of 10.00 gives 10.50, and -3 gives 9.70; a negative percentage is fine,
        // which is why this comes before the test for a negative price. The bounds are left to
        // edtRealPriceValidate, which looks at the real price.
        const double real = BulkPercentRealPrice(price, PercentBasePrice());
        edtRealPrice->setText(FormatFloatMask(real, format));
        RefreshAmountAvailability(0, FDailyInstructionNo);
        return true;
    }
    // No negative price.
    if (checked < 0) {
        ShowMessageBox(QStringLiteral("指令价格不能小于0！"));
        return false;
    }
    if (!CheckPriceBounds(checked, false))
        return false;
    // A repo's best rate offered once the form is shown.
    const bool repo = dir == QLatin1String("5") || dir == QLatin1String("6");
    // All four conditions are needed: the form is on screen, the direction is a repo, the system
    // parameter allows it, and the rate was typed since the last offer. The offer comes once per
    // typed rate, whether it is accepted or not.
    if (FShown && repo && GetSystemParameter(50401, false).toBool() && FAskRepoBestPrice) {
        const double best = CalcRepoInterest(code, dir, checked);
        // A best rate equal to the typed one, or none at all, asks nothing.
        if (best > 0 && !FloatEqual(best, checked)) {
            const QString text = FormatFloatMask(best, format);
            const QString question = dir == QLatin1String("5") ? QStringLiteral("融资回购最优价(最高价)为 ") + text +
                                                                     QStringLiteral("，是否替换？")
                                                               : QStringLiteral("融券回购最优价(最低价)为 ") + text +
                                                                     QStringLiteral("，是否替换？");
            if (ShowYesNoBox(2, question)) {
                edtPrice->setText(text);
                checked = StrToFloatNoComma(text);
            }
        }
        FAskRepoBestPrice = false;
    }
    // Repo rates.
    if (FRecalcRealPrice)
        FRepoNote.clear();
    if ((dir == QLatin1String("5") || dir == QLatin1String("6")) && FRecalcRealPrice) {
        int days = 0;
        {
            TMemStoreRef<IHgRatio> ratios("HgRatio");
            if (ratios.get())
                days = ratios->GetParameter(code, QStringLiteral("1"));
        }
        double real = 0;
        // The number of days comes from the repo code's kept days, turned into a span for its
        // market. The call fills the real rate and the note. If it refuses, FRecalcRealPrice stays
        // true and the next check tries again.
        if (!CheckBreakEvenPrice(bcFund->GetAsInteger(), BcCombi->GetAsInteger(), dir, code, GetTradeDaySpan(days, FMarket),
                                 checked, real, FRepoNote, true))
            return false;
        edtRealPrice->setText(FormatFloatMask(real, format));
        FRecalcRealPrice = false;
    }
    // The buyable amount is divided by the price, so it is shown afresh after every accepted
    // price.
    RefreshAmountAvailability(0, FDailyInstructionNo);
    return true;
}

// The single check of the size, whichever edit was typed in. It reads amount and balance, lets
// BulkQuantity work out the other side, writes both back and then applies the limits. A read-only
// sender or a missing security passes untouched.
bool TBulkTradeInstrForm::edtAmountValidate(TKwEdit* Sender)
{
    if (Sender->isReadOnly() || !FStockChosen)
        return true;
    const QString code = BcStockCode->GetInterCode(), dir = fmEntrustDirection->GetValue();
    const QString target = cboTargetType->GetValue();
    const double price = FactPrice();
    // Only explains the cause. At price 0 the amount comes out as 0 and is refused further down;
    // the notice is held back while the form is not on screen, as during loading.
    if ((target == QLatin1String("2") || target == QLatin1String("4") || target == QLatin1String("6")) && isVisible() &&
        !(price > 0))
        ShowMessageBox(QStringLiteral("指令限价、最新价、昨收盘价都为0，无法计算指令数量"));
    const auto refuse = [&](const QString& Message) {
        if (!Message.isEmpty())
            ShowMessageBox(Message);
        // A worked-out amount is wiped, so a refused figure does not remain looking valid. A typed
        // amount stays for the operator to correct.
        if (edtAmount->isReadOnly()) {
            edtAmount->clear();
            edtParAmount->clear();
        }
        return false;
    };
    // Decimals in a typed amount are cut off, not rounded: 100.9 becomes 100.
    const long long typedAmount = (long long)StrToFloatNoComma(edtAmount->text());
    const double typedBalance = StrToFloatNoComma(edtBalance->text());
    TBulkQuantity q = BulkQuantity(target, dir, typedAmount, typedBalance, price);
    // Stops before the edits are written, because for an unsupported type BulkQuantity has no
    // figures to show. The other refusals wait until after the write.
    if (q.Refusal == QStringLiteral("个股指令不支持的目标类型"))
        return refuse(q.Refusal);
    // The business-special bounds of the amount or the balance, before the pledge's balance
    // goes to 0.
    const double boundsBalance = target == QLatin1String("1") ? typedAmount * price : typedBalance;
    if (!CheckSpecialAmountBounds(code, target == QLatin1String("1") ? 1 : 2, FBusinClass, QStringLiteral("!"),
                                  boundsBalance, double(q.Amount)))
        return refuse(QString());
    // The quantity as the target type works it out.
    edtAmount->setText(FormatFloatMask(double(q.Amount), u"#,##0"));
    // With a balance of 1000 typed at price 3 the edits end up as 333 and 1,000.00: the balance is
    // not cut down to what 333 costs.
    edtBalance->setText(FormatFloatMask(q.Balance, u"#,##0.00"));
    // A subscription stays within its maximum amount.
    if (FStockType == QLatin1String("a") && FCanSplitFlag != QLatin1String("1") && FMaxAmount != 0 && q.Amount > FMaxAmount)
        return refuse(QStringLiteral("申购数量不能超过最高数量限额") + FormatFloatMask(double(FMaxAmount), u"#,##0") +
                      QStringLiteral("！"));
    // A refusal from the quantity rules.
    if (!q.Refusal.isEmpty())
        return refuse(q.Refusal);
    // A modification keeps at least what is entrusted and dealt.
    if (Tag == 1) {
        QString kind;
        GetStockTargetType(kind, QStringLiteral("1"), QStringLiteral("1"), target);
        if (!CheckModifyAgainstDone(kind.toInt(), 1, FDealtAmount, FDealtBalance, FEntrustedAmount, FEntrustedBalance,
                                    double(q.Amount), q.Balance))
            return refuse(QString());
    }
    // The face amount and balance follow.
    edtParAmount->setText(BulkParAmountText(q.Amount, FStockType));
    if (FStockType == QLatin1String("1"))
        edtParBalance->setText(BulkParBalanceText(q.Balance, FStockType));
    return true;
}

// Converts the face amount and passes it through the plain amount's check, so both ways of typing
// obey the same rules.
bool TBulkTradeInstrForm::edtParAmountValidate()
{
    if (edtParAmount->isReadOnly())
        return true;
    const double v = StrToFloatNoComma(edtParAmount->text());
    bool selling = false;
    {
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        if (const REntrustDirection* d = dirs->GetDirection(FMarket, fmEntrustDirection->GetValue()))
            selling = CacheText(d->Flag) == QLatin1String("2");
    }
    // A direction flagged "2" lets 0 past this test and is stopped here only by a negative figure.
    // The amount check called at the end still applies to it.
    if (selling ? (v != 0 && !(v > 0)) : !(v > 0)) {
        ShowMessageBox(QStringLiteral("指令数量必须大于0！"));
        return false;
    }
    // The ceiling is tested at ten thousand per typed unit whatever the stock type: 200,000
    // passes, anything above is refused.
    if (v * 10000 > 2000000000.0) {
        ShowMessageBox(QStringLiteral("指令数量不能大于20亿！"));
        return false;
    }
    edtAmount->setText(FormatFloatMask(double(BulkAmountFromTenThousands(v, FStockType)), u"#,##0"));
    // The amount was written by code. Without the reset its earlier result could still stand for
    // the new figure.
    edtAmount->ResetValidation();
    return edtAmountValidate(edtAmount);
}

bool TBulkTradeInstrForm::edtParBalanceValidate()
{
    if (edtParBalance->isReadOnly())
        return true;
    // 1.5 typed here is 15,000.00 in the balance. Only stock type "1" has this edit as a mirror;
    // for other types the balance is checked as it stands.
    if (FStockType == QLatin1String("1"))
        edtBalance->setText(FormatFloatMask(StrToFloatNoComma(edtParBalance->text()) * 10000, u"#,##0.00"));
    edtBalance->ResetValidation();
    return edtAmountValidate(edtBalance);
}

bool TBulkTradeInstrForm::kwEnddateValidate()
{
    // The bound is the account's own business date, which need not be the calendar day.
    const QString refusal = BulkEndDateRefusal(EndDate(), FundBusinessDate());
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal);
        return false;
    }
    return true;
}

bool TBulkTradeInstrForm::edtEnGateNoValidate()
{
    const QString refusal = BulkAgreementNoRefusal(edtEnGateNo->text());
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal);
        return false;
    }
    return IsIntegerText(edtEnGateNo->text());
}

// Asks for the account's cash under the chosen direction, market and settlement speed. It has to
// run again whenever one of these changes, since the deal configuration decides whether the T+0 or
// the T+n figure counts.
void TBulkTradeInstrForm::RefreshCashAvailability(int InstructionNo, int DailyInstructionNo)
{
    const QString code = BcStockCode->GetInterCode();
    const auto config = FindBusinessDealConfig(fmEntrustDirection->GetValue(), FMarket, QString::number(FClearSpeed));
    FCashClearType = config ? config->Flag1 : QString();
    // Without a usable flag markets 1 to 4 take the T+n cash and the others T+0. The test for an
    // empty market is needed because every string contains the empty one.
    if (FCashClearType != QLatin1String("0") && FCashClearType != QLatin1String("1"))
        FCashClearType = !FMarket.isEmpty() && QStringLiteral("1234").contains(FMarket) ? QStringLiteral("1")
                                                                                        : QStringLiteral("0");
    orders::QIN_BALANCE_NEW request;
    request.l_fund_id = bcFund->GetAsInteger();
    request.l_asset_id = bcAsset->GetAsInteger();
    request.c_market_no = FMarket;
    request.l_instruction_no = InstructionNo;
    request.l_daily_instruction_no = DailyInstructionNo;
    {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        const RFundinfo* f = funds->GetFund(bcFund->GetAsInteger());
        // An account without a currency of its own, or one not found, is asked about in CNY.
        request.vc_currency_no = f && f->Currency && *f->Currency ? CacheText(f->Currency) : QStringLiteral("CNY");
    }
    // Set before the query, so a failed one shows 0 and not the cash of the account or direction
    // asked before.
    FAvailableBalanceText = QStringLiteral("0");
    FAvailableBalance = 0;
    std::unique_ptr<orders::QOUT_BALANCE_NEW> answer;
    if (orders::QueryInstrEnableBalance(request, answer, QStringLiteral("0"), 0, QString(), QStringLiteral("1"),
                                        QStringLiteral("1")) &&
        answer) {
        // Both figures are kept besides the chosen one. btnYesClick picks between them by the
        // control type its own request returns.
        FEnableAnswerBalanceT0 = answer->en_t0_balance;
        FEnableAnswerBalanceTn = answer->en_tn_balance;
        FAvailableBalance = FCashClearType == QLatin1String("0") ? answer->en_t0_balance : answer->en_tn_balance;
        FAvailableBalanceText = QString::number(FAvailableBalance, 'f', 2);
    }
    ShowAvailabilityRows();
}

// Asks for the holding available in this direction and derives the texts of the buy and sell rows.
// The cash must have been refreshed before, as the buyable amount is worked out from it.
void TBulkTradeInstrForm::RefreshAmountAvailability(int InstructionNo, int DailyInstructionNo)
{
    const QString code = BcStockCode->GetInterCode(), dir = fmEntrustDirection->GetValue();
    if (code.isEmpty())
        return;
    const auto config = FindBusinessDealConfig(dir, FMarket, QString::number(FClearSpeed));
    FStockClearType = config ? config->Flag2 : QString();
    FAvailableAmount = 0;
    FHoldAmount = 0;
    std::unique_ptr<orders::QOUT_AMOUNT_NEW> answer;
    if (!QueryEnableAmount(dir, InstructionNo, DailyInstructionNo, FBusinClass, answer))
        return;
    FEnableAnswerAmountT0 = answer->l_t0_amount;
    FEnableAnswerAmountTn = answer->l_tn_amount;
    // The security side uses the configuration's second flag, the cash side its first. Here
    // anything but "1" means the T+0 amount.
    FAvailableAmount = FStockClearType == QLatin1String("1") ? answer->l_tn_amount : answer->l_t0_amount;
    FHoldAmount = answer->l_hold_amount;
    FNetPriceInterest = 0;
    FRealInterest = 0;
    if (GetStockKindClass(code) == 2) {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        if (const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(code) : nullptr) {
            // Two interests are kept apart. FRealInterest is the bond's in any case and goes out
            // with the instruction and the risk trial; FNetPriceInterest is filled only for
            // net-priced bonds and is added to the price when cost is reckoned.
            FRealInterest = b->Interest;
            if (CacheText(b->NetPrice) == QLatin1String("1"))
                FNetPriceInterest = b->Interest;
        }
    }
    const QString available = FormatFloatMask(FAvailableAmount, u"#,##0");
    if (dir == QLatin1String("T")) {
        FCanSellText = available;
        // The "0" stands in case the second query fails; otherwise ShowPledgeEnableAmount replaces
        // it with the amount of the opposite direction.
        FCanBuyText = QStringLiteral("0");
        ShowPledgeEnableAmount(QStringLiteral("U"));
    } else if (dir == QLatin1String("U")) {
        FCanSellText = QStringLiteral("0");
        FCanBuyText = available;
        ShowPledgeEnableAmount(QStringLiteral("T"));
    } else {
        FCanSellText = available;
        // Interest is passed in every case. For a full-priced bond or a share it is 0 and the
        // price stays as it is.
        FCanBuyText = CalcCanBuyAmount(true, FNetPriceInterest);
    }
    ShowAvailabilityRows();
}

// Looks up the direction opposite to the chosen pledge and writes only its text. FAvailableAmount
// and the kept answers still belong to the chosen direction, which is the one being checked on
// confirm.
void TBulkTradeInstrForm::ShowPledgeEnableAmount(const QString& Direction)
{
    const QString code = BcStockCode->GetInterCode();
    const auto config = FindBusinessDealConfig(Direction, FMarket, QString::number(FClearSpeed));
    const QString control = config ? config->Flag2 : QString();
    std::unique_ptr<orders::QOUT_AMOUNT_NEW> answer;
    if (!QueryEnableAmount(Direction, FInstructionNo, FDailyInstructionNo, FBusinClass, answer))
        return;
    const QString text = FormatFloatMask(control != QLatin1String("1") ? answer->l_t0_amount : answer->l_tn_amount,
                                         u"#,##0");
    (Direction == QLatin1String("U") ? FCanBuyText : FCanSellText) = text;
}

QString TBulkTradeInstrForm::CalcCanBuyAmount(bool WithInterest, double Interest)
{
    const QString code = BcStockCode->GetInterCode();
    int requestId = -999, unit = 0;
    TBulkCanBuy in;
    try {
        // No request of its own: the unit it gives is the fallback, not the quote's.
        in.DefaultPrice = orders::FetchEntrustDefaultPrice(requestId, FMarket, fmEntrustDirection->GetValue(), code, unit);
    } catch (const std::exception&) {
        // With no default price a typed one still gives a figure. Without either the text becomes
        // "0".
        in.DefaultPrice = 0;
    }
    in.Cash = FAvailableBalance;
    in.TypedPrice = edtPrice->GetAsFloat();
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        // A security that is not found leaves the unit at 0, which also ends as "0" and avoids a
        // division by it.
        if (const RStockinfo* s = stocks->GetStock(code))
            in.BuyUnit = s->BuyUnit;
    }
    in.PerHundred = GetStockKindClass(code) == 3;
    in.WithInterest = WithInterest;
    in.Interest = Interest;
    return BulkCanBuyText(in);
}

// Fills the ticket from a row of the position list by running the same steps as typing would:
// account, unit, security, direction. The first refusal stops it and leaves what was accepted so
// far.
void TBulkTradeInstrForm::PickPositionRow(int AssetId, const QString& InterCode)
{
    int fundId = 0;
    {
        TMemStoreRef<IAsset> assets("Asset");
        // The row knows only its unit; the account is found through it. An unknown unit leaves 0,
        // and the account's check then decides.
        if (const RAsset* a = assets->GetAsset(AssetId))
            fundId = a->FundId;
    }
    {
        // Each rule runs once here; the pickers then count as checked, so leaving them does not
        // run it again (and take the first direction back).
        TChain chain(chaining_);
        bcFund->SetValue(QString::number(fundId));
        bcFundChange();
        if (!bcFundValidate())
            return;
        bcFund->Validate();
        bcAsset->SetValue(QString::number(AssetId));
        if (!bcAssetValidate())
            return;
        bcAsset->Validate();
        BcStockCode->SetInterCode(InterCode);
        if (!BcStockCodeValidate())
            return;
        BcStockCode->Validate();
    }
    // The first selling direction; with buying ones only the direction stays.
    const QStringList items = fmEntrustDirection->Items();
    for (int i = 0; i < items.size(); ++i)
        if (!orders::IsBuyingDirection(FMarket, items.at(i).section(QLatin1Char('|'), 0, 0))) {
            // The change step is called explicitly, so that colours, target types and price layout
            // fit the direction before it is checked below.
            fmEntrustDirection->SetItemIndex(i);
            fmEntrustDirectionChange();
            break;
        }
    {
        TChain chain(chaining_);
        if (fmEntrustDirectionValidate())
            fmEntrustDirection->Validate();
    }
    // The direction is preset, not decided: the operator starts from there and goes on to price
    // and size.
    fmEntrustDirection->SetFocus();
}

// Clears the ticket for the next instruction while respecting every lock. It also runs when the
// operator refuses a suspended security, so it must not assume that a security was accepted.
void TBulkTradeInstrForm::ResetInstrInputs()
{
    TChain chain(chaining_);
    // Read-only counts as locked as well, since either state means the value is not the operator's
    // to change.
    const bool securityLocked = BcStockCode->ReadOnly() || IsLocked(btnLockStockCode);
    const bool directionLocked = fmEntrustDirection->ReadOnly() || IsLocked(btnLockEntrustDir);
    const auto writable = [this](QWidget* W, bool ReadOnly) { return W->isVisibleTo(this) && !ReadOnly; };
    // The identifying fields, unless security and direction are both locked.
    if (!(securityLocked && directionLocked)) {
        const bool fundWritable = writable(bcFund, bcFund->ReadOnly() || IsLocked(btnLockAccount));
        if (fundWritable && !securityLocked) {
            bcFund->ResetValidation();
        } else {
            bcFund->ResetValidation();
        }
        // The unit list is filled again for the current account; a unit still selected stays, and
        // only an empty choice falls back to the first.
        if (writable(bcAsset, bcAsset->ReadOnly() || IsLocked(btnLockAsset))) {
            if (!bcFund->GetValue().isEmpty()) {
                bcAsset->FundIds = bcFund->GetValue();
                bcAsset->RefreshItems();
            }
            bcAsset->ResetValidation();
            if (!bcAsset->Items().isEmpty() && bcAsset->ItemIndex() < 0)
                bcAsset->SetItemIndex(0);
        }
        if (!securityLocked) {
            // Clearing the code takes FStockChosen with it, which puts the price and size checks
            // to rest. The quoted code is emptied too, so typing the same security again fetches a
            // fresh quote.
            BcStockCode->Clear();
            BcStockCode->ResetValidation();
            FStockChosen = false;
            FLastQuotedCode.clear();
        }
        fmEntrustDirection->ResetValidation();
    }
    // An unlocked counterparty is cleared.
    if (!bcTradeRival->ReadOnly() && !IsLocked(btnTradeRival))
        bcTradeRival->SetValue(QString());
    // T+1 until a security says otherwise.
    rbSpeedOne->setChecked(true);
    FClearSpeed = 1;
    for (QWidget* w : std::initializer_list<QWidget*>{pnlClearSpeed, rbSpeedZero, rbSpeedOne})
        w->setEnabled(false);
    // The amounts cleared; the seat and the price layout unless locked.
    for (TKwEdit* e : {edtPrice, edtRealPrice, edtAmount, edtParAmount, edtParBalance, edtBalance})
        e->clear();
    if (!IsLocked(btnRivalSeat))
        edtRivalSeat->clear();
    // With a locked security the layout stays as it is, so a locked repo does not lose its rate
    // fields.
    if (!securityLocked)
        SetPriceLayout(false);
    // The trader open again, the summary, gate and subscription limit cleared unless locked.
    if (!IsLocked(btnOpNo) && writable(BcTradeOp, BcTradeOp->ReadOnly()))
        BcTradeOp->setEnabled(true);
    if (!IsLocked(btnSummary))
        edtSummary->clear();
    edtEnGateNo->clear();
    // Goes back to the state without a subscription limit; fmEntrustDirectionValidate reads the
    // real values for the next security.
    FCanSplitFlag = QStringLiteral("0");
    FMaxAmount = 0;
    // The focus to the first open field.
    for (QWidget* w : std::initializer_list<QWidget*>{bcFund, bcAsset, bcInvestType, BcStockCode})
        if (w->isVisibleTo(this) && w->isEnabled() && !(w == BcStockCode && securityLocked)) {
            w->setFocus();
            return;
        }
    (directionLocked ? static_cast<QWidget*>(bcTradeRival) : fmEntrustDirection)->setFocus();
}

// The price that is checked on confirm and sent. 0 stands for a market price and is not replaced
// by another figure here, unlike in FactPrice.
double TBulkTradeInstrForm::InstructionPrice() const
{
    return StrToFloatNoComma((FPercentPriceMode ? edtRealPrice : edtPrice)->text());
}

// The target's figure comes from the edit that belongs to its type. Other types have no edit of
// their own and give 0.
double TBulkTradeInstrForm::GetTargetValue() const
{
    const QString target = cboTargetType->GetValue();
    if (target == QLatin1String("1"))
        return StrToFloatNoComma(edtAmount->text());
    if (target == QLatin1String("2"))
        return StrToFloatNoComma(edtBalance->text());
    return 0;
}

// Confirms the ticket in stages: required fields, price rules, size, availability, risk trial,
// sending. Each stage may end the attempt with its own notice, and the inputs stay as they are for
// another try. Cheap local checks come first and the trial last, because it depends on all the
// figures being final.
void TBulkTradeInstrForm::btnYesClick()
{
    try {
        const QString code = BcStockCode->GetInterCode(), dir = fmEntrustDirection->GetValue();
        // A trader and a known security are required.
        if (BcTradeOp->isVisibleTo(this) && BcTradeOp->GetValue().isEmpty()) {
            ShowMessageBox(QStringLiteral("请选择交易员!"), QStringLiteral("提示"));
            BcTradeOp->SetFocus();
            return;
        }
        if (code.isEmpty() || !FStockChosen) {
            ShowMessageBox(QStringLiteral("证券代码不存在!"), QStringLiteral("提示"));
            return;
        }
        // Risk on confirm by the system's choice; the end date and the price that count.
        FRiskOnConfirm = GetSysParameterText(60192, QStringLiteral("1")) == QLatin1String("1");
        // Set at the start of each attempt, because a yes to a shortfall turns them off and an
        // attempt given up after that returns before they are turned on again.
        FJudgeBalance = FJudgeAmount = true;
        const QDate endDay = kwEnddate->date();
        const int endDate = endDay.year() * 10000 + endDay.month() * 100 + endDay.day();
        double price = InstructionPrice();
        // An ETF's IOPV, a convertible's end date and a bond's trade deadline.
        if (!CheckEtfIopvPrice(code, dir, true, price) || CheckConvertEndDate(code, endDate, dir) != 1 ||
            CheckBondTradeDeadline(code, endDate))
            return;
        // A day instruction's price checked again.
        if (Tag == 0 && endDate == FBeginDate) {
            TKwEdit* edit = FPercentPriceMode ? edtRealPrice : edtPrice;
            // The result is dropped first, because an edit already checked would otherwise not be
            // judged again at the moment of sending.
            edit->ResetValidation();
            if (!edit->Validate()) {
                edtPrice->setFocus();
                return;
            }
            // Read again, since the check may have put a better repo rate into the edit.
            price = InstructionPrice();
        }
        // A closed market takes no day instruction.
        if (RefuseOnClosedMarket(endDate == FBeginDate && GetFundBusinessDate(bcFund->GetAsInteger()) == FBeginDate))
            return;
        // Price 0 is a market price; whether it may be sent is decided here, with the edit that
        // holds the price passed along.
        if (RefuseMarketPrice(FloatEqual(price, 0), FPercentPriceMode ? edtRealPrice : edtPrice))
            return;
        if (!CheckOperatorPriceRange(BcTradeOp->GetAsInteger(), bcFund->GetAsInteger(), code, price))
            return;
        // The amount checked at the price that counts.
        const double checkPrice = GetStockKindClass(code) == 3 ? 100
                                                               : (FloatEqual(price, 0) ? GetFactPrice(code, dir, 0) : price);
        edtAmount->ResetValidation();
        // The writable edit has to be the sender: a read-only one is passed without a look and the
        // size would go unchecked.
        if (!edtAmountValidate(edtAmount->isReadOnly() ? edtBalance : edtAmount))
            return;
        const double amount = StrToFloatNoComma(edtAmount->text());
        // A net-priced bond costs more than its balance shows. 1000 at 99.5 with interest 0.5
        // needs 100000, while the balance reads 99,500.00. Without such interest the shown balance
        // is the cost.
        const double value = FNetPriceInterest == 0 ? StrToFloatNoComma(edtBalance->text())
                                                    : amount * (checkPrice + FNetPriceInterest);
        // Availability: a shortfall that only warns is asked once.
        QString cashType, amountType;
        // The request tells through its control types which sides are judged: '1' for cash, '2'
        // for the amount. Only those sides are filled in, and the verdict's text mentions only
        // those.
        TInstrEnable enable = EnableRequest(cashType, amountType);
        const QString judge = enable.ControlTypes;
        if (judge.contains(QLatin1Char('1'))) {
            enable.Balance = value;
            enable.CashControlType = cashType;
            // The figures come from the last refresh and not from a new query, so a refresh must
            // have taken place for the present direction and price.
            enable.EnableBalance = cashType == QLatin1String("0") ? FEnableAnswerBalanceT0 : FEnableAnswerBalanceTn;
        }
        if (judge.contains(QLatin1Char('2'))) {
            enable.Amount = amount;
            enable.AmountControlType = amountType;
            enable.EnableAmount = amountType == QLatin1String("0") ? FEnableAnswerAmountT0 : FEnableAnswerAmountTn;
        }
        TBulkEnableCheck check;
        try {
            check.Ran = CheckSingleInstrEnable(QStringLiteral("2"), enable);
        } catch (const std::exception&) {
            // A check that throws is treated like one that could not run, and BulkEnableVerdict
            // refuses it.
            check.Ran = false;
        }
        check.Status = enable.Status;
        check.CashJudged = judge.contains(QLatin1Char('1'));
        check.AmountJudged = judge.contains(QLatin1Char('2'));
        check.Balance = enable.Balance;
        check.EnableBalance = enable.EnableBalance;
        check.Amount = enable.Amount;
        check.EnableAmount = enable.EnableAmount;
        const TBulkEnableVerdict verdict = BulkEnableVerdict(check);
        if (verdict.Kind == TBulkEnableKind::Refuse) {
            ShowMessageBox(verdict.Text, QStringLiteral("提示"));
            return;
        }
        if (verdict.Kind == TBulkEnableKind::Ask) {
            if (!ShowYesNoBox(2, verdict.Text))
                return;
            // The operator has accepted the shortfall. Both flags go out with the instruction as
            // "0", so that it is not judged for availability a second time.
            FJudgeBalance = FJudgeAmount = false;
        }
        if (!CheckSaleInvestType(FStockClearType, 2))
            return;
        // The risk trial, then the instruction sent.
        if (FRiskOnConfirm && !RunRiskTrial())
            return;
        // The ticket is cleared only after a new instruction went out; a failed or cancelled one
        // keeps its inputs. A modification is never cleared, as success closes the form.
        if (Tag == 0 && SendNewInstruction())
            ResetInstrInputs();
        else if (Tag == 1)
            SendInstructionModify();
        FJudgeBalance = FJudgeAmount = true;
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

// Builds the trial's record from the inputs as they stand, so it has to run after the size was
// checked and before anything is sent. False stops the sending.
bool TBulkTradeInstrForm::RunRiskTrial()
{
    // Without an amount there is nothing to try: said, not passed over in silence.
    if (FloatEqual(StrToFloatNoComma(edtAmount->text()), 0)) {
        ShowMessageBox(QStringLiteral("指令数量必须大于0！"), QStringLiteral("提示"));
        return false;
    }
    try {
        orders::IN_RISK r;
        r.c_preinstruction_flag = QStringLiteral("0");
        r.l_fund_id = bcFund->GetAsInteger();
        r.l_asset_id = bcAsset->GetAsInteger();
        r.l_basecombi_id = BcCombi->GetAsInteger();
        // Number and modification index are those of the loaded instruction in a modification, so
        // the trial knows which one is being replaced.
        r.l_daily_instruction_no = FDailyInstructionNo;
        r.l_index_daily_modify = FIndexDailyModify;
        r.vc_inter_code = BcStockCode->GetInterCode();
        r.c_entrust_direction = fmEntrustDirection->GetValue();
        r.l_amount = StrToFloatNoComma(edtAmount->text());
        r.en_price = InstructionPrice();
        r.l_temp_no = GetSequenceNextVal(QStringLiteral("SEQGENERAL"));
        // Multiplied from amount and sent price, not taken from the balance edit; at a market
        // price it is therefore 0.
        r.en_balance = r.l_amount * r.en_price;
        r.l_daily_maxamount = 0;
        r.en_interest = FRealInterest;
        r.vc_other_inter_code = QStringLiteral("0");
        r.c_risk_influence_flag = r.c_entrust_direction == QLatin1String("l") ? QStringLiteral("3") : QStringLiteral("0");
        // A single blank, not an empty text, stands for no value in this field.
        r.vc_stockholder_id = QStringLiteral(" ");
        QString me, company;
        GetOperatorNo(me);
        GetCompanyNo(company);
        r.l_operator_no = me.trimmed().toInt();
        r.l_company_no = company.trimmed().toInt();
        r.c_businflag = QStringLiteral("0");
        const QDate today = GetSystemDateTime().date();
        r.l_currency_date = r.l_backcurrency_date = today.year() * 10000 + today.month() * 100 + today.day();
        r.c_risk_type = QStringLiteral("2");
        r.l_begin_date = FBeginDate;
        const QDate end = kwEnddate->date();
        r.l_end_date = end.year() * 10000 + end.month() * 100 + end.day();
        r.c_invest_type = bcInvestType->GetValue();
        r.l_rival_id = bcTradeRival->GetValue().section(QLatin1Char('|'), 0, 0).toInt();
        r.c_busin_class = FBusinClass;
        // The trial uses other codes for the target type than the picker, so the picker's key is
        // translated and not passed as it is.
        GetStockTargetType(r.c_stock_target_type, QStringLiteral("1"), QStringLiteral("1"), cboTargetType->GetValue());
        return CallRiskTrial(r);
    } catch (const std::exception& e) {
        // An exception without text is taken as already explained: nothing is shown, yet the trial
        // still counts as failed.
        if (*e.what())
            ShowInfoBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return false;
    }
}

// The security line both the issue and the modification send: the inputs, the deal
// configuration's control types and the counterparty's seat.
IN_DAILYSTOCK TBulkTradeInstrForm::InstructionLine(const IN_DIRECT& head, const QString& code, const QString& dir) const
{
    IN_DAILYSTOCK line;
    line.vc_inter_code = code;
    line.c_entrust_direction = dir;
    line.l_amount = double((long long)StrToFloatNoComma(edtAmount->text()));
    line.en_price1 = InstructionPrice();
    // "5" goes with a price of 0, the market price; any positive price is sent as "1".
    line.c_price_type = line.en_price1 > 0 ? QStringLiteral("1") : QStringLiteral("5");
    line.en_balance = StrToFloatNoComma(edtBalance->text());
    line.l_basecombi_id = head.l_basecombi_id;
    line.l_fund_id = head.l_fund_id;
    line.en_interest = FRealInterest;
    line.c_market_no = FMarket;
    line.vc_engaged_no = edtEnGateNo->text().trimmed();
    // Without a configuration for this direction, market and speed the control types keep the
    // record's defaults.
    if (const auto config = FindBusinessDealConfig(dir, FMarket, QString::number(FClearSpeed))) {
        line.c_cash_control_type = config->Flag1;
        line.c_stock_control_type = config->Flag2;
    }
    if (!edtRivalSeat->text().trimmed().isEmpty())
        line.vc_rival_seat = edtRivalSeat->text().trimmed();
    return line;
}

// Fills head and line, asks for confirmation and sends. It returns true only when the engine
// issued the instruction without a warning, which is the caller's sign to clear the ticket.
bool TBulkTradeInstrForm::SendNewInstruction()
{
    const QString code = BcStockCode->GetInterCode(), dir = fmEntrustDirection->GetValue();
    QString me;
    GetOperatorNo(me);
    IN_DIRECT head;
    head.l_temp_no = GetSequenceNextVal(QStringLiteral("SEQGENERAL"));
    if (!bcTradeRival->GetValue().isEmpty())
        head.l_trade_rival_no = bcTradeRival->GetValue().section(QLatin1Char('|'), 0, 0).toInt();
    // An invisible or empty trader field leaves the operator at the record's default.
    if (BcTradeOp->isVisibleTo(this) && !BcTradeOp->GetValue().isEmpty())
        head.l_operator_no = BcTradeOp->GetAsInteger();
    head.l_fund_id = bcFund->GetAsInteger();
    head.l_basecombi_id = BcCombi->GetAsInteger();
    head.c_entrust_restrict = QStringLiteral("1");
    head.c_instruction_type = QStringLiteral("1");
    head.c_target_type = cboTargetType->GetValue();
    head.en_target_value = GetTargetValue();
    // For type "3" the holding goes along as the base the target refers to; it comes from the last
    // availability query.
    if (head.c_target_type == QLatin1String("3"))
        head.en_target_base = FHoldAmount;
    head.l_begin_time = FBeginTime;
    head.l_end_time = FEndTime;
    head.l_direct_operator = me.trimmed().toInt();
    head.vc_summary = edtSummary->text();
    head.l_settle_speed = FClearSpeed;
    head.c_busin_class = FBusinClass;
    head.l_begin_date = FBeginDate;
    const QDate end = kwEnddate->date();
    head.l_end_date = end.year() * 10000 + end.month() * 100 + end.day();
    // "0" only after the operator said yes to a shortfall.
    head.c_judge_availablebalance = FJudgeBalance ? QStringLiteral("1") : QStringLiteral("0");
    head.c_judge_availableamount = FJudgeAmount ? QStringLiteral("1") : QStringLiteral("0");

    IN_DAILYSTOCK line = InstructionLine(head, code, dir);
    // The investment type is the operator's choice only where the system parameter turns it on;
    // elsewhere "1" is sent whatever the picker holds.
    line.c_invest_type = GetSystemParameter(40301, false).toBool() ? bcInvestType->GetValue() : QStringLiteral("1");

    // Asked before the confirmation, so the operator does not confirm a ticket that is then turned
    // down for repeating another one.
    if (!CheckSameStockInstr(head.l_fund_id, head.l_basecombi_id, FBusinClass, dir, code))
        return false;
    const QString fundName = FundName(head.l_fund_id);
    const QString assetName = AssetName(bcAsset->GetAsInteger());
    const QString directionName = DirectionName(FMarket, dir);
    const QStringList lines{
        QStringLiteral("账    户:") + fundName, QStringLiteral("单    元:") + assetName,
        QStringLiteral("证券代码:") + BcStockCode->GetStockCode(), QStringLiteral("证券名称:") + BcStockCode->GetStockName(),
        QStringLiteral("委托方向:") + directionName,
        // The price as the ticket and the quote panel show it: by the security's decimals.
        QStringLiteral("指令价格:") +
            (line.en_price1 > 0 ? PriceTextWithDecimals(line.en_price1, StockPriceDecimals(code)) : QStringLiteral("市价")),
        QStringLiteral("指令数量:") +
            (line.l_amount > 0 ? FormatFloatMask(line.l_amount, u"#,##0") : QStringLiteral("不限")),
        QStringLiteral("指令金额:") +
            (line.en_balance > 0 ? FormatFloatMask(line.en_balance, u"#,##0.00") : QStringLiteral("不限"))};
    if (!ShowConfirmForm(lines))
        return false;
    OUT_INSTRUCTION result;
    const int risk = OperatorSetting(kSection, QStringLiteral("RiskBtnFocus"), QStringLiteral("1")).toInt();
    const int sent = SingleInstrDirect(
        head, {&line}, {}, result,
        {.ShowSuccess = IsParamOne(OperatorSetting(kSection, QStringLiteral("DirectHint"), QStringLiteral("0"))),
         .Owner = edtSummary,
         .RiskFocus = risk});
    const TBulkIssueOutcome outcome = BulkIssueOutcome(sent, result.ErrCode, result.ErrMsg, !FRepoNote.isEmpty());
    if (outcome.AfterDirect)
        AfterInstrDirect(result.l_daily_instruction_no, result.l_index_daily_modify, head.l_fund_id, head.l_basecombi_id,
                         FRepoNote, 0, 0);
    if (outcome.Notice)
        orders::SendInstructionNotice(result.l_daily_instruction_no, FBusinClass);
    if (!outcome.Message.isEmpty())
        ShowMessageBox(outcome.Message, QStringLiteral("提示"));
    return outcome.Issued;
}

// Turns the form into a modification of one stored instruction. Values are set in the order an
// operator would enter them, each with its check, because security, direction and price overwrite
// what follows them. False means the form must not be shown.
bool TBulkTradeInstrForm::LoadInstructionForModify(int DailyInstructionNo, int IndexDailyModify, const QString& Reason)
{
    FLoading = true;
    FShown = false;
    // Lowers FLoading on every way out, including the early returns and an exception, so the day's
    // limits do not stay switched off.
    struct TLoaded {
        bool& flag;
        ~TLoaded() { flag = false; }
    } loaded{FLoading};
    TKWQuery q(this);
    // Instruction and security line are joined on the number and the modification index together,
    // which picks one version of the instruction. Dealt and entrusted figures add today's part to
    // the earlier total.
    q.SetSQLText(
        QStringLiteral("select a.l_instruction_no, b.l_fund_id, b.l_basecombi_id, a.l_operator_no, a.l_begin_time, "
                       "a.l_end_time, a.vc_summary, a.l_settle_speed, a.c_target_type, a.en_target_value, a.l_begin_date, "
                       "a.l_end_date, b.vc_inter_code, b.c_entrust_direction, b.c_invest_type, b.vc_rival_seat, "
                       "b.en_price1, b.l_amount, b.en_balance, b.vc_engaged_no, "
                       "(b.l_total_deal_amount+b.l_today_deal_amount) l_total_deal_amount, "
                       "(b.l_today_entrust_amount+b.l_total_entrust_amount) l_total_entrust_amount, "
                       "(b.en_total_deal_balance+b.en_today_deal_balance) en_total_deal_balance, "
                       "(b.en_today_entrust_balance+ b.en_total_entrust_balance) en_total_entrust_balance, "
                       "a.l_trade_rival_no, a.c_entrust_restrict, a.l_limit_operator "
                       "from tinstruction a,tinstructionstock b "
                       "where a.l_daily_instruction_no=b.l_daily_instruction_no "
                       "and a.l_index_daily_modify = b.l_index_daily_modify "
                       "and b.c_amount_balance_flag in ('0','1','2')") +
        QStringLiteral(" and a.l_daily_instruction_no = ") + QString::number(DailyInstructionNo) +
        QStringLiteral(" and a.l_index_daily_modify = ") + QString::number(IndexDailyModify));
    q.Open();
    if (q.IsEmpty()) {
        ShowMessageBox(QStringLiteral("不存在的指令"), QStringLiteral("提示"));
        return false;
    }
    const auto text = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsString().trimmed(); };
    const auto number = [&q](const char* f) { return q.FieldByName(QLatin1String(f)).AsFloat(); };
    SetCaption(QStringLiteral("大宗交易指令修改"));
    // Set before the fields are filled: it makes fmEntrustDirectionChange stop after the colours
    // and turns on the test against what is already done.
    Tag = 1;
    FFromDesk = true;
    btnNo->setText(QStringLiteral("取消"));
    FDailyInstructionNo = DailyInstructionNo;
    FIndexDailyModify = IndexDailyModify;
    FModifyReason = Reason;
    FInstructionNo = 0;
    // Restriction, target type and target value are kept as stored. For a restricted instruction
    // ("4") SendInstructionModify sends these back instead of what the edits show.
    FEntrustRestrict = text("c_entrust_restrict");
    FOrigTargetType = text("c_target_type");
    FOrigTargetValue = number("en_target_value");
    FDealtAmount = number("l_total_deal_amount");
    FEntrustedAmount = number("l_total_entrust_amount");
    FDealtBalance = number("en_total_deal_balance");
    FEntrustedBalance = number("en_total_entrust_balance");
    FBeginDate = int(number("l_begin_date"));
    FBeginTime = int(number("l_begin_time"));
    FEndTime = int(number("l_end_time"));
    {
        TChain chain(chaining_);
        bcFund->SetValue(text("l_fund_id"));
        bcFundChange();
        const int combi = int(number("l_basecombi_id"));
        int asset = 0;
        {
            TMemStoreRef<ICombi> combis("Combi");
            // The instruction stores its combination only, so the unit is found through it. An
            // unknown combination leaves 0, and the unit's check then decides.
            if (const RCombi* c = combis->GetCombi(combi))
                asset = c->AssetId;
        }
        bcAsset->SetValue(QString::number(asset));
        if (!bcAssetValidate())
            return false;
        bcInvestType->SetValue(text("c_invest_type"));
        BcStockCode->SetInterCode(text("vc_inter_code"));
        if (!BcStockCodeValidate())
            return false;
        fmEntrustDirection->SetValue(text("c_entrust_direction"));
        fmEntrustDirectionChange();
        // Noted by hand, because the change step returns early in a modification.
        FLastDirection = fmEntrustDirection->GetValue();
        if (!fmEntrustDirectionValidate())
            return false;
        // The stored speed replaces the default that accepting the security has just set.
        FClearSpeed = int(number("l_settle_speed"));
        (FClearSpeed == 0 ? rbSpeedZero : rbSpeedOne)->setChecked(true);
        // A bond's price and balance are its net or its full ones, as the bond is traded.
        if (GetStockKindClass(BcStockCode->GetInterCode()) == 2) {
            FNetPriceTrade = BondNetPriceFlag(BcStockCode->GetInterCode());
            const bool netPriced = FNetPriceTrade == QLatin1String("1");
            edtBalance->SetCaption(netPriced ? QStringLiteral("净价金额") : QStringLiteral("全价金额"));
            btnPrice->setText(netPriced ? QStringLiteral("净价价格:") : QStringLiteral("全价价格:"));
            edtParBalance->SetCaption(edtBalance->Caption());
            lblBalance->setText(edtBalance->Caption() + QLatin1Char(':'));
        }
        if (int rival = int(number("l_trade_rival_no")); rival != 0)
            for (int i = 0; i < bcTradeRival->Items().size(); ++i)
                if (bcTradeRival->Items().at(i).section(QLatin1Char('|'), 0, 0) == QString::number(rival))
                    bcTradeRival->SetItemIndex(i);
        edtRivalSeat->setText(text("vc_rival_seat"));
        edtEnGateNo->setText(text("vc_engaged_no"));
        edtSummary->setText(text("vc_summary"));
        // Comes after the direction's check, which may have written a default or preset price into
        // the edit.
        edtPrice->setText(QString::number(number("en_price1")));
        // The loaded price passes the price's rules as a typed one (a repo's real rate and note
        // with it); the day's limits are not asked while loading.
        edtPrice->ResetValidation();
        if (!edtPrice->Validate())
            return false;
        // Both stored sizes are shown first. The target type is then settled, and only the edit it
        // is typed in receives the target's own value below.
        edtAmount->setText(FormatFloatMask(number("l_amount"), u"#,##0"));
        edtBalance->setText(FormatFloatMask(number("en_balance"), u"#,##0.00"));
        TLoadedInstruction loadedTarget;
        loadedTarget.InstructionNo = int(number("l_instruction_no"));
        loadedTarget.EntrustRestrict = FEntrustRestrict;
        loadedTarget.TargetType = FOrigTargetType;
        loadedTarget.TargetValue = FOrigTargetValue;
        loadedTarget.Amount = number("l_amount");
        loadedTarget.Balance = number("en_balance");
        loadedTarget.NetPrice = number("en_price1");
        loadedTarget.Bond = FAssetClass == QLatin1String("3");
        loadedTarget.FullPriceTarget = OperatorSetting(kSection, QStringLiteral("FullPriceTargetValue"), QString()) ==
                                       QLatin1String("1");
        loadedTarget.NetPriceTrade = FNetPriceTrade == QLatin1String("1");
        const TLoadedTarget target = BulkLoadedTarget(loadedTarget);
        if (!target.Type.isEmpty())
            cboTargetType->SetValue(target.Type);
        cboTargetTypeChange();
        if (cboTargetType->GetValue() == QLatin1String("1"))
            edtAmount->setText(FormatFloatMask(target.Value, u"#,##0"));
        else if (cboTargetType->GetValue() == QLatin1String("2"))
            edtBalance->setText(FormatFloatMask(target.Value, u"#,##0.00"));
        // A date that cannot be read leaves the picker on the day it already shows.
        const QDate end = QDate::fromString(QString::number(int(number("l_end_date"))), QStringLiteral("yyyyMMdd"));
        if (end.isValid())
            kwEnddate->setDate(end);
        // With the trader locked by the system's choice, the one the instruction is limited to
        // comes first; else the stored operator is used. A number of 0 means none and leaves the
        // preset trader.
        if (FLockTraderOnModify && number("l_limit_operator") != 0)
            BcTradeOp->SetValue(QString::number(int(number("l_limit_operator"))));
        else if (number("l_operator_no") != 0)
            BcTradeOp->SetValue(QString::number(int(number("l_operator_no"))));
    }
    // What identifies the instruction stays as it is.
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcInvestType, fmEntrustDirection})
        p->SetReadOnly(true);
    BcStockCode->SetReadOnly(true);
    if (FLockTraderOnModify)
        BcTradeOp->SetReadOnly(true);
    // The lock buttons are disabled along with the read-only fields, so a press cannot open them
    // again.
    for (QPushButton* b : {btnLockAccount, btnLockAsset, btnLockStockCode, btnLockEntrustDir, btnLockInvestType})
        b->setEnabled(false);
    FPositionList->setEnabled(false);
    return true;
}

// Sends the loaded instruction with its changes. It differs from a new one in carrying the number,
// the modification index and the reason, and in asking for no confirmation form.
void TBulkTradeInstrForm::SendInstructionModify()
{
    const QString code = BcStockCode->GetInterCode(), dir = fmEntrustDirection->GetValue();
    QString me;
    GetOperatorNo(me);
    IN_DIRECT head;
    head.l_temp_no = GetSequenceNextVal(QStringLiteral("SEQGENERAL"));
    if (!bcTradeRival->GetValue().isEmpty())
        head.l_trade_rival_no = bcTradeRival->GetValue().section(QLatin1Char('|'), 0, 0).toInt();
    if (BcTradeOp->isVisibleTo(this) && !BcTradeOp->GetValue().isEmpty())
        head.l_operator_no = BcTradeOp->GetAsInteger();
    head.l_daily_instruction_no = FDailyInstructionNo;
    head.l_index_daily_modify = FIndexDailyModify;
    head.vc_modify_reason = FModifyReason;
    head.l_fund_id = bcFund->GetAsInteger();
    head.l_basecombi_id = BcCombi->GetAsInteger();
    head.c_entrust_restrict = FEntrustRestrict;
    head.c_instruction_type = QStringLiteral("1");
    head.c_target_type = cboTargetType->GetValue();
    head.en_target_value = GetTargetValue();
    // The target of a restricted instruction is not the operator's to change, so type and value go
    // back exactly as they were loaded.
    if (FEntrustRestrict == QLatin1String("4")) {
        head.c_target_type = FOrigTargetType;
        head.en_target_value = FOrigTargetValue;
    }
    head.l_begin_time = FBeginTime;
    head.l_end_time = FEndTime;
    head.l_direct_operator = me.trimmed().toInt();
    head.l_modify_operator = me.trimmed().toInt();
    head.vc_summary = edtSummary->text();
    head.c_first_settle_type = head.c_second_settle_type = QStringLiteral(" ");
    head.l_settle_speed = FClearSpeed;
    head.c_busin_class = FBusinClass;
    head.l_begin_date = FBeginDate;
    const QDate end = kwEnddate->date();
    head.l_end_date = end.year() * 10000 + end.month() * 100 + end.day();
    head.c_judge_availablebalance = FJudgeBalance ? QStringLiteral("1") : QStringLiteral("0");
    head.c_judge_availableamount = FJudgeAmount ? QStringLiteral("1") : QStringLiteral("0");
    IN_DAILYSTOCK line = InstructionLine(head, code, dir);
    // The picker was filled from the stored instruction and made read-only, so the type is sent as
    // it was, whatever the system parameter says.
    line.c_invest_type = bcInvestType->GetValue();
    OUT_INSTRUCTION result;
    const int risk = OperatorSetting(kSection, QStringLiteral("RiskBtnFocus"), QStringLiteral("1")).toInt();
    const int sent = SingleInstrDirect(
        head, {&line}, {}, result,
        {.ShowSuccess = IsParamOne(OperatorSetting(kSection, QStringLiteral("ModifyHint"), QStringLiteral("0"))),
         .Owner = edtSummary,
         .RiskFocus = risk});
    const TBulkIssueOutcome outcome = BulkModifyOutcome(sent, result.ErrCode, result.ErrMsg, !FRepoNote.isEmpty());
    if (outcome.Issued)
        done(QDialog::Accepted);
    else if (!outcome.Message.isEmpty())
        ShowErrorBox(outcome.Message);
    if (outcome.AfterDirect)
        AfterInstrDirect(head.l_daily_instruction_no, head.l_index_daily_modify, head.l_fund_id, head.l_basecombi_id,
                         FRepoNote, 0, 0);
}

// Opens the form without an owner, loads the instruction and shows it until it is closed. It
// returns false for an instruction that could not be loaded and for a cancelled one.
bool ModifyBulkTradeInstruction(int DailyInstructionNo, int IndexDailyModify, const QString& Reason)
{
    auto form = std::make_unique<TBulkTradeInstrForm>(nullptr);
    bool loaded = false;
    try {
        loaded = form->LoadInstructionForModify(DailyInstructionNo, IndexDailyModify, Reason);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    // A refused load has already shown its notice, so the half-filled form is simply discarded.
    if (!loaded)
        return false;
    return form->exec() != QDialog::Rejected;
}

}  // namespace instructions
