// The position store against the demo back office: its figures, its day file, the paged
// load, the view's pages, pushed deals and quotes, the batching of the notices, and the
// deals the back office's matcher pushes.
#include "orders/services/store/unitstockdatastore.h"

#include "backoffice/core/adminchannel.h"
#include "backoffice/core/database.h"
#include "backoffice/services/orders/orderbook.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/entrust/tests/orderdesk.h"
#include "orders/services/store/tests/pagedloadprobe.h"
#include "platform/quoteapi/hqwire.h"
#include "testing/testing.h"
#include "testing/testclock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

using namespace orders;

namespace {

// ---- figures -------------------------------------------------------------------------

struct RecalcCase {
    const char* name;
    const char* type;
    const char* direction;
    // A case is filled by position, so the order matters: these eleven figures go into the entity
    // before Recalculate, and the seven on the next line are what it has to hold afterwards.
    double current, sale, untransferred, buyBalance, buyFee, value, currentCost, delivered, saleBalance, saleFee, assetValue;
    double costPrice, invest, floatProfit, floatRatio, profitRatio, realProfit, valueShare;
};

class RecalculateTest : public ::testing::TestWithParam<RecalcCase> { };

TEST_P(RecalculateTest, Figures)
{
    const RecalcCase& c = GetParam();
    TUnitStockStoreEntity e;
    e.c_stock_type = QString::fromLatin1(c.type);
    e.c_position_direction = QString::fromLatin1(c.direction);
    e.l_current_amount = c.current;
    e.l_sale_amount = c.sale;
    e.en_untransfered_invest = c.untransferred;
    e.en_buy_balance = c.buyBalance;
    e.en_buy_fee = c.buyFee;
    e.en_value = c.value;
    e.en_current_cost = c.currentCost;
    e.DeliveredAccumulateProfit = c.delivered;
    e.en_sale_balance = c.saleBalance;
    e.en_sale_fee = c.saleFee;
    e.en_asset_value = c.assetValue;
    // A marker value: with an asset value of 0 the share is left alone and 7.5 survives. With
    // 48000 it is replaced by 12000 * 100 / 48000 = 25.
    e.en_value_per_assetvalue = 7.5;  // kept when the unit has no value
    // Another marker: the type R cases expect -1 back, while the other types overwrite it, with 0
    // when nothing was sold.
    e.en_real_profit = -1;            // kept for type R
    TUnitStockStoreEntity::Recalculate(e);
    // Traced for 600 held and 400 sold: the cost base is 4000 + 5900 + 100 = 10000 over 600 + 400
    // units, so the price is 10 and the invested sum 600 * 10 = 6000. The floating profit is 7200
    // - 6000 = 1200, which is 20 percent of the invested sum. The realised profit is 300 + 5000 -
    // 20 less the 400 * 10 that the sold units cost, so 1280.
    EXPECT_NEAR(e.en_cost_price, c.costPrice, 1e-9);
    EXPECT_NEAR(e.en_invest, c.invest, 1e-9);
    EXPECT_NEAR(e.en_float_profit, c.floatProfit, 1e-9);
    EXPECT_NEAR(e.en_float_profit_ratio, c.floatRatio, 1e-9);
    EXPECT_NEAR(e.en_profit_ratio, c.profitRatio, 1e-9);
    EXPECT_NEAR(e.en_real_profit, c.realProfit, 1e-9);
    EXPECT_NEAR(e.en_value_per_assetvalue, c.valueShare, 1e-9);
    // The accumulated profit has no column of its own in the table; it is checked as the sum of
    // the two profits the entity itself ended with.
    EXPECT_NEAR(e.en_accumulate_Profit, e.en_float_profit + e.en_real_profit, 1e-9);
}

// The zero cases guard the divisions: 500 of cost over no units gives a price of 0, and a profit
// over a value of 0 gives a ratio of 0. Type R takes its invested sum from the current cost: 1000
// over 100 units is a price of 10, a long position worth 1200 gains 200, and a short one loses the
// same 200. The floating ratio divides by the value, the profit ratio by the invested sum, so 200
// gives 16.67 and 20.
INSTANTIATE_TEST_SUITE_P(
    Table, RecalculateTest,
    ::testing::Values(
        RecalcCase{"held 1000 at cost 10 worth 12000",
                   "0",
                   "1",
                   1000,
                   0,
                   10000,
                   0,
                   0,
                   12000,
                   0,
                   0,
                   0,
                   0,
                   0,
                   10,
                   10000,
                   2000,
                   2000.0 * 100 / 12000,
                   20,
                   0,
                   7.5},
        RecalcCase{"nothing held, nothing sold", "0", "1", 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7.5},
        RecalcCase{"600 held, 400 sold, cost base 10000",
                   "0",
                   "1",
                   600,
                   400,
                   4000,
                   5900,
                   100,
                   7200,
                   0,
                   300,
                   5000,
                   20,
                   0,
                   10,
                   6000,
                   1200,
                   1200.0 * 100 / 7200,
                   20,
                   300 + 5000 - 20 - 4000,
                   7.5},
        RecalcCase{"a unit value gives the value share",
                   "0",
                   "1",
                   1000,
                   0,
                   10000,
                   0,
                   0,
                   12000,
                   0,
                   0,
                   0,
                   0,
                   48000,
                   10,
                   10000,
                   2000,
                   2000.0 * 100 / 12000,
                   20,
                   0,
                   25},
        RecalcCase{"type R long",      "R", "1", 100, 0, 0, 0, 0, 1200, 1000, 0, 0, 0, 0, 10, 1000, 200,
                   200.0 * 100 / 1200, 20,  -1,  7.5},
        RecalcCase{"type R short: cost less value",
                   "R",
                   "2",
                   100,
                   0,
                   0,
                   0,
                   0,
                   1200,
                   1000,
                   0,
                   0,
                   0,
                   0,
                   10,
                   1000,
                   -200,
                   -200.0 * 100 / 1200,
                   -20,
                   -1,
                   7.5},
        RecalcCase{
            "type R with nothing held", "R", "1", 0, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 1000, -1000, 0, -100, -1, 7.5}),
    testing_support::ByName());

TEST(UnitStockFigures, ShortRoundingAgreesWithTheSharedRoutine)
{
    // The hand-picked values sit on or beside a rounding edge. 1.125 is an exact tie in binary,
    // 2.675 is stored slightly below its tie, 0.0049999999 is just short of one, and the negative
    // values check that the sign is treated alike.
    std::vector<double> values{0, 0.005, -0.005, 1.125, 2.675, 1e-7, 123456.785, -98765.4321, 16.666666666, 0.0049999999};
    // Adds 20000 scattered values between about -100.3 and 100.3. They come from a fixed formula,
    // so a failure repeats on the next run, and the product stays well inside an int.
    for (int i = 0; i < 20000; ++i)
        values.push_back((i * 7919 % 200003 - 100000) / 997.0);
    for (double v : values)
        for (int digits : {2, 4}) {
            // The scale has to be ten to the power of digits, since the fast routine takes both
            // and they must agree. The comparison is exact: a difference in the last bit fails.
            const double scale = digits == 2 ? 100.0 : 10000.0;
            ASSERT_EQ(RoundDigitsFast(v, scale, digits), RoundToDigits(v, digits)) << v << " " << digits;
        }
}

// ---- the desk ----------------------------------------------------------------------------

// A 1003 row the way the matcher writes it (fields of the deal push).
QByteArray
DealPacket(std::initializer_list<std::tuple<int, qint64, const char*, const char*, double, double, double, double>> deals)
{
    // A tuple gives serial, unit, code, direction, amount, price, fee and cost. The entrust serial
    // is derived as 900 + serial, so deal 101 belongs to entrust 1001, and the asset is 11 in each
    // row, a unit that operator 2 may see.
    TBiz2Packer p;
    p.BeginPack();
    for (const char* n : {"l_entrust_serial_no", "l_realdeal_serial_no", "l_unit_id", "l_asset_id"})
        p.AddIntField(n);
    for (const char* n : {"vc_inter_code", "c_entrust_direction"})
        p.AddStrField(n, 16);
    for (const char* n : {"l_deal_amount", "en_deal_price", "en_fee_total", "en_current_cost"})
        p.AddFloatField(n, 4);
    bool first = true;
    for (const auto& [serial, unit, code, dir, amount, price, fee, cost] : deals) {
        // PostRow closes the row before it, so it is called ahead of each row except the first;
        // EndPack finishes the last one. Calling it after each row would leave a blank row at the
        // end.
        if (!first)
            p.PostRow();
        first = false;
        p.FindField("l_entrust_serial_no")->SetValue(qint64(900 + serial));
        p.FindField("l_realdeal_serial_no")->SetValue(qint64(serial));
        p.FindField("l_unit_id")->SetValue(unit);
        p.FindField("l_asset_id")->SetValue(qint64(11));
        p.FindField("vc_inter_code")->SetValue(QString::fromLatin1(code));
        p.FindField("c_entrust_direction")->SetValue(QString::fromLatin1(dir));
        p.FindField("l_deal_amount")->SetValue(amount);
        p.FindField("en_deal_price")->SetValue(price);
        p.FindField("en_fee_total")->SetValue(fee);
        p.FindField("en_current_cost")->SetValue(cost);
    }
    p.EndPack();
    return p.GetBytes();
}

// The desk for the store tests: a program folder of its own, a clock the test moves by hand, and
// one store at a time. A test normally calls Store and then Load, or puts records in with
// AddRecord when it wants exact figures without the back office's rows.
class StoreDesk : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        RefreshMemStore(QStringLiteral("tfundinfo,tasset,topfundright,tcurrency,tstockinfo,tmarketinfo"));
        dir_.emplace();
        MetadataManager().Reset();
    }
    void TearDown() override
    {
        // The store goes first, while the metadata, the folder with its day file and the back
        // office it talks to are all still there.
        store_.reset();
        MetadataManager().Reset();
        dir_.reset();
        OrderDesk::TearDown();
    }
    TUnitStockStoreManager& Store(bool worker = false)
    {
        TUnitStockStoreManager::Options o;
        // Without the worker, pushed deals stay queued until the test calls TreatSubEntrust, so
        // the moment they are applied is fixed and the pending counts can be read in between.
        o.StartDealWorker = worker;
        o.Clock = [this] { return now_; };
        // The new store is built before the old one is destroyed, so for a moment both exist. A
        // reference from an earlier call to Store is dead after this line.
        store_ = std::make_unique<TUnitStockStoreManager>(o);
        return *store_;
    }
    // One load through the load thread, the end notice handled as without a view.
    void Load(TUnitStockStoreManager& s)
    {
        // The load runs on its own thread. WaitLoaded returns when that thread is done, but its
        // end arrives as an event posted to the store, and no event loop runs here. Until
        // sendPostedEvents delivers it, Loading stays true and another load would be refused. The
        // ASSERTs leave this helper only, not the calling test.
        ASSERT_TRUE(s.RefreshData(0, 0));
        ASSERT_TRUE(s.WaitLoaded(30000));
        QCoreApplication::sendPostedEvents(&s);
        ASSERT_FALSE(s.Loading());
    }
    void Db(const QString& sql) { bo_.office().database().exec(sql); }
    // count positions of unit 11 numbered from 1, every `hidden`-th one neither held nor traded
    void Positions(int count, int hidden = 0)
    {
        Db(QStringLiteral("delete from tunitstock"));
        // Units 1 to count all belong to asset 11, so operator 2 sees them all. With hidden = 5,
        // units 5, 10, 15 and so on get a current amount of 0; with hidden = 0 the first condition
        // is false and all get 1000. The lone percent sign is SQL's modulo: arg replaces only a
        // percent sign followed by a digit.
        Db(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                          "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
                          "c_market_no, vc_report_code, vc_stockholder_id, l_current_amount, l_usable_amount, "
                          "en_untransfered_invest) select i, 20260101, 1, 11, 111, '600000SS', '1', '600000', 'H' || i, "
                          "case when %2 > 0 and i % %2 = 0 then 0 else 1000 end, 1000, 7850 from n")
               .arg(count)
               .arg(hidden));
    }
    // The store's time in milliseconds, read through the Clock option. Only a test moves it, so a
    // wait such as the 300 ms for quote changes is crossed without sleeping.
    qint64 now_ = 100000;
    std::optional<testing_support::ScopedProgramDir> dir_;
    std::unique_ptr<TUnitStockStoreManager> store_;
};

// ---- the day file --------------------------------------------------------------------------

TEST_F(StoreDesk, DayFileHasTheFortyFieldsAndAWrongOneIsMadeAgain)
{
    const QString folder = CashDataFolder(QStringLiteral("2"), CacheBusinessDate());
    {
        // The constructor creates the file and opens it. The block ends the service's life before
        // the file is swapped for a wrong one below.
        TUnitStockLocalService s;
        ASSERT_TRUE(s.CheckDataFile());
        EXPECT_EQ(s.Table().FieldCount(), 40);
        EXPECT_EQ(s.FilePath(), folder + QStringLiteral("unitstock.kwd"));
        EXPECT_EQ(s.Table().GetField(37)->FieldType(), 'c') << "the lower-case type letter stays";
        EXPECT_EQ(s.Table().GetField(13)->GetFieldName(), QStringLiteral("en_accumulate_Profit"));
    }
    // a file of 39 fields (one left out) is set aside and created again
    QStringList specs = TUnitStockLocalService::FieldSpecs();
    // One field fewer than FieldSpecs gives, so the file opens as a table but does not fit. This
    // is the other way into the set-aside path, beside a file that cannot be read.
    specs.removeLast();
    QFile::remove(folder + QStringLiteral("unitstock.kwd"));
    ASSERT_TRUE(CreateMemDbfFile(folder + QStringLiteral("unitstock.kwd"), specs));
    TUnitStockLocalService again;
    EXPECT_TRUE(again.CheckDataFile());
    EXPECT_EQ(again.Table().FieldCount(), 40);
}

TEST_F(StoreDesk, DayFileRoundTripKeepsOnlyTheOperatorsUnits)
{
    TUnitStockLocalService s;
    TDataStoreEntityList list;
    // The number serves as the asset id, which decides who sees the row, and ten times the number
    // is the key. The keys are therefore 110 and 310.
    for (int unit : {11, 31}) {  // operator 2 sees unit 11, not unit 31
        auto e = std::make_unique<TUnitStockStoreEntity>();
        e->l_unit_id = unit * 10;
        e->l_asset_id = unit;
        e->vc_inter_code = QStringLiteral("600000SS");
        e->en_accumulate_Profit = 12.5;
        e->l_data_change_flag = unit;
        e->vc_fund_name = QStringLiteral("稳健增长");
        list.push_back(std::move(e));
    }
    s.SaveEntities(list, 0);
    TDataStoreEntityList back;
    s.LoadEntities(back);
    ASSERT_EQ(back.size(), 1u);
    const auto& e = static_cast<const TUnitStockStoreEntity&>(*back[0]);
    EXPECT_EQ(e.l_asset_id, 11);
    EXPECT_EQ(e.vc_fund_name, QStringLiteral("稳健增长"));
    // The accumulated profit saved as 12.5 comes back as the delivered part, the base to which
    // Recalculate adds the day's realised profit.
    EXPECT_DOUBLE_EQ(e.DeliveredAccumulateProfit, 12.5);
    // The highest key counts only the rows that were kept: 110 for unit 11, not the 310 of the row
    // left out.
    EXPECT_DOUBLE_EQ(s.MaxUnitId, 110);
}

TEST_F(StoreDesk, OldDayFoldersArePurged)
{
    const QString cash = dir_->path() + QStringLiteral("/UserData/2/CashData/");
    // Eight days back has to go and two days back has to stay, so the limit lies between them.
    // Both are counted from the test's business date, not from today's.
    const QString old = testing_support::TestBusinessDate().addDays(-8).toString(QStringLiteral("yyyyMMdd"));
    const QString recent = testing_support::TestBusinessDate().addDays(-2).toString(QStringLiteral("yyyyMMdd"));
    for (const QString& f :
         {cash + old, cash + recent, cash + QStringLiteral("keep"), dir_->path() + QStringLiteral("/MemStore/2/") + old})
        ASSERT_TRUE(QDir().mkpath(f + QStringLiteral("/sub")));
    // Construction does the purging, and it covers the MemStore folders of the operator as well as
    // the store's own CashData.
    TUnitStockLocalService s;
    EXPECT_FALSE(QFileInfo::exists(cash + old));
    EXPECT_FALSE(QFileInfo::exists(dir_->path() + QStringLiteral("/MemStore/2/") + old));
    EXPECT_TRUE(QFileInfo::exists(cash + recent));
    EXPECT_TRUE(QFileInfo::exists(cash + QStringLiteral("keep"))) << "only day folders go";
}

// ---- loading ------------------------------------------------------------------------------

TEST_F(StoreDesk, LoadsTheDemoOperatorsPositions)
{
    TUnitStockStoreManager& s = Store();
    Load(s);
    // zhangwei sees units 11, 12 and 21 (with the position views' bonds and class-6 rows, the
    // three open funds units 11 and 21 hold, the three interbank bonds of unit 12 and the platform
    // bonds of units 11 and 21), and the positions of the margin-loan units of account 7, on which
    // he holds the account's right, and the funds the portfolio analysis lists in units 11 and 81
    EXPECT_EQ(s.Count(), 31) << "with the multi-account units' 600000, unit 11's two listed funds and the "
                                "portfolio's funds 505888 and 184728";
    TUnitStockStoreEntity* r = s.Find(8);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->c_stock_type, QStringLiteral("R"));
    EXPECT_DOUBLE_EQ(r->en_cost_price, 100) << "type R: current cost over amount";
    TUnitStockStoreEntity* p = s.Find(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->vc_stock_name, QStringLiteral("浦发银行"));
    EXPECT_EQ(p->vc_asset_name, QStringLiteral("稳健增长-权益单元"));
    EXPECT_DOUBLE_EQ(p->en_last_price, 7.85);
    // The value is derived from the held amount and the last price: 2000000 * 7.85 = 15700000.
    EXPECT_DOUBLE_EQ(p->en_value, 2000000 * 7.85);
    EXPECT_EQ(s.Find(6), nullptr) << "unit 31 is not the operator's";
    EXPECT_GT(s.MaxDataChangeFlag(), 0);
}

TEST_F(StoreDesk, TwelveHundredPositionsComeInThreePagesEveryLoad)
{
    Positions(1200);
    TUnitStockStoreManager& s = Store();
    Load(s);
    EXPECT_EQ(s.Count(), 1200);
    // A page holds 500 rows, so 1200 come as 500, 500 and 200. The short page is what ends the
    // load.
    EXPECT_EQ(s.LoadPasses(), 3);
    EXPECT_DOUBLE_EQ(s.MaxInsertedUnitId(), 1200);
    // a reload starts from zero; pages of rows held already still move the cursor on
    Db(QStringLiteral("update tunitstock set l_current_amount = 5 where l_unit_id = 1100"));
    Load(s);
    // The second load also takes three passes although its rows are held already. If the cursor
    // moved only on new keys, the same first page would be asked for again and again.
    EXPECT_EQ(s.LoadPasses(), 3);
    EXPECT_EQ(s.Count(), 1200);
    EXPECT_DOUBLE_EQ(s.Find(1100)->l_current_amount, 5);
}

TEST_F(StoreDesk, RowsChangedBetweenPagesArriveOnceAndEndCurrent)
{
    // With pages of 500, units 1 to 500 are held when the second page is asked for. Unit 10 is
    // then a change to a held row, while unit 1100 is still to come and has to arrive once, as an
    // insert, already carrying 8. Adding l_unit_id to the amount gives each row a different
    // figure, so a row merged under the wrong key shows up.
    const PagedLoadCase cases[] = {
        {"a held row, then a row still to come that gets the highest flag",
         {{2, "update tunitstock set l_current_amount = 7 where l_unit_id = 10"},
          {2, "update tunitstock set l_current_amount = 8 where l_unit_id = 1100"},
          {3, "update tunitstock set l_current_amount = 9 where l_unit_id = 20"}}},
        {"every row once before the second page: a full page of updates",
         {{2, "update tunitstock set l_current_amount = l_current_amount + l_unit_id"}}},
        {"every row once after two pages: more updates than a page, rows still to come above them",
         {{3, "update tunitstock set l_current_amount = l_current_amount + l_unit_id"},
          {4, "update tunitstock set l_current_amount = 11 where l_unit_id in (3, 1201)"}}},
        {"a new position and a changed one before the last page",
         {{3, "insert into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, vc_inter_code, "
              "c_market_no, vc_report_code, vc_stockholder_id, l_current_amount, l_usable_amount) values "
              "(1202, 20260101, 1, 11, 111, '600000SS', '1', '600000', 'H1202', 12, 12)"},
          {3, "update tunitstock set l_current_amount = 13 where l_unit_id = 499"}}},
    };
    for (const PagedLoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Positions(1201);
        // The probe has to live until the load has ended, because the service handler it installs
        // points back to it and to the case. Its destructor restores the original handler before
        // the next round.
        TPagedLoadProbe probe(bo_.office(), QStringLiteral("svc_daq_unitstock"), "unitstock_insert", "l_unit_id", c);
        ASSERT_TRUE(probe.Serves());
        TUnitStockStoreManager& s = Store();
        Load(s);
        // A copy, and not const: asking it for a unit that did not arrive adds that unit with 0,
        // which then fails the comparison with 1.
        std::map<qint64, int> arrived = probe.Arrived();
        Statement rows = bo_.office().database().prepare(
            QStringLiteral("select l_unit_id, l_current_amount from tunitstock order by l_unit_id"));
        int count = 0;
        while (rows.step()) {
            const qint64 unit = rows.integer(0);
            ++count;
            EXPECT_EQ(arrived[unit], 1) << "unit " << unit;
            const TUnitStockStoreEntity* e = s.Find(unit);
            ASSERT_NE(e, nullptr) << "unit " << unit;
            EXPECT_DOUBLE_EQ(e->l_current_amount, rows.real(1)) << "unit " << unit;
        }
        EXPECT_EQ(s.Count(), count);
        // The loop has looked up each unit of the table, so they are all in the map by now. A
        // larger size means a key arrived that the table does not hold.
        EXPECT_EQ(arrived.size(), size_t(count)) << "no row the table does not hold";
    }
}

// The next page is asked while the last one is read: the back office hears each request before
// the store has merged the page before it, in order, once; and when a record added meanwhile
// moves the cursor, the page asked ahead is dropped and asked again where the merge points.
TEST_F(StoreDesk, EachPageIsAskedWhileTheLastIsRead)
{
    struct Case {
        const char* name;
        std::vector<const char*> before;             // the table before the load
        std::vector<const char*> betweenOneAndTwo;   // when page 2 is asked
        qint64 addedWhileReadingPage2;               // a record the store gets while it reads page 2 (0: none)
        std::vector<std::pair<double, bool>> asked;  // the unit cursor of each request, whether the store used it
        std::vector<int> heardWhenRead;              // requests the back office has heard by the time each page is read
    };
    // In the first case 1201 rows give the cursors 0, 500 and 1000, and the short third page asks
    // for nothing more. In the second, unit 500 is hidden at first, so page one ends at 501. Page
    // two is then full of updates and leaves the unit cursor at 501. Its follow-up is dropped once
    // unit 500 is held and asked again with the same 501, which is why a flag and not the number
    // marks the unused request. The last page starts from 1001.
    const Case cases[] = {
        {"three pages, each asked ahead", {}, {}, 0, {{0, true}, {500, true}, {1000, true}}, {2, 3, 3}},
        {"a full page of updates whose last row is held only once its page is read",
         {"update tunitstock set l_asset_id = 31 where l_unit_id = 500"},
         {"update tunitstock set l_asset_id = 11, l_current_amount = l_current_amount + l_unit_id"},
         500,
         {{0, true}, {501, true}, {501, false}, {501, true}, {1001, true}},
         {2, 3, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Positions(1201);
        // These run after Positions, which empties the table and would undo them.
        for (const char* sql : c.before)
            Db(QString::fromLatin1(sql));
        std::mutex m;
        std::condition_variable heard;
        std::vector<TDaqUnitStockInput> requests;
        const ServiceHandler load = bo_.office().services().find(QStringLiteral("svc_daq_unitstock"));
        // The wrapper records what the store asked for and passes the request on. It holds
        // references to this round's locals, so the original handler has to be put back before the
        // round ends.
        bo_.office().services().add(QStringLiteral("svc_daq_unitstock"), [&](const ServiceRequest& r) {
            TBiz2Unpacker in;
            in.Open(r.data.constData(), r.data.size());
            TDaqUnitStockInput page;
            ReadRowToObject(&in, &page);
            {
                std::lock_guard g(m);
                requests.push_back(page);
                // The size equals 2 just once, so the writes run a single time, before load reads
                // the rows of the second page.
                if (requests.size() == 2)
                    for (const char* sql : c.betweenOneAndTwo) {
                        auto guard = bo_.office().database().lock();
                        bo_.office().database().exec(QString::fromLatin1(sql));
                    }
            }
            // The lock is released by now, so the waiting PageRead can take it at once.
            heard.notify_all();
            return load(r);
        });
        TUnitStockStoreManager::Options o;
        o.StartDealWorker = false;
        bool askedAhead = true;
        TUnitStockStoreManager* store = nullptr;
        // The store calls this with a page in hand that it has not merged yet. Waiting here for
        // the next request proves the two overlap: a store that asked only after merging would sit
        // out the 30 seconds and leave askedAhead false. Passes count from 1, and a pass beyond
        // the list makes at() throw.
        o.PageRead = [&](int pass) {
            std::unique_lock g(m);
            // the page after a full one is on its way before this one is merged
            const int want = c.heardWhenRead.at(size_t(pass - 1));
            askedAhead &= heard.wait_for(g, std::chrono::seconds(30), [&] { return int(requests.size()) >= want; });
            if (pass == 2 && c.addedWhileReadingPage2) {
                auto e = std::make_unique<TUnitStockStoreEntity>();
                e->l_unit_id = double(c.addedWhileReadingPage2);
                e->l_asset_id = 11;
                // The lock is given up before entering the store, so that a request arriving
                // during AddRecord can still be recorded by the wrapper, which needs the same
                // mutex.
                g.unlock();
                store->AddRecord(std::move(e));
            }
        };
        store_ = std::make_unique<TUnitStockStoreManager>(o);
        // The callback reaches the store through this pointer. It is set before Load, the first
        // thing that reads a page.
        store = store_.get();
        Load(*store);
        bo_.office().services().add(QStringLiteral("svc_daq_unitstock"), load);
        EXPECT_TRUE(askedAhead);
        ASSERT_EQ(requests.size(), c.asked.size());
        for (size_t i = 0; i < requests.size(); ++i)
            EXPECT_DOUBLE_EQ(requests[i].l_unit_id, c.asked[i].first) << "request " << i;
        // A dropped request is not a pass: the second case sends five requests and counts four.
        EXPECT_EQ(store->LoadPasses(), int(std::count_if(c.asked.begin(), c.asked.end(), [](auto a) { return a.second; })));
        // The filter is asset 11 because the table may hold rows of other units. In the second
        // case all 1201 rows belong to it by the end, unit 500 included.
        Statement rows = bo_.office().database().prepare(
            QStringLiteral("select l_unit_id, l_current_amount from tunitstock where l_asset_id = 11 order by l_unit_id"));
        int count = 0;
        while (rows.step()) {
            ++count;
            const TUnitStockStoreEntity* e = store->Find(rows.integer(0));
            ASSERT_NE(e, nullptr) << "unit " << rows.integer(0);
            EXPECT_DOUBLE_EQ(e->l_current_amount, rows.real(1)) << "unit " << rows.integer(0);
        }
        EXPECT_EQ(store->Count(), count);
    }
}

TEST_F(StoreDesk, AnUpdateRowOfAnUnknownKeyStays)
{
    TUnitStockStoreManager& s = Store();
    auto held = std::make_unique<TUnitStockStoreEntity>();
    held->l_unit_id = 10;
    held->en_last_price = 2;
    s.AddRecord(std::move(held));
    // Key 10 is held and key 11 is not; their change flags are 50 and 51.
    for (int key : {10, 11}) {
        auto u = std::make_unique<TUnitStockStoreEntity>();
        u->l_unit_id = key;
        u->l_current_amount = 300;
        u->l_data_change_flag = 40 + key;
        s.UpdateRows().push_back(std::move(u));
    }
    s.MergeServerRows();
    ASSERT_EQ(s.UpdateRows().size(), 1u);
    EXPECT_DOUBLE_EQ(s.UpdateRows()[0]->l_unit_id, 11);
    // Had the leftover row counted, the mark would be 51, and a later request starting from it
    // could miss that row's change.
    EXPECT_DOUBLE_EQ(s.MaxDataChangeFlag(), 50) << "only the merged row raises the flag";
    // AddRecord put unit 10 in, but no insert row was merged, so the mark of inserted units stays
    // at 0.
    EXPECT_DOUBLE_EQ(s.MaxInsertedUnitId(), 0);
    // The merge recalculates the row: the updated amount 300 at the price of 2 it already had
    // gives 600.
    EXPECT_DOUBLE_EQ(s.Find(10)->en_value, 600);
}

// Keys are found however they are spread: without gaps, with gaps and runs, and one far off.
TEST_F(StoreDesk, EveryHeldKeyIsFoundAndNoOtherWhateverTheirSpread)
{
    struct Case {
        const char* spread;
        std::vector<qint64> keys;
    };
    // The shapes are: 1 to 200 without a gap; multiples of 7 with every third missing and a long
    // hole; 1 to 60 and then 5000000; a run with small holes followed by keys in the millions; and
    // 200 keys starting at 1000001. A lookup that guesses a position from the key has to stay
    // right when the guess is far off.
    std::vector<qint64> dense, gaps, farOff, gapsThenFarOff, highBase;
    for (qint64 k = 1; k <= 200; ++k) {
        dense.push_back(k);
        if (k % 3 != 0 && (k < 50 || k > 120))
            gaps.push_back(k * 7);
        if (k <= 60)
            farOff.push_back(k);
        if (k != 5 && k != 90 && (k < 130 || k > 150))
            gapsThenFarOff.push_back(k);
        highBase.push_back(1000000 + k);
    }
    farOff.push_back(5000000);
    for (qint64 k : {4000000, 4000001, 9000000})
        gapsThenFarOff.push_back(k);
    for (const Case& c : {Case{"dense", dense}, Case{"gaps", gaps}, Case{"far off", farOff},
                          Case{"a few gaps, then far off", gapsThenFarOff}, Case{"from a high first", highBase}}) {
        SCOPED_TRACE(c.spread);
        TUnitStockStoreManager& s = Store();
        s.ResetStore();
        // in an order of their own, so that records also go in between held ones
        std::vector<qint64> order = c.keys;
        // The first half goes in ascending and the second half descending. For 200 dense keys that
        // is 1 to 100, then 200 down to 101, so most of the second half is inserted in front of a
        // held record.
        std::reverse(order.begin() + qsizetype(order.size() / 2), order.end());
        for (qint64 k : order) {
            auto e = std::make_unique<TUnitStockStoreEntity>();
            e->l_unit_id = double(k);
            s.AddRecord(std::move(e));
        }
        ASSERT_EQ(s.Count(), int(c.keys.size()));
        const std::set<qint64> held(c.keys.begin(), c.keys.end());
        // 0 and 3000 are in none of the lists; 3000 falls into the wide hole of the far-off
        // shapes. The neighbours of each key catch a lookup that is off by one.
        std::set<qint64> asked{0, 3000};
        for (qint64 k : c.keys)
            asked.insert({k - 1, k, k + 1});
        for (qint64 k : asked) {
            const TUnitStockStoreEntity* e = s.Find(k);
            ASSERT_EQ(e != nullptr, held.count(k) == 1) << k;
            if (e) {
                EXPECT_DOUBLE_EQ(e->l_unit_id, double(k));
            }
        }
    }
}

TEST_F(StoreDesk, PageTwoOfFiftyOverTheShownRows)
{
    Positions(150, 5);  // every fifth is neither held nor traded: 120 shown
    TUnitStockStoreManager& s = Store();
    Load(s);
    TKwDataSet ds;
    CreateUnitStockFields(ds);
    TPagerInfo pager;
    pager.CurrentPage = 2;
    pager.PageSize = 50;
    int total = 0;
    // The total covers all shown rows, while the dataset receives just the page: 120 against 50.
    s.FillDataSet(ds, &pager, 1, total, nullptr);
    EXPECT_EQ(total, 120);
    ASSERT_EQ(ds.RecordCount(), 50);
    ds.First();
    // shown rows 51..100: four of every five ids are shown, so the 51st shown is 63
    EXPECT_EQ(ds.FieldByName(QStringLiteral("l_unit_id")).AsInteger(), 63);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("vc_layout_identify")).AsString(), QStringLiteral("63"));
    ds.Last();
    // The hundredth shown row closes 25 groups of four. The 25th group is units 121 to 125 with
    // 125 hidden, so the page ends at 124.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("l_unit_id")).AsInteger(), 124);
    int count = 0;
    // With 3 as its third argument the call only counts, and the 50 rows filled before are still
    // there.
    s.FillDataSet(ds, nullptr, 3, count, nullptr);
    EXPECT_EQ(count, 120);
    EXPECT_EQ(ds.RecordCount(), 50) << "counting leaves the dataset";
}

// A view as the store sees it: it counts the loads' ends it hears and answers each.
struct TLoadView : QObject {
    TUnitStockStoreManager* store = nullptr;
    int heard = 0;
    bool event(QEvent* e) override
    {
        // Other events go to the base class, so the view still behaves as an ordinary QObject.
        if (e->type() != WindowMessageType(kWmLoadDataEnd))
            return QObject::event(e);
        ++heard;
        // The answer ends the load from the store's side. A view that heard the notice and did not
        // answer would leave Loading true.
        store->OnDataLoaded();
        return true;
    }
};

TEST_F(StoreDesk, AttachWhileLoadingIsRefusedAndTheViewHearsTheEnd)
{
    TUnitStockStoreManager& s = Store();
    TLoadView view;
    view.store = &s;
    // The 300 ms delay keeps the first load running long enough for the second attach to meet it.
    bo_.office().delayService(QStringLiteral("svc_daq_unitstock"), 300);
    ASSERT_TRUE(s.AttachControl(&view, nullptr));
    EXPECT_FALSE(s.AttachControl(&view, nullptr)) << "a load runs";
    ASSERT_TRUE(s.WaitLoaded(30000));
    // The thread has finished, but its notice is still in the event queue. Delivering it calls the
    // view, and the view's answer ends the load.
    EXPECT_TRUE(s.Loading()) << "until the view answered";
    QCoreApplication::sendPostedEvents(&s);
    // The view was attached twice and is told once, so the refused attach did not register it a
    // second time.
    EXPECT_EQ(view.heard, 1);
    EXPECT_FALSE(s.Loading());
    EXPECT_EQ(s.LoadsDone(), 1);
}

// The desk's position view and the instruction form's list are attached together: each hears
// every load's end, one attached while a load runs hears that load, one gone hears nothing.
TEST_F(StoreDesk, EveryAttachedViewHearsTheLoadsEnd)
{
    TUnitStockStoreManager& s = Store();
    TLoadView desk, form;
    desk.store = form.store = &s;
    bo_.office().delayService(QStringLiteral("svc_daq_unitstock"), 300);
    ASSERT_TRUE(s.AttachControl(&desk, nullptr));
    // The refusal means no second load was started; the view is registered all the same and hears
    // the end of the load already under way.
    EXPECT_FALSE(s.AttachControl(&form, nullptr)) << "a load runs";
    ASSERT_TRUE(s.WaitLoaded(30000));
    QCoreApplication::sendPostedEvents(&s);
    EXPECT_EQ(desk.heard, 1);
    EXPECT_EQ(form.heard, 1) << "attached during the load";
    EXPECT_EQ(s.LoadsDone(), 1);

    // With no load running, attaching a view that is already registered starts a new load, and the
    // other view hears its end too.
    ASSERT_TRUE(s.AttachControl(&form, nullptr));
    ASSERT_TRUE(s.WaitLoaded(30000));
    QCoreApplication::sendPostedEvents(&s);
    EXPECT_EQ(desk.heard, 2);
    EXPECT_EQ(form.heard, 2);

    // Taken out between two loads, so the next end notice goes to the form alone and the desk's
    // count stays at 2.
    s.UnregisterLeaf(&desk);
    ASSERT_TRUE(s.AttachControl(&form, nullptr));
    ASSERT_TRUE(s.WaitLoaded(30000));
    QCoreApplication::sendPostedEvents(&s);
    EXPECT_EQ(desk.heard, 2) << "left";
    EXPECT_EQ(form.heard, 3);
    EXPECT_FALSE(s.Loading());
}

TEST_F(StoreDesk, AFundInitialisedAgainClearsTheStoreOnce)
{
    TUnitStockStoreManager& s = Store();
    const auto add = [&s](int key) {
        auto e = std::make_unique<TUnitStockStoreEntity>();
        e->l_unit_id = key;
        s.AddRecord(std::move(e));
    };
    add(1);
    s.InitStore();
    EXPECT_EQ(s.Count(), 1) << "the same day and funds: kept";
    // InitStore compares this stored date with the one in the fund list. An old date means the
    // fund was initialised again since, so the held rows no longer count.
    MetadataManager().GetItemsOfType(3)[0]->l_init_date = 19990101;  // taken on an older initialisation
    s.InitStore();
    EXPECT_EQ(s.Count(), 0);
    // Clearing also writes the fund list's date back. Without that, each later InitStore would
    // find a difference and throw the rows away again.
    EXPECT_EQ(MetadataManager().GetItemsOfType(3)[0]->l_init_date, CacheFundDates()[0].second);
    add(2);
    s.InitStore();
    EXPECT_EQ(s.Count(), 1) << "only once";
}

// ---- deals ---------------------------------------------------------------------------------

class DealDesk : public StoreDesk {
protected:
    // A held position 1000 at 10 (unit 1, 600000SS) and the store's highest loaded deal 100.
    TUnitStockStoreManager& Held()
    {
        TUnitStockStoreManager& s = Store();
        auto e = std::make_unique<TUnitStockStoreEntity>();
        e->l_unit_id = 1;
        e->l_asset_id = 11;
        e->vc_inter_code = QStringLiteral("600000SS");
        e->vc_report_code = QStringLiteral("600000");
        e->c_market_no = QStringLiteral("1");
        e->l_current_amount = 1000;
        e->l_usable_amount = 1000;
        e->en_last_price = 10;
        // The cost base starts at 9000 while the value is 1000 * 10 = 10000, so a figure taken
        // from the wrong one of the two shows up in the tests.
        e->en_untransfered_invest = 9000;
        s.AddRecord(std::move(e));
        // Deals with a serial up to and including 100 count as part of the loaded rows, so a test
        // that wants its deals applied numbers them from 101.
        s.SetMaxRealDealSerialNo(100);
        return s;
    }
    void Push(TUnitStockStoreManager& s, const QByteArray& packet, const char* type = "1003")
    {
        // The unpacker and the packet are gone when Push returns, while the deals may stay queued
        // until TreatSubEntrust. The store therefore has to take what it needs during the call.
        TBiz2Unpacker u;
        u.Open(packet);
        s.SubscribeMsgReceive(QString::fromLatin1(type), &u);
    }
};

TEST_F(DealDesk, BuyAndSellFigures)
{
    TUnitStockStoreManager& s = Held();
    // Traced: 1000 + 200 = 1200 held, 200 * 9.5 = 1900 bought, value 1200 * 10 = 12000. The
    // invested sum is 9000 + 1900 + 5 = 10905.
    Push(s, DealPacket({{101, 1, "600000SS", "1", 200, 9.5, 5, 1905}}));
    s.TreatSubEntrust();
    // A reference to the store's own record, so the checks after the second push read the same
    // position with the sale applied.
    const TUnitStockStoreEntity& e = *s.Find(1);
    EXPECT_DOUBLE_EQ(e.l_current_amount, 1200);
    EXPECT_DOUBLE_EQ(e.l_buy_amount, 200);
    EXPECT_DOUBLE_EQ(e.en_buy_balance, 1900);
    EXPECT_DOUBLE_EQ(e.en_buy_fee, 5);
    EXPECT_DOUBLE_EQ(e.l_frozen_amount, 200);
    EXPECT_DOUBLE_EQ(e.en_current_cost, 1905);
    EXPECT_DOUBLE_EQ(e.en_value, 12000);
    EXPECT_DOUBLE_EQ(e.en_invest, 10905) << "recalculated";
    EXPECT_DOUBLE_EQ(e.l_usable_amount, 1000) << "a purchase is not usable today";

    // A sale takes from both amounts: 1200 - 300 = 900 held and 1000 - 300 = 700 usable. The
    // frozen amount is the sum of both deals, 200 + 300.
    Push(s, DealPacket({{102, 1, "600000SS", "2", 300, 10, 3, -2997}}));
    s.TreatSubEntrust();
    EXPECT_DOUBLE_EQ(e.l_current_amount, 900);
    EXPECT_DOUBLE_EQ(e.l_sale_amount, 300);
    EXPECT_DOUBLE_EQ(e.l_usable_amount, 700);
    EXPECT_DOUBLE_EQ(e.l_frozen_amount, 500) << "frozen grows on sales too";
    EXPECT_DOUBLE_EQ(e.en_sale_balance, 3000);
    // One entry for each applied deal, not for each position: both deals changed unit 1.
    EXPECT_EQ(s.PendingChanged(), 2u);
}

TEST_F(DealDesk, OldSerialsAndZeroSerialsChangeNothing)
{
    TUnitStockStoreManager& s = Held();
    Push(s, DealPacket({{0, 1, "600000SS", "1", 200, 9.5, 5, 0}}));
    EXPECT_EQ(s.PendingDeals(), 0u) << "serial 0 is discarded on receipt";
    // 100 equals the highest loaded serial and 99 is below it; both are skipped, so the limit
    // itself counts as loaded.
    Push(s, DealPacket({{100, 1, "600000SS", "1", 200, 9.5, 5, 0}, {99, 1, "600000SS", "1", 200, 9.5, 5, 0}}));
    s.TreatSubEntrust();
    EXPECT_DOUBLE_EQ(s.Find(1)->l_current_amount, 1000) << "already contained in the loaded rows";
    EXPECT_EQ(s.PendingChanged(), 0u);
}

TEST_F(DealDesk, ThreeDealsInOneRunTheFirstOpeningAPosition)
{
    TUnitStockStoreManager& s = Held();
    // Deal 201 finds no unit 50 and opens it, 202 in the same run has to find the position just
    // opened, and 203 sells from the held unit 1.
    Push(s, DealPacket({{201, 50, "600036SS", "1", 100, 33.6, 2, 3362},
                        {202, 50, "600036SS", "1", 100, 33.0, 2, 3302},
                        {203, 1, "600000SS", "2", 100, 10, 1, -999}}));
    Push(s, DealPacket({{204, 60, "600009SS", "2", 100, 30, 1, 0}}));  // a sale of nothing held
    Push(s, DealPacket({{205, 0, "600009SS", "1", 100, 30, 1, 0}}));   // a deal naming no position
    TKwDataSet ds;
    CreateUnitStockFields(ds);
    int shown = 0;
    s.FillDataSet(ds, nullptr, 3, shown, nullptr);
    // Queued deals do not show yet: until TreatSubEntrust runs, the view sees unit 1 alone.
    EXPECT_EQ(shown, 1);
    s.TreatSubEntrust();
    s.FillDataSet(ds, nullptr, 3, shown, nullptr);
    EXPECT_EQ(shown, 2) << "the opened position is shown";
    EXPECT_EQ(s.PendingDeals(), 0u);
    const TUnitStockStoreEntity* n = s.Find(50);
    ASSERT_NE(n, nullptr);
    EXPECT_DOUBLE_EQ(n->l_current_amount, 200);
    EXPECT_DOUBLE_EQ(n->l_usable_amount, 0);
    // The packet carries no stock name or report code; the store fills both from the code when it
    // opens the position.
    EXPECT_EQ(n->vc_stock_name, QStringLiteral("招商银行"));
    EXPECT_EQ(n->vc_report_code, QStringLiteral("600036"));
    // The serial is that of the deal that opened the position; the later 202 adds its amount
    // without raising it.
    EXPECT_EQ(n->l_max_realdeal_serial_no, 201);
    EXPECT_DOUBLE_EQ(n->en_buy_balance, 3360 + 3300);
    EXPECT_DOUBLE_EQ(s.Find(1)->l_current_amount, 900);
    EXPECT_EQ(s.Find(60), nullptr);
    // Two for unit 50 and one for unit 1. The sale of nothing held and the deal without a position
    // add none.
    EXPECT_EQ(s.PendingChanged(), 3u);
    EXPECT_EQ(s.Find(0), nullptr) << "no position of key 0";
    EXPECT_EQ(s.PendingReloads(), 1u) << "the deal without a position asks for a load";
}

// One 1003 row of unit 7, serial 101: a purchase of 200 at 9.5 costing 1,905, of the code given;
// its figures as integer and floating fields, or every field as text as a publish sends them.
QByteArray PurchaseOfCode(const QString& code, bool asText)
{
    TBiz2Packer p;
    p.BeginPack();
    // The amount is an integer field here and a floating one in DealPacket, so together the two
    // builders cover both types a deal's figure may arrive in.
    for (const char* n : {"l_entrust_serial_no", "l_realdeal_serial_no", "l_unit_id", "l_asset_id", "l_deal_amount"})
        asText ? p.AddStrField(n, 16) : p.AddIntField(n);
    // The code is text in both forms, and 64 wide so that the 30-character code is not cut on its
    // way.
    for (const char* n : {"vc_inter_code", "c_entrust_direction"})
        p.AddStrField(n, 64);
    for (const char* n : {"en_deal_price", "en_fee_total", "en_current_cost"})
        asText ? p.AddStrField(n, 16) : p.AddFloatField(n, 4);
    // Takes the same figure in both forms and writes the one the field was declared for, so the
    // two packets differ in their types and not in their content.
    const auto put = [&](const char* n, const char* text, double value) {
        asText ? p.FindField(n)->SetValue(QString::fromLatin1(text)) : p.FindField(n)->SetValue(value);
    };
    put("l_entrust_serial_no", "1001", 1001);
    put("l_realdeal_serial_no", "101", 101);
    put("l_unit_id", "7", 7);
    put("l_asset_id", "11", 11);
    put("l_deal_amount", "200", 200);
    p.FindField("vc_inter_code")->SetValue(code);
    p.FindField("c_entrust_direction")->SetValue(QStringLiteral("1"));
    put("en_deal_price", "9.5", 9.5);
    put("en_fee_total", "5", 5);
    // Only the text form has a separator; both have to read as 1905.
    put("en_current_cost", "1,905", 1905);
    p.EndPack();
    return p.GetBytes();
}

// A deal's code is kept as the packet's bytes until a text is needed: a position the deal
// opens gets the code's own text whatever its length or script, and the figures are read as
// the deal's record reads them, texts and separators too.
TEST_F(DealDesk, DealCodesAndFiguresOfEveryShapeReachTheirPositions)
{
    // 30 characters: one N and 29 times Y.
    const QString longCode = QStringLiteral("N") + QString(29, QLatin1Char('Y'));
    Db(QStringLiteral("insert into tstockinfo (vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type) "
                      "values ('%1', '900001', '新开一', '1', '0'), ('新测代码', '900002', '新开二', '1', '0')")
           .arg(longCode));
    // The new securities are in the back office's table first, then in the local copy, and the
    // names looked up earlier are dropped last, so that the next lookup works from the new rows.
    RefreshMemStore(QStringLiteral("tstockinfo"));
    ForgetReferenceNames();
    struct Case {
        const char* name;
        QString code;
        bool held, asText;
    };
    const Case cases[] = {
        {"a Chinese code opening a position", QStringLiteral("新测代码"), false, false},
        {"a code longer than the bytes kept opening a position", longCode, false, false},
        {"every field as text, the cost with a separator", QStringLiteral("ZZ0002"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TUnitStockStoreManager& s = Store();
        if (c.held) {
            auto e = std::make_unique<TUnitStockStoreEntity>();
            e->l_unit_id = 7;
            e->l_asset_id = 11;
            e->vc_inter_code = c.code;
            e->c_market_no = QStringLiteral("1");
            e->l_current_amount = e->l_usable_amount = 1000;
            s.AddRecord(std::move(e));
        }
        s.SetMaxRealDealSerialNo(100);
        Push(s, PurchaseOfCode(c.code, c.asText));
        s.TreatSubEntrust();
        const TUnitStockStoreEntity* e = s.Find(7);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->vc_inter_code, c.code);
        EXPECT_DOUBLE_EQ(e->l_buy_amount, 200);
        EXPECT_DOUBLE_EQ(e->l_sale_amount, 0);
        // A held position grows from 1000 to 1200, an opened one starts from nothing and ends at
        // 200.
        EXPECT_DOUBLE_EQ(e->l_current_amount, (c.held ? 1000 : 0) + 200);
        EXPECT_DOUBLE_EQ(e->en_buy_balance, 1900);
        EXPECT_DOUBLE_EQ(e->en_current_cost, 1905);
        EXPECT_EQ(s.PendingChanged(), 1u);
    }
}

TEST_F(DealDesk, NoticesBecomeReloadsAtTheNextDispatch)
{
    TUnitStockStoreManager& s = Held();
    struct Cell {
        const char* type;
        int asset;
    };
    // The 1027 notice names a unit and is dropped on receipt when the operator cannot see it; the
    // 1029 notice with asset 0 is kept. Two of the three remain.
    for (Cell c : {Cell{"1027", 11}, Cell{"1027", 31}, Cell{"1029", 0}}) {
        TBiz2Packer p;
        p.BeginPack();
        p.AddIntField("l_asset_id");
        p.AddStrField("vc_inter_code", 16);
        p.FindField("l_asset_id")->SetValue(qint64(c.asset));
        p.FindField("vc_inter_code")->SetValue(QStringLiteral("600000SS"));
        p.EndPack();
        Push(s, p.GetBytes(), c.type);
    }
    EXPECT_EQ(s.PendingNotices(), 2u) << "unit 31 is not the operator's";
    s.TreatSubEntrust();
    EXPECT_EQ(s.PendingReloads(), 2u);
    // Taken before the tick, since the tick empties the two requests and starts the one load they
    // share.
    const int before = s.LoadsDone();
    s.NotifyTimerTick();
    EXPECT_EQ(s.PendingReloads(), 0u);
    EXPECT_TRUE(s.Loading());
    ASSERT_TRUE(s.WaitLoaded(30000));
    QCoreApplication::sendPostedEvents(&s);
    EXPECT_EQ(s.LoadsDone(), before + 1) << "the requests of one tick make one load";
}

// ---- quotes ----------------------------------------------------------------------------------

void FreeReply(void* r)
{
    // Passed along with each reply so that the store can release it. The memory comes from malloc,
    // so it has to go back through free and not delete.
    std::free(r);
}

// A 2575 reply of the code and market type at a price in thousandths, owned by malloc.
void* QuoteReply(const char* code, uint16_t marketType, uint32_t last, bool index = false)
{
    hqwire::Quote q;
    q.marketType = marketType;
    q.code = code;
    q.last = last;
    q.index = index;
    // The bytes are copied out because the string dies on return while the queued reply lives on
    // until the store has used it.
    const std::string bytes = hqwire::BuildRealTimeEx(q);
    void* r = std::malloc(bytes.size());
    std::memcpy(r, bytes.data(), bytes.size());
    return r;
}
int QuoteLength(const char* code, uint16_t marketType, uint32_t last)
{
    // The callers ask for the length once, with a price of 0, and reuse it for other prices and
    // other six-digit codes. That holds as long as the message size does not depend on them.
    hqwire::Quote q;
    q.marketType = marketType;
    q.code = code;
    q.last = last;
    return int(hqwire::BuildRealTimeEx(q).size());
}

TEST_F(DealDesk, QuotesCoalescePerSecurityAndReachOnlyShownRows)
{
    TUnitStockStoreManager& s = Held();
    auto other = std::make_unique<TUnitStockStoreEntity>();  // the same security in unit 12, not shown
    other->l_unit_id = 2;
    other->l_asset_id = 12;
    other->vc_inter_code = QStringLiteral("600000SS");
    other->vc_report_code = QStringLiteral("600000");
    other->c_market_no = QStringLiteral("1");
    other->l_current_amount = 100;
    s.AddRecord(std::move(other));
    TKwDataSet ds;
    CreateUnitStockFields(ds);
    int total = 0;
    TPagerInfo pager;
    // One row a page puts unit 1 on the first page and unit 2 on the second, although both hold
    // the same security.
    pager.PageSize = 1;
    s.FillDataSet(ds, &pager, 1, total, nullptr);  // unit 1 is on the page, unit 2 not
    const auto quoted = [&] {
        const int n = QuoteLength("600000", 0x1101, 0);
        s.QueueQuoteReply(QuoteReply("600000", 0x1101, 10500), n, FreeReply);
        s.ApplyQuotes();
        // Read before the dispatch, which empties the list, so that the next call counts from zero
        // again.
        const size_t pending = s.PendingQuoteChanged();
        s.DispatchQuoteChanges();
        return pending;
    };
    // A second view on the second page: each view's rows take the quote.
    TRefreshDataInfoBase secondView;
    TKwDataSet second;
    CreateUnitStockFields(second);
    pager.CurrentPage = 2;
    s.FillDataSet(second, &pager, 1, total, &secondView);
    EXPECT_EQ(quoted(), 2u) << "unit 1 on the first view's page, unit 2 on the second's";
    QObject leaf;
    // Registering ties the second view's page to this leaf, and unregistering takes the page out
    // of the shown rows with it.
    s.RegisterLeaf(&leaf, &secondView, {}, {});
    s.UnregisterLeaf(&leaf);
    // The price is 10.5 again as in the first call and the row still counts, so a quoted row is
    // reported whether or not its price moved.
    EXPECT_EQ(quoted(), 1u) << "the second view left";

    const int n = QuoteLength("600000", 0x1101, 0);
    s.QueueQuoteReply(QuoteReply("600000", 0x1101, 10500), n, FreeReply);
    // Prices are in thousandths: 10500 is 10.5 and 11000 is 11. Both quotes are queued before
    // ApplyQuotes, so the row ends at the second, and 1000 * 11 gives its value.
    s.QueueQuoteReply(QuoteReply("600000", 0x1101, 11000), n, FreeReply);
    s.QueueQuoteReply(QuoteReply("000001", 0x1101, 3000000, true), n, FreeReply);  // the index: dropped
    s.ApplyQuotes();
    EXPECT_DOUBLE_EQ(s.Find(1)->en_last_price, 11) << "the later quote";
    EXPECT_DOUBLE_EQ(s.Find(1)->en_value, 11000);
    // The price reaches the row that is not shown too; being shown decides only whether the row is
    // reported as changed.
    EXPECT_DOUBLE_EQ(s.Find(2)->en_last_price, 11);
    EXPECT_EQ(s.PendingQuoteChanged(), 1u) << "only the shown row";
    EXPECT_EQ(s.PendingQuotes(), 0u);
}

// A record put in place of a held one of the same key takes its place for the quotes too,
// whether it keeps the security or moves to another.
TEST_F(DealDesk, AReplacedRecordTakesTheQuotesOfItsOwnSecurity)
{
    struct Case {
        const char* interCode;
        const char* reportCode;
        double pricedAt600000, pricedAt600001;
    };
    // A record that keeps its security takes 10.5 from the first quote and ignores the second. One
    // that moves to 600001 stays at its own 7 until that security is quoted, then goes to 12. An
    // index from security to record left pointing at the old entry would fail one of the two.
    for (const Case& c : {Case{"600000SS", "600000", 10.5, 10.5}, Case{"600001SS", "600001", 7, 12}}) {
        SCOPED_TRACE(c.interCode);
        TUnitStockStoreManager& s = Held();
        auto again = std::make_unique<TUnitStockStoreEntity>();
        again->l_unit_id = 1;
        again->l_asset_id = 11;
        again->vc_inter_code = QString::fromLatin1(c.interCode);
        again->vc_report_code = QString::fromLatin1(c.reportCode);
        again->c_market_no = QStringLiteral("1");
        again->l_current_amount = 500;
        again->en_last_price = 7;
        s.AddRecord(std::move(again));
        ASSERT_EQ(s.Count(), 1);
        const int n = QuoteLength("600000", 0x1101, 0);
        s.QueueQuoteReply(QuoteReply("600000", 0x1101, 10500), n, FreeReply);
        s.ApplyQuotes();
        EXPECT_DOUBLE_EQ(s.Find(1)->en_last_price, c.pricedAt600000);
        s.QueueQuoteReply(QuoteReply("600001", 0x1101, 12000), n, FreeReply);
        s.ApplyQuotes();
        EXPECT_DOUBLE_EQ(s.Find(1)->en_last_price, c.pricedAt600001);
        // The value follows the replacing record's amount: 500 * 10.5 = 5250 or 500 * 12 = 6000.
        EXPECT_DOUBLE_EQ(s.Find(1)->en_value, 500 * c.pricedAt600001);
        s.ResetStore();
    }
}

TEST_F(DealDesk, QuoteChangesWaitForSixOrThreeHundredMilliseconds)
{
    TUnitStockStoreManager& s = Held();
    std::vector<size_t> heard;
    QObject leaf;
    // Notes how many changed rows each dispatch brings, so the number of entries is the number of
    // dispatches.
    s.RegisterLeaf(&leaf, nullptr, [&heard](const TUnitStockEntities& c) { heard.push_back(c.size()); }, {});
    TKwDataSet ds;
    CreateUnitStockFields(ds);
    int total = 0;
    // Shows unit 1; without a shown row, quotes would change prices but leave nothing to dispatch.
    s.FillDataSet(ds, nullptr, 2, total, nullptr);
    const int n = QuoteLength("600000", 0x1101, 0);
    const auto quote = [&](uint32_t price) {
        s.QueueQuoteReply(QuoteReply("600000", 0x1101, price), n, FreeReply);
        s.ApplyQuotes();
    };
    now_ = 1000;
    quote(10100);
    s.NotifyTimerTick();
    EXPECT_EQ(heard.size(), 1u) << "long since the last dispatch";
    // 100 ms after the dispatch, a single change has to wait.
    now_ += 100;
    quote(10200);
    s.NotifyTimerTick();
    EXPECT_EQ(heard.size(), 1u) << "one waits until 300 ms passed";
    // Now 350 ms have passed, so the waiting change goes out on this tick although no new quote
    // came.
    now_ += 250;
    s.NotifyTimerTick();
    EXPECT_EQ(heard.size(), 2u);
    // Each quote is applied on its own, so the same row is listed six times. They are merged only
    // while they wait together for one ApplyQuotes.
    for (int i = 0; i < 6; ++i)
        quote(10300 + i);
    // Only 10 ms later, so it is the number of changes, six, that sends them and not the time.
    now_ += 10;
    s.NotifyTimerTick();
    ASSERT_EQ(heard.size(), 3u) << "more than five go at once";
    EXPECT_EQ(heard.back(), 6u);
    // the last leaf gone takes the quotes away; the next subscription brings them back
    s.UnregisterLeaf(&leaf);
    EXPECT_TRUE(s.QuotesUnsubscribed());
    // After the last leaf has left, subscribing again is enough to clear the unsubscribed state.
    s.SubscribeQuotes();
    EXPECT_FALSE(s.QuotesUnsubscribed());
}

// ---- the back office's deals, end to end ----------------------------------------------------------

TEST_F(StoreDesk, MatcherDealsReachTheStore)
{
    // The worker runs here, so the deal goes from the matcher to the position without the test
    // calling TreatSubEntrust.
    TUnitStockStoreManager& s = Store(true);
    Load(s);
    // Waits up to 200 * 20 ms = 4 seconds for the subscription. A deal published before it is in
    // place would have no one to reach.
    ASSERT_TRUE(s.Subscribed() || [&] {
        for (int i = 0; i < 200 && !s.Subscribed(); ++i)
            QThread::msleep(20);
        return s.Subscribed();
    }());
    const double before = s.Find(1)->l_current_amount;
    orderbook::SetMatchMode(bo_.office(), QStringLiteral("immediate"));
    // With the table emptied, the order inserted next is the only one, so the matcher has to
    // report exactly one deal.
    Db(QStringLiteral("delete from tentrusts"));
    Db(QStringLiteral("insert into tentrusts (l_entrust_serial_no, l_date, l_operator_no, l_fund_id, l_asset_id, "
                      "l_basecombi_id, vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, c_entrust_direction, "
                      "en_entrust_price, l_entrust_amount, c_entrust_status) values (77001, 20260101, 2, 1, 11, 111, "
                      "'600000SS', '1', '600000', 'B880100001', '1', 7.85, 300, '4')"));
    EXPECT_EQ(orderbook::RunMatcher(bo_.office()), 1);
    // the deal arrives on the push component's thread and the worker applies it
    for (int i = 0; i < 300 && s.Find(1)->l_buy_amount == 0; ++i)
        QThread::msleep(20);
    EXPECT_DOUBLE_EQ(s.Find(1)->l_current_amount, before + 300);
    EXPECT_DOUBLE_EQ(s.Find(1)->en_buy_balance, 300 * 7.85);
    // the back office's row moved on too: the next load brings the same figures
    Load(s);
    // The deal is now in the loaded row as well. The figure is still before + 300 and not + 600,
    // so loading replaces what the push had added.
    EXPECT_DOUBLE_EQ(s.Find(1)->l_current_amount, before + 300);
    EXPECT_GT(s.MaxRealDealSerialNo(), 5000);

    // the admin's position notice of the unit and its transfer notice each make one more load
    AdminChannel admin(bo_.office());
    for (const QJsonObject& push : {QJsonObject{{u"command"_qs, u"publish"_qs},
                                                {u"type"_qs, u"1027"_qs},
                                                {u"filter"_qs, u"l_asset_id=11"_qs},
                                                {u"fields"_qs, QJsonArray{QJsonArray{u"l_asset_id"_qs, u"11"_qs},
                                                                          QJsonArray{u"vc_inter_code"_qs, u"600000SS"_qs}}}},
                                    QJsonObject{{u"command"_qs, u"publish"_qs},
                                                {u"type"_qs, u"1029"_qs},
                                                {u"filter"_qs, u"1"_qs},
                                                {u"fields"_qs, QJsonArray{QJsonArray{u"l_asset_id"_qs, u"0"_qs}}}}}) {
        // Taken before the push, so that a load finishing quickly is not missed by the loop below.
        const int loads = s.LoadsDone();
        EXPECT_EQ(admin.execute(push).value(u"delivered"_qs).toInt(), 1);
        // the worker turns the notice into a reload request; the timer's tick asks for the load
        for (int i = 0; i < 500 && s.LoadsDone() == loads; ++i) {
            // No timer runs in the test, so the loop ticks by hand, for up to 500 * 20 ms = 10
            // seconds. The early ticks may find no request yet, and the final check shows that all
            // the ticks together made just one load.
            QThread::msleep(20);
            s.NotifyTimerTick();
        }
        ASSERT_TRUE(s.WaitLoaded(30000));
        QCoreApplication::sendPostedEvents(&s);
        EXPECT_EQ(s.LoadsDone(), loads + 1);
    }
}

}  // namespace
