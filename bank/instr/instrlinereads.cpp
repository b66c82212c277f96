/*
 * Builds the SQL for three reads on instruction data and changes nothing. Two run their statement
 * at once, one answering a flag and the other filling the caller's dataset; the third returns only
 * a piece of a where clause for the caller's own query.
 */
#include "bank/instr/instrlinereads.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"

namespace bank {

bool InstructionLockHeld(int Date, int DailyNo, const QStringList& BusinClasses, qint64 Operator)
{
    QString sql = QStringLiteral("select c_lock_flag from tinstruction where l_date = :day and l_daily_instruction_no = "
                                 ":no and c_instruction_status = '1'");
    TSqlBinds binds{{QStringLiteral("day"), Date}, {QStringLiteral("no"), DailyNo}};
    // An empty list has to skip this clause, because "in ()" is not valid SQL.
    if (!BusinClasses.isEmpty())
        sql += QStringLiteral(" and c_busin_class in (") +
               BindEach(QStringLiteral("class"), QVariantList(BusinClasses.begin(), BusinClasses.end()), binds) +
               QLatin1Char(')');
    // Operator 0 still filters; only -1 widens the check to anybody's lock.
    if (Operator != -1) {
        sql += QStringLiteral(" and l_operator_no = :op");
        binds.append({QStringLiteral("op"), Operator});
    }
    return SelectSqlText(sql, 20, binds) == QLatin1String("1");
}

void OpenPledgeLeftAmounts(TKwDataSet& Rows, int DailyNo, int ModifyIndex)
{
    // A null dealt amount counts as 0, else the difference would be null: 500 pledged leaves 500,
    // or 300 once 200 is dealt.
    SqlRows(Rows,
            QStringLiteral("select l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, l_mortagage_amount - "
                           "nvl(l_deal_mortagage_amount, 0) l_left_amount from tinstructionhgmortagage where "
                           "l_daily_instruction_no = :no and l_index_daily_modify = :modify"),
            {{QStringLiteral("no"), DailyNo}, {QStringLiteral("modify"), ModifyIndex}});
}

QString InquiryOperatorAndDayClause()
{
    // Both ends are inclusive, and an end of 0 or null leaves the membership open.
    const auto valid = [](const char* Alias) {
        return QStringLiteral("nvl(%1.l_begin_date, 0) <= :day and (nvl(%1.l_end_date, 0) >= :day or nvl(%1.l_end_date, "
                              "0) = 0)")
            .arg(QLatin1String(Alias));
    };
    // It opens with "and", so it must follow another condition; the parentheses keep its "or"
    // branches from loosening that condition.
    return QStringLiteral(" and ((a.l_direct_operator in (select distinct wm.l_operator_no from tworkgroup wg, "
                          "topworkgroup wm where wg.l_workgroup_id in (select gg.l_workgroup_id from tworkgroup gg, "
                          "topworkgroup gm where gg.c_workgroup_type = '4' and gg.l_workgroup_id = gm.l_workgroup_id "
                          "and gm.l_operator_no = :operator and ") +
           valid("gm") + QStringLiteral(") and wg.l_workgroup_id = wm.l_workgroup_id and ") + valid("wm") +
           QStringLiteral(")) or (a.l_direct_operator = :operator)) and ((a.l_date = :day) or (nvl(a.l_valid_date, "
                          "a.l_date) >= :day)) ");
}

}  // namespace bank
