#pragma once
// "基本查询界面基类": the base of the plain query panes the trading windows embed: a header
// with the query buttons, one grid over one query, printing, export and the column chooser,
// a query template with a throttle, and the grid's layout kept per operator and pane in the
// layout file "futuresdeal".

#include "framework/ui/forms/kwforms.h"
#include "orders/services/views/formqueryclientdatabase.h"

#include <QString>

#include <functional>

class QPushButton;
class QTableView;
class TGridPrinter;
class TKWQuery;

namespace orders {

class TfrmFormMainBaseQuery : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmFormMainBaseQuery(QWidget* owner, const TBaseQueryInitInfo* InitInfo = nullptr);
    ~TfrmFormMainBaseQuery() override;

    static constexpr int kCounterMax = 99999999;
    static inline const QString kLayoutFile = QStringLiteral("futuresdeal");

    bool FLogEnabled = false;
    int FQueryCount = 0;
    int FShowCount = 0;
    QString FLayerFieldName = QStringLiteral("theLayerField");
    qint64 FLastQueryTime = 0;
    int FMinQueryInterval = 300;
    bool FAutoQuery = true;
    int FAccountMode = 1;
    QString FLoadingImage = QStringLiteral("loading40.gif");
    int FLoadingImageSize = 40;
    bool FShowHeader = false;
    bool FQuerying = false;
    QString FQueryLog;
    QString FLayoutId;

    // Milliseconds of a steady clock; tests pin it (the last query time becomes its now).
    void SetClock(std::function<qint64()> Clock);

    void SetLoadingKind(int Kind);
    virtual void QueryData();
    virtual void DoQuery() { }
    virtual void BeforeQuery() { }
    virtual void AfterQuery() { }
    virtual void AdjustLayout() { }
    virtual void InitView();
    virtual void WriteQueryLog(const QString& Text);
    virtual QString GetQueryLog() const { return FQueryLog; }
    virtual void RefreshData() { QueryData(); }

    int GetQueryCount() const { return FQueryCount; }
    void IncQueryCount() { FQueryCount = NextCount(FQueryCount); }
    void IncShowCount() { FShowCount = NextCount(FShowCount); }
    static int NextCount(int n) { return n % kCounterMax + 1; }
    bool IsQueryIntervalElapsed();

    void kwbtnPrintClick();
    void kwbtnExportClick();
    void kwbtnFieldSelectClick();

    QWidget* pnlHeader;
    QWidget* pnlBtns;
    QPushButton* kwbtnBaseQuery;
    QPushButton* kwbtnAdvQuery;
    QPushButton* kwbtnPrint;
    QPushButton* kwbtnExport;
    QPushButton* kwbtnFieldSelect;
    QWidget* pnlMain;
    QTableView* grdMain;
    QWidget* pnlTmp;
    TKWQuery* qryBase;
    TDataGridModel* dsbase;
    TGridPrinter* prntMain;

protected:
    virtual void FormShow();
    virtual void FormDestroy();
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // The grid's columns after a reload: the listed ones shown in their order with their
    // titles and formats, every other field hidden.
    void SetGridColumns(std::vector<TDataGridColumn> Columns);
    void ArrangeGridColumns();
    const std::vector<TDataGridColumn>& GridColumns() const { return columns_; }
    std::function<qint64()> NowMs;

private:
    void setupUi();
    std::vector<TDataGridColumn> columns_;
    bool arranged_ = false;
    bool destroyed_ = false;
    bool inQuery_ = false;
    bool queryAgain_ = false;
};

}  // namespace orders
