#pragma once
// An asynchronous plain-text log with timings: callers queue lines (and data buffers), one
// writer thread appends them with the call's time, the seconds since the writer started
// and the calling thread. The line threshold comes from "debugcfg/DefaultDebug.ini".

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTime>

#include "framework/data/common/workqueue.h"

#include <chrono>

class TWriteLogThread {
public:
    // A file name without a folder lands in "log/" below the program folder.
    explicit TWriteLogThread(const QString& fileName);
    // Writes what is still queued, then closes the file.
    virtual ~TWriteLogThread();
    TWriteLogThread(const TWriteLogThread&) = delete;
    TWriteLogThread& operator=(const TWriteLogThread&) = delete;

    virtual int GetLogLevel() const;
    const QString& fileName() const { return fileName_; }

    void WriteLog(int level, const QString& text);
    void WriteLogData(int level, const QString& text, const QByteArray& data);
    // Waits until everything queued so far is in the file.
    void Flush();

    // The line form: "hh:mm:ss.zzz (#,##0.0000s)(Thread:id): text" CR LF.
    static QByteArray FormatLine(const QTime& time, double seconds, qint64 thread, const QByteArray& text);
    // Text with a data buffer: the data as characters (zero bytes as "."), then in hex.
    static QByteArray FormatData(const QTime& time, double seconds, qint64 thread, const QString& text,
                                 const QByteArray& data);
    // "<program folder>/debugcfg/DefaultDebug.ini" [debug] level; 0 without the file.
    static int ReadThreshold();

protected:
    struct Item {
        int level = 0;
        qint64 thread = 0;
        QString text;
        QByteArray data;
        bool hasData = false;
        QTime time;
        std::chrono::steady_clock::time_point counter;
    };
    virtual void WriteItem(const Item& item);
    // A line that could not be written; by default the failure goes into the log itself.
    virtual void WriteFailed(const Item& item, const QString& error);
    // On the writer thread: the file closed and opened again.
    void Reopen();
    // A subclass stops the writer in its destructor, before its overrides are gone.
    void StopWriting();

private:
    void open();
    void queue(Item item);
    void handle(Item& item);

    QFile file_;
    std::chrono::steady_clock::time_point start_;
    int threshold_ = 0;
    QString fileName_;
    TWorkQueue<Item> queue_;  // last: it stops before the members it writes through
};
