#pragma once
// The fence around the SQL that clients send through the gate: while a SqlFence lives, the
// database connection refuses what no desk statement needs (ATTACH, DETACH, VACUUM, PRAGMAs
// that change anything, triggers) and every table of the back office's own (mw_*, bo_*),
// and each statement runs under the gate's time limit. Refusals fail at prepare time with
// SQLITE_AUTH; the reason is kept for the ORA- text.

#include "backoffice/core/database.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace gate {

// One row of bo_station_write as it applies to the calling operator.
struct StationWrite {
    QString table;  // lower case
    QString kinds;  // of "IUD"
    QString menuNo, rights;
    QString paramOn;       // a parameter of vc_params_off that is "1" now; empty when none is
    QStringList columns;   // an update only of these; empty: any
    bool granted = false;  // the operator holds the right
};

// A table an interbank list frame maintains under four-eyes control (bo_frame_table), with the
// calling operator's rights on its menu.
struct FrameTable {
    QString table, checkTable;  // lower case
    QString menuNo;
    bool operate = false;  // right "1"
    bool check = false;    // right "2"
};

// What the calling operator may write of the risk rules: his rights text on menu 6010 and
// whether rule changes need a review (system parameter 30401).
struct RuleWriteRights {
    QString rights;
    bool reviewOn = false;
    // Guarded tables beyond the rules: the approval flows need right "1" of menu 1513.
    QString flowRights;
    // The exposure sets need right "3" of menu 1702, their reviews "9".
    QString exposureRights;
    // The trader set writes two flags of the operators, the desk's settings parameter 10417:
    // right "1" of menu 1505.
    QString traderRights;
    // The open-fund desk raises its fax counter (parameter 60403): right "1" of menu 1625.
    QString openFundRights;
    // The margin-loan monitors (menus 6050 to 6052) take and gives back right "2" of the loan units'
    // traders, journal it and limit their buying; triggers judge the rows.
    bool loanMonitor = false;
    // The close-out management of the futures loan units (menu 9056) takes and gives back the
    // same right and limits the traders' futures opening; triggers judge its right "2" and the rows.
    bool closeOutRights = false;
    // The operator the station logged in as; 0 for a station that has not.
    qint64 operatorNo = 0;
    bool mayWriteLoanRights(int action, const char* table, const char* column) const;
    // An update of those by a holder of that right.
    bool mayWriteTraderFlag(const char* table, const char* column) const;
    // Review copies need "1"; the live rule, parameter and relation rows "1" without review and
    // nobody with it (the review service applies them); an update of c_switch alone "4" (the
    // master switch).
    bool mayWrite(const char* table, const char* column) const;
    static bool IsRuleTable(const char* table);
    // Tables whose writes mayWrite judges (rules, exposures, flows).
    static bool IsGuardedTable(const char* table);
    // The tables of bo_station_write: empty when the statement may run, else why not.
    std::vector<StationWrite> stationWrites;
    std::vector<FrameTable> frameTables;
    // For a frame's table, its copy or tcheck: whether the frame rules judge the statement and,
    // in Why, why it may not run (empty when it may). The decision itself the tcheck triggers
    // judge.
    bool frameRefusal(int action, const char* table, QString& Why) const;
    QString stationRefusal(int action, const char* table, const char* column) const;
    // The caller's rights read from the database (db's lock held).
    static RuleWriteRights Of(Database& db, qint64 operatorNo);
};

class SqlFence {
public:
    // db's lock must be held for the fence's lifetime. timeLimitMs 0: the database's own.
    // With rules, writes of the risk-rule tables are checked against them.
    SqlFence(Database& db, int timeLimitMs, const RuleWriteRights* rules = nullptr);
    ~SqlFence();
    SqlFence(const SqlFence&) = delete;
    SqlFence& operator=(const SqlFence&) = delete;

    // Why the last statement was refused, on this thread (empty when it was not).
    static QString LastRefusal();
    // Whether a table belongs to the back office itself.
    static bool IsOwnTable(const char* name);
    // Operators, rights, logins, parameters and review twins: read through the gate, written
    // only by their own services, so no station grants itself rights or passes its own review.
    static bool IsServiceTable(const char* name);
    // Columns no station statement reads (they read as null).
    static bool IsSecretColumn(const char* table, const char* column);

    // While one lives on this thread, statements read the secret columns: only for a named
    // query whose template hands the caller a secret his own rights entitle him to.
    class SecretRead {
    public:
        SecretRead();
        ~SecretRead();
        SecretRead(const SecretRead&) = delete;
        SecretRead& operator=(const SecretRead&) = delete;

    private:
        bool outer_;
    };
    // While one lives on this thread, the sequence step of nextval may write tarnsequence. It
    // lives beside nextval (backoffice_gate_sql), which needs no fence.
    class SequenceStep {
    public:
        SequenceStep();
        ~SequenceStep();
        static bool Active();
        SequenceStep(const SequenceStep&) = delete;
        SequenceStep& operator=(const SequenceStep&) = delete;

    private:
        bool outer_;
    };

    // While one lives on this thread, a station's statement reads the tables of a company only
    // through their fenced views (the gate's rewrite puts them in); a direct read, however named,
    // is refused. The table a statement writes it reads directly: the write triggers bound its rows.
    class CompanyReads {
    public:
        explicit CompanyReads(const QSet<QString>* fencedTables);
        ~CompanyReads();
        CompanyReads(const CompanyReads&) = delete;
        CompanyReads& operator=(const CompanyReads&) = delete;

    private:
        const QSet<QString>* saved_;
    };
    // While one lives, a station's statement is being prepared; it writes writtenTable (lower
    // case, empty when it only reads).
    class StationPrepare {
    public:
        explicit StationPrepare(QString writtenTable);
        ~StationPrepare();
        StationPrepare(const StationPrepare&) = delete;
        StationPrepare& operator=(const StationPrepare&) = delete;

    private:
        QString saved_;
        bool outer_;
    };

private:
    Database& db_;
    Database::TimeLimit limit_;
    const RuleWriteRights* rules_;
};

}  // namespace gate
