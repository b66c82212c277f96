// The futures holdings panes: the query's condition, the merges of pushed items on a small
// set of rows, and the compact pane over a real back office as lina, following a close that
// is accepted, refused and filled, and a change notice.

#include "futures/holdings/futureholdings.h"
#include "futures/holdings/futureholdingslite.h"
#include "futures/holdings/holdingmerge.h"
#include "futures/holdings/holdingsubscribe.h"

#include "backoffice/services/orders/orderbook.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/kwdataset.h"
#include "futures/services/futuresend.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/pushbody.h"
#include "testing/drawn.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace futures;

// ---- the condition -----------------------------------------------------------------------

TEST(HoldingCondition, MarketsAndZeroRows)
{
    // Clauses are joined by the character 0x01 and compared as whole strings, so blanks count too.
    // With no market ticked the clause lists all four markets; with any ticked the list opens with
    // '#' and goes on with the ticked ones, as '3' for sh alone. Asking for zero rows drops the
    // last clause, the one on l_current_amount.
    const QString sep(QChar(0x01));
    const struct {
        bool cn, sh, zz, dl, zero;
        QString condition;
    } cases[] = {
        {false, false, false, false, false,
         "l_operator_no=3 " + sep + "c_market_no in ('3','4','7','9') " + sep + " l_current_amount <> 0 "},
        {false, true, false, false, false,
         "l_operator_no=3 " + sep + " c_market_no  in ('#' ,'3') " + " " + sep + " l_current_amount <> 0 "},
        {true, true, true, true, true, "l_operator_no=3 " + sep + " c_market_no  in ('#' ,'7','3','4','9') "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoldingQueryCondition(QStringLiteral("3"), c.cn, c.sh, c.zz, c.dl, c.zero), c.condition);
}

// ---- merges ------------------------------------------------------------------------------

class Merge : public ::testing::Test {
protected:
    // Builds the rows by hand instead of querying them, and gives the merge its lookups as
    // lambdas. They capture this, so a test that changes holder or last after SetUp changes what
    // the next merge sees.
    void SetUp() override
    {
        // Lots are declared as floats as well, which is how Of reads them back.
        for (const char* f : {"l_asset_id", "l_current_amount", "l_available_amount", "l_frozen_amount", "l_buy_amount",
                              "l_multiple", "L_KIND_NO", "l_fund_id", "l_combi_id", "l_max_realdeal_serial_no",
                              "l_total_buy", "l_today_buy", "l_total_sale", "l_today_sale"})
            rows.AddField(QLatin1String(f), kwfield::ftFloat);
        for (const char* f : {"en_current_cost", "en_buy_balance", "en_avg_buy_price", "en_avg_cost", "en_dsyk",
                              "en_deposit_occupy", "en_last_price", "en_buy_price1", "en_sale_price1", "en_ratio"})
            rows.AddField(QLatin1String(f), kwfield::ftFloat);
        for (const char* f :
             {"vc_stockholder_id", "c_invest_type", "c_position_flag", "vc_inter_code", "vc_bind_seat", "vc_fund_name",
              "vc_combi_no", "vc_combi_name", "vc_report_code", "vc_stock_name", "c_market_no"})
            rows.AddField(QLatin1String(f), kwfield::ftString, 20);
        // The fields have to be declared before this call, and rows can be appended after it.
        rows.CreateDataSet();
        // IF1 long 5 (5 closable) at a cost of 150000, multiplier 10.
        AddRow("1", 5, 150000);
        THoldingMerge::TLookups look;
        // Entrusts made by Add carry just a report code and deals just an inter code, so the
        // lookup falls back from one to the other and both end at IF1. Holder, seat and multiplier
        // agree with the row that AddRow writes, which lets the merge find it.
        look.Item = [this](int, const QString& InterCode, const QString& ReportCode, const QString&, const QString&,
                           THoldingItemInfo& Info) {
            Info.InterCode = InterCode.isEmpty() ? ReportCode : InterCode;
            Info.Market = QStringLiteral("7");
            Info.ReportCode = Info.InterCode;
            Info.StockholderId = holder;
            Info.Seat = QStringLiteral("S1");
            Info.Multiple = 10;
            Info.PreClose = 2900;
            return true;
        };
        // With last at 3000 this gives 2999 bid and 3001 ask. Setting last to 0 plays a contract
        // without a quote, and the merge then values the row at PreClose, 2900.
        look.Quote = [this](const QString&, const QString&, double& Last, double& Bid, double& Ask) {
            Last = last;
            Bid = last - 1;
            Ask = last + 1;
        };
        look.Ratio = [](const THoldingItemInfo&, int, const QString&) { return 0.1; };
        // Both callbacks just record the contract, so a test can check how often the merge called
        // them as well as for what.
        look.Subscribe = [this](const QString& c) { subscribed << c; };
        look.Unsubscribe = [this](const QString& c) { unsubscribed << c; };
        merge = std::make_unique<THoldingMerge>(rows, look);
        // Items with a serial up to and including the mark count as already in the loaded rows and
        // are skipped. The default serials of Add and Deal, 101 and 201, are the first ones past
        // the marks.
        merge->EntrustMark = 100;
        merge->DealMark = 200;
        // Counts the IF1 row loaded above. Without it a later row of IF1 would look like the
        // contract's first and subscribe to it again.
        merge->CountLoadedRows();
    }
    // Lots fill both the current and the available amount with nothing frozen, so each row starts
    // fully closable. Fields not set here, such as l_total_buy, stay unset until a merge fills
    // them.
    void AddRow(const char* Side, double Lots, double Cost)
    {
        rows.Append();
        for (const auto& [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{{"l_asset_id", 31},
                                                                                          {"l_current_amount", Lots},
                                                                                          {"l_available_amount", Lots},
                                                                                          {"l_frozen_amount", 0},
                                                                                          {"l_multiple", 10},
                                                                                          {"en_current_cost", Cost},
                                                                                          {"en_ratio", 0.1},
                                                                                          {"vc_stockholder_id", "H1"},
                                                                                          {"c_invest_type", "a"},
                                                                                          {"c_position_flag", Side},
                                                                                          {"vc_inter_code", "IF1"},
                                                                                          {"vc_bind_seat", "S1"}})
            rows.FieldByName(QLatin1String(f)).SetValue(v);
        rows.Post();
    }
    // The row of a side, as figures.
    double Of(const char* Side, const char* Field)
    {
        // Record numbers start at 1. The search moves the set's current record and leaves it on
        // the row found, and -1 means that no row has this side.
        for (int r = 1; r <= rows.RecordCount(); ++r) {
            rows.SetRecNo(r);
            if (rows.FieldByName(QStringLiteral("c_position_flag")).AsString() == QLatin1String(Side))
                return rows.FieldByName(QLatin1String(Field)).AsFloat();
        }
        return -1;
    }
    // The directions used here are V to open long, W to close long, X to open short and Y to close
    // short. A long row has position flag 1 and a short row 2, so W works on row 1 and Y on row 2.
    static orders::TDataPushItemFutureEntAdd Add(const char* Direction, int Amount, int Serial = 101)
    {
        orders::TDataPushItemFutureEntAdd a;
        a.c_entrust_direction = QLatin1String(Direction);
        a.l_entrust_amount = Amount;
        a.l_entrust_serial_no = Serial;
        a.vc_report_code = QStringLiteral("IF1");
        a.c_market_no = QStringLiteral("7");
        a.c_invest_type = QStringLiteral("a");
        a.l_asset_id = 31;
        return a;
    }
    // Cost is taken as given, not worked out from Price. An opening of 2 lots at 3500 on
    // multiplier 10 is passed with 2 x 3500 x 10 = 70000.
    static orders::TDataPushItemRealDeal Deal(const char* Direction, int Lots, double Price, double Cost, int Serial = 201)
    {
        orders::TDataPushItemRealDeal d;
        d.c_entrust_direction = QLatin1String(Direction);
        d.l_deal_amount = Lots;
        d.en_deal_price = Price;
        d.en_current_cost = Cost;
        d.l_realdeal_serial_no = Serial;
        d.vc_inter_code = QStringLiteral("IF1");
        d.c_invest_type = QStringLiteral("a");
        d.l_asset_id = 31;
        return d;
    }
    // The merge works on this very set, so tests read the results straight from it. It is declared
    // before merge and therefore outlives it.
    TKwDataSet rows;
    std::unique_ptr<THoldingMerge> merge;
    QString holder = QStringLiteral("H1");
    double last = 3000;
    QStringList subscribed, unsubscribed;
};

// The steps build on each other's figures, so their order matters. Current lots stay at 5
// throughout: entrusts, wastes and withdraws just move lots between available and frozen.
TEST_F(Merge, ClosingEntrustsFreezeAndReleaseTheClosableLots)
{
    // An answer of 0 means the item was handled and 2 that it was skipped.
    EXPECT_EQ(merge->DealSubDataFutureEntrustAdd(Add("W", 3)), 0);
    EXPECT_EQ(Of("1", "l_available_amount"), 2);
    EXPECT_EQ(Of("1", "l_frozen_amount"), 3);
    EXPECT_FALSE(merge->ReloadWanted);
    // 7 of the 2 left: clamped at 0, a reload asked for
    merge->DealSubDataFutureEntrustAdd(Add("W", 7, 102));
    // Available would be 2 - 7 = -5 and stops at 0, while frozen takes the full amount, 3 + 7 =
    // 10, more than the 5 lots held.
    EXPECT_EQ(Of("1", "l_available_amount"), 0);
    EXPECT_EQ(Of("1", "l_frozen_amount"), 10);
    EXPECT_TRUE(merge->ReloadWanted);
    // Cleared by hand, so that the flag found set further down comes from a later step.
    merge->ReloadWanted = false;

    // The three calls run while the array is being filled, before the loop looks at any answer.
    // Serial 100 equals EntrustMark, which shows that the mark itself is covered. The frozen lots
    // checked after the loop prove that none of the three touched the row.
    const struct {
        const char* what;
        int answer;
    } skipped[] = {
        {"an opening entrust", merge->DealSubDataFutureEntrustAdd(Add("V", 1, 103))},
        {"a selling open", merge->DealSubDataFutureEntrustAdd(Add("X", 1, 104))},
        {"a serial the reload covers", merge->DealSubDataFutureEntrustAdd(Add("W", 1, 100))},
    };
    for (const auto& s : skipped)
        EXPECT_EQ(s.answer, 2) << s.what;
    EXPECT_EQ(Of("1", "l_frozen_amount"), 10);

    orders::TDataPushItemFutureWaste waste;
    waste.c_entrust_direction = QStringLiteral("W");
    waste.l_entrust_amount = 3;
    waste.vc_inter_code = QStringLiteral("IF1");
    waste.c_invest_type = QStringLiteral("a");
    waste.l_asset_id = 31;
    // Serial 1 lies far below the mark of 100, and the waste is still taken once its cancel flag
    // is 0.
    waste.l_entrust_serial_no = 1;  // wastes have no serial test
    waste.c_cancel_flag = QStringLiteral("1");
    EXPECT_EQ(merge->DealSubDataFutureEntrustWaste(waste), 2) << "a waste of a cancel is not one";
    waste.c_cancel_flag = QStringLiteral("0");
    EXPECT_EQ(merge->DealSubDataFutureEntrustWaste(waste), 0);
    // The 3 wasted lots go back: available 0 + 3 = 3, frozen 10 - 3 = 7.
    EXPECT_EQ(Of("1", "l_available_amount"), 3);
    EXPECT_EQ(Of("1", "l_frozen_amount"), 7);
    // The withdraw of the rest: available is capped by the position, frozen may go below 0.
    orders::TDataPushItemFutureWithdrawSuc withdraw;
    withdraw.c_entrust_direction = QStringLiteral("W");
    withdraw.l_cancel_amount = 9;
    withdraw.vc_inter_code = QStringLiteral("IF1");
    withdraw.c_invest_type = QStringLiteral("a");
    withdraw.l_asset_id = 31;
    EXPECT_EQ(merge->DealSubDataFutureWithdrawSuc(withdraw), 0);
    // Available would be 3 + 9 = 12 and is held at the 5 lots of the position. Frozen is not
    // clamped, 7 - 9 = -2, and figures that do not add up like this set ReloadWanted.
    EXPECT_EQ(Of("1", "l_available_amount"), 5);
    EXPECT_EQ(Of("1", "l_frozen_amount"), -2);
    EXPECT_TRUE(merge->ReloadWanted);

    // No holder for the unit: no row matches.
    holder.clear();
    // The answer is still 0, so 0 does not promise that a row changed. The lookup now gives an
    // empty holder, which differs from the row's H1.
    EXPECT_EQ(merge->DealSubDataFutureEntrustAdd(Add("W", 1, 105)), 0);
    EXPECT_EQ(Of("1", "l_available_amount"), 5);
}

// Each step starts from the rows the one before left behind: long 5, long 7, a short row added and
// closed, then the long row closed and opened anew.
TEST_F(Merge, DealsOpenCloseInsertAndDelete)
{
    // 2 lots opened at 3500 on multiplier 10: 70000 of today's opens at 3500 a lot.
    EXPECT_EQ(merge->DealSubDataFutureRealDeal(Deal("V", 2, 3500, 70000)), 0);
    EXPECT_EQ(Of("1", "l_current_amount"), 7);
    EXPECT_EQ(Of("1", "l_available_amount"), 7);
    EXPECT_DOUBLE_EQ(Of("1", "en_buy_balance"), 70000);
    // The average covers today's opens alone: 70000 / (2 x 10) = 3500. The 5 lots loaded at 150000
    // have no part in it.
    EXPECT_DOUBLE_EQ(Of("1", "en_avg_buy_price"), 3500);
    // The row takes its last price from the quote, not from the deal at 3500.
    EXPECT_DOUBLE_EQ(Of("1", "en_last_price"), 3000);
    // The cost grows to 150000 + 70000 = 220000 and the value is 3000 x 7 x 10 = 210000, so the
    // long row shows a loss of 10000.
    EXPECT_DOUBLE_EQ(Of("1", "en_dsyk"), 3000 * 7 * 10 - 220000.0);
    // The total of a row's own side follows its current lots, and the other side's total is 0. The
    // short row further down has its 2 lots under l_total_sale in the same way.
    EXPECT_EQ(Of("1", "l_total_buy"), 7);
    EXPECT_EQ(Of("1", "l_total_sale"), 0);

    // Serial 200 equals DealMark, so the deal is skipped before it reaches the row.
    EXPECT_EQ(merge->DealSubDataFutureRealDeal(Deal("V", 1, 3500, 35000, 200)), 2) << "a deal the reload covers";
    // Handled, but with nothing to close. No row is inserted for it, unlike for an opening deal.
    EXPECT_EQ(merge->DealSubDataFutureRealDeal(Deal("Y", 1, 3500, 35000, 202)), 0) << "a closing deal without a short row";
    EXPECT_EQ(rows.RecordCount(), 1);

    // An opening short without a row: inserted at the top with the deal's lots; no quote, so it
    // is valued at the previous close. Short 2 x 10 at 2900 against 59000: -1000.
    last = 0;
    EXPECT_EQ(merge->DealSubDataFutureRealDeal(Deal("X", 2, 2950, 59000, 203)), 0);
    ASSERT_EQ(rows.RecordCount(), 2);
    rows.First();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("c_position_flag")).AsString(), QStringLiteral("2"));
    EXPECT_EQ(Of("2", "l_current_amount"), 2);
    EXPECT_EQ(Of("2", "l_available_amount"), 2);
    EXPECT_DOUBLE_EQ(Of("2", "en_last_price"), 2900);
    // For a short the difference is negated: 2900 x 2 x 10 = 58000 less 59000 is -1000, so the row
    // shows a gain of 1000.
    EXPECT_DOUBLE_EQ(Of("2", "en_dsyk"), -(2900 * 2 * 10 - 59000.0));
    EXPECT_DOUBLE_EQ(Of("2", "en_ratio"), 0.1);
    EXPECT_EQ(Of("2", "l_total_sale"), 2);
    // The count is per contract and takes both sides together. Subscribing happens when it leaves
    // 0 and unsubscribing when it returns there, so the second row of IF1 calls neither.
    EXPECT_EQ(merge->ContractRows(QStringLiteral("IF1")), 2);
    EXPECT_TRUE(subscribed.isEmpty()) << "the contract was counted already";

    // Closing both short lots deletes the row; the long row keeps the quote.
    EXPECT_EQ(merge->DealSubDataFutureRealDeal(Deal("Y", 2, 2950, 59000, 204)), 0);
    EXPECT_EQ(rows.RecordCount(), 1);
    EXPECT_TRUE(unsubscribed.isEmpty());
    // Closing more than held: clamped at 0, deleted, the last row of the contract unsubscribes.
    EXPECT_EQ(merge->DealSubDataFutureRealDeal(Deal("W", 9, 3000, 300000, 205)), 0);
    EXPECT_EQ(rows.RecordCount(), 0);
    // The long row holds 7 lots and 9 are closed, so the rows and the pushes disagree and a reload
    // is wanted.
    EXPECT_TRUE(merge->ReloadWanted);
    EXPECT_EQ(unsubscribed, QStringList{QStringLiteral("IF1")});
    // The same deal handed over twice counts twice: only the mark filters.
    merge->DealSubDataFutureRealDeal(Deal("V", 1, 3000, 30000, 206));
    // Handling a deal does not move DealMark, so serial 206 passes the test both times. The first
    // call inserts the long row again and subscribes, as the contract's count was back at 0; the
    // second adds its lot to that row without subscribing.
    merge->DealSubDataFutureRealDeal(Deal("V", 1, 3000, 30000, 206));
    EXPECT_EQ(Of("1", "l_current_amount"), 2);
    EXPECT_EQ(subscribed, QStringList{QStringLiteral("IF1")});
}

// ---- the compact pane over the back office ------------------------------------------------

class HoldingsPane : public ViewDesk {
protected:
    // The base goes first because skin_ and the back office are its own. The tables are refreshed
    // here, before any test makes a pane.
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(QStringLiteral("3"));
        QDir().mkpath(skin_->dir().file(QStringLiteral("UserData/3")));
        RefreshMemStore(QStringLiteral("toperconfigure,topmenurights,topfundright,tfundinfo,tasset,tcombi,tstockinfo,"
                                       "tfuturesinfo,tentruststockholder,tdictionary"));
    }
    // The manager is global and outlives the test body, so it is freed here, while the desk it
    // worked with still stands. This also runs after tests that never made one.
    void TearDown() override
    {
        FreeHoldingSubscribeManager();
        ViewDesk::TearDown();
    }
    // The row of a contract and side: its figures by field, empty when it is not listed.
    static std::map<QString, double> Row(TfrmStockHoldingLite& Pane, const char* Code, const char* Side)
    {
        std::map<QString, double> out;
        TKwDataSet& rows = Pane.Rows();
        // The scan moves the pane's own current record. It does not stop at a match, so if a
        // contract and side were listed twice the later row's figures would win.
        for (int r = 1; r <= rows.RecordCount(); ++r) {
            rows.SetRecNo(r);
            if (rows.FieldByName(QStringLiteral("vc_report_code")).AsString() != QLatin1String(Code) ||
                rows.FieldByName(QStringLiteral("c_position_flag")).AsString() != QLatin1String(Side))
                continue;
            for (const char* f : {"l_current_amount", "l_available_amount", "l_frozen_amount", "en_dsyk"})
                out[QLatin1String(f)] = rows.FieldByName(QLatin1String(f)).AsFloat();
        }
        return out;
    }
    // Counts the holdings queries in the back office's journal. Earlier ones stay in it, so tests
    // compare the count with one taken before.
    int HoldingQueries()
    {
        int n = 0;
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.request.contains(u"LITEFUTUREUNITSTOCKQUERY_TRADE"_qs) ? 1 : 0;
        return n;
    }
    // Lina closes one long IF2701 lot from the program's own send.
    qint64 CloseOneLot()
    {
        // The send gets a pointer to this local order and writes the entrust's serial number into
        // it. That is why the serial is read after the call, and the caller needs it to name the
        // entrust it wants refused.
        orders::TFUTURE_ENTRUST order = testing_support::LinaFuturesOrder("W", 1);
        orders::TFutureEntrust entrust;
        std::vector<orders::TFUTURE_ENTRUST*> orders{&order};
        EXPECT_EQ(ConfirmNormalEntrust(entrust, orders, false, false, false, QString()), 0);
        return order.l_entrust_serial_no;
    }
};

TEST_F(HoldingsPane, ListsHerRowsWithTheirSplitsAndRefusesAnotherOperator)
{
    // A position of hers closed out today: a zero row.
    bo_.exec(QStringLiteral(
        "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, c_market_no, "
        "vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, c_position_direction, c_position_flag, "
        "l_current_amount, l_usable_amount) values (99801, 20260101, 3, 31, 311, 'SR705ZS', '4', 'SR705', "
        "'Z880100003', '0018', 'a', '2', '2', 0, 0)"));
    TfrmStockHoldingLite pane(nullptr, 1);
    pane.show();
    QApplication::processEvents();
    const auto il = Row(pane, "IF2701", "1");
    // An assertion that ends the test, because at() throws on the empty map that Row gives for a
    // row not listed.
    ASSERT_FALSE(il.empty());
    EXPECT_EQ(il.at(u"l_current_amount"_qs), 5);
    EXPECT_FALSE(Row(pane, "IF2703", "2").empty());
    EXPECT_TRUE(Row(pane, "SR705", "2").empty()) << "no zero rows unless asked";
    EXPECT_TRUE(pane.btnClosePosition->isVisibleTo(&pane)) << "her right 3 of the futures desk";
    EXPECT_FALSE(pane.btnBackhand->isVisibleTo(&pane));
    EXPECT_FALSE(pane.pnlSelect->isVisibleTo(&pane));
    // The short row shows N/A under the long totals, the long row under the short ones.
    QTableView* grid = pane.dbgrHolding;
    const int buy = FieldColumn(pane.Rows(), QStringLiteral("l_total_buy"));
    const int sale = FieldColumn(pane.Rows(), QStringLiteral("l_total_sale"));
    const int side = FieldColumn(pane.Rows(), QStringLiteral("c_position_flag"));
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        // Model rows start at 0 and record numbers at 1, so model row r is record r + 1.
        pane.Rows().SetRecNo(r + 1);
        const QString flag = pane.Rows().Fields(side).AsString();
        // Comparing two truths checks both ways: a short row must show N/A here and a long row
        // must not.
        EXPECT_EQ(grid->model()->index(r, buy).data().toString() == u"N/A", flag == u"2") << r;
        EXPECT_EQ(grid->model()->index(r, sale).data().toString() == u"N/A", flag == u"1") << r;
    }
    // The rows are read straight after this without waiting, so the reload has to be complete when
    // setChecked returns.
    pane.chkHideZero->setChecked(true);
    EXPECT_FALSE(Row(pane, "SR705", "2").empty()) << "零持仓 lists her closed-out row";

    // Another operator named in the condition is refused by the back office.
    TKwDataSet q;
    // Goes past the pane and sends the condition directly, naming operator 2 while operator 3 is
    // logged in. The refusal arrives as a KwError from Open, so the line after Open is reached
    // only if the rows were listed.
    q.SetQueryName(QStringLiteral("LITEFUTUREUNITSTOCKQUERY_TRADE"));
    q.SetQueryCondition(HoldingQueryCondition(QStringLiteral("2"), false, false, false, false, true));
    try {
        q.Open();
        ADD_FAILURE() << "another operator's holdings were listed";
    } catch (const KwError& e) {
        EXPECT_TRUE(e.message().contains(u"操作员[2]与登录操作员不符"_qs)) << e.message().toStdString();
    }
}

// Both panes show their captions once the rows come and after a reload: the full pane leaves
// the long and short totals out, the compact one titles them; no field name either way.
TEST_F(HoldingsPane, BothPanesShowTheirCaptionsFromTheFirstRowsOn)
{
    const auto shown = [](TfrmStockHolding& pane) { return testing_support::ShownTitles(pane.dbgrHolding); };
    const struct {
        bool Lite;
        bool Totals;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        // Held by the base type, so the same checks run on both panes.
        std::unique_ptr<TfrmStockHolding> pane = c.Lite ? std::unique_ptr<TfrmStockHolding>(
                                                              new TfrmStockHoldingLite(nullptr, 0))
                                                        : std::make_unique<TfrmStockHolding>(nullptr);
        pane->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane->Rows().Active() && pane->Rows().RecordCount() > 0; }, 20000));
        // The reload sits at the end of the turn, so the first turn looks at the titles of the
        // first rows and the second at those after one reload.
        for (const char* when : {"at the first rows", "after a reload"}) {
            const QStringList titles = shown(*pane);
            const std::string what = std::string(c.Lite ? "compact, " : "full, ") + when + ": " +
                                     titles.join(u'|').toStdString();
            EXPECT_TRUE(titles.startsWith(QStringLiteral("合约代码"))) << what;
            EXPECT_EQ(titles.contains(QStringLiteral("总买持")), c.Totals) << what;
            // A title that begins with vc_, en_, l_ or c_, in either case, is a raw field name for
            // which no caption was set.
            for (const QString& t : titles)
                EXPECT_FALSE(t.contains(
                    QRegularExpression(QStringLiteral("^(vc|en|l|c)_"), QRegularExpression::CaseInsensitiveOption)))
                    << what;
            pane->RefreshHoldings();
        }
    }
}

TEST_F(HoldingsPane, FollowsPushesOfAClose)
{
    // The manager is set up before the pane is made. No start delay and a nap of 1 ms keep the
    // passes quick, so the waits below end soon after a push.
    THoldingSubscribeManager::TOptions o;
    o.Timing.StartDelayMs = 0;
    o.Timing.NapMs = 1;
    InitHoldingSubscribeManager(o);
    // With matching off, an accepted close stays open until the test refuses it or runs the
    // matcher itself, so the frozen lot can be seen.
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("never"));
    TfrmStockHoldingLite pane(nullptr, 1);
    pane.show();
    const int queriesAtStart = HoldingQueries();
    EXPECT_GE(queriesAtStart, 1);
    // Waits up to 20 seconds for the three figures to match at the same moment. qWaitFor keeps the
    // event loop running meanwhile, so the pane can take up the pushes. The failure text, with the
    // figures and both marks, is built only when the wait runs out.
    const auto follows = [&](double current, double available, double frozen, const char* what) {
        return QTest::qWaitFor(
                   [&] {
                       const auto r = Row(pane, "IF2701", "1");
                       return !r.empty() && r.at(u"l_current_amount"_qs) == current &&
                              r.at(u"l_available_amount"_qs) == available && r.at(u"l_frozen_amount"_qs) == frozen;
                   },
                   20000)
                   ? testing::AssertionSuccess()
                   : [&] {
                         auto f = testing::AssertionFailure() << what << ":";
                         for (const auto& [k, v] : Row(pane, "IF2701", "1"))
                             f << " " << k.toStdString() << "=" << v;
                         return f << " marks " << pane.Merge().EntrustMark << "/" << pane.Merge().DealMark;
                     }();
    };
    // She clicks the long IF2701 row; the passes repaint it and leave it selected.
    int longRow = -1;
    TKwDataSet& rows = pane.Rows();
    for (int r = 1; r <= rows.RecordCount(); ++r) {
        rows.SetRecNo(r);
        if (rows.FieldByName(QStringLiteral("vc_report_code")).AsString() == u"IF2701" &&
            rows.FieldByName(QStringLiteral("c_position_flag")).AsString() == u"1")
            longRow = r - 1;
    }
    ASSERT_GE(longRow, 0);
    QTableView* grid = pane.dbgrHolding;
    const int frozenColumn = FieldColumn(rows, QStringLiteral("l_frozen_amount"));
    // a shown column: the frozen lots are the pane's own, not a column of it
    const int amountColumn = FieldColumn(rows, QStringLiteral("l_current_amount"));
    // The cell has to be inside the viewport for the click at its centre to land on it.
    grid->scrollTo(grid->model()->index(longRow, amountColumn));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(longRow, amountColumn)).center());
    // Compares the row number too, so a selection that moved to another row fails as well as one
    // that was lost.
    const auto stillSelected = [&] {
        const QModelIndexList picked = grid->selectionModel()->selectedRows();
        return picked.size() == 1 && picked.front().row() == longRow;
    };
    ASSERT_TRUE(stillSelected());
    // accepted: one lot frozen
    const qint64 first = CloseOneLot();
    // The serial is handed to RejectEntrust below, so going on without a valid one would make no
    // sense.
    ASSERT_GT(first, 0);
    EXPECT_TRUE(follows(5, 4, 1, "the accepted close freezes a lot"));
    EXPECT_TRUE(stillSelected()) << "a pass keeps her selection";
    EXPECT_EQ(grid->model()->index(longRow, frozenColumn).data().toString(), u"1");
    // refused by the market: released
    EXPECT_TRUE(orderbook::RejectEntrust(bo_.office(), first, QString()).isEmpty());
    EXPECT_TRUE(follows(5, 5, 0, "the refused close gives it back"));
    // another close, filled
    CloseOneLot();
    EXPECT_TRUE(follows(5, 4, 1, "the second close freezes a lot"));
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("immediate"));
    // The close was accepted while matching was off, so the matcher is run over it here; at least
    // one match has to result.
    EXPECT_GE(orderbook::RunMatcher(bo_.office()), 1);
    // Current goes from 5 to 4 and frozen from 1 to 0. Available stays at 4, since the lot had
    // already left it when the close was accepted.
    EXPECT_TRUE(follows(4, 4, 0, "the fill closes the lot"));
    // The count has not moved since the pane opened, so the figures checked so far came from
    // merging pushes into the rows.
    EXPECT_EQ(HoldingQueries(), queriesAtStart) << "pushes only, no query";
    // A change notice of her unit reloads the rows once.
    pushes::TPUSH_POSITIONNOTICE notice;
    notice.l_asset_id = 31;
    notice.vc_inter_code = QStringLiteral("IF2701ZJ");
    bo_.office().publish(QString(pushes::kPositionNotice), QString(pushes::kEveryone),
                         testing_support::PushBody(std::vector{notice}));
    // Waits for exactly one query more than at the start.
    EXPECT_TRUE(QTest::qWaitFor([&] { return HoldingQueries() == queriesAtStart + 1; }, 20000));
    // The rows now come from the back office's own books, and they must give the same 4, 4 and 0
    // as the merged ones.
    EXPECT_TRUE(follows(4, 4, 0, "the reload agrees with the pushes"));
}

// Deals pushed at about 2,000 a second while the pane reloads and then closes: each batch reaches
// a live pane or none, a reload drops no pass, and the close never waits on a worker that waits
// on the pane (AddressSanitizer watches the items freed on both sides).
TEST_F(HoldingsPane, ReloadsAndClosesWhilePushesArrive)
{
    THoldingSubscribeManager::TOptions o;
    o.Subscribe = false;  // the test is the push component's delivery thread
    o.Timing.StartDelayMs = 0;
    o.Timing.NapMs = 1;
    InitHoldingSubscribeManager(o);
    THoldingSubscribeManager* manager = HoldingSubscribeManager();
    auto pane = std::make_unique<TfrmStockHoldingLite>(nullptr, 1);
    pane->show();
    // Read before the feeder starts, so the thread never touches the pane. Serials begin just past
    // the mark and would otherwise be skipped: a mark of 500 gives 501 and 502, then 503 and 504.
    const int mark = pane->Merge().DealMark;
    // Both are shared between the test's thread and the feeder, hence atomic.
    std::atomic<bool> more{true};
    std::atomic<int> sent{0};
    std::thread feeder([&] {
        for (int serial = mark + 1; more; serial += 2) {
            std::vector<pushes::TPUSH_REALDEAL> rows(2);
            for (int i = 0; i < 2; ++i) {
                rows[size_t(i)].l_entrust_serial_no = serial + i;
                rows[size_t(i)].l_realdeal_serial_no = serial + i;
                rows[size_t(i)].l_asset_id = 31;
                rows[size_t(i)].vc_inter_code = QStringLiteral("IF2701ZJ");
                rows[size_t(i)].c_entrust_direction = QStringLiteral("V");
                rows[size_t(i)].c_invest_type = QStringLiteral("a");
                rows[size_t(i)].l_deal_amount = 1;
                rows[size_t(i)].en_deal_price = 3912.6;
            }
            // The unpacked push lives for this turn of the loop, so the manager must have finished
            // with the packet when SubscribeReceive returns.
            testing_support::UnpackedPush p(testing_support::PushBody(rows));
            manager->SubscribeReceive(QString(pushes::kFutureRealDeal), QStringLiteral("1"), &p.packet);
            // Raised after the call returns, so a delivery that blocks shows up as a count that
            // stands still.
            sent += 2;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the pace of the pushes
        }
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->Passes() > 0; }, 20000)) << "no pass ran";
    for (int reload = 0; reload < 5; ++reload) {
        // Taken before the reload, so the wait below needs a pass that ran after this point.
        const int passes = pane->Passes();
        pane->RefreshHoldings();
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane->Passes() > passes; }, 20000))
            << "passes go on after reload " << reload;
    }
    // Destroyed on the test's thread while the feeder goes on delivering. If the pane and the
    // worker waited on each other, the test would hang here.
    pane.reset();  // closed while the pushes keep coming
    const int before = sent;
    // Batches come in twos, so more than 20 further deals means at least 11 deliveries that
    // returned with no pane open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sent > before + 20; }, 20000)) << "the manager takes pushes with no pane";
    more = false;
    // The feeder uses locals by reference and has to end before they go. After the join nothing
    // more is queued, so the count below can only fall to 0.
    feeder.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager->QueuedCount() == 0; }, 20000)) << "the worker frees what nobody takes";
}

}  // namespace
