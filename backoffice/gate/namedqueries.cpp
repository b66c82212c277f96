#include "backoffice/gate/namedqueries.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace gate {

namespace {

const QRegularExpression& slotPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\{([A-Za-z_]\w*)(?::(int|table))?(?:\|([^}]*))?\})"));
    return re;
}

const QRegularExpression& paramPattern()
{
    static const QRegularExpression re(QStringLiteral(R"((?<![:\w]):([A-Za-z_]\w*))"));
    return re;
}

const QRegularExpression& partPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*([A-Za-z_]\w*)\s*(<=|>=|=)\s*(.*?)\s*$)"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

QString unquote(const QString& v)
{
    if (v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\''))
        return v.mid(1, v.size() - 2).replace(u"''"_qs, u"'"_qs);
    return v;
}

}  // namespace

void NamedQueryRegistry::Add(const QString& name, const QString& sqlTemplate)
{
    templates_.insert(name.trimmed().toLower(), sqlTemplate);
}

int NamedQueryRegistry::LoadFolder(const QString& folder)
{
    int count = 0;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList({u"*.sql"_qs}, QDir::Files, QDir::Name)) {
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        Add(info.completeBaseName(), DecodeConfigText(f.readAll()));
        ++count;
    }
    return count;
}

int NamedQueryRegistry::LoadBuiltIn()
{
    return LoadFolder(u":/backoffice/queries"_qs);
}

bool NamedQueryRegistry::Contains(const QString& name) const
{
    return templates_.contains(name.trimmed().toLower());
}

QStringList NamedQueryRegistry::Names() const
{
    QStringList names = templates_.keys();
    names.sort();
    return names;
}

ExpandedQuery NamedQueryRegistry::Expand(const QString& name, const QString& condition,
                                         const std::function<bool(const QString&)>& tableExists) const
{
    const auto it = templates_.constFind(name.trimmed().toLower());
    if (it == templates_.constEnd())
        throw KwError(u"ORA-20001: 查询名["_qs + name + u"]不存在"_qs);
    const QString& tpl = *it;

    QHash<QString, QString> slotKinds;  // lower name -> kind
    for (auto m = slotPattern().globalMatch(tpl); m.hasNext();) {
        const auto hit = m.next();
        slotKinds.insert(hit.captured(1).toLower(), hit.captured(2));
    }
    QString withoutSlots = tpl;
    withoutSlots.replace(slotPattern(), QString());
    QHash<QString, QString> paramNames;  // lower -> as written
    for (auto m = paramPattern().globalMatch(withoutSlots); m.hasNext();) {
        const auto hit = m.next();
        paramNames.insert(hit.captured(1).toLower(), hit.captured(1));
    }

    ExpandedQuery out;
    QHash<QString, QString> slotValues;
    QString conditions;
    for (const QString& rawPart : condition.split(QChar(0x01))) {
        const QString part = rawPart.trimmed();
        if (part.isEmpty())
            continue;
        const auto m = partPattern().match(part);
        if (m.hasMatch()) {
            const QString key = m.captured(1).toLower();
            const QString op = m.captured(2);
            const bool window = (key == u"rownum" && op == u"<=") || (key == u"rn" && op == u">=");
            if (slotKinds.contains(key) && (op == u"=" || window)) {
                slotValues.insert(key, m.captured(3));
                continue;
            }
            if (op == u"=" && paramNames.contains(key)) {
                const QString value = unquote(m.captured(3));
                bool replaced = false;
                for (SqlParam& p : out.params)
                    if (p.name.compare(key, Qt::CaseInsensitive) == 0) {
                        p.value = value;
                        replaced = true;
                    }
                if (!replaced)
                    out.params.push_back(SqlParam{paramNames.value(key), value, 1});
                continue;
            }
        }
        if (!slotKinds.contains(u"conditions"_qs))
            throw KwError(u"ORA-20002: 查询名["_qs + name + u"]不接受条件: "_qs + part);
        conditions += u" and ("_qs + part + u")"_qs;
    }
    if (!conditions.isEmpty())
        slotValues.insert(u"conditions"_qs, conditions);

    QString sql;
    qsizetype last = 0;
    for (auto m = slotPattern().globalMatch(tpl); m.hasNext();) {
        const auto hit = m.next();
        sql += QStringView(tpl).sliced(last, hit.capturedStart() - last);
        last = hit.capturedEnd();
        const QString key = hit.captured(1).toLower();
        const QString kind = hit.captured(2);
        QString value = slotValues.contains(key) ? slotValues.value(key).trimmed() : hit.captured(3);
        if (kind == u"int") {
            bool ok = false;
            value.toLongLong(&ok);
            if (!ok)
                throw KwError(u"ORA-01722: invalid number ("_qs + hit.captured(1) + u"="_qs + value + u")"_qs);
        } else if (kind == u"table") {
            static const QRegularExpression ident(QStringLiteral(R"(^[A-Za-z_][\w$#]*$)"));
            if (!ident.match(value).hasMatch() || !tableExists || !tableExists(value))
                throw KwError(u"ORA-00942: table or view does not exist ("_qs + value + u")"_qs);
        }
        sql += value;
    }
    sql += QStringView(tpl).sliced(last);
    out.sql = sql;
    return out;
}

}  // namespace gate
