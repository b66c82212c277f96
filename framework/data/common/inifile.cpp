#include "framework/data/common/inifile.h"

#include "framework/data/common/gbktext.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

IniFile::IniFile(QString path) : path_(std::move(path)) { reload(); }

void IniFile::reload()
{
    sections_.clear();
    gbk_ = false;
    QFile f(path_);
    if (path_.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString probe = utf8.decode(bytes);  // the decode runs only when converted
    Q_UNUSED(probe);
    gbk_ = utf8.hasError();
    parse(DecodeConfigText(bytes));
}

void IniFile::parse(const QString& text)
{
    sections_.clear();
    Section* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
            continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            current = &section(t.mid(1, t.size() - 2).trimmed());
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || !current)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        const QString value = line.mid(eq + 1).trimmed();
        bool replaced = false;
        for (Entry& e : current->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
                // The Windows reader takes the first of duplicate keys.
                replaced = true;
                break;
            }
        if (!replaced)
            current->entries.push_back({key, value});
    }
}

QString IniFile::text() const
{
    QString out;
    for (const Section& s : sections_) {
        out += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        for (const Entry& e : s.entries)
            out += e.key + QLatin1Char('=') + e.value + QLatin1String("\r\n");
        out += QLatin1String("\r\n");
    }
    return out;
}

bool IniFile::save() const
{
    if (path_.isEmpty())
        return false;
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QString t = text();
    f.write(gbk_ ? GbkEncode(t) : t.toUtf8());
    return f.commit();
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : sections_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    return const_cast<Section*>(static_cast<const IniFile*>(this)->findSection(name));
}

IniFile::Section& IniFile::section(const QString& name)
{
    if (Section* s = findSection(name))
        return *s;
    sections_.push_back({name, {}});
    return sections_.back();
}

bool IniFile::hasSection(const QString& section) const { return findSection(section) != nullptr; }

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return false;
    for (const Entry& e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section& s : sections_)
        out << s.name;
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            out << e.key;
    return out;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
    return def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    const QString v = readString(section, key);
    const int n = v.toInt(&ok);
    return ok ? n : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    const QString v = readString(section, key).trimmed();
    if (v.isEmpty())
        return def;
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n != 0 : def;
}

void IniFile::writeString(const QString& sectionName, const QString& key, const QString& value)
{
    Section& s = section(sectionName);
    for (Entry& e : s.entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    s.entries.push_back({key, value});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseKey(const QString& sectionName, const QString& key)
{
    if (Section* s = findSection(sectionName))
        std::erase_if(s->entries, [&](const Entry& e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
}

void IniFile::eraseSection(const QString& name)
{
    std::erase_if(sections_, [&](const Section& s) { return s.name.compare(name, Qt::CaseInsensitive) == 0; });
}
