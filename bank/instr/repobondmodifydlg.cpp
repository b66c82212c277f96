/*
 * Lets the operator add a bond to a repo's pledges or change one already listed. FormShow fills
 * the pickers and fixes which may be edited, RefreshData lists either the instruction's own
 * pledges or the account's holdings, and LoadAvailability writes the usable amounts into that
 * list. Validating a bond code finds its row and sets the amount that the later checks compare the
 * face with. On confirming, a new bond goes to the caller's OnConfirmBond as one text, while a
 * changed one closes the dialog with mrOk. Mode, EntrustDir and EditKind steer nearly every
 * branch, and the Loading and Shown flags hold back reactions while the inputs are being set.
 */
#include "bank/instr/repobondmodifydlg.h"

#include "bank/frame/dealopkit.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/shared/instrenable.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <optional>

namespace bank {

namespace cache = instructions::cache;

namespace {

QString SysText(int No, const QString& Default)
{
    return GetSysParameterText(No, Default);
}

using dealop::IntDate;

TBcEdit* NewEdit(QWidget* Parent, const char* Name, const QString& Caption, const QString& Unit = QString())
{
    auto* e = new TBcEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetCaption(Caption);
    e->SetLabelWidth(84);
    if (!Unit.isEmpty()) {
        e->SetUnitCaption(Unit);
        e->SetUnitVisible(true);
    }
    return e;
}

// The list's columns; the untitled ones are kept for the rows, not shown.
const TDataGridColumn kBondColumns[] = {
    {"VC_FUND_NAME", kwfield::ftString, 0, "账户名称"},
    {"VC_COMBI_NAME", kwfield::ftString, 0, "", "", 0, false},
    {"VC_REPORT_CODE", kwfield::ftString, 0, "债券代码"},
    {"VC_STOCK_NAME", kwfield::ftString, 0, "债券名称"},
    {"L_CURRENT_AMOUNT", kwfield::ftString, 0, "持仓数量(万元)"},
    {"L_MORTAGAGE_AMOUNT", kwfield::ftString, 0, "指令数量(万元)"},
    {"L_DEAL_MORTAGAGE_AMOUNT", kwfield::ftString, 0, "成交数量(万元)"},
    {"USABLEAMOUNTT0", kwfield::ftString, 0, "T+0可用(万元)"},
    {"USABLEAMOUNTT1", kwfield::ftString, 0, "T+1可用(万元)"},
    {"INVESTTYPE", kwfield::ftString, 0, "投资类型"},
    {"L_FUND_ID", kwfield::ftString, 0, "", "", 0, false},
    {"L_BASECOMBI_ID", kwfield::ftString, 0, "", "", 0, false},
    {"L_ASSET_ID", kwfield::ftString, 0, "单元名称"},
    {"VC_INTER_CODE", kwfield::ftString, 0, "", "", 0, false},
    {"C_INVEST_TYPE", kwfield::ftString, 0, "", "", 0, false},
    {"L_DATE", kwfield::ftString, 0, "", "", 0, false},
    {"L_BOND_END_DATE", kwfield::ftString, 0, "债券到期日"},
    {"L_CALEND_DATE", kwfield::ftString, 0, "剩余天数(天)"},
    {"C_INSIDE_APPRAISE", kwfield::ftString, 0, "内部评级"},
    {"C_OUTER_APPRAISE", kwfield::ftString, 0, "外部评级"},
    {"C_TRUSTEE", kwfield::ftString, 0, "托管机构"},
    {"L_RATIO", kwfield::ftString, 0, "抵押比例(%)"},
};

// One select for two sources; %1 to %4 take the distinct keyword, the pledged and dealt amounts
// and the table. The text ends inside the where clause, so additions begin with "and". Dictionary,
// bond property and ratio are outer joined: a bond without them stays listed with end date -1 and
// ratio 0. Both date columns carry the end date, the second being turned into days for display,
// and the two usable amounts are zeros until LoadAvailability fills them.
const QString kSelect = QStringLiteral(
    "select %1 c.vc_fund_name, d.vc_combi_name, b.vc_report_code, b.vc_stock_name, a.l_current_amount / 100 "
    "l_current_amount, %2 l_mortagage_amount, %3 l_deal_mortagage_amount, 0 usableamountT0, 0 usableamountT1, "
    "e.vc_item_name InvestType, a.l_fund_id, a.l_basecombi_id, d.l_asset_id, a.vc_inter_code, a.c_invest_type, a.l_date, "
    "nvl(h.l_end_date, -1) l_bond_end_date, nvl(h.l_end_date, -1) l_calend_date, h.c_inside_appraise, "
    "h.c_outer_appraise, h.c_trustee, nvl(i.l_ratio, 0) l_ratio, h.c_interest_type, h.l_begincal_date, "
    "h.en_pay_inteval from %4 a, tstockinfo b, tfundinfo c, tcombi d, tdictionary e, tbondproperty h, thgratio i "
    "where a.vc_inter_code = b.vc_inter_code and a.l_fund_id = c.l_fund_id and a.l_basecombi_id = d.l_combi_id and "
    "a.l_fund_id = d.l_fund_id and e.l_dictionary_no(+) = 40351 and e.c_lemma_item(+) = a.c_invest_type and "
    "a.vc_inter_code = h.vc_inter_code(+) and a.vc_inter_code = i.vc_inter_code(+) and '4' = i.c_parameter_type(+) ");

}  // namespace

// The date the remaining term is counted to. For interest type "2" it is the begin date plus one
// payment period, for other types the end date. PayInterval counts payments a year: 4 gives 1 / 4
// * 12 = 3 months, so 20240115 becomes 20240415. An interval of 0 adds no months and returns the
// begin date itself; a begin date that is no calendar date falls back to the end date. addMonths
// stops at the month's last day, so 20240131 plus one month is 20240229.
int BondCalcDate(const QString& InterestType, int BeginCalDate, double PayInterval, int EndDate)
{
    if (InterestType != QLatin1String("2"))
        return EndDate;
    const QDate begin = IntDate(BeginCalDate);
    if (!begin.isValid())
        return EndDate;
    const int months = PayInterval == 0 ? 0 : int(std::round(1 / PayInterval * 12));
    return begin.addMonths(months).toString(QStringLiteral("yyyyMMdd")).toInt();
}

TfrmRepoBondModifyDlg::TfrmRepoBondModifyDlg(QWidget* Owner) : TfrmBaseMgntOptTemplate(Owner)
{
    setupUi();
    FormCreate();
    btnCheckOk->hide();
    btnCheckReject->hide();
    // Drops the connections already made from the button to this dialog, so that a click runs
    // btnCancelClick alone; in mode 4 that resets the inputs and must not close anything.
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    PickedCode.clear();
    HgDays = -1;
    // The holdings have no instruction behind them, hence the two literal zeros for the pledged
    // and dealt amounts. The tail limits the list to market "5", asset class "3" and funds by
    // status and market type; RefreshData adds the filters that depend on the inputs.
    holdingsSql_ = kSelect.arg(QStringLiteral("distinct"), QStringLiteral("0"), QStringLiteral("0"),
                               QStringLiteral("tunitstock")) +
                   QStringLiteral("and b.c_market_no = '5' and b.c_asset_class = '3' and c.c_fund_status not in "
                                  "('4', '5', '6') and c.c_market_type in ('1', '3') ");
    // Here the amounts are the instruction's own, divided by 100 to give 万元 like the other amounts
    // of the list. The instruction number and modify index are added as binds in RefreshData.
    instructionSql_ = kSelect.arg(QString(), QStringLiteral("a.l_mortagage_amount / 100"),
                                  QStringLiteral("a.l_deal_mortagage_amount / 100"),
                                  QStringLiteral("tinstructionhgmortagage"));
}

TfrmRepoBondModifyDlg::~TfrmRepoBondModifyDlg() = default;

void TfrmRepoBondModifyDlg::setupUi()
{
    setObjectName(QStringLiteral("frmRepoBondModifyDlg"));
    SetCaption(QStringLiteral("修改"));
    lblTitle->setText(QStringLiteral("质押债券"));
    resize(879, 460);
    auto* outer = new QVBoxLayout(pnlCtl);
    outer->setContentsMargins(6, 4, 6, 4);

    pnlBondInfo = new QWidget(pnlCtl);
    pnlBondInfo->setObjectName(QStringLiteral("pnlBondInfo"));
    auto* info = new QVBoxLayout(pnlBondInfo);
    info->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    lblBondInfo = new QLabel(QStringLiteral("可抵押债券:"), pnlBondInfo);
    lblBondInfo->setObjectName(QStringLiteral("lblBondInfo"));
    head->addWidget(lblBondInfo);
    head->addStretch(1);
    const auto check = [&](const char* Name, const char* Caption) {
        auto* c = new QCheckBox(QString::fromUtf8(Caption), pnlBondInfo);
        c->setObjectName(QString::fromLatin1(Name));
        c->setChecked(true);
        c->hide();
        head->addWidget(c);
        // clicked fires when the operator clicks, not on setChecked, so FormShow can tick and
        // untick the boxes without starting a query.
        connect(c, &QCheckBox::clicked, this, [this] { RefreshData(); });
        return c;
    };
    chkFund = check("chkFund", "按账户筛选");
    chkCombi = check("chkCombi", "按组合筛选");
    chkInvestType = check("chkInvestType", "按投资类型筛选");
    chkAsset = check("chkAsset", "按单元筛选");
    info->addLayout(head);
    kwqryBondHold = new TKWQuery(this);
    kwqryBondHold->setObjectName(QStringLiteral("kwqryBondHold"));
    BondModel = new TDataGridModel(kwqryBondHold, this);
    // Changes what is displayed, not what is stored: LocateBond and the double click go on
    // comparing raw codes and ids. A nullopt shows the stored text.
    BondModel->Text = [this](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        const QString f = Field.toUpper();
        if (IsField(f, "L_ASSET_ID")) {
            return AssetName(Value, TNameFallback::Code);
        }
        if (IsField(f, "L_BOND_END_DATE"))
            return Value.toInt() == -1 ? QStringLiteral("尚未维护") : Value;
        if (IsField(f, "L_CALEND_DATE")) {
            if (Value.toInt() == -1)
                return QStringLiteral("尚未维护");
            // The stored value is the end date; the cell shows the days from the business date to
            // BondCalcDate's result, not below 0. With business date 20240110 and a result of
            // 20240415 it reads 96. The interest columns used here are selected but have no entry
            // in the column table.
            const int calc = BondCalcDate(BondModel->Raw(Row, QStringLiteral("c_interest_type")),
                                          BondModel->Raw(Row, QStringLiteral("l_begincal_date")).toInt(),
                                          BondModel->Raw(Row, QStringLiteral("en_pay_inteval")).toDouble(), Value.toInt());
            // The row's own fund supplies the business date, since the list may hold several
            // funds; the system's date serves when the fund is unknown or has none.
            const int fund = BondModel->Raw(Row, QStringLiteral("l_fund_id")).toInt();
            const RFundinfo* fi = cache::Fund(fund);
            const int date = fi && fi->BusinessDate ? fi->BusinessDate : GetBusinessDate();
            return FormatFloatMask(std::max<qint64>(0, IntDate(date).daysTo(IntDate(calc))), QStringLiteral("##,##0"));
        }
        if (IsField(f, "C_INSIDE_APPRAISE"))
            return cache::DictionaryText(110001, Value);
        if (IsField(f, "C_OUTER_APPRAISE"))
            return cache::DictionaryText(110000, Value);
        if (IsField(f, "C_TRUSTEE"))
            return cache::DictionaryText(10075, Value);
        if (IsField(f, "USABLEAMOUNTT0") || IsField(f, "USABLEAMOUNTT1") || IsField(f, "L_CURRENT_AMOUNT") ||
            IsField(f, "L_MORTAGAGE_AMOUNT") || IsField(f, "L_DEAL_MORTAGAGE_AMOUNT"))
            return FormatFloatMask(Value.toDouble(), QStringLiteral("###,##0.00"));
        return std::nullopt;
    };
    auto* gridHost = new QWidget(pnlBondInfo);
    dbgdBondInfo = MakeDataGrid(gridHost, QStringLiteral("dbgdBondInfo"),
                                {.model = BondModel,
                                 .selection = QAbstractItemView::SingleSelection,
                                 .rowHeader = true,
                                 .rowHeight = 20,
                                 .fill = true});
    info->addWidget(gridHost, 1);
    connect(dbgdBondInfo, &QAbstractItemView::doubleClicked, this, [this] {
        if (PickOnDoubleClick)
            dbgdBondInfoDblClick();
    });
    InstallColumns(dbgdBondInfo, BondModel, kBondColumns);
    // The columns the dialog's mode and parameters show, as they are when the list is read.
    connect(kwqryBondHold, &TKwDataSet::DataSetChanged, this, [this] {
        const bool instructed = (Mode == 1 || Mode == 3) && ShowInstructionBonds;
        ShowColumn(dbgdBondInfo, QStringLiteral("L_MORTAGAGE_AMOUNT"), instructed);
        ShowColumn(dbgdBondInfo, QStringLiteral("L_DEAL_MORTAGAGE_AMOUNT"), instructed);
        // The ratio column follows the same test of 60568 by which RefreshData drops bonds without
        // a ratio, so the two need changing together.
        ShowColumn(dbgdBondInfo, QStringLiteral("L_RATIO"), SysText(60568, QStringLiteral("0")) != QLatin1String("0"));
        ShowColumn(dbgdBondInfo, QStringLiteral("INVESTTYPE"), ShowInvestType);
    });
    outer->addWidget(pnlBondInfo, 1);

    pnlBondDetail = new QWidget(pnlCtl);
    pnlBondDetail->setObjectName(QStringLiteral("pnlBondDetail"));
    auto* detail = new QGridLayout(pnlBondDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    ledtUseableAmountT0 = NewEdit(pnlBondDetail, "ledtUseableAmountT0", QStringLiteral("数量T+0可用:"));
    ledtUseableAmountT1 = NewEdit(pnlBondDetail, "ledtUseableAmountT1", QStringLiteral("数量T+1可用:"));
    ledtBondEndDate = NewEdit(pnlBondDetail, "ledtBondEndDate", QStringLiteral("债券到期日:"));
    ledtLeftTerm = NewEdit(pnlBondDetail, "ledtLeftTerm", QStringLiteral("剩余天数:"));
    int col = 0;
    for (TBcEdit* e : {ledtUseableAmountT0, ledtUseableAmountT1, ledtBondEndDate, ledtLeftTerm}) {
        e->SetReadOnly(true);
        detail->addWidget(e, 0, col++);
    }
    pnlInput = new QWidget(pnlBondDetail);
    pnlInput->setObjectName(QStringLiteral("pnlInput"));
    auto* input = new QGridLayout(pnlInput);
    input->setContentsMargins(0, 0, 0, 0);
    bcFund = new TBcFund(pnlInput);
    bcFund->setObjectName(QStringLiteral("bcFund"));
    bcFund->SetCaption(QStringLiteral("账    户"));
    bcFund->RightLimit = TRightLimit::rlQuery;
    bcFund->MarketLimit = QStringLiteral("5");
    bcAsset = new TBcAsset(pnlInput);
    bcAsset->setObjectName(QStringLiteral("bcAsset"));
    bcAsset->SetCaption(QStringLiteral("单    元"));
    bcAsset->RightLimit = TRightLimit::rlQuery;
    bcCombi = new TBcCombi(pnlInput);
    bcCombi->setObjectName(QStringLiteral("bcCombi"));
    bcCombi->SetCaption(QStringLiteral("组合编号"));
    // Hidden but in use: InstructionCheck, the instruction branch of btnOkClick and the
    // dealt-amount query look rows up by the combination set here. ChosenCombi works from the unit
    // picker instead.
    bcCombi->hide();
    bcInvestType = new TBcDictionary(pnlInput);
    bcInvestType->setObjectName(QStringLiteral("bcInvestType"));
    bcInvestType->SetCaption(QStringLiteral("投资类型"));
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    bcInvestType->CustomValue()->SetInclude(QStringLiteral("1,2,3,4"));
    bcStockCode = new TBcStockCode(pnlInput);
    bcStockCode->setObjectName(QStringLiteral("bcStockCode"));
    bcStockCode->SetCaptionCode(QStringLiteral("债券代码"));
    bcStockCode->SetCaptionName(QStringLiteral("债券名称"));
    bcStockCode->SetMarketLimit(QStringLiteral("5"));
    bcStockCode->SetSearchBtnVisible(false);
    edtMortagageRatio = NewEdit(pnlInput, "edtMortagageRatio", QStringLiteral("质押比例"), QStringLiteral("%"));
    edtFaceBalance = NewEdit(pnlInput, "edtFaceBalance", QStringLiteral("券面总额"), QStringLiteral("万元"));
    edtFaceBalance->ValueEdit()->DisplayFormat = QStringLiteral("###,##0");
    edtTradeBalance = NewEdit(pnlInput, "edtTradeBalance", QStringLiteral("成交金额"), QStringLiteral("万元"));
    edtTradeBalance->ValueEdit()->SetKind(TKwEditKind::keCurrency);
    edtTradeBalance->ValueEdit()->SetNumericPrec(2);
    edtTradeBalance->ValueEdit()->SetMax(1000000000);
    // Disabled because it is a result: RecalcTradeBalance rewrites it whenever the ratio or the
    // face changes.
    edtTradeBalance->setEnabled(false);
    edtTradeBalance->SetValue(QStringLiteral("0.00"));
    input->addWidget(bcFund, 0, 0);
    input->addWidget(bcAsset, 0, 1);
    input->addWidget(bcInvestType, 0, 2);
    input->addWidget(bcStockCode, 1, 0, 1, 2);
    input->addWidget(edtMortagageRatio, 1, 2);
    input->addWidget(edtFaceBalance, 2, 0);
    input->addWidget(edtTradeBalance, 2, 1);
    detail->addWidget(pnlInput, 1, 0, 1, 4);
    outer->addWidget(pnlBondDetail);

    // The change handlers query only once Shown is set, at the end of FormShow; the validation
    // handlers can run earlier and hold back their messages by the same flag.
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    bcFund->OnValidate = [this](QObject*, bool& v) { bcFundValidate(v); };
    bcAsset->OnChange = [this](QObject*) {
        if (Shown && chkAsset->isChecked())
            RefreshData();
    };
    bcInvestType->OnChange = [this](QObject*) {
        if (Shown && chkInvestType->isChecked())
            RefreshData();
    };
    // The investment type is part of what identifies a holding, so a new type makes the code's
    // earlier check stale. An editable code is just marked unchecked; a read-only one is checked
    // again at once. The type itself is accepted whatever it is.
    bcInvestType->OnValidate = [this](QObject*, bool& v) {
        bcStockCode->ResetValidation();
        if (bcStockCode->ReadOnly())
            bcStockCode->Validate();
        v = true;
    };
    bcStockCode->OnValidate = [this](QWidget*, bool& v) { bcStockCodeValidate(v); };
    edtMortagageRatio->OnChange = [this](QObject*) { RecalcTradeBalance(); };
    edtFaceBalance->OnChange = [this](QObject*) { RecalcTradeBalance(); };
    edtFaceBalance->OnValidate = [this](QObject*, bool& v) { edtFaceBalanceValidate(v); };
}

void TfrmRepoBondModifyDlg::showEvent(QShowEvent* Event)
{
    TfrmBaseMgntOptTemplate::showEvent(Event);
    // FormShow runs on the first show the program makes. Spontaneous events, such as the window
    // system restoring a minimised window, and later shows must not run it again, as it would
    // overwrite what the operator has typed.
    if (!prepared_ && !Event->spontaneous()) {
        prepared_ = true;
        FormShow();
    }
}

void TfrmRepoBondModifyDlg::ShowEmbedded()
{
    // Set before show(), otherwise showEvent would run FormShow a second time. Calling
    // ShowEmbedded again does prepare the inputs afresh.
    prepared_ = true;
    FormShow();
    show();
}

// The combination belonging to the chosen unit, looked up in the cache instead of being read from
// the hidden combination picker.
int TfrmRepoBondModifyDlg::ChosenCombi() const
{
    TMemStoreRef<ICombi> combis("Combi");
    return combis->GetCombiOfAsset(bcAsset->GetAsInteger());
}

// The chosen fund's own business date when it has one, else the system's; a date of 0 counts as
// none.
int TfrmRepoBondModifyDlg::BusinessDate() const
{
    if (const RFundinfo* f = cache::Fund(bcFund->GetAsInteger()))
        if (f->BusinessDate)
            return f->BusinessDate;
    return GetBusinessDate();
}

void TfrmRepoBondModifyDlg::RecalcTradeBalance()
{
    // Face in 万元 times the percentage: 5000 at 95 gives "4750.00". This is the two-decimal
    // display; btnOkClick works the value out again from the inputs with four decimals for the
    // caller.
    edtTradeBalance->SetValue(QString::number(edtFaceBalance->GetAsFloat() * edtMortagageRatio->GetAsFloat() / 100, 'f', 2));
}

void TfrmRepoBondModifyDlg::FormShow()
{
    // The account pickers filled; nothing reacts to them while they are set.
    Loading = true;
    bcFund->RefreshItems();
    bcCombi->RefreshItems();
    EditKind = 0;
    edtMortagageRatio->ValueEdit()->SetKind(TKwEditKind::keNumeric);
    edtMortagageRatio->ValueEdit()->SetNumericPrec(2);
    edtFaceBalance->ValueEdit()->SetKind(TKwEditKind::keInteger);
    const auto assetOf = [](const QString& Combi) {
        const RCombi* c = cache::Combi(Combi.toInt());
        return c ? QString::number(c->AssetId) : QString();
    };
    // The order matters: the unit list is refilled for the fund before a unit is chosen from it.
    // Should setting the fund set off bcFundChange, which picks the first unit, the unit set
    // afterwards still wins. An unknown combination gives an empty unit.
    const auto setAccount = [&](const QString& Fund, const QString& Combi) {
        bcFund->SetValue(Fund);
        bcAsset->FundIds = Fund;
        bcAsset->RefreshItems();
        bcAsset->SetValue(assetOf(Combi));
        bcCombi->SetValue(Combi);
    };
    if (!EditRecord.isEmpty()) {
        // Changing a listed bond: its account, type and code stay as they are.
        const QStringList p = EditRecord.split(QLatin1Char('|'));
        EditKind = 2;
        btnOk->setText(QStringLiteral("保存"));
        btnCancel->setText(QStringLiteral("返回"));
        // Items of the "|"-joined record, counted from 0: 5 ratio, 6 face, 7 trade amount, 8 fund,
        // 9 combination, 10 bond code, 11 investment type. value() yields an empty text for a
        // missing item, so a short record leaves inputs empty or 0. A change in the record's item
        // order has to be carried over here.
        setAccount(p.value(8), p.value(9));
        bcInvestType->RefreshItems();
        bcInvestType->SetValue(p.value(11));
        bcStockCode->SetInterCode(p.value(10));
        edtMortagageRatio->SetValue(p.value(5));
        // Format 'g' with 15 digits drops trailing zeros, "5000.00" becoming "5000", which suits
        // the whole-number edit.
        edtFaceBalance->SetValue(QString::number(p.value(6).toDouble(), 'g', 15));
        edtTradeBalance->SetValue(QString::number(p.value(7).toDouble(), 'f', 2));
        for (TBaseControl* c : std::initializer_list<TBaseControl*>{bcInvestType, bcFund, bcAsset})
            c->SetReadOnly(true);
        bcStockCode->SetReadOnly(true);
    } else {
        // Adding: parameter 20803 decides which account pickers a financing repo may change.
        EditKind = 1;
        btnOk->setText(QStringLiteral("新增"));
        btnCancel->setText(QStringLiteral("返回"));
        SetCaption(QStringLiteral("新增"));
        lblTitleDetail->setText(QStringLiteral("新增回购质押债券信息"));
        bcStockCode->SetReadOnly(false);
        setAccount(FundId, CombiId);
        bcInvestType->RefreshItems();
        bcInvestType->SetValue(QStringLiteral("1"));
        // Without a financing repo the fund and unit stay those the caller gave, and parameter
        // 20803 isn't read.
        if (EntrustDir != QLatin1String("5")) {
            bcFund->SetReadOnly(true);
            bcAsset->SetReadOnly(true);
        } else {
            const QString p = SysText(20803, QStringLiteral("3"));
            // The first three flags make fund, combination and unit read-only; the last three
            // enable the matching filter boxes. The boxes are ticked in each case, so a disabled
            // one keeps its filter on. "1" locks all three pickers, "2" the fund, "3" none, "4"
            // fund and unit. Another value leaves the pickers as they were.
            const auto rule = [&](bool Fund, bool Combi, bool Asset, bool FundBox, bool CombiBox, bool AssetBox) {
                bcFund->SetReadOnly(Fund);
                bcCombi->SetReadOnly(Combi);
                bcAsset->SetReadOnly(Asset);
                chkFund->setEnabled(FundBox);
                chkCombi->setEnabled(CombiBox);
                chkAsset->setEnabled(AssetBox);
                for (QCheckBox* c : {chkFund, chkCombi, chkAsset})
                    c->setChecked(true);
                chkInvestType->setEnabled(true);
            };
            if (p == QLatin1String("1"))
                rule(true, true, true, false, false, false);
            else if (p == QLatin1String("2"))
                rule(true, false, false, false, true, true);
            else if (p == QLatin1String("3"))
                rule(false, false, false, true, true, true);
            else if (p == QLatin1String("4"))
                rule(true, false, true, false, true, false);
        }
    }
    // The investment type only where the caller shows it.
    if (!ShowInvestType) {
        // Unticked as well as hidden: the type was preset above, and a ticked box would go on
        // filtering the holdings by a type the operator can't see.
        chkInvestType->setChecked(false);
        chkInvestType->hide();
        bcInvestType->hide();
        resize(width() - 64, height());
    }
    // A lending repo picks no holding: the list and its availability stay hidden.
    if (EntrustDir == QLatin1String("6") && Mode != 4) {
        pnlBondInfo->hide();
        // isVisibleTo(this) tells whether the picker would show along with the dialog. isVisible
        // would be false here under ShowEmbedded, where the dialog itself isn't on screen yet.
        if (bcInvestType->isVisibleTo(this)) {
            bcInvestType->SetValue(QStringLiteral("1"));
            bcInvestType->SetReadOnly(true);
        }
        for (TBcEdit* e : {ledtUseableAmountT0, ledtUseableAmountT1, ledtBondEndDate, ledtLeftTerm})
            e->hide();
        resize(580, 200);
    }
    // Loaded: the holdings listed and a code already set checked as if typed.
    Loading = false;
    // Mode 4 starts with no query; its list is read when a picker changes later. The button texts
    // set earlier are replaced, since here one adds and the other resets.
    if (Mode == 4) {
        btnOk->setText(QStringLiteral("添加"));
        btnCancel->setText(QStringLiteral("重置"));
    } else {
        // The list must be read before the code is validated, because bcStockCodeValidate looks
        // the bond up in it and takes the usable amounts from the row found.
        RefreshData();
        if (EntrustDir == QLatin1String("5") && !bcStockCode->GetInterCode().isEmpty()) {
            bcStockCode->ResetValidation();
            bcStockCode->Validate();
        }
    }
    // The bond being changed is found in the holdings.
    if (EditKind == 2 && EntrustDir == QLatin1String("5") && kwqryBondHold->Active())
        LocateBond(bcFund->GetValue(), bcCombi->GetValue(), bcStockCode->GetInterCode(), bcInvestType->GetValue());
    // Set last, so that nothing above sets off the pickers' queries or the messages that wait for
    // this flag.
    Shown = true;
}

// Fills the list from one of two sources. In modes 1 and 3 with ShowInstructionBonds set, the
// instruction's own pledges are tried first; if there are none, or in other cases, the holdings
// are read. Both ways end in LoadAvailability. A lending repo has no list, and while Loading is
// set the call does nothing.
void TfrmRepoBondModifyDlg::RefreshData()
{
    if (Loading || EntrustDir == QLatin1String("6"))
        return;
    // An instruction's own pledges, when it has any, are the only bonds offered.
    if ((Mode == 1 || Mode == 3) && ShowInstructionBonds) {
        // Once the instruction's pledges have been listed they don't depend on the pickers, so
        // later calls keep the list. Nothing here clears the flag again, and btnOkClick then
        // accepts listed bonds only.
        if (InstructionBondsOnly)
            return;
        kwqryBondHold->Close();
        SetBoundSql(
            *kwqryBondHold,
            instructionSql_ + QStringLiteral(" and a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify"
                                             " order by a.l_date,a.l_fund_id,a.l_basecombi_id,a.vc_inter_code "),
            {{QStringLiteral("no"), DailyInstructionNo.toInt()}, {QStringLiteral("modify"), DailyModifyIndex.toInt()}});
        kwqryBondHold->Open();
        if (!kwqryBondHold->IsEmpty()) {
            // These filters apply to the holdings query alone and would have no effect on the
            // instruction's pledges.
            for (QCheckBox* c : {chkFund, chkCombi, chkInvestType, chkAsset})
                c->hide();
            InstructionBondsOnly = true;
            LoadAvailability();
            return;
        }
    }
    // Else the holdings of the chosen account, within the operator's rights.
    QString conditions;
    // Bound from the start because the listing-date condition further down is part of every
    // holdings query. That condition reads a missing listing date as 0, so such a bond passes.
    TSqlBinds binds{{QStringLiteral("business_date"), BusinessDate()}};
    // A filter needs both a chosen value and a ticked box. An empty picker leaves its condition
    // out instead of searching for an empty id, and the bind is added along with the condition so
    // that the two match.
    if (!bcFund->GetValue().isEmpty() && chkFund->isChecked()) {
        conditions += QStringLiteral(" and a.l_fund_id = :fund");
        binds.append({QStringLiteral("fund"), bcFund->GetAsInteger()});
    }
    if (!bcAsset->GetValue().isEmpty() && chkAsset->isChecked()) {
        conditions += QStringLiteral(" and d.l_asset_id = :asset");
        binds.append({QStringLiteral("asset"), bcAsset->GetAsInteger()});
    }
    if (!bcInvestType->GetValue().isEmpty() && chkInvestType->isChecked()) {
        conditions += QStringLiteral(" and a.c_invest_type = :invest_type");
        binds.append({QStringLiteral("invest_type"), bcInvestType->GetValue()});
    }
    QString me, rights;
    GetCurrentOperatorNo(me);
    // Supplies a ready condition on the holding's combination for the current operator. An empty
    // one adds nothing, which avoids a dangling "and" in the statement.
    GetRightLimitSQL(rights, QStringLiteral("a.l_basecombi_id"), QStringLiteral("3"), QStringLiteral("12"), me);
    if (!rights.trimmed().isEmpty())
        conditions += QStringLiteral(" and ") + rights.trimmed() + QLatin1Char(' ');
    // Only bonds held and listed by the business day.
    const QString sql = holdingsSql_ + conditions +
                        QStringLiteral(" and (a.l_current_amount > 0 or a.l_unfrozen_amount > 0) ") +
                        QStringLiteral(" and :business_date >= nvl(h.l_market_date,0)") +
                        QStringLiteral(" order by a.l_date,a.l_fund_id,a.l_basecombi_id,a.vc_inter_code ");
    WriteDebugLog(QStringLiteral("刷新抵押券列表[RefreshData]:") + sql);
    kwqryBondHold->Close();
    SetBoundSql(*kwqryBondHold, sql, binds);
    kwqryBondHold->Open();
    // With 60568 a bond without a pledge ratio is left out.
    if (SysText(60568, QStringLiteral("0")) != QLatin1String("0")) {
        kwqryBondHold->First();
        // Next is called just for the rows kept: after Delete the cursor already stands on the
        // following record, and moving on would skip that one untested.
        while (!kwqryBondHold->Eof()) {
            if (kwqryBondHold->FieldByName(QStringLiteral("l_ratio")).AsFloat() <= 0)
                kwqryBondHold->Delete();
            else
                kwqryBondHold->Next();
        }
    }
    LoadAvailability();
}

// Asks the instruction engine for the usable amounts of the whole list in one call and writes them
// into the two usable columns. Inputs, outputs and list rows are matched by position, so the
// inputs have to be built in row order with no row left out.
void TfrmRepoBondModifyDlg::LoadAvailability()
{
    TKwDataSet& q = *kwqryBondHold;
    if (!q.Active() || q.IsEmpty())
        return;
    const bool instrSide = Mode == 2 || Mode == 4 || Mode == 5;
    // toInt refuses thousands commas, so "1,024" has to lose its comma first, or it would read 0.
    // The removal works on a copy and leaves the member as it is.
    int daily = QString(DailyInstructionNo).remove(QLatin1Char(',')).toInt();
    // Without the instruction's bonds on show, the query in modes 1 and 3 names no instruction.
    if ((Mode == 1 || Mode == 3) && !ShowInstructionBonds)
        daily = 0;
    // Owns the input records, while inputs holds plain pointers to them; it has to live until the
    // query has returned.
    std::vector<std::unique_ptr<instructions::QIN_AMOUNT_NEW>> held;
    instructions::TAmountNewInArray inputs;
    const auto text = [&q](int Row, const char* Field) {
        return q.TextAt(Row, q.FieldByName(QString::fromLatin1(Field)).Index());
    };
    for (int row = 0; row < q.RecordCount(); ++row) {
        auto in = std::make_unique<instructions::QIN_AMOUNT_NEW>();
        in->c_entrust_direction = QStringLiteral("5");
        in->l_instruction_no = 0;
        in->l_daily_instruction_no = daily;
        in->l_basecombi_id = text(row, "l_basecombi_id").toInt();
        in->vc_inter_code = text(row, "vc_inter_code");
        in->c_invest_type = text(row, "c_invest_type");
        in->vc_stockholder_id = QStringLiteral("HOLDER5");
        in->vc_seat_no = QStringLiteral("SEAT5");
        inputs.push_back(in.get());
        held.push_back(std::move(in));
    }
    // An empty or non-numeric settlement speed isn't taken for 0: it sends the query down the
    // instruction side with -1 for both speed and days. Modes 2, 4 and 5 take that side too, but
    // with the real values when the speed is a number.
    bool numeric = false;
    const int speed = SettleSpeed.toInt(&numeric);
    instructions::TAmountNewOutArray outputs;
    try {
        if (instrSide || !numeric)
            instructions::QueryInstrEnableAmounts(inputs, outputs, QStringLiteral("2"), 0, numeric ? speed : -1,
                                                  numeric ? HgDays : -1);
        else
            instructions::QueryEntrustEnableAmounts(inputs, outputs, QStringLiteral("2"), speed, HgDays);
    } catch (const std::exception& e) {
        // A failed query is shown and ends the step before any row is written: the bonds stay
        // listed with the usable amounts as they were read.
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        return;
    }
    const int t0 = q.FieldByName(QStringLiteral("usableamountT0")).Index();
    const int t1 = q.FieldByName(QStringLiteral("usableamountT1")).Index();
    std::vector<std::pair<double, double>> amounts;
    // The engine counts pieces, the list 万元: 500000 becomes 5000. A missing result counts as 0,
    // which keeps the later results in line with their rows.
    for (const auto& o : outputs)
        amounts.emplace_back(o ? o->l_t0_amount / 100.0 : 0, o ? o->l_tn_amount / 100.0 : 0);
    q.ModifyRows([&](int Row, TKwRowTexts& Texts) {
        // Rows beyond the results keep their old amounts instead of reading past the vector.
        if (Row < int(amounts.size())) {
            Texts.Set(t0, amounts[size_t(Row)].first);
            Texts.Set(t1, amounts[size_t(Row)].second);
        }
    });
}

// Finds the first row with the given fund, combination, bond and investment type and makes it
// current in both the dataset and the grid. The type is left out of the comparison while its
// picker is hidden. Ids are compared as texts, so they must come without commas or padding. On
// false the current row hasn't moved, so callers test the result before they read the row.
bool TfrmRepoBondModifyDlg::LocateBond(const QString& Fund, const QString& Combi, const QString& InterCode,
                                       const QString& InvestType)
{
    TKwDataSet& q = *kwqryBondHold;
    if (!q.Active())
        return false;
    for (int row = 0; row < q.RecordCount(); ++row) {
        const auto text = [&](const char* Field) {
            return q.TextAt(row, q.FieldByName(QString::fromLatin1(Field)).Index());
        };
        if (text("l_fund_id") == Fund && text("l_basecombi_id") == Combi && text("vc_inter_code") == InterCode &&
            (!bcInvestType->isVisibleTo(this) || text("c_invest_type") == InvestType)) {
            // Record numbers start at 1, row numbers at 0. Setting the record matters to
            // ShowBondDetail and btnOkClick, which read the row back through RecNo.
            q.SetRecNo(row + 1);
            dbgdBondInfo->setCurrentIndex(BondModel->index(row, 0));
            return true;
        }
    }
    return false;
}

void TfrmRepoBondModifyDlg::bcFundChange()
{
    // A cleared fund keeps the previous units and list; they change once another fund is chosen.
    if (bcFund->GetValue().isEmpty())
        return;
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->RefreshItems();
    // The unit chosen before may not belong to the new fund, so the first of the refilled list
    // takes its place before the holdings are read.
    bcAsset->SetItemIndex(0);
    if (Shown && chkFund->isChecked())
        RefreshData();
}

void TfrmRepoBondModifyDlg::bcFundValidate(bool& Valid)
{
    const RFundinfo* f = cache::Fund(bcFund->GetAsInteger());
    // A fund the cache doesn't know is refused like one whose markets lack "5", the interbank
    // market.
    Valid = f && cache::Text(f->Markets).contains(QLatin1Char('5'));
    if (!Valid && Shown)
        ShowInfoBox(QStringLiteral("当前账户没有市场[银行间]权限，请联系管理员。"));
}

// Needs a current record, so it is called after LocateBond has returned true. The date and the
// days come from the model's display role, which brings the computed days and the text for a
// missing end date; the raw fields would both hold the end date.
void TfrmRepoBondModifyDlg::ShowBondDetail()
{
    TKwDataSet& q = *kwqryBondHold;
    const int row = q.RecNo() - 1;
    const auto text = [&](const char* Field) { return q.TextAt(row, q.FieldByName(QString::fromLatin1(Field)).Index()); };
    const QModelIndex end = BondModel->index(row, q.FieldByName(QStringLiteral("l_bond_end_date")).Index());
    const QModelIndex left = BondModel->index(row, q.FieldByName(QStringLiteral("l_calend_date")).Index());
    ledtBondEndDate->SetValue(BondModel->data(end, Qt::DisplayRole).toString());
    ledtLeftTerm->SetValue(BondModel->data(left, Qt::DisplayRole).toString() + QStringLiteral(" 天"));
    // Back from the list's 万元 to pieces, the unit of UsableT0 and UsableT1: 5000 becomes 500000.
    // CheckAmount by contrast is in 万元.
    UsableT0 = text("usableamountT0").toDouble() * 100;
    UsableT1 = text("usableamountT1").toDouble() * 100;
}

// Proposes a pledge ratio in three steps: build a union of the bond dimensions, find those the
// bond belongs to, then price the bond at its yield raised by the largest matching rate. Without a
// fund, a result row or a value it returns nullopt, and the caller leaves the ratio input alone.
// The dimensions' selects are stored in the database and joined into the statement as text; the
// bond, fund, days and years are bound.
std::optional<double> ProposedPledgeRatio(const QString& InterCode, const QString& Fund, int RepoDays, double Years)
{
    if (Fund.trimmed().isEmpty())
        return std::nullopt;
    const auto open = [](const QString& Sql, const TSqlBinds& Binds = {}) {
        auto q = std::make_unique<TKwDataSet>();
        SqlRows(*q, Sql, Binds);
        return q;
    };
    // The dimensions the bond falls in; -9999 stands for every bond. The first member goes
    // without brackets: the back office's dialect takes no bracketed select before a union.
    QString dims = QStringLiteral(" select vc_inter_code,-9999 l_serial_no from tstockinfo where c_stock_type in "
                                  "('-9999') ");
    // Each stored select becomes a member of the union, tagged with its dimension's serial number.
    // It has to deliver a column vc_inter_code, which the outer select reads and the next query
    // filters on.
    for (auto q = open(QStringLiteral(" select a.l_serial_no,a.l_trade_serial_no,b.vc_dynamic_sql from "
                                      "TBONDTYPEDIMENSION a,ttradetypes b   where a.l_trade_serial_no = b.l_serial_id  "
                                      "    and  b.c_trade_type = '0' "));
         !q->Eof(); q->Next())
        dims += QStringLiteral(" union all select vc_inter_code, ") + QString::number(q->Fields(0).AsInteger()) +
                QStringLiteral(" l_serial_no from (") + q->Fields(2).AsString() + QStringLiteral(") ");
    // The commas at both ends let the statement search for a number with its separators: in
    // ",-9999,12,35," it finds ",12," but not ",2,".
    QString list = QStringLiteral(",-9999,");
    for (auto q = open(QStringLiteral(" select distinct x.l_serial_no from  (") + dims +
                           QStringLiteral(") x  where x.vc_inter_code = :code"),
                       {{QStringLiteral("code"), InterCode}});
         !q->Eof(); q->Next())
        list += QString::number(q->Fields(0).AsInteger()) + QLatin1Char(',');
    // A stored increase rate is divided by 10000 before it is added to the yield, so 150 adds
    // 0.015. The days and the remaining years must each lie in the rate's range, lower end
    // included and upper end excluded, so with a range of 7 to 14 days 7 matches and 14 doesn't.
    // Of several matching rates the largest counts; with none, 0 is added.
    const QString sql = QStringLiteral(
        " select sf_get_bond_price(a.l_date,:fund,a.vc_inter_code,a.bond_yield + b.increase_rate) ratio  from (select "
        "l_date,vc_inter_code,sf_get_bond_yield(l_date,        vc_inter_code,en_yesterday_close_price) bond_yield from "
        "tstockinfo        where vc_inter_code = :code) a,  (select decode(count(*), 0, 0, max(x.increase_rate)) "
        "increase_rate      from (select nvl(l_increase_rate, 0) / 10000 increase_rate                    from "
        "tbondincreaserate                                                 where (instr(:dimensions,','|| l_serial_no "
        "||',') > 0 )          and ((l_hg_begin_days <= :days) and (:days < l_hg_end_days))           and "
        "((l_bond_begin_remaining <= :years) and (:years < l_bond_end_remaining))) x) b ");
    WriteDebugLog(QStringLiteral("[bcStockCodeValidate]获取质押比例:") + sql);
    auto q = open(sql, {{QStringLiteral("fund"), Fund.toInt()},
                        {QStringLiteral("code"), InterCode},
                        {QStringLiteral("dimensions"), list},
                        {QStringLiteral("days"), RepoDays},
                        {QStringLiteral("years"), Years}});
    if (q->Eof() || q->Fields(0).IsNull())
        return std::nullopt;
    return RoundToDigits(q->Fields(0).AsFloat(), 2);
}

// Checks the bond code and refreshes what depends on it. Valid stays true throughout, so a bond
// without a property record or a holding doesn't block the field: the first brings a message, the
// second an available amount of 0. In mode 4 the caller hears of the new bond through
// OnBondChanged before the list is searched.
void TfrmRepoBondModifyDlg::bcStockCodeValidate(bool& Valid)
{
    Valid = true;
    const QString code = bcStockCode->GetInterCode();
    if (code.isEmpty())
        return;
    // A new bond needs its property kept; a lending repo proposes the ratio of its remaining term.
    const int date = BusinessDate();
    if (EditKind == 1) {
        QVariant v;
        // The first column comes back in v and the others are read from SharedQuery, so they have
        // to be used before another SelectSqlValue call. An empty end date counts as a property
        // that isn't kept, the same as no row.
        SelectSqlValue(QStringLiteral("select a.l_end_date, a.c_interest_type, a.l_begincal_date, a.en_pay_inteval from "
                                      "tbondproperty a where a.vc_inter_code = :code"),
                       20, v, {{QStringLiteral("code"), code}});
        TKwDataSet& s = SharedQuery();
        if (!v.isValid() || v.toString().isEmpty() || !s.Active() || s.RecordCount() == 0) {
            if (Shown) {
                ShowMessageBox(QStringLiteral("该债券属性没有维护,请先维护。"), QStringLiteral("提示"));
                bcStockCode->setFocus();
            }
            return;
        }
        if (Mode == 1 && EntrustDir == QLatin1String("6")) {
            const int calc = BondCalcDate(s.Fields(1).AsString(), s.Fields(2).AsString().toInt(), s.Fields(3).AsFloat(),
                                          s.Fields(0).AsString().toInt());
            // Calendar days over 365, leap years ignored: 730 days are 2.0 years.
            const double years = IntDate(date).daysTo(IntDate(calc)) / 365.0;
            TMemStoreRef<IHgRatio> ratios("HgRatio");
            // Without the ratio cache -1 goes in as the term, which is below any range that starts
            // at 0 or later.
            const int days = ratios.get() ? ratios->GetParameter(RepoCode, QStringLiteral("1")) : -1;
            if (const std::optional<double> ratio = ProposedPledgeRatio(code, bcFund->GetValue(), days, years))
                edtMortagageRatio->SetValue(FormatFloatMask(*ratio, QStringLiteral("0.00")));
        }
    }
    // The smallest unit and the available amount both depend on the bond, so a face checked for
    // the previous code has to be checked again.
    edtFaceBalance->ResetValidation();
    edtMortagageRatio->ResetValidation();
    // A financing repo reads the chosen holding's availability.
    if (EntrustDir != QLatin1String("5") || !kwqryBondHold->Active() || kwqryBondHold->IsEmpty())
        return;
    // Cleared before the search, so that a bond not found keeps an available amount of 0 and not
    // that of the previous bond. In mode 1 edtFaceBalanceValidate then refuses a positive face for
    // a financing repo.
    CheckAmount = UsableT0 = UsableT1 = 0;
    if (Mode == 4 && OnBondChanged)
        OnBondChanged(QString::number(ChosenCombi()), bcInvestType->GetValue(), code);
    if (LocateBond(bcFund->GetValue(), QString::number(ChosenCombi()), code, bcInvestType->GetValue())) {
        ShowBondDetail();
        const auto shown = [](double Pieces) {
            return FormatFloatMask(Pieces / 100, QStringLiteral("###,##0.00")) + QStringLiteral(" 万元");
        };
        ledtUseableAmountT0->SetValue(shown(UsableT0));
        ledtUseableAmountT1->SetValue(shown(UsableT1));
        if (Mode == 1) {
            // In mode 1 the deal configuration decides which day's amount is the limit: flag "0"
            // takes T+0, while another flag or no configuration takes T+1.
            const auto config = FindBusinessDealConfig(RepoCode, EntrustDir, SettleSpeed);
            CheckAmount = (config && config->Flag2 == QLatin1String("0") ? UsableT0 : UsableT1) / 100;
        } else if (Mode == 4 || Mode == 5) {
            // Modes 4 and 5 go by the settlement speed instead: "0" takes T+0, the rest T+1.
            // AvailabilityCheck repeats this rule, so the two have to change together.
            CheckAmount = (SettleSpeed == QLatin1String("0") ? UsableT0 : UsableT1) / 100;
        }
    } else {
        // With no holding in the list the end date and the term still come from the bond's
        // property record, while both usable amounts show 0.
        QVariant v;
        SelectSqlValue(QStringLiteral("select a.l_end_date, a.c_interest_type, a.l_begincal_date, a.en_pay_inteval from "
                                      "tbondproperty a where a.vc_inter_code = :code"),
                       20, v, {{QStringLiteral("code"), code}});
        TKwDataSet& s = SharedQuery();
        if (s.Active() && s.RecordCount() > 0) {
            const int end = s.Fields(0).AsString().toInt();
            const int calc = BondCalcDate(s.Fields(1).AsString(), s.Fields(2).AsString().toInt(), s.Fields(3).AsFloat(),
                                          end);
            // A date already past counts as 0 days. 96 days are shown as "96 天(0.26 年)".
            const qint64 days = std::max<qint64>(0, IntDate(date).daysTo(IntDate(calc)));
            ledtBondEndDate->SetValue(IntDate(end).toString(QStringLiteral("yyyy-MM-dd")));
            ledtLeftTerm->SetValue(FormatFloatMask(days, QStringLiteral("###,##0 天")) + QLatin1Char('(') +
                                   FormatFloatMask(days / 365.0, QStringLiteral("##0.00")) + QStringLiteral(" 年)"));
        }
        ledtUseableAmountT0->SetValue(QStringLiteral("0 万元"));
        ledtUseableAmountT1->SetValue(QStringLiteral("0 万元"));
    }
}

void TfrmRepoBondModifyDlg::edtFaceBalanceValidate(bool& Valid)
{
    const double face = edtFaceBalance->GetAsFloat();
    // The trade unit is checked in pieces, 100 to one 万元, so a face of 5000 is passed on as
    // 500000.
    const auto pieces = static_cast<std::int64_t>(face * 100);
    if (!instructions::CheckInstrTradeUnit(bcStockCode->GetInterCode(), EntrustDir, pieces)) {
        ShowMessageBox(QStringLiteral("券面总额应当是最小买卖单位的整数倍。"), QStringLiteral("提示"));
        Valid = false;
        return;
    }
    // The limit is enforced here in mode 1 but not in modes 2 to 5; modes 4 and 5 make their own
    // comparison in AvailabilityCheck on confirming. It applies to a financing repo alone, as a
    // lending one has no holding to compare with.
    if (!(Mode >= 2 && Mode <= 5) && EntrustDir == QLatin1String("5") && FloatGreater(face, CheckAmount)) {
        ShowInfoBox(QStringLiteral("券面总额不能大于质押券可用。"));
        Valid = false;
        return;
    }
    Valid = true;
}

void TfrmRepoBondModifyDlg::dbgdBondInfoDblClick()
{
    TKwDataSet& q = *kwqryBondHold;
    const QModelIndex current = dbgdBondInfo->currentIndex();
    if (!q.Active() || q.IsEmpty() || !current.isValid())
        return;
    const int row = current.row();
    q.SetRecNo(row + 1);
    const auto text = [&](const char* Field) { return q.TextAt(row, q.FieldByName(QString::fromLatin1(Field)).Index()); };
    const QString fund = text("l_fund_id"), combi = text("l_basecombi_id"), asset = text("l_asset_id"),
                  type = text("c_invest_type"), code = text("vc_inter_code");
    const int ratio = text("l_ratio").toInt();
    // Only a fund with the interbank market.
    const RFundinfo* f = cache::Fund(fund.toInt());
    if (!f || !cache::Text(f->Markets).contains(QLatin1Char('5'))) {
        ShowMessageBox(QStringLiteral("当前所选择的") + GetAccountCaption() + QStringLiteral("没有银行间市场的投资权限！"),
                       QStringLiteral("提示"));
        return;
    }
    // A double click may not change what the dialog holds fixed.
    if ((bcFund->ReadOnly() && bcFund->GetValue() != fund) ||
        (bcCombi->ReadOnly() && (bcFund->GetValue() != fund || QString::number(ChosenCombi()) != combi)) ||
        (bcStockCode->ReadOnly() && bcStockCode->GetInterCode() != code) ||
        (bcAsset->ReadOnly() && bcAsset->GetValue() != asset))
        return;
    // The holding taken into the inputs, the ratio by 60568.
    Loading = true;
    // With Loading set, RefreshData returns at once. Otherwise the picker changes below could read
    // the list again under the row just double-clicked. The fields were copied to locals
    // beforehand for use in these calls.
    bcFund->SetValue(fund);
    bcAsset->FundIds = fund;
    bcAsset->RefreshItems();
    bcAsset->SetValue(asset);
    bcCombi->SetValue(combi);
    bcInvestType->SetValue(type);
    // A marker that stands while the code is being validated; afterwards it gives way to the real
    // stock code, or to nothing when validation fails.
    PickedCode = QStringLiteral("dbl");
    bcStockCode->SetInterCode(code);
    // The list's ratio is used only when 60568 is "1"; with other values the proposal is 100
    // percent.
    edtMortagageRatio->SetValue(SysText(60568, QStringLiteral("0")) == QLatin1String("1") ? QString::number(ratio)
                                                                                          : QStringLiteral("100"));
    bcStockCode->ResetValidation();
    // Validate comes before the face is filled in, because it is bcStockCodeValidate that sets
    // CheckAmount. The whole available amount is then proposed as the face.
    if (bcStockCode->Validate()) {
        PickedCode = bcStockCode->GetStockCode();
        edtFaceBalance->SetValue(QString::number(CheckAmount, 'g', 15));
        RecalcTradeBalance();
        QString param;
        GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("MortagageParam"), QStringLiteral("1"), param);
        // With this operator parameter at "0", modes 4 and 5 empty the proposal again: the bond is
        // picked, and the operator types ratio and face.
        if ((Mode == 4 || Mode == 5) && param == QLatin1String("0")) {
            edtMortagageRatio->SetValue(QString());
            edtFaceBalance->SetValue(QString());
            edtTradeBalance->SetValue(QString());
        }
        edtMortagageRatio->SetFocus();
    } else {
        PickedCode.clear();
    }
    // Every path that set the flag comes through here; a return added in between would leave
    // RefreshData switched off.
    Loading = false;
}

// Compares the input with the pledges of the instruction version being dealt; true means go on. An
// instruction without pledges sets no limit. When the fund, combination, type and bond match none
// of them, the operator is asked whether to continue.
bool TfrmRepoBondModifyDlg::InstructionCheck()
{
    const TSqlBinds version{{QStringLiteral("no"), DailyInstructionNo.toInt()},
                            {QStringLiteral("modify"), DailyModifyIndex.toInt()}};
    QVariant v;
    SelectSqlValue(QStringLiteral("select count(*) from tinstructionhgmortagage where l_daily_instruction_no = :no"
                                  " and l_index_daily_modify = :modify"),
                   20, v, version);
    if (v.toInt() == 0)
        return true;
    SelectSqlValue(
        QStringLiteral("select (a.l_mortagage_amount - a.l_deal_mortagage_amount) l_amount from "
                       "tinstructionhgmortagage a where a.l_daily_instruction_no = :no"
                       " and a.l_index_daily_modify = :modify and a.l_fund_id = :fund"
                       " and a.l_basecombi_id = :combi and a.c_invest_type = :invest and a.vc_inter_code = :code"),
        20, v,
        version + TSqlBinds{{QStringLiteral("fund"), bcFund->GetAsInteger()},
                            {QStringLiteral("combi"), bcCombi->GetAsInteger()},
                            {QStringLiteral("invest"), bcInvestType->GetValue()},
                            {QStringLiteral("code"), bcStockCode->GetInterCode()}});
    if (!v.isValid() || v.toString().isEmpty())
        return ShowYesNoBox(
            2,
            QStringLiteral("当前设置的抵押券信息与指令中的抵押券信息不一致！\r\n这样可能会导致抵押券的可用计算不准确，"
                           "是否继续操作？"),
            QStringLiteral("提示"));
    // The open amount is pledged minus dealt, in pieces. With 500000 pledged and 300000 dealt,
    // 200000 are open, so a face of 2000 万元 passes and 2001 is too much. Parameter 10501 then
    // decides: "3" refuses, "2" asks, other values let it through without a word.
    if (edtFaceBalance->GetAsFloat() * 100 > v.toLongLong()) {
        const QString p = SysText(10501, QStringLiteral("1"));
        if (p == QLatin1String("3")) {
            ShowMessageBox(QStringLiteral("当前抵押券的券面金额已做超指令，系统设置不允许做超！"), QStringLiteral("提示"));
            return false;
        }
        if (p == QLatin1String("2"))
            return ShowYesNoBox(2, QStringLiteral("当前抵押券的券面金额已做超指令，是否继续？"), QStringLiteral("提示"));
    }
    return true;
}

bool TfrmRepoBondModifyDlg::AvailabilityCheck()
{
    AmountChecked = true;
    // Taken again from the amounts of the last code validation, so a settlement speed set since
    // then counts.
    CheckAmount = (SettleSpeed == QLatin1String("0") ? UsableT0 : UsableT1) / 100;
    // A shortage refuses the bond only where the position control for this combination applies;
    // the control is looked up only once the face is found to exceed the amount.
    if (EntrustDir == QLatin1String("5") && FloatGreater(edtFaceBalance->GetAsFloat(), CheckAmount) &&
        instructions::IsFundPositionControlled(QStringLiteral("2"), QStringLiteral("2"), QString::number(ChosenCombi()),
                                               QStringLiteral("41202"), QStringLiteral("5"), QStringLiteral("2"))) {
        ShowMessageBox(QStringLiteral("抵押债券可用数量不足。"), QStringLiteral("提示"));
        return false;
    }
    return true;
}

// Runs the checks from cheap to costly: missing inputs, the face's own validation, zero values,
// the instruction's open amounts, then a ratio above 100. Each refusal returns with the dialog
// still open. After that the paths part: a new bond is handed to the caller and the dialog stays
// for the next one, a changed bond closes it.
void TfrmRepoBondModifyDlg::btnOkClick()
{
    const auto refuse = [](const QString& Text, QWidget* Focus) {
        ShowMessageBox(Text, QStringLiteral("提示"));
        if (Focus)
            Focus->setFocus();
    };
    // In mode 4 the account and the code are chosen here, none given.
    if (Mode == 4) {
        if (bcFund->GetValue().isEmpty())
            return refuse(QStringLiteral("请选择账户"), bcFund);
        if (bcAsset->GetValue().isEmpty())
            return refuse(QStringLiteral("请选择单元。"), bcAsset);
        if (bcStockCode->GetInterCode().isEmpty())
            return refuse(QStringLiteral("请输入债券代码。"), bcStockCode);
    }
    if (bcInvestType->isVisibleTo(this) && bcInvestType->GetValue().isEmpty())
        return refuse(QStringLiteral("请先设置该组合的投资类型。"), bcInvestType);
    const QString p = EditKind == 2 ? QStringLiteral("修改") : QString();
    if (bcStockCode->GetInterCode().isEmpty()) {
        ShowInfoBox(QStringLiteral("该债券属性没有维护，请先维护"));
        bcStockCode->setFocus();
        return;
    }
    // Runs edtFaceBalanceValidate, which has already told the operator what is wrong, so no second
    // message follows.
    if (!edtFaceBalance->Validate())
        return;
    if (FloatEqual(edtMortagageRatio->GetAsFloat(), 0)) {
        ShowInfoBox(QStringLiteral("当前选择") + p + QStringLiteral("的债券抵押比例为0%。"));
        edtMortagageRatio->SetFocus();
        return;
    }
    if (FloatEqual(edtFaceBalance->GetAsFloat(), 0)) {
        ShowInfoBox(QStringLiteral("当前选择") + p + QStringLiteral("的债券抵押数量[券面总额]为0。"));
        edtFaceBalance->SetFocus();
        return;
    }
    if (InstructionBondsOnly) {
        // The current row may have changed since the code was validated, so the bond is located
        // again and the amounts below come from its row.
        if (!LocateBond(bcFund->GetValue(), bcCombi->GetValue(), bcStockCode->GetInterCode(), bcInvestType->GetValue())) {
            ShowInfoBox(QStringLiteral("只能选择指令中已抵押的债券。"));
            return;
        }
        TKwDataSet& q = *kwqryBondHold;
        const int row = q.RecNo() - 1;
        const double rest = q.TextAt(row, q.FieldByName(QStringLiteral("l_mortagage_amount")).Index()).toDouble() -
                            q.TextAt(row, q.FieldByName(QStringLiteral("l_deal_mortagage_amount")).Index()).toDouble();
        if (FloatGreater(edtFaceBalance->GetAsFloat(), rest)) {
            const QString text = QStringLiteral("券面总额大于抵押券未成交质押数量[") +
                                 FormatFloatMask(rest, QStringLiteral("###,##0.00")) + QStringLiteral("万元]");
            const QString param = SysText(10501, QStringLiteral("1"));
            // The same parameter as in InstructionCheck, with the same meaning: "2" asks, "3"
            // refuses, others accept.
            if (param == QLatin1String("2") &&
                !ShowYesNoBox(2, text + QStringLiteral("，是否继续？"), QStringLiteral("提示")))
                return;
            if (param == QLatin1String("3")) {
                ShowInfoBox(text);
                return;
            }
        }
    }
    if (FloatGreater(edtMortagageRatio->GetAsFloat(), 100) &&
        !ShowYesNoBox(2, QStringLiteral("当前输入的债券抵押比例大于100%，是否继续？"), QStringLiteral("提示"))) {
        edtMortagageRatio->SetFocus();
        return;
    }
    const QString combi = QString::number(ChosenCombi());
    // Seven items joined by "|": with fund 12, combination 34, type 1, bond ABC, ratio 95 and face
    // 5,000 the text is "12|34|1|ABC|95|5000|4750.0000". The comma is taken out of the face, and
    // an empty type is sent as "1". Mode 1 appends the custodian and the inside rating, modes 4
    // and 5 a "1". The receiver depends on this order.
    if (EditKind == 1) {
        // A new bond goes to the caller as one text: account, type, code, ratio, face and value.
        QString text = QStringList{bcFund->GetValue(),
                                   combi,
                                   bcInvestType->GetValue().isEmpty() ? QStringLiteral("1") : bcInvestType->GetValue(),
                                   bcStockCode->GetInterCode(),
                                   edtMortagageRatio->GetValue(),
                                   edtFaceBalance->GetValue().remove(QLatin1Char(',')),
                                   QString::number(edtFaceBalance->GetAsFloat() * edtMortagageRatio->GetAsFloat() / 100, 'f',
                                                   4)}
                           .join(QLatin1Char('|'));
        if (Mode == 1) {
            if (!InstructionCheck())
                return;
            // The custodian and the inside rating of the bond, from the bond-property cache.
            TMemStoreRef<IBondproperty> bonds("Bondproperty");
            const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(bcStockCode->GetInterCode()) : nullptr;
            text += QLatin1Char('|') + (b ? cache::Text(b->Trustee) : QString()) + QLatin1Char('|') +
                    (b ? cache::Text(b->InsideAppraise) : QString());
        } else if (Mode == 4 || Mode == 5) {
            if (!AvailabilityCheck())
                return;
            text += QStringLiteral("|1");
        }
        // Without a handler the bond would be lost unnoticed, so the operator is told and the
        // inputs stay as typed.
        if (!OnConfirmBond) {
            ShowInfoBox(QStringLiteral("没有找到抵押券输入对话框调用者程序，无法执行相关操作"));
            return;
        }
        // True from the caller means the bond was taken: the inputs are emptied for the next one,
        // and in mode 4 the caller is told that no bond is chosen now. On false they stay, with
        // the code marked for a fresh check.
        if (OnConfirmBond(text)) {
            edtMortagageRatio->SetValue(QString());
            edtFaceBalance->SetValue(QString());
            edtTradeBalance->SetValue(QString());
            bcStockCode->Clear();
            if (bcStockCode->isEnabled() && !bcStockCode->ReadOnly())
                bcStockCode->setFocus();
            if (Mode == 4 && OnBondChanged)
                OnBondChanged(bcCombi->GetValue(), bcInvestType->GetValue(), QString());
        } else {
            bcStockCode->ResetValidation();
            bcStockCode->setFocus();
        }
        return;
    }
    // A changed bond: the instruction's pledges checked first.
    if (Mode == 1 && !InstructionCheck())
        return;
    // Only a bond of an existing instruction can have been dealt already; without a positive
    // number and modify index there is nothing to compare.
    if (Mode == 5 && DailyInstructionNo.toInt() > 0 && DailyModifyIndex.toInt() > 0) {
        QVariant v;
        SelectSqlValue(
            QStringLiteral("select nvl(a.l_deal_mortagage_amount,0) l_deal_mortagage_amount from "
                           "tinstructionhgmortagage a where a.l_daily_instruction_no = :no"
                           " and a.l_index_daily_modify = :modify and a.l_fund_id = :fund"
                           " and a.l_basecombi_id = :combi and a.c_invest_type = :invest and a.vc_inter_code = :code"),
            20, v,
            {{QStringLiteral("no"), DailyInstructionNo.toInt()},
             {QStringLiteral("modify"), DailyModifyIndex.toInt()},
             {QStringLiteral("fund"), bcFund->GetAsInteger()},
             {QStringLiteral("combi"), bcCombi->GetAsInteger()},
             {QStringLiteral("invest"), bcInvestType->GetValue()},
             {QStringLiteral("code"), bcStockCode->GetInterCode()}});
        const double dealt = v.toDouble();
        // The face may not drop below what has been dealt. With 300000 pieces dealt a face of 2500
        // is 250000 pieces and is refused; the message gives the limit as 300000 * 100 / 10000 =
        // 3000 万元.
        if (dealt > edtFaceBalance->GetAsFloat() * 100) {
            ShowInfoBox(QStringLiteral("该抵押债券的券面金额不能小于该券已成交抵押的券面金额(") +
                        QString::number(dealt * 100 / 10000, 'g', 15) + QStringLiteral("万元)！"));
            edtFaceBalance->SetFocus();
            return;
        }
    }
    if ((Mode == 4 || Mode == 5) && !AvailabilityCheck())
        return;
    // Only a changed bond gets here: the branch for a new one returns in each case, so
    // OnConfirmBond isn't called on this path.
    done(mrOk);
}

// In mode 4 the button resets instead of closing. The bond inputs are emptied while fund, unit and
// type stay chosen, and the caller gets an empty code so that it can drop what it shows for the
// bond.
void TfrmRepoBondModifyDlg::btnCancelClick()
{
    if (Mode != 4) {
        done(mrCancel);
        return;
    }
    edtMortagageRatio->SetValue(QString());
    edtFaceBalance->SetValue(QString());
    edtTradeBalance->SetValue(QString());
    bcStockCode->Clear();
    if (OnBondChanged)
        OnBondChanged(bcCombi->GetValue(), bcInvestType->GetValue(), QString());
    bcStockCode->setFocus();
}

}  // namespace bank
