#pragma once
// "申购投票委托查询": the operator's IPO subscriptions of today with their status, as a tree
// security → account → unit or, in the simple mode of the IPO preferences, as a flat list. It
// reloads itself every 5 seconds while its desk's menu is the active one and the program has
// the focus.

#include "orders/ipovote/ipoparamsetting.h"
#include "orders/queries/formmaindetailbase.h"

#include <QStringList>

#include <functional>

class QLabel;
class QTimer;
class TGridFooter;

namespace orders {

class TfrmIpoVoteEntrustQuery : public TfrmMainDetailBase {
    Q_OBJECT
public:
    explicit TfrmIpoVoteEntrustQuery(QWidget* owner = nullptr);
    ~TfrmIpoVoteEntrustQuery() override;

    QLabel* lblRefresh1;
    QLabel* lblRefresh2;
    QTimer* tmrRefresh;
    TGridFooter* Footer = nullptr;

    int AccountMode() const { return accountMode_; }
    bool SimpleMode() const { return settings_.EntrustModel; }
    bool Busy() const { return busy_; }
    // The main program's active menu number; tests pin it.
    std::function<QString()> ActiveMenu;

    void QueryData() override;
    // The refresh of F5, of the grid after a send and of the timer; ignored while one runs.
    void Reload();
    void tmrRefreshTimer();
    // Paths of the theLayerField captions from the security down, joined by "|".
    QStringList SaveExpandedPaths(QString& CurrentPath);
    void RestoreExpandedPaths(const QStringList& Paths, const QString& CurrentPath);
    // The footer of the tree column: class nodes and data rows.
    QString FooterCountText() const;

protected:
    void FormShow() override;
    // Hints over the status (its text) and the cause (in full); none elsewhere.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    void BuildTree(TDBTreeNode* Root);
    QString PathOf(TjwTreeNode* Node) const;
    TIpoEntrustSettings settings_;
    int accountMode_ = 1;
    bool busy_ = false;
};

}  // namespace orders
