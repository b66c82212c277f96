#pragma once
// The base form of every rule editor: the rule as a record of texts, its type's definition,
// the controls and checks all rules share, the exclusion and union partner lists, and the
// save, directly or as a review request.

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QListWidget;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QLineEdit;
class QTabWidget;
class QWidget;
class TKWQuery;
class TKwCheckListBox;
class TKwDataSet;
class TKwComboBox;
class TKwListBox;
class Tkwcheckcombo;

namespace risk {

class TFrameNetValue;

// The triskcontrol columns in table order; every copy statement names them so.
const QStringList& RiskControlColumns();

// The texts of a rule the forms set: every triskcontrol column but l_modify_date,
// l_modify_time and l_date, which the statements fill.
struct TRuleValues {
    QString l_serial_no, c_risk_type, c_subtype, vc_fund_ids, c_layer, vc_layer_ids, c_valve_type, c_control_type,
        c_fund_collect, c_stock_collect, l_level, vc_effect_range, c_compare_direction, en_valve1, c_valve1_operation,
        en_valve2, c_valve2_operation, en_valve3, c_valve3_operation, c_switch, l_modify_operator, vc_summary, c_risk_grade,
        c_message_hint, vc_remark, l_begin_date, l_end_date, l_company_no;
    // By column name without regard to case; nullptr for a column the record does not hold.
    QString* Field(const QString& Column);
    const QString* Field(const QString& Column) const;
    static const QStringList& Columns();
};

// The 15 texts of a risk type's triskdefine row.
struct TRiskDefine {
    QString c_risk_type, vc_risk_name, c_subtype, c_multi_fund, vc_controls, c_multi_stock_type, c_multi_stock,
        vc_denominators, vc_stock_types, vc_control_directions, c_static_flag, vc_layers, c_union, vc_control_condition,
        vc_assetlayer_deno;
    QString* Field(const QString& Column);
    static const QStringList& Columns();
};

// The value of a "name=value" line list by name, without regard to case.
QString RuleValue(const QStringList& Values, const QString& Column);

class TfrmRiskBase : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmRiskBase(QWidget* owner = nullptr);
    ~TfrmRiskBase() override;

    // Header and common panel.
    QLabel* lblTitle;
    QLabel* lblSubTitle;
    QLabel* lblCompDir;
    TKwComboBox* cboCompDir;
    QSlider* tbPriority;
    QLineEdit* edtNo1;
    QCheckBox* chbRangeT;
    QCheckBox* chbRangeI;
    QCheckBox* chbRangeG;
    QLineEdit* edtSummary;
    QCheckBox* chbInUse;
    QCheckBox* chbSumCTL;
    QCheckBox* chbSendMessage;
    // Pages.
    QTabWidget* pgcMain;
    // The condition rows; the tab holds them in sbCondition, which scrolls them when the
    // page is shorter than they are.
    QWidget* tsCondition;
    QScrollArea* sbCondition;
    QWidget* tsNetValue;
    QWidget* pnlUnitNetValue;
    QWidget* tsRelation;
    TKwListBox* ListBoxRelation;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QWidget* tsUnion;
    TKwListBox* ListBoxUnion;
    QPushButton* btnUnionAdd;
    QPushButton* btnUnionDel;
    QWidget* tsMemo;
    QPlainTextEdit* mmMemo;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPlainTextEdit* MemoSql;
    TKWQuery* QryParam;
    TKWQuery* QryFree;

    TRuleValues RuleValues;
    TRiskDefine RiskDefine;
    int FSerialNo = 0;
    bool FIsNew = false;
    bool FFromTemplate = false;
    QString FInputFlag = QStringLiteral("0");
    bool FNeedCheck = false;
    QString FInputNo;
    int FHistoryDate = 0;
    QString FBeforeText, FBeforeParamText;
    QString FAccountMode, FCompanyMode, FGroupLayerOn;
    QStringList FAccountTypes;
    bool FQdiiOpen = false, FAnnuityOpen = false, FSpecialAccountOpen = false, FPrincipalLayerOpen = false;
    int FMinHeight = 0;
    int FBaseHeight = 0;
    TFrameNetValue* FNetValueFrame = nullptr;

    // Slots of the rule forms, in this order.
    virtual void LoadFromValues(const QStringList& Values);
    virtual void LoadRuleDetail(bool Pending);
    virtual void CollectValues();
    virtual bool CheckRuleValues();
    virtual void SaveRule(QString& Out);
    virtual void SaveRuleParams(QString& Out);
    virtual int GetExtraHeight();
    // The form's height for what it shows, within the screen's.
    virtual void AdjustFormHeight();
    virtual void InitRule(const QStringList& Values, bool IsNew, bool ViewOnly, const QString& ModeText, bool Pending,
                          bool FromTemplate);

    virtual void FormCreate();
    // Runs at every show.
    virtual void FormShow();
    void btnOkClick();
    bool CheckCommonValues();
    void LoadRelations(int SerialNo, bool Pending);
    bool AllocateSerialNo();
    void NextInputNo(QString& Out);
    int GetPendingInputNo(const QString& SerialNo);
    bool WithdrawPendingCheck(const QString& SerialNo);
    void BuildCheckSql(QString& Out);
    void BuildRelationSql(QString& Out);
    void ToCheckSql(const QString& Sql, const QString& LiveTable, QString& CheckSql, const QString& CheckTable) const;
    bool SubmitDelete(const QString& SerialNo, const QString& PendingInputNo);
    void GetEffectRange(QString& Out) const;
    void GetBeginDate(QString& Out) const { Out = QStringLiteral("0"); }
    void GetEndDate(QString& Out) const { Out = QStringLiteral("0"); }
    void ShowSql(const TKWQuery* Query);
    void BitBtn1Click();
    void btnUnionAddClick();
    void BitBtn2Click();
    void btnUnionDelClick();
    void tbPriorityChange();
    void edtSummaryExit();

    // Scope helpers of the rule forms.
    void SetDefaultPriority(const QString& CtrlMode, const QString& FundIds);
    bool CheckFundSelection(Tkwcheckcombo* Combo);
    // The insert of the rule row from RuleValues into triskcontrol, dates from the server; the
    // threshold forms write c_control_type as a number.
    QString FormatRuleInsert(bool ControlTypeAsNumber = false) const;
    // Pickers of the scope: the control layers the definition allows, the account groups of
    // a risk layer (ascending group number), the units of accounts, the outside system's
    // accounts; a failed query is shown (FillAssetItems answers false instead).
    void FillLayerCombo(QComboBox* Combo, const QString& Layers);
    void FillGroupItems(QStringList& Items, const QString& RiskLayer);
    bool FillAssetItems(const QString& FundIds, Tkwcheckcombo* Combo);
    void FillOtherSystemAccounts(QStringList& Items);
    // The first item of that key; no match, or an empty combo, changes nothing.
    static void SelectRiskComboItem(QComboBox* Combo, const QString& Key);
    static void SelectListItem(QListWidget* List, const QString& Key);
    static QString GetCheckedKeys(const TKwCheckListBox* List);
    // Checks, per row of the query from its first, the first item keyed VC_PARAM_VALUE.
    static void CheckParamItems(TKwDataSet* Query, TKwCheckListBox* List);
    // The rule's parameter rows of one type: of the history day, of the waiting request, or live.
    void OpenParamQuery(TKWQuery* Query, const QString& ParamType, int HistoryDate, bool Pending);
    // Refusals of a choice that must stand alone; the combo's text is put back.
    static void CheckAllItemAlone(Tkwcheckcombo* Combo, const QString& Key, const QString& RestoreText);
    static void CheckInvestTypeSelection(Tkwcheckcombo* Combo);
    // Brings the control's tab page forward when it cannot take the focus where it stands, and
    // scrolls the page to it.
    static void FocusOnPage(QWidget* Control);
    // The unit net-value rows "N" of the rule into the frame, when its page is shown; a count
    // the frame cannot take is shown.
    void LoadNetValueRows(bool Pending);
    // The frame's rows, when its page is shown; empty otherwise.
    QString NetValueRows() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void ApplyControlDirections();
    static void FitRelationList(TKwListBox* List);
    // Opens the relation dialog on one list; its chosen items replace that list on OK.
    void ChoosePartners(bool Union);
    bool relationsFailed_ = false;
};

}  // namespace risk
