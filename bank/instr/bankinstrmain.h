#pragma once
// "银行间指令": the bond and repo entry pages by the operator's rights on menu "1507" ("4",
// "5") and "指令管理" always; each page's window is made on the page's first activation.

#include "framework/ui/forms/kwforms.h"

#include <functional>

class TPageControl;
class TTabSheet;

namespace bank {

class TfrmBankInstrMgntQuery;

// The entry windows' modules install how their windows are made on a sheet and refreshed
// (F5: the lists, then the availability). Missing ones leave their pages empty.
struct TBankEntryHooks {
    std::function<TKwForm*(QWidget*Sheet)> CreateFixedTrade, CreateMortagageRepoTrade;
    std::function<void(TKwForm*)> RefreshFixedTradeList, RefreshFixedTradeEnable, RefreshRepoList, RefreshRepoEnable;
};
TBankEntryHooks& BankEntryHooks();

class TfrmBankInstrMain : public TKwForm {
    Q_OBJECT
public:
    TfrmBankInstrMain();
    ~TfrmBankInstrMain() override;

    TPageControl* pgMain;
    TTabSheet *tsFixedIncome, *tsMortagageRepo, *tbsInstrMgnt;
    TKwForm *FFixedTrade = nullptr, *FMortagageRepo = nullptr;
    TfrmBankInstrMgntQuery* FInstrMgnt = nullptr;

    void pgMainChange();
    void actRefreshExecute();
    void refreshEnableExecute();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool shown_ = false;
};

}  // namespace bank
