#include "bank/instr/uothertradedetail.h"

#include "bank/instr/formstate/bondformstate.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <functional>

namespace bank {

namespace {

const QString kFeeMask = QStringLiteral("###,##0.00");

TBcEdit* FeeEdit(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* e = new TBcEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetCaption(Caption);
    e->SetLabelWidth(70);
    e->SetUnitCaption(QStringLiteral("元"));
    e->SetUnitVisible(true);
    e->ValueEdit()->SetKind(TKwEditKind::keNumeric);
    e->ValueEdit()->SetNumericPrec(2);
    e->ValueEdit()->SetMinAllow(true);
    e->ValueEdit()->SetMin(-1e15);
    e->ValueEdit()->SetMax(1e15);
    e->ValueEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->SetValue(QStringLiteral("0.00"));
    return e;
}

// An empty or zero fee is 0.
void ZeroIfEmpty(TBcEdit* Edit)
{
    if (FloatEqual(Edit->GetAsFloat(), 0))
        Edit->SetValue(QStringLiteral("0"));
}

}  // namespace

TbsfrmOtherTradeDetail::TbsfrmOtherTradeDetail(QWidget* Owner) : TBaseFrame(Owner)
{
    setupUi();
}

void TbsfrmOtherTradeDetail::setupUi()
{
    setObjectName(QStringLiteral("bsfrmOtherTradeDetail"));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 2, 4, 2);
    pnlFee = new TPanel(this);
    pnlFee->setObjectName(QStringLiteral("pnlFee"));
    auto* fees = new QHBoxLayout(pnlFee);
    fees->setContentsMargins(0, 0, 0, 0);
    lblGHFee = new QLabel(QStringLiteral("登记过户费"), pnlFee);
    lblGHFee->setObjectName(QStringLiteral("lblGHFee"));
    edtGHFee = new TKwEdit(pnlFee);
    edtGHFee->setObjectName(QStringLiteral("edtGHFee"));
    edtGHFee->SetKind(TKwEditKind::keNumeric);
    edtGHFee->SetNumericPrec(2);
    edtTradeFee = FeeEdit(pnlFee, "edtTradeFee", QStringLiteral("交易费用"));
    edtDealFee = FeeEdit(pnlFee, "edtDealFee", QStringLiteral("结算费用"));
    edtAgencyFee = FeeEdit(pnlFee, "edtAgencyFee", QStringLiteral("结算代理费"));
    bcSettleType = new TBcDictionary(pnlFee);
    bcSettleType->setObjectName(QStringLiteral("bcSettleType"));
    bcSettleType->DictionaryNo = QStringLiteral("40334");
    bcSettleType->hide();
    fees->addWidget(lblGHFee);
    fees->addWidget(edtGHFee);
    fees->addWidget(edtTradeFee);
    fees->addWidget(edtDealFee);
    fees->addWidget(edtAgencyFee);
    fees->addStretch(1);
    top->addWidget(pnlFee);

    pnlRemark = new TPanel(this);
    pnlRemark->setObjectName(QStringLiteral("pnlRemark"));
    auto* remark = new QHBoxLayout(pnlRemark);
    remark->setContentsMargins(0, 0, 0, 0);
    lblRemark = new QLabel(QStringLiteral("备注"), pnlRemark);
    lblRemark->setObjectName(QStringLiteral("lblRemark"));
    mmoRemark = new TKwMemo(pnlRemark);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setMaximumHeight(48);
    remark->addWidget(lblRemark);
    remark->addWidget(mmoRemark, 1);
    top->addWidget(pnlRemark);

    pnlDealRemark = new TPanel(this);
    pnlDealRemark->setObjectName(QStringLiteral("pnlDealRemark"));
    auto* deal = new QHBoxLayout(pnlDealRemark);
    deal->setContentsMargins(0, 0, 0, 0);
    lblBondRemark = new QLabel(QStringLiteral("指令备注:"), pnlDealRemark);
    lblBondRemark->setObjectName(QStringLiteral("lblBondRemark"));
    mmoInstrRemark = new TKwMemo(pnlDealRemark);
    mmoInstrRemark->setObjectName(QStringLiteral("mmoInstrRemark"));
    mmoInstrRemark->setMaximumHeight(48);
    lbDealRemark = new QLabel(QStringLiteral("备注:"), pnlDealRemark);
    lbDealRemark->setObjectName(QStringLiteral("lbDealRemark"));
    mmoDealRemark = new TKwMemo(pnlDealRemark);
    mmoDealRemark->setObjectName(QStringLiteral("mmoDealRemark"));
    mmoDealRemark->setMaximumHeight(48);
    deal->addWidget(lblBondRemark);
    deal->addWidget(mmoInstrRemark, 1);
    deal->addWidget(lbDealRemark);
    deal->addWidget(mmoDealRemark, 1);
    top->addWidget(pnlDealRemark);
    pnlDealRemark->hide();

    edtTradeFee->OnValidate = [this](QObject*, bool&) { ZeroIfEmpty(edtTradeFee); };
    edtDealFee->OnValidate = [this](QObject*, bool&) { ZeroIfEmpty(edtDealFee); };
}

bool TbsfrmOtherTradeDetail::DoFrameCall(const QString& Name, const QVariantList& Args)
{
    if (Name == QLatin1String("F_BondDetail_ChangeBalance") || Name == QLatin1String("F_MortagageRepo_HGBalanceChange")) {
        edtTradeFee->SetValue(FormatFloatMask(Args.value(1).toDouble(), QStringLiteral("0.00")));
        edtDealFee->SetValue(FormatFloatMask(Args.value(0).toDouble(), QStringLiteral("0.00")));
        edtAgencyFee->SetValue(QStringLiteral("0.00"));
    }
    return false;
}

void TbsfrmOtherTradeDetail::SetFeeEnabled(QWidget* Edit, bool On)
{
    Edit->setEnabled(On);
    if (auto* e = qobject_cast<TBcEdit*>(Edit))
        e->ValueEdit()->setEnabled(On);
}

void TbsfrmOtherTradeDetail::SetMemoEditable(TKwMemo* Memo, bool On)
{
    Memo->setReadOnly(!On);
    QPalette p = Memo->palette();
    p.setColor(QPalette::Base, On ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    Memo->setPalette(p);
}

void TbsfrmOtherTradeDetail::LockFeeFields()
{
    for (QWidget* e : {static_cast<QWidget*>(edtDealFee), static_cast<QWidget*>(edtTradeFee),
                       static_cast<QWidget*>(edtGHFee), static_cast<QWidget*>(edtAgencyFee)})
        SetFeeEnabled(e, false);
    bcSettleType->SetReadOnly(true);
    SetMemoEditable(mmoRemark, false);
    SetMemoEditable(mmoDealRemark, false);
}

void TbsfrmOtherTradeDetail::LoadFeeDetail(const QString& Mode, const ROtherTradeDetail* Detail, const QString& BusinClass)
{
    mode_ = Mode;
    businClass_ = BusinClass;
    LockFeeFields();
    edtTradeFee->ClearValue(false);
    edtDealFee->ClearValue(false);
    mmoRemark->clear();
    bcSettleType->RefreshItems();
    if (Detail) {
        detail_ = *Detail;
        if (IsDealFormState(Mode)) {
            pnlDealRemark->show();
            pnlRemark->hide();
            if (!Detail->InstrRemark.isEmpty())
                mmoInstrRemark->setPlainText(Detail->InstrRemark);
            if (!Detail->Remark.isEmpty())
                mmoDealRemark->setPlainText(Detail->Remark);
        } else {
            pnlDealRemark->hide();
            pnlRemark->show();
            if (!Detail->Remark.isEmpty())
                mmoRemark->appendPlainText(Detail->Remark);
        }
        const auto show = [](double fee, const std::function<void(const QString&)>& set) {
            if (!FloatLess(fee, 0))
                set(FormatFloatMask(fee, kFeeMask));
        };
        show(Detail->TradeFee, [this](const QString& t) { edtTradeFee->SetValue(t); });
        show(Detail->SettleFee, [this](const QString& t) { edtDealFee->SetValue(t); });
        show(Detail->AgencyFee, [this](const QString& t) { edtAgencyFee->SetValue(t); });
        show(Detail->TransferFee, [this](const QString& t) { edtGHFee->setText(t); });
    }
    ApplyFeeFormState();
}

void TbsfrmOtherTradeDetail::GetFeeDetail(ROtherTradeDetail& Detail)
{
    if (IsDealFormState(mode_)) {
        detail_.InstrRemark = mmoInstrRemark->toPlainText().trimmed();
        detail_.Remark = mmoDealRemark->toPlainText().trimmed();
    } else {
        detail_.Remark = mmoRemark->toPlainText().trimmed();
    }
    detail_.TradeFee = edtTradeFee->GetAsFloat();
    detail_.SettleFee = edtDealFee->GetAsFloat();
    detail_.AgencyFee = edtAgencyFee->GetAsFloat();
    detail_.TransferFee = edtGHFee->text().remove(QLatin1Char(',')).toDouble();
    Detail = detail_;
}

void TbsfrmOtherTradeDetail::SetFeeFormState(const QString& Mode)
{
    mode_ = Mode;
    LockFeeFields();
    ApplyFeeFormState();
}

void TbsfrmOtherTradeDetail::ApplyFeeFormState()
{
    const int kind = GetFormStateKind(mode_);
    const bool dealing = IsDealFormState(mode_);
    if (!dealing && (mode_ == QLatin1String("1") || mode_ == QLatin1String("2") || mode_ == QLatin1String("11"))) {
        SetMemoEditable(mmoRemark, true);
        bcSettleType->SetReadOnly(false);
        if (mode_ != QLatin1String("1") && !CombiMode.isEmpty() && InstrStatus == QLatin1String("2") &&
            DealStatus != QLatin1String("3")) {
            SetFeeEnabled(edtDealFee, true);
            SetFeeEnabled(edtTradeFee, true);
        }
    } else if (dealing) {
        LockFeeFields();
        if (businClass_ == QLatin1String("D")) {
            SetMemoEditable(mmoDealRemark, true);
        } else if (businClass_ == QLatin1String("O")) {
            ApplyTraderEditableFees();
        } else {
            QString v;
            GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("AutoCanEdit"), QStringLiteral("1"), v);
            if (v == QLatin1String("1"))
                ApplyTraderEditableFees();
        }
    }
    Q_UNUSED(kind);
    pnlDealRemark->setVisible(dealing);
    pnlRemark->setVisible(!dealing);
    const bool k = businClass_ == QLatin1String("K");
    lblGHFee->setVisible(k);
    edtGHFee->setVisible(k);
    edtTradeFee->setVisible(!k);
    pnlFee->setVisible(businClass_ != QLatin1String("D"));
}

void TbsfrmOtherTradeDetail::ApplyTraderEditableFees()
{
    SetMemoEditable(mmoDealRemark, true);
    captured10503_ = GetSysParameterText(10503, QStringLiteral("1,2,3,4,5,6,7,8,9"));
    if (IsInList(QStringLiteral("7"), captured10503_, false, QLatin1Char(',')))
        for (QWidget* e : {static_cast<QWidget*>(edtTradeFee), static_cast<QWidget*>(edtDealFee),
                           static_cast<QWidget*>(edtAgencyFee), static_cast<QWidget*>(edtGHFee)})
            SetFeeEnabled(e, true);
}

void TbsfrmOtherTradeDetail::ClearFees()
{
    edtTradeFee->ClearValue(false);
    edtDealFee->ClearValue(false);
    mmoRemark->clear();
    bcSettleType->RefreshItems();
}

bool TbsfrmOtherTradeDetail::CheckOtherTradeDetail()
{
    const auto refuse = [](const QString& text, QWidget* focus) {
        ShowMessageBox(text, QStringLiteral("提示"));
        SafeFocus(focus);
        return false;
    };
    if (mode_ == QLatin1String("3")) {
        if (FloatLess(edtTradeFee->GetAsFloat(), 0))
            return refuse(QStringLiteral("交易费用必须大于等于0。"), edtTradeFee->ValueEdit());
        if (FloatLess(edtDealFee->GetAsFloat(), 0))
            return refuse(QStringLiteral("结算费用必须大于等于0。"), edtDealFee->ValueEdit());
        if (GbkByteLength(mmoDealRemark->toPlainText()) > 256)
            return refuse(QStringLiteral("备注长度超过256字节。"), mmoDealRemark);
    } else if (mode_ == QLatin1String("1") || mode_ == QLatin1String("2")) {
        if (GbkByteLength(mmoRemark->toPlainText()) > 4000)
            return refuse(QStringLiteral("备注长度超过4000字节。"), mmoRemark);
    }
    return true;
}

}  // namespace bank
