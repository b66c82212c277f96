#pragma once
// "大宗交易成交确认": the trader's bulk-trade entrusts and, below, the deals of the instruction
// of the one under the cursor. A reported entrust takes the deal agreed outside the exchange
// (the deal entry dialog, then "svc_realdeal" and its cash transfer); a deal is rolled back,
// has its cash transfer generated or is printed as the entrust's trade ticket. After an
// advanced query over past days the page only shows.

#include "orders/posttrade/deals/dealcheckpage.h"

class QDate;
class TKwDataSet;
struct RStocktype;

namespace orders {

// The amount a deal is sent with: divided by the type's multiplier when its conversion code is
// "2". False with Refusal when that multiplier is no number to divide by.
bool ConvertDealAmount(const RStocktype* Type, double& Amount, QString& Refusal);

// Which of the page's actions the rows allow.
struct TBulkDealActions {
    bool Confirm = false, Ticket = false, RollBack = false, Transfer = false;
};
TBulkDealActions BulkDealActions(const QString& EntrustStatus, bool HasEntrust, bool HasDeal, const QString& Valid,
                                 const QString& CashStatus, bool History);

class TfmBulkEntrustDeal : public TDealCheckPage {
    Q_OBJECT
public:
    explicit TfmBulkEntrustDeal(QWidget* Owner = nullptr);
    ~TfmBulkEntrustDeal() override;

    QPushButton *BtnDeal, *kwbitPrint, *btnSet, *BtnRolBack, *BtnCashStatus;
    TKwCheckBox *ckbDealed, *ckbCancel, *chkRoback;
    QWidget *pnlDeal, *pnl2;
    TKWQuery* kwqryDealinfo;
    TDataGridModel* dsDealInfo;
    QTableView* dbgrdhInfo;
    QString PageKind = QStringLiteral("1");

    void RefreshList() override { QueryEntrusts(); }
    QString ListSql() const override;
    QString DealSql(const QString& Date, const QString& InstructionNo) const;
    void QueryEntrusts();
    void QueryDeals(const QString& Date, const QString& InstructionNo);

    void BtnDealClick();
    void BtnRolBackClick();
    void BtnCashStatusClick();
    void kwbitPrintClick();
    void btnSetClick();
    void dsDealInfoDataChange();
    void actShowSQLExecuteBoth();

    int DealRow() const;
    QString DealText(int Row, const char* Field) const;
    // The ticket's one row from the current entrust and deal rows; the server's date as Today.
    void FillTicketRow(TKwDataSet& Ticket, const QDate& Today) const;

protected:
    int ShowConditionDialog(TConditionPacket& Rows, QString& Combis, bool& History) override;
    void dsApplyExeInfoDataChange() override;
    void showEvent(QShowEvent* Event) override;

private:
    void FormCreate();
    void Retitle();
    QString dealKey_;
};

}  // namespace orders
