#pragma once
// The order book's services: what may still be entrusted ("svc_qry_balance",
// "svc_qry_amount", "svc_if_balance", "svc_if_amount") and the risk trials ("svc_risk",
// "svc_totalrisk"), computed from the day's cash, positions, open entrusts and risk rules.

#include "backoffice/core/serviceregistry.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

class BackOffice;
class Database;
class TBiz2Packer;
class TBiz2Unpacker;

void InstallOrderBookServices(BackOffice& office);
void InstallOrderRiskServices(BackOffice& office);

namespace orderbook {

// A field of a request's current row: text trimmed, or the integer.
QString Text(TBiz2Unpacker& in, const char* name);
qint64 Int(TBiz2Unpacker& in, const char* name);
// Ends the reply and answers its bytes.
QByteArray Bytes(TBiz2Packer& out);
// The back office's date and time of day as the tables keep them (yyyymmdd, hhmmss).
int Today();
int NowTime();

// Opens a packed-record request with at least one row in its first dataset (or in the named
// one, then selected); false with the caller's text when the buffer is not one.
bool OpenRecordRequest(const ServiceRequest& req, TBiz2Unpacker& in, QString& error, const char* dataset = nullptr);

// Open statuses of an entrust: what is left of it still holds cash or securities.
inline constexpr const char* kOpenStatuses = "'1','2','3','4','6','a'";

// What a unit (or a fund, with assetId 0) may still buy with, and what a combination may
// still sell today: the figures the availability services answer, for the entrust checks.
// The next value of a sequence of tarnsequence; raises when there is no such sequence.
qint64 NextSerial(Database& db, const char* name);

// The operator logged in on the calling connection, or 0 when nobody logged in on it (a
// worker's own connection of the client's background pool).
qint64 ConnectionOperator(Database& db, const ServiceRequest& req);
// A request must speak for the operator logged in on its connection, when one is.
// The operator logged in on the calling connection; before a login lands, the one the back
// office bound to the connection's workstation user (BackOffice::bindOperator); 0 none.
qint64 CallerOperator(Database& db, const ServiceRequest& req);
inline bool ForeignOperator(qint64 connectionOperator, qint64 requestOperator)
{
    return connectionOperator != 0 && requestOperator != connectionOperator;
}

// What a risk layer (a unit, or a fund) holds long of each security by inter code, their
// market value at the last price, and the layer's assets: that value and its CNY cash.
struct RiskLayerHoldings {
    QHash<QString, double> amount, value;
    double assets = 0;
};
RiskLayerHoldings MeasureRiskLayer(Database& db, bool byUnit, qint64 id);
// The most severe of the three thresholds (null ones skipped) the measured value passes in
// the rule's compare direction ("1"/"3" upward): its level 1..3 and value, or 0.
int PassedRiskLevel(const QString& compareDirection, double fact, const std::optional<double> (&valves)[3],
                    double& setValue);

double AvailableCash(Database& db, qint64 fundId, qint64 assetId, const QString& currency);
double AvailableAmount(Database& db, qint64 combiId, const QString& interCode, const QString& holder,
                       const QString& investType);

// The simulated market: "immediate", "partial" or "never" (KwError for another word).
QString MatchMode(Database& db);
void SetMatchMode(BackOffice& office, const QString& mode);
// Fills open entrusts once as the mode says; the number of deals made (and pushed).
int RunMatcher(BackOffice& office);

}  // namespace orderbook
