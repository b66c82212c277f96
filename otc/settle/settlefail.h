#pragma once
// "交收失败" and "交收失败回溯": a pending settlement of deposit or bond business marked as failed,
// or the failure taken back, through "svc_StlFail", or under settlement review submitted to
// "svc_SettleChk".

#include "otc/settle/outsettlerules.h"

#include <QString>

class IN_SETTLEMG;

namespace otc {

// The flags whose settlement may fail.
bool SettleFailFlag(int Flag);
// Kind "1" fail, "-1" take back; the first refusal told through Tell. Rights are the operator's
// letters on menu 2029.
bool CheckSettleFailAllowed(const QString& Kind, const TSettleRecord& R, const QString& Rights,
                            const std::function<void(const QString&)>& Tell);
// The record sent: for "svc_StlFail" (Mode 1 or -1) or for review (Mode 0, FailFlag the
// configuration's failure flag).
void FillSettleFail(IN_SETTLEMG& In, const QString& Kind, int Mode, const TSettleRecord& R, const QString& Operator,
                    int BusinessDate, int Time, int AssetId, const QString& FailFlag);
// Asks, sends and tells a refusal; true when the service took it. The list is not re-queried.
bool RunSettleFail(const QString& Kind, int Mode, const TSettleRecord& R);

}  // namespace otc
