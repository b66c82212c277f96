/*
 * Tells operators by push message that an instruction waits for them or has been modified. A
 * notice for an issued instruction picks its audience from the database: approvers while approval
 * is open, else the trader, else those who may hand it out. A notice of a change goes to the
 * trader alone. Both depend on system parameter 70011 and return -1 without pushing when it is off
 * or nobody is left to address.
 */
#include "orders/services/instr/instrnotice.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"

namespace orders {

namespace {

QString ApprovalCountSql(const QString& No)
{
    // Counts the approval rows with result '1', but gives 0 as soon as one row of the instruction
    // has result '4'. An aggregate without grouping yields one row even when nothing matches, so
    // the caller reads a number and not an empty set.
    return QStringLiteral("select count(*) as Count, min(x.l_daily_instruction_no) as l_daily_instruction_no  from "
                          "tinstructionapprove x  where x.l_daily_instruction_no = ") +
           No + QStringLiteral(" and x.c_approve_result = '1'   ") +
           QStringLiteral("   and (select count(*) cCount from tinstructionapprove where l_daily_instruction_no = ") + No +
           QStringLiteral(" and c_approve_result = '4') = 0");
}

// The work group of the instruction's current step: its first step not yet approved, as long
// as no step refused it.
QString ApproversSql(const QString& No)
{
    // With results '3', '1', '1' on serial numbers 1, 2, 3 the inner minimum is 2, so only the
    // work group of step 2 is returned. The single arg call fills all three %1 places.
    return QStringLiteral("select z.l_operator_no as l_operator_no from tinstructionapproveflow x, tinstructionapprove y, "
                          "topworkgroup z where y.l_daily_instruction_no = %1 and x.l_approve_flow_id = y.l_approve_flow_id "
                          "and x.l_approve_workgroup = z.l_workgroup_id and y.l_serial_no = (select min(a.l_serial_no) from "
                          "tinstructionapprove a where a.l_daily_instruction_no = %1 and a.c_approve_result <> '3') "
                          "and not exists (select 1 from tinstructionapprove b where b.l_daily_instruction_no = %1 "
                          "and b.c_approve_result = '4') order by z.l_operator_no")
        .arg(No);
}

// Everyone who may hand instructions out (menu 1505) and holds a right on the unit of one of
// the instruction's combinations: on that unit, or on its whole fund; not the issuer himself.
QString DispensersSql(const QString& No)
{
    // Layer '1' matches on the fund alone, layer '2' needs the asset unit as well. For a
    // combination in unit 12 of fund 5, a layer '1' right on fund 5 qualifies, and so does a layer
    // '2' right on unit 12, but not one on unit 11.
    return QStringLiteral(
               "select distinct m.l_operator_no as l_operator_no from TOPMENURIGHTS m where m.vc_menu_no = '1505' "
               "and m.l_operator_no not in (select i.l_direct_operator from TINSTRUCTION i where "
               "i.l_daily_instruction_no = %1) "
               "and exists (select 1 from TOPFUNDRIGHT f, TCOMBI c, TINSTRUCTIONSTOCK s where f.l_operator_no = "
               "m.l_operator_no and f.l_fund_id = c.l_fund_id and (f.c_layer = '1' or (f.c_layer = '2' and "
               "f.l_asset_id = c.l_asset_id)) and c.l_combi_id = s.l_basecombi_id and s.l_daily_instruction_no = %1) "
               "order by m.l_operator_no")
        .arg(No);
}

}  // namespace

// Values is cleared first, so a list can be reused for a second query without mixing the results.
// The texts are left untrimmed, which is why callers trim them. The return value only says whether
// there was a row; a blank value counts too.
bool QueryColumnValues(const QString& Sql, const QString& Column, QStringList& Values)
{
    Values.clear();
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        Values << q.FieldByName(Column).AsString();
    return !Values.isEmpty();
}

// Key serves only to look up the name that opens the title. When messages go out, the result is
// that of the last push.
int SendInstructionNotice(int InstructionNo, const QString& Key)
{
    if (!GetSysParameter(70011, false).toBool())
        return -1;
    const QString no = QString::number(InstructionNo);
    QStringList values;
    QueryColumnValues(ApprovalCountSql(no), QStringLiteral("count"), values);
    const int pending = values.isEmpty() ? 0 : values.last().trimmed().toInt();

    TOperatorInsMsgDATA msg;
    msg.TarnclientShow_Msg_Type = QStringLiteral("6");
    QStringList recipients;
    if (pending != 0) {
        msg.TarnclientShow_Msg_Content = QStringLiteral("指令需要审批");
        QueryColumnValues(ApproversSql(no), QStringLiteral("l_operator_no"), recipients);
    } else {
        msg.TarnclientShow_Msg_Content = QStringLiteral("指令需要执行");
        QueryColumnValues(QStringLiteral("select x.l_operator_no as l_operator_no  from tinstruction x where "
                                         "x.l_daily_instruction_no = ") +
                              no,
                          QStringLiteral("l_operator_no"), recipients);
        // Trader "0" means nobody is assigned yet. With parameter 70014 on, the query replaces
        // that entry by the operators who may hand the instruction out; with it off, the "0" is
        // dropped below and no message is sent.
        if (!recipients.isEmpty() && recipients.first().trimmed() == QLatin1String("0") &&
            GetSysParameter(70014, false).toBool()) {
            msg.TarnclientShow_Msg_Content = QStringLiteral("指令需要分发");
            QueryColumnValues(DispensersSql(no), QStringLiteral("l_operator_no"), recipients);
        }
    }
    // Operator 0 is nobody: an instruction without a trader is not sent to it.
    QStringList to;
    for (const QString& r : recipients) {
        const QString t = r.trimmed();
        if (!t.isEmpty() && t != QLatin1String("0"))
            to << t;
    }
    if (to.isEmpty())
        return -1;

    QString op;
    GetOperatorNo(op);
    msg.TarnclientShow_Msg_Tittle = DictionaryName(40396, Key) + QStringLiteral("指令消息：") + no;
    // The sender is the operator number and name joined by a bar, as in "1024|name".
    msg.TarnclientShow_Msg_Sender = op + QLatin1Char('|') + OperatorName(op.toInt());
    TBiz2Packer packer;
    PackObject(&msg, &packer);
    int result = -1;
    // The filter names one operator, so each recipient gets a push of his own; the packed message
    // is the same for all and is built once.
    for (const QString& r : to) {
        QString err;
        result = PushMsg(50, QString(pushes::kOperatorNotice), pushes::OperatorFilter(r), packer, err);
    }
    return result;
}

// Approvers are not told of a change. Rows are read with the highest modify index first and those
// without a trader are left out: if index 3 has trader 0 and index 2 has trader 8, the notice goes
// to 8.
int SendModifiedInstructionNotice(int InstructionNo)
{
    if (!GetSysParameter(70011, false).toBool())
        return -1;
    const QString no = QString::number(InstructionNo);
    QStringList traders;
    QueryColumnValues(QStringLiteral("select l_operator_no from tinstruction t where t.l_operator_no <> 0 and "
                                     "t.l_daily_instruction_no = ") +
                          no + QStringLiteral(" order by t.l_index_daily_modify desc"),
                      QStringLiteral("l_operator_no"), traders);
    // Without a trader the filter would name nobody in particular: no notice then.
    const QString to = traders.isEmpty() ? QString() : traders.first().trimmed();
    if (to.isEmpty() || to == QLatin1String("0"))
        return -1;
    QString op;
    GetOperatorNo(op);
    TOperatorInsMsgDATA msg;
    msg.TarnclientShow_Msg_Type = QStringLiteral("6");
    msg.TarnclientShow_Msg_Content = no + QStringLiteral("指令已修改");
    msg.TarnclientShow_Msg_Tittle = QStringLiteral("指令消息：") + no;
    msg.TarnclientShow_Msg_Sender = op + QLatin1Char('|') + OperatorName(op.toInt());
    TBiz2Packer packer;
    PackObject(&msg, &packer);
    QString err;
    return PushMsg(50, QString(pushes::kOperatorNotice), pushes::OperatorFilter(to), packer, err);
}

}  // namespace orders
