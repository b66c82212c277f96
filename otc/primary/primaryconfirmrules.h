#pragma once
// The rules of the distribution confirmation desk that need no window: the instruction list's
// status filter, what one lock tick does, the available-cash verdict of a group, the action
// buttons of a line and the trade ticket's fields.

#include "framework/ui/templates/templatepublic.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>
#include <utility>

class TKwDataSet;

namespace otc {

// Mode "1" by the three boxes; mode "2" the valid lines with reviews waiting, passed or failed.
QString PrimaryStatusFilter(const QString& Mode, bool Executed, bool Modified, bool Cancelled);

// The advanced condition as bound text: "(1=1) and a.<field> <op> :cN", only for the fields
// and operators the query dialog writes; Values gets the values in order. History follows a
// row on "a.l_date" as the frame's date switch does (unchanged without one).
QString PrimaryAdvancedCondition(const TConditionRows& Rows, int Today, bool& History, QVariantList& Values);

// What ticking or unticking a line's lock does.
enum class TLockStep { Unlock, HistoryWarning, CheckCashThenLock, Lock, NoCombiRight, Untick };
TLockStep PrimaryLockStep(bool Ticking, bool History, const QString& InstrStatus, bool CombiRight, bool CashCheckOn,
                          const QString& ExecuteStatus);

// The cash question's state across the lines of one run: asked once, Yes carries on.
struct TCashAsk {
    bool Ask = true, Yes = false;
};
struct TCashFigures {
    double Need = 0, Available = 0, Loose = 0;
    bool LooseOn = false;  // 60030 set and the server time before 60031
};
// Whether the loose figure may stand in: 60030 set and the server time (hhmmss) before 60031.
bool LooseCashApplies(bool On, int Now, int Cutoff);
// Whether the available figure falls short of the need: the T+0 figure, or the loose one when
// it is on and the T+0 one falls short.
bool CashFallsShort(const TCashFigures& F, double& Shown);
// The shortfall's text: "可用金额：…元  指令金额：…元".
QString CashShortfallText(double Available, double Need);

// The line's action buttons (instruction row and the current confirmation / review).
struct TPrimaryLine {
    bool Present = false, History = false, CombiRight = false;
    QString InstrStatus, ExecuteStatus;
};
struct TPrimaryButtons {
    bool Confirm = false, TraceInstruction = false, Ticket = false;
};
TPrimaryButtons PrimaryLineButtons(const TPrimaryLine& Line);
// "生成划款指令" and "按成交回溯" for the current confirmation.
std::pair<bool, bool> PrimaryConfirmationButtons(const TPrimaryLine& Line, bool HasConfirmation, const QString& CashStatus,
                                                 const QString& ConfirmStatus);
// "复核" for the current review record.
bool PrimaryReviewButton(bool HasRecord, bool History, const QString& CheckStatus, bool SelfReview,
                         const QString& InputOperator, const QString& Operator);

// The distribution trade ticket: its fifteen fields and the values of a deal.
struct TPrimaryTicket {
    int Date = 0, SettleDate = 0;
    QString ReportCode, StockName, StockFullName, RivalName, SettleTypeText, Memo, Direction;
    double Balance = 0, Price = 0, Amount = 0;
};
// "yyyy年m月d日" of yyyymmdd; empty for 0.
QString PrimaryTicketDate(int Date);
QList<std::pair<QString, QString>> PrimaryTicketValues(const TPrimaryTicket& Ticket);
std::unique_ptr<TKwDataSet> PrimaryTicketDataSet(const TPrimaryTicket& Ticket);
// Checks the paths and files, fills the fund's template and shows "打印预览"; false when it
// stopped on a refusal (shown).
bool PrintPrimaryTicket(QWidget* Parent, const TPrimaryTicket& Ticket, const QString& FundId, const QString& ConfirmNo);

}  // namespace otc
