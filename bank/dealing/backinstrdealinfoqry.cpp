#include "bank/dealing/backinstrdealinfoqry.h"

#include "bank/dealing/dealmgntqry.h"
#include "bank/dealing/dealrules.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QPushButton>

namespace bank {

TfrmBackInstrDeadInfoQry::TfrmBackInstrDeadInfoQry(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmBackInstrDeadInfoQry"));
    SetCaption(QStringLiteral("交易汇总查询"));
    lblTitle->setText(QStringLiteral("交易汇总查询"));
    lblTitleDetail->setText(QStringLiteral("设置交易汇总查询的详细条件"));
    auto* form = new QFormLayout(pnlCtl);
    const auto picker = [&](TBaseControl* p, const char* Name, const char* Caption, const char* Key) {
        p->setObjectName(QLatin1String(Name));
        p->SetCaption(QString::fromUtf8(Caption));
        p->SetMultiSelect(true);
        p->setMinimumHeight(24);
        SetHelpKeyword(p, QString::fromUtf8(Key));
        form->addRow(p);
    };
    edtInstructionNo = new TKwEdit(pnlCtl);
    edtInstructionNo->setObjectName(QStringLiteral("edtInstructionNo"));
    edtInstructionNo->setValidator(new QIntValidator(0, 999999999, edtInstructionNo));
    SetHelpKeyword(edtInstructionNo, QStringLiteral("a.l_daily_instruction_no"));
    form->addRow(QStringLiteral("指令序号:"), edtInstructionNo);
    bcFundID = new TBcFund(pnlCtl);
    bcFundID->MarketLimit = QStringLiteral("5");
    picker(bcFundID, "bcFundID", "账    户", "a.l_fund_id|>");
    bcAsset = new TBcAsset(pnlCtl);
    bcAsset->MarketLimit = QStringLiteral("5");
    picker(bcAsset, "bcAsset", "单    元", "l_asset_id|>");
    bsTradeRival = new TBaseControl(pnlCtl);
    picker(bsTradeRival, "bsTradeRival", "交易对手", "a.l_trade_rival_no|>");
    BcStockType1 = new TBcStockType(pnlCtl);
    BcStockType1->MarketNo = QStringLiteral("5");
    picker(BcStockType1, "BcStockType1", "证券类别", "c_stock_type|>");
    bcType = new TBcDictionary(pnlCtl);
    bcType->DictionaryNo = QStringLiteral("40396");
    picker(bcType, "bcType", "业务分类", "a.C_BUSIN_CLASS|>");
    bcAllType = new TBcDictionary(pnlCtl);
    bcAllType->DictionaryNo = QStringLiteral("10073");
    picker(bcAllType, "bcAllType", "杂项分类", "vc_mixed_type|>");
    kwDealDate = AddTickedDatePicker(pnlCtl, form, "kwDealDate", QStringLiteral("d.l_date|>="), QStringLiteral("成交日期:"));
    kwDealDateTo = AddTickedDatePicker(pnlCtl, form, "kwDealDateTo", QStringLiteral("d.l_date|<="), QStringLiteral("到:"));
    kwSettleDate = AddTickedDatePicker(pnlCtl, form, "kwSettleDate", QStringLiteral("a.l_first_settle_date|>="),
                                       QStringLiteral("首次交割日:"));
    kwSettleDateTo = AddTickedDatePicker(pnlCtl, form, "kwSettleDateTo", QStringLiteral("a.l_first_settle_date|<="),
                                         QStringLiteral("到:"));
    bcDirection = new TBaseControl(pnlCtl);
    picker(bcDirection, "bcDirection", "委托方向", "c_entrust_direction|>");
    const auto directions = [this](QObject*) {
        bcDirection->SetItems({QStringLiteral("3|债券买入"), QStringLiteral("4|债券卖出"), QStringLiteral("5|融资回购"),
                               QStringLiteral("6|融券回购")});
    };
    directions(nullptr);
    bcDirection->OnRefresh = directions;
    bsTradeRival->OnRefresh = [this](QObject*) { FillRivalPicker(bsTradeRival); };
    FormCreate();
    pnlCtlPlus->hide();
    FillRivalPicker(bsTradeRival);
    ServerDate = GetSystemDateTime().date();
    for (TKwDateTimePicker* d : {kwDealDate, kwDealDateTo, kwSettleDate, kwSettleDateTo}) {
        d->setDate(ServerDate);
        d->SetChecked(false);
    }
    bcFundID->OnChange = [this](QObject*) { bcFundIDChange(); };
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

void TfrmBackInstrDeadInfoQry::bcFundIDChange()
{
    FillRivalPicker(bsTradeRival);
    bcAsset->FundIds = bcFundID->GetValue();
    bcAsset->RefreshItems();
}

void TfrmBackInstrDeadInfoQry::btnOkClick()
{
    // The dates are compared whatever their boxes say; a refusal keeps the dialog open.
    const QString refusal = DealInfoQueryDateRefusal(kwDealDate->date(), kwDealDateTo->date(), kwSettleDate->date(),
                                                     kwSettleDateTo->date(), ServerDate);
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        return;
    }
    TfrmBaseMgntQryTemplate::btnOkClick();
}

int ShowBackInstrDeadInfoQry(TConditionPacket& Conditions, int PageKind)
{
    TfrmBackInstrDeadInfoQry dialog;
    TConditionPacket packet = Conditions;
    if (ShowQueryConditionForm(&dialog, QString(), packet, PageKind) != 1) {
        Conditions.reset();
        return -1;
    }
    Conditions = packet;
    return 1;
}

}  // namespace bank
