/*
 * Builds the entry form for advance orders, which wait for a trigger price and then place entrusts
 * by a price, amount and interval strategy. Account, unit and security are validated in that
 * order, each step filling the shared Input fields and ValidFlags that the later checks, quote
 * rows and limits read. The OK button runs the field checks, turns the form into a TIN_ADVENT
 * record, stores it through a record service and then publishes a command that announces it. The
 * same form takes a stored order back for modification or takes its values from a selected
 * instruction; FormMode and InstructionDriven tell these cases apart. The pure rules in adventform
 * use no widgets, so they can be worked out from their arguments alone.
 */
#include "orders/desk/uadvententrustset.h"

#include "framework/data/common/refnames.h"
#include "framework/data/middleware/recordcall.h"
#include "orders/desk/usingleentrustframe.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwutils.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "orders/desk/formmaininstrmultisingle.h"
#include "orders/desk/frmparamsettinginstrentr.h"
#include "orders/desk/uadvententrustshow.h"
#include "orders/desk/utrademain.h"
#include "orders/queries/formmaininstrquery.h"
#include "orders/queries/tradepoints.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/entrust/kwwritelog.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <cmath>

namespace orders {

namespace adventform {

// Cuts the text at the first ASCII or full-width colon so that a field caption can open a message:
// "每笔价格:" gives "每笔价格". A caption without a colon comes back whole.
QString CaptionText(const QString& Caption)
{
    const qsizetype colon = Caption.indexOf(QRegularExpression(QStringLiteral("[:：]")));
    return colon < 0 ? Caption : Caption.left(colon);
}

// Gives the direction, the trigger mode and whether the user may edit either one. An empty
// direction or trigger mode means that dictAdventTypeChange leaves the present value alone.
TTypeRule TypeRule(const QString& Type, bool InstructionDriven)
{
    // Types 1 and 2 both sell: 1 fires when the price rises to the trigger (mode 6, latest price
    // >= trigger) and 2 when it falls to it (mode 5). Types 3 and 4 are the same pair for buying.
    if (Type == u"1")
        return {QStringLiteral("2"), QStringLiteral("6"), false, false};
    if (Type == u"2")
        return {QStringLiteral("2"), QStringLiteral("5"), false, false};
    if (Type == u"3")
        return {QStringLiteral("1"), QStringLiteral("6"), false, false};
    if (Type == u"4")
        return {QStringLiteral("1"), QStringLiteral("5"), false, false};
    // Type 0, an empty type and unknown types end here. Without an instruction the direction
    // starts at "1" and stays editable; with one it is left as the instruction set it and is
    // locked.
    return {InstructionDriven ? QString() : QStringLiteral("1"), QString(), !InstructionDriven, true};
}

// Captions and enabled flags are in the order per-price, start price, step. The same three edits
// change meaning with the mode: at position 3 the second edit holds the lowest price, not a
// starting price, and the checks and messages have to follow that.
TModeEdits PriceModeEdits(int Position, const QString& Direction)
{
    switch (Position) {
    case 0:
        return {{QStringLiteral("每笔价格:"), QStringLiteral("起始价格:"), QStringLiteral("价格步长:")},
                {true, false, false}};
    case 1:
        return {{QStringLiteral("最高价格:"), QStringLiteral("起始价格:"), QStringLiteral("价格步长:")}, {true, true, true}};
    case 2:
        return {{QStringLiteral("最低价格:"), QStringLiteral("起始价格:"), QStringLiteral("价格步长:")}, {true, true, true}};
    case 3:
        return {{QStringLiteral("最高价格:"), QStringLiteral("最低价格:"), QStringLiteral("价格步长:")}, {true, true, true}};
    // Positions from 4 up take their prices from the quote, so the step is the one edit left open.
    // Its caption speaks of an increase for direction "1" and of a decrease otherwise.
    default:
        return {{QStringLiteral("最高价格:"), QStringLiteral("最低价格:"),
                 Direction == u"1" ? QStringLiteral("价格增幅:") : QStringLiteral("价格减幅:")},
                {false, false, true}};
    }
}

// Works as PriceModeEdits does, but direction plays no part. An empty caption tells
// dictAmountModeChange to keep the caption already shown.
TModeEdits AmountModeEdits(int Position)
{
    switch (Position) {
    case 0:
        return {{QStringLiteral("每笔数量:"), QStringLiteral("起始数量:"), QStringLiteral("数量步长:")},
                {true, false, false}};
    case 1:
        return {{QStringLiteral("最大数量:"), QStringLiteral("起始数量:"), QStringLiteral("数量步长:")}, {true, true, true}};
    case 2:
        return {{QStringLiteral("最小数量:"), QStringLiteral("起始数量:"), QStringLiteral("数量步长:")}, {true, true, true}};
    case 3:
        return {{QStringLiteral("最大数量:"), QStringLiteral("最小数量:"), QStringLiteral("随机数量:")}, {true, true, true}};
    default:
        // The captions stay as the last mode left them; the quote-linked modes take none.
        return {{QString(), QString(), QString()}, {false, false, false}};
    }
}

// Returns the refusal text, or an empty string when the total is accepted. The size limits come
// first, so the unit rule sees a positive total within the cap.
QString TotalRefusal(qint64 Total, int TradeUnit)
{
    constexpr qint64 kMax = 1000000000;
    if (Total <= 0)
        return QStringLiteral("埋单总量必须大于零。");
    if (Total > kMax)
        return QStringLiteral("埋单总量不能大于等于") + FormatFloatMask(double(kMax), u"000,000,000,000") +
               QStringLiteral("。");
    // With a unit of 100, totals of 50 and 250 are refused and 300 passes. A unit of zero or less
    // skips this rule, which also keeps the remainder from dividing by zero.
    if (TradeUnit > 0 && (Total < TradeUnit || Total % TradeUnit != 0))
        return QStringLiteral("埋单总量必须为[%1]的整数倍。").arg(TradeUnit);
    return QString();
}

// Turns a percentage of the sellable amount into shares rounded down to whole units. Total is
// written on each path and is 0 whenever a refusal text is returned.
QString PercentTotal(const QString& PercentText, double Sellable, int TradeUnit, qint64& Total)
{
    Total = 0;
    const QString t = PercentText.trimmed();
    const double percent = t.toDouble();
    if (t.isEmpty() || t == u"0" || percent <= 0)
        return QStringLiteral("总量-持仓比必须大于零。");
    if (percent > 100)
        return QStringLiteral("总量-持仓比不能大于100。");
    if (Sellable > 0 && TradeUnit > 0) {
        // For 1,250 sellable shares, 50 percent and a unit of 100, the product is 625 and Total
        // becomes 600. The added 1e-9 keeps a result such as 599.9999999999 from being cut to 599.
        const auto shares = static_cast<qint64>(std::trunc(std::fabs(Sellable) * percent / 100 + 1e-9));
        Total = shares / TradeUnit * TradeUnit;
    }
    // Nothing sellable also lands here, because Total is then still 0 and so below any positive
    // unit.
    if (TradeUnit <= 0 || Total < TradeUnit) {
        Total = 0;
        return QStringLiteral("计算的埋单总量小于最小买卖单位，请检查输入！");
    }
    return QString();
}

// Text that is not a number converts to 0 and is refused like an empty field. Five seconds is the
// smallest interval that passes.
QString IntervalRefusal(const QString& Caption, const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty() || t.toLongLong() < 5)
        return CaptionText(Caption) + QStringLiteral("不能小于5！");
    return QString();
}

// The comparison with the maximum comes first, so a minimum of 30 against a maximum of 10 is
// reported as a wrong order. An empty minimum skips it and is then refused by IntervalRefusal.
QString MinIntervalRefusal(const QString& Caption, const QString& MinText, const QString& MaxText)
{
    if (!MinText.trimmed().isEmpty() && MinText.trimmed().toLongLong() > MaxText.trimmed().toLongLong())
        return QStringLiteral("最小间隔不允许大于最大间隔！");
    return IntervalRefusal(Caption, MinText);
}

// AdventTotal is the quantity already covered by advance orders of this instruction. At 10,000 of
// 10,000 the instruction is full and is refused before its status is looked at; below that, each
// of the status conditions and the class digit '3' must hold.
QString CheckInstructionForAdvent(const RMainInstrData& I, qint64 AdventTotal, const QString& EntrustClass)
{
    if (double(AdventTotal) >= I.L_AMOUNT)
        return QStringLiteral("该指令生成的埋单数量已达到指令数量，不允许再埋单！");
    const bool open = I.c_dispense_status == u"2" && (I.c_approve_status == u"2" || I.c_approve_status == u"3") &&
                      I.c_instruction_status == u"1" &&
                      (I.C_ENTRUST_EXECUTE_STATUS == u"1" || I.C_ENTRUST_EXECUTE_STATUS == u"2") &&
                      EntrustClass.contains(QLatin1Char('3'));
    return open ? QString() : QStringLiteral("有效的已审批、已分发、且证券类别有埋单委托权限的指令才能生成埋单！");
}

// Affordable shares rounded down to whole buy units: a balance of 10,000 at 12.34 pays for 810
// shares, which gives 800 with a unit of 100. Writing the test as !(Price > 0) also turns away a
// NaN price.
qint64 MaxBuyAmount(double Balance, double Price, int BuyUnit)
{
    if (!(Price > 0) || BuyUnit <= 0)
        return 0;
    const auto shares = static_cast<qint64>(std::trunc(Balance / Price));
    return shares / BuyUnit * BuyUnit;
}

QStringList AllTypeItems()
{
    return {QStringLiteral("0|自由单"), QStringLiteral("1|止盈单"), QStringLiteral("2|止损单"), QStringLiteral("3|追涨单"),
            QStringLiteral("4|杀跌单")};
}

// Offers the types whose rule in TypeRule has the instruction's own direction, plus the free type.
// Choosing a type therefore cannot turn a buying instruction into a sale or the reverse.
QStringList TypeItemsFor(const QString& InstructionDirection)
{
    if (InstructionDirection == u"1")
        return {QStringLiteral("0|自由单"), QStringLiteral("3|追涨单"), QStringLiteral("4|杀跌单")};
    return {QStringLiteral("0|自由单"), QStringLiteral("1|止盈单"), QStringLiteral("2|止损单")};
}

}  // namespace adventform

using namespace entryform;

namespace {

// Event types for work that showEvent and the security check put off until control is back in the
// event loop; customEvent tells them apart.
constexpr QEvent::Type kShowMessage = WindowMessageType(adventmsg::AfterShow);
constexpr QEvent::Type kShowQuoteMessage = WindowMessageType(adventmsg::ShowQuote);

// Returns an empty string when the store or the stock type is missing. The callers look for the
// digit '3', so a security without type data is refused for advance orders.
QString EntrustClassOf(const QString& Market, const QString& StockType)
{
    TMemStoreRef<IStockType> types("StockType");
    const RStocktype* t = types.get() ? types->GetStockType(Market, StockType) : nullptr;
    return t ? Text(t->BusinFlags) : QString();
}

// The inter code of a reported code in its market.
QString InterCodeOf(const QString& Code, const QString& Market)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    if (!stocks.get())
        return QString();
    // The same reported code can exist in more than one market, so a candidate counts only when
    // the stock found under it belongs to the market asked for. The first match in this order
    // wins, and no match gives an empty string.
    for (const QString& inter :
         {Code + QStringLiteral("SS"), Code + QStringLiteral("SZ"), QStringLiteral("HK") + Code, Code})
        if (const RStockinfo* s = stocks->GetStock(inter); s && Text(s->Market) == Market)
            return inter;
    return QString();
}

// Packs a time into one integer, so 09:30:05 becomes 93005. Later times give larger numbers.
int Hhnnss(const QTime& t)
{
    return t.hour() * 10000 + t.minute() * 100 + t.second();
}

// Reverses Hhnnss: 93005 / 10000 is 9, 930 % 100 is 30 and 93005 % 100 is 5. Digits outside the
// clock's range give an invalid QTime.
QTime TimeOf(int hhnnss)
{
    return QTime(hhnnss / 10000, hhnnss / 100 % 100, hhnnss % 100);
}

QDate DateOf(int yyyymmdd)
{
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

// Year, month and day stand in falling weight, so comparing two of these numbers compares the
// dates. The begin and end date checks depend on that.
int DateNum(const QDate& d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

}  // namespace

// ---- creation -----------------------------------------------------------------------------

TAdventEntrust::TAdventEntrust(QWidget* owner, int tradeMode, TfrmAdventShow* pane, TDeskPane* instrPane,
                               trendform::TFrmTrendForm* quotePanel)
    : TEntryFormBase(owner, tradeMode, instrPane, quotePanel), pane_(pane)
{
    // The section name is also the group under which LoadLockConfig looks for this form's saved
    // locks, so changing it loses them.
    section_ = QStringLiteral("TAdventEntrust");
    Texts = TChainTexts::FullWidth();
    quoteRowCount_ = 10;
    dashForEmpty_ = true;
    setupUi();
    accountMode_ = GetCompanyAccountMode();
    instrMode_ = GetCompanyInstructionMode();
    // Date, time and publishing go through replaceable function members. BuildRecord and
    // SendAdventCommand use these members and do not call the services directly.
    SystemDate = [] { return DateNum(GetSystemDateTime().date()); };
    DatabaseTime = [] { return Hhnnss(GetDatabaseTime().time()); };
    Publish = [](const QString& code, const QString& content, QString& error) {
        return advent::PublishCommand(code, content, error);
    };
    // Security cleared and level 0 together reset the whole set of quote rows, so the form starts
    // with dashes in place of empty rows.
    ResetQuoteRows(true, 0);
    pnlInstrNo->setVisible(tradeMode_ != 2);
    if (pane_)
        pane_->OnModify = [this](TfrmAdventShow* p, const TIN_ADVENT& r) { LoadForModify(p, r); };
    // Instructions fill this form only when both the company's instruction mode and the trade mode
    // are 1 and the pane is of the multi-single kind. In other cases the cast or the test fails
    // and no handler is attached.
    if (auto* instr = dynamic_cast<TfrmMainInstrMultiSingle*>(instrPane_); instr && instrMode_ == 1 && tradeMode_ == 1)
        instr->OnInstrSelected2 = [this](QObject* s, RMainInstrData& d) { InstructionSelected(s, d); };
    log_ = std::make_unique<TKwWriteLog>(QStringLiteral("Entrust"), QStringLiteral("Log/Advent"),
                                         QStringLiteral("config/KwDebugInfo.ini"), QStringLiteral("WriteLog"),
                                         QStringLiteral("LogLevel"));
}

TAdventEntrust::~TAdventEntrust() = default;

// Creates the widgets first, then the layout, then the handlers, and last the starting modes. The
// mode handlers at the end touch nearly every strategy edit, so those edits have to exist by then.
void TAdventEntrust::setupUi()
{
    setObjectName(QStringLiteral("AdventEntrust"));
    SetCaption(QStringLiteral("埋单委托建立"));
    resize(832, 260);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* top = new TPanel(Client());
    top->setObjectName(QStringLiteral("pnlTop"));
    outer->addWidget(top, 1);
    auto* grid = new QGridLayout(top);
    grid->setVerticalSpacing(3);
    const auto lock = [top](QPushButton*& b, const char* name) { return CreateLockButton(top, b, name); };
    const auto edit = [](QWidget* parent, TBcEdit*& e, const char* name, const QString& caption, const QString& unit,
                         TKwEditKind kind) {
        e = new TBcEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        e->SetUnitVisible(!unit.isEmpty());
        e->SetUnitCaption(unit);
        e->ValueEdit()->SetKind(kind);
        return e;
    };
    const auto dict = [](QWidget* parent, TBaseControl*& d, const char* name, const QString& caption,
                         const QStringList& items) {
        d = new TBaseControl(parent);
        d->setObjectName(QString::fromLatin1(name));
        d->SetCaption(caption);
        d->SetItems(items);
        return d;
    };
    const auto toggle = [top](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, top);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
        return b;
    };

    pnlInstrNo = new TPanel(top);
    pnlInstrNo->setObjectName(QStringLiteral("pnlInstrNo"));
    auto* instr = new QHBoxLayout(pnlInstrNo);
    instr->setContentsMargins(0, 0, 0, 0);
    instr->addWidget(
        edit(pnlInstrNo, edtInstrNo, "edtInstrNo", QStringLiteral("指令序号:"), QString(), TKwEditKind::keString));
    edtInstrNo->SetReadOnly(true);
    CreateChainPickers(top, QStringLiteral("1,2"));
    // The market limit stays with the picker and is read again later: bcAssetValidate takes its
    // first character as the market for the figures, and InstructionSelected tests the
    // instruction's market against it.
    bcStockCode->SetMarketLimit(QStringLiteral("1,2"));
    dict(top, dictAdventType, "dictAdventType", QStringLiteral("埋单类型"), adventform::AllTypeItems());
    bcEntDirection = new TBcEntrustDirection(top);
    bcEntDirection->setObjectName(QStringLiteral("bcEntDirection"));
    bcEntDirection->SetCaption(QStringLiteral("委托方向"));
    bcEntDirection->CustomValue()->SetInclude(QStringLiteral("1,2"));
    // The direction starts locked because it normally follows from the order type;
    // dictAdventTypeChange opens it when the type's rule allows.
    bcEntDirection->setEnabled(false);
    toggle(btnAdventAmount, "btnAdventAmount", QStringLiteral("埋单总量:"));
    // Each of these two button pairs shows one button at a time, and the visible one is the mode:
    // TotalIsPercent and TriggerIsPercent read it from there, with no separate flag.
    toggle(btnAmountPercent, "btnAmountPercent", QStringLiteral("总量-持仓比:"))->hide();
    edit(top, edtAdventAmount, "edtAdventAmount", QString(), QStringLiteral("股"), TKwEditKind::keInteger);
    edtAdventAmount->ValueEdit()->SetMax(1000000000);
    dict(top, dictTriggerMode, "dictTriggerMode", QStringLiteral("触发模式"),
         {QStringLiteral("5|最新价<=触发价"), QStringLiteral("6|最新价>=触发价")});
    dictTriggerMode->setEnabled(false);
    toggle(btnTriggerPrice, "btnTriggerPrice", QStringLiteral("触发价格:"));
    toggle(btnZhangDie, "btnZhangDie", QStringLiteral("价格-涨跌幅:"))->hide();
    edit(top, edtTriggerPrice, "edtTriggerPrice", QString(), QStringLiteral("元"), TKwEditKind::keNumeric);
    edtTriggerPrice->ValueEdit()->SetNumericPrec(2);
    edtTriggerPrice->ValueEdit()->SetMax(2000000000);
    for (TBcEdit* e : {edtAdventAmount, edtTriggerPrice}) {
        QFont f = e->ValueEdit()->font();
        f.setBold(true);
        e->ValueEdit()->setFont(f);
    }

    grpValidDate = new QGroupBox(QStringLiteral("埋单有效"), top);
    grpValidDate->setObjectName(QStringLiteral("grpValidDate"));
    auto* valid = new QGridLayout(grpValidDate);
    const auto picker = [this, valid](TKwDateTimePicker*& p, const char* name, const QString& caption, bool time, int row) {
        p = new TKwDateTimePicker(grpValidDate);
        p->setObjectName(QString::fromLatin1(name));
        p->setDisplayFormat(time ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
        valid->addWidget(new QLabel(caption, grpValidDate), row, 0);
        valid->addWidget(p, row, 1);
    };
    picker(dtBeginDate, "dtBeginDate", QStringLiteral("开始日期:"), false, 0);
    picker(dtEndDate, "dtEndDate", QStringLiteral("结束日期:"), false, 1);
    picker(dtBeginTime, "dtBeginTime", QStringLiteral("开始时间:"), true, 2);
    picker(dtEndTime, "dtEndTime", QStringLiteral("结束时间:"), true, 3);

    grpDeal = new QGroupBox(QStringLiteral("交易策略"), top);
    grpDeal->setObjectName(QStringLiteral("grpDeal"));
    auto* deal = new QGridLayout(grpDeal);
    dict(grpDeal, dictPriceMode, "dictPriceMode", QStringLiteral("价格模式"), advent::PriceModeItems(QString()));
    edit(grpDeal, edtPerPrice, "edtPerPrice", QStringLiteral("每笔价格:"), QStringLiteral("元"), TKwEditKind::keNumeric);
    edit(grpDeal, edtStartPrice, "edtStartPrice", QStringLiteral("起始价格:"), QStringLiteral("元"), TKwEditKind::keNumeric);
    edit(grpDeal, edtPriceStep, "edtPriceStep", QStringLiteral("价格步长:"), QStringLiteral("元"), TKwEditKind::keNumeric);
    for (TBcEdit* e : {edtPerPrice, edtStartPrice, edtPriceStep})
        e->ValueEdit()->SetNumericPrec(2);
    edtPerPrice->ValueEdit()->SetMax(1000000000);
    edtStartPrice->ValueEdit()->SetMax(1000000000);
    dict(grpDeal, dictAmountMode, "dictAmountMode", QStringLiteral("数量模式"), advent::AmountModeItems(QString()));
    edit(grpDeal, edtPerAmount, "edtPerAmount", QStringLiteral("每笔数量:"), QStringLiteral("股"), TKwEditKind::keInteger);
    edit(grpDeal, edtStartAmount, "edtStartAmount", QStringLiteral("起始数量:"), QStringLiteral("股"),
         TKwEditKind::keInteger);
    edit(grpDeal, edtAmountStep, "edtAmountStep", QStringLiteral("数量步长:"), QStringLiteral("股"), TKwEditKind::keInteger);
    for (TBcEdit* e : {edtPerAmount, edtStartAmount, edtAmountStep})
        e->ValueEdit()->SetMax(1000000000);
    dict(grpDeal, dictInterval, "dictInterval", QStringLiteral("下单间隔"),
         {QStringLiteral("1|固定间隔"), QStringLiteral("2|随机间隔")});
    edit(grpDeal, edtEntInterval, "edtEntInterval", QStringLiteral("委托间隔:"), QStringLiteral("秒"),
         TKwEditKind::keInteger);
    edit(grpDeal, edtMinInterval, "edtMinInterval", QStringLiteral("最小间隔:"), QStringLiteral("秒"),
         TKwEditKind::keInteger);
    edtEntInterval->SetAsInteger(5);
    edtMinInterval->SetAsInteger(5);
    lblAutoWithdraw = new QLabel(QStringLiteral("自动撤单:"), grpDeal);
    lblAutoWithdraw->setObjectName(QStringLiteral("lblAutoWithdraw"));
    dict(grpDeal, dictAutoWithdraw, "dictAutoWithdraw", QString(),
         {QStringLiteral("1|不撤单"), QStringLiteral("2|固定间隔")});
    edit(grpDeal, edtWithdrawInterval, "edtWithdrawInterval", QStringLiteral("撤单间隔:"), QStringLiteral("秒"),
         TKwEditKind::keInteger);
    edtWithdrawInterval->SetAsInteger(10);
    // The withdrawal controls are hidden and get no place in the grid, but they still carry
    // values: BuildRecord reads the mode and the interval from them.
    for (QWidget* w : std::initializer_list<QWidget*>{lblAutoWithdraw, dictAutoWithdraw, edtWithdrawInterval})
        w->hide();
    const std::initializer_list<QWidget*> dealRows = {dictPriceMode,  edtPerPrice,  edtStartPrice,  edtPriceStep,
                                                      dictAmountMode, edtPerAmount, edtStartAmount, edtAmountStep};
    int r = 0;
    // Fills two columns of four rows, prices on the left and amounts on the right. Index 5,
    // edtPerAmount, goes to row 5 % 4 = 1 and column 5 / 4 = 1, opposite edtPerPrice.
    for (QWidget* w : dealRows) {
        deal->addWidget(w, r % 4, r / 4);
        ++r;
    }
    deal->addWidget(dictInterval, 4, 0);
    deal->addWidget(edtEntInterval, 4, 1);
    deal->addWidget(edtMinInterval, 5, 1);

    grid->addWidget(pnlInstrNo, 0, 0);
    grid->addWidget(bcAccount, 1, 0);
    grid->addWidget(lock(btnLockAccount, "btnLockAccount"), 1, 1);
    grid->addWidget(bcAsset, 2, 0);
    grid->addWidget(lock(btnLockAsset, "btnLockAsset"), 2, 1);
    grid->addWidget(bcStockCode, 3, 0, 2, 1);
    grid->addWidget(lock(btnLockStockCode, "btnLockStockCode"), 3, 1);
    AddLockRow(bcAccount, btnLockAccount, &Locker.LockAccount);
    AddLockRow(bcAsset, btnLockAsset, &Locker.LockAsset);
    AddLockRow(bcStockCode, btnLockStockCode, &Locker.LockStockCode);
    grid->addWidget(dictAdventType, 5, 0);
    grid->addWidget(bcEntDirection, 6, 0);
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(btnAdventAmount);
    amountRow->addWidget(btnAmountPercent);
    amountRow->addWidget(edtAdventAmount, 1);
    grid->addLayout(amountRow, 7, 0);
    grid->addWidget(dictTriggerMode, 8, 0);
    auto* triggerRow = new QHBoxLayout;
    triggerRow->addWidget(btnTriggerPrice);
    triggerRow->addWidget(btnZhangDie);
    triggerRow->addWidget(edtTriggerPrice, 1);
    grid->addLayout(triggerRow, 9, 0);
    grid->addWidget(grpValidDate, 0, 2, 6, 1);
    grid->addWidget(grpDeal, 0, 3, 10, 1);

    auto* bottom = new TPanel(Client());
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* buttons = new QHBoxLayout(bottom);
    btnSetPara = new QPushButton(QStringLiteral("参数定制"), bottom);
    btnSetPara->setObjectName(QStringLiteral("btnSetPara"));
    btnSetPara->hide();
    btnOK = new TKwBitBtn(QStringLiteral("确定"), bottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->ZEditMode = TKwEditMode::emValidFrame;
    btnClear = new TKwButton(QStringLiteral("重置"), bottom);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    buttons->addWidget(btnSetPara);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClear);
    buttons->addStretch();
    outer->addWidget(bottom);

    const auto guarded = [](auto handler) { return Guarded(handler); };
    const auto validate = [](auto handler) { return Validating(handler); };
    bcAccount->OnChange = guarded([this] { bcAccountChange(); });
    bcAccount->OnValidate = validate([this] { return bcAccountValidate(); });
    bcAsset->OnValidate = validate([this] { return bcAssetValidate(); });
    bcStockCode->OnValidate = validate([this] { return bcStockCodeValidate(); });
    dictAdventType->OnChange = guarded([this] { dictAdventTypeChange(); });
    bcEntDirection->OnChange = guarded([this] { bcEntDirectionChange(); });
    dictPriceMode->OnChange = guarded([this] { dictPriceModeChange(); });
    dictAmountMode->OnChange = guarded([this] { dictAmountModeChange(); });
    dictInterval->OnChange = guarded([this] { dictIntervalChange(); });
    dictAutoWithdraw->OnChange = guarded([this] { dictAutoWithdrawChange(); });
    edtAdventAmount->OnValidate = validate([this] { return edtAdventAmountValidate(); });
    // The amount in words makes sense for a share count only; in percent mode the tooltip belongs
    // to the calculated quantity.
    edtAdventAmount->OnChange = [this](QObject*) {
        if (!TotalIsPercent())
            edtAdventAmount->setToolTip(FormatAmountInWords(edtAdventAmount->GetValue()));
    };
    edtTriggerPrice->OnValidate = validate([this] { return edtTriggerPriceValidate(); });
    edtPerPrice->OnValidate = validate([this] { return edtPerPriceValidate(); });
    edtStartPrice->OnValidate = validate([this] { return edtStartPriceValidate(); });
    edtPriceStep->OnValidate = validate([this] { return edtPriceStepValidate(); });
    edtPerAmount->OnValidate = validate([this] { return edtPerAmountValidate(); });
    edtStartAmount->OnValidate = validate([this] { return edtStartAmountValidate(); });
    edtAmountStep->OnValidate = validate([this] { return edtAmountStepValidate(); });
    edtEntInterval->OnValidate = validate([this] { return edtEntIntervalValidate(); });
    edtMinInterval->OnValidate = validate([this] { return edtMinIntervalValidate(); });
    dtBeginDate->OnValidate = validate([this] { return dtBeginDateValidate(); });
    dtEndDate->OnValidate = validate([this] { return dtEndDateValidate(); });
    dtEndTime->OnValidate = validate([this] { return dtEndTimeValidate(); });
    edtAdventAmount->ValueEdit()->installEventFilter(this);
    // Connected without the guard wrapper because btnOKClick catches exceptions itself, around the
    // checks and again around the submit, and must restore the cursor and the button afterwards.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnClear, &QPushButton::clicked, this, guarded([this] { btnClearClick(); }));
    connect(btnAdventAmount, &QPushButton::clicked, this, guarded([this] { btnAdventAmountClick(); }));
    connect(btnAmountPercent, &QPushButton::clicked, this, guarded([this] { btnAmountPercentClick(); }));
    connect(btnTriggerPrice, &QPushButton::clicked, this, guarded([this] { btnTriggerPriceClick(); }));
    connect(btnZhangDie, &QPushButton::clicked, this, guarded([this] { btnZhangDieClick(); }));
    connect(btnLockAccount, &QPushButton::clicked, this, guarded([this] { btnLockAccountClick(); }));
    connect(btnLockAsset, &QPushButton::clicked, this, guarded([this] { btnLockAssetClick(); }));
    connect(btnLockStockCode, &QPushButton::clicked, this, guarded([this] { btnLockStockCodeClick(); }));
    connect(btnSetPara, &QPushButton::clicked, this, [this] {
        TfrmParamSettingAdvent dialog(this);
        dialog.exec();
    });
    // With a locked security no new entry would start the quote, so the timer retries until the
    // security has been filled in. It stops after one attempt, even when that attempt throws.
    connect(tmrStockCode, &QTimer::timeout, this, [this] {
        if (Locker.LockStockCode && FShownCode != Input.InterCode && !Input.InterCode.isEmpty()) {
            try {
                ShowSecurityQuote();
            } catch (const std::exception&) {
                // the quote comes with the next security
            }
            tmrStockCode->stop();
        }
    });
    dictPriceMode->SetItemIndex(0);
    dictAmountMode->SetItemIndex(0);
    dictInterval->SetItemIndex(0);
    dictAutoWithdraw->SetItemIndex(0);
    // The handlers are run by hand so that captions, enabled edits and cleared values match the
    // first entry of each list, whether or not a selection made in code fires OnChange.
    dictPriceModeChange();
    dictAmountModeChange();
    dictIntervalChange();
    dictAutoWithdrawChange();
}

// ---- show ---------------------------------------------------------------------------------

void TAdventEntrust::showEvent(QShowEvent* e)
{
    TfrmBaseDock::showEvent(e);
    if (inShow_)
        return;
    // The code below shows, hides and validates controls, which can bring another show event; the
    // flag makes a nested one return at once.
    TFlagGuard show(inShow_);
    // System parameter 70030 must read "1" for the OK and reset buttons to work. The fields are
    // still filled when it does not.
    const bool allowed = GetSystemParameter(70030, QStringLiteral("0")).toString().trimmed() == u"1";
    btnOK->setEnabled(allowed);
    btnClear->setEnabled(allowed);
    bcAccount->RefreshItems();
    if (bcAccount->Items().isEmpty())
        FillAccountList();
    // The unit list depends on the account, so FundIds is set before the units are refreshed.
    if (!bcAccount->GetValue().isEmpty()) {
        bcAsset->FundIds = bcAccount->GetValue();
        bcAsset->RefreshItems();
    }
    for (TKwValidating* v : std::initializer_list<TKwValidating*>{bcAccount, bcAsset, bcStockCode, bcEntDirection})
        v->ResetValidation();
    SetDefaultValidity();
    if (accountMode_ == 1) {
        bcAsset->hide();
        btnLockAsset->hide();
    }
    // When the account picker is hidden, the user cannot start the chain from it, so the account
    // change is run from here before the unit is looked at.
    if (HideLoneAccount()) {
        bcAccountChange();
        HideLoneUnit();
    }
    if (tradeMode_ == 1) {
        for (QPushButton* b : {btnLockAccount, btnLockAsset, btnLockStockCode})
            b->hide();
        // The values come from the instruction.
        bcAccount->SetReadOnly(true);
        bcAsset->SetReadOnly(true);
        bcStockCode->SetReadOnly(true);
        bcEntDirection->SetReadOnly(true);
    }
    // A hidden account has to be chosen and validated by code, and the first entry is used if
    // nothing is selected. The unit follows only once the account has passed.
    if (!bcAccount->isVisibleTo(this)) {
        if (bcAccount->ItemIndex() < 0 && !bcAccount->Items().isEmpty())
            bcAccount->SetItemIndex(0);
        bcAccountChange();
        if (ForceValidate(bcAccount, ForceFlags.AccountValid) && bcAsset->ItemIndex() < 0 && !bcAsset->Items().isEmpty()) {
            bcAsset->SetItemIndex(0);
            ForceValidate(bcAsset, ForceFlags.AssetValid);
        }
    }
    // Saved locks come after the account has been settled because they may replace it. In trade
    // mode 1 the values belong to the instruction, so saved locks are not applied.
    if (tradeMode_ != 1)
        LoadLockConfig();
    // If the hidden account still did not validate, the picker and its lock button are shown
    // again, as otherwise the user would have no way to choose another one.
    if (!bcAccount->isVisibleTo(this) && !ValidFlags.AccountValid && tradeMode_ != 1) {
        bcAccount->show();
        btnLockAccount->show();
        if (accountMode_ != 1) {
            bcAsset->show();
            btnLockAsset->show();
        }
    }
    FocusFirstInput();
    if (Locker.LockStockCode)
        tmrStockCode->start();
    FinishShow();
    // Posted, not called, so that the locked security's quote loads after this show event has
    // ended.
    QCoreApplication::postEvent(this, new QEvent(kShowMessage));
}

// Handles the two deferred messages. A failing quote is swallowed in both cases because order
// entry does not depend on the chart; other events go on to the base class.
void TAdventEntrust::customEvent(QEvent* e)
{
    if (e->type() == kShowMessage) {
        try {
            ShowLockedSecurity();
        } catch (const std::exception&) {
            // a missing quote leaves the panel as it was
        }
        return;
    }
    if (e->type() == kShowQuoteMessage) {
        try {
            ShowSecurityQuote();
        } catch (const std::exception&) {
            // No quote: the panel keeps the last one.
        }
        return;
    }
    TfrmBaseDock::customEvent(e);
}

void TAdventEntrust::ShowLockedSecurity()
{
    if (Locker.LockStockCode && !Input.InterCode.isEmpty()) {
        ShowSecurityQuote();
        // A price already in the field is kept; only an empty trigger price takes the quote.
        if (edtTriggerPrice->GetValue().isEmpty())
            edtTriggerPrice->SetAsFloat(DefaultTriggerPrice());
    }
}

void TAdventEntrust::FocusFirstInput()
{
    FocusFirstOf({bcAccount, bcAsset, bcStockCode, dictAdventType, bcEntDirection});
}

// A fallback for a picker that has no entries after RefreshItems. The first account is selected,
// so the account picker is not left without a choice when accounts exist.
void TAdventEntrust::FillAccountList()
{
    if (!bcAccount->Items().isEmpty())
        return;
    log_->WriteLog(QStringLiteral("DoManQueryFund 调用"));
    const QStringList items = singleticket::FundMemIniAccounts(bcAccount->MarketLimit, bcAccount->FutureInvestTypes, *log_,
                                                               QString());
    bcAccount->SetItems(items);
    if (!items.isEmpty())
        bcAccount->SetItemIndex(0);
}

// Both dates go to the server date. The times depend on the market's sessions, so without a known
// market they stay as they are; bcStockCodeValidate calls this again once the market is set.
void TAdventEntrust::SetDefaultValidity()
{
    const int date = GetServerDateNum();
    dtBeginDate->setDate(DateOf(date));
    dtEndDate->setDate(DateOf(date));
    if (Input.MarketNo.isEmpty())
        return;
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    const RMarketinfo* m = markets.get() ? markets->GetMarket(Input.MarketNo) : nullptr;
    if (!m)
        return;
    // Even positions of Sessions hold starts and odd positions hold ends. With 93000, 113000,
    // 130000, 150000, 0, 0 the loop leaves close at 150000, the last end that is filled in.
    int close = 0;
    for (int i = 1; i < 6; i += 2)
        if (m->Sessions[i] > 0)
            close = m->Sessions[i];
    if (m->Sessions[0] > 0)
        dtBeginTime->setTime(TimeOf(m->Sessions[0]));
    if (close > 0)
        dtEndTime->setTime(TimeOf(close));
}

// ---- quote rows -----------------------------------------------------------------------------

void TAdventEntrust::ResetQuoteRows(bool SecurityCleared, int Level)
{
    // Level is the number of leading rows to keep. After a stored order ResetForm passes 2, which
    // keeps both price limit rows and resets the rows from 3 on; with 0 the limit rows go too, but
    // only if the security was cleared.
    if (SecurityCleared && Level < 1)
        SetQuoteRow(1, QStringLiteral("涨停"), kDash, kCaption);
    if (SecurityCleared && Level < 2)
        SetQuoteRow(2, QStringLiteral("跌停"), kDash, kCaption);
    if (Level < 3)
        SetQuoteRow(3, QStringLiteral("可用金额"), kDash, kCaption);
    if (Level < 4)
        SetQuoteRow(4, QString(), kDash, kRed);
    ResetFigureRows(SecurityCleared, kRed);
}

// ---- the chain ------------------------------------------------------------------------------

bool TAdventEntrust::LoadHolderAndSeat()
{
    return CheckHolderAndSeat();
}

// Second link of the chain. It takes over the chosen unit, refreshes the balance and the available
// amounts, and passes on to the security.
bool TAdventEntrust::bcAssetValidate()
{
    if (!Acting(ForceFlags.AssetValid))
        return true;
    if (!TakeUnit())
        return false;
    TakeFiguresMarket(bcStockCode->MarketLimit().left(1));
    // The throttle limits how often the balance is queried; when it says no, the figures already
    // held are used.
    if (!Input.MarketNo.isEmpty() && Input.FundId > 0 && Throttle.CanQueryNow(false))
        QueryBalance();
    RefreshAvailable();
    // Set before the chain goes on, because the security check forces the unit validation again as
    // long as this flag is false.
    ValidFlags.AssetValid = true;
    return ChainToSecurity();
}

bool TAdventEntrust::bcStockCodeValidate()
{
    // The checks below can force the unit, and the unit's check leads back to the security.
    // stockChecking_ breaks that circle.
    if (!Acting(ForceFlags.StockCodeValid) || stockChecking_)
        return true;
    TFlagGuard running(stockChecking_);
    // Cleared first and set again only at the very end, so each early return leaves the security
    // marked as not validated.
    ValidFlags.StockCodeValid = false;
    // Returns true although the security is still unchecked. Code that needs a valid security has
    // to go by StockCodeValid, which stays false here.
    if (!ValidFlags.AssetValid && !ForceValidate(bcAsset, ForceFlags.AssetValid))
        return true;
    const QString code = bcStockCode->GetInterCode();
    if (bcStockCode->GetStockCode().trimmed().isEmpty() || code.isEmpty()) {
        ShowMessage(QStringLiteral("请输入正确的证券代码。"));
        return false;
    }
    TSecurityRow row;
    if (!TakeSecurityRow(code, row))
        return false;
    Input.InterCode = code;
    double tick = 0;
    const double reference = row.ClosePrice;
    // The question about a suspended security is put once: when its quote is already on the panel,
    // FShownCode equals the code and the user is not asked again. Declining resets the form.
    if (row.StopFlag == u"1" && FShownCode != code && !AskYesNo(QStringLiteral("该证券已停牌，要继续么？"))) {
        ResetForm(0);
        return false;
    }
    {
        TMemStoreRef<IPriceInterval> ticks("Priceinterval");
        if (ticks.get())
            tick = ticks->GetPriceStep(Input.MarketNo, Input.StockType, reference, 0);
    }
    Input.PriceTick = tick;
    // Class digit '3' is what allows advance orders, and CheckInstructionForAdvent asks for the
    // same digit.
    if (!EntrustClassOf(Input.MarketNo, Input.StockType).contains(QLatin1Char('3'))) {
        ShowMessage(QStringLiteral("该证券不能下达埋单！"));
        return false;
    }
    // Both units are tested because the direction may still change, and edtAdventAmountEnter then
    // picks one of them as the trade unit.
    if (Input.BuyUnit < 1 || Input.SellUnit < 1) {
        ShowMessage(Texts.BadUnits.arg(Input.BuyUnit).arg(Input.SellUnit));
        return false;
    }
    if (!LoadHolderAndSeat())
        return false;
    // The price edits take as many decimals as the tick needs. SetTriggerPercent later copies the
    // precision of edtPerPrice, so that edit must be among them. A result of 0 leaves the
    // precision unchanged.
    if (const int decimals = PriceDecimals(Input.MarketNo, tick); decimals > 0)
        for (TBcEdit* e : {edtPerPrice, edtStartPrice, edtPriceStep, edtTriggerPrice})
            e->ValueEdit()->SetNumericPrec(decimals);
    // Leaves only the directions this user may use for the security. A locked direction, set by
    // the order type or an instruction, is then put back from Input because the list has just been
    // filtered.
    FilterDirections(bcEntDirection, code);
    if (!bcEntDirection->isEnabled() && !Input.EntrustDirection.isEmpty())
        bcEntDirection->SetValue(Input.EntrustDirection);
    bcEntDirection->ResetValidation();
    if (bcEntDirection->Items().isEmpty()) {
        ShowMessage(QStringLiteral("您对该证券没有委托方向权限，不允许埋单委托。"));
        return false;
    }
    if (Input.FundId > 0 && Input.AssetId > 0 && Input.CombiId > 0) {
        QueryBalance();
        RefreshAvailable();
    }
    SetDefaultValidity();
    // The quote is posted so that it loads after the validation has returned and cannot make it
    // fail.
    QCoreApplication::postEvent(this, new QEvent(kShowQuoteMessage));
    ShowCurrencyRow();
    ShowLimitRows(Input.MarketNo, Input.AssetClass, Input.StockType, tick, Input.UpLimitPrice, Input.DownLimitPrice,
                  row.UpRatio, row.DownRatio);
    ValidFlags.StockCodeValid = true;
    return true;
}

// Refreshes SellableAmount, BuyableAmount and rows 5 to 8. The total check compares against these
// two members, so it calls this method through edtAdventAmountEnter before comparing.
void TAdventEntrust::RefreshAvailable()
{
    const QString dir = bcEntDirection->GetValue();
    // A figure needs a direction, unit, portfolio, security and at least one of seat and holder.
    // If something is missing, row 8 shows 0 and the two amounts keep their former values.
    if (dir.isEmpty() || Input.EntrustDirection.isEmpty() || Input.AssetId <= 0 || Input.InterCode.isEmpty() ||
        Input.CombiId <= 0 || (SeatNo.isEmpty() && HolderId.isEmpty())) {
        SetQuoteRow(8, QString(), QStringLiteral("0"), kCaption);
        return;
    }
    // Without a quote panel the price is 0, for which MaxBuyAmount returns 0.
    const double price = trend_ ? QuoteOrReferencePrice() : 0;
    QString balanceFlag, amountFlag;
    GetDealConfigFlags(dir, Input.MarketNo, Input.StockType, balanceFlag, amountFlag);
    double t0 = 0, tn = 0;
    CheckEnableAmountAndWarn(Input.CombiId, Input.InterCode, HolderId, SeatNo, dir, t0, tn, ShownAndActive());
    const auto figure = [](double v) { return FormatFloatMask(v, u"#,##0"); };
    // The deal configuration decides which of the two figures counts: flag "1" takes the Tn
    // amount, other values the T0 amount. The amount flag makes the same choice for the balance
    // below.
    SellableAmount = balanceFlag == u"1" ? tn : t0;
    if (IsBuyingDirection(Input.MarketNo, dir)) {
        // While buying, the sellable row is filled from the first selling direction in the list,
        // so the user sees both sides. These figures are for display and do not reach
        // SellableAmount.
        const QString sell = FindFirstSellDirection(Input.MarketNo, bcEntDirection->Items());
        double s0 = 0, sn = 0;
        if (!sell.isEmpty())
            CheckEnableAmountAndWarn(Input.CombiId, Input.InterCode, HolderId, SeatNo, sell, s0, sn, false);
        BuyableAmount = double(adventform::MaxBuyAmount(amountFlag == u"1" ? TnBalance : T0Balance, price, Input.BuyUnit));
        SetQuoteRow(6, QString(), figure(BuyableAmount), kRed);
        SetQuoteRow(8, QString(), figure(amountFlag == u"1" ? sn : s0), kCaption);
    } else {
        // While selling, the buyable figure is only shown. BuyableAmount is left alone, and the
        // total check uses it for direction "1" alone.
        SetQuoteRow(6, QString(), figure(double(adventform::MaxBuyAmount(TnBalance, price, Input.BuyUnit))), kRed);
        SetQuoteRow(8, QString(), figure(SellableAmount), kCaption);
    }
    SetQuoteRow(5, QStringLiteral("可买数量"), QString(), kCaption);
    SetQuoteRow(7, QStringLiteral("可卖数量"), QString(), kCaption);
}

// ---- order fields -------------------------------------------------------------------------

QString TAdventEntrust::ModeCode(const TBaseControl* Dict) const
{
    return Dict->GetValue().trimmed();
}

// No selection (-1) counts as the first entry, so the mode tables get an index of at least 0.
int TAdventEntrust::ModePosition(const TBaseControl* Dict) const
{
    return std::max(0, Dict->ItemIndex());
}

// BuildRecord reads the strategy edits without asking whether they are enabled, so a value left
// over from an earlier mode would get into the record if it were not cleared here.
void TAdventEntrust::ClearDisabled(std::initializer_list<TBcEdit*> Edits)
{
    for (TBcEdit* e : Edits)
        if (!e->isEnabled()) {
            e->ClearValue(true);
            e->ResetValidation();
        }
}

void TAdventEntrust::dictAdventTypeChange()
{
    // Before the first show there is nothing to validate. Afterwards the steps still open are
    // forced in chain order, since each one needs the result of the one before it.
    if (ShowCount > 0) {
        if (!ValidFlags.AccountValid && bcAccount->isEnabled())
            ForceValidate(bcAccount, ForceFlags.AccountValid);
        if (!ValidFlags.AssetValid && bcAsset->isEnabled())
            ForceValidate(bcAsset, ForceFlags.AssetValid);
        if (!ValidFlags.StockCodeValid && bcStockCode->isEnabled())
            ForceValidateStock();
    }
    const adventform::TTypeRule rule = adventform::TypeRule(dictAdventType->GetValue(), InstructionDriven);
    // The change handler is called directly because the mode lists, colours and
    // Input.EntrustDirection have to follow the direction.
    if (!rule.Direction.isEmpty() && bcEntDirection->GetValue() != rule.Direction) {
        bcEntDirection->SetValue(rule.Direction);
        bcEntDirectionChange();
    }
    if (!rule.TriggerMode.isEmpty())
        dictTriggerMode->SetValue(rule.TriggerMode);
    // In a modification (FormMode 3) direction and trigger mode stay locked, whatever the type's
    // rule says.
    bcEntDirection->setEnabled(rule.DirectionEditable && FormMode != 3);
    dictTriggerMode->setEnabled(rule.TriggerEditable && FormMode != 3);
}

void TAdventEntrust::SetColours()
{
    const QColor c = IsBuyingDirection(Input.MarketNo, bcEntDirection->GetValue()) ? kRed : kGreen;
    for (TBcEdit* e : {edtAdventAmount, edtTriggerPrice, edtPerPrice, edtStartPrice, edtPriceStep, edtPerAmount,
                       edtStartAmount, edtAmountStep}) {
        QPalette p = e->ValueEdit()->palette();
        p.setColor(QPalette::Text, c);
        e->ValueEdit()->setPalette(p);
    }
}

void TAdventEntrust::bcEntDirectionChange()
{
    const QString dir = bcEntDirection->GetValue();
    Input.EntrustDirection = dir;
    // Limits and trade unit depend on the direction, so a total or trigger price accepted for the
    // other direction has to be checked again.
    edtAdventAmount->ResetValidation();
    edtTriggerPrice->ResetValidation();
    SetColours();
    // SetItems replaces the lists with those for the new direction, so the positions are saved
    // first and restored afterwards. A list without a selection goes to its first entry.
    const int price = dictPriceMode->ItemIndex(), amount = dictAmountMode->ItemIndex();
    dictPriceMode->SetItems(advent::PriceModeItems(dir));
    dictAmountMode->SetItems(advent::AmountModeItems(dir));
    dictPriceMode->SetItemIndex(std::max(0, price));
    dictAmountMode->SetItemIndex(std::max(0, amount));
    dictPriceModeChange();
    dictAmountModeChange();
}

// Applies the table from PriceModeEdits to the three edits, then empties those that are now
// disabled. Code that fills these edits must therefore set the mode first, as LoadForModify does.
void TAdventEntrust::dictPriceModeChange()
{
    const adventform::TModeEdits m = adventform::PriceModeEdits(ModePosition(dictPriceMode), bcEntDirection->GetValue());
    TBcEdit* edits[3] = {edtPerPrice, edtStartPrice, edtPriceStep};
    for (int i = 0; i < 3; ++i) {
        edits[i]->SetCaption(m.Caption[i]);
        edits[i]->setEnabled(m.Enabled[i]);
    }
    ClearDisabled({edtPerPrice, edtStartPrice, edtPriceStep});
}

void TAdventEntrust::dictAmountModeChange()
{
    const adventform::TModeEdits m = adventform::AmountModeEdits(ModePosition(dictAmountMode));
    TBcEdit* edits[3] = {edtPerAmount, edtStartAmount, edtAmountStep};
    for (int i = 0; i < 3; ++i) {
        if (!m.Caption[i].isEmpty())
            edits[i]->SetCaption(m.Caption[i]);
        edits[i]->setEnabled(m.Enabled[i]);
    }
    ClearDisabled({edtPerAmount, edtStartAmount, edtAmountStep});
}

void TAdventEntrust::dictIntervalChange()
{
    // The second entry means random intervals: edtEntInterval then holds the maximum and
    // edtMinInterval opens for the minimum. With a fixed interval the minimum is disabled and
    // emptied.
    const bool random = ModePosition(dictInterval) == 1;
    edtMinInterval->setEnabled(random);
    edtEntInterval->SetCaption(random ? QStringLiteral("最大间隔:") : QStringLiteral("委托间隔:"));
    ClearDisabled({edtMinInterval});
}

void TAdventEntrust::dictAutoWithdrawChange()
{
    edtWithdrawInterval->setEnabled(ModePosition(dictAutoWithdraw) != 0);
    ClearDisabled({edtWithdrawInterval});
}

bool TAdventEntrust::TotalIsPercent() const
{
    // isHidden looks at the button's own state, while isVisible would also be false whenever the
    // form itself is not on screen.
    return !btnAmountPercent->isHidden();
}

bool TAdventEntrust::TriggerIsPercent() const
{
    return !btnZhangDie->isHidden();
}

// Switches the total between percent and shares. The typed number stays but changes its meaning,
// so the earlier validation is dropped.
void TAdventEntrust::SetTotalPercent(bool On)
{
    btnAmountPercent->setVisible(On);
    btnAdventAmount->setVisible(!On);
    edtAdventAmount->SetUnitCaption(On ? QStringLiteral("%") : QStringLiteral("股"));
    edtAdventAmount->ValueEdit()->SetKind(On ? TKwEditKind::keNumeric : TKwEditKind::keInteger);
    if (On) {
        edtAdventAmount->ValueEdit()->SetNumericPrec(2);
        edtAdventAmount->setToolTip(QStringLiteral("计算数量"));
    } else {
        edtAdventAmount->setToolTip(QStringLiteral("0"));
        // Back in shares the number must be whole, so 12.75 becomes 12. An empty field stays empty
        // and does not turn into 0.
        const double v = edtAdventAmount->GetAsFloat();
        if (v >= 0 && !edtAdventAmount->GetValue().isEmpty())
            edtAdventAmount->SetAsInt64(qint64(std::trunc(v)));
    }
    edtAdventAmount->ResetValidation();
    edtAdventAmount->SetFocus();
}

void TAdventEntrust::btnAdventAmountClick()
{
    SetTotalPercent(true);
}

void TAdventEntrust::btnAmountPercentClick()
{
    SetTotalPercent(false);
}

// A percentage is a price move and may be negative, so the range becomes -100 to 100 with two
// decimals. An absolute price starts at 0 and takes its decimals from edtPerPrice, which follow
// the tick of the security.
void TAdventEntrust::SetTriggerPercent(bool On)
{
    btnZhangDie->setVisible(On);
    btnTriggerPrice->setVisible(!On);
    edtTriggerPrice->SetUnitCaption(On ? QStringLiteral("%") : QStringLiteral("元"));
    if (On) {
        edtTriggerPrice->ValueEdit()->SetNumericPrec(2);
        edtTriggerPrice->ValueEdit()->SetMin(-100);
        edtTriggerPrice->ValueEdit()->SetMax(100);
    } else {
        edtTriggerPrice->ValueEdit()->SetNumericPrec(edtPerPrice->ValueEdit()->NumericPrec());
        edtTriggerPrice->ValueEdit()->SetMin(0);
        edtTriggerPrice->ValueEdit()->SetMax(2000000000);
    }
    edtTriggerPrice->ResetValidation();
}

void TAdventEntrust::btnTriggerPriceClick()
{
    SetTriggerPercent(true);
}

void TAdventEntrust::btnZhangDieClick()
{
    SetTriggerPercent(false);
}

// ---- checks -------------------------------------------------------------------------------

bool TAdventEntrust::PassesRules(std::initializer_list<TRule> Rules)
{
    // Each rule describes a refusal: Holds being true means the input is wrong. The first such
    // rule is reported and the rest are skipped, so the order of the list decides which message
    // the user sees.
    for (const TRule& r : Rules)
        if (r.Holds) {
            if (r.Info)
                ShowInfo(r.Text);
            else
                ShowMessage(r.Text);
            return false;
        }
    return true;
}

// With a trade unit of 100, 300 passes while 50 and 250 do not. A unit of 0 refuses everything, so
// edtAdventAmountEnter must have set Input.TradeUnit first.
bool TAdventEntrust::WholeUnits(qint64 Amount) const
{
    return Input.TradeUnit > 0 && Amount >= Input.TradeUnit && Amount % Input.TradeUnit == 0;
}

// Prepares what the total check relies on: direction, trading right, trade unit and available
// amounts. InstructionSelected calls it too, before it proposes a total.
bool TAdventEntrust::edtAdventAmountEnter()
{
    const QString dir = bcEntDirection->GetValue();
    if (dir.isEmpty()) {
        ShowMessage(QStringLiteral("请选择委托方向。"));
        bcEntDirection->SetFocus();
        return false;
    }
    Input.EntrustDirection = dir;
    QString message;
    if (!CheckStockTradeRights(Input.CombiId, Input.InterCode, dir, message, QStringLiteral("1"))) {
        ShowMessage(message);
        return false;
    }
    // Buying and selling can have different lot sizes, so the unit is taken anew each time and not
    // just when the security changes.
    Input.TradeUnit = IsBuyingDirection(Input.MarketNo, dir) ? Input.BuyUnit : Input.SellUnit;
    if (Input.TradeUnit <= 0) {
        ShowMessage(QStringLiteral("该证券的买卖单位[%1]设置错误，设置值必须大于零.").arg(Input.TradeUnit));
        return false;
    }
    RefreshAvailable();
    return true;
}

// Works out the share total, from a typed count or a percentage, and holds it against the
// instruction, the funds and the holding. AdventTotal changes only when all of these checks pass.
bool TAdventEntrust::edtAdventAmountValidate()
{
    if (!edtAdventAmountEnter())
        return false;
    qint64 total = 0;
    QString refusal;
    if (TotalIsPercent()) {
        refusal = adventform::PercentTotal(edtAdventAmount->GetValue(), SellableAmount, Input.TradeUnit, total);
        if (refusal.isEmpty())
            edtAdventAmount->setToolTip(QStringLiteral("计算的数量：") + QString::number(total));
    } else {
        total = edtAdventAmount->GetAsInt64();
        refusal = adventform::TotalRefusal(total, Input.TradeUnit);
    }
    if (!refusal.isEmpty()) {
        ShowMessage(refusal);
        return false;
    }
    if (InstructionDriven) {
        const qint64 others = SumInstructionAdventAmount(InstrRecord->L_DAILY_INSTRUCTION_NO) -
                              (FormMode == 3 ? AdventTotal : 0);
        // With an instruction for 10,000 shares and 6,000 in its other advance orders, a new total
        // of 5,000 makes 11,000 and is refused.
        if (double(total + others) > InstrRecord->L_AMOUNT) {
            ShowInfo(QStringLiteral("埋单数量已超过指令数量，不允许下达，请修改！"));
            return false;
        }
        // Shares already entrusted count as well: if 7,000 of 10,000 have gone out, at most 3,000
        // may be entered, even when no other advance order exists.
        if (double(total) > InstrRecord->L_AMOUNT - InstrRecord->L_ENTRUST_AMOUNT) {
            ShowMessage(QStringLiteral("埋单总量不允许超过(指令数量-已委托数量)!"));
            return false;
        }
    }
    const QString dir = bcEntDirection->GetValue();
    if (dir == u"1" && double(total) > BuyableAmount) {
        ShowMessage(QStringLiteral("埋单总量超过可买数量，不允许下达！"));
        return false;
    }
    if (dir == u"2" && double(total) > std::fabs(SellableAmount)) {
        ShowMessage(QStringLiteral("埋单总量超过可卖数量，不允许下达！"));
        return false;
    }
    // The per-order amount checks compare against AdventTotal and BuildRecord stores it, so it has
    // to be set before either of them runs.
    AdventTotal = total;
    edtAdventAmount->setToolTip(QStringLiteral("埋单数量为") + QString::number(total) + QStringLiteral("股"));
    return true;
}

bool TAdventEntrust::edtTriggerPriceValidate()
{
    // A trigger price of 0 is accepted for the free type "0" only. In percent mode 0 means no move
    // from the reference and passes for any type.
    if (!TriggerIsPercent() && dictAdventType->GetValue() != u"0" && FloatEqual(edtTriggerPrice->GetAsFloat(), 0)) {
        ShowMessage(QStringLiteral("只有自由单才允许触发价格为0！"));
        edtTriggerPrice->SetFocus();
        return false;
    }
    RefreshAvailable();
    return true;
}

// Checks the first price edit against the day's limits and the instruction price. A disabled edit
// passes, since CheckBeforeSubmit calls this without looking at the mode.
bool TAdventEntrust::edtPerPriceValidate()
{
    if (!edtPerPrice->isEnabled())
        return true;
    const double v = edtPerPrice->GetAsFloat();
    const QString caption = adventform::CaptionText(edtPerPrice->Caption());
    // An upper limit of 0 means that no limits are known, and the range test is then left out.
    if (Input.UpLimitPrice > 0 && (v < Input.DownLimitPrice || v > Input.UpLimitPrice)) {
        ShowInfo(caption + QStringLiteral("必须在[") + FormatWithSameDecimals(Input.PriceTick, Input.DownLimitPrice) +
                 QLatin1Char(',') + FormatWithSameDecimals(Input.PriceTick, Input.UpLimitPrice) +
                 QStringLiteral("]区间内，请重新输入！"));
        return false;
    }
    // The instruction price is a bound: with 10.00 a buy at 10.05 and a sale at 9.95 are both
    // refused. An instruction price of 0 sets no bound.
    if (InstructionDriven && InstrRecord->EN_PRICE1 > 0) {
        const double p = InstrRecord->EN_PRICE1;
        const QString mode = ModeCode(dictPriceMode), dir = bcEntDirection->GetValue();
        // The name follows the mode, as in PriceModeEdits: code "2" makes this edit the lowest
        // price, "0" the single price, and the rest the highest price.
        const QString name = mode == u"0"   ? QStringLiteral("每笔价格")
                             : mode == u"2" ? QStringLiteral("最低价格")
                                            : QStringLiteral("最高价格");
        const QString ps = QString::number(p);
        if (dir == u"1" && v > p) {
            ShowMessage(name + QStringLiteral("不能大于指令价格") + ps);
            return false;
        }
        if (dir == u"2" && v < p) {
            ShowMessage(name + QStringLiteral("不能小于指令价格") + ps);
            return false;
        }
    }
    return true;
}

bool TAdventEntrust::edtStartPriceValidate()
{
    if (!edtStartPrice->isEnabled())
        return false;
    const double v = edtStartPrice->GetAsFloat(), first = edtPerPrice->GetAsFloat();
    if (Input.UpLimitPrice > 0 && (v < Input.DownLimitPrice || v > Input.UpLimitPrice)) {
        ShowInfo(adventform::CaptionText(edtStartPrice->Caption()) + QStringLiteral("必须在[") +
                 FormatWithSameDecimals(Input.PriceTick, Input.DownLimitPrice) + QLatin1Char(',') +
                 FormatWithSameDecimals(Input.PriceTick, Input.UpLimitPrice) + QStringLiteral("]区间内，\r请重新输入！"));
        return false;
    }
    const QString mode = ModeCode(dictPriceMode), dir = bcEntDirection->GetValue();
    // Read even when no instruction drives the form, so InstrRecord must point to a record at all
    // times. The two conditions below test InstructionDriven before the price has any effect.
    const double p = InstrRecord->EN_PRICE1;
    const QString ps = QString::number(p);
    const bool above = InstructionDriven && p > 0 && dir == u"1" && v > p;
    const bool below = InstructionDriven && p > 0 && dir == u"2" && v < p;
    // Mode "1" has no rule for a buy above the instruction price: the start may not exceed the
    // highest price, which edtPerPriceValidate has already held to that bound. In modes "2" and
    // "3" both sides are tested.
    return PassesRules({{mode == u"1" && v > first, QStringLiteral("起始价格不能大于最高价格"), true},
                        {mode == u"1" && below, QStringLiteral("起始价格不能小于指令价格") + ps, false},
                        {mode == u"2" && v < first, QStringLiteral("起始价格不能小于最低价格"), true},
                        {mode == u"2" && above, QStringLiteral("起始价格不能大于指令价格") + ps, true},
                        {mode == u"2" && below, QStringLiteral("起始价格不能小于指令价格") + ps, true},
                        {mode == u"3" && v > first, QStringLiteral("最低价格不能大于最高价格"), true},
                        {mode == u"3" && above, QStringLiteral("最低价格不能大于指令价格") + ps, true},
                        {mode == u"3" && below, QStringLiteral("最低价格不能小于指令价格") + ps, true}});
}

bool TAdventEntrust::edtPriceStepValidate()
{
    if (!edtPriceStep->isEnabled())
        return false;
    const double v = edtPriceStep->GetAsFloat();
    const QString caption = adventform::CaptionText(edtPriceStep->Caption());
    // A quote-linked mode may use a step of 0, which leaves the quoted price unchanged. The other
    // modes need a step above 0. A refused value is replaced by 0 before the message.
    if (!advent::IsQuoteLinkedMode(ModeCode(dictPriceMode))) {
        if (v <= 0) {
            edtPriceStep->SetAsFloat(0);
            ShowInfo(caption + QStringLiteral("必须大于零，请重新输入！"));
            return false;
        }
    } else if (v < 0) {
        edtPriceStep->SetAsFloat(0);
        ShowInfo(caption + QStringLiteral("不能小于零，请重新输入！"));
        return false;
    }
    return true;
}

bool TAdventEntrust::edtPerAmountValidate()
{
    if (!edtPerAmount->isEnabled())
        return false;
    const qint64 v = edtPerAmount->GetAsInt64();
    const QString caption = adventform::CaptionText(edtPerAmount->Caption());
    // The total is tested before the unit, so an amount that breaks both rules is reported as too
    // large. Both tests use values left by edtAdventAmountValidate.
    return PassesRules({{v > AdventTotal, caption + QStringLiteral("超过埋单总量，请重新输入！"), true},
                        {!WholeUnits(v), QStringLiteral("请输入有效的") + caption + QStringLiteral("!"), true}});
}

bool TAdventEntrust::edtStartAmountValidate()
{
    if (!edtStartAmount->isEnabled())
        return false;
    const qint64 v = edtStartAmount->GetAsInt64(), first = edtPerAmount->GetAsInt64();
    const QString caption = adventform::CaptionText(edtStartAmount->Caption());
    const QString mode = ModeCode(dictAmountMode);
    // The first edit changes its role with the mode: in modes "1" and "3" it is the maximum, so
    // this amount may not be above it; in mode "2" it is the minimum, so this amount may not be
    // below it.
    return PassesRules({{v > AdventTotal, caption + QStringLiteral("超过埋单总量，请重新输入！"), true},
                        {!WholeUnits(v), QStringLiteral("请输入有效的") + caption + QStringLiteral("！"), true},
                        {mode == u"1" && v > first, QStringLiteral("起始数量超过最大数量，请重新输入！"), true},
                        {mode == u"2" && v < first, QStringLiteral("起始数量小于最小数量，请重新输入！"), true},
                        {mode == u"3" && v > first, QStringLiteral("最小数量大于最大数量，请重新输入！"), true}});
}

bool TAdventEntrust::edtAmountStepValidate()
{
    if (!edtAmountStep->isEnabled())
        return false;
    const qint64 v = edtAmountStep->GetAsInt64();
    // The step follows the same two limits as the amounts, so with a unit of 100 a step of 50 is
    // refused and 200 passes if the total is at least 200.
    return PassesRules({{v > AdventTotal, QStringLiteral("数量步长超过埋单总量，请重新输入！"), true},
                        {!WholeUnits(v), QStringLiteral("请输入有效的数量步长！"), true}});
}

bool TAdventEntrust::edtEntIntervalValidate()
{
    if (!edtEntInterval->isEnabled())
        return true;
    // The caption is read from the edit at this moment because dictIntervalChange renames it; the
    // message then speaks of the maximum or of the plain interval, as the screen does.
    const QString refusal = adventform::IntervalRefusal(edtEntInterval->Caption(), edtEntInterval->GetValue());
    if (!refusal.isEmpty()) {
        ShowMessage(refusal);
        return false;
    }
    return true;
}

bool TAdventEntrust::edtMinIntervalValidate()
{
    if (!edtMinInterval->isEnabled())
        return true;
    // The maximum is needed as well as the minimum, since the two edits form one range in random
    // mode.
    const QString refusal = adventform::MinIntervalRefusal(edtMinInterval->Caption(), edtMinInterval->GetValue(),
                                                           edtEntInterval->GetValue());
    if (!refusal.isEmpty()) {
        ShowMessage(refusal);
        return false;
    }
    return true;
}

bool TAdventEntrust::dtBeginDateValidate()
{
    const int server = GetServerDateNum();
    // The lower bound is the server's date and not the clock of the workstation.
    if (DateNum(dtBeginDate->date()) < server) {
        ShowMessage(QStringLiteral("开始日期不允许小于系统初始化日期") + QString::number(server));
        return false;
    }
    return true;
}

bool TAdventEntrust::dtEndDateValidate()
{
    if (dtEndDate->date() < dtBeginDate->date()) {
        ShowMessage(QStringLiteral("结束日期不允许小于开始日期"));
        return false;
    }
    // An l_end_date of 0 sets no end for the instruction; otherwise the order may not outlive it.
    if (InstructionDriven && InstrRecord->l_end_date > 0 && DateNum(dtEndDate->date()) > InstrRecord->l_end_date) {
        ShowMessage(QStringLiteral("结束日期不允许大于指令结束日期,请修改!"));
        dtEndDate->setFocus();
        return false;
    }
    return true;
}

bool TAdventEntrust::dtEndTimeValidate()
{
    // Times are compared only when both dates are equal. Over several days an end at 10:00 with a
    // beginning at 14:00 is accepted.
    if (dtBeginDate->date() == dtEndDate->date() && dtEndTime->time() < dtBeginTime->time()) {
        ShowMessage(QStringLiteral("结束时间不允许小于开始时间"));
        return false;
    }
    return true;
}

// ---- OK, store and commands ---------------------------------------------------------------

bool TAdventEntrust::CheckBeforeSubmit()
{
    // Steps that have passed are not run again; those still open are forced in chain order. The
    // unit is skipped when accountMode_ is 1, as its picker is hidden then.
    if (!ValidFlags.AccountValid && !ForceValidate(bcAccount, ForceFlags.AccountValid))
        return false;
    if (accountMode_ != 1 && !ValidFlags.AssetValid && !ForceValidate(bcAsset, ForceFlags.AssetValid))
        return false;
    if (!ValidFlags.StockCodeValid && !ForceValidateStock())
        return false;
    if (bcEntDirection->GetValue().isEmpty()) {
        ShowMessage(QStringLiteral("请选择委托方向。"));
        return false;
    }
    if (!edtTriggerPriceValidate())
        return false;
    if (!dtBeginDateValidate() || !dtEndDateValidate())
        return false;
    return edtPerPriceValidate();
}

// Runs the checks, stores the order and then resets the form. The first failing check ends the
// click with the user's entries still in place.
void TAdventEntrust::btnOKClick()
{
    if (!CheckTraderRights())
        return;
    // In trade mode 1 a new order must come from a selected instruction; changing a stored order
    // is still possible because FormMode is 3 then.
    if (tradeMode_ == 1 && FormMode == 1 && !InstructionDriven) {
        ShowMessage(QStringLiteral("指令交易中，请根据指令来下达埋单委托."));
        return;
    }
    if (InstructionDriven && InstrRecord->l_end_date > 0 && DateNum(dtEndDate->date()) > InstrRecord->l_end_date) {
        ShowMessage(QStringLiteral("结束日期不允许大于指令结束日期,请修改!"));
        dtEndDate->setFocus();
        return;
    }
    try {
        // Only new orders need this. In a modification the pickers are locked and LoadForModify
        // has already validated them.
        if (FormMode == 1 && !CheckBeforeSubmit())
            return;
        // Must come before the strategy checks: the amount checks below use the AdventTotal and
        // TradeUnit that this call sets.
        if (!edtAdventAmountValidate())
            return;
        // The strategy edits the button's frame check passes over on its way.
        for (const auto& check : std::initializer_list<std::pair<TBcEdit*, bool (TAdventEntrust::*)()>>{
                 {edtPerPrice, &TAdventEntrust::edtPerPriceValidate},
                 {edtStartPrice, &TAdventEntrust::edtStartPriceValidate},
                 {edtPriceStep, &TAdventEntrust::edtPriceStepValidate},
                 {edtPerAmount, &TAdventEntrust::edtPerAmountValidate},
                 {edtStartAmount, &TAdventEntrust::edtStartAmountValidate},
                 {edtAmountStep, &TAdventEntrust::edtAmountStepValidate},
                 {edtEntInterval, &TAdventEntrust::edtEntIntervalValidate},
                 {edtMinInterval, &TAdventEntrust::edtMinIntervalValidate}})
            if (check.first->isEnabled() && !(this->*check.second)()) {
                check.first->SetFocus();
                return;
            }
        if (!dtEndTimeValidate())
            return;
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The button is off during the submit so that a second click cannot send the order twice.
    // Exceptions are caught below, so the button and the cursor come back in that case too.
    btnOK->setEnabled(false);
    bool stored = false;
    try {
        stored = SubmitAdvent();
    } catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
    btnOK->setEnabled(true);
    QApplication::restoreOverrideCursor();
    // Level 2 keeps the price limit rows for a next order in the same security. After a failure or
    // a cancelled confirmation the entries stay as they are.
    if (stored)
        ResetForm(2);
    else
        FocusFirstInput();
}

// Collects the form and the Input state into one record and checks nothing itself, so the
// validations have to come first.
TIN_ADVENT TAdventEntrust::BuildRecord() const
{
    TIN_ADVENT r;
    r.l_date = SystemDate();
    r.l_time = DatabaseTime();
    r.l_advent_no = LoadedAdventNo;
    // A modification is stored as a new version of the same order: version 2 becomes 3 while
    // l_advent_no stays. A new order starts at version 0.
    r.l_advent_modify = FormMode == 3 ? LoadedAdventModify + 1 : 0;
    if (InstructionDriven) {
        r.l_daily_instruction_no = InstrRecord->L_DAILY_INSTRUCTION_NO;
        r.l_index_daily_modify = InstrRecord->L_INDEX_DAILY_MODIFY;
    } else if (FormMode == 3) {
        r.l_daily_instruction_no = LoadedInstrNo;
        r.l_index_daily_modify = LoadedInstrModify;
    }
    r.l_begin_date = DateNum(dtBeginDate->date());
    r.l_end_date = DateNum(dtEndDate->date());
    r.l_begin_time = Hhnnss(dtBeginTime->time());
    r.l_end_time = Hhnnss(dtEndTime->time());
    r.l_fund_id = Input.FundId;
    r.l_asset_id = Input.AssetId;
    QString op, company;
    GetOperatorNo(op);
    GetCompanyNo(company);
    r.l_operator_no = op.trimmed().toInt();
    r.l_company_no = company.trimmed().toInt();
    r.vc_stockholder_Id = HolderId;
    r.vc_trade_seat = SeatNo;
    r.c_market_no = Input.MarketNo;
    r.vc_report_code = Input.ReportCode;
    r.c_advent_type = dictAdventType->GetValue();
    r.c_entrust_Direction = bcEntDirection->GetValue();
    // The record holds the total as an int. A typed total is capped at 1,000,000,000 by
    // TotalRefusal, which fits into 32 bits.
    r.l_advent_amount = int(AdventTotal);
    r.c_trigger_mode = dictTriggerMode->GetValue();
    // Records how en_trigger_price is to be read, "2" for a percentage and "1" for a price.
    // LoadForModify switches the edit back by the same code.
    r.c_price_control = TriggerIsPercent() ? QStringLiteral("2") : QStringLiteral("1");
    r.c_trigger_status = QStringLiteral("0");
    r.l_trigger_time = 0;
    r.en_trigger_price = edtTriggerPrice->GetAsFloat();
    r.c_price_mode = ModeCode(dictPriceMode);
    r.c_amount_mode = ModeCode(dictAmountMode);
    advent::TStrategyEdits e;
    e.Price1 = edtPerPrice->GetAsFloat();
    e.Price2 = edtStartPrice->GetAsFloat();
    e.PriceStep = edtPriceStep->GetAsFloat();
    e.Amount1 = edtPerAmount->GetAsInt64();
    e.Amount2 = edtStartAmount->GetAsInt64();
    e.AmountStep = edtAmountStep->GetAsInt64();
    // The six strategy edits go through advent::ApplyStrategy, and LoadForModify gets them back
    // with StrategyOf. A change to one mapping needs the same change to the other.
    advent::ApplyStrategy(e, r);
    r.c_time_interval_mode = ModeCode(dictInterval);
    // Random mode joins both bounds with the maximum first, so 30 and 5 give "30,5". LoadForModify
    // splits the text in that same order.
    r.vc_time_interval = r.c_time_interval_mode == u"2"
                             ? edtEntInterval->GetValue().trimmed() + QLatin1Char(',') + edtMinInterval->GetValue().trimmed()
                             : edtEntInterval->GetValue().trimmed();
    r.c_withdrawn_mode = ModeCode(dictAutoWithdraw).isEmpty() ? QStringLiteral("1") : ModeCode(dictAutoWithdraw);
    // The interval edit is empty while withdrawal is off, because dictAutoWithdrawChange clears
    // it; the record then carries the default of 10.
    r.l_withdrawn_time = edtWithdrawInterval->GetValue().isEmpty() ? 10 : edtWithdrawInterval->GetAsInteger();
    r.c_status = QStringLiteral("1");
    // Comes after the last text member has been filled, as a member set later would miss this
    // step. LoadForModify reads several of these fields through Unquoted.
    advent::QuoteTextMembers(r);
    return r;
}

bool TAdventEntrust::SubmitAdvent()
{
    TIN_ADVENT r = BuildRecord();
    // Only a new order draws a number; a modification keeps the loaded one. The number is drawn
    // before the confirmation, so a cancelled order leaves a gap in the sequence.
    if (FormMode == 1)
        r.l_advent_no = GetNextSequenceValue(QStringLiteral("SeqAdventEntrustNo"));
    const QString fundName = FundName(r.l_fund_id), assetName = AssetName(r.l_asset_id);
    QString text = QStringLiteral("账    户：") + fundName + QLatin1Char('\r');
    if (bcAsset->isVisibleTo(this))
        text += QStringLiteral("单    元：") + assetName + QLatin1Char('\r');
    QString dirName;
    {
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        if (const REntrustDirection* d = dirs.get() ? dirs->GetDirection(Input.MarketNo, r.c_entrust_Direction) : nullptr)
            dirName = Text(d->Name);
    }
    text += QStringLiteral("委托方向：") + dirName + QLatin1Char('\r') + QStringLiteral("证券代码：") + Input.ReportCode +
            QLatin1Char(' ') + Input.StockName + QLatin1Char('\r') + QStringLiteral("埋单类型：") +
            advent::AdventTypeText(r.c_advent_type) + QLatin1Char('\r') + QStringLiteral("埋单数量：") +
            QString::number(r.l_advent_amount);
    if (!ShowEntrustConfirm(text, 1, QString(), false, QStringLiteral("委托确认")))
        return false;
    log_->WriteLog(QStringLiteral("埋单下达：vc_report_code=") + r.vc_report_code + QStringLiteral(",c_entrust_direction=") +
                   r.c_entrust_Direction + QStringLiteral(",l_advent_amount=") + QString::number(r.l_advent_amount) +
                   QStringLiteral(",l_fund_id=") + QString::number(r.l_fund_id) + QStringLiteral(",l_asset_id=") +
                   QString::number(r.l_asset_id));
    // Read from the database just before the store, because the order may have been triggered
    // while it was open in the form. The loaded version is the one that is asked about.
    if (FormMode == 3 && ReadTriggerStatus(LoadedAdventNo, LoadedAdventModify) == u"1") {
        ShowMessage(QStringLiteral("该埋单已触发，不允许修改!"));
        return false;
    }
    // The back office stores the new version and abandons the old one in one transaction, so
    // a failed store leaves the order as it was.
    if (InsertAdventRecord(r) != 0)
        return false;
    if (FormMode == 3) {
        // The copy differs from the new record only in its version, so the abandon command names
        // the version that was loaded. It is sent before the command for the new version.
        TIN_ADVENT old = r;
        old.l_advent_modify = LoadedAdventModify;
        SendAdventCommand(QString(advent::kAbandon), old);
    }
    SendAdventCommand(FormMode == 3 ? QString(advent::kModified) : QString(advent::kNew), r);
    ShowInfo(QStringLiteral("埋单下达成功。"));
    // The list pane is optional; when it exists, it is reloaded now so that it shows the stored
    // order.
    if (pane_)
        pane_->ReloadNow();
    return true;
}

// Returns 0 when the record was stored and -1 after showing a refusal. An exception is passed on
// as KwError with a prefix, and btnOKClick shows its text.
int TAdventEntrust::InsertAdventRecord(const TIN_ADVENT& record)
{
    try {
        TBiz2Packer packer;
        packer.BeginPack();
        // All fields, the two control fields and then the record's own, are declared before any
        // value is set. The control fields name the operation and the target table.
        packer.AddStrField("opttype", 10);
        packer.AddStrField("tablename", 50);
        PackObjectFields(&record, &packer, 12);
        packer.FindField("opttype")->SetValue(QStringLiteral("1"));
        packer.FindField("tablename")->SetValue(QStringLiteral("tadvententrust"));
        PackObjectValues(&record, &packer);
        packer.EndPack();
        TBiz2Unpacker reply;
        QString error;
        if (const int rc = CallRecordService(QStringLiteral("svc_bdupdate"), packer, reply, error); rc != 0) {
            // the call's code leads: a refusal came back on a call that went through
            ShowMessage(QStringLiteral("埋单委托出错：") + QStringLiteral("(%1)").arg(RecordCallRefused(reply) ? 0 : rc) +
                        error);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        throw KwError(QStringLiteral("【埋单委托】错误：") + QString::fromUtf8(e.what()));
    }
}

// Both the order number and the version are bound, since each version is a row of its own with its
// own status.
QString TAdventEntrust::ReadTriggerStatus(int adventNo, int adventModify)
{
    return SelectSqlValue(QStringLiteral("select c_trigger_status from tadvententrust where l_advent_no = :advent and "
                                         "l_advent_modify = :modify"),
                          0, {{QStringLiteral("advent"), adventNo}, {QStringLiteral("modify"), adventModify}})
        .toString()
        .trimmed();
}

// Adds up the newest version of each order of the instruction. If an order has version 0 with
// 1,000 shares and version 1 with 600, it counts 600; if the newest version's status is outside 1
// to 4, it counts nothing. nvl turns an empty sum into 0.
qint64 TAdventEntrust::SumInstructionAdventAmount(int instructionNo)
{
    return SelectSqlValue(QStringLiteral("select nvl(sum(a.l_advent_amount), 0) from tadvententrust a where "
                                         "a.l_daily_instruction_no = :daily and a.c_status in ('1', '2', '3', '4') and "
                                         "a.l_advent_modify = (select max(b.l_advent_modify) from tadvententrust b "
                                         "where b.l_advent_no = a.l_advent_no)"),
                          0, {{QStringLiteral("daily"), instructionNo}})
        .toLongLong();
}

// Publishes a short text that identifies the order version, not the whole record. By this time the
// order is already stored, so SubmitAdvent does not act on the result; a failure is only shown to
// the user.
int TAdventEntrust::SendAdventCommand(const QString& code, const TIN_ADVENT& record)
{
    const QString content = advent::CommandContent(record.l_advent_no, record.l_advent_modify, record.c_market_no,
                                                   record.vc_report_code, record.l_operator_no);
    try {
        QString error;
        const int rc = Publish(code, content, error);
        if (rc < 0)
            ShowMessage(QStringLiteral("发送请求失败：") + QString::number(rc));
        return rc;
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("关键字[ADVSERVER]发送消息失败:") + QString::fromUtf8(e.what()));
        return -1;
    }
}

// ---- reset and modification ---------------------------------------------------------------

void TAdventEntrust::ResetForm(int level)
{
    // Undoes what LoadForModify disabled, but leaves locked pickers off. It has to run while
    // FormMode is still 3 and before the tests further down, which skip disabled pickers.
    if (FormMode == 3) {
        // Instruction trading keeps them read-only rather than locked.
        if (tradeMode_ == 1 || !Locker.LockAccount)
            bcAccount->setEnabled(true);
        if (tradeMode_ == 1 || !Locker.LockAsset)
            bcAsset->setEnabled(true);
        if (tradeMode_ == 1 || !Locker.LockStockCode)
            bcStockCode->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{dtBeginDate, dtEndDate, dtBeginTime, dtEndTime})
            w->setEnabled(true);
        SetDefaultValidity();
        LoadedAdventNo = LoadedAdventModify = LoadedInstrNo = LoadedInstrModify = 0;
    }
    // An instruction may have narrowed the list through TypeItemsFor, so the full set is put back
    // before the selection is cleared.
    dictAdventType->SetItems(adventform::AllTypeItems());
    dictAdventType->SetItemIndex(-1);
    dictAdventType->setEnabled(true);
    bool securityCleared = false;
    // With both unit and security locked, the chain stays as it is. Otherwise each unlocked picker
    // is emptied together with its valid flag, so the next order has to validate it again.
    if (!(Locker.LockStockCode && Locker.LockAsset)) {
        if (bcAccount->isVisibleTo(this) && !Locker.LockAccount && bcAccount->isEnabled()) {
            bcAccount->SetItemIndex(-1);
            bcAccount->RefreshItems();
            bcAccount->ResetValidation();
            ValidFlags.AccountValid = false;
        }
        if (bcAsset->isVisibleTo(this) && !Locker.LockAsset && bcAsset->isEnabled()) {
            bcAsset->SetItemIndex(-1);
            bcAsset->ResetValidation();
            ValidFlags.AssetValid = false;
        }
        if (!Locker.LockStockCode) {
            bcStockCode->Clear();
            bcStockCode->ResetValidation();
            ValidFlags.StockCodeValid = false;
            Input.InterCode.clear();
            securityCleared = true;
        }
    }
    // FShownCode is cleared along with the quote; if it kept the old code, ShowSecurityQuote would
    // take that security as already shown and leave the panel empty.
    if (securityCleared && trend_) {
        trend_->ClearQuote();
        FShownCode.clear();
    }
    bcEntDirection->SetItemIndex(-1);
    bcEntDirection->setEnabled(false);
    edtInstrNo->ClearValue(true);
    // Back to share mode before the edits are emptied, because the switch converts whatever number
    // is still in the field.
    if (TotalIsPercent())
        SetTotalPercent(false);
    for (TBcEdit* e : {edtAdventAmount, edtTriggerPrice, edtPerPrice, edtStartPrice, edtPriceStep, edtPerAmount,
                       edtStartAmount, edtAmountStep}) {
        e->ClearValue(true);
        e->ResetValidation();
    }
    dictPriceMode->SetItemIndex(0);
    dictAmountMode->SetItemIndex(0);
    dictInterval->SetItemIndex(0);
    dictPriceModeChange();
    dictAmountModeChange();
    dictIntervalChange();
    // Set after the change handlers, which empty the edits that their mode disables.
    edtEntInterval->SetAsInteger(5);
    dictAutoWithdraw->SetItemIndex(0);
    dictAutoWithdrawChange();
    edtWithdrawInterval->SetAsInteger(10);
    dictTriggerMode->SetItemIndex(-1);
    dictTriggerMode->setEnabled(true);
    Input.EntrustDirection.clear();
    AdventTotal = 0;
    ResetQuoteRows(securityCleared, level);
    // Changed only here at the end, because the beginning of this method still needs to know that
    // a modification was open.
    FormMode = 1;
    InstructionDriven = false;
    FocusFirstInput();
}

// Loads a stored order into the form for a new version. Only the page that is active reacts to the
// pane.
void TAdventEntrust::LoadForModify(TfrmAdventShow*, const TIN_ADVENT& record)
{
    if (!PageActive)
        return;
    // The reset comes first because it sets FormMode back to 1 and clears the loaded numbers; the
    // assignments below would be lost if they came before it.
    ResetForm(0);
    FormMode = 3;
    LoadedAdventNo = record.l_advent_no;
    LoadedAdventModify = record.l_advent_modify;
    LoadedInstrNo = record.l_daily_instruction_no;
    LoadedInstrModify = record.l_index_daily_modify;
    if (LoadedInstrNo != 0)
        edtInstrNo->SetValue(QString::number(LoadedInstrNo));
    bcAccount->SetAsInteger(record.l_fund_id);
    bcAccountChange();
    if (!ForceValidate(bcAccount, ForceFlags.AccountValid))
        return;
    bcAsset->SetAsInteger(record.l_asset_id);
    if (!ForceValidate(bcAsset, ForceFlags.AssetValid))
        return;
    // The record has only the reported code and the market, while the picker works with the inter
    // code, so it is looked up first.
    bcStockCode->SetInterCode(InterCodeOf(advent::Unquoted(record.vc_report_code), record.c_market_no));
    if (!ForceValidateStock())
        return;
    dictAdventType->SetValue(record.c_advent_type);
    bcEntDirection->SetValue(record.c_entrust_Direction);
    // The direction rebuilds both mode lists, so it has to be in place before the stored modes are
    // selected.
    bcEntDirectionChange();
    if (TotalIsPercent())
        SetTotalPercent(false);
    // AdventTotal is set along with the edit, since the amount checks read the member and not the
    // text.
    edtAdventAmount->SetAsInt64(record.l_advent_amount);
    AdventTotal = record.l_advent_amount;
    dictPriceMode->SetValue(advent::Unquoted(record.c_price_mode));
    // The handler opens the edits of this mode and empties the others. The values are filled in
    // afterwards, and only into enabled edits, so a disabled one stays empty.
    dictPriceModeChange();
    dictAmountMode->SetValue(advent::Unquoted(record.c_amount_mode));
    dictAmountModeChange();
    const advent::TStrategyEdits e = advent::StrategyOf(record);
    const auto price = [](TBcEdit* edit, double v) {
        if (edit->isEnabled())
            edit->SetAsFloat(v);
    };
    const auto amount = [](TBcEdit* edit, qint64 v) {
        if (edit->isEnabled())
            edit->SetAsInt64(v);
    };
    price(edtPerPrice, e.Price1);
    price(edtStartPrice, e.Price2);
    price(edtPriceStep, e.PriceStep);
    amount(edtPerAmount, e.Amount1);
    amount(edtStartAmount, e.Amount2);
    amount(edtAmountStep, e.AmountStep);
    dictInterval->SetValue(record.c_time_interval_mode);
    dictIntervalChange();
    // "30,5" fills 30 into the interval edit and 5 into the minimum. A fixed interval has no comma
    // and leaves the minimum as it is.
    const QStringList interval = advent::Unquoted(record.vc_time_interval).split(QLatin1Char(','));
    edtEntInterval->SetValue(interval.value(0));
    if (interval.size() > 1)
        edtMinInterval->SetValue(interval.value(1));
    dictAutoWithdraw->SetValue(record.c_withdrawn_mode);
    dictAutoWithdrawChange();
    edtWithdrawInterval->SetAsInteger(record.l_withdrawn_time);
    dictTriggerMode->SetValue(advent::Unquoted(record.c_trigger_mode));
    // Precision and range differ between percent and price, so the edit is switched before the
    // stored value goes in.
    SetTriggerPercent(record.c_price_control == u"2");
    edtTriggerPrice->SetAsFloat(record.en_trigger_price);
    dtBeginDate->setDate(DateOf(record.l_begin_date));
    dtEndDate->setDate(DateOf(record.l_end_date));
    dtBeginTime->setTime(TimeOf(record.l_begin_time));
    dtEndTime->setTime(TimeOf(record.l_end_time));
    // What identifies the order and its validity period is locked. The total, the trigger price
    // and the strategy edits stay open for the change; ResetForm releases the rest.
    for (QWidget* w : std::initializer_list<QWidget*>{bcAccount, bcAsset, bcStockCode, dictAdventType, bcEntDirection,
                                                      dictTriggerMode, dtBeginDate, dtEndDate, dtBeginTime, dtEndTime})
        w->setEnabled(false);
    edtAdventAmount->SetFocus();
}

// ---- instruction ----------------------------------------------------------------------------

void TAdventEntrust::InstructionSelected(QObject*, RMainInstrData& record)
{
    if (!isVisible() || !isEnabled())
        return;
    // The reset happens before the instruction is judged, so after a refusal the form is empty and
    // shows nothing of the instruction selected earlier.
    ResetForm(0);
    const QString refusal = adventform::CheckInstructionForAdvent(record,
                                                                  SumInstructionAdventAmount(record.L_DAILY_INSTRUCTION_NO),
                                                                  EntrustClassOf(record.C_MARKET_NO, record.c_stock_type));
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    *InstrRecord = record;
    // Set after ResetForm, which clears it, and before the chain runs, as the checks and the type
    // rules ask for it.
    InstructionDriven = true;
    edtInstrNo->SetValue(QString::number(record.L_DAILY_INSTRUCTION_NO));
    // The account is not taken from the instruction itself but from the unit it names. If that
    // unit is not in the store, fund stays 0.
    int fund = 0;
    {
        TMemStoreRef<IAsset> assets("Asset");
        if (const RAsset* a = assets.get() ? assets->GetAsset(record.L_ASSET_ID) : nullptr)
            fund = a->FundId;
    }
    bcAccount->SetAsInteger(fund);
    bcAccountChange();
    if (!ForceValidate(bcAccount, ForceFlags.AccountValid))
        return;
    bcAsset->SetAsInteger(record.L_ASSET_ID);
    if (!ForceValidate(bcAsset, ForceFlags.AssetValid))
        return;
    const QString limit = bcStockCode->MarketLimit();
    // An empty limit allows every market. Otherwise the instruction's market must be in the list
    // before its security is put into the picker.
    if (!limit.isEmpty() && !limit.contains(record.C_MARKET_NO)) {
        ShowMessage(QStringLiteral("账户[") + bcAccount->GetValue() + QStringLiteral("]无[") +
                    MarketName(record.C_MARKET_NO, TNameFallback::Code) + QStringLiteral("]权限."));
        return;
    }
    bcStockCode->SetInterCode(record.VC_INTER_CODE);
    if (!ForceValidateStock())
        return;
    // Placed after the reset, which restores the full list. No type is preselected, so the user
    // has to choose one that fits the instruction's direction.
    dictAdventType->SetItems(adventform::TypeItemsFor(record.C_ENTRUST_DIRECTION));
    dictAdventType->SetItemIndex(-1);
    bcEntDirection->SetValue(record.C_ENTRUST_DIRECTION);
    bcEntDirectionChange();
    bcEntDirection->setEnabled(false);
    // Sets the trade unit and the available amounts for this direction. Without a trading right
    // the proposals below are not filled in.
    if (!edtAdventAmountEnter())
        return;
    // Proposes what is still open: an instruction for 10,000 with 4,000 entrusted gives 6,000.
    // Other advance orders are not deducted here; edtAdventAmountValidate takes them into account.
    edtAdventAmount->SetAsInt64(qint64(record.L_AMOUNT - record.L_ENTRUST_AMOUNT));
    edtTriggerPrice->SetAsFloat(record.EN_PRICE1 > 0 ? record.EN_PRICE1 : DefaultTriggerPrice());
}

double TAdventEntrust::DefaultTriggerPrice()
{
    return Input.InterCode.isEmpty() ? 0 : QuoteOrReferencePrice();
}

// Tries the live quote first, then the previous close, then the last price in the stock store. A
// failed quote counts as 0, and 0 is also the result when no source has a price.
double TAdventEntrust::QuoteOrReferencePrice()
{
    double price = 0;
    try {
        price = FetchQuotePrice(Input.MarketNo, Input.ReportCode);
    } catch (const std::exception&) {
        price = 0;
    }
    if (price <= 0) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(Input.InterCode) : nullptr)
            price = s->PreClosePrice > 0 ? s->PreClosePrice : s->LastPrice;
    }
    return price;
}

void TAdventEntrust::ShowSecurityQuote()
{
    // A security already on the panel is not loaded again, so the several callers, the timer and
    // the two posted messages among them, can ask freely.
    if (!trend_ || Input.MarketNo.isEmpty() || Input.InterCode.isEmpty() || FShownCode == Input.InterCode)
        return;
    if (!ResetChart()) {
        WriteLog(0, QStringLiteral("行情画点异常 "));
        return;
    }
    trend_->OnPriceClick = [this](QLabel* l) {
        // A label containing a dash is a placeholder without a price, and clicking it does
        // nothing. The security is tested at the time of the click because the form may have been
        // reset since.
        if (l && !l->text().contains(QLatin1Char('-')) && !Input.InterCode.isEmpty()) {
            edtTriggerPrice->SetFocus();
            edtTriggerPrice->SetValue(l->text());
        }
    };
    trend_->OnVolumeClick = [this](QLabel* l) {
        bool ok = false;
        // Thousands separators are removed before the conversion, so "1,234" with a hand size of
        // 100 gives 123,400 shares. A hand size below 1 counts as 1.
        const qint64 n = l ? QString(l->text()).remove(QLatin1Char(',')).toLongLong(&ok) : 0;
        if (ok && !Input.InterCode.isEmpty()) {
            edtAdventAmount->SetFocus();
            edtAdventAmount->SetAsInt64(n * std::max(1, FHandSize));
        }
    };
    ShowDayTradePoints(trend_, Input.InterCode, Input.MarketNo);
    // Recorded last, so if something above fails or throws, the next request tries this security
    // again.
    FShownCode = Input.InterCode;
}

// ---- locks --------------------------------------------------------------------------------

bool TAdventEntrust::LockChangeAllowed()
{
    // ResetForm decides by the lock flags which pickers to release after a modification, so the
    // flags must not change while one is open.
    if (FormMode != 3)
        return true;
    ShowMessage(QStringLiteral("埋单修改期间，不允许加锁或解锁！"));
    return false;
}

void TAdventEntrust::btnLockAccountClick()
{
    if (LockChangeAllowed())
        ToggleAccountLock();
}

void TAdventEntrust::btnLockAssetClick()
{
    if (LockChangeAllowed())
        ToggleUnitLock();
}

void TAdventEntrust::btnLockStockCodeClick()
{
    if (LockChangeAllowed())
        ToggleLock(bcStockCode, btnLockStockCode);
}

// Restores saved locks in chain order. Without a file the form keeps its present values.
void TAdventEntrust::LoadLockConfig()
{
    const QString file = LockConfigFileName();
    if (!QFileInfo::exists(file))
        return;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(section_);
    // The object names are the keys: a button's name holds its lock state and a picker's name its
    // value. Renaming a widget in setupUi therefore drops what was saved for it.
    const auto locked = [&ini](const QPushButton* b) { return ini.value(b->objectName()).toString() == u"1"; };
    const auto value = [&ini](const QWidget* w) { return ini.value(w->objectName()).toString(); };
    // A hidden account is restored even without a lock, since the user could not enter it. If it
    // does not validate, the unit and the security are not restored either, as both depend on it.
    if (locked(btnLockAccount) || !bcAccount->isVisibleTo(this)) {
        bcAccount->SetValue(value(bcAccount));
        bcAccountChange();
        if (!ForceValidate(bcAccount, ForceFlags.AccountValid)) {
            Locker.LockAccount = false;
            return;
        }
        // ToggleLock switches the state, so it is called only while the button still offers to
        // lock; otherwise it would open a lock that is already set.
        if (btnLockAccount->text() == kLock && bcAccount->isVisibleTo(this))
            ToggleLock(bcAccount, btnLockAccount);
    }
    // Needs an account, because the unit is checked against it. A unit that does not validate
    // stays unlocked, and the security is still tried.
    if (!bcAccount->GetValue().isEmpty() && (locked(btnLockAsset) || !bcAsset->isVisibleTo(this))) {
        bcAsset->SetValue(value(bcAsset));
        if (ForceValidate(bcAsset, ForceFlags.AssetValid) && btnLockAsset->text() == kLock && bcAsset->isVisibleTo(this))
            ToggleLock(bcAsset, btnLockAsset);
    }
    if (locked(btnLockStockCode)) {
        bcStockCode->SetInterCode(value(bcStockCode));
        // The lock is set only for a security that passes the whole check; one that fails is left
        // unlocked so that the user can replace it.
        if (ForceValidateStock()) {
            if (btnLockStockCode->text() == kLock)
                ToggleLock(bcStockCode, btnLockStockCode);
        } else {
            Locker.LockStockCode = false;
        }
    }
}

}  // namespace orders
