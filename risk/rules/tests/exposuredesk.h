/*
 * Signs an operator on to the demo back office and gives tests the steps they share. SetUp joins
 * before it creates the probe skin, and TearDown drops the skin before the base fixture goes.
 * Rights and Review write a back office table and then refresh the client's copy of it, so code
 * reading that copy sees the change. Rows and Amounts run a statement through TKWQuery and turn
 * the result into text lines that can be compared as a list.
 */
#pragma once
// The exposure sets against the demo desk's back office: wangfang keeps them (menu 1702 "3"),
// chenjie reviews the amounts ("9"), review on (parameter 60068); switching the operator joins
// the back office anew, as a second station would.

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "risk/dimensions/tests/riskdeskfixture.h"

#include <gtest/gtest.h>

#include <optional>

class ExposureDesk : public RiskDeskTest {
protected:
    static QString Tables()
    {
        return QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,topmenurights,toperator,tsysteminfo");
    }
    void SetUp() override
    {
        JoinAs(QStringLiteral("4"), Tables());
        skin_.emplace();
    }
    void TearDown() override
    {
        skin_.reset();
        RiskDeskTest::TearDown();
    }
    void SwitchTo(const char* OperatorNo)
    {
        // The old connection ends first, since JoinAs signs on anew and reloads the same tables
        // for the next operator.
        testing_support::Atmi().tpterm();
        JoinAs(QString::fromLatin1(OperatorNo), Tables());
    }
    void Rights(const char* OperatorNo, const char* Rights)
    {
        bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = '%1' where l_operator_no = %2 and "
                                "vc_menu_no = '1702'")
                     .arg(QLatin1String(Rights), QLatin1String(OperatorNo)));
        RefreshMemStore(QStringLiteral("topmenurights"));
    }
    void Review(bool On)
    {
        bo_.exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 60068")
                     .arg(On ? QLatin1Char('1') : QLatin1Char('0')));
        RefreshMemStore(QStringLiteral("tsysparameter"));
    }
    static QStringList Rows(const QString& sql)
    {
        TKWQuery q;
        q.SetSQLText(sql);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cells;
            for (int i = 0; i < q.FieldCount(); ++i)
                cells << q.Fields(i).AsString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The amounts of a set: "layer|amount|business date".
    static QStringList Amounts(int Serial)
    {
        TKWQuery q;
        q.SetSQLText(QStringLiteral("select l_layer_id, en_asset_value, l_business_date from triskopensetvalue where "
                                    "l_serial_no = %1 order by l_layer_id")
                         .arg(Serial));
        q.Open();
        QStringList rows;
        // Fifteen significant digits keep an amount readable as typed: 1234567.5 stays 1234567.5,
        // where the default of six would give 1.23457e+06 and hide small differences.
        for (q.First(); !q.Eof(); q.Next())
            rows << q.Fields(0).AsString() + QLatin1Char('|') + QString::number(q.Fields(1).AsFloat(), 'g', 15) +
                        QLatin1Char('|') + q.Fields(2).AsString();
        return rows;
    }
    std::optional<ProbeSkin> skin_;
};
