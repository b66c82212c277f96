#include "instructions/engine/settleinstr.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/query/kwdataset.h"

namespace instructions {

int CheckSettleInstrGenerated(int DailyInstructionNo, int Kind)
{
    // A forbidding answer outweighs one that only asks.
    const QString deals = Kind == 1
                              ? QStringLiteral("select d.vc_instrid, d.l_instr_date from tbankrealdeal d "
                                               "where d.l_date = :day and d.l_daily_instruction_no = :no and "
                                               "nvl(d.c_cancel_flag, '0') <> '1'")
                              : QStringLiteral("select c.vc_instrid, c.l_instr_date from toutconfirm d, toutconfirmsettle c "
                                               "where d.l_date = :day and d.l_daily_instruction_no = :no and "
                                               "c.l_date = d.l_date and c.l_confirm_no = d.l_confirm_no");
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select nvl(min(s.l_answer), 0), nvl(max(s.l_answer), 0) from (") + deals +
                 QStringLiteral(") d, tzzdsettleinstr s where s.vc_instrid = d.vc_instrid and "
                                "s.l_instr_date = d.l_instr_date and nvl(d.vc_instrid, ' ') <> ' '"));
    q.ParamByName(QStringLiteral("day")).Value = GetBusinessDate();
    q.ParamByName(QStringLiteral("no")).Value = DailyInstructionNo;
    q.Open();
    if (q.IsEmpty())
        return 0;
    if (q.Fields(0).AsInteger() < 0)
        return -1;
    return q.Fields(1).AsInteger() > 0 ? 1 : 0;
}

}  // namespace instructions
