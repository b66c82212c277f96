#pragma once
// INI files as the Windows profile calls read and write them: sections and keys compared
// without case, keys and values kept verbatim (Chinese keys, no escaping), order kept.
// Read as UTF-8, falling back to GBK; written back in the encoding the file had.

#include <QString>
#include <QStringList>

#include <QHash>

#include <utility>
#include <vector>

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(QString path);

    // Re-reads the file; a missing file is an empty one.
    void reload();
    // Writes the file; returns false when it cannot be written.
    bool save() const;
    const QString& path() const { return path_; }

    // Parses text directly (no file behind it).
    void parse(const QString& text);
    QString text() const;

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // Every key with its value, in file order: one pass for a reader of all of them.
    std::vector<std::pair<QString, QString>> entries(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    int readInteger(const QString& section, const QString& key, int def = 0) const;
    // "1"/"0" as the Windows profile reader, plus "true"/"false".
    bool readBool(const QString& section, const QString& key, bool def = false) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void eraseKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    void reindex();
    // A name compared and hashed without case, sharing the name's text (no folded copy).
    struct NameKey {
        QString name;
        bool operator==(const NameKey& o) const { return name.compare(o.name, Qt::CaseInsensitive) == 0; }
        static size_t hash(const QString& name, size_t seed) noexcept;
        friend size_t qHash(const NameKey& k, size_t seed = 0) noexcept { return hash(k.name, seed); }
    };
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    Section& section(const QString& name);

    QString path_;
    std::vector<Section> sections_;
    // section name -> position in sections_; a file of 200,000 sections is read in one pass
    QHash<NameKey, size_t> index_;
    // The form the file came in, kept when it is written back.
    enum class Form { Utf8, Gbk, Utf16LE, Utf16BE } form_ = Form::Utf8;
};
