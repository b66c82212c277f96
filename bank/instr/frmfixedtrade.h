#pragma once
// "现券买卖": the window of an interbank cash-bond instruction, embedded in the bond page of
// "银行间指令" for new instructions and opened modally by the dealing desk for the deal
// states. It builds its screen out of the entry frames, hands the instruction between them and
// the instruction manager, and wires the frames to each other's named events.

#include "bank/frame/ubasesplitform.h"
#include "instructions/engine/instrissue.h"

#include <memory>

class QAbstractButton;
class QAction;
class QFrame;
class QTableView;

namespace bank {

class TBondInfoShowUI;
class TButtonBar;
class TEnableInfo;
class TFixedTradeMgnt;
class THoldBondList;
class TbsfrmBondDetail;
class TbsfrmOtherTradeDetail;

class TfrmFixedTrade : public TfrmBaseSplitForm {
    Q_OBJECT
public:
    TfrmFixedTrade(QWidget* Owner, const QString& FormState, const QString& KeyText);
    ~TfrmFixedTrade() override;

    QWidget *pnlLeft, *pnlBondInfo, *pnlEnableInfo, *pnlRight, *pnlHoldInfo, *pnlOrderInfo, *pnlFee, *pnlBtnBar;
    QAction* actrefesh;

    TBondInfoShowUI* BondInfo;
    TEnableInfo* EnableInfo;
    TbsfrmBondDetail* BondDetail;
    TbsfrmOtherTradeDetail* OtherDetail;
    TButtonBar* ButtonBar;
    // The inquiry and holding lists; none in the deal states.
    THoldBondList* HoldList = nullptr;

    QString FormState;
    QString BusinClass = QStringLiteral("2");
    QString KeyText;
    QString DealEndDateText;
    std::unique_ptr<TFixedTradeMgnt> Mgnt;
    int DailyNo = 0, ModifyIndex = 0, BatchSerialNo = 0;
    int PairedDailyNo = 0;
    QString PairedSourceNo;
    QString LinkedSchemaNo;
    double OrigBalance = 0;
    QString OrigSettleSpeed;
    int InquiryId = 0, InquiryResultId = 0;
    QString InquiryOperator;
    int AccountMode = 1;
    QTableView* LastGrid = nullptr;
    bool CheckCash = true, CheckPosition = true;

    void SetFormState(const QString& State);
    void LoadFrames();
    void RefreshHolderlist();
    void RefreshEnableInfo();
    void SetFocuseControl();
    void actrefeshExecute();
    bool ListFilterTicked() const;

    // Taking rows of the lists over into a new instruction; true when taken.
    bool dbgdResultDblClick();
    bool dbgdBondHoldDblClick();
    // The fields an inquiry result fixed, locked by parameters 10118 and 10122.
    void ApplyInquiryLocks();
    void ReleaseInquiryLocks();
    // The inquiry result behind an instruction being modified.
    void LoadInquiryLink(int Daily, int Date, int DirectOperator);
    // The lists follow the entry's fund, unit and investment type.
    void fmFundChange();
    void fmCombiChange();
    void fmInvestTypeChange();
    void fmBondCodeValidate(bool& Valid);
    void mniGridClick();

    // "确定": the checks of every entry, then the issue; the button is off while it runs.
    void ButtonBarbtnSaveClick();
    bool CollectInstructions(instructions::TBatchInstrDirect& Batch);
    bool CheckInstruction(instructions::IN_DIRECT& H, const std::vector<instructions::IN_DAILYSTOCK*>& Lines, int Index);
    bool CheckT0CutoffTime(const QString& FundId, const QString& MarketNo, int Daily, double Orig, double NewBalance,
                           const QString& OrigSpeed, const QString& SettleSpeed, const QString& Direction);
    // Cash and position for one entry; the pair's second leg asks the back office.
    bool CheckAvailability(const instructions::IN_DIRECT& H, const std::vector<instructions::IN_DAILYSTOCK*>& Lines,
                           bool IsPairLeg);
    void PrepareAvailabilityFlags(instructions::TInstrDirect& Entry);
    void ApplyAvailabilityFlags(instructions::TInstrDirect& Entry);
    // The engine's result: 0 all issued, 1 partly, -1 all failed; 0 also when declined.
    int SendInstructions(instructions::TBatchInstrDirect& Batch);
    // "试算风控" outside the deal states: the trial of what the entry would issue.
    bool CheckInstructionRisk();
    QString ConfirmText(const instructions::TInstrDirect& Entry) const;
    // The entry as a new one: values and the inquiry link dropped.
    void ResetEntry();

    // The button bar's actions. Deal actions close a modal dialog with "mrYes" on success.
    void ButtonBarbtnDealClick(QAbstractButton* Sender);
    void ButtonBarbtnCheckCancelClick();
    void ButtonBarbtnModifyClick();
    void ButtonBarbtnNewClick(QAbstractButton* Sender);
    void ButtonBarbtnEditClick();
    void ButtonBarbtnCloseClick();
    void ButtonBarbtnConnClick();
    void ButtonBarbtnSetParamClick();
    void btnLayoutSetUpOnClick();
    // The frames' deal values into the deal manager (made for a direct deal outside the deal states).
    void CollectDealData();
    void ClearEntry();
    // The result a deal action leaves: mrYes closes a modal dialog, mrNone keeps it.
    int DealResult = 0;
    bool RequestPageVisible() const;
    // The designed height of the holdings region.
    static constexpr int kHoldInfoHeight = 225;

protected:
    void FormShow() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    void FormCreate();
    void PlaceDealEndDate();
    void PlaceFees();
    void RegisterFrameEvents();
    void ConnectButtonBar();
    void CreateHoldList();
    void SendListAccount();
    bool locksRestored_ = false;
};

// The dealing desk's entry: the window for a deal state, shown modally; true when a deal
// action or a send succeeded.
bool ShowFixedTrade(const QString& FormState, const QString& KeyText, const QString& EndDateText);
// Makes the dealing desk open this window for its bond lines' confirmation and review.
void InstallBondDealWindow();
// The bank window's bond page makes its window through this.
TKwForm* CreateFixedTrade(QWidget* Sheet);

}  // namespace bank
