#pragma once
// The letter forms against the demo desk's back office as wangfang, rules saved directly: a
// form of a letter from the form table on the demo definition, and the stored rule read back
// the way the rule list hands it over (thresholds in the units they are typed in).

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "risk/dimensions/tests/riskdeskfixture.h"
#include "risk/rules/frmriskbase.h"
#include "risk/rules/riskrows.h"
#include "risk/rules/riskset.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class RuleFormDesk : public RiskDeskTest {
protected:
    void SetUp() override
    {
        JoinAs(QStringLiteral("4"), QStringLiteral("tdictionary,tcompanyinfo,tfundinfo,tsysparameter,topmenurights,"
                                                   "tstockinfo,tstocktype,tasset,tmarketinfo"));
        // Saved directly: the review path is the base form's and tested there.
        bo_.office().database().exec(QStringLiteral("update tsysparameter set vc_value = '0' where l_serial_no = 30401"));
        RefreshMemStore(QStringLiteral("tsysparameter"));
        skin_.emplace();
    }
    void TearDown() override
    {
        skin_.reset();
        RiskDeskTest::TearDown();
    }
    static QStringList Rows(const QString& sql)
    {
        TKWQuery q;
        q.SetSQLText(sql);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << q.Fields(0).AsString();
        return rows;
    }
    // The live rule, or the one of a review request.
    static QStringList Rule(int serial, const QString& inputNo = {})
    {
        TKWQuery q;
        q.SetSQLText(inputNo.isEmpty()
                         ? QStringLiteral("select * from triskcontrol where l_serial_no = %1").arg(serial)
                         : QStringLiteral("select * from tcheckriskcontrol where l_serial_no = %1 and l_input_no = %2")
                               .arg(serial)
                               .arg(inputNo));
        q.Open();
        const QString kind = q.FieldByName(QStringLiteral("c_valve_type")).AsString();
        const QString type = q.FieldByName(QStringLiteral("c_risk_type")).AsString();
        QStringList values;
        for (int i = 0; i < q.FieldCount(); ++i) {
            const QString name = q.Fields(i).FieldName();
            QString value = q.Fields(i).AsString();
            if (name.startsWith(QLatin1String("en_valve"), Qt::CaseInsensitive) && !q.Fields(i).IsNull())
                value = QString::number(risk::DisplayThreshold(q.Fields(i).AsFloat(), kind, type));
            values << name + QLatin1Char('=') + value;
        }
        return values;
    }
    // Where a stored rule's parameter rows are read from: live, a past day, or a review request.
    struct Source {
        int HistoryDate = 0;
        QString InputNo;
    };
    // "type:value" of the rows of a parameter table, in type and value order.
    static QStringList Params(const QString& table, const QString& where)
    {
        return Rows(QStringLiteral("select c_param_type || ':' || vc_param_value from %1 where %2 order by c_param_type, "
                                   "vc_param_value")
                        .arg(table, where));
    }
    // The live rule's parameter rows as yesterday's copy (a day the tables hold nothing else of).
    void CopyParamsToHistory(int serial, int day)
    {
        bo_.office().database().exec(
            QStringLiteral("insert into thisriskcontrolparam (l_serial_no, c_param_type, vc_param_value, "
                           "c_param_direction, vc_param_param1, l_date) select l_serial_no, c_param_type, vc_param_value, "
                           "c_param_direction, vc_param_param1, %2 from triskcontrolparam where l_serial_no = %1")
                .arg(serial)
                .arg(day));
    }
    // The form the table opens for the letter, new (values: c_valve_type only) or on a rule.
    template <class Form>
    static std::unique_ptr<Form> Open(const QString& letter, const QStringList& values, bool isNew, const Source& from = {})
    {
        std::unique_ptr<risk::TfrmRiskBase> base = risk::CreateRuleEditor(letter);
        std::unique_ptr<Form> f(dynamic_cast<Form*>(base.get()));
        EXPECT_NE(f, nullptr) << "the form table opens " << letter.toStdString() << " in its own form";
        if (!f)
            return f;
        base.release();
        TKWQuery definition;
        definition.SetSQLText(QStringLiteral("select * from triskdefine where c_risk_type = '%1'").arg(letter));
        definition.Open();
        risk::PassRiskDefinition(definition, *f);
        f->FHistoryDate = from.HistoryDate;
        f->FInputNo = from.InputNo;
        f->InitRule(values, isNew, false, QStringLiteral("0"), !from.InputNo.isEmpty(), false);
        f->show();
        return f;
    }
    std::optional<ProbeSkin> skin_;
};
