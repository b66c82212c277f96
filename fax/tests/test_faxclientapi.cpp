// The fax bridge's client over the spool back-end: sends, task lookups, status and the journal.
#include "fax/tests/faxfixture.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "testing/testing.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

using faxlink::FaxClientApi;
using faxlink::TFaxOutParam;

namespace {

// A failed search is recorded without stopping the test, and the caller still gets whatever the
// list holds.
QStringList Search(FaxClientApi& c, const TFaxSearch& filter)
{
    QStringList list;
    EXPECT_TRUE(c.SearchFaxes(&list, filter));
    return list;
}

// Takes the day from the real clock, not from SetToday, and spans the whole day so that the hour
// of the run does not matter.
TFaxSearch Today()
{
    TFaxSearch f;
    f.SendDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    f.BeginSendTime = QStringLiteral("00:00:00");
    f.EndSendTime = QStringLiteral("23:59:59");
    return f;
}

TEST(FaxSend, JournalRowComesBeforeTheClientCall)
{
    FaxFixture fx;
    auto c = fx.client();
    TFaxOutParam out;

    // The spool refuses a document that is not there; the row stays as the journal's note.
    EXPECT_FALSE(c->Send(QStringLiteral("0755-1"), fx.file(QStringLiteral("docs/none.pdf")), &out, QStringLiteral("2")));
    // The send failed, yet the row is there: it was added before the spool was asked, and the
    // refusal did not take it out.
    ASSERT_EQ(c->JournalRowCount(), 1);
    const QStringList rows = Search(*c, Today());
    ASSERT_EQ(rows.size(), 1);
    const QStringList f = rows[0].split(QLatin1Char('|'));
    // A row is eleven fields parted by '|'. Counted from 0, field 2 is the file name without its
    // folder, 7 the status text and 10 a stamp that begins with the day and an underscore.
    // Changing the layout breaks readers that go by position.
    ASSERT_EQ(f.size(), 11);
    EXPECT_EQ(f[7], QStringLiteral("未达服务器"));
    EXPECT_EQ(f[2], QStringLiteral("none.pdf"));
    EXPECT_TRUE(f[10].startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd_"))));
    EXPECT_EQ(out.Code, -1);

    // Empty arguments send nothing and add no row.
    EXPECT_FALSE(c->Send(QString(), QStringLiteral("x"), &out, QStringLiteral("2")));
    EXPECT_EQ(out.Message, QStringLiteral("发送传真的参数不能为空!"));
    // Still 1, the row of the refused send above: the check for empty arguments comes before the
    // journal is touched.
    EXPECT_EQ(c->JournalRowCount(), 1);
}

// Sending the same document twice makes two jobs with different paths. Job 1 names the copy under
// Temp/2/Fax, job 2 the path the caller passed.
TEST(FaxSend, SecondSendOfADocumentHandsOnTheCallersPath)
{
    FaxFixture fx;
    auto c = fx.client();
    const QString doc = fx.document(QStringLiteral("报价单.pdf"));
    TFaxOutParam out;
    ASSERT_TRUE(c->Send(QStringLiteral("021-5"), doc, &out, QStringLiteral("2")));
    EXPECT_EQ(out.Message, QStringLiteral("发送成功"));
    ASSERT_TRUE(c->Send(QStringLiteral("021-5"), doc, &out, QStringLiteral("2")));
    const QStringList jobs = fx.jobs();
    ASSERT_EQ(jobs.size(), 2);
    // Jobs are numbered from 1 in a fresh spool folder, so the file names follow the order of the
    // sends.
    IniFile first(fx.file(QStringLiteral("FaxSpool/jobs/1.job")));
    IniFile second(fx.file(QStringLiteral("FaxSpool/jobs/2.job")));
    EXPECT_EQ(first.readString(QStringLiteral("Job"), QStringLiteral("Path")),
              fx.file(QStringLiteral("Temp/2/Fax/报价单.pdf")));
    EXPECT_EQ(second.readString(QStringLiteral("Job"), QStringLiteral("Path")), doc);
}

struct TaskCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* scriptedQuery;  // null: the spool's own listing
    int deleteOutcome;          // scripted DeleteTask: 1 true, 0 false, 2 raise, -1 real
    int code;
    const char* message;
};

class FaxTaskOutcome : public ::testing::TestWithParam<TaskCase> { };

// A real send comes first, so that there is a task to find. Deleting then takes two steps, a query
// to look the task up and the library's delete, and a case can script either one to fail.
TEST_P(FaxTaskOutcome, DeleteTask)
{
    FaxFixture fx;
    auto c = fx.client();
    TFaxOutParam out;
    ASSERT_TRUE(c->Send(QStringLiteral("021-5"), fx.document(QStringLiteral("a.pdf")), &out, QStringLiteral("2")));
    const TaskCase& t = GetParam();
    // The spool's answers are GBK bytes, while the case table holds UTF-8 text.
    if (t.scriptedQuery)
        FaxSpoolScriptQuery(GbkEncode(QString::fromUtf8(t.scriptedQuery)).constData());
    FaxSpoolScriptOutcome("delete", t.deleteOutcome);
    const bool ok = c->DeleteFaxTask(QStringLiteral("021-5"), QStringLiteral("a.pdf"), &out, QStringLiteral("2"));
    // Code 0 and a true result must go together; the other codes come with false.
    EXPECT_EQ(ok, t.code == 0);
    EXPECT_EQ(out.Code, t.code);
    EXPECT_EQ(out.Message, QString::fromUtf8(t.message));
}

// The code alone does not name the cause: -1 covers both a library refusal and a wrong record
// count, and -2 a raised error as well as an answer with no records, so the message is checked
// too. In CountMismatch the answer announces 2 records but holds 1. In LastIsAnotherOperators the
// first record does belong to operator 2, yet the last one, of operator 3, decides and the result
// is -3.
INSTANTIATE_TEST_SUITE_P(
    Fax, FaxTaskOutcome,
    ::testing::Values(TaskCase{"Deleted", nullptr, -1, 0, "删除任务成功"},
                      TaskCase{"LibraryFalse", nullptr, 0, -1, "删除任务失败!"},
                      TaskCase{"LibraryRaises", nullptr, 2, -2, "删除任务异常!"},
                      TaskCase{"CountMismatch", "<n>2</n><r>2||021-5|a.pdf|||发送中|127|||1</r>", -1, -1,
                               "遇到异常, 撤消失败"},
                      TaskCase{"NoRecords", "<n>0</n>", -1, -2, "取到的数据个数为0"},
                      TaskCase{"LastIsAnotherOperators",
                               "<n>2</n><r>2||021-5|a.pdf|||发送中|127|||1</r><r>3||021-5|a.pdf|||发送中|127|||7</r>", -1,
                               -3, "没有查询到数据"},
                      TaskCase{"EmptyAnswer", "", -1, -2, "解析失败"}),
    [](const ::testing::TestParamInfo<TaskCase>& info) { return std::string(info.param.name); });

TEST(FaxTask, PriorityOutcomes)
{
    FaxFixture fx;
    auto c = fx.client();
    TFaxOutParam out;
    ASSERT_TRUE(c->Send(QStringLiteral("021-5"), fx.document(QStringLiteral("a.pdf")), &out, QStringLiteral("2")));
    EXPECT_TRUE(c->RaisePriority(QStringLiteral("021-5"), QStringLiteral("a.pdf"), &out, QStringLiteral("2")));
    EXPECT_EQ(out.Message, QStringLiteral("优先发送成功"));
    IniFile job(fx.file(QStringLiteral("FaxSpool/jobs/1.job")));
    // Read from the job file itself, which shows that the raise reached the spool and not just the
    // client's own records.
    EXPECT_EQ(job.readInteger(QStringLiteral("Job"), QStringLiteral("Priority")), 63);
    // From here the library's answer is scripted, first as a plain refusal (0) and then as a
    // raised error (2). The client turns the latter into code -2 with its own text, so the error
    // does not escape to the caller.
    FaxSpoolScriptOutcome("prior", 0);
    EXPECT_FALSE(c->RaisePriority(QStringLiteral("021-5"), QStringLiteral("a.pdf"), &out, QStringLiteral("2")));
    EXPECT_EQ(out.Message, QStringLiteral("优先发送失败"));
    FaxSpoolScriptOutcome("prior", 2);
    EXPECT_FALSE(c->RaisePriority(QStringLiteral("021-5"), QStringLiteral("a.pdf"), &out, QStringLiteral("2")));
    EXPECT_EQ(out.Code, -2);
    EXPECT_EQ(out.Message, QStringLiteral("遇到异常, 优先发送失败"));
}

TEST(FaxStatus, CodesTextsAndTheQueryRecord)
{
    FaxFixture fx;
    auto c = fx.client();
    TFaxOutParam out;
    ASSERT_TRUE(c->Send(QStringLiteral("021-5"), fx.document(QStringLiteral("a.pdf")), &out, QStringLiteral("2")));
    // Starts at a value the test does not expect, so a call that left it unwritten would show.
    int code = 99;
    EXPECT_TRUE(c->QueryStatus(QStringLiteral("021-5"), QStringLiteral("a.pdf"), &code, QStringLiteral("2")));
    EXPECT_EQ(code, 0);
    // Job 1 is the fax sent above; its status 5 reads as 发送成功.
    ASSERT_TRUE(FaxSpoolSetStatus(1, 5));
    QString text;
    EXPECT_TRUE(c->QueryStatusText(QStringLiteral("021-5"), QStringLiteral("a.pdf"), &text, QStringLiteral("2")));
    EXPECT_EQ(text, QStringLiteral("发送成功"));
    // An operator that is not a number fails the query and sets the code to -1, overwriting the 0
    // from before.
    EXPECT_FALSE(c->QueryStatus(QStringLiteral("021-5"), QStringLiteral("a.pdf"), &code, QStringLiteral("zhang")));
    EXPECT_EQ(code, -1);
    // This file name was never sent, so no task matches; the text is still filled, with the
    // failure wording.
    EXPECT_FALSE(c->QueryStatusText(QStringLiteral("021-5"), QStringLiteral("b.pdf"), &text, QStringLiteral("2")));
    EXPECT_EQ(text, QStringLiteral("查询失败"));

    // A long Chinese file name is cut to its field on a character boundary.
    TFaxStatusQuery q{};
    // The 28-digit fax number is cut to 24, the folder /x/ is dropped from the path, and " 12 " is
    // read as 12 despite its blanks.
    faxlink::MakeFaxStatusQuery(QStringLiteral("0123456789012345678901234567"),
                                QStringLiteral("/x/") + QString(200, QChar(0x4E2D)), QStringLiteral(" 12 "), &q);
    EXPECT_EQ(q.operatorNo, 12);
    EXPECT_EQ(QByteArray(q.faxNumber), QByteArray("012345678901234567890123"));
    // Building the array from a char field stops at the first NUL, so the exact size also shows
    // that the cut name is terminated.
    const QByteArray name(q.fileName);
    EXPECT_EQ(name.size(), 254);  // 127 characters of two bytes; the 128th would not fit
    EXPECT_EQ(GbkDecode(name), QString(127, QChar(0x4E2D)));
    EXPECT_EQ(q.reserved[0] | q.reserved[1] | q.reserved[2], 0);
}

TEST(FaxJournal, SurvivesARestartAndFilters)
{
    FaxFixture fx;
    TFaxOutParam out;
    {
        // The scope ends this client before the next one starts, so the rows counted below can
        // only have come from disk.
        auto c = fx.client();
        ASSERT_TRUE(
            c->Send(QStringLiteral("021-5"), fx.document(QStringLiteral("报价单-甲.pdf")), &out, QStringLiteral("2")));
        ASSERT_TRUE(
            c->Send(QStringLiteral("010-9"), fx.document(QStringLiteral("成交确认.pdf")), &out, QStringLiteral("2")));
        // No orderly shutdown: each change was already written.
    }
    auto c = fx.client();
    ASSERT_EQ(c->JournalRowCount(), 2);
    EXPECT_EQ(Search(*c, Today()).size(), 2);
    TFaxSearch byName = Today();
    // Part of a name is enough to match: 报价 finds 报价单-甲.pdf and leaves 成交确认.pdf out.
    byName.FileName = QStringLiteral("报价");
    const QStringList named = Search(*c, byName);
    ASSERT_EQ(named.size(), 1);
    EXPECT_TRUE(named[0].contains(QStringLiteral("报价单-甲.pdf")));
    TFaxSearch otherDay = Today();
    otherDay.SendDate = QStringLiteral("2001-01-01");
    EXPECT_TRUE(Search(*c, otherDay).isEmpty());

    // A status from the server reaches the row.
    ASSERT_TRUE(FaxSpoolSetStatus(1, 5));
    // No RefreshStatuses call stands between the status change and this search, so the search
    // itself fetches the new status. Row 0 belongs to job 1, as rows come in the order of sending.
    const QStringList rows = Search(*c, Today());
    EXPECT_EQ(rows[0].split(QLatin1Char('|'))[7], QStringLiteral("发送成功"));
}

TEST(FaxJournal, EarlierDaysAreNotQueriedAgain)
{
    FaxFixture fx;
    auto c = fx.client();
    TFaxOutParam out;
    ASSERT_TRUE(c->Send(QStringLiteral("021-5"), fx.document(QStringLiteral("a.pdf")), &out, QStringLiteral("2")));
    ASSERT_TRUE(c->Send(QStringLiteral("021-6"), fx.document(QStringLiteral("b.pdf")), &out, QStringLiteral("2")));
    // The counter keeps running across calls, so the test compares differences and not totals.
    int before = FaxSpoolQueryCount();
    c->RefreshStatuses();
    // One query for each of the two rows dated today.
    EXPECT_EQ(FaxSpoolQueryCount() - before, 2);
    // Moving the client's day ahead turns both rows into rows of an earlier day. The search still
    // lists them but asks the server nothing, so the counter stands still.
    FaxClientApi::SetToday(QStringLiteral("2099-01-02"));
    before = FaxSpoolQueryCount();
    // A filter with nothing set restricts nothing, not even the day.
    TFaxSearch all;
    EXPECT_EQ(Search(*c, all).size(), 2);
    EXPECT_EQ(FaxSpoolQueryCount(), before);
}

// A damaged journal as found on the desk: kept aside byte for byte, the day starts empty, the
// next send is written to a fresh journal that the next start reads.
class FaxJournalDamaged : public ::testing::TestWithParam<QByteArray> { };

TEST_P(FaxJournalDamaged, IsKeptAsideAndANewOneIsWritten)
{
    FaxFixture fx;
    // The damaged file must be in place before the client is made, since starting the client is
    // what reads the journal and moves it aside.
    fx.write(QStringLiteral("UserData/2/Fax/faxlink.xml"), GetParam());
    {
        auto c = fx.client();
        EXPECT_EQ(c->JournalRowCount(), 0);
        const QStringList aside = QDir(fx.file(QStringLiteral("UserData/2/Fax")))
                                      .entryList({QStringLiteral("faxlink.xml.damaged-*")}, QDir::Files);
        // An assertion that stops the test, because aside[0] is read next.
        ASSERT_EQ(aside.size(), 1);
        QFile kept(fx.file(QStringLiteral("UserData/2/Fax/") + aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), GetParam());
        TFaxOutParam out;
        ASSERT_TRUE(c->Send(QStringLiteral("021-5"), fx.document(QStringLiteral("a.pdf")), &out, QStringLiteral("2")));
    }
    // A new client finds 1 row, the send made after the damage; nothing from the damaged file
    // comes back.
    EXPECT_EQ(fx.client()->JournalRowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(AsFound, FaxJournalDamaged,
                         ::testing::Values(QByteArray("<DATAPACKET><broken"),
                                           // a million levels, 7 MB: refused, not a stack overflow
                                           QByteArray("<DATAPACKET>") + QByteArray("<ROWDATA>").repeated(1000000)));

TEST(FaxQuery, ParseElements)
{
    faxlink::TQueryFax q;
    // Empty input is answered with false, unlike a wrong count, which raises.
    EXPECT_FALSE(q.Parse(QString()));
    // Counted from 0, field 6 is the status and field 10 the task number, so the second record
    // gives 未发送 and 5. Empty fields between bars keep their place; dropping them would shift the
    // later ones.
    ASSERT_TRUE(q.Parse(
        QStringLiteral("<c>2</c><r>2|x|021|a.pdf|09:00:00|09:01:00|发送成功|127|||4</r><r>3||022|b|||未发送|63|||5</r>")));
    ASSERT_EQ(q.Count(), 2);
    EXPECT_EQ(q.Item(0).Status, QStringLiteral("发送成功"));
    EXPECT_EQ(q.Item(1).TaskNo, QStringLiteral("5"));
    // Three records are announced and one is present. Parse raises here, so callers have to be
    // ready to catch, as DeleteFaxTask does when it answers -1 for such a mismatch.
    EXPECT_EQ(testing_support::ErrorOf([&] { q.Parse(QStringLiteral("<c>3</c><r>1</r>")); }),
              QStringLiteral("解析出的记录数与包中标识的记录个数不一致"));
}

}  // namespace
