#include "futures/desk/frmfutureparammain.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace futures {

namespace {

const QStringList kP3{QStringLiteral("最新价"), QStringLiteral("买一价"), QStringLiteral("卖一价")};
const QStringList kP4{QStringLiteral("市价"), QStringLiteral("最新价"), QStringLiteral("买一价"), QStringLiteral("卖一价")};
const QStringList kT5{QStringLiteral("最新价"), QStringLiteral("触发价"), QStringLiteral("买一价"), QStringLiteral("卖一价"),
                      QStringLiteral("市价")};
const QString kMarket = QStringLiteral("市价");

QLabel* Label(QWidget* parent, const QString& text, int x, int y, int width = 120)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, width, 22);
    return l;
}

TGroupBox* Group(QWidget* parent, const char* name, const char* title, int x, int y, int w, int h)
{
    auto* g = new TGroupBox(QString::fromUtf8(title), parent);
    g->setObjectName(QLatin1String(name));
    g->setGeometry(x, y, w, h);
    return g;
}

}  // namespace

// ---- pages ---------------------------------------------------------------------------

TfrmFutureParamPage::TfrmFutureParamPage(QWidget* owner) : TfrmParamSetting(owner)
{
    // The dialog's footer drives the pages' own buttons.
    Panel2->hide();
}

void TfrmFutureParamPage::SetSection()
{
    SetSectionName(selected_.isEmpty() ? QStringLiteral("FutureEntrsut_Param") : QStringLiteral("FutureStockHolding_Param"));
}

void TfrmFutureParamPage::SelectParamSection(const QString& Text)
{
    selected_ = Text;
    SetSection();
    LoadControlValues(pnlBase);
}

TKwCheckBox* TfrmFutureParamPage::Check(QWidget* Parent, const char* Name, const char* Text, int X, int Y, int Width)
{
    auto* c = new TKwCheckBox(QString::fromUtf8(Text), Parent);
    c->setObjectName(QLatin1String(Name));
    SetHelpKeyword(c, QLatin1String(Name));
    c->setGeometry(X, Y, Width, 22);
    return c;
}

TKwComboBox* TfrmFutureParamPage::Prices(QWidget* Parent, const char* Name, const QStringList& Items, int X, int Y)
{
    auto* c = new TKwComboBox(Parent);
    c->setObjectName(QLatin1String(Name));
    SetHelpKeyword(c, QLatin1String(Name));
    c->addItems(Items);
    c->setGeometry(X, Y, 90, 22);
    return c;
}

TKwEdit* TfrmFutureParamPage::Ticks(QWidget* Parent, const char* Name, int X, int Y)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    SetHelpKeyword(e, QLatin1String(Name));
    e->SetKind(TKwEditKind::keInteger);
    e->SetMax(1000000000);
    e->setGeometry(X, Y, 50, 22);
    return e;
}

void TfrmFutureParamPage::BindMarketPrice(TKwComboBox* Price, TKwEdit* Ticks)
{
    const auto apply = [Price, Ticks] {
        const bool market = Price->currentText() == kMarket;
        if (market)
            Ticks->clear();
        Ticks->setEnabled(!market);
    };
    connect(Price, &QComboBox::currentIndexChanged, this, apply);
    apply();
}

bool TfrmFutureParamPage::SaveControlValues(QWidget* Container)
{
    const bool saved = TfrmParamSetting::SaveControlValues(Container);
    for (TKwEdit* e : Container->findChildren<TKwEdit*>())
        if (!HelpKeyword(e).isEmpty() && e->text().trimmed().isEmpty())
            pickercache::With<IOperconfigure>(
                "Operconfigure", [&](IOperconfigure* c) { c->WriteValue(Section(), HelpKeyword(e), QString(), nullptr); });
    return saved;
}

Tfrmfutureparamsetting::Tfrmfutureparamsetting(QWidget* owner) : TfrmFutureParamPage(owner)
{
    setObjectName(QStringLiteral("frmfutureparamsetting"));
    SetCaption(QStringLiteral("期货交易参数设置"));
    chkInvestType = Check(pnlBase, "chkInvestType", "", 16, 14, 20);
    dirInvestType = new TBcDictionary(pnlBase);
    dirInvestType->setObjectName(QStringLiteral("dirInvestType"));
    SetHelpKeyword(dirInvestType, QStringLiteral("dirInvestType"));
    dirInvestType->SetCaption(QStringLiteral("隐藏投资类型"));
    dirInvestType->SetLabelWidth(80);
    dirInvestType->DictionaryNo = QStringLiteral("40351");
    dirInvestType->CustomValue()->SetInclude(QStringLiteral("a,b"));
    dirInvestType->setGeometry(40, 14, 220, 22);
    Label(pnlBase, QStringLiteral("默认开仓数量:"), 16, 44, 90);
    edtdefaultopenamount = Ticks(pnlBase, "edtdefaultopenamount", 110, 44);
    edtdefaultopenamount->SetKind(TKwEditKind::keNumeric);
    edtdefaultopenamount->SetNumericPrec(0);
    Label(pnlBase, QStringLiteral("手"), 165, 44, 20);
    chkMoneyUnit = Check(pnlBase, "chkMoneyUnit", "金额以万元显示", 16, 74);
    chkkeyboard = Check(pnlBase, "chkkeyboard", "开启全鼠标操作", 16, 104);
    SetHelpKeyword(chkkeyboard, QStringLiteral("chkKeyboard"));
    Label(pnlBase, QStringLiteral("常用委托数量定义:"), 16, 134, 110);
    edtAmount1 = Ticks(pnlBase, "edtAmount1", 130, 134);
    edtAmount2 = Ticks(pnlBase, "edtAmount2", 190, 134);
    grpSelfQuote = Group(pnlBase, "grpSelfQuote", "自选行情", 10, 164, 500, 76);
    chkShowHoldingStock = Check(grpSelfQuote, "chkShowHoldingStock", "自选行情追加显示持仓品种的行情信息", 10, 20, 460);
    chkStock = Check(grpSelfQuote, "chkStock", "双击自选行情，有持仓的默认发起平仓委托", 10, 46, 460);
    grpPlusShow = Group(pnlBase, "grpPlusShow", "增强交易展示", 10, 246, 500, 76);
    chkPlusExpand = Check(grpPlusShow, "chkPlusExpand", "各类增强按页展开", 10, 20, 200);
    bdtPlusType = new TBcDictionary(grpPlusShow);
    bdtPlusType->setObjectName(QStringLiteral("bdtPlusType"));
    SetHelpKeyword(bdtPlusType, QStringLiteral("bdtPlusType"));
    bdtPlusType->SetCaption(QStringLiteral("使用的增强交易功能"));
    bdtPlusType->SetLabelWidth(120);
    bdtPlusType->SetMultiSelect(true);
    bdtPlusType->DictionaryNo = QStringLiteral("60101");
    bdtPlusType->CustomValue()->SetExclude(QStringLiteral("1"));
    bdtPlusType->setGeometry(10, 46, 460, 22);
    grpPlusShow->hide();  // hidden as designed; the dialog shows it by the rights
    chkRisk = Check(pnlBase, "chkRisk", "普通委托开启试算风险", 16, 330);
    bscInputOrder = new TBaseControl(pnlBase);
    bscInputOrder->setObjectName(QStringLiteral("bscInputOrder"));
    SetHelpKeyword(bscInputOrder, QStringLiteral("bscInputOrder"));
    bscInputOrder->SetCaption(QStringLiteral("价格数量录入顺序"));
    bscInputOrder->SetLabelWidth(110);
    bscInputOrder->SetItems({QStringLiteral("0|委托先输入价格"), QStringLiteral("1|委托先输入数量")});
    bscInputOrder->setGeometry(16, 360, 280, 22);
    connect(chkInvestType, &QCheckBox::toggled, this, [this](bool on) { dirInvestType->SetEnabled(on); });
    connect(chkkeyboard, &QCheckBox::toggled, this, [this](bool on) {
        edtAmount1->setEnabled(on);
        edtAmount2->setEnabled(on);
    });
    FormCreate();
}

void Tfrmfutureparamsetting::PrepareControls(QWidget*)
{
    dirInvestType->RefreshItems();
    bdtPlusType->RefreshItems();
}

void Tfrmfutureparamsetting::FormShow()
{
    dirInvestType->SetEnabled(chkInvestType->isChecked());
    const QString chosen = bdtPlusType->GetValue();
    bdtPlusType->RefreshItems();
    bdtPlusType->SetValue(chosen);
    edtAmount1->setEnabled(chkkeyboard->isChecked());
    edtAmount2->setEnabled(chkkeyboard->isChecked());
}

TfrmFutureKPParam::TfrmFutureKPParam(QWidget* owner) : TfrmFutureParamPage(owner)
{
    setObjectName(QStringLiteral("frmFutureKPParam"));
    SetCaption(QStringLiteral("开仓平仓"));
    TGroupBox* open = Group(pnlBase, "grpKC", "开仓参数设置", 10, 10, 520, 170);
    TGroupBox* close = Group(pnlBase, "grpPC", "平仓参数设置", 10, 190, 520, 170);
    const auto sentence = [this](TGroupBox* g, int y, const char* caption, const char* price, const char* ticks,
                                 const char* sign) {
        Label(g, QString::fromUtf8(caption), 10, y, 110);
        TKwComboBox* p = Prices(g, price, kP4, 125, y);
        Label(g, QString::fromUtf8(sign), 220, y, 20);
        TKwEdit* t = Ticks(g, ticks, 245, y);
        Label(g, QStringLiteral("价位"), 300, y, 40);
        BindMarketPrice(p, t);
        return std::pair{p, t};
    };
    std::tie(sBuyKCEntr, iBuyKCEntr) = sentence(open, 22, "买入开仓默认价格", "sBuyKCEntr", "iBuyKCEntr", " +");
    std::tie(sSaleKCEntr, iSaleKCEntr) = sentence(open, 50, "卖出开仓默认价格", "sSaleKCEntr", "iSaleKCEntr", " -");
    chkKCSecond = Check(open, "chkKCSecond", "开仓委托展示二次确认框", 10, 80);
    chkKCSuccess = Check(open, "chkKCSuccess", "开仓成功展示信息提示框", 10, 108);
    chkKCSet = Check(open, "chkKCSet", "普通委托开仓时，自动优先平反向持仓，剩余部分再开仓", 10, 136, 480);
    chkKCSet->hide();
    std::tie(sBuyPCEntr, iBuyPCEntr) = sentence(close, 22, "买入平仓默认价格", "sBuyPCEntr", "iBuyPCEntr", " +");
    std::tie(sSalePCEntr, iSalePCEntr) = sentence(close, 50, "卖出平仓默认价格", "sSalePCEntr", "iSalePCEntr", " -");
    chkPCSecond = Check(close, "chkPCSecond", "平仓委托展示二次确认框", 10, 80);
    chkPCSuccess = Check(close, "chkPCSuccess", "平仓成功展示信息提示框", 10, 108);
    chkPCSet = Check(close, "chkPCSet", "普通委托平仓时，如果平仓数量超过持仓量，剩余部分自动反向开仓", 10, 136, 500);
    chkPCSet->hide();
    rgSC = new TRadioGroup(QStringLiteral("锁仓参数设置"), pnlBase);
    rgSC->setObjectName(QStringLiteral("rgSC"));
    SetHelpKeyword(rgSC, QStringLiteral("rbSCMethod"));
    rgSC->SetItems({QStringLiteral("多空单独锁仓"), QStringLiteral("多空合计锁仓")});
    rgSC->setGeometry(10, 370, 520, 80);
    FormCreate();
}

TfrmFuturePlusParam::TfrmFuturePlusParam(QWidget* owner) : TfrmFutureParamPage(owner)
{
    setObjectName(QStringLiteral("frmFuturePlusParam"));
    SetCaption(QStringLiteral("增强交易"));
    struct Sentence {
        const char* title;
        const char* trigger;
        const char* relation;  // a picker, or null for a fixed text
        const char* relationText;
        const char* price;
        QStringList prices;
        const char* times;
        const char* ticks;
        const char* sign;
    };
    const Sentence quoteRows[] = {
        {"买入开仓", "sBuyKCTrigger", "sBuyKC", "大于等于", "sBuyKCTPrice", kT5, "iBuyKCTimes", "iBuyKC", " +"},
        {"卖出开仓", "sSaleKCTrigger", "sSaleKC", "小于等于", "sSaleKCTPrice", kT5, "iSaleKCTimes", "iSaleKC", " -"},
        {"买入平仓/平今仓", "sBuyPCTrigger", "sBuyPC", "大于等于", "sBuyPCTPrice", kT5, "iBuyPCTimes", "iBuyPC", " +"},
        {"卖出平仓/平今仓", "sSalePCTrigger", "sSalePC", "小于等于", "sSalePCTPrice", kT5, "iSalePCTimes", "iSalePC", " -"},
    };
    const QStringList sellSide{QStringLiteral("最新价"), QStringLiteral("触发价"), QStringLiteral("卖一价"), kMarket};
    const QStringList buySide{QStringLiteral("最新价"), QStringLiteral("触发价"), QStringLiteral("买一价"), kMarket};
    const Sentence stopRows[] = {
        {"止盈多仓", "sZYBuyTrigger", nullptr, "大于等于触发价格", "sZYBuyTPrice", sellSide, "iZYBuyTimes", "iZYBuy", " -"},
        {"止损多仓", "sZSBuyTrigger", nullptr, "小于等于触发价格", "sZSBuyTPrice", sellSide, "iZSBuyTimes", "iZSBuy", " -"},
        {"止盈空仓", "sZYSaleTrigger", nullptr, "小于等于触发价格", "sZYSaleTPrice", buySide, "iZYSaleTimes", "iZYSale",
         " +"},
        {"止损空仓", "sZSSaleTrigger", nullptr, "大于等于触发价格", "sZSSaleTPrice", buySide, "iZSSaleTimes", "iZSSale",
         " +"},
    };
    TGroupBox* quotes = Group(pnlBase, "grpHQCondition", "行情条件单场景预设", 6, 6, 540, 250);
    TGroupBox* stops = Group(pnlBase, "grpZYZS", "止盈止损单场景预设", 6, 262, 540, 250);
    const auto place = [this](TGroupBox* parent, const Sentence& s, int x, int y) {
        TGroupBox* g = Group(parent, s.title, s.title, x, y, 262, 110);
        Label(g, QStringLiteral("触发条件"), 6, 18, 56);
        Prices(g, s.trigger, kP3, 64, 18);
        Label(g, QStringLiteral("连续"), 160, 18, 28);
        Ticks(g, s.times, 190, 18)->resize(36, 22);
        Label(g, QStringLiteral("次"), 230, 18, 20);
        Label(g, QStringLiteral("满足"), 6, 48, 56);
        if (s.relation) {
            auto* r = new TKwComboBox(g);
            r->setObjectName(QLatin1String(s.relation));
            SetHelpKeyword(r, QLatin1String(s.relation));
            r->addItem(QString::fromUtf8(s.relationText));
            r->setGeometry(64, 48, 90, 22);
            Label(g, QStringLiteral("触发价格"), 160, 48, 60);
        } else {
            Label(g, QString::fromUtf8(s.relationText), 64, 48, 160);
        }
        Label(g,
              s.relation
                  ? QStringLiteral("委托价格")
                  : (QByteArrayView(s.title).startsWith("止盈") ? QStringLiteral("止盈价格") : QStringLiteral("止损价格")),
              6, 78, 56);
        TKwComboBox* price = Prices(g, s.price, s.prices, 64, 78);
        Label(g, QString::fromUtf8(s.sign), 156, 78, 16);
        TKwEdit* ticks = Ticks(g, s.ticks, 172, 78);
        ticks->resize(40, 22);
        Label(g, QStringLiteral("价位"), 214, 78, 40);
        BindMarketPrice(price, ticks);
    };
    for (int i = 0; i < 4; ++i) {
        place(quotes, quoteRows[i], 6 + (i % 2) * 266, 18 + (i / 2) * 114);
        place(stops, stopRows[i], 6 + (i % 2) * 266, 18 + (i / 2) * 114);
    }
    FormCreate();
}

TfrmFutureSQParam::TfrmFutureSQParam(QWidget* owner) : TfrmFutureParamPage(owner)
{
    setObjectName(QStringLiteral("frmFutureSQParam"));
    SetCaption(QStringLiteral("上期所参数设置"));
    TGroupBox* prices = Group(pnlBase, "grpSQPrice", "上期所市价下达方式", 10, 10, 520, 150);
    const struct {
        const char* caption;
        const char* price;
        const char* ticks;
        const char* sign;
    } rows[] = {{"买入开仓默认价格", "sBuyKCBase", "iBuyKCBase", " +"},
                {"卖出开仓默认价格", "sSaleKCBase", "iSaleKCBase", " -"},
                {"买入平仓默认价格", "sBuyPCBase", "iBuyPCBase", " +"},
                {"卖出平仓默认价格", "sSalePCBase", "iSalePCBase", " -"}};
    int y = 22;
    for (const auto& r : rows) {
        Label(prices, QString::fromUtf8(r.caption), 10, y, 110);
        Prices(prices, r.price, kP3, 125, y);
        Label(prices, QString::fromUtf8(r.sign), 220, y, 20);
        Ticks(prices, r.ticks, 245, y);
        Label(prices, QStringLiteral("价位"), 300, y, 40);
        y += 30;
    }
    grpClose = Group(pnlBase, "grpClose", "上期所平仓设置", 10, 170, 520, 80);
    chkPCSet2 = Check(grpClose, "chkPCSet2", "普通委托上期所自动处理平今仓与平仓功能", 10, 20, 460);
    chkPreToday = Check(grpClose, "chkPreToday", "上期所优先平今仓", 10, 46, 460);
    connect(chkPCSet2, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            chkPreToday->setChecked(false);
        chkPreToday->setEnabled(on);
    });
    FormCreate();
}

void TfrmFutureSQParam::FormShow()
{
    chkPreToday->setEnabled(chkPCSet2->isChecked());
}

// ---- the dialog ----------------------------------------------------------------------

void TFutureParamFrame::BuildParamFrame(TKwForm* Form)
{
    auto* layout = new QVBoxLayout(Form->Client());
    pgMain = new QTabWidget(Form->Client());
    pgMain->setObjectName(QStringLiteral("pgMain"));
    layout->addWidget(pgMain, 1);
    const auto sheet = [this](QWidget*& w, const char* name, const char* caption) {
        w = new QWidget(pgMain);
        w->setObjectName(QLatin1String(name));
        new QVBoxLayout(w);
        w->layout()->setContentsMargins(0, 0, 0, 0);
        pgMain->addTab(w, QString::fromUtf8(caption));
    };
    sheet(tsBaseParam, "tsBaseParam", "基本参数");
    sheet(tsKPParam, "tsKPParam", "开仓平仓");
    sheet(tsPlusParam, "tsPlusParam", "增强交易");
    sheet(tsSQPram, "tsSQPram", "上期所参数");
    auto* footer = new TPanel(Form->Client());
    footer->setObjectName(QStringLiteral("pnlFooter"));
    auto* buttons = new QHBoxLayout(footer);
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确认"), footer);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnNo = new QPushButton(QStringLiteral("取消"), footer);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnNo);
    layout->addWidget(footer);
}

void TFutureParamFrame::DockParamPages(TKwForm* Base, TKwForm* KP, TKwForm* Plus, TKwForm* SQ)
{
    const std::pair<TKwForm*, QWidget*> docks[] = {
        {Base, tsBaseParam}, {KP, tsKPParam}, {Plus, tsPlusParam}, {SQ, tsSQPram}};
    for (const auto& [page, tab] : docks) {
        page->setParent(tab);
        page->setWindowFlags(Qt::Widget);
        page->SetBorderStyle(TFormBorderStyle::bsNone);
        tab->layout()->addWidget(page);
        page->show();
    }
}

TfrmFutureParamMain::TfrmFutureParamMain(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmFutureParamMain"));
    SetCaption(QStringLiteral("参数定制"));
    SetClientSize(567, 591);
    BuildParamFrame(this);
    BasePage = new Tfrmfutureparamsetting(this);
    KPPage = new TfrmFutureKPParam(this);
    PlusPage = new TfrmFuturePlusParam(this);
    SQPage = new TfrmFutureSQParam(this);
    DockParamPages(BasePage, KPPage, PlusPage, SQPage);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    GetMenuRights(QStringLiteral("5805"), rights_);
}

void TfrmFutureParamMain::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    if (mode_ == 1) {
        const bool plus = rights_.contains(QLatin1Char('1'));
        pgMain->setTabVisible(pgMain->indexOf(tsPlusParam), plus);
        BasePage->grpPlusShow->setVisible(plus);
        pgMain->setCurrentWidget(tsBaseParam);
        pgMain->setTabText(pgMain->indexOf(tsKPParam), QStringLiteral("开仓平仓"));
    }
    SQPage->grpClose->setVisible(mode_ == 1);
    BasePage->FormShow();
    SQPage->FormShow();
}

void TfrmFutureParamMain::btnOKClick()
{
    if (BasePage->chkInvestType->isChecked() && BasePage->dirInvestType->GetValue().isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择投资类型"), QStringLiteral("提示"));
        pgMain->setCurrentWidget(tsBaseParam);
        BasePage->dirInvestType->SetFocus();
        return;
    }
    if (!BasePage->SaveControlValues(BasePage->pnlBase))
        return;
    accept();
    for (TfrmParamSetting* page : {static_cast<TfrmParamSetting*>(KPPage), static_cast<TfrmParamSetting*>(PlusPage),
                                   static_cast<TfrmParamSetting*>(SQPage)})
        page->SaveControlValues(page->pnlBase);
}

void TfrmFutureParamMain::btnNoClick()
{
    reject();
}

}  // namespace futures
