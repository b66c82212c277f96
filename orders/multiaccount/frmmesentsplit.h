#pragma once
// "拆单策略": when multi-account trading splits an entrust by itself, for all entrusts or per
// security class (stocks, bonds, funds, warrants), by shares or by a percentage.

#include "orders/multiaccount/frmmesbase.h"

#include <array>

class TBaseControl;
class TGroupBox;
class TKwCheckBox;

namespace orders {

class TfrmMESPriceAmount;

// The five trigger pairs in their order: all entrusts, stocks, bonds, funds, warrants.
struct TSplitTriggers {
    std::array<bool, 5> Checked{};
    std::array<double, 5> Value{};
};
// The first refusal of the triggers under a split type (1 shares, 2 percent), empty when they
// pass.
QString SplitTriggersFault(int SplitType, const TSplitTriggers& Triggers);

class TfrmMESEntSplit : public TfrmMESBase {
    Q_OBJECT
public:
    explicit TfrmMESEntSplit(QWidget* owner = nullptr);

    int SplitType = 1;
    TfrmMESPriceAmount* TradeForm = nullptr;

    TGroupBox* grpFairEntrSplit;
    TBaseControl* bcSplitType;
    TKwCheckBox* chkFairSplit;
    TBcEdit* bcFairSplit;
    TKwCheckBox* chkFairGPSplit;
    TBcEdit* bcFairGPSplit;
    TKwCheckBox* chkFairZQSplit;
    TBcEdit* bcFairZQSplit;
    TKwCheckBox* chkFairJJSplit;
    TBcEdit* bcFairJJSplit;
    TKwCheckBox* chkFairQZSplit;
    TBcEdit* bcFairQZSplit;
    TKwCheckBox* chk_company;
    TKWQuery* qryStrategySplit;

    void InitStrategyForm() override;
    void ClearStrategyDetail() override;
    void LoadStrategyDetail() override;
    bool ShowStrategyDetail() override;
    bool CheckBeforeConfirm() override;
    bool SaveStrategy() override;

    void btnAddClick() override;
    void btnModifyClick() override;
    void btnNoClick() override;
    void btnYesClick() override;
    void btnDeleteClick() override;

    void ClearSplitSettings();
    void ShowSplitSettings(int StrategyId);
    void ApplySplitType();
    void LockSplitSettings(bool Lock);
    void chk_companyClick();
    TSplitTriggers Triggers() const;

protected:
    void FormShow() override;

private:
    void setupEditor();
    void BoxClicked(int Index);
    std::array<TKwCheckBox*, 5> boxes_{};
    std::array<TBcEdit*, 5> edits_{};
};

}  // namespace orders
