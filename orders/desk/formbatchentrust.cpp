/*
 * Sends one order as a ladder of many: a total is cut into amounts that grow or shrink by an
 * increment, and each amount is paired with a price walking from a start price towards an end
 * price. The batchticket functions compute the ladders from plain numbers, while the form reuses
 * the single ticket's price and amount fields as start price and total and adds the rest. Changes
 * to the amount fields rebuild FAmounts; FPrices takes its length from it and is built later, at
 * the confirm or the risk trial. After the send, the reply's serial numbers go into FRecords, the
 * query panes are told and the ticket is cleared.
 */
#include "orders/desk/formbatchentrust.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwupdown.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "orders/desk/formmaininstrmultisingle.h"
#include "orders/desk/utrademain.h"
#include "orders/queries/formmaininstrquery.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/entrusttexts.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrsupport.h"
#include "framework/data/common/refnames.h"
#include "orders/services/send/sendentrusts.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <memory>

namespace orders {

namespace batchticket {

// Returns false with Ladder untouched when the unit is not positive or a number is not a multiple
// of it; a start of zero or above the total gives true and an empty ladder. Total 1000, start 100,
// increment 100 and unit 100 give 100, 200, 300, 400. With a total of 1100 a fifth entry of 100
// follows, since the last step is cut to what is left.
bool BuildAmountLadder(std::int64_t Total, std::int64_t Start, std::int64_t Increment, int Unit, TAmountLadder& Ladder)
{
    if (Unit <= 0 || Total % Unit != 0 || Start % Unit != 0 || Increment % Unit != 0)
        return false;
    Ladder = TAmountLadder();
    if (Start <= 0 || Start > Total)
        return true;
    // A falling ladder stays at one unit once it gets there: start 300, increment -100 and unit
    // 100 give 300, 200, 100, 100 and so on. Without this floor the steps would reach zero and
    // turn negative, and the sum would never arrive at the total.
    const auto step = [&](std::int64_t k) {
        const std::int64_t v = Start + k * Increment;
        return Increment < 0 && v <= Unit ? std::int64_t(Unit) : v;
    };
    Ladder.Count = 1;
    Ladder.Amounts.push_back(Start);
    std::int64_t sum = Start;
    for (std::int64_t k = 1; sum < Total; ++k) {
        const std::int64_t s = step(k);
        // From such a step on all later steps are equal. That allows the shortcut below, without
        // which a total of 1,000,000,000 in steps of 1 would walk the loop a billion times.
        const bool constant = Increment == 0 || (Increment < 0 && s == Unit);
        // The division rounds up so that a short last step counts too: 250 left in steps of 100
        // gives (250 + 99) / 100 = 3.
        if (constant && std::ssize(Ladder.Amounts) >= kKeptEntries) {
            // The rest are equal steps: count them without walking them.
            Ladder.Count += (Total - sum + s - 1) / s;
            break;
        }
        // Only the first kKeptEntries amounts are stored while Count runs on to the true number,
        // so Amounts can be shorter than Count. Whoever pairs the lists has to compare the sizes
        // first.
        if (std::ssize(Ladder.Amounts) < kKeptEntries)
            Ladder.Amounts.push_back(sum + s <= Total ? s : Total - sum);
        sum += s;
        ++Ladder.Count;
    }
    return true;
}

// The result has as many prices as the smaller of Count and kKeptEntries, and none for a count of
// zero or less. Each price is computed from Start rather than from its predecessor, so rounding
// does not add up. Start 10.00, increment 0.05, end 10.12 and two decimals give 10.00, 10.05,
// 10.10, 10.12, 10.12.
std::vector<double> BuildPriceLadder(double Start, double Increment, double End, std::int64_t Count, int Decimals)
{
    const std::int64_t n = std::min<std::int64_t>(Count, kKeptEntries);
    std::vector<double> prices;
    if (n <= 0)
        return prices;
    const double scale = std::pow(10.0, std::clamp(Decimals, 0, 6));
    // An end price of zero means no bound, and with an increment of zero the price never moves
    // towards one; in both cases the end is ignored.
    const bool clamp = !FloatEqual(Increment, 0) && !FloatEqual(End, 0);
    prices.push_back(Start);
    for (std::int64_t i = 1; i < n; ++i) {
        // Rounded to the field's decimals: P + i·D drifts off the tick grid (10.149999…).
        double p = std::round((Start + double(i) * Increment) * scale) / scale;
        if (clamp && ((Increment > 0 && !FloatLess(p, End)) || (Increment < 0 && !FloatGreater(p, End))))
            p = End;
        prices.push_back(p);
    }
    return prices;
}

// An empty string means the ladder may go on. The count is tested before the single amounts, so a
// ladder that breaks both rules is refused for its length.
QString LadderRefusal(const TAmountLadder& Ladder)
{
    if (Ladder.Count <= 0 || Ladder.Amounts.empty())
        return QStringLiteral("委托数量必须大于零!");
    if (Ladder.Count > kMaxEntrusts)
        return QStringLiteral("批量委托总笔数不能超过[%1]。").arg(kMaxEntrusts);
    const auto& a = Ladder.Amounts;
    // Amounts only rise or only fall, so the largest is the first or the last. The last may be a
    // cut remainder, hence the look at the one before it: start 400,000, increment 400,000 and
    // total 2,500,000 end in 1,200,000 and 100,000, and only the second to last shows the breach.
    const bool over = a.front() > kMaxEntrustAmount || a.back() > kMaxEntrustAmount ||
                      (a.size() >= 3 && a[a.size() - 2] > kMaxEntrustAmount);
    return over ? QStringLiteral("批量委托中分笔委托数量不能超过[1,000,000]。") : QString();
}

// Interest is per unit and goes on top of each price. Prices 10.00 and 10.05 for 100 and 200 with
// interest 0.50 need 1,050 + 2,110 = 3,160. With lists of different length the surplus entries are
// left out, so the caller compares the sizes beforehand.
double LadderCash(const std::vector<double>& Prices, const std::vector<std::int64_t>& Amounts, double Interest)
{
    double need = 0;
    for (size_t i = 0; i < std::min(Prices.size(), Amounts.size()); ++i)
        need += (Prices[i] + Interest) * double(Amounts[i]);
    return need;
}

QString CountText(std::int64_t Count)
{
    return QStringLiteral("共 ") + QString::number(Count) + QStringLiteral(" 笔");
}

}  // namespace batchticket

namespace {

constexpr int kRiskMessage = riskmsg::BatchTrialDone;
constexpr int kPickerWidth = 205;
// The largest total the ticket accepts. It also caps the 64-bit entry count before that is stored
// in an int.
constexpr std::int64_t kMaxTotal = 1000000000;

bool IsOneOf(const QString& Value, std::initializer_list<const char16_t*> Items)
{
    return std::any_of(Items.begin(), Items.end(), [&](const char16_t* i) { return Value == QStringView(i); });
}

// A fraction is cut towards zero, so 150.7 is read as 150 and -150.7 as -150.
qint64 FieldAmount(const TBcEdit* Field)
{
    return qint64(std::trunc(StrToFloatNoComma(Field->GetValue())));
}

double FieldPrice(const TBcEdit* Field)
{
    return StrToFloatNoComma(Field->GetValue());
}

}  // namespace

// The base class builds the complete single ticket first; the body then renames, hides, extends
// and rewires it. bcdtPriceStar and edtPrice are one object, as are bcdtAmoutSum and edtAmount, so
// a change made through one name shows through the other and the inherited code keeps working on
// the same fields.
TfrmBatchEntrust::TfrmBatchEntrust(QWidget* owner, trendform::TFrmTrendForm* trend, TDeskEntrustPane* entrustPane, int mode,
                                   TDeskPane* instrPane, TfrmUnitStockViewRoot* positionView)
    : TSingleEntrust(TBatchKind{}, owner, mode, instrPane, positionView, entrustPane, trend)
{
    setObjectName(QStringLiteral("BatchEntrust"));
    SetCaption(QStringLiteral("批量委托"));
    Texts = TChainTexts::FullWidth();
    BatchInput.CheckCash = BatchInput.CheckSecurity = 1;

    bcdtPriceStar = edtPrice;
    bcdtPriceStar->setObjectName(QStringLiteral("bcdtPriceStar"));
    bcdtPriceStar->SetCaption(QStringLiteral("起始价格"));
    bcdtAmoutSum = edtAmount;
    bcdtAmoutSum->setObjectName(QStringLiteral("bcdtAmoutSum"));
    bcdtAmoutSum->SetCaption(QStringLiteral("委托总量"));
    // These are hidden, not removed: edtAmountValidate still reads the available amount and its
    // caption from edtAvailable.
    for (QWidget* w : std::initializer_list<QWidget*>{bcdtRemark, pnlButAmount, btnLockPriceType, lblfreeentrust, chkNextDay,
                                                      edtAvailable, edtBalance})
        w->hide();

    // Makes a captioned edit with a unit label. The filter is installed on the inner value edit
    // because that is the object eventFilter compares with; without it the field would have
    // neither the step keys nor the character check.
    const auto field = [this](const char* name, const QString& caption, const QString& unit, TKwEditKind kind) {
        auto* e = new TBcEdit(PanelTop);
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        e->SetUnitVisible(true);
        e->SetUnitCaption(unit);
        e->ValueEdit()->SetKind(kind);
        e->ValueEdit()->installEventFilter(this);
        return e;
    };
    bcdtPriceInc = field("bcdtPriceInc", QStringLiteral("价格增幅"), QStringLiteral("元"), TKwEditKind::keNumeric);
    // The increments take negative values, which make a falling ladder. The end price and the
    // start amount get only an upper bound here.
    bcdtPriceInc->ValueEdit()->SetMin(-1000000000);
    bcdtPriceInc->ValueEdit()->SetMax(1000000000);
    bcdtPriceEnd = field("bcdtPriceEnd", QStringLiteral("终止价格"), QStringLiteral("元"), TKwEditKind::keNumeric);
    bcdtPriceEnd->ValueEdit()->SetMax(1000000000);
    bcdtAmoutStar = field("bcdtAmoutStar", QStringLiteral("起始数量"), QStringLiteral("股"), TKwEditKind::keInteger);
    bcdtAmoutStar->ValueEdit()->SetMax(1000000);
    bcdtAmoutInc = field("bcdtAmoutInc", QStringLiteral("数量增幅"), QStringLiteral("股"), TKwEditKind::keInteger);
    bcdtAmoutInc->ValueEdit()->SetMin(-1000000000);
    bcdtAmoutInc->ValueEdit()->SetMax(1000000);
    // This edit holds the entry count but stays hidden; the operator reads the count from
    // txtEntNum.
    bcdtEntrustNum = field("bcdtEntrustNum", QString(), QString(), TKwEditKind::keInteger);
    bcdtEntrustNum->SetReadOnly(true);
    bcdtEntrustNum->hide();
    for (TBcEdit* e : {bcdtPriceInc, bcdtPriceEnd})
        e->ValueEdit()->SetNumericPrec(2);
    for (TBcEdit* e : {bcdtPriceEnd, bcdtAmoutSum}) {
        QFont f = e->ValueEdit()->font();
        f.setBold(true);
        e->ValueEdit()->setFont(f);
    }
    txtEntNum = new QLabel(batchticket::CountText(0), PanelTop);
    txtEntNum->setObjectName(QStringLiteral("txtEntNum"));
    // The pickers wide enough for an account's name and a direction's.
    for (QWidget* w : std::initializer_list<QWidget*>{bcAccount, bcAsset, bcStockCode, bcEntrustDirection, bcPriceType})
        w->setMinimumWidth(kPickerWidth);
    udPriceStar = udPrice;
    udPriceStar->setObjectName(QStringLiteral("udPriceStar"));
    udAmountSum = udAmount;
    udAmountSum->setObjectName(QStringLiteral("udAmountSum"));
    const auto stepper = [this](const char* name, TBcEdit* field) {
        auto* s = new TKwUpDown(PanelTop);
        s->setObjectName(QString::fromLatin1(name));
        // The range leaves room on both sides of 100, so the new value only tells the direction:
        // 101 is a step up, 99 a step down.
        s->setRange(0, 200);
        s->setValue(100);
        s->setFixedWidth(18);
        s->setFocusPolicy(Qt::NoFocus);
        // It never moves: a click steps the field and the position returns to 100.
        connect(s, &QSpinBox::valueChanged, this, [this, s, field](int v) {
            if (v == 100)
                return;
            // The position is put back before the field is stepped, with signals blocked so that
            // the reset does not run this slot again.
            const QSignalBlocker block(s);
            s->setValue(100);
            StepField(field, v > 100, true);
        });
        return s;
    };
    udPriceInc = stepper("udPriceInc", bcdtPriceInc);
    udPriceEnd = stepper("udPriceEnd", bcdtPriceEnd);
    udAmountStar = stepper("udAmountStar", bcdtAmoutStar);
    udAmoutInc = stepper("udAmoutInc", bcdtAmoutInc);
    if (auto* grid = qobject_cast<QGridLayout*>(PanelTop->layout())) {
        // Field, its unit label, its stepper.
        const std::pair<TBcEdit*, QSpinBox*> column[] = {{bcdtPriceInc, udPriceInc},
                                                         {bcdtPriceEnd, udPriceEnd},
                                                         {bcdtAmoutStar, udAmountStar},
                                                         {bcdtAmoutInc, udAmoutInc}};
        for (int r = 0; r < 4; ++r) {
            grid->addWidget(column[r].first, r, 6);
            grid->addWidget(column[r].second, r, 8);
        }
        grid->setColumnMinimumWidth(7, 16);
        grid->addWidget(txtEntNum, 3, 9);
    }
    // The cast gives null for no pane as well as for a pane of another class. The hook is set only
    // in the mode pair where orders execute instructions, the same trade mode in which
    // LadderChecks demands one.
    auto* instr = dynamic_cast<TfrmMainInstrMultiSingle*>(instrPane_);
    if (instr && instrMode_ == 1 && tradeMode_ == 1)
        instr->OnInstrSelected3 = [this](QObject* s, RMainInstrData& d) { TakeOverInstruction(s, d); };
    QWidget::setTabOrder(bcdtPriceStar, bcdtPriceInc);
    QWidget::setTabOrder(bcdtPriceInc, bcdtPriceEnd);
    QWidget::setTabOrder(bcdtPriceEnd, bcdtAmoutSum);
    QWidget::setTabOrder(bcdtAmoutSum, bcdtAmoutStar);
    QWidget::setTabOrder(bcdtAmoutStar, bcdtAmoutInc);
    QWidget::setTabOrder(bcdtAmoutInc, btnYes);

    // An exception must not travel up through Qt's event handling, so it ends here as a message
    // and a refused field.
    const auto validate = [](auto handler) {
        return [handler](QObject*, bool& valid) {
            try {
                valid = handler();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
                valid = false;
            }
        };
    };
    bcdtPriceInc->OnValidate = validate([this] { return bcdtPriceIncValidate(); });
    bcdtPriceEnd->OnValidate = validate([this] { return bcdtPriceEndValidate(); });
    bcdtAmoutStar->OnValidate = validate([this] { return bcdtAmoutStarValidate(); });
    bcdtAmoutInc->OnValidate = validate([this] { return bcdtAmoutIncValidate(); });
    // The single ticket's reaction to a price change is taken away. Prices need no rebuilding
    // while the operator types, because BuildPriceLadder reads the fields when the ladder is
    // needed.
    edtPrice->OnChange = nullptr;
    // Half-typed totals leave the last ladder in place. Typing 1500 with a trade unit of 100
    // passes 1, 15 and 150 without a rebuild, and only 1500 triggers one. No message appears here,
    // since edtAmountValidate does the refusing.
    bcdtAmoutSum->OnChange = [this](QObject*) {
        const qint64 t = FieldAmount(bcdtAmoutSum);
        if (t > 0 && t <= kMaxTotal && Input.TradeUnit > 0 && t % Input.TradeUnit == 0)
            BuildAmountLadder();
    };
    bcdtAmoutStar->OnChange = [this](QObject*) {
        const qint64 s = FieldAmount(bcdtAmoutStar);
        if (s > 0 && Input.TradeUnit > 0 && s % Input.TradeUnit == 0)
            BuildAmountLadder();
    };
    // Unlike the two amounts, the increment may be zero or negative, so only the multiple is
    // tested; -300 % 100 is 0 in C++ and passes.
    bcdtAmoutInc->OnChange = [this](QObject*) {
        if (ShowCount > 0 && Input.TradeUnit > 0 && FieldAmount(bcdtAmoutInc) % Input.TradeUnit == 0)
            BuildAmountLadder();
    };
    // A new security asks the limit questions afresh.
    auto securityCheck = bcStockCode->OnValidate;
    // The single ticket's check runs first and its verdict stands. The answers are forgotten only
    // after a success, so a refused code leaves them as they were.
    bcStockCode->OnValidate = [this, securityCheck](QWidget* s, bool& valid) {
        securityCheck(s, valid);
        if (valid)
            FUpAsked = FDownAsked = false;
    };
    // The price fields of a direction with a fixed price follow the start price.
    auto directionCheck = bcEntrustDirection->OnValidate;
    // The inherited check has to run first, because the read-only state and the decimals copied
    // below are taken from the start price after it. With a fixed price the increment becomes 0
    // and the end equals the start, so each entry of the ladder carries the same price.
    bcEntrustDirection->OnValidate = [this, directionCheck](QObject* s, bool& valid) {
        directionCheck(s, valid);
        const bool fixed = edtPrice->ReadOnly();
        for (TBcEdit* e : {bcdtPriceInc, bcdtPriceEnd}) {
            e->SetReadOnly(fixed);
            e->ValueEdit()->SetNumericPrec(edtPrice->ValueEdit()->NumericPrec());
        }
        if (valid && fixed) {
            bcdtPriceInc->SetAsFloat(0);
            bcdtPriceEnd->SetAsFloat(FieldPrice(edtPrice));
        }
    };
}

TfrmBatchEntrust::~TfrmBatchEntrust() = default;

TfrmBatchEntrust* NewBatchEntrustForm(QWidget* owner, trendform::TFrmTrendForm* trend, TDeskEntrustPane* entrustPane,
                                      int mode, TDeskPane* instrPane, TfrmUnitStockViewRoot* positionView)
{
    return new TfrmBatchEntrust(owner, trend, entrustPane, mode, instrPane, positionView);
}

// Registers the builder through which the desk makes this ticket. It has to run before the desk
// asks for one, and it returns the form as a TDeskTicket so that the caller needs nothing but that
// interface.
void InstallBatchEntrustFactory()
{
    TradeDeskFactories().NewBatchEntrustForm = [](TfrmTradeMain* host, trendform::TFrmTrendForm* trend,
                                                  TDeskEntrustPane* entrustPane, int mode, TDeskPane* instrPane,
                                                  TfrmUnitStockViewRoot* positions) -> TDeskTicket* {
        return NewBatchEntrustForm(host, trend, entrustPane, mode, instrPane, positions);
    };
}

// The remark is hidden once more after the inherited handler, so nothing done there leaves it
// visible. The records carry a fixed remark instead of the operator's text.
void TfrmBatchEntrust::showEvent(QShowEvent* e)
{
    TSingleEntrust::showEvent(e);
    bcdtRemark->hide();
}

// ---- ladders ------------------------------------------------------------------------------

void TfrmBatchEntrust::BuildAmountLadder()
{
    // Fields also change while the form is being set up; before the first show no ladder is built
    // from them.
    if (ShowCount <= 0)
        return;
    // A refusal over the trade unit leaves FAmounts and the displayed count as they were.
    if (!batchticket::BuildAmountLadder(FieldAmount(bcdtAmoutSum), FieldAmount(bcdtAmoutStar), FieldAmount(bcdtAmoutInc),
                                        Input.TradeUnit, FAmounts))
        return;
    // The cap comes before the narrowing, so the 64-bit count cannot overflow the int.
    BatchInput.EntrustCount = int(std::min<std::int64_t>(FAmounts.Count, kMaxTotal));
    if (FAmounts.Count == 0)
        return;
    bcdtEntrustNum->SetAsInt64(FAmounts.Count);
    txtEntNum->setText(batchticket::CountText(FAmounts.Count));
}

int TfrmBatchEntrust::PriceDecimals() const
{
    return edtPrice->ValueEdit()->NumericPrec();
}

// Needs an up-to-date FAmounts, whose Count sets the length. It is called right before FPrices is
// used, so that the prices match what stands in the fields at that moment.
void TfrmBatchEntrust::BuildPriceLadder()
{
    FPrices = batchticket::BuildPriceLadder(FieldPrice(bcdtPriceStar), FieldPrice(bcdtPriceInc), FieldPrice(bcdtPriceEnd),
                                            FAmounts.Count, PriceDecimals());
}

// Answers 0 for enough cash or nothing to check, 1 for too little and 2 for lists that do not
// match; btnYesClick stops on anything but 0. A ladder with one price throughout is skipped
// because edtAmountValidate has already compared its total with the available amount.
int TfrmBatchEntrust::CheckLadderCash()
{
    if (Input.CheckCash != 1 || FloatEqual(FieldPrice(bcdtPriceInc), 0) ||
        !IsBuyingDirection(Input.MarketNo, Input.EntrustDirection))
        return 0;
    // Both lists must cover the full count. If they were cut at kKeptEntries, the sum below would
    // leave entries out and come out too low.
    if (FPrices.size() != FAmounts.Amounts.size() || std::int64_t(FPrices.size()) != FAmounts.Count) {
        ShowMessageBox(QStringLiteral("发生未知错误, 委托数量数组与价格数组长度计算有误[%1, %2, %3]")
                           .arg(FAmounts.Amounts.size())
                           .arg(FPrices.size())
                           .arg(FAmounts.Count),
                       QStringLiteral("未知错误"));
        return 2;
    }
    const double need = batchticket::LadderCash(FPrices, FAmounts.Amounts, Input.BondInterest);
    // A need exactly equal to the balance passes.
    if (!FloatGreater(need, TnBalance))
        return 0;
    ShowMessageBox(QStringLiteral("您的可用金额不足。\r\n\r\n当前可用金额：") + FormatFloatMask(TnBalance, u"#,##0.00") +
                       QStringLiteral("   所需金额：") + FormatFloatMask(need, u"#,##0.00"),
                   QStringLiteral("可用金额不足"));
    return 1;
}

// ---- field checks -------------------------------------------------------------------------

bool TfrmBatchEntrust::AskLimit(const QString& Text, bool& Asked)
{
    // Only a yes is remembered. After a no the question comes up again at the next check.
    if (Asked)
        return true;
    if (!ShowYesNoBox(2, Text, QStringLiteral("提示")))
        return false;
    Asked = true;
    return true;
}

// The limit-up and limit-down test of a start (or end) price; 20211 "2" refuses, else asks once.
bool TfrmBatchEntrust::LimitRule(double Price, bool Start)
{
    const bool refuse = GetSysParameterText(20211, QStringLiteral("1")) == u"2";
    const auto test = [&](double Limit, double Ratio, bool Up) {
        // A limit of zero or a ratio of zero means that the security has no such limit. A price on
        // the limit itself passes: with a limit-up price of 11.00, 11.00 goes through and 11.01 is
        // refused or asked about.
        if (!(Limit > 0) || FloatEqual(Ratio, 0) || (Up ? !FloatGreater(Price, Limit) : !FloatLess(Price, Limit)))
            return true;
        const QString shown = FormatWithSameDecimals(Input.PriceTick, Limit);
        if (refuse) {
            const QString head = Start ? (Up ? QStringLiteral("委托价格不得超过涨停价格[")
                                             : QStringLiteral("委托价格不得低于跌停价格["))
                                       : (Up ? QStringLiteral("委托终止价格不得超过涨停价格[")
                                             : QStringLiteral("委托终止价格不得低于跌停价格["));
            ShowMessageBox(head + shown + QLatin1Char(']'));
            return false;
        }
        const QString head = Start ? (Up ? QStringLiteral("委托起始价格已经超过涨停价格[")
                                         : QStringLiteral("委托起始价格已经低于跌停价格["))
                                   : (Up ? QStringLiteral("委托终止价格已经超过涨停价格[")
                                         : QStringLiteral("委托终止起始价格已经低于跌停价格["));
        // Start and end price share one flag per side, so a yes given for the start price also
        // covers the end price beyond the same limit.
        return AskLimit(head + shown + QStringLiteral("],是否继续？"), Up ? FUpAsked : FDownAsked);
    };
    // The end price is tested against the limit-down price first.
    if (Start)
        return test(Input.UpLimitPrice, upLimitRatio_, true) && test(Input.DownLimitPrice, downLimitRatio_, false);
    return test(Input.DownLimitPrice, downLimitRatio_, false) && test(Input.UpLimitPrice, upLimitRatio_, true);
}

// True means accepted, or not checked at all: before the first show or without Acting the field
// must not hold the operator back. The order matters, since the tick is refreshed before the tick
// test and the available amount only after the price has passed.
bool TfrmBatchEntrust::edtPriceValidate()
{
    if (ShowCount <= 0 || !Acting(false))
        return true;
    const QString dir = Input.EntrustDirection;
    const bool hk = Input.MarketNo == u"H", m1 = Input.MarketNo == u"1", m2 = Input.MarketNo == u"2";
    const double price = FieldPrice(bcdtPriceStar);
    // In market "H" the tick depends on the price, so it is looked up again for each price
    // entered.
    if (hk)
        Input.PriceTick = CurrentTick(price);
    // Zero is refused only where the operator can type a price. Two cases are let through: price
    // type "1" in market "H", and direction "A" in market "2", where the price has to be 0 as
    // tested below.
    if (price <= 0 && !edtPrice->ReadOnly() && ValidFlags.DirectionValid && !(hk && Input.PriceType == u"1") &&
        !(dir == u"A" && m2)) {
        ShowMessageBox(QStringLiteral("委托价格必须大于零！"));
        return false;
    }
    // Direction "A" has a set price, 100 in market "1" and 0 in market "2". The limit and tick
    // rules are therefore skipped for it.
    if (dir == u"A") {
        if (m1 && !FloatEqual(price, 100)) {
            ShowMessageBox(QStringLiteral("上交所债转股价格必须为100"));
            return false;
        }
        if (m2 && !FloatEqual(price, 0)) {
            ShowMessageBox(QStringLiteral("深交所债转股价格必须为0"));
            return false;
        }
    } else {
        if (ValidFlags.DirectionValid && directionHasPrice_ && Input.AssetClass != u"6" && !LimitsExempt() &&
            !LimitRule(price, true))
            return false;
        // Asset class "6" is excluded from the tick test except for directions "5" and "6", which
        // are tested whatever the tick and the direction's valid flag say.
        const bool repo = Input.AssetClass == u"6" && (dir == u"5" || dir == u"6");
        if (repo || (Input.PriceTick > 0 && ValidFlags.DirectionValid && Input.AssetClass != u"6")) {
            const QString m = singleticket::TickMessage(price, Input.PriceTick, hk);
            if (!m.isEmpty()) {
                ShowMessage(m);
                return false;
            }
        }
    }
    RefreshAvailable();
    // The first accepted start price is copied to the end price as a default. The flag then keeps
    // later start prices from overwriting what the operator entered there.
    if (!FStartChecks) {
        FStartChecks = true;
        bcdtPriceEnd->SetAsFloat(price);
    }
    return true;
}

bool TfrmBatchEntrust::bcdtPriceIncValidate()
{
    if (ShowCount <= 0 || !Acting(false))
        return true;
    // The size alone is tested, so with a tick of 0.01 an increment of -0.05 passes just as 0.05
    // does. Zero is accepted as a ladder with one price.
    const double inc = std::abs(FieldPrice(bcdtPriceInc));
    const bool repo = Input.AssetClass == u"6" && (Input.EntrustDirection == u"5" || Input.EntrustDirection == u"6");
    if (FloatEqual(inc, 0) || !(repo || (Input.PriceTick > 0 && Input.AssetClass != u"6")))
        return true;
    if (singleticket::TickMessage(inc, Input.PriceTick, false).isEmpty())
        return true;
    ShowMessageBox(QStringLiteral("价格增幅必须是%1的整数倍").arg(FormatFloatMask(Input.PriceTick, u"#,##0.000")),
                   QStringLiteral("提示"));
    return false;
}

bool TfrmBatchEntrust::bcdtPriceEndValidate()
{
    if (ShowCount <= 0 || !Acting(false))
        return true;
    // The end must lie on the side the increment moves to: from 10.00 with -0.05 an end of 10.20
    // is refused. With an increment of zero the two prices are not compared.
    const double inc = FieldPrice(bcdtPriceInc), end = FieldPrice(bcdtPriceEnd), start = FieldPrice(bcdtPriceStar);
    if (inc > 0 && FloatLess(end, start)) {
        ShowMessageBox(QStringLiteral("价格增幅为正时，终止价格不得小于起始价格！"), QStringLiteral("提示"));
        return false;
    }
    if (inc < 0 && FloatGreater(end, start)) {
        ShowMessageBox(QStringLiteral("价格增幅为负时，终止价格不得大于起始价格！"), QStringLiteral("提示"));
        return false;
    }
    // A read-only end price was set by the direction check and not by the operator, so it is not
    // held against the limits.
    if (!bcdtPriceEnd->ReadOnly() && directionHasPrice_ && ValidFlags.DirectionValid)
        return LimitRule(end, false);
    return true;
}

bool TfrmBatchEntrust::edtAmountValidate()
{
    if (ShowCount <= 0 || !Acting(false))
        return true;
    qint64 total = FieldAmount(bcdtAmoutSum);
    const int unit = Input.TradeUnit;
    if (total <= 0) {
        ShowMessageBox(QStringLiteral("委托数量必须大于零!"), QStringLiteral("提示"));
        return false;
    }
    if (total > kMaxTotal) {
        ShowMessageBox(QStringLiteral("委托数量不能大于等于") + FormatFloatMask(double(kMaxTotal), u"000,000,000,000") +
                           QLatin1Char('!'),
                       QStringLiteral("提示"));
        return false;
    }
    // With automatic adjustment the total is rounded down to the unit: 1250 with unit 100 becomes
    // 1200. A total below one unit, such as 50, becomes 0 and is refused.
    if (unit > 0 && total % unit != 0) {
        if (!autoAdjust_) {
            ShowMessageBox(QStringLiteral("委托数量必须为[%1]的整数倍!").arg(unit), QStringLiteral("提示"));
            return false;
        }
        total -= total % unit;
        if (total <= 0) {
            ShowMessageBox(QStringLiteral("委托数量必须大于零!"), QStringLiteral("提示"));
            return false;
        }
        bcdtAmoutSum->SetAsInt64(total);
    }
    // The company flag decides whether cash and holdings are checked. CheckLadderCash reads the
    // result, and BuildEntrustRecords passes it on in the records.
    Input.CheckCash = Input.CheckSecurity = GetCompanyFlag() == u"1" ? 1 : 0;
    BatchInput.CheckCash = BatchInput.CheckSecurity = Input.CheckCash;
    const QString dir = Input.EntrustDirection;
    // The available amount belongs to one price, so it says little about a buy ladder with
    // changing prices. Directions "T", "U", "5" and "6" are still compared with it.
    if (!FloatEqual(FieldPrice(bcdtPriceInc), 0) && IsBuyingDirection(Input.MarketNo, dir) &&
        !IsOneOf(dir, {u"T", u"U", u"5", u"6"}))
        return true;  // the whole buy ladder's cash is checked at the send
    const double available = StrToFloatNoComma(edtAvailable->GetValue());
    if (FloatGreater(double(total), available)) {
        ShowMessageBox(QStringLiteral("委托数量大于") + edtAvailable->Caption() + QLatin1Char('[') +
                           FormatFloatMask(available, u"#,##0") + QStringLiteral("]。"),
                       QStringLiteral("提示"));
        return false;
    }
    return true;
}

// The unit is dealt with before the comparison with the total, so that the amount compared is the
// rounded one.
bool TfrmBatchEntrust::bcdtAmoutStarValidate()
{
    if (ShowCount <= 0 || !Acting(false))
        return true;
    qint64 start = FieldAmount(bcdtAmoutStar);
    const int unit = Input.TradeUnit;
    if (start <= 0) {
        ShowMessageBox(QStringLiteral("起始数量必须大于零!"), QStringLiteral("提示"));
        return false;
    }
    if (unit > 0 && start % unit != 0) {
        if (!autoAdjust_) {
            ShowMessageBox(QStringLiteral("起始数量必须为[%1]的整数倍!").arg(unit), QStringLiteral("提示"));
            return false;
        }
        start -= start % unit;
        bcdtAmoutStar->SetAsInt64(start);
    }
    if (start > FieldAmount(bcdtAmoutSum)) {
        ShowMessageBox(QStringLiteral("起始数量不能超过委托总量！"), QStringLiteral("提示"));
        return false;
    }
    return true;
}

bool TfrmBatchEntrust::bcdtAmoutIncValidate()
{
    if (ShowCount <= 0 || !Acting(false))
        return true;
    const qint64 inc = FieldAmount(bcdtAmoutInc);
    const int unit = Input.TradeUnit;
    // A missing unit passes as well, which also keeps the remainder from dividing by zero.
    if (inc == 0 || unit <= 0 || std::abs(inc) % unit == 0)
        return true;
    if (autoAdjust_) {
        // The size is rounded down and the sign put back, so both directions move towards zero:
        // 250 becomes 200 and -250 becomes -200 with a unit of 100.
        const qint64 magnitude = std::abs(inc) - std::abs(inc) % unit;
        bcdtAmoutInc->SetAsInt64(inc < 0 ? -magnitude : magnitude);
        return true;
    }
    ShowMessageBox(QStringLiteral("数量增幅必须为[%1]的整数倍!").arg(unit), QStringLiteral("提示"));
    return false;
}

// ---- pane links and the quote panel --------------------------------------------------------

void TfrmBatchEntrust::TakeOverInstruction(QObject*, RMainInstrData& Record)
{
    // A line with a price of exactly zero is not taken over. A negative price is, with the default
    // price in its place.
    if (FloatEqual(Record.EN_PRICE1, 0))
        return;
    // The record is captured by reference, so TakeInstructionLine has to run this while the
    // caller's record still lives.
    TakeInstructionLine(Record, [this, &Record] {
        const double start = Record.EN_PRICE1 > 0 ? Record.EN_PRICE1 : GetDefaultPrice(true);
        bcdtPriceStar->SetAsFloat(start);
        bcdtPriceStar->ResetValidation();
        // The validation is forced here because its result decides the focus: on to the increment
        // when the price is good, back to the start price otherwise. The end price is set
        // afterwards, which replaces anything the validation put there.
        const bool valid = bcdtPriceStar->Validate();
        bcdtPriceEnd->SetAsFloat(start);
        // Only the part not yet entrusted is offered: 1000 instructed and 300 entrusted leave 700.
        bcdtAmoutSum->SetAsInt64(qint64(Record.L_AMOUNT - Record.L_ENTRUST_AMOUNT));
        (start > 0 && valid ? bcdtPriceInc : bcdtPriceStar)->SetFocus();
    });
}

void TfrmBatchEntrust::QuotePriceClicked(QLabel* Label)
{
    // Text with a hyphen is not taken as a price. The focus then goes to the other half of the
    // order: to the total after a price, to the start price after a volume.
    if (!Label || Label->text().contains(QLatin1Char('-')) || Input.InterCode.isEmpty())
        return;
    bcdtAmoutSum->SetFocus();
    bcdtPriceStar->SetValue(Label->text());
}

void TfrmBatchEntrust::QuoteVolumeClicked(QLabel* Label)
{
    bool ok = false;
    // The panel shows volumes in hands with thousands separators: "1,200" with a hand size of 100
    // becomes 120,000. A null label or text that is no number leaves ok false and changes nothing.
    const qint64 hands = Label ? QString(Label->text()).remove(QLatin1Char(',')).toLongLong(&ok) : 0;
    if (!ok || Input.InterCode.isEmpty())
        return;
    bcdtPriceStar->SetFocus();
    bcdtAmoutSum->SetAsInt64(hands * GetHandSize());
}

// The start price once the direction set it, before that the quote's; a bond's interest on top.
bool TfrmBatchEntrust::PriceForAvailable(double& Price)
{
    const bool entered = ValidFlags.DirectionValid;
    Price = entered ? FieldPrice(bcdtPriceStar) : GetDefaultPrice(true);
    // A buy without a price gives no available figure, which the caller learns from false. Sells
    // go on with a price of zero.
    if (entered && FloatEqual(Price, 0) && IsBuyingDirection(Input.MarketNo, Input.EntrustDirection))
        return false;
    Price += Input.BondInterest;
    return true;
}

// ---- keys ---------------------------------------------------------------------------------

void TfrmBatchEntrust::StepField(TBcEdit* Field, bool Up, bool Stepper)
{
    // The single ticket's steps: a tick not below 0, the total by the trade unit.
    if (Field == bcdtPriceStar) {
        PriceKey(Up ? Qt::Key_PageUp : Qt::Key_PageDown);
        return;
    }
    if (Field == bcdtAmoutSum) {
        AmountKey(Up ? Qt::Key_PageUp : Qt::Key_PageDown);
        return;
    }
    // The direction goes into the sign once, so each branch below only adds.
    const double tick = Up ? Input.PriceTick : -Input.PriceTick;
    const qint64 unit = Up ? Input.BuyUnit : -Input.BuyUnit;
    // The stepper rounds to the trade unit; the magnitude, so that a falling step stays one.
    const auto rounded = [&](qint64 v) {
        // Step keys pass false for Stepper and keep the plain sum; only the clicked arrows round.
        if (!Stepper)
            return v;
        const qint64 m = qint64(RoundToTradeUnit(Input.InterCode, Input.EntrustDirection, double(std::abs(v)), -1));
        return v < 0 ? -m : m;
    };
    if (Field == bcdtPriceInc) {
        Field->SetAsFloat(FieldPrice(Field) + tick);
    } else if (Field == bcdtPriceEnd) {
        // The end price stops at 0, while the increment above may pass through zero and turn
        // negative.
        Field->SetAsFloat(std::max(0.0, FieldPrice(Field) + tick));
    } else if (Field == bcdtAmoutStar) {
        const qint64 v = rounded(FieldAmount(Field) + unit);
        // Each direction has its own bound. With a total of 1000 and a unit of 100, stepping up
        // from 1000 stays at 1000 and stepping down from 0 stays at 0.
        Field->SetAsInt64(Up ? std::min(v, FieldAmount(bcdtAmoutSum)) : std::max<qint64>(v, 0));
    } else if (Field == bcdtAmoutInc) {
        Field->SetAsInt64(rounded(FieldAmount(Field) + unit));
    }
    Field->ResetValidation();
}

bool TfrmBatchEntrust::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        TBcEdit* fields[] = {bcdtPriceStar, bcdtPriceInc, bcdtPriceEnd, bcdtAmoutSum, bcdtAmoutStar, bcdtAmoutInc};
        TBcEdit* field = nullptr;
        for (TBcEdit* f : fields)
            if (watched == f->ValueEdit())
                field = f;
        if (field) {
            const int key = k->key();
            // Plus and minus step the value only on the keypad. In the price increment the sign
            // therefore has to be typed with the main keyboard's minus key, as the keypad's steps
            // down.
            const bool pad = k->modifiers() & Qt::KeypadModifier;
            const bool up = key == Qt::Key_PageUp || (pad && key == Qt::Key_Plus);
            const bool down = key == Qt::Key_PageDown || (pad && key == Qt::Key_Minus);
            // Start price and total are left to the inherited filter, which knows them as the
            // single ticket's fields. For the others the key ends here so that the edit does not
            // act on it as well.
            if ((up || down) && field != bcdtPriceStar && field != bcdtAmoutSum) {
                StepField(field, up, false);
                return true;
            }
            // Prices take digits and "." (the increment also "-"), amounts digits only.
            const QString t = k->text();
            // Only single printable characters are judged, so Backspace, Enter and shortcuts such
            // as Ctrl+C go through.
            if (!(up || down) && t.size() == 1 && t.at(0).isPrint()) {
                const QChar c = t.at(0);
                const bool price = field == bcdtPriceStar || field == bcdtPriceInc || field == bcdtPriceEnd;
                const bool ok = c.isDigit() || (price && c == u'.') || (field == bcdtPriceInc && c == u'-');
                if (!ok) {
                    // The refused character is swallowed, and the caret moves to the end with the
                    // selection dropped, so the next digit is appended instead of replacing the
                    // text.
                    if (auto* line = qobject_cast<QLineEdit*>(watched))
                        line->end(false);
                    return true;
                }
            }
        }
    }
    return TSingleEntrust::eventFilter(watched, e);
}

// ---- confirm, risk and send ---------------------------------------------------------------

bool TfrmBatchEntrust::LadderChecks()
{
    if (tradeMode_ == 1 && !ExecutingInstr) {
        ShowMessageBox(QStringLiteral("委托内容与指令不符，请再核对！"), QStringLiteral("提示"));
        return false;
    }
    const QString refusal = batchticket::LadderRefusal(FAmounts);
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        return false;
    }
    return true;
}

// Runs the gates from cheap to costly and returns at the first one that fails, before any record
// exists. BuildPriceLadder must precede the cash check, and the records need both ladders.
void TfrmBatchEntrust::btnYesClick()
{
    // The dialogs further down run their own event loops, so a second click can arrive while the
    // first is still at work.
    if (Sending)
        return;
    // HandleRiskResult reads this to stay silent about a passed trial on the way to a send.
    FFromYes = true;
    if (!CheckTraderRights())
        return;
    if (!LadderChecks())
        return;
    BuildPriceLadder();
    if (CheckLadderCash() != 0)
        return;
    // FRiskAnswer is set by HandleRiskResult when the result event comes in, so the trial must
    // have delivered that event by the time it returns. An answer of 1 gives the send up.
    if (judgeRisk_) {
        RunRiskTrial();
        if (FRiskAnswer == 1)
            return;
    }
    if (GetNextdayEntrConfirm() && IsMarketDayOver(Input.MarketNo, Input.FundId) &&
        !ShowYesNoBox(2, QStringLiteral("当前时间已闭市，是否下达隔夜委托?")))
        return;
    // Set only now, so the returns above have nothing to undo.
    Sending = true;
    BuildEntrustRecords();
    // Only a declined confirmation brings false. A send that failed at the service also returns
    // true here and is told apart by FSendOk.
    if (!FRecords.empty() && !ConfirmAndSend(secConfirm_))
        FocusFirstInput();
    Sending = false;
}

void TfrmBatchEntrust::BuildEntrustRecords()
{
    FSendOk = false;
    FRecords.clear();
    // With incomplete prices no record is made and btnYesClick sends nothing, which is better than
    // part of a ladder. The test also keeps the index below within both lists.
    if (FAmounts.Count <= 0 || std::int64_t(FPrices.size()) != FAmounts.Count)
        return;
    QString op;
    GetOperatorNo(op);
    // The day is decided once for the whole batch. After the close the records carry the next
    // trade date, before it a valid date of 0.
    const bool nextDay = IsMarketDayOver(Input.MarketNo, Input.FundId);
    const int validDate = nextDay ? OffsetTradeDate(GetServerDateNum(), 1, Input.MarketNo, 1) : 0;
    QString validType;
    GetTimeInForce(Input.PriceType, Input.MarketNo, validType);
    for (size_t i = 0; i < FPrices.size(); ++i) {
        auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
        e->l_operator_no = op.trimmed().toInt();
        e->l_fund_id = Input.FundId;
        e->l_asset_id = Input.AssetId;
        e->l_basecombi_id = Input.CombiId;
        e->c_market_no = Input.MarketNo;
        e->vc_report_code = Input.ReportCode;
        e->vc_report_seat = SeatNo;
        e->vc_stockholder_id = HolderId;
        e->c_launch_flag = QStringLiteral("4");
        e->c_entrust_direction = Input.EntrustDirection;
        e->c_price_type = Input.PriceType;
        // The narrowing to int holds because LadderRefusal has limited the single amounts.
        e->l_entrust_amount = int(FAmounts.Amounts[i]);
        e->en_entrust_price = FPrices[i];
        // Without an instruction these numbers keep their defaults. PushSentEntrusts later tells
        // the two cases apart by a number above 0.
        if (ExecutingInstr) {
            e->l_daily_instruction_no = InstrRecord->L_DAILY_INSTRUCTION_NO;
            e->l_index_daily_modify = InstrRecord->L_INDEX_DAILY_MODIFY;
        }
        e->c_invest_type = e->c_busin_class = e->c_last_record = e->c_dma = QStringLiteral("1");
        e->c_fair_flag = e->c_append_entrust = e->vc_confirm_no = QStringLiteral("0");
        e->vc_broker_no = BrokerNo;
        e->vc_channel_no = ChannelNo;
        e->l_market_valid_date = validDate;
        e->c_nextday_trade = nextDay ? QStringLiteral("1") : QStringLiteral("0");
        e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = e->iOverInstProcess = 1;
        // These two switches follow edtAmountValidate, whereas the checks set above are requested
        // for each record.
        e->judgecashavailable = Input.CheckCash;
        e->judgesecravailable = Input.CheckSecurity;
        e->en_balance = CalcEntrustBalanceWithInterest(Input.InterCode, Input.EntrustDirection, double(FAmounts.Amounts[i]),
                                                       FPrices[i]);
        e->vc_remark = QStringLiteral("批量委托");
        e->vc_valid_type = validType;
        FRecords.push_back(std::move(e));
    }
}

// A batch with one side names only that side; 3 buys and 2 sells give the total 5 followed by both
// numbers. With no buys and no sells the first branch answers with 0 sells.
QString batchticket::ConfirmHeading(int Buys, int Sells)
{
    if (Buys == 0)
        return QStringLiteral("委托卖出%1笔。").arg(Sells);
    if (Sells == 0)
        return QStringLiteral("委托买入%1笔。").arg(Buys);
    return QStringLiteral("共%1笔委托,买入%2笔，卖出%3笔。").arg(Buys + Sells).arg(Buys).arg(Sells);
}

// False means that the operator declined. With AskConfirm off the send starts at once and the
// answer is true.
bool TfrmBatchEntrust::ConfirmAndSend(bool AskConfirm)
{
    if (AskConfirm) {
        bool ok = false;
        if (FRecords.size() == 1) {
            ok = ShowEntrustConfirm(BuildEntrustConfirmText(*FRecords.front(), bcAccount->isVisible(), bcAsset->isVisible()),
                                    1, QString(), false, QStringLiteral("委托确认"), true);
        } else {
            // A list of borrowed pointers for the table; FRecords keeps owning the records.
            std::vector<const TIN_SINGLE_ENTRUST*> shown;
            for (const auto& r : FRecords)
                shown.push_back(r.get());
            const TConfirmRows rows = BuildEntrustConfirmRows(shown);
            // The unit column and the wider dialog depend on the company's account mode, so the
            // heading list and the width have to change together.
            const bool units = GetCompanyAccountMode() != 1;
            const QString columns =
                QStringLiteral(
                    "证券代码|65|1^证券名称|65|1^委托方向|65|1^委托价格|80|2^委托数量|80|2^委托金额|85|2^账户|65|1") +
                (units ? QStringLiteral("^单元|65|1") : QString());
            ok = ShowErrorDlg(batchticket::ConfirmHeading(rows.Buys, rows.Sells), columns, rows.Rows, 1, QString(),
                              units ? 590 : 525, QStringLiteral("委托确认"), false, true, QString(), 0);
        }
        if (!ok)
            return false;
    }
    SendGuarded([this] { SendBatch(); });
    return true;
}

void TfrmBatchEntrust::SendBatch()
{
    QString mac, ip;
    GetMac(mac);
    GetIP(ip);
    std::vector<const TInterfaceRecord*> rows;
    // The machine's addresses are written just before packing. The rows only point into FRecords,
    // which must not change until PackRecords is done.
    for (const auto& r : FRecords) {
        r->vc_mac = mac;
        r->vc_ip_address = ip;
        rows.push_back(r.get());
    }
    TBiz2Packer packer;
    PackRecords(rows, packer);
    // The service depends on the batch size: from kCombiEntrustCount records on the combined one
    // is used, below that the one for single entries.
    const QString service = FRecords.size() >= size_t(kCombiEntrustCount) ? QStringLiteral("svc_entrustcombi")
                                                                          : QStringLiteral("svc_single_entr");
    TBiz2Unpacker reply;
    QString failText;
    // A failed call returns before ShowSendResults, so the ticket keeps its contents and the
    // operator can try again.
    if (CallRowsService(service, packer, reply, failText) != 0) {
        FSendOk = false;
        ShowMessageBox(QStringLiteral("委托出错:") + failText, QStringLiteral("提示"));
        return;
    }
    FSendOk = true;
    ShowSendResults(reply);
}

namespace {

QString CachedText(const char* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

}  // namespace

// Sorts the reply's rows into accepted and failed lines, writes the serial numbers back into
// FRecords, informs the query panes and then picks the dialog by how many rows came and how they
// went. FSendStatus ends as 0 for all accepted, -2 for some and -1 for none.
void TfrmBatchEntrust::ShowSendResults(TBiz2Unpacker& Reply)
{
    const bool units = GetCompanyAccountMode() != 1;
    const QString direction = FRecords.empty()
                                  ? QString()
                                  : DirectionName(FRecords.front()->c_market_no, FRecords.front()->c_entrust_direction);
    QStringList failed, accepted;
    int lastBatch = 0, lastCode = 0, rowCount = 0;
    QString lastMessage;
    Reply.First();
    for (Reply.Next(); !Reply.IsEOF(); Reply.Next()) {
        TOUT_SINGLE_ENTRUST r;
        ReadRowToObject(&Reply, &r);
        // Such rows are neither listed nor counted, so a reply made up of nothing else ends in the
        // branch for zero rows.
        if (r.vc_report_code == QLatin1String("000000"))
            continue;
        ++rowCount;
        QString name, account, unit;
        {
            // The names are copied into strings inside this block, so the cache references end
            // before the row is processed further.
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            if (const RStockinfo* st = stocks.get() ? stocks->GetStockByReport(r.c_market_no, r.vc_report_code) : nullptr)
                name = CachedText(st->Name);
            TMemStoreRef<ICombi> combis("Combi");
            if (const RCombi* c = combis.get() ? combis->GetCombi(r.l_basecombi_id) : nullptr) {
                account = FundName(c->FundId);
                unit = AssetName(c->AssetId);
            }
        }
        QStringList line{r.vc_report_code, name, direction};
        if (r.ErrCode != 0) {
            // A failed row has no serial number of its own: it shows 0 and the batch number of the
            // last accepted row before it, or 0 when there was none.
            line << QStringLiteral("0") << QString::number(lastBatch) << account;
            if (units)
                line << unit;
            line << r.ErrMsg + QLatin1Char('[') + QString::number(r.ErrCode) + QLatin1Char(']');
            failed << line.join(QLatin1Char('|'));
            lastCode = r.ErrCode;
            lastMessage = r.ErrMsg;
            continue;
        }
        lastBatch = r.l_batch_serial_no;
        line << QString::number(r.l_entrust_serial_no) << QString::number(r.l_batch_serial_no) << account;
        if (units)
            line << unit;
        accepted << (line << QStringLiteral("下达成功")).join(QLatin1Char('|'));
        // Identical entries of the ladder take the accepted rows in their order.
        for (const auto& e : FRecords) {
            // The 99 marks a record that already has its row. With two entries of 100 the first
            // reply row takes the first record, and the second row passes over it to the next. The
            // price is not compared, so equal amounts are told apart by the reply's order alone.
            if (e->l_hint_warning == 99 || e->c_market_no != r.c_market_no || e->vc_report_code != r.vc_report_code ||
                e->l_basecombi_id != r.l_basecombi_id || e->l_entrust_amount != r.l_entrust_amount)
                continue;
            e->l_batch_serial_no = r.l_batch_serial_no;
            e->l_entrust_serial_no = r.l_entrust_serial_no;
            e->l_report_serial_no = r.l_report_serial_no;
            e->l_entrust_amount = r.l_entrust_amount;
            e->l_hint_warning = 99;
            break;
        }
    }
    if (!accepted.isEmpty()) {
        // The status has to be set before the call, because PushSentEntrusts reads it to decide
        // whether to push and which records to leave out.
        FSendStatus = failed.isEmpty() ? 0 : -2;
        PushSentEntrusts();
    }
    // No usable row means that the service answered with a text instead. The ticket is not cleared
    // on this path.
    if (rowCount == 0) {
        ShowMessageBox(QStringLiteral("委托出错:") + EntrustReplyText(Reply), QStringLiteral("提示"));
        FSendStatus = -1;
        return;
    }
    const bool showAccount = bcAccount->isVisible(), showUnit = bcAsset->isVisible();
    const QString info = QStringLiteral("信息提示");
    const QString failColumns = QStringLiteral(
                                    "证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|65|2^委托批号|65|2^账户|65|1") +
                                (units ? QStringLiteral("^单元|65|1") : QString()) + QStringLiteral("^提示信息|210|1");
    if (rowCount == 1) {
        if (!accepted.isEmpty()) {
            if (resConfirm_)
                ShowEntrustConfirm(BuildEntrustResultText(*FRecords.front(), 1, 0, QString(), showAccount, showUnit), 2,
                                   QStringLiteral("下达成功"), false, info, false);
            FSendStatus = 0;
        } else {
            // A refusal is shown whatever the result setting says: the ticket is cleared after it.
            ShowEntrustConfirm(BuildEntrustResultText(*FRecords.front(), 2, lastCode, lastMessage, showAccount, showUnit), 3,
                               QStringLiteral("下达失败"), false, info, false);
            FSendStatus = -1;
        }
    } else if (!accepted.isEmpty() && !failed.isEmpty()) {
        // The failed lines come first so that the operator sees them without scrolling.
        ShowErrorDlg(QStringLiteral("下达部分失败，共%1笔下达成功, %2笔下达失败。").arg(accepted.size()).arg(failed.size()),
                     failColumns, failed + accepted, 3, QString(), units ? 565 : 500, info, false, false, QString(), 0);
        FSendStatus = -2;
    } else if (accepted.isEmpty()) {
        ShowErrorDlg(QStringLiteral("下达失败，共%1笔下达失败。").arg(failed.size()), failColumns, failed, 3, QString(),
                     units ? 565 : 500, info, false, false, QString(), 0);
        FSendStatus = -1;
    } else {
        if (resConfirm_) {
            // The success lines without their closing word.
            QStringList rows;
            // The last field is dropped because the column list below has no message column,
            // unlike failColumns.
            for (const QString& l : accepted)
                rows << l.section(QLatin1Char('|'), 0, -2);
            ShowErrorDlg(QStringLiteral("下达成功，共%1笔下达成功。").arg(accepted.size()),
                         QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|75|2^委托批号|75|2^账户|65|1") +
                             (units ? QStringLiteral("^单元|65|1") : QString()),
                         rows, 2, QString(), units ? 500 : 460, info, false, false, QString(), 0);
        }
        FSendStatus = 0;
    }
    // Cleared last, since the texts and the push above still read the form's fields and its
    // visible pickers.
    ResetTicket(2);
}

void TfrmBatchEntrust::PushSentEntrusts()
{
    if (FSendStatus != 0 && FSendStatus != -2) {
        FSendOk = false;
        return;
    }
    FSendOk = true;
    std::vector<RSubscribeData> entrusts;
    std::vector<RSubscribeInstrData> lines;
    const QDateTime now = GetSystemDateTime();
    const int date = now.toString(QStringLiteral("yyyyMMdd")).toInt();
    const int time = now.toString(QStringLiteral("HHmmss")).toInt();
    for (const auto& e : FRecords) {
        // After a partial success only records that got a serial number are reported; the refused
        // ones still have none.
        if (FSendStatus == -2 && e->l_entrust_serial_no <= 0)
            continue;
        RSubscribeData d;
        d.l_entrust_serial_no = e->l_entrust_serial_no;
        d.l_batch_serial_no = e->l_batch_serial_no;
        d.l_report_serial_no = e->l_report_serial_no;
        // Code, name and internal code come from the form and not from the record, so this must
        // run before ResetTicket empties the inputs.
        d.vc_report_code = bcStockCode->GetStockCode();
        d.vc_stock_name = Input.StockName;
        d.vc_inter_code = Input.InterCode;
        d.c_entrust_direction = e->c_entrust_direction;
        d.en_entrust_amount = e->l_entrust_amount;
        d.en_entrust_price = e->en_entrust_price;
        d.c_market_no = e->c_market_no;
        d.en_entrust_balance = e->l_entrust_amount * e->en_entrust_price;
        d.c_price_type = e->c_price_type;
        d.l_entrust_date = date;
        d.l_entrust_time = time;
        d.l_fund_id = e->l_fund_id;
        d.l_asset_id = e->l_asset_id;
        d.l_daily_instruction_no = e->l_daily_instruction_no;
        d.l_index_daily_modify = e->l_index_daily_modify;
        d.c_launch_flag = e->c_launch_flag;
        entrusts.push_back(d);
        // Only entries made for an instruction produce a line here; for free orders the second
        // list stays empty and its push is left out.
        if (e->l_daily_instruction_no > 0) {
            RSubscribeInstrData i;
            i.l_daily_instruction_no = e->l_daily_instruction_no;
            i.l_index_daily_modify = e->l_index_daily_modify;
            i.vc_inter_code = Input.InterCode;
            i.l_asset_id = e->l_asset_id;
            i.en_entrust_amount = e->l_entrust_amount;
            lines.push_back(i);
        }
    }
    // The second argument is the last index, not the count: 3 entries pass 2.
    if (!entrusts.empty())
        PushEntrustDataToQueryPanes(entrusts, int(entrusts.size()) - 1, QStringLiteral("1"));
    // The instruction pane's figures follow what was entrusted against its lines.
    if (!lines.empty())
        PushInstrDataToQueryPanes(lines, int(lines.size()) - 1, QStringLiteral("1"));
}

void TfrmBatchEntrust::RunRiskTrial()
{
    // btnRiskClick comes here without having built the prices, so they are made afresh; for
    // btnYesClick this repeats the same result.
    BuildPriceLadder();
    if (FieldAmount(bcdtAmoutSum) == 0 || FPrices.size() != FAmounts.Amounts.size())
        return;
    QString op, company;
    GetOperatorNo(op);
    GetCompanyNo(company);
    // Two lists side by side: owned keeps the records alive until the function returns, records
    // holds the plain pointers that the trial takes.
    std::vector<std::unique_ptr<IN_RISK>> owned;
    std::vector<IN_RISK*> records;
    for (size_t i = 0; i < FPrices.size(); ++i) {
        auto r = std::make_unique<IN_RISK>();
        r->c_preinstruction_flag = QStringLiteral("0");
        r->l_fund_id = Input.FundId;
        r->l_asset_id = Input.AssetId;
        r->l_basecombi_id = Input.CombiId;
        r->vc_inter_code = Input.InterCode;
        r->c_entrust_direction = Input.EntrustDirection;
        r->l_amount = double(FAmounts.Amounts[i]);
        r->en_price = FPrices[i];
        r->en_balance = r->l_amount * r->en_price;
        r->vc_other_inter_code = r->c_risk_influence_flag = r->c_businflag = QStringLiteral("0");
        r->vc_stockholder_id = QStringLiteral(" ");
        r->l_operator_no = op.trimmed().toInt();
        r->l_company_no = company.trimmed().toInt();
        r->l_currency_date = r->l_backcurrency_date = GetServerDateNum();
        r->c_busin_class = r->c_risk_type = r->c_launch_flag = QStringLiteral("1");
        // The pointer has to be taken before the move, after which r is empty.
        records.push_back(r.get());
        owned.push_back(std::move(r));
    }
    // Cleared before the trial starts. Its result event sets FRiskAnswer, so a reset after the
    // call would wipe out the operator's answer.
    riskLines_.clear();
    riskChosen_.clear();
    FRiskAnswer = 0;
    try {
        RunTotalRiskAndNotify(this, WindowMessageType(kRiskMessage), 4, records, riskLines_, FRiskHits, 2, 2);
    } catch (const std::exception& e) {
        // The operator saw the failure; the send goes on unjudged.
        FRiskError = QString::fromUtf8(e.what());
        ShowMessageBox(FRiskError, QStringLiteral("提示"));
    }
}

// Handles two posted results apart from Qt's own events: the reply to a send, and the end of a
// risk trial. Everything else goes to the single ticket.
bool TfrmBatchEntrust::event(QEvent* e)
{
    if (e->type() == QEvent::Type(TBatchReplyEvent::kType)) {
        const auto* m = static_cast<TBatchReplyEvent*>(e);
        // A negative result carries an error text in GBK. Otherwise the same bytes are a packed
        // reply, which takes the same path as one received directly in SendBatch.
        if (m->Result < 0) {
            FSendOk = false;
            ShowMessageBox(QStringLiteral("委托出错:") + GbkDecode(m->Reply), QStringLiteral("提示"));
        } else {
            FSendOk = true;
            TBiz2Unpacker reply;
            reply.Open(m->Reply.constData(), int(m->Reply.size()));
            ShowSendResults(reply);
        }
        // The send is over in both cases, so the confirm button works again.
        Sending = false;
        return true;
    }
    if (e->type() != WindowMessageType(kRiskMessage))
        return TSingleEntrust::event(e);
    const auto* m = static_cast<TRiskNotifyEvent*>(e);
    // A value of 10 reports a failed trial and shows the stored error; 4 brings a result. Other
    // values are swallowed without effect.
    if (m->WParam == 10) {
        HideLoading();
        ShowMessageBox(FRiskError, QStringLiteral("提示"));
        return true;
    }
    if (m->WParam != 4)
        return true;
    HideLoading();
    FRiskPending = true;
    HandleRiskResult();
    return true;
}

void TfrmBatchEntrust::HandleRiskResult()
{
    if (!FRiskPending)
        return;
    // Cleared before the list opens, so another call without a new result does nothing.
    FRiskPending = false;
    if (FRiskHits != 0) {
        QString focus;
        GetInstructionTargetAmountType(QStringLiteral("Instruction_Direct"), QStringLiteral("RiskBtnFocus"),
                                       QStringLiteral("1"), focus);
        // The last argument tells the list whether it belongs to a send (0) or to a mere trial
        // (1). The answer is kept for btnYesClick, where 1 stops the send.
        FRiskAnswer = ShowRiskJudgeList(riskChosen_, riskLines_, focus.trimmed().toInt(), FFromYes ? 0 : 1);
    } else if (!FFromYes) {
        // Only the trial button reports a pass; during a send the confirmation follows anyway.
        ShowMessageBox(QStringLiteral("试算风险通过,可以进行委托"), QStringLiteral("提示"));
    }
}

void TfrmBatchEntrust::btnRiskClick()
{
    // Marks a mere trial, so that a pass is reported to the operator and nothing is sent
    // afterwards.
    FFromYes = false;
    if (!LadderChecks())
        return;
    ShowLoading();
    RunRiskTrial();
    // A trial that asked nothing, or failed, sends no answer to hide the picture.
    HideLoading();
}

// The inherited reset deals with the shared fields, start price and total among them; the rest
// here belongs to the ladder alone.
void TfrmBatchEntrust::ResetTicket(int Mode)
{
    TSingleEntrust::ResetTicket(Mode);
    for (TBcEdit* e : {bcdtPriceInc, bcdtPriceEnd, bcdtAmoutStar, bcdtAmoutInc, bcdtEntrustNum})
        e->ClearValue(true);
    // A direction with a fixed price may have locked these two, and the next order has to start
    // with them open.
    for (TBcEdit* e : {bcdtPriceInc, bcdtPriceEnd})
        e->SetReadOnly(false);
    // Emptied after the fields, so that a change handler run by the clearing cannot leave a ladder
    // behind.
    FAmounts = batchticket::TAmountLadder();
    FPrices.clear();
    BatchInput.EntrustCount = 0;
    txtEntNum->setText(batchticket::CountText(0));
}

}  // namespace orders
