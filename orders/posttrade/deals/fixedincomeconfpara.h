#pragma once
// "固定收益成交确认参数设置": whether the confirmation shows its amounts in "张" ("0") or in
// "手" ("1"), kept per operator as "FixedIncomeConfirm"/"AmountUnitShow" and written on OK only.

#include "framework/ui/forms/kwforms.h"

class QPushButton;
class QRadioButton;

namespace orders {

class TfmFixedIncomeConfPara : public TKwForm {
    Q_OBJECT
public:
    TfmFixedIncomeConfPara(int Mode, const QString& Text, QWidget* Parent = nullptr);

    QRadioButton *CommonAmount, *ParAmount;
    QPushButton *btnOK, *btnCancel;
    const int Mode;
    const QString Text;
    QString Unit = QStringLiteral("0");

    void CommonAmountClick();
    void ParAmountClick();

protected:
    void showEvent(QShowEvent* Event) override;
};

// True on OK, with the value stored and handed back in Unit.
bool ShowFixedIncomeConfPara(QString& Unit, int Mode);

}  // namespace orders
