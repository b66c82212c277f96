// The flow-information store: items handed over as a plug-in hands them, the day's file kept
// across a restart, a new file for a new server date, a bad file set aside; the query window.
#include "client/configmanager.h"
#include "client/flowinfomgnt.h"
#include "client/frmflowinfoquery.h"
#include "client/tests/clienttesting.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/tarninterface.h"
#include "testing/screens.h"

#include <QDir>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QtEndian>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Sets operator 2 and a server clock of 2026-12-18 09:30, the two values that name the store's
// file. Neither is passed to InitFlowInfoStore, which takes them from the configuration.
class FlowInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.write(QStringLiteral("config/test_client.xml"), "<?xml version=\"1.0\"?>\n<Config/>\n");
        cfg.UserID = QStringLiteral("2");
        cfg.SetDateTime(QDateTime(QDate(2026, 12, 18), QTime(9, 30)));
    }
    // Some tests have already freed the store when this runs, so FreeFlowInfoStore must tolerate
    // being called with no store left.
    void TearDown() override { FreeFlowInfoStore(); }
    // Stands for closing and reopening the program. Fetch the store through FlowInfoMgnt() again
    // afterwards, because a pointer taken before belongs to the freed one.
    void Restart()
    {
        FreeFlowInfoStore();
        InitFlowInfoStore(nullptr);
    }
    // For "20261218" this gives MsgData/2/FlowInfo_20261218.kwmsg; the folder 2 is the operator
    // number set in SetUp.
    QString DayFile(const char* day) const
    {
        return folder.file(QStringLiteral("MsgData/2/FlowInfo_") + QLatin1String(day) + QStringLiteral(".kwmsg"));
    }
    // Declared before cfg so that the folder exists when the configuration is constructed and
    // outlives it.
    client_testing::ProgramFolder folder;
    TConfigManager cfg{QStringList{QStringLiteral("test_client")}};
};

TEST_F(FlowInfo, PluginItemsNewestFirstAndTheDaysFileAcrossARestart)
{
    InitFlowInfoStore(nullptr);
    TFlowInfoMgnt* store = FlowInfoMgnt();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->GetLastItems(5).empty()) << "nothing on an empty store";
    // Add answers the index of the new item, or -1 for null, which leaves the count alone.
    EXPECT_EQ(store->Add(nullptr), -1);
    EXPECT_EQ(store->GetCount(), 0);
    // Through the program's export, as an order module sends them.
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(i % 2 ? AddEntrustFlowInfo(i, QStringLiteral("委托%1").arg(i))
                        : AddDealFlowInfo(i, QStringLiteral("成交%1").arg(i)),
                  i - 1);
    // GetLastItems caps its answer at 8 however many are asked for, and zero or a negative number
    // gives an empty list. Serials run from 1 to 30, so entry i of the newest-first answer has
    // serial 30 - i.
    const struct {
        int asked, got;
    } cases[] = {{20, 8}, {8, 8}, {3, 3}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        const auto last = store->GetLastItems(c.asked);
        ASSERT_EQ(int(last.size()), c.got) << c.asked;
        for (int i = 0; i < c.got; ++i)
            EXPECT_EQ(last[size_t(i)].serial, 30 - i);
    }
    // GetAllItems keeps the order of adding, oldest first, unlike GetLastItems. Index 1 is
    // therefore serial 2, an even one and so a deal.
    EXPECT_EQ(store->GetAllItems()[1].type, 2);
    EXPECT_EQ(store->GetAllItems()[1].businessType, 4);
    EXPECT_EQ(store->GetAllItems()[0].businessType, 1);
    // Stamped by the desk's clock, not the machine's, whatever day the suite runs on.
    for (const TFlowInfoItem& item : store->GetAllItems()) {
        EXPECT_EQ(item.date, 20261218);
        // Times are HHMMSS as a number: 93000 is 09:30:00. The upper bound leaves half an hour for
        // the clock to run on during the test.
        EXPECT_GE(item.time, 93000);
        EXPECT_LT(item.time, 100000);
    }

    // Text beyond the file's 600 bytes: whole in memory, cut in the file.
    const QString wide(400, QChar(u'汉'));
    AddDealFlowInfo(99, wide);
    EXPECT_EQ(FlowInfoMessage(store->GetAllItems().back()), wide);

    Restart();
    store = FlowInfoMgnt();
    EXPECT_EQ(store->FilePath(), DayFile("20261218"));
    // The 30 numbered items and the one long text.
    ASSERT_EQ(store->GetCount(), 31) << "the same day shows its items again";
    EXPECT_EQ(FlowInfoMessage(store->GetAllItems()[0]), QStringLiteral("委托1"));
    EXPECT_EQ(store->GetAllItems()[1].type, 2);
    // The 600 bytes hold 300 of the 400 characters, at two bytes each, and the cut falls between
    // characters.
    EXPECT_EQ(FlowInfoMessage(store->GetAllItems().back()), QString(300, QChar(u'汉')));

    // The next server date starts an empty file; the earlier one stays.
    cfg.SetDateTime(QDateTime(QDate(2026, 12, 19), QTime(9, 0)));
    // The date is moved before the restart because the file is chosen when the store starts.
    Restart();
    EXPECT_EQ(FlowInfoMgnt()->GetCount(), 0);
    // The new day's file is there although nothing has been added to it yet.
    EXPECT_TRUE(QFile::exists(DayFile("20261219")));
    EXPECT_TRUE(QFile::exists(DayFile("20261218")));
}

// The day's file as a crash, a full disk or a careless edit leaves it, from a file of three
// items: what loads, what goes aside (byte for byte as found), and that the fresh file takes
// new items and the next start reads them without setting anything aside.
TEST_F(FlowInfo, DamagedFilesAreSetAsideAndWhatIsWholeKept)
{
    // A well-formed file whose first field has a different name from the store's. It differs in
    // nothing else, so only the check of the field names can reject it.
    QByteArray otherNames;
    {
        const QString path = folder.file(QStringLiteral("other.kwmsg"));
        QStringList specs = TFlowInfoMgnt::FieldSpecs();
        specs[0] = QStringLiteral("i_kind|N|1|0");
        ASSERT_TRUE(CreateMemDbfFile(path, specs));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        otherNames = f.readAll();
    }
    // damage receives the bytes of a good three-item file and returns what the next start will
    // find; kept is how many items must still load. Taking 20 bytes off the end breaks only the
    // third record, hence 2 for that case.
    const struct Case {
        const char* found;
        std::function<QByteArray(const QByteArray&)> damage;
        int kept;
    } cases[] = {
        {"not a store file", [](const QByteArray&) { return QByteArray("not a store file at all"); }, 0},
        {"empty", [](const QByteArray&) { return QByteArray(); }, 0},
        {"cut in the header", [](const QByteArray& good) { return good.left(40); }, 0},
        {"cut last record", [](const QByteArray& good) { return good.left(good.size() - 20); }, 2},
        {"header claims 2^31 records",
         [](const QByteArray& good) {
             // The record count is a little-endian 32-bit number at byte 4 of the header. 2^31
             // does not fit a signed 32-bit integer, and the three records really present must
             // load regardless.
             QByteArray b = good;
             qToLittleEndian<quint32>(0x80000000u, b.data() + 4);
             return b;
         },
         3},
        {"header claims fewer than it holds",
         [](const QByteArray& good) {
             // The count says 1 while three records follow; the records found decide, not the
             // count, so 3 are kept.
             QByteArray b = good;
             qToLittleEndian<quint32>(1u, b.data() + 4);
             return b;
         },
         3},
        {"fields of other names", [&](const QByteArray&) { return otherNames; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        // Clears the previous case's files. A leftover ".bad" would push this case's copy to
        // ".bad.1" and fail the name check below.
        QDir(folder.file(QStringLiteral("MsgData"))).removeRecursively();
        InitFlowInfoStore(nullptr);
        for (int i = 1; i <= 3; ++i)
            AddEntrustFlowInfo(i, QStringLiteral("委托%1").arg(i));
        // The store is closed before its file is rewritten, so that the damage is what the next
        // start reads.
        FreeFlowInfoStore();
        QFile day(DayFile("20261218"));
        ASSERT_TRUE(day.open(QIODevice::ReadOnly));
        const QByteArray found = c.damage(day.readAll());
        day.close();
        // Truncating matters for the cases that shorten the file; otherwise the old tail would
        // remain behind the new bytes.
        ASSERT_TRUE(day.open(QIODevice::WriteOnly | QIODevice::Truncate));
        day.write(found);
        day.close();

        InitFlowInfoStore(nullptr);
        TFlowInfoMgnt* store = FlowInfoMgnt();
        ASSERT_EQ(store->GetCount(), c.kept);
        for (int i = 0; i < c.kept; ++i)
            EXPECT_EQ(FlowInfoMessage(store->GetAllItems()[size_t(i)]), QStringLiteral("委托%1").arg(i + 1));
        // The file goes aside even when all three items could be rescued, as with the two wrong
        // counts.
        ASSERT_EQ(store->SetAside(), DayFile("20261218") + QStringLiteral(".bad"));
        QFile aside(store->SetAside());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), found);
        const TFlowInfoItem item = NewFlowInfoItem();
        // The new item lands right after the rescued ones: with 2 kept its index is 2, and the
        // restart below finds 3.
        EXPECT_EQ(store->Add(&item), c.kept);

        Restart();
        EXPECT_EQ(FlowInfoMgnt()->GetCount(), c.kept + 1);
        EXPECT_TRUE(FlowInfoMgnt()->SetAside().isEmpty());
        FreeFlowInfoStore();
    }
}

// A second damaged file of the day goes aside next to the first.
TEST_F(FlowInfo, SecondBadFileGoesBesideTheFirstAndBadOperatorRefused)
{
    // No store has run yet to create the operator's folder, and CreateMemDbfFile needs it.
    QDir().mkpath(folder.file(QStringLiteral("MsgData/2")));
    ASSERT_TRUE(CreateMemDbfFile(DayFile("20261218"), {QStringLiteral("a|C|5")}));
    InitFlowInfoStore(nullptr);
    EXPECT_EQ(FlowInfoMgnt()->SetAside(), DayFile("20261218") + QStringLiteral(".bad"));
    ASSERT_TRUE(CreateMemDbfFile(DayFile("20261218"), {QStringLiteral("a|C|5")}));
    Restart();
    // The earlier copy keeps its name and the later one gets a number, so neither overwrites the
    // other.
    EXPECT_EQ(FlowInfoMgnt()->SetAside(), DayFile("20261218") + QStringLiteral(".bad.1"));

    FreeFlowInfoStore();
    // The operator number becomes a folder name below MsgData, so one containing a path is
    // refused.
    cfg.UserID = QStringLiteral("../2");
    // Caught by hand rather than with a throw assertion because the message is checked too: a
    // fixed opening, then the file name on a line of its own.
    try {
        InitFlowInfoStore(nullptr);
        ADD_FAILURE() << "an operator number that is no plain number names no folder";
    } catch (const KwError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("加载本地流水信息时出错: "))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("\r\nFileName: ")));
    }
    // A failed start still leaves a usable, empty store behind FlowInfoMgnt(), not a null pointer.
    EXPECT_EQ(FlowInfoMgnt()->GetCount(), 0);
}

TEST_F(FlowInfo, QueryWindowListsNewestFirstAndFiltersBySerial)
{
    InitFlowInfoStore(nullptr);
    const struct {
        quint8 type, business;
        int serial;
        const char* text;
    } items[] = {{1, 1, 1234, "买入 浦发银行 1000股"}, {2, 4, 1234, "成交 浦发银行 1000股"}, {2, 4, 77, "成交 万科A 200股"}};
    for (const auto& i : items) {
        // Built by hand instead of through the exports so that date and time are fixed and the
        // listed lines can be compared whole; 93005 shows as 09:30:05.
        TFlowInfoItem item = NewFlowInfoItem();
        item.type = i.type;
        item.businessType = i.business;
        item.serial = i.serial;
        item.date = 20261218;
        item.time = 93005;
        SetFlowInfoMessage(item, QString::fromUtf8(i.text));
        FlowInfoMgnt()->Add(&item);
    }
    TfrmFlowInfoQuery w;
    const auto lines = [&] {
        QStringList out;
        for (QTextBlock b = w.reInfo->document()->begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    };
    // Reads the colour of the first run of text in a line, so the block must not be empty.
    const auto colour = [&](int block) {
        return w.reInfo->document()->findBlockByNumber(block).begin().fragment().charFormat().foreground().color();
    };
    w.RefreshItems();
    // The item's type picks the label around the serial: 1 gives the order label, 2 the deal
    // label.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("[2026-12-18 09:30:05]: 成交 万科A 200股  [成交序号：77]"),
                                    QStringLiteral("[2026-12-18 09:30:05]: 成交 浦发银行 1000股  [成交序号：1234]"),
                                    QStringLiteral("[2026-12-18 09:30:05]: 买入 浦发银行 1000股  [委托序号：1234]")}));
    // Deals are red and orders blue.
    EXPECT_EQ(colour(0), QColor(255, 0, 0));
    EXPECT_EQ(colour(2), QColor(0, 0, 255));
    // Surrounding blanks and thousands separators are ignored, so this filters on 1234. That
    // serial belongs to one deal and one order, and both are listed because the filter does not
    // look at the type.
    w.edtSerialNo->setText(QStringLiteral(" 1,234 "));
    w.RefreshItems();
    EXPECT_EQ(lines().size(), 2);
    EXPECT_TRUE(lines().value(1).endsWith(QStringLiteral("[委托序号：1234]")));
    w.edtSerialNo->setText(QStringLiteral("12x"));
    w.RefreshItems();
    EXPECT_EQ(lines().size(), 3) << "not a number lists everything";
}

using ScreensFlowInfo = FlowInfo;

// The alias gives the picture test a suite name of its own while it keeps the fixture.
TEST_F(ScreensFlowInfo, QueryWindow)
{
    TARN_SCREENS_ONLY();
    InitFlowInfoStore(nullptr);
    AddEntrustFlowInfo(10021, QStringLiteral("委托流水信息：买入 浦发银行(600000) 委托价格: 10.250, 委托数量: 1,000"));
    AddDealFlowInfo(880031, QStringLiteral("成交流水信息：买入 浦发银行(600000)  成交价格: 10.250, 成交数量: 1,000"));
    AddEntrustFlowInfo(10022, QStringLiteral("委托流水信息：卖出 万科A(000002) 委托价格: 9.870, 委托数量: 500"));
    AddDealFlowInfo(880032, QStringLiteral("成交流水信息：卖出 万科A(000002)  成交价格: 9.870, 成交数量: 500"));
    TfrmFlowInfoQuery w;
    w.show();
    w.RefreshItems();
    testing_support::SaveScreen(&w, "flowinfo.png");
}

}  // namespace
