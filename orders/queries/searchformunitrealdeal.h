#pragma once
// "成交查询条件设置": the accounts, units, security, traders, directions and date range of a
// real-deal query, with the range checks; and the condition texts the real-deal window sends.

#include "orders/queries/searchformunitbase.h"

namespace orders {

// The list as it may stand in a condition: integers joined by commas (blanks dropped); KwError
// naming What otherwise.
QString CheckedIntegerList(const QString& List, const QString& What);

// What the conditions are made of: the dialog's choices (Dialog false before the first
// "高级查询"), the operator and today's server date.
struct TRealDealChoices {
    bool Dialog = false;
    QString Funds, Assets, InterCode, Directions, Traders;
    bool DatesTicked = false;
    QDate Begin, End;
};

// C (the plain items, each closed by 0x01) and L (the CondList text) of the choices. Lists must
// be integers (accounts, units, traders) or single characters (directions); anything else
// raises KwError rather than reaching the statement.
void BuildRealDealConditions(const TRealDealChoices& Choices, const QDate& Today, QString& C, QString& L);

// The three texts sent: every deal, one page (rows counted from 1), the count. X is the
// dimension's extra item, O its order clause.
QString RealDealAllCondition(const QString& X, const QString& C, const QString& L, const QString& Operator,
                             const QString& O);
QString RealDealPageCondition(const QString& X, const QString& C, const QString& L, const QString& Operator,
                              const QString& O, int Page, int PageSize);
QString RealDealCountCondition(const QString& X, const QString& C, const QString& L, const QString& Operator);

// Whether the queries read the history tables, by the dialog's dates against today; Previous
// is kept for ranges the rules do not decide.
bool RealDealHistorySwitch(const TRealDealChoices& Choices, const QDate& Today, bool Previous);

// The dialog's range check: empty when the range may be queried, else the message.
// MaxDays: the longest range in days.
QString CheckRealDealRange(const QDate& Begin, const QDate& End, const QDate& Today, int MaxDays = 30);

class TfrmSearchFormUnitRealDeal : public TfrmSearchFormUnitBase {
    Q_OBJECT
public:
    // Today: the cached server date; a test pins it before the dialog is made.
    explicit TfrmSearchFormUnitRealDeal(QWidget* owner, std::function<QDate()> Today = {});

    void InitSearchForm() override;
    void ResetConditions() override;

    TRealDealChoices Choices() const;

private:
    void setupUi();
};

}  // namespace orders
