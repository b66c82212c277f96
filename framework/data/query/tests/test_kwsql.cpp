/*
 * Pins the exact text that the SQL helpers produce, using tables of inputs and expected outputs.
 * The rewrite test covers statements that gain a rowid column and statements that must come back
 * untouched. The literal test turns values and already stored texts into SQL literals, and the
 * last test compares a whole PL/SQL block character by character. The tests share no state, so a
 * change of spacing or number form in a helper fails just the cases that show it.
 */
#include "framework/data/query/kwsql.h"

#include "framework/data/query/kwdbpub.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

TEST(KwSql, RowidRewrite)
{
    struct Case {
        QString sql, sent, table;
    };
    // An empty expected text stands for "returned unchanged". A nested select, a second table, an
    // open quote, a missing from and a from with no table behind it are such cases, and they
    // report no table either.
    const QString same;
    const Case cases[] = {
        {"select a, b from trade t where a = 1", "select a, b ,rowidtochar(t.rowid) kw_sys_rowid from trade t where a = 1",
         "trade"},
        {"select * from trade", "select \ntrade.\n--kw_Inter_Sql\n* ,rowidtochar(trade.rowid) kw_sys_rowid from trade",
         "trade"},
        {"select a\nfrom Trade;", "select a\n,rowidtochar(trade.rowid) kw_sys_rowid from Trade;", "trade"},
        {"select a from trade where b = 'x from y'",
         "select a ,rowidtochar(trade.rowid) kw_sys_rowid from trade where b = 'x from y'", "trade"},
        {"select a -- from x\n from trade left join u on 1=1",
         "select a -- from x\n ,rowidtochar(trade.rowid) kw_sys_rowid from trade left join u on 1=1", "trade"},
        {"select a from (select a from trade) t", same, ""},
        {"select a from trade t, other o", same, ""},
        {"select a from trade where b = 'open", same, ""},
        {"select 1", same, ""},
        {"select a from ", same, ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that a refused statement also proves the output is cleared: after
        // "select 1" the table must be empty, not "stale".
        QString table = QStringLiteral("stale");
        EXPECT_EQ(kwsql::AddRowidColumn(c.sql, &table), c.sent.isEmpty() ? c.sql : c.sent) << c.sql.toStdString();
        EXPECT_EQ(table, c.table) << c.sql.toStdString();
    }
}

TEST(KwSql, Literals)
{
    struct Case {
        QVariant value;
        uint8_t type;
        const char* literal;
    };
    const Case cases[] = {
        {QVariant(), kwfield::ftString, "''"},
        {QVariant(), kwfield::ftDateTime, "''"},
        {5, kwfield::ftInteger, "'5'"},
        {2.5, kwfield::ftFloat, "'2.5'"},
        // Whole and large numbers as a desk writes them, not in the exponent form.
        {100000.0, kwfield::ftFloat, "'100000'"},
        {1e6, kwfield::ftFloat, "'1000000'"},
        {-25000000.0, kwfield::ftFloat, "'-25000000'"},
        {1234567.5, kwfield::ftFloat, "'1234567.5'"},
        {0.1, kwfield::ftFloat, "'0.1'"},
        {0.0001, kwfield::ftFloat, "'0.0001'"},
        {1.0 / 3, kwfield::ftFloat, "'0.3333333333333333'"},
        {1e20, kwfield::ftFloat, "'1e+20'"},
        {0.00001, kwfield::ftFloat, "'1e-05'"},
        {QStringLiteral("O'Brien"), kwfield::ftString, "'O''Brien'"},
        {QDateTime(QDate(2024, 1, 2), QTime(9, 30, 5)), kwfield::ftDateTime,
         "TO_DATE('20240102 09:30:05','yyyymmdd hh24:mi:ss')"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kwsql::Literal(c.value, c.type), QString::fromLatin1(c.literal));
    // StoredLiteral starts from text instead of a QVariant, so a date already in stored form goes
    // into TO_DATE as it stands. An empty date gives '' with no TO_DATE around it.
    EXPECT_EQ(kwsql::StoredLiteral(QStringLiteral("20240102 09:30:00"), kwfield::ftDate),
              QStringLiteral("TO_DATE('20240102 09:30:00','yyyymmdd hh24:mi:ss')"));
    EXPECT_EQ(kwsql::StoredLiteral(QString(), kwfield::ftDate), QStringLiteral("''"));
    EXPECT_EQ(kwsql::StoredLiteral(QStringLiteral("7"), kwfield::ftInteger), QStringLiteral("'7'"));
}

TEST(KwSql, KeyCheckedBlockGolden)
{
    // The where text is appended as it is to both the table name and the update, so it has to
    // bring its own leading space. The expected block commits when the count is exactly 1; with 0
    // or 2 matching rows it raises e_return.
    EXPECT_EQ(kwsql::KeyCheckedBlock(QStringLiteral("trade"), QStringLiteral("update trade set vc_name = 'n'"),
                                     QStringLiteral(" where l_no = '7' and vc_code = 'x'")),
              QStringLiteral("declare\r\n  cnt number:=0;\r\n  e_return exception;\r\nbegin\r\n"
                             " select count(*) into cnt from trade where l_no = '7' and vc_code = 'x';\r\n"
                             " if cnt=1 then\r\n"
                             "update trade set vc_name = 'n' where l_no = '7' and vc_code = 'x';\r\n"
                             "    commit;\r\n"
                             " else \r\n"
                             "    raise e_return;\r\n"
                             "  end if;\r\n"
                             "end;"));
}
