/*
 * Fills the bookmarks of a word-processor template from one dataset row, and strips characters a
 * file name cannot hold. The configuration is decoded before the template is opened, so an
 * unreadable one ends the call with no output written. Unmatched names are gathered and logged
 * while the rest is still filled. A KwError from opening, filling or saving becomes Error and a
 * false result.
 */
#include "orders/posttrade/dottemplate.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/worddocument.h"

#include <QFile>

namespace orders {

bool FillDotTemplateFromDataSet(const QString& TemplateFile, const QString& ConfigFile, const QString& OutputFile,
                                QString& Error, TKwDataSet& DataSet)
{
    Error.clear();
    QFile config(ConfigFile);
    if (!config.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("无法读取模板配置文件") + ConfigFile;
        return false;
    }
    const QString items = DecodeConfigText(config.readAll());
    try {
        TWordDocument doc;
        doc.Open(TemplateFile);
        QStringList missing;
        for (QString line : items.split(QLatin1Char('\n'))) {
            line = line.trimmed();
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // Position 0 means an empty bookmark name and -1 no "=" at all; both are skipped, like
            // blank lines and ";" remarks. Only the first "=" splits: " A = b=c " gives bookmark
            // "A" and field "b=c".
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || eq <= 0)
                continue;
            const QString bookmark = line.left(eq).trimmed(), field = line.mid(eq + 1).trimmed();
            TKwField* f = DataSet.FindField(field);
            if (!f) {
                missing << field;
                continue;
            }
            if (!doc.SetText(bookmark, f->AsString()))
                missing << bookmark;
        }
        if (!missing.isEmpty())
            WriteDebugLog(QStringLiteral("模板") + TemplateFile + QStringLiteral("中未找到书签或字段：") +
                          missing.join(QLatin1Char(',')));
        doc.SaveAs(OutputFile);
    } catch (const KwError& e) {
        Error = e.message();
        return false;
    }
    return true;
}

QString StripFileNameChars(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (const QChar c : Text)
        if (!QStringLiteral("\\/:*?\"><|").contains(c))
            out += c;
    return out;
}

}  // namespace orders
