/*
 * Opens the stored rule of a serial number in the editor form that belongs to its risk-type
 * letter. The entry points differ in the query they run, and both queries end in ShowRuleEditor,
 * which creates the form through CreateRuleEditor, loads its definition, fills it with the row and
 * runs it modally. The factories sit in one static registry, filled with the built-in letters on
 * first use and extended by RegisterRuleEditor. InstallShowRiskSet offers the same path to the
 * order services through a hook.
 */
#include "risk/rules/riskset.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/risk/showriskset.h"
#include "risk/rules/frmriskbase.h"
#include "risk/rules/frmriskvaluea.h"
#include "risk/rules/frmriskvalued.h"
#include "risk/rules/frmriskvaluee.h"
#include "risk/rules/frmriskvaluel.h"
#include "risk/rules/frmriskvaluem.h"
#include "risk/rules/frmriskvaluen.h"
#include "risk/rules/frmrisknovaluei.h"
#include "risk/rules/frmrisknovaluej.h"
#include "risk/rules/frmriskvaluef.h"
#include "risk/rules/frmriskvalueh.h"
#include "risk/rules/frmriskvaluek.h"

#include <QDateTime>
#include <QHash>

namespace risk {

namespace {

// The forms this library holds; later letter forms register beside them.
QHash<QChar, TRuleEditorFactory> BuiltInEditors()
{
    QHash<QChar, TRuleEditorFactory> editors;
    for (const QChar letter : QStringLiteral("ABC"))
        editors.insert(letter, [] { return std::make_unique<TfrmRiskValueA>(); });
    editors.insert(QLatin1Char('D'), [] { return std::make_unique<TfrmRiskValueD>(); });
    editors.insert(QLatin1Char('E'), [] { return std::make_unique<TfrmRiskValueE>(); });
    editors.insert(QLatin1Char('L'), [] { return std::make_unique<TfrmRiskValueL>(); });
    editors.insert(QLatin1Char('M'), [] { return std::make_unique<TfrmRiskValueM>(); });
    editors.insert(QLatin1Char('N'), [] { return std::make_unique<TfrmRiskValueN>(); });
    editors.insert(QLatin1Char('F'), [] { return std::make_unique<TfrmRiskValueF>(); });
    for (const QChar letter : QStringLiteral("GH"))
        editors.insert(letter, [] { return std::make_unique<TfrmRiskValueH>(); });
    editors.insert(QLatin1Char('I'), [] { return std::make_unique<TfrmRiskNoValueI>(); });
    editors.insert(QLatin1Char('J'), [] { return std::make_unique<TfrmRiskNoValueJ>(); });
    editors.insert(QLatin1Char('K'), [] { return std::make_unique<TfrmRiskValueK>(); });
    return editors;
}

QHash<QChar, TRuleEditorFactory>& Registry()
{
    // Built on the first call, so a letter form may register from a static initialiser of another
    // unit before anything else here has run.
    static QHash<QChar, TRuleEditorFactory> registry = BuiltInEditors();
    return registry;
}

}  // namespace

namespace {

// The rule of the query's current row in the editor of its letter, modal and read-only.
bool ShowRuleEditor(TKWQuery& Rule, int HistoryDate)
{
    QStringList values;
    // Every column of the row travels as name=value text, so the columns the query selects decide
    // what InitRule is given.
    for (int i = 0; i < Rule.FieldCount(); ++i)
        values << Rule.Fields(i).FieldName() + QLatin1Char('=') + Rule.Fields(i).AsString();
    const QString type = Rule.FieldByName(QStringLiteral("c_risk_type")).AsString();
    std::unique_ptr<TfrmRiskBase> editor = CreateRuleEditor(type);
    if (!editor) {
        ShowMessageBox(QStringLiteral("没有对应类型的设置界面!"));
        return false;
    }
    TKWQuery definition;
    // Only the first letter is bound, the same one CreateRuleEditor chose the form by.
    SetBoundSql(definition, QStringLiteral("select * from triskdefine where c_risk_type = :type"),
                {{QStringLiteral("type"), type.left(1)}});
    definition.Open();
    // A type without its definition row would open an editor without its rules.
    if (definition.IsEmpty()) {
        ShowMessageBox(QStringLiteral("风控定义表数据异常!"));
        return false;
    }
    // The history date, 0 for a live rule, and the definition are put in before InitRule, so both
    // are in place when the rule is loaded and the form runs.
    editor->FHistoryDate = HistoryDate;
    PassRiskDefinition(definition, *editor);
    editor->InitRule(values, false, true, QStringLiteral("0"), false, false);
    editor->exec();
    return true;
}

}  // namespace

void RegisterRuleEditor(const QString& Letters, TRuleEditorFactory Factory)
{
    // Letters are stored in upper case and replace an earlier factory for the same letter,
    // built-in ones included; CreateRuleEditor looks up its letter unchanged, so types are
    // expected in upper case.
    for (const QChar letter : Letters)
        Registry().insert(letter.toUpper(), Factory);
}

std::unique_ptr<TfrmRiskBase> CreateRuleEditor(const QString& RiskType)
{
    if (RiskType.isEmpty())
        return nullptr;
    const auto it = Registry().constFind(RiskType.front());
    // The second test catches a registered but empty factory, whose call would throw
    // std::bad_function_call.
    if (it == Registry().constEnd() || !*it)
        return nullptr;
    std::unique_ptr<TfrmRiskBase> editor = (*it)();
    if (editor)
        editor->FormCreate();
    return editor;
}

void PassRiskDefinition(TKwDataSet& Definition, TfrmRiskBase& Editor)
{
    for (const QString& column : TRiskDefine::Columns())
        if (TKwField* f = Definition.FindField(column))
            *Editor.RiskDefine.Field(column) = f->AsString();
}

QString ThresholdDisplaySql(const char* Column, bool Related)
{
    // Thresholds in the form the editors show them: amounts in 10,000 yuan (but H in yuan),
    // quantities of A and F in 10,000 shares, ratios in percent; the related lists divide
    // every amount and only the quantities of A.
    const QString tenThousands = Related
                                     ? QStringLiteral(
                                           "a.c_valve_type = '2' or (a.c_valve_type = '1' and a.c_risk_type = 'A')")
                                     : QStringLiteral("(a.c_valve_type = '2' and a.c_risk_type <> 'H') or (a.c_valve_type = "
                                                      "'1' and a.c_risk_type in ('A', 'F'))");
    // The condition goes in at %2 and the column keeps its own name as alias, so en_valve1 is
    // still found under that name after the conversion; 30000000 of kind 2 and type B reads 3000.
    return QStringLiteral("case when %2 then a.%1 / 10000 when a.c_valve_type = '3' then a.%1 * 100 else a.%1 end %1")
        .arg(QString::fromLatin1(Column), tenThousands);
}

QString RuleDisplayColumns()
{
    // The texts rely on the aliases a for the rule and b for toperator, which the caller's from
    // clause must supply.
    const auto display = [](const char* column) { return ThresholdDisplaySql(column, false); };
    return QStringLiteral("a.l_serial_no, a.c_risk_type, a.c_subtype, a.vc_fund_ids, a.c_layer, a.vc_layer_ids, "
                          "a.c_valve_type, a.c_control_type, a.c_fund_collect, a.c_stock_collect, a.l_level, "
                          "a.vc_effect_range, a.c_compare_direction, ") +
           display("en_valve1") + QStringLiteral(", a.c_valve1_operation, ") + display("en_valve2") +
           QStringLiteral(", a.c_valve2_operation, ") + display("en_valve3") +
           QStringLiteral(", a.c_valve3_operation, a.c_switch, a.l_modify_date, a.l_modify_time, a.l_modify_operator, "
                          "b.vc_operator_name, a.vc_summary, a.c_risk_grade, a.c_message_hint, a.vc_remark, a.l_date, "
                          "a.l_begin_date, a.l_end_date, a.l_company_no, case when a.c_valve_type = '1' and "
                          "a.c_risk_type = 'A' then '万股' when a.c_valve_type = '2' and a.c_risk_type = 'H' then '元' "
                          "when a.c_valve_type = '2' then '万元' when a.c_valve_type = '3' then '%' else '' end vc_unit");
}

bool ShowSelectRiskSet(int SerialNo, const QString& Date)
{
    const QString day = Date.trimmed();
    // The current business day and later ones also read the live table; the comparison is one of
    // texts, so it relies on day having the same digit layout as the business date.
    const bool live = day == QLatin1String("0") || day >= GetBusinessDateStr();
    // toInt is not called for a live rule, so the flag has to start out true in that case.
    bool dayOk = live;
    const int historyDate = live ? 0 : day.toInt(&dayOk);
    if (!dayOk)
        throw KwError(QStringLiteral("日期无效: ") + Date);
    const QString table = live ? QStringLiteral("triskcontrol") : QStringLiteral("thisriskcontrol");
    // The left join keeps a rule whose last operator has no row in toperator.
    QString sql = QStringLiteral("select ") + RuleDisplayColumns() + QStringLiteral(" from ") + table +
                  QStringLiteral(
                      " a left join toperator b on a.l_modify_operator = b.l_operator_no where a.l_serial_no = ") +
                  QString::number(SerialNo);
    if (!live)
        sql += QStringLiteral(" and a.l_date = ") + QString::number(historyDate);
    TKWQuery query;
    query.SetSQLText(sql);
    query.Open();
    if (query.IsEmpty()) {
        ShowMessageBox(QStringLiteral("编号为 ") + QString::number(SerialNo) + QStringLiteral(" 的风险监控设置不存在!"));
        return false;
    }
    return ShowRuleEditor(query, historyDate);
}

bool ShowRuleReadOnly(int SerialNo)
{
    TKWQuery rule;
    SetBoundSql(rule, QStringLiteral("select * from triskcontrol where l_serial_no = :serial"),
                {{QStringLiteral("serial"), SerialNo}});
    rule.Open();
    // The row brings thresholds in stored units, unlike the converted ones of ShowSelectRiskSet; a
    // missing rule returns false without a message.
    return !rule.IsEmpty() && ShowRuleEditor(rule, 0);
}

bool ShowRiskSet(int SerialNo)
{
    return ShowSelectRiskSet(SerialNo, QStringLiteral("0"));
}

void InstallShowRiskSet()
{
    orders::SetShowRiskSetHook([](int SerialNo) {
        // A failed query raises in ShowRiskSet; here a std::exception becomes a message box and
        // false, so it does not reach the order services.
        try {
            return ShowRiskSet(SerialNo);
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()));
            return false;
        }
    });
}

}  // namespace risk
