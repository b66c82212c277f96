#pragma once
// "组合指令": the multi-asset combination instruction window as far as the exchange
// instruction window hosts it until combination trading comes: its trade-type picker, the
// issued-instruction event it passes on, and the continue flag that decides whether a risk
// calculation ending in the background carries on or waits for the tab to come back.

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/ui/forms/kwforms.h"

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class TBcDictionary;

namespace orders {

// Raised by an instruction window after an issue that succeeded: head, its lines, the kind
// ("1" a new instruction) and the index of the last line.
using TInstructionIssuedEvent = std::function<void(const IN_DAILYDIRECT& Head, const std::vector<IN_DAILYSTOCK>& Stocks,
                                                   const QString& Kind, int LastIndex)>;

class TfrmMultiAssetsCombi : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmMultiAssetsCombi(QWidget* owner = nullptr);

    TBcDictionary* bsTradeType1;
    QLabel* lblHint;
    QPushButton* kwsingleinstr;  // "单笔指令"
    QPushButton* sbmemo;
    TInstructionIssuedEvent OnInstructionIssued;
    // The instruction forms' single instruction dialog and memo dialog, which the window
    // hosting this one installs: the dialog passes what it issues to the handler given.
    std::function<void(const TInstructionIssuedEvent& Issued)> OpenSingleInstr;
    std::function<bool(QString& Memo)> AskMemo;
    QString Memo;
    void kwsingleinstrClick();
    void sbmemoClick();

    // The risk steps (4 trial, 5 issue, 6 entrust) that end while the flag is clear only say
    // so and keep their result pending.
    void SetContinueAfterRisk(bool Flag) { continueAfterRisk_ = Flag; }
    bool ContinueAfterRisk() const { return continueAfterRisk_; }
    // Carries on with the pending step, if any; the argument is not used.
    void ResumeAfterRisk(int Step = 0);
    bool RiskResultPending() const { return pendingStep_ != 0; }

    // A background risk calculation of the step has ended.
    void RiskCalculationEnded(int Step);
    // What a resumed or continued step does; the window's own steps come with combination
    // trading.
    std::function<void(int Step)> OnRiskStep;

private:
    void setupUi();
    bool continueAfterRisk_ = false;
    int pendingStep_ = 0;
};

}  // namespace orders
