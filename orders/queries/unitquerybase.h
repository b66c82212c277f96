#pragma once
// The base of the operator's paged unit queries (entrusts, deals): the summary dimension picker
// with its lock and the security locator on the button bar, a footer panel, a count query
// beside the page query, the search dialog before a load from "高级查询", the load's wait and
// view bracket, and print and export by the saved export setting of "参数定制".

#include "orders/queries/formmaindetailbase.h"

#include <QDate>

#include <functional>
#include <memory>

class QToolButton;
class TBaseControl;
class TBcStockCode;
class TPager;
struct TPagerSqlInfo;

namespace orders {

class TfrmSearchFormBase;

class TfrmUnitQueryBase : public TfrmMainDetailBase {
    Q_OBJECT
public:
    // SettingKind: the export setting's kind of "参数定制"; LockSection: the picker's lock.
    TfrmUnitQueryBase(QWidget* owner, int SettingKind, const QString& LockSection);
    ~TfrmUnitQueryBase() override;

    static constexpr int kPageSize = 100;

    TBaseControl* bcShowModel;
    QToolButton* btnShowModelLock;
    TBcStockCode* bcstckcdQuery;
    QWidget* pnlFooter;
    TKWQuery* kwqryPager;

    bool ShowAll = false;
    quint8 AccountMode = 1;
    quint8 InstructionMode = 2;
    bool Busy = false;
    bool Shown = false;
    qint32 LoadCounter = 0;
    qint32 ExportSetting = 0;
    bool Logging = false;
    QString LockSection;
    TPager* Pager = nullptr;
    // Today's server date; a test pins it.
    std::function<QDate()> Today;

    // A load: with the dialog ("高级查询") or without ("查询", the picker, the pager's buttons).
    void StartQuery(bool ShowDialog);
    bool QueriesHistory() const;

    void btnReflushClick();
    void btnQueryClick();
    void btnShowModelLockClick();
    void sbSetParamClick();
    void btnPrintClick();
    void btnExportClick();
    // Export to a file without the dialog, collapsed or expanded by the export setting.
    bool ExportTo(const QString& FileName);

protected:
    // The search dialog, made on first use.
    virtual TfrmSearchFormBase* SearchDialog() = 0;
    template <typename Dialog>
    Dialog* MadeSearchDialog(Dialog*& Form, const QString& DetailText)
    {
        if (!Form) {
            Form = new Dialog(this, Today);
            Form->DetailText = DetailText;
        }
        return Form;
    }
    // The load once the dialog, if any, was accepted.
    virtual void LoadQuery(bool FromDialog) = 0;
    // The tree's expanded rows and cursor back after a load, inside the view bracket.
    virtual void RestoreViewState() = 0;

    // The pager on Panel, its page changes to PageChanged.
    void CreatePager(QWidget* Panel, const std::function<void()>& PageChanged);
    // The wait cursor and the view bracket of a load; with KeepView the expanded rows and the
    // cursor of an earlier load are kept.
    void BeginLoad(bool KeepView);
    // An empty answer closes both sets, the view comes back, the load is counted and the window
    // is free again; with FocusGrid a visible window's grid takes the focus first.
    void EndLoad(bool FocusGrid);
    // The rows the count query answers (CountField of its last row); a failure logs
    // FailurePrefix and the error and counts none.
    int FetchCount(const QString& QueryName, const QString& Condition, const QString& CountField,
                   const QString& FailurePrefix);

private:
    int settingKind_;
    std::unique_ptr<TPagerSqlInfo> pagerSql_;
};

}  // namespace orders
