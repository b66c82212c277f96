#include "instructions/forms/singleinstr.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace instructions {

namespace {

QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

double Number(const TKwEdit* Edit)
{
    return StrToFloatNoComma(Edit->text());
}

const QString kNoFigure = QStringLiteral("——");

// Set for the length of one step of the chain, restored after it.
struct TChainGuard {
    explicit TChainGuard(bool& Flag) : flag(Flag), was(Flag) { flag = true; }
    ~TChainGuard() { flag = was; }
    bool& flag;
    bool was;
};

}  // namespace

TfrmSingleInstr::TfrmSingleInstr(QWidget* owner)
    : TKwForm(owner), entry_(TSingleInstrEntry::WordForMode(GetCompanyInstructionMode()))
{
    setupUi();
    FormCreate();
}

void TfrmSingleInstr::setupUi()
{
    setObjectName(QStringLiteral("frmSingleInstr"));
    SetCaption(QStringLiteral("单账户指令"));
    auto* outer = new QHBoxLayout(Client());
    pnlBaseInput = new TPanel(Client());
    pnlBaseInput->setObjectName(QStringLiteral("pnlBaseInput"));
    auto* grid = new QGridLayout(pnlBaseInput);
    int row = 0;
    const auto place = [&](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        grid->addWidget(w, row++, 0, 1, 2);
    };
    const auto edit = [&](TKwEdit*& e, const char* name, const QString& caption) {
        grid->addWidget(new QLabel(caption, pnlBaseInput), row, 0);
        e = new TKwEdit(pnlBaseInput);
        e->setObjectName(QString::fromLatin1(name));
        grid->addWidget(e, row++, 1);
    };
    fmFund = new TBcFund(pnlBaseInput);
    fmFund->SetCaption(QStringLiteral("账户"));
    fmFund->RightLimit = TRightLimit::rlOperate;
    place(fmFund, "fmFund");
    bcasset = new TBcAsset(pnlBaseInput);
    bcasset->SetCaption(QStringLiteral("资产单元"));
    bcasset->RightLimit = TRightLimit::rlOperate;
    place(bcasset, "bcasset");
    BcCombi1 = new TBcCombi(pnlBaseInput);
    BcCombi1->SetCaption(QStringLiteral("组合"));
    BcCombi1->RightLimit = TRightLimit::rlOperate;
    place(BcCombi1, "BcCombi1");
    BcCombi1->hide();
    BcStockCode = new TBcStockCode(pnlBaseInput);
    place(BcStockCode, "BcStockCode");
    fmEntrustDirection = new TBcEntrustDirection(pnlBaseInput);
    fmEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    place(fmEntrustDirection, "fmEntrustDirection");
    cboTargetType = new TBcDictionary(pnlBaseInput);
    cboTargetType->SetCaption(QStringLiteral("目标类型"));
    cboTargetType->DictionaryNo = QStringLiteral("40313");
    place(cboTargetType, "cboTargetType");
    edit(edtPrice, "edtPrice", QStringLiteral("指令价格"));
    edit(edtRatio, "edtRatio", QStringLiteral("数量比例:"));
    edit(edtAmount, "edtAmount", QStringLiteral("指令数量"));
    edit(edtBalance, "edtBalance", QStringLiteral("指令金额"));
    edtBalance->setReadOnly(true);
    BcTradeOp1 = new TBcTradeOp(pnlBaseInput);
    BcTradeOp1->SetCaption(QStringLiteral("交易员:"));
    place(BcTradeOp1, "BcTradeOp1");
    grid->addWidget(new QLabel(QStringLiteral("结束日期:"), pnlBaseInput), row, 0);
    kwEndDate = new TKwDateTimePicker(pnlBaseInput);
    kwEndDate->setObjectName(QStringLiteral("kwEndDate"));
    kwEndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(kwEndDate, row++, 1);
    edit(edtSummary, "edtSummary", QStringLiteral("指令备注"));
    edtSummary->setMaxLength(128);
    auto* buttons = new QHBoxLayout;
    btnNo = new QPushButton(QStringLiteral("重置"), pnlBaseInput);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    BtnYes = new QPushButton(QStringLiteral("确定"), pnlBaseInput);
    BtnYes->setObjectName(QStringLiteral("BtnYes"));
    btnRiskCheck = new QPushButton(QStringLiteral("试算风险"), pnlBaseInput);
    btnRiskCheck->setObjectName(QStringLiteral("btnRiskCheck"));
    for (QPushButton* b : {btnRiskCheck, btnNo, BtnYes})
        buttons->addWidget(b);
    grid->addLayout(buttons, row++, 0, 1, 2);
    outer->addWidget(pnlBaseInput);

    auto* strip = new TPanel(Client());
    strip->setObjectName(QStringLiteral("pnlStrip"));
    auto* stripGrid = new QGridLayout(strip);
    for (int i = 0; i < 10; ++i) {
        lblHq[i] = new QLabel(strip);
        lblHq[i]->setObjectName(QStringLiteral("lblHq%1").arg(i + 1));
        stripGrid->addWidget(lblHq[i], i / 2, i % 2);
    }
    outer->addWidget(strip);
    outer->addStretch();

    const auto guarded = [this](auto handler) {
        return [this, handler] {
            try {
                handler();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        };
    };
    // A picker's change event runs the chain only when the operator made the change; the
    // chain itself refills pickers without running into itself.
    const auto onChange = [this, guarded](bool (TfrmSingleInstr::*step)()) {
        return [this, guarded, step](QObject*) {
            if (chaining_)
                return;
            TChainGuard chain(chaining_);
            guarded([this, step] { (this->*step)(); })();
        };
    };
    fmFund->OnChange = onChange(&TfrmSingleInstr::fmFundValidate);
    bcasset->OnChange = onChange(&TfrmSingleInstr::bcassetValidate);
    fmEntrustDirection->OnChange = onChange(&TfrmSingleInstr::fmEntrustDirectionValidate);
    cboTargetType->OnChange = [this, guarded](QObject*) {
        if (!chaining_)
            guarded([this] { cboTargetTypeChange(); })();
    };
    BcStockCode->OnValidate = [this](QWidget*, bool& valid) {
        if (chaining_)
            return;
        TChainGuard chain(chaining_);
        try {
            valid = BcStockCodeValidate();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            valid = false;
        }
    };
    connect(edtPrice, &QLineEdit::textEdited, this, [this] { priceChanged_ = true; });
    connect(edtPrice, &QLineEdit::editingFinished, this, guarded([this] { edtPriceValidate(); }));
    connect(edtAmount, &QLineEdit::editingFinished, this, guarded([this] { edtAmountValidate(); }));
    connect(edtRatio, &QLineEdit::editingFinished, this, guarded([this] { edtAmountValidate(); }));
    connect(BtnYes, &QPushButton::clicked, this, [this] { BtnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, guarded([this] { btnNoClick(); }));
    connect(btnRiskCheck, &QPushButton::clicked, this, [this] { btnRiskCheckClick(); });
}

void TfrmSingleInstr::FormCreate()
{
    TChainGuard chain(chaining_);
    beginDate_ = orders::GetServerDateNum();
    kwEndDate->setDate(GetSystemDateTime().date());
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{fmFund, cboTargetType, BcTradeOp1})
        p->RefreshItems();
    targetItems_ = cboTargetType->Items();
    targetCodes_.clear();
    for (const QString& item : targetItems_)
        targetCodes_ << GetSeparatedItem(item, 0, QLatin1Char('|'));
    // The operator himself is the default trader only when he is not the first anyway.
    QString me;
    GetOperatorNo(me);
    const QStringList traders = BcTradeOp1->Items();
    for (int i = 1; i < traders.size(); ++i)
        if (GetSeparatedItem(traders.at(i), 0, QLatin1Char('|')) == me.trimmed())
            BcTradeOp1->SetItemIndex(i);
    if (BcTradeOp1->ItemIndex() < 0 && !traders.isEmpty())
        BcTradeOp1->SetItemIndex(0);
    if (!fmFund->Items().isEmpty()) {
        fmFund->SetItemIndex(0);
        fmFundValidate();
    }
    ResetStrip();
}

void TfrmSingleInstr::ResetStrip()
{
    const QString captions[] = {QStringLiteral("涨停"),     kNoFigure, QStringLiteral("跌停"),     kNoFigure,
                                QStringLiteral("可用金额"), kNoFigure, QStringLiteral("可买数量"), kNoFigure,
                                QStringLiteral("可卖数量"), kNoFigure};
    for (int i = 0; i < 10; ++i)
        lblHq[i]->setText(captions[i]);
}

QString TfrmSingleInstr::StripText(int Row) const
{
    return Row >= 1 && Row <= 10 ? lblHq[Row - 1]->text() : QString();
}

bool TfrmSingleInstr::fmFundValidate()
{
    TChainGuard chain(chaining_);
    bcasset->FundIds = fmFund->GetValue();
    bcasset->RefreshItems();
    if (!bcasset->Items().isEmpty())
        bcasset->SetItemIndex(0);
    int fundId = fmFund->GetAsInteger();
    QString markets;
    {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        if (const RFundinfo* f = funds->GetFund(fundId))
            markets = Text(f->Markets);
    }
    BcStockCode->SetMarketLimit(orders::IntersectMarketCodes(orders::JoinCharsWithComma(markets), QStringLiteral("12H")));
    return bcasset->Items().isEmpty() || bcassetValidate();
}

bool TfrmSingleInstr::bcassetValidate()
{
    TChainGuard chain(chaining_);
    BcCombi1->FundIds = fmFund->GetValue();
    BcCombi1->AssetIds = bcasset->GetValue();
    BcCombi1->RefreshItems();
    if (BcCombi1->Items().isEmpty()) {
        ShowMessageBox(QStringLiteral("该单元未设置默认组合，不能下达个股") + Word() + QStringLiteral("！"));
        return false;
    }
    BcCombi1->SetItemIndex(0);
    // Only traders who may trade this unit receive the instruction.
    const QString chosen = BcTradeOp1->GetValue();
    QStringList traders;
    orders::GetTradersForAccounts(traders, bcasset->GetValue(), QStringLiteral("2"));
    BcTradeOp1->SetItems(traders);
    BcTradeOp1->SetValue(chosen);
    if (BcTradeOp1->ItemIndex() < 0 && !traders.isEmpty())
        BcTradeOp1->SetItemIndex(0);
    return true;
}

bool TfrmSingleInstr::BcStockCodeValidate()
{
    TChainGuard chain(chaining_);
    const QString code = BcStockCode->GetInterCode();
    if (code.isEmpty()) {
        ShowMessageBox(QStringLiteral("证券代码不存在!"));
        return false;
    }
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks->GetStock(code);
        if (!s) {
            ShowMessageBox(QStringLiteral("证券代码不存在!"));
            return false;
        }
        interCode_ = code;
        market_ = Text(s->Market);
        stockType_ = Text(s->StockType);
        assetClass_ = Text(s->AssetClass);
        reportCode_ = Text(s->ReportCode);
        currency_ = Text(s->Currency);
        buyUnit_ = s->BuyUnit;
        sellUnit_ = s->SellUnit;
        limitUp_ = s->UpLimitCheck != 0 ? s->UpLimitPrice : 0;
        limitDown_ = s->DownLimitCheck != 0 ? s->DownLimitPrice : 0;
        refPrice_ = s->RefPrice > 0 ? s->RefPrice : s->LastPrice;
    }
    if (currency_.isEmpty())
        currency_ = QStringLiteral("CNY");
    {
        TMemStoreRef<IPriceInterval> ticks("Priceinterval");
        tick_ = ticks->GetPriceStep(market_, stockType_, refPrice_, 0);
    }
    availableBalance_ = t0Balance_ = availableAmount_ = heldAmount_ = 0;
    fmEntrustDirection->InterCode = interCode_;
    fmEntrustDirection->CombiId = BcCombi1->GetValue();
    fmEntrustDirection->RefreshItems();
    if (fmEntrustDirection->Items().isEmpty()) {
        ShowMessageBox(QStringLiteral("该证券类别无相关委托方向的权限！"));
        return false;
    }
    ResetStrip();
    const auto shown = [this](double price, bool has) { return has ? FormatFloatMask(price, u"#,##0.000") : kNoFigure; };
    const bool noLimits = assetClass_ == QLatin1String("6");
    lblHq[1]->setText(noLimits ? kNoFigure : shown(limitUp_, limitUp_ > 0));
    lblHq[3]->setText(noLimits ? kNoFigure : shown(limitDown_, limitDown_ > 0));
    QueryAvailableBalance();
    fmEntrustDirection->SetItemIndex(0);
    return fmEntrustDirectionValidate();
}

QString TfrmSingleInstr::Direction() const
{
    return fmEntrustDirection->GetValue();
}

double TfrmSingleInstr::Price() const
{
    return Number(edtPrice);
}

void TfrmSingleInstr::QueryAvailableBalance()
{
    QString unused;
    orders::GetDealConfigFlags(QStringLiteral("1"), market_, stockType_, balanceFlag_, unused);
    double t0 = 0;
    double tn = 0;
    QString error;
    orders::GetInstrEnableBalances(market_, fmFund->GetAsInteger(), bcasset->GetAsInteger(), currency_, 0, t0, tn, error);
    t0Balance_ = t0;
    availableBalance_ = balanceFlag_ == QLatin1String("0") ? t0 : tn;
    lblHq[5]->setText(QString::number(availableBalance_, 'f', 2));
}

// Without the quote library or a reply the strip goes on without a quote price.
double TfrmSingleInstr::QuotePrice() const
{
    try {
        return orders::FetchQuotePrice(market_, reportCode_);
    } catch (const std::exception&) {
        return 0;
    }
}

void TfrmSingleInstr::QueryAvailableAmount()
{
    QString unused;
    orders::GetDealConfigFlags(QStringLiteral("1"), market_, stockType_, unused, amountFlag_);
    double t0 = 0;
    double tn = 0;
    QString error;
    orders::GetInstrEnableAmounts(BcCombi1->GetAsInteger(), interCode_, QString(), QString(), Direction(), 0, t0, tn, error);
    availableAmount_ = amountFlag_ == QLatin1String("1") ? tn : t0;
    heldAmount_ = std::max(t0, tn);
    sellableText_ = FormatFloatMask(availableAmount_, u"#,##0");
    buyableText_ = TSingleInstrEntry::BuyableAmountText(availableBalance_, Price(), QuotePrice(), 0, buyUnit_,
                                                        orders::GetStockCategory(interCode_));
    lblHq[7]->setText(buyableText_);
    lblHq[9]->setText(sellableText_);
}

bool TfrmSingleInstr::fmEntrustDirectionValidate()
{
    TChainGuard chain(chaining_);
    if (interCode_.isEmpty())
        return true;
    const QString dir = Direction();
    const bool fixed = TSingleInstrEntry::IsPriceFixed(dir, market_);
    edtPrice->setReadOnly(fixed);
    edtPrice->setEnabled(!fixed);
    if (dir != lastDirection_) {
        const QString chosen = cboTargetType->GetValue();
        const QStringList kept = TSingleInstrEntry::PruneTargetTypes(targetCodes_, dir, GetCompanyAccountMode());
        QStringList items;
        for (const QString& item : targetItems_)
            if (kept.contains(GetSeparatedItem(item, 0, QLatin1Char('|'))))
                items << item;
        cboTargetType->SetItems(items);
        cboTargetType->SetValue(chosen);
        if (cboTargetType->ItemIndex() < 0 && !items.isEmpty())
            cboTargetType->SetItemIndex(0);
        cboTargetTypeChange();
    }
    const TDefaultPrice price = TSingleInstrEntry::DefaultPriceFor(dir, market_, false, 0);
    if (price.Kind == TDefaultPrice::AskBond && !ShowYesNoBox(1, price.Text))
        return false;
    if (price.Kind == TDefaultPrice::Set)
        edtPrice->setText(price.Text);
    priceChanged_ = false;
    return edtPriceValidate();
}

void TfrmSingleInstr::cboTargetTypeChange()
{
    const bool byAmount = cboTargetType->GetValue() == QLatin1String("1");
    edtRatio->setReadOnly(byAmount);
    edtRatio->setVisible(!byAmount);
    edtAmount->setReadOnly(!byAmount);
    if (!byAmount) {
        edtAmount->clear();
        edtBalance->clear();
    }
}

bool TfrmSingleInstr::edtPriceValidate()
{
    if (edtPrice->text().trimmed().isEmpty())
        edtPrice->setText(QStringLiteral("0"));
    const double price = Price();
    const TEntryVerdict limits = entry_.CheckPriceLimits(price, priceChanged_, Direction(), assetClass_, limitUp_,
                                                         limitDown_, tick_, GetSysParameterText(10124, QStringLiteral("1")));
    if (limits.Kind == TEntryVerdict::Refuse || (limits.Kind == TEntryVerdict::Ask && !ShowYesNoBox(2, limits.Message))) {
        if (limits.Kind == TEntryVerdict::Refuse)
            ShowMessageBox(limits.Message);
        edtPrice->setFocus();
        return false;
    }
    priceChanged_ = false;
    const TEntryVerdict tick = TSingleInstrEntry::CheckPriceTick(price, tick_);
    if (!tick.accepted()) {
        ShowMessageBox(tick.Message);
        edtPrice->setFocus();
        return false;
    }
    if (BcCombi1->GetValue().isEmpty()) {
        ShowMessageBox(QStringLiteral("账户信息维护出错，请与管理员联系。"));
        return false;
    }
    QueryAvailableAmount();
    return true;
}

TAmountInputs TfrmSingleInstr::AmountInputs() const
{
    TAmountInputs in;
    in.Direction = Direction();
    {
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        in.DirectionSide = orders::DirectionSide(dirs->GetDirection(market_, in.Direction));
    }
    in.TargetType = cboTargetType->GetValue();
    in.ReportCode = reportCode_;
    in.BuyUnit = buyUnit_;
    in.SellUnit = sellUnit_;
    in.TradeUnit = orders::GetTradeUnitForDirection(interCode_, in.Direction);
    in.FactPrice = in.Direction == QLatin1String("R") || in.Direction == QLatin1String("S")
                       ? 0
                       : orders::GetSpecialFactPrice(interCode_, in.Direction, Price());
    in.HeldAmount = heldAmount_;
    in.AvailableAmount = availableAmount_;
    if (in.TargetType == QLatin1String("4") || in.TargetType == QLatin1String("b"))
        in.NetAsset = orders::GetFundAssetValue(fmFund->GetAsInteger());
    else if (in.TargetType == QLatin1String("6"))
        in.NetAsset = orders::GetCombiAssetValue(BcCombi1->GetValue());
    in.BuyableText = buyableText_;
    in.SellableText = sellableText_;
    in.AutoUnit = GetMountAutoSet();
    in.TrimDefaults = GetSysParameterText(60082, QStringLiteral("0")) == QLatin1String("1");
    in.Amount = Number(edtAmount);
    in.Balance = Number(edtBalance);
    in.Ratio = Number(edtRatio);
    return in;
}

bool TfrmSingleInstr::edtAmountValidate()
{
    const TAmountResult r = entry_.ComputeAmount(AmountInputs());
    if (!r.Notice.isEmpty() && isVisible())
        ShowMessageBox(r.Notice);
    if (!r.Verdict.accepted()) {
        ShowMessageBox(r.Verdict.Message);
        if (r.EmptyComputed) {
            edtAmount->clear();
            edtBalance->clear();
        }
        FocusQuantityField();
        return false;
    }
    edtAmount->setText(r.AmountText());
    edtBalance->setText(r.BalanceText());
    if (cboTargetType->GetValue() != QLatin1String("1"))
        edtRatio->setText(r.RatioText());
    return true;
}

void TfrmSingleInstr::FocusQuantityField()
{
    if (edtAmount->isVisible() && !edtAmount->isReadOnly())
        edtAmount->setFocus();
    else if (!edtRatio->isReadOnly())
        edtRatio->setFocus();
}

bool TfrmSingleInstr::CheckAvailability()
{
    TAvailabilityInputs in;
    in.Direction = Direction();
    in.Buying = orders::IsBuyingDirection(market_, in.Direction);
    in.Quantity = Number(edtAmount);
    orders::GetDealConfigFlags(QStringLiteral("1"), market_, stockType_, in.BalanceFlag, in.AmountFlag);
    QString error;
    orders::GetInstrEnableAmounts(BcCombi1->GetAsInteger(), interCode_, QString(), QString(), in.Direction, 0, in.T0Amount,
                                  in.TnAmount, error);
    orders::GetInstrEnableBalances(market_, fmFund->GetAsInteger(), bcasset->GetAsInteger(), currency_, 0, in.T0Balance,
                                   in.TnBalance, error);
    in.Price = Price();
    if (in.Price == 0) {
        int requestId = -999;
        int unit = 1;
        try {
            in.Price = orders::FetchEntrustDefaultPrice(requestId, market_, in.Direction, interCode_, unit);
        } catch (const std::exception&) {
            in.Price = 0;  // no quote: the reference price below
        }
    }
    if (in.Price == 0)
        in.Price = refPrice_;
    in.BuyUnit = buyUnit_;
    {
        TMemStoreRef<IStockType> types("StockType");
        if (const RStocktype* t = types->GetStockType(market_, stockType_)) {
            in.StockTypeKind = Text(t->Kind);
            in.RepoUnitPrice = t->FaceValue;
        }
    }
    const TAvailabilityResult r = TSingleInstrEntry::CheckAvailability(in);
    for (const QString& notice : r.Notices)
        ShowMessageBox(notice);
    if (r.Refusal.isEmpty())
        return true;
    ShowMessageBox(r.Refusal);
    FocusQuantityField();
    return false;
}

TSingleInstrValues TfrmSingleInstr::CollectValues() const
{
    TSingleInstrValues v;
    v.FundId = fmFund->GetAsInteger();
    v.AssetId = bcasset->GetAsInteger();
    v.CombiId = BcCombi1->GetAsInteger();
    v.TargetType = cboTargetType->GetValue();
    v.Amount = Number(edtAmount);
    v.Balance = Number(edtBalance);
    v.Ratio = Number(edtRatio);
    {
        TMemStoreRef<IMarketinfo> markets("Marketinfo");
        if (const RMarketinfo* m = markets->GetMarket(market_)) {
            v.BeginTime = m->Sessions[0];
            for (int i = 5; i >= 0 && v.EndTime == 0; --i)
                v.EndTime = m->Sessions[i];
        }
    }
    v.BeginDate = beginDate_;
    v.EndDate = DateTimeToIntDate(kwEndDate->date());
    QString me;
    GetOperatorNo(me);
    v.DirectOperator = me.trimmed().toInt();
    v.Summary = edtSummary->text();
    v.TraderShown = BcTradeOp1->isVisibleTo(this);
    v.TraderNo = BcTradeOp1->GetAsInteger();
    v.EndDateShown = kwEndDate->isVisibleTo(this);
    v.InterCode = interCode_;
    v.Market = market_;
    v.Direction = Direction();
    v.PriceText = edtPrice->text();
    v.Price = Price();
    v.IsBond = orders::GetStockCategory(interCode_) == 2;
    QString company;
    GetCompanyNo(company);
    v.CompanyNo = company.trimmed().toInt();
    v.ServerDate = beginDate_;
    return v;
}

void TfrmSingleInstr::BtnYesClick()
{
    BtnYes->setEnabled(false);
    struct Enable {
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{BtnYes};
    try {
        if (BcTradeOp1->isVisibleTo(this) && BcTradeOp1->GetValue().isEmpty()) {
            ShowMessageBox(QStringLiteral("请选择交易员!"));
            return;
        }
        if (interCode_.isEmpty() || !edtAmountValidate())
            return;
        bool judge = true;
        if (orders::GetCompanyFlag() == QLatin1String("1")) {
            if (!CheckAvailability())
                return;
        } else {
            judge = false;
        }
        TSingleInstrValues v = CollectValues();
        v.JudgeBalance = v.JudgeAmount = judge ? QStringLiteral("1") : QStringLiteral("0");
        if (orders::IsMarketDayOver(market_, v.FundId)) {
            v.NextDay = true;
            if (!v.EndDateShown)
                v.EndDate = orders::OffsetTradeDate(v.BeginDate, 1, market_, 1);
        } else if (!v.EndDateShown) {
            v.EndDate = v.BeginDate;
        }
        v.TempNo = orders::GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
        IN_DAILYDIRECT head;
        std::vector<IN_DAILYSTOCK> rows(1);
        TSingleInstrEntry::FillInstruction(v, head, rows[0]);
        orders::OUT_DAILYDIRECT result;
        orders::TIssueOptions options;
        options.ShowConfirm = GetSecConfirm();
        options.ShowResult = GetResConfirm();
        const int answer = orders::IssueInstructions(head, rows, {}, result, options);
        if (answer != 0 && answer != 1)
            return;
        lastDirection_ = v.Direction;
        if (OnInstructionIssued)
            OnInstructionIssued(head, rows, QStringLiteral("1"), int(rows.size()) - 1);
        edtPrice->clear();
        edtRatio->clear();
        edtAmount->clear();
        edtBalance->clear();
        edtSummary->clear();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
    }
}

void TfrmSingleInstr::btnNoClick()
{
    BcStockCode->Clear();
    interCode_.clear();
    for (TKwEdit* e : {edtPrice, edtRatio, edtAmount, edtBalance, edtSummary})
        e->clear();
    ResetStrip();
    BcStockCode->SetFocus();
}

void TfrmSingleInstr::btnRiskCheckClick()
{
    try {
        if (interCode_.isEmpty() || Number(edtAmount) == 0) {
            ShowMessageBox(QStringLiteral("请输入") + Word() + QStringLiteral("数量"));
            FocusQuantityField();
            return;
        }
        orders::IN_RISK risk;
        TSingleInstrEntry::FillRiskTrial(CollectValues(), risk);
        if (orders::CallRiskTrial(&risk, 1, 0) == 0)
            ShowMessageBox(QStringLiteral("试算风控通过，可以进行委托"));
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
    }
}

}  // namespace instructions
