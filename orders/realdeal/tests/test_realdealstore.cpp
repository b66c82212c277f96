// The real-deal store against the demo back office: zhangwei's paged loads, the day file,
// pushes during and after loads, the burst rule, the groups and classes, and the pages.
#include "orders/realdeal/realdealstoremanager.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "backoffice/core/serviceregistry.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/pushinterface.h"
#include "framework/data/middleware/layouts/realdealdaqinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "orders/services/store/datapushpublic.h"
#include "testing/testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <atomic>
#include <latch>
#include <thread>
#include <optional>
#include <tuple>

using namespace orders;

namespace {

// A pushed deal as the matcher publishes it.
pushes::TPUSH_REALDEAL PushRow(int serial, const QString& flag, const QString& interCode = QStringLiteral("600000SS"),
                               const QString& direction = QStringLiteral("1"), int entrust = 0, int amount = 100,
                               double price = 10)
{
    pushes::TPUSH_REALDEAL r;
    r.l_date = CacheBusinessDate();
    r.l_realdeal_serial_no = serial;
    // Without an entrust number the deal takes its own serial, so pushed rows fall into separate
    // entrusts unless a test puts them together.
    r.l_entrust_serial_no = entrust ? entrust : serial;
    r.vc_inter_code = interCode;
    r.c_entrust_direction = direction;
    r.l_fund_id = 1;
    r.l_asset_id = 11;
    r.l_deal_amount = amount;
    r.en_deal_price = price;
    r.c_launch_flag = flag;
    r.en_fee_total = 1;
    return r;
}

QByteArray PushBody(const std::vector<pushes::TPUSH_REALDEAL>& rows)
{
    TBiz2Packer out;
    out.BeginPack();
    PackObjectRows(&out, std::span<const pushes::TPUSH_REALDEAL>(rows), 4);
    out.EndPack();
    return out.GetBytes();
}

// Fixture that runs one store against the demo back office, with a scratch program folder for its
// day file and a clock the test moves by hand. Tests put rows into trealdeal with Deals or Db,
// call Load to fetch them, and call Push to hand the store a message as a subscription would.
class RealDealDesk : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        RefreshMemStore(QStringLiteral("tfundinfo,tasset,tcurrency,tstockinfo,tmarketinfo,tfuturesinfo"));
        dir_.emplace();
        // The metadata manager is shared by the whole process, so initialisation dates left by an
        // earlier test are cleared before a store can compare against them.
        MetadataManager().Reset();
    }
    void TearDown() override
    {
        // The store goes first because its end writes the day file, and for that the program
        // folder and the office session must still be there.
        store_.reset();
        MetadataManager().Reset();
        dir_.reset();
        OrderDesk::TearDown();
    }
    // Replaces the fixture's store, so a reference from an earlier call is dead once this returns.
    TRealDealStoreManager& Store()
    {
        TRealDealStoreManager::Options o;
        o.Clock = [this] { return now_.load(); };
        // The old store must finish before the new one is built. Assigning straight from
        // make_unique would construct the new store while the old one was still alive and had not
        // yet saved its file.
        store_.reset();
        store_ = std::make_unique<TRealDealStoreManager>(o);
        // The hook is set after construction, so lines traced by the constructor are not caught.
        // trace_ is not emptied here and runs on across the stores of one test.
        store_->TraceHook = [this](const QString& line) {
            // Loads run on a thread of the store's own, so lines can arrive while the test thread
            // is reading the list.
            std::lock_guard g(traceMutex_);
            trace_ << line;
        };
        return *store_;
    }
    // Waits, serving the main thread's events, until the store's load has ended.
    static bool WaitIdle(TRealDealStoreManager& s, int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        // Events are served in short slices and the loop polls Busy, so a load that hangs ends in
        // false after ms instead of blocking the run.
        while (s.Busy() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !s.Busy();
    }
    void Load(TRealDealStoreManager& s, int type = 0, const QString& flags = QStringLiteral("134D"))
    {
        // The request stays in request_ after the load, and later page fills use it with whatever
        // fields the test has changed since.
        request_.GroupType = type;
        request_.LaunchFlags = flags;
        // A failed ASSERT leaves this helper and not the calling test, which goes on to its next
        // line.
        ASSERT_TRUE(s.RefreshData(nullptr, &request_));
        ASSERT_TRUE(WaitIdle(s));
    }
    void Db(const QString& sql) { bo_.office().database().exec(sql); }
    // zhangwei's deals of today: n of them from serial 20001, flags "1" and "3" by turns,
    // in three securities and one entrust for every two deals.
    void Deals(int n)
    {
        Db(QStringLiteral("delete from trealdeal where l_operator_no = 2"));
        // The recursive query yields its first row before it tests the limit, so a count of zero
        // would still insert deal 20001.
        if (n == 0)
            return;
        // With n = 3 the rows are 20001 (600036SS, flag 3, entrust 30000), 20002 (000001SZ, flag
        // 1, entrust 30001) and 20003 (600000SS, flag 3, entrust 30001). The halving is a
        // whole-number division, so the first deal stands alone and the pairs start at the second.
        // The highest serial is 20000 + n, which the load tests expect as CurrentIdentify.
        Db(QStringLiteral("with recursive k(i) as (select 1 union all select i + 1 from k where i < %1) "
                          "insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                          "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_entrust_serial_no, l_asset_id, "
                          "c_launch_flag, l_operator_no, en_fee_total) select 20000 + i, 1, 111, case i % 3 when 0 then "
                          "'600000SS' when 1 then '600036SS' else '000001SZ' end, '1', 100, 10, %2, 93000, 30000 + i / 2, "
                          "11, case i % 2 when 0 then '1' else '3' end, 2, 1 from k")
               .arg(n)
               .arg(CacheBusinessDate()));
    }
    void Push(TRealDealStoreManager& s, const std::vector<pushes::TPUSH_REALDEAL>& rows,
              const QString& type = QStringLiteral("1003"))
    {
        // The bytes stay in a local of their own, because the unpacker is opened on a bare pointer
        // into them and is read during SubscribeReceive.
        const QByteArray body = PushBody(rows);
        TBiz2Unpacker in;
        in.Open(body.constData(), body.size());
        s.SubscribeReceive(type, QStringLiteral("l_operator_no=2"), &in);
    }
    QStringList Trace()
    {
        // The list is copied under the lock, so the caller can search it while the store goes on
        // tracing.
        std::lock_guard g(traceMutex_);
        return trace_;
    }
    // Reads one field down the rows in their present order and leaves the cursor at the end of the
    // set.
    static QStringList Serials(TKwDataSet& ds, const char* field)
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QLatin1String(field)).AsString();
        return out;
    }
    static void TrunkSet(TKwDataSet& ds)
    {
        for (const char* f : {"vc_inter_code", "vc_report_code", "vc_stock_name", "c_entrust_direction",
                              "vc_entrust_direction_name", "vc_layout_identify", "l_entrust_serial_no"})
            ds.AddFieldDef(QLatin1String(f), kwfield::ftString, 40);
        // The trunk's balance field is spelled en_deal_blance, while the leaf set has
        // en_deal_balance. Code that reads a set must use that set's own spelling.
        for (const char* f : {"en_deal_amount", "en_deal_blance", "en_deal_price"})
            ds.AddFieldDef(QLatin1String(f), kwfield::ftFloat);
        ds.AddFieldDef(QStringLiteral("l_realdeal_count"), kwfield::ftInteger);
        ds.CreateDataSet();
    }
    static void LeafSet(TKwDataSet& ds)
    {
        for (const char* f : {"vc_inter_code", "c_launch_flag", "vc_layout_identify"})
            ds.AddFieldDef(QLatin1String(f), kwfield::ftString, 40);
        for (const char* f : {"l_realdeal_serial_no", "en_deal_balance"})
            ds.AddFieldDef(QLatin1String(f), kwfield::ftFloat);
        ds.CreateDataSet();
    }

    // Atomic because the store may read the clock from its load thread while a test moves it; one
    // test also moves it from inside a service handler.
    std::atomic<qint64> now_{100000};
    TRefreshRealDealInfo request_;
    // Optional, so that SetUp and TearDown decide when the folder comes and goes relative to the
    // store.
    std::optional<testing_support::ScopedProgramDir> dir_;
    std::unique_ptr<TRealDealStoreManager> store_;
    std::mutex traceMutex_;
    QStringList trace_;
};

// ---- records, groups, classes ---------------------------------------------------------------

TEST_F(RealDealDesk, DerivedValuesOfADeal)
{
    struct Case {
        const char* name;
        const char* interCode;
        const char* direction;
        double amount, price, fees;
        const char* stockType;
        double clear, cost;
    };
    const double multiplier = RealDealMultiplier(QStringLiteral("IF2701ZJ"));
    // With a multiplier of 1 the stock type W case could not tell a division by the multiplier
    // from none at all.
    ASSERT_GT(multiplier, 1) << "the demo contract carries its multiplier";
    // The buy is 100 * 10 + 5 = 1005, or 10.05 a share, and the sell is 1000 - 5 = 995, or 9.95.
    // With no amount the fees alone make up the clearing balance, and the cost price is 0 instead
    // of a division by zero. For type W the multiplier cancels out and leaves the quoted price of
    // 10.
    const Case cases[] = {
        {"a buy adds its fees", "600000SS", "1", 100, 10, 5, "0", 1005, 10.05},
        {"a sell takes them off", "600000SS", "2", 100, 10, 5, "0", 995, 9.95},
        {"no amount, no cost price", "600000SS", "1", 0, 10, 5, "0", 5, 0},
        {"stock type W divides by the multiplier", "IF2701ZJ", "V", 2, 10, 0, "W", 20 * multiplier,
         20 * multiplier / (multiplier * 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRealDealStoreEntity d;
        d.vc_inter_code = QLatin1String(c.interCode);
        d.c_entrust_direction = QLatin1String(c.direction);
        d.l_deal_amount = c.amount;
        d.en_deal_price = c.price;
        d.en_fee_total = c.fees;
        d.l_asset_id = 11;
        // The deal balance is not set by the test, so amount times price, and the multiplier for a
        // contract, have to come out of these two calls, made in this order.
        d.Derive(TRealDealStoreEntity::TSource::Server);
        d.CalcDerivedValues(QLatin1String(c.stockType));
        EXPECT_NEAR(d.en_clear_balance, c.clear, 1e-6);
        EXPECT_NEAR(d.en_cost_price, c.cost, 1e-6);
    }
}

TEST_F(RealDealDesk, AGroupRemovesOnlyItsLastMember)
{
    // The group is given pointers to these two deals, so they are declared before it and outlive
    // it.
    TRealDealStoreEntity a, b;
    a.vc_inter_code = b.vc_inter_code = QStringLiteral("600000SS");
    a.l_deal_amount = 100;
    a.en_deal_balance = 1000;
    b.l_deal_amount = 300;
    b.en_deal_balance = 3300;
    TRealDealGroupInterCodeEntDir g;
    g.InitFrom(a);
    // RemoveEntity answers 0 when it removed the deal, -1 for an empty group and -2 for a deal
    // that is not the last. AddEntity answers the index the deal was given.
    EXPECT_EQ(g.RemoveEntity(&a), -1) << "empty";
    EXPECT_EQ(g.AddEntity(&a), 0);
    EXPECT_EQ(g.AddEntity(&b), 1);
    // The price is weighted by amount: 4300 / 400 = 10.75, not the 10.5 halfway between the deals'
    // 10 and 11.
    EXPECT_NEAR(g.en_deal_price, 4300.0 / 400, 1e-9);
    EXPECT_EQ(g.RemoveEntity(&a), -2) << "not the last member";
    EXPECT_EQ(g.GetCount(), 2);
    EXPECT_EQ(g.RemoveEntity(&b), 0);
    EXPECT_EQ(g.GetCount(), 1);
    EXPECT_NEAR(g.en_deal_amount, 100, 1e-9);
    // Neither deal has a price set, so the 10 can only come from the remaining totals, 1000 / 100.
    EXPECT_NEAR(g.en_deal_price, 10, 1e-9);
}

TEST_F(RealDealDesk, ClassLookupIgnoresCaseBelowNineClassesOnly)
{
    TRealDealClassListLaunchFlag few;
    // The flags are asked for out of order, so the order checked below is the list's own and not
    // that of the calls.
    for (const char* f : {"3", "A", "1"})
        few.Obtain(QLatin1String(f));
    EXPECT_EQ(few.At(0)->LaunchFlag, QStringLiteral("1")) << "kept in flag order";
    EXPECT_EQ(few.At(2)->LaunchFlag, QStringLiteral("A"));
    EXPECT_NE(few.Find(QStringLiteral("a")), nullptr);
    EXPECT_EQ(few.At(3), nullptr);
    TRealDealClassListLaunchFlag many;
    // The ninth class takes the list over the limit, after which a flag has to match in case as
    // well.
    for (const char* f : {"1", "2", "3", "4", "5", "6", "7", "8", "A"})
        many.Obtain(QLatin1String(f));
    EXPECT_EQ(many.Find(QStringLiteral("a")), nullptr);
    EXPECT_NE(many.Find(QStringLiteral("A")), nullptr);
}

// ---- loads ---------------------------------------------------------------------------------

TEST_F(RealDealDesk, LoadsTheDayInPagesAndKeepsItInTheDayFile)
{
    struct Case {
        int deals, pages;
    };
    // The page counts fit deals / 500 + 1. A full page does not tell whether it was the last, so
    // 500 deals cost a second, empty fetch, and 1001 take pages of 500, 500 and 1.
    for (const Case c : {Case{0, 1}, Case{499, 1}, Case{500, 2}, Case{1001, 3}}) {
        SCOPED_TRACE(c.deals);
        // The store has to end before the folder is removed, since its end would otherwise write
        // the previous case's day file back.
        store_.reset();
        MetadataManager().Reset();
        QDir(dir_->path() + QStringLiteral("/UserData")).removeRecursively();
        Deals(c.deals);
        TRealDealStoreManager& s = Store();
        Load(s);
        EXPECT_EQ(s.Count(), c.deals);
        EXPECT_EQ(s.LoadPages(), c.pages);
        EXPECT_EQ(s.LoadedCount(), c.deals);
        // CurrentIdentify is the highest serial held, and 0 for an empty day.
        EXPECT_DOUBLE_EQ(s.CurrentIdentify(), c.deals ? 20000 + c.deals : 0);
        if (c.deals > 0) {
            const TRealDealStoreEntity* last = s.Deal(c.deals - 1);
            EXPECT_EQ(last->vc_stock_name.isEmpty(), false) << "named from the cache";
            EXPECT_EQ(last->l_fund_id, 1);
        }
        // a restarted desk takes the day from its file and asks only for what came after
        Store();
        // Replacing the store made the first one save its file. From here on s refers to a
        // destroyed store and must not be used.
        TRealDealStoreManager& again = *store_;
        Load(again);
        EXPECT_EQ(again.Count(), c.deals);
        // One page is enough even for 1001 deals, because the request starts after the last serial
        // from the file and finds nothing newer.
        EXPECT_EQ(again.LoadPages(), 1);
        // The trace still holds the lines of earlier cases, so the count and serial in the text
        // are what tie it to this one.
        EXPECT_TRUE(
            Trace().contains(QStringLiteral("TRealDealStoreManager.LoadDataFromLocal End: Count: %1, CurrentIdentify: %2")
                                 .arg(c.deals)
                                 .arg(c.deals ? 20000 + c.deals : 0)));
    }
}

TEST_F(RealDealDesk, AnotherOperatorNamedIsRefused)
{
    TDaqRealDealInput input;
    input.l_operator_no = 3;
    TRealDealRows rows;
    // A refusal gives -3 and leaves the rows empty, while the operator's own number is accepted
    // with 0.
    EXPECT_EQ(TDaqRealDealService::LoadRealDeals(rows, input), -3);
    EXPECT_TRUE(rows.empty());
    input.l_operator_no = 2;
    EXPECT_EQ(TDaqRealDealService::LoadRealDeals(rows, input), 0);
    EXPECT_FALSE(rows.empty()) << "the demo day's deals";
}

TEST_F(RealDealDesk, AFileOfOnlyOtherUnitsAndDaysLoadsNothingOfThem)
{
    Deals(0);
    TRealDealStoreManager& s = Store();
    TDataStoreEntityList list;
    // Only the first deal has both a listed unit and today's date. The check is on what comes back
    // after saving and loading, whichever of the two steps does the filtering.
    for (const auto& [serial, unit, date] :
         {std::tuple{1, 11, CacheBusinessDate()}, std::tuple{2, 1, CacheBusinessDate()}, std::tuple{3, 21, 20200102}}) {
        auto d = std::make_unique<TRealDealStoreEntity>();
        d->l_realdeal_serial_no = serial;
        d->l_asset_id = unit;
        d->l_date = date;
        d->c_launch_flag = QStringLiteral("1");
        list.push_back(std::move(d));
    }
    s.LocalService().SaveEntities(list, 10);
    TDataStoreEntityList back;
    s.LocalService().LoadEntities(back);
    ASSERT_EQ(back.size(), 1u) << "unit 1 is not listed though \"1\" is part of \"11\"; another day is skipped";
    EXPECT_DOUBLE_EQ(back.front()->GetKeyValue(), 1);
}

// A deal's balance and clearing balance come back from the day file to the cent, beyond ten
// million too (such a deal once stopped the file being written).
TEST_F(RealDealDesk, TheDayFileKeepsADealsBalancesToTheCent)
{
    Deals(0);
    TRealDealStoreManager& s = Store();
    // The largest value is near the limit of a double, where neighbouring numbers lie about 0.016
    // apart. The tolerance of 0.001 below is therefore met only if exactly the same number comes
    // back.
    const double balances[] = {1234.56, 0.01, 7850.5, 12345678901.23, 98765432109876.54};
    TDataStoreEntityList list;
    int serial = 0;
    for (double b : balances) {
        auto d = std::make_unique<TRealDealStoreEntity>();
        d->l_realdeal_serial_no = ++serial;
        d->l_asset_id = 11;
        d->l_date = CacheBusinessDate();
        d->c_launch_flag = QStringLiteral("1");
        d->en_deal_balance = b;
        d->en_clear_balance = b + 5.25;
        list.push_back(std::move(d));
    }
    s.LocalService().SaveEntities(list, serial);
    TDataStoreEntityList back;
    s.LocalService().LoadEntities(back);
    ASSERT_EQ(back.size(), std::size(balances));
    for (const auto& e : back) {
        const auto* d = static_cast<const TRealDealStoreEntity*>(e.get());
        SCOPED_TRACE(d->l_realdeal_serial_no);
        // Serials run from 1 in the order of the array, so a deal finds its expected balance
        // without relying on the order of loading.
        const double want = balances[size_t(d->l_realdeal_serial_no - 1)];
        EXPECT_NEAR(d->en_deal_balance, want, 0.001);
        EXPECT_NEAR(d->en_clear_balance, want + 5.25, 0.001);
    }
}

TEST_F(RealDealDesk, ABrokenDayFileGoesAsideAndTheServerFillsTheDay)
{
    Deals(7);
    const QString folder = CashDataFolder(QStringLiteral("2"), CacheBusinessDate());
    // The bad file must be in place before the store exists, so that its first load meets it.
    QDir().mkpath(folder);
    {
        QFile f(folder + QStringLiteral("realdeal.kwd"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a table at all");
    }
    TRealDealStoreManager& s = Store();
    Load(s);
    EXPECT_EQ(s.Count(), 7);
    // The full set of fields shows that the local table was set up again and not left in the state
    // of the unreadable file.
    EXPECT_EQ(s.LocalService().Table().FieldCount(), 35);
}

// A desk's stores prepare their day each on its own load thread, all against the one
// process-wide file of initialisation dates: started together, none sees another's half-opened
// file.
TEST_F(RealDealDesk, StoresOnTheirOwnThreadsPrepareTheDayFileTogether)
{
    TRealDealStoreManager::Options o;
    // The store's own threads stay off, so InitStore runs just on the threads started below.
    o.StartThreads = false;
    std::vector<std::unique_ptr<TRealDealStoreManager>> stores;
    for (int i = 0; i < 3; ++i)
        stores.push_back(std::make_unique<TRealDealStoreManager>(o));
    // A clash between threads shows up only now and then, hence many rounds, each starting without
    // the file.
    for (int round = 0; round < 20; ++round) {
        // The path is taken before Reset, while the manager still holds the one used in the round
        // before. It can be empty when no file has been opened yet.
        const QString file = MetadataManager().FilePath();
        MetadataManager().Reset();
        if (!file.isEmpty())
            QFile::remove(file);
        // One count for each store: no thread gets past the latch until the others have reached
        // it, which makes the InitStore calls overlap.
        std::latch go(int(stores.size()));
        std::vector<std::thread> threads;
        for (auto& s : stores)
            threads.emplace_back([&go, store = s.get()] {
                // as a load thread: a middleware context of its own
                QString fail;
                // Done before the latch, so that differing set-up times do not spread out the
                // start.
                TuxedoInitFromEnv(fail);
                go.arrive_and_wait();
                store->InitStore();
            });
        // The threads are joined before the first ASSERT, because returning with a joinable
        // std::thread ends the process, and the latch they refer to is a local.
        for (std::thread& t : threads)
            t.join();
        ASSERT_TRUE(MetadataManager().Prepared()) << "round " << round;
        EXPECT_FALSE(MetadataManager().GetItemsOfType(2).empty()) << "round " << round;
    }
}

TEST_F(RealDealDesk, OperatorDayAndFundDateChangesEmptyTheStore)
{
    Deals(7);
    TRealDealStoreManager& s = Store();
    Load(s);
    ASSERT_EQ(s.Count(), 7);
    // as though the store last loaded on an earlier day
    s.LocalService().SetBusinessDate(20200102);
    // Both the table's date and the manager's are set back, so that store and metadata agree on
    // the earlier day.
    MetadataManager().RealDealStoreDate = 20200102;
    s.InitStore();
    // InitStore alone empties the store. The deals are back only after the next Load.
    EXPECT_EQ(s.Count(), 0);
    EXPECT_DOUBLE_EQ(s.CurrentIdentify(), 0);
    Load(s);
    EXPECT_EQ(s.Count(), 7);
    // a fund initialised again
    std::vector<TDataStoreLocalMetadataItem*> items = MetadataManager().GetItemsOfType(2);
    ASSERT_FALSE(items.empty());
    // The item is changed in place through the manager's pointer, so the date it remembers no
    // longer matches the fund's and the store has to drop its deals.
    items.front()->l_init_date = 19990101;
    s.InitStore();
    EXPECT_EQ(s.Count(), 0);
    Load(s);
    // The first InitStore took over the fund's present date, so a second one finds no difference
    // and keeps the deals.
    s.InitStore();
    EXPECT_EQ(s.Count(), 7) << "only once";
    // lina logs in on the same desk
    ActAs(QStringLiteral("3"));
    // The same store is kept on purpose: the load itself has to notice the new operator, drop
    // zhangwei's deals and move to another day file.
    Load(s);
    EXPECT_EQ(s.OperatorNo(), QStringLiteral("3"));
    // The expected number is counted in the database, so the test does not depend on how many
    // deals the demo data gives lina.
    const int lina = bo_.office()
                         .database()
                         .scalar(
                             QStringLiteral("select count(*) from trealdeal where l_operator_no = 3 and l_deal_date = %1")
                                 .arg(CacheBusinessDate()))
                         .toInt();
    EXPECT_EQ(s.Count(), lina);
    EXPECT_EQ(s.LocalService().FilePath(),
              CashDataFolder(QStringLiteral("3"), CacheBusinessDate()) + QStringLiteral("realdeal.kwd"));
}

// ---- pushes --------------------------------------------------------------------------------

TEST_F(RealDealDesk, APushDuringALoadIsDroppedAndTheServerBringsTheDeal)
{
    // 600 deals take two pages, so the load is still under way when the first page's handler
    // pushes.
    Deals(600);
    TRealDealStoreManager& s = Store();
    // the deal is pushed while the first page is read
    ServiceHandler load = bo_.office().services().find(QStringLiteral("svc_daq_realdeal"));
    int pages = 0;
    // The wrapper refers to locals of this test, which is why the original handler is put back
    // right after the load.
    bo_.office().services().add(QStringLiteral("svc_daq_realdeal"), [&](const ServiceRequest& r) {
        if (++pages == 1) {
            // The handler is not on the test's thread, so the insert takes the database lock. It
            // is released before Push, so the store is not entered with the database held.
            auto guard = bo_.office().database().lock();
            Db(QStringLiteral("insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                              "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_asset_id, c_launch_flag, "
                              "l_operator_no) values (29999, 1, 111, '600000SS', '1', 100, 10, %1, 150000, 11, '1', 2)")
                   .arg(CacheBusinessDate()));
            guard.unlock();
            // The clock jumps past a quiet spell, so the running load and not the burst rule
            // decides what becomes of the push.
            now_ += 10000;
            Push(s, {PushRow(29999, QStringLiteral("1"))});
        }
        // The real service reads after the insert, so the new deal is already in the table for the
        // pages that follow.
        return load(r);
    });
    Load(s);
    bo_.office().services().add(QStringLiteral("svc_daq_realdeal"), load);
    EXPECT_EQ(s.QueuedCount(), 0) << "the queue went with the load";
    EXPECT_EQ(s.Count(), 601);
    EXPECT_EQ(s.LoadedCount(), 601) << "from the server, once";
}

TEST_F(RealDealDesk, APushAfterALoadShowsAtOnceAndTheNextLoadCountsItOnce)
{
    Deals(3);
    TRealDealStoreManager& s = Store();
    Load(s);
    TRealDealEntities heard;
    QObject view;
    // The callback fills a local list, so the form is unregistered further down before later
    // pushes and before the list goes out of scope.
    s.RegisterTrunkForm(&view, &request_,
                        [&](const TRealDealEntities& d) { heard.insert(heard.end(), d.begin(), d.end()); });
    now_ += 10000;
    pushes::TPUSH_REALDEAL pushed = PushRow(20004, QStringLiteral("3"));
    // Differs from the fund 1 that PushRow sets, so the check below can tell the message's value
    // from a default.
    pushed.l_fund_id = 2;
    Push(s, {pushed});
    EXPECT_EQ(s.Count(), 4);
    // LoadedCount leaves out pushed deals, while Count has both kinds.
    EXPECT_EQ(s.LoadedCount(), 3);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.front()->l_realdeal_serial_no, 20004);
    EXPECT_EQ(heard.front()->l_fund_id, 2) << "a pushed deal keeps its message's fund";
    // pushed again, or a deal a load brought: held once
    now_ += 10000;
    Push(s, {PushRow(20004, QStringLiteral("3")), PushRow(20002, QStringLiteral("1"))});
    EXPECT_EQ(s.Count(), 4);
    // The server now has the pushed deal too, so the next load brings it and it moves over to the
    // loaded ones: both counts become 4.
    Db(QStringLiteral("insert into trealdeal (l_deal_no, l_fund_id, l_combi_id, vc_inter_code, c_entrust_direction, "
                      "en_deal_amount, en_deal_price, l_deal_date, l_deal_time, l_asset_id, c_launch_flag, l_operator_no) "
                      "values (20004, 1, 111, '600000SS', '1', 100, 10, %1, 150000, 11, '3', 2)")
           .arg(CacheBusinessDate()));
    Load(s);
    EXPECT_EQ(s.Count(), 4);
    EXPECT_EQ(s.LoadedCount(), 4);
    TKwDataSet ds;
    TrunkSet(ds);
    TPagerInfo pager;
    TRealDealTrunkTotals totals;
    // The three loaded deals have flags 3, 1 and 3 and the pushed one has 3, so these two classes
    // cover the whole store.
    request_.LaunchFlags = QStringLiteral("13");
    s.FillTrunkPage(ds, pager, totals, request_);
    EXPECT_EQ(totals.DealCount, 4) << "each deal in one group";
    s.UnregisterTrunkForm(&view);
    // not a deal message, and a deal without a serial number
    now_ += 10000;
    // Message type 1017 is not taken as deals: the rows are ignored and a line with the type and
    // key words is traced.
    Push(s, {PushRow(20009, QStringLiteral("1"))}, QStringLiteral("1017"));
    Push(s, {PushRow(0, QStringLiteral("1"))});
    EXPECT_EQ(s.Count(), 4);
    EXPECT_TRUE(Trace().contains(
        QStringLiteral("成交数据本地缓存：成交回报数据接收到了其它数据.MsgType:1017, sKeyWord:l_operator_no=2")));
}

TEST_F(RealDealDesk, ABurstQueuesFromItsSixthMessageAndTheTimerAppliesIt)
{
    Deals(0);
    TRealDealStoreManager& s = Store();
    Load(s);
    now_ += 10000;  // a quiet spell
    // The messages come 100 apart on the test clock. Five are applied at once and the sixth waits
    // in the queue.
    for (int i = 0; i < 6; ++i) {
        Push(s, {PushRow(40001 + i, QStringLiteral("1"))});
        now_ += 100;
    }
    EXPECT_EQ(s.Count(), 5);
    EXPECT_EQ(s.QueuedCount(), 1);
    ASSERT_TRUE(s.QueueTimer()->isActive());
    EXPECT_EQ(s.QueueTimer()->interval(), 1000);
    // The tick is called directly, so the test does not have to wait for the timer.
    s.QueueTimerTick();
    EXPECT_EQ(s.Count(), 6);
    EXPECT_EQ(s.QueuedCount(), 0);

    // a flood: one second and a tenth for each fifty waiting, not minutes
    s.QueueTimer()->stop();
    // The flood starts after another quiet spell, so its first five messages are again applied at
    // once and 115 of the 120 wait.
    now_ += 10000;
    for (int i = 0; i < 120; ++i) {
        Push(s, {PushRow(41001 + i, QStringLiteral("1"))});
        now_ += 10;
    }
    EXPECT_EQ(s.Count(), 6 + 5);
    EXPECT_EQ(s.QueuedCount(), 115);
    EXPECT_EQ(s.QueueTimer()->interval(), 1000) << "armed when the first waited";
    // A running timer keeps the interval it was started with. It is stopped here so that the next
    // push arms it again from the present queue length.
    s.QueueTimer()->stop();
    Push(s, {PushRow(42001, QStringLiteral("1"))});
    EXPECT_EQ(s.QueueTimer()->interval(), 1000 + 2 * 100) << "116 waiting: two fifties";
    s.QueueTimerTick();
    // Six from the first burst, 120 from the flood and the one after it make 127.
    EXPECT_EQ(s.Count(), 6 + 121);
    // the next load drops what it fetches anyway and stops the timer
    Load(s);
    EXPECT_FALSE(s.QueueTimer()->isActive());
    // The pushed deals were not written to the database, so the server returns an empty day and
    // none of them outlast the load.
    EXPECT_EQ(s.Count(), 0);
}

// ---- pages ---------------------------------------------------------------------------------

TEST_F(RealDealDesk, TrunkPagesRunNewestFirstOverTheGroups)
{
    Deals(0);
    TRealDealStoreManager& s = Store();
    Load(s, kRealDealGroupEntrust, QStringLiteral("1"));
    std::vector<pushes::TPUSH_REALDEAL> rows;
    for (int i = 0; i < 250; ++i)
        rows.push_back(PushRow(50000 + i, QStringLiteral("1"), QStringLiteral("600000SS"), QStringLiteral("1"), 1000 + i));
    // The 250 rows travel in one message, and the burst rule counts messages, so they are applied
    // at once.
    now_ += 10000;
    Push(s, rows);
    TKwDataSet ds;
    TrunkSet(ds);
    TRealDealTrunkTotals totals;
    request_.LaunchFlags = QStringLiteral("1");
    request_.GroupType = kRealDealGroupEntrust;
    struct Case {
        int page;
        const char* first;
        const char* last;
        int rows;
    };
    // Groups run from entrust 1249 down to 1000. Page 3 skips 200 of the 250 and shows the last
    // 50, and page 4 lies past the end and must clear the rows of the case before.
    for (const Case c : {Case{1, "1249", "1150", 100}, Case{3, "1049", "1000", 50}, Case{4, "", "", 0}}) {
        SCOPED_TRACE(c.page);
        // A fresh pager for each case, so nothing a fill writes into it can carry over.
        TPagerInfo pager;
        pager.PageSize = 100;
        pager.CurrentPage = c.page;
        s.FillTrunkPage(ds, pager, totals, request_);
        const QStringList keys = Serials(ds, "vc_layout_identify");
        ASSERT_EQ(keys.size(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(keys.front(), QLatin1String(c.first));
            EXPECT_EQ(keys.back(), QLatin1String(c.last));
        }
        EXPECT_EQ(totals.RowCount, 250);
        EXPECT_EQ(totals.DealCount, c.rows) << "the shown page only";
    }
}

TEST_F(RealDealDesk, SeveralClassesMergeByKeyAndBySerial)
{
    Deals(0);
    TRealDealStoreManager& s = Store();
    // The load asks for flag 1 alone, yet deals pushed with other flags are kept in classes of
    // their own, as the pages below show.
    Load(s, kRealDealGroupInterCode, QStringLiteral("1"));
    now_ += 10000;
    Push(s, {PushRow(60001, QStringLiteral("1"), QStringLiteral("600000SS"), QStringLiteral("1"), 0, 100, 10),
             PushRow(60002, QStringLiteral("3"), QStringLiteral("600000SS"), QStringLiteral("1"), 0, 300, 11),
             PushRow(60003, QStringLiteral("3"), QStringLiteral("600036SS"), QStringLiteral("1"), 0, 100, 30),
             PushRow(60004, QStringLiteral("D"), QStringLiteral("600000SS"), QStringLiteral("1"), 0, 100, 12),
             PushRow(60005, QStringLiteral("4"), QStringLiteral("600000SS"), QStringLiteral("1"), 0, 100, 13)});
    TKwDataSet trunk;
    TrunkSet(trunk);
    TPagerInfo pager;
    TRealDealTrunkTotals totals;
    struct TrunkCase {
        const char* flags;
        double amount, balance;
        int count, rows;
    };
    // For 600000SS, flags 13 add up to 100 + 300 = 400 and 1000 + 3300 = 4300, and D adds 100 at
    // 12 for 500 and 5500. Adding 4 to the request changes nothing in the trunk, although leaf
    // pages do list deal 60005. Z has no class and is passed over. The second row is 600036SS,
    // which comes from flag 3.
    for (const TrunkCase c :
         {TrunkCase{"1", 100, 1000, 1, 1}, TrunkCase{"13", 400, 4300, 2, 2}, TrunkCase{"13D", 500, 5500, 3, 2},
          TrunkCase{"13D4", 500, 5500, 3, 2}, TrunkCase{"1Z", 100, 1000, 1, 1}}) {
        SCOPED_TRACE(c.flags);
        request_.LaunchFlags = QLatin1String(c.flags);
        request_.GroupType = kRealDealGroupInterCode;
        s.FillTrunkPage(trunk, pager, totals, request_);
        ASSERT_EQ(trunk.RecordCount(), c.rows);
        // The group's key is the security code followed by the direction.
        ASSERT_TRUE(trunk.Locate(QStringLiteral("vc_layout_identify"), QStringLiteral("600000SS1")));
        EXPECT_DOUBLE_EQ(trunk.FieldByName(QStringLiteral("en_deal_amount")).AsFloat(), c.amount);
        EXPECT_NEAR(trunk.FieldByName(QStringLiteral("en_deal_blance")).AsFloat(), c.balance, 1e-6);
        EXPECT_NEAR(trunk.FieldByName(QStringLiteral("en_deal_price")).AsFloat(), c.balance / c.amount, 1e-6);
        EXPECT_EQ(trunk.FieldByName(QStringLiteral("l_realdeal_count")).AsInteger(), c.count);
    }
    TKwDataSet leaf;
    LeafSet(leaf);
    TRealDealLeafTotals leafTotals;
    TRefreshRealDataLeafInfo leafRequest;
    leafRequest.GroupType = kRealDealGroupInterCode;
    struct LeafCase {
        const char* flags;
        bool all;
        const char* serials;
    };
    // Deals from the chosen classes come in one run by falling serial, whatever the order of the
    // flags. Show all ignores the security and direction set below, which is why 60003 of 600036SS
    // appears in the first case alone.
    for (const LeafCase c :
         {LeafCase{"13", true, "60003,60002,60001"}, LeafCase{"13D", false, "60004,60002,60001"},
          LeafCase{"34D", false, "60005,60004,60002"}, LeafCase{"134D", false, "60005,60004,60002,60001"}}) {
        SCOPED_TRACE(c.flags);
        leafRequest.LaunchFlags = QLatin1String(c.flags);
        leafRequest.SetShowAll(c.all);
        leafRequest.vc_inter_code = QStringLiteral("600000SS");
        leafRequest.c_entrust_direction = QStringLiteral("1");
        s.FillLeafPage(leaf, pager, leafTotals, leafRequest);
        EXPECT_EQ(Serials(leaf, "vc_layout_identify").join(QLatin1Char(',')), QLatin1String(c.serials));
    }
    // a leaf of the other group type than the last load leaves the grid as it is
    leafRequest.GroupType = kRealDealGroupEntrust;
    leafRequest.LaunchFlags = QStringLiteral("1");
    s.FillLeafPage(leaf, pager, leafTotals, leafRequest);
    // The four rows are still those of the 134D case, so the refused request did not clear the
    // grid either.
    EXPECT_EQ(leaf.RecordCount(), 4);
}

TEST_F(RealDealDesk, PushedDealsNeverReachTheFileAndTheEndSavesTheRest)
{
    Deals(3);
    TRealDealStoreManager& s = Store();
    Load(s);
    now_ += 10000;
    Push(s, {PushRow(29001, QStringLiteral("1"))});
    ASSERT_EQ(s.Count(), 4);
    // The path is copied now because the store that knows it is about to end.
    const QString file = s.LocalService().FilePath();
    store_.reset();  // the end saves
    TKwMemDBF table;
    table.SetFileName(file);
    table.Open();
    // Four deals were held and three are on file: the pushed one was left out when saving.
    EXPECT_EQ(table.RecordCount(), 3);
}

}  // namespace
