/*
 * Runs the dialog that changes orders already placed: it loads the orders named in SerialNoList,
 * lets price type, price and amount be edited, and sends the changed rows as replacements.
 * FormShow drives the load, which copies the query's rows into kwqrybase and adds the values as
 * loaded, change marks and the cash or position left to each row. An edit goes from the grid model
 * to a SetText method that checks the text, stores it and calls a change handler, which updates
 * money, marks, group rows and account cash. The row helpers work on kwqrybase's current record,
 * so a walk started by an edit must put that record back. LoadingRows, InRowEdit and Sending mute
 * the scroll handling during such walks.
 */
#include "orders/queries/frmmodifyentrust.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/editcelldelegate.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/queries/frmparamsettingsingentr.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/services/views/modifyrowsmodel.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

namespace orders {

namespace {

// The store records hold their names as GBK bytes. A null pointer gives an empty string and does
// not reach the decoder.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

// The grid's columns in order: field, title, display format, shown (the fields are the
// dialog's own or the query's).
constexpr TDataGridColumn kColumns[] = {
    {.field = "B_FROZEN_FLAG", .title = "选"},
    {.field = "l_entrust_serial_no", .title = "委托序号"},
    {.field = "VC_INTER_CODE", .title = "", .shown = false},
    {.field = "VC_REPORT_CODE", .title = "证券代码"},
    {.field = "VC_STOCK_NAME", .title = "证券名称"},
    {.field = "C_ENTRUST_DIRECTION", .title = "委托方向"},
    {.field = "C_PRICE_TYPE", .title = "价格类型"},
    {.field = "C_PRICE_TYPE_KEY", .title = "", .shown = false},
    {.field = "EN_ENTRUST_PRICE", .title = "委托价格", .format = "#,##0.000"},
    {.field = "L_ENTRUST_AMOUNT", .title = "委托数量", .format = "#,##0"},
    {.field = "EN_BALANCE", .title = "委托金额", .format = "#,##0.00"},
    {.field = "L_ENABLE_AMOUNT", .title = "可买/可卖数量", .format = "#,##0"},
    {.field = "L_DEAL_AMOUNT", .title = "成交数量"},
    {.field = "EN_DEAL_PRICE", .title = "成交均价", .shown = false},
    {.field = "VC_MEMO", .title = "提示信息", .shown = false},
    {.field = "C_INSTR_PRICETYPE", .title = "指令价格类型", .shown = false},
    {.field = "EN_ENABLE_BALANCE", .title = "", .shown = false},
    {.field = "L_FUND_ID", .title = "账户"},
    {.field = "L_ASSET_ID", .title = "单元"},
};
// Counts every entry of kColumns, the hidden ones too, because a view column index runs over
// hidden columns as well.
constexpr int kShownColumns = int(std::size(kColumns));

// The fields the dialog keeps beside the query's, with their types.
struct TOwnField {
    // Compared without regard to case with the query's field names. Where both have a name, the
    // type given here is used for a grid column.
    const char* name;
    uint8_t type;
    // The text length; the entries of other types give 0.
    int size;
};
// The l_old_, en_old_ and c_old_ fields keep a row as it was loaded, and IsRowModified compares
// against them. en_old_balance2 differs: it holds the money last booked against the account's cash
// and moves with each edit. c_changed "1" marks a row that differs, and amountall carries the
// total of the row's security and direction. cdoubleasset is "2" for buy rows that have an entry
// in dsAssetMarketBalance, otherwise "1".
constexpr TOwnField kOwnFields[] = {
    {"B_FROZEN_FLAG", kwfield::ftBoolean, 0},    {"VC_STOCK_NAME", kwfield::ftString, 64},
    {"C_PRICE_TYPE_KEY", kwfield::ftString, 64}, {"L_ENABLE_AMOUNT", kwfield::ftFloat, 0},
    {"VC_MEMO", kwfield::ftString, 128},         {"EN_ENABLE_BALANCE", kwfield::ftFloat, 0},
    {"entrust_price", kwfield::ftFloat, 0},      {"entrust_amount", kwfield::ftFloat, 0},
    {"l_old_amount", kwfield::ftFloat, 0},       {"en_old_price", kwfield::ftFloat, 0},
    {"c_old_pricetype", kwfield::ftString, 4},   {"en_old_balance", kwfield::ftFloat, 0},
    {"en_old_balance2", kwfield::ftFloat, 0},    {"c_changed", kwfield::ftString, 1},
    {"b_Modifyed", kwfield::ftString, 1},        {"l_entrust_modify_no", kwfield::ftInteger, 0},
    {"VC_VALID_TYPE", kwfield::ftString, 8},     {"C_BUY_DIRECTION", kwfield::ftString, 1},
    {"cdoubleasset", kwfield::ftString, 1},      {"amountall", kwfield::ftFloat, 0},
};

// The serials go into the statement as plain text, so the caller passes the digits ParseSerialList
// accepted, or -1. An order whose security has no tstockinfo row drops out through the inner join,
// while missing instruction or bond data comes back as '' or 0. The sort order matters:
// LoadEntrusts counts on rows of one security and direction lying next to each other.
QString EntrustSql(const QStringList& Serials)
{
    // The average deal price is weighted by amount: 300 at 10 and 100 at 12 give 4,200 / 400 =
    // 10.5. With no valid deal both sums are null, and coalesce turns the result into 0.
    return QStringLiteral(
               "select e.l_fund_id, e.l_asset_id, e.l_basecombi_id, e.l_entrust_serial_no, e.l_report_serial_no, "
               "e.vc_stockholder_id, e.vc_report_seat, e.l_daily_instruction_no, e.l_index_daily_modify, "
               "e.l_batch_serial_no, s.vc_currency_no, s.en_uplimited_ratio, s.en_downlimited_ratio, e.vc_inter_code, "
               "e.vc_report_code, e.c_market_no, e.c_entrust_direction, e.c_price_type, e.en_entrust_price, "
               "e.l_entrust_amount, e.en_entrust_balance en_balance, e.c_launch_flag, "
               "coalesce((select sum(d.en_deal_amount) from trealdeal d where d.l_entrust_serial_no = "
               "e.l_entrust_serial_no and d.c_valid = '1'), 0) l_deal_amount, "
               "coalesce((select sum(d.en_deal_amount * d.en_deal_price) / sum(d.en_deal_amount) from trealdeal d "
               "where d.l_entrust_serial_no = e.l_entrust_serial_no and d.c_valid = '1'), 0) en_deal_price, "
               "coalesce(i.c_price_type, '') C_INSTR_PRICETYPE, "
               "coalesce(i.l_amount - i.l_total_entrust_amount - i.l_today_entrust_amount, 0) instr_amount, "
               "coalesce(i.en_price1, 0) instr_price, coalesce(i.en_balance, 0) instr_balance, s.en_last_price, "
               "s.en_downlimited_price EN_DOWN_PRICE, s.en_uplimited_price EN_UP_PRICE, s.c_stock_type, "
               "s.l_sale_unit, s.l_buy_unit, s.c_asset_class, coalesce(b.c_net_price, '0') c_net_price, "
               "coalesce(b.en_bond_interest, 0) en_bond_interest "
               "from tentrusts e join tstockinfo s on s.vc_inter_code = e.vc_inter_code "
               "left join tinstructionstock i on i.vc_inter_code = e.vc_inter_code "
               "and i.l_index_daily_modify = e.l_index_daily_modify "
               "and i.l_daily_instruction_no = e.l_daily_instruction_no and i.l_basecombi_id = e.l_basecombi_id "
               "left join tbondproperty b on b.vc_inter_code = e.vc_inter_code "
               "where e.l_entrust_serial_no in (") +
           Serials.join(QLatin1Char(',')) +
           QStringLiteral(") order by e.vc_inter_code, e.c_entrust_direction, e.l_entrust_serial_no desc");
}

// unit × trunc(cash ÷ (unit × price)); nothing can be bought at a unit or price of 0.
double BuyableAmount(double Unit, double Cash, double Price)
{
    if (!(Unit > 0) || !(Price > 0))
        return 0;
    // With a unit of 100, cash of 10,550 and a price of 10, one unit costs 1,000, trunc(10.55) is
    // 10 and the result is 1,000. The rest of the cash, 550, does not pay for another unit.
    return Unit * std::trunc(Cash / (Unit * Price));
}

// Set is a list of one-character codes. With u"56", "5" and "6" match, while "56" and an empty
// value do not, so a field without a code falls outside every set.
bool IsOneOf(const QString& Value, QStringView Set)
{
    return Value.size() == 1 && Set.contains(Value.at(0));
}

// The dialog's rows as the grid shows them: formatted, names for codes, three editable
// columns whose entries go through the dialog's checks.
TDataGridModel* NewModifyModel(TfrmModifyEntrust* Form, TKwDataSet* Rows)
{
    // Each entry ties an editable column to the dialog method that checks and stores its text.
    // Those methods work on the current record and return false when the text is refused, in which
    // case nothing was stored. The functions capture Rows, so a model belongs to one dataset and
    // CopyQueryRows makes a new one for each load.
    TDataGridModel* model = NewModifyRowsModel(
        Rows, Form, "B_FROZEN_FLAG",
        {{"C_PRICE_TYPE", [Form](const QString& t) { return Form->kwqrybaseC_PRICE_TYPESetText(t); }},
         {"EN_ENTRUST_PRICE", [Form](const QString& t) { return Form->kwqrybaseEN_ENTRUST_PRICESetText(t); }},
         {"L_ENTRUST_AMOUNT", [Form](const QString& t) { return Form->kwqrybaseL_ENTRUST_AMOUNTSetText(t); }}},
        [Form] { return Form->Sending; });
    // Reads by row number and leaves the current record alone, so painting a cell does not set off
    // the scroll handling. A field the dataset lacks gives an empty value.
    const auto value = [Rows](int Row, const char* Name) {
        TKwField* f = Rows->FindField(QString::fromLatin1(Name));
        return f ? Rows->ValueAt(Row, f->Index()) : QVariant();
    };
    model->CellColour = [value](int Row, const QString& Field) {
        if (!IsField(Field, "C_ENTRUST_DIRECTION"))
            return QColor();
        // Reads the side that AfterOpenRows worked out, "1" for buying and "2" for selling, since
        // the direction code alone does not tell it without the market.
        const QString side = value(Row, "C_BUY_DIRECTION").toString();
        return side == QLatin1String("1") ? QColor(Qt::red) : side == QLatin1String("2") ? QColor(0, 128, 0) : QColor();
    };
    model->Background = [](int, const QString& Field) {
        return IsField(Field, "C_PRICE_TYPE") || IsField(Field, "EN_ENTRUST_PRICE") || IsField(Field, "L_ENTRUST_AMOUNT")
                   ? QColor(135, 206, 235)
                   : QColor();
    };
    // Fields with a format are served first, then codes that need a name. C_PRICE_TYPE has no case
    // here because LoadEntrusts stores the name in the field itself, whereas the direction,
    // account and unit fields keep their codes and are translated each time they are shown.
    model->Text = [value](int Row, const QString& Field, const QString&) -> std::optional<QString> {
        // The table's pictures on every figure, a nought or an empty one too.
        for (const TDataGridColumn& c : kColumns)
            if (*c.format && Field == QLatin1StringView(c.field))
                return FormatFloatMask(value(Row, c.field).toDouble(), QString::fromLatin1(c.format));
        if (IsField(Field, "C_ENTRUST_DIRECTION")) {
            return DirectionName(value(Row, "c_market_no").toString(), value(Row, "C_ENTRUST_DIRECTION").toString(),
                                 TNameFallback::Code);
        }
        if (IsField(Field, "L_FUND_ID")) {
            const QVariant v = value(Row, "L_FUND_ID");
            // An account without a known name shows its number, so the cell and the confirmation
            // text that reads it are not left blank.
            const QString name = FundName(v.toInt());
            return name.isEmpty() ? v.toString() : name;
        }
        if (IsField(Field, "L_ASSET_ID")) {
            const QVariant v = value(Row, "L_ASSET_ID");
            const QString name = AssetName(v.toInt());
            return name.isEmpty() ? v.toString() : name;
        }
        return std::nullopt;
    };
    return model;
}

// The price-type column picks from the current row's list; a price is painted as edited only
// where its direction's price type takes one.
TEditCellDelegate* MakeModifyDelegate(TfrmModifyEntrust* Form)
{
    // Made once in setupUi, while kwqrybase is replaced at each load. The functions therefore read
    // Form->kwqrybase at the time of the call and keep no pointer to the dataset.
    auto* d = new TEditCellDelegate(Form, Qt::DisplayRole);
    const auto field = [](const QModelIndex& index) {
        // The dataset has more fields than kColumns, and the extra ones follow behind it. A column
        // beyond the table gets an empty name, which matches no editable field.
        return index.column() < kShownColumns ? QLatin1StringView(kColumns[index.column()].field) : QLatin1StringView();
    };
    d->PickItems = [Form, field](const QModelIndex& index) -> std::optional<QStringList> {
        if (field(index) != QLatin1String("C_PRICE_TYPE"))
            return std::nullopt;
        // FillPriceTypeLists reads the current record, so the row being edited has to become
        // current first. Model rows count from 0 and RecNo from 1: row 0 is record 1.
        Form->kwqrybase->SetRecNo(index.row() + 1);
        Form->FillPriceTypeLists();
        return Form->PriceTypeNames;
    };
    d->IsEditingCell = [Form, field](const QModelIndex& index) {
        const QLatin1StringView name = field(index);
        if (name == QLatin1String("C_PRICE_TYPE") || name == QLatin1String("L_ENTRUST_AMOUNT"))
            return true;
        if (name != QLatin1String("EN_ENTRUST_PRICE"))
            return false;
        TKwDataSet* rows = Form->kwqrybase;
        const TKwField* key = rows->FindField(QStringLiteral("C_PRICE_TYPE_KEY"));
        const TKwField* market = rows->FindField(QStringLiteral("c_market_no"));
        const TKwField* dir = rows->FindField(QStringLiteral("c_entrust_direction"));
        // The dataset made in setupUi has no fields until the first load, so the lookups can come
        // back null.
        if (!key || !market || !dir)
            return false;
        QString flag;
        // Asks by row number because the cell being painted is often not on the current record.
        // The key has the form code|name, and its first character is the code. Flag "0" is the
        // case where the operator gives the price.
        GetDirectionDetailFlag(rows->ValueAt(index.row(), market->Index()).toString(),
                               rows->ValueAt(index.row(), dir->Index()).toString(),
                               rows->ValueAt(index.row(), key->Index()).toString().left(1), flag);
        return flag == QLatin1String("0");
    };
    return d;
}

}  // namespace

// ---- making and showing ---------------------------------------------------------------------

TfrmModifyEntrust::TfrmModifyEntrust(QWidget* parent) : TKwForm(parent)
{
    // connectSignals uses the buttons, so setupUi has to run first.
    setupUi();
    connectSignals();
}

TfrmModifyEntrust::~TfrmModifyEntrust() = default;

void TfrmModifyEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmModifyEntrust"));
    SetCaption(QStringLiteral("委托修改"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(749, 330);
    // Read during the load and copied row by row into kwqrybase. Edits stay in kwqrybase and do
    // not go back through this query.
    qryEntrust = new TKWQuery(this);
    qryEntrust->setObjectName(QStringLiteral("qryEntrust"));
    qryEntrust->SetSyncReq(true);
    // An empty dataset that lets the other methods run before the first load. CopyQueryRows
    // deletes it and puts another in its place, so a pointer to it must not be kept across a load.
    kwqrybase = new TKwDataSet(this);
    kwqrybase->setObjectName(QStringLiteral("kwqrybase"));
    dsAssetMarketBalance = new TKwDataSet(this);
    dsAssetMarketBalance->setObjectName(QStringLiteral("dsAssetMarketBalance"));
    // The four key fields are texts, although account and unit are numbers elsewhere. Every Locate
    // on this table therefore passes QString::number(...) for those two.
    for (const char* f : {"l_fund_id", "l_asset_id", "vc_currency_no", "c_market_no"})
        dsAssetMarketBalance->AddField(QString::fromLatin1(f), kwfield::ftString, 16);
    // enablebalance keeps the cash as the query returned it. enreservebalance starts at the same
    // figure and then moves with each edit through ReserveAccountBalance.
    dsAssetMarketBalance->AddField(QStringLiteral("enablebalance"), kwfield::ftFloat);
    dsAssetMarketBalance->AddField(QStringLiteral("enreservebalance"), kwfield::ftFloat);
    dsAssetMarketBalance->CreateDataSet();

    auto* main = new QVBoxLayout(Client());
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    Panel2 = new QWidget(Client());
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* grids = new QVBoxLayout(Panel2);
    grids->setContentsMargins(2, 2, 2, 2);
    dbgrdhEntrust = NewModifyGrid(Panel2);
    dbgrdhEntrust->setItemDelegate(MakeModifyDelegate(this));
    grids->addWidget(dbgrdhEntrust, 1);
    DBGrid1 = new QTableView(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(new TKwDataSetModel(dsAssetMarketBalance, DBGrid1));
    DBGrid1->hide();
    main->addWidget(Panel2, 1);

    Panel1 = new QWidget(Client());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(34);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(6, 4, 6, 4);
    sbSetParam = new QToolButton(Panel1);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    sbSetParam->setText(QStringLiteral("参数定制"));
    sbSetParam->setAutoRaise(true);
    buttons->addWidget(sbSetParam);
    buttons->addStretch(1);
    btnYes = new TKwBitBtn(QStringLiteral("确定"), Panel1);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new TKwBitBtn(QStringLiteral("取消"), Panel1);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    main->addWidget(Panel1);
}

void TfrmModifyEntrust::connectSignals()
{
    connect(btnYes, &QPushButton::clicked, this, &TfrmModifyEntrust::btnYesClick);
    SetModalResult(btnNo, mrCancel);
    connect(sbSetParam, &QToolButton::clicked, this, &TfrmModifyEntrust::sbSetParamClick);
}

// btnYesClick closes the dialog with mrOk after SendReplacements returned true, which makes this
// true. A cancelled dialog gives false, even if some rows of an earlier partly failed attempt were
// accepted.
bool TfrmModifyEntrust::ShowModal()
{
    return exec() == mrOk;
}

void TfrmModifyEntrust::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // A dialog can get several show events, for instance after being hidden. The exchange lets the
    // first one load the orders, so later ones do not throw away edits.
    if (!std::exchange(shown_, true))
        FormShow();
}

// SerialNoList has to be set before the dialog is first shown, because the load reads it here.
void TfrmModifyEntrust::FormShow()
{
    AccountMode = quint8(GetCompanyAccountMode());
    Sending = LoadingRows = InRowEdit = false;
    LoadModifySettings();
    // One company setting decides both checks: "1" turns the cash check of buys and the position
    // check of sells on, any other value turns both off. SendReplacements passes the same two
    // flags on with each record.
    CheckCashFlag = CheckPositionFlag = GetCompanyFlag() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    LoadEntrusts();
    InPriceChange = InPriceTypeChange = false;
    // Kept inside the screen the dialog opens on.
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QRect frame = FrameWindow()->frameGeometry();
        // std::clamp needs a lower bound that is not above the upper one, which the inner max
        // provides. On a screen from 0 to 1919 a frame 2,000 wide would give an upper bound of
        // -81; max raises it to 0, so the dialog starts at the left edge.
        FrameWindow()->move(std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() - frame.width())),
                            std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
    }
}

void TfrmModifyEntrust::LoadModifySettings()
{
    ShowResult = GetResConfirm();
    ConfirmBeforeSend = GetSecConfirm();
    QString value;
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    config->ReadValue(QStringLiteral("ModifyEntrsut_Param"), QStringLiteral("chkModifyPriceAll"), QString(), value);
    const QString v = value.trimmed().toLower();
    // A missing or blank setting leaves the cascade on; "0" and "false", in any case and with
    // blanks around them, turn it off.
    CascadeToGroup = !(v == QLatin1String("0") || v == QLatin1String("false"));
}

// The inner block destroys the settings dialog before the settings are read again. They are read
// however it was closed. A changed cascade setting applies to the edits that follow and leaves
// rows already edited as they are.
void TfrmModifyEntrust::sbSetParamClick()
{
    {
        TfrmParamSettingModify settings(this);
        settings.exec();
    }
    LoadModifySettings();
}

// Accepts a list such as '101', '102' and returns 101 and 102 without quotes. One part that is not
// one to ten digits in single quotes refuses the whole list, an empty part between two commas
// included. Serials may then hold the parts read before it, so the caller must not use it after a
// false return.
bool TfrmModifyEntrust::ParseSerialList(const QString& List, QStringList& Serials)
{
    Serials.clear();
    static const QRegularExpression quoted(QStringLiteral("^\\s*'(\\d{1,10})'\\s*$"));
    for (const QString& part : List.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = quoted.match(part);
        if (!m.hasMatch())
            return false;
        Serials << m.captured(1);
    }
    return !Serials.isEmpty();
}

// ---- loading --------------------------------------------------------------------------------

QString TfrmModifyEntrust::Str(const char* Field)
{
    // Str and Num read the current record by field name, in either case of letters: c_price_type
    // and C_PRICE_TYPE are one field. They give what the record holds now, so a value needed after
    // a move must be read before it.
    return kwqrybase->FieldByName(QString::fromLatin1(Field)).AsString();
}

double TfrmModifyEntrust::Num(const char* Field)
{
    return kwqrybase->FieldByName(QString::fromLatin1(Field)).AsFloat();
}

// Writes into the current record, which must be in edit state: callers go through Edit, one or
// more Set calls and Post. StoreValue wraps the three for a single field.
void TfrmModifyEntrust::Set(const char* Field, const QVariant& Value)
{
    kwqrybase->FieldByName(QString::fromLatin1(Field)).SetValue(Value);
}

// Builds a new dataset and model for what the query brought, fills it and swaps it in. Fields are
// added in the order of kColumns, then the query's others, then the dialog's own, and add skips a
// name it already has. That keeps a field's index equal to its column in kColumns, which
// DisplayText and the delegate depend on.
void TfrmModifyEntrust::CopyQueryRows()
{
    kwqrybase->Close();
    // The shown columns first, in the grid's order; then what the query brings besides.
    std::vector<std::pair<QString, std::pair<uint8_t, int>>> fields;
    // The first entry of a name wins, compared without case. The order of the three loops below
    // therefore decides both a field's place and its type.
    const auto add = [&fields](const QString& name, uint8_t type, int size) {
        for (const auto& f : fields)
            if (f.first.compare(name, Qt::CaseInsensitive) == 0)
                return;
        fields.push_back({name, {type, size}});
    };
    const auto queryField = [this](const QString& name) -> TKwField* { return qryEntrust->FindField(name); };
    const auto ownField = [](const QString& name) -> const TOwnField* {
        for (const TOwnField& o : kOwnFields)
            if (name.compare(QLatin1String(o.name), Qt::CaseInsensitive) == 0)
                return &o;
        return nullptr;
    };
    // Texts get room for the names that replace codes (the price type).
    // The statement's computed columns take their type from the first value; they are figures
    // or codes whatever the rows hold.
    static const QStringList figures{QStringLiteral("l_deal_amount"), QStringLiteral("en_deal_price"),
                                     QStringLiteral("instr_amount"),  QStringLiteral("instr_price"),
                                     QStringLiteral("instr_balance"), QStringLiteral("en_bond_interest")};
    static const QStringList codes{QStringLiteral("C_INSTR_PRICETYPE"), QStringLiteral("c_net_price")};
    const auto fromQuery = [&add](TKwField& f) {
        if (figures.contains(f.FieldName(), Qt::CaseInsensitive))
            add(f.FieldName(), kwfield::ftFloat, 0);
        else if (codes.contains(f.FieldName(), Qt::CaseInsensitive))
            add(f.FieldName(), kwfield::ftString, 64);
        else
            add(f.FieldName(), f.DataType(), kwfield::IsNumeric(f.DataType()) ? f.Size() : std::max(f.Size(), 64));
    };
    for (const TDataGridColumn& c : kColumns) {
        const QString name = QString::fromLatin1(c.field);
        if (const TOwnField* o = ownField(name))
            add(name, o->type, o->size);
        else if (TKwField* f = queryField(name))
            fromQuery(*f);
        else
            add(name, kwfield::ftString, 64);  // a query that did not open
    }
    for (int i = 0; i < qryEntrust->FieldCount(); ++i)
        fromQuery(qryEntrust->Fields(i));
    for (const TOwnField& o : kOwnFields)
        add(QString::fromLatin1(o.name), o.type, o.size);
    auto* fresh = new TKwDataSet(this);
    fresh->setObjectName(QStringLiteral("kwqrybase"));
    for (const auto& f : fields)
        fresh->AddField(f.first, f.second.first, f.second.second);
    fresh->CreateDataSet();
    std::vector<std::pair<TKwField*, TKwField*>> pairs;
    // Pairs each source field with its target once, after CreateDataSet, so the copy loop does no
    // search by name for every row.
    for (int i = 0; i < qryEntrust->FieldCount(); ++i)
        pairs.push_back({&qryEntrust->Fields(i), &fresh->FieldByName(qryEntrust->Fields(i).FieldName())});
    for (qryEntrust->First(); !qryEntrust->Eof(); qryEntrust->Next()) {
        fresh->Append();
        for (auto& [from, to] : pairs)
            to->SetValue(from->Value());
        fresh->Post();
    }
    // The new dataset is in the member before the model is made and installed, so whatever asks
    // the form during InstallColumns finds the new rows.
    TKwDataSet* old = std::exchange(kwqrybase, fresh);
    TDataGridModel* model = NewModifyModel(this, kwqrybase);
    QAbstractTableModel* oldModel = std::exchange(model_, model);
    InstallColumns(dbgrdhEntrust, model, kColumns);
    // The old model goes before the old dataset because its functions hold a pointer to that
    // dataset. By now the grid shows the new model. On the first load model_ was null, and
    // deleting null does nothing.
    delete oldModel;
    delete old;
    // The connection belongs to this dataset, so it is made anew for each one; the old connection
    // ended when the old dataset was deleted.
    connect(kwqrybase, &TKwDataSet::CurrentChanged, this, [this](int) { kwqrybaseAfterScroll(); });
    // Made after InstallColumns, since a Qt view gets a new selection model along with a new
    // model. Moving in the grid makes that row the current record, from which the scroll handling
    // follows. During a load or a send the dialog moves the record itself, and a selection change
    // must not interfere.
    connect(dbgrdhEntrust->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        if (now.isValid() && !Sending && !LoadingRows)
            kwqrybase->SetRecNo(now.row() + 1);
    });
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(dbgrdhEntrust);
    features->FrozenCols = 3;
    features->EvenRowColor = QColor(239, 244, 248);
    features->HighLightEnabled = true;
    features->ApplyColours();
    features->ApplyFrozenCols();
}

void TfrmModifyEntrust::LoadEntrusts()
{
    LoadingRows = true;
    // Runs on every way out, an exception included. LoadingRows is cleared before First because
    // kwqrybaseAfterScroll returns at once while it is set; in the other order the move to the
    // first row would not fill its price types or report its security.
    struct TDone {
        TfrmModifyEntrust* Form;
        ~TDone()
        {
            Form->LoadingRows = false;
            if (Form->kwqrybase->Active() && !Form->kwqrybase->IsEmpty())
                Form->kwqrybase->First();
        }
    } done{this};
    QStringList serials;
    qryEntrust->Close();
    if (!ParseSerialList(SerialNoList, serials)) {
        // The list goes into the statement: anything but quoted numbers loads nothing.
        WriteDebugLog(QStringLiteral("委托修改: 委托序号列表无效: ") + SerialNoList);
        serials = {QStringLiteral("-1")};
    }
    qryEntrust->SetSQLText(EntrustSql(serials));
    try {
        qryEntrust->Open();
    } catch (const std::exception& e) {
        // A failed query is reported and the load goes on: CopyQueryRows then builds the grid's
        // columns without rows, and the loops below have nothing to walk.
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    CopyQueryRows();
    // Has to run before the loop below, which overwrites C_PRICE_TYPE with the name. AfterOpenRows
    // copies the code to c_old_pricetype; taken later, it would hold the name and every row would
    // count as changed.
    AfterOpenRows();
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        kwqrybase->Edit();
        const QString code = Str("c_price_type");
        const REntrustPriceType* t = details->GetPriceType(Str("c_market_no"), Str("c_entrust_direction"), code);
        // A code the store does not know stands for its own name, so the cell still shows
        // something.
        const QString name = t ? Text(t->Name) : code;
        Set("C_PRICE_TYPE", name);
        // From here on the key is the place where the code is found. For code 1 with the name 限价
        // it reads "1|限价", and PriceTypeCode takes the first character back out.
        Set("C_PRICE_TYPE_KEY", code + QLatin1Char('|') + name);
        Set("entrust_price", Num("EN_ENTRUST_PRICE"));
        Set("entrust_amount", Num("L_ENTRUST_AMOUNT"));
        const RStockinfo* s = stocks->GetStock(Str("vc_inter_code"));
        Set("VC_STOCK_NAME", s ? Text(s->Name) : QString());
        kwqrybase->Post();
    }
    // Every row carries the total of its security and direction.
    QString lastKey;
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        const QString key = Str("vc_inter_code") + QLatin1Char('|') + Str("c_entrust_direction");
        // Rows of a group lie together thanks to the statement's order, so the total is worked out
        // once at the first row of each group. RecalcGroupAmount walks the rows itself but returns
        // to this record, which lets the outer loop go on.
        if (key != lastKey)
            RecalcGroupAmount(Str("vc_inter_code"), Str("c_entrust_direction"));
        lastKey = key;
    }
}

// Stores each row's starting values and derives its side. All rows begin ticked but unchanged;
// SendReplacements later takes the tick off those still unchanged.
void TfrmModifyEntrust::AfterOpenRows()
{
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        kwqrybase->Edit();
        Set("B_FROZEN_FLAG", true);
        Set("l_old_amount", Num("L_ENTRUST_AMOUNT"));
        Set("en_old_price", Num("EN_ENTRUST_PRICE"));
        Set("c_old_pricetype", Str("c_price_type"));
        Set("en_old_balance", Num("EN_BALANCE"));
        // Starting equal to en_old_balance means that nothing extra has been booked yet.
        Set("en_old_balance2", Num("EN_BALANCE"));
        Set("b_Modifyed", QStringLiteral("0"));
        Set("c_changed", QStringLiteral("0"));
        Set("cdoubleasset", QStringLiteral("1"));
        QString validType;
        GetTimeInForce(Str("c_price_type"), Str("c_market_no"), validType);
        Set("VC_VALID_TYPE", validType);
        // The side is fixed once here as "1" or "2", and the checks, the cash bookkeeping and the
        // colours go by this field.
        Set("C_BUY_DIRECTION",
            IsBuyingDirection(Str("c_market_no"), Str("c_entrust_direction")) ? QStringLiteral("1") : QStringLiteral("2"));
        kwqrybase->Post();
    }
    // Comes after the loop because it sorts the rows into sells and buys by C_BUY_DIRECTION, which
    // must be set on every row first.
    LoadAvailability();
}

// Fills the figures the checks compare with: sell rows get the amount they can sell, buy rows the
// account's cash and the amount it buys. A row whose request fails or finds no answer keeps its
// figure unset.
void TfrmModifyEntrust::LoadAvailability()
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty())
        return;
    dsAssetMarketBalance->EmptyDataSet();
    // Sell rows: one amount request for all.
    std::vector<std::unique_ptr<QIN_AMOUNT>> amountIns;
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        if (Str("vc_inter_code").isEmpty() || Str("C_BUY_DIRECTION") == QLatin1String("1"))
            continue;
        auto in = std::make_unique<QIN_AMOUNT>();
        in->vc_stockholder_id = Str("vc_stockholder_id");
        in->vc_seat_no = Str("vc_report_seat");
        in->l_basecombi_id = int(Num("l_basecombi_id"));
        in->vc_inter_code = Str("vc_inter_code");
        const QString d = Str("c_entrust_direction");
        // The request knows fewer directions than the orders: 5 and 6 both ask as "5", other rows
        // of asset class 3 as "4" and the rest as "2".
        in->c_entrust_direction = IsOneOf(d, u"56")                            ? QStringLiteral("5")
                                  : Str("c_asset_class") == QLatin1String("3") ? QStringLiteral("4")
                                                                               : QStringLiteral("2");
        in->l_daily_instruction_no = 0;
        in->vc_query_type = QStringLiteral("ENTRUSTENABLE");
        amountIns.push_back(std::move(in));
    }
    if (!amountIns.empty()) {
        TAmountInArray ins;
        // ins holds bare pointers into amountIns, which owns the requests and must live until the
        // call is over. The cash requests below are kept the same way.
        for (auto& i : amountIns)
            ins.push_back(i.get());
        TAmountOutArray outs;
        if (QueryEnableAmounts(ins, outs)) {
            // One flag per row. A result fills every sell row with its security and l_basecombi_id
            // that has no figure yet, so the first result without an error wins and later ones for
            // the same pair change nothing.
            std::vector<bool> matched(size_t(kwqrybase->RecordCount()), false);
            for (const auto& o : outs) {
                if (o->ErrCode != 0)
                    continue;
                for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
                    const size_t row = size_t(kwqrybase->RecNo() - 1);
                    if (matched[row] || Str("C_BUY_DIRECTION") != QLatin1String("2") ||
                        Str("vc_inter_code") != o->vc_inter_code || int(Num("l_basecombi_id")) != o->l_basecombi_id)
                        continue;
                    matched[row] = true;
                    const QString d = Str("c_entrust_direction");
                    // The result brings two amounts. l_t0_amount is the default, and directions 5
                    // and 6 stay with it; other directions take l_tn_amount when the deal
                    // configuration gives amount flag "1".
                    double amount = double(o->l_t0_amount);
                    if (!IsOneOf(d, u"56")) {
                        QString cashFlag, amountFlag;
                        GetDealConfigFlags(d, Str("c_market_no"), Str("c_stock_type"), cashFlag, amountFlag);
                        if (amountFlag == QLatin1String("1"))
                            amount = double(o->l_tn_amount);
                    }
                    kwqrybase->Edit();
                    Set("L_ENABLE_AMOUNT", amount);
                    kwqrybase->Post();
                }
            }
        }
    }
    // Buy rows: the cash of each account, unit, currency and market, one call per market.
    QStringList markets;
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        if (Str("vc_inter_code").isEmpty() || Str("vc_currency_no").isEmpty() || Str("c_market_no").isEmpty() ||
            Str("C_BUY_DIRECTION") == QLatin1String("2"))
            continue;
        kwqrybase->Edit();
        // Marks the row as having an entry in the cash table. kwqrybaseEN_BALANCEChange skips rows
        // without this mark, as there would be nothing to book against.
        Set("cdoubleasset", QStringLiteral("2"));
        kwqrybase->Post();
        const QVariantList key{Str("l_fund_id"), Str("l_asset_id"), Str("vc_currency_no"), Str("c_market_no")};
        // Several buy rows can share one account, unit, currency and market. They share one entry
        // too, so money taken by one row lowers what the others can use.
        if (!dsAssetMarketBalance->Locate(QStringLiteral("l_fund_id;l_asset_id;vc_currency_no;c_market_no"), key)) {
            dsAssetMarketBalance->Append();
            dsAssetMarketBalance->FieldByName(QStringLiteral("l_fund_id")).SetValue(key[0]);
            dsAssetMarketBalance->FieldByName(QStringLiteral("l_asset_id")).SetValue(key[1]);
            dsAssetMarketBalance->FieldByName(QStringLiteral("vc_currency_no")).SetValue(key[2]);
            dsAssetMarketBalance->FieldByName(QStringLiteral("c_market_no")).SetValue(key[3]);
            // Zero stands until an answer arrives. If the call for this market fails, the entry
            // stays at 0 and its rows get no cash figure.
            dsAssetMarketBalance->FieldByName(QStringLiteral("enablebalance")).SetValue(0.0);
            dsAssetMarketBalance->FieldByName(QStringLiteral("enreservebalance")).SetValue(0.0);
            dsAssetMarketBalance->Post();
        }
        if (!markets.contains(Str("c_market_no")))
            markets << Str("c_market_no");
    }
    TKwDataSet* table = dsAssetMarketBalance;
    const auto tableText = [table](const char* f) { return table->FieldByName(QString::fromLatin1(f)).AsString(); };
    for (const QString& market : markets) {
        std::vector<std::unique_ptr<QIN_BALANCE>> balanceIns;
        for (table->First(); !table->Eof(); table->Next()) {
            if (tableText("c_market_no") != market)
                continue;
            auto in = std::make_unique<QIN_BALANCE>();
            in->l_fund_id = tableText("l_fund_id").toInt();
            in->l_asset_id = tableText("l_asset_id").toInt();
            in->vc_currency_no = tableText("vc_currency_no");
            in->c_market_no = market;
            in->l_daily_instruction_no = 0;
            in->vc_query_type = QStringLiteral("ENTRUSTENABLE");
            balanceIns.push_back(std::move(in));
        }
        TBalanceInArray ins;
        for (auto& i : balanceIns)
            ins.push_back(i.get());
        TBalanceOutArray outs;
        if (!QueryEnableBalances(ins, outs))
            continue;
        for (const auto& o : outs) {
            if (o->ErrCode != 0)
                continue;
            // Account and unit are turned into text to match the key fields. The market comes from
            // the loop, since the call covered just this one.
            const QVariantList key{QString::number(o->l_fund_id), QString::number(o->l_asset_id), o->vc_currency_no, market};
            if (!table->Locate(QStringLiteral("l_fund_id;l_asset_id;vc_currency_no;c_market_no"), key))
                continue;
            table->Edit();
            table->FieldByName(QStringLiteral("enablebalance")).SetValue(o->en_tn_balance);
            table->FieldByName(QStringLiteral("enreservebalance")).SetValue(o->en_tn_balance);
            table->Post();
            for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
                if (Str("C_BUY_DIRECTION") != QLatin1String("1") || int(Num("l_fund_id")) != o->l_fund_id ||
                    int(Num("l_asset_id")) != o->l_asset_id || Str("vc_currency_no") != o->vc_currency_no ||
                    Str("c_market_no") != market)
                    continue;
                kwqrybase->Edit();
                Set("EN_ENABLE_BALANCE", o->en_tn_balance);
                if (Str("c_entrust_direction") == QLatin1String("6")) {
                    bool maintained = false;
                    // Direction 6 is counted at face value, not at the order price: with a unit of
                    // 10, cash of 10,500 and a face value of 100, the result is 10 × trunc(10.5) =
                    // 100. If the security type is not kept as kind "2", a message appears and the
                    // amount stays unset.
                    const double face = FaceValue(&maintained);
                    if (!maintained)
                        ShowMessageBox(QStringLiteral("系统的证券类型维护出错，请与管理员联系。"), QStringLiteral("提示"));
                    else
                        Set("L_ENABLE_AMOUNT", BuyableAmount(Num("l_buy_unit"), o->en_tn_balance, face));
                } else {
                    Set("L_ENABLE_AMOUNT", BuyableAmount(Num("l_buy_unit"), o->en_tn_balance, Num("EN_ENTRUST_PRICE")));
                }
                kwqrybase->Post();
            }
        }
    }
}

void TfrmModifyEntrust::kwqrybaseAfterScroll()
{
    // A walk of the dialog's own over the rows is no row the operator went to; whoever reads
    // the price type lists fills them for the row first.
    if (Sending || LoadingRows || InRowEdit)
        return;
    // Offers the price types of the row the operator went to, then tells the listener which
    // security is current. The listener is optional and gets no call when the dataset is empty.
    FillPriceTypeLists();
    if (kwqrybase->Active() && !kwqrybase->IsEmpty()) {
        CurrentInterCode = Str("vc_inter_code");
        if (OnSecurityChange)
            OnSecurityChange(nullptr, CurrentInterCode);
    }
}

// Fills two lists for the current record that run in step: PriceTypeNames holds what the operator
// picks, PriceTypeKeys the code|name entry at the same index. Both are empty when there is no row,
// and for an instruction price type other than blank, "1" or "5".
void TfrmModifyEntrust::FillPriceTypeLists()
{
    PriceTypeNames.clear();
    PriceTypeKeys.clear();
    if (!kwqrybase->Active() || kwqrybase->IsEmpty())
        return;
    const QString instr = Str("C_INSTR_PRICETYPE").trimmed();
    if (!instr.isEmpty() && instr != QLatin1String("5") && instr != QLatin1String("1"))
        return;
    QStringList entries;
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    details->FillPriceTypes(entries, Str("c_market_no"), Str("c_entrust_direction"));
    for (const QString& e : entries) {
        // An entry such as "1|限价" splits into the code "1" and the name "限价". The name runs to the
        // end of the entry, so a further bar would stay part of it.
        const QString code = e.section(QLatin1Char('|'), 0, 0);
        // Under an instruction of price type "1", types that do not take a price from the operator
        // are left out, because a price has to be there to compare with the instruction's.
        if (instr == QLatin1String("1") && PriceTypeFlag(code) != QLatin1String("0"))
            continue;
        PriceTypeNames << e.section(QLatin1Char('|'), 1);
        PriceTypeKeys << e;
    }
}

// Gives the text the grid shows for a field of the current record, so messages name accounts,
// units and directions just as the grid does. The field's index serves as the model column.
// Without a model or a row the text is empty.
QString TfrmModifyEntrust::DisplayText(const QString& Field)
{
    if (!model_ || !kwqrybase->Active() || kwqrybase->IsEmpty())
        return QString();
    const int column = kwqrybase->FieldByName(Field).Index();
    return model_->data(model_->index(kwqrybase->RecNo() - 1, column), Qt::DisplayRole).toString();
}

// ---- rules of a row -------------------------------------------------------------------------

QString TfrmModifyEntrust::PriceTypeCode()
{
    // C_PRICE_TYPE holds the name after the load, so the code is taken from the key: "1|限价" gives
    // "1".
    return Str("C_PRICE_TYPE_KEY").left(1);
}

// Looks the code up for the current row's market and direction, so the same code can give
// different answers on different rows. "0" means the operator enters the price, "1" means the type
// sets it. The flag stays empty if the lookup does not set it.
QString TfrmModifyEntrust::PriceTypeFlag(const QString& Code)
{
    QString flag;
    GetDirectionDetailFlag(Str("c_market_no"), Str("c_entrust_direction"), Code, flag);
    return flag;
}

// Returns the face value of the current row's security type, or 0 if the type is unknown.
// Maintained is optional and says more than the value does: it is true when the type exists and is
// of kind "2". BuyableAmount turns a 0 into an amount of 0, and RowMoney into money of 0.
double TfrmModifyEntrust::FaceValue(bool* Maintained)
{
    TMemStoreRef<IStockType> types("StockType");
    const RStocktype* t = types->GetStockType(Str("c_market_no"), Str("c_stock_type"));
    if (Maintained)
        *Maintained = t && Text(t->Kind) == QLatin1String("2");
    return t ? t->FaceValue : 0;
}

// Works out the money of the current row for a given price and amount. Directions 5 and 6 ignore
// the price: an amount of 100 at a face value of 100 is 10,000. For asset class 3 quoted net,
// interest comes on top: (98.5 + 1.2) × 1,000 = 99,700. Anything else is price times amount.
double TfrmModifyEntrust::RowMoney(double Price, double Amount)
{
    if (IsOneOf(Str("c_entrust_direction"), u"56"))
        return Amount * FaceValue();
    if (Str("c_asset_class") == QLatin1String("3") && Str("c_net_price") == QLatin1String("1")) {
        bool ok = false;
        // Interest that cannot be read as a number counts as 0, so the money then rests on the
        // price alone.
        const double interest = Str("en_bond_interest").toDouble(&ok);
        return (Price + (ok ? interest : 0)) * Amount;
    }
    return Price * Amount;
}

// Compares price, amount and price type with the values as loaded. Amounts are cut to whole
// numbers first, so 100.4 and 100 count as equal; prices go through FloatEqual, which absorbs
// rounding in the last digits.
bool TfrmModifyEntrust::IsRowModified()
{
    return !(FloatEqual(Num("EN_ENTRUST_PRICE"), Num("en_old_price")) &&
             qint64(Num("L_ENTRUST_AMOUNT")) == qint64(Num("l_old_amount")) && PriceTypeCode() == Str("c_old_pricetype"));
}

// Called between Edit and Post. Differs speaks for one value only, so false does not clear the
// mark at once: if the price is back at its loaded value but the amount still differs,
// IsRowModified keeps c_changed at "1". A change also ticks the row for sending, while clearing
// the mark leaves the tick as it is.
void TfrmModifyEntrust::MarkChange(bool Differs)
{
    if (Differs) {
        Set("c_changed", QStringLiteral("1"));
        Set("B_FROZEN_FLAG", true);
    } else if (!IsRowModified()) {
        Set("c_changed", QStringLiteral("0"));
    }
}

// Runs Each on every row of one security and direction, the current one included. Each may edit
// and post, but has to leave the current record where it was, or the walk loses its place. The old
// record is restored while InRowEdit is still set, so the return does not look like a move by the
// operator. The flag then gets its earlier value back, which lets such walks nest.
template <typename Fn>
void TfrmModifyEntrust::ForGroupRows(const QString& Code, const QString& Direction, Fn Each)
{
    const int at = kwqrybase->RecNo();
    const bool wasEditing = std::exchange(InRowEdit, true);
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next())
        if (Str("vc_inter_code") == Code && Str("c_entrust_direction") == Direction)
            Each();
    // RecNo below 1 means that there was no record to return to.
    if (at >= 1)
        kwqrybase->SetRecNo(at);
    InRowEdit = wasEditing;
}

// Needs two walks, since the total is known after the last row and has to be written to the first
// one too: amounts of 300 and 200 put 500 in amountall on both rows.
void TfrmModifyEntrust::RecalcGroupAmount(const QString& Code, const QString& Direction)
{
    double sum = 0;
    ForGroupRows(Code, Direction, [&] { sum += Num("L_ENTRUST_AMOUNT"); });
    ForGroupRows(Code, Direction, [&] {
        kwqrybase->Edit();
        Set("amountall", sum);
        kwqrybase->Post();
    });
}

void TfrmModifyEntrust::ApplyPriceToGroup(const QString& Code, const QString& Direction, double Price)
{
    ForGroupRows(Code, Direction, [&] {
        kwqrybase->Edit();
        Set("EN_ENTRUST_PRICE", Price);
        Set("EN_BALANCE", RowMoney(Price, Num("L_ENTRUST_AMOUNT")));
        // A row that keeps a price type setting its own price is not marked for a new price alone,
        // as such a price is not the operator's to change.
        if (PriceTypeCode() == Str("c_old_pricetype") && PriceTypeFlag(PriceTypeCode()) == QLatin1String("1"))
            MarkChange(false);
        else
            MarkChange(!FloatEqual(Price, Num("en_old_price")));
        kwqrybase->Post();
        // Runs after Post, as it opens an edit of its own and walks the buy rows of the account.
        // It comes back to this row, so the group walk can go on.
        kwqrybaseEN_BALANCEChange();
    });
}

void TfrmModifyEntrust::ApplyPriceTypeToGroup(const QString& Code, const QString& Direction, const QString& Key,
                                              const QString& Name)
{
    ForGroupRows(Code, Direction, [&] {
        kwqrybase->Edit();
        Set("C_PRICE_TYPE", Name);
        Set("C_PRICE_TYPE_KEY", Key);
        // The second MarkChange below cannot undo this one: with a different type IsRowModified
        // stays true, even if the last price equals the loaded one.
        MarkChange(Key.left(1) != Str("c_old_pricetype"));
        if (PriceTypeFlag(Key.left(1)) == QLatin1String("1")) {
            // A type that sets its own price has none from the operator, so the last price stands
            // in to give the row a money figure.
            Set("EN_ENTRUST_PRICE", Num("en_last_price"));
            Set("EN_BALANCE", RowMoney(Num("en_last_price"), Num("L_ENTRUST_AMOUNT")));
            MarkChange(!FloatEqual(Num("en_last_price"), Num("en_old_price")));
        }
        kwqrybase->Post();
        kwqrybaseEN_BALANCEChange();
    });
}

// Books Delta on the running cash of one account, unit, currency and market: a plus gives money
// back, a minus takes it. Free receives the new running figure on success. After a false return,
// as when the table has no such entry, neither the table nor Free has changed.
bool TfrmModifyEntrust::ReserveAccountBalance(int Fund, int Asset, const QString& Market, const QString& Currency,
                                              double Delta, double& Free)
{
    if (!dsAssetMarketBalance->Locate(QStringLiteral("l_fund_id;l_asset_id;vc_currency_no;c_market_no"),
                                      QVariantList{QString::number(Fund), QString::number(Asset), Currency, Market}))
        return false;
    TKwField& enable = dsAssetMarketBalance->FieldByName(QStringLiteral("enablebalance"));
    TKwField& reserve = dsAssetMarketBalance->FieldByName(QStringLiteral("enreservebalance"));
    if (Delta > enable.AsFloat())
        return false;
    dsAssetMarketBalance->Edit();
    reserve.SetValue(reserve.AsFloat() + Delta);
    dsAssetMarketBalance->Post();
    Free = reserve.AsFloat();
    return true;
}

// Shows the new cash on every buy row that draws on the same entry and works out again what it
// buys there. With 9,000 left, a unit of 100 and a price of 10, a row gets 100 × trunc(9) = 900.
// The current record and InRowEdit are put back afterwards, because the callers are often in a
// walk of their own.
void TfrmModifyEntrust::UpdateAccountBuyRows(int Fund, int Asset, double Free, const QString& Currency,
                                             const QString& Market)
{
    const int at = kwqrybase->RecNo();
    const bool wasEditing = std::exchange(InRowEdit, true);
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        if (Str("C_BUY_DIRECTION") != QLatin1String("1") || int(Num("l_fund_id")) != Fund ||
            int(Num("l_asset_id")) != Asset || Str("vc_currency_no") != Currency || Str("c_market_no") != Market)
            continue;
        // Directions 5 and 6 are paid at face value, as in RowMoney, so the order price must not
        // enter here.
        const double price = IsOneOf(Str("c_entrust_direction"), u"56") ? FaceValue() : Num("EN_ENTRUST_PRICE");
        kwqrybase->Edit();
        Set("EN_ENABLE_BALANCE", Free);
        Set("L_ENABLE_AMOUNT", BuyableAmount(Num("L_BUY_UNIT"), Free, price));
        kwqrybase->Post();
    }
    if (at >= 1)
        kwqrybase->SetRecNo(at);
    InRowEdit = wasEditing;
}

// ---- text entry -----------------------------------------------------------------------------

namespace {

// The cash check of a raised buy: the extra money against the account's remaining cash.
bool CashShort(bool Cascade, double AmountAll, double Amount, double Price, double Balance, double Enable)
{
    // An amount of 1,200 at 10 with 10,000 already in the row needs 2,000 more, which 1,500 in
    // cash does not cover. With Cascade the group's total replaces the row's amount, because the
    // price then goes to all rows of the group.
    return FloatGreater((Cascade ? AmountAll : Amount) * Price - Balance, Enable);
}

}  // namespace

// Returns an empty text if the price is accepted, otherwise the message to show. The first tests
// return at once; the later ones each overwrite the message, so with several rules broken the last
// one is reported. Price is filled as soon as the text is a number, even if it is then refused.
QString TfrmModifyEntrust::CheckPriceText(const QString& Text, double& Price)
{
    bool ok = false;
    // The grid shows prices with thousands separators, so they are taken out before reading:
    // "1,234.500" becomes 1234.5.
    Price = QString(Text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    if (!ok)
        return QStringLiteral("请输入正确的委托价格！");
    const QString direction = Str("c_entrust_direction"), market = Str("c_market_no");
    if (direction == QLatin1String("U") || direction == QLatin1String("T"))
        return QStringLiteral("债券质押类业务不能修改委托价格");
    const QString code = PriceTypeCode();
    if (PriceTypeFlag(code) == QLatin1String("1"))
        return QStringLiteral("市价委托不能修改委托价格");
    QString message;
    // Market H with price type "1" is the one case that may go without a positive price.
    if (!FloatGreater(Price, 0) && !(market == QLatin1String("H") && code == QLatin1String("1")))
        message = QStringLiteral("委托价格必须大于零");
    if (direction == QLatin1String("A")) {
        // Direction A has a fixed price, 100 on market 1 and 0 on market 2, each with a margin of
        // 0.001 for rounding. Limits and price steps are not looked at for it.
        if (market == QLatin1String("1") && !(Price > 99.999 && Price < 100.001))
            message = QStringLiteral("上交所债转股价格必须为100");
        else if (market == QLatin1String("2") && !(Price < 0.001))
            message = QStringLiteral("深交所债转股价格必须为0");
    } else {
        const QString type = Str("c_stock_type");
        const bool unlimited = market == QLatin1String("2") &&
                               (IsOneOf(type, u"3458S9T") || Str("c_asset_class") == QLatin1String("3"));
        if (!unlimited) {
            const double up = Num("EN_UP_PRICE"), down = Num("EN_DOWN_PRICE");
            // A limit price of 0 means that none is known, and a ratio of 0 switches that side off
            // even where a limit price is present. The lower limit below works the same way.
            if (FloatGreater(up, 0) && FloatGreater(Price, up) && !FloatEqual(Num("en_uplimited_ratio"), 0))
                message = QStringLiteral("委托价格不得超过涨停价格[") + QString::number(up) + QLatin1Char(']');
            if (FloatGreater(down, 0) && FloatLess(Price, down) && !FloatEqual(Num("en_downlimited_ratio"), 0))
                message = QStringLiteral("委托价格不得低于跌停价格[") + QString::number(down) + QLatin1Char(']');
        }
        TMemStoreRef<IPriceInterval> ticks("Priceinterval");
        // The step depends on the price itself, so it is looked up with the new one. It also
        // applies to securities without price limits. With a step of 0.01, 10.005 is refused; a
        // step of 0 means no test.
        const double tick = ticks->GetPriceStep(market, type, Price, 0);
        if (tick > 0 && !IsPriceOnTick(Price, tick))
            message = QStringLiteral("委托价格必须是%1的整数倍").arg(FormatFloatMask(tick, u"#,##0.000"));
    }
    const bool buy = Str("C_BUY_DIRECTION") == QLatin1String("1");
    if (Num("l_daily_instruction_no") > 0 && Str("C_INSTR_PRICETYPE") == QLatin1String("1")) {
        // An instruction at 10 sets a ceiling for buys and a floor for sells: a buy at 10.01 and a
        // sell at 9.99 are both refused.
        if (buy && FloatGreater(Price, Num("instr_price")))
            message = QStringLiteral("限价买入委托价格不能大于指令价格");
        else if (!buy && FloatLess(Price, Num("instr_price")))
            message = QStringLiteral("限价卖出委托价格不能小于指令价格");
    }
    if (buy && CheckCashFlag == QLatin1String("1") && FloatGreater(Num("L_ENTRUST_AMOUNT"), Num("l_old_amount")) &&
        CashShort(CascadeToGroup, Num("amountall"), Num("L_ENTRUST_AMOUNT"), Price, Num("EN_BALANCE"),
                  Num("EN_ENABLE_BALANCE")))
        message = QStringLiteral("买入金额小于可用金额");
    return message;
}

// Follows the same pattern as CheckPriceText: an empty return accepts, and the last broken rule
// gives the message. An empty entry counts as 0 and so fails the rule for a positive amount.
QString TfrmModifyEntrust::CheckAmountText(const QString& Text, double& Amount)
{
    const QString t = QString(Text).remove(QLatin1Char(',')).trimmed();
    bool ok = true;
    Amount = t.isEmpty() ? 0 : t.toDouble(&ok);
    if (!ok)
        return QStringLiteral("请输入数字");
    QString message;
    if (!FloatGreater(Amount, 0))
        message = QStringLiteral("委托数量必须大于零");
    const double old = Num("l_old_amount");
    if (Str("C_BUY_DIRECTION") != QLatin1String("1")) {
        // The amount as loaded is already held by this order, so just the increase has to be
        // covered. With 1,000 loaded and 500 free, up to 1,500 is accepted.
        if (CheckPositionFlag == QLatin1String("1") && FloatGreater(Amount - old, Num("L_ENABLE_AMOUNT")))
            message = QStringLiteral("委托数量超过可卖数量");
    } else if (CheckCashFlag == QLatin1String("1") && FloatGreater(Amount, old)) {
        const double cost = IsOneOf(Str("c_entrust_direction"), u"56") ? Amount * FaceValue()
                                                                       : Num("EN_ENTRUST_PRICE") * Amount;
        // The row may use again what it already holds. Suppose it was loaded with 10,000, raised
        // to 12,000 and the cash then shows 3,000: 12,000 is held, so the limit is 15,000, the
        // same as 10,000 plus the 5,000 free at the start.
        const double held = FloatGreater(Num("en_old_balance2"), Num("en_old_balance")) ? Num("en_old_balance2")
                                                                                        : Num("en_old_balance");
        if (FloatGreater(cost, Num("EN_ENABLE_BALANCE") + held))
            message = QStringLiteral("委托数量超过可买数量");
    }
    // An instruction with 2,000 still open and an order loaded with 1,000 allow up to 3,000, since
    // the new amount takes the place of the old one.
    if (Num("l_daily_instruction_no") > 0 && FloatGreater(Amount, Num("instr_amount") + old))
        message = QStringLiteral("委托数量不能超过指令未完成数量");
    return message;
}

QString TfrmModifyEntrust::CheckPriceTypeText(const QString& Text)
{
    // The lists may belong to another row, because walks do not refresh them, so they are filled
    // for the current one before the text is looked up.
    FillPriceTypeLists();
    const int at = PriceTypeNames.indexOf(Text);
    if (Text != QLatin1String("限价") && at < 0)
        return QStringLiteral("请输入合法的价格类型");
    if (Str("C_BUY_DIRECTION") != QLatin1String("1") || CheckCashFlag != QLatin1String("1"))
        return QString();
    // "限价" typed but not offered: the row's own price.
    const QString flag = at >= 0 ? PriceTypeFlag(PriceTypeKeys.at(at).section(QLatin1Char('|'), 0, 0)) : QString();
    const double price = FloatEqual(Num("EN_ENTRUST_PRICE"), 0) || flag == QLatin1String("0") ? Num("en_last_price")
                                                                                              : Num("EN_ENTRUST_PRICE");
    if (FloatGreater(Num("L_ENTRUST_AMOUNT"), Num("l_old_amount")) &&
        CashShort(CascadeToGroup, Num("amountall"), Num("L_ENTRUST_AMOUNT"), price, Num("EN_BALANCE"),
                  Num("EN_ENABLE_BALANCE")))
        return QStringLiteral("买入金额小于可用金额");
    return QString();
}

void TfrmModifyEntrust::StoreValue(const char* Field, const QVariant& Value)
{
    kwqrybase->Edit();
    Set(Field, Value);
    kwqrybase->Post();
}

// Check, store, then follow-up work, in this order: the change handler reads the price back from
// the record, so it must be stored first. A refused text leaves the record untouched and returns
// false. The two methods below work the same way.
bool TfrmModifyEntrust::kwqrybaseEN_ENTRUST_PRICESetText(const QString& Text)
{
    double price = 0;
    const QString message = CheckPriceText(Text, price);
    if (!message.isEmpty()) {
        ShowMessageBox(message, QStringLiteral("提示"));
        return false;
    }
    StoreValue("EN_ENTRUST_PRICE", price);
    kwqrybaseEN_ENTRUST_PRICEChange();
    return true;
}

bool TfrmModifyEntrust::kwqrybaseL_ENTRUST_AMOUNTSetText(const QString& Text)
{
    double amount = 0;
    const QString message = CheckAmountText(Text, amount);
    if (!message.isEmpty()) {
        ShowMessageBox(message, QStringLiteral("提示"));
        return false;
    }
    StoreValue("L_ENTRUST_AMOUNT", amount);
    kwqrybaseL_ENTRUST_AMOUNTChange();
    return true;
}

bool TfrmModifyEntrust::kwqrybaseC_PRICE_TYPESetText(const QString& Text)
{
    const QString message = CheckPriceTypeText(Text);
    if (!message.isEmpty()) {
        ShowMessageBox(message, QStringLiteral("提示"));
        return false;
    }
    StoreValue("C_PRICE_TYPE", Text);
    kwqrybaseC_PRICE_TYPEChange();
    return true;
}

// ---- change handlers ------------------------------------------------------------------------

void TfrmModifyEntrust::kwqrybaseC_PRICE_TYPEChange()
{
    if (LoadingRows || InPriceTypeChange)
        return;
    // InPriceTypeChange blocks the price handler and a second entry here while the type's own
    // changes are made. The guard object clears both flags on every return, the early one for an
    // unknown name included.
    InPriceTypeChange = InRowEdit = true;
    struct TClear {
        TfrmModifyEntrust* Form;
        ~TClear() { Form->InPriceTypeChange = Form->InRowEdit = false; }
    } clear{this};
    const QString name = Str("C_PRICE_TYPE");
    FillPriceTypeLists();
    const int at = PriceTypeNames.indexOf(name);
    kwqrybase->Edit();
    if (at < 0) {
        Set("C_PRICE_TYPE", QStringLiteral("error"));
        Set("C_PRICE_TYPE_KEY", QStringLiteral("error"));
        kwqrybase->Post();
        return;
    }
    const QString key = PriceTypeKeys.at(at);
    Set("C_PRICE_TYPE_KEY", key);
    MarkChange(key.left(1) != Str("c_old_pricetype"));
    if (PriceTypeFlag(key.left(1)) == QLatin1String("1"))
        Set("EN_ENTRUST_PRICE", Num("en_last_price"));
    kwqrybase->Post();
    // The name and key go along as values, because the walk moves the current record. It covers
    // the current row too and brings its money and cash up to date.
    if (CascadeToGroup)
        ApplyPriceTypeToGroup(Str("vc_inter_code"), Str("C_ENTRUST_DIRECTION"), key, name);
}

void TfrmModifyEntrust::kwqrybaseEN_ENTRUST_PRICEChange()
{
    // Does nothing during a load, and none of the work is repeated when the price is being set by
    // this handler or by a change of price type.
    if (LoadingRows || InPriceChange || InPriceTypeChange)
        return;
    InPriceChange = InRowEdit = true;
    struct TClear {
        TfrmModifyEntrust* Form;
        ~TClear() { Form->InPriceChange = Form->InRowEdit = false; }
    } clear{this};
    const double price = Num("EN_ENTRUST_PRICE");
    kwqrybase->Edit();
    Set("EN_BALANCE", RowMoney(price, Num("L_ENTRUST_AMOUNT")));
    if (PriceTypeCode() == Str("c_old_pricetype") && PriceTypeFlag(PriceTypeCode()) == QLatin1String("1"))
        MarkChange(false);
    else
        MarkChange(!FloatEqual(price, Num("en_old_price")));
    kwqrybase->Post();
    // Comes after EN_BALANCE is posted, as the bookkeeping compares that field with the money
    // booked before.
    kwqrybaseEN_BALANCEChange();
    // The price is held in a local variable, so the walk gives every row the same figure whichever
    // record is current.
    if (CascadeToGroup)
        ApplyPriceToGroup(Str("vc_inter_code"), Str("C_ENTRUST_DIRECTION"), price);
}

void TfrmModifyEntrust::kwqrybaseL_ENTRUST_AMOUNTChange()
{
    if (LoadingRows)
        return;
    const bool wasEditing = std::exchange(InRowEdit, true);
    // Buys and sells have separate units, and the amount is cut down to a multiple of the one that
    // applies.
    const double unit = Str("C_BUY_DIRECTION") == QLatin1String("1") ? Num("L_BUY_UNIT") : Num("L_SALE_UNIT");
    double amount = Num("L_ENTRUST_AMOUNT");
    kwqrybase->Edit();
    // A unit of 0 leaves the amount as typed.
    if (unit > 0 && std::fmod(std::trunc(amount), unit) != 0) {
        // With a unit of 100, 1,250 becomes 1,200. Rounding goes down, so the result cannot exceed
        // what CheckAmountText has just accepted.
        amount = unit * std::trunc(amount / unit);
        Set("L_ENTRUST_AMOUNT", amount);
    }
    Set("EN_BALANCE", RowMoney(Num("EN_ENTRUST_PRICE"), amount));
    MarkChange(qint64(amount) != qint64(Num("l_old_amount")));
    kwqrybase->Post();
    kwqrybaseEN_BALANCEChange();
    // Runs after Post so the group's total counts the new amount; the cash checks read that total
    // when the cascade is on.
    RecalcGroupAmount(Str("vc_inter_code"), Str("C_ENTRUST_DIRECTION"));
    InRowEdit = wasEditing;
}

// Books the change of a buy row's money against its account: first the extra booked last time goes
// back, then the new extra is taken. With 1,000 loaded, 1,500 booked and 1,200 now, and both
// bookings accepted, the cash gets +500 and -200. Money at or below the loaded figure books
// nothing, so lowering an order frees no cash here.
void TfrmModifyEntrust::kwqrybaseEN_BALANCEChange()
{
    if (LoadingRows || Str("C_BUY_DIRECTION") != QLatin1String("1") || Str("cdoubleasset") != QLatin1String("2"))
        return;
    // ReserveAccountBalance writes free when a booking is made, so -1 means that none was and the
    // other rows need no update.
    double free = -1;
    const int fund = int(Num("l_fund_id")), asset = int(Num("l_asset_id"));
    const QString market = Str("c_market_no"), currency = Str("vc_currency_no");
    const double old = Num("en_old_balance"), last = Num("en_old_balance2"), now = Num("EN_BALANCE");
    if (FloatGreater(last, old))
        ReserveAccountBalance(fund, asset, market, currency, last - old, free);
    if (FloatGreater(now, old))
        ReserveAccountBalance(fund, asset, market, currency, old - now, free);
    kwqrybase->Edit();
    // Remembers what is booked now. Without it the next edit would give back the wrong sum.
    Set("en_old_balance2", now);
    kwqrybase->Post();
    if (free > 0)
        UpdateAccountBuyRows(fund, asset, free, currency, market);
}

// ---- sending --------------------------------------------------------------------------------

void TfrmModifyEntrust::btnYesClick()
{
    // The message boxes and the call keep events running, so a second click could arrive before
    // the first is done. The flag drops it, and the orders are not sent twice.
    if (InYesClick)
        return;
    InYesClick = true;
    const bool ok = SendReplacements();
    InYesClick = false;
    if (ok)
        done(mrOk);
}

// A type that sets its own price is shown by its name, since the figure in the price field was not
// entered by the operator. An unknown type shows its code.
QString TfrmModifyEntrust::PriceText(const QString& Code, double Price)
{
    if (PriceTypeFlag(Code) == QLatin1String("1")) {
        TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
        const REntrustPriceType* t = details->GetPriceType(Str("c_market_no"), Str("c_entrust_direction"), Code);
        return t ? Text(t->Name) : Code;
    }
    return FormatFloatMask(Price, u"#,##0.00");
}

// Shows the ticked rows and returns whether the operator agreed. Count must be the number of
// ticked rows: 1 gives a single text and stops after the first one, more give a table. The walk
// leaves the current record elsewhere, which SendReplacements puts right.
bool TfrmModifyEntrust::ConfirmModification(int Count)
{
    const auto arrow = [Count](const QString& from, const QString& to) {
        return from + (Count == 1 ? QStringLiteral(" -> ") : QStringLiteral("->")) + to;
    };
    const bool units = AccountMode == 2 || AccountMode == 3;
    QStringList lines;
    QString single;
    int buys = 0, sells = 0;
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        if (!kwqrybase->FieldByName(QStringLiteral("B_FROZEN_FLAG")).AsBoolean())
            continue;
        const QString code = PriceTypeCode(), oldCode = Str("c_old_pricetype");
        const double price = Num("EN_ENTRUST_PRICE"), oldPrice = Num("en_old_price");
        QString priceText;
        // A changed value reads as old -> new, an unchanged one appears once. For a type that sets
        // its own price, a single order with the same type shows just the name, even if the last
        // price has moved.
        if (Count == 1 && code == oldCode && PriceTypeFlag(code) == QLatin1String("1"))
            priceText = PriceText(code, price);
        else if (code == oldCode && FloatEqual(price, oldPrice))
            priceText = PriceText(code, price);
        else
            priceText = arrow(PriceText(oldCode, oldPrice), PriceText(code, price));
        const double amount = Num("L_ENTRUST_AMOUNT"), oldAmount = Num("l_old_amount");
        const QString amountText = qint64(amount) == qint64(oldAmount)
                                       ? FormatFloatMask(amount, u"#,##0")
                                       : arrow(FormatFloatMask(oldAmount, u"#,##0"), FormatFloatMask(amount, u"#,##0"));
        const double money = Num("EN_BALANCE"), oldMoney = Num("en_old_balance");
        const QString moneyText = FloatEqual(money, oldMoney)
                                      ? FormatFloatMask(money, u"#,##0")
                                      : arrow(FormatFloatMask(oldMoney, u"#,##0"), FormatFloatMask(money, u"#,##0"));
        const QString fundName = DisplayText(QStringLiteral("L_FUND_ID"));
        const QString unitName = DisplayText(QStringLiteral("L_ASSET_ID"));
        const QString direction = DisplayText(QStringLiteral("C_ENTRUST_DIRECTION"));
        if (IsBuyingDirection(Str("c_market_no"), Str("c_entrust_direction")))
            ++buys;
        else
            ++sells;
        if (Count == 1) {
            single = QStringLiteral("委托序号：") + Str("l_entrust_serial_no") + QLatin1Char('\r') +
                     QStringLiteral("证券代码：") + Str("vc_report_code") + QStringLiteral("   ") + Str("VC_STOCK_NAME") +
                     QLatin1Char('\r') + QStringLiteral("委托方向：") + direction + QLatin1Char('\r') +
                     QStringLiteral("委托价格：") + priceText + QLatin1Char('\r') + QStringLiteral("委托数量：") +
                     amountText + QLatin1Char('\r') + QStringLiteral("委托金额：") + moneyText + QLatin1Char('\r') +
                     QStringLiteral("账    户：") + fundName;
            if (units)
                single += QLatin1Char('\r') + QStringLiteral("单    元：") + unitName;
            break;
        }
        // The cells are joined by bars and must follow the columns in head below, with the unit
        // last and present just when the account mode is 2 or 3. A cell added here needs its
        // column there.
        QStringList cells{Str("l_entrust_serial_no"),
                          Str("vc_report_code"),
                          Str("VC_STOCK_NAME"),
                          direction,
                          priceText,
                          amountText,
                          moneyText,
                          fundName};
        if (units)
            cells << unitName;
        lines << cells.join(QLatin1Char('|'));
    }
    if (Count == 1)
        return ShowEntrustConfirm(single, 1, QString(), false, QStringLiteral("委托修改确认"), true);
    const QString title = buys > 0 && sells > 0
                              ? QStringLiteral("共%1笔委托,买入%2笔，卖出%3笔。").arg(buys + sells).arg(buys).arg(sells)
                          : buys > 0 ? QStringLiteral("委托买入%1笔。").arg(buys)
                                     : QStringLiteral("委托卖出%1笔。").arg(sells);
    const QString head = QStringLiteral(
        "委托序号|60|1^证券代码|60|1^证券名称|60|1^委托方向|60|1^委托价格|120|2^委托数量|90|2^委托金额|110|2^");
    return units ? ShowErrorDlg(QString(), head + QStringLiteral("账户|70|1^单元|70|1"), lines, 1, title, 700,
                                QStringLiteral("委托修改确认"), false, true, QString(), 0)
                 : ShowErrorDlg(QString(), head + QStringLiteral("账户|65|1"), lines, 1, title, 625,
                                QStringLiteral("委托修改确认"), false, true, QString(), 0);
}

// Unticks unchanged rows, asks for confirmation if set, sends the rest in one call and goes
// through the reply. True closes the dialog. On false it stays open with the rows as they are, so
// the operator can correct and send again.
bool TfrmModifyEntrust::SendReplacements()
{
    const int at = kwqrybase->RecNo();
    Sending = true;
    // Runs on every return. The record is restored while Sending is still set, so going back is
    // not reported as a new security; the flag is cleared last.
    struct TFinally {
        TfrmModifyEntrust* Form;
        int At;
        ~TFinally()
        {
            Form->btnYes->setEnabled(true);
            if (At >= 1 && At <= Form->kwqrybase->RecordCount())
                Form->kwqrybase->SetRecNo(At);
            Form->Sending = false;
        }
    } finally{this, at};
    int count = 0;
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        if (!kwqrybase->FieldByName(QStringLiteral("B_FROZEN_FLAG")).AsBoolean())
            continue;
        // A row that was ticked but has no change is not sent. After this loop the tick alone
        // decides, and both ConfirmModification and the packing loop go by it.
        if (Str("c_changed") != QLatin1String("1"))
            StoreValue("B_FROZEN_FLAG", false);
        else
            ++count;
    }
    if (count == 0) {
        ShowMessageBox(QStringLiteral("未修改记录"), QStringLiteral("提示"));
        return false;
    }
    if (ConfirmBeforeSend && !ConfirmModification(count))
        return false;
    // From here until the guard object runs the button stays off, whichever way the call ends.
    btnYes->setEnabled(false);
    QString operatorNo, mac, ip;
    GetOperatorNo(operatorNo);
    GetMac(mac);
    GetIP(ip);
    // records owns the packets and pointers lends them to PackRecords, so records has to outlive
    // the packing.
    std::vector<std::unique_ptr<TIN_ENTRREPLACE>> records;
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        if (!kwqrybase->FieldByName(QStringLiteral("B_FROZEN_FLAG")).AsBoolean())
            continue;
        auto r = std::make_unique<TIN_ENTRREPLACE>();
        r->l_entrust_serial_no = int(Num("l_entrust_serial_no"));
        r->l_report_serial_no = int(Num("l_report_serial_no"));
        r->c_market_no = Str("c_market_no");
        r->l_operator_no = operatorNo.toInt();
        r->vc_report_code = Str("vc_report_code");
        r->c_launch_flag = QStringLiteral("G");
        r->c_entrust_direction = Str("c_entrust_direction");
        r->l_entrust_amount = int(Num("L_ENTRUST_AMOUNT"));
        r->en_entrust_price = Num("EN_ENTRUST_PRICE");
        // Sends the one-character code from the key, as the C_PRICE_TYPE field holds the name.
        r->c_price_type = PriceTypeCode();
        r->judgerisk = r->judgeinstrustion = r->judgestockholder = r->judgeamountprice = 1;
        r->judgecashavailable = CheckCashFlag.toInt();
        r->judgesecravailable = CheckPositionFlag.toInt();
        r->iOverInstProcess = 1;
        r->vc_confirm_no = QStringLiteral("0");
        r->l_hint_warning = 0;
        r->en_balance = Num("EN_BALANCE");
        r->vc_remark = QStringLiteral("修改委托");
        r->l_fund_id = int(Num("L_FUND_ID"));
        r->l_asset_id = int(Num("L_ASSET_ID"));
        r->vc_mac = mac;
        r->vc_ip_address = ip;
        records.push_back(std::move(r));
    }
    std::vector<const TInterfaceRecord*> pointers;
    for (const auto& r : records)
        pointers.push_back(r.get());
    TBiz2Packer packer;
    PackRecords(pointers, packer);
    TBiz2Unpacker reply;
    QString failText;
    // A nonzero result means that the call as a whole failed. No reply row is read, and the rows
    // keep their change marks for another try.
    if (CallRowsService(QStringLiteral("svc_replace_entr"), packer, reply, failText) != 0) {
        ShowMessageBox(failText, QStringLiteral("提示"));
        return false;
    }
    int successes = 0, failures = 0;
    QStringList okLines, resultLines;
    QString okDetail, failDetail;
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        TOUT_ENTRREPLACE row;
        ReadRowToObject(&reply, &row);
        // A reply row with the number -1 names no order and is left out of the counts.
        if (row.l_entrust_serial_no == -1)
            continue;
        // An order that is not in the grid still counts as a success or failure below, but gives
        // no line and no detail.
        const bool found = kwqrybase->Locate(QStringLiteral("l_entrust_serial_no"), row.l_entrust_serial_no);
        if (found) {
            const QString direction = DisplayText(QStringLiteral("C_ENTRUST_DIRECTION"));
            const QString head = Str("vc_report_code") + QLatin1Char('|') + Str("VC_STOCK_NAME") + QLatin1Char('|') +
                                 direction + QLatin1Char('|');
            const QString account = DisplayText(QStringLiteral("L_FUND_ID"));
            const QString amount = FormatFloatMask(Num("L_ENTRUST_AMOUNT"), u"#,##0");
            const QString stock = QStringLiteral("证券代码：") + Str("vc_report_code") + QStringLiteral("   ") +
                                  Str("VC_STOCK_NAME");
            if (row.ErrCode != 0) {
                // Six cells: the three of head, the order number, the batch number and the
                // message. Successes build the same six for resultLines, since both kinds go into
                // one table when part of the orders fail.
                resultLines << head + QString::number(row.l_entrust_serial_no) + QLatin1Char('|') +
                                   QString::number(row.l_batch_serial_no) + QLatin1Char('|') + row.ErrMsg +
                                   QLatin1Char('[') + QString::number(row.ErrCode) + QLatin1Char(']');
                if (failDetail.isEmpty())
                    failDetail = QStringLiteral("失败提示：") + row.ErrMsg + QStringLiteral(" (") +
                                 QString::number(row.ErrCode) + QStringLiteral(")\r") + stock +
                                 QStringLiteral("\r委托方向：") + direction + QStringLiteral("\r委托序号：") +
                                 QString::number(row.l_entrust_serial_no) + QStringLiteral("\r委托数量：") + amount +
                                 QStringLiteral("\r账    户：") + account;
            } else {
                kwqrybase->Edit();
                Set("l_entrust_modify_no", row.l_entrust_modify_no);
                Set("b_Modifyed", QStringLiteral("1"));
                // An accepted row no longer counts as changed. If other rows failed and the
                // operator sends again, the first loop unticks this one and it does not go out
                // twice.
                Set("c_changed", QStringLiteral("0"));
                Set("l_report_serial_no", row.l_report_serial_no);
                Set("l_batch_serial_no", row.l_batch_serial_no);
                kwqrybase->Post();
                const QString line = head + QString::number(row.l_entrust_modify_no) + QLatin1Char('|') +
                                     QString::number(row.l_batch_serial_no);
                // okLines has five cells, without the message, for the table shown when all orders
                // went through.
                okLines << line;
                resultLines << line + QStringLiteral("|下达成功!");
                if (okDetail.isEmpty())
                    okDetail = QStringLiteral("委托方向：") + direction + QLatin1Char('\r') + stock +
                               QStringLiteral("\r委托序号：") + QString::number(row.l_entrust_modify_no) +
                               QStringLiteral("\r委托数量：") + amount + QStringLiteral("\r账    户：") + account;
            }
        }
        if (row.ErrCode == 0)
            ++successes;
        else
            ++failures;
    }
    if (successes + failures == 0) {
        WriteDebugLog(QStringLiteral("委托修改: svc_replace_entr 的应答没有列出委托, 应答行数 %1").arg(reply.GetRowCount()));
        // No row gave a detail: the detail says what the reply lacked.
        ShowMessageBox(QStringLiteral("委托出错:委托修改的应答没有列出任何委托，请检查委托查询。"), QStringLiteral("提示"));
        return false;
    }
    if (successes + failures == 1) {
        if (failures == 1) {
            ShowEntrustConfirm(failDetail, 3, QStringLiteral("下达失败"), false, QStringLiteral("委托修改确认"), false);
            return false;
        }
        // With ShowResult off the dialog closes without a word. With it on, the answer to the
        // message decides whether it closes.
        return !ShowResult ||
               ShowEntrustConfirm(okDetail, 2, QStringLiteral("下达成功"), false, QStringLiteral("信息提示"), false);
    }
    if (failures == 0)
        return !ShowResult ||
               ShowErrorDlg(QString(),
                            QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|90|1^委托批号|75|1"), okLines,
                            2, QStringLiteral("下达成功,%1笔下达成功。").arg(successes), 400, QStringLiteral("信息提示"),
                            false, false, QString(), 0);
    if (successes == 0) {
        ShowErrorDlg(QString(),
                     QStringLiteral("证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|65|1^委托批号|65|1^提示信息|210|1"),
                     resultLines, 3, QStringLiteral("下达失败,%1笔下达失败。").arg(failures), 530,
                     QStringLiteral("信息提示"), false, false, QString(), 0);
        return false;
    }
    ShowErrorDlg(QString(),
                 QStringLiteral("证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|90|1^委托批号|65|1^提示信息|210|1"),
                 resultLines, 3, QStringLiteral("下达部分失败,%1笔下达成功, %2笔下达失败。").arg(successes).arg(failures),
                 550, QStringLiteral("信息提示"), false, false, QString(), 0);
    // Part of the orders went through, yet the dialog stays open: the failed rows still carry
    // c_changed "1" and can be corrected and sent again.
    return false;
}

// Registers the maker of this dialog, so callers can open it through the factory without including
// its class. Each call makes a new dialog, owned by whoever receives the unique_ptr.
void InstallModifyEntrustWindow()
{
    SetModifyEntrustFactory([] { return std::make_unique<TfrmModifyEntrust>(); });
}

}  // namespace orders
