#pragma once
// The fees and remarks below the bond and repo details: the fees the detail frames compute,
// overridable where the form state allows, the instruction's remark and, while dealing, the
// deal's remark beside the instruction's.

#include "bank/frame/ubaseframe.h"
#include "bank/instr/fixedtradedef.h"

class QLabel;
class TBcDictionary;
class TBcEdit;
class TKwEdit;
class TKwMemo;
class TPanel;

namespace bank {

class TbsfrmOtherTradeDetail : public TBaseFrame {
    Q_OBJECT
public:
    explicit TbsfrmOtherTradeDetail(QWidget* Owner = nullptr);

    TPanel* pnlFee;
    QLabel* lblGHFee;
    TKwEdit* edtGHFee;
    TBcEdit *edtTradeFee, *edtDealFee, *edtAgencyFee;
    TBcDictionary* bcSettleType;
    TPanel* pnlRemark;
    QLabel* lblRemark;
    TKwMemo* mmoRemark;
    TPanel* pnlDealRemark;
    QLabel *lblBondRemark, *lbDealRemark;
    TKwMemo *mmoInstrRemark, *mmoDealRemark;

    // Set by the window before the state is applied.
    QString CombiMode, InstrStatus, DealStatus;

    void LoadFeeDetail(const QString& Mode, const ROtherTradeDetail* Detail, const QString& BusinClass);
    void GetFeeDetail(ROtherTradeDetail& Detail);
    bool CheckOtherTradeDetail();
    void ClearFees();
    void SetFeeFormState(const QString& Mode);
    void ApplyTraderEditableFees();
    bool DoFrameCall(const QString& Name, const QVariantList& Args) override;
    const QString& FormState() const { return mode_; }

private:
    void setupUi();
    void LockFeeFields();
    void ApplyFeeFormState();
    void SetFeeEnabled(QWidget* Edit, bool On);
    void SetMemoEditable(TKwMemo* Memo, bool On);
    QString mode_ = QStringLiteral("1");
    QString businClass_ = QStringLiteral("2");
    QString captured10503_;
    ROtherTradeDetail detail_;
};

}  // namespace bank
