#pragma once
// "委托查询条件设置" of the urgent withdraw window: accounts, units, markets, a security,
// directions and (for the abnormal entrusts) statuses and a date range of at most 60 days; the
// condition items each tab sends and the table the withdrawn tab reads.

#include "orders/queries/frmsearchformbase.h"

#include <QDate>

#include <functional>

class QLabel;
class TBaseControl;
class TBcAsset;
class TBcEntrustDirection;
class TBcFund;
class TBcMarket;
class TBcStockCode;
class TKwDateTimePicker;

namespace orders {

struct TUrgentChoices {
    QString Funds, Assets, Markets, InterCode, Directions, Statuses;
    QDate Begin, End;
};

// The items, each closed by 0x01; multi keys joined by "','". Keys that are not integers
// (accounts, units) or single letters (markets, directions, statuses) raise KwError, a code's
// quotes are doubled. The withdrawn tab's items leave the status out.
QString BuildUrgentEntrustItems(const TUrgentChoices& Choices);
QString BuildUrgentWithdrawItems(const TUrgentChoices& Choices);
// The table of the withdrawn tab by the dates: "TEntrusts" from today on, "Thisentrusts" before
// today, Previous for a range across both.
QString UrgentWithdrawTable(const QDate& Begin, const QDate& End, const QDate& Today, const QString& Previous);

class TfrmSearchFormUrgentWithdraw : public TfrmSearchFormBase {
    Q_OBJECT
public:
    // Layout 1: the abnormal entrusts (with dates and statuses), 2: the withdrawn ones. Today:
    // the cached server date; a test pins it.
    TfrmSearchFormUrgentWithdraw(QWidget* owner, int Layout, std::function<QDate()> Today = {});

    TBcFund* bcFund;
    TBcAsset* bcAsset;
    TBcMarket* bcMarket;
    TBcStockCode* bcStockCode;
    TBcEntrustDirection* bcEntrustDir;
    TBaseControl* bcEntrustStatus;
    QWidget* pnlDateBegin;
    QLabel* lblDateBegin;
    TKwDateTimePicker* dtpDateBegin;
    QWidget* pnlDateEnd;
    QLabel* lblDateEnd;
    TKwDateTimePicker* dtpDateEnd;
    QString AllFunds;

    int Layout() const { return layout_; }
    QDate Today() const { return today_(); }
    TUrgentChoices Choices() const;

    void LoadConditions() override;
    void InitSearchForm() override;
    void ResetConditions() override;
    bool CheckConditions() override;
    void SetConditionLayout(int Layout);

private:
    void setupUi();
    int layout_ = 1;
    std::function<QDate()> today_;
};

}  // namespace orders
