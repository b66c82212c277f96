#pragma once
// The risk trial: one IN_RISK record to "svc_risk", or a batch of them to "svc_totalrisk";
// every rule the reply fired becomes one "|"-joined result line of 20 positions, and the
// judge-risk dialog lets the operator decide whether to go on.

#include "framework/data/middleware/layouts/riskinterface.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orders {

// Positions of a result line.
enum TRiskLinePos {
    rlWarnLevel = 0,
    rlWarnOperation,
    rlInterCode,
    rlSerialNo,
    rlRiskType,
    rlSummary,
    rlSetValue,
    rlFactValue,
    rlRiskMsg,
    rlLogSerialNo,
    rlCompareDirection,
    rlSetLayerId,
    rlFactLayerId,
    rlCombiId,
    rlInvestType,
    rlUftFlag,
    rlLayer,
    rlValveType,
    rlFundCollect,
    rlStockCollect,
    rlCount
};
// The reply field at a line position: the line follows OUT_RISKLINE's order.
const char* RiskLineField(int pos);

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
