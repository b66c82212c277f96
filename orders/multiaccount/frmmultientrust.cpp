#include "orders/multiaccount/frmmultientrust.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "orders/combi/frmpreentrust.h"
#include "orders/desk/entryformbase.h"
#include "orders/multiaccount/frmmaintainstrategy.h"
#include "orders/multiaccount/frmmesfundinfo.h"
#include "orders/multiaccount/frmmespriceamount.h"
#include "orders/multiaccount/frmmultientgrid.h"
#include "orders/multiaccount/frmmultientrustmain.h"
#include "orders/multiaccount/frmparsetmultientrust.h"
#include "orders/queries/tradepoints.h"
#include "orders/realdeal/entrustviews.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrsupport.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSet>
#include <QTime>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace orders::multiaccount {

namespace {

// The risk trial's window message.
constexpr int kWmUser192 = riskmsg::MultiTrialDone;

const QString kLock = QStringLiteral("锁定");
const QString kUnlock = QStringLiteral("解锁");
const QString kLockSection = QStringLiteral("TfrmMultiEntrust");
const QString kDash = QStringLiteral("——");
const QColor kLightGreen(80, 255, 80);
constexpr int kLeftColumn = 12, kRightColumn = 274, kGap = 4;

template <typename F>
auto Guarded(F f)
{
    return [f](auto&&...) {
        try {
            f();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    };
}

template <typename F>
auto Validating(F f)
{
    return [f](auto*, bool& valid) {
        try {
            valid = f();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            valid = false;
        }
    };
}

// A strategy picker: its items are exactly the strategies its refresh hands it.
class TStrategyPicker : public TBaseControl {
public:
    using TBaseControl::TBaseControl;
    std::function<void(QStringList&)> Fill;

protected:
    void FillItems(QStringList& Items) override
    {
        if (Fill)
            Fill(Items);
    }
};

std::uint32_t Word(const unsigned char* p, int offset)
{
    std::uint32_t v = 0;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

float FloatWord(const unsigned char* p, int offset)
{
    float v = 0;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

bool IsTrue(const QString& Text, bool Default)
{
    const QString t = Text.trimmed().toLower();
    if (t == u"1" || t == u"true" || t == u"-1")
        return true;
    if (t == u"0" || t == u"false")
        return false;
    return Default;
}

}  // namespace

TfrmMultiEntrust::TfrmMultiEntrust(QWidget* Owner, TfrmEntrustViewRoot* EntrustView_, trendform::TFrmTrendForm* QuotePanel_)
    : TfrmBaseDock(Owner)
{
    setupUi();
    // FormCreate
    DirectionLockKept = true;
    LotSize = 1;
    LastQuotedCode.clear();
    autoPushQuote_ = std::make_unique<TAutoPushHQ>();
    autoPushQuoteEx_ = std::make_unique<TAutoPushHQEx>();
    GetOperatorNo(OperatorNo);
    GetCompanyNo(CompanyNo);
    // 2
    EntrustView = EntrustView_;
    QuotePanel = QuotePanel_;
    SetQuoteRow(1, QStringLiteral("涨停"), kDash, kLightGreen);
    SetQuoteRow(2, QStringLiteral("跌停"), kDash, kLightGreen);
    for (int r = 3; r <= 10; ++r)
        SetQuoteRow(r, QString(), QString(), kLightGreen);
    // 3
    DetailGrid = CreateMultiEntGrid(pnlGrid, this);
    DetailGrid->SetEntrustKind(EntrustKind);
    DetailGrid->OnAccountsChanged = [this](QObject*, double Total) { AccountsChangedAnswer(Total); };
    DetailGrid->OnSendDone = [this](int Code) { SendDone(Code); };
    DetailGrid->dbgEntrust->installEventFilter(this);
}

TfrmMultiEntrust::~TfrmMultiEntrust()
{
    QApplication::restoreOverrideCursor();
}

void TfrmMultiEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmMultiEntrust"));
    SetCaption(QStringLiteral("多账户交易"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    setFont(f);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlEntrust = new TPanel(Client());
    pnlEntrust->setObjectName(QStringLiteral("pnlEntrust"));
    outer->addWidget(pnlEntrust);
    auto* main = new QVBoxLayout(pnlEntrust);
    main->setContentsMargins(0, 0, 0, 0);
    pnlTop = new TPanel(pnlEntrust);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(145);
    pnlGrid = new TPanel(pnlEntrust);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    main->addWidget(pnlTop);
    main->addWidget(pnlGrid, 1);

    const auto lock = [this](QPushButton*& b, const char* name) {
        b = new QPushButton(kLock, pnlTop);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
        b->resize(36, 22);
    };
    const auto small = [this](QToolButton*& b, const char* name) {
        b = new QToolButton(pnlTop);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        b->resize(20, 22);
    };
    bcStockCode = entryform::CreateStockPicker(pnlTop);
    bcStockCode->resize(220, 22);
    lock(btnLockStockCode, "btnLockStockCode");
    bcEntrustDirection = new TBcEntrustDirection(pnlTop);
    bcEntrustDirection->setObjectName(QStringLiteral("bcEntrustDirection"));
    bcEntrustDirection->SetCaption(QStringLiteral("委托方向"));
    bcEntrustDirection->AllowEmpty = false;
    bcEntrustDirection->DefaultSelect = true;
    bcEntrustDirection->CustomValue()->SetExclude(QStringLiteral("z,p,q"));
    bcEntrustDirection->resize(220, 22);
    lock(btnLockEntrustDir, "btnLockEntrustDir");
    const auto strategy = [this](TBaseControl*& p, const char* name, const QString& caption,
                                 void (TfrmMultiEntrust::*fill)(QStringList&)) {
        auto* picker = new TStrategyPicker(pnlTop);
        picker->setObjectName(QString::fromLatin1(name));
        picker->SetCaption(caption);
        picker->AllowEmpty = false;
        picker->Fill = [this, fill](QStringList& items) { (this->*fill)(items); };
        picker->resize(200, 22);
        p = picker;
    };
    strategy(bcfundstr, "bcfundstr", QStringLiteral("账户策略"), &TfrmMultiEntrust::bcfundstrRefresh);
    small(SpeedButton1, "SpeedButton1");
    lock(btnLockFundstr, "btnLockFundstr");
    strategy(bctradestr, "bctradestr", QStringLiteral("交易策略"), &TfrmMultiEntrust::bctradestrRefresh);
    small(SpeedButton2, "SpeedButton2");
    lock(btnLockTradeStr, "btnLockTradeStr");
    const auto edit = [this](TBcEdit*& e, const char* name, const QString& caption, const QString& unit) {
        e = new TBcEdit(pnlTop);
        e->setObjectName(QString::fromLatin1(name));
        e->SetCaption(caption);
        e->SetUnitVisible(true);
        e->SetUnitCaption(unit);
        e->ValueEdit()->SetKind(TKwEditKind::keNumeric);
        e->ValueEdit()->CommaUsed = true;
        e->resize(200, 22);
    };
    edit(bcTradeInput, "bcTradeInput", QStringLiteral("委托总量"), QStringLiteral("股"));
    bcTradeInput->ValueEdit()->SetNumericPrec(0);
    bcTradeInput->ValueEdit()->SetMax(1000000000);
    bcTradeInput->SetValue(QStringLiteral("0"));
    edit(bcInputPrice, "bcInputPrice", QStringLiteral("限价价格"), QStringLiteral("元"));
    bcInputPrice->ValueEdit()->SetNumericPrec(2);
    bcInputPrice->hide();
    Label1 = new QLabel(QStringLiteral("0"), pnlTop);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->resize(120, 18);
    const auto button = [this](QPushButton*& b, const char* name, const QString& caption, int left) {
        b = new QPushButton(caption, pnlTop);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 112, 72, 24);
    };
    button(btnRiskCheck, "btnRiskCheck", QStringLiteral("试算风险"), 226);
    button(btnsavestrs, "btnsavestrs", QStringLiteral("策略保存"), 302);
    button(btnCalc, "btnCalc", QStringLiteral("计算"), 378);
    button(btnYes, "btnYes", QStringLiteral("确定"), 454);
    button(sbSetParam, "sbSetParam", QStringLiteral("参数定制"), 530);
    button(btnNo, "btnNo", QStringLiteral("重置"), 606);
    button(btnMstr, "btnMstr", QStringLiteral("策略维护"), 682);
    button(btnEntrPreView, "btnEntrPreView", QStringLiteral("委托预览"), 150);

    kwqryStr = new TKWQuery(this);
    kwqryFundStr = new TKWQuery(this);
    kwqryTradeStr = new TKWQuery(this);
    qryStrategySplit = new TKWQuery(this);
    for (TKWQuery* q : {kwqryStr, kwqryFundStr, kwqryTradeStr, qryStrategySplit})
        q->SetSyncReq(true);

    bcStockCode->OnValidate = Validating([this] { return bcStockCodeValidate(); });
    bcEntrustDirection->OnValidate = Validating([this] { return bcEntrustDirectionValidate(); });
    bcfundstr->OnChange = Guarded([this] { bcfundstrChange(); });
    bcfundstr->OnValidate = Validating([this] { return bcfundstrValidate(); });
    bctradestr->OnChange = Guarded([this] { bctradestrChange(); });
    bctradestr->OnValidate = Validating([this] { return bctradestrValidate(); });
    bcTradeInput->OnValidate = Validating([this] { return bcTradeInputValidate(); });
    bcInputPrice->OnValidate = Validating([this] { return bcInputPriceValidate(); });
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    connect(btnMstr, &QPushButton::clicked, this, Guarded([this] { btnMstrClick(); }));
    connect(btnNo, &QPushButton::clicked, this, Guarded([this] { btnNoClick(); }));
    connect(btnCalc, &QPushButton::clicked, this, Guarded([this] { btnCalcClick(); }));
    connect(btnYes, &QPushButton::clicked, this, Guarded([this] { btnYesClick(); }));
    connect(btnRiskCheck, &QPushButton::clicked, this, Guarded([this] { btnRiskCheckClick(); }));
    connect(btnsavestrs, &QPushButton::clicked, this, Guarded([this] { btnsavestrsClick(); }));
    connect(btnEntrPreView, &QPushButton::clicked, this, Guarded([this] { btnEntrPreViewClick(); }));
    connect(sbSetParam, &QPushButton::clicked, this, Guarded([this] { sbSetParamClick(); }));
    const auto locking = [this](QPushButton* b, QWidget* c) {
        connect(b, &QPushButton::clicked, this, Guarded([this, b, c] { ToggleLock(c, b); }));
    };
    locking(btnLockStockCode, bcStockCode);
    locking(btnLockEntrustDir, bcEntrustDirection);
    locking(btnLockFundstr, bcfundstr);
    locking(btnLockTradeStr, bctradestr);
    // The price is the head's last field: no later field checks it on its way, so leaving it does.
    connect(bcInputPrice->ValueEdit(), &TCustomKwEdit::OnExit, this, [this] {
        if (!Idle() && bcInputPrice->isVisible())
            bcInputPrice->Validate();
    });
    bcTradeInput->ValueEdit()->installEventFilter(this);
    bcInputPrice->ValueEdit()->installEventFilter(this);
    ArrangeInputOrder();
}

// ---- settings -------------------------------------------------------------------------------

void TfrmMultiEntrust::SetEntrustKind(quint8 Kind)
{
    EntrustKind = Kind;
    DetailGrid->SetEntrustKind(Kind);
    LoadEntryParameters();
}

void TfrmMultiEntrust::LoadEntryParameters()
{
    const QString section = EntrustKind == 1 && IsModeOneTarget(char(EntrustKind)) ? QStringLiteral("MultiSinInsEntr_Entr")
                                                                                   : QStringLiteral("MultiSingleEntr_Entr");
    const auto read = [&section](const char* key) {
        QString value;
        try {
            TMemStoreRef<IOperconfigure> params("Operconfigure");
            if (params.get())
                params->ReadValue(section, QString::fromLatin1(key), QString(), value);
        } catch (const KwError&) {
            value.clear();
        }
        return value.trimmed();
    };
    bool ok = false;
    const int order = read("rgEntInputSequ").toInt(&ok);
    EntrustParam.InputSequence = ok ? order : 0;
    EntrustParam.BuyFeeOn = IsTrue(read("chkisbuy"), false);
    const double fee = read("edtbuyfee").toDouble(&ok);
    EntrustParam.BuyFee = ok ? fee : 0;
    EntrustParam.SellOddLot = IsTrue(read("chksaledotshare"), false);
    EntrustParam.AutoUnitAmount = GetMountAutoSet();
    EntrustParam.SecondConfirm = GetSecConfirm();
    EntrustParam.ResultConfirm = GetResConfirm();
    EntrustInfo.BuyFeeOn = EntrustParam.BuyFeeOn;
    EntrustInfo.BuyFee = EntrustParam.BuyFee;
    EntrustInfo.SellOddLot = EntrustParam.SellOddLot;
}

void TfrmMultiEntrust::sbSetParamClick()
{
    {
        TfrmParSetMultiEntrust dialog;
        dialog.SetCaption(QStringLiteral("多账户委托"));
        dialog.SetSection(QStringLiteral("MultiSingleEntr_Entr"));
        dialog.exec();
    }
    LoadEntryParameters();
}

void TfrmMultiEntrust::showEvent(QShowEvent* e)
{
    TfrmBaseDock::showEvent(e);
    if (shownOnce_ || e->spontaneous())
        return;
    shownOnce_ = true;
    FormShow();
}

void TfrmMultiEntrust::FormShow()
{
    LoadStrategyLists();
    const bool check = GetCompanyFlag() == u"1";
    EntrustInfo.CheckEnableAmount = check ? QStringLiteral("1") : QStringLiteral("0");
    EntrustInfo.CheckEnableBalance = EntrustInfo.CheckEnableAmount;
    LoadEntryParameters();
    InputOrder = EntrustParam.InputSequence == 1 ? 1 : 0;
    ArrangeInputOrder();
    if (InputOrder == 1) {
        bcfundstr->RefreshItems();
        if (!bcfundstr->Items().isEmpty())
            bcfundstr->SetItemIndex(0);
    }
    LoadLockConfig();
}

void TfrmMultiEntrust::ArrangeInputOrder()
{
    const auto place = [](QWidget* w, int left, int top) { w->move(left, top); };
    QWidget* column1[2];
    QWidget* column2[2];
    if (InputOrder == 1) {
        column1[0] = bcfundstr, column1[1] = bcStockCode;
        column2[0] = bcEntrustDirection, column2[1] = bctradestr;
    } else {
        column1[0] = bcStockCode, column1[1] = bcEntrustDirection;
        column2[0] = bcfundstr, column2[1] = bctradestr;
    }
    const auto follow = [this](QWidget* picker) {
        const int right = picker->x() + picker->width() + 2;
        if (picker == bcfundstr) {
            SpeedButton1->move(right, picker->y());
            btnLockFundstr->move(right + SpeedButton1->width() + 2, picker->y());
        } else if (picker == bctradestr) {
            SpeedButton2->move(right, picker->y());
            btnLockTradeStr->move(right + SpeedButton2->width() + 2, picker->y());
        } else if (picker == bcStockCode) {
            btnLockStockCode->move(right, picker->y());
        } else {
            btnLockEntrustDir->move(right, picker->y());
        }
    };
    place(column1[0], kLeftColumn, 4);
    place(column1[1], kLeftColumn, 4 + column1[0]->height() + kGap);
    place(column2[0], kRightColumn, 4);
    place(column2[1], kRightColumn, 4 + column2[0]->height() + kGap);
    for (QWidget* w : {column1[0], column1[1], column2[0], column2[1]})
        follow(w);
    place(bcTradeInput, kRightColumn, bctradestr->y() + bctradestr->height() + kGap);
    Label1->move(bcTradeInput->x() + bcTradeInput->width() + 20, bcTradeInput->y() + 5);
    place(bcInputPrice, kRightColumn, bcTradeInput->y() + bcTradeInput->height() + kGap);
    QWidget* const order[] = {InputOrder == 1 ? static_cast<QWidget*>(bcfundstr) : bcStockCode,
                              InputOrder == 1 ? static_cast<QWidget*>(bcStockCode) : bcEntrustDirection,
                              InputOrder == 1 ? static_cast<QWidget*>(bcEntrustDirection) : bcfundstr,
                              bctradestr,
                              bcTradeInput,
                              bcInputPrice};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// ---- strategies ----------------------------------------------------------------------------

void TfrmMultiEntrust::LoadStrategyLists()
{
    // Own strategies and the company's, in force; the numbers are the login's, bound.
    const QString scope = QStringLiteral("((tsr.l_coperator_no = :operator_no) or (tsr.l_company_no = :company_no and "
                                         "tsr.c_oper_type = '2')) and tsr.c_effect_type = '1'");
    const auto run = [this](TKWQuery* q, const QString& sql) {
        q->Close();
        q->SetSQLText(sql);
        q->ParamByName(QStringLiteral("operator_no")).Value = OperatorNo.trimmed().toLongLong();
        q->ParamByName(QStringLiteral("company_no")).Value = CompanyNo.trimmed().toLongLong();
        q->Open();
    };
    run(kwqryStr, QStringLiteral("select tsr.l_strategy_id, tsr.l_strategy_no, tsr.vc_strategy_name, tsr.c_strategy_type, "
                                 "tsr.vc_memo, tsr.l_coperator_no, tsr.d_createtime, tsr.l_moperator_no, "
                                 "tsr.d_modifytime from TSTRATEGYS tsr where ") +
                      scope + QStringLiteral(" order by tsr.l_strategy_no"));
    run(kwqryFundStr, QStringLiteral("select tsr.l_strategy_no, t.l_fundstr_id, t.l_strategy_id, t.l_fund_id, t.l_asset_id, "
                                     "t.en_normal_weight, t.en_real_weight from TSTRATEGYS tsr, TFUNDSTRATEGY t where "
                                     "tsr.l_strategy_id = t.l_strategy_id and tsr.c_strategy_type = '1' and ") +
                          scope + QStringLiteral(" order by tsr.l_strategy_no"));
    run(kwqryTradeStr,
        QStringLiteral("select tsr.l_strategy_no, t.l_tradestr_id, t.l_strategy_id, t.vc_amount_mode, t.vc_price_mode, "
                       "t.vc_amount_distru, t.en_amount_max, t.vc_amount_hangqin, t.vc_price_shanghai, "
                       "t.vc_price_shenzhen, t.vc_price_hangqin, t.l_splamtstr_id from TSTRATEGYS tsr, TTRADESTRATEGY t "
                       "where tsr.l_strategy_id = t.l_strategy_id and tsr.c_strategy_type = '2' and ") +
            scope + QStringLiteral(" order by tsr.l_strategy_no"));
    run(qryStrategySplit,
        QStringLiteral("select t.l_splamtstr_id, t.l_strategy_id, t.c_splittype, t.c_fairsplit, t.en_fairsplit, "
                       "t.c_gpsplit, t.en_gpsplit, t.c_zqsplit, t.en_zqsplit, t.c_jjsplit, t.en_jjsplit, t.c_qzsplit, "
                       "t.en_qzsplit from TSPLITAMTSTRATEGY t join TSTRATEGYS tsr on tsr.l_strategy_id = t.l_strategy_id "
                       "where tsr.c_strategy_type = '3' and ") +
            scope + QStringLiteral(" order by tsr.l_strategy_no"));
}

void TfrmMultiEntrust::bcfundstrRefresh(QStringList& Items)
{
    AccountStrategyIds.clear();
    if (!kwqryStr->Active())
        return;
    for (kwqryStr->First(); !kwqryStr->Eof(); kwqryStr->Next())
        if (kwqryStr->FieldByName(QStringLiteral("c_strategy_type")).AsString() == u"1") {
            const QString id = kwqryStr->FieldByName(QStringLiteral("l_strategy_id")).AsString();
            AccountStrategyIds << id;
            Items << id + QLatin1Char('|') + kwqryStr->FieldByName(QStringLiteral("vc_strategy_name")).AsString();
        }
}

void TfrmMultiEntrust::bctradestrRefresh(QStringList& Items)
{
    TradeStrategyIds.clear();
    if (!kwqryStr->Active())
        return;
    for (kwqryStr->First(); !kwqryStr->Eof(); kwqryStr->Next())
        if (kwqryStr->FieldByName(QStringLiteral("c_strategy_type")).AsString() == u"2") {
            const QString id = kwqryStr->FieldByName(QStringLiteral("l_strategy_id")).AsString();
            TradeStrategyIds << id;
            Items << id + QLatin1Char('|') + kwqryStr->FieldByName(QStringLiteral("vc_strategy_name")).AsString();
        }
}

std::vector<TAccountWeight> TfrmMultiEntrust::AccountWeightsOf(int StrategyId) const
{
    std::vector<TAccountWeight> rows;
    if (!kwqryFundStr->Active())
        return rows;
    for (kwqryFundStr->First(); !kwqryFundStr->Eof(); kwqryFundStr->Next())
        if (kwqryFundStr->FieldByName(QStringLiteral("l_strategy_id")).AsInteger() == StrategyId)
            rows.push_back({int(kwqryFundStr->FieldByName(QStringLiteral("l_fund_id")).AsInteger()),
                            int(kwqryFundStr->FieldByName(QStringLiteral("l_asset_id")).AsInteger()),
                            kwqryFundStr->FieldByName(QStringLiteral("en_normal_weight")).AsFloat()});
    return rows;
}

void TfrmMultiEntrust::ApplyAccountStrategyOf(int StrategyId)
{
    DetailGrid->ApplyAccountStrategy(AccountWeightsOf(StrategyId), bcfundstr->Combo()->currentText());
}

void TfrmMultiEntrust::RefillPicker(TBaseControl* Picker, bool KeepIndex)
{
    const int index = Picker->ItemIndex();
    const QString value = Picker->GetValue();
    Picker->RefreshItems();
    if (Picker->Items().isEmpty())
        return;
    if (KeepIndex)
        Picker->SetItemIndex(index >= 0 && index < Picker->Items().size() ? index : 0);
    else {
        Picker->SetValue(value);
        if (Picker->ItemIndex() < 0)
            Picker->SetItemIndex(0);
    }
}

void TfrmMultiEntrust::bcfundstrChange()
{
    if (InputOrder != 0)
        return;
    const int i = bcfundstr->ItemIndex();
    if (i < 0 || i >= AccountStrategyIds.size())
        return;
    AccountStrategyId = AccountStrategyIds.at(i).toInt();
    ApplyAccountStrategyOf(AccountStrategyId);
}

bool TfrmMultiEntrust::bcfundstrValidate()
{
    if (InputOrder == 1) {
        bcEntrustDirection->ResetValidation();
        return true;
    }
    RefillPicker(bctradestr, false);
    if (bctradestr->Items().isEmpty()) {
        ShowMessage(QStringLiteral("请维护交易策略"));
        return false;
    }
    bctradestrChange();
    bctradestr->ResetValidation();
    return true;
}

void TfrmMultiEntrust::ApplyTradeStrategyToInputs(bool Quiet)
{
    // 1
    bcTradeInput->show();
    bcInputPrice->hide();
    // 2
    const int i = bctradestr->ItemIndex();
    TradeStrategyId = i >= 0 && i < TradeStrategyIds.size() ? TradeStrategyIds.at(i).toInt() : 0;
    if (!kwqryTradeStr->Active() || kwqryTradeStr->IsEmpty() ||
        !kwqryTradeStr->Locate(QStringLiteral("l_strategy_id"), TradeStrategyId)) {
        if (!Quiet)
            ShowMessage(QStringLiteral("该策略设置异常,请重新设置"));
        return;
    }
    RTRADESTRATEGY& t = EntrustInfo.TradeStrategy;
    const auto text = [this](const char* f) { return kwqryTradeStr->FieldByName(QString::fromLatin1(f)).AsString(); };
    t.l_strategy_id = TradeStrategyId;
    t.l_tradestr_id = kwqryTradeStr->FieldByName(QStringLiteral("l_tradestr_id")).AsInteger();
    t.vc_amount_distru = text("vc_amount_distru");
    t.vc_price_mode = text("vc_price_mode");
    t.vc_price_shenzhen = text("vc_price_shenzhen");
    t.vc_price_hangqin = text("vc_price_hangqin");
    t.vc_amount_mode = text("vc_amount_mode");
    t.vc_amount_hangqin = text("vc_amount_hangqin");
    t.vc_price_shanghai = text("vc_price_shanghai");
    // 3
    QString caption, unit;
    int decimals = 0;
    if (AmountModeInput(t.vc_amount_mode, caption, decimals, unit)) {
        bcTradeInput->SetCaption(caption);
        bcTradeInput->ValueEdit()->SetNumericPrec(decimals);
        bcTradeInput->SetUnitCaption(unit);
    }
    // 4
    const int height = t.vc_price_mode == u"1" ? 137 : 120;
    if (t.vc_price_mode == u"1")
        bcInputPrice->show();
    if (pnlTop->height() != height)
        pnlTop->setFixedHeight(height);
    // 5
    Label1->setVisible(bcTradeInput->isVisible());
    CollapseAfterCalc = true;
}

void TfrmMultiEntrust::bctradestrChange()
{
    if (!kwqryTradeStr->Active() || bctradestr->ItemIndex() < 0)
        return;
    ApplyTradeStrategyToInputs();
    CollapseAfterCalc = true;
}

bool TfrmMultiEntrust::bctradestrValidate()
{
    RSPLITAMTSTRATEGY& s = EntrustInfo.SplitStrategy;
    const QString split = kwqryTradeStr->Active() && !kwqryTradeStr->IsEmpty()
                              ? kwqryTradeStr->FieldByName(QStringLiteral("l_splamtstr_id")).AsString().trimmed()
                              : QString();
    if (split.isEmpty() || split == u"0") {
        s.HasSplit = false;
        return true;
    }
    s.HasSplit = true;
    if (!qryStrategySplit->Active() || qryStrategySplit->IsEmpty() ||
        !qryStrategySplit->Locate(QStringLiteral("L_STRATEGY_ID"), split.toInt())) {
        ShowMessage(QStringLiteral("交易策略对应的拆单策略异常"));
        return false;
    }
    const auto text = [this](const char* f) { return qryStrategySplit->FieldByName(QString::fromLatin1(f)).AsString(); };
    const auto number = [this](const char* f) { return qryStrategySplit->FieldByName(QString::fromLatin1(f)).AsFloat(); };
    s.l_splamtstr_id = qryStrategySplit->FieldByName(QStringLiteral("l_splamtstr_id")).AsInteger();
    s.l_strategy_id = qryStrategySplit->FieldByName(QStringLiteral("l_strategy_id")).AsInteger();
    s.c_splittype = text("c_splittype");
    s.c_fairsplit = text("c_fairsplit");
    s.en_fairsplit = number("en_fairsplit");
    s.c_gpsplit = text("c_gpsplit");
    s.en_gpsplit = number("en_gpsplit");
    s.c_zqsplit = text("c_zqsplit");
    s.en_zqsplit = number("en_zqsplit");
    s.c_jjsplit = text("c_jjsplit");
    s.en_jjsplit = number("en_jjsplit");
    s.c_qzsplit = text("c_qzsplit");
    s.en_qzsplit = number("en_qzsplit");
    return true;
}

void TfrmMultiEntrust::SpeedButton1Click()
{
    TfrmMESFundInfo form;
    form.SetStrategyMode(2);
    form.PreselectedStrategyId = AccountStrategyId;
    form.exec();
    if (form.SelectedStrategyId <= 0)
        return;
    bcfundstr->SetValue(QString::number(form.SelectedStrategyId));
    if (InputOrder == 0 && bcfundstr->ItemIndex() >= 0) {
        AccountStrategyId = form.SelectedStrategyId;
        ApplyAccountStrategyOf(AccountStrategyId);
    }
}

void TfrmMultiEntrust::SpeedButton2Click()
{
    TfrmMESPriceAmount form;
    form.SetStrategyMode(2);
    form.PreselectedStrategyId = TradeStrategyId;
    // Picking has no cancel of its own: the close button cancels.
    form.btnNo->hide();
    form.btnclose->setText(QStringLiteral("取消"));
    form.exec();
    if (form.SelectedStrategyId <= 0)
        return;
    bctradestr->SetValue(QString::number(form.SelectedStrategyId));
    if (bctradestr->ItemIndex() >= 0)
        ApplyTradeStrategyToInputs(true);
}

void TfrmMultiEntrust::btnMstrClick()
{
    {
        TfrmMaintainStrategy form;
        form.SetScopeMode(3);
        form.exec();
    }
    LoadStrategyLists();
    if (!bcfundstr->Items().isEmpty()) {
        const QString value = bcfundstr->GetValue();
        bcfundstr->ClearItems();
        bcfundstr->RefreshItems();
        bcfundstr->SetValue(value);
    }
    if (bctradestr->ItemIndex() >= 0) {
        const QString value = bctradestr->GetValue();
        bctradestr->ClearItems();
        bctradestr->RefreshItems();
        bctradestr->SetValue(value);
        if (bctradestr->ItemIndex() > 0) {
            bctradestr->ResetValidation();
            bctradestr->Validate();
        }
    }
}

// ---- security and direction -----------------------------------------------------------------

bool TfrmMultiEntrust::Idle() const
{
    const auto* window = qobject_cast<const TfrmMultiEntrustMain*>(parent());
    for (const QObject* p = parent(); p && !window; p = p->parent())
        window = qobject_cast<const TfrmMultiEntrustMain*>(p);
    return !shownOnce_ || !isVisible() || (window && window->LeavingTradePage);
}

void TfrmMultiEntrust::ShowMessage(const QString& Text)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
}

bool TfrmMultiEntrust::AskYesNo(const QString& Text)
{
    return ShowYesNoBox(2, Text, QStringLiteral("提示"));
}

void TfrmMultiEntrust::SetQuoteRow(int Row, const QString& Caption, const QString& Value, const QColor& Colour)
{
    if (Row < 1 || Row > 12)
        return;
    quoteRows_[Row][0] = Caption;
    quoteRows_[Row][1] = Value;
    if (QuotePanel)
        QuotePanel->SetQuoteField(Row, Caption, Value, 0, Colour, 1);
}

QString TfrmMultiEntrust::QuoteRow(int Row) const
{
    if (Row < 1 || Row > 12)
        return QString();
    return quoteRows_[Row][0] + QLatin1Char('|') + quoteRows_[Row][1];
}

void TfrmMultiEntrust::ShowLimitRows(bool Always)
{
    const TMultiEntrustInfo& I = EntrustInfo;
    if (!Always && I.StockType == u"B") {
        SetQuoteRow(1, QString(), QString(), kLightGreen);
        SetQuoteRow(2, QString(), QString(), kLightGreen);
        return;
    }
    const bool up = !FloatEqual(I.UpLimitRatio, 0), down = !FloatEqual(I.DownLimitRatio, 0);
    SetQuoteRow(1, QStringLiteral("涨停"), up ? FormatWithSameDecimals(I.PriceStep, I.UpLimitPrice) : kDash,
                up ? QColor(Qt::red) : kLightGreen);
    SetQuoteRow(2, QStringLiteral("跌停"), down ? FormatWithSameDecimals(I.PriceStep, I.DownLimitPrice) : kDash,
                kLightGreen);
}

bool TfrmMultiEntrust::bcStockCodeValidate()
{
    if (Idle())
        return true;
    // 1
    const QString inter = bcStockCode->GetInterCode();
    if (bcStockCode->GetStockCode().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("请输入证券代码。"));
        return false;
    }
    if (inter.isEmpty()) {
        ShowMessage(QStringLiteral("请输入正确的证券代码。"));
        return false;
    }
    TSecurityFacts facts;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(inter) : nullptr;
        if (!s || GbkDecode(s->InterCode).isEmpty()) {
            ShowMessage(QStringLiteral("证券代码不存在."));
            return false;
        }
        // 2
        facts.MarketNo = GbkDecode(s->Market);
        facts.ReportCode = GbkDecode(s->ReportCode);
        facts.StockName = GbkDecode(s->Name);
        facts.InterCode = inter;
        facts.AssetClass = GbkDecode(s->AssetClass);
        facts.CurrencyNo = GbkDecode(s->Currency);
        facts.StockType = GbkDecode(s->StockType);
        facts.BuyUnit = s->BuyUnit;
        facts.SaleUnit = s->SellUnit;
        facts.UpLimitPrice = s->UpLimitPrice;
        facts.DownLimitPrice = s->DownLimitPrice;
        facts.UpLimitRatio = s->UpLimitCheck;
        facts.DownLimitRatio = s->DownLimitCheck;
        facts.PreClosePrice = s->PreClosePrice;
        facts.StopFlag = GbkDecode(s->StopFlag);
    }
    {
        TMemStoreRef<IPriceInterval> steps("Priceinterval");
        facts.PriceStep = steps.get() ? steps->GetPriceStep(facts.MarketNo, facts.StockType, facts.UpLimitPrice, 0) : 0;
    }
    if (facts.AssetClass == u"3") {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        if (const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(inter) : nullptr) {
            facts.BondFound = true;
            facts.BondInterestFlag = GbkDecode(b->InterestFlag);
            facts.BondInterest = b->Interest;
        }
    }
    QString message;
    switch (CheckSecurityFacts(facts, EntrustInfo, message, [this](const QString& q) { return AskYesNo(q); })) {
    case TSecurityVerdict::Declined:
        btnNoClick();
        return false;
    case TSecurityVerdict::Refused:
        SetQuoteRow(3, QString(), QString(), kLightGreen);
        SetQuoteRow(4, QString(), QString(), kLightGreen);
        ShowMessage(message);
        return false;
    case TSecurityVerdict::Accepted:
        break;
    }
    TMultiEntrustInfo& I = EntrustInfo;
    // 5
    if (I.AssetClass == u"3" && I.BondInterestFlag == u"1") {
        SetQuoteRow(3, QStringLiteral("百元债券利息"), QString(), kLightGreen);
        SetQuoteRow(4, QString(), FormatFloatMask(I.BondInterest, u"#,##0.0000"), Qt::white);
    } else {
        SetQuoteRow(3, QString(), QString(), kLightGreen);
        SetQuoteRow(4, QString(), QString(), kLightGreen);
    }
    // 7
    if (FloatGreaterEqual(I.PriceStep, 0.01) && FloatLess(I.PriceStep, 0.1))
        bcInputPrice->ValueEdit()->SetNumericPrec(2);
    else if (FloatGreaterEqual(I.PriceStep, 0.001) && FloatLess(I.PriceStep, 0.01))
        bcInputPrice->ValueEdit()->SetNumericPrec(3);
    {
        TMemStoreRef<IStockType> types("StockType");
        const RStocktype* t = types.get() ? types->GetStockType(I.MarketNo, I.StockType) : nullptr;
        if (t && t->AmountUnit && *t->AmountUnit && bcTradeInput->Caption() == u"委托总量")
            bcTradeInput->SetUnitCaption(GbkDecode(t->AmountUnit));
    }
    // 8
    bcEntrustDirection->InterCode = I.InterCode;
    bcEntrustDirection->MarketNo = I.MarketNo;
    bcEntrustDirection->RefreshItems();
    // 9
    if (I.InterCode != LastQuotedCode) {
        try {
            SwitchQuoteToSecurity();
            NeedQuoteRequest = true;
        } catch (const std::exception&) {
            // the form works without quotes
        }
        LastQuotedCode = I.InterCode;
    }
    // 10
    ShowLimitRows(false);
    // 11
    ShowDayTradePoints(QuotePanel, I.InterCode, I.MarketNo);
    // 12
    if (!LockedDirection.isEmpty() && !bcEntrustDirection->isEnabled()) {
        bcEntrustDirection->SetValue(LockedDirection);
        if (bcEntrustDirection->ItemIndex() < 0) {
            if (!bcEntrustDirection->Items().isEmpty())
                bcEntrustDirection->SetItemIndex(0);
            ToggleLock(bcEntrustDirection, btnLockEntrustDir);
            DirectionLockKept = false;
        }
    } else if (bcEntrustDirection->ItemIndex() < 0 && !bcEntrustDirection->Items().isEmpty()) {
        bcEntrustDirection->SetItemIndex(0);
    }
    // 13
    if (ConfirmBondEndDate(I.InterCode, GetServerDateNum(), 2))
        return false;
    // 14
    DetailGrid->Calculated = false;
    bcEntrustDirection->ResetValidation();
    return true;
}

bool TfrmMultiEntrust::bcEntrustDirectionValidate()
{
    if (Idle() || EntrustInfo.InterCode.isEmpty())
        return true;
    const QString dir = bcEntrustDirection->GetValue();
    DetailGrid->NotifyAccountChanges = false;
    DetailGrid->AccountsChanged = false;
    // 1
    if (dir.isEmpty()) {
        ShowMessage(QStringLiteral("请选择委托方向。"));
        return false;
    }
    // 2
    if (!DirectionLockKept) {
        DirectionLockKept = true;
        return false;
    }
    // 3
    LockedDirection = dir;
    EntrustInfo.EntrustDirection = dir;
    EntrustInfo.IsBuy = IsBuySide(EntrustInfo.MarketNo, dir);
    ShowLimitRows(true);
    EntrustInfo.TradeUnit = GetEntryTradeUnit();
    // 4
    {
        QStringList items;
        TMemStoreRef<IAsset> assets("Asset");
        if (assets.get())
            assets->FillAssets(items, QString(), QStringLiteral("1"), QStringLiteral("1"), QString(), QString());
        QStringList ids;
        for (const QString& item : items)
            ids << item.section(QLatin1Char('|'), 0, 0);
        RefreshAssetDay(ids.join(QLatin1Char(',')), false);
    }
    // 5
    DetailGrid->LoadAccounts(EntrustInfo);
    CollapseAfterCalc = true;
    DetailGrid->CheckAccountSettings(EntrustInfo);
    DetailGrid->RefreshEnableFigures(EntrustInfo);
    if (FloatGreater(EntrustInfo.CalcPrice, 0))
        DetailGrid->UpdateEnableBuy(EntrustInfo);
    // 6
    if (bcInputPrice->isVisible())
        bcInputPrice->ResetValidation();
    // 7, 8
    TBaseControl* next = InputOrder == 1 ? bctradestr : bcfundstr;
    if (InputOrder == 1 && bcfundstr->ItemIndex() >= 0 && bcfundstr->ItemIndex() < AccountStrategyIds.size()) {
        AccountStrategyId = AccountStrategyIds.at(bcfundstr->ItemIndex()).toInt();
        ApplyAccountStrategyOf(AccountStrategyId);
    }
    RefillPicker(next, true);
    if (next->Items().isEmpty()) {
        ShowMessage(InputOrder == 1 ? QStringLiteral("请维护交易策略") : QStringLiteral("请维护账户策略"));
        return false;
    }
    if (next == bcfundstr)
        bcfundstrChange();
    else
        bctradestrChange();
    next->ResetValidation();
    DetailGrid->NotifyAccountChanges = true;
    return true;
}

// ---- amount and price ----------------------------------------------------------------------

bool TfrmMultiEntrust::bcTradeInputValidate()
{
    if (Idle())
        return true;
    double value = StrToFloatNoComma(bcTradeInput->GetValue());
    const QString mode = EntrustInfo.TradeStrategy.vc_amount_mode;
    bool adjusted = false;
    const QString fault = AmountFault(mode, value, GetEntryTradeUnit(), EntrustParam.AutoUnitAmount, adjusted);
    if (adjusted) {
        bcTradeInput->ValueEdit()->SetAsFloat(value);
        bcTradeInput->ResetValidation();
    }
    if (!fault.isEmpty()) {
        ShowMessage(fault);
        return false;
    }
    if (mode == u"1" && !EntrustInfo.IsBuy) {
        const QString question = OverSaleQuestion(value, DetailGrid->GetTotalEnableSale());
        if (!question.isEmpty() && !AskYesNo(question))
            return false;
    }
    EntrustInfo.InputAmount = value;
    return true;
}

bool TfrmMultiEntrust::bcInputPriceValidate()
{
    if (Idle())
        return true;
    const double price = StrToFloatNoComma(bcInputPrice->GetValue());
    EntrustInfo.InputPrice = price;
    QString message;
    if (!CheckEntrustPrice(
            EntrustInfo, price, GetSysParameterText(20211, QStringLiteral("1")),
            [this](const QString& q) { return AskYesNo(q); }, message)) {
        if (!message.isEmpty())
            ShowMessage(message);
        return false;
    }
    EntrustInfo.EntrustPrice = price;
    EntrustInfo.CalcPrice = price;
    if (EntrustInfo.AssetClass == u"3" && EntrustInfo.BondInterestFlag == u"1")
        EntrustInfo.EntrustPrice = price + EntrustInfo.BondInterest;
    DetailGrid->UpdateEnableBuy(EntrustInfo);
    if (DetailGrid->NotifyAccountChanges)
        DetailGrid->AccountsChanged = false;
    return true;
}

void TfrmMultiEntrust::AmountKey(int Key)
{
    const bool up = Key == Qt::Key_PageUp || Key == Qt::Key_Plus;
    const double v = StrToFloatNoComma(bcTradeInput->GetValue());
    bcTradeInput->ValueEdit()->SetAsFloat(StepAmount(v, GetEntryTradeUnit(), up));
}

void TfrmMultiEntrust::PriceKey(int Key)
{
    const bool up = Key == Qt::Key_PageUp || Key == Qt::Key_Plus;
    const double v = StrToFloatNoComma(bcInputPrice->GetValue());
    bcInputPrice->ValueEdit()->SetAsFloat(StepPrice(EntrustInfo, v, up));
}

bool TfrmMultiEntrust::eventFilter(QObject* Watched, QEvent* e)
{
    if (DetailGrid && Watched == DetailGrid->dbgEntrust && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QModelIndex at = DetailGrid->dbgEntrust->currentIndex();
        const int rows = DetailGrid->dbgEntrust->model() ? DetailGrid->dbgEntrust->model()->rowCount() : 0;
        if (k->key() == Qt::Key_Up && at.row() <= 0) {
            btnCalc->setFocus();
            return true;
        }
        if ((k->key() == Qt::Key_Down && at.row() >= rows - 1) || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            btnYes->setFocus();
            return true;
        }
    }
    const bool amount = Watched == bcTradeInput->ValueEdit(), price = Watched == bcInputPrice->ValueEdit();
    if ((amount || price) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool pad = k->modifiers() & Qt::KeypadModifier;
        if (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown ||
            (pad && (k->key() == Qt::Key_Plus || k->key() == Qt::Key_Minus))) {
            try {
                amount ? AmountKey(k->key()) : PriceKey(k->key());
            } catch (const std::exception& ex) {
                ShowMessage(QString::fromUtf8(ex.what()));
            }
            return true;
        }
        const QString t = k->text();
        const bool allowed = t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return ||
                             k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Delete ||
                             t == u"." || (t.size() == 1 && t.at(0).isDigit());
        if (!allowed)
            return true;
    }
    return TfrmBaseDock::eventFilter(Watched, e);
}

// ---- quotes ---------------------------------------------------------------------------------

void TfrmMultiEntrust::SwitchQuoteToSecurity()
{
    const TMultiEntrustInfo& I = EntrustInfo;
    if (I.MarketNo.isEmpty())
        return;
    if (QuotePanel) {
        QuotePanel->ResSetTrend(I.MarketNo, I.ReportCode, I.StockName, ServerNow(), QString::number(I.PriceStep, 'g', 15));
        QuotePanel->OnPriceClick = [this](QLabel* l) {
            if (l && !l->text().contains(QLatin1Char('-'))) {
                bcInputPrice->SetFocus();
                bcInputPrice->SetValue(l->text());
            }
        };
        QuotePanel->OnVolumeClick = [this](QLabel* l) {
            bool ok = false;
            const qint64 n = l && !l->text().contains(QLatin1Char('-'))
                                 ? QString(l->text()).remove(QLatin1Char(',')).toLongLong(&ok)
                                 : 0;
            if (!ok)
                return;
            bcTradeInput->SetFocus();
            TakeQuoteSnapshot(EntrustInfo);
            if (bcTradeInput->Caption() == u"委托总量")
                bcTradeInput->ValueEdit()->SetAsFloat(double(n * LotSize));
        };
    }
    try {
        QuoteRequestId = HqQueryAsynRealTimeEx(I.MarketNo, I.ReportCode);
    } catch (const EHqException&) {
        QuoteRequestId = -999;  // strategies that need quotes refuse later
    }
}

bool TfrmMultiEntrust::TakeQuoteSnapshot(TMultiEntrustInfo& Info)
{
    const auto fill = [&Info](const unsigned char* rec, bool withOpen) {
        if (withOpen)
            Info.OpenPrice = Word(rec, 0) / 1000.0;
        Info.HighPrice = Word(rec, 4) / 1000.0;
        Info.LowPrice = Word(rec, 8) / 1000.0;
        Info.LastPrice = Word(rec, 12) / 1000.0;
        Info.TotalVolume = Word(rec, 16);
        Info.Turnover = FloatWord(rec, 20);
        for (int i = 0; i < 5; ++i) {
            Info.BookLevels[size_t(i)] = {Word(rec, 24 + 8 * i) / 1000.0, double(Word(rec, 28 + 8 * i))};
            Info.BookLevels[size_t(5 + i)] = {Word(rec, 64 + 8 * i) / 1000.0, double(Word(rec, 68 + 8 * i))};
        }
        Info.QuotePrice = Info.LastPrice;
    };
    if (NeedQuoteRequest) {
        Info.QuoteReceived = false;
        void* reply = nullptr;
        try {
            reply = QuoteRequestId > 0 ? HqGetReply(QuoteRequestId, 0) : nullptr;
        } catch (const EHqException&) {
            reply = nullptr;
        }
        if (!reply || !autoPushQuoteEx_->AssignReply(reply) || !autoPushQuoteEx_->QuoteRecord() ||
            autoPushQuoteEx_->PayloadU16(0) == 0) {
            Info.QuotePrice = Info.PreClosePrice;
            return false;
        }
        NeedQuoteRequest = false;
        Info.QuoteReceived = true;
        std::memcpy(Info.RawQuote.Bytes.data(), autoPushQuoteEx_->QuoteRecord(), Info.RawQuote.Bytes.size());
        Info.RawQuote.Present = true;
        LotSize = int(std::max<std::uint32_t>(1, autoPushQuoteEx_->SharesPerLot()));
        fill(Info.RawQuote.Bytes.data(), true);
        return true;
    }
    if (Info.QuoteReceived && QuotePanel) {
        std::array<std::uint8_t, 112> rec{};
        if (QuotePanel->GetLastQuote(Info.MarketNo, Info.ReportCode, nullptr, rec.data()))
            fill(rec.data(), false);
    }
    return true;
}

bool TfrmMultiEntrust::CheckQuoteForStrategy(const TMultiEntrustInfo& Info, QString& Message) const
{
    Message.clear();
    if (Info.QuoteReceived)
        return true;
    const QString amount = Info.TradeStrategy.vc_amount_mode, price = Info.TradeStrategy.vc_price_mode;
    if (amount == u"4" || amount == u"5") {
        Message = QStringLiteral("行情不满足数量策略");
        return false;
    }
    if (price == u"2" || price == u"4") {
        Message = QStringLiteral("行情不满足价格策略");
        return false;
    }
    return true;
}

// ---- locks ----------------------------------------------------------------------------------

QString TfrmMultiEntrust::LockValue(QWidget* Control) const
{
    if (Control == bcStockCode)
        return bcStockCode->GetInterCode();
    return static_cast<TBaseControl*>(Control)->GetValue();
}

QString TfrmMultiEntrust::LockCaption(QWidget* Control) const
{
    if (Control == bcStockCode)
        return QStringLiteral("输入正确的证券代码");
    return QStringLiteral("选择") + static_cast<TBaseControl*>(Control)->Caption();
}

void TfrmMultiEntrust::ToggleLock(QWidget* Control, QPushButton* Button)
{
    if (!Control->isEnabled()) {
        Button->setText(kLock);
        Control->setEnabled(true);
    } else if (!LockValue(Control).isEmpty()) {
        auto* checked = dynamic_cast<TKwValidating*>(Control);
        if (checked) {
            checked->ResetValidation();
            if (!checked->Validate())
                return;
        }
        Button->setText(kUnlock);
        Control->setEnabled(false);
    } else {
        ShowMessage(QStringLiteral("请") + LockCaption(Control) + QStringLiteral("后再锁定!"));
    }
    if (WriteLockConfig(kLockSection, Button->objectName(),
                        Control->isEnabled() ? QStringLiteral("1") : QStringLiteral("0")))
        WriteLockConfig(kLockSection, Control->objectName(), LockValue(Control));
    if (Control->isEnabled())
        return;
    if (Control == bcStockCode)
        bcEntrustDirection->SetFocus();
    else if (Control == bcEntrustDirection)
        bcfundstr->SetFocus();
    else if (Control == bcfundstr && !bctradestr->isEnabled())
        bcTradeInput->SetFocus();
}

void TfrmMultiEntrust::LoadLockConfig()
{
    const struct {
        QWidget* Control;
        QPushButton* Button;
    } locks[] = {{bcStockCode, btnLockStockCode},
                 {bcEntrustDirection, btnLockEntrustDir},
                 {bcfundstr, btnLockFundstr},
                 {bctradestr, btnLockTradeStr}};
    for (const auto& l : locks) {
        // A lock without a stored value (another form's file, a key never written) has
        // nothing to restore.
        const QString value = ReadLockedValue(kLockSection, l.Button->objectName(), l.Control->objectName());
        if (value.isEmpty())
            continue;
        if (l.Control == bcStockCode) {
            bcStockCode->SetInterCode(value);
        } else {
            auto* picker = static_cast<TBaseControl*>(l.Control);
            if (picker->Items().isEmpty())
                picker->RefreshItems();
            picker->SetValue(value);
        }
        if (LockValue(l.Control) == value && l.Control->isEnabled())
            ToggleLock(l.Control, l.Button);
    }
}

void TfrmMultiEntrust::LockFocusedPicker()
{
    QWidget* focus = QApplication::focusWidget();
    const struct {
        QWidget* Control;
        QPushButton* Button;
    } locks[] = {{bcStockCode, btnLockStockCode},
                 {bcEntrustDirection, btnLockEntrustDir},
                 {bcfundstr, btnLockFundstr},
                 {bctradestr, btnLockTradeStr}};
    for (const auto& l : locks)
        if (focus && (focus == l.Control || l.Control->isAncestorOf(focus)) && l.Control->isEnabled()) {
            ToggleLock(l.Control, l.Button);
            return;
        }
}

void TfrmMultiEntrust::UnlockAllPickers()
{
    const struct {
        QWidget* Control;
        QPushButton* Button;
    } locks[] = {{bcEntrustDirection, btnLockEntrustDir},
                 {bcStockCode, btnLockStockCode},
                 {bcfundstr, btnLockFundstr},
                 {bctradestr, btnLockTradeStr}};
    for (const auto& l : locks)
        if (!l.Control->isEnabled())
            ToggleLock(l.Control, l.Button);
}

// ---- reset ----------------------------------------------------------------------------------

void TfrmMultiEntrust::btnNoClick()
{
    // 1
    if (!bcStockCode->isEnabled())
        bcStockCode->ResetValidation();
    else
        bcStockCode->Clear();
    if (!bcEntrustDirection->isEnabled()) {
        bcEntrustDirection->ResetValidation();
    } else {
        bcEntrustDirection->ClearItems();
        if (!bcStockCode->isEnabled()) {
            bcEntrustDirection->RefreshItems();
            if (!bcEntrustDirection->Items().isEmpty())
                bcEntrustDirection->SetItemIndex(0);
            bcEntrustDirection->ResetValidation();
        }
    }
    if (!bcfundstr->isEnabled()) {
        bcfundstr->ResetValidation();
    } else if (InputOrder == 0) {
        bcfundstr->ClearItems();
    } else if (!bcfundstr->Items().isEmpty()) {
        bcfundstr->SetItemIndex(0);
    }
    if (!bctradestr->isEnabled())
        bctradestr->ResetValidation();
    else
        bctradestr->ClearItems();
    // 2
    if (bcTradeInput->isEnabled())
        bcTradeInput->SetValue(QString());
    if (bcInputPrice->isEnabled())
        bcInputPrice->SetValue(QString());
    Label1->setText(QStringLiteral("0"));
    // 3
    if (bcStockCode->isEnabled()) {
        bcStockCode->SetFocus();
    } else if (bcEntrustDirection->isEnabled()) {
        bcEntrustDirection->SetFocus();
        ApplyTradeStrategyToInputs(true);
    } else if (bcfundstr->isEnabled()) {
        bcfundstr->SetFocus();
    } else if (bctradestr->isEnabled()) {
        bctradestr->SetFocus();
        ApplyTradeStrategyToInputs(true);
    } else {
        bcTradeInput->SetFocus();
    }
}

// ---- calculating and sending ----------------------------------------------------------------

void TfrmMultiEntrust::btnCalcClick()
{
    // 1, 2: the chosen strategies were copied into the head as they were picked.
    // 3
    TakeQuoteSnapshot(EntrustInfo);
    QString message;
    if (!CheckQuoteForStrategy(EntrustInfo, message)) {
        ShowMessage(message);
        return;
    }
    // 4
    EntrustInfo.LimitPriceShown = bcInputPrice->isVisible();
    // 5
    if (!DetailGrid->CalcEntrustAmounts(EntrustInfo, message)) {
        ShowMessage(message);
        return;
    }
    // 6
    Label1->setText(FormatFloatMask(DetailGrid->GetTotalAmount(), u"#,##0"));
    DetailGrid->Calculated = true;
    if (!Recalculating && CollapseAfterCalc) {
        DetailGrid->kwtrqryEntrust->FullCollapse(true);
        DetailGrid->kwtrqryEntrust->First();
        CollapseAfterCalc = false;
    }
}

void TfrmMultiEntrust::AccountsChangedAnswer(double Total)
{
    const QScopedValueRollback<bool> busy(Recalculating, true);
    if (!DetailGrid->AccountsChanged || !DetailGrid->Calculated) {
        Label1->setText(FormatFloatMask(Total, u"#,##0"));
        return;
    }
    if (!AskYesNo(QStringLiteral("参与账户发生变化,是否重新计算?")))
        return;
    if (bcTradeInput->isVisible())
        Label1->setText(FormatFloatMask(Total, u"#,##0"));
    btnCalc->click();
    DetailGrid->AccountsChanged = false;
}

void TfrmMultiEntrust::btnYesClick()
{
    TfrmMultiEntGrid& grid = *DetailGrid;
    if (!grid.kwtrqryEntrust->Active())
        return;
    // 1: asked once, whatever the number of funds whose market day is over.
    if (GetNextdayEntrConfirm()) {
        QSet<int> funds;
        for (TTreeRowData* r : grid.Rows())
            funds << int(grid.Value(r, "L_FUND_ID"));
        for (int fund : funds)
            if (IsMarketDayOver(EntrustInfo.MarketNo, fund)) {
                if (!ShowYesNoBox(1, QStringLiteral("当前时间已闭市，是否下达隔夜委托？"), QStringLiteral("提示"), true))
                    return;
                break;
            }
    }
    // 2
    if (grid.Sending)
        return;
    grid.Sending = true;
    btnYes->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore {
        QPushButton* b;
        ~TRestore()
        {
            b->setEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    } restore{btnYes};
    // 3
    if (grid.CheckEntrusts(EntrustInfo) == -1 ||
        grid.SendGridEntrusts(EntrustInfo, EntrustParam, EntrustParam.SecondConfirm, EntrustParam.ResultConfirm) < 0)
        grid.Sending = false;
}

void TfrmMultiEntrust::SendDone(int Code)
{
    std::vector<TfrmMultiEntGrid::TSubscribeRow> sent = DetailGrid->dssubscribedata;
    std::sort(sent.begin(), sent.end(),
              [](const auto& a, const auto& b) { return a.l_entrust_serial_no < b.l_entrust_serial_no; });
    const int today = GetServerDateNum();
    const int now = QTime::currentTime().toString(QStringLiteral("hhmmss")).toInt();
    std::vector<RSubscribeData> records;
    for (const auto& r : sent) {
        RSubscribeData d;
        d.l_entrust_serial_no = r.l_entrust_serial_no;
        d.l_report_serial_no = int(r.l_report_serial_no);
        d.l_batch_serial_no = r.l_batch_serial_no;
        d.vc_report_code = EntrustInfo.ReportCode;
        d.vc_stock_name = EntrustInfo.StockName;
        d.vc_inter_code = EntrustInfo.InterCode;
        d.c_entrust_direction = EntrustInfo.EntrustDirection;
        d.en_entrust_amount = r.l_amount;
        d.en_entrust_price = EntrustInfo.InputPrice;
        d.c_market_no = EntrustInfo.MarketNo;
        d.en_entrust_balance = r.l_amount * EntrustInfo.InputPrice;
        d.c_price_type = QStringLiteral("1");
        d.l_entrust_date = today;
        d.l_entrust_time = now;
        d.l_fund_id = int(r.L_FUND_ID);
        d.l_asset_id = int(r.L_ASSET_ID);
        d.l_daily_instruction_no = int(r.L_DAILY_INSTRUCTION_NO);
        d.l_index_daily_modify = int(r.L_INDEX_DAILY_MODIFY);
        d.c_launch_flag = QStringLiteral("3");
        records.push_back(d);
    }
    try {
        if (EntrustView && !records.empty())
            EntrustView->AddLocalEntrusts(records, QStringLiteral("1"));
    } catch (const std::exception&) {
        // the entrust view catches up with its next refresh
    }
    if (Code == 0)
        btnNoClick();
}

// ---- risk trial and saving as an account strategy -------------------------------------------

bool TfrmMultiEntrust::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmUser192)) {
        WMUser192(static_cast<TRiskNotifyEvent*>(e)->WParam);
        return true;
    }
    return TfrmBaseDock::event(e);
}

void TfrmMultiEntrust::btnRiskCheckClick()
{
    TfrmMultiEntGrid& grid = *DetailGrid;
    if (!grid.kwtrqryEntrust->Active())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RiskMessage.clear();
    RiskErrorText.clear();
    try {
        const int batch = GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
        const int today = GetServerDateNum();
        std::vector<std::unique_ptr<IN_RISK>> records;
        grid.kwtrqryEntrust->BeginUpdate();
        grid.kwtrqryEntrust->SaveExpandState();
        grid.kwtrqryEntrust->FullExpand(true);
        // The entrust rows only: an account row with price rows holds their sums.
        for (TTreeRowData* r : grid.EntrustRows()) {
            const double amount = std::fabs(grid.Value(r, "EN_AMOUNT"));
            if (FloatEqual(amount, 0))
                continue;
            auto k = std::make_unique<IN_RISK>();
            k->c_preinstruction_flag = QStringLiteral("0");
            k->l_fund_id = int(grid.Value(r, "L_FUND_ID"));
            k->l_asset_id = int(grid.Value(r, "L_ASSET_ID"));
            k->l_basecombi_id = int(grid.Value(r, "L_COMBI_ID"));
            k->l_daily_instruction_no = 0;
            k->vc_inter_code = EntrustInfo.InterCode;
            k->c_entrust_direction = EntrustInfo.EntrustDirection;
            k->l_amount = amount;
            k->en_price = grid.Value(r, "en_entrust_price");
            k->en_balance = k->en_price * amount;
            k->l_daily_maxamount = 0;
            k->vc_other_inter_code = QStringLiteral("0");
            k->c_risk_influence_flag = QStringLiteral("0");
            k->vc_stockholder_id = QStringLiteral(" ");
            k->l_batch_serial_no = k->l_entrust_serial_no = 0;
            k->l_operator_no = OperatorNo.trimmed().toInt();
            k->l_company_no = CompanyNo.trimmed().toInt();
            k->l_iswrite = 0;
            k->c_businflag = QStringLiteral("0");
            k->l_currency_date = k->l_backcurrency_date = today;
            k->l_temp_no = batch;
            k->l_rival_id = 0;
            k->c_busin_class = QStringLiteral("1");
            k->c_risk_type = QStringLiteral("1");
            records.push_back(std::move(k));
        }
        grid.kwtrqryEntrust->RestoreExpandState();
        grid.kwtrqryEntrust->EndUpdate();
        if (records.empty()) {
            RiskMessage = QStringLiteral("委托数量为0,无需试算风险");
            WMUser192(2);
            return;
        }
        std::vector<IN_RISK*> list;
        for (const auto& k : records)
            list.push_back(k.get());
        RiskResults.clear();
        RunTotalRiskAndNotify(this, WindowMessageType(kWmUser192), 4, list, RiskResults, RiskCallResult, 2, 1);
    } catch (const std::exception& e) {
        RiskErrorText = QString::fromUtf8(e.what());
        WMUser192(10);
    }
}

void TfrmMultiEntrust::WMUser192(int Step)
{
    RiskStep = Step;
    if (Step == 1 || Step == 2 || Step == 4 || Step == 10)
        QApplication::restoreOverrideCursor();
    if (Step == 2 && !RiskMessage.isEmpty()) {
        ShowMessage(RiskMessage);
    } else if (Step == 10) {
        ShowMessage(RiskErrorText);
    } else if (Step == 4) {
        if (RiskCallResult == 0) {
            ShowMessage(QStringLiteral("试算风险通过,可以下达委托"));
        } else {
            QStringList unselected;
            if (ShowRiskJudgeList(unselected, RiskResults, 0, 1) != 1)
                ShowMessage(QStringLiteral("调用风控失败!"));
        }
    }
}

void TfrmMultiEntrust::btnEntrPreViewClick()
{
    TfrmMultiEntGrid& grid = *DetailGrid;
    if (!grid.kwtrqryEntrust->Active())
        return;
    TjwTreeDataSet& tree = *grid.kwtrqryEntrust;
    // 1
    TfrmPreEntrust preview;
    std::optional<TTreePass> pass(std::in_place, tree, true);
    preview.SetPickerMode(true);
    // 2: the rows that become entrusts, ticked and with an amount.
    const auto chosen = [&grid] {
        std::vector<TTreeRowData*> rows;
        for (TTreeRowData* r : grid.EntrustRows())
            if (grid.IsChecked(r) && grid.Value(r, "EN_AMOUNT") > 0)
                rows.push_back(r);
        return rows;
    };
    const TMultiEntrustInfo& c = EntrustInfo;
    for (TTreeRowData* r : chosen()) {
        TTreeRowData* account = grid.AccountOf(r);
        REntrustData d;
        if (account != r)
            d.KeyNo = grid.Caption(r);
        d.FundId = int(grid.Value(r, "L_FUND_ID"));
        d.AssetId = int(grid.Value(r, "L_ASSET_ID"));
        d.BaseCombiId = int(grid.Value(r, "L_COMBI_ID"));
        d.InterCode = c.InterCode;
        d.ReportCode = c.ReportCode;
        d.StockName = c.StockName;
        d.MarketNo = c.MarketNo;
        d.Direction = c.EntrustDirection;
        d.StockType = c.StockType;
        d.EntrustAmount = grid.Value(r, "EN_AMOUNT");
        d.EnableAmount = grid.Value(account, c.IsBuy ? "EN_ENABLE_BUY" : "EN_ENABLE_SALE");
        d.EnableBalance = grid.Value(account, "EN_ENABLE_BALANCE");
        d.EntrustPrice = grid.Value(r, "en_entrust_price");
        d.PriceTypeCaption = grid.Text(r, "C_PRICE_TYPE");
        d.PriceTypeKey = grid.Text(r, "C_PRICE_TYPE_KEY");
        d.CurrencyNo = d.TradeCurrencyNo = c.CurrencyNo;
        d.BuyUnit = c.BuyUnit;
        d.SaleUnit = c.SaleUnit;
        d.UpPrice = c.UpLimitPrice;
        d.DownPrice = c.DownLimitPrice;
        d.AssetClass = c.AssetClass;
        d.Interest = c.BondInterest;
        d.NetPriceFlag = c.BondInterestFlag;
        d.PreClosePrice = c.PreClosePrice;
        d.LastPrice = c.QuotePrice;
        d.UpRatio = c.UpLimitRatio;
        d.DownRatio = c.DownLimitRatio;
        d.Channel = grid.Text(r, "vc_broker_channel");
        d.Broker = grid.Text(r, "vc_broker_no");
        d.HolderId = grid.Text(r, "VC_HOLDER_ID");
        d.SeatId = grid.Text(r, "VC_SEAT_ID");
        d.IsBuy = c.IsBuy;
        preview.AddEntrustRow(d);
    }
    // 3
    preview.SetSecurityAndDirection(c.InterCode, c.EntrustDirection, c.IsBuy);
    preview.StockCheckFlag = c.CheckEnableAmount;
    preview.CashCheckFlag = c.CheckEnableBalance;
    preview.SplitStrategy = c.SplitStrategy;
    pass.reset();
    preview.exec();
    // 4
    bool reset = false;
    if (preview.ResultCode == 1) {
        bool ticksChanged = false;
        {
            const QScopedValueRollback<bool> quiet(grid.NotifyAccountChanges, false);
            const TTreePass pass(tree, true);
            for (TTreeRowData* r : chosen()) {
                const bool first = grid.AccountOf(r) == r;
                const QString key = first ? QString() : grid.Caption(r);
                for (int p = 0; p < preview.RowCount(); ++p) {
                    if (int(preview.Num(p, "L_ASSET_ID")) != int(grid.Value(r, "L_ASSET_ID")) ||
                        preview.Str(p, "IKeyNo") != key)
                        continue;
                    grid.TakeBackRow(r, preview.Str(p, "C_PRICE_TYPE"), preview.Str(p, "C_PRICE_TYPE_KEY"),
                                     preview.Num(p, "EN_ENTRUST_PRICE"), preview.Num(p, "L_ENTRUST_AMOUNT"));
                    const bool on = preview.IsTicked(p);
                    if (grid.IsChecked(r) != on) {
                        grid.SetChecked(r, on);
                        ticksChanged = ticksChanged || first;
                    }
                    break;
                }
            }
        }
        grid.dbgEntrust->viewport()->update();
        if (ticksChanged) {
            grid.AccountsChanged = true;
            AccountsChangedAnswer(grid.GetTotalAmount());
        }
    } else if (preview.ResultCode == 2) {
        // The accepted entrusts show on the window's entrust page at once, as after "确定".
        try {
            std::vector<RSubscribeData> records = preview.SubscribeRecords;
            if (EntrustView && !records.empty())
                EntrustView->AddLocalEntrusts(records, QStringLiteral("1"));
        } catch (const std::exception&) {
            // the entrust view catches up with its next refresh
        }
        if (preview.SendResult == 0) {
            btnNoClick();
            reset = true;
        }
    }
    // 5
    if (!reset)
        grid.dbgEntrust->viewport()->update();
}

void TfrmMultiEntrust::btnsavestrsClick()
{
    TfrmMultiEntGrid& grid = *DetailGrid;
    if (!grid.kwtrqryEntrust->Active() || grid.Rows().empty()) {
        ShowMessage(QStringLiteral("无数据可生成策略"));
        return;
    }
    TfrmMESFundInfo form;
    form.SetStrategyMode(3);
    std::vector<TPresetWeight> weights;
    for (TTreeRowData* r : grid.Rows())
        if (grid.IsChecked(r))
            weights.push_back(
                {int(grid.Value(r, "L_FUND_ID")), int(grid.Value(r, "L_ASSET_ID")), grid.Value(r, "EN_AMOUNT")});
    form.SetPresetWeights(weights);
    form.exec();
    LoadStrategyLists();
    if (!bcfundstr->Items().isEmpty()) {
        const int index = bcfundstr->ItemIndex();
        bcfundstr->ClearItems();
        bcfundstr->RefreshItems();
        if (index >= 0 && index < bcfundstr->Items().size())
            bcfundstr->SetItemIndex(index);
    }
}

}  // namespace orders::multiaccount
