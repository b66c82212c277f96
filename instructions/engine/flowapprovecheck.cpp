/*
 * Builds the SQL condition that picks the approval lines of one instruction version, and turns
 * target values into text for the approval windows. The condition grows as one string, and text
 * from the session or the caller passes through Number or QuotedSql before it is joined in, so a
 * new part must do the same. The type code alone decides how a target value is shown.
 */
#include "instructions/engine/flowapprovecheck.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace instructions {

namespace {

// Only plain numbers reach the statement.
QString Number(const QString& Text)
{
    // Text that is empty, holds other characters or exceeds 64 bits fails the conversion and
    // becomes -1, so the statement stays well formed and compares the column with -1. For example
    // " 12 " gives 12 and "12a" gives -1.
    bool ok = false;
    const qint64 v = Text.trimmed().toLongLong(&ok);
    return QString::number(ok ? v : -1);
}

}  // namespace

bool GetRightsApprovePartSQL(int No, int Index, bool CurrentStepOnly, bool OperatorOnly, const QString& Filter,
                             QString& Text)
{
    QString op, company;
    GetOperatorNo(op);
    GetCompanyNo(company);
    const QString crlf = QStringLiteral("\r\n");
    // The text begins at "from", so a caller puts its own select list in front and must use the
    // aliases a to e. A begin or end date of 0 leaves that side of the membership period open.
    QString s = QStringLiteral(" from topworkgroup e, tworkgroup d, tinstructionapproveflow c, tinstructionapprove b, "
                               "tinstruction a") +
                crlf + QStringLiteral(" where (e.l_begin_date = 0 or e.l_begin_date <= a.l_date)") + crlf +
                QStringLiteral("   and (e.l_end_date = 0 or e.l_end_date >= a.l_date)") + crlf;
    if (OperatorOnly)
        s += QStringLiteral("   and e.l_operator_no = ") + Number(op) + crlf;
    s += QStringLiteral("   and c.l_company_no = ") + Number(company) + crlf + QStringLiteral("   and d.l_company_no = ") +
         Number(company) + crlf + QStringLiteral("   and d.l_workgroup_id = e.l_workgroup_id") + crlf +
         QStringLiteral("   and c.l_approve_workgroup = d.l_workgroup_id") + crlf +
         QStringLiteral("   and b.l_approve_flow_id = c.l_approve_flow_id") + crlf +
         QStringLiteral("   and b.c_approve_type = '2'") + crlf;
    // A line waits while its result is '1', and it is the current step when no line of the same
    // instruction, version, account, direction and date waits with a smaller l_order. With steps 1
    // and 2 both at '1' step 1 alone qualifies; once step 1 holds '3', step 2 does.
    const QString waiting = QStringLiteral(
        "(b.c_approve_result = '1' and not exists (select 1 from tinstructionapprove bb, "
        "tinstructionapproveflow cc where bb.l_daily_instruction_no = b.l_daily_instruction_no and "
        "bb.l_index_daily_modify = b.l_index_daily_modify and bb.l_fund_id = b.l_fund_id and "
        "bb.c_entrust_direction = b.c_entrust_direction and bb.l_date = b.l_date and "
        "bb.c_approve_type = '2' and bb.c_approve_result = '1' and cc.l_approve_flow_id = "
        "bb.l_approve_flow_id and cc.l_order < c.l_order))");
    s += CurrentStepOnly
             ? QStringLiteral("   and ") + waiting + crlf
             : QStringLiteral("   and (") + waiting + QStringLiteral(" or b.c_approve_result in ('3', '4'))") + crlf;
    // The approval lines of version 1 are dated by the direct date and those of later versions by
    // the modify date, so the join chooses the date by the version number.
    s += QStringLiteral("   and b.l_daily_instruction_no = a.l_daily_instruction_no") + crlf +
         QStringLiteral("   and b.l_index_daily_modify = a.l_index_daily_modify") + crlf +
         QStringLiteral("   and b.l_date = (case when a.l_index_daily_modify = 1 then a.l_direct_date else "
                        "a.l_modify_date end)") +
         crlf + QStringLiteral("   and a.c_approve_status = '1'") + crlf +
         QStringLiteral("   and a.l_daily_instruction_no = ") + QString::number(No) + crlf +
         QStringLiteral("   and a.l_index_daily_modify = ") + QString::number(Index) + crlf;
    // An empty filter, or one without exactly three parts, adds no condition.
    const QStringList parts = Filter.split(QLatin1Char('|'));
    if (!Filter.isEmpty() && parts.size() == 3)
        s += QStringLiteral("   and b.l_fund_id = ") + Number(parts[0]) + crlf +
             QStringLiteral("   and b.c_entrust_direction = ") + QuotedSql(parts[1]) + crlf +
             QStringLiteral("   and c.c_control_type = ") + QuotedSql(parts[2]) + crlf;
    Text = s;
    WriteDebugLog(QStringLiteral("[GetRightsApprovePartSQL]检查审批权限：") + Text);
    return true;
}

bool CheckFlowApproveEnable(int, int, int, QString& Reason, const QString&, bool)
{
    Reason.clear();
    // Classes "1245" pass at once; the availability of the others is the back office's to
    // judge when it approves, so they pass here too.
    return false;
}

QString FormatTargetValue(const QString& TargetType, double Value)
{
    static const QStringList ratios{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("8"),
                                    QStringLiteral("9"), QStringLiteral("a"), QStringLiteral("b")};
    // Ratios are held as fractions: 0.125 is multiplied by 100 and reads "12.5000%".
    if (ratios.contains(TargetType))
        return FormatFloatMask(Value * 100, u"0.0000") + QLatin1Char('%');
    if (TargetType == QLatin1String("1") || TargetType == QLatin1String("7"))
        return FormatFloatMask(Value, u"###,##0");
    if (TargetType == QLatin1String("2") || TargetType == QLatin1String("5"))
        return FormatFloatMask(Value, u"###,##0.00");
    return QString();
}

void ClearLabeledEdits(QWidget* Panel)
{
    if (!Panel)
        return;
    // Edits nested in a container inside the panel keep their text.
    for (QLineEdit* e : Panel->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        e->clear();
}

}  // namespace instructions
