/*
 * Builds and drives an entry ticket that turns one subscription security and its price into an
 * instruction over many accounts and units. Validating the code fills Ipo, loads the accounts into
 * the tree and asks their available cash; typed amounts then go to Units and to the tree rows,
 * which have to stay in step. Edits post one delayed recalculation that refreshes the totals.
 * Confirming runs in a fixed order: whole-unit check, per-row checks, cash check, then the
 * instruction head and one stock line per chosen row. An accepted issue resets the ticket.
 */
#include "orders/ipovote/ipoinstr.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "instructions/engine/instrformpublic.h"
#include "orders/ipovote/ipocheckdelegate.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrsupport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QShowEvent>

#include <cmath>
#include <functional>

namespace orders {

namespace {

// Posted by PostRecalc to this form itself and handled in event, so totals are refreshed after the
// current edit has finished.
constexpr int kWmRecalc = gridmsg::Recalc;
// Toggling and restoring the summary lock must use the same section, or a kept lock would not be
// found again.
constexpr const char* kLockSection = "TfrmIpoInstr";

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// One column description that feeds the query, the tree and the grid alike, so a field added to
// kFields appears in all three.
struct TField {
    const char* Name;
    uint8_t Type;
    const char* Label;
    const char* Format;
    // Zero leaves the grid's own column width in place; setupUi sets just widths above zero.
    int Width;
    // Hidden columns still carry values the code reads back, such as the fund, asset and combi ids
    // of a row.
    bool Shown;
};

// In the grid's order.
const TField kFields[] = {
    {"C_CHECK", kS, "选", "", 23, true},
    {"EN_AMOUNT", kF, "申购数量", "#,##0", 98, true},
    {"EN_BALANCE", kF, "申购金额", "#,##0.00", 120, true},
    {"EN_ENABLE_BUY", kF, "可申购数量", "#,##0", 110, true},
    {"EN_ENABLE_BALANCE", kF, "可用金额", "#,##0.00", 155, true},
    {"EN_ASSET_ASSET", kF, "账户/单元净值", "###,##0.00", 125, true},
    {"EN_FUND_ASSET", kF, "账户净值", "###,##0.00", 125, true},
    {"EN_INSTR_AMOUNT", kF, "指令数量", "#,##0", 0, false},
    {"L_DAILY_INSTRUCTION_NO", kI, "指令序号", "", 0, false},
    {"L_ASSET_ID", kI, "", "", 0, false},
    {"EN_ENTRUST_PERCENT", kF, "", "", 0, false},
    {"L_COMBI_ID", kI, "", "", 0, false},
    {"L_INDEX_DAILY_MODIFY", kI, "", "", 0, false},
    {"l_layer_num", kI, "", "", 0, false},
    {"en_asset_value", kF, "", "", 0, false},
    {"L_FUND_ID", kI, "", "", 0, false},
    {"vc_fund_name", kS, "", "", 0, false},
    {"vc_asset_name", kS, "", "", 0, false},
};

// Cuts toward zero after a nudge of 1e-9 away from zero, so a quotient that falls just short of a
// whole number is not cut by one: 0.3 / 0.1 is 2.9999999999999996 in doubles and gives 3, while
// 2.7 still gives 2.
double Trunc(double v)
{
    return std::trunc(v + (v >= 0 ? 1e-9 : -1e-9));
}

QString Thousands(double v)
{
    return FormatFloatMask(v, u"#,##0");
}

// A unit of zero or less counts as no restriction and returns true. With a unit of 1000, 2000
// passes and 1500 fails on the remainder 500. btnCalcClick relies on this answer to stay away from
// a division by zero.
bool IsWholeMultiple(double Amount, int Unit)
{
    return Unit <= 0 || FloatEqual(std::fmod(Amount, double(Unit)), 0);
}

// Throws when the login's operator number is not an integer, so neither the account query nor an
// instruction goes on with operator 0.
int OperatorNumber()
{
    QString op;
    GetOperatorNo(op);
    bool ok = false;
    const int n = op.trimmed().toInt(&ok);
    if (!ok)
        throw KwError(QStringLiteral("操作员编号[%1]无效").arg(op));
    return n;
}

// Begin is the first session entry; End is the last non-zero one, found by walking back from index
// 5. Entries 93000, 113000, 130000, 150000, 0, 0 give 93000 and 150000. Both stay 0 when the
// market is not in the store.
void MarketTimes(const QString& Market, int& Begin, int& End)
{
    Begin = End = 0;
    TMemStoreRef<IMarketinfo> markets("Marketinfo");
    if (const RMarketinfo* m = markets.get() ? markets->GetMarket(Market) : nullptr) {
        Begin = m->Sessions[0];
        for (int i = 5; i >= 0 && End == 0; --i)
            End = m->Sessions[i];
    }
}

}  // namespace

TfrmIpoInstr::TfrmIpoInstr(QWidget* Owner) : TKwForm(Owner)
{
    // Has to be read before setupUi, which picks the tree's caption, the node layout and the
    // hidden net value column from it.
    accountMode_ = GetCompanyAccountMode();
    setupUi();
    calcMode_ = false;
    LoadParams();
}

TfrmIpoInstr::~TfrmIpoInstr()
{
    // The data is closed while the form's members still exist; the child objects themselves are
    // deleted later by Qt's parent ownership.
    CloseData();
}

void TfrmIpoInstr::setupUi()
{
    setObjectName(QStringLiteral("frmIpoInstr"));
    SetCaption(QStringLiteral("申购指令"));
    resize(900, 420);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(4, 4, 4, 4);

    auto* top = new QHBoxLayout;
    BcStockCode1 = new TBcStockCode(Client());
    BcStockCode1->setObjectName(QStringLiteral("BcStockCode1"));
    BcStockCode1->SetCaptionCode(QStringLiteral("申购代码"));
    BcStockCode1->SetCaptionName(QStringLiteral("申购名称"));
    BcStockCode1->SetSearchBtnVisible(false);
    BcStockCode1->StockTypeLimit()->SetInclude(QStringLiteral("a"));
    // The validation result goes back through Valid, so a refused security is refused by the entry
    // itself. BcStockCode1Validate also does the loading of the accounts.
    BcStockCode1->OnValidate = [this](QWidget*, bool& Valid) { Valid = BcStockCode1Validate(); };
    top->addWidget(BcStockCode1);
    top->addWidget(new QLabel(QStringLiteral("申购价格:"), Client()));
    edtPrice = new TKwEdit(Client());
    edtPrice->setObjectName(QStringLiteral("edtPrice"));
    edtPrice->SetCaption(QStringLiteral("申购价格"));
    edtPrice->SetKind(TKwEditKind::keNumeric);
    edtPrice->SetNumericPrec(2);
    edtPrice->SetMax(1000000000);
    edtPrice->SetValueText(QStringLiteral("0.00"));
    edtPrice->OnValidate = [this](QWidget*, bool& Valid) { Valid = edtPriceValidate(); };
    top->addWidget(edtPrice);
    top->addWidget(new QLabel(QStringLiteral("元"), Client()));
    edtAmount = new TKwEdit(Client());
    edtAmount->setObjectName(QStringLiteral("edtAmount"));
    edtAmount->SetCaption(QStringLiteral("申购数量"));
    edtAmount->SetKind(TKwEditKind::keNumeric);
    edtAmount->SetNumericPrec(0);
    // Hidden, yet kept up to date: edtAmount and edtBalance hold the total over the checked units
    // after a recalculation or a price change.
    edtAmount->hide();
    edtBalance = new TKwEdit(Client());
    edtBalance->setObjectName(QStringLiteral("edtBalance"));
    edtBalance->SetCaption(QStringLiteral("申购金额"));
    edtBalance->SetKind(TKwEditKind::keNumeric);
    edtBalance->SetNumericPrec(0);
    edtBalance->SetReadOnly(true);
    edtBalance->hide();
    bcCalcType = new QComboBox(Client());
    bcCalcType->setObjectName(QStringLiteral("bcCalcType"));
    bcCalcType->setToolTip(QStringLiteral("委托数量的分配方式"));
    bcCalcType->hide();
    // Filling the box fires this too: clearing a filled box makes the current data invalid and
    // sets the weight to 0, and the first added item sets it to 1. BcStockCode1Validate therefore
    // sets the weight itself after filling.
    connect(bcCalcType, &QComboBox::currentIndexChanged, this,
            [this] { Ipo.WeightType = bcCalcType->currentData().toInt(); });
    btnParam = new QPushButton(QStringLiteral("参数定制"), Client());
    btnParam->setObjectName(QStringLiteral("btnParam"));
    top->addWidget(btnParam);
    top->addStretch();
    outer->addLayout(top);

    auto* figures = new QHBoxLayout;
    // Builds one caption and value pair and hands the value label back through the reference, so
    // SetLabels can write it later.
    const auto figure = [this, figures](QLabel*& value, const char* name, const QString& caption) {
        figures->addWidget(new QLabel(caption, Client()));
        value = new QLabel(QStringLiteral("0"), Client());
        value->setObjectName(QString::fromLatin1(name));
        figures->addWidget(value);
        figures->addSpacing(12);
    };
    figure(labupamount, "labupamount", QStringLiteral("申购数量上限:"));
    figure(lbupbalance, "lbupbalance", QStringLiteral("申购金额上限:"));
    figure(lbminunit, "lbminunit", QStringLiteral("申购最小单位:"));
    figure(lblturnover, "lblturnover", QStringLiteral("发行数量:"));
    figures->addStretch();
    outer->addLayout(figures);

    dbgEntrust = new TKwTreeGrid(Client());
    dbgEntrust->setObjectName(QStringLiteral("dbgEntrust"));
    dbgEntrust->setSelectionBehavior(QAbstractItemView::SelectRows);
    // AnyKeyPressed lets the dealer start typing on a cell directly; CanEditCell below limits this
    // to the amount and check columns.
    dbgEntrust->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    outer->addWidget(dbgEntrust, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("备注:"), Client()));
    edtSummary = new TKwEdit(Client());
    edtSummary->setObjectName(QStringLiteral("edtSummary"));
    edtSummary->SetCaption(QStringLiteral("指令备注"));
    edtSummary->SetKind(TKwEditKind::keString);
    edtSummary->SetMaxLength(128);
    edtSummary->AllowEmpty = true;
    edtSummary->SetReadOnly(true);
    bottom->addWidget(edtSummary, 1);
    sbSummary = new QPushButton(QStringLiteral("解锁"), Client());
    sbSummary->setObjectName(QStringLiteral("sbSummary"));
    bottom->addWidget(sbSummary);
    btnCalc = new QPushButton(QStringLiteral("计算"), Client());
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    btnYes = new QPushButton(QStringLiteral("确定"), Client());
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new QPushButton(QStringLiteral("重置"), Client());
    btnNo->setObjectName(QStringLiteral("btnNo"));
    bottom->addWidget(btnCalc);
    bottom->addWidget(btnYes);
    bottom->addWidget(btnNo);
    outer->addLayout(bottom);
    // Needs edtSummary to exist and its read-only state to be set, because the look and the focus
    // policy follow from that state.
    SetSummaryLook();

    qryEntrust = new TKWQuery(this);
    qryEntrust->setObjectName(QStringLiteral("qryEntrust"));
    qryEntrust->SetCheckFieldExist(false);
    kwtrqryEntrust = new TKWTreeQry(this);
    BindRowFields(kwtrqryEntrust, QStringLiteral("1"), QStringLiteral("0"));
    kwtrqryEntrust->setObjectName(QStringLiteral("kwtrqryEntrust"));
    kwtrqryEntrust->QueryName = QStringLiteral("MultiEntrust01");
    kwtrqryEntrust->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    // Query and tree get the same names and types in the same order. Strings are given a size of
    // 100, the numeric types 0.
    for (const TField& f : kFields) {
        const int size = f.Type == kS ? 100 : 0;
        qryEntrust->AddField(QString::fromLatin1(f.Name), f.Type, size);
        kwtrqryEntrust->AddField(QString::fromLatin1(f.Name), f.Type, size);
        TjwTreeField& tf = kwtrqryEntrust->FieldByName(QString::fromLatin1(f.Name));
        tf.DisplayLabel = QString::fromUtf8(f.Label);
        tf.DisplayFormat = QString::fromLatin1(f.Format);
    }
    kwtrqryEntrust->Fields(0).DisplayLabel = accountMode_ == 1 ? QStringLiteral("账户") : QStringLiteral("账户/单元");
    kwtrqryEntrust->SetQueryData(qryEntrust);
    kwtrqryEntrust->SetShowSubDataCount(false);
    kwtrqryEntrust->SetNodeCalcType(TNodeCalcType::CTAll);
    // Builds the tree from the query rows. With account mode 1 each record becomes a row at the
    // root; otherwise a change of L_FUND_ID starts a new account node and the records below it
    // become its units. Funds 7, 7, 9 give two accounts with two units and one. This needs the
    // rows sorted by fund, which the order by in LoadAccounts provides; unsorted rows would show
    // an account twice.
    kwtrqryEntrust->SetBeginBuildTree([this](TDBTreeNode* Root) {
        TKwField& fund = qryEntrust->FieldByName(QStringLiteral("L_FUND_ID"));
        TKwField& fundName = qryEntrust->FieldByName(QStringLiteral("vc_fund_name"));
        TKwField& assetName = qryEntrust->FieldByName(QStringLiteral("vc_asset_name"));
        TjwTreeNode* account = nullptr;
        QString last;
        for (int r = 1; r <= qryEntrust->RecordCount(); ++r) {
            qryEntrust->SetRecNo(r);
            if (accountMode_ == 1) {
                Root->AddStockNode(nullptr, fundName.AsString(), -1, r);
                continue;
            }
            if (!account || fund.AsString() != last) {
                last = fund.AsString();
                // The caption carries name and id as "name|id" because the class node has no
                // record of its own; LoadAccounts splits it again and writes both into the row.
                account = Root->AddClassNode(nullptr, fundName.AsString() + QLatin1Char('|') + last);
            }
            Root->AddStockNode(account, assetName.AsString(), -1, r);
        }
    });
    // The gtSum fields are added up from units to account, which is how an account row gets its
    // EN_AMOUNT. Fields not named here keep the group type they came with.
    kwtrqryEntrust->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& kind) {
        const QString n = name.toUpper();
        if (n == u"C_CHECK" || n == u"EN_FUND_ASSET")
            kind = gtCommon;
        else if (n == u"EN_AMOUNT" || n == u"EN_ENTRUST_PERCENT" || n == u"EN_ENABLE_BUY" || n == u"EN_ENABLE_BALANCE" ||
                 n == u"EN_INSTR_AMOUNT" || n == u"EN_BALANCE")
            kind = gtSum;
    });
    // The units hold the values; an account shows their sum and hands nothing down itself.
    kwtrqryEntrust->SetOnShareValue([](TjwTreeNode*, TjwTreeNode*, TColFieldGroupType, TjwTreeField*, double, double,
                                       double leave, double, double& value) { value = leave; });

    link_ = new TKwGridTreeEx(kwtrqryEntrust, this);
    link_->OnlyClickIconToExpan = false;
    link_->UseDefaultDrawEnevt = false;
    link_->SetDbgridEh(dbgEntrust);
    // The other columns are derived or loaded values and stay closed to the editor.
    link_->Model()->CanEditCell = [this](int, int column) {
        return column == ColumnOf("EN_AMOUNT") || column == ColumnOf("C_CHECK");
    };
    // The result tells the model whether the value was taken: a refused amount returns false from
    // TypeAmount, and a column other than the two editable ones is refused here.
    link_->Model()->OnSetCell = [this](int row, int column, const QVariant& value, int) {
        if (column == ColumnOf("C_CHECK")) {
            // Accepts both the text 1 and a boolean in its text form, whatever its case; anything
            // else unticks the row.
            const QString t = value.toString().trimmed();
            ClickCheck(row, t == u"1" || t.compare(u"true", Qt::CaseInsensitive) == 0);
            return true;
        }
        if (column != ColumnOf("EN_AMOUNT"))
            return false;
        return TypeAmount(row, value.toString());
    };
    link_->OnGetCellParams = [this](int row, int column, bool selected, QFont&, QColor& back, QColor& fore) {
        TTreeRowData* r = RowAt(row);
        if (!r)
            return;
        // With account mode 1 IsAccountRow is true for every row, so the whole grid takes this
        // colour.
        if (IsAccountRow(r))
            back = QColor(146, 219, 234);
        // Comes after the account colour so that the selection wins on account rows as well.
        if (selected) {
            const bool amount = column == ColumnOf("EN_AMOUNT");
            back = amount ? QColor(247, 99, 49) : QColor(255, 153, 102);
            if (amount)
                fore = Qt::white;
        }
    };
    // Supplies the footer text. The first column shows counts, four columns show sums, and the
    // rest stay blank, as does a closed or empty tree.
    link_->OnFooterCell = [this](int column, Qt::Alignment& align) {
        if (!kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty())
            return QString();
        if (column == 0) {
            align = Qt::AlignLeft | Qt::AlignVCenter;
            // The nodes that are not stock rows are the accounts: two accounts with three units
            // give 5 - 3 = 2 class nodes and 3 rows. With account mode 1 the first figure is 0.
            const int rows = kwtrqryEntrust->StockDataCount();
            return QString::number(kwtrqryEntrust->AllChildCount() - rows) + QStringLiteral("个分类结点;") +
                   QString::number(rows) + QStringLiteral("条证券");
        }
        const QString name = kwtrqryEntrust->Fields(column).FieldName.toUpper();
        if (!IsField(name, "EN_AMOUNT") && !IsField(name, "EN_BALANCE") && !IsField(name, "EN_ENABLE_BUY") &&
            !IsField(name, "EN_ENABLE_BALANCE"))
            return QString();
        align = Qt::AlignRight | Qt::AlignVCenter;
        // Sums the unit rows and leaves the account rows out, as those already hold the sum of
        // their units and would count the amounts twice.
        double sum = 0;
        for (TTreeRowData* r : UnitRows())
            sum += Value(r, name.toLatin1().constData());
        return Thousands(sum);
    };
    // The delegate reads the row's text for drawing and reports a click to ClickCheck, the same
    // method OnSetCell uses, so both ways of ticking have the same effect on the amounts.
    dbgEntrust->setItemDelegateForColumn(ColumnOf("C_CHECK"), NewIpoCheckDelegate(
                                                                  this,
                                                                  [this](int Row) {
                                                                      TTreeRowData* r = RowAt(Row);
                                                                      return r ? Text(r, "C_CHECK") : QString();
                                                                  },
                                                                  [this](int Row, bool On) { ClickCheck(Row, On); }));
    for (const TField& f : kFields) {
        dbgEntrust->setColumnHidden(ColumnOf(f.Name), !f.Shown);
        if (f.Width > 0)
            dbgEntrust->setColumnWidth(ColumnOf(f.Name), f.Width);
    }
    // Has to follow the loop above, which shows both net value columns. One of them is hidden: the
    // unit's value when an account is its own unit, otherwise the account's value, which
    // LoadAccounts puts on the account row instead.
    dbgEntrust->setColumnHidden(ColumnOf(accountMode_ == 1 ? "EN_ASSET_ASSET" : "EN_FUND_ASSET"), true);
    dbgEntrust->setColumnWidth(0, 140);

    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    connect(btnCalc, &QPushButton::clicked, this, [this] { btnCalcClick(); });
    connect(btnParam, &QPushButton::clicked, this, [this] { btnParamClick(); });
    connect(sbSummary, &QPushButton::clicked, this, [this] { sbSummaryClick(); });
}

void TfrmIpoInstr::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // A spontaneous event comes from the window system, for example when a minimised window
    // returns; focus and summary are then left as the dealer had them.
    if (e->spontaneous())
        return;
    BcStockCode1->SetFocus();
    RestoreSummaryLock();
}

// ---- fields --------------------------------------------------------------------------------

int TfrmIpoInstr::VisibleRowOf(TTreeRowData* Row) const
{
    // Gives -1 for a missing row or a row without a node, so callers can test for a row that has
    // no place in the grid.
    return Row && Row->Node ? Row->Node->VisibleRowOf() : -1;
}

// With account mode 1 there is no second level and each row is account and unit at once. Callers
// that mean an account with units below it therefore test accountMode_ as well.
bool TfrmIpoInstr::IsAccountRow(const TTreeRowData* Row) const
{
    return accountMode_ == 1 || (Row->Node && Row->Node->Level == 1);
}

// The rows that hold real amounts: all rows with account mode 1, otherwise the rows that are not
// accounts. Sums, checks and the issue go through this list.
std::vector<TTreeRowData*> TfrmIpoInstr::UnitRows() const
{
    std::vector<TTreeRowData*> rows;
    for (TTreeRowData* r : AllRows())
        if (accountMode_ == 1 || !IsAccountRow(r))
            rows.push_back(r);
    return rows;
}

// Finds the Units entry by combi id, or null when there is none. The pointer goes into the vector
// and is valid just until Units is next cleared or filled, as QueryAvailability does.
TIpoInstrUnit* TfrmIpoInstr::UnitOf(TTreeRowData* Row)
{
    const int combi = int(Value(Row, "L_COMBI_ID"));
    for (TIpoInstrUnit& u : Units)
        if (u.CombiId == combi)
            return &u;
    return nullptr;
}

// Unticked rows are left out, so the totals match the rows btnYesClick would send.
double TfrmIpoInstr::SumCheckedAmount() const
{
    double sum = 0;
    for (TTreeRowData* r : UnitRows())
        if (IsChecked(r))
            sum += Value(r, "EN_AMOUNT");
    return sum;
}

// ---- settings and the summary lock ---------------------------------------------------------

void TfrmIpoInstr::LoadParams()
{
    secConfirm_ = GetSecConfirm();
    resConfirm_ = GetResConfirm();
    settings_ = ReadIpoInstrSettings();
}

// The dialog's result is not looked at; the settings are read again after it closes, whichever way
// that happened.
void TfrmIpoInstr::btnParamClick()
{
    {
        // The inner scope destroys the dialog before LoadParams reads the settings.
        TfrmIpoInstrParam dialog;
        dialog.exec();
    }
    LoadParams();
}

void TfrmIpoInstr::SetSummaryLook()
{
    instructions::ApplyRemarkLook(edtSummary, edtSummary->isReadOnly());
    // A locked summary takes no focus, so tabbing through the ticket passes it by.
    edtSummary->setFocusPolicy(edtSummary->isReadOnly() ? Qt::NoFocus : Qt::StrongFocus);
}

void TfrmIpoInstr::sbSummaryClick()
{
    // The toggle changes the read-only state, so the look has to be set again after it.
    ToggleEditLock(edtSummary, sbSummary, QString::fromLatin1(kLockSection));
    SetSummaryLook();
}

// Brings back the lock state kept under kLockSection. When nothing is kept, the summary stays as
// setupUi left it.
void TfrmIpoInstr::RestoreSummaryLock()
{
    try {
        const instructions::TKeptLocks kept(QString::fromLatin1(kLockSection));
        if (!kept.Exists())
            return;
        // A kept section without a flag for this button counts as locked, the state setupUi starts
        // with.
        const bool locked = kept.Flag(sbSummary, true);
        // The kept text comes back just for a locked summary; an unlocked one keeps what is in the
        // entry.
        if (locked)
            edtSummary->SetValueText(kept.Value(edtSummary));
        edtSummary->SetReadOnly(locked);
        // The button offers to lock when the entry is open and holds text; an open but empty entry
        // still shows the other caption.
        sbSummary->setText(!locked && !edtSummary->text().isEmpty() ? QStringLiteral("锁定") : QStringLiteral("解锁"));
        SetSummaryLook();
    } catch (const std::exception&) {
        // An unreadable lock file leaves the summary as it is.
    }
}

// ---- the security and its accounts ---------------------------------------------------------

void TfrmIpoInstr::SetLabels()
{
    // A negative issue amount is shown as 0.
    lblturnover->setText(Thousands(Ipo.IssueAmount > 0 ? Ipo.IssueAmount : 0));
    labupamount->setText(Thousands(Ipo.UpperAmount));
    // The upper balance is derived: a price of 12.5 and an upper amount of 8000 show 100,000. With
    // no price yet it shows 0; edtPriceValidate rewrites this label when a price is accepted.
    lbupbalance->setText(Thousands(Ipo.Price * Ipo.UpperAmount));
    lbminunit->setText(Thousands(Ipo.Unit));
}

// Turns the code into a filled Ipo and a loaded account tree. Returning false refuses the code: it
// is unknown, or the dealer answered no to a question about a suspended security or a missing
// upper limit.
bool TfrmIpoInstr::BcStockCode1Validate()
{
    const QString inter = BcStockCode1->GetInterCode();
    const RStockinfo* s = nullptr;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        s = stocks.get() ? stocks->GetStock(inter) : nullptr;
    }
    if (!s)
        return false;
    if (GbkDecode(s->StopFlag) == u"1" && !ShowYesNoBox(1, QStringLiteral("该证券已停牌，要继续么？")))
        return false;
    // Starts from a fresh record so that no value of the previous security survives.
    Ipo = TIpoInputInfo();
    Ipo.InterCode = inter;
    Ipo.ReportCode = GbkDecode(s->ReportCode);
    Ipo.Market = GbkDecode(s->Market);
    Ipo.StockType = QStringLiteral("a");
    Ipo.Direction = QStringLiteral("C");
    Ipo.Unit = s->BuyUnit;
    // An empty currency falls back to CNY. The account query binds this value, and the
    // availability query asks for cash in it.
    Ipo.Currency = GbkDecode(s->Currency).isEmpty() ? QStringLiteral("CNY") : GbkDecode(s->Currency);
    Ipo.IssueAmount = s->IssueVolume;
    const double issuePrice = s->IssuePrice;
    Ipo.UpperAmount = s->UpperAmount;
    // UpperAmount drives the labels and the question in TypeAmount, MaxAmount the refusal in
    // CheckIssueLines. Both start from the same figure.
    Ipo.MaxAmount = Ipo.UpperAmount;
    {
        TMemStoreRef<IPriceInterval> steps("Priceinterval");
        Ipo.PriceStep = steps.get() ? steps->GetPriceStep(Ipo.Market, Ipo.StockType, issuePrice, 0) : 0;
    }
    // A limit of 0 means it is not maintained. The dealer may go on, and the later limit checks
    // are then skipped because they ask for a value above 0.
    if (!(Ipo.MaxAmount > 0) && !ShowYesNoBox(1, QStringLiteral("该证券的最高申购数量限额没有维护或者为0，是否下达？")))
        return false;
    edtPrice->SetAsFloat(issuePrice);
    // A known issue price is fixed and locks the entry. Without one the price stays 0 and open,
    // and the available amounts stay 0 until edtPriceValidate accepts a typed price.
    if (issuePrice > 0) {
        edtPrice->SetReadOnly(true);
        Ipo.Price = issuePrice;
    } else {
        edtPrice->SetReadOnly(false);
        Ipo.Price = 0;
    }
    edtPrice->ResetValidation();
    // Needs market, currency and price in Ipo first: the first two select the rows and the cash,
    // the price turns cash into a number of shares.
    LoadAccounts();
    SetLabels();
    bcCalcType->clear();
    bcCalcType->addItem(QStringLiteral("平均权重"), 1);
    bcCalcType->addItem(QStringLiteral("净值权重"), 2);
    // Set explicitly after the box was refilled, because the refill itself has changed the weight
    // through the index signal.
    Ipo.WeightType = 1;
    if (kwtrqryEntrust->Active())
        kwtrqryEntrust->FullCollapse(true);
    return true;
}

// Closes the old tree, queries the accounts and units the operator may use, builds the tree and
// fills in what the query does not give. When no row is found the tree stays closed, and the other
// methods take a closed tree as nothing to do.
void TfrmIpoInstr::LoadAccounts()
{
    CloseData();
    QString company;
    GetCompanyNo(company);
    // Every outside value is bound: the market and currency come from the cache, the
    // company and the operator from the login.
    qryEntrust->SetSQLText(QStringLiteral(
        "select c.l_fund_id, c.l_asset_id, c.l_combi_id, a.vc_fund_name, b.vc_asset_name, "
        "nvl(d.en_asset_value, 0) en_asset_value, 0 l_index_daily_modify, 0 l_daily_instruction_no, "
        "0 EN_INSTR_AMOUNT, nvl(d.en_asset_value, 0) EN_ASSET_ASSET, nvl(e.en_fund_value, 0) EN_FUND_ASSET "
        "from tfundinfo a, tcombi c, tasset b, tassetday d, tfundasset e "
        "where a.l_fund_id = c.l_fund_id and c.l_asset_id = b.l_asset_id and a.l_company_no = :company_no "
        "and instr(a.vc_permit_market, :market) > 0 and d.l_fund_id = a.l_fund_id "
        "and e.vc_currency_no = :currency and d.vc_currency_no = :currency and e.l_fund_id = a.l_fund_id "
        "and d.l_date = e.l_date and d.l_asset_id = b.l_asset_id and b.c_status = '1' "
        "and a.c_fund_status not in ('4', '5') "
        "and exists (select 1 from topfundright u where u.l_fund_id = a.l_fund_id and u.l_asset_id = b.l_asset_id "
        "and u.l_operator_no = :operator_no and instr(u.vc_rights, '2') > 0) "
        "order by c.l_fund_id, EN_ASSET_ASSET"));
    // A company number that is not numeric becomes 0 here, unlike the operator number, which
    // throws.
    qryEntrust->ParamByName(QStringLiteral("company_no")).Value = company.trimmed().toInt();
    qryEntrust->ParamByName(QStringLiteral("market")).Value = Ipo.Market;
    qryEntrust->ParamByName(QStringLiteral("currency")).Value = Ipo.Currency;
    qryEntrust->ParamByName(QStringLiteral("operator_no")).Value = OperatorNumber();
    qryEntrust->Open();
    if (qryEntrust->RecordCount() == 0) {
        qryEntrust->Close();
        return;
    }
    // Bracketed with EndUpdate below, so opening, captions and availability are filled in as one
    // change of the tree.
    kwtrqryEntrust->BeginUpdate();
    kwtrqryEntrust->Open();
    kwtrqryEntrust->FullExpand(true);
    for (TTreeRowData* r : AllRows()) {
        if (accountMode_ == 1) {
            SetText(r, "l_layer_num", QStringLiteral("1"));
        } else if (IsAccountRow(r)) {
            // Takes the node caption "name|id" apart: "A|12" gives L_FUND_ID 12 and vc_fund_name
            // A. AmountChanged reads the fund id from the account row to find its units, so
            // without this step an account amount would reach no unit. The visible caption is cut
            // to the name afterwards.
            const QString caption = NodeCaption(r);
            SetText(r, "l_layer_num", QStringLiteral("1"));
            SetText(r, "L_FUND_ID", caption.section(QLatin1Char('|'), 1));
            SetText(r, "vc_fund_name", caption.section(QLatin1Char('|'), 0, 0));
            r->Node->Caption = caption.section(QLatin1Char('|'), 0, 0);
        } else {
            SetText(r, "l_layer_num", QStringLiteral("2"));
        }
    }
    // An account row shows the account's net value.
    for (TTreeRowData* r : AllRows())
        if (accountMode_ != 1 && IsAccountRow(r) && r->Node && !r->Node->Children().empty())
            if (TTreeRowData* first = r->Node->Children().front()->RowData)
                SetValue(r, "EN_ASSET_ASSET", Value(first, "EN_FUND_ASSET"));
    // Comes after the row fields are in place, and fills cash, amounts, check marks and Units.
    QueryAvailability();
    kwtrqryEntrust->EndUpdate();
    kwtrqryEntrust->First();
}

// Asks the available cash for the unit rows in one call and rebuilds Units from the answers.
// Amounts are set to zero and the rows ticked, so a caller that wants to keep typed amounts has to
// save them first, as edtPriceValidate does.
void TfrmIpoInstr::QueryAvailability()
{
    Units.clear();
    const std::vector<TTreeRowData*> rows = UnitRows();
    // Owns the request records; the array passed to the query holds bare pointers to them, so this
    // vector must live until the call has returned. Moving a unique_ptr into it leaves the
    // record's address unchanged.
    std::vector<std::unique_ptr<QIN_BALANCE>> inputs;
    TBalanceInArray in;
    for (TTreeRowData* r : rows) {
        auto q = std::make_unique<QIN_BALANCE>();
        q->l_fund_id = int(Value(r, "L_FUND_ID"));
        q->l_asset_id = int(Value(r, "L_ASSET_ID"));
        q->vc_currency_no = Ipo.Currency;
        q->c_market_no = Ipo.Market;
        q->l_daily_instruction_no = 0;
        q->vc_query_type = QStringLiteral("INSTRENABLE");
        in.push_back(q.get());
        inputs.push_back(std::move(q));
    }
    TBalanceOutArray out;
    // Without rows there is nothing to ask, and out stays empty.
    if (!in.empty())
        QueryEnableBalances(in, out);
    QString cashFlag, positionFlag;
    GetDealConfigFlags(Ipo.Market, QStringLiteral("a"), QStringLiteral("C"), cashFlag, positionFlag);
    // The cash flag chooses which of the two balances in an answer is used: en_t0_balance for 0,
    // en_tn_balance for other values.
    const bool t0 = cashFlag == u"0";
    for (TTreeRowData* r : rows) {
        const int asset = int(Value(r, "L_ASSET_ID"));
        // Stays 0 when no answer fits the asset or the answer carries an error, so such a unit has
        // nothing available.
        double balance = 0;
        for (const auto& o : out)
            if (o && o->ErrCode == 0 && o->l_asset_id == asset)
                balance = t0 ? o->en_t0_balance : o->en_tn_balance;
        SetValue(r, "EN_ENABLE_BALANCE", balance);
        // Whole shares the cash can pay for: 100000 at 12 gives 8333. Without a price the figure
        // is 0, which also avoids the division.
        SetValue(r, "EN_ENABLE_BUY", Ipo.Price > 0 ? Trunc(balance / Ipo.Price) : 0);
        SetChecked(r, true);
        SetValue(r, "EN_AMOUNT", 0);
        SetValue(r, "EN_BALANCE", 0);
        // Mirrors the row just written: ids, available amount and cash, an amount of 0, selected.
        // The distribution works on these entries, not on the rows.
        Units.push_back(TIpoInstrUnit{int(Value(r, "L_FUND_ID")), asset, int(Value(r, "L_COMBI_ID")),
                                      Value(r, "EN_ENABLE_BUY"), balance, 0, true});
    }
    // Account rows are not in UnitRows, so they get their tick here.
    for (TTreeRowData* r : AllRows())
        if (accountMode_ != 1 && IsAccountRow(r))
            SetChecked(r, true);
}

void TfrmIpoInstr::CloseData()
{
    // The tree is closed before the query that feeds it.
    kwtrqryEntrust->Close();
    qryEntrust->Close();
}

// ---- price and amounts ---------------------------------------------------------------------

bool TfrmIpoInstr::edtPriceValidate()
{
    const double price = edtPrice->GetAsFloat();
    // Written as a negated comparison so that a value that is not a number is refused as well.
    if (!(price > 0)) {
        ShowMessageBox(QStringLiteral("申购价格必须大于零!"), QStringLiteral("提示"));
        return false;
    }
    if (!IsPriceOnTick(price, Ipo.PriceStep)) {
        ShowMessageBox(QStringLiteral("申购价格必须是%1的整数倍").arg(FormatFloatMask(Ipo.PriceStep, u"#,##0.000")),
                       QStringLiteral("提示"));
        return false;
    }
    // Has to be set before QueryAvailability runs, which divides the cash by it.
    Ipo.Price = price;
    if (kwtrqryEntrust->Active()) {
        // The amounts stand; the availability is asked again at the new price.
        std::vector<std::pair<TTreeRowData*, double>> kept;
        for (TTreeRowData* r : UnitRows())
            kept.emplace_back(r, Value(r, "EN_AMOUNT"));
        // Resets amounts and Units, so the saved amounts are written back below to the row and to
        // its Units entry. If one of the two were missed, the next distribution would start from
        // other figures than the grid shows.
        QueryAvailability();
        for (auto& [r, amount] : kept) {
            SetValue(r, "EN_AMOUNT", amount);
            SetValue(r, "EN_BALANCE", amount * price);
            if (TIpoInstrUnit* u = UnitOf(r))
                u->Amount = amount;
        }
    }
    lbupbalance->setText(Thousands(price * Ipo.UpperAmount));
    // Updated directly here, since this path does not go through PostRecalc.
    edtAmount->SetAsFloat(SumCheckedAmount());
    edtBalance->SetAsFloat(SumCheckedAmount() * price);
    dbgEntrust->viewport()->update();
    return true;
}

// Checks a typed amount and passes it on. Thousands separators are dropped, so "1,500" is read as
// 1500. Empty, non-numeric, infinite and negative input is refused with a message, and nothing on
// the row changes.
bool TfrmIpoInstr::TypeAmount(int Row, const QString& Typed)
{
    TTreeRowData* row = RowAt(Row);
    if (!row)
        return false;
    bool ok = false;
    const double number = QString(Typed).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || number < 0) {
        ShowMessageBox(QStringLiteral("请输入正确的申购数量！"), QStringLiteral("提示"));
        return false;
    }
    // Fractions are cut before the limits are tested: 1500.7 becomes 1500.
    const double value = Trunc(number);
    // Holds a unit to its own available amount. Account rows have layer 1 and skip this test,
    // which with account mode 1 means all rows; shortage of cash there is looked at by
    // CheckInstrCash when the company flag asks for it.
    if (!IsAccountRow(row) || Text(row, "l_layer_num").trimmed() != u"1") {
        if (FloatGreater(value, Value(row, "EN_ENABLE_BUY"))) {
            ShowMessageBox(QStringLiteral("指令数量超过可申购数量[") + Thousands(Value(row, "EN_ENABLE_BUY")) +
                               QLatin1Char(']'),
                           QStringLiteral("提示"));
            return false;
        }
    }
    // On an account row the upper limit is a question, not a refusal. The hard limit per sent row
    // comes later in CheckIssueLines.
    if (IsAccountRow(row) && Ipo.UpperAmount > 0 && FloatGreater(value, Ipo.UpperAmount) &&
        !ShowYesNoBox(1, QStringLiteral("指令数量超过申购数量上限[") + labupamount->text() + QStringLiteral("],是否继续?"),
                      QStringLiteral("提示")))
        return false;
    AmountChanged(row, value);
    return true;
}

// Copies the distributed amounts from Units into the rows of one fund and works out their
// balances. A row that is unticked or has no entry in Units gets 0.
void TfrmIpoInstr::ApplyUnitsToRows(int FundId)
{
    for (TTreeRowData* r : UnitRows()) {
        if (int(Value(r, "L_FUND_ID")) != FundId)
            continue;
        const TIpoInstrUnit* u = UnitOf(r);
        const double amount = u && IsChecked(r) ? u->Amount : 0;
        SetValue(r, "EN_AMOUNT", amount);
        SetValue(r, "EN_BALANCE", amount * Ipo.Price);
    }
}

// Puts an accepted amount where it belongs. An account amount is spread over the units of its
// fund; on other rows it is stored directly, in the row and in Units.
void TfrmIpoInstr::AmountChanged(TTreeRowData* Row, double Amount)
{
    if (IsAccountRow(Row) && accountMode_ != 1) {
        // Cuts an account amount to whole units before it is spread: 2500 with a unit of 1000
        // becomes 2000. A unit of 0 leaves the amount as typed.
        const double amount = Ipo.Unit > 0 ? Ipo.Unit * Trunc(Amount / Ipo.Unit) : Amount;
        const int fund = int(Value(Row, "L_FUND_ID"));
        // The split is worked out in Units; the rows show it after ApplyUnitsToRows. The account
        // row is not written here, as its amount is the sum of its units.
        DistributeInstrAmount(Units, fund, amount, calcMode_, settings_.Distribute);
        ApplyUnitsToRows(fund);
    } else {
        // A unit row, or an account that is its own unit, keeps what was typed.
        SetValue(Row, "EN_AMOUNT", Amount);
        SetValue(Row, "EN_BALANCE", Ipo.Price > 0 ? Amount * Ipo.Price : 0);
        if (TIpoInstrUnit* u = UnitOf(Row))
            u->Amount = Amount;
    }
    PostRecalc();
}

// Ticks or unticks a row; on an account the change goes to all its units. Unticking sets the
// amounts to zero. Ticking does so too when a single unit is concerned, while ticking an account
// with several units keeps their amounts.
void TfrmIpoInstr::ClickCheck(int Row, bool On)
{
    TTreeRowData* row = RowAt(Row);
    if (!row)
        return;
    std::vector<TTreeRowData*> targets;
    if (IsAccountRow(row) && accountMode_ != 1) {
        SetChecked(row, On);
        for (TjwTreeNode* c : row->Node->Children())
            if (c->RowData)
                targets.push_back(c->RowData);
    } else {
        targets.push_back(row);
    }
    for (TTreeRowData* u : targets) {
        SetChecked(u, On);
        if (TIpoInstrUnit* unit = UnitOf(u)) {
            // Selected has to follow the tick on the row, because the distribution is given Units
            // and not the rows.
            unit->Selected = On;
            if (!On || targets.size() == 1)
                unit->Amount = 0;
        }
        if (!On || targets.size() == 1) {
            SetValue(u, "EN_AMOUNT", 0);
            SetValue(u, "EN_BALANCE", 0);
        }
    }
    PostRecalc();
}

// Several edits before the event loop runs end in one recalculation: the flag blocks further posts
// until event has taken the first one. The event queue owns the posted object and deletes it.
void TfrmIpoInstr::PostRecalc()
{
    if (postPending_)
        return;
    postPending_ = true;
    QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kWmRecalc)));
}

bool TfrmIpoInstr::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmRecalc)) {
        // Cleared before the work, so an edit made during the refresh can post a new
        // recalculation.
        postPending_ = false;
        edtAmount->SetAsFloat(SumCheckedAmount());
        edtBalance->SetAsFloat(SumCheckedAmount() * Ipo.Price);
        dbgEntrust->viewport()->update();
        return true;
    }
    return TKwForm::event(e);
}

// Cuts account amounts to whole units, with calcMode_ telling the distribution that this is a
// calculation and not typing. Accounts that already fit are left alone, so their split does not
// change.
void TfrmIpoInstr::btnCalcClick()
{
    calcMode_ = true;
    // The destructor switches calcMode_ off on each way out, including an exception from the
    // distribution. A flag left on would change how later typed amounts are spread.
    struct TOff {
        bool& on;
        ~TOff() { on = false; }
    } off{calcMode_};
    for (TTreeRowData* a : AllRows())
        if (IsAccountRow(a)) {
            const double amount = Value(a, "EN_AMOUNT");
            // The division is reached just for a unit above 0, as IsWholeMultiple returns true
            // otherwise. 2500 with a unit of 1000 goes on as 2000.
            if (!IsWholeMultiple(amount, Ipo.Unit))
                AmountChanged(a, Ipo.Unit * Trunc(amount / Ipo.Unit));
        }
}

// ---- checks and issue ----------------------------------------------------------------------

bool TfrmIpoInstr::CheckBeforeSend()
{
    // Stops here without a price, before any amount is looked at.
    if (FloatEqual(edtPrice->GetAsFloat(), 0)) {
        ShowMessageBox(QStringLiteral("请输入申购价格"), QStringLiteral("提示"));
        return false;
    }
    // Collects the accounts whose amount is not a whole multiple of the unit. Units are not tested
    // one by one; the rule is kept per account.
    QStringList lines;
    for (TTreeRowData* a : AllRows())
        if (IsAccountRow(a) && !IsWholeMultiple(Value(a, "EN_AMOUNT"), Ipo.Unit))
            lines << NodeCaption(a) + QStringLiteral("|指令数量不为最小数量整数倍");
    if (lines.isEmpty())
        return true;
    // With FundTrunc on, the dealer is shown the list and can refuse; with it off, the amounts are
    // cut without a question.
    if (settings_.FundTrunc && !ShowErrorDlg(QStringLiteral("共") + QString::number(lines.size()) +
                                                 QStringLiteral("条指令数量不为最小申购数量整数倍,是否自动截位?"),
                                             QStringLiteral("账户|100|1^提示信息|400|1"), lines, 1, QString(), 500,
                                             QStringLiteral("申购提示"), false, true, QString(), 0))
        return false;
    // A button click runs its slot before returning, so the amounts are already corrected when
    // this method returns true.
    btnCalc->click();
    return true;
}

// Returns the text of the first failing row, or an empty string when the rows pass. Rows that are
// unticked or have no amount are not checked, as they are not sent either.
QString TfrmIpoInstr::CheckIssueLines()
{
    const QString name = StockName(Ipo.InterCode);
    for (TTreeRowData* r : UnitRows()) {
        if (!IsChecked(r) || !(Value(r, "EN_AMOUNT") > 0))
            continue;
        const QString fundName = Text(r, "vc_fund_name").trimmed();
        // The values are bound, never put into the statement's text.
        TKWQuery q;
        // Counts the instructions with status 1 for the same security, fund and combi. One hit is
        // enough to refuse, which keeps a unit from subscribing twice to the same security.
        q.SetSQLText(
            QStringLiteral("select count(*) from tinstruction a, tinstructionstock b "
                           "where a.l_daily_instruction_no = b.l_daily_instruction_no "
                           "and a.l_index_daily_modify = b.l_index_daily_modify and b.vc_inter_code = :inter_code "
                           "and b.l_fund_id = :fund_id and b.l_basecombi_id = :combi_id and a.c_instruction_status = '1'"));
        q.ParamByName(QStringLiteral("inter_code")).Value = Ipo.InterCode;
        q.ParamByName(QStringLiteral("fund_id")).Value = int(Value(r, "L_FUND_ID"));
        q.ParamByName(QStringLiteral("combi_id")).Value = int(Value(r, "L_COMBI_ID"));
        q.Open();
        if (!q.IsEmpty() && q.Fields(0).AsInteger() > 0)
            return QStringLiteral("账户(") + fundName + QLatin1Char(')') +
                   (accountMode_ == 1 ? QString()
                                      : QStringLiteral("单元(") + Text(r, "vc_asset_name").trimmed() + QLatin1Char(')')) +
                   QStringLiteral("已经申购过证券") + name + QLatin1Char('(') + Ipo.ReportCode + QLatin1Char(')') +
                   QStringLiteral("不能重复申购！");
        if (GetMarketTradeState(int(Value(r, "L_FUND_ID")), Ipo.Market) == 3)
            return MarketName(Ipo.Market, TNameFallback::Code) + QStringLiteral("已闭市,不能下达申购指令。");
        // Tests a single row against the limit, so two rows of 6000 pass a limit of 10000 while
        // one row of 12000 fails. A limit of 0 switches the test off.
        if (Ipo.MaxAmount > 0 && FloatGreater(Value(r, "EN_AMOUNT"), Ipo.MaxAmount))
            return QStringLiteral("账户") + fundName + QStringLiteral("申购数量不能超过最高数量限额") +
                   FormatFloatMask(Ipo.MaxAmount, u"###,##0");
    }
    return QString();
}

// Compares the balance of the ticked units with their cash and returns whether the issue may go
// on. Both flags are 0 on each path that returns true; the caller writes them into the instruction
// head.
bool TfrmIpoInstr::CheckInstrCash(QString& CashFlag, QString& PositionFlag)
{
    CashFlag = PositionFlag = QStringLiteral("1");
    QString cashCode, amountCode;
    GetDealConfigFlags(Ipo.Market, QStringLiteral("a"), QStringLiteral("C"), cashCode, amountCode);
    // A second figure is asked when parameter 60030 is 1 and the server time is still before the
    // value of parameter 60031. With that value missing it reads as 0, and no time is before 0.
    const bool askEnable = instructions::IntOr(GetSysParameterText(60030, QStringLiteral("0")), 0) == 1 &&
                           GetServerTimeNum() < instructions::IntOr(GetSysParameterText(60031, QStringLiteral("0")), 0);
    TMemStoreRef<IFundInfo> funds("FundInfo");
    QStringList lines;
    bool blocking = false;
    for (TTreeRowData* r : UnitRows()) {
        if (!IsChecked(r) || cashCode == u"N")
            continue;
        const double balance = Value(r, "EN_BALANCE");
        const double cash = Value(r, "EN_ENABLE_BALANCE");
        // Enough cash on the row ends the check for this unit without a further query.
        if (!FloatGreater(balance, cash))
            continue;
        const double other = askEnable ? GetInstrEnableBalanceValue(int(Value(r, "L_COMBI_ID")), QStringLiteral("C"),
                                                                    Ipo.InterCode, int(Value(r, "L_DAILY_INSTRUCTION_NO")))
                                       : 0;
        // The second figure can still clear the unit: a balance of 120000 against cash of 100000
        // passes with 150000 here and is listed with 110000. When it was not asked it is 0 and
        // clears nothing.
        if (!FloatGreater(balance, other))
            continue;
        const int fund = int(Value(r, "L_FUND_ID"));
        const RFundinfo* f = funds.get() ? funds->GetFund(fund) : nullptr;
        const bool hard = f && GbkDecode(f->CashForbidPoints).contains(QLatin1Char('2'));
        // The first unit whose fund forbids the shortage drops the milder lines gathered so far,
        // and later mild ones are skipped. Two mild lines followed by a hard one leave just the
        // hard one in the list.
        if (hard && !blocking) {
            blocking = true;
            lines.clear();
        }
        if (blocking && !hard)
            continue;
        lines << QString::number(fund) + QLatin1Char('|') + Text(r, "vc_fund_name").trimmed() + QLatin1Char('|') +
                     QString::number(qint64(Value(r, "L_ASSET_ID"))) + QLatin1Char('|') +
                     Text(r, "vc_asset_name").trimmed() + QStringLiteral("|指令买入金额(") +
                     FormatFloatMask(balance, u"#,##0.00") + QStringLiteral(")大于可用金额(") +
                     FormatFloatMask(other > 0 ? other : cash, u"#,##0.00") + QLatin1Char(')');
    }
    if (lines.isEmpty()) {
        CashFlag = PositionFlag = QStringLiteral("0");
        return true;
    }
    const QString text = QStringLiteral("以下单元可用金额不足");
    // A blocking shortage is shown without a choice and ends the issue; otherwise the dealer may
    // confirm the list and go on.
    if (blocking) {
        ShowErrorList(text, QStringLiteral("账户序号|60^账户名称|80^单元编号|80^单元名称|80^可用信息|250"), lines, 550,
                      false);
        return false;
    }
    if (!ShowErrorDlg(text, QStringLiteral("账户序号|60|2^账户名称|80^单元编号|80|2^单元名称|80^可用信息|250"), lines, 1,
                      QString(), 550, QStringLiteral("申购指令确认"), false, true, QString(), 0))
        return false;
    CashFlag = PositionFlag = QStringLiteral("0");
    return true;
}

// Checks the ticket and issues it as one instruction. Returns -1 when a check or the dealer stops
// it, otherwise the answer of IssueInstructions.
int TfrmIpoInstr::btnYesClick()
{
    if (!kwtrqryEntrust->Active() || kwtrqryEntrust->IsEmpty() || !CheckBeforeSend())
        return -1;
    kwtrqryEntrust->FullExpand(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out, early returns and exceptions included. Override
    // cursors are stacked in Qt, so a missed restore would leave the wait cursor on.
    struct TRestore {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // Runs after CheckBeforeSend, so it sees the amounts that were cut to whole units.
    const QString failure = CheckIssueLines();
    if (!failure.isEmpty()) {
        ShowMessageBox(failure, QStringLiteral("提示"));
        return -1;
    }
    std::vector<TTreeRowData*> rows;
    for (TTreeRowData* r : UnitRows())
        if (IsChecked(r) && Value(r, "EN_AMOUNT") > 0)
            rows.push_back(r);
    if (rows.empty()) {
        ShowMessageBox(QStringLiteral("申购总量为零，无法下达指令"), QStringLiteral("提示"));
        return -1;
    }
    QString cashFlag = QStringLiteral("0"), positionFlag = QStringLiteral("0");
    // The cash check belongs to company flag 1; for other companies both flags stay 0 and no cash
    // is compared.
    if (GetCompanyFlag() == u"1" && !CheckInstrCash(cashFlag, positionFlag))
        return -1;
    const int op = OperatorNumber();
    IN_DAILYDIRECT head;
    // Sequence numbers are drawn once the checks have passed, so a refused ticket uses none.
    head.l_temp_no = GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
    // The head names a fund and combi just when a single row is sent. With several rows these
    // fields keep their initial values and the stock lines carry the ids.
    if (rows.size() == 1) {
        head.l_fund_id = int(Value(rows.front(), "L_FUND_ID"));
        head.l_basecombi_id = int(Value(rows.front(), "L_COMBI_ID"));
    }
    head.c_entrust_restrict = head.c_target_type = head.c_busin_class = QStringLiteral("1");
    double total = 0;
    for (TTreeRowData* r : rows)
        total += Value(r, "EN_AMOUNT");
    head.en_target_value = total;
    head.c_instruction_type = QStringLiteral("3");
    head.l_begin_date = head.l_end_date = GetServerDateNum();
    MarketTimes(Ipo.Market, head.l_begin_time, head.l_end_time);
    head.c_instruction_level = QStringLiteral("0");
    head.l_direct_operator = head.l_direct_instead_operator = op;
    head.vc_summary = edtSummary->text();
    head.l_settle_speed = 1;
    head.l_bond_count = 0;
    head.c_judge_availablebalance = cashFlag;
    head.c_judge_availableamount = positionFlag;
    head.l_batch_serial_no = GetNextSequenceValue(QStringLiteral("SeqInstrBatchNo"));
    head.l_group_id = -100;
    // A weight of 0, as left by an emptied box, is sent as 1.
    head.c_power_type = QString::number(Ipo.WeightType > 0 ? Ipo.WeightType : 1);
    head.c_nextday_trade = QStringLiteral("0");
    head.c_trade_reason.clear();

    bool bond = false;
    {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(Ipo.InterCode) : nullptr;
        bond = s && GbkDecode(s->AssetClass) == u"3";
    }
    const double price = edtPrice->GetAsFloat();
    std::vector<IN_DAILYSTOCK> stocks;
    for (TTreeRowData* r : rows) {
        // The reference is used within this pass only, since the next emplace_back may move the
        // elements.
        IN_DAILYSTOCK& s = stocks.emplace_back();
        s.vc_inter_code = Ipo.InterCode;
        s.c_entrust_direction = QStringLiteral("C");
        s.l_amount = Value(r, "EN_AMOUNT");
        s.en_balance = Value(r, "EN_BALANCE");
        s.c_price_type = FloatEqual(price, 0) ? QStringLiteral("5") : QStringLiteral("1");
        s.en_price1 = price;
        s.c_invest_type = QStringLiteral("1");
        s.en_interest = 0;
        s.en_instr_target_ratio = 0;
        s.l_settle_speed = 1;
        s.c_market_no = Ipo.Market;
        s.l_fund_id = int(Value(r, "L_FUND_ID"));
        s.l_basecombi_id = int(Value(r, "L_COMBI_ID"));
        // Bonds also carry a yield for the server's date and the entered price, divided by 100, so
        // 4.5 is stored as 0.045.
        if (bond)
            s.en_profit_ratio = CalcBondYield(Ipo.InterCode, GetServerDateNum(), price) / 100;
    }
    OUT_DAILYDIRECT result;
    TIssueOptions options;
    options.ShowConfirm = secConfirm_;
    options.ShowResult = resConfirm_;
    // Keeps the button from starting a second issue while this one is running. It is enabled again
    // on success and on an exception, which is passed on to the caller.
    btnYes->setEnabled(false);
    int answer = -1;
    try {
        answer = IssueInstructions(head, stocks, {}, result, options);
    } catch (...) {
        btnYes->setEnabled(true);
        throw;
    }
    btnYes->setEnabled(true);
    // Answers 0 and 1 clear the ticket through the reset button; with another answer the entries
    // stay for a new try.
    if (answer == 0 || answer == 1)
        btnNo->click();
    return answer;
}

// Empties the ticket for the next security. Apart from FromInstruction, Ipo keeps its values until
// the next code is validated; the closed tree makes btnYesClick return before it uses them.
void TfrmIpoInstr::btnNoClick()
{
    Ipo.FromInstruction = 0;
    BcStockCode1->Clear();
    edtPrice->SetValueText(QStringLiteral("0.00"));
    edtPrice->SetReadOnly(false);
    edtAmount->SetValueText(QString());
    edtBalance->SetValueText(QString());
    CloseData();
    // Dropped together with the rows, so no entry is left without a row in the tree.
    Units.clear();
    BcStockCode1->SetFocus();
}

}  // namespace orders
