#pragma once
// "银行账户": the bank accounts of one counterparty, kept in tbankaccount, added, changed and
// removed at once, one of them ticked as the instruction's counterparty account.

#include "framework/ui/forms/kwforms.h"

class QTableView;
class TBaseControl;
class TBcDictionary;
class TKwButton;
class TKwDataSet;
class TKwEdit;

class TDealGridModel;

namespace bank {

class TBankAccountEdit : public TKwForm {
    Q_OBJECT
public:
    explicit TBankAccountEdit(QWidget* Owner);
    ~TBankAccountEdit() override;

    TKwEdit *edtAccountName, *edtBankName, *edtAccountNo, *edtPayNo, *edtIntrabankNo;
    TBcDictionary* bcProvinceCode;
    TBaseControl* bcCity;
    QTableView* dbgdBankAccount;
    TKwDataSet* kwqryBankAccount;
    TDealGridModel* dsBankAccount;
    TKwButton *btnAdd, *btnModify, *btnDelete, *btnOk, *btnCancle;

    // In: the chosen account ("0" or empty none); out on OK: the ticked one or "0".
    QString SelectedSerialNo;
    QString OwnerId;
    QString AccountBusinClass = QStringLiteral("2");
    void SetEditMode(const QString& Mode);

    void LoadAccounts(const QString& Owner);
    void LockInputs();
    void kwqryBankAccountcheck_flagChange(int Row, bool Ticked);
    void btnAddClick();
    void btnModifyClick();
    void btnDeleteClick();
    void btnOkClick();
    void bcProvinceCodeChange();
    void bcCityRefresh();
    // The shown texts of the province and city codes.
    static QString ProvinceCaption(const QString& Code);
    static QString CityCaption(const QString& Code);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void setupUi();
    QString Cell(int Row, const char* Field) const;
    int RowOf(const QString& Serial) const;
    void Tick(const QString& Serial);
    void ShowTicks();
    bool CheckRequired();
    void WriteInputs();
    QString mode_ = QStringLiteral("1");
    QString ticked_;
    bool shown_ = false;
};

}  // namespace bank
