#include "bank/instr/instrlinereads.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"

namespace bank {

QString BindEach(const QString& Name, const QVariantList& Values, TSqlBinds& Binds)
{
    QStringList names;
    for (qsizetype i = 0; i < Values.size(); ++i) {
        const QString name = Name + QString::number(i);
        names << QLatin1Char(':') + name;
        Binds.append({name, Values[i]});
    }
    return names.join(QStringLiteral(", "));
}

bool InstructionLockHeld(int Date, int DailyNo, const QStringList& BusinClasses, qint64 Operator)
{
    QString sql = QStringLiteral("select c_lock_flag from tinstruction where l_date = :day and l_daily_instruction_no = "
                                 ":no and c_instruction_status = '1'");
    TSqlBinds binds{{QStringLiteral("day"), Date}, {QStringLiteral("no"), DailyNo}};
    if (!BusinClasses.isEmpty())
        sql += QStringLiteral(" and c_busin_class in (") +
               BindEach(QStringLiteral("class"), QVariantList(BusinClasses.begin(), BusinClasses.end()), binds) +
               QLatin1Char(')');
    if (Operator != -1) {
        sql += QStringLiteral(" and l_operator_no = :op");
        binds.append({QStringLiteral("op"), Operator});
    }
    return SelectSqlText(sql, 20, binds) == QLatin1String("1");
}

void OpenPledgeLeftAmounts(TKwDataSet& Rows, int DailyNo, int ModifyIndex)
{
    SqlRows(Rows,
            QStringLiteral("select l_fund_id, l_basecombi_id, c_invest_type, vc_inter_code, l_mortagage_amount - "
                           "nvl(l_deal_mortagage_amount, 0) l_left_amount from tinstructionhgmortagage where "
                           "l_daily_instruction_no = :no and l_index_daily_modify = :modify"),
            {{QStringLiteral("no"), DailyNo}, {QStringLiteral("modify"), ModifyIndex}});
}

}  // namespace bank
