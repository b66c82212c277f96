// The built-in schema files as a whole, and how a kept database tells that it was made
// from older ones.

#include "backoffice/core/backoffice.h"
#include "backoffice/services/services.h"
#include "backoffice/core/database.h"
#include "backoffice/core/schema.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString Read(const QString& path)
{
    QFile f(path);
    // A file that does not open fails the test but not the run: the function goes on and returns
    // an empty text, since a fatal assertion cannot be used where a value is returned.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

TEST(SchemaFiles, EachTableIsCreatedInOneFileOnly)
{
    // Comments are taken out first, so a CREATE TABLE that is only mentioned in one does not
    // count.
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    // The name may follow IF NOT EXISTS and an opening quote of any of SQLite's three kinds; only
    // the bare name is captured.
    static const QRegularExpression create(
        QStringLiteral("\\bCREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?[\"\\[`]?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Keyed by the lower-case name, because SQLite takes Foo and foo for one table. A file is
    // listed once for each CREATE in it, so a table created twice in the same file fails as well.
    QMap<QString, QStringList> createdIn;
    for (const QString& file : SchemaFiles()) {
        const QString sql = Read(file).remove(comment);
        for (auto it = create.globalMatch(sql); it.hasNext();)
            createdIn[it.next().captured(1).toLower()] << QFileInfo(file).fileName();
    }
    // Guards the loop below, which would pass on an empty map if the pattern matched nothing.
    EXPECT_GT(createdIn.size(), 50);
    for (auto it = createdIn.cbegin(); it != createdIn.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << " is created in "
                                        << it.value().join(u", ").toStdString();
}

TEST(SchemaFiles, EverySeedFileFollowsASchemaFile)
{
    // Only the file names are compared, without their directories: a seed file belongs to the
    // schema file of the same name.
    QStringList schema;
    for (const QString& file : SchemaFiles())
        schema << QFileInfo(file).fileName();
    const QStringList seed = SeedFiles(QStringLiteral("demo"));
    ASSERT_FALSE(seed.isEmpty());
    for (const QString& file : seed)
        EXPECT_TRUE(schema.contains(QFileInfo(file).fileName())) << file.toStdString();
}

// New rows continue the seeded numbers: the first new entrust, deal or instruction takes a
// number above every seeded one (the seed writes its own numbers, far above the start values).
TEST(SchemaFiles, TheDemoSeedLeavesEverySequenceOverItsRows)
{
    Database db(QStringLiteral(":memory:"));
    PrepareDatabase(db, QStringLiteral("demo"), true);
    // Each row names a sequence and the table and column its numbers go to, so a sequence added
    // there is checked here without a change to the test.
    Statement owners = db.prepare(QStringLiteral("SELECT vc_name, vc_table, vc_column FROM bo_sequence_owner"));
    int checked = 0;
    while (owners.step()) {
        const QString seq = owners.text(0);
        // Table and column names cannot be bound as parameters, so they are put into the text. An
        // empty table counts as 0.
        const qint64 top = db.scalar(
                                 QStringLiteral("SELECT coalesce(max(%2), 0) FROM %1").arg(owners.text(1), owners.text(2)))
                               .toLongLong();
        // The next number is the stored value plus the increment: with 5000 and 1 it is 5001, so
        // the highest seeded row may be 5000 at most. A sequence missing from tarnsequence reads
        // as 0 and fails, since top is 0 or more.
        const qint64 next = db.scalar(QStringLiteral("SELECT l_value + l_increment FROM tarnsequence WHERE vc_name = ?1"),
                                      {seq})
                                .toLongLong();
        EXPECT_GT(next, top) << seq.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
    // The check above shows something only while seeded numbers lie above the sequence's start.
    // Were the seed renumbered below it, the test would pass whatever the sequences did.
    EXPECT_GT(db.scalar(QStringLiteral("SELECT max(l_entrust_serial_no) FROM tentrusts")).toLongLong(), 1001)
        << "the seed's entrusts no longer sit above the sequence's start: the case shows nothing";
}

// A market the demo's securities, positions, entrusts or instructions name is a market of
// tmarketinfo: the desks show its name, never its bare code.
TEST(SchemaFiles, TheDemoSeedNamesEveryMarketItTradesOn)
{
    Database db(QStringLiteral(":memory:"));
    PrepareDatabase(db, QStringLiteral("demo"), true);
    int checked = 0;
    for (const char* table : {"tstockinfo", "tunitstock", "tentrusts", "tinstructionstock"}) {
        SCOPED_TRACE(table);
        // Rows with a null or empty market name none and are left out. Each unknown market is
        // listed once, so a failure shows the codes to add.
        Statement missing = db.prepare(
            QStringLiteral("SELECT DISTINCT t.c_market_no FROM %1 t WHERE coalesce(t.c_market_no, '') <> '' AND NOT "
                           "EXISTS (SELECT 1 FROM tmarketinfo m WHERE m.c_market_no = t.c_market_no)")
                .arg(QString::fromLatin1(table)));
        QStringList markets;
        while (missing.step())
            markets << missing.text(0);
        EXPECT_TRUE(markets.isEmpty()) << markets.join(u',').toStdString();
        ++checked;
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT vc_market_name || '/' || vc_country_no FROM tmarketinfo WHERE "
                                       "c_market_no = 'H'"))
                  .toString(),
              QStringLiteral("香港/HK"));
    EXPECT_EQ(checked, 4);
}

// A security reads its own market's row of its type, or the type's row for every market: once,
// with the unit its amounts are counted in.
TEST(SchemaFiles, EveryDemoSecurityReadsOneRowOfItsType)
{
    Database db(QStringLiteral(":memory:"));
    PrepareDatabase(db, QStringLiteral("demo"), true);
    // A type row without a market takes the security's own in coalesce() and so always matches;
    // one with a market matches only its own. For a security of market '1', the rows for NULL and
    // '1' match and the one for '2' does not. If a type had both of the first two, the security
    // would be read twice.
    const QString join = QStringLiteral("FROM tstockinfo s JOIN tstocktype t ON t.c_stock_type = s.c_stock_type AND "
                                        "coalesce(t.c_market_no, s.c_market_no) = s.c_market_no");
    // The join drops a security that has no type row at all, so this finds only the doubled ones.
    // The NOT EXISTS query below finds the others.
    Statement twice = db.prepare(QStringLiteral("SELECT s.vc_inter_code, count(*) ") + join +
                                 QStringLiteral(" GROUP BY s.vc_inter_code HAVING count(*) <> 1"));
    QStringList doubled;
    while (twice.step())
        doubled << twice.text(0) + QLatin1Char('x') + twice.text(1);
    EXPECT_TRUE(doubled.isEmpty()) << doubled.join(u',').toStdString();
    Statement none = db.prepare(QStringLiteral(
        "SELECT s.vc_inter_code FROM tstockinfo s WHERE NOT EXISTS (SELECT 1 FROM tstocktype t WHERE t.c_stock_type = "
        "s.c_stock_type AND coalesce(t.c_market_no, s.c_market_no) = s.c_market_no)"));
    QStringList missing;
    while (none.step())
        missing << none.text(0);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u',').toStdString();

    const struct {
        const char* code;
        const char* type;  // the security's type
        const char* unit;
    } cases[] = {{"600000SS", "股票", "股"}, {"IF2703ZJ", "期货", "手"}, {"240001IB", "债券", "张"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Statement row = db.prepare(QStringLiteral("SELECT s.c_stock_type, t.vc_stock_type_name, t.vc_amount_unit ") + join +
                                   QStringLiteral(" WHERE s.vc_inter_code = ?1"));
        row.bind(1, QString::fromLatin1(c.code));
        ASSERT_TRUE(row.step());
        EXPECT_EQ(row.text(1) + QLatin1Char('/') + row.text(2),
                  QString::fromUtf8(c.type) + QLatin1Char('/') + QString::fromUtf8(c.unit));
        // A second step without a row shows that the security was joined to just one type row.
        EXPECT_FALSE(row.step());
    }
}

// A type is kept once for every market or per market, never both, and once a market: the joins by
// market read one row of it.
TEST(SchemaFiles, AStockTypeIsKeptForEveryMarketOrPerMarket)
{
    // Each case puts in the existing rows and then tries one change. An empty market counts as
    // every market, just as NULL does. The rule also holds for updates: a lone row may move from
    // every market to '7', but one of two market rows may not become every market's.
    const struct {
        const char* name;
        const char* existing;  // rows of type 'Q' before
        const char* change;
        bool refused;
    } cases[] = {
        {"a second market", "('Q', 'q', '1')",
         "INSERT INTO tstocktype (c_stock_type, vc_stock_type_name, c_market_no) "
         "VALUES ('Q', 'q', '2')",
         false},
        {"the same market again", "('Q', 'q', '1')",
         "INSERT INTO tstocktype (c_stock_type, vc_stock_type_name, c_market_no) VALUES ('Q', 'q', '1')", true},
        {"every market beside a market's", "('Q', 'q', '1')",
         "INSERT INTO tstocktype (c_stock_type, vc_stock_type_name) VALUES ('Q', 'q')", true},
        {"a market's beside every market", "('Q', 'q', NULL)",
         "INSERT INTO tstocktype (c_stock_type, vc_stock_type_name, c_market_no) VALUES ('Q', 'q', '7')", true},
        {"every market twice", "('Q', 'q', NULL)",
         "INSERT INTO tstocktype (c_stock_type, vc_stock_type_name, c_market_no) VALUES ('Q', 'q', '')", true},
        {"a market's row made every market's", "('Q', 'q', '1'), ('Q', 'q', '2')",
         "UPDATE tstocktype SET c_market_no = NULL WHERE c_stock_type = 'Q' AND c_market_no = '2'", true},
        {"a lone row made a market's", "('Q', 'q', NULL)",
         "UPDATE tstocktype SET c_market_no = '7' WHERE c_stock_type = 'Q'", false},
    };
    Database db(QStringLiteral(":memory:"));
    PrepareDatabase(db, QStringLiteral("demo"), false);  // the schema alone
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Never committed, so the rows are rolled back at the end of each round, whether the
        // change was refused or not.
        Transaction undone(db);  // each case from no row of the type
        // Outside the try block on purpose: an error in the preparation ends the test and is not
        // mistaken for the refusal it looks for.
        db.exec(QStringLiteral("INSERT INTO tstocktype (c_stock_type, vc_stock_type_name, c_market_no) VALUES ") +
                QString::fromLatin1(c.existing));
        bool refused = false;
        try {
            db.exec(QString::fromLatin1(c.change));
        } catch (const DatabaseError&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused);
    }
}

// Every table's rows, in one text.
QString Contents(Database& db)
{
    QStringList tables;
    // Ordered by name, so two databases that made their tables in a different order still give the
    // same text.
    Statement names = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (names.step())
        tables << names.text(0);
    QString out;
    for (const QString& t : tables) {
        if (t == QLatin1String("bo_schema_file") || t == QLatin1String("bo_schema_stamp"))
            continue;  // the times they were written at
        // Each table gives its name on a line and then a line per row, every field followed by a
        // bar: a row of 1 and 'a' reads "1|a|".
        Statement rows = db.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(t));
        out += t + QLatin1Char('\n');
        while (rows.step()) {
            for (int i = 0; i < rows.columnCount(); ++i)
                out += rows.text(i) + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

QString Objects(Database& db)
{
    QString out;
    // sqlite_master holds tables, indexes, views and triggers with the SQL that made them, so a
    // trigger missing from a copy shows here although no row differs.
    Statement s = db.prepare(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    while (s.step())
        out += s.text(0) + QLatin1Char(' ') + s.text(1) + QLatin1Char(' ') + s.text(2) + QLatin1Char('\n');
    return out;
}

// The databases a process makes after its first are copies of the first: a memory one and
// a file one hold the same objects and rows, and the file stays a WAL database that another
// connection reads and the program writes.
TEST(SchemaFiles, EveryDatabaseAProcessMakesHoldsTheSameObjectsAndRows)
{
    Database first(QStringLiteral(":memory:"));
    // Prepared before the other two, whose contents are compared with this one's.
    PrepareDatabase(first, QStringLiteral("demo"), true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bo.db"));
    Database file(path);
    PrepareDatabase(file, QStringLiteral("demo"), true);
    Database memory(QStringLiteral(":memory:"));
    PrepareDatabase(memory, QStringLiteral("demo"), true);

    const QString objects = Objects(first), rows = Contents(first);
    // Counts a line for each row and one for each table name. Two empty databases would compare as
    // equal, so there has to be something to compare.
    EXPECT_GT(rows.count(QLatin1Char('\n')), 1000) << "the seed has no rows to compare";
    for (Database* db : {&file, &memory}) {
        EXPECT_EQ(Objects(*db), objects) << db->path().toStdString();
        EXPECT_EQ(Contents(*db), rows) << db->path().toStdString();
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // The stamp has to come along with the copy, or a fresh database would be reported as an
        // older one.
        EXPECT_TRUE(SchemaIsCurrent(*db, QStringLiteral("demo")));
    }
    EXPECT_EQ(file.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // Written to bo_schema_file because Contents() skips that table: the comparison through the
    // second connection below still holds, while the new row shows that it sees the writer's
    // latest commit.
    file.exec(QStringLiteral("INSERT INTO bo_schema_file (file_name) VALUES ('written after the copy')"));
    // Opened while file is still open, so it reads the database beside a live connection and not
    // after a clean close.
    Database other(path);
    EXPECT_EQ(Contents(other), rows);
    EXPECT_TRUE(
        other.scalar(QStringLiteral("SELECT 1 FROM bo_schema_file WHERE file_name = 'written after the copy'")).isValid());
}

// One state of a kept database and what the program has to answer to it.
struct StampCase {
    const char* name;
    const char* createdWithSeed;  // null: no database file
    const char* change;           // SQL run on the kept database before the check
    int exitCode;
    const char* says;
};

// The program is always asked about the demo seed, so a database made with "empty" counts as older
// too: the fingerprint covers the seed as well as the schema. Exit code 3 means older; 0 means
// either current or not there yet.
const StampCase kStampCases[] = {
    {"made by this build", "demo", nullptr, 0, "made from this build's schema and seed"},
    {"made from older files", "demo", "UPDATE bo_schema_stamp SET fingerprint = 'older'", 3, "older schema"},
    {"made before databases were stamped", "demo", "DROP TABLE bo_schema_stamp", 3, "older schema"},
    {"made with another seed", "empty", nullptr, 3, "older schema"},
    {"no database yet", nullptr, nullptr, 0, "no database yet"},
};

class SchemaStamp : public ::testing::TestWithParam<StampCase> { };

TEST_P(SchemaStamp, TheProgramSaysWhetherAKeptDatabaseIsOlder)
{
    const StampCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bo.db"));
    // The office lives only inside this block, so it is gone before the program below opens the
    // file.
    if (c.createdWithSeed) {
        BackOfficeOptions o;
        o.listenPort = 0;
        o.echoJournal = false;
        o.databasePath = path;
        o.seed = QString::fromLatin1(c.createdWithSeed);
        o.parts = ServiceParts();
        BackOffice office(o);
        office.start();
        // Run after start(), when the stamp has been written; earlier there would be nothing to
        // change or drop.
        if (c.change)
            office.database().exec(QString::fromLatin1(c.change));
    }
    QProcess bo;
    // The real program is run, from the directory of the test program, so its options, exit code
    // and output are tested together.
    bo.start(
        QCoreApplication::applicationDirPath() + QStringLiteral("/backoffice"),
        {QStringLiteral("--db"), path, QStringLiteral("--seed"), QStringLiteral("demo"), QStringLiteral("--schema-status")});
    // Fatal, because the exit code and output mean nothing while the process is still running.
    ASSERT_TRUE(bo.waitForFinished(30000));
    EXPECT_EQ(bo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(bo.exitCode(), c.exitCode) << bo.readAllStandardError().toStdString();
    // Only a part of the output is compared, so the wording around it is free to change.
    EXPECT_TRUE(QString::fromUtf8(bo.readAllStandardOutput()).contains(QString::fromLatin1(c.says)));
    EXPECT_EQ(QFile::exists(path), c.createdWithSeed != nullptr);  // the check makes no database
}

INSTANTIATE_TEST_SUITE_P(Cases, SchemaStamp, ::testing::ValuesIn(kStampCases), testing_support::ByName());

TEST(SchemaStampKept, StartingDoesNotMakeAnOlderDatabaseCurrent)
{
    QTemporaryDir dir;
    BackOfficeOptions o;
    o.listenPort = 0;
    o.echoJournal = false;
    o.databasePath = dir.filePath(QStringLiteral("bo.db"));
    {
        o.parts = ServiceParts();
        BackOffice office(o);
        office.start();
        // Current at first, so the difference found after the second start comes from the changed
        // stamp alone.
        EXPECT_TRUE(SchemaIsCurrent(office.database(), o.seed));
        // The office ends with this block, and the second one starts on the same file with this
        // fingerprint in it.
        office.database().exec(QStringLiteral("UPDATE bo_schema_stamp SET fingerprint = 'older'"));
    }
    // Starting on it applies what is missing but does not make it current: its demo rows
    // are still those of the older files.
    o.parts = ServiceParts();
    BackOffice office(o);
    office.start();
    // start() must leave the old stamp alone. If it wrote its own, the database would pass for
    // current and nobody would learn that its rows are outdated.
    EXPECT_EQ(StoredSchemaFingerprint(office.database()), QStringLiteral("older"));
    EXPECT_FALSE(SchemaIsCurrent(office.database(), o.seed));
    // The same schema with another seed has another fingerprint, so a change of seed alone is
    // noticed.
    EXPECT_NE(SchemaFingerprint(QStringLiteral("demo")), SchemaFingerprint(QStringLiteral("empty")));
}

}  // namespace
