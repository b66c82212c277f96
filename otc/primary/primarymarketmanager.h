#pragma once
// "债券分销指令": the primary-market instruction window. Its tabs: the distribution dialog in its
// new-instruction mode (right "1" of menu "1530"), one tab per account-group kind that
// carries instructions, and the instruction management page of class "D"; each page's window
// is made on the page's first activation.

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

class TfrmPriMarketConfirm;

// The short-cut the window hands on to its active page's window (message 45124): the key's
// character code and its key data.
class TPrimaryShortCutEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::Type(WM_DESK_SHORTCUT);
    TPrimaryShortCutEvent(int CharCode, int KeyData) : QEvent(kType), CharCode(CharCode), KeyData(KeyData) { }
    int CharCode, KeyData;
};

// The tab name of the n-th generated group tab (from 4): "Tab4" .. "Tab9", then "TabA", ...
QString GroupTabName(int Counter);

class TfmPrimaryMarketManager : public TKwForm {
    Q_OBJECT
public:
    TfmPrimaryMarketManager();
    ~TfmPrimaryMarketManager() override;

    TPageControl* pgcMain;
    TTabSheet *tsPrimaryMarket, *tsInstrImport, *tsPrimaryMarketMultiInstr, *tsPBCbillsBidding, *tsBlotterManager,
        *tsPreInstrMgn;
    QList<QAction*> acts;
    QAction* actrefreshEnable;
    TfrmPriMarketConfirm* FPriMarket = nullptr;
    bank::TfrmBankInstrMgntQuery* FInstrMgnt = nullptr;

    TTabSheet* AddGroupTab(int Counter, const QString& GroupType, const QString& TypeName);
    void pgcMainChange();
    void ActivateTab(const QString& Digit);
    void actrefreshEnableExecute();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FormCreate();
    bool shown_ = false;
};

}  // namespace otc
