/*
 * Sets up a basket window that tests can load templates into, with a simulated quote feed and a
 * worker pool behind it. Basket prepares the acting user and the memory caches; HostedBasket adds
 * the feed, the quote connections, the executor and the window, in that order, and TearDown takes
 * them apart again. Load runs a template through the window, after which Text, Num and Codes read
 * the resulting rows.
 */
#pragma once
// The basket pane hosted over the demo back office and its quote feed, with the main
// program's worker pool: lina's bond fund and the quotes of its securities.

#include "backoffice/feed/quotedetailservices.h"
#include "backoffice/feed/quotefeed.h"
#include "client/executemanager.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "orders/services/views/tests/viewdesk.h"
#include "orders/spread/fqcombientrust.h"
#include "quotes/hqinterface.h"
#include "testing/modal.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace spread_testing {

using namespace orders;

// lina's bond fund: unit 31 of combination 311, holding 600028 and 600016, IF2701 long and
// IF2703 short; 002999 suspended.
class Basket : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ActAs(u"3"_qs);
        RefreshMemStore(u"tfundinfo,tstockholder,tstockinfo,tentrustdirection,tentrustpricetype,tpricetypeinfo,"
                        u"tfuturekind,tfuturesinfo,toperconfigure,tcombi,tentruststockholder,tmarketdirection,"
                        u"tsysparameter,tstocktype,tpriceinterval,tbusinessdealconfig"_qs);
    }
};

class HostedBasket : public Basket {
protected:
    void SetUp() override
    {
        Basket::SetUp();
        QuoteFeedOptions o;
        // Port 0 lets the system choose a free port, so the number is asked from the feed once it
        // has started. The fixed clock and zero tick rate leave the quotes as the setQuote calls
        // below put them.
        o.port = 0;
        o.clock = FeedClockMode::Fixed;
        o.minute = 60;
        o.ticksPerSecond = 0;
        o.securities = {{"1", "600028", QStringLiteral("中国石化"), 6120, 100},
                        {"1", "600016", QStringLiteral("民生银行"), 3860, 100},
                        {"1", "600000", QStringLiteral("浦发银行"), 7850, 100},
                        {"2", "002999", QStringLiteral("停牌样本"), 12300, 100}};
        feed_ = std::make_unique<QuoteFeed>(o);
        feed_->start();
        InstallQuoteDetailServices(bo_.office(), *feed_);
        feed_->setQuote(u"1"_qs, u"600028"_qs, QJsonObject{{"last", 6120}, {"bid1", 6110}, {"ask1", 6130}});
        feed_->setQuote(u"1"_qs, u"600016"_qs, QJsonObject{{"last", 3860}, {"bid1", 3850}, {"ask1", 3870}});
        feed_->setQuote(u"1"_qs, u"600000"_qs, QJsonObject{{"last", 7850}});
        // Futures prices are given in thousandths, the scale that ToRealTime divides by 1000: last
        // 3950000 is 3950, with bid 3949.8 and ask 3950.2.
        feed_->setQuote(u"7"_qs, u"IF2701"_qs, QJsonObject{{"last", 3950000}, {"bid1", 3949800}, {"ask1", 3950200}});
        feed_->setQuote(u"7"_qs, u"IF2703"_qs, QJsonObject{{"last", 3920000}, {"bid1", 3919800}, {"ask1", 3920200}});
        QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libquoteapi.so"),
                    skin_->dir().file(QStringLiteral("libquoteapi.so")));
        for (std::uint8_t channel : {std::uint8_t(0), std::uint8_t(2)})
            ASSERT_GE(HqConnect(channel, u"127.0.0.1"_qs, feed_->port(), QString(), QString(), nullptr, true, 1), 0);
        executor_ = std::make_unique<TExecuteManager>(nullptr);
        SetExecuteManager(executor_.get());
        host_ = std::make_unique<QWidget>();
        window_ = CreateFQCombiEntrust(host_.get(), nullptr);
        // Each call of the hook is recorded, and Load recognises the end of a load by the growth
        // of this list.
        window_->SetCombiBoxEnable = [this](int v) { enabled_.push_back(v); };
        // Fund 3, unit 31, combination 311 and invest type "a" are the same values Template fills
        // in, so the two must be changed together.
        window_->UpdateAsset(3, 31, 311, u"a"_qs);
        host_->resize(900, 400);
        host_->show();
        window_->show();
    }
    void TearDown() override
    {
        // Running jobs are awaited first, since they could still use the window or the feed that
        // are freed below.
        EXPECT_TRUE(QTest::qWaitFor([this] { return executor_->RunningCount() == 0; }, 20000));
        delete window_;
        host_.reset();
        // The pool is registered as a plain pointer, so the registration is cleared before the
        // object is freed.
        SetExecuteManager(nullptr);
        executor_.reset();
        for (std::uint8_t channel = 0; channel < 3; ++channel)
            HqDisconnect(channel);
        // These services were installed with a reference to the feed and have to go before it
        // does.
        for (const char* service : {"svc_gethq_detail", "svc_getQHhq_detail", "svc_getQHhq_simple"})
            bo_.services().remove(QString::fromLatin1(service));
        feed_->stop();
        feed_.reset();
        Basket::TearDown();
    }
    TKwDataSet& Rows() { return *window_->Qrybase; }
    // Rows count from 1 here, and reading one moves the current record. Codes therefore leaves the
    // cursor on the last row.
    QString Text(int row, const char* f)
    {
        Rows().SetRecNo(row);
        return Rows().FieldByName(QString::fromLatin1(f)).AsString();
    }
    double Num(int row, const char* f)
    {
        Rows().SetRecNo(row);
        return Rows().FieldByName(QString::fromLatin1(f)).AsFloat();
    }
    QStringList Codes()
    {
        QStringList out;
        for (int r = 1; r <= Rows().RecordCount(); ++r)
            out << Text(r, "VC_INTER_CODE");
        return out;
    }
    FQCombiInfo Template(int Id, const char* Direction, std::vector<FQStockInfo> Stocks)
    {
        FQCombiInfo t;
        t.CombiId = Id;
        t.FutureLots = 2;
        t.StockInfos = std::move(Stocks);
        t.FundId = 3;
        t.AssetId = 31;
        t.BaseCombiId = 311;
        t.FutureDirection = QString::fromLatin1(Direction);
        t.InvestType = u"a"_qs;
        t.FutureCode = u"IF2701ZJ"_qs;
        return t;
    }
    // Loads and waits for the end of the load's messages; the boxes it showed.
    QStringList Load(const FQCombiInfo& t)
    {
        // The count is taken before the load starts, so calls from SetUp or an earlier load do not
        // end the wait.
        const size_t raised = enabled_.size();
        return testing_support::RefuseBoxesDuring([&] {
            window_->LoadCombination(t);
            EXPECT_TRUE(QTest::qWaitFor([&] { return enabled_.size() > raised && !window_->KwTranWinControl1->isVisible(); },
                                        20000));
            // Messages still queued are delivered while boxes are being caught, so a late box is
            // also in the returned list.
            QCoreApplication::processEvents();
        });
    }
    // The fit 600028 and 600016 around a lot the unit rejects (150 of 600000) and 002999 suspended.
    std::vector<FQStockInfo> Stocks(int Second)
    {
        // Second is the quantity of 600016. The refused lines stand second and fourth, so the
        // accepted ones are not simply the first rows of the template.
        return {{u"600028SS"_qs, 1000}, {u"600000SS"_qs, 150}, {u"600016SS"_qs, Second}, {u"002999SZ"_qs, 100}};
    }
    std::unique_ptr<QuoteFeed> feed_;
    std::unique_ptr<TExecuteManager> executor_;
    std::unique_ptr<QWidget> host_;
    TfrmFQCombiEntrust* window_ = nullptr;
    std::vector<int> enabled_;
};

}  // namespace spread_testing
