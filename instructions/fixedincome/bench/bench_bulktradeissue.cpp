// The bulk-trade instruction form as chenjie against an in-process back office on loopback:
// "确定" on a sale of 1,000 浦发银行 of unit 11 to the issued instruction (availability check, risk
// trial, the confirmation answered at once, the issue; `ConfirmToIssued`, goal 250 ms), set beside
// the back office's own time on the calls that confirmation made (`services_ms`,
// `confirm_to_bare`) and beside the floor of that time and one bare round trip on the desk's link a
// call (`floor_ms`, `confirm_to_floor`, goal at most 1.5: the floor leaves out the confirmation
// window the client makes); the form created with eleven locks restored
// (`CreateWithElevenLocks`, goal 250 ms); a new security taken from the position list, its
// figures, quote rows and the day's deal points (`NewSecurity`; the quote library is there but no
// feed answers, so no reply is waited for).
//   ./bench_bulktradeissue
#include "testing/bench/benchsupport.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/fixedincome/bulktradeinstrform.h"
#include "orders/services/entrust/entrustlock.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"
#include "testing/testing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>

#include <chrono>
#include <cstring>
#include <vector>
#include <memory>

// The main program's quote settings: a chart per window.
TARN_EXPORT int GetHqMode()
{
    return 0;
}
TARN_EXPORT int GetHQLevel()
{
    return 1;
}

namespace {

using instructions::TBulkTradeInstrForm;
using Clock = std::chrono::steady_clock;

testing_support::BackOfficeFixture* g_bo = nullptr;

// The back office's own microseconds on the calls journalled from entry First on, and how many.
double ServiceMsSince(int First, int& Calls)
{
    const auto entries = g_bo->office().journal().entries();
    qint64 micros = 0;
    Calls = 0;
    for (int i = First; i < int(entries.size()); ++i) {
        micros += entries.at(i).micros;
        ++Calls;
    }
    return double(micros) / 1000.0;
}

// One bare round trip on the desk's own link: a 64-byte call the back office echoes at once, the
// median of 200. The calls of a confirmation cannot cost less than their number of these.
double BareRoundTripMs()
{
    const TTuxedoClient& api = TuxedoClient();
    const auto tpalloc = api.Entry<PFN_tpalloc>(slot_tpalloc);
    const auto tpfree = api.Entry<PFN_tpfree>(slot_tpfree);
    const auto tpcall = api.Entry<PFN_tpcall>(slot_tpcall);
    char* in = tpalloc("CARRAY", nullptr, 64);
    char* out = tpalloc("CARRAY", nullptr, 64);
    std::memset(in, 'q', 64);
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        long olen = 0;
        const Clock::time_point t0 = Clock::now();
        if (tpcall("BENCHECHO", in, 64, &out, &olen, 0) != 0 || olen != 64)
            break;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    tpfree(in);
    tpfree(out);
    return ms.size() == 200 ? bench_support::Percentile(ms, 0.5) : 0;
}

bool FillSale(TBulkTradeInstrForm& f)
{
    f.PickPositionRow(11, QStringLiteral("600000SS"));
    if (f.BcStockCode->GetInterCode() != QLatin1String("600000SS"))
        return false;
    f.edtPrice->setText(QStringLiteral("7.61"));
    f.edtAmount->setText(QStringLiteral("1000"));
    return f.edtPriceValidate() && f.edtAmountValidate(f.edtAmount);
}

void ConfirmToIssued(benchmark::State& state)
{
    TBulkTradeInstrForm f;
    f.show();
    double servicesMs = 0, confirmMs = 0;
    int calls = 0, passes = 0;
    for (auto _ : state) {
        if (!FillSale(f)) {
            state.SkipWithError("the sale could not be typed");
            break;
        }
        bool confirmed = false;
        testing_support::WhenModalNamed(QStringLiteral("ConfirmForm"), [&](QWidget* d) {
            confirmed = true;
            d->findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
        });
        const int first = int(g_bo->office().journal().entries().size());
        const Clock::time_point pressed = Clock::now();
        f.btnYesClick();
        const Clock::time_point done = Clock::now();
        if (!confirmed || !f.BcStockCode->GetInterCode().isEmpty()) {
            state.SkipWithError("the sale was not issued");
            break;
        }
        int n = 0;
        servicesMs += ServiceMsSince(first, n);
        calls = n;
        confirmMs += std::chrono::duration<double, std::milli>(done - pressed).count();
        ++passes;
        state.SetIterationTime(std::chrono::duration<double>(done - pressed).count());
    }
    if (passes > 0) {
        const double roundTrip = BareRoundTripMs();
        if (roundTrip <= 0)
            state.SkipWithError("the bare call failed");
        // The floor: the back office's own time and one bare round trip a call.
        const double floorMs = servicesMs / passes + calls * roundTrip;
        state.counters["round_trip_ms"] = roundTrip;
        state.counters["floor_ms"] = floorMs;
        state.counters["confirm_to_floor"] = floorMs > 0 ? confirmMs / passes / floorMs : 0;
        state.counters["confirm_ms"] = confirmMs / passes;
        state.counters["services_ms"] = servicesMs / passes;
        state.counters["service_calls"] = calls;
        state.counters["confirm_to_bare"] = servicesMs > 0 ? confirmMs / servicesMs : 0;
    }
}
BENCHMARK(ConfirmToIssued)->UseManualTime()->Iterations(bench_support::Passes(30))->Unit(benchmark::kMillisecond);

void CreateWithElevenLocks(benchmark::State& state)
{
    const QString section = TBulkTradeInstrForm::LayoutSection();
    const std::pair<const char*, const char*> kept[] = {{"btnLockAccount", "1"},    {"bcFund", "1"},
                                                        {"btnLockAsset", "1"},      {"bcAsset", "11"},
                                                        {"btnLockStockCode", "1"},  {"BcStockCode", "600000SS"},
                                                        {"btnLockEntrustDir", "1"}, {"fmEntrustDirection", "2"},
                                                        {"btnTargetType", "1"},     {"cboTargetType", "2"},
                                                        {"btnTradeRival", "1"},     {"bcTradeRival", "12"},
                                                        {"btnLockInvestType", "1"}, {"bcInvestType", "1"},
                                                        {"btnRivalSeat", "1"},      {"edtRivalSeat", "23560"},
                                                        {"btnOpNo", "1"},           {"BcTradeOp", "2"},
                                                        {"btnSummary", "1"},        {"edtSummary", "大宗卖出"},
                                                        {"btnLockEndDate", "0"},    {"kwEnddate", "2027-01-06"}};
    for (const auto& [key, value] : kept)
        orders::WriteLockConfig(section, QLatin1String(key), QString::fromUtf8(value));
    int locked = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto f = std::make_unique<TBulkTradeInstrForm>();
        const Clock::time_point made = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(made - start).count());
        locked = 0;
        for (QPushButton* b : f->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("解锁"))
                ++locked;
        if (locked != 11) {
            state.SkipWithError("not every lock came back");
            break;
        }
    }
    state.counters["locked"] = locked;
    for (const auto& [key, value] : kept)
        orders::WriteLockConfig(section, QLatin1String(key), QStringLiteral("0"));
}
BENCHMARK(CreateWithElevenLocks)->UseManualTime()->Iterations(bench_support::Passes(20))->Unit(benchmark::kMillisecond);

void NewSecurity(benchmark::State& state)
{
    TBulkTradeInstrForm f;
    f.show();
    const char* codes[] = {"600000SS", "600036SS"};
    int next = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        f.PickPositionRow(11, QLatin1String(codes[next]));
        const Clock::time_point done = Clock::now();
        if (f.BcStockCode->GetInterCode() != QLatin1String(codes[next])) {
            state.SkipWithError("the holding was not taken");
            break;
        }
        next = 1 - next;
        state.SetIterationTime(std::chrono::duration<double>(done - start).count());
    }
}
BENCHMARK(NewSecurity)->UseManualTime()->Iterations(bench_support::Passes(30))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bench_support::OffscreenApp<QApplication> app(argc, argv);
    testing_support::ScopedProgramDir dir;
    bench_support::LinkProgramFiles(dir);
    QDir().mkpath(dir.file(QStringLiteral("UserData/5/layout")));
    testing_support::BackOfficeFixture bo;
    g_bo = &bo;
    bo.office().services().add(QStringLiteral("BENCHECHO"),
                               [](const ServiceRequest& r) { return ServiceReply::carray(r.data); });
    if (!bench_support::LogInAsBoundOperator(bo, 5))
        return 1;
    testing_support::host::State().operatorNo = QStringLiteral("5");
    // Investment types kept, so all eleven locks are on the form.
    bo.office().database().exec(
        QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value, vc_describe) values (40301, '1', '')"));
    RefreshMemStore(QStringLiteral(
        "tstockinfo,tentrustdirection,tstocktype,tentrustpricetype,tpricetypeinfo,tbondproperty,tfundinfo,tasset,"
        "tbrokerchannel,tchannelroute,toperator,tcompanyinfo,tmarketinfo,tentruststockholder,ttradeseat,tpriceinterval,"
        "tbusinessdealconfig,tsysparameter,topmenurights,topfundright,tcombi,thgratio,toperconfigure,tdictionary,"
        "tmarketdirection,tstockholder,ttraderival,tcurrencyinfo,tsysteminfo"));
    return bench_support::RunJoined(argc, argv);
}
