#pragma once
// Small data services every module calls: one-value queries with the middleware start-up
// retry, the server's and the database's time, system parameters and record locks.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

#include "framework/data/query/sqlvalue.h"

// Runs Attempt; while it fails with a message beginning with "初始化TUXEDO失败" and retries
// remain, waits RetryDelayMs and runs it again. Other failures, and the last one, raise
// "函数ExecuteSQL出错!" + message + "\r\n出错SQL: " + SQL (written to the debug log first when
// LogFailure is set). The waiting is injectable for tests.
void RunSqlWithStartupRetry(const QString& SQL, int Retries, const std::function<void()>& Attempt, bool LogFailure);
constexpr int kStartupRetryDelayMs = 50;
void SetStartupRetrySleep(std::function<void(int ms)> sleep);  // empty: really sleep

QDateTime GetServerDateTime();
QDateTime GetDatabaseTime();
int GetServerTime();
QString GetServerTimeStr();

// The stored text of a system parameter in the reference-data cache, Default when unset.
QString GetSysParameterText(int No, const QString& Default);

// Record locks on tarnlocktable, held while the holder's session lives (61 s without refresh
// ends it). An empty refusal: the lock is held, or locks are off (parameter 70026 "0").
QString AcquireRecordLock(const QString& Table, const QString& Key, const QString& Flag, int OperatorNo, int CompanyNo);
// False with *Message (the text for the "提示" box) on a refusal or failure; False when off.
// An operator or company of 0 (an empty number text) is refused with its text. Windows call
// ReleaseRecordLockOrTell (framework/ui/forms/kwpublic.h), which shows the text.
bool ReleaseRecordLock(const QString& Table, const QString& Key, int OperatorNo, int CompanyNo, QString* Message = nullptr);

// "'text'" with single quotes doubled.
QString QuotedSql(const QString& Text);
// A picker's keys "k1,k2" as the inside of "('…')": quotes doubled, "," made "','".
QString QuotedKeys(const QString& Keys);

// Whole-element membership in a code list: "1,12,T" split at commas, or a text of
// one-character codes such as "12H" (then each character is one element). Never a
// substring: "1" is not in "11,12", "12" is not in "123".
bool IsCodeInList(const QString& Code, const QString& List);

class TKwDataSet;
// Closes Query, runs SQL on it with its values bound and gives the first value (the column
// type's default for no row or null).
QVariant FirstValueOf(TKwDataSet& Query, const QString& SQL, const TSqlBinds& Binds = {});
// The shared query of the data helpers (one synchronous dataset per thread).
TKwDataSet& SharedQuery();

// The stored text converted to the default's type (empty: the default). A 64-bit default
// takes a non-integer text as a floating value, or raises when StrictInt64.
QVariant ConvertSysParameter(const QString& Text, const QVariant& Default, bool StrictInt64 = false);
QVariant GetSystemParameter(int No, const QVariant& Default);

int GetBusinessDate();  // the cache's system information
int GetSystemDate();
QString GetBusinessDateStr();
void GetMenuRights(const QString& MenuNo, QString& Rights);
// With CheckDefined, a right the menu does not define in TMENURIGHTS is granted.
bool HasMenuRight(const QString& MenuNo, const QString& Right, bool CheckDefined);
QString GetDelimitedItem(const QString& Text, int Index, QChar Sep);
// Every item followed by Sep: "a,b,c" item 1 := x gives "a,x,c,"; padding past the end.
void SetDelimitedItem(QString& Text, int Index, const QString& Value, QChar Sep);
void GetCurrentOperatorNo(QString& No);
void GetCurrentCompanyNo(QString& No);
// Empty number: the login's operator.
void GetOperatorName(const QString& OperatorNo, QString& Name);
void FindStockCode(const QString& Code, const QString& F1, const QString& F2, const QString& F3, QString& InterCode);
void GetStockName(const QString& Code, QString& Name);
qint64 TruncWithTolerance(double X);
double RoundToPowerOfTen(double X, qint8 Power);

// The logged-in operator's stored parameter of the two keys (toperconfigure), Default when
// none is stored or it is empty.
void GetOperatorParam(const QString& Key1, const QString& Key2, const QString& Default, QString& Value);
// Stores the logged-in operator's parameter through the same cache, so that GetOperatorParam
// reads it back; Flag is passed on unread.
void SetOperatorParam(const QString& Key1, const QString& Key2, const QString& Value, int Flag = 0);
