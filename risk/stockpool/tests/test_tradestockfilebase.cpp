// The stock-pool engine as the desk runs it, against a real back office with the demo desk
// as wangfang (operator 4): the pool tree built from the tables, records converted, checked
// and applied, the report handed to a recording sink, and the rows sent to
// "svc_poolstockoperator", whose handler writes the member tables.
#include "risk/stockpool/tradestockfilebase.h"

#include "backoffice/core/database.h"
#include "backoffice/core/journal.h"
#include "framework/data/common/kwerror.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "testing/modal.h"
#include "testing/testing.h"
#include "testing/testclock.h"

#include <QDate>

#include <tuple>

#include <gtest/gtest.h>

namespace {

using namespace risk;

// Lets the engine run without a window while keeping what it reports. The parametrised test reads
// closes straight after Analyse and expects 1, so a run must close its progress by then and must
// not close it twice.
struct RecordingProgress : IStockImpProgress {
    void ShowTip(const QString& Text, bool) override { tips << Text; }
    void SetProgress(int Position, int, int) override { last = Position; }
    void Close() override { ++closes; }
    QStringList tips;
    int last = 0, closes = 0;
};

// Keeps the report as plain text: the four fields of a line are joined with '/', so an empty field
// leaves two slashes together, as in 删除/公司股票池//600519SS. Expected lines in the cases must be
// written in that form.
struct RecordingReport : IStockImpReport {
    void AddLine(const QString& Result, const QString& PoolName, const QString& Description,
                 const QString& InterCode) override
    {
        lines << Result + QLatin1Char('/') + PoolName + QLatin1Char('/') + Description + QLatin1Char('/') + InterCode;
    }
    int Show(const QString& CaptionAndFlag) override
    {
        caption = CaptionAndFlag;
        // The tests expect MatchRecord to come back with 1 when the report answers 1, and stop if
        // it does not.
        return 1;
    }
    QStringList lines;
    QString caption;
};

// Counts from the test's business date and not from the machine's clock, so a begin date such as
// Day(3) lies three days after that date whenever the tests are run.
QString Day(int offset)
{
    return testing_support::TestBusinessDate().addDays(offset).toString(QStringLiteral("yyyyMMdd"));
}

// One line of an import as a case writes it. The key and memo may hold Chinese text, so the key is
// read as UTF-8, while codes are plain Latin-1. Begin defaults to "0", which puts an accepted
// addition in force at once; Day(1) puts it among the members not yet in force.
struct In {
    In(const char* Key, int Op, const char* Code, QString Begin = QStringLiteral("0"), QString Memo = QString())
        : key(QString::fromUtf8(Key)), op(Op), code(QString::fromLatin1(Code)), begin(std::move(Begin)),
          memo(std::move(Memo))
    {
    }
    QString key;
    // 1 adds the security to the pool, 2 deletes it.
    int op;
    QString code;
    QString begin;
    QString memo;
};

// What Analyse must leave in the record of the same index. An accepted record keeps its operation;
// a refused one has it negated, so a refused addition reads -1 and a refused deletion -2.
struct Expected {
    int opMode;
    QString error;  // part of the record's texts; empty: none
};

// Where a member ends: 1 in force, 2 not yet in force, 3 waiting for review, 0 nowhere.
struct Member {
    int serial;
    const char* code;
    int table;
};

// One run of the engine from tables to tables. setupSql changes the stored state before the tree
// is built, configure may be left empty, results pair with records by index, and members are
// looked up after the rows have been sent.
struct EngineCase {
    const char* name;
    std::vector<QString> setupSql;
    std::function<void(TTradeStockConfig&)> configure;
    std::vector<In> records;
    std::vector<Expected> results;
    std::vector<Member> members;
    // Counts rows, not accepted records, and the two can differ: a deletion followed by an
    // addition of the same member gives one row, while replacing a pool's content gives four rows
    // for two records.
    int sentRows;
    QStringList reportTail;  // the report's last lines, when they matter
};

// Puts the back office in a known state for each test: review off, no stock-pool requests waiting,
// operator 4 joined and an empty journal. The helpers read the back office's own tables and
// journal, so a test can compare what the engine claims with what was really stored.
class StockPoolEngine : public RiskDeskTest {
protected:
    void SetUp() override
    {
        // Without the demo desk's review and its waiting requests.
        Exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30402"));
        // Has to run before the next delete: its subquery finds the review rows through
        // tchecktradestock, and once that table is emptied of type 5 the matching tcheck rows
        // could no longer be found.
        Exec(QStringLiteral("delete from tcheck where l_input_no in (select l_input_no from tchecktradestock where "
                            "c_trade_type = '5')"));
        Exec(QStringLiteral("delete from tchecktradestock where c_trade_type = '5'"));
        JoinAs(QStringLiteral("4"), QStringLiteral("tsysteminfo,tstockinfo,tmarketinfo,tfundinfo,toperator"));
        // Calls counts journal entries from the start, so whatever was written up to here has to
        // go or it could be counted as part of the test.
        bo_.office().journal().clear();
    }
    void Exec(const QString& sql) { bo_.office().database().exec(sql); }
    int Scalar(const QString& sql) { return bo_.office().database().scalar(sql).toInt(); }
    // Tries the tables in the order 1, 2, 3 and stops at the first hit. A code that is both in
    // force and waiting for review therefore reads 1, and a result of 2 or 3 also proves that the
    // code is not in ttradestock.
    int TableOf(int serial, const QString& code)
    {
        QString where = QStringLiteral(" where l_serial_id = %1 and vc_inter_code = '%2'").arg(serial).arg(code);
        if (Scalar(QStringLiteral("select count(*) from ttradestock") + where))
            return 1;
        if (Scalar(QStringLiteral("select count(*) from tinvalidtradestock") + where))
            return 2;
        // Reuses the condition by rewriting its start: " where l_serial_id = 10 ..." becomes "
        // where b.c_check_flag = '1' and a.l_serial_id = 10 ...". The prefix a. reaches the first
        // column alone. Since flag '1' is required, a request that has been passed or refused no
        // longer counts as waiting.
        if (Scalar(QStringLiteral("select count(*) from tchecktradestock a join tcheck b on a.l_input_no = b.l_input_no") +
                   where.replace(QStringLiteral("where "), QStringLiteral("where b.c_check_flag = '1' and a."))))
            return 3;
        return 0;
    }
    // Sends the rows; the box the send shows is read and closed.
    static bool SendAnsweringTheBox(TStockImpControl& engine, QString& shown)
    {
        // The handler has to be set before SendData, because the box is modal and holds the send
        // until it is closed. The text is read before closing. If no box appears, shown keeps the
        // value it had.
        testing_support::WhenModal([&shown](QWidget* box) {
            shown = testing_support::BoxText(box);
            testing_support::CloseBox(box);
        });
        return engine.SendData();
    }
    int Calls(const QString& service)
    {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of entries for that service,
        // refused calls included: the batch test counts its failed batch this way.
        for (const JournalEntry& e : bo_.office().journal().entries())
            n += e.service == service;
        return n;
    }
};

class EngineRuns : public StockPoolEngine, public ::testing::WithParamInterface<EngineCase> { };

// Walks one case through the engine's fixed order: Prepare, Analyse, MatchRecord, BuildSendData,
// SendData. Each stage is checked before the next, so a failure shows whether the checking, the
// report, the row building or the back office went wrong.
TEST_P(EngineRuns, ChangeTheMembersAsChecked)
{
    const EngineCase& c = GetParam();
    // A second pool beside 核心池 under the company pool, and a pool that waits for review.
    Exec(QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, l_root_id, vc_trade_name, vc_trade_no, "
                        "c_trade_type, l_fund_id, l_company_id, c_stockpool_type) values "
                        "(17, 10, 10, '核心池二', 'P017', '5', -1, -1, '1')"));
    // Operator 4 needs a right on the new pool, or its records would be refused before the sibling
    // rules came into play.
    Exec(QStringLiteral("insert into toptradetype (l_operator_no, l_serial_id, vc_right) values (4, 17, '1')"));
    // Runs after the two inserts above because a case may undo them: the last case deletes the
    // right on pool 17 that was just given.
    for (const QString& sql : c.setupSql)
        Exec(sql);
    TTradeStockConfig config;
    // Many cases leave configure empty to run with the default settings, and calling an empty
    // std::function throws.
    if (c.configure)
        c.configure(config);
    TStockFileRecManager records;
    // The manager groups records by key, so its own order need not be the order of the case. These
    // pointers keep the case order, which lets results be compared by index.
    std::vector<TStockFileRec*> recs;
    for (const In& in : c.records) {
        TStockFileRec* r = records.AddRecord(in.key);
        r->OpMode = in.op;
        r->InterCode = in.code;
        r->BeginDate = in.begin;
        r->Memo = in.memo;
        recs.push_back(r);
    }
    RecordingProgress progress;
    RecordingReport report;
    TStockImpControl engine;
    // The engine works on the caller's config, progress and records through pointers. They are
    // declared before it, so they are destroyed after it; keep that order when changing the test.
    engine.Prepare(QStringLiteral("5"), &config, QStringLiteral("0"), &progress, &records);
    // The outcome is written back into the records themselves: a refusal negates OpMode and adds
    // its reason to the error text.
    engine.Analyse();
    // Stops the test here, since the loop below indexes both lists and a case with too few results
    // would be read past its end.
    ASSERT_EQ(recs.size(), c.results.size());
    for (std::size_t i = 0; i < recs.size(); ++i) {
        EXPECT_EQ(recs[i]->OpMode, c.results[i].opMode) << "record " << i << ": " << recs[i]->GetErrorText().toStdString();
        // An empty text leaves the reason unchecked. Text does not imply a refusal either: in the
        // RemoveMutex case the accepted record must mention 核心池.
        if (!c.results[i].error.isEmpty()) {
            EXPECT_TRUE(recs[i]->GetErrorText().contains(c.results[i].error)) << recs[i]->GetErrorText().toStdString();
        }
    }
    EXPECT_EQ(progress.closes, 1);
    // The part after the bar is replaced by the engine: "分析报告|ignored" arrives at the report as
    // "分析报告|1" when something was accepted and as "分析报告|0" when nothing was.
    ASSERT_EQ(engine.MatchRecord(&report, QStringLiteral("分析报告|ignored")), 1);
    const bool accepted = engine.AddCount + engine.DeleteCount > 0;
    EXPECT_EQ(report.caption, accepted ? QStringLiteral("分析报告|1") : QStringLiteral("分析报告|0"));
    if (!c.reportTail.isEmpty()) {
        // Compares the end of the report alone. With two expected lines it takes those from size -
        // 2 on, so earlier lines may change without breaking the case.
        EXPECT_EQ(report.lines.mid(report.lines.size() - c.reportTail.size()), c.reportTail)
            << report.lines.join(QLatin1Char('\n')).toStdString();
    }
    engine.BuildSendData();
    EXPECT_EQ(int(engine.SendList().size()), c.sentRows);
    // Sending must succeed even with an empty list, as in the cases where all records are refused.
    EXPECT_TRUE(engine.SendData());
    // An empty list must not reach the back office at all. The cases send four rows at most, which
    // fit in one batch, so one call is expected otherwise.
    EXPECT_EQ(Calls(QStringLiteral("svc_poolstockoperator")), c.sentRows > 0 ? 1 : 0);
    for (const Member& m : c.members)
        EXPECT_EQ(TableOf(m.serial, QString::fromLatin1(m.code)), m.table) << m.serial << " " << m.code;
}

const QString kLongMemo = QString(101, QChar(0x6C60));  // 101 characters of 202 GBK bytes

// Pools 11 and 17 are siblings under 10, and much of the table turns on that. By default the first
// addition of 600519SS wins and the second is refused; with RemoveMutex both are accepted and the
// security ends in 17, the last one named. A deletion earlier in the records counts at once:
// removing 600036SS from 11 lets 17 take it. The size limit works the same way: pool 12 refuses
// 600036SS while full, then accepts it after 600000SS is deleted.
INSTANTIATE_TEST_SUITE_P(
    StockPool, EngineRuns,
    ::testing::Values(
        EngineCase{"SiblingsExcludeEachOther",
                   {},
                   {},
                   {{"11", 1, "600519SS"}, {"17", 1, "600519SS"}},
                   {{1, {}}, {-1, QStringLiteral("该证券已经包含在同级股票池中!")}},
                   {{11, "600519SS", 1}, {17, "600519SS", 0}},
                   1,
                   {}},
        EngineCase{"AStoredMemberOfASiblingExcludesTheSecurity",
                   {},
                   {},
                   {{"17", 1, "600036SS"}},
                   {{-1, QStringLiteral("该证券已经包含在同级股票池中!")}},
                   {{11, "600036SS", 1}, {17, "600036SS", 0}},
                   0,
                   {}},
        EngineCase{"ASiblingsDeletionFreesTheSecurity",
                   {},
                   {},
                   {{"11", 2, "600036SS"}, {"17", 1, "600036SS"}},
                   {{2, {}}, {1, {}}},
                   {{11, "600036SS", 0}, {17, "600036SS", 1}},
                   2,
                   {}},
        EngineCase{"RemoveMutexMovesTheSecurityToTheLastSibling",
                   {},
                   [](TTradeStockConfig& c) { c.RemoveMutex = true; },
                   {{"11", 1, "600519SS"}, {"17", 1, "600519SS"}},
                   {{1, {}}, {1, QStringLiteral("核心池")}},
                   {{11, "600519SS", 0}, {17, "600519SS", 1}},
                   2,
                   {}},
        EngineCase{"ADeletionThenAnAdditionIsOneAdditionNotYetInForce",
                   {},
                   {},
                   {{"11", 2, "600036SS"}, {"11", 1, "600036SS", Day(3)}},
                   {{2, {}}, {1, {}}},
                   {{11, "600036SS", 2}, {10, "600036SS", 1}},
                   1,
                   {}},
        EngineCase{"AnOpenEndAndAFutureBeginEndInTheirTables",
                   {},
                   {},
                   {{"10", 1, "600009SS"},
                    {"10", 1, "600016SS", Day(1)},
                    {"10", 1, "600028SS", QStringLiteral("20261341")},
                    {"10", 1, "600030SS", QStringLiteral("40101")}},  // a spreadsheet's serial
                   {{1, {}}, {1, {}}, {-1, QString()}, {-1, QStringLiteral("日期格式错误:40101")}},
                   {{10, "600009SS", 1}, {10, "600016SS", 2}, {10, "600028SS", 0}, {10, "600030SS", 0}},
                   2,
                   {}},
        EngineCase{"ReplaceDeletesWhatTheRecordsDoNotName",
                   {},
                   [](TTradeStockConfig& c) {
                       // Pool 10 already holds 600036SS, and with this setting its record is still
                       // accepted as an addition.
                       c.DuplicateMode = 1;
                       // Members of the pool that no record names are deleted. Here those are
                       // 000001SZ and 600519SS, so two additions and two deletions make the four
                       // rows, and the deletions close the report.
                       c.ReplaceMode = 1;
                   },
                   {{"10", 1, "600000SS"}, {"10", 1, "600036SS"}},
                   {{1, {}}, {1, {}}},
                   {{10, "600000SS", 1}, {10, "600036SS", 1}, {10, "600519SS", 0}, {10, "000001SZ", 0}},
                   4,
                   {QStringLiteral("删除/公司股票池//000001SZ"), QStringLiteral("删除/公司股票池//600519SS")}},
        EngineCase{"APendingRequestBlocksTheBranchUnderReview",
                   {QStringLiteral("insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values "
                                   "(900, 1, '1', '1')"),
                    QStringLiteral("insert into tchecktradestock (l_input_no, l_serial_id, vc_inter_code) values "
                                   "(900, 11, '600519SS')")},
                   [](TTradeStockConfig& c) { c.ReviewMode = true; },
                   {{"17", 1, "600519SS"}, {"17", 1, "000001SZ"}},
                   {{-1, QStringLiteral("[11-核心池]存在待复核记录")}, {1, {}}},
                   {{17, "600519SS", 0}, {17, "000001SZ", 3}, {11, "600519SS", 3}},
                   1,
                   {}},
        EngineCase{"TheSizeLimitCountsThisRunsDeletions",
                   {QStringLiteral("update ttradetypes set l_max_amount = 1 where l_serial_id = 12")},
                   [](TTradeStockConfig& c) { c.CheckLimit = true; },
                   {{"12", 1, "600036SS"}, {"12", 2, "600000SS"}, {"12", 1, "600036SS"}},
                   {{-1, QStringLiteral("超过股票池的证券数量限制!")}, {2, {}}, {1, {}}},
                   {{12, "600036SS", 1}, {12, "600000SS", 0}},
                   2,
                   {}},
        EngineCase{"AParentMustHoldTheSecurity",
                   {},
                   {},
                   {{"12", 1, "600519SS"}, {"41", 1, "600009SS"}},
                   {{-1, QStringLiteral("上级股票池未包含该证券!")}, {-1, QStringLiteral("上级股票池未包含该证券!")}},
                   {{12, "600519SS", 0}},
                   0,
                   {}},
        EngineCase{"ALongMemoIsCutOnACharacterBoundary",
                   {},
                   [](TTradeStockConfig& c) { c.ConvertMemoMode = 1; },
                   {{"10", 1, "600030SS", QStringLiteral("0"), kLongMemo}},
                   {{1, {}}},
                   {{10, "600030SS", 1}},
                   1,
                   {}},
        EngineCase{"APoolWithoutTheOperatorsRightRefusesItsRecords",
                   {QStringLiteral("delete from toptradetype where l_operator_no = 4 and l_serial_id = 17")},
                   {},
                   {{"17", 1, "600009SS"}, {"17", 2, "600036SS"}},
                   {{-1, QStringLiteral("没有[17-核心池二]操作权限")}, {-2, QStringLiteral("没有[17-核心池二]操作权限")}},
                   {},
                   0,
                   {}}),
    testing_support::ByName());

// The records carry report codes where inter codes belong. A successful conversion overwrites
// InterCode in place; a failed one leaves the code as it was given, so the user sees the text of
// the import beside the error.
TEST_F(StockPoolEngine, ReportCodesBecomeInterCodesByMarket)
{
    // Puts an index on market 1, so that 000300 is refused for being an index and not for being
    // unknown, which is the separate case of 999999.
    Exec(QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type) "
                        "values ('IX0300SS', '000300', '沪深300', '1', 'w')"));
    const struct {
        const char* report;
        const char* market;
        int opMode;
        const char* interCode;  // after the conversion
        const char* error;
    } cases[] = {
        {"600030", "上海", 1, "600030SS", ""},
        {"600009", "", 1, "600009SS", ""},  // no market: Shanghai, then Shenzhen
        {"999999", "1", -1, "999999", "找不到对应的证券信息"},
        {"000300", "1", -1, "000300", "不允许导入指数"},
    };
    TTradeStockConfig config;
    // The market may be given by name or by number. With both conversions on, 600030 with 上海
    // becomes 600030SS.
    config.ConvertMarketNoMode = 1;
    config.ConvertInterCodeMode = 1;
    TStockFileRecManager records;
    std::vector<TStockFileRec*> recs;
    for (const auto& c : cases) {
        TStockFileRec* r = records.AddRecord(QStringLiteral("10"));
        r->OpMode = 1;
        r->InterCode = QString::fromLatin1(c.report);
        r->MarketNo = QString::fromUtf8(c.market);
        recs.push_back(r);
    }
    TStockImpControl engine;
    // A run without a progress window is allowed: the engine has to cope with a null progress
    // here.
    engine.Prepare(QStringLiteral("5"), &config, QStringLiteral("0"), nullptr, &records);
    engine.Analyse();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Adds the report code to any failure in this round, as the loop index alone would not say
        // which row failed.
        SCOPED_TRACE(cases[i].report);
        EXPECT_EQ(recs[i]->OpMode, cases[i].opMode) << recs[i]->GetErrorText().toStdString();
        EXPECT_EQ(recs[i]->InterCode, QString::fromLatin1(cases[i].interCode));
        EXPECT_TRUE(recs[i]->GetErrorText().contains(QString::fromUtf8(cases[i].error)))
            << recs[i]->GetErrorText().toStdString();
    }
}

// Follows a memo as far as the stored row. The parametrised case with a long memo checks that the
// row arrives, but not what text it holds.
TEST_F(StockPoolEngine, TheMemoTravelsCutToItsWidthInWholeCharacters)
{
    TTradeStockConfig config;
    config.ConvertMemoMode = 1;
    TStockFileRecManager records;
    TStockFileRec* r = records.AddRecord(QStringLiteral("10"));
    r->OpMode = 1;
    r->InterCode = QStringLiteral("600030SS");
    r->Memo = QStringLiteral("a") + kLongMemo;  // one byte more than the cut keeps, inside a character
    TStockImpControl engine;
    engine.Prepare(QStringLiteral("5"), &config, QStringLiteral("0"), nullptr, &records);
    engine.Analyse();
    engine.BuildSendData();
    // Without a successful send there is no stored memo to compare, so the test ends here.
    ASSERT_TRUE(engine.SendData());
    // In GBK the letter takes one byte and each of the other characters two, so the expected memo
    // has 1 + 99 * 2 = 199 bytes. One more character would make 201. Cutting by bytes alone would
    // leave half a character at the end.
    EXPECT_EQ(
        bo_.office()
            .database()
            .scalar(QStringLiteral("select vc_memo from ttradestock where l_serial_id = 10 and vc_inter_code = '600030SS'"))
            .toString(),
        QStringLiteral("a") + kLongMemo.left(99));
}

// The 401 rows go out as 1 to 200, 201 to 400 and 401 alone. The unknown security spoils the
// second batch, and the third must still be sent.
TEST_F(StockPoolEngine, ABatchTheBackOfficeRefusesIsShownAndTheOthersStillGo)
{
    // 401 new securities; the 250th (in the second batch) is one the back office does not know.
    for (int i = 1; i <= 401; ++i)
        if (i != 250)
            Exec(QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                                "c_stock_type) values ('T%1', '%1', 'Test%1', '1', '0')")
                     .arg(i, 5, 10, QLatin1Char('0')));
    TTradeStockConfig config;
    TStockFileRecManager records;
    for (int i = 1; i <= 401; ++i) {
        TStockFileRec* r = records.AddRecord(QStringLiteral("10"));
        r->OpMode = 1;
        // Pads the number to five digits, so 250 gives T00250. The inserts above use the same
        // pattern; the two must stay alike or the records would name securities that were never
        // created.
        r->InterCode = QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0'));
    }
    TStockImpControl engine;
    engine.Prepare(QStringLiteral("5"), &config, QStringLiteral("0"), nullptr, &records);
    engine.Analyse();
    // The engine accepts all 401, the unknown T00250 included. The refusal therefore comes from
    // the back office and not from Analyse.
    EXPECT_EQ(engine.AddCount, 401);
    engine.BuildSendData();
    QString shown;
    // One refused batch makes the whole send report failure, even though the other batches were
    // stored.
    EXPECT_FALSE(SendAnsweringTheBox(engine, shown));
    // The message counts batches from 1 and names the security that caused the refusal.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("证券操作分批处理：第2笔出错:找不到对应的证券信息:T00250")))
        << shown.toStdString();
    // Three calls show that the send went on after the second batch had failed.
    EXPECT_EQ(Calls(QStringLiteral("svc_poolstockoperator")), 3);
    // A batch is stored whole or not at all: 401 - 200 = 201. The 199 good rows that travelled
    // with T00250 are missing too.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ttradestock where l_serial_id = 10 and vc_inter_code like 'T%'")),
              201);
}

TEST_F(StockPoolEngine, TheBackOfficeChecksThePoolRightItself)
{
    // Takes away operator 4's right on pool 10, to which the record below is to be added.
    Exec(QStringLiteral("delete from toptradetype where l_operator_no = 4 and l_serial_id = 10"));
    TTradeStockConfig config;
    config.CheckRight = false;  // the client skips its check; the service does not
    TStockFileRecManager records;
    TStockFileRec* r = records.AddRecord(QStringLiteral("10"));
    r->OpMode = 1;
    r->InterCode = QStringLiteral("600009SS");
    TStockImpControl engine;
    engine.Prepare(QStringLiteral("5"), &config, QStringLiteral("0"), nullptr, &records);
    engine.Analyse();
    engine.BuildSendData();
    QString shown;
    EXPECT_FALSE(SendAnsweringTheBox(engine, shown));
    // With a single batch the message carries no batch number, unlike the one for several batches.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("证券操作出错:没有[10-公司股票池]操作权限"))) << shown.toStdString();
    EXPECT_EQ(TableOf(10, QStringLiteral("600009SS")), 0);
}

// Review on, requests waiting from zhangwei (operator 1); wangfang decides them as the review
// page does: a pass runs the engine on the requests with the maker on each record and ends
// with the decision row, a refusal sends the decision row alone.
class ReviewDecisions : public StockPoolEngine {
protected:
    // The base must run first: it switches review off and clears the waiting requests, which would
    // undo the lines below if it came later.
    void SetUp() override
    {
        StockPoolEngine::SetUp();
        Exec(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 30402"));
        // Operator 1 leaves three requests on pool 10: 900 asks for an addition, 901 for a
        // deletion and 902 for another addition. Operator 4 is not their maker and so may decide
        // them.
        File(900, '1', 10, "600009SS");
        File(901, '2', 10, "600036SS");
        File(902, '1', 10, "600016SS");
    }
    // Files a request as two rows that share the input number: tcheck holds its state and maker,
    // tchecktradestock the pool and security. The check flag starts at '1', waiting. TableOf joins
    // the two on that number, so both rows are needed. Pass a maker of 4 to get a request that
    // wangfang may not decide.
    void File(int inputNo, char flag, int serial, const char* code, int maker = 1)
    {
        Exec(QStringLiteral("insert into tcheck (l_input_no, l_input_operator, c_input_flag, c_check_flag) values "
                            "(%1, %2, '%3', '1')")
                 .arg(inputNo)
                 .arg(maker)
                 .arg(QLatin1Char(flag)));
        Exec(QStringLiteral("insert into tchecktradestock (l_input_no, l_serial_id, vc_inter_code, l_operator_no) values "
                            "(%1, %2, '%3', %4)")
                 .arg(inputNo)
                 .arg(serial)
                 .arg(QString::fromLatin1(code))
                 .arg(maker));
    }
    // Gives the state and the checker in one text: "2/4" is passed by operator 4, "3/4" refused by
    // operator 4, and "1/0" still waiting with no checker.
    QString CheckFlag(int inputNo)
    {
        return bo_.office()
            .database()
            .scalar(QStringLiteral("select c_check_flag || '/' || l_check_operator from tcheck where l_input_no = %1")
                        .arg(inputNo))
            .toString();
    }
    // Builds the row that decides requests: flag "2" passes them and "3" refuses them. inputNos
    // lists the requests, separated by commas.
    static RIN_STOCKPOOLSTOCK Decision(const char* flag, const char* inputNos)
    {
        RIN_STOCKPOOLSTOCK row;
        row.c_check_flag = QString::fromLatin1(flag);
        row.vc_input_nos = QString::fromLatin1(inputNos);
        // The deciding operator goes into a different column for each decision: the checker's for
        // a pass, the operator's for a refusal. Both must end as operator 4 in tcheck, which
        // CheckFlag confirms.
        if (row.c_check_flag == QLatin1String("2"))
            row.l_checkoperator_no = 4;
        else
            row.l_operator_no = 4;
        return row;
    }
};

TEST_F(ReviewDecisions, APassAppliesTheRequestsWithTheirMakerAndARefusalOnlyDecides)
{
    TTradeStockConfig config;
    config.SetText1(QStringLiteral("0"));
    // The back office has review on, but these rows carry out requests and do not file new ones.
    // With ReviewMode set, as in the pending-request case, an accepted addition ends among the
    // waiting requests.
    config.ReviewMode = false;
    config.CheckRight = false;
    config.CheckLimit = false;
    config.DuplicateMode = 1;
    config.TradeTypeFilter = QStringLiteral("5");
    TStockFileRecManager records;
    for (const auto& [op, code, inputNo] : {std::tuple{1, "600009SS", 900}, std::tuple{2, "600036SS", 901}}) {
        TStockFileRec* r = records.AddRecord(QStringLiteral("10"));
        r->SerialId = QStringLiteral("10");
        r->OpMode = op;
        r->InterCode = QString::fromLatin1(code);
        // The maker and the request number have to travel with the record into each row built from
        // it. The loop over SendList below checks that they do.
        r->OperatorNo = 1;
        r->InputNo = inputNo;
    }
    TStockImpControl pass;
    pass.Prepare(QStringLiteral("5"), &config, QStringLiteral("-1"), nullptr, &records);
    pass.Analyse();
    RecordingReport report;
    ASSERT_EQ(pass.MatchRecord(&report, QStringLiteral("股票池操作分析报告|")), 1);
    pass.BuildSendData();
    // The list holds more than the two records: deleting 600036SS from pool 10 also gives a row
    // for sub-pool 11. That row has to carry the maker, the checker and request 901 like its
    // parent's.
    for (const RIN_STOCKPOOLSTOCK& row : pass.SendList()) {
        EXPECT_EQ(row.l_operator_no, 1) << row.vc_inter_code.toStdString();
        EXPECT_EQ(row.l_checkoperator_no, 4) << row.vc_inter_code.toStdString();
        EXPECT_EQ(row.l_input_no, row.vc_inter_code == QLatin1String("600009SS") ? 900 : 901)
            << "the sub-pool's row names its parent's request too";
    }
    // Added after the rows are built, so it comes last in the list, and after the loop above,
    // which expects a maker and a security's request number in each row.
    pass.AddSendItem(Decision("2", "900,901"));
    ASSERT_TRUE(pass.SendData());
    EXPECT_EQ(TableOf(10, QStringLiteral("600009SS")), 1);
    EXPECT_EQ(TableOf(10, QStringLiteral("600036SS")), 0);
    EXPECT_EQ(TableOf(11, QStringLiteral("600036SS")), 0) << "the sub-pool follows its parent's deletion";
    // The stored member belongs to the maker, operator 1, and not to operator 4 who passed it.
    EXPECT_EQ(Scalar(QStringLiteral("select l_operator_no from ttradestock where l_serial_id = 10 and "
                                    "vc_inter_code = '600009SS'")),
              1);
    EXPECT_EQ(CheckFlag(900), QStringLiteral("2/4"));
    EXPECT_EQ(CheckFlag(901), QStringLiteral("2/4"));

    // A refusal changes no members, so this engine skips Prepare and Analyse and sends its one row
    // directly.
    TStockImpControl refusal;
    refusal.AddSendItem(Decision("3", "902"));
    ASSERT_TRUE(refusal.SendData());
    EXPECT_EQ(CheckFlag(902), QStringLiteral("3/4"));
    // 0 here means that the addition was not made and also that the request is no longer waiting,
    // since TableOf would give 3 for one with flag '1'.
    EXPECT_EQ(TableOf(10, QStringLiteral("600016SS")), 0);
}

// The decision row travels in the last batch: the earlier batches of the pass still count.
TEST_F(ReviewDecisions, APassLongerThanABatchIsAppliedWhole)
{
    TStockFileRecManager records;
    // One record more than a batch holds: the first call is full, and the second carries the last
    // record together with the decision row.
    for (int i = 1; i <= TStockImpControl::kBatchRows + 1; ++i) {
        const QString code = QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0'));
        Exec(QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, "
                            "c_stock_type) values ('%1', '%2', 'Test%2', '1', '0')")
                 .arg(code)
                 .arg(i));
        // Numbers start at 1001, clear of the three requests filed by SetUp. The temporary byte
        // array lives until the call ends, and File copies the text before that.
        File(1000 + i, '1', 10, code.toLatin1().constData());
        TStockFileRec* r = records.AddRecord(QStringLiteral("10"));
        r->OpMode = 1;
        r->InterCode = code;
        r->OperatorNo = 1;
        // Has to be the number just filed for this security; the back office refuses a row whose
        // request does not match it.
        r->InputNo = 1000 + i;
    }
    TTradeStockConfig config;
    config.CheckRight = false;
    config.DuplicateMode = 1;
    TStockImpControl pass;
    pass.Prepare(QStringLiteral("5"), &config, QStringLiteral("-1"), nullptr, &records);
    pass.Analyse();
    pass.BuildSendData();
    // Each record must give exactly one row, or the count of calls below would not prove where the
    // batches were split.
    ASSERT_EQ(int(pass.SendList().size()), TStockImpControl::kBatchRows + 1);
    // The review numbers as the record's 64 bytes hold them: the first few are decided.
    pass.AddSendItem(Decision("2", "1001,1002"));
    ASSERT_TRUE(pass.SendData());
    // The decision row fits into the second batch and causes no third call.
    EXPECT_EQ(Calls(QStringLiteral("svc_poolstockoperator")), 2);
    // All members are stored although the decision names two requests: a row is accepted for the
    // waiting request it names itself.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ttradestock where l_serial_id = 10 and vc_inter_code like 'T%'")),
              TStockImpControl::kBatchRows + 1);
    EXPECT_EQ(CheckFlag(1001), QStringLiteral("2/4"));
}

// Rows a pass may not carry: the checker's own request, a security nobody asked for, and a
// decision on a request already decided.
TEST_F(ReviewDecisions, ThePassOfWhatIsNotWaitingIsRefused)
{
    // A request made by wangfang, who is also the checker in this test.
    File(903, '1', 10, "600028SS", 4);
    struct Case {
        // Null sends the decision row alone, to show that deciding one's own request is refused
        // even with no member row beside it.
        const char* code;
        int maker;
        int inputNo;  // the request the row says it carries out
        const char* decision;
        QString error;
    };
    // 600030SS was never requested. One row borrows number 900, which belongs to 600009SS, and the
    // other gives no number; both must fail, so the number and the security have to agree.
    const Case cases[] = {
        {"600028SS", 4, 903, "903", QStringLiteral("不能复核自己提交的记录:600028SS")},
        // The row names zhangwei as the maker of wangfang's own request: the request's maker counts.
        {"600028SS", 1, 903, "903", QStringLiteral("不能复核自己提交的记录:600028SS")},
        {"600030SS", 1, 900, "900", QStringLiteral("复核模式下只能提交待复核记录")},
        {"600030SS", 1, 0, "900", QStringLiteral("复核模式下只能提交待复核记录")},
        {nullptr, 0, 0, "903", QStringLiteral("不能复核自己提交的记录:903")},
    };
    for (const Case& c : cases) {
        // A new engine for each case starts with an empty send list. The database is shared, which
        // works because a refused send leaves it unchanged.
        TStockImpControl engine;
        if (c.code) {
            // The row is written by hand, without Analyse, so that the refusal can come from the
            // back office alone.
            RIN_STOCKPOOLSTOCK row;
            row.l_finally_table = 1;
            row.l_op_mode = 1;
            row.l_serial_id = 10;
            row.vc_inter_code = QString::fromLatin1(c.code);
            row.l_operator_no = c.maker;
            row.l_checkoperator_no = 4;
            row.l_input_no = c.inputNo;
            engine.AddSendItem(row);
        }
        engine.AddSendItem(Decision("2", c.decision));
        QString shown;
        EXPECT_FALSE(SendAnsweringTheBox(engine, shown)) << c.decision;
        EXPECT_TRUE(shown.contains(c.error)) << shown.toStdString();
    }
    EXPECT_EQ(TableOf(10, QStringLiteral("600030SS")), 0);
    EXPECT_EQ(TableOf(10, QStringLiteral("600028SS")), 3);
    // Request 900 was named by two decisions and is still undecided: when a member row is refused,
    // the decision sent with it is not carried out either.
    EXPECT_EQ(CheckFlag(900), QStringLiteral("1/0"));
}

struct StructCase {
    const char* name;
    QString sql;
    QString error;
};

class StructureErrors : public StockPoolEngine, public ::testing::WithParamInterface<StructCase> { };

// A broken pool tree must end the run in Prepare with a KwError. The records are left empty, so
// the error cannot come from one of them.
TEST_P(StructureErrors, StopTheRunBeforeAnythingIsChecked)
{
    Exec(GetParam().sql);
    TTradeStockConfig config;
    TStockFileRecManager records;
    TStockImpControl engine;
    try {
        engine.Prepare(QStringLiteral("5"), &config, QStringLiteral("0"), nullptr, &records);
        // Reached when Prepare returns normally; FAIL then ends the test.
        FAIL() << "built";
    } catch (const KwError& e) {
        // The whole message has to match, including the pool's number and name at its start, which
        // tell the user which row of the tables to correct.
        EXPECT_EQ(e.message(), GetParam().error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    StockPool, StructureErrors,
    ::testing::Values(
        StructCase{
            "APoolOfAnUnknownAccount",
            QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, vc_trade_name, c_trade_type, l_fund_id, "
                           "l_dimlayer_id) values (60, -1, '孤立池', '5', -999, 99)"),
            QStringLiteral("60-孤立池找不到对应账户节点")},
        StructCase{
            "APoolUnderAParentOfAnotherAccount",
            QStringLiteral("insert into ttradetypes (l_serial_id, l_parent_id, vc_trade_name, c_trade_type, l_fund_id) "
                           "values (61, 40, '错挂池', '5', -1)"),
            QStringLiteral("61-错挂池找不到对应上级节点")}),
    testing_support::ByName());

// Checks the defaults and small rules that the engine tests rely on, without a back office.
TEST(TradeStockConfig, FiltersOnlyNamedPoolsAndKeysIgnoreCase)
{
    TTradeStockConfig c;
    EXPECT_EQ(c.Text1(), QStringLiteral("0"));
    EXPECT_EQ(c.Text2() + c.Text3() + c.Text4(), QStringLiteral("111"));
    EXPECT_TRUE(c.CheckContain && c.CheckCompany && c.CheckMutex && c.CheckRight && !c.CheckLimit && !c.RemoveMutex);
    c.TradeTypeFilter = QStringLiteral("5");
    c.DimLayerFilter = QStringLiteral("2");
    // Both filters are set, yet nothing comes out until ConvertSerialIdMode is on.
    EXPECT_EQ(c.GetFilter(), QString());
    c.ConvertSerialIdMode = 1;
    // The text begins with a space and joins its conditions with "and". Clearing one filter, as
    // below, drops its condition and the "and" with it.
    EXPECT_EQ(c.GetFilter(), QStringLiteral(" c_trade_type = '5' and l_dimlayer_id = 2"));
    c.TradeTypeFilter.clear();
    EXPECT_EQ(c.GetFilter(), QStringLiteral(" l_dimlayer_id = 2"));

    TStockFileRecManager m;
    TStockFileRec* a = m.AddRecord(QStringLiteral("Pool"));
    m.AddRecord(QStringLiteral("POOL"));
    // "Pool" and "POOL" fall under one key, which then holds both records.
    EXPECT_EQ(m.KeyCount(), 1);
    EXPECT_EQ(m.Records(0).size(), 2u);
    EXPECT_EQ(a->BatchNo, QStringLiteral("SeqCheckInputNo.Currval"));
    // Starts from 3 to show that the sign is changed and the operation kept. The first error with
    // true gives -3, the second must not turn it back to 3, and the one with false adds its text
    // alone.
    a->OpMode = 3;
    a->AddError(QStringLiteral("x"), true);
    a->AddError(QStringLiteral("y"), true);
    a->AddError(QStringLiteral("z"), false);
    EXPECT_EQ(a->OpMode, -3);
    EXPECT_EQ(a->GetErrorText(), QStringLiteral("x,y,z"));
}

}  // namespace
