/*
 * Builds the settings pages of the compact futures desk in code and the tabbed window that hosts
 * them. The base, open/close and Shanghai pages create their controls and connect the handlers
 * first, then call FormCreate, which loads the stored values into the finished controls. The
 * window creates its pages in its own constructor, so loading is over before the caller's SetMode
 * counts. The first showEvent runs the pages' FormShow, which fills empty choices and sets enabled
 * states from the loaded values, and then hides what the mode or the operator's rights leave out.
 * Confirming hands the pages' pnlBase to SaveControlValues one by one.
 */
#include "futures/lite/desk/frmfutureparammainlite.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "futures/services/futurepublic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace futures {

namespace {

// Choices for the simulated market price. "市价" is left out because these prices stand in for it on
// contracts that do not support it; the open/close page offers it through kP4.
const QStringList kP3{QStringLiteral("最新价"), QStringLiteral("买一价"), QStringLiteral("卖一价")};
const QStringList kP4{QStringLiteral("市价"), QStringLiteral("最新价"), QStringLiteral("买一价"), QStringLiteral("卖一价")};

// The fixed height of 22 matches Row, so a caption lines up with the edits beside it. The parent
// owns the label.
QLabel* Label(QWidget* parent, const QString& text, int x, int y, int width)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, width, 22);
    return l;
}

// Sets only the size: the groups made here go into rows_, and Restack gives them their position.
TGroupBox* Group(QWidget* parent, const char* name, const char* title, int w, int h)
{
    auto* g = new TGroupBox(QString::fromUtf8(title), parent);
    g->setObjectName(QLatin1String(name));
    g->resize(w, h);
    return g;
}

// A borderless strip that keeps a caption and its edits together, so that Restack can move or hide
// them as one row.
QWidget* Row(QWidget* parent, const char* name, int w)
{
    auto* r = new QWidget(parent);
    r->setObjectName(QLatin1String(name));
    r->resize(w, 22);
    return r;
}

// An empty picker shows the page's default choice.
void DefaultChoice(TKwComboBox* Picker, const QString& Text)
{
    // Text that matches no list entry has index -1 and is replaced too. If Text itself is not in
    // the list, findText gives -1 and the picker stays without a selection.
    if (Picker->currentText().trimmed().isEmpty() || Picker->currentIndex() < 0)
        Picker->setCurrentIndex(Picker->findText(Text));
}

}  // namespace

// ---- base page -------------------------------------------------------------------------

TfrmfutureparamsettingLite::TfrmfutureparamsettingLite(QWidget* owner) : TfrmFutureParamPage(owner)
{
    setObjectName(QStringLiteral("frmfutureparamsettingLite"));
    SetCaption(QStringLiteral("期货交易参数设置"));
    // Rows and boxes placed directly on pnlBase start at 0, 0 because Restack positions them
    // later. Coordinates inside a row or group are final.
    QWidget* invest = Row(pnlBase, "pnlInvestType", 300);
    // The box has no text of its own; dirInvestType, starting at x 24 in the same row, carries the
    // caption.
    chkInvestType = Check(invest, "chkInvestType", "", 0, 0, 20);
    dirInvestType = new TBcDictionary(invest);
    dirInvestType->setObjectName(QStringLiteral("dirInvestType"));
    SetHelpKeyword(dirInvestType, QStringLiteral("dirInvestType"));
    dirInvestType->SetCaption(QStringLiteral("隐藏投资类型"));
    dirInvestType->SetLabelWidth(80);
    dirInvestType->DictionaryNo = QStringLiteral("40351");
    dirInvestType->CustomValue()->SetInclude(QStringLiteral("a,b"));
    dirInvestType->setGeometry(24, 0, 220, 22);
    pnlDefaultAmount = Row(pnlBase, "pnlDefaultAmount", 300);
    Label(pnlDefaultAmount, QStringLiteral("默认开仓数量:"), 0, 0, 90);
    edtdefaultopenamount = Ticks(pnlDefaultAmount, "edtdefaultopenamount", 94, 0);
    edtdefaultopenamount->SetKind(TKwEditKind::keNumeric);
    edtdefaultopenamount->SetNumericPrec(0);
    Label(pnlDefaultAmount, QStringLiteral("手"), 150, 0, 20);
    chkKeyboard = Check(pnlBase, "chkKeyboard", "开启全鼠标操作", 0, 0);
    pnlAmounts = Row(pnlBase, "pnlAmounts", 300);
    Label(pnlAmounts, QStringLiteral("常用委托数量定义:"), 0, 0, 110);
    edtAmount1 = Ticks(pnlAmounts, "edtAmount1", 114, 0);
    edtAmount2 = Ticks(pnlAmounts, "edtAmount2", 174, 0);
    chkMoneyUnit = Check(pnlBase, "chkMoneyUnit", "金额以万元显示", 0, 0);
    chkDClickWithdraw = Check(pnlBase, "chkDClickWithdraw", "开启双击委托执行撤单操作功能", 0, 0);
    chkPriceAmountNoReset = Check(pnlBase, "chkPriceAmountNoReset", "委托价格或数量修改时不重置数量或委托价格", 0, 0, 420);
    chkRisk = Check(pnlBase, "chkRisk", "普通委托开启试算风险", 0, 0);
    chkClearHQ = Check(pnlBase, "chkClearHQ", "重置时清空行情面板", 0, 0);
    bscInputOrder = new TBaseControl(pnlBase);
    bscInputOrder->setObjectName(QStringLiteral("bscInputOrder"));
    SetHelpKeyword(bscInputOrder, QStringLiteral("bscInputOrder"));
    bscInputOrder->SetCaption(QStringLiteral("价格数量录入顺序"));
    bscInputOrder->SetLabelWidth(110);
    bscInputOrder->SetItems({QStringLiteral("0|委托先输入价格"), QStringLiteral("1|委托先输入数量")});
    bscInputOrder->resize(280, 22);
    chkShowRemark = Check(pnlBase, "chkShowRemark", "委托下达界面显示备注输入框", 0, 0);
    chkMainShowCC = Check(pnlBase, "chkMainShowCC", "显示资产面板", 0, 0);
    chkIntelligentKP = Check(pnlBase, "chkIntelligentKP", "委托智能开平", 0, 0);
    chkNotResetPriceType = Check(pnlBase, "chkNotResetPriceType", "不重置价格类型", 0, 0);
    grpSelfQuote = Group(pnlBase, "grpSelfQuote", "自选行情", 500, 76);
    chkShowHoldingStock = Check(grpSelfQuote, "chkShowHoldingStock", "自选行情追加显示持仓品种的行情信息", 10, 20, 460);
    chkStock = Check(grpSelfQuote, "chkStock", "双击自选行情，有持仓的默认发起平仓委托", 10, 46, 460);
    grpStyle = Group(pnlBase, "grpStyle", "页面风格", 500, 50);
    chkStyleHorizontal = Check(grpStyle, "chkStyleHorizontal", "普通委托横向排版", 10, 20, 200);
    chkEntrustDirStyle = Check(grpStyle, "chkEntrustDirStyle", "买卖方向平铺排版", 230, 20, 200);
    grpPlusShow = Group(pnlBase, "grpPlusShow", "增强交易展示", 500, 102);
    chkPlusExpand = Check(grpPlusShow, "chkPlusExpand", "各类增强按页展开", 10, 20, 200);
    chkPlusExpand->hide();  // never offered on this desk
    bdtPlusType = new TBcDictionary(grpPlusShow);
    bdtPlusType->setObjectName(QStringLiteral("bdtPlusType"));
    SetHelpKeyword(bdtPlusType, QStringLiteral("bdtPlusType"));
    bdtPlusType->SetCaption(QStringLiteral("使用的增强交易功能"));
    bdtPlusType->SetLabelWidth(120);
    bdtPlusType->SetMultiSelect(true);
    bdtPlusType->DictionaryNo = QStringLiteral("60101");
    bdtPlusType->CustomValue()->SetExclude(QStringLiteral("1"));
    // Takes the same place as the hidden chkPlusExpand, so showing that box again would need a new
    // layout for this group.
    bdtPlusType->setGeometry(10, 20, 460, 22);
    chkPlusOffset = Check(grpPlusShow, "chkPlusOffset", "止盈止损触发价格使用价差模式", 10, 48, 300);
    chkPlusTradeStyle = Check(grpPlusShow, "chkPlusTradeStyle", "触发价格优先于委托价格输入", 10, 74, 300);
    // This is the order on screen, not the order of creation: chkPriceAmountNoReset is created
    // before chkRisk but stands below bscInputOrder. A control put on pnlBase but missing here
    // would stay at 0, 0 under the first rows.
    rows_ = {invest,           pnlDefaultAmount,      chkKeyboard,   pnlAmounts,
             chkMoneyUnit,     chkDClickWithdraw,     chkRisk,       chkClearHQ,
             bscInputOrder,    chkPriceAmountNoReset, chkShowRemark, chkMainShowCC,
             chkIntelligentKP, chkNotResetPriceType,  grpSelfQuote,  grpStyle,
             grpPlusShow};
    // Connected before FormCreate, so a tick set by the load already enables the picker. The first
    // entry is chosen only when there is no value and the list has entries, which keeps a stored
    // type.
    connect(chkInvestType, &QCheckBox::toggled, this, [this](bool on) {
        dirInvestType->SetEnabled(on);
        if (on && dirInvestType->GetValue().isEmpty() && dirInvestType->Items().size() > 0)
            dirInvestType->SetItemIndex(0);
    });
    connect(chkKeyboard, &QCheckBox::toggled, this, [this](bool on) {
        edtAmount1->setEnabled(on);
        edtAmount2->setEnabled(on);
    });
    // Has to run from this constructor: in a base constructor the controls would not exist yet,
    // and a virtual call would not reach the PrepareControls of this class.
    FormCreate();
    Restack();
}

// Refreshes the two dictionary pickers whatever container is passed. Their DictionaryNo and
// include or exclude lists are set before the constructor reaches FormCreate.
void TfrmfutureparamsettingLite::PrepareControls(QWidget*)
{
    dirInvestType->RefreshItems();
    bdtPlusType->RefreshItems();
}

void TfrmfutureparamsettingLite::Restack()
{
    int y = 8;
    for (QWidget* w : rows_) {
        // isHidden is true only for an explicitly hidden row, whereas isVisible would be false for
        // all rows until the window is on screen. With this test the stacking also works from the
        // constructor.
        if (w->isHidden())
            continue;
        w->move(12, y);
        // The first row, 22 high, sits at 8 and the next at 8 + 22 + 5 = 35. If that second row is
        // hidden, the third moves up to 35.
        y += w->height() + 5;
    }
}

// Sets the enabled states directly, because toggled fires only on a change: a box that loads
// unticked never runs its handler and would leave its edits enabled. It also decides the
// visibility of chkMainShowCC, so whoever wants that row gone must hide it after this call.
void TfrmfutureparamsettingLite::FormShow()
{
    dirInvestType->SetEnabled(chkInvestType->isChecked());
    if (chkInvestType->isChecked() && dirInvestType->GetValue().isEmpty() && dirInvestType->Items().size() > 0)
        dirInvestType->SetItemIndex(0);
    edtAmount1->setEnabled(chkKeyboard->isChecked());
    edtAmount2->setEnabled(chkKeyboard->isChecked());
    chkShowRemark->hide();
    // The asset bar is a choice only for an operator with one futures unit.
    chkMainShowCC->setVisible(CountAssetsOfFunds(QStringLiteral("3,4,7,9"), QString(), 2) == 1);
    Restack();
}

// Leaves six of the seventeen rows: investment type, chkKeyboard, the two amounts, chkMoneyUnit,
// chkDClickWithdraw and chkPriceAmountNoReset. Must follow FormShow, which may show chkMainShowCC
// again.
void TfrmfutureparamsettingLite::ApplyOutsideRows()
{
    for (QWidget* w : std::initializer_list<QWidget*>{pnlDefaultAmount, chkRisk, chkClearHQ, bscInputOrder, chkIntelligentKP,
                                                      chkShowRemark, chkMainShowCC, chkNotResetPriceType, grpPlusShow,
                                                      grpSelfQuote, grpStyle})
        w->hide();
    Restack();
}

// ---- open and close --------------------------------------------------------------------

TfrmFutureKPParamLite::TfrmFutureKPParamLite(QWidget* owner) : TfrmFutureParamPage(owner)
{
    setObjectName(QStringLiteral("frmFutureKPParamLite"));
    SetCaption(QStringLiteral("开仓平仓"));
    auto* group = new TGroupBox(QStringLiteral("开仓/平仓参数设置"), pnlBase);
    group->setObjectName(QStringLiteral("grpKPC"));
    group->setGeometry(10, 10, 520, 230);
    // Lays out one line reading as price, sign, ticks, "价位", and hands the picker and the edit
    // back through the reference parameters, which are the page's members. The sign is only a
    // label: plus for buying, minus for selling.
    const auto sentence = [&](int y, const char* caption, const char* price, const char* ticks, const char* sign,
                              TKwComboBox*& p, TKwEdit*& t) {
        Label(group, QString::fromUtf8(caption), 10, y, 110);
        p = Prices(group, price, kP4, 125, y);
        Label(group, QString::fromUtf8(sign), 220, y, 20);
        t = Ticks(group, ticks, 245, y);
        Label(group, QStringLiteral("价位"), 300, y, 40);
    };
    sentence(22, "买入默认价格", "sBuyKPCEntr", "iBuyKPCEntr", " +", sBuyKPCEntr, iBuyKPCEntr);
    sentence(50, "卖出默认价格", "sSaleKPCEntr", "iSaleKPCEntr", " -", sSaleKPCEntr, iSaleKPCEntr);
    chkKPCSecond = Check(group, "chkKPCSecond", "委托展示二次确认框", 10, 80);
    chkKPCSuccess = Check(group, "chkKPCSuccess", "成功展示信息提示框", 10, 108);
    chkRatioBatchPC = Check(group, "chkRatioBatchPC", "开启百分比批量平仓功能", 10, 136);
    bscPCAmountMode = new TBaseControl(group);
    bscPCAmountMode->setObjectName(QStringLiteral("bscPCAmountMode"));
    SetHelpKeyword(bscPCAmountMode, QStringLiteral("bscPCAmountMode"));
    bscPCAmountMode->SetCaption(QStringLiteral("平仓委托数量计算模式"));
    bscPCAmountMode->SetLabelWidth(130);
    bscPCAmountMode->SetItems({QStringLiteral("1|截位"), QStringLiteral("2|进位")});
    bscPCAmountMode->setGeometry(10, 166, 300, 22);
    rbSCMethod = new TRadioGroup(QStringLiteral("锁仓参数设置"), pnlBase);
    rbSCMethod->setObjectName(QStringLiteral("rbSCMethod"));
    SetHelpKeyword(rbSCMethod, QStringLiteral("rbSCMethod"));
    rbSCMethod->SetItems({QStringLiteral("多空单独锁仓"), QStringLiteral("多空合计锁仓")});
    rbSCMethod->setGeometry(10, 250, 520, 80);
    // Turning on percentage closing needs a rounding mode, so an empty one becomes the first item,
    // "1|截位". A mode already chosen stays.
    connect(chkRatioBatchPC, &QCheckBox::toggled, this, [this](bool on) {
        if (on && bscPCAmountMode->GetValue().isEmpty())
            bscPCAmountMode->SetItemIndex(0);
    });
    FormCreate();
    // After the load, so that a stored "市价" disables its tick edit.
    BindMarketPrice(sBuyKPCEntr, iBuyKPCEntr);
    BindMarketPrice(sSaleKPCEntr, iSaleKPCEntr);
}

// The defaults take the opposite side of the book: a buy starts from the lowest ask, a sale from
// the highest bid. Stored prices are kept, since DefaultChoice acts only on an empty or unmatched
// picker.
void TfrmFutureKPParamLite::FormShow()
{
    DefaultChoice(sBuyKPCEntr, QStringLiteral("卖一价"));
    DefaultChoice(sSaleKPCEntr, QStringLiteral("买一价"));
    if (bscPCAmountMode->GetValue().isEmpty())
        bscPCAmountMode->SetItemIndex(0);
}

// ---- enhanced presets and the Shanghai exchange ------------------------------------------

TfrmFuturePlusParamLite::TfrmFuturePlusParamLite(QWidget* owner) : TfrmFuturePlusParam(owner)
{
    // The controls come entirely from TfrmFuturePlusParam; this class changes only the object
    // name. The window accordingly calls no FormShow on this page.
    setObjectName(QStringLiteral("frmFuturePlusParamLite"));
}

TfrmFutureSQParamLite::TfrmFutureSQParamLite(QWidget* owner) : TfrmFutureParamPage(owner)
{
    setObjectName(QStringLiteral("frmFutureSQParamLite"));
    SetCaption(QStringLiteral("上期所参数设置"));
    auto* simulate = new TGroupBox(QStringLiteral("模拟市价设置"), pnlBase);
    simulate->setObjectName(QStringLiteral("grpSimulate"));
    simulate->setGeometry(10, 10, 520, 50);
    chkSimulateMP = Check(simulate, "chkSimulateMP", "不支持市价合约启用模拟市价功能", 10, 20, 460);
    auto* prices = new TGroupBox(QStringLiteral("模拟市价下达方式"), pnlBase);
    prices->setObjectName(QStringLiteral("grpSQPrice"));
    prices->setGeometry(10, 70, 520, 90);
    // Same line layout as on the open/close page, but with kP3 and without BindMarketPrice, since
    // "市价" cannot be picked here.
    const auto sentence = [&](int y, const char* caption, const char* price, const char* ticks, const char* sign,
                              TKwComboBox*& p, TKwEdit*& t) {
        Label(prices, QString::fromUtf8(caption), 10, y, 110);
        p = Prices(prices, price, kP3, 125, y);
        Label(prices, QString::fromUtf8(sign), 220, y, 20);
        t = Ticks(prices, ticks, 245, y);
        Label(prices, QStringLiteral("价位"), 300, y, 40);
    };
    sentence(22, "买入默认价格", "sBuyKPCBase", "iBuyKPCBase", " +", sBuyKPCBase, iBuyKPCBase);
    sentence(52, "卖出默认价格", "sSaleKPCBase", "iSaleKPCBase", " -", sSaleKPCBase, iSaleKPCBase);
    grpClose = new TGroupBox(QStringLiteral("上期所平仓设置"), pnlBase);
    grpClose->setObjectName(QStringLiteral("grpClose"));
    grpClose->setGeometry(10, 170, 520, 80);
    chkPCSet2 = Check(grpClose, "chkPCSet2", "普通委托上期所自动处理平今仓与平仓功能", 10, 20, 460);
    chkPreToday = Check(grpClose, "chkPreToday", "上期所优先平今仓", 10, 46, 460);
    // chkPreToday depends on chkPCSet2: unticking the latter clears the former as well as
    // disabling it, and ticking it again enables chkPreToday without restoring the old tick.
    connect(chkPCSet2, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            chkPreToday->setChecked(false);
        chkPreToday->setEnabled(on);
    });
    FormCreate();
}

// A chkPCSet2 that loads unticked emits no toggled, so the dependent box gets its enabled state
// here.
void TfrmFutureSQParamLite::FormShow()
{
    chkPreToday->setEnabled(chkPCSet2->isChecked());
    DefaultChoice(sBuyKPCBase, QStringLiteral("卖一价"));
    DefaultChoice(sSaleKPCBase, QStringLiteral("买一价"));
}

// ---- the window ------------------------------------------------------------------------

TfrmFutureParamMainLite::TfrmFutureParamMainLite(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmFutureParamMainLite"));
    SetCaption(QStringLiteral("参数定制"));
    SetClientSize(567, 640);
    // The frame comes first: the pages are docked into it.
    BuildParamFrame(this);
    BasePage = new TfrmfutureparamsettingLite(this);
    KPPage = new TfrmFutureKPParamLite(this);
    PlusPage = new TfrmFuturePlusParamLite(this);
    SQPage = new TfrmFutureSQParamLite(this);
    DockParamPages(BasePage, KPPage, PlusPage, SQPage);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    // Read once per window; showEvent looks for "1" in it in mode 1.
    GetMenuRights(QStringLiteral("5805"), rights_);
}

void TfrmFutureParamMainLite::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // The setup runs on the first show only, so SetMode has to be called before it. Running it
    // again would, in mode 1, throw the operator back to the base tab.
    if (shown_)
        return;
    shown_ = true;
    // Hides a tab rather than removing it, so the page stays alive and is still saved by
    // btnOKClick.
    const auto showTab = [this](QWidget* tab, bool on) { pgMain->setTabVisible(pgMain->indexOf(tab), on); };
    // These run before the switch because they set visibilities of their own, which the mode may
    // then override.
    BasePage->FormShow();
    KPPage->FormShow();
    SQPage->FormShow();
    switch (mode_) {
    case 1: {
        // Without this right the presets tab and the matching group on the base page disappear
        // together.
        const bool plus = rights_.contains(QLatin1Char('1'));
        showTab(tsPlusParam, plus);
        BasePage->grpPlusShow->setVisible(plus);
        pgMain->setCurrentWidget(tsBaseParam);
        SQPage->grpClose->show();
        break;
    }
    // Leaves out the enhanced orders whatever the rights say, and the lock settings too.
    case 2:
        showTab(tsPlusParam, false);
        BasePage->grpPlusShow->hide();
        KPPage->rbSCMethod->hide();
        break;
    case 3:
        showTab(tsPlusParam, false);
        // The pages loaded in their constructors, before the mode was known, so the section is
        // switched here. FormShow then runs a second time to bring defaults and enabled states in
        // line with it.
        for (TfrmFutureParamPage* page : std::initializer_list<TfrmFutureParamPage*>{BasePage, KPPage, PlusPage, SQPage})
            page->SelectParamSection(QStringLiteral("StockHoldingLite"));
        BasePage->FormShow();
        KPPage->FormShow();
        SQPage->FormShow();
        BasePage->ApplyOutsideRows();
        KPPage->rbSCMethod->hide();
        // Few rows remain in this mode, so the height drops from 640 to 350 while the width stays.
        SetClientSize(width(), 350);
        break;
    default:
        break;
    }
    // The switch may have hidden or shown grpPlusShow after FormShow did its own stacking.
    BasePage->Restack();
}

void TfrmFutureParamMainLite::btnOKClick()
{
    // Goes through all four pages, including one whose tab is hidden, and closes the dialog only
    // after the last save call.
    for (TfrmParamSetting* page : std::initializer_list<TfrmParamSetting*>{BasePage, KPPage, PlusPage, SQPage})
        page->SaveControlValues(page->pnlBase);
    accept();
}

void TfrmFutureParamMainLite::btnNoClick()
{
    reject();
}

}  // namespace futures
