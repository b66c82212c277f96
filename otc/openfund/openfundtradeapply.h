#pragma once
// "开放式基金执行": the open-fund instructions approved and dispensed to the desk that the
// operator's rights cover, with the fund company and the funds involved beside the list and
// the buttons each row allows.

#include "framework/ui/forms/kwforms.h"

#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TKWQuery;

namespace bank {
class TDealGridModel;
}

namespace otc {

class TOpenFundTradeApplyForm : public TKwForm {
    Q_OBJECT
public:
    explicit TOpenFundTradeApplyForm(QWidget* Owner = nullptr);
    ~TOpenFundTradeApplyForm() override;

    QPushButton *btnQuery, *btnRefresh, *btnPrintPreview, *btnExport, *kwbtbtnParam, *kwbtbtnOk, *kwbtnBK, *Button1;
    QPushButton *btnCashTransfer, *kwbtnAjunct, *kwbtbtnReason, *kwbtnGXCashLinked;
    QCheckBox *chkListEntrustCompleted, *chkShowModified, *chkShowCancel;
    QTableView* dbgrdhInstr;
    TKWQuery* kwqryInstr;
    bank::TDealGridModel* dsInstr;
    QGroupBox *grpIssuer, *grp1, *grpFundInfo;
    QLineEdit *edtIssuerName, *edtLinkman, *edtPhone, *edtFax;
    // The invested fund's and the switched-in fund's facts: fee, redeem days, net value,
    // units held, account name, trade account, investment class, risk country.
    QLineEdit* edtFund[8];
    QLineEdit* edtInFund[8];
    QAction *actshowsql, *actf5;

    QString FCondition = QStringLiteral(" 1 = 1 ");
    bool FHistory = false, FCashTransfer = false, FChannels = false;
    QString FInnerSql;

    void QueryInstructions();
    // The statement of the list: the inner one with the cash columns, the rights and status
    // conditions, wrapped and ordered.
    QString InstructionSql() const;
    void dsInstrDataChange();
    std::optional<QString> InstrText(int Row, const QString& Field, const QString& Value) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void ShowDetails(int Row);
    void LayoutColumns();
    bool layoutRestored_ = false;
};

}  // namespace otc
