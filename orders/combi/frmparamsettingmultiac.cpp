/*
 * Builds two settings dialogs on TfrmParamSetting: one for the combination window's prices,
 * instruction mode and small amounts, one for the entrust defaults. Small factories make the
 * controls and give them the help keywords that tie them to stored settings, and the constructors
 * lay them out before calling FormCreate. The first dialog loads its values again whenever it is
 * shown, then works out which fields are open; its buy and sale sides mirror each other while
 * chkSameSet is ticked. The second fixes its layout in the constructor and afterwards sets its
 * summary picker and decimal digits from the operator's configuration.
 */
#include "orders/combi/frmparamsettingmultiac.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

namespace orders {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kGrey(212, 208, 200);

// Key goes into the help keyword, not the object name, and the two can differ: KwCheckBox2 carries
// "IsNeedConfirm". Changing a key would part the control from the value already stored under it.
TKwCheckBox* Check(QWidget* Parent, const char* Name, const QString& Caption, const char* Key)
{
    auto* c = new TKwCheckBox(Caption, Parent);
    c->setObjectName(QString::fromLatin1(Name));
    SetHelpKeyword(c, QString::fromLatin1(Key));
    return c;
}

// The range is symmetric, so a Limit of 10 takes -10 to 10, and a negative entry turns the
// direction of the adjustment round. Decimals is 2 for percentages and 0 for whole price ticks.
TKwEdit* Percent(QWidget* Parent, const char* Name, const QString& Caption, const char* Key, int Decimals, double Limit)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetCaption(Caption);
    e->SetKind(TKwEditKind::keNumeric);
    e->SetNumericPrec(Decimals);
    e->SetMin(-Limit);
    e->SetMax(Limit);
    e->SetMinAllow(true);
    e->SetMaxAllow(true);
    SetHelpKeyword(e, QString::fromLatin1(Key));
    return e;
}

// The group starts without title or items; the caller must fill it before choosing an index or
// looking for its buttons.
TRadioGroup* Radio(QWidget* Parent, const char* Name, const char* Key)
{
    auto* r = new TRadioGroup(QString(), Parent);
    r->setObjectName(QString::fromLatin1(Name));
    SetHelpKeyword(r, QString::fromLatin1(Key));
    return r;
}

// A closed field is made read-only and grey, which leaves its text readable. Working on a copy of
// the edit's own palette changes the base colour and keeps the others.
void Paint(TKwEdit* Edit, bool Editable)
{
    Edit->SetReadOnly(!Editable);
    QPalette p = Edit->palette();
    p.setColor(QPalette::Base, Editable ? kWhite : kGrey);
    Edit->setPalette(p);
}

}  // namespace

// Controls and their keywords come first, then the defaults, then the handlers, and FormCreate
// last, so that whatever it loads finds the controls in place and replaces the defaults. Titles
// that contain the instruction word are left to showEvent, because word_ can still change until
// then.
TfrmParamSettingMultiAC::TfrmParamSettingMultiAC(QWidget* owner) : TfrmParamSetting(owner)
{
    setObjectName(QStringLiteral("frmParamSettingMultiAC"));
    SetCaption(QStringLiteral("参数设置"));
    chkSameSet = Check(pnlBase, "chkSameSet", QStringLiteral("买价格与卖价格设置相同"), "samebuysale");
    chkSameSet->setGeometry(12, 6, 240, 20);
    rgBuyPrice = Radio(pnlBase, "rgBuyPrice", "rgBuyPrice");
    rgBuyPrice->setGeometry(8, 28, 200, 96);
    edtBuyClosePrice = Percent(pnlBase, "edtBuyClosePrice", QStringLiteral("指令买价格昨收盘价变动比例"), "BuyClosePrice", 2,
                               10);
    edtBuyClosePrice->setGeometry(212, 70, 60, 22);
    edtBuyLastPrice = Percent(pnlBase, "edtBuyLastPrice", QStringLiteral("指令买价格最新价变动比例"), "BuyLastPrice", 2, 10);
    edtBuyLastPrice->setGeometry(212, 96, 60, 22);
    rgSalePrice = Radio(pnlBase, "rgSalePrice", "rgSalePrice");
    rgSalePrice->setGeometry(280, 28, 200, 96);
    edtSaleClosePrice = Percent(pnlBase, "edtSaleClosePrice", QStringLiteral("指令卖价格昨收盘价变动比例"), "SaleClosePrice",
                                2, 10);
    edtSaleClosePrice->setGeometry(484, 70, 60, 22);
    edtSaleLastPrice = Percent(pnlBase, "edtSaleLastPrice", QStringLiteral("指令卖价格最新价变动比例"), "SaleLastPrice", 2,
                               10);
    edtSaleLastPrice->setGeometry(484, 96, 60, 22);
    // The mode group has a panel of its own so that showEvent can hide it as one piece when the
    // dialog does not serve instructions.
    pnlInstrMode = new TPanel(pnlBase);
    pnlInstrMode->setObjectName(QStringLiteral("pnlInstrMode"));
    pnlInstrMode->setGeometry(8, 128, 540, 64);
    rgInstrMode = Radio(pnlInstrMode, "rgInstrMode", "rgInstrMode");
    rgInstrMode->setGeometry(0, 0, 540, 60);
    rgInstrMode->SetItems({QStringLiteral("0:拆分成账户个股指令"), QStringLiteral("1:直接生成组合指令")});
    CombiDeleteMin1 = Check(pnlBase, "CombiDeleteMin1", QString(), "CombiDeleteMin1");
    CombiDeleteMin2 = new TKwEdit(pnlBase);
    CombiDeleteMin2->setObjectName(QStringLiteral("CombiDeleteMin2"));
    CombiDeleteMin2->SetCaption(QStringLiteral("小数额交易的数量"));
    CombiDeleteMin2->SetKind(TKwEditKind::keInteger);
    CombiDeleteMin2->SetMin(0);
    CombiDeleteMin2->SetMax(1000000000);
    CombiDeleteMin2->SetMinAllow(true);
    CombiDeleteMin2->SetMaxAllow(true);
    SetHelpKeyword(CombiDeleteMin2, QStringLiteral("CombiDeleteMin2"));
    lblUnit = new QLabel(QStringLiteral("股"), pnlBase);
    lblUnit->setObjectName(QStringLiteral("lblUnit"));
    KwCheckBox2 = Check(pnlBase, "KwCheckBox2", QString(), "IsNeedConfirm");
    KwCheckBox3 = Check(pnlBase, "KwCheckBox3", QString(), "IsSuccessHint");
    chksaledotshare = Check(pnlBase, "chksaledotshare", QStringLiteral("卖出时余股为零股则卖出零股"), "IsNeedSaledotshare");
    // The gaps in the texts are where the percent edits lie. Buy adds the percentage and sale
    // subtracts it: with a previous close of 10.00 and 2 typed on both sides, buy gives 10.20 and
    // sale 9.80.
    rgBuyPrice->SetItems({QStringLiteral("1:不限价"), QStringLiteral("2:昨收盘价 * (1+        %)"),
                          QStringLiteral("3:最新价   * (1+        %)")});
    rgSalePrice->SetItems({QStringLiteral("1:不限价"), QStringLiteral("2:昨收盘价 * (1-        %)"),
                           QStringLiteral("3:最新价   * (1-        %)")});
    rgBuyPrice->SetItemIndex(0);
    rgSalePrice->SetItemIndex(0);
    rgInstrMode->SetItemIndex(0);
    CombiDeleteMin2->setText(QStringLiteral("100"));
    for (TKwCheckBox* c : {KwCheckBox2, KwCheckBox3, chksaledotshare})
        c->setChecked(true);
    // This search finds just the buttons that exist now, so it has to follow SetItems; buttons
    // made by a later SetItems would have no handler.
    for (QAbstractButton* b : rgBuyPrice->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::clicked, this, [this] { rgBuyPriceClick(); });
    for (QAbstractButton* b : rgSalePrice->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::clicked, this, [this] { rgSalePriceClick(); });
    connect(CombiDeleteMin1, &QCheckBox::clicked, this, [this] { CombiDeleteMin1Click(); });
    connect(chkSameSet, &QCheckBox::clicked, this, [this] { CombiDeleteMin1Click(); });
    // textEdited fires for typing and not for setText, so values written by the program do not
    // start a copy through these connections.
    connect(edtBuyClosePrice, &QLineEdit::textEdited, this, [this] { CopyPercent(edtBuyClosePrice, edtSaleClosePrice); });
    connect(edtBuyLastPrice, &QLineEdit::textEdited, this, [this] { CopyPercent(edtBuyLastPrice, edtSaleLastPrice); });
    connect(edtSaleClosePrice, &QLineEdit::textEdited, this, [this] { CopyPercent(edtSaleClosePrice, edtBuyClosePrice); });
    connect(edtSaleLastPrice, &QLineEdit::textEdited, this, [this] { CopyPercent(edtSaleLastPrice, edtBuyLastPrice); });
    FormCreate();
}

// The section keeps the two dialogs apart in the configuration, since both use keys such as
// "rgBuyPrice" and "BuyLastPrice".
void TfrmParamSettingMultiAC::SetSection()
{
    SetSectionName(QStringLiteral("MultiAC_Instr"));
}

// Captions and layout depend on word_, so they are set here and not in the constructor. The stored
// values are loaded next, and the enabled and coloured states follow from them.
void TfrmParamSettingMultiAC::showEvent(QShowEvent* event)
{
    const QString& w = word_;
    rgBuyPrice->setTitle(w + QStringLiteral("买价格"));
    rgSalePrice->setTitle(w + QStringLiteral("卖价格"));
    rgInstrMode->setTitle(w + QStringLiteral("模式"));
    CombiDeleteMin1->setText(QStringLiteral("剔除小数额") + w + QStringLiteral("小于"));
    KwCheckBox2->setText(w + QStringLiteral("下达需要二次确认"));
    KwCheckBox3->setText(w + QStringLiteral("下达成功需要提示"));
    const bool instr = w == u"指令";
    pnlInstrMode->setVisible(instr);
    // The mode panel starts at 128 and is 64 high; with a gap of 4 the lower controls begin at
    // 196. Without the panel they move up by 68, the same amount the dialog's height shrinks, from
    // 358 to 290.
    const int below = instr ? 196 : 128;
    CombiDeleteMin1->setGeometry(12, below, 200, 20);
    CombiDeleteMin2->setGeometry(212, below, 100, 22);
    lblUnit->setGeometry(316, below, 20, 22);
    KwCheckBox2->setGeometry(12, below + 26, 240, 20);
    KwCheckBox3->setGeometry(12, below + 50, 240, 20);
    chksaledotshare->setGeometry(12, below + 74, 260, 20);
    resize(width(), instr ? 358 : 290);
    // The flag keeps CopyPercent quiet during the load, so a stored buy percentage cannot
    // overwrite a different sale percentage, or the reverse.
    loading_ = true;
    LoadControlValues(pnlBase);
    loading_ = false;
    // Setting a check box from code emits no clicked signal, so the state of the amount field has
    // to be brought in line by hand.
    CombiDeleteMin1Click();
    // The colouring is called directly because the radio click handlers clear the percentages and
    // would wipe the values just loaded.
    ColourPercents(rgBuyPrice->ItemIndex(), edtBuyClosePrice, edtBuyLastPrice);
    ColourPercents(rgSalePrice->ItemIndex(), edtSaleClosePrice, edtSaleLastPrice);
    TfrmParamSetting::showEvent(event);
}

// Option is the zero-based item index, one less than the number in the caption: 1 opens the
// previous close field, 2 the last price field, and any other value closes both.
void TfrmParamSettingMultiAC::ColourPercents(int Option, TKwEdit* Close, TKwEdit* Last)
{
    Paint(Close, Option == 1);
    Paint(Last, Option == 2);
}

// A new choice drops both old percentages, as they belonged to another price basis. While the
// sides are tied, the sale side takes the same option and runs its own handler to clear and colour
// its fields.
void TfrmParamSettingMultiAC::rgBuyPriceClick()
{
    edtBuyClosePrice->Clear();
    edtBuyLastPrice->Clear();
    ColourPercents(rgBuyPrice->ItemIndex(), edtBuyClosePrice, edtBuyLastPrice);
    if (chkSameSet->isChecked() && rgSalePrice->ItemIndex() != rgBuyPrice->ItemIndex()) {
        // The index must be set before the handler is called. If buy goes to 2 while sale is at 0,
        // sale becomes 2 first, so its handler finds both equal and does not call back; otherwise
        // the two would call each other without end.
        rgSalePrice->SetItemIndex(rgBuyPrice->ItemIndex());
        rgSalePriceClick();
    }
}

void TfrmParamSettingMultiAC::rgSalePriceClick()
{
    edtSaleClosePrice->Clear();
    edtSaleLastPrice->Clear();
    ColourPercents(rgSalePrice->ItemIndex(), edtSaleClosePrice, edtSaleLastPrice);
    if (chkSameSet->isChecked() && rgBuyPrice->ItemIndex() != rgSalePrice->ItemIndex()) {
        rgBuyPrice->SetItemIndex(rgSalePrice->ItemIndex());
        rgBuyPriceClick();
    }
}

// Unticking greys the amount but keeps its number, so ticking again brings the same limit back.
void TfrmParamSettingMultiAC::CombiDeleteMin1Click()
{
    const bool on = CombiDeleteMin1->isChecked();
    CombiDeleteMin2->setEnabled(on);
    Paint(CombiDeleteMin2, on);
}

// The text is copied with its sign unchanged, because the opposite direction of buy and sale is
// already in the option formulas. copying_ stops a copy from setting off the reverse one.
void TfrmParamSettingMultiAC::CopyPercent(TKwEdit* From, TKwEdit* To)
{
    if (copying_ || loading_ || !chkSameSet->isChecked())
        return;
    copying_ = true;
    To->setText(From->text());
    copying_ = false;
}

// ----- the entrust defaults -----------------------------------------------------------

QStringList TfrmParamSetCombiEntrust::SummaryItems()
{
    // The keys run from 1 to 6 without a gap, and the constructor takes key less one as the index.
    // A new or moved item must keep that order, and the range check there must grow with the list.
    return {QStringLiteral("1|成交单笔"),          QStringLiteral("2|委托"), QStringLiteral("3|证券代码"),
            QStringLiteral("4|证券代码+委托方向"), QStringLiteral("5|指令"), QStringLiteral("6|证券代码+委托方向+账户")};
}

TfrmParamSetCombiEntrust::TfrmParamSetCombiEntrust(QWidget* owner) : TfrmParamSetting(owner)
{
    setObjectName(QStringLiteral("frmParamSetCombiEntrust"));
    SetCaption(QStringLiteral("委托参数设置"));
    grpCombi = new TGroupBox(QStringLiteral("组合交易"), pnlBase);
    grpCombi->setObjectName(QStringLiteral("grpCombi"));
    // A child hidden explicitly stays hidden when its parent is shown, so these three checks exist
    // with their keys and defaults but are not offered to the operator.
    grpCombi->hide();
    chkSecConfirm = Check(grpCombi, "chkSecConfirm", QStringLiteral("委托下达需要二次确认"), "chkSecConfirm");
    chkSecConfirm->setChecked(true);
    chkResConfirm = Check(grpCombi, "chkResConfirm", QStringLiteral("委托下达成功需要提示"), "chkResConfirm");
    chkResConfirm->setChecked(true);
    KwCheckBox1 = Check(grpCombi, "KwCheckBox1", QStringLiteral("委托数量自动调整为最小买卖单位的整数倍"),
                        "IsAutoUnitAmount");
    rgBuyPrice = Radio(pnlBase, "rgBuyPrice", "rgBuyPrice");
    rgBuyPrice->setTitle(QStringLiteral("限价委托买价格"));
    rgBuyPrice->SetItems({QStringLiteral("1、指令价格与最新价中的较低价"), QStringLiteral("2、最新价+      个价格变动单位"),
                          QStringLiteral("3、指令价格-      个价格变动单位")});
    rgBuyPrice->SetItemIndex(0);
    rgBuyPrice->setGeometry(8, 8, 260, 96);
    // Go by the key, not the member name: edtBuyClosePrice holds the ticks added to the last
    // price, edtBuyLastPrice those taken from the instruction price. With a tick of 0.01 and 3
    // entered, a last price of 10.00 gives 10.03, and an instruction price of 10.00 gives 9.97.
    // The sale pair below has the signs reversed.
    edtBuyClosePrice = Percent(pnlBase, "edtBuyClosePrice", QStringLiteral("买入最新价变动单位"), "BuyLastPrice", 0, 10);
    edtBuyClosePrice->setGeometry(272, 48, 50, 22);
    edtBuyLastPrice = Percent(pnlBase, "edtBuyLastPrice", QStringLiteral("买入指令价格变动单位"), "BuyInstrPrice", 0, 10);
    edtBuyLastPrice->setGeometry(272, 74, 50, 22);
    rgSalePrice = Radio(pnlBase, "rgSalePrice", "rgSalePrice");
    rgSalePrice->setTitle(QStringLiteral("限价委托卖价格"));
    rgSalePrice->SetItems({QStringLiteral("1、指令价格与最新价中的较高价"), QStringLiteral("2、最新价-      个价格变动单位"),
                           QStringLiteral("3、指令价格+      个价格变动单位")});
    rgSalePrice->SetItemIndex(0);
    rgSalePrice->setGeometry(8, 108, 260, 96);
    edtSaleClosePrice = Percent(pnlBase, "edtSaleClosePrice", QStringLiteral("卖出最新价变动单位"), "SaleLastPrice", 0, 10);
    edtSaleClosePrice->setGeometry(272, 148, 50, 22);
    edtSaleLastPrice = Percent(pnlBase, "edtSaleLastPrice", QStringLiteral("卖出指令价格变动单位"), "SaleInstrPrice", 0, 10);
    edtSaleLastPrice->setGeometry(272, 174, 50, 22);
    for (TKwEdit* e : {edtBuyClosePrice, edtBuyLastPrice, edtSaleClosePrice, edtSaleLastPrice})
        e->setText(QStringLiteral("0"));
    // Each of the lower settings sits in its own titled group.
    int top = 206;
    // Calls stack the groups in the order made, each moving top down by its height plus 4. The
    // first sits at 206, the second at 256, and after the fifth top is 464, which the window
    // height is computed from.
    const auto group = [&](const char* Name, const char* Title, int Height) {
        auto* g = new TGroupBox(QString::fromUtf8(Title), pnlBase);
        g->setObjectName(QLatin1String(Name));
        g->setGeometry(8, top, 300, Height);
        top += Height + 4;
        return g;
    };
    grpSaleDotShare = group("grpSaleDotShare", "卖出余股设置", 46);
    chksaledotshare = Check(grpSaleDotShare, "chksaledotshare", QStringLiteral("卖出时余股为零股则卖出零股"),
                            "IsNeedSaledotshare");
    chksaledotshare->setGeometry(8, 20, 284, 20);
    grpEntMount = group("grpEntMount", "委托买卖设置", 46);
    chkEntMountAutoSet = Check(grpEntMount, "chkEntMountAutoSet", QStringLiteral("级联修改同证券、委托方向的委托价格"),
                               "IsNeedEntMountAutoSet");
    chkEntMountAutoSet->setGeometry(8, 20, 284, 20);
    grpDealQuery = group("grpDealQuery", "成交查询", 50);
    bscntrlDataShowModel = new TBaseControl(grpDealQuery);
    bscntrlDataShowModel->setObjectName(QStringLiteral("bscntrlDataShowModel"));
    bscntrlDataShowModel->SetCaption(QStringLiteral("汇总维度"));
    SetHelpKeyword(bscntrlDataShowModel, QStringLiteral("bcDataShowModel"));
    bscntrlDataShowModel->setGeometry(8, 20, 284, 24);
    grpInstrRatio = group("grpInstrRatio", "指令比例", 50);
    edtDecimalDigits = new TKwEdit(grpInstrRatio);
    edtDecimalDigits->setObjectName(QStringLiteral("edtDecimalDigits"));
    edtDecimalDigits->SetCaption(QStringLiteral("输入数值"));
    edtDecimalDigits->SetKind(TKwEditKind::keInteger);
    edtDecimalDigits->SetMin(0);
    edtDecimalDigits->SetMax(2);
    edtDecimalDigits->SetMinAllow(true);
    edtDecimalDigits->SetMaxAllow(true);
    SetHelpKeyword(edtDecimalDigits, QStringLiteral("DecimalDigits"));
    edtDecimalDigits->setGeometry(96, 20, 44, 22);
    auto* digits = new QLabel(QStringLiteral("小数支持      位"), grpInstrRatio);
    digits->setGeometry(8, 20, 120, 22);
    // The label overlaps the edit and, being created later, would cover it; lowering it lets the
    // edit show in the gap of the text.
    digits->lower();
    grpFairTrade = group("grpFairTrade", "委托方式", 46);
    chkFairTrade = Check(grpFairTrade, "chkFairTrade", QStringLiteral("公平方式下达委托"), "isFairTrade");
    chkFairTrade->setGeometry(8, 20, 284, 20);
    const QMargins margins = layout()->contentsMargins();
    // The height uses the final value of top, so a further group has to be added above this call.
    SetClientSize(340, Panel2->height() + top + 4 + margins.top() + margins.bottom() + layout()->spacing());
    FormCreate();
    // The summary picker takes its items after the base's load: the stored key less one is
    // its index.
    QString stored, decimals;
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    // Without a configuration object both strings stay empty, and the fallbacks below apply.
    if (config.get()) {
        config->ReadValue(Section(), QStringLiteral("bcDataShowModel"), QString(), stored);
        config->ReadValue(Section(), QStringLiteral("DecimalDigits"), QString(), decimals);
    }
    bscntrlDataShowModel->ClearItems();
    bscntrlDataShowModel->SetItems(SummaryItems());
    bool ok = false;
    const int key = stored.trimmed().toInt(&ok);
    // A stored "4" selects index 3. Empty text, text that is no number, or a key outside 1 to 6
    // falls back to the first item.
    bscntrlDataShowModel->SetItemIndex(ok && key >= 1 && key <= 6 ? key - 1 : 0);
    edtDecimalDigits->setText(decimals.trimmed().isEmpty() ? QStringLiteral("0") : decimals.trimmed());
}

void TfrmParamSetCombiEntrust::SetSection()
{
    SetSectionName(QStringLiteral("frmParamSetCombiEntrust"));
}

}  // namespace orders
