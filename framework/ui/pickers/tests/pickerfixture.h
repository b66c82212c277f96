#pragma once
// A back office with the demo seed, the cache library over it, and the login operator the
// pickers' rights follow; the message boxes the pickers raise, read and closed.

#include "framework/data/common/memstoreinterface.h"
#include "testing/backoffice_fixture.h"
#include "testing/hostexports.h"
#include "testing/modal.h"

#include <QApplication>

namespace picker_testing {

class CacheTest : public testing_support::JoinedBackOfficeTest {
protected:
    void SetUp() override
    {
        testing_support::host::ResetHost();
        JoinedBackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        BindAs(testing_support::host::State().operatorNo.toLongLong());
        Reload();
    }
    void TearDown() override
    {
        JoinedBackOfficeTest::TearDown();
        testing_support::host::ResetHost();
    }
    static void Reload()
    {
        RefreshMemStore(QStringLiteral("tfundinfo,tasset,tcombi,topfundright,tentrustdirection,tmarketdirection,"
                                       "tentrustpricetype,tmarketinfo,tdictionary,tstocktype,tentruststockholder,"
                                       "tstockholder,ttradeseat,toperator,taccountgroup,tstockinfo,toperconfigure"));
    }
    static void LoginAs(const char* op) { testing_support::host::State().operatorNo = QString::fromLatin1(op); }
};

// The texts of the next message box, which is then closed.
inline void ExpectMessage(QString* into)
{
    testing_support::WhenModal([into](QWidget* box) {
        *into = testing_support::BoxText(box);
        testing_support::CloseBox(box);
    });
}

}  // namespace picker_testing
