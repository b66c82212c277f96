#pragma once
// "申购/投票指令": IPO subscription instructions, vote instructions and the management of both
// kinds, each page made on first use as the rights of menu 5502 allow.

#include "framework/ui/forms/kwforms.h"
#include "instructions/engine/forminstrmgnt.h"
#include "orders/ipovote/ipoinstr.h"
#include "orders/ipovote/votinginstr.h"

#include <QPointer>

class QAction;
class TPageControl;
class TTabSheet;

namespace orders {

// "申购/投票指令管理": the instruction management desk over IPO and vote instructions only,
// without modify.
class TFrmSpecialInstrMgnt : public instructions::mgnt::TfrmInstrMgnt {
    Q_OBJECT
public:
    explicit TFrmSpecialInstrMgnt(QWidget* Owner = nullptr);
    QString GetInstructionListSql() override;
    QString ListQueryName() const override;

protected:
    void showEvent(QShowEvent* e) override;
};

class TFormSpecialInstr : public TKwForm {
    Q_OBJECT
public:
    explicit TFormSpecialInstr(QWidget* Owner = nullptr);
    ~TFormSpecialInstr() override;

    TPageControl* pgcMgnt;
    TTabSheet* tsApply;
    TTabSheet* tsVoting;
    TTabSheet* tsMgnt;
    QAction* actRefresh;

    TfrmIpoInstr* IpoInstr() const { return frmIpo_; }
    TVotingInstrForm* VotingInstr() const { return frmVoting_; }
    TFrmSpecialInstrMgnt* Mgnt() const { return frmMgnt_; }
    bool IsTabShown(TTabSheet* Sheet) const;

    void pgcMgntChange();
    void actRefreshExecute();

private:
    void setupUi();
    void FormCreate();
    void ShowMgnt();

    QPointer<TfrmIpoInstr> frmIpo_;
    QPointer<TVotingInstrForm> frmVoting_;
    QPointer<TFrmSpecialInstrMgnt> frmMgnt_;
};

// The opener: in trade mode the notice instead of the window.
TKwForm* CreateSpecialInstructionForm();

}  // namespace orders
