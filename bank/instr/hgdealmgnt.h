#pragma once
// The deal of a dispensed interbank pledged repo (market "5", classes "2" and "K"): loaded with
// its pledged bonds from the instruction or from the deal entered for review, checked (terms,
// pledged value, availability of the bonds or the cash, the instruction's pledges, the
// tolerance), entered for four-eyes review or confirmed through "svc_realdeal" with one "Bond"
// field per pledged bond, refused at review, and the instruction's deals reversed.

#include "framework/data/middleware/layouts/bankdealinterface.h"

#include <QString>

#include <vector>

namespace bank {

class HGDealMgnt {
public:
    // Mode "1" enters a deal from the instruction, "2" reviews the entered one. Nothing is
    // loaded when no row answers.
    void LoadDeal(int Date, const QString& DealNo, const QString& CheckSerialNo, const QString& DailyInstructionNo,
                  const QString& DailyModifyIndex, const QString& CombiId, const QString& StockSerialNo, bool History,
                  const QString& Mode);
    bool CheckDeal();
    // -2 refused and shown, -1 refused or failed (Message), 0 entered for review, 1 confirmed,
    // 3 passed at review but the confirmation failed (the entry is then "5").
    int ConfirmDeal();
    bool RejectReview();
    bool ReverseDeals();
    bool RiskTrial(bool TrialOnly);
    bool CheckAvailable();
    bool CheckBondsAgainstInstruction();
    bool CheckTolerance();
    double QueryAvailableCash(const QString& CashKind, const QString& AmountKind);
    void QueryBondAmounts(std::vector<RTargetBond>& List, const QString& AmountKind);
    bool SaveForReview();
    void SetCheckStatus(const QString& Status);
    void SetMessage(const QString& Text);
    void ClearBonds() { Bonds.clear(); }
    // The "Bond<n>" field of one pledged bond: fund, combination, investment type, code, ratio
    // and amount.
    static QString BondFieldText(const RTargetBond& Bond);

    bool PriceCheckPassed = true;
    bool HasMessage = false;
    QString PriceCheckText;
    QString Mode;
    QString Message;
    bool FromHistory = false;
    RHGDeal Deal;
    std::vector<RTargetBond> Bonds;
    bool NeedReview = false;
    bool DirectMode = false;

private:
    bool Ask(const QString& Text);
    bool RefuseOwnEntry();
    int CalendarDays() const;
};

}  // namespace bank
