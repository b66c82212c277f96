#pragma once
// The deal of one security line of a dispensed interbank bond instruction: loaded from the
// line or from the deal entered for review, checked, entered for four-eyes review or
// confirmed through "svc_realdeal", refused at review, and the line's deals reversed through
// "svc_bankreverse". The window writes the edited figures into Deal and shows Message.

#include "bank/instr/dealmgntbase.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"

#include <QString>

namespace bank {

class BondDealMgnt : public TDealMgntBase<RBondDeal> {
public:
    BondDealMgnt();

    // Mode "1" enters a deal from the line, "2" reviews the entered one; false when the line
    // (or the entered deal) is not found.
    bool LoadDeal(int Date, int StockSerialNo, const QString& DealNo, const QString& CheckSerialNo,
                  const QString& DailyInstructionNo, const QString& DailyModifyIndex, bool History, const QString& Mode);
    // 0 passed, -1 refused (Message).
    int CheckDeal();
    bool RiskTrial(bool TrialOnly) override;
    bool CheckAvailable() override;
    double QueryAvailable(const QString& AmountKind);
    bool CheckTolerance() override;
    bool SaveForReview() override;
    // The deal product kind of a bond deal by parameters 40506 and 60721.
    static int BondProductType();

private:
    bool DealChecked() override { return CheckDeal() == 0; }
    int SendRealDeal(QString& Error) override;
};

}  // namespace bank
