#pragma once
// Every request the back office serves: kept in memory for tests and the admin surface,
// appended to a journal file when one is set, and echoed as one log line. Passwords and
// other secrets in request texts are masked before anything is kept.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>

#include <atomic>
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
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    // Appends lines to path from now on; false when it cannot be opened.
    bool setFile(const QString& path);
    void setEcho(bool on);
    // From any thread. Without an echo or a file no lock is taken: calls from many stations
    // at once do not queue up on it.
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
    // Recorded entries wait in a list that writers append to with one exchange, in the order
    // of record; a reader (or, now and then, a writer) moves them into entries_.
    struct Node {
        JournalEntry entry;
        std::atomic<Node*> next{nullptr};
    };
    void append(Node* node);
    // Under mutex_. complete: up to the last entry appended when it began, waiting for an
    // append that is half done; otherwise it stops there.
    void take(bool complete) const;

    mutable std::mutex mutex_;
    mutable std::deque<JournalEntry> entries_;
    mutable Node stub_;
    mutable Node* head_ = &stub_;  // the last node taken (its entry moved out), under mutex_
    std::atomic<Node*> tail_{&stub_};
    QFile file_;
    std::atomic<bool> echo_{true};
    std::atomic<bool> writing_{false};  // an echo or a file: lines are written under mutex_
};
