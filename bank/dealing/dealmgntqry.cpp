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
#include <QIntValidator>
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

TDealQryBase::TDealQryBase(QWidget* Parent, const char* FundKey, const char* AssetKey)
    : TfrmBaseMgntQryTemplate(Parent), form_(new QFormLayout(pnlCtl))
{
    edtInstructionNo = new TKwEdit(pnlCtl);
    edtInstructionNo->setObjectName(QStringLiteral("edtInstructionNo"));
    edtInstructionNo->setValidator(new QIntValidator(0, 999999999, edtInstructionNo));
    SetHelpKeyword(edtInstructionNo, QStringLiteral("a.l_daily_instruction_no"));
    form_->addRow(QStringLiteral("指令序号:"), edtInstructionNo);
    bcFundID = new TBcFund(pnlCtl);
    bcFundID->MarketLimit = QStringLiteral("5");
    AddPicker(bcFundID, "bcFundID", "账    户", FundKey);
    bcAsset = new TBcAsset(pnlCtl);
    bcAsset->MarketLimit = QStringLiteral("5");
    AddPicker(bcAsset, "bcAsset", "单    元", AssetKey);
}

void TDealQryBase::AddPicker(TBaseControl* Picker, const char* Name, const char* Caption, const char* Key)
{
    Picker->setObjectName(QLatin1String(Name));
    Picker->SetCaption(QString::fromUtf8(Caption));
    Picker->SetMultiSelect(true);
    Picker->setMinimumHeight(24);
    SetHelpKeyword(Picker, QString::fromUtf8(Key));
    form_->addRow(Picker);
}

void TDealQryBase::AddTradeRival()
{
    bsTradeRival = new TBaseControl(pnlCtl);
    AddPicker(bsTradeRival, "bsTradeRival", "交易对手", "a.l_trade_rival_no|>");
    bsTradeRival->OnRefresh = [this](QObject*) { FillRivalPicker(bsTradeRival); };
}

void TDealQryBase::FinishConditions()
{
    bcDirection = new TBaseControl(pnlCtl);
    AddPicker(bcDirection, "bcDirection", "委托方向", "c_entrust_direction|>");
    const auto directions = [this](QObject*) {
        bcDirection->SetItems({QStringLiteral("3|债券买入"), QStringLiteral("4|债券卖出"), QStringLiteral("5|融资回购"),
                               QStringLiteral("6|融券回购")});
    };
    directions(nullptr);
    bcDirection->OnRefresh = directions;
    FormCreate();
    pnlCtlPlus->hide();
    bcFundID->OnChange = [this](QObject*) { bcFundIDChange(); };
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

void TDealQryBase::bcFundIDChange()
{
    bcAsset->FundIds = bcFundID->GetValue();
    bcAsset->RefreshItems();
    FillRivalPicker(bsTradeRival);
}

void TDealQryBase::btnOkClick()
{
    const QString refusal = DateRefusal();
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        return;
    }
    TfrmBaseMgntQryTemplate::btnOkClick();
}

int ShowDealQry(TDealQryBase& Dialog, TConditionPacket& Conditions, int PageKind)
{
    TConditionPacket packet = Conditions;
    if (ShowQueryConditionForm(&Dialog, QString(), packet, PageKind) != 1) {
        Conditions.reset();
        return -1;
    }
    Conditions = packet;
    return 1;
}

// The unit is the combination's: the line carries a unit number too.
TfrmDealMgntQry::TfrmDealMgntQry(QWidget* Parent) : TDealQryBase(Parent, "a.L_FUND_ID|>", "e.l_asset_id|>")
{
    setObjectName(QStringLiteral("frmDealMgntQry"));
    SetCaption(QStringLiteral("银行间交易查询"));
    lblTitle->setText(QStringLiteral("银行间交易查询"));
    lblTitleDetail->setText(QStringLiteral("设置银行间交易查询明细"));
    bcStockCode = new TBcStockCode(pnlCtl);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStockCode->SetMarketLimit(QStringLiteral("5"));
    bcStockCode->SetSearchBtnVisible(false);
    bcStockCode->SetAllowEmpty(true);
    SetHelpKeyword(bcStockCode, QStringLiteral("b.vc_inter_code"));
    form_->addRow(bcStockCode);
    AddTradeRival();
    kwDateBegin = AddTickedDatePicker(pnlCtl, form_, "kwDateBegin", QStringLiteral("a.l_date|>="),
                                      QStringLiteral("指令日期:"));
    kwDateEnd = AddTickedDatePicker(pnlCtl, form_, "kwDateEnd", QStringLiteral("a.l_date|<="), QStringLiteral("到:"));
    bcOperator = new TBcOperator(pnlCtl);
    AddPicker(bcOperator, "bcOperator", "下达人", "L_DIRECT_OPERATOR|>");
    FinishConditions();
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

QString TfrmDealMgntQry::DateRefusal() const
{
    // The dates are checked whether their boxes are ticked or not.
    return DealQueryDateRefusal(DateTimeToIntDate(kwDateBegin->date()), DateTimeToIntDate(kwDateEnd->date()), ServerDate);
}

int ShowDealMgntQry(TConditionPacket& Conditions, int PageKind)
{
    TfrmDealMgntQry dialog;
    return ShowDealQry(dialog, Conditions, PageKind);
}

}  // namespace bank
