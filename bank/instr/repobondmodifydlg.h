#pragma once
// "质押债券": one pledged bond of an interbank pledged repo, entered or changed over the list
// of bonds the account could pledge (its interbank holdings, or those already pledged in the
// instruction) with what is still available of each; a double click takes a listed bond.

#include "framework/ui/templates/basemgntopttemplate.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QTableView;
class TBcAsset;
class TBcCombi;
class TBcDictionary;
class TBcEdit;
class TBcFund;
class TBcStockCode;
class TKWQuery;

class TDataGridModel;

namespace bank {

// Days from Date to the bond's next calculation date: the end date, or for interest type "2"
// the start of interest plus round(12 / the payments a year) months; -1 without a property.
int BondCalcDate(const QString& InterestType, int BeginCalDate, double PayInterval, int EndDate);

// The pledge ratio proposed for a reverse repo: the bond's full price for the account at its
// yield raised by the configured increase of its dimensions (tbondincreaserate by repo days and
// years left), to 2 decimals; none without an account or a price.
std::optional<double> ProposedPledgeRatio(const QString& InterCode, const QString& Fund, int RepoDays, double Years);

class TfrmRepoBondModifyDlg : public TfrmBaseMgntOptTemplate {
    Q_OBJECT
public:
    explicit TfrmRepoBondModifyDlg(QWidget* Owner = nullptr);
    ~TfrmRepoBondModifyDlg() override;

    QWidget *pnlBondInfo, *pnlBondDetail, *pnlInput;
    QLabel* lblBondInfo;
    QTableView* dbgdBondInfo;
    TKWQuery* kwqryBondHold;
    TDataGridModel* BondModel;
    QCheckBox *chkFund, *chkCombi, *chkInvestType, *chkAsset;
    TBcEdit *ledtUseableAmountT0, *ledtUseableAmountT1, *ledtBondEndDate, *ledtLeftTerm;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcCombi* bcCombi;
    TBcDictionary* bcInvestType;
    TBcStockCode* bcStockCode;
    TBcEdit *edtMortagageRatio, *edtFaceBalance, *edtTradeBalance;

    // Inputs.
    QString EditRecord, FundId, CombiId, RepoCode, EntrustDir, DailyInstructionNo, DailyModifyIndex, SettleSpeed;
    int HgDays = -1;
    bool ShowInvestType = false, ShowInstructionBonds = false, PledgeLocked = false;
    int Mode = 5;
    std::function<bool(const QString&)> OnConfirmBond;
    std::function<void(const QString& Combi, const QString& InvestType, const QString& InterCode)> OnBondChanged;
    // A reverse repo's lists take no bond from the grid.
    bool PickOnDoubleClick = true;
    // Output: the availability check of modes 4 and 5 ran.
    bool AmountChecked = false;

    // Internal state.
    int EditKind = 0;
    bool Loading = false, Shown = false, InstructionBondsOnly = false;
    double CheckAmount = 0, UsableT0 = 0, UsableT1 = 0;
    QString PickedCode;

    void FormShow();
    // Placed on a page of the repo window's lists instead of shown on its own: shows now.
    void ShowEmbedded();
    void RefreshData();
    void LoadAvailability();
    void btnOkClick() override;
    void btnCancelClick();
    void dbgdBondInfoDblClick();

    void bcFundChange();
    void bcFundValidate(bool& Valid);
    void bcStockCodeValidate(bool& Valid);
    void edtFaceBalanceValidate(bool& Valid);
    void RecalcTradeBalance();
    bool InstructionCheck();
    bool AvailabilityCheck();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void setupUi();
    int ChosenCombi() const;
    int BusinessDate() const;
    bool LocateBond(const QString& Fund, const QString& Combi, const QString& InterCode, const QString& InvestType);
    void ShowBondDetail();
    QString holdingsSql_, instructionSql_;
    bool prepared_ = false;
};

}  // namespace bank
