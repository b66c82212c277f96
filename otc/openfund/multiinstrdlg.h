#pragma once
// The dialog that shows the check or result lines of several open-fund instructions at once
// and lets the operator tick the warnings he goes on with; beside it the day's subscription
// limit per fund account.
//
// A line is sections joined by "^", items by "|": fund|combination|message|decision|choice,
// then kind|instruction|modify index|direction|inter code|balance, then a remark. Result lines
// are fund|combination|text|instruction.

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class TKwBitBtn;
class TKwDataSet;
class TKwEdit;

class TDataGridModel;

namespace otc {

// Modes 1 and 3 inform ("确定"); 2 and 4 let the operator tick warnings and go on ("继续"),
// mode 4 with a remark and the limit re-check. False when the dialog closed with Cancel; in
// modes 2 and 4 the lines the operator goes on with are rewritten in place.
bool ShowMultiInstrResult(int Mode, const QString& Msg, QStringList* Lines, bool ShowInvestType,
                          const QString& Caption = QString(), bool Highlight = false, bool CanContinue = true);

// en_purchase_limit of the security; 0 (no limit) on any error.
double GetPurchaseLimit(const QString& InterCode);
// True when no fund account of the funds (ids joined by commas) goes over Limit with the day's
// executed subscriptions plus Balance; Accounts takes the accounts over it. An error is false.
bool CheckPurchaseLimit(const QString& FundIds, const QString& InterCode, QString& Accounts, double Limit, double Balance);
// The fund accounts of the funds at the security's issuer and TA type, each with every fund
// that shares it: ",12,15^ACCOUNT" groups joined by "|".
void GetFundAccountGroups(const QString& InterCode, const QString& FundIds, QString& Groups);

class TfrmMultiInstrDlg : public TKwForm {
    Q_OBJECT
public:
    TfrmMultiInstrDlg(int Mode, QStringList* Lines, bool ShowInvestType, bool CanContinue);

    QToolButton* spbDetail = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOk = nullptr;
    TKwBitBtn* btnGoOn = nullptr;
    QWidget* pnlRemark = nullptr;
    QLabel* lblRemark = nullptr;
    TKwEdit* edtRemark = nullptr;
    QWidget* pnlMsg = nullptr;
    QLabel* lblMsg = nullptr;
    QLabel* lbl = nullptr;
    QWidget* pnlGrid = nullptr;
    QTableView* dbgdDual = nullptr;
    TKwDataSet* kwqryDual = nullptr;
    TDataGridModel* dsDual = nullptr;

    void FormShow();
    void spbDetailClick();
    void btnGoOn1Click();
    // A tick set by the operator, as the grid's tick column takes it.
    void dbgdDualColumns4UpdateData(int Row, bool Checked);
    bool CheckSelectedPurchaseLimits();

private:
    QString Field(int Row, const char* Name) const;
    bool Ticked(int Row) const;

    int FMode;
    QStringList* FLines;
    bool FShowInvestType;
    bool FCanContinue;
};

}  // namespace otc
