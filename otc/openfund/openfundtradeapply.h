#pragma once
// "开放式基金执行": the open-fund instructions approved and dispensed to the desk that the
// operator's rights cover, with the fund company and the funds involved beside the list and
// the buttons each row allows.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/templatepublic.h"

#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TKWQuery;

namespace otc {
struct RCheckValidData;
}

class TDataGridModel;

namespace otc {

class TOpenFundTradeApplyForm : public TKwForm {
    Q_OBJECT
public:
    explicit TOpenFundTradeApplyForm(QWidget* Owner = nullptr);
    ~TOpenFundTradeApplyForm() override;

    QPushButton *btnQuery, *btnRefresh, *btnPrintPreview, *btnExport, *kwbtbtnParam, *kwbtbtnOk, *kwbtnBK, *Button1;
    QPushButton *btnCashTransfer, *kwbtnAjunct, *kwbtbtnReason, *kwbtnGXCashLinked;
    QCheckBox *chkListEntrustCompleted, *chkShowModified, *chkShowCancel;
    QTableView* dbgrdhInstr;
    TKWQuery* kwqryInstr;
    TDataGridModel* dsInstr;
    QGroupBox *grpIssuer, *grp1, *grpFundInfo;
    QLineEdit *edtIssuerName, *edtLinkman, *edtPhone, *edtFax;
    // The invested fund's and the switched-in fund's facts: fee, redeem days, net value,
    // units held, account name, trade account, investment class, risk country.
    QLineEdit* edtFund[8];
    QLineEdit* edtInFund[8];
    QAction *actshowsql, *actf5, *N1;
    // The lock column's popup.
    QMenu* pmLock;
    QAction *LockAllInstr, *UnlockAllInstr, *N2MergeEntrust, *N3SplitEntrust;
    // The popup's fax forms and the direction they are sent in (the fund company by default).
    QAction *kwbtbtnPrint, *kwbtbtnPrintCanle;
    QMenu* pmFaxDirect;
    QAction *mnFaxToFund, *mnFaxToBank;
    bool FFaxToBank = false;

    QString FCondition = QStringLiteral(" 1 = 1 ");
    bool FHistory = false, FCashTransfer = false, FChannels = false;
    QString FInnerSql;
    // The rows of the last "高级查询", shown again at the next one.
    TConditionPacket FConditions;

    // Unordered only for the advanced query's own run: its rows come as the back office
    // gives them.
    void QueryInstructions(bool Ordered = true);
    // "高级查询": the dialog, the condition text and the history switch, then the list.
    void btnQueryClick();
    // "参数定制": the ticket folders of set "5".
    void kwbtbtnParamClick();
    // The statement of the list: the inner one with the cash columns, the rights and status
    // conditions, wrapped and ordered.
    QString InstructionSql() const;
    void dsInstrDataChange();
    std::optional<QString> InstrText(int Row, const QString& Field, const QString& Value) const;

    // The selected instruction rows; none when the list is empty, a merged row is among several
    // (after the box) or the current row is a merged one, which goes to Merged by its numbers.
    std::optional<QList<int>> ChosenInstrRows(const std::function<void(const QString&)>& Merged);
    // 执行确认: one check line per selected row, the operator's decision in the dialog, one
    // execution per accepted line, the results and a requery.
    void kwbtbtnOkClick();
    // 撤销确认: each selected row checked and rolled back, the results and a requery.
    void kwbtnBKClick();
    // 0 covered, 1 the operator chooses, 2 refused; on 1 and 2 the line is added.
    int CheckEnableForExecution(const RCheckValidData& Data, QStringList& Lines);
    // How the checked instructions of one confirmation stand.
    struct TExecutionCounts {
        int Refused = 0, Choice = 0, Allowed = 0;
    };
    // An instruction past its rights and purchase limit: the enable check, then its line
    // (a limit's warning under WarningFlag), counted.
    void AddExecutionLine(const std::function<QString(const char*)>& Field, double Balance, const QString& LimitWarning,
                          const char* WarningFlag, QStringList& Lines, TExecutionCounts& Counts);
    static QString ExecutionSummary(const QString& Head, const TExecutionCounts& Counts);
    double QueryCashEnable(int Fund, int Combination, const QString& InterCode, int DailyNo);
    double QueryCashEnableBeforeCutoff(int Fund, int Combination, const QString& InterCode);
    double QueryAmountEnable(int Combination, int DailyNo, const QString& Direction, const QString& InvestType,
                             const QString& InterCode, const QString& Market);
    // 0, or -1 with the back office's text in Msg.
    int ExecuteInstructionLine(const QString& Line, QString& Msg);
    // The execution record of a line whose fields Field gives (a list row or a merged line),
    // sent with the batch number of a merged execution (empty for a single one).
    int SendExecution(const QString& Line, const std::function<QString(const char*)>& Field, const QString& Batch,
                      QString& Msg);
    // 执行确认 of a merged row: its lines checked, the operator's decision, then all of them
    // confirmed under one batch number or, at the first failure, none (the confirmed ones are
    // taken back).
    void ExecuteMergedInstruction(const QString& Numbers);
    // Space on a merged row: its lines alone (执行确认, 撤销确认, 打印交易单, 交易说明 and unlocking
    // off); Space again: the list as it was, back on the merged row.
    void N1Click();
    bool FDetail = false;
    QString FDetailNumbers, FDetailKey;
    // 撤销确认 of a merged row: its lines taken back in order, stopping at one not executed.
    void RevokeMergedInstruction(const QString& Numbers);
    int RollbackExecution(const QString& DailyNo, const QString& ModifyIndex, QString& Msg, const QString& Date,
                          const QString& Combination);
    void MarkCheckConfirmRevoked(const QString& ConfirmNo);

    // The 锁定 column (10502 "1"): the ticks from c_lock_flag, a tick locking or unlocking the
    // row's instruction, and the popup's 全部锁定 / 全部解锁.
    bool LocksOn() const;
    void LoadLockFlags();
    bool LockInstruction(int Date, int DailyNo);
    bool UnlockInstruction(int Date, int DailyNo);
    void kwqryInstrB_LOCK_FLAGChange(int Row, bool Ticked);
    void LockAllInstrClick();
    void UnlockAllInstrClick();
    // 合笔: the selected lines of one fund merged into one entrust after their checks; 拆分: a
    // merged row split again. A merge lists as one row "混合" (number -1) with its numbers.
    struct RCheckMerge {
        QString Date, Fund, InterCode, Direction, Combi, InstructionStatus, Operator, ExecuteStatus, ExceedFlag;
    };
    void N2MergeEntrustClick();
    void N3SplitEntrustClick();
    bool CheckMergeCandidate(const RCheckMerge& First, int Row, QString& Msg);
    bool SaveMergedEntrust(const QString& Numbers);
    bool SplitMergedEntrust(const QString& SerialNo);
    // The list's statement with the merges in status "1" as one row each.
    QString MergedListSql(const QString& Inner);
    // 生成划款指令: one result line per selected row, the summary, a requery after a success.
    void btnCashTransferClick();
    void AddResultLine(QStringList& Lines, int Row, const QString& Msg) const;

    // 0, or -1 after its message when a merged row is among several selected.
    int CheckNoMergedRowSelected();
    // Several forms at once: one market, no merged row.
    bool CheckFaxSelection();
    // The application forms ("打印申请传真") and the cancellation forms ("打印撤销传真", with the
    // numbers of the applications cancelled) of the selected rows, made and shown in the
    // print view, then removed.
    void kwbtbtnPrintClick();
    void kwbtbtnPrintCanleClick();
    void PrintFaxes(const QString& Kind);
    void mnFaxToFundClick();
    void mnFaxBankClick();
    // 打印交易单: the current subscription's or redemption's ticket from the fund's template,
    // in the print view.
    void Button1Click();
    // 通知资金联动: the cash linkage of the selected executed rows.
    void kwbtnGXCashLinkedClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void ShowDetails(int Row);
    void LayoutColumns();
    bool layoutRestored_ = false;
    bool loadingLocks_ = false, inLockChange_ = false;
};

}  // namespace otc
