#pragma once
// "股票池证券转移": the target pool of a move of the desk's selected members.

#include "framework/ui/forms/kwforms.h"

#include <QStringList>

class QMenu;
class QPushButton;
class QTableWidget;
class TDBTreeView;
class TKWQuery;

namespace risk {

class TfrmStockPool;

// The pool trees' popup items "全部展开", "全部收缩", "节点内全展开", "节点内全收缩".
void AddExpandItems(QMenu* Menu, TDBTreeView* Tree);

class TfrmTradeTypes : public TKwForm {
    Q_OBJECT
public:
    // Lines "inter code|report code|name".
    TfrmTradeTypes(const QStringList& Securities, const QString& SourceSerial, TfrmStockPool* Desk,
                   QWidget* parent = nullptr);
    ~TfrmTradeTypes() override;

    void btnOKClick();

    QTableWidget* GridMoveStock;
    TDBTreeView* tvTarget;
    QMenu* pmTree;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TKWQuery* QryTarget;

private:
    QString source_;
    TfrmStockPool* desk_;
};

// The dialog's modal result; 0 after "程序发生错误!" when a reference is missing.
int ShowTransferDialog(const QStringList& Securities, const QString& SourceSerial, const QString& SourceParent,
                       TfrmStockPool* Desk);

}  // namespace risk
