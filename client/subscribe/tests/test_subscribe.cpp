// TSubscribe against a real back office: filters, the UI-thread queue, empty bodies, the
// re-registration after Unsubscribe(All) and after a dropped link.
#include "client/subscribe/subscribe.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "testing/backoffice_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using testing_support::BackOfficeFixture;

QByteArray Body(const QString& name, const QString& value)
{
    TBiz2Packer p;
    p.BeginPack();
    p.AddStrField(name, 64);
    p.FindField(0)->SetValue(value);
    p.EndPack();
    return p.GetBytes();
}

struct Got {
    QString type, key, value;
    bool hasData;
};

class Subscribe : public testing_support::JoinedBackOfficeTest {
protected:
    void SetUp() override
    {
        JoinedBackOfficeTest::SetUp();
        sub.OnReceive = [this](const QString& t, const QString& k, TBizUnpacker* d) {
            got.push_back({t, k, d && d->HasField(u"v") ? d->FindField(u"v")->AsString() : QString(), d != nullptr});
        };
    }
    bool WaitFor(size_t n, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (got.size() < n && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return got.size() >= n;
    }
    TSubscribe sub;
    std::vector<Got> got;
};

TEST_F(Subscribe, OneTypeUnderTwoFiltersAndEmptyBodies)
{
    QString err;
    ASSERT_TRUE(sub.Subscribe(u"1001"_qs, u"1"_qs, err)) << err.toStdString();
    ASSERT_TRUE(sub.Subscribe(u"1001"_qs, u"2"_qs, err)) << err.toStdString();
    EXPECT_TRUE(err.isEmpty());
    EXPECT_EQ(bo_.office().publish(u"1001"_qs, u"2"_qs, Body(u"v"_qs, u"two"_qs)), 1);
    EXPECT_EQ(bo_.office().publish(u"1001"_qs, u"1"_qs, QByteArray()), 1);
    EXPECT_EQ(bo_.office().publish(u"1001"_qs, u"3"_qs, Body(u"v"_qs, u"x"_qs)), 0);
    ASSERT_TRUE(WaitFor(2));
    EXPECT_EQ(got[0].key, u"2"_qs);
    EXPECT_EQ(got[0].value, u"two"_qs);
    EXPECT_EQ(got[1].key, u"1"_qs);
    EXPECT_FALSE(got[1].hasData);
}

TEST_F(Subscribe, BurstWhileTheUiThreadIsBusyArrivesInOrderOnePerEvent)
{
    QString err;
    ASSERT_TRUE(sub.Subscribe(u"1003"_qs, u"l_operator_no=1"_qs, err)) << err.toStdString();
    for (int i = 0; i < 200; ++i)
        bo_.office().publish(u"1003"_qs, u"l_operator_no=1"_qs, Body(u"v"_qs, QString::number(i)));
    QThread::msleep(300);  // the UI thread does not look meanwhile
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(WaitFor(200));
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(got[size_t(i)].value, QString::number(i));
}

TEST_F(Subscribe, HandlerThatWaitsForMoreSeesEachRecordOnce)
{
    // A handler running a nested event loop (a modal box) must not get its own record again.
    QString err;
    ASSERT_TRUE(sub.Subscribe(u"1028"_qs, u"l_login_id=5"_qs, err));
    int calls = 0;
    sub.OnReceive = [&](const QString&, const QString&, TBizUnpacker* d) {
        ++calls;
        got.push_back({{}, {}, d->FindField(u"v")->AsString(), true});
        if (calls == 1) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 500)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    };
    bo_.office().publish(u"1028"_qs, u"l_login_id=5"_qs, Body(u"v"_qs, u"a"_qs));
    bo_.office().publish(u"1028"_qs, u"l_login_id=5"_qs, Body(u"v"_qs, u"b"_qs));
    ASSERT_TRUE(WaitFor(2));
    QCoreApplication::processEvents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].value, u"a"_qs);
    EXPECT_EQ(got[1].value, u"b"_qs);
}

TEST_F(Subscribe, UnsubscribeAllForgetsTheHandleAndRejoinSubscribesAgain)
{
    QString err;
    ASSERT_TRUE(sub.Subscribe(u"1017"_qs, u"1"_qs, err));
    const long first = sub.GetClientHandle();
    sub.Unsubscribe(true, u"1017"_qs, u"1"_qs, err);
    EXPECT_TRUE(sub.Subscriptions().empty());
    ASSERT_TRUE(sub.Subscribe(u"1018"_qs, u"1"_qs, err));
    EXPECT_NE(sub.GetClientHandle(), first);

    bool closed = false;
    sub.OnClose = [&](TSubscribe*) { closed = true; };
    ASSERT_EQ(bo_.office().dropConnections(QString::fromLatin1(BackOfficeFixture::kUser)), 1);
    QElapsedTimer t;
    t.start();
    while (!closed && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(sub.IsConnected());
    ASSERT_EQ(testing_support::AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    EXPECT_EQ(TSubscribe::ResubscribeAll(), QString());
    EXPECT_EQ(bo_.office().publish(u"1018"_qs, u"1"_qs, Body(u"v"_qs, u"again"_qs)), 1);
    ASSERT_TRUE(WaitFor(1));
    EXPECT_EQ(got[0].value, u"again"_qs);
}

}  // namespace
