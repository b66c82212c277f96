#pragma once
// Schema and seed data are SQL files built into the back office: every
// backoffice/schema/*.sql in name order (each applied once per database, so a later file
// reaches an existing database too), then for a newly created database
// backoffice/seed/<seed>/*.sql in name order.
//
// One file per domain: NNNN_<domain>.sql, numbered by hundreds in the order the domains
// build on each other (middleware, framework, basedata, shell, quotes, orders, risk,
// instructions). Each table is created in exactly one file, with all its columns; its
// indexes and triggers follow it there, and its demo rows go in the seed file of the same
// name. A new area takes a new pair of files under a free number after the domains it
// reads (0900_<area>.sql, or 0850_... between two), so no file is renumbered.
//
// A new column goes into its table's CREATE TABLE: each ALTER TABLE ... ADD COLUMN makes
// SQLite read the whole schema again. Only a table copied by a later CREATE TABLE ... AS
// SELECT * (the history twins) keeps the columns added after that copy as ALTERs, so the copy
// stays as it was.
//
// A database remembers the fingerprint of the schema and seed files it was made from
// (bo_schema_stamp); a kept database made by another set of files gets new tables but not
// their demo rows, so scripts/run.sh rebuilds it (backoffice --schema-status).

#include <QString>
#include <QStringList>

class Database;

QStringList SchemaFiles();
QStringList SeedFiles(const QString& seed);
bool SeedExists(const QString& seed);
// Throws DatabaseError (or KwError for an unknown seed).
void PrepareDatabase(Database& db, const QString& seed, bool created);
// The decision trigger on tcheck of every review copy in bo_frame_table (db's lock held);
// PrepareDatabase runs it on every start.
void InstallFrameTableRules(Database& db);

// SHA-256 (hex) over the names and contents of the built-in schema files and of seed's.
QString SchemaFingerprint(const QString& seed);
// The fingerprint a database was made with; empty when it has none (made before stamps).
QString StoredSchemaFingerprint(Database& db);
// Whether the database was made from this build's schema and seed files.
bool SchemaIsCurrent(Database& db, const QString& seed);
