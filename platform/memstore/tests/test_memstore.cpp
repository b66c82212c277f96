// The cache library against a real back office: records and lists from its tables, a reload
// that picks up a change, and the binding's messages.

#include "framework/data/common/exportdef.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "testing/backoffice_fixture.h"

#include <gtest/gtest.h>

using testing_support::Atmi;
using testing_support::AtmiJoin;
using testing_support::BackOfficeFixture;

TARN_EXPORT void GetOperatorNo(char16_t* value, int size) { ToExportText(QStringLiteral("2"), value, size); }
TARN_EXPORT void GetCompanyNo(char16_t* value, int size) { ToExportText(QStringLiteral("1"), value, size); }

namespace {

class MemStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = qgetenv("vc_session_id");
        qunsetenv("vc_session_id");
        ASSERT_EQ(AtmiJoin(BackOfficeFixture::kUser, BackOfficeFixture::kPassword), 0);
        RefreshMemStore(QStringLiteral("tdictionary,toperator,tsysparameter,tmarketinfo,tfundinfo,topmenurights"));
    }
    void TearDown() override
    {
        Atmi().tpterm();
        if (!session_.isNull())
            qputenv("vc_session_id", session_);
    }
    void Exec(const QString& sql)
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.ExecSQL();
    }
    QStringList Seeded(const QString& sql)
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.Fields(0).AsString() + QLatin1Char('|') + q.Fields(1).AsString();
        return out;
    }
    BackOfficeFixture bo_;
    QByteArray session_;
};

TEST_F(MemStore, FillReplacesTheListWithTheSeededRows)
{
    TMemStoreRef<IOperator> ops("Operator");
    QStringList items{QStringLiteral("stale")};
    ops->FillOperators(items, QString(), QStringLiteral("1"));
    EXPECT_EQ(items, Seeded(QStringLiteral("select l_operator_no, vc_operator_name from toperator order by l_operator_no")));
    ASSERT_NE(ops->GetOperator(2), nullptr);
    EXPECT_EQ(GbkDecode(ops->GetOperator(2)->Name), QStringLiteral("张伟"));
    EXPECT_EQ(ops->GetOperator(-5), nullptr);

    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    markets->FillMarkets(items, QString());
    EXPECT_EQ(items, Seeded(QStringLiteral("select c_market_no, vc_market_name from tmarketinfo order by c_market_no")));
    EXPECT_FALSE(items.isEmpty());
}

TEST_F(MemStore, RefreshPicksUpAChangeMadeInTheBackOffice)
{
    TMemStoreRef<ISysParameter> params("SysParameter");
    QString value;
    params->GetValue(70026, QStringLiteral("x"), value);
    EXPECT_EQ(value, QStringLiteral("0"));
    params->GetValue(-777, QStringLiteral("dflt"), value);
    EXPECT_EQ(value, QStringLiteral("dflt"));
    const RSysParameter* before = params->GetParamRecord(70026);

    Exec(QStringLiteral("update tsysparameter set vc_value = '1' where l_serial_no = 70026"));
    params->GetValue(70026, QString(), value);
    EXPECT_EQ(value, QStringLiteral("0"));  // the cache until told
    RefreshMemStore(QStringLiteral("TSYSPARAMETER"));
    params->GetValue(70026, QString(), value);
    EXPECT_EQ(value, QStringLiteral("1"));
    EXPECT_EQ(params->GetIntValue(70026, -1), 1);
    EXPECT_STREQ(before->Value, "0");  // a record read before the reload stays readable
}

TEST_F(MemStore, RecordsCarryTheFieldsCallersRead)
{
    TMemStoreRef<ISystemInfo> sys("SystemInfo");
    EXPECT_STREQ(sys->GetSystemInfo()->OperatorNo, "2");
    EXPECT_GT(sys->GetSystemInfo()->BusinessDate, 20000101);

    TMemStoreRef<IFundInfo> funds("FundInfo");
    QStringList items;
    funds->FillFunds(items, QString(), QStringLiteral("1"), QString(), QStringLiteral(","), QStringLiteral("2"), QString());
    ASSERT_FALSE(items.isEmpty());
    const int fundId = items.first().section(QLatin1Char('|'), 0, 0).toInt();
    const RFundinfo* fund = funds->GetFund(fundId);
    ASSERT_NE(fund, nullptr);
    EXPECT_EQ(GbkDecode(fund->FundName), items.first().section(QLatin1Char('|'), 1, 1));
    EXPECT_GT(fund->BusinessDate, 20000101);

    TMemStoreRef<IDictionary> dict("Dictionary");
    dict->FillItems(items, 10034);
    ASSERT_FALSE(items.isEmpty());
    const QString key = items.first().section(QLatin1Char('|'), 0, 0);
    ASSERT_NE(dict->GetItem(10034, key), nullptr);
    EXPECT_EQ(GbkDecode(dict->GetItem(10034, key)->Caption), items.first().section(QLatin1Char('|'), 1, 1));
}

TEST_F(MemStore, MissingExportsNameThemselves)
{
    for (const char* name : {"Tradetypes", "FuturesInfo", "NoSuchGetter"}) {
        try {
            GetMemStoreInterface<IMemStoreBase>(name);
            ADD_FAILURE() << name;
        } catch (const KwError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("[本地缓存]加载") + QString::fromLatin1(name) + QStringLiteral("函数失败!"));
        }
    }
}

TEST_F(MemStore, RightsConditionLimitsToTheLoginsCompany)
{
    QString cond = QStringLiteral("stale");
    GetRightLimitSQL(cond, QStringLiteral("a.l_fund_id"), QStringLiteral("1"), QStringLiteral("1"), QString());
    EXPECT_EQ(cond, QStringLiteral("a.l_fund_id in (select l_fund_id from tfundinfo where l_company_no = 1)"));
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select count(*) from tfundinfo a where 1=1 and ") + cond);
    q.Open();
    EXPECT_GT(q.Fields(0).AsInteger(), 0);
    GetRightLimitSQL(cond, QStringLiteral("a.l_fund_id) or (1=1"), QStringLiteral("1"), QStringLiteral("1"), QString());
    EXPECT_EQ(cond, QStringLiteral("1=0"));
}

}  // namespace
