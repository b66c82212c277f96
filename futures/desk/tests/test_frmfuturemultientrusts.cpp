// The batch entry: the ladder's arithmetic on its own, then the form over lina's demo desk of
// a real back office, IF2701 bought to open from 3900 by 0.2 to 3901: what "确定" sends, what
// the monitor shows, the closable and margin checks by 70008 and a batch the service refuses.

#include "futures/desk/frmfuturemultientrusts.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/desk/batchladder.h"
#include "futures/desk/frmfuturesdealforall.h"
#include "futures/desk/frmfuturesdealmain.h"
#include "futures/desk/tests/futurepaneldesk.h"
#include "futures/preentrust/frmpreentrust.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/common/inifile.h"
#include "orders/services/entrust/entrustlock.h"
#include "testing/modal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QJsonObject>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using futures::TBatchAmountKind;
using futures::TBatchLadder;
using futures::TfrmFutureMultiEntrusts;
using futures::TFuturePriceCache;
using testing_support::RefuseBoxesDuring;

// up 4300, down 3500, ask 3912.8, bid 3912.4, last 3912.6, fallback 3900
TFuturePriceCache Cache()
{
    // Slots the next line does not assign, such as 2, 6 and 7, stay 0, and a price of 0 counts as
    // no price: the default-price test below empties a slot the same way.
    TFuturePriceCache c{};
    // The ask, the last price and the bid all differ, so a mode that reads the wrong slot fails on
    // its value instead of passing by luck.
    c[0] = 4300, c[1] = 3500, c[3] = 3912.8, c[4] = 3912.4, c[5] = 3912.6, c[8] = 3900;
    return c;
}

// The count is the whole steps between the two prices plus one: 3500 to 3520 by 2 is 10 steps, so
// 11 orders.
TEST(BatchLadder, TheNumberOfOrdersOfAPriceRange)
{
    // A remainder is dropped: 3500 to 3510 by 3 gives 4 orders, the last at 3509. A step of 0
    // gives one order when both ends are equal and none when they differ, so it never reaches a
    // division. The 0.2 rows guard against losing an order to a step that has no exact binary
    // form.
    const struct {
        double begin, end, step;
        int n;
    } cases[] = {{3500, 3520, 2, 11},  {3520, 3500, -2, 11},  {3500, 3510, 3, 4}, {3500, 3500, 0, 1},
                 {3900, 3901, 0.2, 6}, {3900, 3899, -0.2, 6}, {3500, 3501, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(futures::BatchOrderCount(c.begin, c.end, c.step), c.n) << c.begin << " " << c.end << " " << c.step;
}

// Two functions walk the same ladder and stop at different points. The amounts run 10, 6, 2, -2:
// the summary takes -2 in and reports it as the end amount, so that the end-amount check can
// refuse it, while the walk yields lines for 10, 6 and 2.
TEST(BatchLadder, TheSummaryCountsTheFirstAmountOfZeroOrLessAndTheSubmissionStopsBeforeIt)
{
    TBatchLadder l;
    l.PriceMode = QStringLiteral("1");
    l.BeginPrice = 100;
    l.BeginAmount = 10;
    l.StepAmount = -4;
    l.Count = 5;
    // The last two arguments are the factor from price times amount to value and the margin ratio.
    // Here the amounts add up to 16, so the value is 100 * 16 * 10 = 16000 and the margin 1600.
    const auto s = futures::SummarizeBatch(l, Cache(), 10, 0.1);
    EXPECT_EQ(s.EndAmount, -2);
    EXPECT_DOUBLE_EQ(s.Value, 100.0 * (10 + 6 + 2 - 2) * 10);
    EXPECT_DOUBLE_EQ(s.Margin, s.Value * 0.1);
    const auto lines = futures::WalkBatch(l, Cache(), 10, 0.1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.back().Amount, 2);
    // With no orders there is no last amount: the end amount is 0, not the begin amount of 10.
    l.Count = 0;
    EXPECT_EQ(futures::SummarizeBatch(l, Cache(), 10, 0.1).EndAmount, 0);

    // Each mode prices its lines: the ladder, the last price, the book's side.
    const struct {
        // Mode 1 alone applies the price step, so its second line differs from its first. Modes 2
        // and 3 repeat one quote for each line, and in mode 3 the buy flag picks slot 3 or slot 4.
        const char* mode;
        bool buy;
        double first, second;
    } modes[] = {
        {"1", true, 3500, 3502}, {"2", true, 3912.6, 3912.6}, {"3", true, 3912.8, 3912.8}, {"3", false, 3912.4, 3912.4}};
    for (const auto& m : modes) {
        TBatchLadder k;
        k.PriceMode = QString::fromLatin1(m.mode);
        k.Buy = m.buy;
        k.BeginPrice = 3500;
        k.StepPrice = 2;
        k.BeginAmount = 1;
        k.StepAmount = 1;
        k.Count = 6;
        // The amounts run 1 to 6 in each mode, so the last line's value is 6 times its price times
        // 10; in mode 1 that is 6 * 3510 * 10 = 210600.
        const auto walked = futures::WalkBatch(k, Cache(), 10, 0.1);
        ASSERT_EQ(walked.size(), 6u);
        EXPECT_DOUBLE_EQ(walked[0].Price, m.first) << m.mode;
        EXPECT_DOUBLE_EQ(walked[1].Price, m.second) << m.mode;
        EXPECT_DOUBLE_EQ(walked[5].Value, 6 * walked[5].Price * 10);
    }
}

TEST(BatchLadder, AmountsAgainstATradingUnitOfTwoAndThePerOrderMaxima)
{
    // One order serves all the cases. The maxima differ from each other, so a refusal that names
    // 20, 10 or 8 also tells which of them was used.
    orders::TFutureEntrust o;
    o.EntrustDirection = QStringLiteral("V");
    o.PriceType = QStringLiteral("2");
    o.LimitBuyMaxAmount = 20;
    o.LimitSellMaxAmount = 10;
    o.MarketBuyMaxAmount = 8;
    // Some amounts break more than one rule and so fix the order of the checks: 1000000002 is a
    // multiple of 2 but also far above 20, and the refusal is the one for the size, not the one
    // for the per-order maximum. 22 and 12 are even, so they get past the unit check and reach the
    // maxima.
    const struct {
        TBatchAmountKind kind;
        const char* direction;
        const char* priceType;
        qint64 amount;
        const char* refusal;
    } cases[] = {
        {TBatchAmountKind::Begin, "V", "2", 4, ""},
        {TBatchAmountKind::Begin, "V", "2", 0, "起始量必须大于零。"},
        {TBatchAmountKind::Begin, "V", "2", 3, "起始数量必须为最小买卖单位(2)的整数倍。"},
        {TBatchAmountKind::Begin, "V", "2", 1000000002, "起始数量不能大于等于001,000,000,000。"},
        {TBatchAmountKind::Begin, "V", "2", 22, "限价买入委托数量不能超过20"},
        {TBatchAmountKind::Begin, "W", "2", 12, "限价卖出委托数量不能超过10"},
        {TBatchAmountKind::Begin, "X", "1", 10, "市价买入委托数量不能超过8"},
        {TBatchAmountKind::End, "V", "2", -2, "委托数量必须大于零。"},
        {TBatchAmountKind::End, "V", "2", 3, "委托数量必须为最小买卖单位(2)的整数倍"},
    };
    // Direction and price type are overwritten for each case; the maxima set above stay as they
    // are.
    for (const auto& c : cases) {
        o.EntrustDirection = QString::fromLatin1(c.direction);
        o.PriceType = QString::fromLatin1(c.priceType);
        EXPECT_EQ(futures::CheckBatchAmount(c.kind, c.amount, 2, o), QString::fromUtf8(c.refusal)) << c.amount;
    }
    // A step has just the unit rule: it may be negative or 0, since a ladder can shrink or stay
    // flat, but -3 is no multiple of 2.
    EXPECT_EQ(futures::CheckBatchAmountStep(-3, 2), QStringLiteral("委托数量必须是最小买卖单位的整数倍。"));
    EXPECT_TRUE(futures::CheckBatchAmountStep(-4, 2).isEmpty());
    EXPECT_TRUE(futures::CheckBatchAmountStep(0, 2).isEmpty());
}

// The desk parameters name a quote and a number of ticks to add. For V that is the ask plus 2
// ticks: 3500 + 2 * 1 = 3502.
TEST(BatchLadder, TheDefaultBeginPriceByTheDeskParameters)
{
    futures::TFutureEntryParams p;
    p.sBuyKCEntr = QStringLiteral("卖一价");
    p.iBuyKCEntr = 2;
    p.sSaleKCEntr = QStringLiteral("买一价");
    p.iSaleKCEntr = 1;
    p.sBuyPCEntr = QStringLiteral("市价");
    TFuturePriceCache c{};
    c[3] = 3500, c[4] = 3499, c[5] = 3498, c[8] = 3490;
    // Without an ask the price falls back to slot 8 as it stands: the expected 3490 has no ticks
    // added, although the parameter asks for 2.
    TFuturePriceCache noAsk = c;
    noAsk[3] = 0;
    TFuturePriceCache nothing{};
    // The zeros mean that no price is proposed: mode 2 takes its price from the quote, an empty
    // cache has nothing to offer, and Q is a direction the function does not know.
    const struct {
        const char* direction;
        const char* mode;
        const TFuturePriceCache* cache;
        double price;
    } cases[] = {{"V", "1", &c, 3502}, {"V", "1", &noAsk, 3490}, {"X", "1", &c, 3498}, {"Y", "1", &c, 3498},
                 {"V", "2", &c, 0},    {"Y", "1", &nothing, 0},  {"Q", "1", &c, 0}};
    for (const auto& k : cases)
        EXPECT_DOUBLE_EQ(
            futures::DefaultBatchPrice(p, QString::fromLatin1(k.direction), QString::fromLatin1(k.mode), *k.cache, 1),
            k.price)
            << k.direction << k.mode;
    // 3251 lies between two ticks of 2. 3900.6 is 19503 ticks of 0.2, yet neither number is exact
    // in binary, so the test of a multiple has to allow for rounding.
    EXPECT_FALSE(futures::IsTickMultiple(3251, 2));
    EXPECT_TRUE(futures::IsTickMultiple(3900.6, 0.2));
    EXPECT_FALSE(futures::IsTickMultiple(3900, 0)) << "no tick, no multiple";
}

// In mode 1 the record carries the typed begin, end and step prices. In modes 2 and 3 the quote
// takes the place of the begin price, and end and step are 0 even though the ladder still holds
// 3510 and 2.
TEST(BatchLadder, TheRecordCarriesTheLadderByItsPriceMode)
{
    orders::TFutureEntrust o;
    o.FundId = 3, o.AssetId = 31, o.CombiId = 311;
    o.MarketNo = QStringLiteral("7");
    o.ReportCode = QStringLiteral("IF2701");
    o.PriceType = QStringLiteral("2");
    TBatchLadder l;
    // The ladder's ends agree with its count of 6: five steps of 2 lead from 3500 to 3510, and
    // five steps of 1 lead from 1 to 6.
    l.BeginPrice = 3500, l.StepPrice = 2, l.EndPrice = 3510;
    l.BeginAmount = 1, l.StepAmount = 1, l.EndAmount = 6, l.Count = 6, l.Span = 3;
    const struct {
        const char* mode;
        const char* direction;
        double begin, end, step;
    } cases[] = {{"1", "V", 3500, 3510, 2}, {"2", "V", 3912.6, 0, 0}, {"3", "Y", 3912.8, 0, 0}, {"3", "X", 3912.4, 0, 0}};
    for (const auto& c : cases) {
        l.PriceMode = QString::fromLatin1(c.mode);
        o.EntrustDirection = QString::fromLatin1(c.direction);
        const auto r = futures::BuildBatchRecord(o, l, Cache(), QStringLiteral("0"), 3, 20261229);
        SCOPED_TRACE(std::string(c.mode) + c.direction);
        EXPECT_DOUBLE_EQ(r.en_begin_price, c.begin);
        EXPECT_DOUBLE_EQ(r.en_end_price, c.end);
        EXPECT_DOUBLE_EQ(r.en_step_price, c.step);
        EXPECT_EQ(r.c_price_mode, l.PriceMode);
        // The amounts, the count and the span are the same in each price mode; the mode changes
        // the price fields alone.
        EXPECT_EQ(r.l_begin_amount, 1);
        EXPECT_EQ(r.l_step_amount, 1);
        EXPECT_EQ(r.l_end_amount, 6);
        EXPECT_EQ(r.l_total_times, 6);
        EXPECT_EQ(r.l_trigger_num, 6);
        EXPECT_EQ(r.l_span_time, 3);
        EXPECT_DOUBLE_EQ(r.en_trigger_value, 3);
        // Six one-letter codes are joined and compared at once. The order of the sum matters: the
        // expected text reads entrust type 2, then four times 1 for trigger type, trigger mode,
        // action and status, then launch flag K.
        EXPECT_EQ(r.c_entrust_type + r.c_trigger_type + r.c_trigger_mode + r.c_action + r.c_status + r.c_launch_flag,
                  QStringLiteral("21111K"));
        EXPECT_EQ(r.l_date, 20261229);
        EXPECT_EQ(r.l_begin_date, 20261229);
        EXPECT_EQ(r.vc_entrust_serials, QStringLiteral("0"));
    }
}

// ---- the form over the demo desk -----------------------------------------------------

const QString kTables = QStringLiteral(
    "tfuturesinfo,tfuturekind,tfuturepriceinterval,tstockinfo,toperconfigure,topfundright,tdictionary,tstocktype,"
    "tcombi,tasset,tfundinfo,tentruststockholder,tbrokerchannel,tchannelroute,tcompanyinfo,tcurrencyinfo,"
    "topmenurights,tentrustdirection,tmarketdirection,tsysparameter");

// A test calls Open for the monitor and the form, then Prepare to fill the form as a user would,
// and then submits. Both return the texts of the boxes that came up, so an empty list means that
// each step passed without complaint.
class BatchEntry : public FuturePanelDesk {
protected:
    void SetUp() override
    {
        // The base goes first: it makes the desk's folder and acts as operator 3, and the two
        // lines below build on both.
        FuturePanelDesk::SetUp();
        // The 3 in the path is the operator the base class acts as, so the two have to change
        // together.
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3/layout")));
        RefreshMemStore(kTables);
    }
    void TearDown() override
    {
        // The form was given bare pointers to the monitor and to the quote panel. It goes first,
        // then the monitor, and the base class drops the panel last.
        form.reset();
        monitor.reset();
        FuturePanelDesk::TearDown();
    }
    QStringList Open()
    {
        return RefuseBoxesDuring([&] {
            // Replacing the monitor destroys the earlier one. A test that opens a second time must
            // reset its form before the call, or that form would point to a monitor that is gone.
            monitor = std::make_unique<futures::TfrmPreEntrust>(nullptr);
            monitor->btnRefresh->click();  // as the desk does when it makes its page
            form = std::make_unique<TfrmFutureMultiEntrusts>(nullptr, monitor.get(), nullptr, nullptr, panel.get());
            form->resize(760, 260);
            form->show();
            // Lets events queued by the constructor and by show run while boxes are still being
            // caught, so that anything the form says on opening ends up in the returned list.
            QApplication::processEvents();
            // Her seeded confirmations are off unless a test asks for one.
            form->Params.chkKCSecond = form->Params.chkPCSecond = false;
        });
    }
    // Stands in for typing a value and leaving the edit. The reset drops the verdict on the
    // earlier value, so that Validate judges the new one; Revalidate in the ticket's shared
    // helpers works the same way.
    static void Check(TBcEdit* e, const QString& value)
    {
        e->SetValue(value);
        e->ResetValidation();
        e->Validate();
    }
    // IF2701 by the side and letter, then the ladder typed and each edit left in its order.
    QStringList Prepare(bool Buy, const QString& Letter, const QString& Mode, const QString& Begin, const QString& Step,
                        const QString& End, int BeginAmount, int AmountStep, int Span = 1)
    {
        return RefuseBoxesDuring([&] {
            // The contract comes first because the later checks rest on what it puts into the
            // order, such as the price tick. The form takes the code IF2701ZJ, while the feed
            // quotes the same contract as IF2701.
            form->BcStockCode1->SetInterCode(QStringLiteral("IF2701ZJ"));
            form->BcStockCode1->ResetValidation();
            form->BcStockCode1->Validate();
            (Buy ? form->kwrbBuy : form->kwrbSale)->setChecked(true);
            form->bcdctnryPK->SetValue(Letter);
            form->bcdctnryPK->ResetValidation();
            form->bcdctnryPK->Validate();
            form->bcdPriceType->SetValue(Mode);
            // Called by hand so that the form follows the new mode before the mode is checked: the
            // mode decides whether the price edits or the number of orders are filled in next.
            form->bcdPriceTypeChange();
            form->bcdPriceType->Validate();
            // The end price is judged against the begin price and the sign of the step, so it is
            // typed last. Once it passes, the form works out the number of orders itself: 3900 to
            // 3901 by 0.2 gives 6.
            if (Mode == QLatin1String("1")) {
                Check(form->edtBatchBeginPrice, Begin);
                Check(form->edtBatchAddPrice, Step);
                Check(form->edtBatchEndPrice, End);
            } else {
                // Without a price range nothing yields a count, so the number of orders is typed,
                // 6 in each such case. The Begin, Step and End arguments are ignored here.
                Check(form->edtBatchEntrustTimes, QStringLiteral("6"));
            }
            // The count is settled before the amounts because the last amount depends on it: 6
            // orders from 1 by 1 end at 6.
            form->edtBatchEntrustTimes->ResetValidation();
            form->edtBatchEntrustTimes->Validate();
            Check(form->edtBatchBeginAmount, QString::number(BeginAmount));
            Check(form->edtBatchAddAmount, QString::number(AmountStep));
            Check(form->edtBatchEntrustSpan, QString::number(Span));
        });
    }
    // Reads the back office's own database and not the form, so a test sees what the service
    // stored.
    QVariant Scalar(const QString& sql) { return bo_.office().database().scalar(sql); }
    // The batches the service took (its numbers from 101; the seed's paused one is below).
    int Batches()
    {
        return Scalar(QStringLiteral("select count(*) from tfuturepreentrustrun where l_serial_no > 100")).toInt();
    }
    // Declared before the form so that, should both still exist when the fixture is destroyed, the
    // form goes first and its pointer to the monitor never outlives the monitor.
    std::unique_ptr<futures::TfrmPreEntrust> monitor;
    std::unique_ptr<TfrmFutureMultiEntrusts> form;
};

TEST_F(BatchEntry, ALadderGoesAsOneBatchTheBackOfficeKeepsAndTheMonitorShows)
{
    ASSERT_TRUE(Open().isEmpty());
    const QStringList boxes = Prepare(true, QStringLiteral("K"), QStringLiteral("1"), QStringLiteral("3900"),
                                      QStringLiteral("0.2"), QStringLiteral("3901"), 1, 1, 2);
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    // The buy button and the letter K together make the direction V; neither gives it alone.
    EXPECT_EQ(form->Order.EntrustDirection, QStringLiteral("V"));
    EXPECT_EQ(form->edtBatchEntrustTimes->GetAsInteger(), 6);
    EXPECT_EQ(form->edtBatchEndAmount->GetAsInteger(), 6) << "the summary's last amount";
    // Price times amount over the six lines adds up to 81914. Times the multiplier 300 and the
    // margin ratio 0.12 that is 2948904.
    EXPECT_NEAR(form->edtdeposit->GetAsFloat(),
                (3900 + 3900.2 * 2 + 3900.4 * 3 + 3900.6 * 4 + 3900.8 * 5 + 3901 * 6) * 300 * 0.12, 0.01);
    // Neither confirmation nor success prompt asked for: "确定" says nothing and resets.
    EXPECT_TRUE(RefuseBoxesDuring([&] { form->btnYesClick(); }).isEmpty());
    // The six orders are stored as one batch that describes the ladder, not as six rows.
    EXPECT_EQ(Batches(), 1);
    // One text covers both tables: direction V and mode 1, begin price and step, begin amount and
    // step, 6 orders, a span of 2, the end price and amount, then launch flag K, entrust type 2
    // and status 1. The fixed single decimal keeps binary rounding out of the comparison.
    EXPECT_EQ(
        Scalar(
            QStringLiteral(
                "select c_entrust_direction || c_price_mode || '|' || "
                "printf('%.1f|%.1f', en_begin_price, en_step_price) || '|' || l_begin_amount || '|' || l_step_amount || '|' || "
                "l_total_times || '|' || r.l_span_time || '|' || printf('%.1f', r.en_end_price) || '|' || "
                "r.l_end_amount || '|' || c_launch_flag || c_entrust_type || c_status from "
                "tfuturepreentrust p join tfuturepreentrustrun r on r.l_serial_no = p.l_serial_no where p.l_serial_no > "
                "100"))
            .toString(),
        QStringLiteral("V1|3900.0|0.2|1|1|6|2|3901.0|6|K21"));
    TKwDataSet& rows = monitor->Rows();
    // Other rows may share the monitor, so the batch is found by its entrust type and contract,
    // and counting the matches also catches a batch that is shown twice.
    int found = 0;
    for (rows.First(); !rows.Eof(); rows.Next())
        if (rows.FieldByName(QStringLiteral("c_entrust_type")).AsString() == QLatin1String("2") &&
            rows.FieldByName(QStringLiteral("vc_inter_code")).AsString() == QLatin1String("IF2701ZJ")) {
            ++found;
            EXPECT_EQ(rows.FieldByName(QStringLiteral("vc_batch_info")).AsString(),
                      QStringLiteral("起始价/增幅：3,900.00/0.20  起始量/增幅：1/1  共：6笔"));
            // The monitor shows the total of the ladder, 1 + 2 + 3 + 4 + 5 + 6 = 21, not the
            // amount of one order.
            EXPECT_EQ(rows.FieldByName(QStringLiteral("l_entrust_amount")).AsInteger(), 21);
        }
    EXPECT_EQ(found, 1) << "the batch on the monitor";
    EXPECT_TRUE(form->BcStockCode1->CodeEdit()->text().isEmpty()) << "reset after acceptance";
}

TEST_F(BatchEntry, AConfirmationListsTheLadderAndCancelSendsNothing)
{
    ASSERT_TRUE(Open().isEmpty());
    // Set after Open, which switches both confirmations off.
    form->Params.chkKCSecond = true;
    ASSERT_TRUE(Prepare(true, QStringLiteral("K"), QStringLiteral("1"), QStringLiteral("3900"), QStringLiteral("0.2"),
                        QStringLiteral("3901"), 1, 1)
                    .isEmpty());
    QString seen;
    int rowsShown = 0;
    // Prepared before the submission, because SubmitBatch does not return until its box has been
    // answered.
    testing_support::WhenModal([&](QWidget* box) {
        seen = box->windowTitle() + QLatin1Char('|') + testing_support::BoxText(box);
        // If the box has no such grid, rowsShown stays 0 and the expectation of 6 rows below
        // fails, instead of the test crashing on a null pointer.
        if (auto* grid = box->findChild<QAbstractItemView*>(QStringLiteral("dbghListMsg")))
            rowsShown = grid->model()->rowCount();
        QTest::mouseClick(testing_support::Child<QPushButton>(box, "btnCancel"), Qt::LeftButton);
    });
    // Cancel makes SubmitBatch return false, and the count of batches further down shows that
    // nothing reached the service.
    EXPECT_FALSE(form->SubmitBatch());
    EXPECT_TRUE(seen.contains(QStringLiteral("委托确认"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("共6笔委托，每隔1秒发送一笔。"))) << seen.toStdString();
    EXPECT_EQ(rowsShown, 6);
    EXPECT_EQ(Batches(), 0);
}

// "最新价" sends the feed's last, "买卖价" its ask to buy and its bid to sell: the contract's quote
// as the feed gives it when the contract is entered.
TEST_F(BatchEntry, ModesTwoAndThreeSendTheQuotesPrices)
{
    const struct {
        bool buy;
        const char* letter;
        const char* mode;
        double price;
    } cases[] = {{true, "K", "2", 3500}, {true, "K", "3", 3500.2}, {false, "K", "3", 3499.8}};
    // The feed takes prices in thousandths: 3500200 is 3500.2. The quote is set before the form
    // opens, so it is in place when Prepare enters the contract.
    feed->setQuote(QStringLiteral("7"), QStringLiteral("IF2701"),
                   QJsonObject{{"last", 3500000}, {"bid1", 3499800}, {"ask1", 3500200}, {"replace", 3480000}});
    ASSERT_TRUE(Open().isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Empties the run table so that the join below finds this case's batch alone; what earlier
        // cases left in the other table no longer has a partner.
        bo_.exec(QStringLiteral("delete from tfuturepreentrustrun"));
        ASSERT_TRUE(Prepare(c.buy, QString::fromLatin1(c.letter), QString::fromLatin1(c.mode), {}, {}, {}, 1, 0).isEmpty());
        EXPECT_FALSE(form->edtBatchBeginPrice->isEnabled()) << "the price edits are the quote's";
        const double expected = c.price;
        ASSERT_TRUE(RefuseBoxesDuring([&] { EXPECT_TRUE(form->SubmitBatch()); }).isEmpty());
        // In these modes the begin price of the stored batch is the quote, although no price was
        // typed.
        EXPECT_NEAR(Scalar(QStringLiteral("select p.en_begin_price from tfuturepreentrust p join tfuturepreentrustrun r "
                                          "on r.l_serial_no = p.l_serial_no"))
                        .toDouble(),
                    expected, 1e-6);
    }
}

// What a failed closable or margin check does by system parameter 70008.
TEST_F(BatchEntry, TheClosableAndMarginChecksActByParameter70008)
{
    // An empty param removes the parameter from the table, which is a case of its own and not the
    // same as any value. yes matters just where the box asks a question.
    struct Case {
        const char* what;
        bool buy;
        const char* letter;
        const char* param;
        bool yes;
        const char* box;  // empty: none
        bool sent;
    };
    // The same shortage, 7 lots against 5 long, runs through the settings: 1 asks, 2 refuses, a
    // missing parameter refuses as well, and 3 sends without a word. The last two rows show that 0
    // refuses too, once for a close and once for margin.
    const std::vector<Case> cases = {
        {"sell 7 to close of 5 long, asked, yes", false, "P", "1", true, "多头可平数量不足。是否继续下达？", true},
        {"sell 7 to close of 5 long, asked, no", false, "P", "1", false, "多头可平数量不足。是否继续下达？", false},
        {"sell 7 to close of 5 long, refused", false, "P", "2", false, "多头可平数量不足。", false},
        {"sell 7 to close of 5 long, missing", false, "P", "", false, "多头可平数量不足。", false},
        {"sell 7 to close of 5 long, ignored", false, "P", "3", false, "", true},
        {"buy 7 to close of no short", true, "P", "0", false, "空头可平数量不足。", false},
        {"open beyond a usable margin of 1", true, "K", "0", false, "可用保证金不足。", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec(*c.param ? QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) "
                                       "values (70008, '%1', '')")
                            .arg(QLatin1String(c.param))
                      : QStringLiteral("delete from tsysparameter where l_serial_no = 70008"),
             QStringLiteral("tsysparameter"));
        bo_.exec(QStringLiteral("delete from tfuturepreentrustrun"));
        // The form goes before Open replaces the monitor it points to. Each case gets a new form,
        // so nothing typed or cached in the case before can carry over.
        form.reset();
        ASSERT_TRUE(Open().isEmpty());
        // 3 and 4 lots: 7 in all
        ASSERT_TRUE(Prepare(c.buy, QString::fromLatin1(c.letter), QStringLiteral("1"), QStringLiteral("3900"),
                            QStringLiteral("0.2"), QStringLiteral("3900.2"), 3, 1)
                        .isEmpty());
        // K opens a position and P closes one, so this touches the margin case alone. The value is
        // set after Prepare, whose checks work on the same order. The two lines need (3900 * 3 +
        // 3900.2 * 4) * 300 * 0.12 = 982828.8, far above 1.
        if (QLatin1String(c.letter) == QLatin1String("K"))
            form->Order.UsableDeposit = 1;
        QStringList seen;
        bool sent = false;
        // An expected box is answered by the handler. Where none is expected, boxes are caught and
        // refused instead, so a surprise shows its text in the comparison below and does not hang
        // the test.
        if (*c.box) {
            testing_support::WhenModal([&](QWidget* box) {
                // The link text that the box adds is cut away, leaving the message itself to
                // compare.
                seen << testing_support::BoxText(box).remove(QStringLiteral("显示所有...")).trimmed();
                // A question has a yes and a no button, a plain refusal has neither. The handler
                // therefore tries yes if the case wants it, then no, and otherwise just closes the
                // box.
                auto* yes = box->findChild<QPushButton*>(QStringLiteral("btnYes"));
                if (yes && c.yes)
                    QTest::mouseClick(yes, Qt::LeftButton);
                else if (auto* no = box->findChild<QPushButton*>(QStringLiteral("btnNo")))
                    QTest::mouseClick(no, Qt::LeftButton);
                else
                    testing_support::CloseBox(box);
            });
            sent = form->SubmitBatch();
        } else {
            seen = RefuseBoxesDuring([&] { sent = form->SubmitBatch(); });
            for (QString& text : seen)
                text = text.remove(QStringLiteral("显示所有...")).trimmed();
        }
        QApplication::processEvents();
        // The return value and the stored batches are checked separately, so a submission that
        // reports one thing and does another is caught.
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(Batches(), c.sent ? 1 : 0);
        EXPECT_EQ(seen.join(QLatin1Char('|')), QString::fromUtf8(c.box));
    }
}

TEST_F(BatchEntry, ARefusedBatchAddsNoMonitorRowAndKeepsTheInputs)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Prepare(true, QStringLiteral("K"), QStringLiteral("1"), QStringLiteral("3900"), QStringLiteral("0.2"),
                        QStringLiteral("3901"), 1, 1)
                    .isEmpty());
    // The right is taken away in the database after the ladder has passed the form's checks, so
    // the refusal comes from the service and the form's way of handling it is what gets tested.
    bo_.exec(
        QStringLiteral("update topmenurights set vc_menu_rights = '1' where l_operator_no = 3 and vc_menu_no = '5805'"));
    // A data set that is not open counts as 0 rows, both here and after the attempt, so the
    // comparison holds whether or not the monitor has loaded anything.
    const int before = monitor->Rows().Active() ? monitor->Rows().RecordCount() : 0;
    QString told;
    testing_support::WhenModal([&](QWidget* box) {
        told = testing_support::BoxText(box);
        QTest::mouseClick(testing_support::Child<QPushButton>(box, "btnEnter"), Qt::LeftButton);
    });
    // The button's handler is used and not SubmitBatch, because the reset after success belongs to
    // it: the checks below show that a refusal leaves the contract and the count in place.
    form->btnYesClick();
    QApplication::processEvents();
    EXPECT_TRUE(told.contains(QStringLiteral("下达失败，共6笔委托下达失败，操作员[3]没有批量委托的权限")))
        << told.toStdString();
    EXPECT_EQ(monitor->Rows().Active() ? monitor->Rows().RecordCount() : 0, before);
    EXPECT_EQ(form->BcStockCode1->GetInterCode(), QStringLiteral("IF2701ZJ"));
    EXPECT_EQ(form->edtBatchEntrustTimes->GetAsInteger(), 6);
}

TEST_F(BatchEntry, TheEndPriceRulesAndAZeroTick)
{
    ASSERT_TRUE(Open().isEmpty());
    // A step of +0.2 with an end of 3899 below the begin of 3900 can never arrive, so the end
    // price is refused.
    const QStringList wrongWay = Prepare(true, QStringLiteral("K"), QStringLiteral("1"), QStringLiteral("3900"),
                                         QStringLiteral("0.2"), QStringLiteral("3899"), 1, 1);
    EXPECT_TRUE(wrongWay.join(QLatin1Char('|')).contains(QStringLiteral("价格增幅为正时，终止价格不得小于起始价格。")))
        << wrongWay.join(QLatin1Char('|')).toStdString();
    // The step is turned round first, because the end price is judged by the step's sign at that
    // moment. 3900 down to 3899 by -0.2 is then valid and again gives 6 orders.
    EXPECT_TRUE(RefuseBoxesDuring([&] {
                    Check(form->edtBatchAddPrice, QStringLiteral("-0.2"));
                    Check(form->edtBatchEndPrice, QStringLiteral("3899"));
                }).isEmpty());
    EXPECT_EQ(form->edtBatchEntrustTimes->GetAsInteger(), 6);
    const QStringList upward = RefuseBoxesDuring([&] { Check(form->edtBatchEndPrice, QStringLiteral("3901")); });
    EXPECT_TRUE(upward.join(QLatin1Char('|')).contains(QStringLiteral("价格增幅为负时，终止价格不得大于起始价格。")))
        << upward.join(QLatin1Char('|')).toStdString();
    // Without a tick the step and the end price are refused, not divided by it.
    form->Order.PriceTick = 0;
    // The handlers are called directly, so each has to refuse by itself; two boxes in the list
    // mean one from each, the step's first.
    const QStringList zero = RefuseBoxesDuring([&] {
        EXPECT_FALSE(form->edtBatchAddPriceValidate());
        EXPECT_FALSE(form->edtBatchEndPriceValidate());
    });
    ASSERT_EQ(zero.size(), 2);
    EXPECT_TRUE(zero[0].contains(QStringLiteral("当前合约的最小价差为0")));
}

TEST_F(BatchEntry, KeysStepTheLadderOnceAPress)
{
    ASSERT_TRUE(Open().isEmpty());
    // Equal ends and a step of 0 give a single order, which is the starting point for the key
    // presses on the count below.
    ASSERT_TRUE(Prepare(true, QStringLiteral("K"), QStringLiteral("1"), QStringLiteral("3900"), QStringLiteral("0"),
                        QStringLiteral("3900"), 1, 0)
                    .isEmpty());
    // The key goes to the inner editor, where a user's key would arrive, and sendEvent delivers it
    // before returning, so the value can be read at once.
    const auto press = [](TBcEdit* e, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent k(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(e->ValueEdit(), &k);
    };
    press(form->edtBatchAddAmount, Qt::Key_PageUp);
    EXPECT_EQ(form->edtBatchAddAmount->GetAsInteger(), 1) << "one unit a press";
    // Two presses take the step from 1 through 0 to -1; the begin amount, in contrast, stops at
    // its unit.
    press(form->edtBatchAddAmount, Qt::Key_Minus, Qt::KeypadModifier);
    press(form->edtBatchAddAmount, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(form->edtBatchAddAmount->GetAsInteger(), -1) << "the step may go below 0";
    press(form->edtBatchBeginAmount, Qt::Key_PageDown);
    EXPECT_EQ(form->edtBatchBeginAmount->GetAsInteger(), 1) << "not below the buy unit";
    // The count goes from 1 to 0 on the first press and stays there on the second: it has a floor
    // of 0.
    press(form->edtBatchEntrustTimes, Qt::Key_PageDown);
    press(form->edtBatchEntrustTimes, Qt::Key_PageDown);
    EXPECT_EQ(form->edtBatchEntrustTimes->GetAsInteger(), 0);
    // The keypad asterisk multiplies by 100, a shortcut for round prices: 35 becomes 3500.
    form->edtBatchBeginPrice->ValueEdit()->setText(QStringLiteral("35"));
    press(form->edtBatchBeginPrice, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(form->edtBatchBeginPrice->GetAsFloat(), 3500);
    press(form->edtBatchBeginPrice, Qt::Key_PageUp);
    EXPECT_NEAR(form->edtBatchBeginPrice->GetAsFloat(), 3500.2, 1e-9) << "a tick";
    // 3500.2 has decimals and so counts as a complete price; multiplying it would give 350020.
    press(form->edtBatchBeginPrice, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_NEAR(form->edtBatchBeginPrice->GetAsFloat(), 3500.2, 1e-9) << "a price with decimals stays";
}

TEST_F(BatchEntry, LocksSurviveAReopenAndRestoreOnlyAValidChain)
{
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Prepare(false, QStringLiteral("K"), QStringLiteral("1"), QStringLiteral("3900"), QStringLiteral("0"),
                        QStringLiteral("3900"), 1, 0)
                    .isEmpty());
    const QString section = form->LockSection();
    EXPECT_EQ(section, QStringLiteral("TfrmFutureMultiEntrusts"));
    // A function and not a stored list, because the form is replaced twice in this test and saved
    // pointers would lead to buttons that are gone. The order is that of the chain: contract,
    // side, letter, price mode.
    const auto buttons = [&] {
        return std::vector<QPushButton*>{form->BcLockStockCode1, form->BcLockEntrustDirection1, form->btnLockPK,
                                         form->btnLockPriceType};
    };
    // Clicked in chain order, each lock after the one it depends on.
    for (QPushButton* b : buttons())
        b->click();
    for (QPushButton* b : buttons())
        EXPECT_TRUE(TfrmFutureMultiEntrusts::IsLocked(b)) << b->objectName().toStdString();
    EXPECT_FALSE(form->BcStockCode1->isEnabled());
    EXPECT_FALSE(form->kwrbBuy->isEnabled() || form->kwrbSale->isEnabled());
    // Read after the clicks, as locking is what writes the values. The file is shared by section,
    // and the section carries the form's name.
    const IniFile ini(orders::LockConfigFileName());
    EXPECT_EQ(ini.readString(section, QStringLiteral("BcStockCode1")), QStringLiteral("IF2701ZJ"));
    EXPECT_EQ(ini.readString(section, QStringLiteral("BcLockEntrustDirection1")), QStringLiteral("2")) << "the sell side";
    EXPECT_EQ(ini.readString(section, QStringLiteral("bcdctnryPK")), QStringLiteral("K"));
    EXPECT_EQ(ini.readString(section, QStringLiteral("bcdPriceType")), QStringLiteral("1"));

    // Reopened, each lock comes back after the one before it has passed.
    form.reset();
    // The form has already gone, so no pointer to this monitor is left when it is destroyed.
    monitor.reset();
    ASSERT_TRUE(Open().isEmpty());
    EXPECT_EQ(form->BcStockCode1->GetInterCode(), QStringLiteral("IF2701ZJ"));
    EXPECT_TRUE(form->Valid.StockCodeValid);
    EXPECT_TRUE(form->kwrbSale->isChecked());
    EXPECT_EQ(form->bcdctnryPK->GetValue(), QStringLiteral("K"));
    EXPECT_EQ(form->bcdPriceType->GetValue(), QStringLiteral("1"));
    EXPECT_FALSE(form->bcdPriceType->isEnabled());
    for (QPushButton* b : buttons())
        EXPECT_TRUE(TfrmFutureMultiEntrusts::IsLocked(b)) << b->objectName().toStdString();
    // Restoring the locks must not leave the form stuck in its start-up state.
    EXPECT_TRUE(form->Ready());

    // A locked contract that no longer passes (this form's contract check speaks even before it
    // is ready) is left free, and the locks after it wait for one.
    form.reset();
    monitor.reset();
    // Written while no form is open, so that the next Open reads the changed contract as if it had
    // been locked earlier.
    orders::WriteLockConfig(section, QStringLiteral("BcStockCode1"), QStringLiteral("T2703ZJ"));
    const QStringList boxes = Open();
    // One box, for the contract alone: the side, the letter and the price mode are not tried once
    // the first link has failed, so they add no boxes of their own.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("合约已经终止，不能进行交易"))) << boxes[0].toStdString();
    for (QPushButton* b : buttons())
        EXPECT_FALSE(TfrmFutureMultiEntrusts::IsLocked(b)) << b->objectName().toStdString();
    EXPECT_TRUE(form->BcStockCode1->isEnabled());
    EXPECT_TRUE(form->kwrbBuy->isEnabled());
}

// Both tickets of the full desk share their account and unit chain: a unit whose combination
// is gone is refused with the box of the account mode and leaves no combination in the order.
TEST_F(BatchEntry, AUnitWithoutItsCombinationIsRefusedInEitherTicket)
{
    // Functions and not finished forms, since each round needs a ticket made under its own account
    // mode. Each call hands over a new form that the caller owns.
    const struct {
        const char* ticket;
        std::function<futures::TFutureTicketForm*()> open;
    } tickets[] = {
        {"batch", [this] { return new TfrmFutureMultiEntrusts(nullptr, monitor.get(), nullptr, nullptr, panel.get()); }},
        {"enhanced", [this] { return new futures::TfrmFuturesDealForAll(nullptr, panel.get(), nullptr, nullptr); }},
    };
    const struct {
        int accountMode;
        const char* box;
    } modes[] = {
        {1, "账户信息维护出错，请与管理员联系。[组合]"},
        {2, "当前单元信息维护出错，请与管理员联系。[组合]"},
    };
    // Made before the loops because the batch ticket's function reads monitor when it is called,
    // not when the table is built.
    monitor = std::make_unique<futures::TfrmPreEntrust>(nullptr);
    for (const auto& m : modes) {
        for (const auto& k : tickets) {
            SCOPED_TRACE(std::string(k.ticket) + " mode " + std::to_string(m.accountMode));
            SetAccountMode(m.accountMode);
            // Undoes the negated ids of the round before; in the first round abs changes nothing
            // that is already positive.
            Exec(QStringLiteral("update tcombi set l_asset_id = abs(l_asset_id)"), QStringLiteral("tcombi"));
            std::unique_ptr<futures::TFutureTicketForm> ticket;
            ASSERT_TRUE(RefuseBoxesDuring([&] {
                            ticket.reset(k.open());
                            ticket->show();
                            QApplication::processEvents();
                        }).isEmpty());
            const QString unit = ticket->BcAsset1->GetValue();
            ASSERT_FALSE(unit.isEmpty());
            ticket->BcAsset1->ResetValidation();
            // The unit has to pass first and leave a combination in the order. Otherwise the 0
            // expected after the refusal could simply be the starting value.
            ASSERT_TRUE(ticket->BcAsset1->Validate());
            ASSERT_GT(ticket->Order.CombiId, 0);

            // Negating the id hides the unit's combinations from a lookup without deleting them,
            // so the next round can bring them back.
            Exec(QStringLiteral("update tcombi set l_asset_id = -l_asset_id where l_asset_id = %1").arg(unit),
                 QStringLiteral("tcombi"));
            // Starts as true, so the false expected below can come from the check alone.
            bool valid = true;
            const QStringList boxes = RefuseBoxesDuring([&] {
                ticket->BcAsset1->ResetValidation();
                valid = ticket->BcAsset1->Validate();
            });
            EXPECT_FALSE(valid);
            EXPECT_EQ(ticket->Order.CombiId, 0);
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes.front().contains(QString::fromUtf8(m.box))) << boxes.front().toStdString();
        }
    }
}

}  // namespace

// A contract left while the desk switches pages is not judged then, and is judged once the
// switch is over: an empty code is refused at the next leave, not taken for good.
TEST_F(BatchEntry, AContractLeftDuringAPageSwitchIsJudgedAfterIt)
{
    // The desk is local, while the form is a member of the fixture and would outlive it. As the
    // desk owns the form, its end would delete the form and leave the fixture's pointer to delete
    // it again.
    std::unique_ptr<futures::TfrmFuturesDealMain> desk;
    // The form goes before the desk that owns it.
    struct TFormFirst {
        // Declared after the desk and so destroyed before it, also when an ASSERT leaves the test
        // early.
        std::unique_ptr<TfrmFutureMultiEntrusts>& form;
        ~TFormFirst() { form.reset(); }
    } formFirst{form};
    ASSERT_TRUE(RefuseBoxesDuring([&] {
                    desk = std::make_unique<futures::TfrmFuturesDealMain>();
                    desk->show();
                    QApplication::processEvents();
                    monitor = std::make_unique<futures::TfrmPreEntrust>(nullptr);
                    // Here the form gets a desk, unlike in Open, because it is the desk that tells
                    // it whether a page switch is under way.
                    form = std::make_unique<TfrmFutureMultiEntrusts>(desk.get(), monitor.get(), nullptr, nullptr,
                                                                     panel.get());
                    form->show();
                    QApplication::processEvents();
                }).isEmpty());
    form->BcStockCode1->CodeEdit()->clear();
    // A key on the tab bar: the desk is about to switch, and a letter switches nothing.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(desk->pgEntrust->tabBar(), &press);
    ASSERT_TRUE(desk->PageChanging());
    form->BcStockCode1->ResetValidation();
    // The empty code passes without a box while the switch is on: the check is put off, not
    // answered.
    EXPECT_TRUE(RefuseBoxesDuring([&] { EXPECT_TRUE(form->BcStockCode1->Validate()); }).isEmpty());
    QApplication::processEvents();
    desk->SwitchPage(desk->pgEntrust, desk->tsBatch);  // the switch ends
    ASSERT_FALSE(desk->PageChanging());
    // No ResetValidation comes before this call, on purpose: if the pass granted during the switch
    // had been kept as a verdict, Validate would accept the empty code here.
    const QStringList boxes = RefuseBoxesDuring([&] { EXPECT_FALSE(form->BcStockCode1->Validate()); });
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("请输入合约代码。"))) << boxes[0].toStdString();
}
