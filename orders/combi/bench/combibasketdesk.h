#pragma once
// The combination basket as its benches open it: zhangwei logged in on an in-process back
// office with the basket's rows of the tests, the securities a 500-line basket needs, the
// program's worker pool, and the window hosted as the spread-trading window hosts it.

#include "testing/bench/benchsupport.h"
#include "client/executemanager.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/combi/frmcombientrusttrade.h"
#include "orders/combi/tests/basketrows.h"
#include "testing/backoffice_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>

#include <functional>
#include <memory>

namespace bench_support {

// The report code of the basket's i-th share (0..): copies of 600000 from 610000 on.
inline QString BasketShare(int i)
{
    return QString::number(610000 + i);
}
// The i-th futures contract (0..): copies of IF2701 from IG0000 on, ten long of each held by
// the innovation fund's unit.
inline QString BasketContract(int i)
{
    return QStringLiteral("IG%1").arg(i, 4, 10, QLatin1Char('0'));
}

// The basket's rows of the tests, Shares copies of 600000 and Contracts of IF2701 (with the
// positions to close them) in the back office, and the cache reloaded.
inline void SeedBasketDesk(testing_support::BackOfficeFixture& Office, int Shares, int Contracts)
{
    Office.exec(QString::fromUtf8(kCombiBasketRows));
    const QString columns = QStringLiteral(
        "vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, vc_pinyin, l_amount_per_hand, "
        "en_last_price, en_par_value, l_list_date, c_status, c_asset_class, l_sell_unit, vc_currency_no, "
        "en_pre_close_price, en_yesterday_close_price");
    const auto copies = [&](const QString& from, int count, const QString& inter, const QString& report) {
        Office.exec(QStringLiteral("insert or ignore into tstockinfo (%1) with recursive n(i) as (select 0 union all "
                                   "select i + 1 from n where i < %2) select %3, %4, vc_stock_name || i, c_market_no, "
                                   "c_stock_type, vc_pinyin, l_amount_per_hand, en_last_price, en_par_value, l_list_date, "
                                   "c_status, c_asset_class, l_sell_unit, vc_currency_no, en_pre_close_price, "
                                   "en_yesterday_close_price from tstockinfo, n where vc_inter_code = '%5'")
                        .arg(columns)
                        .arg(count - 1)
                        .arg(inter, report, from));
    };
    if (Shares > 0)
        copies(QStringLiteral("600000SS"), Shares, QStringLiteral("(610000 + i) || 'SS'"),
               QStringLiteral("(610000 + i) || ''"));
    if (Contracts > 0) {
        copies(QStringLiteral("IF2701ZJ"), Contracts, QStringLiteral("printf('IG%04dZJ', i)"),
               QStringLiteral("printf('IG%04d', i)"));
        Office.exec(QStringLiteral("insert or ignore into tfuturesinfo (vc_inter_code, c_market_no, vc_kind_code, "
                                   "en_multiple, en_margin_ratio, l_last_trade_date, l_kind_no, c_status, "
                                   "c_market_order_flag, en_pre_settlement_price, en_ref_price) with recursive n(i) as "
                                   "(select 0 union all select i + 1 from n where i < %1) select printf('IG%04dZJ', i), "
                                   "c_market_no, vc_kind_code, en_multiple, en_margin_ratio, l_last_trade_date, "
                                   "l_kind_no, c_status, c_market_order_flag, en_pre_settlement_price, en_ref_price "
                                   "from tfuturesinfo, n where vc_inter_code = 'IF2701ZJ'")
                        .arg(Contracts - 1));
        Office.exec(
            QStringLiteral("insert or ignore into tunitstock (l_unit_id, l_date, l_fund_id, l_asset_id, l_basecombi_id, "
                           "vc_inter_code, c_market_no, vc_report_code, vc_stockholder_id, vc_bind_seat, c_invest_type, "
                           "c_position_direction, c_position_flag, c_stock_type, c_asset_class, l_begin_amount, "
                           "l_current_amount, l_usable_amount, en_current_cost, en_untransfered_invest) with recursive "
                           "n(i) as (select 0 union all select i + 1 from n where i < %1) select 20000 + i, "
                           "CAST(strftime('%Y%m%d', " TARN_BENCH_DAY ") AS INTEGER), 20, 91, 911, printf('IG%04dZJ', i), "
                           "'7', printf('IG%04d', i), 'F880100020', '0018', 'a', '1', '1', '0', '', 10, 10, 10, "
                           "11737800, 11737800 from n")
                .arg(Contracts - 1));
    }
    RefreshMemStore(QStringLiteral("tstockinfo,tentrustdirection,tstocktype,tentrustpricetype,tpricetypeinfo,"
                                   "tbondproperty,tfundinfo,tasset,tbrokerchannel,tchannelroute,toperator,tcompanyinfo,"
                                   "tmarketinfo,tentruststockholder,ttradeseat,tpriceinterval,tfuturesinfo,"
                                   "tbusinessdealconfig,tstockholder,tfuturekind,tdictionary,toperconfigure,tcombi,"
                                   "tmarketdirection,topfundright,tcurrencyinfo,topmenurights"));
}

// The basket window hosted in a shown widget, with the program's worker pool; zhangwei's growth
// fund and its unit 11 picked.
struct BasketWindow {
    std::unique_ptr<TExecuteManager> executor;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<orders::TfrmCombiEntrustTrade> window;

    BasketWindow()
    {
        executor = std::make_unique<TExecuteManager>(nullptr);
        SetExecuteManager(executor.get());
        QFile::remove(orders::TfrmCombiEntrustTrade::ActionIniFile());
        host = std::make_unique<QWidget>();
        window = std::make_unique<orders::TfrmCombiEntrustTrade>();
        window->setParent(host.get(), Qt::Widget);
        host->resize(1200, 700);
        host->show();
        window->show();
        window->bcFund->SetValue(QStringLiteral("1"));
        window->bcAsset->FundIds = QStringLiteral("1");
        window->bcAsset->RefreshItems();
        window->bcAsset->SetValue(QStringLiteral("11"));
    }
    ~BasketWindow()
    {
        // The workers ride on the window's middleware context: they end first.
        while (executor->RunningCount() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window.reset();
        host.reset();
        SetExecuteManager(nullptr);
        executor.reset();
        QFile::remove(orders::TfrmCombiEntrustTrade::ActionIniFile());
    }
    TKwDataSet& Rows() { return *window->kwqrybase; }
    // Runs the event loop until Done holds (the workers post their ends to the window).
    static void WaitUntil(const std::function<bool()>& Done)
    {
        while (!Done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

}  // namespace bench_support
