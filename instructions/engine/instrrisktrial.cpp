/*
 * Turns instructions still being entered into risk records and reduces the verdict on them to a
 * yes or no. A batch enters at JudgeRiskStart, which passes its instructions one by one to
 * JudgeInstrRisk; that calls JudgeInstrRiskRows, which builds the records with MakeInstrRiskRow
 * and submits them together.
 */
#include "instructions/engine/instrrisktrial.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "instructions/engine/instrcache.h"
#include "orders/services/instr/instrissue.h"

#include <cmath>

namespace instructions {

std::unique_ptr<orders::IN_RISK> MakeInstrRiskRow(const IN_DIRECT& H, const IN_DAILYSTOCK& S, bool IsWrite)
{
    auto r = std::make_unique<orders::IN_RISK>();
    r->c_preinstruction_flag = QStringLiteral("0");
    r->l_fund_id = H.l_fund_id;
    r->l_basecombi_id = H.l_basecombi_id;
    const RCombi* combi = cache::Combi(H.l_basecombi_id);
    r->l_asset_id = combi ? combi->AssetId : 0;
    r->l_daily_instruction_no = 0;
    r->l_index_daily_modify = 0;
    r->c_busin_class = H.c_busin_class;
    r->c_risk_type = QStringLiteral("2");
    r->vc_inter_code = S.vc_inter_code;
    r->c_entrust_direction = S.c_entrust_direction;
    r->l_amount = S.l_amount;
    r->en_price = S.en_price1;
    // A line without a price gets its average price, rounded to two decimals: a balance of 1000
    // over an amount of 300 gives 3.33. A zero amount gives 0 instead of a division by zero.
    if (FloatEqual(S.en_price1, 0))
        r->en_price = S.l_amount != 0 ? std::round(S.en_balance / S.l_amount * 100) / 100 : 0;
    r->en_balance = S.en_balance;
    r->en_interest = S.en_interest;
    r->l_daily_maxamount = 0;
    r->vc_other_inter_code = S.vc_other_inter_code;
    r->c_risk_influence_flag = S.c_risk_influence_flag;
    TMemStoreRef<IEntrustStockHolder> holders("Entruststockholder");
    const REntrustStockHolder* holder = holders->GetStockHolder(H.l_fund_id, S.c_market_no);
    r->vc_stockholder_id = holder ? cache::Text(holder->StockholderId) : QString();
    r->l_batch_serial_no = 0;
    r->l_entrust_serial_no = 0;
    QString no;
    GetOperatorNo(no);
    r->l_operator_no = no.toInt();
    GetCompanyNo(no);
    r->l_company_no = no.toInt();
    r->l_iswrite = IsWrite ? 1 : 0;
    r->c_businflag = QStringLiteral("0");
    r->l_currency_date = S.l_first_settle_date;
    r->l_backcurrency_date = S.l_second_settle_date;
    r->l_temp_no = H.l_temp_no;
    r->l_begin_date = H.l_begin_date;
    r->l_end_date = H.l_begin_date;
    r->l_rival_id = H.l_trade_rival_no;
    return r;
}

int JudgeInstrRiskRows(const IN_DIRECT& Head, const std::vector<IN_DAILYSTOCK*>& Stocks, bool IsWrite, int RiskOption,
                       int ViewOnly)
{
    std::vector<std::unique_ptr<orders::IN_RISK>> rows;
    // These are bare pointers to records owned by rows, so rows must live until the judging call
    // returns. When rows grows, the owning pointers move but the records stay where they are.
    std::vector<orders::IN_RISK*> records;
    for (const IN_DAILYSTOCK* line : Stocks) {
        rows.push_back(MakeInstrRiskRow(Head, *line, IsWrite));
        records.push_back(rows.back().get());
    }
    QStringList list;
    return orders::JudgeInstructionRisks(records, list, RiskOption, ViewOnly, 1);
}

bool JudgeInstrRisk(const IN_DIRECT& Head, const std::vector<IN_DAILYSTOCK*>& Stocks, const std::vector<IN_DAILYBOND*>&,
                    int Flag)
{
    // Judges with IsWrite false and passes Flag on as ViewOnly. The bond lines take no part in the
    // verdict.
    const int judged = JudgeInstrRiskRows(Head, Stocks, false, 2, Flag);
    return judged != 1 && judged != -1;
}

bool JudgeRiskStart(const TBatchInstrDirect& Batch, int, int, int ViewOnly, int, const QString&)
{
    // The first refused instruction ends the loop, so later ones are not judged. Entries without a
    // head are skipped, and an empty batch passes.
    for (const TInstrDirect& e : Batch)
        if (e.Head && !JudgeInstrRisk(*e.Head, e.Stocks, e.Bonds, ViewOnly))
            return false;
    return true;
}

}  // namespace instructions
