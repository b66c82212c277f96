/*
 * Sends a change or a withdrawal of an instruction to the back office and turns the reply into a
 * result record and a return code. A modify runs in stages whose order matters: end date check,
 * row completion, risk trial, request defaults, packing, call, reply. The caller's rows and Modify
 * record are altered on the way, so the trial and the request work on the same completed rows. A
 * cancel goes straight from packing to the reply.
 */
#include "orders/services/instr/instrmodify.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrsupport.h"

#include <memory>

namespace orders {

namespace {

QString SessionId()
{
    QString s;
    GetSessionID(s);
    return s;
}

}  // namespace

// The "stock" dataset is packed first, and the fields added after AddDataset form "instr". The
// session and inquire ids are set last because PutOrderedValues would otherwise overwrite them
// with the record's values.
void PackDailyModify(const IN_DAILYMODIFY& Modify, const std::vector<IN_DAILYSTOCK>& Stocks, TBiz2Packer& Packer,
                     const std::vector<IN_DAILYBOND>& /*Bonds: not part of the request*/)
{
    Packer.BeginPack();
    PackInstructionStocks(Packer, Stocks, false);
    Packer.AddDataset("instr");
    AddOrderedFields(Packer, kDailyModifyFields);
    PutOrderedValues(Packer, Modify, kDailyModifyFields);
    Packer.FindField("vc_session_id")->SetValue(SessionId());
    Packer.FindField("l_inquire_id")->SetValue(0);
    Packer.EndPack();
}

// A single unnamed dataset, unlike the modify. The current session id replaces whatever the record
// carries.
void PackDailyCancel(const IN_DAILYCANCEL& Cancel, TBiz2Packer& Packer)
{
    Packer.BeginPack();
    AddOrderedFields(Packer, kDailyCancelFields);
    PutOrderedValues(Packer, Cancel, kDailyCancelFields);
    Packer.FindField("vc_session_id")->SetValue(SessionId());
    Packer.EndPack();
}

int ModifyDailyInstruction(IN_DAILYMODIFY& Modify, std::vector<IN_DAILYSTOCK>& Stocks,
                           const std::vector<IN_DAILYBOND>& Bonds, OUT_DAILYMODIFY& Result, bool /*Hint*/, int RiskOption,
                           int TrialOnly)
{
    const QString noun = GetCompanyInstructionMode() == 2 ? QStringLiteral("方案") : QStringLiteral("指令");
    // Each row is checked against the business date of its own fund, so one fund that is already
    // past the end date refuses the whole change. An end date equal to the business date passes.
    for (const IN_DAILYSTOCK& row : Stocks) {
        QVariant date;
        QueryScalarValue(
            QStringLiteral("select l_business_date from tfundinfo where l_fund_id=") + QString::number(row.l_fund_id), date);
        if (date.toLongLong() > Modify.l_end_date) {
            Result.ErrCode = -1;
            Result.ErrMsg = QStringLiteral("结束日期不能小于当天");
            return -1;
        }
    }
    // From here on each return empties the flag in the caller's record. It still holds its value
    // while the trial condition reads it and while the request is packed.
    TClearJudgeRisk clear{Modify.c_judge_risk};

    // Owns the trial records; the raw pointers handed to the judge below borrow from it, so it has
    // to outlive that call.
    std::vector<std::unique_ptr<IN_RISK>> risks;
    for (IN_DAILYSTOCK& row : Stocks) {
        // Completion comes before the trial record is made, since the record is built from the
        // completed row. It also runs when the trial is skipped, because the request sends these
        // rows.
        CompleteInstructionRow(row, Modify.c_busin_class, Modify.l_settle_speed);
        auto r = MakeInstructionRisk(row, Modify.c_instruction_type, Modify.c_entrust_restrict, Modify.c_target_type);
        r->vc_session_id.clear();
        r->l_daily_instruction_no = Modify.l_daily_instruction_no;
        r->l_index_daily_modify = Modify.l_index_daily_modify;
        r->c_busin_class = Modify.c_busin_class;
        r->en_price = row.en_price1;
        r->l_company_no = 0;
        r->l_iswrite = 0;
        // With several rows the record keeps the influence flag MakeInstructionRisk gave it.
        if (Stocks.size() == 1)
            r->c_risk_influence_flag = row.c_risk_influence_flag;
        r->l_currency_date = Modify.l_first_settle_date;
        r->l_backcurrency_date = Modify.l_second_settle_date;
        r->l_temp_no = Modify.l_temp_no;
        r->l_begin_date = Modify.l_begin_date;
        r->l_end_date = Modify.l_end_date;
        r->l_rival_id = Modify.l_trade_rival_no;
        risks.push_back(std::move(r));
    }

    // A flag of "0" skips the trial even for a trial-only call, which then returns 0. Otherwise
    // parameter 60192 decides, and a trial-only call overrides it.
    if (Modify.c_judge_risk != QLatin1String("0") &&
        (GetSysParameterText(60192, QStringLiteral("1")) == QLatin1String("1") || TrialOnly == 1)) {
        std::vector<IN_RISK*> records;
        for (const auto& r : risks)
            records.push_back(r.get());
        QStringList resultList;
        const int judged = JudgeInstructionRisks(records, resultList, RiskOption, 0, 2);
        // ErrCode stays 0 for a stop by the trial: callers recognise it by the return value -2 or
        // the warning code -1, with the text in ErrMsg.
        if (judged == 1 || judged == -1) {
            Result.l_warn_code = -1;
            Result.vc_warn_msg.clear();
            Result.ErrCode = 0;
            Result.ErrMsg = judged == 1 ? QStringLiteral("触犯风控用户取消!") : noun + QStringLiteral("下达触犯风控!");
            return -2;
        }
    }
    if (TrialOnly == 1)
        return 0;

    // The incoming flag steered the trial above; from here it is a request field, so this must not
    // move up. Two rows send "0", one row sends parameter 60193.
    Modify.c_judge_risk = Stocks.size() > 1 ? QStringLiteral("0") : GetSysParameterText(60193, QStringLiteral("0"));
    Modify.l_modify_operator = CacheOperatorNo();
    Modify.c_judge_availablebalance = NormaliseJudgeFlag(Modify.c_judge_availablebalance);
    Modify.c_judge_availableamount = NormaliseJudgeFlag(Modify.c_judge_availableamount);
    if (Modify.c_etf_auto.isEmpty())
        Modify.c_etf_auto = QStringLiteral("0");
    GetMac(Modify.vc_mac);
    GetIP(Modify.vc_ip_address);

    TBiz2Packer packer;
    PackDailyModify(Modify, Stocks, packer, Bonds);
    TBiz2Unpacker reply;
    QString failText;
    if (CallRowsService(QStringLiteral("svc_dailymodify"), packer, reply, failText) != 0) {
        Result.ErrCode = -1;
        Result.ErrMsg = failText;
        return -1;
    }
    reply.First();
    ReadRowFields(reply, Result,
                  {"ErrCode", "ErrMsg", "l_warn_code", "vc_warn_msg", "l_daily_instruction_no", "l_index_daily_modify"});
    // The caller's record takes over the index from the reply before the outcome is tested.
    Modify.l_index_daily_modify = Result.l_index_daily_modify;
    if (Result.ErrCode != 0)
        return -1;
    // A warning returns 1 without the success box, leaving the caller to report it from Result.
    if (Result.l_warn_code != 0)
        return 1;
    ShowMessageBox(QStringLiteral("修改") + noun + QStringLiteral("成功"), QStringLiteral("提示"));
    return 0;
}

int CancelDailyInstruction(const IN_DAILYCANCEL& Cancel, OUT_DAILYCANCEL& Result)
{
    TBiz2Packer packer;
    PackDailyCancel(Cancel, packer);
    TBiz2Unpacker reply;
    QString failText;
    if (CallRowsService(QStringLiteral("svc_dailycancel"), packer, reply, failText) != 0) {
        Result.ErrCode = -1;
        Result.ErrMsg = failText;
        return -1;
    }
    reply.First();
    ReadRowFields(reply, Result, {"ErrCode", "ErrMsg", "l_warn_code", "vc_warn_msg"});
    // A refusal outranks a warning: ErrCode 0 with warning code 5 gives 1, but a nonzero ErrCode
    // gives -1 whatever the warning code.
    if (Result.ErrCode != 0)
        return -1;
    return Result.l_warn_code == 0 ? 0 : 1;
}

}  // namespace orders
