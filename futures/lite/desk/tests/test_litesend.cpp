// "确定" on the compact desk's ordinary tickets over lina's demo desk: the intelligent split,
// Shanghai's close by day, the shortfall rule of system parameter 70008, the records the back
// office takes, the reset after a send and its first focus, the trials, and the horizontal
// row's wrap by screen width.

#include "framework/data/common/kwpublic.h"
#include "framework/ui/forms/kwutils.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "futures/lite/desk/tests/liteticketdesk.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::BoxText;
using testing_support::CloseBox;
using testing_support::WhenModal;

// ---- rules without a form --------------------------------------------------------------------

QString Items(const std::vector<liteticket::TSplitItem>& Items)
{
    QStringList out;
    // In here the name means the parameter, not the function. Fifteen digits are enough to print
    // 3.0000000001 in full, so a result of "W3/0" proves that the item holds exactly the closable
    // 3 and no remainder.
    for (const liteticket::TSplitItem& i : Items)
        out << i.Letter + QString::number(i.Amount, 'g', 15) + QLatin1Char('/') + i.CloseType;
    return out.join(QLatin1Char(' '));
}

// A sell first closes longs (W) and opens the rest as shorts (X); a buy first closes shorts (Y)
// and opens the rest as longs (V). Selling 10 with 3 long gives W3 and X7. The number after the
// slash is the close type: 0 for openings and for the markets "4" and "9", while closes on "3" get
// 2, or 1 with both settings on. A negative closable counts as none, and no side gives no items.
TEST(LiteSendRules, SplitBySideClosableAmountAndMarket)
{
    const struct {
        const char* side;
        double amount, longs, shorts;
        const char* market;
        bool set2, preToday;
        const char* items;
    } cases[] = {
        {"2", 10, 3, 0, "4", false, false, "W3/0 X7/0"},
        {"1", 2, 0, 5, "3", false, false, "Y2/2"},
        {"1", 2, 0, 5, "3", true, true, "Y2/1"},
        {"1", 7, 0, 0, "3", false, false, "V7/0"},
        {"1", 10, 0, 3, "3", true, false, "Y3/2 V7/0"},
        {"2", 3, 3, 0, "9", false, false, "W3/0"},  // not above the closable: one close
        {"2", 3.0000000001, 3, 0, "9", false, false, "W3/0"},
        {"2", 4, -1, 0, "3", false, false, "X4/0"},
        {"", 4, 3, 3, "3", false, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Items(liteticket::SplitOrder(QLatin1String(c.side), c.amount, c.longs, c.shorts, QLatin1String(c.market),
                                               c.set2, c.preToday)),
                  QLatin1String(c.items))
            << c.side << " " << c.amount << " on " << c.market;
}

TEST(LiteSendRules, ClosableByDayBySettingsKeyAndSide)
{
    orders::TFutureEntrust o;
    // 5 long with 2 from earlier days leaves 3 closable as today's. The 4 short are all from
    // earlier days, so today's short part is 0 and closing even 1 of it is too much.
    o.LongAmount = 5;
    o.YesLongAmount = 2;
    o.ShortAmount = 4;
    o.YesShortAmount = 4;
    const struct {
        bool set2, preToday;
        const char* key;
        bool sell;
        double amount;
        // The code that goes with the order and the expected message, where an empty one means
        // that the amount fits. With both settings off, "J" is held to today's part and "P" to the
        // earlier one; with set2 on, the listed closes are held to the whole side.
        const char *code, *shortfall;
    } cases[] = {
        {false, false, "J", true, 4, "3", "委托数量大于今多头可平数量[3]"},
        {false, false, "J", true, 3, "3", ""},
        {false, false, "J", false, 1, "3", "委托数量大于今空头可平数量[0]"},
        {false, false, "P", true, 3, "4", "委托数量大于昨多头可平数量[2]"},
        {false, false, "P", false, 4, "4", ""},
        {true, false, "J", true, 6, "1", "委托数量大于多头可平数量[5]"},
        {true, false, "P", false, 5, "2", "委托数量大于空头可平数量[4]"},
        {true, true, "P", true, 5, "1", ""},
        {true, true, "J", true, 9, "x", ""},   // no row: unchanged, unchecked
        {false, true, "P", true, 9, "x", ""},  // "chkPreToday" alone
        {false, false, "K", true, 9, "x", ""},
    };
    for (const auto& c : cases) {
        // The side goes in as two opposite flags. The last argument is the close type to fall back
        // on: where no rule matches, "x" comes back untouched and nothing is checked, even for an
        // amount of 9.
        const liteticket::TByDay d = liteticket::ClosableByDay(c.set2, c.preToday, QLatin1String(c.key), c.sell, !c.sell,
                                                               c.amount, o, QStringLiteral("x"));
        EXPECT_EQ(d.CloseType, QLatin1String(c.code)) << c.set2 << c.preToday << c.key;
        // Compares the first shortfall's head alone. The head has no closing punctuation; the
        // ticket adds it when it puts the text in a box.
        EXPECT_EQ(d.Shortfalls.empty() ? QString() : d.Shortfalls.front().Head, QString::fromUtf8(c.shortfall))
            << c.set2 << c.preToday << c.key << c.sell << c.amount;
    }
    // Exact: a hair above the today part is short.
    EXPECT_EQ(
        liteticket::ClosableByDay(false, false, QStringLiteral("J"), true, false, 3.0000001, o, QString()).Shortfalls.size(),
        1u);
}

TEST(LiteSendRules, ShortfallsInTheirOrder)
{
    orders::TFutureEntrust o;
    // 5 lots can be closed on the long side, none on the short side, and 100 is free for margin.
    // The amounts and deposits of the cases lie just on or just above these numbers.
    o.LongAmount = 5;
    o.ShortAmount = 0;
    o.UsableDeposit = 100;
    const struct {
        const char* letter;
        double amount, deposit;
        // Off skips the closable check, so W 6 against 5 long passes. The margin does not matter
        // for a close either: Y 1 passes with a deposit of 1000 against 100.
        bool closeChecked;
        const char* heads;  // "M" the margin's
    } cases[] = {{"W", 6, 0, true, "委托数量大于多头可平数量[5]"},
                 {"W", 6, 0, false, ""},
                 {"W", 5, 0, true, ""},
                 {"Y", 1, 0, true, "委托数量大于空头可平数量[0]"},
                 {"V", 1, 100.01, true, "M"},
                 {"V", 1, 100.000001, true, ""},  // within the tolerance
                 {"X", 1, 100, true, ""},
                 {"X", 1, 0, true, ""},
                 {"Y", 1, 1000, false, ""}};
    for (const auto& c : cases) {
        // Collected in the order returned and joined, so a case fails on an extra shortfall as
        // well as on a missing one. No shortfall gives the empty string.
        QStringList heads;
        for (const liteticket::TShortfall& s :
             liteticket::Shortfalls(QLatin1String(c.letter), c.amount, o, c.deposit, c.closeChecked))
            heads << (s.Margin ? QStringLiteral("M") : s.Head);
        EXPECT_EQ(heads.join(QLatin1Char('|')), QString::fromUtf8(c.heads)) << c.letter << c.amount << c.deposit;
    }
}

TEST(LiteSendRules, HorizontalRowWrapsByScreenWidth)
{
    // The order within the list matters: the inputs that wrap are taken from its end. At width
    // 1280 these eight push EntrustAmount to the second row, and with Remark added both go down.
    const QStringList eight{"InvestType", "Fund",      "Asset",        "StockCode",
                            "EntrustDir", "CloseType", "EntrustPrice", "EntrustAmount"};
    const QStringList six{"StockCode", "EntrustDir", "CloseType", "EntrustPrice", "EntrustAmount", "InvestType"};
    QStringList nine = eight;
    nine << QStringLiteral("Remark");
    QStringList ten = nine;
    ten.prepend(QStringLiteral("X"));
    // Drops the first entry, InvestType, and keeps the other seven in order. Seven fit in one
    // strip at 1280 and at 1920 alike.
    QStringList seven = eight.mid(1);
    const struct {
        int width;
        QStringList visible;
        // The height of the strip: 60 for one row, 90 for two. Ten inputs also get 90, though the
        // plan then names none for the second row, so an empty list does not by itself mean a
        // single row.
        int strip;
        QStringList second;
        // True in a single case, the eight inputs on the 1920 screen: there they still fit in one
        // row, but only when that row is aligned to the right.
        bool right;
    } cases[] = {{1280, seven, 60, {}, false},
                 {1280, six, 60, {}, false},
                 {1280, eight, 90, {"EntrustAmount"}, false},
                 {1280, nine, 90, {"EntrustAmount", "Remark"}, false},
                 {1280, ten, 90, {}, false},
                 {1920, eight, 60, {}, true},
                 {1920, seven, 60, {}, false},
                 {1920, nine, 90, {"Remark"}, false},
                 {1281, ten, 90, {}, false}};
    for (const auto& c : cases) {
        const liteticket::THorizontalPlan p = liteticket::PlanHorizontalInputs(c.width, c.visible);
        EXPECT_EQ(p.Strip, c.strip) << c.width << " x " << c.visible.size();
        EXPECT_EQ(p.SecondRow, c.second) << c.width << " x " << c.visible.size();
        EXPECT_EQ(p.RightAligned, c.right) << c.width << " x " << c.visible.size();
    }
}

// ---- the tickets over the demo desk ----------------------------------------------------------

class LiteSend : public LiteTicket {
protected:
    // Call it before Open; the tests here store a setting first and then open the ticket that has
    // to show it.
    void Set(const char* Key, const char* Value)
    {
        SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QLatin1String(Key), QLatin1String(Value));
    }
    void SetShortfallRule(const char* Value)
    {
        // Writes the system parameter that decides what happens when an amount is larger than what
        // can be closed. Like Set, it is called before the ticket opens.
        Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (70008, '%1')")
                 .arg(QLatin1String(Value)),
             QStringLiteral("tsysparameter"));
    }
    // lina's futures orders of today: "letter amount close launch" each, oldest first.
    QStringList Entrusts(qint64* Batches = nullptr)
    {
        Database& db = bo_.office().database();
        auto lock = db.lock();
        // Takes operator 3 on the three futures markets and only orders newer than the serial
        // noted in SetUp, so the demo desk's own orders stay out. A missing close type is read as
        // empty text, which keeps the four-part form of each line.
        Statement s = db.prepare(
            QStringLiteral("select c_entrust_direction, l_entrust_amount, coalesce(c_close_type, ''), c_launch_flag, "
                           "l_batch_serial_no from tentrusts where l_operator_no = 3 and c_market_no in ('3', '4', '9') "
                           "and l_entrust_serial_no > ?1 order by l_entrust_serial_no"));
        s.bind(1, before_);
        QStringList out;
        QSet<qint64> batches;
        while (s.step()) {
            // The last two texts are put in by one arg call, so a percent sign in the first of
            // them cannot be taken for a place still to be filled.
            out << QStringLiteral("%1 %2 %3 %4").arg(s.text(0)).arg(s.integer(1)).arg(s.text(2), s.text(3));
            batches.insert(s.integer(4));
        }
        // The number of different batch serials shows whether several orders went out in one call.
        // Callers that do not need it pass nothing.
        if (Batches)
            *Batches = batches.size();
        return out;
    }
    void SetUp() override
    {
        // The base must come first, since it sets up the back office whose database is asked next.
        LiteTicket::SetUp();
        Database& db = bo_.office().database();
        auto lock = db.lock();
        // The highest serial before the test acts, or 0 for an empty table. Orders are told apart
        // by being above it, so a test may delete seeded orders afterwards without changing the
        // result.
        before_ = db.scalar(QStringLiteral("select coalesce(max(l_entrust_serial_no), 0) from tentrusts")).toLongLong();
    }
    // The contract, side and key checked, the amount left: ready for "确定".
    QStringList Prepare(const char* InterCode, const char* Side, const char* Key, const char* Amount)
    {
        // Contract, side, key, price and amount are entered in that order, since the later checks
        // build on the earlier values. The boxes of all the steps are gathered, and callers expect
        // none before they go on to press.
        QStringList boxes = Enter(QLatin1String(InterCode));
        boxes << RefuseBoxesDuring([&] {
            ticket->DirectionPicker->SetValue(QLatin1String(Side));
            // The earlier check result is dropped so that Validate runs on the value just set, as
            // it would when the user leaves the field.
            ticket->DirectionPicker->ResetValidation();
            ticket->DirectionPicker->Validate();
            // With the intelligent split the open/close picker is hidden and the ticket works out
            // the close part itself. The Key argument is then ignored, though callers still have
            // to pass one.
            if (ticket->OpenClosePicker->isVisibleTo(ticket.get())) {
                ticket->OpenClosePicker->SetValue(QLatin1String(Key));
                ticket->OpenClosePicker->ResetValidation();
                ticket->OpenClosePicker->Validate();
            }
        });
        // On the tick: the feed's book is not.
        boxes << Leave(ticket->edtEntrustPrice, QLatin1String(InterCode) == QLatin1String("CU2703SQ")
                                                    ? QStringLiteral("72300")
                                                    : QStringLiteral("2890"));
        // The amount is left last, when price, side and key are already known to its check.
        boxes << Leave(ticket->edtEntrustAmount, QLatin1String(Amount));
        return boxes;
    }
    QStringList Press()
    {
        // Boxes are refused, and that includes a confirmation before sending. With chkKPCSecond
        // on, this press can therefore not lead to an order.
        return RefuseBoxesDuring([&] { ticket->btnYes->click(); });
    }
    qint64 before_ = 0;
};

TEST_F(LiteSend, LinaBuysOneToOpenAndTheTicketStartsAgain)
{
    ASSERT_TRUE(Open().isEmpty());
    const QStringList ready = Prepare("CU2703SQ", "1", "K", "1");
    ASSERT_TRUE(ready.isEmpty()) << Joined(ready).toStdString();
    // The letter is not typed anywhere: it comes from side "1" and key "K" together. The order
    // record below carries the same V.
    ASSERT_EQ(ticket->Order.EntrustDirection, QStringLiteral("V"));
    const QStringList boxes = Press();
    EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    EXPECT_EQ(Entrusts(), QStringList{QStringLiteral("V 1 0 F")});
    // Reset: the contract and amount gone, the next order starts at the contract.
    EXPECT_TRUE(ticket->ContractBox->GetInterCode().isEmpty());
    EXPECT_FALSE(ticket->Valid.StockCodeValid);
    EXPECT_EQ(ticket->edtEntrustAmount->GetAsInteger(), 0);
    EXPECT_TRUE(ticket->btnYes->isEnabled());
    // A send that went through leaves no split list behind. After a press stopped by a warning the
    // list stays, which the trial test at the end makes use of.
    EXPECT_TRUE(ticket->SplitOrders().empty());
}

// The ticket as the windows outside the desk embed it: their holdings wired, their launch flag.
TEST_F(LiteSend, TheEmbeddedTicketClosesAHoldingRowWithItsFieldsLockedAndTheWindowsLaunchFlag)
{
    QStringList boxes = RefuseBoxesDuring([&] {
        ticket = std::make_unique<TfrmFutureSingleEntrustLite>(nullptr, false);
        ticket->SetTrendForm(panel.get());
        // The flag that has to turn up as the last part of the order's line. The desk's own
        // tickets send "F", so "N" shows that the embedding window's flag was used.
        ticket->SetLaunchFlag(QStringLiteral("N"));
        ticket->resize(420, 640);
        ticket->show();
        QApplication::processEvents();
    });
    ASSERT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    RStockHoldData row;
    row.c_invest_type = ticket->InvestType->GetValue();
    row.l_asset_id = ticket->UnitPicker->GetValue().toInt();
    row.vc_inter_code = QStringLiteral("CU2703SQ");
    row.c_market_no = QStringLiteral("3");
    row.c_position_flag = QStringLiteral("1");
    // One lot available, so the fill proposes closing 1 and today's or earlier part of her 3 lots
    // is not exceeded by it.
    row.l_available_amount = 1;
    row.en_last_price = 72300;
    row.en_buy_price1 = 72290;
    row.en_sale_price1 = 72310;
    row.l_buy_amount1 = 5;
    row.l_sale_amount1 = 6;
    row.en_uplimited_price = 75910;
    row.en_downlimited_price = 68680;
    row.en_pre_price = 72300;
    boxes = RefuseBoxesDuring([&] { ticket->FillFromHoldingRow(nullptr, row); });
    ASSERT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString() << " at " << ticket->edtEntrustPrice->GetAsFloat();
    for (QWidget* w : {static_cast<QWidget*>(ticket->UnitPicker), static_cast<QWidget*>(ticket->ContractBox),
                       static_cast<QWidget*>(ticket->DirectionPicker), static_cast<QWidget*>(ticket->OpenClosePicker)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Price and amount are entered and left once more, so their own checks have run, without a
    // message, before the order is pressed.
    boxes = Leave(ticket->edtEntrustPrice, QStringLiteral("72300"));
    boxes << Leave(ticket->edtEntrustAmount, QStringLiteral("1"));
    ASSERT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    boxes = Press();
    EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    const QStringList sent = Entrusts();
    ASSERT_EQ(sent.size(), 1) << sent.join(QLatin1Char('|')).toStdString();
    // Letter and amount are compared at the start and the launch flag at the end. The close type
    // in between is left open.
    EXPECT_TRUE(sent.front().startsWith(QLatin1String("W 1 "))) << sent.front().toStdString();
    EXPECT_TRUE(sent.front().endsWith(QLatin1String(" N"))) << sent.front().toStdString();
    // The locks outlive the send: the next row of this contract is one click away.
    EXPECT_FALSE(ticket->ContractBox->isEnabled());
    EXPECT_EQ(ticket->ContractBox->GetInterCode(), QStringLiteral("CU2703SQ"));
}

TEST_F(LiteSend, IntelligentSellClosesWhatIsLongAndOpensTheRestInOneCall)
{
    // all of her three CU2703 lots free: the seeded close the modify window works on is gone
    bo_.exec(QStringLiteral("delete from tentrusts where l_entrust_serial_no = 12522"));
    Set("chkIntelligentKP", "1");
    ASSERT_TRUE(Open().isEmpty());
    EXPECT_TRUE(ticket->OpenClosePicker->isHidden());
    // 4 against her 3 long lots: more than can be closed, so the order has to split into a close
    // of 3 and an opening of 1. The key "K" has no effect, because its picker is hidden.
    const QStringList ready = Prepare("CU2703SQ", "2", "K", "4");
    ASSERT_TRUE(ready.isEmpty()) << Joined(ready).toStdString();
    const QStringList boxes = Press();
    EXPECT_TRUE(boxes.isEmpty()) << Joined(boxes).toStdString();
    qint64 batches = 0;
    // Shanghai: the close goes out as close type "2" (neither close setting on).
    EXPECT_EQ(Entrusts(&batches), (QStringList{QStringLiteral("W 3 2 F"), QStringLiteral("X 1 0 F")}));
    EXPECT_EQ(batches, 1) << "one call";
}

TEST_F(LiteSend, IntelligentOrdersAreConfirmedAsSmartOrdersInOneGrid)
{
    bo_.exec(QStringLiteral("delete from tentrusts where l_entrust_serial_no = 12522"));
    Set("chkIntelligentKP", "1");
    // Turns on the question before sending. Press refuses it, so this test sees the text of the
    // confirmation and no order follows.
    Set("chkKPCSecond", "1");
    ASSERT_TRUE(Open().isEmpty());
    const QStringList ready = Prepare("CU2703SQ", "2", "K", "4");
    ASSERT_TRUE(ready.isEmpty()) << Joined(ready).toStdString();
    // The close and the opening part, refused at the confirmation.
    const QStringList boxes = Press();
    // Exactly one box for two orders: the close of 3 and the opening of 1 are put to the user
    // together, and refusing it stops both.
    ASSERT_EQ(boxes.size(), 1) << Joined(boxes).toStdString();
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("智能开平委托提示"))) << boxes.front().toStdString();
    EXPECT_TRUE(Entrusts().isEmpty());
}

TEST_F(LiteSend, IntelligentModeWithoutASideSaysSoAndSendsNothing)
{
    Set("chkIntelligentKP", "1");
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Enter(QStringLiteral("CU2703SQ")).isEmpty());
    ticket->DirectionPicker->SetValue(QString());
    ticket->edtEntrustAmount->SetValue(QStringLiteral("2"));
    // The handler is called directly, because click() does nothing on a disabled button and the
    // message about the missing side would then not be tested for certain.
    EXPECT_EQ(Joined(RefuseBoxesDuring([&] { ticket->btnYesClick(); })), QStringLiteral("请输入买卖方向。"));
    EXPECT_TRUE(Entrusts().isEmpty());
}

// A sell-to-close of M2705 that lina does not hold, by parameter 70008.
struct ShortfallCase {
    const char* parameter;
    const char* box;  // first line of the first box
    // True when the ticket's own check lets the order through, so the box that comes up is the
    // back office's answer and not the ticket's.
    bool reachesOffice;
};

class ShortfallRule : public LiteSend, public ::testing::WithParamInterface<ShortfallCase> { };

// "1" asks whether to go on, and the refused question ends it; "0" and "2" stop with a plain
// message; "3" skips the check and leaves the refusal to the back office. None of the four ends in
// an order, so the first box is what tells them apart.
TEST_P(ShortfallRule, AsksStopsOrSkips)
{
    const ShortfallCase& c = GetParam();
    SetShortfallRule(c.parameter);
    ASSERT_TRUE(Open().isEmpty());
    const QStringList ready = Prepare("M2705DS", "2", "P", "1");
    ASSERT_TRUE(ready.isEmpty()) << Joined(ready).toStdString();
    ASSERT_EQ(ticket->Order.EntrustDirection, QStringLiteral("W"));
    const QStringList boxes = Press();
    ASSERT_FALSE(boxes.isEmpty());
    // For the skipped check the text of the refusal is not fixed here. It must merely not be the
    // ticket's own shortfall message.
    if (c.reachesOffice)
        EXPECT_FALSE(First(boxes.front()).startsWith(QStringLiteral("委托数量大于"))) << Joined(boxes).toStdString();
    else
        EXPECT_EQ(First(boxes.front()), QString::fromUtf8(c.box));
    // The back office refuses a close of nothing: no order either way.
    EXPECT_TRUE(Entrusts().isEmpty());
    // Not accepted: the inputs stay as typed.
    EXPECT_EQ(ticket->ContractBox->GetInterCode(), QStringLiteral("M2705DS"));
    EXPECT_EQ(ticket->edtEntrustAmount->GetAsInteger(), 1);
}

INSTANTIATE_TEST_SUITE_P(LiteSend, ShortfallRule,
                         ::testing::Values(ShortfallCase{"1", "委托数量大于多头可平数量[0]。是否继续下达？", false},
                                           ShortfallCase{"0", "委托数量大于多头可平数量[0]。", false},
                                           ShortfallCase{"2", "委托数量大于多头可平数量[0]。", false},
                                           ShortfallCase{"3", "", true}));

TEST_F(LiteSend, ShanghaiCloseTodayIsCheckedAgainstTodaysPart)
{
    ASSERT_TRUE(Open().isEmpty());
    const QStringList ready = Prepare("CU2703SQ", "2", "J", "2");
    ASSERT_TRUE(ready.isEmpty()) << Joined(ready).toStdString();
    // 3 long, 2 of them from earlier days: 1 closes today.
    EXPECT_EQ(Joined(Press()), QStringLiteral("委托数量大于今多头可平数量[1]。"));
    // The close type was already worked out for the refused press: "J" with neither close setting
    // on gives "3", the code for today's lots.
    EXPECT_EQ(ticket->CloseTypeCode(), QStringLiteral("3"));
    EXPECT_TRUE(Entrusts().isEmpty());
    // The refused press left the inputs in place, so lowering the amount to the 1 lot of today is
    // enough for the second press to go through.
    ticket->edtEntrustAmount->SetValue(QStringLiteral("1"));
    EXPECT_TRUE(Press().isEmpty());
    EXPECT_EQ(Entrusts(), QStringList{QStringLiteral("W 1 3 F")});
}

TEST_F(LiteSend, TheHorizontalTicketAsksOnceWhileItsSendWaits)
{
    ActAs(QStringLiteral("2"));
    QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/2")));
    Exec(QStringLiteral("delete from tasset where l_asset_id between 703 and 709"), QStringLiteral("tasset"));
    SetOperatorParam(QStringLiteral("FutureEntrsut_Param"), QStringLiteral("chkKPCSecond"), QStringLiteral("1"));
    // Comes after the changes above and before Open, so that the ticket starts from the changed
    // tables and not from those loaded for the earlier operator.
    RefreshMemStore(kTables);
    ASSERT_TRUE(Open<TfrmFutureSingleHorizontal>().isEmpty());
    int sent = 0;
    // The fixture holds the ticket by its base class, and this callback belongs to the horizontal
    // one. The cast is right only because Open has just created that very type.
    static_cast<TfrmFutureSingleHorizontal*>(ticket.get())->OnEntrustSent = [&sent] { ++sent; };
    QStringList ready = Enter(QStringLiteral("RB2705SQ"));
    ready << RefuseBoxesDuring([&] {
        ticket->OpenClosePicker->SetValue(QStringLiteral("K"));
        ticket->OpenClosePicker->ResetValidation();
        ticket->OpenClosePicker->Validate();
    });
    ready << Leave(ticket->edtEntrustAmount, QStringLiteral("1"));
    ASSERT_TRUE(ready.isEmpty()) << Joined(ready).toStdString();
    // The confirmation is open: a second press then is no second order.
    bool disabled = false;
    // Has to be set up before the click: the click does not return until the confirmation is
    // closed, so the second press can only be made from in here.
    WhenModal([&](QWidget* box) {
        EXPECT_TRUE(ticket->Sending());
        disabled = !ticket->btnYes->isEnabled();
        // Calls the handler itself. A click on the button would do nothing while it is disabled,
        // and the ticket's own guard against a second send would not be reached.
        ticket->btnYesClick();
        CloseBox(box);
    });
    ticket->btnYes->click();
    EXPECT_TRUE(disabled);
    EXPECT_EQ(sent, 1);
    Database& db = bo_.office().database();
    auto lock = db.lock();
    // Counted with its own query, because Entrusts looks at operator 3 and this order belongs to
    // operator 2.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tentrusts where l_operator_no = 2 and vc_inter_code = "
                                       "'RB2705SQ' and l_entrust_serial_no > ?1"),
                        {before_})
                  .toInt(),
              1);
}

// The reset by locks and settings: what stays and where the caret goes.
struct ResetCase {
    const char* what;
    // Locks the direction and open/close along with the contract, so the price and the amount are
    // the first inputs left free.
    bool lockContract;
    const char* inputOrder;
    const char* keepMarket;  // chkNotResetPriceType
    // Puts the ticket into a market order before the reset. It survives only together with
    // keepMarket "1"; with "0" the ticket goes back to a limit price.
    bool marketOrder;
    bool contractKept;
    const char* focus;  // object name of the focused input, "" unchanged
};

class TicketReset : public LiteSend, public ::testing::WithParamInterface<ResetCase> { };

TEST_P(TicketReset, KeepsTheLockedAndFocusesTheFirstFree)
{
    const ResetCase& c = GetParam();
    Set("bscInputOrder", c.inputOrder);
    Set("chkNotResetPriceType", c.keepMarket);
    ASSERT_TRUE(Open().isEmpty());
    ASSERT_TRUE(Enter(QStringLiteral("M2705DS")).isEmpty());
    // A market order is set up by hand as the ticket shows it: the button offers the way back to a
    // limit price, the price reads 0 and cannot be edited.
    if (c.marketOrder) {
        ticket->MarketButton->setText(QStringLiteral("限价"));
        ticket->edtEntrustPrice->SetValue(QStringLiteral("0"));
        ticket->edtEntrustPrice->setEnabled(false);
    }
    if (c.lockContract) {
        ticket->ContractBox->setEnabled(false);
        ticket->LockContract->setText(QStringLiteral("解锁"));
        ticket->DirectionPicker->setEnabled(false);
        ticket->OpenClosePicker->setEnabled(false);
    }
    // The investment type kept as it is: the chain starts at the contract.
    ticket->InvestType->setEnabled(false);
    // Needed for the input order "2" with a locked contract, where the reset must leave the caret
    // where it was.
    QWidget* focusedBefore = QApplication::focusWidget();
    ticket->edtEntrustAmount->SetValue(QStringLiteral("4"));
    // A label that does not exist gives "?", which matches neither expected text, so a renamed
    // label fails the check instead of crashing the test.
    const auto value = [&](int n) {
        auto* l = panel->findChild<QLabel*>(QStringLiteral("Lbl_Value%1").arg(n));
        return l ? l->text() : QStringLiteral("?");
    };
    // Marks two figures with known values. After the reset a dash means cleared and the old number
    // means kept, which could not be told apart if both had started as dashes.
    panel->SetInfoLabelItem(12, QString(), 1, Qt::red, 0, QStringLiteral("7"));
    panel->SetInfoLabelItem(16, QString(), 1, Qt::red, 0, QStringLiteral("5"));
    ticket->btnNo->click();
    QApplication::processEvents();
    // "可买数量" always back to its placeholder; the position figures only with the contract.
    EXPECT_EQ(value(12), QStringLiteral("——")) << c.what;
    EXPECT_EQ(value(16), c.contractKept ? QStringLiteral("5") : QStringLiteral("——")) << c.what;
    EXPECT_EQ(ticket->ContractBox->GetInterCode().isEmpty(), !c.contractKept) << c.what;
    EXPECT_EQ(ticket->edtEntrustAmount->GetAsInteger(), 0) << c.what;
    EXPECT_EQ(ticket->edtdeposit->GetValue(), QStringLiteral("0.00")) << c.what;
    // Both are needed: a market order on the ticket and the setting to keep it. The three checks
    // on button, price edit and price value follow from this one value.
    const bool kept = c.marketOrder && QLatin1String(c.keepMarket) == QLatin1String("1");
    EXPECT_EQ(ticket->MarketButton->text(), kept ? QStringLiteral("限价") : QStringLiteral("市价")) << c.what;
    EXPECT_EQ(ticket->edtEntrustPrice->isEnabled(), !kept) << c.what;
    // A kept market order keeps its price of 0; any other reset empties the price.
    EXPECT_EQ(ticket->edtEntrustPrice->GetValue().isEmpty(), !kept)
        << c.what << ": " << ticket->edtEntrustPrice->GetValue().toStdString();
    QWidget* f = QApplication::focusWidget();
    // An empty name is not looked up as a control. The caret must not have moved, and the case
    // ends here.
    if (!*c.focus) {
        EXPECT_EQ(f, focusedBefore) << c.what;
        return;
    }
    ASSERT_TRUE(f) << c.what;
    // Found by object name, since the focus usually rests on an editor inside the input. The check
    // below accepts the input itself or anything within it.
    QWidget* owner = ticket->findChild<QWidget*>(QLatin1String(c.focus));
    ASSERT_TRUE(owner) << c.focus;
    EXPECT_TRUE(f == owner || owner->isAncestorOf(f)) << c.what << ": " << f->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    LiteSend, TicketReset,
    ::testing::Values(ResetCase{"free contract", false, "0", "0", false, false, "bcStockCode"},
                      ResetCase{"locked, price first", true, "0", "0", false, true, "edtEntrustPrice"},
                      ResetCase{"locked, amount first", true, "1", "0", false, true, "edtEntrustAmount"},
                      ResetCase{"locked, another input order", true, "2", "0", false, true, ""},
                      ResetCase{"market order kept", false, "0", "1", true, false, "bcStockCode"},
                      ResetCase{"market order back to limit", false, "0", "0", true, false, "bcStockCode"}));

TEST_F(LiteSend, AmountFirstPutsTheAmountAboveThePriceAndBeforeItInTheTabOrder)
{
    // "1" puts the amount before the price. The same setting decides the layout, the tab order
    // and, in the reset cases above, where the caret goes.
    Set("bscInputOrder", "1");
    ASSERT_TRUE(Open().isEmpty());
    EXPECT_TRUE(ticket->AmountFirst());
    EXPECT_LT(ticket->edtEntrustAmount->y(), ticket->edtEntrustPrice->y());
    // Entering the amount checks nothing of the price.
    const QList<QWidget*> chain = TabOrderList(ticket.get());
    EXPECT_LT(chain.indexOf(ticket->edtEntrustAmount), chain.indexOf(ticket->edtEntrustPrice));
    EXPECT_TRUE(ticket->bcdtRemark->isHidden());
}

TEST_F(LiteSend, TrialButtonSaysPassAndTheWarningWindowOnlyCloses)
{
    ASSERT_TRUE(Open().isEmpty());
    const QStringList ready = Prepare("CU2703SQ", "1", "K", "1");
    ASSERT_TRUE(ready.isEmpty()) << Joined(ready).toStdString();
    EXPECT_EQ(Joined(RefuseBoxesDuring([&] { ticket->btnCheckRisk->click(); })), QStringLiteral("试算风险通过。"));
    // 3 held and 11 more: lina's unit warns above 10 lots; the window is view-only.
    ticket->edtEntrustAmount->SetValue(QStringLiteral("11"));
    // Starts as true, so the check also fails if no warning window comes up and the lambda never
    // runs.
    bool continueShown = true;
    WhenModal([&](QWidget* w) {
        const auto* go = w->findChild<QPushButton*>(QStringLiteral("btnOK"));
        const auto* cancel = w->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        // False only when both buttons are found, the one for going on is hidden and the other
        // reads as closing. A missing button counts as a failure.
        continueShown = !go || go->isVisible() || !cancel || cancel->text() != QStringLiteral("关闭");
        if (cancel)
            QTest::mouseClick(const_cast<QPushButton*>(cancel), Qt::LeftButton);
        else
            CloseBox(w);
    });
    ticket->btnCheckRisk->click();
    EXPECT_FALSE(continueShown);
    EXPECT_TRUE(Entrusts().isEmpty());
    // An empty amount is not tried at all.
    ticket->edtEntrustAmount->SetValue(QString());
    EXPECT_TRUE(RefuseBoxesDuring([&] { ticket->btnCheckRisk->click(); }).isEmpty());
}

TEST_F(LiteSend, IntelligentTrialTriesBothPartsAndAWarningStopsTheSend)
{
    // lina is also 2 lots short: a buy closes those first.
    bo_.exec(
        QStringLiteral("insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                       "c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                       "c_position_direction, c_position_flag, c_stock_type, l_begin_amount, l_current_amount, "
                       "l_usable_amount, en_current_cost, en_untransfered_invest) values (11299, 0, 3, 31, 311, "
                       "'CU2703SQ', '3', 'CU2703', 'S880100003', '0018', 'a', '2', '1', '0', 2, 2, 2, 0, 0)"));
    Set("chkIntelligentKP", "1");
    Set("chkRisk", "1");
    ASSERT_TRUE(Open().isEmpty());
    // 12 against the 2 short lots gives a close of 2 and an opening of 10. With the 3 already held
    // the long side reaches 13, above the 10 at which the unit warns.
    const QStringList ready = Prepare("CU2703SQ", "1", "K", "12");
    ASSERT_TRUE(ready.isEmpty()) << Joined(ready).toStdString();
    // Y 2 and V 10: the opening takes her long side to 13 lots.
    const QStringList boxes = Press();
    ASSERT_EQ(boxes.size(), 1) << Joined(boxes).toStdString();
    EXPECT_EQ(ticket->RiskWindowAnswer(), 1);
    EXPECT_TRUE(Entrusts().isEmpty());
    // The press was stopped by the warning, so the split list is still there for the trial. An
    // accepted send would have emptied it.
    EXPECT_EQ(Items(ticket->SplitOrders()), QStringLiteral("Y2/2 V10/0"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
    // The trial button tries the list the press left, and says it passes when nothing fires.
    ticket->edtEntrustAmount->SetValue(QStringLiteral("1"));
    // Changing the amount does not renew the list by itself here, so the split is run again. 1 is
    // less than the 2 lots short, so only a close is left and nothing opens.
    ticket->SplitSmartOrder();
    EXPECT_EQ(Items(ticket->SplitOrders()), QStringLiteral("Y1/2"));
    EXPECT_EQ(Joined(RefuseBoxesDuring([&] { ticket->btnCheckRisk->click(); })),
              QStringLiteral("试算风险通过,可以进行委托"));
}

}  // namespace
