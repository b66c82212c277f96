#pragma once
// "组合委托": the combination entrust window as far as the position pane uses it until
// combination trading comes: the positions to close out in a read-only grid. It sends
// nothing.

#include "framework/ui/forms/kwforms.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TBcAsset;
class TBcFund;
class TBcDictionary;
class TKwDataSet;

namespace orders {

class TfrmCombiEntrustTrade : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmCombiEntrustTrade(QWidget* owner = nullptr);

    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcDictionary* bcInvestType;
    QPushButton* btnInvestType;
    QPushButton* btnLockFund;
    QPushButton* btnLockAsset;
    QPushButton* kwbitbtnInstEnt;
    QPushButton* btnAdd;
    QWidget* Panel4;
    QLabel* lblRecNum;
    QTableWidget* grdEntrust;
    QPushButton* btnClose;

    // One grid row per position row: account, unit, inter code, market, long/short flag,
    // usable amount, last price.
    void LoadFromPositions(TKwDataSet& Dataset);

private:
    void setupUi();
};

}  // namespace orders
