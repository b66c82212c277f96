#pragma once
// The data routines of the shared toolbox: SQL on the shared query with the start-up retry,
// the company's modes, delimited-list searches, the debug log, refresh pacing, threads and
// market groups.

#include <QString>
#include <QStringList>
#include <QVariant>

#include "framework/data/query/sqlvalue.h"

#include <vector>

class QThread;

// First column of the first row (defaults by column type; none without a column); serialised
// across threads, failures written to the debug log before they are raised. Values go bound
// by name (":name"), as with SqlValue.
void SelectSqlValue(const QString& SQL, int Retries, QVariant& Value, const TSqlBinds& Binds = {});
// The same value returned; SelectSqlText its text, trimmed.
QVariant SelectSqlValue(const QString& SQL, int Retries = 0, const TSqlBinds& Binds = {});
QString SelectSqlText(const QString& SQL, int Retries = 1, const TSqlBinds& Binds = {});
// One statement (or block) without a result set, with the same retry, logging and error; its
// values bound by name as above.
void ExecuteSqlRetry(const QString& SQL, int Retries, const TSqlBinds& Binds = {});
// The operation journal: records nothing.
void WriteOperationLog(int Kind, const QString& Caption, const QString& Detail);
// The debug log: tag "kwWriteLog", level 3.
void WriteDebugLog(const QString& Text);

// Of the login company (the main program's GetCompanyNo), from the company cache.
int GetCompanyAccountMode();  // 1, 2 or 3
// The login company's market list from the cache ("1,2,H,7"); empty without a row.
QString GetCompanyMarketList();
bool IsFundLevelAccountMode();    // c_account_mode = 1 in the back office
int GetCompanyInstructionMode();  // 1 or 2
bool HasOperatorMenuRight(const QString& MenuNo, const QString& Right);

// Index of the first entry whose item FieldIndex equals Value; -1 when none. When nothing
// matches, FieldIndex is 0, Value "0" and the first entry's item 0 is empty, the answer is 0.
int FindDelimitedValue(const QStringList* List, const QString& Value, int FieldIndex, QChar Sep);
// Key holds two items; entry items FieldA and FieldB must equal them.
int FindDelimitedPair(const QStringList* List, const QString& Key, int FieldA, QChar Sep, int FieldB);

// True (and remembered) when more than 1200 ms passed since the last True.
bool CanRefreshNow();

// 3 no thread, 1 running, 2 ended.
int GetThreadState(const QThread* Thread);
// Polls every 20 ms until the thread ends or TimeOutMs passed; true when it no longer runs,
// false without a thread.
// Stop = 1 asks a thread still running at the time-out to stop and waits for it to do so:
// threads are never killed, so they release what they hold.
bool WaitForThreadEnd(QThread* Thread, int TimeOutMs, int Stop);

// Group "X": the exchange codes 1, 2, H of a list holding any of 3, 4, 7, 9; group "Q" the
// other way round; the list unchanged otherwise; any other group gives "".
void FilterMarketNos(const QString& MarketNos, const QString& Group, QString& Result);

// The login operator's number when it is a plain number (it names files and folders), else
// empty.
QString PlainOperatorNo();
// The operator's "mainformlayout.ini" in <program>/UserData/<operator>/layout/ (the last
// folder level is created); reading falls back to <program>/config/layout/, then Default.
void WriteMainLayoutValue(const QString& Section, const QString& Key, const QString& Value);
void ReadMainLayoutValue(const QString& Section, const QString& Key, const QString& Default, QString& Value);
// The operator's layout folder with a trailing "/", created when missing; empty when it
// cannot be made.
QString OperatorLayoutDir();
// Where a layout file is read from: the operator's own copy when it exists, else the shared
// default in <program>/config/layout/. The operator number names a folder, so only a plain
// number is used.
QString LayoutFileToRead(const QString& FileName);

class TKwDataSet;

// One key column of a row and its value as text.
struct TKeyField {
    QString Name;
    QString Value;
};
using TKeyFields = std::vector<TKeyField>;

// Locates the row whose named fields hold the keys' values (exact, case-sensitive).
bool LocateByKeyFields(TKwDataSet& DataSet, const TKeyFields& Keys);
// Keys := one entry per ";"-separated name with the current row's text; empty when there
// are no names or the dataset is closed or has no rows.
void GetKeyFieldValues(TKwDataSet& DataSet, const QString& Names, TKeyFields& Keys);
// Copies the named fields' texts from Source's current row into Target's edit buffer:
// 0 done, 1 nothing to do, 2 Target not in edit state, 3 a field failed (stops there).
int CopyFieldValues(TKwDataSet* Target, TKwDataSet* Source, const QStringList& Names);
// Appends every row's named field texts, each followed by two spaces, and "\r\n" per row;
// the current row is kept.
void DataSetToText(TKwDataSet& DataSet, const QStringList& Names, QString& Text);
