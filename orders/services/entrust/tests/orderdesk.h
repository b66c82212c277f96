#pragma once
// The demo desk of a real back office, read through the cache library, with the main
// program's exports from the test executable (operator 2 of company 1).

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <gtest/gtest.h>

class OrderDesk : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::host::ResetHost();
        // Logged in as the shell would be: the desk's links, its stores' threads too, join
        // with the login's session and speak for operator 2.
        ActAs(testing_support::host::State().operatorNo);
        QString fail;
        ASSERT_EQ(TuxedoInitFromEnv(fail), 0) << fail.toStdString();
        // The cache outlives each test's back office: read this one's tables.
        RefreshMemStore(QStringLiteral(
            "tstockinfo,tentrustdirection,tstocktype,tentrustpricetype,tpricetypeinfo,tbondproperty,tfundinfo,tasset,"
            "tbrokerchannel,tchannelroute,toperator,tcompanyinfo,tmarketinfo,tentruststockholder,ttradeseat,"
            "tpriceinterval,tfuturesinfo,tbusinessdealconfig,tsysparameter"));
    }
    void TearDown() override
    {
        testing_support::Atmi().tpterm();
        testing_support::host::ResetHost();
    }
    // The desk's operator: the host exports answer it and the station speaks for it.
    void ActAs(const QString& operatorNo)
    {
        testing_support::host::State().operatorNo = operatorNo;
        bo_.logIn(operatorNo.toLongLong(), testing_support::host::State().sessionId);
    }
    // Runs a statement on the back office and reloads the tables it changed.
    void Exec(const QString& sql, const QString& tables)
    {
        bo_.exec(sql);
        RefreshMemStore(tables);
    }
    void SetAccountMode(int mode)
    {
        Exec(QStringLiteral("update tcompanyinfo set c_account_mode = '%1' where l_company_no = 1").arg(mode),
             QStringLiteral("tcompanyinfo"));
    }
    testing_support::BackOfficeFixture bo_;
};
