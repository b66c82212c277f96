#include "instructions/fixedincome/querydeskspecial.h"

#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/templatepublic.h"

#include <QFormLayout>
#include <QLabel>

namespace instructions {

namespace {

const QStringList kControlTypes = {QStringLiteral("1|数量控制"), QStringLiteral("2|价格比例"), QStringLiteral("3|金额控制")};

}  // namespace

TQuerydeskSpecialForm::TQuerydeskSpecialForm(QWidget* parent) : TfrmBaseMgntQryTemplate(parent)
{
    setupUi();
    FormCreate();
}

void TQuerydeskSpecialForm::setupUi()
{
    setObjectName(QStringLiteral("QuerydeskSpecialForm"));
    resize(460, 340);
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(16, 8, 16, 8);
    const auto picker = [&](TBaseControl* p, const char* name, const QString& caption, const char* key) {
        p->setObjectName(QString::fromLatin1(name));
        p->SetCaption(caption);
        p->SetMultiSelect(true);
        p->setMinimumHeight(24);
        SetHelpKeyword(p, QString::fromLatin1(key));
        form->addRow(p);
    };
    bcBusinClass = new TBcDictionary(pnlCtl);
    bcBusinClass->DictionaryNo = QStringLiteral("40396");
    bcBusinClass->CustomValue()->SetInclude(QStringLiteral("E"));
    picker(bcBusinClass, "bcBusinClass", QStringLiteral("业务分类"), "C_BUSIN_CLASS|>");
    bcmrkt = new TBcMarket(pnlCtl);
    picker(bcmrkt, "bcmrkt", QStringLiteral("交易市场"), "C_MARKET_NO|>");
    bcstcktyp = new TBcStockType(pnlCtl);
    picker(bcstcktyp, "bcstcktyp", QStringLiteral("证券类别"), "C_STOCK_TYPE|>");
    bcentrustdirection = new TBcEntrustDirection(pnlCtl);
    picker(bcentrustdirection, "bcentrustdirection", QStringLiteral("委托方向"), "C_ENTRUST_DIRECTION|>");
    // "Any direction" is a row of its own, offered with every refill.
    bcentrustdirection->OnRefresh = [this](QObject*) {
        QStringList items = bcentrustdirection->Items();
        if (!items.contains(QStringLiteral("!|不区分方向")))
            items.prepend(QStringLiteral("!|不区分方向"));
        bcentrustdirection->SetItems(items);
    };
    fmDicControlType = new Tkwcheckcombo(pnlCtl);
    fmDicControlType->setObjectName(QStringLiteral("fmDicControlType"));
    SetHelpKeyword(fmDicControlType, QStringLiteral("C_CONTROL_TYPE|IN|1"));
    form->addRow(QStringLiteral("控制类型:"), fmDicControlType);
    bcBusinClass->OnChange = [this](QObject*) { BusinClassChanged(); };
    bcmrkt->OnChange = [this](QObject*) { MarketChanged(); };
}

void TQuerydeskSpecialForm::FormShow()
{
    bcentrustdirection->ResetValidation();
    bcentrustdirection->RefreshItems();
    fmDicControlType->SetItems(kControlTypes);
    TfrmBaseMgntQryTemplate::FormShow();
}

void TQuerydeskSpecialForm::BusinClassChanged()
{
    const QString kind = bcBusinClass->GetValue();
    bcmrkt->CustomValue()->SetInclude(QStringLiteral("1,2"));
    bcmrkt->RefreshItems();
    bcstcktyp->RefreshItems();
    if (kind.split(QLatin1Char(',')).contains(QStringLiteral("E")))
        fmDicControlType->SetItems(kControlTypes);
    else if (kind.isEmpty())
        fmDicControlType->SetItems({});
}

void TQuerydeskSpecialForm::MarketChanged()
{
    bcstcktyp->MarketNo = bcmrkt->GetValue();
    bcstcktyp->RefreshItems();
}

int ShowBusinessSpecialQuery(const QString& Unused, TConditionPacket& Rows, int PageKind)
{
    TQuerydeskSpecialForm dialog;
    dialog.SetCaption(QStringLiteral("特殊业务查询"));
    dialog.lblTitle->setText(QStringLiteral("特殊业务查询"));
    dialog.lblTitleDetail->setText(QStringLiteral("特殊业务查询条件设置"));
    return ShowQueryConditionForm(&dialog, Unused, Rows, PageKind) == 1 ? 0 : -1;
}

}  // namespace instructions
