#pragma once
// The availability panel of the bond entry screens: what the chosen combination may still
// use of the chosen security and of cash, today and the next day, following the other frames
// of the screen through their named events and refreshed every 30 seconds while in front.

#include "bank/frame/ubaseframe.h"

class QTimer;
class TBcEdit;

namespace bank {

struct TEnableValues {
    double AmountT0 = 0, AmountTN = 0, BalanceT0 = 0, BalanceTN = 0;
};

class TEnableInfo : public TBaseFrame {
    Q_OBJECT
public:
    explicit TEnableInfo(QWidget* Owner = nullptr);

    TBcEdit* lblCurrentAmount;
    TBcEdit* lblCurrentCash;
    TBcEdit* ledtEnableAmountT0;
    TBcEdit* ledtEnableAmountT1;
    TBcEdit* ledtEnableBalanceT0;
    TBcEdit* ledtEnableBalanceT1;
    TBcEdit* ledtEnableBalanceNoRZT0;
    TBcEdit* ledtEnableBalanceNoRZT1;
    QTimer* availableTmr;

    QString FormState = QStringLiteral("1");
    int DailyInstrNo = 0;
    QString InvestType = QStringLiteral("1");
    QString EntrustDirection = QStringLiteral("4");
    QString InterCode;
    QString Combination;
    // Set by the owning window ("2", "g", ...).
    QString BusinClass;

    void SetFormState(const QString& State, const int* DailyInstr = nullptr);
    void Refresh(int Kind);
    void RefreshAmount(const QString& Combi);
    void RefreshBalance(const QString& AmountType);
    double QueryEnableAmount(const QString& Direction, int CombiId, int ClearSpeed, const QString& Code,
                             const QString& Invest, int DailyInstr, const QString& Class, int HgDays);
    double QueryEnableBalance(int CombiId, bool NextDay, int DailyInstr);
    void GetEnableValues(TEnableValues& Values) const;
    void ClearAmounts();
    bool DoFrameCall(const QString& Name, const QVariantList& Args) override;
    void availableTmrTimer();
    // Whether the timer would refresh now: shown, focusable, in the active window.
    bool MayAutoRefresh() const;

private:
    bool InstructionSide() const;
    void Answer(const QString& Name, const QVariantList& Args);
    void ResetAmounts();
    TEnableValues last_;
};

}  // namespace bank
