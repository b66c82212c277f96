#pragma once
// "策略维护": the account, trade and split editors as the three tabs of one window; with scope
// 2 the company-strategy page of the multi-account trading window (no account tab).

#include "framework/ui/forms/kwforms.h"

class TPageControl;
class TTabSheet;

namespace orders {

class TfrmMESBase;
class TfrmMESEntSplit;
class TfrmMESFundInfo;
class TfrmMESPriceAmount;

class TfrmMaintainStrategy : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmMaintainStrategy(QWidget* owner = nullptr);

    int ScopeMode = 3;
    TPageControl* pgcMain;
    TTabSheet* tsfundStr;
    TTabSheet* tsEntrustStr;
    TTabSheet* tsSplitStr;
    TfrmMESPriceAmount* TradeForm;
    TfrmMESFundInfo* AccountForm;
    TfrmMESEntSplit* SplitForm;

    void SetScopeMode(int Scope);
    // The strategies of the equity desks ("1") or of the futures desk ("2").
    void SetEffectType(const QString& EffectType);
    // The editors in the order their pending entries are asked about; true lets it close.
    bool FormCloseQuery();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void EmbedStrategyForm(TfrmMESBase* Form, TTabSheet* Sheet);
};

}  // namespace orders
