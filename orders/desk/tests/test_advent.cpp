// Conditional orders: the record and its rules on their own, the record stored through the
// back office and read back by the pane, the pane's filter, commands and notices, and the entry
// form filled from an instruction and storing a take-profit order.

#include "orders/desk/uadvententrustset.h"
#include "orders/desk/uadvententrustshow.h"

#include "deskfixture.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/queries/formmaininstrquery.h"
#include "testing/modal.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

using orders::TIN_ADVENT;
namespace adv = orders::advent;
namespace form = orders::adventform;

// ---- the record -----------------------------------------------------------------------------

TEST(AdventRecord, TravelsWithEveryPropertyInOrderAndItsLetterCase)
{
    // The names are read from the class's static description, without a record in hand. What is
    // pinned is the order and spelling of the columns as they travel, so moving, adding or
    // renaming a property breaks this test.
    const TKwRecordInfo& info = TIN_ADVENT::StaticRecordInfo();
    QStringList names;
    for (int i = 0; i < info.PropCount(); ++i)
        names << QString::fromLatin1(info.Prop(i).Name);
    // The count is asserted rather than expected because first(), at(29) and last() below need a
    // list that is long enough.
    ASSERT_EQ(names.size(), 41);
    EXPECT_EQ(names.first(), QStringLiteral("l_date"));
    // QString compares with letter case, so the capitals in Id, Direction and Step are part of
    // what is checked here.
    EXPECT_EQ(names.at(13), QStringLiteral("vc_stockholder_Id"));
    EXPECT_EQ(names.at(18), QStringLiteral("c_entrust_Direction"));
    EXPECT_EQ(names.at(29), QStringLiteral("en_price_Step"));
    EXPECT_EQ(names.last(), QStringLiteral("l_company_no"));
}

// QuoteTextMembers changes the record in place and chooses by member: report code, interval and
// price mode become SQL literals, while market number and direction stay as they are.
TEST(AdventRecord, TextsTravelQuotedAndCodesBare)
{
    TIN_ADVENT r;
    // The apostrophe shows both halves of the quoting. 60'0000 gets outer quotes and its own
    // apostrophe doubled, giving '60''0000', and Unquoted has to undo both to return 60'0000.
    r.vc_report_code = QStringLiteral("60'0000");
    r.vc_time_interval = QStringLiteral("30,10");
    r.c_price_mode = QStringLiteral("N");
    r.c_market_no = QStringLiteral("1");
    r.c_entrust_Direction = QStringLiteral("2");
    adv::QuoteTextMembers(r);
    EXPECT_EQ(r.vc_report_code, QStringLiteral("'60''0000'"));
    EXPECT_EQ(r.vc_time_interval, QStringLiteral("'30,10'"));
    EXPECT_EQ(r.c_price_mode, QStringLiteral("'N'"));
    EXPECT_EQ(r.c_market_no, QStringLiteral("1"));
    EXPECT_EQ(r.c_entrust_Direction, QStringLiteral("2"));
    EXPECT_EQ(adv::Unquoted(r.vc_report_code), QStringLiteral("60'0000"));
}

// One pair of price and amount modes with the record members expected after ApplyStrategy. The
// cases are filled by position: name, two modes, four prices, then four amounts, so a new member
// in the middle shifts all that follow.
struct StrategyCase {
    const char* name;
    const char *priceMode, *amountMode;
    double perTime, high, low, step;
    int perAmount, maxAmount, minAmount, amountStep;
};

class AdventStrategy : public ::testing::TestWithParam<StrategyCase> { };

// The edits go onto the record by the modes, and a loaded record gives the same edits back.
TEST_P(AdventStrategy, EditsMapOntoTheRecordAndBack)
{
    const StrategyCase& c = GetParam();
    // In order: first price 10.5, second price 9.8, price step 0.02, first amount 3000, second
    // amount 1000, amount step 500. All cases type the same six values, so only the modes explain
    // the different results.
    const adv::TStrategyEdits typed{10.5, 9.8, 0.02, 3000, 1000, 500};
    TIN_ADVENT r;
    // The modes go in already quoted, as '0' with its quotes, while Record() further down calls
    // ApplyStrategy with bare modes. It therefore has to pick the same members for both forms.
    r.c_price_mode = QuotedSql(QString::fromLatin1(c.priceMode));
    r.c_amount_mode = QuotedSql(QString::fromLatin1(c.amountMode));
    adv::ApplyStrategy(typed, r);
    EXPECT_DOUBLE_EQ(r.en_price_per_time, c.perTime);
    EXPECT_DOUBLE_EQ(r.en_high_price, c.high);
    EXPECT_DOUBLE_EQ(r.en_low_price, c.low);
    EXPECT_DOUBLE_EQ(r.en_price_Step, c.step);
    EXPECT_EQ(r.l_amount_per_time, c.perAmount);
    EXPECT_EQ(r.l_max_amount, c.maxAmount);
    EXPECT_EQ(r.l_min_amount, c.minAmount);
    EXPECT_EQ(r.l_amount_step, c.amountStep);
    // The way back is tested by applying the edits again, not by comparing them with the typed
    // ones: a mode drops what it does not use. With price mode 0 the second price 9.8 is stored
    // nowhere, so StrategyOf cannot return it.
    const adv::TStrategyEdits back = adv::StrategyOf(r);
    TIN_ADVENT again = r;
    adv::ApplyStrategy(back, again);
    EXPECT_DOUBLE_EQ(again.en_high_price, r.en_high_price);
    EXPECT_DOUBLE_EQ(again.en_low_price, r.en_low_price);
    EXPECT_EQ(again.l_max_amount, r.l_max_amount);
    EXPECT_EQ(again.l_min_amount, r.l_min_amount);
    EXPECT_EQ(again.l_amount_per_time, r.l_amount_per_time);
}

// The edits are placed by position and not sorted by size. Mode 1 puts the first price in the high
// limit and the second in the low one; mode 2 swaps them, so 10.5 and 9.8 become low 10.5 and high
// 9.8, and 3000 and 1000 become minimum 3000 and maximum 1000. A fixed amount keeps its step of
// 500 while a fixed price drops its step, and the pair a and d keeps nothing but the price step.
INSTANTIATE_TEST_SUITE_P(
    Modes, AdventStrategy,
    ::testing::Values(StrategyCase{"FixedPriceFixedAmount", "0", "0", 10.5, 0, 0, 0, 3000, 0, 0, 500},
                      StrategyCase{"RisingAndGrowing", "1", "1", 0, 10.5, 9.8, 0.02, 0, 3000, 1000, 500},
                      StrategyCase{"FallingAndShrinking", "2", "2", 0, 9.8, 10.5, 0.02, 0, 1000, 3000, 500},
                      StrategyCase{"RandomBoth", "3", "3", 0, 10.5, 9.8, 0.02, 0, 3000, 1000, 500},
                      StrategyCase{"QuoteLinked", "a", "d", 0, 0, 0, 0.02, 0, 0, 0, 0}),
    testing_support::ByName());

// ---- the status rules -----------------------------------------------------------------------

struct ActionCase {
    // One action on an order in a given state, with the answer ActionRefusal must give.
    const char* name;
    adv::TAction action;
    const char *status, *trigger;
    double triggerPrice;
    // The flag and the text are separate because a refusal may be silent: suspending an order that
    // is already suspended is refused with an empty text. A caller that tests the text alone would
    // take that for permission.
    bool refused;
    const char* text;
};

class AdventActions : public ::testing::TestWithParam<ActionCase> { };

TEST_P(AdventActions, FollowTheStatusTable)
{
    const ActionCase& c = GetParam();
    TIN_ADVENT row;
    row.c_status = QString::fromLatin1(c.status);
    row.c_trigger_status = QString::fromLatin1(c.trigger);
    row.en_trigger_price = c.triggerPrice;
    // It starts as false, so in the refused cases the true can only have been written by the rule
    // itself.
    bool refused = false;
    EXPECT_EQ(adv::ActionRefusal(c.action, row, &refused), QString::fromUtf8(c.text));
    EXPECT_EQ(refused, c.refused);
}

using A = adv::TAction;
// As the names and texts show, status 1 is valid, 2 running, 3 suspended, 4 finished and 5
// abandoned, and trigger status 1 means triggered. Each refused Trigger row breaks one condition
// while the other two hold: already triggered, a trigger price of 7.5 instead of 0, or not
// running. That way each text is tied to its own condition.
INSTANTIATE_TEST_SUITE_P(
    Table, AdventActions,
    ::testing::Values(ActionCase{"ModifyTriggered", A::Modify, "2", "1", 1, true, "不允许修改已触发埋单！"},
                      ActionCase{"ModifyAbandoned", A::Modify, "5", "0", 1, true, "不允许修改已废弃埋单！"},
                      ActionCase{"ModifyValid", A::Modify, "1", "0", 1, false, ""},
                      ActionCase{"SuspendRunning", A::Suspend, "2", "0", 1, false, ""},
                      ActionCase{"SuspendSuspendedSilently", A::Suspend, "3", "0", 1, true, ""},
                      ActionCase{"ResumeValid", A::Resume, "1", "0", 1, true, "埋单暂停的才能继续!"},
                      ActionCase{"ResumeSuspended", A::Resume, "3", "0", 1, false, ""},
                      ActionCase{"AbandonFinished", A::Abandon, "4", "1", 1, true, "埋单有效、运行、暂停的才能废弃!"},
                      ActionCase{"WithdrawAbandoned", A::Withdraw, "5", "0", 1, true, "埋单有效、运行、暂停的才能撤埋单!"},
                      ActionCase{"TriggerTriggered", A::Trigger, "2", "1", 0, true, "未触发的埋单才允许手工触发!"},
                      ActionCase{"TriggerWithAPrice", A::Trigger, "2", "0", 7.5, true, "触发价格为0时才能手工触发!"},
                      ActionCase{"TriggerNotRunning", A::Trigger, "1", "0", 0, true, "在运行埋单的才允许手工触发!"},
                      ActionCase{"TriggerRunningAtZero", A::Trigger, "2", "0", 0, false, ""}),
    testing_support::ByName());

TEST(AdventRules, AbandonIsACommandOnlyInsideTradingHours)
{
    // Times are numbers of the form HHMMSS without a leading zero, so 91455 is 09:14:55. Both ends
    // belong to the range: 91455 and 150005 still go by command, one second outside on either side
    // does not.
    EXPECT_FALSE(adv::AbandonByCommand(91454));
    EXPECT_TRUE(adv::AbandonByCommand(91455));
    EXPECT_TRUE(adv::AbandonByCommand(150005));
    EXPECT_FALSE(adv::AbandonByCommand(150006));
    // The arguments are order number, version and operator, here 12, 3 and 2. The where clause
    // names all three, so the statement touches one version of that operator's order and leaves
    // others alone. The handler rolls back and raises again, so a failure still reaches the
    // caller.
    EXPECT_EQ(adv::AbandonSql(12, 3, 2), QStringLiteral("begin update tadvententrust set c_status = '5' where l_advent_no = "
                                                        "12 and l_advent_modify = 3 and l_operator_no = 2; commit; "
                                                        "exception when others then rollback; raise; end;"));
}

TEST(AdventRules, PopupFollowsTheStatusTheEndAndTheHours)
{
    TIN_ADVENT row;
    row.c_status = QStringLiteral("2");
    row.l_end_date = 20261220;
    row.l_end_time = 150000;
    // Just after the hours Modify and Abandon are still offered. Abandon can stay because it no
    // longer depends on a command then and is written directly; the other four are off.
    const adv::TPopupState late = adv::PopupState(row, 20261220, 150006);
    EXPECT_TRUE(late.Modify && late.Abandon);
    EXPECT_FALSE(late.Suspend || late.Resume || late.Withdraw || late.Trigger);
    // Both moments lie behind the order's end, but this one is at 10:00, inside the hours. Suspend
    // is back, so it follows the hours, while Trigger stays off because of the end date.
    const adv::TPopupState past = adv::PopupState(row, 20261221, 100000);
    EXPECT_FALSE(past.Trigger) << "an order past its end cannot be triggered by hand";
    EXPECT_TRUE(past.Suspend);
    // The date and hour now suit an order that is still running, so the finished status alone
    // switches the entries off.
    row.c_status = QStringLiteral("4");
    const adv::TPopupState done = adv::PopupState(row, 20261220, 100000);
    EXPECT_FALSE(done.Modify || done.Abandon || done.Suspend);
}

TEST(AdventRules, TheFilterCombinesTheBoxesByOr)
{
    // No box ticked gives an empty text, which means no restriction. The bare (1=2) start would
    // instead match no row at all.
    EXPECT_EQ(adv::StatusFilterSql({}), QString());
    // The first box asks for untriggered orders and the fifth for suspended ones. The false term
    // (1=2) opens the list so that every ticked box can be appended in the same way, with a
    // leading or.
    EXPECT_EQ(adv::StatusFilterSql({true, false, false, false, true, false, false}),
              QStringLiteral(" and ( (1=2) or (a.c_trigger_status = '0') or (a.c_status = '3') ) "));
}

// ---- the entry form's rules -----------------------------------------------------------------

TEST(AdventFormRules, TotalsAndPercentages)
{
    EXPECT_EQ(form::TotalRefusal(150, 100), QStringLiteral("埋单总量必须为[100]的整数倍。"));
    EXPECT_EQ(form::TotalRefusal(50, 100), QStringLiteral("埋单总量必须为[100]的整数倍。"));
    // Zero is a multiple of any lot, so it needs a rule and a text of its own; 50 and 150 above
    // fail on the lot of 100.
    EXPECT_EQ(form::TotalRefusal(0, 100), QStringLiteral("埋单总量必须大于零。"));
    // The upper limit itself is accepted: 1000000000 passes and the next lot, 1000000100, is
    // refused.
    EXPECT_EQ(form::TotalRefusal(1000000000, 100), QString());
    EXPECT_EQ(form::TotalRefusal(1000000100, 100), QStringLiteral("埋单总量不能大于等于001,000,000,000。"));
    // A start value that no calculation gives shows that PercentTotal writes the result.
    qint64 total = -1;
    // 30 percent of 1050 is 315, cut down to whole lots of 100, which leaves 300.
    EXPECT_EQ(form::PercentTotal(QStringLiteral("30"), 1050, 100, total), QString());
    EXPECT_EQ(total, 300);
    // 30 percent of 250 is 75, less than one lot. Cut down it is 0, so the call refuses and also
    // leaves 0 in total instead of the 300 from before.
    EXPECT_EQ(form::PercentTotal(QStringLiteral("30"), 250, 100, total),
              QStringLiteral("计算的埋单总量小于最小买卖单位，请检查输入！"));
    EXPECT_EQ(total, 0);
    EXPECT_EQ(form::PercentTotal(QStringLiteral("101"), 1050, 100, total), QStringLiteral("总量-持仓比不能大于100。"));
    // An empty edit counts as zero percent and is refused, not taken as a missing limit.
    EXPECT_EQ(form::PercentTotal(QString(), 1050, 100, total), QStringLiteral("总量-持仓比必须大于零。"));
}

TEST(AdventFormRules, IntervalsTypesAndModes)
{
    // The edit's caption is handed in with its colon, and the refusal uses it without one, so one
    // rule serves several edits.
    EXPECT_EQ(form::MinIntervalRefusal(QStringLiteral("最小间隔:"), QStringLiteral("20"), QStringLiteral("10")),
              QStringLiteral("最小间隔不允许大于最大间隔！"));
    // Empty text is treated like a number below 5, so an interval cannot be left out.
    EXPECT_EQ(form::IntervalRefusal(QStringLiteral("委托间隔:"), QString()), QStringLiteral("委托间隔不能小于5！"));
    EXPECT_EQ(form::IntervalRefusal(QStringLiteral("最大间隔:"), QStringLiteral("4")),
              QStringLiteral("最大间隔不能小于5！"));
    // Type 1 fixes both the direction (2, sell) and the trigger mode (6) and locks both edits. The
    // second argument tells whether an instruction drives the form; for the free type 0 that alone
    // decides whether the direction may be edited.
    const form::TTypeRule takeProfit = form::TypeRule(QStringLiteral("1"), false);
    EXPECT_EQ(takeProfit.Direction, QStringLiteral("2"));
    EXPECT_EQ(takeProfit.TriggerMode, QStringLiteral("6"));
    EXPECT_FALSE(takeProfit.DirectionEditable || takeProfit.TriggerEditable);
    EXPECT_TRUE(form::TypeRule(QStringLiteral("0"), false).DirectionEditable);
    EXPECT_FALSE(form::TypeRule(QStringLiteral("0"), true).DirectionEditable) << "an instruction keeps its direction";
    // The mode is given as a position in the list, not as its letter: position 4 for direction 1
    // is the entry A checked below. Reordering PriceModeItems therefore changes which edits are
    // switched on. For this entry only the third edit, the price increment, is open.
    const form::TModeEdits ask = form::PriceModeEdits(4, QStringLiteral("1"));
    EXPECT_EQ(ask.Caption[2], QStringLiteral("价格增幅:"));
    EXPECT_FALSE(ask.Enabled[0] || ask.Enabled[1]);
    EXPECT_TRUE(ask.Enabled[2]);
    EXPECT_EQ(adv::PriceModeItems(QStringLiteral("1")).at(4), QStringLiteral("A|卖一价"));
    EXPECT_EQ(adv::AmountModeItems(QStringLiteral("2")).last(), QStringLiteral("e|买1+2+3量"));
    // 10000 divided by 7.85 is about 1273.9, cut down to whole lots of 100: 1200. A lot of 0 gives
    // 0 and must not reach a division.
    EXPECT_EQ(form::MaxBuyAmount(10000, 7.85, 100), 1200);
    EXPECT_EQ(form::MaxBuyAmount(10000, 7.85, 0), 0);
}

TEST(AdventFormRules, OnlyOpenInstructionsOfAnAllowedTypeMakeOrders)
{
    orders::RMainInstrData i;
    // These four status values together make an instruction open for conditional orders; each
    // later check changes one thing from this passing state.
    i.c_dispense_status = QStringLiteral("2");
    i.c_approve_status = QStringLiteral("2");
    i.c_instruction_status = QStringLiteral("1");
    i.C_ENTRUST_EXECUTE_STATUS = QStringLiteral("1");
    i.L_AMOUNT = 10000;
    // The second argument is the amount already placed in conditional orders. 3000 of 10000 leaves
    // room, while 10000 of 10000 is refused, so reaching the instructed amount is already too
    // much.
    EXPECT_EQ(form::CheckInstructionForAdvent(i, 3000, QStringLiteral("13")), QString());
    EXPECT_EQ(form::CheckInstructionForAdvent(i, 10000, QStringLiteral("13")),
              QStringLiteral("该指令生成的埋单数量已达到指令数量，不允许再埋单！"));
    const QString closed = QStringLiteral("有效的已审批、已分发、且证券类别有埋单委托权限的指令才能生成埋单！");
    // The third argument decides as well: the same open instruction passes with 13 and is refused
    // with 1. One text covers this and a wrong status, so it does not tell which condition failed.
    EXPECT_EQ(form::CheckInstructionForAdvent(i, 0, QStringLiteral("1")), closed);
    i.c_approve_status = QStringLiteral("1");
    EXPECT_EQ(form::CheckInstructionForAdvent(i, 0, QStringLiteral("13")), closed);
}

// ---- over the demo desk ---------------------------------------------------------------------

class AdventDesk : public deskfixture::DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // This has to happen before a test opens a desk, since the tests at the end expect the
        // desk to hand out the entry form.
        orders::InstallAdventFactories();
        // As the desk library opens the window: the single ticket stays off it for now.
        orders::TradeDeskFactories().CreateSingleEntrustForm = nullptr;
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tstockinfo,tstocktype,tentrustdirection,"
                                       "tentruststockholder,ttradeseat,tbrokerchannel,tsysparameter,tmarketinfo"));
        auto& host = testing_support::host::State();
        // Takes the place of the real publish: the body is unpacked into a message, and one line
        // of message number, filter, title and content is kept for the test. Returning 0 reports
        // success to the sender.
        host.pushRelay = [this](unsigned char, const QString& msgNo, const QString& filter, const QByteArray& body) {
            TBiz2Unpacker in;
            in.Open(body.constData(), int(body.size()));
            pushes::TOperatorInsMsgDATA msg;
            ReadRowToObject(&in, &msg);
            commands << msgNo + QLatin1Char('|') + filter + QLatin1Char('|') + msg.TarnclientShow_Msg_Tittle +
                            QLatin1Char('|') + msg.TarnclientShow_Msg_Content;
            return 0;
        };
    }
    // Reads the back office's database directly, past the form and the pane, so a check sees what
    // was really stored.
    QVariant Scalar(const QString& sql) { return bo_.office().database().scalar(sql); }
    // The record as the entry form builds it, quoted.
    static TIN_ADVENT Record(int no, int modify)
    {
        TIN_ADVENT r;
        r.l_date = 20261220;
        r.l_advent_no = no;
        r.l_advent_modify = modify;
        r.l_begin_date = r.l_end_date = 20261220;
        r.l_begin_time = 93000;
        r.l_end_time = 150000;
        r.l_fund_id = 1;
        r.l_asset_id = 11;
        r.l_operator_no = 2;
        r.vc_stockholder_Id = QStringLiteral("B880100001");
        // The apostrophe is there on purpose: the seat must survive quoting, the insert and the
        // read back, and come out as 23'60 again.
        r.vc_trade_seat = QStringLiteral("23'60");
        r.c_market_no = QStringLiteral("1");
        r.vc_report_code = QStringLiteral("600000");
        r.c_advent_type = QStringLiteral("1");
        r.c_entrust_Direction = QStringLiteral("2");
        r.l_advent_amount = 2000;
        r.c_trigger_mode = QStringLiteral("6");
        r.c_price_control = QStringLiteral("1");
        r.c_trigger_status = QStringLiteral("0");
        r.en_trigger_price = 8.3;
        r.c_price_mode = QStringLiteral("0");
        r.c_amount_mode = QStringLiteral("0");
        // The modes have to be set before this call because they choose the target members. With
        // both modes 0, 8.25 goes to en_price_per_time and 1000 to l_amount_per_time.
        adv::ApplyStrategy({8.25, 0, 0, 1000, 0, 0}, r);
        r.c_time_interval_mode = QStringLiteral("2");
        r.vc_time_interval = QStringLiteral("30,10");
        r.c_withdrawn_mode = QStringLiteral("1");
        r.l_withdrawn_time = 10;
        r.c_status = QStringLiteral("1");
        r.l_company_no = 1;
        // Quoting comes last; a text member set after it would reach the statement without its
        // quotes.
        adv::QuoteTextMembers(r);
        return r;
    }
    std::unique_ptr<orders::TAdventEntrust> Form(QStringList& messages)
    {
        auto f = std::make_unique<orders::TAdventEntrust>(nullptr, 2, nullptr, nullptr, nullptr);
        // The form keeps a reference to the caller's list, so the list must be declared before the
        // form and outlive it.
        f->OnMessage = [&messages](const QString& t) { messages << t; };
        return f;
    }
    // Filled by the relay in the order of publishing, so last() is the newest command and an
    // unchanged size means nothing was sent.
    QStringList commands;
};

TEST_F(AdventDesk, AStoredRecordReadsBackAsTheFormWroteIt)
{
    QStringList messages;
    auto f = Form(messages);
    ASSERT_EQ(f->InsertAdventRecord(Record(500, 0)), 0) << messages.join(u'\n').toStdString();
    // The stored values carry no quotes: those belong to the statement, not to the data.
    EXPECT_EQ(Scalar(QStringLiteral("select vc_trade_seat || '/' || vc_time_interval || '/' || c_price_mode || '/' || "
                                    "en_price_per_time || '/' || l_amount_per_time from tadvententrust where "
                                    "l_advent_no = 500"))
                  .toString(),
              QStringLiteral("23'60/30,10/0/8.25/1000"));
    orders::TfrmAdventShow pane;
    // Cleared before show(), so the first load already runs without a status filter.
    pane.chkWaitTrigger->setChecked(false);
    pane.show();
    QApplication::processEvents();
    TIN_ADVENT read;
    // Locate makes order 500 the current row, and ReadCurrentRow reads whichever row is current,
    // so the order of these two matters.
    ASSERT_TRUE(pane.kwtrqrybase->Locate(QStringLiteral("l_advent_no"), 500));
    ASSERT_TRUE(pane.ReadCurrentRow(read));
    EXPECT_EQ(read.vc_trade_seat, QStringLiteral("23'60"));
    EXPECT_EQ(read.vc_time_interval, QStringLiteral("30,10"));
    // The record read back has bare modes, unlike the one that was written, and StrategyOf must
    // still find the same members.
    const adv::TStrategyEdits back = adv::StrategyOf(read);
    EXPECT_DOUBLE_EQ(back.Price1, 8.25);
    EXPECT_EQ(back.Amount1, 1000);
}

TEST_F(AdventDesk, TheBackOfficeStoresVersionsOfTheOwnOperatorOnly)
{
    QStringList messages;
    auto f = Form(messages);
    // Seeded order 11 stands at version 1: version 2 is stored, version 1 abandoned.
    ASSERT_EQ(f->InsertAdventRecord(Record(11, 2)), 0) << messages.join(u'\n').toStdString();
    // Each entry is the version followed by its status: 05 and 15 are versions 0 and 1, both
    // abandoned, and 21 is version 2, valid. The inner select sorts the rows before they are
    // joined.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(l_advent_modify || c_status, ',') from (select * from "
                                    "tadvententrust where l_advent_no = 11 order by l_advent_modify)"))
                  .toString(),
              QStringLiteral("05,15,21"));
    // Triggered meanwhile: refused, nothing written.
    bo_.exec(QStringLiteral("update tadvententrust set c_trigger_status = '1' where l_advent_no = 11 and "
                            "l_advent_modify = 2"));
    messages.clear();
    // Version 3 would be the next in line, so the refusal comes from the trigger status and not
    // from the numbering.
    EXPECT_EQ(f->InsertAdventRecord(Record(11, 3)), -1);
    EXPECT_TRUE(messages.join(u'\n').contains(QStringLiteral("该埋单已触发，不允许修改!")))
        << messages.join(u'\n').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tadvententrust where l_advent_no = 11")).toInt(), 3);
    // A version out of step is refused too.
    EXPECT_EQ(f->InsertAdventRecord(Record(12, 5)), -1);
    // Another operator's order: lina may not store a version of zhangwei's.
    ActAs(QStringLiteral("3"));
    TIN_ADVENT lina = Record(12, 1);
    // The record names the operator who is logged in, so the check against the login passes and
    // the refusal comes from the ownership of order 12.
    lina.l_operator_no = 3;
    messages.clear();
    EXPECT_EQ(f->InsertAdventRecord(lina), -1);
    EXPECT_TRUE(messages.join(u'\n').contains(QStringLiteral("不属于操作员"))) << messages.join(u'\n').toStdString();
    TIN_ADVENT named = Record(600, 0);  // her own connection naming zhangwei
    messages.clear();
    EXPECT_EQ(f->InsertAdventRecord(named), -1);
    EXPECT_TRUE(messages.join(u'\n').contains(QStringLiteral("与登录操作员不符"))) << messages.join(u'\n').toStdString();
    // The single row is the stored order 12. None of the refused inserts left a version behind,
    // and order 600 does not exist.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tadvententrust where l_advent_no in (12, 600)")).toInt(), 1);
}

TEST_F(AdventDesk, ThePaneListsCurrentVersionsByItsBoxesAndSendsCommands)
{
    orders::TfrmAdventShow pane;
    qint64 now = 0;
    // The pane measures its refresh gap with this clock. Moving now by 5000 gets past the gap;
    // leaving it alone keeps the next click inside it, with no real waiting.
    pane.Clock = [&now] { return now; };
    int time = 100000;
    // The time of day that decides between command and direct write, also under the test's
    // control.
    pane.DatabaseTime = [&time] { return time; };
    pane.chkWaitTrigger->setChecked(false);
    pane.show();
    QApplication::processEvents();
    // All boxes clear: the free order 11 once, at its latest version; 12 is an instruction's.
    ASSERT_TRUE(pane.kwtrqrybase->Active());
    EXPECT_EQ(pane.kwqrybase->RecordCount(), 1);
    TIN_ADVENT row;
    ASSERT_TRUE(pane.ReadCurrentRow(row));
    EXPECT_EQ(row.l_advent_no, 11);
    EXPECT_EQ(row.l_advent_modify, 1);
    // The column is looked up by field name, so the check does not depend on the column order. The
    // grid shows the type's wording where the record holds a code.
    const int typeColumn = pane.kwtrqrybase->FieldByName(u"c_advent_type"_qs).Index;
    EXPECT_EQ(pane.DBGridEh1->model()->index(0, typeColumn).data().toString(), QStringLiteral("止损单"));
    // Only abandoned ones: none (the earlier version is not current).
    now += 5000;
    pane.chkDelete->click();
    // The pane may leave the query closed when nothing is found, so a closed query counts as no
    // rows.
    EXPECT_EQ(pane.kwqrybase->Active() ? pane.kwqrybase->RecordCount() : 0, 0);
    now += 5000;
    pane.chkValid->click();  // abandoned OR valid
    EXPECT_EQ(pane.kwqrybase->RecordCount(), 1);
    // A click inside the refresh gap is undone.
    pane.chkRun->click();
    // The clock has not moved since the last load. The box goes back to its old state, so the
    // ticked boxes keep matching the rows on display.
    EXPECT_FALSE(pane.chkRun->isChecked());

    // Suspend sends code 3 with the row's numbers, bare code; resume is refused for a valid one.
    pane.NSuspendClick();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.first(), QStringLiteral("1019|ADVSERVER|3|11|1|1|600000|2"));
    // The handler has to be set up before the click: the refusal opens a modal box, and the call
    // does not return until that box is closed.
    testing_support::WhenModal([](QWidget* box) {
        EXPECT_TRUE(testing_support::BoxText(box).contains(QStringLiteral("埋单暂停的才能继续!")));
        testing_support::CloseBox(box);
    });
    pane.NContinueClick();
    // Still one command: the refusal is decided in the pane and nothing is published.
    EXPECT_EQ(commands.size(), 1);
    // Abandon inside the hours is a command, after them a direct write.
    time = 150005;
    pane.NDeleteClick();
    // 150005 is the last second that counts as trading hours, so abandoning still goes out as a
    // command, with code 5.
    EXPECT_EQ(commands.last(), QStringLiteral("1019|ADVSERVER|5|11|1|1|600000|2"));
    time = 150006;
    now += 5000;
    pane.NDeleteClick();
    // One second later no command is added; the statement in the next check went to the database
    // instead.
    EXPECT_EQ(commands.size(), 2);
    EXPECT_EQ(testing_support::host::State().lastSql, adv::AbandonSql(11, 1, 2));
    // The main program's statement fails: the operator sees it, the pane stays.
    testing_support::host::State().sqlFailure = QStringLiteral("出错:ORA-01031");
    testing_support::WhenModal([](QWidget* box) {
        EXPECT_TRUE(testing_support::BoxText(box).contains(QStringLiteral("出错:")))
            << testing_support::BoxText(box).toStdString();
        testing_support::CloseBox(box);
    });
    pane.NDeleteClick();
    // Cleared so that the prepared failure does not reach the steps that follow.
    testing_support::host::State().sqlFailure.clear();
    // A failed publish is shown.
    testing_support::host::State().pushRelay = nullptr;
    // With no relay in place the host answers the publish with this error value.
    testing_support::host::State().pushFailWith = -7;
    // Back inside the hours, so that the suspend below is sent as a command.
    time = 100000;
    testing_support::WhenModal([](QWidget* box) {
        EXPECT_TRUE(testing_support::BoxText(box).contains(QStringLiteral("发送请求失败：")))
            << testing_support::BoxText(box).toStdString();
        testing_support::CloseBox(box);
    });
    pane.NSuspendClick();
}

// A reload keeps the current order and the marked ones by their numbers, wherever the rows move.
TEST_F(AdventDesk, AReloadKeepsTheCurrentAndTheMarkedOrders)
{
    QStringList messages;
    auto form = Form(messages);
    for (int no : {500, 501, 502, 503})
        ASSERT_EQ(form->InsertAdventRecord(Record(no, 0)), 0) << messages.join(u'\n').toStdString();
    orders::TfrmAdventShow pane;
    pane.chkWaitTrigger->setChecked(false);
    pane.show();
    QApplication::processEvents();
    // Turns a row position into an order number. Rows move with every reload, so the checks below
    // compare numbers and not positions.
    const auto noAt = [&pane](int row) {
        return pane.kwtrqrybase->ValueAt(row, pane.kwtrqrybase->FieldByName(u"l_advent_no"_qs).Index).toInt();
    };
    // 502 current (the grid marks it), 500 marked beside it.
    ASSERT_TRUE(pane.kwtrqrybase->Locate(QStringLiteral("l_advent_no"), 502));
    QItemSelectionModel* sel = pane.DBGridEh1->selectionModel();
    // Select without Clear adds the row of order 500 to the selection and leaves the current row
    // and its mark as they are.
    for (int row = 0; row < pane.kwtrqrybase->RecordCount(); ++row)
        if (noAt(row) == 500)
            sel->select(pane.DBGridEh1->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(sel->selectedRows().size(), 2);

    // An empty change reloads only, "insert" stores order 504 through the form, and any other text
    // is run as SQL.
    struct Step {
        const char* change;
        int current;
        QList<int> marked;
    };
    // The steps build on each other: order 504 from the second is the first row in the third.
    // There order 502 is gone, so 504 becomes current but is not marked, and only the mark on 500
    // remains.
    const Step steps[] = {
        {"", 502, {502, 500}},
        // A new order on top moves every row down.
        {"insert", 502, {502, 500}},
        // The current one gone: the first row.
        {"delete from tadvententrust where l_advent_no = 502", 504, {500}},
    };
    for (const Step& step : steps) {
        const QString change = QString::fromLatin1(step.change);
        if (change == u"insert")
            ASSERT_EQ(form->InsertAdventRecord(Record(504, 0)), 0) << messages.join(u'\n').toStdString();
        else if (!change.isEmpty())
            bo_.office().database().exec(change);
        pane.ReloadNow();
        QApplication::processEvents();
        QList<int> marked;
        for (const QModelIndex& i : sel->selectedRows())
            marked << noAt(i.row());
        // The selection model promises no order by number, so the numbers are sorted from high to
        // low, as the expected lists are written.
        std::sort(marked.begin(), marked.end(), std::greater<>());
        // RecNo counts from 1 and grid rows from 0, hence the minus one here and in the next
        // check, which makes sure that grid and data set stand on the same row.
        EXPECT_EQ(noAt(pane.kwtrqrybase->RecNo() - 1), step.current) << step.change;
        EXPECT_EQ(pane.DBGridEh1->currentIndex().row(), pane.kwtrqrybase->RecNo() - 1) << step.change;
        EXPECT_EQ(marked, step.marked) << step.change;
    }
}

TEST_F(AdventDesk, OnlyTheOwnNoticeReloadsThePane)
{
    orders::TfrmAdventShow pane;
    qint64 now = 0;
    pane.Clock = [&now] { return now; };
    pane.show();
    QApplication::processEvents();
    // Loads caused by opening the pane are taken as the base, so only those set off by notices are
    // counted.
    const int loads = pane.QueryCount;
    // Moves past the gap after the first load, so that a notice can reload the pane at once.
    now += 5000;
    bo_.office().publish(QStringLiteral("1019"), QStringLiteral("AdvOperatorNo=3"), QByteArray());
    bo_.office().publish(QStringLiteral("1019"), QStringLiteral("AdvOperatorNo=2"), QByteArray());
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane.QueryCount > loads; }, 10000));
    // Leaves time for a second reload to show up; without the wait the exact count below would
    // prove little.
    QTest::qWait(200);
    EXPECT_EQ(pane.QueryCount, loads + 1) << "lina's notice reloads nothing";
    // One inside the refresh gap is not lost: the pane loads once the gap is over.
    bo_.office().publish(QStringLiteral("1019"), QStringLiteral("AdvOperatorNo=2"), QByteArray());
    QTest::qWait(200);
    // The clock stands still, so the notice waits. Only the step of 5000 below releases the load,
    // and no further notice is needed for it.
    EXPECT_EQ(pane.QueryCount, loads + 1);
    now += 5000;
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane.QueryCount == loads + 2; }, 10000));
}

// The entry form on the instruction trading desk: zhangwei takes instruction 910006 (a sell
// of 600000) and stores a take-profit order, which the back office holds with its numbers.
TEST_F(AdventDesk, TheFormStoresATakeProfitOrderFromAnInstruction)
{
    SetDesk("1456", "45", 1, "0");
    auto desk = Open(1, 0);
    desk->resize(1400, 800);
    desk->show();
    QApplication::processEvents();
    // The cast gives null both when there is no form and when it is of another class, and the
    // assert stops before the first use.
    auto* f = dynamic_cast<orders::TAdventEntrust*>(desk->AdventEntry());
    ASSERT_NE(f, nullptr) << "the desk made no entry form";
    EXPECT_TRUE(f->btnOK->isEnabled()) << "parameter 70030 allows conditional orders";
    QStringList messages;
    f->OnMessage = [&messages](const QString& t) { messages << t; };
    orders::RMainInstrData i;
    i.L_ASSET_ID = 11;
    i.VC_INTER_CODE = QStringLiteral("600000SS");
    i.C_MARKET_NO = QStringLiteral("1");
    i.C_ENTRUST_DIRECTION = QStringLiteral("2");
    i.c_stock_type = QStringLiteral("0");
    i.c_instruction_status = QStringLiteral("1");
    i.c_dispense_status = QStringLiteral("2");
    i.c_approve_status = QStringLiteral("2");
    i.C_ENTRUST_EXECUTE_STATUS = QStringLiteral("1");
    i.EN_PRICE1 = 8.20;
    i.L_AMOUNT = 5000;
    i.L_DAILY_INSTRUCTION_NO = 910006;
    i.L_INDEX_DAILY_MODIFY = 1;
    // Far in the future, so the instruction has not run out on whatever day the test is run.
    i.l_end_date = 20991231;
    f->InstructionSelected(nullptr, i);
    ASSERT_TRUE(f->InstructionDriven) << messages.join(u'\n').toStdString();
    // Taken over from the instruction's L_AMOUNT.
    EXPECT_EQ(f->edtAdventAmount->GetAsInt64(), 5000);
    EXPECT_EQ(f->dictAdventType->Items().size(), 3) << "a sell instruction offers free, take-profit and stop-loss";
    f->dictAdventType->SetValue(QStringLiteral("1"));
    // The handler is called by hand after the value is set in code. It applies the type's rule,
    // which is why direction 2 and trigger mode 6 are expected next.
    f->dictAdventTypeChange();
    EXPECT_EQ(f->bcEntDirection->GetValue(), QStringLiteral("2"));
    EXPECT_EQ(f->dictTriggerMode->GetValue(), QStringLiteral("6"));
    // 3000 stays below the instructed 5000 and is a whole number of lots, and the interval of 30
    // below is above the minimum of 5, so the form has no reason to refuse.
    f->edtAdventAmount->SetAsInt64(3000);
    f->edtTriggerPrice->SetAsFloat(8.60);
    f->edtPerPrice->SetAsFloat(8.55);
    f->edtPerAmount->SetAsInt64(1000);
    f->edtEntInterval->SetAsInteger(30);
    // Set up before btnOKClick, which opens the confirmation and waits for it. The order is stored
    // only after the button in that dialog is pressed.
    testing_support::WhenModalNamed(QStringLiteral("FrmEntrustConfirm"), [](QWidget* dialog) {
        EXPECT_TRUE(testing_support::BoxText(dialog).contains(QStringLiteral("埋单类型：止盈单")));
        testing_support::Child<QPushButton>(dialog, "btnEnter")->click();
    });
    f->btnOKClick();
    EXPECT_TRUE(messages.contains(QStringLiteral("埋单下达成功。"))) << messages.join(u'\n').toStdString();
    // The new order's number is not known beforehand; the limit of 100 leaves out the seeded
    // orders 11 and 12.
    EXPECT_EQ(Scalar(QStringLiteral("select l_daily_instruction_no || '/' || c_advent_type || '/' || c_entrust_direction || "
                                    "'/' || l_advent_amount || '/' || c_trigger_mode || '/' || en_trigger_price || '/' || "
                                    "en_price_per_time from tadvententrust where l_operator_no = 2 and l_advent_no > 100"))
                  .toString(),
              QStringLiteral("910006/1/2/3000/6/8.6/8.55"));
    ASSERT_FALSE(commands.isEmpty());
    // Only the start and the end are compared, since the part between them carries the number
    // given to the new order.
    EXPECT_TRUE(commands.last().startsWith(QStringLiteral("1019|ADVSERVER|1|"))) << commands.last().toStdString();
    EXPECT_TRUE(commands.last().endsWith(QStringLiteral("|'600000'|2"))) << "the form's command quotes the code";
    EXPECT_EQ(f->FormMode, 1);
    EXPECT_FALSE(f->InstructionDriven) << "a stored order resets the form";
}

TEST_F(AdventDesk, WithoutParameter70030TheFormStoresNothing)
{
    // The parameter has to be gone before the desk is opened, because the buttons are checked
    // right after that without any input.
    Exec(QStringLiteral("delete from tsysparameter where l_serial_no = 70030"), QStringLiteral("tsysparameter"));
    SetDesk("1456", "45", 1, "0");
    auto desk = Open(1, 0);
    desk->show();
    QApplication::processEvents();
    auto* f = dynamic_cast<orders::TAdventEntrust*>(desk->AdventEntry());
    ASSERT_NE(f, nullptr);
    // The form itself is still made; only its buttons are off. With the parameter present, the
    // test above finds btnOK enabled on the same desk settings.
    EXPECT_FALSE(f->btnOK->isEnabled());
    EXPECT_FALSE(f->btnClear->isEnabled());
}

}  // namespace
