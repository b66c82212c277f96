#pragma once
// What the risk-rule benches share: a stored rule's row as the rule list hands it to its
// editor, the editor opened on it, and a closer for the refusal boxes that would hold a run.

#include "framework/data/query/ovsdb_reg.h"
#include "risk/rules/riskframes.h"
#include "risk/rules/riskset.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace bench_support {

// "field=value" for each column of rule Serial's row in triskcontrol.
inline QStringList RuleValues(int Serial)
{
    TKWQuery q;
    q.SetSQLText(QStringLiteral("select * from triskcontrol where l_serial_no = %1").arg(Serial));
    q.Open();
    QStringList values;
    for (int i = 0; i < q.FieldCount(); ++i)
        values << q.Fields(i).FieldName() + QLatin1Char('=') + q.Fields(i).AsString();
    return values;
}

// The editor f of a rule of type Letter, given its type's definition and the rule's row, shown.
template <class Form>
std::unique_ptr<Form> InitRule(std::unique_ptr<Form> f, const QString& Letter, const QStringList& Values)
{
    TKWQuery definition;
    definition.SetSQLText(QStringLiteral("select * from triskdefine where c_risk_type = '%1'").arg(Letter));
    definition.Open();
    risk::PassRiskDefinition(definition, *f);
    f->InitRule(Values, false, false, QStringLiteral("0"), false, false);
    f->show();
    return f;
}

// The editor the rule list makes for Letter, opened on the rule's row.
template <class Form>
std::unique_ptr<Form> OpenRule(const QString& Letter, const QStringList& Values)
{
    std::unique_ptr<risk::TfrmRiskBase> base = risk::CreateRuleEditor(Letter);
    return InitRule(std::unique_ptr<Form>(dynamic_cast<Form*>(base.release())), Letter, Values);
}

// While it lives, whatever modal box shows is closed: the step that raised it counts as failed.
struct BoxCloser {
    BoxCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (QWidget* m = QApplication::activeModalWidget())
                m->close();
        });
        timer.start(100);
    }
    QTimer timer;
};

}  // namespace bench_support
