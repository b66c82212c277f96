#pragma once
// "申购投票指令查询": the dispensed, still valid IPO instructions of the funds the operator may
// trade, as a tree security → account → unit. A double click hands the instruction's security
// and price to the subscription grid.

#include "orders/ipovote/ipovotetypes.h"
#include "orders/queries/formmaindetailbase.h"

#include <functional>

class QTimer;

namespace orders {

class TfrmIpoVoteInstrQuery : public TfrmMainDetailBase {
    Q_OBJECT
public:
    explicit TfrmIpoVoteInstrQuery(QWidget* owner = nullptr);
    ~TfrmIpoVoteInstrQuery() override;

    using TInstrReceiver = std::function<void(QObject* Sender, const RIpoInstrData& Instr)>;
    // Set by the subscription grid; empty while no grid listens.
    TInstrReceiver InstrReceiver;
    QTimer* tmrRefresh;
    TGridFooter* Footer = nullptr;
    // The main program's active menu number; tests pin it.
    std::function<QString()> ActiveMenu;

    int AccountMode() const { return accountMode_; }
    bool Busy() const { return busy_; }
    // The statement of the load: the company's dispensed IPO instructions of the operator's funds.
    QString InstructionSql() const;
    void QueryData() override;
    void Reload();
    void tmrRefreshTimer();
    // The double click on the grid's current row.
    void DBGridEh1DblClick();
    QString FooterCountText() const;

protected:
    void FormShow() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    void BuildTree(TDBTreeNode* Root);
    void CompleteRows();
    int accountMode_ = 1;
    bool busy_ = false;
};

}  // namespace orders
