#pragma once

// The one measure of every risk rule, shared by the trading-time trials ("svc_risk",
// "svc_totalrisk", an instruction's judged lines) and the static run ("svc_staticrisk"): a rule
// names the accounts, units or groups it measures (each alone or jointly), and its type says
// what it measures over them: A the amount held, B the cost, C the market value, D a dimension
// node's weight against its benchmark, E a composed asset class, F the day's orders, H their
// prices, I a banned holding, J the day's orders against each other, K the remaining days or modified
// duration (or the share of what they cover), L the repos in transit, N the bank deposits in
// transit. A trial measures the same with the trade added and only what the traded security
// takes part in.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class Database;

namespace riskmeasure {

struct Param {
    QString type, value, direction;
};

struct Rule {
    qint64 serial = 0;
    QString type, subtype, funds, layer, layerIds, valveType, controlType, direction, summary, fundCollect, stockCollect;
    std::optional<double> valves[3];
    QString operations[3];
    std::vector<Param> params;

    QStringList Values(const QString& paramType) const;
    QString Value(const QString& paramType, const QString& fallback = QString()) const;
};

// The company's switched-on rules whose effect range holds one of `ranges` ("12" the trials,
// "4" the static run), of the given risk types (every type when empty), most urgent first.
std::vector<Rule> LoadRules(Database& db, qint64 company, const QString& ranges, const QString& types = QString());

// An account (asset -1: all its units) or one unit.
struct Member {
    qint64 fundId = 0, assetId = -1;
};

// What one measure covers: one member, or the members a rule controls jointly.
struct Scope {
    qint64 layerId = 0;  // the account, unit or group the result is kept under
    std::vector<Member> members;
};

// The scopes a rule's level, layer ids and fund control make.
std::vector<Scope> Scopes(Database& db, const Rule& rule, qint64 company);

struct Trade {
    QString interCode;
    double amount = 0, price = 0, balance = 0;
    qint64 operatorNo = 0;            // who places it: a ban may bind only some operators
    bool buy = true;                  // its direction takes a position (a daily trading rule counts sides)
    bool adds = true;                 // it adds to what the scope holds (a futures close does not)
    qint64 fundId = 0, assetId = -1;  // where it is placed: same-direction rules tell members apart
};

struct Result {
    QString interCode;  // empty for a composed or joint item
    int level = 0;      // 1 to 3 the threshold passed, 4 a switch rule
    QString operation, message;
    double fact = 0, setValue = 0;
    qint64 unitId = 0;  // a unit of the scope that holds what was measured
};

// What the scopes of one run hold, read once: a static run measures many rules over the same
// accounts in one transaction.
class BookCache {
public:
    BookCache();
    ~BookCache();
    BookCache(const BookCache&) = delete;
    BookCache& operator=(const BookCache&) = delete;
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Measures one rule over one scope; with a trade, what the scope would hold after it and only
// the items the traded security takes part in.
std::vector<Result> Measure(Database& db, const Rule& rule, const Scope& scope, const Trade* trade = nullptr,
                            BookCache* cache = nullptr);

// The threshold a value passes, 0 for none; compare direction "1" >, "3" >=, "2" <, "4" <=.
int PassedLevel(const QString& compareDirection, double fact, const std::optional<double> (&valves)[3], double& setValue);

}  // namespace riskmeasure
