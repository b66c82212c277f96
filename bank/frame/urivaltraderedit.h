#pragma once
// "对手联系人维护": the contact persons (traders) of one counterparty, kept in trivaltrader,
// added, changed and removed at once, one of them ticked as the instruction's counterparty
// trader.

#include "framework/ui/forms/kwforms.h"

class QTableView;
class TKwButton;
class TKwDataSet;
class TKwEdit;

class TDealGridModel;

namespace bank {

class TRivalTraderEdit : public TKwForm {
    Q_OBJECT
public:
    explicit TRivalTraderEdit(QWidget* Owner);
    ~TRivalTraderEdit() override;

    TKwEdit *edtTraderId, *edtName, *edtPhone, *edtFax, *edtEmail, *edtMsn, *edtAddress, *edtPostcode;
    TKwButton *btnAdd, *btnOk, *btnCancle, *btnModify, *btnDelete;
    QTableView* dbgdRivalTrader;
    TKwDataSet* kwqryRivalTrader;
    TDealGridModel* dsRivalTrader;

    // Set by the caller: the counterparty, the current trader ("0" none); out on OK: the
    // chosen trader's id ("0" none) and name.
    QString RivalId;
    QString TraderId = QStringLiteral("0");
    QString TraderName;
    // "1" edit and choose, "0" view only.
    void SetEditMode(const QString& Mode);
    QString EditMode() const { return mode_; }

    void LoadTraders();
    void kwqryRivalTradercheck_flagChange(int Row, bool Ticked);
    void btnAddClick();
    void btnModifyClick();
    void btnDeleteClick();
    void btnOkClick();
    void LockInputs();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void setupUi();
    QList<TKwEdit*> Inputs() const;
    QString Cell(int Row, const char* Field) const;
    int RowOf(const QString& Id) const;
    void Tick(const QString& Id);
    void ShowTicks();
    bool Refuse(const QString& Text, TKwEdit* Focus);
    QString mode_ = QStringLiteral("1");
    QString ticked_;
    bool shown_ = false;
};

}  // namespace bank
