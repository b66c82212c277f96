/*
 * Edits trade strategies, each made of a common head row and one rule that says how quantity,
 * price and order splitting are decided. The heads come from the base form's list, while the rules
 * are cached in a second query and matched to the current head by l_strategy_id, so the rules have
 * to be loaded before a head can be shown. Changing the quantity or price mode rebuilds the
 * dependent pickers, the hint text and the input preview. Saving packs head and rule into one
 * service call, then refreshes the cached rule and shows it again. EditState separates showing
 * (0), adding (1) and modifying (2), and what is shown stays locked until an add or modify begins.
 */
#include "orders/multiaccount/frmmespriceamount.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbcelementpicker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace orders {

namespace {

const QString kSection = QStringLiteral("MESPriceAmout_check");
// Kept out of kPriceModes because this price mode is offered only while the quantity mode is 4;
// SetPriceModeItems appends it.
const QString kQuoteLevelPrice = QStringLiteral("4|由委托数量决定");

// Serves both as the picker's first list and as the starting PriceModeItems, so the first
// comparison in SetPriceModeItems finds equal lists and changes nothing.
const QStringList kPriceModes{QStringLiteral("1|绝对价格"), QStringLiteral("2|行情价格"), QStringLiteral("3|市价委托")};

// Drives both the field declarations and the row copy in ReloadTradeRules. A column added here
// must also be added to kRuleSelect, and its prefix must fit the types chosen in
// DeclareRuleFields.
const char* const kRuleFields[] = {"l_tradestr_id",     "l_strategy_id",    "vc_amount_mode",    "vc_price_mode",
                                   "vc_amount_distru",  "en_amount_max",    "vc_amount_hangqin", "vc_price_shanghai",
                                   "vc_price_shenzhen", "vc_price_hangqin", "l_splamtstr_id",    "l_modelfund_id",
                                   "en_modelfund_value"};

QString SettingsFile()
{
    return ProgramFile(QStringLiteral("tarnclient.ini"));
}

// Items are written as "key|caption", and the mode handlers compare GetValue with the key part.
// The first item is selected at once, so a picker starts with a value; the Qt parent owns the
// control.
TBaseControl* Picker(QWidget* Parent, const char* Name, const QString& Caption, const QStringList& Items)
{
    auto* p = new TBaseControl(Parent);
    p->setObjectName(QString::fromLatin1(Name));
    p->SetCaption(Caption);
    // The whole caption stands left of the box, and the group's column gives each picker the
    // height of its box: none is cut or laid over its neighbour.
    p->SetLabelWidth(qMax(60, p->Label()->sizeHint().width() + 2));
    p->setMinimumSize(p->LabelWidth() + p->Combo()->minimumSizeHint().width(), p->Combo()->height());
    p->SetItems(Items);
    p->SetItemIndex(0);
    return p;
}

// Gives both rule queries the same fields, which lets rows be copied between them by name.
void DeclareRuleFields(TKwDataSet* Query)
{
    for (const char* f : kRuleFields) {
        const QString name = QString::fromLatin1(f);
        // The type follows from the name's prefix: l_splamtstr_id becomes an integer,
        // en_amount_max a float, and vc_price_mode, like other names without those two prefixes, a
        // string of width 200.
        const uint8_t type = name.startsWith(u"l_")    ? kwfield::ftInteger
                             : name.startsWith(u"en_") ? kwfield::ftFloat
                                                       : kwfield::ftString;
        Query->AddField(name, type, type == kwfield::ftString ? 200 : 0);
    }
}

// Ends with a blank after the alias t, so that callers can append their own join or where clause
// directly.
const char* const kRuleSelect = "select t.l_tradestr_id, t.l_strategy_id, t.vc_amount_mode, t.vc_price_mode, "
                                "t.vc_amount_distru, t.en_amount_max, t.vc_amount_hangqin, t.vc_price_shanghai, "
                                "t.vc_price_shenzhen, t.vc_price_hangqin, t.l_splamtstr_id, t.l_modelfund_id, "
                                "t.en_modelfund_value from TTRADESTRATEGY t ";

}  // namespace

// Writes a comma after each pair, the last one included: ("1","60") and ("13","40") give
// "1|60,13|40,". An empty list gives an empty text.
QString JoinQuotePriceText(const std::vector<std::pair<QString, QString>>& Elements)
{
    QString text;
    for (const auto& [key, weight] : Elements)
        text += key + QLatin1Char('|') + weight + QLatin1Char(',');
    return text;
}

// Reverses JoinQuotePriceText. "1|60,13|40," splits into three parts, and the empty one after the
// last comma is dropped because it has no key. An item without a bar keeps its key and gets an
// empty weight.
std::vector<std::pair<QString, QString>> SplitQuotePriceText(const QString& Text)
{
    std::vector<std::pair<QString, QString>> items;
    for (const QString& item : Text.split(QLatin1Char(','))) {
        const QString key = item.section(QLatin1Char('|'), 0, 0).trimmed();
        if (!key.isEmpty())
            items.emplace_back(key, item.section(QLatin1Char('|'), 1, 1).trimmed());
    }
    return items;
}

TfrmMESPriceAmount::TfrmMESPriceAmount(QWidget* owner) : TfrmMESBase(owner), PriceModeItems(kPriceModes)
{
    // Has to run first, because the settings read below already ticks chk_company, which is
    // created there.
    setupEditor();
    // This type selects the strategies of this form in the list and rule queries; the split picker
    // asks for type 3 instead.
    StrategyType = QStringLiteral("2");
    GridLayoutName = QStringLiteral("TfrmMESPriceAmount");
    try {
        chk_company->setChecked(IniFile(SettingsFile()).readBool(kSection, QStringLiteral("chk_company"), false));
    } catch (...) {
        // No settings file: the box starts clear.
    }
    FormCreate();
}

// Builds the editor column and the two rule queries in code. The change handlers are attached at
// the end, once the controls they touch exist.
void TfrmMESPriceAmount::setupEditor()
{
    setObjectName(QStringLiteral("frmMESPriceAmount"));
    SetCaption(QStringLiteral("交易策略"));
    dbgridMes->setObjectName(QStringLiteral("dbgridStrList"));
    chk_company = new TKwCheckBox(QStringLiteral("查看个人策略"), pnlList);
    chk_company->setObjectName(QStringLiteral("chk_company"));
    detailLayout->addWidget(chk_company, 4, 0, 1, 2);

    auto* edit = new QWidget(pnlMain);
    edit->setObjectName(QStringLiteral("pnlEdit"));
    auto* column = new QVBoxLayout(edit);
    column->setContentsMargins(4, 0, 0, 0);
    grpAmount = new TGroupBox(QStringLiteral("数量策略"), edit);
    grpAmount->setObjectName(QStringLiteral("grpAmount"));
    auto* amount = new QVBoxLayout(grpAmount);
    vc_amount_mode = Picker(grpAmount, "vc_amount_mode", QStringLiteral("数量模式"),
                            {QStringLiteral("1|绝对数量"), QStringLiteral("2|持仓数量比例"), QStringLiteral("3|总净值比例"),
                             QStringLiteral("4|行情量比例"), QStringLiteral("5|市场成交量比例")});
    QStringList levels;
    // Keys 1 to 5 mean the opposite side and 6 to 10 the own side, with the depth counted from 1
    // in both. For i = 3 the loops add key 3 (opposite side, first 3 levels) and key 8 (own side,
    // first 3 levels); vc_amount_hangqinChange takes the 5 off again.
    for (int i = 1; i <= 5; ++i)
        levels << QStringLiteral("%1|对手方前%1档数量").arg(i);
    for (int i = 1; i <= 5; ++i)
        levels << QStringLiteral("%1|本方前%2档数量").arg(i + 5).arg(i);
    vc_amount_hangqin = Picker(grpAmount, "vc_amount_hangqin", QStringLiteral("行情方式"), levels);
    vc_amount_distru = Picker(grpAmount, "vc_amount_distru", QStringLiteral("分配方式"),
                              {QStringLiteral("1|平均比例"), QStringLiteral("2|持仓比例"), QStringLiteral("3|净值比例"),
                               QStringLiteral("4|账户自定义")});
    vc_amount_distru->setToolTip(QStringLiteral("委托数量的分配方式"));
    for (QWidget* w : {static_cast<QWidget*>(vc_amount_mode), static_cast<QWidget*>(vc_amount_hangqin),
                       static_cast<QWidget*>(vc_amount_distru)})
        amount->addWidget(w);
    column->addWidget(grpAmount);

    grpPrice = new TGroupBox(QStringLiteral("价格策略"), edit);
    grpPrice->setObjectName(QStringLiteral("grpPrice"));
    auto* price = new QVBoxLayout(grpPrice);
    vc_price_mode = Picker(grpPrice, "vc_price_mode", QStringLiteral("价格模式"), kPriceModes);
    vc_price_shanghai = Picker(grpPrice, "vc_price_shanghai", QStringLiteral("上海市场"),
                               {QStringLiteral("a|五档即成剩撤"), QStringLiteral("b|五档即成剩转")});
    vc_price_shenzhen = Picker(grpPrice, "vc_price_shenzhen", QStringLiteral("深圳市场"),
                               {QStringLiteral("A|五档即成剩撤"), QStringLiteral("C|即成剩撤"),
                                QStringLiteral("D|对手方最优"), QStringLiteral("E|本方最优"),
                                QStringLiteral("F|全额成或撤")});
    // The panel wraps the weight picker so that it can be shown or hidden as a whole with price
    // mode 2.
    pnlHqPrice = new TPanel(grpPrice);
    pnlHqPrice->setObjectName(QStringLiteral("pnlHqPrice"));
    auto* hq = new QVBoxLayout(pnlHqPrice);
    hq->setContentsMargins(0, 0, 0, 0);
    bcckrHq = new TBCElementPicker(pnlHqPrice);
    bcckrHq->setObjectName(QStringLiteral("bcckrHq"));
    bcckrHq->SetShowCaption(false);
    bcckrHq->SetKeyTitle(QStringLiteral("名称"));
    bcckrHq->SetValueTitle(QStringLiteral("权重"));
    hq->addWidget(bcckrHq);
    for (QWidget* w : {static_cast<QWidget*>(vc_price_mode), static_cast<QWidget*>(vc_price_shanghai),
                       static_cast<QWidget*>(vc_price_shenzhen), static_cast<QWidget*>(pnlHqPrice)})
        price->addWidget(w);
    column->addWidget(grpPrice);

    grpSplit = new TGroupBox(QStringLiteral("拆单策略"), edit);
    grpSplit->setObjectName(QStringLiteral("grpSplit"));
    auto* split = new QVBoxLayout(grpSplit);
    // Uses the same three parts, id, name and number, as the items of FillSplitPicker; id 0 is the
    // choice of no splitting.
    bcEntSplitName = Picker(grpSplit, "bcEntSplitName", QStringLiteral("拆单模式"), {QStringLiteral("0|无|0")});
    split->addWidget(bcEntSplitName);
    column->addWidget(grpSplit);

    grpPreview = new TGroupBox(QStringLiteral("委托输入预览:"), edit);
    grpPreview->setObjectName(QStringLiteral("grpPreview"));
    auto* preview = new QVBoxLayout(grpPreview);
    bcEntAmount = new TBcEdit(grpPreview);
    bcEntAmount->setObjectName(QStringLiteral("bcEntAmount"));
    bcEntAmount->SetCaption(QStringLiteral("委托数量"));
    bcEntAmount->SetUnitVisible(true);
    bcEntAmount->SetUnitCaption(QStringLiteral("股"));
    bcEntAmount->SetReadOnly(true);
    bcEntPrice = new TBcEdit(grpPreview);
    bcEntPrice->setObjectName(QStringLiteral("bcEntPrice"));
    bcEntPrice->SetCaption(QStringLiteral("限价价格"));
    bcEntPrice->SetReadOnly(true);
    // The units stand beside the edits on the group: each row keeps their room inside the box.
    const int unitRoom = bcEntAmount->UnitLabel() ? bcEntAmount->UnitLabel()->sizeHint().width() + 4 : 0;
    for (TBcEdit* e : {bcEntAmount, bcEntPrice}) {
        auto* row = new QHBoxLayout();
        row->addWidget(e, 1);
        row->addSpacing(unitRoom);
        preview->addLayout(row);
    }
    preview->addWidget(new QLabel(QStringLiteral("策略说明:"), grpPreview));
    txtInfo = new TPlainMemo(grpPreview);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    txtInfo->setMaximumHeight(60);
    preview->addWidget(txtInfo);
    column->addWidget(grpPreview);
    column->addStretch(1);
    // pnlMain must already have a QHBoxLayout, since the static_cast does not check it. The
    // stretch of 1 lets the editor take up spare width.
    static_cast<QHBoxLayout*>(pnlMain->layout())->addWidget(edit, 1);

    // Holds the rules of the strategies in scope. Requests are synchronous because the rows are
    // searched and read straight after opening.
    kwqryTradeStr = new TKWQuery(this);
    kwqryTradeStr->setObjectName(QStringLiteral("kwqryTradeStr"));
    kwqryTradeStr->SetSyncReq(true);
    DeclareRuleFields(kwqryTradeStr);
    // Fetches the rule of a single strategy, whose rows ReloadTradeRules then copies into
    // kwqryTradeStr.
    kwqrytemp = new TKWQuery(this);
    kwqrytemp->setObjectName(QStringLiteral("kwqrytemp"));
    kwqrytemp->SetSyncReq(true);
    DeclareRuleFields(kwqrytemp);
    tmrShow = new QTimer(this);
    tmrShow->setObjectName(QStringLiteral("tmrShow"));
    tmrShow->setInterval(50);
    // Stopping the timer in its own handler makes it fire once per start, about 50 ms after
    // FormShow. The EditState test keeps this late refresh from overwriting an edit that has begun
    // meanwhile.
    connect(tmrShow, &QTimer::timeout, this, [this] {
        tmrShow->stop();
        if (EditState == 0)
            qryStrategyAfterScroll();
    });

    // Attached only now because the handlers write to txtInfo and the preview edits. Picker
    // already selects an item while the form is being built, when those controls do not exist yet.
    vc_amount_mode->OnChange = [this](QObject*) { vc_amount_modeChange(); };
    vc_amount_distru->OnChange = [this](QObject*) { vc_amount_distruChange(); };
    vc_amount_hangqin->OnChange = [this](QObject*) { vc_amount_hangqinChange(); };
    vc_price_mode->OnChange = [this](QObject*) { vc_price_modeChange(); };
    // clicked is emitted for the user's clicks but not for setChecked, so restoring the saved tick
    // in the constructor does not reload the list. Standard exceptions are shown here because they
    // must not pass through Qt's event loop.
    connect(chk_company, &QCheckBox::clicked, this, [this] {
        try {
            chk_companyClick();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
}

// Clears the price elements before adding them, so a repeated call does not double them. The
// element keys 1 to 16 are what the stored weight text refers to.
void TfrmMESPriceAmount::InitStrategyForm()
{
    bcckrHq->ClearElements();
    for (const char* option :
         {"1|买一价", "2|买二价", "3|买三价", "4|买四价", "5|买五价", "6|卖一价", "7|卖二价", "8|卖三价", "9|卖四价",
          "10|卖五价", "11|涨停价", "12|跌停价", "13|最新价", "14|均价", "15|开盘价", "16|昨收盘"})
        bcckrHq->AddElementText(QString::fromUtf8(option));
    // These controls belong to quantity mode 4 and price modes 2 and 3, while the pickers start on
    // mode 1.
    vc_amount_hangqin->hide();
    vc_price_shanghai->hide();
    vc_price_shenzhen->hide();
    pnlHqPrice->hide();
    UpdatePreview();
}

// Loads the rules and split strategies before the base class shows the form, so that the first row
// displayed finds its rule and its split item.
void TfrmMESPriceAmount::FormShow()
{
    // Select mode lists personal and company strategies; their rules and the split picker
    // are read under the same scope, so that a company strategy shows its rules too.
    if (FormMode == 2)
        ScopeMode = 3;
    ReloadTradeRules();
    FillSplitPicker();
    TfrmMESBase::FormShow();
    // A tick kept from an earlier session is applied as if clicked, which replaces the list just
    // loaded by the personal one. Select mode skips this and hides the box, because it needs the
    // wider scope.
    if (chk_company->isChecked() && FormMode != 2)
        chk_companyClick();
    qryStrategyAfterScroll();
    tmrShow->start();
    RestoreGridLayout(dbgridMes, QStringLiteral("querydesk"), GridLayoutName);
    if (FormMode == 2) {
        chk_company->hide();
        // An id of 0 means that nothing was preselected. Locate only moves the list's cursor; the
        // refresh after it brings the editors to that row.
        if (PreselectedStrategyId != 0 && qryStrategy->Active() && !qryStrategy->IsEmpty())
            qryStrategy->Locate(QStringLiteral("l_strategy_id"), PreselectedStrategyId);
        qryStrategyAfterScroll();
    }
}

// Reads the rules of all strategies matching the list's filter in one query, so that scrolling
// only searches the cached rows. The SQL text has to be set before the filter's values are bound
// to it.
void TfrmMESPriceAmount::LoadStrategyDetail()
{
    kwqryTradeStr->BeginUpdate();
    kwqryTradeStr->Close();
    kwqryTradeStr->SetSQLText(QString::fromLatin1(kRuleSelect) +
                              QStringLiteral("join TSTRATEGYS tsr on tsr.l_strategy_id = t.l_strategy_id where ") +
                              BuildStrategyFilter());
    BindStrategyFilter(*kwqryTradeStr, StrategyType, OperatorNo, CompanyNo, EffectType);
    kwqryTradeStr->Open();
    kwqryTradeStr->EndUpdate();
}

// Refreshes the cached rules of one strategy and leaves the others alone. With id 0, or while the
// cache is not open, it reloads the whole scope instead.
void TfrmMESPriceAmount::ReloadTradeRules(int StrategyId)
{
    if (StrategyId == 0 || !kwqryTradeStr->Active()) {
        LoadStrategyDetail();
        return;
    }
    // The fresh rows are fetched before any cached row is deleted, so if Open throws, the old rows
    // are still there.
    kwqrytemp->Close();
    kwqrytemp->SetSQLText(QString::fromLatin1(kRuleSelect) + QStringLiteral("where t.l_strategy_id = :strategy_id"));
    kwqrytemp->ParamByName(QStringLiteral("strategy_id")).Value = StrategyId;
    kwqrytemp->Open();
    kwqryTradeStr->BeginUpdate();
    // Repeats until Locate finds nothing, since a strategy may have several cached rows. With
    // cached rows for 7, 8 and 8 and a reload of 8, both rows for 8 go and the fetched ones are
    // appended; if none were fetched, 8 ends without a rule.
    while (!kwqryTradeStr->IsEmpty() && kwqryTradeStr->Locate(QStringLiteral("l_strategy_id"), StrategyId))
        kwqryTradeStr->Delete();
    for (kwqrytemp->First(); !kwqrytemp->Eof(); kwqrytemp->Next()) {
        kwqryTradeStr->Append();
        for (const char* f : kRuleFields)
            kwqryTradeStr->FieldByName(QString::fromLatin1(f))
                .SetValue(kwqrytemp->FieldByName(QString::fromLatin1(f)).Value());
        kwqryTradeStr->Post();
    }
    kwqryTradeStr->EndUpdate();
}

// Rebuilds the list from the strategies of type 3, so a strategy with id 12 and number 3 becomes
// "12|name|3". The selection goes back to no splitting, and a caller showing a strategy must set
// the split value again.
void TfrmMESPriceAmount::FillSplitPicker()
{
    TKWQuery q;
    q.SetSyncReq(true);
    OpenStrategyList(q, ScopeMode, QStringLiteral("3"), EffectType, OperatorNo, CompanyNo);
    QStringList items{QStringLiteral("0|无|0")};
    for (q.First(); !q.Eof(); q.Next())
        items << q.FieldByName(QStringLiteral("l_strategy_id")).AsString() + QLatin1Char('|') +
                     q.FieldByName(QStringLiteral("vc_strategy_name")).AsString() + QLatin1Char('|') +
                     q.FieldByName(QStringLiteral("l_strategy_no")).AsString();
    bcEntSplitName->SetItems(items);
    bcEntSplitName->SetItemIndex(0);
}

void TfrmMESPriceAmount::RefreshSplitStrategies()
{
    ReloadTradeRules();
    FillSplitPicker();
    // Puts back the split selection that the refill has reset. It is left out during an edit,
    // because showing the stored row would replace what was typed.
    if (EditState == 0)
        qryStrategyAfterScroll();
}

// Fills the editors from the current head and its cached rule. Returns false only when the list is
// empty; before the form has been shown it does nothing and returns true.
bool TfrmMESPriceAmount::ShowStrategyDetail()
{
    if (!Shown)
        return true;
    if (ListEmpty()) {
        btnModify->setEnabled(false);
        btnDelete->setEnabled(false);
        return false;
    }
    btnModify->setEnabled(true);
    btnDelete->setEnabled(true);
    // Showing a stored row ends any edit state, so a caller that still needs the state must keep
    // it and put it back, as SaveStrategy does.
    EditState = 0;
    ShowCommonDetail();
    const int id = CurrentStrategyId();
    pnlHqPrice->hide();
    if (kwqryTradeStr->Active() && !kwqryTradeStr->IsEmpty() && kwqryTradeStr->Locate(QStringLiteral("l_strategy_id"), id)) {
        const auto text = [this](const char* f) {
            return kwqryTradeStr->FieldByName(QString::fromLatin1(f)).AsString().trimmed();
        };
        const QString priceText = text("vc_price_hangqin");
        const QString split = text("l_splamtstr_id");
        // The quantity mode goes in before the price mode, because price mode 4 is in its picker's
        // list only while the quantity mode is 4.
        vc_amount_mode->SetValue(text("vc_amount_mode"));
        vc_amount_distru->SetValue(text("vc_amount_distru"));
        vc_amount_hangqin->SetValue(text("vc_amount_hangqin"));
        vc_price_mode->SetValue(text("vc_price_mode"));
        vc_price_shanghai->SetValue(text("vc_price_shanghai"));
        vc_price_shenzhen->SetValue(text("vc_price_shenzhen"));
        // The weights matter only to price mode 2. "1|60,13|40," then loads element 1 with 60 and
        // element 13 with 40; with an empty text the panel stays hidden.
        const bool weights = vc_price_mode->GetValue() == u"2" && !priceText.isEmpty();
        if (weights) {
            std::vector<TElementPickerKeyValue> elements;
            for (const auto& [key, weight] : SplitQuotePriceText(priceText))
                elements.emplace_back(key, TElementPickerValueType::epvtInteger, weight);
            bcckrHq->LoadElements(elements);
        }
        pnlHqPrice->setVisible(weights);
        bcEntSplitName->SetValue(split);
    }
    SetDetailReadOnly(true);
    UpdatePreview();
    return true;
}

void TfrmMESPriceAmount::ClearStrategyDetail()
{
    TfrmMESBase::ClearStrategyDetail();
    for (TBaseControl* p :
         {vc_amount_mode, vc_amount_distru, vc_amount_hangqin, vc_price_mode, vc_price_shanghai, vc_price_shenzhen})
        p->SetItemIndex(0);
    bcckrHq->ResetEditors();
    pnlHqPrice->hide();
}

// Leaves out the two preview edits, which are read-only from the start.
void TfrmMESPriceAmount::SetDetailReadOnly(bool Lock)
{
    SetCommonReadOnly(Lock);
    for (TBaseControl* p : {vc_amount_mode, vc_amount_hangqin, vc_amount_distru, vc_price_mode, vc_price_shanghai,
                            vc_price_shenzhen, bcEntSplitName})
        p->SetReadOnly(Lock);
    bcckrHq->SetIsReadOnly(Lock);
}

// Swaps the price mode list and keeps the chosen mode where the new list still has it. Going from
// quantity mode 4 to 1, price mode 2 stays, but price mode 4 is no longer on offer and falls back
// to the first item.
void TfrmMESPriceAmount::SetPriceModeItems(bool WithQuoteLevels)
{
    // Read before SetItems replaces the list that the selection belongs to.
    const QString value = vc_price_mode->GetValue();
    QStringList items = PriceModeItems;
    if (WithQuoteLevels)
        items << kQuoteLevelPrice;
    // An unchanged list needs no rebuilding, and the hint text and panels stay as they are.
    if (vc_price_mode->Items() == items)
        return;
    vc_price_mode->SetItems(items);
    if (value.isEmpty() || (!WithQuoteLevels && value == u"4"))
        vc_price_mode->SetItemIndex(0);
    else
        vc_price_mode->SetValue(value);
    // Called directly so that the market pickers, weight panel and hint follow the mode that is
    // now selected.
    vc_price_modeChange();
}

void TfrmMESPriceAmount::vc_amount_modeChange()
{
    const QString mode = vc_amount_mode->GetValue();
    vc_amount_hangqin->setVisible(mode == u"4");
    // Must come before the hint below: it can run vc_price_modeChange, which writes a price hint
    // to the same memo, and the quantity hint should be the one that remains.
    SetPriceModeItems(mode == u"4");
    static const char* const texts[] = {
        "委托总量为输入数量,委托时需要输入委托总量", "委托总量为所选账户的持仓比例,委托时需要输入持仓比例",
        "委托总量为所选账户的总净值比例,委托时需要输入总净值比例", "委托总量为行情数量比例,委托时需要输入行情数量比例",
        "委托总量为市场成交量的比例,委托时需要输入市场成交量比例"};
    // An empty or non-numeric key converts to 0, falls outside 1 to 5 and leaves the hint
    // unchanged. The texts are indexed from 0, so mode 4 reads entry 3.
    const int m = mode.toInt();
    if (m >= 1 && m <= 5)
        txtInfo->setPlainText(QString::fromUtf8(texts[m - 1]));
    UpdatePreview();
}

void TfrmMESPriceAmount::vc_amount_distruChange()
{
    static const char* const texts[] = {"所选账户平均分配", "按照所选券的持仓比例进行分配", "按照账户的净值比例进行分配",
                                        "按照账户自定义分配比例进行分配,需要在账户策略中设置好分配比例"};
    const int m = vc_amount_distru->GetValue().toInt();
    if (m >= 1 && m <= 4)
        txtInfo->setPlainText(QString::fromUtf8(texts[m - 1]));
}

void TfrmMESPriceAmount::vc_amount_hangqinChange()
{
    // Takes the depth back out of the key: 3 is the opposite side's first 3 levels, and 8 is the
    // own side's, as 8 - 5 = 3.
    const int m = vc_amount_hangqin->GetValue().toInt();
    if (m >= 1 && m <= 5)
        txtInfo->setPlainText(QStringLiteral("行情对手方前%1档总量,委托时需要输入总量比例").arg(m));
    else if (m >= 6 && m <= 10)
        txtInfo->setPlainText(QStringLiteral("行情本方前%1档总量,委托时需要输入总量比例").arg(m - 5));
}

// Shows the inputs the price mode needs: the two market pickers for 3 and the weight panel for 2.
// Modes 1 and 4 need neither.
void TfrmMESPriceAmount::vc_price_modeChange()
{
    const QString mode = vc_price_mode->GetValue();
    vc_price_shanghai->setVisible(mode == u"3");
    vc_price_shenzhen->setVisible(mode == u"3");
    pnlHqPrice->setVisible(mode == u"2");
    if (mode == u"1")
        txtInfo->setPlainText(QStringLiteral("委托时需要输入委托价格"));
    else if (mode == u"2")
        txtInfo->setPlainText(QStringLiteral("委托各种价格占比,按照顺序优先执行对应的价格"));
    else if (mode == u"3")
        txtInfo->setPlainText(QStringLiteral("所有委托按照指定的市价模式进行下达"));
    else if (mode == u"4")
        txtInfo->setPlainText(QStringLiteral("当且仅当数量模式为(4)行情数量百分比时,才能使用该价格模式;"
                                             "该价格模式表示委托按照行情的各个价位下达对应比例的委托数量"));
    UpdatePreview();
}

// Makes the preview look like the order input under this strategy. The modes last shown are
// remembered, so captions and visibility are touched only when a mode has changed.
void TfrmMESPriceAmount::UpdatePreview()
{
    const int amount = vc_amount_mode->GetValue().toInt();
    if (amount != shownAmountMode_) {
        // Indexed by quantity mode minus 1. Mode 1 is entered as a number of shares and the other
        // four as percentages, so mode 2 reads entry 1 and shows the unit "%".
        static const char* const captions[][2] = {
            {"委托总量", "股"}, {"持仓比例", "%"}, {"净值比例", "%"}, {"行情比例", "%"}, {"成交比例", "%"}};
        bcEntAmount->show();
        bcEntAmount->SetUnitVisible(true);
        if (amount >= 1 && amount <= 5) {
            bcEntAmount->SetCaption(QString::fromUtf8(captions[amount - 1][0]));
            bcEntAmount->SetUnitCaption(QString::fromUtf8(captions[amount - 1][1]));
        }
    }
    const int price = vc_price_mode->GetValue().toInt();
    if (price != shownPriceMode_) {
        // Only an absolute price is typed in by the user, so the price edit disappears in the
        // other modes.
        bcEntPrice->setVisible(price == 1);
        bcEntPrice->SetUnitVisible(price == 1);
    }
    shownAmountMode_ = amount;
    shownPriceMode_ = price;
}

// Keeps the elements in the order the picker returns them; that order carries meaning, as the hint
// for price mode 2 says the prices are used in sequence.
QString TfrmMESPriceAmount::BuildQuotePriceText() const
{
    std::vector<TElementPickerKeyValue> elements;
    bcckrHq->GetElements(&elements);
    std::vector<std::pair<QString, QString>> items;
    for (const TElementPickerKeyValue& e : elements)
        items.emplace_back(e.Key, e.Value);
    return JoinQuotePriceText(items);
}

void TfrmMESPriceAmount::btnAddClick()
{
    TfrmMESBase::btnAddClick();
    for (TBcEdit* e : {bcStrategyName, bcMemo, bcStrategyNo})
        e->SetValue(QString());
    SetDetailReadOnly(false);
    // The list stays disabled during the edit so that the user cannot move to another row;
    // btnNoClick and a successful save enable it again.
    dbgridMes->setEnabled(false);
    vc_price_shanghai->hide();
    vc_price_shenzhen->hide();
    vc_amount_hangqin->hide();
    // Hiding the controls does not touch the price list, which still has to match the quantity
    // mode now selected.
    SetPriceModeItems(vc_amount_mode->GetValue() == u"4");
    bcStrategyName->SetFocus();
}

void TfrmMESPriceAmount::btnModifyClick()
{
    TfrmMESBase::btnModifyClick();
    // The base class sets EditState to 2 only if the modification may start; otherwise the editors
    // stay locked and the list usable.
    if (EditState != 2)
        return;
    SetDetailReadOnly(false);
    dbgridMes->setEnabled(false);
    bcStrategyName->SetFocus();
}

void TfrmMESPriceAmount::btnNoClick()
{
    RemovePlaceholder();
    TfrmMESBase::btnNoClick();
    dbgridMes->setEnabled(true);
}

// In select mode the base class handles the confirmation and nothing is saved here. Otherwise a
// failed check or save returns early, leaving the edit open with the entered values.
void TfrmMESPriceAmount::btnYesClick()
{
    if (FormMode == 2) {
        TfrmMESBase::btnYesClick();
        return;
    }
    if (!CheckBeforeConfirm() || !SaveStrategy())
        return;
    EditState = 0;
    btnYes->setEnabled(false);
    dbgridMes->setEnabled(true);
    qryStrategyAfterScroll();
}

bool TfrmMESPriceAmount::CheckBeforeConfirm()
{
    return TfrmMESBase::CheckBeforeConfirm();
}

// Sends head and rule together and, on success, brings list, cache and editors up to date. On
// failure it returns false before any of these are touched.
bool TfrmMESPriceAmount::SaveStrategy()
{
    TSTRATEGYS head;
    FillHead(head);
    head.l_coperator_no = head.l_moperator_no = OperatorNo.trimmed().toInt();
    TTRADESTRATEGY rule;
    // An existing strategy passes on the id of its stored rule, so the record sent refers to that
    // rule. When adding there is none to look up, and the field keeps its default.
    if (EditState != 1 && kwqryTradeStr->Active() && !kwqryTradeStr->IsEmpty() &&
        kwqryTradeStr->Locate(QStringLiteral("l_strategy_id"), head.l_strategy_id))
        rule.l_tradestr_id = int(kwqryTradeStr->FieldByName(QStringLiteral("l_tradestr_id")).AsInteger());
    rule.l_strategy_id = head.l_strategy_id;
    rule.vc_amount_mode = vc_amount_mode->GetValue();
    rule.vc_price_mode = vc_price_mode->GetValue();
    rule.vc_amount_distru = vc_amount_distru->GetValue();
    rule.vc_amount_hangqin = vc_amount_hangqin->GetValue();
    // Only the fields belonging to the chosen price mode are filled, so choices left in hidden
    // pickers are not sent along.
    if (rule.vc_price_mode == u"2")
        rule.vc_price_hangqin = BuildQuotePriceText();
    else if (rule.vc_price_mode == u"3") {
        rule.vc_price_shanghai = vc_price_shanghai->GetValue();
        rule.vc_price_shenzhen = vc_price_shenzhen->GetValue();
    }
    rule.en_amount_max = 0;
    rule.l_splamtstr_id = bcEntSplitName->GetAsInteger();
    FillModelFund(rule);
    int newId = 0;
    // The lambda holds rule by reference, so rule must be complete before the call and outlive it.
    // It writes the rule as a single row of its own dataset.
    if (!CallStrategyService(
            head,
            [&rule](TBizPacker& p) {
                p.AddDataset(QStringLiteral("TTRADESTRATEGY"));
                TObjectRowPacker rows(&p, TTRADESTRATEGY(), 12);
                rows.Put(rule);
            },
            newId))
        return false;
    // Both are fixed before the list is updated. Adding takes the id returned by the service, so a
    // newId of 57 gives 57, while modifying strategy 31 keeps 31.
    const int action = EditState;
    const int id = action == 1 ? newId : head.l_strategy_id;
    UpdateListAfterSave(newId);
    if (action == 1 || action == 2) {
        ReloadTradeRules(id);
        // The guard is up while Locate moves the cursor to the saved row; the explicit
        // ShowStrategyDetail below then displays it once, with the fresh rule.
        afterScrollGuard_ = true;
        if (qryStrategy->Active() && !qryStrategy->IsEmpty())
            qryStrategy->Locate(QStringLiteral("l_strategy_id"), id);
        afterScrollGuard_ = false;
        EditState = 0;
        ShowStrategyDetail();
        // ShowStrategyDetail leaves EditState at 0, so the action is put back for the caller;
        // btnYesClick ends the edit itself afterwards.
        EditState = action;
    }
    dbgridMes->setEnabled(true);
    return true;
}

// Switches between the list of the form's own scope and the personal strategies alone. Any edit in
// progress is cancelled first, because the list under it is about to be replaced.
void TfrmMESPriceAmount::chk_companyClick()
{
    btnNoClick();
    try {
        IniFile ini(SettingsFile());
        ini.writeBool(kSection, QStringLiteral("chk_company"), chk_company->isChecked());
        ini.save();
    } catch (...) {
        // The box is kept for next time; a settings file not written keeps the old value.
    }
    if (!chk_company->isChecked()) {
        LoadStrategies();
        qryStrategyAfterScroll();
        return;
    }
    // Keeps the guard up while the list is reopened, so that the detail is refreshed once, after
    // the new rows are complete.
    afterScrollGuard_ = true;
    qryStrategy->BeginUpdate();
    OpenStrategyList(*qryStrategy, kScopePersonal, StrategyType, EffectType, OperatorNo, CompanyNo);
    qryStrategy->EndUpdate();
    afterScrollGuard_ = false;
    qryStrategyAfterScroll();
}

}  // namespace orders
