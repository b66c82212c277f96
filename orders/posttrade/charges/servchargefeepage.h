#pragma once
// What the account and the unit fee pages share: the summary dimension box, the conditions
// from the previous trade day or the dialog, the load through the back office's fee query,
// the outline rows put back into the query and the masked, named display of the fields.

#include "orders/posttrade/charges/basedataqueryasynch.h"
#include "orders/posttrade/charges/tecservchargepublic.h"

#include <memory>
#include <vector>

class QComboBox;
class QLabel;

namespace orders {

class TPositionNames;
class TServChargeRangeDialog;

class TServChargeFeePage : public TfmBaseDataQueryAsynch {
    Q_OBJECT
public:
    explicit TServChargeFeePage(QWidget* parent = nullptr);
    ~TServChargeFeePage() override;

    QLabel* lblSumVeidoo;
    QComboBox* cbbSumVeidoo;
    int Dimension = 0;
    int BuiltDimension = 0;
    TServChargeRangeDialog* ConditionDialog = nullptr;
    QString Conditions;

    QString BuildConditions() const;
    void RefreshData() override;
    void LoadData();
    void cbbSumVeidooChange();
    void kwbtnRefreshClick();
    void kwbtnQueryClick();

    // The rows of the query as fee rows, and the query's rows replaced by them.
    std::vector<TFeeRow> ReadRows();
    void WriteRows(const std::vector<TFeeRow>& Rows);

    // What a cell shows of a key or amount (-1 and empty show nothing).
    QString DateText(const QString& Text) const;
    QString FundText(const QString& Text) const;
    QString AssetText(const QString& Text) const;
    static QString AmountText(const QString& Text);

protected:
    // The page's named query and its order for the current dimension.
    virtual QString QueryName() const = 0;
    virtual QString OrderList() const = 0;
    virtual TServChargeRangeDialog* MakeDialog() = 0;
    virtual void BuildTree(TDBTreeNode* Root) = 0;
    virtual void ApplyDimensionColumns() = 0;
    // Fields of the query: the columns of the grid, then the hidden l_layer_num.
    void AddFeeColumns(bool PerSecurity, const char* BalanceFormat);
    void SetDimensionItems(const QStringList& Items);
    QString MarketText(const QString& Text) const;
    QString CodeText(const QString& Text) const;
    QString CurrencyText(const QString& Text) const;
    std::unique_ptr<TPositionNames> names_;
    bool perSecurity_ = false;
    // The query's rows already hold their total rows (once per fetch).
    bool outlined_ = false;
    bool retryPending_ = false;

private:
    void kwtrqryMainBeginBuildTree(TDBTreeNode* Root);
};

}  // namespace orders
