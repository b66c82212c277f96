#pragma once
// The page hosts of the entrust desks, "指令委托" and "自由委托": one page per desk the
// operator's letters of the menu open, each desk made the first time its page shows, and the
// desk keys handed to the desk of the active page.

#include "framework/ui/forms/kwforms.h"
#include "orders/desk/umultisinglemain.h"
#include "orders/desk/utrademain.h"
#include "orders/quick/formgroupsinglemain.h"
#include "orders/combi/frmtradeextrange.h"

#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class TPageControl;
class TTabSheet;

namespace orders {

class TfrmEntrustPageHost : public TKwForm {
    Q_OBJECT
public:
    // 1 the instruction host (menu 5508), 2 the free entrust host (menu 5509).
    TfrmEntrustPageHost(int Kind, QWidget* owner = nullptr);
    ~TfrmEntrustPageHost() override;

    // Which pages the letters open in the account mode (the rule, without the form).
    struct TPages {
        bool Single = false, Funds = false, FundInstr = false;
    };
    static TPages PagesOf(int Kind, const QString& Letters, int AccountMode);

    TPageControl* pgcMgnt;
    TTabSheet* tsSingle;
    TTabSheet* tsFunds;
    TTabSheet* tsFundInstr;
    QAction* actF5;
    QAction* actF6;
    QAction* actCtrlDel;
    QAction* actCtrlAltL;
    QAction* actCtrlAltU;

    int Kind() const { return kind_; }
    int TradeMode() const { return kind_ == 1 ? 1 : 2; }
    bool PageShown(TTabSheet* Sheet) const;
    bool TabStripShown() const;
    TfrmTradeMain* SingleDesk() const { return single_; }
    TfrmMultiSingleMain* FundsDesk() const { return funds_; }
    TfrmGroupSingleMain* GroupDesk() const { return group_; }
    TfrmTradeExtrange* CombiDesk() const { return combi_; }
    // The desk of the active page; none before its page showed.
    QWidget* ActiveDesk() const;

    void pgcMgntChange();
    void actF5Execute();
    void actF6Execute();
    void actCtrlDelExecute();
    void actCtrlAltLExecute();
    void actCtrlAltUExecute();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setupUi();
    void ApplyPageRights();

    int kind_;
    QPointer<TfrmTradeMain> single_;
    QPointer<TfrmMultiSingleMain> funds_;
    QPointer<TfrmGroupSingleMain> group_;
    QPointer<TfrmTradeExtrange> combi_;
};

// "指令委托": the desks in instruction execution.
class TfrmInstrEntrust : public TfrmEntrustPageHost {
    Q_OBJECT
public:
    explicit TfrmInstrEntrust(QWidget* owner = nullptr) : TfrmEntrustPageHost(1, owner) { }
};

// "自由委托": the desks in free entrust.
class TfrmFreeEntrusts : public TfrmEntrustPageHost {
    Q_OBJECT
public:
    explicit TfrmFreeEntrusts(QWidget* owner = nullptr) : TfrmEntrustPageHost(2, owner) { }
};

}  // namespace orders
