#pragma once
// "指令分发": the approved instructions that wait for a trader, the traders who may take the
// chosen ones with their load, the current instruction on four detail pages; the list follows
// the company's instruction pushes and, with "自动刷新", a timer while its menu is active.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/templates/templatepublic.h"
#include "framework/data/middleware/layouts/dispenseinterface.h"
#include "instructions/dispense/dispensesql.h"

#include <QEvent>
#include <QHash>
#include <QModelIndexList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;
class QWidget;
class TBizUnpacker;
class TKwCheckBox;
class TKwDataSet;
class TKWQuery;
class TPageControl;
class TSubscribe;
class TTabSheet;

namespace instructions {

// A shortcut key the host hands to the desk (key code, key data).
using ::TDeskShortcutEvent;

// The instruction list's statement: the waiting instructions of the operator's dispense rights
// (40112 picks the link), status condition, extra condition and order appended, placeholders
// replaced; with an advanced condition the whole wrapped as "select * from (...) where ...".
QString DispenseListSql(const QString& DispRight, const QString& StatusFilter, const QString& OperatorNo,
                        const QString& SumCurrency, const QString& Condition);
// The trader list of the chosen instructions' traders (empty Traders: nobody, unless NoFilter);
// States, when set, keeps traders of those login states ("ShowOnlyOnline").
QString DispenseTraderSql(const QString& Traders, bool NoFilter, const QString& CompanyNo,
                          const QString& States = QString());
// The login states of a trader's trading terminal, each its code, "|" and its caption.
QStringList TraderStateItems();
// The advanced condition of the list: the rows joined by " and ", then the portfolios.
QString BuildConditionText(const TConditionRows& Rows, const QString& Portfolios);
// The trader the instruction goes to by default (0: none).
int FindDefaultTrader(const QString& InstructionType, const QString& Portfolio, const QString& FundId,
                      const QString& InterCode);

// The rows of a grid with a selected cell, in the order they were selected: a click selects a
// row's shown cells only, so a row with hidden columns is never wholly selected.
QModelIndexList SelectedGridRows(const QTableView* Grid);

// The keys and statuses of one instruction of a dispense run.
struct RInstrInfo {
    QString l_daily_instruction_no, l_index_daily_modify, vc_inter_code, c_instruction_type, c_instruction_status,
        c_dispense_status, l_operator_no, c_entrust_execute_status, c_deal_execute_status, c_cancel_dispense_status;
};

class TfrmInstrDispense : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmInstrDispense(QWidget* Owner = nullptr);
    ~TfrmInstrDispense() override;

    // The clock of the refresh throttle (milliseconds); tests set their own.
    std::function<std::int64_t()> Clock;

    QPushButton *btnDispense, *btnRefuse, *btnQuery, *btnPrint, *btnTraderSet, *btnRefuseReason, *btnExport, *btnColor,
        *btnParamSet, *btnRefreshInfo, *btnFieldSelect;
    QWidget* pnlTrader;
    QTableView *dbgTrader, *dbgInstr;
    TKWQuery *qryTrader, *qryInstruction, *qryDetail, *qryStock, *qryInstrRisk, *qrySameStockInstr;
    TPageControl *pgDispense, *pgDetail;
    TTabSheet *tabInstruction, *tsDetail, *tsStock, *tsRisk, *tsSameStock;
    TKwCheckBox *chkShowDispensed, *chkShowRefused, *chkShowModified, *chkShowCancel, *chkShowDone, *chkRefresh;
    QPushButton* spbDefaultStatus;
    QSpinBox* spedtRefresh;
    QWidget *pnlDetailInfo, *pnlSummary;
    QTableView *DBGridEh1, *dbgdRisk, *dbgrdhSameStockInstr;
    QTimer* tmRefresh;
    QWidget *stbInstr = nullptr, *pnlRefresh = nullptr;

    // How many list refreshes were performed since creation.
    int RefreshCount() const { return refreshes_; }
    int RememberedTrader() const { return rememberedTrader_; }
    bool HintsShown() const { return hintsShown_; }
    const TDispenseColours& Colours() const { return colours_; }
    TSubscribe* Subscription() const { return sbscrbDispense_.get(); }
    // The detail edits by caption ("指令序号:" ...) and the summary edits ("全公司买入数量:" ...).
    QLineEdit* DetailEdit(const QString& Caption) const { return detailEdits_.value(Caption); }
    // The text a cell shows, by the desk's display rules.
    QString DisplayText(TKwDataSet* DataSet, int Row, const QString& Field) const;

    void RefreshInstructionList();
    void RefreshTraderList();
    void RefreshCurrentInstruction();
    void pgDispenseChange();
    void pgDetailChange();
    void btnTraderSetClick();
    void btnQueryClick();
    void btnColorClick();
    void btnParamSetClick();
    void spbDefaultStatusClick();
    void btnPrintClick();
    void dbgTraderCellClick(const QModelIndex& Index);
    void btnExportClick();
    void btnFieldSelectClick();
    void actInstrExecute();
    void chkRefreshClick(bool On);
    void spedtRefreshChange(int Seconds);
    void tmRefreshTimer();
    void sbscrbDispenseReceive(const QString& MsgType, const QString& KeyWord);
    // The trader at row Row (0-based) becomes the only selected one and is remembered.
    void SelectTraderRow(int Row);

    // "分发" or "拒绝" (the sender tells them apart) of the selected instructions.
    void btnDispenseClick(QObject* Sender);
    // The reason dialog; from its button it only keeps the text.
    void btnRefuseReasonClick(bool FromButton);
    // One request; false, after "分发调用服务失败！", when the call failed or the service refused.
    bool SendDispense(const instructions::RDispenseInfo& Request);
    // The hints of the instructions of Keys (number|index quoted) and Numbers; turns the page.
    QString CheckDispenseHints(const QString& Keys, const QString& Numbers);
    // Both lists narrowed to the instructions with a line whose stock type fair dispense takes.
    void GetFairDispenseInstrs(QString& Keys, QString& Numbers);
    QString GetUntransferredHint(const instructions::RDispenseInfo& Request, const QString& Kind);
    // The remark dialog; false when cancelled.
    bool DispenseRemark(QString& Remark);
    const QString& LastDispenseError() const { return lastDispenseError_; }

protected:
    bool event(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    // The refresh panel on the status bar's line while it fits there, on a line of its own under
    // the boxes on a narrower window.
    void PlaceRefreshPanel();
    void FormCreate();
    void BuildStatusFilter();
    // Any of the five status boxes.
    void chkShowDispensedClick();
    void ApplyTraderPanelSettings();
    void ApplySummarySetting();
    void SetDispenseSubscription(bool On);
    void ForgetTrader();
    void RefreshDetailInfoPage(const QString& No, const QString& Index);
    void RefreshStockPage(const QString& No, const QString& Index);
    void RefreshRiskPage(const QString& No, const QString& Index, int Date, const QString& Fund);
    void RefreshSameStockPage(const QString& No, const QString& Index);
    QString InstrValue(const char* Field) const;
    QString SelectedKeys() const;
    void RunShortcut(int Key, Qt::KeyboardModifiers Modifiers);
    void ShowTraderHints();
    void DispenseRun(bool Dispense);
    // The other pending instructions fair dispense carries along for the chosen trader.
    std::vector<RInstrInfo> ForcedInstructions(const QString& Keys, const QString& Numbers, const QString& Trader);
    RInstrInfo InstrInfoAt(int Row) const;
    bool AskHints(const QString& Keys, const QString& Numbers);
    void actHideDetailExecute();
    // The five grids and their sections in the layout file.
    std::vector<std::pair<QTableView*, QString>> GridLayouts() const;

    QString baseInstr_, statusFilter_, condition_, companyNo_, operatorNo_;
    TDispenseRefreshThrottle throttle_;
    QTimer* pendingRefresh_;
    int refreshes_ = 0;
    bool busy_ = false, loading_ = false, hintsShown_ = false;
    int rememberedTrader_ = 0;
    TConditionPacket conditions_;
    QString portfolios_;
    QString dispenseMode_, questionMode_, lastReason_, dialogResult_, lastDispenseError_;
    bool groupMode_ = false;
    TDispenseColours colours_;
    std::unique_ptr<TSubscribe> sbscrbDispense_;
    QHash<QString, QLineEdit*> detailEdits_;
    QLabel* lblRival_ = nullptr;
};

}  // namespace instructions
