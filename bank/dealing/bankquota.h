#pragma once
// The credit limits the company and its funds grant to interbank counterparties for one
// business class: each limit with what is left of it and its expiry. The credit-lending deal
// dialog embeds it and reads the available limit of its current row.

#include <QString>
#include <QWidget>

class QCheckBox;
class QTableView;
class TKwDataSet;

class TDataGridModel;

namespace bank {

// The frame's query: the available columns of deals ("1") or of deals and undealt
// instructions too; a fund of 0 or a counterparty left empty filters nothing.
struct TBankQuotaFilter {
    QString BusinClass, DealFlag = QStringLiteral("0"), TradeRival;
    int FundId = 0;
    bool ByFund = true, ByRival = true;
};
QString BankQuotaSql(const TBankQuotaFilter& Filter);
// A limit with an expiry (yyyymmdd above 0) before the business date has run out.
bool QuotaExpired(int CreditLimit, int BusinessDate);
// The shown texts of the frame's fields, by field name (upper case); the value as stored.
QString BankQuotaText(const QString& Field, const QString& Value);

class TfmBankQuota : public QWidget {
    Q_OBJECT
public:
    explicit TfmBankQuota(QWidget* Parent);

    // Stores the class, clears the counterparty and leaves the deal flag "0".
    void SetQuotaBusinessClass(const QString& BusinClass);
    // Re-reads the limits and returns to the row that was current.
    void RefreshQuotas();
    // The available limit in 亿元 of the current row for a direction ("5" borrowing, "6"
    // lending); false without a row.
    bool CurrentAvailable(const QString& Direction, double& Available) const;
    int RowCount() const;

    QString DealFlag = QStringLiteral("0"), TradeRival;
    int FundId = 0;

    TKwDataSet* kwqryBankQuota;
    TDataGridModel* dsBankQuota;
    QTableView* dbgrBankQuota;
    QCheckBox *chkFundId, *chkTradeRival;

private:
    void chkFundIdClick();
    QString Raw(int Row, const char* Field) const;
    QString businClass_;
};

}  // namespace bank
