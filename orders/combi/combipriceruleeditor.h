#pragma once
// The price-rule editor of the combination windows' settings: per market, asset class and
// direction a price type, a level and points, picked above a grid of the rules. The parameter
// sets and the spread-trade parameters each limit it to their markets and classes.

#include "framework/ui/controls/containers.h"
#include "orders/combi/combiinstrsupport.h"

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class TBaseControl;
class TBcEntrustDirection;
class TBcMarket;
class TKwDataSet;
class TKwEdit;

namespace orders {

class TCombiPriceRuleEditor : public TGroupBox {
    Q_OBJECT
public:
    // Points shows the points edit and column; without it a rule keeps its points at 0.
    TCombiPriceRuleEditor(const QString& Caption, bool Points, QWidget* parent = nullptr);

    TBcMarket* bcMarket;
    TBaseControl* bcAssetClass;
    TBcEntrustDirection* bcDirection;
    TBaseControl* bcPriceType;
    TBaseControl* bcPriceLevel;
    QLabel* lblPointsSign;  // "+" before a buying direction's points, "-" otherwise
    TKwEdit* edtPoints;
    QPushButton* btnaddprice;
    QPushButton* btndeleteprice;
    QTableView* grdPriceSets;
    TKwDataSet* dsPriceSets;

    // After a rule was added, replaced or deleted.
    std::function<void()> OnRulesChanged;

    std::vector<TCombiPriceRule> PriceRules() const;
    void SetPriceRules(const std::vector<TCombiPriceRule>& Rules);
    void SetLoading(bool Loading) { loading_ = Loading; }
    bool Loading() const { return loading_; }

    void bcAssetClassValidate();
    void bcDirectionValidate();
    void bcPriceTypeChange();
    void btnaddpriceClick();
    void btndeletepriceClick();
    void PriceRowChosen(int Row);

private:
    void AddPriceRow(const TCombiPriceRule& Rule, bool AtTop);
    void SetPriceRowTexts(const TCombiPriceRule& Rule);
    bool points_;
    bool loading_ = false;
};

}  // namespace orders
