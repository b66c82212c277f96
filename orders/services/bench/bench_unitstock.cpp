// The position store at desk scale, against an in-process back office holding 100,000
// positions over 1,000 securities: the whole load in 500-row pages, one 50-row page filled
// from the held records, 10,000 pushed deals read and applied, 10,000 quotes coalesced and
// applied; the page and the deals beside plain code of the same job (x_plain), the load beside
// the back office's part alone (office_ms) and SQLite's stepping of the same rows (sqlite_ms).
//   ./bench_unitstock --benchmark_filter=Load
#include "testing/bench/benchsupport.h"
#include "backoffice/core/database.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/store/unitstockdatastore.h"
#include "platform/quoteapi/hqwire.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <vector>

using namespace orders;

namespace {

constexpr int kPositions = 100000, kSecurities = 1000;

std::unique_ptr<TUnitStockStoreManager> NewStore()
{
    TUnitStockStoreManager::Options o;
    o.StartDealWorker = false;
    return std::make_unique<TUnitStockStoreManager>(o);
}

void LoadOnce(TUnitStockStoreManager& s)
{
    s.RefreshData(0, 0);
    s.WaitLoaded(600000);
    QCoreApplication::sendPostedEvents(&s);
}

TUnitStockStoreManager& Loaded()
{
    static std::unique_ptr<TUnitStockStoreManager> store = [] {
        auto s = NewStore();
        LoadOnce(*s);
        return s;
    }();
    return *store;
}

BackOffice* office = nullptr;
testing_support::BackOfficeFixture* fixture = nullptr;

// The references of the load, from the same pass: the back office's part alone (the same
// pages answered by the service in process, the marks advanced as the store advances them)
// and SQLite alone stepping the 200 pages of rows with their prices, reading every column.
double officeMs = 0, sqliteMs = 0;

void LoadBackOfficeOnly(benchmark::State& state)
{
    double ms = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        double unit = 0, flag = 0, priced = 0;
        int pages = 0, inserts = 0;
        do {
            TDaqUnitStockInput page;
            page.l_operator_no = 2;
            page.l_max_return_count = 500;
            page.l_unit_id = unit;
            page.l_data_change_flag = flag;
            page.l_start_unit_id = priced;
            TBiz2Packer p;
            PackObject(&page, &p);
            const ServiceRequest r = testing_support::RequestAs(2, QStringLiteral("svc_daq_unitstock"), p.GetBytes());
            const ServiceReply reply = fixture->services().find(r.service)(r);
            ++pages;
            TBiz2Unpacker in;
            in.Open(reply.data.constData(), reply.data.size());
            inserts = in.FindField("row_insert")->AsInteger();
            if (inserts > 0 && in.SelectDataset("unitstock_insert"))
                for (in.First(); !in.IsEOF(); in.Next()) {
                    unit = priced = std::max(unit, in.FindField("l_unit_id")->AsFloat());
                    flag = std::max(flag, in.FindField("l_data_change_flag")->AsFloat());
                }
        } while (inserts >= 500);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        state.counters["pages"] = pages;
    }
    officeMs = ms / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(LoadBackOfficeOnly)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

void LoadSqliteOnly(benchmark::State& state)
{
    Database& db = office->database();
    double ms = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        for (int page = 0; page < kPositions / 500; ++page) {
            auto lock = db.lock();
            Statement st = db.prepare(
                QStringLiteral(
                    "select u.l_data_change_flag, u.l_unit_id, u.l_asset_id, u.l_fund_id, u.vc_inter_code, "
                    "u.c_position_direction, u.l_current_amount, u.l_usable_amount, u.l_frozen_amount, "
                    "coalesce(s.en_last_price, 0), u.en_accumulate_Profit, u.l_buy_amount, u.l_sale_amount, "
                    "u.en_untransfered_invest, u.en_buy_balance, u.en_buy_fee, u.en_current_cost, u.l_begin_amount, "
                    "u.en_sale_balance, u.en_sale_fee, u.l_date, coalesce(s.en_pre_close_price, 0), "
                    "u.l_max_realdeal_serial_no from tunitstock u left join tstockinfo s on s.vc_inter_code = "
                    "u.vc_inter_code where u.l_asset_id = 11 and u.l_unit_id > %1 order by u.l_unit_id limit 500")
                    .arg(page * 500));
            while (st.step())
                for (int c = 0; c < 23; ++c)
                    benchmark::DoNotOptimize(c == 4 || c == 5 ? st.text(c).size() : qsizetype(st.real(c)));
        }
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    }
    sqliteMs = ms / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(LoadSqliteOnly)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The whole load of range(0) positions; a larger desk than the seeded one is set up for the
// run and put back after it. "x100k" is the time over that of 100,000 in the same pass.
void Load(benchmark::State& state)
{
    const int positions = int(state.range(0));
    if (positions != kPositions)
        bench_support::SetDeskPositions(*office, positions, kSecurities);
    static double base = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto s = NewStore();
        LoadOnce(*s);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["records"] = s->Count();
        state.counters["passes"] = s->LoadPasses();
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    const double mean = total / double(state.iterations());
    if (positions == kPositions) {
        base = mean;
        state.counters["office_ms"] = officeMs;
        state.counters["sqlite_ms"] = sqliteMs;
    } else if (base > 0)
        state.counters["x100k"] = mean / base;
    if (positions != kPositions)
        bench_support::SetDeskPositions(*office, kPositions, kSecurities);
}
BENCHMARK(Load)->Arg(kPositions)->Arg(2 * kPositions)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Passes(3));

// The references of the page and the deals: plain code over copies of the same records.
double plainPageUs = 0, plainDealsMs = 0;

// The page's records' values put in a plain QVariant table.
void PlainPage50(benchmark::State& state)
{
    TUnitStockStoreManager& s = Loaded();
    std::vector<TUnitStockStoreEntity*> page;
    for (int i = 0; i < 50; ++i)
        page.push_back(s.Find(49951 + i));
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::vector<QVariantList> table;
        table.reserve(page.size());
        for (const TUnitStockStoreEntity* e : page) {
            QVariantList row;
            row.reserve(48);
            if (e)
                UnitStockViewValues(*e, row);
            table.push_back(std::move(row));
        }
        benchmark::DoNotOptimize(table.data());
    }
    plainPageUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count() /
                  double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(PlainPage50)->Unit(benchmark::kMicrosecond);

void FillPage50(benchmark::State& state)
{
    TUnitStockStoreManager& s = Loaded();
    TKwDataSet ds;
    CreateUnitStockFields(ds);
    TPagerInfo pager;
    pager.PageSize = 50;
    pager.CurrentPage = 1000;  // the rows half way through
    int total = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        s.FillDataSet(ds, &pager, 1, total, nullptr);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count() /
                      double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["shown"] = total;
    state.counters["plain_us"] = plainPageUs;
    if (plainPageUs > 0)
        state.counters["x_plain"] = us / plainPageUs;
}
BENCHMARK(FillPage50)->Unit(benchmark::kMicrosecond);

// The same page right after a change that may show or hide rows: the shown rows are found again.
void FillPage50AfterChange(benchmark::State& state)
{
    TUnitStockStoreManager& s = Loaded();
    TKwDataSet ds;
    CreateUnitStockFields(ds);
    TPagerInfo pager;
    pager.PageSize = 50;
    pager.CurrentPage = 1000;
    int total = 0;
    qint64 key = 10000000;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<TUnitStockStoreEntity>();  // neither held nor traded: not shown
        e->l_unit_id = double(++key);
        s.AddRecord(std::move(e));
        state.ResumeTiming();
        s.FillDataSet(ds, &pager, 1, total, nullptr);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    state.counters["shown"] = total;
}
BENCHMARK(FillPage50AfterChange)->Unit(benchmark::kMicrosecond);

// 10,000 deal rows, buys and sells over held positions, each serial above the last.
QByteArray Deals(int first)
{
    TBiz2Packer p;
    p.BeginPack();
    for (const char* n : {"l_entrust_serial_no", "l_realdeal_serial_no", "l_unit_id", "l_asset_id"})
        p.AddIntField(n);
    for (const char* n : {"vc_inter_code", "c_entrust_direction"})
        p.AddStrField(n, 16);
    for (const char* n : {"l_deal_amount", "en_deal_price", "en_fee_total", "en_current_cost"})
        p.AddFloatField(n, 4);
    for (int i = 0; i < 10000; ++i) {
        if (i)
            p.PostRow();
        const int unit = 1 + (i * 7919) % kPositions;
        p.FindField("l_entrust_serial_no")->SetValue(qint64(first + i));
        p.FindField("l_realdeal_serial_no")->SetValue(qint64(first + i));
        p.FindField("l_unit_id")->SetValue(qint64(unit));
        p.FindField("l_asset_id")->SetValue(qint64(11));
        p.FindField("vc_inter_code")->SetValue(QStringLiteral("U%1").arg((unit - 1) % kSecurities));
        p.FindField("c_entrust_direction")->SetValue(QString(i % 2 ? QStringLiteral("2") : QStringLiteral("1")));
        p.FindField("l_deal_amount")->SetValue(100.0);
        p.FindField("en_deal_price")->SetValue(12.5);
        p.FindField("en_fee_total")->SetValue(1.25);
        p.FindField("en_current_cost")->SetValue(1251.25);
    }
    p.EndPack();
    return p.GetBytes();
}

// The same deals read from the same packet and applied to copies of the positions, kept in
// one array and found through a hash of their keys: every field the store reads taken from
// each row (the texts as the packet's bytes), a deal the loaded rows hold already (its serial
// not above theirs) or naming no position skipped, the market the position's own when the
// codes agree, the side asked once for each market and direction, a sale taken from the
// usable amount, each position recalculated as the store does and noted for the views, with
// whether it was shown or hidden by the deal: the plain code of the job.
void PlainDeals10000(benchmark::State& state)
{
    TUnitStockStoreManager& s = Loaded();
    std::vector<TUnitStockStoreEntity> positions;
    std::unordered_map<qint64, size_t> at;
    positions.reserve(kPositions);
    at.reserve(kPositions);
    for (int unit = 1; unit <= kPositions; ++unit)
        if (const TUnitStockStoreEntity* e = s.Find(unit)) {
            at.emplace(unit, positions.size());
            positions.push_back(*e);
        }
    const qint64 loaded = s.MaxRealDealSerialNo();
    const QByteArray packet = Deals(1000000);
    struct TSide {
        QString market;
        QByteArray direction;
        bool buying;
    };
    std::vector<TUnitStockStoreEntity*> changed;
    changed.reserve(10000);
    bool reshow = false;
    double ms = 0;
    for (auto _ : state) {
        TBiz2Unpacker u;
        u.Open(packet);
        changed.clear();
        const auto started = std::chrono::steady_clock::now();
        TBizField* entrust = u.FindField("l_entrust_serial_no");
        TBizField* serial = u.FindField("l_realdeal_serial_no");
        TBizField* unit = u.FindField("l_unit_id");
        TBizField* asset = u.FindField("l_asset_id");
        const auto* code = dynamic_cast<const TBiz2FieldImpl*>(u.FindField("vc_inter_code"));
        const auto* direction = dynamic_cast<const TBiz2FieldImpl*>(u.FindField("c_entrust_direction"));
        TBizField* dealt = u.FindField("l_deal_amount");
        TBizField* price = u.FindField("en_deal_price");
        TBizField* fee = u.FindField("en_fee_total");
        TBizField* cost = u.FindField("en_current_cost");
        std::vector<TSide> sides;
        for (u.First(); !u.IsEOF(); u.Next()) {
            const qint64 deal = serial->AsInt64(), key = unit->AsInt64();
            benchmark::DoNotOptimize(entrust->AsInt64());
            benchmark::DoNotOptimize(asset->AsInt64());
            const QByteArrayView stock = code->RawText(), way = direction->RawText();
            const double amount = dealt->AsFloat(), money = amount * price->AsFloat(), fees = fee->AsFloat(),
                         costs = cost->AsFloat();
            if (deal <= 0 || deal <= loaded || key == 0)
                continue;
            auto it = at.find(key);
            if (it == at.end())
                continue;
            TUnitStockStoreEntity& e = positions[it->second];
            const QString& market = e.vc_inter_code == QLatin1StringView(stock)
                                        ? e.c_market_no
                                        : CachedStockMarket(QString::fromLatin1(stock));
            auto side = std::find_if(sides.begin(), sides.end(),
                                     [&](const TSide& k) { return k.market == market && k.direction == way; });
            if (side == sides.end())
                side = sides.insert(sides.end(),
                                    {market, way.toByteArray(), IsBuyingDirection(market, QString::fromLatin1(way))});
            const bool buying = side->buying, wasShown = e.IsShown();
            (buying ? e.l_buy_amount : e.l_sale_amount) += amount;
            (buying ? e.en_buy_balance : e.en_sale_balance) += money;
            (buying ? e.en_buy_fee : e.en_sale_fee) += fees;
            e.l_current_amount += buying ? amount : -amount;
            if (!buying)
                e.l_usable_amount -= amount;
            e.en_value = e.l_current_amount * e.en_last_price;
            e.l_frozen_amount += amount;
            e.en_current_cost += costs;
            TUnitStockStoreEntity::Recalculate(e);
            reshow |= wasShown != e.IsShown();
            changed.push_back(&e);
        }
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() / 1000);
        benchmark::DoNotOptimize(reshow);
    }
    state.counters["changed"] = double(changed.size());
    plainDealsMs = ms / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(PlainDeals10000)->Unit(benchmark::kMillisecond)->UseManualTime();

void ApplyDeals10000(benchmark::State& state)
{
    TUnitStockStoreManager& s = Loaded();
    int serial = 1000000;
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray packet = Deals(serial);
        serial += 10000;
        TBiz2Unpacker u;
        u.Open(packet);
        const auto started = std::chrono::steady_clock::now();
        state.ResumeTiming();
        s.SubscribeMsgReceive(QStringLiteral("1003"), &u);
        s.TreatSubEntrust();
        state.PauseTiming();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        s.DispatchDealChanges();  // empties the changed-position queue
        state.ResumeTiming();
    }
    const double mean = ms / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["plain_ms"] = plainDealsMs;
    if (plainDealsMs > 0)
        state.counters["x_plain"] = mean / plainDealsMs;
}
BENCHMARK(ApplyDeals10000)->Unit(benchmark::kMillisecond);

void Keep(void*) { }

void ApplyQuotes10000(benchmark::State& state)
{
    TUnitStockStoreManager& s = Loaded();
    std::vector<std::string> replies;
    for (int i = 0; i < 10000; ++i) {
        hqwire::Quote q;
        q.marketType = 0x1101;
        q.code = std::to_string(688000 + i % kSecurities);
        q.last = 12000 + uint32_t(i);
        replies.push_back(hqwire::BuildRealTimeEx(q));
    }
    uint32_t step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // a new price each pass, so every record really changes
        ++step;
        for (size_t i = 0; i < replies.size(); ++i) {
            hqwire::Quote q;
            q.marketType = 0x1101;
            q.code = std::to_string(688000 + i % kSecurities);
            q.last = 12000 + uint32_t(i) + step;
            replies[i] = hqwire::BuildRealTimeEx(q);
        }
        for (std::string& r : replies)
            s.QueueQuoteReply(r.data(), int(r.size()), &Keep);
        state.ResumeTiming();
        s.ApplyQuotes();
    }
    state.counters["records"] = s.Count();
}
BENCHMARK(ApplyQuotes10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::BackOfficeFixture bo;
    // the position load acts only for the operator the link speaks for: the store's own link
    // joins with the login's session
    bo.logIn(2, testing_support::host::State().sessionId);
    if (!bench_support::JoinAsOperator(QStringLiteral("2")))
        return 1;
    office = &bo.office();
    fixture = &bo;
    bench_support::SeedDeskPositions(bo.office(), kPositions, kSecurities);
    RefreshMemStore(QStringLiteral("tstockinfo,tfundinfo,tasset,topfundright,tmarketinfo,tcurrency"));
    return bench_support::RunJoined(argc, argv);
}
