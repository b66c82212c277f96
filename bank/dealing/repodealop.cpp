/*
 * Runs the dialog for a pledged repo instruction: Mode 2 reviews an entered deal, Mode 3 only
 * locks the pledged bonds, and otherwise a deal is confirmed. LoadInstruction fills the fields and
 * then the bond list, whose rows carry each bond as one text; the checks and writers read the
 * bonds back from there through Bonds(). In Mode 3 DealAllowed builds SQL text, which
 * ShowRepoDealDialog hands to its caller without running it. Bond faces are in 万元 here but in
 * units of 100 yuan in the pledge tables, and ratios are percentages here but fractions there, so
 * factors of 100 recur wherever the two meet.
 */
#include "bank/dealing/repodealop.h"

#include "bank/frame/dealgrid.h"
#include "bank/dealing/dealmgntqry.h"
#include "bank/frame/dealopkit.h"
#include "bank/instr/instrlinereads.h"
#include "bank/instr/repobondmodifydlg.h"
#include "framework/data/common/refnames.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/middleware/layouts/uenableinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/shared/cashlinkage.h"
#include "instructions/shared/instrenable.h"
#include "instructions/shared/sendcmdimplement.h"
#include "orders/services/risk/uriskinterface.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <map>

namespace bank {

namespace cache = instructions::cache;
using orders::QIN_AMOUNT_NEW;
using orders::QIN_BALANCE_NEW;
using orders::QOUT_AMOUNT_NEW;
using orders::QOUT_BALANCE_NEW;

using namespace dealop;

namespace {
// The shown names of a pledged bond from its keys.
void NameBond(TPledgedBond& b)
{
    // FundId, CombiId, InvestType and InterCode must be set before, since each name is looked up
    // from one of them.
    b.FundName = FundName(QString::number(b.FundId), TNameFallback::Empty);
    b.CombiName = cache::CombiName(b.CombiId);
    b.InvestName = DictionaryName(40351, b.InvestType, TNameFallback::Code);
    b.ReportCode = StockReportCode(b.InterCode);
    b.StockName = StockName(b.InterCode, TNameFallback::Empty);
}

// The pledged-bond editor over the dialog's instruction.
void PrepareBondEditor(TfrmRepoBondModifyDlg& Dlg, const TfrmHGDealOp& D)
{
    Dlg.Mode = 1;
    Dlg.ShowInvestType = Param(40301, "0") == QLatin1String("1");
    // Needs both class 2 in PledgeLockClasses and direction 5, two of the conditions under which
    // LoadPledgedBonds reads the lock table instead of the instruction's bonds.
    Dlg.PledgeLocked = D.PledgeLockClasses.contains(QLatin1Char('2')) && D.Direction == QLatin1String("5");
    Dlg.RepoCode = D.InterCode;
    Dlg.EntrustDir = D.Direction;
    Dlg.SettleSpeed = QString::number(D.SettleSpeed);
    Dlg.HgDays = D.RepoDays;
    Dlg.FundId = QString::number(D.FundId);
    Dlg.CombiId = QString::number(D.CombiId);
    Dlg.DailyInstructionNo = QString::number(D.DailyNo);
    Dlg.DailyModifyIndex = QString::number(D.ModifyIndex);
}
}  // namespace

// "增加" and "修改" open the pledged-bond editor unless a caller puts its own in place.
std::function<void(TfrmHGDealOp*)> TfrmHGDealOp::AddBondsDialog = [](TfrmHGDealOp* D) {
    TfrmRepoBondModifyDlg dlg(D);
    PrepareBondEditor(dlg, *D);
    // Each bond confirmed in the editor goes through AddPledgedBond, so the duplicate and date
    // checks apply before it reaches the list. The editor gets the result back and can tell a
    // refusal from a success.
    dlg.OnConfirmBond = [D](const QString& Bond) { return D->AddPledgedBond(Bond); };
    dlg.exec();
};
std::function<bool(TfrmHGDealOp*, QString&)> TfrmHGDealOp::ChangeBondDialog = [](TfrmHGDealOp* D, QString& Text) {
    TfrmRepoBondModifyDlg dlg(D);
    PrepareBondEditor(dlg, *D);
    QStringList items = Text.split(QLatin1Char('|'));
    // BondToEditText delivers 12 fields; the rest are filled up with empty ones so that the editor
    // receives a record of 17.
    while (items.size() < 17)
        items << QString();
    dlg.EditRecord = items.join(QLatin1Char('|'));
    if (dlg.exec() != mrOk)
        return false;
    // Only ratio, face and dealable amount are taken over, into places 5 to 7, where
    // btnModifyClick reads them. The key fields behind them go back unchanged, and a cancelled
    // editor leaves Text as it was.
    items[5] = QString::number(dlg.edtMortagageRatio->GetAsFloat(), 'f', 2);
    items[6] = QString::number(dlg.edtFaceBalance->GetAsFloat(), 'f', 0);
    items[7] = QString::number(dlg.edtTradeBalance->GetAsFloat(), 'f', 4);
    Text = items.join(QLatin1Char('|'));
    return true;
};

// Gives the repurchase amount in yuan from an amount in 万元, a yearly rate in percent and the days
// on a 365-day year. 1000 at 3.65 for 7 days is 10,000,000 + 7,000 = 10,007,000. With 0 days the
// principal comes back without interest.
double RepoBackBalance(double Amount, double Rate, int Days)
{
    return Amount * 10000 + Amount * 10000 * Rate / 100 * Days / 365;
}

// The first ten fields are the list's columns in their order, the last four the keys that are not
// shown. FromLine reads by the same positions, so both must change together, and no field may
// contain a bar.
QString TPledgedBond::Line() const
{
    return QStringList{FundName,
                       CombiName,
                       InvestName,
                       ReportCode,
                       StockName,
                       QString::number(Ratio, 'f', 2),
                       QString::number(Face, 'f', 0),
                       QString::number(Dealable, 'f', 4),
                       InRating,
                       OutRating,
                       QString::number(FundId),
                       QString::number(CombiId),
                       InterCode,
                       InvestType}
        .join(QLatin1Char('|'));
}

TPledgedBond TPledgedBond::FromLine(const QString& Line)
{
    const QStringList f = Line.split(QLatin1Char('|'));
    // A line that is too short gives empty texts and zeros for the missing fields instead of
    // reading past the end.
    const auto at = [&](int i) { return i < f.size() ? f[i] : QString(); };
    TPledgedBond b;
    b.FundName = at(0);
    b.CombiName = at(1);
    b.InvestName = at(2);
    b.ReportCode = at(3);
    b.StockName = at(4);
    b.Ratio = at(5).toDouble();
    b.Face = at(6).toDouble();
    b.Dealable = at(7).toDouble();
    b.InRating = at(8);
    b.OutRating = at(9);
    b.FundId = at(10).toInt();
    b.CombiId = at(11).toInt();
    b.InterCode = at(12);
    b.InvestType = at(13);
    return b;
}

// Identifies a pledged bond by fund, combination, inter code and investment type.
// CheckInstructionBonds builds its map keys in this same order, and a change here would make every
// lookup there miss.
QString TPledgedBond::Key() const
{
    return QStringList{QString::number(FundId), QString::number(CombiId), InterCode, InvestType}.join(QLatin1Char('|'));
}

// Six empty fields put the sums under columns 6 and 7 of the bond list. Faces of 300 and 200 with
// dealable amounts of 270 and 190 give "||||||500|460.0000".
QString PledgedSumLine(const QList<TPledgedBond>& Bonds)
{
    double face = 0, dealable = 0;
    for (const TPledgedBond& b : Bonds) {
        face += b.Face;
        dealable += b.Dealable;
    }
    return QStringLiteral("||||||") + QString::number(face, 'f', 0) + QLatin1Char('|') + QString::number(dealable, 'f', 4);
}

namespace {
// What the shared base dialog is told about this kind of deal, among it the captions of the two
// dates and the rate and the message for a confirmed amount of zero.
const TDealOpKind kRepoDeal{QStringLiteral("2"),
                            "首次交割日",
                            "到期交割日",
                            "回购利率",
                            "当前债券回购指令交易确认的成交金额为0！",
                            "2",
                            "9",
                            false,
                            false};
}  // namespace

// The controls have to exist before the pickers are filled and InitMode runs. Lock mode then
// renames the deal button and the window, because the button builds locks there instead of
// confirming a deal.
TfrmHGDealOp::TfrmHGDealOp(QWidget* Parent, const QString& Mode_) : TDealOpBase(Parent, Mode_, kRepoDeal)
{
    setupUi();
    FillRivalPicker(fmHGTradeRival);
    fmFirstSettleType->RefreshItems();
    fmSecondSettleType->RefreshItems();
    // Kept as a member because the bond editor, LoadPledgedBonds and CheckAvailability all test it
    // for class 2.
    PledgeLockClasses = Param(60588, "");
    InitMode();
    if (Mode == QLatin1String("3")) {
        btnDeal->setText(QStringLiteral("锁定"));
        SetCaption(QStringLiteral("质押式回购质押券锁定"));
    }
}

// Creates the fields in the order they appear, then the bond list with its sum row, the bond
// buttons and the deal buttons. Values are filled in later by LoadInstruction.
void TfrmHGDealOp::setupUi()
{
    QVBoxLayout* col = BeginLayout("frmHGDealOp", QStringLiteral("确认质押式回购买卖"),
                                   Mode == QLatin1String("3") ? QStringLiteral("质押回购质押券锁定的详细信息")
                                                              : QStringLiteral("确认质押式回购买卖"));
    TFieldGrid fields(AddGrid(col), Client());
    const auto place = [&fields](const char* Caption, QWidget* W, const char* Unit = nullptr) {
        fields.Place(QString::fromUtf8(Caption), W, Unit);
    };
    const auto text = [&](const char* Name, const char* Caption) { return TextField(fields, Name, Caption); };
    PlaceInstructionEdits(fields,
                          {"edtHgInstrNo", "edtHgFundName", "edtHgCombiName", "edtHgCode", "edtHgName", "edtHgEntrustDir",
                           "edtHgDirectOperator", "edtHgExecuteStatus", "edtHGRemark"},
                          "回购代码", "回购名称");
    edtHgDealNo = text("edtHgDealNo", "成交编号");
    edtHgDealNo->SetMaxLength(64);
    edtHgDealNo->AllowEmpty = false;
    edtHgRatio = Edit(Client(), "edtHgRatio", TKwEditKind::keNumeric, 4);
    place("回购利率", edtHgRatio, "％");
    edtHgTradeBalance = Edit(Client(), "edtHgTradeBalance", TKwEditKind::keNumeric, 4);
    edtHgTradeBalance->CommaUsed = true;
    place("成交金额", edtHgTradeBalance, "万元");
    // Never placed in the grid: it carries the total pledged face, which SumPledgedBonds writes.
    edtHgFaceBalance = Edit(Client(), "edtHgFaceBalance", TKwEditKind::keString);
    edtHgFaceBalance->hide();
    edtHgBackBalance = Edit(Client(), "edtHgBackBalance", TKwEditKind::keNumeric, 2);
    edtHgBackBalance->CommaUsed = true;
    place("到期清算额", edtHgBackBalance, "元");
    edtHgLiquidateSpeed = PlaceSpeedAndDates(fields, "edtHgLiquidateSpeed");
    edtHGHandlingCharge = Edit(Client(), "edtHGHandlingCharge", TKwEditKind::keNumeric, 2);
    place("交易手续费", edtHGHandlingCharge, "元");
    edtHGServiceCharge = Edit(Client(), "edtHGServiceCharge", TKwEditKind::keNumeric, 2);
    place("结算服务费", edtHGServiceCharge, "元");
    edtAgencyFee = Edit(Client(), "edtAgencyFee", TKwEditKind::keNumeric, 2);
    place("结算代理费:", edtAgencyFee, "元");
    edtHGAvailableBalance = PlaceAvailable(fields, "edtHGAvailableBalance");
    fmHGTradeRival = new TBaseControl(Client());
    fmHGTradeRival->setObjectName(QStringLiteral("fmHGTradeRival"));
    place("交易对手", fmHGTradeRival);
    fmFirstSettleType = new TBcDictionary(Client());
    fmFirstSettleType->setObjectName(QStringLiteral("fmFirstSettleType"));
    fmSecondSettleType = new TBcDictionary(Client());
    fmSecondSettleType->setObjectName(QStringLiteral("fmSecondSettleType"));
    // Both settlement pickers read the same dictionary, and its number must be set before the
    // constructor calls RefreshItems.
    for (TBcDictionary* d : {fmFirstSettleType, fmSecondSettleType})
        d->DictionaryNo = QStringLiteral("40334");
    place("首次结算方式", fmFirstSettleType);
    place("到期结算方式", fmSecondSettleType);
    edtDealRemark = text("edtDealRemark", "备注");
    edtDealRemark->SetMaxLength(255);

    const QStringList headers{QStringLiteral("账户"),           QStringLiteral("组合"),
                              QStringLiteral("投资类型"),       QStringLiteral("代码"),
                              QStringLiteral("名称"),           QStringLiteral("抵押比例(%)"),
                              QStringLiteral("券面总额(万元)"), QStringLiteral("可成交金额(万元)"),
                              QStringLiteral("内部评级"),       QStringLiteral("外部评级")};
    const int widths[] = {80, 90, 70, 65, 130, 80, 120, 120, 80, 80};
    const auto list = [&](const char* Name) {
        auto* t = new QTreeWidget(Client());
        t->setObjectName(QLatin1String(Name));
        t->setRootIsDecorated(false);
        t->setColumnCount(10);
        t->setHeaderLabels(headers);
        for (int i = 0; i < 10; ++i)
            t->setColumnWidth(i, widths[i]);
        return t;
    };
    lstHgBond = list("lstHgBond");
    // A second list with the same columns and widths serves as the sum row, so the totals stand
    // under the columns they add up. Its header is hidden, as the list above already shows it.
    lsbMortagageRepoSum = list("lsbMortagageRepoSum");
    lsbMortagageRepoSum->setHeaderHidden(true);
    lsbMortagageRepoSum->setMaximumHeight(28);
    col->addWidget(lstHgBond, 1);
    col->addWidget(lsbMortagageRepoSum);
    pnlBondOp = new QWidget(Client());
    pnlBondOp->setObjectName(QStringLiteral("pnlBondOp"));
    auto* bondRow = new QHBoxLayout(pnlBondOp);
    bondRow->setContentsMargins(0, 0, 0, 0);
    btnAdd = AddButton(pnlBondOp, bondRow, "btnAdd", "增加");
    btnModify = AddButton(pnlBondOp, bondRow, "btnModify", "修改");
    btnRemove = AddButton(pnlBondOp, bondRow, "btnRemove", "删除");
    bondRow->addStretch();
    col->addWidget(pnlBondOp);
    AddDealButtons(col);
    BindInputs({edtHgDealNo, edtHgRatio, edtHgTradeBalance, edtHgBackBalance, edtHgLiquidateSpeed, edtHGHandlingCharge,
                edtHGAvailableBalance});

    // Leaving the amount checks it against the limit and renews the back balance and fees. Leaving
    // the back balance compares it with the computed one.
    edtHgTradeBalance->OnValidate = [this](QObject*, bool& Valid) { Valid = edtHgTradeBalanceValidate(); };
    edtHgBackBalance->OnValidate = [this](QObject*, bool& Valid) { Valid = edtHgBackBalanceValidate(); };
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { btnModifyClick(); });
}

// Fills the dialog from the instruction or, in review, from the entered deal. Returns false when
// the instruction cannot be opened, before any field is written. The steps build on one another:
// the bonds need the deal number, the fees need the amount and the bond list.
bool TfrmHGDealOp::LoadInstruction(int Date, const QString& DealNo, const QString& ReviewSerial, int Daily, int Modify,
                                   int Combi, bool FromHistory)
{
    History = FromHistory;
    const bool review = Mode == QLatin1String("2");
    TKwDataSet q;
    // The settlement types exist on both the instruction line and the deal, so the deal's get
    // aliases of their own; without them the reads by name further down could not tell the two
    // apart.
    if (!OpenInstruction(q, InstructionSql(Date, Daily, Modify,
                                           QStringLiteral(", b.c_first_settle_type, b.c_second_settle_type, "
                                                          "a.c_purpose_type"),
                                           QStringLiteral(", d.c_first_settle_type d_first_type, d.c_second_settle_type "
                                                          "d_second_type, d.en_fee_js2, d.en_fee_jsdl"),
                                           QStringLiteral("'2','K'"),
                                           QStringLiteral(" and b.l_basecombi_id = ") + QString::number(Combi), QString(),
                                           ReviewSerial, DealNo)))
        return false;
    const auto s = [&](const char* F) { return q.FieldByName(QLatin1String(F)).AsString().trimmed(); };
    const auto n = [&](const char* F) { return q.FieldByName(QLatin1String(F)).AsFloat(); };
    PurposeType = s("c_purpose_type");
    // Set this early because in review LoadPledgedBonds takes the deal number from this field.
    edtHgDealNo->setText(DealNo);
    const double amount = ReadInstruction(q, Date, Daily, Modify);
    // A review shows the fees and the rate stored with the deal. RateLimit is replaced before the
    // rate field is filled from it below.
    if (review) {
        edtHGServiceCharge->setText(GroupedNumber(n("en_fee_js2"), 2));
        edtAgencyFee->setText(GroupedNumber(n("en_fee_jsdl"), 2));
        RateLimit = n("en_rate");
    }
    edtHgTradeBalance->setText(GroupedNumber(amount, 4));
    ShowInstruction(q);
    edtHgRatio->setText(QString::asprintf("%.4f", RateLimit));
    LoadPledgedBonds();
    const QDate first = IntDate(s("l_first_settle_date").toInt()), second = IntDate(s("l_second_settle_date").toInt());
    // In review the back balance is the stored one, otherwise it is computed from amount, rate and
    // the days between the settlements. If either date is invalid the days are 0 and only the
    // principal is shown. ComputedBackBalance keeps the figure for the later check of the typed
    // value.
    if (review) {
        ComputedBackBalance = n("en_second_clear_balance");
    } else {
        const int days = first.isValid() && second.isValid() ? int(first.daysTo(second)) : 0;
        ComputedBackBalance = RepoBackBalance(amount, RateLimit, days);
    }
    edtHgBackBalance->setText(GroupedNumber(ComputedBackBalance, 2));
    edtHgLiquidateSpeed->setText(QString::number(SettleSpeed));
    if (!History)
        LiquidateSpeedValidate();
    dtpFirstSettleDate->setDate(first);
    dtpSecondSettleDate->setDate(second);
    fmHGTradeRival->SetValue(review ? s("d_rival") : s("l_trade_rival_no"));
    // The instruction's own settlement types are kept in both cases, even when the pickers show
    // those of the reviewed deal.
    InstrFirstSettleType = s("c_first_settle_type");
    InstrSecondSettleType = s("c_second_settle_type");
    fmFirstSettleType->SetValue(review ? s("d_first_type") : InstrFirstSettleType);
    fmSecondSettleType->SetValue(review ? s("d_second_type") : InstrSecondSettleType);
    // The zeros come first and stand when nothing is calculated, as for a finished or historical
    // instruction. RefreshFees depends on the number of rows in the bond list, so it has to follow
    // LoadPledgedBonds.
    if (!review) {
        edtHGHandlingCharge->setText(QStringLiteral("0.00"));
        edtHGServiceCharge->setText(QStringLiteral("0.00"));
        edtAgencyFee->setText(QStringLiteral("0.00"));
        if (!Done && !History)
            RefreshFees();
    }
    // For a historical instruction the available cash is not queried; the field shows zero.
    if (History)
        edtHGAvailableBalance->setText(QStringLiteral("0.0000"));
    else
        RefreshAvailableCash(QStringLiteral("0"), QStringLiteral("0"));
    FinishLoad();
    return true;
}

// Adds this dialog's own controls to what the base locks: the bond list, the three pickers and the
// bond buttons. EnableEditable and ShownInOwnMode open parts of this again, so they have to run
// after it.
void TfrmHGDealOp::SetReadOnly()
{
    TDealOpBase::SetReadOnly();
    lstHgBond->setEnabled(false);
    for (TBaseControl* c : std::initializer_list<TBaseControl*>{fmHGTradeRival, fmFirstSettleType, fmSecondSettleType})
        c->SetReadOnly(true);
    pnlBondOp->hide();
}

// Names the edit fields belonging to an element digit: 4 the two amounts, 7 the three fees. The
// rival, settlement types and bonds are not edit fields, and EnableEditable handles their digits
// 5, 6 and 8.
QList<TCustomKwEdit*> TfrmHGDealOp::ElementInputs(char Digit) const
{
    if (Digit == '4')
        return {edtHgTradeBalance, edtHgBackBalance};
    if (Digit == '7')
        return {edtHGHandlingCharge, edtHGServiceCharge, edtAgencyFee};
    return {};
}

void TfrmHGDealOp::EnableEditable()
{
    TDealOpBase::EnableEditable();
    // The pledged face follows the amount's element; it stays editable when the dialog is not.
    if (ElementListed('4'))
        edtHgFaceBalance->SetReadOnly(false);
    if (ElementListed('5'))
        fmHGTradeRival->SetReadOnly(false);
    if (ElementListed('6')) {
        fmFirstSettleType->SetReadOnly(false);
        fmSecondSettleType->SetReadOnly(false);
    }
    // List and buttons are opened together, since SetReadOnly closes both; "修改" and "删除" work on
    // the list's current row.
    if (ElementListed('8')) {
        lstHgBond->setEnabled(true);
        pnlBondOp->show();
    }
}

// Chooses where the bonds come from. A review reads those entered with the deal. Lock mode reads
// the active locks or, without any, the instruction's bonds. Otherwise the locks are used when the
// instruction is locked, class 2 is set, the direction is 5 and it is not historical, and in the
// remaining cases the instruction's bonds. Each select returns the same seven columns in the same
// order, because the rows are read by position.
void TfrmHGDealOp::LoadPledgedBonds()
{
    QString sql;
    // Every statement below names the instruction line as :no and :modify.
    TSqlBinds values{{QStringLiteral("no"), DailyNo}, {QStringLiteral("modify"), ModifyIndex}};
    const QString ratings = QStringLiteral(", c.c_inner_rating, c.c_outer_rating");
    // Besides returning the statement it may append a bind to values, so it has to be called
    // before values is handed to SetBoundSql, and once only. The units are converted in the
    // select: 50000 at a ratio of 0.9 gives a face of 500 and a dealable amount of 450.
    const auto instructionBonds = [&] {
        const QString t = History ? QStringLiteral("thisinstructionhgmortagage") : QStringLiteral("tinstructionhgmortagage");
        QString s = QStringLiteral("select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, "
                                   "a.en_ratio * 100 en_ratio, a.l_mortagage_amount / 100 en_face_balance, "
                                   "a.l_mortagage_amount * a.en_ratio / 100 en_trade_balance from ") +
                    t + QStringLiteral(" a where a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify");
        // Instructions of type 3 list only the bonds of the dialog's own combination.
        if (InstructionType == QLatin1String("3")) {
            s += QStringLiteral(" and a.l_basecombi_id = :combi");
            values.append({QStringLiteral("combi"), CombiId});
        }
        return s;
    };
    // The marker %1 takes the quantity expression and occurs twice, so that face and dealable
    // amount always rest on the same quantity.
    const QString locks = QStringLiteral(
        "select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, a.en_ratio * 100 en_ratio, "
        "%1 / 100 en_face_balance, %1 * a.en_ratio / 100 en_trade_balance from tentrusthgmortagage a "
        "where a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify and a.c_status = '1'");
    FromLockTable = false;
    if (Mode == QLatin1String("2")) {
        sql = QStringLiteral("select a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, a.en_ratio * 100 "
                             "en_ratio, a.l_mortagage_amount / 100 en_face_balance, a.l_mortagage_amount * a.en_ratio / "
                             "100 en_trade_balance from tcheckdealhgmortagage a where a.vc_deal_no = :deal and a.l_date = "
                             ":day");
        // Replaces the binds instead of adding to them: this statement looks up the deal by number
        // and day and knows no :no or :modify.
        values = {{QStringLiteral("deal"), edtHgDealNo->text().trimmed()}, {QStringLiteral("day"), InstrDate}};
        if (SerialNo > 0) {
            sql += QStringLiteral(" and a.l_serial_no = :serial");
            values.append({QStringLiteral("serial"), SerialNo});
        }
    } else if (Mode == QLatin1String("3")) {
        // The list shows what is locked and not yet dealt; a new lock adds the dealt amount back.
        sql = locks.arg(QStringLiteral("(a.l_mortagage_amount - a.l_deal_mortagage_amount)"));
        // The count is tested as text: only a count of zero begins with 0, while 10 begins with 1.
        // FromLockTable later tells btnRemoveClick that a listed bond may be a lock already used
        // by deals.
        FromLockTable = !SqlValue(QStringLiteral("select count(*) from tentrusthgmortagage where l_daily_instruction_no = "
                                                 ":no and l_index_daily_modify = :modify and c_status = '1'"),
                                  {{QStringLiteral("no"), DailyNo}, {QStringLiteral("modify"), ModifyIndex}})
                             .toString()
                             .startsWith(QLatin1Char('0'));
        if (!FromLockTable)
            sql = instructionBonds();
    } else if (LockFlag == QLatin1String("1") && PledgeLockClasses.contains(QLatin1Char('2')) && !History &&
               Direction == QLatin1String("5")) {
        // Here too only the part not yet dealt is listed, and only locks made for the
        // instruction's own date.
        sql = locks.arg(QStringLiteral("(a.l_mortagage_amount - a.l_deal_mortagage_amount)")) +
              QStringLiteral(" and a.l_date = :day");
        values.append({QStringLiteral("day"), InstrDate});
    } else {
        sql = instructionBonds();
    }
    Q_UNUSED(ratings);
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetQueryHis(History);
    SetBoundSql(q, sql + QStringLiteral(" order by a.l_fund_id, a.l_basecombi_id, a.vc_inter_code"), values);
    q.Open();
    QList<TPledgedBond> bonds;
    std::map<QString, double> dealt;
    // Needed for the instruction's bonds only. The lock statement already subtracts what was
    // dealt, so doing it here as well would count it twice.
    if (Mode == QLatin1String("3") && !FromLockTable) {
        // Listed as what is left of the instruction's bonds after its deals.
        TKwDataSet d;
        d.SetSyncReq(true);
        SetBoundSql(d,
                    QStringLiteral("select vc_inter_code, l_basecombi_id, c_invest_type, nvl(l_deal_mortagage_amount, 0) "
                                   "from tinstructionhgmortagage where l_daily_instruction_no = :no and "
                                   "l_index_daily_modify = :modify"),
                    {{QStringLiteral("no"), DailyNo}, {QStringLiteral("modify"), ModifyIndex}});
        d.Open();
        // The key is inter code, combination and investment type, trimmed and joined by bars; the
        // lookup in the loop below must build it in the same order.
        for (int r = 0; r < d.RecordCount(); ++r)
            dealt[d.TextAt(r, 0).trimmed() + QLatin1Char('|') + d.TextAt(r, 1).trimmed() + QLatin1Char('|') +
                  d.TextAt(r, 2).trimmed()] = d.TextAt(r, 3).toDouble();
    }
    for (int r = 0; r < q.RecordCount(); ++r) {
        TPledgedBond b;
        b.FundId = q.TextAt(r, 0).trimmed().toInt();
        b.CombiId = q.TextAt(r, 1).trimmed().toInt();
        b.InvestType = q.TextAt(r, 2).trimmed();
        b.InterCode = q.TextAt(r, 3).trimmed();
        b.Ratio = q.TextAt(r, 4).toDouble();
        b.Face = q.TextAt(r, 5).toDouble();
        b.Dealable = q.TextAt(r, 6).toDouble();
        const auto left = dealt.find(b.InterCode + QLatin1Char('|') + QString::number(b.CombiId) + QLatin1Char('|') +
                                     b.InvestType);
        if (left != dealt.end()) {
            // The dealt amount is in units of 100 yuan. A face of 500 with 20000 dealt leaves 500
            // - 200 = 300, and at a ratio of 90 a dealable amount of 270. Bonds dealt beyond their
            // face stay at 0 instead of turning negative.
            b.Face = std::max(0.0, b.Face - left->second / 100);
            b.Dealable = b.Face * b.Ratio / 100;
        }
        NameBond(b);
        bonds << b;
    }
    SetBonds(bonds);
}

// Reads the bonds from the text stored with each row, not from the shown cells. The result is a
// copy in list order, so callers that change it must pass it to SetBonds to have an effect.
QList<TPledgedBond> TfrmHGDealOp::Bonds() const
{
    QList<TPledgedBond> out;
    for (int i = 0; i < lstHgBond->topLevelItemCount(); ++i)
        out << TPledgedBond::FromLine(lstHgBond->topLevelItem(i)->data(0, Qt::UserRole).toString());
    return out;
}

// Rebuilds the whole list and its sum. The clear deletes the old rows, so a pointer to a row must
// not be used after this call.
void TfrmHGDealOp::SetBonds(const QList<TPledgedBond>& Bonds)
{
    lstHgBond->clear();
    for (const TPledgedBond& b : Bonds) {
        const QString line = b.Line();
        // The ten shown fields become the cells, while the full line with the keys is kept in the
        // first cell's user data, where Bonds() looks for it.
        auto* item = new QTreeWidgetItem(lstHgBond, line.split(QLatin1Char('|')).mid(0, 10));
        item->setData(0, Qt::UserRole, line);
        // Columns 5 to 7 hold ratio, face and dealable amount and are aligned as numbers.
        for (int c = 5; c <= 7; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    SumPledgedBonds();
}

// Writes the totals anew from the current rows. The sum row exists even for an empty list, with
// zeros, and CheckDealBonds reads the dealable total from its user data.
void TfrmHGDealOp::SumPledgedBonds()
{
    const QList<TPledgedBond> bonds = Bonds();
    const QString sum = PledgedSumLine(bonds);
    lsbMortagageRepoSum->clear();
    auto* item = new QTreeWidgetItem(lsbMortagageRepoSum, sum.split(QLatin1Char('|')));
    item->setData(0, Qt::UserRole, sum);
    // The hidden face field follows the list in Mode 1 only; an empty list sets it to zero in
    // every mode. Field 6 is the face total in the layout of PledgedSumLine.
    if (Mode == QLatin1String("1") && !bonds.isEmpty()) {
        const QStringList f = sum.split(QLatin1Char('|'));
        edtHgFaceBalance->setText(QString::asprintf("%.4f", f[6].toDouble()));
    } else if (bonds.isEmpty()) {
        edtHgFaceBalance->setText(QStringLiteral("0.0000"));
    }
}

// Takes nine fields: fund, combination, investment type, inter code, ratio, face, dealable amount
// and the inner and outer rating. Returns false for a shorter text, a duplicate or a bond whose
// dates do not fit, and the list is then unchanged.
bool TfrmHGDealOp::AddPledgedBond(const QString& Fields)
{
    const QStringList f = Fields.split(QLatin1Char('|'));
    if (f.size() < 9)
        return false;
    TPledgedBond b;
    b.FundId = f[0].toInt();
    b.CombiId = f[1].toInt();
    b.InvestType = f[2].trimmed();
    b.InterCode = f[3].trimmed();
    b.Ratio = f[4].toDouble();
    b.Face = f[5].toDouble();
    b.Dealable = f[6].toDouble();
    b.InRating = f[7];
    b.OutRating = f[8];
    QList<TPledgedBond> all = Bonds();
    // The same bond may appear again under another fund, combination or investment type, but not
    // with all four keys equal.
    for (const TPledgedBond& o : all)
        if (o.Key() == b.Key()) {
            ShowMessageBox(QStringLiteral("当前选择的抵押券已经存在！"));
            return false;
        }
    TKwDataSet p;
    p.SetSyncReq(true);
    SetBoundSql(p,
                QStringLiteral("select nvl(l_end_date, 0), nvl(l_market_date, 0), nvl(l_trade_deadline, 0) from "
                               "tbondproperty where vc_inter_code = :code"),
                {{QStringLiteral("code"), b.InterCode}});
    p.Open();
    // A bond without a property record cannot be checked for its dates, so the dealer decides
    // whether to go on.
    if (p.IsEmpty()) {
        if (!ShowYesNoBox(1, QStringLiteral("提示：当前选择的债券的债券属性没有维护。\r\n\r\n      是否继续当前操作？")))
            return false;
    } else {
        // The trade deadline, when there is one, takes the place of the end date. Zero in both
        // means that no date is known, and the maturity test below is skipped.
        const int end = p.Fields(2).AsInteger() > 0 ? int(p.Fields(2).AsInteger()) : int(p.Fields(0).AsInteger());
        const int second = DateInt(dtpSecondSettleDate->date());
        // The bond must outlast the repo, and the same day is already too late: an end of 20250310
        // is refused for a second settlement on 20250310 and accepted for one on 20250309.
        if (end > 0 && second >= end) {
            ShowMessageBox(QStringLiteral("提示：不允许使用当前所选择的债券进行抵押。\r\n\r\n      债券到期日期（") +
                           QString::number(end) + QStringLiteral("）小于等于指令的到期交割日（") + QString::number(second) +
                           QStringLiteral("）。"));
            return false;
        }
        // The listing date is compared with the business date of the bond's own fund, which need
        // not be the fund of the instruction. A bond listed on that very day passes.
        const int listing = int(p.Fields(1).AsInteger()), business = GetFundBusinessDate(b.FundId);
        if (listing > 0 && business < listing) {
            ShowMessageBox(QStringLiteral("提示：不允许使用当前所选择的债券进行抵押。\r\n\r\n      债券上市日期（") +
                           QString::number(listing) + QStringLiteral("）大于") + GetAccountCaption() +
                           QStringLiteral("的业务日期（") + QString::number(business) + QStringLiteral("）。"));
            return false;
        }
    }
    NameBond(b);
    all << b;
    SetBonds(all);
    return true;
}

void TfrmHGDealOp::btnAddClick()
{
    if (AddBondsDialog)
        AddBondsDialog(this);
    // Runs whether or not a bond was added, since the editor may have added several or none and
    // the fee call depends on the row count.
    RefreshFees();
}

// The bond dialog's text of a line: five empty fields, ratio, face, dealable amount, fund,
// combination, inter code and investment type.
QString TfrmHGDealOp::BondToEditText(const TPledgedBond& Bond)
{
    // Unlike Line() it leaves out the names and ratings, so the keys stand at 8 to 11 here and not
    // at 10 to 13. FromLine cannot read this text.
    return QStringList{QString(),
                       QString(),
                       QString(),
                       QString(),
                       QString(),
                       QString::number(Bond.Ratio, 'f', 2),
                       QString::number(Bond.Face, 'f', 0),
                       QString::number(Bond.Dealable, 'f', 4),
                       QString::number(Bond.FundId),
                       QString::number(Bond.CombiId),
                       Bond.InterCode,
                       Bond.InvestType}
        .join(QLatin1Char('|'));
}

// Changes ratio, face and dealable amount of the selected bond. The names, ratings and keys stay
// as they were, so no new duplicate can arise and the date checks of AddPledgedBond are not needed
// again.
void TfrmHGDealOp::btnModifyClick()
{
    QTreeWidgetItem* item = lstHgBond->currentItem();
    if (!item || !ChangeBondDialog)
        return;
    TPledgedBond b = TPledgedBond::FromLine(item->data(0, Qt::UserRole).toString());
    QString text = BondToEditText(b);
    // The guard renews the fees at each later return, the cancelled dialog included.
    const auto fees = qScopeGuard([this] { RefreshFees(); });
    if (!ChangeBondDialog(this, text))
        return;
    const QStringList f = text.split(QLatin1Char('|'));
    if (f.size() >= 8) {
        b.Ratio = f[5].toDouble();
        b.Face = f[6].toDouble();
        b.Dealable = f[7].toDouble();
    }
    QList<TPledgedBond> all = Bonds();
    // The row's index is taken before SetBonds, which deletes the row that item points to. For the
    // same reason a replacement for ChangeBondDialog must not rebuild the list itself.
    all[lstHgBond->indexOfTopLevelItem(item)] = b;
    SetBonds(all);
}

// Removes the selected bond after a question. Nothing is written to the database here, only the
// list changes.
void TfrmHGDealOp::btnRemoveClick()
{
    QTreeWidgetItem* item = lstHgBond->currentItem();
    if (!item)
        return;
    const TPledgedBond b = TPledgedBond::FromLine(item->data(0, Qt::UserRole).toString());
    const auto fees = qScopeGuard([this] { RefreshFees(); });
    // Only bonds read from the lock table can have deals against their lock. The amount is read
    // afresh, as a deal may have been made since the list was loaded.
    if (FromLockTable) {
        const QVariant dealt = SqlValue(
            QStringLiteral(
                "select l_deal_mortagage_amount from tentrusthgmortagage where l_daily_instruction_no = :no "
                "and l_index_daily_modify = :modify and c_status = '1' and l_basecombi_id = :combi and vc_inter_code = "
                ":code and c_invest_type = :invest"),
            {{QStringLiteral("no"), DailyNo},
             {QStringLiteral("modify"), ModifyIndex},
             {QStringLiteral("combi"), b.CombiId},
             {QStringLiteral("code"), b.InterCode},
             {QStringLiteral("invest"), b.InvestType}});
        // No matching lock row, as for a bond added by hand, counts as nothing dealt and does not
        // stand in the way.
        if (dealt.toDouble() != 0) {
            ShowMessageBox(QStringLiteral("当前锁定质押券已有成交，不能被删除！"));
            return;
        }
    }
    if (!ShowYesNoBox(1, QStringLiteral("确定要删除选择的抵押债券吗?")))
        return;
    QList<TPledgedBond> all = Bonds();
    all.removeAt(lstHgBond->indexOfTopLevelItem(item));
    SetBonds(all);
}

// Recalculates the handling and settlement service fee from the current amount and overwrites what
// the fields show, typed values included. The agency fee is left alone.
void TfrmHGDealOp::RefreshFees()
{
    TDealFees fees;
    // The amount in 万元 becomes units of 100 yuan: 500 is 5,000,000 yuan and so 50,000 units. The
    // flag is 1 for at most one pledged bond and 0 for several, so the row count can affect the
    // fees.
    CalcDealFees(FundId, AssetId, InterCode, EditNumber(edtHgTradeBalance) * 10000 / 100, 100,
                 lstHgBond->topLevelItemCount() <= 1 ? QStringLiteral("1") : QStringLiteral("0"), Direction, fees);
    edtHGHandlingCharge->setText(GroupedNumber(fees.Handling, 2));
    edtHGServiceCharge->setText(GroupedNumber(fees.SettleService, 2));
}

// Renews both the remembered figure and the field, so a back balance typed earlier is replaced.
// The days come from the dates shown in the dialog.
void TfrmHGDealOp::CalcBackBalance()
{
    ComputedBackBalance = RepoBackBalance(EditNumber(edtHgTradeBalance), EditNumber(edtHgRatio), ShownDays());
    edtHgBackBalance->setText(GroupedNumber(ComputedBackBalance, 2));
}

// Compares the typed back balance with the last computed one. ComputedBackBalance must therefore
// be kept up to date by LoadInstruction and CalcBackBalance, or a correct value would be measured
// against an old one.
bool TfrmHGDealOp::edtHgBackBalanceValidate()
{
    return MaturityAmountAccepted(QStringLiteral("成交金额"), EditNumber(edtHgTradeBalance), ComputedBackBalance,
                                  EditNumber(edtHgBackBalance));
}

// Checks the amount together with what is already dealt against the instruction's tolerance limit,
// then renews the values derived from it. A refused amount leaves the back balance and fees
// untouched. In review nothing is checked or recalculated.
bool TfrmHGDealOp::edtHgTradeBalanceValidate()
{
    if (Mode == QLatin1String("2"))
        return true;
    const double amount = EditNumber(edtHgTradeBalance);
    const double limit = instructions::GetToleranceLimit(QStringLiteral("2"), InstrBalance).toDouble();
    const QString control = Param(10501, "1");
    // The total counts, not this deal alone: with 600 dealt and a limit of 1000, an entry of 500
    // makes 1100 and is over. An amount of zero is not tested here.
    if (amount > 0 && FloatGreater(amount + DealtBalance, limit)) {
        // Control 3 refuses an amount over the limit, 2 asks the dealer, and any other value lets
        // it pass without a word.
        if (control == QLatin1String("3")) {
            ShowMessageBox(QStringLiteral("成交金额不能超出指令容忍限额(") + QString::number(limit) +
                           QStringLiteral("万元)"));
            return false;
        }
        if (control == QLatin1String("2") &&
            !ShowYesNoBox(1, QStringLiteral("成交金额将超出指令容忍限额(") + QString::number(limit) +
                                 QStringLiteral("万元),是否继续?")))
            return false;
    }
    CalcBackBalance();
    RefreshFees();
    return true;
}

// Checks that direction 5 has enough of each pledged bond and direction 6 enough cash, then
// compares the bonds with the instruction's. The cash is read anew first, since AvailableCash may
// be out of date by the time the deal is made.
bool TfrmHGDealOp::CheckAvailability()
{
    RefreshAvailableCash(QStringLiteral("0"), QStringLiteral("0"));
    const double amount = EditNumber(edtHgTradeBalance);
    if (Direction == QLatin1String("5")) {
        // For a locked instruction of a locking class the bonds are not tested again here.
        if (!(LockFlag == QLatin1String("1") && PledgeLockClasses.contains(QLatin1Char('2')))) {
            const auto config = FindBusinessDealConfig(InterCode, Direction, QString::number(SettleSpeed));
            for (const TPledgedBond& b : Bonds()) {
                QIN_AMOUNT_NEW in;
                in.c_entrust_direction = QStringLiteral("5");
                in.l_instruction_no = 0;
                in.l_daily_instruction_no = DailyNo;
                in.l_basecombi_id = b.CombiId;
                in.vc_inter_code = b.InterCode;
                in.vc_stockholder_id = QStringLiteral("HOLDER5");
                in.vc_seat_no = QStringLiteral("SEAT5");
                in.c_invest_type = b.InvestType;
                in.c_amount_type = QStringLiteral("0");
                std::unique_ptr<QOUT_AMOUNT_NEW> out;
                instructions::QueryEntrustEnableAmount(in, out, BusinClass, SettleSpeed, RepoDays);
                // Without a config, or with Flag2 at 0, the T+0 quantity counts, otherwise the T+n
                // one. BuildLockStatements chooses by the same rule, and the two should stay
                // alike.
                const bool t0 = !config || config->Flag2 == QLatin1String("0");
                // Converts bonds of 100 yuan to 万元: 50000 * 100 / 10000 = 500. If the query
                // returns no result the available quantity is 0, so a bond with a positive face is
                // refused.
                const double available = out ? (t0 ? out->l_t0_amount : out->l_tn_amount) * 100 / 10000 : 0;
                if (FloatGreater(b.Face, available)) {
                    ShowMessageBox(QStringLiteral("质押券(") + b.StockName + QStringLiteral(")数量不能大于可用数量(") +
                                   GroupedNumber(available, 4) + QStringLiteral(" 万元)"));
                    return false;
                }
            }
        }
    } else if (Direction == QLatin1String("6")) {
        // Tested only when the cash is not locked by the instruction: LockFlag 1 together with
        // class 2 in parameter 60405 skips the check.
        if (!(LockFlag == QLatin1String("1") && Param(60405, "").contains(QLatin1Char('2'))) &&
            FloatGreater(amount, AvailableCash)) {
            bool enough = false;
            // Before the time set in parameter 60031, and only if 60030 allows it, the cash is
            // queried a second time with another first argument. The new figure replaces
            // AvailableCash, so the question below quotes it.
            if (Param(60030, "0") == QLatin1String("1") && GetServerTime() < Param(60031, "140000").toInt()) {
                RefreshAvailableCash(QStringLiteral("1"), QStringLiteral("0"));
                enough = !FloatGreater(amount, AvailableCash);
            }
            // A shortage of cash does not block the deal as a shortage of bonds does; the dealer
            // may go on.
            if (!enough && !ShowYesNoBox(1, QStringLiteral("成交金额大于可用金额(") + GroupedNumber(AvailableCash, 4) +
                                                QStringLiteral(" 万元)，是否继续？")))
                return false;
        }
    }
    return CheckInstructionBonds();
}

// Compares the listed bonds with what is left of the instruction's pledge. A bond the instruction
// does not name needs the dealer's consent; a face above the remainder is handled by parameter
// 10501. An instruction without such rows has nothing to compare and passes.
bool TfrmHGDealOp::CheckInstructionBonds()
{
    TKwDataSet q;
    OpenPledgeLeftAmounts(q, DailyNo, ModifyIndex);
    if (q.IsEmpty())
        return true;
    std::map<QString, double> left;
    // Columns 3 and 2 are taken in swapped order on purpose, so that the inter code comes before
    // the investment type as in TPledgedBond::Key().
    for (int r = 0; r < q.RecordCount(); ++r)
        left[QStringList{q.TextAt(r, 0).trimmed(), q.TextAt(r, 1).trimmed(), q.TextAt(r, 3).trimmed(),
                         q.TextAt(r, 2).trimmed()}
                 .join(QLatin1Char('|'))] = q.TextAt(r, 4).toDouble();
    const QString control = Param(10501, "1");
    // Each question is asked once for the whole list; a yes covers the remaining bonds of the same
    // kind.
    bool mismatchAccepted = false, excessAccepted = false;
    for (const TPledgedBond& b : Bonds()) {
        const auto found = left.find(b.Key());
        if (found == left.end()) {
            if (!mismatchAccepted) {
                if (!ShowYesNoBox(1,
                                  QStringLiteral("当前设置的抵押券信息与指令中的抵押券信息不一致！\r\n这样可能会导致抵押券的"
                                                 "可用计算不准确，是否继续操作？")))
                    return false;
                mismatchAccepted = true;
            }
        } else if (FloatGreater(b.Face * 10000 / 100, found->second)) {
            if (control == QLatin1String("3")) {
                ShowMessageBox(QStringLiteral("当前抵押券的券面金额已做超指令，系统设置不允许做超！"));
                return false;
            }
            if (control == QLatin1String("2") && !excessAccepted) {
                if (!ShowYesNoBox(1, QStringLiteral("当前抵押券的券面金额已做超指令，是否继续？")))
                    return false;
                excessAccepted = true;
            }
        }
        // With both answers given no bond further down can raise a question, so the loop may stop.
        // This can happen only under control 2, as excessAccepted is set nowhere else.
        if (mismatchAccepted && excessAccepted)
            return true;
    }
    return true;
}

// Appends one insert per bond to the caller's SQL block and its binds to values. The names :tdate,
// :dealno and :serial are shared by all rows and must be bound by the caller.
void TfrmHGDealOp::AddBondsToEntry(QString& block, QList<std::pair<QString, QVariant>>& values) const
{
    const QList<TPledgedBond> bonds = Bonds();
    for (int i = 0; i < bonds.size(); ++i) {
        // The index makes each bond's bind names unique within the block: the first uses bf0, bc0
        // and so on, the second bf1, bc1.
        const QString k = QString::number(i);
        block += QStringLiteral("insert into tcheckdealhgmortagage (L_DATE, VC_DEAL_NO, L_FUND_ID, L_BASECOMBI_ID, "
                                "C_INVEST_TYPE, VC_INTER_CODE, L_MORTAGAGE_AMOUNT, EN_RATIO, L_SERIAL_NO, C_SPLIT_STATUS, "
                                "C_MORTAGAGE_SIDE, C_BAIL_TYPE) values (:tdate, :dealno, :bf%1, :bc%1, :bi%1, :bk%1, "
                                ":ba%1, :br%1, :serial, '1', '1', '1'); ")
                     .arg(k);
        // Back to the table's units: a face of 500 is stored as 50000 and a ratio of 90 as 0.9,
        // the reverse of what LoadPledgedBonds does when it reads the deal for review.
        values << std::pair{QStringLiteral("bf") + k, QVariant(bonds[i].FundId)}
               << std::pair{QStringLiteral("bc") + k, QVariant(bonds[i].CombiId)}
               << std::pair{QStringLiteral("bi") + k, QVariant(bonds[i].InvestType)}
               << std::pair{QStringLiteral("bk") + k, QVariant(bonds[i].InterCode)}
               << std::pair{QStringLiteral("ba") + k, QVariant(bonds[i].Face * 100)}
               << std::pair{QStringLiteral("br") + k, QVariant(bonds[i].Ratio / 100)};
    }
}

// Puts the bonds into the package as BondCount and the fields Bond1, Bond2 and so on. The
// numbering starts at 1, unlike the bind names of AddBondsToEntry. An empty list still sends a
// count of 0.
void TfrmHGDealOp::AddBondsToPackage(TkwPackage& p) const
{
    const QList<TPledgedBond> bonds = Bonds();
    p.SetIntValue(QStringLiteral("BondCount"), bonds.size());
    for (int i = 0; i < bonds.size(); ++i) {
        const TPledgedBond& b = bonds[i];
        p.SetValue(QStringLiteral("Bond") + QString::number(i + 1),
                   QStringList{QString::number(b.FundId), QString::number(b.CombiId), b.InvestType, b.InterCode,
                               QString::number(b.Ratio / 100), QString::number(b.Face * 100)}
                       .join(QLatin1Char('|')));
    }
}

// Decides whether the deal may go without bonds and, if there are some, whether they cover the
// amount. A refusal returns false after its own message, while a difference in the amounts is only
// added to warnings for the caller to deal with.
bool TfrmHGDealOp::CheckDealBonds(QStringList& warnings)
{
    const double amount = Amount();
    const QList<TPledgedBond> bonds = Bonds();
    if (bonds.isEmpty()) {
        // Direction 5 needs bonds unless parameter 51302 is 1.
        if (Direction == QLatin1String("5") && Param(51302, "0") != QLatin1String("1")) {
            ShowMessageBox(QStringLiteral("该条指令执行确认失败，缺少抵押券信息。\r\n银行间融资回购必须输入抵押债券！"));
            return false;
        }
        if (Direction == QLatin1String("6")) {
            // Direction 6 may go without bonds when parameter 10115 is 1, its default, but only
            // after the dealer agrees.
            if (Param(10115, "1") != QLatin1String("1")) {
                ShowMessageBox(QStringLiteral("该条指令执行确认失败，缺少抵押券信息。\r\n银行间融券回购必须输入抵押债券！"));
                return false;
            }
            if (!ShowYesNoBox(1,
                              QStringLiteral("提示：当前银行间融券回购业务没有选择抵押债券。\r\n      系统允许银行间融券业务"
                                             "不输入抵押债券。\r\n\r\n      需要继续当前操作吗？")))
                return false;
        }
    } else {
        // Takes the total from the sum row, so the comparison uses the very figure the dealer
        // sees. With at least one bond listed SetBonds has run and the row is there.
        const double dealable = lsbMortagageRepoSum->topLevelItem(0)
                                    ->data(0, Qt::UserRole)
                                    .toString()
                                    .section(QLatin1Char('|'), 7, 7)
                                    .toDouble();
        if (!FloatEqual(dealable, amount))
            warnings << QStringLiteral("抵押债券成交总额(") + QString::number(dealable) +
                            QStringLiteral("万元)不等于输入的成交金额(") + QString::number(amount) + QStringLiteral("万元)");
    }
    return true;
}

// A shorter form of the rule in CheckDealBonds: it refuses an empty list for directions other than
// 6 and asks no questions. Direction 6 always passes here and is left to CheckDealBonds.
bool TfrmHGDealOp::BondsComplete()
{
    if (Direction != QLatin1String("6") && Bonds().isEmpty() && Param(51302, "0") != QLatin1String("1")) {
        ShowMessageBox(
            QStringLiteral("提示：该条指令执行确认失败，缺少抵押券信息。\r\n      银行间融资回购必须输入抵押债券！"));
        return false;
    }
    return true;
}

bool TfrmHGDealOp::DealAllowed()
{
    // Locking ends here: once the statements are built the dialog closes itself with mrOk. The
    // result is false even then, because no deal is to follow; when building fails the dialog
    // stays open.
    if (Mode == QLatin1String("3")) {
        if (BuildLockStatements())
            done(mrOk);
        return false;
    }
    if (!ElementsUnchanged())
        return false;
    // The fields validate as the dealer leaves them; a click straight from a field checks it here.
    if (!DealNoValidate())
        return false;
    // The rival and both settlement types are needed for a deal, but pickers may be left empty, so
    // they are checked at this point.
    if (fmHGTradeRival->GetValue().trimmed().isEmpty() || fmFirstSettleType->GetValue().trimmed().isEmpty() ||
        fmSecondSettleType->GetValue().trimmed().isEmpty()) {
        ShowMessageBox(
            QStringLiteral("警告：当前操作的银行间质押式回购指令指令信息不完整。\r\n\r\n  交易确认时交易对手/首次结算方式/"
                           "到期结算方式必须选择 "));
        return false;
    }
    return true;
}

// Prepares the dialog for lock mode and returns true; the other modes get false and nothing is
// changed.
bool TfrmHGDealOp::ShownInOwnMode()
{
    if (Mode != QLatin1String("3"))
        return false;
    // Everything is locked first and the bond list and its buttons are opened again after, since
    // only the bonds may be edited here. In the reverse order SetReadOnly would close them again.
    SetReadOnly();
    lstHgBond->setEnabled(true);
    pnlBondOp->show();
    for (QWidget* w : std::initializer_list<QWidget*>{btnRiskCheck, btnDealModify, btnParamSet})
        w->hide();
    btnDeal->setFocus();
    return true;
}

void TfrmHGDealOp::DropFocusStops()
{
    // The button then takes no focus from the Tab key or a mouse click, but it can still be
    // clicked.
    btnModify->setFocusPolicy(Qt::NoFocus);
}

QString TfrmHGDealOp::RivalNo() const
{
    return fmHGTradeRival->GetValue();
}

QString TfrmHGDealOp::FirstSettleType() const
{
    return fmFirstSettleType->GetValue();
}

QString TfrmHGDealOp::SecondSettleType() const
{
    return fmSecondSettleType->GetValue();
}

double TfrmHGDealOp::ServiceFee() const
{
    return EditNumber(edtHGServiceCharge);
}

double TfrmHGDealOp::AgencyFee() const
{
    return EditNumber(edtAgencyFee);
}

QString TfrmHGDealOp::ServiceFeeText() const
{
    return edtHGServiceCharge->GetValueText();
}

QString TfrmHGDealOp::AgencyFeeText() const
{
    return edtAgencyFee->GetValueText();
}

// Checks the listed bonds against the available quantity and prepares the SQL that replaces the
// instruction's active locks. It writes nothing itself: the text goes to LockStatements and the
// funds concerned to LockFunds, and both keep their old value when false is returned.
bool TfrmHGDealOp::BuildLockStatements()
{
    // What the instruction's deals pledged already, by bond.
    std::map<QString, double> dealt;
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        // Sums the pledges of deals that are not cancelled, have status 3 and fall within the
        // instruction's dates. The amounts are in units of 100 yuan and are carried over into the
        // new locks below.
        q.SetSQLText(
            QStringLiteral("select m.vc_inter_code, m.l_basecombi_id, m.c_invest_type, sum(m.l_mortagage_amount) from "
                           "tdealhgmortagage m, tbankrealdeal r, tinstructionstock s where r.l_daily_instruction_no = %1 "
                           "and r.l_index_daily_modify = %2 and s.l_daily_instruction_no = r.l_daily_instruction_no and "
                           "s.l_index_daily_modify = r.l_index_daily_modify and s.c_entrust_direction = "
                           "r.c_entrust_direction and r.l_date >= s.l_begin_date and r.l_date <= s.l_end_date and "
                           "m.vc_deal_no = r.vc_deal_no and m.l_serial_no = r.l_serial_no and m.l_date = r.l_date and "
                           "r.c_cancel_flag = '0' and r.c_status = '3' and m.c_split_status in ('1','3') "
                           "group by m.vc_inter_code, m.l_basecombi_id, m.c_invest_type")
                .arg(DailyNo)
                .arg(ModifyIndex));
        q.Open();
        for (int r = 0; r < q.RecordCount(); ++r)
            dealt[q.TextAt(r, 0).trimmed() + QLatin1Char('|') + q.TextAt(r, 1).trimmed() + QLatin1Char('|') +
                  q.TextAt(r, 2).trimmed()] = q.TextAt(r, 3).toDouble();
    }
    const QList<TPledgedBond> bonds = Bonds();
    if (bonds.isEmpty()) {
        ShowMessageBox(QStringLiteral("没有选择锁定的质押券！"));
        return false;
    }
    // One availability call for all bonds.
    std::vector<std::unique_ptr<QIN_AMOUNT_NEW>> held;
    // Holds plain pointers to the objects owned by held, so held has to live until the call below
    // is done.
    orders::TAmountNewInArray inputs;
    for (const TPledgedBond& b : bonds) {
        auto in = std::make_unique<QIN_AMOUNT_NEW>();
        in->c_entrust_direction = QStringLiteral("5");
        in->l_daily_instruction_no = DailyNo;
        in->l_basecombi_id = b.CombiId;
        in->vc_inter_code = b.InterCode;
        in->vc_stockholder_id = QStringLiteral("HOLDER5");
        in->vc_seat_no = QStringLiteral("SEAT5");
        in->c_invest_type = b.InvestType;
        in->c_amount_type = QStringLiteral("2");
        inputs.push_back(in.get());
        held.push_back(std::move(in));
    }
    orders::TAmountNewOutArray outputs;
    bool ok = false;
    // An exception is treated like a failed call: without quantities nothing may be locked, and
    // the dealer gets the same message.
    try {
        ok = instructions::QueryEntrustEnableAmounts(inputs, outputs, BusinClass, SettleSpeed, RepoDays);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        ShowMessageBox(QStringLiteral("取批量可用失败！"));
        return false;
    }
    const auto config = FindBusinessDealConfig(InterCode, Direction, QString::number(SettleSpeed));
    const bool t0 = !config || config->Flag2 == QLatin1String("0");
    const bool investShown = Param(40301, "0") == QLatin1String("1");
    QStringList rows;
    for (const TPledgedBond& b : bonds) {
        double available = 0;
        // Results are matched by their keys, not by position. One without an investment type fits
        // any type, and a bond without a match keeps 0 available and is reported as short.
        for (const auto& o : outputs)
            if (o && o->l_basecombi_id == b.CombiId && o->vc_inter_code.trimmed() == b.InterCode &&
                (o->c_invest_type.trimmed().isEmpty() || o->c_invest_type.trimmed() == b.InvestType))
                available = double(TruncWithTolerance(t0 ? o->l_t0_amount : o->l_tn_amount)) * 100 / 10000;
        // Shortages are gathered over all bonds and shown in one table, so the dealer can correct
        // them in one go. The columns of the table below must follow the order of these fields,
        // including the optional investment type.
        if (FloatGreater(b.Face, available)) {
            QStringList f{b.FundName, b.CombiName};
            if (investShown)
                f << b.InvestName;
            f << b.StockName
              << QStringLiteral("可用数量(") + GroupedNumber(available, 2) + QStringLiteral("万元)") +
                     QStringLiteral("小于质押券数量(") + GroupedNumber(b.Face, 2) + QStringLiteral("万元)");
            rows << f.join(QLatin1Char('|'));
        }
    }
    if (!rows.isEmpty()) {
        const QString columns = GetAccountCaption() + QStringLiteral("名称|80^组合名称|80^") +
                                (investShown ? QStringLiteral("投资类型|80^") : QString()) +
                                QStringLiteral("证券名称|80^错误信息|400");
        ShowErrorDlg(QStringLiteral("以下质押券可用数量不足，无法继续！"), columns, rows, 1, QString(), 750, QString(),
                     false, false, QString(), 0);
        return false;
    }
    // The current locks retired, one row per bond.
    QString sql = QStringLiteral("update tentrusthgmortagage set c_status = '2' where l_daily_instruction_no = %1 and "
                                 "l_index_daily_modify = %2 and c_status = '1'; ")
                      .arg(DailyNo)
                      .arg(ModifyIndex);
    // The funds are collected alongside the inserts, each once, in the order of their first bond.
    QStringList funds;
    for (const TPledgedBond& b : bonds) {
        // Uses the same key order as the map above: inter code, combination, investment type. A
        // bond without deals starts at 0.
        const auto d = dealt.find(b.InterCode + QLatin1Char('|') + QString::number(b.CombiId) + QLatin1Char('|') +
                                  b.InvestType);
        const double already = d == dealt.end() ? 0 : d->second;
        // The list shows only the part not yet dealt, so the dealt amount is added back to the
        // lock. A face of 300 with 20000 dealt is stored as 50000 with 20000 dealt, and loading it
        // again gives (50000 - 20000) / 100 = 300. The arguments fill the markers in ascending
        // order, so their sequence must match the column list.
        sql += QStringLiteral("insert into tentrusthgmortagage (l_date, l_serial_no, l_fund_id, l_basecombi_id, "
                              "c_invest_type, vc_inter_code, l_mortagage_amount, en_ratio, c_status, "
                              "l_deal_mortagage_amount, l_daily_instruction_no, l_index_daily_modify) values (%1, "
                              "seqrealdealno.nextval, %2, %3, %4, %5, %6, %7, '1', %8, %9, %10); ")
                   .arg(InstrDate)
                   .arg(b.FundId)
                   .arg(b.CombiId)
                   .arg(QuotedSql(b.InvestType), QuotedSql(b.InterCode))
                   .arg(QString::number(b.Face * 100 + already, 'f', 2))
                   .arg(QString::number(b.Ratio / 100, 'f', 6))
                   .arg(QString::number(already, 'f', 2))
                   .arg(DailyNo)
                   .arg(ModifyIndex);
        if (!funds.contains(QString::number(b.FundId)))
            funds << QString::number(b.FundId);
    }
    // Set only after all checks have passed, with the retiring update ahead of the inserts. Run
    // the other way round, the update would retire the new locks too.
    LockStatements = sql;
    LockFunds = funds.join(QLatin1Char(','));
    return true;
}

// Opens the dialog modally and returns true only when it was closed with mrOk. LockSql and
// FundList are filled in Mode 3 alone, and running the statements is left to the caller.
bool ShowRepoDealDialog(int Date, const QString& DealNo, const QString& ReviewSerial, const QString& DailyNo,
                        const QString& ModifyIndex, const QString& CombiId, bool History, const QString& Mode,
                        QString& LockSql, QString& FundList)
{
    // Cleared at the start so that a cancelled dialog or another mode cannot leave statements of
    // an earlier call in the caller's strings.
    LockSql.clear();
    FundList.clear();
    TfrmHGDealOp form(nullptr, Mode);
    form.LoadInstruction(Date, DealNo, ReviewSerial, DailyNo.toInt(), ModifyIndex.toInt(), CombiId.toInt(), History);
    if (form.exec() != mrOk)
        return false;
    // Read while form still exists, as the statements are kept in its members.
    if (Mode == QLatin1String("3")) {
        LockSql = form.LockStatements;
        FundList = form.LockFunds;
    }
    return true;
}

}  // namespace bank
