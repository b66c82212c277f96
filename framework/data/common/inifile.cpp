/*
 * Keeps an INI file in memory as a list of sections, each a list of key and value pairs, and finds
 * sections through a hash from name to list position. Loading notes the file's encoding, decodes
 * it and parses the text; saving builds the text anew and encodes it in the noted form. Reads and
 * writes touch memory only, so a change reaches the disk when save() is called. Code that moves or
 * adds sections must keep the hash in step with the list.
 */
#include "framework/data/common/inifile.h"

#include "framework/data/common/gbktext.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

// Must agree with NameKey's operator==: names equal without case need equal hashes, or a lookup
// misses a section that is there.
size_t IniFile::NameKey::hash(const QString& name, size_t seed) noexcept
{
    // Folded by code point, as QString::compare without case folds.
    size_t h = seed;
    const QChar* p = name.constData();
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i].unicode();
        if (c < 0x80) {
            c = (c >= 'A' && c <= 'Z') ? c + 32 : c;
        } else {
            // A surrogate pair is folded as one character, since its halves have no case of their
            // own; the low half is then skipped.
            if (p[i].isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(p[i], p[i + 1]);
                ++i;
            }
            c = QChar::toCaseFolded(c);
        }
        h = (h ^ c) * 0x100000001b3ULL;
    }
    return h;
}

IniFile::IniFile(QString path) : path_(std::move(path))
{
    reload();
}

// State is cleared before the file is opened, so a missing file leaves no sections and would be
// saved as UTF-8.
void IniFile::reload()
{
    sections_.clear();
    index_.clear();
    form_ = Form::Utf8;
    QFile f(path_);
    if (path_.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xFF\xFE")) {
        form_ = Form::Utf16LE;
    } else if (bytes.startsWith("\xFE\xFF")) {
        form_ = Form::Utf16BE;
    } else {
        // Without a UTF-16 mark the encoding is found by trial: bytes that fail to decode as UTF-8
        // are taken as GBK. Pure ASCII counts as UTF-8.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString probe = utf8.decode(bytes);  // the decode runs only when converted
        Q_UNUSED(probe);
        form_ = utf8.hasError() ? Form::Gbk : Form::Utf8;
    }
    parse(DecodeConfigText(bytes));
}

void IniFile::parse(const QString& text)
{
    sections_.clear();
    index_.clear();
    Section* current = nullptr;
    // A section's keys are few and compared in turn; a long one gets a set of folded keys, so
    // neither many sections nor many keys cost a scan per line.
    constexpr size_t kScanKeys = 16;
    QSet<NameKey> taken;
    const QStringView all(text);
    // A header line holds at least one bracket, so this count is an upper bound on the sections
    // and the list never regrows while parsing.
    const qsizetype brackets = all.count(QLatin1Char('['));
    index_.reserve(brackets);
    sections_.reserve(size_t(brackets));
    qsizetype from = 0;
    // Text without a final newline still gives its last line: end becomes the size, and from then
    // passes it and stops the loop.
    while (from <= all.size()) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = all.size();
        QStringView line = all.mid(from, end - from);
        from = end + 1;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
            continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            const NameKey name{t.mid(1, t.size() - 2).trimmed().toString()};
            // A repeated header reopens the first section of that name, so later keys join it
            // instead of forming a second section.
            const auto it = index_.constFind(name);
            if (it != index_.constEnd()) {
                current = &sections_[it.value()];
            } else {
                index_.insert(name, sections_.size());
                sections_.push_back({name.name, {}});
                current = &sections_.back();
            }
            // The set belongs to the section just left. A reopened section that is already long
            // refills it at once.
            taken.clear();
            if (current->entries.size() >= kScanKeys)
                for (const Entry& e : current->entries)
                    taken.insert({e.key});
            continue;
        }
        // Only the first equals sign splits: "a=b=c" gives key "a" and value "b=c". Lines without
        // one, or ahead of the first header, are not kept, so text() does not write them.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || !current)
            continue;
        const QStringView key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        // The Windows reader takes the first of duplicate keys.
        if (current->entries.size() < kScanKeys) {
            bool seen = false;
            for (const Entry& e : current->entries)
                seen = seen || key.compare(e.key, Qt::CaseInsensitive) == 0;
            if (seen)
                continue;
        } else {
            // Reached first with the 17th candidate key: the set is filled from the 16 stored
            // ones, then grows along with the entries.
            if (taken.isEmpty())
                for (const Entry& e : current->entries)
                    taken.insert({e.key});
            if (taken.contains({key.toString()}))
                continue;
            taken.insert({key.toString()});
        }
        current->entries.push_back({key.toString(), line.mid(eq + 1).trimmed().toString()});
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
    // The old file stays until commit() replaces it. A failed write makes commit() return false,
    // so the single writes need no check.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QString t = text();
    switch (form_) {
    case Form::Utf8:
        f.write(t.toUtf8());
        break;
    case Form::Gbk:
        f.write(GbkEncode(t));
        break;
    case Form::Utf16LE:
    case Form::Utf16BE: {
        QStringEncoder utf16(form_ == Form::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        // The encoder adds no byte-order mark by default, so it is put in front here; reload()
        // needs it to recognise UTF-16.
        f.write(QByteArray(form_ == Form::Utf16LE ? "\xFF\xFE" : "\xFE\xFF", 2) + QByteArray(utf16.encode(t)));
        break;
    }
    }
    return f.commit();
}

// The pointer leads into sections_ and holds only until sections are added, erased or parsed
// again.
const IniFile::Section* IniFile::findSection(const QString& name) const
{
    const auto it = index_.constFind({name});
    return it == index_.constEnd() ? nullptr : &sections_[it.value()];
}

void IniFile::reindex()
{
    index_.clear();
    for (size_t i = 0; i < sections_.size(); ++i)
        index_.insert({sections_[i].name}, i);
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    return const_cast<Section*>(static_cast<const IniFile*>(this)->findSection(name));
}

IniFile::Section& IniFile::section(const QString& name)
{
    if (Section* s = findSection(name))
        return *s;
    // The size before the push is the new section's position, so the index entry goes in first.
    index_.insert({name}, sections_.size());
    sections_.push_back({name, {}});
    return sections_.back();
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) != nullptr;
}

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

std::vector<std::pair<QString, QString>> IniFile::entries(const QString& section) const
{
    std::vector<std::pair<QString, QString>> out;
    if (const Section* s = findSection(section)) {
        out.reserve(s->entries.size());
        for (const Entry& e : s->entries)
            out.emplace_back(e.key, e.value);
    }
    return out;
}

// The default stands for an absent key only; a key with an empty value returns the empty text.
QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
    return def;
}

// Empty, non-decimal or out-of-range text gives the default: "12x" does, "007" reads as 7.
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
    // Any non-zero number is true, so "2" is; other words such as "yes" give the default.
    const int n = v.toInt(&ok);
    return ok ? n != 0 : def;
}

// Creates the section if needed. An existing key keeps its spelling and place; a new one goes
// last.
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

// Looks the section up without creating it, and leaves it in place even when its last key goes.
void IniFile::eraseKey(const QString& sectionName, const QString& key)
{
    if (Section* s = findSection(sectionName))
        std::erase_if(s->entries, [&](const Entry& e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
}

void IniFile::eraseSection(const QString& name)
{
    std::erase_if(sections_, [&](const Section& s) { return s.name.compare(name, Qt::CaseInsensitive) == 0; });
    // Erasing shifts later sections down: with A, B, C at 0, 1, 2, removing B puts C at 1 while
    // the index still says 2.
    reindex();
}
