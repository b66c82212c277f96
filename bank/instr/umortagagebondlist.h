#pragma once
// The left side of "质押式回购": the operator's pledged-repo inquiries with their results and
// the bonds pledged in each ("询价信息"), and the account's pledgeable bonds ("可抵押债券"),
// shown by the pledged-bond dialog placed on the page as the entry line of a pledged bond.
// The frame follows the repo frame's account and direction through frame calls and hands the
// bonds confirmed in the dialog back to it as frame events.

#include "bank/frame/ubaseframe.h"

class QLabel;
class QTableView;
class TKWQuery;
class TKwCheckBox;
class TPageControl;
class TPanel;
class TTabSheet;

class TDataGridModel;

namespace bank {

class TfrmRepoBondModifyDlg;

class TfmMortagageBondList : public TBaseFrame {
    Q_OBJECT
public:
    explicit TfmMortagageBondList(QWidget* Owner = nullptr);
    ~TfmMortagageBondList() override;

    TPageControl* pgMortagage;
    TTabSheet *tbsRequireInfo, *tbsMortagageBond;
    TPanel *pnlBondReference, *pnlLinkInterface, *pnlShowHint, *pnlInquireRepoBond, *pnlResult, *pnlResultTop;
    QLabel *lblShowHint, *lblInstrDirected;
    TKwCheckBox *chkFund, *chkCombi, *chkAsset, *chkHoldFund, *chkHoldAsset, *chkHoldCombi;
    TPageControl* pgInquireRepoBond;
    TTabSheet *tbsInquireRepoBond, *tbsResultRepoBond;
    QTableView *dbgdRequest, *dbgdResult, *dbgridInquireRepoBond, *dbgridResultRepoBond;
    TKWQuery *kwqryRequest, *kwqryResult, *kwqryInquireRepoBond, *kwqryResultRepoBond;
    TDataGridModel *dsRequest, *dsResult, *dsInquireRepoBond, *dsResultRepoBond;
    // Made on the bonds page's first showing; lives on that page.
    TfrmRepoBondModifyDlg* BondDialog = nullptr;

    bool RefreshSuspended = true;
    // Set by the window while it takes a result over.
    bool Loading = false;
    QString FundId, CombiId, InvestType, EntrustDirection = QStringLiteral("5"), AddResult, FormState, SourceKind,
                                         SettleSpeed, DealExecuteStatus;
    int DailyInstructionNo = 0, HgDays = 0;

    bool DoFrameCall(const QString& Name, const QVariantList& Args) override;

    void RefreshData();
    void RefreshBondAvailability();
    void SetFundId(const QString& Fund);
    void SetCombiId(const QString& Combi);
    void ChangeFund(const QString& Fund);
    void ChangeCombi(const QString& Combi);
    void PrepareBondPage(int Width);
    void SetDailyInstructionNo(int No);
    void SetSettleSpeed(const QString& Speed);
    void SetHgDays(int Days);
    void SetFormState(const QString& State);
    void EnableBondButtons(bool On);
    bool HasScreenCondition() const;
    void SetSourceKind(const QString& Kind);
    void ApplyEntrustDirection();
    bool BondPageActive() const;

    // The dialog's callbacks: a confirmed bond to the repo frame, a chosen one's availability.
    bool AddMortagageBond(const QString& BondText);
    void SendMortagageCode(const QString& Combi, const QString& InvestType, const QString& InterCode);

    void pgMortagageChange();
    void dsRequestDataChange();
    void dsResultDataChange();

private:
    void setupUi();
    void CreateBondDialog();
    void ClearDialogBond();
    void SetDialogAccount(const QString& Combi);
    QString requestSql_, resultSql_;
    bool following_ = false, reloading_ = false;
};

}  // namespace bank
