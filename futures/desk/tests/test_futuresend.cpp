// The futures send routines on scripted answers of "svc_future_entr" and "svc_ftr_wd": how
// each routine matches the answer rows back to its orders and lines, which entrusts reach the
// entrust store, what the operator is shown, and the confirmations' texts and rows.

#include "futures/services/futuresend.h"

#include "backoffice/core/backoffice.h"
#include "framework/ui/forms/errordlg.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::RefuseBoxesDuring;

// One answer row of "svc_future_entr".
struct TRow {
    // Zero marks an accepted row. A nonzero code is a refusal, which these tests pair with serial
    // 0 and a text in msg.
    int code;
    const char* msg;
    int serial;
    const char* direction;
    // Lots of this row alone. An order the back office split is answered by several rows whose
    // amounts add up to it, such as 3 and 2 for 5 lots.
    int amount;
    // The default is the contract the orders of Order() carry, so a row needs a report code only
    // when it is to match another contract or none.
    const char* report = "IF2701";
    double balance = 0;
};

// Desk fixture of the send tests. A test scripts the service's next answer with Answer or Fail,
// calls a send routine, and then reads the routine's result, the orders it wrote into and the
// records caught in handed.
class FutureSend : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("3"));
        // The script supplies only the service's answer. What the routines look up about
        // combinations, funds, contracts and directions comes from these tables of the memory
        // store.
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tfuturesinfo,tfuturepriceinterval,tstockinfo,"
                                       "tentrustdirection,tentrustpricetype,tcompanyinfo"));
        // Takes the place of the entrust store's intake, so a test sees each record a routine
        // hands over as one text. Kind 1 with serial 901 and 2 lots becomes "1:901:2".
        orders::TEntrustStoreHooks::SetSubscribeData(
            [this](std::vector<orders::RSubscribeData>& Records, int Last, const QString& Kind) {
                // Last is the index of the last record, not a count, hence the inclusive bound.
                // With Last at -1 the loop adds nothing.
                for (int i = 0; i <= Last; ++i)
                    handed << QStringLiteral("%1:%2:%3")
                                  .arg(Kind)
                                  .arg(Records[size_t(i)].l_entrust_serial_no)
                                  .arg(Records[size_t(i)].en_entrust_amount);
                return 1;
            });
    }
    void TearDown() override
    {
        // The hook is static and its lambda holds this fixture's pointer. It has to go before the
        // fixture does, or a later send would append to the handed list of a destroyed object.
        orders::TEntrustStoreHooks::SetSubscribeData(nullptr);
        ViewDesk::TearDown();
    }
    // Scripts a successful call of the service that returns the given rows as its one dataset.
    // Refusals travel inside the rows here; a call that fails as a whole is scripted by Fail.
    void Answer(const std::vector<TRow>& Rows, const char* Service = "svc_future_entr")
    {
        QStringList rows;
        // Values are positional and must keep the order of the field list below. The constants
        // fill l_batch_serial_no (9), l_basecombi_id (311), c_market_no ("7") and en_price (3500).
        for (const TRow& r : Rows)
            rows << QStringLiteral(R"([%1, "%2", %3, 9, 311, "%4", "7", "%5", %6, 3500, %7])")
                        .arg(r.code)
                        .arg(QString::fromUtf8(r.msg))
                        .arg(r.serial)
                        .arg(QLatin1String(r.report), QLatin1String(r.direction))
                        .arg(r.amount)
                        .arg(r.balance);
        // Both values go in through one two-argument arg call, which substitutes in a single pass.
        // A percent sign inside the joined row texts is therefore not taken for a placeholder.
        bo_.office().loadScript(QStringLiteral(R"({"services": {"%1": {"reply": {"datasets": [{
            "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 255},
                       {"name": "l_entrust_serial_no", "type": "I"}, {"name": "l_batch_serial_no", "type": "I"},
                       {"name": "l_basecombi_id", "type": "I"}, {"name": "vc_report_code", "type": "S"},
                       {"name": "c_market_no", "type": "S"}, {"name": "c_entrust_direction", "type": "S"},
                       {"name": "l_entrust_amount", "type": "I"}, {"name": "en_price", "type": "F", "scale": 4},
                       {"name": "en_balance", "type": "F", "scale": 4}],
            "rows": [%2]}]}}}})")
                                    .arg(QLatin1String(Service), rows.join(QLatin1Char(',')))
                                    .toUtf8());
    }
    // The call itself fails and no row comes back. The routines show this error as "(9)柜台未连接",
    // with the code in round brackets, while refused rows show theirs in square ones.
    void Fail()
    {
        bo_.office().loadScript(R"({"services": {"svc_future_entr": {"fail": {"code": 9, "text": "柜台未连接"}}}})");
    }
    // An order at price 3500 that has not been sent: the tests rely on its l_entrust_serial_no
    // being 0 until an accepted row is written into it.
    static orders::TFUTURE_ENTRUST Order(const char* Direction, int Amount)
    {
        return testing_support::LinaFuturesOrder(Direction, Amount, 3500);
    }
    // Builds the display line that goes with an order. Contract, direction, amount, price and
    // account are copied from the order, because the routines take orders and lines as two
    // parallel lists.
    static futures::TManEntrustInfo Line(const orders::TFUTURE_ENTRUST& o)
    {
        futures::TManEntrustInfo l;
        l.Direction = o.c_entrust_direction;
        l.ReportCode = o.vc_report_code;
        l.StockName = QStringLiteral("沪深300指数期货2701");
        l.Amount = o.l_entrust_amount;
        l.Price = o.en_entrust_price;
        l.FundId = o.l_fund_id;
        l.AssetId = o.l_asset_id;
        l.Market = o.c_market_no;
        l.InterCode = o.vc_inter_code;
        l.CombiId = o.l_basecombi_id;
        // Contract terms the order does not supply here. A price of 3500.2 lies one tick above
        // 3500, and 2 lots at it are worth 3500.2 * 300 * 2 = 2,100,120.
        l.Tick = 0.2;
        l.Multiplier = 300;
        return l;
    }
    // The contract and account side of a smart or normal send. Direction, price and lots are not
    // set here; they come from the order passed along with it.
    static orders::TFutureEntrust Working()
    {
        orders::TFutureEntrust e;
        e.FundId = 3;
        e.AssetId = 31;
        e.ReportCode = QStringLiteral("IF2701");
        e.MarketNo = QStringLiteral("7");
        e.InterCode = QStringLiteral("IF2701ZJ");
        e.PriceTick = 0.2;
        e.Multiplier = 300;
        e.DepositRatio = 0.12;
        return e;
    }
    // Grows over all sends of one test, in the order the records arrive, so a test that sends
    // again clears it first.
    QStringList handed;
};

// Chooses the routine a table case runs: ConfirmCloseEntrust, ConfirmLockEntrust or
// ConfirmEntrustBatch.
enum class TKind { Close, Lock, Batch };

// One scripted answer and everything the send must leave behind. The same table serves three
// routines whose result codes and ways of returning records differ.
struct TAnswerCase {
    const char* name;
    TKind kind;
    std::vector<std::pair<const char*, int>> orders;  // direction, amount
    // An empty list stands for a failed call, not for an answer without rows; the test then calls
    // Fail instead of Answer.
    std::vector<TRow> rows;
    // Close and lock return 1 when something was accepted and nothing refused, and 2 for a refusal
    // or a failed call. A batch returns 1, -3 when it has refused rows only and -1 when the call
    // failed.
    int result;
    std::vector<int> serials;      // each order's after the send
    // The prefix tells the way a record came: "1:" through the store hook, "r:" in the list a
    // batch returns.
    QStringList handed;            // kind:serial:amount of the records
    // Left empty, the line texts are not compared, which is the case for close, lock and the
    // failed batch.
    QStringList lineSerials = {};  // a batch line's serial texts
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TAnswerCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TAnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class FutureSendAnswers : public FutureSend, public ::testing::WithParamInterface<TAnswerCase> { };

// Sends the orders of one case through its routine, then compares the result, the serials in the
// orders, the records, the line texts and the boxes shown.
TEST_P(FutureSendAnswers, MatchRowsToOrdersAndRecordTheAccepted)
{
    const TAnswerCase& c = GetParam();
    std::vector<orders::TFUTURE_ENTRUST> os;
    std::vector<futures::TManEntrustInfo> lines;
    // Orders and lines are filled together so that index i means the same entrust in both lists.
    for (const auto& [direction, amount] : c.orders) {
        os.push_back(Order(direction, amount));
        lines.push_back(Line(os.back()));
    }
    if (c.rows.empty())
        Fail();
    else
        Answer(c.rows);
    int rc = 0;
    std::vector<orders::RSubscribeData> records;
    // Collects the texts of the boxes that come up during the send, so the test can tell a silent
    // refusal from a reported failure.
    const QStringList boxes = RefuseBoxesDuring([&] {
        switch (c.kind) {
        case TKind::Close:
            // With the first flag off no confirmation is asked, and with the last one off the
            // outcome is not shown. A box can then come only from a failed call.
            rc = futures::ConfirmCloseEntrust(os, false, false, lines, false);
            break;
        case TKind::Lock:
            rc = futures::ConfirmLockEntrust(os, false, false, lines, false);
            break;
        case TKind::Batch:
            rc = futures::ConfirmEntrustBatch(records, os, false, false, lines, false, true);
            break;
        }
    });
    EXPECT_EQ(rc, c.result);
    std::vector<int> serials;
    for (const orders::TFUTURE_ENTRUST& o : os)
        serials.push_back(o.l_entrust_serial_no);
    // Rows are matched by key, not by position: rows Y 901 and W 902 give orders W and Y the
    // serials 902 and 901. Equal keys take their rows in turn, 911 then 912. A lock of one order
    // ends with the last row's serial, 922, and a batch order split into 931 and 932 keeps 0.
    EXPECT_EQ(serials, c.serials);
    // A batch returns its records; the others hand them to the store.
    QStringList got = handed;
    // The records are appended to what the hook caught, so a batch that also handed something to
    // the store would fail the comparison.
    for (const orders::RSubscribeData& d : records)
        got << QStringLiteral("r:%1:%2").arg(d.l_entrust_serial_no).arg(d.en_entrust_amount);
    // Records follow the order of the rows, so CloseRowsByKey lists 901 before 902. A lock of one
    // order hands over one record with the order's own 2 lots, while a split batch order gives one
    // record for each part, 3 and 2.
    EXPECT_EQ(got, c.handed);
    if (!c.lineSerials.isEmpty()) {
        QStringList texts;
        for (const futures::TManEntrustInfo& l : lines)
            texts << l.EntrustSerials;
        // The line is where a split batch order keeps its serials: "931,932" for the two parts. A
        // refused row contributes its serial 0.
        EXPECT_EQ(texts, c.lineSerials);
    }
    // A failed call has to reach the operator even with the result boxes switched off, and exactly
    // once.
    if (c.rows.empty()) {
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("柜台未连接"))) << boxes[0].toStdString();
        if (c.kind == TKind::Batch)
            for (const futures::TManEntrustInfo& l : lines) {
                // State 2 is the refused state, the same one a refused row gives a line. A failed
                // call answers no line by itself, so every line of the batch gets it.
                EXPECT_EQ(l.State, 2);
                EXPECT_EQ(l.ErrorText, QStringLiteral("(9)柜台未连接")) << "the middleware's text";
            }
    } else {
        // Refused rows raise no box here; the caller learns of them from the result, the orders
        // and the lines.
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    }
}

// Each case isolates one matching rule: a refusal, rows in another order than the orders, a row no
// order claims, equal keys, more rows than orders, and a failed call. In
// CloseARowOfNoOrderChangesNothing the V row 952 matches neither order, so Y keeps serial 0 and
// the store gets 951 alone.
INSTANTIATE_TEST_SUITE_P(
    Routines, FutureSendAnswers,
    ::testing::Values(
        TAnswerCase{"CloseOneRefusedRowIsNoEntrust", TKind::Close, {{"W", 1}}, {{5, "超出可平数量", 0, "W", 1}}, 2, {0}, {}},
        TAnswerCase{"CloseRowsByKey",
                    TKind::Close,
                    {{"W", 1}, {"Y", 2}},
                    {{0, "", 901, "Y", 2}, {0, "", 902, "W", 1}},
                    1,
                    {902, 901},
                    {"1:901:2", "1:902:1"}},
        TAnswerCase{"CloseARowOfNoOrderChangesNothing",
                    TKind::Close,
                    {{"W", 1}, {"Y", 1}},
                    {{0, "", 951, "W", 1}, {0, "", 952, "V", 1}},
                    1,
                    {951, 0},
                    {"1:951:1"}},
        TAnswerCase{"CloseFailedCall", TKind::Close, {{"W", 1}}, {}, 2, {0}, {}},
        TAnswerCase{"LockTwoEqualKeys",
                    TKind::Lock,
                    {{"V", 1}, {"V", 1}},
                    {{0, "", 911, "V", 1}, {0, "", 912, "V", 1}},
                    1,
                    {911, 912},
                    {"1:911:1", "1:912:1"}},
        TAnswerCase{"LockOneOrderTakesTheLastRow",
                    TKind::Lock,
                    {{"V", 2}},
                    {{0, "", 921, "V", 1}, {0, "", 922, "V", 1}},
                    1,
                    {922},
                    {"1:922:2"}},
        TAnswerCase{"BatchSplitOrder",
                    TKind::Batch,
                    {{"V", 5}, {"X", 1}},
                    {{0, "", 931, "V", 3}, {0, "", 932, "V", 2}, {0, "", 933, "X", 1}},
                    1,
                    {0, 933},
                    {"r:931:3", "r:932:2", "r:933:1"},
                    {"931,932", "933"}},
        TAnswerCase{"BatchOnlyRefusedRows",
                    TKind::Batch,
                    {{"V", 1}, {"X", 1}},
                    {{7, "资金不足", 0, "V", 1}, {7, "资金不足", 0, "X", 1}},
                    -3,
                    {0, 0},
                    {},
                    {"0", "0"}},
        TAnswerCase{"BatchFailedCall", TKind::Batch, {{"V", 1}}, {}, -1, {0}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A batch line the back office split collects its parts' serials and refusals; once settled
// it takes no more rows.
TEST_F(FutureSend, ABatchLineCollectsTheRefusalsOfItsParts)
{
    std::vector<orders::TFUTURE_ENTRUST> os{Order("V", 5), Order("X", 1)};
    std::vector<futures::TManEntrustInfo> lines{Line(os[0]), Line(os[1])};
    // The 5 lots of the V order come back as 3 accepted, 1 refused with code 7 and 1 refused with
    // code 8. The X order gets no row.
    Answer({{0, "", 941, "V", 3}, {7, "资金不足", 0, "V", 1}, {8, "超出限额", 0, "V", 1}});
    std::vector<orders::RSubscribeData> records;
    // One accepted part is enough for 1, although the line itself ends as refused; -3 is kept for
    // a batch without any accepted row.
    EXPECT_EQ(futures::ConfirmEntrustBatch(records, os, false, false, lines, false, true), 1);
    EXPECT_EQ(lines[0].State, 2);
    // The first refusal stays. The later row with code 8 overwrites neither the code nor the text.
    EXPECT_EQ(lines[0].ErrorCode, 7);
    EXPECT_EQ(lines[0].ErrorText, QStringLiteral("[7]资金不足"));
    // Serial 941 comes from the accepted part and 0 from the first refusal, which settles the
    // line. A third row taken in would have made it "941,0,0".
    EXPECT_EQ(lines[0].EntrustSerials, QStringLiteral("941,0"));
    EXPECT_EQ(lines[1].State, 0) << "no row for the sell";
    // Refused parts make no record, so 3 of the 5 lots go on.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].en_entrust_amount, 3);
}

// A smart order of 5 lots the back office split into 3 and 2: the order keeps the first
// part's numbers and 3 lots, and both parts reach the store.
TEST_F(FutureSend, ASplitSmartOrderEntersTheStoreAsItsParts)
{
    orders::TFUTURE_ENTRUST o = Order("W", 5);
    Answer({{0, "", 801, "W", 3}, {0, "", 802, "W", 2}});
    const orders::TFutureEntrust working = Working();
    // Success is 0 here, unlike the 1 of the close, lock and batch routines. The orders are passed
    // as pointers, and the answer is written straight into o.
    EXPECT_EQ(futures::ConfirmSmartEntrust(working, {&o}, false, false, false, QString()), 0);
    EXPECT_EQ(o.l_entrust_serial_no, 801);
    // The amount shrinks from 5 to the first part's 3. The other 2 lots live on only in the second
    // record, 802.
    EXPECT_EQ(o.l_entrust_amount, 3);
    EXPECT_EQ(handed, (QStringList{"1:801:3", "1:802:2"}));

    // The normal send keeps the order's amount.
    handed.clear();
    // The smart send left a serial and 3 lots in o, so the normal send starts from a new order.
    o = Order("W", 5);
    Answer({{0, "", 801, "W", 5}});
    EXPECT_EQ(futures::ConfirmNormalEntrust(working, {&o}, false, false, false, QString()), 0);
    EXPECT_EQ(o.l_entrust_serial_no, 801);
    EXPECT_EQ(o.l_entrust_amount, 5);
    EXPECT_EQ(handed, (QStringList{"1:801:5"}));
}

// What the operator reads: a close's single results, the partial list with the refused row
// first, and a declined confirmation sending nothing.
TEST_F(FutureSend, CloseResultsAndADeclinedConfirmation)
{
    std::vector<orders::TFUTURE_ENTRUST> os{Order("W", 1)};
    std::vector<futures::TManEntrustInfo> lines{Line(os[0])};
    Answer({{0, "", 961, "W", 1}});
    QStringList seen;
    // A modal box blocks the routine until it is answered, so the answer has to be arranged before
    // the send. Each later send arranges its own.
    testing_support::AnswerBoxes(&seen, 1, nullptr, true);
    // The last flag is on now, so the outcome is shown as a box; the table cases above run with it
    // off.
    EXPECT_EQ(futures::ConfirmCloseEntrust(os, false, false, lines, true), 1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("信息提示|"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("平仓成功"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("委托序号：961"))) << seen[0].toStdString();

    // Replaces the order that carries serial 961 by one that has not been sent.
    os = {Order("W", 1)};
    Answer({{5, "超出可平数量", 0, "W", 1}});
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1, nullptr, true);
    // A refused single order gives the same 2 as a failed call; the box text is what tells them
    // apart.
    EXPECT_EQ(futures::ConfirmCloseEntrust(os, false, false, lines, true), 2);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("平仓失败"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("失败提示：超出可平数量[5]"))) << seen[0].toStdString();

    // The partial list: the refused row first; a row of no order shows only its serial.
    os = {Order("W", 1), Order("Y", 1)};
    lines = {Line(os[0]), Line(os[1])};
    // Three rows answer two orders: W is accepted, Y is refused, and the V row 963 belongs to
    // neither.
    Answer({{0, "", 962, "W", 1}, {5, "超出可平数量", 0, "Y", 1}, {0, "", 963, "V", 1}});
    QString subtitle;
    QStringList rows;
    // Runs while the list dialog is open, copies the cells out as joined texts and closes the box,
    // without which the send would not return. The checks come afterwards, on the copies.
    testing_support::WhenModal([&](QWidget* box) {
        auto* list = qobject_cast<TfrmErrorDlg*>(box);
        ASSERT_TRUE(list);
        subtitle = list->lblSecTitle->text();
        for (int r = 0; r < list->cdsListMsg->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->cdsListMsg->columnCount(); ++c)
                cells << list->cdsListMsg->index(r, c).data().toString();
            rows << cells.join(u'|');
        }
        testing_support::CloseBox(box);
    });
    // 3 reports a mixed outcome, accepted and refused rows in one answer.
    EXPECT_EQ(futures::ConfirmCloseEntrust(os, false, false, lines, true), 3);
    // Rows are counted, not orders: 962 and the unmatched 963 make two successes, and the refused
    // Y row makes the one failure.
    EXPECT_EQ(subtitle, QStringLiteral("平仓部分失败，共2笔下达成功, 1笔下达失败。"));
    ASSERT_EQ(rows.size(), 3);
    // The first five cells are contract, name, direction, serial and message. The Y row was second
    // in the answer but leads the list because it was refused.
    EXPECT_EQ(rows[0].split(u'|').mid(0, 5),
              (QStringList{QStringLiteral("IF2701"), QStringLiteral("沪深300指数期货2701"), QStringLiteral("买入平仓"),
                           QStringLiteral("0"), QStringLiteral("超出可平数量[5]")}));
    EXPECT_EQ(rows[1].split(u'|').value(3), QStringLiteral("962"));
    const QStringList stray = rows[2].split(u'|');
    // Nothing is borrowed from an order: contract, name and direction stay blank although the row
    // was accepted.
    EXPECT_EQ(stray.mid(0, 5), (QStringList{QString(), QString(), QString(), QStringLiteral("963"), QString()}));
    EXPECT_TRUE(stray.value(5).isEmpty()) << rows[2].toStdString();

    // The partial send put records into handed, which would hide whether the declined one adds
    // any.
    handed.clear();
    os = {Order("W", 1), Order("Y", 1)};
    int rc = 0;
    // The first flag asks for the confirmation, which is turned down here. The routine answers 2,
    // and the single box shows that no result box follows.
    const QStringList boxes = RefuseBoxesDuring([&] { rc = futures::ConfirmCloseEntrust(os, true, false, lines, true); });
    EXPECT_EQ(rc, 2);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("共2笔委托,买入1笔，卖出1笔。"))) << boxes[0].toStdString();
    EXPECT_EQ(os[0].l_entrust_serial_no, 0);
    EXPECT_TRUE(handed.isEmpty());
}

// The confirmations of close, lock and batch lines.
TEST_F(FutureSend, LineConfirmations)
{
    const orders::TFUTURE_ENTRUST buy = Order("Y", 2), sell = Order("W", 1);
    std::vector<futures::TManEntrustInfo> lines{Line(buy), Line(sell)};
    lines[0].Price = 3500.2;
    // The margin of 2 lots at 3500.2 with multiplier 300 and a deposit ratio of 0.12: 2,100,120 *
    // 0.12 = 252,014.4.
    lines[0].Margin = 252014.4;
    // This price type replaces the figure by 市价 in the row and in the text, though the line still
    // holds a price.
    lines[1].PriceTypeText = QStringLiteral("任意价");
    int buys = 0, sells = 0;
    // Mode 1 leaves out the unit: 8 cells in a row and no 单元 label in the text. Mode 2 further
    // down gives 9 cells and the label.
    SetAccountMode(1);
    QStringList rows = futures::BuildCloseConfirmRows({buy, sell}, lines, buys, sells);
    EXPECT_EQ(buys, 1);
    EXPECT_EQ(sells, 1);
    EXPECT_EQ(futures::FutureCountText(buys, sells), QStringLiteral("共2笔委托,买入1笔，卖出1笔。"));
    // A side with no orders is dropped from the sentence. The comma before 买入 is the ASCII one and
    // the comma before 卖出 the full-width one, so the literals have to keep both.
    EXPECT_EQ(futures::FutureCountText(2, 0), QStringLiteral("共2笔委托,买入2笔。"));
    EXPECT_EQ(futures::FutureCountText(0, 3), QStringLiteral("共3笔委托，卖出3笔。"));
    ASSERT_EQ(rows.size(), 2);
    QStringList cells = rows[0].split(u'|');
    ASSERT_EQ(cells.size(), 8) << "mode 1 has no unit: " << rows[0].toStdString();
    EXPECT_EQ(cells[3], QStringLiteral("3500.2"));
    EXPECT_EQ(cells[5], QStringLiteral("252,014.40"));
    EXPECT_EQ(rows[1].split(u'|')[3], QStringLiteral("市价"));
    const QString text = futures::BuildCloseConfirmText(lines[0], false);
    EXPECT_TRUE(text.contains(QStringLiteral("委托价格：3500.2点"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("单    元：")));
    // The carriage return directly after 市价 shows that the unit 点, which follows a numeric price,
    // is left out.
    EXPECT_TRUE(futures::BuildCloseConfirmText(lines[1], true).contains(QStringLiteral("委托价格：市价\r")));
    // The same margin in units of ten thousand: 252,014.4 / 10,000 gives 25.20. The list row shows
    // it in full as 252,014.40.
    EXPECT_TRUE(futures::BuildCloseConfirmText(lines[0], true).contains(QStringLiteral("保 证 金：25.20万元")));
    SetAccountMode(2);
    rows = futures::BuildCloseConfirmRows({buy, sell}, lines, buys, sells);
    EXPECT_EQ(rows[0].split(u'|').size(), 9);
    EXPECT_TRUE(futures::BuildCloseConfirmText(lines[0], false).contains(QStringLiteral("单    元：")));
    // The line has a serial, yet the nonzero code 5 makes the text open with the failure.
    lines[0].EntrustSerialNo = 7;
    EXPECT_TRUE(futures::BuildCloseResultText(lines[0], 5, QStringLiteral("拒绝"))
                    .startsWith(QStringLiteral("失败提示：拒绝[5]\r合约代码：IF2701   沪深300指数期货2701\r")));
}

// The quick-trade send: refusals first under the summary, "000000" rows left out, the
// accepted row's numbers in its order; the scheme's text and list.
TEST_F(FutureSend, SchemeOrdersAreSentAndListed)
{
    // The two orders differ in their contract alone, so the refusal of IF2703 can be told from the
    // acceptance of IF2701 by the report code only.
    orders::TFUTURE_ENTRUST a = Order("V", 2), b = Order("V", 2);
    b.vc_report_code = QStringLiteral("IF2703");
    Answer({{0, "", 971, "V", 2, "IF2701", 2100000}, {6, "超出限额", 0, "V", 2, "IF2703"}, {0, "", 0, "V", 0, "000000"}});
    // An entry from before the call shows that the routine replaces the list rather than adding to
    // it.
    QStringList lines{QStringLiteral("old")};
    // A partly accepted send counts as not successful. The list holds the summary, one refusal and
    // one acceptance; the "000000" row is neither listed nor counted.
    EXPECT_FALSE(futures::SubmitFutureEntrusts({&a, &b}, lines, 0));
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("[委托部分成功] 委托下达部分成功，共1笔成功，共1笔失败。"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("[委托失败] IF2703 "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" 错误信息:[6]超出限额"))) << lines[1].toStdString();
    // The amount is the answer row's en_balance, 3500 * 300 * 2 = 2,100,000.
    EXPECT_TRUE(lines[2].contains(QStringLiteral(" 委托数量:2 委托金额:2,100,000.00 账户:"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" 委托序号:971")));
    EXPECT_EQ(a.l_entrust_serial_no, 971);
    EXPECT_EQ(b.l_entrust_serial_no, 0);

    // With its "000000" row left out this answer accepts nothing, so a single failure line
    // remains.
    Answer({{0, "", 0, "V", 0, "000000"}});
    EXPECT_FALSE(futures::SubmitFutureEntrusts({&a}, lines, 0));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[委托失败] ")));
    Fail();
    EXPECT_FALSE(futures::SubmitFutureEntrusts({&a}, lines, 0));
    // A failed call leaves just its own text, again in place of the earlier lines.
    EXPECT_EQ(lines, QStringList{QStringLiteral("[委托失败](9)柜台未连接")});
    // An empty order list is no success either.
    EXPECT_FALSE(futures::SubmitFutureEntrusts({}, lines, 1));

    orders::TFUTURE_ENTRUST c = Order("V", 2);
    c.l_autotrade_no = 12;
    const QString text = futures::MakeSimpleConfirm({&c, &c, &c});
    EXPECT_TRUE(text.contains(QStringLiteral("方    案：12"))) << text.toStdString();
    // Orders that are alike are folded into one text, as lots for each order times the number of
    // orders.
    EXPECT_TRUE(text.contains(QStringLiteral("委托数量：2 * 3"))) << text.toStdString();
    // Price times lots times orders, 3500 * 2 * 3 = 21,000; the contract multiplier of 300 does
    // not enter this figure.
    EXPECT_TRUE(text.contains(QStringLiteral("委托金额：21,000.00"))) << text.toStdString();
    int buys = 0, sells = 0;
    orders::TFUTURE_ENTRUST w = Order("W", 1), x = Order("X", 1);
    SetAccountMode(1);
    const QStringList rows = futures::BuildSubmitConfirmRows({&c, &w, &x}, buys, sells);
    EXPECT_EQ(buys, 2) << "V and W are the long side";
    // X is the one order on the short side, so three orders split into 2 and 1.
    EXPECT_EQ(sells, 1);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].split(u'|').size(), 6);
}

// The desks' routine lists an all-withdrawn run of units with the account column left, as the
// unit's (the entrust views' service stands it right).
TEST_F(FutureSend, AnAllWithdrawnListOfUnitsStandsTheAccountLeft)
{
    // Scripted by hand because the withdrawal service answers with fields of its own, not with
    // those Answer writes.
    bo_.office().loadScript(R"({"services": {"svc_ftr_wd": {"reply": {"datasets": [{
        "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 255},
                   {"name": "l_entrust_serial_no", "type": "I"}, {"name": "i_inner_wd", "type": "I"}],
        "rows": [[0, "", 981, 1], [0, "", 982, 1]]}]}}}})");
    // Mode 2 gives the list a unit column next to the account column, and both are compared below.
    SetAccountMode(2);
    std::vector<orders::RWithdrawItem> items(2);
    std::vector<orders::TFutureWithdrawInput> inputs(2);
    for (int i = 0; i < 2; ++i) {
        // The serial ties an input to its item and to the answer row, so it must be the same in
        // both lists.
        items[i].l_entrust_serial_no = inputs[i].l_entrust_serial_no = 981 + i;
        items[i].vc_report_code = QStringLiteral("IF2701");
        items[i].c_market_no = QStringLiteral("7");
        items[i].c_entrust_direction = QStringLiteral("V");
        items[i].l_entrust_amount = 1;
        items[i].l_fund_id = 3;
        items[i].l_asset_id = 31;
    }
    QString subTitle;
    QStringList alignments;
    // Two boxes follow each other: the confirmation, then the result list. The inner handler is
    // set before the confirmation is closed, because closing it lets the routine go on to the
    // list.
    testing_support::WhenModal([&](QWidget* confirm) {
        testing_support::WhenModal([&](QWidget* box) {
            auto* list = qobject_cast<TfrmErrorDlg*>(box);
            ASSERT_TRUE(list);
            subTitle = list->lblSecTitle->text();
            const QStandardItemModel* m = list->cdsListMsg;
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString title = m->headerData(c, Qt::Horizontal).toString();
                // Columns are found by title, not position. The mask strips the vertical bits from
                // the alignment so that the horizontal part can be compared with Qt::AlignLeft.
                if (title == u"账户" || title == u"单元")
                    alignments << title + QLatin1Char(':') +
                                      QString::number(m->index(0, c).data(Qt::TextAlignmentRole).toInt() &
                                                      Qt::AlignHorizontal_Mask);
            }
            testing_support::CloseBox(box);
        });
        testing_support::CloseBox(confirm);
    });
    // 1 means that every row was accepted; the mixed answers in the next tests give 3.
    EXPECT_EQ(futures::WithdrawFutureEntrusts(inputs, items, false), 1);
    EXPECT_EQ(subTitle, QStringLiteral("撤单下达成功，共2笔下达成功。"));
    EXPECT_EQ(alignments, (QStringList{QStringLiteral("账户:%1").arg(int(Qt::AlignLeft)),
                                       QStringLiteral("单元:%1").arg(int(Qt::AlignLeft))}));
}

// An answer row naming no entrust of the list is listed under its own serial with no contract,
// direction or account of another item, and writes into no item.
TEST_F(FutureSend, AWithdrawalRowNamingNoItemShowsOnlyItsSerial)
{
    // Serial 777 belongs to no item and is refused, while 981, the only item, is accepted.
    bo_.office().loadScript(R"({"services": {"svc_ftr_wd": {"reply": {"datasets": [{
        "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 255},
                   {"name": "l_entrust_serial_no", "type": "I"}, {"name": "i_inner_wd", "type": "I"}],
        "rows": [[5, "无此委托", 777, 0], [0, "", 981, 1]]}]}}}})");
    std::vector<orders::RWithdrawItem> items(1);
    items[0].l_entrust_serial_no = 981;
    items[0].vc_report_code = QStringLiteral("IF2701");
    items[0].c_market_no = QStringLiteral("7");
    items[0].c_entrust_direction = QStringLiteral("V");
    items[0].l_entrust_amount = 1;
    items[0].l_fund_id = 3;
    items[0].l_asset_id = 31;
    std::vector<orders::TFutureWithdrawInput> inputs(1);
    inputs[0].l_entrust_serial_no = 981;
    QList<QStringList> listed;
    testing_support::WhenModal([&](QWidget* confirm) {
        testing_support::WhenModal([&](QWidget* box) {
            auto* list = qobject_cast<TfrmErrorDlg*>(box);
            ASSERT_TRUE(list);
            for (int r = 0; r < list->cdsListMsg->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < list->cdsListMsg->columnCount(); ++c)
                    cells << list->cdsListMsg->index(r, c).data().toString();
                listed << cells;
            }
            testing_support::CloseBox(box);
        });
        testing_support::CloseBox(confirm);
    });
    // The unmatched refusal still counts, which makes the outcome mixed although the one item was
    // withdrawn.
    EXPECT_EQ(futures::WithdrawFutureEntrusts(inputs, items, true), 3);
    // Looks the row up by its serial cell, so the test does not depend on where the row stands in
    // the list.
    const auto row = std::find_if(listed.begin(), listed.end(),
                                  [](const QStringList& r) { return r.value(3) == QLatin1String("777"); });
    // Has to stop the test on a miss, since the lines below dereference the iterator.
    ASSERT_NE(row, listed.end()) << listed.size() << " rows";
    EXPECT_EQ(row->mid(0, 3), (QStringList{QString(), QString(), QString()}));
    EXPECT_TRUE(row->value(4).startsWith(QStringLiteral("无此委托"))) << row->value(4).toStdString();
    EXPECT_TRUE(row->value(5).isEmpty()) << row->value(5).toStdString();
    // Code 5 of the unmatched row must not land in the only item there is.
    EXPECT_EQ(items[0].ErrorCode, 0);
    EXPECT_TRUE(items[0].ErrorText.isEmpty());
}

// WithdrawFutureEntrusts writes each answer into its item; one accepted and one refused give
// 3 and only the accepted one reaches the store.
TEST_F(FutureSend, WithdrawalsWriteTheirAnswersBack)
{
    bo_.office().loadScript(R"({"services": {"svc_ftr_wd": {"reply": {"datasets": [{
        "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 255},
                   {"name": "l_entrust_serial_no", "type": "I"}, {"name": "i_inner_wd", "type": "I"}],
        "rows": [[0, "", 981, 1], [4, "委托已成交", 982, 0]]}]}}}})");
    std::vector<orders::RWithdrawItem> items(2);
    std::vector<orders::TFutureWithdrawInput> inputs(2);
    for (int i = 0; i < 2; ++i) {
        items[size_t(i)].l_entrust_serial_no = 981 + i;
        items[size_t(i)].vc_report_code = QStringLiteral("IF2701");
        items[size_t(i)].c_market_no = QStringLiteral("7");
        items[size_t(i)].c_entrust_direction = QStringLiteral("V");
        items[size_t(i)].l_entrust_amount = 1;
        items[size_t(i)].l_fund_id = 3;
        items[size_t(i)].l_asset_id = 31;
        inputs[size_t(i)].l_entrust_serial_no = 981 + i;
    }
    // firstColumn collects the serials from column 3, followed by the title of column 0.
    QStringList seen, firstColumn;
    testing_support::WhenModal([&](QWidget* confirm) {
        seen << testing_support::BoxText(confirm);
        testing_support::WhenModal([&](QWidget* box) {
            auto* list = qobject_cast<TfrmErrorDlg*>(box);
            ASSERT_TRUE(list);
            seen << list->lblSecTitle->text();
            for (int r = 0; r < list->cdsListMsg->rowCount(); ++r)
                firstColumn << list->cdsListMsg->index(r, 3).data().toString();
            firstColumn << list->cdsListMsg->horizontalHeaderItem(0)->text();
            testing_support::CloseBox(box);
        });
        testing_support::CloseBox(confirm);
    });
    EXPECT_EQ(futures::WithdrawFutureEntrusts(inputs, items, true), 3);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("共撤销 2条"))) << seen[0].toStdString();
    EXPECT_EQ(seen[1], QStringLiteral("撤单下达部分失败，共1笔下达成功, 1笔下达失败。"));
    // the refused one first; the desks' routine names the contract
    EXPECT_EQ(firstColumn, (QStringList{QStringLiteral("982"), QStringLiteral("981"), QStringLiteral("合约代码")}));
    EXPECT_EQ(items[0].ErrorCode, 0);
    EXPECT_EQ(items[1].ErrorCode, 4);
    EXPECT_EQ(items[1].ErrorText, QStringLiteral("委托已成交"));
    // Withdrawals go to the store as kind 2 with amount 0, where entrusts go as kind 1 with their
    // lots.
    EXPECT_EQ(handed, QStringList{QStringLiteral("2:981:0")});

    // A failed call answers for none of them: the box tells it, the items keep what they held.
    bo_.office().loadScript(R"({"services": {"svc_ftr_wd": {"fail": {"code": 9, "text": "柜台未连接"}}}})");
    handed.clear();
    // Wipes what the refusal wrote, so that any value found after the failed call must come from
    // that call.
    items[1].ErrorCode = 0;
    items[1].ErrorText.clear();
    seen.clear();
    testing_support::WhenModal([&](QWidget* confirm) {
        testing_support::WhenModal([&](QWidget* box) {
            seen << testing_support::BoxText(box);
            testing_support::CloseBox(box);
        });
        testing_support::CloseBox(confirm);
    });
    // The same routine gives 2 when the call fails, as the close does.
    EXPECT_EQ(futures::WithdrawFutureEntrusts(inputs, items, true), 2);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("下达股指期货委托撤单失败:"))) << seen[0].toStdString();
    for (const orders::RWithdrawItem& item : items) {
        EXPECT_EQ(item.ErrorCode, 0) << item.l_entrust_serial_no;
        EXPECT_TRUE(item.ErrorText.isEmpty()) << item.l_entrust_serial_no;
    }
    EXPECT_TRUE(handed.isEmpty());
}

}  // namespace
