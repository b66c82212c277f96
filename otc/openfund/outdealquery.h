#pragma once
// "成交查询": the confirmed off-exchange deals of one business class, read-only, with the
// instruction, security, account and combination they belong to; rolled-back deals on
// request (in red), a refresh timer that serves only while the desk's menu item is active.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/templates/templatepublic.h"

#include <optional>

class QAction;
class QCheckBox;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;
class TKWQuery;

class TDataGridModel;

namespace otc {

class TOutDealQueryForm : public TKwForm {
    Q_OBJECT
public:
    TOutDealQueryForm(QWidget* Owner, const QString& Mode);
    ~TOutDealQueryForm() override;

    const QString FMode;
    QPushButton *btnAdvQuery, *btnPrint, *btnExport, *btnQuery, *btnSelectFields;
    QCheckBox *chkShowRollback, *chkAutoRefresh;
    QSpinBox* seInterval;
    QTableView* dbgrdhOutDeal;
    TKWQuery* kwqryOutDeal;
    TDataGridModel* dsOutDeal;
    QTimer* tmrRefresh;
    QAction *actRefresh, *actShowSql;
    bool FHistory = false;
    QString FSelect, FFrom, FFromHistory, FWhere, FCondition;
    // The rows of the last "高级查询", shown again at the next one.
    TConditionPacket FConditions;

    // The query as it runs now.
    QString QueryText() const;
    void RefreshDeals();
    // "高级查询": the dialog, the condition text and the tables its confirmation dates ask
    // for; a failure keeps the list as it was.
    void btnAdvQueryClick();
    // F5 and the timer: only while the desk's menu item is the active one and the form shows.
    void AutoRefresh();
    std::optional<QString> DealText(int Row, const QString& Field, const QString& Value) const;
    // The columns removed for a mode (by field name, upper case).
    static QStringList RemovedColumns(const QString& Mode, bool InvestType);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setupUi();
    void BuildWhere();
    void LayoutColumns();
    bool layoutRestored_ = false;
};

}  // namespace otc
