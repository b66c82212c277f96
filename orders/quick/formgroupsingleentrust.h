#pragma once
// "多账户交易" ticket of the product single-stock desk: one security, direction, price and
// total over the products' units. The entry rules are those of the multi-account ticket; its
// grid is the products' grid, its parameters live in "MultiGroupEntr_Entr" and "确定" sends
// one entrust per unit without the overnight question.

#include "orders/desk/frmmultisingleentrust.h"

namespace orders {

class TfrmGroupSingleEntGrid;
class TfrmGroupSingleMain;

class TfrmGroupSingleEntrust : public TfrmMultiSingleEntrust {
    Q_OBJECT
public:
    TfrmGroupSingleEntrust(QWidget* owner, trendform::TFrmTrendForm* trend, TDeskPane* entrustPane, TDeskPane* instrPane,
                           TDeskPositionPane* positionPane);

    TfrmGroupSingleEntGrid* GroupGrid() const;
    void btnYesClick() override;
    void sbSetParamClick() override;

    // The four "锁定" buttons: security, direction, price type, target type. Each press writes
    // the field's state and value to the lock file, which this ticket never reads back.
    void ToggleFieldLock(QWidget* Field, QPushButton* Button);
    void ToggleActiveLock() override;
    void UnlockAllInputs() override;

protected:
    QString ParamSection() const override { return QStringLiteral("MultiGroupEntr_Entr"); }
    bool ReadsSavedLocks() const override { return false; }
};

TfrmGroupSingleEntrust* CreateGroupSingleTicket(TfrmGroupSingleMain* Window, trendform::TFrmTrendForm* TrendForm,
                                                TDeskPane* EntrustPane, TDeskPane* InstrPane,
                                                TDeskPositionPane* PositionPane);

}  // namespace orders
