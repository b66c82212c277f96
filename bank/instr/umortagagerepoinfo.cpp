/*
 * Enters, shows and checks the terms of an interbank pledged repo together with the bonds pledged
 * for it. Values typed in one field flow on: the days find the repo code and the settlement dates,
 * the dates give the real days, and these with rate and amount give the maturity balance and the
 * real rate. The Load methods fill the frame from records, ApplyFormState then opens the fields
 * the form state allows and sets Ready, the Check methods test the terms, and the Get methods
 * write them back. Loading and Ready keep half-filled fields from setting off recalculation or
 * messages. The pledged bonds live twice, in the data set behind the grid and as texts in
 * MortagageRows, and the methods that change one bring the other into line. Changes of fund, unit,
 * direction and fees go out as frame events, and DoFrameCall takes in those from other frames.
 */
#include "bank/instr/umortagagerepoinfo.h"

#include "bank/frame/dealopkit.h"
#include "bank/frame/urivaltraderedit.h"
#include "bank/frame/dealgrid.h"
#include "framework/data/common/refnames.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/instr/entrylocks.h"
#include "bank/frame/instrsavekit.h"
#include "bank/instr/repobondmodifydlg.h"
#include "bank/instr/repoterms.h"
#include "bank/instr/ubonddetail.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwutils.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/bondrepodates.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/engine/trusteechecks.h"
#include "instructions/shared/cashlinkage.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/instr/instrrepo.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace bank {

namespace cache = instructions::cache;

namespace {

QString SysText(int No, const QString& Default)
{
    return GetSysParameterText(No, Default);
}

// Treats a system parameter as a comma-separated list and looks for one item in it: in "1,3,6" the
// item "3" is found and "2" is not. Callers asking about 10503 hand in the full list "1" to "9" as
// the default.
bool SysHas(int No, const char* Item, const QString& Default = QString())
{
    return IsInList(QString::fromLatin1(Item), SysText(No, Default), false, QLatin1Char(','));
}

// Reads a setting of the operator from the "OutMarket" group, whereas SysText reads a parameter of
// the whole system.
QString OperatorParam(const QString& Key, const QString& Default)
{
    QString v;
    GetOperatorParam(QStringLiteral("OutMarket"), Key, Default, v);
    return v;
}

using dealop::IntDate;

// Builds a captioned edit with a right-aligned value. The unit is made visible just when one is
// given, and UnitRoom relies on that to know how much space to keep free beside the edit.
TBcEdit* NewEdit(QWidget* Parent, const char* Name, const QString& Caption, const QString& Unit = QString())
{
    auto* e = new TBcEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetCaption(Caption);
    // A caption longer than the frame's usual width keeps its first characters.
    e->SetLabelWidth(std::max(84, e->Label()->width() + 2));
    if (!Unit.isEmpty()) {
        e->SetUnitCaption(Unit);
        e->SetUnitVisible(true);
    }
    e->ValueEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// Sets kind, decimals and bounds of a numeric edit. The lower bound lies far below zero, so a zero
// or negative rate or amount is not stopped here; CheckRepoTerms decides about it, since some
// instructions may go out without a rate.
void Numeric(TBcEdit* Edit, TKwEditKind Kind, int Decimals, double Max = 1e15)
{
    Edit->ValueEdit()->SetKind(Kind);
    Edit->ValueEdit()->SetNumericPrec(Decimals);
    Edit->ValueEdit()->SetMinAllow(true);
    Edit->ValueEdit()->SetMin(-1e15);
    Edit->ValueEdit()->SetMax(Max);
}

// An edit the user has not typed into that still holds no value: the focus passing over it
// on its way to a later field refuses nothing.
bool Untouched(TBcEdit* Edit)
{
    // The "typed" property is set by textEdited, which Qt emits for the user's typing and not for
    // values set by code, and ClearRepoTerms takes it back. A property that was not set yet reads
    // as false. A nonzero value loaded by code therefore still counts as touched and is validated.
    return !Edit->property("typed").toBool() && FloatEqual(Edit->GetAsFloat(), 0);
}

void SetEditEnabled(QWidget* Edit, bool On)
{
    Edit->setEnabled(On);
}

// The button takes no focus, so a click on it leaves the focus in the field being edited and Tab
// passes it by.
QToolButton* NewLock(QWidget* Parent, const char* Name)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(QStringLiteral("锁定"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// An input with its lock button right of it.
// An edit's unit stands right of it, outside the edit: what follows keeps clear of it.
int UnitRoom(QWidget* Control)
{
    // Gives 0 for a control that is no TBcEdit or shows no unit; otherwise the label's preferred
    // width plus 4 pixels, so a label 26 wide keeps 30 free.
    auto* e = qobject_cast<TBcEdit*>(Control);
    return e && e->UnitLabel() && e->UnitVisible() ? e->UnitLabel()->sizeHint().width() + 4 : 0;
}

// Puts a control and its lock button into one panel, which then fills a single cell of the form's
// grid. The control takes the stretch and the button keeps its own width, with the unit's room
// between them. The panel is named after the control: bcFund sits in "bcFundLock".
QWidget* WithLock(QWidget* Parent, QWidget* Control, QToolButton* Lock)
{
    auto* p = new TPanel(Parent);
    p->setObjectName(Control->objectName() + QStringLiteral("Lock"));
    auto* row = new QHBoxLayout(p);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(Control, 1);
    row->addSpacing(UnitRoom(Control));
    row->addWidget(Lock);
    return p;
}

// The same cell without a lock button: nothing follows the edit, so the unit's room becomes the
// panel's right margin.
QWidget* WithUnit(QWidget* Parent, TBcEdit* Edit)
{
    auto* p = new TPanel(Parent);
    p->setObjectName(Edit->objectName() + QStringLiteral("Cell"));
    auto* row = new QHBoxLayout(p);
    row->setContentsMargins(0, 0, UnitRoom(Edit), 0);
    row->addWidget(Edit);
    return p;
}

// The grid's fields, in the columns' order, and their titles.
// The pledged bonds' grid: names and figures shown, the ids kept for the rows' checks.
const TDataGridColumn kPledgedColumns[] = {
    {"SFUNDNAME", kwfield::ftString, 64, "账户名称"},
    {"SCOMBINAME", kwfield::ftString, 64, "单元名称"},
    {"SINVESTTYPENAME", kwfield::ftString, 64, "投资类型"},
    {"SREPORTCODE", kwfield::ftString, 64, "债券代码"},
    {"SSTOCKNAME", kwfield::ftString, 64, "债券名称"},
    {"DFACEBALANCE", kwfield::ftFloat, 0, "数量(万元)"},
    {"DMORTARATIO", kwfield::ftFloat, 0, "比例(%)"},
    {"DTRADEBALANCE", kwfield::ftFloat, 0, "成交金额(万元)"},
    {"C_INSIDE_APPRAISE", kwfield::ftString, 64, "内部评级"},
    {"C_OUTER_APPRAISE", kwfield::ftString, 64, "外部评级"},
    {"STRUSTEE", kwfield::ftString, 64, "托管机构"},
    {"SFUNDID", kwfield::ftString, 64, "", "", 0, false},
    {"SCOMBIID", kwfield::ftString, 64, "", "", 0, false},
    {"SINTERCODE", kwfield::ftString, 64, "", "", 0, false},
    {"SINVESTTYPEID", kwfield::ftString, 64, "", "", 0, false},
    {"SCHECKAVAILABLE", kwfield::ftString, 64, "", "", 0, false},
};

// The ratings and custodian of an interbank bond.
struct TBondRatings {
    // Stay empty for a bond that the reference data does not know.
    QString Trustee, Inside, Outer;
};

// Looks the bond up in the shared memory table. When the table is unavailable or the bond unknown,
// the three texts come back empty, and an empty custodian makes CheckDvpSettleType and
// GetMortagageTrustee pass over the bond.
TBondRatings BondRatings(const QString& InterCode)
{
    TBondRatings r;
    TMemStoreRef<IBondproperty> bonds("Bondproperty");
    if (const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(InterCode) : nullptr) {
        r.Trustee = cache::Text(b->Trustee);
        r.Inside = cache::Text(b->InsideAppraise);
        r.Outer = cache::Text(b->OuterAppraise);
    }
    return r;
}

}  // namespace

// ----- building -----

TMortagageRepoInfo::TMortagageRepoInfo(QWidget* Owner) : TBaseFrame(Owner)
{
    // Comes first because it creates the data set that ResetMortagageQuery opens, the grid whose
    // column is switched below and the radio buttons that get their captions.
    setupUi();
    ResetMortagageQuery();
    // The same parameter is handed to the bond dialog as ShowInvestType, so the grid and the
    // dialog agree on whether the investment type is shown.
    const bool investShown = SysText(40301, QStringLiteral("0")) == QLatin1String("1");
    ShowColumn(dbgdMortagageRepo, QStringLiteral("SINVESTTYPENAME"), investShown);
    // The direction names come from the direction table; when it has no such entry, the captions
    // given in setupUi stay.
    if (const REntrustDirection* d = cache::Direction(QStringLiteral("5"), QStringLiteral("5")))
        rbBuy->setText(cache::Text(d->Name));
    if (const REntrustDirection* d = cache::Direction(QStringLiteral("5"), QStringLiteral("6")))
        rbSale->setText(cache::Text(d->Name));
}

TMortagageRepoInfo::~TMortagageRepoInfo() = default;

// Lays the controls out in a grid of four columns, with row as the running line, and attaches the
// handlers after the controls exist, since many handlers read controls other than their own. A new
// line of fields needs its own increment of row, or it lands on top of the next one.
void TMortagageRepoInfo::setupUi()
{
    setObjectName(QStringLiteral("MortagageRepoInfo"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int row = 0;
    const auto place = [&](QWidget* w, int r, int c, int span = 1) { grid->addWidget(w, r, c, 1, span); };

    bcFund = new TBcFund(this);
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("账    户"));
    bcFund->RightLimit = TRightLimit::rlOperate;
    bcFund->MarketLimit = QStringLiteral("5");
    bcAsset = new TBcAsset(this);
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("单    元"));
    bcAsset->RightLimit = TRightLimit::rlOperate;
    btnLockFund = NewLock(this, "btnLockFund");
    btnLockAsset = NewLock(this, "btnLockAsset");
    place(WithLock(this, bcFund, btnLockFund), row, 0, 2);
    place(WithLock(this, bcAsset, btnLockAsset), row, 2, 2);
    ++row;

    TradeRivalType = new TBcDictionary(this);
    TradeRivalType->setObjectName(QStringLiteral("TradeRivalType"));
    TradeRivalType->SetCaption(QStringLiteral("数据字典"));
    TradeRivalType->SetItems({QStringLiteral("1|外部对手")});
    TradeRivalType->hide();
    bcTradeRival = new TBaseControl(this);
    bcTradeRival->setObjectName(QStringLiteral("bcTradeRival"));
    bcTradeRival->SetCaption(QStringLiteral("交易对手"));
    btnRivalOperator = new TKwButton(QStringLiteral("交易员"), this);
    btnRivalOperator->setObjectName(QStringLiteral("btnRivalOperator"));
    btnRivalBankNo = new TKwButton(QStringLiteral("银行账号"), this);
    btnRivalBankNo->setObjectName(QStringLiteral("btnRivalBankNo"));
    btnLockRival = NewLock(this, "btnLockRival");
    place(WithLock(this, bcTradeRival, btnLockRival), row, 0, 2);
    place(btnRivalOperator, row, 2);
    place(btnRivalBankNo, row, 3);
    ++row;

    edtHGDays = NewEdit(this, "edtHGDays", QStringLiteral("回购天数"), QStringLiteral("天"));
    edtHGDays->ValueEdit()->SetKind(TKwEditKind::keInteger);
    // Three characters at most, so the longest term that can be typed is 999 days.
    edtHGDays->ValueEdit()->SetMaxLength(3);
    edtHGDays->ValueEdit()->SetMin(0);
    edtHGDays->ValueEdit()->SetMinAllow(true);
    auto* dirPanel = new TPanel(this);
    dirPanel->setObjectName(QStringLiteral("pnlDirection"));
    auto* dir = new QHBoxLayout(dirPanel);
    dir->setContentsMargins(0, 0, 0, 0);
    lblEntrustDir = new QLabel(QStringLiteral("回购方向:"), dirPanel);
    lblEntrustDir->setObjectName(QStringLiteral("lblEntrustDir"));
    rbBuy = new TKwRadioButton(QStringLiteral("融资回购"), dirPanel);
    rbBuy->setObjectName(QStringLiteral("rbBuy"));
    rbSale = new TKwRadioButton(QStringLiteral("融券回购"), dirPanel);
    rbSale->setObjectName(QStringLiteral("rbSale"));
    dir->addWidget(lblEntrustDir);
    dir->addWidget(rbBuy);
    dir->addWidget(rbSale);
    dir->addStretch(1);
    btnLockDir = NewLock(dirPanel, "btnLockDir");
    dir->addWidget(btnLockDir);
    btnLockHGDays = NewLock(this, "btnLockHGDays");
    place(WithLock(this, edtHGDays, btnLockHGDays), row, 0, 2);
    place(dirPanel, row, 2, 2);
    ++row;

    auto* speedPanel = new TPanel(this);
    speedPanel->setObjectName(QStringLiteral("pnlSpeed"));
    auto* speed = new QHBoxLayout(speedPanel);
    speed->setContentsMargins(0, 0, 0, 0);
    lblClearSpeed = new QLabel(QStringLiteral("清算速度:"), speedPanel);
    lblClearSpeed->setObjectName(QStringLiteral("lblClearSpeed"));
    rbT0 = new TKwRadioButton(QStringLiteral("T+0"), speedPanel);
    rbT0->setObjectName(QStringLiteral("rbT0"));
    rbT1 = new TKwRadioButton(QStringLiteral("T+1"), speedPanel);
    rbT1->setObjectName(QStringLiteral("rbT1"));
    speed->addWidget(lblClearSpeed);
    speed->addWidget(rbT0);
    speed->addWidget(rbT1);
    speed->addStretch(1);
    btnLockSettleSpeed = NewLock(speedPanel, "btnLockSettleSpeed");
    speed->addWidget(btnLockSettleSpeed);
    // A display field: ShowRealDays fills it with the days between the two settlement dates, and
    // the maturity balance and the real rate are computed from it rather than from the repo days.
    edtRealHgDays = NewEdit(this, "edtRealHgDays", QStringLiteral("实际占款天数"), QStringLiteral("天"));
    edtRealHgDays->setEnabled(false);
    place(speedPanel, row, 0, 2);
    place(WithUnit(this, edtRealHgDays), row, 2, 2);
    ++row;

    // Both date pickers start out disabled, and ApplyFormState opens them where dates may be
    // changed. RecalcSettleDates looks at this enabled state before it writes a date.
    const auto picker = [&](const char* Name) {
        auto* p = new TKwDateTimePicker(this);
        p->setObjectName(QString::fromLatin1(Name));
        p->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        p->setCalendarPopup(true);
        p->setEnabled(false);
        return p;
    };
    lblFirstDate = new QLabel(QStringLiteral("首次结算日期:"), this);
    lblFirstDate->setObjectName(QStringLiteral("lblFirstDate"));
    dtFirstSettleDate = picker("dtFirstSettleDate");
    lblSecondDate = new QLabel(QStringLiteral("到期结算日期:"), this);
    lblSecondDate->setObjectName(QStringLiteral("lblSecondDate"));
    dtSecondSettleDate = picker("dtSecondSettleDate");
    btnLockFirstDate = NewLock(this, "btnLockFirstDate");
    btnLockSecondDate = NewLock(this, "btnLockSecondDate");
    place(lblFirstDate, row, 0);
    place(WithLock(this, dtFirstSettleDate, btnLockFirstDate), row, 1);
    place(lblSecondDate, row, 2);
    place(WithLock(this, dtSecondSettleDate, btnLockSecondDate), row, 3);
    ++row;

    // Both settlement types start with the choices 1, 2 and 3 of the same dictionary; LoadRepoInfo
    // sets the choices again and narrows them when the two types are paired. The label may grow
    // beyond its preset width so that the long caption is not cut.
    const auto settleType = [&](const char* Name, const char* Caption) {
        auto* d = new TBcDictionary(this);
        d->setObjectName(QString::fromLatin1(Name));
        d->SetCaption(QString::fromUtf8(Caption));
        d->SetLabelWidth(std::max(d->LabelWidth(), d->Label()->width() + 2));
        d->DictionaryNo = QStringLiteral("40334");
        d->CustomValue()->SetInclude(QStringLiteral("1,2,3"));
        return d;
    };
    bcFirstSettleType = settleType("bcFirstSettleType", "首次结算方式");
    bcSecondSettleType = settleType("bcSecondSettleType", "到期结算方式");
    btnLockFirstType = NewLock(this, "btnLockFirstType");
    btnLockSecondeType = NewLock(this, "btnLockSecondeType");
    place(WithLock(this, bcFirstSettleType, btnLockFirstType), row, 0, 2);
    place(WithLock(this, bcSecondSettleType, btnLockSecondeType), row, 2, 2);
    ++row;

    edtHgRatio = NewEdit(this, "edtHgRatio", QStringLiteral("回购/实际利率"), QStringLiteral("%"));
    Numeric(edtHgRatio, TKwEditKind::keNumeric, 4);
    edtRealRatio = NewEdit(this, "edtRealRatio", QString(), QStringLiteral("%"));
    edtRealRatio->setEnabled(false);
    place(WithUnit(this, edtHgRatio), row, 0, 2);
    place(WithUnit(this, edtRealRatio), row, 2, 2);
    ++row;

    edtTradeBalance = NewEdit(this, "edtTradeBalance", QStringLiteral("回购金额"), QStringLiteral("万元"));
    // The amount is typed in units of 10,000 yuan, while the records hold yuan. Four decimals
    // reach down to a single yuan: 1.2345 stands for 12,345 yuan. The loading and saving methods
    // convert by 10000.
    Numeric(edtTradeBalance, TKwEditKind::keCurrency, 4);
    edtTradeBalance->ValueEdit()->DisplayFormat = QStringLiteral("###,##0.00");
    edtSecondFullBalance = NewEdit(this, "edtSecondFullBalance", QStringLiteral("到期还款金额"));
    Numeric(edtSecondFullBalance, TKwEditKind::keCurrency, 2, 99999999999999.98);
    edtSecondFullBalance->ValueEdit()->DisplayFormat = QStringLiteral("#,##0.00");
    edtSecondFullBalance->setEnabled(false);
    place(WithUnit(this, edtTradeBalance), row, 0, 2);
    place(edtSecondFullBalance, row, 2, 2);
    ++row;
    edtSecondBigFullBalance = NewEdit(this, "edtSecondBigFullBalance", QString());
    edtSecondBigFullBalance->setEnabled(false);
    place(edtSecondBigFullBalance, row, 0, 4);
    ++row;

    pnlFundNetValueChange = new TPanel(this);
    pnlFundNetValueChange->setObjectName(QStringLiteral("pnlFundNetValueChange"));
    edtFundNetValueChange = NewEdit(pnlFundNetValueChange, "edtFundNetValueChange", QStringLiteral("净值变化"),
                                    QStringLiteral("元"));
    (new QHBoxLayout(pnlFundNetValueChange))->addWidget(edtFundNetValueChange);
    pnlFundProfit = new TPanel(this);
    pnlFundProfit->setObjectName(QStringLiteral("pnlFundProfit"));
    edtFundProfit = NewEdit(pnlFundProfit, "edtFundProfit", QStringLiteral("预计收益"), QStringLiteral("元"));
    (new QHBoxLayout(pnlFundProfit))->addWidget(edtFundProfit);
    pnlFundNetValueChange->hide();
    pnlFundProfit->hide();
    place(pnlFundNetValueChange, row, 0, 2);
    place(pnlFundProfit, row, 2, 2);
    ++row;

    // Hidden carrier of the repo's security code. Validating the days fills it, or LoadRepoInfo
    // does so for a deal; the fee calculation, the real rate, the bond dialog and GetRepoInfo read
    // it. While it is empty, no real rate is computed and the fees are reported as zero.
    RedeemCode = new TBcStockCode(this);
    RedeemCode->setObjectName(QStringLiteral("RedeemCode"));
    RedeemCode->SetCaptionCode(QStringLiteral("证券代码"));
    RedeemCode->SetCaptionName(QStringLiteral("证券名称"));
    RedeemCode->SetMarketLimit(QStringLiteral("5"));
    RedeemCode->hide();
    edtDealNo = NewEdit(this, "edtDealNo", QStringLiteral("外部成交编号"));
    edtDealNo->hide();
    place(edtDealNo, row, 0, 2);
    ++row;

    // The pledged bonds, their buttons below.
    auto* bondLabel = new QLabel(QStringLiteral("质押券:"), this);
    bondLabel->setObjectName(QStringLiteral("lblMortagageBond"));
    place(bondLabel, row, 0, 4);
    ++row;
    // The frame's member pointer owns the data set, while the model belongs to the frame as a Qt
    // child and gets the bare pointer. Whoever replaces the data set has to give the model the new
    // one.
    qryMortagageRepo = std::make_unique<TKwDataSet>();
    qryMortagageRepo->setObjectName(QStringLiteral("qryMortagageRepo"));
    MortagageModel = new TDataGridModel(qryMortagageRepo.get(), this);
    // Supplies display text alone: codes become dictionary names and a face amount of 12000 is
    // shown as "12,000". The data set keeps the plain codes and numbers, which the sum and the row
    // texts are built from. Fields without a text of their own return nullopt.
    MortagageModel->Text = [this](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        Q_UNUSED(Row);
        if (IsField(Field, "C_INSIDE_APPRAISE"))
            return cache::DictionaryText(110001, Value);
        if (IsField(Field, "C_OUTER_APPRAISE"))
            return cache::DictionaryText(110000, Value);
        if (IsField(Field, "STRUSTEE"))
            return cache::DictionaryText(10075, Value);
        if (IsField(Field, "DFACEBALANCE"))
            return FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0"));
        if (IsField(Field, "DTRADEBALANCE"))
            return FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0.0000"));
        return std::nullopt;
    };
    auto* gridHost = new QWidget(this);
    gridHost->setObjectName(QStringLiteral("pnlMortagageGrid"));
    dbgdMortagageRepo = MakeDataGrid(gridHost, QStringLiteral("dbgdMortagageRepo"),
                                     {.model = MortagageModel,
                                      .selection = QAbstractItemView::SingleSelection,
                                      .rowHeader = true,
                                      .rowHeight = 20,
                                      .fill = true});
    InstallColumns(dbgdMortagageRepo, MortagageModel, kPledgedColumns);
    gridHost->setMinimumHeight(110);
    grid->addWidget(gridHost, row, 0, 1, 4);
    // The bond grid's line takes the spare height, so the entry lines keep their size when the
    // window grows.
    grid->setRowStretch(row, 1);
    ++row;
    lblMortagageSum = new QLabel(QStringLiteral("合计:0"), this);
    lblMortagageSum->setObjectName(QStringLiteral("lblMortagageSum"));
    place(lblMortagageSum, row, 0, 4);
    ++row;
    pnlMortagageButtons = new TPanel(this);
    pnlMortagageButtons->setObjectName(QStringLiteral("pnlMortagageButtons"));
    auto* buttons = new QHBoxLayout(pnlMortagageButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    btnAdd = new TKwButton(QStringLiteral("添加"), pnlMortagageButtons);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnModify = new TKwButton(QStringLiteral("修改"), pnlMortagageButtons);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnRemove = new TKwButton(QStringLiteral("删除"), pnlMortagageButtons);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    for (TKwButton* b : {btnAdd, btnModify, btnRemove})
        buttons->addWidget(b);
    place(pnlMortagageButtons, row, 0, 4);
    ++row;

    pnlBottom = new TPanel(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QGridLayout(pnlBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bcOperator = new TBcOperator(pnlBottom);
    bcOperator->setObjectName(QStringLiteral("bcOperator"));
    bcOperator->SetCaption(QStringLiteral("交易员"));
    lblRemark = new QLabel(QStringLiteral("备    注:"), pnlBottom);
    lblRemark->setObjectName(QStringLiteral("lblRemark"));
    mmoRemark = new TKwMemo(pnlBottom);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setMaximumHeight(48);
    lblenddate = new QLabel(QStringLiteral("结束日期:"), pnlBottom);
    lblenddate->setObjectName(QStringLiteral("lblenddate"));
    kwEndDate = new TKwDateTimePicker(pnlBottom);
    kwEndDate->setObjectName(QStringLiteral("kwEndDate"));
    kwEndDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    btnLockOperator = NewLock(pnlBottom, "btnLockOperator");
    btnLockRemark = NewLock(pnlBottom, "btnLockRemark");
    bottom->addWidget(WithLock(pnlBottom, bcOperator, btnLockOperator), 0, 0, 1, 2);
    bottom->addWidget(lblenddate, 0, 2);
    bottom->addWidget(kwEndDate, 0, 3);
    bottom->addWidget(lblRemark, 1, 0);
    bottom->addWidget(WithLock(pnlBottom, mmoRemark, btnLockRemark), 1, 1, 1, 3);
    place(pnlBottom, row, 0, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Handlers.
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    bcFund->OnValidate = [this](QObject*, bool& v) { bcFundValidate(v); };
    bcAsset->OnChange = [this](QObject*) { bcAssetChange(); };
    bcAsset->OnValidate = [this](QObject*, bool& v) { bcAssetValidate(v); };
    bcTradeRival->OnChange = [this](QObject*) { bcTradeRivalChange(); };
    connect(btnRivalOperator, &QAbstractButton::clicked, this, [this] { btnRivalOperatorClick(); });
    connect(btnRivalBankNo, &QAbstractButton::clicked, this, [this] { btnRivalBankNoClick(); });
    // Validation accepts an empty counterparty too and just passes the choice on to the settlement
    // types. Whether a counterparty is required depends on class and parameters and is decided in
    // CheckTradeRival.
    bcTradeRival->OnValidate = [this](QObject*, bool& v) {
        RivalId = bcTradeRival->GetValue();
        ApplyRivalSettleTypes(RivalId);
        v = true;
    };
    edtHGDays->OnValidate = [this](QObject*, bool& v) { edtHGDaysValidate(v); };
    // A change of the days is only forwarded to the window. The repo code and the dates follow on
    // validation, when the number is complete, so typing "14" does not look up a one-day repo on
    // the way.
    edtHGDays->OnChange = [this](QObject* s) {
        if (OnHgDaysChange)
            OnHgDaysChange(s);
    };
    edtHgRatio->OnValidate = [this](QObject*, bool& v) { edtHgRatioValidate(v); };
    edtHgRatio->OnChange = [this](QObject*) { RecalcSecondFullBalance(); };
    edtTradeBalance->OnValidate = [this](QObject*, bool& v) { edtTradeBalanceValidate(v); };
    edtTradeBalance->OnChange = [this](QObject*) { edtTradeBalanceChange(); };
    edtRealHgDays->OnChange = [this](QObject*) { RecalcSecondFullBalance(); };
    edtSecondFullBalance->OnChange = [this](QObject*) { edtSecondFullBalanceChange(); };
    edtSecondFullBalance->OnValidate = [this](QObject*, bool& v) { edtSecondFullBalanceValidate(v); };
    dtFirstSettleDate->OnValidate = [this](QWidget*, bool& v) { dtFirstSettleDateValidate(v); };
    dtSecondSettleDate->OnValidate = [this](QWidget*, bool& v) { dtSecondSettleDateValidate(v); };
    // dateChanged is emitted for dates set by code as well as by the user, so the real days and
    // the maturity balance also follow the dates that loading or RecalcSettleDates puts in. A date
    // equal to the one already shown emits nothing.
    for (TKwDateTimePicker* p : {dtFirstSettleDate, dtSecondSettleDate})
        connect(p, &QDateTimeEdit::dateChanged, this, [this] { DateChanged(); });
    bcFirstSettleType->OnChange = [this](QObject*) { bcFirstSettleTypeChange(); };
    // Connected to clicked and not to toggled: setChecked emits no click, so the direction and
    // speed set while loading fire no frame events and recalculate nothing.
    for (QRadioButton* b : {rbBuy, rbSale})
        connect(b, &QRadioButton::clicked, this, [this] { rbBuyClick(); });
    for (QRadioButton* b : {rbT0, rbT1})
        connect(b, &QRadioButton::clicked, this, [this] { rbT0Click(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { btnModifyClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    // The double click goes through the button, so it does nothing while btnModify is disabled.
    connect(dbgdMortagageRepo, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnModify->isEnabled())
            btnModify->click();
    });
    for (TBcEdit* e : {edtHGDays, edtTradeBalance})
        connect(e->ValueEdit(), &QLineEdit::textEdited, e, [e] { e->setProperty("typed", true); });
    btnRemove->installEventFilter(this);
    ConnectLocks();
    rbBuy->setChecked(true);
    rbT0->setChecked(true);
}

bool TMortagageRepoInfo::eventFilter(QObject* Watched, QEvent* Event)
{
    // Tab past the last stop is swallowed when the window took the focus elsewhere.
    if (Watched == btnRemove && Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Tab &&
        OnLastControl) {
        // The last stop is searched for at each key press, because it shifts as controls are
        // enabled, disabled or hidden. Tab is swallowed just when that stop is btnRemove and the
        // window's OnLastControl answers true; otherwise the key takes its usual way.
        QWidget* last = nullptr;
        for (QWidget* w : TabOrderList(this))
            if (IsControlWithin(this, w) && CanTakeFocus(w))
                last = w;
        if (last == btnRemove && OnLastControl())
            return true;
    }
    return TBaseFrame::eventFilter(Watched, Event);
}

// ----- small helpers -----

bool TMortagageRepoInfo::IsDealing() const
{
    return IsDealFormState(FormState);
}

// Reduces the form state to the kinds this frame branches on. Kind 1 lists accounts by the query
// right and locks the deal number, kind 2 is a new instruction with everything open, and kind 3 is
// a change in which fund, unit, direction and days stay fixed.
int TMortagageRepoInfo::ModeKind() const
{
    return BondModeKind(FormState);
}

// The picker works on units, whereas records, frame events and price calculations carry a
// combination id; this translates the one into the other.
int TMortagageRepoInfo::CombiOfAsset() const
{
    TMemStoreRef<ICombi> combis("Combi");
    return combis->GetCombiOfAsset(bcAsset->GetAsInteger());
}

// The fund's own business date counts first. An unknown fund, or one whose date is 0, falls back
// to the system's business date.
int TMortagageRepoInfo::FundBusinessDate() const
{
    if (const RFundinfo* f = cache::Fund(FundId.toInt()))
        if (f->BusinessDate != 0)
            return f->BusinessDate;
    return GetBusinessDate();
}

// Returns false in every case, so a check can end with "return Refuse(...)". A null or disabled
// control gets no focus, and then only the message is shown.
bool TMortagageRepoInfo::Refuse(const QString& Text, QWidget* Focus)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
    if (Focus && Focus->isEnabled())
        SafeFocus(Focus);
    return false;
}

// A number that makes no valid date leaves the picker as it was, without a message.
void TMortagageRepoInfo::SetPickerDate(TKwDateTimePicker* Picker, int Date)
{
    const QDate d = IntDate(Date);
    if (d.isValid())
        Picker->setDate(d);
}

// The direction codes used throughout the frame: "5" for rbBuy, which borrows money against bonds,
// and "6" for rbSale, which lends it.
QString TMortagageRepoInfo::GetEntrustDirection() const
{
    return rbBuy->isChecked() ? QStringLiteral("5") : QStringLiteral("6");
}

// The result doubles as a number of days: RecalcSettleDates adds 0 or 1 to the trade date to get
// the first settlement date.
int TMortagageRepoInfo::GetSettleSpeed() const
{
    return rbT0->isChecked() ? 0 : 1;
}

// Any code but "5" selects rbSale, an empty one too. No click is emitted, so the direction event
// and the colours do not follow from this call.
void TMortagageRepoInfo::SetEntrustDirection(const QString& Code)
{
    (Code == QLatin1String("5") ? rbBuy : rbSale)->setChecked(true);
}

// Any code but "0" selects T+1, an empty one too. The dates are not recalculated here; that is up
// to the caller.
void TMortagageRepoInfo::SetSettleSpeed(const QString& Code)
{
    (Code == QLatin1String("0") ? rbT0 : rbT1)->setChecked(true);
}

// LoadRepoInfo calls this afresh for the terms it loads. captured10503_ keeps the list as it was
// at that moment, and CheckRepoTerms compares it with the current one to notice a change made
// while the deal was being entered.
void TMortagageRepoInfo::ReadTermParameters()
{
    SettleTypePairing = SysText(60720, QStringLiteral("0")) == QLatin1String("1");
    TraderEditable = SysText(10503, QStringLiteral("1,2,3,4,5,6,7,8,9"));
    PledgeMode = SysText(60588, QStringLiteral("0"));
    captured10503_ = TraderEditable;
}

// ----- loading -----

void TMortagageRepoInfo::LoadAccountInfo(const QString& State, const QString& Class, const RAccountInfo* Account)
{
    // State and class are stored before anything else, because ModeKind, bcFundChange and
    // bcAssetValidate read them in the steps below.
    FormState = State;
    BusinClass = Class;
    const TRightLimit limit = ModeKind() == 1 ? TRightLimit::rlQuery : TRightLimit::rlOperate;
    bcFund->RightLimit = limit;
    bcAsset->RightLimit = limit;
    bcFund->RefreshItems();
    // A new entry starts with the first fund in the list. The outright call of bcFundChange fills
    // the units and counterparties that belong to it.
    if (State == QLatin1String("1")) {
        bcFund->SetItemIndex(0);
        FundId = bcFund->GetValue();
        bcFundChange();
        bcOperator->RefreshItems();
        bcOperator->SetItemIndex(0);
    }
    // The fund is validated before the unit is set, as bcFundValidate tells bcAsset which fund's
    // units it may list. The record names a combination, so the unit is taken from that
    // combination's AssetId; an unknown combination leaves the unit empty.
    if (Account) {
        bcFund->SetValue(Account->FundId);
        bcFund->Validate();
        int asset = 0;
        if (const RCombi* c = cache::Combi(Account->CombiId.toInt()))
            asset = c->AssetId;
        bcAsset->SetValue(asset ? QString::number(asset) : QString());
        bcAsset->Validate();
        // Set after the unit's validation, which refills the trader list for the chosen unit.
        bcOperator->SetValue(Account->OperatorNo);
    } else {
        // Without a record the current operator is proposed as the trader, again after the unit's
        // validation has filled the list.
        bcFund->Validate();
        bcAsset->Validate();
        QString me;
        GetCurrentOperatorNo(me);
        bcOperator->SetValue(me);
    }
    const int kind = ModeKind();
    // Fund and unit can be chosen for a new instruction alone; the trader can also be replaced
    // when an instruction is changed.
    bcFund->SetReadOnly(kind != 2);
    bcAsset->SetReadOnly(kind != 2);
    bcOperator->SetReadOnly(kind != 2 && kind != 3);
}

// Resets the counterparty's contacts before it shows those of the record, so nothing of the
// instruction shown before remains. "0" stands for no trader and no account, both here and in the
// record written by GetTradeRivalInfo.
void TMortagageRepoInfo::LoadTradeRivalInfo(const QString& State, const QString& Class, const RTradeRivalInfo* Rival)
{
    FormState = State;
    BusinClass = Class;
    RivalTraderId = QStringLiteral("0");
    RivalAccountNo = QStringLiteral("0");
    RivalTraderName.clear();
    // Forgotten so that the next bcTradeRivalChange looks the contacts up even when the
    // counterparty is the same as before.
    LastRivalSeen.clear();
    TradeRivalType->SetItemIndex(0);
    RefreshTradeRivals();
    if (Rival) {
        // The counterparty validated with its own type; the record's settlement types, loaded
        // after it, stay over the ones its template would give.
        SetTradeRival(Rival->RivalNo);
        // Choosing the counterparty can fill in default contacts, so the record's own trader and
        // account are put in after it.
        RivalTraderName = Rival->RivalTraderName;
        RivalAccountNo = Rival->RivalAccountNo.isEmpty() ? QStringLiteral("0") : Rival->RivalAccountNo;
        btnRivalOperator->setText(RivalTraderName.isEmpty() ? QStringLiteral("空交易员") : RivalTraderName);
        // A dealer's name is unique only within his counterparty.
        RivalTraderId = RivalTraderIdOf(Rival->RivalNo.toInt(), RivalTraderName);
        if (RivalTraderId.isEmpty())
            RivalTraderId = QStringLiteral("0");
    }
    btnRivalOperator->setEnabled(!bcTradeRival->GetValue().isEmpty());
    btnRivalBankNo->setEnabled(!bcTradeRival->GetValue().isEmpty());
    ApplyRivalReadOnly(State);
}

// Refills the counterparties that the current fund may deal with and puts the former choice back
// by its value. The list starts with an empty entry, so a counterparty can be taken out again;
// without a fund the list is empty.
void TMortagageRepoInfo::RefreshTradeRivals()
{
    const QString keep = bcTradeRival->GetValue();
    QStringList items;
    if (!bcFund->GetValue().isEmpty()) {
        items << QString();
        QStringList lines;
        TMemStoreRef<ITradeRival> rivals("TradeRival");
        rivals->FillFundRivals(lines, bcFund->GetAsInteger(), QStringLiteral("5,6"));
        // Only the first two parts of a line go into the picker: "12|Name|more" becomes "12|Name".
        for (const QString& line : lines)
            items << line.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + line.section(QLatin1Char('|'), 1, 1);
    }
    bcTradeRival->SetItems(items);
    bcTradeRival->SetValue(keep);
}

// Keeps trader, account and settlement types in step with the counterparty. An empty choice resets
// the contacts to "0", disables both buttons and forgets LastRivalSeen, so that picking the same
// counterparty again afterwards looks its contacts up anew.
void TMortagageRepoInfo::bcTradeRivalChange()
{
    const QString rival = bcTradeRival->GetValue();
    btnRivalOperator->setEnabled(!rival.isEmpty());
    btnRivalBankNo->setEnabled(!rival.isEmpty());
    if (rival.isEmpty()) {
        btnRivalOperator->setText(QStringLiteral("交易员"));
        RivalTraderId = QStringLiteral("0");
        RivalTraderName.clear();
        RivalAccountNo = QStringLiteral("0");
        LastRivalSeen.clear();
        return;
    }
    // The same counterparty again keeps the trader and account chosen for it.
    if (rival != LastRivalSeen) {
        btnRivalOperator->setText(LookUpRivalContacts(rival, RivalTraderId, RivalTraderName, RivalAccountNo));
        LastRivalSeen = rival;
    }
    // Kept for edtHgRatioValidate, which applies the settlement types of this counterparty once
    // more.
    RivalId = rival;
    ApplyRivalSettleTypes(rival);
}

// The choosers for trader and account get this answer, so they follow the lock on the counterparty
// field and need no state of their own.
bool TMortagageRepoInfo::RivalViewOnly() const
{
    return bcTradeRival->ReadOnly() || !bcTradeRival->isEnabled();
}

void TMortagageRepoInfo::btnRivalOperatorClick()
{
    const QString rival = bcTradeRival->GetValue();
    QString caption;
    // The caption changes only when the chooser reports a new trader; a cancelled dialog leaves
    // id, name and button text as they were.
    if (!rival.isEmpty() && EditRivalTrader(rival, RivalViewOnly(), RivalTraderId, RivalTraderName, caption))
        btnRivalOperator->setText(caption);
}

void TMortagageRepoInfo::btnRivalBankNoClick()
{
    const QString rival = bcTradeRival->GetValue();
    if (!rival.isEmpty())
        ChooseRivalAccount(rival, RivalViewOnly(), RivalAccountNo);
}

// Fills the terms in the order they depend on each other: direction, speed and days, then the
// dates, the bonds, the real days and the real rate. Without a record it shows the defaults. Ready
// stays false when this returns, so ApplyFormState has to follow; until then dates are written
// into disabled pickers and an unreachable settlement date gives no message.
void TMortagageRepoInfo::LoadRepoInfo(const QString& State, const RMortagageRepoInfo* Repo)
{
    // Not ready until the terms are in; the term parameters read anew.
    Ready = false;
    FormState = State;
    ReadTermParameters();
    // The derived figures start at nothing.
    edtSecondFullBalance->SetValue(QStringLiteral("0"));
    edtSecondBigFullBalance->SetValue(QStringLiteral("零"));
    edtRealHgDays->SetValue(QStringLiteral("0"));
    // The settlement types the pairing allows, an empty choice first.
    bcFirstSettleType->CustomValue()->SetInclude(SettleTypePairing ? QStringLiteral("2,3") : QStringLiteral("1,2,3"));
    // With pairing on, a first type "2" goes with a second type "1", and "3" goes with "3", as
    // bcFirstSettleTypeChange sets them. That is why the first list leaves out "1" and the second
    // leaves out "2".
    bcSecondSettleType->CustomValue()->SetInclude(SettleTypePairing ? QStringLiteral("1,3") : QStringLiteral("1,2,3"));
    for (TBcDictionary* d : {bcFirstSettleType, bcSecondSettleType}) {
        d->RefreshItems();
        QStringList items = d->Items();
        items.prepend(QString());
        d->SetItems(items);
    }
    if (Repo) {
        // A repo's terms in the order they derive from each other.
        bcFund->Validate();
        bcAsset->Validate();
        // Kept whole for later comparison: CheckRepoTerms measures the entered rate, amount and
        // settlement types against it, and in states "12" and "4" the maturity balance shown is
        // the one stored here.
        Loaded = *Repo;
        // While this is set, RecalcSettleDates returns at once and edtTradeBalanceChange reports
        // no fees, so filling the fields one by one does not overwrite the stored dates.
        Loading = true;
        SetEntrustDirection(Repo->EntrustDirection);
        SetSettleSpeed(QString::number(Repo->SettleSpeed));
        edtHGDays->SetValue(QString::number(Repo->RepoDays));
        // A record without a settlement date gets its dates from the deal date. Loading has to be
        // dropped for this one call, as RecalcSettleDates does nothing while it is set.
        const auto derive = [&] {
            TradeDate = Repo->DealDate;
            Loading = false;
            RecalcSettleDates();
            Loading = true;
        };
        if (Repo->FirstSettleDate > 0)
            SetPickerDate(dtFirstSettleDate, Repo->FirstSettleDate);
        else
            derive();
        edtHgRatio->SetValue(QString::number(Repo->RepoRate, 'f', 4));
        edtHgRatio->Validate();
        // Set after the rate's validation, which can put in the settlement types of the
        // counterparty's template; the record's own type has to stand.
        bcFirstSettleType->SetValue(Repo->FirstSettleType);
        // From yuan to units of 10,000 yuan: 50,000,000 is shown as 5000.0000.
        edtTradeBalance->SetValue(QString::number(Repo->RepoBalance / 10000, 'f', 4));
        edtTradeBalance->Validate();
        edtHGDays->Validate();
        if (Repo->SecondSettleDate > 0)
            SetPickerDate(dtSecondSettleDate, Repo->SecondSettleDate);
        else
            derive();
        bcSecondSettleType->SetValue(Repo->SecondSettleType);
        LockFlag = Repo->Locked;
        LoadMortagageList(Repo->MortgageBonds);
        RepoDays = edtHGDays->GetAsInteger();
        // Called outright because a picker that already showed the stored date emits no
        // dateChanged, and the real days were set to 0 above.
        ShowRealDays();
        RealRepoDays = edtRealHgDays->GetAsInteger();
        RecalcRealRate();
        // In a dealing state the repo code comes from the record and replaces what the validation
        // of the days may have found.
        if (IsDealing())
            RedeemCode->SetInterCode(Repo->InterCode);
        // ApplyFormState reads this to decide whether speed, dates and settlement types are
        // frozen, one more reason to load before applying the state.
        DealExecuteStatus = Repo->DealExecuteStatus;
        // Set a second time: loading the bonds runs SumMortagageTradeBalance, which can put the
        // bonds' sum into the amount, and the record's amount has to come back.
        edtTradeBalance->SetValue(QString::number(Repo->RepoBalance / 10000, 'f', 4));
        RecalcSecondFullBalance();
        // For a locked financing repo under a pledge mode that contains "2" the bonds are summed
        // once more after the amount. Where PledgedSumSetsAmount allows it, the sum then has the
        // last word over the record's amount.
        if (PledgeMode.contains(QLatin1Char('2')) && Repo->EntrustDirection == QLatin1String("5") && LockFlag)
            SumMortagageTradeBalance();
    } else {
        // No repo yet: financing at T+0; a new entry takes the operator's speed and today's dates.
        rbBuy->setChecked(true);
        rbT0->setChecked(true);
        PaintDirection();
        if (State == QLatin1String("1")) {
            // The operator's own default speed replaces the T+0 set above. Both dates start at
            // today's business date and move apart once the days are validated.
            SetSettleSpeed(OperatorParam(QStringLiteral("BondTradeDefaultSpeed"), QStringLiteral("0")));
            SetPickerDate(dtFirstSettleDate, GetBusinessDate());
            SetPickerDate(dtSecondSettleDate, GetBusinessDate());
        }
    }
    ShowFundValuePanels(FundId);
    Loading = false;
    // Dealing shows no instruction remark.
    const bool dealing = IsDealing();
    lblRemark->setVisible(!dealing);
    mmoRemark->setVisible(!dealing);
    btnLockRemark->setVisible(!dealing);
}

void TMortagageRepoInfo::LoadBasicInfo(const QString& State, const QString& Class, const RBasicInfo* Basic)
{
    FormState = State;
    BusinClass = Class;
    if (Basic)
        edtDealNo->SetValue(Basic->DealNo);
    edtDealNo->SetReadOnly(ModeKind() == 1);
}

void TMortagageRepoInfo::LoadOtherTradeDetail(const QString&, const ROtherTradeDetail*, const QString&) { }

// Shuts the terms first and then reopens what the state allows, so a state that is not handled
// leaves them closed. Dealing states and instruction states take separate ways; both end by
// setting Ready. It reads values that LoadRepoInfo has set, such as DealExecuteStatus and
// TraderEditable, and must run after it.
void TMortagageRepoInfo::ApplyFormState(const QString& State)
{
    FormState = State;
    const auto setTerms = [this](bool On) {
        for (QWidget* w : std::initializer_list<QWidget*>{rbT0, rbT1, rbBuy, rbSale, edtHgRatio, edtTradeBalance, edtHGDays})
            SetEditEnabled(w, On);
    };
    if (IsDealing()) {
        setTerms(false);
        bcFirstSettleType->SetReadOnly(true);
        bcSecondSettleType->SetReadOnly(true);
        pnlMortagageButtons->hide();
        // A deal being entered in state "3" reopens the elements listed in parameter 10503, unless
        // the operator's AutoCanEdit setting is something other than "1".
        if (State == QLatin1String("3") &&
            OperatorParam(QStringLiteral("AutoCanEdit"), QStringLiteral("1")) == QLatin1String("1"))
            ApplyTraderEditableElements();
        DisableDeadLocks();
    } else {
        setTerms(false);
        for (QWidget* w :
             std::initializer_list<QWidget*>{btnAdd, btnModify, btnRemove, dtFirstSettleDate, dtSecondSettleDate})
            w->setEnabled(false);
        bcFirstSettleType->SetReadOnly(true);
        bcSecondSettleType->SetReadOnly(true);
        const int kind = ModeKind();
        if (kind == 2 || kind == 3) {
            setTerms(true);
            for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnModify, btnRemove})
                w->setEnabled(true);
            bcFirstSettleType->SetReadOnly(false);
            bcSecondSettleType->SetReadOnly(false);
            // The bond window's default: dates follow the speed unless the station says "0".
            const bool dates = SysText(60205, QStringLiteral("1")) == QLatin1String("1");
            dtFirstSettleDate->setEnabled(dates);
            dtSecondSettleDate->setEnabled(dates);
        }
        // A change keeps direction and days as they were; the days also determine the repo code,
        // so other days would mean another security.
        if (kind == 3) {
            for (QWidget* w : std::initializer_list<QWidget*>{rbBuy, rbSale, edtHGDays})
                w->setEnabled(false);
            // At execution status "3" speed, dates and settlement types are frozen as well. If
            // parameter 10121 is "2", the rate and the bond buttons close too, while the amount
            // stays open.
            if (DealExecuteStatus == QLatin1String("3")) {
                for (QWidget* w : std::initializer_list<QWidget*>{rbT0, rbT1, dtFirstSettleDate, dtSecondSettleDate})
                    w->setEnabled(false);
                bcFirstSettleType->SetReadOnly(true);
                bcSecondSettleType->SetReadOnly(true);
                if (SysText(10121, QString()) == QLatin1String("2"))
                    for (QWidget* w : std::initializer_list<QWidget*>{edtHgRatio, btnAdd, btnModify, btnRemove})
                        w->setEnabled(false);
            }
        }
        // Only a new instruction takes the kept values: a loaded one keeps its own.
        if (kind == 2)
            RestoreLocks();
    }
    // Set last, after the kept values are restored. From here on missing input is reported to the
    // user, and RecalcSettleDates leaves a disabled picker's date alone.
    Ready = true;
}

// Opens the elements a dealer may change, by the digits in TraderEditable: 1 the rate, 4 the
// amount, 6 both settlement types, 8 the pledged bonds' buttons. With "1,6" the rate and the types
// open and the amount stays shut. It relies on the caller having closed them before, since it
// closes nothing but the maturity balance.
void TMortagageRepoInfo::ApplyTraderEditableElements()
{
    const auto has = [this](const char* Digit) {
        return IsInList(QString::fromLatin1(Digit), TraderEditable, false, QLatin1Char(','));
    };
    if (has("1"))
        edtHgRatio->setEnabled(true);
    if (has("4")) {
        edtTradeBalance->setEnabled(true);
        edtSecondFullBalance->setEnabled(false);
    }
    if (has("6")) {
        bcFirstSettleType->SetReadOnly(false);
        bcSecondSettleType->SetReadOnly(false);
    }
    if (has("8"))
        pnlMortagageButtons->show();
}

// ----- fund, unit and the panels -----

void TMortagageRepoInfo::bcFundChange()
{
    // An empty choice leaves the former fund and its lists in place; bcFundValidate is the one to
    // refuse it.
    if (bcFund->GetValue().isEmpty())
        return;
    // The picker is told the fund before its list is refilled, or it would offer the units of the
    // fund before. A new entry then takes the first unit.
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->RefreshItems();
    if (FormState == QLatin1String("1"))
        bcAsset->SetItemIndex(0);
    FundId = bcFund->GetValue();
    FireEvent(QStringLiteral("GetFundId"), {FundId});
    RefreshTradeRivals();
}

// Refuses an empty fund, silently while the frame is still loading and with a message once Ready
// is set. An accepted fund is announced to the other frames and limits the units to its own.
void TMortagageRepoInfo::bcFundValidate(bool& Valid)
{
    if (bcFund->GetValue().isEmpty()) {
        if (Ready)
            ShowMessageBox(QStringLiteral("请输入账户。"), QStringLiteral("提示"));
        Valid = false;
        return;
    }
    FundId = bcFund->GetValue();
    FireEvent(QStringLiteral("GetFundId"), {FundId});
    bcAsset->FundIds = FundId;
    // With each accepted validation the end date starts over at the fund's business date.
    SetPickerDate(kwEndDate, FundBusinessDate());
    Valid = true;
}

void TMortagageRepoInfo::bcAssetChange()
{
    // Before Ready is set this stays silent; during loading bcAssetValidate sets CombiId and fires
    // the same two events.
    if (!Ready || bcAsset->GetValue().isEmpty())
        return;
    CombiId = QString::number(CombiOfAsset());
    FireEvent(QStringLiteral("GetCombiId"), {CombiId});
    FireEvent(QStringLiteral("GetInterCode"), {QString(), CombiId});
}

// Accepts the unit, refills the trader list for its combination and announces the combination.
// Without a fund it returns and leaves Valid as the caller passed it, since the missing fund is
// refused by the fund's own validation.
void TMortagageRepoInfo::bcAssetValidate(bool& Valid)
{
    if (bcFund->GetValue().isEmpty())
        return;
    if (bcAsset->GetValue().isEmpty()) {
        if (Ready)
            ShowMessageBox(QStringLiteral("请选择单元。"), QStringLiteral("提示"));
        Valid = false;
        return;
    }
    // Remembered because the list is refilled below; the same trader is put back afterwards.
    const QString trader = bcOperator->GetValue();
    // With parameter 60193 at "3" the trader picker does not allow an empty choice while its list
    // is being filled. The property is put back right after, so CheckOperator stays the place that
    // asks for a trader.
    const bool mayNotBeEmpty = SysText(60193, QStringLiteral("1")) == QLatin1String("3");
    if (mayNotBeEmpty)
        bcOperator->AllowEmpty = false;
    const int combi = CombiOfAsset();
    // For a deal or a view the picker refreshes its own full list; for an entry or a change it
    // gets the traders picked for this combination and business class.
    if (IsDealing() || ModeKind() == 1)
        bcOperator->RefreshItems();
    else
        instructions::FillTraderPicker(bcOperator, combi, BusinClass, 0);
    if (mayNotBeEmpty)
        bcOperator->AllowEmpty = true;
    bcOperator->SetValue(trader);
    CombiId = QString::number(combi);
    FireEvent(QStringLiteral("GetCombiId"), {CombiId});
    FireEvent(QStringLiteral("GetInterCode"), {QString(), CombiId});
    Valid = true;
}

// The two panels are shown for a fund of type "4" outside dealing, when parameter 50501 is "1".
// These cheap conditions are tested first, so the database is asked only if they hold. The figures
// are emptied before the panels appear, as they may belong to another fund.
void TMortagageRepoInfo::ShowFundValuePanels(const QString& Fund)
{
    bool show = false;
    if (!IsDealing() && SysText(50501, QStringLiteral("0")) == QLatin1String("1") && !Fund.isEmpty())
        show = SelectSqlText(QStringLiteral("select c_fund_type from tfundinfo where l_fund_id = :fund"), 20,
                             {{QStringLiteral("fund"), Fund.toInt()}}) == QLatin1String("4");
    if (show) {
        edtFundNetValueChange->SetValue(QString());
        edtFundProfit->SetValue(QString());
    }
    pnlFundNetValueChange->setVisible(show);
    pnlFundProfit->setVisible(show);
}

// ----- direction and speed -----

void TMortagageRepoInfo::PaintDirection()
{
    // Copies the text colour of the checked direction button to the terms beside it, so both
    // directions can be told apart by colour. It has to be called after a direction is set by
    // code, since that emits no click.
    const QColor colour = (rbBuy->isChecked() ? rbBuy : rbSale)->palette().color(QPalette::WindowText);
    for (QWidget* w : std::initializer_list<QWidget*>{lblEntrustDir, edtHgRatio, edtTradeBalance, rbT0, rbT1}) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, colour);
        w->setPalette(p);
    }
}

// Serves both direction buttons. The real rate is computed again because the direction goes into
// orders::CalcRepoActualPrice.
void TMortagageRepoInfo::rbBuyClick()
{
    FireEvent(QStringLiteral("F_GetEntrustDirection"), {GetEntrustDirection()});
    PaintDirection();
    RecalcRealRate();
}

// Serves both speed buttons. The dates are moved first, so the window's handler finds the new
// ones, and it gets the button that is now checked.
void TMortagageRepoInfo::rbT0Click()
{
    RecalcSettleDates();
    if (OnSettleSpeedChange)
        OnSettleSpeedChange(GetSettleSpeed() == 0 ? rbT0 : rbT1);
}

// ----- days, dates and the repo code -----

void TMortagageRepoInfo::edtHGDaysValidate(bool& Valid)
{
    // Nothing typed yet: the terms check names the missing days when the repo is sent.
    if (Untouched(edtHGDays)) {
        Valid = true;
        return;
    }
    try {
        const int days = edtHGDays->GetAsInteger();
        // An empty refusal text means the days are acceptable; otherwise the text itself is the
        // message.
        const QString refusal = RepoDaysRefusal(days);
        if (!refusal.isEmpty()) {
            ShowMessageBox(refusal, QStringLiteral("提示"));
            Valid = false;
            return;
        }
        // Finds the repo security whose term equals the days: a row of type "1" in thgratio with
        // l_ratio equal to the days, whose security belongs to market 5. For 7 days that is the
        // row with l_ratio 7.
        const QString code = SelectSqlText(QStringLiteral("select a.vc_inter_code from thgratio a, tstockinfo b where "
                                                          "a.vc_inter_code = b.vc_inter_code and b.c_market_no = '5' and "
                                                          "a.c_parameter_type = '1' and a.l_ratio = :days"),
                                           20, {{QStringLiteral("days"), days}});
        if (code.isEmpty()) {
            // An unknown term is refused in any case. With parameter 10105 at "1" the user may
            // have the code added, but Valid stays false even when that succeeds; the next
            // validation then runs the lookup again and can find the new code.
            Valid = false;
            if (SysText(10105, QStringLiteral("0")) != QLatin1String("1")) {
                ShowMessageBox(QStringLiteral("该回购天数对应的回购证券代码不存在。"), QStringLiteral("提示"));
                return;
            }
            if (!ShowYesNoBox(2, QStringLiteral("该回购代码不存在,是否添加此代码信息?"), QStringLiteral("提示")))
                return;
            QString added;
            ShowMessageBox(AddHGCode(days, added) ? QStringLiteral("新增回购代码成功。")
                                                  : QStringLiteral("新增回购代码失败。"),
                           QStringLiteral("提示"));
            return;
        }
        RedeemCode->SetInterCode(code);
        const RStockinfo* stock = cache::Stock(code);
        const RStocktype* type = nullptr;
        if (stock) {
            TMemStoreRef<IStockType> types("StockType");
            type = types->GetStockType(cache::Text(stock->Market), cache::Text(stock->StockType));
        }
        // The security's type has to list "6" among its instruction interfaces. A code missing
        // from the cache, or one without a known type, is refused in the same way.
        if (!type || !IsInList(QStringLiteral("6"), cache::Text(type->InstrInterfaces), false, QLatin1Char(','))) {
            ShowMessageBox(
                QStringLiteral("该证券代码不能被下达成银行间质押式回购指令!\r\n\r\n请检查其所在证券类别是否具有银行间质"
                               "押式回购指令界面权限."),
                QStringLiteral("提示"));
            Valid = false;
            return;
        }
        // Reached after the checks above: the new term is taken over and the settlement dates move
        // with it.
        RepoDays = days;
        RecalcSettleDates();
        Valid = true;
    } catch (const std::exception& e) {
        // An error thrown while reading days or database counts as a failed validation and is
        // shown, rather than leaving the handler.
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        Valid = false;
    }
}

// Asks the service to add a repo code for the term. A failed call or a nonzero ErrCode shows its
// own message and returns false. With ErrCode 0 the code is handed out in InterCode, and the
// return value is whether IsExist is nonzero, so a caller has to look at the result and not just
// at the code.
bool TMortagageRepoInfo::AddHGCode(int Days, QString& InterCode)
{
    // The service the inquiry editor calls, in the same tag form; it checks 10105 itself.
    QString reply;
    const QString tags = QStringLiteral("<Days>%1</Days><AddFlag>1</AddFlag><c_stock_type>8</c_stock_type>").arg(Days);
    if (CallService(QStringLiteral("svc_addhgcode"), tags, reply) < 0) {
        ShowMessageBox(QStringLiteral("新增回购代码服务调用失败：") + reply, QStringLiteral("提示"));
        return false;
    }
    const TkwPackage out = TkwPackage::CreateFromText(reply);
    QString code, message, exists, interCode;
    out.GetValue(QStringLiteral("ErrCode"), code);
    out.GetValue(QStringLiteral("ErrMsg"), message);
    out.GetValue(QStringLiteral("IsExist"), exists);
    out.GetValue(QStringLiteral("vc_inter_code"), interCode);
    if (code.trimmed().toInt() != 0) {
        ShowMessageBox(QStringLiteral("新增回购代码出错：") + message, QStringLiteral("提示"));
        return false;
    }
    InterCode = interCode.trimmed();
    // The shared copies of both tables are renewed, so that cache::Stock can find the new security
    // at the next validation.
    RefreshSharedTable(QStringLiteral("tstockinfo"));
    RefreshSharedTable(QStringLiteral("thgratio"));
    return exists.trimmed().toInt() != 0;
}

// Zero means not known yet: the fund's business date is taken, or the system's when the fund is
// unknown or has none. A nonzero date is kept until a load or the frame call
// F_BasicInfo_GetTradeDate sets another.
int TMortagageRepoInfo::GetTradeDate()
{
    if (TradeDate == 0) {
        if (const RFundinfo* f = cache::Fund(FundId.toInt()))
            TradeDate = f->BusinessDate;
        if (TradeDate == 0)
            TradeDate = GetBusinessDate();
    }
    return TradeDate;
}

// Derives both dates in a chain: the first from the trade date and the speed, the second from the
// first and the repo days. It then refreshes the real days and the real rate, which depend on
// them. It does nothing while Loading is set.
void TMortagageRepoInfo::RecalcSettleDates()
{
    if (Loading)
        return;
    const int trade = GetTradeDate();
    const int first = AddTradeDays(trade, GetSettleSpeed(), QStringLiteral("5"), 1);
    const int second = first ? AddTradeDays(first, edtHGDays->GetAsInteger(), QStringLiteral("5"), 1) : 0;
    // Zero means a date could not be found, and a first date of zero makes the second zero too.
    // The pickers then keep their dates, and the message waits until the frame is ready.
    if (first == 0 || second == 0) {
        if (Ready)
            ShowMessageBox(QStringLiteral("交割日超出市场交易日范围，请联系运维人员。"), QStringLiteral("提示"));
        return;
    }
    // After Ready a disabled picker keeps its date, for instance one loaded from the record that
    // the user may not change. Before Ready both pickers are filled although they are still
    // disabled.
    if (dtFirstSettleDate->isEnabled() || !Ready)
        SetPickerDate(dtFirstSettleDate, first);
    if (dtSecondSettleDate->isEnabled() || !Ready)
        SetPickerDate(dtSecondSettleDate, second);
    ShowRealDays();
    RealRepoDays = edtRealHgDays->GetAsInteger();
    RecalcRealRate();
}

// Counts calendar days between the pickers: from the 1st to the 8th of a month is 7. A maturity
// before the first date gives a negative number, which CheckRepoTerms refuses by comparing the
// dates.
void TMortagageRepoInfo::ShowRealDays()
{
    const qint64 days = dtFirstSettleDate->date().daysTo(dtSecondSettleDate->date());
    edtRealHgDays->SetValue(QString::number(days));
}

void TMortagageRepoInfo::DateChanged()
{
    // The real days have to be renewed first, as the maturity balance is computed from the number
    // shown there.
    ShowRealDays();
    RecalcSecondFullBalance();
}

void TMortagageRepoInfo::dtFirstSettleDateValidate(bool& Valid)
{
    // Today is still accepted; only an earlier date is refused.
    if (DatePickerToInteger(dtFirstSettleDate) < GetBusinessDate()) {
        Valid = Refuse(QStringLiteral("首次交割日必须大于等于当前系统日期。"), dtFirstSettleDate);
        return;
    }
    Valid = true;
}

void TMortagageRepoInfo::dtSecondSettleDateValidate(bool& Valid)
{
    const int second = DatePickerToInteger(dtSecondSettleDate);
    if (second < GetBusinessDate()) {
        Valid = Refuse(QStringLiteral("到期交割日必须大于等于当前系统日期。"), dtSecondSettleDate);
        return;
    }
    // The order of both dates is tested here in state "3" alone, and the same day is refused too.
    // For an instruction CheckRepoTerms compares them when it is sent, so the user can change one
    // date and then the other.
    if (FormState == QLatin1String("3") && second <= DatePickerToInteger(dtFirstSettleDate)) {
        Valid = Refuse(QStringLiteral("到期交割日必须大于首次交割日。"), dtSecondSettleDate);
        return;
    }
    Valid = true;
}

// ----- rate, amount and the maturity balance -----

void TMortagageRepoInfo::RecalcSecondFullBalance()
{
    // In states "12" and "4" the stored balance of the loaded record is shown. Otherwise it is
    // computed from the amount in units of 10,000 yuan, the rate and the real days, not the repo
    // days. ComputedSecondBalance keeps the result for comparison with the shown value.
    double balance = 0;
    if (FormState == QLatin1String("12") || FormState == QLatin1String("4"))
        balance = Loaded.SecondSettleBalance;
    else
        balance = RepoMaturityBalance(edtTradeBalance->GetAsFloat(), edtHgRatio->GetAsFloat(),
                                      edtRealHgDays->GetAsInteger());
    edtSecondFullBalance->SetValue(QString::number(balance, 'f', 6));
    ComputedSecondBalance = balance;
}

void TMortagageRepoInfo::edtSecondFullBalanceChange()
{
    // Writes the balance in words below the figure. Commas and blanks are taken out first, since a
    // text such as "1,234.50" would not convert to a number. An empty text leaves the former words
    // in place.
    QString text = edtSecondFullBalance->GetValue();
    text.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    if (text.isEmpty())
        return;
    const QString words = FormatAmountInWords(QString::number(text.toDouble(), 'f', 2));
    edtSecondBigFullBalance->SetValue(words);
    edtSecondBigFullBalance->setToolTip(words + QStringLiteral("元"));
}

void TMortagageRepoInfo::edtSecondFullBalanceValidate(bool& Valid)
{
    // Compares the shown balance with the computed one in state "3", both rounded to cents:
    // 100.004 and 100.00 count as equal. A difference is accepted without a word unless the
    // operator's HGBackBalanceRemind is "1"; then the user decides.
    Valid = true;
    if (FormState != QLatin1String("3"))
        return;
    const double shown = edtSecondFullBalance->GetAsFloat();
    if (FloatEqual(std::round(ComputedSecondBalance * 100) / 100, std::round(shown * 100) / 100) ||
        OperatorParam(QStringLiteral("HGBackBalanceRemind"), QStringLiteral("0")) != QLatin1String("1"))
        return;
    const QString text = QStringLiteral("        回购金额:") + edtTradeBalance->GetValue() +
                         QStringLiteral("元\r\n计算出到期清算额:") + QString::number(ComputedSecondBalance, 'f', 2) +
                         QStringLiteral("元\r\n显示的到期清算额:") + edtSecondFullBalance->GetValue() +
                         QStringLiteral("元\r\n界面显示的到期清算额和根据成交金额折算的到期清算额不一致,是否继续？");
    Valid = ShowYesNoBox(2, text, QStringLiteral("提示"));
}

void TMortagageRepoInfo::RecalcRealRate()
{
    // The real rate needs fund, combination and repo code; while one of them is missing, the field
    // keeps what it shows. An empty rate clears it. The method is called wherever one of its
    // inputs may have changed: direction, rate, dates and loading.
    const QString repoCode = RedeemCode->GetInterCode();
    if (FundId.isEmpty() || CombiId.isEmpty() || repoCode.isEmpty())
        return;
    if (edtHgRatio->ValueEdit()->text().trimmed().isEmpty()) {
        edtRealRatio->SetValue(QString());
        return;
    }
    const int real = edtRealHgDays->GetAsInteger();
    try {
        const double rate = orders::CalcRepoActualPrice(FundId.toInt(), CombiId.toInt(), repoCode, GetEntrustDirection(),
                                                        real, real, edtHgRatio->GetAsFloat());
        edtRealRatio->SetValue(QString::asprintf("%.4f", rate));
    } catch (const std::exception& e) {
        // A missing seat or fee row: no real rate rather than a wrong one.
        edtRealRatio->SetValue(QString());
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
}

// Accepts whatever rate is there and turns an empty one into 0. Whether 0 may stand is decided in
// CheckRepoTerms, as an instruction can leave the rate to the dealer.
void TMortagageRepoInfo::edtHgRatioValidate(bool& Valid)
{
    if (edtHgRatio->ValueEdit()->text().trimmed().isEmpty())
        edtHgRatio->SetValue(QStringLiteral("0"));
    RecalcRealRate();
    // This can replace settlement types that are already set, so code that wants its own type to
    // stand has to set it after the rate's validation.
    ApplyRivalSettleTypes(RivalId);
    Valid = true;
}

void TMortagageRepoInfo::edtTradeBalanceValidate(bool& Valid)
{
    if (Untouched(edtTradeBalance)) {
        Valid = true;
        return;
    }
    // An empty refusal text means the amount is acceptable.
    const QString refusal = RepoAmountRefusal(edtTradeBalance->GetAsFloat());
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        Valid = false;
        return;
    }
    Valid = true;
}

void TMortagageRepoInfo::edtTradeBalanceChange()
{
    // The maturity balance follows even while loading; the fees and their event are left out until
    // the record is in.
    RecalcSecondFullBalance();
    if (Loading)
        return;
    double settleFee = 0, tradeFee = 0, transferFee = 0;
    const QString repoCode = RedeemCode->GetInterCode();
    // The amount becomes a quantity at price 100: 5000 units of 10,000 yuan are 50,000,000 yuan,
    // hence a quantity of 500,000. Without a repo code or fund the three fees stay 0, and the
    // event below carries those zeros.
    if (!repoCode.isEmpty() && !FundId.isEmpty())
        CalFeeDetail(FundId.toInt(), bcAsset->GetAsInteger(), repoCode, edtTradeBalance->GetAsFloat() * 10000 / 100, 100,
                     QStringLiteral("2"), QStringLiteral("0"), GetEntrustDirection(), settleFee, tradeFee, transferFee, 0);
    FireEvent(QStringLiteral("F_MortagageRepo_HGBalanceChange"), {settleFee, tradeFee, transferFee});
}

// ----- settlement types -----

void TMortagageRepoInfo::bcFirstSettleTypeChange()
{
    // With pairing on, the second type follows the first: "2" gives "1", while "3" gives "3" and
    // an empty choice gives an empty one.
    if (!SettleTypePairing)
        return;
    const QString first = bcFirstSettleType->GetValue();
    bcSecondSettleType->SetValue(first == QLatin1String("2") ? QStringLiteral("1") : first);
}

// Proposes the settlement types that the counterparty's template holds for this fund and
// direction. Nothing changes without a template or when its directions leave out the current one.
// Fields that are disabled or read-only keep their value, so a dealer who may not change the types
// is not given others.
void TMortagageRepoInfo::ApplyRivalSettleTypes(const QString& Rival)
{
    if (Rival.isEmpty())
        return;
    bcFirstSettleType->ResetValidation();
    bcSecondSettleType->ResetValidation();
    const QString direction = GetEntrustDirection();
    QString first, second;
    GetTemplateSettleType(FundId, Rival, direction, 1, first);
    GetTemplateSettleType(FundId, Rival, direction, 2, second);
    const RTradeRivalTemplate* t = instructions::FindRivalTemplate(FundId.toInt(), Rival.toInt(), direction);
    if (!t || !IsInList(direction, cache::Text(t->Directions), false, QLatin1Char(',')))
        return;
    if (bcFirstSettleType->isEnabled() && !bcFirstSettleType->ReadOnly())
        bcFirstSettleType->SetValue(first);
    // Set after the first type, whose change handler may have paired this one, so the template's
    // own second type stands.
    if (bcSecondSettleType->isEnabled() && !bcSecondSettleType->ReadOnly())
        bcSecondSettleType->SetValue(second);
}

// Zeroes both instruction numbers, which the bond dialog gets from here, and runs the terms
// through their validation again. The validation state is reset before each Validate so that
// values that were already accepted are looked at afresh.
void TMortagageRepoInfo::RevalidateTerms()
{
    InstructionNo = 0;
    DailyInstructionNo = 0;
    RecalcSettleDates();
    edtHgRatio->ResetValidation();
    edtHgRatio->Validate();
    edtHGDays->ResetValidation();
    edtHGDays->Validate();
}

// ----- checks -----

bool TMortagageRepoInfo::CheckFundAsset()
{
    if (bcFund->GetValue().isEmpty())
        return Refuse(QStringLiteral("请选择账户。"), bcFund);
    if (bcAsset->GetValue().isEmpty())
        return Refuse(QStringLiteral("请选择单元"), bcAsset);
    return true;
}

// Decides whether a counterparty may, must or must not be given. A deal needs one. For an
// instruction parameter 10122 comes first, which does not apply to the classes K, D, P and f. A
// counterparty that is present then passes, and the rest of the method deals with the cases in
// which an empty one is refused.
bool TMortagageRepoInfo::CheckTradeRival()
{
    const QString rival = bcTradeRival->GetValue();
    if (TradeRivalType->GetValue() == QLatin1String("2") && rival.isEmpty())
        return Refuse(QStringLiteral("交易对手不能为空。"), bcTradeRival);
    // A deal always names its counterparty.
    if (IsDealing()) {
        if (rival.isEmpty())
            return Refuse(QStringLiteral("交易对手不能为空。"), bcTradeRival);
        return true;
    }
    // Outside the own classes parameter 10122 "3" asks for a counterparty, "1" allows none.
    const bool ownClass = BusinClass == QLatin1String("K") || BusinClass == QLatin1String("D") ||
                          BusinClass == QLatin1String("P") || BusinClass == QLatin1String("f");
    const QString p10122 = SysText(10122, QStringLiteral("2"));
    if (!ownClass && p10122 == QLatin1String("3") && rival.isEmpty())
        return Refuse(QStringLiteral("交易对手不能为空。"), bcTradeRival);
    if (!ownClass && p10122 == QLatin1String("1") && !rival.isEmpty()) {
        bcTradeRival->SetReadOnly(true);
        if (!ShowYesNoBox(1,
                          QStringLiteral("当前系统设定下达指令时不允许设置交易对手。\r\n\r\n是否清空上述参数后继续下达？"),
                          QStringLiteral("提示"))) {
            SafeFocus(bcTradeRival);
            return false;
        }
        // Parameter 10122 at "1" forbids a counterparty in an instruction. The user agreed to
        // clear it, so the check passes; refusing would have stopped the sending.
        bcTradeRival->SetValue(QString());
        return true;
    }
    if (!rival.isEmpty())
        return true;
    const QString kind = RivalConfirmKind();
    if (BusinClass == QLatin1String("f"))
        return Refuse(QStringLiteral("交易对手不能为空。"), bcTradeRival);
    const bool classNeedsRival = BusinClass == QLatin1String("2") || BusinClass == QLatin1String("g") ||
                                 BusinClass == QLatin1String("O") ||
                                 (BusinClass == QLatin1String("K") && kind == QLatin1String("2"));
    // When the 10503 list has no "5", the dealer cannot fill in the counterparty later, so the
    // classes 2, g and O, and K with confirmation kind "2", must name it now.
    if (!SysText(10503, QString()).contains(QLatin1Char('5')) && classNeedsRival)
        return Refuse(QStringLiteral("当前系统不允许交易员修改交易对手，下达指令时必须设置交易对手。"), bcTradeRival);
    // Under confirmation kind "1" the system confirms by itself, and there is no later step at
    // which the counterparty could be added.
    if (BusinClass == QLatin1String("K") && kind == QLatin1String("1"))
        return Refuse(QStringLiteral("银行间协议转让采用系统自动确认方式，必须设置交易对手。"), bcTradeRival);
    if (BusinClass == QLatin1String("D") && kind == QLatin1String("1"))
        return Refuse(QStringLiteral("债券承/分销采用系统自动确认方式，必须设置交易对手。"), bcTradeRival);
    return true;
}

// Asks for fund and unit first, as the trader list depends on the unit. A trader is required when
// an instruction is entered or changed; other kinds pass without one.
bool TMortagageRepoInfo::CheckOperator()
{
    if (!CheckFundAsset())
        return false;
    const int kind = ModeKind();
    if ((kind == 2 || kind == 3) && bcOperator->GetValue().trimmed().isEmpty())
        return Refuse(QStringLiteral("请输入交易员"), bcOperator);
    return true;
}

bool TMortagageRepoInfo::CheckDealNo()
{
    // The external number is required when a deal is entered in state "3", except for class D. A
    // number made of blanks counts as empty.
    if (FormState == QLatin1String("3") && edtDealNo->GetValue().trimmed().isEmpty() && BusinClass != QLatin1String("D"))
        return Refuse(QStringLiteral("外部成交编号不能为空。"), edtDealNo);
    return true;
}

// Matters only if one of the two settlement types is "3", delivery versus payment. The first bond
// that names a custodian decides for the whole list, in line with the single custodian that
// AddMortagageBond asks for through CheckSameTrustee. A true result of CheckDvpAccount means that
// the account is missing.
bool TMortagageRepoInfo::CheckDvpSettleType()
{
    const QString first = bcFirstSettleType->GetValue(), second = bcSecondSettleType->GetValue();
    if (first != QLatin1String("3") && second != QLatin1String("3"))
        return true;
    for (const QString& text : MortagageRows) {
        const TPledgedRow row = TPledgedRow::FromText(text);
        if (row.Trustee.isEmpty() || row.Trustee == QLatin1String("0"))
            continue;
        if (!instructions::CheckDvpAccount(CombiId.toInt(), row.InterCode, QStringLiteral("2")))
            return true;
        ShowMessageBox(QStringLiteral("抵押券") + row.ReportCode + QStringLiteral("为") +
                           cache::DictionaryText(10075, row.Trustee) + QStringLiteral(",当前指令的资产单元或") +
                           GetAccountCaption() +
                           QStringLiteral("没有该托管机构的DVP账户，\r\n结算方式不能使用“3-券款对付”！"),
                       QStringLiteral("提示"));
        // The focus goes to the field that holds "3", and to the first one if both do.
        SafeFocus(first != QLatin1String("3") ? bcSecondSettleType : bcFirstSettleType);
        return false;
    }
    return true;
}

// Works in two stages. An instruction being entered or changed is tested for what it must contain,
// with parameters saying what may be left to the dealer. A deal, or a call with CombiDeal, is then
// tested for complete terms, limits and tolerance. Other calls end between the stages. The first
// refusal stops the check and puts the focus on its field.
bool TMortagageRepoInfo::CheckRepoTerms(bool CombiDeal)
{
    // Validates the frame's controls first, so the values read below have passed their own checks
    // and the figures derived from them are current.
    if (!ValidateFrameControls(this))
        return false;
    // A business class listed in parameter 60037 skips the tolerance test at the end when a deal
    // is entered in state "3".
    const bool exempt = IsInList(BusinClass, SysText(60037, QString()), false, QLatin1Char(','));
    const double rate = edtHgRatio->GetAsFloat(), amount = edtTradeBalance->GetAsFloat();
    const int days = edtHGDays->GetAsInteger();
    const QString direction = GetEntrustDirection();
    const QString first = bcFirstSettleType->GetValue(), second = bcSecondSettleType->GetValue();
    const int kind = ModeKind();
    // An instruction entered or changed: its own terms.
    if ((kind == 2 || kind == 3) && !CombiDeal) {
        // A missing rate passes under two conditions together: 10103 lists "2", and 10503 lists
        // "1", so that the dealer is able to fill it in.
        if (rate <= 0) {
            if (!SysHas(10103, "2"))
                return Refuse(QStringLiteral("回购利率必须大于0。"), edtHgRatio);
            if (!SysHas(10503, "1", QStringLiteral("1,2,3,4,5,6,7,8,9")))
                return Refuse(QStringLiteral("警告：当前系统不允许交易员修改回购利率，回购利率必须大于0。"), edtHgRatio);
        }
        if (days <= 0)
            return Refuse(QStringLiteral("回购天数需大于0。"), edtHGDays);
        if (amount <= 0)
            return Refuse(QStringLiteral("券面金额不能为0。"), edtTradeBalance);
        // An instruction may leave out the bonds unless its fund is listed, in 10112 for direction
        // "5" or in 60653 for "6". They are also required when 10503 lacks "8", because the dealer
        // could not add them later; for direction "6" a "1" in 10115 lifts that second rule.
        if (MortagageRows.isEmpty()) {
            const auto named = [](const char* Dir) {
                const REntrustDirection* d = cache::Direction(QStringLiteral("5"), QString::fromLatin1(Dir));
                return QStringLiteral("银行间") + (d ? cache::Text(d->Name) : QString()) +
                       QStringLiteral("必须输入抵押券。");
            };
            const bool editable8 = SysHas(10503, "8", QStringLiteral("1,2,3,4,5,6,7,8,9"));
            const QString warn = QStringLiteral("警告：当前系统不允许交易员修改质押券，下达指令时必须输入质押券。");
            if (direction == QLatin1String("5") && IsInList(FundId, SysText(10112, QString()), false, QLatin1Char(',')))
                return Refuse(named("5"), btnAdd);
            if (direction == QLatin1String("6") && IsInList(FundId, SysText(60653, QString()), false, QLatin1Char(',')))
                return Refuse(named("6"), btnAdd);
            if (direction == QLatin1String("5") && !editable8)
                return Refuse(warn, btnAdd);
            if (direction == QLatin1String("6") && !editable8 && !SysHas(10115, "1"))
                return Refuse(warn, btnAdd);
        }
        // Missing settlement types pass unless the fund is listed in 60773 or 10503 lacks "6", in
        // which case the dealer could not choose them. The focus goes to the first empty one.
        if (first.isEmpty() || second.isEmpty()) {
            QWidget* focus = first.isEmpty() ? static_cast<QWidget*>(bcFirstSettleType) : bcSecondSettleType;
            if (IsInList(FundId, SysText(60773, QString()), false, QLatin1Char(',')))
                return Refuse(QStringLiteral("警告：请检查是否有设置首次/到期结算方式。\r\n\r\n      当前") +
                                  GetAccountCaption() + QStringLiteral("设定下达指令时必须设置上述参数。"),
                              focus);
            if (!SysHas(10503, "6", QStringLiteral("1,2,3,4,5,6,7,8,9")))
                return Refuse(
                    QStringLiteral(
                        "警告：请检查是否有设置首次/到期结算方式。\r\n\r\n      当前系统不允许交易员修改结算方式，上"
                        "述参数下达指令时必须设置。"),
                    focus);
        }
        if (DatePickerToInteger(dtFirstSettleDate) >= DatePickerToInteger(dtSecondSettleDate))
            return Refuse(QStringLiteral("银行间质押式回购指令的首次交割日必须早于到期交割日。"), dtFirstSettleDate);
        // The real days must at least reach the repo days: 7 repo days over 5 real days are
        // refused, over 7 or 9 they pass.
        if (days > edtRealHgDays->GetAsInteger())
            return Refuse(QStringLiteral("银行间质押式回购的实际占款天数小于回购天数。"), edtHGDays);
        if (!CheckDvpSettleType())
            return false;
    }
    // A deal's terms further, as the dealer may change them.
    if (!IsDealing() && !CombiDeal)
        return true;
    // ApplyTraderEditableElements opened the fields by the list read at loading. If the parameter
    // has changed since, the open fields no longer match it, and the deal has to be entered again.
    if (FormState == QLatin1String("3") && SysText(10503, QStringLiteral("1,2,3,4,5,6,7,8,9")) != captured10503_)
        return Refuse(QStringLiteral("警告：系统参数-交易员允许修改银行间指令的要素已改变，请重新录入。"), nullptr);
    // The entered amount is turned into yuan before it is compared: 5000 has to meet a loaded
    // balance of 50,000,000. A combined deal cannot be made in parts.
    if (CombiDeal && !FloatEqual(amount * 10000, Loaded.RepoBalance))
        return Refuse(QStringLiteral("回购金额和指令金额不一致，组合交易不支持分笔成交。"), edtTradeBalance);
    // These tests look like those above but know no exceptions: what an instruction could leave
    // open has to be there in a deal, and a combined deal has skipped the first stage.
    if (rate <= 0)
        return Refuse(QStringLiteral("回购利率必须大于0。"), edtHgRatio);
    if (days <= 0)
        return Refuse(QStringLiteral("回购天数需大于0。"), edtHGDays);
    if (amount <= 0)
        return Refuse(QStringLiteral("回购金额必须大于0。"), edtTradeBalance);
    if (first.isEmpty())
        return Refuse(QStringLiteral("首次结算方式未输入。"), bcFirstSettleType);
    if (second.isEmpty())
        return Refuse(QStringLiteral("到期结算方式未输入。"), bcSecondSettleType);
    if (!ConfirmRivalInTemplate(FundId, bcTradeRival->GetValue(), direction)) {
        SafeFocus(bcTradeRival);
        return false;
    }
    if (!CheckDvpSettleType())
        return false;
    // Compares the loaded type with the chosen one for this fund and counterparty; the last
    // argument names the leg, 1 for the first and 2 for maturity.
    if (!CheckSettleTypeFavour(FundId, bcTradeRival->GetValue(), direction, Loaded.FirstSettleType, first, 1)) {
        SafeFocus(bcFirstSettleType);
        return false;
    }
    if (!CheckSettleTypeFavour(FundId, bcTradeRival->GetValue(), direction, Loaded.SecondSettleType, second, 2)) {
        SafeFocus(bcSecondSettleType);
        return false;
    }
    if (DatePickerToInteger(dtFirstSettleDate) >= DatePickerToInteger(dtSecondSettleDate))
        return Refuse(QStringLiteral("银行间质押式回购的首次结算日期必须早于到期结算日期。"), dtFirstSettleDate);
    // The parameter steers both the rate limit below and the tolerance test after it.
    const QString p10501 = SysText(10501, QStringLiteral("1"));
    bool ask = false;
    const QString limit = RepoRateLimitText(direction, rate, Loaded.RepoRate, p10501, ask);
    // An empty text means the rate is within its limit. Otherwise ask tells whether the user may
    // go on after a question or the deal is refused.
    if (!limit.isEmpty()) {
        if (!ask)
            return Refuse(limit, edtHgRatio);
        if (!ShowYesNoBox(2, limit, QStringLiteral("提示")))
            return false;
    }
    // The tolerance is tested in state "12", and in state "3" for classes that are not exempt;
    // other calls are finished here.
    if (!(FormState == QLatin1String("12") || (FormState == QLatin1String("3") && !exempt)) || amount <= 0)
        return true;
    // Brought from yuan to units of 10,000 yuan. With a limit of 51,000,000 the tolerance is 5100;
    // if 20,000,000 are already dealt, an amount of 3000 makes 5000 and passes, while 3200 makes
    // 5200 and exceeds it.
    const double tolerance = instructions::GetToleranceLimit(QStringLiteral("2"), Loaded.InstrRepoBalance).toDouble() /
                             10000;
    if (FloatGreater(amount + Loaded.DealtRepoBalance / 10000, tolerance)) {
        const QString text = QStringLiteral("回购金额不能超出指令容忍限额(") + QString::number(tolerance, 'g', 15) +
                             QStringLiteral("万元)");
        // An excess is put to the user at "2" and refused at "3"; at other values of the parameter
        // it passes without a message.
        if (p10501 == QLatin1String("2")) {
            if (!ShowYesNoBox(2, text + QStringLiteral("，是否继续？"), QStringLiteral("提示"))) {
                SafeFocus(edtTradeBalance);
                return false;
            }
        } else if (p10501 == QLatin1String("3")) {
            return Refuse(text, edtTradeBalance);
        }
    }
    return true;
}

// ----- writing back -----

void TMortagageRepoInfo::GetAccountInfo(RAccountInfo& Account)
{
    Account.FundId = bcFund->GetValue();
    Account.CombiId = QString::number(CombiOfAsset());
    Account.OperatorNo = bcOperator->GetValue();
}

void TMortagageRepoInfo::GetTradeRivalInfo(RTradeRivalInfo& Rival)
{
    Rival.RivalNo = bcTradeRival->GetValue();
    Rival.RivalTraderName = RivalTraderName;
    // An empty account is written as "0", the same mark for no account that loading uses.
    Rival.RivalAccountNo = RivalAccountNo.isEmpty() ? QStringLiteral("0") : RivalAccountNo;
}

void TMortagageRepoInfo::GetRepoInfo(RMortagageRepoInfo& Repo)
{
    // The record holds yuan, so 5000 is written as 50,000,000. The maturity balance on the next
    // line is in yuan already and is not converted.
    Repo.RepoBalance = edtTradeBalance->GetAsFloat() * 10000;
    Repo.SecondSettleBalance = edtSecondFullBalance->GetAsFloat();
    Repo.RepoDays = edtHGDays->GetAsInteger();
    // Validated before the repo code is read, because this validation looks up the code that
    // belongs to the days.
    edtHGDays->Validate();
    Repo.InterCode = RedeemCode->GetInterCode();
    Repo.EntrustDirection = GetEntrustDirection();
    Repo.SettleSpeed = GetSettleSpeed();
    Repo.RepoRate = edtHgRatio->GetAsFloat();
    Repo.FirstSettleDate = DatePickerToInteger(dtFirstSettleDate);
    Repo.FirstSettleType = bcFirstSettleType->GetValue();
    Repo.SecondSettleDate = DatePickerToInteger(dtSecondSettleDate);
    Repo.SecondSettleType = bcSecondSettleType->GetValue();
    Repo.RealRepoDays = RealRepoDays;
    // The row texts are handed over, not the grid's records, so MortagageRows has to be current
    // after each change of the bonds.
    Repo.MortgageBonds = MortagageRows;
}

void TMortagageRepoInfo::GetBasicInfo(RBasicInfo& Basic)
{
    Basic.DealNo = edtDealNo->GetValue();
    Basic.BeginDate = FundBusinessDate();
    Basic.OperationName = QStringLiteral("新建");
    GetCurrentOperatorNo(Basic.DirectOperator);
    Basic.BusinClass = QStringLiteral("2");
    // The end date chosen in the picker counts when parameter 60514 contains "2"; otherwise the
    // instruction ends on the fund's business date.
    Basic.EndDate = SysText(60514, QString()).contains(QLatin1Char('2')) ? DatePickerToInteger(kwEndDate)
                                                                         : FundBusinessDate();
    Basic.InvestType = QStringLiteral("1");
}

void TMortagageRepoInfo::GetOtherTradeDetail(ROtherTradeDetail& Detail)
{
    Detail.Remark = mmoRemark->toPlainText();
}

// Empties the terms for the next instruction while fund, unit and counterparty stay. Settlement
// types, days and remark are left alone where they are disabled, and the types also where they are
// read-only; rate, amount and bonds are cleared in any case.
void TMortagageRepoInfo::ClearRepoTerms()
{
    for (TBcDictionary* d : {bcFirstSettleType, bcSecondSettleType})
        if (d->isEnabled() && !d->ReadOnly())
            d->SetValue(QString());
    if (edtHGDays->isEnabled())
        edtHGDays->SetValue(QString());
    if (mmoRemark->isEnabled())
        mmoRemark->clear();
    SetPickerDate(kwEndDate, FundBusinessDate());
    InstructionNo = 0;
    DailyInstructionNo = 0;
    edtHgRatio->SetValue(QString());
    ClearMortagageList();
    RecalcSettleDates();
    edtTradeBalance->SetValue(QString());
    // The figures are reset after the dates and the amount, since changing those computes them
    // again and would put other values in.
    edtSecondFullBalance->SetValue(QStringLiteral("0"));
    edtSecondBigFullBalance->SetValue(QStringLiteral("零"));
    edtRealHgDays->SetValue(QStringLiteral("0"));
    // The emptied fields count as untouched again, so the focus may pass over them without a
    // refusal.
    for (TBcEdit* e : {edtHGDays, edtTradeBalance})
        e->setProperty("typed", false);
}

// ----- frame calls -----

bool TMortagageRepoInfo::DoFrameCall(const QString& Name, const QVariantList& Args)
{
    // A call without arguments gives an empty text here. The result is false for the names handled
    // below as well.
    const QString value = Args.value(0).toString();
    if (Name == QLatin1String("GetFundId")) {
        // The value is taken over without firing the same event back, so two frames that follow
        // each other do not keep notifying one another.
        FundId = value;
        ShowFundValuePanels(FundId);
    } else if (Name == QLatin1String("GetCombiId")) {
        CombiId = value;
    } else if (Name == QLatin1String("F_BasicInfo_GetTradeDate")) {
        // The trade date is the start of the date chain, so both settlement dates are derived
        // again. The accepted state of the days is dropped as well.
        TradeDate = value.toInt();
        edtHGDays->ResetValidation();
        RecalcSettleDates();
    } else if (Name == QLatin1String("F_BasicInfo_GetInvestType")) {
        InvestType = value;
    } else if (Name == QLatin1String("F_TradeRivalInfo_GetTradeRival")) {
        RivalId = value;
        ApplyRivalSettleTypes(value);
    } else if (Name == QLatin1String("F_MortagageRepo_AddMortagageBond")) {
        const bool added = AddMortagageBond(value);
        // The sender learns by an event whether the bond was taken, "1" for yes and "0" for a
        // refusal.
        FireEvent(QStringLiteral("F_MortagageRepo_AddMortagageBond_Result"),
                  {added ? QStringLiteral("1") : QStringLiteral("0")});
    } else if (Name == QLatin1String("F_BasicInfo_GetBusinClass")) {
        BusinClass = value;
    }
    return false;
}

// ----- the pledged bonds -----

void TMortagageRepoInfo::ResetMortagageQuery()
{
    // Closed before the fields are touched. Fields that exist already are passed over, so the
    // method can run again without adding any of them twice.
    qryMortagageRepo->Close();
    for (const TDataGridColumn& c : kPledgedColumns)
        if (!qryMortagageRepo->FindField(QString::fromLatin1(c.field)))
            qryMortagageRepo->AddField(QString::fromLatin1(c.field), c.type, c.size);
    qryMortagageRepo->CreateDataSet();
}

// A pledged bond is identified by four values together: fund, combination, investment type and
// security. The same security under another investment type is therefore a row of its own.
bool TMortagageRepoInfo::MortagageBondExists(const QString& Fund, const QString& Combi, const QString& Type,
                                             const QString& InterCode) const
{
    for (const QString& text : MortagageRows) {
        const TPledgedRow r = TPledgedRow::FromText(text);
        if (r.FundId == Fund && r.CombiId == Combi && r.InvestType == Type && r.InterCode == InterCode)
            return true;
    }
    return false;
}

// Takes a bond confirmed in the dialog or sent by another frame. Duplicate, dates and custodian
// are checked in this order before anything is changed, so a refused bond leaves grid and list as
// they were. True means that the row was added.
bool TMortagageRepoInfo::AddMortagageBond(const QString& BondText)
{
    const TBondToAdd b = TBondToAdd::FromText(BondText);
    if (MortagageBondExists(b.FundId, b.CombiId, b.InvestType, b.InterCode)) {
        ShowMessageBox(QStringLiteral("当前选择的抵押券已经存在！"), QStringLiteral("提示"));
        return false;
    }
    if (!instructions::CheckBondRepoDates(b.InterCode, FundBusinessDate(), DatePickerToInteger(dtFirstSettleDate), 0,
                                          DatePickerToInteger(dtSecondSettleDate)))
        return false;
    const TBondRatings ratings = BondRatings(b.InterCode);
    if (!instructions::CheckSameTrustee(MortagageRows, ratings.Trustee))
        return false;
    TPledgedRow r;
    r.FundName = cache::FundName(b.FundId.toInt());
    r.UnitName = CombiAssetName(b.CombiId, TNameFallback::Empty);
    r.InvestTypeName = cache::DictionaryText(40351, b.InvestType);
    r.ReportCode = StockReportCode(b.InterCode);
    r.StockName = StockName(b.InterCode, TNameFallback::Empty);
    // The figures get the same masks that GetMortagageRowText uses, two decimals for the ratio,
    // none for the face amount and four for the trade amount, so a row's text looks alike
    // whichever way it was made.
    r.Ratio = FormatFloatMask(b.Ratio.toDouble(), QStringLiteral("0.00"));
    r.Face = FormatFloatMask(b.Face.toDouble(), QStringLiteral("0"));
    r.Trade = FormatFloatMask(b.Trade.toDouble(), QStringLiteral("0.0000"));
    r.FundId = b.FundId;
    r.CombiId = b.CombiId;
    r.InterCode = b.InterCode;
    r.InvestType = b.InvestType;
    r.Trustee = ratings.Trustee;
    r.CheckAvailable = b.CheckAvailable;
    AppendMortagageRow(r.Text());
    return true;
}

// Kind "1" appends a row; any other kind overwrites the current record, so the caller must have
// moved to the right one. Only the data set and the sum are changed here; MortagageRows is left to
// the caller.
void TMortagageRepoInfo::PostMortagageRow(const QString& Kind, const QString& RowText)
{
    const TPledgedRow r = TPledgedRow::FromText(RowText);
    TKwDataSet& q = *qryMortagageRepo;
    const bool append = Kind == QLatin1String("1");
    if (append)
        q.Append();
    else
        q.Edit();
    const QStringList items = RowText.split(QLatin1Char('|'));
    // The order of the parts in a row text, which differs from the grid: the ratio is part 5 and
    // comes before the face amount, part 6. btnModifyClick writes to the same positions, so a
    // change of order has to be made in both places.
    static const char* const kItemFields[] = {"SFUNDNAME",  "SCOMBINAME",  "SINVESTTYPENAME", "SREPORTCODE",
                                              "SSTOCKNAME", "DMORTARATIO", "DFACEBALANCE",    "DTRADEBALANCE",
                                              "SFUNDID",    "SCOMBIID",    "SINTERCODE",      "SINVESTTYPEID"};
    // A text with fewer parts fills the remaining fields with empty values, as QStringList::value
    // gives an empty string beyond the end.
    for (int i = 0; i < 12; ++i)
        q.FieldByName(QString::fromLatin1(kItemFields[i])).SetValue(items.value(i));
    // In dealing states the field is left unset, and the row text read back carries that empty
    // value.
    if (!IsDealing())
        q.FieldByName(QStringLiteral("SCHECKAVAILABLE")).SetValue(r.CheckAvailable);
    if (append) {
        // Custodian and ratings always from the reference data, never from the text.
        const TBondRatings ratings = BondRatings(r.InterCode);
        q.FieldByName(QStringLiteral("STRUSTEE")).SetValue(ratings.Trustee);
        q.FieldByName(QStringLiteral("C_INSIDE_APPRAISE")).SetValue(ratings.Inside);
        q.FieldByName(QStringLiteral("C_OUTER_APPRAISE")).SetValue(ratings.Outer);
    }
    q.Post();
    SumMortagageTradeBalance();
}

// The text is read back from the posted record instead of being kept as it came, so that it
// contains the custodian found in the reference data. This relies on the new row being the current
// one after posting.
void TMortagageRepoInfo::AppendMortagageRow(const QString& RowText)
{
    PostMortagageRow(QStringLiteral("1"), RowText);
    MortagageRows << GetMortagageRowText();
}

// Builds the text of the current record and gives an empty string when there is none. Callers that
// mean a certain row have to move to it first.
QString TMortagageRepoInfo::GetMortagageRowText() const
{
    TKwDataSet& q = *qryMortagageRepo;
    if (!q.Active() || q.IsEmpty())
        return QString();
    const auto f = [&q](const char* Name) { return q.FieldByName(QString::fromLatin1(Name)).AsString(); };
    TPledgedRow r{f("SFUNDNAME"),
                  f("SCOMBINAME"),
                  f("SINVESTTYPENAME"),
                  f("SREPORTCODE"),
                  f("SSTOCKNAME"),
                  FormatFloatMask(q.FieldByName(QStringLiteral("DMORTARATIO")).AsFloat(), QStringLiteral("0.00")),
                  FormatFloatMask(q.FieldByName(QStringLiteral("DFACEBALANCE")).AsFloat(), QStringLiteral("0")),
                  FormatFloatMask(q.FieldByName(QStringLiteral("DTRADEBALANCE")).AsFloat(), QStringLiteral("0.0000")),
                  f("SFUNDID"),
                  f("SCOMBIID"),
                  f("SINTERCODE"),
                  f("SINVESTTYPEID"),
                  f("STRUSTEE"),
                  f("SCHECKAVAILABLE")};
    return r.Text();
}

// Makes the list anew from the data set, after a row was changed or deleted. The list is cleared
// before the test for records, so an empty data set leaves an empty list. The walk moves the
// current record, which is why its number is kept and set back at the end.
void TMortagageRepoInfo::RebuildMortagageList()
{
    MortagageRows.clear();
    TKwDataSet& q = *qryMortagageRepo;
    if (!q.Active() || q.IsEmpty())
        return;
    const int current = q.RecNo();
    q.BeginUpdate();
    q.First();
    while (!q.Eof()) {
        MortagageRows << GetMortagageRowText();
        q.Next();
    }
    q.EndUpdate();
    q.SetRecNo(current);
}

// Clearing comes first because it empties MortagageRows too. The rows are then posted and not
// appended by AppendMortagageRow, which would add each text to the list a second time.
void TMortagageRepoInfo::LoadMortagageList(const QStringList& Rows)
{
    ClearMortagageList();
    MortagageRows = Rows;
    for (const QString& text : Rows)
        PostMortagageRow(QStringLiteral("1"), text);
}

void TMortagageRepoInfo::ClearMortagageList()
{
    qryMortagageRepo->BeginUpdate();
    qryMortagageRepo->EmptyDataSet();
    qryMortagageRepo->EndUpdate();
    // With no record left this empties MortagageRows. The label is set by hand below, as no row is
    // posted that would sum again.
    RebuildMortagageList();
    lblMortagageSum->setText(QStringLiteral("合计:0"));
}

void TMortagageRepoInfo::SumMortagageTradeBalance()
{
    // The rows are read by number, so the current record does not move; btnModifyClick and
    // PostMortagageRow rely on it.
    TKwDataSet& q = *qryMortagageRepo;
    double face = 0, trade = 0;
    const int faceField = q.FieldByName(QStringLiteral("DFACEBALANCE")).Index();
    const int tradeField = q.FieldByName(QStringLiteral("DTRADEBALANCE")).Index();
    for (int row = 0; row < q.RecordCount(); ++row) {
        face += q.ValueAt(row, faceField).toDouble();
        trade += q.ValueAt(row, tradeField).toDouble();
    }
    // The footer's text, read back as the sum.
    const QString tradeText = FormatFloatMask(trade, QStringLiteral("###,##0.0000"));
    lblMortagageSum->setText(QStringLiteral("合计:") + QString::number(q.RecordCount()) +
                             QStringLiteral("    数量(万元): ") + FormatFloatMask(face, QStringLiteral("###,##0")) +
                             QStringLiteral("    成交金额(万元): ") + tradeText);
    bool ok = false;
    // The sum is taken from the text shown, so it equals the footer to the last decimal:
    // "12,500.2500" loses its comma and becomes 12500.25.
    PledgedTradeSum = QString(tradeText).remove(QLatin1Char(',')).toDouble(&ok);
    if (!ok)
        PledgedTradeSum = 0;
    // Here the bonds determine the repo amount. Since this method runs after a row is posted or
    // deleted, an amount typed by hand is replaced by the sum at the next change of the bonds.
    if (PledgedSumSetsAmount(FromOwnInquiry, SysText(10119, QString()))) {
        edtTradeBalance->SetValue(QString::number(PledgedTradeSum, 'f', 4));
        edtTradeBalance->ResetValidation();
    }
}

// The last bond that names a custodian gives the answer; an empty custodian and "0" count as none,
// and without any the result is empty.
QString TMortagageRepoInfo::GetMortagageTrustee() const
{
    QString trustee;
    for (const QString& text : MortagageRows) {
        const QString t = TPledgedRow::FromText(text).Trustee;
        if (!t.isEmpty() && t != QLatin1String("0"))
            trustee = t;
    }
    return trustee;
}

// Opens the dialog that adds bonds. What the dialog returns on closing is not looked at: a
// confirmed bond arrives through OnConfirmBond while the dialog is open, and AddMortagageBond
// tells it whether the bond was taken. Mode 1 with the repo code and instruction numbers is for a
// deal, mode 5 for an instruction.
void TMortagageRepoInfo::btnAddClick()
{
    TfrmRepoBondModifyDlg dlg(this);
    dlg.ShowInvestType = SysText(40301, QStringLiteral("0")) == QLatin1String("1");
    dlg.EntrustDir = GetEntrustDirection();
    dlg.SettleSpeed = QString::number(GetSettleSpeed());
    dlg.FundId = FundId;
    dlg.CombiId = CombiId;
    if (IsDealing()) {
        dlg.Mode = 1;
        dlg.RepoCode = RedeemCode->GetInterCode();
        dlg.HgDays = edtHGDays->GetAsInteger();
        dlg.DailyInstructionNo = QString::number(InstructionNo);
        dlg.DailyModifyIndex = QString::number(DailyInstructionNo);
        // The pledge counts as locked for a financing repo whose loaded record is locked, under a
        // pledge mode that contains "2".
        dlg.PledgeLocked = PledgeMode.contains(QLatin1Char('2')) && GetEntrustDirection() == QLatin1String("5") && LockFlag;
    } else {
        dlg.Mode = 5;
        dlg.HgDays = edtHGDays->GetAsInteger();
    }
    dlg.OnConfirmBond = [this](const QString& Text) { return AddMortagageBond(Text); };
    // The window gets its chance here to adjust the dialog, after the frame's own values are in
    // and before it is shown.
    if (BeforeBondDialog)
        BeforeBondDialog(&dlg);
    dlg.exec();
}

void TMortagageRepoInfo::btnModifyClick()
{
    if (qryMortagageRepo->IsEmpty())
        return;
    // The row selected in the grid decides which record is edited. Grid rows count from 0 and
    // records from 1, so the third row is record 3 with row number 2. Without a selection the
    // current record is used.
    const QModelIndex current = dbgdMortagageRepo->currentIndex();
    if (current.isValid())
        qryMortagageRepo->SetRecNo(current.row() + 1);
    TfrmRepoBondModifyDlg dlg(this);
    // The dialog works on a text copy of the record, so a cancelled dialog changes nothing.
    dlg.EditRecord = GetMortagageRowText();
    dlg.ShowInvestType = SysText(40301, QStringLiteral("0")) == QLatin1String("1");
    dlg.EntrustDir = GetEntrustDirection();
    dlg.SettleSpeed = QString::number(GetSettleSpeed());
    dlg.FundId = FundId;
    dlg.CombiId = CombiId;
    dlg.Mode = IsDealing() ? 1 : 5;
    dlg.RepoCode = IsDealing() ? RedeemCode->GetInterCode() : QString();
    dlg.HgDays = edtHGDays->GetAsInteger();
    dlg.DailyInstructionNo = QString::number(InstructionNo);
    dlg.DailyModifyIndex = QString::number(DailyInstructionNo);
    if (BeforeBondDialog)
        BeforeBondDialog(&dlg);
    if (dlg.exec() != mrOk)
        return;
    // Filled up to 14 parts, because position 13, the last one written below, has to exist even if
    // the dialog returns a shorter text.
    QStringList items = dlg.EditRecord.split(QLatin1Char('|'));
    while (items.size() < 14)
        items << QString();
    // Only the parts the dialog can change are replaced: the investment type's name (2) and id
    // (11), ratio (5), face amount (6), trade amount (7) and the flag for the checked amount (13).
    // Fund, unit and bond stay as they were.
    items[2] = cache::DictionaryText(40351, dlg.bcInvestType->GetValue());
    items[5] = dlg.edtMortagageRatio->GetValue();
    items[6] = FormatFloatMask(dlg.edtFaceBalance->GetAsFloat(), QStringLiteral("0"));
    items[7] = FormatFloatMask(dlg.edtTradeBalance->GetAsFloat(), QStringLiteral("0.0000"));
    items[11] = dlg.bcInvestType->GetValue();
    items[13] = dlg.AmountChecked ? QStringLiteral("1") : QStringLiteral("0");
    // Kind "2" writes over the current record, the one chosen above. Custodian and ratings are not
    // touched, as the bond is the same.
    PostMortagageRow(QStringLiteral("2"), items.join(QLatin1Char('|')));
    RebuildMortagageList();
}

void TMortagageRepoInfo::btnRemoveClick()
{
    if (qryMortagageRepo->IsEmpty())
        return;
    // Asked before the record is chosen, so a refusal leaves data set, sum and list as they were.
    if (!ShowYesNoBox(2, QStringLiteral("确定要删除选择的抵押债券吗?"), QStringLiteral("提示")))
        return;
    const QModelIndex current = dbgdMortagageRepo->currentIndex();
    if (current.isValid())
        qryMortagageRepo->SetRecNo(current.row() + 1);
    qryMortagageRepo->Delete();
    // Delete goes past PostMortagageRow, so the sum and the row texts have to be renewed here.
    SumMortagageTradeBalance();
    RebuildMortagageList();
}

}  // namespace bank
