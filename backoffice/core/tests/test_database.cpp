// The SQLite wrapper: values in and out, transactions, our own functions, errors.

#include "backoffice/core/database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sqlite3.h>

namespace {

TEST(Database, ValuesRoundTripByType)
{
    Database db(QStringLiteral(":memory:"));
    db.exec(QStringLiteral("CREATE TABLE t (v)"));
    const QVariant values[] = {QVariant(),
                               QVariant(42),
                               QVariant(qint64(1) << 40),
                               QVariant(2.5),
                               QVariant(QStringLiteral("证券")),
                               QVariant(QByteArray("\0\1\2", 3)),
                               QVariant(true)};
    for (const QVariant& v : values)
        db.prepare(QStringLiteral("INSERT INTO t VALUES (?1)")).bind(1, v).execute();
    Statement st = db.prepare(QStringLiteral("SELECT v, typeof(v) FROM t ORDER BY rowid"));
    const char* types[] = {"null", "integer", "integer", "real", "text", "blob", "integer"};
    int i = 0;
    while (st.step()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(st.text(1), QLatin1String(types[i]));
        if (values[i].isNull())
            EXPECT_TRUE(st.isNull(0));
        else if (values[i].typeId() == QMetaType::Bool)
            EXPECT_EQ(st.integer(0), 1);
        else
            EXPECT_EQ(st.value(0).toString(), values[i].toString());
        ++i;
    }
    EXPECT_EQ(i, int(std::size(values)));
}

TEST(Database, NamedParametersAndScalar)
{
    Database db(QStringLiteral(":memory:"));
    db.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
    Statement ins = db.prepare(QStringLiteral("INSERT INTO t VALUES (:a, :b)"));
    for (int a = 1; a <= 3; ++a) {
        ins.bind(":a", a).bind(":b", QString::number(a * 10)).execute();
        ins.reset();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT b FROM t WHERE a = ?1"), {2}).toString(), QStringLiteral("20"));
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT b FROM t WHERE a = 9")).isValid());
    EXPECT_THROW(ins.bind(":nope", 1), DatabaseError);
    EXPECT_TRUE(db.tableExists(QStringLiteral("T")));
    EXPECT_FALSE(db.tableExists(QStringLiteral("u")));
}

TEST(Database, TransactionRollsBackUnlessCommitted)
{
    Database db(QStringLiteral(":memory:"));
    db.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY)"));
    try {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        db.exec(QStringLiteral("INSERT INTO t VALUES (1)"));  // violates the key
        tx.commit();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), SQLITE_CONSTRAINT_PRIMARYKEY);
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
    {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
        tx.commit();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
}

TEST(Database, OwnFunctionsAndTheirErrors)
{
    Database db(QStringLiteral(":memory:"));
    db.createFunction(QStringLiteral("twice"), 1, [](const QVariantList& a) -> QVariant {
        if (a[0].isNull())
            return {};
        if (a[0].typeId() == QMetaType::QString)
            throw std::runtime_error("twice wants a number");
        return a[0].toLongLong() * 2;
    });
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT twice(21)")).toInt(), 42);
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT twice(NULL)")).isValid());
    try {
        db.scalar(QStringLiteral("SELECT twice('x')"));
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("twice wants a number"));
    }
    EXPECT_THROW(db.prepare(QStringLiteral("SELECT * FROM missing")), DatabaseError);
    EXPECT_THROW(db.exec(QStringLiteral("NOT SQL")), DatabaseError);
}

}  // namespace

namespace {

// The readers of a database file: what they see of the writer, and when none is lent.
TEST(DatabaseReaders, SeeWhatTheWriterCommittedAndNothingOfAnOpenTransaction)
{
    QTemporaryDir dir;
    Database memory(QStringLiteral(":memory:"));
    EXPECT_FALSE(memory.reader()) << "an in-memory database has no readers";

    Database db(dir.filePath(QStringLiteral("r.db")));
    db.exec(QStringLiteral("CREATE TABLE t (v INTEGER)"));
    db.createFunction(QStringLiteral("twice"), 1, [](const QVariantList& a) { return a[0].toLongLong() * 2; });
    db.onReaderOpen([](Database& r) {
        r.createFunction(QStringLiteral("twice"), 1, [](const QVariantList& a) { return a[0].toLongLong() * 2; });
    });
    db.exec(QStringLiteral("INSERT INTO t VALUES (21)"));
    {
        Database::ReaderLease lease = db.reader();
        ASSERT_TRUE(lease);
        EXPECT_TRUE(lease.db().isReader());
        EXPECT_EQ(lease.db().scalar(QStringLiteral("SELECT twice(v) FROM t")).toInt(), 42);
        EXPECT_THROW(lease.db().exec(QStringLiteral("INSERT INTO t VALUES (1)")), DatabaseError) << "readers only read";
    }
    // A setup added later reaches the reader opened before it.
    db.onReaderOpen([](Database& r) { r.createFunction(QStringLiteral("one"), 0, [](const QVariantList&) { return 1; }); });
    EXPECT_EQ(db.reader().db().scalar(QStringLiteral("SELECT one()")).toInt(), 1);

    // A station's transaction left open across its calls: its rows only on the writer.
    {
        auto guard = db.lock();
        db.exec(QStringLiteral("BEGIN"));
        db.exec(QStringLiteral("INSERT INTO t VALUES (7)"));
        db.noteCallEnded();
    }
    EXPECT_FALSE(db.reader());
    {
        auto guard = db.lock();
        db.exec(QStringLiteral("COMMIT"));
        db.noteCallEnded();
    }
    Database::ReaderLease lease = db.reader();
    ASSERT_TRUE(lease);
    EXPECT_EQ(lease.db().scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
}

TEST(DatabaseReaders, AreLentOneCallerAtATimeUpToTheLimitAndStopWithTheWriter)
{
    QTemporaryDir dir;
    Database db(dir.filePath(QStringLiteral("r.db")));
    db.setReaderLimit(2);
    Database::ReaderLease a = db.reader();
    Database::ReaderLease b = db.reader();
    ASSERT_TRUE(a && b);
    EXPECT_NE(&a.db(), &b.db());
    // A third caller waits for one to come back.
    std::atomic<bool> lent{false};
    std::thread third([&db, &lent] {
        Database::ReaderLease c = db.reader();
        lent = bool(c);
    });
    Database* first = &a.db();
    a = Database::ReaderLease();
    third.join();
    EXPECT_TRUE(lent);
    EXPECT_EQ(&db.reader().db(), first) << "the one given back is lent again";

    // Stopping the back office stops a reader's endless statement too.
    std::atomic<bool> stopped{false};
    std::thread endless([&b, &stopped] {
        try {
            b.db().scalar(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                         "SELECT count(*) FROM c"));
        } catch (const DatabaseError& e) {
            stopped = (e.code() & 0xff) == SQLITE_INTERRUPT;
        }
    });
    db.interruptAll();
    endless.join();
    EXPECT_TRUE(stopped);
}

}  // namespace
