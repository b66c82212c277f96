#pragma once
// "异常撤单": the abnormal entrusts of the operator's company page by page, withdrawn at once
// through UrgentWithdrawEntrusts with each outcome shown; a second tab lists what was withdrawn
// so. Which entrusts count as abnormal is the back office's; the window adds conditions.

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableView;
class TGridPrinter;
class TKwCheckBox;
class TDataGridModel;
class TKWQuery;
class TPageControl;
class TPager;
class TTabSheet;
struct TPagerSqlInfo;

namespace orders {

class TfrmSearchFormUrgentWithdraw;

// What the four named queries' conditions are made of: the operator item unless ShowOthers,
// the company item, the tab's items (each closed by 0x01), the page and, for the withdrawn
// tab, the table.
struct TUrgentQueryInput {
    QString OperatorNo, CompanyNo;
    bool ShowOthers = false;
    QString Items;
    int Page = 1, PageSize = 1000;
    QString Table;
};
QString UrgentEntrustCountCondition(const TUrgentQueryInput& In);
QString UrgentEntrustPageCondition(const TUrgentQueryInput& In);
QString UrgentWithdrawCountCondition(const TUrgentQueryInput& In);
QString UrgentWithdrawPageCondition(const TUrgentQueryInput& In);

// The trimmed status is one the urgent withdraw takes ("1", "2", "3", "4", "6", "a"); nothing
// longer or shorter is.
bool IsUrgentWithdrawable(const QString& Status);

class TfrmUrgentEntrustWithdraw : public TKwForm {
    Q_OBJECT
public:
    static constexpr int kPageSize = 1000;

    explicit TfrmUrgentEntrustWithdraw(QWidget* owner = nullptr);
    ~TfrmUrgentEntrustWithdraw() override;

    // One tab: its list, page bar, buttons and load state.
    struct TTab {
        const char* Name = "";
        TTabSheet* Sheet = nullptr;
        TKWQuery* Query = nullptr;
        TKWQuery* Count = nullptr;
        TDataGridModel* Model = nullptr;
        QTableView* Grid = nullptr;
        QPushButton *btnAdvQuery = nullptr, *btnPrint = nullptr, *btnExport = nullptr, *btnFields = nullptr,
                    *btnQuery = nullptr;
        TKwCheckBox* chkShowOthers = nullptr;
        QWidget* pnlPager = nullptr;
        QLabel* lblFailure = nullptr;
        TPager* Pager = nullptr;
        TPagerSqlInfo* PagerSql = nullptr;
        TGridPrinter* Printer = nullptr;
        TfrmSearchFormUrgentWithdraw* Search = nullptr;
        bool Loading = false, Restore = false, Laid = false;
        // The selection kept across a load or a withdraw.
        QString CurrentKey;
        QStringList SelectedKeys;
        int ScrollTop = 0;
        QString Items;
    };

    TPageControl* pgcMain;
    QPushButton* btnWithdraw;
    TTab Entrust, Withdraw;
    QString WithdrawTable = QStringLiteral("TEntrusts");
    QString CompanyNo;
    int AccountMode = 1;

    void LoadUrgentEntrusts() { Load(Entrust); }
    void LoadWithdrawnEntrusts() { Load(Withdraw); }
    void btnWithdrawClick();
    void BuildWithdrawConditions();
    void BuildEntrustConditions();
    // The advanced condition form of a tab, made on first use; after OK the tab loads.
    void btnAdvQueryClick(TTab& Tab);
    void btnPrintClick(TTab& Tab);
    void btnExportClick(TTab& Tab);
    // The entrusts whose outcome was 0 show withdrawn (client only).
    void MarkEntrustsWithdrawn(const QList<int>& Serials);
    // A row's text by field name.
    QString RowText(const TTab& Tab, int Row, const char* Field) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void BuildTab(TTab& Tab, TTabSheet* Sheet, bool Entrusts);
    void Load(TTab& Tab);
    bool RunCount(TTab& Tab, int& Total);
    bool RunPage(TTab& Tab);
    void FillLookedUpFields(TTab& Tab);
    void LayColumns(TTab& Tab);
    void SaveGridSelection(TTab& Tab);
    void RestoreGridSelection(TTab& Tab);
    void FitScrollBar(TTab& Tab);
    TUrgentQueryInput QueryInput(const TTab& Tab) const;
    bool shown_ = false;
    int hintPauseMs_ = 200;
};

}  // namespace orders
