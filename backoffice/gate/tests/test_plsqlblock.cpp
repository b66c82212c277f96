// PL/SQL blocks: the wrapper that commits or rolls back as a whole, and the edit write-back
// that changes exactly one row or fails.

#include "backoffice/gate/plsqlblock.h"
#include "backoffice/gate/tests/gatetestdb.h"
#include "framework/data/common/kwerror.h"

#include <gtest/gtest.h>

using gatetest::TestDb;

namespace {

// Turns the outcome into a string: empty when the block succeeds, the KwError message when it
// fails, so one comparison covers both cases. params is passed by reference because output
// parameters come back in it. Only KwError is caught; another exception type would leave the
// helper and fail the test.
QString execute(TestDb& db, const QString& block, gate::SqlParams& params, qint64* rows = nullptr)
{
    try {
        const qint64 n = gate::SqlSession(db.db()).Execute(block, params);
        // Reached only when Execute returns, so after a failure the caller's rows keeps the value
        // it had before the call.
        if (rows)
            *rows = n;
    } catch (const KwError& e) {
        return e.message();
    }
    return {};
}

QString execute(TestDb& db, const QString& block, qint64* rows = nullptr)
{
    gate::SqlParams none;
    return execute(db, block, none, rows);
}

TEST(PlSqlBlock, WrapperRollsBackAsAWhole)
{
    TestDb db;
    // The third insert repeats the pair (1, 'a') of the first, while (1, 'b') goes in without a
    // clash. The failure therefore comes after two successful inserts, which gives the handler
    // something to undo; its raise then passes the error on to the caller after the rollback.
    const QString failing = u"begin\r\ninsert into tdictionary values (1, 'a', 'x', 0);\r\n"
                            "insert into tdictionary values (1, 'b', 'y', 0);\r\n"
                            "insert into tdictionary values (1, 'a', 'z', 0);\r\n"
                            "commit;\r\nexception when others then rollback; raise; end;"_qs;
    // The execute after << runs only if the check fails, since gtest evaluates the streamed
    // message just for failures.
    EXPECT_TRUE(execute(db, failing).startsWith(u"ORA-00001"_qs)) << execute(db, failing).toStdString();
    // Zero rows, not two, shows that the inserts before the failing one were undone as well.
    EXPECT_EQ(db.rows(u"select count(*) from tdictionary where l_dictionary_no = 1"_qs).front().front(), u"0"_qs);

    qint64 rows = 0;
    EXPECT_EQ(execute(db,
                      u"begin insert into tdictionary values (1, 'a', 'x', 0); update tdictionary set vc_item_name = "
                      "'y' where l_dictionary_no = 1; commit; exception when others then rollback; raise; end;"_qs,
                      &rows),
              QString());
    // The count adds up over the statements of the block: one row inserted plus one row updated.
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(db.rows(u"select vc_item_name from tdictionary where l_dictionary_no = 1"_qs).front().front(), u"y"_qs);
}

// key is the whole where clause with its leading space. The same text goes into the count and the
// update, so the update can only touch the rows that were counted. Any count other than 1 raises
// e_return, which has no handler here and so reaches the caller as ORA-06510.
QString editBlock(const char* key)
{
    const QString where = QString::fromUtf8(key);
    return u"declare\r\n  cnt number:=0;\r\n  e_return exception;\r\nbegin\r\n select count(*) into cnt from trade"_qs +
           where + u";\r\n if cnt=1 then\r\nupdate trade set a = '5'"_qs + where +
           u";\r\n    commit;\r\n else \r\n    raise e_return;\r\n  end if;\r\nend;"_qs;
}

TEST(PlSqlBlock, EditWriteBackChangesExactlyOneRow)
{
    TestDb db;
    db.exec(u"create table trade (l_no INTEGER, vc_code VARCHAR2(8), a INTEGER);"
            "insert into trade values (7, 'x', 1), (8, 'y', 1), (8, 'y', 1);"_qs);
    // The cases run in order on one table without a reset. The first sets a to 5 and commits, so
    // the later two expect 7|x|5 while their own blocks change nothing: key 9 matches no row, key
    // 8 matches two.
    const struct {
        const char* where;
        const char* error;
        const char* after;
    } cases[] = {
        {" where l_no = '7' and vc_code = 'x'", "", "7|x|5;8|y|1;8|y|1"},
        {" where l_no = '9' and vc_code = 'x'", "ORA-06510", "7|x|5;8|y|1;8|y|1"},
        {" where l_no = '8' and vc_code = 'y'", "ORA-06510", "7|x|5;8|y|1;8|y|1"},
    };
    for (const auto& c : cases) {
        qint64 rows = -1;
        const QString error = execute(db, editBlock(c.where), &rows);
        // An empty error string marks a case that must succeed; rows is checked only there,
        // because a failed run leaves it at -1.
        if (*c.error) {
            EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << c.where << " -> " << error.toStdString();
        } else {
            EXPECT_TRUE(error.isEmpty()) << c.where << " -> " << error.toStdString();
            EXPECT_EQ(rows, 1) << c.where;
        }
        QStringList rowsAfter;
        for (const QStringList& r : db.rows(u"select l_no, vc_code, a from trade order by rowid"_qs))
            rowsAfter << r.join(u'|');
        EXPECT_EQ(rowsAfter.join(u';'), QString::fromUtf8(c.after)) << c.where;
    }
}

TEST(PlSqlBlock, VariablesBranchesHandlersAndOutputParameters)
{
    TestDb db;
    // The third member gives the direction: 1 for a value the block reads, 2 for one it writes.
    // The result is read back from the same entry, so the order here fixes the index used below.
    gate::SqlParams params{{u"n"_qs, QVariant(), 2}, {u"code"_qs, u"600000SS"_qs, 1}};
    const QString block =
        u"declare v_name varchar2(40); v_count integer default 0; not_found exception; begin "
        "select vc_stock_name into v_name from tstockinfo where vc_inter_code = :code; "
        "if v_name is null then raise not_found; elsif v_name = '浦发银行' then v_count := 1; else v_count := 2; end if; "
        ":n := v_count * 10 + length(v_name); "
        "begin select vc_stock_name into v_name from tstockinfo where 1 = 0; exception when no_data_found then null; end; "
        "end;"_qs;
    EXPECT_EQ(execute(db, block, params), QString());
    // The name equals '浦发银行', so v_count is 1, and its length is 4 characters: 1 * 10 + 4 = 14.
    // Counting UTF-8 bytes would give 22, and the else branch 24. The inner select that finds no
    // row is absorbed by its own handler, so the block still ends without an error.
    EXPECT_EQ(params[0].value.toLongLong(), 14);

    const struct {
        const char* block;
        const char* error;
    } failures[] = {
        {"begin select vc_inter_code into :x from tstockinfo; end;", "ORA-01422"},
        {"begin select vc_inter_code into :x from tstockinfo where 1 = 0; end;", "ORA-01403"},
        {"begin raise; end;", "ORA-06550"},
        {"begin undeclared := 1; end;", "ORA-06550"},
        {"begin insert into nosuch values (1); end;", "ORA-00942"},
        {"begin if 1 = 1 then null; end;", "ORA-06550"},
        {"declare x number; begin x := 1 end;", "ORA-"},
    };
    for (const auto& f : failures) {
        gate::SqlParams none;
        const QString error = execute(db, QString::fromUtf8(f.block), none);
        EXPECT_TRUE(error.startsWith(QLatin1String(f.error))) << f.block << " -> " << error.toStdString();
    }
}

// Inserts of literals share one prepared statement per shape, their literals bound: each value
// must be stored exactly as the same insert run on its own stores it.
TEST(PlSqlBlock, InsertsOfLiteralsStoreWhatTheirTextSays)
{
    // The two long numbers sit at the 64-bit edge: the positive one is one above the largest
    // signed value, the negative one is exactly the smallest. 12 and '12' differ only in type, and
    // sf_init_date is a name to evaluate, not a literal.
    const char* const values[] = {
        "12", "-12",  "+7",     "0012", "9223372036854775808", "-9223372036854775808", "1.50", "1e3", "'abc'", "'it''s'",
        "''", "'12'", "'价格'", "NULL", "sf_init_date"};
    // Each value goes into four columns, because the declared type can convert what is stored; x
    // has no type.
    const QString table = u"create table tlit (k integer primary key, i integer, t varchar2(20), n number(12,2), x)"_qs;
    TestDb alone, inBlock;
    alone.exec(table);
    inBlock.exec(table);
    QString block = u"begin\r\n"_qs;
    int k = 0;
    for (const char* v : values) {
        const QString insert = u"insert into tlit (k, i, t, n, x) values (%1, %2, %2, %2, %2)"_qs.arg(++k).arg(
            QString::fromUtf8(v));
        EXPECT_EQ(execute(alone, insert), QString()) << v;
        block += insert + u";\r\n"_qs;
    }
    qint64 rows = 0;
    EXPECT_EQ(execute(inBlock, block + u"commit; exception when others then rollback; raise; end;"_qs, &rows), QString());
    EXPECT_EQ(rows, k);
    // typeof is read beside each value so that a number and a text that look alike still compare
    // as different.
    const QString read = u"select k, typeof(i), i, typeof(t), t, typeof(n), n, typeof(x), x from tlit order by k"_qs;
    EXPECT_EQ(inBlock.rows(read), alone.rows(read));
}

TEST(PlSqlBlock, RepeatedInsertsRunAgainAfterAFailureAndReadVariables)
{
    TestDb db;
    db.exec(u"create table tlit (k integer primary key, i integer)"_qs);
    qint64 rows = 0;
    // The insert of (1, 11) hits the existing key and is swallowed by the inner handler; (2, 12)
    // then uses the same statement shape, which must still work after that failure. The last two
    // inserts take v and w, so 42 and 5 must arrive as values.
    EXPECT_EQ(execute(db,
                      u"declare w number := 5; v number := 42; begin insert into tlit (k, i) values (1, 10); "
                      "begin insert into tlit (k, i) values (1, 11); exception when dup_val_on_index then null; end; "
                      "insert into tlit (k, i) values (2, 12); insert into tlit (k) values (v); "
                      "insert into tlit values (4, w); commit; exception when others then rollback; raise; end;"_qs,
                      &rows),
              QString());
    // The swallowed duplicate adds nothing: keys 1, 2, 42 and 4 make four.
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(db.rows(u"select group_concat(r, ' ') from (select k || ':' || ifnull(i, '-') r from tlit order by k)"_qs)
                  .front()
                  .front(),
              u"1:10 2:12 4:5 42:-"_qs);
}

// A function with out arguments runs in the block: its in arguments evaluated (bound ones too),
// its outputs written back into the variables named there. sf_fee_detail has the entry forms'
// 40 arguments and the dealing desk's 39 (no argument after the interest); both price a line by
// the schedule of tfee (240001IB: settlement 150 yuan a deal, trade 0.001 %).
TEST(PlSqlBlock, FunctionsWithOutArgumentsWriteTheirVariables)
{
    TestDb db;
    // The outputs are matched by position, so this order must stay. There are 22 of them: with 6
    // arguments before the deal and 5 after the outputs, a deal of 7 arguments makes 40 and one of
    // 6 makes 39.
    const QString outs = u"FeeJy,FeeYh,FeeGh,FeeYj,FeeJs,FeeZg,FeeQt,RiskFund,FeeJs2,FeeJg,en_real_yj_p,c_fee_jy_p,"
                         "c_fee_yh_p,c_fee_gh_p,c_fee_yj_p,c_fee_js_p,c_fee_zg_p,c_fee_qt_p,c_risk_fund_p,c_fee_js2_p,"
                         "c_fee_jg_p,c_real_yj_p"_qs;
    const auto block = [&](const QString& Deal, const QString& Outs) {
        return u"declare FeeJy tbusintotal.en_fee_jy%type; FeeYh number; FeeGh number; FeeYj number; FeeJs number; "
               "FeeZg number; FeeQt number; RiskFund number; FeeJs2 tbusintotal.en_fee_js2%type; "
               "FeeJg tbusintotal.en_fee_jg%type; en_real_yj_p number; c_fee_jy_p char(1); c_fee_yh_p char(1); "
               "c_fee_gh_p char(1); c_fee_yj_p char(1); c_fee_js_p char(1); c_fee_zg_p char(1); c_fee_qt_p char(1); "
               "c_risk_fund_p char(1); c_fee_js2_p char(1); c_fee_jg_p char(1); c_real_yj_p char(1); Result number; "
               "begin Result := sf_fee_detail(3, '5', '', '', :stocktype, '240001IB', "_qs +
               Deal + u","_qs + Outs +
               u",'0','0','0',1,31); :js2 := FeeJs2; :jg := FeeJg; :flag := c_fee_jg_p; :result := Result; end;"_qs;
    };
    // The trade fee is 0.001 % of the amount: 1,033,700 * 0.00001 = 10.337, stored as 10.34, and
    // 1,000,000 * 0.00001 = 10. The settlement fee is 150 in both, as it does not depend on the
    // amount.
    const struct {
        const char* what;
        const char* deal;  // the arguments between the code and the outputs
        double js2, jg;
    } cases[] = {
        // 10,000 bonds at 101.25 with 2.12 interest: 1,033,700 yuan.
        {"the entry forms' 40", "10000, 101.25, 2.12, 0, '2', '1', '3'", 150, 10.34},
        // 10,000 at 100 without interest: 1,000,000 yuan.
        {"the dealing desk's 39", "10000, 100, 0, '2', '1', '5'", 150, 10},
    };
    for (const auto& c : cases) {
        gate::SqlParams params{{u"stocktype"_qs, u"2"_qs, 1},
                               {u"js2"_qs, QVariant(), 2},
                               {u"jg"_qs, QVariant(), 2},
                               {u"flag"_qs, QVariant(), 2},
                               {u"result"_qs, QVariant(), 2}};
        EXPECT_EQ(execute(db, block(QString::fromLatin1(c.deal), outs), params), QString()) << c.what;
        EXPECT_DOUBLE_EQ(params[1].value.toDouble(), c.js2) << c.what;
        EXPECT_DOUBLE_EQ(params[2].value.toDouble(), c.jg) << c.what;
        EXPECT_EQ(params[3].value.toString(), u"0"_qs) << c.what;
        // The function's own result must equal the two fees together, 160.34 and 160, so no other
        // fee adds to it.
        EXPECT_DOUBLE_EQ(params[4].value.toDouble(), c.js2 + c.jg) << c.what;
    }
    // A value where the function writes is refused, not written into a literal.
    gate::SqlParams params{{u"stocktype"_qs, u"2"_qs, 1}};
    // mid keeps the list from its first comma on, so 0 takes the place of FeeJy and the argument
    // count stays the same.
    const QString error = execute(db, block(u"10000, 100, 0, '2', '1', '5'"_qs, u"0"_qs + outs.mid(outs.indexOf(u','))),
                                  params);
    EXPECT_TRUE(error.contains(u"PLS-00363"_qs)) << error.toStdString();
}

}  // namespace
