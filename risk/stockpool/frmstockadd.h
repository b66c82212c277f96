#pragma once
// "增加股票": the quick add of one security with a memo to the desk's selected pool. The
// dialog stays open for the next security until it is cancelled.

#include "framework/ui/forms/kwforms.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TBcStockCode;

namespace risk {

class TfrmStockPool;

// The memo box of the member dialogs: a quote is refused with "不能输入引号！", Enter moves
// to Ok.
void ApplyMemoRules(QLineEdit* Memo, QPushButton* Ok);
// The weight box: a number from 0 to 100 with 6 decimals; leaving it with anything else
// sets "0".
void ApplyWeightRules(QLineEdit* Weight);

class TFrmStockAdd : public TKwForm {
    Q_OBJECT
public:
    explicit TFrmStockAdd(QWidget* parent = nullptr);

    // The host the security goes to: the pool desk, or the dimension window through
    // AddToDimension (the security's code, memo, inter code and weight text).
    TfrmStockPool* PoolDesk = nullptr;
    std::function<void(const QString& StockCode, const QString& Memo, const QString& InterCode, const QString& Weight)>
        AddToDimension;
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
