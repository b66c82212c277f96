#include "backoffice/gate/sqlfence.h"

#include <QSet>

#include <sqlite3.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <strings.h>

namespace gate {

namespace {

thread_local QString tlsRefusal;
thread_local bool tlsSecretsOpen = false;
thread_local const QSet<QString>* tlsFenced = nullptr;
thread_local QString tlsWriteTarget;
thread_local bool tlsStationPrepare = false;

int Refuse(const QString& why)
{
    tlsRefusal = why;
    return SQLITE_DENY;
}

QString Name(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

bool OneOf(const char* name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name && strcasecmp(name, n) == 0)
            return true;
    return false;
}

// PRAGMAs a statement may read: those that describe a table (their argument names it) and
// counters read without a value; any other PRAGMA, or one of these given a value, changes
// something and is refused.
bool ReadOnlyPragma(const char* name, const char* arg)
{
    if (OneOf(name, {"table_info", "table_xinfo", "index_list", "index_info", "index_xinfo", "foreign_key_list"}))
        return true;
    return !arg && OneOf(name, {"schema_version", "user_version", "data_version"});
}

int Check(const RuleWriteRights* rules, int action, const char* a1, const char* a2, const char* dbName, const char* within)
{
    if (dbName && strcasecmp(dbName, "main") != 0 && strcasecmp(dbName, "temp") != 0)
        return Refuse(QStringLiteral("database %1 is not open to the query gate").arg(Name(dbName)));
    switch (action) {
    case SQLITE_FUNCTION:  // a2: the function
        // They make a text of any width inside one step, out of the time limit's reach.
        if (OneOf(a2, {"printf", "format"}))
            return Refuse(QStringLiteral("function %1 is not open to the query gate").arg(Name(a2)));
        return SQLITE_OK;
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return SQLITE_OK;
    case SQLITE_READ:
        // The company fence's views, which the gate reads in their tables' place.
        if (a1 && (strncasecmp(a1, "bo_read_", 8) == 0 || strncasecmp(a1, "bo_rowid_", 9) == 0))
            return SQLITE_OK;
        if (SqlFence::IsOwnTable(a1))
            return Refuse(QStringLiteral("table %1 is not open to the query gate").arg(Name(a1)));
        // Read as null wherever the statement names it: a select list, a condition, a join.
        if (SqlFence::IsSecretColumn(a1, a2) && !tlsSecretsOpen)
            return SQLITE_IGNORE;
        // Within a view or trigger of the schema the read is the schema's own, as are the
        // statements the back office's functions prepare while one runs; a read of no column is
        // SQLite's own step over a view it has flattened.
        if (tlsFenced && tlsStationPrepare && !within && a1 && a2 && *a2) {
            const QString table = Name(a1).toLower();
            if (table != tlsWriteTarget && tlsFenced->contains(table))
                return Refuse(QStringLiteral("table %1 is read only through its company's rows").arg(Name(a1)));
        }
        return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        // A statement that writes the schema table by hand is refused by the connection's
        // defensive mode.
        if (SqlFence::IsOwnTable(a1))
            return Refuse(QStringLiteral("table %1 is not open to the query gate").arg(Name(a1)));
        // Every desk writes as the operator it logged in as. (The schema tables are written only
        // by statements the checks below refuse, with their own text.)
        if (rules && rules->operatorNo <= 0 && strncasecmp(a1 ? a1 : "", "sqlite_", 7) != 0)
            return Refuse(QStringLiteral("a station that has not logged in writes nothing through the query gate"));
        if (action == SQLITE_UPDATE && rules && rules->mayWriteTraderFlag(a1, a2))
            return SQLITE_OK;
        if (rules && rules->mayWriteLoanRights(action, a1, a2))
            return SQLITE_OK;
        if (action == SQLITE_UPDATE && SqlFence::SequenceStep::Active() && OneOf(a1, {"tarnsequence"}))
            return SQLITE_OK;
        if (SqlFence::IsServiceTable(a1))
            return Refuse(QStringLiteral("table %1 is written by its own service only").arg(Name(a1)));
        if (!rules)
            return SQLITE_OK;
        if (QString why; rules->frameRefusal(action, a1, why)) {
            if (!why.isEmpty())
                return Refuse(why);
            return SQLITE_OK;
        }
        if (RuleWriteRights::IsGuardedTable(a1)) {
            if (!rules->mayWrite(a1, action == SQLITE_UPDATE ? a2 : nullptr))
                return Refuse(QStringLiteral("the operator may not change %1").arg(Name(a1)));
            return SQLITE_OK;
        }
        if (const QString why = rules->stationRefusal(action, a1, a2); !why.isEmpty())
            return Refuse(why);
        return SQLITE_OK;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_ANALYZE:
    case SQLITE_REINDEX:
        // The back office reads these tables itself: a station may not drop them, nor hide
        // them behind temporary objects of the same name.
        return Refuse(
            QStringLiteral("creating, dropping or altering tables, views and indexes is not open to the query gate"));
    case SQLITE_PRAGMA:
        if (ReadOnlyPragma(a1, a2))
            return SQLITE_OK;
        return Refuse(QStringLiteral("PRAGMA %1 is not open to the query gate").arg(Name(a1)));
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return Refuse(QStringLiteral("ATTACH and DETACH are not open to the query gate"));
    default:
        // Triggers would run later under the back office's own statements; virtual tables
        // reach outside the database.
        return Refuse(QStringLiteral("this statement is not open to the query gate"));
    }
}

// No exception may unwind through SQLite.
int Authorize(void* rules, int action, const char* a1, const char* a2, const char* dbName, const char* trigger)
{
    try {
        // A station's change of an entrust draws its change flag in the schema's own trigger,
        // which only the schema defines (a station creates no triggers).
        if (action == SQLITE_UPDATE && trigger && strcasecmp(trigger, "trg_tentrusts_flag_update") == 0 &&
            (OneOf(a1, {"tarnsequence"}) || (OneOf(a1, {"tentrusts"}) && OneOf(a2, {"l_data_change_flag"}))))
            return SQLITE_OK;
        return Check(static_cast<const RuleWriteRights*>(rules), action, a1, a2, dbName, trigger);
    } catch (...) {
        return SQLITE_DENY;
    }
}

}  // namespace

bool SqlFence::IsOwnTable(const char* name)
{
    return name && (strncasecmp(name, "mw_", 3) == 0 || strncasecmp(name, "bo_", 3) == 0);
}

bool SqlFence::IsServiceTable(const char* name)
{
    if (!name)
        return false;
    // Review twins of base data end in "chk": only the review service writes them.
    const size_t n = strlen(name);
    if (n > 3 && strcasecmp(name + n - 3, "chk") == 0)
        return true;
    return OneOf(name, {"toperator", "topmenurights", "tmenurights", "topfundright", "tuserstate", "tsysparameter"});
}

bool SqlFence::IsSecretColumn(const char* table, const char* column)
{
    if (OneOf(table, {"tuserstate"}))
        return OneOf(column, {"vc_session_id"});
    // The broker and market-data passwords are stored enciphered with a key every station has.
    if (OneOf(table, {"tasset"}))
        return OneOf(column, {"vc_capital_password"});
    if (OneOf(table, {"tfundbroker"}))
        return OneOf(column, {"vc_capital_password", "vc_op_password"});
    if (OneOf(table, {"toperator"}))
        return OneOf(column, {"vc_level2_pwd"});
    return false;
}

SqlFence::SecretRead::SecretRead() : outer_(!tlsSecretsOpen)
{
    tlsSecretsOpen = true;
}

SqlFence::SecretRead::~SecretRead()
{
    if (outer_)
        tlsSecretsOpen = false;
}

SqlFence::CompanyReads::CompanyReads(const QSet<QString>* fencedTables) : saved_(tlsFenced)
{
    tlsFenced = fencedTables;
}

SqlFence::CompanyReads::~CompanyReads()
{
    tlsFenced = saved_;
}

SqlFence::StationPrepare::StationPrepare(QString writtenTable)
    : saved_(std::exchange(tlsWriteTarget, std::move(writtenTable))), outer_(!tlsStationPrepare)
{
    tlsStationPrepare = true;
}

SqlFence::StationPrepare::~StationPrepare()
{
    tlsWriteTarget = std::move(saved_);
    if (outer_)
        tlsStationPrepare = false;
}

SqlFence::SqlFence(Database& db, int timeLimitMs, const RuleWriteRights* rules)
    : db_(db), limit_(db, timeLimitMs), rules_(rules)
{
    tlsRefusal.clear();
    sqlite3_set_authorizer(db_.handle(), Authorize, const_cast<RuleWriteRights*>(rules_));
}

bool RuleWriteRights::IsRuleTable(const char* table)
{
    return OneOf(table, {"triskcontrol", "triskcontrolparam", "triskrelation", "tcheck", "tcheckriskcontrol",
                         "tcheckriskcontrolparam", "tcheckriskrelation"});
}

bool RuleWriteRights::IsGuardedTable(const char* table)
{
    return IsRuleTable(table) ||
           OneOf(table, {"tinstructionapproveflow", "triskopenset", "tcheckriskopensetvalue", "triskopensetvalue"});
}

QString RuleWriteRights::stationRefusal(int action, const char* table, const char* column) const
{
    const QString name = Name(table).toLower();
    const QChar kind = action == SQLITE_INSERT ? u'I' : action == SQLITE_UPDATE ? u'U' : u'D';
    const QString verb = kind == u'I'   ? QStringLiteral("insert")
                         : kind == u'U' ? QStringLiteral("update")
                                        : QStringLiteral("delete");
    bool listed = false, kindListed = false, columnListed = false;
    const StationWrite* refused = nullptr;
    for (const StationWrite& w : stationWrites) {
        if (w.table != name)
            continue;
        listed = true;
        if (!w.kinds.contains(kind))
            continue;
        kindListed = true;
        if (kind == u'U' && column && !w.columns.isEmpty() && !w.columns.contains(Name(column), Qt::CaseInsensitive))
            continue;
        columnListed = true;
        if (w.granted && w.paramOn.isEmpty())
            return {};
        // A right held under a review is the more telling refusal.
        if (!refused || (w.granted && !refused->granted))
            refused = &w;
    }
    if (!listed)
        return QStringLiteral("table %1 is written by its own service only").arg(Name(table));
    if (!kindListed)
        return QStringLiteral("the query gate takes no %1 of %2").arg(verb, Name(table));
    if (!columnListed)
        return QStringLiteral("column %1 of %2 is written by its own service only").arg(Name(column), Name(table));
    if (refused->granted)
        return QStringLiteral("changes of %1 go through their review (parameter %2)").arg(Name(table), refused->paramOn);
    return QStringLiteral("the operator may not %1 %2 without right \"%3\" of menu %4")
        .arg(verb, Name(table), refused->rights, refused->menuNo);
}

bool RuleWriteRights::frameRefusal(int action, const char* table, QString& Why) const
{
    if (frameTables.empty() || !table)
        return false;
    const QString name = Name(table).toLower();
    const auto refuse = [&](const FrameTable& f, const char* rights) {
        Why = QStringLiteral("the operator may not change %1 without right %2 of menu %3")
                  .arg(Name(table), QLatin1String(rights), f.menuNo);
    };
    for (const FrameTable& f : frameTables) {
        // Direct writes and, in a decision's block, the approved change.
        if (name == f.table) {
            if (!f.operate && !f.check)
                refuse(f, "\"1\" or \"2\"");
            return true;
        }
        // Requests and withdrawals.
        if (name == f.checkTable) {
            if (action == SQLITE_DELETE)
                Why = QStringLiteral("the query gate takes no delete of %1").arg(Name(table));
            else if (!f.operate)
                refuse(f, "\"1\"");
            return true;
        }
    }
    if (name != u"tcheck")
        return false;
    // A frame operator files requests and decides or invalidates them; other tcheck writers
    // keep their own rules.
    for (const FrameTable& f : frameTables)
        if (action == SQLITE_INSERT ? f.operate : (action == SQLITE_UPDATE && (f.operate || f.check)))
            return true;
    return false;
}

bool RuleWriteRights::mayWrite(const char* table, const char* column) const
{
    if (OneOf(table, {"tinstructionapproveflow"}))
        return flowRights.contains(QLatin1Char('1'));
    const bool exposureEdit = exposureRights.contains(QLatin1Char('3'));
    const bool exposureReview = exposureRights.contains(QLatin1Char('9'));
    if (OneOf(table, {"triskopenset", "tcheckriskopensetvalue"}))
        return exposureEdit;
    // A pass writes the amount it decides.
    if (OneOf(table, {"triskopensetvalue"}))
        return exposureEdit || exposureReview;
    if (!IsRuleTable(table))
        return true;
    if (OneOf(table, {"tcheck"}) && (exposureEdit || exposureReview))
        return true;
    if (strncasecmp(table, "tcheck", 6) == 0)
        return rights.contains(QLatin1Char('1'));
    if (column && strcasecmp(table, "triskcontrol") == 0 && strcasecmp(column, "c_switch") == 0 &&
        rights.contains(QLatin1Char('4')))
        return true;
    // With reviews on, live rules change only through the review service (svc_riskcontrolcheck).
    return !reviewOn && rights.contains(QLatin1Char('1'));
}

bool RuleWriteRights::mayWriteTraderFlag(const char* table, const char* column) const
{
    if (!table || !column)
        return false;
    // The dispense desk's settings switch automatic trading off (parameter 10417), the open-fund
    // desk counts its faxes (60403); schema triggers keep station writes to those rows.
    if (strcasecmp(table, "tsysparameter") == 0)
        return (traderRights.contains(QLatin1Char('1')) || openFundRights.contains(QLatin1Char('1'))) &&
               strcasecmp(column, "vc_value") == 0;
    if (!traderRights.contains(QLatin1Char('1')))
        return false;
    return strcasecmp(table, "toperator") == 0 && OneOf(column, {"c_trader_flag", "c_freetrade_flag"});
}

bool RuleWriteRights::mayWriteLoanRights(int action, const char* table, const char* column) const
{
    if (closeOutRights && table && column && action == SQLITE_UPDATE &&
        ((strcasecmp(table, "topfundright") == 0 && strcasecmp(column, "vc_rights") == 0) ||
         (strcasecmp(table, "toperator") == 0 && strcasecmp(column, "c_future_opright") == 0)))
        return true;
    if (!loanMonitor || !table)
        return false;
    if (action == SQLITE_INSERT)
        return strcasecmp(table, "tcheckopfundright") == 0;
    if (action != SQLITE_UPDATE || !column)
        return false;
    return (strcasecmp(table, "topfundright") == 0 && strcasecmp(column, "vc_rights") == 0) ||
           (strcasecmp(table, "toperator") == 0 && strcasecmp(column, "c_stock_opright") == 0);
}

RuleWriteRights RuleWriteRights::Of(Database& db, qint64 operatorNo)
{
    RuleWriteRights r;
    r.operatorNo = operatorNo;
    // Asked before every gate request, so in one statement. Not kept compiled: the fence's
    // authorizer makes SQLite compile every statement of the connection again.
    auto guard = db.lock();
    Statement st = db.prepare(QStringLiteral(
        "select vc_menu_no, vc_menu_rights from topmenurights where l_operator_no = ?1 and vc_menu_no = '6010' "
        "union all select vc_menu_no, vc_menu_rights from topmenurights where l_operator_no = ?1 and vc_menu_no = '1513' "
        "union all select vc_menu_no, vc_menu_rights from topmenurights where l_operator_no = ?1 and vc_menu_no = '1702' "
        "union all select vc_menu_no, vc_menu_rights from topmenurights where l_operator_no = ?1 and vc_menu_no = '1505' "
        "union all select vc_menu_no, vc_menu_rights from topmenurights where l_operator_no = ?1 and vc_menu_no = '1625' "
        "union all select '6050', vc_menu_rights from topmenurights where l_operator_no = ?1 and vc_menu_no in ('6050', "
        "'6051', '6052') "
        "union all select vc_menu_no, vc_menu_rights from topmenurights where l_operator_no = ?1 and vc_menu_no = '9056' "
        "union all select '30401', vc_value from tsysparameter where l_serial_no = 30401"));
    st.bindAll({operatorNo});
    while (st.step()) {
        const QString key = st.text(0);
        const QString text = st.text(1);
        if (key == u"6010") {
            // Only the right digits count: the rights text also holds the letters of the risk types.
            for (const QChar c : text)
                if (c.isDigit())
                    r.rights += c;
        } else if (key == u"1513") {
            r.flowRights = text;
        } else if (key == u"1702") {
            r.exposureRights = text;
        } else if (key == u"1505") {
            r.traderRights = text;
        } else if (key == u"1625") {
            r.openFundRights = text;
        } else if (key == u"6050") {
            r.loanMonitor = operatorNo > 0;
        } else if (key == u"9056") {
            // Right "2" is the triggers' to judge, so that its lack reads as missing privileges.
            r.closeOutRights = operatorNo > 0;
        } else {
            r.reviewOn = text.trimmed() == QLatin1String("1");
        }
    }
    // The parameters that are "1" now, read once: matching each write row's list against every
    // parameter in SQL cost milliseconds on every request.
    QSet<QString> paramsOn;
    Statement p = db.prepare(QStringLiteral("select l_serial_no from tsysparameter where trim(vc_value) = '1'"));
    while (p.step())
        paramsOn.insert(p.text(0));
    Statement w = db.prepare(
        QStringLiteral("select lower(w.vc_table), w.c_kinds, w.vc_menu_no, w.vc_rights, w.vc_columns, r.vc_menu_rights, "
                       "w.vc_params_off from bo_station_write w left join topmenurights r on r.l_operator_no = ?1 and "
                       "r.vc_menu_no = w.vc_menu_no"));
    w.bindAll({operatorNo});
    while (w.step()) {
        StationWrite s;
        s.table = w.text(0);
        s.kinds = w.text(1).toUpper();
        s.menuNo = w.text(2).trimmed();
        s.rights = w.text(3).trimmed();
        for (const QString& c : w.text(4).split(QLatin1Char(','), Qt::SkipEmptyParts))
            s.columns << c.trimmed();
        const QString held = w.text(5);
        if (s.menuNo.isEmpty()) {
            s.granted = operatorNo > 0;
        } else if (s.rights == QLatin1String("*")) {
            // Any holder of the menu row, whatever letters it carries.
            s.granted = operatorNo > 0 && !w.isNull(5);
        } else {
            for (const QChar c : s.rights)
                s.granted = s.granted || held.contains(c);
        }
        // The lowest of the row's parameters that is on.
        qint64 lowest = 0;
        for (const QString& no : w.text(6).remove(QLatin1Char(' ')).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (paramsOn.contains(no) && (s.paramOn.isEmpty() || no.toLongLong() < lowest)) {
                s.paramOn = no;
                lowest = no.toLongLong();
            }
        r.stationWrites.push_back(std::move(s));
    }
    Statement f = db.prepare(QStringLiteral(
        "select lower(f.vc_table), lower(f.vc_check_table), f.vc_menu_no, r.vc_menu_rights from bo_frame_table f "
        "left join topmenurights r on r.l_operator_no = ?1 and r.vc_menu_no = f.vc_menu_no"));
    f.bindAll({operatorNo});
    while (f.step()) {
        FrameTable t;
        t.table = f.text(0).trimmed();
        t.checkTable = f.text(1).trimmed();
        t.menuNo = f.text(2).trimmed();
        t.operate = operatorNo > 0 && f.text(3).contains(QLatin1Char('1'));
        t.check = operatorNo > 0 && f.text(3).contains(QLatin1Char('2'));
        r.frameTables.push_back(std::move(t));
    }
    return r;
}

SqlFence::~SqlFence()
{
    sqlite3_set_authorizer(db_.handle(), nullptr, nullptr);
}

QString SqlFence::LastRefusal()
{
    return tlsRefusal;
}

}  // namespace gate
