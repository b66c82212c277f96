#pragma once
// "帐户策略": a named set of accounts (a fund with one of its asset units) with a weight each
// and the weight's share of the set; as a picker, and in a save mode that keeps the accounts
// and amounts of the caller's order as a strategy.

#include "orders/multiaccount/frmmesbase.h"

#include <vector>

class QAction;
class QMenu;
class TKwGridTreeEx;
class TKwTreeGrid;
class TTreeRowData;
class TjwTreeDataSet;
class TjwTreeField;

namespace orders {

// One account row of the tree as the weights work on it.
struct TAccountWeight {
    int FundId = 0;
    int AssetId = 0;
    bool Ticked = false;
    double Normal = 0;
    double Real = 0;
};
// Each ticked row with a fund takes its weight's share of the ticked rows' sum in percent, 4
// decimals, halves away from zero; unticked rows keep theirs.
void NormaliseWeightRows(std::vector<TAccountWeight>& Rows);
// A typed weight: the refusal, empty when Value holds the weight.
QString WeightFault(const QString& Typed, double& Value);

struct TPresetWeight {
    int FundId = 0;
    int AssetId = 0;
    double Weight = 0;
};

class TfrmMESFundInfo : public TfrmMESBase {
    Q_OBJECT
public:
    explicit TfrmMESFundInfo(QWidget* owner = nullptr);
    ~TfrmMESFundInfo() override;

    int PreselectedStrategyId = 0;
    std::vector<TPresetWeight> PresetWeights;

    TKWQuery* qryFundRight;
    TjwTreeDataSet* qrytreeFundRight;
    TKwTreeGrid* dbgridFundRight;
    TKWQuery* kwqryFundStr;
    TKWQuery* kwqrytemp;
    QPushButton* btnCale;
    QMenu* pmFundSelect;
    QAction* actFundSelectAll;
    QAction* actFundSelectInvert;

    void ClearStrategyDetail() override;
    void LoadStrategyDetail() override;
    bool ShowStrategyDetail() override;
    bool SaveStrategy() override;
    void SetStrategyMode(int Mode) override;

    void btnAddClick() override;
    void btnModifyClick() override;
    void btnNoClick() override;
    void btnYesClick() override;

    void LoadAccountTree();
    void ReloadAccountWeights(int StrategyId = 0);
    void LoadStrategyWeights(int StrategyId);
    void NormaliseWeights();
    // -1 outside save mode, 1 for no items, 0 when taken.
    int SetPresetWeights(const std::vector<TPresetWeight>& Items);
    void ApplyPresetWeights();
    void SelectAllAccounts();
    void InvertAccountSelection();
    // Types a weight into a visible row (0-based); false when refused.
    bool TypeWeight(int Row, const QString& Text);
    // Ticks or unticks a visible row (0-based) as a click does.
    void ClickTick(int Row);

    // The account rows (units, or accounts in account mode 1) in tree order.
    std::vector<TAccountWeight> AccountWeights();
    bool AccountGridEditable() const { return gridEditable_; }
    TTreeRowData* RowAt(int Row) const;
    bool IsTicked(TTreeRowData* Row);

protected:
    void FormShow() override;
    bool event(QEvent* e) override;

private:
    void setupEditor();
    std::vector<TTreeRowData*> AccountRows() const;
    void WriteWeights(const std::vector<TAccountWeight>& Rows);
    void DefaultWeights();
    TjwTreeField* F(const char* Name) const;
    int ColumnOf(const char* Name) const;
    void SetGridEditable(bool On);
    TKwGridTreeEx* link_ = nullptr;
    int accountMode_ = 2;
    bool unitsShown_ = true;
    bool gridEditable_ = false;
};

}  // namespace orders
