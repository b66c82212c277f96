// Transfer slip numbers against the demo back office: the fund's counter, merged slips, the
// buy-back leg's number, two desks printing under one number, and the fence on the counter.
#include "otc/settle/slipnumber.h"

#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/testing.h"

using namespace otc;

namespace {

// These rules are plain functions of their arguments, so the tables run without the demo back
// office or the fixture below. Each row carries a name that is printed on failure, because the
// loops use EXPECT and go on to the next row.
TEST(SlipNumberRules, MergeAndBuyBackDecisions)
{
    // The rows fix the order in which the rule decides. A single record wins over everything, so
    // rows 1 stays unmerged even with firstNo 3 and option "1". For two or more records a nonzero
    // firstNo merges whatever the option says, and only with firstNo 0 does the option count,
    // where "0" and a blank both mean no.
    const struct {
        const char* name;
        int rows, firstNo;
        const char* option;
        bool merged;
    } merges[] = {
        {"a group of one never merges", 1, 3, "1", false},
        {"option off, never printed", 2, 0, "0", false},
        {"option empty", 2, 0, " ", false},
        {"option on", 2, 0, "1", true},
        {"printed together before, option off", 3, 7, "0", true},
    };
    for (const auto& m : merges)
        EXPECT_EQ(SlipIsMerged(m.rows, m.firstNo, QString::fromLatin1(m.option)), m.merged) << m.name;

    // Flag, market and settle type decide together, and no single field is enough. Type "3" gives
    // Dvp for 41202 on market "5" but None on market "1", and 41202 on market "5" with type "1"
    // stays alone although 41000 on that market merges as Interbank.
    const struct {
        const char* name;
        const char *flag, *market, *type;
        TSlipMergeKind kind;
    } kinds[] = {
        {"offline IPO", "41507", "1", "1", TSlipMergeKind::OfflineIpo},
        {"interbank", "41000", "5", "2", TSlipMergeKind::Interbank},
        {"interbank 41202 stays alone", "41202", "5", "1", TSlipMergeKind::None},
        {"DVP", "41202", "5", "3", TSlipMergeKind::Dvp},
        {"exchange", "41000", "1", "3", TSlipMergeKind::None},
    };
    for (const auto& k : kinds) {
        const TSettleRecord r{{"l_busin_flag", k.flag}, {"c_market_no", k.market}, {"c_settle_type", k.type}};
        EXPECT_EQ(SlipMergeKindOf(r), k.kind) << k.name;
    }

    // Next means the buy-back leg uses a second number after the slip's own, Own means it is
    // handled under its own number, and None means no leg is involved. Next needs a new paper
    // number: 41201 falls from Next to Own once printed. A merged slip or parameter "0" gives None
    // even where the flag would otherwise ask for a leg.
    const struct {
        const char* name;
        const char *flag, *type;
        bool merged, paperNew;
        const char* p60071;
        TBuyBack buyBack;
    } legs[] = {
        {"41201 new: the next number", "41201", "1", false, true, "1", TBuyBack::Next},
        {"41201 printed before: its own", "41201", "1", false, false, "1", TBuyBack::Own},
        {"41202 DVP new: the next number", "41202", "3", false, true, "1", TBuyBack::Next},
        {"41202 not DVP: its own", "41202", "1", false, true, "1", TBuyBack::Own},
        {"parameter off", "41201", "1", false, true, "0", TBuyBack::None},
        {"merged", "41201", "1", true, true, "1", TBuyBack::None},
        {"no repo", "41000", "3", false, true, "1", TBuyBack::None},
    };
    for (const auto& l : legs) {
        const TSettleRecord r{{"l_busin_flag", l.flag}, {"c_market_no", "5"}, {"c_settle_type", l.type}};
        EXPECT_EQ(BuyBackOf(r, l.merged, l.paperNew, QString::fromLatin1(l.p60071)), l.buyBack) << l.name;
    }
}

// Joins the desk of the base class to the SQL gate, so the numbering code under test writes under
// the operator's rights. Tests arrange their data through bo_, whose updates are not held to the
// counter's rules: one test below gives a record number 4 while the counter still stands at 1.
class SlipNumbers : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        // The runner sits in host state that outlives this fixture object, so TearDown has to
        // clear it again before the base class takes its desk down.
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
        // Operator 1 may settle the fund. The fence test switches to operator 4, whose same kind
        // of write is refused.
        ActAs(QStringLiteral("1"));
    }
    void TearDown() override
    {
        testing_support::host::State().sqlRunner = nullptr;
        ViewDesk::TearDown();
    }
    static QString Value(const QString& Sql)
    {
        TKWQuery q;
        q.SetSQLText(Sql);
        q.Open();
        // The marker keeps a missing row apart from a row holding 0 or an empty text, so a wrong
        // serial shows up in the failed comparison.
        return q.RecordCount() ? q.Fields(0).AsString() : QStringLiteral("<none>");
    }
    static QString PaperOf(int Serial)
    {
        // Null and 0 both read as "0", meaning not numbered yet.
        return Value(QStringLiteral("select nvl(l_paper_no, 0) from tpendsettle where l_serial_no = ") +
                     QString::number(Serial));
    }
    static QString Counter(int Fund = 1)
    {
        // The counter holds the next number to give, not the last one given. A null counter reads
        // as 1, the same as a counter that stands at 1, but a stored 0 would still show as 0.
        return Value(QStringLiteral("select nvl(l_paper_no, 1) from tfundinfo where l_fund_id = ") + QString::number(Fund));
    }
    // Takes a snapshot of one pending record. Updates made afterwards are not seen in it, so tests
    // that change flags through bo_ must do so before calling this. The paper number is not among
    // the columns, which leaves ReadSlipNumbers to find an earlier number itself.
    static TSettleRecord Record(int Serial)
    {
        TKWQuery q;
        q.SetSQLText(
            QStringLiteral("select s.l_serial_no, s.l_fund_id, s.l_busin_flag, s.c_market_no, s.c_settle_type, "
                           "s.l_settle_date, s.c_cash_direction, s.c_entrust_direction, s.l_trade_rival_no, "
                           "s.vc_original_no, s.vc_stockholder_id, s.vc_inter_code, s.en_settle_balance, c.l_asset_id "
                           "from tpendsettle s, tcombi c where c.l_combi_id = s.l_basecombi_id and "
                           "s.l_serial_no = ") +
            QString::number(Serial));
        q.Open();
        TSettleRecord r;
        // These names must stay in step with the select list above, since each one is looked up in
        // the query by name.
        for (const char* f : {"l_serial_no", "l_fund_id", "l_busin_flag", "c_market_no", "c_settle_type", "l_settle_date",
                              "c_cash_direction", "c_entrust_direction", "l_trade_rival_no", "vc_original_no",
                              "vc_stockholder_id", "vc_inter_code", "en_settle_balance", "l_asset_id"})
            r.Set(QString::fromLatin1(f), q.FieldByName(QString::fromLatin1(f)).AsString());
        return r;
    }
    // A copy of a pending record under another serial, paid the other way.
    void CopyRecord(int From, int To, const char* Direction, double Amount)
    {
        // Copying through a temporary table carries over every column without naming it, so the
        // new row stays in the same group as its source except for the three fields changed next.
        bo_.exec(
            QStringLiteral("create temp table slip_copy as select * from tpendsettle where l_serial_no = %1").arg(From));
        bo_.exec(QStringLiteral("update slip_copy set l_serial_no = %1, c_cash_direction = '%2', en_settle_balance = %3")
                     .arg(To)
                     .arg(QString::fromLatin1(Direction))
                     .arg(Amount));
        bo_.exec(QStringLiteral("insert into tpendsettle select * from slip_copy"));
        // Dropped at once because a test may copy twice, and the next call creates the table under
        // the same name.
        bo_.exec(QStringLiteral("drop table slip_copy"));
    }
    // Reads and records the numbers of one record as a print would.
    TSlipNumbers Print(int Serial, const char* Option = "0", const char* RepoSlip = "0")
    {
        // The record is read afresh on each print, so a second print in one test sees flags
        // changed in between.
        const TSettleRecord row = Record(Serial);
        TSlipNumbers n;
        QString message;
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(ReadSlipNumbers(row, false, QString::fromLatin1(Option), QStringLiteral("1"),
                                    QString::fromLatin1(RepoSlip), n, message))
            << message.toStdString();
        // The groups are left empty here, so numbers reach the record, its merged partners and its
        // buy-back leg, but no TA or valuation group. Merging does not depend on the groups: it is
        // carried by the numbers read just before.
        EXPECT_TRUE(RecordSlipNumbers(row, n, TSlipGroups(), false, message)) << message.toStdString();
        return n;
    }
};

// The first print takes 1 and moves the counter to 2. The second print finds 1 on the record,
// reports it as not new and must leave the counter at 2, otherwise every reprint would burn a
// number.
TEST_F(SlipNumbers, AnEmptyCounterGivesOneAndAPrintedRecordKeepsItsNumber)
{
    ASSERT_EQ(Counter(), QStringLiteral("1")) << "the demo's counter is empty";
    TSlipNumbers n = Print(192401);
    EXPECT_EQ(n.PaperNo, 1);
    EXPECT_TRUE(n.PaperNew);
    EXPECT_FALSE(n.Merged) << "the DVP option is off";
    EXPECT_EQ(PaperOf(192401), QStringLiteral("1"));
    // This is the record that shares a slip with 192401 once the option is on, so it shows that an
    // unmerged print leaves the partner alone.
    EXPECT_EQ(PaperOf(192414), QStringLiteral("0"));
    EXPECT_EQ(Counter(), QStringLiteral("2"));
    n = Print(192401);
    EXPECT_EQ(n.PaperNo, 1);
    EXPECT_FALSE(n.PaperNew) << "printed again under its number";
    EXPECT_EQ(Counter(), QStringLiteral("2")) << "an old number leaves the counter";
}

TEST_F(SlipNumbers, MergedOnceMergedAlways)
{
    // 192401 and 192414: DVP buys of fund 1 with one counterparty, due today.
    TSlipNumbers n = Print(192401, "1");
    EXPECT_TRUE(n.Merged);
    EXPECT_EQ(PaperOf(192401), QStringLiteral("1"));
    EXPECT_EQ(PaperOf(192414), QStringLiteral("1"));
    EXPECT_EQ(Counter(), QStringLiteral("2")) << "one slip, one number";
    // Starts from the other record and with the option off, so the merge can only come from the
    // number that the first print wrote on both.
    n = Print(192414, "0");
    EXPECT_TRUE(n.Merged) << "printed together, the option no longer matters";
    EXPECT_EQ(n.PaperNo, 1);
    EXPECT_EQ(Counter(), QStringLiteral("2"));
}

TEST_F(SlipNumbers, TheBuyBackLegTakesTheNextNumber)
{
    // The repo's buy-back leg as the buy-back flag.
    bo_.exec(QStringLiteral("update tpendsettle set l_busin_flag = 41204 where l_serial_no = 192403"));
    // The counter starts at 1: the first leg takes 1, the buy-back leg takes 2, and the counter
    // moves two steps to 3 in one print.
    TSlipNumbers n = Print(192402, "0", "1");
    EXPECT_EQ(n.BuyBack, TBuyBack::Next);
    EXPECT_EQ(PaperOf(192402), QStringLiteral("1"));
    EXPECT_EQ(PaperOf(192403), QStringLiteral("2"));
    EXPECT_EQ(Counter(), QStringLiteral("3")) << "two numbers taken";
    // Without the buy-back slip only the first leg is numbered.
    bo_.exec(QStringLiteral("update tpendsettle set l_paper_no = 0 where l_serial_no in (192402, 192403)"));
    // Clearing the numbers on the records does not turn the counter back. The first leg therefore
    // takes 3, not 1, and the counter ends at 4.
    Print(192402, "0", "0");
    EXPECT_EQ(PaperOf(192402), QStringLiteral("3"));
    EXPECT_EQ(PaperOf(192403), QStringLiteral("0"));
    EXPECT_EQ(Counter(), QStringLiteral("4"));
}

// The legs found by an originating number with a quote in it, as the back office holds it.
TEST_F(SlipNumbers, ARepoNumberWithAQuoteNumbersItsOwnLegs)
{
    // The doubled quote is SQL escaping, so the stored value is R'9. The legs are matched by this
    // value, and a lookup that pasted it into its SQL unescaped would break or miss the buy-back
    // leg.
    bo_.exec(QStringLiteral("update tpendsettle set vc_original_no = 'R''9', l_busin_flag = case l_serial_no when 192403 "
                            "then 41204 else l_busin_flag end where l_serial_no in (192402, 192403)"));
    const TSlipNumbers n = Print(192402, "0", "1");
    EXPECT_EQ(n.BuyBack, TBuyBack::Next);
    EXPECT_EQ(PaperOf(192402), QStringLiteral("1"));
    EXPECT_EQ(PaperOf(192403), QStringLiteral("2"));
    EXPECT_EQ(Counter(), QStringLiteral("3"));
}

// ReadSlipAmount works on the amount and date passed in: the caller seeds them with the record's
// own values, and they change only where a group, a merged slip or a buy-back leg applies.
TEST_F(SlipNumbers, GroupAmountsAreSignedAndSummed)
{
    // In both groups direction "2" counts as plus and "1" as minus. The TA group gives 5000 -
    // 18000 = -13000, and the transfer's batch gives 800000 - 300000 = 500000.
    CopyRecord(192406, 192499, "2", 5000);    // fund 2's dividend group (TA settle type "0"): -18000 + 5000
    CopyRecord(192407, 192498, "1", 300000);  // the transfer's batch: 800000 paid out, 300000 in
    bo_.exec(QStringLiteral("update tpendsettle set l_busin_flag = case l_serial_no when 192402 then 41202 else 41203 "
                            "end where l_serial_no in (192402, 192403)"));
    const struct {
        const char* name;
        int serial;
        const char *option, *taType, *businType, *groupFa;
        double amount;
        bool legDate;
    } cases[] = {
        {"TA netting", 192406, "0", "0", "2", "0", -13000, false},
        {"TA settle type 2: the record alone", 192406, "0", "2", "2", "0", 18000, false},
        {"valuation group", 192407, "0", "", "d", "1", 500000, false},
        {"valuation group off for the fund", 192407, "0", "", "d", "0", 800000, false},
        {"merged DVP slip", 192401, "1", "", "1", "0", 1412900, false},
        {"41202 outside DVP: its buy-back leg", 192402, "0", "", "1", "0", 2001013.70, true},
    };
    // The two cases that stay with the record alone keep its plain amount without a sign: 18000
    // for TA settle type "2", though the same record counts as -18000 inside its group.
    for (const auto& c : cases) {
        const TSettleRecord row = Record(c.serial);
        TSlipNumbers n;
        QString message;
        ASSERT_TRUE(ReadSlipNumbers(row, false, QString::fromLatin1(c.option), QStringLiteral("1"), QStringLiteral("0"), n,
                                    message));
        const TSlipGroups groups = SlipGroupsOf(row, QString::fromLatin1(c.taType), QString::fromLatin1(c.businType),
                                                QString::fromLatin1(c.groupFa));
        double amount = row.Get("en_settle_balance").toDouble();
        int date = row.Int("l_settle_date");
        ReadSlipAmount(row, n, groups, false, amount, date);
        EXPECT_DOUBLE_EQ(amount, c.amount) << c.name;
        // Only the buy-back case takes over the leg's settle date together with its amount. The
        // leg is read again here because its date is not held in the row under test.
        EXPECT_EQ(date, c.legDate ? Record(192403).Int("l_settle_date") : row.Int("l_settle_date")) << c.name;
    }
}

// Passing the groups is what spreads the number: 192406 and its copy both get 1, and fund 2's
// counter moves a single step to 2 since one slip covers both.
TEST_F(SlipNumbers, TheNumberGoesToTheWholeGroup)
{
    CopyRecord(192406, 192499, "2", 5000);
    const TSettleRecord row = Record(192406);
    TSlipNumbers n;
    QString message;
    ASSERT_TRUE(ReadSlipNumbers(row, false, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), n, message));
    ASSERT_TRUE(RecordSlipNumbers(row, n, SlipGroupsOf(row, QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0")),
                                  false, message))
        << message.toStdString();
    EXPECT_EQ(PaperOf(192406), QStringLiteral("1"));
    EXPECT_EQ(PaperOf(192499), QStringLiteral("1"));
    EXPECT_EQ(Counter(2), QStringLiteral("2"));
    EXPECT_EQ(Counter(1), QStringLiteral("1")) << "fund 1's counter is its own";
    // A 41202 record outside DVP keeps no number: only its buy-back leg takes one.
    bo_.exec(QStringLiteral("update tpendsettle set l_busin_flag = case l_serial_no when 192402 then 41202 else 41203 "
                            "end where l_serial_no in (192402, 192403)"));
    // Here the buy-back is of the Own kind, so one number is used, not two. It goes to 192403, the
    // record printed stays at 0, and the counter moves from 1 to 2.
    Print(192402, "0", "1");
    EXPECT_EQ(PaperOf(192402), QStringLiteral("0"));
    EXPECT_EQ(PaperOf(192403), QStringLiteral("1"));
    EXPECT_EQ(Counter(1), QStringLiteral("2"));
}

// The flag passed as true turns both calls to the history table, while the number still comes from
// the fund's one counter. A history slip and a pending slip of the same fund can thus never be
// given the same new number.
TEST_F(SlipNumbers, TheHistoryDeskNumbersItsOwnTableOnTheSameCounter)
{
    // Yesterday's settled DVP buy 192391 of fund 1.
    TSettleRecord row;
    // The row is built by hand because Record reads only the pending table.
    for (const auto& [field, value] : {std::pair{"l_serial_no", "192391"},
                                       {"l_fund_id", "1"},
                                       {"l_busin_flag", "41000"},
                                       {"c_market_no", "5"},
                                       {"c_settle_type", "3"},
                                       {"c_cash_direction", "2"},
                                       {"c_entrust_direction", "3"},
                                       {"l_trade_rival_no", "1"}})
        row.Set(QString::fromLatin1(field), QString::fromLatin1(value));
    row.Set(QStringLiteral("l_settle_date"),
            Value(QStringLiteral("select l_settle_date from thispendsettle where l_serial_no = 192391")));
    TSlipNumbers n;
    QString message;
    ASSERT_TRUE(ReadSlipNumbers(row, true, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), n, message));
    ASSERT_TRUE(RecordSlipNumbers(row, n, TSlipGroups(), true, message)) << message.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select l_paper_no from thispendsettle where l_serial_no = 192391")),
              QStringLiteral("1"));
    EXPECT_EQ(PaperOf(192401), QStringLiteral("0"));
    EXPECT_EQ(Counter(), QStringLiteral("2"));
}

// Reading reserves nothing, so two desks can hold the same number until one of them records it.
// The first write moves the counter from 1 to 2, and the second then no longer finds the counter
// where it read it and must fail.
TEST_F(SlipNumbers, ASecondDeskReadingTheSameNumberRecordsNothing)
{
    const TSettleRecord first = Record(192401), second = Record(192411);
    TSlipNumbers a, b;
    QString message;
    ASSERT_TRUE(ReadSlipNumbers(first, false, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), a, message));
    ASSERT_TRUE(ReadSlipNumbers(second, false, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), b, message));
    ASSERT_EQ(a.PaperNo, b.PaperNo) << "both read the counter before either printed";
    EXPECT_TRUE(RecordSlipNumbers(first, a, TSlipGroups(), false, message));
    EXPECT_FALSE(RecordSlipNumbers(second, b, TSlipGroups(), false, message));
    // The text is compared in full, line break included, and it names the number that was lost,
    // here 1.
    EXPECT_EQ(message, QStringLiteral("更新指令号出错.\r\n划款单编号1已被其他打印取用，请重新打印."));
    // The failed call must leave nothing half done: the second record stays unnumbered and the
    // counter is not moved again.
    EXPECT_EQ(PaperOf(192411), QStringLiteral("0"));
    EXPECT_EQ(Counter(), QStringLiteral("2"));
}

// The counter one step at a time, a record's number once, a past day's transfer only taken or
// freed: each by a settler holding the fund.
TEST_F(SlipNumbers, StationSlipWritesAreFenced)
{
    // The statements go in as plain SQL, past ReadSlipNumbers and RecordSlipNumbers, so the
    // refusal has to come from the gate and not from the numbering code. Operator 4 tries writes
    // that would fit the counter, which leaves the missing right as the reason.
    const struct {
        const char* name;
        const char* who;
        const char* sql;
    } refused[] = {
        {"a jump", "1", "update tfundinfo set l_paper_no = 9 where l_fund_id = 1"},
        {"back", "1", "update tfundinfo set l_paper_no = 0 where l_fund_id = 1"},
        {"another record's number changed", "1", "update tpendsettle set l_paper_no = 5 where l_serial_no = 192412"},
        {"without the settling right", "4", "update tfundinfo set l_paper_no = 2 where l_fund_id = 1"},
        {"a record without the settling right", "4", "update tpendsettle set l_paper_no = 1 where l_serial_no = 192401"},
        {"a record's number the counter never gave", "1",
         "update tpendsettle set l_paper_no = 99999 where l_serial_no = 192401"},
        {"a past record's number the counter never gave", "1",
         "update thispendsettle set l_paper_no = 99999 where l_serial_no = 192391"},
        {"another column", "1", "update tfundinfo set vc_fund_name = 'x' where l_fund_id = 1"},
        {"a past day's transfer taken without the settling right", "4",
         "update thispendsettle set c_cash_status = '3' where l_serial_no = 192391"},
        {"a past day's transfer marked sent", "1",
         "update thispendsettle set c_cash_status = '2' where l_serial_no = 192391"},
    };
    // Gives 192412 a number beforehand, so that the attempt to set 5 is a change of an existing
    // number and not a first numbering.
    bo_.exec(QStringLiteral("update tpendsettle set l_paper_no = 4 where l_serial_no = 192412"));
    for (const auto& r : refused) {
        ActAs(QString::fromLatin1(r.who));
        EXPECT_NE(testing_support::ErrorOf([&] { ExecuteSQL(QString::fromUtf8(r.sql), 20); }), QStringLiteral("<no error>"))
            << r.name;
    }
    // An error alone would not prove that nothing was written, so the values are read back: the
    // counter, the records tried and the past transfer's status must all stand as before the loop.
    EXPECT_EQ(Counter(), QStringLiteral("1"));
    EXPECT_EQ(PaperOf(192401), QStringLiteral("0"));
    EXPECT_EQ(PaperOf(192412), QStringLiteral("4"));
    EXPECT_EQ(Value(QStringLiteral("select nvl(l_paper_no, 0) from thispendsettle where l_serial_no = 192391")),
              QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("select c_cash_status from thispendsettle where l_serial_no = 192391")),
              QStringLiteral("0"));
    // Set again so the last step does not depend on which operator the final row of the table
    // used.
    ActAs(QStringLiteral("1"));
    // This is the very statement refused for operator 4 above. It passes for operator 1 as a
    // single step from 1 to 2, which shows that the gate does let a proper write through.
    EXPECT_EQ(testing_support::ErrorOf(
                  [] { ExecuteSQL(QStringLiteral("update tfundinfo set l_paper_no = 2 where l_fund_id = 1"), 20); }),
              QStringLiteral("<no error>"));
    EXPECT_EQ(Counter(), QStringLiteral("2"));
}

}  // namespace
