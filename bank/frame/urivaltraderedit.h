#pragma once
// "对手联系人维护": the contact persons (traders) of one counterparty, kept in trivaltrader,
// added, changed and removed at once, one of them ticked as the instruction's counterparty
// trader.

#include "bank/frame/tickedrowsedit.h"

class QTableView;
class TKwButton;
class TKwDataSet;
class TKwEdit;

class TDataGridModel;

namespace bank {

class TRivalTraderEdit : public TTickedRowsEdit {
    Q_OBJECT
public:
    explicit TRivalTraderEdit(QWidget* Owner);
    ~TRivalTraderEdit() override;

    TKwEdit *edtTraderId, *edtName, *edtPhone, *edtFax, *edtEmail, *edtMsn, *edtAddress, *edtPostcode;
    QTableView* dbgdRivalTrader;
    TKwDataSet* kwqryRivalTrader;
    TDataGridModel* dsRivalTrader;

    // Set by the caller: the counterparty, the current trader ("0" none); out on OK: the
    // chosen trader's id ("0" none) and name.
    QString RivalId;
    QString TraderId = QStringLiteral("0");
    QString TraderName;

    void LoadTraders();
    void kwqryRivalTradercheck_flagChange(int Row, bool Ticked) { TickChanged(Row, Ticked); }
    void btnAddClick() override;
    void btnModifyClick() override;
    void btnDeleteClick() override;
    void btnOkClick() override;
    void LockInputs();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void setupUi();
    QList<TKwEdit*> Inputs() const;
    void Tick(const QString& Id) override;
    bool Refuse(const QString& Text, TKwEdit* Focus);
};

// The id of the counterparty's trader of that name (a name is unique only within its
// counterparty); empty without one.
QString RivalTraderIdOf(int RivalNo, const QString& TraderName);

}  // namespace bank
