#pragma once
// The skin: skin keys ("png.common.border.topleft") mapped to PNG pictures, read from the
// skin description "skin/skin.xml" beside the program. The manager owns every picture;
// callers borrow them for the life of the manager.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <map>
#include <memory>

class TSkinResManager {
public:
    TSkinResManager() = default;
    ~TSkinResManager() = default;
    TSkinResManager(const TSkinResManager&) = delete;
    TSkinResManager& operator=(const TSkinResManager&) = delete;

    // Loads every "png" child of the description's root at once; raises KwError for a
    // missing description, a missing picture file or a file that is no PNG picture.
    void LoadSkinFile(const QString& path);

    // Exact, case-sensitive key; nullptr when the key is not defined.
    QImage* GetPicture(const QByteArray& key) const;
    // False (and path left alone) when the key is not defined.
    bool GetFileName(const QByteArray& key, QString& path) const;

    int count() const { return int(entries_.size()); }

    // "<program folder>/skin/skin.xml".
    static QString DefaultSkinFile();

private:
    struct Entry {
        QString fileName;
        std::unique_ptr<QImage> picture;
    };
    // Ordered by the key's bytes; the first entry of a key stays.
    std::map<QByteArray, Entry> entries_;
};
