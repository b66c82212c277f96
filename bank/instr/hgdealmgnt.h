#pragma once
// The deal of a dispensed interbank pledged repo (market "5", classes "2" and "K"): loaded with
// its pledged bonds from the instruction or from the deal entered for review, checked (terms,
// pledged value, availability of the bonds or the cash, the instruction's pledges, the
// tolerance), entered for four-eyes review or confirmed through "svc_realdeal" with one "Bond"
// field per pledged bond, refused at review, and the instruction's deals reversed.

#include "bank/instr/dealmgntbase.h"
#include "framework/data/middleware/layouts/bankdealinterface.h"

#include <QString>

#include <vector>

namespace bank {

class HGDealMgnt : public TDealMgntBase<RHGDeal> {
public:
    // Mode "1" enters a deal from the instruction, "2" reviews the entered one. Nothing is
    // loaded when no row answers.
    void LoadDeal(int Date, const QString& DealNo, const QString& CheckSerialNo, const QString& DailyInstructionNo,
                  const QString& DailyModifyIndex, const QString& CombiId, const QString& StockSerialNo, bool History,
                  const QString& Mode);
    bool CheckDeal();
    bool RiskTrial(bool TrialOnly) override;
    bool CheckAvailable() override;
    bool CheckBondsAgainstInstruction();
    bool CheckTolerance() override;
    double QueryAvailableCash(const QString& CashKind, const QString& AmountKind);
    void QueryBondAmounts(std::vector<RTargetBond>& List, const QString& AmountKind);
    bool SaveForReview() override;
    void ClearBonds() { Bonds.clear(); }
    // The "Bond<n>" field of one pledged bond: fund, combination, investment type, code, ratio
    // and amount.
    static QString BondFieldText(const RTargetBond& Bond);

    bool PriceCheckPassed = true;
    QString PriceCheckText;
    std::vector<RTargetBond> Bonds;

private:
    bool DealChecked() override { return CheckDeal(); }
    int SendRealDeal(QString& Error) override;
    void AfterConfirmed() override;
    int CalendarDays() const;
    // The pledged bonds of the entered deal, the locks or the instruction; how many.
    int LoadBonds(int Date, bool History);
};

}  // namespace bank
