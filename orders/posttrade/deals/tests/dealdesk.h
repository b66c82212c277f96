#pragma once
// The demo desk of the deal pages as zhangwei: the reference data they read, the quote library
// from the program folder (no feed joined, so a quote reads 0) and the main program's
// ExecuteSQL running its blocks through the gate as the station.

#include "framework/data/query/kwdataset.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/hostexports.h"
#include "testing/testing.h"

#include <QCoreApplication>
#include <QFile>

class DealDesk : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        RefreshMemStore(QStringLiteral("tsysparameter,tdictionary,topmenurights,tstockholder,tentruststockholder,"
                                       "ttradeseat,ttraderival,tentrustdirection,tstockinfo,topfundright"));
        QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/libquoteapi.so"),
                    skin_->dir().file(QStringLiteral("libquoteapi.so")));
        testing_support::host::State().sqlRunner = testing_support::ExecuteThroughGate;
    }
    void TearDown() override
    {
        testing_support::host::State().sqlRunner = nullptr;
        ViewDesk::TearDown();
    }
};
