/*
 * Turns a JSON script into a table of canned service answers, keyed by service name. ParseScript
 * walks the "services" object and gives each entry its delay, its reply and its pushes; Body makes
 * the bytes of replies and pushes alike, handing datasets on to PackDatasets. A fault found on the
 * way throws KwError, so the caller gets the whole table or none of it.
 */
#include "backoffice/core/script.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/common/kwerror.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Datasets as a packed record: [{"name": "", "returnCode": 0,
//   "fields": [{"name": "ErrCode", "type": "I"}, {"name": "ErrMsg", "type": "S", "width": 255},
//              {"name": "en_price", "type": "F", "scale": 3}],
//   "rows": [[0, "成功", 10.5]]}]
QByteArray PackDatasets(const QJsonArray& datasets, const QString& where)
{
    TBiz2Packer packer;
    packer.BeginPack();
    for (qsizetype d = 0; d < datasets.size(); ++d) {
        const QJsonObject ds = datasets.at(d).toObject();
        const QString name = ds.value(QLatin1String("name")).toString();
        // A nameless first dataset is written without this call; later ones make it even with an
        // empty name, as nothing else here parts their fields from those of the dataset before.
        if (d > 0 || !name.isEmpty())
            packer.AddDataset(name);
        packer.SetReturnCode(ds.value(QLatin1String("returnCode")).toInt(0));
        const QJsonArray fields = ds.value(QLatin1String("fields")).toArray();
        // Type letters by column position, for the row length check and the number conversion
        // below.
        QList<char> types;
        for (const QJsonValue& fv : fields) {
            const QJsonObject f = fv.toObject();
            const QString fname = f.value(QLatin1String("name")).toString();
            const QString type = f.value(QLatin1String("type")).toString(QStringLiteral("S"));
            // The length test must stand beside contains(), which looks for substrings and would
            // let "" or "IF" through.
            if (fname.isEmpty() || type.size() != 1 || !QStringLiteral("IFSR").contains(type))
                throw KwError(QStringLiteral("script: %1: a field needs a name and a type I, F, S or R").arg(where));
            const char t = type.at(0).toLatin1();
            packer.AddField(fname, t, f.value(QLatin1String("width")).toInt(t == 'S' ? 255 : 0),
                            quint8(f.value(QLatin1String("scale")).toInt(t == 'F' ? 4 : 0)));
            types.append(t);
        }
        const QJsonArray rows = ds.value(QLatin1String("rows")).toArray();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QJsonArray row = rows.at(r).toArray();
            // Checked before a value is set, so the column index below is valid for both types and
            // the packer's fields.
            if (row.size() != types.size())
                throw KwError(QStringLiteral("script: %1: row %2 has %3 values for %4 fields")
                                  .arg(where)
                                  .arg(r + 1)
                                  .arg(row.size())
                                  .arg(types.size()));
            // Called between rows only: three rows make two calls, one row or none makes no call.
            if (r > 0)
                packer.PostRow();
            for (qsizetype i = 0; i < row.size(); ++i) {
                const QJsonValue v = row.at(i);
                QVariant value;
                if (v.isDouble())
                    value = types[i] == 'I' ? QVariant(qint64(v.toDouble())) : QVariant(v.toDouble());
                else if (v.isString())
                    value = v.toString();
                else if (v.isBool())
                    value = qint64(v.toBool());
                packer.FindField(int(i))->SetValue(value);
            }
        }
    }
    packer.EndPack();
    return packer.GetBytes();
}

// The first key present decides, in the order datasets, hex, text; with none of them the body is
// the encoding of an empty text.
QByteArray Body(const QJsonObject& o, const QString& where)
{
    if (o.contains(QLatin1String("datasets")))
        return PackDatasets(o.value(QLatin1String("datasets")).toArray(), where);
    if (o.contains(QLatin1String("hex"))) {
        const QByteArray hex = o.value(QLatin1String("hex")).toString().toLatin1();
        const QByteArray bytes = QByteArray::fromHex(hex);
        // fromHex skips characters that are not hex digits, so the bytes are turned back and
        // compared. An odd count fails too: "abc" comes back as "0abc".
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
    // An array document gives an empty object() above, so reading "services" before this test does
    // no harm.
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
        // "fail" wins when both keys are there; with neither, the reply stays as ScriptedService
        // sets it up.
        if (s.contains(QLatin1String("fail"))) {
            const QJsonObject f = s.value(QLatin1String("fail")).toObject();
            const int code = f.value(QLatin1String("code")).toInt(0);
            // A code that is missing or not a whole number reads as 0 and is refused here as well.
            if (code == 0)
                throw KwError(QStringLiteral("script: %1: a failure needs a non-zero \"code\"").arg(name));
            entry.reply = ServiceReply::failure(code, f.value(QLatin1String("text")).toString());
        } else if (s.contains(QLatin1String("reply"))) {
            const QJsonObject r = s.value(QLatin1String("reply")).toObject();
            const QString type = r.value(QLatin1String("type")).toString(QStringLiteral("STRING"));
            // Datasets make a CARRAY reply whatever "type" says, even when it is left out and
            // defaults to STRING.
            if (type == QLatin1String("STRING") && !r.contains(QLatin1String("datasets")))
                entry.reply = ServiceReply::string(Body(r, name));
            else if (type == QLatin1String("CARRAY") || r.contains(QLatin1String("datasets")))
                entry.reply = ServiceReply::carray(Body(r, name));
            else
                throw KwError(QStringLiteral("script: %1: unknown reply type \"%2\"").arg(name, type));
        }
        // Pushes keep their script order. Their "type" is required but free text, not the STRING
        // or CARRAY of a reply, and "filter" may be empty.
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
