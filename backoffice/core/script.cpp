#include "backoffice/core/script.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray Body(const QJsonObject& o, const QString& where)
{
    if (o.contains(QLatin1String("hex"))) {
        const QByteArray hex = o.value(QLatin1String("hex")).toString().toLatin1();
        const QByteArray bytes = QByteArray::fromHex(hex);
        if (bytes.toHex() != hex.toLower())
            throw KwError(QStringLiteral("script: %1: \"hex\" is not hexadecimal").arg(where));
        return bytes;
    }
    return GbkEncode(o.value(QLatin1String("text")).toString());
}

}  // namespace

QHash<QString, ScriptedService> ParseScript(const QByteArray& json)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        throw KwError(QStringLiteral("script: %1 at offset %2").arg(err.errorString()).arg(err.offset));
    const QJsonObject services = doc.object().value(QLatin1String("services")).toObject();
    if (!doc.isObject() || !doc.object().contains(QLatin1String("services")))
        throw KwError(QStringLiteral("script: no \"services\" object"));
    QHash<QString, ScriptedService> out;
    for (auto it = services.begin(); it != services.end(); ++it) {
        const QString name = it.key();
        if (name.isEmpty() || !it.value().isObject())
            throw KwError(QStringLiteral("script: service \"%1\" is not an object").arg(name));
        const QJsonObject s = it.value().toObject();
        ScriptedService entry;
        entry.delayMs = s.value(QLatin1String("delayMs")).toInt(0);
        if (entry.delayMs < 0)
            throw KwError(QStringLiteral("script: %1: negative delay").arg(name));
        if (s.contains(QLatin1String("fail"))) {
            const QJsonObject f = s.value(QLatin1String("fail")).toObject();
            const int code = f.value(QLatin1String("code")).toInt(0);
            if (code == 0)
                throw KwError(QStringLiteral("script: %1: a failure needs a non-zero \"code\"").arg(name));
            entry.reply = ServiceReply::failure(code, f.value(QLatin1String("text")).toString());
        } else if (s.contains(QLatin1String("reply"))) {
            const QJsonObject r = s.value(QLatin1String("reply")).toObject();
            const QString type = r.value(QLatin1String("type")).toString(QStringLiteral("STRING"));
            if (type == QLatin1String("STRING"))
                entry.reply = ServiceReply::string(Body(r, name));
            else if (type == QLatin1String("CARRAY"))
                entry.reply = ServiceReply::carray(Body(r, name));
            else
                throw KwError(QStringLiteral("script: %1: unknown reply type \"%2\"").arg(name, type));
        }
        for (const QJsonValue& v : s.value(QLatin1String("pushes")).toArray()) {
            const QJsonObject p = v.toObject();
            ScriptedPush push;
            push.type = p.value(QLatin1String("type")).toString();
            push.filter = p.value(QLatin1String("filter")).toString();
            if (push.type.isEmpty())
                throw KwError(QStringLiteral("script: %1: a push needs a \"type\"").arg(name));
            push.body = Body(p, name);
            entry.pushes.append(push);
        }
        out.insert(name, entry);
    }
    return out;
}
