// The bond page's lists against the demo back office as chenjie sees them: the inquiries he may
// act on and their results, the holdings with their availability fetched in the background, and
// what a double click takes over into a new instruction.

#include "bank/instr/bankinstrmain.h"
#include "bank/instr/enablethread.h"
#include "bank/instr/frmfixedtrade.h"
#include "bank/instr/tests/bondwindowdesk.h"
#include "bank/instr/tests/interbankdeals.h"
#include "bank/instr/ubonddetail.h"
#include "bank/instr/uholdbondlist.h"

#include "framework/ui/controls/datagrid.h"
#include "bank/frame/ubuttonbar.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QApplication>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using bank::TEnableThreadManager;
using bank::TfrmFixedTrade;
using bank::THoldBondList;
using testing_support::RefuseBoxesDuring;

namespace {

// Fixture for the tests below: it adds one holding to the demo back office and gives static
// helpers that find, choose and read grid rows by field name. Tests put their rows, parameters and
// settings in place before they build the window, because the window reads them while it is built
// or when a page is opened.
class BondTakeOver : public BondWindowDesk {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the insert, the memory store refresh and the setting
        // below all work on what it prepares.
        BondWindowDesk::SetUp();
        // Fund 3's credit unit holds 800万 of 24国开05 (a demo row changes the positions suites' counts).
        bo_.exec(QStringLiteral(
            "INSERT OR IGNORE INTO tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
            "c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_asset_class, "
            "l_begin_amount, l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest, c_position_flag) "
            "SELECT 132201, CAST(strftime('%Y%m%d', 'now', 'localtime') AS INTEGER), 3, 31, 311, '240205IB', '5', '240205', "
            "'HOLDER5', 'SEAT5', '1', '1', '3', 80000, 80000, 80000, 8060000, 8060000, '1'"));
        // tunitstock is not in this list: the holding inserted above is read by the holdings query
        // itself, whose text LastHoldSql keeps.
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tbondproperty,tstockinfo,ttraderival"));
        // A value left here decides which filter boxes a new window starts with: "1,2" ticks fund
        // and unit, as TheListsFollowTheEntry shows. Resetting it keeps the lists of the other
        // tests unfiltered.
        SetOwnSetting(QStringLiteral("DefaultScreenCondition"), QString());
    }
    void TearDown() override
    {
        // Workers still in their calls end before the back office goes.
        EXPECT_TRUE(QTest::qWaitFor([] { return TEnableThreadManager::RunningWorkers() == 0; }, 60000));
        // Runs what is still queued for this thread while the back office exists. The wait above
        // is an EXPECT, so that the base TearDown is reached even when a worker does not end in
        // time.
        QCoreApplication::processEvents();
        BondWindowDesk::TearDown();
    }
    // Compares the raw field value, not the text on screen, and gives the first matching row or
    // -1. Tests for absence rely on the -1. The grid's model must be a TDataGridModel, as the cast
    // is unchecked.
    static int Row(QTableView* Grid, const QString& Field, const QString& Value)
    {
        auto* m = static_cast<TDataGridModel*>(Grid->model());
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->Raw(r, Field) == Value)
                return r;
        return -1;
    }
    // The double click handlers take no row and work on the grid's current one, so a test picks a
    // row before calling them. Check the result of Row first, because -1 names no row.
    static void Pick(QTableView* Grid, int Row) { Grid->setCurrentIndex(Grid->model()->index(Row, 0)); }
    static QString Shown(QTableView* Grid, int Row, const QString& Field)
    {
        auto* m = static_cast<TDataGridModel*>(Grid->model());
        TKwField* f = m->DataSet()->FindField(Field);
        return f ? m->index(Row, f->Index()).data().toString() : QStringLiteral("<none>");
    }
    // The colour the model asks for in the row's first column. When the model asks for none, the
    // variant is empty and the QColor comes back invalid, which means the normal window text
    // colour.
    static QColor Colour(QTableView* Grid, int Row)
    {
        return Grid->model()->index(Row, 0).data(Qt::ForegroundRole).value<QColor>();
    }
    // The inquiry page of a window, chenjie's request 132001 chosen.
    static void ChooseRequest(TfrmFixedTrade& w, int Id)
    {
        THoldBondList* l = w.HoldList;
        l->pgBondReference->setCurrentIndex(0);
        w.RefreshHolderlist();
        const int r = Row(l->dbgdRequest, QStringLiteral("l_inquire_id"), QString::number(Id));
        // An ASSERT in a helper leaves the helper alone, and the calling test runs on. The callers
        // therefore check the row they look up in the result list themselves.
        ASSERT_GE(r, 0) << Id;
        Pick(l->dbgdRequest, r);
    }
};

// chenjie sees his own requests and those of his inquiry work group's members on the day; the
// results of the chosen one with their instruction state.
TEST_F(BondTakeOver, TheInquiryPageListsWhatTheOperatorMayActOn)
{
    // Each case changes one condition of work group 4: the other member's end date, chenjie's own
    // begin date (he is operator 5), or the group's type. linaListed says whether request 132002
    // of the fellow member is still shown.
    const struct {
        const char* what;
        const char* sql;
        bool linaListed;
    } cases[] = {
        {"a fellow member's request", "", true},
        {"her membership ended yesterday",
         "update topworkgroup set l_end_date = cast(strftime('%Y%m%d', 'now', 'localtime', '-1 day') as integer) "
         "where l_workgroup_id = 4 and l_operator_no = 3",
         false},
        {"his own membership starts tomorrow",
         "update topworkgroup set l_begin_date = cast(strftime('%Y%m%d', 'now', 'localtime', '+1 day') as integer) "
         "where l_workgroup_id = 4 and l_operator_no = 5",
         false},
        {"the group is not an inquiry group", "update tworkgroup set c_workgroup_type = '3' where l_workgroup_id = 4",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.sql)
            bo_.exec(QString::fromUtf8(c.sql));
        // A new window per case, built after the update, so that nothing read under the previous
        // case's membership is left in its lists.
        TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
        w.HoldList->pgBondReference->setCurrentIndex(0);
        w.RefreshHolderlist();
        QTableView* requests = w.HoldList->dbgdRequest;
        // His own request does not depend on the group, so it has to be listed in all four cases,
        // including those where the membership or the group type no longer counts.
        EXPECT_GE(Row(requests, QStringLiteral("l_inquire_id"), QStringLiteral("132001")), 0) << "his own";
        EXPECT_EQ(Row(requests, QStringLiteral("l_inquire_id"), QStringLiteral("132002")) >= 0, c.linaListed);
        EXPECT_LT(Row(requests, QStringLiteral("l_inquire_id"), QStringLiteral("958001")), 0) << "admin is no member";
        EXPECT_LT(Row(requests, QStringLiteral("l_inquire_id"), QStringLiteral("958005")), 0) << "expired";
        // Puts the whole group back before the next case. Otherwise the membership ended in the
        // second case would still hide 132002 in the last one, and the group type would not be
        // what is tested.
        bo_.exec(QStringLiteral("update topworkgroup set l_begin_date = 0, l_end_date = 0 where l_workgroup_id = 4"));
        bo_.exec(QStringLiteral("update tworkgroup set c_workgroup_type = '4' where l_workgroup_id = 4"));
    }
    TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    ChooseRequest(w, 132001);
    QTableView* results = w.HoldList->dbgdResult;
    const int valid = Row(results, QStringLiteral("l_inquire_result_id"), QStringLiteral("132101"));
    const int done = Row(results, QStringLiteral("l_inquire_result_id"), QStringLiteral("132102"));
    ASSERT_GE(valid, 0);
    ASSERT_GE(done, 0);
    // A result without an instruction reads "尚未下达" in the number column, while one that has been
    // instructed shows the number itself, 132999 for the second row.
    EXPECT_EQ(Shown(results, valid, QStringLiteral("l_daily_instruction_no")), QStringLiteral("尚未下达"));
    EXPECT_EQ(Shown(results, valid, QStringLiteral("l_amount")), QStringLiteral("200.00"));
    EXPECT_EQ(Shown(results, valid, QStringLiteral("c_price_control_type")), QStringLiteral("按价格控"));
    EXPECT_FALSE(Colour(results, valid).isValid()) << "window text";
    EXPECT_EQ(Shown(results, done, QStringLiteral("l_daily_instruction_no")), QStringLiteral("132999"));
    EXPECT_EQ(Colour(results, done), QColor(128, 0, 0));
    // The dataset's field index serves as the model's column number, here and in Shown. A change
    // that separates the two orders breaks both.
    EXPECT_EQ(results->model()
                  ->headerData(w.HoldList->kwqryResult->FieldByName(QStringLiteral("l_amount")).Index(), Qt::Horizontal)
                  .toString(),
              QStringLiteral("询价数量(万元)"));
}

// A request is drawn maroon once none of its results waits for an instruction; blank terms read
// "不限制".
TEST_F(BondTakeOver, RequestRowsShowWhatIsLeftOfThem)
{
    // Request 7101 gets a single result below, which already carries instruction 55, so nothing of
    // it is left to instruct. Request 7102 gets no result and has to keep the normal colour.
    bo_.exec(QStringLiteral("insert into tbankinquire (l_inquire_id, l_modify_index, l_date, c_busin_class, "
                            "c_inquire_status, c_execute_status, c_entrust_direction, l_direct_operator, l_fund_id, "
                            "l_basecombi_id, vc_inter_code, l_settle_speed) values "
                            "(7101, 1, %1, 'T', '1', '2', '3', 5, 1, 121, '', ''), "
                            "(7102, 1, %1, 'T', '1', '1', '4', 5, 1, 121, '', '')")
                 .arg(Today()));
    bo_.exec(QStringLiteral("insert into tbankinquireresult (l_inquire_result_id, l_inquire_id, l_date, l_trade_date, "
                            "vc_inter_code, c_entrust_direction, c_status, l_daily_instruction_no) values "
                            "(7201, 7101, %1, %1, '240205IB', '3', '1', 55)")
                 .arg(Today()));
    TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    w.HoldList->pgBondReference->setCurrentIndex(0);
    w.RefreshHolderlist();
    QTableView* requests = w.HoldList->dbgdRequest;
    const struct {
        const char* id;
        bool maroon;
    } cases[] = {{"7101", true}, {"7102", false}, {"132001", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const int r = Row(requests, QStringLiteral("l_inquire_id"), QString::fromLatin1(c.id));
        ASSERT_GE(r, 0);
        // Comparing two booleans checks both directions at once: 7101 must be maroon, and the
        // other two must not be, whether their colour is unset or a different one.
        EXPECT_EQ(Colour(requests, r) == QColor(128, 0, 0), c.maroon);
    }
    // Two kinds of blank are covered. The bond code and settle speed were inserted as empty
    // strings, while amount, ratio, price and term were not given at all. Both have to read the
    // same.
    const int blank = Row(requests, QStringLiteral("l_inquire_id"), QStringLiteral("7101"));
    for (const char* f :
         {"vc_inter_code", "vc_code_name", "l_inquire_amount", "l_settle_speed", "en_ratio", "en_price", "l_left_term"})
        EXPECT_EQ(Shown(requests, blank, QString::fromLatin1(f)), QStringLiteral("不限制")) << f;
    // The counterpart: a request that does name a settle speed shows it instead of the text for an
    // open term.
    EXPECT_EQ(Shown(requests, Row(requests, QStringLiteral("l_inquire_id"), QStringLiteral("132001")),
                    QStringLiteral("l_settle_speed")),
              QStringLiteral("T+1"));
}

// The holdings of units 12 and 31 with rights "1" and "2"; the availability columns read
// "获取中..." until the one call of the round answers, then its figures and their sums.
TEST_F(BondTakeOver, HoldingsWithTheirAvailability)
{
    // With its amount at zero the bond fails the query's "having sum(a.l_current_amount) >0", so
    // the row must be missing altogether rather than be listed with 0.
    bo_.exec(QStringLiteral("update tunitstock set l_current_amount = 0 where l_basecombi_id = 121 and "
                            "vc_inter_code = '259901IB'"));
    // Set before the window exists, because the fetch starts as soon as the holdings page is
    // opened. The 1.5 seconds leave time to see the placeholder before the figures replace it.
    bo_.office().delayService(QStringLiteral("svc_qry_amount"), 1500);
    TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    THoldBondList* l = w.HoldList;
    // Opening the page is enough to load the holdings and start the fetch; no RefreshHolderlist is
    // called here.
    l->pgBondReference->setCurrentIndex(1);
    QTableView* g = l->dbgdBondHold;
    const int own = Row(g, QStringLiteral("l_basecombi_id"), QStringLiteral("311"));
    ASSERT_GE(own, 0) << "fund 3's holding";
    EXPECT_GE(Row(g, QStringLiteral("vc_inter_code"), QStringLiteral("240001IB")), 0);
    EXPECT_LT(Row(g, QStringLiteral("vc_inter_code"), QStringLiteral("259901IB")), 0) << "nothing held";
    EXPECT_EQ(Shown(g, own, QStringLiteral("usableamountt0")), QStringLiteral("获取中..."));
    // The wait keeps the event loop running, which the background answer needs in order to reach
    // the grid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !l->AmountsPending(); }, 60000));
    // The holding is stored as 80000 and shown in units of 万: 80000 / 100 = 800. Today's holding
    // and the T+1 availability agree because the seeded row has the same current and usable
    // amount.
    EXPECT_EQ(Shown(g, own, QStringLiteral("usableamountt1")), QStringLiteral("800"));
    EXPECT_EQ(Shown(g, own, QStringLiteral("l_current_amount")), QStringLiteral("800"));
    double sum = 0;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        sum += Shown(g, r, QStringLiteral("usableamountt1")).remove(QLatin1Char(',')).toDouble();
    EXPECT_EQ(l->dbgdBondHoldFooter->TextOf(l->kwqryBondHold->FieldByName(QStringLiteral("usableamountt1")).Index()),
              FormatFloatMask(sum, QStringLiteral("###,##0")));
    EXPECT_TRUE(l->LastHoldSql.contains(QStringLiteral("having sum(a.l_current_amount) >0")));

    // Without the columns nothing is fetched.
    bo_.office().clearServiceOverrides();
    SetOwnSetting(QStringLiteral("HoldListShowUseable"), QStringLiteral("0"));
    TfrmFixedTrade plain(nullptr, QStringLiteral("1"), QString());
    plain.HoldList->pgBondReference->setCurrentIndex(1);
    // With the setting at "0" no manager is created, so there is no round to wait for. The field
    // itself stays in the dataset and its column is merely hidden, which is why FieldByName still
    // finds it.
    EXPECT_FALSE(plain.HoldList->AmountManager());
    const int t0 = plain.HoldList->kwqryBondHold->FieldByName(QStringLiteral("usableamountt0")).Index();
    EXPECT_TRUE(plain.HoldList->dbgdBondHold->isColumnHidden(t0));
}

// The manager's rounds: a round without queries still answers; results are there only once the
// round is done and only within it; a new round never waits for the one it replaces, whose
// answer is dropped.
TEST_F(BondTakeOver, AvailabilityRounds)
{
    // Builds a fresh query per call, for direction "4" (a sale, as in TakingAHoldingOver) in unit
    // 121. Queries differ only in the bond, so a result can be matched to its query by the bond
    // code.
    const auto query = [](const char* Code) {
        auto q = std::make_unique<instructions::QIN_AMOUNT_NEW>();
        q->c_entrust_direction = QStringLiteral("4");
        q->l_basecombi_id = 121;
        q->vc_inter_code = QString::fromLatin1(Code);
        q->c_invest_type = QStringLiteral("1");
        return q;
    };
    TEnableThreadManager m;
    int calls = 0;
    m.OnAmountsReady = [&](int Kind, int) {
        EXPECT_EQ(Kind, 0);
        ++calls;
    };
    m.Start();
    // The round was started without queries, so this returns only if an empty round also reports
    // completion. A window with no holdings would otherwise stay pending.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.AmountsReady; }, 60000));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m.GetQueryCount(), 0);
    EXPECT_EQ(m.GetResult(0), nullptr);

    // Round one is held in the back office while round two starts and answers.
    bo_.office().delayService(QStringLiteral("svc_qry_amount"), 4000);
    // Clears the previous round before new queries are added. Indexes start again at 0, and
    // AddQuery returns the index under which GetResult later gives the answer.
    m.FreeAmountThread();
    EXPECT_EQ(m.AddQuery(query("240001IB")), 0);
    m.Start();
    EXPECT_EQ(m.GetResult(0), nullptr) << "not before it is done";
    // Must return at once although round one's call is still held for up to 4 seconds. That worker
    // is left running, which the count of 1 in the next check confirms.
    m.FreeAmountThread();
    EXPECT_EQ(TEnableThreadManager::RunningWorkers(), 1) << "the old round goes on alone";
    // Lifted after round one has been started and counted, so that round two is not given the same
    // delay.
    bo_.office().clearServiceOverrides();
    m.AddQuery(query("240205IB"));
    m.AddQuery(query("259901IB"));
    m.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.AmountsReady; }, 60000));
    // AmountsReady speaks for round two alone. Waiting until no worker runs, and then processing
    // events, gives round one's late answer every chance to arrive; only after that does the count
    // below prove that it was dropped.
    ASSERT_TRUE(QTest::qWaitFor([] { return TEnableThreadManager::RunningWorkers() == 0; }, 60000));
    QCoreApplication::processEvents();
    // One call came from the empty round and one from round two. An answer accepted from round one
    // would have made it 3.
    EXPECT_EQ(calls, 2) << "round one's answer is dropped";
    EXPECT_EQ(m.GetQueryCount(), 2);
    ASSERT_TRUE(m.GetResult(0));
    ASSERT_TRUE(m.GetResult(1));
    // Results stand in the order the queries were added, 240205IB at 0 and 259901IB at 1, and an
    // index past the end gives null. 240001IB of round one must not turn up here.
    EXPECT_EQ(m.GetResult(0)->vc_inter_code, QStringLiteral("240205IB"));
    EXPECT_EQ(m.GetResult(1)->l_tn_amount, 150000);
    EXPECT_EQ(m.GetResult(2), nullptr);

    // A failed call still ends the round, without results.
    bo_.office().failService(QStringLiteral("svc_qry_amount"), -1, QStringLiteral("down"));
    m.FreeAmountThread();
    m.AddQuery(query("240205IB"));
    m.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.AmountsReady; }, 60000));
    // The callback comes for a failed round as well, so whoever waits on it is released. The
    // failure shows in the null result, which callers have to check.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(m.GetResult(0), nullptr);
    bo_.office().clearServiceOverrides();
}

// What a double click on a result takes over, and what it refuses before touching the entry.
TEST_F(BondTakeOver, TakingAResultOver)
{
    // The first line of the expected box is the refusal, and an empty one means the takeover
    // succeeds. Result 132103 needs both parameters: 60712 at "1" alone is still refused, and with
    // 60513 at "12" as well it is taken.
    const struct {
        const char* what;
        int request, result;
        std::vector<std::pair<int, const char*>> params;
        const char* refusal;  // empty: taken
        bool own;
    } cases[] = {
        {"his valid result", 132001, 132101, {}, "", true},
        {"already instructed", 132001, 132102, {}, "系统已存在根据这个询价结果下达的有效指令，不能再下达新的指令。", true},
        {"dealt tomorrow", 132001, 132103, {}, "未到询价结果的交易日期，不能下达指令。", true},
        {"tomorrow with only 60712", 132001, 132103, {{60712, "1"}}, "未到询价结果的交易日期，不能下达指令。", true},
        {"tomorrow allowed", 132001, 132103, {{60712, "1"}, {60513, "12"}}, "", true},
        {"another operator's inquiry", 132002, 132104, {}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both parameters return to their base values in every pass, and the case's own are laid
        // over them. Without this the order of the cases would matter.
        SetSysParam(60712, QStringLiteral("0"));
        SetSysParam(60513, QStringLiteral("1"));
        for (const auto& [no, value] : c.params)
            SetSysParam(no, QString::fromUtf8(value));
        TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
        bank::TbsfrmBondDetail* d = w.BondDetail;
        ChooseRequest(w, c.request);
        QTableView* results = w.HoldList->dbgdResult;
        const int r = Row(results, QStringLiteral("l_inquire_result_id"), QString::number(c.result));
        ASSERT_GE(r, 0);
        Pick(results, r);
        // The unit he works in; another's result leaves it to him.
        if (!c.own) {
            // Validate follows SetValue so that the entry accepts the unit as if it had been
            // typed. The checks at the end expect this 12 to survive the takeover.
            d->bcAsset->SetValue(QStringLiteral("12"));
            d->bcAsset->Validate();
        }
        // A marker bond that differs from the result's 240205IB. Still finding it after a refusal
        // proves the entry was left alone, and finding it replaced proves the takeover happened.
        d->bcStockCode->SetInterCode(QStringLiteral("250003IB"));
        bool taken = false;
        const QStringList boxes = RefuseBoxesDuring([&] { taken = w.dbgdResultDblClick(); });
        if (*c.refusal) {
            EXPECT_FALSE(taken);
            // value(0) gives an empty text when no box appeared, so a missing refusal fails the
            // comparison instead of reading past the list. Only the first line of the message is
            // compared.
            EXPECT_EQ(boxes.value(0).section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.refusal));
            EXPECT_EQ(d->bcStockCode->GetInterCode(), QStringLiteral("250003IB")) << "the entry is untouched";
            // An id of 0 means the entry is linked to no inquiry result; a refused takeover must
            // not leave a link behind.
            EXPECT_EQ(w.InquiryResultId, 0);
            continue;
        }
        EXPECT_TRUE(taken) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w.InquiryResultId, c.result);
        EXPECT_TRUE(d->bUnderInquire);
        EXPECT_EQ(d->bcStockCode->GetInterCode(), QStringLiteral("240205IB"));
        EXPECT_TRUE(d->bcStockCode->ReadOnly());
        EXPECT_FALSE(d->rbBuy->isEnabled()) << "the direction is the inquiry's";
        EXPECT_EQ(d->GetEntrustDirection(), QStringLiteral("3"));
        // 10118 "4": the counterparty stays open, prices, amount and speed are the result's.
        EXPECT_FALSE(d->edtNetPrice->isEnabled());
        EXPECT_FALSE(d->edtBalance->isEnabled());
        EXPECT_FALSE(d->rbT1->isEnabled());
        EXPECT_FALSE(d->bcTradeRival->ReadOnly());
        if (c.own) {
            // Amount and price come from the chosen result: 132101 gives 200 at 100.78, the same
            // 200 the result list shows as "200.00", and 132103 gives 100 at 100.77.
            EXPECT_EQ(d->edtBalance->GetValue().remove(QLatin1Char(',')).toDouble(), c.result == 132101 ? 200 : 100);
            EXPECT_NEAR(d->edtNetPrice->GetValue().toDouble(), c.result == 132101 ? 100.78 : 100.77, 1e-9);
            EXPECT_EQ(d->bcTradeRival->GetValue(), QStringLiteral("1"));
            EXPECT_EQ(d->bcFund->GetValue(), QStringLiteral("1"));
            EXPECT_EQ(d->bcAsset->GetValue(), QStringLiteral("12"));
            EXPECT_TRUE(d->bcFund->ReadOnly());
            EXPECT_TRUE(d->bcAsset->ReadOnly());
        } else {
            EXPECT_EQ(d->bcAsset->GetValue(), QStringLiteral("12"));
            EXPECT_FALSE(d->bcFund->ReadOnly()) << "fund and unit are his to choose";
            EXPECT_FALSE(d->bcAsset->ReadOnly());
        }
        // "新建" drops the link and opens the entry again.
        w.ButtonBarbtnNewClick(w.ButtonBar->btnNew);
        EXPECT_EQ(w.InquiryResultId, 0);
        EXPECT_FALSE(d->bcStockCode->ReadOnly());
        EXPECT_TRUE(d->edtNetPrice->isEnabled());
        EXPECT_FALSE(d->bcTradeRival->ReadOnly());
    }
}

// Nothing is locked when 10118 frees every group; everything the inquiry fixed when it is
// empty, the counterparty too unless 10122 is one of "2,3".
TEST_F(BondTakeOver, TheInquiryLocks)
{
    // Read the rows as lists of freed groups. "1,3" frees speed and amount, and leaves prices and
    // counterparty locked. "4" with 10122 at "5" still locks the counterparty, because both
    // conditions must hold for it.
    const struct {
        const char *free10118, *kind10122;
        bool speed, prices, amount, rival;  // editable
    } cases[] = {
        {"1,2,3,4", "2", true, true, true, true},
        {"", "2", false, false, false, false},
        {"4", "5", false, false, false, false},
        {"1,3", "2", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.free10118) + "/" + c.kind10122);
        SetSysParam(10118, QString::fromUtf8(c.free10118));
        SetSysParam(10122, QString::fromUtf8(c.kind10122));
        TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
        bank::TbsfrmBondDetail* d = w.BondDetail;
        // Called directly, without taking a result over, so that the outcome depends on the two
        // parameters alone.
        w.ApplyInquiryLocks();
        EXPECT_EQ(d->rbT0->isEnabled(), c.speed);
        // Full price and profit ratio stand for the price group here. They have to change
        // together, since a single open one would let the agreed price be altered.
        EXPECT_EQ(d->edtFullPrice->isEnabled(), c.prices);
        EXPECT_EQ(d->edtProfitRatio->isEnabled(), c.prices);
        EXPECT_EQ(d->edtBalance->isEnabled(), c.amount);
        EXPECT_EQ(!d->bcTradeRival->ReadOnly(), c.rival);
    }
}

// A holding becomes a sale of its bond in its unit; a fund without the interbank market is
// refused before the entry is touched.
TEST_F(BondTakeOver, TakingAHoldingOver)
{
    // The market removed in the second case is the one the seeded holding is traded in,
    // c_market_no '5'. Nothing in the loop restores the fund's list, so this case has to stay
    // last.
    const struct {
        const char* what;
        const char* combi;
        const char* sql;
        const char* refusal;
    } cases[] = {
        {"fund 3's holding", "311", "", ""},
        {"a fund without market 5", "311",
         "update tfundinfo set vc_market_list = replace(vc_market_list, '5', '') where l_fund_id = 3",
         "当前所选择的账户没有银行间市场的投资权限。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table name goes along with the statement because tfundinfo is one of the tables kept
        // in the memory store, as the refresh in SetUp shows.
        if (*c.sql)
            Exec(QString::fromUtf8(c.sql), QStringLiteral("tfundinfo"));
        TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
        bank::TbsfrmBondDetail* d = w.BondDetail;
        w.HoldList->pgBondReference->setCurrentIndex(1);
        QTableView* g = w.HoldList->dbgdBondHold;
        const int r = Row(g, QStringLiteral("l_basecombi_id"), QString::fromLatin1(c.combi));
        ASSERT_GE(r, 0);
        Pick(g, r);
        d->bcStockCode->SetInterCode(QStringLiteral("250003IB"));
        bool taken = false;
        const QStringList boxes = RefuseBoxesDuring([&] { taken = w.dbgdBondHoldDblClick(); });
        if (*c.refusal) {
            EXPECT_FALSE(taken);
            EXPECT_EQ(boxes.value(0).section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.refusal));
            EXPECT_EQ(d->bcStockCode->GetInterCode(), QStringLiteral("250003IB"));
            continue;
        }
        EXPECT_TRUE(taken) << boxes.join(QLatin1Char('|')).toStdString();
        // The row names unit 311, and the takeover fills in what it belongs to: fund 3 and asset
        // unit 31. The direction becomes "4", where the inquiry results above gave "3".
        EXPECT_EQ(d->bcFund->GetValue(), QStringLiteral("3"));
        EXPECT_EQ(d->bcAsset->GetValue(), QStringLiteral("31"));
        EXPECT_EQ(d->bcStockCode->GetInterCode(), QStringLiteral("240205IB"));
        EXPECT_EQ(d->GetEntrustDirection(), QStringLiteral("4"));
        EXPECT_FALSE(d->bcStockCode->ReadOnly()) << "a holding fixes nothing";
    }
}

// An instruction issued on a result opens for modification linked to it; once the result is
// void it opens for viewing only.
TEST_F(BondTakeOver, TheLinkOfAnInstructionBeingModified)
{
    // Three outcomes: a valid result with chenjie (5) as director keeps state "2" and the link; a
    // void one, status "3", drops to viewing, state "0", but keeps the link; another director's
    // instruction is for viewing and gets no link.
    const struct {
        const char* status;
        int director;
        const char* state;
        int linked;
    } cases[] = {{"1", 5, "2", 132101}, {"3", 5, "0", 132101}, {"1", 2, "0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + "/" + std::to_string(c.director));
        bo_.exec(QStringLiteral("update tbankinquireresult set l_daily_instruction_no = 4711, c_status = '%1' where "
                                "l_inquire_result_id = 132101")
                     .arg(QString::fromLatin1(c.status)));
        TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
        // The window was opened for a new entry, so the modifying state is set by hand. Starting
        // from "2" makes the fall to "0" visible.
        w.FormState = QStringLiteral("2");
        w.LoadInquiryLink(4711, Today(), c.director);
        EXPECT_EQ(w.FormState, QString::fromLatin1(c.state));
        EXPECT_EQ(w.InquiryResultId, c.linked);
        // Request and result ids are set as a pair, so one must not be filled while the other is
        // 0.
        EXPECT_EQ(w.InquiryId, c.linked ? 132001 : 0);
    }
}

// Changing his instruction issued on a result opens with what the result fixes locked and the
// lists on that inquiry and result.
TEST_F(BondTakeOver, ModifyingAnInstructionIssuedOnAResult)
{
    AddInterbankDeals(bo_);
    // Makes chenjie the director. Under any other director the window would open for viewing
    // without a link, as the last case of the previous test shows.
    bo_.exec(QStringLiteral("update tinstruction set l_direct_operator = 5 where l_daily_instruction_no = 950201"));
    bo_.exec(QStringLiteral("update tbankinquireresult set l_daily_instruction_no = 950201, c_status = '1' where "
                            "l_inquire_result_id = 132102"));
    // Frees no group, so the counterparty is locked as well, unlike in TakingAResultOver.
    SetSysParam(10118, QString());
    // The start argument names instruction 950201 and ends with today's date. The link is found
    // while the window is being built, which the two ASSERTs check before anything depends on it.
    TfrmFixedTrade w(nullptr, QStringLiteral("2"), QStringLiteral("2|950201|1||0|1|0|") + QString::number(Today()));
    ASSERT_EQ(w.FormState, QStringLiteral("2"));
    ASSERT_EQ(w.InquiryResultId, 132102);
    w.HoldList->pgBondReference->setCurrentIndex(0);
    w.show();
    QCoreApplication::processEvents();
    bank::TbsfrmBondDetail* d = w.BondDetail;
    EXPECT_FALSE(d->rbT0->isEnabled());
    EXPECT_FALSE(d->edtNetPrice->isEnabled());
    EXPECT_FALSE(d->edtBalance->isEnabled());
    EXPECT_TRUE(d->bcTradeRival->ReadOnly());
    THoldBondList* l = w.HoldList;
    const int request = Row(l->dbgdRequest, QStringLiteral("l_inquire_id"), QStringLiteral("132001"));
    const int result = Row(l->dbgdResult, QStringLiteral("l_inquire_result_id"), QStringLiteral("132102"));
    ASSERT_GE(request, 0);
    // Row 0 could be current simply by default. Requiring a later row makes the comparison with
    // currentIndex below prove that the list was positioned on this result.
    ASSERT_GT(result, 0) << "the result is not the list's first row";
    EXPECT_EQ(l->dbgdRequest->currentIndex().row(), request);
    EXPECT_EQ(l->dbgdResult->currentIndex().row(), result);
}

}  // namespace

namespace {

// The lists follow the entry's fund and unit while their boxes are ticked, and the holdings
// point at the bond the entry names.
TEST_F(BondTakeOver, TheListsFollowTheEntry)
{
    // Has to be saved before the window is built, as the boxes take their ticks from it at that
    // point: fund and unit on, invest type off.
    SetOwnSetting(QStringLiteral("DefaultScreenCondition"), QStringLiteral("1,2"));
    TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
    bank::TbsfrmBondDetail* d = w.BondDetail;
    THoldBondList* l = w.HoldList;
    EXPECT_TRUE(l->chkFund->isChecked());
    EXPECT_TRUE(l->chkCombi->isChecked());
    EXPECT_FALSE(l->chkInvestType->isChecked());
    l->pgBondReference->setCurrentIndex(1);
    const QStringList boxes = RefuseBoxesDuring([&] {
        // The fund is validated before the unit, since the unit is chosen within it. Each Validate
        // makes the lists follow the entry.
        d->bcFund->SetValue(QStringLiteral("3"));
        d->bcFund->Validate();
        d->bcAsset->SetValue(QStringLiteral("31"));
        d->bcAsset->Validate();
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(l->LastHoldSql.contains(QStringLiteral(" and a.l_fund_id = :fund and a.l_basecombi_id = :combi")))
        << l->LastHoldSql.toStdString();
    // With fund 3 and unit 31 the holding seeded in SetUp is the one row left.
    ASSERT_EQ(l->kwqryBondHold->RecordCount(), 1);
    // Unticked, the fund no longer narrows them.
    l->chkFund->click();
    // Both boxes are cleared, because unit 31 alone would still keep the list down to the same
    // single holding.
    l->chkCombi->click();
    EXPECT_FALSE(l->LastHoldSql.contains(QStringLiteral("a.l_fund_id = :fund")));
    EXPECT_GT(l->kwqryBondHold->RecordCount(), 1);
    // The bond validated in the entry is found among the holdings.
    l->kwqryBondHold->First();
    RefuseBoxesDuring([&] {
        d->bcStockCode->SetInterCode(QStringLiteral("240205IB"));
        // Marks the code as not yet validated, so that the following Validate does its full work,
        // including the search among the holdings.
        d->bcStockCode->ResetValidation();
        d->bcStockCode->Validate();
    });
    EXPECT_EQ(l->kwqryBondHold->FieldByName(QStringLiteral("l_basecombi_id")).AsString(), QStringLiteral("311"));
    EXPECT_EQ(l->kwqryBondHold->FieldByName(QStringLiteral("vc_inter_code")).AsString(), QStringLiteral("240205IB"));
}

}  // namespace

namespace {

// Parameter 40504 "0" shows the holdings alone; the request page is then not there for the
// inquiry check of "确定".
TEST_F(BondTakeOver, TheLayoutByParameter40504)
{
    const struct {
        const char* value;
        bool inquiryPage;
    } cases[] = {{"1", true}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SetSysParam(40504, QString::fromLatin1(c.value));
        TfrmFixedTrade w(nullptr, QStringLiteral("1"), QString());
        THoldBondList* l = w.HoldList;
        // The request tab is hidden, not removed. Page numbers therefore stay fixed, 0 for
        // inquiries and 1 for holdings, and code that uses them works in both layouts.
        EXPECT_EQ(l->pgBondReference->isTabVisible(0), c.inquiryPage);
        EXPECT_EQ(l->pgBondReference->currentIndex(), c.inquiryPage ? 0 : 1);
        // The window is not shown in this test, so isVisible would be false in both cases.
        // isVisibleTo tells whether the hint would appear if its parent were shown.
        EXPECT_EQ(l->pnlHoldHint->isVisibleTo(l), !c.inquiryPage);
        EXPECT_EQ(w.RequestPageVisible(), c.inquiryPage);
        // Opened from elsewhere the window keeps the holdings only.
        l->SetSourceKind(QStringLiteral("1"));
        // The source kind overrides the parameter: even with 40504 at "1" the request page goes
        // and the holdings page becomes current.
        EXPECT_FALSE(w.RequestPageVisible());
        EXPECT_EQ(l->pgBondReference->currentIndex(), 1);
    }
}

// F5 on the bond page of "银行间指令": the bond window gives its own key up to the bank window,
// or the key is ambiguous and neither reloads the lists.
TEST_F(BondTakeOver, F5OnTheBondPageReloadsTheLists)
{
    RefreshMemStore(QStringLiteral("toperator,tmarketinfo,topmenurights"));
    bank::TfrmBankInstrMain main;
    main.resize(1200, 700);
    main.show();
    QApplication::setActiveWindow(&main);
    // Qt runs a shortcut only in the active window, so without this wait the F5 below could go
    // nowhere and the test would fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.pgMain->SetActivePage(main.tsFixedIncome);
    auto* w = static_cast<TfrmFixedTrade*>(main.FFixedTrade);
    // The main window holds the bond page in FFixedTrade; it is looked at after its tab has been
    // made active, and a null pointer ends the test here.
    ASSERT_TRUE(w);
    ChooseRequest(*w, 132001);
    QTableView* results = w->HoldList->dbgdResult;
    const int r = Row(results, QStringLiteral("l_inquire_result_id"), QStringLiteral("132101"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(Shown(results, r, QStringLiteral("l_daily_instruction_no")), QStringLiteral("尚未下达"));
    // In the back office meanwhile: the result instructed, and a second result of the request.
    bo_.exec(
        QStringLiteral("create temp table added as select * from tbankinquireresult where l_inquire_result_id = 132101"));
    // The copy in the temporary table carries over all columns without naming them, and needs its
    // own id before it goes back. It is taken before 132101 is instructed, so the new result still
    // counts as not instructed.
    bo_.exec(QStringLiteral("update added set l_inquire_result_id = 132199"));
    bo_.exec(QStringLiteral("insert into tbankinquireresult select * from added"));
    bo_.exec(QStringLiteral("drop table added"));
    bo_.exec(QStringLiteral("update tbankinquireresult set l_daily_instruction_no = 77 where l_inquire_result_id = 132101"));
    // The list does not follow the back office by itself. This makes sure that whatever appears
    // after F5 was read because of the key.
    ASSERT_LT(Row(results, QStringLiteral("l_inquire_result_id"), QStringLiteral("132199")), 0) << "not read yet";
    w->HoldList->dbgdRequest->setFocus();
    // The key goes to the request grid, deep inside both windows, so it has to pass through the
    // shortcut handling where the two F5 keys could clash.
    QTest::keyClick(w->HoldList->dbgdRequest, Qt::Key_F5);
    // Rows are looked up again, as the reload may have moved them. Finding results of 132001 also
    // shows that the chosen request survived it.
    const int again = Row(results, QStringLiteral("l_inquire_result_id"), QStringLiteral("132101"));
    ASSERT_GE(again, 0);
    EXPECT_EQ(Shown(results, again, QStringLiteral("l_daily_instruction_no")), QStringLiteral("77"));
    const int added = Row(results, QStringLiteral("l_inquire_result_id"), QStringLiteral("132199"));
    ASSERT_GE(added, 0) << "the new result read";
    EXPECT_EQ(Shown(results, added, QStringLiteral("l_daily_instruction_no")), QStringLiteral("尚未下达"));
}

}  // namespace
