#pragma once
// "申购/赎回": a manager's open-fund subscription or redemption. The pickers chain account,
// unit, invest type, fund and direction; beside them the fund's facts and the cash and units
// the instruction side still has; below, the off-exchange holdings, a double-click on one
// prepares its redemption. Locked values stay from one instruction to the next (and over a
// restart). "确定" checks, asks and issues one instruction of class "A".

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/forms/kwforms.h"
#include "otc/openfund/openfundrules.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TBaseControl;
class TBcAsset;
class TBcDictionary;
class TBcEntrustDirection;
class TBcFund;
class TBcOperator;
class TBcStockCode;
class TKwCheckBox;
class TKwDataSet;
class TKwDateTimePicker;
class TKwEdit;
class TKwMemo;
class TKWQuery;

class TDataGridModel;

namespace otc {

class TOpenFundTradeInstrForm : public TKwForm {
    Q_OBJECT
public:
    explicit TOpenFundTradeInstrForm(QWidget* Owner = nullptr);
    ~TOpenFundTradeInstrForm() override;

    QTableView* dbghcombistock;
    TKWQuery* qryCombiStock;
    TDataGridModel* dsCombiStock;
    TKwCheckBox *chkLinkFund, *chkLinkCombi, *chkLinkInvestType;
    TKwEdit *edtHoldAmount, *edtUseAmount, *edtCurrentCash, *edtT0Cash;
    QLineEdit *lbledtFundName, *lbledtInvestType, *ledtCompany, *lbledtRedeemDays, *lbledtFeeType, *lbledtLastPrice;
    QLineEdit *ledtSGStatus, *ledtSHStatus, *ledtUplimited, *ledtLastAmount, *ledtLastBanlance, *ledtTAType;
    QLineEdit *ledtYeildRatio, *ledt12;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcDictionary* bcInvestType;
    TBcStockCode* bcStockCode;
    TBcEntrustDirection* bcEntrustDirection;
    TKwEdit *edtInstrPrice, *edtCash, *edtAmount;
    TBcDictionary* bcDividendType;
    TBaseControl* bcExceedFlag;
    QPushButton *btnLockFund, *btnLockAsset, *btnLockInvest, *btnLockCode, *btnLockDirection, *btnLockInstrDate;
    QPushButton *btnLockOperator, *btnLockRemark, *btnAll;
    TKwDateTimePicker* dtmpInstrDate;
    TBcOperator* bcOperator;
    TKwMemo* mmoRemark;
    QPushButton *btnSetParam, *btnCheckRisk, *btnOK, *btnNo;

    // What the page keeps between events (read by the confirm path).
    bool MessagesOn = false, Filling = false, RedeemAll = false;
    int RiskDisplay = 1;
    double InstrPrice = 0;
    TFundNetValue NetValue;
    std::unique_ptr<orders::QOUT_BALANCE_NEW> CashAnswer;
    std::unique_ptr<orders::QOUT_AMOUNT_NEW> AmountAnswer;
    QString JudgeBalance = QStringLiteral("1"), JudgeAmount = QStringLiteral("1");
    const QString LockSection = QStringLiteral("OpenFundTradeInstr");

    void RefreshAll();
    void RefreshHoldStock();
    void RefreshHoldEnable();
    void RefreshFundDetail();
    void ClearFundDetail();
    void RefreshCashEnable();
    void RefreshAmountEnable();
    void RefreshEnable();
    bool JudgeFundAccount(const QString& InterCode, const QString& FundId);
    bool IsSuspended(const QString& InterCode, const QString& Status);
    bool GetFundNetValue(const QString& InterCode, QString& Question, double& Value);
    void ShowTip(const QString& Text);
    bool AskQuestion(int Kind, const QString& Text);
    void ToggleLock(QWidget* Control, QPushButton* Button);
    void RestoreLocks();
    void FocusNextFrom(QWidget* Control);
    bool TryFocusControl(QWidget* Control);
    void ResetEntry();
    void RefreshAfterFilter();

    void bcFundChange();
    void bcAssetChange();
    bool bcAssetValidate();
    void bcInvestTypeChange();
    bool bcStockCodeValidate();
    void bcEntrustDirectionChange();
    bool bcEntrustDirectionValidate();
    bool edtCashValidate();
    bool edtAmountValidate();
    void btnLockFundClick();
    void btnLockAssetClick();
    void btnAllClick();
    void btnNoClick();
    void btnSetParamClick();
    void dbghcombistockDblClick();
    void btnOKClick();
    void btnCheckRiskClick();
    bool CheckRisk(int IsWrite, int TempNo);
    bool IssueInstruction();

    // The figure shown for a field of the holdings grid (nullopt: as read).
    std::optional<QString> HoldingText(const QString& Field, const QString& Value) const;
    QString Direction() const;
    int BaseCombi() const;
    bool Locked(const QPushButton* Button) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void FormShow();
    // The holdings statement; the linked choices' values go as Binds.
    QString HoldingSql(TSqlBinds& Binds) const;
    bool shown_ = false;
};

}  // namespace otc
