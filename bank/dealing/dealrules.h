#pragma once
// The rules of the interbank dealing desk that need no window: which pages an operator gets,
// the status filter of the deal list, the buttons, tabs and colours a line gives, the
// conditions built from the query dialogs' rows and the dialogs' date refusals.

#include "framework/ui/templates/templatepublic.h"

#include "framework/data/query/sqlvalue.h"

#include <QDate>
#include <QString>

namespace bank {

// What decides the desk's pages: the rights letters on menu "5910" and the parameters.
struct TBankTradeSettings {
    QString Rights;
    QString NeedCheckClasses;                     // 60037
    bool Inquiry = false;                         // 40504
    bool CreditLending = false;                   // 60382
    QString LongTerm = QStringLiteral("0");       // 60151
    QString BuyOutRepo = QStringLiteral("0");     // 60178
    QString DialogueOffer = QStringLiteral("0");  // 60724
};
struct TBankTradePages {
    bool Inquery = false, Deal = false, LongTerm = false, BuyOutRepoTrade = false, CreditLending = false;
    bool DialogueOffer = false, InstrDealInfo = true, Rival = false, CheckInquire = false;
    bool CheckBondTrade = false, CheckLongTerm = false, CheckBuyOut = false, CheckCreditLending = false;
};
TBankTradePages BankTradePages(const TBankTradeSettings& Settings);

// The deal list's status condition: DealMode "1" by the three boxes, "2" the lines with
// deals under review of the classes that need one.
QString DealStatusFilter(const QString& DealMode, const QString& BusinessKind, bool Completed, bool Cancelled, bool Modified,
                         const QString& NeedCheckClasses);

// P above T, with the tolerance of the completion figures.
bool CompletionAbove(double P, double T);

// One instruction line as the button rules read it.
struct TDealLineState {
    QString DealStatus, InstrStatus, Direction, BusinClass;
    double Complete = 0, Threshold = 0;
    int EndDate = 0, BusinessDate = 0;
    bool NeedCheck = false, CheckRowsEmpty = true, DealTabActive = false, CheckTabActive = false;
    bool DialogueOfferOn = false;
};
struct TDealButtons {
    bool RealDeal = false, Check = false, Rollback = false, DealRollBack = false, InstrDone = false;
    bool DialogueOffer = false;
};
TDealButtons DealButtonRules(const TDealLineState& Line);

struct TDealTabs {
    bool Entrust = false, Dialogue = false, Check = false;
};
TDealTabs DealTabRules(const QString& BusinClass, const QString& Direction, const QString& PledgeClasses, bool HistoryMode,
                       bool NeedCheck, bool DialogueOfferOn);

// The deal list's colour settings, "color1" to "color7" of "SECTION_DEALMGNTCOLOR".
enum TDealColour { dcNone = 0, dcBuyUndone, dcBuyPart, dcSellUndone, dcSellPart, dcDone, dcCancelled, dcModified };
TDealColour DealRowColour(const QString& InstrStatus, const QString& DealStatus, const QString& Direction);
bool CompletionBold(const QString& InstrStatus, const QString& DealStatus, double Complete, double Threshold);
// The stored colour (a number or a colour name), the default when it is neither.
QColor DealColourFromText(const QString& Text, qint64 Default);
extern const qint64 kDealColourDefaults[7];

// The advanced query's condition ("a.l_date" other than Today: history) and the summary's
// ("d.l_date"). The advanced query's values become quoted literals, as its statement is handed
// on as text; the summary's go as Binds (":v0", ":v1", ...). History is left as it was when no
// row names the date.
QString BuildAdvQueryCondition(const TConditionRows& Rows, int Today, bool& History);
QString BuildSummaryCondition(const TConditionRows& Rows, int Today, bool& History, TSqlBinds& Binds);

// The refusals of the deal list's advanced query (dates as yyyymmdd), empty to go on.
QString DealQueryDateRefusal(int Begin, int End, int Server);
// The refusals of the summary's query: deal range, settlement range, server date.
QString DealInfoQueryDateRefusal(QDate DealBegin, QDate DealEnd, QDate SettleBegin, QDate SettleEnd, QDate Server);

}  // namespace bank
