#include "backoffice/core/schema.h"

#include "backoffice/core/database.h"

#include "framework/data/common/kwerror.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace {

QStringList SqlFilesIn(const QString& dir)
{
    QStringList out;
    const QDir d(dir);
    for (const QString& name : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << d.filePath(name);
    return out;
}

QString ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw KwError(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

}  // namespace

QStringList SchemaFiles()
{
    return SqlFilesIn(QStringLiteral(":/backoffice/schema"));
}

QStringList SeedFiles(const QString& seed)
{
    return SqlFilesIn(QStringLiteral(":/backoffice/seed/") + seed);
}

bool SeedExists(const QString& seed)
{
    return seed == QLatin1String("empty") || !SeedFiles(seed).isEmpty();
}

void PrepareDatabase(Database& db, const QString& seed, bool created)
{
    if (created && !SeedExists(seed))
        throw KwError(QStringLiteral("unknown seed \"%1\"").arg(seed));
    auto guard = db.lock();
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS bo_schema_file (file_name TEXT PRIMARY KEY, "
                           "applied_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"));
    for (const QString& file : SchemaFiles()) {
        const QString name = QFileInfo(file).fileName();
        if (db.scalar(QStringLiteral("SELECT 1 FROM bo_schema_file WHERE file_name = ?1"), {name}).isValid())
            continue;
        Transaction tx(db);
        try {
            db.exec(ReadFile(file));
        } catch (const DatabaseError& e) {
            throw DatabaseError(e.code(), QStringLiteral("%1: %2").arg(name, e.message()));
        }
        db.prepare(QStringLiteral("INSERT INTO bo_schema_file (file_name) VALUES (?1)")).bind(1, name).execute();
        tx.commit();
    }
    if (!created)
        return;
    Transaction tx(db);
    for (const QString& file : SeedFiles(seed)) {
        try {
            db.exec(ReadFile(file));
        } catch (const DatabaseError& e) {
            throw DatabaseError(e.code(), QStringLiteral("%1/%2: %3").arg(seed, QFileInfo(file).fileName(), e.message()));
        }
    }
    tx.commit();
}
