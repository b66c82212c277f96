#pragma once
// "划款单信息": the payer and payee of a transfer slip confirmed before it is written, the payee
// picked from the accounts the slip's payee query lists.

#include "otc/settle/slippayee.h"
#include "otc/settle/transferslip.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TKwEdit;

namespace otc {

class TfmOutSelectBank : public QDialog {
    Q_OBJECT
public:
    TfmOutSelectBank(QWidget* Owner, int LastIndex, const std::vector<TFormField>& Fields, const TPayeeQuery& PayeeQuery);
    TKwEdit *edtBankName, *edtPOCount, *edtPayPayNo, *edtPayName, *edtPayID, *edtPayIntrabankAccount, *edtPayTime,
        *edtPurpose, *edtRevID, *edtRevAccountName, *edtRevOpenCount, *edtRecPayNo, *edtRevIntrabankAccount, *edtBalance,
        *edtCloseDate, *edtStockSettler;
    QComboBox* cbbRevID;
    QDateEdit* dtpSendDate;
    QPushButton *btnOk, *btnCancel;
    // Each row's label by its control, shown or hidden as the template holds its field.
    QList<QLabel*> Labels;

    void FormShow();
    void cbbRevIDChange();
    void edtRevIDValidate();
    void btnOkClick();
    // The fields with what the dialog shows put back (the table of the rows).
    void GiveBack(std::vector<TFormField>& Fields) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::vector<TFormField> Fields_;
    TPayeeQuery Query_;
    bool Shown_ = false;
    bool RowShown(int Field) const;
    bool LookUpPayee(const QString& Account);
};

// Shows the dialog modally; true on "确定" with Fields changed, false with them as they were.
bool SelectPayeeBank(std::vector<TFormField>& Fields, int LastIndex, const TPayeeQuery& PayeeQuery);

}  // namespace otc
