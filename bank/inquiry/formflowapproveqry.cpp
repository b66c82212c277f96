/*
 * Builds a dialog of pickers that collects filter conditions and hands them back as a condition
 * packet. ShowFlowApproveQry is the entry: it creates the dialog, fits the layout to the company
 * account mode and runs it through ShowQueryConditionForm. Each control carries a help keyword
 * with the column it filters. The constructor lays out the controls, calls FormCreate, then fills
 * lists and attaches handlers, so that a market change reloads the directions and an account
 * change reloads the units.
 */
#include "bank/inquiry/formflowapproveqry.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrtexts.h"

#include <memory>

namespace bank {

QStringList BusinClassItems(const QString& Classes)
{
    QStringList items;
    for (const QString& part : Classes.split(QLatin1Char(','))) {
        const QString code = part.trimmed();
        // The list ends here rather than skipping the gap: "1,2,,3" gives items for 1 and 2 only.
        if (code.isEmpty())
            break;
        items << code + QLatin1Char('|') + instructions::mgnt::DictText(40396, code);
    }
    return items;
}

TFrmFlowApproveQry::TFrmFlowApproveQry(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("FrmFlowApproveQry"));
    SetCaption(QStringLiteral("设置指令审批的详细查询条件"));
    lblTitle->setText(QStringLiteral("设置指令审批的详细查询条件"));
    const int step = 26;
    int top = 4;
    // top is captured by reference, so each call takes the next row 26 pixels down: the first
    // control sits at 4, the second at 30.
    const auto place = [this, &top, step](auto* p, const char* Name, const char* Caption, const char* Key) {
        p->setObjectName(QString::fromLatin1(Name));
        p->SetCaption(QString::fromUtf8(Caption));
        p->SetMultiSelect(true);
        p->setGeometry(8, top, 300, 22);
        top += step;
        SetHelpKeyword(p, QString::fromUtf8(Key));
        return p;
    };
    BcFund1 = place(new TBcFund(pnlCtl), "BcFund1", "账    户", "l_fund_id|>");
    BcAsset1 = place(new TBcAsset(pnlCtl), "BcAsset1", "单    元", "l_asset_id|>");
    bcInvestType = place(new TBcDictionary(pnlCtl), "bcInvestType", "投资类型", "c_invest_type|>");
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    BcMarket1 = place(new TBcMarket(pnlCtl), "BcMarket1", "交易市场", "c_market_no|>");
    BcStockCode1 = new TBcStockCode(pnlCtl);
    BcStockCode1->setObjectName(QStringLiteral("BcStockCode1"));
    BcStockCode1->SetCaptionCode(QStringLiteral("证券代码"));
    BcStockCode1->SetCaptionName(QStringLiteral("证券名称"));
    BcStockCode1->SetSearchBtnVisible(false);
    BcStockCode1->SetAllowEmpty(true);
    BcStockCode1->ItemCount = 20;
    BcStockCode1->setGeometry(8, top, 300, 22);
    top += step;
    SetHelpKeyword(BcStockCode1, QStringLiteral("vc_inter_code"));
    BcEntrustDirection1 = place(new TBcEntrustDirection(pnlCtl), "BcEntrustDirection1", "委托方向", "VC_ENTRUSTDIR_NAME|>");
    bcBusinClass = place(new TBaseControl(pnlCtl), "bcBusinClass", "业务分类", "c_busin_class|>");
    pnlCtl->setMinimumHeight(top + 4);
    FormCreate();
    // The hook trims the items to codes 1 to 4, read from the part before "|". It has to be set
    // before RefreshItems below to act on that first load.
    bcInvestType->OnRefresh = [this](QObject*) {
        QStringList kept;
        for (const QString& item : bcInvestType->Items())
            if (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}.contains(
                    item.section(QLatin1Char('|'), 0, 0)))
                kept << item;
        bcInvestType->SetItems(kept);
    };
    bcInvestType->RefreshItems();
    bcBusinClass->SetItems(BusinClassItems(GetSysParameterText(70010, QString())));
    BcMarket1->OnValidate = [this](QObject*, bool&) { BcMarket1Validate(); };
    BcMarket1->OnChange = [this](QObject*) { BcMarket1Validate(); };
    BcFund1->OnChange = [this](QObject*) { BcFund1Change(); };
}

void TFrmFlowApproveQry::BcMarket1Validate()
{
    // The directions offered depend on the market, so the market is passed on before the reload.
    BcEntrustDirection1->MarketNo = BcMarket1->GetValue();
    BcEntrustDirection1->RefreshItems();
}

void TFrmFlowApproveQry::BcFund1Change()
{
    // Clearing the account keeps the unit list of the last account chosen.
    if (BcFund1->GetValue().isEmpty())
        return;
    BcAsset1->FundIds = BcFund1->GetValue();
    BcAsset1->RefreshItems();
}

int ShowFlowApproveQry(TConditionPacket& Condition, int PageKind)
{
    auto dlg = std::make_unique<TFrmFlowApproveQry>();
    if (GetCompanyAccountMode() == 1) {
        dlg->BcAsset1->hide();
        // 26 is the row step of the constructor; the two must change together, or the gap left by
        // the hidden unit picker no longer closes exactly.
        for (QWidget* w :
             std::initializer_list<QWidget*>{dlg->bcInvestType, dlg->BcMarket1, dlg->BcStockCode1, dlg->BcEntrustDirection1})
            w->move(w->x(), w->y() - 26);
    } else {
        dlg->BcAsset1->show();
    }
    if (ShowQueryConditionForm(dlg.get(), QString(), Condition, PageKind) == 1)
        return 1;
    Condition.reset();
    return -1;
}

}  // namespace bank
