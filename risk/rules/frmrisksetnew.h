#pragma once
// "风险设置": the company's risk rules listed by risk type, account or product, queried (also
// for an earlier day), added, modified, viewed and deleted under record locks, all switched off
// and on, and, when changes need a review, passed or refused by a second operator.

#include "framework/data/query/sqlvalue.h"
#include "framework/ui/forms/kwforms.h"

#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QCheckBox;
class QLabel;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TKWQuery;
class TDataGridModel;
class TKwDataSet;

namespace risk {

class TfrmRiskParam;
class TfrmRiscQrySet;
class TfrmRiscQryCheckSet;
class TReviewTicks;

// What a tree node stands for: its level, the risk type and subtype ("1" 绝对控制, "2" 比例控制),
// and the account or product id ("0" the company) of the account and product trees.
struct TRiskNode {
    int Level = 0;
    QString RiskType, SubType, AccountId;
};

class TfrmRiskSetNew : public TKwForm {
    Q_OBJECT
public:
    TfrmRiskSetNew(QWidget* owner, const QString& ModeText);
    ~TfrmRiskSetNew() override;

    QTabWidget* PageControl1;
    QWidget* tsRiskSet;
    QWidget* tsRiskCheck;
    QRadioButton *rbType, *rbFund, *rbProduct;
    QTreeWidget *TreeTypeRisk, *TreeFundRisk, *TreeProductRisk;
    QPushButton *btnQuery, *btnAdd, *btnModi, *btndel, *btnView, *BtnOutPut, *btnSwitch, *btnSelectFiled;
    QPushButton* btnRiskAssetValue;  // "敞口维护": the exposure sets
    QTableView* ehGrdData;
    QCheckBox *chkModel, *chkMode, *chkUse;
    QTableView* ehGridContact;
    QPlainTextEdit* MemoSql;
    QRadioButton *rbCheckType, *rbCheckFund, *rbCheckProduct;
    QTreeWidget *TreeCheckTypeRisk, *TreeCheckFundRisk, *TreeCheckProductRisk;
    QPushButton* btnCheckQuery;  // "高级查询" of the review page
    QPushButton *btnCheckView, *BtnCheckOutPut, *btnCheckPass, *btnCheckRefuse, *btnSelectAll, *btnReverseSelection;
    QTableView* ehGrdCheckData;
    QCheckBox *chkChecked, *chkInvalid, *chkRefused;
    QTableView* DBGridEh1;
    TKWQuery *QryRiskData, *QryRiskContact, *QryCheckRiskData, *QryCheckRiskContact;
    TKWQuery *QryRiskInterface, *QryFundInterface, *QryFree, *QryRiskSubData, *qryRiskDefine, *qryJudgeHaveWFH,
        *qryJudgeRelationRisk, *qryaccountgrouptype;
    TDataGridModel *dsRiskData, *dsRiskContact, *dsCheckRiskContact, *dsCheckRiskData;
    std::unique_ptr<TReviewTicks> reviewTicks_;
    QTimer* tmrrisk;

    QString FMenuRights;
    bool FCanMaintain = false;
    bool FNeedCheck = false;
    bool FCanCheck = false;
    bool FHistoryMode = false;
    QString FBaseSql, FReviewBaseSql;
    bool FRuleQueryActive = false;
    bool FTreeReady = false;
    bool FContactAllowed = true;
    bool FContactDue = false;
    qint64 FLastScrollTick = 0;
    QString FColumnMode;
    // The trees' node images: a node shows the entry at its level + 1.
    std::vector<QIcon> ImageTree;
    QStringList FHintColumns;
    double FStartTick = 0;
    QString FCurRiskType, FCurAccountId;
    QString FModeText;
    // The master switch: 0 the click stops the enabled rules, 1 it restarts the stopped ones.
    int FSwitchState = 0;
    TfrmRiscQrySet* QrySet = nullptr;
    TfrmRiscQryCheckSet* QryCheckSet = nullptr;
    // The review query's choice; the review trees list within it until the next query.
    QString FReviewQueryCondition;

    // Start-up, trees and lists.
    void FormCreate();
    void LoadAfterShow();
    void rbTypeClick();
    void rbFundClick();
    void rbProductClick();
    void rbCheckTypeClick();
    void rbCheckFundClick();
    void rbCheckProductClick();
    void ShowTypeNodeRules(QTreeWidgetItem* Node);
    void ShowFundNodeRules(QTreeWidgetItem* Node);
    void ShowProductNodeRules(QTreeWidgetItem* Node);
    void ShowCheckTypeNodeRules(QTreeWidgetItem* Node);
    void ShowCheckFundNodeRules(QTreeWidgetItem* Node);
    void ShowCheckProductNodeRules(QTreeWidgetItem* Node);
    // Whole items of the stored id lists: account 1 never finds the rules of account 11. Alias
    // ("a.") qualifies the rule's columns.
    static QString GetFundWhereSqlByFundId(const QString& Id, int Kind, const QString& Alias = QString());
    void chkModeClick();
    void chkModelClick();
    void SetMaintainButtons(bool History);
    void PageControl1Change();
    void actRefreshExecute();
    void AddTraceLine(const QString& Text, bool Force);
    void ShowQuerySql(const TKWQuery* Query);

    // Texts, icons, hints, related rules, export.
    QString CellText(TKwDataSet* List, int Row, const QString& Field, const QVariant& Value) const;
    // The text a grid shows in a cell of the list.
    QString GridText(TKwDataSet* List, int Row, int Column) const;
    QString HintText(const QString& Field, const QString& Value) const;
    void FillLayerNames(TKwDataSet* List);
    void SetThresholdColumns(const QString& Mode, QTableView* Grid);
    void ResetThresholdColumns(QTableView* Grid);
    // History: the listed rule's own day only (Date).
    static QString BuildRelatedRulesSql(const QString& InputNo, const QString& SerialNo, bool History, int Date,
                                        TSqlBinds& Binds);
    void QryRiskDataAfterScroll();
    void tmrriskTimer();
    void BtnCheckOutPutClick(bool ReviewPage);
    void ShowParamPopup(bool ReviewPage, const QPoint& At);

    // Changes.
    void btnAddClick();
    void btnModiClick();
    // A double click on a rule views it, when viewing is allowed.
    void ehGrdDataDblClick();
    bool OpenRuleEditor(bool ViewOnly);
    void DescribeCurrentRule(QString& RowText, QString& ParamText);
    static QString DescribeRuleParam(const QString& Letter, const QString& PreviousParamType, const QString& Value,
                                     const QString& ParamType);
    void btnDelClick();
    void btnSwitchClick();

    // Query.
    void btnQueryClick();
    // The exposure sets window, modal, owned by the application.
    void btnRiskAssetValueClick();
    void RunRuleQuery();
    // The rule conditions of a query form on rules "a" and their parameters "b"; false with the
    // refusal shown.
    bool BuildRuleConditions(TfrmRiscQrySet* Form, bool History, QString& Conditions);
    static QString NormaliseRuleNumbers(const QString& Text);
    // The checked accounts' conditions, and the checked dimensions' parameter values, each
    // joined by "or" (empty: none checked).
    static QString BuildFundCondition(TfrmRiscQrySet* Form);
    static QString BuildDimCondition(TfrmRiscQrySet* Form);

    // Review.
    void chkCheckedClick();
    void btnCheckQueryClick();
    void btnSelectAllClick(bool Reverse);
    void btnCheckPassClick(const QString& SenderName);
    bool ApplyReviewDecision(const QString& InputNo, const QString& SerialNo, bool Pass, const QString& InputFlag);
    void btnCheckViewClick();
    // A double click on a review row views it, but not on its tick column.
    void ehGrdCheckDataDblClick(const QModelIndex& At);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setupUi();
    QWidget* buildMaintainPage();
    QWidget* buildReviewPage();
    void connectSignals();
    void BuildTypeTree(QTreeWidget* Tree);
    void BuildAccountTree(QTreeWidget* Tree, bool Products, bool RightsLimited);
    void ShowLevelImages(QTreeWidget* Tree);
    TRiskNode NodeOf(QTreeWidgetItem* Node) const;
    // Kind -1 the type tree, 0 accounts, 1 products.
    void ShowNodeRules(QTreeWidgetItem* Node, int Kind);
    void ShowAccountView(bool Products);
    void ShowReviewAccountView(bool Products);
    QString NodeCondition(const TRiskNode& Node, int Kind) const;
    QString VisibilityCondition() const;
    QString CompanyCondition(bool Templates) const;
    void OpenMaintainList(const QString& Sql);
    void OpenList(TKWQuery* Query, const QString& Sql);
    void OpenReviewList(const TRiskNode& Node, int Kind);
    void ReloadMaintainPage();
    void ReloadReviewPage();
    void AfterMaintainListOpened();
    void AfterReviewListOpened();
    void OpenCheckContact();
    void ArrangeGrids();
    QTableView* ActiveListGrid() const;
    TKwDataSet* ListOf(const QTableView* Grid) const;
    bool HoldRecordLock(const QString& SerialNo, const QString& Kind);
    void ReleaseLock(const QString& SerialNo);
    bool HasWaitingChange(const QString& SerialNo);
    bool HasWaitingRelation(const QString& SerialNo);
    QStringList CurrentRowValues(TKwDataSet* List) const;
    bool ExactlyOneDefinition(const QString& RiskType);
    void ReopenMaintainList();
    // Texts by the bytes of their values, for the few values of a column: asked once per cell
    // read, so one probe finds most of them.
    class TTextMemo {
    public:
        const QString* Find(std::string_view Bytes) const;
        const QString& Insert(std::string_view Bytes, const QString& Text);
        std::size_t Size() const { return used_; }
        void Clear();

    private:
        struct Slot {
            std::size_t Hash = 0;
            std::string Bytes;
            QString Text;
            bool Used = false;
        };
        std::vector<Slot> slots_;  // a power of two, at most half used
        std::size_t used_ = 0;
    };
    struct TListColumns {
        int Fields = -1;
        int SerialNo = -1, Unit = -1, RiskType = -1, ValveType = -1, Layer = -1, FundIds = -1, LayerIds = -1;
        std::vector<int> Kinds;  // what each column shows
        // By column: the texts shown for values that are codes, and values read as texts.
        std::vector<TTextMemo> Texts, Values;
        TTextMemo LayerNames;  // by the bytes of a row's layer, accounts and ids
    };
    TListColumns& ColumnsOf(TKwDataSet* List) const;
    void ForgetColumns(TKwDataSet* List);
    static QString ValueOf(TKwDataSet* List, int Row, int Column);
    // Make's text, kept for the next value of the same bytes in that column (Shown: as the
    // grid shows it, else the value as text).
    template <class Make>
    QString KeptText(TKwDataSet* List, int Row, int Column, bool Shown, const Make& make) const;
    // Whether a row's value in Column is the code (letters and digits, as stored).
    static bool HoldsCode(TKwDataSet* List, int Row, int Column, const char* Code);
    // A value of a column of few values (a type, a kind, a unit) as text.
    QString ShortValueOf(TKwDataSet* List, int Row, int Column) const;
    QString LayerNamesText(const QString& Layer, const QString& Funds, const QString& Ids) const;
    QString LayerNamesOf(TKwDataSet* List, int Row) const;
    void UpdateSwitchCaption();
    void ApplyThresholdMode(const QString& Mode, QTableView* Grid);
    QString DictionaryText(int Dictionary, const QString& Code) const;
    QString OperatorText(const QString& OperatorNo) const;
    QString EffectRangeText(const QString& Range, bool KeepCodes) const;
    QString ThresholdText(TKwDataSet* List, int Row, const QVariant& Value) const;

    QElapsedTimer stopwatch_;
    QElapsedTimer sinceStart_;
    QSet<int> tenThousandShares_;
    QPersistentModelIndex lastHint_;
    const QTableView* lastHintGrid_ = nullptr;
    std::unique_ptr<TfrmRiskParam> paramPopup_, checkParamPopup_;
    QString companyNo_, operatorNo_;
    bool loaded_ = false;
    bool layersShown_ = true;
    mutable QHash<QString, QString> captions_;                     // operator texts by code
    mutable QHash<int, QHash<QString, QString>> dictionaryTexts_;  // by dictionary and code
    mutable QHash<QString, QString> rangeTexts_[2];                // effect ranges, codes dropped or kept
    mutable QHash<QString, int> fieldKinds_;                       // what a field's cells show, by field name
    int KindOf(const QString& Field) const;
    QString KindText(int Kind, TKwDataSet* List, int Row, const QVariant& Value) const;
    mutable std::unordered_map<const TKwDataSet*, TListColumns> listColumns_;
    mutable std::pair<const TKwDataSet*, TListColumns*> lastColumns_{nullptr, nullptr};
};

}  // namespace risk
