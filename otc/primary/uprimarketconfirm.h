#pragma once
// "债券分销": the one window of primary-market distribution instructions (class "D"). Embedded
// in the instruction window it enters and issues new instructions; opened modally it confirms
// a deal of an instruction ("3"), shows one ("4") or reviews a pending deal review ("12").

#include "bank/frame/ubasesplitform.h"
#include "bank/instr/fixedtrademgnt.h"
#include "instructions/engine/instrissue.h"

#include <memory>

class QAbstractButton;
class QAction;
class QLineEdit;
class QSplitter;
class QToolButton;

namespace bank {
class TButtonBar;
class TEnableInfo;
}  // namespace bank

namespace otc {

class PrimaryMarketDeal;
class TPriMarketStockIssueInfo;
class TbsPrimaryMarket;

// The modes the export and the host pass: "7" is "1", "8" "2", "9" and "10" "0", empty "1".
QString NormalisedPrimaryMode(const QString& Mode);

class TPriMarketConfirmMgnt : public bank::TFixedTradeMgnt {
public:
    TPriMarketConfirmMgnt();
    ~TPriMarketConfirmMgnt() override;

    // Key: date|instruction number|modification index|stock serial|confirm number.
    void LoadFromKey(const QString& Key, const QString& Mode);
    void LoadDeal(const QString& Source, int Date, int DailyNo, int ModifyIndex, int StockSerialNo, int ConfirmNo);
    std::unique_ptr<PrimaryMarketDeal> Deal;
    QString InstrNoForEnable;
};

class TfrmPriMarketConfirm : public bank::TfrmBaseSplitForm {
    Q_OBJECT
public:
    TfrmPriMarketConfirm(QWidget* Sheet, const QString& Mode, const QString& Key);
    ~TfrmPriMarketConfirm() override;

    QWidget *Panel1, *Panel2, *Panel3, *pnlIssueInfo, *pnlIssueDetail, *pnlEnableInfo, *pnlPrimaryMarket, *pnlButtonBar;
    QToolButton *spbtnCollapse, *spbtnExpand;
    QLineEdit* LabeledEdit[15];
    QAction *actRefresh, *actShowIssueDetail;

    bank::TEnableInfo* EnableInfo;
    bank::TButtonBar* ButtonBar;
    TbsPrimaryMarket* Detail;
    TPriMarketStockIssueInfo* IssueInfo;
    std::unique_ptr<TPriMarketConfirmMgnt> Mgnt;

    QString Mode, Key, EndDateText;
    int CurrentDailyNo = 0, CurrentModifyIndex = 0, PairedDailyNo = 0;
    bool CheckCash = true, CheckAmount = true;

    void SetMode(const QString& Mode);
    void ShowRecords();
    bool GetBatchInstr(instructions::TBatchInstrDirect& Batch);
    void ButtonBarbtnSaveClick();
    bool CheckInstruction(instructions::IN_DIRECT& Head, const std::vector<instructions::IN_DAILYSTOCK*>& Lines);
    bool CheckInstructionEnable(instructions::IN_DIRECT& Head, const std::vector<instructions::IN_DAILYSTOCK*>& Lines,
                                bool RivalSide);
    int IssueInstructions(instructions::TBatchInstrDirect& Batch);
    void ButtonBarbtnCheckRiskClick();
    void ButtonBarbtnDealClick(QAbstractButton* Sender);
    void ButtonBarbtnCheckCancelClick();
    void ButtonBarbtnCloseClick();
    void ButtonBarSetParamClick();
    void dbgdStockIssueInfoDblClick();
    void dbgdStockIssueInfoAfterScoll();
    void fmBondCodeValidate(bool& Valid);
    void fmCombiValidate(bool& Valid);
    void actRefreshExecute();
    void spbtnExpandClick();
    void FocusFirstEmpty();
    void RefreshEnable();
    bool IsDealMode() const;

protected:
    void FormShow() override;

private:
    void setupUi();
    void FormCreate();
    void ConnectButtonBar();
    // The modal result of a finished action; a modal dialog closes with it.
    void Finish(int Result);
    QString ConfirmText(const instructions::TInstrDirect& Entry) const;
    int detailHeight_ = 0;
};

// The modal dialog of the export; true for OK or Yes.
bool ShowPriMarketConfirm(const QString& Mode, const QString& Key, const QString& EndDate);

}  // namespace otc
