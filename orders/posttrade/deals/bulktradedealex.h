#pragma once
// "大宗交易" (export BulkTradeDeal): the bulk-trade window, one page per tab, each made on the
// first selection of its tab. Its review tab follows parameter 60037 ("E") and right "1" on
// menu "1631". Keys typed inside the window reach the active tab's page as dialog keys.

#include "framework/ui/forms/kwforms.h"

#include <QPointer>

#include <functional>

class QTabWidget;

namespace orders {

class TBulkEntructionCheckForm;
class TBulkTradeConfirmForm;
class TFmBatchTradeDealQry;
class TFixedIncomeCheckForm;
class TfmBulkEntrustDeal;

// Hands every key pressed inside Container to the page Target gives (none: nothing) as
// WM_DESK_SHORTCUT, posted, never taking the key from its receiver.
class TDealKeyForwarder : public QObject {
public:
    TDealKeyForwarder(QWidget* Container, std::function<QWidget*()> Target);
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* container_;
    std::function<QWidget*()> target_;
};

class TBulkTradeDealExForm : public TKwForm {
    Q_OBJECT
public:
    explicit TBulkTradeDealExForm(QWidget* Parent = nullptr);
    ~TBulkTradeDealExForm() override;

    QTabWidget* pgMain;
    QWidget *tsInquiry, *tsSJSAutoEntrust, *tsBulkTradeDeal, *tsCheck, *tsEnstructionCheck, *tsDealConfirm, *tsdealQry;
    QWidget* pnlDealQry;
    TBulkTradeConfirmForm* DealConfirmPage = nullptr;
    TBulkEntructionCheckForm* EntrustCheckPage = nullptr;
    TfmBulkEntrustDeal* BulkDealPage = nullptr;
    TFmBatchTradeDealQry* DealQueryPage = nullptr;
    TFixedIncomeCheckForm* ReviewPage = nullptr;

    void pgMainChange();
    // The page the active tab hosts (none on the tabs whose pages are not there).
    QWidget* ActivePage() const;

protected:
    void showEvent(QShowEvent* Event) override;
    void customEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    void FormCreate();
    void CreateDealConfirmPage();
};

}  // namespace orders
