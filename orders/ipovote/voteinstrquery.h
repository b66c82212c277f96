#pragma once
// "投票指令查询": the open, dispensed vote instructions of the accounts the dealer may operate,
// as a tree vote code → motion → account or unit. A double click hands the chosen lines to the
// vote entry.

#include "orders/ipovote/votegrid.h"
#include "orders/queries/formmaindetailbase.h"

#include <functional>
#include <vector>

class QTimer;

namespace orders {

// One source row of the query as texts, by the query's field order.
using TVoteInstrRow = QStringList;
// The header rows above the instruction rows: a motion header (2) over each motion's rows and a
// code header (1) over each code's, also over a single row; values the rows below differ in
// read "-1". Rows must come ordered by code and motion.
std::vector<TVoteInstrRow> BuildGroupRows(const std::vector<TVoteInstrRow>& Rows);
// The query's fields, in order.
const QStringList& VoteInstrFields();

class TfrmVoteInstrQuery : public TfrmMainDetailBase {
    Q_OBJECT
public:
    explicit TfrmVoteInstrQuery(QWidget* Host = nullptr);
    ~TfrmVoteInstrQuery() override;

    using TInstructionChosen = std::function<void(QObject* Sender, const RVoteInstrPushData& Data)>;
    TInstructionChosen OnInstructionChosen;
    QTimer* tmrRefresh;
    std::function<QString()> ActiveMenu;

    QString InstructionSql() const;
    void QueryData() override;
    void Reload();
    void tmrRefreshTimer();
    void DBGridEh1DblClick();
    // The lines a double click on a shown row hands over.
    RVoteInstrPushData ChosenLines(int ShownRow) const;
    int AccountMode() const { return accountMode_; }

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    void BuildTree(TDBTreeNode* Root);
    int accountMode_ = 1;
    bool busy_ = false;
    std::vector<TVoteInstrRow> rows_;
};

TfrmVoteInstrQuery* CreateVoteInstrQuery(QWidget* Host);

}  // namespace orders
