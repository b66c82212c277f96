/*
 * Takes a bond instruction from the operator and keeps price, yield, quantity and balance
 * consistent while they are typed. Choosing a security loads its facts, offers directions,
 * requests a quote and refreshes cash and bond figures; the direction then makes the form a trade
 * or a pledge. The net price, full price and yield validators derive one another's values and
 * share FPriceBusy, so a value one of them writes does not start the next. Quantities in four
 * units end in edtAmountValidate. Cash must be refreshed before the enable amounts, because the
 * buyable quantity is worked out from it.
 */
#include "instructions/fixedincome/fixedincomeinstrform.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/ovsdb_reg.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrformpublic.h"
#include "instructions/engine/instrparamset.h"
#include "instructions/engine/inspublic.h"
#include "instructions/engine/instrshare.h"
#include "instructions/engine/instrsqlexpr.h"
#include "instructions/fixedincome/fixedincomerules.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrights.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"
#include "quotes/trendform/trendform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace instructions {

namespace {

const QString kNoFigure = QStringLiteral("——");
const QString kFree = QStringLiteral("锁定");
const QColor kLightGreen(80, 255, 80);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
// The section under which all operator settings in this code are read. The kept locks live
// elsewhere, under FLayoutSection, so a setting and a lock are not found through the same section
// variable.
const QString kFixedSection = QStringLiteral("Fixed_Instr");

}  // namespace

// An FQuoteRequestId of 0 stands for no outstanding request: both fetch methods ask for a reply
// only when it is above 0. FormCreate has to come after setupUi, because it fills and selects in
// the controls that setupUi creates.
TFixedIncomeInstrForm::TFixedIncomeInstrForm(QWidget* Owner, const QString& BusinClass)
    : TInstrEntryBase(Owner, BusinClass, kFixedSection, LayoutSection())
{
    FQuoteRequestId = 0;
    FRiskOnConfirm = true;
    FNoCombiNotice = QStringLiteral("该单元未设置默认组合，不能下达固定收益指令！");
    setupUi();
    FormCreate();
}

TFixedIncomeInstrForm::~TFixedIncomeInstrForm() = default;

// Builds the controls from top to bottom with one running row counter that the lambdas capture by
// reference, so a helper must be called before the row is advanced, and the counter is set back to
// 0 for each new grid. Object names are part of the logic: later methods find captions with
// findChild by name. Handlers are attached at the end, when the controls they use exist and have
// their starting values.
void TFixedIncomeInstrForm::setupUi()
{
    SetCaption(QStringLiteral("固定收益指令"));
    resize(1000, 640);
    auto* outer = new QHBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    splLeft = new QSplitter(Qt::Horizontal, Client());
    splLeft->setObjectName(QStringLiteral("splLeft"));
    outer->addWidget(splLeft);
    QVBoxLayout* foot = nullptr;
    // foot goes in as a null pointer and is filled by reference; the tool bar is added to it near
    // the end, so this call has to come before that.
    QVBoxLayout* rightLayout = BuildQuoteSide("pnlPricePanel", pnlPricePanel, foot);
    QWidget* right = rightLayout->parentWidget();

    // The information area: figures, ratios and the bond.
    pnlInfoPanel = new TPanel(right);
    pnlInfoPanel->setObjectName(QStringLiteral("pnlInfoPanel"));
    pnlInfoPanel->setFixedHeight(213);
    auto* info = new QHBoxLayout(pnlInfoPanel);
    info->setContentsMargins(4, 2, 4, 2);
    rightLayout->addWidget(pnlInfoPanel);
    // Creates one panel of the information area, stores it in the member passed by reference and
    // puts it beside the earlier ones. The returned grid's parentWidget is that panel, which is
    // what the figure helper uses as the parent of its labels.
    const auto figureGrid = [&](TPanel*& panel, const char* name) {
        panel = new TPanel(pnlInfoPanel);
        panel->setObjectName(QString::fromLatin1(name));
        info->addWidget(panel);
        auto* g = new QGridLayout(panel);
        g->setVerticalSpacing(2);
        g->setContentsMargins(2, 2, 2, 2);
        return g;
    };
    QGridLayout* grid = figureGrid(pnlbase, "pnlbase");
    int row = 0;
    // The upper copies, in the operator's unit above the figures; captions come from their twins.
    for (auto [l, name] : {std::pair{&lbledtCurrentAmountTop, "lbledtCurrentAmountTop"},
                           std::pair{&lbledtAvailibleAmountTop, "lbledtAvailibleAmountTop"},
                           std::pair{&lbledtCanBuyAmountTop, "lbledtCanBuyAmountTop"},
                           std::pair{&lbledtUncirculatedAmountTop, "lbledtUncirculatedAmountTop"},
                           std::pair{&lbledtEntrustedAmountTop, "lbledtEntrustedAmountTop"},
                           std::pair{&lbledtDealedAmountTop, "lbledtDealedAmountTop"}}) {
        // Created without text: MirrorAmountLabels copies the text of the lower twin's caption
        // into it, finding both by object name plus "Caption".
        auto* caption = new QLabel(pnlbase);
        caption->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
        *l = new QLabel(pnlbase);
        (*l)->setObjectName(QString::fromLatin1(name));
        grid->addWidget(caption, row, 0, Qt::AlignRight);
        grid->addWidget(*l, row++, 1);
    }
    // Adds one caption and value pair in the current row and moves to the next. The caption is
    // named after the value label plus "Caption"; MirrorAmountLabels, ShowDoneLabels,
    // ArrangeForDirection and RefreshEnableAmounts look it up under that name, so a renamed value
    // label would silently lose its caption there. The caption is returned for callers that hide
    // or keep it.
    const auto figure = [&](QGridLayout* g, QLabel*& value, const char* name, const QString& caption) {
        auto* label = new QLabel(caption, g->parentWidget());
        label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
        value = new QLabel(g->parentWidget());
        value->setObjectName(QString::fromLatin1(name));
        g->addWidget(label, row, 0, Qt::AlignRight);
        g->addWidget(value, row, 1);
        g->setColumnStretch(1, 1);
        ++row;
        return label;
    };
    figure(grid, lbledtCurrentAmount, "lbledtCurrentAmount", QStringLiteral("当前数量:"));
    figure(grid, lbledtAvailableAmount, "lbledtAvailableAmount", QStringLiteral("可卖数量:"));
    figure(grid, lbledtCanBuyAmount, "lbledtCanBuyAmount", QStringLiteral("可买数量:"));
    figure(grid, lbledtAvailableBalance, "lbledtAvailableBalance", QStringLiteral("可用金额:"));
    figure(grid, lbledtInvestPrice, "lbledtInvestPrice", QStringLiteral("成本价:"));
    figure(grid, lbledtUncirculatedAmount, "lbledtUncirculatedAmount", QStringLiteral("待上市数量:"));
    figure(grid, lbledtEntrustedAmount, "lbledtEntrustedAmount", QStringLiteral("已委托数量:"));
    figure(grid, lbledtDealedAmount, "lbledtDealedAmount", QStringLiteral("已成交数量:"));
    figure(grid, lbledtEntrustedBalance, "lbledtEntrustedBalance", QStringLiteral("已委托金额:"));
    figure(grid, lbledtDealedBalance, "lbledtDealedBalance", QStringLiteral("已成交金额:"));
    // Hidden from the start: fmEntrustDirectionValidate shows the value only for a pledge
    // direction whose ratio could be read, and hides it again on each run.
    figure(grid, lbledtRatio, "lbledtRatio", QStringLiteral("质押比率:"))->hide();
    lbledtRatio->hide();
    grid = figureGrid(pnlRatio, "pnlRatio");
    row = 0;
    grid->addWidget(new QLabel(QStringLiteral("比例信息"), pnlRatio), row++, 0, 1, 4);
    int column = 1;
    for (const char* head : {"组合", "单元", "账户"})
        grid->addWidget(new QLabel(QString::fromUtf8(head), pnlRatio), row, column++);
    ++row;
    // Rows 持仓, 指令, 未成 and 合计; columns combination, unit, account (percent).
    const char* rowNames[4] = {"CCL", "Instr", "InstrUn", "InstrSum"};
    const char* rowCaptions[4] = {"持仓", "指令", "未成", "合计"};
    const char* columnNames[3] = {"Combi", "Asset", "Fund"};
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(new QLabel(QString::fromUtf8(rowCaptions[r]), pnlRatio), row, 0);
        for (int c = 0; c < 3; ++c) {
            auto* l = new QLabel(QStringLiteral("0.000"), pnlRatio);
            l->setObjectName(QStringLiteral("lblLblSingle") + QLatin1String(rowNames[r]) + QLatin1String(columnNames[c]));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(l, row, c + 1);
            // RefreshRatioPanel writes through this table: row 0 is the holding, 1 this
            // instruction, 2 the unfinished part, 3 the total. The order of rowNames and
            // columnNames must stay in step with those indexes.
            lblRatio[r][c] = l;
        }
        ++row;
    }
    // Second names for the three cells of row 1. No labels are created here, so text set through
    // lblRatio shows in these as well.
    lblLblSingleInstrCombi = lblRatio[1][0];
    lblLblSingleInstrAsset = lblRatio[1][1];
    lblLblSingleInstrFund = lblRatio[1][2];
    column = 0;
    for (auto [l, name, caption] : {std::tuple{&lbledtFundAsset, "lbledtFundAsset", "账户资产:"},
                                    std::tuple{&lbledtAssetAsset, "lbledtAssetAsset", "资产单元:"},
                                    std::tuple{&lbledtCombiAsset, "lbledtCombiAsset", "组合资产:"}}) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), pnlRatio), row, 0);
        *l = new QLabel(pnlRatio);
        (*l)->setObjectName(QString::fromLatin1(name));
        grid->addWidget(*l, row++, 1, 1, 3);
    }
    grid = figureGrid(pnlbond, "pnlbond");
    row = 0;
    figure(grid, lbledtPayType, "lbledtPayType", QStringLiteral("付息类型:"));
    figure(grid, lbledtInterestType, "lbledtInterestType", QStringLiteral("利率类型:"));
    figure(grid, lbledtExistLimit, "lbledtExistLimit", QStringLiteral("期    限:"));
    figure(grid, lbledtLeftTerm, "lbledtLeftTerm", QStringLiteral("剩余期限:"));
    figure(grid, lbledtYearRate, "lbledtYearRate", QStringLiteral("年 利 率:"));
    figure(grid, lbledtPayInterval, "lbledtPayInterval", QStringLiteral("付息间隔:"));
    figure(grid, lbledtInterest, "lbledtInterest", QStringLiteral("应计利息:"));
    figure(grid, lbledtInnerAppraise, "lbledtInnerAppraise", QStringLiteral("内部评级:"));
    figure(grid, lbledtOutterAppraise, "lbledtOutterAppraise", QStringLiteral("外部评级:"));
    figure(grid, lbledtIssuer, "lbledtIssuer", QStringLiteral("发 行 人:"));
    figure(grid, lbledtNetPrice, "lbledtNetPrice", QStringLiteral("净价价格:"));
    figure(grid, lbledtFullPrice, "lbledtFullPrice", QStringLiteral("全价价格:"));
    figure(grid, lbledtNetBalance, "lbledtNetBalance", QStringLiteral("净价金额:"));
    figure(grid, lbledtFullBalance, "lbledtFullBalance", QStringLiteral("全价金额:"));
    figure(grid, lbledtConvexity, "lbledtConvexity", QStringLiteral("凸    性:"));
    figure(grid, lbledtMaturity, "lbledtMaturity", QStringLiteral("麦氏久期:"));
    figure(grid, lbledtMaturityAdjust, "lbledtMaturityAdjust", QStringLiteral("修正久期:"));
    figure(grid, lbledtBasePointValue, "lbledtBasePointValue", QStringLiteral("基点价值:"));
    figure(grid, lbledtPriceOffsetRatio, "lbledtPriceOffsetRatio", QStringLiteral("价格偏离率:"));
    lblOptionsYield = figure(grid, lbledtOptionsYield, "lbledtOptionsYield", QStringLiteral("行权收益率:"));
    // Twenty rows do not fit the panel's height on a 768-px desk: they scroll rather than overlap.
    info->removeWidget(pnlbond);
    // figureGrid has already put the panel into the row, so it is taken out first and comes back
    // inside the scrolling page, at the end of the same layout.
    info->addWidget(ScrollingPage(pnlbond));

    // The input area.
    pnlBaseInput = new TPanel(right);
    pnlBaseInput->setObjectName(QStringLiteral("pnlBaseInput"));
    rightLayout->addWidget(pnlBaseInput);
    grid = new QGridLayout(pnlBaseInput);
    grid->setVerticalSpacing(3);
    grid->setContentsMargins(6, 2, 6, 2);
    row = 0;
    QWidget* panel = pnlBaseInput;
    // Puts a lock button in column 2 of the current row, so it must run before the row counter
    // moves on. The button's object name is also the key under which RestoreLockedInputs clears a
    // lock's flag with WriteLockConfig; renaming a button therefore cuts it off from what was
    // saved. Without a focus policy the button stays out of the tab order and a click does not
    // take the focus from the input being typed.
    const auto lockButton = [&](QPushButton*& b, const char* name) {
        b = new QPushButton(kFree, panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(b, row, 2);
    };
    // For pickers that carry their own caption: they span the label and input columns. The
    // optional lock button is added before the row advances, so that it lands beside its picker.
    const auto place = [&](QWidget* w, const char* name, QPushButton** lock = nullptr, const char* lockName = nullptr) {
        w->setObjectName(QString::fromLatin1(name));
        grid->addWidget(w, row, 0, 1, 2);
        if (lock)
            lockButton(*lock, lockName);
        ++row;
    };
    const auto rowLabel = [&](const QString& caption) {
        auto* label = new QLabel(caption, panel);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        return label;
    };
    // Adds a label and an edit but leaves the row counter where it is, so the caller can still add
    // a lock button or a second widget to the row and must advance it afterwards. The label is
    // named after the edit plus "Label", the name under which ArrangeForDirection and the code
    // that changes captions look for it.
    const auto edit = [&](TKwEdit*& e, const char* name, const QString& caption, const QString& label) {
        QLabel* l = rowLabel(label);
        l->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
        e = new TKwEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        grid->addWidget(e, row, 1);
        return l;
    };
    NewAccountPickers(panel);
    bcFund->DefaultSelect = true;
    place(bcFund, "bcFund", &sbLockAccount, "sbLockAccount");
    place(bcAsset, "bcAsset", &sbLockAsset, "sbLockAsset");
    place(BcCombi, "BcCombi");
    place(bcInvestType, "bcInvestType", &sbLockInvestType, "sbLockInvestType");
    BcStockCode = new TBcStockCode(panel);
    BcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    // The name beside the code: one row like the other inputs.
    BcStockCode->SetCodePosition(TCodePosition::cpLeft);
    // Bonds: this system's security type "2".
    BcStockCode->StockTypeLimit()->SetInclude(QStringLiteral("2"));
    // The exclusion list works beside the include list set above; together they decide which
    // security types the picker offers.
    BcStockCode->StockTypeLimit()->SetExclude(QStringLiteral("a,J,z,p,q"));
    place(BcStockCode, "BcStockCode", &sbLockStockCode, "sbLockStockCode");
    fmEntrustDirection = new TBcEntrustDirection(panel);
    fmEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    place(fmEntrustDirection, "fmEntrustDirection", &sbLockEntrustDir, "sbLockEntrustDir");
    lblClearSpeed = rowLabel(QStringLiteral("清算速度:"));
    lblClearSpeed->setObjectName(QStringLiteral("lblClearSpeed"));
    grid->addWidget(BuildClearSpeed(panel, false), row++, 1);
    // Closed until a security is chosen: ApplyClearSpeedRule then enables the choice if the
    // security's rule leaves one.
    pnlClearSpeed->setEnabled(false);
    // The net price's caption is the button that switches to a percentage of a reference
    // price typed beside it.
    edit(edtPrice, "edtPrice", QStringLiteral("净价价格"), QStringLiteral("净价价格:"))->hide();
    edtPrice->SetKind(TKwEditKind::keNumeric);
    edtPrice->SetNumericPrec(3);
    edtPrice->SetMax(1000000000);
    sbPrice = new QPushButton(QStringLiteral("净价价格:"), panel);
    sbPrice->setObjectName(QStringLiteral("sbPrice"));
    sbPrice->setFlat(true);
    sbPrice->setFocusPolicy(Qt::NoFocus);
    sbPrice->setFixedWidth(85);
    grid->addWidget(sbPrice, row, 0, Qt::AlignRight);
    edtRealPrice = new TKwEdit(panel);
    edtRealPrice->setObjectName(QStringLiteral("edtRealPrice"));
    edtRealPrice->SetCaption(QStringLiteral("净价价格"));
    edtRealPrice->SetKind(TKwEditKind::keNumeric);
    edtRealPrice->SetNumericPrec(3);
    {
        // edit() placed edtPrice alone in the grid cell. It is moved into a small container
        // together with edtRealPrice, so both share one cell and hiding edtRealPrice leaves its
        // room to the net price. Both edits are reparented to the container, which owns them from
        // then on.
        grid->removeWidget(edtPrice);
        auto* prices = new QWidget(panel);
        prices->setObjectName(QStringLiteral("pnlPriceInputs"));
        auto* line = new QHBoxLayout(prices);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        edtPrice->setParent(prices);
        edtRealPrice->setParent(prices);
        line->addWidget(edtPrice);
        line->addWidget(edtRealPrice);
        grid->addWidget(prices, row, 1);
    }
    edtRealPrice->hide();
    ++row;
    edit(edtFullprice, "edtFullprice", QStringLiteral("全价价格"), QStringLiteral("全价价格:"));
    edtFullprice->SetKind(TKwEditKind::keNumeric);
    edtFullprice->SetNumericPrec(3);
    ++row;
    edit(edtBondYield, "edtBondYield", QStringLiteral("到期收益率"), QStringLiteral("到期收益率:"));
    edtBondYield->SetKind(TKwEditKind::keNumeric);
    edtBondYield->SetNumericPrec(4);
    ++row;
    cboTargetType = new TBcDictionary(panel);
    cboTargetType->SetCaption(QStringLiteral("目标类型"));
    cboTargetType->DictionaryNo = QStringLiteral("40313");
    place(cboTargetType, "cboTargetType", &sbTargetType, "sbTargetType");
    // One amount row: the style shows one of the four inputs.
    QLabel* amountLabel = rowLabel(QStringLiteral("指令数量:"));
    amountLabel->setObjectName(QStringLiteral("lblAmount"));
    auto* amounts = new QHBoxLayout;
    // The order of the four inputs is the one AmountEdits returns. They hold the same quantity in
    // different units: edtAmount counts pieces of 100 yuan face, edtParAmount ten thousands of
    // yuan, edtParAmount2 yuan and edtParAmount3 thousands of yuan. An amount of 5,000 pieces
    // reads 50, 500,000 and 500 in the other three.
    for (auto [e, name] : {std::pair{&edtAmount, "edtAmount"}, std::pair{&edtParAmount, "edtParAmount"},
                           std::pair{&edtParAmount2, "edtParAmount2"}, std::pair{&edtParAmount3, "edtParAmount3"}}) {
        *e = new TKwEdit(panel);
        (*e)->setObjectName(QString::fromLatin1(name));
        (*e)->SetCaption(QStringLiteral("指令数量"));
        amounts->addWidget(*e);
    }
    // Two decimals reach down to a single piece: 0.01 ten thousand yuan is 100 yuan face, and 0.01
    // * 10000 / 100 gives an amount of 1.
    edtParAmount->SetNumericPrec(2);
    grid->addLayout(amounts, row++, 1);
    edit(edtBalance, "edtBalance", QStringLiteral("指令金额"), QStringLiteral("指令金额:"));
    edtBalance->SetNumericPrec(2);
    // Read-only until cboTargetTypeChange opens it for target type 2; in the other types the
    // balance is a result and not an input.
    edtBalance->SetReadOnly(true);
    ++row;
    // A loaded instruction of target type 6 is a ratio of its unit's asset.
    edit(edtRatio, "edtRatio", QStringLiteral("数量比例"), QStringLiteral("数量比例:"))->hide();
    edtRatio->SetKind(TKwEditKind::keNumeric);
    edtRatio->SetNumericPrec(4);
    // Opened and shown by cboTargetTypeChange for target type 6 only; its label was hidden above
    // for the same reason.
    edtRatio->SetReadOnly(true);
    edtRatio->hide();
    ++row;
    lblTradeRival = rowLabel(QStringLiteral("交易对手:"));
    lblTradeRival->setObjectName(QStringLiteral("lblTradeRival"));
    NewTradeRivalPicker(panel);
    grid->addWidget(bcTradeRival, row, 1);
    // The agreement number beside the counterparty it was agreed with.
    pnlEngageNo = new TPanel(panel);
    pnlEngageNo->setObjectName(QStringLiteral("pnlEngageNo"));
    {
        auto* line = new QHBoxLayout(pnlEngageNo);
        line->setContentsMargins(0, 0, 0, 0);
        lblEngageNo = new QLabel(QStringLiteral("约定号:"), pnlEngageNo);
        lblEngageNo->setObjectName(QStringLiteral("lblEngageNo"));
        edtEngageNo = new TKwEdit(pnlEngageNo);
        edtEngageNo->setObjectName(QStringLiteral("edtEngageNo"));
        edtEngageNo->SetCaption(QStringLiteral("约定号"));
        edtEngageNo->setMaxLength(8);
        line->addWidget(lblEngageNo);
        line->addWidget(edtEngageNo, 1);
    }
    // Goes into column 3 of the row the counterparty picker opened, and only now is that row
    // closed. Advancing it earlier would put the agreement number one line below.
    grid->addWidget(pnlEngageNo, row++, 3);
    BcTradeOp = new TBcTradeOp(panel);
    BcTradeOp->SetCaption(QStringLiteral("交易员"));
    place(BcTradeOp, "BcTradeOp", &sbOpNo, "sbOpNo");
    lblenddate = rowLabel(QStringLiteral("结束日期:"));
    lblenddate->setObjectName(QStringLiteral("lblenddate"));
    kwEnddate = new TKwDateTimePicker(panel);
    kwEnddate->setObjectName(QStringLiteral("kwEnddate"));
    kwEnddate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(kwEnddate, row, 1);
    lockButton(sbLockEndDate, "sbLockEndDate");
    ++row;
    lblSummary = edit(edtSummary, "edtSummary", QStringLiteral("指令备注"), QStringLiteral("备注:"));
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    edtSummary->setMaxLength(128);
    lockButton(sbSummary, "sbSummary");
    ++row;
    grid->setColumnStretch(4, 1);

    pnlToolBar = new TPanel(right);
    pnlToolBar->setObjectName(QStringLiteral("pnlToolBar"));
    auto* bar = new QHBoxLayout(pnlToolBar);
    sbSetParam = new QPushButton(QStringLiteral("参数定制"), pnlToolBar);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    btnRiskCheck = new QPushButton(QStringLiteral("试算风险"), pnlToolBar);
    btnRiskCheck->setObjectName(QStringLiteral("btnRiskCheck"));
    btnYes = new QPushButton(QStringLiteral("确定"), pnlToolBar);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnno = new QPushButton(QStringLiteral("重置"), pnlToolBar);
    btnno->setObjectName(QStringLiteral("btnno"));
    for (QPushButton* b : {sbSetParam, btnRiskCheck, btnYes, btnno})
        bar->addWidget(b);
    bar->addStretch(1);
    // The tool bar belongs to the foot layout handed back by BuildQuoteSide, not to the layout
    // that holds the information and input areas.
    foot->addWidget(pnlToolBar);

    const auto guarded = [](auto handler) { return Guarded(handler); };
    BindPickerHandlers();
    connect(kwEnddate, &QDateTimeEdit::editingFinished, this, guarded([this] { kwEnddateValidate(); }));
    // A value one price validation writes passes the others' without a second computation.
    const auto priceValidator = [this](bool (TFixedIncomeInstrForm::*step)()) {
        // Turns a validation method into the callback of an edit. While FPriceBusy is set it
        // returns at once and leaves valid as it came in, which ends the mutual calls between the
        // price edits. If the step throws, the flag has to be cleared here: left set, it would
        // make each later price validation return without computing anything. The error is shown
        // and the input counts as invalid.
        return [this, step](auto*, bool& valid) {
            if (FPriceBusy)
                return;
            try {
                valid = (this->*step)();
            } catch (const std::exception& e) {
                FPriceBusy = false;
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
                valid = false;
            }
        };
    };
    edtPrice->OnValidate = priceValidator(&TFixedIncomeInstrForm::edtPriceValidate);
    edtRealPrice->OnValidate = priceValidator(&TFixedIncomeInstrForm::edtRealPriceValidate);
    edtFullprice->OnValidate = priceValidator(&TFixedIncomeInstrForm::edtFullPriceValidate);
    edtBondYield->OnValidate = priceValidator(&TFixedIncomeInstrForm::edtBondYieldValidate);
    // textChanged also fires when code sets the text, not just on typing, so a net price written
    // by WritePrice or ConvertRatioPrice resets the full price's validation too.
    connect(edtPrice, &QLineEdit::textChanged, this, [this] { edtPriceChange(); });
    // Refusals of the size are shown and leave the edit invalid.
    const auto amountValidator = [](auto step) { return Validating(step); };
    // The edit passed along serves only to test whether that input is read-only. Which input the
    // calculation starts from is decided by the target type inside edtAmountValidate.
    edtAmount->OnValidate = amountValidator([this] { return edtAmountValidate(edtAmount); });
    edtBalance->OnValidate = amountValidator([this] { return edtAmountValidate(edtBalance); });
    edtRatio->OnValidate = amountValidator([this] { return edtAmountValidate(edtRatio); });
    edtParAmount->OnValidate = amountValidator([this] { return edtParAmountValidate(); });
    edtParAmount2->OnValidate = amountValidator([this] { return edtParAmount2Validate(); });
    edtParAmount3->OnValidate = amountValidator([this] { return edtParAmount3Validate(); });
    // Mode 2 recomputes this instruction's row and the totals from the typed amount and leaves the
    // holding rows alone, so no new ratio query is needed after each edit.
    for (TKwEdit* e : {edtAmount, edtPrice})
        connect(e, &QLineEdit::editingFinished, this, guarded([this] { RefreshRatioPanel(2); }));
    // Hands the lock buttons to the base class by role. sbTargetType is also disabled and enabled
    // by fmEntrustDirectionValidate, since a pledge fixes the target type.
    ConnectButtons({.Account = sbLockAccount,
                    .Asset = sbLockAsset,
                    .InvestType = sbLockInvestType,
                    .StockCode = sbLockStockCode,
                    .EntrustDir = sbLockEntrustDir,
                    .TargetType = sbTargetType,
                    .Operator = sbOpNo,
                    .Summary = sbSummary,
                    .EndDate = sbLockEndDate});
    const std::pair<QPushButton*, void (TFixedIncomeInstrForm::*)()> clicks[] = {
        {sbSetParam, &TFixedIncomeInstrForm::sbSetParamClick},
        {btnno, &TFixedIncomeInstrForm::btnnoClick},
        {sbPrice, &TFixedIncomeInstrForm::sbPriceClick}};
    for (const auto& [button, handler] : clicks)
        connect(button, &QPushButton::clicked, this, guarded([this, h = handler] { (this->*h)(); }));
}

// The position in this array is the style index: ApplyAmountInputStyle shows the element at
// AmountStyleOf's Shown and passes the four texts to CarryAmount in the same order. Reordering it
// would show and convert the wrong input.
std::array<TKwEdit*, 4> TFixedIncomeInstrForm::AmountEdits() const
{
    return {edtAmount, edtParAmount, edtParAmount2, edtParAmount3};
}

// Fills the pickers and applies rights, settings and defaults once, before the form is shown.
// chaining_ is held for the whole method, so the selections made here run under that guard. The
// order matters in places: items must be loaded before they are filtered, and the account must be
// selected before bcFundChange lets the unit follow it.
void TFixedIncomeInstrForm::FormCreate()
{
    TChain chain(chaining_);
    const bool big = GetSystemParameter(60145, false).toBool();
    for (TKwEdit* e : {edtAmount, edtBalance, edtParAmount, edtParAmount2, edtParAmount3})
        e->SetShowBigNumber(big);
    ApplyAmountInputStyle();
    edtParAmount->SetNumericPrec(2);
    for (TBaseControl* p :
         std::initializer_list<TBaseControl*>{bcFund, BcCombi, fmEntrustDirection, BcTradeOp, cboTargetType, bcInvestType})
        p->RefreshItems();
    // The list just refreshed is cut down to the target types offered here, so this has to follow
    // RefreshItems. The first one left becomes the default.
    cboTargetType->SetItems(OfferedTargetTypes(cboTargetType->Items(), false));
    if (!cboTargetType->Items().isEmpty())
        cboTargetType->SetItemIndex(0);
    // Keeps the investment types whose key, the part before the first bar, is 1 to 4. The test for
    // an empty item is needed because a string counts as containing the empty string, so a blank
    // entry would otherwise pass.
    QStringList invest;
    for (const QString& item : bcInvestType->Items())
        if (QStringLiteral("1234").contains(item.section(QLatin1Char('|'), 0, 0)) && !item.isEmpty())
            invest << item;
    bcInvestType->SetItems(invest);

    AttachQuotePanel();

    bcAsset->MarketLimit = QStringLiteral("1");
    // Selecting by index is followed by an explicit bcFundChange, so that the unit list matches
    // the first account from the start. Without any account both are left out.
    if (!bcFund->Items().isEmpty()) {
        bcFund->SetItemIndex(0);
        bcFundChange();
    }
    ApplyMenuRights(QStringLiteral("1541"));
    ApplyRiskButtonTabStop();
    setObjectName(QStringLiteral("FixedIncomeInstrForm_") + FBusinClass);
    HideInvestTypeUnlessKept();
    ApplyTraderChoice();
    StartToday(lblenddate);
    FEndDate = FBeginDate;
    ApplyPaneSettings();
    ShowDoneLabels(false, QString());
    MirrorAmountLabels();
    RestoreQuoteWidth();
    // Market "1" is the starting point, and its times are read at once. BcStockCodeValidate reads
    // times again only when a security's market differs from this value.
    FLastMarketNo = QStringLiteral("1");
    ReadMarketTimes(FLastMarketNo);
}

void TFixedIncomeInstrForm::FormShow()
{
    // A loaded instruction keeps its own values.
    if (!FModifying)
        RestoreLockedInputs();
}

// Shows one of the four quantity inputs according to the operator's style and converts what was
// typed. An unknown style leaves the row as it is. Validations are reset before the texts are
// read, and CarryAmount turns all four together, with the decimals of edtParAmount, so that the
// newly shown input holds the quantity typed in the old one. Called at creation and again after
// the settings dialog.
void TFixedIncomeInstrForm::ApplyAmountInputStyle()
{
    const QString style = OperatorSetting(kFixedSection, QStringLiteral("FixedIncomeInputStyle"), QStringLiteral("0"));
    const TAmountStyle shown = AmountStyleOf(style);
    if (!shown.Known)
        return;
    const auto edits = AmountEdits();
    std::array<QString, 4> texts;
    for (int i = 0; i < 4; ++i) {
        edits[i]->ResetValidation();
        texts[i] = edits[i]->text();
    }
    texts = CarryAmount(style, texts, edtParAmount->NumericPrec());
    for (int i = 0; i < 4; ++i) {
        edits[i]->setText(texts[i]);
        edits[i]->setVisible(i == shown.Shown);
    }
    // The caption of the shown input and the row's label change together; the label adds the unit
    // in brackets, so the operator sees in what unit the number is read.
    edits[shown.Shown]->SetCaption(shown.Caption);
    if (auto* label = findChild<QLabel*>(QStringLiteral("lblAmount")))
        label->setText(shown.Caption + QStringLiteral("(") + shown.Unit + QStringLiteral("):"));
}

// Refreshes the upper copies of six figures. The captions are copied first, whatever the style,
// because RefreshEnableAmounts changes them with the direction. The values follow only for a known
// style, converted by MirrorAmountText from the text of the lower label. It reads labels and no
// fields, so it must be called after the lower figures have been written.
void TFixedIncomeInstrForm::MirrorAmountLabels()
{
    const std::pair<QLabel*, QLabel*> twins[] = {
        {lbledtCurrentAmountTop, lbledtCurrentAmount},     {lbledtAvailibleAmountTop, lbledtAvailableAmount},
        {lbledtCanBuyAmountTop, lbledtCanBuyAmount},       {lbledtUncirculatedAmountTop, lbledtUncirculatedAmount},
        {lbledtEntrustedAmountTop, lbledtEntrustedAmount}, {lbledtDealedAmountTop, lbledtDealedAmount}};
    const auto caption = [this](QLabel* l) { return findChild<QLabel*>(l->objectName() + QStringLiteral("Caption")); };
    for (const auto& [upper, lower] : twins)
        if (QLabel* c = caption(upper); c && caption(lower))
            c->setText(caption(lower)->text());
    const QString style = OperatorSetting(kFixedSection, QStringLiteral("FixedIncomeInputStyle"), QStringLiteral("0"));
    if (!AmountStyleOf(style).Known)
        return;
    // The last argument marks the entrusted amount, which MirrorAmountText is told apart from the
    // other five figures.
    for (const auto& [upper, lower] : twins)
        upper->setText(MirrorAmountText(style, lower->text(), lower == lbledtEntrustedAmount));
}

// A new instruction has nothing entrusted or dealt. A loaded one of an amount target (kind not
// "1") shows its dealt amount; of a balance target its entrusted amount and dealt balance.
void TFixedIncomeInstrForm::ShowDoneLabels(bool Loaded, const QString& TargetKind)
{
    const bool balanceTarget = TargetKind == QLatin1String("1");
    const std::pair<QLabel*, bool> rows[] = {
        {lbledtEntrustedAmount, Loaded && balanceTarget}, {lbledtEntrustedAmountTop, Loaded && balanceTarget},
        {lbledtDealedAmount, Loaded && !balanceTarget},   {lbledtDealedAmountTop, Loaded && !balanceTarget},
        {lbledtDealedBalance, Loaded && balanceTarget},   {lbledtEntrustedBalance, false}};
    // Value and caption are switched together; the caption is found by name and simply skipped if
    // there is none.
    for (const auto& [l, on] : rows) {
        l->setVisible(on);
        if (auto* c = findChild<QLabel*>(l->objectName() + QStringLiteral("Caption")))
            c->setVisible(on);
    }
}

// The ratio panel is shown only when the operator's setting is "1"; an unset value hides it.
// RefreshRatioPanel returns at once while the panel is hidden, so call this first when the setting
// may have changed.
void TFixedIncomeInstrForm::ApplyPaneSettings()
{
    pnlRatio->setVisible(OperatorSetting(kFixedSection, QStringLiteral("ShowRatioSatus"), QString()) == QLatin1String("1"));
}

void TFixedIncomeInstrForm::bcFundChange()
{
    FollowFund(QStringLiteral("1"));
}

// Accepts the account and, if a unit is already chosen, lets the unit follow the account and
// validates it again, since the old unit need not belong to the new account. An empty unit is
// accepted here and left to its own validation.
bool TFixedIncomeInstrForm::bcFundValidate()
{
    if (!CheckFundChosen())
        return false;
    bcAsset->ResetValidation();
    if (!bcAsset->GetValue().isEmpty()) {
        bcFundChange();
        if (!bcAssetValidate())
            return false;
    }
    ApplyPaneSettings();
    return true;
}

// Takes over a chosen security. It reads the facts, checks suspension and rights, offers the
// directions, shows holding and cost, asks for the quote once per security and finally refreshes
// cash, bond properties and the quote panel. A false return leaves the steps after it undone, so
// fields set late, such as FNetPriceTrade, still belong to the previous security then.
bool TFixedIncomeInstrForm::BcStockCodeValidate()
{
    const QString code = BcStockCode->GetInterCode();
    TSecurityFacts facts;
    if (!ReadSecurity(code, facts))
        return false;
    const QString &stopFlag = facts.StopFlag, &name = facts.Name, &reportCode = facts.ReportCode;
    FReportCode = reportCode;
    {
        TMemStoreRef<IPriceInterval> steps("Priceinterval");
        // The step comes from the cached price intervals for the last price; without the cache it
        // stays 0. The surrounding block releases the cache reference before the method goes on to
        // message boxes and queries.
        FPriceTick = steps.get() ? steps->GetPriceStep(FMarket, FStockType, facts.LastPrice, 0) : 0;
    }
    // A limit whose check flag is off is stored as 0, and ShowLimitRows reads 0 as no limit. A
    // limit price of 0 and a missing limit are therefore the same thing from here on.
    FUpLimitPrice = facts.UpLimitCheck != 0 ? facts.UpLimit : 0;
    FDownLimitPrice = facts.DownLimitCheck != 0 ? facts.DownLimit : 0;
    if (!CheckDefaultHolder())
        return false;
    // A suspended security needs the operator's consent. Declining resets the whole entry through
    // btnnoClick and does not just refuse the code.
    if (stopFlag == QLatin1String("1") && !ShowYesNoBox(2, QStringLiteral("该证券已停牌，要继续么？"))) {
        btnnoClick();
        return false;
    }
    // The direction picker lists its items for the security, combination and business class set
    // here, so these three must be assigned before RefreshItems.
    fmEntrustDirection->ResetValidation();
    fmEntrustDirection->InterCode = code;
    fmEntrustDirection->CombiId = BcCombi->GetValue();
    fmEntrustDirection->BusinClass = FBusinClass;
    fmEntrustDirection->RefreshItems();
    // Of the directions the picker offers, those with key 3 or 4 are kept. The check for an empty
    // list comes before the two pledge directions are appended; after that the list could not be
    // empty and an operator without rights to 3 and 4 would pass. Whether this bond can be pledged
    // is checked later, in fmEntrustDirectionValidate.
    QStringList directions;
    for (const QString& item : fmEntrustDirection->Items()) {
        const QString key = item.section(QLatin1Char('|'), 0, 0);
        if (key == QLatin1String("3") || key == QLatin1String("4"))
            directions << item;
    }
    if (directions.isEmpty()) {
        ShowMessageBox(QStringLiteral("该证券类别无相关委托方向的权限！"));
        return false;
    }
    directions << QStringLiteral("T|提交质押|2") << QStringLiteral("U|转回质押|1");
    // The value is read before SetItems replaces the list. With the setting on, the former
    // direction is chosen again, and if the new list lacks it the index is negative and the first
    // item is taken. With the setting off, the first item is taken in any case.
    const QString before = fmEntrustDirection->GetValue();
    fmEntrustDirection->SetItems(directions);
    if (OperatorSetting(kFixedSection, QStringLiteral("RememberDirection"), QStringLiteral("0")) == QLatin1String("1"))
        fmEntrustDirection->SetValue(before);
    if (fmEntrustDirection->ItemIndex() < 0 ||
        OperatorSetting(kFixedSection, QStringLiteral("RememberDirection"), QStringLiteral("0")) != QLatin1String("1"))
        fmEntrustDirection->SetItemIndex(0);
    fmEntrustDirectionChange();
    ApplyClearSpeedRule();

    const QString quoted = QuotedSql(code);
    const QString combi = QString::number(BcCombi->GetAsInteger());
    // An empty investment type counts as "1", as it does in RefreshRatioPanel, so the holding
    // figures and the ratios describe the same position.
    const QString invest = QuotedSql(bcInvestType->GetValue().isEmpty() ? QStringLiteral("1") : bcInvestType->GetValue());
    // The outer join keeps a holding that has no tspecstock row, and nvl then turns its missing
    // amount into 0.
    const QString uncirculated = SelectSqlText(
        QStringLiteral(" select nvl(b.l_uncirculated_amount,0) amount  from tunitstock a, tspecstock b "
                       " where a.l_unit_id = b.l_unit_id(+)    and a.l_basecombi_id =") +
        combi + QStringLiteral("   and a.vc_inter_code = ") + quoted + QStringLiteral("   and a.c_invest_type = ") + invest);
    lbledtUncirculatedAmount->setText(FormatFloatMask(StrToFloatNoComma(uncirculated), u"#,##0"));
    // nvl around the sum gives 0 when nothing is held, because an aggregate without GROUP BY
    // returns one row even for no matches. RefreshEnableAmounts later overwrites this label with
    // the amount of the enable query.
    const QString holding = SelectSqlText(
        QStringLiteral("select nvl(sum(l_current_amount), 0) from tunitstock where l_basecombi_id = ") + combi +
        QStringLiteral(" and vc_inter_code = ") + quoted + QStringLiteral(" and c_invest_type = ") + invest);
    lbledtCurrentAmount->setText(FormatFloatMask(StrToFloatNoComma(holding), u"#,##0"));
    const QString cost = SelectSqlText(
        QStringLiteral(" select ") + BuildCostPriceSql(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1")) +
        QStringLiteral(" en_invest_price  from tunitstock a, tspecstock b "
                       " where a.l_unit_id = b.l_unit_id(+)    and a.l_basecombi_id =") +
        combi + QStringLiteral("   and a.vc_inter_code = ") + quoted + QStringLiteral("   and a.c_invest_type = ") + invest);
    lbledtInvestPrice->setText(FormatFloatMask(StrToFloatNoComma(cost), u"#,##0.0000"));
    ApplyPaneSettings();
    RefreshRatioPanel(1);
    // The trend and the quote are requested once per security, so validating the same code again
    // costs no second wait. FQuotePending is set before the fetch: if that throws, the reply still
    // counts as outstanding and FetchQuoteTick can look for it later. A failure is swallowed
    // because a missing quote must not refuse the security, and the code is recorded even then.
    if (code != FLastQuotedCode) {
        try {
            ResetTrend(reportCode, name);
            // The request the trading unit waits for is the security's only one.
            FQuotePending = true;
            FTradeUnit = FetchQuoteTradeUnit();
        } catch (const std::exception&) {
            // the panel keeps what it showed, the trading unit its value
        }
        FLastQuotedCode = code;
    }
    cboTargetTypeChange();
    // Market times are read only on a change of market; two securities of the same market in a row
    // need no second read.
    if (FMarket != FLastMarketNo)
        ReadMarketTimes(FMarket);
    FLastMarketNo = FMarket;
    // A bond traded on its net price shows its interest per hundred.
    FNetPriceInterest = 0;
    // For kind class 2 the flag c_net_price decides how the bond trades. "1" means prices and
    // balance are net and the interest is kept to be added to the price; otherwise
    // FNetPriceInterest stays 0, since the price already includes it. The caption is set again
    // here although ArrangeForDirection has run, because at that moment the flag still held the
    // previous security's value.
    if (GetStockKindClass(code) == 2) {
        FNetPriceTrade = SelectSqlText(QStringLiteral("select c_net_price from tbondproperty where vc_inter_code = ") +
                                       quoted + QStringLiteral(" "));
        if (FNetPriceTrade == QLatin1String("1")) {
            FNetPriceInterest = StrToFloatNoComma(SelectSqlText(
                QStringLiteral("select nvl(en_bond_interest, 0) from tbondproperty where vc_inter_code = ") + quoted));
            edtBalance->SetCaption(QStringLiteral("净价金额"));
        } else {
            edtBalance->SetCaption(QStringLiteral("全价金额"));
        }
        ShowBondInterestRows(FNetPriceTrade == QLatin1String("1"));
    } else {
        edtBalance->SetCaption(QStringLiteral("指令金额"));
        ShowBondInterestRows(false);
    }
    if (auto* label = findChild<QLabel*>(QStringLiteral("edtBalanceLabel")))
        label->setText(edtBalance->Caption() + QLatin1Char(':'));
    // Cash comes before LoadBondProperties and the quote rows, because row 4 below is written from
    // FAvailableBalanceText, which this call fills.
    RefreshAvailableBalance(0, FDailyInstructionNo);
    LoadBondProperties(code);
    ShowLimitRows();
    SetQuoteRow(3, QStringLiteral("可用金额"), QString(), kLightGreen);
    // The cash as the pane beside it writes it, separators and all.
    SetQuoteRow(4, QString(), FormatFloatMask(FAvailableBalanceText.toDouble(), u"#,##0.00"), kRed);
    DrawDayDealPoints();
    MirrorAmountLabels();
    return true;
}

// Sends the quote request and waits for it once, with 200 as the limit. Market "H" uses its own
// request and FQuoteHolder, the other markets the extended request and FQuoteHolderEx, and the
// trading unit is read from the holder that was filled. Without a usable reply it returns 0 and
// leaves FQuotePending set, so that FetchQuoteTick may still take the answer.
int TFixedIncomeInstrForm::FetchQuoteTradeUnit()
{
    const bool hk = FMarket == QLatin1String("H");
    FQuoteRequestId = hk ? HqQueryAsynRealTime(FMarket, FReportCode) : HqQueryAsynRealTimeEx(FMarket, FReportCode);
    void* reply = FQuoteRequestId > 0 ? HqGetReply(FQuoteRequestId, 200) : nullptr;
    const bool taken = reply && (hk ? FQuoteHolder->AssignReply(reply) : FQuoteHolderEx->AssignReply(reply));
    if (!taken) {
        FQuotePending = true;
        return 0;
    }
    FQuotePending = false;
    return int(hk ? FQuoteHolder->BoardLot() : FQuoteHolderEx->SharesPerLot());
}

// A reply still pending is taken only if it is in by now: the security's one wait was spent on
// the trading unit.
double TFixedIncomeInstrForm::FetchQuoteTick()
{
    try {
        if (FQuotePending) {
            void* reply = FQuoteRequestId > 0 ? HqGetReply(FQuoteRequestId, 0) : nullptr;
            if (!reply || !FQuoteHolder->AssignReply(reply))
                return 0;
            FQuotePending = false;
            FTradeUnit = int(FQuoteHolder->BoardLot());
        }
    } catch (const std::exception&) {
        return 0;
    }
    // A local copy goes into GetQuotePrice, so the field FTradeUnit keeps its value whatever that
    // call does with its last argument.
    int unit = FTradeUnit;
    const double price = orders::GetQuotePrice(FMarket, BcStockCode->GetInterCode(), FQuoteHolderEx.get(),
                                               FQuoteHolder.get(), orders::qpkLast, unit);
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    return steps.get() ? steps->GetPriceStep(FMarket, FStockType, price, 0) : 0;
}

// Market "H" gets currency, lot and price step in place of day limits. For the other markets a
// stored limit of 0 is passed on as absent.
void TFixedIncomeInstrForm::ShowLimitRows()
{
    if (FMarket == QLatin1String("H")) {
        SetQuoteRow(9, QStringLiteral("币种"), CurrencyName(), kWhite);
        SetQuoteRow(2, QStringLiteral("每手"), QString::number(FTradeUnit), kWhite);
        const double tick = FetchQuoteTick();
        // The step is formatted with its own number of decimals, so a small step is not rounded
        // away.
        SetQuoteRow(1, QStringLiteral("价位"), orders::FormatWithSameDecimals(tick, tick), kWhite);
        return;
    }
    ShowDayLimitRows(FUpLimitPrice != 0, FUpLimitPrice, FDownLimitPrice != 0, FDownLimitPrice);
}

// Reads the security's mixed type, lets ClearSpeedRuleOf turn it into a speed and marks the
// matching button. The button is set even when the choice is closed, so the operator still sees
// which speed applies.
void TFixedIncomeInstrForm::ApplyClearSpeedRule()
{
    const TClearSpeedRule rule = ClearSpeedRuleOf(
        SelectSqlText(QStringLiteral("Select VC_MIXED_TYPE From TSTOCKINFO where VC_INTER_CODE = ") +
                      QuotedSql(BcStockCode->GetInterCode())));
    FClearSpeed = rule.Speed;
    (rule.Speed == 0 ? rbSpeedZero : rbSpeedOne)->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{pnlClearSpeed, rbSpeedZero, rbSpeedOne})
        w->setEnabled(rule.Choosable);
}

// Applies a direction to the form without queries for cash or rights: text colour, visible rows
// and price access. Buying directions are red, all others dark green. A pledge has no price to
// type, so the net price and its caption button are disabled. fmEntrustDirectionValidate calls
// this first and then does the checks.
void TFixedIncomeInstrForm::fmEntrustDirectionChange()
{
    const QString dir = fmEntrustDirection->GetValue();
    const QColor colour = orders::IsBuyingDirection(FMarket, dir) ? QColor(255, 0, 0) : QColor(0, 128, 0);
    for (TKwEdit* e :
         {edtPrice, edtFullprice, edtBondYield, edtAmount, edtBalance, edtParAmount, edtParAmount2, edtParAmount3}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, colour);
        e->setPalette(p);
    }
    ArrangeForDirection();
    const bool pledge = IsPledgeDirection(dir);
    edtPrice->setEnabled(!pledge);
    sbPrice->setEnabled(!pledge);
    edtParAmount->SetNumericPrec(2);
    LayoutPriceInputs(false);
}

// Rows follow the grid: a hidden row takes no room, so what a pledge leaves out closes up.
void TFixedIncomeInstrForm::ArrangeForDirection()
{
    const bool pledge = IsPledgeDirection(fmEntrustDirection->GetValue());
    // Inputs have a partner named with "Label" and figures one named with "Caption", so both names
    // are tried. lblTradeRival is passed to the loop as a widget of its own because its name
    // follows neither pattern.
    const auto showRow = [this](QWidget* w, bool on) {
        w->setVisible(on);
        if (auto* l = findChild<QLabel*>(w->objectName() + QStringLiteral("Label")))
            l->setVisible(on);
        if (auto* l = findChild<QLabel*>(w->objectName() + QStringLiteral("Caption")))
            l->setVisible(on);
    };
    for (QWidget* w : std::initializer_list<QWidget*>{edtFullprice, edtBondYield, lblTradeRival, bcTradeRival, pnlEngageNo,
                                                      lbledtNetPrice, lbledtFullPrice, lbledtNetBalance, lbledtFullBalance})
        showRow(w, !pledge);
    // The modify keeps the counterparty it loaded out of sight.
    if (FModifying) {
        lblTradeRival->hide();
        bcTradeRival->hide();
    }
    edtBondYield->setEnabled(!pledge);
    // The price is called net price, or instruction price for a pledge. For kind class 2 outside a
    // pledge the balance is named net or full according to FNetPriceTrade, so that flag should be
    // current when this runs.
    QString price = QStringLiteral("净价价格"), balance = QStringLiteral("指令金额");
    if (pledge)
        price = QStringLiteral("指令价格");
    else if (GetStockKindClass(BcStockCode->GetInterCode()) == 2)
        balance = FNetPriceTrade == QLatin1String("1") ? QStringLiteral("净价金额") : QStringLiteral("全价金额");
    edtPrice->SetCaption(price);
    // While a percentage is typed, the button names the reference price's change and keeps that
    // text.
    if (!FPercentPrice)
        sbPrice->setText(price + QLatin1Char(':'));
    edtBalance->SetCaption(balance);
    if (auto* l = findChild<QLabel*>(QStringLiteral("edtBalanceLabel")))
        l->setText(balance + QLatin1Char(':'));
}

// Checks a direction and refreshes what depends on it, in an order that matters: the form is
// rearranged, the pledge condition tested, price and cash set, the pledge ratio or the limits
// shown, and the right checked before the enable amounts are queried. Without a security there is
// nothing to check and it passes. Any exception is shown and refuses the direction.
bool TFixedIncomeInstrForm::fmEntrustDirectionValidate()
{
    const QString code = BcStockCode->GetInterCode();
    if (code.isEmpty())
        return true;
    try {
        fmEntrustDirectionChange();
        const QString dir = fmEntrustDirection->GetValue();
        const bool pledge = IsPledgeDirection(dir);
        const QString quoted = QuotedSql(code);
        // A pledge needs a security whose business classes contain "I" and do not contain "1". The
        // query counts rows meeting both, so classes "I2" pass while "I1" gives 0 and is refused.
        if (pledge && SelectSqlText(QStringLiteral("select count(*) iCount from tstockinfo t  where t.vc_inter_code= ") +
                                    quoted + QStringLiteral(" and instr(t.vc_busin_classes, 'I') > 0 ") +
                                    QStringLiteral(" and instr(t.vc_busin_classes, '1') <= 0"))
                              .toInt() < 1) {
            ShowMessageBox(
                QStringLiteral("当前证券不能做提交质押或转回质押业务！\r\n\r\n提示：当证券有\"上交所固定收益平台业务\""
                               "权限且无\"交易所业务\"权限时，才能做提交质押和转回质押"));
            return false;
        }
        FDefaultPriceFlag = SelectSqlText(
            QStringLiteral(" select a.c_default_price from tstockinfo a where a.vc_inter_code = ") + quoted);
        // With the flag set, the price is prefilled from GetFactPrice called with 0, that is,
        // without a typed price. A pledge overwrites it with 0 further down.
        if (FDefaultPriceFlag == QLatin1String("1"))
            edtPrice->setText(QString::number(GetFactPrice(code, dir, 0), 'f', 3));
        // Must run before RefreshEnableAmounts below, which uses FEnableCash and FCashClearType.
        // The call throws if the cash query fails, and the handler at the end shows the message.
        RefreshAvailableBalance(FInstructionNo, FDailyInstructionNo);
        lbledtRatio->hide();
        // The lock of the target type is the pledge's only while a pledge direction is chosen.
        sbTargetType->setEnabled(!pledge);
        // A pledge is entered by quantity at price 0: the first target type is chosen, its change
        // handler run by hand so that the inputs match, and the button beside it stays disabled.
        // The ratio starts at -1, so a missing cache is refused in the same way as a ratio
        // maintained as 0. Rows 1 and 2 of the quote panel then carry the ratio, and leaving the
        // pledge calls ShowLimitRows again.
        if (pledge) {
            edtPrice->setText(QStringLiteral("0"));
            if (!cboTargetType->Items().isEmpty())
                cboTargetType->SetItemIndex(0);
            cboTargetTypeChange();
            int ratio = -1;
            {
                TMemStoreRef<IHgRatio> ratios("HgRatio");
                if (ratios.get())
                    ratio = ratios->GetParameter(code, QStringLiteral("4"));
            }
            if (ratio <= 0) {
                ShowMessageBox(QStringLiteral("该债券代码的质押比例未维护或者维护成0，请先维护质押比例！"));
                return false;
            }
            lbledtRatio->setText(QString::number(ratio) + QLatin1Char('%'));
            lbledtRatio->show();
            SetQuoteRow(1, QStringLiteral("质押比率"), QString(), kLightGreen);
            SetQuoteRow(2, QString(), QString::number(ratio) + QLatin1Char('%'), kWhite);
        } else if (FMarket != QLatin1String("H")) {
            ShowLimitRows();
        }
        if (!bcFund->GetValue().isEmpty()) {
            // Refilling the list would lose the chosen counterparty, so its value is read before
            // and set again after.
            const QString rival = bcTradeRival->GetValue();
            bcTradeRival->SetItems(TradeRivalItems(bcFund->GetAsInteger()));
            bcTradeRival->SetValue(rival);
        }
        if (!CheckEntrustRight(code, dir))
            return false;
        // A quantity accepted under the old direction must be checked again under the new one,
        // because the rules for selling and pledging differ.
        for (TKwEdit* e : AmountEdits())
            e->ResetValidation();
        RefreshEnableAmounts(FInstructionNo, FDailyInstructionNo);
        MirrorAmountLabels();
        return true;
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
        return false;
    }
}

// Decides which input drives the calculation: "1" the quantity, "2" the balance, "6" the ratio.
// The others become read-only and lose their focus policy. This is more than appearance, since
// edtAmountValidate returns at once for a read-only input, so just the driving one recomputes the
// rest. A key other than these leaves quantity and balance as they were and closes the ratio.
void TFixedIncomeInstrForm::cboTargetTypeChange()
{
    const QString key = cboTargetType->GetValue();
    const auto setWritable = [](TKwEdit* e, bool on) {
        e->SetReadOnly(!on);
        e->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    };
    if (key == QLatin1String("1")) {
        for (TKwEdit* e : AmountEdits())
            setWritable(e, true);
        setWritable(edtBalance, false);
    } else if (key == QLatin1String("2")) {
        for (TKwEdit* e : AmountEdits())
            setWritable(e, false);
        setWritable(edtBalance, true);
    } else if (key == QLatin1String("6")) {
        for (TKwEdit* e : AmountEdits())
            setWritable(e, false);
        setWritable(edtBalance, false);
    }
    const bool ratio = key == QLatin1String("6");
    setWritable(edtRatio, ratio);
    edtRatio->setVisible(ratio);
    if (ratio)
        edtRatio->SetCaption(QStringLiteral("单元净值比例"));
    if (auto* l = findChild<QLabel*>(QStringLiteral("edtRatioLabel"))) {
        l->setVisible(ratio);
        if (ratio)
            l->setText(QStringLiteral("单元净值比例:"));
    }
}

// Sums the day's asset of the unit that owns the chosen combination; edtAmountValidate uses it as
// the base of target type 6. nvl turns a missing sum into 0.
double TFixedIncomeInstrForm::GetCombiAssetUnitValue() const
{
    return SelectSqlText(QStringLiteral(" select nvl(") + orders::BuildAssetSumSql(QStringLiteral("b")) +
                         QStringLiteral(",0.0) EN_ASSET_ASSET ") + QStringLiteral("   from tcombi a,vassetday b ") +
                         QStringLiteral("  where a.l_asset_id = b.l_asset_id ") + QStringLiteral("    and a.l_combi_id = ") +
                         QString::number(BcCombi->GetAsInteger()))
        .toDouble();
}

// Compares with the account's business date rather than the computer's clock; the business date
// itself is allowed.
bool TFixedIncomeInstrForm::kwEnddateValidate()
{
    if (EndDate() < FundBusinessDate()) {
        ShowMessageBox(QStringLiteral("指令的结束日期需要大于等于账户的业务日期"));
        return false;
    }
    return true;
}

// Reads the cash available to instructions and stores both the T+0 and the T+n balance, then shows
// the one the clearing type asks for. It throws when the query reports an error, so callers must
// catch it or let it end their own step. FAvailableBalanceText is set to "0" beforehand, so a
// failure does not leave the former security's cash in it.
void TFixedIncomeInstrForm::RefreshAvailableBalance(int InstructionNo, int DailyInstructionNo)
{
    Q_UNUSED(InstructionNo);
    QString cashFlag, unused;
    orders::GetDealConfigFlags(fmEntrustDirection->GetValue(), FMarket, FStockType, cashFlag, unused);
    FCashClearType = cashFlag;
    // A configured flag other than "0" or "1" is replaced by a default from the market: markets 1
    // to 4 give "1", others "0". The empty market is tested separately because contains is true
    // for an empty string.
    if (FCashClearType != QLatin1String("0") && FCashClearType != QLatin1String("1"))
        FCashClearType = QStringLiteral("1234").contains(FMarket) && !FMarket.isEmpty() ? QStringLiteral("1")
                                                                                        : QStringLiteral("0");
    FAvailableBalanceText = QStringLiteral("0");
    double t0 = 0, tn = 0;
    QString error;
    orders::GetInstrEnableBalances(FMarket, bcFund->GetAsInteger(), bcAsset->GetAsInteger(),
                                   FCurrency.isEmpty() ? QStringLiteral("CNY") : FCurrency, DailyInstructionNo, t0, tn,
                                   error);
    if (!error.isEmpty())
        throw KwError(QStringLiteral("取指令端资金可用失败：\r\n") + error);
    // "0" takes the T+0 balance, "1" the T+n balance. With t0 = 500 and tn = 800, clearing type
    // "1" shows 800.00.
    const double balance = FCashClearType != QLatin1String("0") ? tn : t0;
    FEnableCash = balance;
    FEnableT0Balance = t0;
    FEnableTnBalance = tn;
    lbledtAvailableBalance->setText(FormatFloatMask(balance, u"#,##0.00"));
    FAvailableBalanceText = QString::number(balance, 'f', 2);
}

// Mode 1 reloads holding, unfinished part and assets from the database, mode 2 recomputes this
// instruction's row from the typed amount, and mode 0 does both. The totals are rebuilt in each
// case. Mode 2 relies on FRatioBase as the last mode 0 or 1 left it, so a security needs one such
// run first. Nothing is done while the panel is hidden or no security is chosen.
void TFixedIncomeInstrForm::RefreshRatioPanel(int Mode)
{
    if (!pnlRatio->isVisibleTo(this) || BcStockCode->GetInterCode().isEmpty())
        return;
    const auto show = [](QLabel* l, double v) { l->setText(FormatFloatMask(v, u"#,##0.000")); };
    if (Mode == 0 || Mode == 1) {
        double combi = 0, unit = 0, fund = 0, unCombi = 0, unUnit = 0, unFund = 0, hold = 0, unfinished = 0;
        GetStockRatio(bcFund->GetAsInteger(), BcCombi->GetAsInteger(), BcStockCode->GetInterCode(),
                      bcInvestType->GetValue().isEmpty() ? QStringLiteral("1") : bcInvestType->GetValue(), combi, unit, fund,
                      unCombi, unUnit, unFund, FRatioBase.CombiAsset, FRatioBase.UnitAsset, FRatioBase.FundAsset,
                      FRatioBase.UnfinishedValue, FRatioBase.Price, hold, unfinished, FDailyInstructionNo,
                      FIndexDailyModify);
        FRatioHoldAmount = qint64(hold);
        FRatioUnfinishedAmount = qint64(unfinished);
        const double held[3] = {combi, unit, fund}, open[3] = {unCombi, unUnit, unFund};
        for (int c = 0; c < 3; ++c) {
            show(lblRatio[0][c], held[c]);
            show(lblRatio[2][c], open[c]);
        }
    }
    if (Mode == 0 || Mode == 2) {
        // The direction's factor: +1 adds to the holding, -1 takes from it, 0 neither.
        int f = 0;
        {
            TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
            if (const REntrustDirection* d = dirs->GetDirection(FMarket, fmEntrustDirection->GetValue())) {
                const QString stock = CacheText(d->StockDirection);
                f = stock == QLatin1String("1") ? 1 : stock == QLatin1String("2") ? -1 : 0;
            }
        }
        // The quantity already dealt is taken off before the ratio is worked out. For 10,000 typed
        // with 2,000 dealt, n is 8,000, and a direction that takes from the holding makes
        // FRatioInstrAmount -8,000.
        const qint64 n = qint64(StrToFloatNoComma(edtAmount->text())) - FDealtAmount;
        FRatioInstrAmount = n * f;
        const TRatioRow r = InstructionRatioRow(n, f, FRatioBase);
        show(lblRatio[1][0], r.Combi);
        show(lblRatio[1][1], r.Unit);
        show(lblRatio[1][2], r.Fund);
    }
    // The combination's total is computed from the three quantities and the base figures. The unit
    // and account totals are added up from the labels just shown, so they match the sum of the
    // rounded numbers on screen; StrToFloatNoComma is needed because those texts carry separators.
    show(lblRatio[3][0], CombiRatioTotal(FRatioHoldAmount, FRatioUnfinishedAmount, FRatioInstrAmount, FRatioBase));
    for (int c = 1; c < 3; ++c)
        show(lblRatio[3][c], StrToFloatNoComma(lblRatio[0][c]->text()) + StrToFloatNoComma(lblRatio[1][c]->text()) +
                                 StrToFloatNoComma(lblRatio[2][c]->text()));
    if (Mode == 0 || Mode == 1) {
        lbledtFundAsset->setText(FormatFloatMask(FRatioBase.FundAsset, u"#,##0.00"));
        lbledtAssetAsset->setText(FormatFloatMask(FRatioBase.UnitAsset, u"#,##0.00"));
        lbledtCombiAsset->setText(FormatFloatMask(FRatioBase.CombiAsset, u"#,##0.00"));
    }
}

// Loads the bond's row into labels and into the fields that yield and analytics use later. The tag
// property of BcStockCode records whether a row was found, and RunYieldStep and
// edtBondYieldValidate go by it. The option date is the issuer's if the bond has such an option,
// else the investor's, else maturity. The outer join to the issuer keeps a bond whose issuer is
// not on file.
void TFixedIncomeInstrForm::LoadBondProperties(const QString& InterCode)
{
    TKWQuery query;
    query.SetSQLText(
        QStringLiteral("select a.c_pay_interest_type, a.c_interest_type, a.l_left_term, a.en_exist_limite, "
                       "a.en_pay_inteval, a.en_year_rate, c.vc_issuer_name, nvl(a.en_bond_interest,0) en_bond_interest, "
                       "a.c_yield_ratio_type, a.c_net_price, a.l_begincal_date, a.l_end_date, a.c_inside_appraise, "
                       "a.c_outer_appraise, "
                       "(case when instr('1',a.c_publisher_operation_type) > 0 then a.l_publisher_operation_date "
                       "when instr('12',a.c_investor_operation_type) > 0 then a.l_investor_operation_date  else "
                       "a.l_end_date end) l_operation_date, "
                       "(case when instr('1',a.c_publisher_operation_type) > 0 or instr('12', "
                       "a.c_investor_operation_type) > 0 then '2' else '1' end)  sOptionsType "
                       "from tbondproperty a, tstockinfo b,tissuer c where a.vc_inter_code = ") +
        QuotedSql(InterCode) +
        QStringLiteral("   and a.vc_inter_code = b.vc_inter_code    and b.l_company_id = c.l_issuer_id(+) "));
    query.Open();
    const QList<QLabel*> labels{lbledtExistLimit,   lbledtLeftTerm,      lbledtYearRate, lbledtPayInterval,
                                lbledtInterest,     lbledtInnerAppraise, lbledtIssuer,   lbledtPayType,
                                lbledtInterestType, lbledtOutterAppraise};
    // Without a bond row the tags go to 0 and the yield basis is emptied, so RunYieldStep writes a
    // yield of 0 and RefreshBondAnalytics clears convexity and durations.
    if (query.IsEmpty()) {
        BcStockCode->setProperty("tag", 0);
        FYieldBasis.clear();
        lbledtPayType->setProperty("tag", 0);
        lbledtInterestType->setProperty("tag", 0);
        for (QLabel* l : labels)
            l->clear();
        return;
    }
    BcStockCode->setProperty("tag", 1);
    const auto field = [&query](const char* name) {
        return query.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
    };
    const auto dateOf = [](const QString& yyyymmdd) { return QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd")); };
    FYieldBasis = field("c_net_price");
    FYearRate = StrToFloatNoComma(field("en_year_rate"));
    FPayInterval = StrToFloatNoComma(field("en_pay_inteval"));
    FExistLimit = StrToFloatNoComma(field("en_exist_limite"));
    FInterestStartDate = dateOf(field("l_begincal_date"));
    // The numeric codes are kept as tags on the labels because the visible text is a translation;
    // RefreshBondAnalytics reads these tags and treats 0 as unknown.
    lbledtPayType->setProperty("tag", field("c_pay_interest_type").toInt());
    lbledtInterestType->setProperty("tag", field("c_interest_type").toInt());
    FAccruedInterest = StrToFloatNoComma(field("en_bond_interest"));
    const QString pay = field("c_pay_interest_type");
    if (pay == QLatin1String("1"))
        lbledtPayType->setText(QStringLiteral("零息券"));
    else if (pay == QLatin1String("2"))
        lbledtPayType->setText(QStringLiteral("附息券"));
    else if (pay == QLatin1String("3"))
        lbledtPayType->setText(QStringLiteral("贴现券"));
    lbledtInterestType->setText(cache::DictionaryText(40359, field("c_interest_type")));
    const QString limit = field("en_exist_limite");
    lbledtExistLimit->setText(limit + QStringLiteral(" 年"));
    const int left = field("l_left_term").toInt();
    // A bond past its term would show a negative number of days, so the value stops at 0.
    lbledtLeftTerm->setText(QString::number(left < 0 ? 0 : left) + QStringLiteral(" 天"));
    // The rate is stored as a fraction: 0.0325 is shown as "3.2500 %". FYearRate keeps the
    // fraction itself for the convexity.
    lbledtYearRate->setText(QString::asprintf("%.4f %%", StrToFloatNoComma(field("en_year_rate")) * 100));
    const double interval = StrToFloatNoComma(field("en_pay_inteval"));
    // Only type "2", the coupon bond, has a payment interval of its own. The other types show the
    // whole term here, as they pay once.
    lbledtPayInterval->setText(pay != QLatin1String("2")
                                   ? limit + QStringLiteral(" 年")
                                   : FormatFloatMask(interval > 0 ? interval : 0, u"0.00") + QStringLiteral(" 年"));
    lbledtInterest->setText(QString::asprintf("%.4f ", FAccruedInterest) + QStringLiteral("元/百元面值"));
    lbledtInnerAppraise->setText(cache::DictionaryText(110000, field("c_inside_appraise")));
    lbledtOutterAppraise->setText(cache::DictionaryText(110000, field("c_outer_appraise")));
    lbledtIssuer->setText(field("vc_issuer_name"));
    FYieldType = field("c_yield_ratio_type");
    // OptionLineOf compares the option date with the account's business date and decides the
    // captions, the label's text and the flag. A flag of "2" makes the validators compute a second
    // yield beside the one in the edit.
    const TOptionLine option = OptionLineOf(field("sOptionsType"), GetFundBusinessDate(bcFund->GetAsInteger()),
                                            field("l_operation_date").toInt(), FYieldType);
    FOptionFlag = option.Flag;
    // Only the exercise yield runs to the option date; the yield to maturity runs to maturity.
    FYieldEndDate = dateOf(option.YieldToOption ? field("l_operation_date") : field("l_end_date"));
    lbledtOptionsYield->setText(option.YieldText);
    edtBondYield->SetCaption(option.EditCaption);
    if (auto* l = findChild<QLabel*>(QStringLiteral("edtBondYieldLabel")))
        l->setText(option.EditCaption + QLatin1Char(':'));
    lblOptionsYield->setText(option.LabelCaption);
}

// Puts back the inputs the operator had locked, in the order they depend on one another: account
// and unit, then security, then direction. A kept direction is tried only after the security was
// restored, since the direction list is built for it. A refusal in this chain ends the whole
// restore, so later inputs stay empty instead of being filled without their basis.
void TFixedIncomeInstrForm::RestoreLockedInputs()
{
    const TKeptLocks kept(FLayoutSection);
    if (!kept.Exists())
        return;
    const auto press = [this](QPushButton* b) { PressQuietly(b); };
    // A picker set to its kept value and validated; a refusal clears its flag, the button is
    // still pressed (the lock service refuses) and the restore stops.
    const auto restore = [&](TBaseControl* picker, QPushButton* button, bool (TInstrEntryBase::*validate)()) {
        // The inner block ends the guard on chaining_ before the button is pressed. An index below
        // 0 means the kept value is not in the list any more, and then validate is not called.
        bool valid = false;
        {
            TChain chain(chaining_);
            picker->SetValue(kept.Value(picker));
            picker->ResetValidation();
            valid = picker->ItemIndex() >= 0 && (this->*validate)();
        }
        if (!valid)
            orders::WriteLockConfig(FLayoutSection, button->objectName(), QStringLiteral("0"));
        press(button);
        return valid;
    };
    // Differs from the pickers: an empty code is not validated, the message about a missing
    // security appears only when the code was not found, and the button is not pressed after a
    // failure. A refusal by BcStockCodeValidate clears the lock's flag without this extra message.
    const auto restoreSecurity = [&] {
        bool valid = false;
        {
            TChain chain(chaining_);
            BcStockCode->SetInterCode(kept.Value(BcStockCode));
            valid = !BcStockCode->GetInterCode().isEmpty() && BcStockCodeValidate();
        }
        if (!valid) {
            if (BcStockCode->GetInterCode().isEmpty())
                ShowMessageBox(QStringLiteral("证券代码不存在!"));
            orders::WriteLockConfig(FLayoutSection, sbLockStockCode->objectName(), QStringLiteral("0"));
            return false;
        }
        press(sbLockStockCode);
        return true;
    };
    if (!RestoreAccountAndUnit(kept, restore))
        return;
    if (kept.Flag(sbLockStockCode, false)) {
        if (!restoreSecurity())
            return;
        if (kept.Flag(sbLockEntrustDir, false) &&
            !restore(fmEntrustDirection, sbLockEntrustDir, &TInstrEntryBase::fmEntrustDirectionValidate))
            return;
    }
    RestoreSummary(kept);
    if (kept.Flag(sbOpNo, false)) {
        {
            TChain chain(chaining_);
            BcTradeOp->SetValue(kept.Value(BcTradeOp));
        }
        press(sbOpNo);
    }
    const QString target = kept.Value(cboTargetType);
    if (!target.isEmpty()) {
        if (kept.Flag(sbTargetType, false)) {
            bool valid = false;
            {
                // cboTargetTypeChange is called directly, so the writable inputs match the
                // restored type before the button is pressed.
                TChain chain(chaining_);
                cboTargetType->SetValue(target);
                cboTargetTypeChange();
                valid = cboTargetType->ItemIndex() >= 0;
            }
            if (!valid)
                orders::WriteLockConfig(FLayoutSection, sbTargetType->objectName(), QStringLiteral("0"));
            press(sbTargetType);
            if (!valid)
                return;
        } else {
            press(sbTargetType);
        }
    }
    RestoreEndDate(kept);
    // The investment type is restored last and only if it is visible, so a lock saved while the
    // picker was shown has no effect when the form hides it.
    if (kept.Flag(sbLockInvestType, false) && bcInvestType->isVisibleTo(this))
        restore(bcInvestType, sbLockInvestType, &TInstrEntryBase::bcInvestTypeValidate);
}

// A result other than 1 changes nothing. The panel's visibility is applied before
// RefreshRatioPanel, which returns early for a hidden panel; a panel just switched on would
// otherwise stay at its old figures. The mirrored labels come last because the amount style may
// have changed.
void TFixedIncomeInstrForm::sbSetParamClick()
{
    if (ShowInstrParamSet(9) != 1)
        return;
    ApplyRiskButtonTabStop();
    ApplyAmountInputStyle();
    ApplyPaneSettings();
    RefreshRatioPanel(0);
    MirrorAmountLabels();
}

// Clears what no lock keeps; a modally shown form closes (the button carries the cancel result).
void TFixedIncomeInstrForm::btnnoClick()
{
    if (isModal()) {
        close();
        return;
    }
    ResetInstrInputs();
    ClearLabeledEdits(pnlInfoPanel);
}

// The price to calculate with for the current security and direction. Callers pass the typed price
// even when it is 0 and go on with whatever GetFactPrice finds for it; the result can still be 0,
// which edtAmountValidate refuses outside a pledge.
double TFixedIncomeInstrForm::FactPrice(double Price) const
{
    return GetFactPrice(BcStockCode->GetInterCode(), fmEntrustDirection->GetValue(), Price);
}

// Writes a price with the edit's own decimals. With a precision of 3, 100.7345678 becomes 100.735,
// so a value read back from the edit is the rounded one.
void TFixedIncomeInstrForm::WritePrice(TKwEdit* Edit, double Value)
{
    Edit->setText(QString::asprintf("%.*f", Edit->NumericPrec(), Value));
}

// Fills the yield after a price change. Callers must have set FPriceBusy: the Validate at the end
// would otherwise enter edtBondYieldValidate, compute the prices from the yield again and call
// back. The basis is the net price for "1" and the full price for "0"; for another value the edit
// keeps its yield.
void TFixedIncomeInstrForm::RunYieldStep(double NetFact, double FullFact)
{
    edtBondYield->ResetValidation();
    if (BcStockCode->property("tag").toInt() == 1) {
        const QString code = BcStockCode->GetInterCode();
        const bool fromNet = FYieldBasis == QLatin1String("1"), fromFull = FYieldBasis == QLatin1String("0");
        const double basis = fromNet ? NetFact : FullFact;
        if (fromNet || fromFull)
            edtBondYield->setText(QString::asprintf("%.4f", GetBondYield(code, 0, QStringLiteral("1"), basis)));
        if (FOptionFlag == QLatin1String("2")) {
            const double exercise = fromNet || fromFull ? GetBondYield(code, 0, QStringLiteral("2"), basis) : 0;
            // A bond with an option has two yields, one in the edit and one in the label. For
            // yield type "2" the edit shows the exercise yield, so the maturity yield just written
            // there must be copied to the label before it is overwritten. With 3.10 to maturity
            // and 2.95 on exercise the label ends as "3.1000 %" and the edit as 2.9500.
            if (FYieldType != QLatin1String("2")) {
                lbledtOptionsYield->setText(QString::asprintf("%.4f %%", exercise));
            } else {
                lbledtOptionsYield->setText(QString::asprintf("%.4f %%", edtBondYield->GetAsFloat()));
                edtBondYield->setText(QString::asprintf("%.4f", exercise));
            }
        }
    } else {
        edtBondYield->setText(QStringLiteral("0"));
    }
    edtBondYield->Validate();
}

void TFixedIncomeInstrForm::RunLabelStep(double NetFact, double FullFact)
{
    // As the edits show them once their validation has formatted the typed text.
    const auto shown = [](TKwEdit* e) {
        // A blank edit stays blank; otherwise the number is formatted with the edit's decimals, so
        // the label reads the same as the edit.
        return e->text().trimmed().isEmpty() ? e->text() : QString::asprintf("%.*f", e->NumericPrec(), e->GetAsFloat());
    };
    lbledtNetPrice->setText(shown(edtPrice) + QStringLiteral(" 元/百元面值"));
    lbledtFullPrice->setText(shown(edtFullprice) + QStringLiteral(" 元/百元面值"));
    RefreshBondAnalytics(NetFact, FullFact);
}

// Derives the full price and the yield from a typed net price. Cash and enable amounts are
// refreshed first; an error there is shown and makes the price invalid, but the calculation still
// runs, so the fields do not stay at the old price. The upper limit is then tested on the full
// price, and the labels are refreshed only if it holds.
bool TFixedIncomeInstrForm::edtPriceValidate()
{
    const QString code = BcStockCode->GetInterCode();
    if (code.isEmpty())
        return true;
    bool valid = true;
    try {
        // The quantities were worked out with the old price, so their validation is reset and they
        // are checked again later.
        for (TKwEdit* e : {edtAmount, edtParAmount, edtParAmount2, edtParAmount3, edtBalance})
            e->ResetValidation();
        if (cboTargetType->isEnabled())
            cboTargetType->ResetValidation();
        RefreshAvailableBalance(FInstructionNo, FDailyInstructionNo);
        RefreshEnableAmounts(FInstructionNo, FDailyInstructionNo);
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        valid = false;
    }
    // From here to the end the price edits may be written and validated without starting their own
    // calculations. The flag is cleared before the normal return, and by the wrapper in setupUi
    // after an exception.
    FPriceBusy = true;
    edtFullprice->ResetValidation();
    const double netFact = FactPrice(edtPrice->GetAsFloat());
    // A net price of 99.500 with accrued interest of 1.234 gives a full price of 100.734. With 0
    // or a blank, both edits show 0, but netFact and fullFact still come from FactPrice, so the
    // yield can be worked out from a price that is not typed.
    if (!FloatEqual(edtPrice->GetAsFloat(), 0) && !edtPrice->text().trimmed().isEmpty()) {
        WritePrice(edtFullprice, netFact + FAccruedInterest);
    } else {
        edtPrice->setText(QStringLiteral("0"));
        edtFullprice->setText(QStringLiteral("0"));
    }
    edtFullprice->Validate();
    const double fullFact = FactPrice(edtFullprice->GetAsFloat());
    RunYieldStep(netFact, fullFact);
    QString message;
    CheckPriceUpperLimit(message, code, edtFullprice->GetAsFloat(), QStringLiteral("净价或全价价格"), true);
    if (!message.isEmpty())
        valid = false;
    else
        RunLabelStep(netFact, fullFact);
    MirrorAmountLabels();
    FPriceBusy = false;
    return valid;
}

// The mirror image of edtPriceValidate: the net price is the full price less accrued interest, so
// 100.734 with 1.234 gives 99.500. A blank counts as 0, and a full price that is not above 0 sets
// the net price to 0 as well. Errors are not caught here; they reach the wrapper in setupUi, which
// shows them and clears FPriceBusy.
bool TFixedIncomeInstrForm::edtFullPriceValidate()
{
    const QString code = BcStockCode->GetInterCode();
    if (code.isEmpty())
        return true;
    if (edtFullprice->text().trimmed().isEmpty())
        edtFullprice->setText(QStringLiteral("0"));
    for (TKwEdit* e : {edtAmount, edtParAmount, edtParAmount2, edtParAmount3, edtBalance})
        e->ResetValidation();
    if (cboTargetType->isEnabled())
        cboTargetType->ResetValidation();
    RefreshAvailableBalance(FInstructionNo, FDailyInstructionNo);
    RefreshEnableAmounts(FInstructionNo, FDailyInstructionNo);
    FPriceBusy = true;
    edtPrice->ResetValidation();
    const double full = edtFullprice->GetAsFloat();
    if (FloatGreater(full, 0))
        WritePrice(edtPrice, full - FAccruedInterest);
    else
        edtPrice->setText(QStringLiteral("0"));
    // Both fact prices are taken before the net price is validated and before RunYieldStep, so the
    // yield and the labels rest on the same pair of prices.
    const double netFact = FactPrice(edtPrice->GetAsFloat()), fullFact = FactPrice(full);
    edtPrice->Validate();
    RunYieldStep(netFact, fullFact);
    QString message;
    CheckPriceUpperLimit(message, code, full, QStringLiteral("净价或全价价格"), true);
    const bool valid = message.isEmpty();
    if (valid)
        RunLabelStep(netFact, fullFact);
    FPriceBusy = false;
    return valid;
}

// Derives both prices from a typed yield. A security without a bond row passes unchanged. The
// yield edit is not overwritten here; for a bond with an option only the label with the other
// yield is computed anew.
bool TFixedIncomeInstrForm::edtBondYieldValidate()
{
    if (BcStockCode->property("tag").toInt() == 0)
        return true;
    if (edtBondYield->text().trimmed().isEmpty())
        edtBondYield->setText(QStringLiteral("0"));
    // The assignment sets FPriceBusy and yields a reference to it, which the struct keeps. Its
    // destructor clears the flag on leaving the method, by return or by exception, so a failing
    // price calculation cannot leave it set.
    struct Busy {
        bool& flag;
        ~Busy() { flag = false; }
    } busy{FPriceBusy = true};
    for (TKwEdit* e : {edtAmount, edtParAmount, edtParAmount2, edtParAmount3, edtPrice, edtFullprice, edtBalance})
        e->ResetValidation();
    const QString code = BcStockCode->GetInterCode();
    const double full = GetBondPrice(bcFund->GetAsInteger(), code, 0, FYieldType, edtBondYield->GetAsFloat());
    // GetBondPrice returns a full price. The price the bond trades on is written first and the
    // other one is derived from the rounded text, so the rounding happens on the traded side and
    // the two edits differ by the accrued interest.
    if (FNetPriceTrade != QLatin1String("1")) {
        WritePrice(edtFullprice, full);
        WritePrice(edtPrice, edtFullprice->GetAsFloat() - FAccruedInterest);
    } else {
        WritePrice(edtPrice, full - FAccruedInterest);
        WritePrice(edtFullprice, edtPrice->GetAsFloat() + FAccruedInterest);
    }
    edtPrice->Validate();
    edtFullprice->Validate();
    const double netFact = FactPrice(edtPrice->GetAsFloat()), fullFact = FactPrice(edtFullprice->GetAsFloat());
    if (FOptionFlag == QLatin1String("2")) {
        // The label shows the yield the edit does not hold: for yield type "2" the edit is the
        // exercise yield and the label gets kind "1", to maturity; otherwise the label gets kind
        // "2".
        const QString kind = FYieldType != QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
        double other = 0;
        if (FYieldBasis == QLatin1String("1"))
            other = GetBondYield(code, 0, kind, netFact);
        else if (FYieldBasis == QLatin1String("0"))
            other = GetBondYield(code, 0, kind, fullFact);
        lbledtOptionsYield->setText(QString::asprintf("%.4f %%", other));
    }
    RunLabelStep(netFact, fullFact);
    return true;
}

// edtRealPrice beside the net price only while the price is typed as a percentage.
void TFixedIncomeInstrForm::LayoutPriceInputs(bool Percent)
{
    Q_UNUSED(Percent);
    if (FPercentPrice) {
        edtRealPrice->SetNumericPrec(2);
        edtRealPrice->SetMin(-100000000);
        edtRealPrice->setReadOnly(false);
        edtRealPrice->setFixedWidth(99);
        edtRealPrice->show();
        QWidget::setTabOrder(edtRealPrice, edtPrice);
    } else {
        edtRealPrice->hide();
        edtRealPrice->clear();
    }
}

// A new price has the full price validated again.
void TFixedIncomeInstrForm::edtPriceChange()
{
    edtFullprice->ResetValidation();
}

// Switches between typing the net price and typing its change against a reference price.
// FPercentPrice and the layout are set before ConvertRatioPrice, which does nothing outside the
// percentage mode and writes with the two decimals that LayoutPriceInputs sets. A typed price is
// turned into its percentage; without one, the percentage is validated from blank and the net
// price is emptied again afterwards.
void TFixedIncomeInstrForm::sbPriceClick()
{
    if (!FPercentPrice) {
        FPercentPrice = true;
        const bool last = OperatorSetting(kFixedSection, QStringLiteral("BasicPriceType"), QString()) == QLatin1String("2");
        sbPrice->setText(last ? QStringLiteral("最新价增幅:") : QStringLiteral("昨收盘增幅:"));
        sbPrice->setFixedWidth(98);
        // The focus is noted before the layout changes and then moved to the percentage, with the
        // cursor at the end, so typing can go on in the input that now drives the price.
        const bool focused = edtPrice->hasFocus();
        LayoutPriceInputs(false);
        if (!edtPrice->text().trimmed().isEmpty()) {
            ConvertRatioPrice(QStringLiteral("2"));
        } else {
            edtRealPrice->Validate();
            edtPrice->clear();
        }
        if (focused) {
            edtRealPrice->setFocus();
            edtRealPrice->end(false);
        }
        return;
    }
    FPercentPrice = false;
    sbPrice->setText(QStringLiteral("净价价格:"));
    sbPrice->setFixedWidth(85);
    if (edtRealPrice->hasFocus()) {
        edtPrice->ResetValidation();
        edtPrice->setFocus();
        edtPrice->end(false);
    }
    LayoutPriceInputs(false);
}

// A blank percentage counts as 0, which means the reference price itself. FPriceBusy is not set
// here, so the net price written by ConvertRatioPrice goes through its own full validation.
bool TFixedIncomeInstrForm::edtRealPriceValidate()
{
    if (edtRealPrice->text().trimmed().isEmpty())
        edtRealPrice->setText(QStringLiteral("0"));
    ConvertRatioPrice(QStringLiteral("1"));
    return true;
}

// "1": the percentage of the reference price gives the net price; otherwise the price typed
// gives the percentage.
void TFixedIncomeInstrForm::ConvertRatioPrice(const QString& Direction)
{
    const QString code = BcStockCode->GetInterCode();
    if (code.isEmpty() || !FPercentPrice)
        return;
    const bool last = sbPrice->text() == QLatin1String("最新价增幅:");
    const double reference =
        SelectSqlText(
            (last ? QStringLiteral(" select b.en_last_price    from TSTOCKINFO b where b.vc_inter_code = ")
                  : QStringLiteral(" select b.en_yesterday_close_price    from TSTOCKINFO b where b.vc_inter_code = ")) +
            QuotedSql(code) + QStringLiteral(" "))
            .toDouble();
    const bool net = FNetPriceTrade == QLatin1String("1");
    if (Direction == QLatin1String("1")) {
        const double q = (StrToFloatNoComma(edtRealPrice->text()) / 100 + 1) * reference;
        edtPrice->setText(
            QString::asprintf("%.*f", (net ? edtPrice : edtFullprice)->NumericPrec(), net ? q : q - FRealInterest));
        // The price written is taken as if typed: the full price and the yield follow.
        edtPrice->ResetValidation();
        edtPrice->Validate();
        return;
    }
    // Both texts are saved because validating the percentage below converts it back and overwrites
    // them with a rounded price. With a reference of 100, a price of 101.237 becomes 1.24 percent,
    // which would come back as 101.240; the last two lines restore what was typed.
    const QString price = edtPrice->text(), full = edtFullprice->text();
    double q = net ? edtPrice->GetAsFloat() : edtFullprice->GetAsFloat();
    if (!FloatGreater(q, 0))
        q = FactPrice(q);
    // A reference of 0 would divide by zero, and without a positive price there is nothing to
    // compare, so the percentage is left as it is.
    if (FloatEqual(reference, 0) || !FloatGreater(q, 0))
        return;
    WritePrice(edtRealPrice, (q - reference) / reference * 100);
    edtRealPrice->ResetValidation();
    edtRealPrice->Validate();
    edtPrice->setText(price);
    edtFullprice->setText(full);
}

// Refreshes convexity, durations, basis point value and price deviation after a price or yield
// change. Errors are shown and not passed on, so a figure that cannot be computed does not make
// the price invalid.
void TFixedIncomeInstrForm::RefreshBondAnalytics(double NetFact, double FullFact)
{
    try {
        const QString code = BcStockCode->GetInterCode();
        const QString quoted = QuotedSql(code);
        const double netFact = NetFact;
        // For a bond traded on its net price the full price is rebuilt as net plus accrued
        // interest, so the two prices given to the convexity belong together.
        const double fullFact = FNetPriceTrade != QLatin1String("1") ? FullFact : netFact + FAccruedInterest;
        // The bond's figures in one statement: face, yesterday's close, durations and basis point.
        TKWQuery q;
        q.SetSQLText(QStringLiteral(" select a.en_face_price, b.en_yesterday_close_price, a.en_maturity, "
                                    "a.en_maturity_adjust, a.en_point_value from tstockinfo b, tbondproperty a "
                                    "where b.vc_inter_code = ") +
                     quoted + QStringLiteral(" and a.vc_inter_code(+) = b.vc_inter_code"));
        q.Open();
        // Gives 0 when the query found no row. The outer join in the statement keeps the security
        // even without a bond row, and its previous close is then still available.
        const auto figure = [&q](const char* column) {
            return q.IsEmpty() ? 0.0 : StrToFloatNoComma(q.FieldByName(QString::fromLatin1(column)).AsString());
        };
        const double face = figure("en_face_price");
        const double yclose = figure("en_yesterday_close_price");
        const int payType = lbledtPayType->property("tag").toInt();
        const int interestType = lbledtInterestType->property("tag").toInt();
        if (interestType != 0) {
            const QDate today = QDate::fromString(QString::number(GetBusinessDate()), QStringLiteral("yyyyMMdd"));
            // The yield edit holds a percentage, so 3.25 is passed as 0.0325, while FYearRate is
            // already a fraction.
            const double convexity = CalcBondConvexity(QString::number(payType), QString::number(interestType), code, today,
                                                       FYieldEndDate, FInterestStartDate, edtBondYield->GetAsFloat() / 100,
                                                       FYearRate, FExistLimit, FPayInterval, face, fullFact, netFact);
            lbledtConvexity->setText(FormatFloatMask(convexity, u"0.0000"));
        } else {
            lbledtConvexity->clear();
        }
        const auto property = figure;
        if (payType != 0 && interestType != 0)
            lbledtMaturity->setText(FormatFloatMask(property("en_maturity"), u"0.00") + QStringLiteral(" 年"));
        else
            lbledtMaturity->clear();
        if (!lbledtMaturity->text().isEmpty())
            lbledtMaturityAdjust->setText(FormatFloatMask(property("en_maturity_adjust"), u"0.00") + QStringLiteral(" 年"));
        else
            lbledtMaturityAdjust->clear();
        lbledtBasePointValue->setText(FormatFloatMask(property("en_point_value"), u"0.0000") +
                                      QStringLiteral(" 元/百元面值"));
        // The deviation is shown only for a bond with a duration. It compares yesterday's close
        // with the typed price on the side the bond trades on, or with the net fact price while
        // the net price is 0.
        if (lbledtMaturity->text().isEmpty()) {
            lbledtPriceOffsetRatio->clear();
        } else {
            const double price = FloatEqual(edtPrice->GetAsFloat(), 0)  ? netFact
                                 : FNetPriceTrade == QLatin1String("1") ? edtPrice->GetAsFloat()
                                                                        : edtFullprice->GetAsFloat();
            lbledtPriceOffsetRatio->setText(FormatFloatMask(PriceDeviationPercent(yclose, price), u"0.0000") +
                                            QStringLiteral(" %"));
        }
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

// The central check of a quantity. It validates the traded price again, computes amount, balance
// and ratio from the one the target type names, writes all inputs and then applies the limits. A
// read-only Sender passes at once, because its value is a result. Refusals are thrown as KwError,
// and the wrapper in setupUi shows them.
bool TFixedIncomeInstrForm::edtAmountValidate(TKwEdit* Sender)
{
    if (Sender->isReadOnly())
        return true;
    const QString code = BcStockCode->GetInterCode(), direction = fmEntrustDirection->GetValue();
    // The entered price validated again (class "I" keeps no price-mode list to spare).
    double net = 0, full = 0;
    if (FNetPriceTrade != QLatin1String("1")) {
        full = FactPrice(edtFullprice->GetAsFloat());
        edtFullprice->ResetValidation();
        edtFullprice->Validate();
        net = full - FAccruedInterest;
    } else {
        net = FactPrice(edtPrice->GetAsFloat());
        edtPrice->ResetValidation();
        edtPrice->Validate();
        full = net + FAccruedInterest;
    }
    const double price = FNetPriceTrade != QLatin1String("1") ? full : net;
    const int targetType = cboTargetType->GetValue().toInt();
    // Without any usable price a trade is refused: a balance cannot be divided into a quantity and
    // no market price is known. A pledge goes through, as its price is 0 by design. The test is
    // skipped while the form is not visible.
    if (isVisible() && !FloatGreater(net, 0)) {
        if (targetType == 2)
            throw KwError(QStringLiteral("指令限价、最新价、昨收盘价都为0，无法计算指令数量"));
        if (!IsPledgeDirection(direction))
            throw KwError(QStringLiteral("指令限价、最新价、昨收盘价都为0，无法下达市价指令"));
    }
    qint64 amount = 0;
    double balance = 0, ratio = 0;
    // Quantity leads: 10,000 at a price of 99.5 gives a balance of 995,000.00. A fraction in the
    // typed text is cut off by the conversion.
    if (targetType == 1) {
        amount = qint64(StrToFloatNoComma(edtAmount->text()));
        balance = double(amount) * price;
    } else if (targetType == 2) {
        // Balance leads: 995,000 at 99.5 gives 10,000. The balance stays as typed and is not
        // brought back to the cut quantity times the price. With a net price of 0 the amount stays
        // 0 and is refused further down.
        balance = StrToFloatNoComma(edtBalance->text());
        if (!FloatEqual(net, 0))
            amount = TruncWithTolerance(balance / (FNetPriceTrade == QLatin1String("1") ? net : full));
    } else if (targetType == 6) {
        const double typed = StrToFloatNoComma(edtRatio->text());
        if (FloatGreater(typed, 100))
            throw KwError(QStringLiteral("比例不能大于100%"));
        ratio = typed / 100;
        const double asset = GetCombiAssetUnitValue();
        // With the setting on, a net-traded bond takes the ratio as a share in full-price value.
        // For an asset of 1,000,000, 5 percent, full 100 and net 98.5, the balance is 50,000 / 100
        // * 98.5 = 49,250, and dividing by the net price gives 500 pieces. With the setting off,
        // 50,000 / 98.5 gives 507.
        balance = OperatorSetting(kFixedSection, QStringLiteral("FullPriceTargetValue"), QString()) == QLatin1String("1") &&
                          FNetPriceTrade == QLatin1String("1") && FloatGreater(full, 0)
                      ? asset * ratio / full * net
                      : asset * ratio;
        if (!FloatEqual(net, 0))
            amount = TruncWithTolerance(balance / net);
        // A unit of 0 would divide by nothing: take it as one.
        int unit = GetTradeUnit(BcStockCode->GetInterCode(), direction);
        if (unit <= 0)
            unit = 1;
        // Cuts the quantity down to whole trading units: 507 with a unit of 10 becomes 500. The
        // balance is not changed by this.
        amount = TruncWithTolerance(double(amount) / unit) * unit;
    } else {
        throw KwError(QStringLiteral("个股指令不支持的目标类型"));
    }
    // A pledge moves bonds and no cash, so its balance is written as 0 whatever the price says.
    if (IsPledgeDirection(direction))
        balance = 0;
    edtRatio->setText(FormatFloatMask(ratio * 100, u"#,##0.0000"));
    edtAmount->setText(FormatFloatMask(double(amount), u"#,##0"));
    edtBalance->setText(FormatFloatMask(balance, u"#,##0.00"));
    // The limits come after the edits were written, so the operator sees the computed figures
    // together with the refusal. Exactly 2,000,000,000 is still accepted.
    if (amount <= 0)
        throw KwError(QStringLiteral("指令数量必须大于0！"));
    if (amount > 2000000000)
        throw KwError(QStringLiteral("指令数量不能大于20亿！"));
    // A modified instruction keeps what it has entrusted and dealt already.
    if (FModifying) {
        QString kind;
        GetStockTargetType(kind, QStringLiteral("1"), QStringLiteral("1"), cboTargetType->GetValue());
        if (!CheckModifyAgainstDone(kind.toInt(), 1, double(FDealtAmount), FDealtBalance, FEntrustedAmount,
                                    FEntrustedBalance, double(amount), balance))
            return false;
    }
    ApplyPaneSettings();
    RefreshRatioPanel(2);
    // The other units follow from the final amount, so all four inputs agree whichever was typed:
    // 12,300 pieces become 123.00 ten thousand yuan, 1,230,000 yuan and 1,230 thousand yuan.
    edtParAmount->setText(
        FormatFloatMask(double(amount) / 100, edtParAmount->NumericPrec() == 1 ? u"#,##0.0" : u"#,##0.00"));
    edtParAmount2->setText(FormatFloatMask(double(amount) * 100, u"#,#00"));
    edtParAmount3->setText(FormatFloatMask(double(amount) / 10, u"#,##0"));
    // Both balances use the prices in the edits, not the fact prices, so they are 0 while no price
    // is typed.
    lbledtNetBalance->setText(FormatFloatMask(double(amount) * edtPrice->GetAsFloat(), u",0.00") + QStringLiteral(" 元"));
    lbledtFullBalance->setText(FormatFloatMask(double(amount) * edtFullprice->GetAsFloat(), u",0.00") +
                               QStringLiteral(" 元"));
    return true;
}

// Converts ten thousands of yuan: 500 becomes 500 * 10000 / 100 = 50,000 pieces, 5,000,000 yuan
// and 5,000 thousand yuan. edtAmount must be written before the last call, because
// edtAmountValidate reads the quantity from it and not from this input.
bool TFixedIncomeInstrForm::edtParAmountValidate()
{
    if (edtParAmount->isReadOnly())
        return true;
    edtParAmount->ResetValidation();
    const double v = StrToFloatNoComma(edtParAmount->text());
    // A sale of less than one 万元 is left to the amount's own check.
    const bool sell = cache::PositionSide(FMarket, fmEntrustDirection->GetValue()) == QLatin1String("2");
    // For a sale only -1 and below are refused here; for other directions 0 and anything negative
    // are. The upper limit is tested on the converted number of pieces, so this input may hold at
    // most 20,000,000.
    if (sell ? qint64(v) != 0 && !FloatGreater(v, 0) : !FloatGreater(v, 0))
        throw KwError(QStringLiteral("指令数量必须大于0！"));
    if (FloatGreater(v * 10000 / 100, 2000000000))
        throw KwError(QStringLiteral("指令数量不能大于20亿！"));
    edtAmount->setText(FormatFloatMask(v * 10000 / 100, u"#,##0"));
    edtParAmount2->setText(FormatFloatMask(v * 10000, u"#,#00"));
    edtParAmount3->setText(FormatFloatMask(v * 10000 / 1000, u"#,##0"));
    return edtAmountValidate(edtAmount);
}

// Takes the face value in yuan, which must be a multiple of 100 because one piece stands for 100
// yuan. 100 itself is accepted and makes one piece. 1,000,000 yuan becomes 10,000 pieces, 100 ten
// thousand and 1,000 thousand yuan; edtAmountValidate then does the shared checks and rewrites the
// other units.
bool TFixedIncomeInstrForm::edtParAmount2Validate()
{
    if (edtParAmount2->isReadOnly())
        return true;
    edtParAmount->ResetValidation();
    const double v = StrToFloatNoComma(edtParAmount2->text());
    if (FloatGreater(v / 100, 2000000000))
        throw KwError(QStringLiteral("指令数量不能大于20亿！"));
    if (FloatLess(v, 100))
        throw KwError(QStringLiteral("券面总额必须大于100元！"));
    if (qint64(v) % 100 != 0)
        throw KwError(QStringLiteral("券面总额必须是100的整数倍！"));
    edtAmount->setText(FormatFloatMask(v / 100, u"#,##0"));
    edtParAmount->setText(FormatFloatMask(v / 10000, u"#,#00"));
    edtParAmount3->setText(FormatFloatMask(v / 1000, u"#,##0"));
    return edtAmountValidate(edtAmount);
}

// Takes thousands of yuan, ten pieces each: 500 becomes 5,000 pieces, 50 ten thousand and 500,000
// yuan. A value of 0 or less is not tested here but falls to the check in edtAmountValidate.
bool TFixedIncomeInstrForm::edtParAmount3Validate()
{
    if (edtParAmount3->isReadOnly())
        return true;
    edtParAmount->ResetValidation();
    const double v = StrToFloatNoComma(edtParAmount3->text());
    if (FloatGreater(v * 10, 2000000000))
        throw KwError(QStringLiteral("指令数量不能大于20亿！"));
    edtAmount->setText(FormatFloatMask(v * 10, u"#,##0"));
    edtParAmount->setText(FormatFloatMask(v * 1000 / 10000, u"#,#00"));
    edtParAmount2->setText(FormatFloatMask(v * 1000, u"#,#00"));
    return edtAmountValidate(edtAmount);
}

// Queries what the holding allows for the current direction and shows it in the pane and in rows 5
// to 8 of the quote panel. RefreshAvailableBalance must have run before, since the buyable
// quantity needs FEnableCash and the pledge side needs FCashClearType. If the query gives no
// answer, the old figures stay.
void TFixedIncomeInstrForm::RefreshEnableAmounts(int InstructionNo, int DailyInstructionNo)
{
    const QString code = BcStockCode->GetInterCode(), direction = fmEntrustDirection->GetValue();
    if (code.isEmpty())
        return;
    std::unique_ptr<orders::QOUT_AMOUNT_NEW> answer;
    if (!QueryEnableAmount(direction, InstructionNo, DailyInstructionNo, QStringLiteral("I"), answer))
        return;
    FAvailableAmount = answer->l_t0_amount;
    FAvailableTnAmount = answer->l_tn_amount;
    FHoldAmount = answer->l_hold_amount;
    lbledtCurrentAmount->setText(FormatFloatMask(FHoldAmount, u"#,##0"));
    FNetPriceInterest = 0;
    FRealInterest = 0;
    if (GetStockKindClass(code) == 2) {
        TKWQuery q;
        // Two interests are read: FNetPriceInterest is 0 unless the bond trades on its net price,
        // while FRealInterest is the interest in either case. CalcCanBuyAmount adds the first to
        // the price and ConvertRatioPrice takes off the second. They are set to 0 above, so a
        // security of another kind keeps nothing from the previous bond.
        q.SetSQLText(QStringLiteral(" select nvl(decode(c_net_price,1,en_bond_interest,0),0) en_bond_interest,"
                                    "nvl(en_bond_interest,0) real_bond_interest from tbondproperty where vc_inter_code = ") +
                     QuotedSql(code) + QStringLiteral(" "));
        q.Open();
        if (!q.IsEmpty()) {
            FNetPriceInterest = q.FieldByName(QStringLiteral("en_bond_interest")).AsFloat();
            FRealInterest = q.FieldByName(QStringLiteral("real_bond_interest")).AsFloat();
        }
    }
    const QString available = FormatFloatMask(FAvailableAmount, u"#,##0");
    const auto caption = [this](QLabel* l, const QString& text) {
        if (auto* c = findChild<QLabel*>(l->objectName() + QStringLiteral("Caption")))
            c->setText(text);
    };
    // The quote panel's rows 5 to 8: what may come in, then what may go out.
    QString first = available, second;
    const bool pledge = direction == QLatin1String("T") || direction == QLatin1String("U");
    // The query answers for the chosen pledge direction only. The other side is first set to 0 and
    // then filled by ShowPledgeEnableAmount with the opposite direction, so a failed second query
    // leaves a 0 and not an old number. The quote panel rows show the chosen side and keep 0 for
    // the other.
    if (direction == QLatin1String("T")) {
        second = QStringLiteral("0");
        caption(lbledtAvailableAmount, QStringLiteral("可质押数量:"));
        caption(lbledtCanBuyAmount, QStringLiteral("可转回数量:"));
        lbledtAvailableAmount->setText(available);
        lbledtCanBuyAmount->setText(QStringLiteral("0"));
        ShowPledgeEnableAmount(QStringLiteral("U"), InstructionNo, DailyInstructionNo);
    } else if (direction == QLatin1String("U")) {
        second = available;
        first = QStringLiteral("0");
        caption(lbledtAvailableAmount, QStringLiteral("可质押数量:"));
        caption(lbledtCanBuyAmount, QStringLiteral("可转回数量:"));
        lbledtCanBuyAmount->setText(available);
        lbledtAvailableAmount->setText(QStringLiteral("0"));
        ShowPledgeEnableAmount(QStringLiteral("T"), InstructionNo, DailyInstructionNo);
    } else {
        // Runs after the interest was read above, because the price per piece includes it.
        second = CalcCanBuyAmount();
        caption(lbledtAvailableAmount, QStringLiteral("可卖数量:"));
        caption(lbledtCanBuyAmount, QStringLiteral("可买数量:"));
        lbledtAvailableAmount->setText(available);
        lbledtCanBuyAmount->setText(second);
    }
    SetQuoteRow(5, pledge ? QStringLiteral("可转回数量") : QStringLiteral("可买数量"), QString(), kLightGreen);
    SetQuoteRow(6, QString(), second, kRed);
    SetQuoteRow(7, pledge ? QStringLiteral("可质押数量") : QStringLiteral("可卖数量"), QString(), kLightGreen);
    SetQuoteRow(8, QString(), first, kLightGreen);
}

// Fills the pane's label for the pledge direction that is not chosen: "T" goes to the first
// quantity, "U" to the second. Clearing type "1" takes the T+n amount, any other the T+0 amount.
void TFixedIncomeInstrForm::ShowPledgeEnableAmount(const QString& Direction, int InstructionNo, int DailyInstructionNo)
{
    std::unique_ptr<orders::QOUT_AMOUNT_NEW> answer;
    if (!QueryEnableAmount(Direction, InstructionNo, DailyInstructionNo, QStringLiteral("I"), answer))
        return;
    const QString text = FormatFloatMask(FCashClearType != QLatin1String("1") ? answer->l_t0_amount : answer->l_tn_amount,
                                         u"#,##0");
    (Direction == QLatin1String("T") ? lbledtAvailableAmount : lbledtCanBuyAmount)->setText(text);
}

// The quantity the available cash can pay for, in whole buy units, as formatted text. It gives "0"
// without cash, without a price from edit or quote, or when the cache has no buy unit, since the
// unit is a divisor.
QString TFixedIncomeInstrForm::CalcCanBuyAmount() const
{
    if (!FloatGreater(FEnableCash, 0))
        return QStringLiteral("0");
    const QString code = BcStockCode->GetInterCode();
    int unit = 0;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks->GetStock(code))
            unit = s->BuyUnit;
    }
    const double net = edtPrice->GetAsFloat();
    // The quote's fact price matters only while no price is typed.
    const double quote = FloatGreater(net, 0) ? 0 : GetFactPrice(code, fmEntrustDirection->GetValue(), 0);
    if ((!FloatGreater(quote, 0) && !FloatGreater(net, 0)) || unit <= 0)
        return QStringLiteral("0");
    qint64 amount = 0;
    // Class 3 is counted at a flat 100 per piece; the others use the typed or quoted price plus
    // interest. With cash of 1,000,000, a net price of 99, interest of 1 and a unit of 10, it is
    // 1,000,000 / 100 / 10 = 1,000 units, so 10,000 pieces.
    if (GetStockKindClass(code) == 3)
        amount = TruncWithTolerance(FEnableCash / 100 / unit) * unit;
    else
        amount = TruncWithTolerance(FEnableCash / ((FloatEqual(net, 0) ? quote : net) + FNetPriceInterest) / unit) * unit;
    return FormatFloatMask(double(amount), u"#,##0");
}

}  // namespace instructions
