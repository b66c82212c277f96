#pragma once
// The settlement desk's rules that need no window: the condition parts of its list query, the
// texts of its codes and row colours, and the checks a single settlement or trace-back runs
// before anything is sent. What the checks read beyond the current record comes through a
// context, so that the desk reads it from the back office and a test from a table.

#include <QColor>
#include <QHash>
#include <QString>

#include <initializer_list>
#include <QStringList>

#include <functional>
#include <vector>

namespace otc {

// The settlement desk's system settings, read once as a desk opens (ReadSettleSettings), each
// from the system parameter its comment names (a parameter not set reads as its default).
struct TSettleSettings {
    QString settleReview = QStringLiteral("0");       // 30224: not "0": securities, failures and deferrals go to review
    QString interbankLink = QStringLiteral("0");      // 40503: "1": interbank confirmations and rules
    QString groupByFund = QStringLiteral("2");        // 40711: "1": groups and own accounts by the fund, else by the unit
    QString repoSlip = QStringLiteral("0");           // 60071: "1": business 41202 needs a transfer slip
    QString cashTransfers = QStringLiteral("0");      // 60254: "1": cash-transfer instructions made from deals
    QString nonInvestMatch = QStringLiteral("0");     // 60288: the non-investment business's match
    QString cashLinkage = QStringLiteral("0");        // 60301: "1": cash linkage with the outside cash server
    QString ownLegOnly = QStringLiteral("0");         // 60488: "1": a cash leg settles without its pair
    QString slipMarksTransfer = QStringLiteral("0");  // 60610: "1": a printed slip marks its records' transfer
    QString showSourceNo = QStringLiteral("0");       // 60620: "0" hides "组合交易序号"
    QString barClasses = QStringLiteral("0");         // 60679: not "0": interbank classes of 60680 not settled here
    QString barredClasses;                            // 60680: the business-class letters barred by 60679
};
TSettleSettings ReadSettleSettings();

// The operator's own settings of the desk, each stored under its key.
struct TSettlePersonal {
    QString apply;                              // "OUTSETTLE_PARA_APPLY": merged IPO slips
    QString bank;                               // "OUTSETTLE_PARA_BANK": merged interbank slips
    QString dvp;                                // "OUTSETTLE_PARA_DVP": merged DVP slips
    QString dividendSet;                        // "OUTSETTLE_PARA_DIVIDENTSET": dividends corrected
    QString printPurpose;                       // "OUTSETTLE_PARA_PRINTPURPOSE": the purpose's underlying share
    QString printPath;                          // "OUTSETTLE_PARA_PRINTPATH": the slip's file pattern
    QString autoRefresh = QStringLiteral("1");  // "OUTSETTLE_PARA_AUTOREFRESH": the list read again after a run
};
// The keys in their stored order with their members.
struct TSettlePersonalKey {
    const char* key;
    QString TSettlePersonal::*member;
};
inline constexpr TSettlePersonalKey kSettlePersonalKeys[] = {
    {"OUTSETTLE_PARA_APPLY", &TSettlePersonal::apply},
    {"OUTSETTLE_PARA_BANK", &TSettlePersonal::bank},
    {"OUTSETTLE_PARA_DVP", &TSettlePersonal::dvp},
    {"OUTSETTLE_PARA_DIVIDENTSET", &TSettlePersonal::dividendSet},
    {"OUTSETTLE_PARA_PRINTPURPOSE", &TSettlePersonal::printPurpose},
    {"OUTSETTLE_PARA_PRINTPATH", &TSettlePersonal::printPath},
    {"OUTSETTLE_PARA_AUTOREFRESH", &TSettlePersonal::autoRefresh},
};

// A business flag or a code among a few the rules name.
inline bool FlagIn(int Flag, std::initializer_list<int> Set)
{
    for (int s : Set)
        if (Flag == s)
            return true;
    return false;
}
inline bool CodeIn(const QString& Value, std::initializer_list<const char*> Set)
{
    for (const char* s : Set)
        if (Value == QLatin1String(s))
            return true;
    return false;
}

// One list row: field name (lower case) to its text.
class TSettleRecord {
public:
    TSettleRecord() = default;
    TSettleRecord(std::initializer_list<std::pair<const char*, const char*>> Fields);
    QString Get(const char* Field) const;
    int Int(const char* Field) const { return Get(Field).trimmed().toInt(); }
    void Set(const QString& Field, const QString& Value) { fields_.insert(Field.toLower(), Value); }
    bool IsEmpty() const { return fields_.isEmpty(); }

private:
    QHash<QString, QString> fields_;
};

// The status boxes of the desk.
struct TSettleBoxes {
    bool CshUnSettle = false, CshSettled = false, CshUnCheck = false, CshChecked = false;
    bool StkUnsettle = false, StkSettled = false, StkUnCheck = false, StkChecked = false;
    bool UnPrint = false;
};

// What the advanced search holds; lists are the pickers' comma-joined keys, dates yyyymmdd or 0.
struct TSettleSearch {
    QString Funds, Units, Trust, Status, Markets, SettleTypes, BusinFlags, BusinTypes;
    QString InterCode, OriginalNo, BankAccount;
    int MinTrade = 0, MaxTrade = 0, MinSettle = 0, MaxSettle = 0;
};

// The condition text of "OutSettleList"/"HisOutSettleList" (parts ended by the character 1):
// the status part, or "(1=0)" and nothing else when no status results; the search parts; the
// unprinted part. Rights are the operator's letters on menu 2029.
QString BuildSettleCondition(const TSettleBoxes& Boxes, const QString& Rights, const TSettleSearch& Search,
                             const QString& Param60071, const QString& Param40711);
// The status term alone: "" no box, "1=2" boxes without a list right.
QString BuildStatusTerm(const TSettleBoxes& Boxes, const QString& Rights);

// Texts of the codes the list and its pages show.
QString SettleStateText(const QString& Code);
QString SettleTypeText(const QString& Code);
QString LinkedStatusText(const QString& Code);
QString PendStatusText(const QString& Code);
QString CurrentStatusText(const QString& Code);
QString TrustText(const QString& Code);
QString NeedPrintText(const QString& Code);
// A yyyymmdd integer as "yyyy-MM-dd" (0 or empty: empty; no date: the text as stored).
QString SettleDateText(const QString& Text);
// Font colour of a list row; an invalid colour is the window text colour.
QColor SettleRowColour(const TSettleRecord& Row);
// Whether a tick on this row is taken back: it needs its values entered one by one.
bool TickTakenBack(const TSettleRecord& Row, const QString& ActualBusinType);

// True when some "|"-separated entry holds Id in its first field (kinds 1 and 2) or its
// third (kind 3).
bool EntriesHoldId(const QStringList& Entries, const QString& Id, int Kind);
// Through the local cache's right lists of the operator.
bool HasDataRight(const QString& Id, int Kind, const QString& Right);

// The settlement current of a record as the trace-back finds it.
struct TSettleCurrent {
    bool Found = false;
    QString Operator;
    int Date = 0;
};

// A record of the same batch or the opposite transfer leg, with its cash-transfer status.
struct TTransferRow {
    QString Serial, OriginalNo, CashStatus;
};

struct TSettleContext {
    int BusinessDate = 0;
    QString Operator;
    QString Rights;  // letters on menu 2029
    TSettleSettings Settings;
    std::function<bool(const QString& Id, int Kind, const QString& Right)> DataRight;
    std::function<void(const QString& Text)> Tell;
    std::function<bool(const QString& Question)> Ask;
    std::function<void(const QString& Text)> Debug;
    // The custody flag of an asset unit; false when it could not be read.
    std::function<bool(int AssetId, QString& Trust)> ReadCustody;
    // The record's settlement current of a content; false with Error when the read failed.
    std::function<bool(const QString& Content, TSettleCurrent& Current, QString& Error)> ReadCurrent;
    std::function<int(int FundId)> FundBusinessDate;
    std::function<QString()> AccountCaption;
    // GetRelateOriginal(0) of the record: the batch's originating numbers.
    std::function<QString()> RelateOriginals;
    // The batch's records; false with Error when none or the read failed.
    std::function<bool(std::vector<TTransferRow>& Rows, QString& Error)> SameBatch;
    // The opposite transfer leg; false with Error when none or the read failed.
    std::function<bool(TTransferRow& Row, QString& Error)> TransferPair;
};

// Whether the record is to be settled in the depository settlement module (60679, 60680).
bool NeedsDepositorySettlement(const QString& Content, const TSettleRecord& Row, const TSettleContext& Ctx);
// False when the instruction behind the record is cancelled (status "3"); no instruction: true.
bool IsInstructionActive(const TSettleRecord& Row);
// The cash-transfer rules; refusals collected into Messages.
bool CheckCashTransferState(const QString& Content, const TSettleRecord& Row, const TSettleContext& Ctx, QString& Messages,
                            bool CollectAll);
bool CheckTraceBackTransferState(const QString& Content, const TSettleRecord& Row, const TSettleContext& Ctx,
                                 QString& Messages, bool CollectAll);
// The checks before one record's settlement or trace-back of Content ("1" cash, "2"
// securities); a refusal is told through the context. Row empty: the list is empty.
bool CheckSettleAllowed(const QString& Content, const TSettleRecord& Row, const TSettleContext& Ctx);
bool CheckTraceBackAllowed(const QString& Content, const TSettleRecord& Row, const TSettleContext& Ctx);
// After a settlement: nothing more to do.
bool CheckAfterSettle(const QString& Content, int Mode, QString& Text);

}  // namespace otc
