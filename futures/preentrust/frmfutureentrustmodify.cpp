/*
 * Lets a trader change the price, amount or price type of placed futures entrusts and sends the
 * changes as replacements. LoadEntrusts copies the queried rows into kwqrybase and adds names,
 * loaded values, margins and closable amounts. A cell entry goes through its SetText check, is
 * stored, recalculated by the matching Change method, and posts an event that refreshes rows
 * sharing the margin or position. SubmitReplacements sends the ticked, changed rows and writes the
 * replies back. Str, Num and Set work on the current record of kwqrybase, so callers must position
 * it first.
 */
#include "futures/preentrust/frmfutureentrustmodify.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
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
#include "futures/services/futurepublic.h"
#include "orders/services/views/modifyrowsmodel.h"
#include "orders/entruststore/entruststoremanager.h"
#include "orders/realdeal/entrustviews.h"
#include "orders/services/enable/enablepublic.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/entrust/frmentrustconfirm.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "orders/services/instr/instrsupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>
#include <vector>

namespace futures {

namespace {

// The memory stores hand out names as GBK bytes; a null name becomes an empty string instead of
// reaching the decoder.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

// The posted availability figures, owned by the event until its handler has applied them.
struct TBuyAvailableEvent : QEvent {
    explicit TBuyAvailableEvent(TBuyAvailableInfo I)
        : QEvent(WindowMessageType(WM_BUY_AVAILABLE_CHANGED)), Info(std::move(I))
    {
    }
    // Held by value: the row may have been edited again, or the record moved, by the time the
    // event is delivered.
    TBuyAvailableInfo Info;
};
// The closing counterpart of TBuyAvailableEvent: it carries what is left to close after an amount
// was edited.
struct TSaleAvailableEvent : QEvent {
    explicit TSaleAvailableEvent(TSaleAvailableInfo I)
        : QEvent(WindowMessageType(WM_SALE_AVAILABLE_CHANGED)), Info(std::move(I))
    {
    }
    TSaleAvailableInfo Info;
};

// The grid's columns first, in order; the Lite window shows "买卖" and "开平" in place of the
// direction.
constexpr TDataGridColumn kColumns[] = {
    {.field = "b_frozen_flag", .title = "选"},
    {.field = "l_entrust_serial_no", .title = "委托序号"},
    {.field = "vc_inter_code", .title = "", .shown = false},
    {.field = "vc_report_code", .title = "合约代码"},
    {.field = "vc_stock_name", .title = "合约名称"},
    {.field = "c_entrust_direction", .title = "委托方向"},
    {.field = "vc_buysale_name", .title = "买卖", .shown = false},
    {.field = "vc_openclose_name", .title = "开平", .shown = false},
    {.field = "vc_price_type_name", .title = "价格类型"},
    {.field = "c_price_type", .title = "价格类型", .shown = false},
    {.field = "c_price_type_key", .title = "", .shown = false},
    {.field = "en_entrust_price", .title = "委托价格"},
    {.field = "l_entrust_amount", .title = "委托数量"},
    {.field = "en_cash_deposit", .title = "保证金"},
    {.field = "l_enable_amount", .title = "可买/可卖数量"},
    {.field = "l_deal_amount", .title = "成交数量"},
    {.field = "vc_market_name", .title = "交易市场"},
    {.field = "en_deal_price", .title = "成交均价", .shown = false},
    {.field = "en_enable_balance", .title = "", .shown = false},
    {.field = "vc_fund_name", .title = "帐户"},
    {.field = "vc_asset_name", .title = "单元"},
};
// The columns above stand in the same order as the first entries of kFields below, so a grid
// column number is also a field index. MakeModifyDelegate indexes kColumns by the grid column, so
// adding or moving a column in one table without the other would make the wrong cells editable.
constexpr int kShownColumns = int(std::size(kColumns));

// A name and type from which setupUi builds kwqrybase. LoadEntrusts matches query fields by this
// name, so a misspelt entry is simply not filled.
struct TField {
    const char* name;
    uint8_t type;
};
// Every field of a row; the query's are copied in by name, the rest the window fills.
constexpr TField kFields[] = {
    {"b_frozen_flag", kwfield::ftBoolean},
    {"l_entrust_serial_no", kwfield::ftFloat},
    {"vc_inter_code", kwfield::ftString},
    {"vc_report_code", kwfield::ftString},
    {"vc_stock_name", kwfield::ftString},
    {"c_entrust_direction", kwfield::ftString},
    {"vc_buysale_name", kwfield::ftString},
    {"vc_openclose_name", kwfield::ftString},
    {"vc_price_type_name", kwfield::ftString},
    {"c_price_type", kwfield::ftString},
    {"c_price_type_key", kwfield::ftString},
    {"en_entrust_price", kwfield::ftFloat},
    {"l_entrust_amount", kwfield::ftFloat},
    {"en_cash_deposit", kwfield::ftFloat},
    {"l_enable_amount", kwfield::ftFloat},
    {"l_deal_amount", kwfield::ftFloat},
    {"vc_market_name", kwfield::ftString},
    {"en_deal_price", kwfield::ftFloat},
    {"en_enable_balance", kwfield::ftFloat},
    {"vc_fund_name", kwfield::ftString},
    {"vc_asset_name", kwfield::ftString},
    {"c_market_no", kwfield::ftString},
    {"vc_currency_no", kwfield::ftString},
    {"en_balance", kwfield::ftFloat},
    {"en_ratio", kwfield::ftFloat},
    {"l_asset_id", kwfield::ftFloat},
    {"l_basecombi_id", kwfield::ftFloat},
    {"vc_stockholder_id", kwfield::ftString},
    {"vc_report_seat", kwfield::ftString},
    {"c_invest_type", kwfield::ftString},
    {"c_close_type", kwfield::ftString},
    {"l_buy_unit", kwfield::ftFloat},
    {"l_sale_unit", kwfield::ftFloat},
    {"en_up_price", kwfield::ftFloat},
    {"en_down_price", kwfield::ftFloat},
    {"en_last_price", kwfield::ftFloat},
    {"l_fund_id", kwfield::ftFloat},
    {"l_kind_no", kwfield::ftFloat},
    {"l_multiple", kwfield::ftFloat},
    {"en_price_interval", kwfield::ftFloat},
    {"l_old_amount", kwfield::ftFloat},
    {"en_old_price", kwfield::ftFloat},
    {"c_old_pricetype", kwfield::ftString},
    {"en_old_balance", kwfield::ftFloat},
    {"en_cash_deposit_old", kwfield::ftFloat},
    {"en_entrust_price_pre", kwfield::ftFloat},
    {"c_open_direction", kwfield::ftString},
    {"c_changed", kwfield::ftString},
    {"l_long_amount", kwfield::ftFloat},
    {"l_short_amount", kwfield::ftFloat},
    {"l_yes_long_amount", kwfield::ftFloat},
    {"l_yes_short_amount", kwfield::ftFloat},
    {"l_entrust_modify_no", kwfield::ftInteger},
};

// Compares with a plain code literal such as "1". Inside, Text is the parameter and hides the GBK
// helper of the same name.
bool Is(const QString& Value, const char* Text)
{
    return Value == QLatin1String(Text);
}

// The margin of one lot at Price, and the lots a usable margin opens (0 when a lot costs nothing).
double OpenableLots(double Usable, double BuyUnit, double Multiple, double Price, double Ratio)
{
    // With a multiple of 300, a price of 3900 and a ratio of 0.2, one lot costs 300 * 3900 * 0.2 =
    // 234,000. A contract without a multiple costs 0 and leaves through the next check.
    const double lot = Multiple * Price * Ratio;
    if (FloatEqual(lot, 0))
        return 0;
    // Whole buy units are counted first, then turned back into lots. A margin of 1,000,000 over
    // 234,000 is 4.27, so 4 lots at a unit of 1; at a unit of 5 one step costs 1,170,000 and the
    // answer is 0.
    return std::trunc(SafeDivide(Usable, BuyUnit * lot, 0)) * BuyUnit;
}

// The rows as the grid shows them: names for codes, the price by the contract's tick, the
// figures grouped (the Lite window as stored), four editable columns whose entries go through
// the window's checks.
TDataGridModel* NewModifyModel(TfrmFutureEntrustModify* Form, TKwDataSet* Rows)
{
    // Each editable column is tied to the form's SetText method, which works on the current record
    // and answers false when the entry is refused. The last callback gives the model the form's
    // FSubmitting flag.
    TDataGridModel* model = NewModifyRowsModel(
        Rows, Form, "b_frozen_flag",
        {{"vc_price_type_name", [Form](const QString& t) { return Form->strngfld_price_type_nameSetText(t); }},
         {"en_entrust_price", [Form](const QString& t) { return Form->kwqrybaseEN_ENTRUST_PRICESetText(t); }},
         {"l_entrust_amount", [Form](const QString& t) { return Form->kwqrybaseL_ENTRUST_AMOUNTSetText(t); }},
         {"vc_market_name", nullptr}},
        [Form] { return Form->FSubmitting; });
    // Reads by row number, so painting any cell leaves the current record alone; the editing and
    // sending code depends on that record staying where it was put.
    const auto value = [Rows](int Row, const QString& Name) { return Rows->ValueAt(Row, Rows->FieldByName(Name).Index()); };
    // The text of a shown field in a role; nullopt: the stored value's own.
    const auto shown = [Form, value](int Row, const QString& Field, int Role) -> std::optional<QVariant> {
        // Fetches another field of the same row, since the direction's name needs the market and
        // the price's text needs the type and tick.
        const auto at = [&](const char* Name) { return value(Row, QLatin1String(Name)); };
        const QVariant v = value(Row, Field);
        if (IsField(Field, "C_ENTRUST_DIRECTION")) {
            return DirectionName(at("c_market_no").toString(), v.toString(), TNameFallback::Code);
        }
        if (IsField(Field, "EN_ENTRUST_PRICE")) {
            // A market order's price cell is blank even though the row holds a figure:
            // strngfld_price_type_nameChange stores the last price there for the margin.
            if (IsFutureMarketOrder(at("c_market_no").toString(), at("c_price_type").toString()))
                return QString();
            const double tick = at("en_price_interval").toDouble();
            // The editor gets the price without thousands separators while the grid shows it
            // grouped; both are worded by the contract's tick.
            return Role == Qt::EditRole ? FormatPriceByTick(v.toDouble(), tick)
                                        : FormatGroupedPriceByTick(v.toDouble(), tick);
        }
        // In the Lite window these fields fall through to nullopt, which is how they come to be
        // shown as stored.
        if (!Form->IsLite()) {
            if (IsField(Field, "L_ENTRUST_AMOUNT") || IsField(Field, "L_ENABLE_AMOUNT"))
                return v.isNull() ? QString() : FormatFloatMask(v.toDouble(), u"#,##0");
            if (IsField(Field, "EN_CASH_DEPOSIT"))
                return v.isNull() ? QString() : FormatFloatMask(v.toDouble(), u"#,##0.00");
        }
        return std::nullopt;
    };
    // Converts the shared answer to text for display; nullopt is passed on, so the field keeps the
    // text it would have without this hook.
    model->Text = [shown](int Row, const QString& Field, const QString&) -> std::optional<QString> {
        if (std::optional<QVariant> t = shown(Row, Field, Qt::DisplayRole))
            return t->toString();
        return std::nullopt;
    };
    // The editor starts from the stored value where the grid shows no text of its own.
    model->EditValue = [shown, value](int Row, const QString& Field) {
        // The tick has no text to edit, so an invalid value is handed back rather than the stored
        // boolean.
        if (IsField(Field, "B_FROZEN_FLAG"))
            return QVariant();
        return shown(Row, Field, Qt::EditRole).value_or(value(Row, Field));
    };
    // Colours the direction cell by c_open_direction as LoadEntrusts set it: red for "1", an
    // opening row, and green for "2", a closing one. An invalid QColor stands for no colour of its
    // own.
    model->CellColour = [Form, value](int Row, const QString& Field) {
        if (Form->IsLite() || !IsField(Field, "C_ENTRUST_DIRECTION"))
            return QColor();
        const QString open = value(Row, QStringLiteral("c_open_direction")).toString();
        return Is(open, "1") ? QColor(Qt::red) : Is(open, "2") ? QColor(0, 128, 0) : QColor();
    };
    return model;
}

// The price type is picked from the row's list; a price is painted as edited only on a limit
// order.
TEditCellDelegate* MakeModifyDelegate(TfrmFutureEntrustModify* Form)
{
    // Both callbacks run for a cell the user may not have selected yet, so they take the row from
    // the index and not from the current record.
    auto* d = new TEditCellDelegate(Form, Qt::EditRole);
    d->PickItems = [Form](const QModelIndex& index) -> std::optional<QStringList> {
        // FPriceTypeNameCol is -1 when the header does not show the column; no valid index has
        // that column, so no list is offered then.
        if (index.column() != Form->FPriceTypeNameCol)
            return std::nullopt;
        // The pick lists are built from the current record's market and direction, so the record
        // must move to this row first. Model rows count from 0 and records from 1: row 0 is record
        // 1.
        Form->kwqrybase->SetRecNo(index.row() + 1);
        Form->FillPriceTypePickLists();
        return Form->PriceTypeNames;
    };
    d->IsEditingCell = [Form](const QModelIndex& index) {
        // Keeps the lookup in kColumns within its bounds; fields past the titled ones have no
        // entry there.
        if (index.column() >= kShownColumns)
            return false;
        const QLatin1StringView field(kColumns[index.column()].field);
        if (field == QLatin1String("vc_price_type_name") || field == QLatin1String("l_entrust_amount"))
            return true;
        // The price depends on the row's type: only code "2" makes it editable, so the same column
        // can be open on one row and closed on the next.
        TKwDataSet* rows = Form->kwqrybase;
        return field == QLatin1String("en_entrust_price") &&
               rows->ValueAt(index.row(), rows->FieldByName(QStringLiteral("c_price_type")).Index()).toString() ==
                   QLatin1String("2");
    };
    return d;
}

}  // namespace

// ---- making and showing ---------------------------------------------------------------------

TfrmFutureEntrustModify::TfrmFutureEntrustModify(QWidget* parent, bool Lite) : TKwForm(parent), lite_(Lite)
{
    setupUi();
    // Read once when the window is made; ConfirmReplacements adds the unit to its texts for modes
    // 2 and 3.
    FAccountMode = GetCompanyAccountMode();
    FBusy = false;
}

// The grid lets go of the model while the form is still whole. The model's callbacks hold this
// form, and Qt deletes the child widgets later, from the base classes' destructors, when the
// form's own members are already gone.
TfrmFutureEntrustModify::~TfrmFutureEntrustModify()
{
    dbgrdhEntrust->setModel(nullptr);
}

// The order matters: fields are added before CreateDataSet, the dataset exists before the model
// reads it, and the row-change connection comes after the model is installed, because Qt gives a
// view a new selection model whenever its model is set.
void TfrmFutureEntrustModify::setupUi()
{
    setObjectName(lite_ ? QStringLiteral("frmFutureEntrustModifyLite") : QStringLiteral("frmFutureEntrustModify"));
    SetCaption(QStringLiteral("委托修改"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientSize(lite_ ? 856 : 854, 320);
    qryEntrust = new TKWQuery(this);
    qryEntrust->setObjectName(QStringLiteral("qryEntrust"));
    // LoadEntrusts walks the rows as soon as Open returns, so the answer has to be there by then.
    qryEntrust->SetSyncReq(true);
    // The editable copy of the queried rows. The grid, the checks and the sending all work on it;
    // qryEntrust is read only while loading.
    kwqrybase = new TKwDataSet(this);
    kwqrybase->setObjectName(QStringLiteral("kwqrybase"));
    // Text fields get a width of 128; the other types pass 0, as their size follows from the type.
    for (const TField& f : kFields)
        kwqrybase->AddField(QLatin1String(f.name), f.type, f.type == kwfield::ftString ? 128 : 0);
    kwqrybase->CreateDataSet();
    // Holds one row per unit that has an opening entrust. EnableBalance keeps the margin as
    // queried, while enreservebalance is drawn down by CheckMargin as edits are accepted. The ids
    // are strings, so keys for Locate must be built as text too.
    dsAssetMarketBalance = new TKwDataSet(this);
    dsAssetMarketBalance->setObjectName(QStringLiteral("dsAssetMarketBalance"));
    dsAssetMarketBalance->AddField(QStringLiteral("l_fund_id"), kwfield::ftString, 20);
    dsAssetMarketBalance->AddField(QStringLiteral("l_asset_id"), kwfield::ftString, 20);
    dsAssetMarketBalance->AddField(QStringLiteral("vc_currency_no"), kwfield::ftString, 10);
    dsAssetMarketBalance->AddField(QStringLiteral("c_market_no"), kwfield::ftString, 10);
    dsAssetMarketBalance->AddField(QStringLiteral("EnableBalance"), kwfield::ftFloat);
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
    dbgrdhEntrust->horizontalHeader()->setSectionsMovable(true);
    dbgrdhEntrust->setItemDelegate(MakeModifyDelegate(this));
    // Kept in model_ as well, because DisplayText asks it for the wording a cell has in the grid.
    TDataGridModel* model = NewModifyModel(this, kwqrybase);
    model_ = model;
    InstallColumns(dbgrdhEntrust, model, kColumns);
    ShowColumn(dbgrdhEntrust, QStringLiteral("c_entrust_direction"), !lite_);
    ShowColumn(dbgrdhEntrust, QStringLiteral("vc_buysale_name"), lite_);
    ShowColumn(dbgrdhEntrust, QStringLiteral("vc_openclose_name"), lite_);
    if (lite_) {
        dbgrdhEntrust->setColumnWidth(kwqrybase->FieldByName(QStringLiteral("vc_buysale_name")).Index(), 41);
        dbgrdhEntrust->setColumnWidth(kwqrybase->FieldByName(QStringLiteral("vc_openclose_name")).Index(), 44);
    }
    dbgrdhEntrust->setColumnWidth(0, 17);
    TDBGridEhFeatures* features = TDBGridEhFeatures::Of(dbgrdhEntrust);
    features->FrozenCols = 3;
    features->EvenRowColor = QColor(239, 244, 248);
    features->HighLightEnabled = true;
    features->ApplyColours();
    features->ApplyFrozenCols();
    // each load widens the columns to the names and figures it brings: no contract name cut
    KeepColumnsFitted(dbgrdhEntrust);
    grids->addWidget(dbgrdhEntrust, 1);
    DBGrid1 = new QTableView(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(new TKwDataSetModel(dsAssetMarketBalance, DBGrid1));
    DBGrid1->hide();
    main->addWidget(Panel2, 1);

    Panel1 = new QWidget(Client());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(43);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(6, 4, 6, 4);
    sbSetParam = new QToolButton(Panel1);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    sbSetParam->setText(QStringLiteral("参数定制"));
    sbSetParam->setAutoRaise(true);
    QFont underlined = sbSetParam->font();
    underlined.setUnderline(true);
    sbSetParam->setFont(underlined);
    sbSetParam->setVisible(!lite_);
    buttons->addWidget(sbSetParam);
    buttons->addStretch(1);
    btnYes = new TKwBitBtn(QStringLiteral("确定"), Panel1);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new TKwBitBtn(QStringLiteral("取消"), Panel1);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    // Enter ends a cell's edit; it must not press "确定" as well
    for (TKwBitBtn* b : {btnYes, btnNo}) {
        // Both properties are cleared: in a dialog Qt can let an auto-default button take Enter
        // even when it is not the default one.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    main->addWidget(Panel1);

    connect(btnYes, &QPushButton::clicked, this, &TfrmFutureEntrustModify::btnYesClick);
    SetModalResult(btnNo, mrCancel);
    connect(sbSetParam, &QToolButton::clicked, this, &TfrmFutureEntrustModify::sbSetParamClick);
    // FindPriceTypeColumns asks the header again after a move, so the delegate's column numbers
    // stay current.
    connect(dbgrdhEntrust->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { FindPriceTypeColumns(); });
    connect(dbgrdhEntrust->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        // Loading and sending walk the records themselves; following the grid then would pull the
        // current record away in the middle of their loops.
        if (!now.isValid() || FSubmitting || FLoading)
            return;
        // Makes the selected grid row the current record, so that the SetText checks read and
        // write the row the user is on.
        kwqrybase->SetRecNo(now.row() + 1);
        FillPriceTypePickLists();
    });
}

// Keeps the positive whole numbers of a comma-separated list: "12, 0,abc,-3,45" becomes "12,45".
// Call it before the window is first shown, since the load happens then and a later change of the
// list is not picked up by itself.
void TfrmFutureEntrustModify::SetEntrustSerials(const QString& Serials)
{
    // The serials go into the query's condition: whole numbers only.
    QStringList kept;
    for (const QString& part : Serials.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = part.trimmed().toLongLong(&ok);
        // Rewriting the parsed number drops blanks, signs and leading zeros, so nothing of the
        // caller's text itself enters the condition.
        if (ok && n > 0)
            kept << QString::number(n);
    }
    FEntrustSerials = kept.join(QLatin1Char(','));
}

void TfrmFutureEntrustModify::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    // The flag is set in the same step as it is tested, so hiding and showing the window again
    // does not reload the rows and lose edits.
    if (!std::exchange(shown_, true))
        FormShow();
}

// Everything the load and the edit checks depend on is set before LoadEntrusts, which comes last.
void TfrmFutureEntrustModify::FormShow()
{
    FindPriceTypeColumns();
    FSubmitting = FLoading = false;
    // FShowResult decides whether a success is reported before the window closes, FConfirmFirst
    // whether the user is asked before anything is sent. Failures are shown either way.
    FShowResult = GetResConfirm();
    FConfirmFirst = GetSecConfirm();
    // With a company flag other than "1", neither the margin nor the closable amount limits an
    // entry, and no refresh events are posted.
    FBuyCheck = FSaleCheck = orders::GetCompanyFlag() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    FPriceChanging = FTypeChanging = false;
    LoadEntrusts();
}

// Finds the logical columns of the three price type fields, or -1 where the header has no such
// section. The delegate compares these numbers with an index's column, which is logical too, so
// moving a column on screen does not break the comparison.
void TfrmFutureEntrustModify::FindPriceTypeColumns()
{
    // Logical columns stay with their fields; what moves is where they are shown.
    QHeaderView* header = dbgrdhEntrust->horizontalHeader();
    const auto column = [&](const char* field) {
        return header->visualIndex(kwqrybase->FieldByName(QLatin1String(field)).Index()) < 0
                   ? -1
                   : kwqrybase->FieldByName(QLatin1String(field)).Index();
    };
    FPriceTypeCol = column("c_price_type");
    FPriceTypeKeyCol = column("c_price_type_key");
    FPriceTypeNameCol = column("vc_price_type_name");
}

// ---- loading --------------------------------------------------------------------------------

QString TfrmFutureEntrustModify::Str(const char* Field)
{
    return kwqrybase->FieldByName(QLatin1String(Field)).AsString();
}

double TfrmFutureEntrustModify::Num(const char* Field)
{
    return kwqrybase->FieldByName(QLatin1String(Field)).AsFloat();
}

// Writes into the current record. The dataset must already be in Edit or Append, and the caller
// posts; StoreField wraps all three steps for a single field.
void TfrmFutureEntrustModify::Set(const char* Field, const QVariant& Value)
{
    kwqrybase->FieldByName(QLatin1String(Field)).SetValue(Value);
}

// Amount times price times multiple times ratio: 2 lots at 3900 with a multiple of 300 and a ratio
// of 0.2 bind 468,000. Amount and multiple are cut to whole numbers first. The caller has the
// record in Edit or Append and posts it afterwards.
void TfrmFutureEntrustModify::ComputeCashDeposit()
{
    Set("en_cash_deposit", double(qint64(Num("l_entrust_amount"))) * Num("en_entrust_price") *
                               double(qint64(Num("l_multiple"))) * Num("en_ratio"));
}

// Fills the window in three steps: copy and complete the rows, fetch margins and positions, then
// work out what can still be bought or sold. A failing query is logged and thrown on to the
// caller.
void TfrmFutureEntrustModify::LoadEntrusts()
{
    // While this is set the Change methods and the grid's row handler return at once, so filling
    // the rows does not count as editing them.
    FLoading = true;
    kwqrybase->BeginUpdate();
    // Runs on a normal end and on an exception alike. It goes to the first record before releasing
    // the held updates, and clears FLoading last, so the grid's refresh is not taken for a user's
    // move.
    struct TDone {
        TfrmFutureEntrustModify* Form;
        ~TDone()
        {
            Form->kwqrybase->First();
            Form->kwqrybase->EndUpdate();
            Form->FLoading = false;
        }
    } done{this};
    qryEntrust->Close();
    qryEntrust->SetSQL({});
    qryEntrust->SetQueryName(QStringLiteral("Query_FtrEntModify"));
    // An empty list would give "in ()", which is not valid in standard SQL. The 0 in its place
    // cannot clash with a wanted serial, because SetEntrustSerials keeps none below 1.
    qryEntrust->SetQueryCondition(QStringLiteral("l_entrust_serial_no in (") +
                                  (FEntrustSerials.isEmpty() ? QStringLiteral("0") : FEntrustSerials) + QLatin1Char(')'));
    try {
        qryEntrust->Open();
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("委托修改，加载委托数据失败:") + e.message());
        throw;
    }
    // Emptied after the query succeeded, so a failed load leaves the earlier rows in place.
    kwqrybase->EmptyDataSet();
    // Fields are matched by name once, before the loop; a query field that the window does not
    // know is dropped.
    std::vector<std::pair<TKwField*, TKwField*>> pairs;
    for (int i = 0; i < qryEntrust->FieldCount(); ++i)
        if (TKwField* to = kwqrybase->FindField(qryEntrust->Fields(i).FieldName()))
            pairs.push_back({&qryEntrust->Fields(i), to});
    TMemStoreRef<IFuturesInfo> futuresInfo("FuturesInfo");
    TMemStoreRef<IAsset> assets("Asset");
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    for (qryEntrust->First(); !qryEntrust->Eof(); qryEntrust->Next()) {
        kwqrybase->Append();
        for (auto& [from, to] : pairs)
            to->SetValue(from->Value());
        const QString inter = Str("vc_inter_code"), market = Str("c_market_no"), direction = Str("c_entrust_direction");
        // The codes are read back from the record just filled. An unknown contract gets a multiple
        // of 0, which makes its margin 0 and its openable lots 0.
        const RFuturesinfo* f = futuresInfo->GetFutures(inter);
        Set("l_multiple", f ? f->Multiple : 0.0);
        Set("l_kind_no", 0.0);
        // A unit found in the store sets the row's fund id as well as its name. The fund name,
        // like the market name below, replaces what the query brought only when one was found.
        if (const RAsset* a = assets->GetAsset(int(Num("l_asset_id")))) {
            Set("l_fund_id", double(a->FundId));
            Set("vc_asset_name", Text(a->AssetName));
            if (const QString name = FundName(a->FundId); !name.isEmpty())
                Set("vc_fund_name", name);
        }
        if (const QString name = MarketName(market); !name.isEmpty())
            Set("vc_market_name", name);
        Set("en_price_interval", GetFutureTick(inter));
        const QString type = Str("c_price_type");
        if (const REntrustPriceType* t = details->GetPriceType(market, direction, type)) {
            Set("vc_price_type_name", Text(t->Name));
            // Code and name joined by a bar, the same shape as the items FillPriceTypePickLists
            // takes apart, so a loaded key and a picked one can be compared.
            Set("c_price_type_key", type + QLatin1Char('|') + Text(t->Name));
        }
        // The loaded values are kept beside the editable ones. IsRowModified compares against
        // them, and ConfirmReplacements words a change from old to new with them.
        Set("l_old_amount", Num("l_entrust_amount"));
        Set("en_old_price", Num("en_entrust_price"));
        Set("c_old_pricetype", type);
        Set("en_old_balance", Num("en_balance"));
        // Rows start ticked but unchanged. SubmitReplacements unticks a ticked row whose c_changed
        // is not "1", so pressing the button without an edit sends nothing.
        Set("b_frozen_flag", true);
        Set("c_changed", QStringLiteral("0"));
        // Kept as a field so the checks and refreshes can compare a code instead of working the
        // direction out again; a direction that does not open counts as closing, "2".
        Set("c_open_direction", IsFutureOpenDirection(market, direction) ? QStringLiteral("1") : QStringLiteral("2"));
        // A ratio of 0 would make lots cost nothing, and OpenableLots would then answer 0. It has
        // to be filled in before ComputeCashDeposit below.
        if (FloatEqual(Num("en_ratio"), 0))
            Set("en_ratio", 0.2);
        if (lite_) {
            QString buySell, openClose;
            GetFutureBuySellText(direction, buySell);
            GetFutureOpenCloseText(direction, openClose);
            // Market "3" tells positions of today and of earlier days apart, so a close there also
            // says which it takes; another close type adds nothing.
            if (Is(market, "3"))
                openClose += Is(Str("c_close_type"), "1")   ? QStringLiteral("(今)")
                             : Is(Str("c_close_type"), "2") ? QStringLiteral("(昨)")
                                                            : QString();
            Set("vc_buysale_name", buySell);
            Set("vc_openclose_name", openClose);
        }
        // Multiple and ratio are both set by now. The result is copied as the loaded margin too,
        // so an unedited row shows no change.
        ComputeCashDeposit();
        Set("en_cash_deposit_old", Num("en_cash_deposit"));
        kwqrybase->Post();
    }
    // Must come before ComputeEnableAmounts, which reads the balances and positions written here.
    LoadAvailability();
    ComputeEnableAmounts();
    const int height = dbgrdhEntrust->height();
    // Allows for 18 pixels a row plus 58: with 10 rows the bar may appear once the grid is lower
    // than 238 pixels, otherwise it is switched off.
    dbgrdhEntrust->setVerticalScrollBarPolicy(height < kwqrybase->RecordCount() * 18 + 18 + 40 ? Qt::ScrollBarAsNeeded
                                                                                               : Qt::ScrollBarAlwaysOff);
}

// Works in passes over the rows: ask for all positions in one call, collect the units that need
// margin, ask for each unit's margin once, then copy it to the unit's rows. A failed request
// leaves the rows concerned without that figure and does not stop the load.
void TfrmFutureEntrustModify::LoadAvailability()
{
    if (!kwqrybase->Active() || kwqrybase->IsEmpty())
        return;
    kwqrybase->BeginUpdate();
    // Releases the hold on an exception as well; otherwise the grid would stay frozen.
    struct TDone {
        TKwDataSet* Rows;
        ~TDone() { Rows->EndUpdate(); }
    } done{kwqrybase};
    dsAssetMarketBalance->EmptyDataSet();
    FailedBalanceUnits.clear();
    // Owns the request records. The array handed to the query holds bare pointers to them, so this
    // vector has to live until the call returns.
    std::vector<std::unique_ptr<orders::FUTIN_AMOUNT>> requests;
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        if (Str("vc_inter_code").isEmpty())
            continue;
        auto r = std::make_unique<orders::FUTIN_AMOUNT>();
        r->vc_stockholder_id = Str("vc_stockholder_id");
        r->vc_report_seat = Str("vc_report_seat");
        r->l_basecombi_id = int(Num("l_basecombi_id"));
        r->vc_inter_code = Str("vc_inter_code");
        r->c_invest_type = Str("c_invest_type");
        requests.push_back(std::move(r));
    }
    orders::TFutAmountInArray in;
    for (const auto& r : requests)
        in.push_back(r.get());
    orders::TFutAmountOutArray out;
    // The query is not made for an empty list, and when it fails the rows stay as they were
    // loaded.
    if (!in.empty() && orders::QueryFuturesEnableAmounts(in, out))
        for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
            const QString inter = Str("vc_inter_code");
            const int combi = int(Num("l_basecombi_id"));
            // Positions are matched by contract and l_basecombi_id; the first match is taken and
            // the search stops.
            for (const auto& a : out) {
                if (a->vc_inter_code != inter || a->l_basecombi_id != combi)
                    continue;
                kwqrybase->Edit();
                // On market "3" the earlier days' part is taken out of the total: 10 long of which
                // 4 are from before give 6 and 4. On other markets l_long_amount stays the full
                // 10.
                const bool shanghai = Is(Str("c_market_no"), "3");
                Set("l_long_amount", shanghai ? a->l_long_amount - a->l_yes_long_amount : a->l_long_amount);
                Set("l_short_amount", shanghai ? a->l_short_amount - a->l_yes_short_amount : a->l_short_amount);
                Set("l_yes_long_amount", a->l_yes_long_amount);
                Set("l_yes_short_amount", a->l_yes_short_amount);
                kwqrybase->Post();
                break;
            }
        }
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        // Closing rows take no margin, and a row without contract, currency or market cannot form
        // the key that CheckMargin looks up later.
        if (Is(Str("c_open_direction"), "2") || Str("vc_inter_code").isEmpty() || Str("vc_currency_no").isEmpty() ||
            Str("c_market_no").isEmpty())
            continue;
        // The ids are stored as floats; going through a whole number gives "31" for 31.0, the form
        // used in the margin rows and in FailedBalanceUnits.
        const QString asset = QString::number(qint64(Num("l_asset_id")));
        // One margin row per unit: two opening rows of unit 31 lead to one query. The first of
        // them supplies the market and currency.
        if (dsAssetMarketBalance->Locate(QStringLiteral("l_asset_id"), asset))
            continue;
        dsAssetMarketBalance->Append();
        dsAssetMarketBalance->FieldByName(QStringLiteral("l_fund_id")).SetValue(QString::number(qint64(Num("l_fund_id"))));
        dsAssetMarketBalance->FieldByName(QStringLiteral("l_asset_id")).SetValue(asset);
        dsAssetMarketBalance->FieldByName(QStringLiteral("vc_currency_no")).SetValue(Str("vc_currency_no"));
        dsAssetMarketBalance->FieldByName(QStringLiteral("c_market_no")).SetValue(Str("c_market_no"));
        dsAssetMarketBalance->Post();
    }
    QStringList failures;
    for (dsAssetMarketBalance->First(); !dsAssetMarketBalance->Eof(); dsAssetMarketBalance->Next()) {
        const QString asset = dsAssetMarketBalance->FieldByName(QStringLiteral("l_asset_id")).AsString();
        double balance = 0, holding = 0;
        QString error;
        dsAssetMarketBalance->Edit();
        // Both figures start equal. From here on CheckMargin lowers or raises enreservebalance,
        // and EnableBalance keeps the answer.
        if (orders::QueryFuturesEnableBalance(asset.toInt(), balance, holding, error)) {
            dsAssetMarketBalance->FieldByName(QStringLiteral("EnableBalance")).SetValue(balance);
            dsAssetMarketBalance->FieldByName(QStringLiteral("enreservebalance")).SetValue(balance);
        } else {
            // Remembered so that CheckMargin can tell an unknown margin from a margin of 0. The
            // same error text from several units is listed once.
            FailedBalanceUnits << asset;
            if (!error.isEmpty() && !failures.contains(error))
                failures << error;
        }
        dsAssetMarketBalance->Post();
    }
    // Said once for the whole load; the units stay without a margin.
    if (!failures.isEmpty())
        ShowMessageBox(QStringLiteral("查询可用保证金失败:") + failures.join(QLatin1Char('\n')), QStringLiteral("提示"));
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        const QString asset = QString::number(qint64(Num("l_asset_id")));
        // A closing row is served too when its unit has a margin row; units that failed are left
        // out, as their figure was not obtained.
        if (FailedBalanceUnits.contains(asset) || !dsAssetMarketBalance->Locate(QStringLiteral("l_asset_id"), asset))
            continue;
        kwqrybase->Edit();
        Set("en_enable_balance", dsAssetMarketBalance->FieldByName(QStringLiteral("EnableBalance")).AsFloat());
        kwqrybase->Post();
    }
}

// Fills the buyable or sellable column for each row: opens from the unit's margin, closes from the
// positions held. Needs the figures of LoadAvailability.
void TfrmFutureEntrustModify::ComputeEnableAmounts()
{
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        const QString market = Str("c_market_no"), direction = Str("c_entrust_direction");
        const bool longSide = Is(direction, "W");
        if (IsFutureOpenDirection(market, direction)) {
            const QVariantList key{QString::number(qint64(Num("l_fund_id"))), QString::number(qint64(Num("l_asset_id"))),
                                   market, Str("vc_currency_no")};
            // Without a margin row under the full key there is nothing to divide, so the amount
            // stays as it was loaded.
            if (!dsAssetMarketBalance->Locate(QStringLiteral("l_fund_id;l_asset_id;c_market_no;vc_currency_no"), key))
                continue;
            kwqrybase->Edit();
            Set("l_enable_amount", OpenableLots(Num("en_enable_balance"), Num("l_buy_unit"), Num("l_multiple"),
                                                Num("en_entrust_price"), Num("en_ratio")));
            kwqrybase->Post();
            continue;
        }
        // For a close on market "3" any type but "1" draws on the earlier days' position. With
        // close type "2" and direction "W" the amount is l_yes_long_amount; with "1" it is
        // l_long_amount, which there holds only today's part.
        const bool yesterday = Is(market, "3") && !Is(Str("c_close_type"), "1");
        kwqrybase->Edit();
        Set("l_enable_amount", yesterday ? (longSide ? Num("l_yes_long_amount") : Num("l_yes_short_amount"))
                                         : (longSide ? Num("l_long_amount") : Num("l_short_amount")));
        kwqrybase->Post();
    }
}

// Builds the codes, names and keys allowed for the current record's market and direction. The
// three lists run in parallel, so one index serves all of them; they are left empty when there is
// no record.
void TfrmFutureEntrustModify::FillPriceTypePickLists()
{
    PriceTypeCodes.clear();
    PriceTypeNames.clear();
    PriceTypeKeys.clear();
    if (!kwqrybase->Active() || kwqrybase->IsEmpty())
        return;
    QStringList items;
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    details->FillPriceTypes(items, Str("c_market_no"), Str("c_entrust_direction"));
    for (const QString& item : items) {
        // The code ends at the first bar and the name is all that follows it: "1|A|B" gives the
        // code "1" and the name "A|B".
        PriceTypeCodes << item.section(QLatin1Char('|'), 0, 0);
        PriceTypeNames << item.section(QLatin1Char('|'), 1);
        PriceTypeKeys << item;
    }
}

// Gives the current record's field as the grid words it, for instance the direction's name in
// place of its code. Records count from 1 and model rows from 0, hence the subtraction.
QString TfrmFutureEntrustModify::DisplayText(const QString& Field)
{
    const int column = kwqrybase->FieldByName(Field).Index();
    return model_->index(kwqrybase->RecNo() - 1, column).data(Qt::DisplayRole).toString();
}

// ---- editing --------------------------------------------------------------------------------

bool TfrmFutureEntrustModify::IsRowModified()
{
    return !FloatEqual(Num("en_entrust_price"), Num("en_old_price")) ||
           qint64(Num("l_entrust_amount")) != qint64(Num("l_old_amount")) || Str("c_price_type") != Str("c_old_pricetype");
}

// Ticks the row again as well, so an edit made after the user cleared the tick is still sent. The
// caller holds the record in Edit and posts it.
void TfrmFutureEntrustModify::MarkChanged()
{
    Set("c_changed", QStringLiteral("1"));
    Set("b_frozen_flag", true);
}

// Looks at the whole row, not just the edited field: with the price moved from 3900 to 3901 and
// the amount set to 3 and back to 2, the price still differs and the mark stays. The tick is not
// touched.
void TfrmFutureEntrustModify::UnmarkWhenUnchanged()
{
    if (!IsRowModified())
        Set("c_changed", QStringLiteral("0"));
}

// Judges an opening row's new price, type and amount against its unit's remaining margin. On
// success it also books the difference, so call it once per entry, after the other checks and
// before the row is stored; a refusal leaves the reserve untouched. UsableMargin is set whenever
// it returns true.
bool TfrmFutureEntrustModify::CheckMargin(QString& Message, const QString& PriceType, double& UsableMargin, double Price,
                                          double Amount)
{
    const QString market = Str("c_market_no");
    const QString asset = QString::number(qint64(Num("l_asset_id")));
    // What the edit adds to the margin in use, negative when it gives some back. Going from 2 to 3
    // lots at 3900, with a multiple of 300 and a ratio of 0.2, adds 234,000.
    const double delta = (Amount * Price - Num("en_entrust_price") * Num("l_entrust_amount")) *
                         double(qint64(Num("l_multiple"))) * Num("en_ratio");
    if (FailedBalanceUnits.contains(asset)) {
        // the unit's margin is unknown: only edits that give margin back go on
        if (FloatGreater(delta, 0)) {
            Message = QStringLiteral("单元[%1]的可用保证金未能查询，不能增加委托占用保证金。").arg(Str("vc_asset_name"));
            return false;
        }
        // Zero and not a figure: the refresh that follows shows nothing as openable for a unit
        // whose margin could not be asked.
        UsableMargin = 0;
        return true;
    }
    const QVariantList key{QString::number(qint64(Num("l_fund_id"))), asset, market, Str("vc_currency_no")};
    // No margin row carries this key, so there is no reserve to judge by or to book in; the row's
    // own balance is passed back and the entry goes on.
    if (!dsAssetMarketBalance->Locate(QStringLiteral("l_fund_id;l_asset_id;c_market_no;vc_currency_no"), key)) {
        UsableMargin = Num("en_enable_balance");
        return true;
    }
    double u = dsAssetMarketBalance->FieldByName(QStringLiteral("enreservebalance")).AsFloat();
    // A market order has no price of its own to count with, so the last price is used.
    const double used = IsFutureMarketOrder(market, PriceType) ? Num("en_last_price") : Price;
    // The margin of the full new amount, not just of the increase, is compared with the reserve: 3
    // lots at 3900 need 702,000, which fits in 1,000,000.
    const double need = Num("l_multiple") * Amount * used * Num("en_ratio");
    if (FloatGreater(need, u)) {
        Message = QStringLiteral("委托占用保证金[") + FormatFloatMask(need, u"#,##0.00") +
                  QStringLiteral("]大于可用保证金[") + FormatFloatMask(u, u"#,##0.00") + QStringLiteral("]。");
        return false;
    }
    // Books only the difference: 1,000,000 less 234,000 leaves 766,000 for the next edit in this
    // unit, and a lowered amount puts margin back.
    u -= delta;
    dsAssetMarketBalance->Edit();
    dsAssetMarketBalance->FieldByName(QStringLiteral("enreservebalance")).SetValue(u);
    dsAssetMarketBalance->Post();
    UsableMargin = u;
    return true;
}

// l_enable_amount is what can be closed beyond the row's present amount, so only the increase is
// compared with it. With 5 left and 3 in the row, 8 passes and 9 is refused, the message naming 8
// as the limit.
bool TfrmFutureEntrustModify::CheckClosableAmount(QString& Message, int Amount)
{
    const qint64 enable = qint64(Num("l_enable_amount")), current = qint64(Num("l_entrust_amount"));
    if (enable >= Amount - current)
        return true;
    if (Is(Str("c_open_direction"), "2"))
        Message = QStringLiteral("委托数量[") + FormatFloatMask(Amount, u"#,##0") + QStringLiteral("]大于可平数量[") +
                  FormatFloatMask(double(enable + current), u"#,##0") + QStringLiteral("]。");
    return false;
}

// Sets one field as an edit of its own. The record is posted on return, so a following Change
// method opens it again.
void TfrmFutureEntrustModify::StoreField(const char* Field, const QVariant& Value)
{
    kwqrybase->Edit();
    Set(Field, Value);
    kwqrybase->Post();
}

// Checks a typed amount, stores it, recalculates the row and then tells the related rows. On false
// nothing was stored. A closing row is held against its position, an opening one against its
// margin, each only when its check is switched on.
bool TfrmFutureEntrustModify::kwqrybaseL_ENTRUST_AMOUNTSetText(const QString& Text)
{
    const qint64 n = StrToIntNoComma(Text);
    if (n <= 0) {
        ShowMessageBox(QStringLiteral("委托数量必须大于零。"), QStringLiteral("提示"));
        return false;
    }
    QString message;
    std::unique_ptr<TBuyAvailableInfo> buy;
    std::unique_ptr<TSaleAvailableInfo> sale;
    if (Is(Str("c_open_direction"), "2") && Is(FSaleCheck, "1")) {
        if (!CheckClosableAmount(message, int(n))) {
            ShowMessageBox(message, QStringLiteral("提示"));
            return false;
        }
        // Has to be filled before StoreField, while the row still holds the old amount.
        sale = std::make_unique<TSaleAvailableInfo>();
        sale->InterCode = Str("vc_inter_code");
        sale->Direction = Str("c_entrust_direction");
        sale->BasecombiId = Num("l_basecombi_id");
        // With 5 left, 3 in the row and 6 entered, 5 + 3 - 6 = 2 stay closable.
        sale->ClosableAmount = int(qint64(Num("l_enable_amount")) + qint64(Num("l_entrust_amount")) - n);
    } else if (Is(Str("c_open_direction"), "1") && Is(FBuyCheck, "1")) {
        double usable = 0;
        if (!CheckMargin(message, Str("c_price_type"), usable, Num("en_entrust_price"), double(n))) {
            ShowMessageBox(message, QStringLiteral("提示"));
            return false;
        }
        buy = std::make_unique<TBuyAvailableInfo>(TBuyAvailableInfo{Str("vc_inter_code"), Str("c_entrust_direction"), usable,
                                                                    Num("l_fund_id"), Num("l_asset_id"), Str("c_market_no"),
                                                                    Str("vc_currency_no")});
    }
    // Stores the number as entered; the Change method right after it cuts the amount to the
    // trading unit and marks the row.
    StoreField("l_entrust_amount", double(n));
    kwqrybaseL_ENTRUST_AMOUNTChange();
    // Posted, not applied here, so the other rows change after this entry has been finished and
    // control is back in the event loop. Qt takes over the event and deletes it after delivery.
    if (sale)
        QCoreApplication::postEvent(this, new TSaleAvailableEvent(*sale));
    if (buy)
        QCoreApplication::postEvent(this, new TBuyAvailableEvent(*buy));
    return true;
}

// Brings the amount to a tradable multiple and recalculates the balance, margin and change mark
// from it.
void TfrmFutureEntrustModify::kwqrybaseL_ENTRUST_AMOUNTChange()
{
    if (FLoading)
        return;
    kwqrybase->Edit();
    const QString market = Str("c_market_no"), direction = Str("c_entrust_direction");
    // The unit depends on the side of the direction: the buy unit for the long side, the sale unit
    // otherwise. With a unit of 5, an entry of 13 is stored as 10.
    const double unit = IsFutureLongSideDirection(market, direction) ? Num("l_buy_unit") : Num("l_sale_unit");
    double amount = Num("l_entrust_amount");
    // a unit of 0 cuts nothing: there is no multiple to cut to
    if (qint64(unit) > 0 && qint64(amount) % qint64(unit) > 0)
        amount = orders::TruncToMultiple(unit, amount);
    Set("l_entrust_amount", amount);
    Set("en_balance", amount * Num("en_entrust_price") * double(qint64(Num("l_multiple"))));
    ComputeCashDeposit();
    // Compared after the cut, so an entry that is cut back to the loaded amount does not count as
    // a change.
    if (!FloatEqual(amount, Num("l_old_amount")))
        MarkChanged();
    else
        UnmarkWhenUnchanged();
    kwqrybase->Post();
}

// Checks a typed price in a fixed order: a number, a type that has a price, above zero, on the
// tick, within the day's limits, and last the margin. A refusal returns false and leaves the row
// as it was.
bool TfrmFutureEntrustModify::kwqrybaseEN_ENTRUST_PRICESetText(const QString& Text)
{
    const auto refuse = [](const QString& message) {
        ShowMessageBox(message, QStringLiteral("提示"));
        return false;
    };
    bool ok = false;
    // Grouping commas are removed first, so "3,900.2" is read as 3900.2; text that is no number is
    // caught by ok.
    const double p = QString(Text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    if (!ok)
        return refuse(QStringLiteral("请输入正确的委托价格。"));
    const QString market = Str("c_market_no"), type = Str("c_price_type");
    if ((type == Str("c_old_pricetype") && Is(type, "1")) || IsFutureMarketOrder(market, type))
        return refuse(QStringLiteral("市价委托不能修改委托价格。"));
    if (FloatLessEqual(p, 0))
        return refuse(QStringLiteral("委托价格必须大于零。"));
    const double tick = GetFutureTick(Str("vc_inter_code"));
    // Must stand before the tick check, which divides by the tick.
    if (FloatEqual(tick, 0))
        return refuse(
            QStringLiteral("当前合约的最小价差为0， 无法下达委托\r\n\r\n提示：可能是最小价差表未设置当前合约相关的记录，"
                           "委托价格为") +
            FormatFloatMask(p, u"#,##0.000") + QStringLiteral("。"));
    // The price over the tick has to be a whole number within the tolerance, as a tick like 0.2
    // has no exact binary form. 3900.2 over 0.2 is 19501 and passes; 3900.3 gives 19501.5 and is
    // refused.
    if (!FloatEqual(p / tick, double(RoundHalfAway(p / tick))))
        return refuse(QStringLiteral("委托价格必须是最小价差[%s]的整数倍。")
                          .replace(QStringLiteral("%s"), FormatFloatMask(tick, u"#,##0.000")));
    const double up = Num("en_up_price"), down = Num("en_down_price");
    // Each limit is tested on its own, and a limit of 0 means none is set on that side.
    if ((!FloatEqual(up, 0) && FloatGreater(p, up)) || (!FloatEqual(down, 0) && FloatGreater(down, p))) {
        const QString range = orders::FormatWithSameDecimals(tick, down) + QLatin1Char('-') +
                              orders::FormatWithSameDecimals(tick, up);
        // With parameter 20211 at "1", which is also the default, the user may go beyond the
        // limits after a question; with another value the price is refused.
        if (GetSysParameterText(20211, QStringLiteral("1")) == QLatin1String("1")) {
            if (!ShowYesNoBox(2, QStringLiteral("委托价格在涨跌停范围[") + range + QStringLiteral("]之外，是否继续？"),
                              QStringLiteral("提示")))
                return false;
        } else {
            return refuse(QStringLiteral("委托价格必须在涨跌停范围[") + range + QStringLiteral("]之内。"));
        }
    }
    std::unique_ptr<TBuyAvailableInfo> buy;
    // Comes after the last question and refusal: CheckMargin books the difference in the unit's
    // reserve, and an entry turned down afterwards would leave it booked.
    if (Is(Str("c_open_direction"), "1") && Is(FBuyCheck, "1")) {
        QString message;
        double usable = 0;
        if (!CheckMargin(message, type, usable, p, Num("l_entrust_amount")))
            return refuse(message);
        buy = std::make_unique<TBuyAvailableInfo>(TBuyAvailableInfo{Str("vc_inter_code"), Str("c_entrust_direction"), usable,
                                                                    Num("l_fund_id"), Num("l_asset_id"), market,
                                                                    Str("vc_currency_no")});
    }
    StoreField("en_entrust_price", p);
    kwqrybaseEN_ENTRUST_PRICEChange();
    if (buy)
        QCoreApplication::postEvent(this, new TBuyAvailableEvent(*buy));
    return true;
}

void TfrmFutureEntrustModify::kwqrybaseEN_ENTRUST_PRICEChange()
{
    // A change of type sets the price itself and marks the row itself, so nothing is to be done
    // here while it runs.
    if (FLoading || FPriceChanging || FTypeChanging)
        return;
    FPriceChanging = true;
    kwqrybase->Edit();
    Set("en_balance", Num("en_entrust_price") * Num("l_entrust_amount") * double(qint64(Num("l_multiple"))));
    ComputeCashDeposit();
    if (!IsFutureMarketOrder(Str("c_market_no"), Str("c_price_type")) &&
        !FloatEqual(Num("en_entrust_price"), Num("en_old_price")))
        MarkChanged();
    else
        UnmarkWhenUnchanged();
    kwqrybase->Post();
    FPriceChanging = false;
}

// Takes a price type by its shown name, checks the margin it would need, then stores the name and
// lets the Change method set code, key and price.
bool TfrmFutureEntrustModify::strngfld_price_type_nameSetText(const QString& Name)
{
    // The lists may still belong to another row, so they are rebuilt for the current record before
    // the name is looked up.
    FillPriceTypePickLists();
    const int i = PriceTypeNames.indexOf(Name.trimmed());
    if (i < 0) {
        ShowMessageBox(QStringLiteral("请输入合法的价格类型。"), QStringLiteral("提示"));
        return false;
    }
    if (i >= PriceTypeCodes.size()) {
        ShowMessageBox(QStringLiteral("输入价格类型有误。"), QStringLiteral("提示"));
        return false;
    }
    std::unique_ptr<TBuyAvailableInfo> buy;
    // Price and amount passed here are the row's own, so the difference is 0 and the unit's
    // reserve does not move. What is judged is whether the row still fits at the price the picked
    // type counts with.
    if (Is(Str("c_open_direction"), "1") && Is(FBuyCheck, "1")) {
        QString message;
        double usable = 0;
        // the margin of the picked type: a market type is judged at the last price
        if (!CheckMargin(message, PriceTypeCodes[i], usable, Num("en_entrust_price"), Num("l_entrust_amount"))) {
            ShowMessageBox(message, QStringLiteral("提示"));
            return false;
        }
        buy = std::make_unique<TBuyAvailableInfo>(TBuyAvailableInfo{Str("vc_inter_code"), Str("c_entrust_direction"), usable,
                                                                    Num("l_fund_id"), Num("l_asset_id"), Str("c_market_no"),
                                                                    Str("vc_currency_no")});
    }
    // The name is stored first because the Change method finds the picked entry by reading it back
    // from the row.
    StoreField("vc_price_type_name", PriceTypeNames[i]);
    strngfld_price_type_nameChange();
    if (buy)
        QCoreApplication::postEvent(this, new TBuyAvailableEvent(*buy));
    return true;
}

// Turns the stored name into its key and code, and exchanges the price when the type moves to or
// from a market order. It relies on the pick lists still being those of this row.
void TfrmFutureEntrustModify::strngfld_price_type_nameChange()
{
    if (FLoading || FTypeChanging)
        return;
    // Keeps the price's Change method from marking the row while the price is being exchanged
    // here.
    FTypeChanging = true;
    const int i = PriceTypeNames.indexOf(Str("vc_price_type_name"));
    kwqrybase->Edit();
    if (i >= 0 && i < PriceTypeKeys.size()) {
        Set("c_price_type_key", PriceTypeKeys[i]);
        Set("c_price_type", PriceTypeKeys[i].section(QLatin1Char('|'), 0, 0));
    }
    // Decided by the new code, set just above. A limit price of 3900 with a last price of 3912 is
    // put aside and 3912 stored; going back to the limit type brings 3900 back.
    if (IsFutureMarketOrder(Str("c_market_no"), Str("c_price_type"))) {
        Set("en_entrust_price_pre", Num("en_entrust_price"));
        Set("en_entrust_price", Num("en_last_price"));
    } else {
        Set("en_entrust_price", Num("en_entrust_price_pre"));
    }
    // judged after the price is back, so a return to the loaded values clears the mark
    if (Str("c_price_type") != Str("c_old_pricetype"))
        MarkChanged();
    else
        UnmarkWhenUnchanged();
    kwqrybase->Post();
    FTypeChanging = false;
}

// Receives the figures posted by the SetText methods. The casts rely on whoever posts these two
// types using the matching event struct above.
void TfrmFutureEntrustModify::customEvent(QEvent* event)
{
    if (event->type() == WindowMessageType(WM_BUY_AVAILABLE_CHANGED))
        ApplyBuyAvailable(static_cast<TBuyAvailableEvent*>(event)->Info);
    else if (event->type() == WindowMessageType(WM_SALE_AVAILABLE_CHANGED))
        ApplySaleAvailable(static_cast<TSaleAvailableEvent*>(event)->Info);
    else
        TKwForm::customEvent(event);
}

void TfrmFutureEntrustModify::ApplyBuyAvailable(const TBuyAvailableInfo& Info)
{
    // Row by row, not held: holding would reset the grid and drop a cell being typed in.
    const int back = kwqrybase->RecNo();
    // Field positions are looked up once, and rows are then tested by number, so the record moves
    // only for rows that are to be changed.
    const int direction = kwqrybase->FieldByName(QStringLiteral("c_entrust_direction")).Index();
    const int open = kwqrybase->FieldByName(QStringLiteral("c_open_direction")).Index();
    const int fund = kwqrybase->FieldByName(QStringLiteral("l_fund_id")).Index();
    const int asset = kwqrybase->FieldByName(QStringLiteral("l_asset_id")).Index();
    const int currency = kwqrybase->FieldByName(QStringLiteral("vc_currency_no")).Index();
    for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
        // Matches opening rows with the same direction, fund, unit and currency. The contract is
        // not compared, so opens of other contracts in the unit are refreshed too.
        if (kwqrybase->TextAt(r, direction) != Info.Direction || kwqrybase->TextAt(r, open) != QLatin1String("1") ||
            !FloatEqual(kwqrybase->ValueAt(r, fund).toDouble(), Info.FundId) ||
            !FloatEqual(kwqrybase->ValueAt(r, asset).toDouble(), Info.AssetId) ||
            kwqrybase->TextAt(r, currency) != Info.CurrencyNo)
            continue;
        kwqrybase->SetRecNo(r + 1);
        kwqrybase->Edit();
        Set("en_enable_balance", Info.UsableMargin);
        // The margin is common to these rows but the lots are not: each row divides it by its own
        // price, multiple and ratio.
        Set("l_enable_amount",
            OpenableLots(Info.UsableMargin, Num("l_buy_unit"), Num("l_multiple"), Num("en_entrust_price"), Num("en_ratio")));
        kwqrybase->Post();
    }
    // Returns to the record the user was on, since the next entry works on the current one; a
    // position outside the rows falls back to the first.
    kwqrybase->SetRecNo(back >= 1 && back <= kwqrybase->RecordCount() ? back : 1);
}

// Gives the closing rows of the same contract, l_basecombi_id and direction the amount left after
// the edit. The edited row matches as well and gets its new figure this way.
void TfrmFutureEntrustModify::ApplySaleAvailable(const TSaleAvailableInfo& Info)
{
    // Only the closes of the edited side share its closable amount.
    const int back = kwqrybase->RecNo();
    const int inter = kwqrybase->FieldByName(QStringLiteral("vc_inter_code")).Index();
    const int combi = kwqrybase->FieldByName(QStringLiteral("l_basecombi_id")).Index();
    const int direction = kwqrybase->FieldByName(QStringLiteral("c_entrust_direction")).Index();
    const int open = kwqrybase->FieldByName(QStringLiteral("c_open_direction")).Index();
    for (int r = 0; r < kwqrybase->RecordCount(); ++r) {
        if (kwqrybase->TextAt(r, inter) != Info.InterCode ||
            !FloatEqual(kwqrybase->ValueAt(r, combi).toDouble(), Info.BasecombiId) ||
            kwqrybase->TextAt(r, open) != QLatin1String("2") || kwqrybase->TextAt(r, direction) != Info.Direction)
            continue;
        kwqrybase->SetRecNo(r + 1);
        kwqrybase->Edit();
        // The matching rows get the same number, since they draw on one position: with 2 left,
        // either may be raised by 2, and that edit refreshes them all again.
        Set("l_enable_amount", double(Info.ClosableAmount));
        kwqrybase->Post();
    }
    kwqrybase->SetRecNo(back >= 1 && back <= kwqrybase->RecordCount() ? back : 1);
}

// ---- sending --------------------------------------------------------------------------------

void TfrmFutureEntrustModify::btnYesClick()
{
    // Message boxes run an event loop of their own, so another click can arrive while a submission
    // is under way; it is dropped here.
    if (FBusy)
        return;
    FBusy = true;
    bool ok = false;
    try {
        ok = SubmitReplacements();
    } catch (...) {
        // Cleared before the exception goes on, or the button would do nothing for the rest of the
        // window's life.
        FBusy = false;
        throw;
    }
    FBusy = false;
    // On false the window stays open with its edits, so the user can correct them and send again.
    if (ok)
        done(mrOk);
}

// Words a price for the confirmation from the current record's market and direction. A type with
// flag "1" is shown by its name, or by its code when the store does not know it; other types show
// the price with two decimals.
QString TfrmFutureEntrustModify::PriceText(const QString& PriceType, double Price)
{
    QString flag;
    orders::GetDirectionDetailFlag(Str("c_market_no"), Str("c_entrust_direction"), PriceType, flag);
    if (flag == QLatin1String("1")) {
        TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
        const REntrustPriceType* t = details->GetPriceType(Str("c_market_no"), Str("c_entrust_direction"), PriceType);
        return t ? Text(t->Name) : PriceType;
    }
    return FormatFloatMask(Price, u"#,##0.00");
}

// Asks the user to confirm the ticked rows: a text for one, a table for several. The first pass of
// SubmitReplacements must have run, as Count and the ticks come from it. Returns the user's
// answer.
bool TfrmFutureEntrustModify::ConfirmReplacements(int Count)
{
    const bool units = FAccountMode == 2 || FAccountMode == 3;
    const QString arrow = Count == 1 ? QStringLiteral(" -> ") : QStringLiteral("->");
    // Words the current record's price, amount and margin, each as one value when unchanged and as
    // old and new otherwise. A limit price moved from 3900 to 3901 reads "3,900.00 -> 3,901.00"
    // for a single row, without the blanks in the table.
    const auto figures = [&](QString& price, QString& amount, QString& margin) {
        const QString type = Str("c_price_type"), oldType = Str("c_old_pricetype");
        QString flag;
        orders::GetDirectionDetailFlag(Str("c_market_no"), Str("c_entrust_direction"), type, flag);
        const bool samePrice = FloatEqual(Num("en_entrust_price"), Num("en_old_price"));
        // An unchanged type shown by name gives just the name; with several rows this also
        // requires the price to be the loaded one.
        if (type == oldType && flag == QLatin1String("1") && (Count == 1 || samePrice))
            price = PriceText(type, Num("en_entrust_price"));
        else if (type == oldType && samePrice)
            price = PriceText(type, Num("en_entrust_price"));
        else
            price = PriceText(oldType, Num("en_old_price")) + arrow + PriceText(type, Num("en_entrust_price"));
        amount = FloatEqual(Num("l_entrust_amount"), Num("l_old_amount"))
                     ? FormatFloatMask(Num("l_entrust_amount"), u"#,##0")
                     : FormatFloatMask(Num("l_old_amount"), u"#,##0") + arrow +
                           FormatFloatMask(Num("l_entrust_amount"), u"#,##0");
        // Whether the margin changed is judged by the balance fields, while the figures shown are
        // the margins.
        margin = FloatEqual(Num("en_balance"), Num("en_old_balance"))
                     ? FormatFloatMask(Num("en_cash_deposit"), u"#,##0")
                     : FormatFloatMask(Num("en_cash_deposit_old"), u"#,##0") + arrow +
                           FormatFloatMask(Num("en_cash_deposit"), u"#,##0");
    };
    if (Count == 1) {
        // Stops on the one ticked row and leaves it current for the texts below; unchanged rows
        // have lost their tick by now.
        for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next())
            if (kwqrybase->FieldByName(QStringLiteral("b_frozen_flag")).AsBoolean())
                break;
        QString price, amount, margin;
        figures(price, amount, margin);
        QString text = QStringLiteral("委托序号：") + QString::number(qint64(Num("l_entrust_serial_no"))) +
                       QStringLiteral("\r证券代码：") + Str("vc_report_code") + QStringLiteral("   ") +
                       Str("vc_stock_name") + QStringLiteral("\r委托方向：") +
                       DisplayText(QStringLiteral("c_entrust_direction")) + QStringLiteral("\r委托价格：") + price +
                       QStringLiteral("\r委托数量：") + amount + QStringLiteral("\r保 证 金：") + margin +
                       QStringLiteral("\r账    户：") + Str("vc_fund_name");
        if (units)
            text += QStringLiteral("\r单    元：") + Str("vc_asset_name");
        return orders::ShowEntrustConfirm(text, 1, QString(), false, QStringLiteral("委托修改确认"), true);
    }
    QStringList lines;
    int buys = 0, sells = 0;
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        if (!kwqrybase->FieldByName(QStringLiteral("b_frozen_flag")).AsBoolean())
            continue;
        QString price, amount, margin;
        figures(price, amount, margin);
        // The cells have to follow the order of the titles in columns below; the unit comes last
        // and is added under the same condition as its title.
        QStringList line{QString::number(qint64(Num("l_entrust_serial_no"))),
                         Str("vc_report_code"),
                         DisplayText(QStringLiteral("vc_stock_name")),
                         DisplayText(QStringLiteral("c_entrust_direction")),
                         price,
                         amount,
                         margin,
                         QString::number(qint64(Num("l_fund_id")))};
        if (units)
            line << QString::number(qint64(Num("l_asset_id")));
        lines << line.join(QLatin1Char('|'));
        if (orders::IsBuyingDirection(Str("c_market_no"), Str("c_entrust_direction")))
            ++buys;
        else
            ++sells;
    }
    // Names both sides only when both occur: 3 buys and 2 sells are announced as 5 in all, while 3
    // buys alone get the shorter buying text.
    const QString subtitle = buys > 0 && sells > 0
                                 ? QStringLiteral("共%1笔委托,买入%2笔，卖出%3笔。").arg(buys + sells).arg(buys).arg(sells)
                             : buys > 0 ? QStringLiteral("委托买入%1笔。").arg(buys)
                                        : QStringLiteral("委托卖出%1笔。").arg(sells);
    const QString columns =
        units ? QStringLiteral("委托序号|60|1^证券代码|60|1^证券名称|60|1^委托方向|60|1^委托价格|120|2^委托数量|90|2^"
                               "保证金|110|2^账户|70|1^单元|70|1")
              : QStringLiteral("委托序号|60|1^证券代码|60|1^证券名称|60|1^委托方向|60|1^委托价格|120|2^委托数量|90|2^"
                               "保证金|110|2^账户|65|1");
    return ShowErrorDlg(subtitle, columns, lines, 1, QString(), units ? 700 : 625, QStringLiteral("委托修改确认"), false,
                        true, QString(), 0);
}

// Checks the ticked rows, asks for confirmation, sends them in one call and writes the answers
// into the rows. True lets the window close: that takes at least one answered row, no failure and,
// where a result is shown, a positive answer to it.
bool TfrmFutureEntrustModify::SubmitReplacements()
{
    // Set for the whole run, because the loops below move the current record and the grid's row
    // handler must not move it as well.
    FSubmitting = true;
    kwqrybase->BeginUpdate();
    // Remembered because releasing the held updates resets the grid, which would lose the user's
    // place.
    const int scroll = dbgrdhEntrust->verticalScrollBar() ? dbgrdhEntrust->verticalScrollBar()->value() : 0;
    struct TDone {
        TfrmFutureEntrustModify* Form;
        int Scroll;
        // Runs on each return and on an exception. The scroll position is put back after
        // EndUpdate, as the reset would undo it, and FSubmitting is cleared last.
        ~TDone()
        {
            Form->kwqrybase->EndUpdate();
            if (Form->dbgrdhEntrust->verticalScrollBar())
                Form->dbgrdhEntrust->verticalScrollBar()->setValue(Scroll);
            Form->FSubmitting = false;
        }
    } done{this, scroll};

    int count = 0;
    QStringList errors;
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        if (!kwqrybase->FieldByName(QStringLiteral("b_frozen_flag")).AsBoolean())
            continue;
        // Rows that match what was loaded, or that an earlier submission already replaced, lose
        // their tick here, so the later loops can go by the tick alone.
        if (!Is(Str("c_changed"), "1")) {
            StoreField("b_frozen_flag", false);
            continue;
        }
        ++count;
        // Market orders are let through whatever their price field holds; any other type needs a
        // price above zero before anything is sent.
        if (!IsFutureMarketOrder(Str("c_market_no"), Str("c_price_type")) && !FloatGreater(Num("en_entrust_price"), 0))
            errors << QString::number(qint64(Num("l_entrust_serial_no"))) + QLatin1Char('|') + Str("vc_report_code") +
                          QLatin1Char('|') + Str("vc_stock_name") + QStringLiteral("|限价委托，委托价格需要大于零。");
    }
    if (errors.size() == 1) {
        // Takes the line apart again in the order it was joined: serial, code, name, message.
        const QStringList f = errors.front().split(QLatin1Char('|'));
        orders::ShowEntrustConfirm(QStringLiteral("委托序号：") + f[0] + QStringLiteral("\r证券代码：") + f[1] +
                                       QStringLiteral("\r证券名称：") + f[2] + QStringLiteral("\r提    示：") + f[3],
                                   1, QStringLiteral("委托价格有误"), false, QStringLiteral("提示信息"), false);
        return false;
    }
    if (errors.size() > 1) {
        ShowErrorDlg(QStringLiteral("委托价格错误共[%1]条").arg(errors.size()),
                     QStringLiteral("委托序号|70|1^证券代码|70|1^证券名称|70|1^提示|180|1"), errors, 2, QString(), 400,
                     QStringLiteral("信息提示"), false, false, QString(), 0);
        return false;
    }
    // Ticks alone are not enough; without a changed row there is nothing to send.
    if (count <= 0) {
        ShowMessageBox(QStringLiteral("未修改记录"), QStringLiteral("提示"));
        return false;
    }
    if (FConfirmFirst && !ConfirmReplacements(count))
        return false;

    QString operatorNo, mac, ip;
    GetOperatorNo(operatorNo);
    GetMac(mac);
    GetIP(ip);
    bool numeric = false;
    const int op = operatorNo.trimmed().toInt(&numeric);
    // Thrown before the call, so no row has been sent; btnYesClick clears its busy flag and passes
    // the exception on.
    if (!numeric)
        throw KwError(QStringLiteral("'%1' is not a valid integer value").arg(operatorNo));
    // Owns the records while PackRecords reads them through the bare pointers below.
    std::vector<std::unique_ptr<orders::TFutureEntrustReplaceIn>> records;
    for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
        // After the first pass a tick means a changed row, so this picks the same rows that were
        // counted and confirmed.
        if (!kwqrybase->FieldByName(QStringLiteral("b_frozen_flag")).AsBoolean())
            continue;
        auto r = std::make_unique<orders::TFutureEntrustReplaceIn>();
        r->l_entrust_serial_no = int(Num("l_entrust_serial_no"));
        r->l_operator_no = op;
        r->c_market_no = Str("c_market_no");
        r->vc_report_code = Str("vc_report_code");
        r->l_entrust_amount = int(Num("l_entrust_amount"));
        r->en_entrust_price = Num("en_entrust_price");
        r->c_price_type = Str("c_price_type");
        r->vc_mac = mac;
        r->vc_ip_address = ip;
        records.push_back(std::move(r));
    }
    std::vector<const TInterfaceRecord*> pointers;
    for (const auto& r : records)
        pointers.push_back(r.get());
    TBiz2Packer packer;
    orders::PackRecords(pointers, packer);
    TBiz2Unpacker reply;
    QString failText;
    // A result other than 0 means the call as a whole failed. The rows keep their marks, so they
    // can be sent again.
    if (CallRowsService(QStringLiteral("svc_ftr_entr_replace"), packer, reply, failText) != 0) {
        ShowMessageBox(failText, QStringLiteral("提示"));
        return false;
    }

    int successes = 0, failures = 0;
    QStringList okLines, resultLines;
    QString detail, firstMessage;
    std::vector<orders::RSubscribeData> updates;
    // Taken once, so the entrusts replaced by one call carry the same date and time.
    const QDateTime host = GetSystemDateTime();
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        orders::TFutureEntrustReplaceOut row;
        ReadRowToObject(&reply, &row);
        // Kept for the case that no row of the reply names an entrust; it is then all there is to
        // tell the user.
        if (firstMessage.isEmpty())
            firstMessage = row.ErrMsg;
        // A row without a serial belongs to no entrust and counts neither as a success nor as a
        // failure.
        if (row.l_entrust_serial_no < 1)
            continue;
        if (row.ErrCode == 0)
            ++successes;
        else
            ++failures;
        // Also makes the entrust's row current for the Str, Num and DisplayText calls below. The
        // answer has been counted by now, even when the window has no such row.
        if (!kwqrybase->Locate(QStringLiteral("l_entrust_serial_no"), double(row.l_entrust_serial_no)))
            continue;
        const QString direction = DisplayText(QStringLiteral("c_entrust_direction"));
        const QString name = DisplayText(QStringLiteral("vc_stock_name"));
        const QString head = Str("vc_report_code") + QLatin1Char('|') + name + QLatin1Char('|') + direction +
                             QLatin1Char('|');
        const QString amount = FormatFloatMask(Num("l_entrust_amount"), u"#,##0");
        const QString account = QString::number(qint64(Num("l_fund_id")));
        // A failed row keeps c_changed at "1", so the next submission sends it again.
        if (row.ErrCode != 0) {
            resultLines << head + QString::number(row.l_entrust_serial_no) + QLatin1Char('|') + row.ErrMsg +
                               QLatin1Char('[') + QString::number(row.ErrCode) + QLatin1Char(']');
            if (detail.isEmpty())
                detail = QStringLiteral("失败提示：") + row.ErrMsg + QStringLiteral(" (") + QString::number(row.ErrCode) +
                         QStringLiteral(")\r证券代码：") + Str("vc_report_code") + QStringLiteral("   ") + name +
                         QStringLiteral("\r委托方向：") + direction + QStringLiteral("\r委托序号：") +
                         QString::number(row.l_entrust_serial_no) + QStringLiteral("\r委托数量：") + amount +
                         QStringLiteral("\r账    户：") + account;
            continue;
        }
        // Clearing the mark keeps a replaced row out of a second submission after a partial
        // failure. The stored number is what Replacements reports later.
        kwqrybase->Edit();
        Set("l_entrust_modify_no", row.l_entrust_modify_no);
        Set("c_changed", QStringLiteral("0"));
        kwqrybase->Post();
        // Builds the new entrust's data from the row as sent plus the numbers in the reply;
        // without a new number there is nothing to subscribe to.
        if (row.l_entrust_modify_no >= 1) {
            orders::RSubscribeData& d = updates.emplace_back();
            d.l_entrust_serial_no = row.l_entrust_serial_no;
            d.l_report_serial_no = row.l_report_serial_no;
            d.l_entrust_modify_no = row.l_entrust_modify_no;
            d.l_batch_serial_no = row.l_batch_serial_no;
            d.vc_report_code = Str("vc_report_code");
            d.vc_stock_name = Str("vc_stock_name");
            d.vc_inter_code = Str("vc_inter_code");
            d.c_entrust_direction = Str("c_entrust_direction");
            d.en_entrust_amount = Num("l_entrust_amount");
            d.en_entrust_price = Num("en_entrust_price");
            d.c_market_no = Str("c_market_no");
            d.c_price_type = Str("c_price_type");
            d.l_entrust_date = host.date().year() * 10000 + host.date().month() * 100 + host.date().day();
            const QTime now = host.time();
            // The time is packed as a number: 09:30:05 becomes 93005.
            d.l_entrust_time = now.hour() * 10000 + now.minute() * 100 + now.second();
            TMemStoreRef<IAsset> assets("Asset");
            const RAsset* a = assets->GetAsset(int(Num("l_asset_id")));
            // The fund comes from the unit's entry in the store, and from the row when the store
            // has none.
            d.l_fund_id = a ? a->FundId : int(Num("l_fund_id"));
            d.l_asset_id = int(Num("l_asset_id"));
            d.l_daily_instruction_no = 0;
            d.l_index_daily_modify = 0;
            d.c_close_type = Str("c_close_type");
            d.c_invest_type = Str("c_invest_type");
        }
        // From here the line carries the new number, not the old serial. The list of successes has
        // four columns; the mixed list has a fifth, so its line gets a text added.
        const QString line = head + QString::number(row.l_entrust_modify_no);
        okLines << line;
        resultLines << line + QStringLiteral("|下达成功!");
        if (detail.isEmpty())
            detail = QStringLiteral("委托方向：") + direction + QStringLiteral("\r证券代码：") + Str("vc_report_code") +
                     QStringLiteral("   ") + name + QStringLiteral("\r委托序号：") +
                     QString::number(row.l_entrust_modify_no) + QStringLiteral("\r委托数量：") + amount +
                     QStringLiteral("\r账    户：") + account;
    }
    // Done before the result is shown, so the subscription does not wait for the user. The number
    // passed is the highest index, not the count: 3 updates pass 2.
    if (!updates.empty())
        orders::SubscribeEntrustData(updates.data(), int(updates.size()) - 1, QStringLiteral("3"));
    // No answered row named an entrust, so it is not known that anything was replaced and the
    // window stays open.
    if (successes + failures == 0) {
        // the reply's own message, not its bytes
        ShowMessageBox(QStringLiteral("委托出错:") + firstMessage, QStringLiteral("提示"));
        return false;
    }
    if (successes + failures == 1) {
        if (failures == 1) {
            orders::ShowEntrustConfirm(detail, 3, QStringLiteral("下达失败"), false, QStringLiteral("委托修改确认"), false);
            return false;
        }
        // With results switched off the window closes at once; otherwise the answer to the box
        // decides.
        return !FShowResult ||
               orders::ShowEntrustConfirm(detail, 2, QStringLiteral("下达成功"), false, QStringLiteral("信息提示"), false);
    }
    if (failures == 0)
        return !FShowResult ||
               ShowErrorDlg(QStringLiteral("下达成功,%1笔下达成功。").arg(successes),
                            QStringLiteral("证券代码|70|1^证券名称|70|1^委托方向|70|1^委托序号|90|1"), okLines, 2, QString(),
                            400, QStringLiteral("信息提示"), false, false, QString(), 0);
    // Some rows went through and some did not: the window stays open with the failed ones still
    // marked, and the replaced ones are not sent again.
    if (successes > 0)
        ShowErrorDlg(QStringLiteral("下达部分失败,%1笔下达成功, %2笔下达失败。").arg(successes).arg(failures),
                     QStringLiteral("证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|90|1^提示信息|210|1"), resultLines,
                     3, QString(), 550, QStringLiteral("信息提示"), false, false, QString(), 0);
    else
        ShowErrorDlg(QStringLiteral("下达失败,%1笔下达失败。").arg(failures),
                     QStringLiteral("证券代码|65|1^证券名称|70|1^委托方向|70|1^委托序号|65|1^提示信息|210|1"), resultLines,
                     3, QString(), 530, QStringLiteral("信息提示"), false, false, QString(), 0);
    return false;
}

// Takes the entrusts chosen in a query leaf, checks that each may still be modified and hands
// their serials to Open as one comma-separated list. One entrust that may not be modified stops
// the whole request with its reason.
void ModifyLeafEntrusts(orders::TfrmQueryClientDataBase& Leaf,
                        const std::function<QString(const QString& Code)>& ModifyStatusName,
                        const std::function<void(const QString& Serials)>& Open)
{
    if (Leaf.Loading() || !Leaf.grdMain->isEnabled())
        return;
    if (!orders::IsTraderOperator()) {
        ShowMessageBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    TKwDataSet* data = Leaf.cdsMain;
    if (!data->Active() || data->IsEmpty()) {
        ShowMessageBox(QStringLiteral("请选择要修改的委托。"), QStringLiteral("提示"));
        return;
    }
    // The view is locked while the chosen rows are read, so they stay in place between being found
    // and being looked up. If the lock is not obtained the request ends silently.
    if (!Leaf.TryLockView(400))
        return;
    QStringList numbers;
    QString refusal;
    bool lost = false;
    const std::vector<int> rows = orders::ChosenLeafRows(Leaf, false, 0, lost);
    const int status = data->FieldByName(QStringLiteral("c_entrust_status")).Index();
    const int modify = data->FieldByName(QStringLiteral("c_modify_status")).Index();
    const int serial = data->FieldByName(QStringLiteral("l_entrust_serial_no")).Index();
    // Row numbers count from 1, hence the subtractions. With lost set, no row is read at all.
    for (int row : lost ? std::vector<int>() : rows) {
        const QString s = data->TextAt(row - 1, status).trimmed();
        const QString m = data->TextAt(row - 1, modify).trimmed();
        const QString no = QString::number(data->ValueAt(row - 1, serial).toLongLong());
        // The length is tested as well, because contains looks for a piece of text: an empty
        // status, or "23", would be found in "12346" too.
        const bool open = s.size() == 1 && QStringLiteral("12346").contains(s);
        if (open && m.size() == 1 && QStringLiteral("148").contains(m)) {
            numbers << no;
            continue;
        }
        // The entrust's own status is named first when it forbids the change; the modify status is
        // blamed only when the entrust itself is still open.
        refusal = open ? QStringLiteral("委托修改状态为[%1],当前修改状态为[%2],不允许修改").arg(no, ModifyStatusName(m))
                       : QStringLiteral("委托[%1],当前委托状态为[%2],不允许修改").arg(no, orders::GetEntrustStatusName(s));
        break;
    }
    // Released before the message boxes and before Open, so the view is not held while the user
    // reads or edits.
    Leaf.UnlockView();
    if (lost) {
        ShowMessageBox(QStringLiteral("请选择要修改的委托。"), QStringLiteral("提示"));
        return;
    }
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        return;
    }
    if (numbers.isEmpty()) {
        ShowMessageBox(QStringLiteral("没有记录可以修改。"), QStringLiteral("提示"));
        return;
    }
    // An empty std::function throws when called, so a caller that passes none gets the checks
    // alone.
    if (Open)
        Open(numbers.join(QLatin1Char(',')));
}

// Pairs each replaced entrust's serial with the number of its replacement, going by the numbers
// SubmitReplacements stored. It reads by row number and leaves the current record alone.
std::vector<std::pair<qint64, qint64>> TfrmFutureEntrustModify::Replacements()
{
    std::vector<std::pair<qint64, qint64>> done;
    const int serial = kwqrybase->FieldByName(QStringLiteral("l_entrust_serial_no")).Index();
    const int modify = kwqrybase->FieldByName(QStringLiteral("l_entrust_modify_no")).Index();
    for (int r = 0; r < kwqrybase->RecordCount(); ++r)
        if (const qint64 n = kwqrybase->ValueAt(r, modify).toLongLong(); n >= 1)
            done.push_back({qint64(kwqrybase->ValueAt(r, serial).toDouble()), n});
    return done;
}

// Runs the window modally and returns what was replaced. The serials must be set before exec,
// whose first show loads the rows. The result does not depend on how the window was closed: after
// a partial success followed by a cancel, the replacements already made are still returned.
std::vector<std::pair<qint64, qint64>> ShowFutureEntrustModify(bool Lite, const QString& Serials)
{
    std::unique_ptr<TfrmFutureEntrustModify> window = Lite ? std::make_unique<TfrmFutureEntrustModifyLite>()
                                                           : std::make_unique<TfrmFutureEntrustModify>();
    window->SetEntrustSerials(Serials);
    window->exec();
    return window->Replacements();
}

}  // namespace futures
