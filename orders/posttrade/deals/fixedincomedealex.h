#pragma once
// "固定收益" (export FixedIncomeDeal): the fixed-income window. Its review tab follows
// parameter 60037 ("I") and right "1" on menu "1632"; messages 3124 and 3125 go on to its
// confirmation page at once.

#include "framework/ui/forms/kwforms.h"

class QTabWidget;

namespace orders {

class TBulkTradeConfirmForm;
class TFixedIncomeCheckForm;

class TFixedIncomeDealForm : public TKwForm {
    Q_OBJECT
public:
    explicit TFixedIncomeDealForm(QWidget* Parent = nullptr);
    ~TFixedIncomeDealForm() override;

    QTabWidget* pgMain;
    QWidget *tsFixedIncomeDeal, *tsDealCheck, *tscheck;
    TBulkTradeConfirmForm* DealConfirmPage = nullptr;
    TFixedIncomeCheckForm* DealCheckPage = nullptr;
    TFixedIncomeCheckForm* ReviewPage = nullptr;

    void pgMainChange();
    QWidget* ActivePage() const;

protected:
    void customEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setupUi();
    void CreateDealConfirmPage();
};

}  // namespace orders
