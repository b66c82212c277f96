#pragma once
// The extended maintenance list frame of the interbank windows: a table's official rows and,
// under four-eyes control, its pending requests ("复核表"), with query, add, modify, delete,
// logout and check, print and export. A descendant sets the list statements, the table
// definition (SQLParser), the record caption and the two dialog functions in SetupFrame.

#include "bank/frame/mgntconfig.h"
#include "bank/frame/parser.h"
#include "bank/frame/templatepublicex.h"
#include "framework/ui/controls/containers.h"

#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QMenu;
class QAction;
class QTableView;
class TGridPrinter;
class TKWQuery;
class TKwDataSetModel;

namespace bank {

class TToolBar;
class TToolButton;

class TfmBaseMgntTemplateFrameEx;

// (condition text, parameters, tables) -> 1 when confirmed; the text then holds the new one.
using TMgntQueryDialogFunc = std::function<int(QString& Condition, const TQueryDlgParams& Params, const TSQLParams& Tables)>;
// (key text, parameters, tables, check options, logs) -> 1 when the operation was done; the
// key text comes back as the record written ("field|value^…").
using TMgntEditDialogFunc = std::function<int(QString& KeyText, const TEditDlgParams& Params, const TSQLParams& Tables,
                                              const TCheckOptions& Options, TMgntLogs& Logs)>;

class TfmBaseMgntTemplateFrameEx : public TFrame {
    Q_OBJECT
public:
    explicit TfmBaseMgntTemplateFrameEx(QWidget* Parent = nullptr);
    ~TfmBaseMgntTemplateFrameEx() override;

    TPanel* pnlBanner;
    QLabel* pnlTitle;
    TPageControl* pgClient;
    TTabSheet* tabInfo;
    TTabSheet* tabCheck;
    QTableView* dbgridEhInfo;
    QTableView* dbgridEhChkInfo;
    TKWQuery* queryInfo;
    TKWQuery* queryChkInfo;
    TKwDataSetModel* DataSourceInfo;
    TKwDataSetModel* DataSourceChkInfo;
    TParser SQLParser;
    TPanel* pnlQAMD;
    TPanel* pnlSearch;
    TPanel* pnlMode;
    TPanel* pnlOtherBtn;
    TPanel* pnlExtraBtn;
    TPanel* pnlCloseMain;
    TPanel* pnlLayout;
    TPanel* pnlClose;
    TToolBar* tbrSearch;
    TToolBar* tbrOtherBtn;
    TToolBar* tbrMode;
    TToolBar* tbrExtraBtn;
    TToolBar* tbrClose;
    TToolButton* btnQuery;
    TToolButton* btnAdd;
    TToolButton* btnModify;
    TToolButton* btnDelete;
    TToolButton* btnLogout;
    TToolButton* btnCheck;
    TToolButton* btnMode;
    TToolButton* btnClose;
    TToolButton* btnPreview;
    TToolButton* btnExport;
    TToolButton* btnSelectFields;
    QMenu* popmnuShowFav;
    QMenu* popListOption;
    QAction* popItemAll;
    QAction* popItemTopOne;
    QAction* popItemPend;
    QAction* popItemAccept;
    QAction* popItemRefuse;
    QAction* popItemExpire;
    TGridPrinter* gridPreview;
    TGridPrinter* gridChkPreview;
    QMenu* LayoutPopupMenu;
    QAction* mnuSaveLayout;
    QAction* mnuLoadLayout;
    QAction* mnuClearLayout;

    TSQLParams FTableParams;
    bool FCanOperate = false, FCanCheck = false;
    bool FNoLocalSort = false;
    bool FSearchEnabled = true;
    bool FLayoutMenuOnRightClick = false;
    bool FContinuousAdd = false;
    bool FConditionConfirmed = false;
    bool FKeysEditable = false;
    bool FAutoQueryInfo = true, FAutoQueryCheck = true;
    QString FInfoCondition, FCheckCondition;
    QString FRecordCaption;
    QString FConfigKey;
    QString FCurrentTab = QStringLiteral("1");
    QString FCheckTableName;
    QString FDialogContext;
    QString FLogoutCaption = QStringLiteral("注销");
    QString FDefaultInfoLayout, FDefaultCheckLayout;
    TPrevewConfig FDefaultInfoPrint, FDefaultCheckPrint, FPrintConfig;
    QString FInfoSql, FPendingUnionSql;
    QString FExtraColumns;
    QString FParam;
    int FMaxCount = -1;
    QString FMaxCountMessage;
    bool FConfirmDelete = true;
    TMgntLogs FLogs;
    TMgntBaseSqls FBaseSqls;
    bool FCheckEnabled = false;
    bool FAllowSelfCheck = false;
    bool FReentryCheck = false;
    TFieldsValue FInfoFixedConditions, FCheckFixedConditions;
    QString FParamValue, FParamName;

    void InitTemplateFrame(const QString& Param);
    void SetDialogFuncs(TMgntQueryDialogFunc QueryFunc, TMgntEditDialogFunc EditFunc);

    virtual void SetupFrame(const QString& Param) { }
    virtual void GetLogoutExtraSql(TKwDataSet* DataSet, QString& Sql) { Sql.clear(); }
    virtual void GetDeleteExtraSql(TKwDataSet* DataSet, QString& Sql) { Sql.clear(); }
    virtual void BeforeQuery() { }
    virtual void AfterQuery() { }
    virtual void AfterAdd(const QString& Key) { }
    virtual void AfterModify(const QString& Key) { }
    virtual void AfterDelete() { }
    virtual void AfterLogout() { }
    virtual void AfterRequest() { }
    virtual void QueryData();

    void btnQueryClick();
    void btnAddClick();
    void btnModifyClick();
    // Deletion for btnDelete, logout for btnLogout.
    void btnDeleteClick(TToolButton* Sender);
    void btnCheckClick();
    // A double click on a row: modify on the official list, check on the check list, when
    // their buttons are there and enabled.
    void dbgridEhInfoDblClick();
    void dbgridEhChkInfoDblClick();
    void btnModeClick();
    void btnCloseClick();
    void btnPreviewClick();
    void btnExportClick();
    void pgClientChange();
    void tabCheckShow();
    void tabCheckHide();
    void popItemAllClick();
    void popItemTopOneClick();
    void popItemPendClick();
    // The favourite menu of btnQuery, rebuilt on each pop-up.
    void btnLayOutClick();
    void mnuSaveLayoutClick();
    void mnuLoadLayoutClick();
    void mnuClearLayoutClick();

    // "&" of the bars' captions to a tab character and back, so that a hidden frame's keys
    // do nothing.
    void DisableAccelerators();
    void EnableAccelerators();
    // The frame's five bars, for the window that mirrors them.
    QList<TToolBar*> Bars() const;
    QList<TPanel*> BarPanels() const;

    QString GetKeyText(TKwDataSet* DataSet) const;
    void LocateByKeyText(const QString& Text);
    void SetPendingView(bool Down);
    TKWQuery* CurrentDataSet() const;
    QTableView* CurrentGrid() const;
    bool OnCheckTab() const { return FCurrentTab == u"2"; }

private:
    void setupUi();
    void MirrorToOwner();
    void SetupModeButton();
    void BuildSelects();
    void RebuildCheckStateFilter();
    void ConditionAccepted(const QString& Text);
    void ResetSelection();
    QList<int> SelectedRows() const;
    bool MultiSelect() const;
    bool IsLogout(TToolButton* Sender) const { return Sender == btnLogout; }
    QString OperationName(TToolButton* Sender) const;
    bool RowLoggedOut() const;
    QString RowValue(const QString& Alias) const;
    QString RowKeyCondition() const;
    QString PendingKindOfRow() const;
    QString DirectStatement(bool Logout) const;
    QString LogDetail() const;
    void DeleteDirect(TToolButton* Sender);
    void DeleteRequest(TToolButton* Sender);
    void DeleteManyRequests(TToolButton* Sender, const QList<int>& Rows);
    void WithdrawOnCheckTab(TToolButton* Sender);
    void RunGuarded(const std::function<void()>& Action);
    void ApplyFavourite(const QString& Condition);

    TMgntQueryDialogFunc queryFunc_;
    TMgntEditDialogFunc editFunc_;
    bool followInfo_ = false, followCheck_ = false;
    bool initialised_ = false;
    bool hideStateColumns_ = false;
    QString savedLayout_[2];
    bool layoutTaken_[2] = {false, false};
};

}  // namespace bank
