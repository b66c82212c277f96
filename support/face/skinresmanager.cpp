/*
 * Reads the skin description, loads the PNG pictures it names and answers lookups by key. Loading
 * decodes the text, walks the children of the root element and stores a picture with its full file
 * name under its id. A problem ends the load with a KwError whose text names the file concerned.
 * Lookups only read the stored map, so a skin has to be loaded before they can find anything.
 */
#include "support/face/skinresmanager.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Where the error texts send the user for a complete client.
const char* const kDownloadSite = "http://download.tarn.local";

// Begins with the words for "does not exist", so the caller puts the kind of file and its path
// directly in front to form one sentence.
QString downloadRequest()
{
    return QStringLiteral("不存在，请到%1下载最新的客户端!").arg(QLatin1String(kDownloadSite));
}

// A description that declares a Chinese code page is read in it, even where its bytes
// happen to form valid UTF-8; anything else is UTF-8 with the GBK fallback.
QString decodeDescription(const QByteArray& bytes)
{
    static const QRegularExpression declared(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"'](gbk|gb2312|gb18030|cp936)[\"']"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 turns each byte into one character, so the declaration can be searched before the
    // encoding is known. It must lie within the first 200 bytes to be noticed.
    if (declared.match(QString::fromLatin1(bytes.left(200))).hasMatch())
        return GbkDecode(bytes);
    return DecodeConfigText(bytes);
}

}  // namespace

QString TSkinResManager::DefaultSkinFile()
{
    return ProgramFile(QStringLiteral("skin\\skin.xml"));
}

void TSkinResManager::LoadSkinFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw KwError(QStringLiteral("配置文件") + path + downloadRequest());
    const QString text = decodeDescription(file.readAll());
    file.close();

    // Picture paths are relative to the description's folder and simply joined to it.
    const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');

    QXmlStreamReader xml(text);
    // The root's name is not checked. An empty root such as "<skin/>" is accepted and adds no
    // entries.
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("png")) {
                xml.skipCurrentElement();
                continue;
            }
            const QByteArray key = xml.attributes().value(QLatin1String("id")).toUtf8();
            const QString picturePath = folder +
                                        NormalizeWindowsPath(xml.attributes().value(QLatin1String("path")).toString());
            // Moves past the element's end, so the attributes have to be taken out before this.
            // Without the skip the outer loop would descend into the element instead of going on
            // to its sibling.
            xml.skipCurrentElement();
            if (!QFileInfo(picturePath).isFile())
                throw KwError(QStringLiteral("皮肤文件") + picturePath + downloadRequest());
            // A repeated key is dropped before its picture is decoded, so a later duplicate needs
            // an existing file but not a readable PNG.
            if (entries_.count(key))
                continue;
            auto picture = std::make_unique<QImage>();
            if (!picture->load(picturePath, "PNG"))
                throw KwError(
                    QStringLiteral("皮肤文件") + picturePath +
                    QStringLiteral("不是有效的PNG图片，请到%1下载最新的客户端!").arg(QLatin1String(kDownloadSite)));
            entries_.emplace(key, Entry{picturePath, std::move(picture)});
        }
    }
    // The loops stop in the same way at the end of the root and at a syntax error, and only this
    // check tells them apart. Pictures met before the error have been loaded by then, so a missing
    // picture there is reported first.
    if (xml.hasError())
        throw KwError(QStringLiteral("配置文件") + path + QStringLiteral("格式错误(第%1行): ").arg(xml.lineNumber()) +
                      xml.errorString());
}

// The pointer leads to the stored picture itself, not to a copy, so a change made through it is
// seen by later callers with the same key.
QImage* TSkinResManager::GetPicture(const QByteArray& key) const
{
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second.picture.get();
}

bool TSkinResManager::GetFileName(const QByteArray& key, QString& path) const
{
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return false;
    path = it->second.fileName;
    return true;
}
