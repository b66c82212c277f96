#pragma once
// "指令修改": one multi-security instruction's rows with their price and amount to change, rows
// without entrusts to leave out, and one trader and end date for the whole; "试算风险" tries the
// change against the risk rules and "确定" sends it through the order services' modify.

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/kwforms.h"
#include "orders/combi/frmmultiassetscombi.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTableView;
class TBcTradeOp;
class TKwDateTimePicker;
class TKWQuery;
class TPanel;

namespace instructions {

// A row's balance at its price, its initial price standing in for a price of 0; bonds that
// trade with interest add it per unit.
double CalcRowBalance(const QString& ClassCode, const QString& InterCode, double Amount, double Price, double InitialPrice);

class TfrmMultiInstrModify : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmMultiInstrModify(QWidget* owner = nullptr);

    TPanel* PnlMain;
    TPanel* pnlBtn;
    QTableView* dbgdStocks;
    TKWQuery* kwqryInstrStocks;
    TDataGridModel* dsInstrStocks;
    QLabel* lblOpNo;
    TBcTradeOp* BcTradeOp1;
    QLabel* lbl1;
    TKwDateTimePicker* kwEndDate;
    QPushButton* btnRiskCheck;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void SetCallerTag(int Tag) { callerTag_ = Tag; }
    void SetInstructionNo(const QString& Text) { instructionNo_ = Text; }
    const QString& InstructionNo() const { return instructionNo_; }
    void SetModifyIndex(const QString& Text) { modifyIndex_ = Text; }
    void SetModifyReason(const QString& Text) { modifyReason_ = Text; }
    QString InstrTrader;
    QString InstrDealStatus;
    // Raised after a real send went through: kind "5", the head with the new index.
    orders::TInstructionIssuedEvent OnInstrModified;

    void QueryInstrStocks();
    const QString& Noun() const { return noun_; }

    // The cells' entries on the current row; false when refused (the message shown) or
    // ignored. A negative number changes nothing.
    bool SetAmountText(int Row, const QString& Text);
    bool SetPriceText(int Row, const QString& Text);
    bool SetCheckText(int Row, const QString& Text);

    void btnOkClick();
    void btnRiskCheckClick();
    bool RunRiskTrial();
    bool CheckModifyRows();
    bool SendModify(bool Trial);
    bool CheckAvailability();

    bool NextDay() const { return nextDay_; }
    int DefaultEndDate() const { return defaultEndDate_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void FormCreate();
    void FormShow();
    void ApplyTitles();
    void SetStocksTexts();
    bool priceReadOnly_ = false;  // the price kept as it is: the instruction is fully dealt
    void AmountChanged(double Old);
    void PriceChanged();
    bool RowWithAmount() const;
    QString FieldText(const char* Name) const;
    double FieldFloat(const char* Name) const;
    void AddShortfallRow(QStringList& List, const QString& Text) const;
    QString FundText(int FundId) const;
    QString AssetText(int AssetId) const;

    int callerTag_ = 0;
    QString instructionNo_, modifyIndex_, modifyReason_;
    QString noun_ = QStringLiteral("指令");
    int businessDate_ = 0, defaultEndDate_ = 0;
    bool nextDay_ = false, shown_ = false;
    QString judgeBalance_ = QStringLiteral("1"), judgeAmount_ = QStringLiteral("1");
};

// The management desk's way into the window for an instruction not of type "1".
void ModifyMultiInstruction(int No, int Index, const QString& Reason, const QString& Trader, const QString& DealStatus,
                            int EndDate, const orders::TInstructionIssuedEvent& OnModified);

}  // namespace instructions
