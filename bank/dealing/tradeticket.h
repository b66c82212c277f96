#pragma once
// The trade ticket "交易单" of an executed interbank deal: one row of named texts filled into
// the fund's ticket template, then shown in the print preview to print or fax. The deal window
// and the deal summary gather the deal; the values and the files are the same for both.

#include <QList>
#include <QString>

#include <memory>
#include <utility>

class QWidget;
class TKwDataSet;

namespace bank {

struct TTicketPledge {
    QString ReportCode, StockName;
    // L_MORTAGAGE_AMOUNT (face units of 100 yuan) and the ratio in percent.
    double Amount = 0, Ratio = 0;
};

struct TTicketDeal {
    QString Direction, DealNo, ReportCode, StockName, FirstSettleType, SecondSettleType;
    int Date = 0, SecondSettleDate = 0, TradeDate = 0, RepoDays = 0, SettleSpeed = 0;
    // en_balance in 万元 as the window shows it; the bond's clearing amount in yuan.
    double Balance = 0, FirstClearBalance = 0;
    double NetPrice = 0, SecondMatureYield = 0, Rate = 0;
    QString Summary, Rival, OperatorText, TraderName, Phone;
    // Between the trader's name and his telephone: two spaces on the deal window, three on the
    // summary.
    QString PhoneGap = QStringLiteral("  ");
    // The summary prints the net price on repo tickets too.
    bool NetPriceOnRepo = false;
    QList<TTicketPledge> Pledges;
};

// The ticket's field names in the order the dataset has them.
const QList<std::pair<const char*, int>>& TradeTicketFields();
// The filled values by field name; fields not listed stay empty.
QList<std::pair<QString, QString>> TradeTicketValues(const TTicketDeal& Deal);
// The one-row dataset the template filler reads.
std::unique_ptr<TKwDataSet> TradeTicketDataSet(const TTicketDeal& Deal);

// Whether the ticket of this direction is a bond trade's: the trimmed direction in "3,4".
bool IsBondTicket(const QString& Direction);

// Checks the folders and files, fills the fund's template into the document and opens the
// preview "打印预览". False when it stopped on a refusal (shown).
bool PrintTradeTicket(QWidget* Parent, const TTicketDeal& Deal, const QString& FundId);

}  // namespace bank
