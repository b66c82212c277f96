#pragma once
// "股票选择窗口": securities picked by browsing the company's dimension classes (a tab each, the
// class's node tree, the node's securities) into a chosen list of "code|name|inter code".

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTabBar;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TKWQuery;
class TKwComboBox;
class TKwDataSetModel;

namespace risk {

class TfrmSelectStock : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmSelectStock(QWidget* parent = nullptr);
    ~TfrmSelectStock() override;

    TKwComboBox* cboExchange;
    QTabBar* TabTrade;
    QTreeWidget* tvTrade;
    QTableView* GridStocks;
    QPushButton *btnAdd, *btnAddAll, *btnDelete, *btnDeleteAll;
    QTableView* GridAddStocks;
    QLabel* lblCount;
    QPushButton *btnOK, *btnCancel;
    TKWQuery *QryTradetype, *KWQryFree, *QryStocks, *QryAddStocks;

    // Items "code|name|inter code".
    QStringList Chosen;
    // Security-type codes a security must be among to be added; empty allows every type.
    QString AllowedTypes;
    int Mode = 0;

    QString CurrentDimensionCode() const { return FDimensionCode; }
    void RefreshChosen();
    void btnAddClick();
    void btnAddAllClick();
    void btnDeleteClick();
    void btnDeleteAllClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setupUi();
    void TabChange();
    void RebuildTree();
    QTreeWidgetItem* PlaceNode(int Serial, QTreeWidgetItem* Root, int Depth);
    void OpenStocks(const QString& Sql);
    void ListNode(const QString& Serial);
    void ListDynamicNode(const QString& Serial);
    void TreeClick();
    QString MarketCondition() const;
    void UpdateCount();

    QString FDimensionCode;
    TKwDataSetModel *dsStocks, *dsAddStocks;
    bool FShown = false;
};

// The export's body: Codes handed in are the chosen list; true and the new list after OK.
bool DoSelectStock(int Mode, QStringList& Codes);

}  // namespace risk
