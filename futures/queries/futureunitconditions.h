#pragma once
// The condition texts of the futures entrust and deal query windows: which tables they read
// (the day tables, or the history tables through the history gate), the joined clauses
// (CondList) and plain items of the condition dialogs, the status items of the status boxes,
// the order of each layer mode and the count and page texts the two named queries receive.

#include "orders/queries/searchformunitentrust.h"

#include <QDate>
#include <QString>

namespace futures {

// What the entrust query's condition dialog chose (Dialog false before the first "高级查询").
struct TFtrEntrustChoices {
    bool Dialog = false;
    QString Funds, Assets, Markets, InterCode, Statuses, Traders, Directions;
    QDate Begin, End;
};

// What the deal query's condition dialog chose.
struct TFtrRealDealChoices {
    bool Dialog = false;
    QString Funds, Assets, InterCode, Directions, Traders;
    QDate Begin, End;
};

// The day tables, or the history tables read through the history gate.
struct TFtrQueryTables {
    bool History = false;
    QString Entrust() const;
    QString RealDeal() const;
    QString StockInfo() const;
};

// The dialog's dates against today as yyyymmdd: both from today on the day tables, both
// before today the history tables; without a dialog the day tables; otherwise Previous.
TFtrQueryTables ChooseFtrQueryTables(bool Dialog, const QDate& Begin, const QDate& End, const QDate& Today,
                                     TFtrQueryTables Previous);

// The statuses asked for: the boxes' codes when some but not all four are checked ("1,2,3,4,6,a"
// 未成, "9" 已撤, "7,8" 已成, "5" 废单), then the dialog's keys (",2,3" added after "1").
QString FtrEntrustStatusKeys(const QString& DialogStatuses, const orders::TEntrustBoxes& Boxes);

// The entrust query's CondList (fund, unit, direction, trader on the alias tent) and plain
// items (markets, contract, dates, statuses), each item closed by 0x01. Pickers' keys only:
// a list that is not integers or single letters raises KwError.
void BuildFtrEntrustConditions(const TFtrEntrustChoices& Choices, const orders::TEntrustBoxes& Boxes, QString& CondList,
                               QString& Items);
// Layer mode 0 single, 1 by batch, 3 by contract and direction.
QString FtrEntrustOrderClause(int Mode);
QString FtrEntrustCountCondition(const QString& Operator, const QString& Table, const QString& Items,
                                 const QString& CondList);
QString FtrEntrustPageCondition(const QString& Operator, const QString& Table, const QString& Items, int Page, int PageSize,
                                const QString& CondList, const QString& Order);

// The deal query's CondList (accounts and directions on trd, units and traders on tet) and
// plain items (contract, dates).
void BuildFtrRealDealConditions(const TFtrRealDealChoices& Choices, QString& CondList, QString& Items);
// Layer mode 0 single deals, 1 by entrust, 2 by contract, 3 by contract and direction.
QString FtrRealDealOrderClause(int Mode);
QString FtrRealDealPageCondition(const QString& Operator, const TFtrQueryTables& Tables, const QString& Items, int Page,
                                 int PageSize, const QString& CondList, const QString& Order);
// The count text: no stock-information item and no closing separator.
QString FtrRealDealCountCondition(const QString& Operator, const TFtrQueryTables& Tables, const QString& Items,
                                  const QString& CondList);

// The dialogs' range check (60 days at most, today never with earlier days): empty when the
// range may be asked for, else the message.
QString CheckFtrQueryRange(const QDate& Begin, const QDate& End, const QDate& Today);

}  // namespace futures
