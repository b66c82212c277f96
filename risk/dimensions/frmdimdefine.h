#pragma once
// The dimension definition window "维度维护": the company's own classes, the node tree of the
// chosen class with its node maintenance, a look at an earlier day, and the pages of the two
// reviews its rights show. The securities of a node and the attribute pages hang on the right
// of the first page.

#include "framework/ui/forms/kwforms.h"

#include <QIcon>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;
class TCustomKwComboBox;
class TBcStockCode;
class TDBTreeView;
class TKWQuery;
class TKwDateTimePicker;
class Tkwcheckcombo;
class TKwDataSet;
class TKwDataSetModel;

namespace orders {
class TFrmQryDim;
}

namespace risk {

class TControlGroupList;
class TStockFileRecManager;
class TTradeStockConfig;

// Node is below Ancestor by at most three parent steps of the cached tree.
bool IsDescendantNode(const QString& Ancestor, const QString& Node);
// The nodes below Node in its tree (of the trade type when given), Node itself last with
// IncludeSelf; nullptr when none.
std::unique_ptr<QStringList> GetDescendantNodes(const QString& Node, bool IncludeSelf, const QString& TradeType);

class TfrmDimDefine : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmDimDefine(QWidget* parent = nullptr);
    ~TfrmDimDefine() override;

    QTabWidget* pgc1;
    QWidget* tsDim;
    QWidget* tsDimCheck;
    QWidget* tsDynamicDimCheck;
    QWidget* Panel1;
    QSplitter* Splitter1;
    QToolButton* pngbtnclose;
    QToolButton* pngbtnexpand;
    TCustomKwComboBox* cboTradeType;
    TCustomKwComboBox* cboFund;
    QToolButton* SpeedButton1;
    QPushButton* btnSearch;
    QWidget* pnlDim;
    QWidget* Panel4;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDel;
    QPushButton* btnAddNext;
    TDBTreeView* tvtreeType;
    // A node shows picture (level + 1), its top nodes being level 0.
    std::vector<QIcon> ImageList2;
    QPlainTextEdit* MemoSql;
    QLabel* stbCaption;
    QLabel* stbCount;
    TKWQuery* qryTradeType;
    TKWQuery* QryType;
    TKWQuery* QryFree;
    TKWQuery* QryDimClassLocate;
    TKWQuery* bondinfo;
    TKWQuery* WarrantInfo;
    TKWQuery* AppraiseInfo;
    orders::TFrmQryDim* FrmQryDim;
    // The securities of the current node.
    QCheckBox* chbShowAll;
    QCheckBox* chbIncSubClassStock;
    QCheckBox* chkShowInvalidStock;
    QPushButton* btnAddStock;
    QPushButton* btnMultiAdd;
    QPushButton* btnDelStock;
    QPushButton* btnMultiDel;
    QPushButton* btnEditQZ;
    QPushButton* btnImport;
    QPushButton* btnOutport;
    QPushButton* btnSelectField;  // "字段选择": the list's column chooser
    QPushButton* btnInvestAdvice;
    QPushButton* btnResearchReport;
    QTableView* DBStockList;
    TKWQuery* QryStock;
    TKwDataSetModel* dsStock;

    // "自定义维度证券复核".
    TCustomKwComboBox* cboDimClass;
    QToolButton* btnCheckDimClass;
    Tkwcheckcombo* ckcboDim;
    TBcStockCode* qrystockcode;
    Tkwcheckcombo* ckcboCheckFlag;
    Tkwcheckcombo* ckcboInputFlag;
    Tkwcheckcombo* ckcboCheckOperator;
    Tkwcheckcombo* ckcboModifyOperator;
    QPushButton* btnReset;
    QPushButton* btnQuery;
    TKwDateTimePicker* dtModifyDateLow;
    TKwDateTimePicker* dtModifyDateHigh;
    TKwDateTimePicker* dtCheckDateLow;
    TKwDateTimePicker* dtCheckDateHigh;
    QPushButton* btnCheckExp;
    QPushButton* btnAll;
    QPushButton* btnReverse;
    QPushButton* btnCheckPass;
    QPushButton* btnCheckRefuse;
    QTableView* dbgCheckStockList;
    TKWQuery* QryCheckStock;
    TKWQuery* QryCheckType;
    QLabel* stbCheckCaption;
    QLabel* stbCheckCount;

    // "动态维度设置复核"; the template and check combos are filters as typed.
    TCustomKwComboBox* cboDimTemplate;
    Tkwcheckcombo* ckcboDyCheckFlag;
    Tkwcheckcombo* ckcboDyInputFlag;
    Tkwcheckcombo* ckcboDyCheckOp;
    Tkwcheckcombo* ckcboDyModifyOp;
    QPushButton* btnDyCheckReset;
    QPushButton* btnDyCheckQuery;
    TKwDateTimePicker* DtPckr1;
    TKwDateTimePicker* DtPckr2;
    TKwDateTimePicker* DtPckr3;
    TKwDateTimePicker* DtPckr4;
    QPushButton* btnDyExp;
    QPushButton* btnDyAll;
    QPushButton* btnDyReverse;
    QPushButton* btnDyCheckPass;
    QPushButton* btnDyCheckRefuse;
    QTableView* dbgCheckDynamic;
    TKWQuery* QryCheckDynamic;
    QLabel* stat2Caption;
    QLabel* stat2Count;

    // The attribute pages of the security the list stands on.
    QWidget* pnlPage;
    QWidget* PanelSplitter;
    QToolButton* spbtnCollapse;
    QToolButton* spbtnExpand;
    QTabWidget* PageControl;
    QWidget* TB_BaseInfo;
    QWidget* TB_BondProperty;
    QWidget* TB_Warrant;
    QWidget* TB_Appraise;
    QTableView* dbAppraiseInfo;
    QCheckBox* chk1;
    QPushButton* btnAppraise;
    QPushButton* btnEditAppraise;
    QPushButton* btnDelAppraise;
    TKwDataSetModel* dsbondbase = nullptr;
    TKwDataSetModel* DSWarrant = nullptr;
    TKwDataSetModel* dsAppraise = nullptr;
    QWidget* CurrentTab = nullptr;
    TKwDataSetModel* CurrentTabData = nullptr;
    void BuildAttributePanels();
    void QryStockAfterScroll();
    void PageControlChange();
    void spbtnCollapseClick();
    void spbtnExpandClick();
    void chk1Click();
    void btnAppraiseClick();
    void btnEditAppraiseClick();
    void btnDelAppraiseClick();
    void MoreParamsClick();

    // The window state.
    QString QueryDate;
    QString MenuRights;
    bool StockReviewOn = false;
    QSet<QString> FChosenHidden;  // the securities list's columns the chooser hid (field names)
    bool DefinitionReviewOn = false;
    bool AllowSelfReview = false;
    QString ClassSerial;
    bool ClassMutex = false, ClassContain = false, ClassLevelFlag = false;
    int ClassCompanyRelation = 0;
    bool WeightsEditable = false;
    bool TreeReady = false;

    void FillClassCombo();
    void cboTradeTypeChange();
    void UpdateButtons();
    void btnAddClick();
    void btnEditClick();
    void btnAddNextClick();
    void btnDelClick();
    void btnSearchClick();
    void actRefreshExecute();
    void SpeedButton1Click();
    void pngbtncloseClick();
    void pngbtnexpandClick();
    // A page shown: the definition's class again, or a review page entered.
    void pgc1Change();
    void TraceSql(TKwDataSet* Query, const QString& Tag);
    // The securities of the current node in the chosen scope; all of them for an empty
    // InterCode.
    void LoadNodeStocks(const QString& InterCode);
    // The statement LoadNodeStocks opens.
    QString NodeStocksSql(const QString& InterCode) const;
    // What "增加股票" hands over for each security; StockCode and the two numbers go unread.
    void AddStocks(const QString& StockCode, const QString& Memo, const QString& InterCode, int Reserved1, int Reserved2,
                   const QString& WeightPercent);
    void DeleteStocks();
    void btnAddStockClick();
    void btnOutportClick();
    void btnSelectFieldClick();
    // "维度导入" for the chosen class and node; the node's securities reloaded after it.
    void btnImportClick();
    void chbIncSubClassStockClick();
    void chbShowAllClick();
    void chkShowInvalidStockClick();
    void btnEditQZClick();
    // The review page: its class (the first when page one's is none), the class's nodes for
    // the node filter, the pending changes only, then the list.
    void EnterStockReview();
    void cboDimClassChange();
    void ckcboDimClassExit();
    void btnResetClick();
    void QueryStockReview();
    QString StockReviewSql();
    void btnCheckPassClick();
    void btnCheckRefuseClick();
    void btnCheckExpClick();
    QString ReviewClassKey() const;
    void EnterDynamicReview();
    void btnDyCheckResetClick();
    void QueryDynamicReview();
    QString DynamicReviewSql() const;
    void btnDyCheckPassClick();
    void btnDyCheckRefuseClick();
    // The class key and dimension code of the chosen class; empty without one.
    QString ClassKey() const;
    QString ClassCode() const;
    bool PastDate() const;
    // Level of the current tree node, 0 at the top.
    int CurrentLevel() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void SetupStockList(QWidget* Host);
    void SetupAttributePages(QWidget* Host);
    QPushButton* NewAttributeButton(const char* Name, const QString& Caption);
    // 1 add, 3 modify, 2 delete (after the question) the rating the pages stand on.
    void OpenRatingDialog(int Mode);
    TControlGroupList* attributeGroups_ = nullptr;
    bool basicBuilt_ = false;
    void SetupStockReview();
    void SetupDynamicReview();
    // Passes or refuses the chosen waiting dynamic changes through the back office.
    void DecideDynamicChanges(bool Pass);
    // The grid saved to a file the operator picks, its tick column left out; "导出完成！".
    void ExportReviewList(TKwDataSet* List, QTableView* Grid);
    void FillStockReviewFilters();
    // The review page's class: page one's, else (or FirstWhenNone) the first.
    void ChooseReviewClass(bool FirstWhenNone);
    void ShowStockStatus();
    void StockConfig(TTradeStockConfig& Config, bool Replace) const;
    // Prepares and analyses the records; with a preview caption asks to go on. True when
    // something was sent and the back office took it.
    bool RunStockChange(TStockFileRecManager& Records, const QString& PreviewCaption, bool Replace);
    void ShowLevelImages();
    void FormCreate();
    void Refresh();
    void ReopenTree();
    void OpenNodeDialog(bool AddMode, const QString& Fund, const QString& Parent, const QString& Root,
                        const QString& ClassNo, const QString& Code, bool& Stored);
    QString ClassField(const char* Name) const;
    QString RuleUsers(const QStringList& Nodes);
    bool firstShow_ = true;
    QString lastCheckClass_ = QStringLiteral("-");
};

}  // namespace risk
