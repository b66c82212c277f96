#pragma once
// The fax bridge's client: sends through the fax client library, keeps the operator's
// journal of sent faxes and finds a fax's task on the server.

#include "fax/faxlink.h"
#include "framework/data/layer/datapacket.h"

#include <QString>
#include <QStringList>

struct TFaxStatusQuery;

#include <memory>
#include <mutex>

class TWriteLogThread;

namespace faxlink {

// "yyyy-mm-dd_hh:mm:ss.zzz_" + a running number: unique across runs.
class TIDGenerator {
public:
    void Reset(const QString& prefix)
    {
        prefix_ = prefix;
        counter_ = 0;
    }
    QString NextID() { return prefix_ + QString::number(counter_++); }

private:
    QString prefix_;
    long long counter_ = 0;
};

struct TFaxOutParam {
    int Code = 0;
    QString Message;
    QString ParamText;
};

struct TQueryFaxItem {
    QString OperatorNo;
    QString FaxNumber;
    QString File;
    QString BeginTime;
    QString EndTime;
    QString Status;
    QString Priority;
    QString TaskNo;
};

// The fax server's query answer: a count element, then one element per record.
class TQueryFax {
public:
    // False for an empty text; raises KwError when the count differs from the records.
    bool Parse(const QString& text);
    int Count() const { return int(items_.size()); }
    const TQueryFaxItem& Item(int i) const { return items_[size_t(i)]; }

private:
    std::vector<TQueryFaxItem> items_;
};

class FaxClientApi {
public:
    FaxClientApi();
    ~FaxClientApi();

    int Initialize(const QString& operatorFolder);
    void Shutdown();

    bool Send(const QString& faxNumber, const QString& filePath, TFaxOutParam* out, const QString& operatorNo);
    bool Revoke(const QString& faxNumber, const QString& filePath, TFaxOutParam* out, const QString& operatorNo);
    bool QueryStatus(const QString& faxNumber, const QString& file, int* code, const QString& operatorNo);
    bool QueryStatusText(const QString& faxNumber, const QString& file, QString* text, const QString& operatorNo);
    bool FindTaskNo(const QString& faxNumber, const QString& fileName, int* taskNo, TFaxOutParam* out,
                    const QString& operatorNo);
    bool DeleteFaxTask(const QString& faxNumber, const QString& file, TFaxOutParam* out, const QString& operatorNo);
    bool RaisePriority(const QString& faxNumber, const QString& file, TFaxOutParam* out, const QString& operatorNo);

    QString GetUserFaxFolder() const;
    QString GetTempFaxFolder() const;

    // The journal.
    QString GetJournalFileName() const;
    bool LoadJournal();
    bool SaveJournal();
    bool RefreshStatuses();
    bool SearchFaxes(QStringList* list, const TFaxSearch& filter);
    int ListTodayFaxes(QStringList* list);
    // Rows as list lines, for tests and the monitor.
    int JournalRowCount() const;

    // Today's date; tests move it.
    static void SetToday(const QString& yyyymmdd);

private:
    struct TaskTexts {
        QString done, refused, raised;
    };
    // Finds the fax's task on the server and runs the library's operation on it.
    bool TaskOperation(const QString& faxNumber, const QString& file, TFaxOutParam* out, const QString& operatorNo,
                       bool (*operation)(int32_t), const TaskTexts& texts);
    // Runs the library's operation on the fax's file (the copy handed on in the temporary folder).
    bool FileOperation(const QString& faxNumber, const QString& filePath, TFaxOutParam* out, const QString& operatorNo,
                       const QString& param, bool (*operation)(const char*, const char*, const char*),
                       const TaskTexts& texts);
    void log(int level, const QString& text);
    void failure(TFaxOutParam* out, int code, const QString& message, const QString& param, int level = 3);
    QString listLine(int row) const;
    bool saveLocked();
    void defineEmpty();

    QString operatorFolder_;
    TIDGenerator ids_;
    mutable std::recursive_mutex journalLock_;
    cds::TDataPacket journal_;
    std::unique_ptr<TWriteLogThread> log_;
};

// "传真机编号=" + fax + "|传真文件名=" + file + "|操作员编号=" + operator.
QString FaxParamText(const QString& faxNumber, const QString& file, const QString& operatorNo);
// The status query record: operator as a number (KwError when it is none), fax number and
// file name without folder cut to their fields on a character boundary.
void MakeFaxStatusQuery(const QString& faxNumber, const QString& file, const QString& operatorNo, TFaxStatusQuery* query);
// An operator folder name may only be a plain number: it becomes a path.
bool IsOperatorFolderName(const QString& name);

}  // namespace faxlink
