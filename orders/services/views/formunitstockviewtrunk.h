#pragma once
// The position view's trunk: kept hidden, the leaf does the work.

#include "orders/services/views/formdataviewtrunk.h"

namespace orders {

class TfrmUnitStockViewTrunk : public TfrmDataViewTrunk {
    Q_OBJECT
public:
    explicit TfrmUnitStockViewTrunk(QWidget* root, const TBaseQueryInitInfo* info = nullptr);
    ~TfrmUnitStockViewTrunk() override;
    QString LogName() const { return logName_; }

private:
    QString logName_;
};

}  // namespace orders
