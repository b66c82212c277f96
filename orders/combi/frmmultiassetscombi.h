#pragma once
// "组合指令": the multi-asset combination instruction window the exchange instruction window
// hosts on its tab. It shows the positions and cash of the chosen parameter set's accounts and
// units as a tree grouped by two dimensions, with current ratios, availability and the
// template's securities; the operator's parameter sets are kept through "配置".

#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/windowmessages.h"
#include "orders/combi/combiinstrsupport.h"
#include "orders/combi/combishare.h"
#include "orders/queries/forminstrpublic.h"

#include <QHash>
#include <QModelIndex>
#include <QPoint>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QColor;
class QFont;
class QKeyEvent;
class QLabel;
class QPushButton;
class QToolButton;
class TBaseControl;
class TBcTradeOp;
class TDBTreeNode;
class TKWQuery;
class TKwDataSet;
class TKwDateTimePicker;
class TKwGridTreeEx;
class TKwTreeGrid;
class TjwTreeDataSet;
class TjwTreeField;
class TjwTreeNode;
class TTreeRowData;

namespace orders {

// Raised by an instruction window after an issue that succeeded: head, its lines, the kind
// ("1" a new instruction) and the index of the last line.
using TInstructionIssuedEvent = std::function<void(const IN_DAILYDIRECT& Head, const std::vector<IN_DAILYSTOCK>& Stocks,
                                                   const QString& Kind, int LastIndex)>;

// What the portfolio analysis page changes in the shared tree: its statement and enable
// queries, cash of kinds 1 and 2 only, the unit lines and the further columns it shows.
struct TCombiTreeOptions {
    bool Portfolio = false;
};

class TfrmMultiAssetsCombi : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmMultiAssetsCombi(QWidget* owner = nullptr);
    ~TfrmMultiAssetsCombi() override;

    // --- controls, as laid out ----------------------------------------------------------
    QToolButton* SpeedButton1;
    QPushButton* kwSetPar;  // "配置"
    TBaseControl* bcsets;
    QPushButton* btnclose;
    QPushButton* btnexpand;
    TBaseControl* bcTradeType2;  // "维度二"
    TBaseControl* bsTradeType1;  // "维度一"
    TBaseControl* bcModelType;
    TBaseControl* bcModel;
    QPushButton* kwcmodel;
    QPushButton* kwsingleinstr;  // "单笔指令"
    QLabel* lblOpNo;
    QToolButton* btnOpNo;
    TBcTradeOp* BcTradeOp1;
    QToolButton* sbSetParam;  // "参数定制"
    QToolButton* sbmemo;
    QLabel* lbl1;
    TKwDateTimePicker* kwEndDate;
    QToolButton* btnLockEndDate;
    QCheckBox* chkIsNextDay;
    QPushButton* btnRiskCheck;
    QPushButton* btnOk;
    QPushButton* kwbtnSaveMode;
    QPushButton* kwbtreset;
    TKwTreeGrid* DBGridEh1;
    TKwTreeGrid* DBGridEhDisPlay;
    QWidget* Panel1;

    // --- datasets -------------------------------------------------------------------------
    TKWQuery* kwStock;
    TjwTreeDataSet* KWTreeQry1;
    TKWQuery* kwqryCash;
    TKwDataSet* dsAssetMarketBalance;
    TKWQuery* kwQueryRatio;
    TKWQuery* kwqryModel;
    TKWQuery* kwqrycombi;
    TKwDataSet* dsFrozenNode;
    TKwDataSet* dsNextTradeDay;

    // --- what the exchange instruction window installs ------------------------------------
    TInstructionIssuedEvent OnInstructionIssued;
    // The instruction forms' single instruction dialog and memo dialog: the dialog passes what
    // it issues to the handler given.
    std::function<void(const TInstructionIssuedEvent& Issued)> OpenSingleInstr;
    std::function<bool(QString& Memo)> AskMemo;
    QString Memo;
    void kwsingleinstrClick();
    void sbmemoClick();

    // The risk steps (4 trial, 5 issue, 6 entrust) that end while the flag is clear only say
    // so and keep their result pending.
    void SetContinueAfterRisk(bool Flag) { ContinueEnabled = Flag; }
    bool ContinueAfterRisk() const { return ContinueEnabled; }
    // Carries on with the pending step, if any; the argument is not used.
    void ResumeAfterRisk(int Step = 0);
    bool RiskResultPending() const { return riskTrial_.Pending; }
    // A risk trial of the step has ended.
    void RiskCalculationEnded(int Step);
    // When set, what a resumed or continued step does instead of its follow-up.
    std::function<void(int Step)> OnRiskStep;

    // --- issuing ------------------------------------------------------------------------------
    // A risk trial's outcome and, for "生成指令", the instructions it tried.
    struct RRisk {
        bool Pending = false;
        QStringList ResultLines, ChosenLines;
        int JudgeResult = 0;
        int HitCount = 0;
        TBatchInstrDirect Batch;
    };
    void btnRiskCheckClick();
    void btnOkClick();
    // "保存方案": the tree's security rows with their target weights, saved per account or unit.
    void kwbtnSaveModeClick();
    // The trial: one record per changed row under one "SEQGENERAL" number; step 2 when there
    // is none, else the risk call posts step 4.
    void RunRiskTrial();
    // The checks before an issue: market state, direction, bond end date, business date and,
    // when the company asks, availability; ends with step 8 (10 after an error).
    void CheckBeforeIssue();
    void CheckAvailability();
    // Amounts below DropMinimum go back to 0 (and their rows are worked out again).
    void ClearSmallAmounts();
    // "l_combi_id|vc_inter_code": the row is frozen, so it leaves the trial and the issue.
    void ExcludeRiskRow(const QString& Key);
    // InstrMode "0" one instruction per security, "1" one combined instruction.
    void StartIssue();
    double SumInstructionAmounts();
    const QStringList& ErrorList() const { return errorList_; }
    const QStringList& InvalidList() const { return invalidList_; }
    const QStringList& ShortfallList() const { return shortfallList_; }
    int ChangedCount() const { return changedCount_; }
    bool SkipSuspended() const { return skipSuspended_; }
    QString JudgeBalance() const { return judgeBalance_; }
    QString JudgeAmount() const { return judgeAmount_; }
    // The risk records of the last trial or issue, kept until the next one.
    const std::vector<std::unique_ptr<IN_RISK>>& RiskRecords() const { return riskRecords_; }
    const TBatchInstrDirect& Instructions() const { return riskGenerate_.Batch; }
    // The follow-up of the trial LastStepCode names (4, 5 or 6), once.
    void ProcessRiskResult(int Code);
    // Kind "1": the first instruction alone; "2": every one not excluded. Raises step 7, or 10.
    void SendCombiInstructions(const QString& Kind);
    void BuildCombinedInstruction();
    void BuildPerSecurityInstructions();
    int LastStepCode() const { return lastStep_; }
    const RRisk& RiskTrial() const { return riskTrial_; }
    const RRisk& RiskGenerate() const { return riskGenerate_; }
    int SuccessCount() const { return successCount_; }
    int FailCount() const { return failCount_; }
    QString MemoText() const { return Memo; }
    // The state codes of vc_effect_range: 1 suspended, else 3 at the upper limit, else 4 at the
    // lower one, else 0; and the hint of each.
    static int EffectState(const QString& Codes);
    static QString EffectHint(const QString& Codes);
    // The hint of the grid's viewport point: a security's state over the state column.
    QString HintAt(const QPoint& Pos);
    // The same for a cell of the grid's model, wherever the mouse found it.
    QString HintOf(const QModelIndex& Index);
    // The text a visible row's cell of the field shows.
    QString CellText(int Row, const char* Field, const QString& Stored);
    // Only a loss in the floating profit is red.
    void DBGridEh1GetCellParams(int Row, int Column, bool Selected, QFont& Font, QColor& Back, QColor& Fore);
    // A currency row takes no keys but the moves: true when the key is swallowed.
    bool DBGridEh1KeyPress(QKeyEvent* Key);
    // The kept trader and end-date locks of LockConfig.ini.
    void RestoreLocks();
    void btnLockEndDateClick();

    // --- settings and state the other steps read -------------------------------------------
    const TMultiACSettings& Settings() const { return settings_; }
    const TCOMBIINSTRPARAMSETS& ParamSet() const { return *paramSet_; }
    int TreeKind() const { return treeKind_; }
    bool Busy() const { return busy_; }
    bool Formatting() const { return InternalChange; }
    const std::vector<double>& CashGroupRatios() const { return cashGroupRatios_; }
    QString TemplateName() const { return ChosenModelKey; }
    QString ErrorText() const { return errorText_; }
    int EditColumn(int i) const { return EditColumns[i]; }

    // --- this window's behaviour -----------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void LoadCombiSettings();
    void CacheTreeFields();
    void LockReadOnlyColumns();
    void UpdateFlagColumns();
    void FindEditColumns();
    void PlaceTemplateButton();
    void PlaceTemplateKindPicker();
    void PlaceTemplatePicker();
    void LoadCombiTraders();
    void bsTradeType1Refresh();
    void bsTradeType1Validate();
    void bcTradeType2Refresh();
    void bcModelTypeRefresh();
    void bcTradeType2Validate();
    void sbSetParamClick();
    void kwSetParClick();
    void bcsetsChange();
    void bcModelTypeChange();
    // "按模板调整": the chosen template's weights over the chosen units' securities.
    void kwcmodelClick();
    void ApplyModelTemplate();
    // The template's securities into kwQueryRatio; how many.
    int LoadModelStocks();
    void PrepareModelRows();
    void ApplyModelWeights();
    // The division of a securities group's value by the template's weights: the group met, then
    // the order of each of its security rows. Each window orders by its own rules.
    virtual void TemplateGroupStarts(TTreeRowData* Group);
    virtual void TemplateRowOrder(TTreeRowData* Row);
    void bcModelValidate();
    void btnOpNoClick();
    void kwbtresetClick();
    void KWTreeQry1BeginBuildTree(TDBTreeNode* Node);
    void KWTreeQry1GetFieldGroupType(const QString& FieldName, int& GroupType);
    // Step messages: 1 ends a load, 10 shows ErrorText; the others belong to the issue.
    virtual void WMCombiStep(int Step);

    // Load and figures. The portfolio page loads through its own query.
    virtual void LoadPositions();
    void OpenEmptyPositions();
    void kwStockAfterOpen();
    void FillAvailability();
    void FormatTreeRows();
    void ComputeCashAndRatios();
    void EnterBusy(const QString& Text);
    void LeaveBusy();
    // The mode of the next EnterBusy: 0 a new load, 1 a trial, 2 a reset or the reload after
    // sending, 3 a generate run; 1 to 3 keep the tree's expansion and current row.
    void SetBusyMode(int Mode) { BusyMode = Mode; }
    // The accounts, template and account mode of the next load's statement (for tests).
    QString PositionCondition() const;

    // Row edits: the row (the current one when none is given) worked out from a new amount
    // (kind 3) or target ratio (kind 4), then the unit's cash rows.
    void RecalcSecurityRow(int Kind, double Value, TTreeRowData* Row = nullptr);
    void RecalcCashRows();
    static double GetInstructionValue(const QString& AssetClass, const QString& InterCode, double LastPrice, double Price,
                                      double Amount);
    // The typed texts of the editable columns (see CheckTypedValue).
    void KWTreeQry1l_instr_amountSetText(bool& CanEdit, QVariant& NewValue);
    void KWTreeQry1en_priceSetText(TTreeRowData* Row, bool& CanEdit, QVariant& NewValue);
    void KWTreeQry1en_target_total_ratioSetText(TTreeRowData* Row, bool& CanEdit, QVariant& NewValue);
    // The stored values of the editable columns: the row worked out, a group's edit prepared for
    // sharing, and the row message posted.
    void KWTreeQry1l_instr_amountChange(TTreeRowData* Row, const QVariant& Value);
    void KWTreeQry1en_priceChange(TTreeRowData* Row, const QVariant& Value);
    void KWTreeQry1en_target_total_ratioChange(TTreeRowData* Row, const QVariant& Value);
    void KWTreeQry1frozen_flagChange(TTreeRowData* Row);
    void KWTreeQry1sale_flagChange(TTreeRowData* Row);
    void KWTreeQry1select_flagChange(TTreeRowData* Row);
    // The row messages, run after the grid's edit.
    void WMCombiFrozen();
    void WMCombiSale();
    void WMCombiValue();
    void WMCombiSelect(TTreeRowData* Row = nullptr);
    QString PriceType() const { return priceType_; }
    // A group's edit shared over its children, one child a call (the tree walks them).
    void KWTreeQry1ShareValue(TjwTreeNode* Sub, TjwTreeField* Field, double GroupNew, double Leave, double RowValue,
                              double& NewValue);
    void ClearShareAccumulators() { share_ = RCurAssetInfo{}; }
    const RCurAssetInfo& ShareAccumulators() const { return share_; }
    const TCombiShareState& ShareState() const { return shareState_; }

protected:
    TfrmMultiAssetsCombi(QWidget* owner, const TCombiTreeOptions& Options);
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;
    // A typed amount (kind 3) or ratio (kind 4) on a security row.
    virtual void RowOrderEdited(int Kind, double Value, TTreeRowData* Row) { RecalcSecurityRow(Kind, Value, Row); }
    // A trader's tick of "冻" or "卖" on the row, before its message is posted: a frozen
    // security goes back to its holding plus what is under way, a sold one sells all it can.
    virtual void FlagEdited(TTreeRowData* Row, const QString& Field);
    // Whether the grid opens the row's cell of the field for typing or ticking: a security row
    // takes every edit; a group that holds securities takes a target, an amount and the ticks
    // (a first-level row no ticks); the cash node and currency rows take none.
    bool RowTakesValue(TTreeRowData* Row, const TjwTreeField& Field);
    bool CashNode(TTreeRowData* Row);
    bool SecuritiesGroup(TTreeRowData* Row);
    bool Portfolio() const { return options_.Portfolio; }
    TCOMBIINSTRPARAMSETS& MutableParamSet() { return *paramSet_; }
    TKwGridTreeEx* TreeLink() const { return treeLink_; }
    // The load listed its units, "(0,id…)"; the portfolio page reads their lines then.
    virtual void UnitsListed(const QString& List) { Q_UNUSED(List); }
    const std::vector<TTreeRowData*>& TreeRows() const { return rows_; }
    // The rows again after the tree changed.
    void ReadTreeRows() { CollectRows(); }
    // The node key (caption parts) a row was built with; empty for a security row.
    QString BuildKeyOf(TTreeRowData* Row) const;
    void SetFlagValue(TTreeRowData* Row, const char* Field, const QVariant& Value);
    // The operator's parameter sets of the window's type into kwqrycombi and the set picker.
    void OpenParamSets();
    // kwqrycombi's rows as the set picker's items, the default set chosen (run quiet by OpenParamSets).
    void bcsetsRefresh();
    // The security rows not frozen with an amount, which an instruction or entrust is built of.
    std::vector<TTreeRowData*> ChangedSecurityRows();
    // A finding line of the checks: account, unit with modes 2 and 3, code, name, message.
    QString FindingLine(TTreeRowData* Row, const QString& Message);
    // The cached security is suspended.
    bool Suspended(TTreeRowData* Row);
    // The suspended securities among the changed rows listed with the question whether to drop
    // them: Drop the answer (true when none is suspended), Tradable the rows left; how many were
    // suspended.
    int AskToDropSuspended(bool& Drop, int& Tradable);

    // Tree rows in order, read and written by field name.
    void CollectRows();
    TjwTreeField* F(const char* Name);
    QString Text(TTreeRowData* Row, const char* Field);
    double Num(TTreeRowData* Row, const char* Field);
    void SetNum(TTreeRowData* Row, const char* Field, double V);
    void SetText(TTreeRowData* Row, const char* Field, const QString& V);
    int Level(TTreeRowData* Row);
    QString CaptionOf(TTreeRowData* Row) const;
    QString DimensionOne() const;
    QString DimensionTwo() const;
    bool SelectKey(TBaseControl* Picker, const QString& Key);
    int accountMode_ = 1;
    bool busy_ = false;
    int BusyMode = 0;
    // Changes of the parameter set since the window was made.
    int SetChangeCount = 0;
    // Set while the window writes rows itself: the field handlers keep out.
    bool InternalChange = true;
    // Set while rows are worked out again (a row, the cash rows, a template).
    bool RecalcBusy = false;
    // Set while a typed target writes its row's "卖".
    bool RatioTypingBusy = false;
    // Set while a posted row message recounts the rows.
    bool BatchBusy = false;
    // The current row when a busy step began, taken again when its node is not found.
    int SavedRecNo = -1;
    // Cleared by the host while the tab is hidden: a trial ending then waits.
    bool ContinueEnabled = true;
    // The one instruction of the batch a one-line confirmation names.
    int SingleIndex = -1;
    // The chosen template's name; its group in the tree is "模板-" and the name.
    QString ChosenModelKey;
    // The template the last load was made with.
    QString LoadedModelValue;
    // The locked trader's key.
    QString TraderValue;
    // The grid positions of en_target_total_ratio, l_instr_amount and en_price.
    int EditColumns[3] = {-1, -1, -1};
    // The cell whose hint was read last.
    QPoint HintCell{-1, -1};

private:
    // The tree's field changes, each to its field's handler below.
    void TreeFieldEdited(TjwTreeNode* Node, TjwTreeField* Field, const QVariant& Value);
    void PostRowMessage(int Message);
    void setupUi();
    void bindEvents();
    void SetUpDatasets();
    void ApplyParamSet();
    void bcModelRefresh();
    void FillModelQueries();
    // kwqryModel: per template security and combination, what the operator has under way.
    void QueryTemplateExecution(const QString& Source, qint64 Model);

    void FillInstructionHead(IN_DAILYDIRECT& Head, TTreeRowData* Row) const;
    void FillInstructionStock(IN_DAILYSTOCK& Stock, TTreeRowData* Row) const;
    // The batch of a generate run, without its trial.
    void BuildBatch(bool Combined);
    // Tries the generate batch's rows against the risk rules; posts Step when done.
    void StartIssueRisk(int Step);
    void FollowTrial();
    void FollowCombinedGenerate();
    void FollowPerSecurityGenerate();
    void ShowSendResults();
    void ClearBatch();
    void SetUpCombiDisplay();
    // A typed amount, price or target ratio: a text that is no number is refused with its
    // message, a negative price ignored, a ratio may be "+N", "-N", "*N", "/N".
    void CheckTypedValue(TTreeRowData* Row, const QString& Field, bool& CanEdit, QVariant& NewValue);
    void RefuseTypedValue(const char* What, bool& CanEdit);
    // A typed price on a security row against its limits, price mode and tick, with the
    // message or question each asks.
    bool TypedPriceAccepted(TTreeRowData* Row, double Price);
    TTreeRowData* VisibleRow(int Row) const;
    // The accumulators of a target or amount typed on a group row, before the tree shares it.
    void PrepareGroupShare(TTreeRowData* Row, bool Ratio, double Value);
    TCombiShareRow ShareRowOf(TTreeRowData* Row);
    void WriteShareRow(TTreeRowData* Row, const TCombiShareRow& Before, const TCombiShareRow& After, TCombiShareEdit Edit);
    // The chosen template's sums over every row of the account, whichever groups are open.
    TTemplateSums TemplateSumsOf(int FundId);
    int groupPassNo_ = 0;
    RCurAssetInfo share_;
    TCombiShareState shareState_;
    QHash<int, TTemplateSums> templateSums_;
    QString hintText_;
    // The expanded nodes and the current one by their captions' paths, across a new load.
    void SaveTreeState();
    void RestoreTreeState();

    void ShowCheckResults();
    std::vector<std::unique_ptr<IN_RISK>> riskRecords_;
    QStringList errorList_, invalidList_, shortfallList_;
    int changedCount_ = 0;
    bool skipSuspended_ = true;
    int beginDate_ = 0, endDate_ = 0;
    int treeKind_ = 1;
    RRisk riskTrial_, riskGenerate_;
    std::vector<std::unique_ptr<IN_DAILYDIRECT>> heads_;
    int successCount_ = 0, failCount_ = 0;
    QStringList successLines_, failLines_;
    int riskBtnFocus_ = 1;
    QSet<QString> expandedPaths_;
    QString currentPath_;
    int lastStep_ = 0;
    QString infoText_, errorText_;
    std::unique_ptr<TCOMBIINSTRPARAMSETS> paramSet_;
    QString loadedDimTwo_, loadedModelKind_;
    std::vector<double> cashGroupRatios_;
    double modelBalanceSum_ = 0;
    QString instrWord_ = QStringLiteral("指令");
    QString priceType_;
    QString judgeBalance_ = QStringLiteral("1"), judgeAmount_ = QStringLiteral("1");
    TMultiACSettings settings_;
    bool shownOnce_ = false;
    bool stateOfRows_ = false;  // the kept tree state is of a tree with rows
    // Set while the window itself fills or sets its pickers: their change events stay quiet.
    bool quiet_ = false;

    TCombiTreeOptions options_;
    TKwGridTreeEx* treeLink_ = nullptr;
    QHash<QByteArray, TjwTreeField*> fields_;
    std::vector<TTreeRowData*> rows_;
    // The key text each class row was built with (its caption once formatted).
    QHash<TjwTreeNode*, QString> keys_;
    // The row whose choice flag changed, for the posted message.
    TTreeRowData* selectRow_ = nullptr;
};

}  // namespace orders
