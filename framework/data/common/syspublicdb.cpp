/*
 * Serves business code with serialized SQL calls, settings of the login company, list lookups,
 * thread waiting, per-operator layout files and dataset helpers. SQL goes through one shared query
 * under one lock, while most company settings come from in-memory stores keyed by the login
 * company number. Layout values are written to the operator's own folder and read from there
 * first, then from the shared config folder. Dataset helpers hand field values on as text, so a
 * row's keys can be taken and the row located again later.
 */
#include "framework/data/common/syspublicdb.h"

#include "framework/data/common/debuginterface.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/common/unitlevel.h"
#include "framework/data/query/kwdataset.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QThread>

#include <mutex>

namespace {

// Guards the query object that all the SQL helpers here share. The mutex is not recursive, so code
// running under it must not call SelectSqlValue or ExecuteSqlRetry again, or it would block on
// itself.
std::mutex& SharedQueryLock()
{
    static std::mutex lock;
    return lock;
}

int LoginCompanyNo()
{
    // The number may carry thousands separators: "1,024" becomes 1024. Text that is no number
    // becomes 0.
    QString no;
    GetCompanyNo(no);
    return no.remove(QLatin1Char(',')).toInt();
}

const RCompanyinfo* LoginCompany()
{
    TMemStoreRef<ICompanyinfo> companies("Companyinfo");
    return companies->GetCompany(LoginCompanyNo());
}

constexpr int kStopGraceMs = 5000;

// Lets the value "0" stand for a leading entry whose first field is blank. With the list "|All",
// "1|A", looking up "0" in field 0 accepts the first item; other fields and values never match
// this way.
bool ItemMatchesZeroRule(const QStringList& list, const QString& value, int field, QChar sep)
{
    return field == 0 && value == QLatin1String("0") && !list.isEmpty() && list.first().section(sep, 0, 0).isEmpty();
}

}  // namespace

void WriteDebugLog(const QString& Text)
{
    DebugInfo(QStringLiteral("kwWriteLog"), Text, 3);
}

void SelectSqlValue(const QString& SQL, int Retries, QVariant& Value, const TSqlBinds& Binds)
{
    std::lock_guard guard(SharedQueryLock());
    RunSqlWithStartupRetry(
        SQL, Retries, [&] { Value = FirstValueOf(SharedQuery(), SQL, Binds); }, true);
}

QVariant SelectSqlValue(const QString& SQL, int Retries, const TSqlBinds& Binds)
{
    QVariant v;
    SelectSqlValue(SQL, Retries, v, Binds);
    return v;
}

QString SelectSqlText(const QString& SQL, int Retries, const TSqlBinds& Binds)
{
    return SelectSqlValue(SQL, Retries, Binds).toString().trimmed();
}

void ExecuteSqlRetry(const QString& SQL, int Retries, const TSqlBinds& Binds)
{
    std::lock_guard guard(SharedQueryLock());
    RunSqlWithStartupRetry(
        SQL, Retries,
        [&] {
            // The query is shared, so the name and condition left by an earlier user are cleared
            // before the new SQL is set. Doing it inside the callback makes a repeated run
            // independent of the one before.
            TKwDataSet& q = SharedQuery();
            q.Close();
            q.SetQueryName(QString());
            q.SetQueryCondition(QString());
            SetBoundSql(q, SQL, Binds);
            q.ExecSQL();
        },
        true);
}

void WriteOperationLog(int, const QString&, const QString&) { }

int GetCompanyAccountMode()
{
    const RCompanyinfo* c = LoginCompany();
    // A company that is not found, or a mode other than 2 and 3, counts as mode 1.
    const int mode = c ? QByteArray(c->AccountMode).toInt() : 1;
    return mode == 2 || mode == 3 ? mode : 1;
}

// Modes 2 and 3 always show the level. In mode 1 it shows only once two assets belong to the same
// fund: fund ids 5, 8, 5 give true at the third asset, 5, 8, 9 give false.
bool UnitLevelShown()
{
    if (GetCompanyAccountMode() != 1)
        return true;
    TMemStoreRef<IAsset> assets("Asset");
    if (!assets.get())
        return false;
    QStringList items;
    assets->FillAssets(items, QString(), QString(), QString(), QString(), QString());
    QSet<int> funds;
    for (const QString& item : items)
        if (const RAsset* a = assets->GetAsset(item.section(QLatin1Char('|'), 0, 0).toInt())) {
            if (funds.contains(a->FundId))
                return true;
            funds.insert(a->FundId);
        }
    return false;
}

// Asks the database instead of the memory store. Only the text "1" counts here, so a blank or
// unexpected mode gives false, although GetCompanyAccountMode would report it as 1.
bool IsFundLevelAccountMode()
{
    QVariant v;
    SelectSqlValue(QStringLiteral("SELECT t.c_account_mode FROM tcompanyinfo T WHERE T.l_Company_No = :company"), 20, v,
                   {{QStringLiteral("company"), LoginCompanyNo()}});
    return v.toString().trimmed() == QLatin1String("1");
}

QString GetCompanyMarketList()
{
    const RCompanyinfo* c = LoginCompany();
    return c && c->Markets ? QString::fromLatin1(c->Markets) : QString();
}

int GetCompanyInstructionMode()
{
    const RCompanyinfo* c = LoginCompany();
    return c && QByteArray(c->InstructionMode).toInt() == 2 ? 2 : 1;
}

bool HasOperatorMenuRight(const QString& MenuNo, const QString& Right)
{
    TMemStoreRef<IOpmenurights> rights("Opmenurights");
    return rights->HasRight(MenuNo, Right);
}

// Returns the index of the first item whose field equals Value, or -1. An item without that field
// yields an empty text, so an empty Value matches it. The zero rule is tried only after the exact
// search fails.
int FindDelimitedValue(const QStringList* List, const QString& Value, int FieldIndex, QChar Sep)
{
    if (!List || List->isEmpty())
        return -1;
    for (int i = 0; i < List->size(); ++i)
        if (List->at(i).section(Sep, FieldIndex, FieldIndex) == Value)
            return i;
    return ItemMatchesZeroRule(*List, Value, FieldIndex, Sep) ? 0 : -1;
}

// Key holds both parts joined by Sep: "7|2" needs "7" in FieldA and "2" in FieldB of one item. The
// fallback for "0" looks at the first part only and ignores the second.
int FindDelimitedPair(const QStringList* List, const QString& Key, int FieldA, QChar Sep, int FieldB)
{
    if (!List || List->isEmpty())
        return -1;
    const QString a = Key.section(Sep, 0, 0), b = Key.section(Sep, 1, 1);
    for (int i = 0; i < List->size(); ++i)
        if (List->at(i).section(Sep, FieldA, FieldA) == a && List->at(i).section(Sep, FieldB, FieldB) == b)
            return i;
    return ItemMatchesZeroRule(*List, a, FieldA, Sep) ? 0 : -1;
}

namespace {
std::mutex refreshLock;
// started when the library loads
QElapsedTimer lastRefresh = [] {
    QElapsedTimer t;
    t.start();
    return t;
}();
}  // namespace

// Grants at most one refresh per 1200 ms, for all callers together. A refusal does not restart the
// clock: after a grant at 0, a call at 1000 ms is refused and one at 1300 ms granted. The first
// 1200 ms after loading are refused too.
bool CanRefreshNow()
{
    QElapsedTimer& since = lastRefresh;
    std::lock_guard guard(refreshLock);
    if (since.elapsed() <= 1200)
        return false;
    since.restart();
    return true;
}

// 3 means no thread, 1 running, 2 not running; a thread that was never started also gives 2.
int GetThreadState(const QThread* Thread)
{
    if (!Thread)
        return 3;
    return Thread->isRunning() ? 1 : 2;
}

// Blocks the caller without handling events. With Stop equal to 1 the call can last about
// kStopGraceMs longer than TimeOutMs; the result is true only if the thread has ended.
bool WaitForThreadEnd(QThread* Thread, int TimeOutMs, int Stop)
{
    // No thread to ask is a failure, like a state that cannot be read.
    if (!Thread)
        return false;
    QElapsedTimer clock;
    clock.start();
    while (Thread->isRunning()) {
        if (clock.elapsed() >= TimeOutMs) {
            if (Stop != 1)
                return false;
            // a worker that honours the request ends within the grace period
            Thread->requestInterruption();
            // The interruption request reaches a worker that polls for it; quit ends one that sits
            // in an event loop.
            Thread->quit();
            return Thread->wait(QDeadlineTimer(kStopGraceMs));
        }
        // Sleeps at most 20 ms and no longer than the time left: with 50 ms allowed and 45 gone,
        // it sleeps 5. The lower bound of 1 covers a limit that passes between the check and here.
        QThread::msleep(qMin<qint64>(20, qMax<qint64>(1, TimeOutMs - clock.elapsed())));
    }
    return true;
}

// Narrows the list only when it also holds codes of the other set. For group X, "3H1" becomes
// "1H", in the order of the code table, while "H1" stays as it is. A list of only the other set
// becomes empty, as does the result for an unknown group.
void FilterMarketNos(const QString& MarketNos, const QString& Group, QString& Result)
{
    const auto pick = [&](const char* codes) {
        QString out;
        for (const char* c = codes; *c; ++c)
            if (MarketNos.contains(QLatin1Char(*c)))
                out += QLatin1Char(*c);
        return out;
    };
    const auto holdsAny = [&](const char* codes) { return !pick(codes).isEmpty(); };
    if (Group == QLatin1String("X"))
        Result = holdsAny("3479") ? pick("12H") : MarketNos;
    else if (Group == QLatin1String("Q"))
        Result = holdsAny("12H") ? pick("3479") : MarketNos;
    else
        Result.clear();
}

// The number becomes a folder name, so a text such as "12a" gives an empty result and the operator
// has no folder of their own.
QString PlainOperatorNo()
{
    QString op;
    GetOperatorNo(op);
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(op).hasMatch() ? op : QString();
}

namespace {

// <program>/UserData/<operator>/layout/, empty when the operator number is not a plain number.
QString operatorLayoutPath()
{
    const QString op = PlainOperatorNo();
    if (op.isEmpty())
        return QString();
    return ProgramDir() + QStringLiteral("/UserData/") + op + QStringLiteral("/layout/");
}

}  // namespace

// Creates the layout folder when needed, but mkdir adds only the last level: without the
// operator's folder above it the result is empty.
QString OperatorLayoutDir()
{
    const QString dir = operatorLayoutPath();
    if (!dir.isEmpty() && (QDir(dir).exists() || QDir().mkdir(dir)))
        return dir;
    return QString();
}

// Creates nothing, and returns the shared path without checking that the file exists.
QString LayoutFileToRead(const QString& FileName)
{
    const QString own = operatorLayoutPath();
    if (!own.isEmpty() && QFileInfo::exists(own + FileName))
        return own + FileName;
    return ProgramDir() + QStringLiteral("/config/layout/") + FileName;
}

void WriteMainLayoutValue(const QString& Section, const QString& Key, const QString& Value)
{
    const QString dir = OperatorLayoutDir();
    if (dir.isEmpty())
        return;
    IniFile ini(dir + QStringLiteral("mainformlayout.ini"));
    ini.writeString(Section, Key, Value);
    ini.save();
}

void ReadMainLayoutValue(const QString& Section, const QString& Key, const QString& Default, QString& Value)
{
    const QString base = operatorLayoutPath();
    const QString own = base.isEmpty() ? QString() : base + QStringLiteral("mainformlayout.ini");
    const QString shared = ProgramDir() + QStringLiteral("/config/layout/mainformlayout.ini");
    for (const QString& path : {own, shared}) {
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        const IniFile ini(path);
        // The fallback works per key, not per file: a key absent from the operator's file is still
        // looked up in the shared one. Testing for the key keeps a stored empty value from being
        // taken as missing.
        if (ini.hasKey(Section, Key)) {
            Value = ini.readString(Section, Key);
            return;
        }
    }
    Value = Default;
}

bool LocateByKeyFields(TKwDataSet& DataSet, const TKeyFields& Keys)
{
    QStringList names;
    QVariantList values;
    for (const TKeyField& k : Keys) {
        names << k.Name;
        values << k.Value;
    }
    return DataSet.Locate(names.join(QLatin1Char(';')), values);
}

// Takes the current row's keys in a form LocateByKeyFields accepts. Keys is emptied first and
// stays empty when the dataset is closed or has no rows.
void GetKeyFieldValues(TKwDataSet& DataSet, const QString& Names, TKeyFields& Keys)
{
    Keys.clear();
    const QString names = Names.trimmed();
    if (names.isEmpty() || !DataSet.Active() || DataSet.IsEmpty())
        return;
    for (const QString& n : names.split(QLatin1Char(';'))) {
        const QString name = n.trimmed();
        Keys.push_back({name, DataSet.FieldByName(name).AsString()});
    }
}

// Returns 0 when done, 1 for missing arguments, 2 when Target is not in edit state, 3 when a field
// raises KwError. Fields copied before a failure keep their new values, and posting is left to the
// caller.
int CopyFieldValues(TKwDataSet* Target, TKwDataSet* Source, const QStringList& Names)
{
    if (!Target || !Source || Names.isEmpty())
        return 1;
    if (Target->State() != TKwDataSetState::dsEdit)
        return 2;
    for (const QString& name : Names) {
        try {
            Target->FieldByName(name).SetValue(Source->FieldByName(name).AsString());
        } catch (const KwError&) {
            return 3;
        }
    }
    return 0;
}

// Appends to Text without clearing it. Each value is followed by two spaces, the last one
// included, so a row with 1 and 2 gives "1  2  " and a line break.
void DataSetToText(TKwDataSet& DataSet, const QStringList& Names, QString& Text)
{
    if (!DataSet.Active())
        return;
    // The walk moves the dataset's cursor, so the current row is remembered and restored, also
    // when reading a field throws.
    const TKwBookmark here = DataSet.GetBookmark();
    const auto restore = [&] {
        if (DataSet.BookmarkValid(here))
            DataSet.GotoBookmark(here);
    };
    try {
        DataSet.First();
        while (!DataSet.Eof()) {
            for (const QString& name : Names)
                Text += DataSet.FieldByName(name).AsString() + QStringLiteral("  ");
            Text += QStringLiteral("\r\n");
            DataSet.Next();
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}
