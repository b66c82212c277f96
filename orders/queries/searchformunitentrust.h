#pragma once
// "委托查询条件设置": the accounts, units, markets, security, statuses, traders, directions and
// dates of an entrust query, with the range checks; and the condition texts the entrust query
// window sends.

#include "orders/queries/searchformunitbase.h"

class TBaseControl;
class TBcMarket;

namespace orders {

// The dialog's choices (Dialog false before the first "高级查询").
struct TEntrustChoices {
    bool Dialog = false;
    QString Funds, Assets, Markets, InterCode, Statuses, Traders, Directions;
    bool BeginTicked = false, EndTicked = false;
    QDate Begin, End;
};

// The four status boxes under the grid.
struct TEntrustBoxes {
    bool UnComple = false, WithDraw = false, Waste = false, Finish = false;
};

// The condition items, each closed by 0x01. Accounts, units and traders must be integer lists,
// markets, directions and statuses single characters; anything else raises KwError rather than
// reaching the statement. A code's quotes are doubled.
QString BuildEntrustConditions(const TEntrustChoices& Choices, const TEntrustBoxes& Boxes);
// Single characters joined by commas (blanks dropped); KwError naming What otherwise.
QString CheckedLetterList(const QString& List, const QString& What);
// The status keys of the dialog and the boxes (empty: no status item).
QString EntrustStatusKeys(const QString& DialogStatuses, const TEntrustBoxes& Boxes);
// Whether a row of this status is shown under the boxes.
bool EntrustStatusPasses(const QString& Status, const TEntrustBoxes& Boxes);

// Mode: 0 single, 1 batch, 2 instruction, 3 security and direction.
QString EntrustOrderClause(int Mode);
QString EntrustCountCondition(int Mode, const QString& Items, const QString& Operator);
// Page 0: every row, else the page of PageSize rows (counted from 1).
QString EntrustFetchCondition(int Mode, const QString& Items, bool History, const QString& Operator, int Page, int PageSize);

// Whether the queries read the history tables, by the dialog's dates against today; Previous is
// kept for ranges the rules do not decide.
bool EntrustHistorySwitch(const TEntrustChoices& Choices, const QDate& Today, bool Previous);

class TfrmSearchFormUnitEntrust : public TfrmSearchFormUnitBase {
    Q_OBJECT
public:
    // Today: the cached server date; a test pins it before the dialog is made.
    explicit TfrmSearchFormUnitEntrust(QWidget* owner, std::function<QDate()> Today = {});

    TBcMarket* bcMarket;
    TBaseControl* bcEntrustStatus;

    void InitSearchForm() override;
    void ResetConditions() override;
    void LoadConditions() override;

    TEntrustChoices Choices() const;

private:
    void setupUi();
    void FillMarkets();
};

}  // namespace orders
