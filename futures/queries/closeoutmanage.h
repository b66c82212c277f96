#pragma once
// "平仓管理": the company's futures loan units with their equity, margins, status and the main
// trader's rights, and what a risk officer does to a unit in trouble: take or give back the
// trader's right on it, limit his futures opening, switch automatic or manual close-out, close
// the unit out through the holdings pane's "全部平仓", send him a notice. "平仓策略" keeps the
// company's default close-out settings.

#include "framework/ui/forms/kwforms.h"
#include "futures/queries/depositanalysis.h"
#include "futures/queries/futureunitgrid.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QPushButton;
class QTableView;
class QTabWidget;
class TKWQuery;
class TKwCheckBox;
class TDataGridModel;
class TGridPrinter;

namespace futures {

// A loan unit's status: 0 above the warning line, -1 above the stop line only, -2 otherwise;
// warn type "2" compares the equity less the loan. A unit without a loan is always normal.
int LoanUnitStatus(double Equity, double Loan, const QString& WarnType, double Warning, double Stop);

// The seven boxes: "(" status ") and (" close type ") and (" holding ")"; a group with nothing
// checked passes every row.
QString CloseOutFilterExpression(bool Normal, bool Warning, bool Stop, bool Manual, bool Auto, bool ZeroHolding,
                                 bool Holding);

// The ratio a unit may hold: its largest ratio, capped by its template group's tiers only when
// the parameter text is "1".
double CloseOutAllowedRatio(const QString& ParamText, const std::vector<TYieldTier>& Tiers, const QString& Group,
                            double AccumulatedPercent, double MaxRatio);

// Right "2" of each (unit, trader) taken away or given back; rows already so are left alone.
QString UnitRightStatement(bool Freeze, const QList<QPair<int, int>>& UnitTraders);

// What the company's close-out operator lacks on the units and their accounts: l_fund_id,
// l_asset_id (-1 for the account), l_opt_type (1 add, 3 widen).
QString MissingCloseOutRightsSql(int Company, const QList<int>& Units);

// One selected unit row.
struct TLoanUnitPick {
    int l_asset_id = 0;
    int L_TRADE_OPERATORNO = 0;
    int l_loansubaccount_id = 0;
};

class TFrmFundAssetManage : public TKwForm {
    Q_OBJECT
public:
    explicit TFrmFundAssetManage(QWidget* owner = nullptr);
    ~TFrmFundAssetManage() override;

    QTabWidget* pgcMain;
    QWidget* tsManage;
    QPushButton *KwBitBtn1, *btnSelectFiled, *btnPrint, *btnExport, *btnRemoveRight, *btnRecoverRight, *btnSellOut,
        *btnSetParam, *btnSetPc, *btnRemovePC, *btnSendMessage, *btnLimitOpen, *btnRecoverOpen;
    TKwCheckBox *chkAutoSale, *chkNormal, *chkWarning, *chkStop, *chkManual, *chkHolding0, *chkHolding1;
    QTableView* DBGridEh1;
    TKWQuery* kwqryAssetInfo;
    TDataGridModel* dsAssetInfo;
    QTabWidget* pgcBottom;
    QWidget *tsHolding, *tsEntrust, *tsDeal;
    TUnitPanes Panes;
    TGridPrinter* Printer;

    QString Condition;
    bool Busy = false;
    int RememberedUnit = 0;
    std::vector<TLoanUnitPick> Picks;
    QString AllowRatioParam = QStringLiteral("0");
    std::vector<TYieldTier> Tiers;
    TFtrQueryCaches Caches;

    void KwBitBtn1Click();
    void ApplyFilter();
    void Recompute();
    void FollowCurrentUnit();
    void WalkSelection();
    void btnRemoveRightClick() { ChangeRights(true); }
    void btnRecoverRightClick() { ChangeRights(false); }
    void btnSellOutClick();
    void btnSelectFiledClick();
    void btnPrintClick();
    void btnExportClick();
    void btnSetParamClick();
    void btnSetPcClick();
    void btnRemovePCClick() { SetCloseType(QStringLiteral("0")); }
    void btnSendMessageClick();
    void btnLimitOpenClick() { SetOpenLimit(true); }
    void btnRecoverOpenClick() { SetOpenLimit(false); }
    QString UnitName(int Asset) const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setupUi();
    void ChangeRights(bool Freeze);
    void SetCloseType(const QString& Type);
    bool GrantCloseOutRights();
    void SetOpenLimit(bool Limit);
    std::vector<std::pair<TKwCheckBox*, const char*>> CheckKeys() const;
    void ReadChecks();
    void WriteChecks();
    bool shown_ = false;
};

}  // namespace futures
