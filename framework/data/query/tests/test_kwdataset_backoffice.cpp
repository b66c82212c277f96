// The query dataset against a running back office: requests through the workstation library,
// statements that really change its tables.

#include "framework/data/query/kwdataset.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/sqlvalue.h"
#include "testing/backoffice_fixture.h"

#include "testing/testing.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using testing_support::Atmi;
using testing_support::AtmiJoin;
using testing_support::BackOfficeFixture;

using testing_support::ErrorOf;

namespace {

// Each test starts with tdictionary opened for writing, changes it through a dataset or the
// statement helpers, then compares what the table holds. Names reads through a dataset of its own,
// so its result shows what reached the table and not what the dataset under test keeps in memory.
class KwDataSetBackOffice : public testing_support::JoinedBackOfficeTest {
protected:
    void SetUp() override
    {
        // BindAs and bo_ come from the base fixture, so its set-up runs before either is used.
        JoinedBackOfficeTest::SetUp();
        BindAs(2);
        // The dictionary stands for a table a desk edits in place: open to stations here.
        bo_.exec(QStringLiteral("insert into bo_station_write (vc_table, c_kinds) values ('tdictionary', 'IUD')"));
    }
    // Returns one "code=name" text per row, or an empty list when the dictionary has no rows.
    // Codes sort as text, so "88" follows "3", and a row without a name reads as "88=".
    QStringList Names(int dictionary)
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select vc_item_code, vc_item_name from tdictionary where l_dictionary_no = %1 "
                                    "order by vc_item_code")
                         .arg(dictionary));
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.Fields(0).AsString() + QLatin1Char('=') + q.Fields(1).AsString();
        return out;
    }
    // With apAfterPost set before Open, each Post or Delete is written to the table at once, which
    // lets tests call Names straight afterwards. The object name matters too: refused writes are
    // reported with "qryDict" in front.
    void OpenDictionary(TKwDataSet& q, const QString& sql)
    {
        q.setObjectName(QStringLiteral("qryDict"));
        q.SetUpdaterMode(TLSUpdaterMode::apAfterPost);
        q.SetSQLText(sql);
        q.Open();
    }
};

}  // namespace

TEST_F(KwDataSetBackOffice, OpensRowsWithKeysAndOutputOfStatements)
{
    TKwDataSet q;
    q.SetSQLText(QStringLiteral("select * from tdictionary where l_dictionary_no = :dict order by vc_item_code"));
    q.ParamByName(QStringLiteral("dict")).Value = 10034;
    q.ParamByName(QStringLiteral("dict")).DataType = kwfield::ftInteger;
    q.Open();
    ASSERT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.FieldByName(QStringLiteral("vc_item_name")).AsString(), QStringLiteral("正常"));
    // The test declares no fields, so the flags come from opening the query: the two key columns
    // are required, the name is not.
    EXPECT_TRUE(q.FieldByName(QStringLiteral("l_dictionary_no")).Required());
    EXPECT_TRUE(q.FieldByName(QStringLiteral("vc_item_code")).Required());
    EXPECT_FALSE(q.FieldByName(QStringLiteral("vc_item_name")).Required());
    // The semicolon-separated names pair with the list's values in order. A hit also moves the
    // cursor, so the next check reads the row with code 3.
    EXPECT_TRUE(q.Locate(QStringLiteral("l_dictionary_no;vc_item_code"), QVariantList{10034, QStringLiteral("3")}));
    EXPECT_EQ(q.FieldByName(QStringLiteral("vc_item_name")).AsString(), QStringLiteral("注销"));

    // Setting a column to itself leaves the data alone and still yields the number of rows
    // matched.
    EXPECT_EQ(Exec(QStringLiteral("update tdictionary set l_order = l_order where l_dictionary_no = 10034")), 3);
    EXPECT_TRUE(ErrorOf([&] { Exec(QStringLiteral("select * from no_such_table")); }).contains(QStringLiteral("执行失败[")));
}

TEST_F(KwDataSetBackOffice, EditsRoundTripThroughTheTable)
{
    TKwDataSet q;
    OpenDictionary(q, QStringLiteral("select * from tdictionary d where l_dictionary_no = 40002 order by vc_item_code"));
    ASSERT_EQ(q.RecordCount(), 3);
    // The identifier used for writing rows back must not show up among the fields callers see.
    ASSERT_EQ(q.FindField(QStringLiteral("kw_sys_rowid")), nullptr);

    // Open leaves the cursor on the first row, code 1. The apostrophe in the new name must arrive
    // in the table as plain text.
    q.Edit();
    q.FieldByName(QStringLiteral("vc_item_name")).SetValue(QStringLiteral("O'正常"));
    q.Post();
    q.Append();
    q.FieldByName(QStringLiteral("l_dictionary_no")).SetValue(40002);
    q.FieldByName(QStringLiteral("vc_item_code")).SetValue(QStringLiteral("9"));
    q.FieldByName(QStringLiteral("vc_item_name")).SetValue(QStringLiteral("新增"));
    q.Post();
    EXPECT_EQ(Names(40002), (QStringList{"1=O'正常", "2=冻结", "3=注销", "9=新增"}));

    ASSERT_TRUE(q.Locate(QStringLiteral("vc_item_code"), QStringLiteral("2")));
    q.Delete();
    EXPECT_EQ(Names(40002), (QStringList{"1=O'正常", "3=注销", "9=新增"}));
    // The dataset keeps its own count in step without reopening: 3 rows read, 1 appended, 1
    // deleted, so 3.
    EXPECT_EQ(q.RecordCount(), 3);

    // The appended row carries no row identifier: its edit goes by key, checked to match one row.
    ASSERT_TRUE(q.Locate(QStringLiteral("vc_item_code"), QStringLiteral("9")));
    q.Edit();
    q.FieldByName(QStringLiteral("l_order")).SetValue(9);
    q.Post();
    // The where clause finds the row only if l_order = 9 was really stored, so the affected count
    // of 1 proves the write.
    EXPECT_EQ(Exec(QStringLiteral("update tdictionary set l_order = l_order where l_dictionary_no = 40002 and l_order = 9")),
              1);
}

TEST_F(KwDataSetBackOffice, PersistentCalculatedAndLookupFieldsOverTheTable)
{
    // The lookup source is open before q reads through it. Being declared first, it is also
    // destroyed after q, which was given its address.
    TKwDataSet status;
    status.SetSyncReq(true);
    status.SetSQLText(QStringLiteral("select vc_item_code, vc_item_name from tdictionary where l_dictionary_no = 10034"));
    status.Open();

    TKwDataSet q;
    q.AddField(QStringLiteral("l_dictionary_no"), kwfield::ftInteger, 0, true);
    q.AddField(QStringLiteral("vc_item_code"), kwfield::ftString, 32, true);
    q.AddField(QStringLiteral("vc_item_name"), kwfield::ftString, 64);
    q.AddField(QStringLiteral("caption"), kwfield::ftString, 100, false, TKwFieldDef::fkCalculated);
    // Each row's vc_item_code is matched against the same column in status, and vc_item_name is
    // taken from there.
    q.AddLookupField(
        QStringLiteral("status"), kwfield::ftString, 64,
        {&status, QStringLiteral("vc_item_code"), QStringLiteral("vc_item_code"), QStringLiteral("vc_item_name")});
    // The caption includes the looked-up status, so lookup values must be in place before this
    // handler runs.
    q.OnCalcFields = [](TKwDataSet& ds) {
        ds.FieldByName(QStringLiteral("caption"))
            .SetValue(ds.FieldByName(QStringLiteral("vc_item_code")).AsString() + QLatin1Char(':') +
                      ds.FieldByName(QStringLiteral("vc_item_name")).AsString() + QLatin1Char('/') +
                      ds.FieldByName(QStringLiteral("status")).AsString());
    };
    OpenDictionary(q, QStringLiteral("select * from tdictionary d where l_dictionary_no = 40002 order by vc_item_code"));
    // Three table columns plus caption and status make 5. The select also returns columns such as
    // l_order, but with fields declared up front they do not become fields.
    ASSERT_EQ(q.FieldCount(), 5);
    QStringList captions;
    for (q.First(); !q.Eof(); q.Next())
        captions << q.FieldByName(QStringLiteral("caption")).AsString();
    EXPECT_EQ(captions, (QStringList{"1:正常/正常", "2:冻结/冻结", "3:注销/注销"}));

    // The write-back names the table's columns only, or the back office would refuse it.
    q.First();
    q.Edit();
    q.FieldByName(QStringLiteral("vc_item_name")).SetValue(QStringLiteral("启用"));
    q.Post();
    // Post recalculates the caption. The part before the slash follows the edit, while the part
    // after it comes from dictionary 10034, which this edit does not touch.
    EXPECT_EQ(q.FieldByName(QStringLiteral("caption")).AsString(), QStringLiteral("1:启用/正常"));
    EXPECT_EQ(Names(40002), (QStringList{"1=启用", "2=冻结", "3=注销"}));
}

TEST_F(KwDataSetBackOffice, ConcurrentChangesMakeTheWriteFail)
{
    TKwDataSet q;
    OpenDictionary(q, QStringLiteral("select * from tdictionary where l_dictionary_no = 10034 order by vc_item_code"));
    ASSERT_TRUE(q.Locate(QStringLiteral("vc_item_code"), QStringLiteral("1")));

    // Another desk removed the row: an update by row identifier changes nothing and fails.
    Exec(QStringLiteral("delete from tdictionary where l_dictionary_no = 10034 and vc_item_code = '1'"));
    q.Edit();
    q.FieldByName(QStringLiteral("vc_item_name")).SetValue(QStringLiteral("丢失"));
    EXPECT_EQ(ErrorOf([&] { q.Post(); }), QStringLiteral("更新到数据库失败！"));
    // The failed Post leaves the edit pending. Cancel drops it and brings back the name read at
    // Open, although the row is gone from the table.
    q.Cancel();
    EXPECT_EQ(q.FieldByName(QStringLiteral("vc_item_name")).AsString(), QStringLiteral("正常"));

    // A row appended here has no row identifier and goes by key: another desk changed the
    // key, the block's count finds no row and the gate refuses it.
    q.Append();
    q.FieldByName(QStringLiteral("l_dictionary_no")).SetValue(10034);
    q.FieldByName(QStringLiteral("vc_item_code")).SetValue(QStringLiteral("8"));
    // Only the two key fields are filled in, which is why the name reads as empty in the checks
    // further down.
    q.Post();
    Exec(QStringLiteral("update tdictionary set vc_item_code = '88' where l_dictionary_no = 10034 and vc_item_code = '8'"));
    // The cursor is still on the appended row, and the dataset still holds code 8 because the
    // update above went past it.
    q.Edit();
    q.FieldByName(QStringLiteral("vc_item_name")).SetValue(QStringLiteral("改"));
    const QString err = ErrorOf([&] { q.Post(); });
    EXPECT_TRUE(err.startsWith(QStringLiteral("qryDict执行失败["))) << err.toStdString();
    // The count looks for the key as the dataset last knew it, code 8 and not 88. Apostrophes come
    // back escaped in the message, so the expected text has to spell them as entities.
    EXPECT_TRUE(err.contains(
        QStringLiteral("select count(*) into cnt from tdictionary where l_dictionary_no = &apos;10034&apos; and "
                       "vc_item_code = &apos;8&apos;;")))
        << err.toStdString();
    q.Cancel();
    EXPECT_EQ(q.FieldByName(QStringLiteral("vc_item_name")).AsString(), QString());
    // Row 1 went with the outside delete and 8 became 88 through the outside update. Neither
    // refused name appears.
    EXPECT_EQ(Names(10034), (QStringList{"2=冻结", "3=注销", "88="}));
}

TEST_F(KwDataSetBackOffice, MasterDeleteTakesItsDetailsInOneTransaction)
{
    TKwDataSet master, detail;
    OpenDictionary(master, QStringLiteral("select * from tdictionary where l_dictionary_no = 40002 and vc_item_code = '1'"));
    detail.SetUpdaterMode(TLSUpdaterMode::apAfterPost);
    detail.SetSQLText(
        QStringLiteral("select * from tdictionary where l_dictionary_no = :l_dictionary_no and vc_item_code <> '1'"));
    // The test never sets :l_dictionary_no itself. It is filled from the master's column of that
    // name, so the link must exist before Open; 40002 then gives the detail codes 2 and 3.
    detail.SetMasterSource(&master);
    detail.Open();
    ASSERT_EQ(detail.RecordCount(), 2);
    // Only the master is told to delete, yet the detail's rows must leave both its dataset and the
    // table. Dictionary 10034 must keep its 3 rows.
    master.Delete();
    EXPECT_EQ(master.RecordCount(), 0);
    EXPECT_EQ(detail.RecordCount(), 0);
    EXPECT_TRUE(Names(40002).isEmpty());
    EXPECT_EQ(Names(10034).size(), 3);
}

TEST_F(KwDataSetBackOffice, SlowServiceTimesOut)
{
    // The delay is twice the timeout set below, so the call gives up before the reply arrives.
    bo_.office().delayService(QStringLiteral("EXECSQL"), 2000);
    TKwDataSet q;
    q.SetTimeOut(1000);
    q.SetSQLText(QStringLiteral("select * from dual"));
    EXPECT_EQ(ErrorOf([&] { q.Open(); }), QStringLiteral("[QueryName=]InternalOpen[1] Error:调用服务超时!"));
    bo_.office().clearServiceOverrides();
    // The same dataset is opened again after its failure, once the delay is lifted.
    q.Open();
    EXPECT_TRUE(q.Active()) << "the late reply of the timed-out call is not taken for this one";
}

// A named query's condition as our dataset writes it, read by the gate and run: quotes,
// comparisons and "&" arrive as written.
TEST_F(KwDataSetBackOffice, NamedQueryConditionsReachTheGateAsWritten)
{
    // The \x01 character separates conditions that must all hold, and one at the end is accepted.
    // The literals are split after it because the e of en_exchange_rate is a hex digit and would
    // otherwise be read as part of the escape. In the fourth case the first condition leaves HKD
    // and USD, and both have a rate of at most 7.1268.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("vc_currency_no='CNY'"), {QStringLiteral("CNY")}},
        {QStringLiteral("vc_currency_no<>'ZZZ'"), {QStringLiteral("CNY"), QStringLiteral("HKD"), QStringLiteral("USD")}},
        {QStringLiteral("en_exchange_rate<1"), {QStringLiteral("HKD")}},
        {QStringLiteral("vc_currency_no>'CNY'\x01"
                        "en_exchange_rate<=7.1268"),
         {QStringLiteral("HKD"), QStringLiteral("USD")}},
        {QStringLiteral("vc_currency_name<>'A&B'\x01"
                        "en_exchange_rate>=1\x01"),
         {QStringLiteral("CNY"), QStringLiteral("USD")}},
        {QStringLiteral("rownum<=1"), {QStringLiteral("CNY")}},
    };
    for (const auto& [condition, expected] : cases) {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetQueryName(QStringLiteral("Currency001"));
        q.SetQueryCondition(condition);
        // ErrorOf returns "<no error>" when nothing is thrown, so a failing case prints the real
        // message beside its condition.
        ASSERT_EQ(ErrorOf([&] { q.Open(); }), QStringLiteral("<no error>")) << condition.toStdString();
        QStringList got;
        for (q.First(); !q.Eof(); q.Next())
            got << q.FieldByName(QStringLiteral("vc_currency_no")).AsString();
        EXPECT_EQ(got, expected) << condition.toStdString();
    }
}

// The statement kit's values reach the back office bound by name: numbers and texts find their
// rows, a text with quotes is only ever a value.
TEST_F(KwDataSetBackOffice, StatementKitBindsItsValuesByName)
{
    TKwDataSet rows;
    // Bind names are given without the colon. Of the three rows, :code removes 3, and of the other
    // two only code 1 has an order below 2, a null order counting as 0.
    SqlRows(rows,
            QStringLiteral("select vc_item_code, vc_item_name from tdictionary where l_dictionary_no = :dict "
                           "and nvl(l_order, 0) < :order and vc_item_code <> :code order by vc_item_code"),
            {{QStringLiteral("dict"), 10034}, {QStringLiteral("order"), 2}, {QStringLiteral("code"), QStringLiteral("3")}});
    QStringList seen;
    for (rows.First(); !rows.Eof(); rows.Next())
        seen << rows.Fields(0).AsString() + QLatin1Char('=') + rows.Fields(1).AsString();
    EXPECT_EQ(seen, (QStringList{"1=正常"}));

    // Pasted into the statement between quotes, this text would make the condition true for every
    // row. Bound as a value it equals no name, so the result is empty.
    const QString sneaky = QStringLiteral("x' or '1'='1");
    SqlRows(rows, QStringLiteral("select * from tdictionary where vc_item_name = :name"),
            {{QStringLiteral("name"), sneaky}});
    EXPECT_TRUE(rows.IsEmpty());

    // The bound 64-bit number is compared with an arithmetic expression here, not with a bare
    // column.
    EXPECT_EQ(SqlValue(QStringLiteral("select count(*) from tdictionary where l_dictionary_no * 1 = :dict"),
                       {{QStringLiteral("dict"), qlonglong(10034)}})
                  .toInt(),
              3);
    SqlExec(
        QStringLiteral("update tdictionary set vc_item_name = :name where l_dictionary_no = :dict and vc_item_code = :code"),
        {{QStringLiteral("name"), sneaky}, {QStringLiteral("dict"), 40002}, {QStringLiteral("code"), QStringLiteral("1")}});
    EXPECT_EQ(Names(40002), (QStringList{"1=" + sneaky, "2=冻结", "3=注销"}));

    // A list bound value by value: its quoted member is one value of the list, never more text.
    TSqlBinds binds{{QStringLiteral("dict"), 40002}};
    // BindEach adds code0 and code1 to binds, next to dict, and returns the matching placeholders.
    // It therefore has to run before binds is passed on.
    const QString in = BindEach(QStringLiteral("code"), {QStringLiteral("2"), QStringLiteral("3' or '1'='1")}, binds);
    EXPECT_EQ(in, QStringLiteral(":code0, :code1"));
    SqlRows(rows,
            QStringLiteral("select vc_item_code from tdictionary where l_dictionary_no = :dict and vc_item_code in (") + in +
                QLatin1Char(')'),
            binds);
    seen.clear();
    for (rows.First(); !rows.Eof(); rows.Next())
        seen << rows.Fields(0).AsString();
    // Code 2 matches. The second member is compared as one whole text and equals no code, so row 3
    // stays out.
    EXPECT_EQ(seen, (QStringList{"2"}));
}
