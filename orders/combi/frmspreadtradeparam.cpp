/*
 * Builds the settings dialog for trading spot stocks against futures, loads the operator's values
 * and checks them on saving. Most controls carry a configuration key and are left to the base
 * class TfrmParamSetting. The stock price rules have no such key, so they are read and written
 * here as one text under the same section. The constructor depends on its order: controls and
 * their defaults first, then FormCreate, then the repair of values that came back empty, and last
 * the investment type and the rules.
 */
#include "orders/combi/frmspreadtradeparam.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/combi/combiinstrsupport.h"
#include "orders/combi/combipriceruleeditor.h"
#include "orders/services/instr/instrsupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orders {

namespace {

// SetSection hands this name to the base class and the direct reads and writes below use it too,
// so keyed values and price rules share one section.
const QString kSection = QStringLiteral("FutureSpreading_Param");
const QString kStockPrices = QStringLiteral("spreading_stock_price");

// The key is given apart from the object name and may differ from it: chk2 goes by "chkUseHQ".
// Changing a key would part the control from the value kept under the old one.
TKwCheckBox* Check(QWidget* Parent, const char* Name, const QString& Caption, const char* Key)
{
    auto* c = new TKwCheckBox(Caption, Parent);
    c->setObjectName(QString::fromLatin1(Name));
    SetHelpKeyword(c, QString::fromLatin1(Key));
    return c;
}

// Each entry has the same text as code and caption, for example "最新价|最新价", so the picker's value
// is the displayed text. Rewording an entry therefore also changes the value that is stored and
// compared.
TBaseControl* Choice(QWidget* Parent, const char* Name, const QString& Caption, const char* Key, const QStringList& Texts)
{
    auto* p = new TBaseControl(Parent);
    p->setObjectName(QString::fromLatin1(Name));
    p->SetCaption(Caption);
    QStringList items;
    for (const QString& t : Texts)  // the readers take the text itself
        items << t + QLatin1Char('|') + t;
    p->SetItems(items);
    SetHelpKeyword(p, QString::fromLatin1(Key));
    return p;
}

TKwEdit* Whole(QWidget* Parent, const char* Name, const QString& Caption, const char* Key, int Length)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetCaption(Caption);
    e->SetKind(TKwEditKind::keInteger);
    e->SetMaxLength(Length);
    e->setMaxLength(Length);
    e->setText(QStringLiteral("0"));
    SetHelpKeyword(e, QString::fromLatin1(Key));
    return e;
}

QLabel* Label(QWidget* Parent, const QString& Text)
{
    return new QLabel(Text, Parent);
}

// A stored empty choice leaves the designed one.
void KeepDesigned(TBaseControl* Picker, const QString& Designed)
{
    if (Picker->GetValue().isEmpty())
        Picker->SetValue(Designed);
}

}  // namespace

TfrmSpreadTradeParam::TfrmSpreadTradeParam(QWidget* owner) : TfrmParamSetting(owner)
{
    setObjectName(QStringLiteral("frmSpreadTradeParam"));
    SetCaption(QStringLiteral("参数设置"));
    auto* layout = new QVBoxLayout(pnlBase);

    grpStockPrice = new TCombiPriceRuleEditor(QStringLiteral("现货价格设置"), true, pnlBase);
    grpStockPrice->setObjectName(QStringLiteral("grpStockPrice"));
    grpStockPrice->bcMarket->CustomValue()->SetInclude(QStringLiteral("1,2"));
    layout->addWidget(grpStockPrice, 1);

    // Both directions offer the same four prices; they differ in the default set further down.
    const QStringList futurePrices{QStringLiteral("市价"), QStringLiteral("最新价"), QStringLiteral("买一价"),
                                   QStringLiteral("卖一价")};
    grpFuture = new TGroupBox(QStringLiteral("期货开仓/平仓参数设置"), pnlBase);
    grpFuture->setObjectName(QStringLiteral("grpFuture"));
    auto* future = new QGridLayout(grpFuture);
    BaseControl2 = Choice(grpFuture, "BaseControl2", QStringLiteral("买入开仓/平仓默认价格"), "sBuyKCPCEntr", futurePrices);
    KwEdit1 = Whole(grpFuture, "KwEdit1", QStringLiteral("价位"), "iBuyKCPCEntr", 10);
    BaseControl3 = Choice(grpFuture, "BaseControl3", QStringLiteral("卖出开仓/平仓默认价格"), "sSaleKCPCEntr", futurePrices);
    KwEdit2 = Whole(grpFuture, "KwEdit2", QStringLiteral("价位"), "iSaleKCPCEntr", 10);
    future->addWidget(BaseControl2, 0, 0);
    // Row 0 reads as buy price plus ticks, row 1 as sell price minus ticks. The signs are plain
    // labels and no part of the numbers entered.
    future->addWidget(Label(grpFuture, QStringLiteral(" +")), 0, 1);
    future->addWidget(KwEdit1, 0, 2);
    future->addWidget(Label(grpFuture, QStringLiteral("价位")), 0, 3);
    future->addWidget(BaseControl3, 1, 0);
    future->addWidget(Label(grpFuture, QStringLiteral(" -")), 1, 1);
    future->addWidget(KwEdit2, 1, 2);
    future->addWidget(Label(grpFuture, QStringLiteral("价位")), 1, 3);
    layout->addWidget(grpFuture);

    grpOther = new TGroupBox(QStringLiteral("其他参数设置"), pnlBase);
    grpOther->setObjectName(QStringLiteral("grpOther"));
    auto* other = new QGridLayout(grpOther);
    chkInvestType = Check(grpOther, "chkInvestType", QString(), "chkInvestType");
    dirInvestType = new TBcDictionary(grpOther);
    dirInvestType->setObjectName(QStringLiteral("dirInvestType"));
    dirInvestType->SetCaption(QStringLiteral("隐藏投资类型"));
    dirInvestType->DictionaryNo = QStringLiteral("40351");
    dirInvestType->CustomValue()->SetInclude(QStringLiteral("a,b,c"));
    SetHelpKeyword(dirInvestType, QStringLiteral("dirInvestType"));
    lblRiskRatio = Label(grpOther, QStringLiteral("期现交易允许触犯禁止风控的市值比例:"));
    lblRiskRatio->setObjectName(QStringLiteral("lblRiskRatio"));
    lblRiskRatio->setToolTip(QStringLiteral("0表示有券触发禁止则委托全都不下达，100表示非风控禁止券的委托都会下达 "));
    // Three characters leave room for 100 but also let 999 in, so SaveControlValues checks the
    // range.
    edtRiskRatio = Whole(grpOther, "edtRiskRatio", QStringLiteral("风控市值比例"), "dRiskRatio", 3);
    bscBuyKC = Choice(grpOther, "bscBuyKC", QStringLiteral("上期所市价计算方式"), "sSQSMarketPrice",
                      {QStringLiteral("最新价"), QStringLiteral("买卖价")});
    chk2 = Check(grpOther, "chk2", QStringLiteral("委托启用实时行情"), "chkUseHQ");
    chkModelPrice = Check(grpOther, "chkModelPrice", QStringLiteral("使用导入价格"), "chkUseModelPrice");
    // This box and chkclear are hidden and not placed in the grid, but they remain children of the
    // group with their keys set.
    chkModelPrice->hide();
    chkclear = Check(grpOther, "chkclear", QStringLiteral("委托完成后自动清空委托记录"), "chkclear");
    chkclear->hide();
    other->addWidget(chkInvestType, 0, 0);
    other->addWidget(dirInvestType, 0, 1, 1, 3);
    other->addWidget(lblRiskRatio, 1, 0, 1, 2);
    other->addWidget(edtRiskRatio, 1, 2);
    other->addWidget(Label(grpOther, QStringLiteral("%")), 1, 3);
    other->addWidget(bscBuyKC, 2, 0, 1, 4);
    other->addWidget(chk2, 3, 0, 1, 4);
    layout->addWidget(grpOther);

    // The defaults are set before FormCreate, so a stored choice can replace them. KeepDesigned
    // then puts them back where the picker ended up empty.
    BaseControl2->SetValue(QStringLiteral("卖一价"));
    BaseControl3->SetValue(QStringLiteral("买一价"));
    bscBuyKC->SetValue(QStringLiteral("买卖价"));
    FormCreate();
    KeepDesigned(BaseControl2, QStringLiteral("卖一价"));
    KeepDesigned(BaseControl3, QStringLiteral("买一价"));
    KeepDesigned(bscBuyKC, QStringLiteral("买卖价"));
    // The number fields get the same treatment: blank text after loading becomes 0. For the ratio
    // this also matters on saving, where a blank would be refused.
    for (TKwEdit* e : {KwEdit1, KwEdit2, edtRiskRatio})
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));

    QString investType, rules;
    // The investment type is read directly from the configuration. The list is refreshed before
    // the value is set, and a blank value selects "a", one of the three entries included above.
    ReadOperatorConfigValue(kSection, QStringLiteral("dirInvestType"), QString(), investType);
    dirInvestType->RefreshItems();
    dirInvestType->SetValue(investType.trimmed().isEmpty() ? QStringLiteral("a") : investType.trimmed());
    ReadOperatorConfigValue(kSection, kStockPrices, QString(), rules);
    // The counterpart of FormatSpreadStockPrices in SaveControlValues; the two have to agree on
    // the text format.
    grpStockPrice->SetPriceRules(ParseSpreadStockPrices(rules));
    resize(560, 620);
}

void TfrmSpreadTradeParam::SetSection()
{
    SetSectionName(kSection);
}

// Fills the pickers whose entries come from dictionaries. The asset classes are cut down to the
// keys 2 and 4, whatever else the dictionary holds.
void TfrmSpreadTradeParam::PrepareControls(QWidget* Container)
{
    Q_UNUSED(Container);
    grpStockPrice->bcMarket->RefreshItems();
    QStringList all, classes;
    TMemStoreRef<IDictionary> dictionary("Dictionary");
    if (dictionary.get())
        dictionary->FillItems(all, 10036);
    for (const QString& item : std::as_const(all)) {
        // The key is the part before the bar: "2|股票" gives "2" and is kept, while an entry with
        // the key 3 is passed over.
        const QString key = GetSeparatedItem(item, 0, QLatin1Char('|'));
        if (key == u"2" || key == u"4")
            classes << item;
    }
    // Covers both a dictionary that is not available and one that has neither key, so the picker
    // is not left without classes.
    if (classes.isEmpty())
        classes = {QStringLiteral("2|股票"), QStringLiteral("4|基金")};
    grpStockPrice->bcAssetClass->SetItems(classes);
    dirInvestType->RefreshItems();
}

// Only pnlBase gets the extra steps; other containers go straight to the base class. The ratio is
// checked before anything is written, so a refused one leaves the stored rules and values as they
// were.
bool TfrmSpreadTradeParam::SaveControlValues(QWidget* Container)
{
    if (Container != pnlBase)
        return TfrmParamSetting::SaveControlValues(Container);
    bool ok = false;
    // Grouping commas are removed before the conversion. "50" passes, "101" is out of range, and a
    // blank text fails the conversion and is refused as well.
    const int ratio = edtRiskRatio->text().remove(QLatin1Char(',')).trimmed().toInt(&ok);
    if (!ok || ratio < 0 || ratio > 100) {
        ShowMessageBox(QStringLiteral("风控市值比例只能从[0-100]。"), QStringLiteral("提示"));
        edtRiskRatio->setFocus();
        return false;
    }
    const QString rules = FormatSpreadStockPrices(grpStockPrice->PriceRules());
    // The price rules are written here because the editor has no key of its own; the base class
    // call below then deals with the rest of the panel.
    pickercache::With<IOperconfigure>("Operconfigure",
                                      [&](IOperconfigure* c) { c->WriteValue(kSection, kStockPrices, rules, nullptr); });
    return TfrmParamSetting::SaveControlValues(Container);
}

}  // namespace orders
