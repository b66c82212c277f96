#pragma once
// The bond window's desk: the demo back office as chenjie (operator 5) sees it, with the
// bond window's tables in the cache, his operator settings and system parameters per test.

#include "instructions/engine/tests/instrengdesk.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/business/k5public.h"
#include "testing/modal.h"
#include "testing/testclock.h"

#include <QDate>
#include <QTest>

class BondWindowDesk : public EngineDesk {
protected:
    void SetUp() override
    {
        EngineDesk::SetUp();
        RefreshMemStore(QStringLiteral("ttraderival,ttraderivaltemplate,tmarketinfo,tstockinfo,tstocktype,tbondproperty,"
                                       "tsysparameter,tdictionary,tfundinfo,tasset,tcombi,toperator,toperconfigure"));
        ActAs(QStringLiteral("5"));
    }
    // chenjie's own setting.
    void SetOwnSetting(const QString& key, const QString& value)
    {
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 5 and vc_section = 'OutMarket' and "
                            "vc_key = '%1'")
                 .arg(key),
             QString());
        Exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(5, 'OutMarket', '%1', '%2')")
                 .arg(key, value),
             QStringLiteral("toperconfigure"));
    }
    static int Today() { return testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt(); }
    double Number(const QString& sql) { return Scalar(sql).toDouble(); }
};
