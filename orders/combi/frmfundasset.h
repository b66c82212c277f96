#pragma once
// "账户选择": the accounts on which the operator holds account-level rights, ticked in a
// two-column tree; returns the ticked fund ids in tree order as a comma list.

#include "framework/ui/forms/kwforms.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TKWQuery;

namespace orders {

class TfrmFundAsset : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmFundAsset(QWidget* owner = nullptr);

    TKWQuery* QryFundRight;
    QTreeWidget* VsTreeRight;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The list: set before showing, read after OK.
    QString FundList() const { return list_; }
    void SetFundList(const QString& List) { list_ = List; }

    void FormShow();
    void VsTreeRightClick(QTreeWidgetItem* Node, int Column);
    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString list_;
    int lastColumn_ = 0;
};

}  // namespace orders
