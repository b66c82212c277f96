#pragma once
// "多账户指令": one instruction for one security and one direction spread over the accounts
// and units the operator may trade it in. The entry panel takes security, direction,
// price, target type, target value and weight mode; the grid below shows every account
// (with its units) with holdings, net values and what it may still buy or sell; "计算"
// spreads the target over the ticked rows (TMultiFundAlloc). The quote panel on the left,
// the lock buttons and "重置" work as on the single-account form.
//
// The group level is an account here: the key field, its caption field, the list query and
// what the form one level up (products over accounts, TfrmProductInstr) says and checks
// differently are virtual; that form is this class built with ProductLevel.

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/ui/forms/kwforms.h"
#include "instructions/forms/multifundalloc.h"
#include "orders/combi/frmmultiassetscombi.h"
#include "orders/queries/forminstrpublic.h"

#include <QPointer>

#include <memory>
#include <vector>

class TKwComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class TBcDictionary;
class TBcEntrustDirection;
class TBcStockCode;
class TBcTradeOp;
class TKwDateTimePicker;
class TKwEdit;
class TKwGridTreeEx;
class TKwTreeGrid;
class TPanel;
class QCheckBox;
namespace trendform {
class TFrmTrendForm;
}

namespace instructions {

// What the form knows of the validated security and direction.
struct TSecurityContext {
    QString InterCode, Market, StockType, AssetClass, ReportCode, Name, Currency;
    double DownLimit = 0, UpLimit = 0;
    QString InterestFlag;
    double BondInterest = 0;
    QString AmountUnitText;
    int BuyUnit = 0, SellUnit = 0;
    QString PriceMode;
    double QuotePrice = 0, RefPrice = 0, PreClose = 0;
    QString AmountFlag, BalanceFlag;
    QString DirectionSide, DirectionClass, DirectionCode;
    double TradeUnit = 1;
};

class TfrmMultiFunds : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmMultiFunds(QWidget* owner = nullptr);
    ~TfrmMultiFunds() override;

    // Units grouped by product (the product form): no end date, the trader always shown
    // and never filtered, amounts and target values typed, no buying cap.
    const bool ProductLevel = false;

    TPanel* pnlHqInfo;
    QSplitter* splLeft;
    QPushButton* btnclose;
    QPushButton* btnexpand;
    TPanel* pnlInstrInput;
    TBcStockCode* BcStockCode1;
    QPushButton* btnLockStockCode;
    TBcEntrustDirection* fmEntrustDirection;
    QPushButton* btnLockEntrustDir;
    TKwEdit* edtPrice;
    QLabel* stxPriceUnit1;
    QLabel* lblTargetType;
    TBcDictionary* cboTargetType;
    QPushButton* btnTargetType;
    QPushButton* btnTargetValue;
    QLabel* lblTagetName;
    TKwEdit* edtTargetValue;
    QLabel* lblTargetValue;
    QPushButton* btnRatioMode;
    QLabel* lblRatioMode;
    TKwComboBox* cboRatioMode;
    QPushButton* btnLockMode;
    TKwTreeGrid* dbgdFundInfo;
    TPanel* Panel1;
    QLabel* lblOpNo;
    TBcTradeOp* BcTradeOp1;
    QPushButton* btnOpNo;
    QLabel* lbl1;
    TKwDateTimePicker* kwEndDate;
    QPushButton* btnLockEndDate;
    QLabel* lblSummary;
    TKwEdit* edtSummary;
    QPushButton* sbSummary;
    QCheckBox* chkIsNextDay;
    QPushButton* sbSetParam;
    QPushButton* btnCancel;
    QPushButton* btnOk;
    QPushButton* btnRiskCheck;
    QPushButton* btnCalc;

    TKwDataSet* kwqryFundInfo;
    TKWTreeQry* KWTreeQry1;

    // --- the group level (accounts here) -----------------------------------------------
    virtual QString GroupKeyField() const { return QStringLiteral("L_FUND_ID"); }
    virtual QString GroupNameField() const { return QStringLiteral("vc_fund_name"); }
    // The fund list for the validated security: the statement with its values bound.
    virtual void BuildFundListSql(TKwDataSet& Query) const;
    virtual QString LockSection() const { return QStringLiteral("TfrmMultiFunds"); }
    virtual QString ParameterSection() const { return QStringLiteral("MultiFund_Instr"); }

    // --- entry (the verdict: true accepts) ----------------------------------------------
    bool BcStockCode1Validate();
    void fmEntrustDirectionChange();
    bool fmEntrustDirectionValidate();
    void cboTargetTypeChange();
    bool cboTargetTypeValidate();
    bool edtTargetValueValidate();
    bool edtPriceValidate();
    void btnTargetValueClick();
    void cboRatioModeChange();
    bool Calculate();
    void btnCalcClick();

    // The fund list for the chosen direction, its figures and the tree.
    void ReloadFundList();
    double CalcCanBuyAmount(double Balance, double Interest) const;
    void RecalcCanBuyAmounts();

    // --- checks, issue and the risk trial ----------------------------------------------
    orders::TInstructionIssuedEvent OnInstructionIssued;
    void btnOkClick();
    void btnRiskCheckClick();
    bool HasAllocatedRows();
    bool CheckBeforeIssue();
    bool CheckAvailability(QString& BalanceFlag, QString& AmountFlag);
    double QueryInstructionEnable(int CombiId) const;
    bool IssueDirect();
    // One instruction per selected unit row with a quantity; Heads own the batch's heads.
    bool BuildSplitInstructions(orders::TBatchInstrDirect& Batch,
                                std::vector<std::unique_ptr<orders::IN_DAILYDIRECT>>& Heads);
    bool IssueSplit();
    double GetHeaderTargetValue();
    bool RunRiskTrial();
    bool RiskTrial();
    void UntickCombination(const QString& Line);
    void ResetAfterIssue();
    int BatchNo = 0;
    int InstructionDate = 0;
    // What the form one level up says and checks differently.
    virtual QString NoRowsMessage() const { return QStringLiteral("请选择账户"); }
    virtual QString TraderLacksRightsMessage() const
    {
        return QStringLiteral("缺少相应的账户权限，请维护好账户权限再下达指令");
    }
    virtual bool ChecksEndDate() const { return true; }
    virtual QString AvailabilityColumns() const
    {
        return QStringLiteral("账户序号|60^账户名称|80^单元编号|80^单元名称|80^可用信息|250");
    }
    virtual bool HoldsOkWhileIssuing() const { return true; }
    // The group rows' share of the group's net value, shown as their ratio.
    virtual const char* GroupRatioField() const { return "EN_CURRENT_FUND_RATIO"; }
    virtual void ShowParameterDialog();
    QString JudgeBalanceFlag = QStringLiteral("1"), JudgeAmountFlag = QStringLiteral("1");

    // --- parameters -----------------------------------------------------------------
    void LoadParameters();
    void sbSetParamClick();
    bool InstructionMode = true;
    bool SecondConfirm = false, ResultConfirm = false, AutoUnitAmount = false, LimitToAvailable = false;
    int RiskButtonFocus = 1;

    // --- locks and reset ------------------------------------------------------------
    void btnLockStockCodeClick();
    void btnLockEntrustDirClick();
    void btnTargetTypeClick();
    void btnRatioModeClick();
    void btnLockModeClick();
    void btnOpNoClick();
    void btnLockEndDateClick();
    void sbSummaryClick();
    void RestoreLocks();
    void ResetEntry();
    void FocusFirstEditable();
    void btncloseClick();
    void btnexpandClick();
    void splLeftPaint();
    void splLeftMoved();
    void CompactQuotePanel();
    void WideQuotePanel();
    void TakeQuotePrice(QLabel* Label);
    void TakeQuoteAmount(QLabel* Label);
    bool IsLocked(const QPushButton* LockButton) const;

    // --- state -------------------------------------------------------------------------
    TMultiFundAlloc& Alloc() { return *alloc_; }
    const TSecurityContext& SecurityContext() const { return context_; }
    bool FundLevelOnly = false;
    bool DirectionChangeArmed = true;
    bool DirectionValidateArmed = true;
    double TradeUnit = 1;
    double DefaultPrice = 0;
    double PriceTick = 0;
    double BondInterest = 0;
    int InterestFlag = 1;
    int LotSize = 1;
    int QuoteRequestId = 0;
    int ServerDate = 0;
    QString HqMode = QStringLiteral("1"), HqWidth = QStringLiteral("600");
    QString TargetTypeKey() const;
    QString WeightModeKey() const;
    QString Direction() const;
    trendform::TFrmTrendForm* TrendForm() const { return trend_; }

protected:
    // For the form one level up: its controls made, FormCreate left to its own constructor,
    // where the virtual sections answer as its own.
    TfrmMultiFunds(QWidget* owner, bool GroupsByProduct);
    void FormCreate();
    void showEvent(QShowEvent* Event) override;
    void customEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    void SetUpGrid();
    void FormShow();
    void FormDestroy();
    void SetupQuotePanel();
    void FillLimitRows();
    void ColourEntryByDirection();
    void ShowTargetCaptions();
    void ApplyRemarkLook();
    void ReleaseLock(QPushButton* LockButton);
    std::vector<TFundListRow> LoadRows();
    bool LoadAvailability(std::vector<TFundListRow>& Rows, const QString& Direction);
    void LoadPendingInstructionAmounts(std::vector<TFundListRow>& Rows);
    QStringList AssignCodeSiblings() const;
    void FillEntry();
    bool CellChanged(int Row, int Column, const QVariant& Value, int Role);
    bool CellEditable(int Row, int Column) const;
    QString FindSideDirection(const QString& Side) const;
    // One head and one row as both issue paths fill them; Stock is the split's one row.
    void FillHead(orders::IN_DAILYDIRECT& Head, bool Split, const orders::IN_DAILYSTOCK* Stock);
    void FillStock(orders::IN_DAILYSTOCK& Stock, TTreeRowData* Row) const;
    // The selected unit rows with a quantity as detail records, one per combination: a unit
    // listed under two products goes out once with both quantities and amounts.
    std::vector<orders::IN_DAILYSTOCK> IssueStocks();
    void AddAvailabilityLine(QStringList& List, TTreeRowData* Row, const QString& Message);
    double DirectionUnit(const QString& Direction) const;

    std::unique_ptr<TMultiFundAlloc> alloc_;
    TKwGridTreeEx* treeLink_ = nullptr;
    trendform::TFrmTrendForm* trend_ = nullptr;
    TSecurityContext context_;
    bool shown_ = false;
    bool firstPaint_ = false;  // the splitter's first paint after showing sets the panel's width
    bool postingEdit_ = false;
    QString lastDirection_;
};

}  // namespace instructions
