#include "backoffice/gate/execsqlrequest.h"

#include "backoffice/gate/dialectfunctions.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <QDateTime>
#include <QXmlStreamReader>

#include <utility>

namespace gate {

namespace {

[[noreturn]] void bad(const QString& why)
{
    throw KwError(u"查询请求格式错误: "_qs + why);
}

int toInt(const QString& s, const char* what)
{
    if (s.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (!ok)
        bad(QString::fromLatin1(what) + u" \""_qs + s + u"\""_qs);
    return v;
}

// Older clients send the condition unescaped, so it may hold "<" and "&" ("rownum<=100"):
// it is cut out before the XML reader sees the document.
QString cutRawElement(QString& doc, const QString& tag, bool* present)
{
    const QString open = u"<"_qs + tag + u">"_qs;
    const QString close = u"</"_qs + tag + u">"_qs;
    const qsizetype a = doc.indexOf(open);
    *present = false;
    if (a < 0)
        return {};
    const qsizetype b = doc.lastIndexOf(close);
    if (b < a + open.size())
        bad(tag + u" 元素没有结束"_qs);
    *present = true;
    const QString raw = doc.mid(a + open.size(), b - a - open.size());
    doc.replace(a, b + close.size() - a, u"<"_qs + tag + u"/>"_qs);
    return raw;
}

// Ours escapes it like every other text. A reference to one of the five predefined entities or
// a character reference reads as its character; any other "&" stays as it came, so both forms
// read the same. (A raw condition would have to spell "&lt;" literally to be misread.)
QString readCondition(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    static const std::pair<QLatin1StringView, QChar> named[] = {
        {QLatin1StringView("&lt;"), QLatin1Char('<')},   {QLatin1StringView("&gt;"), QLatin1Char('>')},
        {QLatin1StringView("&amp;"), QLatin1Char('&')},  {QLatin1StringView("&apos;"), QLatin1Char('\'')},
        {QLatin1StringView("&quot;"), QLatin1Char('"')},
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != QLatin1Char('&')) {
            out += text[i++];
            continue;
        }
        const QStringView rest = QStringView(text).sliced(i);
        bool done = false;
        for (const auto& [entity, ch] : named)
            if (rest.startsWith(entity)) {
                out += ch;
                i += entity.size();
                done = true;
                break;
            }
        if (!done && rest.startsWith(u"&#")) {
            const qsizetype semi = rest.indexOf(QLatin1Char(';'));
            if (semi > 2 && semi <= 10) {
                const QStringView digits = rest.sliced(2, semi - 2);
                bool ok = false;
                const uint code = digits.startsWith(u'x') || digits.startsWith(u'X') ? digits.sliced(1).toUInt(&ok, 16)
                                                                                     : digits.toUInt(&ok, 10);
                if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                    out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
                    i += semi + 1;
                    done = true;
                }
            }
        }
        if (!done)
            out += text[i++];
    }
    return out;
}

}  // namespace

ExecSqlRequest ParseExecSqlRequest(QByteArrayView request)
{
    const qsizetype zero = request.indexOf('\0');
    if (zero >= 0)
        request = request.first(zero);
    QString doc = GbkDecode(request);
    ExecSqlRequest out;

    qsizetype start = 0;
    while (start < doc.size() && doc[start].isSpace())
        ++start;
    static const QString sessionOpen = QStringLiteral("<vc_session_id>");
    static const QString sessionClose = QStringLiteral("</vc_session_id>");
    if (QStringView(doc).sliced(start).startsWith(sessionOpen)) {
        const qsizetype close = doc.indexOf(sessionClose, start);
        if (close < 0)
            bad(u"vc_session_id 元素没有结束"_qs);
        out.sessionId = doc.mid(start + sessionOpen.size(), close - start - sessionOpen.size()).trimmed();
        doc.remove(0, close + sessionClose.size());
    }
    bool hasCondition = false;
    out.queryCondition = readCondition(cutRawElement(doc, u"QueryCondition"_qs, &hasCondition));

    QXmlStreamReader xml(doc);
    bool root = false, hasExecType = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            throw KwError(u"查询请求被拒绝: 不接受DTD和实体声明"_qs);
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (!root) {
            if (name != u"ExecSQLPackage")
                bad(u"根元素应为 ExecSQLPackage"_qs);
            root = true;
            continue;
        }
        const auto attrs = xml.attributes();
        if (name == u"Query") {
            out.transactionCode = toInt(attrs.value(QLatin1String("TransactionCode")).toString(), "TransactionCode");
            out.fetchBlob = attrs.value(QLatin1String("FetchBlob")) == u"1";
            out.query = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else if (name == u"ExecType") {
            out.execType = toInt(xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement), "ExecType");
            hasExecType = true;
        } else if (name == u"QueryName") {
            out.queryName = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
        } else if (name == u"QueryMode") {
            out.queryMode = toInt(xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement), "QueryMode");
        } else if (name == u"ConnectNo") {
            out.connectNo = toInt(xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement), "ConnectNo");
        } else if (name == u"QueryParam") {
            QueryParamElement p;
            p.name = attrs.value(QLatin1String("Name")).toString();
            p.dataType = toInt(attrs.value(QLatin1String("DataType")).toString(), "DataType");
            p.paramType = toInt(attrs.value(QLatin1String("ParamType")).toString(), "ParamType");
            p.value = attrs.value(QLatin1String("Value")).toString();
            out.params.push_back(p);
        }
    }
    if (xml.hasError())
        bad(xml.errorString() + u" (第"_qs + QString::number(xml.lineNumber()) + u"行第"_qs +
            QString::number(xml.columnNumber()) + u"列)"_qs);
    if (!root)
        bad(u"缺少 ExecSQLPackage 元素"_qs);
    out.reduced = !hasExecType;
    if (out.reduced) {
        for (QueryParamElement& p : out.params)
            if (p.dataType >= 15 && p.dataType <= 31)
                p.value = QString::fromUtf8(QByteArray::fromBase64(p.value.toLatin1()));
    }
    Q_UNUSED(hasCondition);
    return out;
}

namespace {

// Date texts of both request forms: "yyyymmddThh:nn:sszzz", "yyyymmdd hh:nn:ss",
// "yyyy-mm-dd hh:nn:ss" and the date alone.
QVariant dateValue(const QString& s)
{
    QString digits;
    for (QChar c : s)
        if (c.isDigit())
            digits += c;
    if (digits.size() < 8)
        throw KwError(u"ORA-01861: literal does not match format string"_qs);
    const QDate d(digits.mid(0, 4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
    const QTime t(digits.mid(8, 2).toInt(), digits.mid(10, 2).toInt(), digits.mid(12, 2).toInt());
    if (!d.isValid() || !t.isValid())
        throw KwError(u"ORA-01843: not a valid month"_qs);
    return DayNumber(QDateTime(d, t));
}

}  // namespace

SqlParams BindParams(const ExecSqlRequest& request)
{
    SqlParams out;
    for (const QueryParamElement& p : request.params) {
        SqlParam b;
        b.name = p.name;
        b.paramType = p.paramType;
        const QString v = p.value.trimmed();
        if (p.value.isEmpty()) {
            out.push_back(b);
            continue;
        }
        bool ok = true;
        switch (p.dataType) {
        case 2:
        case 3:
        case 4:
        case 12:
        case 14:
        case 25:
            b.value = v.toLongLong(&ok);
            break;
        case 5:
            b.value = (v.compare(u"true", Qt::CaseInsensitive) == 0 || v == u"1") ? 1 : 0;
            break;
        case 6:
        case 7:
        case 8:
        case 37:
            b.value = v.toDouble(&ok);
            break;
        case 9:
        case 10:
        case 11:
        case 36:
            b.value = dateValue(v);
            break;
        default:
            b.value = p.value;
        }
        if (!ok)
            throw KwError(u"ORA-01722: invalid number ("_qs + p.name + u")"_qs);
        out.push_back(b);
    }
    return out;
}

}  // namespace gate
