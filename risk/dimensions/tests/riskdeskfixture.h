#pragma once
// The demo desk's back office as the risk officer wangfang (operator 4) meets it: joined,
// the main program's exports from the test executable, the named cache tables of this back
// office read.

#include "framework/data/common/memstoreinterface.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"

#include <gtest/gtest.h>

class RiskDeskTest : public ::testing::Test {
protected:
    void JoinAs(const QString& OperatorNo, const QString& CacheTables)
    {
        testing_support::host::ResetHost();
        testing_support::host::State().operatorNo = OperatorNo;
        ASSERT_EQ(testing_support::AtmiJoin(testing_support::BackOfficeFixture::kUser,
                                            testing_support::BackOfficeFixture::kPassword),
                  0);
        bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser), OperatorNo.toLongLong());
        // The cache outlives each test's back office: read this one's tables.
        RefreshMemStore(CacheTables);
    }
    void TearDown() override
    {
        testing_support::Atmi().tpterm();
        testing_support::host::ResetHost();
    }
    testing_support::BackOfficeFixture bo_;
};
