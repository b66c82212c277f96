// The day's deals of the security as points on every ticket's chart (single, batch,
// multi-account and conditional): the seeded ones as the cache loads them from the back office
// (hhmmss) and one heard as a push (hhmm), each placed at its minute, buys and sells apart.

#include "deskfixture.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/desk/dockmainform.h"
#include "orders/desk/formbatchentrust.h"
#include "orders/desk/frmmultisingleentrust.h"
#include "orders/desk/uadvententrustset.h"
#include "quotes/trendform/trendchart.h"
#include "quotes/trendform/trendform.h"

#include <QHBoxLayout>

#include <memory>

namespace {

using trendform::TFrmTrendForm;

class TradePointCharts : public deskfixture::ChartDesk {
protected:
    void SetUp() override
    {
        ChartDesk::SetUp();
        SetDesk("1456", "45", 1, "0");
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tstockinfo,tstocktype,tentrustdirection,"
                                       "tentrustpricetype,tentruststockholder,ttradeseat,tbrokerchannel,tsysparameter,"
                                       "tmarketinfo,toperconfigure,trealdeal"));
        // A sell of the afternoon, as the main window hands a pushed deal to the cache.
        const QByteArray sell("2"), code("600000SS");
        MemStoreAddRealdeal(RRealdeal{990001, sell.constData(), 1402, 300, 10.3, code.constData()});
        host_ = std::make_unique<QWidget>();
        host_->resize(1300, 520);
        trend_ = new TFrmTrendForm(host_.get());
        trend_->setMinimumWidth(480);
    }
    void TearDown() override
    {
        host_.reset();
        ChartDesk::TearDown();
    }
    // The form beside the chart, docked as its desk docks it, shown and active.
    void Show(QWidget* form)
    {
        auto* layout = new QHBoxLayout(host_.get());
        auto* sheet = new QWidget(host_.get());
        layout->addWidget(sheet, 3);
        layout->addWidget(trend_, 2);
        orders::EmbedForm(host_.get(), form, sheet);
        host_->show();
        host_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
    }
    // 600000SS: among the seed's deals the buys of 09:35:12 and 09:36:40, and the pushed sell
    // of 14:02; every one placed on the chart at its minute, buys and sells apart.
    void ExpectTheDaysDeals()
    {
        ASSERT_EQ(trend_->Code(), QStringLiteral("600000"));
        QStringList points;
        int buys = 0;
        for (const TPPointValue& p : trend_->TradePoints()) {
            points << QStringLiteral("%1 %2 %3 %4").arg(p.Time).arg(p.Price).arg(p.Volume).arg(p.Direction);
            buys += p.Direction == 0;
        }
        for (const char* deal : {"9:35 10.25 10000 0", "9:36 10.26 5000 0", "14:2 10.3 300 1"})
            EXPECT_TRUE(points.contains(QLatin1String(deal))) << deal << " in " << points.join(u',').toStdString();
        const auto& series = trend_->PriceChart(false)->Series();
        ASSERT_GE(series.size(), 2u);
        EXPECT_EQ(series[0].Points.size(), size_t(buys)) << "the buys";
        EXPECT_EQ(series[1].Points.size(), size_t(points.size() - buys)) << "the sells";
    }
    std::unique_ptr<QWidget> host_;
    TFrmTrendForm* trend_ = nullptr;
};

TEST_F(TradePointCharts, TheSingleTicketsChart)
{
    auto* t = new orders::TSingleEntrust(host_.get(), false, 2, nullptr, nullptr, nullptr, trend_);
    Show(t);
    deskfixture::TypeTicketCode(t, QStringLiteral("600000"));
    ExpectTheDaysDeals();
}

TEST_F(TradePointCharts, TheBatchTicketsChart)
{
    auto* t = orders::NewBatchEntrustForm(host_.get(), trend_, nullptr, 2, nullptr, nullptr);
    Show(t);
    deskfixture::TypeTicketCode(t, QStringLiteral("600000"));
    ExpectTheDaysDeals();
}

TEST_F(TradePointCharts, TheMultiAccountTicketsChart)
{
    auto* t = new orders::TfrmMultiSingleEntrust(host_.get(), trend_, nullptr, nullptr, nullptr);
    Show(t);
    deskfixture::TypeCode(t->bcStockCode, QStringLiteral("600000"));
    ExpectTheDaysDeals();
}

TEST_F(TradePointCharts, TheConditionalOrdersChart)
{
    auto* t = new orders::TAdventEntrust(host_.get(), 2, nullptr, nullptr, trend_);
    Show(t);
    // The form asks for the account before the security.
    t->bcAccount->SetAsInteger(1);
    t->bcAccountChange();
    deskfixture::TypeCode(t->bcStockCode, QStringLiteral("600000"));
    ExpectTheDaysDeals();
}

}  // namespace
