#pragma once
// The stock pool desk "股票池管理": the pools per account node (the company, each fund, each
// dimension layer), the members of the chosen pool grouped by a dimension, and what the
// asset units hold of the chosen member. Buttons whose operations are not built yet stay
// hidden; their states follow the rights and the day all the same.

#include "framework/ui/forms/kwforms.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TBcStockCode;
class TDBTreeNode;
class TDBTreeView;
class TKWQuery;
class TKwDataSet;
class TDataGridModel;
class TKwGridTreeEx;
class TKwTreeGrid;
class TjwTreeDataSet;

namespace risk {

class TfrmMultiStockBase;
class TStockFileRecManager;
class TTradeStockConfig;

// A member row of the desk's grid, as the member operations take it.
struct TPoolMember {
    QString InterCode, ReportCode, Name, SerialId, ParentId, StockPower, NearAmount, Memo;
};

// A pool grid's cell as the desk shows it: operator names (empty for 0), dates
// "yyyy-mm-dd", times "hh:nn:ss", market names; other fields as they are.
QString PoolCellText(const QString& Field, const QString& Value);

// Code, name and market of each row as the local security cache knows them.
void RefreshFromStockCache(TKWQuery* Query);

class TfrmStockPool : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmStockPool(QWidget* parent = nullptr);
    ~TfrmStockPool() override;

    QTabWidget* pgcMain;
    QWidget* tsMaintain;
    QWidget* tsCheck = nullptr;  // "股票池复核", only in review mode
    QComboBox* cmbDimType;
    TBcStockCode* fmStockCode;
    TDBTreeView* tvtreeType;
    QWidget* pnlButtons;
    QWidget* pnlPoolBar;
    QWidget* pnlLayerBar;
    QWidget* pnlStockBar;
    QPushButton* btnPoolAdd;
    QPushButton* btnPoolModify;
    QPushButton* btnPoolDelete;
    QPushButton* btnPoolExport;
    QPushButton* btnLayerAdd;
    QPushButton* btnLayerModify;
    QPushButton* btnLayerDelete;
    QPushButton* btnQuickAdd;
    QPushButton* btnStockAdd;
    QPushButton* btnQuickDelete;
    QPushButton* btnStockDelete;
    QPushButton* btnStockModify;
    QPushButton* btnStockMove;
    QPushButton* btnImport;
    QPushButton* btnCheckPass;
    QPushButton* btnCheckRefuse;
    TKwTreeGrid* DBStockList;
    QWidget* pnlAmount;
    QPushButton* btnShowAmount;
    QPushButton* btnHideAmount;
    QTableView* DBAmountList;
    QPlainTextEdit* memoSql;
    QLabel* stbType;   // first status panel: the pool's type and size limit
    QLabel* stbCount;  // second: the member count

    // The review page.
    TDBTreeView* tvCheckTree;
    QComboBox* cboDimTypeCheck;
    QCheckBox* chkShowPassed;
    QCheckBox* chkShowRefused;
    QCheckBox* chkShowInvalid;
    QPushButton* btnCheckSelectAll;
    QPushButton* btnCheckInvert;
    QPushButton* btnCheckAllWaiting;
    QPushButton* btnCheckExport = nullptr;
    QTableView* DBCheckList;
    QPlainTextEdit* memoCheckSql;
    QLabel* stbCheckCount;
    TKWQuery* qryCheckPool;
    TKWQuery* qryCheckTradeStock = nullptr;

    TKWQuery* QryType;
    TKWQuery* QryStock;
    TKWQuery* qryAmountInfo;
    TKWQuery* QryFree;
    TKWQuery* kwqryQryTypeLocalData;
    TjwTreeDataSet* kwtrqrystock;

    void LoadPoolTree(TKwDataSet* DataSet);
    void LoadMembers();
    void UpdateButtons();
    void LoadHoldings();
    void TraceSql(TKwDataSet* DataSet, const QString& Prefix);

    // The quick add's dialog, and its one security through the engine into the selected pool.
    void QuickAdd();
    void AddSecurity(const QString& InterCode, const QString& Memo);

    // Member bar: "修改" the memo of the selected members, "快速删除" them, "转移" them to
    // another pool picked in the transfer dialog.
    void StockModify();
    void QuickDelete();
    void StockMove();
    // "增加" and "删除": every security of the multi-pool dialog in every pool ticked there.
    void StockAdd();
    void StockDelete();
    // The move of the selected members from SourcePool to TargetPool; false, with the
    // refusal in Message, when the two pools may not trade members.
    bool MoveSecurities(const QString& SourcePool, QString& Message, const QString& TargetPool);

    // Pool bar: the pool dialog for "增加" and "修改", the deletion with its checks.
    void PoolAdd();
    void PoolModify();
    void PoolDelete();
    // Layer bar: the layer dialog, checked against the tree's names; deletion takes the
    // layer's pools along.
    void LayerAdd();
    void LayerModify();
    void LayerDelete();
    // True, after listing them, when risk rules use the pools (kind 1: serials joined by
    // ",") or a pool of the layer (kind 2: the layer's number).
    bool CheckUsedByRisk(const QString& Ids, int Kind);

    // The review list: mode 0 the requests of the review tree's node, 2 every waiting one.
    void LoadCheckRecords();
    void LoadAllCheckRecords(int Mode);
    void CheckSelectAll();
    void CheckInvert();
    void CheckPass();
    void CheckRefuse();
    // "导出": the request list as a workbook, without its tick column.
    void CheckExport();
    int CheckListMode() const { return checkMode_; }

    void tvtreeTypeClick();
    void cmbDimTypeChange();
    void fmStockCodeValidate();
    void ShowHoldings(bool Show);

    const QString& Rights() const { return rights_; }
    // The business date the window opened on; maintenance ends when the day rolls over.
    int OpeningDate() const { return openingDate_; }
    // The visible pool types as the queries take them: "#" and "1", "X", "Y" by right.
    QString VisiblePoolTypes() const;
    // The funds the desk shows pools of, joined by ",".
    const QString& VisibleFunds() const { return visibleFunds_; }
    // The member grid's columns after the group column, field and title, in screen order.
    std::vector<std::pair<QString, QString>> MemberGridColumns() const;
    // "导出" of the pool bar: the export dialog over the chosen node.
    void PoolExport();
    // "导入" of the member bar: the import dialog, for the chosen pool when there is one.
    void StockImport();
    // The inter code of the member row the cursor is on; empty on a group row.
    QString CurrentInterCode() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void setupCheckPage();
    void ShowCheckPage();
    void OpenCheckList(const QString& Condition);
    void RefreshCheckList();
    // The review numbers of the requests a decision takes (the chosen ones and the rest of
    // their batches); empty when there is nothing or the user stopped. Rows stay in QryFree.
    QStringList ChooseRequests(bool Pass);
    // Every undecided request's tick set to what Ticked makes of it.
    void SetUndecidedTicks(const std::function<bool(bool)>& Ticked);
    void FormCreate();
    void BuildMemberTree(TDBTreeNode* Root);
    void hookMemberGrid();
    void ArrangeHoldings();
    // The unit column of the holdings: hidden in account mode 1 unless an account holds in several units.
    void ShowHoldingUnits();
    QString AssetCondition(const QString& Column) const;
    QString DimKey() const;
    bool SameDay() const;
    int NodeKind() const;
    // The engine settings every member operation starts from: the desk's flags.
    void EngineConfig(TTradeStockConfig& Config) const;
    int TreeLevel() const;
    bool PoolSelected() const;
    // The selected rows of the member grid in grid order; with none, the current row when
    // CurrentWhenNone.
    std::vector<int> SelectedRows(bool CurrentWhenNone) const;
    std::vector<TPoolMember> MembersOf(const std::vector<int>& Rows) const;
    // Runs the engine over Records and its report titled Title; Message after a send. True
    // when the user confirmed.
    void RunMultiPool(TfrmMultiStockBase& Dialog, bool Adding);
    // A batch number for requests that must be decided together ("STOCKPOOL_SeqCheckInputNo").
    QString NextBatchNo();
    bool RunMemberEngine(TStockFileRecManager& Records, TTradeStockConfig& Config, const QString& Title,
                         const QString& Message);
    void EditPool(bool Add);
    // The layer of the selected layer row; 0 after showing Refusal on any other row.
    int SelectedLayer(const QString& Refusal) const;

    QString rights_;
    int checkMode_ = 0;
    bool checkTreeLoading_ = false;
    bool reviewMode_ = false;
    QString levelFlag_, mutexFlag_, containFlag_, layerSwitch_, accountMode_;
    int companyRelation_ = 1;
    QString visibleFunds_;
    int openingDate_ = 0;
    bool treeLoading_ = false;
    bool treeLoaded_ = false;
    bool membersLoading_ = false;
    int amountHeight_ = 160;
    TKwGridTreeEx* treeLink_ = nullptr;
    TDataGridModel* amountModel_ = nullptr;
    QMetaObject::Connection memberCursor_;
    QByteArray memberLayout_;
    bool holdingsArranged_ = false;
    QByteArray checkLayout_;  // the review grid's columns as they stood before its list was reopened
    QByteArray holdingsLayout_;
    std::vector<TPoolMember> moving_;  // the members a move dialog is open for
};

}  // namespace risk
