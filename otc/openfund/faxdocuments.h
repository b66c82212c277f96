#pragma once
// The fax forms of open-fund applications and cancellations: each selected instruction
// checked, one DOCX document per security filled from its template (tinterfacepath type '8'),
// the documents of one fund company and of the whole batch joined.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace otc {

using TBookmarkTexts = std::vector<std::pair<QString, QString>>;

// bmBalance10 … bmBalance1, bmBalance0, bmBalance01, bmBalance02 from "00000000000.00": for a
// subscription ("p", "D") the leading zeros blank and the last of them "￥" (below 1: nine
// blanks, "￥", then the units); for other directions every leading zero "X". Empty for an
// amount that needs more than the eleven integer boxes.
TBookmarkTexts FillAmountBoxes(double Value, const QString& Direction);

// bmBaiYi … bmFen: the amount in fen, halves up, right-aligned in 15 slots as 零 壹 … 玖 (at
// least down to the yuan), "X" in the slot before the highest digit, blanks elsewhere.
TBookmarkTexts FillCapitalAmount(double Value);

// One selected instruction; for a merged row InstrNo lists the numbers joined by ",".
struct TInstr {
    QString InstrNo, ModifyIndex, FundId, CombiId, InterCode, InstrDate;
    bool CanOperate = false;
    // The application a cancellation form cancels; empty for applications.
    QString RevokedApplyNo;
    double Balance = 0;
    QString Direction, ExecStatus;
};
using TPrintBatchInstr = QList<TInstr>;

struct TIssuerInfo {
    QString Name, Linkman, Fax, Phone, IssuerId;
};
struct TFundAccountInfo {
    QString AccountName, IdType, IdNo, FundAccount, TradeAccount, TaType, IssuerId;
};
// The agent who signs the forms; Validity yyyymmdd.
struct TTransactorInfo {
    QString Name, IdType, IdNo, Phone, Fax, PreStamp, Stamp, Validity;
};

// The fund's accounts at the security's fund company (only FundAccount when given): the last
// fills Info, each adds "account|name" to Accounts (";" between).
void GetFundAccountInfo(TFundAccountInfo& Info, const QString& FundAccount, const QString& InterCode, QString& Accounts,
                        const QString& FundId, const QString& Date);
void GetIssuerInfo(TIssuerInfo& Info, const QString& InterCode, const QString& Date);
// The agent by parameter 60147 ("0" fund company, "1" fund account, "2" the operator's agent),
// the reserved seal replaced by the fund's seal of tseal.
void GetTransactorInfo(TTransactorInfo& Info, const QString& FundAccount, const QString& FundId, const QString& TaType,
                       const QString& IssuerId);
// The agent's missing items, "经办人名称," … "经办人签章,", in order.
void CheckTransactorInfo(QString& Missing, TTransactorInfo& Info, const QString& FundAccount, const QString& TaType,
                         const QString& IssuerId, const QString& FundId);

// One check line per instruction in the multi-instruction dialog's format (Kind "0"
// applications, "1" cancellations); true.
bool CheckPrintInstrs(const TPrintBatchInstr& Instrs, const QString& Kind, QStringList& Lines);

// The forms of the instructions whose check line is complete (Kind as above; Mode "0" print,
// anything else send with the seals). InstrKeys lists "no|modify|combination^" per row taken
// up; Files "False" without a document, else the files to use, "^" and "file|code|date|
// combination^" per document; Groups the documents' positions, "|" opening a fund company's run.
void MakeFaxDocuments(const TPrintBatchInstr& Instrs, const QString& Kind, QString& InstrKeys, QString& Files,
                      const QString& Reserved, const QString& Mode, QString& Groups);

// The template of a form: the path with its substitutions and the fallback; empty, after the
// message, when neither exists. Relative paths lie below the program's folder.
QString FaxTemplatePath(const QString& Path, const QString& Kind, const QString& Direction, const QString& Market,
                        const QString& IssuerName, bool Tell = true);

}  // namespace otc
