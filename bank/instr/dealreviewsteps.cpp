/*
 * Holds the database checks and service calls behind deciding a review entry and reversing an
 * instruction's deals. The review checks read the entry's status and compare operators; the
 * reversal check looks at the instruction line first and the cash linkage second. Nothing is kept
 * between calls: state lives in tcheckbankrealdeal and the deal tables, so each answer holds for
 * the moment it was read. Refusals are returned as text for the caller to show.
 */
#include "bank/instr/dealreviewsteps.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/shared/instrenable.h"

#include <QStringList>
#include <QVariant>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace bank {

// The reply is unpacked into a local and dropped, so callers learn the result code and the error
// text, not the data returned. The packet must already be closed with EndPack.
int CallPackedDealService(const QString& Service, TBiz2Packer& Packed, QString& Error)
{
    TBiz2Unpacker reply;
    return CallRecordService(Service, Packed, reply, Error);
}

int CallDealService(const QString& Service, const TInterfaceRecord& Record, QString& Error)
{
    TBiz2Packer p;
    p.BeginPack();
    // Fields go in before values, and both calls walk the same record, so the two lists line up.
    PackObjectFields(&Record, &p, 12);
    PackObjectValues(&Record, &p);
    p.EndPack();
    return CallPackedDealService(Service, p, Error);
}

// Used before confirming as well as before rejecting. Once SetCheckStatus has written "2" or "3",
// a second decision on the same entry is refused.
bool ReviewAwaitsDecision(int SerialNo, int TradeDate)
{
    QVariant v;
    SelectSqlValue(
        QStringLiteral("select C_CHECK_STATUS from tcheckbankrealdeal where l_serial_no = :serial and l_date = :day"), 20, v,
        {{QStringLiteral("serial"), SerialNo}, {QStringLiteral("day"), TradeDate}});
    return IsCodeInList(v.toString().trimmed(), QStringLiteral("1,5"));
}

// Entries of 1000 at "1", 500 at "5" and 300 at "3" give 1500, since the rejected one no longer
// takes up balance. With no entries nvl turns the null sum into 0.
double BalanceInReview(int TradeDate, int DailyInstructionNo, int DailyModifyIndex, const QString& Direction, int CombiId)
{
    QVariant v;
    SelectSqlValue(
        QStringLiteral(
            "select nvl(sum(EN_BALANCE), 0) from tcheckbankrealdeal where l_date = :day and "
            "L_DAILY_INSTRUCTION_NO = :no and L_INDEX_DAILY_MODIFY = :modify and C_ENTRUST_DIRECTION = :direction "
            "and L_BASECOMBI_ID = :combi and C_CHECK_STATUS in ('1', '5')"),
        20, v,
        {{QStringLiteral("day"), TradeDate},
         {QStringLiteral("no"), DailyInstructionNo},
         {QStringLiteral("modify"), DailyModifyIndex},
         {QStringLiteral("direction"), Direction},
         {QStringLiteral("combi"), CombiId}});
    return v.toDouble();
}

bool IsOwnEntry(const QString& InputOperator, QString& Refusal)
{
    QString no;
    GetCurrentOperatorNo(no);
    // Compared as text, with trimming on the current number alone, so InputOperator must come in
    // without padding. Refusal is left untouched when the operators differ.
    if (InputOperator != no.trimmed())
        return false;
    Refusal = QStringLiteral("不允许复核自己录入的成交！");
    return true;
}

QString ReverseRefusal(int DailyInstructionNo, int DailyModifyIndex, int StockSerialNo, int TradeDate,
                       const QString& BusinClass, bool DirectMode, bool& Linked)
{
    // Reset first, so the caller can rely on it after each of the returns below.
    Linked = false;
    QVariant v;
    SelectSqlValue(QStringLiteral("select b.c_deal_execute_status from tinstructionstock b, tinstruction a where "
                                  "a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify and "
                                  "b.l_daily_instruction_no = a.l_daily_instruction_no and b.l_index_daily_modify = "
                                  "a.l_index_daily_modify and b.l_stock_serial_no = :line"),
                   20, v,
                   {{QStringLiteral("no"), DailyInstructionNo},
                    {QStringLiteral("modify"), DailyModifyIndex},
                    {QStringLiteral("line"), StockSerialNo}});
    if (v.toString().trimmed() == QLatin1String("1"))
        return QStringLiteral("成交状态不对,不能按指令回溯");
    // The linkage is consulted when the direct mode is off and the parameter is "1"; otherwise the
    // status check above is enough to allow the reversal.
    if (DirectMode || GetSystemParameter(60301, QStringLiteral("0")).toString().trimmed() != QLatin1String("1"))
        return QString();
    // Collects the line's uncancelled deals of the day as one comma-separated list, the form in
    // which the linkage call receives them.
    const QString serials = instructions::QryFieldToString(
        QStringLiteral("select l_serial_no from tbankrealdeal where l_daily_instruction_no = %1 and "
                       "l_index_daily_modify = %2 and l_date = %3 and l_stock_serial_no = %4 and c_cancel_flag = '0'")
            .arg(DailyInstructionNo)
            .arg(DailyModifyIndex)
            .arg(TradeDate)
            .arg(StockSerialNo),
        0, QStringLiteral(","));
    QStringList lines;
    // Both conditions are needed to refuse: a true result without lines leaves nothing to report,
    // and the reversal goes ahead.
    if (instructions::NotifyCashLinkage(serials, BusinClass, 1, lines) && !lines.isEmpty()) {
        Linked = true;
        return lines.join(QStringLiteral("\r\n"));
    }
    return QString();
}

// Works on the whole instruction for the day, not on one stock line. The block commits by itself,
// or rolls back and raises again, so the update can't be undone by a later rollback in the caller.
void VoidReviewEntries(int DailyInstructionNo, int DailyModifyIndex, int TradeDate)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("begin  update tcheckbankrealdeal a  set a.c_check_status = '4'  where "
                                "a.L_DAILY_INSTRUCTION_NO = :no and a.l_date = :tdate and a.L_INDEX_DAILY_MODIFY = :idx;"
                                "  commit; exception when others then rollback; raise; end;"));
    q.ParamByName(QStringLiteral("no")).Value = DailyInstructionNo;
    q.ParamByName(QStringLiteral("tdate")).Value = TradeDate;
    q.ParamByName(QStringLiteral("idx")).Value = DailyModifyIndex;
    q.ExecSQL();
}

}  // namespace bank
