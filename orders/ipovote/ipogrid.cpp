/*
 * Runs the subscription ticket from the choice of a code to the sending of its entrusts.
 * BcStockCode1Validate fills `Ipo` with the security's terms, loads the units, asks for their cash
 * and works out the figures at the price. Typed amounts and clicks on the ticks change the rows,
 * where an account's amount is spread over its units. btnYesClick rounds, sends the ticked rows in
 * one batch and clears the window. With accountMode_ 1 the list is flat and a row is account and
 * unit at once, so code that tells the two apart must test the mode too.
 */
#include "orders/ipovote/ipogrid.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/ipovote/ipocheckdelegate.h"
#include "orders/ipovote/ipovoteentrustquery.h"
#include "orders/ipovote/ipovoteinstrquery.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/quick/quickprices.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/send/sendentrusts.h"

#include <QApplication>
#include <QBoxLayout>

#include <cmath>
#include <functional>

namespace orders {

namespace {

// The deferred step after an amount or a check changed.
constexpr int kWmPostPending = gridmsg::PostPending;
// Also written out in the message of TypeAmount, so change both together. It keeps a typed amount
// within the 32-bit int that SendSubscriptions casts it to.
constexpr double kMaxTypedAmount = 1000000000;

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// One column of the grid and of both data sets. A Width of 0 leaves the grid's own width; Shown is
// just the state at the start, since the instruction columns are switched later.
struct TField {
    const char* Name;
    uint8_t Type;
    const char* Label;
    const char* Format;
    int Width;
    bool Shown;
};

// In the grid's order.
const TField kFields[] = {
    {"L_ASSET_ID", kI, "资产单元", "", 0, false},
    {"C_CHECK", kS, "选", "", 23, true},
    {"EN_ENTRUST_PERCENT", kF, "分配比例", "#,##0.00", 53, false},
    {"EN_AMOUNT", kF, "申购数量", "#,##0", 98, true},
    {"EN_BALANCE", kF, "申购金额", "#,##0.00", 120, true},
    {"EN_ENABLE_BUY", kF, "可申购数量", "#,##0", 110, true},
    {"EN_ENABLE_BALANCE", kF, "可用金额", "#,##0.00", 155, true},
    {"EN_INSTR_AMOUNT", kF, "指令数量", "#,##0", 127, false},
    {"en_asset_value", kF, "单元净值", "#,##0.00", 125, false},
    {"VC_HOLDER_ID", kS, "持仓股东", "", 0, false},
    {"VC_SEAT_ID", kS, "持仓席位", "", 0, false},
    {"vc_broker_no", kS, "交易券商", "", 0, false},
    {"vc_broker_channel", kS, "交易通道", "", 0, false},
    {"L_COMBI_ID", kI, "组合编号", "", 0, false},
    {"L_DAILY_INSTRUCTION_NO", kI, "指令序号", "", 55, false},
    {"L_INDEX_DAILY_MODIFY", kI, "", "", 0, false},
    {"l_layer_num", kI, "", "", 0, false},
    {"en_price1", kF, "", "", 0, false},
    {"d_old_amount", kF, "", "", 0, false},
    {"vc_fund_name", kS, "", "", 0, false},
    {"vc_asset_name", kS, "", "", 0, false},
    {"L_FUND_ID", kI, "", "", 0, false},
    {"ISINSTR", kI, "", "", 0, false},
};

// Works like the rounding of the spread, so both agree on whole numbers: 4.35 * 100 is
// 434.99999999999994 in floating point and must give 435.
double Trunc(double v)
{
    return std::trunc(v + (v >= 0 ? 1e-9 : -1e-9));
}

QString Thousands(double v)
{
    return FormatFloatMask(v, u"#,##0");
}

}  // namespace

TfrmIpoGrid::TfrmIpoGrid(QWidget* Owner, TfrmIpoVoteInstrQuery* InstrQuery, TfrmIpoVoteEntrustQuery* EntrustQuery)
    : TfrmBaseDock(Owner), instrQuery_(InstrQuery), entrustQuery_(EntrustQuery)
{
    accountMode_ = GetCompanyAccountMode();
    setupUi();
    // True only while btnCalcClick runs; SpreadAccount then shares by the current amounts instead
    // of by the preference.
    calcMode_ = false;
    LoadParams();
    busy_ = false;
    // The callback captures this window, so the destructor has to take it away again.
    if (instrQuery_)
        instrQuery_->InstrReceiver = [this](QObject* Sender, const RIpoInstrData& Instr) {
            SelectInstruction(Sender, Instr);
        };
}

TfrmIpoGrid::~TfrmIpoGrid()
{
    // The instruction pane may live on after this window and would otherwise call into a destroyed
    // object. The pane itself must still exist at this point.
    if (instrQuery_)
        instrQuery_->InstrReceiver = nullptr;
    CloseData();
}

// The order is fixed by the column numbers: the fields are added first, then the tree is linked to
// the grid, and after that delegates, widths and visibility can be set through ColumnOf.
void TfrmIpoGrid::setupUi()
{
    setObjectName(QStringLiteral("frmIpoGrid"));
    SetCaption(QStringLiteral("申购委托明细"));
    resize(900, 258);
    auto* outer = new QHBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel2 = new TPanel(Client());
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(230);
    auto* left = new QVBoxLayout(Panel2);
    left->setContentsMargins(6, 6, 6, 6);
    BcStockCode1 = new TBcStockCode(Panel2);
    BcStockCode1->setObjectName(QStringLiteral("BcStockCode1"));
    BcStockCode1->SetCaptionCode(QStringLiteral("申购代码"));
    BcStockCode1->SetCaptionName(QStringLiteral("申购名称"));
    BcStockCode1->SetSearchBtnVisible(false);
    // Narrows the picker to type "a". BcStockCode1Validate tests the type again, because
    // SelectInstruction sets a code without the picker.
    BcStockCode1->StockTypeLimit()->SetInclude(QStringLiteral("a"));
    BcStockCode1->OnValidate = [this](QWidget*, bool& Valid) { Valid = BcStockCode1Validate(); };
    left->addWidget(BcStockCode1);
    auto* priceRow = new QHBoxLayout;
    lblPrice = new QLabel(QStringLiteral("申购价格:"), Panel2);
    lblPrice->setObjectName(QStringLiteral("lblPrice"));
    edtPrice2 = new TKwEdit(Panel2);
    edtPrice2->setObjectName(QStringLiteral("edtPrice2"));
    edtPrice2->SetCaption(QStringLiteral("指令价格"));
    edtPrice2->SetKind(TKwEditKind::keNumeric);
    edtPrice2->SetNumericPrec(3);
    edtPrice2->SetMax(1000000000);
    edtPrice2->SetMaxLength(18);
    // The field has to stand empty after a reset and while a price is still unknown. Zero is
    // refused in edtPrice2Validate and again before sending.
    edtPrice2->AllowEmpty = true;
    edtPrice2->OnValidate = [this](QWidget*, bool& Valid) { Valid = edtPrice2Validate(); };
    edtPrice1 = new TKwEdit(Panel2);
    edtPrice1->setObjectName(QStringLiteral("edtPrice1"));
    edtPrice1->SetKind(TKwEditKind::keNumeric);
    edtPrice1->SetNumericPrec(3);
    edtPrice1->SetReadOnly(true);
    edtPrice1->hide();
    priceRow->addWidget(lblPrice);
    priceRow->addWidget(edtPrice2, 1);
    priceRow->addWidget(new QLabel(QStringLiteral("元"), Panel2));
    left->addLayout(priceRow);
    // Takes the label pointer by reference, so one helper both creates the row of caption and
    // figure and stores the label in the member passed to it.
    const auto figure = [this, left](QLabel*& value, const char* name, const QString& caption) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, Panel2));
        value = new QLabel(QStringLiteral("0"), Panel2);
        value->setObjectName(QString::fromLatin1(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(value, 1);
        left->addLayout(row);
    };
    figure(labupamount, "labupamount", QStringLiteral("申购数量上限:"));
    figure(lbupbalance, "lbupbalance", QStringLiteral("申购金额上限:"));
    figure(lbminunit, "lbminunit", QStringLiteral("申购最小单位:"));
    figure(lblturnover, "lblturnover", QStringLiteral("发行数量:"));
    sbSetParam = new QPushButton(QStringLiteral("参数定制"), Panel2);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    left->addWidget(sbSetParam);
    left->addStretch();
    outer->addWidget(Panel2);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    dbgEntrust = new TKwTreeGrid(Client());
    dbgEntrust->setObjectName(QStringLiteral("dbgEntrust"));
    dbgEntrust->setAlternatingRowColors(true);
    dbgEntrust->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgEntrust->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    right->addWidget(dbgEntrust, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCalc = new QPushButton(QStringLiteral("计算"), Client());
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    btnYes = new QPushButton(QStringLiteral("确定"), Client());
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new QPushButton(QStringLiteral("重置"), Client());
    btnNo->setObjectName(QStringLiteral("btnNo"));
    buttons->addWidget(btnCalc);
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    right->addLayout(buttons);
    outer->addLayout(right, 1);

    qryEntrust = new TKWQuery(this);
    qryEntrust->setObjectName(QStringLiteral("qryEntrust"));
    qryEntrust->SetCheckFieldExist(false);
    kwtrqryEntrust = new TKWTreeQry(this);
    BindRowFields(kwtrqryEntrust, QStringLiteral("1"), QStringLiteral("0"));
    kwtrqryEntrust->setObjectName(QStringLiteral("kwtrqryEntrust"));
    kwtrqryEntrust->QueryName = QStringLiteral("MultiEntrust01");
    // Added before the others so that the tree's caption becomes column 0, which the label, the
    // footer and the fixed width below count on.
    kwtrqryEntrust->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    // One loop feeds both data sets, so a new column needs an entry in kFields alone and the two
    // cannot drift apart.
    for (const TField& f : kFields) {
        const int size = f.Type == kS ? 100 : 0;
        qryEntrust->AddField(QString::fromLatin1(f.Name), f.Type, size);
        kwtrqryEntrust->AddField(QString::fromLatin1(f.Name), f.Type, size);
        TjwTreeField& tf = kwtrqryEntrust->FieldByName(QString::fromLatin1(f.Name));
        tf.DisplayLabel = QString::fromUtf8(f.Label);
        tf.DisplayFormat = QString::fromLatin1(f.Format);
    }
    TjwTreeField& layer = kwtrqryEntrust->Fields(0);
    layer.DisplayLabel = accountMode_ == 1 ? QStringLiteral("账户") : QStringLiteral("账户/单元");
    F("en_asset_value")->DisplayLabel = accountMode_ == 1 ? QStringLiteral("账户净值") : QStringLiteral("单元净值");
    kwtrqryEntrust->SetQueryData(qryEntrust);
    kwtrqryEntrust->SetShowSubDataCount(false);
    kwtrqryEntrust->SetNodeCalcType(TNodeCalcType::CTAll);
    // Builds the tree from the query's rows. A new account starts whenever the fund changes from
    // one row to the next, so the rows must come grouped by fund: funds 1, 1, 2 give two accounts,
    // while 1, 2, 1 would give three.
    kwtrqryEntrust->SetBeginBuildTree([this](TDBTreeNode* Root) {
        TKwField& fund = qryEntrust->FieldByName(QStringLiteral("L_FUND_ID"));
        TKwField& fundName = qryEntrust->FieldByName(QStringLiteral("vc_fund_name"));
        TKwField& assetName = qryEntrust->FieldByName(QStringLiteral("vc_asset_name"));
        TjwTreeNode* account = nullptr;
        QString last;
        // Record numbers start at 1, and the field references taken above show the record last set
        // here.
        for (int r = 1; r <= qryEntrust->RecordCount(); ++r) {
            qryEntrust->SetRecNo(r);
            if (accountMode_ == 1) {
                // In the flat list each record hangs directly under the root, captioned with the
                // fund's name.
                Root->AddStockNode(nullptr, fundName.AsString(), -1, r);
                continue;
            }
            if (!account || fund.AsString() != last) {
                last = fund.AsString();
                // The account node has no record of its own, so its caption carries the fund
                // number behind a bar. LoadAccounts moves the number into the row and cuts the
                // caption back to the name.
                account = Root->AddClassNode(nullptr, fundName.AsString() + QLatin1Char('|') + last);
            }
            Root->AddStockNode(account, assetName.AsString(), -1, r);
        }
    });
    // Marks the columns an account sums up from its units. The comparison is in capitals because
    // kFields mixes the cases; a field not named here keeps the kind it was passed with.
    kwtrqryEntrust->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& kind) {
        const QString n = name.toUpper();
        if (n == u"C_CHECK")
            kind = gtCommon;
        else if (n == u"EN_AMOUNT" || n == u"EN_BALANCE" || n == u"EN_ENABLE_BALANCE" || n == u"EN_ENABLE_BUY" ||
                 n == u"EN_INSTR_AMOUNT" || n == u"D_OLD_AMOUNT")
            kind = gtSum;
    });
    // Values are set on the units; an account shows their sum and hands nothing down itself.
    kwtrqryEntrust->SetOnShareValue([](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType, TjwTreeField*, double, double,
                                       double leave, double, double& value) { value = leave; });

    link_ = new TKwGridTreeEx(kwtrqryEntrust, this);
    link_->OnlyClickIconToExpan = false;
    link_->UseDefaultDrawEnevt = false;
    link_->SetDbgridEh(dbgEntrust);
    // Amounts are the one thing typed in the grid. The tick is changed through its delegate and
    // does not need an editor.
    link_->Model()->CanEditCell = [this](int, int column) { return column == ColumnOf("EN_AMOUNT"); };
    // The typed text goes to TypeAmount, whose false refuses the edit.
    link_->Model()->OnSetCell = [this](int row, int column, const QVariant& value, int) {
        if (column != ColumnOf("EN_AMOUNT"))
            return false;
        return TypeAmount(row, value.toString());
    };
    // The selection is tested after the account colour and so wins over it. In the flat list
    // IsAccountRow holds for every row, which gives them all the account colour.
    link_->OnGetCellParams = [this](int row, int column, bool selected, QFont&, QColor& back, QColor&) {
        TTreeRowData* r = RowAt(row);
        if (!r)
            return;
        if (IsAccountRow(r))
            back = QColor(146, 219, 234);
        if (selected)
            back = column == ColumnOf("EN_AMOUNT") ? QColor(247, 99, 49) : QColor(255, 153, 102);
    };
    // Sums the unit rows alone: an account row already shows the sum of its units and would count
    // them twice. Column 0 holds the row counts, and columns without a total return an empty text.
    link_->OnFooterCell = [this](int column, Qt::Alignment& align) {
        if (!kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty())
            return QString();
        if (column == 0) {
            align = Qt::AlignLeft | Qt::AlignVCenter;
            return FooterCountText();
        }
        const QString name = kwtrqryEntrust->Fields(column).FieldName.toUpper();
        if (!IsField(name, "EN_AMOUNT") && !IsField(name, "EN_BALANCE") && !IsField(name, "EN_INSTR_AMOUNT"))
            return QString();
        align = Qt::AlignRight | Qt::AlignVCenter;
        double sum = 0;
        for (TTreeRowData* r : UnitRows())
            sum += Value(r, name.toLatin1().constData());
        return Thousands(sum);
    };
    // A missing row gives a null text, which the delegate draws as a blank cell. An unticked row
    // must therefore return a text that is not null.
    dbgEntrust->setItemDelegateForColumn(ColumnOf("C_CHECK"), NewIpoCheckDelegate(
                                                                  this,
                                                                  [this](int Row) {
                                                                      TTreeRowData* r = RowAt(Row);
                                                                      return r ? Text(r, "C_CHECK") : QString();
                                                                  },
                                                                  [this](int Row, bool On) { ClickCheck(Row, On); }));
    for (const TField& f : kFields) {
        SetColumnShown(f.Name, f.Shown);
        if (f.Width > 0)
            dbgEntrust->setColumnWidth(ColumnOf(f.Name), f.Width);
    }
    dbgEntrust->setColumnWidth(0, 118);
    // The two instruction columns stay out of the column chooser until ShowInstructionColumns
    // finds a unit with an instruction.
    for (const char* field : {"L_DAILY_INSTRUCTION_NO", "EN_INSTR_AMOUNT"})
        TDBGridEhFeatures::Of(dbgEntrust)->SetSelectVisible(QString::fromLatin1(field), false);

    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    connect(btnCalc, &QPushButton::clicked, this, [this] { btnCalcClick(); });
    connect(sbSetParam, &QPushButton::clicked, this, [this] { sbSetParamClick(); });
    // No data is loaded yet, so this starts the window with the send and calculate buttons off.
    EnableButtons();
}

// ---- fields --------------------------------------------------------------------------------

void TfrmIpoGrid::SetColumnShown(const char* Field, bool On)
{
    dbgEntrust->setColumnHidden(ColumnOf(Field), !On);
}

// True for every row of the flat list, where there is no level below the account. Negating it
// therefore does not find the units there; use UnitRows for that.
bool TfrmIpoGrid::IsAccountRow(const TTreeRowData* Row) const
{
    return accountMode_ == 1 || (Row->Node && Row->Node->Level == 1);
}

// In the flat list this returns the same rows as AccountRows, so walking both lists handles each
// row twice.
std::vector<TTreeRowData*> TfrmIpoGrid::UnitRows() const
{
    std::vector<TTreeRowData*> rows;
    for (TTreeRowData* r : AllRows())
        if (accountMode_ == 1 || !IsAccountRow(r))
            rows.push_back(r);
    return rows;
}

std::vector<TTreeRowData*> TfrmIpoGrid::AccountRows() const
{
    std::vector<TTreeRowData*> rows;
    for (TTreeRowData* r : AllRows())
        if (IsAccountRow(r))
            rows.push_back(r);
    return rows;
}

// An account row in the tree answers false even when units below it have an instruction; callers
// look at those units one by one. A flat row answers for itself.
bool TfrmIpoGrid::HasInstruction(TTreeRowData* Row) const
{
    return !IsAccountRow(Row) || accountMode_ == 1 ? Value(Row, "L_DAILY_INSTRUCTION_NO") > 0 : false;
}

QString TfrmIpoGrid::FooterCountText() const
{
    // The account nodes are what remains of all nodes without the unit rows: 2,500 nodes with
    // 2,000 unit rows show as 500 groups.
    const int rows = kwtrqryEntrust->StockDataCount();
    return QString::number(kwtrqryEntrust->AllChildCount() - rows) + QStringLiteral("个分类结点;") + QString::number(rows) +
           QStringLiteral("条证券");
}

// ---- settings ------------------------------------------------------------------------------

void TfrmIpoGrid::LoadParams()
{
    // Kept in members until the next read, so a changed setting takes effect here through
    // sbSetParamClick or in a new window.
    secConfirm_ = GetSecConfirm();
    resConfirm_ = GetResConfirm();
    settings_ = ReadIpoEntrustSettings();
}

void TfrmIpoGrid::sbSetParamClick()
{
    {
        // The dialog is gone before the settings are read again. They are read however it was
        // closed, because its result is not looked at.
        TfrmIpoParamSetting dialog;
        dialog.exec();
    }
    LoadParams();
}

// ---- the security and its accounts ---------------------------------------------------------

void TfrmIpoGrid::SetLabels()
{
    // The money limit is the price times the quantity limit, 15.2 x 1,000 = 15,200, so it goes
    // stale whenever the price changes and must be set again.
    lblturnover->setText(Thousands(Ipo.IssueAmount));
    labupamount->setText(Thousands(Ipo.UpperAmount));
    lbupbalance->setText(Thousands(Ipo.Price * Ipo.UpperAmount));
    lbminunit->setText(Thousands(Ipo.Unit));
}

// Returns false when the code is refused or the user declines a question. Refusals before
// LoadAccounts leave the rows of the former code in the grid; on success prices, rows, columns and
// buttons all belong to the new code.
bool TfrmIpoGrid::BcStockCode1Validate()
{
    const QString inter = BcStockCode1->GetInterCode();
    const RStockinfo* s = nullptr;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        s = stocks.get() ? stocks->GetStock(inter) : nullptr;
    }
    // An unknown code and one of another type get the same message, and `Ipo` is still untouched
    // at this point.
    if (!s || GbkDecode(s->StockType) != u"a") {
        ShowMessageBox(QStringLiteral("请输入证券类别为[申购]类型的证券代码!"), QStringLiteral("提示"));
        return false;
    }
    if (GbkDecode(s->StopFlag) == u"1" && !ShowYesNoBox(1, QStringLiteral("该证券已停牌，要继续么？")))
        return false;
    // A code entered by hand starts from empty terms, so nothing of the last security stays
    // behind. For an instruction SelectInstruction has already cleared them, and a reset here
    // would lose its FromInstruction mark.
    if (Ipo.FromInstruction == 0)
        Ipo = TIpoInputInfo();
    Ipo.InterCode = inter;
    Ipo.ReportCode = GbkDecode(s->ReportCode);
    Ipo.Market = GbkDecode(s->Market);
    Ipo.StockType = QStringLiteral("a");
    Ipo.Direction = QStringLiteral("C");
    Ipo.Unit = s->BuyUnit;
    Ipo.Currency = GbkDecode(s->Currency);
    const double issuePrice = s->IssuePrice;
    Ipo.UpperAmount = s->UpperAmount;
    {
        TMemStoreRef<IPriceInterval> steps("Priceinterval");
        // Without the store the step is 0, and edtPrice2Validate then skips its test for whole
        // steps.
        Ipo.PriceStep = steps.get() ? steps->GetPriceStep(Ipo.Market, Ipo.StockType, issuePrice, 0) : 0;
    }
    Ipo.IssueAmount = s->IssueVolume > 0 ? s->IssueVolume : 0;
    edtPrice1->SetAsFloat(s->LastPrice);
    // The decimals and the step are in place before the price is written, so the field takes the
    // price under the new security's settings.
    edtPrice2->SetNumericPrec(GetQuickPriceDecimals(Ipo.Market, Ipo.PriceStep));
    edtPrice2->DifferUnit = Ipo.PriceStep;
    edtPrice1->DifferUnit = Ipo.PriceStep;
    edtPrice2->SetAsFloat(issuePrice);
    // Needed before LoadAccounts: QueryAvailability divides the cash by this price to get the
    // quantity a unit can buy.
    Ipo.Price = issuePrice;
    SetLabels();
    // A limit of zero is let through on request and switches off the limit questions in
    // TypeAmount, which test for a limit above zero.
    if (!(Ipo.UpperAmount > 0) && !ShowYesNoBox(1, QStringLiteral("申购数量上限为零,是否继续?")))
        return false;
    LoadAccounts();
    // An instruction's price stands for a price not known yet; the issue price is never
    // replaced by nothing.
    const double instrPrice = MaxInstructionPrice();
    // An editable field takes the instruction's price even over an issue price; a locked field
    // with a price keeps it. Locked or not is still the state left by the last choice or reset,
    // since it is set anew further down.
    if ((FloatEqual(edtPrice2->GetAsFloat(), 0) || !edtPrice2->isReadOnly()) && instrPrice > 0)
        edtPrice2->SetAsFloat(instrPrice);
    ShowInstructionColumns();
    // LoadAccounts leaves the tree expanded; the accounts are folded here, after the columns are
    // settled.
    if (kwtrqryEntrust->Active())
        kwtrqryEntrust->FullCollapse(true);
    const double price = edtPrice2->GetAsFloat();
    // Without a price the field opens for typing and the rows are worked out at 0. With one it is
    // locked, and `Ipo.Price` takes the value in the field, which may be the instruction's and not
    // the issue price.
    if (!(price > 0)) {
        edtPrice2->SetReadOnly(false);
        edtPrice2->selectAll();
        Ipo.Price = 0;
    } else {
        edtPrice2->SetReadOnly(true);
        Ipo.Price = price;
    }
    // QueryAvailability worked with the issue price and left EN_BALANCE at 0, so both figures are
    // redone at the final price.
    RecalcAtPrice();
    // A second time, because the money limit depends on the price that has just been settled.
    SetLabels();
    EnableButtons();
    return true;
}

// Closes the old rows first, so an operator number that cannot be read, or an empty result, leaves
// no units of the former code behind. QueryAvailability has to run before d_old_amount is filled,
// since it sets the starting amounts.
void TfrmIpoGrid::LoadAccounts()
{
    kwtrqryEntrust->Close();
    qryEntrust->Close();
    QString op;
    GetOperatorNo(op);
    bool ok = false;
    // The number is parsed and printed again before it enters the condition, so only digits and a
    // sign can get there; any other text throws.
    const qint64 operatorNo = op.trimmed().toLongLong(&ok);
    if (!ok)
        throw KwError(QStringLiteral("操作员编号[%1]无效").arg(op));
    const QChar sep(0x01);
    qryEntrust->SetQueryName(QStringLiteral("Qry_IpoGetFundInfo"));
    // One string of name=value parts, separated by the character 0x01. The last part carries a
    // piece of SQL that keeps the accounts permitted for this market.
    qryEntrust->SetQueryCondition(QStringLiteral("vc_inter_code='") + Ipo.InterCode + QLatin1Char('\'') + sep +
                                  QStringLiteral("l_operator_no=") + QString::number(operatorNo) + sep +
                                  QStringLiteral("sPermitMarketFilter=and instr(a.vc_permit_market,'") + Ipo.Market +
                                  QStringLiteral("')>0"));
    qryEntrust->Open();
    // Leaves both data sets closed. RecalcAtPrice then finds no rows and disables the grid, while
    // the code itself still counts as accepted.
    if (qryEntrust->RecordCount() == 0) {
        qryEntrust->Close();
        return;
    }
    kwtrqryEntrust->BeginUpdate();
    kwtrqryEntrust->Open();
    kwtrqryEntrust->FullExpand(true);
    for (TTreeRowData* r : AllRows()) {
        if (accountMode_ == 1) {
            SetText(r, "l_layer_num", QStringLiteral("1"));
        } else if (IsAccountRow(r)) {
            // Undoes the packing of the tree builder: "Name|30" gives the fund number 30 and the
            // caption "Name". The split is at the first bar, so a fund name must not contain one.
            const QString caption = NodeCaption(r);
            SetText(r, "l_layer_num", QStringLiteral("1"));
            SetText(r, "L_FUND_ID", caption.section(QLatin1Char('|'), 1));
            SetText(r, "vc_fund_name", caption.section(QLatin1Char('|'), 0, 0));
            r->Node->Caption = caption.section(QLatin1Char('|'), 0, 0);
        }
    }
    QueryAvailability();
    // Remembers the starting amount after QueryAvailability has taken it from the instruction.
    for (TTreeRowData* r : UnitRows())
        SetValue(r, "d_old_amount", Value(r, "EN_AMOUNT"));
    kwtrqryEntrust->EndUpdate();
    kwtrqryEntrust->First();
}

// Asks for the cash of all units in one QueryEnableBalances call and fills in what depends on it:
// the quantity to buy, the tick, the starting amount and the fund's trading channel. The rows keep
// the order of `units` throughout.
void TfrmIpoGrid::QueryAvailability()
{
    const std::vector<TTreeRowData*> units = UnitRows();
    // Owns the questions while `in` holds bare pointers to them, so it has to stay alive until the
    // query returns.
    std::vector<std::unique_ptr<QIN_BALANCE>> inputs;
    TBalanceInArray in;
    for (TTreeRowData* r : units) {
        auto q = std::make_unique<QIN_BALANCE>();
        q->l_fund_id = int(Value(r, "L_FUND_ID"));
        q->l_asset_id = int(Value(r, "L_ASSET_ID"));
        q->vc_currency_no = Ipo.Currency.isEmpty() ? QStringLiteral("CNY") : Ipo.Currency;
        q->c_market_no = Ipo.Market;
        q->l_daily_instruction_no = 0;
        q->vc_query_type = QStringLiteral("ENTRUSTENABLE");
        in.push_back(q.get());
        inputs.push_back(std::move(q));
    }
    TBalanceOutArray out;
    if (!in.empty())
        QueryEnableBalances(in, out);
    QString cashFlag, positionFlag;
    // The flag decides which of the two balances in the answer counts: "0" takes en_t0_balance,
    // anything else en_tn_balance.
    GetDealConfigFlags(Ipo.Market, QStringLiteral("a"), QStringLiteral("C"), cashFlag, positionFlag);
    const bool t0 = cashFlag == u"0";
    int lastFund = -1;
    TFundChannelAndHolder holder;
    for (TTreeRowData* r : units) {
        const int asset = int(Value(r, "L_ASSET_ID"));
        double balance = 0;
        // Answers are matched by unit number and not by position. A unit whose answer failed or is
        // missing keeps 0, can buy nothing, and TypeAmount refuses any amount on it in the tree.
        for (const auto& o : out)
            if (o && o->ErrCode == 0 && o->l_asset_id == asset)
                balance = t0 ? o->en_t0_balance : o->en_tn_balance;
        SetValue(r, "EN_ENABLE_BALANCE", balance);
        // 1,000,000 of cash at 12.36 buys 80,906. Without a price the quantity waits for
        // RecalcAtPrice.
        if (Ipo.Price > 0)
            SetValue(r, "EN_ENABLE_BUY", Trunc(balance / Ipo.Price));
        SetChecked(r, true);
        const double instr = Value(r, "EN_INSTR_AMOUNT");
        // Rounded down to whole buying units, 1,500 with a unit of 1,000 to 1,000. Where the
        // channel lookup below succeeds, the instruction's full amount replaces it.
        SetValue(r, "EN_AMOUNT", Ipo.Unit > 0 ? Ipo.Unit * Trunc(instr / Ipo.Unit) : instr);
        // A placeholder; the caller fills the money in through RecalcAtPrice once the price is
        // final.
        SetValue(r, "EN_BALANCE", 0);
        if (accountMode_ != 1)
            SetText(r, "l_layer_num", QStringLiteral("2"));
        // The fund's channel and shareholder account, looked up on its first unit.
        const int fund = int(Value(r, "L_FUND_ID"));
        bool found = true;
        // Units of a fund lie next to each other, so one lookup serves them all. A fund that came
        // up again later would just be looked up a second time.
        if (fund != lastFund) {
            lastFund = fund;
            holder = TFundChannelAndHolder();
            found = GetFundChannelAndHolder(fund, Ipo.Market, QString(), holder);
        }
        if (found) {
            SetText(r, "vc_broker_channel", holder.ChannelNo);
            SetText(r, "vc_broker_no", holder.BrokerNo);
            SetText(r, "VC_HOLDER_ID", holder.StockholderId);
            SetText(r, "VC_SEAT_ID", holder.Seat);
            SetValue(r, "EN_AMOUNT", instr);
        }
    }
}

// Takes the highest price among the units, 15.3 out of 15.2 and 15.3, and gives 0 when there are
// no rows or no instruction has a price.
double TfrmIpoGrid::MaxInstructionPrice() const
{
    double best = 0;
    for (TTreeRowData* r : UnitRows())
        best = std::max(best, Value(r, "en_price1"));
    return best > 0 ? best : 0;
}

void TfrmIpoGrid::ShowInstructionColumns()
{
    // One unit with an instruction is enough to show both columns for the whole grid.
    bool any = false;
    for (TTreeRowData* r : UnitRows())
        any = any || Value(r, "L_DAILY_INSTRUCTION_NO") > 0;
    instrColumns_ = any;
    // Offered in the column chooser only while they are shown.
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(dbgEntrust);
    for (const char* field : {"L_DAILY_INSTRUCTION_NO", "EN_INSTR_AMOUNT"}) {
        SetColumnShown(field, any);
        features->SetSelectVisible(QString::fromLatin1(field), any);
    }
}

// ---- price ---------------------------------------------------------------------------------

bool TfrmIpoGrid::edtPrice2Validate()
{
    const double price = edtPrice2->GetAsFloat();
    // Written as a negation so that a value that is not a number is refused along with zero and
    // negative prices.
    if (!(price > 0)) {
        ShowMessageBox(QStringLiteral("申购价格必须大于零!"), QStringLiteral("提示"));
        return false;
    }
    if (Ipo.PriceStep > 0) {
        // With a step of 0.01 a price of 15.20 is 1,520 steps and passes, while 15.205 is 1,520.5
        // and is refused. The tolerant comparison is needed because such a division rarely comes
        // out exact.
        const double steps = price / Ipo.PriceStep;
        if (!FloatEqual(steps, double(RoundHalfAway(steps)))) {
            ShowMessageBox(QStringLiteral("申购价格必须是%1的整数倍").arg(FormatFloatMask(Ipo.PriceStep, u"#,##0.000")),
                           QStringLiteral("提示"));
            return false;
        }
    }
    // Taken over after both tests, so a refused price leaves the old one and the figures worked
    // out from it in force.
    Ipo.Price = price;
    RecalcAtPrice();
    lbupbalance->setText(Thousands(price * Ipo.UpperAmount));
    EnableButtons();
    return true;
}

// Brings the rows in line with `Ipo.Price`; call it after every change of the price. The amounts
// stay as they are, and what changes is the quantity that can be bought and the money.
void TfrmIpoGrid::RecalcAtPrice()
{
    // No rows means nothing to edit, so the grid is switched off until a later call finds some.
    if (!kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty()) {
        CloseData();
        dbgEntrust->setEnabled(false);
        return;
    }
    dbgEntrust->setEnabled(true);
    for (TTreeRowData* r : UnitRows()) {
        // At a price of 0 the quantity keeps its last value, as there is nothing to divide by,
        // while the money becomes 0.
        if (Ipo.Price > 0)
            SetValue(r, "EN_ENABLE_BUY", Trunc(Value(r, "EN_ENABLE_BALANCE") / Ipo.Price));
        SetValue(r, "EN_BALANCE", Value(r, "EN_AMOUNT") * Ipo.Price);
    }
    dbgEntrust->viewport()->update();
}

void TfrmIpoGrid::EnableButtons()
{
    const bool rows = kwtrqryEntrust->Active() && !kwtrqryEntrust->IsEmpty();
    btnYes->setEnabled(rows);
    btnCalc->setEnabled(rows);
}

void TfrmIpoGrid::CloseData()
{
    // The tree is closed before the query it was built from.
    kwtrqryEntrust->Close();
    qryEntrust->Close();
}

// ---- amounts and checks --------------------------------------------------------------------

std::vector<TIpoRatioRow> TfrmIpoGrid::RatioStore() const
{
    std::vector<TIpoRatioRow> store;
    // Filled by position, so the values must follow the order of the members in TIpoRatioRow.
    // EN_AMOUNT goes in as the current amount, by which the recalculation shares.
    for (TTreeRowData* r : UnitRows())
        store.push_back(TIpoRatioRow{int(Value(r, "L_FUND_ID")), int(Value(r, "L_ASSET_ID")), Value(r, "EN_ENABLE_BUY"),
                                     Value(r, "EN_ENABLE_BALANCE"), Value(r, "EN_AMOUNT"), IsChecked(r),
                                     Value(r, "L_DAILY_INSTRUCTION_NO") > 0, 0});
    return store;
}

// Tests a typed amount and passes it to AmountChanged. False leaves the row as it was, whether the
// text is wrong or the user answers no.
bool TfrmIpoGrid::TypeAmount(int Row, const QString& Typed)
{
    TTreeRowData* row = RowAt(Row);
    if (!row)
        return false;
    bool ok = false;
    // Thousands separators are dropped, so "1,000" reads as 1000. The conversion also accepts
    // "inf" and "nan", hence the test for a finite value.
    const double value = QString(Typed).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0) {
        ShowMessageBox(QStringLiteral("请输入正确的申购数量！"), QStringLiteral("提示"));
        return false;
    }
    if (FloatGreater(value, kMaxTypedAmount)) {
        ShowMessageBox(QStringLiteral("委托数量大于[1,000,000,000],不允许操作。"), QStringLiteral("提示"));
        return false;
    }
    const QString overUpper = QStringLiteral("委托数量超过申购数量上限[") + labupamount->text() +
                              QStringLiteral("],是否继续?");
    // Flat rows take this branch too. The limit of the issue can be passed after a question, but
    // the amount cannot go below the instructed sum, because instructed units keep their amounts
    // whatever is typed. An equal amount is accepted.
    if (IsAccountRow(row)) {
        if (Ipo.UpperAmount > 0 && FloatGreater(value, Ipo.UpperAmount) && !ShowYesNoBox(1, overUpper))
            return false;
        if (FloatLess(value, Value(row, "EN_INSTR_AMOUNT"))) {
            ShowMessageBox(QStringLiteral("委托数量必须大于指令数量[") + Thousands(Value(row, "EN_INSTR_AMOUNT")) +
                               QStringLiteral("]!"),
                           QStringLiteral("提示"));
            return false;
        }
    } else {
        // What the unit's cash can buy is a hard limit, unlike the limit of the issue further
        // down, which just asks.
        if (FloatGreater(value, Value(row, "EN_ENABLE_BUY"))) {
            ShowMessageBox(QStringLiteral("委托数量超过可申购数量[") + Thousands(Value(row, "EN_ENABLE_BUY")) +
                               QLatin1Char(']'),
                           QStringLiteral("提示"));
            return false;
        }
        const int fund = int(Value(row, "L_FUND_ID"));
        qint64 others = 0;
        // The issue's limit holds for the account as a whole. With 3,000 and 4,000 on the other
        // units, 5,000 typed here makes 12,000 and asks when the limit is 10,000.
        for (TTreeRowData* r : UnitRows())
            if (r != row && int(Value(r, "L_FUND_ID")) == fund)
                others += qint64(Value(r, "EN_AMOUNT"));
        if (Ipo.UpperAmount > 0 && FloatGreater(value + double(others), Ipo.UpperAmount) && !ShowYesNoBox(1, overUpper))
            return false;
    }
    AmountChanged(row, value);
    return true;
}

// Shares an account's amount over its units and rewrites them all, so earlier amounts typed on
// single units are replaced. Amount is the account's total, instructed units included.
void TfrmIpoGrid::SpreadAccount(TTreeRowData* Account, double Amount)
{
    const int fund = int(Value(Account, "L_FUND_ID"));
    std::vector<TIpoRatioRow> store = RatioStore();
    // A row of the flat list is written alone, so it takes the typed amount alone: shared with
    // the account's other rows it would keep only its part of it.
    if (accountMode_ == 1) {
        const int asset = int(Value(Account, "L_ASSET_ID"));
        std::erase_if(store, [asset](const TIpoRatioRow& r) { return r.AssetId != asset; });
    }
    // The instructed part is fixed and comes off first: 10,000 typed on an account with 3,000
    // instructed leaves 7,000 to spread over the other units.
    const TIpoDistribution list = SpreadAccountAmount(store, fund, Amount - Value(Account, "EN_INSTR_AMOUNT"), calcMode_,
                                                      settings_.Distribute);
    std::vector<TTreeRowData*> units;
    if (accountMode_ == 1) {
        units.push_back(Account);
    } else {
        // Looks at the account's own children, so units of other accounts are not touched.
        for (TjwTreeNode* c : Account->Node->Children())
            if (c->RowData)
                units.push_back(c->RowData);
    }
    for (TTreeRowData* u : units) {
        // Starts at 0, which is what remains for an unticked unit and for one the spread has no
        // entry for.
        double amount = 0;
        if (IsChecked(u)) {
            if (Value(u, "L_DAILY_INSTRUCTION_NO") > 0) {
                amount = Value(u, "EN_INSTR_AMOUNT");
            } else {
                const int asset = int(Value(u, "L_ASSET_ID"));
                for (const TIPO_RATIO& e : list.Entries)
                    if (e.l_asset_id == asset)
                        amount = e.d_en_amount;
            }
        }
        SetValue(u, "EN_AMOUNT", amount);
        SetValue(u, "EN_BALANCE", amount * Ipo.Price);
        SetValue(u, "d_old_amount", amount);
    }
}

// Applies an amount already accepted, by TypeAmount or by the calculation. An account's is rounded
// down to whole buying units and spread, 2,700 with a unit of 1,000 as 2,000; a single unit's is
// stored as typed, and CheckBeforeSend looks at the account's sum later.
void TfrmIpoGrid::AmountChanged(TTreeRowData* Row, double Value_)
{
    double value = Value_;
    if (HasInstruction(Row)) {
        // An instruction row keeps the instruction's amount.
        SetValue(Row, "EN_AMOUNT", Value(Row, "EN_INSTR_AMOUNT"));
        return;
    }
    if (IsAccountRow(Row)) {
        value = Ipo.Unit > 0 ? Ipo.Unit * Trunc(value / Ipo.Unit) : Trunc(value);
        SpreadAccount(Row, value);
    } else {
        SetValue(Row, "EN_AMOUNT", value);
        SetValue(Row, "d_old_amount", value);
        SetValue(Row, "EN_BALANCE", Ipo.Price > 0 ? value * Ipo.Price : 0);
    }
    // One event stands for any number of changes, so a calculation over many accounts repaints the
    // grid once.
    if (!postPending_) {
        postPending_ = true;
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmPostPending)));
    }
}

// Applies the click to the row, or to every unit of an account in the tree. Rows with an
// instruction stay ticked and keep their amounts.
void TfrmIpoGrid::ClickCheck(int Row, bool On)
{
    TTreeRowData* row = RowAt(Row);
    if (!row)
        return;
    if (HasInstruction(row)) {
        SetChecked(row, true);
        return;
    }
    std::vector<TTreeRowData*> units;
    if (IsAccountRow(row) && accountMode_ != 1) {
        for (TjwTreeNode* c : row->Node->Children())
            if (c->RowData)
                units.push_back(c->RowData);
    } else {
        units.push_back(row);
    }
    for (TTreeRowData* u : units) {
        // An account's click can reach instructed and free units together, so the rule for
        // instructions is applied to each unit again.
        const bool on = On || Value(u, "L_DAILY_INSTRUCTION_NO") > 0;
        SetChecked(u, on);
        // Unticking clears the amount, so nothing stays behind to be summed or sent. Ticking a
        // single row also starts it at 0, while ticking an account with several units leaves their
        // amounts alone.
        if (!on || units.size() == 1) {
            if (Value(u, "L_DAILY_INSTRUCTION_NO") > 0)
                continue;
            SetValue(u, "EN_AMOUNT", 0);
            SetValue(u, "EN_BALANCE", 0);
            SetValue(u, "d_old_amount", 0);
        }
    }
    if (!postPending_) {
        postPending_ = true;
        QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmPostPending)));
    }
}

bool TfrmIpoGrid::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmPostPending)) {
        // Cleared before the repaint is requested, so a change from here on posts an event of its
        // own.
        postPending_ = false;
        dbgEntrust->viewport()->update();
        return true;
    }
    return TfrmBaseDock::event(e);
}

// Rounds each account down to whole buying units and shares the result in proportion to what the
// units have now. 1,000 and 1,500 with a unit of 1,000 make 2,500, which becomes 2,000: the
// smaller unit gets 2,000 * 1,000 / 2,500 = 800, the other the remaining 1,200.
void TfrmIpoGrid::btnCalcClick()
{
    calcMode_ = true;
    try {
        if (Ipo.Unit > 0)
            for (TTreeRowData* a : AccountRows()) {
                const double amount = Value(a, "EN_AMOUNT");
                // Accounts that are already whole multiples are skipped, so their units keep the
                // amounts as typed.
                if (!FloatEqual(std::fmod(amount, double(Ipo.Unit)), 0))
                    AmountChanged(a, Ipo.Unit * Trunc(amount / Ipo.Unit));
            }
    } catch (...) {
        // The mode must not outlive a failure, or the next typed amount would be shared by the
        // current amounts.
        calcMode_ = false;
        throw;
    }
    calcMode_ = false;
}

// Asks for a price and for whole buying units per account; a single unit may be uneven as long as
// the account's sum is not. False stops the send and keeps the rows.
bool TfrmIpoGrid::CheckBeforeSend()
{
    if (FloatEqual(edtPrice2->GetAsFloat(), 0)) {
        ShowMessageBox(QStringLiteral("请输入申购价格"), QStringLiteral("提示"));
        return false;
    }
    QStringList lines;
    if (Ipo.Unit > 0)
        for (TTreeRowData* a : AccountRows()) {
            const double amount = Value(a, "EN_AMOUNT");
            // Each line holds account, rounded amount and message between bars, in the order of
            // the three columns given to ShowErrorDlg below. 2,500 with a unit of 1,000 is listed
            // as 2,000.
            if (!FloatEqual(std::fmod(amount, double(Ipo.Unit)), 0))
                lines << (accountMode_ == 1 ? NodeCaption(a) : Text(a, "vc_fund_name")) + QLatin1Char('|') +
                             QString::number(qint64(Ipo.Unit * Trunc(amount / Ipo.Unit))) + QLatin1Char('|') +
                             QStringLiteral("委托数量不为最小数量整数倍");
        }
    if (!lines.isEmpty()) {
        // The setting decides whether the user is asked at all; when it is off, the amounts are
        // rounded without a question.
        if (settings_.FundTrunc && !ShowErrorDlg(QStringLiteral("共") + QString::number(lines.size()) +
                                                     QStringLiteral("条委托数量不为最小申购数量整数倍,是否自动截位?"),
                                                 QStringLiteral("账户|100|1^截位后的数量|90|1^提示信息|200|1"), lines, 1,
                                                 QString(), 400, QStringLiteral("申购提示"), false, true, QString(), 0))
            return false;
        // Goes through the button, and a disabled button ignores click(), so btnCalc must stay
        // enabled while a send is being prepared.
        btnCalc->click();
    }
    return true;
}

// ---- send ----------------------------------------------------------------------------------

int TfrmIpoGrid::SendSubscriptions(bool Confirm, bool ShowSuccess)
{
    // Returns -1 when there is nothing to send, otherwise the result of SendIpoVoteEntrusts; the
    // caller treats a negative value as not sent. The records are owned here and have to outlive
    // that call, which gets bare pointers.
    TDynArrayTIN_SINGLE_ENTRUST records;
    std::vector<TFUND_ASSET_NAME> names;
    QString op;
    GetOperatorNo(op);
    QString validType;
    GetTimeInForce(QStringLiteral("0"), Ipo.Market, validType);
    std::vector<TTreeRowData*> rows;
    // The amount is rounded as it is for the record, so a row that would go out with 0 is left
    // out.
    for (TTreeRowData* r : UnitRows())
        if (IsChecked(r) && RoundHalfAway(Value(r, "EN_AMOUNT")) > 0)
            rows.push_back(r);
    names.reserve(rows.size());
    for (TTreeRowData* r : rows) {
        auto e = std::make_unique<TIN_SINGLE_ENTRUST>();
        e->l_operator_no = op.toInt();
        e->l_fund_id = int(Value(r, "L_FUND_ID"));
        e->l_asset_id = int(Value(r, "L_ASSET_ID"));
        e->l_basecombi_id = int(Value(r, "L_COMBI_ID"));
        e->c_market_no = Ipo.Market;
        e->vc_report_code = Ipo.ReportCode;
        e->vc_report_seat = Text(r, "VC_SEAT_ID").trimmed();
        e->vc_stockholder_id = Text(r, "VC_HOLDER_ID").trimmed();
        e->c_launch_flag = QStringLiteral("7");
        e->c_entrust_direction = Ipo.Direction;
        e->l_entrust_amount = int(RoundHalfAway(Value(r, "EN_AMOUNT")));
        e->en_entrust_price = Ipo.Price;
        e->en_balance = double(RoundHalfAway(Value(r, "EN_BALANCE")));
        e->l_daily_instruction_no = int(Value(r, "L_DAILY_INSTRUCTION_NO"));
        e->l_index_daily_modify = int(Value(r, "L_INDEX_DAILY_MODIFY"));
        e->c_price_type = QStringLiteral("0");
        e->vc_valid_type = validType;
        e->c_invest_type = QStringLiteral("1");
        e->c_fair_flag = QStringLiteral("0");
        e->vc_broker_no = Text(r, "vc_broker_no").trimmed();
        e->vc_channel_no = Text(r, "vc_broker_channel").trimmed();
        e->judgerisk = e->judgeinstrustion = e->judgestockholder = e->judgeamountprice = e->iOverInstProcess = 1;
        // Both switches are set in btnYesClick from the company flag before the send; here they
        // are just carried over into each record.
        e->judgecashavailable = Ipo.CashCheck.toInt();
        e->judgesecravailable = Ipo.PositionCheck.toInt();
        e->c_append_entrust = e->vc_confirm_no = e->c_nextday_trade = QStringLiteral("0");
        e->c_busin_class = e->c_last_record = e->c_dma = QStringLiteral("1");
        records.push_back(std::move(e));
        TFUND_ASSET_NAME& n = names.emplace_back();
        n.l_fund_id = int(Value(r, "L_FUND_ID"));
        n.l_asset_id = int(Value(r, "L_ASSET_ID"));
        // In the tree the fund's name is the parent's caption, which LoadAccounts has cut back to
        // the plain name. A flat row carries it itself and has no unit name.
        n.vc_fund_name = accountMode_ == 1 ? NodeCaption(r) : NodeCaption(r->Node->Parent()->RowData);
        n.vc_asset_name = accountMode_ == 1 ? QString() : NodeCaption(r);
    }
    if (records.empty()) {
        ShowMessageBox(QStringLiteral("申购总量为零，无法下达委托！"), QStringLiteral("提示"));
        return -1;
    }
    // The pointers are taken when both lists are complete, because adding to `names` could move
    // its elements. Entry i of one list belongs to entry i of the other.
    std::vector<TIN_SINGLE_ENTRUST*> ptrs;
    std::vector<const TFUND_ASSET_NAME*> namePtrs;
    for (size_t i = 0; i < records.size(); ++i) {
        ptrs.push_back(records[i].get());
        namePtrs.push_back(&names[i]);
    }
    return SendIpoVoteEntrusts(ptrs, namePtrs, Confirm, ShowSuccess);
}

void TfrmIpoGrid::btnYesClick()
{
    // A second click can arrive while a dialog or the send is processing events; without this
    // guard the same rows could go out twice.
    if (busy_)
        return;
    const bool checks = GetCompanyFlag() == u"1";
    Ipo.PositionCheck = Ipo.CashCheck = checks ? QStringLiteral("1") : QStringLiteral("0");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
    btnYes->setEnabled(false);
    // Runs on success, on refusal and before an exception is passed on, so the cursor and the
    // guard are put back each time. The button comes back only while rows are loaded, and so stays
    // off after the reset.
    const auto done = [this] {
        btnYes->setEnabled(kwtrqryEntrust->Active());
        QApplication::restoreOverrideCursor();
        busy_ = false;
    };
    try {
        // The check may change the amounts, so it must come before the records are built. On a
        // refusal or a failed send the rows stay in place for another try.
        if (CheckBeforeSend() && SendSubscriptions(secConfirm_, resConfirm_) >= 0) {
            // The entrusts are out by now. An error while reloading is kept apart from the send,
            // and the window is still cleared, so the same rows are not left ready to be sent
            // again.
            try {
                if (instrQuery_ && instrQuery_->kwtrqrybase->Active())
                    instrQuery_->Reload();
                if (entrustQuery_)
                    entrustQuery_->Reload();
            } catch (const std::exception&) {
                // The panes catch up on their next refresh.
            }
            btnNo->click();
        }
    } catch (...) {
        done();
        throw;
    }
    done();
}

// Clears the code, the figures and the rows. The price field becomes editable again, which lets an
// instruction's price win over the issue price at the next choice.
void TfrmIpoGrid::btnNoClick()
{
    BcStockCode1->Clear();
    edtPrice2->SetValueText(QString());
    edtPrice2->SetReadOnly(false);
    lblturnover->setText(QStringLiteral("0"));
    labupamount->setText(QStringLiteral("0"));
    lbupbalance->setText(QStringLiteral("0"));
    lbminunit->setText(QStringLiteral("0"));
    CloseData();
    EnableButtons();
}

// Clears the window, then loads the handed-over security through the same validation as a typed
// code. FromInstruction must be set before that call, as it keeps the validation from resetting
// the terms.
void TfrmIpoGrid::SelectInstruction(QObject*, const RIpoInstrData& Instr)
{
    Ipo = TIpoInputInfo();
    BcStockCode1->Clear();
    edtPrice2->SetValueText(QString());
    edtPrice2->SetReadOnly(false);
    CloseData();
    instrColumns_ = true;
    Ipo.FromInstruction = 1;
    BcStockCode1->SetInterCode(Instr.InterCode);
    if (!BcStockCode1Validate())
        return;
    // A locked price field means the price is settled, so the focus goes to the code. Otherwise
    // the price is the next thing to enter.
    if (edtPrice2->isReadOnly()) {
        BcStockCode1->SetFocus();
    } else {
        // Offers the instruction's price, selected for overtyping. It reaches `Ipo.Price` and the
        // rows when the field is validated through edtPrice2Validate.
        if (FloatEqual(edtPrice2->GetAsFloat(), 0))
            edtPrice2->SetAsFloat(Instr.Price);
        edtPrice2->selectAll();
        edtPrice2->setFocus();
    }
}

}  // namespace orders
