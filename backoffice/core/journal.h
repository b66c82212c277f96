#pragma once
// Every request the back office serves: kept in memory for tests and the admin surface,
// appended to a journal file when one is set, and echoed as one log line. Passwords and
// other secrets in request texts are masked before anything is kept.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>

#include <deque>
#include <mutex>

struct JournalEntry {
    QDateTime time;
    quint64 connectionId = 0;
    QString user;
    QString service;
    QByteArray bufferType;
    qsizetype requestBytes = 0;
    QString request;  // decoded, secrets masked
    QString outcome;  // "ok", "fail(12)", "TPENOENT", ...
    qint64 micros = 0;
};

class Journal {
public:
    Journal();
    // Appends lines to path from now on; false when it cannot be opened.
    bool setFile(const QString& path);
    void setEcho(bool on);
    void record(JournalEntry entry);
    QList<JournalEntry> entries() const;
    void clear();

    // Tag values whose name speaks of a password or secret become "***".
    static QString MaskSecrets(const QString& text);
    // A station's text as a line shows it: its start, secrets masked.
    static QString Brief(const QString& text);
    // What a request looks like in the journal.
    static QString Describe(const QByteArray& bufferType, const QByteArray& data);
    static QString Line(const JournalEntry& e, bool withRequest);
    // Whether a field or tag name holds a secret.
    static bool IsSecretName(QStringView name);

private:
    mutable std::mutex mutex_;
    std::deque<JournalEntry> entries_;
    QFile file_;
    bool echo_ = true;
};
