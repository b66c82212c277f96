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
#include <cstdint>
#include <memory>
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
    // One ring holds the entries kept and those recorded since the last take: a writer takes
    // a ticket with one addition and fills its slot, nothing is allocated or moved per entry.
    // A slot's seq says whose it is: its ticket while free to fill, the ticket + 1 once
    // filled; a kept slot is given back (ticket + ring size) when a newer one pushes it out.
    struct Slot {
        std::atomic<uint64_t> seq{0};
        JournalEntry entry;
    };
    static constexpr uint64_t kRing = 32768;  // at least the kept entries and room beside them
    // The free slot of ticket t; lock held: whether the caller holds mutex_.
    Slot& claim(uint64_t t, bool locked);
    // Under mutex_. complete: up to the last ticket given when it began, waiting for a slot
    // half filled; otherwise it stops there.
    void take(bool complete) const;

    mutable std::mutex mutex_;
    std::unique_ptr<Slot[]> slots_;
    std::atomic<uint64_t> ticket_{0};
    mutable uint64_t taken_ = 0;  // tickets below it are kept, under mutex_
    mutable uint64_t kept_ = 0;   // the oldest kept ticket, under mutex_
    QFile file_;
    std::atomic<bool> echo_{true};
    std::atomic<bool> writing_{false};  // an echo or a file: lines are written under mutex_
};
