#pragma once
// "策略维护基础类": the common frame of the three strategy editors (account, trade, split):
// the strategy list, the number, name and memo, the add/modify/delete/OK/cancel cycle and the
// one service call through which every change is written ("svc_strategys").

#include "framework/ui/forms/kwforms.h"
#include "orders/multiaccount/strategylist.h"

#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class TBcEdit;
class TBizPacker;
class TDataGridModel;
class TKWQuery;
class TKwDataSet;
class TKwDataSetModel;
class TPanel;
class QGridLayout;

namespace orders {

class TSTRATEGYS;

// The strategy list's columns, "策略编号" empty at 0.
TDataGridModel* NewStrategyListModel(TKwDataSet* DataSet, QObject* Parent);

class TfrmMESBase : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmMESBase(QWidget* owner = nullptr);
    ~TfrmMESBase() override;

    QString OperatorNo, CompanyNo;
    int EditState = 0;  // 0 browse, 1 adding, 2 modifying, 3 deleting
    int FormMode = 1;   // 1 maintain, 2 select, 3 save the caller's accounts
    int SelectedStrategyId = 0;
    int ScopeMode = 1;  // 1 personal, 2 company, 3 both
    QString StrategyType;
    // "1" the equity desks' strategies, "2" the futures desk's; what is listed and written.
    QString EffectType = QStringLiteral("1");
    bool Shown = false;
    // Set by the maintenance window that hosts the editor on a tab.
    QWidget* HostWindow = nullptr;

    TPanel* pnlHeader;
    QLabel* lblHeader;
    QPushButton* btnAdd;
    QPushButton* btnModify;
    QPushButton* btnDelete;
    TPanel* pnlMain;
    TPanel* pnlList;
    QTableView* dbgridMes;  // each editor names it (dbgridMes, dbgridStrList, dbgridStrategy)
    TBcEdit* bcStrategyNo;
    TBcEdit* bcStrategyName;
    TBcEdit* bcMemo;
    QLabel* lblIsCompany;
    QToolButton* btnMore;
    TPanel* pnlMore;
    TBcEdit* bcMesCreater;
    TBcEdit* bcMesModifier;
    TBcEdit* bcCreateTime;
    TBcEdit* bcModifyTime;
    TPanel* pnlFooter;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QPushButton* btnclose;
    TKWQuery* qryStrategy;
    TDataGridModel* dsStrategy;

    virtual void InitStrategyForm() { }
    virtual void ClearStrategyDetail();
    virtual void LoadStrategies();
    virtual void LoadStrategyDetail() { }
    virtual QString BuildStrategyFilter();
    virtual bool ShowStrategyDetail() { return true; }
    virtual bool CheckBeforeConfirm();
    virtual bool SaveStrategy() { return true; }
    virtual void SetDetailReadOnly(bool Lock) { Q_UNUSED(Lock); }
    virtual void SetStrategyMode(int Mode);

    virtual void btnAddClick();
    virtual void btnModifyClick();
    virtual void btnDeleteClick();
    virtual void btnYesClick();
    virtual void btnNoClick();
    virtual void btncloseClick();
    void qryStrategyAfterScroll();
    void btnMoreClick();
    // The close of an editor with a pending add or modify: true lets it close.
    bool AskPendingUpdate();

    // The current list row's fields (empty or 0 without one).
    int CurrentStrategyId() const;
    QString CurrentText(const char* Field) const;
    bool ListEmpty() const;
    // Byte checks of name and memo: the message of the first failure, empty when they pass.
    static QString NameMemoFault(const QString& Name, const QString& Memo);

protected:
    // Each editor calls it last in its constructor, once its own controls exist.
    void FormCreate();
    virtual void FormShow();
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The shown number, name and memo, creator, modifier and times, and the company label.
    void ShowCommonDetail();
    void SetCommonReadOnly(bool Lock);
    // The head as every editor sends it; the editor sets the operator fields.
    void FillHead(TSTRATEGYS& Head) const;
    // Packs the head and the detail the editor adds, calls the service; the new id after an
    // add comes back in NewId. False after the failure was shown.
    bool CallStrategyService(const TSTRATEGYS& Head, const std::function<void(TBizPacker&)>& AddDetail, int& NewId);
    // The common list update after a successful save.
    void UpdateListAfterSave(int NewId);
    // Removes the placeholder row of an add.
    void RemovePlaceholder();
    // The layout name of the strategy grid (module "querydesk").
    QString GridLayoutName;
    QGridLayout* detailLayout;
    bool afterScrollGuard_ = false;

private:
    void setupUi();
    bool following_ = false;
};

}  // namespace orders
