/*
 * Checks shared helpers for delimited text, market filters, rounding, refresh pacing, threads,
 * layout settings and data sets by calling them with small fixed inputs. The layout tests write
 * into a ScopedProgramDir and set the operator number in the host state, which outlives a single
 * test. The data set tests fill in-memory rows through FillTrades and then place the cursor
 * themselves, because the results depend on the current row. Expected indexes and return codes are
 * spelled out as numbers, so a change of their meaning in the helpers shows up here.
 */
#include "framework/data/common/syspublicdb.h"

#include "framework/data/common/kwpublic.h"
#include "testing/hostexports.h"
#include "framework/data/query/kwdataset.h"
#include "testing/testing.h"

#include <QFileInfo>

#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

namespace {

TEST(DelimitedLists, ValueAndPairLookups)
{
    const QStringList list{QStringLiteral("1|基金一|A"), QStringLiteral("2|基金二|B"), QStringLiteral("3|基金三|B")};
    EXPECT_EQ(FindDelimitedValue(&list, QStringLiteral("2"), 0, QLatin1Char('|')), 1);
    // Rows 1 and 2 both hold "B" in column 2; the lower index must win.
    EXPECT_EQ(FindDelimitedValue(&list, QStringLiteral("B"), 2, QLatin1Char('|')), 1);
    EXPECT_EQ(FindDelimitedValue(&list, QStringLiteral("9"), 0, QLatin1Char('|')), -1);
    EXPECT_EQ(FindDelimitedValue(nullptr, QStringLiteral("1"), 0, QLatin1Char('|')), -1);
    EXPECT_EQ(FindDelimitedPair(&list, QStringLiteral("3|B"), 0, QLatin1Char('|'), 2), 2);
    // "3" and "A" both occur, but in rows 2 and 0. A pair matches only when one row holds both
    // values, here in columns 0 and 2.
    EXPECT_EQ(FindDelimitedPair(&list, QStringLiteral("3|A"), 0, QLatin1Char('|'), 2), -1);
    // "0" finds a first entry whose key is empty
    const QStringList blankFirst{QStringLiteral("|全部"), QStringLiteral("5|五")};
    EXPECT_EQ(FindDelimitedValue(&blankFirst, QStringLiteral("0"), 0, QLatin1Char('|')), 0);
    // Column 1 of the first entry holds text, so the rule for "0" and an empty key does not apply.
    EXPECT_EQ(FindDelimitedValue(&blankFirst, QStringLiteral("0"), 1, QLatin1Char('|')), -1);
}

TEST(DelimitedItems, GetAndSet)
{
    EXPECT_EQ(GetDelimitedItem(QStringLiteral("a|b"), 2, QLatin1Char('|')), QString());
    EXPECT_EQ(GetDelimitedItem(QStringLiteral("a|b"), 1, QLatin1Char('|')), QStringLiteral("b"));
    struct Case {
        const char* text;
        int index;
        const char* expected;
    };
    // The result ends with a separator whether or not the input did. An index past the end is
    // reached by adding empty items: "a" with index 2 becomes "a,,x,". A trailing separator does
    // not count as one more item, so "a,b," with index 1 gives "a,x,".
    const Case cases[] = {{"a,b,c", 1, "a,x,c,"}, {"a", 2, "a,,x,"}, {"", 0, "x,"}, {"a,b,", 1, "a,x,"}};
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        SetDelimitedItem(text, c.index, QStringLiteral("x"), QLatin1Char(','));
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.text;
    }
}

TEST(MarketGroups, ExchangeAndFuturesCodes)
{
    struct Case {
        const char* list;
        const char* group;
        const char* expected;
    };
    // Each character of the list is judged on its own: group X keeps 1, 2 and H of "12H3" and
    // drops 3, while Q keeps the 7 of "17" and drops 1. Order is preserved.
    const Case cases[] = {{"12H3", "X", "12H"}, {"12", "X", "12"}, {"17", "Q", "7"}, {"34", "Q", "34"}, {"12", "Z", ""}};
    for (const Case& c : cases) {
        // The preset shows that the output is replaced, also when nothing passes the filter as
        // with group Z.
        QString out = QStringLiteral("stale");
        FilterMarketNos(QString::fromLatin1(c.list), QString::fromLatin1(c.group), out);
        EXPECT_EQ(out, QString::fromLatin1(c.expected)) << c.list << c.group;
    }
}

TEST(Numbers, ToleranceAndPowersOfTen)
{
    // 2.9999995 lies 0.0000005 below 3 and counts as 3; 2.999998 lies 0.000002 below and is cut to
    // 2. The tolerance must stay between those two distances.
    EXPECT_EQ(TruncWithTolerance(2.9999995), 3);
    EXPECT_EQ(TruncWithTolerance(2.999998), 2);
    // The second argument is the power of ten rounded to: 1234.5 / 100 = 12.345, which rounds to
    // 12 and gives 1200. A negative power keeps decimals.
    EXPECT_DOUBLE_EQ(RoundToPowerOfTen(1234.5, 2), 1200);
    EXPECT_DOUBLE_EQ(RoundToPowerOfTen(1.25, -1), 1.3);  // within the tolerance above the half
    EXPECT_DOUBLE_EQ(RoundToPowerOfTen(250, 2), 300);
}

TEST(Pacing, SecondCallWithinASecondWaits)
{
    // The pause is longer than a second, so a refresh made earlier in this process cannot make the
    // first call fail. The two calls must then follow each other directly.
    QThread::msleep(1250);
    EXPECT_TRUE(CanRefreshNow());
    EXPECT_FALSE(CanRefreshNow());
}

class Worker : public QThread {
public:
    // Atomic because the worker thread writes it and the test thread reads it. It becomes true
    // only when run() leaves its loop on request, which tells a cooperative stop from a forced
    // one.
    std::atomic<bool> stoppedByRequest{false};
    void run() override
    {
        while (!isInterruptionRequested())
            QThread::msleep(5);
        stoppedByRequest = true;
    }
};

TEST(Threads, WaitingAndCooperativeStop)
{
    // The states pinned in this test are 3 for no thread, 1 for running and 2 for finished.
    EXPECT_EQ(GetThreadState(nullptr), 3);
    EXPECT_FALSE(WaitForThreadEnd(nullptr, 0, 0));
    EXPECT_FALSE(WaitForThreadEnd(nullptr, 0, 1));
    Worker w;
    w.start();
    EXPECT_EQ(GetThreadState(&w), 1);
    EXPECT_FALSE(WaitForThreadEnd(&w, 0, 0));
    // Without a stop request the worker never ends, so waiting 0 or 60 both report false.
    EXPECT_FALSE(WaitForThreadEnd(&w, 60, 0));
    // This step is also needed for cleanup: Qt does not allow a QThread object to be destroyed
    // while its thread runs, and w goes out of scope below.
    EXPECT_TRUE(WaitForThreadEnd(&w, 0, 1));  // asked to stop, and it did
    EXPECT_TRUE(w.stoppedByRequest);
    EXPECT_EQ(GetThreadState(&w), 2);
    EXPECT_TRUE(WaitForThreadEnd(&w, 100, 0));
}

}  // namespace

namespace {

TEST(MainLayout, OperatorFileThenSharedFileThenDefault)
{
    testing_support::ScopedProgramDir home;
    testing_support::host::State().operatorNo = QStringLiteral("7");
    home.writeFile(QStringLiteral("config/layout/mainformlayout.ini"), "[main]\nwidth=800\nheight=600\n");
    // Writing a placeholder creates the operator's folder without a layout file in it, so the
    // first read has to fall back to the shared file.
    home.writeFile(QStringLiteral("UserData/7/.keep"), "");
    QString v;
    ReadMainLayoutValue(QStringLiteral("main"), QStringLiteral("width"), QStringLiteral("1"), v);
    EXPECT_EQ(v, QStringLiteral("800"));
    WriteMainLayoutValue(QStringLiteral("main"), QStringLiteral("width"), QStringLiteral("1024"));
    ReadMainLayoutValue(QStringLiteral("main"), QStringLiteral("width"), QStringLiteral("1"), v);
    EXPECT_EQ(v, QStringLiteral("1024"));
    // The operator's file now exists but holds only width. The fallback works per key, so height
    // still comes from the shared file and dock, found in neither, from the default.
    ReadMainLayoutValue(QStringLiteral("main"), QStringLiteral("height"), QStringLiteral("1"), v);
    EXPECT_EQ(v, QStringLiteral("600"));
    ReadMainLayoutValue(QStringLiteral("main"), QStringLiteral("dock"), QStringLiteral("left"), v);
    EXPECT_EQ(v, QStringLiteral("left"));
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("UserData/7/layout/mainformlayout.ini"))));
}

// The operator number names a folder: anything but a plain number never leaves UserData.
TEST(MainLayout, OperatorNumberThatIsNotANumberWritesNothing)
{
    testing_support::ScopedProgramDir home;
    // The host state is shared with other tests, so the old number is put back at the end.
    const QString previous = testing_support::host::State().operatorNo;
    home.writeFile(QStringLiteral("config/layout/mainformlayout.ini"), "[main]\nwidth=800\n");
    for (const char* bad : {"../../x", "7/../..", "", "7 "}) {
        testing_support::host::State().operatorNo = QString::fromUtf8(bad);
        EXPECT_TRUE(OperatorLayoutDir().isEmpty()) << bad;
        WriteMainLayoutValue(QStringLiteral("main"), QStringLiteral("width"), QStringLiteral("1024"));
        QString v;
        ReadMainLayoutValue(QStringLiteral("main"), QStringLiteral("width"), QStringLiteral("1"), v);
        // Still 800 after the attempt to write 1024: the value reached neither a private file nor
        // the shared one.
        EXPECT_EQ(v, QStringLiteral("800")) << bad;
    }
    // "../x" is beside the private folder, where others may keep a folder of that name.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("x"))));
    // With "7/../.." the path UserData/7/../../layout would end up here, directly in the program
    // folder.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("layout"))));
    // With "../../x" the path UserData/../../x/layout would end up one level above the program
    // folder.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("../x/layout"))));
    testing_support::host::State().operatorNo = previous;
}

}  // namespace

namespace {

// Two in-memory rows: code, name and an amount.
void FillTrades(TKwDataSet& ds)
{
    ds.AddField(QStringLiteral("vc_code"), kwfield::ftString, 10);
    ds.AddField(QStringLiteral("vc_name"), kwfield::ftString, 20);
    ds.AddField(QStringLiteral("en_amount"), kwfield::ftFloat);
    ds.CreateDataSet();
    // The keys "b" and "B" differ only in case and one name contains a quote, so a lookup that
    // ignores case or builds quoted filter text gives a wrong result in the tests below.
    const QList<QStringList> rows{{"a", "甲", "10.5"}, {"b", "O'Brien", "3"}, {"B", "乙", "7"}};
    for (const QStringList& r : rows) {
        ds.Append();
        ds.FieldByName(QStringLiteral("vc_code")).SetValue(r[0]);
        ds.FieldByName(QStringLiteral("vc_name")).SetValue(r[1]);
        ds.FieldByName(QStringLiteral("en_amount")).SetValue(r[2].toDouble());
        ds.Post();
    }
}

TEST(KeyFields, ReadAndLocateByKeys)
{
    TKwDataSet ds;
    // Starts filled so that the emptying on a closed data set can be seen.
    TKeyFields keys{{QStringLiteral("x"), QStringLiteral("y")}};
    GetKeyFieldValues(ds, QStringLiteral("vc_code"), keys);  // closed: emptied
    EXPECT_TRUE(keys.empty());
    FillTrades(ds);
    // Record numbers start at 1, so this is the row with "b".
    ds.SetRecNo(2);
    GetKeyFieldValues(ds, QStringLiteral(" vc_code; vc_name "), keys);
    // An ASSERT, because the lines below index into keys and must not run on a shorter list.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].Name, QStringLiteral("vc_code"));
    EXPECT_EQ(keys[0].Value, QStringLiteral("b"));
    EXPECT_EQ(keys[1].Value, QStringLiteral("O'Brien"));
    GetKeyFieldValues(ds, QStringLiteral("  "), keys);
    EXPECT_TRUE(keys.empty());

    // Starts on row 1 so that a successful search has to move the cursor.
    ds.First();
    EXPECT_TRUE(LocateByKeyFields(
        ds, {{QStringLiteral("vc_code"), QStringLiteral("b")}, {QStringLiteral("vc_name"), QStringLiteral("O'Brien")}}));
    EXPECT_EQ(ds.RecNo(), 2);
    // Row 2 holds "b"; a search that ignored case would stop there instead of at row 3.
    EXPECT_TRUE(LocateByKeyFields(ds, {{QStringLiteral("vc_code"), QStringLiteral("B")}}));  // case counts
    EXPECT_EQ(ds.RecNo(), 3);
    // Both values exist, but in rows 2 and 1. All pairs have to match in the same row.
    EXPECT_FALSE(LocateByKeyFields(
        ds, {{QStringLiteral("vc_code"), QStringLiteral("b")}, {QStringLiteral("vc_name"), QStringLiteral("甲")}}));
}

TEST(DataSets, CopyFieldValuesCodes)
{
    TKwDataSet source, target;
    FillTrades(source);
    FillTrades(target);
    const QStringList names{QStringLiteral("vc_name"), QStringLiteral("en_amount")};
    source.SetRecNo(2);
    target.First();
    // Result codes: 1 for a missing data set or an empty name list, 2 when the target is not in
    // edit mode, 3 for an unknown field, 0 for success.
    EXPECT_EQ(CopyFieldValues(nullptr, &source, names), 1);
    EXPECT_EQ(CopyFieldValues(&target, &source, {}), 1);
    EXPECT_EQ(CopyFieldValues(&target, &source, names), 2);  // browsing
    target.Append();
    EXPECT_EQ(CopyFieldValues(&target, &source, names), 2);  // inserting is not editing
    target.Cancel();
    target.First();
    target.Edit();
    EXPECT_EQ(CopyFieldValues(&target, &source, names), 0);
    EXPECT_EQ(target.FieldByName(QStringLiteral("vc_name")).AsString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(target.FieldByName(QStringLiteral("en_amount")).AsFloat(), 3.0);
    // a missing field stops the copy there
    EXPECT_EQ(
        CopyFieldValues(&target, &source, {QStringLiteral("vc_code"), QStringLiteral("nope"), QStringLiteral("vc_name")}),
        3);
    // Fields are copied in list order and what was copied before the unknown name stays: vc_code
    // already has the source's "b". The caller has to cancel the edit to undo it.
    EXPECT_EQ(target.FieldByName(QStringLiteral("vc_code")).AsString(), QStringLiteral("b"));
    target.Cancel();
}

TEST(DataSets, TextOfEveryRowKeepsTheCurrentRow)
{
    TKwDataSet ds;
    QString text = QStringLiteral(">");
    DataSetToText(ds, {QStringLiteral("vc_code")}, text);  // closed: nothing
    EXPECT_EQ(text, QStringLiteral(">"));
    FillTrades(ds);
    ds.SetRecNo(2);
    DataSetToText(ds, {QStringLiteral("vc_code"), QStringLiteral("vc_name")}, text);
    // Text is appended, so the leading ">" survives. Each value is followed by two spaces, the
    // last one in a row too, and each row ends with \r\n.
    EXPECT_EQ(text, QStringLiteral(">a  甲  \r\nb  O'Brien  \r\nB  乙  \r\n"));
    EXPECT_EQ(ds.RecNo(), 2);
}

}  // namespace
