#pragma once
// The risk trial: one IN_RISK record to "svc_risk", or a batch of them to "svc_totalrisk";
// every rule the reply fired becomes one "|"-joined result line of 20 positions, and the
// judge-risk dialog lets the operator decide whether to go on.

#include "framework/data/middleware/interfacepublic.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orders {

class IN_RISK : public TInterfaceRecord {
public:
    IN_RISK() : c_launch_flag(QStringLiteral("0")) {}
    QString vc_session_id;
    int l_company_no = 0;
    int l_fund_id = 0;
    int l_asset_id = 0;
    int l_basecombi_id = 0;
    int l_daily_instruction_no = 0;
    int l_index_daily_modify = 0;
    QString vc_inter_code;
    QString c_entrust_direction;
    double l_amount = 0;
    double en_price = 0;
    double en_balance = 0;
    QString vc_stockholder_id;
    int l_entrust_serial_no = 0;
    int l_operator_no = 0;
    int l_iswrite = 0;
    QString c_businflag;
    int l_currency_date = 0;
    int l_backcurrency_date = 0;
    double l_daily_maxamount = 0;
    int l_temp_no = 0;
    QString c_preinstruction_flag;
    int l_begin_date = 0;
    int l_end_date = 0;
    int l_rival_id = 0;
    double en_interest = 0;
    QString vc_other_inter_code;
    QString c_risk_influence_flag;
    QString c_stock_target_type;
    QString c_launch_flag;
    QString c_busin_class;
    QString c_risk_type;
    int l_batch_serial_no = 0;
    QString c_invest_type;
    KW_RECORD(IN_RISK, KW_PROP(vc_session_id), KW_PROP(l_company_no), KW_PROP(l_fund_id), KW_PROP(l_asset_id),
              KW_PROP(l_basecombi_id), KW_PROP(l_daily_instruction_no), KW_PROP(l_index_daily_modify),
              KW_PROP(vc_inter_code), KW_PROP(c_entrust_direction), KW_PROP(l_amount), KW_PROP(en_price),
              KW_PROP(en_balance), KW_PROP(vc_stockholder_id), KW_PROP(l_entrust_serial_no), KW_PROP(l_operator_no),
              KW_PROP(l_iswrite), KW_PROP(c_businflag), KW_PROP(l_currency_date), KW_PROP(l_backcurrency_date),
              KW_PROP(l_daily_maxamount), KW_PROP(l_temp_no), KW_PROP(c_preinstruction_flag), KW_PROP(l_begin_date),
              KW_PROP(l_end_date), KW_PROP(l_rival_id), KW_PROP(en_interest), KW_PROP(vc_other_inter_code),
              KW_PROP(c_risk_influence_flag), KW_PROP(c_stock_target_type), KW_PROP(c_launch_flag),
              KW_PROP(c_busin_class), KW_PROP(c_risk_type), KW_PROP(l_batch_serial_no), KW_PROP(c_invest_type))
};

// Positions of a result line.
enum TRiskLinePos {
    rlWarnLevel = 0, rlWarnOperation, rlInterCode, rlSerialNo, rlRiskType, rlSummary, rlSetValue, rlFactValue,
    rlRiskMsg, rlLogSerialNo, rlCompareDirection, rlSetLayerId, rlFactLayerId, rlCombiId, rlInvestType, rlUftFlag,
    rlLayer, rlValveType, rlFundCollect, rlStockCollect, rlCount
};
extern const char* const kRiskLineFields[rlCount];

// Kinds of call the dialog is opened for.
enum TRiskCallKind { rckBatchSelect = 1, rckSingle = 2 };

// The library's batch: the records waiting for the next trial (the caller owns them).
struct TRiskBatchState {
    std::vector<IN_RISK*> Pending;
    bool Open = false;
    int CallKind = 0;
    int TreeMode = 0;
};
TRiskBatchState& RiskBatchState();

// 0 go on, 1 stop.
int CallRiskTrial(IN_RISK* Record, int CancelFocus, int ViewOnly);
int ShowRiskTrialResult(IN_RISK* Record, const QStringList& Lines, int LineCount, int CancelFocus, int ViewOnly);
// 0, or -1 (the batch is then closed).
int BeginRiskBatch(int CallKind, int TreeMode);
int AddRiskBatchItem(IN_RISK* Record);
// 0 go on, -1 stop or warnings present (Lines then hold them).
int CallTotalRisk(QStringList& Lines);
// 0 go on (UnselectedKeys: "l_combi_id|vc_inter_code" of the instructions the operator left
// unselected, in tree order), 1 cancelled in the dialog, -1 stop.
int ShowRiskBatchJudge(QStringList& UnselectedKeys, int CancelFocus, int ViewOnly);
// 1 lines found, 0 none, -1 error (ErrorText says which).
int UnpackTotalRiskResult(const char* Reply, int ReplyLength, QStringList& Lines, QString& ErrorText);
// The dialog for lines at hand: 0 after "继续", 1 otherwise.
int ShowRiskJudgeForm(QStringList& UnselectedKeys, const QStringList& Lines, int CancelFocus, int ViewOnly);
// "operator number|name" of every operator of the company.
void LoadRiskOperators(QStringList& Lines);

}  // namespace orders
