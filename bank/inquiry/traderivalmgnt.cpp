/*
 * Builds the counterparty page: a list of counterparties above, the traders of the current one
 * below, and the dialogs that query, add and modify them. The upper list reports a finished load
 * or a change of current row, the page reads L_RIVAL_ID from it, and the trader list reloads under
 * that number. The dialogs tie each control to a column through its help keyword and are run by
 * the Show functions, which return 0 when accepted and -1 otherwise; a list reloads its traders
 * after a 0. A counterparty dialog needs SysRivalId before it is run in modify mode, because its
 * query and its picker both depend on it. Code-to-caption translation for the grids is kept in one
 * place, so the counterparty list and the system list read alike.
 */
#include "bank/inquiry/traderivalmgnt.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/templatepublic.h"

#include <algorithm>

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace bank {

namespace {

// Height in pixels the lower pane gets when the page is first laid out.
constexpr int kLowerPane = 355;
// Least height the lower pane keeps when the splitter is dragged or the pane is expanded again.
constexpr int kLowerPaneMin = 235;

// True while a trader dialog is open; ShowRivalTradersOpt refuses a second one meanwhile. It is
// shared by the whole process, not kept per page.
bool g_traderDialogOpen = false;

// Titles of the counterparty list, put on the grid again after each load because EndBusy hands
// them to TitleColumns.
constexpr TDataGridColumn kRivalColumns[] = {
    {.field = "l_rival_id", .title = "交易对手序号"},
    {.field = "vc_rival_code", .title = "交易对手编号"},
    {.field = "vc_name", .title = "交易对手名称"},
    {.field = "vc_all_name", .title = "交易对手全称"},
    {.field = "vc_market_types", .title = "业务类型"},
    {.field = "c_rival_type", .title = "对手类型"},
    {.field = "c_appraise", .title = "综合评级"},
    {.field = "c_outer_appraise", .title = "外部评级"},
    {.field = "c_inside_appraise", .title = "内部评级"},
    {.field = "l_bank_id", .title = "银行间ID"},
    {.field = "en_capital", .title = "资本金"},
    {.field = "en_total_asset", .title = "总资产"},
    {.field = "en_net_asset", .title = "净资产"},
    {.field = "vc_address", .title = "地址"},
    {.field = "vc_linkman", .title = "联系人"},
    {.field = "vc_phone", .title = "电话"},
    {.field = "vc_fax", .title = "传真"},
    {.field = "vc_summary", .title = "备注"},
    {.field = "c_status", .title = "状态"},
    {.field = "l_bankhead_id", .title = "银行总行"},
    {.field = "vc_bank_account", .title = "中债登托管账号"},
    {.field = "c_trade_class", .title = "对手分类"},
    {.field = "vc_shclearing_account", .title = "上清所托管账号"},
    {.field = "vc_party_code", .title = "银行间机构代码"},
    {.field = "c_chinabond_dvp", .title = "中债登DVP资格"},
    {.field = "c_shclearing_dvp", .title = "上清所DVP资格"},
};
constexpr TDataGridColumn kTraderColumns[] = {
    {.field = "l_rival_id", .title = "交易对手序号"},
    {.field = "vc_trader_id", .title = "交易员ID"},
    {.field = "vc_trader_name", .title = "交易员名称"},
    {.field = "vc_phone", .title = "电话"},
    {.field = "vc_fax", .title = "传真"},
    {.field = "vc_email", .title = "EMail"},
    {.field = "vc_msn", .title = "MSN"},
    {.field = "vc_address", .title = "通讯地址"},
    {.field = "vc_postcode", .title = "邮政编码"},
};

// Formats an amount with thousands separators and two decimals, so "1234567.5" reads 1,234,567.50.
// Text that is not a number, an empty value included, comes back unchanged instead of turning into
// 0.00.
QString Amount(const QString& Value)
{
    bool ok = false;
    const double v = Value.toDouble(&ok);
    return ok ? FormatFloatMask(v, u"#,##0.00") : Value;
}

// Makes an edit tied to a column: Key goes into the help keyword, as a plain column name in the
// edit dialogs and with a mark after a bar in the condition dialog. A MaxLength of 0 sets no limit
// here.
TKwEdit* Edit(QWidget* Parent, const char* Name, const char* Key, int MaxLength, TKwEditKind Kind = TKwEditKind::keString)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetKind(Kind);
    if (MaxLength > 0)
        e->SetMaxLength(MaxLength);
    SetHelpKeyword(e, QString::fromLatin1(Key));
    return e;
}

// Gives a picker its common setup and returns it under its own type, so a caller can go on to
// members that the base control lacks, as Dictionary does with DictionaryNo.
template <typename P>
P* Picker(P* p, const char* Name, const char* Key, const QString& Caption)
{
    p->setObjectName(QString::fromLatin1(Name));
    p->SetCaption(Caption);
    p->setMinimumHeight(24);
    SetHelpKeyword(p, QString::fromLatin1(Key));
    return p;
}

// A picker over a numbered dictionary. The numbers used with it have to match those in
// RivalListText, or the list would show another caption than the one picked in the dialog.
TBcDictionary* Dictionary(QWidget* Parent, const char* Name, const char* Key, const QString& Caption, const char* No)
{
    auto* d = Picker(new TBcDictionary(Parent), Name, Key, Caption);
    d->DictionaryNo = QString::fromLatin1(No);
    return d;
}

// A picker with a fixed list of "code|caption" items. The items are set at once, so a value can be
// set before the first refresh, and the refresh handler holds its own copy because the argument is
// gone by then.
TBaseControl* Fixed(QWidget* Parent, const char* Name, const char* Key, const QString& Caption, const QStringList& Items)
{
    auto* p = Picker(new TBaseControl(Parent), Name, Key, Caption);
    p->OnRefresh = [Items](QObject* s) { static_cast<TBaseControl*>(s)->SetItems(Items); };
    p->SetItems(Items);
    return p;
}

// Titles the dialog by mode: 3 is modify (row 1), 5 is check (row 2), and any other mode, 1
// included, gets the texts for adding (row 0).
void Captions(TfrmBaseMgntOptTemplate& Dialog, int Mode)
{
    const char* const texts[3][3] = {{"新增", "新增交易对手信息", "新增交易对手详细信息"},
                                     {"修改", "修改交易对手信息", "修改交易对手详细信息"},
                                     {"复核", "复核交易对手信息", "复核交易对手的详细信息"}};
    const int i = Mode == 3 ? 1 : Mode == 5 ? 2 : 0;
    Dialog.SetCaption(QString::fromUtf8(texts[i][0]));
    Dialog.lblTitle->setText(QString::fromUtf8(texts[i][1]));
    Dialog.lblTitleDetail->setText(QString::fromUtf8(texts[i][2]));
}

// The channel's counterparties to choose from: the tick first.
const TDataGridColumn kSysRivalColumns[] = {
    {"ISCHECK", kwfield::ftString, 0, "选择", "", 0, true, 0, {}, TColumnNames::None, true},
    {"vc_rival_code", kwfield::ftString, 0, "交易对手编号"},
    {"vc_name", kwfield::ftString, 0, "交易对手名称"},
    {"vc_all_name", kwfield::ftString, 0, "交易对手全称"},
    {"c_rival_type", kwfield::ftString, 0, "对手类型"},
    {"c_outer_appraise", kwfield::ftString, 0, "外部评级"},
    {"c_inside_appraise", kwfield::ftString, 0, "内部评级"},
};

}  // namespace

// ---- shared pieces ----

TDataGridModel* MakeRivalListModel(TKwDataSet* DataSet, QObject* Parent)
{
    // The field name is passed on as it stands and the value is trimmed first, so a code padded
    // with blanks still matches its caption.
    auto* model = new TDataGridModel(DataSet, Parent);
    model->Text = [](int, const QString& Field, const QString& Value) { return RivalListText(Field, Value.trimmed()); };
    return model;
}

// Position of a field, compared without regard to case, or -1 when the data set has no such field.
// With duplicate names the first one wins.
int FieldIndex(TKwDataSet* DataSet, const QString& Name)
{
    for (int i = 0; i < DataSet->FieldCount(); ++i)
        if (DataSet->Fields(i).FieldName().compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The result is compared with a grid column by the click handler, which relies on the grid's
// columns having the same order as the data set's fields.
int TickColumn(TKwDataSet* DataSet)
{
    return FieldIndex(DataSet, QStringLiteral("ISCHECK"));
}

// Writes the tick of the current row, so the caller has to move to the right row first. Posting at
// once leaves no row in edit state when the caller moves on.
void SetTick(TKwDataSet* DataSet, bool On)
{
    DataSet->Edit();
    DataSet->FieldByName(QStringLiteral("ISCHECK")).SetValue(On ? QStringLiteral("1") : QStringLiteral("0"));
    DataSet->Post();
}

// Runs a counting query whose parameters are named p0, p1, p2 and so on: Values[0] goes to :p0,
// Values[1] to :p1. Returns the first column of the first row, or 0 when there is no row.
int CountRows(const QString& Sql, const QVariantList& Values)
{
    TKwDataSet q;
    q.SetSQLText(Sql);
    for (int i = 0; i < Values.size(); ++i)
        q.ParamByName(QStringLiteral("p%1").arg(i)).Value = Values[i];
    q.Open();
    return q.IsEmpty() ? 0 : int(q.Fields(0).AsInteger());
}

// A code other than "1" or "2", the empty one included, gives an empty caption.
QString TradeClassCaption(const QString& Code)
{
    if (Code == QLatin1String("1"))
        return QStringLiteral("外部对手");
    if (Code == QLatin1String("2"))
        return QStringLiteral("内部对手");
    return QString();
}

// The business types a counterparty deals in; the column runs the chosen codes together ("12").
const struct {
    // A single character, since MarketTypesText splits the stored text character by character; a
    // code of two characters could not be told from two codes.
    QChar code;
    const char16_t* caption;
} kMarketTypes[] = {{u'1', u"银行间一级市场业务"}, {u'2', u"银行间二级市场业务"}, {u'3', u"交易所业务"}};

// Translates the codes one character at a time and joins the captions with commas: "12" gives the
// captions of 1 and 2, and "19" gives the caption of 1 followed by a plain 9. An empty text stays
// empty.
QString MarketTypesText(const QString& Codes)
{
    QStringList names;
    for (const QChar c : Codes) {
        const auto* it = std::find_if(std::begin(kMarketTypes), std::end(kMarketTypes),
                                      [c](const auto& t) { return t.code == c; });
        // a code without a caption stays readable as itself
        names << (it == std::end(kMarketTypes) ? QString(c) : QString::fromUtf16(it->caption));
    }
    return names.join(QLatin1Char(','));
}

// Turns a stored value into the text the grids show, chosen by field name. The value has to arrive
// trimmed, since the codes are compared exactly; both callers trim it. A field with no rule here
// is shown as stored.
QString RivalListText(const QString& Field, const QString& Value)
{
    if (IsField(Field, "VC_MARKET_TYPES"))
        return MarketTypesText(Value);
    if (IsField(Field, "C_RIVAL_TYPE"))
        return DictionaryName(40388, Value, TNameFallback::Code);
    if (IsField(Field, "C_APPRAISE") || IsField(Field, "C_OUTER_APPRAISE"))
        return DictionaryName(110000, Value, TNameFallback::Code);
    if (IsField(Field, "C_INSIDE_APPRAISE"))
        return DictionaryName(110001, Value, TNameFallback::Code);
    if (IsField(Field, "C_TRADE_CLASS"))
        return TradeClassCaption(Value);
    // Three outcomes here: "1" and "0" have captions, and anything else, such as a value never
    // filled in, shows blank.
    if (IsField(Field, "C_CHINABOND_DVP"))
        return Value == QLatin1String("1")   ? QStringLiteral("有")
               : Value == QLatin1String("0") ? QStringLiteral("无")
                                             : QString();
    // Two outcomes: text that is not the number 1, an empty value included, counts as 0 and shows
    // as not having it. The status below works the same way.
    if (IsField(Field, "C_SHCLEARING_DVP"))
        return Value.toInt() == 1 ? QStringLiteral("有") : QStringLiteral("无");
    if (IsField(Field, "C_STATUS"))
        return Value.toInt() == 1 ? QStringLiteral("有效") : QStringLiteral("无效");
    // An id left 0 is stored as minus the counterparty's number: it has no interbank id.
    if (IsField(Field, "L_BANK_ID"))
        return Value.toLongLong() < 0 ? QString() : Value;
    // This prefix test is case-sensitive, so amounts are formatted when the name comes in upper
    // case; the counterparty list converts it before calling.
    if (Field.startsWith(QLatin1String("EN_")))
        return Amount(Value);
    return Value;
}

// ---- the two-pane layout ----

TRivalSplitPane::TRivalSplitPane(QWidget* Parent) : QWidget(Parent)
{
    // The zero margins of both layouts matter: they make the splitter start at the top left corner
    // of pnlALL, so PlaceButtons can use splitter coordinates for buttons that are children of
    // pnlALL.
    setObjectName(QStringLiteral("pnlRivalPane"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    pnlALL = new TPanel(this);
    pnlALL->setObjectName(QStringLiteral("pnlALL"));
    box->addWidget(pnlALL);
    auto* all = new QVBoxLayout(pnlALL);
    all->setContentsMargins(0, 0, 0, 0);
    spl = new QSplitter(Qt::Vertical, pnlALL);
    spl->setObjectName(QStringLiteral("spl"));
    // Dragging cannot shrink a pane to nothing; hiding the lower pane is left to the arrow button,
    // which also swaps in the button that brings it back.
    spl->setChildrenCollapsible(false);
    all->addWidget(spl);
    pnlTop = new TPanel(spl);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlClient = new TPanel(spl);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    // Both panels already belong to the splitter through their parent. Adding a widget it holds
    // moves that widget to the end, so after these two calls the upper panel comes first and the
    // client panel second.
    spl->addWidget(pnlTop);
    spl->addWidget(pnlClient);
    // The buttons are in no layout: they float over the splitter handle as children of pnlALL, so
    // PlaceButtons must run after each change of the panes.
    const auto arrow = [this](const char* name, const char* text, Qt::ArrowType type) {
        auto* b = new QToolButton(pnlALL);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(text));
        b->setText(QString::fromUtf8(text));
        b->setArrowType(type);
        b->setFixedSize(48, 10);
        return b;
    };
    btnCollapse = arrow("btnCollapse", "关闭菜单栏", Qt::DownArrow);
    btnExpand = arrow("btnExpand", "展开菜单栏", Qt::UpArrow);
    btnExpand->hide();
    connect(btnCollapse, &QToolButton::clicked, this, &TRivalSplitPane::Collapse);
    connect(btnExpand, &QToolButton::clicked, this, &TRivalSplitPane::Expand);
    connect(spl, &QSplitter::splitterMoved, this, &TRivalSplitPane::SplitterMoved);
}

// Acts on the first show made by the program. Spontaneous shows come from the window system, for
// instance when a minimised window is restored, and must not reset sizes the user has dragged.
void TRivalSplitPane::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    if (shown_ || Event->spontaneous())
        return;
    shown_ = true;
    sized_ = false;
    btnExpand->hide();
    btnCollapse->show();
    SizePanes();
}

// Each resize gives SizePanes another try until it has succeeded once; from then on only the
// buttons follow and the split is left to the splitter.
void TRivalSplitPane::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    SizePanes();
    PlaceButtons();
}

// The first size the shown pane gets is the one the upper list is measured against; a pane
// shown before its window is laid out waits for it.
void TRivalSplitPane::SizePanes()
{
    // Waits until the pane is shown and tall enough to leave the upper list some room beside the
    // lower pane's 355 pixels. Once sized_ is set the split is not imposed again, so a dragged
    // position survives later resizes.
    if (!shown_ || sized_ || pnlALL->height() <= kLowerPane + spl->handleWidth())
        return;
    sized_ = true;
    // The handle takes part of the height, so it is left out of what the panes share: at 605 with
    // a handle of 5, whole is 600 and the split is 245 above and 355 below.
    const int whole = pnlALL->height() - spl->handleWidth();
    spl->setSizes({whole - kLowerPane, kLowerPane});
    PlaceButtons();
}

// Pushes the handle back when the lower pane was dragged below its minimum: with 600 to share and
// 100 left below, the split becomes 365 and 235. setSizes does not emit splitterMoved, so this
// slot does not call itself.
void TRivalSplitPane::SplitterMoved()
{
    // A collapsed lower pane is hidden and is not measured, or it would be given space while it
    // should stay closed.
    if (pnlClient->isVisible() && pnlClient->height() < kLowerPaneMin) {
        const int whole = pnlALL->height() - spl->handleWidth();
        spl->setSizes({qMax(0, whole - kLowerPaneMin), kLowerPaneMin});
    }
    PlaceButtons();
}

// Centres both buttons on the border under the upper panel. The hidden one is moved too, so it is
// in place when it is shown.
void TRivalSplitPane::PlaceButtons()
{
    // bottom() is the last row inside the rectangle, so one more gives the first row below it. An
    // upper panel 245 high puts y at 245, and a button 10 high starts at 240; the bound of 0 keeps
    // it inside when the upper panel is very low.
    const int y = pnlTop->geometry().bottom() + 1;
    for (QToolButton* b : {btnCollapse, btnExpand}) {
        b->move((pnlALL->width() - b->width()) / 2, qMax(0, y - b->height() / 2));
        // A sibling may cover the button, since the splitter fills the same panel; raising keeps
        // the button visible and clickable.
        b->raise();
    }
}

// Hides the lower pane, upon which the splitter gives its room to the upper one, and swaps the two
// arrows so that exactly one is offered.
void TRivalSplitPane::Collapse()
{
    pnlClient->hide();
    btnCollapse->hide();
    btnExpand->show();
    PlaceButtons();
}

// Shows the lower pane at the height it has, but at least 235: with 600 to share and a height of
// 355 the split is 245 and 355, and with a height of 100 it is 365 and 235. The pane is shown
// before its height is read.
void TRivalSplitPane::Expand()
{
    pnlClient->show();
    const int whole = pnlALL->height() - spl->handleWidth();
    spl->setSizes({qMax(0, whole - qMax(pnlClient->height(), kLowerPaneMin)), qMax(pnlClient->height(), kLowerPaneMin)});
    btnExpand->hide();
    btnCollapse->show();
    PlaceButtons();
}

// ---- the counterparty list ----

TfrmTradeRivalFrame::TfrmTradeRivalFrame(QWidget* Parent) : TfmBaseMgntTemplateFrame(Parent)
{
    setObjectName(QStringLiteral("frmTradeRivalFrame"));
    SetCaption(QStringLiteral("交易对手设置"));
    FormCreate();
    // The name is put in upper case for the amount rule in RivalListText, which tests for a prefix
    // in capitals.
    dsInfo->Text = [](int, const QString& Field, const QString& Value) {
        return RivalListText(Field.toUpper(), Value.trimmed());
    };
}

void TfrmTradeRivalFrame::InitTemplate()
{
    TfmBaseMgntTemplateFrame::InitTemplate();
    // The two names are handed on to the edit dialog, which passes them to ShowOperate; the two
    // functions registered below are the condition dialog and that edit dialog.
    QueryName = QStringLiteral("TradeRival001");
    TableName = QStringLiteral("TTRADERIVAL");
    SetFormFunctions(ShowTradeRivalQry, ShowTradeRivalOpt);
}

void TfrmTradeRivalFrame::InitControls()
{
    TfmBaseMgntTemplateFrame::InitControls();
    AddKeyField(QStringLiteral("L_RIVAL_ID"));
}

// Runs at the end of a load. The base finishes first, then the titles go on, and OnLoaded comes
// last so that the page reads the current row from a list that is complete. OnLoaded may be unset.
void TfrmTradeRivalFrame::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    TitleColumns(dsInfo, dbgridEhInfo, kRivalColumns);
    if (OnLoaded)
        OnLoaded();
}

// Loads the list on the first show made by the program; later shows keep what is there.
void TfrmTradeRivalFrame::showEvent(QShowEvent* Event)
{
    TfmBaseMgntTemplateFrame::showEvent(Event);
    if (shown_ || Event->spontaneous())
        return;
    shown_ = true;
    for (TKwButton* b : {btnAdd, btnUpdate, btnDelete})
        b->show();
    // What a click on 查询 does, without the refresh pacing a click right after the shell's own
    // load would run into.
    try {
        // An error must not leave an event handler, because Qt does not support exceptions passing
        // through its event loop; it is shown in a box instead.
        RefreshKeepPosition();
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

// ---- the trader list ----

TfrmRivalTradersFrame::TfrmRivalTradersFrame(QWidget* Parent) : TfmBaseMgntTemplateFrame(Parent)
{
    setObjectName(QStringLiteral("frmRivalTradersFrame"));
    SetCaption(QStringLiteral("交易对手交易员设置"));
    FormCreate();
    // The list follows the counterparty above only.
    for (TKwButton* b : {btnQuery, btnRefresh})
        b->hide();
    // Removes every receiver of the two clicks, so that the handlers connected below are the ones
    // that answer. It has to come before those connections, or it would cut them as well.
    for (TKwButton* b : {btnAdd, btnUpdate})
        disconnect(b, &QPushButton::clicked, nullptr, nullptr);
    // Connects a button to a member function and shows a KwError in a box, since an exception must
    // not pass out of a slot into Qt. The lambda copies the member pointer, because the parameter
    // is gone when the click comes.
    const auto on = [this](TKwButton* b, void (TfrmRivalTradersFrame::*fn)()) {
        connect(b, &QPushButton::clicked, this, [this, fn] {
            try {
                (this->*fn)();
            } catch (const KwError& e) {
                ShowErrorBox(e.message());
            }
        });
    };
    on(btnAdd, &TfrmRivalTradersFrame::btnAddClick);
    on(btnUpdate, &TfrmRivalTradersFrame::btnUpdateClick);
}

void TfrmRivalTradersFrame::InitTemplate()
{
    QueryName = QStringLiteral("RivalTraders001");
    TableName = QStringLiteral("TRIVALTRADER");
    // No dialogs are registered: this list has no condition dialog, and its edit dialog needs the
    // counterparty's number as an extra argument, which btnAddClick and btnUpdateClick supply
    // themselves.
    SetFormFunctions(nullptr, nullptr);
}

void TfrmRivalTradersFrame::InitControls()
{
    TfmBaseMgntTemplateFrame::InitControls();
    // The key has two parts: the counterparty's number together with the trader's ID.
    AddKeyField(QStringLiteral("L_RIVAL_ID"));
    AddKeyField(QStringLiteral("VC_TRADER_ID"));
}

void TfrmRivalTradersFrame::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    TitleColumns(dsInfo, dbgridEhInfo, kTraderColumns);
}

// Switches the list to another counterparty and reloads it. The same number again returns at once,
// so the page may call this on every row change and every load without causing extra queries. For
// 17 the condition is "L_RIVAL_ID=17".
void TfrmRivalTradersFrame::SetRivalId(int Value)
{
    if (Value == rivalId_)
        return;
    rivalId_ = Value;
    OfficialCondition = QStringLiteral("L_RIVAL_ID=") + QString::number(Value);
    queryInfo->SetQueryCondition(OfficialCondition);
    RefreshKeepPosition();
}

// Adds a trader under the current counterparty; with none chosen, which is number 0, it asks for
// one and opens nothing. The dialog may write to the saved keys, and they are restored whatever
// the answer, before a reload that follows an accepted dialog.
void TfrmRivalTradersFrame::btnAddClick()
{
    if (rivalId_ <= 0) {
        ShowMessageBox(QStringLiteral("请先设置交易对手"), QStringLiteral("提示"));
        return;
    }
    SaveCurrentKeys();
    const int answer = ShowRivalTradersOpt(QueryName, TableName, SavedKeyFields, rivalId_, 1, queryInfo);
    RestoreSavedKeys();
    if (answer == 0)
        RefreshKeepPosition();
}

// Modifies the current trader in mode 3. With a closed or empty list there is no row to modify and
// the click does nothing; the list is reloaded when the dialog returns 0.
void TfrmRivalTradersFrame::btnUpdateClick()
{
    SaveCurrentKeys();
    if (!queryInfo->Active() || queryInfo->IsEmpty())
        return;
    if (ShowRivalTradersOpt(QueryName, TableName, SavedKeyFields, rivalId_, 3, queryInfo) == 0)
        RefreshKeepPosition();
}

// ---- the page ----

TfrmTradeRivalMgntFrame::TfrmTradeRivalMgntFrame(QWidget* Parent) : TKwForm(Parent)
{
    setObjectName(QStringLiteral("frmTradeRivalMgntFrame"));
    SetCaption(QStringLiteral("交易对手"));
    auto* box = new QVBoxLayout(Client());
    box->setContentsMargins(0, 0, 0, 0);
    pane = new TRivalSplitPane(Client());
    box->addWidget(pane);
    fmRival = new TfrmTradeRivalFrame(this);
    fmTraders = new TfrmRivalTradersFrame(this);
    EmbedFormInTab(fmRival, pane->pnlTop);
    EmbedFormInTab(fmTraders, pane->pnlClient);
    // Number 0 stands for no counterparty: an empty upper list passes it as well, and adding a
    // trader is refused under it.
    fmTraders->SetRivalId(0);
    // Two routes lead to the trader list: a change of the current row, and the end of a load. Both
    // end in RivalListChanged, and SetRivalId drops the call that brings no new number.
    connect(fmRival->queryInfo, &TKwDataSet::CurrentChanged, this, [this] { RivalListScrolled(); });
    fmRival->OnLoaded = [this] { RivalListChanged(); };
}

// Passes the current counterparty's number down, or 0 when the list is empty, so that no traders
// of an earlier counterparty stay on screen. A query that is not open leaves the trader list as it
// is.
void TfrmTradeRivalMgntFrame::RivalListChanged()
{
    TKWQuery* rivals = fmRival->queryInfo;
    if (!rivals->Active())
        return;
    const int id = rivals->IsEmpty() ? 0 : int(rivals->FieldByName(QStringLiteral("L_RIVAL_ID")).AsInteger());
    fmTraders->SetRivalId(id);
}

// Row changes during a load are ignored, since the current row is not settled and each would
// reload the traders. OnLoaded passes the final row on once the load has ended.
void TfrmTradeRivalMgntFrame::RivalListScrolled()
{
    if (!fmRival->QueryIdle)
        return;
    RivalListChanged();
}

// ---- the condition dialog ----

TfrmTradeRivalQry::TfrmTradeRivalQry(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmTradeRivalQry"));
    SetCaption(QStringLiteral("交易对手查询"));
    resize(460, 420);
    lblTitle->setText(QStringLiteral("交易对手查询"));
    lblTitleDetail->setText(QStringLiteral("交易对手查询条件"));
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(16, 8, 16, 8);
    // The edits and pickers name their column in the keyword, followed by a bar and a mark; the
    // business types carry "<" where the others carry ">".
    edtCode = Edit(pnlCtl, "edtCode", "vc_rival_code|>", 32);
    form->addRow(QStringLiteral("交易对手编号"), edtCode);
    edtName = Edit(pnlCtl, "edtName", "vc_name|>", 100);
    form->addRow(QStringLiteral("交易对手名称"), edtName);
    kwchkMarketTypes = Fixed(pnlCtl, "kwchkMarketTypes", "vc_market_types|<", QStringLiteral("业务类型"),
                             {QStringLiteral("1|银行间一级市场业务"), QStringLiteral("2|银行间二级市场业务")});
    fmType = Dictionary(pnlCtl, "fmType", "c_rival_type|>", QStringLiteral("对手类型"), "40388");
    fmOutsideAppraise = Dictionary(pnlCtl, "fmOutsideAppraise", "c_outer_appraise|>", QStringLiteral("外部评级"), "110000");
    fmInsideAppraise = Dictionary(pnlCtl, "fmInsideAppraise", "c_inside_appraise|>", QStringLiteral("内部评级"), "110001");
    fmAppraise = Dictionary(pnlCtl, "fmAppraise", "c_appraise|>", QStringLiteral("综合评级"), "110000");
    const QStringList flags{QStringLiteral("0|无"), QStringLiteral("1|有")};
    cbxCBisDVP = Fixed(pnlCtl, "cbxCBisDVP", "C_CHINABOND_DVP|>", QStringLiteral("中债登DVP资格"), flags);
    cbxcbxSCisDVP = Fixed(pnlCtl, "cbxcbxSCisDVP", "C_SHCLEARING_DVP|>", QStringLiteral("上清所DVP资格"), flags);
    cbbTradeClass = Fixed(pnlCtl, "cbbTradeClass", "c_trade_class|>", QStringLiteral("对手分类"),
                          {QStringLiteral("1|外部对手"), QStringLiteral("2|内部对手")});
    // The casts are needed because a braced list in a loop must have one element type, and the
    // dictionary pickers are of a derived class.
    for (TBaseControl* p : {kwchkMarketTypes, static_cast<TBaseControl*>(fmType),
                            static_cast<TBaseControl*>(fmOutsideAppraise), static_cast<TBaseControl*>(fmInsideAppraise),
                            static_cast<TBaseControl*>(fmAppraise), cbxCBisDVP, cbxcbxSCisDVP, cbbTradeClass}) {
        p->SetMultiSelect(true);
        // Added without a label, because a picker shows its own caption, unlike the two edits
        // above.
        form->addRow(p);
    }
    FormCreate();
}

int ShowTradeRivalQry(const QString& Unused, TConditionPacket& Rows, int PageKind)
{
    // Translates the form's answer into the convention of the edit dialogs: 1 becomes 0, anything
    // else becomes -1. The conditions go back through Rows, as the dialog itself is gone after the
    // return.
    TfrmTradeRivalQry dialog;
    return ShowQueryConditionForm(&dialog, Unused, Rows, PageKind) == 1 ? 0 : -1;
}

// ---- the counterparty dialog ----

TfrmTradeRivalOpt::TfrmTradeRivalOpt(QWidget* Parent) : TfrmBaseMgntOptTemplate(Parent)
{
    setupUi();
    FormCreate();
}

// Builds the upper tab with the system counterparties to choose from and, below it, the fields of
// the record. The order of the calls to place is the order on screen.
void TfrmTradeRivalOpt::setupUi()
{
    setObjectName(QStringLiteral("frmTradeRivalOpt"));
    resize(860, 640);
    auto* outer = new QVBoxLayout(pnlCtl);
    outer->setContentsMargins(8, 4, 8, 4);

    pgcRival = new TPageControl(pnlCtl);
    pgcRival->setObjectName(QStringLiteral("pgcRival"));
    pnl1 = new TPanel(pgcRival);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pgcRival->addTab(pnl1, QStringLiteral("系统交易对手"));
    auto* top = new QVBoxLayout(pnl1);
    top->setContentsMargins(4, 4, 4, 4);
    auto* filter = new QHBoxLayout;
    bcdt1 = new TKwEdit(pnl1);
    bcdt1->setObjectName(QStringLiteral("bcdt1"));
    bcdt1->SetKind(TKwEditKind::keString);
    btnQuery = new TKwButton(QStringLiteral("查询"), pnl1);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    // Keeps Enter from pressing this button in the dialog, where a push button could otherwise
    // become the default one.
    btnQuery->setAutoDefault(false);
    filter->addWidget(new QLabel(QStringLiteral("交易对手名称"), pnl1));
    filter->addWidget(bcdt1, 1);
    filter->addWidget(btnQuery);
    top->addLayout(filter);
    kwqryRival = new TKWQuery(this);
    kwqryRival->setObjectName(QStringLiteral("kwqryRival"));
    dsRival = MakeRivalListModel(kwqryRival, this);
    dbgrdEhRival = MakeDataGrid(pnl1, QStringLiteral("dbgrdEhRival"),
                                {.model = dsRival, .rowHeader = true, .rowHeight = 22});
    InstallColumns(dbgrdEhRival, dsRival, kSysRivalColumns);
    ArrangeColumns(dbgrdEhRival, kSysRivalColumns, TOtherFields::Offered);
    top->addWidget(dbgrdEhRival, 1);
    outer->addWidget(pgcRival, 1);

    pnlCfg = new TPanel(pnlCtl);
    pnlCfg->setObjectName(QStringLiteral("pnlCfg"));
    outer->addWidget(pnlCfg);
    auto* grid = new QGridLayout(pnlCfg);
    grid->setContentsMargins(4, 4, 4, 4);
    int at = 0;
    // Fills the grid with three label and control pairs to a row. With at = 4, row is 1 and col is
    // 2, so the label goes to column 2 and the control to column 3. A picker passes no caption,
    // since it has its own, and its label cell stays empty.
    const auto place = [&](QWidget* w, const QString& caption = QString()) {
        const int row = at / 3, col = (at % 3) * 2;
        if (!caption.isEmpty())
            grid->addWidget(new QLabel(caption, pnlCfg), row, col);
        grid->addWidget(w, row, col + 1);
        ++at;
    };
    edtID = Edit(pnlCfg, "edtID", "L_RIVAL_ID", 0);
    place(edtID, QStringLiteral("交易对手序号"));
    edtCode = Edit(pnlCfg, "edtCode", "VC_RIVAL_CODE", 32);
    place(edtCode, QStringLiteral("交易对手编号"));
    edtName = Edit(pnlCfg, "edtName", "VC_NAME", 100);
    edtName->AllowEmpty = false;
    place(edtName, QStringLiteral("交易对手名称"));
    edtFullName = Edit(pnlCfg, "edtFullName", "VC_ALL_NAME", 256);
    place(edtFullName, QStringLiteral("交易对手全称"));
    kwchkMarketTypes = Fixed(
        pnlCfg, "kwchkMarketTypes", "VC_MARKET_TYPES", QStringLiteral("业务类型"),
        {QStringLiteral("1|银行间一级市场业务"), QStringLiteral("2|银行间二级市场业务"), QStringLiteral("3|交易所业务")});
    kwchkMarketTypes->SetMultiSelect(true);
    // The codes are kept without a separator, as in "12", which is the form MarketTypesText takes
    // apart for the list.
    kwchkMarketTypes->SetHaveSplitChar(false);
    kwchkMarketTypes->SetValue(QStringLiteral("2"));
    place(kwchkMarketTypes);
    fmType = Dictionary(pnlCfg, "fmType", "C_RIVAL_TYPE", QStringLiteral("对手类型"), "40388");
    fmType->setToolTip(QStringLiteral("交易对手类型为银行类时，允许维护银行总行"));
    // Ties the bank head office to the type: fmTypeChange opens that picker for type "1" and
    // clears and locks it for any other.
    fmType->OnChange = [this](QObject*) { fmTypeChange(); };
    place(fmType);
    fmAppraise = Dictionary(pnlCfg, "fmAppraise", "C_APPRAISE", QStringLiteral("综合评级"), "110000");
    place(fmAppraise);
    fmOutsideAppraise = Dictionary(pnlCfg, "fmOutsideAppraise", "C_OUTER_APPRAISE", QStringLiteral("外部评级"), "110000");
    place(fmOutsideAppraise);
    fmInsideAppraise = Dictionary(pnlCfg, "fmInsideAppraise", "C_INSIDE_APPRAISE", QStringLiteral("内部评级"), "110001");
    place(fmInsideAppraise);
    edtTradeBankID = Edit(pnlCfg, "edtTradeBankID", "L_BANK_ID", 0, TKwEditKind::keInteger);
    // Negative numbers are allowed because an ID left at 0 is stored as minus the counterparty's
    // number, and modifying such a record loads that value into the edit again.
    edtTradeBankID->SetMin(-1000000000);
    edtTradeBankID->SetMax(1000000000);
    edtTradeBankID->SetValueText(QStringLiteral("0"));
    edtTradeBankID->setToolTip(QStringLiteral("银行间ID输入0表示由系统自动赋值"));
    place(edtTradeBankID, QStringLiteral("银行间ID"));
    edtcapital = Edit(pnlCfg, "edtcapital", "EN_CAPITAL", 16, TKwEditKind::keNumeric);
    edtcapital->SetNumericPrec(2);
    place(edtcapital, QStringLiteral("资本金"));
    edttotalasset = Edit(pnlCfg, "edttotalasset", "EN_TOTAL_ASSET", 17, TKwEditKind::keNumeric);
    edttotalasset->SetNumericPrec(2);
    place(edttotalasset, QStringLiteral("总资产"));
    edtnetasset = Edit(pnlCfg, "edtnetasset", "EN_NET_ASSET", 17, TKwEditKind::keNumeric);
    edtnetasset->SetNumericPrec(2);
    place(edtnetasset, QStringLiteral("净资产"));
    edtAddress = Edit(pnlCfg, "edtAddress", "VC_ADDRESS", 128);
    place(edtAddress, QStringLiteral("地址"));
    edtLinkman = Edit(pnlCfg, "edtLinkman", "VC_LINKMAN", 16);
    place(edtLinkman, QStringLiteral("联系人"));
    edtPhone = Edit(pnlCfg, "edtPhone", "VC_PHONE", 32);
    place(edtPhone, QStringLiteral("电话"));
    edtFax = Edit(pnlCfg, "edtFax", "VC_FAX", 32);
    place(edtFax, QStringLiteral("传真"));
    edtRemark = Edit(pnlCfg, "edtRemark", "VC_SUMMARY", 128);
    place(edtRemark, QStringLiteral("备注"));
    // The items are read from tbankinfo on refresh and not when the dialog is built. Each has
    // three parts, such as "number|name|bank code", and the first part is the code behind the
    // choice.
    fmdicbankhead = Picker(new TBaseControl(pnlCfg), "fmdicbankhead", "L_BANKHEAD_ID", QStringLiteral("银行总行"));
    fmdicbankhead->OnRefresh = [](QObject* s) {
        TKwDataSet q;
        q.SetSQLText(QStringLiteral("select l_bank_no, vc_bank_name, vc_bank_no from tbankinfo "
                                    "order by vc_bank_name, vc_bank_no, l_bank_no"));
        q.Open();
        QStringList items;
        for (q.First(); !q.Eof(); q.Next())
            items << q.Fields(0).AsString() + QLatin1Char('|') + q.Fields(1).AsString() + QLatin1Char('|') +
                         q.Fields(2).AsString();
        static_cast<TBaseControl*>(s)->SetItems(items);
    };
    place(fmdicbankhead);
    edtBankAccount = Edit(pnlCfg, "edtBankAccount", "VC_BANK_ACCOUNT", 11);
    place(edtBankAccount, QStringLiteral(" 银行间托管帐号"));
    cbbTradeClass = Fixed(pnlCfg, "cbbTradeClass", "C_TRADE_CLASS", QStringLiteral("对手分类"),
                          {QStringLiteral("1|外部对手"), QStringLiteral("2|内部对手")});
    cbbTradeClass->SetValue(QStringLiteral("1"));
    cbbTradeClass->SetEnabled(false);
    // Set after the default value, so that default does not run the handler. The picker is
    // disabled, so the class is changed by filling the controls and not by the user.
    cbbTradeClass->OnChange = [this](QObject*) { cbbTradeClassChange(); };
    place(cbbTradeClass);
    edtSHClearAcount = Edit(pnlCfg, "edtSHClearAcount", "VC_SHCLEARING_ACCOUNT", 30);
    place(edtSHClearAcount, QStringLiteral("上清所托管账号"));
    edtPartyCode = Edit(pnlCfg, "edtPartyCode", "VC_PARTY_CODE", 30);
    place(edtPartyCode, QStringLiteral("银行间机构代码"));
    const QStringList flags{QStringLiteral("0|无"), QStringLiteral("1|有")};
    cbxCBisDVP = Fixed(pnlCfg, "cbxCBisDVP", "C_CHINABOND_DVP", QStringLiteral("中债登DVP资格"), flags);
    place(cbxCBisDVP);
    cbxcbxSCisDVP = Fixed(pnlCfg, "cbxcbxSCisDVP", "C_SHCLEARING_DVP", QStringLiteral("上清所DVP资格"), flags);
    place(cbxcbxSCisDVP);
    bscntrlL_SYS_RIVALID = Picker(new TBaseControl(pnlCfg), "bscntrlL_SYS_RIVALID", "L_SYS_RIVALID",
                                  QStringLiteral("系统交易对手"));
    bscntrlL_SYS_RIVALID->AllowEmpty = false;
    // Read-only because its value comes from ticking a row in the grid, or from SysRivalId when
    // modifying. It still has to be filled, which btnOkClick checks.
    bscntrlL_SYS_RIVALID->SetReadOnly(true);
    place(bscntrlL_SYS_RIVALID);
    bcdtC_STATUS = Edit(pnlCfg, "bcdtC_STATUS", "C_STATUS", 1);
    // The status and the company number have no place in the grid and are hidden; they are
    // controls so that their values go through the same column keywords as the rest. New records
    // start with status "1", which the list shows as valid.
    bcdtC_STATUS->SetValueText(QStringLiteral("1"));
    bcdtC_STATUS->hide();
    bcdtL_COMPANY_NO = Edit(pnlCfg, "bcdtL_COMPANY_NO", "L_COMPANY_NO", 0);
    bcdtL_COMPANY_NO->hide();

    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    // A click counts in the tick column alone, so looking through the other columns does not
    // change the choice; activating a row chooses it from any column.
    connect(dbgrdEhRival, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == TickColumn(kwqryRival))
            ChooseSysRival(index.row());
    });
    // The keyboard user ticks with Space.
    connect(dbgrdEhRival, &QTableView::activated, this, [this](const QModelIndex& index) { ChooseSysRival(index.row()); });
}

// Loads the system counterparties that the channels of the company's funds offer. When SysRivalId
// is set, the query is narrowed to that one row.
void TfrmTradeRivalOpt::BeforeInit()
{
    bcdtL_COMPANY_NO->SetValueText(QString::number(LoginCompanyNo()));
    // One counterparty can be reached through several funds and channels, so the join repeats it
    // and distinct is needed. ISCHECK is a constant '0' column: it gives each row a tick that
    // SetTick can change in the data set, without a column in the table.
    QString sql = QStringLiteral(
        "select distinct t.*, '0' ISCHECK from tsystraderival t, tchannelbtraderival a, tfundinfo f "
        "where a.l_rival_id = t.l_rival_id and a.l_serial_no = f.l_securities_branch and f.l_company_no = :company");
    if (!SysRivalId.isEmpty())
        sql += QStringLiteral(" and t.l_rival_id = :chosen");
    sql += QStringLiteral(" order by t.l_rival_id");
    kwqryRival->Close();
    kwqryRival->SetSQLText(sql);
    kwqryRival->ParamByName(QStringLiteral("company")).Value = LoginCompanyNo();
    if (!SysRivalId.isEmpty())
        kwqryRival->ParamByName(QStringLiteral("chosen")).Value = SysRivalId.toLongLong();
    kwqryRival->Open();
    // Without rows there is nothing to choose: the user is told, and the picker's items are
    // emptied so that none from an earlier load remain.
    if (kwqryRival->IsEmpty()) {
        ShowMessageBox(QStringLiteral("当前公司的交易通道上未维护交易对手，请与运维人员联系"), QStringLiteral("提示"));
        bscntrlL_SYS_RIVALID->SetItems({});
        return;
    }
    QStringList items;
    // The columns are looked up once, and the loop reads cells by row number, so the current row
    // does not move while the items are built.
    const int id = FieldIndex(kwqryRival, QStringLiteral("L_RIVAL_ID"));
    const int name = FieldIndex(kwqryRival, QStringLiteral("VC_NAME"));
    for (int r = 0; r < kwqryRival->RecordCount(); ++r)
        items << kwqryRival->TextAt(r, id).trimmed() + QLatin1Char('|') + kwqryRival->TextAt(r, name).trimmed();
    // The items go in before the value, so the picker can find the name that belongs to the
    // number.
    bscntrlL_SYS_RIVALID->SetItems(items);
    if (!SysRivalId.isEmpty())
        bscntrlL_SYS_RIVALID->SetValue(SysRivalId);
}

// Runs the base first and then shapes the dialog by mode: for adding, the grid is open for a
// choice; in the other modes the system counterparty is fixed and the whole tab is taken away.
bool TfrmTradeRivalOpt::InitDialog(TKwDataSet* DataSet)
{
    const bool one = TfrmBaseMgntOptTemplate::InitDialog(DataSet);
    edtID->setEnabled(false);
    if (Mode == 1) {
        // A placeholder text, not a number; btnOkClick replaces it with the next value of the
        // sequence.
        edtID->SetValueText(QStringLiteral("自动生成"));
        dbgrdEhRival->setEnabled(true);
        TrySetFocus(dbgrdEhRival);
    } else {
        dbgrdEhRival->setEnabled(false);
        pgcRival->hide();
        // The height is read before it is set to 0, so the dialog can shrink by exactly the room
        // the tab took and the fields below do not spread out.
        const int h = pnl1->height();
        pnl1->setFixedHeight(0);
        resize(width(), height() - h);
        if (!SysRivalId.isEmpty())
            bscntrlL_SYS_RIVALID->SetValue(SysRivalId);
    }
    // Called directly as well, so that the code of an internal counterparty is locked even if
    // filling the class raised no change.
    cbbTradeClassChange();
    return one;
}

// Makes a row the chosen system counterparty: ticks it, copies its data into the fields and
// removes the tick of the row chosen before, so the choice moves rather than adds up. A row out of
// range, an empty list or a disabled grid changes nothing.
void TfrmTradeRivalOpt::ChooseSysRival(int Row)
{
    if (!kwqryRival->Active() || kwqryRival->IsEmpty() || Row < 0 || Row >= kwqryRival->RecordCount() ||
        !dbgrdEhRival->isEnabled())
        return;
    // Grid rows count from 0 and record numbers from 1, so grid row 4 is record 5.
    kwqryRival->SetRecNo(Row + 1);
    SetTick(kwqryRival, true);
    // Read while the chosen row is still the current one; the search for the earlier row below
    // moves away from it.
    const QString chosen = kwqryRival->FieldByName(QStringLiteral("L_RIVAL_ID")).AsString().trimmed();
    SysRivalId = chosen;
    FillControls(pnlCfg, kwqryRival);
    // The system row has an L_RIVAL_ID of its own, and edtID is tied to that column, so filling
    // the controls puts the system number there. A new record must not keep it, hence the
    // placeholder again.
    if (Mode == 1)
        edtID->SetValueText(QStringLiteral("自动生成"));
    // With 12 chosen before and 30 now, the tick is taken from 12 and the position goes back to
    // 30. Drawing is held back so the grid does not jump to the earlier row and return.
    if (!PriorSysRivalId.isEmpty() && PriorSysRivalId != chosen) {
        dbgrdEhRival->setUpdatesEnabled(false);
        if (kwqryRival->Locate(QStringLiteral("L_RIVAL_ID"), PriorSysRivalId))
            SetTick(kwqryRival, false);
        kwqryRival->Locate(QStringLiteral("L_RIVAL_ID"), chosen);
        dbgrdEhRival->setUpdatesEnabled(true);
    }
    if (chosen != PriorSysRivalId) {
        PriorSysRivalId = chosen;
        bscntrlL_SYS_RIVALID->SetValue(chosen);
    }
    cbbTradeClassChange();
}

// Narrows the loaded rows to names containing the text, without another query. An empty text takes
// the filter off.
void TfrmTradeRivalOpt::btnQueryClick()
{
    const QString text = bcdt1->GetValueText().trimmed();
    if (text.isEmpty()) {
        kwqryRival->SetFiltered(false);
        return;
    }
    // The text is taken literally: no pattern characters of the filter.
    QString quoted = text;
    // A quote would end the string in the filter expression, so it is doubled: A'B becomes A''B.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    kwqryRival->SetFilterOptions(0);
    kwqryRival->SetFilter(QStringLiteral("VC_NAME LIKE '%") + quoted + QStringLiteral("%'"));
    kwqryRival->SetFiltered(true);
}

// Type "1" is the bank type, the one for which a head office may be kept. For any other type the
// value is cleared as well as locked, so a head office picked earlier is not saved with it.
void TfrmTradeRivalOpt::fmTypeChange()
{
    const bool bank = fmType->GetValue() == QLatin1String("1");
    fmdicbankhead->SetReadOnly(!bank);
    if (!bank)
        fmdicbankhead->SetValue(QString());
}

void TfrmTradeRivalOpt::cbbTradeClassChange()
{
    // An internal counterparty keeps the code its system row gives; nothing here frees it.
    if (cbbTradeClass->GetValue() == QLatin1String("2"))
        edtCode->setEnabled(false);
}

// Shows why the record is not accepted and puts the focus where it can be corrected. The result is
// false in each case; btnOkClick does not use it and leaves by its own return.
bool TfrmTradeRivalOpt::Refuse(const QString& Text, QWidget* Focus)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
    TrySetFocus(Focus);
    return false;
}

// Completes and checks the record, then lets the base save it. The number comes first, since an
// empty code and an interbank ID of 0 are both derived from it. A failed check or a KwError
// returns early and leaves the dialog open with its input.
void TfrmTradeRivalOpt::btnOkClick()
{
    try {
        if (Mode == 1) {
            // Each press of OK while adding draws a new number, so an attempt refused further down
            // leaves a gap in the sequence.
            QVariant next;
            SelectSqlValue(QStringLiteral("select seqtraderivalid.nextval from dual"), 20, next);
            edtID->SetValueText(next.toString());
        }
        const QString id = edtID->GetValueText().trimmed();
        if (edtCode->GetValueText().trimmed().isEmpty())
            edtCode->SetValueText(id);
        const QVariant company = LoginCompanyNo();
        const bool modify = Mode != 1;
        // When modifying, the record itself must not count as a duplicate, or saving with an
        // unchanged name would be refused.
        const QString other = modify ? QStringLiteral(" and l_rival_id <> :p2") : QString();
        // Tells whether another counterparty of the same company has this value in the column.
        // Modifying 17 binds :p0 to the company, :p1 to the value and :p2 to 17. The column name
        // goes into the SQL as text, so pass a literal as the calls below do; the value is bound.
        const auto clash = [&](const char* column, const QString& value) {
            QVariantList binds{company, value};
            if (modify)
                binds << id.toLongLong();
            return CountRows(QStringLiteral("select count(*) from ttraderival where l_company_no = :p0 and ") +
                                 QString::fromLatin1(column) + QStringLiteral(" = :p1") + other,
                             binds) > 0;
        };
        // An ID of 0 asks for an assigned one, which is minus the counterparty's number: 57 gives
        // -57. As the numbers differ, so do these IDs, and the list shows a negative one as blank.
        if (edtTradeBankID->isVisible()) {
            if (edtTradeBankID->GetValueText().trimmed() == QLatin1String("0"))
                edtTradeBankID->SetValueText(QString::number(-id.toLongLong()));
            if (clash("l_bank_id", edtTradeBankID->GetValueText().trimmed())) {
                Refuse(QStringLiteral("当前交易对手的银行间ID与已有交易对手重复！"), edtTradeBankID);
                return;
            }
        } else {
            // With the field hidden the user cannot give an ID, so the derived one is written in
            // any case and no check for a duplicate is made.
            edtTradeBankID->SetValueText(QString::number(-id.toLongLong()));
        }
        if (clash("vc_name", edtName->GetValueText().trimmed())) {
            Refuse(QStringLiteral("当前交易对手的名称与已有交易对手重复！"), edtName);
            return;
        }
        if (clash("vc_all_name", edtFullName->GetValueText().trimmed())) {
            Refuse(QStringLiteral("当前交易对手的全称与已有交易对手重复！"), edtFullName);
            return;
        }
        // The custody account is optional, so an empty one is not compared; otherwise two
        // counterparties without an account could count as duplicates.
        const QString account = edtBankAccount->GetValueText().trimmed();
        if (!account.isEmpty() && clash("vc_bank_account", account)) {
            Refuse(QStringLiteral("该银行间托管帐号已被其他交易对手使用！"), edtBankAccount);
            return;
        }
        // The focus goes to the grid and not to the picker, which is read-only and gets its value
        // from a tick there.
        if (bscntrlL_SYS_RIVALID->GetValue().isEmpty()) {
            Refuse(QStringLiteral("系统交易对手不能为空！"), dbgrdEhRival);
            return;
        }
    } catch (const KwError& e) {
        ShowMessageBox(e.message());
        return;
    }
    // Reached when every check has passed. It is outside the try block, so an error raised while
    // saving is not caught here.
    TfrmBaseMgntOptTemplate::btnOkClick();
}

// Runs the dialog and returns 0 when it was accepted, else -1. For modifying, the system
// counterparty is taken from the list's current row before ShowOperate, because BeforeInit builds
// its query from it.
int ShowTradeRivalOpt(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet)
{
    TfrmTradeRivalOpt dialog;
    if (Mode == 3 && DataSet && DataSet->Active() && !DataSet->IsEmpty())
        dialog.SysRivalId = DataSet->FieldByName(QStringLiteral("l_Sys_Rivalid")).AsString().trimmed();
    Captions(dialog, Mode);
    return dialog.ShowOperate(QueryName, TableName, Mode, DataSet, Keys) ? 0 : -1;
}

// ---- the trader dialog ----

TfrmRivalTradersOpt::TfrmRivalTradersOpt(QWidget* Parent) : TfrmBaseMgntOptTemplate(Parent)
{
    setObjectName(QStringLiteral("frmRivalTradersOpt"));
    resize(420, 380);
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(24, 12, 24, 12);
    bcdtRivalId = Edit(pnlCtl, "bcdtRivalId", "L_RIVAL_ID", 0, TKwEditKind::keInteger);
    // The number is given by ShowRivalTradersOpt from the list above, so a trader cannot be moved
    // to another counterparty here.
    bcdtRivalId->setEnabled(false);
    form->addRow(QStringLiteral("交易对手序号"), bcdtRivalId);
    bcdtTraderId = Edit(pnlCtl, "bcdtTraderId", "VC_TRADER_ID", 32);
    bcdtTraderId->AllowEmpty = false;
    form->addRow(QStringLiteral("交易员序号"), bcdtTraderId);
    bcdtTraderName = Edit(pnlCtl, "bcdtTraderName", "VC_TRADER_NAME", 100);
    bcdtTraderName->AllowEmpty = false;
    form->addRow(QStringLiteral("交易员名称"), bcdtTraderName);
    bcdtPhone = Edit(pnlCtl, "bcdtPhone", "VC_PHONE", 32);
    form->addRow(QStringLiteral("电话"), bcdtPhone);
    bcdtFax = Edit(pnlCtl, "bcdtFax", "VC_FAX", 32);
    form->addRow(QStringLiteral("传真"), bcdtFax);
    bcdtEmail = Edit(pnlCtl, "bcdtEmail", "VC_EMAIL", 32);
    form->addRow(QStringLiteral("EMail"), bcdtEmail);
    bcdtMsn = Edit(pnlCtl, "bcdtMsn", "VC_MSN", 50);
    form->addRow(QStringLiteral("MSN"), bcdtMsn);
    bcdtAddress = Edit(pnlCtl, "bcdtAddress", "VC_ADDRESS", 256);
    form->addRow(QStringLiteral("通讯地址"), bcdtAddress);
    bcdtPostCode = Edit(pnlCtl, "bcdtPostCode", "VC_POSTCODE", 6);
    form->addRow(QStringLiteral("邮政编码"), bcdtPostCode);
    FormCreate();
}

// Runs the trader dialog for one counterparty and returns 0 when it was accepted. A call made
// while one is open gets -1, the same as a cancelled dialog, so the list does not reload.
int ShowRivalTradersOpt(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int RivalId, int Mode,
                        TKWQuery* DataSet)
{
    if (g_traderDialogOpen)
        return -1;
    g_traderDialogOpen = true;
    // Its destructor clears the flag on every way out, an exception included; a flag left set
    // would block the dialog for the rest of the run. It is declared before the dialog and so
    // destroyed after it, which keeps the flag set until the dialog is gone.
    struct Closed {
        ~Closed() { g_traderDialogOpen = false; }
    } closed;
    TfrmRivalTradersOpt dialog;
    dialog.bcdtRivalId->SetValueText(QString::number(RivalId));
    if (Mode == 3 && DataSet && DataSet->Active() && !DataSet->IsEmpty()) {
        dialog.bcdtTraderId->SetValueText(DataSet->FieldByName(QStringLiteral("VC_TRADER_ID")).AsString());
        // The trader's ID is part of the key, so it stays fixed when modifying; a changed one
        // would no longer name the row being modified.
        dialog.bcdtTraderId->setEnabled(false);
    }
    Captions(dialog, Mode);
    return dialog.ShowOperate(QueryName, TableName, Mode, DataSet, Keys) ? 0 : -1;
}

}  // namespace bank
