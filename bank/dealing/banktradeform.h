#pragma once
// "银行间交易": the interbank dealing desk. Its pages follow the operator's rights on menu
// "5910" and the parameters; a page's window is made on the page's first activation and
// refreshed on each, the others rest (the deal window keeps its timer).

#include "bank/dealing/dealrules.h"
#include "framework/ui/forms/kwforms.h"

class QLabel;
class TPageControl;
class TTabSheet;

namespace bank {

class TfrmBankInstrDealInfo;
class TfrmBaseMgntTemplateEx;
class TfrmDealMgnt;

// Makes the inquiry window of a mode ("1" 询价结果, "2" 询价复核); the plug-in that links the
// inquiry library sets it. Without it the two pages stay empty.
using TInquireWindowFactory = TfrmBaseMgntTemplateEx* (*)(QWidget* Owner, const QString& Mode);
void SetInquireWindowFactory(TInquireWindowFactory Factory);
// Prints the interbank trade tickets of a print query ("打印交易单" of the instruction list);
// the plug-in that links the ticket printer sets it.
using TTradeListPrint = void (*)(const QString& Sql);
void SetTradeListPrint(TTradeListPrint Print);
TTradeListPrint TradeListPrint();

class TBankTradeForm : public TKwForm {
    Q_OBJECT
public:
    explicit TBankTradeForm(QWidget* Owner = nullptr);
    ~TBankTradeForm() override;

    QLabel* lblNoneRights;
    TPageControl* pgMain;
    TTabSheet *tsInquery, *tsDeal, *tsLongTerm, *tsBuyOutRepoTrade, *tsCreditLending, *tsBankDialogueOffer;
    TTabSheet *tsInstrDealInfo, *tsRival, *tsCheckInquire, *tsCheckBondTrade, *tsCheckLongTerm, *tsCheckBuyOut;
    TTabSheet* tsCheckCreditLending;
    TfrmDealMgnt* FDealMgnt = nullptr;
    // "交易复核": the deal window in review mode.
    TfrmDealMgnt* FCheckDealMgnt = nullptr;
    // Credit lending: its confirmation and its review.
    TfrmDealMgnt* FCreditDealMgnt = nullptr;
    TfrmDealMgnt* FCheckCreditDealMgnt = nullptr;
    TfrmBankInstrDealInfo* FInstrDealInfo = nullptr;
    TfrmBaseMgntTemplateEx* FInquire = nullptr;
    TfrmBaseMgntTemplateEx* FCheckInquire = nullptr;
    QString NeedCheckClasses, Rights;

    void pgMainChange();
    void ShowFirstVisiblePage();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FormCreate();
};

}  // namespace bank
