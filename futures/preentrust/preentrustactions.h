#pragma once
// The rules of the monitor's actions on ticked pre-entrusts: which rows pause, activate or
// cancel, the texts of their confirmation, and the margin and closable checks of a manual
// launch. Plain values in and out, so the monitor, its tests and the bench share them.

#include "futures/services/futuresend.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace futures {

// 1 pause ("4"), 2 activate ("5"), 3 cancel ("6").
enum TPreEntrustAction { paPause = 1, paActivate = 2, paCancel = 3 };

// A ticked row under an action: a record to send, or filtered out.
enum class TActionVerdict { Record, Filtered };
// Withdrawable: how many launched entrusts of the row can still be withdrawn (activate of a
// triggered single). NoneWorking: a Lite cancel found the row's launched entrusts and none works.
TActionVerdict PreEntrustActionVerdict(int Kind, const QString& Status, const QString& Type, int Withdrawable,
                                       bool NoneWorking = false);
// Not empty and none of "5", "7", "8", "9".
bool IsWorkingEntrustStatus(const QString& Status);
// "请至少选中一条记录。", "请选择少于100条记录。" or empty when the selection may go on.
QString SelectionLimitText(int Selected);
// "共选中[n]条记录" and ",过滤不符合条件[f]条。" when rows were filtered.
QString ActionConfirmHead(int Selected, int Filtered);
// "是否要暂停？" ... of a kind; "暂停预埋单" ... the result word.
QString ActionQuestion(int Kind);
QString ActionWord(int Kind);
QString ActionFailText(int Kind);
// "c_action" of a kind.
QString ActionCode(int Kind);

// ---- manual launch ----------------------------------------------------------------------

// Margin needed by the opening lines of one asset unit.
struct TMarginCheck {
    int AssetId = 0, CombiId = 0, Lines = 0;
    double Needed = 0;
    int Result = 0;  // -1 check failed, 0 fine, 1 not enough
    QString Text;
};
// Closable amounts by key (direction|combination|holder|seat|contract|investment type).
struct TClosableCheck {
    int AssetId = 0, CombiId = 0, Lines = 0;
    QString Direction, InterCode, InvestType, Holder, Seat, Market;
    int Buckets[4] = {0, 0, 0, 0};  // close type "1" (and others), "2", "3", "4"
    int Result = 0, TodayResult = 0, YesterdayResult = 0, TotalResult = 0;
    QString Message, TodayMessage, YesterdayMessage, Text;
};
struct TClosableAmounts {
    int Long = 0, Short = 0, YesterdayLong = 0, YesterdayShort = 0;
};
// The usable margin of a unit (false with the error); the closable amounts of a check's key.
using TBalanceLookup = std::function<bool(int AssetId, double& Balance, QString& Error)>;
using TAmountLookup = std::function<bool(const TClosableCheck& Key, TClosableAmounts& Amounts)>;

struct TAvailability {
    std::map<int, TMarginCheck> Margins;          // by asset unit
    std::map<QString, TClosableCheck> Closables;  // by key
};
QString ClosableKey(const TManEntrustInfo& Line);
// Groups the lines and asks each check once.
TAvailability CheckAvailability(const std::vector<TManEntrustInfo>& Lines, const TBalanceLookup& Balance,
                                const TAmountLookup& Amounts);
// The reason of each line (empty when it passes).
QStringList AvailabilityReasons(const std::vector<TManEntrustInfo>& Lines, const TAvailability& Checks);

}  // namespace futures
