#pragma once
// "多股票池批量证券添加" and "多股票池批量证券删除": a set of securities and a set of ticked
// pools, so that the desk adds every security to every pool (or deletes it from them) in
// one run of the operation engine. The dialogs send nothing themselves.

#include "framework/ui/forms/kwforms.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStandardItem;
class QTableWidget;
class TBcStockCode;
class TDBTreeView;
class TKWQuery;

namespace risk {

class TfrmStockPool;

class TfrmMultiStockBase : public TKwForm {
    Q_OBJECT
public:
    // The desk loads the pool tree the way it loads its own; it is no owner.
    TfrmMultiStockBase(bool Adding, TfrmStockPool* Desk, QWidget* parent = nullptr);

    // Menu 6001's letters, set by the desk before the dialog shows.
    QString Rights;
    // The output: one line per security ("report code|name|remark|inter code|0|0" when
    // adding, "report code|name||inter code" when deleting), the ticked pools' serials in
    // tree order.
    QStringList StockLines;
    QStringList PoolSerials;
    int PoolCount() const { return int(PoolSerials.size()); }

    void AddStock();
    void RemoveStocks();
    void btnOKClick();
    // Check states: -1 none, 1 ticked, 2 not ticked.
    int StateOf(QStandardItem* Node) const;
    void SetState(QStandardItem* Node, int State);
    // Every node with a check box below Node (all of them for nullptr) set to State.
    void SetStates(QStandardItem* Node, int State);

    QLabel* lblTitle;
    QLabel* lblSummary;
    TDBTreeView* tvPool;
    QMenu* pmTree;
    TBcStockCode* fmStockCode;
    QLineEdit* edtMemo = nullptr;  // the add dialog's remark
    QPushButton* btnAdd;
    QPushButton* btnDelete;
    QTableWidget* DBStockList;
    QPlainTextEdit* memoSql;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TKWQuery* QryPool;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void RefreshGrid();
    void LoadTree();

    bool adding_;
    TfrmStockPool* desk_;
    bool loaded_ = false;
};

class TfrmMultiStockAdd : public TfrmMultiStockBase {
    Q_OBJECT
public:
    explicit TfrmMultiStockAdd(TfrmStockPool* Desk, QWidget* parent = nullptr);
};

class TfrmMultiStockDel : public TfrmMultiStockBase {
    Q_OBJECT
public:
    explicit TfrmMultiStockDel(TfrmStockPool* Desk, QWidget* parent = nullptr);
};

}  // namespace risk
