#include "bank/dealing/dealmgntqry.h"

#include "bank/dealing/dealrules.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QFormLayout>
#include <QPushButton>

namespace bank {

void FillRivalPicker(TBaseControl* Picker)
{
    const QString chosen = Picker->GetValue();
    QStringList rivals, items;
    TMemStoreRef<ITradeRival> cache("TradeRival");
    if (cache.get())
        cache->FillRivals(rivals, QString());
    for (const QString& r : rivals)
        items << r.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + r.section(QLatin1Char('|'), 1, 1);
    Picker->SetItems(items);
    Picker->SetValue(chosen);
}

TfrmDealMgntQry::TfrmDealMgntQry(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmDealMgntQry"));
    SetCaption(QStringLiteral("银行间交易查询"));
    lblTitle->setText(QStringLiteral("银行间交易查询"));
    lblTitleDetail->setText(QStringLiteral("设置银行间交易查询明细"));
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
    picker(bcFundID, "bcFundID", "账    户", "a.L_FUND_ID|>");
    bcAsset = new TBcAsset(pnlCtl);
    bcAsset->MarketLimit = QStringLiteral("5");
    // The unit is the combination's: the line carries a unit number too.
    picker(bcAsset, "bcAsset", "单    元", "e.l_asset_id|>");
    bcStockCode = new TBcStockCode(pnlCtl);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetMarketLimit(QStringLiteral("5"));
    bcStockCode->SetSearchBtnVisible(false);
    bcStockCode->SetAllowEmpty(true);
    SetHelpKeyword(bcStockCode, QStringLiteral("b.vc_inter_code"));
    form->addRow(bcStockCode);
    bsTradeRival = new TBaseControl(pnlCtl);
    picker(bsTradeRival, "bsTradeRival", "交易对手", "a.l_trade_rival_no|>");
    kwDateBegin = AddTickedDatePicker(pnlCtl, form, "kwDateBegin", QStringLiteral("a.l_date|>="),
                                      QStringLiteral("指令日期:"));
    kwDateEnd = AddTickedDatePicker(pnlCtl, form, "kwDateEnd", QStringLiteral("a.l_date|<="), QStringLiteral("到:"));
    bcOperator = new TBcOperator(pnlCtl);
    picker(bcOperator, "bcOperator", "下达人", "L_DIRECT_OPERATOR|>");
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
    bcFundID->OnChange = [this](QObject*) { bcFundIDChange(); };
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

void TfrmDealMgntQry::FormShow()
{
    ServerDate = DateTimeToIntDate(GetSystemDateTime());
    const QDate today = QDate::fromString(QString::number(ServerDate), QStringLiteral("yyyyMMdd"));
    for (TKwDateTimePicker* d : {kwDateBegin, kwDateEnd}) {
        d->setDate(today);
        d->SetChecked(false);
    }
    FillRivalPicker(bsTradeRival);
    TfrmBaseMgntQryTemplate::FormShow();
    edtInstructionNo->setFocus();
}

void TfrmDealMgntQry::bcFundIDChange()
{
    bcAsset->FundIds = bcFundID->GetValue();
    bcAsset->RefreshItems();
    FillRivalPicker(bsTradeRival);
}

void TfrmDealMgntQry::btnOkClick()
{
    // The dates are checked whether their boxes are ticked or not.
    const QString refusal = DealQueryDateRefusal(DateTimeToIntDate(kwDateBegin->date()),
                                                 DateTimeToIntDate(kwDateEnd->date()), ServerDate);
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        return;
    }
    TfrmBaseMgntQryTemplate::btnOkClick();
}

int ShowDealMgntQry(TConditionPacket& Conditions, int PageKind)
{
    TfrmDealMgntQry dialog;
    TConditionPacket packet = Conditions;
    if (ShowQueryConditionForm(&dialog, QString(), packet, PageKind) != 1) {
        Conditions.reset();
        return -1;
    }
    Conditions = packet;
    return 1;
}

}  // namespace bank
