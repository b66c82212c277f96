#include "fax/faxclientapi.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"
#include "platform/faxclient/faxclient.h"
#include "support/log/writelog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <exception>

namespace faxlink {

namespace {

// The fax client library's own entry of a name the bridge exports as well (SendFax, RevokeFax,
// GetFaxStatus, IncPrior): inside the bridge such a name binds to the bridge's export, which would
// call itself; looked up in the client library, it is the client's.
template <typename F>
F ClientEntry(const char* Name, F Linked)
{
    static void* const lib = [] {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&::SetFaxParams), &info) || !info.dli_fname)
            return static_cast<void*>(nullptr);
        return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    }();
    void* entry = lib ? dlsym(lib, Name) : nullptr;
    return entry ? reinterpret_cast<F>(entry) : Linked;
}

struct FieldSpec {
    const char* name;
    int width;
};
// The journal's fields in file order.
constexpr FieldSpec kFields[] = {
    {"VC_ID", 32},       {"VC_OPERATORNO", 32}, {"VC_FAXNUMBER", 32}, {"VC_FILENAME", 256},
    {"VC_SENDDATE", 16}, {"VC_SENDTIME", 16},   {"VC_BEGINTIM", 16},  {"VC_ENDTIME", 16},
    {"VC_STATUS", 16},   {"L_STATUS", 16},      {"VC_PRIORITY", 16},  {"VC_FILEPATHNAME", 1024},
};
enum Field {
    ID,
    OPERATORNO,
    FAXNUMBER,
    FILENAME,
    SENDDATE,
    SENDTIME,
    BEGINTIM,
    ENDTIME,
    STATUS,
    LSTATUS,
    PRIORITY,
    FILEPATHNAME
};
constexpr int kFieldCount = int(sizeof kFields / sizeof kFields[0]);
// The list line's order of fields.
constexpr Field kListOrder[] = {OPERATORNO, FAXNUMBER, FILENAME, SENDDATE,     SENDTIME, BEGINTIM,
                                ENDTIME,    STATUS,    PRIORITY, FILEPATHNAME, ID};

QString g_today;

QString Today()
{
    return g_today.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : g_today;
}

QString Now()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

QByteArray Gbk(const QString& text)
{
    return GbkEncode(text);
}

// Texts the fax library hands back are its own allocations.
QString TakeText(char* text)
{
    const QString out = text ? GbkDecode(QByteArrayView(text)) : QString();
    FreeVarMem(text);
    return out;
}

// Copies text into a fixed field, cut on a character boundary, zero-terminated.
void PutFixed(char* field, size_t size, const QString& text)
{
    const QByteArray bytes = GbkLeftBytes(Gbk(text), qsizetype(size - 1));
    std::memset(field, 0, size);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

}  // namespace

QString FaxParamText(const QString& faxNumber, const QString& file, const QString& operatorNo)
{
    return QStringLiteral("传真机编号=") + faxNumber + QStringLiteral("|传真文件名=") + file +
           QStringLiteral("|操作员编号=") + operatorNo;
}

bool IsOperatorFolderName(const QString& name)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(name).hasMatch();
}

bool TQueryFax::Parse(const QString& text)
{
    items_.clear();
    if (text.isEmpty())
        return false;
    QString joined = text;
    joined.replace(QStringLiteral("><"), QStringLiteral("^"));
    const QStringList elements = joined.split(QLatin1Char('^'), Qt::SkipEmptyParts);
    if (elements.isEmpty())
        return true;
    auto valueOf = [](const QString& element, bool countElement) {
        const int open = element.indexOf(QLatin1Char('>'));
        int close = element.indexOf(QLatin1Char('<'));
        if (countElement && close == 0)
            close = element.indexOf(QLatin1Char('<'), 1);  // the count element keeps its leading "<"
        if (open < 0)
            return QString();
        return close > open ? element.mid(open + 1, close - open - 1) : element.mid(open + 1);
    };
    const int announced = valueOf(elements.first(), true).trimmed().toInt();
    if (announced != elements.size() - 1)
        throw KwError(QStringLiteral("解析出的记录数与包中标识的记录个数不一致"));
    for (int i = 1; i < elements.size(); ++i) {
        const QStringList f = valueOf(elements[i], false).split(QLatin1Char('|'));
        TQueryFaxItem item;
        item.OperatorNo = f.value(0);
        item.FaxNumber = f.value(2);
        item.File = f.value(3);
        item.BeginTime = f.value(4);
        item.EndTime = f.value(5);
        item.Status = f.value(6);
        item.Priority = f.value(7);
        item.TaskNo = f.value(10);
        items_.push_back(item);
    }
    return true;
}

FaxClientApi::FaxClientApi() = default;

FaxClientApi::~FaxClientApi() = default;

void FaxClientApi::SetToday(const QString& yyyymmdd)
{
    g_today = yyyymmdd;
}

void FaxClientApi::log(int level, const QString& text)
{
    if (!log_)
        log_ = std::make_unique<TWriteLogThread>(QStringLiteral("faxlink.log"));
    log_->WriteLog(level, text);
}

void FaxClientApi::failure(TFaxOutParam* out, int code, const QString& message, const QString& param, int level)
{
    if (out) {
        out->Code = code;
        out->Message = message;
        out->ParamText = param;
    }
    log(level, message + QStringLiteral("...") + param);
}

int FaxClientApi::Initialize(const QString& operatorFolder)
{
    ids_.Reset(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH:mm:ss.zzz_")));
    operatorFolder_ = operatorFolder;
    SetFaxParams(0, "", "tarn");
    LoadJournal();
    return 0;
}

void FaxClientApi::Shutdown()
{
    SaveJournal();
    if (log_)
        log_->Flush();
}

QString FaxClientApi::GetUserFaxFolder() const
{
    const QString dir = ProgramDir() + QStringLiteral("/UserData/") + operatorFolder_ + QStringLiteral("/Fax/");
    QDir().mkpath(dir);
    return dir;
}

QString FaxClientApi::GetTempFaxFolder() const
{
    const QString dir = ProgramDir() + QStringLiteral("/Temp/") + operatorFolder_ + QStringLiteral("/Fax");
    QDir().mkpath(dir);
    return dir;
}

// The document goes to the library as a copy of ours; a copy of that name already there
// keeps the caller's path.
static QString HandOnPath(const QString& tempFolder, const QString& filePath)
{
    const QString copy = tempFolder + QLatin1Char('/') + QFileInfo(filePath).fileName();
    return QFile::copy(filePath, copy) ? copy : filePath;
}

bool FaxClientApi::Send(const QString& faxNumber, const QString& filePath, TFaxOutParam* out, const QString& operatorNo)
{
    const QString param = FaxParamText(faxNumber, filePath, operatorNo);
    if (out)
        out->ParamText = param;
    if (faxNumber.isEmpty() || filePath.isEmpty() || operatorNo.isEmpty()) {
        failure(out, -1, QStringLiteral("发送传真的参数不能为空!"), param);
        return false;
    }
    {
        std::lock_guard lock(journalLock_);
        const QString now = Now();
        QStringList values(kFieldCount);
        values[ID] = ids_.NextID();
        values[OPERATORNO] = operatorNo;
        values[FAXNUMBER] = faxNumber;
        values[FILENAME] = QFileInfo(filePath).fileName();
        values[SENDDATE] = Today();
        values[SENDTIME] = values[BEGINTIM] = values[ENDTIME] = now;
        values[STATUS] = QStringLiteral("未达服务器");
        values[LSTATUS] = QStringLiteral("-1");
        values[FILEPATHNAME] = filePath;
        cds::TPacketRow row;
        for (int i = 0; i < kFieldCount; ++i)
            row.Values.push_back(GbkLeft(values[i], kFields[i].width));
        journal_.Rows.push_back(std::move(row));
        // Written at once: a crash must not lose the row of a fax that went out.
        saveLocked();
    }
    return FileOperation(faxNumber, filePath, out, operatorNo, param, ClientEntry("SendFax", &::SendFax),
                         {QStringLiteral("发送成功"), QStringLiteral("发送失败"), QStringLiteral("遇到异常, 发送失败")});
}

bool FaxClientApi::Revoke(const QString& faxNumber, const QString& filePath, TFaxOutParam* out, const QString& operatorNo)
{
    const QString param = FaxParamText(faxNumber, filePath, operatorNo);
    if (out)
        out->ParamText = param;
    if (faxNumber.isEmpty() || filePath.isEmpty() || operatorNo.isEmpty()) {
        failure(out, -1, QStringLiteral("发送传真的参数不能为空!"), param);
        return false;
    }
    return FileOperation(faxNumber, filePath, out, operatorNo, param, ClientEntry("RevokeFax", &::RevokeFax),
                         {QStringLiteral("撤消成功"), QStringLiteral("撤消失败"), QStringLiteral("遇到异常, 撤消失败")});
}

bool FaxClientApi::FileOperation(const QString& faxNumber, const QString& filePath, TFaxOutParam* out,
                                 const QString& operatorNo, const QString& param,
                                 bool (*operation)(const char*, const char*, const char*), const TaskTexts& texts)
{
    const QString path = HandOnPath(GetTempFaxFolder(), filePath);
    try {
        if (!operation(Gbk(faxNumber).constData(), Gbk(path).constData(), Gbk(operatorNo).constData())) {
            failure(out, -1, texts.refused, param);
            return false;
        }
    } catch (const std::exception&) {
        failure(out, -1, texts.raised, param);
        return false;
    }
    if (out) {
        out->Code = 0;
        out->Message = texts.done;
    }
    return true;
}

void MakeFaxStatusQuery(const QString& faxNumber, const QString& file, const QString& operatorNo, TFaxStatusQuery* query)
{
    bool numeric = false;
    const int op = operatorNo.trimmed().toInt(&numeric);
    if (!numeric)
        throw KwError(QStringLiteral("'%1' is not a valid integer value").arg(operatorNo));
    std::memset(query, 0, sizeof *query);
    query->operatorNo = op;
    PutFixed(query->faxNumber, sizeof query->faxNumber, faxNumber);
    PutFixed(query->fileName, sizeof query->fileName, QFileInfo(file).fileName());
}

namespace {

bool StatusQuery(const QString& faxNumber, const QString& file, const QString& operatorNo, int* code)
{
    TFaxStatusQuery query{};
    MakeFaxStatusQuery(faxNumber, file, operatorNo, &query);
    TFaxStatusRecord* records = nullptr;
    const bool ok = ClientEntry("GetFaxStatus", &::GetFaxStatus)(&query, 0, &records);
    bool found = false;
    if (ok && records) {
        int32_t count = 0;
        std::memcpy(&count, reinterpret_cast<char*>(records) - 4, 4);
        if (count > 0) {
            *code = std::atoi(records[0].statusCode);
            found = true;
        }
    }
    if (records)
        std::free(reinterpret_cast<char*>(records) - 4);
    return found;
}

}  // namespace

bool FaxClientApi::QueryStatus(const QString& faxNumber, const QString& file, int* code, const QString& operatorNo)
{
    *code = -1;
    if (faxNumber.isEmpty() || file.isEmpty() || operatorNo.isEmpty())
        return false;
    try {
        return StatusQuery(faxNumber, file, operatorNo, code);
    } catch (const KwError& e) {
        log(3, QStringLiteral("[FaxClientApi][GetFaxStatus]Exception.Msg=") + e.message());
    } catch (const std::exception& e) {
        log(3, QStringLiteral("[FaxClientApi][GetFaxStatus]Exception.Msg=") + QString::fromUtf8(e.what()));
    }
    *code = -1;
    return false;
}

bool FaxClientApi::QueryStatusText(const QString& faxNumber, const QString& file, QString* text, const QString& operatorNo)
{
    *text = QStringLiteral("查询失败");
    if (faxNumber.isEmpty() || file.isEmpty() || operatorNo.isEmpty())
        return false;
    try {
        int code = -1;
        if (!StatusQuery(faxNumber, file, operatorNo, &code))
            return false;
        char* decoded = nullptr;
        if (!::DecodeFaxStatus(code, &decoded)) {
            FreeVarMem(decoded);
            return false;
        }
        *text = TakeText(decoded);
        return true;
    } catch (const KwError& e) {
        log(3, QStringLiteral("[FaxClientApi][GetFaxStatusStr]Exception.Msg=") + e.message());
    } catch (const std::exception& e) {
        log(3, QStringLiteral("[FaxClientApi][GetFaxStatusStr]Exception.Msg=") + QString::fromUtf8(e.what()));
    }
    return false;
}

bool FaxClientApi::FindTaskNo(const QString& faxNumber, const QString& fileName, int* taskNo, TFaxOutParam* out,
                              const QString& operatorNo)
{
    *taskNo = -1;
    const QString param = FaxParamText(faxNumber, fileName, operatorNo);
    if (out)
        out->ParamText = param;
    if (faxNumber.isEmpty() || fileName.isEmpty() || operatorNo.isEmpty()) {
        failure(out, -1, QStringLiteral("发送传真的参数不能为空!"), param);
        return false;
    }
    const QString name = QFileInfo(fileName).fileName();
    char* answer = nullptr;
    try {
        const bool ok = ::QueryFaxStr(Gbk(faxNumber).constData(), Gbk(name).constData(), Gbk(operatorNo).constData(),
                                      &answer);
        const QString text = TakeText(answer);
        answer = nullptr;
        if (!ok) {
            failure(out, -1, QStringLiteral("查询失败"), param);
            return false;
        }
        TQueryFax query;
        if (!query.Parse(text)) {
            failure(out, -2, QStringLiteral("解析失败"), param);
            return false;
        }
        if (query.Count() == 0) {
            failure(out, -2, QStringLiteral("取到的数据个数为0"), param);
            return false;
        }
        const TQueryFaxItem& last = query.Item(query.Count() - 1);
        if (last.OperatorNo != operatorNo || last.FaxNumber != faxNumber || !last.File.contains(name)) {
            failure(out, -3, QStringLiteral("没有查询到数据"), param);
            return false;
        }
        *taskNo = last.TaskNo.trimmed().toInt();
        return true;
    } catch (const std::exception&) {
        FreeVarMem(answer);
        failure(out, -1, QStringLiteral("遇到异常, 撤消失败"), param);
        return false;
    }
}

bool FaxClientApi::TaskOperation(const QString& faxNumber, const QString& file, TFaxOutParam* out, const QString& operatorNo,
                                 bool (*operation)(int32_t), const TaskTexts& texts)
{
    int task = -1;
    if (!FindTaskNo(faxNumber, QFileInfo(file).fileName(), &task, out, operatorNo) || task < 0)
        return false;
    const QString param = FaxParamText(faxNumber, file, operatorNo);
    try {
        if (!operation(task)) {
            failure(out, -1, texts.refused, param);
            return false;
        }
    } catch (const std::exception&) {
        failure(out, -2, texts.raised, param);
        return false;
    }
    if (out) {
        out->Code = 0;
        out->Message = texts.done;
    }
    return true;
}

bool FaxClientApi::DeleteFaxTask(const QString& faxNumber, const QString& file, TFaxOutParam* out, const QString& operatorNo)
{
    return TaskOperation(faxNumber, file, out, operatorNo, ::DeleteTask,
                         {QStringLiteral("删除任务成功"), QStringLiteral("删除任务失败!"), QStringLiteral("删除任务异常!")});
}

bool FaxClientApi::RaisePriority(const QString& faxNumber, const QString& file, TFaxOutParam* out, const QString& operatorNo)
{
    return TaskOperation(
        faxNumber, file, out, operatorNo, ClientEntry("IncPrior", &::IncPrior),
        {QStringLiteral("优先发送成功"), QStringLiteral("优先发送失败"), QStringLiteral("遇到异常, 优先发送失败")});
}

// ---- journal ----

QString FaxClientApi::GetJournalFileName() const
{
    if (operatorFolder_.isEmpty())
        return QString();
    const QString name = GetUserFaxFolder() + QStringLiteral("faxlink.xml");
    if (!QFile::exists(name)) {
        QFile empty(name);
        empty.open(QIODevice::WriteOnly);
    }
    return name;
}

void FaxClientApi::defineEmpty()
{
    journal_ = cds::TDataPacket();
    for (const FieldSpec& f : kFields) {
        cds::TFieldDef def;
        def.Name = QString::fromLatin1(f.name);
        def.DataType = cds::ftString;
        def.Size = f.width;
        journal_.Fields.push_back(def);
    }
}

bool FaxClientApi::LoadJournal()
{
    std::lock_guard lock(journalLock_);
    const QString name = GetJournalFileName();
    if (name.isEmpty())
        return false;
    QFile file(name);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    file.close();
    if (bytes.trimmed().isEmpty()) {
        defineEmpty();
        return true;
    }
    try {
        cds::TDataPacket packet = cds::ReadDataPacket(bytes);
        bool complete = true;
        for (const FieldSpec& f : kFields)
            complete = complete && packet.FieldIndex(QString::fromLatin1(f.name)) >= 0;
        if (!complete)
            throw KwError(QStringLiteral("传真日志缺少字段"));
        // Rows in our field order, whatever order the file kept.
        defineEmpty();
        for (const cds::TPacketRow& r : packet.Rows) {
            cds::TPacketRow row;
            for (const FieldSpec& f : kFields)
                row.Values.push_back(r.Values.at(size_t(packet.FieldIndex(QString::fromLatin1(f.name)))).toString());
            journal_.Rows.push_back(std::move(row));
        }
    } catch (const KwError& e) {
        // A damaged journal is kept aside for a look, never overwritten by the next save.
        const QString aside = name + QStringLiteral(".damaged-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        QFile::rename(name, aside);
        log(2, QStringLiteral("[FaxClientApi][LoadSendedFax]Exception.Msg=") + e.message() + QStringLiteral(" (kept as ") +
                   aside + QLatin1Char(')'));
        defineEmpty();
    }
    return true;
}

bool FaxClientApi::saveLocked()
{
    const QString name = GetJournalFileName();
    if (name.isEmpty())
        return false;
    // Written beside and renamed into place: the old journal stays whole until the new one is.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(cds::WriteDataPacket(journal_)) < 0 || !file.commit())
        log(2, QStringLiteral("[FaxClientApi][SaveSendedFax]Exception.Msg=") + file.errorString());
    return true;
}

bool FaxClientApi::SaveJournal()
{
    std::lock_guard lock(journalLock_);
    return saveLocked();
}

QString FaxClientApi::listLine(int row) const
{
    const cds::TPacketRow& r = journal_.Rows[size_t(row)];
    QStringList parts;
    for (Field f : kListOrder)
        parts << r.Values[size_t(f)].toString();
    return parts.join(QLatin1Char('|'));
}

int FaxClientApi::JournalRowCount() const
{
    std::lock_guard lock(journalLock_);
    return int(journal_.Rows.size());
}

bool FaxClientApi::RefreshStatuses()
{
    std::lock_guard lock(journalLock_);
    const QString today = Today();
    bool changed = false;
    for (cds::TPacketRow& row : journal_.Rows) {
        auto value = [&row](Field f) { return row.Values[size_t(f)].toString(); };
        if (value(SENDDATE) != today || value(STATUS).contains(QStringLiteral("成功")))
            continue;
        char* answer = nullptr;
        try {
            const bool ok = ::QueryFaxStr(Gbk(value(FAXNUMBER)).constData(), Gbk(value(FILENAME)).constData(),
                                          Gbk(value(OPERATORNO)).constData(), &answer);
            const QString text = TakeText(answer);
            answer = nullptr;
            TQueryFax query;
            if (ok && !text.isEmpty() && query.Parse(text) && query.Count() > 0) {
                const TQueryFaxItem& last = query.Item(query.Count() - 1);
                row.Values[LSTATUS] = QStringLiteral("0");
                row.Values[STATUS] = GbkLeft(last.Status, kFields[STATUS].width);
                row.Values[BEGINTIM] = GbkLeft(last.BeginTime, kFields[BEGINTIM].width);
                row.Values[ENDTIME] = GbkLeft(last.EndTime, kFields[ENDTIME].width);
                row.Values[PRIORITY] = GbkLeft(last.Priority, kFields[PRIORITY].width);
                changed = true;
            }
        } catch (const KwError& e) {
            FreeVarMem(answer);
            log(2, QStringLiteral("[FaxClientApi][UpdateFaxStatus]Exception.Msg=") + e.message());
        } catch (const std::exception& e) {
            FreeVarMem(answer);
            log(2, QStringLiteral("[FaxClientApi][UpdateFaxStatus]Exception.Msg=") + QString::fromUtf8(e.what()));
        }
    }
    if (changed)
        saveLocked();
    return true;
}

bool FaxClientApi::SearchFaxes(QStringList* list, const TFaxSearch& filter)
{
    RefreshStatuses();
    if (list)
        list->clear();
    if (GetJournalFileName().isEmpty())
        return false;
    std::lock_guard lock(journalLock_);
    // Byte comparisons: the fixed date and time forms then compare in time order.
    auto bytes = [](const QString& s) { return Gbk(s); };
    for (int i = 0; i < int(journal_.Rows.size()); ++i) {
        const cds::TPacketRow& r = journal_.Rows[size_t(i)];
        auto v = [&r](Field f) { return r.Values[size_t(f)].toString(); };
        if (!filter.FaxNumber.isEmpty() && bytes(v(FAXNUMBER)) != bytes(filter.FaxNumber))
            continue;
        if (!filter.FileName.isEmpty() && !bytes(v(FILENAME)).contains(bytes(filter.FileName)))
            continue;
        if (!filter.OperatorNo.isEmpty() && bytes(v(OPERATORNO)) != bytes(filter.OperatorNo))
            continue;
        if (!filter.SendDate.isEmpty() && bytes(v(SENDDATE)) != bytes(filter.SendDate))
            continue;
        if (!filter.BeginSendTime.isEmpty() && bytes(v(SENDTIME)) < bytes(filter.BeginSendTime))
            continue;
        if (!filter.EndSendTime.isEmpty() && bytes(v(SENDTIME)) > bytes(filter.EndSendTime))
            continue;
        if (!filter.Status.isEmpty() && bytes(v(STATUS)) != bytes(filter.Status))
            continue;
        if (!filter.Priority.isEmpty() && bytes(v(PRIORITY)) != bytes(filter.Priority))
            continue;
        if (list)
            list->append(listLine(i));
    }
    return true;
}

int FaxClientApi::ListTodayFaxes(QStringList* list)
{
    RefreshStatuses();
    std::lock_guard lock(journalLock_);
    const QString today = Today();
    for (int i = 0; i < int(journal_.Rows.size()); ++i)
        if (journal_.Rows[size_t(i)].Values[SENDDATE].toString() == today && list)
            list->append(listLine(i));
    return 1;
}

}  // namespace faxlink
