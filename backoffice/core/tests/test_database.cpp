// The SQLite wrapper: values in and out, transactions, our own functions, errors.

#include "backoffice/core/database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <sqlite3.h>

namespace {

// The column has no declared type, so SQLite converts nothing on the way in, and typeof() reports
// the storage class that bind() chose for each QVariant.
TEST(Database, ValuesRoundTripByType)
{
    Database db(QStringLiteral(":memory:"));
    db.exec(QStringLiteral("CREATE TABLE t (v)"));
    // One value for each storage class, plus the edges. 1 << 40 does not fit in 32 bits, so an
    // integer bound too narrowly would come back changed. The blob starts with a zero byte and is
    // given its length, 3, so that it is not cut at that byte.
    const QVariant values[] = {QVariant(),
                               QVariant(42),
                               QVariant(qint64(1) << 40),
                               QVariant(2.5),
                               QVariant(QStringLiteral("证券")),
                               QVariant(QByteArray("\0\1\2", 3)),
                               QVariant(true)};
    // Rows go in one by one in array order, so ORDER BY rowid below gives row i the value
    // values[i] and the type name types[i].
    for (const QVariant& v : values)
        db.prepare(QStringLiteral("INSERT INTO t VALUES (?1)")).bind(1, v).execute();
    Statement st = db.prepare(QStringLiteral("SELECT v, typeof(v) FROM t ORDER BY rowid"));
    const char* types[] = {"null", "integer", "integer", "real", "text", "blob", "integer"};
    int i = 0;
    while (st.step()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(st.text(1), QLatin1String(types[i]));
        // Null and bool have branches of their own. SQLite has no boolean class, so true comes
        // back as the integer 1, whose text "1" would not equal QVariant(true)'s text "true".
        if (values[i].isNull())
            EXPECT_TRUE(st.isNull(0));
        else if (values[i].typeId() == QMetaType::Bool)
            EXPECT_EQ(st.integer(0), 1);
        else
            EXPECT_EQ(st.value(0).toString(), values[i].toString());
        ++i;
    }
    // Without this count, a query that gave too few rows would pass, as the loop checks only the
    // rows it gets.
    EXPECT_EQ(i, int(std::size(values)));
}

TEST(Database, NamedParametersAndScalar)
{
    Database db(QStringLiteral(":memory:"));
    db.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
    Statement ins = db.prepare(QStringLiteral("INSERT INTO t VALUES (:a, :b)"));
    // One statement serves all three rows, (1, '10'), (2, '20') and (3, '30'). SQLite refuses to
    // bind a statement that was stepped since its last reset, so every round ends with reset().
    for (int a = 1; a <= 3; ++a) {
        ins.bind(":a", a).bind(":b", QString::number(a * 10)).execute();
        ins.reset();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT b FROM t WHERE a = ?1"), {2}).toString(), QStringLiteral("20"));
    // A query without a row gives an invalid QVariant, not an error. A caller that must tell "no
    // row" from a NULL in the row cannot do it with scalar(), for a NULL result is invalid as
    // well.
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT b FROM t WHERE a = 9")).isValid());
    // A parameter name the statement does not have throws, so a misspelt name cannot quietly leave
    // a parameter NULL.
    EXPECT_THROW(ins.bind(":nope", 1), DatabaseError);
    // The table was created as t and is found as T: the lookup ignores case, as SQLite does for
    // table names.
    EXPECT_TRUE(db.tableExists(QStringLiteral("T")));
    EXPECT_FALSE(db.tableExists(QStringLiteral("u")));
}

TEST(Database, TransactionRollsBackUnlessCommitted)
{
    Database db(QStringLiteral(":memory:"));
    db.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY)"));
    // The second insert throws, so commit() is passed over and tx is destroyed while the stack
    // unwinds. That takes back the first insert too, which had succeeded by itself.
    try {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        db.exec(QStringLiteral("INSERT INTO t VALUES (1)"));  // violates the key
        tx.commit();
    } catch (const DatabaseError& e) {
        // code() carries SQLite's extended result code, which names the kind of constraint, and
        // not just the general SQLITE_CONSTRAINT.
        EXPECT_EQ(e.code(), SQLITE_CONSTRAINT_PRIMARYKEY);
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
    {
        // After commit() the destructor has nothing to undo: the row with 2 stays and the count is
        // 1.
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
        tx.commit();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
}

TEST(Database, OwnFunctionsAndTheirErrors)
{
    Database db(QStringLiteral(":memory:"));
    // The function is registered for exactly one argument. An empty QVariant returned from it
    // becomes SQL NULL, and an exception thrown in it fails the running statement: scalar() then
    // throws a DatabaseError with the exception's own text.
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
    // A missing table is already an error in prepare(), before any step, because SQLite resolves
    // names when it compiles.
    EXPECT_THROW(db.prepare(QStringLiteral("SELECT * FROM missing")), DatabaseError);
    EXPECT_THROW(db.exec(QStringLiteral("NOT SQL")), DatabaseError);
}

}  // namespace

namespace {

// The readers of a database file: what they see of the writer, and when none is lent.
TEST(DatabaseReaders, SeeWhatTheWriterCommittedAndNothingOfAnOpenTransaction)
{
    // Declared before the databases, so it is destroyed after them: the connections are closed by
    // the time the directory is removed.
    QTemporaryDir dir;
    Database memory(QStringLiteral(":memory:"));
    EXPECT_FALSE(memory.reader()) << "an in-memory database has no readers";

    Database db(dir.filePath(QStringLiteral("r.db")));
    db.exec(QStringLiteral("CREATE TABLE t (v INTEGER)"));
    // An SQL function belongs to the connection it was created on. The writer's twice() is
    // therefore unknown to the readers, and the onReaderOpen() callback has to create it on each
    // of them.
    db.createFunction(QStringLiteral("twice"), 1, [](const QVariantList& a) { return a[0].toLongLong() * 2; });
    db.onReaderOpen([](Database& r) {
        r.createFunction(QStringLiteral("twice"), 1, [](const QVariantList& a) { return a[0].toLongLong() * 2; });
    });
    db.exec(QStringLiteral("INSERT INTO t VALUES (21)"));
    {
        // The lease gives the reader back at the end of this block. It has to be tested before
        // db() is used, since reader() may lend nothing.
        Database::ReaderLease lease = db.reader();
        ASSERT_TRUE(lease);
        EXPECT_TRUE(lease.db().isReader());
        EXPECT_EQ(lease.db().scalar(QStringLiteral("SELECT twice(v) FROM t")).toInt(), 42);
        EXPECT_THROW(lease.db().exec(QStringLiteral("INSERT INTO t VALUES (1)")), DatabaseError) << "readers only read";
    }
    // A setup added later reaches the reader opened before it.
    db.onReaderOpen([](Database& r) { r.createFunction(QStringLiteral("one"), 0, [](const QVariantList&) { return 1; }); });
    // The temporary lease lives until the whole expression ends, so the reader stays lent while
    // scalar() runs and goes back right after.
    EXPECT_EQ(db.reader().db().scalar(QStringLiteral("SELECT one()")).toInt(), 1);

    // A station's transaction left open across its calls: its rows only on the writer.
    {
        // The lock is held from BEGIN to noteCallEnded(), so no other thread's work on the writer
        // falls between them. noteCallEnded() is called with the transaction still open, and from
        // then on reader() lends nothing.
        auto guard = db.lock();
        db.exec(QStringLiteral("BEGIN"));
        db.exec(QStringLiteral("INSERT INTO t VALUES (7)"));
        db.noteCallEnded();
    }
    // A reader would see only the committed 21 and miss the 7, so the lease is empty and the
    // caller has to use the writer.
    EXPECT_FALSE(db.reader());
    {
        auto guard = db.lock();
        db.exec(QStringLiteral("COMMIT"));
        // This time the call ends with no transaction open, which lets readers be lent again.
        db.noteCallEnded();
    }
    Database::ReaderLease lease = db.reader();
    ASSERT_TRUE(lease);
    // The rows are 21 and 7. The insert of 1 tried through the reader left nothing behind.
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
    // Two leases held at once are two connections, never one shared.
    EXPECT_NE(&a.db(), &b.db());
    // A third caller waits for one to come back.
    std::atomic<bool> lent{false};
    // Both readers are out, so reader() blocks in this thread until one returns. Whether the
    // thread gets there before or after the release below, it ends with a lease.
    std::thread third([&db, &lent] {
        Database::ReaderLease c = db.reader();
        lent = bool(c);
    });
    Database* first = &a.db();
    // Assigning an empty lease gives the reader back. Without it the join below would never
    // return, as a and b would hold both readers. The address is taken first because a.db() has no
    // reader after this.
    a = Database::ReaderLease();
    third.join();
    EXPECT_TRUE(lent);
    // b is still out and the limit is 2, so the reader that a and then the third caller gave back
    // is the only one that can be lent here.
    EXPECT_EQ(&db.reader().db(), first) << "the one given back is lent again";

    // Stopping the back office stops a reader's endless statement too.
    std::atomic<bool> stopped{false};
    std::thread endless([&b, &stopped] {
        try {
            // The recursion has no end and count(*) gives no row before it has seen them all, so
            // this statement can finish only by being interrupted.
            b.db().scalar(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                         "SELECT count(*) FROM c"));
        } catch (const DatabaseError& e) {
            // The low byte of an extended result code is its primary code, so the test holds for
            // either form.
            stopped = (e.code() & 0xff) == SQLITE_INTERRUPT;
        }
    });
    db.interruptAll();
    endless.join();
    EXPECT_TRUE(stopped);
}

// How often a statement was run and reset: a statement the cache lends again has run before,
// one it compiles anew has not (an address tells neither, for the allocator reuses it).
int Runs(const Statement& s)
{
    // The last argument, 0, reads the counter without setting it back, so asking does not change
    // what a later call sees.
    return sqlite3_stmt_status(s.handle(), SQLITE_STMTSTATUS_RUN, 0);
}

// The cache of statements the back office runs again and again.
TEST(DatabaseStatementCache, GivesTheSameTextItsStatementBackResetAndUnbound)
{
    Database db(QStringLiteral(":memory:"));
    db.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT); INSERT INTO t VALUES (1, 'x'), (2, 'y')"));
    const QString sql = QStringLiteral("SELECT a, ?1 FROM t ORDER BY a");
    {
        // The statement goes back to the cache when s is destroyed at the end of the block, hence
        // the small scopes throughout these tests.
        Statement s = db.prepareCached(sql);
        EXPECT_EQ(Runs(s), 0);
        s.bind(1, QStringLiteral("bound"));
        // Both the open row position and the bound value must be cleared before the next user gets
        // the statement; the next block checks each.
        ASSERT_TRUE(s.step());  // left in the middle of its rows
    }
    EXPECT_EQ(db.cachedStatements(), 1u);
    {
        Statement s = db.prepareCached(sql);
        EXPECT_EQ(Runs(s), 1) << "the one kept, not compiled again";
        // cachedStatements() counts only the statements lying idle. A lent one is taken out, so
        // two users can never step the same statement.
        EXPECT_EQ(db.cachedStatements(), 0u) << "lent out, not shared";
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.integer(0), 1) << "from its first row again";
        EXPECT_TRUE(s.isNull(1)) << "the last user's value is gone";
        // The same text while the first is out: a statement of its own.
        Statement twin = db.prepareCached(sql);
        EXPECT_EQ(Runs(twin), 0);
        ASSERT_TRUE(twin.step());
        EXPECT_EQ(twin.integer(0), 1);
    }
    // Both statements come back at the end of the block with the same text. The cache holds one
    // for a text and lets the other go.
    EXPECT_EQ(db.cachedStatements(), 1u) << "one of the two is kept";
    // Only the exact text matches; a statement left to prepare() is never kept.
    for (const QString& other :
         {QStringLiteral("SELECT a, ?1 FROM t ORDER BY a "), QStringLiteral("select a, ?1 FROM t ORDER BY a")}) {
        // A trailing space and a lower-case "select" each make another text, so each is compiled
        // anew and kept as an entry of its own. With sql's that makes the 3 counted below; the
        // prepare() statement adds none.
        Statement s = db.prepareCached(other);
        EXPECT_EQ(Runs(s), 0) << other.toStdString();
    }
    {
        Statement plain = db.prepare(QStringLiteral("SELECT b FROM t"));
    }
    EXPECT_EQ(db.cachedStatements(), 3u);
    Statement kept = db.prepareCached(sql);
    EXPECT_GT(Runs(kept), 0) << "the text's statement is still the one kept";
}

TEST(DatabaseStatementCache, KeepsTheMostRecentUpToItsBound)
{
    Database db(QStringLiteral(":memory:"));
    // Each number gives a text of its own, and the statement returns that number, so the result
    // also tells which text was run.
    const auto text = [](size_t i) { return QStringLiteral("SELECT %1").arg(i); };
    // Ten more than the cache holds, so the statements for 0 to 9 are pushed out as the last ten
    // come in.
    const size_t n = Database::kCachedStatements + 10;
    std::vector<sqlite3_stmt*> handles;
    for (size_t i = 0; i < n; ++i) {
        Statement s = db.prepareCached(text(i));
        // The pointers are kept for comparison only, since the evicted statements are finalized.
        // Only the newest one is compared, and it never left the cache, so its address cannot have
        // been reused.
        handles.push_back(s.handle());
    }
    EXPECT_EQ(db.cachedStatements(), Database::kCachedStatements);
    Statement newest = db.prepareCached(text(n - 1));
    EXPECT_EQ(newest.handle(), handles[n - 1]);
    Statement oldest = db.prepareCached(text(0));
    // Lending the newest took one entry out. Had the oldest still been there, lending it would
    // have made the count two below the bound.
    EXPECT_EQ(db.cachedStatements(), Database::kCachedStatements - 1) << "the oldest had gone, made anew";
    ASSERT_TRUE(oldest.step());
    EXPECT_EQ(oldest.integer(0), 0);
}

TEST(DatabaseStatementCache, LetsGoOfEverythingCompiledBeforeASchemaChangeOrUnderOtherChecks)
{
    Database db(QStringLiteral(":memory:"));
    db.exec(QStringLiteral("CREATE TABLE t (a); INSERT INTO t VALUES (1)"));
    // The star is expanded when the statement is compiled, so one kept from before the new column
    // would still have a single column.
    const QString all = QStringLiteral("SELECT * FROM t");
    {
        Statement s = db.prepareCached(all);
    }
    {
        Statement s = db.prepareCached(QStringLiteral("SELECT 1"));
    }
    EXPECT_EQ(db.cachedStatements(), 2u);
    db.exec(QStringLiteral("ALTER TABLE t ADD COLUMN b DEFAULT 7"));
    {
        Statement s = db.prepareCached(all);
        // Both idle statements are gone, even SELECT 1, which does not touch t: a schema change
        // empties the whole cache instead of picking out the statements it affects. s itself is
        // lent and not counted.
        EXPECT_EQ(db.cachedStatements(), 0u);
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.columnCount(), 2);
        // The row was there before the column, so it reads the column's default, 7.
        EXPECT_EQ(s.integer(1), 7);
    }
    // An authorizer set on the connection compiles a statement again under its checks while it
    // is out: once back, nothing says what it was compiled under, so it is not kept.
    {
        Statement s = db.prepareCached(all);
        EXPECT_EQ(Runs(s), 1) << "kept after the schema change";
        // The callback allows everything, so the step succeeds. What counts is only that an
        // authorizer was set while s was out.
        sqlite3_set_authorizer(
            db.handle(), [](void*, int, const char*, const char*, const char*, const char*) { return SQLITE_OK; }, nullptr);
        ASSERT_TRUE(s.step());
        // Taken off before s goes back, so on its return the connection looks just as it did when
        // s was lent. The cache has to notice the change in between, not just the present state.
        sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
    }
    Statement again = db.prepareCached(all);
    EXPECT_EQ(Runs(again), 0) << "compiled anew";
}

TEST(DatabaseStatementCache, ServesThreadsAtOnce)
{
    QTemporaryDir dir;
    Database db(dir.filePath(QStringLiteral("c.db")));
    db.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY); INSERT INTO t VALUES (1), (2), (3)"));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Four threads run one text 300 times each. With t = 2 and i = 4, i % 3 + 1 is 2, two rows
    // match, and the result must be 2 + 2 = 4. A value bound by another thread would give a
    // different sum.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&db, &wrong, t] {
            for (int i = 0; i < 300; ++i) {
                Statement s = db.prepareCached(QStringLiteral("SELECT count(*) + ?1 FROM t WHERE a <= ?2"));
                s.bind(1, t).bind(2, i % 3 + 1);
                if (!s.step() || s.integer(0) != t + i % 3 + 1)
                    ++wrong;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
    // Up to four statements of the text can be out at once, but only one of them is kept.
    EXPECT_EQ(db.cachedStatements(), 1u);
}

}  // namespace
