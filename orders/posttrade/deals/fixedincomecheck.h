#pragma once
// The fixed-income window's check page: in mode "1" ("成交查询") the trader's deals, traced back
// ("回溯") or printed as a trade ticket ("打印交易单"); in mode "2" ("固定收益成交确认复核") the
// review records of the fixed-income confirmations waiting for a reviewer. The bulk-trade
// window hosts the same review list for its class "E". Its boxes and refresh interval are kept
// per operator, class and mode.

#include "orders/posttrade/deals/dealcheckpage.h"

class QDate;
class TKwDataSet;

namespace orders {

class TFixedIncomeCheckForm : public TDealCheckPage {
    Q_OBJECT
public:
    TFixedIncomeCheckForm(QWidget* Owner, const QString& Mode, const QString& Class = QStringLiteral("I"));
    ~TFixedIncomeCheckForm() override;

    QPushButton *KwBitSet, *kwbitPrint;
    TKwCheckBox *chkCheck, *ckbDealed, *chkFail, *chkCancel;
    const QString BusinClass;  // "I", or "E" for the bulk-trade review list
    QString AmountUnit = QStringLiteral("0");
    bool Restoring = false;

    QString SettingsSection() const
    {
        return (BusinClass == QLatin1String("E") ? QStringLiteral("BulkTradeCheck_") : QStringLiteral("FixedIncomeCheck_")) +
               Mode;
    }
    void RefreshList() override;
    QString ListSql() const override;
    void btnBackClick();
    void kwbitPrintClick();
    void KwBitSetClick();
    void btnCheckClick();
    // The box after a pass: the booked deal's cash transfer run, its problems appended.
    QString PassedReviewText(int Row) const;
    // The ticket's one row, from the current row; the server's date as Today.
    void FillTicketRow(TKwDataSet& Ticket, const QDate& Today) const;

protected:
    QString CombiColumn() const override;
    int ShowConditionDialog(TConditionPacket& Rows, QString& Combis, bool& History) override;
    void dsApplyExeInfoDataChange() override;

private:
    void FormCreate();
    void SetColumns();
    void RetitleAmount();
};

}  // namespace orders
