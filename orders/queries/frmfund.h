#pragma once
// "资产查询": the day-by-day assets of the operator's units, accounts or products (cash, values,
// net values, returns, shares, net value per share) along two dimensions, with the trading
// side's available cash when the operator's configuration switches it on, and rows coloured by
// their return. The asset analysis window embeds the same window (CreateFundAssetPane).

#include "framework/data/middleware/layouts/uenableinterface.h"
#include "orders/queries/formmaindetailbase.h"
#include "orders/queries/frmfoundconfigcolor.h"

#include <functional>

class QPushButton;
class TBaseControl;

namespace orders {

class TfrmSearchFormFund;

// The named query of a view type (0 to 5).
QString FundQueryName(int ViewType);

class TfrmFund : public TfrmMainDetailBase {
    Q_OBJECT
public:
    explicit TfrmFund(QWidget* owner = nullptr);
    ~TfrmFund() override;

    QPushButton* btnConfigColor;
    TBaseControl* bcShowModelFirst;
    TBaseControl* bcShowModelSecond;

    // 0 to 5, see FundQueryName.
    int ViewType = 0;
    bool UnitLevelHidden = false;
    quint8 AccountMode = 1;
    bool FundLevel = false;
    // The trading side's availability switch ("showEnable" of the operator configuration).
    QString ShowEnable = QStringLiteral("0");
    TFundShowColors Colors;
    QString Condition;
    TfrmSearchFormFund* SearchForm = nullptr;
    TfrmFoundConfigColor* ColorDialog = nullptr;
    // The availability call; tests wrap it to watch the slices.
    std::function<bool(const TBalanceInArray&, TBalanceOutArray&)> EnableBalances;

    void QueryData() override;
    void FillEnableBalances();
    // The font colour of a row of kwqrybase (0-based); invalid: drawn normally.
    QColor RowColor(int Row) const;
    void btnQueryClick();
    void btnConfigColorClick();
    void bcShowModelFirstChange();
    void bcShowModelSecondChange();

protected:
    void FormShow() override;

private:
    void setupUi();
    void FormCreate();
    void ReadShowEnable();
    void FillModels();
    void ApplyViewColumns();
    void FillRowValues();
    bool shown_ = false;
};

// The asset analysis window's pane: owned by Owner, without its button bar, with its tool bar.
TfrmFund* CreateFundAssetPane(QWidget* Owner);

}  // namespace orders
