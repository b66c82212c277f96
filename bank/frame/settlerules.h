#pragma once
// The settlement rules the dealing desk applies to a dialogue offer: the counterparty's
// trader, its DVP qualification, how favourable a chosen settlement type is to the own side
// against the instruction's and the counterparty template's, what of an instruction line is
// still free, and the system's answer to an offer beyond it. The routines hold no state;
// they read the back office, the cache and ask through the shared boxes.

#include <QString>

namespace bank::dealrules {

// "1342" for a sale-side settlement, "2431" for a purchase-side one; empty when none applies.
// The leg word is "首次"/"到期" for the two repo directions.
struct TFavourOrder {
    QString Order, LegWord;
};
TFavourOrder FavourOrder(const QString& Direction, int Leg);
// The caption of an order ("有利性顺序：..."); empty for none.
QString FavourOrderCaption(const QString& Order);

// The one trader of the counterparty; "0" and an empty name when it has none or several.
void GetRivalTrader(const QString& RivalId, QString& TraderId, QString& TraderName);

// True lets the offer go on. A DVP settlement ("3") needs the counterparty's qualification at
// the custodian the custody code names ("1" 中债登, "2" 上清所); internal counterparties and an
// empty custody code pass.
bool CheckRivalDvp(const QString& InterCode, const QString& RivalId, const QString& SettleType, const QString& CustodyCode);

// True when the new settlement type may be used: it is at least as favourable to the own
// side as the instruction's and the template's default, or the user accepted it. Leg 1 the
// first settlement, 2 the due settlement of a repo.
bool CheckSettleTypeAdvantage(const QString& FundId, const QString& RivalId, const QString& Direction,
                              const QString& InstrSettleType, const QString& NewSettleType, const QString& Prefix,
                              unsigned char Leg);

// True when the quote goes beyond the instruction line, with the reason in Message; false
// when it stays within it or the line is not found.
bool CheckOverInstruction(const QString& DailyInstructionNo, const QString& IndexDailyModify, const QString& StockSerialNo,
                          const QString& BusinClass, const QString& Direction, double Amount, double Price, double Balance,
                          QString& Message);

// True when an offer beyond its instruction may go on (system parameter 10501).
bool ConfirmOverInstruction(const QString& RefusalText, const QString& QuestionText);

}  // namespace bank::dealrules
