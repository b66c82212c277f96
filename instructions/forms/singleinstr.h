#pragma once
// "单账户指令": one instruction for one security of one account. The pickers chain account,
// unit, combination, security and direction; the strip shows the unit's cash and the
// combination's holding; the rules are those of TSingleInstrEntry.

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/ui/forms/kwforms.h"
#include "instructions/forms/singleinstrentry.h"

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class TBcAsset;
class TBcCombi;
class TBcDictionary;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TBcTradeOp;
class TKwDateTimePicker;
class TKwEdit;
class TPanel;

namespace instructions {

class TfrmSingleInstr : public TKwForm {
    Q_OBJECT
public:
    using TIssuedEvent = std::function<void(const IN_DAILYDIRECT& Head, const std::vector<IN_DAILYSTOCK>& Stocks,
                                            const QString& Kind, int LastIndex)>;

    explicit TfrmSingleInstr(QWidget* owner = nullptr);

    TPanel* pnlBaseInput;
    TBcFund* fmFund;
    TBcAsset* bcasset;
    TBcCombi* BcCombi1;
    TBcStockCode* BcStockCode;
    TBcEntrustDirection* fmEntrustDirection;
    TBcDictionary* cboTargetType;
    TKwEdit* edtPrice;
    TKwEdit* edtRatio;
    TKwEdit* edtAmount;
    TKwEdit* edtBalance;
    TBcTradeOp* BcTradeOp1;
    TKwDateTimePicker* kwEndDate;
    TKwEdit* edtSummary;
    QLabel* lblHq[10];
    QPushButton* btnNo;
    QPushButton* BtnYes;
    QPushButton* btnRiskCheck;

    TIssuedEvent OnInstructionIssued;

    // Validations; false when the value was refused (its message shown).
    bool fmFundValidate();
    bool bcassetValidate();
    bool BcStockCodeValidate();
    bool fmEntrustDirectionValidate();
    bool edtPriceValidate();
    bool edtAmountValidate();
    void cboTargetTypeChange();
    void BtnYesClick();
    void btnNoClick();
    void btnRiskCheckClick();
    bool CheckAvailability();
    bool BuildAndIssue();
    void F5Execute() { }

    const QString& Word() const { return entry_.Word(); }
    QString StripText(int Row) const;

private:
    void setupUi();
    void FormCreate();
    void ResetStrip();
    void QueryAvailableBalance();
    void QueryAvailableAmount();
    void FocusQuantityField();
    TSingleInstrValues CollectValues() const;
    TAmountInputs AmountInputs() const;
    QString Direction() const;
    double QuotePrice() const;
    double Price() const;

    TSingleInstrEntry entry_;
    QString interCode_, market_, stockType_, assetClass_, reportCode_, currency_;
    int buyUnit_ = 0, sellUnit_ = 0;
    double limitUp_ = 0, limitDown_ = 0, tick_ = 0, refPrice_ = 0;
    bool priceChanged_ = false;
    // The availability record of the validated security.
    QString balanceFlag_, amountFlag_;
    double availableBalance_ = 0, t0Balance_ = 0, availableAmount_ = 0, heldAmount_ = 0;
    QString buyableText_, sellableText_;
    int beginDate_ = 0;
    QString lastDirection_ = QStringLiteral("0");
    QStringList targetItems_, targetCodes_;
    bool chaining_ = false;
};

}  // namespace instructions
