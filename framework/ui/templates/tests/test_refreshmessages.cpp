// Refresh services and messages against a real back office, the cache library and the
// test executable's push service.

#include "framework/data/common/kwerror.h"
#include "backoffice/core/businessclock.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/templates/templatepublic.h"
#include "testing/hostexports.h"
#include "testing/backoffice_fixture.h"
#include "testing/modal.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

using testing_support::Atmi;
using testing_support::AtmiJoin;
using testing_support::BackOfficeFixture;

namespace {

class RefreshMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = qgetenv("vc_session_id");
        qunsetenv("vc_session_id");
        ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
        // logged in as the operator the host names: the back office reads nothing before a login
        bo_.office().bindOperator(QString::fromLatin1(BackOfficeFixture::kUser),
                                  testing_support::host::State().operatorNo.toLongLong());
        testing_support::host::State().pushes.clear();
        testing_support::host::State().pushFailWith = 0;
    }
    void TearDown() override
    {
        Atmi().tpterm();
        if (!session_.isNull())
            qputenv("vc_session_id", session_);
        testing_support::host::State().pushFailWith = 0;
    }
    // Closes the next box that opens and keeps the texts of its labels.
    void CloseNextBox()
    {
        testing_support::WhenModal([this](QWidget* box) {
            for (QLabel* label : box->findChildren<QLabel*>())
                boxText_ += label->text();
            box->close();
        });
    }
    BackOfficeFixture bo_;
    QByteArray session_;
    QString boxText_;
};

TEST_F(RefreshMessages, CompanyMessagesGoToEveryCompanyAndTheOwnOne)
{
    SendCompanyMsg(QStringLiteral("tnosuchtable"), 5, false);
    EXPECT_EQ(testing_support::host::State().pushes, QStringList{QStringLiteral("1031|L_COMPANY_NO=-1")});

    testing_support::host::State().pushes.clear();
    SendCompanyMsg(QStringLiteral("TASSET"), 1, false);  // without cascade only the table itself
    EXPECT_EQ(testing_support::host::State().pushes,
              (QStringList{QStringLiteral("1031|L_COMPANY_NO=-1"), QStringLiteral("1031|L_COMPANY_NO=1")}));

    testing_support::host::State().pushes.clear();
    SendCompanyMsg(QStringLiteral("tfundinfo"), 1, true);
    EXPECT_EQ(testing_support::host::State().pushes.size(), 6);  // fund, asset and combination, each twice

    testing_support::host::State().pushes.clear();
    testing_support::host::State().pushFailWith = 3;  // company pushes only log their failures
    EXPECT_NO_THROW(SendCompanyMsg(QStringLiteral("TOPERATOR"), 1, false));
    EXPECT_EQ(testing_support::host::State().pushes.size(), 2);
}

TEST_F(RefreshMessages, SharedTablesReloadAndPushTheirName)
{
    EXPECT_TRUE(SendBaseInfoRefresh(QStringLiteral("tstocktype")));
    EXPECT_EQ(testing_support::host::State().pushes, QStringList{QStringLiteral("1001|1")});
    TBiz2Unpacker body;
    body.Open(testing_support::host::State().lastPushBody.constData(), testing_support::host::State().lastPushBody.size());
    EXPECT_EQ(body.FindField("vc_table_name")->AsString(), QStringLiteral("TSTOCKTYPE"));

    testing_support::host::State().pushes.clear();
    EXPECT_TRUE(SendBaseInfoRefresh(QStringLiteral("TBONDPROPERTY")));
    EXPECT_EQ(testing_support::host::State().pushes.size(), 2);

    testing_support::host::State().pushes.clear();
    EXPECT_TRUE(SendBaseInfoRefresh(QStringLiteral("tcurrencyrate")));  // the server's copy only
    EXPECT_TRUE(testing_support::host::State().pushes.isEmpty());

    EXPECT_TRUE(SendBaseInfoRefresh(QStringLiteral("tsomethingelse")));  // in neither list
    EXPECT_EQ(testing_support::host::State().pushes,
              (QStringList{QStringLiteral("1031|L_COMPANY_NO=-1"), QStringLiteral("1031|L_COMPANY_NO=1")}));

    testing_support::host::State().pushFailWith = 7;
    try {
        SendBaseInfoRefresh(QStringLiteral("TDICTIONARY"));
        ADD_FAILURE() << "a failing push passed";
    } catch (const KwError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("推送通道已断开"));
    }
}

TEST_F(RefreshMessages, OperatorMessageReportsThePushsAnswer)
{
    EXPECT_TRUE(SendOperatorMessage(3, QStringLiteral("请复核指令"), QStringLiteral("提醒")));
    EXPECT_EQ(testing_support::host::State().pushes.last(), QStringLiteral("1019|l_operator_no=3"));
    TBiz2Unpacker body;
    body.Open(testing_support::host::State().lastPushBody.constData(), testing_support::host::State().lastPushBody.size());
    EXPECT_EQ(body.FindField("TarnclientShow_Msg_Content")->AsString(), QStringLiteral("请复核指令"));
    EXPECT_EQ(body.FindField("TarnclientShow_Msg_Sender")->AsString(), QStringLiteral("2"));
    EXPECT_EQ(body.FindField("TarnclientShow_Msg_Type")->AsString(), QStringLiteral("2"));
    testing_support::host::State().pushFailWith = 1;
    EXPECT_FALSE(SendOperatorMessage(3, QStringLiteral("x"), QStringLiteral("y")));
}

TEST_F(RefreshMessages, FundAssetRefreshServicesAnswerPerChunk)
{
    EXPECT_TRUE(RefreshFundAsset(QString(), true));
    QStringList funds;
    for (int i = 0; i < 120; ++i)
        funds << QStringLiteral("1");
    EXPECT_TRUE(RefreshFundAsset(funds.join(QLatin1Char(',')), true));
    EXPECT_FALSE(RefreshAssetDay(QStringLiteral("1,99999"), false));
    CloseNextBox();
    EXPECT_FALSE(RefreshFundAsset(QStringLiteral("99999"), true));
    EXPECT_TRUE(boxText_.contains(QStringLiteral("刷新账户资产失败!"))) << boxText_.toStdString();
    EXPECT_TRUE(boxText_.contains(QStringLiteral("99999"))) << boxText_.toStdString();
    QString error;
    EXPECT_NE(CallRefService(QStringLiteral("svc_ref_memstore"), QStringLiteral("vc_table_name"), 256, QString(), error), 0);
    EXPECT_TRUE(error.startsWith(QLatin1Char('('))) << error.toStdString();
}

}  // namespace

namespace {

// The demo desk's reference data through the cache: operator 2 has no type limit.
TEST_F(RefreshMessages, EntrustRightsFromTheCacheAndTheBackOffice)
{
    RefreshMemStore(QStringLiteral(
        "tcombi,toperator,tstocktype,tentrustdirection,tfundinfo,tstockinfo,tmarketinfo,tdictionary,tsysparameter"));
    struct Case {
        int combi;
        const char* stock;
        const char* direction;
        const char* invest;
        bool ok;
        const char* msg;
    };
    const Case cases[] = {
        {111, "600000SS", "1", "1", true, "未知错误"},
        {121, "600000SS", "c", "", false, "该组合没有以下委托方向权限: c-远期买入"},
        {121, "600000SS", "2", "", true, "未知错误"},
        {211, "600000SS", "1", "", true, "未知错误"},
        {211, "600000SS", "5", "", false, "该组合对应的营业部上没有以下委托方向权限: 5-融资回购"},
    };
    for (const Case& c : cases) {
        QString msg;
        EXPECT_EQ(CheckEntrustRights(c.combi, QString::fromLatin1(c.stock), QString::fromLatin1(c.direction), QString(), msg,
                                     QStringLiteral("1"), QString::fromLatin1(c.invest)),
                  c.ok)
            << c.combi << c.direction;
        EXPECT_EQ(msg, QString::fromUtf8(c.msg)) << c.combi << c.direction;
    }
}

}  // namespace

namespace {

// Seeded markets keep Beijing time and the funds are on today's business date.
TEST_F(RefreshMessages, CalendarOfTheSeededDesk)
{
    RefreshMemStore(QStringLiteral("tmarketinfo,tfundinfo,tsysteminfo,tsysparameter"));
    const QDateTime now = BusinessNow();
    EXPECT_LE(qAbs(GetMarketDateTime(QStringLiteral("1")).secsTo(now)), 5);
    EXPECT_EQ(GetMarketDate(QStringLiteral("1")), now.date().toString(QStringLiteral("yyyyMMdd")).toInt());
    EXPECT_EQ(GetMarketTradeState(1, QStringLiteral("1")), 1);  // the check is off in the demo
    EXPECT_EQ(GetAccountCaption(), QStringLiteral("账户"));
    EXPECT_EQ(AddTradeDays(20240105, 0, QStringLiteral("1"), 2), 20240105);
    EXPECT_EQ(GetFundBusinessDate(1), now.date().toString(QStringLiteral("yyyyMMdd")).toInt());
    QString msg;
    EXPECT_THROW(CheckQueryDateRange(QStringLiteral("1) or (1=1"), 20240101, 20240102, false, msg), KwError);
    EXPECT_TRUE(CheckQueryDateRange(QStringLiteral("1,2"), 20000101, 20000102, false, msg));
    EXPECT_FALSE(CheckQueryDateRange(QStringLiteral("1"), 20000101, 29991231, false, msg));
    EXPECT_EQ(msg, QStringLiteral("不能同时查询当前数据和历史数据!"));
}

}  // namespace
