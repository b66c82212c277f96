#pragma once
// The order book's services: what may still be entrusted ("svc_qry_balance",
// "svc_qry_amount", "svc_if_balance", "svc_if_amount") and the risk trials ("svc_risk",
// "svc_totalrisk"), computed from the day's cash, positions, open entrusts and risk rules.

#include <QHash>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class BackOffice;
class Database;

namespace riskmeasure {
struct Rule;
}

void InstallOrderBookServices(BackOffice& office);
void InstallOrderRiskServices(BackOffice& office);

namespace orderbook {

// Open statuses of an entrust: what is left of it still holds cash or securities.
inline constexpr const char* kOpenStatuses = "'1','2','3','4','6','a'";
// Of those, the ones the market has: reported, partly dealt, waiting for the cancel. One not
// reported yet ("1", "2", "3") cannot be dealt.
inline constexpr const char* kAtMarketStatuses = "'4','6','a'";

// One instruction line tried as a risk trial is, in the caller's transaction: what fired, each
// logged in tratiolog; operation "1" warns, "2" forbids. Only buys are tried.
struct RiskHit {
    QString operation, message;
    qint64 serialNo = 0;  // the rule's
};
// Rules, when given, keeps each company's rules read once over the lines of one call.
std::vector<RiskHit> JudgeRiskLine(Database& db, qint64 combiId, const QString& interCode, const QString& direction,
                                   const QString& investType, double amount, double price, double balance, qint64 operatorNo,
                                   std::map<qint64, std::vector<riskmeasure::Rule>>* Rules = nullptr);

// What a unit (or a fund, with assetId 0) may still buy with, and what a combination may
// still sell today: the figures the availability services answer, for the entrust checks.
double AvailableCash(Database& db, qint64 fundId, qint64 assetId, const QString& currency);
double AvailableAmount(Database& db, qint64 combiId, const QString& interCode, const QString& holder,
                       const QString& investType);

// What one send still has to use: each unit's cash and each holding read once, then lowered
// by every entrust the send places, so a ladder of a hundred entrusts sums the open entrusts
// once. Only within the caller's transaction, under the database lock.
class AvailableInSend {
public:
    double Cash(Database& db, qint64 fundId, qint64 assetId, const QString& currency);
    double Amount(Database& db, qint64 combiId, const QString& interCode, const QString& holder, const QString& investType);
    // An entrust placed: a buy holds its balance of cash, a sell its amount of the holding.
    void Placed(qint64 fundId, qint64 assetId, qint64 combiId, const QString& interCode, const QString& currency, bool buy,
                bool sell, const QString& holder, const QString& investType, double amount, double balance);

private:
    struct CashLeft {
        qint64 fundId, assetId;
        QString currency;
        double left;
    };
    struct AmountLeft {
        qint64 combiId;
        QString interCode, holder, investType;
        double left;
    };
    std::vector<CashLeft> cash_;
    std::vector<AmountLeft> amounts_;
};

// One entrust row as a send asks for it: the desk's record, or a conditional order's.
struct EntrustRow {
    qint64 operatorNo = 0, fundId = 0, assetId = 0, combiId = 0, dailyInstruction = 0, indexModify = 0;
    QString market, reportCode, direction, priceType, investType, holder, seat, launchFlag, mac, ip;
    double price = 0, amount = 0;
    double balance = 0;  // the money of a listed fund's subscription ("p")
    bool judgeCash = false, judgeSecurities = false;
    qint64 adventNo = 0, adventModify = 0;
    int date = 0, time = 0;  // of the entrust; 0: now
    qint64 autotradeNo = 0;  // the quick-trade schema of a launch flag "6" order
    QString voteType;        // a vote's "1" ordinary or "2" cumulative, else empty
    // A bulk trade ("E") agreed with a counterparty: declared as one entrust on its own line,
    // under the counterparty's seat and the engaged number, and left to its deal confirmation.
    QString businClass, rivalSeat, engagedNo;
};
// One changed entrust, as its status (1002) and waste/cancel (1008) pushes carry it.
struct EntrustChange {
    qint64 serial = 0, operatorNo = 0, dailyInstruction = 0, indexModify = 0, combiId = 0;
    QString state, launchFlag, interCode;
    double price = 0, amount = 0;
    QString direction;  // the futures withdraw push only
    qint64 assetId = 0;
    QString revokeCause, modifyFlag;  // the waste/cancel push
    qint64 autotradeNo = 0;
    QString investType;  // the futures withdraw and waste pushes
};
struct PlacedEntrust {
    qint64 serial = 0, batch = 0, report = 0;
    double amount = 0, balance = 0;
};
// The send's checks of r for its operator (filling in the unit, shareholder account and seat),
// then its entrusts written, split at the security type's cap, under batch (taken on the first
// one placed), in the caller's transaction. The refusal's text, empty when placed.
// With send, the cash and holdings checks read what the send has left.
QString PlaceEntrust(Database& db, EntrustRow& r, qint64& batch, std::vector<PlacedEntrust>& placed,
                     std::vector<EntrustChange>& changes, AvailableInSend* send = nullptr);
void PublishEntrustStatus(BackOffice& office, const std::vector<EntrustChange>& changes);
void PublishEntrustCancels(BackOffice& office, const std::vector<EntrustChange>& changes);
// The market refuses an open entrust: status "5" with the cause, the rest given back; the
// operator hears 1008, a futures entrust's unit and operator 1022. Empty, else why not.
QString RejectEntrust(BackOffice& office, qint64 serial, const QString& cause);

struct CancelledEntrust {
    int errCode = 0;
    QString errMsg;
    qint64 serial = 0, assetId = 0, dailyInstruction = 0, indexModify = 0;
    QString interCode, direction;
    double cancelAmount = 0;
};
// Cancels one open entrust of operatorNo in the caller's transaction; the outcome, and the
// change to push when it was cancelled. With ofCompany, any open entrust of an operator of
// operatorNo's company, its change kept under its owner (the urgent withdraw).
CancelledEntrust CancelEntrust(Database& db, qint64 serial, qint64 operatorNo, std::vector<EntrustChange>& changes,
                               const QString& cause = QString(), bool futuresOnly = false, bool ofCompany = false);

// The simulated market: "immediate", "partial" or "never" (KwError for another word).
QString MatchMode(Database& db);
void SetMatchMode(BackOffice& office, const QString& mode);
// Fills open entrusts once as the mode says; the number of deals made (and pushed).
int RunMatcher(BackOffice& office);

// Keeps an instruction line's figures of today and its execution statuses in step with its
// entrusts: a send adds its amount and money, a withdraw takes the cancelled part off, a fill
// adds to the dealt figures. Nothing for an entrust without an instruction.
void KeepInstructionLine(Database& db, qint64 instruction, qint64 index, qint64 combiId, const QString& interCode,
                         const QString& direction, double entrusted, double entrustBalance, double dealt,
                         double dealtBalance);

// While one lives on a thread, KeepInstructionLine notes each change of an instruction's figures
// with its issuer, deputy, trader and company; Publish then pushes them, after the transaction, as 1007
// (a send, or with MarkModify a changed entrust), 1015 (an amount given back) and 1016 (a deal)
// under "l_operator_no=" issuer, deputy and trader and "l_company_no=" company.
class InstructionFigureCollector {
public:
    InstructionFigureCollector();
    ~InstructionFigureCollector();
    InstructionFigureCollector(const InstructionFigureCollector&) = delete;
    InstructionFigureCollector& operator=(const InstructionFigureCollector&) = delete;

    struct Change {
        QString type, modifyFlag;
        qint64 instruction = 0, index = 0, combiId = 0;
        QString interCode;
        double amount = 0, balance = 0, price = 0, oldAmount = 0, oldPrice = 0;
        std::vector<qint64> operators;
        qint64 companyNo = 0;
    };
    // The last noted change is an entrust replaced: Amount at Balance now, OldAmount at OldPrice before.
    static void MarkModify(double amount, double balance, double oldAmount, double oldPrice);
    void Publish(BackOffice& office);
    std::vector<Change> changes;

private:
    InstructionFigureCollector* outer_;
};

}  // namespace orderbook
