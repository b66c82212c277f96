/*
 * Runs the entry of one instruction for one account, as a tab with quote panel and position list
 * or as a bare dialog. The pickers form a chain: account refills units, unit sets combi and
 * traders, security loads prices and directions, direction sets target types and price, and price
 * refreshes the available amounts. chaining_ keeps change events quiet while code refills the
 * pickers. Confirming recomputes the amount, collects the fields into prepared_ and issues from
 * there. Locked fields survive a reset, and RestoreLocks brings kept locks back when the form is
 * first shown.
 */
#include "instructions/forms/singleinstr.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/fixedincome/unitstockforinstr.h"
#include "instructions/engine/instrformpublic.h"
#include "instructions/forms/paramsettingsingleinstr.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"
#include "quotes/trendform/trendform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace instructions {

namespace {

double Number(const TKwEdit* Edit)
{
    return StrToFloatNoComma(Edit->text());
}

const QString kNoFigure = QStringLiteral("——");
// The captions name what a press will do, not the present state: a free field shows 锁定 (lock), a
// locked one 解锁 (unlock).
const QString kFree = QStringLiteral("锁定");
const QString kLocked = QStringLiteral("解锁");
const QColor kRed(Qt::red);
const QColor kGreen(0, 128, 0);

// The entry and the rows below it are two grids: their labels, fields and locks line up as one.
// An item over label, field and lock (the buttons) widens the field column of both.
void AlignLabelAndFieldColumns(QGridLayout* A, QGridLayout* B)
{
    struct TItem {
        int first, last, width;
    };
    std::vector<TItem> items;
    // Hidden widgets report an empty size hint, so rows already hidden do not widen a column. Call
    // this after the rows have been hidden and the fonts set.
    for (QGridLayout* g : {A, B})
        for (int i = 0; i < g->count(); ++i) {
            int r = 0, c = 0, rows = 0, columns = 0;
            g->getItemPosition(i, &r, &c, &rows, &columns);
            items.push_back({c, c + columns - 1, g->itemAt(i)->sizeHint().width()});
        }
    int width[3] = {};
    for (int column = 0; column < 3; ++column)
        width[column] = std::max(A->columnMinimumWidth(column), B->columnMinimumWidth(column));
    // Items inside one column count here. The pickers span label and field together and fall
    // outside both passes, so their width does not set a column's.
    for (const TItem& i : items)
        if (i.first == i.last && i.first < 3)
            width[i.first] = std::max(width[i.first], i.width);
    const int spacing = std::max(A->horizontalSpacing(), B->horizontalSpacing());
    // An item reaching into the lock column leaves its excess to the field column. One of width
    // 300 from column 0, with label 60, lock 40 and spacing 6, needs a field of 300 - 66 - 40 - 6
    // = 188. Label and lock widths must be final by then, hence a second pass.
    for (const TItem& i : items)
        if (i.first <= 1 && i.last == 2)
            width[1] = std::max(width[1], i.width - (i.first == 0 ? width[0] + spacing : 0) - width[2] - spacing);
    for (int column = 0; column < 3; ++column)
        for (QGridLayout* g : {A, B})
            g->setColumnMinimumWidth(column, width[column]);
    for (QGridLayout* g : {A, B})
        g->parentWidget()->updateGeometry();
}

}  // namespace

TfrmSingleInstr::TfrmSingleInstr(QWidget* owner) : TfrmSingleInstr(owner, TLook::Tab, LockSection()) { }

// Look and section are stored before the body runs because FormCreate reads both: the look decides
// which parts are used, the section where the quote panel's mode and width are kept.
TfrmSingleInstr::TfrmSingleInstr(QWidget* owner, TLook Look, const QString& Section)
    : TKwForm(owner), look_(Look), lockSection_(Section), entry_(TSingleInstrEntry::WordForMode(GetCompanyInstructionMode()))
{
    setupUi();
    FormCreate();
}

// Builds the widgets in code, then wires their events. The grid helpers below share grid, panel
// and row by reference and place their widget at the current row, so the order of the calls is the
// order of the rows on screen.
void TfrmSingleInstr::setupUi()
{
    setObjectName(QStringLiteral("frmSingleInstr"));
    SetCaption(QStringLiteral("单账户指令"));
    auto* outer = new QHBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    splLeft = new QSplitter(Qt::Horizontal, Client());
    splLeft->setObjectName(QStringLiteral("splLeft"));
    splLeft->setChildrenCollapsible(true);
    pnlHqModle = new TPanel(splLeft);
    pnlHqModle->setObjectName(QStringLiteral("pnlHqModle"));
    auto* hqLayout = new QVBoxLayout(pnlHqModle);
    hqLayout->setContentsMargins(0, 0, 0, 0);
    // The two buttons beside the panel close it and bring it back.
    pnlSplitButtons = NewQuoteSplitButtons(splLeft, btnclose, btnexpand);
    auto* right = new TPanel(splLeft);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    rightLayout->addLayout(top);
    pnlUnitStock = new TPanel(right);
    pnlUnitStock->setObjectName(QStringLiteral("pnlUnitStock"));
    auto* stockLayout = new QVBoxLayout(pnlUnitStock);
    stockLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(pnlUnitStock, 1);
    outer->addWidget(splLeft);
    // Child 1 holds the two buttons beside the quote panel; were it collapsible, a drag could hide
    // the button that brings the panel back.
    splLeft->setCollapsible(1, false);
    splLeft->setHandleWidth(7);

    pnlBaseInput = new TPanel(right);
    pnlBaseInput->setObjectName(QStringLiteral("pnlBaseInput"));
    auto* grid = new QGridLayout(pnlBaseInput);
    QWidget* panel = pnlBaseInput;
    int row = 0;
    const auto lockButton = [&](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, panel);
        b->setObjectName(QString::fromLatin1(name));
        // Without a focus policy the button leaves the focus in the field being edited, so
        // pressing a lock does not fire that field's editingFinished.
        b->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(b, row, 2);
    };
    // A picker brings its own label and so spans the label and field columns. The row advances
    // after the lock is added, which puts the lock beside its picker.
    const auto place = [&](QWidget* w, const char* name, QPushButton** lock = nullptr, const char* lockName = nullptr) {
        w->setObjectName(QString::fromLatin1(name));
        grid->addWidget(w, row, 0, 1, 2);
        if (lock)
            lockButton(*lock, lockName, kFree);
        ++row;
    };
    const auto rowLabel = [&](const QString& caption) {
        auto* label = new QLabel(caption, panel);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        return label;
    };
    // Leaves row where it is, so that the caller can add a unit or a lock to the same row and then
    // advance it. Without that the next field would land on top of this one.
    const auto edit = [&](TKwEdit*& e, const char* name, const QString& caption) {
        QLabel* label = rowLabel(caption);
        e = new TKwEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        grid->addWidget(e, row, 1);
        return label;
    };
    // The real price and the mirrors in larger units are kept but not shown; their rows close up.
    const auto hiddenEdit = [&](TKwEdit*& e, const char* name, const QString& caption) {
        edit(e, name, caption)->hide();
        e->hide();
        ++row;
    };
    const auto unit = [&](QLabel*& l, const char* name, const QString& caption) {
        l = new QLabel(caption, panel);
        l->setObjectName(QString::fromLatin1(name));
        grid->addWidget(l, row, 3);
    };
    fmFund = new TBcFund(pnlBaseInput);
    fmFund->SetCaption(QStringLiteral("账户"));
    fmFund->RightLimit = TRightLimit::rlOperate;
    place(fmFund, "fmFund", &btnLockAccount, "btnLockAccount");
    bcasset = new TBcAsset(pnlBaseInput);
    bcasset->SetCaption(QStringLiteral("单元"));
    bcasset->RightLimit = TRightLimit::rlOperate;
    place(bcasset, "bcasset", &btnLockAsset, "btnLockAsset");
    BcCombi1 = new TBcCombi(pnlBaseInput);
    BcCombi1->SetCaption(QStringLiteral("组合编号"));
    BcCombi1->RightLimit = TRightLimit::rlQuery;
    place(BcCombi1, "BcCombi1");
    BcCombi1->hide();
    BcStockCode = new TBcStockCode(pnlBaseInput);
    place(BcStockCode, "BcStockCode", &btnLockStockCode, "btnLockStockCode");
    fmEntrustDirection = new TBcEntrustDirection(pnlBaseInput);
    fmEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    place(fmEntrustDirection, "fmEntrustDirection", &btnLockEntrustDir, "btnLockEntrustDir");
    cboTargetType = new TBcDictionary(pnlBaseInput);
    cboTargetType->SetCaption(QStringLiteral("目标类型"));
    cboTargetType->DictionaryNo = QStringLiteral("40313");
    cboTargetType->SetReadOnly(true);
    place(cboTargetType, "cboTargetType", &sbTargetType, "sbTargetType");
    // The target type starts locked: the picker is read-only and the button offers to unlock.
    // ApplyTargetTypeLock and RestoreLocks both start from this state.
    sbTargetType->setText(kLocked);
    edit(edtPrice, "edtPrice", QStringLiteral("指令价格"));
    edtPrice->SetNumericPrec(3);
    unit(stxPriceUnit1, "stxPriceUnit1", QStringLiteral("元"));
    ++row;
    hiddenEdit(edtRealPrice, "edtRealPrice", QStringLiteral("实际价格"));
    edtRealPrice->SetNumericPrec(3);
    edtRealPrice->setReadOnly(true);
    lblRatio = edit(edtRatio, "edtRatio", QStringLiteral("数量比例:"));
    lblRatio->setObjectName(QStringLiteral("lblRatio"));
    unit(stxRatioUnit, "stxRatioUnit", QStringLiteral("%"));
    ++row;
    edit(edtAmount, "edtAmount", QStringLiteral("指令数量"));
    unit(stxAmountUnit, "stxAmountUnit", QStringLiteral("股"));
    pnlButAmount = new TPanel(pnlBaseInput);
    pnlButAmount->setObjectName(QStringLiteral("pnlButAmount"));
    auto* quick = new QHBoxLayout(pnlButAmount);
    quick->setContentsMargins(0, 0, 0, 0);
    const auto quickButton = [&](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, pnlButAmount);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        quick->addWidget(b);
    };
    quickButton(btnAllAmount, "btnAllAmount", QStringLiteral("全部"));
    quickButton(btnAmount2, "btnAmount2", QStringLiteral("1/2"));
    quickButton(btnAmount3, "btnAmount3", QStringLiteral("1/3"));
    grid->addWidget(pnlButAmount, row++, 2);
    pnlButAmount->installEventFilter(this);
    edit(edtBalance, "edtBalance", QStringLiteral("指令金额"));
    unit(stxBalanceUnit, "stxBalanceUnit", QStringLiteral("元"));
    // The balance is a result that edtAmountValidate writes; the operator does not type it.
    edtBalance->setReadOnly(true);
    ++row;
    hiddenEdit(edtParAmount, "edtParAmount", QStringLiteral("指令数量"));
    edtParAmount->SetNumericPrec(2);
    hiddenEdit(edtParBalance, "edtParBalance", QStringLiteral("指令金额"));
    // Trader, end date, remark and the buttons below the entry: the rows that close up.
    pnlother = new TPanel(right);
    pnlother->setObjectName(QStringLiteral("pnlother"));
    QGridLayout* inputGrid = grid;
    // The helpers hold these variables by reference, so re-pointing grid, panel and row moves the
    // following calls to the lower panel and restarts its rows at 0.
    grid = new QGridLayout(pnlother);
    panel = pnlother;
    row = 0;
    lblOpNo = rowLabel(QStringLiteral("交易员:"));
    lblOpNo->setObjectName(QStringLiteral("lblOpNo"));
    BcTradeOp1 = new TBcTradeOp(pnlother);
    BcTradeOp1->setObjectName(QStringLiteral("BcTradeOp1"));
    BcTradeOp1->SetCaption(QStringLiteral("交易员:"));
    BcTradeOp1->SetLabelWidth(0);
    BcTradeOp1->Label()->hide();
    grid->addWidget(BcTradeOp1, row, 1);
    lockButton(btnOpNo, "btnOpNo", kFree);
    ++row;
    lbl1 = rowLabel(QStringLiteral("结束日期:"));
    lbl1->setObjectName(QStringLiteral("lbl1"));
    kwEndDate = new TKwDateTimePicker(pnlother);
    kwEndDate->setObjectName(QStringLiteral("kwEndDate"));
    kwEndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(kwEndDate, row, 1);
    lockButton(btnLockEndDate, "btnLockEndDate", kFree);
    ++row;
    lblSummary = edit(edtSummary, "edtSummary", QStringLiteral("指令备注"));
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setText(QStringLiteral("备注:"));
    edtSummary->setMaxLength(128);
    lockButton(sbSummary, "sbSummary", kFree);
    ++row;
    pnlBtns = new TPanel(pnlother);
    pnlBtns->setObjectName(QStringLiteral("pnlBtns"));
    auto* buttons = new QHBoxLayout(pnlBtns);
    buttons->setContentsMargins(0, 0, 0, 0);
    sbSetParam = new QPushButton(QStringLiteral("参数定制"), pnlBtns);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    btnNo = new QPushButton(QStringLiteral("重置"), pnlBtns);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    BtnYes = new QPushButton(QStringLiteral("确定"), pnlBtns);
    BtnYes->setObjectName(QStringLiteral("BtnYes"));
    btnRiskCheck = new QPushButton(QStringLiteral("试算风险"), pnlBtns);
    btnRiskCheck->setObjectName(QStringLiteral("btnRiskCheck"));
    for (QPushButton* b : {sbSetParam, btnRiskCheck, btnNo, BtnYes})
        buttons->addWidget(b);
    chkIsNextDay = new QCheckBox(QStringLiteral("隔夜委托"), pnlBtns);
    chkIsNextDay->setObjectName(QStringLiteral("chkIsNextDay"));
    chkIsNextDay->hide();
    buttons->addWidget(chkIsNextDay);
    btnRow = buttons;
    grid->addWidget(pnlBtns, row++, 0, 1, 3);
    // One grid to the eye: the same columns, room they do not take on the right, no margin between.
    for (QGridLayout* g : {inputGrid, grid})
        g->setColumnStretch(4, 1);
    const QMargins m = inputGrid->contentsMargins();
    inputGrid->setContentsMargins(m.left(), m.top(), m.right(), 0);
    grid->setContentsMargins(m.left(), grid->verticalSpacing(), m.right(), m.bottom());
    auto* inputColumn = new QVBoxLayout;
    inputColumn->setContentsMargins(0, 0, 0, 0);
    inputColumn->setSpacing(0);
    inputColumn->addWidget(pnlBaseInput);
    inputColumn->addWidget(pnlother);
    // Whatever height the form has beyond its rows stays below them.
    inputColumn->addStretch(1);
    top->addLayout(inputColumn);

    auto* strip = new TPanel(right);
    strip->setObjectName(QStringLiteral("pnlStrip"));
    auto* stripGrid = new QGridLayout(strip);
    for (int i = 0; i < kStripLabels; ++i) {
        lblHq[i] = new QLabel(strip);
        lblHq[i]->setObjectName(QStringLiteral("lblHq%1").arg(i + 1));
        stripGrid->addWidget(lblHq[i], i / 2, i % 2);
    }
    top->addWidget(strip);
    top->addStretch();

    // Qt does not support an exception leaving a slot, so handlers are wrapped and a failure ends
    // as a message box. BtnYesClick and btnRiskCheckClick are connected bare because they catch
    // for themselves.
    const auto guarded = [this](auto handler) {
        return [this, handler] {
            try {
                handler();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        };
    };
    // A picker's change event runs the chain only when the operator made the change; the
    // chain itself refills pickers without running into itself.
    const auto onChange = [this, guarded](bool (TfrmSingleInstr::*step)()) {
        return [this, guarded, step](QObject*) {
            if (chaining_)
                return;
            // Taken before the step runs, so a change event raised by the step's own SetItemIndex
            // or SetValue returns at the test above.
            TChain chain(chaining_);
            guarded([this, step] { (this->*step)(); })();
        };
    };
    fmFund->OnChange = onChange(&TfrmSingleInstr::fmFundValidate);
    bcasset->OnChange = onChange(&TfrmSingleInstr::bcassetValidate);
    fmEntrustDirection->OnChange = onChange(&TfrmSingleInstr::fmEntrustDirectionValidate);
    // Takes no TChain, since cboTargetTypeChange works on the edits and labels and does not refill
    // a picker.
    cboTargetType->OnChange = [this, guarded](QObject*) {
        if (!chaining_)
            guarded([this] { cboTargetTypeChange(); })();
    };
    cboTargetType->OnValidate = [this](QObject*, bool& valid) {
        if (!chaining_)
            valid = cboTargetTypeValidate();
    };
    BcStockCode->OnValidate = [this](QWidget*, bool& valid) {
        if (chaining_)
            return;
        TChain chain(chaining_);
        // Has its own catch in place of guarded, because an exception must also turn the entry
        // invalid and not just show a message.
        try {
            valid = BcStockCodeValidate();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            valid = false;
        }
    };
    // textEdited fires for typing but not for setText, so a default price written by the code does
    // not count as changed. PriceLabelClicked writes by setText and therefore sets the flag
    // itself.
    connect(edtPrice, &QLineEdit::textEdited, this, [this] { priceChanged_ = true; });
    connect(edtPrice, &QLineEdit::editingFinished, this, guarded([this] { edtPriceValidate(); }));
    connect(edtAmount, &QLineEdit::editingFinished, this, guarded([this] { edtAmountValidate(); }));
    // Amount and ratio share one handler: both are passed to ComputeAmount, and
    // cboTargetTypeChange leaves one of the two writable.
    connect(edtRatio, &QLineEdit::editingFinished, this, guarded([this] { edtAmountValidate(); }));
    connect(edtParAmount, &QLineEdit::editingFinished, this, guarded([this] { edtParAmountValidate(); }));
    connect(edtParBalance, &QLineEdit::editingFinished, this, guarded([this] { edtParBalanceValidate(); }));
    connect(edtRealPrice, &QLineEdit::editingFinished, this, guarded([this] { edtRealPriceValidate(); }));
    connect(BtnYes, &QPushButton::clicked, this, [this] { BtnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, guarded([this] { btnNoClick(); }));
    connect(btnRiskCheck, &QPushButton::clicked, this, [this] { btnRiskCheckClick(); });
    connect(sbSetParam, &QPushButton::clicked, this, guarded([this] { sbSetParamClick(); }));
    const std::pair<QPushButton*, void (TfrmSingleInstr::*)()> locks[] = {
        {btnLockAccount, &TfrmSingleInstr::btnLockAccountClick},
        {btnLockAsset, &TfrmSingleInstr::btnLockAssetClick},
        {btnLockStockCode, &TfrmSingleInstr::btnLockStockCodeClick},
        {btnLockEntrustDir, &TfrmSingleInstr::btnLockEntrustDirClick},
        {sbTargetType, &TfrmSingleInstr::sbTargetTypeClick},
        {btnOpNo, &TfrmSingleInstr::btnOpNoClick},
        {btnLockEndDate, &TfrmSingleInstr::btnLockEndDateClick},
        {sbSummary, &TfrmSingleInstr::sbSummaryClick}};
    for (const auto& [button, handler] : locks)
        connect(button, &QPushButton::clicked, this, guarded([this, h = handler] { (this->*h)(); }));
    // n runs 1, 2, 3 in the order of the buttons and follows their captions: the whole amount, a
    // half, a third.
    int k = 1;
    for (QPushButton* b : {btnAllAmount, btnAmount2, btnAmount3})
        connect(b, &QPushButton::clicked, this, guarded([this, n = k++] { QuickAmountClick(n); }));
    connect(kwEndDate, &QDateTimeEdit::editingFinished, this, guarded([this] { kwEndDateValidate(); }));
    connect(btnclose, &QToolButton::clicked, this, [this] { btncloseClick(); });
    connect(btnexpand, &QToolButton::clicked, this, [this] { btnexpandClick(); });
    connect(splLeft, &QSplitter::splitterMoved, this, [this] { splLeftMoved(); });
}

// Closing swaps in the expand button, 12 pixels wide with a 10 pixel handle; with the panel open
// the figures are 9 and 7.
void TfrmSingleInstr::btncloseClick()
{
    pnlHqModle->hide();
    btnclose->hide();
    btnexpand->show();
    SetSplitterWidths(12, 10);
}

// Reopens the panel at all but 600 pixels of the form's width: 800 on a form 1400 wide. On a form
// narrower than 600, SetQuoteWidth cuts the negative figure to 0.
void TfrmSingleInstr::btnexpandClick()
{
    pnlHqModle->show();
    btnexpand->hide();
    btnclose->show();
    SetSplitterWidths(9, 7);
    SetQuoteWidth(width() - 600);
}

void TfrmSingleInstr::SetSplitterWidths(int Buttons, int Splitter)
{
    pnlSplitButtons->setFixedWidth(Buttons);
    for (QToolButton* b : {btnclose, btnexpand})
        b->setFixedWidth(Buttons);
    splLeft->setHandleWidth(Splitter);
}

void TfrmSingleInstr::PriceLabelClicked(QLabel* Label)
{
    // A placeholder or a price of 0 is not taken over. The focus goes to the price so that leaving
    // the field runs edtPriceValidate on the new figure.
    if (Label && Label->text() != kNoFigure && StrToFloatNoComma(Label->text()) > 0) {
        edtPrice->setText(Label->text());
        priceChanged_ = true;
        edtPrice->setFocus();
    }
}

void TfrmSingleInstr::VolumeLabelClicked(QLabel* Label)
{
    if (Label && !Label->text().isEmpty()) {
        // Label volumes count lots: 12 with a lot size of 100 enters 1200. lotSize_ is filled
        // along with the default price, and BcStockCodeValidate raises it to at least 1.
        edtAmount->setText(QString::number(qint64(StrToFloatNoComma(Label->text())) * lotSize_));
        edtAmount->setFocus();
    }
}

void TfrmSingleInstr::SetQuoteWidth(int Width)
{
    const int hq = std::max(0, Width);
    // These are weights more than exact widths: QSplitter fits them to the room it has, so their
    // sum may exceed the form.
    splLeft->setSizes({hq, pnlSplitButtons->width(), std::max(0, width() - hq)});
}

// Dragged narrower than 5 pixels, the panel closes as its button would.
void TfrmSingleInstr::splLeftMoved()
{
    // The hidden test keeps a panel that is already closed from being closed again on further
    // moves.
    if (!pnlHqModle->isHidden() && splLeft->sizes().value(0) < 5)
        btncloseClick();
}

// Settles the look first, then fills pickers and defaults under one TChain, in the order they
// depend on each other: accounts before units, target types before their lock, and the quote panel
// at the end.
void TfrmSingleInstr::FormCreate()
{
    if (IsDialog()) {
        setObjectName(QStringLiteral("frmSingleInstrModel"));
        SetCaption(QStringLiteral("单笔指令"));
        // The strip is a local of setupUi, so it is found by its object name. The dialog does not
        // create unitStock_, which is why its users test the pointer first.
        for (QWidget* w :
             std::initializer_list<QWidget*>{pnlHqModle, pnlSplitButtons, pnlUnitStock, btnRiskCheck, pnlButAmount,
                                             sbSetParam, findChild<QWidget*>(QStringLiteral("pnlStrip"))})
            w->hide();
        // Balances are plain text here: whatever is written keeps its own digits, no separators.
        edtBalance->SetKind(TKwEditKind::keString);
        edtParBalance->SetKind(TKwEditKind::keString);
    } else {
        unitStock_ = new TfrmUnitStockForInstr(this);
        EmbedFormInTab(unitStock_, pnlUnitStock);
        unitStock_->SetOnRowChosen([this](int AssetId, const QString& InterCode) { PositionRowChosen(AssetId, InterCode); });
        unitStock_->SetFooterCaption(QStringLiteral("vc_report_code"), QStringLiteral("持仓汇总:"));
    }
    TChain chain(chaining_);
    beginDate_ = orders::GetServerDateNum();
    ServerDate = EndDateDefault = beginDate_;
    kwEndDate->setDate(GetSystemDateTime().date());
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{fmFund, cboTargetType, BcTradeOp1})
        p->RefreshItems();
    // The complete lists are kept because fmEntrustDirectionValidate filters the picker by
    // direction. Starting from a filtered list, a type dropped once would not come back.
    targetItems_ = cboTargetType->Items();
    targetCodes_.clear();
    for (const QString& item : targetItems_)
        targetCodes_ << GetSeparatedItem(item, 0, QLatin1Char('|'));
    // The operator himself is the default trader only when he is not the first anyway.
    QString me;
    GetOperatorNo(me);
    const QStringList traders = BcTradeOp1->Items();
    for (int i = 1; i < traders.size(); ++i)
        if (GetSeparatedItem(traders.at(i), 0, QLatin1Char('|')) == me.trimmed())
            BcTradeOp1->SetItemIndex(i);
    if (BcTradeOp1->ItemIndex() < 0 && !traders.isEmpty())
        BcTradeOp1->SetItemIndex(0);
    BcTradeOp1Refresh();
    if (!fmFund->Items().isEmpty()) {
        fmFund->SetItemIndex(0);
        // The account step is called by hand, since its change event is silenced here; it fills
        // units, combi and traders.
        fmFundValidate();
    }
    if (!cboTargetType->Items().isEmpty())
        cboTargetType->SetItemIndex(0);
    ApplyTargetTypeLock();
    chkIsNextDay->setChecked(false);
    LoadUserParameters();
    // The remark starts locked, matching the button's caption, so the first press frees it.
    // RestoreLocks relies on that when it presses sbSummary.
    edtSummary->SetReadOnly(true);
    sbSummary->setText(kLocked);
    ApplyRemarkLook();
    ResetStrip();
    if (!IsDialog())
        SetupQuotePanel();
}

void TfrmSingleInstr::SetupQuotePanel()
{
    // The first two callbacks set a narrow quote width of 235 and a wide one of all but 600; the
    // other two bring clicks on price and volume labels back into the entry. The result is tested
    // for null before each use in this class.
    trend_ = EmbedTrendForm(
        this, pnlHqModle, [this] { SetQuoteWidth(235); }, [this] { SetQuoteWidth(width() - 600); },
        [this](QLabel* l) { PriceLabelClicked(l); }, [this](QLabel* l) { VolumeLabelClicked(l); });
    QString mode;
    ReadMainLayoutValue(lockSection_, QStringLiteral("FHqMode"), QStringLiteral("1"), mode);
    hqMode_ = IntOr(mode, 1);
    hqWidth_ = KeptQuoteWidth(lockSection_);
    if (trend_)
        trend_->SetShowMode(hqMode_);
    // Applied after the mode, so the width kept for this form is the one that stands.
    SetQuoteWidth(hqWidth_);
}

void TfrmSingleInstr::FormDestroy()
{
    ReleaseQuotePanel(trend_, pnlHqModle, lockSection_);
}

// The quote panel is released while the members still exist. The children die later, in the
// QWidget destructor, when a handler of this form would touch members already gone, so their
// connections to it are cut here.
TfrmSingleInstr::~TfrmSingleInstr()
{
    FormDestroy();
    // A focused edit going down with its parent still says it was left: not to this form any more.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// There are three outcomes. Unless SetItems is "1" the picker keeps the state it has. With it,
// cboSetItems "3" frees the type and enables its lock, and another value fixes the type and
// disables the lock button.
void TfrmSingleInstr::ApplyTargetTypeLock()
{
    const QString section = QStringLiteral("Instruction_Direct");
    if (OperatorSetting(section, QStringLiteral("SetItems"), QString()) != QLatin1String("1"))
        return;
    const bool free = OperatorSetting(section, QStringLiteral("cboSetItems"), QString()) == QLatin1String("3");
    sbTargetType->setEnabled(free);
    sbTargetType->setText(free ? kFree : kLocked);
    cboTargetType->SetReadOnly(!free);
}

// Runs at creation and again after the settings dialog closes. Defaults stand in for missing
// numbers: 1 for the risk focus, 20 for the page size. The last two settings belong to the
// position list, which the dialog look does not have.
void TfrmSingleInstr::LoadUserParameters()
{
    secConfirm_ = GetSecConfirm();
    resConfirm_ = GetResConfirm();
    autoUnit_ = GetMountAutoSet();
    const QString section = QStringLiteral("Instruction_Direct");
    riskButtonFocus_ = IntOr(OperatorSetting(section, QStringLiteral("RiskBtnFocus"), QStringLiteral("1")), 1);
    if (!unitStock_)
        return;
    unitStock_->SetPageSize(IntOr(OperatorSetting(section, QStringLiteral("cbbUnitStockPageSize"), QString()), 20));
    unitStock_->SetShowZeroAmount(OperatorSetting(section, QStringLiteral("chkShowZeroAmountStock"), QString()) ==
                                  QLatin1String("1"));
}

void TfrmSingleInstr::F5Execute()
{
    if (unitStock_)
        unitStock_->Refresh();
}

void TfrmSingleInstr::sbSetParamClick()
{
    {
        // The inner scope destroys the dialog before the settings are read again. The reload runs
        // whether it was confirmed or cancelled.
        TfrmParamSettingSingleInstr dialog;
        dialog.exec();
    }
    LoadUserParameters();
}

void TfrmSingleInstr::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // A form can be shown many times, but fitting rows and restoring locks must run once, or a
    // later show would replace what the operator has entered since.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TfrmSingleInstr::FormShow()
{
    // Rows are fitted first because RestoreLocks judges by their visibility whether account and
    // unit still need restoring.
    FitRows();
    // A modify's own account, unit, security, direction and end date are never replaced by
    // what another entry locked.
    if (!ModifyMode)
        RestoreLocks();
}

// Rows the account mode, the operator's accounts and the system parameters leave out.
void TfrmSingleInstr::FitRows()
{
    TChain chain(chaining_);
    if (GetCompanyAccountMode() == 1) {
        bcasset->hide();
        btnLockAsset->hide();
    }
    // With one account there is nothing to choose, so it is selected and its row hidden. The test
    // for a single unit sits inside this case, as another account could have several.
    if (fmFund->Items().size() == 1) {
        if (!ModifyMode)
            fmFund->SetItemIndex(0);
        fmFund->hide();
        btnLockAccount->hide();
        if (bcasset->Items().size() == 1) {
            if (!ModifyMode)
                fmFundValidate();
            bcasset->hide();
            btnLockAsset->hide();
        }
    }
    if (!ModifyMode)
        kwEndDate->setDate(GetSystemDateTime().date());
    // With the defaults, "0" for the trader and "1" for the end date, both rows stay.
    // CollectValues reports a hidden row as not shown, and BtnYesClick then works out the end date
    // itself.
    const bool noTrader = GetSysParameterText(70014, QStringLiteral("0")) == QLatin1String("1");
    const bool noEndDate = GetSysParameterText(60513, QStringLiteral("1")) == QLatin1String("0");
    // Only hidden here: a modify has hidden the end date's lock and, in the scheme wording, the trader.
    if (noTrader)
        for (QWidget* w : std::initializer_list<QWidget*>{lblOpNo, BcTradeOp1, btnOpNo})
            w->hide();
    if (noEndDate)
        for (QWidget* w : std::initializer_list<QWidget*>{lbl1, kwEndDate, btnLockEndDate})
            w->hide();
    // This is the state eventFilter returns to when the mouse leaves: the first quick button
    // alone.
    btnAmount2->hide();
    btnAmount3->hide();
    // Measured now that the skin has set the fonts.
    AlignLabelAndFieldColumns(static_cast<QGridLayout*>(pnlBaseInput->layout()),
                              static_cast<QGridLayout*>(pnlother->layout()));
    ArrangeRows();
}

void TfrmSingleInstr::ResetStrip()
{
    const QString captions[] = {QStringLiteral("涨停"),     QStringLiteral("跌停"),     QStringLiteral("可用金额"),
                                QStringLiteral("可买数量"), QStringLiteral("可卖数量"), QString()};
    // Five pairs get a placeholder; the sixth stays blank until a bond's interest or the currency
    // of market "H" claims it. captions must hold an entry for each pair that kStripLabels allows.
    for (int pair = 0; pair < kStripLabels / 2; ++pair)
        SetStripPair(pair, captions[pair], pair < 5 ? kNoFigure : QString(), kRed);
}

// Pair 0 and 1 are the quote panel's rows 1 and 2, each with caption and figure; the others
// take two rows there, the caption above the figure.
void TfrmSingleInstr::SetStripPair(int Pair, const QString& Caption, const QString& Figure, const QColor& Colour)
{
    lblHq[2 * Pair]->setText(Caption);
    lblHq[2 * Pair + 1]->setText(Figure);
    QPalette p = lblHq[2 * Pair + 1]->palette();
    p.setColor(QPalette::WindowText, Colour);
    lblHq[2 * Pair + 1]->setPalette(p);
    if (!trend_)
        return;
    // Worked through, pair 2 goes to the quote panel's rows 3 and 4, and pair 5 to rows 9 and 10.
    if (Pair < 2) {
        trend_->SetQuoteField(Pair + 1, Caption, Figure, 0, Colour, 1);
    } else {
        trend_->SetQuoteField(2 * Pair - 1, Caption, QString(), 0, kGreen, 1);
        trend_->SetQuoteField(2 * Pair, QString(), Figure, 0, Colour, 1);
    }
}
QString TfrmSingleInstr::StripText(int Row) const
{
    // Row counts from 1, as in the quote panel: row 1 is the first label. Outside the range the
    // answer is an empty string.
    return Row >= 1 && Row <= kStripLabels ? lblHq[Row - 1]->text() : QString();
}
// The account step: refills the units, limits the markets of the security picker, moves the end
// date and then runs the unit step. It takes its own TChain because FitRows, RestoreLocks and
// PositionRowChosen call it directly and not through the change event.
bool TfrmSingleInstr::fmFundValidate()
{
    TChain chain(chaining_);
    // Another account: the locked security may not trade there.
    if (IsLocked(btnLockStockCode))
        ReleaseLock(btnLockStockCode);
    bcasset->FundIds = fmFund->GetValue();
    bcasset->RefreshItems();
    if (!bcasset->Items().isEmpty())
        bcasset->SetItemIndex(0);
    int fundId = fmFund->GetAsInteger();
    QString markets;
    int businessDate = 0;
    {
        // The values are copied out while the cache reference is held, and the reference ends
        // before the pickers are touched. An unknown account leaves the markets empty and the date
        // 0.
        TMemStoreRef<IFundInfo> funds("FundInfo");
        if (const RFundinfo* f = funds->GetFund(fundId)) {
            markets = CacheText(f->Markets);
            businessDate = f->BusinessDate;
        }
    }
    BcStockCode->SetMarketLimit(orders::IntersectMarketCodes(orders::JoinCharsWithComma(markets), QStringLiteral("12H")));
    // isVisibleTo asks about the row and not the window, so it also answers correctly before the
    // form is shown. A hidden or disabled date field keeps its date.
    if (kwEndDate->isVisibleTo(this) && businessDate > 0 && kwEndDate->isEnabled())
        kwEndDate->setDate(DateFromInt(businessDate));
    // An account without units passes here, as there is no unit step to run.
    return bcasset->Items().isEmpty() || bcassetValidate();
}
// The unit step: finds the unit's default combi and the traders for it. The combi matters beyond
// its hidden picker, since it keys the queries for available amounts, and edtPriceValidate refuses
// to go on without one.
bool TfrmSingleInstr::bcassetValidate()
{
    TChain chain(chaining_);
    // Only traders who may trade this unit receive the instruction.
    if (!ChooseUnitCombiAndTraders(BcCombi1, BcTradeOp1, fmFund->GetValue(), bcasset->GetValue())) {
        ShowMessageBox(QStringLiteral("该单元未设置默认组合，不能下达个股") + Word() + QStringLiteral("！"));
        return false;
    }
    BcTradeOp1Refresh();
    if (BcTradeOp1->ItemIndex() < 0) {
        if (IsLocked(btnOpNo))
            ReleaseLock(btnOpNo);
        if (!BcTradeOp1->Items().isEmpty())
            BcTradeOp1->SetItemIndex(0);
    }
    return true;
}

// With parameter 70012 at "1" the operator is taken off the list of traders. The choice is read
// before SetItems and set again after it; had he himself been chosen, it finds no entry and the
// first remaining trader is taken below.
void TfrmSingleInstr::BcTradeOp1Refresh()
{
    if (GetSysParameterText(70012, QStringLiteral("0")) == QLatin1String("1")) {
        QString me;
        GetOperatorNo(me);
        const QString chosen = BcTradeOp1->GetValue();
        QStringList items = BcTradeOp1->Items();
        const auto mine = [&me](const QString& item) { return GetSeparatedItem(item, 0, QLatin1Char('|')) == me.trimmed(); };
        if (std::any_of(items.cbegin(), items.cend(), mine)) {
            items.erase(std::remove_if(items.begin(), items.end(), mine), items.end());
            BcTradeOp1->SetItems(items);
            BcTradeOp1->SetValue(chosen);
        }
    }
    if (!BcTradeOp1->Items().isEmpty() && BcTradeOp1->ItemIndex() < 0)
        BcTradeOp1->SetItemIndex(0);
}
// The security step: cache data, units, directions, price step, quote, target type, strip and at
// last the direction step. The order matters, as later calls read members that earlier ones set. A
// false result means the security is not accepted.
bool TfrmSingleInstr::BcStockCodeValidate()
{
    TChain chain(chaining_);
    const QString code = BcStockCode->GetInterCode();
    if (code.isEmpty()) {
        ShowMessageBox(QStringLiteral("证券代码不存在!"));
        return false;
    }
    // Copied out of the cache block so that the question below is asked after the cache reference
    // has been released.
    QString stopFlag;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks->GetStock(code);
        if (!s) {
            ShowMessageBox(QStringLiteral("证券代码不存在!"));
            return false;
        }
        interCode_ = code;
        market_ = CacheText(s->Market);
        stockType_ = CacheText(s->StockType);
        assetClass_ = CacheText(s->AssetClass);
        reportCode_ = CacheText(s->ReportCode);
        stockName_ = CacheText(s->Name);
        currency_ = CacheText(s->Currency);
        buyUnit_ = s->BuyUnit;
        sellUnit_ = s->SellUnit;
        // A limit whose check flag is 0 is stored as 0, which FillLimitRows shows as a dash.
        limitUp_ = s->UpLimitCheck != 0 ? s->UpLimitPrice : 0;
        limitDown_ = s->DownLimitCheck != 0 ? s->DownLimitPrice : 0;
        // Without a reference price the last price stands in. CheckAvailability falls back on this
        // figure when neither an entered price nor a quote is at hand.
        refPrice_ = s->RefPrice > 0 ? s->RefPrice : s->LastPrice;
        stopFlag = CacheText(s->StopFlag);
    }
    if (stopFlag == QLatin1String("1") && !ShowYesNoBox(2, QStringLiteral("该证券已停牌，要继续么？"))) {
        // Declining clears the whole entry, not just the security, as far as the locks allow.
        btnNoClick();
        return false;
    }
    if (currency_.isEmpty())
        currency_ = QStringLiteral("CNY");
    // Must come before ConfirmCorpActionInfo, which tests the typeClass_ set in here.
    ShowUnits();
    availableBalance_ = t0Balance_ = availableAmount_ = heldAmount_ = 0;
    const QString asset = bcasset->GetValue();
    // The directions are reloaded when unit, stock type or market differs from last time;
    // otherwise the list and the operator's choice are kept. The three are noted further down,
    // after a list was found, so an attempt without directions loads them again next time.
    if (asset != lastAsset_ || stockType_ != lastStockType_ || market_ != lastMarket_) {
        fmEntrustDirection->InterCode = interCode_;
        fmEntrustDirection->CombiId = BcCombi1->GetValue();
        fmEntrustDirection->RefreshItems();
        if (fmEntrustDirection->Items().isEmpty()) {
            ShowMessageBox(QStringLiteral("该证券类别无相关委托方向的权限！"));
            return false;
        }
        const bool remember = OperatorSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("RememberDirection"),
                                              QString()) == QLatin1String("1");
        // The first direction is the base choice. A remembered one replaces it if the list offers
        // it; if not, the index falls to -1 and the first is taken again.
        fmEntrustDirection->SetItemIndex(0);
        if (remember && lastDirection_ != QLatin1String("0"))
            fmEntrustDirection->SetValue(lastDirection_);
        if (fmEntrustDirection->ItemIndex() < 0)
            fmEntrustDirection->SetItemIndex(0);
        lastAsset_ = asset;
        lastStockType_ = stockType_;
        lastMarket_ = market_;
        // A locked direction of another kind of security is released and asked again once.
        if (IsLocked(btnLockEntrustDir)) {
            ReleaseLock(btnLockEntrustDir);
            // Read at the end of this method, which then skips the direction step, and cleared by
            // fmEntrustDirectionValidate, which returns false that one time.
            suppressDirectionCheck_ = true;
        }
    }
    if (!ConfirmCorpActionInfo())
        return false;
    {
        TMemStoreRef<IPriceInterval> ticks("Priceinterval");
        tick_ = ticks->GetPriceStep(market_, stockType_, refPrice_, 0);
    }
    edtPrice->SetNumericPrec(TSingleInstrEntry::PriceDecimals(tick_));
    if (interCode_ != lastQuoteCode_) {
        try {
            if (trend_)
                trend_->ResSetTrend(market_, reportCode_, stockName_, ServerNow(), QString::number(tick_, 'g', 15));
            // Called for the lot size it writes to lotSize_; the price it returns is not used
            // here.
            int requestId = -999;
            orders::FetchEntrustDefaultPrice(requestId, market_, fmEntrustDirection->GetValue(), interCode_, lotSize_);
        } catch (const std::exception&) {
            // no quote: the form goes on with the cached figures
        }
        if (lotSize_ < 1)
            lotSize_ = 1;
        // Noted even when no quote came, so validating the same security again does not ask a
        // second time.
        lastQuoteCode_ = interCode_;
    }
    cboTargetTypeChange();
    // The strip is cleared first because the calls after it write their own pairs: bond interest
    // 5, available balance 2, limits 0 and 1, and for market "H" the currency in 5.
    ResetStrip();
    if (!FillBondRows())
        return false;
    QueryAvailableBalance();
    FillLimitRows();
    DrawTradePoints();
    if (suppressDirectionCheck_)
        return true;
    return fmEntrustDirectionValidate();
}

// Amounts in the stock type's unit, balances and prices in the currency's.
void TfrmSingleInstr::ShowUnits()
{
    QString amountUnit;
    // This and balanceUnit_ are emptied first, so a security or currency missing from the cache
    // does not inherit the previous one's. The captions then fall back to 股 and 元.
    typeClass_.clear();
    {
        TMemStoreRef<IStockType> types("StockType");
        if (const RStocktype* t = types->GetStockType(market_, stockType_)) {
            amountUnit = CacheText(t->AmountUnit);
            typeClass_ = CacheText(t->Class);
        }
    }
    balanceUnit_.clear();
    {
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        if (currencies.get())
            currencies->GetCurrencyUnit(currency_, balanceUnit_);
    }
    if (balanceUnit_.isEmpty())
        balanceUnit_ = QStringLiteral("元");
    stxAmountUnit->setText(amountUnit.isEmpty() ? QStringLiteral("股") : amountUnit);
    stxBalanceUnit->setText(balanceUnit_);
    SetPriceUnitCaption();
}

// Repo prices are rates.
void TfrmSingleInstr::SetPriceUnitCaption()
{
    const QString dir = Direction();
    stxPriceUnit1->setText(dir == QLatin1String("5") || dir == QLatin1String("6") ? QStringLiteral("%") : balanceUnit_);
}

bool TfrmSingleInstr::ConfirmCorpActionInfo()
{
    // The question concerns type class "h" with parameter 60101 at "1". The record is looked up
    // first, so the operator is asked just when it is missing.
    if (typeClass_ != QLatin1String("h") || GetSysParameterText(60101, QStringLiteral("0")) != QLatin1String("1"))
        return true;
    return orders::HasCorpAction433(interCode_) || ShowYesNoBox(1, QStringLiteral("需要维护公司行为信息，是否继续？"));
}

// Rows 9 and 10: a bond's interest per hundred, the currency of market "H", else empty.
bool TfrmSingleInstr::FillBondRows()
{
    // Reset first, so that a share entered after a bond carries no interest into the amounts.
    interestForAmount_ = interestForInstruction_ = 0;
    if (assetClass_ != QLatin1String("3")) {
        edtBalance->SetCaption(Word() + QStringLiteral("金额"));
        return true;
    }
    if (orders::ConfirmBondEndDate(interCode_, beginDate_, 1))
        return false;
    edtBalance->SetCaption(QStringLiteral("全价金额"));
    double netPriceInterest = 0;
    double interest = 0;
    orders::GetBondInterestPair(netPriceInterest, interest, interCode_);
    // The first figure alone is used here. QueryAvailableAmount fetches the pair again and fills
    // interestForInstruction_ as well.
    interestForAmount_ = netPriceInterest;
    if (netPriceInterest != 0)
        SetStripPair(5, QStringLiteral("百元债券利息"), FormatFloatMask(netPriceInterest, u"#,##0.0000"), kRed);
    return true;
}

void TfrmSingleInstr::FillLimitRows()
{
    // Market "H" shows no price limits: the first two pairs carry the price step and the lot size.
    // The step is taken at the live quote if there is one, and may differ from tick_, which rests
    // on the reference price.
    if (market_ == QLatin1String("H")) {
        QString currencyName;
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        if (currencies.get())
            currencies->GetCurrencyName(currency_, currencyName);
        SetStripPair(5, QStringLiteral("币种"), currencyName, kRed);
        SetStripPair(1, QStringLiteral("每手"), QString::number(lotSize_), kRed);
        const double quote = QuotePrice();
        double tick = tick_;
        {
            TMemStoreRef<IPriceInterval> ticks("Priceinterval");
            if (quote > 0)
                tick = ticks->GetPriceStep(market_, stockType_, quote, 0);
        }
        SetStripPair(0, QStringLiteral("价位"), orders::FormatWithSameDecimals(tick, tick), kRed);
    } else {
        // A limit of 0 means none and shows as dashes, as does asset class "6" whatever its
        // figures. A limit of 12.3 shows as 12.300.
        const auto shown = [](double price) { return price > 0 ? FormatFloatMask(price, u"#,##0.000") : kNoFigure; };
        const bool noLimits = assetClass_ == QLatin1String("6");
        SetStripPair(0, QStringLiteral("涨停"), noLimits ? kNoFigure : shown(limitUp_), kRed);
        SetStripPair(1, QStringLiteral("跌停"), noLimits ? kNoFigure : shown(limitDown_), kGreen);
    }
}

// The day's deals of the security as points on the chart: buys kind 0, the rest kind 1.
void TfrmSingleInstr::DrawTradePoints()
{
    if (!trend_)
        return;
    std::vector<TPPointValue> points;
    try {
        QStringList deals;
        {
            TMemStoreRef<IRealdeal> cache("Realdeal");
            if (cache.get())
                cache->FillStockDeals(deals, interCode_);
        }
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        for (const QString& line : deals) {
            // The fields of a deal line are volume, price, direction and time, in this order;
            // shorter lines are skipped.
            const QStringList f = line.split(QLatin1Char('|'));
            if (f.size() < 4)
                continue;
            TPPointValue point;
            // The time is one number of hours and minutes: 935 splits into 9 and 35 and is drawn
            // at 09:35. Without a usable number the deal is put at 15:00.
            const int hhmm = IntOr(f.at(3), 1500);
            point.Time =
                QStringLiteral("%1:%2").arg(hhmm / 100, 2, 10, QLatin1Char('0')).arg(hhmm % 100, 2, 10, QLatin1Char('0'));
            point.Volume = IntOr(f.at(0), 0);
            point.Price = StrToFloatNoComma(f.at(1));
            const REntrustDirection* d = dirs->GetDirection(market_, f.at(2));
            // A direction that the cache does not know is drawn as kind 1.
            point.Direction = d && CacheText(d->BuyFlag) == QLatin1String("1") ? 0 : 1;
            points.push_back(point);
        }
        trend_->DrawTradePoints(points);
    } catch (const std::exception&) {
        // the chart goes on without the points
    }
}
QString TfrmSingleInstr::Direction() const
{
    return fmEntrustDirection->GetValue();
}

double TfrmSingleInstr::Price() const
{
    return Number(edtPrice);
}

// Fetches both balances and lets the deal flag choose: "0" takes t0, another value tn. It has to
// run before QueryAvailableAmount, which works out the buyable amount from availableBalance_. The
// direction plays no part, so a change of direction does not repeat it.
void TfrmSingleInstr::QueryAvailableBalance()
{
    QString unused;
    orders::GetDealConfigFlags(QStringLiteral("1"), market_, stockType_, balanceFlag_, unused);
    double t0 = 0;
    double tn = 0;
    QString error;
    orders::GetInstrEnableBalances(market_, fmFund->GetAsInteger(), bcasset->GetAsInteger(), currency_,
                                   ModifiedInstructionNo, t0, tn, error);
    t0Balance_ = t0;
    availableBalance_ = balanceFlag_ == QLatin1String("0") ? t0 : tn;
    SetStripPair(2, QStringLiteral("可用金额"), QString::number(availableBalance_, 'f', 2), kRed);
}

// Without the quote library or a reply the strip goes on without a quote price.
double TfrmSingleInstr::QuotePrice() const
{
    try {
        return orders::FetchQuotePrice(market_, reportCode_);
    } catch (const std::exception&) {
        return 0;
    }
}

// The dialog prices what may be bought at the side the direction meets, as an entrust would.
double TfrmSingleInstr::BuyablePrice()
{
    // A tab asks for the plain quote. The dialog's call also writes lotSize_, which is why this
    // method cannot be const.
    if (!IsDialog())
        return QuotePrice();
    try {
        int requestId = -999;
        return orders::FetchEntrustDefaultPrice(requestId, market_, Direction(), interCode_, lotSize_);
    } catch (const std::exception&) {
        return 0;
    }
}

// Refreshes the buyable and sellable figures for the present direction, combi and price.
// edtPriceValidate runs it after accepting a price, so a new security or direction gets here by
// way of the price step.
void TfrmSingleInstr::QueryAvailableAmount()
{
    QString unused;
    orders::GetDealConfigFlags(QStringLiteral("1"), market_, stockType_, unused, amountFlag_);
    const QString dir = Direction();
    orders::QIN_AMOUNT in;
    in.c_entrust_direction = dir;
    in.l_basecombi_id = BcCombi1->GetAsInteger();
    in.vc_inter_code = interCode_;
    in.vc_query_type = QStringLiteral("INSTRENABLE");
    in.l_daily_instruction_no = ModifiedInstructionNo;
    orders::TAmountOutArray outs;
    // Zeroed first: if the query fails or brings no matching row, the form shows nothing available
    // and not the figures of the previous security.
    availableAmount_ = heldAmount_ = 0;
    if (orders::QueryEnableAmounts({&in}, outs))
        for (const auto& o : outs)
            if (o->l_basecombi_id == in.l_basecombi_id && o->vc_inter_code == in.vc_inter_code) {
                availableAmount_ = amountFlag_ == QLatin1String("1") ? o->l_tn_amount : o->l_t0_amount;
                heldAmount_ = o->l_hold_amount;
            }
    // Interest applies to stock category 2; for the rest both figures stay at the 0 set here.
    interestForAmount_ = interestForInstruction_ = 0;
    if (orders::GetStockCategory(interCode_) == 2) {
        double netPriceInterest = 0;
        orders::GetBondInterestPair(netPriceInterest, interestForInstruction_, interCode_);
        interestForAmount_ = netPriceInterest;
    }
    const bool pledge = dir == QLatin1String("T") || dir == QLatin1String("U");
    // Outside the pledge directions the available amount is what can be sold, while the buyable
    // one is worked out from balance, price, interest and buying unit.
    if (!pledge) {
        sellableText_ = FormatFloatMask(availableAmount_, u"#,##0");
        buyableText_ = TSingleInstrEntry::BuyableAmountText(availableBalance_, Price(), BuyablePrice(), interestForAmount_,
                                                            buyUnit_, orders::GetStockCategory(interCode_));
        SetStripPair(3, QStringLiteral("可买数量"), buyableText_, kRed);
        SetStripPair(4, QStringLiteral("可卖数量"), sellableText_, kGreen);
        return;
    }
    const QString amount = FormatFloatMask(availableAmount_, u"#,##0");
    // For "T" an available amount of 500 becomes the returnable text, the pledgeable text starts
    // at 0, and QueryPledgeAmount then overwrites the pledgeable one. "U" works the other way
    // round.
    buyableText_ = dir == QLatin1String("T") ? amount : QStringLiteral("0");
    sellableText_ = dir == QLatin1String("T") ? QStringLiteral("0") : amount;
    QueryPledgeAmount(dir);
    SetStripPair(3, QStringLiteral("可转回数量"), buyableText_, kRed);
    SetStripPair(4, QStringLiteral("可质押数量"), sellableText_, kGreen);
}

void TfrmSingleInstr::QueryPledgeAmount(const QString& Direction)
{
    QString unused, flag;
    orders::GetDealConfigFlags(Direction, market_, stockType_, unused, flag);
    double t0 = 0;
    double tn = 0;
    QString error;
    orders::GetInstrEnableAmounts(BcCombi1->GetAsInteger(), interCode_, QString(), QString(), Direction,
                                  ModifiedInstructionNo, t0, tn, error);
    // Leaves the "0" that the caller has put in place for this direction.
    if (!error.isEmpty())
        return;
    const QString text = FormatFloatMask(flag == QLatin1String("1") ? t0 : tn, u"#,##0");
    (Direction == QLatin1String("T") ? sellableText_ : buyableText_) = text;
}

// Pledge directions show the bond's pledge ratio instead of the limits; without one the
// operator decides.
bool TfrmSingleInstr::FillPledgeRows(const QString& Direction)
{
    if (Direction != QLatin1String("T") && Direction != QLatin1String("U")) {
        // Leaving a pledge direction has to bring back the limits in the pairs that the ratio had
        // taken over.
        FillLimitRows();
        return true;
    }
    const double ratio = PledgeRatioOf(interCode_, beginDate_);
    if (ratio <= 0 && !ShowYesNoBox(1, QStringLiteral("未维护质押券比例,是否继续？")))
        return false;
    SetStripPair(0, QStringLiteral("质押比率"), QString(), kRed);
    // The ratio goes into the caption of pair 1 with no figure beside it: 70 reads as 70%.
    SetStripPair(1, QString::number(ratio, 'g', 10) + QStringLiteral("%"), QString(), kRed);
    return true;
}
// The direction step: price caption, decimals, target types, default price and strip, then the
// price step, which refreshes the amounts. Until a security is accepted there is nothing to check
// and it succeeds.
bool TfrmSingleInstr::fmEntrustDirectionValidate()
{
    TChain chain(chaining_);
    if (suppressDirectionCheck_) {
        suppressDirectionCheck_ = false;
        return false;
    }
    if (interCode_.isEmpty())
        return true;
    const QString dir = Direction();
    SetPriceUnitCaption();
    edtRealPrice->clear();
    if (const int decimals = TSingleInstrEntry::ParAmountDecimals(dir, stockType_); decimals > 0)
        edtParAmount->SetNumericPrec(decimals);
    // A fixed price closes the field to typing and focus; ResetEntry opens it again.
    const bool fixed = TSingleInstrEntry::IsPriceFixed(dir, market_);
    edtPrice->setReadOnly(fixed);
    edtPrice->setEnabled(!fixed);
    // Filtering starts from the complete lists kept by FormCreate. The chosen type is put back if
    // the direction still allows it, else the first allowed one is taken, and cboTargetTypeChange
    // brings the ratio and amount fields in line.
    if (dir != lastDirection_) {
        const QString chosen = cboTargetType->GetValue();
        const QStringList kept = TSingleInstrEntry::PruneTargetTypes(targetCodes_, dir, GetCompanyAccountMode());
        QStringList items;
        for (const QString& item : targetItems_)
            if (kept.contains(GetSeparatedItem(item, 0, QLatin1Char('|'))))
                items << item;
        cboTargetType->SetItems(items);
        cboTargetType->SetValue(chosen);
        if (cboTargetType->ItemIndex() < 0 && !items.isEmpty())
            cboTargetType->SetItemIndex(0);
        cboTargetTypeChange();
    }
    bool hasBond = false;
    double bondPrice = 0;
    // Direction "B" alone looks up the bond's own price; for the others DefaultPriceFor is told
    // there is none.
    if (dir == QLatin1String("B")) {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        if (const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(interCode_) : nullptr) {
            hasBond = true;
            bondPrice = b->Price;
        }
    }
    const TDefaultPrice price = TSingleInstrEntry::DefaultPriceFor(dir, market_, hasBond, bondPrice);
    // Declining stops the step before the price text or the strip is changed.
    if (price.Kind == TDefaultPrice::AskBond && !ShowYesNoBox(1, price.Text))
        return false;
    if (price.Kind == TDefaultPrice::Set)
        edtPrice->setText(price.Text);
    if (!FillPledgeRows(dir))
        return false;
    // Cleared so that CheckPriceLimits is not told of a freshly typed price when the price step
    // runs next.
    priceChanged_ = false;
    return edtPriceValidate();
}

void TfrmSingleInstr::cboTargetTypeChange()
{
    // With type "1" the operator enters the amount; with another type he enters a ratio and the
    // amount is computed. One of the two fields is writable at a time.
    const bool byAmount = cboTargetType->GetValue() == QLatin1String("1");
    edtRatio->setReadOnly(byAmount);
    edtRatio->setVisible(!byAmount);
    lblRatio->setVisible(!byAmount);
    stxRatioUnit->setVisible(!byAmount);
    // An empty label means there is no ratio wording for the type, and the earlier texts stay.
    if (const TSingleInstrEntry::TRatioCaption ratio = TSingleInstrEntry::RatioCaption(cboTargetType->GetValue());
        !ratio.Label.isEmpty()) {
        lblRatio->setText(ratio.Label);
        edtRatio->SetCaption(ratio.Caption);
    }
    edtAmount->setReadOnly(!byAmount);
    edtParAmount->setReadOnly(!byAmount);
    edtParBalance->setReadOnly(true);
    // Switching to a ratio clears the figures left from before, so that an old amount is not taken
    // for a computed one.
    if (!byAmount)
        for (TKwEdit* e : {edtAmount, edtBalance, edtParAmount, edtParBalance})
            e->clear();
    // A shown dialog makes room for the ratio, or gives it back.
    if (isVisible())
        ArrangeRows();
}

// The price step. An empty field counts as 0. Limits come first, then the price step size, then
// the figures that depend on the price. A failure in the first two puts the focus back on the
// field.
bool TfrmSingleInstr::edtPriceValidate()
{
    if (edtPrice->text().trimmed().isEmpty())
        edtPrice->setText(QStringLiteral("0"));
    const double price = Price();
    const TEntryVerdict limits = entry_.CheckPriceLimits(price, priceChanged_, Direction(), assetClass_, limitUp_,
                                                         limitDown_, tick_, GetSysParameterText(10124, QStringLiteral("1")));
    if (limits.Kind == TEntryVerdict::Refuse || (limits.Kind == TEntryVerdict::Ask && !ShowYesNoBox(2, limits.Message))) {
        // A refusal still needs its message; for a question the box has been shown already.
        if (limits.Kind == TEntryVerdict::Refuse)
            ShowMessageBox(limits.Message);
        edtPrice->setFocus();
        return false;
    }
    // Cleared once the limits are accepted, so a second pass over the same price is reported as
    // unchanged.
    priceChanged_ = false;
    const TEntryVerdict tick = TSingleInstrEntry::CheckPriceTick(price, tick_);
    if (!tick.accepted()) {
        ShowMessageBox(tick.Message);
        edtPrice->setFocus();
        return false;
    }
    // CollectValues sends this yield along, so it has to be renewed with each price.
    bondYield_ = orders::GetStockCategory(interCode_) == 2 ? orders::CalcBondYield(interCode_, beginDate_, price) : 0;
    if (BcCombi1->GetValue().isEmpty()) {
        ShowMessageBox(QStringLiteral("账户信息维护出错，请与管理员联系。"));
        return false;
    }
    QueryAvailableAmount();
    return true;
}

// Gathers what ComputeAmount needs into one snapshot, so the computation works from values and not
// from the widgets. It reads members set by the earlier steps, so security, direction and price
// must have been through theirs.
TAmountInputs TfrmSingleInstr::AmountInputs() const
{
    TAmountInputs in;
    in.Direction = Direction();
    {
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        in.DirectionSide = orders::DirectionSide(dirs->GetDirection(market_, in.Direction));
    }
    in.TargetType = cboTargetType->GetValue();
    in.ReportCode = reportCode_;
    in.BuyUnit = buyUnit_;
    in.SellUnit = sellUnit_;
    in.TradeUnit = orders::GetTradeUnitForDirection(interCode_, in.Direction);
    // Directions "R" and "S" go without a price: 0 is passed and no special price is looked up.
    in.FactPrice = in.Direction == QLatin1String("R") || in.Direction == QLatin1String("S")
                       ? 0
                       : orders::GetSpecialFactPrice(interCode_, in.Direction, Price());
    in.HeldAmount = heldAmount_;
    in.AvailableAmount = availableAmount_;
    // Net assets are fetched just for the types that use them: the account's for "4" and "b", the
    // combi's for "6".
    if (in.TargetType == QLatin1String("4") || in.TargetType == QLatin1String("b"))
        in.NetAsset = orders::GetFundAssetValue(fmFund->GetAsInteger());
    else if (in.TargetType == QLatin1String("6"))
        in.NetAsset = orders::GetCombiAssetValue(BcCombi1->GetValue());
    in.BuyableText = buyableText_;
    in.SellableText = sellableText_;
    in.AutoUnit = autoUnit_;
    in.Interest = interestForAmount_;
    in.TrimDefaults = GetSysParameterText(60082, QStringLiteral("0")) == QLatin1String("1");
    in.Amount = Number(edtAmount);
    in.Balance = Number(edtBalance);
    in.Ratio = Number(edtRatio);
    return in;
}

// The amount step, run on leaving amount or ratio and again from BtnYesClick, so what is issued
// has been recomputed from the latest fields. Results are written back into the fields, where
// CollectValues reads them later.
bool TfrmSingleInstr::edtAmountValidate()
{
    const TAmountResult r = entry_.ComputeAmount(AmountInputs());
    // A notice informs and does not stop the step; while the form is not visible it is dropped.
    if (!r.Notice.isEmpty() && isVisible())
        ShowMessageBox(r.Notice);
    if (!r.Verdict.accepted()) {
        ShowMessageBox(r.Verdict.Message);
        // Wipes the computed fields, so that no earlier result remains beside the input just
        // refused.
        if (r.EmptyComputed)
            for (TKwEdit* e : {edtAmount, edtBalance, edtParAmount, edtParBalance})
                e->clear();
        FocusQuantityField();
        return false;
    }
    edtAmount->setText(r.AmountText());
    // The dialog's balance field holds plain text, so 1,234.50 is written as 1234.50.
    edtBalance->setText(IsDialog() ? RemoveCommas(r.BalanceText()) : r.BalanceText());
    if (cboTargetType->GetValue() != QLatin1String("1"))
        edtRatio->setText(r.RatioText());
    ShowMirrors(r.Amount, r.Balance);
    return true;
}

void TfrmSingleInstr::ShowMirrors(double Amount, double Balance)
{
    const TParMirror m = TSingleInstrEntry::ParMirror(stockType_, Amount, Balance, edtParAmount->NumericPrec());
    edtParAmount->setText(m.AmountText);
    // Null and empty differ here: a null text leaves the field as it is, an empty one would blank
    // it.
    if (!m.BalanceText.isNull())
        edtParBalance->setText(IsDialog() ? RemoveCommas(m.BalanceText) : m.BalanceText);
}

bool TfrmSingleInstr::edtParAmountValidate()
{
    if (edtParAmount->isReadOnly())
        return true;
    const TAmountInputs in = AmountInputs();
    const TParAmountVerdict v = entry_.CheckParAmount(Number(edtParAmount), stockType_, in.DirectionSide);
    if (!v.Verdict.accepted()) {
        ShowMessageBox(v.Verdict.Message);
        edtParAmount->setFocus();
        return false;
    }
    // The figure in the larger unit becomes a plain amount and goes through the amount step, which
    // in turn rewrites this field by ShowMirrors.
    edtAmount->setText(FormatFloatMask(v.Amount, u"#,##0"));
    return edtAmountValidate();
}

bool TfrmSingleInstr::edtParBalanceValidate()
{
    if (edtParBalance->isReadOnly())
        return true;
    if (stockType_ == QLatin1String("1")) {
        // For stock type "1" the field counts ten thousands: 1.5 becomes 15,000.00, or 15000.00 in
        // the dialog.
        const QString balance = FormatFloatMask(Number(edtParBalance) * 10000, u"#,##0.00");
        edtBalance->setText(IsDialog() ? RemoveCommas(balance) : balance);
    }
    return true;
}

bool TfrmSingleInstr::edtRealPriceValidate()
{
    if (edtRealPrice->text().trimmed().isEmpty())
        edtRealPrice->setText(QStringLiteral("0"));
    return true;
}

void TfrmSingleInstr::FocusQuantityField()
{
    // isVisible is also false while the form itself is not shown; the ratio is then tried, and if
    // that is read-only the focus stays where it is.
    if (edtAmount->isVisible() && !edtAmount->isReadOnly())
        edtAmount->setFocus();
    else if (!edtRatio->isReadOnly())
        edtRatio->setFocus();
}

// The test before issuing, run when the company flag is "1". Amounts and balances are queried
// afresh and not taken from the strip, whose figures may be old by now.
bool TfrmSingleInstr::CheckAvailability()
{
    TAvailabilityInputs in;
    in.Direction = Direction();
    in.Buying = orders::IsBuyingDirection(market_, in.Direction);
    in.Quantity = Number(edtAmount);
    orders::GetDealConfigFlags(QStringLiteral("1"), market_, stockType_, in.BalanceFlag, in.AmountFlag);
    QString error;
    orders::GetInstrEnableAmounts(BcCombi1->GetAsInteger(), interCode_, QString(), QString(), in.Direction,
                                  ModifiedInstructionNo, in.T0Amount, in.TnAmount, error);
    orders::GetInstrEnableBalances(market_, fmFund->GetAsInteger(), bcasset->GetAsInteger(), currency_,
                                   ModifiedInstructionNo, in.T0Balance, in.TnBalance, error);
    in.Price = Price();
    // A price of 0 means none was entered. The default quote price stands in, and refPrice_ after
    // it if that fails or is 0 too. The lot size goes into a local variable, so lotSize_ keeps its
    // value.
    if (in.Price == 0) {
        int requestId = -999;
        int unit = 1;
        try {
            in.Price = orders::FetchEntrustDefaultPrice(requestId, market_, in.Direction, interCode_, unit);
        } catch (const std::exception&) {
            in.Price = 0;  // no quote: the reference price below
        }
    }
    if (in.Price == 0)
        in.Price = refPrice_;
    in.BuyUnit = buyUnit_;
    {
        TMemStoreRef<IStockType> types("StockType");
        if (const RStocktype* t = types->GetStockType(market_, stockType_)) {
            in.StockTypeKind = CacheText(t->Kind);
            in.RepoUnitPrice = t->FaceValue;
        }
    }
    const TAvailabilityResult r = TSingleInstrEntry::CheckAvailability(in);
    // Notices are shown but do not stop the instruction; a refusal does.
    for (const QString& notice : r.Notices)
        ShowMessageBox(notice);
    if (r.Refusal.isEmpty())
        return true;
    ShowMessageBox(r.Refusal);
    FocusQuantityField();
    return false;
}

// Reads the fields as they stand, without checks. BtnYesClick validates first and then sets judge
// marks, next-day mark and end date on the copy it gets.
TSingleInstrValues TfrmSingleInstr::CollectValues() const
{
    TSingleInstrValues v;
    v.FundId = fmFund->GetAsInteger();
    v.AssetId = bcasset->GetAsInteger();
    v.CombiId = BcCombi1->GetAsInteger();
    v.TargetType = cboTargetType->GetValue();
    v.Amount = Number(edtAmount);
    v.Balance = Number(edtBalance);
    v.Ratio = Number(edtRatio);
    {
        TMemStoreRef<IMarketinfo> markets("Marketinfo");
        if (const RMarketinfo* m = markets->GetMarket(market_)) {
            // Begin is the first slot, end the last one that is not 0. With 930, 1130, 1300, 1500,
            // 0, 0 the search from the back passes two zeros and stops at 1500.
            v.BeginTime = m->Sessions[0];
            for (int i = 5; i >= 0 && v.EndTime == 0; --i)
                v.EndTime = m->Sessions[i];
        }
    }
    v.BeginDate = beginDate_;
    v.EndDate = DateTimeToIntDate(kwEndDate->date());
    QString me;
    GetOperatorNo(me);
    v.DirectOperator = me.trimmed().toInt();
    v.Summary = edtSummary->text();
    // Trader and end date fields carry values even when their rows are hidden, so whether they
    // were offered is sent along with them.
    v.TraderShown = BcTradeOp1->isVisibleTo(this);
    v.TraderNo = BcTradeOp1->GetAsInteger();
    v.EndDateShown = kwEndDate->isVisibleTo(this);
    v.InterCode = interCode_;
    v.Market = market_;
    v.Direction = Direction();
    v.PriceText = edtPrice->text();
    v.Price = Price();
    v.IsBond = orders::GetStockCategory(interCode_) == 2;
    v.BondYield = bondYield_;
    QString company;
    GetCompanyNo(company);
    v.CompanyNo = company.trimmed().toInt();
    v.ServerDate = beginDate_;
    return v;
}

// Keeps a fixed order: trader, amount, availability, collected values, end date, then issue.
// prepared_ is set after the tests, so BuildAndIssue sees values that have passed them.
void TfrmSingleInstr::BtnYesClick()
{
    // The dialog leaves its OK button as it is.
    struct Enable {
        QPushButton* b;
        ~Enable()
        {
            if (b)
                b->setEnabled(true);
        }
    } enable{IsDialog() ? nullptr : BtnYes};
    // Disabled while the work runs, so a second press during an open box does not issue twice. The
    // destructor above gives the button back on each return and after an exception.
    if (enable.b)
        enable.b->setEnabled(false);
    try {
        if (BcTradeOp1->isVisibleTo(this) && BcTradeOp1->GetValue().isEmpty()) {
            ShowMessageBox(QStringLiteral("请选择交易员!"));
            return;
        }
        if (interCode_.isEmpty() || !edtAmountValidate())
            return;
        bool judge = true;
        // The judge marks say whether balance and amount were checked here: "1" after
        // CheckAvailability has passed, "0" for other company flags, where that check is skipped.
        if (orders::GetCompanyFlag() == QLatin1String("1")) {
            if (!CheckAvailability())
                return;
        } else {
            judge = false;
        }
        TSingleInstrValues v = CollectValues();
        v.JudgeBalance = v.JudgeAmount = judge ? QStringLiteral("1") : QStringLiteral("0");
        // The hidden box is set from the market's state and not by the operator: once the market
        // day is over, the instruction is for the next day. A hidden end date then moves one
        // trading day on from the begin date and otherwise equals it; a shown date is kept.
        chkIsNextDay->setChecked(orders::IsMarketDayOver(market_, v.FundId));
        if (chkIsNextDay->isChecked()) {
            v.NextDay = true;
            if (!v.EndDateShown)
                v.EndDate = orders::OffsetTradeDate(v.BeginDate, 1, market_, 1);
        } else if (!v.EndDateShown) {
            v.EndDate = v.BeginDate;
        }
        prepared_ = v;
        // The dialog is cleared inside IssueInstruction, the tab by ResetEntry below. In both
        // looks lastDirection_ changes after a successful issue alone, and a failed one leaves the
        // fields for another try.
        if (IsDialog()) {
            if (IssueInstruction())
                lastDirection_ = v.Direction;
            return;
        }
        if (!BuildAndIssue())
            return;
        lastDirection_ = v.Direction;
        ResetEntry();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
    }
}

bool TfrmSingleInstr::BuildAndIssue()
{
    // Works on a copy, so the temporary number does not end up in prepared_ and each attempt draws
    // a new one.
    TSingleInstrValues v = prepared_;
    v.TempNo = orders::GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
    IN_DAILYDIRECT head;
    std::vector<IN_DAILYSTOCK> rows(1);
    TSingleInstrEntry::FillInstruction(v, head, rows[0]);
    orders::OUT_DAILYDIRECT result;
    orders::TIssueOptions options;
    options.ShowConfirm = secConfirm_;
    options.ShowResult = resConfirm_;
    options.RiskOption = riskButtonFocus_;
    const int answer = orders::IssueInstructions(head, rows, {}, result, options);
    // Answers 0 and 1 both count as issued. With another answer OnInstructionIssued is not called
    // and the caller leaves the entry as it is.
    if (answer != 0 && answer != 1)
        return false;
    if (OnInstructionIssued)
        OnInstructionIssued(head, rows, QStringLiteral("1"), 0);
    return true;
}

bool TfrmSingleInstr::IssueInstruction()
{
    if (!BuildAndIssue())
        return false;
    ClearAfterIssue();
    return true;
}

// Clears less than ResetEntry: account, unit and direction stay for the next instruction. A
// read-only security stays too, and with it interCode_, which has to match what the picker shows.
void TfrmSingleInstr::ClearAfterIssue()
{
    TChain chain(chaining_);
    if (!BcStockCode->ReadOnly()) {
        BcStockCode->Clear();
        interCode_.clear();
        ResetStrip();
    }
    for (TKwEdit* e : {edtPrice, edtAmount, edtBalance, edtRatio, edtSummary})
        e->clear();
    cboTargetType->ResetValidation();
    BcStockCode->setFocus();
}

void TfrmSingleInstr::btnNoClick()
{
    ResetEntry();
}

bool TfrmSingleInstr::IsLocked(const QPushButton* LockButton) const
{
    return IsLockPressed(LockButton);
}

// A lock button toggles, so pressing it on a free field would lock it; hence the test. The press
// runs the same handler as the operator's click.
void TfrmSingleInstr::ReleaseLock(QPushButton* LockButton)
{
    if (IsLocked(LockButton))
        LockButton->click();
}

void TfrmSingleInstr::btnLockAccountClick()
{
    ToggleAccountLock(fmFund, btnLockAccount, bcasset, btnLockAsset, lockSection_);
}

void TfrmSingleInstr::btnLockAssetClick()
{
    ToggleUnitLock(fmFund, btnLockAccount, bcasset, btnLockAsset, lockSection_);
}

void TfrmSingleInstr::btnLockStockCodeClick()
{
    orders::ToggleStockCodeLock(BcStockCode, btnLockStockCode, lockSection_);
    // Read after the toggle, so the picker follows the new state of the button.
    BcStockCode->setEnabled(!IsLocked(btnLockStockCode));
}

void TfrmSingleInstr::btnLockEntrustDirClick()
{
    orders::ToggleControlLock(fmEntrustDirection, btnLockEntrustDir, lockSection_);
}

void TfrmSingleInstr::sbTargetTypeClick()
{
    orders::ToggleControlLock(cboTargetType, sbTargetType, lockSection_);
}

void TfrmSingleInstr::btnOpNoClick()
{
    orders::ToggleControlLock(BcTradeOp1, btnOpNo, lockSection_);
}

void TfrmSingleInstr::btnLockEndDateClick()
{
    orders::ToggleDateLock(kwEndDate, btnLockEndDate, lockSection_);
}

void TfrmSingleInstr::sbSummaryClick()
{
    orders::ToggleEditLock(edtSummary, sbSummary, lockSection_);
    ApplyRemarkLook();
}

void TfrmSingleInstr::ApplyRemarkLook()
{
    // The qualifier is needed: the plain name would find this method itself and not the function
    // of the namespace.
    instructions::ApplyRemarkLook(edtSummary, IsLocked(sbSummary));
}

// Replays the kept locks in the order of the chain: account, unit, security, direction, then
// target type and remark. A step that fails ends the restore, since what follows builds on it.
// With nothing kept, the form stays as FormCreate left it.
void TfrmSingleInstr::RestoreLocks()
{
    const TKeptLocks kept(lockSection_);
    if (!kept.Exists())
        return;
    // def is the answer when nothing is stored for the button. Target type, remark and end date
    // ask with true, the others with false.
    const auto stored = [&kept](const QWidget* w, bool def) { return kept.Flag(w, def); };
    const auto value = [&kept](const QWidget* w) { return kept.Value(w); };
    // The lock buttons check their fields themselves; the chain below has run already.
    const auto press = [this](QPushButton* b) {
        TChain chain(chaining_);
        b->click();
    };
    const auto set = [this](TBaseControl* picker, const QString& v) {
        // The value is set quietly and the caller then runs the step by hand, once. A value no
        // longer offered leaves the index at -1 and gives false.
        TChain chain(chaining_);
        picker->SetValue(v);
        return picker->ItemIndex() >= 0;
    };
    const auto restoreSecurity = [&] {
        {
            TChain chain(chaining_);
            BcStockCode->SetInterCode(value(BcStockCode));
        }
        if (BcStockCode->GetInterCode().isEmpty() || !BcStockCodeValidate())
            return false;
        // Pressed after the step has passed, so the button shows locked just for a security that
        // was accepted.
        press(btnLockStockCode);
        return true;
    };
    const auto restoreDirection = [&] {
        if (!set(fmEntrustDirection, value(fmEntrustDirection)) || !fmEntrustDirectionValidate())
            return false;
        press(btnLockEntrustDir);
        return true;
    };
    const auto restoreTargetAndRemark = [&] {
        const QString target = value(cboTargetType);
        if (!target.isEmpty()) {
            // The target type and the remark start locked, so the sense turns round: a stored lock
            // needs its value alone, while a stored free state takes a press to release it.
            if (stored(sbTargetType, true)) {
                if (!set(cboTargetType, target))
                    return false;
                cboTargetTypeChange();
                if (!cboTargetTypeValidate())
                    return false;
            } else {
                press(sbTargetType);
            }
        }
        // In the dialog the remembered trader is a step of the chain, locked again only when
        // he still validates; one who does not ends the restore.
        if (IsDialog() && stored(btnOpNo, false)) {
            if (!set(BcTradeOp1, value(BcTradeOp1)) || !BcTradeOp1->Validate())
                return false;
            press(btnOpNo);
        }
        if (stored(sbSummary, true))
            edtSummary->setText(value(edtSummary));
        else
            press(sbSummary);
        return true;
    };
    const bool accountShown = fmFund->isVisibleTo(this);
    const bool assetShown = bcasset->isVisibleTo(this);
    // A hidden account counts as settled, as there is no choice to restore; the same goes for the
    // unit below.
    if (stored(btnLockAccount, false) || !accountShown) {
        if (accountShown) {
            if (!set(fmFund, value(fmFund)) || !fmFundValidate())
                return;
            press(btnLockAccount);
        }
        if ((stored(btnLockAsset, false) || !assetShown) && !fmFund->GetValue().isEmpty()) {
            if (assetShown) {
                if (!set(bcasset, value(bcasset)) || !bcassetValidate())
                    return;
                press(btnLockAsset);
            }
            if (stored(btnLockStockCode, false)) {
                if (!restoreSecurity())
                    return;
                if (stored(btnLockEntrustDir, false)) {
                    if (!restoreDirection() || !restoreTargetAndRemark())
                        return;
                }
            }
        }
    }
    // In the tab the trader stands outside the chain, so he is restored even when no account was
    // locked.
    if (!IsDialog() && stored(btnOpNo, false)) {
        const bool valid = set(BcTradeOp1, value(BcTradeOp1)) && BcTradeOp1->Validate();
        press(btnOpNo);
        if (!valid)
            return;
    }
    // True means the date follows the day: today is set and the button left alone. Otherwise the
    // kept date is set, or today if it cannot be read, and the button is pressed.
    if (stored(btnLockEndDate, true)) {
        kwEndDate->setDate(GetSystemDateTime().date());
    } else {
        const QDate date = QDate::fromString(value(kwEndDate), QStringLiteral("yyyy-MM-dd"));
        kwEndDate->setDate(date.isValid() ? date : GetSystemDateTime().date());
        press(btnLockEndDate);
    }
}

void TfrmSingleInstr::ResetEntry()
{
    TChain chain(chaining_);
    // A locked security and direction together hold account and unit as well, even if those are
    // free, because the list of directions was loaded for that unit.
    const bool keepAccount = IsLocked(btnLockStockCode) && IsLocked(btnLockEntrustDir);
    if (!keepAccount && !IsLocked(btnLockAccount)) {
        fmFund->RefreshItems();
        if (!fmFund->Items().isEmpty())
            fmFund->SetItemIndex(0);
    }
    if (!keepAccount && !IsLocked(btnLockAsset) && IsDialog()) {
        // The dialog offers the account's units again without choosing one.
        if (bcasset->isVisibleTo(this)) {
            bcasset->SetItems({});
            if (!fmFund->GetValue().isEmpty()) {
                bcasset->FundIds = fmFund->GetValue();
                bcasset->RefreshItems();
                bcasset->SetItemIndex(-1);
            }
            bcasset->ResetValidation();
        }
    } else if (!keepAccount && !IsLocked(btnLockAsset)) {
        // The tab picks the first unit again and runs its step, so that combi and traders match
        // it.
        bcasset->FundIds = fmFund->GetValue();
        bcasset->RefreshItems();
        if (!bcasset->Items().isEmpty()) {
            bcasset->SetItemIndex(0);
            bcassetValidate();
        }
    }
    // interCode_ marks an accepted security and is emptied along with the picker; without it
    // BtnYesClick issues nothing and the direction step has nothing to do.
    if (!IsLocked(btnLockStockCode)) {
        BcStockCode->Clear();
        interCode_.clear();
        ResetStrip();
    }
    edtRatio->clear();
    edtPrice->clear();
    // Undoes the closing of the field that a direction with a fixed price brought about.
    edtPrice->SetReadOnly(false);
    edtPrice->setEnabled(true);
    for (TKwEdit* e : {edtAmount, edtBalance})
        e->clear();
    cboTargetType->ResetValidation();
    BcTradeOp1->ResetValidation();
    if (!IsLocked(sbSummary))
        edtSummary->clear();
    FocusFirstUnlocked();
}

void TfrmSingleInstr::FocusFirstUnlocked()
{
    // The fields stand in the order of entry. Hidden and locked ones are passed over, and if none
    // of the four is left the price gets the focus.
    const std::pair<QWidget*, QPushButton*> order[] = {{fmFund, btnLockAccount},
                                                       {bcasset, btnLockAsset},
                                                       {BcStockCode, btnLockStockCode},
                                                       {fmEntrustDirection, btnLockEntrustDir}};
    for (const auto& [field, lock] : order)
        if (field->isVisibleTo(this) && !IsLocked(lock)) {
            field->setFocus();
            return;
        }
    edtPrice->setFocus();
}

bool TfrmSingleInstr::cboTargetTypeValidate()
{
    // Type "3" measures against the holding, so a holding of 0 leaves nothing to take a ratio of.
    // heldAmount_ dates from the last QueryAvailableAmount.
    if (heldAmount_ == 0 && cboTargetType->GetValue() == QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("当前持仓为0，不允许按持仓数量比例下达") + Word());
        return false;
    }
    for (TKwEdit* e : {edtRatio, edtAmount, edtBalance})
        e->ResetValidation();
    return true;
}

void TfrmSingleInstr::QuickAmountClick(int K)
{
    // The price step comes first because it refreshes the buyable and sellable texts that
    // QuickAmount works from.
    if (!edtPriceValidate())
        return;
    const double amount = TSingleInstrEntry::QuickAmount(Direction(), buyableText_, sellableText_,
                                                         orders::GetTradeUnitForDirection(interCode_, Direction()), K);
    // setText raises no editingFinished, so the amount step follows when the operator leaves the
    // field; hence the focus below.
    edtAmount->setText(QString::number(qint64(amount)));
    edtAmount->setFocus();
    ArrangeQuickAmountButtons(K == 1 ? btnAllAmount : K == 2 ? btnAmount2 : btnAmount3);
}

// The pressed button first, the other two after it in their order.
void TfrmSingleInstr::ArrangeQuickAmountButtons(QPushButton* First)
{
    auto* row = static_cast<QHBoxLayout*>(pnlButAmount->layout());
    row->removeWidget(First);
    row->insertWidget(0, First);
}

// Resting on the buttons shows all three; leaving them keeps only the first.
bool TfrmSingleInstr::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == pnlButAmount && (Event->type() == QEvent::Enter || Event->type() == QEvent::Leave)) {
        const bool all = Event->type() == QEvent::Enter;
        QLayout* row = pnlButAmount->layout();
        // Starts at 1, so the button in front stays visible whichever it is. The event is passed
        // on to the base and not consumed.
        for (int i = 1; i < row->count(); ++i)
            if (QWidget* w = row->itemAt(i)->widget())
                w->setVisible(all);
    }
    return TKwForm::eventFilter(Watched, Event);
}

bool TfrmSingleInstr::kwEndDateValidate()
{
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds->GetFund(fmFund->GetAsInteger());
    // A date equal to the business date passes. An unknown account or a business date of 0 leaves
    // nothing to compare with.
    if (f && f->BusinessDate > 0 && DateTimeToIntDate(kwEndDate->date()) < f->BusinessDate) {
        ShowMessageBox(QStringLiteral("指令的结束日期需要大于等于账户的业务日期"));
        kwEndDate->setFocus();
        return false;
    }
    return true;
}

// Carries a row of the position list through the whole chain. Each picker is set under a TChain so
// that its event stays quiet, and its step is then called by hand. The first failure returns false
// and leaves the later pickers unset.
bool TfrmSingleInstr::PositionRowChosen(int AssetId, const QString& InterCode)
{
    int fundId = 0;
    {
        // The row names a unit but no account, so the account is looked up from the unit; an
        // unknown unit leaves it 0.
        TMemStoreRef<IAsset> assets("Asset");
        if (const RAsset* a = assets->GetAsset(AssetId))
            fundId = a->FundId;
    }
    {
        TChain chain(chaining_);
        fmFund->SetAsInteger(fundId);
    }
    if (fmFund->ItemIndex() < 0 || !fmFundValidate())
        return false;
    {
        TChain chain(chaining_);
        bcasset->SetAsInteger(AssetId);
    }
    if (bcasset->ItemIndex() < 0 || !bcassetValidate())
        return false;
    {
        TChain chain(chaining_);
        BcStockCode->SetInterCode(InterCode);
    }
    if (!BcStockCodeValidate())
        return false;
    // Takes the first direction that is not a buying one and runs its step, since
    // BcStockCodeValidate worked with the direction chosen before. If the list holds buying
    // directions alone, that choice stays and the row still counts as taken over.
    const QStringList dirs = fmEntrustDirection->Items();
    for (int i = 0; i < dirs.size(); ++i)
        if (!orders::IsBuyingDirection(market_, GetSeparatedItem(dirs.at(i), 0, QLatin1Char('|')))) {
            {
                TChain chain(chaining_);
                fmEntrustDirection->SetItemIndex(i);
            }
            fmEntrustDirection->SetFocus();
            return fmEntrustDirectionValidate();
        }
    return true;
}
void TfrmSingleInstr::btnRiskCheckClick()
{
    try {
        // The fields are used as they are, without running the price or amount step, so an amount
        // must have been entered or computed before.
        if (interCode_.isEmpty() || Number(edtAmount) == 0) {
            ShowMessageBox(QStringLiteral("请输入") + Word() + QStringLiteral("数量"));
            FocusQuantityField();
            return;
        }
        orders::IN_RISK risk;
        TSingleInstrEntry::FillRiskTrial(CollectValues(), risk);
        // An answer of 0 means the trial passed; for another one no message is given here.
        if (orders::CallRiskTrial(&risk, 1, 0) == 0)
            ShowMessageBox(QStringLiteral("试算风控通过，可以进行委托"));
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
    }
}

}  // namespace instructions
