/*
 * Runs the dialog that creates or changes one quick-trade schema and stores it through the schema
 * service. Its fields form a chain: an accepted stock sets market, units, tick and account tree,
 * the direction then refills the price types, the price type narrows the price modes, and the mode
 * lays out the price row. A handler in this chain resets the validation of what depends on it, so
 * loading and saving both go through the fields in form order. Ticks live in the account tree's
 * c_check field and are gathered when OK is pressed. The caller's record is written only after the
 * service accepted the schema, and a guarded pointer keeps a second editor from opening meanwhile.
 */
#include "orders/quick/quickentrustschema.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/skintickdelegate.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/quick/quickentrust.h"
#include "orders/quick/quickentrustservice.h"
#include "orders/quick/quickprices.h"
#include "orders/services/entrust/entrustsupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <functional>

namespace orders {

namespace {

// A tick changed: its pending edit is posted under the raised update counter.
constexpr int kWmPostCheck = gridmsg::PostTick;
// Closes each part of a query condition, the last one included.
const QChar kSep(0x01);
// Counted in QString characters, so a Chinese character takes one place just as a Latin letter
// does.
constexpr int kMaxRapidNo = 8;
constexpr double kMaxNumber = 1000000000;

// Turns null by itself when the dialog is destroyed, so no closing path has to reset it.
QPointer<TfrmQuickEntrustSchema> g_editor;

// Carries the clicked row through the event queue, from ClickCheck to the form's event().
class TCheckEvent : public QEvent {
public:
    explicit TCheckEvent(int Row) : QEvent(WindowMessageType(kWmPostCheck)), Row(Row) { }
    int Row;
};

// A null pointer gives an empty string, so fields of the stored records can be passed in
// unchecked.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

QString OperatorText()
{
    QString op;
    GetOperatorNo(op);
    return op.trimmed();
}

// Null when the store is not available or does not know the code. The caller passes its own store
// reference, which is therefore still held while the returned record is read.
const RStockinfo* Stock(TMemStoreRef<IStockInfo>& Stocks, const QString& InterCode)
{
    return Stocks.get() ? Stocks->GetStock(InterCode) : nullptr;
}

// The price step at Price, or at the stock's reference price when Price is 0 or less. It returns 0
// without a stock or a step store, and callers take 0 as "no step known".
double TickOf(const RStockinfo* S, double Price)
{
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    return S && steps.get() ? steps->GetPriceStep(Text(S->Market), Text(S->StockType), Price > 0 ? Price : S->RefPrice, 0)
                            : 0;
}

// A whole multiple within the tolerant comparison.
bool WholeMultiple(double Value, double Unit)
{
    // Unit must not be 0, so callers test it first. The division may land a hair beside a whole
    // number: 10.03 / 0.01 need not be exactly 1003, yet counts as whole, while 10.055 / 0.01
    // gives 1005.5 and does not.
    const double n = Value / Unit;
    return FloatEqual(n, std::round(n));
}

// Integer or decimal entry from 0 up to kMaxNumber. These are starting limits: PriceModeChanged
// sets the price's range again for each mode.
TBcEdit* NumberEdit(QWidget* Parent, const char* Name, const QString& Caption, const QString& Unit, bool Whole)
{
    auto* e = new TBcEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetCaption(Caption);
    e->SetLabelWidth(84);
    e->ValueEdit()->SetKind(Whole ? TKwEditKind::keInteger : TKwEditKind::keNumeric);
    e->ValueEdit()->SetCaption(Caption);
    // Three decimals hold until a stock is accepted, whose market may then set others through
    // ApplyPriceDecimals.
    if (!Whole)
        e->ValueEdit()->SetNumericPrec(3);
    e->ValueEdit()->SetMax(kMaxNumber);
    e->ValueEdit()->SetMin(0);
    if (!Unit.isEmpty()) {
        e->SetUnitVisible(true);
        e->SetUnitCaption(Unit);
    }
    return e;
}

// Items are written "code|text" and the code is what GetValue returns. The first item is selected,
// so a picker never starts out empty.
TBaseControl* Picker(QWidget* Parent, const char* Name, const QString& Caption, const QStringList& Items)
{
    auto* c = new TBaseControl(Parent);
    c->setObjectName(QLatin1String(Name));
    c->SetCaption(Caption);
    c->SetLabelWidth(84);
    c->AllowEmpty = false;
    c->SetItems(Items);
    c->SetItemIndex(0);
    return c;
}

}  // namespace

// The modes a price type leaves open. In market H type "1" allows only mode 3 and the other types
// allow 1 and 2; elsewhere type "0" allows 1 and 2 and the others only 3. So type "1" gives mode 3
// in both cases, but type "3" gives 1 and 2 in H and mode 3 elsewhere.
QStringList QuickPriceModeItems(const QString& Market, const QString& PriceType)
{
    const QStringList fixedAndSet{QStringLiteral("1|绝对价格"), QStringLiteral("2|设置价格")};
    const QStringList last{QStringLiteral("3|市价价格")};
    if (Market == u"H")
        return PriceType == u"1" ? last : fixedAndSet;
    return PriceType == u"0" ? fixedAndSet : last;
}

// True also when the stock or its step is unknown, as there is nothing to check against then. With
// a step of 0.01 a price of 10.05 passes and 10.055 is refused, with the step named in Message.
bool CheckPriceMultiple(const QString& InterCode, QString& Message, double Price)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const double tick = TickOf(Stock(stocks, InterCode), Price);
    // The step is tested first because WholeMultiple divides by it.
    if (!FloatGreater(tick, 0) || WholeMultiple(Price, tick))
        return true;
    Message = QStringLiteral("委托价格必须是%1的整数倍").arg(FormatFloatMask(tick, u"#,##0.000"));
    return false;
}

// The unit depends on the side: a buying direction uses BuyUnit, the others SellUnit. With a unit
// of 100 an amount of 300 passes and 250 is refused. An amount of 0 passes here as a multiple of
// any unit.
bool CheckAmountMultiple(const QString& Market, const QString& Direction, const QString& InterCode, QString& Message,
                         double Amount)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = Stock(stocks, InterCode);
    if (!s)
        return true;
    const int unit = IsBuyingDirection(Market, Direction) ? s->BuyUnit : s->SellUnit;
    // A unit below 1 means no rule for this side, and a unit of 0 must not reach the division.
    if (unit < 1 || WholeMultiple(Amount, unit))
        return true;
    Message = QStringLiteral("委托数量必须是%1的整数倍").arg(FormatFloatMask(unit, u"#,##0"));
    return false;
}

// Adds fund nodes with their units below them, or one row per record directly under the root for a
// unitless company. Rows of a fund must stand together in Source, because a new fund node starts
// whenever the fund id differs from the row before: ids 7, 7, 9 give two nodes with two units and
// one.
bool BuildSchemaAccountTree(TDBTreeNode* Root, TKwDataSet& Source, int RapidId, bool Unitless)
{
    TKwField& fund = Source.FieldByName(QStringLiteral("l_fund_id"));
    TKwField& fundName = Source.FieldByName(QStringLiteral("vc_fund_name"));
    TKwField& assetName = Source.FieldByName(QStringLiteral("vc_asset_name"));
    // With RapidId 0, or without such a field in the source, the pointer stays null and no row is
    // filtered out.
    TKwField* rapid = RapidId > 0 ? Source.FindField(QStringLiteral("l_rapid_id")) : nullptr;
    TjwTreeNode* node = nullptr;
    QString last;
    for (int r = 1; r <= Source.RecordCount(); ++r) {
        // Record numbers count from 1, and the same number is handed to the tree node to tie it to
        // its row.
        Source.SetRecNo(r);
        if (rapid && rapid->AsInteger() != RapidId)
            continue;
        if (Unitless) {
            Root->AddStockNode(nullptr, fundName.AsString().trimmed(), -1, r);
            continue;
        }
        // The test for no node covers the first row, where last is still empty.
        if (!node || fund.AsString() != last) {
            last = fund.AsString();
            node = Root->AddClassNode(nullptr,
                                      fundName.AsString().trimmed() + QLatin1Char('[') + last.trimmed() + QLatin1Char(']'));
        }
        Root->AddStockNode(node, assetName.AsString().trimmed(), -1, r);
    }
    return true;
}

// --- hot-key entry

TQuickHotKeyEdit::TQuickHotKeyEdit(QWidget* parent) : QLineEdit(parent)
{
    // Typed characters must not enter the text, which shows a key name. Key presses still reach
    // keyPressEvent.
    setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus);
}

// Keeps the low 16 bits, the form in which a schema stores its key. 65 shows as "A", 0x4041 as
// "Ctrl + A", and 0 as the word for none.
void TQuickHotKeyEdit::SetHotKey(int HotKey)
{
    hotKey_ = HotKey & 0xFFFF;
    setText(hotKey_ == 0 ? QStringLiteral("无") : QuickHotKeyToText(hotKey_));
}

// Turns one key press into the stored hot key. Keys that steer the dialog, bare modifiers and
// combinations without a 16-bit form leave the present hot key as it is.
void TQuickHotKeyEdit::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter ||
        key == Qt::Key_Escape) {
        // Ignoring the event passes it on to the parent, so Tab, Enter and Escape keep their use
        // in the dialog.
        e->ignore();
        return;
    }
    // A modifier sends a key press of its own before the key it goes with, so wait for that one.
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta)
        return;
    // Only the bare key clears the entry. Ctrl+Delete goes on below and can become a hot key.
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && mods == Qt::NoModifier) {
        SetHotKey(0);
        return;
    }
    // No modifier and Shift alone are not combinations of their own: the key alone stands.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier)))
        mods = Qt::NoModifier;
    const int value = QuickHotKeyFromSequence(QKeySequence(QKeyCombination(mods, Qt::Key(key))));
    if (value != 0)
        SetHotKey(value);
}

// --- the editor

TfrmQuickEntrustSchema::TfrmQuickEntrustSchema(QWidget* owner, int Mode) : TKwForm(owner), mode_(Mode)
{
    // Decides the depth of the account tree, and with it the level at which SelectReverse and
    // CollectCheckedAccounts look for accounts.
    unitless_ = IsUnitlessCompany();
    setupUi();
}

TfrmQuickEntrustSchema::~TfrmQuickEntrustSchema() = default;

// Builds the data side first (query, tree over the query, link to the grid), then the column of
// inputs, and connects the handlers last so that filling the controls does not set them off.
void TfrmQuickEntrustSchema::setupUi()
{
    setObjectName(QStringLiteral("frmQuickEntrustSchema"));
    SetCaption(QStringLiteral("新增快速交易方案"));
    SetClientSize(524, 406);
    QWidget* c = Client();

    qryAccount = new TKWQuery(this);
    qryAccount->setObjectName(QStringLiteral("qryAccount"));
    // LoadSchemaAccounts reads the rows directly after Open, so the request has to be synchronous.
    qryAccount->SetSyncReq(true);
    qryAccount->SetCheckFieldExist(false);
    qryAccount->AddField(QStringLiteral("l_fund_id"), kwfield::ftInteger);
    qryAccount->AddField(QStringLiteral("l_asset_id"), kwfield::ftInteger);
    qryAccount->AddField(QStringLiteral("vc_fund_name"), kwfield::ftString, 64);
    qryAccount->AddField(QStringLiteral("vc_asset_name"), kwfield::ftString, 64);
    qryAccount->AddField(QStringLiteral("c_check"), kwfield::ftString, 8);
    kwtrqryAccount = new TKWTreeQry(this);
    kwtrqryAccount->setObjectName(QStringLiteral("kwtrqryAccount"));
    kwtrqryAccount->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    kwtrqryAccount->AddField(QStringLiteral("c_check"), kwfield::ftString, 8);
    kwtrqryAccount->AddField(QStringLiteral("l_fund_id"), kwfield::ftInteger);
    kwtrqryAccount->AddField(QStringLiteral("l_asset_id"), kwfield::ftInteger);
    kwtrqryAccount->Fields(0).DisplayLabel = QStringLiteral("账户");
    kwtrqryAccount->FieldByName(QStringLiteral("c_check")).DisplayLabel = QStringLiteral("选");
    kwtrqryAccount->SetQueryData(qryAccount);
    kwtrqryAccount->SetShowSubDataCount(false);
    kwtrqryAccount->SetNodeCalcType(TNodeCalcType::CTAll);
    kwtrqryAccount->CloseFooterDraw = true;
    // Schema id 0 turns the schema filter off: the tree offers all accounts the query returned,
    // and the schema's own are told apart by their ticks.
    kwtrqryAccount->SetBeginBuildTree(
        [this](TDBTreeNode* Root) { BuildSchemaAccountTree(Root, *qryAccount, 0, unitless_); });
    // A fund row shows the tick its units have in common. When they differ its text is empty,
    // which the tick column paints as partly ticked.
    kwtrqryAccount->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& kind) {
        if (name.compare(u"c_check", Qt::CaseInsensitive) == 0)
            kind = gtCommon;
    });
    // A fund's tick goes down to its units; a mixed fund keeps its own value.
    kwtrqryAccount->SetOnShareValue([](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType, TjwTreeField* field, double,
                                       double groupNew, double, double rowValue, double& value) {
        if (field && field->FieldName.compare(u"c_check", Qt::CaseInsensitive) == 0)
            value = groupNew == 0 || groupNew == 1 ? groupNew : rowValue;
    });

    dbgAccount = new TKwTreeGrid(c);
    dbgAccount->setObjectName(QStringLiteral("dbgAccount"));
    dbgAccount->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgAccount->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAccount->setGeometry(8, 8, 240, 350);
    link_ = new TKwGridTreeEx(kwtrqryAccount, this);
    link_->OnlyClickIconToExpan = false;
    link_->UseDefaultDrawEnevt = false;
    link_->SetDbgridEh(dbgAccount);
    link_->OnGetCellParams = [](int, int column, bool selected, QFont&, QColor& back, QColor& fore) {
        if (selected) {
            back = QColor(255, 153, 102);
            if (column == 0)
                fore = Qt::black;
        }
    };
    // The tick column in the skin's pictures: "1" ticked, "" partly (some units of an account
    // ticked); a click toggles through the dialog.
    auto* ticks = new TSkinTickDelegate(this);
    ticks->SelectedBack = QColor(255, 153, 102);
    ticks->State = [this](const QModelIndex& Index) -> QVariant {
        TTreeRowData* row = RowAt(Index.row());
        if (!row)
            return QVariant();
        const QString check = CheckText(row);
        return check == u"1" ? Qt::Checked : check.isEmpty() ? Qt::PartiallyChecked : Qt::Unchecked;
    };
    // The new state offered by the delegate is not used; event() works out the toggle from the
    // tree's own value.
    ticks->OnTick = [this](const QModelIndex& Index, bool) { ClickCheck(Index.row()); };
    dbgAccount->setItemDelegateForColumn(F("c_check")->Index, ticks);
    dbgAccount->setColumnWidth(0, 180);
    dbgAccount->setColumnWidth(F("c_check")->Index, 30);
    // The ids are hidden, not left out, since CollectCheckedAccounts reads them from the tree.
    dbgAccount->setColumnHidden(F("l_fund_id")->Index, true);
    dbgAccount->setColumnHidden(F("l_asset_id")->Index, true);

    const int x = 257, w = 258, h = 24;
    int y = 8;
    // Steps down one row of 27 pixels and returns its top: 8 is the first row, then 35, 62, 89 and
    // so on.
    const auto next = [&y, h] { return y += h + 3; };
    edtRapidNo = new TBcEdit(c);
    edtRapidNo->setObjectName(QStringLiteral("edtRapidNo"));
    edtRapidNo->SetCaption(QStringLiteral("方案编号"));
    edtRapidNo->SetLabelWidth(84);
    edtRapidNo->ValueEdit()->SetKind(TKwEditKind::keString);
    edtRapidNo->ValueEdit()->SetCaption(QStringLiteral("方案编号"));
    edtRapidNo->AllowEmpty = false;
    edtRapidNo->ValueEdit()->AllowEmpty = false;
    edtRapidNo->setGeometry(x, y, w, h);

    bcStockCode = new TBcStockCode(c);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetAllowEmpty(false);
    bcStockCode->SetMarketLimit(QStringLiteral("1,2,H"));
    // This back office files shares as type "0", ahead of the types the desk trades besides.
    bcStockCode->StockTypeLimit()->SetInclude(QStringLiteral("0,1,2,3,4,5,6,D,G,K,M,N,S,T,V,v,R"));
    bcStockCode->SetSearchBtnVisible(false);
    bcStockCode->SetCodePosition(TCodePosition::cpTop);  // the name under the code, in the slot's second row
    bcStockCode->SetLabelWidth(84);
    bcStockCode->setGeometry(x, next(), w, 2 * h + 3);
    // The stock picker covers two rows, 35 and 62, so one step is skipped and the direction lands
    // at 89.
    next();

    bcEntrustDir = new TBcEntrustDirection(c);
    bcEntrustDir->setObjectName(QStringLiteral("bcEntrustDir"));
    bcEntrustDir->SetCaption(QStringLiteral("委托方向"));
    bcEntrustDir->SetLabelWidth(84);
    bcEntrustDir->AllowEmpty = false;
    bcEntrustDir->DefaultSelect = true;
    bcEntrustDir->CustomValue()->SetInclude(QStringLiteral("1,2,3,4,X,Y,V,W"));
    bcEntrustDir->setGeometry(x, next(), w, h);

    bcEntrustDirDetail = new TBcEntrustDirectionDetail(c);
    bcEntrustDirDetail->setObjectName(QStringLiteral("bcEntrustDirDetail"));
    bcEntrustDirDetail->SetCaption(QStringLiteral("价格类型"));
    bcEntrustDirDetail->SetLabelWidth(84);
    bcEntrustDirDetail->AllowEmpty = false;
    bcEntrustDirDetail->DefaultSelect = true;
    bcEntrustDirDetail->setGeometry(x, next(), w, h);

    bcPriceMode = Picker(c, "bcPriceMode", QStringLiteral("价格模式"),
                         {QStringLiteral("1|绝对价格"), QStringLiteral("2|设置价格"), QStringLiteral("3|市价价格")});
    bcPriceMode->setGeometry(x, next(), w, h);
    // Price level, plus sign and price share this row, and PriceModeChanged decides which of them
    // show.
    const int priceRow = next();
    bcPriceLevel = Picker(
        c, "bcPriceLevel", QStringLiteral("委托价格"),
        {QStringLiteral("0|无"), QStringLiteral("1|最新价"), QStringLiteral("2|买一价"), QStringLiteral("3|卖一价")});
    bcPriceLevel->setGeometry(x, priceRow, 166, h);
    lblPlus = new QLabel(QStringLiteral("+"), c);
    lblPlus->setObjectName(QStringLiteral("lblPlus"));
    lblPlus->setAlignment(Qt::AlignCenter);
    lblPlus->setGeometry(x + 166, priceRow, 10, h);
    edtPrice = NumberEdit(c, "edtPrice", QStringLiteral("委托价格"), QStringLiteral("元"), false);
    edtPrice->AllowEmpty = false;
    edtPrice->ValueEdit()->SetMaxLength(10);
    edtPrice->setGeometry(x, priceRow, w, h);
    edtAmount = NumberEdit(c, "edtAmount", QStringLiteral("委托数量"), QStringLiteral("股"), true);
    edtAmount->AllowEmpty = false;
    // The minimum of 0 is itself not allowed, so an order amount has to be above it.
    edtAmount->ValueEdit()->SetMinAllow(false);
    edtAmount->ValueEdit()->SetMaxLength(15);
    edtAmount->setGeometry(x, next(), w, h);
    edtPriceInc = NumberEdit(c, "edtPriceInc", QStringLiteral("价格增减单位"), QStringLiteral("元"), false);
    // Never shown, but still loaded and read back on OK, so editing a schema keeps its stored
    // price increment.
    edtPriceInc->hide();
    edtAmountInc = NumberEdit(c, "edtAmountInc", QStringLiteral("数量增减单位"), QStringLiteral("股"), true);
    edtAmountInc->ValueEdit()->SetMaxLength(15);
    edtAmountInc->setGeometry(x, next(), w, h);
    edtRemindPrice = NumberEdit(c, "edtRemindPrice", QStringLiteral("提醒价格"), QStringLiteral("元"), false);
    edtRemindPrice->setGeometry(x, next(), w, h);
    bcVisible = Picker(c, "bcVisible", QStringLiteral("是否显示"), {QStringLiteral("1|是"), QStringLiteral("0|否")});
    bcVisible->setGeometry(x, next(), w, h);
    const int hotRow = next();
    lblHotKey = new QLabel(QStringLiteral("快捷键:"), c);
    lblHotKey->setObjectName(QStringLiteral("lblHotKey"));
    lblHotKey->setGeometry(x, hotRow, 84, h);
    hkHotKey = new TQuickHotKeyEdit(c);
    hkHotKey->setObjectName(QStringLiteral("hkHotKey"));
    hkHotKey->setGeometry(x + 84, hotRow, w - 84, h);
    // A new schema starts with plain "A"; loading an existing one replaces it with the stored key.
    hkHotKey->SetHotKey(65);

    btnSelectAll = new QPushButton(QStringLiteral("全选"), c);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnSelectAll->setGeometry(8, 366, 60, 25);
    // CheckAmount shows both selection buttons once the amount passes and the tree has rows.
    btnSelectAll->hide();
    btnSelectReverse = new QPushButton(QStringLiteral("反选"), c);
    btnSelectReverse->setObjectName(QStringLiteral("btnSelectReverse"));
    btnSelectReverse->setGeometry(74, 366, 60, 25);
    btnSelectReverse->hide();
    btnOK = new QPushButton(QStringLiteral("确定"), c);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(350, 366, 75, 25);
    btnCancel = new QPushButton(QStringLiteral("取消"), c);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(436, 366, 75, 25);
    SetModalResult(btnCancel, mrCancel);

    // textEdited fires for the user's typing but not for values set by code, so loading a schema
    // does not trigger the length message here.
    connect(edtRapidNo->ValueEdit(), &QLineEdit::textEdited, this, [this] { CheckRapidNoTyped(); });
    // Several of these handlers do more than check: they also prepare the fields after their own.
    // Validating out of order would judge a field by the former stock or direction.
    edtRapidNo->OnValidate = [this](QObject*, bool& ok) { ok = CheckRapidNo(); };
    bcStockCode->OnValidate = [this](QWidget*, bool& ok) { ok = StockAccepted(); };
    bcEntrustDir->OnValidate = [this](QObject*, bool& ok) { ok = DirectionAccepted(); };
    bcEntrustDirDetail->OnValidate = [this](QObject*, bool& ok) { ok = PriceTypeAccepted(); };
    bcPriceMode->OnChange = [this](QObject*) { PriceModeChanged(); };
    bcPriceMode->OnValidate = [this](QObject*, bool& ok) { ok = CheckPriceMode(); };
    edtPrice->OnValidate = [this](QObject*, bool& ok) { ok = CheckPrice(); };
    edtAmount->OnValidate = [this](QObject*, bool& ok) { ok = CheckAmount(); };
    edtAmountInc->OnValidate = [this](QObject*, bool& ok) { ok = CheckAmountInc(); };
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmQuickEntrustSchema::SelectAll);
    connect(btnSelectReverse, &QPushButton::clicked, this, &TfrmQuickEntrustSchema::SelectReverse);
    connect(btnOK, &QPushButton::clicked, this, &TfrmQuickEntrustSchema::btnOKClick);
    // The mode picker got its first item before OnChange was set, so the price row is laid out
    // once by hand.
    PriceModeChanged();
}

TjwTreeField* TfrmQuickEntrustSchema::F(const char* Name) const
{
    return kwtrqryAccount->FindField(QString::fromLatin1(Name));
}

// Always returns false, so a handler can show its reason and refuse the value in one statement.
bool TfrmQuickEntrustSchema::Refuse(const QString& Message)
{
    ShowMessageBox(Message, QStringLiteral("提示"));
    return false;
}

// Keeps the caller's pointer, not a copy, so the record must outlive the dialog. Null raises. A
// new schema takes only the market limit from here; an existing one fills the controls, and the
// first value refused ends the filling while the dialog still opens.
void TfrmQuickEntrustSchema::LoadSchemaIntoEditor(TEntrustSchemaData* Data)
{
    if (!Data)
        throw KwError(QStringLiteral("Value is nil"));
    // Set before any validation, because StockAccepted takes the accounts to tick from it.
    schema_ = Data;
    // The futures desk's schemas are of the futures markets.
    if (Data->Host && Data->Host->Kind.Futures)
        bcStockCode->SetMarketLimit(QStringLiteral("3,4,7,9"));
    if (mode_ != 1)
        return;
    SetCaption(QStringLiteral("修改快速交易方案"));
    rapidId_ = Data->l_rapid_id;
    // While set, CheckPriceMode leaves the price alone, which still holds its old value when the
    // mode is loaded. The rollback restores the flag on each early return as well.
    const QScopedValueRollback<bool> loading(loading_, true);
    // Each control only after the one before it took its value.
    edtRapidNo->SetValue(Data->vc_rapid_no);
    if (!edtRapidNo->Validate())
        return;
    edtRapidNo->setEnabled(false);
    // Validating the stock sets the market and refills the directions, from which the next value
    // is chosen.
    bcStockCode->SetInterCode(Data->vc_inter_code);
    if (!bcStockCode->Validate())
        return;
    bcStockCode->SetReadOnly(true);
    bcStockCode->setEnabled(false);
    bcEntrustDir->SetValue(Data->c_entrust_direction);
    if (!bcEntrustDir->Validate())
        return;
    bcEntrustDirDetail->SetValue(Data->c_price_type);
    if (!bcEntrustDirDetail->Validate())
        return;
    bcPriceMode->SetValue(Data->c_price_mode);
    // The mode's limits have to stand before the price is set: in mode 2 the price is an offset
    // and may be negative, which the other modes refuse.
    PriceModeChanged();
    if (!bcPriceMode->Validate())
        return;
    edtPrice->SetAsFloat(Data->en_price);
    if (!edtPrice->Validate())
        return;
    // After PriceModeChanged, which puts its own default level in for modes 1 and 2 and would
    // overwrite the stored one.
    bcPriceLevel->SetValue(Data->c_price_level);
    if (!bcPriceLevel->Validate())
        return;
    edtAmount->SetAsFloat(Data->en_amount);
    if (!edtAmount->Validate())
        return;
    edtPriceInc->SetAsFloat(Data->en_price_inc);
    if (!edtPriceInc->Validate())
        return;
    edtAmountInc->SetAsFloat(Data->en_amount_inc);
    if (!edtAmountInc->Validate())
        return;
    edtRemindPrice->SetAsFloat(Data->en_remind_price);
    if (!edtRemindPrice->Validate())
        return;
    bcVisible->SetValue(QString::number(Data->c_visible));
    hkHotKey->SetHotKey(Data->l_hot_key);
}

// Runs on each edit and again from CheckRapidNo. Eight characters pass and a ninth brings the
// message; the text itself is not cut. Blanks at the ends do not count.
bool TfrmQuickEntrustSchema::CheckRapidNoTyped()
{
    if (edtRapidNo->GetValue().trimmed().size() <= kMaxRapidNo)
        return true;
    ShowMessageBox(edtRapidNo->Caption() + QStringLiteral("最长为[") + QString::number(kMaxRapidNo) +
                       QStringLiteral("]个中英文字符。"),
                   QStringLiteral("提示"));
    edtRapidNo->SetFocus();
    return false;
}

bool TfrmQuickEntrustSchema::CheckRapidNo()
{
    const QString number = edtRapidNo->GetValue().trimmed();
    if (number.size() > kMaxRapidNo)
        return CheckRapidNoTyped();
    // An existing schema's number is locked in the editor, so only a new one is compared with
    // those of the desk.
    if (mode_ == 0 && schema_ && schema_->Host && schema_->Host->IsSchemaNumberUsed(number))
        return Refuse(edtRapidNo->Caption() + QStringLiteral("重复，请重新输入。"));
    return true;
}

// The three price fields change together, entry precision and display format alike, so they show
// the same decimals.
void TfrmQuickEntrustSchema::ApplyPriceDecimals(int Decimals, const QString& Format)
{
    for (TBcEdit* e : {edtPrice, edtPriceInc, edtRemindPrice}) {
        e->ValueEdit()->SetNumericPrec(Decimals);
        e->ValueEdit()->DisplayFormat = Format;
    }
}

// Takes over the stock's market, type, currency, units and step, which the later handlers read,
// then refreshes what depends on them: directions, price decimals, account tree and unit captions.
// An unknown code is refused before any of this changes.
bool TfrmQuickEntrustSchema::StockAccepted()
{
    const QString inter = bcStockCode->GetInterCode();
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = Stock(stocks, inter);
    if (!s)
        return Refuse(QStringLiteral("请输入正确的证券代码。"));
    // Trimmed, since the codes are compared with exact literals below.
    market_ = Text(s->Market).trimmed();
    stockType_ = Text(s->StockType).trimmed();
    currency_ = Text(s->Currency).trimmed();
    buyUnit_ = s->BuyUnit;
    sellUnit_ = s->SellUnit;
    // No price is known yet, so 0 asks for the step at the stock's reference price.
    priceTick_ = TickOf(s, 0);
    // Code and market must be in place before RefreshItems, which builds the list for them.
    bcEntrustDir->InterCode = inter;
    bcEntrustDir->MarketNo = market_;
    bcEntrustDir->RefreshItems();
    // The first direction stands in when the refreshed list leaves none selected.
    if (bcEntrustDir->ItemIndex() < 0 && !bcEntrustDir->Items().isEmpty())
        bcEntrustDir->SetItemIndex(0);
    // The direction was accepted for the former stock, so it has to be validated again for this
    // one.
    bcEntrustDir->ResetValidation();
    // Market H has a fixed three decimals, while 1, 2, 3, 4, 7 and 9 take theirs from the step;
    // other markets keep what was set. The length test matters because contains() would also
    // accept an empty market or "34".
    if (market_ == u"H") {
        ApplyPriceDecimals(3, QStringLiteral("#,##0.000"));
    } else if (market_ == u"1" || market_ == u"2" || (market_.size() == 1 && QStringLiteral("3479").contains(market_))) {
        QString format;
        GetGroupedPriceFormat(market_, format, priceTick_);
        ApplyPriceDecimals(GetQuickPriceDecimals(market_, priceTick_), format);
    }
    // The tree is filled anew and ticked from the record, so ticks set by hand do not carry over
    // to another stock.
    LoadSchemaAccounts(schema_ ? schema_->pAccountList : std::vector<TSchemaAccount>(), market_);
    QString unit;
    TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
    if (currencies.get())
        currencies->GetCurrencyUnit(currency_, unit);
    for (TBcEdit* e : {edtPrice, edtPriceInc, edtRemindPrice})
        e->SetUnitCaption(unit);
    TMemStoreRef<IStockType> types("StockType");
    // An unknown type leaves the amount captions as they were.
    if (const RStocktype* t = types.get() ? types->GetStockType(market_, stockType_) : nullptr)
        for (TBcEdit* e : {edtAmount, edtAmountInc})
            e->SetUnitCaption(Text(t->AmountUnit));
    return true;
}

// Loads the operator's accounts permitted for Market, ticks those in Accounts and rebuilds the
// tree. An account of the schema without a row in the result cannot be ticked, and so is not among
// those collected on OK.
void TfrmQuickEntrustSchema::LoadSchemaAccounts(const std::vector<TSchemaAccount>& Accounts, const QString& Market)
{
    kwtrqryAccount->BeginUpdate();
    qryAccount->Close();
    qryAccount->SetQueryName(QStringLiteral("QuickEntrustSchema_LoadFundAsset"));
    // Two parts, each closed by the separator. For market "1" the first reads vc_permit_market
    // like '%1%' and the second names the operator.
    qryAccount->SetQueryCondition(QStringLiteral("vc_permit_market like '%") + Market + QStringLiteral("%'") + kSep +
                                  QStringLiteral("l_operator_no=") + OperatorText() + kSep);
    try {
        qryAccount->Open();
    } catch (const KwError& e) {
        // This exit needs its own EndUpdate to match the BeginUpdate above.
        kwtrqryAccount->EndUpdate();
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return;
    }
    // Every row starts unticked; the schema's own accounts are ticked in one pass over the rows.
    QSet<qint64> ticked;
    // Fund and unit are packed into one 64-bit key, fund in the upper half: fund 5 with unit 12
    // gives 21474836492. The unsigned cast keeps a negative unit id from spilling into the fund's
    // half.
    for (const TSchemaAccount& a : Accounts)
        ticked.insert((qint64(a.FundId) << 32) | quint32(a.AssetId));
    const int fund = qryAccount->FieldByName(QStringLiteral("l_fund_id")).Index();
    const int asset = qryAccount->FieldByName(QStringLiteral("l_asset_id")).Index();
    const int check = qryAccount->FieldByName(QStringLiteral("c_check")).Index();
    qryAccount->ModifyRows([&](int row, TKwRowTexts& t) {
        // Must be packed exactly as the keys above, or no row would match.
        const qint64 key = (qryAccount->TextAt(row, fund).toLongLong() << 32) |
                           quint32(qryAccount->TextAt(row, asset).toLongLong());
        t.Set(check, ticked.contains(key) ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // Reopened only after the ticks are written, so that the tree is built from the finished rows.
    kwtrqryAccount->Close();
    kwtrqryAccount->Open();
    kwtrqryAccount->FullExpand(true);
    kwtrqryAccount->EndUpdate();
    if (dbgAccount->model() && dbgAccount->model()->rowCount() > 0)
        dbgAccount->setCurrentIndex(dbgAccount->model()->index(0, 0));
    dbgAccount->viewport()->update();
}

// Refills the price types for the direction, colours price and amount by side, and supplies a
// default amount increment. Amounts are reset because their unit differs between buying and
// selling.
bool TfrmQuickEntrustSchema::DirectionAccepted()
{
    const QString d = bcEntrustDir->GetValue();
    if (d.isEmpty())
        return Refuse(QStringLiteral("请选择委托方向。"));
    bcEntrustDirDetail->MarketNo = market_;
    bcEntrustDirDetail->EntrustDirection = d;
    bcEntrustDirDetail->RefreshItems();
    // Market H is put on price type "3" each time; elsewhere the present type stays, or the first
    // stands in when none is selected.
    if (market_ == u"H")
        bcEntrustDirDetail->SetValue(QStringLiteral("3"));
    else if (bcEntrustDirDetail->ItemIndex() < 0 && !bcEntrustDirDetail->Items().isEmpty())
        bcEntrustDirDetail->SetItemIndex(0);
    bcEntrustDirDetail->ResetValidation();
    const bool buying = IsBuyingDirection(market_, d);
    const QColor colour = buying ? QColor(Qt::red) : QColor(0, 128, 0);
    for (TBcEdit* e : {edtPrice, edtAmount}) {
        QPalette p = e->ValueEdit()->palette();
        p.setColor(QPalette::Text, colour);
        e->ValueEdit()->setPalette(p);
    }
    // An increment of 0 counts as not entered and becomes the side's unit, for example 100 for a
    // BuyUnit of 100. Any other value is kept.
    if (FloatEqual(edtAmountInc->GetAsFloat(), 0))
        edtAmountInc->SetAsInteger(buying ? buyUnit_ : sellUnit_);
    edtAmount->ResetValidation();
    edtAmountInc->ResetValidation();
    return true;
}

// Keeps the chosen mode if the price type still offers it. Coming from mode 2 to a type with mode
// 3 alone, nothing is selected, so the first item, mode 3, is taken.
bool TfrmQuickEntrustSchema::PriceTypeAccepted()
{
    // Read before SetItems replaces the list it was chosen from.
    const QString mode = bcPriceMode->GetValue();
    bcPriceMode->SetItems(QuickPriceModeItems(market_, bcEntrustDirDetail->GetValue()));
    bcPriceMode->SetValue(mode);
    if (bcPriceMode->ItemIndex() < 0)
        bcPriceMode->SetItemIndex(0);
    bcPriceMode->ResetValidation();
    PriceModeChanged();
    return true;
}

// Fits the price row to the mode. Mode 2 shows a level plus an offset, mode 3 a disabled price of
// 0, and mode 1 a single price above 0.
void TfrmQuickEntrustSchema::PriceModeChanged()
{
    const QString mode = bcPriceMode->GetValue();
    // Carried over the refill of the list. Modes 1 and 2 then set their own level, so the old one
    // lasts only in mode 3.
    const QString level = bcPriceLevel->GetValue();
    bcPriceLevel->SetItems(
        {QStringLiteral("0|无"), QStringLiteral("1|最新价"), QStringLiteral("2|买一价"), QStringLiteral("3|卖一价")});
    bcPriceLevel->SetValue(level);
    const QRect amount = edtAmount->geometry();
    // Equals the price row of setupUi: the mode picker sits at 143 with height 24, its bottom() is
    // 166, and 4 more gives 170.
    const QRect row(amount.left(), bcPriceMode->geometry().bottom() + 4, amount.width(), amount.height());
    TCustomKwEdit* price = edtPrice->ValueEdit();
    price->SetMax(kMaxNumber);
    if (mode == u"2") {
        // level, "+" and the offset at 423 side by side
        const int plus = 10, offset = 423;
        // From the left edge at 257 the level gets min(166, 423 - 10 - 257) = 156 pixels. It ends
        // at 412, the plus sign fills 413 to 422, and the offset starts at 423.
        bcPriceLevel->setGeometry(row.left(), row.top(), std::min(166, offset - plus - row.left()), row.height());
        bcPriceLevel->SetLabelWidth(84);
        bcPriceLevel->show();
        lblPlus->setGeometry(bcPriceLevel->geometry().right() + 1, row.top(), offset - bcPriceLevel->geometry().right() - 1,
                             row.height());
        lblPlus->show();
        // The level's caption already names the row, so the offset goes without one.
        edtPrice->SetLabelWidth(0);
        edtPrice->setGeometry(offset, row.top(), 72, row.height());
        edtPrice->setEnabled(true);
        bcPriceLevel->SetValue(QStringLiteral("1"));
        // The offset may lie below the chosen quote, so the minimum is far under zero.
        price->SetMin(-100000000);
        price->SetMinAllow(false);
    } else {
        bcPriceLevel->hide();
        lblPlus->hide();
        edtPrice->SetLabelWidth(84);
        edtPrice->setGeometry(row);
        if (mode == u"3") {
            edtPrice->setEnabled(false);
            edtPrice->SetAsFloat(0);
            price->SetMin(0);
            // The price was just set to 0, so the minimum itself has to be allowed or the disabled
            // field would fail on OK.
            price->SetMinAllow(true);
        } else {
            edtPrice->setEnabled(true);
            bcPriceLevel->SetValue(QStringLiteral("0"));
            price->SetMin(0);
            price->SetMinAllow(false);
        }
    }
    // The limits have changed, so an earlier acceptance of the price no longer counts.
    edtPrice->ResetValidation();
}

// Checks an entered price again under the new mode and refuses the mode if the price fails. An
// empty price is let through here, as the user may not have reached that field yet.
bool TfrmQuickEntrustSchema::CheckPriceMode()
{
    edtPrice->ResetValidation();
    return loading_ || edtPrice->GetValue().trimmed().isEmpty() || edtPrice->Validate();
}

bool TfrmQuickEntrustSchema::CheckPrice()
{
    // Only a fixed price must lie on the stock's step; an offset or the last price is not checked
    // here.
    if (bcPriceMode->GetValue() != u"1")
        return true;
    QString message;
    if (!CheckPriceMultiple(bcStockCode->GetInterCode(), message, edtPrice->GetAsFloat()))
        return Refuse(message);
    return true;
}

// Besides checking the amount, shows or hides the two selection buttons by the outcome, provided
// the tree has rows.
bool TfrmQuickEntrustSchema::CheckAmount()
{
    QString message;
    const bool ok = CheckAmountMultiple(market_, bcEntrustDir->GetValue(), bcStockCode->GetInterCode(), message,
                                        edtAmount->GetAsFloat());
    if (kwtrqryAccount->Active() && !kwtrqryAccount->IsEmpty()) {
        btnSelectAll->setVisible(ok);
        btnSelectReverse->setVisible(ok);
    }
    return ok || Refuse(message);
}

// Same unit rule as the amount, so stepping from a valid amount stays on a multiple: 300 with an
// increment of 100 goes to 400.
bool TfrmQuickEntrustSchema::CheckAmountInc()
{
    QString message;
    if (!CheckAmountMultiple(market_, bcEntrustDir->GetValue(), bcStockCode->GetInterCode(), message,
                             edtAmountInc->GetAsFloat()))
        return Refuse(message);
    return true;
}

// Row counts the rows as the grid shows them. Null when the tree is closed or has no such row.
TTreeRowData* TfrmQuickEntrustSchema::RowAt(int Row) const
{
    if (!kwtrqryAccount->Active())
        return nullptr;
    TjwTreeNode* n = kwtrqryAccount->GetRootNode()->GetVisibleNode(Row);
    return n ? n->RowData : nullptr;
}

int TfrmQuickEntrustSchema::RowLevel(TTreeRowData* Row) const
{
    return Row && Row->Node ? Row->Node->Level : 0;
}

// "1" for ticked, "0" for not, and empty for a partly ticked fund as well as for no row.
QString TfrmQuickEntrustSchema::CheckText(TTreeRowData* Row) const
{
    return Row ? kwtrqryAccount->GetNodeText(F("c_check"), Row).trimmed() : QString();
}

// A partly ticked fund counts as not ticked, so a click on it ticks all its units.
bool TfrmQuickEntrustSchema::IsTicked(TTreeRowData* Row) const
{
    return CheckText(Row) == u"1";
}

// On a fund row the value also goes down to its units through the share handler set in setupUi.
void TfrmQuickEntrustSchema::SetTick(TTreeRowData* Row, bool On)
{
    kwtrqryAccount->SetFieldText(F("c_check"), Row, On ? QStringLiteral("1") : QStringLiteral("0"));
}

// Posted instead of done at once, so the tree changes after the delegate has finished with the
// click.
void TfrmQuickEntrustSchema::ClickCheck(int Row)
{
    if (RowAt(Row))
        QCoreApplication::postEvent(this, new TCheckEvent(Row));
}

bool TfrmQuickEntrustSchema::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmPostCheck)) {
        // The row is looked up anew, as the tree may have changed since the click; if it is gone,
        // the event does nothing.
        if (TTreeRowData* row = RowAt(static_cast<TCheckEvent*>(e)->Row)) {
            kwtrqryAccount->BeginUpdate();
            SetTick(row, !IsTicked(row));
            kwtrqryAccount->EndUpdate();
            dbgAccount->viewport()->update();
        }
        return true;
    }
    return TKwForm::event(e);
}

namespace {

// The tree's rows in order, each with its depth-first position.
void WalkRows(TjwTreeNode* Node, const std::function<bool(TjwTreeNode*)>& Visit)
{
    // When Visit returns false the node's children are skipped, but its siblings still follow.
    for (TjwTreeNode* c : Node->Children())
        if (c->RowData && Visit(c))
            WalkRows(c, Visit);
}

}  // namespace

// Ticks the top rows alone, since a fund hands its tick down to its units.
void TfrmQuickEntrustSchema::SelectAll()
{
    if (!kwtrqryAccount->Active())
        return;
    // Kept and set again afterwards, so the selected row stays where the user left it.
    const QModelIndex at = dbgAccount->currentIndex();
    kwtrqryAccount->BeginUpdate();
    for (TjwTreeNode* c : kwtrqryAccount->GetRootNode()->Children())
        if (c->RowData)
            SetTick(c->RowData, true);
    kwtrqryAccount->EndUpdate();
    dbgAccount->setCurrentIndex(at);
    dbgAccount->viewport()->update();
}

// Turns the ticks of the units round, not those of the funds. A fund with A ticked and B not ends
// with B ticked alone, and a fully ticked fund is cleared in one step.
void TfrmQuickEntrustSchema::SelectReverse()
{
    if (!kwtrqryAccount->Active())
        return;
    const QModelIndex at = dbgAccount->currentIndex();
    kwtrqryAccount->BeginUpdate();
    WalkRows(kwtrqryAccount->GetRootNode(), [this](TjwTreeNode* n) {
        if (n->Level == 1 && IsTicked(n->RowData)) {
            // Going on to the units would find them cleared and tick them again, hence the false
            // below.
            SetTick(n->RowData, false);
            return false;  // its units went with it
        }
        if (!unitless_ && n->Level == 2)
            SetTick(n->RowData, !IsTicked(n->RowData));
        else if (unitless_ && n->Level == 1)
            SetTick(n->RowData, true);
        // An unticked or partly ticked fund comes through here unchanged, so that its units are
        // visited next.
        return true;
    });
    kwtrqryAccount->EndUpdate();
    dbgAccount->setCurrentIndex(at);
    dbgAccount->viewport()->update();
}

// The ticked accounts in tree order. Fund rows serve for grouping and are passed over, except in a
// unitless company, whose accounts stand at level 1.
std::vector<TSchemaAccount> TfrmQuickEntrustSchema::CollectCheckedAccounts()
{
    std::vector<TSchemaAccount> accounts;
    if (!kwtrqryAccount->Active())
        return accounts;
    const int unitLevel = unitless_ ? 1 : 2;
    WalkRows(kwtrqryAccount->GetRootNode(), [&](TjwTreeNode* n) {
        if (n->Level == unitLevel && IsTicked(n->RowData))
            accounts.push_back({int(kwtrqryAccount->GetNodeInteger(F("l_fund_id"), n->RowData)),
                                int(kwtrqryAccount->GetNodeInteger(F("l_asset_id"), n->RowData))});
        return true;
    });
    return accounts;
}

// Sends the schema and its accounts in one call, adding or modifying by mode. Returns true only
// for result 0 with no failure text, and otherwise leaves a text in Failure. An empty account list
// raises.
bool TfrmQuickEntrustSchema::SaveSchema(TEntrustSchemaData& Data, QString& Failure)
{
    if (Data.pAccountList.empty())
        throw KwError(QStringLiteral("账户列表为空"));
    std::vector<TFutureQuickConf> confs(1);
    SchemaDataToConf(Data, confs.front());
    std::vector<TFutureQuickAccountIn> accounts;
    for (const TSchemaAccount& a : Data.pAccountList) {
        TFutureQuickAccountIn in;
        in.l_rapid_id = Data.l_rapid_id;
        in.l_fund_id = a.FundId;
        in.l_asset_id = a.AssetId;
        accounts.push_back(in);
    }
    Failure.clear();
    const int result = mode_ == 0 ? AddQuickSchema(confs, accounts, &Failure) : ModifyQuickSchema(confs, accounts, &Failure);
    if (result == -4 && Failure.isEmpty())
        Failure = QStringLiteral("保存方案失败：应答记录数不符。");
    // A failure text counts even when the result is 0.
    if (result != 0 || !Failure.isEmpty()) {
        if (Failure.isEmpty())
            Failure = QStringLiteral("保存方案失败。");
        return false;
    }
    // The service call works on confs, so the id is taken from there; the desk needs it to address
    // the schema later.
    Data.l_rapid_id = confs.front().l_rapid_id;
    return true;
}

void TfrmQuickEntrustSchema::btnOKClick()
{
    // A raise would leave the button's handler; the text shows as the raise would.
    if (!schema_) {
        ShowMessageBox(QStringLiteral("FEntrustSchema is null!"), QStringLiteral("提示"));
        return;
    }
    // What is typed but not yet accepted is checked now, in the order of the form.
    for (TKwValidating* v :
         std::initializer_list<TKwValidating*>{edtRapidNo, bcStockCode, bcEntrustDir, bcEntrustDirDetail, bcPriceMode,
                                               edtPrice, edtAmount, edtAmountInc, edtRemindPrice})
        if (!v->Validate())
            return;
    const int hotKey = hkHotKey->HotKey();
    // A hidden schema or one without a key cannot clash. The schema's own id goes along to tell it
    // from the others.
    if (bcVisible->GetValue() == u"1" && hotKey != 0 && schema_->Host &&
        !schema_->Host->IsSchemaHotKeyFree(hotKey, rapidId_)) {
        ShowMessageBox(QStringLiteral("快捷键冲突，请重新输入。"), QStringLiteral("提示"));
        hkHotKey->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Into a new record: the caller's keeps its accounts until the schema is stored.
    TEntrustSchemaData d = *schema_;
    // Fields not on the form, such as Host and the totals, keep the values copied from the
    // caller's record.
    d.pAccountList = CollectCheckedAccounts();
    if (d.pAccountList.empty()) {
        ShowMessageBox(QStringLiteral("请选择账户。"), QStringLiteral("提示"));
        return;
    }
    d.l_rapid_id = rapidId_;
    d.vc_rapid_no = edtRapidNo->GetValue().trimmed();
    d.vc_inter_code = bcStockCode->GetInterCode();
    d.c_entrust_direction = bcEntrustDir->GetValue();
    d.c_price_type = bcEntrustDirDetail->GetValue();
    d.c_price_mode = bcPriceMode->GetValue();
    d.en_price = edtPrice->GetAsFloat();
    d.c_price_level = bcPriceLevel->GetValue();
    d.en_amount = edtAmount->GetAsFloat();
    d.en_price_inc = edtPriceInc->GetAsFloat();
    d.en_amount_inc = edtAmountInc->GetAsFloat();
    d.en_remind_price = edtRemindPrice->GetAsFloat();
    d.c_visible = bcVisible->GetValue().toInt();
    d.l_hot_key = hotKey & 0xFFFF;
    // The desk that opened the editor decides the type; without one the equity desk's "1" applies.
    d.c_rapid_type = schema_ && schema_->Host ? schema_->Host->Kind.RapidType : QStringLiteral("1");
    // Has to follow the new vc_inter_code, because the copied security fields may still be those
    // of another stock.
    FillSchemaStockInfo(d);
    QString failure;
    try {
        // A refused or raised save leaves the dialog open and the caller's record untouched, so
        // the user can correct the entry and try again.
        if (!SaveSchema(d, failure)) {
            ShowMessageBox(failure, QStringLiteral("提示"));
            return;
        }
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        return;
    }
    *schema_ = d;
    done(mrOk);
}

// The open editor, or null when there is none. The caller does not own it.
TfrmQuickEntrustSchema* OpenQuickSchemaEditor()
{
    return g_editor.data();
}

namespace {

// Returns 1 when the schema was stored and 0 when the dialog was closed otherwise. The dialog
// frees itself on closing, so it is deleted by hand only when loading raises before it was shown.
int RunEditor(TEntrustSchemaData* Data, int Mode)
{
    QWidget* owner = Data && Data->Host ? static_cast<QWidget*>(Data->Host) : nullptr;
    auto* dialog = new TfrmQuickEntrustSchema(owner, Mode);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Set before loading, which can show message boxes: a second editor must not open while one of
    // them waits.
    g_editor = dialog;
    try {
        dialog->LoadSchemaIntoEditor(Data);
    } catch (...) {
        // Deleting also clears g_editor, so the next call is not turned away.
        delete dialog;
        throw;
    }
    return dialog->exec() == mrOk ? 1 : 0;
}

}  // namespace

// On 1 the new schema, with its id, stands in Data. An editor already open gives 0, the same as a
// cancel. Null raises from the loading.
int NewQuickSchema(TEntrustSchemaData* Data)
{
    if (g_editor)
        return 0;
    return RunEditor(Data, 0);
}

int EditQuickSchema(TEntrustSchemaData* Data)
{
    // Tested ahead of the open editor, so a null record raises even while another editor is
    // showing.
    if (!Data)
        throw KwError(QStringLiteral("修改方案失败，传入的参数为nil!"));
    if (g_editor)
        return 0;
    return RunEditor(Data, 1);
}

}  // namespace orders
