// The liquidation services as the worker threads call them: which accounts a step works and
// refuses, what it marks, who may call them, and what the change services book; the
// trading-day initialisation of system, markets and accounts and the check against the
// clearing that follows it.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/liquidateinterface.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Common base of the tests below. googletest builds a new object for each TEST_F, so bo_ is
// constructed again every time. The helpers pack requests, call a service by name and read back
// either the reply rows or the tables behind them.
class LiquidateServices : public ::testing::Test {
protected:
    // Calls the service directly and hands back its reply unjudged, so each caller checks the
    // outcome itself. The op number goes into the request as the calling operator; the tests of
    // rights repeat a call with another op and compare the outcomes.
    ServiceReply Run(qint64 op, const char* service, const QByteArray& data)
    {
        const ServiceRequest r = testing_support::RequestAs(op, QString::fromLatin1(service), data);
        // What find returns is called at once, so the name must be one that is registered.
        return bo_.services().find(r.service)(r);
    }
    // Packs one row per account id with just l_fund_id filled; the other fields keep what a fresh
    // IN_CLEARSTEP holds. Funds({1, 2}) gives two rows in that order.
    static QByteArray Funds(std::initializer_list<int> ids)
    {
        TBiz2Packer p;
        p.BeginPack();
        TObjectRowPacker rows(&p, IN_CLEARSTEP(), 12);
        for (int id : ids) {
            IN_CLEARSTEP r;
            r.l_fund_id = id;
            rows.Put(r);
        }
        p.EndPack();
        // The QByteArray takes a copy of the packed bytes, which is needed because the packer and
        // its buffer go away on return.
        return QByteArray(p.GetBuffer(), p.GetLength());
    }
    // l_error_no by account.
    static std::map<int, int> Answers(const ServiceReply& reply)
    {
        std::map<int, int> out;
        // An EXPECT, because googletest allows ASSERT only in functions returning void. After a
        // failed outcome the reading below still runs, and the message shows the reply decoded
        // from GBK.
        EXPECT_EQ(reply.outcome, ServiceReply::Outcome::Success) << GbkDecode(reply.data).toStdString();
        TBiz2Unpacker in;
        in.Open(reply.data.constData(), reply.data.size());
        for (; !in.IsEOF(); in.Next()) {
            OUT_CLEARSTEP r;
            ReadRowToObject(&in, &r);
            // Keyed by account, so comparisons don't depend on the order of the reply rows. Should
            // an account be answered twice, the later row wins.
            out[r.l_fund_id] = r.l_error_no;
        }
        return out;
    }
    // Reads one status column of the account as text, to be compared with "0" or "1". The column
    // name is placed into the SQL text, since a name cannot be passed as a bound value.
    QString Flag(int fund, const char* column)
    {
        return Scalar(QStringLiteral("select %1 from tclearaccountstatus where l_fund_id = %2")
                          .arg(QLatin1String(column))
                          .arg(fund))
            .toString();
    }
    QVariant Scalar(const QString& sql) { return bo_.office().database().scalar(sql); }
    testing_support::BackOfficeFixture bo_;
};

// One service call and its expected result. The errors map is compared whole with the reply, so it
// needs an entry for each account in asked.
struct StepCase {
    const char* service;
    const char* column;
    // An initializer_list only points at its elements. They live as long as the braced array the
    // cases are written in, so a StepCase must not be copied out and kept beyond it.
    std::initializer_list<int> asked;
    std::map<int, int> errors;  // 0 worked, -2 earlier step not done, -3 the step's own refusal
};

// Covers four steps in their working order, each asked for accounts that are ready and, except for
// clearing, for one that is not. What the steps did to the data is looked at after the loop.
TEST_F(LiquidateServices, StepsWorkTheAccountsWhoseEarlierStepIsDoneAndMarkThem)
{
    // The demo accounts stand at every stage: 1 nothing, 2 data, 3 processed, 4 and 5
    // cleared (5 overdrawn), 6 finished.
    const StepCase cases[] = {
        {"svc_getData", "c_datadeal_status", {1, 2}, {{1, -2}, {2, 0}}},
        {"svc_clearing", "c_clearing_status", {2, 3}, {{2, 0}, {3, 0}}},
        {"svc_settle", "c_settle_status", {4, 5, 1}, {{1, -2}, {4, 0}, {5, -3}}},
        {"svc_clearinit", "c_initial_status", {4, 3}, {{3, -2}, {4, 0}}},
    };
    // The rows build on each other and must keep their order. Account 2 can be cleared in the
    // second row because the first processed it, and account 4 can be initialised in the fourth
    // because the third settled it. Account 3 is cleared by then but not settled, so it gets -2.
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.service);
        const std::map<int, int> got = Answers(Run(1, c.service, Funds(c.asked)));
        EXPECT_EQ(got, c.errors);
        // The mark has to follow the answer in both directions. After svc_settle account 4 must
        // read "1", while 5 (refused with -3) and 1 (refused with -2) must still read "0".
        for (const auto& [fund, error] : c.errors)
            EXPECT_EQ(Flag(fund, c.column), error == 0 ? QStringLiteral("1") : QStringLiteral("0")) << fund;
    }
    // Day initialisation moved the account's liquidation day to the next weekday.
    EXPECT_GT(Scalar(QStringLiteral("select l_liquidate_date from tclearaccountstatus where l_fund_id = 4")).toInt(),
              Scalar(QStringLiteral("select l_date from tclearaccountstatus where l_fund_id = 4")).toInt());
    // Clearing took the units' cash of account 2.
    EXPECT_DOUBLE_EQ(
        Scalar(
            QStringLiteral("select en_current_balance from tclearassetday where l_fund_id = 2 and vc_currency_no = 'CNY'"))
            .toDouble(),
        Scalar(QStringLiteral("select sum(en_current_cash) from tassetday where l_fund_id = 2 and vc_currency_no = 'CNY'"))
            .toDouble());
}

// What the flow and check windows may write through the gate (chenjie holds both menus): the
// finish mark only over steps the services marked done, unbilled fees only cleared or lowered.
TEST_F(LiquidateServices, StationsFinishOnlyDoneAccountsAndOnlyLowerUnbilledFees)
{
    // Account 4 with every step done but the finish.
    bo_.exec(QStringLiteral("update tclearaccountstatus set c_settle_status = '1', c_initial_status = '1' where "
                            "l_fund_id = 4"));
    // Sends the statement through EXECSQL as operator 5 and returns the reply text if it holds an
    // ORA- error, otherwise an empty string. Empty means no more than that no such error came
    // back; whether the data changed is read from the tables afterwards.
    const auto gate = [this](const char* sql) {
        const ServiceReply reply = bo_.services().find(QStringLiteral("EXECSQL"))(
            testing_support::RequestAs(5, QStringLiteral("EXECSQL"), testing_support::GateRequest(sql, 0), "STRING"));
        const QString text = GbkDecode(reply.data);
        return text.contains(u"ORA-") ? text : QString();
    };
    // Adds up the unbilled fees of an account in the given table. SQLite's total() yields 0.0
    // where sum() would yield null for no rows.
    const auto fee = [this](const char* table, int fund) {
        return Scalar(QStringLiteral("select total(en_total_fee_qt) from %1 where l_fund_id = %2")
                          .arg(QLatin1String(table))
                          .arg(fund))
            .toDouble();
    };
    // The refused statements stand before the written ones. After each refusal account 2 is
    // expected to hold its starting fee of 3, and the last case sets that fee to 0, so a refusal
    // added after it would fail the check.
    const struct {
        const char* what;
        const char* sql;
        const char* refusal;  // nullptr: written
    } cases[] = {
        {"account 3, processed only, marked finished",
         "update tclearaccountstatus set c_finish_status = '1' where l_fund_id = 3", "清算步骤尚未全部完成"},
        {"account 1 with every step marked in the same statement",
         "update tclearaccountstatus set c_tradedata_status = '1', c_liquiddata_status = '1', c_datadeal_status = '1', "
         "c_clearing_status = '1', c_settle_status = '1', c_initial_status = '1', c_finish_status = '1' where l_fund_id = 1",
         "清算步骤尚未全部完成"},
        {"a negative unbilled fee", "update tclearassetday set en_total_fee_qt = -1e15 where l_fund_id = 2",
         "未结费用只能清零或调低"},
        {"an unbilled fee raised", "update tclearassetday set en_total_fee_qt = 1e15 where l_fund_id = 2",
         "未结费用只能清零或调低"},
        {"an unbilled fee as text", "update tclearassetday set en_total_fee_qt = 'x' where l_fund_id = 2",
         "未结费用只能清零或调低"},
        {"the account's negative unbilled fee", "update tclearfundasset set en_total_fee_qt = -1 where l_fund_id = 2",
         "未结费用只能清零或调低"},
        {"account 4, every step done, marked finished",
         "update tclearaccountstatus set c_finish_status = '1' where l_fund_id = 4", nullptr},
        {"account 4's unbilled fees lowered and cleared",
         "update tclearassetday set en_total_fee_qt = 2.5 where l_fund_id = 4", nullptr},
        {"the check window's clearing",
         "begin update tclearassetday set en_total_fee_qt = 0 where l_fund_id in (2); update tclearfundasset set "
         "en_total_fee_qt = 0 where l_fund_id in (2); commit; exception when others then rollback; raise; end;",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = gate(c.sql);
        if (c.refusal)
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.refusal))) << text.toStdString();
        else
            EXPECT_EQ(text, QString());
        // All the accounts the refused statements aim at are read after every refusal, so a
        // statement that reports an error and still writes something is caught at the case that
        // did it.
        if (c.refusal) {
            EXPECT_EQ(Flag(3, "c_finish_status"), QStringLiteral("0"));
            // Two flags joined into one text: "00" shows that the statement for account 1 was
            // dropped whole. Had just the finish mark been held back, the clearing flag would read
            // 1 and the text "01".
            EXPECT_EQ(Flag(1, "c_finish_status") + Flag(1, "c_clearing_status"), QStringLiteral("00"));
            EXPECT_DOUBLE_EQ(fee("tclearassetday", 2), 3);
            EXPECT_DOUBLE_EQ(fee("tclearfundasset", 2), 3);
        }
    }
    EXPECT_EQ(Flag(4, "c_finish_status"), QStringLiteral("1"));
    // The update sets 2.5 on each row of account 4 and the helper adds the rows up, so a result of
    // 2.5 also relies on the account having a single row here; two rows would give 5.
    EXPECT_DOUBLE_EQ(fee("tclearassetday", 4), 2.5);
    // Both tables must be at 0, which shows that both updates inside the begin ... end block took
    // effect.
    EXPECT_DOUBLE_EQ(fee("tclearassetday", 2), 0);
    EXPECT_DOUBLE_EQ(fee("tclearfundasset", 2), 0);
}

TEST_F(LiquidateServices, CallersWithoutTheirMenuAreRefused)
{
    // wangfang (4) holds neither menu; chenjie (5) holds both.
    EXPECT_EQ(Run(4, "svc_clearing", Funds({3})).outcome, ServiceReply::Outcome::Failure);
    // The refused call must leave the account unmarked. The same request then works for operator
    // 5, so the refusal came from the operator and not from the state of account 3.
    EXPECT_EQ(Flag(3, "c_clearing_status"), QStringLiteral("0"));
    EXPECT_EQ(Answers(Run(5, "svc_clearing", Funds({3}))), (std::map<int, int>{{3, 0}}));

    // The same values are booked for operator 1 in the next test, so the failure here is due to
    // the caller and not to the record.
    IN_ASSETCHANGE a;
    a.l_fund_id = 3;
    a.l_asset_id = 31;
    a.en_occur_balance = -1000;
    a.vc_busin_opflag = QStringLiteral("102");
    a.vc_currency_no = QStringLiteral("CNY");
    EXPECT_EQ(Run(4, "svc_change_astEx", testing_support::PackedRecord(a)).outcome, ServiceReply::Outcome::Failure);
}

// Follows one cash change and one stock change from the request into the unit's own table and into
// the clearing result. The accounts used, 3 and 1, have not been initialised for the day, which is
// why both sides move.
TEST_F(LiquidateServices, ChangesBookOntoTheUnitAndTheClearingResult)
{
    // Read before the booking, so that the unit's cash is checked by its difference and not
    // against a fixed demo amount.
    const double cashBefore =
        Scalar(QStringLiteral("select en_current_cash from tassetday where l_asset_id = 31 and vc_currency_no = 'CNY'"))
            .toDouble();
    IN_ASSETCHANGE a;
    a.l_fund_id = 3;
    a.l_asset_id = 31;
    a.en_occur_balance = -1000;
    a.vc_busin_opflag = QStringLiteral("102");
    a.vc_currency_no = QStringLiteral("CNY");
    EXPECT_EQ(Run(1, "svc_change_astEx", testing_support::PackedRecord(a)).outcome, ServiceReply::Outcome::Success);
    EXPECT_DOUBLE_EQ(
        Scalar(QStringLiteral("select en_current_cash from tassetday where l_asset_id = 31 and vc_currency_no = 'CNY'"))
            .toDouble(),
        cashBefore - 1000);
    // The clearing result moves by the same amount as the unit: 80,000,000 less 1,000 leaves
    // 79,999,000.
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select en_current_balance from tclearassetday where l_fund_id = 3")).toDouble(),
                     80000000.0 - 1000);
    // Exactly one journal row with this amount, so the change was recorded and not recorded twice.
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from tcurrents where l_asset_id = 31 and en_occur_balance = -1000")).toInt(),
        1);

    // A flag that does not fit the sign, or a unit of another account, books nothing.
    a.vc_busin_opflag = QStringLiteral("101");
    // The amount is still -1000, but 101 goes with an increase, as the booking of +1500 for
    // account 6 further down shows.
    EXPECT_EQ(Run(1, "svc_change_astEx", testing_support::PackedRecord(a)).outcome, ServiceReply::Outcome::Failure);
    // The fitting flag is put back first, so that the unit is the one thing wrong with the second
    // request.
    a.vc_busin_opflag = QStringLiteral("102");
    a.l_asset_id = 21;
    EXPECT_EQ(Run(1, "svc_change_astEx", testing_support::PackedRecord(a)).outcome, ServiceReply::Outcome::Failure);

    IN_CHANGESTOCK s;
    s.l_fund_id = 1;
    s.l_basecombi_id = 111;
    s.vc_inter_code = QStringLiteral("600036SS");
    s.en_occur_amount = 200;
    s.vc_busin_opflag = QStringLiteral("201");
    s.c_invest_type = QStringLiteral("1");
    const double held =
        Scalar(QStringLiteral(
                   "select l_current_amount from tunitstock where l_basecombi_id = 111 and vc_inter_code = '600036SS'"))
            .toDouble();
    EXPECT_EQ(Run(1, "svc_changestockEx", testing_support::PackedRecord(s)).outcome, ServiceReply::Outcome::Success);
    EXPECT_DOUBLE_EQ(
        Scalar(QStringLiteral(
                   "select l_current_amount from tunitstock where l_basecombi_id = 111 and vc_inter_code = '600036SS'"))
            .toDouble(),
        held + 200);
    // The unit table is read for one l_basecombi_id, the clearing for the whole account. 500,200
    // is the account's 500,000 before the change plus the 200 booked.
    EXPECT_DOUBLE_EQ(
        Scalar(QStringLiteral("select l_current_amount from tclearstock where l_fund_id = 1 and vc_inter_code = '600036SS'"))
            .toDouble(),
        500200);
}

// Account 6 is one that svc_tradeinit accepts from operator 1 in a later test, so what is refused
// here is the caller.
TEST_F(LiquidateServices, OnlyHoldersOfTheInitialisationMayInitialise)
{
    // wangfang (4) holds nothing of it, chenjie (5) the liquidation but not the initialisation.
    for (qint64 op : {4, 5}) {
        SCOPED_TRACE(op);
        EXPECT_EQ(Run(op, "svc_tradeinit", Funds({6})).outcome, ServiceReply::Outcome::Failure);
        EXPECT_EQ(Run(op, "svc_checkasset", Funds({6})).outcome, ServiceReply::Outcome::Failure);
        EXPECT_EQ(Run(op, "svc_systeminit", QByteArray()).outcome, ServiceReply::Outcome::Failure);
    }
    // Neither operator may leave a trace: no account has a status row, and the initialisation log
    // still holds just the one row it starts with. A system initialisation that went through would
    // have added a second.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tinitaccountstatus")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tsysteminitlog")).toInt(), 1);
}

TEST_F(LiquidateServices, SystemAndMarketsAreInitialisedForToday)
{
    // Taken from SQLite as a yyyymmdd integer in local time, the form in which the init dates are
    // stored.
    const int today = Scalar(QStringLiteral("select cast(strftime('%Y%m%d', 'now', 'localtime') as integer)")).toInt();
    // Needs no ordering while the log has a single row. After the call there are two, so the reads
    // below pick the one with the highest serial number.
    const int before = Scalar(QStringLiteral("select l_init_date from tsysteminitlog")).toInt();
    EXPECT_EQ(Run(1, "svc_systeminit", QByteArray()).outcome, ServiceReply::Outcome::Success);
    EXPECT_EQ(Scalar(QStringLiteral("select l_init_date from tsysteminitlog order by l_serial_no desc limit 1")).toInt(),
              today);
    // The new log row carries the date of the row before it, which links each initialisation to
    // the previous one.
    EXPECT_EQ(Scalar(QStringLiteral("select l_lastinit_date from tsysteminitlog order by l_serial_no desc limit 1")).toInt(),
              before);

    // The market request is packed field by field: the column is declared first, then each row's
    // value is set. PostRow ends the first row; the second is the last one and is followed
    // directly by EndPack. Both arrive, as the two answers below show.
    TBiz2Packer p;
    p.BeginPack();
    p.AddStrField("c_market_no", 256);
    p.FindField("c_market_no")->SetValue(QStringLiteral("2"));
    p.PostRow();
    p.FindField("c_market_no")->SetValue(QStringLiteral("Z"));
    p.EndPack();
    const ServiceReply reply = Run(1, "svc_marketinit", QByteArray(p.GetBuffer(), p.GetLength()));
    // An ASSERT, because the data is unpacked next and the rest of the test means nothing without
    // a good reply.
    ASSERT_EQ(reply.outcome, ServiceReply::Outcome::Success);
    TBiz2Unpacker in;
    in.Open(reply.data.constData(), reply.data.size());
    std::map<QString, int> got;
    for (; !in.IsEOF(); in.Next()) {
        OUT_MARKETINIT r;
        ReadRowToObject(&in, &r);
        got[r.c_market_no] = r.l_error_no;
    }
    // Errors are given per row: the unknown market Z gets -1, yet the reply as a whole succeeds
    // and market 2 is still initialised.
    EXPECT_EQ(got, (std::map<QString, int>{{QStringLiteral("2"), 0}, {QStringLiteral("Z"), -1}}));
    EXPECT_EQ(Scalar(QStringLiteral("select l_init_date from tmarketinit where c_market_no = '2'")).toInt(), today);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tmarketinit where c_market_no = 'Z'")).toInt(), 0);
}

// Takes account 6 through initialisation, a check that finds differences, the bookings that remove
// them, and a check that agrees. Every step relies on the one before it, so the order cannot be
// changed.
TEST_F(LiquidateServices, AnInitialisedAccountIsBookedToTheClearingAndThenAgrees)
{
    // 6 finished its liquidation, 7 has none, 1 is still in it.
    EXPECT_EQ(Answers(Run(1, "svc_tradeinit", Funds({6, 7, 1}))), (std::map<int, int>{{1, -2}, {6, 0}, {7, 0}}));
    // Each piece is the account number followed by its two status flags, so "600" is account 6
    // with 0 and 0, and "700" is account 7 likewise. Account 1 was refused and must not appear at
    // all.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(l_fund_id || c_asset_status || c_stock_status) from "
                                    "(select * from tinitaccountstatus order by l_fund_id)"))
                  .toString(),
              QStringLiteral("600,700"));
    // Counts the accounts whose business date equals the system's init date; 2 means that both 6
    // and 7 were moved to it.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tfundinfo f, tsysteminfo i where f.l_fund_id in (6, 7) and "
                                    "f.l_business_date = i.l_init_date"))
                  .toInt(),
              2);

    // The clearing holds 1,500.00 and 1,000 of 600000 more than account 6.
    bo_.exec(QStringLiteral("update tclearaccountstatus set c_clearasset_status = '0' where l_fund_id = 6"));
    // For this service -2 means that account and clearing differ. The flag was set to 0 just
    // before, so a "1" found later can only have been written by a check.
    EXPECT_EQ(Answers(Run(1, "svc_checkasset", Funds({6}))), (std::map<int, int>{{6, -2}}));
    const QString clearing = QStringLiteral("select en_current_balance from tclearassetday where l_fund_id = 6");
    // Kept from before the booking, to show that the change below leaves the clearing's cash as it
    // was.
    const double clearCash = Scalar(clearing).toDouble();
    IN_ASSETCHANGE a;
    a.l_fund_id = 6;
    a.l_asset_id = 61;
    a.en_occur_balance = 1500;
    a.vc_busin_opflag = QStringLiteral("101");
    a.vc_currency_no = QStringLiteral("CNY");
    EXPECT_EQ(Run(1, "svc_change_astEx", testing_support::PackedRecord(a)).outcome, ServiceReply::Outcome::Success);
    // Initialised, the account follows the clearing; the clearing stays.
    EXPECT_DOUBLE_EQ(Scalar(clearing).toDouble(), clearCash);
    // The 1,500 of cash is now made up, but the 1,000 shares are still missing. One remaining
    // difference is enough for the check to answer -2 and leave the flag at 0.
    EXPECT_EQ(Answers(Run(1, "svc_checkasset", Funds({6}))), (std::map<int, int>{{6, -2}}));
    EXPECT_EQ(Flag(6, "c_clearasset_status"), QStringLiteral("0"));
    IN_CHANGESTOCK s;
    s.l_fund_id = 6;
    s.l_basecombi_id = 611;
    s.vc_inter_code = QStringLiteral("600000SS");
    s.en_occur_amount = 1000;
    s.vc_busin_opflag = QStringLiteral("201");
    s.c_invest_type = QStringLiteral("1");
    EXPECT_EQ(Run(1, "svc_changestockEx", testing_support::PackedRecord(s)).outcome, ServiceReply::Outcome::Success);
    // With cash and shares both booked nothing differs any more, so the same check now answers 0
    // and sets the flag.
    EXPECT_EQ(Answers(Run(1, "svc_checkasset", Funds({6}))), (std::map<int, int>{{6, 0}}));
    EXPECT_EQ(Flag(6, "c_clearasset_status"), QStringLiteral("1"));
}

// Adds an entry, then tries to change and delete it and others with right and wrong versions. At
// the end the first record is sent again by operator 4 and must be refused.
TEST_F(LiquidateServices, CorporateActionsAreKeptByGroupNumberAndVersion)
{
    // Joins type, group, number in the group, version, status and price into one text, so a single
    // comparison covers them all, as in "431/9001/3/1/1/0.52".
    const auto row = [&](const char* where) {
        return Scalar(QStringLiteral("select vc_business_type || '/' || l_corpaction_group_no || '/' || l_intergroup_no || "
                                     "'/' || l_modify_no || '/' || c_status_flag || '/' || en_dividend_price from "
                                     "tcorpactioninfo where %1")
                          .arg(QLatin1String(where)))
            .toString();
    };
    TSET_CORPACTIONINFO a;
    // As the results show, opttype 1 adds an entry, 3 changes one and 2 deletes one.
    a.opttype = 1;
    a.vc_inter_code = QStringLiteral("600036SS");
    a.c_market_no = QStringLiteral("1");
    a.vc_business_type = QStringLiteral("431");
    a.en_dividend_price = 0.52;
    // The number within the group is left unset; the service assigns it, here 3.
    a.l_corpaction_group_no = 9001;
    EXPECT_EQ(Run(1, "svc_corpaction", testing_support::PackedRecord(a)).outcome, ServiceReply::Outcome::Success);
    // The next number of its group, version 1, new.
    EXPECT_EQ(row("vc_inter_code = '600036SS' and l_corpaction_group_no = 9001"), QStringLiteral("431/9001/3/1/1/0.52"));
    EXPECT_EQ(Scalar(QStringLiteral("select vc_scrip_code from tcorpactioninfo where l_corpaction_group_no = 9001 and "
                                    "l_intergroup_no = 3"))
                  .toString(),
              QString(""));

    // The order matters for entry 9001/3, which starts at version 1. Version 2 is refused at
    // first, the change with version 1 succeeds and makes it 2, a delete with version 1 then
    // fails, and the delete with version 2 goes through.
    struct Case {
        int opttype, group, intergroup, version;
        bool done;
    } cases[] = {
        {3, 9001, 3, 2, false},                          // a stale version
        {2, 9001, 3, 0, false}, {3, 9002, 1, 1, false},  // being processed
        {2, 9003, 1, 1, false},                          // processed
        {3, 9001, 3, 1, true},  {2, 9001, 3, 1, false},  // the version moved on with the change
        {2, 9001, 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2/%3 v%4").arg(c.opttype).arg(c.group).arg(c.intergroup).arg(c.version).toStdString());
        // Starts from the record that was added, so that the cases differ just in operation, key
        // and version. The old and the new group are the same: no case moves an entry to another
        // group.
        TSET_CORPACTIONINFO m = a;
        m.opttype = c.opttype;
        m.l_corpaction_group_no = c.group;
        m.l_oldgroup_no = c.group;
        m.l_intergroup_no = c.intergroup;
        m.l_modify_no = c.version;
        // Differs from the 0.52 first stored, so the row read below tells whether the change was
        // written.
        m.en_dividend_price = 0.6;
        const int before = Scalar(QStringLiteral("select count(*) from tcorpactioninfo")).toInt();
        const ServiceReply reply = Run(1, "svc_corpaction", testing_support::PackedRecord(m));
        EXPECT_EQ(reply.outcome, c.done ? ServiceReply::Outcome::Success : ServiceReply::Outcome::Failure);
        if (c.done && c.opttype == 3) {
            // The fixed text fits the single change that succeeds: version 1 became 2, the status
            // went from 1 to 3 and the price from 0.52 to 0.6.
            EXPECT_EQ(row("l_corpaction_group_no = 9001 and l_intergroup_no = 3"), QStringLiteral("431/9001/3/2/3/0.6"));
        }
        // Just a successful delete may lower the count, and by exactly one row. Changes and
        // refused requests must leave it as it was.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tcorpactioninfo")).toInt(),
                  before - (c.done && c.opttype == 2 ? 1 : 0));
    }
    // Not without the right.
    EXPECT_EQ(Run(4, "svc_corpaction", testing_support::PackedRecord(a)).outcome, ServiceReply::Outcome::Failure);
}

}  // namespace
