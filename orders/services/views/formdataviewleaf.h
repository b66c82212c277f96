#pragma once
// The detail view of a store window: the rows of the trunk's current group.

#include "orders/services/views/formqueryclientdatabase.h"

#include <QStringList>

namespace orders {

class TfrmDataViewLeaf : public TfrmQueryClientDataBase {
    Q_OBJECT
public:
    explicit TfrmDataViewLeaf(QWidget* root, const TBaseQueryInitInfo* info = nullptr);

    virtual void InitLeafView() { }
    virtual void AdjustColumns() { }
    virtual void AfterLeafLoad() { }
    // The view's columns shown (every column without a column table), then the named fields'
    // columns hidden (HighIndex -1: none of them).
    virtual void HideColumns(const QStringList& Names, int HighIndex);
    virtual void PanesChanged(bool TrunkVisible, bool LeafVisible)
    {
        Q_UNUSED(TrunkVisible);
        Q_UNUSED(LeafVisible);
    }
    int AccountMode() const { return accountMode_; }

    void FormShow() override;

protected:
    int accountMode_ = 1;
};

}  // namespace orders
