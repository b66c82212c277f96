#pragma once
// "交易所指令": the instruction entry forms and the management desk as tabs of one window, the
// tabs an operator sees following his rights on menu 5501. TfrmErrorMsg is the plain notice
// the library's openers return where a window does not apply.

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "framework/ui/forms/kwforms.h"
#include "instructions/engine/forminstrmgnt.h"
#include "instructions/forms/multifunds.h"
#include "instructions/forms/productinstr.h"
#include "instructions/forms/singleinstr.h"
#include "orders/combi/frmmultiassetscombi.h"

#include <QPointer>

#include <vector>

class QAction;
class QLabel;
class TPageControl;
class TTabSheet;

namespace instructions {

class TfrmErrorMsg : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmErrorMsg(QWidget* owner = nullptr);
    QLabel* lblMsg;
    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;
};

class TfrmExchangeInstr : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmExchangeInstr(QWidget* owner = nullptr);
    ~TfrmExchangeInstr() override;

    TPageControl* pgcMgnt;
    TTabSheet* tsSingle;
    TTabSheet* tsFunds;
    TTabSheet* tsFundInstr;
    TTabSheet* tsMultiAC;
    TTabSheet* tsMgnt;
    QAction* actRefresh;
    QAction* actShowSQL;
    QAction* actShowDetail;
    QAction* actInstrDel;

    mgnt::TfrmInstrMgnt* InstrMgnt() const { return frmMgnt_; }
    TfrmSingleInstr* SingleInstr() const { return frmSingle_; }
    TfrmMultiFunds* MultiFunds() const { return frmFunds_; }
    TfrmProductInstr* ProductInstr() const { return frmProduct_; }
    orders::TfrmMultiAssetsCombi* MultiAssetsCombi() const { return frmCombi_; }
    // Whether the sheet's tab header shows.
    bool IsTabShown(TTabSheet* Sheet) const;
    // The active page, -1 when no header is visible.
    int ActivePageIndex() const;

    void FormCreate();
    void SelectFirstVisibleTab();
    void pgcMgntChange();
    void FormActivate();
    void FormDeactivate();
    void actRefreshExecute();
    void FormClose();
    void ForwardIssuedInstruction(const orders::IN_DAILYDIRECT& Head, const std::vector<orders::IN_DAILYSTOCK>& Stocks,
                                  const QString& Kind, int LastIndex);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void setupUi();
    void HideSheet(TTabSheet* Sheet);
    void ShowMgnt();

    QPointer<mgnt::TfrmInstrMgnt> frmMgnt_;
    QPointer<TfrmSingleInstr> frmSingle_;
    QPointer<TfrmMultiFunds> frmFunds_;
    QPointer<TfrmProductInstr> frmProduct_;
    QPointer<orders::TfrmMultiAssetsCombi> frmCombi_;
    bool noHeader_ = false;
};

// The modify windows of this library, installed for the management desk the window hosts.
void InstallInstrMgntHooks();

// What the menu opener shows: the notice in instruction mode 2, else the exchange window.
TKwForm* CreateExchangeInstructionForm();

}  // namespace instructions
