/*
 * Fills, checks and edits a basket of entrust rows kept in one data set, kwqrybase, which the grid
 * shows through a model. Rows come from an import prepared on a worker thread, from a dialog that
 * adds one security, or from a set of positions. A loader appends a record, writes cached fields
 * and account figures, then price and amount, and hands the row to ValidateRow for memo, tick,
 * balance and weight. Str, Num and Set act on the current record, so a row must be made current
 * first. Flags such as loading_ and validating_ stop these steps from re-entering each other.
 */
#include "orders/combi/frmcombientrusttrade.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/editcelldelegate.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/skintickdelegate.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "futures/services/futurepublic.h"
#include "orders/combi/combibasketsupport.h"
#include "orders/combi/combisendcolumns.h"
#include "orders/combi/frmaddcombistock.h"
#include "orders/combi/frmclasspoolimpentrust.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/services/entrust/showpositionbasket.h"
#include "orders/services/instr/instrsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace orders {

using namespace combi;

namespace {

using namespace kwfield;

// The grid's columns in their order (its own, the shared send columns, its own again); hidden
// ones keep their titles for the column chooser.
constexpr TDataGridColumn kOwnHead[] = {
    {"B_FROZEN_FLAG", ftBoolean, 0, "选", "", 0, true},
    {"VC_INTER_CODE", ftString, 8, "证券内码", "", 0, false},
    {"VC_REPORT_CODE", ftString, 20, "证券代码", "", 0, true},
    {"VC_STOCK_NAME", ftString, 50, "证券名称", "", 0, true},
    {"C_ENTRUST_DIRECTION", ftString, 20, "委托方向", "", 0, true},
    {"C_PRICE_TYPE", ftString, 40, "价格类型", "", 0, true},
    {"C_PRICE_TYPE_KEY", ftString, 40, "价格类型代码", "", 0, false},
    {"C_ENTRUST_DIRECTION_KEY", ftString, 20, "委托方向代码", "", 0, false},
    {"EN_ENTRUST_PRICE", ftFloat, 0, "委托价格", "", 0, true},  // by the security's decimals
    {"L_ENTRUST_AMOUNT", ftFloat, 0, "委托数量", "#,##0", 0, true},
    {"EN_BALANCE", ftFloat, 0, "委托金额", "#,##0.00", 0, true},
    {"EN_NEW_RATIO", ftFloat, 0, "权重(%)", "#,##0.0000", 0, true},
    {"L_ENABLE_AMOUNT", ftFloat, 0, "可用数量", "#,##0", 0, true},
    {"EN_ENABLE_BALANCE", ftFloat, 0, "可用金额", "#,##0.00", 0, true},
    {"L_INSTR_AMOUNT", ftFloat, 0, "导入数量", "#,##0", 0, true},
    {"EN_INSTR_BALANCE", ftFloat, 0, "导入金额", "#,##0.00", 0, true},
    {"L_ENTRUSTED_AMOUNT", ftFloat, 0, "已委托数量", "#,##0", 0, false},
    {"VC_MEMO", ftString, 100, "提示信息", "", 0, true},
    {"L_FUND_ID", ftFloat, 0, "账户", "", 0, true},
    {"L_ASSET_ID", ftFloat, 0, "单元", "", 0, true},
    {"L_BASECOMBI_ID", ftFloat, 0, "组合", "", 0, false},
    {"C_MARKET_NO", ftString, 1, "市场", "", 0, true},
    {"VC_CURRENCY_NO", ftString, 5, "币种", "", 0, true},
    {"L_DAILY_INSTRUCTION_NO", ftFloat, 0, "指令序号", "", 0, false},
    {"VC_AMOUNT_UNIT", ftString, 10, "单位(数量)", "", 0, false},
    {"VC_BALAANCE_UNIT", ftString, 10, "单位(价格)", "", 0, false},
    {"L_INDEX_DAILY_MODIFY", ftFloat, 0, "指令修改序号", "", 0, false},
    {"VC_TRADE_CURRENCY_NO", ftString, 5, "交易币种", "", 0, false},
};
// Hidden fields without titles, there for the code and not for the operator. ValidateRow chooses
// the balance formula from C_ASSET_CLASS, C_NET_PRICE and EN_INTEREST, skips a daily limit whose
// en_uplimited_ratio or en_downlimited_ratio is 0, and stores the direction flag in C_LIMIT_FLAF.
constexpr TDataGridColumn kOwnTail[] = {
    {"en_last_price", ftFloat, 0, nullptr, "", 0, false},
    {"VC_VALID_TYPE", ftString, 20, nullptr, "", 0, false},
    {"C_STOCK_TYPE", ftString, 5, nullptr, "", 0, false},
    {"C_ASSET_CLASS", ftString, 2, nullptr, "", 0, false},
    {"EN_INTEREST", ftFloat, 0, nullptr, "", 0, false},
    {"C_NET_PRICE", ftString, 2, nullptr, "", 0, false},
    {"EN_YESTERDAY_CLOSE_PRICE", ftFloat, 0, nullptr, "", 0, false},
    {"C_LIMIT_FLAF", ftString, 5, nullptr, "", 0, false},
    {"en_uplimited_ratio", ftFloat, 0, nullptr, "", 0, false},
    {"en_downlimited_ratio", ftFloat, 0, nullptr, "", 0, false},
    {"en_PriceInterval", ftFloat, 0, nullptr, "", 0, false},
    {"C_STOP_FLAG", ftString, 20, nullptr, "", 0, false},
    {"EN_Deposit_Ratio", ftFloat, 0, nullptr, "", 0, false},
};
// The data set's fields and the grid's columns are both made from this one array, so a field's
// index is also its model column. FieldOf and the tick delegate in CreateFields depend on that;
// building either side from another list would shift them against each other.
constexpr auto kColumns = WithSendColumns(kOwnHead, kOwnTail);

const char* const kReadOnlyFields[] = {"VC_INTER_CODE", "VC_REPORT_CODE", "VC_STOCK_NAME", "L_ENABLE_AMOUNT",
                                       "VC_MEMO",       "L_FUND_ID",      "L_ASSET_ID",    "L_BASECOMBI_ID",
                                       "C_MARKET_NO",   "VC_CURRENCY_NO"};

// Fifteen significant digits without trailing zeros, for figures inside memo texts: 10.50 reads
// "10.5", and the binary noise of a sum like 0.1 + 0.2 rounds away to "0.3".
QString PlainNumber(double Value)
{
    return QString::number(Value, 'g', 15);
}

// A contract the cache lacks gives 0, not 1. SetRowAmountByRatio then has a zero divisor, which it
// turns into an amount of 0, so an unknown contract never gets an amount worked out as if its
// multiplier were one.
double Multiplier(const QString& InterCode)
{
    TMemStoreRef<IFuturesInfo> futures("FuturesInfo");
    const RFuturesinfo* f = futures->GetFutures(InterCode);
    return f ? f->Multiple : 0;
}

// A unit below 1 counts as no unit, and then only the fraction goes: 250.7 with unit 0 gives 250.
// With a unit of 100 the value 3846 comes down to 3800; it is never rounded up, so a cap computed
// with it is not exceeded.
int TruncToUnit(double Unit, double Value)
{
    return int(Unit >= 1 ? TruncToMultiple(Unit, Value) : std::trunc(Value));
}

// The stock list's lock, then the futures list's, for a whole load.
struct TListLock {
    // Both users declare the guard of the stock list before that of the futures list, so the two
    // cannot wait on each other. The destructors unlock in reverse order, also on an early return
    // or an exception in the middle of a load.
    explicit TListLock(TStrOrderList& List) : list(List) { list.Lock(); }
    ~TListLock() { list.Unlock(); }
    TStrOrderList& list;
};

// The lists keep untyped pointers, so the cast is what makes the record's destructor run. It is
// set as ReleaseProc of all three lists, which means that whatever they own must be a
// TCLASSPOOLIMP made with new, as in OnStockAdded.
void ReleaseLine(void* Item)
{
    delete static_cast<TCLASSPOOLIMP*>(Item);
}

}  // namespace

QString ValidTypeFor(const QString& PriceType, const QString& Market)
{
    // The price type matters on market "H" alone. Elsewhere the answer is given before the type is
    // looked at, so an empty or unknown type still yields "DAY", while on "H" a type outside the
    // list yields the word "error".
    if (Market != QLatin1String("H"))
        return QStringLiteral("DAY");
    if (combi::OneOf(PriceType, u"12"))
        return QStringLiteral("OPG");
    if (combi::OneOf(PriceType, u"34"))
        return QStringLiteral("DAY");
    if (PriceType == QLatin1String("5"))
        return QStringLiteral("IOC");
    return QStringLiteral("error");
}

// What the import worker gathers for the rows the user-interface thread then writes.
struct TfrmCombiEntrustTrade::TImportLoad {
    // The fields down to futures are copied from the import lists on the user-interface thread.
    // PrepareImport fills enableAmount, depositRatio and detail on the worker. A null detail means
    // that no quote came for the security, and WriteImportRows then falls back on yesterday's
    // close.
    struct Line {
        QString interCode, market, direction, priceType;
        double price = 0, balance = 0;
        int amount = 0;
        bool futures = false;
        double enableAmount = 0;
        double depositRatio = 0;
        std::unique_ptr<TOutHQDetail> detail;
    };
    // A plain pointer, valid for the worker because the window's destructor waits until finished
    // is set before it lets the window go.
    TfrmCombiEntrustTrade* window = nullptr;
    int fundId = 0, assetId = 0, combiId = 0;
    QString investType;
    std::vector<Line> lines;  // stock lines, then futures lines
    double balance1 = 0, balance2 = 0, futuresBalance = 0;
    QString quoteError, balanceError;
    // Guards finished, not the lines. Those change hands instead: the user-interface thread fills
    // them before the worker starts, the worker alone writes them while it runs, and they are read
    // again only after finished has been seen under this mutex.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
};

// ----- quote details --------------------------------------------------------------------

bool FetchQuoteDetails(int Kind, TStrOrderList& List, std::vector<std::unique_ptr<TOutHQDetail>>& Details, QString& Error)
{
    Details.clear();
    // One slot for each list line in list order, plus a last one that stays null. Callers index
    // the result by line number and take null as "no quote", so slots must never be dropped or
    // moved when some lines have nothing to ask.
    Details.resize(size_t(List.GetCount()) + 1);
    if (List.GetCount() == 0)
        return true;
    // A line whose security the cache lacks asks nothing and gets no detail.
    std::vector<TGetHqInput> requests;
    // The key joins market and report code, such as "1|600000", because the same report code can
    // occur on two markets. It stays empty for a line that sends no request, and the pairing loop
    // below skips that line.
    std::vector<QString> keys(size_t(List.GetCount()));
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    for (int i = 0; i < List.GetCount(); ++i) {
        const auto* line = static_cast<const TCLASSPOOLIMP*>(List.GetItem(i)->Item);
        if (const RStockinfo* s = line ? stocks->GetStock(line->vc_inter_code) : nullptr) {
            TGetHqInput r;
            r.c_market_no = Text(s->Market);
            r.vc_report_code = Text(s->ReportCode);
            keys[size_t(i)] = r.c_market_no + QLatin1Char('|') + r.vc_report_code;
            requests.push_back(r);
        }
    }
    // Nothing to ask is a success with all slots null, not a failed query, and the server is not
    // called.
    if (requests.empty())
        return true;
    std::vector<std::unique_ptr<TOutHQDetail>> replies(requests.size());
    if (!GetHqDetail(Kind, requests, replies)) {
        Error = QStringLiteral("获取行情失败");
        return false;
    }
    // A reply row is its security's, whatever its place.
    QHash<QString, TOutHQDetail*> byCode;
    for (auto& d : replies)
        if (d)
            byCode.insert(d->MarketNo + QLatin1Char('|') + d->ReportCode, d.get());
    // Each line gets a copy of the reply, not the reply itself: two lines may carry the same
    // security, and moving it out would leave the second without a quote. The map only borrows
    // pointers from replies, which is still alive here.
    for (size_t i = 0; i < keys.size(); ++i)
        if (TOutHQDetail* d = keys[i].isEmpty() ? nullptr : byCode.value(keys[i]))
            Details[i] = std::make_unique<TOutHQDetail>(*d);
    return true;
}

bool FetchQuoteDetail(int Kind, const TGetHqInput& Request, TOutHQDetail& Detail, QString& Error)
{
    std::vector<std::unique_ptr<TOutHQDetail>> replies(1);
    if (!GetHqDetail(Kind, {Request}, replies)) {
        Error = QStringLiteral("获取行情失败");
        return false;
    }
    // True says that the call went through, not that a quote came. Without a reply row Detail
    // keeps the values the caller gave it, so a caller must still look at the price before using
    // it.
    if (replies[0])
        Detail = *replies[0];
    return true;
}

// ----- the grid -------------------------------------------------------------------------

namespace {

// Reads any row without moving the current record. The model's colour and text hooks run while the
// grid paints, and a SetRecNo there would switch the row under a loader or an edit in progress. An
// unknown field or no data set gives an invalid value, which reads as empty or false.
QVariant RowValue(const TKwDataSet* Rows, int Row, const char* Name)
{
    TKwField* f = Rows ? const_cast<TKwDataSet*>(Rows)->FindField(QString::fromLatin1(Name)) : nullptr;
    return f ? Rows->ValueAt(Row, f->Index()) : QVariant();
}

// The tick as the code table's pictures name it.
QString TickText(const TKwDataSet* Rows, int Row)
{
    // The tick has three states: ValidateRow stores null when a row the operator ticked fails its
    // check. The empty text for null is what lets the tick delegate draw that row as partly
    // checked instead of unticked.
    const QVariant v = RowValue(Rows, Row, "B_FROZEN_FLAG");
    return v.isNull() ? QString() : v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
}

// The direction flag is looked up by market, direction and price type together, so with one of
// them blank there is nothing to ask. Half-filled rows are met here, since the grid can paint a
// record while its fields are still being written.
bool HasKeys(const TKwDataSet* Rows, int Row)
{
    return !RowValue(Rows, Row, "C_MARKET_NO").toString().isEmpty() &&
           !KeyCode(RowValue(Rows, Row, "C_ENTRUST_DIRECTION_KEY").toString()).isEmpty() &&
           !KeyCode(RowValue(Rows, Row, "C_PRICE_TYPE_KEY").toString()).isEmpty();
}

QString LimitFlag(const TKwDataSet* Rows, int Row)
{
    // "1" marks a combination whose price the operator does not set, a market order, and "0" one
    // that takes a typed price. It stays empty when the lookup writes nothing, and an empty flag
    // matches neither test.
    QString flag;
    GetDirectionDetailFlag(RowValue(Rows, Row, "C_MARKET_NO").toString(),
                           KeyCode(RowValue(Rows, Row, "C_ENTRUST_DIRECTION_KEY").toString()),
                           KeyCode(RowValue(Rows, Row, "C_PRICE_TYPE_KEY").toString()), flag);
    return flag;
}

// The rows as the window edits them: direction, price type, price, amount and balance typed or
// picked in place (a price the direction fixes, and the direction of a position basket, stay);
// a ticked row's figures in the editing colour, unticked rows and fixed prices greyed, the
// direction in its side's colour.
TDataGridModel* MakeCombiEntrustModel(TfrmCombiEntrustTrade* Form, TKwDataSet* Rows)
{
    auto* m = new TDataGridModel(Rows, Form);
    const auto figure = [](const QString& Field) {
        return IsField(Field, "EN_ENTRUST_PRICE") || IsField(Field, "L_ENTRUST_AMOUNT") || IsField(Field, "EN_BALANCE");
    };
    // White text and the editing background must go together, or the figure could become
    // unreadable, so both hooks ask this one condition: one of the three figure columns, a ticked
    // row, and all keys present.
    const auto editing = [m, figure](int Row, const QString& Field) {
        return figure(Field) && RowValue(m->DataSet(), Row, "B_FROZEN_FLAG").toBool() && HasKeys(m->DataSet(), Row);
    };
    m->CellColour = [m, editing](int Row, const QString& Field) {
        if (editing(Row, Field))
            return QColor(Qt::white);
        if (IsField(Field, "C_ENTRUST_DIRECTION")) {
            const QString side = RowValue(m->DataSet(), Row, "C_BUY_DIRECTION").toString();
            if (side == QLatin1String("1"))
                return QColor(Qt::red);
            if (side == QLatin1String("2"))
                return QColor(0, 128, 0);
        }
        return QColor();
    };
    m->Background = [m, editing](int Row, const QString& Field) {
        if (editing(Row, Field))
            return QColor(247, 99, 49);
        TKwDataSet* ds = m->DataSet();
        if (!RowValue(ds, Row, "B_FROZEN_FLAG").toBool())
            return QColor(192, 192, 192);
        if (IsField(Field, "EN_ENTRUST_PRICE") && HasKeys(ds, Row) && LimitFlag(ds, Row) == QLatin1String("1"))
            return QColor(192, 192, 192);
        // Every second row is banded; the invalid colour returned for the others leaves the cell's
        // background to the view.
        return Row % 2 ? QColor(239, 244, 248) : QColor();
    };
    m->EditValue = [m](int Row, const QString& Field) {
        return IsField(Field, "B_FROZEN_FLAG") ? QVariant(TickText(m->DataSet(), Row)) : QVariant();
    };
    m->Editable = [Form](int Row, const QString& Field) {
        if (IsField(Field, "C_ENTRUST_DIRECTION"))
            return !Form->PositionMode();
        if (IsField(Field, "EN_ENTRUST_PRICE"))
            return !Form->PriceReadOnly(Row);
        return IsField(Field, "C_PRICE_TYPE") || IsField(Field, "L_ENTRUST_AMOUNT") || IsField(Field, "EN_BALANCE");
    };
    // Typed text goes to the window's setters because one cell seldom changes alone.
    // SetPriceTypeText, for one, also writes the matching key and checks the row again. A column
    // that is not named here is refused with false.
    m->Store = [Form](int Row, const QString& Field, const QVariant& Value) {
        if (IsField(Field, "C_PRICE_TYPE"))
            return Form->SetPriceTypeText(Row, Value.toString());
        if (IsField(Field, "C_ENTRUST_DIRECTION")) {
            Form->DirectionChanged(Row, Value.toString());
            return true;
        }
        if (IsField(Field, "EN_ENTRUST_PRICE"))
            return Form->SetPriceTypedText(Row, Value.toString());
        if (IsField(Field, "L_ENTRUST_AMOUNT"))
            return Form->SetAmountTypedText(Row, Value.toString());
        return IsField(Field, "EN_BALANCE") && Form->SetBalanceTypedText(Row, Value.toString());
    };
    // The pictured columns show by the table; the rest as stored, ids and the market as names.
    m->Text = [](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        // An empty text, not "nothing", so that no "True" or "False" is written beside the tick's
        // picture.
        if (IsField(Field, "B_FROZEN_FLAG"))
            return QString();
        // Without a text from here the model formats the value itself. That is needed for the
        // price, whose decimals depend on the security, and for columns with a mask in the table,
        // such as L_ENTRUST_AMOUNT with "#,##0".
        if (IsField(Field, "EN_ENTRUST_PRICE"))
            return std::nullopt;
        for (const TDataGridColumn& c : kColumns)
            if (*c.format && Field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
                return std::nullopt;
        if (Value.isEmpty())
            return Value;
        if (IsField(Field, "L_FUND_ID"))
            return FundName(Value, TNameFallback::Code);
        if (IsField(Field, "L_ASSET_ID"))
            return AssetName(Value, TNameFallback::Code);
        if (IsField(Field, "C_MARKET_NO"))
            return MarketName(Value, TNameFallback::Code);
        return Value;
    };
    return m;
}

QString FieldOf(const TDataGridModel* Model, int Column)
{
    // A column outside the data set gives an empty name, which matches no field, so callers need
    // no range check of their own.
    TKwDataSet* ds = Model->DataSet();
    return ds && Column >= 0 && Column < ds->FieldCount() ? ds->Fields(Column).FieldName() : QString();
}

// The two named columns edit through the pick lists of their fields.
class TCombiEntrustDelegate : public TEditCellDelegate {
public:
    TCombiEntrustDelegate(TfrmCombiEntrustTrade* Form, TDataGridModel* Model) : TEditCellDelegate(Form)
    {
        TypedAsText = false;
        PickEditorName = QStringLiteral("cbPick");
        PickItems = [Form, Model](const QModelIndex& index) -> std::optional<QStringList> {
            const QString field = FieldOf(Model, index.column());
            if (!IsField(field, "C_PRICE_TYPE") && !IsField(field, "C_ENTRUST_DIRECTION"))
                return std::nullopt;
            return Form->PickList(field);
        };
    }
};

}  // namespace

// ----- the window -----------------------------------------------------------------------

TfrmCombiEntrustTrade::TfrmCombiEntrustTrade(QWidget* owner) : TKwForm(owner)
{
    // Set before anything can fill the lists, because a list cleared or destroyed later must
    // already know how to free its records.
    for (TStrOrderList* list : {&BasketList, &StockList, &FutureList})
        list->ReleaseProc = &ReleaseLine;
    // The order matters: setupUi makes the grid, CreateFields gives it the data set, model and
    // columns, and only then can ShowColumn hide one of them or UpdateRecordCount ask for the
    // rows.
    setupUi();
    CreateFields();
    LoadSpreadParams();
    accountMode = GetCompanyAccountMode();
    if (accountMode == 1)
        ShowColumn(dbgrdhEntrust, QStringLiteral("L_ASSET_ID"), false);
    const bool flag = GetCompanyFlag() == QLatin1String("1");
    judgeCash = flag;
    judgeSecurities = flag;
    UpdateRecordCount();
}

TfrmCombiEntrustTrade::~TfrmCombiEntrustTrade()
{
    editing_ = true;
    // A running import reports to this window: let it finish first.
    if (import_) {
        // The worker posts its message first and sets finished afterwards under this mutex, so
        // once the wait ends it makes no further use of the window. The worker's own shared
        // pointer keeps the load and its mutex alive until it has left. A message still queued is
        // dropped by Qt together with the window.
        std::unique_lock lock(import_->mutex);
        import_->done.wait(lock, [this] { return import_->finished; });
    }
    WaitForSend();
    // The dialog is created without a parent, so Qt does not free it along with the window. It may
    // never have been opened, and deleting a null pointer does nothing.
    delete addDialog_;
}

void TfrmCombiEntrustTrade::setupUi()
{
    setObjectName(QStringLiteral("frmCombiEntrustTrade"));
    SetCaption(QStringLiteral("组合委托"));
    SetClientSize(900, 480);
    auto* layout = new QVBoxLayout(Client());
    auto* top = new QHBoxLayout;
    const auto lock = [this, top](QPushButton*& b, const char* name) {
        b = new QPushButton(QStringLiteral("锁定"), Client());
        b->setObjectName(QString::fromLatin1(name));
        top->addWidget(b);
    };
    bcInvestType = new TBcDictionary(Client());
    bcInvestType->setObjectName(QStringLiteral("bcInvestType"));
    bcInvestType->SetCaption(QStringLiteral("投资类型"));
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    top->addWidget(bcInvestType);
    lock(btnInvestType, "btnInvestType");
    bcFund = new TBcFund(Client());
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("账    户"));
    bcFund->RightLimit = TRightLimit::rlOperate;
    top->addWidget(bcFund);
    lock(btnLockFund, "btnLockFund");
    bcAsset = new TBcAsset(Client());
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("单    元"));
    bcAsset->RightLimit = TRightLimit::rlOperate;
    top->addWidget(bcAsset);
    lock(btnLockAsset, "btnLockAsset");
    top->addStretch(1);
    layout->addLayout(top);

    grpCombiEntrust = new QGroupBox(QStringLiteral("组合委托(共    条)"), Client());
    grpCombiEntrust->setObjectName(QStringLiteral("grpCombiEntrust"));
    auto* group = new QVBoxLayout(grpCombiEntrust);
    // The count stands in the caption's gap; the label keeps it for whoever reads it.
    lblRecNum = new QLabel(QStringLiteral("0"), grpCombiEntrust);
    lblRecNum->setObjectName(QStringLiteral("lblRecNum"));
    lblRecNum->hide();
    dbgrdhEntrust = new QTableView(grpCombiEntrust);
    dbgrdhEntrust->setObjectName(QStringLiteral("dbgrdhEntrust"));
    dbgrdhEntrust->verticalHeader()->setDefaultSectionSize(18);
    dbgrdhEntrust->verticalHeader()->hide();
    dbgrdhEntrust->horizontalHeader()->setSectionsMovable(true);
    dbgrdhEntrust->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdhEntrust->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdhEntrust->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    group->addWidget(dbgrdhEntrust, 1);
    layout->addWidget(grpCombiEntrust, 1);

    KwTranWinControl1 = new TKwTranWinControl(Client());
    KwTranWinControl1->setObjectName(QStringLiteral("KwTranWinControl1"));
    KwTranWinControl1->hide();
    Image1 = new QLabel(KwTranWinControl1);
    Image1->setObjectName(QStringLiteral("Image1"));

    auto* bottom = new QHBoxLayout;
    const auto ratio = [this, bottom](QWidget*& panel, const char* name, QRadioButton*& radio, const char* radioName,
                                      QLineEdit*& edit, const char* editName, const QString& caption) {
        panel = new QWidget(Client());
        panel->setObjectName(QString::fromLatin1(name));
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        radio = new QRadioButton(caption, panel);
        radio->setObjectName(QString::fromLatin1(radioName));
        // The two radio buttons sit in different panels, and Qt makes only buttons of one parent
        // exclusive. SetRatioMode and the two click handlers therefore keep exactly one checked,
        // and any new way to change the mode has to set both.
        radio->setAutoExclusive(false);
        edit = new QLineEdit(QStringLiteral("100"), panel);
        edit->setObjectName(QString::fromLatin1(editName));
        // Whole percentages from 0 up. While the box is blank the validator does not accept its
        // text and Qt holds editingFinished back, so leaving an empty box does not recalculate the
        // rows.
        edit->setValidator(new QIntValidator(0, 1000000000, edit));
        row->addWidget(radio);
        row->addWidget(edit);
        row->addWidget(new QLabel(QStringLiteral("%"), panel));
        bottom->addWidget(panel);
    };
    ratio(Panel4, "Panel4", rbNoComplete, "rbNoComplete", BcLabelEdit2, "BcLabelEdit2", QStringLiteral("金额比例"));
    ratio(Panel6, "Panel6", rbInstrAmount, "rbInstrAmount", BcLabelEdit1, "BcLabelEdit1", QStringLiteral("数量比例"));
    kwbitbtnInstEnt = new QPushButton(QStringLiteral("导入"), Client());
    kwbitbtnInstEnt->setObjectName(QStringLiteral("kwbitbtnInstEnt"));
    kwbitbtnInstEnt->setToolTip(QStringLiteral("生成指令对应的委托"));
    bottom->addWidget(kwbitbtnInstEnt);
    btnAdd = new QPushButton(QStringLiteral("增加证券"), Client());
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    bottom->addWidget(btnAdd);
    bottom->addStretch(1);
    btnYes = new QPushButton(QStringLiteral("确定"), Client());
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnYes->setToolTip(QStringLiteral("下达委托"));
    bottom->addWidget(btnYes);
    btnNo = new QPushButton(QStringLiteral("重置"), Client());
    btnNo->setObjectName(QStringLiteral("btnNo"));
    btnNo->setToolTip(QStringLiteral("清空所有组合委托记录"));
    bottom->addWidget(btnNo);
    layout->addLayout(bottom);

    connect(kwbitbtnInstEnt, &QPushButton::clicked, this, [this] { kwbitbtnInstEntClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    connect(rbNoComplete, &QRadioButton::clicked, this, [this] { rbNoCompleteClick(); });
    connect(rbInstrAmount, &QRadioButton::clicked, this, [this] { rbInstrAmountClick(); });
    // Typing a ratio also selects its mode. textEdited comes from the operator's typing only, not
    // from setText, so the "0" that the click handler may put in the box does not bring it back
    // here.
    connect(BcLabelEdit2, &QLineEdit::textEdited, this, [this] {
        if (!rbNoComplete->isChecked())
            rbNoCompleteClick();
    });
    connect(BcLabelEdit1, &QLineEdit::textEdited, this, [this] {
        if (!rbInstrAmount->isChecked())
            rbInstrAmountClick();
    });
    // The rows are worked out again when the entry is finished and not at each key, since a pass
    // sets and checks every row, and half a number such as the "5" of "50" would give passing
    // wrong amounts.
    connect(BcLabelEdit2, &QLineEdit::editingFinished, this, [this] { ApplyRatioToAllRows(); });
    connect(BcLabelEdit1, &QLineEdit::editingFinished, this, [this] { ApplyRatioToAllRows(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    BindPickers();
}

void TfrmCombiEntrustTrade::CreateFields()
{
    kwqrybase = new TKwDataSet(this);
    kwqrybase->setObjectName(QStringLiteral("kwqrybase"));
    // A text column without a size of its own gets 20 characters. The table leaves 0 for numbers,
    // where no length applies.
    for (const TDataGridColumn& c : kColumns)
        kwqrybase->AddField(QString::fromLatin1(c.field), c.type, c.size ? c.size : (c.type == ftString ? 20 : 0));
    kwqrybase->CreateDataSet();
    model_ = MakeCombiEntrustModel(this, kwqrybase);
    InstallColumns(dbgrdhEntrust, model_, kColumns);
    dbgrdhEntrust->setItemDelegate(new TCombiEntrustDelegate(this, model_));
    // The tick in the skin's pictures, the window's own: a row without one (nothing to send) partly.
    auto* ticks = new TSkinTickDelegate(dbgrdhEntrust);
    ticks->State = [this](const QModelIndex& Index) {
        const QString tick = TickText(kwqrybase, Index.row());
        return tick.isEmpty() ? Qt::PartiallyChecked : tick == QLatin1String("True") ? Qt::Checked : Qt::Unchecked;
    };
    ticks->OnTick = [this](const QModelIndex& Index, bool On) { SetTick(Index.row(), On); };
    // A delegate set for a column wins over the grid's general one, so the tick column is drawn
    // and clicked through ticks while all others keep the pick-list editor set above.
    if (TKwField* tick = kwqrybase->FindField(QStringLiteral("B_FROZEN_FLAG")))
        dbgrdhEntrust->setItemDelegateForColumn(tick->Index(), ticks);
    // A view gets its selection model together with its model, so this connection has to come
    // after InstallColumns. Connected earlier, it would hang on an object the grid no longer uses.
    connect(dbgrdhEntrust->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        // While rows are loaded, sent or given a ratio, the code itself moves the current record.
        // Following the grid's selection then would move the record away in the middle of a row,
        // and the rest of its fields would land in another one.
        if (!now.isValid() || loading_ || sending_ || ratioApplying_)
            return;
        // Grid rows count from 0 and record numbers from 1; the same shift by one appears wherever
        // a row is made current.
        kwqrybase->SetRecNo(now.row() + 1);
        if (Str("VC_REPORT_CODE").isEmpty())
            return;
        RefreshRowPickLists();
        SetPriceReadOnlyFor(now.row());
    });
}

QString TfrmCombiEntrustTrade::ActionIniFile()
{
    // The extension is added to the full program name, so a program "client.exe" reads
    // "client.exe.ini" in its own directory.
    return ProgramDir() + QLatin1Char('/') + QFileInfo(ExecutableFilePath()).fileName() + QStringLiteral(".ini");
}

void TfrmCombiEntrustTrade::LoadSpreadParams()
{
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    QString fixed, value;
    if (config.get()) {
        config->ReadValue(QStringLiteral("FutureSpreading_Param"), QStringLiteral("chkInvestType"), QStringLiteral("0"),
                          fixed);
        config->ReadValue(QStringLiteral("FutureSpreading_Param"), QStringLiteral("dirInvestType"), QStringLiteral("a"),
                          value);
    }
    // Without the configuration cache both strings are still empty: the type then counts as not
    // fixed, and its value falls back on "a". The same values apply when the operator has never
    // saved these settings.
    fixedInvestType_ = FlagToBool(fixed, false);
    fixedInvestValue_ = value.isEmpty() ? QStringLiteral("a") : value;
    const IniFile ini(ActionIniFile());
    // The two switches set the starting ratio mode: SetRatioMode is called with "replace and not
    // append". Both off, both on, or append alone therefore start with the quantity ratio, and
    // only replace alone starts with the balance ratio.
    rbAppend_ = ini.readBool(QStringLiteral("EntrustTrade_Action"), QStringLiteral("rbAppend"), false);
    rbReplace_ = ini.readBool(QStringLiteral("EntrustTrade_Action"), QStringLiteral("rbReplace"), false);
}

// True means a share of the imported balance, whose radio button is rbNoComplete, and false a
// share of the imported quantity, with rbInstrAmount. One of the two must be checked, since
// ApplyRowRatio ends a load otherwise. setChecked does not emit clicked, so changing the mode here
// recalculates no row.
void TfrmCombiEntrustTrade::SetRatioMode(bool Amount)
{
    Panel4->setVisible(Amount);
    rbNoComplete->setChecked(Amount);
    Panel6->setVisible(!Amount);
    rbInstrAmount->setChecked(!Amount);
    ShowColumn(dbgrdhEntrust, QStringLiteral("L_INSTR_AMOUNT"), !Amount);
    ShowColumn(dbgrdhEntrust, QStringLiteral("EN_INSTR_BALANCE"), Amount);
}

void TfrmCombiEntrustTrade::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (positionMode_)
        ShowPositionMode();
    else
        ShowBasketMode();
}

void TfrmCombiEntrustTrade::ShowBasketMode()
{
    // The chain from the top: each refill runs the change of the picker below.
    bcInvestType->RefreshItems();
    if (!bcInvestType->Items().isEmpty())
        bcInvestType->SetItemIndex(0);
    bcInvestType->ResetValidation();
    bcInvestType->Validate();
    bcAsset->ClearItems();
    // The unit list depends on the account, so FundIds must be set before RefreshItems asks for
    // the items.
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->RefreshItems();
    if (!bcFund->Items().isEmpty())
        bcFund->SetItemIndex(0);
    bcFundChange();
    // With one account and one unit there is nothing to choose, so pickers and locks disappear.
    // Their values must still be set, because import, adding and the account queries read fund and
    // unit from these hidden pickers.
    if (bcFund->Items().size() == 1 && bcAsset->Items().size() == 1) {
        for (QWidget* w : std::initializer_list<QWidget*>{bcFund, bcAsset, btnLockFund, btnLockAsset})
            w->hide();
        bcAsset->SetItemIndex(0);
        bcAsset->ResetValidation();
        bcAsset->Validate();
        bcFund->ResetValidation();
        bcFund->Validate();
    }
    KwTranWinControl1->hide();
    KwTranWinControl1->setGeometry(Client()->rect());
    ShowLoadingPicture();
    Image1->move((KwTranWinControl1->width() - Image1->width()) / 2, (KwTranWinControl1->height() - Image1->height()) / 2);
    dbgrdhEntrust->raise();
    // The window may be shown more than once. The pickers are filled again each time, but the
    // saved locks are read only at the first showing, so later changes by the operator are not
    // overwritten.
    if (!lockersLoaded_) {
        lockersLoaded_ = true;
        LoadLockerConfig();
    }
    SetRatioMode(rbReplace_ && !rbAppend_);
    if (fixedInvestType_) {
        bcInvestType->SetValue(fixedInvestValue_);
        bcInvestType->ResetValidation();
        bcInvestType->Validate();
        bcInvestType->hide();
        // The button starts as "锁定"; a caption that begins with "解" offers to release, so the
        // picker is locked and gets no focus.
        btnInvestType->hide();
    } else if (!btnInvestType->text().startsWith(QStringLiteral("解"))) {
        bcInvestType->SetFocus();
    }
}

void TfrmCombiEntrustTrade::ShowPositionMode()
{
    KwTranWinControl1->setGeometry(Client()->rect());
    SetRatioMode(rbReplace_ && !rbAppend_);
    // This has to follow SetRatioMode, which shows one of the two imported-figure columns
    // according to the mode. In the other order that column would come back.
    for (const char* f : {"EN_ENABLE_BALANCE", "L_INSTR_AMOUNT", "EN_INSTR_BALANCE"})
        ShowColumn(dbgrdhEntrust, QString::fromLatin1(f), false);
    SetClientSize(700, 300);
    btnNo->setText(QStringLiteral("取消"));
    btnYes->setFocus();
    UpdateRecordCount();
}

// ----- row helpers ----------------------------------------------------------------------

QString TfrmCombiEntrustTrade::Str(const char* Field) const
{
    return kwqrybase->FieldByName(QString::fromLatin1(Field)).AsString();
}

double TfrmCombiEntrustTrade::Num(const char* Field) const
{
    return kwqrybase->FieldByName(QString::fromLatin1(Field)).AsFloat();
}

void TfrmCombiEntrustTrade::Set(const char* Field, const QVariant& Value)
{
    // The first change to a record at rest opens the edit; after Append the record is already open
    // and stays in its insert. Nothing is stored until PostIfEditing, so a series of Set calls
    // must end with it before another row is made current.
    if (kwqrybase->State() == TKwDataSetState::dsBrowse)
        kwqrybase->Edit();
    kwqrybase->FieldByName(QString::fromLatin1(Field)).SetValue(Value);
}

int TfrmCombiEntrustTrade::CurrentRow() const
{
    return kwqrybase->RecNo() - 1;
}

namespace {
void PostIfEditing(TKwDataSet* Rows)
{
    // Posting happens only when an edit or insert is open, so it may be called twice in a row.
    // FinishLoadedRow does so after the ratio step, which has already posted the same record.
    if (Rows->State() == TKwDataSetState::dsEdit || Rows->State() == TKwDataSetState::dsInsert)
        Rows->Post();
}
}  // namespace

bool TfrmCombiEntrustTrade::PriceReadOnly(int Row) const
{
    Q_UNUSED(Row);
    return priceReadOnly_;
}

void TfrmCombiEntrustTrade::SetPriceReadOnlyFor(int Row)
{
    // A row without its keys leaves the flag as it was, because no rule can be looked up for it.
    if (Row >= 0 && Row < kwqrybase->RecordCount() && HasKeys(kwqrybase, Row))
        priceReadOnly_ = LimitFlag(kwqrybase, Row) == QLatin1String("1");
}

void TfrmCombiEntrustTrade::UpdateRecordCount()
{
    const int n = kwqrybase->Active() ? kwqrybase->RecordCount() : 0;
    lblRecNum->setText(QString::number(n));
    grpCombiEntrust->setTitle(QStringLiteral("组合委托(共%1条)").arg(n));
}

void TfrmCombiEntrustTrade::ShowBusy()
{
    ShowBusyCover(KwTranWinControl1, Image1, Client()->rect());
    // Painting stops while the cover is up, so the grid does not redraw for each row written.
    // HideBusy has to follow in every case, or the grid stays frozen; that is why an import whose
    // thread did not start still posts a message.
    dbgrdhEntrust->setUpdatesEnabled(false);
}

void TfrmCombiEntrustTrade::HideBusy()
{
    dbgrdhEntrust->setUpdatesEnabled(true);
    HideBusyCover(KwTranWinControl1, Image1);
    dbgrdhEntrust->raise();
    update();
}

// ----- pick lists -----------------------------------------------------------------------

void TfrmCombiEntrustTrade::RefreshRowPickLists()
{
    if (kwqrybase->RecordCount() == 0)
        return;
    const QString inter = Str("VC_INTER_CODE");
    const QString market = Str("C_MARKET_NO");
    // The futures contract is loaded first because it decides whether market orders may be offered
    // at all. For other markets this record stays unused, and the direction's flag decides
    // instead.
    TFutureEntrust contract;
    contract.InterCode = inter;
    const bool futures = IsFuturesMarket(market);
    if (futures && !futures::LoadFuturesInfo(contract, true))
        return;
    const QString direction = KeyCode(Str("C_ENTRUST_DIRECTION_KEY"));
    QStringList types, names, keys;
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    details->FillPriceTypes(types, market, direction);
    // The caches hand out entries as "code|name". They are split so that the grid shows the name,
    // while the key field keeps both parts for the later lookups.
    for (const QString& t : types) {
        const QString code = t.section(QLatin1Char('|'), 0, 0), name = t.section(QLatin1Char('|'), 1, 1);
        bool offered;
        if (!futures) {
            QString flag;
            GetDirectionDetailFlag(market, direction, code, flag);
            offered = flag == QLatin1String("0");
        } else {
            // A contract that does not take market orders leaves the limit type as its only
            // choice. Stocks go by the flag above: only types with "0", whose price can be typed,
            // are offered.
            offered = contract.MarketOrderFlag == QLatin1String("1") || name == QStringLiteral("限价");
        }
        if (offered) {
            names << name;
            keys << code + QLatin1Char('|') + name;
        }
    }
    // Names and keys are parallel lists: the key at a position belongs to the name at the same
    // position. SetPriceTypeText finds a name in one and takes the key from the other, so entries
    // must be added to or left out of both.
    pickLists_.insert(QStringLiteral("C_PRICE_TYPE"), names);
    pickLists_.insert(QStringLiteral("C_PRICE_TYPE_KEY"), keys);
    QStringList dirs;
    TMemStoreRef<IEntrustDirection> directions("EntrustDirection");
    directions->FillForStockType(dirs, Str("C_STOCK_TYPE"), market);
    names.clear();
    keys.clear();
    for (const QString& d : dirs) {
        const QString code = d.section(QLatin1Char('|'), 0, 0), name = d.section(QLatin1Char('|'), 1, 1);
        // The direction cache can offer more for a stock than this window trades, so on the stock
        // markets only buying and selling remain. Other markets keep their full list.
        if (IsStockMarket(market) && name != QStringLiteral("买入") && name != QStringLiteral("卖出"))
            continue;
        names << name;
        keys << code + QLatin1Char('|') + name;
    }
    pickLists_.insert(QStringLiteral("C_ENTRUST_DIRECTION"), names);
    pickLists_.insert(QStringLiteral("C_ENTRUST_DIRECTION_KEY"), keys);
}

// ----- editing --------------------------------------------------------------------------

bool TfrmCombiEntrustTrade::SetPriceTypeText(int Row, const QString& Name)
{
    if (loading_ || Row < 0 || Row >= kwqrybase->RecordCount())
        return false;
    // The row must be current before its lists are built, since RefreshRowPickLists reads market,
    // direction and security from the current record. With the lists of another row, a valid name
    // could be taken as unknown.
    kwqrybase->SetRecNo(Row + 1);
    RefreshRowPickLists();
    editing_ = true;
    const int at = pickLists_.value(QStringLiteral("C_PRICE_TYPE")).indexOf(Name);
    // An unknown name is stored as "error" instead of being refused. The cell then shows it, and
    // ValidateRow reports the price type for directions "1" and "2", so the row loses its tick.
    Set("C_PRICE_TYPE", at < 0 ? QStringLiteral("error") : Name);
    Set("C_PRICE_TYPE_KEY",
        at < 0 ? QStringLiteral("error") : pickLists_.value(QStringLiteral("C_PRICE_TYPE_KEY")).value(at));
    PostIfEditing(kwqrybase);
    ValidateRow(false);
    editing_ = false;
    return true;
}

bool TfrmCombiEntrustTrade::SetPriceText(int Row, const QString& Text)
{
    if (loading_ || Row < 0 || Row >= kwqrybase->RecordCount())
        return false;
    kwqrybase->SetRecNo(Row + 1);
    editing_ = true;
    const double price = Text.trimmed().isEmpty() ? 0 : StrToFloatNoComma(Text);
    Set("EN_ENTRUST_PRICE", price);
    // A provisional balance. ValidateRow works it out again by the asset class, adding accrued
    // interest or the contract multiplier where they apply, so the formula belongs there and not
    // here.
    Set("EN_BALANCE", price * Num("L_ENTRUST_AMOUNT"));
    PostIfEditing(kwqrybase);
    ValidateRow(false);
    editing_ = false;
    return true;
}

bool TfrmCombiEntrustTrade::SetAmountText(int Row, const QString& Text)
{
    if (Row < 0 || Row >= kwqrybase->RecordCount())
        return false;
    kwqrybase->SetRecNo(Row + 1);
    // The amount is stored before the guards are tested, unlike in the other setters, which refuse
    // during a load. SetRowAmountByRatio relies on this: while rows load it needs the amount
    // written but not checked, as FinishLoadedRow checks the complete row once afterwards.
    Set("L_ENTRUST_AMOUNT", double(StrToIntNoComma(Text)));
    PostIfEditing(kwqrybase);
    if (loading_ || sending_ || validating_)
        return true;
    editing_ = true;
    ValidateRow(false);
    editing_ = false;
    return true;
}

bool TfrmCombiEntrustTrade::SetTick(int Row, bool On)
{
    if (Row < 0 || Row >= kwqrybase->RecordCount())
        return false;
    kwqrybase->SetRecNo(Row + 1);
    // A record without a security has nothing to send, so touching its tick removes it. The count
    // has to be shown anew because the grid is one row shorter.
    if (Str("VC_INTER_CODE").isEmpty()) {
        kwqrybase->Delete();
        UpdateRecordCount();
        return true;
    }
    // The operator's choice is stored first and then checked. ValidateRow(true) keeps it when the
    // row passes and replaces it with null when the row fails, so a faulty row cannot be ticked by
    // hand.
    Set("B_FROZEN_FLAG", On);
    PostIfEditing(kwqrybase);
    if (!loading_ && !validating_)
        ValidateRow(true);
    return true;
}

// ----- validation -----------------------------------------------------------------------

void TfrmCombiEntrustTrade::ValidateRow(bool FromSelection)
{
    if (validating_ || kwqrybase->RecordCount() == 0)
        return;
    validating_ = true;
    // Clears the guard on every way out, including the early return for a contract that cannot be
    // loaded and any exception. Left set, it would make all later checks return at once.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{validating_};

    const QString market = Str("C_MARKET_NO");
    const QString direction = KeyCode(Str("C_ENTRUST_DIRECTION_KEY"));
    const QString priceType = KeyCode(Str("C_PRICE_TYPE_KEY"));
    const QString priceTypeName = Str("C_PRICE_TYPE");
    const QString stockType = Str("C_STOCK_TYPE");
    const QString side = Str("C_BUY_DIRECTION");
    const double price = Num("EN_ENTRUST_PRICE");
    const double amount = Num("L_ENTRUST_AMOUNT");
    QString flag;
    GetDirectionDetailFlag(market, direction, priceType, flag);
    const bool limitFlag0 = flag == QLatin1String("0");
    QString memo;

    // Price type.
    if (!OneOf(direction, u"12VWYX") && priceTypeName != QStringLiteral("限价"))
        memo += QStringLiteral("[价格类型]输入不正确|");
    else if ((priceType.isEmpty() || Str("C_PRICE_TYPE_KEY") == QLatin1String("error")) && OneOf(direction, u"12"))
        memo += QStringLiteral("[价格类型]输入不正确|");
    // A price.
    if (!FloatGreater(price, 0)) {
        // Only types with a typed price must have one, and type "1" on market "H" is excepted. The
        // second message comes for any price not above zero, to tell the operator that no quote
        // filled it.
        if (limitFlag0 && !(market == QLatin1String("H") && priceType == QLatin1String("1")))
            memo += QStringLiteral("[委托价格]必须大于零|");
        memo += QStringLiteral("无法获取行情价格信息,需手工输入|");
    }
    if (direction == QLatin1String("A")) {
        // Bonds converted to shares.
        if (market == QLatin1String("1") && !(price > 99.999 && price < 100.001))
            memo += QStringLiteral("上交所债转股价格必须为100|");
        if (market == QLatin1String("2") && FloatGreaterEqual(price, 0.001))
            memo += QStringLiteral("深交所债转股价格必须为0|");
    } else {
        // Daily limits.
        bool skip = market == QLatin1String("2") && QStringView(u"345S89T").contains(stockType) && !stockType.isEmpty();
        if (!skip && market == QLatin1String("2")) {
            TMemStoreRef<IStockType> types("StockType");
            const RStocktype* t = types->GetStockType(market, stockType);
            skip = t && Text(t->Class) == QLatin1String("3");
        }
        if (!skip && limitFlag0) {
            const double up = Num("EN_UP_PRICE"), down = Num("EN_DOWN_PRICE");
            // A limit price of 0 means that none is known, and a ratio of 0 that the security has
            // no such limit; neither is compared. With an upper limit of 11 and a ratio set, 11
            // itself passes and 11.01 is reported.
            if (up > 0 && FloatGreater(price, up) && Num("en_uplimited_ratio") != 0)
                memo += QStringLiteral("[委托价格]不得超过涨停价格[") + PlainNumber(up) + QStringLiteral("]|");
            if (down > 0 && FloatLess(price, down) && Num("en_downlimited_ratio") != 0)
                memo += QStringLiteral("[委托价格]不得低于跌停价格[") + PlainNumber(down) + QStringLiteral("]|");
        }
    }
    // Price step.
    if (direction != QLatin1String("A")) {
        TMemStoreRef<IPriceInterval> steps("Priceinterval");
        const double step = steps->GetPriceStep(market, stockType, price, 0);
        // Dividing decimal prices leaves small binary remainders, so the quotient is compared with
        // the nearest whole number through FloatEqual. A price of 10.03 at a step of 0.01 gives
        // about 1003 and passes; 10.035 gives about 1003.5 against 1004 and fails. Testing the
        // step first also keeps it from dividing by zero.
        if (step > 0 && limitFlag0 && !FloatEqual(price / step, double(RoundHalfAway(price / step))))
            memo += QStringLiteral("[委托价格]必须是最小价差[%1]的整数倍|").arg(FormatFloatMask(step, u"#,##0.000"));
    }
    // A limit instruction's price.
    if (Str("C_INSTR_PRICETYPE") == QLatin1String("1")) {
        const double instr = Num("EN_INSTR_PRICE");
        // The instruction price is the worst price allowed. With an instruction at 10.00, buying
        // at 10.01 or selling at 9.99 is reported, while buying at 9.99 or selling at 10.01
        // passes.
        if (side == QLatin1String("1") && FloatGreater(price, instr))
            memo += QStringLiteral("限价买入[委托价格]不能高于[指令价格]|");
        if (side == QLatin1String("2") && FloatLess(price, instr))
            memo += QStringLiteral("限价卖出[委托价格]不能低于[指令价格]|");
        if (flag == QLatin1String("1"))
            memo += QStringLiteral("[限价]指令不能下达[市价]委托|");
    }
    // Trading unit.
    const int unit = int(side == QLatin1String("2") ? Num("L_SALE_UNIT") : Num("L_BUY_UNIT"));
    // Only whole units pass: 250 with a unit of 100 leaves 50 and is reported. A unit below 1
    // means none is known and skips the test, which would otherwise take a remainder by zero.
    if (unit >= 1 && std::int64_t(std::trunc(amount)) % unit != 0)
        memo += QStringLiteral("[委托数量]必须是最小数量[%1]的整数倍!").arg(unit);
    // An amount.
    if (!FloatGreater(amount, 0))
        memo += QStringLiteral("[委托数量]必须大于零|");
    // What can be sold.
    if (side == QLatin1String("2") && judgeSecurities) {
        // A negative amount stands for "not asked yet", so it is queried now and kept in the row.
        // Seat and holder are local copies, because GetEnableAmount may change what it is handed.
        if (Num("L_ENABLE_AMOUNT") < 0) {
            QString seat = Str("VC_REPORT_SEAT"), holder = Str("VC_STOCKHOLDER_ID");
            Set("L_ENABLE_AMOUNT",
                GetEnableAmount(IsFuturesMarket(market) ? 1 : 2, market, seat, holder, direction, Str("VC_INTER_CODE")));
        }
        if (FloatGreater(amount, Num("L_ENABLE_AMOUNT")))
            memo += QStringLiteral("卖出可用数量不足|");
    }
    // The contract's own limits.
    double multiplier = 0;
    if (IsFuturesMarket(market)) {
        TFutureEntrust contract;
        contract.InterCode = Str("VC_INTER_CODE");
        if (!futures::LoadFuturesInfo(contract, true)) {
            // Without the contract's data neither its limits nor the balance can be worked out.
            // What was set so far is posted, and the memo and tick of the row stay as they were.
            PostIfEditing(kwqrybase);
            return;
        }
        multiplier = contract.Multiplier;
        const bool buys = OneOf(direction, u"VX1");
        // A maximum of 0 means that the contract sets no limit, so it is not read as "nothing
        // allowed".
        const auto over = [amount](double max) { return max != 0 && FloatGreater(amount, max); };
        if (priceType == QLatin1String("1")) {
            if (contract.MarketOrderFlag != QLatin1String("1"))
                memo += QStringLiteral("不支持市价|");
            if (buys && over(contract.MarketBuyMaxAmount))
                memo += QStringLiteral("市价买入委托数量不能超过") + PlainNumber(contract.MarketBuyMaxAmount) + u'|';
            if (OneOf(direction, u"WY2") && over(contract.MarketSellMaxAmount))
                memo += QStringLiteral("市价卖出委托数量不能超过") + PlainNumber(contract.MarketSellMaxAmount) + u'|';
        } else if (priceType == QLatin1String("2")) {
            if (!buys && over(contract.LimitSellMaxAmount))
                memo += QStringLiteral("限价卖出委托数量不能超过") + PlainNumber(contract.LimitSellMaxAmount) + u'|';
            if (buys && over(contract.LimitBuyMaxAmount))
                memo += QStringLiteral("限价买入委托数量不能超过") + PlainNumber(contract.LimitBuyMaxAmount) + u'|';
        }
    } else if (Str("C_ASSET_CLASS") == QLatin1String("9")) {
        multiplier = Multiplier(Str("VC_INTER_CODE"));
    }
    // Balance.
    double balance;
    const QString assetClass = Str("C_ASSET_CLASS");
    // A bond quoted net is paid with its accrued interest: 100 at 101.5 plus 0.5 interest comes to
    // 10200, not 10150. Class "9" counts the multiplier: 2 at 3000 with a multiplier of 300 is
    // 1800000. All others are price times amount.
    if (assetClass == QLatin1String("3") && Str("C_NET_PRICE") == QLatin1String("1"))
        balance = amount * (price + Num("EN_INTEREST"));
    else if (assetClass == QLatin1String("9"))
        balance = price * amount * multiplier;
    else
        balance = price * amount;
    Set("EN_BALANCE", balance);
    // Cash.
    if (OneOf(direction, u"XV") && FloatLess(Num("EN_ENABLE_BALANCE"), balance))
        memo += QStringLiteral("开仓可用保证金不足|");
    else if (direction == QLatin1String("1") && FloatLess(Num("EN_ENABLE_BALANCE"), balance))
        memo += QStringLiteral("可用金额不足|");
    // Shareholder account and seat.
    if (!Str("VC_STOCKHOLDER_ID").isEmpty()) {
        // "error" is not a seat but the mark WriteChannel leaves when a shareholder account was
        // found without one. It lets the memo tell a missing seat from a missing account.
        if (Str("VC_REPORT_SEAT") == QLatin1String("error"))
            memo += QStringLiteral("股东的【席位】设置不正确|");
    } else {
        memo += QStringLiteral("账户的【股东】设置不正确|");
    }
    // The faults go in the memo; a row that passes is ticked and one that fails is not, and a
    // row the operator ticks loses its tick when it fails.
    Set("VC_MEMO", memo.endsWith(u'|') ? memo.chopped(1) : memo);
    Set("C_LIMIT_FLAF", flag);
    if (!FromSelection)
        Set("B_FROZEN_FLAG", memo.isEmpty());
    else if (!memo.isEmpty())
        Set("B_FROZEN_FLAG", QVariant());
    // A market order's price is not the operator's to edit.
    if (!market.isEmpty() && !Str("C_ENTRUST_DIRECTION").isEmpty() && !priceType.isEmpty())
        priceReadOnly_ = flag == QLatin1String("1");
    // Weight.
    const double share = rbNoComplete->isChecked() ? balance / Num("EN_INSTR_BALANCE") * 100
                                                   : amount / Num("L_INSTR_AMOUNT") * 100;
    // The weight is the row's share of the imported balance or quantity, following the checked
    // ratio: 25000 out of 100000 gives 25. A row without an imported figure divides by zero, which
    // in floating point gives infinity or not-a-number, and 0 is stored in its place.
    Set("EN_NEW_RATIO", std::isfinite(share) ? share : 0.0);
    PostIfEditing(kwqrybase);
}

// ----- ratios ---------------------------------------------------------------------------

void TfrmCombiEntrustTrade::SetRowAmountByRatio(int Kind, double Ratio)
{
    if (Ratio < 0) {
        ShowMessageBox(QStringLiteral("比例输入不能小于0"), QStringLiteral("提示"));
        return;
    }
    if (Kind != 1 && Kind != 2)
        return;
    const QString market = Str("C_MARKET_NO");
    const double price = Num("EN_ENTRUST_PRICE");
    // A zero divisor, from a missing price or multiplier, gives 0 instead of infinity. The row
    // then carries an amount of 0, which ValidateRow reports.
    const auto divided = [](double a, double b) { return b == 0 ? 0.0 : std::trunc(a / b); };
    double raw;
    if (Kind == 1) {
        const double base = Num("EN_INSTR_BALANCE");
        // Ratio is a percentage, hence the 100 in the divisor. Half of 100000 at a price of 13 is
        // 50 * 100000 / 1300, truncated to 3846, and a unit of 100 makes it 3800. A futures
        // contract is also divided by its multiplier, since one contract costs that many times the
        // price.
        raw = IsFuturesMarket(market) ? divided(Ratio * base, price * 100 * Multiplier(Str("VC_INTER_CODE")))
                                      : divided(Ratio * base, price * 100);
    } else {
        raw = std::trunc(Ratio * Num("L_INSTR_AMOUNT") / 100);
    }
    const double unit = Num("L_BUY_UNIT");
    double amount = TruncToUnit(unit, raw);
    // Selling, and buying to close, are bounded by what there is to sell or close; buying
    // by the cash.
    if (OneOf(KeyCode(Str("C_ENTRUST_DIRECTION_KEY")), u"2XWY")) {
        amount = std::min(amount, Num("L_ENABLE_AMOUNT"));
    } else {
        // The cash cap is cut to the unit on its own, so the smaller of the two is still a whole
        // number of units. With 40000 available at a price of 13 it is 3076, cut to 3000, and a
        // wanted 3800 becomes 3000. Without a price the cap is 0.
        const double cap = price == 0 ? 0 : TruncToUnit(unit, Num("EN_ENABLE_BALANCE") / price);
        amount = std::min(amount, cap);
    }
    // Going through SetAmountText stores the amount and, outside a load, checks the row at once,
    // so balance, memo and tick follow the new ratio.
    SetAmountText(CurrentRow(), QString::number(qint64(amount)));
}

void TfrmCombiEntrustTrade::ApplyRatioToAllRows()
{
    // The message box and focus changes can make a ratio box report that its entry is finished
    // while this still runs. The flag stops a second pass, and it also keeps the grid's selection
    // handler quiet while the loop moves the record.
    if (ratioApplying_)
        return;
    ratioApplying_ = true;
    dbgrdhEntrust->setUpdatesEnabled(false);
    int kind = 0;
    double ratio = 0;
    if (rbNoComplete->isChecked()) {
        kind = 1;
        ratio = StrToFloatNoComma(BcLabelEdit2->text());
    } else if (rbInstrAmount->isChecked()) {
        kind = 2;
        ratio = StrToFloatNoComma(BcLabelEdit1->text());
    }
    if (kind != 0) {
        // Tested once before the loop, although SetRowAmountByRatio tests it too; otherwise the
        // message would come up again for each row.
        if (ratio < 0)
            ShowMessageBox(QStringLiteral("比例输入不能小于0"), QStringLiteral("提示"));
        else
            for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
                kwqrybase->SetRecNo(r + 1);
                SetRowAmountByRatio(kind, ratio);
            }
    }
    dbgrdhEntrust->setUpdatesEnabled(true);
    ratioApplying_ = false;
    RefreshRowPickLists();
}

void TfrmCombiEntrustTrade::rbNoCompleteClick()
{
    // With automatic exclusion off, clicking a button that is already checked unchecks it. Setting
    // it again keeps one mode in force whatever its state was before the click.
    rbNoComplete->setChecked(true);
    rbInstrAmount->setChecked(false);
    if (BcLabelEdit2->text().isEmpty())
        BcLabelEdit2->setText(QStringLiteral("0"));
    ApplyRatioToAllRows();
    BcLabelEdit2->setFocus();
}

void TfrmCombiEntrustTrade::rbInstrAmountClick()
{
    rbInstrAmount->setChecked(true);
    rbNoComplete->setChecked(false);
    // A blank box would have no number to apply, so it becomes 0, which sets the amounts to 0
    // until a ratio is typed.
    if (BcLabelEdit1->text().isEmpty())
        BcLabelEdit1->setText(QStringLiteral("0"));
    ApplyRatioToAllRows();
    BcLabelEdit1->setFocus();
}

// ----- filling rows ---------------------------------------------------------------------

void TfrmCombiEntrustTrade::QueryMarketBalances(int FundId, int AssetId)
{
    // The balances of markets "1" and "2" are fetched once for an account and kept, so the rows of
    // a load share them through SetStockEnableBalance. Only the second figure of each answer is
    // kept; the first goes into a local that nobody reads.
    double t0 = 0;
    QString error;
    GetEntrustEnableBalances(QStringLiteral("1"), FundId, AssetId, QStringLiteral("CNY"), t0, balance1_, error);
    GetEntrustEnableBalances(QStringLiteral("2"), FundId, AssetId, QStringLiteral("CNY"), t0, balance2_, error);
}

void TfrmCombiEntrustTrade::SetStockEnableBalance(const QString& Market)
{
    // Balances are held for two markets only. On any other the row gets 0, and a buy with a
    // balance above that is reported as short of cash.
    Set("EN_ENABLE_BALANCE", Market == QLatin1String("1") ? balance1_ : Market == QLatin1String("2") ? balance2_ : 0.0);
}

void TfrmCombiEntrustTrade::WriteChannel(int FundId, const QString& Market)
{
    TFundChannelAndHolder c;
    GetFundChannelAndHolder(FundId, Market, QString(), c);
    Set("VC_CHANNEL_NO", c.ChannelNo);
    Set("VC_BROKER_NO", c.BrokerNo);
    Set("VC_STOCKHOLDER_ID", c.StockholderId);
    // Three outcomes are told apart for ValidateRow: a seat, an account without a seat, marked
    // "error", and no account at all, where the seat stays blank.
    Set("VC_REPORT_SEAT", c.Seat.isEmpty() && !c.StockholderId.isEmpty() ? QStringLiteral("error") : c.Seat);
}

// The fields every loader takes from the caches; raises when the security is not cached.
void TfrmCombiEntrustTrade::WriteCommonFields(const QString& InterCode, int FundId, int AssetId)
{
    TMemStoreRef<ICombi> combis("Combi");
    Set("L_FUND_ID", FundId);
    Set("L_ASSET_ID", AssetId);
    Set("L_BASECOMBI_ID", combis->GetCombiOfAsset(AssetId));
    Set("VC_INTER_CODE", InterCode);
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(InterCode);
    // The account fields and the code are written before this point, so a row that its loader
    // posts after the exception still shows which security was not found. Whatever follows here
    // stays empty in it.
    if (!s)
        throw KwError(QStringLiteral("证券代码不存在."));
    Set("VC_REPORT_CODE", Text(s->ReportCode));
    Set("VC_STOCK_NAME", Text(s->Name));
    Set("C_MARKET_NO", Text(s->Market));
    Set("C_STOCK_TYPE", Text(s->StockType));
    Set("C_ASSET_CLASS", Text(s->AssetClass));
    Set("VC_CURRENCY_NO", Text(s->Currency));
    Set("L_BUY_UNIT", s->BuyUnit);
    Set("L_SALE_UNIT", s->SellUnit);
    Set("EN_UP_PRICE", s->UpLimitPrice);
    Set("EN_DOWN_PRICE", s->DownLimitPrice);
    Set("EN_YESTERDAY_CLOSE_PRICE", s->PreClosePrice);
    Set("en_uplimited_ratio", s->UpLimitCheck);
    Set("en_downlimited_ratio", s->DownLimitCheck);
    Set("C_STOP_FLAG", Text(s->StopFlag));
    TMemStoreRef<IBondproperty> bonds("Bondproperty");
    const RBondproperty* b = bonds->GetBondProperty(InterCode);
    // A security without a bond record gets a blank net-price flag and 0 interest. ValidateRow
    // then uses price times amount, so these fields need no special case for shares.
    Set("C_NET_PRICE", b ? Text(b->NetPrice) : QString());
    Set("EN_INTEREST", b ? b->Interest : 0.0);
    WriteChannel(FundId, Text(s->Market));
}

void TfrmCombiEntrustTrade::WriteDirection(const QStringList& Directions, const QString& Code)
{
    // Name and key are written together or not at all. A direction that the list does not offer
    // leaves both as they were, which in a newly appended row means empty.
    for (const QString& d : Directions)
        if (d.section(QLatin1Char('|'), 0, 0) == Code) {
            const QString name = d.section(QLatin1Char('|'), 1, 1);
            Set("C_ENTRUST_DIRECTION", name);
            Set("C_ENTRUST_DIRECTION_KEY", Code + QLatin1Char('|') + name);
            return;
        }
}

void TfrmCombiEntrustTrade::WritePriceType(const QString& Market, const QString& Direction, const QString& Wanted)
{
    QStringList types;
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    details->FillPriceTypes(types, Market, Direction);
    // An instruction price type of "5" leaves the choice open, so the first type offered is taken;
    // otherwise the code must equal Wanted. On market "H" only code "3" is considered in both
    // cases. Without a match the row keeps its previous type.
    const bool anyFirst = Str("C_INSTR_PRICETYPE") == QLatin1String("5");
    for (const QString& t : types) {
        const QString code = t.section(QLatin1Char('|'), 0, 0);
        if (Market == QLatin1String("H") && code != QLatin1String("3"))
            continue;
        if (!anyFirst && code != Wanted)
            continue;
        const QString name = t.section(QLatin1Char('|'), 1, 1);
        Set("C_PRICE_TYPE", name);
        Set("C_PRICE_TYPE_KEY", code + QLatin1Char('|') + name);
        return;
    }
}

// After a row's fields: the ratio of the checked radio button; false ends the load.
bool TfrmCombiEntrustTrade::ApplyRowRatio()
{
    int kind;
    double ratio;
    if (rbNoComplete->isChecked()) {
        kind = 1;
        ratio = StrToFloatNoComma(BcLabelEdit2->text());
    } else if (rbInstrAmount->isChecked()) {
        kind = 2;
        ratio = StrToFloatNoComma(BcLabelEdit1->text());
    } else {
        return false;
    }
    // Asked here as well, so that a load stops at the first row with a single message instead of
    // showing it for every security.
    if (ratio < 0) {
        ShowMessageBox(QStringLiteral("比例输入不能小于0"), QStringLiteral("提示"));
        return false;
    }
    // The new record is posted first, because SetRowAmountByRatio ends in SetAmountText, which
    // addresses the row by its number and makes it current again.
    PostIfEditing(kwqrybase);
    SetRowAmountByRatio(kind, ratio);
    return true;
}

// A loaded row's price and balance, then its ratio; validated unless the ratio ended the load
// (false then).
bool TfrmCombiEntrustTrade::FinishLoadedRow(double Price, double Amount)
{
    // The price must be in the row before the ratio is applied: ApplyRowRatio divides the balance
    // by it and caps a purchase with it, so without a price the amount would come out as 0.
    Set("EN_ENTRUST_PRICE", Price);
    Set("EN_BALANCE", Amount * Price);
    const bool going = ApplyRowRatio();
    PostIfEditing(kwqrybase);
    if (going) {
        loading_ = false;
        ValidateRow(false);
    }
    return going;
}

// A stock direction's buy side by its direction flag; repo directions 5 and 6 buy on flag "2".
bool IsStockBuyDirection(const QString& Market, const QString& Direction)
{
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    const REntrustDirection* d = dirs->GetDirection(Market, Direction);
    // A direction the cache does not know has an empty flag and therefore counts as selling.
    const QString buyFlag = d ? Text(d->BuyFlag) : QString();
    return OneOf(Direction, u"56") ? buyFlag == QLatin1String("2") : buyFlag == QLatin1String("1");
}

void TfrmCombiEntrustTrade::SetStockBuyDirection(const QString& Market, const QString& Direction)
{
    Set("C_BUY_DIRECTION", IsStockBuyDirection(Market, Direction) ? QStringLiteral("1") : QStringLiteral("2"));
}

void TfrmCombiEntrustTrade::LoadFromPositions(TKwDataSet& Query)
{
    positionMode_ = true;
    SetRatioMode(rbReplace_ && !rbAppend_);
    kwqrybase->EmptyDataSet();
    if (!Query.Active())
        return;
    // The positions are walked in a data set of their own, so the caller's record does not move
    // while the rows are loaded.
    TKwDataSet rows;
    rows.SetData(Query.GetData());
    if (!rows.Active())
        return;
    TListLock stocks(StockList), futures(FutureList);
    const auto value = [&rows](const char* f) -> TKwField* { return rows.FindField(QString::fromLatin1(f)); };
    TKwField* fund = value("l_fund_id");
    TKwField* asset = value("l_asset_id");
    TKwField* inter = value("vc_inter_code");
    TKwField* marketField = value("c_market_no");
    TKwField* flag = value("c_position_flag");
    TKwField* usable = value("l_usable_amount");
    TKwField* last = value("en_last_price");
    // Only the position flag may be missing; its use below tests for null. Without any other of
    // these fields no row can be built, and the grid stays empty.
    if (!fund || !asset || !inter || !marketField || !usable || !last)
        return;
    int queried = -1;
    bool going = true;
    for (rows.First(); going && !rows.Eof(); rows.Next()) {
        loading_ = true;
        try {
            const int fundId = int(fund->AsFloat()), assetId = int(asset->AsFloat());
            // Balances belong to the unit, so they are asked for only when it differs from that of
            // the previous position. Positions grouped by unit cost one query for each unit.
            if (assetId != queried) {
                QueryMarketBalances(fundId, assetId);
                queried = assetId;
            }
            kwqrybase->Append();
            WriteCommonFields(inter->AsString(), fundId, assetId);
            const QString market = Str("C_MARKET_NO");
            const bool futuresRow = IsFuturesMarket(marketField->AsString());
            // A position is loaded in order to be given up: holdings outside the futures markets
            // are sold with "2", and a futures position gets "Y" or "W" by its flag. A missing
            // flag counts as "W".
            const QString direction = !futuresRow                                      ? QStringLiteral("2")
                                      : flag && flag->AsString() == QLatin1String("2") ? QStringLiteral("Y")
                                                                                       : QStringLiteral("W");
            // The usable amount serves as wanted, entered and available amount alike, so a
            // quantity ratio of 100 covers the whole position and 50 covers half of it, cut to the
            // unit.
            Set("L_INSTR_AMOUNT", usable->AsFloat());
            Set("L_ENTRUST_AMOUNT", usable->AsFloat());
            Set("EN_INSTR_PRICE", last->AsFloat());
            Set("en_last_price", last->AsFloat());
            Set("L_ENABLE_AMOUNT", usable->AsFloat());
            if (!futuresRow)
                SetStockEnableBalance(market);
            TMemStoreRef<IPriceInterval> steps("Priceinterval");
            Set("en_PriceInterval", steps->GetPriceStep(market, Str("C_STOCK_TYPE"), Num("EN_YESTERDAY_CLOSE_PRICE"), 0));
            TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
            SetStockBuyDirection(market, direction);
            QStringList list;
            dirs->FillForStockType(list, Str("C_STOCK_TYPE"), market);
            WriteDirection(list, direction);
            WritePriceType(market, direction, futuresRow ? QStringLiteral("2") : QStringLiteral("0"));
            if (!OneOf(direction, u"12"))
                Set("C_PRICE_TYPE", QStringLiteral("限价"));
            Set("VC_VALID_TYPE", ValidTypeFor(Str("C_PRICE_TYPE_KEY").section(QLatin1Char('|'), 1, 1), market));
            going = FinishLoadedRow(last->AsFloat(), Num("L_ENTRUST_AMOUNT"));
        } catch (const std::exception&) {
            // The row keeps what was written; the next position loads.
            PostIfEditing(kwqrybase);
        }
        // FinishLoadedRow clears the flag only when the load goes on. Clearing it here covers a
        // refused ratio and a row that raised an exception; otherwise the setters would go on
        // refusing edits.
        loading_ = false;
    }
    if (kwqrybase->RecordCount() == 1)
        RefreshRowPickLists();
    UpdateRecordCount();
}

// ----- import ---------------------------------------------------------------------------

void TfrmCombiEntrustTrade::kwbitbtnInstEntClick()
{
    // Resetting the window disables the grid, and starting an import makes it usable again.
    dbgrdhEntrust->setEnabled(true);
    BasketList.Clear();
    StockList.Clear();
    FutureList.Clear();
    TfrmClassPoolimpEntrust dialog(this);
    dialog.SetLists(&BasketList, &StockList, &FutureList);
    const int result = dialog.exec();
    // A visible cover means that an import or a send is still running, and a second one must not
    // replace its data.
    if (result != mrOk || KwTranWinControl1->isVisible())
        return;
    if (dialog.Mode() == QLatin1String("1"))
        SetRatioMode(false);
    else if (dialog.Mode() == QLatin1String("2"))
        SetRatioMode(true);
    kwqrybase->EmptyDataSet();
    auto load = std::make_shared<TImportLoad>();
    load->window = this;
    load->fundId = bcFund->GetAsInteger();
    load->assetId = bcAsset->GetAsInteger();
    TMemStoreRef<ICombi> combis("Combi");
    load->combiId = combis->GetCombiOfAsset(load->assetId);
    load->investType = bcInvestType->GetValue();
    {
        // Both lists are locked only while their lines are copied. The worker uses the copies, so
        // it needs neither the lists nor the pickers, and widgets may be touched only on the
        // user-interface thread.
        TListLock stocks(StockList), futures(FutureList);
        for (TStrOrderList* list : {&StockList, &FutureList})
            for (int i = 0; i < list->GetCount(); ++i) {
                const auto* line = static_cast<const TCLASSPOOLIMP*>(list->GetItem(i)->Item);
                TImportLoad::Line l;
                l.interCode = line->vc_inter_code;
                l.market = line->c_market_no;
                l.direction = line->c_entrust_direction;
                l.priceType = line->c_PriceType;
                l.price = line->c_price;
                l.amount = line->l_Amount;
                l.balance = line->en_Balance;
                l.futures = list == &FutureList;
                load->lines.push_back(std::move(l));
            }
    }
    // Set before the thread starts, so that the destructor and the handler of message 3 find the
    // load however quickly the worker ends.
    import_ = load;
    update();
    ShowBusy();
    // The thread call passes a bare pointer, so a shared pointer on the heap carries the worker's
    // share of the load. RunImport takes it over and frees it; when the thread did not start,
    // nobody else will, and it is deleted below.
    auto* holder = new std::shared_ptr<TImportLoad>(load);
    int rc = -1;
    try {
        rc = ExecuteInThread(&TfrmCombiEntrustTrade::RunImport, holder, QStringLiteral("combiimport"));
    } catch (const std::exception& e) {
        ExceptionText = QString::fromUtf8(e.what());
    }
    if (rc < 1) {
        delete holder;
        import_.reset();
        // The failed start is reported through the same queue as a finished import, so customEvent
        // takes the cover away in one place for both.
        QCoreApplication::postEvent(this, new TCombiMessage(10));
    }
}

// On the worker: everything the rows need from the back office; no row is touched here.
void TfrmCombiEntrustTrade::RunImport(void* Data, const char16_t*)
{
    std::unique_ptr<std::shared_ptr<TImportLoad>> holder(static_cast<std::shared_ptr<TImportLoad>*>(Data));
    TImportLoad& load = **holder;
    try {
        load.window->PrepareImport(load);
    } catch (const std::exception& e) {
        // An exception must not leave the thread's function. Its text travels with the load, and
        // the rows are still written from whatever was gathered before it.
        load.quoteError = QString::fromUtf8(e.what());
    }
    std::lock_guard lock(load.mutex);
    // Posted while the lock is held and before finished is set. As soon as a waiting destructor
    // sees finished the window may be gone, and a later post would go to a destroyed object.
    QCoreApplication::postEvent(load.window, new TCombiMessage(3));
    load.finished = true;
    load.done.notify_all();
}

void TfrmCombiEntrustTrade::PrepareImport(TImportLoad& Load)
{
    // One detail call per list, paired by market and report code.
    for (const bool futuresList : {false, true}) {
        TStrOrderList lines;
        lines.OwnsItems = false;  // the records are ours
        std::vector<TCLASSPOOLIMP> records;
        records.reserve(Load.lines.size());
        std::vector<TImportLoad::Line*> of;
        for (TImportLoad::Line& l : Load.lines)
            if (l.futures == futuresList) {
                records.emplace_back();
                records.back().vc_inter_code = l.interCode;
                of.push_back(&l);
            }
        if (of.empty())
            continue;
        // The key is the record's own index, padded to six digits so that text order equals number
        // order: "000002" stands before "000010". It also keeps two lines with the same security
        // apart.
        for (size_t i = 0; i < records.size(); ++i)
            lines.Add(QString::number(i).rightJustified(6, u'0'), &records[i]);
        std::vector<std::unique_ptr<TOutHQDetail>> details;
        QString error;
        if (!FetchQuoteDetails(futuresList ? kHqDetailFutures : kHqDetailStock, lines, details, error))
            Load.quoteError = error;
        for (int i = 0; i < lines.GetCount(); ++i) {
            // The details come in list order, so the key is read back to find the line each one
            // belongs to. This holds whatever order the list keeps its items in.
            const int at = lines.GetItem(i)->Key.toInt();
            of[size_t(at)]->detail = std::move(details[size_t(i)]);
        }
    }
    double t0 = 0;
    QString error;
    GetEntrustEnableBalances(QStringLiteral("1"), Load.fundId, Load.assetId, QStringLiteral("CNY"), t0, Load.balance1,
                             error);
    GetEntrustEnableBalances(QStringLiteral("2"), Load.fundId, Load.assetId, QStringLiteral("CNY"), t0, Load.balance2,
                             error);
    bool anyFutures = false;
    for (const TImportLoad::Line& l : Load.lines)
        anyFutures = anyFutures || l.futures;
    // The futures balance costs a query of its own, so it is asked for only when some line needs
    // it. A failed query counts as no balance, and its text goes along in balanceError.
    if (anyFutures) {
        double holding = 0;
        if (!QueryFuturesEnableBalance(Load.assetId, Load.futuresBalance, holding, Load.balanceError))
            Load.futuresBalance = 0;
    }
    for (TImportLoad::Line& l : Load.lines) {
        TFundChannelAndHolder c;
        GetFundChannelAndHolder(Load.fundId, l.market, QString(), c);
        if (l.futures) {
            TFutureEntrust order;
            order.FundId = Load.fundId;
            order.AssetId = Load.assetId;
            order.CombiId = Load.combiId;
            order.InvestType = Load.investType;
            order.InterCode = l.interCode;
            order.MarketNo = l.market;
            order.StockholderId = c.StockholderId;
            order.ReportSeat = c.Seat;
            order.BrokerNo = c.BrokerNo;
            order.ChannelNo = c.ChannelNo;
            if (futures::LoadFuturesInfo(order, false)) {
                futures::LoadFutureDepositRatio(order);
                l.depositRatio = order.DepositRatio;
            }
            FUTIN_AMOUNT in;
            in.c_invest_type = order.InvestType;
            in.l_basecombi_id = order.CombiId;
            in.vc_stockholder_id = order.StockholderId;
            in.vc_inter_code = order.InterCode;
            in.vc_report_seat = order.ReportSeat;
            TFutAmountOutArray out;
            // The contract's answer holds both a long and a short amount; "W" takes the long one,
            // any other direction the short one. A failed or empty answer leaves the line's amount
            // at 0.
            if (QueryFuturesEnableAmounts({&in}, out) && !out.empty())
                l.enableAmount = l.direction == QLatin1String("W") ? out.front()->l_long_amount
                                                                   : out.front()->l_short_amount;
        } else if (Load.assetId != 0 && !l.direction.isEmpty()) {
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            const RStockinfo* s = stocks->GetStock(l.interCode);
            QString a, b;
            GetDealConfigFlags(l.direction, l.market, s ? Text(s->StockType) : QString(), a, b);
            double t0Amount = 0, tnAmount = 0;
            GetEntrustEnableAmounts(Load.combiId, l.interCode, c.StockholderId, c.Seat, l.direction, t0Amount, tnAmount,
                                    error);
            // The deal configuration for direction, market and stock type decides which of the two
            // available amounts counts; GetEnableAmount chooses in the same way for a single row.
            l.enableAmount = b == QLatin1String("1") ? tnAmount : t0Amount;
        }
    }
}

void TfrmCombiEntrustTrade::WriteImportRows(TImportLoad& Load)
{
    QuoteError = Load.quoteError;
    BalanceError = Load.balanceError;
    // Taken over before the first row, because SetStockEnableBalance reads these members for each
    // stock line.
    balance1_ = Load.balance1;
    balance2_ = Load.balance2;
    TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    bool going = true;
    for (TImportLoad::Line& l : Load.lines) {
        if (!going)
            break;
        // A security that is already in the grid ends the writing here, so its line and those
        // after it are not loaded. Nothing has been appended for it at this point.
        if (kwqrybase->RecordCount() > 0 && kwqrybase->Locate(QStringLiteral("VC_INTER_CODE"), l.interCode))
            break;
        loading_ = true;
        try {
            kwqrybase->Append();
            WriteCommonFields(l.interCode, Load.fundId, Load.assetId);
            const QString market = Str("C_MARKET_NO");
            Set("L_INSTR_AMOUNT", l.amount);
            Set("L_ENTRUST_AMOUNT", l.amount);
            Set("EN_INSTR_PRICE", l.price);
            Set("EN_INSTR_BALANCE", l.balance);
            Set("en_last_price", l.detail ? l.detail->LastPrice : Num("EN_YESTERDAY_CLOSE_PRICE"));
            QString wanted = l.priceType;
            QStringList list;
            if (l.futures) {
                Set("en_PriceInterval", futures::GetFutureTick(l.interCode));
                Set("EN_Deposit_Ratio", l.depositRatio);
                Set("EN_ENABLE_BALANCE", Load.futuresBalance);
                Set("C_BUY_DIRECTION",
                    futures::IsBuyDirection(market, l.direction) ? QStringLiteral("1") : QStringLiteral("2"));
                dirs->FillForStock(list, l.interCode, int(Num("L_BASECOMBI_ID")));
            } else {
                // The import lines use other codes for some stock price types than the ones
                // WritePriceType looks for, so they are translated first: "1" is looked up as "0".
                // Futures codes are passed on unchanged.
                if (wanted == QLatin1String("1"))
                    wanted = QStringLiteral("0");
                else if (wanted == QLatin1String("5"))
                    wanted = QStringLiteral("a");
                else if (wanted == QLatin1String("a") && market == QLatin1String("2"))
                    wanted = QStringLiteral("A");
                Set("en_PriceInterval",
                    steps->GetPriceStep(market, Str("C_STOCK_TYPE"), Num("EN_YESTERDAY_CLOSE_PRICE"), 0));
                SetStockEnableBalance(market);
                SetStockBuyDirection(market, l.direction);
                dirs->FillForStockType(list, Str("C_STOCK_TYPE"), market);
            }
            WriteDirection(list, l.direction);
            WritePriceType(market, l.direction, wanted);
            if (!l.futures && !OneOf(l.direction, u"12"))
                Set("C_PRICE_TYPE", QStringLiteral("限价"));
            Set("VC_VALID_TYPE", ValidTypeFor(Str("C_PRICE_TYPE_KEY").section(QLatin1Char('|'), 1, 1), market));
            // Available amount and balance must both be in the row before FinishLoadedRow, whose
            // ratio step caps the amount with them. Written later, they would leave the amount
            // capped at 0.
            Set("L_ENABLE_AMOUNT", l.enableAmount);
            going = FinishLoadedRow(l.price, l.amount);
        } catch (const std::exception&) {
            PostIfEditing(kwqrybase);
        }
        loading_ = false;
    }
    RefreshRowPickLists();
    if (kwqrybase->RecordCount() > 0) {
        // Selecting the last row runs the selection handler, which makes that record current and
        // sets up its lists. Column 2 is the security code, a column that is shown.
        dbgrdhEntrust->setCurrentIndex(model_->index(kwqrybase->RecordCount() - 1, 2));
    }
    UpdateRecordCount();
}

void TfrmCombiEntrustTrade::customEvent(QEvent* e)
{
    if (e->type() != kMessageEvent)
        return TKwForm::customEvent(e);
    const int word = static_cast<TCombiMessage*>(e)->word;
    HideBusy();
    // Word 10 reports a failure for both kinds of work, and send_ tells whose it is: with a send
    // under way it belongs to the send, otherwise to an import that did not start.
    if (word == 1 || word == 2 || (word == 10 && send_)) {
        SendFinished(word);
    } else if (word == 3) {
        // Taking the load out of import_ ends its life as a running import: the destructor no
        // longer waits for it, and a further message finds nothing to write.
        if (std::shared_ptr<TImportLoad> load = std::move(import_)) {
            {
                std::unique_lock lock(load->mutex);
                // The message is posted just before finished is set, so it can arrive early. The
                // wait is short, and taking the mutex also makes the worker's results visible to
                // this thread.
                load->done.wait(lock, [&load] { return load->finished; });
            }
            WriteImportRows(*load);
        }
        UpdateRecordCount();
    } else if (word == 10) {
        UpdateRecordCount();
        ShowMessageBox(ExceptionText, QStringLiteral("提示"));
        sendBusy_ = false;
    }
}

// ----- adding a security ----------------------------------------------------------------

void TfrmCombiEntrustTrade::btnAddClick()
{
    dbgrdhEntrust->setEnabled(true);
    // Created at the first use and kept, so the dialog is reused for each further security. The
    // callback hands over ownership of the line with the move.
    if (!addDialog_) {
        addDialog_ = new TfrmAddCombiStock(nullptr);
        addDialog_->AddStockEvent = [this](std::unique_ptr<TCombiStockInfo> Line) { OnStockAdded(std::move(Line)); };
    }
    // The pickers may have moved since the first opening.
    addDialog_->FundId = bcFund->GetValue();
    addDialog_->AssetId = bcAsset->GetValue();
    addDialog_->exec();
}

void TfrmCombiEntrustTrade::OnStockAdded(std::unique_ptr<TCombiStockInfo> Line)
{
    if (adding_ || !Line)
        return;
    TStrOrderListNode* node = nullptr;
    // Duplicates are looked up in BasketList, not in the grid. The import dialog is given the same
    // list, and btnNoClick clears it together with the rows, so a security can be added again
    // after a reset.
    if (BasketList.Find(Line->vc_inter_code, node)) {
        ShowMessageBox(QStringLiteral("该证券已存在。"), QStringLiteral("提示"));
        return;
    }
    std::lock_guard lock(lockA_);
    adding_ = true;
    loading_ = true;
    AddError.clear();
    const int fundId = bcFund->GetAsInteger(), assetId = bcAsset->GetAsInteger();
    const int remembered = CurrentRow();
    dbgrdhEntrust->setEnabled(false);
    try {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks->GetStock(Line->vc_inter_code);
        if (!s)
            throw KwError(QStringLiteral("证券代码不存在."));
        const QString market = Text(s->Market);
        const bool futuresRow = !IsStockMarket(market);
        TGetHqInput request;
        request.c_market_no = market;
        request.vc_report_code = Text(s->ReportCode);
        TOutHQDetail detail;
        FetchQuoteDetail(futuresRow ? kHqDetailFutures : kHqDetailStock, request, detail, QuoteError);
        if (!futuresRow)
            QueryMarketBalances(fundId, assetId);
        auto record = std::make_unique<TCLASSPOOLIMP>();
        record->vc_inter_code = Line->vc_inter_code;
        record->l_Amount = Line->l_amount;
        record->c_market_no = market;
        // From here the list owns the record and frees it through ReleaseLine, which is why the
        // pointer is released and not copied.
        BasketList.Add(Line->vc_inter_code, record.release());
        double price = Line->en_price;
        // A price typed in the dialog wins. Without one the last price is used, except for type
        // "0", whose row gets it only near the end, when the price is still not above zero.
        if (!(price > 0) && Line->c_price_type != QLatin1String("0"))
            price = detail.LastPrice;
        kwqrybase->Append();
        WriteCommonFields(Line->vc_inter_code, fundId, assetId);
        Set("L_INSTR_AMOUNT", Line->l_amount);
        Set("L_ENTRUST_AMOUNT", Line->l_amount);
        Set("EN_INSTR_PRICE", 0.0);
        Set("EN_INSTR_BALANCE", Line->en_balance);
        Set("en_last_price", detail.LastPrice);
        Set("EN_ENTRUST_PRICE", price);
        Set("EN_BALANCE", Line->l_amount * price);
        const QString direction = Line->c_entrust_direction;
        if (!OneOf(direction, u"12"))
            Set("C_PRICE_TYPE", QStringLiteral("限价"));
        // Copies, because GetEnableAmount takes both by reference and may write to them; for the
        // stock branch they are plain inputs.
        QString seat = Str("VC_REPORT_SEAT"), holder = Str("VC_STOCKHOLDER_ID");
        if (futuresRow) {
            TFutureEntrust order;
            order.InterCode = Line->vc_inter_code;
            order.FundId = fundId;
            order.CombiId = int(Num("L_BASECOMBI_ID"));
            order.StockholderId = holder;
            order.InvestType = bcInvestType->GetValue();
            if (futures::LoadFuturesInfo(order, false))
                futures::LoadFutureDepositRatio(order);
            Set("EN_Deposit_Ratio", order.DepositRatio);
            Set("en_PriceInterval", futures::GetFutureTick(Line->vc_inter_code));
            Set("C_BUY_DIRECTION", futures::IsBuyDirection(market, direction) ? QStringLiteral("1") : QStringLiteral("2"));
            double balance = 0, holding = 0;
            if (!QueryFuturesEnableBalance(assetId, balance, holding, BalanceError))
                balance = 0;
            Set("EN_ENABLE_BALANCE", balance);
            Set("L_ENABLE_AMOUNT", GetEnableAmount(1, market, seat, holder, direction, Line->vc_inter_code));
        } else {
            TMemStoreRef<IPriceInterval> steps("Priceinterval");
            Set("en_PriceInterval", steps->GetPriceStep(market, Str("C_STOCK_TYPE"), Num("EN_YESTERDAY_CLOSE_PRICE"), 0));
            SetStockBuyDirection(market, direction);
            SetStockEnableBalance(market);
            double t0 = 0, tn = 0;
            QString error;
            // The amount is asked for with direction "2" whatever the row's own direction is, so
            // the column shows what could be sold. RefreshAccountFields asks in the same way.
            GetEntrustEnableAmounts(int(Num("L_BASECOMBI_ID")), Line->vc_inter_code, holder, seat, QStringLiteral("2"), t0,
                                    tn, error);
            Set("L_ENABLE_AMOUNT", t0);
        }
        WritePriceType(market, direction, Line->c_price_type);
        QStringList list;
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        dirs->FillForStock(list, Line->vc_inter_code, int(Num("L_BASECOMBI_ID")));
        WriteDirection(list, direction);
        Set("VC_VALID_TYPE", ValidTypeFor(Str("C_PRICE_TYPE_KEY").section(QLatin1Char('|'), 1, 1), market));
        if (!(Num("EN_ENTRUST_PRICE") > 0))
            Set("EN_ENTRUST_PRICE", Num("en_last_price"));
        PostIfEditing(kwqrybase);
        loading_ = false;
        // No ratio is applied to an added security: the amount from the dialog stands as entered,
        // and only the row check runs on it. The record is posted first so that the check starts
        // from stored values.
        ValidateRow(false);
        // Append moved the record to the new row, so the row that was current before is restored;
        // with none to return to, the first is taken.
        if (remembered >= 0 && remembered < kwqrybase->RecordCount())
            kwqrybase->SetRecNo(remembered + 1);
        else
            kwqrybase->First();
    } catch (const std::exception& e) {
        PostIfEditing(kwqrybase);
        AddError = QString::fromUtf8(e.what());
    }
    loading_ = false;
    if (kwqrybase->RecordCount() == 1)
        RefreshRowPickLists();
    dbgrdhEntrust->setEnabled(true);
    adding_ = false;
    UpdateRecordCount();
}

// ----- account figures ------------------------------------------------------------------

double TfrmCombiEntrustTrade::GetEnableAmount(int Kind, const QString& Market, QString& Seat, QString& Holder,
                                              const QString& Direction, const QString& InterCode)
{
    // The pickers come first, and the row's own unit and account stand in when a picker gives 0,
    // as can happen when rows are loaded from positions and the pickers are hidden.
    const int assetId = bcAsset->GetAsInteger() ? bcAsset->GetAsInteger() : int(Num("L_ASSET_ID"));
    const int fundId = bcFund->GetAsInteger() ? bcFund->GetAsInteger() : int(Num("L_FUND_ID"));
    TMemStoreRef<ICombi> combis("Combi");
    const int combi = combis->GetCombiOfAsset(assetId);
    TFundChannelAndHolder c;
    if (Kind == 1) {
        GetFundChannelAndHolder(fundId, Market, QString(), c);
        TFutureEntrust order;
        order.FundId = fundId;
        order.AssetId = assetId;
        order.CombiId = combi;
        order.StockholderId = c.StockholderId;
        order.ReportSeat = c.Seat;
        order.ChannelNo = c.ChannelNo;
        order.BrokerNo = c.BrokerNo;
        order.InvestType = bcInvestType->GetValue();
        order.InterCode = InterCode;
        order.MarketNo = Market;
        if (!futures::LoadFutureCanUseAmount(order))
            return 0;
        return Direction == QLatin1String("W") ? order.LongAmount : order.ShortAmount;
    }
    if (Kind != 2 || assetId == 0 || Direction.isEmpty())
        return 0;
    // Seat and holder are replaced when the lookup succeeds or at least names an account.
    // Otherwise the caller's values stay and are used for the query below.
    if (GetFundChannelAndHolder(fundId, Market, QString(), c) || !c.StockholderId.isEmpty()) {
        Seat = c.Seat;
        Holder = c.StockholderId;
    }
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks->GetStock(InterCode);
    QString a, b;
    GetDealConfigFlags(Direction, Market, s ? Text(s->StockType) : QString(), a, b);
    double t0 = 0, tn = 0;
    QString error;
    GetEntrustEnableAmounts(combi, InterCode, Holder, Seat, Direction, t0, tn, error);
    return b == QLatin1String("1") ? tn : t0;
}

void TfrmCombiEntrustTrade::RefreshAccountFields()
{
    const int fundId = bcFund->GetAsInteger(), assetId = bcAsset->GetAsInteger();
    QueryMarketBalances(fundId, assetId);
    TMemStoreRef<ICombi> combis("Combi");
    const int combi = combis->GetCombiOfAsset(assetId);
    dbgrdhEntrust->setUpdatesEnabled(false);
    double futuresBalance = 0, holding = 0;
    bool futuresQueried = false;
    for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
        kwqrybase->SetRecNo(r + 1);
        Set("L_FUND_ID", fundId);
        Set("L_ASSET_ID", assetId);
        Set("L_BASECOMBI_ID", combi);
        const QString market = Str("C_MARKET_NO");
        WriteChannel(fundId, market);
        QString seat = Str("VC_REPORT_SEAT"), holder = Str("VC_STOCKHOLDER_ID");
        if (IsFuturesMarket(market)) {
            // All futures rows share the unit's one balance, so it is asked for at the first of
            // them and reused. A failed query is not repeated for the rest, which then show 0.
            if (!futuresQueried) {
                futuresQueried = true;
                if (!QueryFuturesEnableBalance(assetId, futuresBalance, holding, BalanceError))
                    futuresBalance = 0;
            }
            Set("EN_ENABLE_BALANCE", futuresBalance);
            Set("L_ENABLE_AMOUNT",
                GetEnableAmount(1, market, seat, holder, KeyCode(Str("C_ENTRUST_DIRECTION_KEY")), Str("VC_INTER_CODE")));
        } else {
            SetStockEnableBalance(market);
            double t0 = 0, tn = 0;
            QString error;
            GetEntrustEnableAmounts(combi, Str("VC_INTER_CODE"), holder, seat, QStringLiteral("2"), t0, tn, error);
            Set("L_ENABLE_AMOUNT", t0);
        }
        PostIfEditing(kwqrybase);
    }
    dbgrdhEntrust->setUpdatesEnabled(true);
}

// ----- reset ----------------------------------------------------------------------------

void TfrmCombiEntrustTrade::btnNoClick()
{
    if (KwTranWinControl1->isVisible())
        return;
    // In a window opened for positions the button reads "取消" and closes it with a refusal, which
    // the hook below receives as a result other than mrOk.
    if (positionMode_) {
        reject();
        return;
    }
    if (kwqrybase->Active() && ShowYesNoBox(2, QStringLiteral("是否清空所有委托记录?"), QStringLiteral("提示"))) {
        kwqrybase->EmptyDataSet();
        BasketList.Clear();
        StockList.Clear();
        FutureList.Clear();
    }
    UpdateRecordCount();
    dbgrdhEntrust->setEnabled(false);
}

void InstallPositionBasket()
{
    SetShowPositionBasketHook([](QWidget* Owner, TKwDataSet& Positions) {
        auto* trade = new TfrmCombiEntrustTrade(Owner);
        for (QWidget* w : std::initializer_list<QWidget*>{trade->bcAsset, trade->bcFund, trade->bcInvestType,
                                                          trade->btnInvestType, trade->btnLockFund, trade->btnLockAsset,
                                                          trade->kwbitbtnInstEnt, trade->btnAdd, trade->Panel4})
            w->hide();
        trade->SetBorderIcons(biSystemMenu);
        // Loading comes before exec because it sets positionMode_. The show event picks its branch
        // by that flag, and without it the hidden pickers would be filled as for an ordinary
        // basket.
        trade->LoadFromPositions(Positions);
        trade->lblRecNum->setText(QString::number(Positions.RecordCount()));
        if (trade->exec() != mrOk)
            trade->close();
        // Deleted from the event loop and not at once, so events still being handled for the
        // window can finish first.
        trade->deleteLater();
        return true;
    });
}

}  // namespace orders
