#include "backoffice/core/schema.h"

#include "backoffice/core/businessclock.h"
#include "backoffice/core/database.h"

#include "framework/data/common/kwerror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <mutex>
#include <vector>

namespace {

QStringList SqlFilesIn(const QString& dir)
{
    QStringList out;
    const QDir d(dir);
    for (const QString& name : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << d.filePath(name);
    return out;
}

QString ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw KwError(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

// The seed writes rows with numbers of its own; each sequence that numbers such rows starts
// over the highest one, so a new row neither collides with a seeded one nor sorts below it.
void RaiseSequencesOverSeededRows(Database& db)
{
    static const QRegularExpression name(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    QList<QStringList> owners;
    Statement s = db.prepare(QStringLiteral("SELECT vc_name, vc_table, vc_column FROM bo_sequence_owner"));
    while (s.step())
        owners.append({s.text(0), s.text(1), s.text(2)});
    for (const QStringList& o : owners) {
        if (!name.match(o[1]).hasMatch() || !name.match(o[2]).hasMatch())
            throw KwError(QStringLiteral("sequence %1: bad owner %2.%3").arg(o[0], o[1], o[2]));
        db.prepare(QStringLiteral("UPDATE tarnsequence SET l_value = max(l_value, "
                                  "(SELECT coalesce(max(%2), 0) FROM %1)) WHERE vc_name = ?1")
                       .arg(o[1], o[2]))
            .bind(1, o[0])
            .execute();
    }
}

// Making a database from the files costs seconds (each added column makes SQLite read the
// whole schema again); a process that makes many, as the test suites do, makes the first of
// each seed and copies its pages into the others. Keyed by day as well, for a seed row may be
// dated today.
struct MadeDatabase {
    QString seed;
    QDate day;
    QByteArray pages;
};

std::mutex madeMutex;
std::vector<MadeDatabase> made;

const QByteArray* FindMade(const QString& seed, const QDate& day)
{
    for (const MadeDatabase& m : made)
        if (m.seed == seed && m.day == day)
            return &m.pages;
    return nullptr;
}

bool Copy(sqlite3* to, sqlite3* from)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    const bool done = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    return sqlite3_backup_finish(backup) == SQLITE_OK && done;
}

void Remember(Database& db, const QString& seed, const QDate& day)
{
    // Through a memory database: a file's pages are not all in the file until a checkpoint.
    sqlite3* copy = nullptr;
    QByteArray pages;
    if (sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK && Copy(copy, db.handle())) {
        sqlite3_int64 size = 0;
        if (unsigned char* bytes = sqlite3_serialize(copy, "main", &size, 0)) {
            pages = QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
            sqlite3_free(bytes);
        }
        // A file's header says WAL, which a memory database cannot open: the header's read
        // and write versions say rollback journal, as a memory database's do.
        if (pages.size() > 19)
            pages[18] = pages[19] = 1;
    }
    sqlite3_close(copy);
    if (pages.isEmpty())
        return;  // only the copying is lost
    std::lock_guard g(madeMutex);
    if (!FindMade(seed, day))
        made.push_back({seed, day, std::move(pages)});
}

// Copies a made database's pages into db's (a new, empty one); false when it cannot.
bool CopyMade(Database& db, const QByteArray& pages)
{
    sqlite3* source = nullptr;
    if (sqlite3_open_v2(":memory:", &source, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(source);
        return false;
    }
    // The image stays ours: SQLite reads it in place and never writes or frees it.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(pages.constData()));
    bool ok = sqlite3_deserialize(source, "main", data, pages.size(), pages.size(), SQLITE_DESERIALIZE_READONLY) ==
              SQLITE_OK;
    ok = ok && Copy(db.handle(), source);
    sqlite3_close(source);
    return ok;
}

}  // namespace

QStringList SchemaFiles()
{
    return SqlFilesIn(QStringLiteral(":/backoffice/schema"));
}

QStringList SeedFiles(const QString& seed)
{
    return SqlFilesIn(QStringLiteral(":/backoffice/seed/") + seed);
}

bool SeedExists(const QString& seed)
{
    return seed == QLatin1String("empty") || !SeedFiles(seed).isEmpty();
}

void InstallFrameTableRules(Database& db)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]*$"));
    struct Row {
        QString copy, menu;
    };
    std::vector<Row> rows;
    Statement st = db.prepare(QStringLiteral("SELECT lower(vc_check_table), vc_menu_no FROM bo_frame_table"));
    while (st.step())
        rows.push_back({st.text(0).trimmed(), st.text(1).trimmed()});
    for (const Row& r : rows) {
        // The names go into a trigger's text: only plain names and menu numbers.
        if (!plain.match(r.copy).hasMatch() || !plain.match(QLatin1Char('m') + r.menu).hasMatch())
            throw KwError(QStringLiteral("bo_frame_table: unusable names %1, %2").arg(r.copy, r.menu));
        db.exec(
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_tcheck_decision_%1 BEFORE UPDATE OF c_check_flag ON tcheck "
                           "WHEN sf_session_operator() <> -1 AND OLD.c_check_flag = '1' AND NEW.c_check_flag IN ('2', '3') "
                           "AND EXISTS (SELECT 1 FROM %1 c WHERE c.l_input_no = OLD.l_input_no) "
                           "BEGIN "
                           "SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (无复核权限)') WHERE NOT EXISTS "
                           "(SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator() "
                           "AND r.vc_menu_no = '%2' AND instr(r.vc_menu_rights, '2') > 0); "
                           "SELECT RAISE(ABORT, 'ORA-20012: 不能复核自己录入的记录') "
                           "WHERE OLD.l_input_operator = sf_session_operator() AND NOT EXISTS "
                           "(SELECT 1 FROM tsysparameter p WHERE p.l_serial_no = 30301 AND trim(p.vc_value) = '1'); "
                           "END")
                .arg(r.copy, r.menu));
    }
    // A station's update of a request: one of a registered copy needs right "1" or "2" of that
    // copy's menu, any other one the grounds the risk rules' requests have (right "1" of menu
    // 6010, "3" or "9" of 1702): a frame right is no key to other desks' requests. Made anew,
    // for the registry may have grown.
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS trg_tcheck_frame_rows"));
    if (rows.empty())
        return;
    const auto holds = [](const QString& Menu, const QString& Rights) {
        QString any;
        for (const QChar c : Rights)
            any += QStringLiteral(" OR instr(r.vc_menu_rights, '%1') > 0").arg(c);
        return QStringLiteral("EXISTS (SELECT 1 FROM topmenurights r WHERE r.l_operator_no = sf_session_operator() "
                              "AND r.vc_menu_no = '%1' AND (%2))")
            .arg(Menu, any.mid(4));
    };
    QString refused, inSome;
    for (const Row& r : rows) {
        const QString in = QStringLiteral("EXISTS (SELECT 1 FROM %1 c WHERE c.l_input_no = OLD.l_input_no)").arg(r.copy);
        refused += QStringLiteral(" OR (%1 AND NOT %2)").arg(in, holds(r.menu, QStringLiteral("12")));
        inSome += QStringLiteral(" OR ") + in;
    }
    db.exec(QStringLiteral("CREATE TRIGGER trg_tcheck_frame_rows BEFORE UPDATE ON tcheck WHEN sf_session_operator() <> -1 "
                           "BEGIN SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (无权处理该复核记录)') WHERE "
                           "(%1) OR (NOT (%2) AND NOT %3 AND NOT %4); END")
                .arg(refused.mid(4), inSome.mid(4), holds(QStringLiteral("6010"), QStringLiteral("1")),
                     holds(QStringLiteral("1702"), QStringLiteral("39"))));
}

// The companies a row of table t (its columns given) belongs to, as expressions over row %1 with
// the session's company %2 where a list names several: its own, its fund's, its unit's, its
// instruction's, its work group's, its pool's, its request's or its named owner's.
struct CompanyTerm {
    enum Source { Own, Fund, Asset, Instruction, WorkGroup, Named };
    Source source;
    QString expr;
};
std::vector<CompanyTerm> CompanyTerms(const QString& t, const QSet<QString>& columns, const QString& row,
                                      const QString& session)
{
    static const QStringList pools{QStringLiteral("ttradestock"), QStringLiteral("tinvalidtradestock"),
                                   QStringLiteral("ttradestockadjust"), QStringLiteral("tchecktradestock"),
                                   QStringLiteral("toptradetype")};
    // Rows with no company of their own belong to the row they name: %1 the row, %2 the
    // session's company. Lists (a notice's operators, a merge's instructions) give the first
    // company of another than the session's, if any. A notice to everyone ("-1") and the
    // system parameters are the whole system's, kept by the rights that guard them.
    static const auto byOperator = [](const char* column) {
        return QStringLiteral("(SELECT o.l_company_no FROM toperator o WHERE o.l_operator_no = %1.") +
               QLatin1String(column) + QLatin1Char(')');
    };
    static const QByteArray operatorNo = byOperator("l_operator_no").toLatin1(),
                            inputOperator = byOperator("l_input_operator").toLatin1(),
                            mergeOperator = byOperator("l_merge_operator").toLatin1();
    static const char* const addressees =
        "(SELECT o.l_company_no FROM toperator o WHERE trim(%1.vc_operator_nos) <> '-1' AND instr(',' || "
        "replace(%1.vc_operator_nos, ' ', ',') || ',', ',' || o.l_operator_no || ',') > 0 AND o.l_company_no NOT IN "
        "(0, -1, %2) LIMIT 1)";
    static const std::vector<std::pair<const char*, const char*>> owners{
        {"tbankaccount", "(SELECT r.l_company_no FROM ttraderival r WHERE coalesce(%1.vc_sub_type, '1') <> '2' AND "
                         "CAST(r.l_rival_id AS TEXT) = trim(%1.vc_id))"},
        {"tbankaccount", "(SELECT f.l_company_no FROM tfundinfo f WHERE %1.vc_sub_type = '2' AND "
                         "CAST(f.l_fund_id AS TEXT) = trim(%1.vc_id))"},
        {"trivaltrader", "(SELECT r.l_company_no FROM ttraderival r WHERE r.l_rival_id = %1.l_rival_id)"},
        {"tdimlayeraccount", "(SELECT d.l_company_no FROM tdimensionlayer d WHERE d.l_dimlayer_id = %1.l_dimlayer_id)"},
        // and the fund or account group a layer's row names ("-1": all of the layer's company).
        {"tdimlayeraccount", "(SELECT f.l_company_no FROM tfundinfo f WHERE %1.c_account_select_type = '1' AND "
                             "CAST(f.l_fund_id AS TEXT) = trim(%1.vc_account_id))"},
        {"tdimlayeraccount", "(SELECT g.l_company_no FROM taccountgroup g WHERE %1.c_account_select_type = '3' AND "
                             "CAST(g.l_group_id AS TEXT) = trim(%1.vc_account_id))"},
        {"toutmergerentrust", mergeOperator.constData()},
        {"toutmergerentrust",
         "(SELECT f.l_company_no FROM tinstruction i JOIN tfundinfo f ON f.l_fund_id = i.l_fund_id WHERE instr(',' || "
         "%1.vc_instruction_no || ',', ',' || i.l_daily_instruction_no || ',') > 0 AND f.l_company_no NOT IN "
         "(0, -1, %2) LIMIT 1)"},
        {"tcombidetailparam", "(SELECT b.l_company_no FROM tcombibaseparam b WHERE b.l_param_id = %1.l_param_id)"},
        {"tinitsubjectdata", "(SELECT f.l_company_no FROM tfundinfo f WHERE %1.c_layer = '1' AND "
                             "f.l_fund_id = %1.l_layer_id)"},
        {"tinitsubjectdata", "(SELECT f.l_company_no FROM tasset a JOIN tfundinfo f ON f.l_fund_id = a.l_fund_id "
                             "WHERE %1.c_layer = '2' AND a.l_asset_id = %1.l_layer_id)"},
        {"trapidtradeconf", operatorNo.constData()},
        {"toptradetype", operatorNo.constData()},
        {"tformstate", operatorNo.constData()},
        {"ttemplatequeryconfig", operatorNo.constData()},
        {"ttemplatefieldinfo", "(SELECT o.l_company_no FROM ttemplatequeryconfig q JOIN toperator o ON "
                               "o.l_operator_no = q.l_operator_no WHERE q.l_config_id = %1.l_config_id)"},
        {"tsysnotice", addressees},
        {"tchecksysnotice", addressees},
        {"tcheck", inputOperator.constData()},
    };
    std::vector<CompanyTerm> of;
    const auto add = [&](CompanyTerm::Source source, const QString& expr) { of.push_back({source, expr.arg(row)}); };
    if (columns.contains(QStringLiteral("l_company_no")))
        add(CompanyTerm::Own, QStringLiteral("%1.l_company_no"));
    if (columns.contains(QStringLiteral("l_fund_id")))
        add(CompanyTerm::Fund, QStringLiteral("(SELECT f.l_company_no FROM tfundinfo f WHERE f.l_fund_id = %1.l_fund_id)"));
    if (columns.contains(QStringLiteral("l_asset_id")))
        add(CompanyTerm::Asset, QStringLiteral("(SELECT f.l_company_no FROM tasset a JOIN tfundinfo f ON f.l_fund_id = "
                                               "a.l_fund_id WHERE a.l_asset_id = %1.l_asset_id)"));
    if (columns.contains(QStringLiteral("l_daily_instruction_no")) && t != u"tinstruction")
        add(CompanyTerm::Instruction,
            QStringLiteral("(SELECT f.l_company_no FROM tinstruction i JOIN tfundinfo f ON f.l_fund_id = "
                           "i.l_fund_id WHERE i.l_daily_instruction_no = %1.l_daily_instruction_no LIMIT 1)"));
    if (columns.contains(QStringLiteral("l_workgroup_id")) && t != u"tworkgroup")
        add(CompanyTerm::WorkGroup,
            QStringLiteral("(SELECT w.l_company_no FROM tworkgroup w WHERE w.l_workgroup_id = %1.l_workgroup_id)"));
    // A pool's securities are its company's.
    if (pools.contains(t))
        add(CompanyTerm::Named,
            QStringLiteral("(SELECT p.l_company_no FROM ttradetypes p WHERE p.l_serial_id = %1.l_serial_id)"));
    // A review copy is its request's maker's; a request is its maker's.
    if (columns.contains(QStringLiteral("l_input_no")) && t.startsWith(u"tcheck") && t != u"tcheck")
        add(CompanyTerm::Named, QStringLiteral("(SELECT o.l_company_no FROM tcheck c JOIN toperator o ON "
                                               "o.l_operator_no = c.l_input_operator WHERE c.l_input_no = %1.l_input_no)"));
    for (const auto& [table, company] : owners)
        if (t == QLatin1String(table))
            of.push_back(
                {CompanyTerm::Named,
                 QString::fromLatin1(company).replace(QLatin1String("%2"), session).replace(QLatin1String("%1"), row)});
    return of;
}

// Every right is a right within the operator's own company: a station writes a row of a
// table it may write only when the row's company (its own, its fund's, its unit's or its
// instruction's) is the company of the operator it speaks for, before and after the change.
// Company 0 and -1 rows are the system's. Made anew, for the lists of written tables grow.
void InstallCompanyBoundary(Database& db)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]*$"));
    // Rows of these name another company than an owner (a security's issuer), or none at all.
    static const QStringList unbound{QStringLiteral("tstockinfo"), QStringLiteral("tsysparameter")};
    QStringList tables;
    Statement st = db.prepare(QStringLiteral(
        "SELECT lower(vc_table) FROM bo_station_write UNION SELECT lower(vc_table) FROM bo_frame_table UNION "
        "SELECT lower(vc_check_table) FROM bo_frame_table UNION SELECT column1 FROM (VALUES ('triskcontrol'), "
        "('triskcontrolparam'), ('triskrelation'), ('tcheckriskcontrol'), ('tinstructionapproveflow'), "
        "('triskopenset'), ('tcheckriskopensetvalue'), ('triskopensetvalue'), ('toperator'), ('topfundright'), "
        "('tcheckopfundright'), ('tcheck'))"));
    while (st.step())
        tables << st.text(0).trimmed();
    const QString session = QStringLiteral(
        "coalesce((SELECT o.l_company_no FROM toperator o WHERE o.l_operator_no = sf_session_operator()), -2)");
    for (const QString& t : tables) {
        if (!plain.match(t).hasMatch() || unbound.contains(t) || !db.tableExists(t))
            continue;
        QSet<QString> columns;
        Statement c = db.prepare(QStringLiteral("SELECT lower(name) FROM pragma_table_info(?1)"));
        c.bind(1, t);
        while (c.step())
            columns.insert(c.text(0));
        const auto refused = [&](const QString& row) {
            QStringList of;
            for (const CompanyTerm& term : CompanyTerms(t, columns, row, session))
                of << term.expr;
            QStringList terms;
            for (const QString& e : of)
                terms << QStringLiteral("coalesce(%1, 0) NOT IN (0, -1, %2)").arg(e, session);
            return terms.join(QStringLiteral(" OR "));
        };
        const QString newRow = refused(QStringLiteral("NEW")), oldRow = refused(QStringLiteral("OLD"));
        if (newRow.isEmpty())
            continue;
        const QString body = QStringLiteral(
            " BEGIN SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges (不能操作其他公司的数据)'); END");
        for (const char* kind : {"insert", "update", "delete"})
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS trg_%1_company_%2").arg(t, QLatin1String(kind)));
        db.exec(QStringLiteral("CREATE TRIGGER trg_%1_company_insert BEFORE INSERT ON %1 WHEN sf_session_operator() <> -1 "
                               "AND (%2)")
                    .arg(t, newRow) +
                body);
        db.exec(QStringLiteral("CREATE TRIGGER trg_%1_company_update BEFORE UPDATE ON %1 WHEN sf_session_operator() <> -1 "
                               "AND (%2 OR %3)")
                    .arg(t, oldRow, newRow) +
                body);
        db.exec(QStringLiteral("CREATE TRIGGER trg_%1_company_delete BEFORE DELETE ON %1 WHEN sf_session_operator() <> -1 "
                               "AND (%2)")
                    .arg(t, oldRow) +
                body);
    }
}

// A read fence's test of one term. A row's own fund or unit is kept unless it is one of another
// company's: those are found once a statement, where looking each row's up costs a search a
// row (half a large join's time). As before, a fund or unit the system does not know, or one
// without a company, keeps the row.
QString KeptByCompany(const CompanyTerm& Term, const QString& Table, const QString& Session)
{
    const auto notForeign = [&](const char* column, const char* others) {
        return QStringLiteral("(%1.%2 IS NULL OR %1.%2 NOT IN (%3))")
            .arg(Table, QLatin1String(column), QString::fromLatin1(others).arg(Session));
    };
    if (Term.source == CompanyTerm::Fund)
        return notForeign("l_fund_id", "SELECT f.l_fund_id FROM tfundinfo f WHERE f.l_fund_id IS NOT NULL AND "
                                       "coalesce(f.l_company_no, 0) NOT IN (0, -1, %1)");
    if (Term.source == CompanyTerm::Asset)
        return notForeign("l_asset_id", "SELECT a.l_asset_id FROM tasset a JOIN tfundinfo f ON f.l_fund_id = "
                                        "a.l_fund_id WHERE a.l_asset_id IS NOT NULL AND coalesce(f.l_company_no, 0) "
                                        "NOT IN (0, -1, %1)");
    return QStringLiteral("coalesce(%1, 0) IN (0, -1, %2)").arg(Term.expr, Session);
}

// The same boundary for reads: a station reads a table that belongs to companies through its
// view bo_read_<table> (bo_rowid_<table> with the row number), which holds the rows of the
// session's company and the system's (0, -1, none) and nothing before a login. The query gate
// reads it in the table's place. A row's own company, fund or unit decides; a row with none of
// them takes the company of what it names, else of its operator. Shared base data (securities,
// parameters, the companies) stays whole. Made anew, for tables and columns grow.
void InstallReadFence(Database& db)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]*$"));
    static const QStringList shared{QStringLiteral("tstockinfo"), QStringLiteral("tsysparameter"),
                                    QStringLiteral("tcompanyinfo"), QStringLiteral("tarnsequence")};
    struct Table {
        QString name;
        bool rowid;
    };
    std::vector<Table> tables;
    QStringList views;
    Statement st = db.prepare(QStringLiteral("SELECT lower(name), type, coalesce(sql, '') FROM sqlite_master WHERE type IN "
                                             "('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    while (st.step()) {
        if (st.text(1) == u"view") {
            if (st.text(0).startsWith(u"bo_read_") || st.text(0).startsWith(u"bo_rowid_"))
                views << st.text(0);
            continue;
        }
        tables.push_back({st.text(0), !st.text(2).contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive)});
    }
    for (const QString& v : views)
        db.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(v));
    const QString session = QStringLiteral(
        "coalesce((SELECT o.l_company_no FROM toperator o WHERE o.l_operator_no = sf_session_operator()), -2)");
    for (const Table& t : tables) {
        if (!plain.match(t.name).hasMatch() || shared.contains(t.name) || t.name.startsWith(u"bo_") ||
            t.name.startsWith(u"mw_"))
            continue;
        QSet<QString> columns;
        Statement c = db.prepare(QStringLiteral("SELECT lower(name) FROM pragma_table_info(?1)"));
        c.bind(1, t.name);
        while (c.step())
            columns.insert(c.text(0));
        const std::vector<CompanyTerm> all = CompanyTerms(t.name, columns, t.name, session);
        std::vector<CompanyTerm> of;
        for (const CompanyTerm& term : all)
            if (term.source == CompanyTerm::Own || term.source == CompanyTerm::Fund || term.source == CompanyTerm::Asset)
                of.push_back(term);
        // A row with no fund of its own (one over several accounts) is its maker's company's.
        for (const char* maker : {"l_direct_operator", "l_input_operator", "l_operator_no"}) {
            if (of.empty() || columns.contains(QStringLiteral("l_company_no")) || !columns.contains(QLatin1String(maker)) ||
                t.name == u"toperator")
                continue;
            for (CompanyTerm& e : of)
                e = {CompanyTerm::Named,
                     QStringLiteral("coalesce(%1, (SELECT o.l_company_no FROM toperator o WHERE o.l_operator_no = "
                                    "%2.%3))")
                         .arg(e.expr, t.name, QLatin1String(maker))};
            break;
        }
        if (of.empty())
            of = all;
        if (of.empty() && columns.contains(QStringLiteral("l_operator_no")) && t.name != u"toperator")
            of.push_back(
                {CompanyTerm::Named, QStringLiteral("(SELECT o.l_company_no FROM toperator o WHERE o.l_operator_no = "
                                                    "%1.l_operator_no)")
                                         .arg(t.name)});
        if (of.empty())
            continue;
        QStringList kept;
        for (const CompanyTerm& e : of)
            kept << KeptByCompany(e, t.name, session);
        // The second view carries the row number for the statements that name it.
        const QString where = QStringLiteral("sf_session_operator() > 0 AND ") + kept.join(QStringLiteral(" AND "));
        db.exec(QStringLiteral("CREATE VIEW bo_read_%1 AS SELECT * FROM %1 WHERE %2").arg(t.name, where));
        db.exec(QStringLiteral("CREATE VIEW bo_rowid_%1 AS SELECT *%2 FROM %1 WHERE %3")
                    .arg(t.name, t.rowid ? QStringLiteral(", rowid AS rowid") : QString(), where));
    }
}

void PrepareDatabase(Database& db, const QString& seed, bool created)
{
    if (created && !SeedExists(seed))
        throw KwError(QStringLiteral("unknown seed \"%1\"").arg(seed));
    auto guard = db.lock();
    const QDate today = BusinessDate();
    if (created) {
        std::unique_lock g(madeMutex);
        const QByteArray* pages = FindMade(seed, today);
        if (pages && CopyMade(db, *pages))
            return;
    }
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS bo_schema_file (file_name TEXT PRIMARY KEY, "
                           "applied_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"));
    for (const QString& file : SchemaFiles()) {
        const QString name = QFileInfo(file).fileName();
        if (db.scalar(QStringLiteral("SELECT 1 FROM bo_schema_file WHERE file_name = ?1"), {name}).isValid())
            continue;
        Transaction tx(db);
        try {
            db.exec(ReadFile(file));
        } catch (const DatabaseError& e) {
            throw DatabaseError(e.code(), QStringLiteral("%1: %2").arg(name, e.message()));
        }
        db.prepare(QStringLiteral("INSERT INTO bo_schema_file (file_name) VALUES (?1)")).bind(1, name).execute();
        tx.commit();
    }
    InstallFrameTableRules(db);
    InstallCompanyBoundary(db);
    InstallReadFence(db);
    if (!created)
        return;
    Transaction tx(db);
    db.exec(QStringLiteral("CREATE TABLE bo_schema_stamp (fingerprint TEXT NOT NULL, seed TEXT NOT NULL, "
                           "stamped_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"));
    db.prepare(QStringLiteral("INSERT INTO bo_schema_stamp (fingerprint, seed) VALUES (?1, ?2)"))
        .bind(1, SchemaFingerprint(seed))
        .bind(2, seed)
        .execute();
    for (const QString& file : SeedFiles(seed)) {
        try {
            db.exec(ReadFile(file));
        } catch (const DatabaseError& e) {
            throw DatabaseError(e.code(), QStringLiteral("%1/%2: %3").arg(seed, QFileInfo(file).fileName(), e.message()));
        }
    }
    RaiseSequencesOverSeededRows(db);
    tx.commit();
    Remember(db, seed, today);
}

QString SchemaFingerprint(const QString& seed)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&](const QStringList& files) {
        for (const QString& file : files) {
            hash.addData(QFileInfo(file).fileName().toUtf8());
            hash.addData(QByteArrayView("\0", 1));
            hash.addData(ReadFile(file).toUtf8());
            hash.addData(QByteArrayView("\0", 1));
        }
    };
    add(SchemaFiles());
    hash.addData(QByteArrayView("seed\0", 5));
    hash.addData(seed.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    add(SeedFiles(seed));
    return QString::fromLatin1(hash.result().toHex());
}

QString StoredSchemaFingerprint(Database& db)
{
    auto guard = db.lock();
    if (!db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'bo_schema_stamp'"))
             .isValid())
        return {};
    return db.scalar(QStringLiteral("SELECT fingerprint FROM bo_schema_stamp")).toString();
}

bool SchemaIsCurrent(Database& db, const QString& seed)
{
    return StoredSchemaFingerprint(db) == SchemaFingerprint(seed);
}
