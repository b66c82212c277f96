#pragma once
// "增加股票": the quick add of one security with a memo to the desk's selected pool. The
// dialog stays open for the next security until it is cancelled.

#include "framework/ui/forms/kwforms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TBcStockCode;

namespace risk {

class TfrmDimDefine;
class TfrmStockPool;

class TFrmStockAdd : public TKwForm {
    Q_OBJECT
public:
    explicit TFrmStockAdd(QWidget* parent = nullptr);

    // The host the security goes to.
    TfrmStockPool* PoolDesk = nullptr;
    TfrmDimDefine* DimDesk = nullptr;
    // The dimension host shows the weight (a percentage) when its class weighs securities.
    void SetWeightShown(bool Shown);

    TBcStockCode* fmStockCode;
    QLineEdit* edtMemo;
    QLabel* lblWeight;
    QLineEdit* edtWeight;
    QLabel* lblPercent;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
};

}  // namespace risk
