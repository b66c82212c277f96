/*
 * Prepares a test desk on top of the order desk: it reloads the cached tables, puts a skin in
 * place and gives tests short ways to write parameters and settings and to read one value back.
 */
#pragma once
// The demo desk of a real back office for the engine's checks, with operator settings and
// system parameters set per test.

#include "framework/ui/forms/tests/skinfixture.h"
#include "orders/services/entrust/tests/orderdesk.h"

#include <optional>

class EngineDesk : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        // The engine reads these tables from memory, so they are reloaded after the base has
        // prepared the data.
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tsysteminfo,tsysparameter,toperconfigure,tdictionary,"
                                       "tunitstock"));
        skin_.emplace();
    }
    void TearDown() override
    {
        // Undone in the reverse order of the set-up.
        skin_.reset();
        OrderDesk::TearDown();
    }
    void SetSysParam(int no, const QString& value)
    {
        Exec(QStringLiteral("insert or replace into tsysparameter (l_serial_no, vc_value) values (%1, '%2')")
                 .arg(no)
                 .arg(value),
             QStringLiteral("tsysparameter"));
    }
    void SetSetting(const QString& section, const QString& key, const QString& value)
    {
        // Removing the row first keeps one value per key when a test sets it twice. The operator
        // is fixed as 2.
        Exec(QStringLiteral("delete from toperconfigure where l_operator_no = 2 and vc_section = '%1' and vc_key = '%2'")
                 .arg(section, key),
             QString());
        Exec(QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values "
                            "(2, '%1', '%2', '%3')")
                 .arg(section, key, value),
             QStringLiteral("toperconfigure"));
    }
    QString Scalar(const QString& sql)
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.Open();
        // No row and an empty value look the same to the caller.
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    }
    std::optional<ProbeSkin> skin_;
};
