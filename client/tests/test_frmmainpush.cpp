// The main window hears the back office: pushes packed as the admin channel packs them reach
// its dispatch through the real workstation library, and a dropped link is joined again.
#include "backoffice/core/adminchannel.h"
#include "client/configmanager.h"
#include "client/dbconn.h"
#include "client/frmexitsys.h"
#include "client/frmmain.h"
#include "client/frmrelogin.h"
#include "client/frmsendmsg.h"
#include "client/subscribe/subscribe.h"
#include "client/tests/clienttesting.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"
#include "testing/screens.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testing_support::BackOfficeFixture;

using client_testing::Eventually;

// Counts the received-message marker in the memo. The tests compare the count before and after a
// publish, so the count has to grow with each push; a memo that dropped its older lines would make
// that comparison miss a new one.
int Heard(const TfrmMain& m)
{
    return int(m.mmoMsg->toPlainText().count(QStringLiteral("收到消息")));
}

// Every case starts with a main window on a link already joined by the base fixture. The window's
// outward effects are redirected into ended, informed and flow, so a push can be judged by what it
// left there instead of by boxes on the screen or the end of the process.
class MainPush : public client_testing::JoinedShellTest {
protected:
    void SetUp() override
    {
        JoinedShellTest::SetUp();
        // The login number the 1028 pushes are matched against: one filtered on l_login_id=77
        // closes this window, one on 78 must leave it alone. It is set before the start sequence,
        // which makes the subscriptions.
        cfg.LoginID = QStringLiteral("77");
        cfg.PassWdState = QStringLiteral("0");
        main = std::make_unique<TfrmMain>();
        main->EndProcess = [this](int) { ++ended; };
        main->SessionRefresh = nullptr;  // no login session here; the check has tests of its own
        main->Inform = [this](const QString& t) { informed << t; };
        // Runs the subscription work inside the call, so the subscriptions exist when
        // StartSequence returns. If it ran later, the first Publish could reach nobody and fail
        // its check for at least one receiver.
        main->RunStartSubscriptions = [](std::function<void()> work) { work(); };
        main->AddFlowInfo = [this](const TFlowInfoItem& i) { flow.push_back(i); };
        main->MenuLoader = [] {};
        // A fatal failure here skips the test body, but TearDown still runs, so main has to exist
        // by then.
        ASSERT_TRUE(main->StartSequence());
    }
    void TearDown() override
    {
        main->Closing = true;
        // The window is destroyed before the base fixture is taken down, because it still holds
        // subscriptions on the link that fixture set up.
        main.reset();
        JoinedShellTest::TearDown();
    }
    // Publishes one packed row and waits until the main window's memo has one more line.
    void Publish(const QString& type, const QString& filter, std::initializer_list<std::pair<QString, QString>> fields)
    {
        QJsonArray a;
        for (const auto& [k, v] : fields)
            a.append(QJsonArray{k, v});
        // Taken before the publish: the push may be heard at once, and a count read afterwards
        // could already include it, leaving the wait below without an end.
        const int before = Heard(*main);
        // publish answers how many subscriptions it reached, so 0 means the filter matched nobody.
        // An ASSERT in a helper leaves the helper alone; the calling test goes on to its own
        // checks.
        ASSERT_GE(bo_.office().publish(type, filter, PackFields(a)), 1) << type.toStdString();
        ASSERT_TRUE(Eventually([&] { return Heard(*main) > before; }, 10000)) << type.toStdString();
    }
    // Runs twenty rounds of the event queue without sleeping. It is used before checks that
    // nothing happened, to give an unwanted reaction already in the queue the chance to show
    // itself.
    void Settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<TfrmMain> main;
    // Counts the calls instead of keeping a flag, so a window that ended the process twice would
    // be noticed.
    int ended = 0;
    QStringList informed;
    std::vector<TFlowInfoItem> flow;
};

TEST_F(MainPush, ShutdownNoticesAndForcedClose)
{
    // One row is a push the window hears but must not act on: it reaches the memo, and afterwards
    // the countdown, the notices and the end are compared with the row's last three values.
    struct Case {
        const char* what;
        QString type, filter;
        // The list does not own its elements. They live as long as the cases array because that
        // array is brace-initialised in place; a Case copied somewhere that outlives it would
        // point at dead elements.
        std::initializer_list<std::pair<QString, QString>> fields;
        bool countdown;
        QStringList informed;
        int ended;
    };
    const Case cases[] = {
        {"1018 without a countdown says nothing", "1018", "1", {{"vc_msg_context", "取消"}}, false, {}, 0},
        {"1017 for another operator",
         "1017",
         "1",
         {{"c_client_type", "1"}, {"l_operator_no", "99"}, {"vc_msg_context", "x"}, {"c_time_count", "2"}},
         false,
         {},
         0},
        {"1017 for another client type",
         "1017",
         "1",
         {{"c_client_type", "2"}, {"l_operator_no", "0"}, {"vc_msg_context", "x"}, {"c_time_count", "2"}},
         false,
         {},
         0},
        {"1028 for another login", "1028", "l_login_id=78", {{"vc_client_state_msg", "踢出"}}, false, {}, 0},
    };
    QString err;
    ASSERT_TRUE(main->sbscrbMain->Subscribe(u"1028"_qs, u"l_login_id=78"_qs, err));  // to hear it at all
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        informed.clear();
        Publish(c.type, c.filter, c.fields);
        Settle();
        EXPECT_EQ(main->tmrExit->isActive(), c.countdown);
        EXPECT_EQ(informed, c.informed);
        EXPECT_EQ(ended, c.ended);
    }

    // For everyone: the notice at the first tick, the end after 120 ticks.
    Publish(u"1017"_qs, u"1"_qs,
            {{"c_client_type", "1"}, {"l_operator_no", "0"}, {"vc_msg_context", "系统维护"}, {"c_time_count", "2"}});
    ASSERT_TRUE(main->tmrExit->isActive());
    main->tmrExit->stop();  // the test ticks
    // A c_time_count of 2 becomes 120 ticks, so one unit of the push is 60 ticks.
    EXPECT_EQ(main->ExitCountdown, 120);
    main->ExitTick();
    EXPECT_EQ(informed, QStringList{u"系统维护"_qs});
    // With the tick above these 118 make 119, one short of the end. The next tick is the 120th and
    // must be the one that ends the process, with no second notice on the way.
    for (int i = 0; i < 118; ++i)
        main->ExitTick();
    EXPECT_EQ(ended, 0);
    main->ExitTick();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(informed.size(), 1);

    // A running countdown is cancelled by 1018 with its text.
    ended = 0;
    informed.clear();
    // An empty c_client_type and operator 2 count as addressed to this window too, next to the 1
    // and 0 used above. The count of 5 keeps the countdown far from its end while the 1018 is on
    // its way.
    Publish(u"1017"_qs, u"1"_qs,
            {{"c_client_type", ""}, {"l_operator_no", "2"}, {"vc_msg_context", "a"}, {"c_time_count", "5"}});
    EXPECT_TRUE(main->tmrExit->isActive());
    Publish(u"1018"_qs, u"1"_qs, {{"vc_msg_context", "取消关闭"}});
    EXPECT_FALSE(main->tmrExit->isActive());
    EXPECT_EQ(informed, QStringList{u"取消关闭"_qs});

    // This login: the message, then the end without the question.
    informed.clear();
    Publish(u"1028"_qs, u"l_login_id=77"_qs, {{"l_client_state_type", "1"}, {"vc_client_state_msg", "您已被强制退出"}});
    // The memo line that Publish waited for can come before the forced close has run, so the end
    // is waited for separately. A timeout is not asserted here; the checks below then show which
    // part did not happen.
    Eventually([&] { return ended > 0; }, 5000);
    EXPECT_EQ(informed, QStringList{u"您已被强制退出"_qs});
    EXPECT_TRUE(main->ForcedClose);
    EXPECT_EQ(ended, 1);
}

TEST_F(MainPush, DealsFeedTheCacheAndTheDealText)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    QStringList found;
    stocks->FindByCode(found, u"600000"_qs);
    ASSERT_FALSE(found.isEmpty());
    // The rows FindByCode fills in are separated by bars and the third field is the inter code.
    // The push carries that code and not the 600000 a user would type, so it is looked up instead
    // of written into the test.
    const QString inter = found.first().section(u'|', 2, 2);
    TMemStoreRef<IRealdeal> deals("Realdeal");
    // The cache already holds loaded deals, so the check is on the growth by one and not on a
    // total.
    const int before = deals->Count();
    Publish(u"1003"_qs, u"l_operator_no=2"_qs,
            {{"l_realdeal_serial_no", "5551"},
             {"c_entrust_direction", "1"},
             {"l_business_time", "101530"},
             {"l_deal_amount", "1200"},
             {"en_deal_price", "10.25"},
             {"vc_inter_code", inter},
             {"l_operator_no", "2"}});
    EXPECT_EQ(deals->Count(), before + 1);
    QStringList items;
    // A row reads serial, inter code, direction, amount, price, time. The pushed time 101530 comes
    // back as 101500, its seconds dropped.
    deals->FillDeals(items, QString(), u","_qs);
    // Kept as the loaded deals keep their time, to the minute the push carries.
    EXPECT_TRUE(items.contains(u"5551|"_qs + inter + u"|1|1200|10.25|101500"_qs)) << items.join(u' ').toStdString();

    // The deal text: subscribed at the first showing; another operator's deal says nothing.
    main->show();
    // The window has to be shown before the pushes below, since these two subscriptions are what
    // turns a deal into text.
    EXPECT_EQ(main->sbscrbEntrust->Subscriptions().size(), 2u);
    // The filter names operator 2, so the push is delivered, while the row inside says operator 3.
    // The window therefore has to drop it by the field; the filter alone would let it through.
    Publish(u"1003"_qs, u"l_operator_no=2"_qs,
            {{"l_realdeal_serial_no", "5552"},
             {"c_entrust_direction", "1"},
             {"l_deal_amount", "300"},
             {"en_deal_price", "9.5"},
             {"vc_inter_code", inter},
             {"l_operator_no", "3"}});
    Settle();
    EXPECT_TRUE(flow.empty());
    QJsonArray futures;
    for (const auto& [k, v] : std::initializer_list<std::pair<QString, QString>>{{"l_realdeal_serial_no", "5553"},
                                                                                 {"c_entrust_direction", "1"},
                                                                                 {"l_deal_amount", "1500"},
                                                                                 {"en_deal_price", "1234.5"},
                                                                                 {"vc_inter_code", inter}})
        futures.append(QJsonArray{k, v});
    // Sent without Publish, whose wait watches the memo; here the flow callback is the sign of
    // arrival. The row carries no l_operator_no at all and must still produce a text.
    ASSERT_EQ(bo_.office().publish(u"1021"_qs, u"l_operator_no=2"_qs, PackFields(futures)), 1);
    ASSERT_TRUE(Eventually([&] { return !flow.empty(); }, 5000));
    const QString text = QString::fromUtf16(flow[0].message);
    EXPECT_TRUE(text.startsWith(u"成交流水信息："_qs)) << text.toStdString();
    // The price is shown with three decimals and both numbers are grouped by thousands: 1234.5
    // becomes 1,234.500 and 1500 becomes 1,500.
    EXPECT_TRUE(text.contains(u"(600000)  成交价格: 1,234.500, 成交数量: 1,500"_qs)) << text.toStdString();
    EXPECT_EQ(flow[0].type, 2);
    EXPECT_EQ(flow[0].businessType, 4);
    EXPECT_EQ(flow[0].serial, 5553);
    // The status bar shows the same text behind a prefix that ends in a bracket and a colon, so
    // just the tail is compared.
    EXPECT_TRUE(main->statPanels[2]->text().endsWith(u"]: "_qs + text));
}

// A user switch: the close sequence ends the link, the next login joins a new one, and the
// start sequence and the showing subscribe the next operator there, as many as a fresh start.
TEST_F(MainPush, UserSwitchSubscribesTheNextOperatorOnTheNewLink)
{
    main->show();
    // The number a fresh start and showing produce. It is measured rather than written down, so a
    // subscription added to the window later does not break this test.
    const int fresh = bo_.office().subscriptionCount();
    ASSERT_GT(fresh, 0);
    // Hidden so that the show after the switch is a real showing again; on a visible window it
    // would do nothing, and the subscriptions made at the showing would be absent from the count.
    main->hide();
    ASSERT_TRUE(main->CloseSequence());
    // The back office learns of the closed link in its own time, so its count is waited for. Going
    // on earlier could mix subscriptions of the old link into the comparison.
    ASSERT_TRUE(Eventually([&] { return bo_.office().subscriptionCount() == 0; }, 10000));
    // Changed before the start sequence, so the new subscriptions are filtered on operator 3. The
    // two publishes at the end prove it: nobody listens for 2 any more and two listen for 3.
    cfg.UserID = QStringLiteral("3");
    ASSERT_EQ(testing_support::AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
    ASSERT_TRUE(main->StartSequence());
    main->show();
    EXPECT_EQ(bo_.office().subscriptionCount(), fresh);
    EXPECT_FALSE(main->statPanels[3]->text().contains(u"push client not registered"_qs))
        << main->statPanels[3]->text().toStdString();
    // The answer, the number of subscriptions reached, is what counts here, so the payload may be
    // empty.
    EXPECT_EQ(bo_.office().publish(u"1003"_qs, u"l_operator_no=2"_qs, QByteArray()), 0) << "the last operator's";
    EXPECT_EQ(bo_.office().publish(u"1003"_qs, u"l_operator_no=3"_qs, QByteArray()), 2) << "the cache's and the text's";
    Publish(u"1018"_qs, u"1"_qs, {{"vc_msg_context", "x"}});
}

TEST_F(MainPush, DroppedLinkIsReportedJoinedAgainAndHeard)
{
    // Stands in for the relogin dialog and keeps its answers: 1 for joined again, 2 for given up.
    // A new link starts without the old subscriptions, so ResubscribeAll has to follow the join;
    // without it the last Publish would reach nobody.
    main->ShowReLoginDialog = [] {
        if (testing_support::AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword) != 0)
            return 2;
        TSubscribe::ResubscribeAll();
        return 1;
    };
    // The answer is the number of links dropped for this user. Exactly one is expected, which also
    // shows that the window keeps its subscriptions on a single link.
    ASSERT_EQ(bo_.office().dropConnections(QString::fromLatin1(BackOfficeFixture::kUser)), 1);
    ASSERT_TRUE(Eventually([&] { return main->statPanels[3]->text() == u"连接中断重连成功！"_qs; }, 10000))
        << main->statPanels[3]->text().toStdString();
    EXPECT_TRUE(main->mmoMsg->toPlainText().contains(u"服务器已经断开"_qs));
    EXPECT_EQ(ended, 0);
    Publish(u"1018"_qs, u"1"_qs, {{"vc_msg_context", "x"}});
    EXPECT_TRUE(main->mmoMsg->toPlainText().contains(u"收到消息: sMsgType: 1018, sKeyWord:1"_qs));
}

}  // namespace

namespace {

TEST(ReLoginWait, GrowsToTenThenStaysAtTenMinutes)
{
    // The steps grow by ten seconds each time, which gives 5 * n * (n + 1): attempt 1 waits 10,
    // attempt 2 waits 30, attempt 10 waits 550. Attempt 11 would wait 660 and is held at 600.
    const int expected[] = {10, 30, 60, 100, 150, 210, 280, 360, 450, 550, 600, 600};
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(TfrmReLogin::WaitSeconds(n), expected[n - 1]) << n;
}

TEST_F(MainPush, ReLoginDialogCountsDownRejoinsAndSubscribesAgain)
{
    // A user the back office does not know, so the link can be joined but the login on it is
    // refused.
    cfg.LoginUser = QStringLiteral("nobody");
    main->ShowReLoginDialog = [] { return 0; };  // this test drives its own dialog
    ASSERT_EQ(bo_.office().dropConnections(QString::fromLatin1(BackOfficeFixture::kUser)), 1);
    // The dialog is made after the window has noticed the loss. A link still counted as connected
    // would leave the attempt nothing to join again.
    ASSERT_TRUE(Eventually([&] { return !main->sbscrbMain->IsConnected(); }, 5000));
    TfrmReLogin dlg;
    // The attempt runs inside Tick instead of in the background, so its result can be checked as
    // soon as the event queue has been run.
    dlg.RunInBackground = [](std::function<void()> work) { work(); };
    EXPECT_EQ(dlg.lblInfo->text(), u"与服务器连接中断，10秒后重新连接！"_qs);
    // Ten ticks bring the display from 10 down to 0 without an attempt; the eleventh makes it.
    for (int i = 0; i < 10; ++i)
        dlg.Tick();
    EXPECT_EQ(dlg.lblInfo->text(), u"与服务器连接中断，0秒后重新连接！"_qs);
    dlg.Tick();  // the attempt
    QCoreApplication::processEvents();
    // A refused login: the next wait is 30 seconds and the buttons come back.
    EXPECT_NE(dlg.result(), int(QDialog::Accepted));
    // This is WaitSeconds(2), the wait before the second attempt.
    EXPECT_EQ(dlg.SecondsLeft(), 30);
    EXPECT_EQ(dlg.btnReConnect->text(), u"马上连接"_qs);
    EXPECT_TRUE(dlg.btnExit->isEnabled());
    // The login went out on a link joined again for it, and the refused attempt left no link.
    int logins = 0;
    for (const JournalEntry& e : bo_.office().journal().entries())
        logins += e.service == u"svc_rc_login"_qs;
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(main->sbscrbMain->IsConnected());
}

TEST_F(MainPush, ExitNoticeMessagesShowAndCloseTheNotice)
{
    // A bare event of the registered type is enough, as the message carries no data. sendEvent
    // handles it before returning, so the notice can be looked up on the next line without a wait.
    QEvent show(WindowMessageType(shellmsg::ShowExitNotice));
    QCoreApplication::sendEvent(main.get(), &show);
    TfrmExitSystem* n = ExitNotice();
    ASSERT_NE(n, nullptr);
    // The notice starts with no time left, so its own timer is stopped before it can act during
    // the checks.
    n->tmrExit->stop();
    EXPECT_EQ(n->Seconds(), 0) << "the notice of 1129 has no time left";
    QEvent close(WindowMessageType(shellmsg::CloseExitNotice));
    QCoreApplication::sendEvent(main.get(), &close);
    EXPECT_EQ(ExitNotice(), nullptr);
}

// The dialog over the real back office: the receivers are the logged-in operator's company's,
// and once his login has ended the back office refuses the notices; the dialog names the refused
// receivers and stays for a retry.
TEST_F(MainPush, SendMessageDialogChecksItsInputAndNamesRefusedReceivers)
{
    BindAs(2);
    // The operator cache is read again after the binding, because the receivers offered depend on
    // who is logged in.
    RefreshMemStore(QStringLiteral("toperator"));
    QStringList told;
    int open = 0;
    bool stayed = false;
    QList<int> kept;
    // Registered before the action is triggered, since trigger returns only when the modal dialog
    // has closed. What the hook sees is therefore carried out in the variables above and checked
    // after the return.
    testing_support::WhenModalNamed(QStringLiteral("frmSendMsg"), [&](QWidget* w) {
        auto* dlg = qobject_cast<TfrmSendMsg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->Inform = [&](const QString& t) { told << t; };
        main->actSendMsg->trigger();  // a second one only raises this one
        open = int(main->findChildren<TfrmSendMsg*>().size());
        // The first of three clicks that walk the checks in their order: nobody chosen, then
        // receivers without a text, then both present but refused by the back office. The three
        // entries expected in told follow that order.
        dlg->btnSend->click();
        QStringList names;
        for (int i = 0; i < dlg->lstReceiver->count(); ++i) {
            QListWidgetItem* item = dlg->lstReceiver->item(i);
            names << item->text();
            const int no = item->data(Qt::UserRole).toInt();
            if (no == 2 || no == 3)
                item->setCheckState(Qt::Checked);
        }
        EXPECT_TRUE(names.contains(QStringLiteral("张伟(2)"))) << names.join(',').toStdString();
        EXPECT_FALSE(names.contains(QStringLiteral("赵磊(16)"))) << "another company's operator";
        BindAs(0);  // the login ended
        dlg->btnSend->click();
        dlg->mmoContent->setPlainText(QStringLiteral("  请复核指令 "));
        dlg->btnSend->click();
        stayed = dlg->isVisible();
        // Read after the refused send and before the cancel, while the list still shows what the
        // dialog left checked.
        kept = dlg->Receivers();
        dlg->btnCancel->click();
    });
    main->actSendMsg->trigger();
    EXPECT_EQ(open, 1);
    EXPECT_EQ(told, (QStringList{QStringLiteral("请选择接收人！"), QStringLiteral("请输入消息内容！"),
                                 QStringLiteral("以下接收人发送失败：张伟(2)、李娜(3)")}));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept, (QList<int>{2, 3})) << "the refused stay chosen";
}

using ScreensMainPush = MainPush;

// The alias gives the pictures a suite name of their own over the same fixture, so a test filter
// can take or leave them together.
TEST_F(ScreensMainPush, DealTextAndReLogin)
{
    TARN_SCREENS_ONLY();
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    QStringList found;
    stocks->FindByCode(found, u"600000"_qs);
    ASSERT_FALSE(found.isEmpty());
    main->show();
    QJsonArray deal;
    for (const auto& [k, v] :
         std::initializer_list<std::pair<QString, QString>>{{"l_realdeal_serial_no", "88031"},
                                                            {"c_entrust_direction", "1"},
                                                            {"l_deal_amount", "1000"},
                                                            {"en_deal_price", "10.25"},
                                                            {"vc_inter_code", found.first().section(u'|', 2, 2)}})
        deal.append(QJsonArray{k, v});
    ASSERT_EQ(bo_.office().publish(u"1021"_qs, u"l_operator_no=2"_qs, PackFields(deal)), 1);
    // The picture is taken after the text has arrived, otherwise it would show an empty status
    // bar.
    ASSERT_TRUE(Eventually([&] { return !flow.empty(); }, 5000));
    testing_support::SaveScreen(main.get(), "dealtext.png");

    TfrmReLogin dlg;
    dlg.show();
    testing_support::SaveScreen(&dlg, "relogin.png");
}

}  // namespace
