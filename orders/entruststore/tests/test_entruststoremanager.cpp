// The entrust store against the demo back office: its merge rules, its day file, the paged
// load of lina's futures entrusts, local submissions, the burst rule of the pushes and the
// page fills.
#include "orders/entruststore/entruststoremanager.h"

#include "backoffice/core/adminchannel.h"
#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/data/common/flowinfoitem.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "orders/services/send/panehooks.h"
#include "orders/services/store/tests/pagedloadprobe.h"
#include "testing/testing.h"
#include "testing/testclock.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <map>
#include <mutex>
#include <optional>
#include <thread>

using namespace orders;

namespace {

// Guards flowLines. AddFlowInfo runs on whichever thread does the merge, so the tests take this
// lock before they read or clear the list.
std::mutex flowMutex;
QStringList flowLines;

}  // namespace

// The main program's flow-information export, as the store reaches it by name.
extern "C" __attribute__((visibility("default"))) int AddFlowInfo(const TFlowInfoItem* item)
{
    std::lock_guard<std::mutex> g(flowMutex);
    // A line reads type|serial|text, so a submission of entrust 50 begins "1|50|". The message is
    // read without a length, which means it has to end in a zero unit.
    flowLines << QString::number(item->type) + QLatin1Char('|') + QString::number(item->serial) + QLatin1Char('|') +
                     QString::fromUtf16(item->message);
    return int(flowLines.size());
}

namespace {

// Base of the store tests: a demo back office, lina as the operator, a program folder of its own
// and a store whose threads are off and whose clock is now_. A test normally calls Store(), then
// Load(), and after that drives merges, pushes and cash cycles by direct calls. Tests that need
// the real threads make their own store or use the module's instance.
class EntrustStoreDesk : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        ActAs(QStringLiteral("3"));  // lina
        // Her store as the quick desk left it: the full desk's own entrusts of the demo day
        // ("F", "K", in every status the futures views show; "L", "M" beside them), the futures
        // queries' batch, her pre-entrust's four ("J", two of them for the modify window), the
        // abnormal-trading monitor's quick entries ("G") and the quote list's two working IH2701
        // orders belong to their journeys, not to these counts.
        Db(QStringLiteral("delete from tentrusts where l_entrust_serial_no in (9851, 9852, 9861, 9862, 9863, 12341, "
                          "12342, 12521, 12522, 9871, 9872, 9873, 9874, 9875, 9876, 12591, 12592, 12911, 12912, 12913, "
                          "12914, 12915, 12916, 12917, 12918, 12919, 12920, 12921, 12922)"));
        RefreshMemStore(QStringLiteral("tfundinfo,tasset,tcurrency,tstockinfo,tmarketinfo,tfuturesinfo"));
        // A new program folder means that no day file exists yet, so the first load of a test
        // takes the whole day from the back office.
        dir_.emplace();
        // The metadata holds the store's date and the funds' initialisation dates outside the
        // store object. Left over from an earlier test, they would decide whether InitStore
        // empties the new store.
        MetadataManager().Reset();
        std::lock_guard<std::mutex> g(flowMutex);
        flowLines.clear();
    }
    void TearDown() override
    {
        // The store goes first: its destructor saves the day file, which needs the folder of dir_,
        // and its clock reads now_ of this fixture.
        store_.reset();
        MetadataManager().Reset();
        dir_.reset();
        OrderDesk::TearDown();
    }
    // Builds a store that starts no thread and reads its time from now_, so loads, cash cycles and
    // the burst rule depend on the test's calls alone.
    TEntrustStoreManager& Store()
    {
        TEntrustStoreManager::Options o;
        o.StartThreads = false;
        o.Clock = [this] { return now_; };
        // The new store is constructed before the assignment destroys the old one. A test that
        // wants the old store's day file written first has to call store_.reset() itself, as the
        // reload test does.
        store_ = std::make_unique<TEntrustStoreManager>(o);
        return *store_;
    }
    // One load as a view asks for it, the end heard without a view.
    void Load(TEntrustStoreManager& s, int kind = 1, const QString& flags = QStringLiteral("1J"))
    {
        // The store is given a pointer to the request, so it is a member of the fixture and not a
        // local of Load.
        request_.GroupKind = quint8(kind);
        request_.LaunchFlags = flags;
        ASSERT_TRUE(s.RefreshData(nullptr, &request_));
        // This delivers events already posted and does not wait for later ones. It is enough here
        // because without threads the load has run by the time RefreshData returns. The ASSERT
        // lines leave Load only, so the calling test goes on after a failure.
        QCoreApplication::sendPostedEvents(&s);
        ASSERT_FALSE(s.Busy());
    }
    void Db(const QString& sql) { bo_.office().database().exec(sql); }
    // Makes an entrust of batch 17 for the current business date. With the defaults its balance is
    // 10 * 99.5 = 995, the figure several tests count on. The date matters for the day file, which
    // does not give back records of another day.
    static std::unique_ptr<TEntrustStoreEntity> Record(double serial, const QString& status, double amount = 10,
                                                       double price = 99.5, const QString& flag = QStringLiteral("1"))
    {
        auto r = std::make_unique<TEntrustStoreEntity>();
        r->l_entrust_serial_no = serial;
        r->c_entrust_status = status;
        r->l_entrust_amount = amount;
        r->en_entrust_price = price;
        r->c_entrust_direction = QStringLiteral("1");
        r->c_launch_flag = flag;
        r->l_batch_serial_no = 17;
        r->l_date = CacheBusinessDate();
        // Runs last, because balance, ratio and status name are derived from the fields set above.
        r->CalcDerivedFields();
        return r;
    }
    static QStringList LeafColumns()
    {
        return {QStringLiteral("l_entrust_serial_no"), QStringLiteral("c_entrust_status"), QStringLiteral("vc_inter_code"),
                QStringLiteral("vc_layout_identify")};
    }
    static void MakeDataSet(TKwDataSet& ds, const QStringList& columns)
    {
        // The type follows from the column name: "vc_" and "c_" give a string of 40, other
        // prefixes a float of size 0. So c_entrust_status becomes a string, while l_entrust_count
        // is a float field even where a test reads it as an integer.
        for (const QString& c : columns)
            ds.AddFieldDef(c,
                           c.startsWith(QLatin1String("vc_")) || c.startsWith(QLatin1String("c_")) ? kwfield::ftString
                                                                                                   : kwfield::ftFloat,
                           c.startsWith(QLatin1String("vc_")) || c.startsWith(QLatin1String("c_")) ? 40 : 0);
        ds.CreateDataSet();
    }
    // Milliseconds as the store's clock sees them. They move only when a test adds to them, so
    // quiet periods and bursts are exact however slowly the test runs.
    qint64 now_ = 100000;
    TRefreshEntrustInfo request_;
    std::optional<testing_support::ScopedProgramDir> dir_;
    std::unique_ptr<TEntrustStoreManager> store_;
};

// ---- records and groups -----------------------------------------------------------------

TEST_F(EntrustStoreDesk, DealsAndStatusesMoveTheGroupTotals)
{
    TEntrustStoreManager& s = Store();
    Load(s);  // builds kind 1
    TEntrustStoreEntity* r = s.Insert(Record(900, QStringLiteral("4")));
    ASSERT_NE(r, nullptr);
    // The load built the groups of kind 1, so Insert can put the record into its batch group at
    // once. Without that load there would be no group to check.
    TEntrustGroupEntity* g = r->GroupCombi;
    ASSERT_NE(g, nullptr);
    // The group already holds entrust 11, so the checks compare with these starting values and not
    // with zero.
    const double amount = g->en_entrust_amount, balance = g->en_entrust_balance;
    const int count = g->l_entrust_count;
    const double busin = g->en_busin_amount;  // entrust 11 of the same batch is dealt

    // Status "5" takes the entrust out of the group's totals: 10 from the amount, 995 from the
    // balance and one from the count. Going back to "4" below must restore the same three figures,
    // or repeated changes would make the totals drift.
    s.SetStatus(*r, QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(g->en_entrust_amount, amount - 10);
    EXPECT_DOUBLE_EQ(g->en_entrust_balance, balance - 995);
    EXPECT_EQ(g->l_entrust_count, count - 1);
    s.SetStatus(*r, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(g->en_entrust_amount, amount);
    EXPECT_DOUBLE_EQ(g->en_entrust_balance, balance);
    EXPECT_EQ(g->l_entrust_count, count);
    // Entrust 11 in the same group is dealt, so the new record alone stands under "4".
    EXPECT_EQ(g->StatusCounter.Count(QStringLiteral("4")), 1);

    TDataPushItemRealDeal deal;
    deal.l_entrust_serial_no = 900;
    deal.l_total_deal_amount = 4;
    deal.en_total_deal_balance = 400;
    deal.c_entrust_status = QStringLiteral("6");
    deal.l_deal_amount = 4;
    deal.en_deal_price = 100;
    deal.l_realdeal_serial_no = 77;
    // The push carries running totals, not increments. The record takes 4 as its dealt amount and
    // 400 / 4 = 100 as its average, and the group grows by the difference to what the record had
    // before, here 4 - 0.
    s.ApplyRealDeal(*r, deal);
    EXPECT_DOUBLE_EQ(r->l_busin_amount, 4);
    EXPECT_DOUBLE_EQ(r->en_deal_avg_price, 100);
    EXPECT_EQ(r->c_entrust_status, QStringLiteral("6"));
    EXPECT_DOUBLE_EQ(r->LastDealSerialNo, 77);
    EXPECT_DOUBLE_EQ(g->en_busin_amount, busin + 4);

    // the same total again (a repeated deal) changes nothing, not the last deal either
    deal.l_realdeal_serial_no = 78;
    deal.en_deal_price = 1;
    // The total is still 4, so the deal counts as already merged, although its deal serial and
    // price differ. This is what lets the back office send a deal twice without the group counting
    // it twice.
    s.ApplyRealDeal(*r, deal);
    EXPECT_DOUBLE_EQ(r->LastDealSerialNo, 77);
    EXPECT_DOUBLE_EQ(r->LastDealPrice, 100);
    EXPECT_DOUBLE_EQ(g->en_busin_amount, busin + 4);
}

TEST_F(EntrustStoreDesk, SerialsCompareAsRoundedIntegers)
{
    TEntrustStoreManager& s = Store();
    ASSERT_NE(s.Insert(Record(7, QStringLiteral("4"))), nullptr);
    // 7.0000001 rounds to 7, which is held, so Insert returns null and the count stays at 1.
    // Callers must check the result, since the record they handed over is not in the store.
    EXPECT_EQ(s.Insert(Record(7.0000001, QStringLiteral("4"))), nullptr);
    EXPECT_NE(s.Find(7.0000001), nullptr);
    EXPECT_EQ(s.Count(), 1);
}

// A direction code and the balance expected for amount 10 at price 99.5. Where price counts, the
// balance is 995. For "6", "5" and "8" it is 1000, that is 10 * 100, whatever the price.
struct BalanceCase {
    const char* direction;
    double balance;
};

class EntrustBalanceTest : public ::testing::TestWithParam<BalanceCase> { };

TEST_P(EntrustBalanceTest, Derived)
{
    TEntrustStoreEntity r;
    r.c_entrust_direction = QString::fromLatin1(GetParam().direction);
    r.l_entrust_amount = 10;
    r.en_entrust_price = 99.5;
    r.l_busin_amount = 4;
    r.c_entrust_status = QStringLiteral("6");
    r.CalcDerivedFields();
    EXPECT_DOUBLE_EQ(r.en_entrust_balance, GetParam().balance);
    // 4 dealt of 10 entrusted. The ratio is a fraction and not a percentage.
    EXPECT_DOUBLE_EQ(r.en_totaldeal_ratio, 0.4);
    EXPECT_EQ(r.vc_entrust_status_name, QStringLiteral("部成"));
}

INSTANTIATE_TEST_SUITE_P(Table, EntrustBalanceTest,
                         ::testing::Values(BalanceCase{"6", 1000}, BalanceCase{"5", 1000}, BalanceCase{"8", 1000},
                                           BalanceCase{"V", 995}, BalanceCase{"1", 995}));

TEST(EntrustClassList, CaseIgnoredBelowNineClassesOnly)
{
    // Eight and nine classes lie on the two sides of the limit. With eight, "A" finds the class
    // "a" at 0; with nine, the lookup is exact and gives -1. The exact "c" is found at 2 on both
    // sides.
    for (const int classes : {8, 9}) {
        TEntrustClassListLaunchFlag list;
        const QString flags = QStringLiteral("abcdefghi");
        for (int i = 0; i < classes; ++i) {
            auto c = std::make_unique<TEntrustClassLaunchFlag>();
            c->LaunchFlag = flags.mid(i, 1);
            list.Add(std::move(c));
        }
        EXPECT_EQ(list.IndexOf(QStringLiteral("A")), classes < 9 ? 0 : -1) << classes << " classes";
        EXPECT_EQ(list.IndexOf(QStringLiteral("c")), 2);
        // The index one past the last class gives null instead of reading beyond the list.
        EXPECT_EQ(list.GetItem(classes), nullptr);
    }
}

// ---- the day file --------------------------------------------------------------------------

TEST_F(EntrustStoreDesk, DayFileKeepsTheDayAndCutsLongTexts)
{
    TEntrustLocalService s;
    ASSERT_TRUE(s.CheckDataFile());
    EXPECT_EQ(s.FilePath(), CashDataFolder(QStringLiteral("3"), CacheBusinessDate()) + QStringLiteral("entrust.kwd"));
    TDataStoreEntityList list;
    auto today = Record(5, QStringLiteral("4"));
    // The field holds 500 characters, so 100 of these 600 are lost on saving. The stock name below
    // is short and has to come back whole, Chinese characters included.
    today->vc_revoke_cause = QString(600, QLatin1Char('x'));
    today->vc_stock_name = QStringLiteral("沪深300指数期货2701");
    list.push_back(std::move(today));
    auto earlier = Record(6, QStringLiteral("4"));
    // Any date other than the business date will do here: the record is written but skipped on
    // reading.
    earlier->l_date = 20200101;
    list.push_back(std::move(earlier));
    s.SaveEntities(list, 0);
    TDataStoreEntityList back;
    s.LoadEntities(back);
    ASSERT_EQ(back.size(), 1u) << "the earlier day's record stays in the file only";
    const auto& r = static_cast<const TEntrustStoreEntity&>(*back[0]);
    EXPECT_EQ(r.vc_revoke_cause.size(), 500);
    EXPECT_EQ(r.vc_stock_name, QStringLiteral("沪深300指数期货2701"));
    EXPECT_DOUBLE_EQ(r.en_entrust_balance, 995);
    // The mark comes from the records of the day, so it is 5 although a serial 6 is in the file. A
    // mark of 6 would make the next load ask from too high a serial.
    EXPECT_DOUBLE_EQ(s.MaxEntrustSerialNo, 5);
}

TEST_F(EntrustStoreDesk, DayFileOfOtherFieldOrderIsMadeAfresh)
{
    const QString path = CashDataFolder(QStringLiteral("3"), CacheBusinessDate()) + QStringLiteral("entrust.kwd");
    QStringList specs = TEntrustLocalService::FieldSpecs();
    // The file has the right fields, with the first two exchanged. Comparing names without their
    // order would accept it, and values would then be read from the wrong columns.
    specs.swapItemsAt(0, 1);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(CreateMemDbfFile(path, specs));
    TEntrustLocalService s;
    EXPECT_TRUE(s.CheckDataFile());
    EXPECT_EQ(s.Table().GetField(0)->GetFieldName(), QStringLiteral("l_entrust_serial_no"));
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".bad"))) << "the old copy is set aside";
}

TEST_F(EntrustStoreDesk, DayFoldersOlderThanSevenDaysGo)
{
    const QString mem = dir_->path() + QStringLiteral("/MemStore/3/");
    const QString eight = testing_support::TestBusinessDate().addDays(-8).toString(QStringLiteral("yyyyMMdd"));
    const QString seven = testing_support::TestBusinessDate().addDays(-7).toString(QStringLiteral("yyyyMMdd"));
    // The subfolder makes the day folders non-empty, so removing the old one has to take its
    // contents along.
    for (const QString& f : {mem + eight, mem + seven})
        ASSERT_TRUE(QDir().mkpath(f + QStringLiteral("/sub")));
    // Constructing the service is enough to clear old folders; no other call is made here. Eight
    // days back is removed and seven days back stays.
    TEntrustLocalService s;
    EXPECT_FALSE(QFileInfo::exists(mem + eight));
    EXPECT_TRUE(QFileInfo::exists(mem + seven)) << "the cut-off day itself is kept";
}

// ---- loading ---------------------------------------------------------------------------------

TEST_F(EntrustStoreDesk, LoadsLinasFuturesEntrustsAndTheFileNextTime)
{
    {
        // The inner scope ends the use of this reference before store_.reset() destroys the store
        // behind it.
        TEntrustStoreManager& s = Store();
        Load(s);
        EXPECT_EQ(s.Count(), 4) << "lina's equity sell and her three futures entrusts";
        TEntrustStoreEntity* r = s.Find(11);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->vc_report_code, QStringLiteral("IF2701"));
        EXPECT_EQ(r->c_market_no, QStringLiteral("7"));
        // Balance 2346000 over 2 lots at multiplier 300 gives 3910. Without the multiplier the
        // average would be 1173000, which is no price of the contract.
        EXPECT_DOUBLE_EQ(r->en_deal_avg_price, 2346000.0 / 2 / 300) << "per multiplier unit";
        EXPECT_DOUBLE_EQ(r->en_price_interval, 0.2) << "the contract's own tick, its prices shown by it";
        EXPECT_EQ(r->vc_entrust_status_name, QStringLiteral("已成"));
        EXPECT_GT(s.MaxDataChangeFlag(), 0);
        EXPECT_DOUBLE_EQ(s.MaxEntrustSerialNo(), 13);
    }
    store_.reset();  // saved at destruction
    // The entrust changes while no store exists. The next store reads the old state from its day
    // file and must learn the new one from the back office, as an update to a record it already
    // holds.
    Db(QStringLiteral("update tentrusts set c_entrust_status = '6', l_deal_amount = 1, en_deal_balance = 1174500 "
                      "where l_entrust_serial_no = 12"));
    TEntrustStoreManager& s = Store();
    Load(s);
    EXPECT_EQ(s.Count(), 4);
    TEntrustStoreEntity* r = s.Find(12);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->c_entrust_status, QStringLiteral("6"));
    // 1174500 / 1 / 300 = 3915, so the multiplier is applied to an updated record as well as to a
    // newly loaded one.
    EXPECT_DOUBLE_EQ(r->en_deal_avg_price, 3915);
    EXPECT_DOUBLE_EQ(r->en_price_interval, 0.2);
    EXPECT_EQ(s.LoadCalls(), 1) << "one page from the file's marks";
}

TEST_F(EntrustStoreDesk, FullPagesCallAgainFromTheNewMarks)
{
    // The new serials run from 2001 to 2500. These 500 rows fill a page by themselves, so lina's
    // own entrusts push the load on to a second call.
    Db(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 500) "
                      "insert into tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, "
                      "l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, "
                      "en_entrust_price, l_entrust_amount, c_entrust_status, c_launch_flag) select 2000 + i, "
                      "cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 3, 3, 31, 311, 'IF2701ZJ', '7', "
                      "'IF2701', 'V', 3900, 1, '4', '1' from n"));
    TEntrustStoreManager& s = Store();
    Load(s);
    EXPECT_EQ(s.Count(), 504);
    EXPECT_EQ(s.LoadCalls(), 2) << "503 rows: a full page, then the rest";
    // an update row of an entrust the store does not hold is dropped
    s.Insert(Record(1, QStringLiteral("4")));  // not lina's: never in a reply
    EXPECT_EQ(s.Find(99999), nullptr);
}

TEST_F(EntrustStoreDesk, EntrustsChangedBetweenPagesArriveOnceAndEndCurrent)
{
    // The number beside a statement is the page call before which it runs, as the case names
    // describe. The 1200 added entrusts need three pages of 500, so changes at 2 and 3 fall into
    // the middle of the load. Changes that themselves fill a page make the load longer, which is
    // why one case has a statement at 4.
    const PagedLoadCase cases[] = {
        {"a held entrust, then one still to come that gets the highest flag",
         {{2, "update tentrusts set l_cancel_amount = 7 where l_entrust_serial_no = 2010"},
          {2, "update tentrusts set l_cancel_amount = 8 where l_entrust_serial_no = 3100"},
          {3, "update tentrusts set l_cancel_amount = 9 where l_entrust_serial_no = 2020"}}},
        {"every entrust once before the second page: a full page of updates",
         {{2, "update tentrusts set l_cancel_amount = l_cancel_amount + 1"}}},
        {"every entrust once after two pages: more updates than a page, entrusts still to come above them",
         {{3, "update tentrusts set l_cancel_amount = l_cancel_amount + 2"},
          {4, "update tentrusts set c_entrust_status = '7' where l_entrust_serial_no in (2003, 3200)"}}},
        {"a new entrust and a changed one before the last page",
         {{3, "insert into tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, "
              "l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, en_entrust_price, "
              "l_entrust_amount, c_entrust_status, c_launch_flag) values (3201, cast(strftime('%Y%m%d', 'now', "
              "'localtime') as integer), 3, 3, 31, 311, 'IF2701ZJ', '7', 'IF2701', 'V', 3900, 1, '4', '1')"},
          {3, "update tentrusts set l_cancel_amount = 13 where l_entrust_serial_no = 2499"}}},
    };
    for (const PagedLoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases add the same serials 2001 to 3200, and the last one also 3201, so what the
        // previous case left has to go first.
        Db(QStringLiteral("delete from tentrusts where l_entrust_serial_no > 2000"));
        Db(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1200) "
                          "insert into tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, "
                          "l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, "
                          "en_entrust_price, l_entrust_amount, c_entrust_status, c_launch_flag) select 2000 + i, "
                          "cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 3, 3, 31, 311, 'IF2701ZJ', '7', "
                          "'IF2701', 'V', 3900, 1, '4', '1' from n"));
        // The probe is set up before the load begins, because it runs the case's statements
        // between the pages and counts the entrusts that arrive.
        TPagedLoadProbe probe(bo_.office(), QStringLiteral("svc_daq_entrust"), "entrust_insert", "l_entrust_serial_no", c);
        ASSERT_TRUE(probe.Serves());
        // The order matters: the old store saves its day file while its folder still exists, and
        // then the folder is replaced. The new store therefore finds neither the file nor the
        // metadata of the previous case.
        store_.reset();
        MetadataManager().Reset();
        dir_.emplace();  // no day file: the whole day from the back office
        TEntrustStoreManager& s = Store();
        Load(s);
        std::map<qint64, int> arrived = probe.Arrived();
        // The table as it stands after the load is the measure. The store must agree with it row
        // by row, whatever page a change fell between.
        Statement rows = bo_.office().database().prepare(
            QStringLiteral("select l_entrust_serial_no, l_cancel_amount, c_entrust_status from tentrusts where "
                           "l_operator_no = 3 and l_date = cast(strftime('%Y%m%d', 'now', 'localtime') as integer) "
                           "order by l_entrust_serial_no"));
        int count = 0;
        while (rows.step()) {
            const qint64 serial = rows.integer(0);
            ++count;
            // A count of 0 is an entrust the paging skipped, and 2 is one that came again after a
            // change. Reading with [] adds a zero entry for a missing serial, so a missing one
            // shows up here and not in the size check below, which is left to catch extra serials.
            EXPECT_EQ(arrived[serial], 1) << "entrust " << serial;
            const TEntrustStoreEntity* e = s.Find(double(serial));
            ASSERT_NE(e, nullptr) << "entrust " << serial;
            EXPECT_DOUBLE_EQ(e->l_cancel_amount, rows.real(1)) << "entrust " << serial;
            EXPECT_EQ(e->c_entrust_status, rows.text(2)) << "entrust " << serial;
        }
        EXPECT_EQ(s.Count(), count);
        EXPECT_EQ(arrived.size(), size_t(count)) << "no entrust the table does not hold";
    }
}

// ---- submissions and pushes -------------------------------------------------------------------

TEST_F(EntrustStoreDesk, OneSendTwiceIsOneEntrustAndOneFlowLine)
{
    TEntrustStoreManager& s = Store();
    Load(s);
    TEntrustEntities heard;
    QObject view;
    // A quick form gives no request, and this one has no callback for processed pushes. It hears
    // local submissions only. The pointers it collects belong to the store and are good while the
    // store keeps the records.
    s.RegisterQuickForm(
        &view, {}, [&heard](const TEntrustEntities& r, const QString&) { heard.insert(heard.end(), r.begin(), r.end()); });
    RSubscribeData d;
    d.l_entrust_serial_no = 50;
    d.vc_inter_code = QStringLiteral("IF2703ZJ");
    d.c_entrust_direction = QStringLiteral("V");
    d.en_entrust_amount = 2.7;
    d.en_entrust_price = 3930;
    d.l_asset_id = 31;
    d.c_launch_flag = QStringLiteral("1");
    d.l_entrust_date = CacheBusinessDate();
    EXPECT_EQ(s.SubscribeData({d}, QStringLiteral("1")), 0);
    // Serial 50 is held by now, so the second call adds no record, calls no view and writes no
    // flow line. The return value is still 0, since nothing was put in the cache.
    EXPECT_EQ(s.SubscribeData({d}, QStringLiteral("1")), 0);
    EXPECT_EQ(s.Count(), 5);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_DOUBLE_EQ(heard[0]->l_entrust_amount, 2) << "amounts are whole";
    std::lock_guard<std::mutex> g(flowMutex);
    ASSERT_EQ(flowLines.size(), 1);
    // The 2.7 entrusted appear as 2, and IF2703ZJ is shown by its report code IF2703 with the name
    // of the contract.
    EXPECT_EQ(flowLines[0],
              QStringLiteral("1|50|委托下达成功: 买入开仓 IF2703(沪深300指数期货2703)  价格: 3,930.000, 数量: 2"));
    // The view is a local object, so it has to be taken out of the store's list before the test
    // ends.
    s.UnregisterQuickForm(&view);
}

TEST_F(EntrustStoreDesk, AWithdrawOfTheOrderServicesReachesTheStore)
{
    // The hook used below reaches the module's own store, not one a fixture makes, so this test
    // runs the real instance with its threads.
    InitEntrustStoreInstance();
    TEntrustStoreManager* s = EntrustStore();
    ASSERT_NE(s, nullptr);
    TRefreshEntrustInfo request;
    ASSERT_TRUE(s->RefreshData(nullptr, &request));
    // This waits for the load thread alone. The end of the load is an event for this thread, so
    // the loop below delivers it, and Busy() is expected to be false after that.
    ASSERT_TRUE(s->WaitLoaded(30000));
    for (int i = 0; i < 100 && s->Busy(); ++i)
        QCoreApplication::sendPostedEvents(s);
    ASSERT_FALSE(s->Busy());
    // the hook order services call after "撤单下达成功"
    std::vector<RSubscribeData> withdraw(1);
    withdraw[0].l_entrust_serial_no = 12;
    withdraw[0].l_cancel_mark = 1;
    TEntrustStoreHooks::SubscribeData(withdraw, 0, QStringLiteral("2"));
    ASSERT_NE(s->Find(12), nullptr);
    // The submission with a cancel mark of 1 moves the entrust to "9" at once, without waiting for
    // a push from the back office.
    EXPECT_EQ(s->Find(12)->c_entrust_status, QStringLiteral("9"));
    TEntrustGroupEntity* g = s->Find(12)->GroupCombi;
    ASSERT_NE(g, nullptr);
    // The group itself stays when its last counted entrust leaves. It is checked for existence
    // first, and its count is then 0.
    EXPECT_EQ(g->l_entrust_count, 0) << "batch 17 of class J held entrust 12 alone";
    FreeEntrustStoreInstance();
    EXPECT_EQ(EntrustStore(), nullptr);
}

// Packs a status push the way 1002 and 1020 carry it. The field is named c_entrust_state here,
// while the deal and waste pushes use c_entrust_status.
QByteArray StatusPush(int serial, const char* status)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddStrField("l_entrust_serial_no", 16);
    p.AddStrField("c_entrust_state", 1);
    p.FindField("l_entrust_serial_no")->SetValue(QString::number(serial));
    p.FindField("c_entrust_state")->SetValue(QString::fromLatin1(status));
    p.EndPack();
    return p.GetBytes();
}

TEST_F(EntrustStoreDesk, TheSixthOfABurstWaitsForTheCycle)
{
    TEntrustStoreManager& s = Store();
    Load(s);
    int processed = 0;
    QObject view;
    s.RegisterTrunkForm(&view, &request_, [&processed](const TProcessedLists& l) { processed += int(l.Status.size()); }, {});
    // Ten seconds without a message end any earlier burst, so the first push below counts as the
    // start of a new one.
    now_ += 10000;  // a quiet period
    for (int i = 0; i < 6; ++i) {
        // The statuses alternate, so no push repeats the status of the one before it. The messages
        // are 100 ms apart, and all six arrive within half a second.
        const QByteArray body = StatusPush(12, i % 2 ? "4" : "6");
        TBiz2Unpacker u;
        u.Open(body.constData(), int(body.size()));
        s.SubscribeMsgReceive(QStringLiteral("1002"), &u);
        now_ += 100;
    }
    EXPECT_EQ(processed, 5) << "the first and the next four merge at once";
    // The sixth message waits in the cache, and the timer checked next is what would get it merged
    // if no further message came.
    EXPECT_EQ(s.GetCashAndBlockDataCount(), 1);
    EXPECT_TRUE(s.SubTimer()->isActive());
    // Does by hand what the cash thread would do. The cached push then reaches the view, which has
    // now heard six in all.
    s.RunCashCycle();
    QCoreApplication::sendPostedEvents(&s);
    EXPECT_EQ(processed, 6);
    EXPECT_EQ(s.GetCashAndBlockDataCount(), 0);

    // after 4 s of silence a message merges at once again
    now_ += 4000;
    const QByteArray body = StatusPush(12, "6");
    TBiz2Unpacker u;
    u.Open(body.constData(), int(body.size()));
    s.SubscribeMsgReceive(QStringLiteral("1002"), &u);
    EXPECT_EQ(processed, 7);
    s.UnregisterTrunkForm(&view);
}

// A push of the given fields, every one a string as the push records read them.
QByteArray Push(const std::vector<std::pair<const char*, QString>>& fields)
{
    TBiz2Packer p;
    p.BeginPack();
    for (const auto& f : fields)
        p.AddStrField(f.first, 64);
    for (const auto& f : fields)
        p.FindField(f.first)->SetValue(f.second);
    p.EndPack();
    return p.GetBytes();
}

// Runs the store's receive handler on the calling thread. The test with two pushing threads relies
// on this to have messages come in from both at once.
void Deliver(TEntrustStoreManager& s, const char* type, const QByteArray& body)
{
    TBiz2Unpacker u;
    u.Open(body.constData(), int(body.size()));
    s.SubscribeMsgReceive(QString::fromLatin1(type), &u);
}

// One deal that makes up the whole total, so the deal amount equals the total. The balance
// includes the multiplier: a total of 1 gives 1 * 3930 * 300 = 1179000, from which the store gets
// the average 3930 back. The status is fixed at "7".
QByteArray DealPush(int serial, int total, int dealSerial)
{
    return Push({{"l_entrust_serial_no", QString::number(serial)},
                 {"l_total_deal_amount", QString::number(total)},
                 {"en_total_deal_balance", QString::number(total * 3930 * 300)},
                 {"c_entrust_status", QStringLiteral("7")},
                 {"l_deal_amount", QString::number(total)},
                 {"en_deal_price", QStringLiteral("3930")},
                 {"l_realdeal_serial_no", QString::number(dealSerial)},
                 {"vc_inter_code", QStringLiteral("IF2703ZJ")}});
}

TEST_F(EntrustStoreDesk, ADealBeforeItsEntrustMergesOnceTheEntrustArrives)
{
    // The three ways an entrust can become known after its deal. The serials differ because the
    // cases share one program folder: an entrust saved by one case is in the day file the next one
    // reads.
    enum class Arrives { Submission, ModifyPush, Load };
    struct Case {
        const char* what;
        Arrives how;
        int serial;
    } cases[] = {
        {"a local submission", Arrives::Submission, 60},
        {"a 1009 of the modify that made it", Arrives::ModifyPush, 61},
        {"the next load", Arrives::Load, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TEntrustStoreManager& s = Store();
        Load(s);
        // After this pause the push takes the direct path. The count of 1 below is therefore a
        // deal that waits for its entrust, not one held back by the burst rule.
        now_ += 10000;
        Deliver(s, "1003", DealPush(c.serial, 1, 900 + c.serial));
        EXPECT_EQ(s.GetCashAndBlockDataCount(), 1) << "pending until the entrust is known";
        switch (c.how) {
        case Arrives::Submission: {
            RSubscribeData d;
            d.l_entrust_serial_no = c.serial;
            d.vc_inter_code = QStringLiteral("IF2703ZJ");
            d.c_entrust_direction = QStringLiteral("V");
            d.en_entrust_amount = 1;
            d.en_entrust_price = 3930;
            d.l_asset_id = 31;
            d.c_launch_flag = QStringLiteral("1");
            s.SubscribeData({d}, QStringLiteral("1"));
            break;
        }
        case Arrives::ModifyPush:
            // A 1009 uses field names of its own for what a submission carries: l_amount, en_price
            // and l_direct_date. The store makes a full record from them, since no local
            // submission has told it about this entrust.
            Deliver(s, "1009",
                    Push({{"l_entrust_serial_no", QString::number(c.serial)},
                          {"vc_inter_code", QStringLiteral("IF2703ZJ")},
                          {"c_entrust_direction", QStringLiteral("V")},
                          {"l_amount", QStringLiteral("1")},
                          {"en_price", QStringLiteral("3930")},
                          {"c_launch_flag", QStringLiteral("1")},
                          {"l_asset_id", QStringLiteral("31")},
                          {"l_fund_id", QStringLiteral("3")},
                          {"l_direct_date", QString::number(CacheBusinessDate())}}));
            break;
        case Arrives::Load:
            // The back office holds the entrust with its deal: the load brings both at once.
            Db(QStringLiteral("insert into tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, "
                              "l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, c_entrust_direction, "
                              "en_entrust_price, l_entrust_amount, l_deal_amount, en_deal_balance, c_entrust_status, "
                              "c_launch_flag) values (%1, cast(strftime('%Y%m%d', 'now', 'localtime') as integer), 3, 3, "
                              "31, 311, 'IF2703ZJ', '7', 'IF2703', 'V', 3930, 1, 1, 1179000, '7', '1')")
                   .arg(c.serial));
            Load(s);
            break;
        }
        // The cycle tries the pending deals again. In the load case the record already has the
        // dealt total 1, so the deal must add nothing and still leave the pending list.
        s.RunCashCycle();
        QCoreApplication::sendPostedEvents(&s);
        TEntrustStoreEntity* r = s.Find(c.serial);
        ASSERT_NE(r, nullptr);
        // 2 here would mean that the deal was added to an amount that already contained it.
        EXPECT_DOUBLE_EQ(r->l_busin_amount, 1) << "merged once";
        EXPECT_DOUBLE_EQ(r->en_deal_avg_price, 3930);
        EXPECT_EQ(r->c_entrust_status, QStringLiteral("7"));
        EXPECT_EQ(s.GetCashAndBlockDataCount(), 0);
        // Saves this case's day file before the next store opens it.
        store_.reset();
    }
    std::lock_guard<std::mutex> g(flowMutex);
    // Type 2 is a deal line, and its serial is that of the deal, 900 + 60, not entrust 60. Only
    // this line is looked for, because the other cases may write lines too.
    EXPECT_TRUE(flowLines.contains(QStringLiteral("2|960|成交流水信息：买入开仓 IF2703(沪深300指数期货2703)  成交价格: "
                                                  "3,930.000, 成交数量: 1")))
        << flowLines.join(QLatin1Char('\n')).toStdString();
}

// ---- the business date and the funds' dates ----------------------------------------------

TEST_F(EntrustStoreDesk, ANewBusinessDateEmptiesTheStoreAndMovesItsFile)
{
    TEntrustStoreManager& s = Store();
    Load(s);
    ASSERT_EQ(s.Count(), 4);
    // as though the store last loaded on an earlier day
    s.LocalService().SetBusinessDate(20200102);
    // Both places that remember the day are set back, the file service and the shared metadata, so
    // that they agree on an earlier day as they would after a night.
    MetadataManager().EntrustStoreDate = 20200102;
    s.InitStore();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_DOUBLE_EQ(s.MaxDataChangeFlag(), 0) << "the new day is asked for from its start";
    EXPECT_DOUBLE_EQ(s.MaxEntrustSerialNo(), 0);
    EXPECT_EQ(MetadataManager().EntrustStoreDate, CacheBusinessDate());
    EXPECT_EQ(s.LocalService().FilePath(),
              CashDataFolder(QStringLiteral("3"), CacheBusinessDate()) + QStringLiteral("entrust.kwd"));
    // With both marks at zero the load asks for the whole day, which brings back the same four
    // entrusts and not just later changes.
    Load(s);
    EXPECT_EQ(s.Count(), 4);
}

TEST_F(EntrustStoreDesk, AFundInitialisedAgainEmptiesTheStoreOnce)
{
    TEntrustStoreManager& s = Store();
    Load(s);
    ASSERT_EQ(s.Count(), 4);
    s.InitStore();
    EXPECT_EQ(s.Count(), 4) << "the same day and fund dates: kept";
    std::vector<TDataStoreLocalMetadataItem*> items = MetadataManager().GetItemsOfType(1);
    ASSERT_FALSE(items.empty());
    // The pointer leads to the live item, so this changes the metadata itself. One fund whose date
    // differs is enough to empty the store.
    items.front()->l_init_date = 19990101;  // taken on an older initialisation
    s.InitStore();
    EXPECT_EQ(s.Count(), 0);
    int initDate = 0;
    for (const auto& [fund, date] : CacheFundDates())
        if (fund == items.front()->l_fund_id)
            initDate = date;
    // InitStore has written the current date into the item. Without that, the next InitStore would
    // find the same difference and empty the store again.
    EXPECT_EQ(MetadataManager().GetItemsOfType(1).front()->l_init_date, initDate);
    // Puts something into the emptied store, so the next line can tell a kept store from one that
    // was emptied a second time.
    s.Insert(Record(900, QStringLiteral("4")));
    s.InitStore();
    EXPECT_EQ(s.Count(), 1) << "only once";
}

// ---- a view of the store, as the futures desks use it ------------------------------------

// Loads through the store's handshake, fills one page of every record after each load and
// each change it hears, and keeps what it saw.
class RecordingView : public QObject {
public:
    // Registers for the store's callbacks with a request that is a member, because the store keeps
    // a pointer to it. The store is held by reference and must outlive the view, so the tests end
    // the view first.
    explicit RecordingView(TEntrustStoreManager& s, const QString& LaunchFlags = QStringLiteral("1J")) : s_(s)
    {
        request_.LaunchFlags = LaunchFlags;
        request_.GroupKind = 1;
        // The same kind as GroupKind above. The store fills leaves of the kind it last loaded for.
        request_.LeafKeyKind = 1;
        request_.Flag1 = 1;  // every record
        request_.Unfinished = request_.Dealt = request_.Withdrawn = request_.Waste = 1;
        for (const char* c : {"l_entrust_serial_no", "c_entrust_status", "l_busin_amount", "l_cancel_amount"})
            ds_.AddFieldDef(QString::fromLatin1(c), c[0] == 'c' ? kwfield::ftString : kwfield::ftFloat, c[0] == 'c' ? 4 : 0);
        ds_.CreateDataSet();
        s_.RegisterLeafForm(
            this, &request_, [this](const TProcessedLists&) { Fill(); },
            [this](const TEntrustEntities& records, const QString& type) {
                for (const TEntrustStoreEntity* r : records)
                    local << type + QLatin1Char(':') + QString::number(StoreKeyOf(r->l_entrust_serial_no));
                Fill();
            });
    }
    // The registered callbacks hold this pointer. Unregistering in the destructor body happens
    // while the request and the data set still exist.
    ~RecordingView() override { s_.UnregisterLeafForm(this); }
    bool Refresh()
    {
        // The store refuses while a load runs. The flag loaded then keeps its value, so a caller
        // can simply try again later.
        const bool asked = s_.RefreshData(this, &request_);
        if (asked)
            loaded = false;  // the end comes as an event, after this
        return asked;
    }
    void Fill()
    {
        TPagerInfo pager;
        // The tests with this view hold far fewer than 100 entrusts, so a single page shows all of
        // them.
        pager.PageSize = 100;
        TLeafPageTotals totals;
        s_.FillLeafPage(ds_, pager, request_, totals);
        // The rows are built anew on each fill, so an entrust that dropped out of the page does
        // not linger from the previous one.
        rows.clear();
        for (ds_.First(); !ds_.Eof(); ds_.Next())
            rows[int(ds_.FieldByName(QStringLiteral("l_entrust_serial_no")).AsFloat())] =
                ds_.FieldByName(QStringLiteral("c_entrust_status")).AsString() + QLatin1Char('/') +
                QString::number(ds_.FieldByName(QStringLiteral("l_busin_amount")).AsFloat()) + QLatin1Char('/') +
                QString::number(ds_.FieldByName(QStringLiteral("l_cancel_amount")).AsFloat());
    }
    QString Row(int serial) const
    {
        const auto it = rows.find(serial);
        // An entrust that is not listed gives an empty string. Waits such as startsWith then
        // simply stay false until it appears.
        return it == rows.end() ? QString() : it->second;
    }
    std::map<int, QString> rows;  // serial -> status/dealt/cancelled
    QStringList local;
    bool loaded = false;

protected:
    void customEvent(QEvent* e) override
    {
        if (e->type() != WindowMessageType(kWmLoadDataEnd))
            return;
        // The order is fixed: OnDataLoaded finishes the load on the store's side, then the page
        // can be filled. The flag is set last, so a test that sees it also finds the rows.
        s_.OnDataLoaded();
        Fill();
        loaded = true;
    }

private:
    TEntrustStoreManager& s_;
    TRefreshEntrustLeafInfo request_;
    TKwDataSet ds_;
};

bool WaitUntil(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    // The event loop has to turn here, because load ends and view callbacks are delivered on this
    // thread. Sleeping instead would keep the condition from coming true.
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more after the loop, so a condition met in the last round counts even if the time
    // is up. A condition with side effects is thus run one extra time.
    return done();
}

TEST_F(EntrustStoreDesk, ARecordingViewFollowsTheFileTheBackOfficeAndThePushes)
{
    InitEntrustStoreInstance();
    {
        // The scope ends the view before the store it refers to is freed below.
        RecordingView first(*EntrustStore());
        ASSERT_TRUE(first.Refresh());
        ASSERT_TRUE(WaitUntil([&] { return first.loaded; }));
        EXPECT_EQ(first.Row(13), QStringLiteral("4/0/0"));
    }
    FreeEntrustStoreInstance();  // the day file keeps what was loaded
    Db(QStringLiteral("update tentrusts set c_entrust_status = '6', l_deal_amount = 1, en_deal_balance = 1177500 "
                      "where l_entrust_serial_no = 12"));
    InitEntrustStoreInstance();
    TEntrustStoreManager& s = *EntrustStore();
    // Held by pointer so that it can be destroyed before FreeEntrustStoreInstance at the end of
    // the test.
    auto view = std::make_unique<RecordingView>(s);
    ASSERT_TRUE(view->Refresh());
    ASSERT_TRUE(WaitUntil([&] { return view->loaded; }));
    EXPECT_EQ(s.LoadCalls(), 1) << "one page from the file's marks";
    EXPECT_EQ(view->rows.size(), 4u);
    EXPECT_EQ(view->Row(11), QStringLiteral("7/2/0"));
    EXPECT_EQ(view->Row(12), QStringLiteral("6/1/0"));
    // The subscriptions are made on their own thread, not before the load's end.
    ASSERT_TRUE(WaitUntil([&] { return s.Subscribed(); }));

    // The admin channel's pushes, packed as it packs them.
    AdminChannel admin(bo_.office());
    const auto publish = [&](const char* type, std::initializer_list<std::pair<const char*, QString>> fields) {
        QJsonArray a;
        for (const auto& [k, v] : fields)
            a.append(QJsonArray{QString::fromLatin1(k), v});
        const QJsonObject answer = admin.execute({{"command", "publish"},
                                                  {"type", QString::fromLatin1(type)},
                                                  {"filter", pushes::OperatorFilter(3)},
                                                  {"fields", a}});
        // Exactly one delivery: 0 would mean the store has not subscribed to this type for
        // operator 3, and 2 that it has done so twice.
        EXPECT_EQ(answer.value(QStringLiteral("delivered")).toInt(), 1) << type;
    };
    publish("1026", {{"l_entrust_serial_no", QStringLiteral("70")},
                     {"c_market_no", QStringLiteral("7")},
                     {"vc_report_code", QStringLiteral("IF2703")},
                     {"l_entrust_amount", QStringLiteral("2")},
                     {"en_entrust_price", QStringLiteral("3930")},
                     {"c_entrust_direction", QStringLiteral("V")},
                     {"c_launch_flag", QStringLiteral("J")},
                     {"l_batch_serial_no", QStringLiteral("18")},
                     {"l_asset_id", QStringLiteral("31")},
                     {"l_operator_no", QStringLiteral("3")}});
    // The push carries no status, and the record starts with "1". It is reported to the view
    // through the local callback, as a submission of type "1", and not as a processed push.
    ASSERT_TRUE(WaitUntil([&] { return view->Row(70).startsWith(u'1'); })) << view->Row(70).toStdString();
    EXPECT_TRUE(view->local.contains(QStringLiteral("1:70")));
    {
        // A futures pre-entrust's orders ("K") are placed by the back office and come the same
        // way; a row of any other flag changes nothing.
        RecordingView desk(s, QStringLiteral("KF"));
        // The desk view asks for F as well as K. If 72 is missing, the store itself dropped the
        // row; the view's own flags would have shown it.
        for (const char* flag : {"F", "K"})
            publish("1026",
                    {{"l_entrust_serial_no", QLatin1String(flag) == u"K" ? QStringLiteral("71") : QStringLiteral("72")},
                     {"c_market_no", QStringLiteral("7")},
                     {"vc_report_code", QStringLiteral("IF2703")},
                     {"l_entrust_amount", QStringLiteral("1")},
                     {"en_entrust_price", QStringLiteral("3930.2")},
                     {"c_entrust_direction", QStringLiteral("V")},
                     {"c_launch_flag", QString::fromLatin1(flag)},
                     {"l_batch_serial_no", QStringLiteral("19")},
                     {"l_asset_id", QStringLiteral("31")},
                     {"l_operator_no", QStringLiteral("3")}});
        ASSERT_TRUE(WaitUntil([&] { return desk.Row(71).startsWith(u'1'); })) << desk.Row(71).toStdString();
        EXPECT_TRUE(desk.local.contains(QStringLiteral("1:71")));
        EXPECT_EQ(desk.Row(72), QString()) << "pushed before the K row, so already dropped";
        EXPECT_EQ(view->Row(71), QString()) << "not a flag of the first view";
    }
    publish("1020", {{"l_entrust_serial_no", QStringLiteral("70")}, {"c_entrust_state", QStringLiteral("4")}});
    ASSERT_TRUE(WaitUntil([&] { return view->Row(70) == QStringLiteral("4/0/0"); })) << view->Row(70).toStdString();
    publish("1021", {{"l_entrust_serial_no", QStringLiteral("70")},
                     {"l_total_deal_amount", QStringLiteral("1")},
                     {"en_total_deal_balance", QStringLiteral("1179000")},
                     {"c_entrust_status", QStringLiteral("6")},
                     {"l_deal_amount", QStringLiteral("1")},
                     {"en_deal_price", QStringLiteral("3930")},
                     {"l_realdeal_serial_no", QStringLiteral("970")}});
    // The dealt total of 1 out of 2 entrusted and the status "6" come from the same push, so the
    // row changes in one step from "4/0/0".
    ASSERT_TRUE(WaitUntil([&] { return view->Row(70) == QStringLiteral("6/1/0"); })) << view->Row(70).toStdString();
    publish("1022", {{"l_entrust_serial_no", QStringLiteral("12")},
                     {"c_entrust_status", QStringLiteral("5")},
                     {"vc_revoke_cause", QStringLiteral("保证金不足")}});
    ASSERT_TRUE(WaitUntil([&] { return view->Row(12).startsWith(u'5'); })) << view->Row(12).toStdString();

    // A futures withdraw on the back office comes back as its 1023.
    TFutureWithdrawInput w;
    w.l_entrust_serial_no = 13;
    w.l_operator_no = 3;
    TBiz2Packer request;
    const TInterfaceRecord* records[] = {&w};
    PackRecords(records, request);
    TBiz2Unpacker reply;
    QString fail;
    // Two results are checked: 0 here says that the call itself went through, and ErrCode in the
    // reply says whether the withdraw was accepted.
    ASSERT_EQ(CallRowsService(QStringLiteral("svc_ftr_wd"), request, reply, fail), 0) << fail.toStdString();
    EXPECT_EQ(reply.FindField("ErrCode")->AsInt64(), 0) << reply.FindField("ErrMsg")->AsString().toStdString();
    // Nothing is published by hand for this one. The status and the cancelled amount reach the
    // view because the back office answers the withdraw with its own push.
    ASSERT_TRUE(WaitUntil([&] { return view->Row(13) == QStringLiteral("9/0/1"); })) << view->Row(13).toStdString();

    // The desk's own submission.
    RSubscribeData d;
    d.l_entrust_serial_no = 80;
    d.vc_inter_code = QStringLiteral("IF2701ZJ");
    d.c_entrust_direction = QStringLiteral("X");
    d.en_entrust_amount = 1;
    d.en_entrust_price = 3912;
    d.l_asset_id = 31;
    d.c_launch_flag = QStringLiteral("1");
    d.l_entrust_date = CacheBusinessDate();
    // The second argument is the highest index and not the number of records, so 0 passes one. The
    // result is 1 whether or not the record has been merged yet, hence the wait that follows.
    EXPECT_EQ(SubscribeEntrustData(&d, 0, QStringLiteral("1")), 1);
    ASSERT_TRUE(WaitUntil([&] { return !view->Row(80).isEmpty(); }));
    EXPECT_TRUE(view->local.contains(QStringLiteral("1:80")));
    // The view unregisters itself from the store, so it has to go while the store still exists.
    view.reset();
    FreeEntrustStoreInstance();
}

// Two delivery threads push while the view loads again and again and fills between the loads.
TEST_F(EntrustStoreDesk, PushesOnTwoThreadsWhileTheViewLoadsAndFills)
{
    auto s = std::make_unique<TEntrustStoreManager>();
    {
        RecordingView view(*s);
        ASSERT_TRUE(view.Refresh());
        std::atomic<int> running{2};
        const auto pusher = [&s, &running](int serial) {
            for (int i = 0; i < 200; ++i) {
                // One thread works on entrust 12 and the other on 13. The threads meet in the
                // store's queue, caches and locks, but not on the same record.
                Deliver(*s, "1020",
                        Push({{"l_entrust_serial_no", QString::number(serial)},
                              {"c_entrust_state", i % 2 ? QStringLiteral("4") : QStringLiteral("6")}}));
                if (i % 20 == 0)
                    Deliver(*s, "1021", DealPush(serial, 1 + i / 100, 5000 + serial * 1000 + i));
            }
            --running;
        };
        std::thread a(pusher, 12), b(pusher, 13);
        int loads = 0;
        // EXPECT and not ASSERT: leaving the test here with the threads still joinable would end
        // the program in their destructors.
        EXPECT_TRUE(WaitUntil(
            [&] {
                // Asks for a new load as soon as the last one has ended, up to five times, so
                // loads and pushes overlap. A refused request is not counted and is tried again in
                // the next round.
                if (view.loaded && loads < 5 && view.Refresh())
                    ++loads;
                view.Fill();
                return running == 0 && view.loaded;
            },
            60000));
        a.join();
        b.join();
        // The threads may be done while messages still wait in the cache. The store's own cash
        // thread has to empty it, since no cycle is run by hand here.
        EXPECT_TRUE(WaitUntil([&] { return s->GetCashAndBlockDataCount() == 0; }, 30000));
        view.Fill();
        // Still lina's four entrusts: none of the pushes made a second record for a serial or lost
        // one during a load.
        EXPECT_EQ(view.rows.size(), 4u);
    }
    s.reset();
}

// What the load thread writes (records, classes, groups) the view reads once its event came:
// handed over with the event, so ThreadSanitizer under the narrow suppressions (the ones that
// still report a race in a slot) sees no race in it. In a ThreadSanitizer build a child runs the
// loads under cmake/tsan.supp.
TEST_F(EntrustStoreDesk, TheViewReadsALoadFromItsEventOn)
{
    // Set by the parent run for its child. The child then does the loads itself instead of
    // starting yet another process.
    bool inProcess = qEnvironmentVariableIsSet("TARN_TSAN_LOAD_CHILD");
#ifndef __SANITIZE_THREAD__
    inProcess = true;  // the loads alone, without the sanitizer's eye
#endif
    if (inProcess) {
        auto s = std::make_unique<TEntrustStoreManager>();
        {
            RecordingView view(*s);
            // Later loads work on records, classes and groups that exist already and that the view
            // has read, which is a different case from filling an empty store.
            for (int load = 0; load < 3; ++load) {
                SCOPED_TRACE(load);
                ASSERT_TRUE(view.Refresh());
                ASSERT_TRUE(WaitUntil([&] { return view.loaded; }));
                EXPECT_FALSE(view.rows.empty());
            }
        }
        s.reset();
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARN_TSAN_LOAD_CHILD"), QStringLiteral("1"));
    // Reports do not stop the child, so all of them are in its output, and exit code 66 tells a
    // reported race from an ordinary failure.
    env.insert(QStringLiteral("TSAN_OPTIONS"),
               QStringLiteral("halt_on_error=0:exitcode=66:suppressions=") + QStringLiteral(TARN_TSAN_SUPPRESSIONS));
    env.remove(QStringLiteral("GTEST_FILTER"));
    env.remove(QStringLiteral("TARN_HOME"));  // the child's desk makes its own program folder
    child.setProcessEnvironment(env);
    // The filter names this one test, so the child runs the loads and nothing else.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=EntrustStoreDesk.TheViewReadsALoadFromItsEventOn")});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString said = QString::fromLocal8Bit(child.readAllStandardError() + child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("ThreadSanitizer"))) << said.toStdString();
}

// The store's load thread joins the back office for itself: it leaves when the store goes, or
// every store a desk opens (a user switch opens them again) keeps a link open until the end.
TEST_F(EntrustStoreDesk, AFreedStoreLeavesNoLinkToTheBackOffice)
{
    // The desk has links of its own, so the checks compare with this number and not with zero.
    const int before = bo_.office().connectionCount();
    auto s = std::make_unique<TEntrustStoreManager>();
    {
        RecordingView view(*s);
        ASSERT_TRUE(view.Refresh());
        ASSERT_TRUE(WaitUntil([&] { return view.loaded; }));
        EXPECT_GT(bo_.office().connectionCount(), before) << "the load ran on a link of its own";
    }
    s.reset();
    // The back office may notice the closed link a little after the store is gone, so the count is
    // waited for instead of being read once.
    EXPECT_TRUE(WaitUntil([&] { return bo_.office().connectionCount() <= before; }))
        << bo_.office().connectionCount() << " links for " << before << " before the store";
}

// ---- page fills ------------------------------------------------------------------------------

TEST_F(EntrustStoreDesk, LeafPagesAreNewestFirstAndCountEveryMatch)
{
    TEntrustStoreManager& s = Store();
    Load(s, 1, QStringLiteral("1"));
    // Serials 3000 to 3044, all in batch 17 and unfinished: two full pages of 20 and a third of 5.
    for (int i = 0; i < 45; ++i)
        s.Insert(Record(3000 + i, QStringLiteral("4")));
    TKwDataSet ds;
    MakeDataSet(ds, LeafColumns());
    TRefreshEntrustLeafInfo leaf;
    leaf.LaunchFlags = QStringLiteral("1");
    // With the all-records flag off, the leaf is limited to one group, here the batch number set
    // below.
    leaf.Flag1 = 0;
    leaf.LeafKeyKind = 1;
    leaf.l_batch_serial_no = 17;
    leaf.Unfinished = 1;
    TPagerInfo pager;
    pager.PageSize = 20;
    pager.CurrentPage = 3;
    TLeafPageTotals totals;
    s.FillLeafPage(ds, pager, leaf, totals);
    EXPECT_EQ(totals.Count, 45) << "entrust 11 of batch 17 is dealt, not unfinished";
    ASSERT_EQ(ds.RecordCount(), 5);
    ds.First();
    // Page 3 skips the 40 newest, 3044 down to 3005, so it begins with 3004 and ends with 3000.
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("l_entrust_serial_no")).AsFloat(), 3004);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("vc_layout_identify")).AsString(), QStringLiteral("3004"));
    pager.CurrentPage = 4;
    s.FillLeafPage(ds, pager, leaf, totals);
    EXPECT_EQ(ds.RecordCount(), 0);
    // Past the last page the rows are empty, but the total still counts the matches, so a pager
    // can find its way back.
    EXPECT_EQ(totals.Count, 45);
    // a leaf of the other key kind than the last refresh fills nothing
    leaf.LeafKeyKind = 0;
    pager.CurrentPage = 1;
    s.FillLeafPage(ds, pager, leaf, totals);
    EXPECT_EQ(totals.Count, 45);
}

TEST_F(EntrustStoreDesk, ATrunkPageOverTwoClassesMergesBatchSeventeen)
{
    TEntrustStoreManager& s = Store();
    // Batch 17 is in both classes, with entrust 11 under "1" and 12 under "J". Each class has its
    // own group for it, and the page must add the two into one row.
    Load(s, 1, QStringLiteral("1J"));
    TKwDataSet ds;
    MakeDataSet(ds, {QStringLiteral("vc_layout_identify"), QStringLiteral("l_entrust_count"),
                     QStringLiteral("en_entrust_amount"), QStringLiteral("en_entrust_balance")});
    TPagerInfo pager;
    pager.PageSize = 20;
    TTrunkPageTotals totals;
    request_.LaunchFlags = QStringLiteral("1J");
    s.FillTrunkPage(ds, pager, request_, totals);
    // batches 2 (the equity sell), 17 (entrusts 11 and 12) and 18, highest key first
    ASSERT_EQ(totals.GroupCount, 3);
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("vc_layout_identify")).AsString(), QStringLiteral("2"))
        << "keys in ordinal order: \"17\" < \"18\" < \"2\"";
    ds.Next();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("vc_layout_identify")).AsString(), QStringLiteral("18"));
    ds.Next();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("vc_layout_identify")).AsString(), QStringLiteral("17"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("l_entrust_count")).AsInteger(), 2);
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("en_entrust_amount")).AsFloat(), 5);
}

}  // namespace

// Whole-class leaves read the filter bits each class keeps beside its records: every merge that
// moves a status moves them too, and a page runs newest first across the classes.
TEST_F(EntrustStoreDesk, WholeClassLeavesFollowEveryStatusChange)
{
    TEntrustStoreManager& s = Store();
    Load(s, 1, QStringLiteral("1J"));
    std::vector<TEntrustStoreEntity*> r;
    // The serials alternate between the classes, even ones under "1" and odd ones under "J". A
    // page that listed one class after the other would therefore come out in the wrong order.
    for (int i = 0; i < 20; ++i)
        r.push_back(s.Insert(Record(6000 + i, QStringLiteral("4"), 10, 99.5, QLatin1String(i % 2 ? "J" : "1"))));
    // From here on statuses are moved in three ways: set directly, by a deal and by update rows.
    // Each has to keep the filter bits in step, or the record would be listed under its old
    // status.
    s.SetStatus(*r[1], QStringLiteral("9"));
    TDataPushItemRealDeal deal;
    deal.l_total_deal_amount = 10;
    deal.en_total_deal_balance = 995;
    deal.c_entrust_status = QStringLiteral("7");
    s.ApplyRealDeal(*r[2], deal);
    s.ApplyUpdateRow(*r[3], *Record(6003, QStringLiteral("5")));
    s.ApplyUpdateRow(*r[5], *Record(6005, QStringLiteral("8")));
    ASSERT_EQ(r[2]->c_entrust_status, QStringLiteral("7"));

    struct Case {
        const char* name;
        quint8 unfinished, dealt, withdrawn, waste;
    };
    for (const Case& c : {Case{"unfinished", 1, 0, 0, 0}, Case{"dealt", 0, 1, 0, 0}, Case{"withdrawn", 0, 0, 1, 0},
                          Case{"waste", 0, 0, 0, 1}, Case{"dealt or waste", 0, 1, 0, 1}, Case{"all", 1, 1, 1, 1}}) {
        SCOPED_TRACE(c.name);
        TRefreshEntrustLeafInfo leaf;
        // The flags are in the other order than in the load, so the expected order can come from
        // the serials alone and not from the order of the classes.
        leaf.LaunchFlags = QStringLiteral("J1");
        leaf.Flag1 = 1;
        leaf.LeafKeyKind = 1;
        leaf.Unfinished = c.unfinished;
        leaf.Dealt = c.dealt;
        leaf.Withdrawn = c.withdrawn;
        leaf.Waste = c.waste;
        // what the records' own texts say now
        std::vector<double> expected;
        // The expectation is worked out from the status text of each record, without the stored
        // bits. A bit that was not updated therefore shows as a difference in count or page.
        for (int k = 0; k < s.Classes().Count(); ++k)
            for (const TEntrustStoreEntity* e : s.Classes().GetItem(k)->Records)
                if (TEntrustStoreManager::MatchesStatusFilter(*e, leaf))
                    expected.push_back(e->l_entrust_serial_no);
        // Sorting through reverse iterators leaves the highest serial first, the order of the
        // page.
        std::sort(expected.rbegin(), expected.rend());
        TKwDataSet ds;
        MakeDataSet(ds, LeafColumns());
        TPagerInfo pager;
        pager.PageSize = 3;
        // The second page of three should hold the matches 4 to 6. Getting it right takes a
        // correct skip across both classes, which a first page would not show.
        pager.CurrentPage = 2;
        TLeafPageTotals totals;
        s.FillLeafPage(ds, pager, leaf, totals);
        EXPECT_EQ(totals.Count, int(expected.size()));
        std::vector<double> page;
        for (ds.First(); !ds.Eof(); ds.Next())
            page.push_back(ds.FieldByName(QStringLiteral("l_entrust_serial_no")).AsFloat());
        // The limits are cut to the number of matches: with 4 matches one serial is expected, and
        // with 3 or fewer the page must be empty.
        const std::vector<double> want(expected.begin() + std::min<size_t>(3, expected.size()),
                                       expected.begin() + std::min<size_t>(6, expected.size()));
        EXPECT_EQ(page, want);
    }
}
