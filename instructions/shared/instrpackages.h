#pragma once
// The batch instruction packages and their replies: one instruction with its detail lists, a
// batch of them (tag text), and the reply with its success, warning and failure rows, read
// from tag text or from a packed record.

#include "framework/data/middleware/layouts/instrbatchinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class TBiz2Packer;
class TBiz2Unpacker;

namespace instructions {

// One instruction of a batch; the head and the detail records stay the caller's.
class TInInstrDirect {
public:
    IN_DIRECT* Head = nullptr;
    std::vector<const TInterfaceRecord*> Stocks, Bonds, Deposits, RateExchanges, TreatyHGs, FuturePlusCofs;

    bool BuildPackage();
    QString GetPackageText();

private:
    QString text_;
};

class TInBatchInstrDirect {
public:
    IN_BATCH_DIRECT Header;
    std::vector<std::unique_ptr<TInInstrDirect>> Instructions;

    bool BuildPackage();
    QString GetPackageText();

private:
    QString text_;
};

// A batch cancel ("bch_dlycncl"), sent as a packed record: one row per cancel, the header
// counting them. Its reply is a batch reply (ParseBatchDirectResult).
class TInBatchInstrCancel {
public:
    IN_BATCH_DIRECT Header;
    std::vector<IN_DAILYCANCEL> Cancels;

    void Add(const IN_DAILYCANCEL& Cancel);
    // BeginPack, the rows, EndPack.
    void Pack(TBiz2Packer& Packer) const;
};

// A batch reply: the totals and the rows (successes, warnings, failures), always ending with one
// empty row.
class TBatchOutputDirect {
public:
    OUT_BATCH_DAILYDIRECT Totals;
    std::vector<OUT_DAILYRECODE> Rows{1};

    bool HasIssued() const { return Totals.l_succes_count + Totals.l_warn_count > 0; }
};

// The issuer's answer to the instructions a risk warning held.
class TInBatchInstrInteraction {
public:
    IN_BATCH_DIRECT Header;
    std::vector<IN_INSTR_INTERACTION> Rows;

    bool AddInstruction(const TInBatchInstrDirect& Batch, const orders::IN_RISK& Risk, const QString& Source, bool Second);
    QString GetPackageText() const;
};

// The risk information of a reply: the message text, the interaction mode and one risk row per
// stock line of each instruction the reply issued or held (only the first line for class "f").
class TShowInsRisk {
public:
    std::vector<orders::IN_RISK> Rows;
    QString RiskMessage;
    QString Mode = QStringLiteral("1");

    void LoadRiskMessage(const TInBatchInstrDirect& Batch, const TBatchOutputDirect& Output, const QString& ReplyText,
                         const QString& PreFlag);
    // The risk blocks of a batch reply, each wrapped as <instN>, then the count and the error.
    void LoadBatchRiskMessages(const TInBatchInstrDirect& Batch, const TBatchOutputDirect& Output, const QString& ReplyText,
                               const QString& PreFlag);
    void BuildRiskRecords(const TInBatchInstrDirect& Batch, const TBatchOutputDirect& Output, const QString& PreFlag);
};

void ParseBatchDirectTagText(const QString& ReplyText, TBatchOutputDirect& Output);
void ParseBatchDirectResult(const char* Reply, int Length, TBatchOutputDirect& Output);
// The same over a reply already opened.
void ParseBatchDirectResult(TBiz2Unpacker& In, TBatchOutputDirect& Output);
// The rows of a nested packet from array row Start - 1 on; the array's new length.
int ReadDailyRecodeRows(const QByteArray& Raw, int Start, TBatchOutputDirect& Output);

}  // namespace instructions
