#pragma once
// The deal of one security line of a dispensed interbank bond instruction: loaded from the
// line or from the deal entered for review, checked, entered for four-eyes review or
// confirmed through "svc_realdeal", refused at review, and the line's deals reversed through
// "svc_bankreverse". The window writes the edited figures into Deal and shows Message.

#include "framework/data/middleware/layouts/bankdealinterface.h"

#include <QString>

namespace bank {

class BondDealMgnt {
public:
    BondDealMgnt();

    // Mode "1" enters a deal from the line, "2" reviews the entered one; false when the line
    // (or the entered deal) is not found.
    bool LoadDeal(int Date, int StockSerialNo, const QString& DealNo, const QString& CheckSerialNo,
                  const QString& DailyInstructionNo, const QString& DailyModifyIndex, bool History, const QString& Mode);
    // 0 passed, -1 refused (Message).
    int CheckDeal();
    // -2 refused and shown, -1 refused or failed (Message), 0 entered for review, 1 confirmed,
    // 3 passed at review but the confirmation failed (the entry is then "5").
    int ConfirmDeal();
    bool RejectReview();
    bool ReverseDeals();
    bool RiskTrial(bool TrialOnly);
    bool CheckAvailable();
    double QueryAvailable(const QString& AmountKind);
    bool CheckTolerance();
    bool SaveForReview();
    void SetCheckStatus(const QString& Status);
    void SetMessage(const QString& Text);
    // The deal product kind of a bond deal by parameters 40506 and 60721.
    static int BondProductType();

    bool HasMessage = false;
    QString Mode;
    QString Message;
    bool FromHistory = false;
    RBondDeal Deal;
    bool NeedReview = false;
    bool DirectMode = false;

private:
    bool Ask(const QString& Text);
    bool RefuseOwnEntry();
};

}  // namespace bank
