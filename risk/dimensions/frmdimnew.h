#pragma once
// The dimension browser "维度维护": one class's tree of nodes with the securities under each
// node (the security types of every market for class 9, the members a stored statement yields
// for a dynamic class), and the look-up that opens the tree at a security. It changes nothing.

#include "framework/ui/forms/kwforms.h"

#include <QString>

class TBcStockCode;
class TDBTreeNode;
class TKWQuery;
class TKwComboBox;
class TKwGridTreeEx;
class TKwTreeGrid;
class TjwTreeDataSet;

namespace risk {

class TfrmDimNew : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDimNew(QWidget* parent = nullptr);
    ~TfrmDimNew() override;

    TKwComboBox* cboTradeType;
    TBcStockCode* fmStockCode;
    TKwTreeGrid* DBStockList;
    TKWQuery* qryTradeType;
    TKWQuery* QryFree;
    TKWQuery* QryStock;
    TjwTreeDataSet* kwtrqry;

    void cboTradeTypeChange();
    void LoadClassSecurities();
    void fmStockCodeValidate();
    QString ClassCode() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void EndLoading(const QString& Message);
    void SaveLayout() const;
    void BuildTree(TDBTreeNode* Root);
    QString SecuritySql(bool& Built) const;
    TKwGridTreeEx* treeLink_ = nullptr;
    bool layoutRestored_ = false;
};

}  // namespace risk
