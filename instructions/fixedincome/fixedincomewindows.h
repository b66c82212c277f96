#pragma once
// The two menu windows of exchange fixed-income ("固定收益指令") and bulk-trade ("交易所大宗交易
// 指令") instructions: an entry tab with the form of the business class and a "指令管理" tab with
// the instruction desk of that class, each made when its tab is first shown. Shortcut keys go
// on to the form of the active tab.

#include "framework/ui/forms/kwforms.h"
#include "instructions/engine/forminstrmgnt.h"
#include "instructions/fixedincome/bulktradeinstrform.h"
#include "instructions/fixedincome/fixedincomeinstrform.h"

#include <QPointer>

class QAction;
class TPageControl;
class TTabSheet;

namespace instructions {

class TBulkTradeExForm : public TKwForm {
    Q_OBJECT
public:
    explicit TBulkTradeExForm(QWidget* Owner = nullptr);
    ~TBulkTradeExForm() override;

    TPageControl* pgMain;
    TTabSheet *tsBulkTrade, *tsInstrMgt;
    QAction* actF5;

    TBulkTradeInstrForm* BulkTradeForm() const { return form_; }
    mgnt::TfrmInstrMgnt* InstrMgnt() const { return desk_; }
    void pgMainChange();
    void actF5Execute();

private:
    QWidget* ActiveChild() const;
    QPointer<TBulkTradeInstrForm> form_;
    QPointer<mgnt::TfrmInstrMgnt> desk_;
};

class TfmFixedIncomeInstrdesk : public TKwForm {
    Q_OBJECT
public:
    explicit TfmFixedIncomeInstrdesk(QWidget* Owner = nullptr);
    ~TfmFixedIncomeInstrdesk() override;

    TPageControl* pgcMain;
    TTabSheet *tsFixedIncomeIns, *tsInstrdesk;

    TFixedIncomeInstrForm* FixedIncomeForm() const { return form_; }
    mgnt::TfrmInstrMgnt* InstrMgnt() const { return desk_; }
    void pgcMainChange();

private:
    QWidget* ActiveChild() const;
    QPointer<TFixedIncomeInstrForm> form_;
    QPointer<mgnt::TfrmInstrMgnt> desk_;
};

}  // namespace instructions
