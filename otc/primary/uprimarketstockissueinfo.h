#pragma once
// The issue information of the interbank market's bonds (market "5") beside the distribution
// dialog: only bonds still in their payment period unless the box asks for the ended ones too,
// which are drawn red; the list keeps its place across a refresh.

#include "bank/frame/ubaseframe.h"

#include <memory>

class QCheckBox;
class QLabel;
class QTableView;
class TKwDataSet;
class TDataGridModel;

namespace otc {

// The issue list's texts: amounts, dates, rates and the codes' names as the grid shows them.
QString IssueCellText(TKwDataSet& Query, int Row, const QString& Field);

class TPriMarketStockIssueInfo : public bank::TBaseFrame {
    Q_OBJECT
public:
    explicit TPriMarketStockIssueInfo(QWidget* Owner = nullptr);
    ~TPriMarketStockIssueInfo() override;

    QTableView* dbgdStockIssueInfo;
    TKwDataSet* qryStockIssueInfo;
    QLabel* lblTip;
    QCheckBox* chkStockInfo;

    void RefreshIssueList();
    bool ReloadQuery(TKwDataSet& Query, const QString& Statement);
    bool LocateIssue(const QString& InterCode);
    // The current row's value of a result column, as shown; empty without a row.
    QString CurrentText(const QString& Field);
    // The statement of the list (its date bound as :day unless the ended bonds are shown).
    QString IssueStatement() const;

private:
    void setupUi();
    TDataGridModel* model_;
};

}  // namespace otc
