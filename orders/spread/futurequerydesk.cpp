#include "orders/spread/futurequerydesk.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/services/futurepublic.h"
#include "orders/combi/combibasketsupport.h"
#include "orders/combi/frmspreadtradeparam.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/futureentrust.h"
#include "orders/services/instr/instrrights.h"
#include "orders/spread/fqcombientrust.h"
#include "orders/spread/fqcombiprices.h"
#include "orders/spread/fqcombitemplates.h"

#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>

namespace orders {

using combi::Text;

namespace {

constexpr int kUpdateAssetStep = spreadmsg::UpdateAssetStep;
const QString kFormKey = QStringLiteral("TfrmFuturequerydesk");
const QString kFuturesMarkets = QStringLiteral("3,4,7,9");

// The code of a picker item "code|name".
QString CodeOf(const QString& Item)
{
    return Item.section(QLatin1Char('|'), 0, 0);
}

}  // namespace

TfrmFuturequerydesk* CreateFuturequerydesk(QWidget* Host, TfrmFQCombiEntrust* Basket)
{
    auto* f = new TfrmFuturequerydesk(Host);
    f->setParent(Host);
    f->show();
    f->CombiToEntrEvent = [Basket](const FQCombiInfo& t) { Basket->LoadCombination(t); };
    f->ChangeAssetToBalanceEvent = [Basket](int a, int b, int c, const QString& d) {
        Basket->ChangeAssetToBalance(a, b, c, d);
    };
    f->AddFutureToDbGrid = [Basket](const FQCombiInfo& t, bool& ok) { Basket->AddFutureToGrid(t, ok); };
    f->ChangeKPDirection = [Basket](const FQCombiInfo& t) { Basket->ChangeKPDirection(t); };
    f->DeleteFuture = [Basket] { Basket->DeleteFuture(); };
    f->UpdateCopyEvent = [Basket](int n) { Basket->UpdateCopy(n); };
    f->DoCombiEntrust = [Basket](const FQCombiInfo& t) { Basket->DoCombiEntrust(t); };
    f->UpdaetAsset = [Basket](int a, int b, int c, const QString& d) { Basket->UpdateAsset(a, b, c, d); };
    f->ClearCombiData = [Basket](int a, int b, int c, const QString& d) { Basket->ClearCombiData(a, b, c, d); };
    Basket->ResetInputInfo = [f] { f->ResetInputInfo(); };
    Basket->UpdateCanOperCopyEvent = [f](int n) { f->UpdateCanOperCopy(n); };
    Basket->SetCombiBoxEnable = [f](int n) { f->SetCombiBoxEnable(n); };
    Basket->GetEntrustDirection = [f](QString& s) { f->GetEntrustDirection(s); };
    return f;
}

TfrmFuturequerydesk::TfrmFuturequerydesk(QWidget* host) : TKwForm(host)
{
    accountMode_ = GetCompanyAccountMode();
    setupUi();
    TSpreadPriceSettings s;
    s.Load();
    fixedInvestType_ = s.FixedInvestType;
    fixedInvestValue_ = s.InvestTypeValue;
    QString op;
    GetOperatorNo(op);
    templates_ = ReadSpreadTemplates(SpreadTemplateFile(), op);
}

void TfrmFuturequerydesk::setupUi()
{
    setObjectName(QStringLiteral("frmFuturequerydesk"));
    SetCaption(QStringLiteral("期现交易"));
    QWidget* c = Client();
    const auto lock = [c](QPushButton*& b, const char* name) {
        b = new QPushButton(QStringLiteral("锁定"), c);
        b->setObjectName(QString::fromLatin1(name));
        b->resize(40, 21);
    };
    bcInvestType = new TBcDictionary(c);
    bcInvestType->setObjectName(QStringLiteral("bcInvestType"));
    bcInvestType->SetCaption(QStringLiteral("投资类型"));
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    lock(btnInvestType, "btnInvestType");
    bcFund = new TBcFund(c);
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("账    户"));
    bcFund->RightLimit = TRightLimit::rlOperate;
    bcFund->MarketLimit = kFuturesMarkets;
    lock(btnLockFund, "btnLockFund");
    bcAsset = new TBcAsset(c);
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("单    元"));
    bcAsset->RightLimit = TRightLimit::rlOperate;
    lock(btnLockAsset, "btnLockAsset");
    bcCloseType = new TBaseControl(c);
    bcCloseType->setObjectName(QStringLiteral("bcCloseType"));
    bcCloseType->SetCaption(QStringLiteral("方    向"));
    lock(btnLockCloseType, "btnLockCloseType");
    bscCombiName = new TBaseControl(c);
    bscCombiName->setObjectName(QStringLiteral("bscCombiName"));
    bscCombiName->SetCaption(QStringLiteral("操作模板"));
    lock(btnLockCombiName, "btnLockCombiName");
    bcStockCode = new TBcStockCode(c);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("合约代码"));
    bcStockCode->SetCaptionName(QStringLiteral("合约名称"));
    bcStockCode->SetAllowEmpty(true);
    bcStockCode->SetMarketLimit(kFuturesMarkets);
    lock(btnLockStockCode, "btnLockStockCode");
    bcdtTradeAmount = new TBcEdit(c);
    bcdtTradeAmount->setObjectName(QStringLiteral("bcdtTradeAmount"));
    bcdtTradeAmount->SetCaption(QStringLiteral("操作份数"));
    bcdtTradeAmount->SetUnitVisible(true);
    bcdtTradeAmount->SetUnitCaption(QStringLiteral("份"));
    bcdtTradeAmount->SetValue(QStringLiteral("0"));
    bcdtEnableCopy = new TBcEdit(c);
    bcdtEnableCopy->setObjectName(QStringLiteral("bcdtEnableCopy"));
    bcdtEnableCopy->SetCaption(QStringLiteral("可用份数"));
    bcdtEnableCopy->SetReadOnly(true);
    bcdtEnableCopy->SetValue(QStringLiteral("0"));
    btnSetParam = new QPushButton(QStringLiteral("参数定制"), c);
    btnSetParam->setObjectName(QStringLiteral("btnSetParam"));
    btnYes = new QPushButton(QStringLiteral("确定"), c);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new QPushButton(QStringLiteral("重置"), c);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    for (QWidget* w : std::initializer_list<QWidget*>{bcInvestType, bcFund, bcAsset, bcCloseType, bscCombiName, bcStockCode,
                                                      bcdtTradeAmount, bcdtEnableCopy})
        w->resize(230, 21);

    bcInvestType->OnChange = [this](QObject*) { bcInvestTypeChange(); };
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    bcAsset->OnChange = [this](QObject*) { bcAssetChange(); };
    bcCloseType->OnChange = [this](QObject*) { bcCloseTypeChange(); };
    bscCombiName->OnChange = [this](QObject*) {
        if (!holdTemplateChange_)
            bscCombiNameChange();
    };
    bcStockCode->OnChange = [this](TBcStockCode*) { contractPassed_ = false; };
    bcdtTradeAmount->OnChange = [this](QObject*) { copiesPassed_ = false; };
    bcInvestType->OnValidate = [this](QObject*, bool& ok) { ok = investPassed_ || CheckInvestType(); };
    bcFund->OnValidate = [this](QObject*, bool& ok) { ok = fundPassed_ || CheckFund(); };
    bcAsset->OnValidate = [this](QObject*, bool& ok) { ok = assetPassed_ || CheckAsset(); };
    bcCloseType->OnValidate = [this](QObject*, bool& ok) { ok = directionPassed_ || CheckDirection(); };
    bscCombiName->OnValidate = [this](QObject*, bool& ok) { ok = templatePassed_ || CheckTemplate(); };
    bcStockCode->OnValidate = [this](QWidget*, bool& ok) { ok = contractPassed_ || CheckContract(); };
    bcdtTradeAmount->OnValidate = [this](QObject*, bool& ok) { ok = CheckCopies(); };
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnSetParam, &QPushButton::clicked, this, [this] { btnSetParamClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { ResetInputInfo(); });
    connect(btnInvestType, &QPushButton::clicked, this, [this] { LockClick(btnInvestType, bcInvestType); });
    connect(btnLockFund, &QPushButton::clicked, this, [this] { LockClick(btnLockFund, bcFund); });
    connect(btnLockAsset, &QPushButton::clicked, this, [this] { LockClick(btnLockAsset, bcAsset); });
    connect(btnLockCloseType, &QPushButton::clicked, this, [this] { LockClick(btnLockCloseType, bcCloseType); });
    connect(btnLockCombiName, &QPushButton::clicked, this, [this] { LockClick(btnLockCombiName, bscCombiName); });
    connect(btnLockStockCode, &QPushButton::clicked, this, [this] { LockClick(btnLockStockCode, bcStockCode); });
}

bool TfrmFuturequerydesk::Refuse(const QString& Text, QWidget* Focus)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
    if (Focus && Focus->isVisible() && Focus->isEnabled())
        Focus->setFocus();
    return false;
}

void TfrmFuturequerydesk::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FirstShow();
    }
}

void TfrmFuturequerydesk::FirstShow()
{
    bcFund->FutureInvestTypes = fixedInvestType_ ? fixedInvestValue_ : QString();
    bcFund->RefreshItems();
    if (!bcFund->Items().isEmpty())
        bcFund->SetItemIndex(0);
    bcFundChange();
    // The templates by number.
    bscCombiName->SetItems(SpreadTemplateItems(templates_));
    bscCombiName->SetItemIndex(-1);
    bcInvestType->RefreshItems();
    QStringList types;
    for (const QString& i : bcInvestType->Items())
        if (QStringLiteral("a,b,c").split(QLatin1Char(',')).contains(CodeOf(i)))
            types << i;
    bcInvestType->SetItems(types);
    bcCloseType->SetItems({QStringLiteral("K|建仓"), QStringLiteral("P|平仓")});
    bcCloseType->SetItemIndex(0);
    if (fixedInvestType_) {
        bcInvestType->SetValue(fixedInvestValue_);
        CheckInvestType();
        if (!bcFund->Items().isEmpty() && !bcAsset->Items().isEmpty()) {
            bcInvestType->hide();
            btnInvestType->hide();
        }
    } else {
        if (!types.isEmpty())
            bcInvestType->SetItemIndex(0);
        bcInvestTypeChange();
        CheckInvestType();
        bcInvestType->SetFocus();
    }
    if (bcFund->Items().size() == 1 && (!fixedInvestType_ || !bcAsset->Items().isEmpty())) {
        bcFund->hide();
        btnLockFund->hide();
        bcFund->SetItemIndex(0);
        CheckFund();
        if (bcAsset->Items().size() == 1) {
            bcAsset->hide();
            btnLockAsset->hide();
            CheckAsset();
        }
    }
    StackFields();
    NeedValid = true;
    QCoreApplication::postEvent(this, new TWindowMessageEvent(kUpdateAssetStep, 0, 0));
}

void TfrmFuturequerydesk::StackFields()
{
    const std::pair<QWidget*, QPushButton*> rows[] = {{bcInvestType, btnInvestType},    {bcFund, btnLockFund},
                                                      {bcAsset, btnLockAsset},          {bcCloseType, btnLockCloseType},
                                                      {bscCombiName, btnLockCombiName}, {bcStockCode, btnLockStockCode},
                                                      {bcdtTradeAmount, nullptr},       {bcdtEnableCopy, nullptr}};
    int top = bcInvestType->isHidden() ? 12 : 8;
    for (const auto& [field, button] : rows) {
        if (field->isHidden()) {
            field->move(-1000, -1000);
            if (button)
                button->move(-1000, -1000);
            continue;
        }
        // the designed 21 px, or what its box or edit holds under the skin (a box 22)
        field->resize(field->width(), std::max(21, field->minimumSizeHint().height()));
        field->move(8, top);
        if (button)
            button->move(8 + field->width() + 4, top);
        top += field->height() + 5;
    }
    btnSetParam->move(8, top + 5);
    btnYes->move(8, top + 35);
    btnNo->move(8 + btnYes->width() + 10, top + 35);
}

void TfrmFuturequerydesk::customEvent(QEvent* e)
{
    if (WindowMessageOf(e->type()) == kUpdateAssetStep) {
        RestoreLocks();
        if (UpdaetAsset)
            UpdaetAsset(bcFund->GetAsInteger(), bcAsset->GetAsInteger(), CombiOfAsset(), bcInvestType->GetValue());
        return;
    }
    TKwForm::customEvent(e);
}

int TfrmFuturequerydesk::CombiOfAsset() const
{
    TMemStoreRef<ICombi> combis("Combi");
    return combis.get() ? combis->GetCombiOfAsset(bcAsset->GetAsInteger()) : 0;
}

// ----- changes ------------------------------------------------------------------------------

void TfrmFuturequerydesk::bcInvestTypeChange()
{
    fundPassed_ = false;
    investPassed_ = false;
    const QString type = bcInvestType->GetValue();
    if (type.isEmpty()) {
        bcFund->ClearItems();
        return;
    }
    const QString previous = bcFund->GetValue();
    bcFund->FutureInvestTypes = type;
    bcFund->RefreshItems();
    if (bcFund->Items().isEmpty()) {
        ShowMessageBox(QStringLiteral("该投资类型下无可用账户。"), QStringLiteral("提示"));
        return;
    }
    bool kept = false;
    for (const QString& i : bcFund->Items())
        kept = kept || CodeOf(i) == previous;
    if (kept) {
        bcFund->SetValue(previous);
    } else {
        if (!bcFund->isEnabled())
            LockClick(btnLockFund, bcFund);
        bcFund->SetItemIndex(0);
    }
    bcFundChange();
}

void TfrmFuturequerydesk::bcFundChange()
{
    assetPassed_ = false;
    fundPassed_ = false;
    if (bcFund->GetValue().isEmpty()) {
        bcAsset->ClearItems();
        return;
    }
    const QString previous = bcAsset->GetValue();
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->SetFutureInvestTypes(bcInvestType->GetValue());
    bcAsset->RefreshItems();
    if (bcAsset->Items().isEmpty())
        return;
    bcAsset->SetItemIndex(0);
    if (bcAsset->GetValue() != previous)
        bcAssetChange();
    contractPassed_ = false;
}

void TfrmFuturequerydesk::bcAssetChange()
{
    directionPassed_ = false;
    assetPassed_ = false;
    if (!bcAsset->GetValue().isEmpty()) {
        bcCloseType->SetItems({QStringLiteral("K|建仓"), QStringLiteral("P|平仓")});
        bcCloseType->SetItemIndex(0);
        if (lastDirection_ != QLatin1String("K"))
            bcCloseTypeChange();
    }
    contractPassed_ = false;
    if (ChangeAssetToBalanceEvent && !bcFund->GetValue().isEmpty() && !bcAsset->GetValue().isEmpty() &&
        !bcInvestType->GetValue().isEmpty())
        ChangeAssetToBalanceEvent(bcFund->GetAsInteger(), bcAsset->GetAsInteger(), CombiOfAsset(), bcInvestType->GetValue());
}

void TfrmFuturequerydesk::bcCloseTypeChange()
{
    directionPassed_ = false;
    contractPassed_ = false;
}

void TfrmFuturequerydesk::bscCombiNameChange()
{
    templateEmpty_ = false;
    templatePassed_ = false;
    const FQCombiInfo* t = FindTemplate(CodeOf(bscCombiName->GetValue()).toInt());
    if (!t)
        return;
    if (t->StockInfos.empty()) {
        templateEmpty_ = true;
    } else {
        bscCombiName->SetEnabled(false);
        if (CombiToEntrEvent)
            CombiToEntrEvent(Filled(*t));
    }
    contractPassed_ = false;
}

const FQCombiInfo* TfrmFuturequerydesk::FindTemplate(int Id) const
{
    for (const FQCombiInfo& t : templates_)
        if (t.CombiId == Id)
            return &t;
    return nullptr;
}

FQCombiInfo TfrmFuturequerydesk::Filled(const FQCombiInfo& T) const
{
    FQCombiInfo t = T;
    t.FundId = bcFund->GetAsInteger();
    t.AssetId = bcAsset->GetAsInteger();
    t.BaseCombiId = CombiOfAsset();
    t.InvestType = bcInvestType->GetValue();
    t.FutureCode = bcStockCode->GetInterCode();
    t.FutureDirection = futureDirection_;
    return t;
}

// ----- checks -------------------------------------------------------------------------------

bool TfrmFuturequerydesk::CheckInvestType()
{
    if (bcInvestType->GetValue().isEmpty())
        return Refuse(QStringLiteral("请选择[投资类型]。"), bcInvestType);
    if ((bcFund->isHidden() || !bcFund->isEnabled()) && !fundPassed_ && !CheckFund())
        return false;
    investPassed_ = true;
    return true;
}

bool TfrmFuturequerydesk::CheckFund()
{
    if (bcFund->GetValue().isEmpty())
        return Refuse(QStringLiteral("请选择账户。"), bcFund);
    if ((bcAsset->isHidden() || !bcAsset->isEnabled()) && !assetPassed_ && !CheckAsset())
        return false;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    const RFundinfo* f = funds.get() ? funds->GetFund(bcFund->GetAsInteger()) : nullptr;
    // The fund's markets as the cache keeps them, with or without commas.
    bool futures = false;
    for (const QChar m : f ? Text(f->Markets) : QString())
        futures = futures || (m != QLatin1Char(',') && kFuturesMarkets.contains(m));
    if (!futures)
        return Refuse(QStringLiteral("当前账户没有分配相应的市场权限，请联系管理员。"), bcFund);
    fundPassed_ = true;
    return true;
}

bool TfrmFuturequerydesk::CheckAsset()
{
    const bool accounts = accountMode_ == 1;
    if (bcAsset->Items().isEmpty())
        return Refuse(accounts ? QStringLiteral("账户信息维护出错，请与管理员联系。")
                               : QStringLiteral("您还没有可操作的单元，请与管理员联系分配权限。"));
    if (bcAsset->GetValue().isEmpty())
        return Refuse(accounts ? QStringLiteral("账户信息维护出错，请与管理员联系。") : QStringLiteral("请选择单元。"),
                      bcAsset);
    if (CombiOfAsset() <= 0)
        return Refuse(accounts ? QStringLiteral("账户信息维护出错，请与管理员联系。[组合]")
                               : QStringLiteral("当前单元信息维护出错，请与管理员联系。[组合]"));
    contractPassed_ = false;
    if (bcCloseType->GetValue().isEmpty())
        bcCloseType->SetItemIndex(0);
    assetPassed_ = true;
    return true;
}

bool TfrmFuturequerydesk::CheckDirection()
{
    if (!assetPassed_ && !CheckAsset())
        return false;
    const QString d = CodeOf(bcCloseType->GetValue());
    if (d.isEmpty())
        return Refuse(QStringLiteral("请选择开仓平仓。"), bcCloseType);
    futureDirection_ = d == QLatin1String("K") ? QStringLiteral("X") : QStringLiteral("Y");
    const bool changed = d != lastDirection_;
    lastDirection_ = d;
    contractPassed_ = false;
    directionPassed_ = true;
    const FQCombiInfo* t = FindTemplate(CodeOf(bscCombiName->GetValue()).toInt());
    if (changed && t && CombiToEntrEvent && ChangeKPDirection)
        ChangeKPDirection(Filled(*t));
    return true;
}

bool TfrmFuturequerydesk::CheckTemplate()
{
    if (!copiesPassed_ && !directionPassed_ && !CheckDirection())
        return false;
    if (templates_.empty())
        return Refuse(QStringLiteral("没有可用的操作模板。"));
    if (bscCombiName->GetValue().isEmpty())
        return Refuse(QStringLiteral("请选择操作模板。"), bscCombiName);
    if (templateEmpty_)
        return Refuse(QStringLiteral("请选择非空模板。"), bscCombiName);
    contractPassed_ = false;
    templatePassed_ = true;
    return true;
}

bool TfrmFuturequerydesk::CheckContract()
{
    if (!assetPassed_ && !CheckAsset())
        return false;
    if (!templatePassed_ && !CheckTemplate())
        return false;
    const QString inter = bcStockCode->GetInterCode();
    if (bcStockCode->GetStockCode().trimmed().isEmpty()) {
        bcdtTradeAmount->SetValue(QStringLiteral("1"));
        if (DeleteFuture)
            DeleteFuture();
        acceptedContract_.clear();
        contractPassed_ = true;
        return true;
    }
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* s = stocks.get() && !inter.isEmpty() ? stocks->GetStock(inter) : nullptr;
    if (!s)
        return Refuse(QStringLiteral("合约代码不存在。"), bcStockCode);
    const QString market = Text(s->Market);
    if (!kFuturesMarkets.split(QLatin1Char(',')).contains(market))
        return false;
    QString message;
    if (!CheckTradeRights(CombiOfAsset(), market, Text(s->StockType), inter, futureDirection_, message, QString()))
        return Refuse(message, bcStockCode);
    TFundChannelAndHolder c;
    GetFundChannelAndHolder(bcFund->GetAsInteger(), market, bcInvestType->GetValue(), c);
    if (const QString refused = futures::FutureHolderRefusal(c); !refused.isEmpty())
        return Refuse(refused, bcStockCode);
    TFutureEntrust order;
    order.FundId = bcFund->GetAsInteger();
    order.AssetId = bcAsset->GetAsInteger();
    order.CombiId = CombiOfAsset();
    order.InvestType = bcInvestType->GetValue();
    order.InterCode = inter;
    order.StockholderId = c.StockholderId;
    order.ReportSeat = c.Seat;
    if (!futures::LoadFuturesInfo(order, true))
        return false;
    futures::LoadFutureDepositRatio(order);
    if (Text(s->StopFlag) == QLatin1String("1"))
        return Refuse(QStringLiteral("该合约已停牌，无法继续。"), bcStockCode);
    contractPassed_ = true;
    bcdtTradeAmount->SetValue(QStringLiteral("1"));
    const FQCombiInfo* t = FindTemplate(CodeOf(bscCombiName->GetValue()).toInt());
    if (t && AddFutureToDbGrid) {
        bool accepted = false;
        AddFutureToDbGrid(Filled(*t), accepted);
        if (accepted) {
            acceptedContract_ = inter;
        } else if (!acceptedContract_.isEmpty()) {
            // The pane kept the contract it had: the field shows it again.
            bcStockCode->SetInterCode(acceptedContract_);
        }
    }
    return true;
}

bool TfrmFuturequerydesk::CheckCopies()
{
    if (!contractPassed_ && !CheckContract())
        return false;
    if (!NeedValid)
        return true;
    const int copies = bcdtTradeAmount->GetAsInteger();
    if (copies < 1)
        return Refuse(QStringLiteral("操作份数必须大于零"), bcdtTradeAmount);
    if (copies > bcdtEnableCopy->GetAsInteger()) {
        if (CodeOf(bcCloseType->GetValue()) == QLatin1String("K"))
            return Refuse(QStringLiteral("可操作份数不足。"), bcdtTradeAmount);
        if (!ShowYesNoBox(2, QStringLiteral("可操作份数不足，是否继续？")))
            return false;
    }
    copiesPassed_ = true;
    if (UpdateCopyEvent)
        UpdateCopyEvent(copies);
    lastCopies_ = copies;
    return true;
}

void TfrmFuturequerydesk::btnSetParamClick()
{
    {
        TfrmSpreadTradeParam dialog(this);
        dialog.exec();
    }
    // The investment-type setting takes effect at the next display.
    TSpreadPriceSettings s;
    s.Load();
    fixedInvestType_ = s.FixedInvestType;
    fixedInvestValue_ = s.InvestTypeValue;
}

void TfrmFuturequerydesk::btnYesClick()
{
    if (!copiesPassed_ && !CheckCopies())
        return;
    if (!DoCombiEntrust)
        return;
    const FQCombiInfo* t = FindTemplate(CodeOf(bscCombiName->GetValue()).toInt());
    if (!t) {
        ShowMessageBox(QStringLiteral("模板信息定位失败。"), QStringLiteral("提示"));
        return;
    }
    DoCombiEntrust(Filled(*t));
}

void TfrmFuturequerydesk::SelectContract(const QString& InterCode)
{
    if (!investPassed_ && !CheckInvestType())
        return;
    if (!fundPassed_ && !CheckFund())
        return;
    if (!assetPassed_ && !CheckAsset())
        return;
    if (!directionPassed_ && !CheckDirection())
        return;
    if (!templates_.empty() && bscCombiName->GetValue().isEmpty()) {
        bscCombiName->SetItemIndex(0);
        bscCombiNameChange();
    }
    if (!CheckTemplate())
        return;
    bcStockCode->SetInterCode(InterCode);
    contractPassed_ = false;
    if (CheckContract()) {
        bcdtTradeAmount->SetValue(QStringLiteral("1"));
        bcdtTradeAmount->SetFocus();
    }
}

// ----- the basket pane's calls --------------------------------------------------------------

void TfrmFuturequerydesk::UpdateCanOperCopy(int Copies)
{
    bcdtEnableCopy->SetValue(FormatFloatMask(Copies, u"#,##0"));
}

void TfrmFuturequerydesk::SetCombiBoxEnable(int On)
{
    // A locked template stays locked.
    if (On == 1 && btnLockCombiName->text() == QStringLiteral("锁定"))
        bscCombiName->SetEnabled(true);
}

void TfrmFuturequerydesk::GetEntrustDirection(QString& Direction) const
{
    Direction = CodeOf(bcCloseType->GetValue()) == QLatin1String("K") ? QStringLiteral("1") : QStringLiteral("2");
}

void TfrmFuturequerydesk::ResetInputInfo()
{
    if (bcInvestType->isVisible() && bcInvestType->isEnabled())
        investPassed_ = false;
    if (bcFund->isVisible() && bcFund->isEnabled())
        fundPassed_ = false;
    assetPassed_ = directionPassed_ = templatePassed_ = contractPassed_ = copiesPassed_ = false;
    if (bcStockCode->isEnabled())
        bcStockCode->Clear();
    if (bcCloseType->isEnabled()) {
        bcCloseType->SetItems({QStringLiteral("K|建仓"), QStringLiteral("P|平仓")});
        bcCloseType->SetItemIndex(0);
    }
    if (bscCombiName->isEnabled())
        bscCombiName->SetItemIndex(-1);
    if (bcdtTradeAmount->isEnabled())
        bcdtTradeAmount->SetValue(QString());
    bcdtEnableCopy->SetValue(QString());
    acceptedContract_.clear();
    if (ClearCombiData)
        ClearCombiData(bcFund->GetAsInteger(), bcAsset->GetAsInteger(), CombiOfAsset(), bcInvestType->GetValue());
    FocusFirst();
}

void TfrmFuturequerydesk::FocusFirst()
{
    for (QWidget* w : std::initializer_list<QWidget*>{bcInvestType, bcFund, bcAsset, bcCloseType, bscCombiName, bcStockCode,
                                                      bcdtTradeAmount})
        if (w->isVisible() && w->isEnabled()) {
            w->setFocus();
            return;
        }
}

// ----- locks --------------------------------------------------------------------------------

void TfrmFuturequerydesk::LockClick(QPushButton* Button, QWidget* Control)
{
    const bool locking = Button->text() == QStringLiteral("锁定");
    futures::ToggleFieldLock(Control, Button, kFormKey, false);
    // Unlocking the account frees the unit; locking the unit holds the account.
    if (!locking && Control == bcFund && btnLockAsset->text() != QStringLiteral("锁定"))
        futures::ToggleFieldLock(bcAsset, btnLockAsset, kFormKey, false);
    if (locking && Control == bcAsset && btnLockFund->text() == QStringLiteral("锁定"))
        futures::ToggleFieldLock(bcFund, btnLockFund, kFormKey, false);
    if (!locking)
        return;
    QWidget* const order[] = {bcInvestType, bcFund, bcAsset, bcCloseType, bscCombiName, bcStockCode, bcdtTradeAmount};
    bool after = false;
    for (QWidget* w : order) {
        if (after && w->isVisible() && w->isEnabled()) {
            w->setFocus();
            return;
        }
        after = after || w == Control;
    }
}

void TfrmFuturequerydesk::RestoreLocks()
{
    const IniFile ini(LockConfigFileName());
    const auto locked = [&ini](QPushButton* b) { return ini.readBool(kFormKey, b->objectName(), false); };
    const auto value = [&ini](QWidget* w) { return ini.readString(kFormKey, w->objectName(), QString()); };
    const auto lock = [this](QPushButton* b, QWidget* w) {
        if (b->text() != QStringLiteral("锁定"))
            return;
        // The field checks itself as the one being left, as when the operator locks it.
        if (auto* picker = qobject_cast<TBaseControl*>(w))
            picker->SetFocus();
        else if (auto* code = qobject_cast<TBcStockCode*>(w))
            code->SetFocus();
        LockClick(b, w);
    };
    // Each value is checked before its lock is set again; the first that fails ends the restore.
    if (locked(btnInvestType) && bcInvestType->isVisible()) {
        bcInvestType->SetValue(value(bcInvestType));
        bcInvestTypeChange();
        if (!CheckInvestType())
            return;
        lock(btnInvestType, bcInvestType);
    }
    if (locked(btnLockFund) && (investPassed_ || !bcInvestType->isVisible()) && !bcFund->isHidden()) {
        bcFund->SetValue(value(bcFund));
        bcFundChange();
        if (!CheckFund())
            return;
        lock(btnLockFund, bcFund);
    }
    if (locked(btnLockAsset) && fundPassed_ && !bcAsset->isHidden()) {
        bcAsset->SetValue(value(bcAsset));
        bcAssetChange();
        if (!CheckAsset())
            return;
        lock(btnLockAsset, bcAsset);
    }
    bool direction = false, combi = false;
    if (locked(btnLockCloseType) && assetPassed_) {
        bcCloseType->SetValue(value(bcCloseType));
        if (!CheckDirection())
            return;
        lock(btnLockCloseType, bcCloseType);
        direction = true;
    }
    if (locked(btnLockCombiName) && direction) {
        // The basket loads the template once the lock is set (its load disables the picker).
        holdTemplateChange_ = true;
        bscCombiName->SetValue(value(bscCombiName));
        holdTemplateChange_ = false;
        const FQCombiInfo* t = FindTemplate(CodeOf(bscCombiName->GetValue()).toInt());
        templateEmpty_ = t && t->StockInfos.empty();
        if (!CheckTemplate())
            return;
        // Locked while the picker still takes it; the basket then loads the template.
        lock(btnLockCombiName, bscCombiName);
        bscCombiNameChange();
        combi = true;
    }
    if (locked(btnLockStockCode) && combi) {
        bcStockCode->SetInterCode(value(bcStockCode));
        if (!CheckContract())
            return;
        lock(btnLockStockCode, bcStockCode);
    }
}

}  // namespace orders
