#pragma once
// "投票委托查询": the operator's vote entrusts as a tree vote code → motion → account or unit,
// with the vote, the entrust status and the serial number; refreshed by F5 and by its timer.

#include "orders/queries/formmaindetailbase.h"

#include <functional>

class QTimer;

namespace orders {

class TfrmVoteEntrustQuery : public TfrmMainDetailBase {
    Q_OBJECT
public:
    explicit TfrmVoteEntrustQuery(QWidget* Host = nullptr);
    ~TfrmVoteEntrustQuery() override;

    QTimer* tmrRefresh;
    std::function<QString()> ActiveMenu;
    void QueryData() override;
    void Reload();
    void tmrRefreshTimer();
    int AccountMode() const { return accountMode_; }
    // The grouping keys: code, motion, and the account (mode 1) or the unit.
    QStringList GroupKeys() const;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    void BuildTree(TDBTreeNode* Root);
    int accountMode_ = 1;
    bool busy_ = false;
};

TfrmVoteEntrustQuery* CreateVoteEntrustQuery(QWidget* Host);

}  // namespace orders
