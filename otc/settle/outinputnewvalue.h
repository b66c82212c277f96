#pragma once
// "分红拆分修正": the settler confirms or corrects the value of a settlement that is only known
// when the money or the securities arrive (kind 0 an amount to check, 1 an open-fund dividend,
// 2 a split, 3 a redemption or interest, 4 a deposit with an optional penalty-interest current).

#include "framework/ui/forms/kwforms.h"
#include "otc/settle/settlerun.h"

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class TKwDateTimePicker;
class TKwEdit;

namespace otc {

struct TOutInputNewValue {
    QString Price;
    int TradeDate = 0;
    QString Amount;
    QString NewPrice;
    int NewTradeDate = 0;
    QString NewAmount;
};

// Decimals of a share edit from the text form of the share unit: its digits after the point,
// 2 when it has none.
int ShareDecimals(const QString& ShareUnit);

class TfmOutInputNewValue : public TKwForm {
    Q_OBJECT
public:
    TfmOutInputNewValue(QWidget* Owner, const QString& InterCode, int Kind, const QString& Header, const QString& Caption,
                        const QString& ValueText, const TOutInputNewValue& Values, const QString& BusinFlag,
                        const QString& PenaltyFlag, const QString& PenaltyAmount, const QString& DividentSet);

    const QString InterCode;
    const int Kind;
    TOutInputNewValue Values;
    QString BusinFlag, PenaltyFlag, PenaltyAmount, NewValue, DividentSet;
    double ReinvestPrice = 0;

    QLabel* lblDetail;
    QWidget *pnl1, *pnl2, *pnl4, *pnlTA, *pnlBonus;
    QLabel *lbl1, *lbl2, *lblTradeDate2, *lblTradeDate, *lblPrice, *lblTABonus, *lbl3, *lbl4, *Label1, *Label2, *lbl8,
        *lblTradeDate4, *txtYuan, *txt1, *txt3, *txt4, *txtPriceUnit, *txtTABonusUnit, *StaticText1, *StaticText2,
        *StaticText3;
    TKwEdit *edtOldNetBalance, *edtNewNetBalance, *edtPrice, *edtTABonus, *edtOldBonus, *edtNewBonus, *edtOldSettleBalance,
        *edtNewSettleBalance, *edtFxBalance;
    TKwDateTimePicker *dtpTradeDate, *dtpTradeDate2, *dtpTradeDate4;
    QComboBox *cbbBonusType, *cboPunishFlag;
    QToolButton* btnTo;
    QPushButton *btnOk, *btnCancel;

    void FormShow();
    void btnOkClick();
    void cbbBonusTypeChange();
    void btnToClick();
    bool edtFxBalanceValidate();
    bool ValidateTradeDate(TKwDateTimePicker* Picker);
    void ResetPrice();
    void RecomputeConfirmed();

private:
    void BuildControls();
    QString ValueText;
    bool Reinvesting() const;
};

// Shows the dialog modally; on "确定" copies back the new value, the bonus type, the penalty
// flag and amount ("-1" when none) and the record, and answers true.
bool ShowValueCorrection(const QString& InterCode, int Kind, QString& NewValue, const QString& Header,
                         const QString& Caption, const QString& ValueText, TOutInputNewValue& Values, QString& BusinFlag,
                         QString& PenaltyAmount, QString& PenaltyFlag, const QString& DividentSet);

// What the corrected values of a kind make of the values a settlement sends.
void ApplyCorrection(int Kind, int ListedFlag, const QString& NewValue, const TOutInputNewValue& Values,
                     const QString& BonusFlag, const QString& PenaltyFlag, const QString& PenaltyAmount, TSendValues& Send);

// The correction of a record before its settlement; false when the settler cancelled.
bool CorrectSettleValues(const TSettleRecord& Row, int Kind, const QString& DividentSet, TSendValues& Send,
                         QString& BonusFlag);

}  // namespace otc
