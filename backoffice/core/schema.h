#pragma once
// Schema and seed data are SQL files built into the back office: every
// backoffice/schema/*.sql in name order (each applied once per database, so a later file
// reaches an existing database too), then for a newly created database
// backoffice/seed/<seed>/*.sql in name order.

#include <QString>
#include <QStringList>

class Database;

QStringList SchemaFiles();
QStringList SeedFiles(const QString& seed);
bool SeedExists(const QString& seed);
// Throws DatabaseError (or KwError for an unknown seed).
void PrepareDatabase(Database& db, const QString& seed, bool created);
