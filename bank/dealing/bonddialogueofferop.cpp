/*
 * Runs the dialog in which a trader turns one or more bond instruction lines into a single
 * dialogue offer to a counterparty. Fill writes the offer's starting values, loads the lines into
 * a grid and opens the fields the system lets the trader change. Typing a price, a yield or a
 * quantity passes through validation handlers that rewrite the dependent fields, and the confirm
 * button runs CheckBeforeSend, builds the text with OfferText and sends it. EventsOff silences the
 * handlers while code writes fields, and Recalculating keeps one recalculation from starting
 * another. Grid cells keep their raw value under Qt::UserRole, and checks and record read that
 * value, not the shown text.
 */
#include "bank/frame/dealgrid.h"
#include "bank/dealing/dealmgntqry.h"
#include "bank/frame/dealopkit.h"
#include "bank/dealing/dialogueoffer.h"
#include "bank/frame/settlerules.h"
#include "bank/frame/instrsavekit.h"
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
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "instructions/engine/instrcache.h"
#include "instructions/engine/instrshare.h"
#include "instructions/shared/cashlinkage.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace bank {

using namespace dealop;
using instructions::CheckInstrTradeUnit;
using instructions::GetBondPrice;
using instructions::GetBondYield;

// Points at a dialog on the stack of ShowBondDialogueOffer and is null again once its exec() has
// returned, so it must not be kept by a caller.
TfrmBondDialogueOfferOp* TfrmBondDialogueOfferOp::Current = nullptr;

namespace {

// Runs parallel to kLineTitles, one entry a column. LineText finds a column by searching these
// names without regard to case.
const char* const kLineFields[] = {"L_DATE",         "L_DAILY_INSTRUCTION_NO", "L_FUND_ID",         "L_BASECOMBI_ID",
                                   "C_INVEST_TYPE",  "VC_REPORT_CODE",         "vc_stock_name",     "C_ENTRUST_DIRECTION",
                                   "L_SETTLE_SPEED", "L_TRADE_RIVAL_NO",       "l_unEntrustAmount", "l_calc_amount"};
const char* const kLineTitles[] = {"日期",     "指令序号", "账户名称", "组合",     "投资类型",     "证券代码",
                                   "证券名称", "委托方向", "清算速度", "交易对手", "指令数量(张)", "报价数量(张)"};
// The quantity to offer has to stay the last column: the loops run from 0 to this index and the
// column count is this index plus one.
constexpr int kCalcColumn = 11;

QString Fixed4(double V)
{
    return QString::asprintf("%.4f", V);
}

// Matches a code of exactly one character. With the letters "fg", the codes "f" and "g" match,
// while "fg" itself and an empty code do not.
bool OneOfCodes(const QString& Code, const char* Letters)
{
    return Code.size() == 1 && QLatin1String(Letters).contains(Code.at(0).toLatin1());
}

// The shown text of a line field; quantities in whole pieces.
QString LineCaption(const QString& Field, const QString& Value)
{
    if (IsField(Field, "l_unEntrustAmount") || IsField(Field, "l_calc_amount"))
        return GroupedNumber(Value.toDouble(), 0);
    return OfferLineCaption(Field, Value);
}

}  // namespace

TfrmBondDialogueOfferOp::TfrmBondDialogueOfferOp(QWidget* Parent) : TKwForm(Parent)
{
    // Kept for the life of the dialog: Fill opens fields by it, and CheckBeforeSend hands it to
    // OfferElementsUnchanged before anything is sent.
    Elements = Param(10503, "1,2,3,4,5,6,7,8,9");
    setupUi();
}

void TfrmBondDialogueOfferOp::setupUi()
{
    setObjectName(QStringLiteral("frmBondDialogueOfferOp"));
    SetCaption(QStringLiteral("债券买卖对话报价"));
    auto* col = new QVBoxLayout(Client());
    auto* title = new QLabel(QStringLiteral("债券买卖对话报价"), Client());
    title->setObjectName(QStringLiteral("lblTitle"));
    col->addWidget(title);
    auto* detail = new QLabel(QStringLiteral("债券买卖对话报价的详细信息"), Client());
    detail->setObjectName(QStringLiteral("lblTitleDetail"));
    col->addWidget(detail);
    auto* grid = new QGridLayout();
    col->addLayout(grid);
    TFieldGrid fields(grid, Client());
    const auto place = [&fields](const QString& Caption, QWidget* W, const char* Unit = nullptr) {
        return fields.Place(Caption, W, Unit);
    };
    // Fields made here start disabled. Fill enables them by the system's elements and the business
    // class, so a new field stays closed until Fill opens it.
    const auto edit = [&](const char* Name, const char* Caption, TKwEditKind Kind, int Decimals,
                          const char* Unit = nullptr) {
        TCustomKwEdit* e = Edit(Client(), Name, Kind, Decimals);
        e->setEnabled(false);
        place(QString::fromUtf8(Caption), e, Unit);
        return e;
    };
    edtBondCode = edit("edtBondCode", "债券代码", TKwEditKind::keString, 0);
    edtBondName = edit("edtBondName", "债券名称", TKwEditKind::keString, 0);
    edtBondEntrustDir = edit("edtBondEntrustDir", "委托方向", TKwEditKind::keString, 0);
    edtBondInterest = edit("edtBondInterest", "应计利息", TKwEditKind::keNumeric, 4, "元/百元面值");
    edtBondYield = Edit(Client(), "edtBondYield", TKwEditKind::keNumeric, 4);
    edtBondYield->setEnabled(false);
    lblYield = place(QStringLiteral("到期收益率:"), edtBondYield, "%");
    edtBondNetPrice = edit("edtBondNetPrice", "净价价格", TKwEditKind::keNumeric, 4, "元/百元面值");
    edtBondFullPrice = edit("edtBondFullPrice", "全价价格", TKwEditKind::keNumeric, 4, "元/百元面值");
    edtBondAmount = edit("edtBondAmount", "报价数量:", TKwEditKind::keNumeric, 0, "张");
    edtBondFace = Edit(Client(), "edtBondFace", TKwEditKind::keNumeric, 2);
    // Hidden and never placed in the grid of fields, though Fill still sets its enabled state.
    edtBondFace->hide();
    edtBondNetBalance = edit("edtBondNetBalance", "净价金额", TKwEditKind::keNumeric, 2, "元");
    edtBondFullBalance = edit("edtBondFullBalance", "全价金额", TKwEditKind::keNumeric, 2, "元");
    edtBondLiquidateSpeed = edit("edtBondLiquidateSpeed", "清算速度 T+", TKwEditKind::keInteger, 0);
    edtBondYield->SetMin(-100);
    edtBondYield->SetMax(100);
    for (TCustomKwEdit* e : {edtBondYield, edtBondNetPrice, edtBondFullPrice, edtBondAmount, edtBondLiquidateSpeed})
        e->AllowEmpty = false;
    for (TCustomKwEdit* e : {edtBondNetPrice, edtBondFullPrice}) {
        e->SetMaxLength(10);
        e->SetMin(0);
        e->SetMinAllow(false);
    }
    for (TCustomKwEdit* e : {edtBondAmount, edtBondNetBalance, edtBondFullBalance})
        e->CommaUsed = true;
    edtBondAmount->SetMax(999999999999.0);
    edtBondFace->SetMax(9999999999.99);
    edtBondNetBalance->SetMax(99999999999999.99);
    edtBondFullBalance->SetMax(99999999999999.99);
    edtBondLiquidateSpeed->SetMin(0);
    // Together with the one-character length this limits the speed to T+0 or T+1.
    edtBondLiquidateSpeed->SetMax(1);
    edtBondLiquidateSpeed->SetMaxLength(1);
    dtpSettleDate = DateInput(Client(), "dtpSettleDate");
    place(QStringLiteral("交 割 日"), dtpSettleDate);
    fmSettleType = new TBcDictionary(Client());
    fmSettleType->setObjectName(QStringLiteral("fmSettleType"));
    fmSettleType->DictionaryNo = QStringLiteral("40334");
    fmSettleType->setEnabled(false);
    place(QStringLiteral("结算方式"), fmSettleType);
    fmBondTradeRival = new TBaseControl(Client());
    fmBondTradeRival->setObjectName(QStringLiteral("fmBondTradeRival"));
    fmBondTradeRival->setEnabled(false);
    place(QStringLiteral("交易对手"), fmBondTradeRival);
    btnRivalOperator = new QPushButton(QStringLiteral("空交易员"), Client());
    btnRivalOperator->setObjectName(QStringLiteral("btnRivalOperator"));
    place(QStringLiteral("对方交易员"), btnRivalOperator);
    fmBankAccount = new TBaseControl(Client());
    fmBankAccount->setObjectName(QStringLiteral("fmBankAccount"));
    place(QStringLiteral("资金账户"), fmBankAccount);
    fmTraderName = new TBaseControl(Client());
    fmTraderName->setObjectName(QStringLiteral("fmTraderName"));
    place(QStringLiteral("交易员"), fmTraderName);
    mmoRemark = new TRichMemo(Client());
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setMaximumHeight(48);
    col->addWidget(new QLabel(QStringLiteral("备注"), Client()));
    col->addWidget(mmoRemark);

    qryInstruction = new TKWQuery(this);
    dbgrdhInstr = new QTableWidget(Client());
    dbgrdhInstr->setObjectName(QStringLiteral("dbgrdhInstr"));
    dbgrdhInstr->setColumnCount(kCalcColumn + 1);
    QStringList titles;
    for (const char* t : kLineTitles)
        titles << QString::fromUtf8(t);
    dbgrdhInstr->setHorizontalHeaderLabels(titles);
    dbgrdhInstr->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdhInstr->setSelectionMode(QAbstractItemView::SingleSelection);
    // Grid row r must stay the same line as Lines[r], because LineText reads shown fields from the
    // grid and the others from Lines. Sorting would pair a row with the wrong instruction keys.
    dbgrdhInstr->setSortingEnabled(false);
    dbgrdhInstr->setStyleSheet(QStringLiteral("QTableWidget { color: blue; } QTableWidget::item:selected { "
                                              "background: blue; color: white; }"));
    col->addWidget(dbgrdhInstr, 1);
    lblSum = new QLabel(Client());
    lblSum->setObjectName(QStringLiteral("lblSum"));
    lblSum->setAlignment(Qt::AlignRight);
    col->addWidget(lblSum);

    auto* buttons = new QWidget(Client());
    auto* row = new QHBoxLayout(buttons);
    row->addStretch();
    const auto button = [&](const char* Name, const char* Caption) {
        auto* b = new QPushButton(QString::fromUtf8(Caption), buttons);
        b->setObjectName(QLatin1String(Name));
        row->addWidget(b);
        return b;
    };
    btnCalc = button("btnCalc", "分配");
    btnDeal = button("btnDeal", "确定");
    btnDealCancel = button("btnDealCancel", "取消");
    col->addWidget(buttons);

    // The limit is checked first and the other fields are recalculated only when the price is
    // accepted. While EventsOff is set the value is taken as it is, which lets code write the
    // field without a question to the user.
    edtBondNetPrice->OnValidate = [this](QObject*, bool& Valid) {
        Valid = EventsOff || NetPriceWithinLimit();
        if (Valid && !EventsOff)
            RecalcFromNetPrice();
    };
    edtBondFullPrice->OnValidate = [this](QObject*, bool& Valid) {
        Valid = true;
        if (!EventsOff)
            RecalcFromFullPrice();
    };
    edtBondYield->OnValidate = [this](QObject*, bool& Valid) {
        Valid = true;
        if (!EventsOff)
            RecalcFromYield();
    };
    edtBondAmount->OnValidate = [this](QObject*, bool& Valid) { Valid = EventsOff || QuantityValidate(); };
    edtBondLiquidateSpeed->OnValidate = [this](QObject*, bool& Valid) { Valid = EventsOff || SpeedValidate(); };
    // The signal also fires when code changes a cell, so EventsOff has to be set around such
    // writes. Changes outside the quantity column are ignored.
    connect(dbgrdhInstr, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        if (EventsOff || Item->column() != kCalcColumn)
            return;
        CellQuantityValidate(Item->row(), Item->text());
    });
    connect(btnCalc, &QPushButton::clicked, this, [this] { DistributeOfferQuantity(); });
    // The dialog closes only when the offer was sent; after a refusal it stays open with its
    // entries.
    connect(btnDeal, &QPushButton::clicked, this, [this] {
        if (SendDialogueOffer())
            done(mrOk);
    });
    connect(btnDealCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnRivalOperator, &QPushButton::clicked, this, [this] { btnRivalOperatorClick(); });
}

// Shows the dialog modally and returns true only when it was closed by a sent offer. Cancelling or
// closing it in another way gives false.
bool TfrmBondDialogueOfferOp::ShowBondDialogueOffer(const TBondOfferOpen& Open)
{
    TfrmBondDialogueOfferOp dialog(nullptr);
    Current = &dialog;
    dialog.Fill(Open);
    const bool sent = dialog.exec() == mrOk;
    Current = nullptr;
    return sent;
}

void TfrmBondDialogueOfferOp::Fill(const TBondOfferOpen& Open)
{
    Values = Open;
    // What has already been entrusted from the instruction: 1,000 instructed with 400 left gives
    // 600. QuantityValidate adds it to the typed quantity before comparing with the limit.
    Entrusted = Open.InstrAmount - Open.UnEntrustAmount;
    // OneOfCodes covers the single letters "f" and "g"; the second comparison adds the two-letter
    // code "fg", which OneOfCodes rejects for its length.
    const bool locked = OneOfCodes(Open.BusinClass, "fg") || Open.BusinClass == QLatin1String("fg");
    // 1 … 6: the elements the system lets a trader change.
    edtBondYield->setEnabled(HasElement(Elements, '1') && !locked);
    edtBondNetPrice->setEnabled(HasElement(Elements, '2') && !locked);
    // Full price and full amount do not depend on the lock, unlike their net counterparts: for a
    // locked class they stay open when elements 2 and 4 are allowed.
    edtBondFullPrice->setEnabled(HasElement(Elements, '2'));
    edtBondAmount->setEnabled(HasElement(Elements, '3') && !locked);
    edtBondFace->setEnabled(HasElement(Elements, '3') && !locked);
    edtBondNetBalance->setEnabled(HasElement(Elements, '4') && !locked);
    edtBondFullBalance->setEnabled(HasElement(Elements, '4'));
    // With element 5 the counterparty is open unless the class is locked. Without it, class "S"
    // alone may still change it.
    fmBondTradeRival->setEnabled(HasElement(Elements, '5') ? !locked : Open.BusinClass == QLatin1String("S"));
    fmSettleType->setEnabled(HasElement(Elements, '6') && !locked);
    lblYield->setText(Open.YieldKind == QLatin1String("1") ? QStringLiteral("行权收益率:") : QStringLiteral("到期收益率:"));
    btnCalc->setVisible(!locked);
    // From here the fields are written by code; without the flag each Validate call below would
    // check limits and start recalculations on a half-filled form.
    EventsOff = true;
    fmSettleType->RefreshItems();
    FillRivalPicker(fmBondTradeRival);
    fmBondTradeRival->SetValue(QString());
    FillTraderPicker(fmTraderName);
    edtBondCode->setText(Open.ReportCode);
    edtBondName->setText(Open.StockName);
    edtBondEntrustDir->setText(DirectionName(QStringLiteral("5"), Open.Direction, TNameFallback::Empty));
    edtBondInterest->setText(Fixed4(Open.Interest));
    edtBondNetPrice->setText(Fixed4(Open.Price));
    // Full price is net price plus accrued interest: 99.5 and 1.2 show as 100.7000.
    edtBondFullPrice->setText(Fixed4(Open.Price + Open.Interest));
    edtBondAmount->setText(GroupedNumber(Open.UnEntrustAmount, 0));
    WriteBalances(Open.Price, Open.Price + Open.Interest, Open.UnEntrustAmount);
    // -1 means the instruction leaves the speed open, so the field starts at 0 and can be edited.
    // Any other speed is shown and the field stays disabled at this point.
    if (Open.SettleSpeed == -1) {
        edtBondLiquidateSpeed->setText(QStringLiteral("0"));
        edtBondLiquidateSpeed->setEnabled(true);
    } else {
        edtBondLiquidateSpeed->setText(QString::number(Open.SettleSpeed));
    }
    int date = Open.SettleDate;
    // A settle date of -1 is replaced by the business date. Speed and date are then opened for the
    // trader unless the instruction ends on that same day, which leaves no later date to choose.
    if (date == -1) {
        date = GetBusinessDate();
        if (date != Open.EndDate) {
            edtBondLiquidateSpeed->setEnabled(true);
            dtpSettleDate->setEnabled(true);
        }
    }
    dtpSettleDate->setDate(IntDate(date));
    // The yield is worked out from the instruction's net price on the date just resolved, so it
    // has to come after the -1 case above.
    edtBondYield->setText(Fixed4(GetBondYield(Open.InterCode, date, Open.YieldKind, Open.Price)));
    // "-1" stands for a settlement type the instruction does not fix. The picker is opened
    // whatever the elements say, because CheckBeforeSend demands a choice.
    if (Open.SettleType == QLatin1String("-1"))
        fmSettleType->setEnabled(true);
    else
        fmSettleType->SetValue(Open.SettleType);
    for (TCustomKwEdit* e : {edtBondInterest, edtBondNetPrice, edtBondFullPrice, edtBondAmount, edtBondYield,
                             edtBondNetBalance, edtBondFullBalance, edtBondLiquidateSpeed})
        e->Validate();
    // LoadInstructions ends by clearing EventsOff, so the field writes and their Validate calls
    // have to stand before it. LoadBankAccounts comes after it because it reads the funds from the
    // loaded rows.
    LoadInstructions();
    LoadBankAccounts();
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    if (const RStockinfo* s = stocks.get() ? stocks->GetStock(Open.InterCode) : nullptr) {
        // A unit that is zero or negative becomes 100, which keeps the remainder test in
        // CellQuantityValidate from dividing by zero for a bond found in the cache.
        BuyUnit = s->BuyUnit > 0 ? int(s->BuyUnit) : 100;
        SellUnit = s->SellUnit > 0 ? int(s->SellUnit) : 100;
    }
    TMemStoreRef<IEntrustDirection> directions("EntrustDirection");
    const REntrustDirection* d = directions.get() ? directions->GetDirection(QStringLiteral("5"), Open.Direction) : nullptr;
    // A direction that is not found counts as a sale, "2". The class decides whether BuyUnit or
    // SellUnit applies when quantities are shared out or typed in a cell.
    BuySellClass = d && QByteArray(d->BuyFlag) == "1" ? QStringLiteral("1") : QStringLiteral("2");
    EventsOff = false;
}

void TfrmBondDialogueOfferOp::LoadInstructions()
{
    qryInstruction->Close();
    // InstrList goes into the text as it is and must be a list of triples: instruction number,
    // modify index and stock serial number. The free quantity is the amount less both entrusted
    // parts, so 5,000 with 1,000 today and 500 before gives 3,500.
    qryInstruction->SetSQLText(
        QStringLiteral("select b.l_date L_DATE, a.l_daily_instruction_no L_DAILY_INSTRUCTION_NO, b.l_fund_id L_FUND_ID, "
                       "b.l_basecombi_id L_BASECOMBI_ID, b.c_invest_type C_INVEST_TYPE, c.vc_report_code VC_REPORT_CODE, "
                       "c.vc_stock_name, b.c_entrust_direction C_ENTRUST_DIRECTION, b.l_settle_speed L_SETTLE_SPEED, "
                       "b.l_trade_rival_no L_TRADE_RIVAL_NO, b.l_amount - b.l_today_entrust_amount - "
                       "b.l_total_entrust_amount l_unEntrustAmount, b.en_balance - b.en_today_entrust_balance - "
                       "b.en_total_entrust_balance en_unEntrustbalance, a.l_index_daily_modify L_INDEX_DAILY_MODIFY, "
                       "b.vc_inter_code VC_INTER_CODE, b.l_stock_serial_no, a.c_busin_class, a.c_lock_flag "
                       "from tinstruction a, tinstructionstock b, tstockinfo c where a.l_daily_instruction_no = "
                       "b.l_daily_instruction_no and a.l_index_daily_modify = b.l_index_daily_modify and "
                       "b.vc_inter_code = c.vc_inter_code and (a.l_daily_instruction_no,a.l_index_daily_modify,"
                       "b.l_stock_serial_no) in (") +
        Values.InstrList +
        QStringLiteral(") order by b.l_date, a.l_daily_instruction_no, a.l_index_daily_modify, b.l_stock_serial_no"));
    qryInstruction->Open();
    // setItem makes the table report changed cells; the flag keeps those from reaching
    // CellQuantityValidate while rows are incomplete.
    EventsOff = true;
    dbgrdhInstr->setRowCount(qryInstruction->RecordCount());
    Lines.clear();
    int r = 0;
    for (qryInstruction->First(); !qryInstruction->Eof(); qryInstruction->Next(), ++r) {
        QHash<QString, QString> line;
        // Names are stored in lower case because LineText looks them up that way. Lines and grid
        // rows are filled in the same pass, so their indexes agree.
        for (int f = 0; f < qryInstruction->FieldCount(); ++f)
            line.insert(qryInstruction->Fields(f).FieldName().toLower(), qryInstruction->Fields(f).AsString().trimmed());
        Lines << line;
        for (int c = 0; c <= kCalcColumn; ++c) {
            const QString field = QString::fromLatin1(kLineFields[c]);
            // The query has no l_calc_amount column. The quantity to offer starts as the line's
            // whole free quantity until it is shared out again or typed over.
            const QString raw = qryInstruction->FieldByName(c == kCalcColumn ? QStringLiteral("l_unEntrustAmount") : field)
                                    .AsString()
                                    .trimmed();
            auto* item = new QTableWidgetItem(LineCaption(field, raw));
            // The raw value is kept beside the caption, since a caption such as a grouped number
            // or a name cannot be used as a key or in a sum.
            item->setData(Qt::UserRole, raw);
            // Cells other than the quantity are read-only, and for the classes "f" and "g" the
            // quantity is too, with a grey background to show it.
            if (c != kCalcColumn || OneOfCodes(Values.BusinClass, "fg"))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == kCalcColumn && OneOfCodes(Values.BusinClass, "fg"))
                item->setBackground(palette().button());
            dbgrdhInstr->setItem(r, c, item);
        }
    }
    EventsOff = false;
    if (r > 0)
        dbgrdhInstr->selectRow(0);
    qint64 sum = 0;
    for (qint64 q : LineQuantities())
        sum += q;
    lblSum->setText(GroupedNumber(double(sum), 0));
}

void TfrmBondDialogueOfferOp::LoadBankAccounts()
{
    // A set, so several lines of one fund ask for its accounts once.
    std::set<int> funds;
    for (int r = 0; r < dbgrdhInstr->rowCount(); ++r)
        funds.insert(LineText(r, "L_FUND_ID").toInt());
    FillOwnBankAccounts(fmBankAccount, funds);
}

// Looks among the grid's columns first and in the query's row after that. For l_calc_amount it
// gives the current quantity rather than the loaded one. A row out of range gives an empty text.
QString TfrmBondDialogueOfferOp::LineText(int Row, const char* Field) const
{
    const QString f = QString::fromLatin1(Field);
    for (int c = 0; c <= kCalcColumn; ++c)
        if (f.compare(QLatin1String(kLineFields[c]), Qt::CaseInsensitive) == 0) {
            const QTableWidgetItem* item = dbgrdhInstr->item(Row, c);
            return item ? item->data(Qt::UserRole).toString() : QString();
        }
    // Fields not shown come from the query's row.
    return Row < 0 || Row >= Lines.size() ? QString() : Lines[Row].value(f.toLower());
}

int TfrmBondDialogueOfferOp::SettleDate() const
{
    return DateInt(dtpSettleDate->date());
}

double TfrmBondDialogueOfferOp::Quantity() const
{
    return EditNumber(edtBondAmount);
}

QList<qint64> TfrmBondDialogueOfferOp::LineQuantities() const
{
    QList<qint64> out;
    for (int r = 0; r < dbgrdhInstr->rowCount(); ++r) {
        const QTableWidgetItem* item = dbgrdhInstr->item(r, kCalcColumn);
        // The stored value is the query's text after loading and a number after a change;
        // toLongLong reads both. A missing cell counts as 0, which keeps the list as long as the
        // grid.
        out << (item ? item->data(Qt::UserRole).toLongLong() : 0);
    }
    return out;
}

void TfrmBondDialogueOfferOp::WriteBalances(double Net, double Full, double Q)
{
    // Prices are per 100 of face and a piece is 100 of face, so price times pieces gives the
    // amount directly: 99.5 times 1,000 pieces is 99,500.00.
    edtBondNetBalance->setText(GroupedNumber(Net * Q, 2));
    edtBondFullBalance->setText(GroupedNumber(Full * Q, 2));
    edtBondNetBalance->Validate();
    edtBondFullBalance->Validate();
}

void TfrmBondDialogueOfferOp::DistributeOfferQuantity()
{
    const int n = dbgrdhInstr->rowCount();
    if (n == 0)
        return;
    const int current = dbgrdhInstr->currentRow();
    // The shares are worked out from the lines' free quantities, not from the quantity column, so
    // pressing the button twice gives the same result and earlier manual changes are replaced.
    QList<double> rests;
    for (int r = 0; r < n; ++r)
        rests << LineText(r, "l_unEntrustAmount").toDouble();
    // The namespace has to be named: the member function of the same name would otherwise hide the
    // one that does the sharing.
    const QList<qint64> share = bank::DistributeOfferQuantity(Quantity(), rests,
                                                              BuySellClass == QLatin1String("1") ? BuyUnit : SellUnit);
    EventsOff = true;
    qint64 sum = 0;
    for (int r = 0; r < n; ++r) {
        QTableWidgetItem* item = dbgrdhInstr->item(r, kCalcColumn);
        item->setData(Qt::UserRole, share[r]);
        item->setText(GroupedNumber(double(share[r]), 0));
        sum += share[r];
    }
    lblSum->setText(GroupedNumber(double(sum), 0));
    EventsOff = false;
    // Puts the selection back on the row the user had before the cells were rewritten.
    if (current >= 0)
        dbgrdhInstr->selectRow(current);
}

bool TfrmBondDialogueOfferOp::CellQuantityValidate(int Row, const QString& Text)
{
    QTableWidgetItem* item = dbgrdhInstr->item(Row, kCalcColumn);
    const qint64 q = OfferCellQuantity(Text);
    // The last accepted quantity is still under Qt::UserRole, because typing changes the shown
    // text only; a refused entry is restored from it.
    const qint64 before = item->data(Qt::UserRole).toLongLong();
    QString refusal;
    if (q <= 0)
        refusal = QStringLiteral("输入的数量必须大于0！");
    else if (q % (BuySellClass == QLatin1String("1") ? BuyUnit : SellUnit) != 0)
        refusal = QStringLiteral("数量必须是最小买卖单位的整数倍！");
    EventsOff = true;
    if (!refusal.isEmpty()) {
        item->setText(GroupedNumber(double(before), 0));
        // Cleared before the box opens, so the handlers are not left silent while it is shown.
        EventsOff = false;
        ShowErrorBox(refusal);
        return false;
    }
    item->setData(Qt::UserRole, q);
    item->setText(GroupedNumber(double(q), 0));
    qint64 sum = 0;
    for (qint64 v : LineQuantities())
        sum += v;
    lblSum->setText(GroupedNumber(double(sum), 0));
    EventsOff = false;
    return true;
}

// Compares the net price with the instruction's price, a ceiling for a buy and a floor for a sale.
// With 99.5 instructed, a buy at 99.6 or a sale at 99.4 lies beyond it. Parameter 10501 then
// decides: "2" asks the user, "3" refuses, and another value lets the price through. An instructed
// price of zero or less sets no limit.
bool TfrmBondDialogueOfferOp::NetPriceWithinLimit()
{
    const double limit = Values.Price, net = EditNumber(edtBondNetPrice);
    if (limit <= 0)
        return true;
    const QString mode = Param(10501, "1");
    const bool buy = Values.Direction == QLatin1String("3");
    const bool beyond = buy ? FloatGreater(net, limit) : FloatLess(net, limit);
    if (!beyond)
        return true;
    const QString shown = GroupedNumber(limit, 4);
    if (mode == QLatin1String("2"))
        return ShowYesNoBox(1,
                            (buy ? QStringLiteral("净价价格高于指令限价(") : QStringLiteral("净价价格低于指令限价(")) +
                                shown + QStringLiteral("元),是否继续?"),
                            QStringLiteral("提示"));
    if (mode == QLatin1String("3")) {
        ShowMessageBox((buy ? QStringLiteral("净价价格不能高于指令限价(") : QStringLiteral("净价价格不能低于指令限价(")) +
                           shown + QStringLiteral("元)"),
                       QStringLiteral("提示"));
        return false;
    }
    return true;
}

// Prices the bond for the fund of each line and keeps the one best for the offer: the lowest for a
// buy, the highest for a sale. With 101.9 and 102.0, a buy takes 101.9. A price of 0 means none
// was found and is skipped, so the result is 0 when no line has a price.
double TfrmBondDialogueOfferOp::PriceFromYield(double Yield) const
{
    const bool buy = Values.Direction == QLatin1String("3");
    double best = 0;
    for (int r = 0; r < dbgrdhInstr->rowCount(); ++r) {
        const double p = GetBondPrice(LineText(r, "L_FUND_ID").toInt(), Values.InterCode, SettleDate(), Values.YieldKind,
                                      Yield);
        if (p == 0)
            continue;
        if (best == 0 || (buy ? p < best : p > best))
            best = p;
    }
    return best;
}

namespace {
// Answers "1" when typed prices must not move each other; the callers compare with that value and
// treat the rest alike. Classes "f" and "g" are fixed to it, and for others the operator's own
// setting decides.
QString RecalcMode(const QString& BusinClass)
{
    if (OneOfCodes(BusinClass, "fg"))
        return QStringLiteral("1");
    QString mode;
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("FixTotalBalance"), QStringLiteral("0"), mode);
    return mode.trimmed();
}
bool Positive(const TCustomKwEdit* E)
{
    bool ok = false;
    const double v = E->text().remove(QLatin1Char(',')).toDouble(&ok);
    return ok && v > 0;
}
}  // namespace

void TfrmBondDialogueOfferOp::RecalcFromNetPrice()
{
    // A recalculation writes and validates other price fields; this guard stops their handlers
    // from running it again from inside.
    if (Recalculating)
        return;
    Recalculating = true;
    EventsOff = true;
    const double net = EditNumber(edtBondNetPrice), interest = EditNumber(edtBondInterest), q = Quantity();
    const auto yield = [&] {
        // A negative net price is passed on as 0.
        edtBondYield->setText(Fixed4(GetBondYield(Values.InterCode, SettleDate(), Values.YieldKind, net > 0 ? net : 0)));
        edtBondYield->Validate();
    };
    // In mode "1" a full price already entered is kept and the interest gives way: full 101 and
    // net 99.5 make it 1.5. The full amount then stays as it was, and the yield is filled only if
    // it is not yet positive.
    if (RecalcMode(Values.BusinClass) == QLatin1String("1")) {
        if (!Positive(edtBondFullPrice)) {
            edtBondFullPrice->setText(Fixed4(net + interest));
            WriteBalances(net, net + interest, q);
        } else {
            edtBondInterest->setText(Fixed4(EditNumber(edtBondFullPrice) - net));
            edtBondNetBalance->setText(GroupedNumber(net * q, 2));
        }
        if (!Positive(edtBondYield))
            yield();
    } else {
        // Here the interest is kept and the full price follows: net 99.5 with interest 1.2 makes
        // 100.7, and the yield is worked out anew.
        edtBondFullPrice->setText(Fixed4(net + interest));
        WriteBalances(net, net + interest, q);
        yield();
    }
    edtBondFullPrice->Validate();
    EventsOff = false;
    Recalculating = false;
}

void TfrmBondDialogueOfferOp::RecalcFromFullPrice()
{
    if (Recalculating)
        return;
    Recalculating = true;
    EventsOff = true;
    const double full = EditNumber(edtBondFullPrice), q = Quantity();
    // The mirror of the net price case. In mode "1" the net price is kept and the interest takes
    // the difference. Otherwise the interest is kept: full 100.7 less 1.2 gives net 99.5, from
    // which the yield follows.
    if (RecalcMode(Values.BusinClass) == QLatin1String("1")) {
        edtBondInterest->setText(Fixed4(full - EditNumber(edtBondNetPrice)));
        edtBondFullBalance->setText(GroupedNumber(full * q, 2));
    } else {
        const double interest = EditNumber(edtBondInterest), net = full - interest;
        edtBondNetPrice->setText(Fixed4(net));
        edtBondYield->setText(Fixed4(GetBondYield(Values.InterCode, SettleDate(), Values.YieldKind, net > 0 ? net : 0)));
        WriteBalances(net, net + interest, q);
        edtBondNetPrice->Validate();
        edtBondYield->Validate();
    }
    EventsOff = false;
    Recalculating = false;
}

void TfrmBondDialogueOfferOp::RecalcFromYield()
{
    // In mode "1" a typed yield stands for itself and changes no price.
    if (Recalculating || RecalcMode(Values.BusinClass) == QLatin1String("1"))
        return;
    Recalculating = true;
    EventsOff = true;
    // The price found from the yield is treated as a full price, so the interest is taken off to
    // get the net: 100.7 less 1.2 is 99.5. The interest itself is not changed.
    const double interest = EditNumber(edtBondInterest), net = PriceFromYield(EditNumber(edtBondYield)) - interest;
    edtBondNetPrice->setText(Fixed4(net));
    edtBondFullPrice->setText(Fixed4(net + interest));
    WriteBalances(net, net + interest, Quantity());
    edtBondNetPrice->Validate();
    edtBondFullPrice->Validate();
    EventsOff = false;
    Recalculating = false;
}

bool TfrmBondDialogueOfferOp::QuantityValidate()
{
    // Cut to whole pieces with a tolerance, so a value a hair below a whole number because of
    // floating point does not lose a piece.
    const double q = double(TruncWithTolerance(Quantity()));
    if (!CheckInstrTradeUnit(Values.InterCode, Values.Direction, std::int64_t(q))) {
        ShowMessageBox(QStringLiteral("报价数量应当是最小买卖单位的整数倍!"), QStringLiteral("提示"));
        return false;
    }
    // The limit is checked only while the instruction has a free quantity. It is the instructed
    // amount with its tolerance, in whole pieces.
    if (Values.UnEntrustAmount > 0) {
        const double limit = double(
            TruncWithTolerance(instructions::GetToleranceLimit(QStringLiteral("1"), Values.InstrAmount).toDouble()));
        const QString mode = Param(10501, "1");
        const QString shown = QString::number(limit, 'f', 0);
        // What was entrusted before counts as well: with a limit of 1,000 and 600 already
        // entrusted, typing 500 gives 1,100 and brings up the question. Mode "3" refuses the same
        // case, and other modes accept it.
        if (mode == QLatin1String("2") && FloatGreater(q + Entrusted, limit) &&
            !ShowYesNoBox(1, QStringLiteral("报价数量将超出指令容忍限量(") + shown + QStringLiteral("张),是否继续?"),
                          QStringLiteral("提示")))
            return false;
        if (mode == QLatin1String("3") && FloatGreater(q + Entrusted, limit)) {
            ShowMessageBox(QStringLiteral("报价数量不能超出指令容忍限量(") + shown + QStringLiteral("张)!"),
                           QStringLiteral("提示"));
            return false;
        }
    }
    EventsOff = true;
    // The amounts follow the new quantity, but the grid's lines do not. They have to be shared out
    // or edited before sending, since CheckBeforeSend compares their sum with this field.
    WriteBalances(EditNumber(edtBondNetPrice), EditNumber(edtBondFullPrice), q);
    EventsOff = false;
    return true;
}

bool TfrmBondDialogueOfferOp::SpeedValidate()
{
    QDate d;
    // The settle date is counted from the business date by the typed speed. When no date can be
    // given, the entry is refused and the old date stays.
    if (!SettleDateAfter(GetBusinessDate(), edtBondLiquidateSpeed->text().toInt(), "交割日", d))
        return false;
    dtpSettleDate->setDate(d);
    return true;
}

void TfrmBondDialogueOfferOp::btnRivalOperatorClick()
{
    const QString rival = fmBondTradeRival->GetValue().trimmed();
    if (rival.isEmpty())
        return;
    QString caption;
    // The trader's number and name are kept in the two members and go into the offer through
    // PutOfferRival; the button's caption changes only when the editing was confirmed.
    if (EditRivalTrader(rival, false, RivalTraderId, RivalTraderName, caption))
        btnRivalOperator->setText(caption);
}

// Checks the offer as a whole, then line by line, and stops at the first refusal. It may put
// questions to the user, so it belongs directly before the send. An empty grid gives false without
// a message.
bool TfrmBondDialogueOfferOp::CheckBeforeSend()
{
    const int n = dbgrdhInstr->rowCount();
    if (n == 0)
        return false;
    const auto refuse = [](const QString& Text) {
        ShowMessageBox(Text, QStringLiteral("提示"));
        return false;
    };
    if (!OfferElementsUnchanged(Elements))
        return false;
    if (fmBondTradeRival->GetValue().trimmed().isEmpty() || fmSettleType->GetValue().trimmed().isEmpty())
        return refuse(QStringLiteral("警告：当前操作的银行间债券买卖指令指令信息不完整。\r\n\r\n  "
                                     "发送对话报价时交易对手/结算方式必须选择 "));
    if (!Positive(edtBondNetPrice) || !Positive(edtBondFullPrice) || !Positive(edtBondNetBalance) ||
        !Positive(edtBondFullBalance))
        return refuse(QStringLiteral("警告：净价价格/全价价格/净价金额/全价金额不能小于等于零！  "));
    const QList<qint64> quantities = LineQuantities();
    const double net = EditNumber(edtBondNetPrice);
    double sum = 0;
    for (int r = 0; r < n; ++r) {
        const QString prefix = OfferLinePrefix(LineText(r, "L_FUND_ID"), LineText(r, "L_BASECOMBI_ID"), Values.StockName);
        const qint64 q = quantities[r];
        if (q <= 0)
            return refuse(prefix + QStringLiteral("报价数量为0！"));
        // Repeated for each line because the check on the total does not cover the split: 300
        // pieces as 150 and 150 break a unit of 100, though the total fits.
        if (!CheckInstrTradeUnit(Values.InterCode, Values.Direction, q))
            return refuse(prefix + QStringLiteral("报价数量应当是最小买卖单位的整数倍!"));
        // The "-1" of an open settlement type is turned into an empty text, so it is not taken for
        // an instructed type to compare with the chosen one.
        if (!dealrules::CheckSettleTypeAdvantage(LineText(r, "L_FUND_ID"), fmBondTradeRival->GetValue().trimmed(),
                                                 Values.Direction,
                                                 Values.SettleType == QLatin1String("-1") ? QString() : Values.SettleType,
                                                 fmSettleType->GetValue().trimmed(), prefix, 1))
            return false;
        QString message;
        // A true result means the line would exceed its instruction. The user or the system's
        // setting must then allow it; the first text serves the refusal and the second the
        // question.
        if (dealrules::CheckOverInstruction(LineText(r, "L_DAILY_INSTRUCTION_NO"), LineText(r, "L_INDEX_DAILY_MODIFY"),
                                            LineText(r, "l_stock_serial_no"), LineText(r, "c_busin_class"), Values.Direction,
                                            double(q), net, net * double(q), message) &&
            !dealrules::ConfirmOverInstruction(prefix + message + QStringLiteral("会做超指令，系统设置不能做超！"),
                                               prefix + message + QStringLiteral("是否允许做超指令？")))
            return false;
        sum += double(q);
    }
    // The grid and the quantity field are edited separately. Lines of 300 and 200 against an offer
    // of 600 are refused here.
    if (!FloatEqual(sum, Quantity()))
        return refuse(QStringLiteral("指令报价数量之和与报价数量不同！"));
    return true;
}

QString TfrmBondDialogueOfferOp::OfferText() const
{
    TkwPackage p;
    const bool strike = Values.YieldKind == QLatin1String("1");
    // The field holds percent and the record a fraction: 3.25 is sent as 0.0325, which is why the
    // yields below are written with six decimals.
    const double yield = EditNumber(edtBondYield) / 100, net = EditNumber(edtBondNetPrice),
                 interest = EditNumber(edtBondInterest);
    p.SetValue(QStringLiteral("c_busin_class"), QStringLiteral("2"));
    p.SetValue(QStringLiteral("vc_inter_code"), Values.InterCode);
    p.SetValue(QStringLiteral("c_entrust_direction"), Values.Direction);
    p.SetIntValue(QStringLiteral("l_settle_speed"), edtBondLiquidateSpeed->text().toInt());
    // The yield goes into one of these two fields, chosen by the yield kind that also set the
    // label in Fill; the other is sent as 0.
    p.SetFloatValue(QStringLiteral("en_first_mature_yield"), strike ? 0 : yield, 6);
    p.SetFloatValue(QStringLiteral("en_first_strike_yield"), strike ? yield : 0, 6);
    p.SetValue(QStringLiteral("en_second_mature_yield"), QStringLiteral("0"));
    p.SetFloatValue(QStringLiteral("en_first_net_price"), net, 4);
    p.SetFloatValue(QStringLiteral("en_first_settle_interest"), interest, 12);
    // Added up from net price and interest instead of read from the full price field, so the three
    // values in the record agree with each other.
    p.SetFloatValue(QStringLiteral("en_first_full_price"), net + interest, 12);
    p.SetValue(QStringLiteral("en_mature_net_price"), QStringLiteral("0"));
    p.SetValue(QStringLiteral("en_mature_settle_interest"), QStringLiteral("0"));
    p.SetIntValue(QStringLiteral("l_first_settle_date"), SettleDate());
    p.SetValue(QStringLiteral("l_second_settle_date"), QStringLiteral("0"));
    p.SetValue(QStringLiteral("c_first_settle_type"), fmSettleType->GetValue().trimmed());
    p.SetValue(QStringLiteral("c_second_settle_type"), QString());
    PutOfferParties(p, mmoRemark->toPlainText(), fmBankAccount, fmTraderName);
    p.SetValue(QStringLiteral("en_rate"), QStringLiteral("0"));
    // The chosen counterparty travels with the offer; without it the offer names none.
    PutOfferRival(p, RivalTraderId, RivalTraderName, fmBondTradeRival->GetValue());
    const QList<qint64> quantities = LineQuantities();
    // Each line's fields carry its row number as a suffix, from 0 to l_count - 1, so the count
    // written after the loop must match the rows.
    for (int r = 0; r < dbgrdhInstr->rowCount(); ++r) {
        const QString i = QString::number(r);
        PutOfferLineKeys(p, r, [this, r](const char* Field) { return LineText(r, Field); });
        // Face amount, at 100 a piece: 300 pieces give 30000.00. The next field is the net amount
        // of the same line, 99.5 times 300, or 29850.00.
        p.SetFloatValue(QStringLiteral("bal_") + i, double(quantities[r]) * 100, 2);
        p.SetFloatValue(QStringLiteral("fclbal_") + i, net * double(quantities[r]), 2);
        p.SetValue(QStringLiteral("sclbal_") + i, QStringLiteral("0"));
        p.SetValue(QStringLiteral("bondcnt_") + i, QStringLiteral("0"));
    }
    p.SetIntValue(QStringLiteral("l_count"), dbgrdhInstr->rowCount());
    return p.GetText();
}

// The text is built only after the check has passed, from the same cells and fields the check
// read. The result tells the confirm button whether to close the dialog.
bool TfrmBondDialogueOfferOp::SendDialogueOffer()
{
    if (!CheckBeforeSend())
        return false;
    return SendOfferRecord(QStringLiteral("发送对话报价服务字符串："), OfferText());
}

}  // namespace bank
