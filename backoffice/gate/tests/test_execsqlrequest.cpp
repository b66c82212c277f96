// Reading the query-gate request as the client writes it, and refusing what it must not read.

#include "backoffice/gate/execsqlrequest.h"
#include "backoffice/gate/tests/gatetestdb.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using gatetest::ClientRequest;

namespace {

// Parses query requests given as bytes and checks both the fields that come out and the reason
// given when a request is turned away. Well-formed requests come from ClientRequest or are spelled
// out in the reduced form, and BindParams then turns their textual parameters into typed values.
// For requests that must fail, errorOf returns the exception's message, or an empty string when
// parsing succeeds, so a wrongly accepted request fails the prefix check. The prefix tells a
// refused document from a malformed one.
QString errorOf(const QByteArray& request)
{
    try {
        gate::ParseExecSqlRequest(request);
    } catch (const KwError& e) {
        return e.message();
    }
    return {};
}

TEST(ExecSqlRequest, ReadsWhatTheClientWrites)
{
    // The statement, the condition and a parameter value all contain characters that XML reserves,
    // and the query name is padded with blanks that must be trimmed off.
    const QByteArray request = ClientRequest(u"select '<a>' x, \"Q\" from dual where 1 < 2 & 3"_qs, 1, u"  Stock001 "_qs,
                                             u"rownum<=100\x01"
                                             "vc_stock_name='O''Brien & 浦发'\x01"_qs,
                                             {{"p1", 1, 1, "a&\"b\"<c>'d'"}, {"n", 3, 2, ""}}, u"S-42"_qs);
    const gate::ExecSqlRequest r = gate::ParseExecSqlRequest(request);
    EXPECT_EQ(r.sessionId, u"S-42"_qs);
    EXPECT_EQ(r.query, u"select '<a>' x, \"Q\" from dual where 1 < 2 & 3"_qs);
    EXPECT_EQ(r.execType, 1);
    EXPECT_EQ(r.queryName, u"Stock001"_qs);
    // The doubled apostrophe and the closing \x01 come through untouched, as the parser undoes the
    // XML escapes but not the SQL quoting.
    EXPECT_EQ(r.queryCondition, u"rownum<=100\x01"
                                "vc_stock_name='O''Brien & 浦发'\x01"_qs);
    EXPECT_EQ(r.queryMode, 2);
    EXPECT_FALSE(r.reduced);
    ASSERT_EQ(r.params.size(), 2u);
    EXPECT_EQ(r.params[0].name, u"p1"_qs);
    EXPECT_EQ(r.params[0].value, u"a&\"b\"<c>'d'"_qs);
    EXPECT_EQ(r.params[1].dataType, 3);
    EXPECT_EQ(r.params[1].paramType, 2);
}

// Older clients send the condition raw, ours escaped: the gate reads both the same way.
TEST(ExecSqlRequest, ConditionsReadTheSameRawAndEscaped)
{
    // Each pair holds the text as sent and the text the gate must read. Numeric references count
    // too, so &#60; is "<" and &#x3E; is ">". The last pair shows the single pass: &amp;lt;
    // becomes &lt; and is not decoded again to "<".
    const std::vector<std::pair<QString, QString>> cases = {
        {u"rownum<=1"_qs, u"rownum<=1"_qs},
        {u"rownum&lt;=1"_qs, u"rownum<=1"_qs},
        {u"vc_currency_no='CNY'"_qs, u"vc_currency_no='CNY'"_qs},
        {u"vc_currency_no=&apos;CNY&apos;"_qs, u"vc_currency_no='CNY'"_qs},
        {u"a&lt;&gt;&apos;ZZZ&apos;\x01"
         "b=&quot;x&quot;"_qs,
         u"a<>'ZZZ'\x01"
         "b=\"x\""_qs},
        {u"name='A&amp;B'"_qs, u"name='A&B'"_qs},
        {u"name='A&B'"_qs, u"name='A&B'"_qs},                // a bare "&" of a raw condition stays
        {u"name='A & B &amp'"_qs, u"name='A & B &amp'"_qs},  // not a reference without its ";"
        {u"x&#60;=1 and y&#x3E;2"_qs, u"x<=1 and y>2"_qs},
        {u"x=&#0;"_qs, u"x=&#0;"_qs},  // no character zero
        {u"&amp;lt;"_qs, u"&lt;"_qs},  // decoded once
    };
    for (const auto& [sent, read] : cases) {
        const QByteArray request = ClientRequest(QString(), 1, u"Currency001"_qs, sent, {}, QString());
        EXPECT_EQ(gate::ParseExecSqlRequest(request).queryCondition, read) << sent.toStdString();
    }
}

TEST(ExecSqlRequest, ReadsTheDataLayersReducedForm)
{
    // In this form the transaction code and the blob flag are attributes of Query, and there is no
    // session id or query name.
    const QByteArray request = "<?xml version=\"1.0\"  standalone=\"yes\"?>\r\n<ExecSQLPackage>\r\n"
                               "<DataParam DataBase=\"\" UserName=\"\" Password=\"\"/>\r\n"
                               "<Query TransactionCode=\"3\" FetchBlob=\"1\">\r\nselect 1 from dual\r\n</Query>\r\n"
                               "<QueryParam Name=\"V0\" DataType=\"16\" ParamType=\"1\" Value=\"5rWm5Y+R\"/>\r\n"
                               "<QueryParam Name=\"V1\" DataType=\"11\" ParamType=\"1\" Value=\"20240305T09:08:07006\"/>\r\n"
                               "</ExecSQLPackage>\r\n";
    const gate::ExecSqlRequest r = gate::ParseExecSqlRequest(request);
    EXPECT_TRUE(r.reduced);
    EXPECT_EQ(r.transactionCode, 3);
    EXPECT_TRUE(r.fetchBlob);
    // The statement stands on a line of its own inside the element, so its line breaks are trimmed
    // before comparing.
    EXPECT_EQ(r.query.trimmed(), u"select 1 from dual"_qs);
    ASSERT_EQ(r.params.size(), 2u);
    EXPECT_EQ(r.params[0].value, u"浦发"_qs);  // base64 of the blob-like types
    const gate::SqlParams bound = gate::BindParams(r);
    // The timestamp is bound as a day number, so it is converted back to compare. It comes out as
    // 09:08:07, without the three digits that follow the seconds in the request.
    EXPECT_EQ(gate::FromDayNumber(bound[1].value.toDouble()), QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7)));
}

TEST(ExecSqlRequest, BindsValuesByTheirDataType)
{
    // The second number of each parameter is its data type, which decides the conversion. "007"
    // stays text and keeps its zeros, " 42" loses its blank and becomes an integer, "True" becomes
    // 1, and an empty integer is bound as null.
    const gate::ExecSqlRequest r = gate::ParseExecSqlRequest(
        ClientRequest(u"x"_qs, 2, {}, {},
                      {{"s", 1, 1, "007"}, {"i", 3, 1, " 42"}, {"f", 6, 1, "2.5"}, {"b", 5, 1, "True"}, {"e", 3, 1, ""}}));
    const gate::SqlParams p = gate::BindParams(r);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].value, QVariant(u"007"_qs));
    EXPECT_EQ(p[1].value, QVariant(qlonglong(42)));
    EXPECT_EQ(p[2].value, QVariant(2.5));
    EXPECT_EQ(p[3].value, QVariant(1));
    EXPECT_TRUE(p[4].value.isNull());
    // Trailing text makes the value an error, so "4x" is not quietly cut down to 4.
    EXPECT_THROW(gate::BindParams(gate::ParseExecSqlRequest(ClientRequest(u"x"_qs, 2, {}, {}, {{"i", 3, 1, "4x"}}))),
                 KwError);
}

TEST(ExecSqlRequest, ReadsGbkText)
{
    const gate::ExecSqlRequest r = gate::ParseExecSqlRequest(ClientRequest(u"select '浦发银行' from dual"_qs, 1));
    EXPECT_EQ(r.query, u"select '浦发银行' from dual"_qs);
}

TEST(ExecSqlRequest, RefusesDocumentTypesAndEntities)
{
    // Three uses of a document type: an entity that names a local file, an external definition,
    // and entities that multiply when expanded. Each must be turned down with the refusal text,
    // whatever the Query element holds.
    const char* refused[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE ExecSQLPackage [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<ExecSQLPackage><Query>&x;</Query></ExecSQLPackage>",
        "<?xml version=\"1.0\"?><!DOCTYPE ExecSQLPackage SYSTEM \"http://127.0.0.1/x.dtd\"><ExecSQLPackage/>",
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
        "<ExecSQLPackage><Query>&b;</Query></ExecSQLPackage>",
    };
    for (const char* doc : refused)
        EXPECT_TRUE(errorOf(doc).startsWith(u"查询请求被拒绝"_qs)) << doc << " -> " << errorOf(doc).toStdString();
    // Without a document type an undeclared entity is an error as well. The shorter prefix accepts
    // either kind of message, since both begin with the same words.
    EXPECT_TRUE(errorOf("<ExecSQLPackage><Query>&nosuch;</Query></ExecSQLPackage>").startsWith(u"查询请求"_qs));
}

TEST(ExecSqlRequest, MalformedRequestsGetAReason)
{
    // Each entry breaks a different rule: empty input, no markup, an unclosed element, a foreign
    // root, a cut-off document, a word where ExecType needs a number, an element nested in Query,
    // a closing tag that does not match, and a data type that is no number.
    const char* malformed[] = {
        "",
        "not xml at all",
        "<vc_session_id>abc",
        "<?xml version=\"1.0\"?><Other/>",
        "<?xml version=\"1.0\"?><ExecSQLPackage><Query>select 1",
        "<?xml version=\"1.0\"?><ExecSQLPackage><ExecType>one</ExecType></ExecSQLPackage>",
        "<?xml version=\"1.0\"?><ExecSQLPackage><Query>a<b/></Query></ExecSQLPackage>",
        "<?xml version=\"1.0\"?><ExecSQLPackage><QueryCondition>x</ExecSQLPackage>",
        "<?xml version=\"1.0\"?><ExecSQLPackage><QueryParam Name=\"a\" DataType=\"x\"/></ExecSQLPackage>",
    };
    for (const char* doc : malformed)
        EXPECT_TRUE(errorOf(doc).startsWith(u"查询请求格式错误"_qs)) << doc << " -> " << errorOf(doc).toStdString();
}

TEST(ExecSqlRequest, StopsAtTheStringBufferEnd)
{
    // The bytes behind the zero would make the document malformed if they were read, so a correct
    // query proves that parsing ends at the first zero byte.
    QByteArray request = ClientRequest(u"select 1 from dual"_qs, 1);
    request.append('\0').append("garbage<<<");
    EXPECT_EQ(gate::ParseExecSqlRequest(request).query, u"select 1 from dual"_qs);
}

}  // namespace
