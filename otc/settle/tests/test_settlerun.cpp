// Settling and tracing back on "交收管理": which actions a record offers (states, rights, dates,
// the settler's own currents), what an operation sends as a correction changed it, and the
// desk against the demo back office: admin settles the DVP buy's cash and takes it back, and
// chenjie is offered no trace-back of admin's settlement.
#include "otc/settle/outinputnewvalue.h"
#include "otc/settle/outsettlemg.h"

#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/testclock.h"
#include "testing/testing.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <vector>

using namespace otc;

namespace {

// A pending record of the list as the availability reads it.
TSettleRecord Record(std::initializer_list<std::pair<const char*, const char*>> Changes)
{
    // The base record has both sides unsettled (both flags "1"), is dated 20270106, the business
    // date used by Inputs, and carries no linkage or printing need. A case that changes nothing
    // therefore gets both settlements and the deferral.
    TSettleRecord r{
        {"PSstatus", "1"},    {"c_cashsettle_flag", "1"}, {"c_stocksettle_flag", "1"},     {"l_busin_flag", "41000"},
        {"c_market_no", "5"}, {"c_busin_class", "2"},     {"c_settle_type", "3"},          {"l_settle_date", "20270106"},
        {"needPrint", "0"},   {"l_paper_no", "0"},        {"c_gx_cash_linked_status", "0"}};
    // The changes are applied after the defaults, so a case names just the fields that matter to
    // it and its value wins over the default.
    for (const auto& [k, v] : Changes)
        r.Set(QString::fromLatin1(k), QString::fromLatin1(v));
    return r;
}

// The defaults are chosen so that no rule of date, rights or settings holds anything back.
// Business date and due date are equal, and the operator "1" is the one named in the currents of
// the cases. Currents stays empty, so the cash and securities trace-backs appear only where a case
// supplies them.
TActionInputs Inputs(const TSettleRecord& Row, const char* Rights = "123456")
{
    TActionInputs in;
    in.Row = Row;
    in.Rights = QString::fromLatin1(Rights);
    in.BusinessDate = 20270106;
    in.DueDate = 20270106;
    in.Operator = QStringLiteral("1");
    in.Settings.interbankLink = QStringLiteral("1");
    return in;
}

// The enabled actions by their captions.
QStringList Offered(const TSettleActions& a)
{
    QStringList out;
    // This order is also the order of the expected lists, because comparing string lists is
    // sensitive to position. A new action has to be placed in the same spot in the cases that
    // expect it.
    const std::pair<bool, const char*> all[] = {
        {a.AstSettle, "资金交收"},      {a.StkSettle, "证券交收"},         {a.CashTraceBack, "资金回溯"},
        {a.StockTraceBack, "证券回溯"}, {a.FailTraceBack, "交收失败回溯"}, {a.SettleFail, "交收失败"},
        {a.Delay, "交收延期"},          {a.Confirm, "打印成交单"}};
    for (const auto& [on, caption] : all)
        if (on)
            out << QString::fromUtf8(caption);
    return out;
}

// One row of the availability table. The inputs are held complete and by value, so a case cannot
// influence the one after it, and the expected captions follow the order of Offered.
struct AvailabilityCase {
    const char* what;
    TActionInputs in;
    QStringList offered;
};

// Every case runs the same path: a record with its deviations, the inputs around it,
// DecideSettleActions, then the captions of the flags that came out true. Since the whole list is
// compared, an action offered in excess fails a case just as a missing one does.
TEST(SettleAvailability, StatesRightsDatesAndTheSettlersOwnCurrents)
{
    // Two currents of today, settled by operator 1 and still in force. They differ only in the
    // last two numbers: the cash one carries 0 and 1012500, the securities one 10000 and 0, which
    // is all that can tell the two sides apart.
    const TSettleCurrentRow ownCash{20270106, QStringLiteral("1"), QStringLiteral("1"), 72402, 0, 1012500};
    const TSettleCurrentRow ownStock{20270106, QStringLiteral("1"), QStringLiteral("1"), 72402, 10000, 0};
    // Takes the inputs by value, changes that copy and returns it, so a case can alter dates,
    // settings or currents inside the table's initializer without a named variable.
    const auto with = [](TActionInputs In, auto Change) {
        Change(In);
        return In;
    };
    // The date cases work by one day's distance from the business date 20270106. A repo with due
    // date 20270107 keeps nothing but the printing of its confirmation; with 20270106 both
    // settlements and the deferral join it. Class Z with the same later due date loses its cash
    // settlement and deferral but keeps the securities. A flag "2" marks a side as settled, "0" a
    // side with nothing to settle, and "3" a side waiting for its review, which also takes the
    // deferral away.
    const AvailabilityCase cases[] = {
        {"unsettled on both sides", Inputs(Record({})), {"资金交收", "证券交收", "交收延期"}},
        {"an empty list", Inputs(TSettleRecord()), {}},
        {"traced back, settled: only the failure's trace-back",
         Inputs(Record(
             {{"PSstatus", "2"}, {"l_busin_flag", "40227"}, {"c_cashsettle_flag", "2"}, {"c_stocksettle_flag", "0"}})),
         {"交收失败回溯"}},
        {"a repo before its due date",
         with(Inputs(Record({{"l_busin_flag", "41201"}, {"c_settle_type", "1"}})),
              [](TActionInputs& In) { In.DueDate = 20270107; }),
         {"打印成交单"}},
        {"a repo on its due date",
         Inputs(Record({{"l_busin_flag", "41201"}, {"c_settle_type", "1"}})),
         {"资金交收", "证券交收", "交收延期", "打印成交单"}},
        {"class Z before its due date settles its securities only",
         with(Inputs(Record({{"c_busin_class", "Z"}})), [](TActionInputs& In) { In.DueDate = 20270107; }),
         {"证券交收"}},
        {"a deferred business waits for its date",
         with(Inputs(Record({{"l_busin_flag", "40911"}, {"l_settle_date", "20270107"}})), [](TActionInputs&) {}),
         {}},
        {"the settler's own settlement of today goes back",
         with(Inputs(Record({{"c_cashsettle_flag", "2"}, {"c_stocksettle_flag", "2"}})),
              [&](TActionInputs& In) {
                  // Both sides are settled and both currents are of today and of the asking
                  // operator, so each side may go back, and with nothing left to settle no other
                  // action appears.
                  In.Currents = {ownCash, ownStock};
              }),
         {"资金回溯", "证券回溯"}},
        {"another settler's does not",
         with(Inputs(Record({{"c_cashsettle_flag", "2"}, {"c_stocksettle_flag", "2"}})),
              [&](TActionInputs& In) {
                  In.Currents = {ownCash, ownStock};
                  // The currents still name operator "1" while "5" is asking. That one difference
                  // removes both trace-backs, and the settled flags leave nothing else to offer.
                  In.Operator = QStringLiteral("5");
              }),
         {}},
        {"nor yesterday's",
         with(Inputs(Record({{"c_cashsettle_flag", "2"}})),
              [&](TActionInputs& In) {
                  In.Currents = {ownCash};
                  // One day earlier than the business date is enough to refuse the cash
                  // trace-back. The securities flag is still "1" here, which is why securities
                  // settlement and deferral remain on offer.
                  In.Currents[0].Date = 20270105;
              }),
         {"证券交收", "交收延期"}},
        {"a current already traced back",
         with(Inputs(Record({{"c_cashsettle_flag", "2"}, {"c_stocksettle_flag", "0"}})),
              [&](TActionInputs& In) {
                  In.Currents = {ownCash};
                  // Status "2" marks the current as withdrawn, so it no longer supports a
                  // trace-back although its date and operator fit. The securities flag is "0",
                  // hence the empty list.
                  In.Currents[0].Status = QStringLiteral("2");
              }),
         {}},
        {"cash rights only", Inputs(Record({}), "1"), {"资金交收"}},
        {"looking rights only", Inputs(Record({}), "45"), {}},
        {"under review nothing is deferred", Inputs(Record({{"c_stocksettle_flag", "3"}})), {"资金交收"}},
        {"an underwriting's cash waits for its assets",
         Inputs(Record({{"l_busin_flag", "40335"}})),
         {"证券交收", "交收延期"}},
        {"a deposit's cash waits for its settle date",
         Inputs(Record({{"l_busin_flag", "40223"}, {"l_settle_date", "20270107"}})),
         {"证券交收", "交收延期"}},
        {"interbank business of the depository module",
         with(Inputs(Record({})),
              [](TActionInputs& In) {
                  // The record is of business class "2" in the base record, the class barred by
                  // the second setting once the first is "1". Both settlements vanish and the
                  // deferral stays.
                  In.Settings.barClasses = QStringLiteral("1");
                  In.Settings.barredClasses = QStringLiteral("2");
              }),
         {"交收延期"}},
        {"a cash linkage waiting keeps the cash",
         with(Inputs(Record({{"c_gx_cash_linked_status", "1"}})),
              [](TActionInputs& In) { In.Settings.cashLinkage = QStringLiteral("1"); }),
         {"证券交收", "交收延期"}},
    };
    for (const AvailabilityCase& c : cases) {
        // The trace puts the case's description beside a failed expectation, and because the check
        // is not fatal the remaining cases still run.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Offered(DecideSettleActions(c.in)), c.offered);
    }
}

// Follows one set of values through its three stages: taken from the record as listed, overwritten
// by the correction, then copied into the request. The group member and the two review requests
// use the same building blocks, to show which fields each kind of request leaves out.
TEST(SettleRequest, ASettlementSendsTheValuesAsCorrectedAndAReviewTheListedAmountBeside)
{
    const TSettleRecord row{{"l_serial_no", "192409"},      {"l_busin_flag", "40223"},    {"en_settle_balance", "5000000"},
                            {"l_settle_amount", "0"},       {"l_fund_id", "1"},           {"l_basecombi_id", "121"},
                            {"vc_original_no", "19248101"}, {"l_trade_date", "20270106"}, {"en_price", "0"}};
    // The listed values are the starting point, so whatever the correction does not touch goes out
    // as the list had it.
    TSendValues v = ListedValues(row);
    TOutInputNewValue corrected;
    corrected.NewTradeDate = 20270105;
    // Kind 4 with a penalty flag replaces three things: the balance goes from 5000000 to
    // 5001000.50, the trade date from 20270106 to 20270105, and the penalty pair becomes 40117
    // with 1000.5.
    ApplyCorrection(4, 40223, QStringLiteral("5001000.50"), corrected, QString(), QStringLiteral("40117"),
                    QStringLiteral("1000.5"), v);
    TOperationStamp stamp;
    stamp.Operator = 1;
    stamp.Date = 20270106;
    // The side "1" is cash and arrives in the request as the number 1; operator and date come from
    // the stamp, not from the record.
    const IN_SETTLEMG s = SettleRequest(row, QStringLiteral("1"), v, stamp);
    EXPECT_EQ(s.l_settle_content, 1);
    EXPECT_DOUBLE_EQ(s.en_settle_balance, 5001000.50);
    EXPECT_EQ(s.l_trade_date, 20270105);
    EXPECT_EQ(s.l_other_busin_flag, 40117);
    EXPECT_DOUBLE_EQ(s.en_other_busin_balance, 1000.5);
    // The originating number comes from the record, since the correction has no say in it.
    EXPECT_EQ(s.vc_original_no, QStringLiteral("19248101"));
    // A group member carries neither its quantity nor a penalty.
    const IN_SETTLEMG m = SettleRequest(row, QStringLiteral("1"), v, stamp, true);
    // The very same values are passed as above, still holding penalty 40117. Only the last
    // argument differs, so the zero shows that the request itself drops the penalty for a group
    // member.
    EXPECT_EQ(m.l_other_busin_flag, 0);
    EXPECT_DOUBLE_EQ(m.l_settle_amount, 0);
    // A review of the securities side: no amount, the quantity, the listed amount as subject.
    TSettleRecord bond{{"l_serial_no", "192401"},
                       {"l_busin_flag", "41000"},
                       {"en_settle_balance", "1012500"},
                       {"l_settle_amount", "10000"}};
    // For the securities side "2" the quantity 10000 is what occurs, the occurring amount stays 0,
    // and the listed 1012500 travels beside it as the subject balance.
    const IN_SETTLEMG r = ReviewRequest(bond, QStringLiteral("2"), ListedValues(bond), stamp, QStringLiteral("72402"));
    EXPECT_EQ(r.c_deal_type, QStringLiteral("2"));
    // The review is filed with check status "1", the same value the desk test further down reads
    // back from tchecksettle.
    EXPECT_EQ(r.c_check_status, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(r.en_occur_balance, 0);
    EXPECT_EQ(r.l_occur_amount, 10000);
    EXPECT_DOUBLE_EQ(r.en_subject_balance, 1012500);
    // The same bond reviewed on the cash side must not carry its 10000 of quantity, so the side
    // decides which of the two occurring figures is filled.
    EXPECT_EQ(ReviewRequest(bond, QStringLiteral("1"), ListedValues(bond), stamp, QStringLiteral("72402")).l_occur_amount,
              0);
}

// The first four members after the description go into ApplyCorrection, the rest are expected of
// the sent values afterwards. An otherFlag of 0 means that no penalty goes along.
struct CorrectionCase {
    const char* what;
    int kind, flag;
    const char* bonus;
    const char* penaltyFlag;
    double balance, amount, price;
    int sentFlag, tradeDate, otherFlag;
};

// The starting values differ from the dialog's in every field, so a result shows where it came
// from. For the reinvested dividend the balance becomes the confirmed 300, the amount the 250
// entered and the price 1.2, while the cash dividend puts 250 into the balance and leaves amount
// 10 and price 1. The split puts 250 into the amount and keeps both the balance of 100 and the
// date 20270105.
TEST(SettleCorrection, WhatEachKindMakesOfTheSentValues)
{
    // Listed: balance 100, amount 10, price 1, trade date 20270105; the dialog gave 250 and the
    // date 20270104, a confirmed amount of 300 at the price 1.2.
    const CorrectionCase cases[] = {
        {"an amount checked", 0, 40001, "", "-1", 250, 10, 1, 40001, 20270104, 0},
        {"a cash dividend", 1, 41703, "41704", "-1", 250, 10, 1, 41704, 20270104, 0},
        {"a reinvested dividend", 1, 41703, "72402", "-1", 300, 250, 1.2, 72402, 20270104, 0},
        {"a split keeps its date", 2, 41903, "", "-1", 100, 250, 1, 41903, 20270105, 0},
        {"a notice deposit is redeemed", 3, 40232, "", "-1", 250, 10, 1, 40233, 20270104, 0},
        {"a bond's interest", 3, 41708, "", "-1", 250, 10, 1, 41708, 20270104, 0},
        {"a deposit without penalty", 4, 40223, "", "-1", 250, 10, 1, 40223, 20270104, 0},
        {"a deposit with penalty", 4, 40223, "", "40116", 250, 10, 1, 40223, 20270104, 40116},
    };
    for (const CorrectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The values are corrected in place, so every case needs a fresh set; a reused one would
        // carry the flag and balance of the case before.
        TSendValues send;
        send.Balance = 100;
        send.Amount = 10;
        send.Price = 1;
        send.TradeDate = 20270105;
        send.BusinFlag = c.flag;
        TOutInputNewValue v;
        v.NewTradeDate = 20270104;
        // The confirmed amount and price are given in all cases, yet only the reinvested dividend
        // may use them. The others prove that a filled field of the dialog is not taken over by
        // itself.
        v.NewAmount = QStringLiteral("300");
        v.NewPrice = QStringLiteral("1.2");
        // The penalty amount 12.5 is passed every time as well. With the penalty flag "-1" it has
        // to be ignored, which the expected otherFlag of 0 checks.
        ApplyCorrection(c.kind, c.flag, QStringLiteral("250"), v, QString::fromLatin1(c.bonus),
                        QString::fromLatin1(c.penaltyFlag), QStringLiteral("12.5"), send);
        EXPECT_DOUBLE_EQ(send.Balance, c.balance);
        EXPECT_DOUBLE_EQ(send.Amount, c.amount);
        EXPECT_DOUBLE_EQ(send.Price, c.price);
        EXPECT_EQ(send.BusinFlag, c.sentFlag);
        EXPECT_EQ(send.TradeDate, c.tradeDate);
        EXPECT_EQ(send.OtherFlag, c.otherFlag);
    }
    // The second argument is the side, cash in these three calls, and the third the kind of list
    // the record stands in. A kind of 0 or more selects a correction; -1 means that there is none
    // to make, so 0 must not be read as "nothing".
    EXPECT_EQ(CorrectionKind(TSettleRecord{{"l_busin_flag", "40224"}, {"c_market_no", "1"}, {"c_settle_process", "2"}},
                             QStringLiteral("1"), QStringLiteral("3")),
              0);
    EXPECT_EQ(CorrectionKind(TSettleRecord{{"l_busin_flag", "40101"}, {"c_market_no", "0"}, {"c_settle_process", "2"}},
                             QStringLiteral("1"), QStringLiteral("d")),
              -1)
        << "non-investment business is not corrected";
    EXPECT_EQ(CorrectionKind(TSettleRecord{{"l_busin_flag", "41000"}, {"c_market_no", "5"}, {"c_settle_process", "2"}},
                             QStringLiteral("1"), QStringLiteral("1")),
              -1)
        << "nor interbank cash";
    // The decimals follow the smallest unit: "0.0001" gives 4 and "0.01" gives 2. A whole unit and
    // an empty one both fall back to 2. Only the first pair spells out its type, which fixes the
    // type of the others in the list.
    for (const auto& [unit, decimals] : {std::pair{"0.0001", 4}, {"0.01", 2}, {"1", 2}, {"", 2}})
        EXPECT_EQ(ShareDecimals(QString::fromLatin1(unit)), decimals) << unit;
}

// The five options and the list type are neighbouring plain strings, handed on in this order. Two
// of them swapped in a row would still compile and merely test another rule.
struct SlipCase {
    const char* what;
    TSettleRecord row;
    const char *apply, *bank, *dvp, *p40711, *ta, *type;
    const char* where;
    const char* values;  // name=value, in the order bound
};

// Writes the binds as "name=value" parted by blanks, in the order they were added, so that a wrong
// order shows as well as a wrong value. Numbers and texts look alike here: 7 and "7" both print as
// 7.
QString BoundValues(const TSqlBinds& Binds)
{
    QStringList out;
    for (const auto& [name, value] : Binds)
        out << name + QLatin1Char('=') + value.toString();
    return out.join(QLatin1Char(' '));
}

// The condition is built from the record and the options, and the first rule that fits wins. Each
// case checks the text of the condition and the binds together, since a placeholder without its
// value, or a value without its placeholder, would make the statement unusable.
TEST(CashStatusSet, TheFirstCaseThatAppliesNamesTheRecordsOfTheSlip)
{
    const TSettleRecord ipo{{"l_serial_no", "7"},        {"l_busin_flag", "41501"},     {"l_fund_id", "1"},
                            {"l_asset_id", "12"},        {"l_settle_date", "20270106"}, {"l_paper_no", "0"},
                            {"vc_stockholder_id", "B1"}, {"vc_inter_code", "600999SS"}, {"c_market_no", "1"}};
    // Settle type "1" puts this record under the interbank rule. Its case has the DVP option on as
    // well, so it also shows that this option does not claim it. With the p40711 option at "2" the
    // slip gathers by the combinations of asset unit 11; at "1", as in the DVP case, it gathers by
    // fund 1.
    const TSettleRecord bank{{"l_serial_no", "8"},         {"l_busin_flag", "41000"},     {"l_fund_id", "1"},
                             {"l_asset_id", "11"},         {"l_settle_date", "20270106"}, {"l_paper_no", "5"},
                             {"c_market_no", "5"},         {"c_settle_type", "1"},        {"c_cash_direction", "2"},
                             {"c_entrust_direction", "3"}, {"l_trade_rival_no", "1"}};
    // Copied from the interbank record and changed in its settle type alone. That one field moves
    // it out of the interbank rule: with only that option on, the condition falls back to serial
    // 8.
    TSettleRecord dvp = bank;
    dvp.Set(QStringLiteral("c_settle_type"), QStringLiteral("3"));
    // The three TA cases share this record and differ in one option. "0" gathers its own flag
    // 71909 for the fund and day, "1" gathers the three listed flags, and "2" names serial 9
    // alone.
    const TSettleRecord ta{
        {"l_serial_no", "9"}, {"l_busin_flag", "71909"}, {"l_fund_id", "2"}, {"l_settle_date", "20270106"}};
    const TSettleRecord batch{{"l_serial_no", "10"}, {"l_busin_flag", "40102"}, {"l_fund_id", "1"}, {"c_groupfa", "1"}};
    const SlipCase cases[] = {
        {"the offline IPO slip by the fund", ipo, "1", "0", "0", "1", "", "1",
         " where s.l_settle_date = :settle_date and s.c_status = '1' and nvl(s.l_paper_no,0) = :paper and "
         "s.l_busin_flag in (41501,41507) and s.vc_stockholder_id = :holder and s.vc_inter_code = :code and "
         "s.l_fund_id = :fund",
         "settle_date=20270106 paper=0 holder=B1 code=600999SS fund=1"},
        {"the IPO alone without its option", ipo, "0", "1", "1", "1", "", "1", " where s.l_serial_no = :serial", "serial=7"},
        {"the interbank slip by the unit's combinations", bank, "0", "1", "1", "2", "", "1",
         " where s.l_settle_date = :settle_date and s.c_status = '1' and nvl(s.l_paper_no,0) = :paper and "
         "s.c_market_no = '5' and s.c_settle_type in ('1', '2') and s.c_cash_direction = :cash_direction and "
         "s.c_entrust_direction = :entrust_direction and s.l_trade_rival_no = :rival and s.l_basecombi_id in "
         "(select l_combi_id from tcombi where c_status='1' and l_asset_id=:asset) ",
         "settle_date=20270106 paper=5 cash_direction=2 entrust_direction=3 rival=1 asset=11"},
        {"a DVP record never by the interbank rule", dvp, "0", "1", "0", "1", "", "1", " where s.l_serial_no = :serial",
         "serial=8"},
        {"the DVP slip", dvp, "0", "0", "1", "1", "", "1",
         " where s.l_settle_date = :settle_date and s.c_status = '1' and nvl(s.l_paper_no,0) = :paper and "
         "s.c_market_no = '5' and s.c_settle_type = '3' and s.c_cash_direction = :cash_direction and "
         "s.c_entrust_direction = :entrust_direction and s.l_trade_rival_no = :rival and s.l_fund_id = :fund",
         "settle_date=20270106 paper=5 cash_direction=2 entrust_direction=3 rival=1 fund=1"},
        {"TA netting by flag", ta, "0", "0", "0", "1", "0", "2",
         " where s.l_busin_flag in (71909) and s.l_fund_id = :fund and s.l_settle_date = :settle_date and "
         "s.c_status = '1'",
         "fund=2 settle_date=20270106"},
        {"TA netting of the day", ta, "0", "0", "0", "1", "1", "2",
         " where s.l_busin_flag in (71902,71903,71909) and s.l_fund_id = :fund and s.l_settle_date = :settle_date and "
         "s.c_status = '1'",
         "fund=2 settle_date=20270106"},
        {"TA netting record by record", ta, "0", "0", "0", "1", "2", "2",
         " where s.l_serial_no = :serial and s.c_status = '1'", "serial=9"},
        {"the valuation group", batch, "0", "0", "0", "1", "", "d",
         " where s.l_fund_id = :fund and s.l_busin_flag = :flag and s.c_status = '1' and s.l_relate_no = (select "
         "l_relate_no from tpendsettle where l_serial_no = :serial)",
         "fund=1 flag=40102 serial=10"},
    };
    for (const SlipCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The builder fills the binds through this reference, so they start empty for each case
        // and are checked only after the condition was built.
        TSqlBinds binds;
        EXPECT_EQ(BuildCashStatusWhere(c.row, QString::fromLatin1(c.apply), QString::fromLatin1(c.bank),
                                       QString::fromLatin1(c.dvp), QString::fromLatin1(c.p40711), QString::fromLatin1(c.ta),
                                       QString::fromLatin1(c.type), binds),
                  QString::fromUtf8(c.where));
        EXPECT_EQ(BoundValues(binds), QString::fromUtf8(c.values));
    }
    // A repo's legs by their originating number alone, bound: the condition's values go.
    const TSettleRecord repo{{"l_busin_flag", "41201"}, {"vc_original_no", "1' or '1'='1"}};
    // The binds arrive with the serial of a condition that the repo branch replaces. It has to be
    // removed from them too, or the statement would be given a value for which it has no
    // placeholder.
    TSqlBinds binds{{QStringLiteral("serial"), 7}};
    EXPECT_EQ(CashStatusUpdate(repo, QStringLiteral("3"), false, QStringLiteral(" where s.l_serial_no = :serial"), binds),
              QStringLiteral("begin update tpendsettle s set s.c_cash_status=:status  where s.vc_original_no=:original_no "
                             "and s.c_status='1'  and s.l_busin_flag in (41201,41204); commit; exception when others then "
                             "rollback; raise; end;"));
    // The quotes in the originating number stay inside the bound value. The statement above holds
    // just its placeholder, so its text does not change with the number.
    EXPECT_EQ(BoundValues(binds), QStringLiteral("original_no=1' or '1'='1 status=3"));
    // The call before rewrote the binds, so they are set anew; otherwise this case would start
    // with the repo's number and status.
    binds = {{QStringLiteral("serial"), 7}};
    // For any other business the given condition is kept with its serial, and the status is added
    // behind it, which gives "serial=7 status=0". The third argument set to true turns the update
    // to thispendsettle.
    EXPECT_EQ(CashStatusUpdate(TSettleRecord{{"l_busin_flag", "41000"}}, QStringLiteral("0"), true,
                               QStringLiteral(" where s.l_serial_no = :serial"), binds),
              QStringLiteral("begin  update thispendsettle s set s.c_cash_status=:status  where s.l_serial_no = :serial; "
                             "commit; exception when others then rollback; raise; end;"));
    EXPECT_EQ(BoundValues(binds), QStringLiteral("serial=7 status=0"));
}

// Runs the real desk against the demo back office. Statements sent by the desk pass through the
// gate, bo_ changes the tables directly, and the memory store holds copies that have to be
// refreshed after such a change. The helpers switch the operator, read a cell as it is displayed
// and fetch a single value back from the tables.
class SettleRunDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        // The base goes first, since the refresh below works on the environment it sets up.
        ViewDesk::SetUp();
        RefreshMemStore(
            QStringLiteral("topmenurights,tbusinflag,tsysparameter,ttraderival,tdictionary,tstockinfo,topfundright"));
        // This runner sits in a state shared beyond the fixture, which is why TearDown has to take
        // it out again.
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
    }
    void TearDown() override
    {
        // Cleared before the base is torn down, so that nothing that runs later can still reach
        // the gate through the shared state.
        testing_support::host::State().sqlRunner = nullptr;
        ViewDesk::TearDown();
    }
    void Be(const char* Operator)
    {
        // The operator is changed before the rights are reloaded, so that the refresh runs under
        // the new one. The tests call this before they open a desk, because a desk decides its
        // actions by the rights found then.
        ActAs(QString::fromLatin1(Operator));
        RefreshMemStore(QStringLiteral("topmenurights,topfundright"));
    }
    // The text a list cell shows, by the column's title, on the current record.
    static QString Shown(TfmOutSettleMg& Desk, const QString& Title)
    {
        // Reads the grid's model and not the dataset, so a test sees the caption a user sees, such
        // as 已交收, and not the stored "2".
        const QAbstractItemModel* m = Desk.dbehOutSettle->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == Title)
                return m->index(Desk.qryOutSettle->RecNo() - 1, c).data().toString();
        // A missing title comes back as a text naming it, so the failed comparison says which
        // column was not found.
        return QStringLiteral("<no column ") + Title + QLatin1Char('>');
    }
    // Reads the first column of the first row back from the tables, independent of what the desk
    // displays. No row gives an empty string, which a comparison with "0" or "1" will not mistake
    // for a value.
    QString Scalar(const QString& Sql)
    {
        TKWQuery q;
        q.SetSQLText(Sql);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    }
};

// A full round on one record whose securities stay unsettled throughout: settle the cash, check
// the cell, the offered actions and the booked current, then take it back and find the first state
// again.
TEST_F(SettleRunDesk, AdminSettlesTheDvpBuysCashAndTakesItBack)
{
    Be("1");
    TfmOutSettleMg desk(nullptr, 0, QString());
    // Every later step works on the current record, so the test stops here if the record is not
    // listed.
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    ASSERT_TRUE(desk.btnAstSettle->isEnabled());
    EXPECT_FALSE(desk.N1->isEnabled());
    QStringList seen;
    // The answer has to be prepared before the click, since click() returns only after the handler
    // has run, question included. The 1 is the number of boxes expected.
    testing_support::AnswerBoxes(&seen, 1);
    desk.btnAstSettle->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("确认对该记录交收吗？")});
    // Settling loads the list again, so the record is looked up anew before anything is read from
    // it.
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401)) << "its securities still wait";
    EXPECT_EQ(Shown(desk, QStringLiteral("资金交收标志")), QStringLiteral("已交收"));
    EXPECT_FALSE(desk.btnAstSettle->isEnabled());
    EXPECT_TRUE(desk.N1->isEnabled()) << "admin's own settlement of today";
    // The current is sought under the originating number 192451, not the serial 192401 of the
    // pending record. The remaining conditions ask for the cash side, a current in force and
    // operator 1, the things a later trace-back depends on.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tcurrents where l_busin_no = 192451 and c_deal_type = '1' "
                                    "and c_status = '1' and l_operator_no = 1")),
              QStringLiteral("1"));

    seen.clear();
    // The earlier preparation was used up by the first question, so the second needs its own.
    testing_support::AnswerBoxes(&seen, 1);
    desk.N1->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("确认对该记录回溯吗？")});
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    // Cell and buttons are back where the test began, which shows that the trace-back withdrew the
    // settlement and did not just add to it.
    EXPECT_EQ(Shown(desk, QStringLiteral("资金交收标志")), QStringLiteral("未交收"));
    EXPECT_TRUE(desk.btnAstSettle->isEnabled());
    EXPECT_FALSE(desk.N1->isEnabled());
}

TEST_F(SettleRunDesk, WithoutAutomaticRefreshTheSettledRowIsMarkedInPlace)
{
    // Securities settled at once: the demo reviews them.
    bo_.exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30224"));
    Be("1");
    // The parameter was changed in the table behind the desk's back; the cached copy has to follow
    // before the desk is opened.
    RefreshMemStore(QStringLiteral("tsysparameter"));
    TfmOutSettleMg desk(nullptr, 0, QString());
    // Set on this desk after it was built, so it holds for this test alone. From here the result
    // of a settlement has to be written into the loaded row.
    desk.Personal.autoRefresh = QStringLiteral("0");
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    // Taken before the settlement, as the measure for the list not having been loaded anew.
    const int rows = desk.qryOutSettle->RecordCount();
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    desk.btnStkSettle->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("确认对该记录交收吗？")});
    EXPECT_EQ(desk.qryOutSettle->RecordCount(), rows) << "not queried again";
    EXPECT_EQ(desk.kwqryDealedNos->RecordCount(), 0) << "emptied after";
    // The mark must reach the dataset's field as well as the displayed cell, because the rules for
    // the offered actions go by such flags.
    EXPECT_EQ(desk.qryOutSettle->FieldByName(QStringLiteral("c_stocksettle_flag")).AsString(), QStringLiteral("2"));
    // The cursor has to stay on the record too; the checks by field and by cell both read the
    // current one.
    EXPECT_EQ(desk.qryOutSettle->FieldByName(QStringLiteral("l_serial_no")).AsString(), QStringLiteral("192401"));
    EXPECT_EQ(Shown(desk, QStringLiteral("证券交收标志")), QStringLiteral("已交收"));
}

TEST_F(SettleRunDesk, UnderReviewTheSecuritiesAreFiledForReviewAndMarkedWaiting)
{
    // An upsert, so the parameter ends up at '1' whether or not the demo data already holds a row
    // for it.
    bo_.exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (30224, '1')"));
    Be("1");
    RefreshMemStore(QStringLiteral("tsysparameter"));
    TfmOutSettleMg desk(nullptr, 0, QString());
    desk.Personal.autoRefresh = QStringLiteral("0");
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    desk.btnStkSettle->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("确认对该记录交收吗？")});
    // With the review on, the click leaves the securities in a third state between unsettled and
    // settled, the flag "3" of the availability cases.
    EXPECT_EQ(Shown(desk, QStringLiteral("证券交收标志")), QStringLiteral("交收未复核"));
    // The parts read in the order of the select: operator 1, side 2 for securities, check status
    // 1, settle flag 72402 and quantity 10000. They are the fields that the request test checks
    // without a desk.
    EXPECT_EQ(Scalar(QStringLiteral("select l_operator_no || '/' || c_deal_type || '/' || c_check_status || '/' || "
                                    "l_settle_flag || '/' || l_occur_amount from tchecksettle where l_serial_no = 192401")),
              QStringLiteral("1/2/1/72402/10000"));
    // No current may exist yet, since a current stands for a settlement that has taken place.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tcurrents where l_busin_no = 192451")), QStringLiteral("0"))
        << "nothing booked before the review";
}

TEST_F(SettleRunDesk, ChenjieIsNotOfferedAdminsSettlementAndTheServiceRefusesIt)
{
    Be("5");
    TfmOutSettleMg desk(nullptr, 0, QString());
    // The cash of 192412 is settled already, so settled records have to be shown before it can be
    // located.
    desk.chkCshSettled->click();
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192412));
    EXPECT_FALSE(desk.N1->isEnabled());
    EXPECT_FALSE(desk.N2->isEnabled());
    // Sent bare, past the desk's rules.
    QStringList seen;
    // Two boxes are expected: the question before the trace-back and the service's refusal after
    // it.
    testing_support::AnswerBoxes(&seen, 2);
    int processed = 0;
    // Called directly, because the desk offers no action for it. The mode -1 traces back where 1
    // settles, and the third argument false leaves the question in. The service has to refuse by
    // itself, whatever the desk offered.
    EXPECT_FALSE(desk.RunSettleService(QStringLiteral("1"), -1, false, processed));
    EXPECT_EQ(processed, 0);
    // A fatal check, since the next line reads the second text and would go past the end of a
    // shorter list.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].contains(QStringLiteral("只能回溯本人当日的交收"))) << seen.join(QLatin1Char('\n')).toStdString();
    // The refusal has to leave the table as it was: the cash still counts as settled.
    EXPECT_EQ(Scalar(QStringLiteral("select c_cashsettle_flag from tpendsettle where l_serial_no = 192412")),
              QStringLiteral("2"));
}

TEST_F(SettleRunDesk, TheCorrectionDialogConfirmsTheValueWithoutSeparators)
{
    Be("1");
    TOutInputNewValue v;
    v.Price = QStringLiteral("0");
    // Dates travel as whole numbers of the form yyyymmdd, so the test's business date is turned
    // into one, for example 20270106.
    v.TradeDate = testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt();
    v.Amount = QStringLiteral("1000");
    TfmOutInputNewValue dialog(nullptr, QStringLiteral("270001OF"), 0, QStringLiteral("输入最新值"),
                               QStringLiteral("分红拆分修正"), QStringLiteral("1000"), v, QStringLiteral("40001"),
                               QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("0"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("输入最新值"));
    EXPECT_EQ(dialog.edtOldNetBalance->text(), QStringLiteral("1,000.00"));
    // Entered with a separator on purpose. The question shows 1,234.50, while the value handed on
    // is 1234.50, with the separator gone and both decimals kept.
    dialog.edtNewNetBalance->setText(QStringLiteral("1,234.50"));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1, &dialog);
    // The handler is called directly and the dialog is not run modally, so its outcome is read
    // from result() afterwards.
    dialog.btnOkClick();
    EXPECT_EQ(seen, QStringList{QStringLiteral("交收金额修正为:1,234.50人民币，请确认！")});
    EXPECT_EQ(dialog.NewValue, QStringLiteral("1234.50"));
    EXPECT_EQ(dialog.result(), int(mrOk));

    // A deposit's penalty named without its amount is refused, the dialog stays.
    TfmOutInputNewValue deposit(nullptr, QString(), 4, QStringLiteral("输入最新值"), QStringLiteral("分红拆分修正"),
                                QStringLiteral("5000000"), v, QStringLiteral("40223"), QStringLiteral("-1"),
                                QStringLiteral("-1"), QStringLiteral("0"));
    // Moves the penalty choice onto a real entry. From then on a penalty is named, and its amount
    // may no longer be empty.
    deposit.btnTo->click();
    EXPECT_EQ(deposit.cboPunishFlag->currentText(), QStringLiteral("40116|存款罚息支付"));
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1, &deposit);
    deposit.btnOkClick();
    EXPECT_EQ(seen, QStringList{QStringLiteral("罚息金额值为空 ")});
    // The result mrNone means the dialog was not closed, so the missing amount can still be
    // entered.
    EXPECT_EQ(deposit.result(), int(mrNone));
}

// One run of the service on a group. The setup statements put the deciding option in place, run is
// the serial the service starts from, and settled lists the members expected to be done, whether
// or not the run as a whole succeeds.
struct GroupCase {
    const char* what;
    const char* setup;
    int run;
    const char* content;
    int mode;
    QStringList settled;  // the records whose side the run settled, in serial order
    bool result;
};

// The fund's TA type decides the group. Type 1 takes in all three records, type 0 starting at
// 192405 takes the two subscriptions of the same flag, and type 2 takes 192419 alone. For
// transfers, parameter 60488 decides between both legs and the one chosen. Where unit 12 loses a
// right, 192404 and 192405 stay settled although the run reports failure: members already done are
// not undone.
TEST_F(SettleRunDesk, GroupsSettleTheirMembersAndTheLastMembersResultCounts)
{
    // A cash dividend of fund 1 (unit 12) beside its two subscriptions (unit 11).
    bo_.exec(QStringLiteral(
        "insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id, "
        "en_settle_balance, c_market_no, l_trade_date, l_settle_date, c_status, c_busin_class, c_cashsettle_flag, "
        "c_stocksettle_flag, vc_inter_code) select 192419, l_date, '192465', 71909, 1, 121, 9000, '6', l_trade_date, "
        "l_settle_date, '1', 'A', '1', '0', '270001OF' from tpendsettle where l_serial_no = 192404"));
    const GroupCase cases[] = {
        {"TA business of the day together",
         "update tfundinfo set c_tasettle_type = '1' where l_fund_id = 1",
         192404,
         "1",
         1,
         {"192404", "192405", "192419"},
         true},
        {"TA business by its flag",
         "update tfundinfo set c_tasettle_type = '0' where l_fund_id = 1",
         192405,
         "1",
         1,
         {"192404", "192405"},
         true},
        {"TA business record by record",
         "update tfundinfo set c_tasettle_type = '2' where l_fund_id = 1",
         192419,
         "1",
         1,
         {"192419"},
         true},
        {"a failing last member fails the group",
         "update tfundinfo set c_tasettle_type = '1' where l_fund_id = 1; update topfundright set vc_rights = '1' where "
         "l_operator_no = 1 and c_layer = '2' and l_asset_id = 12",
         192404,
         "1",
         1,
         {"192404", "192405"},
         false},
        {"both legs of a transfer",
         "update tsysparameter set vc_value = '0' where l_serial_no = 60488",
         192407,
         "1",
         1,
         {"192407", "192408"},
         true},
        {"only this leg under 60488",
         "insert or replace into tsysparameter (l_serial_no, vc_value) values (60488, '1')",
         192408,
         "1",
         1,
         {"192408"},
         true},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.what);
        // What one case settles stays in the tables, so the cash side of all five records is
        // opened again before the next.
        bo_.exec(QStringLiteral("update tpendsettle set c_cashsettle_flag = '1' where l_serial_no in (192404, 192405, "
                                "192407, 192408, 192419)"));
        // One case narrows these rights for unit 12. They are restored for every case, and that
        // has to come before the setup, or the narrowing would be overwritten at once.
        bo_.exec(QStringLiteral("update topfundright set vc_rights = '12' where l_operator_no = 1"));
        bo_.exec(QString::fromUtf8(c.setup));
        Be("1");
        // The switch of operator reloaded the rights only; the parameters and the fund's TA type
        // were changed as well, and the desk is opened after both.
        RefreshMemStore(QStringLiteral("tsysparameter,tfundinfo"));
        TfmOutSettleMg desk(nullptr, 0, QString());
        ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), c.run));
        int processed = 0;
        // The third argument true suppresses the question, so no answer has to be prepared in this
        // loop.
        EXPECT_EQ(desk.RunSettleService(QString::fromLatin1(c.content), c.mode, true, processed), c.result);
        // The inner select sorts the serials before they are joined, so the text can be compared
        // with the expected list. All five records are looked at, which also catches one that was
        // settled without belonging to the group.
        const QString settled = Scalar(QStringLiteral(
            "select group_concat(l_serial_no, ',') from (select l_serial_no from tpendsettle where c_cashsettle_flag = '2' "
            "and l_serial_no in (192404, 192405, 192407, 192408, 192419) order by l_serial_no)"));
        EXPECT_EQ(settled, c.settled.join(QLatin1Char(',')));
        // The count covers the members actually settled. The failing group has three members and
        // still reports 2.
        EXPECT_EQ(processed, c.settled.size());
    }
}

// The TA group's question names the fund by its cached (GBK) name, refused here.
TEST_F(SettleRunDesk, TheTaGroupsQuestionNamesTheFund)
{
    Be("1");
    // The two types gather their members in different ways, by flag and by day, and the question
    // has to name the fund in both.
    for (const char* type : {"0", "1"}) {
        bo_.exec(QStringLiteral("update tfundinfo set c_tasettle_type = '%1' where l_fund_id = 1").arg(QLatin1String(type)));
        TfmOutSettleMg desk(nullptr, 0, QString());
        ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192404));
        int processed = 0;
        // The boxes are refused while the call runs, and their texts come back. A refused question
        // must end the run with false and nothing processed.
        const QStringList said = testing_support::RefuseBoxesDuring(
            [&] { EXPECT_FALSE(desk.RunSettleService(QStringLiteral("1"), 1, false, processed)); });
        // The text of the first box is read next, so the test stops if there was none or more than
        // one.
        ASSERT_EQ(said.size(), 1) << type;
        EXPECT_TRUE(said.front().contains(QStringLiteral("恒远稳健增长混合下"))) << said.front().toStdString();
        EXPECT_EQ(processed, 0);
    }
}

TEST_F(SettleRunDesk, TheGroupTellsWhatItSettlesTogetherAndTracesBackOnlyTheSettled)
{
    Be("1");
    TfmOutSettleMg desk(nullptr, 0, QString());
    // The run starts from one leg of a transfer; the other, 192408, is found through the
    // originating number both share.
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192407));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    int processed = 0;
    EXPECT_TRUE(desk.RunSettleService(QStringLiteral("1"), 1, false, processed));
    EXPECT_EQ(seen, QStringList{QStringLiteral("将同时交收同原业务序号的非投资资金增加记录,是否继续")});
    // Both legs are counted, though only one was the current record.
    EXPECT_EQ(processed, 2);
    // Back again: only the leg still settled goes.
    bo_.exec(QStringLiteral("update tpendsettle set c_cashsettle_flag = '1' where l_serial_no = 192408"));
    // The newest current of the transfer is withdrawn along with the flag reset above, so that
    // flags and currents tell the same story: one leg has gone back already, the other is still
    // settled.
    bo_.exec(QStringLiteral("update tcurrents set c_status = '2' where l_busin_no = 192471 and l_busin_flag <> 0 and "
                            "l_serial_no = (select max(l_serial_no) from tcurrents where l_busin_no = 192471)"));
    desk.chkCshSettled->click();
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192407));
    EXPECT_TRUE(desk.RunSettleService(QStringLiteral("1"), -1, true, processed));
    // The variable still held 2 from the settlement. A result of 1 shows that the service starts
    // its count anew and passes over the leg that is no longer settled.
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(Scalar(QStringLiteral("select c_cashsettle_flag from tpendsettle where l_serial_no = 192407")),
              QStringLiteral("1"));
}

// A batch goes through the ticked records one by one, settles what it may and sorts the rest by
// reason. One record of each outcome is ticked, so the summary has to account for three records in
// three different lines.
TEST_F(SettleRunDesk, ABatchSettlesTheTickedRecordsItMayAndSaysWhatItPassedOver)
{
    Be("1");
    TfmOutSettleMg desk(nullptr, 0, QString());
    desk.chkCshSettled->click();
    // The rows are read and changed by column position below, so the positions are looked up by
    // name once.
    const int tick = desk.qryOutSettle->FieldByName(QStringLiteral("b_check_flag")).Index();
    const int serial = desk.qryOutSettle->FieldByName(QStringLiteral("l_serial_no")).Index();
    // The DVP buy, the bond sell settled already, the underwriting without its availability.
    desk.qryOutSettle->ModifyRows([&](int Row, TKwRowTexts& Texts) {
        const int s = desk.qryOutSettle->ValueAt(Row, serial).toInt();
        if (s == 192401 || s == 192412 || s == 192415)
            Texts.Set(tick, 1);
    });
    // The button follows the current record, and clicking a disabled button does nothing. The
    // cursor therefore has to stand on a record that can be settled.
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    desk.btnAstSettle->click();
    // The three ticked records add up: 192412 has the wrong state, 192415 is the underwriting
    // without its availability, and 192401 is the one settled.
    EXPECT_EQ(desk.LastBatchSummary, QStringLiteral("共选中3条数据：\r\n共1条数据交收状态不正确\r\n"
                                                    "共1条承销买入数据未做可用处理\r\n1条数据处理成功\r\n"));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].trimmed(), QStringLiteral("共选中3条数据：")) << "shown, not only kept";
    // Serial and flag are written together: 1924012 is record 192401 now settled, and 1924151 is
    // record 192415 still open.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(l_serial_no || c_cashsettle_flag) from tpendsettle where "
                                    "l_serial_no in (192401, 192415) order by l_serial_no")),
              QStringLiteral("1924012,1924151"));
}

// Both ticked records belong to one group, so handling the first already changes the second. The
// batch must judge the second by its state at that moment, not by the row as it was loaded, in
// both directions.
TEST_F(SettleRunDesk, TwoTickedMembersOfOneTaGroupAreHandledOnce)
{
    Be("1");
    TfmOutSettleMg desk(nullptr, 0, QString());
    desk.chkCshSettled->click();
    const int tick = desk.qryOutSettle->FieldByName(QStringLiteral("b_check_flag")).Index();
    const int serial = desk.qryOutSettle->FieldByName(QStringLiteral("l_serial_no")).Index();
    // Writes a tick or a blank into every row, so exactly these two are chosen whatever was ticked
    // before. It is used twice, as the list is loaded again after the settlement.
    const auto tickBoth = [&] {
        desk.qryOutSettle->ModifyRows([&](int Row, TKwRowTexts& Texts) {
            const int s = desk.qryOutSettle->ValueAt(Row, serial).toInt();
            Texts.Set(tick, s == 192404 || s == 192405 ? 1 : 0);
        });
    };
    const QString states = QStringLiteral(
        "select group_concat(l_serial_no || c_cashsettle_flag) from tpendsettle where l_serial_no in (192404, 192405)");
    // Fund 1 settles its TA business of the day together: the second finds nothing left.
    tickBoth();
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192405));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    desk.btnAstSettle->click();
    // Both are settled, yet the summary below counts one success: the first record brought the
    // second along.
    EXPECT_EQ(Scalar(states), QStringLiteral("1924042,1924052"));
    EXPECT_TRUE(desk.LastBatchSummary.startsWith(QStringLiteral("共选中2条数据：\r\n1条数据处理成功\r\n同时按")))
        << desk.LastBatchSummary.toStdString();
    EXPECT_TRUE(desk.LastBatchSummary.contains(QStringLiteral("处理了其他TA业务")));
    // Traced back: the first undoes both, the second is passed over by its state read afresh.
    tickBoth();
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192405));
    // The second half depends on this action; were it disabled, triggering it would do nothing and
    // the later checks would mislead.
    ASSERT_TRUE(desk.N1->isEnabled());
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    desk.N1->trigger();
    EXPECT_EQ(Scalar(states), QStringLiteral("1924041,1924051"));
    EXPECT_TRUE(desk.LastBatchSummary.startsWith(QStringLiteral("共选中2条数据：\r\n1条数据处理成功\r\n")))
        << desk.LastBatchSummary.toStdString();
    // The second record was undone within the same run, so it must not be reported as settled on
    // another day.
    EXPECT_FALSE(desk.LastBatchSummary.contains(QStringLiteral("非当天交收"))) << "not counted as skipped";
}

TEST_F(SettleRunDesk, ASettlerLocksAndUnlocksATransferALookerMayNot)
{
    Be("1");
    TfmOutSettleMg desk(nullptr, 0, QString());
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    ASSERT_TRUE(desk.N7->isEnabled()) << "its slip is to print";
    // The status of an unrelated record is kept before the change, as proof afterwards that the
    // update reached no further than its own record.
    const QString other = Scalar(QStringLiteral("select c_cash_status from tpendsettle where l_serial_no = 192413"));
    desk.N7->trigger();
    EXPECT_EQ(Scalar(QStringLiteral("select c_cash_status from tpendsettle where l_serial_no = 192401")),
              QStringLiteral("3"));
    EXPECT_EQ(Scalar(QStringLiteral("select c_cash_status from tpendsettle where l_serial_no = 192413")), other)
        << "without merged slips the record alone";
    // The list may have been loaded again after the status changed, so the cursor is put back
    // before the next action.
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    desk.N8->trigger();
    EXPECT_EQ(Scalar(QStringLiteral("select c_cash_status from tpendsettle where l_serial_no = 192401")),
              QStringLiteral("0"));
    // A sent transfer goes back only by its own step: the settler neither unlocks nor locks it.
    bo_.exec(QStringLiteral("update tpendsettle set c_cash_status = '2' where l_serial_no = 192401"));
    // From the sent status "2" each other target is tried as a direct statement through the gate,
    // without a desk. The gate itself has to refuse it by throwing, and the table must still hold
    // "2" after each attempt.
    for (const char* to : {"0", "3", "1"}) {
        SCOPED_TRACE(to);
        EXPECT_ANY_THROW(testing_support::ExecuteThroughGate(
            QStringLiteral("update tpendsettle set c_cash_status = '%1' where l_serial_no = 192401")
                .arg(QLatin1String(to))));
        EXPECT_EQ(Scalar(QStringLiteral("select c_cash_status from tpendsettle where l_serial_no = 192401")),
                  QStringLiteral("2"));
    }
    // The looker's turn: the gate refuses both the transfer status and the linkage status, so the
    // refusal does not depend on which of the two columns is written.
    Be("4");
    EXPECT_ANY_THROW(testing_support::ExecuteThroughGate(
        QStringLiteral("update tpendsettle set c_cash_status = '3' where l_serial_no = 192401")));
    EXPECT_ANY_THROW(testing_support::ExecuteThroughGate(
        QStringLiteral("update tpendsettle set c_gx_cash_linked_status = '2' where l_serial_no = 192401")));
}

// A repo's legs change together by their originating number as the back office holds it, a
// quote in it among the rest; a record of another number keeps its status.
TEST_F(SettleRunDesk, ARepoLegsTransferLockReachesBothLegsByTheirBoundNumber)
{
    // The doubled quote is how SQL writes one inside a text, so the stored number is R'9. Record
    // 192403 becomes a 41204 leg while 192402 keeps its flag, and both start from status 1.
    bo_.exec(QStringLiteral("update tpendsettle set vc_original_no = 'R''9', l_busin_flag = case l_serial_no when 192403 "
                            "then 41204 else l_busin_flag end, c_cash_status = '1' where l_serial_no in (192402, 192403)"));
    const QString others = QStringLiteral("select group_concat(c_cash_status) from tpendsettle where l_serial_no not in "
                                          "(192402, 192403)");
    // All other records are read as one text, so a single comparison later shows whether any of
    // them changed.
    const QString before = Scalar(others);
    Be("1");
    TfmOutSettleMg desk(nullptr, 0, QString());
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192402));
    QString error;
    ASSERT_TRUE(desk.updateCashStatus(QStringLiteral("3"), error)) << error.toStdString();
    // One call made from 192402 has to reach 192403 too. A number pasted into the statement would
    // break at its quote; bound, it matches both legs.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(c_cash_status) from (select c_cash_status from tpendsettle "
                                    "where l_serial_no in (192402, 192403) order by l_serial_no)")),
              QStringLiteral("3,3"));
    EXPECT_EQ(Scalar(others), before);
}

// With cash transfers on, the arrow beside "资金交收" drops "通知资金划拨" for an interbank
// record paid against bonds (见券付款) whose transfer went out and whose bonds are settled; the
// notice names the originating number. Bonds not yet settled are refused.
TEST_F(SettleRunDesk, TheTransferNoticeWaitsForTheBonds)
{
    bo_.exec(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 60254"));
    bo_.exec(QStringLiteral("update tpendsettle set c_settle_type = '2', c_cash_status = '2', c_stocksettle_flag = '2' "
                            "where l_serial_no = 192401"));
    // The parameter has to reach the cached copy before the desk is opened, as the menu depends on
    // it.
    RefreshMemStore(QStringLiteral("tsysparameter"));
    Be("1");
    TfmOutSettleMg desk(nullptr, 0, QString());
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    ASSERT_TRUE(desk.N6->isEnabled());
    desk.btnCash->click();
    ASSERT_TRUE(desk.pmOutSettle->isVisible());
    QStringList items;
    // The menu also holds actions that are hidden for this record, so only visible ones are
    // collected.
    for (QAction* a : desk.pmOutSettle->actions())
        if (a->isVisible())
            items << a->text();
    // The popup is closed before the next action is triggered, so that it does not stay open over
    // the box that follows.
    desk.pmOutSettle->close();
    // The extra parentheses keep the comma between the two braces' entries from being taken as a
    // further argument of the macro.
    EXPECT_EQ(items, (QStringList{QStringLiteral("资金回溯"), QStringLiteral("通知资金划拨")}));
    QStringList seen;
    testing_support::AnswerBoxes(&seen, 1);
    desk.N6->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("更新原业务序号为192451对应的资金划拨指令可执行状态成功！")});

    // Another record of the kind still waiting for its bonds: not offered, and refused if asked.
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192402));
    EXPECT_FALSE(desk.N6->isEnabled());
    seen.clear();
    testing_support::AnswerBoxes(&seen, 1);
    // The handler is called directly, since its action is disabled here. It has to check the bonds
    // itself and answer with the reason.
    desk.N6Click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("证券尚未交收,不能通知资金划拨")});
}

// The two expectations count different things: settled lists the records changed in the tables,
// while processed is the number the summary reports, one for each ticked record that was handled.
struct BatchGroupCase {
    const char* what;
    const char* taType;
    std::vector<int> ticked;
    const char* settled;  // serial order
    int processed;
};

// Repeats the TA grouping for a batch with two ticks. By flag, 192404 brings 192405 along and
// 192419 is handled by itself, so three records are settled and 2 reported. For the day's
// business, 192405 settles all three and 192419 finds nothing left, so 1 is reported. Record by
// record, both figures are 2.
TEST_F(SettleRunDesk, ABatchSettlesEachTickedTaGroupWithItsOwnMembers)
{
    // A cash dividend of fund 1 (unit 12) beside its two subscriptions (unit 11), of one day; like
    // them it needs no cash transfer.
    bo_.exec(QStringLiteral(
        "insert into tpendsettle (l_serial_no, l_date, vc_original_no, l_busin_flag, l_fund_id, l_basecombi_id, "
        "en_settle_balance, c_market_no, l_trade_date, l_settle_date, c_status, c_busin_class, c_cashsettle_flag, "
        "c_stocksettle_flag, vc_inter_code, c_cash_status) select 192419, l_date, '192465', 71909, 1, 121, 9000, '6', "
        "l_trade_date, l_settle_date, '1', 'A', '1', '0', '270001OF', '0' from tpendsettle where l_serial_no = 192404"));
    const BatchGroupCase cases[] = {
        {"by flag: the subscriptions and the dividend apart", "0", {192404, 192419}, "192404,192405,192419", 2},
        {"record by record: only the ticked", "2", {192404, 192419}, "192404,192419", 2},
        {"the day's TA business together: the second finds nothing left", "1", {192405, 192419}, "192404,192405,192419", 1},
    };
    const QString states = QStringLiteral(
        "select group_concat(l_serial_no, ',') from (select l_serial_no from tpendsettle where c_cashsettle_flag = '2' "
        "and l_serial_no in (192404, 192405, 192419) order by l_serial_no)");
    for (const BatchGroupCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one back office, so the cash side of the three records is opened again
        // before each of them.
        bo_.exec(QStringLiteral("update tpendsettle set c_cashsettle_flag = '1' where l_serial_no in (192404, 192405, "
                                "192419)"));
        bo_.exec(QStringLiteral("update topfundright set vc_rights = '12' where l_operator_no = 1"));
        bo_.exec(QStringLiteral("update tfundinfo set c_tasettle_type = '%1' where l_fund_id = 1").arg(c.taType));
        Be("1");
        // The fund's TA type was just changed in the table, and the cached copy has to match it
        // before the desk is opened.
        RefreshMemStore(QStringLiteral("tfundinfo"));
        TfmOutSettleMg desk(nullptr, 0, QString());
        const int tick = desk.qryOutSettle->FieldByName(QStringLiteral("b_check_flag")).Index();
        const int serial = desk.qryOutSettle->FieldByName(QStringLiteral("l_serial_no")).Index();
        desk.qryOutSettle->ModifyRows([&](int Row, TKwRowTexts& Texts) {
            const int s = desk.qryOutSettle->ValueAt(Row, serial).toInt();
            // Rows outside the case's list are set to 0 explicitly, so no tick that a row may have
            // had counts in the batch.
            Texts.Set(tick, std::find(c.ticked.begin(), c.ticked.end(), s) != c.ticked.end() ? 1 : 0);
        });
        // The first ticked record becomes the current one, which decides whether the button can be
        // clicked.
        ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), c.ticked.front()));
        QStringList seen;
        testing_support::AnswerBoxes(&seen, 1);
        desk.btnAstSettle->click();
        EXPECT_EQ(Scalar(states), QString::fromLatin1(c.settled));
        // The summary opens with the number ticked and then the number handled. Only this
        // beginning is compared, since a group can add a further line about the records settled
        // along with it.
        EXPECT_TRUE(desk.LastBatchSummary.startsWith(QStringLiteral("共选中2条数据：\r\n") + QString::number(c.processed) +
                                                     QStringLiteral("条数据处理成功\r\n")))
            << desk.LastBatchSummary.toStdString();
    }
}

}  // namespace
