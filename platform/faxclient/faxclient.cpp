// The fax client library behind the fax bridge, with a spool-folder back-end (tests, demo)
// and a HylaFAX back-end (stations), chosen in config/faxclient.ini.
#include "platform/faxclient/faxclient.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/progdir.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#define FAX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const QStringList& StatusTexts()
{
    static const QStringList texts = {
        QStringLiteral("未发送"), QStringLiteral("待重发"),   QStringLiteral("已分发"),   QStringLiteral("发送中"),
        QStringLiteral("已撤消"), QStringLiteral("发送成功"), QStringLiteral("发送失败"),
    };
    return texts;
}

constexpr int kDefaultPriority = 127;

struct Job {
    int task = 0;
    bool revoke = false;
    QString operatorNo;
    QString faxNumber;
    QString path;
    QString fileName;
    QString begin;
    QString end;
    int status = 0;
    int priority = kDefaultPriority;
};

QString Text(const char* s)
{
    return s ? GbkDecode(QByteArrayView(s)) : QString();
}

char* NewText(const QString& text)
{
    const QByteArray bytes = GbkEncode(text);
    char* out = static_cast<char*>(std::malloc(static_cast<size_t>(bytes.size()) + 1));
    if (out) {
        std::memcpy(out, bytes.constData(), static_cast<size_t>(bytes.size()));
        out[bytes.size()] = 0;
    }
    return out;
}

class Backend {
public:
    virtual ~Backend() = default;
    // The new job's task number, or nothing when the job was refused.
    virtual std::optional<int> submit(const QString& faxNumber, const QString& path, const QString& operatorNo,
                                      bool revoke) = 0;
    virtual std::vector<Job> jobs() = 0;
    virtual bool remove(int task) = 0;
    virtual bool raisePriority(int task) = 0;
};

// Jobs as files in a folder: "<folder>/jobs/<task>.job", task numbers from a counter file
// under an exclusive lock, so several processes can share one spool.
class SpoolBackend : public Backend {
public:
    SpoolBackend(QString folder, bool simulate, int stepSeconds)
        : folder_(std::move(folder)), simulate_(simulate), step_(std::max(1, stepSeconds))
    {
        QDir().mkpath(folder_ + QStringLiteral("/jobs"));
    }

    std::optional<int> submit(const QString& faxNumber, const QString& path, const QString& operatorNo, bool revoke) override
    {
        if (!QFileInfo(path).isFile())
            return std::nullopt;
        const int task = nextTask();
        if (task <= 0)
            return std::nullopt;
        const QDateTime now = QDateTime::currentDateTime();
        IniFile job(jobFile(task));
        job.writeInteger(kSection, QStringLiteral("Task"), task);
        job.writeString(kSection, QStringLiteral("Kind"), revoke ? QStringLiteral("revoke") : QStringLiteral("send"));
        job.writeString(kSection, QStringLiteral("Operator"), operatorNo);
        job.writeString(kSection, QStringLiteral("FaxNumber"), faxNumber);
        job.writeString(kSection, QStringLiteral("Path"), path);
        job.writeString(kSection, QStringLiteral("FileName"), QFileInfo(path).fileName());
        job.writeString(kSection, QStringLiteral("Submitted"), now.toString(Qt::ISODate));
        job.writeString(kSection, QStringLiteral("Begin"), now.toString(QStringLiteral("HH:mm:ss")));
        job.writeString(kSection, QStringLiteral("End"), QString());
        job.writeInteger(kSection, QStringLiteral("Status"), 0);
        job.writeInteger(kSection, QStringLiteral("Priority"), kDefaultPriority);
        invalidate();
        if (!job.save())
            return std::nullopt;
        if (revoke)
            markRevoked(faxNumber, operatorNo, task);
        return task;
    }

    std::vector<Job> jobs() override
    {
        // A refresh asks once per fax of the day: the folder is read once per refresh.
        const auto now = std::chrono::steady_clock::now();
        if (cached_ && now - cachedAt_ < std::chrono::milliseconds(300))
            return *cached_;
        cached_ = readJobs();
        cachedAt_ = now;
        return *cached_;
    }

    void invalidate() { cached_.reset(); }

private:
    std::vector<Job> readJobs()
    {
        std::vector<Job> out;
        const QStringList files = QDir(folder_ + QStringLiteral("/jobs")).entryList({QStringLiteral("*.job")}, QDir::Files);
        for (const QString& name : files) {
            IniFile ini(folder_ + QStringLiteral("/jobs/") + name);
            Job job;
            job.task = ini.readInteger(kSection, QStringLiteral("Task"));
            if (job.task <= 0)
                continue;
            job.revoke = ini.readString(kSection, QStringLiteral("Kind")) == QLatin1String("revoke");
            job.operatorNo = ini.readString(kSection, QStringLiteral("Operator"));
            job.faxNumber = ini.readString(kSection, QStringLiteral("FaxNumber"));
            job.path = ini.readString(kSection, QStringLiteral("Path"));
            job.fileName = ini.readString(kSection, QStringLiteral("FileName"));
            job.begin = ini.readString(kSection, QStringLiteral("Begin"));
            job.end = ini.readString(kSection, QStringLiteral("End"));
            job.status = ini.readInteger(kSection, QStringLiteral("Status"));
            job.priority = ini.readInteger(kSection, QStringLiteral("Priority"), kDefaultPriority);
            if (simulate_ && !ini.readBool(kSection, QStringLiteral("Pinned")))
                simulate(ini, job);
            out.push_back(job);
        }
        std::sort(out.begin(), out.end(), [](const Job& a, const Job& b) { return a.task < b.task; });
        return out;
    }

public:
    bool remove(int task) override
    {
        invalidate();
        return QFile::remove(jobFile(task));
    }

    bool raisePriority(int task) override
    {
        IniFile ini(jobFile(task));
        if (ini.readInteger(kSection, QStringLiteral("Task")) != task)
            return false;
        const int priority = ini.readInteger(kSection, QStringLiteral("Priority"), kDefaultPriority);
        ini.writeInteger(kSection, QStringLiteral("Priority"), std::max(0, priority - 64));
        invalidate();
        return ini.save();
    }

    bool setStatus(int task, int status)
    {
        IniFile ini(jobFile(task));
        if (ini.readInteger(kSection, QStringLiteral("Task")) != task || status < 0 || status > 6)
            return false;
        ini.writeInteger(kSection, QStringLiteral("Status"), status);
        ini.writeBool(kSection, QStringLiteral("Pinned"), true);
        if (status >= 4)
            ini.writeString(kSection, QStringLiteral("End"), QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
        invalidate();
        return ini.save();
    }

private:
    static inline const QString kSection = QStringLiteral("Job");

    QString jobFile(int task) const { return folder_ + QStringLiteral("/jobs/%1.job").arg(task); }

    int nextTask()
    {
        const QByteArray path = QFile::encodeName(folder_ + QStringLiteral("/counter"));
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return 0;
        int task = 0;
        if (::flock(fd, LOCK_EX) == 0) {
            char buffer[32] = {};
            const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
            task = (n > 0 ? std::atoi(buffer) : 0) + 1;
            const QByteArray text = QByteArray::number(task);
            if (::ftruncate(fd, 0) != 0 ||
                ::pwrite(fd, text.constData(), static_cast<size_t>(text.size()), 0) != text.size())
                task = 0;
            ::flock(fd, LOCK_UN);
        }
        ::close(fd);
        return task;
    }

    // A revocation document withdraws the fax number's last unfinished fax of that operator.
    void markRevoked(const QString& faxNumber, const QString& operatorNo, int revokingTask)
    {
        const std::vector<Job> all = jobs();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->task == revokingTask || it->revoke || it->faxNumber != faxNumber || it->operatorNo != operatorNo)
                continue;
            if (it->status != 5 && it->status != 6)
                setStatus(it->task, 4);
            return;
        }
    }

    // The demo's fax line: a job waits, is handed on, is sent, then succeeds, a step apart.
    void simulate(IniFile& ini, Job& job) const
    {
        if (job.status >= 4)
            return;
        const QDateTime submitted = QDateTime::fromString(ini.readString(kSection, QStringLiteral("Submitted")),
                                                          Qt::ISODate);
        if (!submitted.isValid())
            return;
        const qint64 steps = submitted.secsTo(QDateTime::currentDateTime()) / step_;
        static const int order[] = {0, 2, 3, 5};
        const int status = order[std::min<qint64>(steps, 3)];
        if (status == job.status)
            return;
        job.status = status;
        ini.writeInteger(kSection, QStringLiteral("Status"), status);
        if (status == 5) {
            job.end = submitted.addSecs(3 * step_).time().toString(QStringLiteral("HH:mm:ss"));
            ini.writeString(kSection, QStringLiteral("End"), job.end);
        }
        ini.save();
    }

    QString folder_;
    bool simulate_;
    int step_;
    std::optional<std::vector<Job>> cached_;
    std::chrono::steady_clock::time_point cachedAt_;
};

// The station's HylaFAX server through sendfax, faxstat, faxrm and faxalter. Operator and
// file name ride in the job tag; the listing is read once per refresh and kept briefly.
class HylafaxBackend : public Backend {
public:
    HylafaxBackend(QString host, int cacheMs) : host_(std::move(host)), cacheMs_(cacheMs) { }

    std::optional<int> submit(const QString& faxNumber, const QString& path, const QString& operatorNo, bool revoke) override
    {
        const QString tag = MakeTag(operatorNo, QFileInfo(path).fileName(), revoke);
        QStringList args = hostArgs();
        args << QStringLiteral("-n") << QStringLiteral("-d") << faxNumber << QStringLiteral("-i") << tag << path;
        QString out;
        if (!run(QStringLiteral("sendfax"), args, &out))
            return std::nullopt;
        invalidate();
        static const QRegularExpression id(QStringLiteral("request id is (\\d+)"));
        const QRegularExpressionMatch m = id.match(out);
        if (!m.hasMatch())
            return std::nullopt;
        return m.captured(1).toInt();
    }

    std::vector<Job> jobs() override
    {
        const auto now = std::chrono::steady_clock::now();
        if (cached_ && now - cachedAt_ < std::chrono::milliseconds(cacheMs_))
            return *cached_;
        QStringList args = hostArgs();
        args << QStringLiteral("-O") << QStringLiteral("JobFmt: %j|%a|%e|%i|%J|%Y|%s") << QStringLiteral("-s")
             << QStringLiteral("-d");
        QString out;
        std::vector<Job> list;
        if (run(QStringLiteral("faxstat"), args, &out))
            list = ParseListing(out);
        std::sort(list.begin(), list.end(), [](const Job& a, const Job& b) { return a.task < b.task; });
        cached_ = list;
        cachedAt_ = now;
        return list;
    }

    bool remove(int task) override
    {
        QStringList args = hostArgs();
        args << QString::number(task);
        const bool ok = run(QStringLiteral("faxrm"), args, nullptr);
        invalidate();
        return ok;
    }

    bool raisePriority(int task) override
    {
        int priority = kDefaultPriority;
        for (const Job& job : jobs())
            if (job.task == task)
                priority = job.priority;
        QStringList args = hostArgs();
        args << QStringLiteral("-P") << QString::number(std::max(0, priority - 64)) << QString::number(task);
        const bool ok = run(QStringLiteral("faxalter"), args, nullptr);
        invalidate();
        return ok;
    }

    static QString MakeTag(const QString& operatorNo, const QString& fileName, bool revoke)
    {
        // Base64 keeps blanks and separators of file names out of the listing's fields.
        return QStringLiteral("tarn:%1:%2:%3")
            .arg(revoke ? QStringLiteral("R") : QStringLiteral("S"), operatorNo,
                 QString::fromLatin1(fileName.toUtf8().toBase64(QByteArray::Base64UrlEncoding)));
    }

    static int MapState(const QString& state)
    {
        switch (state.isEmpty() ? QChar('?').unicode() : state.at(0).unicode()) {
        case 'S':
            return 1;  // sleeping: waits to try again
        case 'B':
        case 'W':
            return 2;  // handed to the scheduler, waiting for the line
        case 'R':
            return 3;
        case 'D':
            return 5;
        case 'F':
            return 6;
        default:
            return 0;  // pending, suspended or unknown
        }
    }

    static std::vector<Job> ParseListing(const QString& out)
    {
        std::vector<Job> list;
        for (const QString& raw : out.split(QLatin1Char('\n'))) {
            const QStringList f = raw.trimmed().split(QLatin1Char('|'));
            if (f.size() < 7)
                continue;
            bool numeric = false;
            const int task = f[0].trimmed().toInt(&numeric);
            const QStringList tag = f[4].trimmed().split(QLatin1Char(':'));
            if (!numeric || tag.size() != 4 || tag[0] != QLatin1String("tarn"))
                continue;  // a header line or another program's job
            Job job;
            job.task = task;
            job.status = MapState(f[1].trimmed());
            job.faxNumber = f[2].trimmed();
            job.priority = f[3].trimmed().toInt();
            job.revoke = tag[1] == QLatin1String("R");
            job.operatorNo = tag[2];
            job.fileName = QString::fromUtf8(QByteArray::fromBase64(tag[3].toLatin1(), QByteArray::Base64UrlEncoding));
            job.begin = f[5].trimmed();
            job.end = job.status >= 5 ? job.begin : QString();
            list.push_back(job);
        }
        return list;
    }

private:
    QStringList hostArgs() const { return host_.isEmpty() ? QStringList() : QStringList{QStringLiteral("-h"), host_}; }

    void invalidate() { cached_.reset(); }

    // Runs one of the hylafax-client programs; false when it is missing, fails or hangs.
    static bool run(const QString& program, const QStringList& args, QString* out)
    {
        const QString exe = QStandardPaths::findExecutable(program);
        if (exe.isEmpty())
            return false;
        QProcess p;
        p.start(exe, args);
        if (!p.waitForFinished(15000)) {
            p.kill();
            p.waitForFinished(1000);
            return false;
        }
        if (out)
            *out = QString::fromLocal8Bit(p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString host_;
    int cacheMs_;
    std::optional<std::vector<Job>> cached_;
    std::chrono::steady_clock::time_point cachedAt_;
};

struct State {
    std::mutex mutex;
    std::unique_ptr<Backend> backend;
    bool configured = false;
    std::optional<QString> scriptedQuery;
    int scriptedDelete = -1;
    int scriptedPrior = -1;
    int queries = 0;
};

State& S()
{
    static State state;
    return state;
}

void Configure(State& s)
{
    const IniFile ini(ProgramFile(QStringLiteral("config\\faxclient.ini")));
    const QString kind = ini.readString(QStringLiteral("FaxClient"), QStringLiteral("Backend"), QStringLiteral("spool"));
    if (kind.compare(QLatin1String("hylafax"), Qt::CaseInsensitive) == 0) {
        // The fax dialog keeps the server in [config]; an own host of the back-end comes first.
        QString host = ini.readString(QStringLiteral("HylaFAX"), QStringLiteral("Host")).trimmed();
        if (host.isEmpty())
            host = ini.readString(QStringLiteral("config"), QStringLiteral("hostip")).trimmed();
        s.backend = std::make_unique<HylafaxBackend>(
            host, ini.readInteger(QStringLiteral("HylaFAX"), QStringLiteral("CacheMs"), 2000));
    } else {
        QString folder = ini.readString(QStringLiteral("Spool"), QStringLiteral("Folder"), QStringLiteral("FaxSpool"));
        if (QDir::isRelativePath(folder))
            folder = ProgramDir() + QLatin1Char('/') + folder;
        s.backend = std::make_unique<SpoolBackend>(
            folder, ini.readBool(QStringLiteral("Spool"), QStringLiteral("Simulate"), true),
            ini.readInteger(QStringLiteral("Spool"), QStringLiteral("StepSeconds"), 3));
    }
    s.configured = true;
}

Backend& Current(State& s)
{
    if (!s.configured)
        Configure(s);
    return *s.backend;
}

std::vector<Job> Matching(State& s, const QString& faxNumber, const QString& fileName)
{
    std::vector<Job> out;
    for (const Job& job : Current(s).jobs())
        if (!job.revoke && (faxNumber.isEmpty() || job.faxNumber == faxNumber) && job.fileName.contains(fileName))
            out.push_back(job);
    return out;
}

bool Submit(const char* faxNumber, const char* path, const char* operatorNo, bool revoke)
{
    const QString fax = Text(faxNumber).trimmed();
    const QString file = Text(path);
    const QString op = Text(operatorNo).trimmed();
    if (fax.isEmpty() || file.isEmpty() || op.isEmpty())
        return false;
    State& s = S();
    std::lock_guard lock(s.mutex);
    return Current(s).submit(fax, file, op, revoke).has_value();
}

bool ScriptedOutcome(int outcome, const char* what)
{
    if (outcome == 2)
        throw std::runtime_error(std::string("fax server refused the ") + what);
    return outcome == 1;
}

}  // namespace

FAX_EXPORT int32_t SetFaxParams(int32_t, const char*, const char*)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    Configure(s);
    return 0;
}

FAX_EXPORT bool SendFax(const char* faxNumber, const char* path, const char* operatorNo)
{
    return Submit(faxNumber, path, operatorNo, false);
}

FAX_EXPORT bool RevokeFax(const char* faxNumber, const char* path, const char* operatorNo)
{
    return Submit(faxNumber, path, operatorNo, true);
}

FAX_EXPORT bool QueryFaxStr(const char* faxNumber, const char* fileName, const char*, char** result)
{
    if (result)
        *result = nullptr;
    State& s = S();
    std::lock_guard lock(s.mutex);
    ++s.queries;
    if (s.scriptedQuery) {
        if (result)
            *result = NewText(*s.scriptedQuery);
        return true;
    }
    const std::vector<Job> jobs = Matching(s, Text(faxNumber).trimmed(), Text(fileName));
    QString text = QStringLiteral("<Count>%1</Count>").arg(jobs.size());
    for (const Job& job : jobs) {
        const QStringList fields = {job.operatorNo,
                                    QString(),
                                    job.faxNumber,
                                    job.fileName,
                                    job.begin,
                                    job.end,
                                    StatusTexts().value(job.status),
                                    QString::number(job.priority),
                                    QString(),
                                    QString(),
                                    QString::number(job.task)};
        text += QStringLiteral("<Fax>") + fields.join(QLatin1Char('|')) + QStringLiteral("</Fax>");
    }
    if (result)
        *result = NewText(text);
    return true;
}

FAX_EXPORT bool GetFaxStatus(const TFaxStatusQuery* query, int32_t, TFaxStatusRecord** records)
{
    if (!query || !records)
        return false;
    *records = nullptr;
    const QString fax = GbkDecode(QByteArrayView(query->faxNumber, qstrnlen(query->faxNumber, sizeof query->faxNumber)));
    const QString file = GbkDecode(QByteArrayView(query->fileName, qstrnlen(query->fileName, sizeof query->fileName)));
    const QString op = QString::number(query->operatorNo);
    State& s = S();
    std::lock_guard lock(s.mutex);
    std::optional<Job> last;
    for (const Job& job : Matching(s, fax, file))
        if (job.fileName == file && job.operatorNo == op)
            last = job;
    if (!last)
        return false;
    auto* block = static_cast<char*>(std::calloc(1, 4 + sizeof(TFaxStatusRecord)));
    if (!block)
        return false;
    const int32_t count = 1;
    std::memcpy(block, &count, 4);
    auto* record = reinterpret_cast<TFaxStatusRecord*>(block + 4);
    record->taskNo = last->task;
    std::memcpy(record->faxNumber, query->faxNumber, sizeof record->faxNumber);
    std::memcpy(record->fileName, query->fileName, sizeof record->fileName);
    std::snprintf(record->statusCode, sizeof record->statusCode, "%d", last->status);
    *records = record;
    return true;
}

FAX_EXPORT bool DecodeFaxStatus(int32_t code, char** text)
{
    if (!text)
        return false;
    *text = nullptr;
    if (code < 0 || code >= StatusTexts().size())
        return false;
    *text = NewText(StatusTexts().at(code));
    return *text != nullptr;
}

FAX_EXPORT bool DeleteTask(int32_t taskNo)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.scriptedDelete >= 0)
        return ScriptedOutcome(s.scriptedDelete, "delete");
    return taskNo > 0 && Current(s).remove(taskNo);
}

FAX_EXPORT bool IncPrior(int32_t taskNo)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.scriptedPrior >= 0)
        return ScriptedOutcome(s.scriptedPrior, "priority change");
    return taskNo > 0 && Current(s).raisePriority(taskNo);
}

FAX_EXPORT void FreeVarMem(char* text)
{
    std::free(text);
}

FAX_EXPORT bool FaxSpoolSetStatus(int32_t taskNo, int32_t status)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto* spool = dynamic_cast<SpoolBackend*>(&Current(s));
    return spool && spool->setStatus(taskNo, status);
}

FAX_EXPORT void FaxSpoolScriptQuery(const char* text)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (text)
        s.scriptedQuery = Text(text);
    else
        s.scriptedQuery.reset();
}

FAX_EXPORT void FaxSpoolScriptOutcome(const char* operation, int32_t outcome)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    const QByteArray op(operation ? operation : "");
    if (op == "delete")
        s.scriptedDelete = outcome;
    else if (op == "prior")
        s.scriptedPrior = outcome;
}

FAX_EXPORT int32_t FaxSpoolQueryCount()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.queries;
}
