/*
 * Builds one SQL list of waiting instructions and bank inquiries and calls the dispense service
 * once for each row, in number order. Before that it checks that the operator is an active trader
 * with a live session, and reads the two parameters that keep some business classes out. A single
 * request object is reused for the whole pass: its constants are set once and three fields are
 * refilled per row. After every tenth call a second query compares the auto-dispense times in
 * tuserstate and can end the pass, so rows behind that point are left untouched.
 */
#include "instructions/dispense/autodispense.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/dispenseinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "instructions/dispense/dispensesql.h"

#include <QString>

namespace instructions {

namespace {

// The business classes 10402 (first versions) and 10403 (later ones) keep out, on the index
// column of the branch.
QString AutoDispenseKind(const QString& FirstVersions, const QString& LaterVersions, const QString& IndexColumn)
{
    // With nothing to keep out the column is the constant 1, so the outer filter l_auto_disp > 0
    // lets every row through. The text starts with a comma because it is appended straight after a
    // select list.
    if (FirstVersions.isEmpty() && LaterVersions.isEmpty())
        return QStringLiteral(", 1 l_auto_disp ");
    // The match is a substring test of the row's class in the parameter text. With FirstVersions
    // "3" and LaterVersions empty, a class 3 row at index 1 gets 0 and drops out, while the same
    // row at index 2 falls to the else and gets 1.
    QString e = QStringLiteral(", case");
    if (!FirstVersions.isEmpty())
        e += QStringLiteral(" when instr(") + QuotedSql(FirstVersions) + QStringLiteral(",c_busin_class) > 0 and ") +
             IndexColumn + QStringLiteral(" = 1 then 0 ");
    if (!LaterVersions.isEmpty())
        e += QStringLiteral(" when instr(") + QuotedSql(LaterVersions) + QStringLiteral(",c_busin_class) > 0 and ") +
             IndexColumn + QStringLiteral(" > 1 then 0 ");
    return e + QStringLiteral("else 1 end l_auto_disp ");
}

}  // namespace

// Runs synchronously and reports nothing back; the early returns leave without sending a request.
void AutoDispense(int OperatorNo)
{
    if (OperatorNo <= 0)
        return;
    const QString op = QString::number(OperatorNo);
    TKWQuery query, exitCheck;
    query.SetSyncReq(true);
    exitCheck.SetSyncReq(true);
    query.SetSQLText(QStringLiteral(" select count(distinct a.l_operator_no) iCount from tuserstate a,toperator c  where "
                                    "a.l_operator_no = c.l_operator_no   and c.c_operator_status = '1'          and "
                                    "c.c_trader_flag = '1'                    and a.c_state in ('1','2')           and "
                                    "a.c_client_type = '2'              and a.l_operator_no = ") +
                     op);
    query.Open();
    if (query.IsEmpty() || query.Fields(0).AsInteger() == 0)
        return;
    const QString first = GetSysParameterText(10402, QString()).trimmed();
    const QString later = GetSysParameterText(10403, QString()).trimmed();
    // Stays 0 when the store or its record is absent, and the date condition then becomes
    // l_valid_date >= 0. The date limits bank inquiries only, not instructions.
    int businessDate = 0;
    if (TMemStoreRef<ISystemInfo> info("SystemInfo"); info.get())
        if (const RSystemInfo* s = info->GetSystemInfo())
            businessDate = s->BusinessDate;
    // Both branches must yield the same columns in the same order, since the loop reads them by
    // position: number, modify index, type (1 instruction, 2 bank inquiry). The decode looks at
    // c_branch_deal_status only when c_cancel_dispense_status is null; any other cancel status
    // yields '0' and passes. When both kinds share a number, the instruction goes first.
    const QString sql =
        QStringLiteral(" select l_daily_instruction_no, l_index_daily_modify, cDispenseType  from(select distinct "
                       "a.l_daily_instruction_no, a.l_index_daily_modify,1 cDispenseType") +
        AutoDispenseKind(first, later, QStringLiteral("l_index_daily_modify")) +
        QStringLiteral("     from tinstruction a       where a.c_approve_status in ('2', '3')       and "
                       "a.c_dispense_status = '1'                  and decode(a.c_cancel_dispense_status, null, "
                       "a.c_branch_deal_status, '0') = '0'      and a.c_instruction_status in ('1', '7')       union "
                       "all       select b.l_inquire_id l_daily_instruction_no,b.l_modify_index "
                       "l_index_daily_modify,2 cDispenseType") +
        AutoDispenseKind(first, later, QStringLiteral("l_modify_index")) +
        QStringLiteral("     from tbankinquire b       where b.c_approve_status in ('0','2')         and "
                       "b.c_inquire_status= '1'                     and b.c_dispense_status = '1'                   "
                       "and b.l_valid_date >= ") +
        QString::number(businessDate) +
        QStringLiteral(") where l_auto_disp > 0  order by l_daily_instruction_no,cDispenseType    ");
    WriteDebugLog(QStringLiteral("[AutoDispense]需要参与自动分发的指令SQL为：") + sql);
    query.Close();
    query.SetSQLText(sql);
    query.Open();
    // Gives 1 only if some session's time is strictly later than this operator's own latest: 93500
    // against 93000 ends the pass, equal times do not. Without a row of his own his side counts as
    // 0, so any positive time ends it.
    exitCheck.SetSQLText(
        QStringLiteral(" select case when max(nvl(t.l_autodispense_time, 0)) >              max(decode(t.l_operator_no, ") +
        op +
        QStringLiteral(", nvl(t.l_autodispense_time, 0), 0)) then              1 else 0 end l_exit  from tuserstate t  "
                       "where t.c_client_type = '1'  and t.c_state in ('1', '2') "));
    RDispenseInfo request;
    request.c_dispense_status = QStringLiteral("2");
    request.l_operator_no = QStringLiteral("-3");
    request.l_dispense_operator = QStringLiteral("-1");
    request.c_dispense_mode = QStringLiteral("3");
    request.c_value = QStringLiteral("1");
    int sent = 0;
    for (query.First(); !query.Eof(); query.Next()) {
        request.c_dispense_type = query.Fields(2).AsString().trimmed();
        request.l_daily_instruction_no = query.Fields(0).AsString().trimmed();
        request.l_index_daily_modify = query.Fields(1).AsString().trimmed();
        TBiz2Unpacker reply;
        QString fail;
        // The pass goes on whatever one request gives.
        CallInsDispense(request, reply, fail);
        // Failed calls count too. With 25 rows the check runs after the 10th and the 20th, and the
        // last five go out without another one.
        if (++sent < 10)
            continue;
        sent = 0;
        // Reopening is what rereads the session times; the result of the previous check would
        // otherwise stay in place.
        exitCheck.Close();
        exitCheck.Open();
        if (!exitCheck.IsEmpty() && exitCheck.Fields(0).AsInteger() > 0) {
            WriteDebugLog(QStringLiteral("[AutoDispense]有其它交易员调用了自动分发，本次调用结束"));
            return;
        }
    }
}

}  // namespace instructions
