#pragma once
// "持仓查询条件设置": the accounts, products, units, markets, classes, security and date range
// a position query is narrowed to, with its checks of the range. The position pane arranges
// it and turns it into condition items; the position views of the trading desks read it too.

#include "orders/queries/frmsearchformbase.h"
#include "orders/services/views/positionhooks.h"

#include <QDate>

#include <functional>

class QLabel;
class TBcAccountGroup;
class TBcAsset;
class TBcDictionary;
class TBcFund;
class TBcMarket;
class TBcStockCode;
class TBcStockType;
class TKwCheckBox;
class TKwDateTimePicker;

namespace orders {

inline constexpr const char16_t* kAllAssetClasses = u"1,2,3,4,5,7,8,9";

class TfrmSearchFormUnitStock : public TfrmSearchFormBase, public TPositionConditionDialog {
    Q_OBJECT
public:
    // Today: the server date; a test pins it before the dialog is made.
    explicit TfrmSearchFormUnitStock(QWidget* owner, std::function<QDate()> Today = {});

    TBcFund* bcFund;
    TBcAccountGroup* bcProduct;
    TBcAsset* bcAsset;
    TBcMarket* bcMarket;
    TBcDictionary* bcAssetClass;
    TBcStockType* bcStockType;
    TKwCheckBox* chkShowZero;
    TBcDictionary* bcMixedType;
    TBcStockCode* bcStockCode;
    QWidget* pnlDateBegin;
    QLabel* lblDateBegin;
    TKwDateTimePicker* dtpDateBegin;
    QWidget* pnlDateEnd;
    QLabel* lbl1;
    TKwDateTimePicker* dtpDateEnd;

    void InitSearchForm() override;
    void ResetConditions() override;
    void LoadConditions() override;
    bool CheckConditions() override;
    void bcFundChange();
    void bcProductChange();

    // Without the unit picker, and with it.
    void ArrangeCompact();
    void ArrangeFull();

    QDate Today() const { return today_(); }

    void SetDetailTitle(const QString& Text) override;
    int Exec() override;
    QString FundKeys() const override;
    QString AssetKeys() const override;
    QString MarketKeys() const override;
    QString InterCode() const override;
    QDate DateBegin() const override;
    QDate DateEnd() const override;

private:
    void setupUi();
    std::function<QDate()> today_;
};

// The dialog for the position views of the trading desks.
void InstallPositionConditionDialog();

}  // namespace orders
