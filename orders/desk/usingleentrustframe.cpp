#include "orders/desk/usingleentrustframe.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/layouts/refinterface.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/syspublicpickers.h"
#include "orders/desk/formmaininstrmultisingle.h"
#include "orders/desk/frmparamsettinginstrentr.h"
#include "orders/desk/utrademain.h"
#include "orders/queries/formmaininstrquery.h"
#include "orders/queries/tradepoints.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrrights.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/risk/uriskinterface.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/services/views/formunitstockviewroot.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orders {

namespace singleticket {

double MaxBuyAmount(double Cash, double Price, int TradeUnit, int BuyUnit)
{
    // A buy unit of 0 would divide by zero where only the trade unit was tested.
    if (FloatEqual(Price, 0) || TradeUnit == 0 || BuyUnit <= 0)
        return 0;
    const auto shares = static_cast<qint64>(std::trunc(Cash / Price));
    return double(shares / BuyUnit * BuyUnit);
}

QString TickMessage(double Price, double Tick, bool HongKong)
{
    if (Tick <= 0)
        return QString();
    const long double q = static_cast<long double>(Price) / Tick;
    if (FloatEqual(static_cast<long double>(RoundHalfAway(q)), q))
        return QString();
    const QString tick = FormatFloatMask(Tick, u"#,##0.000");
    return HongKong ? QStringLiteral("委托价格必须是最小价差[%1]的整数倍.").arg(tick)
                    : QStringLiteral("委托价格必须是%1的整数倍.").arg(tick);
}

QString AmountMessage(qint64& Amount, int TradeUnit, bool AutoAdjust)
{
    constexpr qint64 kMax = 1000000000;
    if (Amount <= 0)
        return QStringLiteral("委托数量必须大于零。");
    if (Amount > kMax)
        return QStringLiteral("委托数量不能大于等于") + FormatFloatMask(double(kMax), u"000,000,000,000") +
               QStringLiteral("。");
    if (TradeUnit > 0 && Amount % TradeUnit != 0) {
        if (!AutoAdjust)
            return QStringLiteral("委托数量必须为[%1]的整数倍。").arg(TradeUnit);
        Amount -= Amount % TradeUnit;
        if (Amount <= 0)
            return QStringLiteral("委托数量必须大于零。");
    }
    return QString();
}

QString ValidTypeOf(const QString& PriceType)
{
    if (PriceType == u"1" || PriceType == u"2")
        return QStringLiteral("OPG");
    if (PriceType == u"3" || PriceType == u"4")
        return QStringLiteral("DAY");
    if (PriceType == u"5")
        return QStringLiteral("IOC");
    return QString();
}

bool IsListItemOf(const QString& Item, const QString& List, const QString& Separator)
{
    if (List.isEmpty())
        return true;
    if (Separator.isEmpty())
        return List.contains(Item);
    const auto bounded = [&Separator](QString t) {
        if (!t.startsWith(Separator))
            t.prepend(Separator);
        if (!t.endsWith(Separator))
            t.append(Separator);
        return t;
    };
    return bounded(List).contains(bounded(Item));
}

bool ListContainsItem(const QString& Item, const QString& List, const QString& Separator)
{
    return IsListItemOf(List, Item, Separator);
}

bool HasCommonChar(const QString& A, const QString& B)
{
    for (const QChar c : A)
        if (B.contains(c))
            return true;
    return false;
}

// An account in operation, as the fund table marks it.
const QString kActiveFundStatus = QStringLiteral("1");

QStringList FundMemIniAccounts(const QString& MarketLimit, const QString& FutureInvestTypes, TKwWriteLog& Log,
                               const QString& LogKey)
{
    QString op;
    GetOperatorNo(op);
    const QString limits = QString(MarketLimit).remove(QLatin1Char(','));
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetQueryName(QStringLiteral("Fundinfo_MemIni"));
    q.SetQueryCondition(QStringLiteral("l_operator_no=") + QString::number(op.trimmed().toLongLong()));
    q.Open();
    Log.WriteLog(QStringLiteral("DoManQueryFund FQuery.count:%1,sMarketLimits:%2").arg(q.RecordCount()).arg(limits), LogKey,
                 0);
    QStringList items;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString id = q.FieldByName(QStringLiteral("L_FUND_ID")).AsString();
        const QString name = q.FieldByName(QStringLiteral("VC_FUND_NAME")).AsString();
        const QString status = q.FieldByName(QStringLiteral("C_FUND_STATUS")).AsString();
        if (status != kActiveFundStatus || !q.FieldByName(QStringLiteral("VC_RIGHTS")).AsString().contains(QLatin1Char('2')))
            continue;
        if (!limits.isEmpty() && !HasCommonChar(limits, q.FieldByName(QStringLiteral("VC_PERMIT_MARKET")).AsString()))
            continue;
        if (!FutureInvestTypes.isEmpty() &&
            !IsListItemOf(FutureInvestTypes, q.FieldByName(QStringLiteral("VC_FUTURES_INVEST_TYPE")).AsString(),
                          QStringLiteral(",")))
            continue;
        items << id + QLatin1Char('|') + name + QLatin1Char('|') + status;
        Log.WriteLog(
            QStringLiteral("DoManQueryFund add L_FUND_ID:%1,VC_FUND_NAME:%2,C_FUND_STATUS:%3").arg(id, name, status), LogKey,
            0);
    }
    return items;
}

int DefaultDirectionIndex(const QStringList& Items, bool SellFirst)
{
    const auto find = [&Items](const QString& name) {
        for (int i = 0; i < Items.size(); ++i)
            if (GetSeparatedItem(Items.at(i), 1, QLatin1Char('|')).trimmed() == name)
                return i;
        return -1;
    };
    if (Items.isEmpty())
        return -1;
    if (SellFirst && Items.size() > 1) {
        const int i = find(QStringLiteral("卖出"));
        return i >= 0 ? i : 1;
    }
    const int i = find(QStringLiteral("买入"));
    return i >= 0 ? i : 0;
}

bool PriceInTradeCurrency(double Price, double Factor, const QString& Currency, double& Out, QString& Message)
{
    if (!(Factor > 0) || !std::isfinite(Price / Factor)) {
        Out = 0;
        Message = QStringLiteral("币种[%1]的价格换算系数未维护，不能委托。").arg(Currency);
        return false;
    }
    Out = Price / Factor;
    return true;
}

}  // namespace singleticket

using namespace entryform;

namespace {

QString Setting(const QString& Section, const QString& Key, const QString& Default = QString())
{
    QString value = Default;
    try {
        TMemStoreRef<IOperconfigure> params("Operconfigure");
        if (params.get())
            params->ReadValue(Section, Key, Default, value);
    } catch (const KwError&) {
        value = Default;
    }
    return value;
}

bool SettingOn(const QString& Section, const QString& Key, bool Default = false)
{
    const QString t = Setting(Section, Key, Default ? QStringLiteral("1") : QStringLiteral("0")).trimmed().toLower();
    return t == u"1" || t == u"true" || t == u"-1";
}

int SettingInt(const QString& Section, const QString& Key)
{
    bool ok = false;
    const int n = Setting(Section, Key).trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

// ---- creation -----------------------------------------------------------------------------

TSingleEntrust::TSingleEntrust(QWidget* owner, bool quoteFree, int tradeMode, TDeskPane* instrPane,
                               TfrmUnitStockViewRoot* positionView, TDeskEntrustPane* entrustPane,
                               trendform::TFrmTrendForm* quotePanel)
    : TEntryFormBase(owner, tradeMode, instrPane, quotePanel), entrustPane_(entrustPane), positionView_(positionView)
{
    quoteFree_ = quoteFree;
    setupUi();
    instrMode_ = GetCompanyInstructionMode();
    accountMode_ = GetCompanyAccountMode();
    if (positionView_)
        positionView_->SetSingleEntrustHook(
            [this](QObject* s, int asset, const QString& code) { TakeOverPosition(s, asset, code); }, this);
    if (entrustPane_)
        entrustPane_->SetSecurityDblClick([this](QObject* s, const QString& code) { EntrustRowSelected(s, code); });
    auto* instr = dynamic_cast<TfrmMainInstrMultiSingle*>(instrPane_);
    if (instr && instrMode_ == 1 && tradeMode_ == 1) {
        instr->OnInstrSelected = [this](QObject* s, RMainInstrData& d) { InstructionSelected(s, d); };
        section_ = QStringLiteral("SingleEntrust_InstrEnt");
    } else {
        section_ = QStringLiteral("SingleEntrust_FreeEnt");
    }
    ResetQuoteRows(true, 0);
    savedHeight_ = 209;
}

TSingleEntrust::TSingleEntrust(TBatchKind, QWidget* owner, int tradeMode, TDeskPane* instrPane,
                               TfrmUnitStockViewRoot* positionView, TDeskEntrustPane* entrustPane,
                               trendform::TFrmTrendForm* quotePanel)
    : TEntryFormBase(owner, tradeMode, instrPane, quotePanel), entrustPane_(entrustPane), positionView_(positionView)
{
    setupUi();
    instrMode_ = GetCompanyInstructionMode();
    accountMode_ = GetCompanyAccountMode();
    if (positionView_)
        positionView_->SetBatchEntrustHook(
            [this](QObject* s, int asset, const QString& code) { TakeOverPosition(s, asset, code); }, this);
    section_ = QStringLiteral("BatchEntrust_FreeEnt");
    batchKind_ = true;
    sellCashByAmountFlag_ = true;
    ResetQuoteRows(true, 0);
    savedHeight_ = 209;
}

TSingleEntrust::~TSingleEntrust() = default;

void TSingleEntrust::setupUi()
{
    setObjectName(QStringLiteral("SingleEntrust"));
    SetCaption(QStringLiteral("普通委托"));
    resize(832, 209);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    PanelTop = new TPanel(Client());
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->installEventFilter(this);
    outer->addWidget(PanelTop, 1);
    auto* grid = new QGridLayout(PanelTop);
    grid->setVerticalSpacing(4);
    const auto lock = [this](QPushButton*& b, const char* name) { return CreateLockButton(PanelTop, b, name); };
    CreateChainPickers(PanelTop, QStringLiteral("1,2,H"));
    bcAccount->DefaultSelect = true;
    bcEntrustDirection = new TBcEntrustDirection(PanelTop);
    bcEntrustDirection->setObjectName(QStringLiteral("bcEntrustDirection"));
    bcEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    bcEntrustDirection->CustomValue()->SetExclude(QStringLiteral("z,p,q"));
    bcPriceType = new TBcEntrustDirectionDetail(PanelTop);
    bcPriceType->setObjectName(QStringLiteral("bcPriceType"));
    bcPriceType->SetCaption(QStringLiteral("价格类型"));
    const auto edit = [this](TBcEdit*& e, const char* name, const QString& caption, const QString& unit, TKwEditKind kind) {
        e = new TBcEdit(PanelTop);
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        e->SetUnitVisible(true);
        e->SetUnitCaption(unit);
        e->ValueEdit()->SetKind(kind);
    };
    edit(edtPrice, "edtPrice", QStringLiteral("委托价格"), QStringLiteral("元"), TKwEditKind::keNumeric);
    edtPrice->ValueEdit()->SetNumericPrec(2);
    edtPrice->ValueEdit()->SetMax(1000000000);
    edit(edtAvailable, "edtAvailable", QStringLiteral("可买数量"), QStringLiteral("股"), TKwEditKind::keInteger);
    edtAvailable->SetReadOnly(true);
    edit(edtAmount, "edtAmount", QStringLiteral("委托数量"), QStringLiteral("股"), TKwEditKind::keInteger);
    edtAmount->ValueEdit()->CommaUsed = true;
    edit(edtBalance, "edtBalance", QStringLiteral("委托金额"), QStringLiteral("元"), TKwEditKind::keCurrency);
    edtBalance->SetReadOnly(true);
    edit(bcdtRemark, "bcdtRemark", QStringLiteral("备    注"), QString(), TKwEditKind::keString);
    bcdtRemark->SetUnitVisible(false);
    for (TBcEdit* e : {edtPrice, edtAmount, edtBalance}) {
        QFont f = e->ValueEdit()->font();
        f.setBold(true);
        e->ValueEdit()->setFont(f);
    }
    const auto stepper = [this](QSpinBox*& s, const char* name) {
        s = new QSpinBox(PanelTop);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, 200);
        s->setValue(100);
        s->setFixedWidth(18);
        s->setFocusPolicy(Qt::NoFocus);
        // Its inner edit would otherwise be a stop of its own on the way to the buttons.
        for (QWidget* inner : s->findChildren<QWidget*>())
            inner->setFocusPolicy(Qt::NoFocus);
        s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    };
    stepper(udPrice, "udPrice");
    stepper(udAmount, "udAmount");
    pnlButAmount = new TPanel(PanelTop);
    pnlButAmount->setObjectName(QStringLiteral("pnlButAmount"));
    auto* quick = new QHBoxLayout(pnlButAmount);
    quick->setContentsMargins(0, 0, 0, 0);
    const auto quickButton = [this, quick](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, pnlButAmount);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
        quick->addWidget(b);
    };
    quickButton(btnAllAmount, "btnAllAmount", QStringLiteral("全部"));
    quickButton(btnAmount2, "btnAmount2", QStringLiteral("1/2"));
    quickButton(btnAmount3, "btnAmount3", QStringLiteral("1/3"));
    btnAmount2->hide();
    btnAmount3->hide();

    // Three columns of rows 26 px apart, locks beside their pickers.
    grid->addWidget(bcAccount, 0, 0);
    grid->addWidget(lock(btnLockAccount, "btnLockAccount"), 0, 1);
    grid->addWidget(bcAsset, 1, 0);
    grid->addWidget(lock(btnLockAsset, "btnLockAsset"), 1, 1);
    grid->addWidget(bcStockCode, 2, 0, 2, 1);
    grid->addWidget(lock(btnLockStockCode, "btnLockStockCode"), 2, 1);
    grid->addWidget(bcEntrustDirection, 4, 0);
    grid->addWidget(lock(btnLockEntrustDir, "btnLockEntrustDir"), 4, 1);
    grid->addWidget(bcPriceType, 0, 2);
    grid->addWidget(lock(btnLockPriceType, "btnLockPriceType"), 0, 4);
    grid->addWidget(edtPrice, 1, 2);
    grid->addWidget(udPrice, 1, 3);
    grid->addWidget(edtAvailable, 2, 2);
    grid->addWidget(pnlButAmount, 2, 4);
    grid->addWidget(edtAmount, 3, 2);
    grid->addWidget(udAmount, 3, 3);
    grid->addWidget(edtBalance, 4, 2);
    grid->addWidget(bcdtRemark, 0, 5);
    for (int r = 0; r < 5; ++r)
        grid->setRowMinimumHeight(r, 22);
    // A taller frame (the desks' splitters) leaves the spare height below the rows: stretched,
    // a row would pull its edit's label and unit apart.
    grid->setRowStretch(8, 1);
    AddLockRow(bcAccount, btnLockAccount, &Locker.LockAccount);
    AddLockRow(bcAsset, btnLockAsset, &Locker.LockAsset);
    AddLockRow(bcStockCode, btnLockStockCode, &Locker.LockStockCode);
    AddLockRow(bcEntrustDirection, btnLockEntrustDir, &Locker.LockDirection);
    AddLockRow(bcPriceType, btnLockPriceType, &Locker.LockPriceType);

    Panelbtn = new TPanel(Client());
    Panelbtn->setObjectName(QStringLiteral("Panelbtn"));
    auto* buttons = new QHBoxLayout(Panelbtn);
    sbSetParam = new QPushButton(QStringLiteral("参数定制"), Panelbtn);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    sbSetParam->setFlat(true);
    sbSetParam->setFocusPolicy(Qt::NoFocus);
    lblfreeentrust = new QLabel(QStringLiteral("自由委托"), Panelbtn);
    lblfreeentrust->setObjectName(QStringLiteral("lblfreeentrust"));
    lblfreeentrust->setToolTip(QStringLiteral("如果存在指令，则优先带出指令下达委托"));
    lblfreeentrust->hide();
    chkNextDay = new QCheckBox(QStringLiteral("隔夜委托"), Panelbtn);
    chkNextDay->setObjectName(QStringLiteral("chkNextDay"));
    chkNextDay->hide();
    btnRisk = new TKwBitBtn(QStringLiteral("试算风险"), Panelbtn);
    btnRisk->setObjectName(QStringLiteral("btnRisk"));
    btnYes = new TKwBitBtn(QStringLiteral("确定"), Panelbtn);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnYes->ZEditMode = TKwEditMode::emValidFrame;
    btnNo = new TKwButton(QStringLiteral("重置"), Panelbtn);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    static_cast<TKwButton*>(btnNo)->SetModalResult(mrCancel);
    buttons->addWidget(sbSetParam);
    buttons->addWidget(lblfreeentrust);
    buttons->addStretch();
    buttons->addWidget(btnRisk);
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    buttons->addStretch();
    outer->addWidget(Panelbtn);

    QWidget::setTabOrder(bcAccount, bcAsset);
    QWidget::setTabOrder(bcAsset, bcStockCode);
    QWidget::setTabOrder(bcStockCode, bcEntrustDirection);
    QWidget::setTabOrder(bcEntrustDirection, bcPriceType);
    QWidget::setTabOrder(bcPriceType, edtPrice);
    QWidget::setTabOrder(edtPrice, edtAmount);
    QWidget::setTabOrder(edtAmount, btnYes);

    const auto guarded = [](auto handler) { return Guarded(handler); };
    const auto validate = [](auto handler) { return Validating(handler); };
    bcAccount->OnChange = guarded([this] { bcAccountChange(); });
    bcAccount->OnValidate = validate([this] { return bcAccountValidate(); });
    bcAsset->OnValidate = validate([this] { return bcAssetValidate(); });
    bcStockCode->OnValidate = validate([this] { return bcStockCodeValidate(); });
    bcEntrustDirection->OnChange = guarded([this] { bcEntrustDirectionChange(); });
    bcEntrustDirection->OnValidate = validate([this] { return bcEntrustDirectionValidate(); });
    bcPriceType->OnChange = guarded([this] { bcPriceTypeChange(); });
    bcPriceType->OnValidate = validate([this] { return bcPriceTypeValidate(); });
    edtPrice->OnValidate = validate([this] { return edtPriceValidate(); });
    edtAmount->OnValidate = validate([this] { return edtAmountValidate(); });
    bcdtRemark->OnValidate = validate([this] { return bcdtRemarkValidate(); });
    edtPrice->OnChange = [this](QObject*) {
        if (!edtPrice->GetValue().isEmpty() && priceValid_ && amountValid_)
            edtBalance->SetAsFloat(CalcBalance(TypedAmount(), TypedPrice()));
    };
    edtAmount->OnChange = [this](QObject*) {
        const QString t = edtAmount->GetValue();
        if (!t.isEmpty() && t != u"0")
            edtBalance->SetAsFloat(CalcBalance(TypedAmount(), TypedPrice()));
    };
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnRisk, &QPushButton::clicked, this, guarded([this] { btnRiskClick(); }));
    connect(btnNo, &QPushButton::clicked, this, guarded([this] { btnNoClick(); }));
    connect(sbSetParam, &QPushButton::clicked, this, guarded([this] { sbSetParamClick(); }));
    const std::pair<QPushButton*, void (TSingleEntrust::*)()> locks[] = {
        {btnLockAccount, &TSingleEntrust::btnLockAccountClick},
        {btnLockAsset, &TSingleEntrust::btnLockAssetClick},
        {btnLockStockCode, &TSingleEntrust::btnLockStockCodeClick},
        {btnLockEntrustDir, &TSingleEntrust::btnLockEntrustDirClick},
        {btnLockPriceType, &TSingleEntrust::btnLockPriceTypeClick}};
    for (const auto& [button, handler] : locks)
        connect(button, &QPushButton::clicked, this, guarded([this, h = handler] { (this->*h)(); }));
    connect(btnAllAmount, &QPushButton::clicked, this, guarded([this] { QuickAmountClick(1); }));
    connect(btnAmount2, &QPushButton::clicked, this, guarded([this] { QuickAmountClick(2); }));
    connect(btnAmount3, &QPushButton::clicked, this, guarded([this] { QuickAmountClick(3); }));
    // The steppers never move: each click steps the value and the position returns to 100.
    const auto stepped = [this](QSpinBox* s, void (TSingleEntrust::*key)(int)) {
        connect(s, &QSpinBox::valueChanged, this, [this, s, key](int v) {
            if (v == 100)
                return;
            const QSignalBlocker block(s);
            s->setValue(100);
            (this->*key)(v > 100 ? Qt::Key_PageUp : Qt::Key_PageDown);
        });
    };
    stepped(udPrice, &TSingleEntrust::PriceKey);
    stepped(udAmount, &TSingleEntrust::AmountKey);
    edtPrice->ValueEdit()->installEventFilter(this);
    edtAmount->ValueEdit()->installEventFilter(this);
    connect(tmrStockCode, &QTimer::timeout, this, [this] {
        if (!bcStockCode->isEnabled() && Locker.LockStockCode) {
            tmrStockCode->stop();
            try {
                ShowSecurityQuote();
            } catch (const std::exception&) {
                // the quote comes with the next security
            }
        }
    });
}

TSingleEntrust* CreateSingleEntrustForm(QWidget* owner, trendform::TFrmTrendForm* quotePanel, TDeskEntrustPane* entrustPane,
                                        int tradeMode, TDeskPane* instrPane, TfrmUnitStockViewRoot* positionView)
{
    return new TSingleEntrust(owner, false, tradeMode, instrPane, positionView, entrustPane, quotePanel);
}

void InstallSingleEntrustFactory()
{
    TradeDeskFactories().CreateSingleEntrustForm = [](TfrmTradeMain* host, trendform::TFrmTrendForm* trend,
                                                      TDeskEntrustPane* entrustPane, int mode, TDeskPane* instrPane,
                                                      TfrmUnitStockViewRoot* positions) -> TDeskTicket* {
        return CreateSingleEntrustForm(host, trend, entrustPane, mode, instrPane, positions);
    };
}

// ---- messages, settings and show ----------------------------------------------------------

void TSingleEntrust::LoadParams()
{
    const bool instr = tradeMode_ == 1 && !batchKind_;
    const QString section = instr ? QStringLiteral("InstrEntrust_Entrust") : QStringLiteral("SingleEntrust_Entrust");
    buyPriceSource_ = SettingInt(section, QStringLiteral("rgEntBuyPrice"));
    sellPriceSource_ = SettingInt(section, QStringLiteral("rgEntSalePrice"));
    inputOrder_ = instr ? 0 : SettingInt(section, QStringLiteral("rgEntInputSequ"));
    defaultDirection_ = instr ? 0 : SettingInt(section, QStringLiteral("rgEntrunstDirection"));
    judgeRisk_ = !instr && SettingOn(section, QStringLiteral("chkJudgeRisk"));
    clearQuoteOnReset_ = instr || SettingOn(section, QStringLiteral("chkClearStockHQ"), true);
    showRemark_ = !instr && SettingOn(section, QStringLiteral("chkShowRemark"));
    showUnitAssets_ = !instr && SettingOn(section, QStringLiteral("chkShowAssetValue"));
    focusPriceOnInstr_ = instr && SettingOn(section, QStringLiteral("chkPirceFocused"));
    autoAdjust_ = GetMountAutoSet();
    secConfirm_ = GetSecConfirm();
    resConfirm_ = GetResConfirm();
}

void TSingleEntrust::showEvent(QShowEvent* e)
{
    TfrmBaseDock::showEvent(e);
    TFlagGuard show(inShow_);
    TKwWriteLog& log = EntrustLog();
    LoadParams();
    bcdtRemark->setVisible(showRemark_);
    log.WriteLog(QStringLiteral("====================================="), QStringLiteral("FormShow"), 5);
    bcAccount->RefreshItems();
    DoManQueryFund();
    bcAsset->RefreshItems();
    log.WriteLog(QStringLiteral("bcAccount.Refresh,Count:=%1").arg(bcAccount->Items().size()), QStringLiteral("FormShow"),
                 5);
    for (TKwValidating* v : std::initializer_list<TKwValidating*>{bcAccount, bcAsset, bcStockCode, bcEntrustDirection})
        v->ResetValidation();
    PlaceRows();
    // A single account or unit is chosen without asking and not shown.
    if (HideLoneAccount())
        log.WriteLog(QStringLiteral("bcAccount.Visible := false%1").arg(bcAccount->Items().size()),
                     QStringLiteral("FormShow"), 5);
    if (AccountFirst() && !bcAccount->GetValue().isEmpty()) {
        bcAccountChange();
        HideLoneUnit();
        if (!bcAccount->isVisibleTo(this)) {
            ForceFlags.AccountValid = true;
            bcAccountValidate();
            ForceFlags.AccountValid = false;
        }
    }
    LoadLockConfig();
    if (!bcAccount->isVisibleTo(this) && !ValidFlags.AccountValid) {
        bcAccount->show();
        btnLockAccount->show();
    }
    ArrangeRows();
    FocusFirstInput();
    if (!bcStockCode->isEnabled() && Locker.LockStockCode)
        tmrStockCode->start();
    FinishShow();
    QTimer::singleShot(0, this, [this] { WMAfterShow(); });
}

// The ticket's settings dialog; its answers apply at once: the ticket re-reads them, the trade
// window shows or hides its position page, the quote panel's unit-asset rows follow.
void TSingleEntrust::sbSetParamClick()
{
    TfrmTradeMain* host = nullptr;
    for (QWidget* w = parentWidget(); w && !host; w = w->parentWidget())
        host = qobject_cast<TfrmTradeMain*>(w);
    const bool instr = tradeMode_ == 1 && !batchKind_;
    {
        std::unique_ptr<TfrmParamSettingSingEntr> dialog;
        if (instr) {
            dialog = std::make_unique<TfrmParamSettingInstrEntr>(this, 2);
        } else {
            dialog = std::make_unique<TfrmParamSettingSingEntr>(this, host ? host->HostKind : 1);
            if (!bcAccount->isVisibleTo(this))
                dialog->SetAccountVisible(false);
            if (!bcAsset->isVisibleTo(this))
                dialog->SetInputSequenceVisible(false);
        }
        dialog->exec();
    }
    LoadParams();
    if (!instr)
        bcdtRemark->setVisible(showRemark_);
    if (host) {
        const QString section = instr ? QStringLiteral("InstrEntrust_Entrust") : QStringLiteral("SingleEntrust_Entrust");
        SetUnitStockPageVisible(host, SettingOn(section, QStringLiteral("chkDisUnitStock")));
    }
    if (instr || !trend_)
        return;
    if (showUnitAssets_) {
        RefreshUnitAssets();
        return;
    }
    trend_->HideExtraQuoteRows();
    if (Input.MarketNo != u"H" && !(Input.AssetClass == u"3" && bondInterestFlag_ == u"1")) {
        SetQuoteRow(9, QString(), QString(), kCaption);
        SetQuoteRow(10, QString(), QString(), kCaption);
    }
}

void TSingleEntrust::RefreshUnitAssets()
{
    if (!showUnitAssets_ || !trend_ || quoteFree_ || Input.AssetId <= 0)
        return;
    AssetValueOnRows9And10 = Input.MarketNo != u"H" && !(Input.AssetClass == u"3" && bondInterestFlag_ == u"1");
    QueryAssetDayValue(QString::number(Input.AssetId));
}

int TSingleEntrust::QueryAssetDayValue(const QString& AssetId)
{
    bool number = false;
    const int id = AssetId.trimmed().toInt(&number);
    if (!number || id <= 0)
        return -1;
    TIN_REF_ASSETDAY_OUT in;
    in.l_asset_id = id;
    TBiz2Packer request;
    PackObject(&in, &request);
    TBiz2Unpacker reply;
    QString fail;
    if (CallOrderService(QStringLiteral("svc_ref_assetday_out"), request, reply, fail) != 0)
        return -1;
    std::vector<TRefAssetDayOut> rows;
    for (; !reply.IsEOF(); reply.Next())
        ReadRowToObject(&reply, &rows.emplace_back());
    // A unit the back office does not know has no figure to show.
    if (rows.empty() || rows.front().l_error_no != 0)
        return -1;
    UnitTotalAsset = rows.front().en_asset_total_value;
    QTimer::singleShot(0, this, [this] { WMAssetDayValue(); });
    return 0;
}

void TSingleEntrust::WMAssetDayValue()
{
    const QString value = FormatFloatMask(UnitTotalAsset, u"#,##0.00");
    if (AssetValueOnRows9And10) {
        if (trend_)
            trend_->HideExtraQuoteRows();
        SetQuoteRow(9, QStringLiteral("单元总资产"), QString(), kCaption);
        SetQuoteRow(10, QString(), value, kCaption);
    } else {
        if (trend_)
            trend_->ShowExtraQuoteRows();
        SetQuoteRow(11, QStringLiteral("单元总资产"), QString(), kCaption);
        SetQuoteRow(12, QString(), value, kCaption);
    }
}

void TSingleEntrust::WMAfterShow()
{
    if (bcStockCode->isEnabled() || !Locker.LockStockCode || Input.InterCode.isEmpty())
        return;
    ShowSecurityQuote();
    edtPrice->SetAsFloat(GetDefaultPrice(true));
}

// The account list from the back office when the cache gave the picker nothing.
void TSingleEntrust::DoManQueryFund()
{
    if (!bcAccount->Items().isEmpty())
        return;
    TKwWriteLog& log = EntrustLog();
    log.WriteLog(QStringLiteral("DoManQueryFund 调用"), QStringLiteral("FormShow"), 0);
    QStringList items;
    try {
        items = singleticket::FundMemIniAccounts(bcAccount->MarketLimit, bcAccount->FutureInvestTypes, log,
                                                 QStringLiteral("FormShow"));
    } catch (const std::exception& e) {
        log.WriteLog(QStringLiteral("DoManQueryFund ") + QString::fromUtf8(e.what()), QStringLiteral("FormShow"), 0);
        return;
    }
    if (items.isEmpty())
        return;
    bcAccount->SetItems(items);
    bcAccount->SetItemIndex(0);
}

void TSingleEntrust::PlaceRows()
{
    if (accountMode_ == 1) {
        bcAsset->hide();
        btnLockAsset->hide();
    }
    if (!AccountFirst()) {
        bcStockCode->SetMarketLimit(QStringLiteral("1,2,H"));
        QWidget::setTabOrder(bcStockCode, bcEntrustDirection);
        QWidget::setTabOrder(bcEntrustDirection, bcAccount);
        QWidget::setTabOrder(bcAccount, bcAsset);
        QWidget::setTabOrder(bcAsset, bcPriceType);
    }
    if (tradeMode_ == 1)
        for (QPushButton* b : {btnLockAccount, btnLockAsset, btnLockStockCode, btnLockEntrustDir})
            b->hide();
}

// The rows close up over hidden account and unit pickers: the security and the direction move
// up (account first) or take the top rows (security first, the pickers three rows lower), the
// price type takes the direction's former place and the right column moves up a row.
void TSingleEntrust::ArrangeRows()
{
    auto* grid = qobject_cast<QGridLayout*>(PanelTop->layout());
    if (!grid)
        return;
    const bool account = bcAccount->isVisibleTo(this);
    const bool asset = bcAsset->isVisibleTo(this);
    const int removed = int(!account) + int(!asset);
    const auto place = [grid](QWidget* w, int row, int column, int rowSpan = 1) {
        grid->removeWidget(w);
        grid->addWidget(w, row, column, rowSpan, 1);
    };
    const int pickers = AccountFirst() ? 0 : 3;
    const int security = AccountFirst() ? 2 - removed : 0;
    if (account) {
        place(bcAccount, pickers, 0);
        place(btnLockAccount, pickers, 1);
    }
    if (asset) {
        place(bcAsset, pickers + (account ? 1 : 0), 0);
        place(btnLockAsset, pickers + (account ? 1 : 0), 1);
    }
    place(bcStockCode, security, 0, 2);
    place(btnLockStockCode, security, 1);
    place(bcEntrustDirection, security + 2, 0);
    place(btnLockEntrustDir, security + 2, 1);
    const int up = removed > 0 ? 1 : 0;
    if (removed > 0) {
        place(bcPriceType, 5 - removed, 0);
        place(btnLockPriceType, 5 - removed, 1);
    } else {
        place(bcPriceType, 0, 2);
        place(btnLockPriceType, 0, 4);
    }
    place(edtPrice, 1 - up, 2);
    place(udPrice, 1 - up, 3);
    place(edtAvailable, 2 - up, 2);
    place(edtAmount, 3 - up, 2);
    place(udAmount, 3 - up, 3);
    place(edtBalance, 4 - up, 2);
    place(pnlButAmount, (tradeMode_ == 1 ? 3 : 2) - up, 4);
    int rows = 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{bcAccount, bcAsset, bcStockCode, bcEntrustDirection, bcPriceType, edtBalance}) {
        if (!w->isVisibleTo(this))
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rowSpan, &columnSpan);
        rows = std::max(rows, row + rowSpan);
    }
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowMinimumHeight(r, r < rows ? 22 : 0);
}

QSize TSingleEntrust::minimumSizeHint() const
{
    const QSize rows = Client()->minimumSizeHint();
    if (!rows.isValid())
        return TfrmBaseDock::minimumSizeHint();
    return rows + QSize(width() - ClientWidth(), height() - ClientHeight());
}

void TSingleEntrust::FocusFirstInput()
{
    const bool focused = AccountFirst() ? FocusFirstOf({bcAccount, bcAsset, bcStockCode, bcEntrustDirection, bcPriceType})
                                        : FocusFirstOf({bcStockCode, bcEntrustDirection, bcAccount, bcAsset, bcPriceType});
    if (!focused)
        edtPrice->SetFocus();
}

// ---- quote rows -----------------------------------------------------------------------------

void TSingleEntrust::ResetQuoteRows(bool SecurityCleared, int Mode)
{
    if (SecurityCleared || Mode == 0) {
        SetQuoteRow(1, QStringLiteral("涨停"), kDash, kCaption);
        SetQuoteRow(2, QStringLiteral("跌停"), kDash, kCaption);
    }
    SetQuoteRow(3, QStringLiteral("可用金额"), kDash, kCaption);
    SetQuoteRow(4, QString(), kDash, kCaption);
    ResetFigureRows(SecurityCleared, kCaption);
}

// ---- the chain ------------------------------------------------------------------------------

bool TSingleEntrust::LoadHolderAndSeat()
{
    if (!shownOnce_ && (bcAccount->GetValue().isEmpty() || Input.MarketNo.isEmpty()))
        return true;
    return CheckHolderAndSeat();
}

bool TSingleEntrust::CheckAccountSecurityFirst()
{
    if (!ValidFlags.DirectionValid && !ForceValidate(bcEntrustDirection, ForceFlags.DirectionValid))
        return false;
    if (bcAccount->Items().isEmpty() && !ForceFlags.AccountValid) {
        ShowMessage(QStringLiteral("没有可进行[") + MarketName(Input.MarketNo) + QStringLiteral("]交易的账户。"));
        return false;
    }
    return LoadHolderAndSeat();
}

bool TSingleEntrust::bcAssetValidate()
{
    if (!Acting(ForceFlags.AssetValid))
        return true;
    if (!TakeUnit())
        return false;
    if (AccountFirst()) {
        QString markets;
        {
            TMemStoreRef<IFundInfo> funds("FundInfo");
            if (const RFundinfo* f = funds.get() ? funds->GetFund(Input.FundId) : nullptr)
                markets = Text(f->Markets);
        }
        TakeFiguresMarket(singleticket::FilterTicketMarkets(markets).left(1));
        if (Throttle.CanQueryNow(positionClick_))
            QueryBalance();
        RefreshAvailable();
    } else if (!Input.InterCode.isEmpty() && Input.FundId > 0) {
        QString message;
        if (!CheckStockTradeRights(Input.CombiId, Input.InterCode, Input.EntrustDirection, message, QStringLiteral("1"))) {
            ShowMessage(message);
            return false;
        }
        QueryBalance();
        RefreshAvailable();
    }
    ValidFlags.AssetValid = true;
    RefreshUnitAssets();
    if (AccountFirst()) {
        if (!ChainToSecurity())
            return false;
    } else if (!(bcPriceType->isVisibleTo(this) && bcPriceType->isEnabled()) && !ValidFlags.PriceTypeValid &&
               !ForceValidate(bcPriceType, ForceFlags.PriceTypeValid)) {
        if (Locker.LockPriceType)
            btnLockPriceType->click();
        return false;
    }
    CheckInstructionMatch();
    return true;
}

bool TSingleEntrust::bcStockCodeValidate()
{
    if (!Acting(ForceFlags.StockCodeValid))
        return true;
    ValidFlags.StockCodeValid = false;
    Input.InterCode.clear();
    if (AccountFirst() && !ValidFlags.AssetValid && !ForceValidate(bcAsset, ForceFlags.AssetValid))
        return true;
    const QString typed = bcStockCode->GetStockCode().trimmed();
    const QString code = bcStockCode->GetInterCode();
    if (typed.isEmpty() && code.isEmpty()) {
        ShowMessage(CheckInstructionMatch() ? QStringLiteral("请输入证券代码。")
                                            : QStringLiteral("请先选择需要执行的指令。"));
        return false;
    }
    if (code.isEmpty()) {
        ShowMessage(QStringLiteral("请输入正确的证券代码。"));
        return false;
    }
    TSecurityRow row;
    if (!TakeSecurityRow(code, row))
        return false;
    upLimitRatio_ = row.UpRatio;
    downLimitRatio_ = row.DownRatio;
    closePrice_ = row.ClosePrice;
    if (row.StopFlag == u"1" && !AskYesNo(QStringLiteral("该证券已停牌，要继续么？"))) {
        ResetTicket(0);
        return false;
    }
    Input.PriceTick = CurrentTick(closePrice_);
    if (priceReplyCode_ != code)
        replyOk_ = false;
    if (Input.AssetClass == u"3") {
        if (ConfirmBondEndDate(code, GetServerDateNum(), 2))
            return false;
        Input.BondInterest = GetBondInterest(code);
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(code) : nullptr;
        bondInterestFlag_ = b ? Text(b->InterestFlag) : QString();
        if (bondInterestFlag_ == u"1" && trend_) {
            SetQuoteRow(9, QStringLiteral("百元债券利息"), QString(), kCaption);
            SetQuoteRow(10, QString(), FormatFloatMask(Input.BondInterest, u"#,##0.0000"), Qt::white);
        } else {
            SetQuoteRow(9, QString(), QString(), kCaption);
            SetQuoteRow(10, QString(), QString(), kCaption);
        }
    } else {
        bondInterestFlag_.clear();
        Input.BondInterest = 0;
        SetQuoteRow(9, QString(), QString(), kCaption);
        SetQuoteRow(10, QString(), QString(), kCaption);
    }
    RefreshUnitAssets();
    if (Input.BuyUnit < 1 || Input.SellUnit < 1) {
        ShowMessage(Texts.BadUnits.arg(Input.BuyUnit).arg(Input.SellUnit));
        return false;
    }
    if (AccountFirst() && !LoadHolderAndSeat())
        return false;
    if (const int decimals = PriceDecimals(Input.MarketNo, Input.PriceTick); decimals > 0)
        edtPrice->ValueEdit()->SetNumericPrec(decimals);
    if (!Locker.LockPriceType)
        bcPriceType->setEnabled(true);
    edtPrice->SetReadOnly(false);
    // The directions the security and the combination allow, the default one chosen.
    FilterDirections(bcEntrustDirection, code);
    if (!bcEntrustDirection->isEnabled())
        bcEntrustDirection->SetValue(Input.EntrustDirection);
    else if (!bcEntrustDirection->Items().isEmpty())
        bcEntrustDirection->SetItemIndex(
            singleticket::DefaultDirectionIndex(bcEntrustDirection->Items(), defaultDirection_ == 1));
    if (bcEntrustDirection->Items().isEmpty()) {
        ShowMessage(QStringLiteral("您对该证券没有委托方向权限，不允许委托。"));
        return false;
    }
    if (AccountFirst() && Input.AssetId > 0 && Input.CombiId > 0 && Input.FundId > 0) {
        QueryBalance();
        if (!positionClick_)
            RefreshAvailable();
    }
    ShowCurrencyRow();
    ShowLimitRows(Input.MarketNo, Input.AssetClass, Input.StockType, Input.PriceTick, Input.UpLimitPrice,
                  Input.DownLimitPrice, upLimitRatio_, downLimitRatio_);
    if (!AccountFirst()) {
        bcAccount->MarketLimit = Input.MarketNo;
        bcAccount->RefreshItems();
        if (!bcAccount->isEnabled())
            bcAccount->SetAsInteger(Input.FundId);
        bcAccount->ResetValidation();
        bcAsset->ResetValidation();
        ValidFlags.AccountValid = ValidFlags.AssetValid = false;
    }
    ValidFlags.StockCodeValid = true;
    Input.InterCode = code;
    if (!inShow_)
        QTimer::singleShot(0, this, [this] { ShowSecurityQuote(); });
    if ((!bcEntrustDirection->isVisibleTo(this) || !bcEntrustDirection->isEnabled()) && !ValidFlags.DirectionValid &&
        !ForceValidate(bcEntrustDirection, ForceFlags.DirectionValid)) {
        if (Locker.LockDirection)
            btnLockEntrustDir->click();
        return false;
    }
    CheckInstructionMatch();
    return true;
}

void TSingleEntrust::bcEntrustDirectionChange()
{
    directionHasPrice_ = true;
    const QString dir = bcEntrustDirection->GetValue();
    if (dir == u"5" || dir == u"6") {
        edtPrice->SetUnitCaption(QStringLiteral("%"));
        edtPrice->ValueEdit()->SetNumericPrec(3);
    }
    const bool fixed = (dir == u"T" || dir == u"U" || dir == u"A" || dir == u"B") && Input.MarketNo == u"2";
    edtPrice->SetReadOnly(fixed);
    bcPriceType->SetReadOnly(fixed);
    edtPrice->ValueEdit()->setFocusPolicy(fixed ? Qt::ClickFocus : Qt::StrongFocus);
    if (fixed)
        directionHasPrice_ = false;
    bcPriceType->ResetValidation();
}

bool TSingleEntrust::bcEntrustDirectionValidate()
{
    if (!Acting(ForceFlags.DirectionValid))
        return true;
    ValidFlags.DirectionValid = false;
    if (!ValidFlags.StockCodeValid && !(ForceFlags.DirectionValid && ForceValidateStock()))
        if (!ValidFlags.StockCodeValid)
            return false;
    const QString dir = bcEntrustDirection->GetValue();
    if (dir.isEmpty()) {
        ShowMessage(QStringLiteral("请选择委托方向。"));
        return false;
    }
    Input.EntrustDirection = dir;
    {
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        if (const REntrustDirection* d = dirs.get() ? dirs->GetDirection(Input.MarketNo, dir) : nullptr) {
            Input.DirectionName = Text(d->Name);
            Input.DirectionKind = Text(d->Flag);
        }
    }
    if (AccountFirst()) {
        QString message;
        if (!CheckStockTradeRights(Input.CombiId, Input.InterCode, dir, message, QStringLiteral("1"))) {
            ShowMessage(message);
            return false;
        }
    }
    const bool buying = IsBuyingDirection(Input.MarketNo, dir);
    Input.TradeUnit = buying ? Input.BuyUnit : Input.SellUnit;
    if (Input.TradeUnit < 1) {
        ShowMessage(Texts.BadUnit.arg(Input.TradeUnit));
        return false;
    }
    edtPrice->SetReadOnly(false);
    const bool m1 = Input.MarketNo == u"1", m2 = Input.MarketNo == u"2";
    if (dir == u"T" || dir == u"U") {
        double ratio = 0;
        {
            TMemStoreRef<IHgRatio> ratios("HgRatio");
            if (ratios.get())
                ratio = ratios->GetRatio(m1 ? Input.BondCode : Input.InterCode, GetServerDateNum());
        }
        edtPrice->SetAsFloat(m1 ? 1 : 0);
        edtPrice->SetReadOnly(true);
        if (ratio <= 0 && !AskYesNo(QStringLiteral("未维护质押券比例,是否继续？")))
            return false;
        SetQuoteRow(1, QStringLiteral("质押比率"), QString(), kCaption);
        SetQuoteRow(2, QString(), (ratio > 0 ? QString::number(ratio, 'g', 10) : QStringLiteral("0")) + QLatin1Char('%'),
                    kCaption);
        directionHasPrice_ = false;
    } else if (dir == u"A") {
        edtPrice->SetAsFloat(m1 ? 100 : 0);
        edtPrice->SetReadOnly(true);
        directionHasPrice_ = false;
    } else if (dir == u"B") {
        if (m1) {
            TMemStoreRef<IBondproperty> bonds("Bondproperty");
            const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(Input.BondCode) : nullptr;
            if (!b || Text(b->InterCode) != Input.BondCode || FloatEqual(b->Price, 0)) {
                if (!AskYesNo(QStringLiteral("债券属性未维护,是否继续？")))
                    return false;
            } else {
                edtPrice->SetAsFloat(b->Price);
                edtPrice->SetReadOnly(true);
            }
        } else if (m2) {
            edtPrice->SetAsFloat(0);
            edtPrice->SetReadOnly(true);
        }
        directionHasPrice_ = false;
    } else if (dir == u"R" || dir == u"S") {
        edtPrice->SetAsFloat(0);
        edtPrice->SetReadOnly(true);
    } else {
        ApplyDefaultPrice();
        directionHasPrice_ = true;
    }
    if (AccountFirst() || !bcAsset->GetValue().isEmpty())
        RefreshAvailable();
    const QColor colour = buying ? kRed : kGreen;
    for (TBcEdit* e : {edtPrice, edtAmount, edtBalance}) {
        QPalette p = e->ValueEdit()->palette();
        p.setColor(QPalette::Text, colour);
        e->ValueEdit()->setPalette(p);
    }
    // The price types of the direction; a locked one it lacks is released.
    const QString locked = Input.PriceType;
    bcPriceType->MarketNo = Input.MarketNo;
    bcPriceType->EntrustDirection = dir;
    bcPriceType->RefreshItems();
    if (Input.MarketNo == u"H")
        bcPriceType->SetValue(QStringLiteral("3"));
    else if (bcPriceType->ItemIndex() < 0 && !bcPriceType->Items().isEmpty())
        bcPriceType->SetItemIndex(0);
    if (bcPriceType->Items().size() == 1 && !Locker.LockPriceType)
        bcPriceType->setEnabled(false);
    if (!bcPriceType->isEnabled() && Locker.LockPriceType && !locked.isEmpty()) {
        bcPriceType->SetValue(locked);
        if (bcPriceType->ItemIndex() < 0) {
            bcPriceType->SetItemIndex(0);
            btnLockPriceType->click();
            Locker.LockPriceType = false;
            ShowMessage(QStringLiteral("当前委托方向没有当前锁定的价格类型，价格类型选项自动解锁."));
        }
    }
    bcPriceTypeChange();
    ValidFlags.DirectionValid = true;
    if (AccountFirst() && !bcPriceType->isEnabled() && !ValidFlags.PriceTypeValid &&
        !ForceValidate(bcPriceType, ForceFlags.PriceTypeValid)) {
        if (Locker.LockPriceType)
            btnLockPriceType->click();
        return false;
    }
    if (!AccountFirst() && (!bcAccount->isVisibleTo(this) || !bcAccount->isEnabled()) && !ValidFlags.AccountValid &&
        !ForceValidate(bcAccount, ForceFlags.AccountValid)) {
        if (Locker.LockAccount)
            btnLockAccount->click();
        return false;
    }
    CheckInstructionMatch();
    return true;
}

void TSingleEntrust::bcPriceTypeChange()
{
    const QString dir = bcEntrustDirection->GetValue();
    bool marketPrice = false;
    {
        TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
        const REntrustPriceType* t = details.get() ? details->GetPriceType(Input.MarketNo, dir, bcPriceType->GetValue())
                                                   : nullptr;
        marketPrice = t && Text(t->MarketFlag) == u"1";
    }
    const bool fixedDir = (dir == u"T" || dir == u"U" || dir == u"A" || dir == u"B") && Input.MarketNo == u"2";
    if (marketPrice) {
        priceEditable_ = false;
        edtPrice->SetReadOnly(true);
        udPrice->setEnabled(false);
        if (!priceSaved_) {
            savedPrice_ = TypedPrice();
            priceSaved_ = true;
        }
        double p = 0;
        if (!inShow_ && trend_) {
            try {
                p = FetchQuotePrice(Input.MarketNo, Input.ReportCode);
            } catch (const std::exception&) {
                p = 0;
            }
            if (p <= 0)
                p = closePrice_;
        }
        edtPrice->SetAsFloat(p);
    } else if (!fixedDir) {
        if (dir == u"R" || dir == u"S") {
            edtPrice->SetAsFloat(0);
            edtPrice->SetReadOnly(true);
        } else {
            priceEditable_ = true;
            edtPrice->SetReadOnly(false);
            udPrice->setEnabled(true);
            if (priceSaved_)
                edtPrice->SetAsFloat(savedPrice_);
            priceSaved_ = false;
        }
    } else {
        priceEditable_ = true;
        edtPrice->SetReadOnly(true);
        udPrice->setEnabled(false);
        savedPrice_ = TypedPrice();
    }
}

bool TSingleEntrust::bcPriceTypeValidate()
{
    if (!Acting(ForceFlags.PriceTypeValid))
        return true;
    ValidFlags.PriceTypeValid = false;
    if (AccountFirst() ? !ValidFlags.DirectionValid && !ForceValidate(bcEntrustDirection, ForceFlags.DirectionValid)
                       : !ValidFlags.AssetValid && !ForceValidate(bcAsset, ForceFlags.AssetValid))
        return false;
    if (bcPriceType->GetValue().isEmpty()) {
        ShowMessage(QStringLiteral("请选择价格类型。"));
        return false;
    }
    Input.PriceType = bcPriceType->GetValue();
    if (!CheckInstructionMatch() && InstrCheckMsg.contains(QStringLiteral("价格类型"))) {
        ShowMessage(InstrCheckMsg);
        return false;
    }
    if (edtPrice->ReadOnly())
        edtAmount->SetFocus();
    edtPrice->ResetValidation();
    ValidFlags.PriceTypeValid = true;
    return true;
}

// ---- price, amount and availability -------------------------------------------------------

double TSingleEntrust::TypedPrice() const
{
    return StrToFloatNoComma(edtPrice->GetValue());
}

qint64 TSingleEntrust::TypedAmount() const
{
    return qint64(std::trunc(StrToFloatNoComma(edtAmount->GetValue())));
}

bool TSingleEntrust::LimitsExempt() const
{
    if (Input.MarketNo != u"2")
        return false;
    QString kind;
    {
        TMemStoreRef<IStockType> types("StockType");
        if (const RStocktype* t = types.get() ? types->GetStockType(Input.MarketNo, Input.StockType) : nullptr)
            kind = Text(t->Kind);
    }
    return QStringLiteral("345S89T").contains(Input.StockType) || kind == u"3";
}

double TSingleEntrust::CurrentTick(double Price) const
{
    TMemStoreRef<IPriceInterval> ticks("Priceinterval");
    return ticks.get() ? ticks->GetPriceStep(Input.MarketNo, Input.StockType, Price, 0) : 0;
}

bool TSingleEntrust::edtPriceValidate()
{
    if (ShowCount <= 0 || !Acting(false))
        return true;
    priceValid_ = false;
    if (!ValidFlags.PriceTypeValid && !ForceValidate(bcPriceType, ForceFlags.PriceTypeValid))
        return false;
    const QString dir = bcEntrustDirection->GetValue();
    const bool hk = Input.MarketNo == u"H", m1 = Input.MarketNo == u"1", m2 = Input.MarketNo == u"2";
    double price = TypedPrice();
    if (!priceEditable_) {
        price = 0;
        if (trend_) {
            try {
                price = FetchQuotePrice(Input.MarketNo, Input.ReportCode);
            } catch (const std::exception&) {
                price = 0;
            }
        }
        Input.PriceTick = CurrentTick(price);
    }
    if (price <= 0 && !(hk && Input.PriceType == u"1") && priceEditable_ && !(dir == u"A" && m2) && !edtPrice->ReadOnly() &&
        directionHasPrice_) {
        ShowMessageBox(QStringLiteral("委托价格必须大于零。"));
        return false;
    }
    if (hk) {
        price = TypedPrice();
        Input.PriceTick = CurrentTick(price);
    }
    if (dir == u"A") {
        if (m1 && !FloatEqual(price, 100)) {
            ShowMessageBox(QStringLiteral("上交所债转股价格必须为[100]。"));
            return false;
        }
        if (m2 && !FloatEqual(price, 0)) {
            ShowMessageBox(QStringLiteral("深交所债转股价格必须为[0]。"));
            return false;
        }
    } else {
        if (!LimitsExempt() && priceEditable_ && Input.AssetClass != u"6" && directionHasPrice_ &&
            !Input.StockType.isEmpty()) {
            const bool refuse = GetSysParameterText(20211, QStringLiteral("1")) == u"2";
            const auto limit = [&](double Limit, double Ratio, bool Up) {
                if (!(Limit > 0) || FloatEqual(Ratio, 0) || (Up ? !FloatGreater(price, Limit) : !FloatLess(price, Limit)))
                    return true;
                const QString shown = FormatWithSameDecimals(Input.PriceTick, Limit);
                if (refuse) {
                    ShowMessageBox(
                        (Up ? QStringLiteral("委托价格不得超过涨停价格[") : QStringLiteral("委托价格不得低于跌停价格[")) +
                        shown + QLatin1Char(']'));
                    return false;
                }
                return ShowYesNoBox(
                    2, (Up ? QStringLiteral("委托价格已经超过涨停价格[") : QStringLiteral("委托价格已经低于跌停价格[")) +
                           shown + QStringLiteral("],是否继续？"));
            };
            if (!limit(Input.UpLimitPrice, upLimitRatio_, true) || !limit(Input.DownLimitPrice, downLimitRatio_, false))
                return false;
        }
        const bool repo = Input.AssetClass == u"6" && (dir == u"5" || dir == u"6");
        if (repo || (Input.PriceTick > 0 && priceEditable_ && Input.AssetClass != u"6")) {
            const QString m = singleticket::TickMessage(price, Input.PriceTick, hk);
            if (!m.isEmpty()) {
                ShowMessageBox(m);
                return false;
            }
        }
    }
    RefreshAvailable();
    if (!CheckInstructionMatch() && InstrCheckMsg.contains(QStringLiteral("指令价"))) {
        ShowMessage(InstrCheckMsg);
        return false;
    }
    edtAmount->ResetValidation();
    priceValid_ = true;
    return true;
}

bool TSingleEntrust::edtAmountValidate()
{
    if (ShowCount <= 0 || !Acting(false))
        return true;
    amountValid_ = false;
    qint64 amount = TypedAmount();
    const qint64 typed = amount;
    const QString m = singleticket::AmountMessage(amount, Input.TradeUnit, autoAdjust_);
    if (amount != typed && amount > 0) {
        edtAmount->SetAsInt64(amount);
        edtAmount->ResetValidation();
    }
    if (!m.isEmpty()) {
        ShowMessageBox(m);
        return false;
    }
    edtBalance->SetAsFloat(CalcBalance(amount, TypedPrice()));
    if (!CheckInstructionMatch() && InstrCheckMsg.contains(QStringLiteral("委托数量"))) {
        ShowMessage(InstrCheckMsg);
        return false;
    }
    amountValid_ = true;
    return true;
}

bool TSingleEntrust::bcdtRemarkValidate()
{
    const int n = int(bcdtRemark->GetValue().size());
    if (n > 128) {
        ShowMessageBox(QStringLiteral("备注信息过长，允许[128]，实际[%1]").arg(n));
        return false;
    }
    return true;
}

double TSingleEntrust::CalcBalance(qint64 Amount, double Price)
{
    if (Input.InterCode.isEmpty() || Amount <= 0)
        return 0;
    const QString dir = bcEntrustDirection->GetValue();
    if (dir == u"5" || dir == u"6") {
        TMemStoreRef<IStockType> types("StockType");
        const RStocktype* t = types.get() ? types->GetStockType(Input.MarketNo, Input.StockType) : nullptr;
        if (!t || Text(t->Kind) != u"2") {
            ShowMessage(QStringLiteral("系统的证券类型维护出错，请与管理员联系！"));
            return 0;
        }
        return double(Amount) * t->FaceValue;
    }
    if (dir == u"A" || dir == u"T" || dir == u"U" || dir == u"R" || dir == u"S")
        return 0;
    if (dir == u"B" || Input.AssetClass == u"3") {
        const double base = Price * double(Amount);
        return bondInterestFlag_ == u"1" && dir != u"B" ? base + double(Amount) * Input.BondInterest : base;
    }
    if (FloatEqual(Price, 0))
        return double(Amount) * GetDefaultPrice(true);
    return Price * double(Amount);
}

double TSingleEntrust::GetDefaultPrice(bool IgnorePriceType)
{
    if (inShow_ || Input.InterCode.isEmpty())
        return 0;
    if (quoteFree_) {
        try {
            return FetchQuotePrice(Input.MarketNo, Input.ReportCode);
        } catch (const std::exception&) {
            return 0;
        }
    }
    // One reply per security: the quote library is asked again only for the next security.
    if (!replyOk_ || priceReplyCode_ != Input.InterCode) {
        replyLast_ = replyBuy_ = replySell_ = 0;
        try {
            replyOk_ = FetchTrendQuote(Input.MarketNo, Input.ReportCode, replyLast_, replyBuy_, replySell_) == 0;
        } catch (const std::exception&) {
            replyOk_ = false;
        }
        priceReplyCode_ = Input.InterCode;
        if (!replyOk_)
            replyLast_ = replyBuy_ = replySell_ = closePrice_;
    }
    const int source = IsBuyingDirection(Input.MarketNo, bcEntrustDirection->GetValue()) ? buyPriceSource_
                                                                                         : sellPriceSource_;
    if (source == 0 && !IgnorePriceType && Input.MarketNo == u"H" && bcPriceType->GetValue() == u"1")
        return 0;
    switch (source) {
    case 0:
        return replyLast_;
    case 1:
        return replyBuy_;
    case 2:
        return replySell_;
    default:
        return 0;
    }
}

void TSingleEntrust::ApplyDefaultPrice()
{
    if (Input.MarketNo == u"H" && bcPriceType->GetValue() == u"1") {
        edtPrice->SetReadOnly(true);
        edtPrice->SetAsFloat(0);
        return;
    }
    edtPrice->SetReadOnly(!priceEditable_);
    udPrice->setEnabled(priceEditable_);
    const double p = GetDefaultPrice(false);
    edtPrice->SetAsFloat(p);
    savedPrice_ = p;
}

void TSingleEntrust::RefreshAvailable()
{
    const QString dir = bcEntrustDirection->GetValue();
    if (bcAsset->GetValue().isEmpty() || dir.isEmpty() || Input.EntrustDirection.isEmpty() || Input.InterCode.isEmpty() ||
        Input.CombiId == 0 || Input.AssetId <= 0 || (HolderId.isEmpty() && SeatNo.isEmpty())) {
        edtAvailable->SetValue(QStringLiteral("0"));
        SetQuoteRow(8, QString(), QStringLiteral("0"), kCaption);
        return;
    }
    QString balanceFlag, amountFlag;
    GetDealConfigFlags(dir, Input.MarketNo, Input.StockType, balanceFlag, amountFlag);
    const bool warn = ShownAndActive();
    CheckEnableAmountAndWarn(Input.CombiId, Input.InterCode, HolderId, SeatNo, dir, T0Amount, TnAmount, warn);
    const auto figure = [](double v) { return FormatFloatMask(v, u"#,##0"); };
    const auto other = [&](const QString& d, double& t0, double& tn) {
        CheckEnableAmountAndWarn(Input.CombiId, Input.InterCode, HolderId, SeatNo, d, t0, tn, false);
    };
    const double ownAmount = amountFlag == u"1" ? TnAmount : T0Amount;
    if (dir == u"T" || dir == u"U") {
        double t0 = 0, tn = 0;
        other(dir == u"T" ? QStringLiteral("U") : QStringLiteral("T"), t0, tn);
        const QString own = figure(ownAmount), theirs = figure(amountFlag == u"1" ? tn : t0);
        edtAvailable->SetCaption(dir == u"T" ? QStringLiteral("可质押数量") : QStringLiteral("可转回数量"));
        edtAvailable->SetValue(own);
        SetQuoteRow(5, QStringLiteral("可转回数量"), QString(), kCaption);
        SetQuoteRow(6, QString(), dir == u"T" ? theirs : own, kRed);
        SetQuoteRow(7, QStringLiteral("可质押数量"), QString(), kCaption);
        SetQuoteRow(8, QString(), dir == u"T" ? own : theirs, kCaption);
        return;
    }
    if (dir == u"5" || dir == u"6") {
        TMemStoreRef<IStockType> types("StockType");
        const RStocktype* t = types.get() ? types->GetStockType(Input.MarketNo, Input.StockType) : nullptr;
        SetQuoteRow(5, QStringLiteral("可买数量"), QString(), kCaption);
        SetQuoteRow(7, QStringLiteral("可卖数量"), QString(), kCaption);
        SetQuoteRow(8, QString(), figure(T0Amount), kCaption);
        if (!t || Text(t->Kind) != u"2") {
            ShowMessage(QStringLiteral("系统的证券类型维护出错，请与管理员联系！"));
            return;
        }
        const QString buyable = figure(singleticket::MaxBuyAmount(TnBalance, t->FaceValue, Input.TradeUnit, Input.BuyUnit));
        SetQuoteRow(6, QString(), buyable, kRed);
        edtAvailable->SetCaption(dir == u"5" ? QStringLiteral("可卖数量") : QStringLiteral("可买数量"));
        edtAvailable->SetValue(dir == u"5" ? figure(T0Amount) : buyable);
        return;
    }
    double price = 0;
    if (!PriceForAvailable(price))
        return;
    SetQuoteRow(5, QStringLiteral("可买数量"), QString(), kCaption);
    SetQuoteRow(7, QStringLiteral("可卖数量"), QString(), kCaption);
    if (IsBuyingDirection(Input.MarketNo, dir)) {
        const QString sell = FindFirstSellDirection(Input.MarketNo, bcEntrustDirection->Items());
        double t0 = 0, tn = 0;
        if (!sell.isEmpty())
            other(sell, t0, tn);
        const bool byTn = balanceFlag == u"1";
        const double value = singleticket::MaxBuyAmount(byTn ? TnBalance : T0Balance, price, Input.TradeUnit, Input.BuyUnit);
        edtAvailable->SetCaption(QStringLiteral("可买数量"));
        edtAvailable->SetValue(figure(value));
        SetQuoteRow(6, QString(), figure(value), kRed);
        SetQuoteRow(8, QString(), figure(byTn ? t0 : tn), kCaption);
    } else {
        edtAvailable->SetCaption(QStringLiteral("可卖数量"));
        edtAvailable->SetValue(figure(ownAmount));
        const double cash = !sellCashByAmountFlag_ || amountFlag == u"1" ? TnBalance : T0Balance;
        SetQuoteRow(6, QString(), figure(singleticket::MaxBuyAmount(cash, price, Input.TradeUnit, Input.BuyUnit)), kRed);
        SetQuoteRow(8, QString(), figure(ownAmount), kCaption);
    }
}

bool TSingleEntrust::PriceForAvailable(double& Price)
{
    Price = priceEditable_ ? TypedPrice() : 0;
    if (!priceEditable_) {
        try {
            Price = trend_ ? FetchQuotePrice(Input.MarketNo, Input.ReportCode) : 0;
        } catch (const std::exception&) {
            Price = 0;
        }
        if (Price <= 0 && trend_)
            Price = closePrice_;
    }
    const QString dir = bcEntrustDirection->GetValue();
    const bool interestBond = Input.AssetClass == u"3" && bondInterestFlag_ == u"1";
    if (FloatEqual(TypedPrice(), 0) && priceEditable_ && (!interestBond || (dir != u"A" && dir != u"B")))
        return false;
    if (interestBond)
        Price += Input.BondInterest;
    return true;
}

// ---- confirm, risk and send ---------------------------------------------------------------

bool TSingleEntrust::CheckInstructionMatch()
{
    if (loadingInstr_)
        return true;
    const auto done = [this](bool answer) {
        lblfreeentrust->setText(ExecutingInstr ? QStringLiteral("执行指令") : QStringLiteral("自由委托"));
        return answer;
    };
    if (tradeMode_ == 2)
        return done(true);
    const RMainInstrData& r = *instrRecord_;
    if (r.L_FUND_ID != bcAccount->GetAsInteger() || r.L_ASSET_ID != bcAsset->GetAsInteger() ||
        r.VC_INTER_CODE != Input.InterCode || r.C_ENTRUST_DIRECTION != bcEntrustDirection->GetValue()) {
        ExecutingInstr = false;
        InstrCheckMsg.clear();
        return done(false);
    }
    const QString dir = bcEntrustDirection->GetValue();
    QString buy, sell;
    {
        TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
        if (const REntrustDirection* d = dirs.get() ? dirs->GetDirection(Input.MarketNo, dir) : nullptr) {
            buy = Text(d->BuyFlag);
            sell = Text(d->SellFlag);
        }
    }
    const auto refuse = [&](const QString& m, TBcWinControl* focus) {
        ExecutingInstr = false;
        InstrCheckMsg = m;
        if (ShownAndActive())
            focus->setFocus();
        return done(false);
    };
    const double price = TypedPrice();
    if (r.C_PRICE_TYPE == u"1") {
        bool marketPrice = false;
        {
            TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
            const REntrustPriceType* t = details.get() ? details->GetPriceType(Input.MarketNo, dir, bcPriceType->GetValue())
                                                       : nullptr;
            marketPrice = t && Text(t->MarketFlag) == u"1";
        }
        if (marketPrice)
            return refuse(QStringLiteral("指令的价格类型为限价，指令委托的价格类型也必须为限价。"), bcPriceType);
        if (buy == u"1") {
            if (dir == u"6" && FloatLess(price, r.EN_PRICE1))
                return refuse(QStringLiteral("委托价小于指令价，请确认!"), edtPrice);
            if (dir != u"6" && FloatGreater(price, r.EN_PRICE1))
                return refuse(QStringLiteral("委托的买入价大于指令价，请确认!"), edtPrice);
        } else if (sell == u"1") {
            if (dir == u"5" && FloatGreater(price, r.EN_PRICE1))
                return refuse(QStringLiteral("委托价大于指令价，请确认!"), edtPrice);
            if (dir != u"5" && FloatLess(price, r.EN_PRICE1))
                return refuse(QStringLiteral("委托的卖出价小于指令价，请确认!"), edtPrice);
        }
    }
    if ((buy == u"1" || buy == u"2") && double(TypedAmount()) > r.L_AMOUNT - r.L_ENTRUST_AMOUNT)
        return refuse(QStringLiteral("委托数量大于指令数量，请确认!"), edtAmount);
    ExecutingInstr = instrMode_ != 2;
    return done(true);
}

void TSingleEntrust::btnYesClick()
{
    if (Sending)
        return;
    if (bcEntrustDirection->GetValue().isEmpty()) {
        ShowInfoBox(QStringLiteral("委托方向值为空,请重新选择。"));
        return;
    }
    if (TypedAmount() < 1) {
        ShowInfoBox(QStringLiteral("委托数量必须大于零,请重新填写。"));
        return;
    }
    if (bcPriceType->GetValue().isEmpty()) {
        ShowInfoBox(QStringLiteral("委托价格类型值为空,请重新选择。"));
        return;
    }
    if (GetNextdayEntrConfirm() && IsMarketDayOver(Input.MarketNo, bcAccount->GetAsInteger()) &&
        !ShowYesNoBox(2, QStringLiteral("当前时间已闭市，是否下达隔夜委托？")))
        return;
    if (!CheckTraderRights())
        return;
    const int check = GetCompanyFlag() == u"1" ? 1 : 0;
    Input.CheckCash = Input.CheckSecurity = check;
    const double available = StrToFloatNoComma(edtAvailable->GetValue());
    if (check == 1 && FloatGreater(double(TypedAmount()), available)) {
        ShowMessage(QStringLiteral("委托数量大于") + edtAvailable->Caption() + QLatin1Char('[') +
                    FormatFloatMask(available, u"#,##0") + QStringLiteral("]。"));
        edtAmount->SetFocus();
        return;
    }
    if (tradeMode_ == 1 && !ExecutingInstr && !CheckInstructionMatch()) {
        if (InstrCheckMsg.isEmpty())
            InstrCheckMsg = QStringLiteral("指令委托中，请根据指令来下达委托.");
        ShowMessage(InstrCheckMsg);
        return;
    }
    if (QStringLiteral("12").contains(Input.MarketNo) && !Input.MarketNo.isEmpty() &&
        GetSplitOrderCount(Input.MarketNo, Input.StockType, bcEntrustDirection->GetValue(), double(TypedAmount())) > 100) {
        ShowMessageBox(QStringLiteral("经拆单之后的委托总笔数不能超过[%1]。").arg(100));
        return;
    }
    if (judgeRisk_) {
        const int r = RunRiskTrialBeforeSend();
        if (r == 1)
            return;
        if (r == -1 && !ShowYesNoBox(2, QStringLiteral("风控调用失败，是否继续？")))
            return;
    }
    SendGuarded([this] {
        if (SendSingleEntrust()) {
            ResetTicket(2);
            if (tradeMode_ == 1)
                if (auto* pane = dynamic_cast<TfrmMainInstrQuery*>(instrPane_))
                    FocusInstrQueryGrid(pane);
        } else {
            FocusFirstInput();
        }
    });
}

void TSingleEntrust::SendGuarded(const std::function<void()>& Send)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    btnYes->setEnabled(false);
    Sending = true;
    struct TRestore {
        TSingleEntrust* t;
        ~TRestore()
        {
            t->Sending = false;
            t->btnYes->setEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    } restore{this};
    try {
        Send();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()));
    }
}

bool TSingleEntrust::SendSingleEntrust()
{
    const QString dir = bcEntrustDirection->GetValue(), priceType = bcPriceType->GetValue();
    const qint64 amount = TypedAmount();
    if (dir.isEmpty() || priceType.isEmpty() || amount <= 0)
        return false;
    double price = 0;
    QString message;
    // The trade currency's price factor; the reference cache keeps prices in it already.
    if (!singleticket::PriceInTradeCurrency(priceEditable_ ? TypedPrice() : 0, 1.0, Input.TradeCurrencyNo, price, message)) {
        ShowMessageBox(message);
        return false;
    }
    auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
    QString op;
    GetOperatorNo(op);
    e->l_operator_no = op.trimmed().toInt();
    e->l_fund_id = Input.FundId;
    e->l_asset_id = Input.AssetId;
    e->l_basecombi_id = Input.CombiId;
    e->c_market_no = Input.MarketNo.left(1);
    e->vc_report_code = Input.ReportCode;
    e->vc_report_seat = SeatNo;
    e->vc_stockholder_id = HolderId;
    e->c_entrust_direction = dir;
    e->l_entrust_amount = int(amount);
    e->en_entrust_price = price;
    e->c_price_type = priceType;
    e->c_invest_type = QStringLiteral("1");
    e->c_fair_flag = e->c_append_entrust = e->vc_confirm_no = QStringLiteral("0");
    e->vc_broker_no = BrokerNo;
    e->vc_channel_no = ChannelNo;
    if (IsMarketDayOver(Input.MarketNo, Input.FundId)) {
        e->l_market_valid_date = OffsetTradeDate(GetServerDateNum(), 1, Input.MarketNo, 1);
        e->c_nextday_trade = QStringLiteral("1");
    } else {
        e->c_nextday_trade = QStringLiteral("0");
    }
    e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = e->iOverInstProcess = 1;
    e->judgecashavailable = Input.CheckCash;
    e->judgesecravailable = Input.CheckSecurity;
    e->en_balance = StrToFloatNoComma(edtBalance->GetValue());
    e->c_busin_class = e->c_last_record = e->c_dma = QStringLiteral("1");
    e->vc_remark = bcdtRemark->isVisible() ? bcdtRemark->GetValue() : QString();
    GetTimeInForce(priceType, e->c_market_no, e->vc_valid_type);
    if (ExecutingInstr) {
        e->l_daily_instruction_no = instrRecord_->L_DAILY_INSTRUCTION_NO;
        e->l_index_daily_modify = instrRecord_->L_INDEX_DAILY_MODIFY;
        e->c_launch_flag = QStringLiteral("H");
    } else {
        e->c_launch_flag = QStringLiteral("1");
    }
    if (!LaunchFlag.isEmpty())
        e->c_launch_flag = LaunchFlag;
    const int r = SendEntrusts({e.get()}, secConfirm_, resConfirm_, &PushInstrDataToQueryPanes, &PushEntrustDataToQueryPanes,
                               true, bcAccount->isVisible(), bcAsset->isVisible());
    return r == 0;
}

void TSingleEntrust::FillRiskRecord(IN_RISK& risk) const
{
    risk.l_fund_id = Input.FundId;
    risk.l_asset_id = Input.AssetId;
    risk.l_basecombi_id = Input.CombiId;
    risk.vc_inter_code = Input.InterCode;
    risk.c_entrust_direction = Input.EntrustDirection;
    risk.l_amount = double(TypedAmount());
    risk.en_price = TypedPrice();
    risk.en_balance = risk.l_amount * risk.en_price;
    risk.en_interest = Input.BondInterest;
    QString op, company;
    GetOperatorNo(op);
    GetCompanyNo(company);
    risk.l_operator_no = op.trimmed().toInt();
    risk.l_company_no = company.trimmed().toInt();
    risk.l_currency_date = risk.l_backcurrency_date = GetServerDateNum();
    risk.c_busin_class = risk.c_risk_type = risk.c_launch_flag = QStringLiteral("1");
    risk.c_preinstruction_flag = risk.c_businflag = risk.c_risk_influence_flag = risk.vc_other_inter_code = QStringLiteral(
        "0");
    risk.vc_stockholder_id = QStringLiteral(" ");
}

int TSingleEntrust::RunRiskTrialBeforeSend()
{
    try {
        Input.CheckCash = Input.CheckSecurity = GetCompanyFlag() == u"1" ? 1 : 0;
        const double available = StrToFloatNoComma(edtAvailable->GetValue());
        if (Input.CheckCash == 1 && FloatGreater(double(TypedAmount()), available))
            return 0;
        if (tradeMode_ == 1 && !ExecutingInstr && !CheckInstructionMatch())
            return 0;
        if (GetSplitOrderCount(Input.MarketNo, Input.StockType, bcEntrustDirection->GetValue(), double(TypedAmount())) > 100)
            return 0;
        if (TypedAmount() <= 0)
            return 0;
        IN_RISK risk;
        FillRiskRecord(risk);
        return CallRiskTrial(&risk, 1, 0);
    } catch (const std::exception& e) {
        ShowInfoBox(QString::fromUtf8(e.what()));
        return 0;
    }
}

void TSingleEntrust::btnRiskClick()
{
    Input.CheckCash = Input.CheckSecurity = GetCompanyFlag() == u"1" ? 1 : 0;
    const double available = StrToFloatNoComma(edtAvailable->GetValue());
    if (Input.CheckCash == 1 && FloatGreater(double(TypedAmount()), available)) {
        ShowMessage(QStringLiteral("委托数量大于") + edtAvailable->Caption() + QLatin1Char('[') +
                    FormatFloatMask(available, u"#,##0") + QStringLiteral("]，不能试算风险。"));
        edtAmount->SetFocus();
        return;
    }
    if (tradeMode_ == 1 && !ExecutingInstr && !CheckInstructionMatch()) {
        ShowMessage(InstrCheckMsg.isEmpty() ? QStringLiteral("指令委托中，请根据指令来下达委托.") : InstrCheckMsg);
        return;
    }
    if (GetSplitOrderCount(Input.MarketNo, Input.StockType, bcEntrustDirection->GetValue(), double(TypedAmount())) > 100) {
        ShowMessageBox(QStringLiteral("经拆单之后的委托总笔数不能超过[%1]。").arg(100));
        return;
    }
    if (TypedAmount() <= 0)
        return;
    IN_RISK risk;
    FillRiskRecord(risk);
    if (CallRiskTrial(&risk, 1, 1) == 0)
        ShowInfoBox(QStringLiteral("试算风控通过，可以进行委托"));
}

void TSingleEntrust::ResetTicket(int Mode)
{
    const bool securityCleared = bcStockCode->isEnabled();
    if (securityCleared || bcEntrustDirection->isEnabled() || bcPriceType->isEnabled()) {
        if (bcAccount->isVisible() && bcAccount->isEnabled()) {
            bcAccount->ResetValidation();
            ValidFlags.AccountValid = false;
        }
        if (bcAsset->isVisible() && bcAsset->isEnabled()) {
            bcAsset->ResetValidation();
            ValidFlags.AssetValid = false;
        }
        if (securityCleared) {
            bcStockCode->Clear();
            ValidFlags.StockCodeValid = false;
            Input.InterCode.clear();
        }
        if (bcEntrustDirection->isEnabled()) {
            bcEntrustDirection->ClearItems();
            bcEntrustDirection->ResetValidation();
            ValidFlags.DirectionValid = false;
            Input.EntrustDirection.clear();
        }
        if (bcPriceType->isEnabled() || btnLockPriceType->text() == kLock) {
            bcPriceType->ClearItems();
            bcPriceType->setEnabled(true);
            bcPriceType->ResetValidation();
            ValidFlags.PriceTypeValid = false;
        }
    }
    if (securityCleared && clearQuoteOnReset_ && trend_) {
        trend_->ClearQuote();
        shownCode_.clear();
    }
    for (TBcEdit* e : {edtPrice, edtAmount, edtAvailable, edtBalance})
        e->ClearValue(true);
    edtPrice->SetReadOnly(false);
    ExecutingInstr = false;
    priceValid_ = amountValid_ = false;
    if (securityCleared && Mode == 0)
        bondInterestFlag_.clear();
    ResetQuoteRows(securityCleared, Mode);
    FocusFirstInput();
}

// ---- locks --------------------------------------------------------------------------------

void TSingleEntrust::btnLockAccountClick()
{
    if (!AccountFirst() && Input.InterCode.isEmpty() && !ForceValidateStock())
        return;
    ToggleAccountLock();
}

void TSingleEntrust::btnLockAssetClick()
{
    ToggleUnitLock();
}

void TSingleEntrust::btnLockStockCodeClick()
{
    ToggleLock(bcStockCode, btnLockStockCode);
    if (Locker.LockStockCode)
        FocusFirstInput();
}

void TSingleEntrust::btnLockEntrustDirClick()
{
    if (Input.InterCode.isEmpty() && !ForceValidateStock())
        return;
    ToggleLock(bcEntrustDirection, btnLockEntrustDir);
    if (Locker.LockDirection)
        FocusFirstInput();
}

void TSingleEntrust::btnLockPriceTypeClick()
{
    ToggleLock(bcPriceType, btnLockPriceType);
    if (Locker.LockPriceType)
        edtPrice->SetFocus();
}

void TSingleEntrust::LoadLockConfig()
{
    const QString file = LockConfigFileName();
    if (!QFileInfo::exists(file))
        return;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(section_);
    const auto locked = [&ini](const QPushButton* b) { return ini.value(b->objectName()).toString() == u"1"; };
    const auto value = [&ini](const QWidget* w) { return ini.value(w->objectName()).toString(); };
    const auto relock = [this](QWidget* picker, QPushButton* button) {
        if (button->text() == kLock)
            ToggleLock(picker, button);
    };
    const auto restorePicker = [&](TBaseControl* picker, QPushButton* button, bool& force) {
        picker->SetValue(value(picker));
        if (picker->ItemIndex() < 0 || !ForceValidate(picker, force))
            return false;
        relock(picker, button);
        return true;
    };
    const auto restoreSecurity = [&] {
        const QString code = value(bcStockCode);
        {
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            if (code.isEmpty() || !stocks.get() || !stocks->GetStock(code))
                return false;
        }
        bcStockCode->SetInterCode(code);
        if (!ForceValidateStock()) {
            bcStockCode->Clear();
            return false;
        }
        relock(bcStockCode, btnLockStockCode);
        return true;
    };
    bool direction = false;
    if (AccountFirst()) {
        if (locked(btnLockAccount) && bcAccount->isVisible() &&
            !restorePicker(bcAccount, btnLockAccount, ForceFlags.AccountValid))
            return;
        if (!bcAccount->GetValue().isEmpty() && locked(btnLockAsset) && bcAsset->isVisible()) {
            bcAccountChange();
            if (!restorePicker(bcAsset, btnLockAsset, ForceFlags.AssetValid))
                return;
        }
        if (locked(btnLockStockCode) && !restoreSecurity())
            return;
        if (locked(btnLockEntrustDir) && Locker.LockStockCode) {
            if (!restorePicker(bcEntrustDirection, btnLockEntrustDir, ForceFlags.DirectionValid))
                return;
            direction = true;
        }
    } else {
        if (locked(btnLockStockCode) && !restoreSecurity())
            return;
        if (locked(btnLockEntrustDir) && Locker.LockStockCode) {
            if (!restorePicker(bcEntrustDirection, btnLockEntrustDir, ForceFlags.DirectionValid))
                return;
            direction = true;
        }
        if (locked(btnLockAccount) && bcAccount->isVisible() &&
            !restorePicker(bcAccount, btnLockAccount, ForceFlags.AccountValid))
            return;
        if (!bcAccount->GetValue().isEmpty() && locked(btnLockAsset) && bcAsset->isVisible()) {
            bcAccountChange();
            if (!restorePicker(bcAsset, btnLockAsset, ForceFlags.AssetValid))
                return;
        }
    }
    if (direction && locked(btnLockPriceType))
        restorePicker(bcPriceType, btnLockPriceType, ForceFlags.PriceTypeValid);
}

// ---- keys, steppers and quick amounts -------------------------------------------------------

bool TSingleEntrust::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (watched == edtPrice->ValueEdit() || watched == edtAmount->ValueEdit())) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool pad = k->modifiers() & Qt::KeypadModifier;
        const int key = k->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
            (pad && (key == Qt::Key_Plus || key == Qt::Key_Minus || key == Qt::Key_Slash))) {
            try {
                (watched == edtPrice->ValueEdit()) ? PriceKey(key) : AmountKey(key);
            } catch (const std::exception& ex) {
                ShowMessageBox(QString::fromUtf8(ex.what()));
            }
            return true;
        }
    }
    if (e->type() == QEvent::FocusIn && watched == PanelTop)
        RefreshOnEnter();
    if (e->type() == QEvent::Enter) {
        if (watched == btnAllAmount || watched == btnAmount2 || watched == btnAmount3) {
            for (QPushButton* b : {btnAllAmount, btnAmount2, btnAmount3})
                b->show();
        } else if (watched == PanelTop) {
            btnAmount2->hide();
            btnAmount3->hide();
        }
    }
    return TfrmBaseDock::eventFilter(watched, e);
}

// Level n of the panel's book: the bids for a buy, the asks otherwise; 1-5, 1-10 in "H"
// (where the panel holds five a side, so 6-10 find nothing).
bool TSingleEntrust::BookLevel(int N, trendform::TBookLevel& Level) const
{
    if (N < 1 || N > (Input.MarketNo == u"H" ? 10 : 5))
        return false;
    const bool buying = IsBuyingDirection(Input.MarketNo, bcEntrustDirection->GetValue());
    return trend_->GetBookLevel(buying ? N : -N, Level) == 0;
}

void TSingleEntrust::PriceKey(int Key)
{
    if (Key == Qt::Key_Plus || Key == Qt::Key_PageUp || Key == Qt::Key_Minus || Key == Qt::Key_PageDown) {
        const double step = (Key == Qt::Key_Plus || Key == Qt::Key_PageUp) ? Input.PriceTick : -Input.PriceTick;
        edtPrice->SetAsFloat(std::max(0.0, TypedPrice() + step));
        edtPrice->ResetValidation();
        edtPrice->SetFocus();
        return;
    }
    if (Key != Qt::Key_Slash || !trend_)
        return;
    trendform::TBookLevel level;
    if (BookLevel(int(TypedPrice()), level))
        edtPrice->SetAsFloat(level.Price);
}

void TSingleEntrust::AmountKey(int Key)
{
    if (Key == Qt::Key_Plus || Key == Qt::Key_PageUp || Key == Qt::Key_Minus || Key == Qt::Key_PageDown) {
        if (Input.InterCode.isEmpty()) {
            ShowMessageBox(QStringLiteral("请输入证券代码。"));
            return;
        }
        const bool up = Key == Qt::Key_Plus || Key == Qt::Key_PageUp;
        const double next = double(TypedAmount()) + (up ? Input.BuyUnit : -Input.BuyUnit);
        const double available = StrToFloatNoComma(edtAvailable->GetValue());
        edtAmount->SetAsInt64(qint64(
            std::max(0.0, RoundToTradeUnit(Input.InterCode, Input.EntrustDirection, std::max(0.0, next), available))));
        return;
    }
    if (Key != Qt::Key_Slash || !trend_)
        return;
    trendform::TBookLevel level;
    if (BookLevel(int(TypedAmount()), level))
        edtAmount->SetAsInt64(level.Volume);
}

void TSingleEntrust::QuickAmountClick(int Divisor)
{
    double base = tradeMode_ == 1 && ExecutingInstr ? std::trunc(instrRecord_->L_AMOUNT - instrRecord_->L_ENTRUST_AMOUNT)
                                                    : StrToFloatNoComma(edtAvailable->GetValue());
    qint64 v = qint64(base) / Divisor;
    v = std::clamp<qint64>(v, 0, 1000000000);
    const double available = StrToFloatNoComma(edtAvailable->GetValue());
    edtAmount->SetAsInt64(qint64(RoundToTradeUnit(Input.InterCode, Input.EntrustDirection, double(v), available)));
    edtAmount->SetFocus();
}

// ---- pane links and the quote panel ---------------------------------------------------------

TTicketEntries TSingleEntrust::SharedEntries() const
{
    TTicketEntries e;
    e.InterCode = bcStockCode->GetInterCode();
    e.SecurityValid = ValidFlags.StockCodeValid;
    e.Direction = bcEntrustDirection->GetValue();
    e.DirectionValid = ValidFlags.DirectionValid;
    e.Account = bcAccount->GetAsInteger();
    e.AccountValid = ValidFlags.AccountValid;
    e.Unit = bcAsset->GetAsInteger();
    e.UnitValid = ValidFlags.AssetValid;
    return e;
}

// In this ticket's input order, while it has no security yet; a value missing or unchecked on
// the other ticket, or refused here, ends the copy.
void TSingleEntrust::TakeSharedEntries(const TTicketEntries& Source, bool FromSingle)
{
    if (!Input.InterCode.isEmpty() || ValidFlags.StockCodeValid || ShowCount <= 0)
        return;
    const auto security = [&] {
        if (Source.InterCode.isEmpty() || !Source.SecurityValid)
            return false;
        bcStockCode->SetInterCode(Source.InterCode);
        bcStockCode->ResetValidation();
        return bcStockCode->Validate();
    };
    const auto direction = [&](bool check) {
        if (Source.Direction.isEmpty() || !Source.DirectionValid)
            return false;
        bcEntrustDirection->SetValue(Source.Direction);
        if (!check)
            return true;
        bcEntrustDirection->ResetValidation();
        return bcEntrustDirection->Validate();
    };
    const auto pick = [](TBaseControl* picker, int value, bool valid) {
        if (value == 0 || !valid)
            return false;
        picker->SetAsInteger(value);
        picker->ResetValidation();
        return picker->Validate();
    };
    const auto account = [&] { return pick(bcAccount, Source.Account, Source.AccountValid); };
    const auto unit = [&] { return pick(bcAsset, Source.Unit, Source.UnitValid); };
    if (!AccountFirst()) {
        static_cast<void>(security() && direction(true) && account() && unit());
    } else if (FromSingle ? Source.SecurityValid && !Source.InterCode.isEmpty() && Source.AccountValid && Source.Account != 0
                          : Source.AccountValid && Source.Account > 0) {
        // From the single ticket the direction comes without a check of its own.
        static_cast<void>(account() && unit() && security() && direction(!FromSingle));
    }
    if (ValidFlags.StockCodeValid && !Input.InterCode.isEmpty())
        ShowSecurityQuote();
}

void TSingleEntrust::SetRealDealPane(TDeskPane* pane)
{
    dealPane_ = pane;
    if (pane)
        pane->SetSecurityDblClick([this](QObject* s, const QString& code) { EntrustRowSelected(s, code); });
}

void TSingleEntrust::DrawTradePoints(const QString& InterCode, const QString& Market)
{
    ShowDayTradePoints(trend_, InterCode, Market);
}

void TSingleEntrust::ShowSecurityQuote()
{
    if (quoteFree_ || !trend_ || Input.MarketNo.isEmpty() || Input.InterCode.isEmpty() || shownCode_ == Input.InterCode)
        return;
    if (!ResetChart())
        return;  // no quote library: the ticket works without the chart
    trend_->OnPriceClick = [this](QLabel* l) { QuotePriceClicked(l); };
    trend_->OnVolumeClick = [this](QLabel* l) { QuoteVolumeClicked(l); };
    DrawTradePoints(Input.InterCode, bcStockCode->MarketNo());
    shownCode_ = Input.InterCode;
}

void TSingleEntrust::QuotePriceClicked(QLabel* Label)
{
    if (Label && !Label->text().contains(QLatin1Char('-')) && !Input.InterCode.isEmpty()) {
        edtPrice->SetFocus();
        edtPrice->SetValue(Label->text());
    }
}

void TSingleEntrust::QuoteVolumeClicked(QLabel* Label)
{
    bool ok = false;
    const qint64 n = Label ? QString(Label->text()).remove(QLatin1Char(',')).toLongLong(&ok) : 0;
    if (ok && !Input.InterCode.isEmpty()) {
        edtAmount->SetFocus();
        edtAmount->SetAsInt64(n * HandSize());
    }
}

int TSingleEntrust::HandSize() const
{
    // The quote library gives no hand size: the security's own amount per hand stands in.
    return handSize_ > 1 ? handSize_ : std::max(1, Input.BuyUnit);
}

void TSingleEntrust::FillTicketFrom(int AssetId, const QString& InterCode, const QString& Direction)
{
    int fund = 0;
    {
        TMemStoreRef<IAsset> assets("Asset");
        if (const RAsset* a = assets.get() ? assets->GetAsset(AssetId) : nullptr)
            fund = a->FundId;
    }
    QString market;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        if (const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr)
            market = Text(s->Market);
    }
    if (AccountFirst()) {
        bcAccount->SetAsInteger(fund);
        bcAccountChange();
        if (!ForceValidate(bcAccount, ForceFlags.AccountValid))
            return;
        bcAsset->SetAsInteger(AssetId);
        if (!ForceValidate(bcAsset, ForceFlags.AssetValid))
            return;
        if (!bcStockCode->MarketLimit().isEmpty() && !bcStockCode->MarketLimit().contains(market)) {
            ShowMessage(QStringLiteral("账户[") + bcAccount->GetValue() + QStringLiteral("]无[") + MarketName(market) +
                        QStringLiteral("]权限."));
            return;
        }
        bcStockCode->SetInterCode(InterCode);
        if (!ForceValidateStock())
            return;
        bcEntrustDirection->ResetValidation();
        bcEntrustDirection->SetValue(Direction);
        if (!ForceValidate(bcEntrustDirection, ForceFlags.DirectionValid))
            return;
        ForceValidate(bcPriceType, ForceFlags.PriceTypeValid);
        return;
    }
    bcStockCode->SetInterCode(InterCode);
    if (!ForceValidateStock())
        return;
    bcEntrustDirection->SetValue(Direction);
    if (!ForceValidate(bcEntrustDirection, ForceFlags.DirectionValid))
        return;
    QString markets, name;
    {
        TMemStoreRef<IFundInfo> funds("FundInfo");
        if (const RFundinfo* f = funds.get() ? funds->GetFund(fund) : nullptr) {
            markets = Text(f->Markets);
            name = Text(f->FundName);
        }
    }
    if (!markets.contains(bcAccount->MarketLimit)) {
        bcAccount->SetItemIndex(-1);
        bcAsset->SetItemIndex(-1);
        ShowMessage(QStringLiteral("账户[") + name + QStringLiteral("]无[") + MarketName(market) +
                    QStringLiteral("]权限。"));
        return;
    }
    bcAccount->SetAsInteger(fund);
    bcAccountChange();
    if (!ForceValidate(bcAccount, ForceFlags.AccountValid))
        return;
    bcAsset->SetAsInteger(AssetId);
    if (ForceValidate(bcAsset, ForceFlags.AssetValid))
        ForceValidate(bcPriceType, ForceFlags.PriceTypeValid);
}

void TSingleEntrust::TakeInstructionLine(RMainInstrData& Record, const std::function<void()>& Finish)
{
    if (!isVisible() || !isEnabled())
        return;
    *instrRecord_ = Record;
    ExecutingInstr = true;
    TFlagGuard loading(loadingInstr_);
    FillTicketFrom(Record.L_ASSET_ID, Record.VC_INTER_CODE, Record.C_ENTRUST_DIRECTION);
    if (ValidFlags.PriceTypeValid)
        Finish();
}

void TSingleEntrust::InstructionSelected(QObject*, RMainInstrData& record)
{
    TakeInstructionLine(record, [this, &record] {
        edtPrice->SetAsFloat(record.EN_PRICE1 > 0 ? record.EN_PRICE1 : GetDefaultPrice(true));
        edtPrice->ResetValidation();
        if (edtPrice->Validate()) {
            edtAmount->SetAsInt64(qint64(record.L_AMOUNT - record.L_ENTRUST_AMOUNT));
            (focusPriceOnInstr_ ? edtPrice : edtAmount)->SetFocus();
            lblfreeentrust->setText(QStringLiteral("执行指令"));
        }
    });
}

void TSingleEntrust::TakeOverPosition(QObject*, int assetId, const QString& interCode)
{
    // Queued: the double click's own events finish first, and a ticket closed meanwhile is
    // not filled.
    QPointer<TSingleEntrust> self(this);
    QTimer::singleShot(0, this, [self, assetId, interCode] {
        if (!self || !self->isVisible() || !self->isEnabled())
            return;
        TFlagGuard click(self->positionClick_);
        QString cls;
        {
            TMemStoreRef<IStockInfo> stocks("StockInfo");
            if (const RStockinfo* s = stocks.get() ? stocks->GetStock(interCode) : nullptr)
                cls = Text(s->AssetClass);
        }
        try {
            self->FillTicketFrom(assetId, interCode, cls == u"3" ? QStringLiteral("4") : QStringLiteral("2"));
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()));
        }
    });
}

void TSingleEntrust::EntrustRowSelected(QObject*, const QString& interCode)
{
    if (!trend_ || interCode.isEmpty())
        return;
    // The clicked security's own figures: the ticket's entries, limits and ratios stay its own.
    QString market, code, name, stop, assetClass, stockType;
    double tick = 0, upLimit = 0, downLimit = 0, upRatio = 0, downRatio = 0;
    int buyUnit = 0, sellUnit = 0;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(interCode) : nullptr;
        if (!s) {
            ShowMessage(QStringLiteral("证券代码不存在."));
            return;
        }
        market = Text(s->Market);
        code = Text(s->ReportCode);
        name = Text(s->Name);
        stop = Text(s->StopFlag);
        assetClass = Text(s->AssetClass);
        stockType = Text(s->StockType);
        upLimit = s->UpLimitPrice;
        downLimit = s->DownLimitPrice;
        upRatio = s->UpLimitCheck;
        downRatio = s->DownLimitCheck;
        buyUnit = s->BuyUnit;
        sellUnit = s->SellUnit;
        TMemStoreRef<IPriceInterval> ticks("Priceinterval");
        tick = ticks.get() ? ticks->GetPriceStep(market, stockType, s->PreClosePrice, 0) : 0;
    }
    if (stop == u"1" && trend_->Code() != code && !AskYesNo(QStringLiteral("该证券已停牌，要继续么？")))
        return;
    if (buyUnit < 1 || sellUnit < 1) {
        ShowMessage(TChainTexts().BadUnits.arg(buyUnit).arg(sellUnit));
        return;
    }
    if (trend_->Code() == code && trend_->Market() == market)
        return;
    try {
        trend_->ResSetTrend(market, code, name, QDateTime::currentDateTime(), QString::number(tick, 'g', 15));
    } catch (const std::exception&) {
        return;
    }
    trend_->OnPriceClick = [this](QLabel* l) { QuotePriceClicked(l); };
    trend_->OnVolumeClick = [this](QLabel* l) { QuoteVolumeClicked(l); };
    DrawTradePoints(interCode, market);
    shownCode_ = interCode;
    ShowLimitRows(market, assetClass, stockType, tick, upLimit, downLimit, upRatio, downRatio);
    // The ticket's available figures belong to its own security.
    ResetQuoteRows(false, 1);
    SetQuoteRow(9, QString(), QString(), kCaption);
    SetQuoteRow(10, QString(), QString(), kCaption);
}

void TSingleEntrust::RefreshOnEnter()
{
    if (Input.InterCode.isEmpty() || bcStockCode->GetStockCode().isEmpty())
        return;
    Input.FundId = bcAccount->GetAsInteger();
    Input.AssetId = bcAsset->GetAsInteger();
    LoadHolderAndSeat();
    if ((AccountFirst() || (Input.AssetId > 0 && Input.FundId > 0)) && Throttle.CanQueryNow(positionClick_)) {
        QueryBalance();
        RefreshAvailable();
    }
    if (trend_ && shownCode_ != Input.InterCode) {
        shownCode_.clear();
        ShowSecurityQuote();
    }
}

}  // namespace orders
