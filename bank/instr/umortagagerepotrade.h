#pragma once
// "质押式回购": the window of an interbank pledged-repo instruction, embedded in the repo page of
// "银行间指令" for new instructions and opened as a dialog for a repo deal's confirmation and
// review. It builds its screen out of the entry frames and wires them by their named events.

#include "bank/frame/ubasesplitform.h"
#include "instructions/engine/instrissue.h"

#include <memory>

class QAbstractButton;
class QTableView;

namespace bank {

class TApproveDetailUI;
class TButtonBar;
class TEnableInfo;
class TfmMortagageBondList;
class TMortagageRepoInfo;
class TMortagageRepoMgnt;
class TbsfrmOtherTradeDetail;

class TfrmMortagageRepoTrade : public TfrmBaseSplitForm {
    Q_OBJECT
public:
    TfrmMortagageRepoTrade(QWidget* Owner, const QString& FormState, const QString& OpenKey);
    ~TfrmMortagageRepoTrade() override;

    QWidget *pnlLeft, *pnlEnable, *pnlHolding, *pnlRight, *pnlOrder, *pnlBar, *pnlConfirm, *pnlFee, *pnlEnableConfirm;
    QAction* actRefesh;
    TMortagageRepoInfo* RepoInfo;
    TfmMortagageBondList* BondList;
    TButtonBar* ButtonBar;
    TbsfrmOtherTradeDetail* OtherDetail;
    TEnableInfo* EnableInfo;
    TApproveDetailUI* ApproveDetail;

    QString FormState, OpenKey, ConfirmEndDate, LinkedSchemaNo, OrigSettleSpeed, InquiryOperator;
    int ShownDailyNo = 0, ShownModifyIndex = 0, InquiryId = 0, InquiryResultId = 0, OvernightListState = 0;
    double OrigBalance = 0;
    int AccountMode = 1;
    QTableView* LastGrid = nullptr;
    std::unique_ptr<TMortagageRepoMgnt> Mgnt;
    // Cleared when every short pledged bond only warns: the instruction then goes out unjudged.
    bool JudgeAvailableBalance = true, JudgeAvailableAmount = true;

    void SetMode(const QString& State);
    void LoadFramesFromManager();
    void FindOwnInquiryResult(int DailyNo, int InstrDate, int InsteadOperator);
    void FocusFirstEmptyInput();
    void RefreshBondLists();
    void SettleSpeedChange();
    void HgDaysChange();
    void actRefeshExecute();
    void RefreshEnableInfo();
    // The interbank T+0 cut-off for a repo paying cash out; shows its refusal, true to go on.
    bool CheckT0CutOff(const QString& FundId, const QString& MarketNo, const QString& Direction, const QString& SettleSpeed,
                       const QString& OrigSpeed, double Amount, double OrigAmount, int DailyNo);

    // "确定": the checks of every entry, then the issue; the button is off while it runs.
    void ButtonBarbtnSaveClick(QAbstractButton* Button);
    // The left side shows the inquiries (not the pledgeable bonds).
    bool InquiryPageShown() const;
    bool GetBatchInstr(instructions::TBatchInstrDirect& Batch);
    bool ValidateRepoEntry(instructions::IN_DIRECT& H, const std::vector<instructions::IN_DAILYSTOCK*>& Stocks,
                           const std::vector<instructions::IN_DAILYBOND*>& Bonds);
    // Cash of a repo lending it, or each checked pledged bond of a financing one.
    bool CheckRepoAvailable(const instructions::IN_DIRECT& H, const std::vector<instructions::IN_DAILYSTOCK*>& Stocks,
                            const std::vector<instructions::IN_DAILYBOND*>& Bonds, const QStringList& PledgedLines,
                            bool IsMirror);
    void ArmAvailabilityFlags();
    void ApplyAvailabilityFlags(instructions::IN_DIRECT& H) const;
    double QueryBondEnableAmount(const QString& Direction, int CombiId, int RepoDays, int SettleSpeed, int DailyNo,
                                 const QString& InvestType, const QString& InterCode, int AmountSpeed);
    // 0 issued, 1 partly, -1 failed, -2 refused by the risk trial; 0 also when declined.
    int IssueInstructions(instructions::TBatchInstrDirect& Batch);
    QString ConfirmText(const instructions::TInstrDirect& Entry) const;

    // The button bar's other actions.
    void ButtonBarbtnNewClick(QAbstractButton* Button);
    void ResetForNew();
    void ButtonBarbtnEditClick();
    void ButtonBarbtnCloseClick();
    bool RunRiskTrial();
    void ButtonBarbtnConnClick();
    void ButtonBarbtnSetParamClick();
    // The deal dialog: the frames' terms into the deal manager, then its operation.
    void FillDealFromFrames();
    void ButtonBarbtnCheckRiskClick();
    void ButtonBarbtnDealClick(QAbstractButton* Button);
    void ButtonBarbtnCheckCancelClick();
    void ButtonBarbtnModifyClick(QAbstractButton* Button);
    // A double-clicked inquiry result taken over into the instruction; true when it was.
    bool dbgdResultDblClick();
    // What the trader may still change of a result taken over (10119, 10122).
    void ApplyInquiryLocks();
    // A new instruction may change everything again.
    void ReleaseInquiryLocks();

protected:
    void FormShow() override;

private:
    void setupUi();
    void FormCreate();
    void RegisterFrameEvents();
    void ConnectButtonBar();
    void PlaceDealLayout();
    void Overnight();
};

// The dealing desk's entry for a repo deal's confirmation ("3", "4") or review ("12"); true when
// the dialog closed with "mrYes" or "mrOk".
bool ShowMortagageRepoTrade(const QString& FormState, const QString& OpenKey, const QString& EndDate);
// Makes the dealing desk open this window for its repo lines' confirmation and review.
void InstallRepoDealWindow();
// The bank window's repo page makes its window through this.
TKwForm* CreateMortagageRepoTrade(QWidget* Sheet);

}  // namespace bank
