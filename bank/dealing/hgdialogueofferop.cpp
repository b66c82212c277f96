/*
 * Runs the dialog that turns one or more pledged-repo instructions into a dialogue offer to a
 * counterparty. Fill loads the instruction lines and then their pledged bonds; Lines and
 * LineAmounts share an index, and a bond finds its line by key through BondOfLine. Edits go into
 * these lists first and the two tables are redrawn from them, with the line amounts summed again
 * after a bond is added, changed or removed. EventsOff silences the handlers while code, not the
 * operator, writes to the widgets. SendDialogueOffer checks the lists and the form, packs them as
 * text and sends it.
 */
#include "bank/frame/dealgrid.h"
#include "bank/dealing/dealmgntqry.h"
#include "bank/frame/dealopkit.h"
#include "bank/dealing/dialogueoffer.h"
#include "bank/dealing/repodealop.h"
#include "bank/frame/settlerules.h"
#include "bank/frame/instrsavekit.h"
#include "bank/instr/repobondmodifydlg.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/engine/trusteechecks.h"
#include "instructions/shared/cashlinkage.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <set>

namespace bank {

using namespace dealop;
namespace cache = instructions::cache;

namespace {

// The lines' columns (a table of lines the operator edits, filled by hand).
constexpr uint8_t kS = kwfield::ftString;
// The field names double as lookup keys for LineText, so they must match column names in the query
// of LoadInstructions, apart from case. The exception is en_calc_balance, which the query does not
// return: its cells come from LineAmounts.
const TDataGridColumn kLineColumns[] = {
    {"L_DATE", kS, 0, "日期"},
    {"L_DAILY_INSTRUCTION_NO", kS, 0, "指令序号"},
    {"L_FUND_ID", kS, 0, "账户名称"},
    {"L_BASECOMBI_ID", kS, 0, "组合"},
    {"C_INVEST_TYPE", kS, 0, "投资类型"},
    {"VC_REPORT_CODE", kS, 0, "证券代码"},
    {"vc_stock_name", kS, 0, "证券名称"},
    {"C_ENTRUST_DIRECTION", kS, 0, "委托方向"},
    {"L_SETTLE_SPEED", kS, 0, "清算速度"},
    {"L_TRADE_RIVAL_NO", kS, 0, "交易对手"},
    {"en_unEntrustbalance", kS, 0, "指令金额(万元)"},
    {"en_calc_balance", kS, 0, "报价金额(万元)"},
};
// Index of en_calc_balance, the last of the 12 entries above and the one column the operator may
// edit. ShowLines loops up to and including it and the table gets kAmountColumn + 1 columns, so a
// column added to the list needs this number moved with it.
constexpr int kAmountColumn = 11;
// Thirteen titles in the order in which ShowBonds builds its cells; a title added or moved here
// needs the same change there. The first account and combination pair is the instruction's, the
// second the pledged bond's own.
const char* const kBondTitles[] = {"指令序号",       "账户名称",    "指令组合",      "账户名称",           "组合",
                                   "投资类型",       "证券代码",    "证券名称",      "指令券面总额(万元)", "指令质押比率(%)",
                                   "券面总额(万元)", "质押比率(%)", "报价金额(万元)"};

// The shown text of a line field; amounts in 万元 to four places.
QString LineCaption(const QString& Field, const QString& Value)
{
    if (IsField(Field, "en_unEntrustbalance") || IsField(Field, "en_calc_balance"))
        return GroupedNumber(Value.toDouble(), 4);
    return OfferLineCaption(Field, Value);
}

}  // namespace

TfrmHGDialogueOfferOp::TfrmHGDialogueOfferOp(QWidget* Parent) : TKwForm(Parent)
{
    // A list of element numbers that decides what may be changed: Fill looks for 1 to unlock the
    // rate and for 8 to show the bond buttons, and the default holds both. CheckBeforeSend hands
    // the same text to OfferElementsUnchanged, so it must stay as read here.
    Elements = Param(10503, "1,2,3,4,5,6,7,8,9");
    BondInvestTypes = Param(40301, "0") == QLatin1String("1");
    setupUi();
}

// Creates all the widgets first and attaches the handlers last, so no handler can run while a
// widget it reads does not exist yet. The values come later, from Fill.
void TfrmHGDialogueOfferOp::setupUi()
{
    setObjectName(QStringLiteral("frmHGDialogueOfferOp"));
    SetCaption(QStringLiteral("质押式回购买卖对话报价"));
    auto* col = new QVBoxLayout(Client());
    auto* title = new QLabel(QStringLiteral("质押式回购买卖对话报价"), Client());
    title->setObjectName(QStringLiteral("lblTitle"));
    col->addWidget(title);
    col->addWidget(new QLabel(QStringLiteral("质押式回购买卖对话报价的详细信息"), Client()));
    auto* grid = new QGridLayout();
    col->addLayout(grid);
    TFieldGrid fields(grid, Client());
    const auto place = [&fields](const char* Caption, QWidget* W, const char* Unit = nullptr) {
        fields.Place(QString::fromUtf8(Caption), W, Unit);
    };
    const auto edit = [&](const char* Name, const char* Caption, TKwEditKind Kind, int Decimals,
                          const char* Unit = nullptr) {
        TCustomKwEdit* e = Edit(Client(), Name, Kind, Decimals);
        place(Caption, e, Unit);
        return e;
    };
    edtHgCode = edit("edtHgCode", "回购代码", TKwEditKind::keString, 0);
    edtHgName = edit("edtHgName", "回购名称", TKwEditKind::keString, 0);
    edtHgEntrustDir = edit("edtHgEntrustDir", "委托方向", TKwEditKind::keString, 0);
    for (TCustomKwEdit* e : {edtHgCode, edtHgName, edtHgEntrustDir})
        e->setEnabled(false);
    edtHgRatio = edit("edtHgRatio", "回购利率", TKwEditKind::keNumeric, 4, "%");
    edtHgRatio->SetMin(0);
    edtHgRatio->SetMinAllow(false);
    edtHgRatio->SetMax(1000);
    edtHgRatio->SetMaxLength(10);
    edtHgRatio->setEnabled(false);
    edtHgTradeBalance = edit("edtHgTradeBalance", "报价金额", TKwEditKind::keNumeric, 4, "万元");
    edtHgTradeBalance->SetMin(0);
    edtHgTradeBalance->SetMinAllow(false);
    edtHgTradeBalance->SetMax(1000000000);
    edtHgTradeBalance->SetMaxLength(14);
    edtHgBackBalance = edit("edtHgBackBalance", "到期清算额", TKwEditKind::keNumeric, 2, "元");
    edtHgBackBalance->SetMin(0);
    edtHgBackBalance->SetMinAllow(false);
    edtHgBackBalance->SetMaxLength(18);
    for (TCustomKwEdit* e : {edtHgRatio, edtHgTradeBalance, edtHgBackBalance}) {
        e->AllowEmpty = false;
        e->CommaUsed = e != edtHgRatio;
    }
    edtHgLiquidateSpeed = edit("edtHgLiquidateSpeed", "清算速度 T+", TKwEditKind::keInteger, 0);
    edtHgLiquidateSpeed->SetMin(0);
    edtHgLiquidateSpeed->SetMax(1);
    // Locked unless Fill meets an instruction that leaves the speed open.
    edtHgLiquidateSpeed->setEnabled(false);
    dtpFirstSettleDate = DateInput(Client(), "dtpFirstSettleDate");
    dtpSecondSettleDate = DateInput(Client(), "dtpSecondSettleDate");
    place("首次交割日", dtpFirstSettleDate);
    place("到期交割日", dtpSecondSettleDate);
    fmFirstSettleType = new TBcDictionary(Client());
    fmFirstSettleType->setObjectName(QStringLiteral("fmFirstSettleType"));
    fmSecondSettleType = new TBcDictionary(Client());
    fmSecondSettleType->setObjectName(QStringLiteral("fmSecondSettleType"));
    for (TBcDictionary* d : {fmFirstSettleType, fmSecondSettleType})
        d->DictionaryNo = QStringLiteral("40334");
    place("首次结算方式", fmFirstSettleType);
    place("到期结算方式", fmSecondSettleType);
    fmHGTradeRival = new TBaseControl(Client());
    fmHGTradeRival->setObjectName(QStringLiteral("fmHGTradeRival"));
    place("交易对手", fmHGTradeRival);
    btnRivalOperator = new QPushButton(QStringLiteral("空交易员"), Client());
    btnRivalOperator->setObjectName(QStringLiteral("btnRivalOperator"));
    place("对方交易员", btnRivalOperator);
    fmBankAccount = new TBaseControl(Client());
    fmBankAccount->setObjectName(QStringLiteral("fmBankAccount"));
    place("资金账户", fmBankAccount);
    fmTraderName = new TBaseControl(Client());
    fmTraderName->setObjectName(QStringLiteral("fmTraderName"));
    place("交易员", fmTraderName);
    mmoRemark = new QTextEdit(Client());
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    // A short note: the memo no taller than it needs to show a line with its scroll bars.
    mmoRemark->setMaximumHeight(mmoRemark->minimumSizeHint().height());
    col->addWidget(new QLabel(QStringLiteral("备注"), Client()));
    col->addWidget(mmoRemark);

    qryInstruction = new TKWQuery(this);
    qryInstrMortagage = new TKWQuery(this);
    const auto table = [&](const char* Name, int Columns) {
        auto* t = new QTableWidget(Client());
        t->setObjectName(QLatin1String(Name));
        t->setColumnCount(Columns);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->setStyleSheet(QStringLiteral("QTableWidget { color: blue; } QTableWidget::item:selected { "
                                        "background: blue; color: white; }"));
        col->addWidget(t, 1);
        return t;
    };
    dbgrdhInstr = table("dbgrdhInstr", kAmountColumn + 1);
    QStringList titles;
    for (const TDataGridColumn& c : kLineColumns)
        titles << QString::fromUtf8(c.title);
    dbgrdhInstr->setHorizontalHeaderLabels(titles);
    dbgrdhInstrMortagage = table("dbgrdhInstrMortagage", int(std::size(kBondTitles)));
    titles.clear();
    for (const char* t : kBondTitles)
        titles << QString::fromUtf8(t);
    dbgrdhInstrMortagage->setHorizontalHeaderLabels(titles);
    dbgrdhInstrMortagage->setEditTriggers(QAbstractItemView::NoEditTriggers);

    pnlBondOp = new QWidget(Client());
    pnlBondOp->setObjectName(QStringLiteral("pnlBondOp"));
    auto* bondRow = new QHBoxLayout(pnlBondOp);
    bondRow->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QWidget(Client());
    auto* row = new QHBoxLayout(buttons);
    const auto button = [&](QWidget* P, QHBoxLayout* L, const char* Name, const char* Caption) {
        auto* b = new QPushButton(QString::fromUtf8(Caption), P);
        b->setObjectName(QLatin1String(Name));
        L->addWidget(b);
        return b;
    };
    btnAdd = button(pnlBondOp, bondRow, "btnAdd", "增加");
    btnModify = button(pnlBondOp, bondRow, "btnModify", "修改");
    btnRemove = button(pnlBondOp, bondRow, "btnRemove", "删除");
    kwbtbtnReset = button(pnlBondOp, bondRow, "kwbtbtnReset", "重置质押券");
    bondRow->addStretch();
    pnlBondOp->hide();
    col->addWidget(pnlBondOp);
    row->addStretch();
    btnCalc = button(buttons, row, "btnCalc", "分配");
    btnDeal = button(buttons, row, "btnDeal", "确定");
    btnDealCancel = button(buttons, row, "btnDealCancel", "取消");
    col->addWidget(buttons);

    // While EventsOff is set the checks accept whatever the code writes, so filling the form
    // cannot raise a limit question or start a recalculation.
    edtHgRatio->OnValidate = [this](QObject*, bool& Valid) { Valid = EventsOff || RateValidate(); };
    edtHgTradeBalance->OnValidate = [this](QObject*, bool& Valid) { Valid = EventsOff || AmountValidate(); };
    edtHgLiquidateSpeed->OnValidate = [this](QObject*, bool& Valid) { Valid = EventsOff || SpeedValidate(); };
    // The typed maturity amount is judged together with the offer amount and BackBalance, the last
    // calculated figure. BackBalance is not overwritten here, so a later edit is still held
    // against the calculation and not against an earlier typed value.
    edtHgBackBalance->OnValidate = [this](QObject*, bool& Valid) {
        Valid = EventsOff || MaturityAmountAccepted(QStringLiteral("报价金额"), EditNumber(edtHgTradeBalance), BackBalance,
                                                    EditNumber(edtHgBackBalance));
    };
    // SpeedValidate sets both dates and so reaches this handler too, which is how a new speed
    // refreshes the maturity amount.
    for (QDateEdit* d : {dtpFirstSettleDate, dtpSecondSettleDate})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (!EventsOff)
                RecalcBackBalance();
        });
    // ShowLines rewrites the cells with EventsOff set; without that guard each redraw would come
    // back here as an edit by the operator.
    connect(dbgrdhInstr, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        if (!EventsOff && Item->column() == kAmountColumn)
            CellAmountValidate(Item->row(), Item->text());
    });
    connect(dbgrdhInstr, &QTableWidget::currentCellChanged, this, [this](int Row) {
        if (EventsOff)
            return;
        // Selects the first bond that belongs to the new line; a line with no bonds leaves the
        // bond selection as it was.
        for (int b = 0; b < Bonds.size(); ++b)
            if (BondOfLine(Bonds[b], Row)) {
                dbgrdhInstrMortagage->selectRow(b);
                return;
            }
    });
    connect(btnCalc, &QPushButton::clicked, this, [this] { DistributeTradeBalance(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { btnModifyClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    // Drops the bond edits by reading the instructions' bonds again. The line amounts are then
    // summed separately, because LoadPledgedBonds does not touch LineAmounts.
    connect(kwbtbtnReset, &QPushButton::clicked, this, [this] {
        LoadPledgedBonds();
        RecalcLineOfferAmounts();
    });
    connect(btnDeal, &QPushButton::clicked, this, [this] {
        if (SendDialogueOffer())
            done(mrOk);
    });
    connect(btnDealCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnRivalOperator, &QPushButton::clicked, this, [this] {
        const QString rival = fmHGTradeRival->GetValue().trimmed();
        QString caption;
        if (!rival.isEmpty() && EditRivalTrader(rival, false, RivalTraderId, RivalTraderName, caption))
            btnRivalOperator->setText(caption);
    });
}

// Runs the dialog modally and reports whether the offer went out: btnDeal closes with mrOk only
// after SendDialogueOffer has succeeded.
bool TfrmHGDialogueOfferOp::ShowHGDialogueOffer(const TRepoOfferOpen& Open)
{
    TfrmHGDialogueOfferOp dialog(nullptr);
    dialog.Fill(Open);
    return dialog.exec() == mrOk;
}

// Takes over the opened instruction and fills the form in an order the later steps rely on: the
// dates before the maturity amount, which needs the days between them, and Lines before the bonds
// and the fund accounts, which are looked up from Lines. In the incoming values -1 marks an item
// the instruction leaves open.
void TfrmHGDialogueOfferOp::Fill(const TRepoOfferOpen& Open)
{
    Values = Open;
    // The part already entrusted: an instruction of 1000 with 400 left gives 600. AmountValidate
    // adds the offered amount to it before comparing with the limit.
    Entrusted = Open.InstrAmount - Open.UnEntrustAmount;
    edtHgRatio->setEnabled(HasElement(Elements, '1'));
    pnlBondOp->setVisible(HasElement(Elements, '8'));
    // Stays set to the end of this method, so the text, date and selection changes below run no
    // checks and no recalculation.
    EventsOff = true;
    fmFirstSettleType->RefreshItems();
    fmSecondSettleType->RefreshItems();
    FillRivalPicker(fmHGTradeRival);
    FillTraderPicker(fmTraderName);
    edtHgCode->setText(Open.ReportCode);
    edtHgName->setText(Open.StockName);
    edtHgEntrustDir->setText(DirectionName(QStringLiteral("5"), Open.Direction, TNameFallback::Empty));
    edtHgRatio->setText(QString::number(Open.Rate, 'f', 4));
    edtHgTradeBalance->setText(GroupedNumber(Open.UnEntrustAmount, 4));
    // An open settlement type is not written to the picker; CheckBeforeSend insists on a value
    // before the offer can go out.
    if (Open.FirstSettleType != QLatin1String("-1"))
        fmFirstSettleType->SetValue(Open.FirstSettleType);
    if (Open.SecondSettleType != QLatin1String("-1"))
        fmSecondSettleType->SetValue(Open.SecondSettleType);
    int speed = Open.SettleSpeed;
    // An open speed starts as T+0 and can be edited, while a fixed one stays locked.
    if (speed == -1) {
        speed = 0;
        edtHgLiquidateSpeed->setEnabled(true);
    }
    edtHgLiquidateSpeed->setText(QString::number(speed));
    int first = Open.FirstSettleDate;
    if (first == -1) {
        first = GetBusinessDate();
        dtpFirstSettleDate->setEnabled(true);
    }
    dtpFirstSettleDate->setDate(IntDate(first));
    if (Open.SecondSettleDate == -1) {
        dtpSecondSettleDate->setDate(IntDate(GetBusinessDate()).addDays(Open.RepoDays + speed));
        dtpSecondSettleDate->setEnabled(true);
    } else {
        dtpSecondSettleDate->setDate(IntDate(Open.SecondSettleDate));
    }
    BackBalance = RepoBackBalance(Open.UnEntrustAmount, Open.Rate, ShownDays());
    edtHgBackBalance->setText(GroupedNumber(BackBalance, 2));
    // Reads the displayed text back so that BackBalance carries the same two decimals as the box.
    // The unrounded figure could differ from an amount that nobody has edited.
    BackBalance = EditNumber(edtHgBackBalance);
    fmHGTradeRival->SetValue(Open.Rival == QLatin1String("-1") ? QString() : Open.Rival);
    if (!fmHGTradeRival->GetValue().trimmed().isEmpty()) {
        dealrules::GetRivalTrader(fmHGTradeRival->GetValue(), RivalTraderId, RivalTraderName);
        btnRivalOperator->setText(RivalTraderName.isEmpty() ? QStringLiteral("空交易员") : RivalTraderName);
    } else {
        btnRivalOperator->setEnabled(false);
    }
    // The edits validate their new text here, but the handlers from setupUi accept it without
    // asking because EventsOff is still set.
    for (TCustomKwEdit* e : {edtHgRatio, edtHgTradeBalance, edtHgBackBalance, edtHgLiquidateSpeed})
        e->Validate();
    LoadInstructions();
    LoadPledgedBonds();
    // The own accounts every fund of the lines may use, as the bond offer lists them.
    std::set<int> funds;
    // A set, because several lines can belong to one fund and its accounts are wanted once.
    for (int r = 0; r < Lines.size(); ++r)
        funds.insert(LineText(r, "L_FUND_ID").toInt());
    FillOwnBankAccounts(fmBankAccount, funds);
    EventsOff = false;
}

// Reloads Lines and starts each line's offer amount at its unentrusted rest, so amounts typed
// earlier are lost. InstrList goes into the SQL as it stands and has to be a non-empty list of
// triples: daily instruction number, modification index, stock serial number.
void TfrmHGDialogueOfferOp::LoadInstructions()
{
    // The rest is converted to 万元 in the query: a balance of 10000000 with 4000000 entrusted in
    // all gives 600.
    const QString sql =
        QStringLiteral("select b.l_date L_DATE, a.l_daily_instruction_no L_DAILY_INSTRUCTION_NO, b.l_fund_id L_FUND_ID, "
                       "b.l_basecombi_id L_BASECOMBI_ID, b.c_invest_type C_INVEST_TYPE, c.vc_report_code VC_REPORT_CODE, "
                       "c.vc_stock_name, b.c_entrust_direction C_ENTRUST_DIRECTION, b.l_settle_speed L_SETTLE_SPEED, "
                       "b.l_trade_rival_no L_TRADE_RIVAL_NO, (b.en_balance - b.en_today_entrust_balance - "
                       "b.en_total_entrust_balance) / 10000 en_unEntrustbalance, a.l_index_daily_modify "
                       "L_INDEX_DAILY_MODIFY, b.vc_inter_code VC_INTER_CODE, b.l_stock_serial_no, a.c_busin_class, "
                       "a.c_lock_flag, a.c_instruction_type from tinstruction a, tinstructionstock b, tstockinfo c where "
                       "a.l_daily_instruction_no = b.l_daily_instruction_no and a.l_index_daily_modify = "
                       "b.l_index_daily_modify and b.vc_inter_code = c.vc_inter_code and (a.l_daily_instruction_no,"
                       "a.l_index_daily_modify,b.l_stock_serial_no) in (") +
        Values.InstrList +
        QStringLiteral(") order by b.l_date, a.l_daily_instruction_no, a.l_index_daily_modify, b.l_stock_serial_no");
    WriteDebugLog(QStringLiteral("质押式回购报价刷新指令信息:") + sql);
    qryInstruction->Close();
    qryInstruction->SetSQLText(sql);
    qryInstruction->Open();
    Lines.clear();
    LineAmounts.clear();
    for (qryInstruction->First(); !qryInstruction->Eof(); qryInstruction->Next()) {
        QHash<QString, QString> line;
        // Names are stored in lower case and LineText lowers its argument, so the case in which
        // the database returns column names does not matter.
        for (int f = 0; f < qryInstruction->FieldCount(); ++f)
            line.insert(qryInstruction->Fields(f).FieldName().toLower(), qryInstruction->Fields(f).AsString().trimmed());
        // Appended together with the line: LineAmounts[r] has to remain the amount of Lines[r].
        LineAmounts << line.value(QStringLiteral("en_unentrustbalance")).toDouble();
        Lines << line;
    }
    ShowLines();
}

// Gives an empty string for a row out of range or an unknown field, so toInt() on the result
// yields 0. PrepareEditor depends on this when btnModifyClick finds no line for a bond and passes
// -1.
QString TfrmHGDialogueOfferOp::LineText(int Row, const char* Field) const
{
    return Row < 0 || Row >= Lines.size() ? QString() : Lines[Row].value(QString::fromLatin1(Field).toLower());
}

// Redraws the table from Lines and LineAmounts and keeps the current row, or falls back to row 0
// if that row is gone. The earlier value of EventsOff is restored, not simply cleared, because
// Fill and DistributeTradeBalance call this while they still need the handlers silent.
void TfrmHGDialogueOfferOp::ShowLines()
{
    const bool was = EventsOff;
    EventsOff = true;
    const int current = dbgrdhInstr->currentRow();
    dbgrdhInstr->setRowCount(int(Lines.size()));
    for (int r = 0; r < Lines.size(); ++r)
        for (int c = 0; c <= kAmountColumn; ++c) {
            const QString field = QString::fromLatin1(kLineColumns[c].field);
            const QString raw = c == kAmountColumn ? QString::number(LineAmounts[r], 'f', 4)
                                                   : LineText(r, kLineColumns[c].field);
            auto* item = new QTableWidgetItem(LineCaption(field, raw));
            item->setData(Qt::UserRole, raw);
            if (c != kAmountColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            dbgrdhInstr->setItem(r, c, item);
        }
    if (!Lines.isEmpty())
        dbgrdhInstr->selectRow(current >= 0 && current < Lines.size() ? current : 0);
    EventsOff = was;
}

// Decides which line a bond belongs to: date, daily number and modification index must match, and
// also the combination unless the line's instruction type is "1". For that type a bond counts for
// the line whichever combination it names. The sums, the checks before sending and the offer text
// all rely on this one rule.
bool TfrmHGDialogueOfferOp::BondOfLine(const TOfferBond& Bond, int Row) const
{
    if (Row < 0 || Row >= Lines.size())
        return false;
    return Bond.Date == LineText(Row, "L_DATE").toInt() && Bond.DailyNo == LineText(Row, "L_DAILY_INSTRUCTION_NO").toInt() &&
           Bond.ModifyIndex == LineText(Row, "L_INDEX_DAILY_MODIFY").toInt() &&
           (LineText(Row, "c_instruction_type") == QLatin1String("1") ||
            Bond.InstrCombi == LineText(Row, "L_BASECOMBI_ID").toInt());
}

// Builds Bonds afresh for the instructions in Lines, so Lines must be loaded first. Lines of type
// "1" are looked up by a three-part key and the others by a key that also holds the combination,
// the same split as in BondOfLine. The two lists become conditions joined by "or".
void TfrmHGDialogueOfferOp::LoadPledgedBonds()
{
    Bonds.clear();
    QStringList byCombi, byInstr;
    for (int r = 0; r < Lines.size(); ++r) {
        // A line with daily number 12, modification 1 and combination 301 ends up as
        // (date,12,1,301), or as (date,12,1) for type "1".
        const QString key = LineText(r, "L_DATE") + QLatin1Char(',') + LineText(r, "L_DAILY_INSTRUCTION_NO") +
                            QLatin1Char(',') + LineText(r, "L_INDEX_DAILY_MODIFY");
        if (LineText(r, "c_instruction_type") == QLatin1String("1"))
            byInstr << QLatin1Char('(') + key + QLatin1Char(')');
        else
            byCombi << QLatin1Char('(') + key + QLatin1Char(',') + LineText(r, "L_BASECOMBI_ID") + QLatin1Char(')');
    }
    QStringList conditions;
    if (!byCombi.isEmpty())
        conditions << QStringLiteral("(a.l_date,a.l_daily_instruction_no,a.l_index_daily_modify,a.l_basecombi_id) in (") +
                          byCombi.join(QLatin1Char(',')) + QLatin1Char(')');
    if (!byInstr.isEmpty())
        conditions << QStringLiteral("(a.l_date,a.l_daily_instruction_no,a.l_index_daily_modify) in (") +
                          byInstr.join(QLatin1Char(',')) + QLatin1Char(')');
    // Without lines the SQL would end in an empty pair of brackets, so the query is skipped and
    // the emptied table is shown.
    if (conditions.isEmpty()) {
        ShowBonds();
        return;
    }
    qryInstrMortagage->Close();
    qryInstrMortagage->SetSQLText(
        QStringLiteral("select a.l_date, a.l_daily_instruction_no, a.l_index_daily_modify, d.l_fund_id, d.l_basecombi_id, "
                       "a.l_fund_id, a.l_basecombi_id, a.c_invest_type, a.vc_inter_code, b.vc_report_code, "
                       "b.vc_stock_name, a.en_ratio * 100, a.l_mortagage_amount / 100, c.c_instruction_type from "
                       "tinstructionhgmortagage a, tstockinfo b, tinstruction c, tinstructionstock d where a.l_date = "
                       "b.l_date and a.vc_inter_code = b.vc_inter_code and a.l_daily_instruction_no = "
                       "c.l_daily_instruction_no and a.l_index_daily_modify = c.l_index_daily_modify and "
                       "a.l_daily_instruction_no = d.l_daily_instruction_no and a.l_index_daily_modify = "
                       "d.l_index_daily_modify and (c.c_instruction_type = '1' or a.l_basecombi_id = d.l_basecombi_id) "
                       "and (") +
        conditions.join(QStringLiteral(" or ")) +
        QStringLiteral(") order by a.l_date, a.l_daily_instruction_no, a.l_index_daily_modify, a.l_basecombi_id"));
    qryInstrMortagage->Open();
    for (qryInstrMortagage->First(); !qryInstrMortagage->Eof(); qryInstrMortagage->Next()) {
        // Read by position because l_fund_id and l_basecombi_id each occur twice in the select
        // list: 3 and 4 belong to the instruction's line, 5 and 6 to the bond. A column inserted
        // in the middle shifts the indexes after it.
        const auto f = [this](int i) { return qryInstrMortagage->Fields(i).AsString().trimmed(); };
        TOfferBond b;
        b.Date = f(0).toInt();
        b.DailyNo = f(1).toInt();
        b.ModifyIndex = f(2).toInt();
        b.InstrFund = f(3).toInt();
        b.InstrCombi = f(4).toInt();
        b.Fund = f(5).toInt();
        b.Combi = f(6).toInt();
        b.InvestType = f(7);
        b.InterCode = f(8);
        b.ReportCode = f(9);
        b.StockName = f(10);
        // Ratio and Face stay the instruction's figures. RealRatio and RealFace start equal to
        // them, but are the ones the editor changes and the offer sends.
        b.Ratio = b.RealRatio = f(11).toDouble();
        b.Face = b.RealFace = f(12).toDouble();
        // The query has turned a stored ratio of 0.9 into 90 and a stored amount of 50000 into a
        // face of 500, so the offer amount is 500 * 90 / 100 = 450, in 万元.
        b.Amount = b.Face * b.Ratio / 100;
        // -1 stands for a bond tied to the whole instruction, in line with BondOfLine ignoring the
        // combination for type "1".
        b.CombiKey = f(13) == QLatin1String("1") ? -1 : b.InstrCombi;
        Bonds << b;
    }
    ShowBonds();
}

// Redraws the bond table so that row r shows Bonds[r]. btnModifyClick and btnRemoveClick use the
// current row directly as an index into Bonds, so the table must not be sorted or filtered on its
// own.
void TfrmHGDialogueOfferOp::ShowBonds()
{
    const int current = dbgrdhInstrMortagage->currentRow();
    dbgrdhInstrMortagage->setRowCount(int(Bonds.size()));
    for (int r = 0; r < Bonds.size(); ++r) {
        const TOfferBond& b = Bonds[r];
        const QStringList cells{QString::number(b.DailyNo),
                                FundName(QString::number(b.InstrFund), TNameFallback::Empty),
                                cache::CombiName(b.InstrCombi),
                                FundName(QString::number(b.Fund), TNameFallback::Empty),
                                cache::CombiName(b.Combi),
                                cache::DictionaryText(40351, b.InvestType),
                                b.ReportCode,
                                b.StockName,
                                GroupedNumber(b.Face, 4),
                                GroupedNumber(b.Ratio, 2),
                                GroupedNumber(b.RealFace, 4),
                                GroupedNumber(b.RealRatio, 2),
                                GroupedNumber(b.Amount, 4)};
        for (int c = 0; c < cells.size(); ++c)
            dbgrdhInstrMortagage->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // When the last row has just been removed, the old index equals the new size and the selection
    // falls back to row 0.
    if (!Bonds.isEmpty())
        dbgrdhInstrMortagage->selectRow(current >= 0 && current < Bonds.size() ? current : 0);
}

// Replaces each line's offer amount with the sum of its bonds' amounts: bonds of 450 and 50 give
// 500. Amounts typed into the table are overwritten, and a line without bonds drops to 0, which
// CheckBeforeSend refuses.
void TfrmHGDialogueOfferOp::RecalcLineOfferAmounts()
{
    for (int r = 0; r < Lines.size(); ++r) {
        double sum = 0;
        for (const TOfferBond& b : Bonds)
            if (BondOfLine(b, r))
                sum += b.Amount;
        LineAmounts[r] = sum;
    }
    ShowLines();
}

// Calendar days between the two dates now in the form; negative when the maturity date is the
// earlier one.
int TfrmHGDialogueOfferOp::ShownDays() const
{
    return int(dtpFirstSettleDate->date().daysTo(dtpSecondSettleDate->date()));
}

// Works out the maturity amount from the shown amount, rate and days, then keeps the rounded
// figure from the box, as Fill does. EventsOff keeps the calculated value away from the check
// meant for typed ones, and its earlier state is restored for a caller that had it set.
void TfrmHGDialogueOfferOp::RecalcBackBalance()
{
    BackBalance = RepoBackBalance(EditNumber(edtHgTradeBalance), EditNumber(edtHgRatio), ShownDays());
    const bool was = EventsOff;
    EventsOff = true;
    edtHgBackBalance->setText(GroupedNumber(BackBalance, 2));
    edtHgBackBalance->Validate();
    BackBalance = EditNumber(edtHgBackBalance);
    EventsOff = was;
}

// The rate is held against the instruction's only when that one is above 0. A refused rate returns
// before the recalculation, so the maturity amount stays as it was.
bool TfrmHGDialogueOfferOp::RateValidate()
{
    if (Values.Rate > 0 && !RateWithinLimit(EditNumber(edtHgRatio), Values.Rate, Values.Direction == QLatin1String("5"),
                                            QStringLiteral("回购利率")))
        return false;
    RecalcBackBalance();
    return true;
}

// Checks the offered amount plus what is already entrusted against the instruction's tolerance
// limit; an instruction with no rest is not checked. With 600 entrusted and a limit of 1000, an
// offer of 400 passes and one of 450 makes 1050 and is over. Parameter 10501 then decides: 2 asks
// the operator, 3 refuses, and other values, the default 1 included, accept without a message.
bool TfrmHGDialogueOfferOp::AmountValidate()
{
    if (Values.UnEntrustAmount <= 0)
        return true;
    const double limit = instructions::GetToleranceLimit(QStringLiteral("2"), Values.InstrAmount).toDouble();
    const double amount = EditNumber(edtHgTradeBalance);
    const QString mode = Param(10501, "1"), shown = QString::number(limit, 'f', 4);
    if (!FloatGreater(amount + Entrusted, limit))
        return true;
    if (mode == QLatin1String("2"))
        return ShowYesNoBox(1, QStringLiteral("报价金额将超出指令容忍限额(") + shown + QStringLiteral("万元),是否继续?"),
                            QStringLiteral("提示"));
    if (mode == QLatin1String("3")) {
        ShowMessageBox(QStringLiteral("报价金额不能超出指令容忍限额(") + shown + QStringLiteral("万元)"),
                       QStringLiteral("提示"));
        return false;
    }
    return true;
}

// Derives both dates from the typed speed: the first is counted from the business date, the second
// from the first by the repo days. Both are worked out and compared before either is shown, so a
// refusal leaves the old dates in place.
bool TfrmHGDialogueOfferOp::SpeedValidate()
{
    QDate first, second;
    if (!SettleDateAfter(GetBusinessDate(), edtHgLiquidateSpeed->text().toInt(), "首次交割日", first) ||
        !SettleDateAfter(DateInt(first), Values.RepoDays, "到期交割日", second))
        return false;
    if (second <= first) {
        ShowMessageBox(QStringLiteral("到期交割日必须大于首次交割日"), QStringLiteral("提示"));
        return false;
    }
    dtpFirstSettleDate->setDate(first);
    dtpSecondSettleDate->setDate(second);
    return true;
}

// Takes a typed offer amount into LineAmounts, in whole 万元 because OfferCellAmount returns an
// integer. A negative result is a refusal: -1 for text in the wrong form or out of range, other
// negative values for an amount below 0.
bool TfrmHGDialogueOfferOp::CellAmountValidate(int Row, const QString& Text)
{
    const qint64 v = OfferCellAmount(Text);
    QString refusal;
    if (v == -1)
        refusal = QStringLiteral("当前输入金额格式不正确，或超出金额范围！");
    else if (v < 0)
        refusal = QStringLiteral("输入的金额必须大于等于0！");
    if (refusal.isEmpty())
        LineAmounts[Row] = double(v);
    // Redrawn in both cases: an accepted amount gets its formatting, and a refused one is replaced
    // by the amount held before.
    ShowLines();
    if (!refusal.isEmpty()) {
        ShowErrorBox(refusal);
        return false;
    }
    return true;
}

// Spreads the offer amount over the bonds and sums the lines again from the result. The spreading
// is done by the free function of the same name; without bank:: the call would find this member
// instead.
void TfrmHGDialogueOfferOp::DistributeTradeBalance()
{
    const int current = dbgrdhInstrMortagage->currentRow();
    EventsOff = true;
    bank::DistributeTradeBalance(EditNumber(edtHgTradeBalance), Bonds);
    ShowBonds();
    RecalcLineOfferAmounts();
    if (current >= 0 && current < Bonds.size())
        dbgrdhInstrMortagage->selectRow(current);
    EventsOff = false;
}

// Adds a bond from the editor to the current line. The text needs at least seven fields split by
// |: fund, combination, investment type, internal code, ratio, face and amount. False means
// nothing was added; too few fields or no selected line gives no message, while the refusals
// further down tell or ask the operator.
bool TfrmHGDialogueOfferOp::AddPledgedBond(const QString& Text)
{
    const QStringList f = Text.split(QLatin1Char('|'));
    const int line = dbgrdhInstr->currentRow();
    if (f.size() < 7 || line < 0)
        return false;
    TMemStoreRef<IBondproperty> properties("Bondproperty");
    // Gives the bond's custodian, or an empty string if there is no property record or the code is
    // "0". The comparison below treats empty as unknown and does not count it as a mismatch.
    const auto custodian = [&properties](const QString& Code) {
        const RBondproperty* p = properties.get() ? properties->GetBondProperty(Code) : nullptr;
        const QString t = p ? cache::Text(p->Trustee).trimmed() : QString();
        return t == QLatin1String("0") ? QString() : t;
    };
    const QString own = custodian(f[3]);
    for (const TOfferBond& b : Bonds) {
        // Only bonds of the same line are compared, so different lines may use different
        // custodians or hold the same bond.
        if (!BondOfLine(b, line))
            continue;
        const QString other = custodian(b.InterCode);
        if (!other.isEmpty() && !own.isEmpty() && other != own) {
            ShowMessageBox(QStringLiteral("不允许质押式回购使用分别托管在两家托管机构的债券进行抵押！"),
                           QStringLiteral("提示"));
            return false;
        }
        // All four must agree to count as a duplicate: the same bond from another combination or
        // under another investment type is a separate pledge.
        if (b.Fund == f[0].toInt() && b.Combi == f[1].toInt() && b.InterCode == f[3] && b.InvestType == f[2]) {
            ShowMessageBox(QStringLiteral("当前选择的抵押券已经存在！"), QStringLiteral("提示"));
            return false;
        }
    }
    TKwDataSet q;
    q.SetSQLText(QStringLiteral("select l_end_date, l_begin_date, l_trade_deadline from tbondproperty where "
                                "vc_inter_code = :code and c_market_no = '5'"));
    q.ParamByName(QStringLiteral("code")).Value = f[3];
    q.Open();
    // Without a property record the dates cannot be checked, so the operator decides whether to go
    // on.
    if (q.IsEmpty()) {
        if (!ShowYesNoBox(1, QStringLiteral("提示：当前选择的债券的债券属性没有维护。\r\n\r\n      是否继续当前操作？"),
                          QStringLiteral("提示")))
            return false;
    } else {
        q.First();
        // The trade deadline takes the place of the end date when it is set. A bond that ends on
        // the maturity date itself is refused, and a date of 0 counts as not set and skips its
        // check.
        const int end = q.Fields(2).AsInteger() > 0 ? q.Fields(2).AsInteger() : q.Fields(0).AsInteger();
        const int second = DateInt(dtpSecondSettleDate->date()), listing = q.Fields(1).AsInteger();
        if (end >= 1 && end <= second) {
            ShowMessageBox(
                QStringLiteral("提示：不允许使用当前所选择的债券进行抵押。\r\n\r\n      债券到期日期（%1）小于等于"
                               "指令的到期交割日（%2）。")
                    .arg(end)
                    .arg(second),
                QStringLiteral("提示"));
            return false;
        }
        const int business = GetFundBusinessDate(LineText(line, "L_FUND_ID").toInt());
        if (listing >= 1 && listing > business) {
            ShowMessageBox(QStringLiteral("提示：不允许使用当前所选择的债券进行抵押。\r\n\r\n      债券上市日期（%1）大于") +
                               GetAccountCaption() + QStringLiteral("的业务日期（%2）。").arg(listing).arg(business),
                           QStringLiteral("提示"));
            return false;
        }
    }
    TOfferBond b;
    b.Date = LineText(line, "L_DATE").toInt();
    b.DailyNo = LineText(line, "L_DAILY_INSTRUCTION_NO").toInt();
    b.ModifyIndex = LineText(line, "L_INDEX_DAILY_MODIFY").toInt();
    b.InstrFund = LineText(line, "L_FUND_ID").toInt();
    b.InstrCombi = LineText(line, "L_BASECOMBI_ID").toInt();
    b.Fund = f[0].toInt();
    b.Combi = f[1].toInt();
    b.InvestType = f[2];
    b.InterCode = f[3];
    b.ReportCode = StockReportCode(f[3]);
    b.StockName = StockName(f[3], TNameFallback::Empty);
    b.RealRatio = QString(f[4]).remove(QLatin1Char(',')).toDouble();
    b.RealFace = QString(f[5]).remove(QLatin1Char(',')).toDouble();
    b.Amount = QString(f[6]).remove(QLatin1Char(',')).toDouble();
    b.CombiKey = LineText(line, "c_instruction_type") == QLatin1String("1") ? -1 : b.InstrCombi;
    Bonds << b;
    ShowBonds();
    RecalcLineOfferAmounts();
    return true;
}

namespace {
// The pledged-bond editor opened on the current line of the dialog.
void PrepareEditor(TfrmRepoBondModifyDlg& Dlg, const TfrmHGDialogueOfferOp& D, int Line)
{
    Dlg.Mode = 1;
    Dlg.ShowInvestType = D.BondInvestTypes;
    Dlg.RepoCode = D.Values.InterCode;
    Dlg.EntrustDir = D.Values.Direction;
    // Taken from the box and not from Values, so the editor works with a speed the operator has
    // changed.
    Dlg.SettleSpeed = D.edtHgLiquidateSpeed->text().trimmed();
    Dlg.HgDays = D.Values.RepoDays;
    Dlg.FundId = D.LineText(Line, "L_FUND_ID");
    Dlg.CombiId = D.LineText(Line, "L_BASECOMBI_ID");
    Dlg.DailyInstructionNo = D.LineText(Line, "L_DAILY_INSTRUCTION_NO");
    Dlg.DailyModifyIndex = D.LineText(Line, "L_INDEX_DAILY_MODIFY");
}
}  // namespace

void TfrmHGDialogueOfferOp::btnAddClick()
{
    const int line = dbgrdhInstr->currentRow();
    if (line < 0)
        return;
    TfrmRepoBondModifyDlg dlg(this);
    PrepareEditor(dlg, *this, line);
    // The editor hands over a confirmed bond through this callback while it is still open, so rows
    // are added during exec() and its result is not needed.
    dlg.OnConfirmBond = [this](const QString& Bond) { return AddPledgedBond(Bond); };
    dlg.exec();
}

void TfrmHGDialogueOfferOp::btnModifyClick()
{
    const int row = dbgrdhInstrMortagage->currentRow();
    if (row < 0 || row >= Bonds.size()) {
        ShowMessageBox(QStringLiteral("请选择一条质押券！"), QStringLiteral("提示"));
        return;
    }
    // The reference stays good through the dialog because this path sets no OnConfirmBond, so
    // nothing is added to Bonds while the editor is open.
    TOfferBond& b = Bonds[row];
    // The line is looked up from the bond and not taken from the line table, whose selection may
    // be on another line.
    int line = -1;
    for (int r = 0; r < Lines.size() && line < 0; ++r)
        if (BondOfLine(b, r))
            line = r;
    TfrmRepoBondModifyDlg dlg(this);
    PrepareEditor(dlg, *this, line);
    QStringList items;
    // The editor's record has 17 fields split by |, of which 5 to 11 are filled here. The order
    // differs from the text AddPledgedBond reads: ratio, face and amount come before fund,
    // combination and codes, not after them.
    for (int i = 0; i < 17; ++i)
        items << QString();
    items[5] = QString::number(b.RealRatio, 'f', 0);
    items[6] = QString::number(b.RealFace, 'f', 2);
    items[7] = QString::number(b.Amount, 'f', 4);
    items[8] = QString::number(b.Fund);
    items[9] = QString::number(b.Combi);
    items[10] = b.InterCode;
    items[11] = b.InvestType;
    dlg.EditRecord = items.join(QLatin1Char('|'));
    if (dlg.exec() != mrOk)
        return;
    // Only the offered figures change; Face and Ratio are left alone, so the table shows the
    // instruction's terms beside the edited ones.
    b.RealFace = dlg.edtFaceBalance->GetAsFloat();
    b.RealRatio = dlg.edtMortagageRatio->GetAsFloat();
    b.Amount = dlg.edtTradeBalance->GetAsFloat();
    ShowBonds();
    RecalcLineOfferAmounts();
}

void TfrmHGDialogueOfferOp::btnRemoveClick()
{
    const int row = dbgrdhInstrMortagage->currentRow();
    if (row < 0 || row >= Bonds.size()) {
        ShowMessageBox(QStringLiteral("请选择一条质押券！"), QStringLiteral("提示"));
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("确定要删除选择的抵押债券吗?"), QStringLiteral("提示")))
        return;
    // The line amounts shrink with the removed bond, but the total in edtHgTradeBalance does not,
    // so CheckBeforeSend refuses the offer until the two agree again.
    Bonds.removeAt(row);
    ShowBonds();
    RecalcLineOfferAmounts();
}

// Goes through the conditions for sending and stops at the first that fails. The amounts must
// agree at two levels: the bonds of a line add up to the line, and the lines add up to the total,
// so lines of 500 and 300 need 800 in the amount box. An empty list of lines fails without a
// message.
bool TfrmHGDialogueOfferOp::CheckBeforeSend()
{
    if (Lines.isEmpty())
        return false;
    const auto refuse = [](const QString& Text) {
        ShowMessageBox(Text, QStringLiteral("提示"));
        return false;
    };
    if (!OfferElementsUnchanged(Elements))
        return false;
    const QString rival = fmHGTradeRival->GetValue().trimmed(), first = fmFirstSettleType->GetValue().trimmed(),
                  second = fmSecondSettleType->GetValue().trimmed();
    if (rival.isEmpty() || first.isEmpty() || second.isEmpty())
        return refuse(QStringLiteral("警告：当前操作的银行间质押式回购指令指令信息不完整。\r\n\r\n  "
                                     "发送对话报价时交易对手/首次结算方式/到期结算方式必须选择 "));
    const double rate = EditNumber(edtHgRatio);
    TMemStoreRef<IBondproperty> properties("Bondproperty");
    double sum = 0;
    for (int r = 0; r < Lines.size(); ++r) {
        const QString prefix = OfferLinePrefix(LineText(r, "L_FUND_ID"), LineText(r, "L_BASECOMBI_ID"), Values.StockName);
        const double amount = LineAmounts[r];
        if (amount <= 0)
            return refuse(prefix + QStringLiteral("报价金额为0！"));
        const QString fund = LineText(r, "L_FUND_ID");
        // An open type is passed on as an empty string instead of -1. The last argument tells the
        // first settlement from the one at maturity.
        if (!dealrules::CheckSettleTypeAdvantage(
                fund, rival, Values.Direction,
                Values.FirstSettleType == QLatin1String("-1") ? QString() : Values.FirstSettleType, first, prefix, 1) ||
            !dealrules::CheckSettleTypeAdvantage(
                fund, rival, Values.Direction,
                Values.SecondSettleType == QLatin1String("-1") ? QString() : Values.SecondSettleType, second, prefix, 2))
            return false;
        double actual = 0;
        QString explanation;
        if (!instructions::CheckBreakEvenPrice(fund.toInt(), LineText(r, "L_BASECOMBI_ID").toInt(), Values.Direction,
                                               Values.InterCode, ShownDays(), rate, actual, explanation))
            return false;
        double bonds = 0;
        for (const TOfferBond& b : Bonds) {
            if (!BondOfLine(b, r))
                continue;
            if (b.Amount <= 0)
                return refuse(prefix + QStringLiteral("质押券存在报价金额为0的记录！"));
            const RBondproperty* p = properties.get() ? properties->GetBondProperty(b.InterCode) : nullptr;
            const QString trustee = p ? cache::Text(p->Trustee).trimmed() : QString();
            // A missing custodian is refused, whereas "0" is let through and only skips the
            // account check below.
            if (trustee.isEmpty())
                return refuse(prefix + QStringLiteral("托管机构没有维护！"));
            // 券款对付 needs a DVP account at the bond's custodian, as the repo window checks it.
            if ((first == QLatin1String("3") || second == QLatin1String("3")) && trustee != QLatin1String("0") &&
                instructions::CheckDvpAccount(LineText(r, "L_BASECOMBI_ID").toInt(), b.InterCode, QStringLiteral("2"))) {
                // A true result from CheckDvpAccount is taken to mean that the account is missing.
                // The message comes before the focus change, which goes to the first settlement
                // type if that one is 3 and otherwise to the maturity type.
                refuse(QStringLiteral("质押券") + b.ReportCode + QStringLiteral("为") +
                       cache::DictionaryText(10075, trustee) + QStringLiteral(",当前指令的资产单元或") +
                       GetAccountCaption() + QStringLiteral("没有该托管机构的DVP账户，\r\n结算方式不能使用“3-券款对付”！"));
                (first == QLatin1String("3") ? fmFirstSettleType : fmSecondSettleType)->setFocus();
                return false;
            }
            bonds += b.Amount;
        }
        // Uses FloatEqual and not ==, since sums of decimal fractions in double need not match to
        // the last bit. A line without bonds fails here as well: its sum is 0 while its amount is
        // already known to be above 0.
        if (!FloatEqual(bonds, amount))
            return refuse(QStringLiteral("质押券报价金额之和与对应指令报价金额不同！"));
        // The line's rest is kept in yuan and pieces of 100: the amount in 万元 is converted.
        QString message;
        // Going over the instruction does not end the offer by itself. CheckOverInstruction runs
        // first and is given the message to fill, and the offer stops only if
        // ConfirmOverInstruction, which gets one text for a ban and one for a question, returns
        // false.
        if (dealrules::CheckOverInstruction(LineText(r, "L_DAILY_INSTRUCTION_NO"), LineText(r, "L_INDEX_DAILY_MODIFY"),
                                            LineText(r, "l_stock_serial_no"), QStringLiteral("2"), Values.Direction,
                                            amount * 100, rate, amount * 10000, message) &&
            !dealrules::ConfirmOverInstruction(prefix + message + QStringLiteral("会做超指令，系统设置不能做超！"),
                                               prefix + message + QStringLiteral("是否允许做超指令？")))
            return false;
        sum += amount;
    }
    if (!FloatEqual(sum, EditNumber(edtHgTradeBalance)))
        return refuse(QStringLiteral("指令报价金额之和与报价金额不同！"));
    return true;
}

// Packs the form into the package text: the shared values first, then one numbered set for each
// line. The line's index, from 0, is the suffix of its keys, and l_count gives the number of sets.
// Nothing is checked here, so CheckBeforeSend has to come first.
QString TfrmHGDialogueOfferOp::OfferText() const
{
    TkwPackage p;
    p.SetValue(QStringLiteral("c_busin_class"), QStringLiteral("2"));
    p.SetValue(QStringLiteral("vc_inter_code"), Values.InterCode);
    p.SetValue(QStringLiteral("c_entrust_direction"), Values.Direction);
    p.SetIntValue(QStringLiteral("l_settle_speed"), edtHgLiquidateSpeed->text().toInt());
    // The form has no inputs for these yields, prices and interest amounts, so they go out as 0.
    for (const char* zero :
         {"en_first_mature_yield", "en_first_strike_yield", "en_second_mature_yield", "en_first_net_price",
          "en_first_settle_interest", "en_first_full_price", "en_mature_net_price", "en_mature_settle_interest"})
        p.SetValue(QString::fromLatin1(zero), QStringLiteral("0"));
    p.SetIntValue(QStringLiteral("l_first_settle_date"), DateInt(dtpFirstSettleDate->date()));
    p.SetIntValue(QStringLiteral("l_second_settle_date"), DateInt(dtpSecondSettleDate->date()));
    p.SetValue(QStringLiteral("c_first_settle_type"), fmFirstSettleType->GetValue().trimmed());
    p.SetValue(QStringLiteral("c_second_settle_type"), fmSecondSettleType->GetValue().trimmed());
    PutOfferParties(p, mmoRemark->toPlainText(), fmBankAccount, fmTraderName);
    const double rate = EditNumber(edtHgRatio);
    p.SetFloatValue(QStringLiteral("en_rate"), rate, 4);
    // The chosen counterparty travels with the offer; without it the offer names none.
    PutOfferRival(p, RivalTraderId, RivalTraderName, fmHGTradeRival->GetValue());
    const int days = ShownDays();
    for (int r = 0; r < Lines.size(); ++r) {
        const QString i = QString::number(r);
        const double a = LineAmounts[r];
        PutOfferLineKeys(p, r, [this, r](const char* Field) { return LineText(r, Field); });
        // Line amounts are held in 万元 and sent in yuan: 500 becomes 5000000.00.
        p.SetFloatValue(QStringLiteral("bal_") + i, a * 10000, 2);
        p.SetFloatValue(QStringLiteral("fclbal_") + i, a * 10000, 2);
        // RepoBackBalance is given 万元 and its result is used as yuan, as in the box for the
        // maturity amount, so it is not multiplied again.
        p.SetFloatValue(QStringLiteral("sclbal_") + i, RepoBackBalance(a, rate, days), 2);
        int k = 0;
        // The face goes back to the unit of the stored pledge amount, which LoadPledgedBonds
        // divided by 100: a face of 500 is sent as 50000.00. The ratio stays a percentage, so 90
        // is sent as 90.000000.
        for (const TOfferBond& b : Bonds)
            if (BondOfLine(b, r))
                p.SetValue(QStringLiteral("bond_%1_%2").arg(r).arg(k++),
                           QStringList{QString::number(b.Fund), QString::number(b.Combi), b.InvestType, b.InterCode,
                                       QString::number(b.RealFace * 100, 'f', 2), QString::number(b.RealRatio, 'f', 6),
                                       QStringLiteral("1")}
                               .join(QLatin1Char('|')));
        p.SetIntValue(QStringLiteral("bondcnt_") + i, k);
    }
    p.SetIntValue(QStringLiteral("l_count"), int(Lines.size()));
    return p.GetText();
}

// The offer text is built only once the checks have passed. False covers both a refusal and a
// failed send, and btnDeal then keeps the dialog open with its edits.
bool TfrmHGDialogueOfferOp::SendDialogueOffer()
{
    if (!CheckBeforeSend())
        return false;
    return SendOfferRecord(QStringLiteral("质押式回购发送对话报价参数："), OfferText());
}

}  // namespace bank
