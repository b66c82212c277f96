/*
 * Builds the multi-account instruction form and carries an entry from the security down to the
 * account tree. Validating a security fills context_, which drives the direction list; a change of
 * direction filters the target types, and validating it sets price and trade unit and reloads the
 * rows that alloc_ turns into the tree. FillEntry copies the controls into alloc_->Entry, so it
 * has to run before the allocation calculates, weighs or rebuilds. The lock buttons keep their
 * state in their caption, and RestoreLocks replays saved locks in the order an operator would
 * enter them.
 */
#include "instructions/forms/multifunds.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrformpublic.h"
#include "instructions/forms/paramsettingmultifunds.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>

#include <cmath>
#include <unordered_map>

namespace instructions {

namespace {

// The cached records hold GBK text that may be null; a null gives an empty string.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

// Marks a quote row without a figure. TakeQuotePrice and TakeQuoteAmount compare against it, so a
// click on such a row changes nothing.
const QString kNoFigure = QStringLiteral("——");
// The caption names what a click would do, so a free control shows "锁定" and a locked one "解锁".
// IsLocked reads the state back from this text, which means that a caption set to anything else
// breaks the locks.
const QString kFree = QStringLiteral("锁定");
const QString kLocked = QStringLiteral("解锁");
const QColor kRed(255, 0, 0);
const QColor kGreen(80, 255, 80);
const QColor kWhite(255, 255, 255);

// The form posts its tree's pending edit to itself after a check mark changed.
constexpr int kPostTreeEdit = 1163;

QString Key(const QString& Item)
{
    return GetSeparatedItem(Item, 0, QLatin1Char('|'));
}

// Columns of the grid: field, title and display format, given to the tree's fields.
const TDataGridColumn kColumns[] = {
    {"frozen_flag", kwfield::ftString, 0, "选", ""},
    {"INSTR_RATIO", kwfield::ftFloat, 0, "分配比例", "0.00"},
    {"INSTR_AMOUNT", kwfield::ftFloat, 0, "指令数量", "###,##0"},
    {"INSTR_BALANCE", kwfield::ftFloat, 0, "指令金额", "###,##0.00"},
    {"L_TARGET_AMOUNT", kwfield::ftFloat, 0, "目标持仓", "###,##0"},
    {"EN_TARGET_VALUE", kwfield::ftFloat, 0, "目标市值", "###,##0.00"},
    {"EN_REAL_CURRENT_AMOUNT", kwfield::ftFloat, 0, "当前持仓(含指令)", "###,##0"},
    {"EN_REAL_CURRENT_VALUE", kwfield::ftFloat, 0, "当前市值(含指令)", "###,##0.00"},
    {"L_AMOUNT", kwfield::ftFloat, 0, "当前持仓", "###,##0"},
    {"EN_CURRENT_VALUE", kwfield::ftFloat, 0, "市值", "###,##0.00"},
    {"EN_CURRENT_FUND_RATIO", kwfield::ftFloat, 0, "市值占账户净值比(%)", "0.0000"},
    {"EN_CURRENT_ASSET_RATIO", kwfield::ftFloat, 0, "市值占净值比(%)", "0.0000"},
    {"EN_FUND_ASSET", kwfield::ftFloat, 0, "账户净值", "###,##0.00"},
    {"EN_ASSET_ASSET", kwfield::ftFloat, 0, "账户/单元净值", "###,##0.00"},
    {"EN_NAV", kwfield::ftFloat, 0, "单位净值", "0.0000"},
    {"C_ENTRUST_DIRECTION", kwfield::ftString, 0, "委托方向", ""},
    {"l_layer_num", kwfield::ftInteger, 0, "", ""},
    {"EN_ENABLE_BALANCE", kwfield::ftFloat, 0, "可用金额", "###,##0.00"},
    {"L_CANBUY_AMOUNT", kwfield::ftFloat, 0, "可买数量", "###,##0"},
    {"L_ENABLE_AMOUNT", kwfield::ftFloat, 0, "可卖数量", "###,##0"},
};

}  // namespace

// Ready to use after construction, as FormCreate runs here.
TfrmMultiFunds::TfrmMultiFunds(QWidget* owner) : TKwForm(owner)
{
    setupUi();
    FormCreate();
}

// FormCreate is not run here, so the caller has to do it. Until then alloc_, which SetUpGrid
// makes, is still null and the form cannot take an entry.
TfrmMultiFunds::TfrmMultiFunds(QWidget* owner, bool GroupsByProduct) : TKwForm(owner), ProductLevel(GroupsByProduct)
{
    setupUi();
}

TfrmMultiFunds::~TfrmMultiFunds()
{
    FormDestroy();
}

// Creates the controls first and connects their handlers last, so nothing set while building
// reaches a handler. The grid's fields and the saved settings are not ready at this point;
// FormCreate sees to them.
void TfrmMultiFunds::setupUi()
{
    setObjectName(QStringLiteral("frmMultiFunds"));
    SetCaption(QStringLiteral("多账户指令"));
    auto* outer = new QHBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    splLeft = new QSplitter(Qt::Horizontal, Client());
    splLeft->setObjectName(QStringLiteral("splLeft"));
    pnlHqInfo = new TPanel(splLeft);
    pnlHqInfo->setObjectName(QStringLiteral("pnlHqInfo"));
    auto* hq = new QVBoxLayout(pnlHqInfo);
    hq->setContentsMargins(0, 0, 0, 0);
    auto* right = new TPanel(splLeft);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(splLeft);
    btnclose = new QPushButton(QStringLiteral("<"), right);
    btnclose->setObjectName(QStringLiteral("btnclose"));
    btnexpand = new QPushButton(QStringLiteral(">"), right);
    btnexpand->setObjectName(QStringLiteral("btnexpand"));
    for (QPushButton* b : {btnclose, btnexpand}) {
        b->setFixedSize(9, 35);
        b->setFocusPolicy(Qt::NoFocus);
    }
    btnexpand->hide();

    pnlInstrInput = new TPanel(right);
    pnlInstrInput->setObjectName(QStringLiteral("pnlInstrInput"));
    auto* grid = new QGridLayout(pnlInstrInput);
    // Each lock button starts with the free caption and takes no focus, so tabbing goes from entry
    // to entry.
    const auto lock = [&](QPushButton*& b, const char* name, int row, int column) {
        b = new QPushButton(kFree, pnlInstrInput);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(b, row, column);
    };
    const auto label = [&](QLabel*& l, const char* name, const QString& caption, int row, int column) {
        l = new QLabel(caption, pnlInstrInput);
        l->setObjectName(QString::fromLatin1(name));
        grid->addWidget(l, row, column);
    };
    BcStockCode1 = new TBcStockCode(pnlInstrInput);
    BcStockCode1->setObjectName(QStringLiteral("BcStockCode1"));
    BcStockCode1->SetCaptionCode(QStringLiteral("证券代码"));
    BcStockCode1->SetCaptionName(QStringLiteral("证券名称"));
    BcStockCode1->SetMarketLimit(QStringLiteral("1,2,H"));
    BcStockCode1->SetSearchBtnVisible(false);
    BcStockCode1->ItemCount = 20;
    grid->addWidget(BcStockCode1, 0, 0, 1, 2);
    lock(btnLockStockCode, "btnLockStockCode", 0, 2);
    fmEntrustDirection = new TBcEntrustDirection(pnlInstrInput);
    fmEntrustDirection->setObjectName(QStringLiteral("fmEntrustDirection"));
    fmEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    grid->addWidget(fmEntrustDirection, 0, 3, 1, 2);
    lock(btnLockEntrustDir, "btnLockEntrustDir", 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("指令价格"), pnlInstrInput), 1, 0);
    edtPrice = new TKwEdit(pnlInstrInput);
    edtPrice->setObjectName(QStringLiteral("edtPrice"));
    edtPrice->SetCaption(QStringLiteral("指令价格"));
    edtPrice->SetKind(TKwEditKind::keNumeric);
    edtPrice->SetNumericPrec(3);
    edtPrice->setMaxLength(18);
    edtPrice->CommaUsed = true;
    QFont bold = edtPrice->font();
    bold.setBold(true);
    edtPrice->setFont(bold);
    grid->addWidget(edtPrice, 1, 1);
    label(stxPriceUnit1, "stxPriceUnit1", QStringLiteral("元"), 1, 2);
    label(lblTargetType, "lblTargetType", QStringLiteral("目标类型:"), 1, 3);
    cboTargetType = new TBcDictionary(pnlInstrInput);
    cboTargetType->setObjectName(QStringLiteral("cboTargetType"));
    cboTargetType->SetCaption(QStringLiteral("目标类型"));
    cboTargetType->DictionaryNo = QStringLiteral("40313");
    cboTargetType->AllowEmpty = false;
    grid->addWidget(cboTargetType, 1, 4);
    lock(btnTargetType, "btnTargetType", 1, 5);
    btnTargetValue = new QPushButton(QStringLiteral("指令数量:"), pnlInstrInput);
    btnTargetValue->setObjectName(QStringLiteral("btnTargetValue"));
    btnTargetValue->setFocusPolicy(Qt::NoFocus);
    // The tag is the switch between a total for the whole entry, 0, and a figure for each account,
    // 1. btnTargetValueClick flips it; FillEntry, ShowTargetCaptions and GetHeaderTargetValue read
    // it.
    btnTargetValue->setProperty("tag", 0);
    grid->addWidget(btnTargetValue, 2, 0);
    // Shares its grid cell with btnTargetValue. ShowTargetCaptions shows one of the two: the
    // button where the total or per-account choice exists, this label for percentages.
    lblTagetName = new QLabel(QStringLiteral("指令数量:"), pnlInstrInput);
    lblTagetName->setObjectName(QStringLiteral("lblTagetName"));
    lblTagetName->hide();
    grid->addWidget(lblTagetName, 2, 0);
    edtTargetValue = new TKwEdit(pnlInstrInput);
    edtTargetValue->setObjectName(QStringLiteral("edtTargetValue"));
    edtTargetValue->SetCaption(QStringLiteral("指令数量"));
    edtTargetValue->SetKind(TKwEditKind::keNumeric);
    edtTargetValue->SetNumericPrec(0);
    edtTargetValue->CommaUsed = true;
    edtTargetValue->setFont(bold);
    grid->addWidget(edtTargetValue, 2, 1);
    label(lblTargetValue, "lblTargetValue", QStringLiteral("股"), 2, 2);
    // Despite its name this button locks the target value, edtTargetValue. The weight mode is
    // locked by btnLockMode.
    lock(btnRatioMode, "btnRatioMode", 2, 6);
    label(lblRatioMode, "lblRatioMode", QStringLiteral("权重方式:"), 2, 3);
    cboRatioMode = new TKwComboBox(pnlInstrInput);
    cboRatioMode->setObjectName(QStringLiteral("cboRatioMode"));
    grid->addWidget(cboRatioMode, 2, 4);
    lock(btnLockMode, "btnLockMode", 2, 5);
    rightLayout->addWidget(pnlInstrInput);

    dbgdFundInfo = new TKwTreeGrid(right);
    dbgdFundInfo->setObjectName(QStringLiteral("dbgdFundInfo"));
    dbgdFundInfo->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    dbgdFundInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbgdFundInfo->setAlternatingRowColors(true);
    rightLayout->addWidget(dbgdFundInfo, 1);

    Panel1 = new TPanel(right);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* bottom = new QGridLayout(Panel1);
    lblOpNo = new QLabel(QStringLiteral("交易员"), Panel1);
    lblOpNo->setObjectName(QStringLiteral("lblOpNo"));
    bottom->addWidget(lblOpNo, 0, 0);
    BcTradeOp1 = new TBcTradeOp(Panel1);
    BcTradeOp1->setObjectName(QStringLiteral("BcTradeOp1"));
    BcTradeOp1->SetCaption(QStringLiteral("交易员"));
    bottom->addWidget(BcTradeOp1, 0, 1);
    const auto bottomLock = [&](QPushButton*& b, const char* name, int row) {
        b = new QPushButton(kFree, Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        bottom->addWidget(b, row, 2);
    };
    bottomLock(btnOpNo, "btnOpNo", 0);
    lbl1 = new QLabel(QStringLiteral("结束日期:"), Panel1);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    bottom->addWidget(lbl1, 1, 0);
    kwEndDate = new TKwDateTimePicker(Panel1);
    kwEndDate->setObjectName(QStringLiteral("kwEndDate"));
    kwEndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    kwEndDate->setCalendarPopup(true);
    bottom->addWidget(kwEndDate, 1, 1);
    bottomLock(btnLockEndDate, "btnLockEndDate", 1);
    lblSummary = new QLabel(QStringLiteral("备注:"), Panel1);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    bottom->addWidget(lblSummary, 2, 0);
    edtSummary = new TKwEdit(Panel1);
    edtSummary->setObjectName(QStringLiteral("edtSummary"));
    edtSummary->SetCaption(QStringLiteral("指令备注"));
    edtSummary->setMaxLength(128);
    bottom->addWidget(edtSummary, 2, 1);
    bottomLock(sbSummary, "sbSummary", 2);
    // Kept out of sight: CheckBeforeIssue sets it from the market's day and FillHead reads it.
    chkIsNextDay = new QCheckBox(QStringLiteral("隔夜委托"), Panel1);
    chkIsNextDay->setObjectName(QStringLiteral("chkIsNextDay"));
    chkIsNextDay->hide();
    auto* buttons = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, Panel1);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    };
    button(sbSetParam, "sbSetParam", QStringLiteral("参数定制"));
    button(btnCalc, "btnCalc", QStringLiteral("计算"));
    button(btnRiskCheck, "btnRiskCheck", QStringLiteral("试算风险"));
    button(btnCancel, "btnCancel", QStringLiteral("重置"));
    button(btnOk, "btnOk", QStringLiteral("确定"));
    bottom->addLayout(buttons, 3, 0, 1, 3);
    rightLayout->addWidget(Panel1);

    kwqryFundInfo = new TKwDataSet(this);
    kwqryFundInfo->setObjectName(QStringLiteral("kwqryFundInfo"));
    KWTreeQry1 = new TKWTreeQry(this);
    KWTreeQry1->setObjectName(QStringLiteral("KWTreeQry1"));

    // Wraps a handler so that an exception ends in a message box. Qt does not support exceptions
    // passing through its event loop, so none may leave a slot.
    const auto guarded = [this](auto handler) {
        return [this, handler] {
            try {
                handler();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        };
    };
    // An exception during the check has to leave the field invalid, hence the explicit false
    // instead of the shared wrapper.
    BcStockCode1->OnValidate = [this](QWidget*, bool& valid) {
        try {
            valid = BcStockCode1Validate();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()));
            valid = false;
        }
    };
    fmEntrustDirection->OnChange = [this, guarded](QObject*) { guarded([this] { fmEntrustDirectionChange(); })(); };
    fmEntrustDirection->OnValidate = [this](QObject*, bool& valid) { valid = fmEntrustDirectionValidate(); };
    cboTargetType->OnChange = [this, guarded](QObject*) { guarded([this] { cboTargetTypeChange(); })(); };
    cboTargetType->OnValidate = [this](QObject*, bool& valid) { valid = cboTargetTypeValidate(); };
    edtTargetValue->OnValidate = [this](QWidget*, bool& valid) { valid = edtTargetValueValidate(); };
    edtPrice->OnValidate = [this](QWidget*, bool& valid) { valid = edtPriceValidate(); };
    connect(cboRatioMode, &QComboBox::currentIndexChanged, this, guarded([this] { cboRatioModeChange(); }));
    connect(btnTargetValue, &QPushButton::clicked, this, guarded([this] { btnTargetValueClick(); }));
    connect(btnCalc, &QPushButton::clicked, this, guarded([this] { btnCalcClick(); }));
    connect(btnOk, &QPushButton::clicked, this, guarded([this] { btnOkClick(); }));
    connect(btnRiskCheck, &QPushButton::clicked, this, guarded([this] { btnRiskCheckClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, guarded([this] { ResetEntry(); }));
    connect(sbSetParam, &QPushButton::clicked, this, guarded([this] { sbSetParamClick(); }));
    connect(btnclose, &QPushButton::clicked, this, [this] { btncloseClick(); });
    connect(btnexpand, &QPushButton::clicked, this, [this] { btnexpandClick(); });
    connect(splLeft, &QSplitter::splitterMoved, this, [this] { splLeftMoved(); });
    // Handle 1 is the one between the two panes. Its first paint is the sign that the form has its
    // real width; see eventFilter.
    splLeft->handle(1)->installEventFilter(this);
    const std::pair<QPushButton*, void (TfrmMultiFunds::*)()> locks[] = {
        {btnLockStockCode, &TfrmMultiFunds::btnLockStockCodeClick},
        {btnLockEntrustDir, &TfrmMultiFunds::btnLockEntrustDirClick},
        {btnTargetType, &TfrmMultiFunds::btnTargetTypeClick},
        {btnRatioMode, &TfrmMultiFunds::btnRatioModeClick},
        {btnLockMode, &TfrmMultiFunds::btnLockModeClick},
        {btnOpNo, &TfrmMultiFunds::btnOpNoClick},
        {btnLockEndDate, &TfrmMultiFunds::btnLockEndDateClick},
        {sbSummary, &TfrmMultiFunds::sbSummaryClick}};
    // The member pointer is copied into the closure, because the table is local and gone by the
    // time a button is clicked.
    for (const auto& [b, handler] : locks)
        connect(b, &QPushButton::clicked, this, guarded([this, h = handler] { (this->*h)(); }));
}

// Creates the allocation and links it to the grid. The fields have to be set up before they are
// looked up by name for titles and formats, and ProductLevel and FundLevelOnly have to be known,
// since titles and colours depend on them.
void TfrmMultiFunds::SetUpGrid()
{
    alloc_ = std::make_unique<TMultiFundAlloc>(*kwqryFundInfo, *KWTreeQry1);
    alloc_->SetUpFields();
    // The hooks let the allocation ask the form about directions, units and prices. They read
    // context_ and BondInterest when called, so a later security is taken up without setting them
    // again.
    alloc_->Hooks.FindSideDirection = [this](const QString& Side) { return FindSideDirection(Side); };
    alloc_->Hooks.DirectionUnit = [this](const QString& Direction) { return DirectionUnit(Direction); };
    alloc_->Hooks.IsBuying = [this](const QString& Direction) {
        return orders::IsBuyingDirection(context_.Market, Direction);
    };
    alloc_->Hooks.FactPrice = [this](const QString& Direction, double Price) {
        return orders::GetSpecialFactPrice(context_.InterCode, Direction, Price) + BondInterest;
    };
    alloc_->Hooks.ConfirmPrune = [] { return ShowYesNoBox(1, QStringLiteral("有单元可用不足，是否剔除？")); };
    for (const TDataGridColumn& c : kColumns) {
        TjwTreeField& f = KWTreeQry1->FieldByName(QString::fromLatin1(c.field));
        f.DisplayLabel = QString::fromUtf8(c.title);
        f.DisplayFormat = QString::fromLatin1(c.format);
    }
    // The tree column's title says what the levels are: product and unit, account alone, or
    // account and unit.
    TjwTreeField& layer = KWTreeQry1->FieldByName(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName));
    layer.DisplayLabel = ProductLevel    ? QStringLiteral("产品/单元")
                         : FundLevelOnly ? QStringLiteral("账户")
                                         : QStringLiteral("账户/单元");
    if (ProductLevel) {
        KWTreeQry1->FieldByName(QStringLiteral("EN_ASSET_ASSET")).DisplayLabel = QStringLiteral("产品/单元净值");
        KWTreeQry1->FieldByName(QStringLiteral("EN_CURRENT_ASSET_RATIO")).DisplayLabel = QStringLiteral("市值占净值比例(%)");
        KWTreeQry1->FieldByName(QStringLiteral("EN_CURRENT_PRODUCT_RATIO")).DisplayLabel = QStringLiteral(
            "市值占产品比例(%)");
        KWTreeQry1->FieldByName(QStringLiteral("EN_PRODUCT_ASSET")).DisplayLabel = QStringLiteral("产品净值");
    }
    // What the instruction columns with instructions show only on unit rows (the product
    // form shows them on product rows too), the direction by its name.
    for (const char* name : {"EN_REAL_CURRENT_AMOUNT", "EN_REAL_CURRENT_VALUE"}) {
        if (ProductLevel)
            break;
        TjwTreeField& f = KWTreeQry1->FieldByName(QString::fromLatin1(name));
        const QString format = f.DisplayFormat;
        // Row counts visible rows, so it is resolved through GetVisibleNode and not used as an
        // index into the data. The format is captured because a custom text bypasses the field's
        // own formatting.
        f.OnGetText = [this, format](int Row, const QString& Value) {
            TjwTreeNode* node = KWTreeQry1->GetRootNode()->GetVisibleNode(Row);
            if (!node || !node->RowData || node->RowData->IsGroup || Value.isEmpty())
                return QString();
            return FormatFloatMask(Value.toDouble(), format);
        };
    }
    KWTreeQry1->FieldByName(QStringLiteral("C_ENTRUST_DIRECTION")).OnGetText = [this](int, const QString& Value) {
        return DirectionName(context_.Market, Value, TNameFallback::Code);
    };
    // Under target types "3" and "6" the ratio belongs to the single unit, so the account row
    // stays blank.
    KWTreeQry1->FieldByName(QStringLiteral("INSTR_RATIO")).OnGetText = [this](int Row, const QString& Value) {
        TjwTreeNode* node = KWTreeQry1->GetRootNode()->GetVisibleNode(Row);
        const QString type = TargetTypeKey();
        if (node && node->RowData && node->RowData->IsGroup && (type == QLatin1String("3") || type == QLatin1String("6")))
            return QString();
        return Value.isEmpty() ? Value : FormatFloatMask(Value.toDouble(), u"0.00");
    };
    treeLink_ = new TKwGridTreeEx(KWTreeQry1, this);
    // Account rows bold on their own colour; a chosen cell deep orange where it may be typed
    // into, light orange elsewhere.
    treeLink_->OnGetCellParams = [this](int Row, int Column, bool Selected, QFont& Font, QColor& Back, QColor& Fore) {
        TjwTreeNode* node = KWTreeQry1->GetRootNode()->GetVisibleNode(Row);
        const bool account = node && node->RowData && node->RowData->IsGroup;
        Font.setBold(account);
        Font.setPixelSize(13);
        if (account)
            Back = QColor(146, 219, 234);
        if (!Selected)
            return;
        const QString name = KWTreeQry1->Fields(Column).FieldName;
        const QString type = TargetTypeKey();
        // These are the columns that take typing. Amount and target value join them only in the
        // product form.
        const bool typed = IsField(name, "INSTR_RATIO") || IsField(name, "INSTR_AMOUNT") ||
                           IsField(name, "L_TARGET_AMOUNT") ||
                           (ProductLevel && (IsField(name, "INSTR_BALANCE") || IsField(name, "EN_TARGET_VALUE")));
        // On an account row the typing colour is dropped for types "3" and "6" and for the target
        // quantity. This sets colours only; CellEditable decides whether an editor opens.
        const bool editable = typed && (!account || (type != QLatin1String("3") && type != QLatin1String("6") &&
                                                     !IsField(name, "L_TARGET_AMOUNT")));
        Back = editable ? QColor(247, 99, 49) : QColor(255, 153, 102);
        Fore = editable ? QColor(Qt::white) : QColor(Qt::black);
    };
    treeLink_->SetDbgridEh(dbgdFundInfo);
    TjwTreeModel* model = treeLink_->Model();
    model->CanEditCell = [this](int Row, int Column) { return CellEditable(Row, Column); };
    // An exception while a cell is taken over is shown and the change refused, so it does not
    // travel into the grid's editing code.
    model->OnSetCell = [this](int Row, int Column, const QVariant& Value, int Role) {
        try {
            return CellChanged(Row, Column, Value, Role);
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()));
            return false;
        }
    };
}

// Runs once before the form is shown. FundLevelOnly comes first, as SetUpGrid, the weight list and
// the hidden columns depend on it; the server date is fetched before FormShow, whose RestoreLocks
// uses it.
void TfrmMultiFunds::FormCreate()
{
    TradeUnit = 1;
    const int accountMode = GetCompanyAccountMode();
    // Rows stop at the account in account mode 1, but not in the product form.
    FundLevelOnly = !ProductLevel && accountMode == 1;
    SetUpGrid();
    LoadParameters();
    // The remark starts locked. Field and caption are set together, because IsLocked looks at the
    // caption only.
    edtSummary->SetReadOnly(true);
    sbSummary->setText(kLocked);
    ApplyRemarkLook();
    BcTradeOp1->RefreshItems();
    QString me;
    GetOperatorNo(me);
    const QStringList traders = BcTradeOp1->Items();
    // The first trader is the fallback; the loop then moves to the operator's own entry if the
    // list has one.
    if (!traders.isEmpty())
        BcTradeOp1->SetItemIndex(0);
    for (int i = 0; i < traders.size(); ++i)
        if (Key(traders.at(i)) == me.trimmed())
            BcTradeOp1->SetItemIndex(i);
    // With parameter 70012 at "1" operators cannot choose themselves, so their own entry is
    // removed and the choice falls back to the first remaining trader. The product form ignores
    // the parameter.
    if (!ProductLevel && GetSysParameterText(70012, QStringLiteral("0")) == QLatin1String("1")) {
        QStringList items = traders;
        items.erase(std::remove_if(items.begin(), items.end(), [&me](const QString& i) { return Key(i) == me.trimmed(); }),
                    items.end());
        BcTradeOp1->SetItems(items);
        if (!items.isEmpty())
            BcTradeOp1->SetItemIndex(0);
    }
    // The product form is reached only in account mode 3; elsewhere it offers no weights.
    const QStringList modes = ProductLevel && accountMode != 3 ? QStringList()
                              : FundLevelOnly
                                  ? QStringList{QStringLiteral("b|按账户净值权重"), QStringLiteral("2|按持仓市值权重"),
                                                QStringLiteral("6|按平均权重")}
                                  : QStringList{QStringLiteral("1|按单元净值权重"), QStringLiteral("2|按持仓市值权重"),
                                                QStringLiteral("6|按平均权重")};
    {
        // Filling the box would otherwise fire currentIndexChanged and with it cboRatioModeChange
        // before anything was entered.
        const QSignalBlocker block(cboRatioMode);
        for (const QString& m : modes)
            cboRatioMode->addItem(GetSeparatedItem(m, 1, QLatin1Char('|')), Key(m));
        cboRatioMode->setCurrentIndex(0);
    }
    // Only one pair of value and ratio columns is shown: the account's when rows stop at accounts,
    // the unit's otherwise.
    const QStringList hidden = FundLevelOnly
                                   ? QStringList{QStringLiteral("EN_CURRENT_ASSET_RATIO"), QStringLiteral("EN_ASSET_ASSET")}
                                   : QStringList{QStringLiteral("EN_CURRENT_FUND_RATIO"), QStringLiteral("EN_FUND_ASSET")};
    if (ProductLevel)
        for (QWidget* w : std::initializer_list<QWidget*>{lbl1, kwEndDate, btnLockEndDate})
            w->hide();
    for (int i = 0; i < KWTreeQry1->FieldCount(); ++i) {
        const QString name = KWTreeQry1->Fields(i).FieldName;
        // Fields from index 21 on are working data and stay hidden, so a new visible column has to
        // be placed among the first 21.
        const bool hide = hidden.contains(name) || IsField(name, "EN_NAV") || IsField(name, "l_layer_num") || i > 20;
        dbgdFundInfo->setColumnHidden(i, hide);
    }
    chkIsNextDay->setChecked(false);
    // Armed only now, so direction changes caused while the form was being set up have no effect.
    DirectionChangeArmed = DirectionValidateArmed = true;
    ServerDate = orders::GetServerDateNum();
    LotSize = 1;
    cboTargetType->RefreshItems();
    SetupQuotePanel();
}

// Takes the trend form into the left pane and reads back the pane's saved mode and width. trend_
// may stay null, so each later use has to test it.
void TfrmMultiFunds::SetupQuotePanel()
{
    try {
        trend_ = trendform::GetTrendForm(this);
    } catch (const std::exception&) {
        trend_ = nullptr;  // the form works without its chart
    }
    if (trend_) {
        EmbedFormInTab(trend_, pnlHqInfo);
        trend_->OnShrinkHost = [this] { CompactQuotePanel(); };
        trend_->OnExpandHost = [this] { WideQuotePanel(); };
        trend_->OnPriceClick = [this](QLabel* l) { TakeQuotePrice(l); };
        trend_->OnVolumeClick = [this](QLabel* l) { TakeQuoteAmount(l); };
        trend_->SetQuoteField(1, QStringLiteral("涨停"), kNoFigure, 0, kGreen, 1);
        trend_->SetQuoteField(2, QStringLiteral("跌停"), kNoFigure, 0, kGreen, 1);
    }
    ReadMainLayoutValue(LockSection(), QStringLiteral("FHqMode"), QStringLiteral("1"), HqMode);
    ReadMainLayoutValue(LockSection(), QStringLiteral("FHqWidth"), QStringLiteral("600"), HqWidth);
    if (trend_)
        trend_->SetShowMode(IntOr(HqMode, 1));
    // The input side gets at least 600: a form 1400 wide with a saved 600 is split 600 to 800, one
    // 1000 wide 600 to 600. splLeftPaint sets the sizes again once the real width is known.
    splLeft->setSizes({IntOr(HqWidth, 600), std::max(600, width() - IntOr(HqWidth, 600))});
}

// Updates are held before the tree closes, so the grid does not follow the closing step by step.
void TfrmMultiFunds::FormDestroy()
{
    KWTreeQry1->BeginUpdate();
    KWTreeQry1->Close();
    ReleaseQuotePanel(trend_, pnlHqInfo, LockSection());
}

// Qt sends a show event each time the form reappears. The flag limits FormShow to the first, as it
// would otherwise put back the saved locks over a running entry.
void TfrmMultiFunds::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    if (shown_)
        return;
    shown_ = true;
    firstPaint_ = true;
    FormShow();
}

// Only listens in: the paint event is passed on to the base class, so the handle is still drawn.
bool TfrmMultiFunds::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == splLeft->handle(1) && Event->type() == QEvent::Paint)
        splLeftPaint();
    return TKwForm::eventFilter(Watched, Event);
}

// Only now the form has its width: the panel opens as wide as it was left.
void TfrmMultiFunds::splLeftPaint()
{
    if (!firstPaint_)
        return;
    firstPaint_ = false;
    // Opens the pane with its buttons in the right state. The sizes it sets are provisional and
    // are replaced at the end of this method.
    btnexpandClick();
    if (trend_)
        trend_->SetShowMode(IntOr(HqMode, 1));
    const int panel = IntOr(HqWidth, std::max(0, width() - 600));
    // The right side takes what is left after handle and panel: 1400 with a handle of 5 and a
    // panel of 600 leaves 795.
    splLeft->setSizes({panel, std::max(0, splLeft->width() - splLeft->handleWidth() - panel)});
}

// A panel dragged shut is closed, its reopen button left in its place.
void TfrmMultiFunds::splLeftMoved()
{
    // Under 5 pixels counts as shut. A pane already hidden is skipped, so further moves do not
    // close it again.
    if (!pnlHqInfo->isHidden() && splLeft->sizes().value(0) < 5)
        btncloseClick();
}

// Sets what depends on system parameters and then restores the locks. RestoreLocks comes last
// since it may replace the date set here and its checks look at which controls are visible.
void TfrmMultiFunds::FormShow()
{
    kwEndDate->setDate(GetSystemDateTime().date());
    // The end date is left out in the product form and when parameter 60513 is 0. FillHead then
    // takes InstructionDate as the end.
    const bool noEndDate = ProductLevel || IntOr(GetSysParameterText(60513, QStringLiteral("1")), 1) == 0;
    // Hiding the trader has an effect beyond the look: CheckBeforeIssue then skips the rights
    // check and FillHead leaves the trader unset.
    const bool noTrader = !ProductLevel && IntOr(GetSysParameterText(70014, QStringLiteral("0")), 0) == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{lbl1, kwEndDate, btnLockEndDate})
        w->setVisible(!noEndDate);
    for (QWidget* w : std::initializer_list<QWidget*>{lblOpNo, BcTradeOp1, btnOpNo})
        w->setVisible(!noTrader);
    btnRiskCheck->setVisible(GetSysParameterText(60192, QStringLiteral("1")) != QLatin1String("0"));
    TrySetFocus(BcStockCode1);
    RestoreLocks();
}

// --- parameters ----------------------------------------------------------------------------

void TfrmMultiFunds::LoadParameters()
{
    // Read when the form is created and again after the parameter dialog, so a changed setting
    // works without reopening the form.
    const QString section = ParameterSection();
    const QString mode = OperatorSetting(section, QStringLiteral("rgInstrMode"), QString()).trimmed();
    // Nothing saved yet: one multi-account instruction, though the dialog shows the split first.
    InstructionMode = mode == QLatin1String("0") ? false : true;
    SecondConfirm = GetSecConfirm();
    ResultConfirm = GetResConfirm();
    AutoUnitAmount = GetMountAutoSet();
    RiskButtonFocus = IntOr(OperatorSetting(section, QStringLiteral("RiskBtnFocus"), QString()), 1);
    // Limiting to what is available is not offered in the product form, whatever has been saved.
    LimitToAvailable = !ProductLevel &&
                       OperatorSetting(section, QStringLiteral("chkLimitBuyAmount"), QString()) == QLatin1String("1");
}

void TfrmMultiFunds::ShowParameterDialog()
{
    TfrmParamMultiFundInstr dialog;
    dialog.exec();
}

void TfrmMultiFunds::sbSetParamClick()
{
    // The settings are read again however the dialog was closed; if nothing was saved this gives
    // the same values.
    ShowParameterDialog();
    LoadParameters();
}

// --- the security --------------------------------------------------------------------------

bool TfrmMultiFunds::BcStockCode1Validate()
{
    const QString code = BcStockCode1->GetInterCode();
    if (code.isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入证券代码!"));
        return false;
    }
    // Collected in a local copy and assigned to context_ only after the last question. If the
    // operator declines one of them, context_ still describes the previous security.
    TSecurityContext c;
    QString stop;
    double issueVolume = 0;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks->GetStock(code);
        if (!s) {
            ShowMessageBox(QStringLiteral("请输入证券代码!"));
            return false;
        }
        c.InterCode = code;
        c.Market = Text(s->Market);
        c.StockType = Text(s->StockType);
        c.AssetClass = Text(s->AssetClass);
        c.ReportCode = Text(s->ReportCode);
        c.Name = Text(s->Name);
        // A security without a currency is taken as CNY, which also selects the accounts' values
        // in the fund list query.
        c.Currency = Text(s->Currency).isEmpty() ? QStringLiteral("CNY") : Text(s->Currency);
        c.BuyUnit = s->BuyUnit;
        c.SellUnit = s->SellUnit;
        // 0 stands for no limit. edtPriceValidate compares only with limits above 0, and
        // FillLimitRows shows the dash for them.
        c.UpLimit = s->UpLimitCheck != 0 ? s->UpLimitPrice : 0;
        c.DownLimit = s->DownLimitCheck != 0 ? s->DownLimitPrice : 0;
        // The reference price falls back to the last price, and the previous close in turn to the
        // reference price. PreClose later selects the price step.
        c.RefPrice = s->RefPrice > 0 ? s->RefPrice : s->LastPrice;
        c.PreClose = s->PreClosePrice > 0 ? s->PreClosePrice : c.RefPrice;
        stop = Text(s->StopFlag);
        issueVolume = s->IssueVolume;
    }
    if (stop == QLatin1String("1") && !ShowYesNoBox(2, QStringLiteral("该证券已停牌，要继续么？")))
        return false;
    QString typeClass;
    {
        TMemStoreRef<IStockType> types("StockType");
        if (const RStocktype* t = types->GetStockType(c.Market, c.StockType))
            typeClass = Text(t->Class);
    }
    if (c.StockType == QLatin1String("a") && issueVolume == 0 &&
        !ShowYesNoBox(1, QStringLiteral("发行量没有维护或者为0，是否下达？")))
        return false;
    // The question is asked when the corporate action is missing (the single form's way), by
    // the security's inter code as the actions are kept.
    if (typeClass == QLatin1String("h") && !orders::HasCorpAction433(c.InterCode) &&
        !ShowYesNoBox(1, QStringLiteral("需要维护公司行为信息，是否继续？")))
        return false;
    {
        QString me;
        GetOperatorNo(me);
        TMemStoreRef<IOperator> ops("Operator");
        const ROperator* op = ops.get() ? ops->GetOperator(me.trimmed().toInt()) : nullptr;
        const QString types = op ? Text(op->StockTypes) : QString();
        // An empty list allows each type. Otherwise the type passes if it is an item between
        // commas or occurs anywhere in the text, so both "a,b" and "ab" admit "b".
        if (!types.isEmpty() && !types.split(QLatin1Char(','), Qt::SkipEmptyParts).contains(c.StockType) &&
            !types.contains(c.StockType)) {
            ShowMessageBox(QStringLiteral("操作员没有该证券类别的权限"));
            return false;
        }
    }
    {
        TMemStoreRef<IPriceInterval> ticks("Priceinterval");
        PriceTick = ticks->GetPriceStep(c.Market, c.StockType, c.PreClose, 0);
    }
    // context_ still holds the previous security here, so the chart is reset only when the code
    // really changed.
    if (c.InterCode != context_.InterCode && trend_) {
        try {
            trend_->ResSetTrend(c.Market, c.ReportCode, c.Name, ServerNow(), QString::number(PriceTick, 'g', 15));
        } catch (const std::exception&) {
            // no quote library: the cached figures serve
        }
    }
    // Price decimals follow the step: 0.01 gives two, 0.001 gives three. Comparing with 0.009
    // instead of 0.01 avoids depending on the exact binary value of 0.01.
    edtPrice->SetNumericPrec(PriceTick > 0.009 ? 2 : 3);
    if (c.AssetClass == QLatin1String("3")) {
        // True from this question means stop, unlike the yes/no boxes above.
        if (orders::ConfirmBondEndDate(c.InterCode, ServerDate, 1))
            return false;
        double netInterest = 0, interest = 0;
        orders::GetBondInterestPair(netInterest, interest, c.InterCode);
        // The flag is 1 only for a bond that has net interest. Other securities get flag 1 with
        // interest 0, so adding BondInterest to a price does nothing for them.
        InterestFlag = netInterest != 0 ? 1 : 0;
        BondInterest = netInterest;
    } else {
        InterestFlag = 1;
        BondInterest = 0;
    }
    {
        QString currency;
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        if (currencies.get())
            currencies->GetCurrencyName(c.Currency, currency);
        stxPriceUnit1->setText(currency.isEmpty() ? QStringLiteral("元") : currency);
    }
    c.InterestFlag = InterestFlag ? QStringLiteral("1") : QStringLiteral("0");
    c.BondInterest = BondInterest;
    c.AmountUnitText = c.AssetClass == QLatin1String("3") ? QStringLiteral("张") : QStringLiteral("股");
    c.PriceMode = QStringLiteral("0");
    context_ = c;
    // The direction list of the new security, without "G", with "调整到" unless the type's kind is "6".
    {
        // Refilling the list changes the selection several times. Disarmed, those changes are
        // ignored, and one call after the list is complete does the work.
        DirectionChangeArmed = false;
        const QString previous = fmEntrustDirection->GetValue();
        fmEntrustDirection->InterCode = c.InterCode;
        fmEntrustDirection->RefreshItems();
        QStringList items = fmEntrustDirection->Items();
        items.erase(
            std::remove_if(items.begin(), items.end(), [](const QString& i) { return Key(i) == QLatin1String("G"); }),
            items.end());
        QString kind;
        {
            TMemStoreRef<IStockType> types("StockType");
            if (const RStocktype* t = types->GetStockType(c.Market, c.StockType))
                kind = Text(t->Kind);
        }
        // The added entry has nothing before the "|", so its key is the empty string. An empty
        // Direction() elsewhere therefore means "adjust to", not a missing choice.
        if (kind != QLatin1String("6"))
            items << QStringLiteral("|调整到");
        fmEntrustDirection->SetItems(items);
        // Read-only means that the direction is locked, so the form tries to keep it for the new
        // security. If the new list lacks it, the first entry is chosen, the lock is released and
        // the next validation is made to fail once, so the operator has to confirm the new
        // direction.
        if (fmEntrustDirection->ReadOnly()) {
            fmEntrustDirection->SetValue(previous);
            if (fmEntrustDirection->ItemIndex() < 0 || previous.isEmpty()) {
                fmEntrustDirection->SetItemIndex(0);
                ReleaseLock(btnLockEntrustDir);
                DirectionValidateArmed = false;
            }
        } else {
            fmEntrustDirection->SetItemIndex(0);
        }
        DirectionChangeArmed = true;
        // Called directly, because the change events during the refill were suppressed.
        fmEntrustDirectionChange();
    }
    if (TargetTypeKey() == QLatin1String("1"))
        lblTargetValue->setText(c.AmountUnitText);
    FillLimitRows();
    return true;
}

// Shows the two price limits in the quote panel. Market "H" is left untouched, and for asset class
// "6" both rows get the dash.
void TfrmMultiFunds::FillLimitRows()
{
    if (!trend_)
        return;
    if (context_.Market == QLatin1String("H"))
        return;
    const bool none = context_.AssetClass == QLatin1String("6");
    const auto shown = [](double p) { return p > 0 ? FormatFloatMask(p, u"#,##0.000") : kNoFigure; };
    const QString up = none ? kNoFigure : shown(context_.UpLimit);
    const QString down = none ? kNoFigure : shown(context_.DownLimit);
    trend_->SetQuoteField(1, QStringLiteral("涨停"), up, 0, up == kNoFigure ? kGreen : kRed, 1);
    trend_->SetQuoteField(2, QStringLiteral("跌停"), down, 0, kGreen, 1);
}

// --- the direction ---------------------------------------------------------------------------

QString TfrmMultiFunds::Direction() const
{
    return fmEntrustDirection->GetValue();
}

QString TfrmMultiFunds::TargetTypeKey() const
{
    return cboTargetType->GetValue();
}

QString TfrmMultiFunds::WeightModeKey() const
{
    // The box shows the caption only; the key that FormCreate stored as item data is what the
    // allocation understands.
    return cboRatioMode->currentData().toString();
}

// Adapts the entry fields to the direction and narrows the target types. It loads no accounts;
// that happens when the direction is validated.
void TfrmMultiFunds::fmEntrustDirectionChange()
{
    if (!DirectionChangeArmed)
        return;
    const QString d = Direction();
    if (d == QLatin1String("5") || d == QLatin1String("6"))
        stxPriceUnit1->setText(QStringLiteral("%"));
    // For these directions fmEntrustDirectionValidate sets the price itself, so the field is
    // disabled.
    const bool fixed = QStringList{QStringLiteral("A"), QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("U"),
                                   QStringLiteral("T")}
                           .contains(d);
    edtPrice->setEnabled(!fixed);
    edtPrice->SetReadOnly(d == QLatin1String("B"));
    const QString kept = TargetTypeKey();
    // Starts again from the full dictionary, since the list may still be narrowed for the previous
    // direction and could only shrink otherwise.
    cboTargetType->RefreshItems();
    QStringList keys;
    // The empty direction, "adjust to", leaves only ratio targets. The other directions also offer
    // a quantity, and types "6" and "b" depend on the level of the rows.
    if (d.isEmpty())
        keys = FundLevelOnly ? QStringList{QStringLiteral("b")} : QStringList{QStringLiteral("6"), QStringLiteral("b")};
    else if (d == QLatin1String("U") || d == QLatin1String("T"))
        keys = {QStringLiteral("1"), QStringLiteral("3")};
    else if (FundLevelOnly)
        keys = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("b")};
    else
        keys = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("b")};
    // The product form has no per-product weights.
    if (ProductLevel)
        keys.removeAll(QStringLiteral("b"));
    QStringList items;
    for (const QString& i : cboTargetType->Items())
        if (keys.contains(Key(i)))
            items << i;
    cboTargetType->SetItems(items);
    if (!items.isEmpty())
        cboTargetType->SetItemIndex(0);
    // The earlier choice is tried after the first entry has been set. If it is not in the new list
    // no entry is selected, and the next step goes back to the first.
    if (!kept.isEmpty())
        cboTargetType->SetValue(kept);
    if (cboTargetType->ItemIndex() < 0 && !items.isEmpty())
        cboTargetType->SetItemIndex(0);
    if (!IsLocked(btnRatioMode))
        edtTargetValue->setText(QStringLiteral("0"));
    // Direction "A" works by quantity only, so the type is fixed to "1" and made read-only.
    if (d == QLatin1String("A")) {
        cboTargetType->SetValue(QStringLiteral("1"));
        cboTargetType->SetReadOnly(true);
    }
    // Called here so that captions and value field fit the chosen type even if the type itself did
    // not change.
    cboTargetTypeChange();
    ColourEntryByDirection();
}

// Buying directions colour price and target value red, others green; with no direction the form's
// normal text colour comes back.
void TfrmMultiFunds::ColourEntryByDirection()
{
    const QString d = Direction();
    QColor c = palette().color(QPalette::WindowText);
    if (!d.isEmpty())
        c = orders::IsBuyingDirection(context_.Market, d) ? QColor(Qt::red) : QColor(0, 128, 0);
    for (TKwEdit* e : {edtPrice, edtTargetValue}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, c);
        e->setPalette(p);
    }
}

// Gives the first listed direction on the asked side, "S" in either case for selling and anything
// else for buying. Empty if the list has none.
QString TfrmMultiFunds::FindSideDirection(const QString& Side) const
{
    const bool sell = Side.toUpper() == QLatin1String("S");
    for (const QString& item : fmEntrustDirection->Items()) {
        const QString d = Key(item);
        if (d.isEmpty())
            continue;
        // A buying direction differs from sell when buying is asked, and a selling one when
        // selling is asked, so one comparison serves both sides.
        if (orders::IsBuyingDirection(context_.Market, d) != sell)
            return d;
    }
    return QString();
}

// The unit quantities must be a multiple of. With side "1" or "2" in context_ the argument is not
// looked at; only for side "0" or an unset one, as with "adjust to", does the row's own direction
// decide. DirectionSide must therefore be set before this is called.
double TfrmMultiFunds::DirectionUnit(const QString& Direction) const
{
    const QString side = context_.DirectionSide;
    if (side == QLatin1String("1"))
        return context_.BuyUnit;
    if (side == QLatin1String("2"))
        return context_.SellUnit;
    if (side == QLatin1String("0") || side.isEmpty())
        return orders::IsBuyingDirection(context_.Market, Direction) ? context_.BuyUnit : context_.SellUnit;
    return 1;
}

// Validating the direction is what loads the accounts: it settles the price, then the side, then
// the trade unit, and reloads the list last because that uses the other three. False keeps the
// field invalid.
bool TfrmMultiFunds::fmEntrustDirectionValidate()
{
    // Fails once after BcStockCode1Validate had to replace a locked direction, and arms itself
    // again for the next attempt.
    if (!DirectionValidateArmed) {
        DirectionValidateArmed = true;
        return false;
    }
    if (context_.InterCode.isEmpty())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A local guard, as the method has several returns and the cursor has to be put back on each
    // of them.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    try {
        edtPrice->ResetValidation();
        const QString d = Direction();
        const QString m = context_.Market;
        if (d == QLatin1String("A")) {
            edtPrice->setText(m == QLatin1String("1") ? QStringLiteral("100") : QStringLiteral("0"));
        } else if (d == QLatin1String("R") || d == QLatin1String("S")) {
            edtPrice->setText(QStringLiteral("0"));
        } else if (d == QLatin1String("U") || d == QLatin1String("T")) {
            edtPrice->setText(m == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (!d.isEmpty() && d != QLatin1String("B") && QuoteRequestId != -999) {
            // The call gets a local copy, so QuoteRequestId keeps its value whatever the call does
            // with it.
            int request = QuoteRequestId;
            try {
                DefaultPrice = orders::FetchEntrustDefaultPrice(request, m, d, context_.InterCode, LotSize);
            } catch (const std::exception&) {
                DefaultPrice = 0;  // no quote: the cache's price below
            }
            if (DefaultPrice <= 0)
                DefaultPrice = context_.RefPrice;
            // TakeQuoteAmount multiplies by LotSize, so a value below 1 would turn a clicked
            // volume into nothing.
            if (LotSize < 1)
                LotSize = 1;
            edtPrice->setText(QString::number(DefaultPrice, 'f', edtPrice->NumericPrec()));
        }
        // Read back from the field so that fixed and fetched prices go the same way. With a field
        // of 0, as for "R", DefaultPrice becomes the reference price while the field keeps its 0.
        DefaultPrice = StrToFloatNoComma(edtPrice->text());
        if (DefaultPrice <= 0)
            DefaultPrice = context_.RefPrice;
        if (d == QLatin1String("U") || d == QLatin1String("T")) {
            const double ratio = PledgeRatioOf(context_.InterCode, ServerDate);
            // A missing pledge ratio is a question, not a refusal. If the operator goes on, the
            // panel shows 0%.
            if (ratio <= 0 && !ShowYesNoBox(2, QStringLiteral("未维护质押券比例,是否继续？")))
                return false;
            if (trend_) {
                // The ratio takes over the two rows that otherwise show the price limits; the
                // other branch puts the limits back for a later direction.
                trend_->SetQuoteField(1, QStringLiteral("质押比率"), QString(), 0, kWhite, 1);
                trend_->SetQuoteField(2, QString::number(std::max(0.0, ratio), 'g', 10) + QStringLiteral("%"), QString(), 0,
                                      kWhite, 1);
            }
        } else if (m != QLatin1String("H")) {
            FillLimitRows();
        }
        context_.QuotePrice = DefaultPrice;
        {
            TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
            const REntrustDirection* r = dirs->GetDirection(m, d);
            // "1" is a buying direction, "2" one that is not, and "0" stands for none known.
            // DirectionUnit picks the unit by it and cboTargetTypeValidate the upper limit of the
            // ratio.
            context_.DirectionSide = !r                                       ? QStringLiteral("0")
                                     : Text(r->BuyFlag) == QLatin1String("1") ? QStringLiteral("1")
                                                                              : QStringLiteral("2");
            context_.DirectionClass = r ? Text(r->Flag) : QString();
        }
        if (d.isEmpty())
            context_.DirectionSide = QStringLiteral("0");
        context_.DirectionCode = d;
        TradeUnit = d.isEmpty() ? 1 : DirectionUnit(d);
        // A missing or negative unit becomes 1, so nothing is rounded to multiples of 0.
        if (TradeUnit <= 0)
            TradeUnit = 1;
        context_.TradeUnit = TradeUnit;
        // Has to come before the reload, because LoadAvailability hands both flags to
        // ApplyEnableFigures.
        orders::GetDealConfigFlags(QStringLiteral("1"), m, context_.StockType, context_.BalanceFlag, context_.AmountFlag);
        ReloadFundList();
        ColourEntryByDirection();
        lastDirection_ = d;
        return true;
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
        return false;
    }
}

// --- the fund list ---------------------------------------------------------------------------

void TfrmMultiFunds::BuildFundListSql(TKwDataSet& Query) const
{
    // Values are bound, never pasted into the statement.
    Query.SetSQLText(QStringLiteral(
        "select distinct a.l_fund_id L_FUND_ID, b.l_asset_id L_ASSET_ID, b.l_combi_id L_COMBI_ID, a.vc_fund_name, "
        "h.vc_asset_name,\n"
        " nvl((select sum(u.l_current_amount) from tunitstock u where u.vc_inter_code = :inter_code"
        " and u.l_basecombi_id = b.l_combi_id and u.l_fund_id = b.l_fund_id), 0) L_AMOUNT,\n"
        " nvl(c.en_asset_value, 0) EN_ASSET_ASSET, nvl(d.en_fund_value, 0) EN_FUND_ASSET, nvl(d.en_nav, 0.0) EN_NAV\n"
        " from tcombi b, tfundinfo a, tassetday c, tfundasset d, tmarketinfo g, tasset h\n"
        " where a.l_fund_id = b.l_fund_id and c.l_fund_id = b.l_fund_id and h.l_asset_id = b.l_asset_id"
        " and c.l_asset_id = b.l_asset_id and d.l_fund_id = b.l_fund_id and c.l_date = d.l_date and h.c_status = '1'\n"
        " and d.vc_currency_no = :fund_currency and c.vc_currency_no = :unit_currency and g.c_market_no = :market"
        " and instr(a.vc_permit_market, g.c_market_no) > 0 and a.l_company_no = :company"
        " and a.c_fund_status not in ('4', '5')\n"
        " and exists (select 1 from topfundright u where u.l_fund_id = a.l_fund_id and u.l_asset_id = b.l_asset_id"
        " and u.l_operator_no = :operator and instr(u.vc_rights, '2') > 0)\n"
        " order by L_FUND_ID, L_ASSET_ID desc"));
    // The statement keeps only units where the operator has a right containing "2", in accounts
    // that may trade this market and are not in status 4 or 5. Unit and account values must be of
    // the same day and in the security's currency, so an account without such values does not
    // appear. A unit that holds nothing of the security comes with quantity 0.
    QString company, me;
    GetCompanyNo(company);
    GetOperatorNo(me);
    Query.ParamByName(QStringLiteral("inter_code")).Value = context_.InterCode;
    Query.ParamByName(QStringLiteral("fund_currency")).Value = context_.Currency;
    Query.ParamByName(QStringLiteral("unit_currency")).Value = context_.Currency;
    Query.ParamByName(QStringLiteral("market")).Value = context_.Market;
    Query.ParamByName(QStringLiteral("company")).Value = company.trimmed().toInt();
    Query.ParamByName(QStringLiteral("operator")).Value = me.trimmed().toInt();
}

std::vector<TFundListRow> TfrmMultiFunds::LoadRows()
{
    // Closed first, so the new statement is not set on an open data set.
    kwqryFundInfo->Close();
    BuildFundListSql(*kwqryFundInfo);
    // Makes the request synchronous: the rows are counted and read right after Open.
    kwqryFundInfo->SetSyncReq(true);
    kwqryFundInfo->Open();
    std::vector<TFundListRow> rows;
    rows.reserve(size_t(kwqryFundInfo->RecordCount()));
    // The column positions are looked up once and used for each row, which spares a search by name
    // for each value.
    const auto col = [this](const char* name) { return kwqryFundInfo->FieldByName(QString::fromLatin1(name)).Index(); };
    const int fund = col("L_FUND_ID"), asset = col("L_ASSET_ID"), combi = col("L_COMBI_ID"), fundName = col("vc_fund_name"),
              assetName = col("vc_asset_name"), amount = col("L_AMOUNT"), unitValue = col("EN_ASSET_ASSET"),
              fundValue = col("EN_FUND_ASSET"), nav = col("EN_NAV"), group = col("L_GROUP_ID"),
              groupName = col("vc_group_name"), productValue = col("EN_PRODUCT_ASSET");
    for (int i = 0; i < kwqryFundInfo->RecordCount(); ++i) {
        TFundListRow r;
        r.FundId = kwqryFundInfo->ValueAt(i, fund).toInt();
        r.AssetId = kwqryFundInfo->ValueAt(i, asset).toInt();
        r.CombiId = kwqryFundInfo->ValueAt(i, combi).toInt();
        r.FundName = kwqryFundInfo->ValueAt(i, fundName).toString();
        r.AssetName = kwqryFundInfo->ValueAt(i, assetName).toString();
        r.Amount = kwqryFundInfo->ValueAt(i, amount).toDouble();
        r.AssetValue = kwqryFundInfo->ValueAt(i, unitValue).toDouble();
        r.FundValue = kwqryFundInfo->ValueAt(i, fundValue).toDouble();
        r.Nav = kwqryFundInfo->ValueAt(i, nav).toDouble();
        r.GroupId = kwqryFundInfo->ValueAt(i, group).toInt();
        r.GroupName = kwqryFundInfo->ValueAt(i, groupName).toString();
        r.ProductValue = kwqryFundInfo->ValueAt(i, productValue).toDouble();
        // Starts equal to the holding; LoadPendingInstructionAmounts adds the open instructions
        // later.
        r.RealAmount = r.Amount;
        r.SourceRecNo = i + 1;
        rows.push_back(r);
    }
    return rows;
}

// Finds the other securities with the same assign code, whose holdings count together with this
// one. Only stock type "F" has them; for the rest the list is empty and the loops that use it do
// nothing.
QStringList TfrmMultiFunds::AssignCodeSiblings() const
{
    if (context_.StockType != QLatin1String("F"))
        return {};
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select t.vc_inter_code from tstockinfo t, tstockinfo s where s.vc_inter_code = :inter_code"
                                " and t.vc_assign_code = s.vc_assign_code and s.vc_assign_code <> ''"
                                " and t.vc_inter_code <> s.vc_inter_code"));
    q.ParamByName(QStringLiteral("inter_code")).Value = context_.InterCode;
    q.Open();
    QStringList codes;
    for (q.First(); !q.Eof(); q.Next())
        codes << q.Fields(0).AsString();
    return codes;
}

// Adds sellable quantities and cash to the rows and may remove rows. False means that the
// quantities could not be determined, and the operator has already seen why.
bool TfrmMultiFunds::LoadAvailability(std::vector<TFundListRow>& Rows, const QString& Direction)
{
    if (Rows.empty())
        return true;
    const bool dropShort = OperatorSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("DeleteNotEnough"),
                                           QStringLiteral("1")) == QLatin1String("1");
    // "Adjust to" has no direction of its own, so the figures are asked for the first direction in
    // the list. If that gives none either, the operator has no direction for this type.
    QString dir = Direction;
    if (dir.isEmpty() && !fmEntrustDirection->Items().isEmpty())
        dir = Key(fmEntrustDirection->Items().first());
    if (dir.isEmpty()) {
        ShowMessageBox(QStringLiteral("该证券类别没有委托方向权限"));
        return false;
    }
    // Both vectors get their full size before the loop, because the request arrays hold pointers
    // to their elements, and growing would move the elements away.
    std::vector<orders::QIN_AMOUNT> amountIns(Rows.size());
    std::vector<orders::QIN_BALANCE> balanceIns(Rows.size());
    orders::TAmountInArray amounts;
    orders::TBalanceInArray balances;
    for (size_t i = 0; i < Rows.size(); ++i) {
        orders::QIN_AMOUNT& a = amountIns[i];
        a.l_daily_instruction_no = 0;
        a.l_basecombi_id = Rows[i].CombiId;
        a.vc_inter_code = context_.InterCode;
        a.c_entrust_direction = dir;
        a.vc_query_type = QStringLiteral("INSTRENABLE");
        amounts.push_back(&a);
        orders::QIN_BALANCE& b = balanceIns[i];
        b.l_fund_id = Rows[i].FundId;
        b.l_asset_id = Rows[i].AssetId;
        b.vc_currency_no = context_.Currency;
        b.c_market_no = context_.Market;
        b.vc_query_type = QStringLiteral("INSTRENABLE");
        balances.push_back(&b);
    }
    orders::TAmountOutArray amountOuts;
    if (!orders::QueryEnableAmounts(amounts, amountOuts)) {
        const QString msg = amountOuts.empty() ? QString() : amountOuts.front()->ErrMsg;
        ShowMessageBox(QStringLiteral("获取可用信息出错：") + msg);
        return false;
    }
    orders::TBalanceOutArray balanceOuts;
    orders::QueryEnableBalances(balances, balanceOuts);
    ApplyEnableFigures(Rows, amountOuts, balanceOuts, context_.InterCode, context_.Currency,
                       context_.AmountFlag == QLatin1String("1"), context_.BalanceFlag == QLatin1String("0"));
    const QStringList siblings = AssignCodeSiblings();
    for (TFundListRow& r : Rows)
        for (const QString& code : siblings) {
            // The first request serves as a pattern; only combination and code differ. This is one
            // query for each row and sibling, so 20 rows with 2 siblings cost 40.
            orders::QIN_AMOUNT a = amountIns.front();
            a.l_basecombi_id = r.CombiId;
            a.vc_inter_code = code;
            orders::TAmountOutArray out;
            if (orders::QueryEnableAmounts({&a}, out) && !out.empty() && out.front()) {
                // A sibling's holding counts in both the plain quantity and the one with
                // instructions. The sellable quantity is left as it was.
                r.Amount += out.front()->l_hold_amount;
                r.RealAmount += out.front()->l_hold_amount;
            }
        }
    // When selling, units with nothing to sell drop out if the setting asks for it, which is the
    // default. When buying they stay, since a unit need not hold the security to buy it.
    if (!orders::IsBuyingDirection(context_.Market, dir) && dropShort)
        Rows.erase(std::remove_if(Rows.begin(), Rows.end(), [](const TFundListRow& r) { return r.EnableAmount <= 0; }),
                   Rows.end());
    return true;
}

// Sets what each unit will hold once its open instructions are done. Codes with the same assign
// code are included, to match the holdings that LoadAvailability added up.
void TfrmMultiFunds::LoadPendingInstructionAmounts(std::vector<TFundListRow>& Rows)
{
    if (Rows.empty())
        return;
    QStringList codes = AssignCodeSiblings();
    codes << context_.InterCode;
    // Makes one placeholder per code, ":code0, :code1" for two, so that the codes are bound and
    // the list can have any length.
    QStringList marks;
    for (int i = 0; i < codes.size(); ++i)
        marks << QStringLiteral(":code%1").arg(i);
    TKWQuery q;
    q.SetSyncReq(true);
    // The open quantity of each open instruction: what is not dealt yet, or all of it when
    // the deal kind settles later; signed by how the direction moves the holding. This form
    // edits no batch, so no batch is left out.
    q.SetSQLText(
        QStringLiteral("select l_basecombi_id, sum(case when c_stock_direction = '1' then l_amount"
                       " when c_stock_direction = '2' then -l_amount else 0 end) l_amount from (\n"
                       " select b.l_basecombi_id, d.c_stock_direction,"
                       " case when nvl(e.c_asset_settle_point, '0') = '0' and nvl(e.c_asset_settle_date, '0') = '0'"
                       " then sum(nvl(b.l_amount, 0) - nvl(b.l_today_deal_amount, 0) - nvl(b.l_total_deal_amount, 0))"
                       " else sum(nvl(b.l_amount, 0)) end l_amount\n"
                       " from tinstruction a join tinstructionstock b on b.l_daily_instruction_no = a.l_daily_instruction_no"
                       " and b.l_index_daily_modify = a.l_index_daily_modify\n"
                       " join tentrustdirection d on d.c_entrust_direction = b.c_entrust_direction\n"
                       " join tstockinfo f on f.vc_inter_code = b.vc_inter_code\n"
                       " join tfundinfo g on g.l_fund_id = a.l_fund_id\n"
                       " left join tbusinessdealconfig e on e.vc_business = b.c_entrust_direction"
                       " and e.c_market_no = f.c_market_no and e.c_deal_kind = f.c_stock_type\n"
                       " where instr('14', a.c_instruction_status) > 0 and b.vc_inter_code in (%1)"
                       " and g.l_company_no = :company\n"
                       " group by b.c_entrust_direction, b.l_basecombi_id, b.c_invest_type, e.c_asset_settle_point,"
                       " e.c_asset_settle_date, d.c_stock_direction) t group by l_basecombi_id")
            .arg(marks.join(QStringLiteral(", "))));
    for (int i = 0; i < codes.size(); ++i)
        q.ParamByName(QStringLiteral("code%1").arg(i)).Value = codes.at(i);
    QString company;
    GetCompanyNo(company);
    q.ParamByName(QStringLiteral("company")).Value = company.trimmed().toInt();
    q.Open();
    std::unordered_map<int, double> pending;
    for (q.First(); !q.Eof(); q.Next())
        pending[int(q.FieldByName(QStringLiteral("l_basecombi_id")).AsInteger())] +=
            q.FieldByName(QStringLiteral("l_amount")).AsFloat();
    for (TFundListRow& r : Rows) {
        const auto it = pending.find(r.CombiId);
        // Set anew from the holding, not added to the old figure. A unit with 1000 held, 300 being
        // bought and 500 being sold ends at 800; one without open instructions keeps its holding.
        r.RealAmount = r.Amount + (it != pending.end() ? it->second : 0);
    }
}

double TfrmMultiFunds::CalcCanBuyAmount(double Balance, double Interest) const
{
    const int unit = context_.BuyUnit;
    const double entered = StrToFloatNoComma(edtPrice->text());
    // Without any price, or without a unit, nothing can be worked out, and 0 is returned.
    if ((DefaultPrice <= 0 && entered <= 0) || unit <= 0)
        return 0;
    const double price = entered == 0 ? DefaultPrice : entered;
    // This category is reckoned at 100 for each piece, without price and interest: 10500 with unit
    // 10 is 10.5 units, cut to 10, which gives 100.
    if (orders::GetStockCategory(context_.InterCode) == 3)
        return std::trunc(SafeDivide(Balance, unit * 100.0, 0)) * unit;
    return std::trunc(SafeDivide(Balance, unit * (price + Interest), 0)) * unit;
}

// Copies the controls, the security's figures and the operator's settings into the allocation,
// which does not read the form itself. A call of alloc_ that depends on the entry needs this
// first, or it works with the previous state.
void TfrmMultiFunds::FillEntry()
{
    TMultiFundEntry& e = alloc_->Entry;
    e.TargetType = TargetTypeKey();
    e.Direction = Direction();
    e.WeightMode = WeightModeKey();
    e.DirectionSide = context_.DirectionSide;
    e.PriceText = edtPrice->text();
    e.TargetValue = StrToFloatNoComma(edtTargetValue->text());
    e.PerAccount = btnTargetValue->property("tag").toInt() == 1;
    e.QuotePrice = context_.QuotePrice;
    e.ReferencePrice = context_.RefPrice;
    e.DefaultPrice = DefaultPrice;
    e.BondInterest = BondInterest;
    e.TradeUnit = context_.TradeUnit;
    e.FundLevelOnly = FundLevelOnly;
    e.LimitToAvailable = LimitToAvailable;
    e.ProductLevel = ProductLevel;
    // The setting is one text, "flag|quantity": "1|500" drops units below 500, "0|0" drops none. A
    // saved blank is treated like a missing setting.
    const QString min = OperatorSetting(ParameterSection(), QStringLiteral("CombiDeleteMin"), QStringLiteral("0|0"));
    const QString effective = min.trimmed().isEmpty() ? QStringLiteral("0|0") : min;
    e.DropBelowMinimum = orders::IsFlagOne(GetSeparatedItem(effective, 0, QLatin1Char('|')));
    e.MinimumAmount = IntOr(GetSeparatedItem(effective, 1, QLatin1Char('|')), 0);
    e.StopRisk = OperatorSetting(QStringLiteral("Instruction_Direct"), QStringLiteral("CombiDeleteStopRisk"), QString()) ==
                 QLatin1String("1");
    alloc_->TradeUnit = TradeUnit;
}

// Rebuilds the tree for the current security and direction. Events are off meanwhile, so that
// filling the rows does not count as editing.
void TfrmMultiFunds::ReloadFundList()
{
    alloc_->EventsEnabled = false;
    // The destructor switches the events on again even if a query throws; otherwise the tree would
    // stop reacting for the rest of the form's life.
    struct On {
        TMultiFundAlloc& a;
        ~On() { a.EventsEnabled = true; }
    } on{*alloc_};
    std::vector<TFundListRow> rows = LoadRows();
    // The open instructions are asked for only when the availability could be loaded. The tree is
    // built in either case.
    if (!rows.empty() && LoadAvailability(rows, Direction()))
        LoadPendingInstructionAmounts(rows);
    FillEntry();
    alloc_->Build(rows, FundLevelOnly, Direction(),
                  [this](double Balance) { return CalcCanBuyAmount(Balance, BondInterest); });
    KWTreeQry1->First();
}

// Follows a changed price: CalcCanBuyAmount divides by the price in the field, so the buyable
// quantities need new figures, but the rows need no reload.
void TfrmMultiFunds::RecalcCanBuyAmounts()
{
    FillEntry();
    alloc_->RecalcCanBuyAmounts([this](double Balance) { return CalcCanBuyAmount(Balance, BondInterest); });
}

// --- target type, value, price -------------------------------------------------------------

void TfrmMultiFunds::ShowTargetCaptions()
{
    const QString type = TargetTypeKey();
    const bool perAccount = btnTargetValue->property("tag").toInt() == 1;
    TjwTreeField& ratio = KWTreeQry1->FieldByName(QStringLiteral("INSTR_RATIO"));
    const int ratioColumn = ratio.Index;
    // When each account gets the same typed quantity or amount there is nothing to weigh, so the
    // weight box and the ratio column disappear together.
    const bool weightsShown = !(perAccount && (type == QLatin1String("1") || type == QLatin1String("2")));
    for (QWidget* w : std::initializer_list<QWidget*>{lblRatioMode, cboRatioMode, btnLockMode})
        w->setVisible(weightsShown);
    ratio.DisplayLabel = QStringLiteral("分配比例");
    dbgdFundInfo->setColumnHidden(ratioColumn, !weightsShown);
    if (type == QLatin1String("1")) {
        btnTargetValue->show();
        lblTagetName->hide();
        btnTargetValue->setText(perAccount ? QStringLiteral("单笔数量:") : QStringLiteral("指令数量:"));
        lblTargetValue->setText(context_.AmountUnitText.isEmpty() ? QStringLiteral("股") : context_.AmountUnitText);
    } else if (type == QLatin1String("2")) {
        btnTargetValue->show();
        lblTagetName->hide();
        btnTargetValue->setText(perAccount ? QStringLiteral("单笔金额:") : QStringLiteral("指令金额:"));
        lblTargetValue->setText(stxPriceUnit1->text());
    } else {
        btnTargetValue->hide();
        lblTagetName->show();
        lblTagetName->setText(QStringLiteral("目标比例:"));
        btnTargetValue->setText(QStringLiteral("目标比例:"));
        lblTargetValue->setText(QStringLiteral("%"));
        // For these types the typed percentage applies to each unit as it stands, so the column is
        // headed with the type's own name and the weight box is hidden. Which types these are
        // depends on whether the rows stop at accounts.
        const bool perUnit = FundLevelOnly ? (type == QLatin1String("b") || type == QLatin1String("3"))
                                           : (type == QLatin1String("6") || type == QLatin1String("3"));
        if (perUnit) {
            TMemStoreRef<IDictionary> dict("Dictionary");
            const RDictionaryItem* item = dict.get() ? dict->GetItem(40313, type) : nullptr;
            ratio.DisplayLabel = (item ? Text(item->Caption) : type) + QStringLiteral("(%)");
            for (QWidget* w : std::initializer_list<QWidget*>{lblRatioMode, cboRatioMode, btnLockMode})
                w->hide();
        }
    }
    // The title was changed in the field directly, which the view does not notice, so it is told
    // to draw that header again.
    if (QAbstractItemModel* m = dbgdFundInfo->model())
        emit m->headerDataChanged(Qt::Horizontal, ratioColumn, ratioColumn);
}

void TfrmMultiFunds::cboTargetTypeChange()
{
    const QString type = TargetTypeKey();
    edtTargetValue->SetShowBigNumber(type == QLatin1String("1") || type == QLatin1String("2"));
    ShowTargetCaptions();
    // A locked value survives a change of type; a free one starts again from 0, as a quantity
    // makes no sense as a percentage.
    if (!IsLocked(btnRatioMode))
        edtTargetValue->setText(QStringLiteral("0"));
}

bool TfrmMultiFunds::cboTargetTypeValidate()
{
    // Without rows there is nothing to reset, and the type is accepted as it is.
    if (!KWTreeQry1->Active() || alloc_->Rows().empty())
        return true;
    const QString type = TargetTypeKey();
    if (type == QLatin1String("1")) {
        edtTargetValue->SetMax(1e30);
        edtTargetValue->SetMaxLength(12);
        edtTargetValue->SetNumericPrec(0);
    } else if (type == QLatin1String("2")) {
        edtTargetValue->SetMax(1e30);
        edtTargetValue->SetMaxLength(17);
        edtTargetValue->SetNumericPrec(2);
    } else if (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("b")}.contains(
                   type)) {
        // A selling side cannot give up more than 100 per cent. For the others the field itself
        // sets practically no limit, and edtTargetValueValidate checks the types that must not
        // exceed 100.
        edtTargetValue->SetMax(context_.DirectionSide == QLatin1String("2") ? 100 : 1e26);
        edtTargetValue->SetMaxLength(6);
        edtTargetValue->SetNumericPrec(2);
    }
    {
        // Figures worked out under another target type would mean something else, so the rows go
        // back to no instruction, with the target equal to the holding including open
        // instructions.
        const TMultiFundAlloc::TBulk bulk(*alloc_);
        for (TTreeRowData* r : alloc_->Rows()) {
            alloc_->SetValue(r, "INSTR_AMOUNT", 0);
            if (r->IsGroup) {
                alloc_->SetValue(r, "EN_CURRENT_ASSET_RATIO", alloc_->Value(r, GroupRatioField()));
                continue;
            }
            alloc_->SetValue(r, "INSTR_BALANCE", 0);
            alloc_->SetValue(r, "L_TARGET_AMOUNT", alloc_->Value(r, "EN_REAL_CURRENT_AMOUNT"));
            alloc_->SetValue(r, "EN_TARGET_VALUE", alloc_->Value(r, "EN_REAL_CURRENT_VALUE"));
        }
    }
    KWTreeQry1->First();
    edtTargetValue->ResetValidation();
    return true;
}

// Checks the typed value and, for types counted per unit, writes it straight into the ratio
// column. Where the weight box is visible the ratios are worked out from the weights instead.
bool TfrmMultiFunds::edtTargetValueValidate()
{
    const QString type = TargetTypeKey();
    if (type.isEmpty())
        return false;
    double value = StrToFloatNoComma(edtTargetValue->text());
    if (type == QLatin1String("1") && value > 0) {
        QString msg;
        if (!orders::CheckTradeUnit(context_.InterCode, Direction(), msg, std::int64_t(value))) {
            // The message comes as "text|unit"; the second part is the unit the quantity has to
            // fit.
            const double unit = GetSeparatedItem(msg, 1, QLatin1Char('|')).toDouble();
            if (AutoUnitAmount && unit > 0) {
                // Rounds down to the unit: 1250 with a unit of 100 becomes 1200. This is done only
                // if the operator's setting allows it; otherwise the value is refused with the
                // message.
                value -= std::fmod(value, unit);
                edtTargetValue->setText(QString::number(qint64(value)));
                edtTargetValue->ResetValidation();
            } else {
                ShowMessageBox(QStringLiteral("指令数量") + GetSeparatedItem(msg, 0, QLatin1Char('|')));
                return false;
            }
        }
    }
    // In the account form type "3" may go above 100, in the product form it may not.
    if ((QStringList{QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("b")}.contains(type) ||
         (ProductLevel && type == QLatin1String("3"))) &&
        value > 100) {
        ShowMessageBox(btnTargetValue->text() + QStringLiteral("不能大于100%"));
        return false;
    }
    const bool perUnit = FundLevelOnly ? (type == QLatin1String("b") || type == QLatin1String("3"))
                                       : (type == QLatin1String("6") || type == QLatin1String("3"));
    if (perUnit && KWTreeQry1->Active()) {
        const TMultiFundAlloc::TBulk bulk(*alloc_);
        for (TTreeRowData* r : alloc_->Rows()) {
            if ((FundLevelOnly || ProductLevel) && r->IsGroup)
                continue;
            // Unticked units and account rows get 0, so a ratio left over from an earlier tick
            // does not stay.
            alloc_->SetValue(r, "INSTR_RATIO", alloc_->IsSelected(r) && !r->IsGroup ? value : 0);
        }
    }
    KWTreeQry1->First();
    if (cboRatioMode->isVisibleTo(this))
        cboRatioModeChange();
    return true;
}

// Checks the price against the limits and the price step, and then works out the buyable
// quantities again. An empty field is read as 0, which skips both comparisons.
bool TfrmMultiFunds::edtPriceValidate()
{
    edtTargetValue->ResetValidation();
    if (edtPrice->text().trimmed().isEmpty())
        edtPrice->setText(QStringLiteral("0"));
    const double price = StrToFloatNoComma(edtPrice->text());
    const auto limitText = [this](double limit) { return orders::FormatWithSameDecimals(PriceTick, limit); };
    // Decides how strict the limits are: with "1" the operator may go on after a question,
    // otherwise a price outside the limits is refused.
    const bool ask = GetSysParameterText(10124, QStringLiteral("1")) == QLatin1String("1");
    if (price > 0 && context_.AssetClass != QLatin1String("6") && Direction() != QLatin1String("B")) {
        if (context_.DownLimit > 0 && price < context_.DownLimit) {
            const QString l = limitText(context_.DownLimit);
            // In the refusing case the comma expression shows the message and then yields true, so
            // both forms of the condition mean "stop here".
            if (ask ? !ShowYesNoBox(2, QStringLiteral("指令价格已经低于跌停价格[") + l + QStringLiteral("],是否继续？"))
                    : (ShowMessageBox(QStringLiteral("指令价格不得低于跌停价格[") + l + QStringLiteral("]")), true))
                return false;
        } else if (context_.UpLimit > 0 && price > context_.UpLimit) {
            const QString l = limitText(context_.UpLimit);
            if (ask ? !ShowYesNoBox(2, QStringLiteral("指令价格已经超过涨停价格[") + l + QStringLiteral("],是否继续？"))
                    : (ShowMessageBox(QStringLiteral("指令价格不得超过涨停价格[") + l + QStringLiteral("]")), true))
                return false;
        }
    } else if (context_.PriceMode == QLatin1String("1") && price <= 0) {
        ShowMessageBox(QStringLiteral("当前指令证券的价格模式为固定价格,\r\n不允许下达市价指令，请输入价格。"));
        return false;
    }
    // With a step of 0.01 a price of 10.015 is refused. A price of 0 is let through, as there is
    // nothing to align.
    if (price > 0 && !orders::IsPriceOnTick(price, PriceTick)) {
        ShowMessageBox(QStringLiteral("指令价格必须为最小价差[") + QString::number(PriceTick, 'g', 15) +
                       QStringLiteral("]的整数倍！"));
        return false;
    }
    // The product form keeps the buyable quantities of the load.
    if (!ProductLevel)
        RecalcCanBuyAmounts();
    return true;
}

void TfrmMultiFunds::btnTargetValueClick()
{
    const QString type = TargetTypeKey();
    // Only quantity and amount can be meant per account, and "adjust to" offers neither.
    if ((type != QLatin1String("1") && type != QLatin1String("2")) || Direction().isEmpty())
        return;
    btnTargetValue->setProperty("tag", btnTargetValue->property("tag").toInt() == 1 ? 0 : 1);
    ShowTargetCaptions();
}

void TfrmMultiFunds::cboRatioModeChange()
{
    if (!KWTreeQry1->Active())
        return;
    FillEntry();
    alloc_->ApplyWeights();
}

// Works out the rows from the entry. False means that the operator has seen a message, so callers
// simply stop.
bool TfrmMultiFunds::Calculate()
{
    // With the weight box hidden, the validation itself writes the ratios for the per-unit types.
    // It is run again here so that rows ticked or unticked since then are taken into account.
    if (!cboRatioMode->isVisibleTo(this)) {
        edtTargetValue->ResetValidation();
        if (!edtTargetValueValidate())
            return false;
    }
    FillEntry();
    QString message;
    if (!alloc_->Calculate(cboRatioMode->isVisibleTo(this), btnTargetValue->text(), message)) {
        ShowMessageBox(message);
        TrySetFocus(edtTargetValue);
        return false;
    }
    return true;
}

void TfrmMultiFunds::btnCalcClick()
{
    Calculate();
}

// --- grid edits -----------------------------------------------------------------------------

bool TfrmMultiFunds::CellEditable(int Row, int Column) const
{
    TjwTreeNode* node = KWTreeQry1->GetRootNode()->GetVisibleNode(Row);
    if (!node || !node->RowData)
        return false;
    const QString name = KWTreeQry1->Fields(Column).FieldName;
    if (IsField(name, "frozen_flag"))
        return true;
    // A target quantity belongs to one unit's holding, so the account row, which only sums, takes
    // none.
    if (IsField(name, "L_TARGET_AMOUNT"))
        return !node->RowData->IsGroup;
    if (ProductLevel && (IsField(name, "INSTR_BALANCE") || IsField(name, "EN_TARGET_VALUE")))
        return true;
    return IsField(name, "INSTR_RATIO") || IsField(name, "INSTR_AMOUNT");
}

// Receives both check marks and typed values. A tick goes straight to the allocation, anything
// else through EditCell, whose result tells the grid whether the value was accepted.
bool TfrmMultiFunds::CellChanged(int Row, int Column, const QVariant& Value, int Role)
{
    TjwTreeNode* node = KWTreeQry1->GetRootNode()->GetVisibleNode(Row);
    if (!node || !node->RowData)
        return false;
    TTreeRowData* row = node->RowData;
    const QString name = KWTreeQry1->Fields(Column).FieldName;
    if (Role == Qt::CheckStateRole && IsField(name, "frozen_flag")) {
        alloc_->SetSelected(row, Value.toInt() == Qt::Checked);
        // The tree's edit is posted once this change has returned.
        if (!postingEdit_)
            QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kPostTreeEdit)));
        return true;
    }
    QString message;
    const bool taken = alloc_->EditCell(row, name, Value.toString(), message);
    // Shown whether or not the value was taken, as the allocation may accept a value and still
    // have something to say.
    if (!message.isEmpty()) {
        if (IsField(name, "L_TARGET_AMOUNT"))
            ShowInfoBox(message);
        else
            ShowMessageBox(message);
    }
    return taken;
}

// Finishes the edit that CellChanged left open. Posting from inside that change would alter the
// tree while the grid is still busy with it, so it is done from the event queue.
void TfrmMultiFunds::customEvent(QEvent* Event)
{
    if (WindowMessageOf(Event->type()) != kPostTreeEdit) {
        TKwForm::customEvent(Event);
        return;
    }
    // Several ticks may queue several events, and the tree may have been closed before they
    // arrive. Both cases are passed over.
    if (postingEdit_ || !KWTreeQry1->Active())
        return;
    postingEdit_ = true;
    KWTreeQry1->BeginUpdate();
    try {
        KWTreeQry1->Post();
    } catch (const std::exception&) {
        // nothing was pending
    }
    // Reached also after an exception from Post, since that is caught; the updates would otherwise
    // stay blocked.
    KWTreeQry1->EndUpdate();
    postingEdit_ = false;
}

// --- locks, reset and the quote panel ---------------------------------------------------------

bool TfrmMultiFunds::IsLocked(const QPushButton* LockButton) const
{
    // The caption is the only record of the lock in the form, so controls and captions must be
    // changed together.
    return LockButton->text() == kLocked;
}

void TfrmMultiFunds::ReleaseLock(QPushButton* LockButton)
{
    // Goes through a click, so the button's own handler does the release with its side effects. A
    // button that is already free is left alone, since a click would lock it.
    if (IsLocked(LockButton))
        LockButton->click();
}

void TfrmMultiFunds::btnLockStockCodeClick()
{
    orders::ToggleStockCodeLock(BcStockCode1, btnLockStockCode, LockSection());
}

void TfrmMultiFunds::btnLockEntrustDirClick()
{
    orders::ToggleControlLock(fmEntrustDirection, btnLockEntrustDir, LockSection());
}

void TfrmMultiFunds::btnTargetTypeClick()
{
    orders::ToggleControlLock(cboTargetType, btnTargetType, LockSection());
    // A free type cannot hold a locked value.
    if (!IsLocked(btnTargetType) && IsLocked(btnRatioMode))
        orders::ToggleEditLock(edtTargetValue, btnRatioMode, LockSection());
}

void TfrmMultiFunds::btnRatioModeClick()
{
    // The value is checked only on the way to being locked, so a wrong one cannot be kept.
    // Releasing needs no check.
    if (!IsLocked(btnRatioMode)) {
        edtTargetValue->ResetValidation();
        if (!edtTargetValueValidate())
            return;
    }
    orders::ToggleEditLock(edtTargetValue, btnRatioMode, LockSection());
    // The other half of the rule in btnTargetTypeClick: a locked value locks its type too, because
    // the figure has a meaning only together with the type.
    if (!IsLocked(btnTargetType) && IsLocked(btnRatioMode))
        orders::ToggleControlLock(cboTargetType, btnTargetType, LockSection());
}

void TfrmMultiFunds::btnLockModeClick()
{
    orders::ToggleComboLock(cboRatioMode, btnLockMode, LockSection(), QStringLiteral("权重方式:"));
}

void TfrmMultiFunds::btnOpNoClick()
{
    orders::ToggleControlLock(BcTradeOp1, btnOpNo, LockSection());
}

void TfrmMultiFunds::btnLockEndDateClick()
{
    orders::ToggleDateLock(kwEndDate, btnLockEndDate, LockSection());
}

void TfrmMultiFunds::sbSummaryClick()
{
    orders::ToggleEditLock(edtSummary, sbSummary, LockSection());
    ApplyRemarkLook();
}

void TfrmMultiFunds::ApplyRemarkLook()
{
    // The namespace has to be written out. Inside the class the plain name finds this method,
    // which takes no arguments, and hides the free function.
    instructions::ApplyRemarkLook(edtSummary, IsLocked(sbSummary));
}

// Repeats a saved entry step by step: security, direction, target type, then value and weight
// mode. Each step needs the lists the earlier one loaded, so the first that no longer fits ends
// the whole method and leaves the later controls, the end date included, as they are.
void TfrmMultiFunds::RestoreLocks()
{
    const TKeptLocks kept(LockSection());
    if (!kept.Exists())
        return;
    const auto stored = [&kept](const QWidget* w, bool def) { return kept.Flag(w, def); };
    const auto value = [&kept](const QWidget* w) { return kept.Value(w); };
    // Clicking runs the normal handlers, so a restored lock does just what the operator's own
    // click would.
    const auto press = [](QPushButton* b) { b->click(); };
    if (stored(btnLockStockCode, false)) {
        BcStockCode1->SetInterCode(value(BcStockCode1));
        BcStockCode1->ResetValidation();
        if (BcStockCode1->GetInterCode().isEmpty() || !BcStockCode1Validate())
            return;
        press(btnLockStockCode);
        if (stored(btnLockEntrustDir, false)) {
            fmEntrustDirection->SetValue(value(fmEntrustDirection));
            fmEntrustDirection->ResetValidation();
            // The saved direction may be gone for this security. The value is compared as well as
            // the index, so that another entry is not taken for it. The validation at the end
            // loads the account tree.
            if (fmEntrustDirection->ItemIndex() < 0 || fmEntrustDirection->GetValue() != value(fmEntrustDirection) ||
                !fmEntrustDirectionValidate())
                return;
            press(btnLockEntrustDir);
            if (stored(btnTargetType, false)) {
                cboTargetType->SetValue(value(cboTargetType));
                if (cboTargetType->ItemIndex() < 0)
                    return;
                cboTargetTypeChange();
                if (!cboTargetTypeValidate())
                    return;
                press(btnTargetType);
                // A value saved as free comes back free (the coupling holds either way).
                if (stored(btnRatioMode, false)) {
                    edtTargetValue->setText(value(edtTargetValue));
                    edtTargetValue->ResetValidation();
                    if (!edtTargetValueValidate())
                        return;
                    press(btnRatioMode);
                }
                if (stored(btnLockMode, false)) {
                    // Looked up by key and not by position, since the list differs between account
                    // and unit level.
                    const int i = cboRatioMode->findData(value(cboRatioMode));
                    if (i < 0)
                        return;
                    cboRatioMode->setCurrentIndex(i);
                    press(btnLockMode);
                }
            }
            if (stored(btnOpNo, false)) {
                BcTradeOp1->SetValue(value(BcTradeOp1));
                BcTradeOp1->ResetValidation();
                if (BcTradeOp1->ItemIndex() < 0 || !BcTradeOp1->Validate())
                    return;
                press(btnOpNo);
            }
            // The remark was locked in FormCreate, so a saved lock only needs its text back, while
            // a saved free state takes a press to release it.
            if (stored(sbSummary, true))
                edtSummary->setText(value(edtSummary));
            else
                press(sbSummary);
        }
    }
    // This flag reads the other way round from those above: true, also the default, sets the
    // server date and leaves the button alone, false brings back the saved date and presses it.
    if (stored(btnLockEndDate, true)) {
        kwEndDate->setDate(DateFromInt(ServerDate > 0 ? ServerDate : DateTimeToIntDate(GetSystemDateTime().date())));
    } else {
        // A saved text that is no date in this format gives an invalid QDate, and the system date
        // is used instead.
        const QDate date = QDate::fromString(value(kwEndDate), QStringLiteral("yyyy-MM-dd"));
        kwEndDate->setDate(date.isValid() ? date : GetSystemDateTime().date());
        press(btnLockEndDate);
    }
}

// Clears the entry but respects the locks on security, target value and remark. The account tree
// and the direction stay; only their error marks go.
void TfrmMultiFunds::ResetEntry()
{
    if (!IsLocked(btnLockStockCode)) {
        BcStockCode1->Clear();
        BcStockCode1->ResetValidation();
    }
    fmEntrustDirection->ResetValidation();
    cboTargetType->ResetValidation();
    BcTradeOp1->ResetValidation();
    edtPrice->clear();
    edtPrice->ResetValidation();
    if (!IsLocked(btnRatioMode)) {
        edtTargetValue->clear();
        edtTargetValue->ResetValidation();
    }
    if (!IsLocked(sbSummary))
        edtSummary->clear();
    edtSummary->ResetValidation();
    FocusFirstEditable();
}

void TfrmMultiFunds::FocusFirstEditable()
{
    if (!IsLocked(btnLockStockCode)) {
        TrySetFocus(BcStockCode1);
        return;
    }
    // Listed in the order the form is filled in. If none of them is free the focus stays where it
    // is.
    const std::pair<QWidget*, bool> order[] = {{fmEntrustDirection, !IsLocked(btnLockEntrustDir)},
                                               {edtPrice, !edtPrice->isReadOnly()},
                                               {cboTargetType, !IsLocked(btnTargetType)},
                                               {edtTargetValue, !IsLocked(btnRatioMode)},
                                               {cboRatioMode, cboRatioMode->isEnabled()},
                                               {BcTradeOp1, !IsLocked(btnOpNo)},
                                               {edtSummary, !IsLocked(sbSummary)}};
    for (const auto& [w, free] : order)
        if (free) {
            TrySetFocus(w);
            return;
        }
}

// Only hides the pane. HqWidth is not changed, so closing does not overwrite the remembered width.
void TfrmMultiFunds::btncloseClick()
{
    pnlHqInfo->hide();
    btnexpand->show();
    btnclose->hide();
}

void TfrmMultiFunds::btnexpandClick()
{
    pnlHqInfo->show();
    // The input side gets 600 and the quote pane the rest, never less than 0 on a narrow form.
    splLeft->setSizes({std::max(0, width() - 600), 600});
    btnclose->show();
    btnexpand->hide();
}

void TfrmMultiFunds::CompactQuotePanel()
{
    splLeft->setSizes({235, std::max(0, width() - 235)});
    // The width is kept in HqWidth as text, the form in which the layout is read, so that the next
    // opening starts from it.
    HqWidth = QStringLiteral("235");
}

void TfrmMultiFunds::WideQuotePanel()
{
    splLeft->setSizes({std::max(0, width() - 600), 600});
    // Remembers the same figure as was just set: a form 1500 wide stores 900.
    HqWidth = QString::number(std::max(0, width() - 600));
}

// A click on a quote takes its price into the entry as shown, except for the dash of an empty row.
void TfrmMultiFunds::TakeQuotePrice(QLabel* Label)
{
    if (!Label || Label->text() == kNoFigure)
        return;
    edtPrice->setText(Label->text());
}

void TfrmMultiFunds::TakeQuoteAmount(QLabel* Label)
{
    // A volume can only serve as a quantity, so the click counts for target type "1" alone.
    if (!Label || Label->text() == kNoFigure || TargetTypeKey() != QLatin1String("1"))
        return;
    TrySetFocus(edtTargetValue);
    // The quote counts in lots: "1,200" loses its comma and with a lot of 100 becomes 120000
    // pieces.
    edtTargetValue->setText(QString::number(qint64(StrToFloatNoComma(Label->text())) * LotSize));
}

}  // namespace instructions
