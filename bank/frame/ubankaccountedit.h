#pragma once
// "银行账户": the bank accounts of one counterparty, kept in tbankaccount, added, changed and
// removed at once, one of them ticked as the instruction's counterparty account.

#include "bank/frame/tickedrowsedit.h"

class QTableView;
class TBaseControl;
class TBcDictionary;
class TKwButton;
class TKwDataSet;
class TKwEdit;

class TDataGridModel;

namespace bank {

class TBankAccountEdit : public TTickedRowsEdit {
    Q_OBJECT
public:
    explicit TBankAccountEdit(QWidget* Owner);
    ~TBankAccountEdit() override;

    TKwEdit *edtAccountName, *edtBankName, *edtAccountNo, *edtPayNo, *edtIntrabankNo;
    TBcDictionary* bcProvinceCode;
    TBaseControl* bcCity;
    QTableView* dbgdBankAccount;
    TKwDataSet* kwqryBankAccount;
    TDataGridModel* dsBankAccount;

    // In: the chosen account ("0" or empty none); out on OK: the ticked one or "0".
    QString SelectedSerialNo;
    QString OwnerId;
    QString AccountBusinClass = QStringLiteral("2");

    void LoadAccounts(const QString& Owner);
    void LockInputs();
    void kwqryBankAccountcheck_flagChange(int Row, bool Ticked) { TickChanged(Row, Ticked); }
    void btnAddClick() override;
    void btnModifyClick() override;
    void btnDeleteClick() override;
    void btnOkClick() override;
    void bcProvinceCodeChange();
    void bcCityRefresh();
    // The shown texts of the province and city codes.
    static QString ProvinceCaption(const QString& Code);
    static QString CityCaption(const QString& Code);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void setupUi();
    void Tick(const QString& Serial) override;
    bool CheckRequired();
    void WriteInputs();
};

}  // namespace bank
