/*
 * Measures what accounts and units hold or trade against stored risk rules and returns the
 * breaches. LoadRules reads a company's active rules, Scopes resolves a rule into the sets of
 * accounts or units it is judged on, and Measure handles one rule on one scope. Measure loads a
 * Book of the holdings, adds a trial trade if given, and passes both to the routine for the rule's
 * type. Most figures go through Judge, which compares them with the rule's valves; bans and
 * opposite trades write results directly. Without a trade the standing state is judged, with one
 * what the trade touches.
 */
#include "backoffice/services/risk/riskmeasure.h"

#include "backoffice/core/database.h"
#include "backoffice/core/servicekit.h"

#include <QDate>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>

namespace riskmeasure {

// Values come in the order LoadRules read them, sorted as text. A blank row is kept as an empty
// string, so a type with a single blank row gives a list of one, which the callers' isEmpty()
// tests do not take for "none named".
QStringList Rule::Values(const QString& paramType) const
{
    QStringList out;
    for (const Param& p : params)
        if (p.type == paramType)
            out << p.value.trimmed();
    return out;
}

// Takes the first value that is not blank. If a rule has several rows of the type, the text order
// of LoadRules decides, where "10" comes before "9". The fallback serves a missing row and a blank
// one alike.
QString Rule::Value(const QString& paramType, const QString& fallback) const
{
    for (const Param& p : params)
        if (p.type == paramType && !p.value.trimmed().isEmpty())
            return p.value.trimmed();
    return fallback;
}

// Here ranges is a set of characters of which one must occur in the rule's effect range: "23"
// takes a rule marked "13" and leaves one marked "1". Empty ranges take no rule, while empty types
// take every type. The rules come out with the highest level first, then by number.
std::vector<Rule> LoadRules(Database& db, qint64 company, const QString& ranges, const QString& types)
{
    std::vector<Rule> rules;
    Statement r = db.prepare(QStringLiteral(
        "select l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type, c_control_type, "
        "c_compare_direction, vc_summary, c_fund_collect, c_stock_collect, en_valve1, en_valve2, en_valve3, "
        "c_valve1_operation, c_valve2_operation, c_valve3_operation, vc_effect_range from triskcontrol "
        "where c_switch = '1' and l_company_no = ?1 order by l_level desc, l_serial_no"));
    r.bind(1, company);
    while (r.step()) {
        const QString range = r.text(18), type = r.text(1);
        if (std::none_of(ranges.begin(), ranges.end(), [&range](QChar c) { return range.contains(c); }))
            continue;
        // A type must be exactly one character, because Measure picks the routine by the first
        // character alone.
        if (type.size() != 1 || (!types.isEmpty() && !types.contains(type)))
            continue;
        Rule x;
        x.serial = r.integer(0);
        x.type = type;
        x.subtype = r.text(2);
        x.funds = r.text(3).trimmed();
        x.layer = r.text(4).trimmed();
        x.layerIds = r.text(5).trimmed();
        x.valveType = r.text(6);
        x.controlType = r.text(7).trimmed();
        x.direction = r.text(8);
        x.summary = r.text(9);
        x.fundCollect = r.text(10);
        x.stockCollect = r.text(11);
        for (int k = 0; k < 3; ++k) {
            // A valve that is null in the table stays unset and PassedLevel skips it. Read as 0 it
            // would become a limit that any positive fact exceeds.
            if (!r.isNull(12 + k))
                x.valves[k] = r.real(12 + k);
            x.operations[k] = r.text(15 + k);
        }
        rules.push_back(std::move(x));
    }
    Statement p = db.prepareCached(QStringLiteral("select c_param_type, vc_param_value, c_param_direction from "
                                                  "triskcontrolparam where l_serial_no = ?1 order by c_param_type, "
                                                  "vc_param_value"));
    // The parameters follow in a second pass, with one statement reset and bound anew for each
    // rule number. Without the reset the statement would still stand at the end of the previous
    // rule's rows.
    for (Rule& x : rules) {
        p.reset();
        p.bind(1, x.serial);
        while (p.step())
            x.params.push_back({p.text(0).trimmed(), p.text(1), p.text(2).trimmed()});
    }
    return rules;
}

// Returns the highest valve passed, 1 to 3, or 0 for none, and puts that valve's value in
// setValue. With direction "1", valves 5, 8 and 10 and a fact of 9, the first two are passed: the
// result is 2 and setValue 8. A fact of exactly 10 still gives 2 under "1" but 3 under "3". On 0
// setValue is left untouched.
int PassedLevel(const QString& compareDirection, double fact, const std::optional<double> (&valves)[3], double& setValue)
{
    // An empty direction counts as "1", and an unknown one ends in the same comparison, fact > v.
    const QChar d = compareDirection.isEmpty() ? QLatin1Char('1') : compareDirection.at(0);
    int level = 0;
    for (int k = 0; k < 3; ++k) {
        if (!valves[k])
            continue;
        const double v = *valves[k];
        const bool passed = d == QLatin1Char('2')   ? fact < v
                            : d == QLatin1Char('3') ? fact >= v
                            : d == QLatin1Char('4') ? fact <= v
                                                    : fact > v;
        // The loop goes on after a valve that is not passed, so a higher one can still set the
        // level, and each passed valve overwrites the one before.
        if (passed) {
            level = k + 1;
            setValue = v;
        }
    }
    return level;
}

namespace {

QString Num(double v)
{
    // Whole numbers print without decimals and others with four: 12 gives "12", 0.12346 gives
    // "0.1235".
    return QString::number(v, 'f', v == qint64(v) ? 0 : 4);
}

// Reads a list of numbers in its own order, leaving out repeats and items that are not numbers:
// "7, 9,x,7" gives 7 and 9.
std::vector<qint64> Ids(const QString& list)
{
    std::vector<qint64> out;
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = item.trimmed().toLongLong(&ok);
        if (ok && std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    }
    return out;
}

// An empty list and one with "-1" among its items both mean everything, so "12,-1" is no narrower
// than "-1".
bool AllOf(const QString& list)
{
    return list.isEmpty() || list.split(QLatin1Char(',')).contains(QStringLiteral("-1"));
}

// Runs a cached query with its arguments in order and keeps the first column of each row.
std::vector<qint64> Column(Database& db, const QString& sql, const QVariantList& args)
{
    std::vector<qint64> out;
    Statement s = db.prepareCached(sql);
    s.bindAll(args);
    while (s.step())
        out.push_back(s.integer(0));
    return out;
}

// The accounts an account list names: "-1" all of the company, "-t" those of account type t.
std::vector<qint64> Funds(Database& db, const QString& list, qint64 company)
{
    if (AllOf(list))
        return Column(db, QStringLiteral("select l_fund_id from tfundinfo where l_company_no = ?1 order by l_fund_id"),
                      {company});
    // A list can mix both forms: "12,-3" gives account 12, then the company's accounts of type 3.
    // If 12 is itself of type 3 it is kept once, at its first place. "-1" does not get this far,
    // as AllOf has caught it.
    std::vector<qint64> out;
    for (const QString& raw : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString item = raw.trimmed();
        std::vector<qint64> some;
        if (item.startsWith(QLatin1Char('-')))
            some = Column(db,
                          QStringLiteral("select l_fund_id from tfundinfo where l_company_no = ?1 and c_fund_type = ?2 "
                                         "order by l_fund_id"),
                          {company, item.mid(1)});
        else if (bool ok = false; item.toLongLong(&ok), ok)
            some.push_back(item.toLongLong());
        // Accounts that two items name would otherwise be counted twice in a joint scope.
        for (qint64 f : some)
            if (std::find(out.begin(), out.end(), f) == out.end())
                out.push_back(f);
    }
    return out;
}

qint64 FundOfUnit(Database& db, qint64 unit)
{
    return db.scalar(QStringLiteral("select l_fund_id from tasset where l_asset_id = ?"), {unit}).toLongLong();
}

// One scope per member, or one of them all when the rule controls them jointly.
void Split(const Rule& rule, qint64 jointId, const std::vector<Member>& members, bool byUnit, std::vector<Scope>& out)
{
    // Nobody to watch means no scope at all, so such a rule is not judged on an empty book, where
    // a "less than" valve would be passed at once.
    if (members.empty())
        return;
    if (rule.fundCollect == QLatin1String("1")) {
        out.push_back({jointId, members});
        return;
    }
    // For accounts 3 and 5 a joint rule gives one scope of both under jointId, any other rule two
    // scopes with ids 3 and 5. By units the scope's id is the unit's, if the member has one.
    for (const Member& m : members)
        out.push_back({byUnit && m.assetId > 0 ? m.assetId : m.fundId, {m}});
}

}  // namespace

// Resolves the rule's layer to members and lets Split form the scopes. Layers "1" and "7" give
// whole accounts, "2" units, and any other layer is looked up as an account group type. A member's
// assetId of -1 stands for the whole account, which the queries test for as "?2 = -1".
std::vector<Scope> Scopes(Database& db, const Rule& rule, qint64 company)
{
    std::vector<Scope> out;
    std::vector<Member> members;
    if (rule.layer == QLatin1String("1") || rule.layer == QLatin1String("7")) {
        // Layer "7" lists account types, which are rewritten into the form Funds reads: "2,3"
        // becomes "-2,-3". An existing "-1" stays as it is and still means all.
        const QString list = rule.layer == QLatin1String("7")
                                 ? [&rule] {
                                       QStringList types;
                                       for (const QString& t : rule.layerIds.split(QLatin1Char(','), Qt::SkipEmptyParts))
                                           types << (t.trimmed() == QLatin1String("-1") ? t.trimmed()
                                                                                        : QLatin1Char('-') + t.trimmed());
                                       return types.join(QLatin1Char(','));
                                   }()
                                 : rule.funds;
        for (qint64 f : Funds(db, list, company))
            members.push_back({f, -1});
        // A joint scope of accounts goes by the number of its first account; the guard keeps
        // front() from being called on an empty list.
        Split(rule, members.empty() ? 0 : members.front().fundId, members, false, out);
    } else if (rule.layer == QLatin1String("2")) {
        std::vector<qint64> units;
        // With all units meant, the rule's accounts are expanded into their units. A list of units
        // is taken as it stands and the account list is not consulted.
        if (AllOf(rule.layerIds)) {
            for (qint64 f : Funds(db, rule.funds, company))
                for (qint64 a : Column(db,
                                       QStringLiteral("select l_asset_id from tasset where l_fund_id = ?1 "
                                                      "order by l_asset_id"),
                                       {f}))
                    units.push_back(a);
        } else {
            units = Ids(rule.layerIds);
        }
        for (qint64 a : units)
            members.push_back({FundOfUnit(db, a), a});
        Split(rule, units.empty() ? 0 : units.front(), members, true, out);
    } else {
        // An account-group level: its members are the groups' accounts or units.
        Statement t = db.prepareCached(
            QStringLiteral("select c_layer, c_group_type from taccountgrouptype where c_risk_layer = ?1"));
        t.bind(1, rule.layer);
        // A layer that no group type uses gives no scopes, so the rule yields no results.
        if (!t.step())
            return out;
        const bool byUnit = t.text(0) == QLatin1String("2");
        const QString groupType = t.text(1);
        const std::vector<qint64> groups = AllOf(rule.layerIds)
                                               ? Column(db,
                                                        QStringLiteral(
                                                            "select l_group_id from taccountgroup where c_group_type = ?1 "
                                                            "and l_company_no = ?2 order by l_group_id"),
                                                        {groupType, company})
                                               : Ids(rule.layerIds);
        for (qint64 g : groups) {
            std::vector<Member> of;
            Statement m = db.prepareCached(QStringLiteral("select l_fund_id, l_asset_id from TGroupFundCombi where "
                                                          "L_GROUP_ID = ?1 order by l_fund_id, l_asset_id"));
            m.bind(1, g);
            while (m.step()) {
                // When groups are kept by account, rows for two units of one account both become
                // that account with -1. The check below keeps the first, or the account's holdings
                // would be added twice to the group's book.
                const Member x{m.integer(0), byUnit && m.integer(1) > 0 ? m.integer(1) : -1};
                if (std::none_of(of.begin(), of.end(),
                                 [&x](const Member& y) { return y.fundId == x.fundId && y.assetId == x.assetId; }))
                    of.push_back(x);
            }
            // Splitting inside the loop keeps groups apart: a joint rule gives one scope per group
            // under the group's number, and an account in two groups is judged in each.
            Split(rule, g, of, byUnit, out);
        }
    }
    return out;
}

namespace {

// The figures of one security, summed over the members, units and investment types of a scope. The
// numbers default to zero, which the measuring routines rely on: held.value(code) of a security
// that is not held gives an empty Held that adds nothing.
struct Held {
    double amount = 0, circulating = 0, value = 0, closeValue = 0, cost = 0, price = 0, close = 0, shares = 0,
           circulatingShares = 0;
    QString stockType, assetClass, market;
    int repoDays = 0;
    QSet<QString> investTypes;
    QHash<qint64, double> unitValue;  // what each unit holds of it
};

// What a scope holds (long positions), its cash in yuan and its units.
struct Book {
    QHash<QString, Held> held;
    QHash<QString, double> shortAmount;  // what is held short, by security: a position type of its own
    QStringList codes;                   // in code order
    double positions = 0, closePositions = 0, cash = 0;
    std::vector<qint64> units, funds;

    // Cash is the same in both forms; what changes is whether the positions are taken at the
    // latest price or at the previous close.
    double Assets(bool close = false) const { return (close ? closePositions : positions) + cash; }
};

// Copies the security's master data into h. A code without a row leaves h as it was, so its price
// stays 0 and its holding is worth 0.
void FillSecurity(Database& db, const QString& code, Held& h)
{
    Statement s = db.prepareCached(QStringLiteral("select c_stock_type, c_asset_class, c_market_no, "
                                                  "coalesce(en_last_price, 0), coalesce(en_yesterday_close_price, 0), "
                                                  "coalesce(l_total_amount, 0), coalesce(l_circulation_amount, 0), "
                                                  "coalesce(l_repo_days, 0) from tstockinfo where vc_inter_code = ?1"));
    s.bind(1, code);
    if (!s.step())
        return;
    h.stockType = s.text(0);
    h.assetClass = s.text(1);
    h.market = s.text(2);
    h.price = s.real(3);
    // Without a positive previous close the latest price stands in, so the security does not drop
    // out of the totals at close.
    h.close = s.real(4) > 0 ? s.real(4) : s.real(3);
    h.circulatingShares = s.real(6);
    // A missing total share count falls back to the circulating one, which must therefore be set
    // first.
    h.shares = s.real(5) > 0 ? s.real(5) : h.circulatingShares;
    h.repoDays = int(s.integer(7));
}

// Reads the holdings of each member and adds them up by security. A member with assetId -1 takes
// the whole account, otherwise its one unit. Long positions feed the values and totals; short ones
// are kept in shortAmount and take no part in the assets.
Book LoadBook(Database& db, const Scope& scope)
{
    Book b;
    Statement s = db.prepareCached(QStringLiteral(
        "select u.vc_inter_code, u.l_asset_id, u.c_invest_type, sum(u.l_current_amount), "
        "sum(u.l_current_amount - coalesce(u.l_uncirculated_amount, 0)), sum(u.en_current_cost) from tunitstock u "
        "where u.l_fund_id = ?1 and (?2 = -1 or u.l_asset_id = ?2) and u.c_position_direction = '1' "
        "group by u.vc_inter_code, u.l_asset_id, u.c_invest_type"));
    Statement shorts = db.prepareCached(
        QStringLiteral("select vc_inter_code, sum(l_current_amount) from tunitstock where l_fund_id = ?1 and (?2 = -1 or "
                       "l_asset_id = ?2) and c_position_direction = '2' group by vc_inter_code"));
    Statement cash = db.prepareCached(QStringLiteral("select coalesce(sum(en_current_cash), 0) from tassetday where "
                                                     "l_fund_id = ?1 and (?2 = -1 or l_asset_id = ?2) and "
                                                     "vc_currency_no = 'CNY'"));
    Statement units = db.prepareCached(
        QStringLiteral("select l_asset_id from tasset where l_fund_id = ?1 and (?2 = -1 or l_asset_id = ?2) "
                       "order by l_asset_id"));
    for (const Member& m : scope.members) {
        // Several units of one account repeat its number. It is kept once because Denominator and
        // AccountAssets add up figures per account.
        if (std::find(b.funds.begin(), b.funds.end(), m.fundId) == b.funds.end())
            b.funds.push_back(m.fundId);
        s.reset();
        s.bind(1, m.fundId).bind(2, m.assetId);
        while (s.step()) {
            const QString code = s.text(0);
            auto it = b.held.find(code);
            if (it == b.held.end()) {
                it = b.held.insert(code, Held());
                // The price and close must be there before the values below are worked out. This
                // runs once per security, although a security can come in several rows, one per
                // unit and investment type.
                FillSecurity(db, code, *it);
            }
            Held& h = *it;
            h.amount += s.real(3);
            h.circulating += s.real(4);
            h.cost += s.real(5);
            h.value += s.real(3) * h.price;
            h.closeValue += s.real(3) * h.close;
            // Kept by unit so that UnitOf can name the unit behind a breach.
            h.unitValue[s.integer(1)] += s.real(3) * h.price;
            // An investment type counts as held only where an amount is left, so a row run down to
            // zero does not trigger a ban on that type.
            if (s.real(3) > 0)
                h.investTypes.insert(s.text(2));
        }
        shorts.reset();
        shorts.bind(1, m.fundId).bind(2, m.assetId);
        while (shorts.step())
            b.shortAmount[shorts.text(0)] += shorts.real(1);
        cash.reset();
        cash.bind(1, m.fundId).bind(2, m.assetId);
        if (cash.step())
            b.cash += cash.real(0);
        units.reset();
        units.bind(1, m.fundId).bind(2, m.assetId);
        while (units.step())
            b.units.push_back(units.integer(0));
    }
    // The totals wait until all members are read, because each Held goes on growing until then.
    for (auto it = b.held.cbegin(); it != b.held.cend(); ++it) {
        b.positions += it->value;
        b.closePositions += it->closeValue;
    }
    // A hash has no fixed order; sorting the codes makes items and results come out in the same
    // order on each run.
    b.codes = b.held.keys();
    b.codes.sort();
    return b;
}

// The trade lands in the scope as the trials have always counted it: the bought securities at
// the trade's price, the cash it costs still counted beside them.
void AddTrade(Database& db, Book& b, const Trade& t)
{
    // A trade that adds nothing leaves the book as loaded, so the rule is then judged on the
    // present holdings.
    if (!t.adds)
        return;
    auto it = b.held.find(t.interCode);
    if (it == b.held.end()) {
        it = b.held.insert(t.interCode, Held());
        FillSecurity(db, t.interCode, *it);
        // The new code is sorted in at once, as the book promises its codes in order.
        b.codes << t.interCode;
        b.codes.sort();
    }
    Held& h = *it;
    // A trade without a price is valued at the latest one. Buying 100 at 5 with a balance of 505
    // raises the security's value by 500 and the positions by 505, while cash stays the same, so
    // the assets grow by 505.
    const double price = t.price > 0 ? t.price : h.price;
    h.amount += t.amount;
    h.circulating += t.amount;
    h.cost += t.balance;
    h.value += t.amount * price;
    h.closeValue += t.amount * h.close;
    if (!b.units.empty())
        h.unitValue[b.units.front()] += t.amount * price;
    b.positions += t.balance;
    b.closePositions += t.balance;
}

// What one item of a rule measures: one security, or several summed.
struct Item {
    QString code, name;  // code empty for several securities
    QStringList codes;
};

// Collects the securities of a node and of its descendants at any depth. The recursion uses
// "union", which drops nodes already found, so a loop among the parents still ends, and "distinct"
// gives a security filed under two nodes once.
QStringList NodeCodes(Database& db, qint64 node)
{
    QStringList out;
    Statement s = db.prepareCached(QStringLiteral(
        "with recursive sub(id) as (select ?1 union select t.l_serial_id from ttradetypes t join sub on "
        "t.l_parent_id = sub.id) select distinct s.vc_inter_code from ttradestock s join sub on s.l_serial_id = sub.id "
        "order by 1"));
    s.bind(1, node);
    while (s.step())
        out << s.text(0);
    return out;
}

// The weight comes from en_trade_power and is the benchmark when MeasureDeviation judges a single
// node.
struct Node {
    qint64 id = 0;
    QString name;
    double weight = 0;
};

// A node of the list, or for "-X" the top nodes of class X.
std::vector<Node> Nodes(Database& db, const QStringList& values)
{
    std::vector<Node> out;
    for (const QString& v : values) {
        Statement s = db.prepareCached(
            v.startsWith(QLatin1Char('-'))
                ? QStringLiteral("select l_serial_id, vc_trade_name, coalesce(en_trade_power, 0) from ttradetypes "
                                 "where c_trade_type = ?1 and l_parent_id = -1 order by l_serial_id")
                : QStringLiteral("select l_serial_id, vc_trade_name, coalesce(en_trade_power, 0) from ttradetypes "
                                 "where l_serial_id = ?1"));
        // The two queries differ in what ?1 is: the class text after the minus sign, or the node's
        // number. A node that an earlier value already brought in is skipped, so "-2" followed by
        // one of its own top nodes gives that node once.
        s.bind(1, v.startsWith(QLatin1Char('-')) ? QVariant(v.mid(1)) : QVariant(v.toLongLong()));
        while (s.step())
            if (std::none_of(out.begin(), out.end(), [&s](const Node& n) { return n.id == s.integer(0); }))
                out.push_back({s.integer(0), s.text(1), s.real(2)});
    }
    return out;
}

// The held securities of the pools of a pool class ("1" recommended, "2" restricted, "3"
// prohibited), or those in no pool ("4"), that the scope's accounts see.
QSet<QString> PoolCodes(Database& db, const QString& poolClass, const Book& b)
{
    // Translates the rule's pool class into the mark stored with the pool. An unknown class is
    // looked up as "?".
    static const QHash<QString, QString> kFlag{{QStringLiteral("1"), QStringLiteral("1")},
                                               {QStringLiteral("2"), QStringLiteral("X")},
                                               {QStringLiteral("3"), QStringLiteral("Y")}};
    QSet<QString> in;
    const bool none = poolClass == QLatin1String("4");
    Statement s = db.prepareCached(QStringLiteral(
        "select distinct s.vc_inter_code, t.l_fund_id from ttradestock s join ttradetypes t on t.l_serial_id = "
        "s.l_serial_id where t.c_trade_type = '5' and (?1 = '' or t.c_stockpool_type = ?1)"));
    s.bind(1, none ? QString() : kFlag.value(poolClass, QStringLiteral("?")));
    // A pool on account -1 is shared by all accounts; any other counts only if its account belongs
    // to the scope.
    while (s.step())
        if (s.integer(1) == -1 || std::find(b.funds.begin(), b.funds.end(), s.integer(1)) != b.funds.end())
            in.insert(s.text(0));
    // For these classes the set is what the pools contain, held or not. ItemsByMode narrows it
    // down to the codes in the book.
    if (!none)
        return in;
    QSet<QString> outside;
    for (const QString& c : b.codes)
        if (!in.contains(c))
            outside.insert(c);
    return outside;
}

// The items a control mode makes over what the scope holds.
std::vector<Item> ItemsByMode(Database& db, const Rule& rule, const Book& b)
{
    // Each item leads to one figure and at most one breach in the routines that judge by item. For
    // rules on the day's orders the book passed in is the one from TradedBook, so "held" then
    // means traded today.
    std::vector<Item> items;
    const bool collect = rule.stockCollect == QLatin1String("1");
    const auto each = [&items](const QStringList& codes) {
        for (const QString& c : codes)
            items.push_back({c, QString(), {c}});
    };
    const QString mode = rule.controlType;
    if (mode == QLatin1String("1")) {
        const QStringList codes = rule.Values(QStringLiteral("B"));
        // A single listed security goes the other way even under a joint rule, so that its code is
        // set in the item and the breach can name it.
        if (collect && codes.size() > 1)
            items.push_back({QString(), QString(), codes});
        else
            each(codes);
    } else if (mode == QLatin1String("2") || mode == QLatin1String("4")) {
        // Modes "2" and "4" filter the codes in the book by class, where no class listed takes
        // them all. Mode "4" also requires the code to be in the pool set, with class "3" when the
        // rule names none.
        const QStringList classes = rule.Values(QStringLiteral("C"));
        const QSet<QString> pool = mode == QLatin1String("4")
                                       ? PoolCodes(db, rule.Value(QStringLiteral("2"), QStringLiteral("3")), b)
                                       : QSet<QString>();
        QStringList codes;
        for (const QString& c : b.codes)
            if ((classes.isEmpty() || classes.contains(b.held.value(c).stockType)) &&
                (mode != QLatin1String("4") || pool.contains(c)))
                codes << c;
        // In mode "4" the securities stay separate items even if the rule collects.
        if (collect && mode == QLatin1String("2") && !codes.isEmpty())
            items.push_back({QString(), QString(), codes});
        else
            each(codes);
    } else if (mode == QLatin1String("3") || mode == QLatin1String("5")) {
        // When collecting, mode "3" makes one item per node under the node's name, and mode "5"
        // one item of all nodes together. With nodes {A, B} and {B, C}, mode "3" counts B in both
        // items, mode "5" gives the single item A, B, C. Without collecting both give A, B and C
        // one by one.
        const std::vector<Node> nodes = Nodes(db, rule.Values(QStringLiteral("E")));
        QStringList all;
        for (const Node& n : nodes) {
            const QStringList codes = NodeCodes(db, n.id);
            if (collect && mode == QLatin1String("3"))
                items.push_back({QString(), n.name, codes});
            for (const QString& c : codes)
                if (!all.contains(c))
                    all << c;
        }
        all.sort();
        if (!collect)
            each(all);
        else if (mode == QLatin1String("5"))
            items.push_back({QString(), QString(), all});
    } else {
        each(b.codes);  // every security held
    }
    return items;
}

// Without a trade every item takes part. With one, only items containing its security do, so a
// trial does not report breaches it has nothing to do with.
bool TakesPart(const Item& item, const Trade* trade)
{
    return !trade || item.codes.contains(trade->interCode);
}

// Keeps standing checks off securities that are listed in a rule but not held, whose fact of 0
// would pass a "less than" valve. For a trade the caller has already matched the item through
// TakesPart.
bool Holds(const Book& b, const Item& item, const Trade* trade)
{
    if (trade)
        return true;
    return std::any_of(item.codes.begin(), item.codes.end(), [&b](const QString& c) { return b.held.value(c).amount > 0; });
}

// Names the unit a breach is filed under: the one with the largest value in a single security.
// Values are not added up per unit, so with A 60 and B 50 in unit 11 and A 70 in unit 12 the
// answer is 12. With nothing held it is the first unit of the scope, or 0 without units.
qint64 UnitOf(const Book& b, const QStringList& codes)
{
    qint64 best = 0;
    // Starts below zero so that a holding worth 0, as without a price, can still name its unit.
    double most = -1;
    for (const QString& c : codes) {
        const Held h = b.held.value(c);
        for (auto it = h.unitValue.cbegin(); it != h.unitValue.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                best = it.key();
            }
    }
    return best ? best : (b.units.empty() ? 0 : b.units.front());
}

// The denominator of a ratio rule ("G"): the assets, a security's total or circulating shares,
// an exposure set or the securities' value; none for what the office does not keep.
std::optional<double> Denominator(Database& db, const Rule& rule, const Book& b, const Item* item, bool close = false)
{
    // Callers drop the figure when this returns nothing, so a ratio rule without a usable base
    // raises no breach. The close flag acts on the assets and on the securities' value; share
    // counts and exposure sets ignore it.
    const QString g = rule.Value(QStringLiteral("G"), QStringLiteral("1"));
    double d = 0;
    if (g == QLatin1String("1") || g == QLatin1String("2")) {
        d = b.Assets(close);  // the office keeps no liabilities: net and total assets are one
    } else if (g == QLatin1String("3") || g == QLatin1String("5")) {
        // Share counts make sense for one security only, so a sum of several, or a call without an
        // item, has no such base.
        if (!item || item->codes.size() != 1)
            return std::nullopt;
        const Held h = b.held.value(item->codes.front());
        d = g == QLatin1String("3") ? h.shares : h.circulatingShares;
    } else if (g == QLatin1String("4")) {
        const qint64 set = rule.Value(QStringLiteral("F")).toLongLong();
        const QString layer =
            db.scalar(QStringLiteral("select c_layer from triskopenset where l_serial_no = ?"), {set}).toString();
        // A set kept by account is summed over the scope's accounts; any other has its value
        // stored under layer id 0.
        if (layer == QLatin1String("1")) {
            for (qint64 f : b.funds)
                d += db.scalar(QStringLiteral("select coalesce(sum(en_asset_value), 0) from triskopensetvalue where "
                                              "l_serial_no = ? and l_layer_id = ?"),
                               {set, f})
                         .toDouble();
        } else {
            d = db.scalar(QStringLiteral("select coalesce(sum(en_asset_value), 0) from triskopensetvalue where "
                                         "l_serial_no = ? and l_layer_id = 0"),
                          {set})
                    .toDouble();
        }
    } else if (g == QLatin1String("E")) {
        d = close ? b.closePositions : b.positions;
    } else {
        return std::nullopt;
    }
    // Guards the divisions of the callers and keeps a negative base from turning the sign of a
    // ratio.
    if (d <= 0)
        return std::nullopt;
    return d;
}

// The common end of the measuring routines: compares the fact with the valves and appends a result
// if one is passed. The message starts with the item's name if there is one, followed by the fact
// and the valve value reached.
void Judge(const Rule& rule, double fact, const QString& code, const QString& what, qint64 unit, std::vector<Result>& out)
{
    Result r;
    r.level = PassedLevel(rule.direction, fact, rule.valves, r.setValue);
    if (r.level == 0)
        return;
    r.interCode = code;
    r.fact = fact;
    // Level 1 to 3 picks the operation of the same valve, so level 2 uses operations[1]. The
    // return above keeps the index from falling to -1.
    r.operation = rule.operations[r.level - 1];
    r.unitId = unit;
    r.message = QStringLiteral("实际值%1触及设置值%2").arg(Num(fact), Num(r.setValue));
    if (!what.isEmpty())
        r.message = what + QStringLiteral(": ") + r.message;
    out.push_back(std::move(r));
}

// A, B and C: the amount, cost or market value of a security or of several (by the holding
// range "L": all, circulating or not circulating).
double PositionValue(const Rule& rule, const Held& h)
{
    // Range "2" takes the circulating part and "3" the rest. Of 1,000 held with 600 circulating,
    // "3" gives a share of 0.4, so a cost of 5,000 counts as 2,000. With no amount held the share
    // stays 1, which also avoids a division by zero.
    const QString range = rule.Value(QStringLiteral("L"), QStringLiteral("1"));
    double share = 1;
    if (h.amount > 0 && range == QLatin1String("2"))
        share = h.circulating / h.amount;
    else if (h.amount > 0 && range == QLatin1String("3"))
        share = 1 - h.circulating / h.amount;
    if (rule.type == QLatin1String("A"))
        return range == QLatin1String("1") ? h.amount : h.amount * share;
    if (rule.type == QLatin1String("B"))
        return h.cost * share;
    // Rules of any other type that come here, such as composed ones of type "E", are measured by
    // market value.
    return h.value * share;
}

// The assets of the whole accounts of a scope, for the account figures of a formula.
double AccountAssets(Database& db, const Book& b)
{
    // A scope may cover single units only. Loading its accounts with -1 brings in their other
    // units as well.
    Scope whole;
    for (qint64 f : b.funds)
        whole.members.push_back({f, -1});
    return LoadBook(db, whole).Assets();
}

// Tells the rows that build up a formula from other parameters, which carry no direction "1" or
// "2".
bool FormulaRow(const Param& p)
{
    return (p.direction == QLatin1String("1") || p.direction == QLatin1String("2")) &&
           (p.type == QLatin1String("C") || p.type == QLatin1String("2") || p.type == QLatin1String("E") ||
            p.type == QLatin1String("B") || p.type == QLatin1String("D"));
}

// A composed asset class: classes, asset classes, dimension nodes and securities added or
// taken away, and the special figures (assets, cash, the accounts' assets).
double Composed(Database& db, const Rule& rule, const Book& b, QStringList& counted)
{
    // Adds up the formula row by row and lists in counted the securities it touched. Adding class
    // "1" worth 300 and taking away a security worth 50 gives 250, and both sides of the sum
    // appear in counted.
    double sum = 0;
    for (const Param& p : rule.params) {
        if (!FormulaRow(p))
            continue;
        const double sign = p.direction == QLatin1String("2") ? -1 : 1;
        const QString v = p.value.trimmed();
        double part = 0;
        if (p.type == QLatin1String("D")) {
            // "3" is the scope's own cash, "y" and "z" the assets of the whole accounts, and other
            // codes the scope's assets. These rows name no security and so add nothing to counted.
            if (v == QLatin1String("3"))
                part = b.cash;
            else if (v == QLatin1String("y") || v == QLatin1String("z"))
                part = AccountAssets(db, b);
            else
                part = b.Assets();
        } else {
            QStringList codes;
            if (p.type == QLatin1String("B")) {
                codes << v;
            } else if (p.type == QLatin1String("E")) {
                codes = NodeCodes(db, v.toLongLong());
            } else {
                for (const QString& c : b.codes) {
                    // Indexing a const QHash returns a copy; the reference keeps that copy alive
                    // until the end of the loop body.
                    const Held& h = b.held[c];
                    if ((p.type == QLatin1String("C") ? h.stockType : h.assetClass) == v)
                        codes << c;
                }
            }
            // A security that two rows name is summed once for each row, with each row's sign, but
            // listed once in counted. This lets a formula add a class and take one of its members
            // out again.
            for (const QString& c : codes) {
                part += PositionValue(rule, b.held.value(c));
                if (!counted.contains(c))
                    counted << c;
            }
        }
        sum += sign * part;
    }
    return sum;
}

// The position types ("Q") an amount rule counts: long ("1", what the book holds) and short
// ("2"); both when the rule names none or "-1".
struct PositionTypes {
    // The defaults count long positions alone, which is how rules on cost or value work.
    bool longs = true, shorts = false;
};

// Types other than "A" get long positions whatever "Q" says, because short ones are kept as
// amounts without cost or value. An amount rule naming only "2" measures nothing but the short
// side.
PositionTypes CountedTypes(const Rule& rule)
{
    const QStringList types = rule.Values(QStringLiteral("Q"));
    if (rule.type != QLatin1String("A") || types.isEmpty() || types.contains(QStringLiteral("-1")))
        return {true, rule.type == QLatin1String("A")};
    return {types.contains(QStringLiteral("1")), types.contains(QStringLiteral("2"))};
}

// Works in one of two ways. A composed rule gives a single figure for the whole scope; any other
// rule gives one figure per item of its control mode.
void MeasurePositions(Database& db, const Rule& rule, const Book& b, const Trade* trade, std::vector<Result>& out)
{
    const PositionTypes counted = CountedTypes(rule);
    const bool ratio = rule.valveType == QLatin1String("3");
    if (rule.type == QLatin1String("E") ||
        (rule.controlType == QLatin1String("0") && std::any_of(rule.params.begin(), rule.params.end(), FormulaRow))) {
        // Inside this block counted is the list of securities the formula touched and hides the
        // position types of the same name above.
        QStringList counted;
        double fact = Composed(db, rule, b, counted);
        // A trade in a security outside the formula leaves the rule out of the trial.
        if (trade && !counted.contains(trade->interCode))
            return;
        if (ratio) {
            // No item is passed, so a composed ratio cannot be measured against share counts and
            // is dropped if the rule asks for that.
            const std::optional<double> d = Denominator(db, rule, b, nullptr);
            if (!d)
                return;
            fact /= *d;
        }
        Judge(rule, fact, QString(), QString(), UnitOf(b, counted), out);
        return;
    }
    for (const Item& item : ItemsByMode(db, rule, b)) {
        if (!TakesPart(item, trade))
            continue;
        const bool heldShort = counted.shorts && std::any_of(item.codes.begin(), item.codes.end(),
                                                             [&b](const QString& c) { return b.shortAmount.value(c) > 0; });
        // An item is skipped unless it is held on a side the rule counts. A security held short
        // alone is still measured under an amount rule that counts short positions.
        if (!(counted.longs && Holds(b, item, trade)) && !heldShort)
            continue;
        double fact = 0;
        for (const QString& c : item.codes) {
            if (counted.longs)
                fact += PositionValue(rule, b.held.value(c));
            if (counted.shorts)
                fact += b.shortAmount.value(c);
        }
        if (ratio) {
            const std::optional<double> d = Denominator(db, rule, b, &item);
            if (!d)
                continue;
            fact /= *d;
        } else if (rule.valveType != QLatin1String("1") && rule.valveType != QLatin1String("2")) {
            continue;
        }
        Judge(rule, fact, item.code, item.name, UnitOf(b, item.codes), out);
    }
}

// D: a node's weight against its benchmark; for a whole class every top node against the
// class's benchmark range, by the percentage points off it ("5" = "1") or that as a share of
// the benchmark ("2").
void MeasureDeviation(Database& db, const Rule& rule, const Book& b, const Trade* trade, std::vector<Result>& out)
{
    // Node "0", a missing node and anything that is not a positive number mean the whole class,
    // whose top nodes are then each judged against the range lower to upper.
    const QString node = rule.Value(QStringLiteral("2"), QStringLiteral("0"));
    const bool whole = node == QLatin1String("0") || node.toLongLong() <= 0;
    const std::vector<Node> nodes = Nodes(db, {whole ? QLatin1Char('-') + rule.Value(QStringLiteral("1")) : node});
    const double lower = rule.Value(QStringLiteral("3"), QStringLiteral("0")).toDouble();
    const double upper = rule.Value(QStringLiteral("4"), QStringLiteral("0")).toDouble();
    const bool share = rule.Value(QStringLiteral("5"), QStringLiteral("1")) == QLatin1String("2");
    const bool close = rule.Value(QStringLiteral("6"), QStringLiteral("1")) == QLatin1String("2");
    // Weights at the previous close need the base at the previous close too, so the same flag goes
    // into the denominator and into the node values.
    const std::optional<double> d = Denominator(db, rule, b, nullptr, close);
    if (!d)
        return;
    for (const Node& n : nodes) {
        const QStringList codes = NodeCodes(db, n.id);
        if (trade && !codes.contains(trade->interCode))
            continue;
        double value = 0;
        for (const QString& c : codes)
            value += close ? b.held.value(c).closeValue : b.held.value(c).value;
        const double w = value / *d;
        double off = 0, base = 0;
        if (whole) {
            // With a range of 0.10 to 0.20 a weight of 0.25 is off by 0.05, and as a share of the
            // benchmark by 0.05 / 0.20 = 0.25. Below the range the lower end is the benchmark,
            // inside it off is 0. An upper end of 0 means there is none.
            base = w < lower ? lower : upper;
            off = w < lower ? lower - w : (upper > 0 && w > upper ? w - upper : 0);
        } else {
            base = n.weight;
            // For a single node both directions count alike: against a benchmark of 0.30, weights
            // of 0.25 and 0.35 are each off by 0.05.
            off = std::fabs(w - n.weight);
        }
        if (share) {
            // A share of a zero benchmark cannot be formed, so the node is passed over.
            if (base <= 0)
                continue;
            off /= base;
        }
        double fact = 0;
        if (rule.valveType == QLatin1String("3"))
            fact = off;
        else if (rule.valveType == QLatin1String("2"))
            fact = off * *d;
        else
            continue;
        Judge(rule, fact, QString(), n.name, UnitOf(b, codes), out);
    }
}

// I: a held (or traded) security the rule keeps from being bought.
void MeasureBan(Database& db, const Rule& rule, const Book& b, const Trade* trade, std::vector<Result>& out)
{
    // A ban has no valves to compare, so this writes its results itself instead of going through
    // Judge. Kinds other than "1" and "2" are not measured.
    const QString kind = rule.Value(QStringLiteral("1"), QStringLiteral("1"));
    if (kind != QLatin1String("1") && kind != QLatin1String("2"))
        return;
    const QStringList invest = rule.Values(QStringLiteral("H"));
    const bool anyInvest = invest.isEmpty() || invest.contains(QStringLiteral("0"));
    // A ban on named operators keeps them from trading it; a holding says nothing of who
    // bought it, so only a ban on everybody makes a holding a breach.
    const QStringList persons = rule.Values(QStringLiteral("M"));
    if (!persons.isEmpty() && !persons.contains(QStringLiteral("0")) &&
        (!trade || !persons.contains(QString::number(trade->operatorNo))))
        return;
    for (const Item& item : ItemsByMode(db, rule, b)) {
        if (!TakesPart(item, trade))
            continue;
        for (const QString& c : item.codes) {
            // A trial reports its own security alone, even when an item lists many; a standing
            // check reports each one with an amount left.
            if (trade ? c != trade->interCode : b.held.value(c).amount <= 0)
                continue;
            // The investment types are compared for holdings, where one matching type among those
            // held is enough.
            if (!trade && !anyInvest && std::none_of(invest.begin(), invest.end(), [&](const QString& t) {
                    return b.held.value(c).investTypes.contains(t);
                }))
                continue;
            Result r;
            r.interCode = c;
            // Level 4 lies above the three valve levels and marks a breach that has no valve. The
            // operation is taken from the first valve's slot.
            r.level = 4;
            r.operation = rule.operations[0];
            r.unitId = UnitOf(b, {c});
            r.message = QStringLiteral("证券%1在禁止投资范围内").arg(c);
            out.push_back(std::move(r));
        }
    }
}

// Takes dates written as numbers, so 20240130 to 20240202 is 3 days. A number that is no date, 0
// included, gives 0, and a reversed pair gives a negative count.
int DaysBetween(int from, int to)
{
    const QDate a = QDate::fromString(QString::number(from), QStringLiteral("yyyyMMdd"));
    const QDate b = QDate::fromString(QString::number(to), QStringLiteral("yyyyMMdd"));
    return a.isValid() && b.isValid() ? int(a.daysTo(b)) : 0;
}

// A fixed-coupon bond's modified duration in years at the yield its price gives.
std::optional<double> ModifiedDuration(double price, double rate, int perYear, int today, int end)
{
    // Without a price no yield can be found, and a bond that has matured has no flows left.
    if (price <= 0 || end <= today)
        return std::nullopt;
    if (rate > 1)
        rate /= 100;  // some rows keep the rate in percent
    perYear = std::max(perYear, 1);
    std::vector<std::pair<double, double>> flows;  // years from today, amount per 100 of face
    QDate date = QDate::fromString(QString::number(end), QStringLiteral("yyyyMMdd"));
    const QDate now = QDate::fromString(QString::number(today), QStringLiteral("yyyyMMdd"));
    if (!date.isValid() || !now.isValid())
        return std::nullopt;
    // Coupon dates are found by stepping back from the end date until today is reached. At a rate
    // of 0.04 paid twice a year each flow is 2 per 100 of face, and the final one 102 because it
    // repays the face.
    for (bool last = true; date > now; date = date.addMonths(-12 / perYear), last = false)
        flows.push_back({now.daysTo(date) / 365.0, 100 * rate / perYear + (last ? 100 : 0)});
    const auto pv = [&flows, perYear](double y) {
        double sum = 0;
        for (const auto& [t, cf] : flows)
            sum += cf / std::pow(1 + y / perYear, perYear * t);
        return sum;
    };
    // Halves the interval a hundred times to find the yield. Present value falls as the yield
    // rises, so a value above the price moves the lower end up. A yield outside -50% to 100% ends
    // at the nearer bound.
    double lo = -0.5, hi = 1.0;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        (pv(mid) > price ? lo : hi) = mid;
    }
    const double y = (lo + hi) / 2, p = pv(y);
    // The value-weighted mean time of the flows, divided by 1 + y / perYear, is the modified
    // duration. A bond without coupon due in 365 days at 95.24 yields about 0.05 and has a
    // duration of 1 / 1.05, about 0.952.
    double weighted = 0;
    for (const auto& [t, cf] : flows)
        weighted += t * cf / std::pow(1 + y / perYear, perYear * t);
    return weighted / p / (1 + y / perYear);
}

// K: the remaining days (or the modified duration in years) of bonds and repos, each alone or
// as a value-weighted average; a ratio rule measures the share of the denominator that what
// it covers is worth.
void MeasureDuration(Database& db, const Rule& rule, const Book& b, const Trade* trade, std::vector<Result>& out)
{
    // Kind "3" compares a share of the base, kind "1" the duration itself; there is no measure in
    // money here.
    const bool ratio = rule.valveType == QLatin1String("3");
    if (!ratio && rule.valveType != QLatin1String("1"))
        return;
    const QString mode = rule.Value(QStringLiteral("1"), QStringLiteral("1"));
    const bool years = rule.Value(QStringLiteral("2"), QStringLiteral("1")) == QLatin1String("2");
    const QStringList classes = rule.Values(QStringLiteral("C"));
    const int today = servicekit::Today();
    struct One {
        QString code;
        double measure, value;
    };
    std::vector<One> ones;
    // First each covered bond or repo is given its measure and its worth in ones; after that they
    // are either averaged or judged one by one.
    for (const QString& c : b.codes) {
        const Held& h = b.held[c];
        if (!trade && h.amount <= 0)
            continue;
        Statement s = db.prepareCached(QStringLiteral("select l_end_date, en_year_rate, en_face_rate, l_pay_times from "
                                                      "tbondproperty where vc_inter_code = ?1"));
        s.bind(1, c);
        // A repo is told by its stock type, a bond by having a row in tbondproperty. In each mode
        // an entry that is wanted but is no repo must be a bond, so the statement has a row when
        // its columns are read below.
        const bool bond = s.step();
        const bool repo = h.stockType == QLatin1String("3");
        const bool wanted = mode == QLatin1String("2")   ? bond
                            : mode == QLatin1String("3") ? repo
                            : mode == QLatin1String("5") ? classes.contains(h.stockType) && (bond || repo)
                            : mode == QLatin1String("1") ? bond || repo
                                                         : false;  // the office keeps no deposits
        if (!wanted)
            continue;
        std::optional<double> m;
        if (repo)
            m = years ? h.repoDays / 365.0 : double(h.repoDays);
        else if (years)
            m = ModifiedDuration(h.price, s.real(1) > 0 ? s.real(1) : s.real(2), int(s.integer(3)), today,
                                 int(s.integer(0)));
        else
            m = double(std::max(0, DaysBetween(today, int(s.integer(0)))));
        // A bond whose duration cannot be worked out is left out of averages and single checks.
        // Under a ratio rule it stays in with measure 0, because there only its worth counts.
        if (m || ratio)
            ones.push_back({c, m.value_or(0), repo ? h.cost : h.value});  // a repo is worth the money lent
    }
    // Mode "1" averages in any case, mode "5" only if the rule collects, and the others judge each
    // security alone.
    const bool average = mode == QLatin1String("1") ||
                         (mode == QLatin1String("5") && rule.stockCollect == QLatin1String("1"));
    if (average) {
        // The weights are the values: 30 days worth 300 and 90 days worth 100 give 18,000 / 400 =
        // 45 days.
        double weighted = 0, total = 0;
        QStringList codes;
        for (const One& o : ones) {
            weighted += o.measure * o.value;
            total += o.value;
            codes << o.code;
        }
        // The total is checked before dividing. A trial is dropped when its security is not among
        // those averaged.
        if (total <= 0 || (trade && !codes.contains(trade->interCode)))
            return;
        if (ratio) {
            // Carries all codes, so a base of share counts applies only if the average covers a
            // single security.
            const Item all{QString(), QString(), codes};
            if (const std::optional<double> d = Denominator(db, rule, b, &all))
                Judge(rule, total / *d, QString(), QString(), UnitOf(b, codes), out);
            return;
        }
        Judge(rule, weighted / total, QString(), QString(), UnitOf(b, codes), out);
        return;
    }
    for (const One& o : ones) {
        if (trade && o.code != trade->interCode)
            continue;
        if (ratio) {
            const Item one{o.code, QString(), {o.code}};
            if (const std::optional<double> d = Denominator(db, rule, b, &one))
                Judge(rule, o.value / *d, o.code, QString(), UnitOf(b, {o.code}), out);
            continue;
        }
        Judge(rule, o.measure, o.code, QString(), UnitOf(b, {o.code}), out);
    }
}

// L: the money of the repos in transit, lent ("2" 融券, long), borrowed ("3" 融资, short) or
// lent less borrowed ("1"), by their term, market and purpose; with the opposite-repo flag a
// one-sided rule counts only while repos of the other side are in transit too.
void MeasureRepos(Database& db, const Rule& rule, const Scope& scope, const Book& b, const Trade* trade,
                  std::vector<Result>& out)
{
    // The stock type is read from the book, where AddTrade has entered the security if the trade
    // adds to it. A trade in anything but a repo leaves the rule out.
    if (trade && b.held.value(trade->interCode).stockType != QLatin1String("3"))
        return;
    const QString direction = rule.Value(QStringLiteral("1"), QStringLiteral("3"));
    const QString compare = rule.Value(QStringLiteral("2"), QStringLiteral("1"));
    const QString days = rule.Value(QStringLiteral("3"));
    const QStringList markets = rule.Values(QStringLiteral("I"));
    const bool anyMarket = markets.isEmpty() || markets.contains(QStringLiteral("0"));
    const QStringList purposes = rule.Values(QStringLiteral("4"));
    const bool anyPurpose = purposes.isEmpty() || purposes.contains(QStringLiteral("-1"));
    const bool bothSides = direction != QLatin1String("1") && rule.Value(QStringLiteral("5")) == QLatin1String("1");
    const auto counted = [&](int term, const QString& market) {
        // The limit itself is excluded on both sides. With 7 days, comparison "1" counts a 14-day
        // repo and not a 7-day one; any other comparison counts a 1-day repo and not a 7-day one.
        // Without a limit every term counts.
        if (!days.isEmpty()) {
            const int limit = days.toInt();
            if (compare == QLatin1String("1") ? term <= limit : term >= limit)
                return false;
        }
        return anyMarket || markets.contains(market);
    };
    double lent = 0, borrowed = 0;
    Statement s = db.prepareCached(QStringLiteral(
        "select u.c_position_direction, u.en_current_cost, coalesce(k.l_repo_days, 0), k.c_market_no, "
        "coalesce(u.c_purpose_type, '') from tunitstock u join tstockinfo k on k.vc_inter_code = u.vc_inter_code "
        "where k.c_stock_type = '3' and u.l_fund_id = ?1 and (?2 = -1 or u.l_asset_id = ?2) and "
        "u.l_current_amount > 0"));
    // Sums the cost of the positions that pass the filters, by side. The filters apply to both
    // sides, so the opposite-side test below also sees only repos of the rule's own terms, markets
    // and purposes.
    for (const Member& m : scope.members) {
        s.reset();
        s.bind(1, m.fundId).bind(2, m.assetId);
        while (s.step()) {
            if (!counted(int(s.integer(2)), s.text(3)))
                continue;
            if (!anyPurpose && !purposes.contains(s.text(4).trimmed()))
                continue;
            (s.text(0) == QLatin1String("2") ? borrowed : lent) += s.real(1);
        }
    }
    // A buy of a repo lends; the trial does not know its purpose, so it counts under any.
    if (trade) {
        const Held h = b.held.value(trade->interCode);
        if (counted(h.repoDays, h.market))
            lent += trade->balance;
    }
    // For lending rules the borrowed side must be there, for borrowing rules the lent side.
    if (bothSides && (direction == QLatin1String("2") ? borrowed : lent) <= 0)
        return;
    // With 500 lent and 200 borrowed, direction "2" gives 500, "3" gives 200 and "1" the net 300,
    // which turns negative when more is borrowed.
    double fact = direction == QLatin1String("2") ? lent : direction == QLatin1String("3") ? borrowed : lent - borrowed;
    if (rule.valveType == QLatin1String("3")) {
        const std::optional<double> d = Denominator(db, rule, b, nullptr);
        if (!d)
            return;
        fact /= *d;
    } else if (rule.valveType != QLatin1String("2")) {
        return;
    }
    // A scope with no repos is left alone, as its fact of 0 would pass a "less than" valve.
    if (!trade && lent == 0 && borrowed == 0)
        return;
    Judge(rule, fact, QString(), QString(), b.units.empty() ? 0 : b.units.front(), out);
}

// One of the scope's orders of today, as far as it still stands: what is left once cancelled
// (a rejected one, "5", trades nothing).
struct DayOrder {
    // The member is what MeasureOpposite tells two parties of a joint scope apart by: the unit
    // where the scope is made of units, the account otherwise.
    QString code, market, investType;
    qint64 serial = 0, instruction = 0, operatorNo = 0, member = 0;
    bool buy = true;
    double quantity = 0, price = 0, dealt = 0;
    bool open = false;  // a part still waits at the market
};

std::vector<DayOrder> DayOrders(Database& db, const Scope& scope)
{
    std::vector<DayOrder> orders;
    // An order whose direction has no row in tentrustdirection counts as a buy. The statement
    // filters to today's date, so it has to be bound for each member along with account and unit.
    Statement s = db.prepareCached(QStringLiteral(
        "select e.vc_inter_code, e.l_entrust_serial_no, coalesce(e.l_daily_instruction_no, 0), "
        "coalesce(d.c_direction_flag, '1'), e.l_entrust_amount - coalesce(e.l_cancel_amount, 0), "
        "coalesce(e.en_entrust_price, 0), e.l_operator_no, coalesce(e.c_invest_type, '1'), e.c_market_no, "
        "coalesce(e.l_deal_amount, 0), e.c_entrust_status, e.l_asset_id from tentrusts e left join tentrustdirection d "
        "on d.c_entrust_direction = e.c_entrust_direction where e.l_fund_id = ?1 and (?2 = -1 or e.l_asset_id = ?2) "
        "and e.l_date = ?3 and e.c_entrust_status <> '5' order by e.l_entrust_serial_no"));
    const QStringList open = QString::fromLatin1("1,2,3,4,6,a").split(QLatin1Char(','));
    for (const Member& m : scope.members) {
        s.reset();
        s.bind(1, m.fundId).bind(2, m.assetId).bind(3, servicekit::Today());
        while (s.step()) {
            DayOrder o;
            o.code = s.text(0);
            o.serial = s.integer(1);
            o.instruction = s.integer(2);
            o.buy = s.text(3).trimmed() != QLatin1String("2");
            // The cancelled part is already taken off here. An order for 1,000 with 400 cancelled
            // and 600 dealt has quantity 600 and, with nothing left to deal, is not open.
            o.quantity = s.real(4);
            o.price = s.real(5);
            o.operatorNo = s.integer(6);
            o.investType = s.text(7).trimmed();
            o.market = s.text(8).trimmed();
            o.dealt = s.real(9);
            o.open = open.contains(s.text(10).trimmed()) && o.quantity > o.dealt;
            o.member = m.assetId > 0 ? s.integer(11) : m.fundId;
            // Orders cancelled in full are dropped and do not make a security count as traded.
            if (o.quantity > 0)
                orders.push_back(std::move(o));
        }
    }
    return orders;
}

// The securities of a list of orders, with their classes, for a rule's control mode.
Book TradedBook(Database& db, const Book& b, const QStringList& codes)
{
    // Gives ItemsByMode a book whose codes are the traded securities. Its totals and cash stay 0,
    // so denominators and units must be taken from the real book, as the callers do.
    Book traded;
    traded.funds = b.funds;
    traded.units = b.units;
    for (const QString& c : codes)
        if (!traded.held.contains(c)) {
            Held h;
            FillSecurity(db, c, h);
            h.amount = 1;  // traded today: takes part whatever is held
            traded.held.insert(c, h);
        }
    traded.codes = traded.held.keys();
    traded.codes.sort();
    return traded;
}

// F: what the scope's orders of today trade, in the rule's direction ("2": "1" buys, "2" sells,
// "3" both, "4" buys less sells, "5" sells less buys), by amount ("3" = "1"), face value ("2"),
// quantity ("3") or amount with sales at what they cost ("4"); summed over the day ("4" = "1"),
// per order ("2") or per instruction ("3"); of the rule's persons ("1", "0" everybody) and
// investment types ("H", "0" any). A trial adds its own order, alone where orders are taken
// one by one. The office keeps no listing-day flag of its own, so "5" changes nothing.
void MeasureDailyTrades(Database& db, const Rule& rule, const Scope& scope, const Book& b, const Trade* trade,
                        std::vector<Result>& out)
{
    // Each order is first reduced to a group, a side and a worth; then the orders are gathered per
    // item and group, and the largest group figure of an item is judged.
    const QString direction = rule.Value(QStringLiteral("2"), QStringLiteral("3"));
    const QString basis = rule.Value(QStringLiteral("3"), QStringLiteral("1"));
    const QString mode = rule.Value(QStringLiteral("4"), QStringLiteral("1"));
    const QStringList persons = rule.Values(QStringLiteral("1"));
    const bool anyPerson = persons.isEmpty() || persons.contains(QStringLiteral("0"));
    const QStringList invest = rule.Values(QStringLiteral("H"));
    const bool anyInvest = invest.isEmpty() || invest.contains(QStringLiteral("0"));
    if (trade && !anyPerson && !persons.contains(QString::number(trade->operatorNo)))
        return;  // the rule binds other persons than the one placing it
    struct Order {
        QString code, group;
        bool buy = true;
        double quantity = 0, balance = 0;
    };
    std::vector<Order> orders;
    for (const DayOrder& o : DayOrders(db, scope)) {
        if (!anyPerson && !persons.contains(QString::number(o.operatorNo)))
            continue;
        if (!anyInvest && !invest.contains(o.investType))
            continue;
        // The prefixes keep instruction 12 ("i12") apart from order 12 ("e12"). In mode "3" an
        // order without an instruction forms a group of its own.
        orders.push_back({o.code,
                          mode == QLatin1String("3") && o.instruction > 0 ? QStringLiteral("i%1").arg(o.instruction)
                                                                          : QStringLiteral("e%1").arg(o.serial),
                          o.buy, o.quantity, o.quantity * o.price});
    }
    // The trial's money is its balance if that is known, otherwise amount times price.
    if (trade)
        orders.push_back({trade->interCode, QStringLiteral("trial"), trade->buy, trade->amount,
                          trade->balance > 0 ? trade->balance : trade->amount * trade->price});
    if (orders.empty())
        return;
    QStringList codes;
    for (const Order& o : orders)
        codes << o.code;
    const Book traded = TradedBook(db, b, codes);
    const auto worth = [&](const Order& o) {
        if (basis == QLatin1String("3"))
            return o.quantity;
        if (basis == QLatin1String("2"))
            return o.quantity *
                   db.scalar(QStringLiteral("select coalesce(en_par_value, 1) from tstockinfo where vc_inter_code = ?"),
                             {o.code})
                       .toDouble();
        // A sale is counted at its part of the holding's cost: selling 200 of 1,000 that cost
        // 8,000 gives 1,600. With nothing held there is no cost to share out and the order's own
        // amount is used.
        if (basis == QLatin1String("4") && !o.buy) {
            const Held h = b.held.value(o.code);
            return h.amount > 0 ? o.quantity * h.cost / h.amount : o.balance;
        }
        return o.balance;
    };
    const auto signedWorth = [&](double buys, double sells) {
        return direction == QLatin1String("1")   ? buys
               : direction == QLatin1String("2") ? sells
               : direction == QLatin1String("4") ? buys - sells
               : direction == QLatin1String("5") ? sells - buys
                                                 : buys + sells;
    };
    std::vector<Item> items;
    // Handled here because ItemsByMode would make one item per security in this mode, and the rule
    // means the sum of them all.
    if (rule.controlType == QLatin1String("0") || rule.controlType.isEmpty())
        items.push_back({QString(), QString(), traded.codes});  // all the day's trading
    else
        items = ItemsByMode(db, rule, traded);
    const bool ratio = rule.valveType == QLatin1String("3");
    for (const Item& item : items) {
        if (!TakesPart(item, trade))
            continue;
        // The day's sum is one group; otherwise each order or instruction is one.
        QHash<QString, std::pair<double, double>> groups;  // buys, sells
        bool any = false;
        for (const Order& o : orders) {
            if (!item.codes.contains(o.code))
                continue;
            // Taken one by one, the day's earlier orders are not the trial's concern. In mode "1"
            // they stay in, since the trial adds to the day's sum.
            if (trade && mode != QLatin1String("1") && o.group != QLatin1String("trial"))
                continue;
            // Under mode "1" all orders fall into the group with the empty key, so buys and sells
            // of the day meet in one pair.
            auto& g = groups[mode == QLatin1String("1") ? QString() : o.group];
            (o.buy ? g.first : g.second) += worth(o);
            any = true;
        }
        if (!any)
            continue;
        // The flag lets the first group set the fact even when it is negative. With net figures of
        // -300 and -100 the result is -100, where a start at 0 would have hidden both.
        bool first = true;
        double fact = 0;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            const double v = signedWorth(it->first, it->second);
            if (first || v > fact)
                fact = v;
            first = false;
        }
        if (ratio) {
            // The base comes from the holdings, not from the traded book, whose totals are empty.
            const std::optional<double> d = Denominator(db, rule, b, item.codes.size() == 1 ? &item : nullptr);
            if (!d)
                continue;
            fact /= *d;
        }
        Judge(rule, fact, item.code, item.name, UnitOf(b, item.codes), out);
    }
}

// J: the scope's orders of today against each other, security by security of the rule's items,
// in its markets ("I", "0" all) and investment types ("H", "0" any): check mode ("1") "1" a
// security bought and sold, "2" a buy at or above a sale's price, "3" a dealt order with an
// order on the other side, "4" open parts at such prices, "5" one side traded by two members
// of a joint scope. A trial meets its own order against the day's.
void MeasureOpposite(Database& db, const Rule& rule, const Scope& scope, const Book& b, const Trade* trade,
                     std::vector<Result>& out)
{
    // Check mode "0", also the default, turns the rule off.
    const QString check = rule.Value(QStringLiteral("1"), QStringLiteral("0"));
    if (check == QLatin1String("0"))
        return;
    const QStringList markets = rule.Values(QStringLiteral("I"));
    const bool anyMarket = markets.isEmpty() || markets.contains(QStringLiteral("0"));
    const QStringList invest = rule.Values(QStringLiteral("H"));
    const bool anyInvest = invest.isEmpty() || invest.contains(QStringLiteral("0"));
    std::vector<DayOrder> orders;
    // Orders outside the rule's markets or investment types are removed first, so they cannot form
    // the other side of a pair.
    for (DayOrder& o : DayOrders(db, scope))
        if ((anyMarket || markets.contains(o.market)) && (anyInvest || invest.contains(o.investType)))
            orders.push_back(std::move(o));
    // The trial's order is kept apart from the day's orders, so that it is compared with them and
    // they are not compared with each other again.
    std::optional<DayOrder> own;
    if (trade) {
        DayOrder o;
        o.code = trade->interCode;
        o.buy = trade->buy;
        o.quantity = trade->amount;
        // Without a price of its own the trial's order is taken at the latest price, so that it
        // can still cross.
        o.price = trade->price > 0 ? trade->price : b.held.value(trade->interCode).price;
        o.market = b.held.value(trade->interCode).market;
        o.open = true;
        // The member has to be numbered as DayOrders does it, by unit or by account; a mix of both
        // would make one party look like two in check "5".
        const bool byUnit = std::any_of(scope.members.begin(), scope.members.end(),
                                        [](const Member& m) { return m.assetId > 0; });
        o.member = byUnit && trade->assetId > 0 ? trade->assetId : trade->fundId;
        if (!anyMarket && !markets.contains(o.market))
            return;
        own = o;
    }
    QStringList codes;
    for (const DayOrder& o : orders)
        codes << o.code;
    if (own)
        codes << own->code;
    if (codes.isEmpty())
        return;
    const Book traded = TradedBook(db, b, codes);
    // A buy at 10.02 crosses a sale at 10.00, and so does one at 10.00; one at 9.99 does not. An
    // order without a price crosses nothing.
    const auto crossing = [](const DayOrder& x, const DayOrder& y) {
        const DayOrder& buy = x.buy ? x : y;
        const DayOrder& sell = x.buy ? y : x;
        return buy.price > 0 && sell.price > 0 && buy.price >= sell.price;
    };
    // Check "5" looks for equal sides and is settled first; the others need a buy and a sale. An
    // unknown check finds nothing. In a scope of one member all orders have the same member, so
    // "5" cannot be met there.
    const auto breaks = [&](const DayOrder& x, const DayOrder& y) {
        if (check == QLatin1String("5"))
            return x.buy == y.buy && x.member != y.member;
        if (x.buy == y.buy)
            return false;
        if (check == QLatin1String("2"))
            return crossing(x, y);
        if (check == QLatin1String("3"))
            return x.dealt > 0 || y.dealt > 0;
        if (check == QLatin1String("4"))
            return x.open && y.open && crossing(x, y);
        return check == QLatin1String("1");
    };
    // A security can come up in several items, for example under two nodes; it is reported once.
    QSet<QString> reported;
    for (const Item& item : ItemsByMode(db, rule, traded)) {
        for (const QString& c : item.codes) {
            if (reported.contains(c) || (own && c != own->code))
                continue;
            std::vector<const DayOrder*> of;
            for (const DayOrder& o : orders)
                if (o.code == c)
                    of.push_back(&o);
            bool hit = false;
            // A trial compares its own order with each of the day's. A standing check compares
            // each pair once and stops at the first that breaks the rule.
            if (own) {
                hit = std::any_of(of.begin(), of.end(), [&](const DayOrder* o) { return breaks(*own, *o); });
            } else {
                for (size_t i = 0; i < of.size() && !hit; ++i)
                    for (size_t j = i + 1; j < of.size() && !hit; ++j)
                        hit = breaks(*of[i], *of[j]);
            }
            if (!hit)
                continue;
            reported.insert(c);
            Result r;
            r.interCode = c;
            // Like a ban, this has no valve to pass and is reported as level 4.
            r.level = 4;
            r.operation = rule.operations[0];
            r.unitId = UnitOf(b, {c});
            r.message = check == QLatin1String("5") ? QStringLiteral("证券%1当日形成同向交易").arg(c)
                                                    : QStringLiteral("证券%1当日形成反向交易").arg(c);
            out.push_back(std::move(r));
        }
    }
}

// H: the price of each of the scope's orders of today in the rule's markets ("I", "0" all) and
// direction ("3": "1" buys, "2" sells, "3" both) against a reference price ("1": "1" the
// previous close, "2" the market's average, "3" the latest, "6" the upper and "7" the lower
// limit): how far a buy lies above it or a sale below it, in yuan (kind "2"), or as a share of it
// (kind "3"; calculation mode "8" = "1" keeps the difference in yuan). The order's price is its
// own ("5" = "1"), the latest price otherwise, and the latest for an order at the market. A
// trial judges its own order.
void MeasureOrderPrices(Database& db, const Rule& rule, const Scope& scope, const Book& b, const Trade* trade,
                        std::vector<Result>& out)
{
    // A trial looks at its own order alone; a standing check takes all of today's orders and
    // judges each security by its worst one.
    const QString direction = rule.Value(QStringLiteral("3"), QStringLiteral("3"));
    const QString reference = rule.Value(QStringLiteral("1"), QStringLiteral("1"));
    const bool ownPrice = rule.Value(QStringLiteral("5"), QStringLiteral("1")) == QLatin1String("1");
    const bool subtract = rule.Value(QStringLiteral("8"), QStringLiteral("0")) == QLatin1String("1");
    const QStringList markets = rule.Values(QStringLiteral("I"));
    const bool anyMarket = markets.isEmpty() || markets.contains(QStringLiteral("0"));
    // A price distance is either money, "2", or a share, "3"; other kinds are left before any
    // order is read.
    if (rule.valveType != QLatin1String("2") && rule.valveType != QLatin1String("3"))
        return;
    std::vector<DayOrder> orders;
    if (trade) {
        DayOrder o;
        o.code = trade->interCode;
        o.buy = trade->buy;
        o.price = trade->price;
        orders.push_back(o);
    } else {
        orders = DayOrders(db, scope);
    }
    QStringList codes;
    for (const DayOrder& o : orders)
        codes << o.code;
    if (codes.isEmpty())
        return;
    const Book traded = TradedBook(db, b, codes);
    Statement prices = db.prepareCached(QStringLiteral(
        "select coalesce(en_pre_close_price, 0), coalesce(en_yesterday_close_price, 0), coalesce(en_avg_price, 0), "
        "coalesce(en_uplimited_price, 0), coalesce(en_downlimited_price, 0), coalesce(en_last_price, 0), c_market_no "
        "from tstockinfo where vc_inter_code = ?1"));
    // Keeps a security that appears in several items from being judged more than once.
    QSet<QString> judged;
    for (const Item& item : ItemsByMode(db, rule, traded)) {
        for (const QString& c : item.codes) {
            if (judged.contains(c))
                continue;
            judged.insert(c);
            prices.reset();
            prices.bind(1, c);
            if (!prices.step() || (!anyMarket && !markets.contains(prices.text(6).trimmed())))
                continue;
            const double last = prices.real(5);
            // The previous close has two columns, and the second stands in when the first is not
            // positive. In the same way an average price that is missing below is replaced by the
            // latest price.
            const double close = prices.real(0) > 0 ? prices.real(0) : prices.real(1);
            const double ref = reference == QLatin1String("2")   ? (prices.real(2) > 0 ? prices.real(2) : last)
                               : reference == QLatin1String("3") ? last
                               : reference == QLatin1String("6") ? prices.real(3)
                               : reference == QLatin1String("7") ? prices.real(4)
                                                                 : close;
            // Without a reference nothing can be compared, and the share would divide by zero.
            if (ref <= 0)
                continue;
            // The worst of the security's orders.
            std::optional<double> worst;
            for (const DayOrder& o : orders) {
                if (o.code != c || (direction == QLatin1String("1") && !o.buy) || (direction == QLatin1String("2") && o.buy))
                    continue;
                const double p = ownPrice && o.price > 0 ? o.price : last;
                // Positive means worse than the reference. Against 10.00, a buy at 10.30 is off by
                // 0.30, or 0.03 as a share; a sale at 9.80 is off by 0.20, or 0.02.
                const double off = o.buy ? p - ref : ref - p;
                const double fact = rule.valveType == QLatin1String("3") && !subtract ? off / ref : off;
                if (!worst || fact > *worst)
                    worst = fact;
            }
            if (worst)
                Judge(rule, *worst, c, QString(), UnitOf(b, {c}), out);
        }
    }
}

// A deposit in transit, with what the rule filters on.
struct Deposit {
    // Bank, type, months, capital ratio and trusteeship come from the deposit's security; unit,
    // date and balance from the single placement, filled in by MeasureDeposits.
    QString code, bankName, type;
    qint64 bank = 0, unit = 0;
    int months = 0, date = 0;
    double balance = 0, capitalRatio = 0;
    bool trustee = false;
};

// What a deposit security is: its bank's product of one type and term.
std::optional<Deposit> DepositSecurity(Database& db, const QString& code)
{
    // The bank is joined loosely, so a deposit whose bank has no row is still found, with an empty
    // name, a ratio of 0 and no trusteeship. Nothing is returned when the code is no deposit at
    // all.
    Statement s = db.prepareCached(QStringLiteral(
        "select i.l_bank_no, coalesce(k.vc_bank_name, ''), i.c_deposit_type, coalesce(i.l_limit_months, 0), "
        "coalesce(k.en_capital_ratio, 0), coalesce(k.c_trustee_flag, '0') from tdepositinfo i left join tbankinfo k "
        "on k.l_bank_no = i.l_bank_no where i.vc_inter_code = ?1"));
    s.bind(1, code);
    if (!s.step())
        return std::nullopt;
    Deposit d;
    d.code = code;
    d.bank = s.integer(0);
    d.bankName = s.text(1);
    d.type = s.text(2).trimmed();
    d.months = int(s.integer(3));
    d.capitalRatio = s.real(4);
    d.trustee = s.text(5).trimmed() == QLatin1String("1");
    return d;
}

// A term text "a,b|c,d": the terms in months each range takes, open at its start and closed at
// its end; an empty text takes every term.
bool TermCounted(const QString& ranges, int months)
{
    if (ranges.trimmed().isEmpty())
        return true;
    for (const QString& range : ranges.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // With "0,3|6,12" the terms 3 and 12 count and 6 does not. A range without exactly two
        // ends is passed over, so a text made only of such ranges takes no term.
        const QStringList ends = range.split(QLatin1Char(','));
        if (ends.size() == 2 && months > ends[0].trimmed().toInt() && months <= ends[1].trimmed().toInt())
            return true;
    }
    return false;
}

// N: the bank deposits in transit of the scope, of the rule's deposit types ("1"), banks ("7",
// "-1" all), terms ("8"), trusteeship qualification ("4": "1" any, "2" with, "3" without) and
// capital adequacy ratios ("6" lower and "5" upper bound, fractions); each deposit alone ("2":
// "1"), those placed today ("2") or all in transit ("3"), each bank alone ("3": "1") or all
// summed ("2"); a ratio over the assets or over all the scope's bank deposits ("G" "L"). A
// trial places a deposit of its security and is judged where it takes part; alone, it is its
// own item.
void MeasureDeposits(Database& db, const Rule& rule, const Scope& scope, const Book& b, const Trade* trade,
                     std::vector<Result>& out)
{
    // A trial of something that is not a deposit leaves the rule out. Otherwise the trade becomes
    // a deposit placed today, so it also counts where only today's placements do.
    std::optional<Deposit> placed;
    if (trade) {
        placed = DepositSecurity(db, trade->interCode);
        if (!placed)
            return;
        placed->balance = trade->balance;
        placed->date = servicekit::Today();
        placed->unit = trade->assetId > 0 ? trade->assetId : (b.units.empty() ? 0 : b.units.front());
    }
    const QStringList types = rule.Values(QStringLiteral("1"));
    const QString control = rule.Value(QStringLiteral("2"), QStringLiteral("3"));
    const bool summed = rule.Value(QStringLiteral("3"), QStringLiteral("1")) == QLatin1String("2");
    const QString trusteeship = rule.Value(QStringLiteral("4"), QStringLiteral("1"));
    const double lower = rule.Value(QStringLiteral("6"), QStringLiteral("0")).toDouble();
    const double upper = rule.Value(QStringLiteral("5"), QStringLiteral("0")).toDouble();
    const QStringList banks = rule.Values(QStringLiteral("7"));
    const bool anyBank = banks.isEmpty() || banks.contains(QStringLiteral("-1"));
    // Several "8" rows are joined with "|" into one text, so "0,3" and "6,12" work like a single
    // row "0,3|6,12".
    QString terms;
    for (const Param& p : rule.params)
        if (p.type == QLatin1String("8"))
            terms += (terms.isEmpty() ? QString() : QStringLiteral("|")) + p.value.trimmed();
    const int today = servicekit::Today();
    // All conditions must hold. An upper ratio of 0 means no upper bound, and a deposit whose
    // ratio equals a bound is still counted.
    const auto counted = [&](const Deposit& d) {
        if (!types.isEmpty() && !types.contains(d.type))
            return false;
        if (!anyBank && !banks.contains(QString::number(d.bank)))
            return false;
        if ((trusteeship == QLatin1String("2") && !d.trustee) || (trusteeship == QLatin1String("3") && d.trustee))
            return false;
        if (d.capitalRatio < lower || (upper > 0 && d.capitalRatio > upper))
            return false;
        if (control == QLatin1String("2") && d.date != today)
            return false;
        return TermCounted(terms, d.months);
    };
    std::vector<Deposit> all;
    Statement s = db.prepareCached(
        QStringLiteral("select d.vc_inter_code, d.l_asset_id, d.l_deposit_date, d.en_balance from tunitdeposit d where "
                       "d.l_fund_id = ?1 and (?2 = -1 or d.l_asset_id = ?2) and d.en_balance > 0 order by d.l_deposit_no"));
    for (const Member& m : scope.members) {
        s.reset();
        s.bind(1, m.fundId).bind(2, m.assetId);
        while (s.step()) {
            std::optional<Deposit> d = DepositSecurity(db, s.text(0));
            if (!d)
                continue;
            d->unit = s.integer(1);
            d->date = int(s.integer(2));
            d->balance = s.real(3);
            all.push_back(*d);
        }
    }
    // Added before the denominator is worked out, so the trial's balance stands both in the sum
    // and in the base "L".
    if (placed)
        all.push_back(*placed);
    std::optional<double> denominator;
    if (rule.valveType == QLatin1String("3")) {
        // Base "L" takes all the scope's deposits, not only those the rule counts: 200 counted out
        // of 1,000 gives 0.2. It is handled here because Denominator does not know it.
        if (rule.Value(QStringLiteral("G"), QStringLiteral("1")) == QLatin1String("L")) {
            double deposits = 0;
            for (const Deposit& d : all)
                deposits += d.balance;
            if (deposits > 0)
                denominator = deposits;
        } else {
            denominator = Denominator(db, rule, b, nullptr);
        }
        if (!denominator)
            return;
    }
    const auto judge = [&](double sum, const QString& code, const QString& what, qint64 unit) {
        Judge(rule, denominator ? sum / *denominator : sum, code, what, unit, out);
    };
    // Taken one by one, a trial is judged by its own balance and the deposits already placed are
    // not looked at again.
    if (control == QLatin1String("1")) {
        if (placed) {
            if (counted(*placed))
                judge(placed->balance, placed->code, QString(), placed->unit);
            return;
        }
        for (const Deposit& d : all)
            if (counted(d))
                judge(d.balance, d.code, QString(), d.unit);
        return;
    }
    // By bank, in bank order, or all banks as one item.
    struct Sum {
        QString name;
        double balance = 0, most = -1;
        qint64 unit = 0;
    };
    // A trial that the rule's filters exclude cannot change any of the sums below.
    if (placed && !counted(*placed))
        return;
    std::map<qint64, Sum> sums;
    for (const Deposit& d : all) {
        if (!counted(d))
            continue;
        // When all banks are summed, every deposit goes to key 0 and the name stays empty;
        // otherwise the map's keys give the bank order.
        Sum& x = sums[summed ? 0 : d.bank];
        x.name = summed ? QString() : d.bankName;
        x.balance += d.balance;
        // The sum is filed under the unit with its largest single deposit. The start at -1 makes
        // the first deposit set it.
        if (d.balance > x.most) {
            x.most = d.balance;
            x.unit = d.unit;
        }
    }
    for (const auto& [bank, x] : sums) {
        // With banks taken alone, a trial concerns only the sum of its own bank, which already
        // includes it.
        if (placed && !summed && bank != placed->bank)
            continue;
        judge(x.balance, QString(), x.name, x.unit);
    }
}

}  // namespace

// Holds the loaded books between calls of Measure, so that rules with the same members share one
// load. Entries are not refreshed, so a cache must be dropped once the positions or prices behind
// it have changed.
struct BookCache::Impl {
    QHash<QString, Book> books;  // by the scope's members
};
BookCache::BookCache() : impl(std::make_unique<Impl>()) { }
// Defined here, where Impl is complete, because the unique_ptr has to be able to delete it.
BookCache::~BookCache() = default;

// The entry point for one rule on one scope. It returns an empty list if no breach is found, the
// type is not measured or a needed figure is missing. Both trade and cache may be null.
std::vector<Result> Measure(Database& db, const Rule& rule, const Scope& scope, const Trade* trade, BookCache* cache)
{
    std::vector<Result> out;
    Book b;
    if (cache) {
        // The key lists account and unit of each member in order, for example "12/-1,15/-1,".
        // Scopes with the same members in another order get separate entries.
        QString key;
        for (const Member& m : scope.members)
            key += QString::number(m.fundId) + QLatin1Char('/') + QString::number(m.assetId) + QLatin1Char(',');
        auto it = cache->impl->books.find(key);
        if (it == cache->impl->books.end())
            it = cache->impl->books.insert(key, LoadBook(db, scope));
        // Copied out of the cache, because AddTrade changes the book below. A reference would
        // leave the trial's trade in the cached holdings for the next rule.
        b = *it;
    } else {
        b = LoadBook(db, scope);
    }
    if (trade)
        AddTrade(db, b, *trade);
    // An empty type becomes a null character, which matches no case and so gives no results.
    const QChar type = rule.type.isEmpty() ? QChar() : rule.type.at(0);
    switch (type.toLatin1()) {
    case 'A':
    case 'B':
    case 'C':
    case 'E':
        MeasurePositions(db, rule, b, trade, out);
        break;
    case 'D':
        MeasureDeviation(db, rule, b, trade, out);
        break;
    case 'I':
        MeasureBan(db, rule, b, trade, out);
        break;
    case 'K':
        MeasureDuration(db, rule, b, trade, out);
        break;
    case 'L':
        MeasureRepos(db, rule, scope, b, trade, out);
        break;
    case 'F':
        MeasureDailyTrades(db, rule, scope, b, trade, out);
        break;
    case 'H':
        MeasureOrderPrices(db, rule, scope, b, trade, out);
        break;
    case 'J':
        MeasureOpposite(db, rule, scope, b, trade, out);
        break;
    case 'N':
        MeasureDeposits(db, rule, scope, b, trade, out);
        break;
    default:
        // M counts counterparties' credit, which the office does not keep; G is not measured
        // yet.
        break;
    }
    return out;
}

}  // namespace riskmeasure
