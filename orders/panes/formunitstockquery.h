#pragma once
// "持仓查询": the position pane the trading windows embed: the positions of the accounts, units
// and products the operator may query, from the current or the history tables, by the kind
// the two show-model pickers choose, with cost, value, profit, ratio, bond and ex-right
// columns worked out after the load, coloured profits and footer sums.

#include "framework/data/common/refnames.h"
#include "orders/desk/multideskpanes.h"
#include "orders/panes/formmainbasequery.h"
#include "orders/panes/positioncolumns.h"

#include <QColor>
#include <QDate>
#include <QPointer>

#include <functional>
#include <optional>
#include <memory>

class QLabel;
class QPushButton;
class TBaseControl;
class TGridFooter;

namespace orders {

class TfrmSearchFormUnitStock;
class TfrmUnitColorSet;

struct TUnitStockQueryInitInfo : TBaseQueryInitInfo {
    int PaneKind = 0;
};

class TfrmFormUnitStockQuery : public TfrmFormMainBaseQuery, public TDeskPositionPane {
    Q_OBJECT
public:
    explicit TfrmFormUnitStockQuery(QWidget* owner, const TUnitStockQueryInitInfo* InitInfo = nullptr);
    ~TfrmFormUnitStockQuery() override;

    // The query names by kind: current, history.
    static QString QueryNameOf(int Kind, bool History);

    int FQueryKind = 0;
    QString FAssetFilter;
    QString FZeroFilter;
    QString FConditions;
    bool FOnlyExchangeMarkets = false;
    QString FMarketLimit;
    bool FLoading = false;
    QColor FProfitColor = Qt::red;
    QColor FLossColor = Qt::green;
    double FFloatProfitTotal = 0;
    double FMarketValueTotal = 0;
    QDate FLastBeginDate, FLastEndDate;
    TfrmSearchFormUnitStock* FConditionDialog = nullptr;
    TfrmUnitColorSet* FColorDialog = nullptr;
    // Sender, asset unit, inter code.
    std::function<void(QObject*, int, const QString&)> OnPositionDblClick, OnPositionDblClick2, OnPositionPicked;
    // The server date; tests pin it before the dialog is made.
    std::function<QDate()> Today;
    // The reference cache the rows read; tests give their own.
    std::unique_ptr<TPositionReferences> References;

    // What the multi-account window asks of it.
    QWidget* Form() override { return this; }
    void RefreshData() override;
    QAbstractItemView* Grid() override;
    void SetMarketLimit(const QString& Limit) override { FMarketLimit = Limit; }
    void SetPositionDblClick(std::function<void(QObject*, int, const QString&)> Proc) override
    {
        OnPositionDblClick = std::move(Proc);
    }

    void InitShowModels();
    void QueryData() override;
    void LoadData();
    void BeginLoading();
    void EndLoading();
    void kwbtnBaseQueryClick();
    void kwbtnAdvQueryClick();
    void bcShowModel1Change();
    void bcShowModel2Change();
    void ApplyShowModelColumns();
    void LoadUnitColors();
    void btnColorSetClick();
    void grdMainDblClick();
    void btnShowLogClick();
    void btnWithDrawAllClick();

    // The condition dialog: shown modally when asked (a query after OK), else only a query.
    void ShowConditions(bool ShowDialog);
    void SetHistoryMode();
    // The condition items; FZeroFilter and FAssetFilter are set on the way.
    QString BuildConditions();
    // The condition text LoadData sends.
    QString QueryConditionText() const;

    int Dimension1() const;
    int Dimension2() const;
    // A column's display text (the model's), its font colour and the footer's text.
    // By upper-case field name.
    std::optional<QString> CellText(int Row, const QString& Field, const QString& Value);
    QColor CellColor(int Row, const QString& Field);
    QString FooterText(const QString& FieldName);
    void SetColumnShown(const QString& FieldName, bool Shown);
    bool ColumnShown(const QString& FieldName) const;

    TBaseControl* bcShowModel1;
    TBaseControl* bcShowModel2;
    QPushButton* btnColorSet;
    QPushButton* btnShowLog;
    QWidget* pnlbottem;
    QLabel* txtPageInfoCount;
    QPushButton* btnWithDrawAll;
    QPushButton* btnWithDrawSelected;
    TGridFooter* grdFooter;

protected:
    void FormShow() override;
    void FormDestroy() override;

private:
    void setupUi();
    void DefineFields();
    void SetKind(bool fromDimensionOne);
    void ClearDialogPickers();
    int LogicalOf(const QString& FieldName) const;
    bool settingModels_ = false;
    TStockPriceTexts priceTexts_;
    bool destroyed_ = false;
    QHash<QString, double> sums_;
    bool sumsValid_ = false;
};

TfrmFormUnitStockQuery* CreateUnitStockQueryPane(QWidget* Owner, const TUnitStockQueryInitInfo* InitInfo);
void RefreshUnitStockPane(TfrmFormUnitStockQuery* Pane);
// The position pane, the multi-account window's deal and entrust panes and the position
// views' condition dialog.
void InstallUnitStockPaneFactories();

}  // namespace orders
