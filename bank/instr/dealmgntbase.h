#pragma once
// What the bond and the pledged-repo deal managers share around their own deal record: the
// message and question of a check, the confirmation's course (checks, serial, entry for review or
// "svc_realdeal", the review status after), the refusal at review, the reversal through
// "svc_bankreverse", and the checks before a deal both make. A manager supplies its checks, its
// entry for review and its packet of the deal.

#include "framework/data/middleware/layouts/bankdealinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class TKwDataSet;

namespace bank {

namespace dealmgnt {
QString Param(int No, const char* Default);
// "#,##0.00" and its kin.
QString Grouped(double v, int decimals);
// The filter of the review entry's join by its serial (when given) and deal number (when typed).
QString EntryFilter(bool SerialGiven, int SerialNo, const QString& DealNo);
// Logs and opens the deal's row (from the history when asked); false without one.
bool OpenDealRow(TKwDataSet& Query, const QString& LogCaption, const QString& Sql, bool History);
// The columns of a deal entered for review up to the entering operator, as both managers write them.
QString ReviewEntryColumns();
}  // namespace dealmgnt

template <class TDeal>
class TDealMgntBase {
public:
    virtual ~TDealMgntBase() = default;

    // -2 refused and shown, -1 refused or failed (Message), 0 entered for review, 1 confirmed,
    // 3 passed at review but the confirmation failed (the entry is then "5").
    int ConfirmDeal();
    bool RejectReview();
    bool ReverseDeals();
    virtual bool RiskTrial(bool TrialOnly) = 0;
    virtual bool CheckAvailable() = 0;
    virtual bool CheckTolerance() = 0;
    virtual bool SaveForReview() = 0;
    void SetCheckStatus(const QString& Status);
    void SetMessage(const QString& Text);

    bool HasMessage = false;
    QString Mode;
    QString Message;
    bool FromHistory = false;
    TDeal Deal;
    bool NeedReview = false;
    bool DirectMode = false;

protected:
    bool Ask(const QString& Text);
    bool RefuseOwnEntry();
    // The manager's own checks passed.
    virtual bool DealChecked() = 0;
    // The deal sent to "svc_realdeal"; 0, or the call's result with Error.
    virtual int SendRealDeal(QString& Error) = 0;
    virtual void AfterConfirmed() { }
    // The bond's review entries are keyed by direction too.
    bool ReviewKeyHasDirection = false;

    // No deal of the day bears the deal number on the same side; else Refusal is the message.
    bool DealNoUnused(const QString& Refusal);
    // In a review the entry still waits for a decision by someone else; else Refusal is the message.
    bool ReviewStillOpen(const QString& Refusal);
    // The entrust rights, then, outside the direct mode, availability and tolerance when the deal
    // is entered for review, or the risk trial (parameter 60192) and availability when confirmed.
    bool ChecksAfterTerms(bool ToleranceApplies);
    // A deal beyond the instruction's tolerance, Text the refusal: parameter 10501 "3" refuses,
    // "2" asks, else it passes.
    bool ToleranceAnswer(const QString& Text);
    // The instruction's own fields both rows carry, read into the deal; the paired direct operator
    // after DailyInstructionNo.
    void ReadInstructionFields(TKwDataSet& Row);
    // The values both entries for review bind: the deal's keys, parties, fees and serial.
    QList<std::pair<QString, QVariant>> EntryValues() const;
    // The deal record's keys and parties as "svc_realdeal" takes them; the manager adds its figures.
    void FillRealDealKeys(TIN_REALDEAL& Record) const;
    // The risk record's keys of the deal; the manager adds its figures.
    void FillRiskKeys(orders::IN_RISK& Risk, bool TrialOnly) const;
    bool SendRiskTrial(orders::IN_RISK& Risk, const char* TargetKind, bool TrialOnly);
};

}  // namespace bank
