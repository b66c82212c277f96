#pragma once
// The two open-fund windows. "开放式基金指令": entry ("申购/赎回") and the instruction list of
// class "A" ("指令管理"). "开放式基金交易": execution, deal confirmation and the deal query, by
// the operator's rights on menu "1625". A page's form is made on its first activation; the
// trading window hands the application's shortcuts to the active page's form as message 45124.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/windowmessages.h"

#include <QEvent>

class QAction;
class TPageControl;
class TTabSheet;

namespace bank {
class TfrmBankInstrMgntQuery;
}

namespace otc {

class TOpenFundTradeInstrForm;
class TOpenFundTradeApplyForm;
class TOpenFundTradeConfirmForm;
class TOutDealQueryForm;

// The shortcut a page's form is handed: the key code and the key data (the modifiers).
inline constexpr int kForwardedShortcut = WM_DESK_SHORTCUT;
class TForwardedShortcut : public QEvent {
public:
    TForwardedShortcut(int Key, int Data) : QEvent(static_cast<QEvent::Type>(kForwardedShortcut)), WParam(Key), LParam(Data)
    {
    }
    const int WParam, LParam;
};

class TOpenFundForm : public TKwForm {
    Q_OBJECT
public:
    explicit TOpenFundForm(QWidget* Owner = nullptr);
    ~TOpenFundForm() override;

    TPageControl* pgcMain;
    TTabSheet *tsOpenFundTradeInstr, *tsInstrMgnt;
    QAction* actRefresh;
    TOpenFundTradeInstrForm* FTradeInstr = nullptr;
    bank::TfrmBankInstrMgntQuery* FInstrMgnt = nullptr;

    void pgcMainChange();
    void actRefreshExecute();
};

class TOpenFundTradeForm : public TKwForm {
    Q_OBJECT
public:
    explicit TOpenFundTradeForm(QWidget* Owner = nullptr);
    ~TOpenFundTradeForm() override;

    TPageControl* pgcMain;
    TTabSheet *tsOpenFundApply, *tsOpenFundETFApply, *tsOpenFundConfirm, *tsOpenFundConfirmCheck, *tsFax, *tsDealQuery;
    QAction* actrefeshF5;
    TOpenFundTradeApplyForm* FApply = nullptr;
    TOpenFundTradeConfirmForm* FConfirm = nullptr;
    TOpenFundTradeConfirmForm* FConfirmCheck = nullptr;
    TOutDealQueryForm* FDealQuery = nullptr;

    void pgcMainChange();
    void actrefeshF5Execute();
    // The form of the active page, when it was made.
    QWidget* ActivePageForm() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

}  // namespace otc
