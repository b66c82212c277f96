#pragma once
// What the query panes and the entrust and instruction windows share: the one map from a
// status code to its skin icon and text, the price-spread and trading-unit checks, the
// corporate-action check, a bond's interest, the lock buttons of entry fields (kept in the
// operator's LockConfig.ini) and the instruction-side available cash and amount.

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QAbstractButton;
class TBaseControl;
class TBcStockCode;
class TCustomKwComboBox;
class TCustomKwDateTimePicker;
class TCustomKwEdit;
class TKwDataSet;

namespace orders {

struct RWithdrawItem;

// Fills IconKey and Text from the status map; a pair it does not list leaves both as they
// were. Values compare case-sensitively ("a" and "A" are different states). Always true.
bool GetStatusIconText(const QString& Kind, const QString& Value, QString& IconKey, QString& Text);

// ----- withdraws from the entrust windows -----

// Whether an entrust of this status can still be withdrawn.
bool IsWithdrawableStatus(const QString& Status);
// The status text the status map gives an entrust status.
QString GetEntrustStatusText(const QString& Status);
// The first text when all are equal, else empty.
QString CommonListValue(const QStringList& List);

// The withdraw item of the entrust query's current row (the security's code and name from the
// cache where it knows them).
RWithdrawItem ReadWithdrawItem(TKwDataSet& Rows);
// What a withdraw refused on the way: the statuses (with the last serial number) and the
// security types (with the last market) of the entrusts left out.
struct TWithdrawRefusals {
    QStringList Statuses;
    QString Serial;
    QStringList Types;
    QString Market;
    void NoteStatus(const QString& Status, const QString& EntrustNo);
    void NoteType(const QString& StockType, const QString& MarketNo);
    // The message when nothing could be withdrawn.
    QString Text() const;
};

// The operator's confirmation of the items: one item's text (ShowEntrustConfirm of that kind
// and Caption), several in the list "共撤销 n条" of Width under ListCaption (the unit column
// unless account mode 1).
bool ConfirmWithdrawItems(const std::vector<RWithdrawItem>& Items, int AccountMode, const QString& Caption,
                          const QString& ListCaption, int Width, int Kind);

// 0 when Price is a whole number of the security's minimum price spread, else -1 with the
// reason in Msg (when given).
int CheckPriceTick(const QString& InterCode, QString* Msg, long double Price);
bool IsPriceTickValid(const QString& InterCode, double Price);
// Whether Amount is a whole number of the direction's trading unit; Msg only on failure,
// with "|" and the unit after the text.
bool CheckTradeUnit(const QString& InterCode, const QString& Direction, QString& Msg, std::int64_t Amount);
// The bond's accrued interest per unit, and the same as NetPriceInterest when it trades at
// a net price (0 otherwise); both 0 for a code the cache has no bond row of.
void GetBondInterestPair(double& NetPriceInterest, double& Interest, const QString& InterCode);
// True while switch 60101 is off, else whether a checked, valid "433" corporate action of
// the scrip code is on record.
bool HasCorpAction433(const QString& ScripCode);

// The click handlers of the lock buttons: lock the control at its checked value ("解锁"
// on the button) or unlock it ("锁定"), and remember both in the form's Section.
void ToggleControlLock(TBaseControl* Picker, QAbstractButton* LockButton, const QString& Section);
void ToggleDateLock(TCustomKwDateTimePicker* Picker, QAbstractButton* LockButton, const QString& Section);
void ToggleComboLock(TCustomKwComboBox* Combo, QAbstractButton* LockButton, const QString& Section, const QString& Caption);
void ToggleStockCodeLock(TBcStockCode* Code, QAbstractButton* LockButton, const QString& Section);
void ToggleEditLock(TCustomKwEdit* Edit, QAbstractButton* LockButton, const QString& Section);

// The instruction's available cash of the combination's unit and the available amount of the
// security; 0 when the query fails or answers no row of them.
double GetInstrEnableBalanceValue(int CombiId, const QString& Direction, const QString& InterCode, int DailyInstructionNo);
double GetInstrEnableAmountValue(int CombiId, const QString& Direction, const QString& InterCode, int DailyInstructionNo);

// The instruction forms' own rules on values they already hold. The trade-unit rule: Side
// "1" buying, "2" selling (the direction cache's flags); false with the message the forms
// show (a text part and the unit after "|", or the "maintained wrong" text when the unit
// needed is below 1).
bool CheckTradeUnitRule(const QString& Side, const QString& Direction, int BuyUnit, int SellUnit, const QString& Name,
                        double Amount, QString& Message);
// Whole multiple of the tick with the house tolerance (halves away from zero); a tick of 0
// or less takes any price.
bool IsPriceOnTick(double Price, double Tick);

// ----- batch instruction issue: one "svc_dailydirect" call per instruction -----

// One instruction of a batch. A result whose ErrCode is -1 is not sent (again).
struct TInstrDirect {
    IN_DAILYDIRECT* Direct = nullptr;  // the caller's
    std::vector<IN_DAILYSTOCK> Stocks;
    OUT_DAILYDIRECT Result;
};
using TBatchInstrDirect = std::vector<TInstrDirect>;

struct TInstrIssueOptions {
    bool AskConfirm = true;
    bool ShowSuccess = true;
    int RiskJudgeMode = 0;
};

// Prepares the rows, runs the risk trial (parameter 60192), confirms, sends and shows the
// outcome: 0 all sent instructions issued, 1 some, -1 none (or nothing sent, or cancelled),
// -2 the risk trial stopped or could not run.
int DirectInstructionBatch(TBatchInstrDirect& Batch, TInstrIssueOptions Options, int RiskBatchKind);
// Sends the instructions not marked failed, without dialogs: one line per instruction. A
// refusal of the service is a failure too. Returns 0.
int CallDailyDirect(int& FailCount, int& SuccessCount, QStringList& FailLines, QStringList& SuccessLines,
                    TBatchInstrDirect& Batch);
// The risk record of a row of a batch instruction: the header's fund, combination, class,
// operator, dates and rival.
std::unique_ptr<IN_RISK> MakeBatchInstructionRisk(const IN_DAILYDIRECT& Direct, const IN_DAILYSTOCK& Row);

}  // namespace orders
