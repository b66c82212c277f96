#pragma once
// "期现交易": the ticket of a futures-spot arbitrage. The operator picks account, unit,
// direction ("K" build, "P" close), a template, an index future and the copies; the form
// sends nothing itself but hands them to the basket pane beside it through its events.

#include "framework/ui/forms/kwforms.h"
#include "orders/services/entrust/uentrustpublic.h"

#include <QString>

#include <functional>
#include <vector>

class QPushButton;
class TBaseControl;
class TBcAsset;
class TBcDictionary;
class TBcEdit;
class TBcFund;
class TBcStockCode;

namespace orders {

class TfrmFQCombiEntrust;

class TfrmFuturequerydesk : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmFuturequerydesk(QWidget* host);

    TBcDictionary* bcInvestType;
    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBaseControl* bcCloseType;
    TBaseControl* bscCombiName;
    TBcStockCode* bcStockCode;
    TBcEdit* bcdtTradeAmount;
    TBcEdit* bcdtEnableCopy;
    QPushButton *btnInvestType, *btnLockFund, *btnLockAsset, *btnLockCloseType, *btnLockCombiName, *btnLockStockCode;
    QPushButton* btnSetParam;
    QPushButton* btnYes;
    QPushButton* btnNo;

    // ----- events, bound by CreateFuturequerydesk -----
    std::function<void(const FQCombiInfo&)> CombiToEntrEvent;
    std::function<void(int, int, int, const QString&)> ChangeAssetToBalanceEvent;
    std::function<void(const FQCombiInfo&, bool&)> AddFutureToDbGrid;
    std::function<void(const FQCombiInfo&)> ChangeKPDirection;
    std::function<void()> DeleteFuture;
    std::function<void(int)> UpdateCopyEvent;
    std::function<void(const FQCombiInfo&)> DoCombiEntrust;
    std::function<void(int, int, int, const QString&)> UpdaetAsset;
    std::function<void(int, int, int, const QString&)> ClearCombiData;
    bool NeedValid = false;

    // ----- called by the basket pane -----
    void ResetInputInfo();
    void UpdateCanOperCopy(int Copies);
    void SetCombiBoxEnable(int On);
    void GetEntrustDirection(QString& Direction) const;

    // The spot spread board's chosen contract.
    void SelectContract(const QString& InterCode);

    // The chain of checks, each running the unpassed ones above it first.
    bool CheckInvestType();
    bool CheckFund();
    bool CheckAsset();
    bool CheckDirection();
    bool CheckTemplate();
    bool CheckContract();
    bool CheckCopies();
    void btnSetParamClick();
    void btnYesClick();

    const std::vector<FQCombiInfo>& Templates() const { return templates_; }
    QString AcceptedContract() const { return acceptedContract_; }

protected:
    void showEvent(QShowEvent* e) override;
    void customEvent(QEvent* e) override;

private:
    void setupUi();
    void FirstShow();
    void bcInvestTypeChange();
    void bcFundChange();
    void bcAssetChange();
    void bcCloseTypeChange();
    void bscCombiNameChange();
    void LockClick(QPushButton* Button, QWidget* Control);
    void RestoreLocks();
    void StackFields();
    void FocusFirst();
    bool Refuse(const QString& Text, QWidget* Focus = nullptr);
    const FQCombiInfo* FindTemplate(int Id) const;
    FQCombiInfo Filled(const FQCombiInfo& T) const;
    int CombiOfAsset() const;

    std::vector<FQCombiInfo> templates_;
    int accountMode_ = 1;
    bool fixedInvestType_ = false;
    QString fixedInvestValue_;
    QString lastDirection_ = QStringLiteral("K");
    QString futureDirection_ = QStringLiteral("X");
    QString acceptedContract_;
    int lastCopies_ = 0;
    bool shown_ = false;
    bool holdTemplateChange_ = false;
    bool investPassed_ = false, fundPassed_ = false, assetPassed_ = false, directionPassed_ = false, templatePassed_ = false,
         contractPassed_ = false, copiesPassed_ = false, templateEmpty_ = false;
};

// The form in the host, its events bound to the basket pane's handlers and the pane's to it.
TfrmFuturequerydesk* CreateFuturequerydesk(QWidget* Host, TfrmFQCombiEntrust* Basket);

}  // namespace orders
