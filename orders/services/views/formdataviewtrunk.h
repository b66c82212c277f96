#pragma once
// The summary view of a store window: one row per group; its row changes drive the leaf.

#include "orders/services/views/formqueryclientdatabase.h"

namespace orders {

class TfrmDataViewLeaf;

class TfrmDataViewTrunk : public TfrmQueryClientDataBase {
    Q_OBJECT
public:
    explicit TfrmDataViewTrunk(QWidget* root, const TBaseQueryInitInfo* info = nullptr);

    virtual void TrunkRowChanged(TKwDataSet* DataSet) { Q_UNUSED(DataSet); }
    virtual void AfterTrunkLoad() { }
    virtual void SetLeafView(TfrmDataViewLeaf* Leaf) { leaf_ = Leaf; }
    virtual void PanesChanged(bool TrunkVisible, bool LeafVisible)
    {
        Q_UNUSED(TrunkVisible);
        Q_UNUSED(LeafVisible);
    }
    void SetViewMode(int Mode) { viewMode_ = Mode; }
    int ViewMode() const { return viewMode_; }
    TfrmDataViewLeaf* LeafView() const { return leaf_; }

    void cdsMainAfterScroll();

protected:
    TfrmDataViewLeaf* leaf_ = nullptr;
    int viewMode_ = 1;
};

}  // namespace orders
