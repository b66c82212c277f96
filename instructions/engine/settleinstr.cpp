/*
 * Answers whether settlement instructions stand against reversing the deals of a daily instruction
 * on the current business date. One check reads answers already stored in the database, the other
 * finds the confirmed settlements and asks a shared library about each. Both reduce many answers
 * to one, where a negative answer wins over a positive one and a positive one over 0.
 */
#include "instructions/engine/settleinstr.h"

#include "framework/data/common/dynlib.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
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
    // An aggregate without grouping gives one row even when nothing matches, and nvl turns its
    // nulls into 0. Deals with a blank instruction id are left out of the join.
    q.SetSQLText(QStringLiteral("select nvl(min(s.l_answer), 0), nvl(max(s.l_answer), 0) from (") + deals +
                 QStringLiteral(") d, tzzdsettleinstr s where s.vc_instrid = d.vc_instrid and "
                                "s.l_instr_date = d.l_instr_date and nvl(d.vc_instrid, ' ') <> ' '"));
    q.ParamByName(QStringLiteral("day")).Value = GetBusinessDate();
    q.ParamByName(QStringLiteral("no")).Value = DailyInstructionNo;
    q.Open();
    if (q.IsEmpty())
        return 0;
    // The minimum is tested first: answers -1 and 1 give -1, while 0 and 1 give 1.
    if (q.Fields(0).AsInteger() < 0)
        return -1;
    return q.Fields(1).AsInteger() > 0 ? 1 : 0;
}

namespace {

using PFN_isAllowRBDeal = int (*)(const char16_t* Request, char16_t* Reply, int ReplySize);

}  // namespace

int AskRollBackAllowed(const QString& InstrId, const QString& InstrDate, QString& Message)
{
    // Cleared before the early return, so a blank id does not leave the text of an earlier call.
    Message.clear();
    if (InstrId.trimmed().isEmpty())
        return 0;
    QString why;
    void* lib = OpenSharedLibrary(QStringLiteral("zhongzhaidengjs.dll"), &why);
    if (!lib) {
        WriteDebugLog(why);
        throw KwError(QStringLiteral("<TisAllowRBDeal> LoadLibrary 错误"));
    }
    auto ask = FindExportAs<PFN_isAllowRBDeal>(lib, "isAllowRBDeal");
    if (!ask)
        throw KwError(QStringLiteral("<TisAllowRBDeal> isAllowRBDeal 错误"));
    const QString request = QStringLiteral("<vc_instr_id>") + InstrId.trimmed() + QStringLiteral("</vc_instr_id><l_date>") +
                            InstrDate.trimmed() + QStringLiteral("</l_date>");
    WriteDebugLog(QStringLiteral("DoisAllowRBDeal传入数据包：") + request);
    // Zeroed because the text is read up to its terminator: a call that writes nothing then yields
    // an empty message.
    char16_t reply[512] = {};
    const int answer = ask(reinterpret_cast<const char16_t*>(request.utf16()), reply, 512);
    Message = QString::fromUtf16(reply);
    WriteDebugLog(QStringLiteral("DoisAllowRBDeal传出数据包：") + Message);
    return answer;
}

int CheckSettleInstrState(int DailyInstructionNo, int)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    // The date is column 0 and the id column 1, while the question below takes the id first.
    q.SetSQLText(QStringLiteral("select c.l_instr_date, c.vc_instrid from toutconfirm d, toutconfirmsettle c where "
                                "d.l_date = :day and d.l_daily_instruction_no = :no and d.c_status = '1' and "
                                "c.l_date = d.l_date and c.l_confirm_no = d.l_confirm_no"));
    q.ParamByName(QStringLiteral("day")).Value = GetBusinessDate();
    q.ParamByName(QStringLiteral("no")).Value = DailyInstructionNo;
    q.Open();
    int state = 0;
    QString message;
    for (int i = 0; i < q.RecordCount(); ++i) {
        // The message is overwritten on each round and stays local; callers get the state only.
        const int answer = AskRollBackAllowed(q.TextAt(i, 1), q.TextAt(i, 0), message);
        // A processed instruction outweighs one that was only generated.
        if (answer < 0)
            return -1;
        if (answer > 0)
            state = 1;
    }
    return state;
}

}  // namespace instructions
