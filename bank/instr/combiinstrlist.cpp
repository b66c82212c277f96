/*
 * Keeps a growing batch of instruction entries as deep copies and shows them as rows in a grid
 * whose layout depends on the business class. A caller first sets the class, then adds entries:
 * they are copied into StoredBatch and ShowEntry turns their visible lines into dataset rows. The
 * rows carry the entry's temp and batch serial numbers, which lead from the current row back to
 * the stored entries when these are read, replaced or deleted. Stored entries are not removed one
 * by one: a zero l_temp_no marks them dead, and the copying and rebuilding code passes over them.
 * Values stay raw in the dataset and become names, dates and figures only in the grid model's Text
 * callback.
 */
#include "bank/instr/combiinstrlist.h"

#include "bank/frame/accountcaption.h"
#include "bank/frame/dealgrid.h"
#include "framework/data/common/refnames.h"
#include "framework/ui/controls/datagrid.h"
#include "bank/instr/fixedtradedef.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "instructions/engine/instrcache.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace bank {

namespace cache = instructions::cache;
using instructions::TBatchInstrDirect;
using instructions::TInstrDirect;

namespace {

// The frame's own rows, in its order ("@JJ@" the accounts' caption); the pictures of the figures,
// grouped or not; the last fields not shown.
constexpr TDataGridColumn kColumns[] = {
    {.field = "L_FUND_ID", .type = kwfield::ftInteger, .title = "@JJ@名称"},
    {.field = "L_BASECOMBI_ID", .type = kwfield::ftInteger, .title = "组合名称"},
    {.field = "L_TRADE_RIVAL_NO", .type = kwfield::ftInteger, .title = "交易对手"},
    {.field = "l_hg_days", .type = kwfield::ftInteger, .title = "回购期限"},
    {.field = "en_hg_ratio", .type = kwfield::ftFloat, .title = "回购利率(%)"},
    {.field = "c_hg_direction", .type = kwfield::ftString, .size = 256, .title = "回购方向"},
    {.field = "VC_INTER_CODE", .type = kwfield::ftString, .size = 256, .title = "债券代码"},
    {.field = "vc_stock_name", .type = kwfield::ftString, .size = 256, .title = "债券名称"},
    {.field = "C_ENTRUST_DIRECTION", .type = kwfield::ftString, .size = 256, .title = "委托方向"},
    {.field = "EN_INTEREST", .type = kwfield::ftFloat, .title = "应计利息", .format = "0.0000"},
    {.field = "L_AMOUNT", .type = kwfield::ftFloat, .title = "券面金额(万元)", .format = "#,##0"},
    {.field = "EN_PRICE1", .type = kwfield::ftFloat, .title = "净价", .format = "0.0000"},
    {.field = "EN_PROFIT_RATIO", .type = kwfield::ftFloat, .title = "到期收益率(%)", .format = "0.0000"},
    {.field = "en_fullprice", .type = kwfield::ftFloat, .title = "全价", .format = "0.0000"},
    {.field = "EN_INTERESTBALANCE", .type = kwfield::ftFloat, .title = "总应计利息", .format = "#,##0.00"},
    {.field = "EN_FULLBALANCE", .type = kwfield::ftFloat, .title = "结算金额", .format = "#,##0.00"},
    {.field = "L_FIRST_SETTLE_DATE", .type = kwfield::ftInteger, .title = "结算日期"},
    {.field = "C_FIRST_SETTLE_TYPE", .type = kwfield::ftString, .size = 256, .title = "结算方式"},
    {.field = "L_SETTLE_SPEED", .type = kwfield::ftInteger, .title = "清算速度"},
    {.field = "en_second_price1", .type = kwfield::ftFloat, .title = "净价", .format = "0.0000"},
    {.field = "en_second_profit_ratio", .type = kwfield::ftFloat, .title = "到期收益率", .format = "0.0000"},
    {.field = "en_second_fullprice", .type = kwfield::ftFloat, .title = "全价", .format = "0.0000"},
    {.field = "en_second_interestbalance", .type = kwfield::ftFloat, .title = "总应计利息", .format = "#,##0.00"},
    {.field = "en_second_fullbalance", .type = kwfield::ftFloat, .title = "结算金额", .format = "#,##0.00"},
    {.field = "L_SECOND_SETTLE_DATE", .type = kwfield::ftInteger, .title = "结算日期"},
    {.field = "C_SECOND_SETTLE_TYPE", .type = kwfield::ftString, .size = 256, .title = "结算方式"},
    {.field = "L_LIMIT_OPERATOR", .type = kwfield::ftInteger, .title = "交易员"},
    {.field = "VC_RIVALTRADER_NAME", .type = kwfield::ftString, .size = 256, .title = "对手方交易员"},
    {.field = "L_RIVALACCOUNT_NO", .type = kwfield::ftInteger, .title = "对手方银行账户"},
    {.field = "C_BUSIN_CLASS", .type = kwfield::ftString, .size = 256, .title = "业务分类"},
    {.field = "VC_SUMMARY", .type = kwfield::ftString, .size = 256, .title = "备注"},
    {.field = "L_DIRECT_OPERATOR", .type = kwfield::ftInteger, .title = "录入员"},
    {.field = "en_fee", .type = kwfield::ftFloat, .title = "手续费", .format = "#,##0.00"},
    {.field = "en_fee_ratio", .type = kwfield::ftFloat, .title = "手续费率", .format = "0.00"},
    {.field = "c_fee_type", .type = kwfield::ftString, .size = 256, .title = "手续费方式"},
    {.field = "en_balance", .type = kwfield::ftFloat, .shown = false},
    {.field = "l_temp_no", .type = kwfield::ftInteger, .shown = false},
    {.field = "l_batch_serial_no", .type = kwfield::ftInteger, .shown = false},
};

// An entry counts as internal when its trade rival is one of the own funds; one without a header
// does not. RowIsInternalDeal makes the same test on a grid row, and the two must agree, since
// keys taken from rows are compared with keys taken from entries.
bool IsInternal(const TInstrDirect& E)
{
    return E.Head && IsOwnFundRival(E.Head->l_trade_rival_no);
}

// The header must be present here: IsInternal accepts a null one, but the key is then read through
// it. CopyBatchEntries calls this only after its own header check.
int KeyOf(const TInstrDirect& E)
{
    return IsInternal(E) ? E.Head->l_batch_serial_no : E.Head->l_temp_no;
}

}  // namespace

// Appends to Target without clearing it, so a caller can gather several sources in one batch. The
// two filters work on different keys: OnlyKey is compared with the temp number alone, while
// ExcludedKey is compared with KeyOf, which for an internal deal is the batch serial number and so
// drops both of its entries.
void CopyBatchEntries(const TBatchInstrDirect& Source, TBatchInstrDirect& Target, int ExcludedKey, int OnlyKey)
{
    for (const TInstrDirect& s : Source) {
        // Entries without a header or with temp number 0 are dropped here, so dead entries never
        // reach a caller's batch, and whatever this function appends has a header.
        if (!s.Head || s.Head->l_temp_no == 0 || (OnlyKey != -1 && s.Head->l_temp_no != OnlyKey))
            continue;
        if (ExcludedKey != -1 && KeyOf(s) == ExcludedKey)
            continue;
        TInstrDirect t;
        t.Head = new instructions::IN_DIRECT(*s.Head);
        // A missing rate exchange or treaty record becomes a default one, so in a copy neither
        // pointer is null. ShowEntry's checks on them therefore pass for stored entries, and with
        // no source record the row shows the default record's values.
        t.RateExchange = s.RateExchange ? new instructions::IN_DAILYRATEEXCHANGE(*s.RateExchange)
                                        : new instructions::IN_DAILYRATEEXCHANGE;
        t.TreatyHG = s.TreatyHG ? new instructions::IN_TREATYHGDETAIL(*s.TreatyHG) : new instructions::IN_TREATYHGDETAIL;
        for (const auto* line : s.Stocks)
            t.Stocks.push_back(new instructions::IN_DAILYSTOCK(*line));
        for (const auto* bond : s.Bonds)
            t.Bonds.push_back(new instructions::IN_DAILYBOND(*bond));
        // The batch takes over the raw pointers just allocated; nothing frees them until
        // FreeInstrDirects is called on that batch.
        Target.push_back(t);
    }
}

TCombiInstrList::TCombiInstrList(QWidget* Owner) : TBaseFrame(Owner)
{
    setupUi();
}

// StoredBatch owns its records, the replaced and deleted entries included, and this is where they
// are freed. The widgets, dataset and model are Qt children and go with their parents.
TCombiInstrList::~TCombiInstrList()
{
    FreeInstrDirects(StoredBatch);
}

void TCombiInstrList::setupUi()
{
    setObjectName(QStringLiteral("CombiInstrList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    kwqryInstr = new TKwDataSet(this);
    kwqryInstr->setObjectName(QStringLiteral("kwqryInstr"));
    // Fields are added in the order of kColumns, hidden ones too, so a field's index is also its
    // grid column. SetBusinClass depends on this when it turns a field name into a column to hide,
    // title or move.
    for (const TDataGridColumn& c : kColumns)
        kwqryInstr->AddField(QString::fromLatin1(c.field), c.type, c.size);
    dsInstr = new TDataGridModel(kwqryInstr, this);
    // Turns a raw cell value into the text shown. The tests run from top to bottom and the first
    // match returns, so a field with a rule of its own never reaches the general picture loop at
    // the end.
    dsInstr->Text = [this](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        if (kwqryInstr->IsEmpty())
            return QString();
        // Reads as 0 when the cell is empty or not a whole number; the rules below use that to
        // show blanks for a missing rival, date or account.
        const int n = Value.trimmed().toInt();
        if (IsField(Field, "L_FUND_ID"))
            return FundName(Value, TNameFallback::Empty);
        if (IsField(Field, "L_BASECOMBI_ID"))
            return cache::CombiName(n);
        if (IsField(Field, "L_TRADE_RIVAL_NO"))
            return n > 0 ? RivalCaption(Value) : QString();
        if (IsField(Field, "VC_INTER_CODE"))
            return StockReportCode(Value);
        // The dataset holds the security's inter code in this field as well, put there by
        // ShowEntry; the name is looked up only for display.
        if (IsField(Field, "VC_STOCK_NAME"))
            return StockName(Value, TNameFallback::Empty);
        if (IsField(Field, "C_ENTRUST_DIRECTION")) {
            const QString d = Value.trimmed();
            QString text;
            // Directions 5 and 6 have a wording of their own in class "f" and take the dictionary
            // name in other classes. Directions 3 and 4 are reduced to buy or sell by their
            // position side.
            if (d == QLatin1String("5") || d == QLatin1String("6"))
                text = BusinClass == QLatin1String("f")
                           ? (d == QLatin1String("5") ? QStringLiteral("正回购") : QStringLiteral("逆回购"))
                           : DirectionName(QStringLiteral("5"), d, TNameFallback::Empty);
            else if (d == QLatin1String("3") || d == QLatin1String("4"))
                text = cache::PositionSide(QStringLiteral("5"), d) == QLatin1String("1") ? QStringLiteral("买入")
                                                                                         : QStringLiteral("卖出");
            else
                text = DirectionName(QStringLiteral("5"), d, TNameFallback::Empty);
            // Comes last because it replaces whatever was chosen above: in class "P" ShowEntry
            // stores the exchange type in this field, not a trade direction. "1" reads as paying
            // fixed, any other value as receiving fixed.
            if (BusinClass == QLatin1String("P"))
                text = d == QLatin1String("1") ? QStringLiteral("支付固定") : QStringLiteral("收取固定");
            return text;
        }
        if (IsField(Field, "L_FIRST_SETTLE_DATE") || IsField(Field, "L_SECOND_SETTLE_DATE"))
            return n > 0 ? FormatIntDateText(QString::number(n)) : QString();
        if (IsField(Field, "C_FIRST_SETTLE_TYPE") || IsField(Field, "C_SECOND_SETTLE_TYPE"))
            return cache::DictionaryText(40334, Value.trimmed());
        // An empty cell gives "T+0", since n is then 0.
        if (IsField(Field, "L_SETTLE_SPEED"))
            return QStringLiteral("T+") + QString::number(n);
        if (IsField(Field, "L_LIMIT_OPERATOR") || IsField(Field, "L_DIRECT_OPERATOR"))
            return OperatorName(Value, TNameFallback::Empty);
        // The row holds the account's serial number; the account text is read from the database
        // each time the cell's text is asked for. Zero and negative numbers skip the query.
        if (IsField(Field, "L_RIVALACCOUNT_NO")) {
            if (n <= 0)
                return QString();
            QVariant v;
            SelectSqlValue(QStringLiteral("select vc_account from tbankaccount where l_serial_no =:serial"), 20, v,
                           {{QStringLiteral("serial"), n}});
            return v.toString();
        }
        if (IsField(Field, "C_BUSIN_CLASS"))
            return cache::DictionaryText(40396, Value.trimmed());
        if (IsField(Field, "C_FEE_TYPE"))
            return cache::DictionaryText(60117, Value.trimmed());
        // Stands before the picture loop, so the fee takes this mask and not the picture given in
        // kColumns.
        if (IsField(Field, "EN_FEE"))
            return FormatFloatMask(Value.toDouble(), u"###,###.00");
        // A figure in its column's picture, nought and an empty cell too.
        for (const TDataGridColumn& c : kColumns)
            if (*c.format && Field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
                return FormatFloatMask(Value.toDouble(), QString::fromLatin1(c.format));
        Q_UNUSED(Row);
        return std::nullopt;
    };
    dbgdInstr = new QTableView(this);
    dbgdInstr->setObjectName(QStringLiteral("dbgdInstr"));
    dbgdInstr->setModel(dsInstr);
    dbgdInstr->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgdInstr->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgdInstr->setSortingEnabled(true);
    dbgdInstr->verticalHeader()->hide();
    layout->addWidget(dbgdInstr, 1);
    pnlBottom = new TPanel(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* row = new QHBoxLayout(pnlBottom);
    row->addStretch(1);
    btnModify = new TKwButton(QStringLiteral("修改"), pnlBottom);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnCancle = new TKwButton(QStringLiteral("删除"), pnlBottom);
    btnCancle->setObjectName(QStringLiteral("btnCancle"));
    row->addWidget(btnModify);
    row->addWidget(btnCancle);
    layout->addWidget(pnlBottom);
    connect(btnCancle, &QAbstractButton::clicked, this, [this] { btnCancleClick(); });
    InstallAccountColumns(dbgdInstr, dsInstr, kColumns);
    OpenEmpty();
}

// Safe to repeat: the dataset is created only while inactive, so AddInstructions can call it each
// time without losing rows.
void TCombiInstrList::OpenEmpty()
{
    // The rows are the frame's own: the columns are made here, not read from the tables.
    if (!kwqryInstr->Active())
        kwqryInstr->CreateDataSet();
}

// Lays the grid out for one class and stores the class, which the direction texts and
// DeleteCurrent also read; it belongs before the first rows are added. Only the repo and fee
// columns are hidden afresh at each call. Titles, widths, positions and the columns a class hides
// are applied on top of the layout already there.
void TCombiInstrList::SetBusinClass(const QString& Class)
{
    BusinClass = Class;
    // Gives -1 for an unknown field, and the helpers below then do nothing, so a misspelt name in
    // the lists passes silently.
    const auto column = [this](const char* Field) {
        TKwField* f = kwqryInstr->FindField(QString::fromLatin1(Field));
        return f ? f->Index() : -1;
    };
    const auto show = [&](std::initializer_list<const char*> Fields, bool On) {
        for (const char* f : Fields)
            if (const int c = column(f); c >= 0)
                dbgdInstr->setColumnHidden(c, !On);
    };
    const auto title = [&](const char* Field, const char* Text) {
        if (const int c = column(Field); c >= 0)
            dsInstr->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(Text));
    };
    QHeaderView* header = dbgdInstr->horizontalHeader();
    // Hiding, titles and widths go by the logical column, but moveSection wants visual positions.
    // The present visual index is therefore looked up at each move, as earlier moves may have
    // shifted the section.
    const auto move = [&](const char* Field, int Position) {
        if (const int c = column(Field); c >= 0)
            header->moveSection(header->visualIndex(c), Position);
    };
    const auto width = [&](const char* Field, int Width) {
        if (const int c = column(Field); c >= 0)
            dbgdInstr->setColumnWidth(c, Width);
    };
    // Starts from the plain layout with the repo and fee columns off; the branches switch on what
    // their class needs. A class without a branch keeps this layout.
    show({"l_hg_days", "en_hg_ratio", "c_hg_direction", "en_second_price1", "en_second_profit_ratio", "en_second_fullprice",
          "en_second_interestbalance", "en_second_fullbalance", "L_SECOND_SETTLE_DATE", "C_SECOND_SETTLE_TYPE", "en_fee",
          "en_fee_ratio", "c_fee_type"},
         false);
    if (Class == QLatin1String("O")) {
        show({"EN_INTEREST"}, false);
        title("l_hg_days", "回购天数");
        title("VC_INTER_CODE", "标的券代码");
        title("vc_stock_name", "标的券名称");
        width("VC_INTER_CODE", 70);
        width("vc_stock_name", 70);
        // Counted from the order of kColumns, the amount goes from 10 to 9 and the settle speed
        // from 18 to 10. This takes the speed out from between the two settlement groups: the
        // first then fills 12 to 18 and the second 19 to 25, side by side under their shared title
        // prefixes.
        move("L_AMOUNT", 9);
        move("L_SETTLE_SPEED", 10);
        title("EN_PRICE1", "首次结算要素|净价");
        title("EN_PROFIT_RATIO", "首次结算要素|到期收益率%");
        title("en_fullprice", "首次结算要素|全价");
        title("EN_INTERESTBALANCE", "首次结算要素|总应计利息");
        title("EN_FULLBALANCE", "首次结算要素|结算金额");
        title("L_FIRST_SETTLE_DATE", "首次结算要素|结算日期");
        title("C_FIRST_SETTLE_TYPE", "首次结算要素|结算方式");
        title("en_second_price1", "到期结算要素|净价");
        title("en_second_profit_ratio", "到期结算要素|到期收益率%");
        title("en_second_fullprice", "到期结算要素|全价");
        title("en_second_interestbalance", "到期结算要素|总应计利息");
        title("en_second_fullbalance", "到期结算要素|结算金额");
        title("L_SECOND_SETTLE_DATE", "到期结算要素|结算日期");
        title("C_SECOND_SETTLE_TYPE", "到期结算要素|结算方式");
        show({"l_hg_days", "en_hg_ratio", "en_second_price1", "en_second_profit_ratio", "en_second_fullprice",
              "en_second_interestbalance", "en_second_fullbalance", "L_SECOND_SETTLE_DATE", "C_SECOND_SETTLE_TYPE"},
             true);
    } else if (Class == QLatin1String("f")) {
        show({"l_hg_days", "en_hg_ratio"}, true);
    } else if (Class == QLatin1String("D")) {
        // The fee columns stand at 32 to 34 in kColumns and come to 18 to 20, right behind the
        // settle type at 17. Moving them in rising order lets each one land behind the one before.
        move("en_fee", 18);
        move("en_fee_ratio", 19);
        move("c_fee_type", 20);
        show({"en_fee", "en_fee_ratio", "c_fee_type"}, true);
        show({"EN_INTEREST", "EN_PROFIT_RATIO", "en_fullprice", "EN_INTERESTBALANCE", "L_SETTLE_SPEED"}, false);
        title("EN_FULLBALANCE", "分销金额");
        title("EN_PRICE1", "分销价格");
        title("L_FIRST_SETTLE_DATE", "缴款日期");
        width("C_BUSIN_CLASS", 100);
    } else if (Class == QLatin1String("P")) {
        show({"VC_INTER_CODE", "vc_stock_name", "EN_PRICE1", "en_fullprice", "EN_FULLBALANCE", "EN_INTERESTBALANCE",
              "L_SETTLE_SPEED", "L_FIRST_SETTLE_DATE", "C_FIRST_SETTLE_TYPE", "EN_INTEREST", "EN_PROFIT_RATIO"},
             false);
        // In this class ShowEntry fills the amount from the line's balance divided by 10,000, so
        // 50,000,000 shows as 5,000.
        title("L_AMOUNT", "名义本金(万元)");
    }
    PrintColumnsPending = false;
}

// Drops the dataset's sort index and the header's sort mark; section -1 means no sorted column.
// Methods that add, replace or delete call this before reading a row number, because a row's
// position differs between sorted and unsorted order.
void TCombiInstrList::ClearSort()
{
    kwqryInstr->SetIndexName(QString());
    dbgdInstr->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

// The rows of one entry's visible lines (balance flags 0, 1 and 2; a buy-out repo's legs are 3 and 5).
void TCombiInstrList::ShowEntry(const TInstrDirect& Entry)
{
    // The header must not be null. AddInstructions passes only fresh copies, which have one, and
    // RebuildRows checks first.
    const instructions::IN_DIRECT& h = *Entry.Head;
    const QString cls = h.c_busin_class;
    for (size_t i = 0; i < Entry.Stocks.size(); ++i) {
        const instructions::IN_DAILYSTOCK& s = *Entry.Stocks[i];
        // An empty flag counts as "0", so such a line gets a row.
        const QString flag = s.c_amount_balance_flag.isEmpty() ? QStringLiteral("0") : s.c_amount_balance_flag;
        if (flag != QLatin1String("0") && flag != QLatin1String("1") && flag != QLatin1String("2"))
            continue;
        // The general figures are written first and the class branches below overwrite some of
        // them. The amount is shown divided by 100 and the yield multiplied by 100: an l_amount of
        // 50,000 shows as 500, a ratio of 0.0325 as 3.25.
        TKwDataSet* q = kwqryInstr;
        q->Append();
        const auto set = [q](const char* Field, const QVariant& Value) {
            q->FieldByName(QString::fromLatin1(Field)).SetValue(Value);
        };
        set("l_temp_no", h.l_temp_no);
        set("l_batch_serial_no", h.l_batch_serial_no);
        set("C_BUSIN_CLASS", cls);
        set("L_TRADE_RIVAL_NO", h.l_trade_rival_no);
        set("L_FIRST_SETTLE_DATE", h.l_first_settle_date);
        set("L_SETTLE_SPEED", h.l_settle_speed);
        set("C_FIRST_SETTLE_TYPE", h.c_first_settle_type);
        set("L_LIMIT_OPERATOR", h.l_operator_no);
        set("L_DIRECT_OPERATOR", h.l_direct_operator);
        set("VC_SUMMARY", h.vc_summary);
        set("VC_INTER_CODE", s.vc_inter_code);
        set("vc_stock_name", s.vc_inter_code);
        set("C_ENTRUST_DIRECTION", s.c_entrust_direction);
        set("L_RIVALACCOUNT_NO", s.l_rivalaccount_no);
        set("VC_RIVALTRADER_NAME", s.vc_rivaltrader_name);
        set("L_FUND_ID", s.l_fund_id);
        set("L_BASECOMBI_ID", s.l_basecombi_id);
        set("EN_INTEREST", s.en_interest);
        set("en_balance", s.en_balance);
        set("EN_PRICE1", s.en_price1);
        set("L_AMOUNT", s.l_amount / 100);
        set("EN_INTERESTBALANCE", s.en_interest * s.l_amount);
        set("EN_FULLBALANCE", s.en_balance + s.en_interest * s.l_amount);
        set("EN_PROFIT_RATIO", s.en_profit_ratio * 100);
        set("en_fullprice", s.en_price1 + s.en_interest);
        if (cls == QLatin1String("O") && Entry.Stocks.size() >= 3) {
            const auto& first = *Entry.Stocks[1];
            const auto& second = *Entry.Stocks[2];
            set("VC_INTER_CODE", first.vc_inter_code);
            set("vc_stock_name", first.vc_inter_code);
            set("L_AMOUNT", first.l_amount / 100);
            set("en_hg_ratio", s.en_price1);
            set("l_hg_days", h.l_hg_days);
            set("EN_PRICE1", first.en_price1);
            set("EN_PROFIT_RATIO", first.en_profit_ratio * 100);
            set("en_fullprice", first.en_price1 + first.en_interest);
            set("EN_INTERESTBALANCE", first.en_interest * first.l_amount);
            set("EN_FULLBALANCE", (first.en_interest + first.en_price1) * first.l_amount);
            set("en_second_price1", second.en_price1);
            set("en_second_profit_ratio", second.en_profit_ratio * 100);
            set("en_second_fullprice", second.en_price1 + second.en_interest);
            set("en_second_interestbalance", second.en_interest * second.l_amount);
            set("en_second_fullbalance", (second.en_interest + second.en_price1) * second.l_amount);
            set("L_SECOND_SETTLE_DATE", h.l_second_settle_date);
            set("C_SECOND_SETTLE_TYPE", h.c_second_settle_type);
        } else if (cls == QLatin1String("f") && Entry.TreatyHG) {
            set("en_hg_ratio", Entry.TreatyHG->en_hg_ratio * 100);
            set("l_hg_days", Entry.TreatyHG->l_hg_days);
            set("L_FIRST_SETTLE_DATE", s.l_first_settle_date);
            set("C_FIRST_SETTLE_TYPE", s.c_first_settle_type);
            set("L_SETTLE_SPEED", s.l_settle_speed);
        } else if (cls == QLatin1String("D")) {
            // The fee is read from the entry's first line, whichever line the row shows, and its
            // sign gives the fee type: a fee of 5,000 on an amount of 100,000 gives ratio 0.05 and
            // type "1", -5,000 gives -0.05 and "2", and no fee gives "3". An amount of 0 gives
            // ratio 0 instead of dividing.
            const double fee = Entry.Stocks[0]->en_fee;
            set("en_fee", fee);
            set("en_fee_ratio", s.l_amount != 0 ? fee / s.l_amount : 0.0);
            set("c_fee_type", fee == 0 ? QStringLiteral("3") : fee > 0 ? QStringLiteral("1") : QStringLiteral("2"));
        } else if (cls == QLatin1String("P") && Entry.RateExchange) {
            set("L_AMOUNT", s.en_balance / 10000);
            set("C_ENTRUST_DIRECTION", Entry.RateExchange->c_exchange_type);
        }
        // RowCount follows posted rows, so it can differ from the number of entries: an entry may
        // give several rows or none.
        q->Post();
        ++RowCount;
    }
}

// The caller keeps its own batch, as only copies are stored. With Show false the entries are
// stored and counted but get no row here; a later RebuildRows makes rows for every live entry.
void TCombiInstrList::AddInstructions(const TBatchInstrDirect& Batch, bool Show)
{
    OpenEmpty();
    ClearSort();
    // Remembers where the new entries begin, because the copy may skip some of Batch and its size
    // would not tell how many were appended.
    const size_t first = StoredBatch.size();
    CopyBatchEntries(Batch, StoredBatch, -1, -1);
    for (size_t i = first; i < StoredBatch.size(); ++i) {
        if (Show)
            ShowEntry(StoredBatch[i]);
        ++StoredCount;
    }
}

// Row counts from 0, unlike the dataset's RecNo, which counts from 1; hence the "- 1" at the
// callers. An unknown field, a row out of range or a text that is no whole number gives 0.
int TCombiInstrList::RowInt(int Row, const char* Field) const
{
    TKwField* f = kwqryInstr->FindField(QString::fromLatin1(Field));
    return f && Row >= 0 && Row < kwqryInstr->RecordCount() ? kwqryInstr->TextAt(Row, f->Index()).trimmed().toInt() : 0;
}

bool TCombiInstrList::RowIsInternalDeal(int Row) const
{
    return IsOwnFundRival(RowInt(Row, "L_TRADE_RIVAL_NO"));
}

// Must choose between the two numbers as KeyOf does, or GetBatch would leave out the wrong
// entries. A caller can pass the result straight on: the -1 of an empty grid excludes nothing.
int TCombiInstrList::CurrentKey() const
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
        return -1;
    const int row = kwqryInstr->RecNo() - 1;
    return RowIsInternalDeal(row) ? RowInt(row, "l_batch_serial_no") : RowInt(row, "l_temp_no");
}

void TCombiInstrList::GetBatch(TBatchInstrDirect& Batch, int ExcludedKey) const
{
    CopyBatchEntries(StoredBatch, Batch, ExcludedKey, -1);
}

// Appends the whole unit of the current row: both entries of an internal deal, or the one entry
// with the row's temp number. Without rows Batch stays as it was. The copies are the caller's to
// free, as with GetBatch.
void TCombiInstrList::GetCurrentBatch(TBatchInstrDirect& Batch) const
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
        return;
    const int row = kwqryInstr->RecNo() - 1;
    if (RowIsInternalDeal(row)) {
        const int serial = RowInt(row, "l_batch_serial_no");
        // The braces make a batch of one that only borrows the entry's pointers; CopyBatchEntries
        // then makes the deep copy.
        for (const TInstrDirect& e : StoredBatch)
            if (e.Head && e.Head->l_temp_no != 0 && e.Head->l_batch_serial_no == serial)
                CopyBatchEntries({e}, Batch, -1, -1);
    } else {
        CopyBatchEntries(StoredBatch, Batch, -1, RowInt(row, "l_temp_no"));
    }
}

// The stored entries of a unit marked replaced or deleted.
void TCombiInstrList::MarkUnit(int TempNo, int BatchSerialNo, bool Internal)
{
    // Entries already dead are passed over, so a number used again by a later entry finds the live
    // one.
    for (TInstrDirect& e : StoredBatch) {
        if (!e.Head || e.Head->l_temp_no == 0)
            continue;
        if (Internal ? e.Head->l_batch_serial_no == BatchSerialNo : e.Head->l_temp_no == TempNo) {
            // The entry keeps its place and memory; zeroing the number is all that takes it out of
            // later copies and rebuilds. The loop stops after one hit for an ordinary entry, but
            // runs on for an internal deal, whose entries share the batch serial number.
            e.Head->l_temp_no = 0;
            if (!Internal)
                break;
        }
    }
}

// The rows made again from the live stored entries, so a unit whose line count changed takes
// neither too many rows nor its neighbours'; the cursor on the first row of KeepTempNo.
void TCombiInstrList::RebuildRows(int KeepTempNo)
{
    // The rows are emptied and RowCount reset together, since ShowEntry counts up again from
    // there.
    kwqryInstr->EmptyDataSet();
    RowCount = 0;
    for (const TInstrDirect& e : StoredBatch)
        if (e.Head && e.Head->l_temp_no != 0)
            ShowEntry(e);
    // Live entries never have temp number 0, so a KeepTempNo of 0 matches no row and the cursor
    // goes to the first one.
    for (int i = 0; i < kwqryInstr->RecordCount(); ++i)
        if (RowInt(i, "l_temp_no") == KeepTempNo) {
            kwqryInstr->Locate(QStringLiteral("l_temp_no"), KeepTempNo);
            return;
        }
    kwqryInstr->First();
}

// Swaps the current row's unit for the entries of Batch, which go to the end of StoredBatch, so
// the rebuilt rows appear last and not in the old place. Without rows nothing happens, and Batch
// is not stored.
void TCombiInstrList::ReplaceCurrent(const TBatchInstrDirect& Batch)
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
        return;
    ClearSort();
    const int row = kwqryInstr->RecNo() - 1;
    // Marking has to come before the copy: new entries of an internal deal that keep the batch
    // serial number would otherwise be marked dead along with the old ones. The row's numbers are
    // also read while the old rows still exist.
    MarkUnit(RowInt(row, "l_temp_no"), RowInt(row, "l_batch_serial_no"), RowIsInternalDeal(row));
    const size_t first = StoredBatch.size();
    CopyBatchEntries(Batch, StoredBatch, -1, -1);
    // Counts what was really appended. StoredCount is not lowered for the entries marked dead, so
    // it tells how many were ever stored, not how many are live.
    StoredCount += int(StoredBatch.size() - first);
    // When the copy appended nothing, 0 is passed: the old unit is gone and the cursor goes to the
    // first row.
    RebuildRows(first < StoredBatch.size() ? StoredBatch[first].Head->l_temp_no : 0);
}

// Asks first, and a refusal changes nothing. After that the stored entries are marked and the rows
// taken out one by one, without the rebuild that ReplaceCurrent needs.
void TCombiInstrList::DeleteCurrent()
{
    if (!kwqryInstr->Active() || kwqryInstr->IsEmpty())
        return;
    if (!ShowYesNoBox(1, QStringLiteral("确定要删除该指令吗？"), QStringLiteral("提示")))
        return;
    ClearSort();
    const int row = kwqryInstr->RecNo() - 1;
    const bool internal = RowIsInternalDeal(row);
    // Read before any row is deleted, because afterwards the same position holds another row.
    const int temp = RowInt(row, "l_temp_no"), serial = RowInt(row, "l_batch_serial_no");
    MarkUnit(temp, serial, internal);
    // An ordinary entry outside class "f" is taken as one row, so deleting the current row is
    // enough. Internal deals and class "f" may have several rows and go through the loop below.
    if (!internal && BusinClass != QLatin1String("f")) {
        kwqryInstr->Delete();
        --RowCount;
        return;
    }
    // Runs from the last row to the first, so a deletion shifts only rows already looked at. With
    // rows 1 and 3 of the unit, 3 goes first and row 1 keeps its number.
    for (int i = kwqryInstr->RecordCount() - 1; i >= 0; --i) {
        const bool same = internal ? RowIsInternalDeal(i) && RowInt(i, "l_batch_serial_no") == serial
                                   : RowInt(i, "l_temp_no") == temp;
        if (!same)
            continue;
        kwqryInstr->SetRecNo(i + 1);
        kwqryInstr->Delete();
        --RowCount;
    }
    kwqryInstr->First();
}

void TCombiInstrList::btnCancleClick()
{
    DeleteCurrent();
}

// Meant to be switched off while a line is being modified: ReplaceCurrent and CurrentKey work on
// whichever row is current at the moment they are called, not on one remembered from the start of
// the edit.
void TCombiInstrList::SetEditable(bool Flag)
{
    Editable = Flag;
    btnModify->setEnabled(Flag);
    btnCancle->setEnabled(Flag);
    // The line under edit stays the current one.
    dbgdInstr->setEnabled(Flag);
}

}  // namespace bank
