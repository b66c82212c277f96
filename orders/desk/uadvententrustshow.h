#pragma once
// Conditional orders ("埋单"): the rules the entry form and the pane share (codes and their
// texts, the edits' mapping onto the record, the status rules of the commands, the pane's
// statement) and the pane "埋单查询", which lists the operator's current versions, filters them
// by trigger and run status, steers them by commands to the executor and reloads when the
// executor announces a change.

#include "framework/data/middleware/layouts/adventinterface.h"
#include "orders/desk/deskpanes.h"
#include "orders/queries/formmaindetailbase.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class QMenu;
class QAction;
class QLabel;
class TKwCheckBox;
class TSubscribe;

namespace orders {

namespace advent {

// Display texts of the codes; Pane spells type "1" as the pane does ("止赢单").
QString AdventTypeText(const QString& Code, bool Pane = false);
QString TriggerModeText(const QString& Code);
QString PriceControlText(const QString& Code);
QString TriggerStatusText(const QString& Code);
QString PriceModeText(const QString& Code);
QString AmountModeText(const QString& Code);
QString IntervalModeText(const QString& Code);
QString WithdrawModeText(const QString& Code);
QString EntrustFlagText(const QString& Code);
QString StatusText(const QString& Code);
// The entry form's list items ("code|text") of the price and amount modes for a direction.
QStringList PriceModeItems(const QString& Direction);
QStringList AmountModeItems(const QString& Direction);
// A quote-linked mode (a book level or "N"): anything but "0".."3".
bool IsQuoteLinkedMode(const QString& Code);

// The three price and three quantity edits of the entry form, in layout order.
struct TStrategyEdits {
    double Price1 = 0, Price2 = 0, PriceStep = 0;
    qint64 Amount1 = 0, Amount2 = 0, AmountStep = 0;
};
// The edits onto the record's price and quantity fields by its modes, and the exact reverse.
void ApplyStrategy(const TStrategyEdits& Edits, TIN_ADVENT& Record);
TStrategyEdits StrategyOf(const TIN_ADVENT& Record);
// The record's SQL-literal members quoted (inner quotes doubled), and back.
void QuoteTextMembers(TIN_ADVENT& Record);
QString Unquoted(const QString& Literal);

// What the pane's commands may do on a row; the refusal's text, or empty when allowed.
enum class TAction { Modify, Suspend, Resume, Abandon, Withdraw, Trigger };
// Suspend has no text: it is refused silently (Refused set).
QString ActionRefusal(TAction Action, const TIN_ADVENT& Row, bool* Refused = nullptr);
QString CommandCode(TAction Action);
// Outside 09:14:55..15:00:05 an abandon is written directly, inside it is a command.
bool AbandonByCommand(int Hhnnss);
// The version set to "5" for its own operator; commits, rolls back and raises on an error.
QString AbandonSql(qint64 AdventNo, qint64 AdventModify, qint64 OperatorNo);
// The popup's enabled items at the business date and database time.
struct TPopupState {
    bool Modify = true, Suspend = true, Resume = true, Abandon = true, Withdraw = true, Trigger = true;
};
TPopupState PopupState(const TIN_ADVENT& Row, int BusinessDate, int Hhnnss);

// The pane's status filter of the seven boxes (未触发, 已触发, 有效, 运行, 暂停, 完成, 废弃).
QString StatusFilterSql(const std::array<bool, 7>& Boxes);
QString BuildQuerySql(qint64 OperatorNo, bool InstructionOrders, const std::array<bool, 7>& Boxes);

// "no|modify|market|code|operator".
QString CommandContent(qint64 AdventNo, qint64 AdventModify, const QString& Market, const QString& ReportCode,
                       qint64 OperatorNo);
// The command packed and published under "ADVSERVER"; PushMsg's result (negative: failed),
// Error the text of a failure.
int PublishCommand(const QString& Code, const QString& Content, QString& Error);
// One row of the pane's statement as a record, each column's value by its name.
void ReadAdventRow(const std::function<QVariant(const QString& Column)>& Value, TIN_ADVENT& Record);

}  // namespace advent

class TfrmAdventShow : public TfrmMainDetailBase, public TDeskAdventList {
    Q_OBJECT
public:
    explicit TfrmAdventShow(QWidget* owner = nullptr);
    ~TfrmAdventShow() override;

    QWidget* Form() override { return this; }
    void RefreshData() override;
    QAbstractItemView* Grid() override;
    void SetInstructionOrders(bool on) override { InstructionOrders = on; }

    TKwCheckBox* chkTriggered;
    TKwCheckBox* chkWaitTrigger;
    TKwCheckBox* chkValid;
    TKwCheckBox* chkRun;
    TKwCheckBox* chkSuspend;
    TKwCheckBox* chkFinished;
    TKwCheckBox* chkDelete;
    QWidget* pnlFilter;
    QMenu* pmAdventShow;
    QAction* NModify;
    QAction* NSuspend;
    QAction* NContinue;
    QAction* NDelete;
    QAction* NWithdrawAdvent;
    QAction* NHandTrigger;
    std::unique_ptr<TSubscribe> sbscrbInstr;

    bool InstructionOrders = false;
    // The entry form's modify callback.
    std::function<void(TfrmAdventShow* pane, const TIN_ADVENT& record)> OnModify;
    // The database clock (hhnnss) and the business date (yyyymmdd); tests pin them.
    std::function<int()> DatabaseTime;
    std::function<int()> BusinessDate;
    // Commands leave through here (code, content); tests may watch.
    std::function<int(const QString& code, const QString& content, QString& error)> Publish;

    void QueryData() override;
    // A reload after the operator's own change, not held back by the refresh gap.
    void ReloadNow();
    void chkTriggeredClick();
    void pmAdventShowPopup();
    void NModifyClick();
    void NSuspendClick();
    void NContinueClick();
    void NDeleteClick();
    void NWithdrawAdventClick();
    void NHandTriggerClick();
    void sbscrbInstrReceive(const QString& type, const QString& key);
    bool ReadCurrentRow(TIN_ADVENT& record);
    std::array<bool, 7> Boxes() const;

protected:
    void FormShow() override;
    bool event(QEvent* e) override;

private:
    void setupUi();
    void RunQuery(bool fromFilter);
    void LoadDone();
    void SendCommand(advent::TAction action);
    void SubscribeAdventNotices();
    qint64 OperatorNo() const;

    std::array<bool, 7> remembered_{};
    bool busy_ = false;
    bool filterLoad_ = false;
    bool shownOnce_ = false;
    bool noticeWaiting_ = false;  // a notice came inside the refresh gap; it loads after it
};

TfrmAdventShow* CreateAdventShowPane(QWidget* window);
// The trading desk's conditional-order pane and entry form come from here.
void InstallAdventFactories();

}  // namespace orders
