#pragma once
// The demo desk of a real back office, read through the cache library, with the main
// program's exports from the test executable (operator 2 of company 1).

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/kwdataset.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <gtest/gtest.h>

class OrderDesk : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::host::ResetHost();
        ASSERT_EQ(testing_support::AtmiJoin(testing_support::BackOfficeFixture::kUser,
                                            testing_support::BackOfficeFixture::kPassword),
                  0);
        // The cache outlives each test's back office: read this one's tables.
        RefreshMemStore(QStringLiteral(
            "tstockinfo,tentrustdirection,tstocktype,tentrustpricetype,tpricetypeinfo,tbondproperty,tfundinfo,tasset,"
            "tbrokerchannel,tchannelroute,toperator,tcompanyinfo,tmarketinfo,tentruststockholder,ttradeseat,"
            "tpriceinterval,tfuturesinfo,tbusinessdealconfig"));
    }
    void TearDown() override
    {
        testing_support::Atmi().tpterm();
        testing_support::host::ResetHost();
    }
    // Runs a statement on the back office and reloads the tables it changed.
    void Exec(const QString& sql, const QString& tables)
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.ExecSQL();
        RefreshMemStore(tables);
    }
    void SetAccountMode(int mode)
    {
        Exec(QStringLiteral("update tcompanyinfo set c_account_mode = '%1' where l_company_no = 1").arg(mode),
             QStringLiteral("tcompanyinfo"));
    }
    testing_support::BackOfficeFixture bo_;
};
