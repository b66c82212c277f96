/*
 * Turns checked instructions into editable entrust rows and keeps each row's amount, price,
 * balance and message consistent. GenerateEntrusts calls InstrSource, which reaches
 * AddInstructionRow through the instruction pane; the new row is filled, priced and checked there.
 * Ratio changes and cell edits go through the same path: move the dataset to the row, write the
 * field, then call ValidateRow, which sets the message and the tick. The calculations at the top
 * are free functions without access to the form. Flags such as loading_, recalculating_ and
 * checking_ keep these steps from triggering one another.
 */
#include "orders/combi/frmcombientrust.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstorefunds.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/editcelldelegate.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/controls/kwupdown.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/combi/combibasketsupport.h"
#include "orders/combi/combisendcolumns.h"
#include "orders/combi/frmcombientrusttrade.h"
#include "orders/combi/frmparamsettingmultiac.h"
#include "orders/panes/formmainentrustquery.h"
#include "orders/queries/formmaininstrquery.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"
#include "quotes/trendform/trendform.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QComboBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace orders {

using namespace combi;

// ----- the rules ---------------------------------------------------------------------------

bool CombiRowAmount(const TCombiAmountInput& In, double& Amount)
{
    // An unknown mode returns false and leaves Amount untouched, so the caller keeps the row as it
    // was.
    if (In.Mode != 1 && In.Mode != 2)
        return false;
    // Mode 1 applies the ratio to the part not yet entrusted, mode 2 to the whole instruction.
    // With 1000 instructed, 400 entrusted and a ratio of 50, mode 1 gives 300 and mode 2 gives
    // 500.
    const double base = In.Mode == 1 ? In.InstrAmount - In.Entrusted : In.InstrAmount;
    const double raw = base * In.Ratio / 100;
    const double rest = In.InstrAmount - In.Entrusted;
    if (In.Direction == QLatin1String("1")) {
        // A unit below 1 would make the division below meaningless; the amount becomes 0, and
        // CombiRowMemo later refuses the row.
        if (In.Unit < 1) {
            Amount = 0;
            return true;
        }
        // Cuts down to whole units: 350 with a unit of 100 becomes 300.
        Amount = In.Unit * std::trunc(raw / In.Unit);
        // Matters in mode 2, where the ratio ignores what is already entrusted: 50% of 1000 is
        // 500, but with 700 entrusted just 300 is left. The remainder is taken as it is, without
        // cutting it to units again.
        if (FloatLess(rest, Amount))
            Amount = rest;
    } else if (In.Direction == QLatin1String("2")) {
        if (In.Unit < 1) {
            Amount = 0;
            return true;
        }
        const double lot = In.Unit;
        Amount = lot * std::trunc(raw / lot);
        // What is left of the instruction in whole lots, the largest amount a sale row can get
        // here.
        const double restLots = lot * std::trunc(rest / lot);
        if (!In.OddLot) {
            // When the amount reaches the remainder, within half a share, the remainder in whole
            // lots is taken. With 500 computed, 300 left and a lot of 100, the row gets 300.
            if (FloatGreater(Amount, rest - 0.5))
                Amount = restLots;
        } else if (FloatLess(std::fabs(Amount - rest), 100) || FloatGreater(Amount, rest - 0.5) ||
                   FloatLess(rest - Amount - 0.5, lot)) {
            // With the odd-lot option on, a sale that would leave a small rest takes that rest
            // along: less than 100 shares, or about one lot. With a lot of 1, 250 left and a ratio
            // of 80, the computed 200 leaves 50, so the row gets 250.
            Amount = restLots;
        }
    } else {
        // Other directions start at 0, and the operator types the amount.
        Amount = 0;
    }
    return true;
}

// Derives the first entrust price of a row. Price type "1" follows the operator's rule for the
// side, type "5" takes the last price, and other types leave 0. The result is not held to the
// instruction price; CombiRowMemo reports a limit price on the wrong side of it.
double CombiEntrustPrice(const TCombiPriceRules& Rules, const QString& InstrPriceType, int BuySide, double LastPrice,
                         double InstrPrice, const std::function<double(double)>& Tick)
{
    // Without a last price the instruction price stands in, so the rules based on the last price
    // still give a usable value.
    const double last = LastPrice > 0 ? LastPrice : InstrPrice;
    double price = 0;
    if (InstrPriceType == QLatin1String("1")) {
        if (BuySide == 1) {
            switch (Rules.BuyRule) {
            case 0:
                // Rule 0 takes the better price for the side: the lower of the two for a buy, the
                // higher for a sale.
                price = std::min(last, InstrPrice);
                break;
            case 1:
                // Rule 1 moves towards the other side of the market: a last price of 10.00, 2
                // ticks and a step of 0.01 give 10.02 for a buy and 9.98 for a sale.
                price = last + Rules.BuyLastTicks * Tick(last);
                break;
            case 2:
                // Rule 2 stays on the favourable side of the instruction price, below it for a buy
                // and above it for a sale.
                price = InstrPrice - Rules.BuyInstrTicks * Tick(InstrPrice);
                break;
            default:
                break;
            }
        } else {
            switch (Rules.SaleRule) {
            case 0:
                price = std::max(last, InstrPrice);
                break;
            case 1:
                price = last - Rules.SaleLastTicks * Tick(last);
                break;
            case 2:
                price = InstrPrice + Rules.SaleInstrTicks * Tick(InstrPrice);
                break;
            default:
                break;
            }
        }
    } else if (InstrPriceType == QLatin1String("5")) {
        price = last;
    }
    // The step is asked for again at the computed price, since it may differ from the step at the
    // price the rule started from. The price then goes to the nearest multiple: 10.024 with a step
    // of 0.01 becomes 10.02. A step of 0 skips the rounding.
    const double tick = Tick(price);
    if (tick > 0 && !FloatEqual(price / tick, double(RoundHalfAway(price / tick))))
        price = double(RoundHalfAway(price / tick)) * tick;
    return price;
}

// Collects one message for each rule the row breaks; empty text means that the row may be ticked.
// Amount receives the quantity to keep, which differs from the input just when automatic rounding
// cut it.
QString CombiRowMemo(const TCombiRowCheck& In, double& Amount)
{
    QString t;
    // The key is a whole list entry of the form code|name, so the part before the first bar is the
    // code. The text "error", stored by SetPriceTypeText for an unknown name, has no bar and comes
    // back whole.
    const QString code = In.PriceTypeKey.section(QLatin1Char('|'), 0, 0);
    const bool tradeSide = OneOf(In.Direction, u"12");
    // Directions other than "1" and "2" have no choice of price type, so the name alone is
    // compared there.
    if (!tradeSide) {
        if (In.PriceTypeName != QStringLiteral("限价"))
            t += QStringLiteral("[价格类型]输入不正确|");
    } else if (code.isEmpty() || code == QLatin1String("error")) {
        t += QStringLiteral("[价格类型]输入不正确|");
    }
    const bool limit = In.Flag == QLatin1String("0");
    // A price of zero is reported as a missing quote in each case; the message that it must be
    // positive is left out for types whose price is fixed, and for code "1" on market "H".
    if (FloatLessEqual(In.Price, 0)) {
        if (!(In.Market == QLatin1String("H") && code == QLatin1String("1")) && limit)
            t += QStringLiteral("[委托价格]必须大于零|");
        t += QStringLiteral("无法获取行情价格信息,需手工输入|");
    }
    // This direction has a set price on each exchange, 100 on market "1" and 0 on market "2", so
    // the limit and tick checks do not apply to it.
    if (In.Direction == QLatin1String("A")) {
        if (In.Market == QLatin1String("1") && !(In.Price > 99.999 && In.Price < 100.001))
            t += QStringLiteral("上交所债转股价格必须为100|");
        if (In.Market == QLatin1String("2") && FloatGreaterEqual(In.Price, 0.001))
            t += QStringLiteral("深交所债转股价格必须为0|");
    } else {
        // The daily limits count just for limit orders on securities that are not exempt, and when
        // the system parameter is "2". A limit price or a ratio of 0 means that there is no such
        // limit.
        if (!In.LimitsExempt && limit && In.LimitParam == QLatin1String("2")) {
            if (In.Up > 0 && FloatGreater(In.Price, In.Up) && In.UpRatio != 0)
                t += QStringLiteral("[委托价格]不得超过涨停价格[") + QString::number(In.Up, 'g', 15) + QStringLiteral("]|");
            if (In.Down > 0 && FloatLess(In.Price, In.Down) && In.DownRatio != 0)
                t += QStringLiteral("[委托价格]不得低于跌停价格[") + QString::number(In.Down, 'g', 15) +
                     QStringLiteral("]|");
        }
        // A price of 10.025 with a step of 0.01 is 1002.5 steps and is refused; 10.02 is 1002
        // steps and passes.
        if (In.Tick > 0 && limit && !FloatEqual(In.Price / In.Tick, double(RoundHalfAway(In.Price / In.Tick))))
            t += QStringLiteral("[委托价格]必须是最小价差[%1]的整数倍|").arg(FormatFloatMask(In.Tick, u"#,##0.000"));
    }
    // A limit instruction binds the entrust: a buy may not go above its price, a sale may not go
    // below it, and a type with a fixed price cannot carry it out.
    if (In.InstrPriceType == QLatin1String("1")) {
        if (In.Side == QLatin1String("1") && FloatGreater(In.Price, In.InstrPrice))
            t += QStringLiteral("限价买入[委托价格]不能高于[指令价格]|");
        if (In.Side == QLatin1String("2") && FloatLess(In.Price, In.InstrPrice))
            t += QStringLiteral("限价卖出[委托价格]不能低于[指令价格]|");
        if (In.Flag == QLatin1String("1"))
            t += QStringLiteral("[限价]指令不能下达[市价]委托|");
    }
    Amount = In.Amount;
    // The side chooses the unit here, not the direction code, so the other directions are measured
    // too.
    const int unit = In.Side == QLatin1String("2") ? In.SaleUnit : In.BuyUnit;
    // A unit of 0 would divide by zero: the row is refused with the unit message.
    const qint64 whole = qint64(std::trunc(Amount));
    // For 1250 with a unit of 100 the remainder is 50: automatic rounding returns 1200, otherwise
    // the row gets a message.
    if (unit < 1 || whole % unit != 0) {
        if (unit >= 1 && In.AutoRound)
            Amount = Amount - double(whole % unit);
        else
            t += QStringLiteral("[委托数量]必须是最小数量[%1]的整数倍!").arg(unit);
    }
    // Tested after the rounding, because 50 with a unit of 100 has just become 0.
    if (FloatLessEqual(Amount, 0))
        t += QStringLiteral("[委托数量]必须大于零|");
    // Holdings matter for the sell side alone, and just while the securities check is switched on.
    if (In.Side == QLatin1String("2") && In.CheckSecurities && FloatGreater(Amount, In.EnableAmount))
        t += QStringLiteral("卖出可用数量不足|");
    if (FloatGreater(Amount, In.InstrAmount - In.Entrusted))
        t += QStringLiteral("[委托数量]不能超过[指令未完成数量]|");
    if (In.Stockholder.isEmpty())
        t += QStringLiteral("账户的【股东】设置不正确|");
    if (In.Channel.isEmpty())
        t += QStringLiteral("账户的【交易通道】设置不正确|");
    // The messages are joined by bars, so the last bar is dropped.
    if (t.endsWith(QLatin1Char('|')))
        t.chop(1);
    return t;
}

// Reads a number from the text of a quote label: "1,250" gives 1250. Text with a minus sign is
// refused, which covers dashes shown in place of a number. Value is meaningful only when the
// result is true.
bool BookLabelNumber(const QString& Text, double& Value)
{
    QString s = Text.trimmed();
    s.remove(QLatin1Char(','));
    if (s.isEmpty() || s.contains(QLatin1Char('-')))
        return false;
    bool ok = false;
    Value = s.toDouble(&ok);
    return ok;
}

// ----- the grid ----------------------------------------------------------------------------

namespace {

using namespace kwfield;

// The grid's columns in their order: its own, the shared send columns, its own again.
constexpr TDataGridColumn kOwnHead[] = {
    {"B_FROZEN_FLAG", ftBoolean, 0, "选", "", 0, true, 25},
    {"VC_INTER_CODE", ftString, 8, "证券内码", "", 0, false},
    {"VC_REPORT_CODE", ftString, 20, "证券代码", "", 0, true},
    {"VC_STOCK_NAME", ftString, 50, "证券名称", "", 0, true},
    {"C_ENTRUST_DIRECTION", ftString, 20, "委托方向", "", 0, true},
    {"C_PRICE_TYPE", ftString, 40, "价格类型", "", 0, true},
    {"C_PRICE_TYPE_KEY", ftString, 40, "价格类型代码", "", 0, false},
    {"EN_ENTRUST_PRICE", ftFloat, 0, "委托价格", "", 0, true},  // by the security's decimals
    {"L_ENTRUST_AMOUNT", ftFloat, 0, "委托数量", "#,##0", 0, true},
    {"EN_BALANCE", ftFloat, 0, "委托金额", "#,##0.00", 0, true},
    {"L_ENABLE_AMOUNT", ftFloat, 0, "可用数量", "#,##0", 0, true},
    {"VC_MEMO", ftString, 100, "提示信息", "", 0, true, 234},
    {"L_FUND_ID", ftFloat, 0, "账户", "", 0, true},
    {"L_ASSET_ID", ftFloat, 0, "单元", "", 0, true},
    {"L_BASECOMBI_ID", ftFloat, 0, "组合", "", 0, false},
    {"C_MARKET_NO", ftString, 1, "市场", "", 0, true},
    {"VC_CURRENCY_NO", ftString, 5, "币种", "", 0, true},
    {"L_DAILY_INSTRUCTION_NO", ftFloat, 0, "指令序号", "", 0, true},
    {"VC_AMOUNT_UNIT", ftString, 10, "单位(数量)", "", 0, false},
    {"VC_BALAANCE_UNIT", ftString, 10, "单位(价格)", "", 0, false},
    {"L_INDEX_DAILY_MODIFY", ftFloat, 0, "指令修改序号", "", 0, false},
    {"VC_TRADE_CURRENCY_NO", ftString, 5, "交易币种", "", 0, false},
    {"L_INSTR_AMOUNT", ftFloat, 0, "指令数量", "", 0, false},
    {"L_ENTRUSTED_AMOUNT", ftFloat, 0, "已委托数量", "", 0, false},
};
// None of these columns is shown. They carry values that the row logic reads back, such as the
// asset class and net price flag for the balance and the limit ratios for the checks.
constexpr TDataGridColumn kOwnTail[] = {
    {"VC_VALID_TYPE", ftString, 20, "有效类型", "", 0, false},
    {"C_STOCK_TYPE", ftString, 5, "证券类别", "", 0, false},
    {"C_ASSET_CLASS", ftString, 2, "资产类别", "", 0, false},
    {"EN_INTEREST", ftFloat, 0, "利息", "", 0, false},
    {"C_NET_PRICE", ftString, 2, nullptr, "", 0, false},
    {"EN_YESTERDAY_CLOSE_PRICE", ftFloat, 0, "昨日收盘价", "", 0, false},
    {"C_LIMIT_FLAF", ftString, 5, nullptr, "", 0, false},
    {"en_uplimited_ratio", ftFloat, 0, nullptr, "", 0, false},
    {"en_downlimited_ratio", ftFloat, 0, nullptr, "", 0, false},
};
// This order numbers both the dataset fields and the model columns, which is why one ColumnOf
// result serves ValueAt and model_->index alike.
constexpr auto kColumns = WithSendColumns(kOwnHead, kOwnTail);

// Compares names exactly, including case, and gives -1 for an unknown one. The callers use the
// result without testing it, so a name passed here must stand in kColumns.
int ColumnOf(const char* Field)
{
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        if (qstrcmp(kColumns[i].field, Field) == 0)
            return i;
    return -1;
}

// Gives 0 when the price step store is not available; the price rules then skip rounding and the
// tick check.
double TickAt(const QString& Market, const QString& StockType, double Price)
{
    TMemStoreRef<IPriceInterval> steps("Priceinterval");
    return steps.get() ? steps->GetPriceStep(Market, StockType, Price, 0) : 0;
}

bool LimitsExempt(const QString& Market, const QString& StockType)
{
    if (Market != QLatin1String("2"))
        return false;
    // Empty text has to be ruled out first, because contains() is true for an empty string and
    // would exempt the row.
    if (!StockType.isEmpty() && QStringView(u"345S89T").contains(StockType))
        return true;
    TMemStoreRef<IStockType> types("StockType");
    const RStocktype* t = types.get() ? types->GetStockType(Market, StockType) : nullptr;
    return t && Text(t->Class) == QLatin1String("3");
}

// The rows as the form edits them: the price type, price and amount typed in place (a price the
// direction fixes stays), the tick choosing a row; unticked rows and fixed prices greyed, the
// direction in its side's colour, a cascaded price in red.
TDataGridModel* MakeCombiRowsModel(TfrmCombiEntrust* Form, TKwDataSet* Rows)
{
    auto* m = new TDataGridModel(Rows, Form);
    const auto raw = [m](int Row, const char* Field) { return m->Raw(Row, QLatin1StringView(Field)); };
    m->TickField = QStringLiteral("B_FROZEN_FLAG");
    // The tick lives in the dataset field, and OnTick passes a click to SetSelected, which checks
    // the row again.
    m->TickStored = true;
    m->OnTick = [Form](int Row, bool On) { Form->SetSelected(Row, On); };
    m->Editable = [Form](int Row, const QString& Field) {
        if (IsField(Field, "EN_ENTRUST_PRICE"))
            return !Form->PriceReadOnly(Row);
        return IsField(Field, "C_PRICE_TYPE") || IsField(Field, "L_ENTRUST_AMOUNT");
    };
    // Passes typed text to the setter of its column and returns the setter's answer; false means
    // that the text was not taken.
    m->Store = [Form](int Row, const QString& Field, const QVariant& Value) {
        if (IsField(Field, "C_PRICE_TYPE"))
            return Form->SetPriceTypeText(Row, Value.toString());
        if (IsField(Field, "EN_ENTRUST_PRICE"))
            return Form->SetPriceText(Row, Value.toString());
        return IsField(Field, "L_ENTRUST_AMOUNT") && Form->SetAmountText(Row, Value.toString());
    };
    m->CellColour = [Form, raw](int Row, const QString& Field) {
        if (IsField(Field, "C_ENTRUST_DIRECTION"))
            return raw(Row, "C_BUY_DIRECTION") == QLatin1String("1") ? QColor(Qt::red) : QColor(0, 128, 0);
        // The price turns red where the code and direction match the last cascaded edit, as long
        // as the typed price differs from the generated one. Typing the generated price again
        // removes the colour.
        if (IsField(Field, "EN_ENTRUST_PRICE") && Form->CascadeOld != Form->CascadeNew &&
            raw(Row, "VC_INTER_CODE") == Form->CascadeCode && raw(Row, "C_ENTRUST_DIRECTION") == Form->CascadeDirection)
            return QColor(Qt::red);
        return QColor();
    };
    m->Background = [m, raw](int Row, const QString& Field) {
        // Tested first, so an unticked row is grey throughout, and the stripes on odd rows appear
        // just on ticked ones.
        if (!m->IsTicked(Row))
            return QColor(192, 192, 192);
        if (IsField(Field, "EN_ENTRUST_PRICE") && raw(Row, "C_LIMIT_FLAF") == QLatin1String("1"))
            return QColor(192, 192, 192);
        return Row % 2 ? QColor(0xEF, 0xF7, 0xF8) : QColor();
    };
    // The pictured columns show by the table; the rest as stored, ids and codes as names.
    m->Text = [raw](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        if (Value.isEmpty())
            return Value;
        // No text is supplied for these columns, so the model formats them itself.
        if (IsField(Field, "EN_ENTRUST_PRICE") || IsField(Field, "L_ENTRUST_AMOUNT") || IsField(Field, "EN_BALANCE") ||
            IsField(Field, "L_ENABLE_AMOUNT"))
            return std::nullopt;
        if (IsField(Field, "L_FUND_ID"))
            return FundName(Value.toInt());
        if (IsField(Field, "L_ASSET_ID"))
            return AssetName(Value.toInt());
        if (IsField(Field, "C_MARKET_NO"))
            return MarketName(Value, TNameFallback::Code);
        if (IsField(Field, "C_ENTRUST_DIRECTION"))
            return DirectionName(raw(Row, "C_MARKET_NO"), Value);
        // These numbers are held as floats and are cut to whole numbers for display.
        if (IsField(Field, "L_DAILY_INSTRUCTION_NO") || IsField(Field, "L_BASECOMBI_ID"))
            return QString::number(qint64(Value.toDouble()));
        return Value;
    };
    return m;
}

// The price type column edits through the current row's pick list.
TEditCellDelegate* MakeCombiRowsDelegate(TfrmCombiEntrust* Form)
{
    auto* d = new TEditCellDelegate(Form);
    d->TypedAsText = false;
    d->PickEditorName = QStringLiteral("cbPriceType");
    d->PickItems = [Form](const QModelIndex& index) -> std::optional<QStringList> {
        // The list belongs to the current row, so BuildPriceTypeLists must have run for that row
        // before the editor opens; CurrentRowMoved sees to that.
        if (index.column() != ColumnOf("C_PRICE_TYPE"))
            return std::nullopt;
        return Form->PriceTypeNames();
    };
    return d;
}

// Raises a flag for the length of a block and lowers it on each way out, exceptions included. It
// does not restore an earlier value, so nesting two guards on one flag would lower it too early.
struct TFlagGuard {
    bool& flag;
    explicit TFlagGuard(bool& f) : flag(f) { flag = true; }
    ~TFlagGuard() { flag = false; }
};

}  // namespace

// The order matters: CreateFields needs the table made by setupUi, and UpdateRowCount needs the
// dataset made by CreateFields. The timer starts last, when the form is complete.
TfrmCombiEntrust::TfrmCombiEntrust(QWidget* owner) : TKwForm(owner)
{
    setupUi();
    CreateFields();
    pnlButAmount->hide();
    LoadParameters();
    // One company flag switches both the cash and the securities check.
    const bool flag = GetCompanyFlag() == QLatin1String("1");
    CheckCash = flag;
    CheckSecurities = flag;
    const bool scheme = GetCompanyInstructionMode() == 2;
    rbNoComplete->setText(scheme ? QStringLiteral("方案未完成比例") : QStringLiteral("指令未完比例"));
    rbInstrAmount->setText(scheme ? QStringLiteral("方案比例") : QStringLiteral("指令数量比例"));
    AccountMode = GetCompanyAccountMode();
    UpdateRowCount();
    Timer1->start();
}

TfrmCombiEntrust::~TfrmCombiEntrust()
{
    Timer1->stop();
}

void TfrmCombiEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmCombiEntrust"));
    SetCaption(QStringLiteral("组合委托"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    grpCombiEntrust = new QGroupBox(QStringLiteral("组合委托(共    条)"), Client());
    grpCombiEntrust->setObjectName(QStringLiteral("grpCombiEntrust"));
    outer->addWidget(grpCombiEntrust);
    auto* inner = new QVBoxLayout(grpCombiEntrust);
    lblRecNum = new QLabel(QStringLiteral("0"), grpCombiEntrust);
    lblRecNum->setObjectName(QStringLiteral("lblRecNum"));
    lblRecNum->hide();

    auto* ratioBar = new QWidget(grpCombiEntrust);
    ratioBar->setObjectName(QStringLiteral("Panel2"));
    auto* ratioRows = new QVBoxLayout(ratioBar);
    ratioRows->setContentsMargins(0, 0, 0, 0);
    ratioRows->setSpacing(2);
    // The two ratios and the buttons flow over up to three rows: each part stays whole.
    for (int i = 0; i < 3; ++i)
        ratioRows->addLayout(new QHBoxLayout);
    const auto ratioBlock = [&](const char* radio, const char* edit, const char* arrows, QRadioButton*& r, QLineEdit*& e,
                                TKwUpDown*& u) {
        auto* block = new QWidget(ratioBar);
        block->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(block);
        row->setContentsMargins(0, 0, 0, 0);
        r = new QRadioButton(block);
        r->setObjectName(QString::fromLatin1(radio));
        r->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        e = new QLineEdit(QStringLiteral("100"), block);
        e->setObjectName(QString::fromLatin1(edit));
        e->setFixedWidth(60);
        e->installEventFilter(this);
        // One narrow pair of arrows; it never moves: a click steps the edit and it returns to 100.
        u = new TKwUpDown(block);
        u->setObjectName(QString::fromLatin1(arrows));
        // The value rests at 100 in the middle of 0 to 200, so a click can move it either way. An
        // up click gives 101, which is read as "up" and put back to 100.
        u->setRange(0, 200);
        u->setValue(100);
        u->setFixedWidth(18);
        connect(u, &QSpinBox::valueChanged, this, [this, u, e](int v) {
            if (v == 100)
                return;
            // Putting the value back would raise valueChanged again, so the signal is blocked
            // while it happens.
            const QSignalBlocker block(u);
            u->setValue(100);
            StepRatio(e, v > 100);
        });
        row->addWidget(r);
        row->addWidget(e);
        row->addWidget(u);
        row->addWidget(new QLabel(QStringLiteral("%"), block));
        // The order of this list is the order in the bar: the two ratios, then the buttons.
        // PlaceRatioButtons fills the rows from it.
        ratioParts_.push_back(block);
    };
    ratioBlock("rbNoComplete", "BcLabelEdit2", "udNoComplete", rbNoComplete, BcLabelEdit2, udNoComplete);
    ratioBlock("rbInstrAmount", "BcLabelEdit1", "udInstrAmount", rbInstrAmount, BcLabelEdit1, udInstrAmount);
    rbNoComplete->setChecked(true);
    ratioButtons_ = new QWidget(ratioBar);
    // It takes what the ratios leave in its row, its buttons at the right; which row it stands
    // in is PlaceRatioButtons' to weigh, so it never squeezes the ratios.
    ratioButtons_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* buttonsRow = new QHBoxLayout(ratioButtons_);
    buttonsRow->setContentsMargins(0, 0, 0, 0);
    buttonsRow->addStretch(1);
    ratioParts_.push_back(ratioButtons_);
    // All in the first row until the bar's width says otherwise.
    for (QWidget* part : ratioParts_)
        static_cast<QHBoxLayout*>(ratioRows->itemAt(0)->layout())->addWidget(part);
    // Records that all parts stand in row 0. PlaceRatioButtons compares against it and does
    // nothing when the rows agree, so it must match the real layout.
    ratioRowsOf_.assign(ratioParts_.size(), 0);
    const auto button = [&](const char* name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, ratioButtons_);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        buttonsRow->addWidget(b);
        return b;
    };
    kwbitbtnInstEnt = button("kwbitbtnInstEnt", QStringLiteral("生成委托"), QStringLiteral("生成指令对应的委托"));
    KwBitBtn1 = button("KwBitBtn1", QStringLiteral("删除"), QString());
    btnNo = button("btnNo", QStringLiteral("重置"), QStringLiteral("清空所有组合委托记录"));
    inner->addWidget(ratioBar);

    dbgrdhEntrust = new QTableView(grpCombiEntrust);
    dbgrdhEntrust->setObjectName(QStringLiteral("dbgrdhEntrust"));
    dbgrdhEntrust->verticalHeader()->setDefaultSectionSize(18);
    dbgrdhEntrust->verticalHeader()->hide();
    dbgrdhEntrust->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdhEntrust->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdhEntrust->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    dbgrdhEntrust->viewport()->installEventFilter(this);
    inner->addWidget(dbgrdhEntrust, 1);

    auto* bottomBar = new QWidget(grpCombiEntrust);
    bottomBar->setObjectName(QStringLiteral("Panel1"));
    auto* bottom = new QHBoxLayout(bottomBar);
    bottom->setContentsMargins(0, 0, 0, 0);
    sbSetParam = new QPushButton(QStringLiteral("参数定制"), bottomBar);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    bottom->addWidget(sbSetParam);
    bottom->addStretch(1);
    btnYes = new QPushButton(QStringLiteral("确定"), bottomBar);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnYes->setToolTip(QStringLiteral("下达委托"));
    bottom->addWidget(btnYes);
    inner->addWidget(bottomBar);

    // This panel is in no layout: it floats over the form, and eventFilter places it under the
    // ratio edit that the mouse is over.
    pnlButAmount = new QWidget(Client());
    pnlButAmount->setObjectName(QStringLiteral("pnlButAmount"));
    auto* shares = new QHBoxLayout(pnlButAmount);
    shares->setContentsMargins(0, 0, 0, 0);
    shares->setSpacing(0);
    const auto share = [&](const char* name, const QString& text) {
        auto* b = new QToolButton(pnlButAmount);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        shares->addWidget(b);
        return b;
    };
    btnAllAmount = share("btnAllAmount", QStringLiteral("全部"));
    btnAmount2 = share("btnAmount2", QStringLiteral("1/2"));
    btnAmount3 = share("btnAmount3", QStringLiteral("1/4"));
    for (QToolButton* b : {btnAmount2, btnAmount3})
        b->setFixedWidth(btnAllAmount->sizeHint().width());
    pnlButAmount->adjustSize();

    // The cover laid over the form during an operation. Its visibility also serves as the busy
    // sign: the generate, delete and reset buttons do nothing while it shows.
    KwTranWinControl1 = new TKwTranWinControl(Client());
    KwTranWinControl1->setObjectName(QStringLiteral("KwTranWinControl1"));
    KwTranWinControl1->hide();
    Image1 = new QLabel(KwTranWinControl1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);

    // Without mouse tracking Qt sends move events just while a button is held, and the share panel
    // would not appear on hovering.
    for (QWidget* w : {static_cast<QWidget*>(BcLabelEdit1), static_cast<QWidget*>(BcLabelEdit2)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    ratioBar->setMouseTracking(true);
    ratioBar->installEventFilter(this);
    bottomBar->setMouseTracking(true);
    bottomBar->installEventFilter(this);
    dbgrdhEntrust->viewport()->setMouseTracking(true);

    connect(kwbitbtnInstEnt, &QPushButton::clicked, this, &TfrmCombiEntrust::kwbitbtnInstEntClick);
    connect(KwBitBtn1, &QPushButton::clicked, this, &TfrmCombiEntrust::KwBitBtn1Click);
    connect(btnNo, &QPushButton::clicked, this, &TfrmCombiEntrust::btnNoClick);
    connect(btnYes, &QPushButton::clicked, this, &TfrmCombiEntrust::btnYesClick);
    connect(sbSetParam, &QPushButton::clicked, this, &TfrmCombiEntrust::sbSetParamClick);
    connect(rbNoComplete, &QRadioButton::clicked, this, &TfrmCombiEntrust::rbNoCompleteClick);
    connect(rbInstrAmount, &QRadioButton::clicked, this, &TfrmCombiEntrust::rbInstrAmountClick);
    connect(BcLabelEdit2, &QLineEdit::textEdited, this, [this] {
        if (!rbNoComplete->isChecked())
            rbNoCompleteClick();
    });
    connect(BcLabelEdit1, &QLineEdit::textEdited, this, [this] {
        if (!rbInstrAmount->isChecked())
            rbInstrAmountClick();
    });
    // Raised on Enter or when the edit loses focus, so a typed ratio is applied when it is
    // complete. Text set by code does not raise it.
    for (QLineEdit* e : {BcLabelEdit1, BcLabelEdit2})
        connect(e, &QLineEdit::editingFinished, this, &TfrmCombiEntrust::RecalcAllAmounts);
    connect(btnAllAmount, &QToolButton::clicked, this, [this] { TakeShare(100); });
    connect(btnAmount2, &QToolButton::clicked, this, [this] { TakeShare(50); });
    connect(btnAmount3, &QToolButton::clicked, this, [this] { TakeShare(25); });
    connect(Timer1, &QTimer::timeout, this, &TfrmCombiEntrust::Timer1Timer);
    // The ratio row keeps the width its controls need wherever the form is embedded.
    Client()->setMinimumWidth(Client()->layout()->minimumSize().width());
}

void TfrmCombiEntrust::CreateFields()
{
    kwqrybase = new TKwDataSet(this);
    kwqrybase->setObjectName(QStringLiteral("kwqrybase"));
    // Fields are added in the order of kColumns to keep field and column numbers equal. A string
    // column without a size gets 20 characters.
    for (const TDataGridColumn& c : kColumns)
        kwqrybase->AddField(QString::fromLatin1(c.field), c.type, c.size ? c.size : (c.type == ftString ? 20 : 0));
    kwqrybase->CreateDataSet();
    model_ = MakeCombiRowsModel(this, kwqrybase);
    // A scheme company numbers schemes, not instructions; a one-unit account mode shows no unit.
    std::vector<TDataGridColumn> columns(std::begin(kColumns), std::end(kColumns));
    if (GetCompanyInstructionMode() == 2)
        columns[size_t(ColumnOf("L_DAILY_INSTRUCTION_NO"))].title = "方案序号";
    if (GetCompanyAccountMode() == 1)
        columns[size_t(ColumnOf("L_ASSET_ID"))].shown = false;
    InstallColumns(dbgrdhEntrust, model_, columns);
    dbgrdhEntrust->setItemDelegate(MakeCombiRowsDelegate(this));
    // Connected after InstallColumns, because a view gets a new selection model when its model is
    // set.
    connect(
        dbgrdhEntrust->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& now, const QModelIndex& before) {
            // While code itself moves through the rows, the handler must stay quiet, or it would
            // rebuild the pick list for each row passed.
            if (loading_ || Sending || recalculating_ || deleting_)
                return;
            if (before.isValid() && before.row() < kwqrybase->RecordCount() &&
                !model_->data(model_->index(before.row(), ColumnOf("VC_REPORT_CODE")), Qt::EditRole).toString().isEmpty())
                TickCount = 0;
            if (now.isValid())
                CurrentRowMoved(now.row());
        });
}

// Str, Num and Set work on the dataset's current record, so callers use GoTo first when they mean
// a particular row.
QString TfrmCombiEntrust::Str(const char* Field) const
{
    return kwqrybase->FieldByName(QString::fromLatin1(Field)).AsString();
}

double TfrmCombiEntrust::Num(const char* Field) const
{
    return kwqrybase->FieldByName(QString::fromLatin1(Field)).AsFloat();
}

void TfrmCombiEntrust::Set(const char* Field, const QVariant& Value)
{
    // Inside an open edit or insert the value is just written, and the caller posts. Otherwise the
    // field gets its own edit and post. This lets AddInstructionRow fill a whole new record before
    // posting it once.
    const bool editing = kwqrybase->State() == TKwDataSetState::dsEdit || kwqrybase->State() == TKwDataSetState::dsInsert;
    if (!editing)
        kwqrybase->Edit();
    kwqrybase->FieldByName(QString::fromLatin1(Field)).SetValue(Value);
    if (!editing)
        kwqrybase->Post();
}

int TfrmCombiEntrust::CurrentRow() const
{
    // The dataset counts records from 1, the grid rows from 0; GoTo makes the opposite shift.
    return kwqrybase->RecNo() - 1;
}

void TfrmCombiEntrust::GoTo(int Row)
{
    kwqrybase->SetRecNo(Row + 1);
}

void TfrmCombiEntrust::SetInstrSource(std::function<void(QObject*)> Operation, TfrmMainInstrQuery* Pane)
{
    InstrSource = std::move(Operation);
    InstrPane = Pane;
}

// Reads the operator's settings for prices, rounding, cascading and confirmations. It runs at
// construction and again after the settings dialog. Rows already in the grid keep the prices they
// were given.
void TfrmCombiEntrust::LoadParameters()
{
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    const auto read = [&config](const char* key, const QString& fallback) {
        QString v;
        if (config.get())
            config->ReadValue(QStringLiteral("frmParamSetCombiEntrust"), QString::fromLatin1(key), fallback, v);
        return v.isEmpty() ? fallback : v;
    };
    const auto integer = [&read](const char* key, int fallback) {
        bool ok = false;
        const int v = read(key, QString::number(fallback)).trimmed().toInt(&ok);
        // Text that is not a number falls back as well, so a damaged setting cannot stop the form.
        return ok ? v : fallback;
    };
    const auto real = [&read](const char* key) {
        bool ok = false;
        const double v = read(key, QStringLiteral("0")).trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    };
    PriceRules.BuyRule = integer("rgBuyPrice", 0);
    PriceRules.BuyLastTicks = real("BuyLastPrice");
    PriceRules.BuyInstrTicks = real("BuyInstrPrice");
    PriceRules.SaleRule = integer("rgSalePrice", 0);
    PriceRules.SaleLastTicks = real("SaleLastPrice");
    PriceRules.SaleInstrTicks = real("SaleInstrPrice");
    OddLot = FlagToBool(read("IsNeedSaledotshare", QStringLiteral("1")), true);
    CascadeOn = FlagToBool(read("IsNeedEntMountAutoSet", QStringLiteral("1")), true);
    DecimalDigits = integer("DecimalDigits", 0);
    // Two digits give the format "0.00" and a ratio step of 0.01; no digits give a step of 1.
    RatioFormat = DecimalDigits > 0 ? QStringLiteral("0.") + QString(DecimalDigits, QLatin1Char('0')) : QStringLiteral("0.");
    if (DecimalDigits == 0)
        RatioStep = 1;
    else if (DecimalDigits == 1)
        RatioStep = 0.1;
    else if (DecimalDigits == 2)
        RatioStep = 0.01;
    AutoRoundAmount = GetMountAutoSet();
    SecondConfirm = GetSecConfirm();
    ResultConfirm = GetResConfirm();
}

namespace {

QString FormatRatio(double Value, int Digits)
{
    // With one digit, 33.333 is written as "33.3"; digit counts outside 0 to 2 are brought into
    // that range.
    return QString::number(Value, 'f', std::clamp(Digits, 0, 2));
}

}  // namespace

void TfrmCombiEntrust::AddInstructionRow(QObject*, const RMainInstrData& Instr)
{
    // Instructions with this execute status are passed over without a message.
    if (Instr.C_ENTRUST_EXECUTE_STATUS == QLatin1String("3"))
        return;
    // Keeps the row handler quiet, and keeps ComputeRowAmount from checking a row that has no
    // price yet.
    TFlagGuard guard(loading_);
    // The same security, instruction number, modification number, fund and unit mean that the row
    // is already there, so generating twice does not double it. An instruction with a new
    // modification number gets a row of its own.
    for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
        const auto at = [this, r](const char* f) { return model_->data(model_->index(r, ColumnOf(f)), Qt::EditRole); };
        if (at("VC_INTER_CODE").toString() == Instr.VC_INTER_CODE &&
            qint64(at("L_DAILY_INSTRUCTION_NO").toDouble()) == Instr.L_DAILY_INSTRUCTION_NO &&
            qint64(at("L_INDEX_DAILY_MODIFY").toDouble()) == Instr.L_INDEX_DAILY_MODIFY &&
            qint64(at("L_FUND_ID").toDouble()) == Instr.L_FUND_ID && qint64(at("L_ASSET_ID").toDouble()) == Instr.L_ASSET_ID)
            return;
    }
    int mode = 0;
    double ratio = 0;
    if (!RatioOf(mode, ratio))
        return;
    if (ratio > 100 || ratio < 0) {
        ShowMessageBox(QStringLiteral("比例输入范围为0--100%"), QStringLiteral("提示"));
        return;
    }
    try {
        // The record stays in insert state from here until the Post below, so the Set calls do not
        // post one by one.
        kwqrybase->Append();
        Set("L_FUND_ID", Instr.L_FUND_ID);
        Set("L_ASSET_ID", Instr.L_ASSET_ID);
        Set("L_BASECOMBI_ID", Instr.L_COMBI_ID);
        Set("VC_INTER_CODE", Instr.VC_INTER_CODE);
        Set("VC_REPORT_CODE", Instr.VC_REPORT_CODE);
        Set("VC_STOCK_NAME", Instr.VC_STOCK_NAME);
        Set("C_MARKET_NO", Instr.C_MARKET_NO);
        Set("C_STOCK_TYPE", Instr.c_stock_type);
        Set("L_INSTR_AMOUNT", Instr.L_AMOUNT);
        Set("L_ENTRUSTED_AMOUNT", Instr.L_ENTRUST_AMOUNT);
        Set("L_DAILY_INSTRUCTION_NO", Instr.L_DAILY_INSTRUCTION_NO);
        Set("L_INDEX_DAILY_MODIFY", Instr.L_INDEX_DAILY_MODIFY);
        Set("VC_TRADE_CURRENCY_NO", Instr.VC_TRADE_CURRENCY_NO);
        Set("VC_CURRENCY_NO", Instr.vc_currency_no);
        Set("L_BUY_UNIT", int(Instr.L_BUY_UNIT));
        Set("L_SALE_UNIT", int(Instr.L_SALE_UNIT));
        Set("EN_UP_PRICE", Instr.EN_UPLIMITED_PRICE);
        Set("EN_DOWN_PRICE", Instr.EN_DOWNLIMITED_PRICE);
        Set("EN_INSTR_PRICE", Instr.EN_PRICE1);
        Set("C_INSTR_PRICETYPE", Instr.C_PRICE_TYPE);
        Set("VC_DMA_MODE", MemStoreFundDmaMode(int(Instr.L_FUND_ID)));
        Set("C_ASSET_CLASS", Instr.c_asset_class);
        Set("EN_INTEREST", Instr.en_interest);
        Set("C_NET_PRICE", Instr.C_NET_PRICE);
        Set("EN_YESTERDAY_CLOSE_PRICE", Instr.EN_YESTERDAY_CLOSE_PRICE);
        Set("en_uplimited_ratio", Instr.en_uplimited_ratio);
        Set("en_downlimited_ratio", Instr.en_downlimited_ratio);
        TFundChannelAndHolder c;
        GetFundChannelAndHolder(Instr.L_FUND_ID, Instr.C_MARKET_NO, QString(), c);
        Set("VC_CHANNEL_NO", c.ChannelNo);
        Set("VC_BROKER_NO", c.BrokerNo);
        Set("VC_STOCKHOLDER_ID", c.StockholderId);
        Set("VC_REPORT_SEAT", c.Seat);
        Set("C_ENTRUST_DIRECTION", Instr.C_ENTRUST_DIRECTION);
        // Reduces the many direction codes to two sides, "1" for buying and "2" for selling, which
        // the colours, units and checks then use.
        Set("C_BUY_DIRECTION",
            IsStockBuyDirection(Instr.C_MARKET_NO, Instr.C_ENTRUST_DIRECTION) ? QStringLiteral("1") : QStringLiteral("2"));
        SetPriceType(Instr);
        // Needs the direction, units and quantities set above. The price is not known yet, so the
        // balance it writes is replaced below.
        ComputeRowAmount(mode, ratio);
        // Only sell rows need the available quantity; a failed query counts as nothing available.
        if (Str("C_BUY_DIRECTION") == QLatin1String("2")) {
            double t0 = 0, tn = 0;
            if (!CheckEnableAmountAndWarn(Instr.L_COMBI_ID, Instr.VC_INTER_CODE, c.StockholderId, c.Seat,
                                          QStringLiteral("2"), t0, tn, false))
                t0 = 0;
            Set("L_ENABLE_AMOUNT", t0);
        }
        const double price = ComputeEntrustPrice(Instr, Str("C_BUY_DIRECTION").toInt());
        Set("EN_ENTRUST_PRICE", price);
        Set("EN_BALANCE", price * Num("L_ENTRUST_AMOUNT"));
        // Remembers the generated price as code|direction|price, so that SetPriceText can compare
        // a typed price with it.
        AddedPrices << Instr.VC_INTER_CODE + QLatin1Char('|') + Instr.C_ENTRUST_DIRECTION + QLatin1Char('|') +
                           QString::number(price, 'g', 15);
        if (kwqrybase->State() != TKwDataSetState::dsBrowse)
            kwqrybase->Post();
        loading_ = false;
        // Comes after the Post, with all fields in place, and decides the message and the first
        // tick.
        ValidateRow(false);
    } catch (const std::exception&) {
        // The row keeps what it got so far, unchecked and unselected.
        if (kwqrybase->State() != TKwDataSetState::dsBrowse)
            kwqrybase->Post();
    }
}

bool TfrmCombiEntrust::RatioOf(int& Mode, double& Ratio) const
{
    if (rbNoComplete->isChecked()) {
        // The mode numbers are those of CombiRowAmount. Empty or unreadable ratio text counts as
        // 0.
        Mode = 1;
        Ratio = BcLabelEdit2->text().toDouble();
        return true;
    }
    if (rbInstrAmount->isChecked()) {
        Mode = 2;
        Ratio = BcLabelEdit1->text().toDouble();
        return true;
    }
    return false;
}

// Chooses the first price type that fits the instruction: type "1" needs an entry whose flag is
// "0", type "5" accepts the first entry, and on market "H" just code "3" is considered. If nothing
// fits, the fields stay empty and the row check reports it.
void TfrmCombiEntrust::SetPriceType(const RMainInstrData& Instr)
{
    QStringList types;
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    if (details.get())
        details->FillPriceTypes(types, Instr.C_MARKET_NO, Instr.C_ENTRUST_DIRECTION);
    for (const QString& t : std::as_const(types)) {
        const QString code = t.section(QLatin1Char('|'), 0, 0);
        if (Instr.C_MARKET_NO == QLatin1String("H") && code != QLatin1String("3"))
            continue;
        QString flag;
        GetDirectionDetailFlag(Instr.C_MARKET_NO, Instr.C_ENTRUST_DIRECTION, code, flag);
        if ((Instr.C_PRICE_TYPE == QLatin1String("1") && flag == QLatin1String("0")) ||
            Instr.C_PRICE_TYPE == QLatin1String("5")) {
            // The name is shown in the grid, while the whole entry is kept as the key so that the
            // code can be read from it later.
            Set("C_PRICE_TYPE", t.section(QLatin1Char('|'), 1));
            Set("C_PRICE_TYPE_KEY", t);
            break;
        }
    }
    if (!OneOf(Instr.C_ENTRUST_DIRECTION, u"12"))
        Set("C_PRICE_TYPE", QStringLiteral("限价"));
}

// Builds the pick list for the current row with the same flag test as SetPriceType. Names and keys
// are filled in step, so an index found among the names is valid for the keys. Directions other
// than "1" and "2" get a single name and no key.
void TfrmCombiEntrust::BuildPriceTypeLists()
{
    priceTypeNames_.clear();
    priceTypeKeys_.clear();
    if (kwqrybase->IsEmpty())
        return;
    const QString market = Str("C_MARKET_NO"), direction = Str("C_ENTRUST_DIRECTION");
    if (!OneOf(direction, u"12")) {
        priceTypeNames_ << QStringLiteral("限价");
        return;
    }
    const QString instr = Str("C_INSTR_PRICETYPE");
    QStringList types;
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    if (details.get())
        details->FillPriceTypes(types, market, direction);
    for (const QString& t : std::as_const(types)) {
        QString flag;
        GetDirectionDetailFlag(market, direction, t.section(QLatin1Char('|'), 0, 0), flag);
        if ((instr == QLatin1String("1") && flag == QLatin1String("0")) || instr == QLatin1String("5")) {
            priceTypeNames_ << t.section(QLatin1Char('|'), 1);
            priceTypeKeys_ << t;
        }
    }
}

// Recomputes the current row from the ratio, then its balance, and checks it unless a load, a send
// or another check is under way.
void TfrmCombiEntrust::ComputeRowAmount(int Mode, double Ratio)
{
    if (Ratio > 100 || Ratio < 0) {
        ShowMessageBox(QStringLiteral("比例输入范围为0--100%"), QStringLiteral("提示"));
        return;
    }
    TCombiAmountInput in;
    in.Mode = Mode;
    in.Ratio = Ratio;
    in.Direction = Str("C_ENTRUST_DIRECTION");
    in.InstrAmount = Num("L_INSTR_AMOUNT");
    in.Entrusted = Num("L_ENTRUSTED_AMOUNT");
    in.OddLot = OddLot;
    // The sale lot is the security's own sell unit.
    in.Unit = in.Direction == QLatin1String("2") ? Num("L_SALE_UNIT") : Num("L_BUY_UNIT");
    double amount = 0;
    if (!CombiRowAmount(in, amount))
        return;
    Set("L_ENTRUST_AMOUNT", amount);
    ApplyBalance();
    if (!loading_ && !Sending && !checking_)
        ValidateRow(false);
}

double TfrmCombiEntrust::ComputeEntrustPrice(const RMainInstrData& Instr, int BuySide) const
{
    const QString market = Instr.C_MARKET_NO, type = Instr.c_stock_type;
    return CombiEntrustPrice(PriceRules, Instr.C_PRICE_TYPE, BuySide, Instr.en_last_price, Instr.EN_PRICE1,
                             [&market, &type](double p) { return TickAt(market, type, p); });
}

void TfrmCombiEntrust::ApplyBalance()
{
    double interest = 0;
    // For this asset class quoted at a net price, the interest is part of what is paid: a price of
    // 99.5 with 0.5 interest and 100 units gives 10000.
    if (Str("C_ASSET_CLASS") == QLatin1String("3") && Str("C_NET_PRICE") == QLatin1String("1"))
        interest = Num("EN_INTEREST");
    Set("EN_BALANCE", (Num("EN_ENTRUST_PRICE") + interest) * Num("L_ENTRUST_AMOUNT"));
}

void TfrmCombiEntrust::GenerateEntrusts()
{
    try {
        // The source reports the checked instructions one at a time through AddInstructionRow;
        // without a source just the existing rows are refreshed.
        if (InstrSource)
            InstrSource(this);
        BuildPriceTypeLists();
        if (!kwqrybase->IsEmpty()) {
            GoTo(kwqrybase->RecordCount() - 1);
            dbgrdhEntrust->selectRow(kwqrybase->RecordCount() - 1);
        }
        ForceRefresh = true;
        UpdateRowCount();
        EndOperation(3);
    } catch (const std::exception& e) {
        // Exceptions end here so that EndOperation still takes the busy cover away; code 10 falls
        // to its default branch, which shows this text.
        ReplyText = QString::fromUtf8(e.what());
        EndOperation(10);
    }
}

void TfrmCombiEntrust::kwbitbtnInstEntClick()
{
    CascadeOld.clear();
    CascadeNew.clear();
    AddedPrices.clear();
    if (KwTranWinControl1->isVisible())
        return;
    // The edits take any number up to their range; a ratio outside 0..100 is refused per
    // instruction while the rows are made.
    for (QLineEdit* e : {BcLabelEdit1, BcLabelEdit2}) {
        bool ok = false;
        const double v = e->text().toDouble(&ok);
        // Empty text is accepted, since it reads as 0. Text that is no number is refused here
        // once, instead of for each instruction.
        if (!e->text().isEmpty() && (!ok || v > 1000000000)) {
            ShowMessageBox(QStringLiteral("比例输入范围为0--100%"), QStringLiteral("提示"));
            e->setFocus();
            return;
        }
    }
    update();
    // GenerateEntrusts must follow, because its EndOperation call removes the cover and lets the
    // grid repaint again.
    ShowBusy();
    GenerateEntrusts();
}

void TfrmCombiEntrust::btnNoClick()
{
    if (KwTranWinControl1->isVisible())
        return;
    if (ShowYesNoBox(1, QStringLiteral("是否清空所有委托记录?"), QStringLiteral("提示")))
        kwqrybase->EmptyDataSet();
    UpdateRowCount();
}

void TfrmCombiEntrust::KwBitBtn1Click()
{
    if (KwTranWinControl1->isVisible() || kwqrybase->IsEmpty())
        return;
    TFlagGuard guard(deleting_);
    const int field = ColumnOf("B_FROZEN_FLAG");
    int count = 0;
    for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
        const QVariant v = kwqrybase->ValueAt(r, field);
        // An empty flag counts as selected, like true. ValidateRow(true) leaves it empty on a row
        // with a message, so such rows are included in the count and the deletion.
        if (v.isNull() || v.toBool())
            ++count;
    }
    if (ShowYesNoBox(1, QStringLiteral("是否删除%1条选中的委托").arg(count), QStringLiteral("提示"))) {
        // Goes from the last row to the first, because a deletion moves the rows after it, and a
        // forward loop would skip one.
        for (int r = kwqrybase->RecordCount() - 1; r >= 0; --r) {
            const QVariant v = kwqrybase->ValueAt(r, field);
            if (v.isNull() || v.toBool()) {
                GoTo(r);
                kwqrybase->Delete();
            }
        }
    }
    if (!kwqrybase->IsEmpty())
        GoTo(0);
    UpdateRowCount();
}

void TfrmCombiEntrust::rbNoCompleteClick()
{
    BcLabelEdit2->setFocus();
    BcLabelEdit2->selectAll();
    rbNoComplete->setChecked(true);
    // Writes out the 0 that RatioOf would read from an empty edit.
    if (BcLabelEdit2->text().isEmpty())
        BcLabelEdit2->setText(QStringLiteral("0"));
    RecalcAllAmounts();
}

void TfrmCombiEntrust::rbInstrAmountClick()
{
    BcLabelEdit1->setFocus();
    BcLabelEdit1->selectAll();
    rbInstrAmount->setChecked(true);
    if (BcLabelEdit1->text().isEmpty())
        BcLabelEdit1->setText(QStringLiteral("0"));
    RecalcAllAmounts();
}

void TfrmCombiEntrust::StepRatio(QLineEdit* Edit, bool Up)
{
    const double v = Edit->text().toDouble();
    // Steps stay within 0 and 100: with a step of 1, 99.5 goes up to 100 and 0.4 goes down to 0.
    const double next = Up ? (v < 100 ? std::min(100.0, v + RatioStep) : 100.0)
                           : (v > 0 ? std::max(0.0, v - RatioStep) : 0.0);
    Edit->setText(FormatRatio(next, DecimalDigits));
    Edit->selectAll();
    Edit->setFocus();
    // setText raises neither textEdited nor editingFinished, so the amounts have to be recomputed
    // here.
    RecalcAllAmounts();
}

void TfrmCombiEntrust::TakeShare(double Share)
{
    // ShareTarget was set by eventFilter when the mouse last moved over one of the edits, so the
    // share goes to the edit the panel was opened for.
    QLineEdit* edit = ShareTarget == 1 ? BcLabelEdit1 : BcLabelEdit2;
    edit->setText(FormatRatio(Share, DecimalDigits));
    if (ShareTarget == 1 && !rbInstrAmount->isChecked())
        rbInstrAmountClick();
    else if (ShareTarget == 2 && !rbNoComplete->isChecked())
        rbNoCompleteClick();
    RecalcAllAmounts();
}

void TfrmCombiEntrust::RecalcAllAmounts()
{
    // The message box below can take focus from the edit, which raises editingFinished and leads
    // back here; the flag ends that second call.
    if (recalculating_)
        return;
    TFlagGuard guard(recalculating_);
    int mode = 0;
    double ratio = 0;
    if (!RatioOf(mode, ratio))
        return;
    if (ratio > 100 || ratio < 0) {
        ShowMessageBox(QStringLiteral("比例输入范围为0--100%"), QStringLiteral("提示"));
        return;
    }
    dbgrdhEntrust->setUpdatesEnabled(false);
    // The loop moves the dataset's current record, so the operator's row is remembered and
    // restored afterwards.
    const int keep = CurrentRow();
    for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
        GoTo(r);
        ComputeRowAmount(mode, ratio);
    }
    if (keep >= 0 && keep < kwqrybase->RecordCount())
        GoTo(keep);
    dbgrdhEntrust->setUpdatesEnabled(true);
    // The row handler was quiet during the loop, so the pick list is rebuilt for the restored row.
    BuildPriceTypeLists();
}

void TfrmCombiEntrust::UpdateRowCount()
{
    const int n = kwqrybase->RecordCount();
    lblRecNum->setText(QString::number(n));
    grpCombiEntrust->setTitle(QStringLiteral("组合委托(共%1条)").arg(n));
}

void TfrmCombiEntrust::ShowBusy()
{
    ShowBusyCover(KwTranWinControl1, Image1, Client()->rect());
    // Painting of the grid is switched off while rows change; HideBusy switches it on again, so
    // the two calls belong together.
    dbgrdhEntrust->setUpdatesEnabled(false);
}

void TfrmCombiEntrust::HideBusy()
{
    dbgrdhEntrust->setUpdatesEnabled(true);
    HideBusyCover(KwTranWinControl1, Image1);
    dbgrdhEntrust->raise();
    update();
}

// The common end of an operation. The cover goes first, so that messages appear over a usable
// form. Code 1 shows the result of a send, 2 a failed send, 3 ends the generation of rows, and
// other codes show ReplyText. Code 3 leaves Busy as it is; code 2 also clears Sending.
void TfrmCombiEntrust::EndOperation(int Code)
{
    HideBusy();
    switch (Code) {
    case 1:
        ShowSendResult();
        UpdateRowCount();
        Busy = false;
        break;
    case 2:
        ShowMessageBox(QStringLiteral("委托出错:") + ReplyText, QStringLiteral("提示"));
        Sending = false;
        UpdateRowCount();
        Busy = false;
        break;
    case 3:
        UpdateRowCount();
        break;
    default:
        UpdateRowCount();
        ShowMessageBox(ReplyText, QStringLiteral("提示"));
        Busy = false;
        break;
    }
}

void TfrmCombiEntrust::CenterImage()
{
    Image1->move((width() - Image1->width()) / 2, (KwTranWinControl1->height() - Image1->height()) / 2);
}

void TfrmCombiEntrust::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    KwTranWinControl1->hide();
    // The cover is in no layout and has to be sized by hand to the area it hides.
    KwTranWinControl1->setGeometry(Client()->rect());
    LoadBusyPicture(Image1);
    CenterImage();
    dbgrdhEntrust->raise();
    deleting_ = false;
    priceEditing_ = false;
}

void TfrmCombiEntrust::resizeEvent(QResizeEvent* e)
{
    TKwForm::resizeEvent(e);
    if (Image1 && KwTranWinControl1)
        CenterImage();
}

// Flows the ratio blocks and the buttons over the three rows. With a bar of 500, a spacing of 6
// and parts of 200, 200 and 150, the first two use 406; the third would need 562 and goes to the
// next row, giving 0, 0, 1.
void TfrmCombiEntrust::PlaceRatioButtons()
{
    QWidget* ratioBar = ratioButtons_->parentWidget();
    auto* rows = static_cast<QVBoxLayout*>(ratioBar->layout());
    const int spacing = static_cast<QHBoxLayout*>(rows->itemAt(0)->layout())->spacing();
    // Each part on the row it fits in after the parts before it, the next row when it does not.
    std::vector<int> placed;
    int row = 0, used = 0;
    for (QWidget* part : ratioParts_) {
        const int need = part->sizeHint().width();
        // The test for used keeps a part wider than the whole bar in the row it starts, so no
        // empty row is left before it. Three parts therefore need at most three rows.
        if (used > 0 && used + spacing + need > ratioBar->width()) {
            ++row;
            used = 0;
        }
        used += (used > 0 ? spacing : 0) + need;
        placed.push_back(row);
    }
    // Resizing calls this often; the layouts are rebuilt just when a part changes its row.
    if (placed == ratioRowsOf_)
        return;
    ratioRowsOf_ = placed;
    for (int r = 0; r < rows->count(); ++r) {
        auto* line = static_cast<QHBoxLayout*>(rows->itemAt(r)->layout());
        // takeAt hands the layout item to the caller, so it must be deleted here. Stretches from
        // an earlier pass go the same way and do not pile up.
        while (QLayoutItem* item = line->takeAt(0))
            delete item;  // the parts stay: only their places go
    }
    for (size_t i = 0; i < ratioParts_.size(); ++i)
        static_cast<QHBoxLayout*>(rows->itemAt(placed[i])->layout())->addWidget(ratioParts_[i]);
    // A row without the buttons keeps its ratios to the left.
    for (int r = 0; r < rows->count(); ++r) {
        auto* line = static_cast<QHBoxLayout*>(rows->itemAt(r)->layout());
        if (line->count() > 0 && line->indexOf(ratioButtons_) < 0)
            line->addStretch(1);
    }
}

bool TfrmCombiEntrust::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Resize && ratioButtons_ && o == ratioButtons_->parentWidget())
        PlaceRatioButtons();
    if ((o == BcLabelEdit1 || o == BcLabelEdit2) && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Digits, the point, Backspace and Enter pass, as do keys that carry no text, such as the
        // arrows.
        const bool passes = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
                            (t.size() == 1 && (t.at(0).isDigit() || t.at(0) == QLatin1Char('.'))) || t.isEmpty();
        if (!passes) {
            auto* edit = static_cast<QLineEdit*>(o);
            edit->setCursorPosition(edit->text().size());
            // Returning true swallows the key, so the edit does not see it.
            return true;
        }
    }
    if (e->type() == QEvent::MouseMove) {
        if (o == BcLabelEdit1 || o == BcLabelEdit2) {
            // Remembers which edit the share buttons are to fill: 1 for BcLabelEdit1, 2 for
            // BcLabelEdit2.
            ShareTarget = o == BcLabelEdit1 ? 1 : 2;
            auto* edit = static_cast<QWidget*>(o);
            const QPoint at = edit->mapTo(Client(), QPoint(-50, edit->height()));
            pnlButAmount->move(at);
            pnlButAmount->show();
            pnlButAmount->raise();
        } else if (o == dbgrdhEntrust->viewport() || o->objectName() == QLatin1String("Panel1")) {
            pnlButAmount->hide();
        }
    }
    return TKwForm::eventFilter(o, e);
}

void TfrmCombiEntrust::sbSetParamClick()
{
    {
        TfrmParamSetCombiEntrust dialog(this);
        dialog.exec();
    }
    // Reloads however the dialog was closed; if nothing was saved, the same values are read again.
    LoadParameters();
}

// ----- row checks and edits ----------------------------------------------------------------

void TfrmCombiEntrust::ValidateRow(bool KeepSelection)
{
    // Checks the current row, so callers move to it first. The checking_ flag stops a second check
    // from starting while this one writes fields.
    if (checking_ || kwqrybase->IsEmpty())
        return;
    TFlagGuard guard(checking_);
    TCombiRowCheck in;
    in.Market = Str("C_MARKET_NO");
    in.Direction = Str("C_ENTRUST_DIRECTION");
    in.StockType = Str("C_STOCK_TYPE");
    in.PriceTypeName = Str("C_PRICE_TYPE");
    in.PriceTypeKey = Str("C_PRICE_TYPE_KEY");
    in.Side = Str("C_BUY_DIRECTION");
    in.InstrPriceType = Str("C_INSTR_PRICETYPE");
    in.Price = Num("EN_ENTRUST_PRICE");
    in.Amount = Num("L_ENTRUST_AMOUNT");
    in.Up = Num("EN_UP_PRICE");
    in.Down = Num("EN_DOWN_PRICE");
    in.UpRatio = Num("en_uplimited_ratio");
    in.DownRatio = Num("en_downlimited_ratio");
    in.InstrPrice = Num("EN_INSTR_PRICE");
    in.InstrAmount = Num("L_INSTR_AMOUNT");
    in.Entrusted = Num("L_ENTRUSTED_AMOUNT");
    in.BuyUnit = int(Num("L_BUY_UNIT"));
    in.SaleUnit = int(Num("L_SALE_UNIT"));
    const QString code = in.PriceTypeKey.section(QLatin1Char('|'), 0, 0);
    GetDirectionDetailFlag(in.Market, in.Direction, code, in.Flag);
    // A type without a flag is treated as a limit order, the stricter case, so the price checks
    // apply.
    if (in.Flag.isEmpty())
        in.Flag = QStringLiteral("0");
    in.Tick = TickAt(in.Market, in.StockType, in.Price);
    in.LimitsExempt = LimitsExempt(in.Market, in.StockType);
    in.LimitParam = GetSysParameterText(20211, QStringLiteral("1"));
    in.AutoRound = AutoRoundAmount;
    in.CheckSecurities = CheckSecurities;
    in.Stockholder = Str("VC_STOCKHOLDER_ID");
    in.Channel = Str("VC_CHANNEL_NO");
    // A negative available quantity on a sell row is queried again before the check; the deal
    // settings decide which of the two returned quantities counts.
    if (in.Side == QLatin1String("2") && CheckSecurities && Num("L_ENABLE_AMOUNT") < 0) {
        double t0 = 0, tn = 0;
        CheckEnableAmountAndWarn(int(Num("L_BASECOMBI_ID")), Str("VC_INTER_CODE"), in.Stockholder, Str("VC_REPORT_SEAT"),
                                 QStringLiteral("2"), t0, tn, false);
        QString a, b;
        GetDealConfigFlags(in.Direction, in.Market, in.StockType, a, b);
        Set("L_ENABLE_AMOUNT", a == QLatin1String("1") ? t0 : tn);
    }
    in.EnableAmount = Num("L_ENABLE_AMOUNT");
    double amount = in.Amount;
    const QString memo = CombiRowMemo(in, amount);
    // A rounded amount is written back before ApplyBalance, so the balance belongs to the amount
    // that is kept.
    if (amount != in.Amount)
        Set("L_ENTRUST_AMOUNT", amount);
    ApplyBalance();
    Set("VC_MEMO", memo);
    Set("C_LIMIT_FLAF", in.Flag);
    // With false, the tick follows the result: on for a row without a message, off otherwise,
    // whatever it was before. With true, the operator's tick stands for a row without a message,
    // and a row with one gets an empty flag.
    if (!KeepSelection)
        Set("B_FROZEN_FLAG", memo.isEmpty());
    else if (!memo.isEmpty())
        Set("B_FROZEN_FLAG", QVariant());
}

bool TfrmCombiEntrust::PriceReadOnly(int Row) const
{
    if (Row < 0 || Row >= kwqrybase->RecordCount())
        return false;
    // Reads through ValueAt because the grid may ask about a row other than the current one, and
    // the dataset must not move for that.
    const auto at = [this, Row](const char* f) { return kwqrybase->ValueAt(Row, ColumnOf(f)).toString(); };
    const QString market = at("C_MARKET_NO"), direction = at("C_ENTRUST_DIRECTION");
    const QString code = at("C_PRICE_TYPE_KEY").section(QLatin1Char('|'), 0, 0).left(1);
    if (market.isEmpty() || direction.isEmpty() || code.isEmpty())
        return false;
    QString flag;
    GetDirectionDetailFlag(market, direction, code, flag);
    // Flag "1" marks a type whose price is fixed, so the cell cannot be edited.
    return flag == QLatin1String("1");
}

bool TfrmCombiEntrust::SetPriceTypeText(int Row, const QString& Name)
{
    if (Row < 0 || Row >= kwqrybase->RecordCount())
        return false;
    GoTo(Row);
    // The keys must be those of this row's market and direction, so the lists are rebuilt before
    // the name is looked up.
    BuildPriceTypeLists();
    Set("C_PRICE_TYPE", Name);
    if (OneOf(Str("C_ENTRUST_DIRECTION"), u"12")) {
        const int at = priceTypeNames_.indexOf(Name);
        if (at < 0) {
            // An unknown name is stored as "error", which CombiRowMemo reports; the edit itself
            // still counts as taken.
            Set("C_PRICE_TYPE", QStringLiteral("error"));
            Set("C_PRICE_TYPE_KEY", QStringLiteral("error"));
        } else {
            Set("C_PRICE_TYPE_KEY", priceTypeKeys_.value(at));
        }
    }
    ValidateRow(false);
    return true;
}

bool TfrmCombiEntrust::SetPriceText(int Row, const QString& Text)
{
    if (Row < 0 || Row >= kwqrybase->RecordCount() || priceEditing_)
        return false;
    QString t = Text.trimmed();
    t.remove(QLatin1Char(','));
    bool ok = true;
    // Empty text means 0, and separators are removed first: "1,234.5" is read as 1234.5.
    const double price = t.isEmpty() ? 0 : t.toDouble(&ok);
    if (!ok) {
        ShowMessageBox(QStringLiteral("请输入正确的委托价格！"), QStringLiteral("提示"));
        return false;
    }
    // Blocks another price edit until the cascade below has finished.
    TFlagGuard guard(priceEditing_);
    GoTo(Row);
    Set("EN_ENTRUST_PRICE", price);
    ApplyBalance();
    if (CascadeOn) {
        CascadeNew = QString::number(price, 'g', 15);
        CascadeCode = Str("VC_INTER_CODE");
        CascadeDirection = Str("C_ENTRUST_DIRECTION");
        const QString key = CascadeCode + QLatin1Char('|') + CascadeDirection + QLatin1Char('|');
        for (const QString& e : std::as_const(AddedPrices))
            if (e.startsWith(key)) {
                // The old price is the one generated for this security and direction. With
                // "A|1|10.5" remembered and 10.6 typed, old is "10.5" and new is "10.6", so the
                // matching prices show red.
                CascadeOld = e.mid(key.size());
                break;
            }
        CascadePrice(CascadeCode, CascadeDirection, price);
        // The cascade leaves the dataset on the last matching row, so it is moved back to the
        // edited one.
        GoTo(Row);
    } else {
        ValidateRow(false);
    }
    return true;
}

// Gives one price to all rows of the same security and direction, whichever fund or instruction
// they belong to. Each row is checked on its own, because its instruction price may differ.
void TfrmCombiEntrust::CascadePrice(const QString& InternalCode, const QString& Direction, double Price)
{
    dbgrdhEntrust->setUpdatesEnabled(false);
    const int code = ColumnOf("VC_INTER_CODE"), dir = ColumnOf("C_ENTRUST_DIRECTION");
    for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
        if (kwqrybase->ValueAt(r, code).toString() != InternalCode || kwqrybase->ValueAt(r, dir).toString() != Direction)
            continue;
        GoTo(r);
        Set("EN_ENTRUST_PRICE", Price);
        ValidateRow(false);
    }
    dbgrdhEntrust->setUpdatesEnabled(true);
    // Makes the view draw again, so that the red prices also appear in rows that were not edited.
    model_->layoutChanged();
}

bool TfrmCombiEntrust::SetAmountText(int Row, const QString& Text)
{
    if (Row < 0 || Row >= kwqrybase->RecordCount())
        return false;
    QString t = Text.trimmed();
    t.remove(QLatin1Char(','));
    bool ok = true;
    const double amount = t.isEmpty() ? 0 : t.toDouble(&ok);
    if (!ok) {
        ShowMessageBox(QStringLiteral("请输入正确的委托数量！"), QStringLiteral("提示"));
        return false;
    }
    GoTo(Row);
    Set("L_ENTRUST_AMOUNT", amount);
    ApplyBalance();
    // Checks with false, so a corrected amount ticks the row by itself once no message is left.
    if (!loading_ && !Sending && !checking_)
        ValidateRow(false);
    return true;
}

void TfrmCombiEntrust::SetSelected(int Row, bool On)
{
    if (Row < 0 || Row >= kwqrybase->RecordCount())
        return;
    GoTo(Row);
    if (Str("VC_INTER_CODE").isEmpty()) {
        // A row without an internal code is a blank line and is removed instead of being ticked.
        kwqrybase->Delete();
        UpdateRowCount();
        return;
    }
    Set("B_FROZEN_FLAG", On);
    // Checks with true, so that unticking a row without a message is not undone by the check.
    if (!loading_ && !checking_)
        ValidateRow(true);
}

void TfrmCombiEntrust::CurrentRowMoved(int Row)
{
    if (Row < 0 || Row >= kwqrybase->RecordCount())
        return;
    // Brings the dataset to the row chosen in the grid, so the pick list built below fits the cell
    // about to be edited.
    GoTo(Row);
    if (Str("VC_REPORT_CODE").isEmpty())
        return;
    RowChanged = true;
    TickCount = 0;
    BuildPriceTypeLists();
}

// Builds the grid and ties it to its neighbours: instructions arrive from the instruction pane,
// prices and volumes from clicks on the quote board. Either may be null, and its links are then
// left out. The handlers hold a bare pointer to the grid, so they must not be called after it is
// destroyed.
TfrmCombiEntrust* CreateCombiEntrustPane(QWidget* Panel, TfrmMainInstrQuery* InstrPane, TfrmMainEntrustQuery* EntrustPane,
                                         int DecimalDigits, trendform::TFrmTrendForm* QuoteBoard)
{
    auto* grid = new TfrmCombiEntrust(Panel);
    if (InstrPane)
        InstrPane->OnInstrSelected = [grid](QObject* Sender, RMainInstrData& Data) {
            grid->AddInstructionRow(Sender, Data);
        };
    if (QuoteBoard) {
        QuoteBoard->OnPriceClick = [grid](QLabel* l) { grid->TakeBookPrice(l); };
        QuoteBoard->OnVolumeClick = [grid](QLabel* l) { grid->TakeBookVolume(l); };
        const QColor green(0x50, 0xFF, 0x50);
        QuoteBoard->SetQuoteField(1, QStringLiteral("涨停"), QStringLiteral("——"), 0, green, 0);
        QuoteBoard->SetQuoteField(2, QStringLiteral("跌停"), QStringLiteral("——"), 0, green, 0);
        for (int row = 3; row <= 10; ++row)
            QuoteBoard->SetQuoteField(row, QString(), QString(), 0, green, 0);
    }
    if (Panel) {
        // A panel that already has a layout keeps it, since Qt does not replace an existing one.
        auto* layout = Panel->layout() ? Panel->layout() : new QVBoxLayout(Panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
    }
    // Makes the form a plain child of the panel instead of a window of its own. Changing window
    // flags hides a widget, so show() has to come later.
    grid->setWindowFlags(Qt::Widget);
    grid->QuoteBoard = QuoteBoard;
    grid->EntrustPane = EntrustPane;
    grid->DecimalDigits = DecimalDigits;
    // Closes the loop: GenerateEntrusts calls this function, the pane sends its checked
    // instructions, and OnInstrSelected above adds each as a row.
    if (InstrPane)
        grid->SetInstrSource([InstrPane](QObject* Sender) { InstrPane->SendCheckedInstructions(Sender); }, InstrPane);
    grid->show();
    return grid;
}

}  // namespace orders
