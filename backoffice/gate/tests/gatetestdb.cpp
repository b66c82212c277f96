/*
 * Supplies gate tests with a seeded in-memory database and with request bytes to send. TestDb
 * prepares the schema, registers the dialect functions on its own clock and then pins the dates
 * through exec. Its exec and rows report a database error as a non-fatal test failure, so the test
 * runs on. ClientRequest needs no database and only builds text.
 */
#include "backoffice/gate/tests/gatetestdb.h"

#include "backoffice/core/schema.h"
#include "framework/data/common/gbktext.h"

#include <gtest/gtest.h>

namespace gatetest {

// The old calendar rows go first, then the recursion writes one row per day up to and including
// 2026-12-31. Saturdays and Sundays get '0', as 20260103 does, and weekdays '1', public holidays
// included. TMarketTradeDay copies TTradeDate and so must be filled after it.
TestDb::TestDb()
{
    clock.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 8, 7)); };
    PrepareDatabase(db_, QStringLiteral("demo"), true);
    gate::RegisterDialectFunctions(db_, &clock);
    // Fixed business date and a calendar of 2026 whatever day the tests run.
    exec(QStringLiteral(
        "update tsysteminfo set l_init_date = 20260305; update tfundinfo set l_business_date = 20260305;"
        "delete from TTradeDate; delete from TMarketTradeDay;"
        "with recursive d(day) as (select '2026-01-01' union all select date(day, '+1 day') from d where day < '2026-12-31')"
        " insert into TTradeDate select cast(strftime('%Y%m%d', day) as integer),"
        " case when strftime('%w', day) in ('0', '6') then '0' else '1' end from d;"
        "insert into TMarketTradeDay select '00', l_date, c_trade_date from TTradeDate;"));
}

void TestDb::exec(const QString& sql)
{
    try {
        db_.exec(sql);
    } catch (const DatabaseError& e) {
        ADD_FAILURE() << e.what() << "\n" << sql.left(300).toStdString();
    }
}

// After an error the rows read so far are returned, so a short result may come with a reported
// failure.
std::vector<QStringList> TestDb::rows(const QString& sql)
{
    std::vector<QStringList> out;
    try {
        Statement st = db_.prepare(sql);
        while (st.step()) {
            QStringList row;
            for (int i = 0; i < st.columnCount(); ++i)
                row << (st.isNull(i) ? QStringLiteral("<null>") : st.text(i));
            out.push_back(row);
        }
    } catch (const DatabaseError& e) {
        ADD_FAILURE() << e.what() << "\n" << sql.toStdString();
    }
    return out;
}

// Only the SQL and the parameters' names and values are escaped. queryName, condition and
// sessionId go in as given, so markup characters in them must already be escaped.
QByteArray ClientRequest(const QString& sql, int execType, const QString& queryName, const QString& condition,
                         const std::vector<RequestParam>& params, const QString& sessionId)
{
    auto escapeQuery = [](const QString& s) {
        QString out;
        for (QChar c : s) {
            switch (c.unicode()) {
            case '"':
                out += u"&quot;"_qs;
                break;
            case '&':
                out += u"&amp;"_qs;
                break;
            case '\'':
                out += u"&apos;"_qs;
                break;
            case '<':
                out += u"&lt;"_qs;
                break;
            case '>':
                out += u"&gt;"_qs;
                break;
            default:
                out += c;
            }
        }
        return out;
    };
    auto escapeAttr = [](QString s) {
        // The ampersand must be replaced first: "<" becomes "&lt;", which a later ampersand step
        // would turn into "&amp;lt;".
        return s.replace(u"&"_qs, u"&amp;"_qs)
            .replace(u"\""_qs, u"&quot;"_qs)
            .replace(u"'"_qs, u"&apos;"_qs)
            .replace(u">"_qs, u"&gt;"_qs)
            .replace(u"<"_qs, u"&lt;"_qs);
    };
    QString doc;
    // The session tag stands before the XML declaration, outside the package element.
    if (!sessionId.isEmpty())
        doc += u"<vc_session_id>"_qs + sessionId + u"</vc_session_id>"_qs;
    doc += u"<?xml version=\"1.0\"  standalone=\"yes\"?><ExecSQLPackage>"
           "<DataParam DataBase=\"\" UserName=\"\" Password=\"\"/>"
           "<Query TransactionCode=\"0\">"_qs +
           escapeQuery(sql) + u"</Query><ExecType>"_qs + QString::number(execType) + u"</ExecType><QueryName>"_qs +
           queryName + u"</QueryName><QueryMode>2</QueryMode><QueryCondition>"_qs + condition +
           u"</QueryCondition><ConnectNo>0</ConnectNo>"_qs;
    // asprintf reads %s as UTF-8, hence the conversion; the temporary byte arrays live until the
    // call is done.
    for (const RequestParam& p : params)
        doc += QString::asprintf("<QueryParam Name=\"%s\" DataType=\"%d\" ParamType=\"%d\" Value=\"%s\"/>",
                                 escapeAttr(QString::fromUtf8(p.name)).toUtf8().constData(), p.dataType, p.paramType,
                                 escapeAttr(QString::fromUtf8(p.value)).toUtf8().constData());
    doc += u"</ExecSQLPackage>"_qs;
    return GbkEncode(doc);
}

}  // namespace gatetest
