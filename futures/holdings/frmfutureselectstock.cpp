/*
 * Edits an operator's list of contracts with reminder prices, a hot key and default amounts, and
 * sets up a small condition form for quote searches. ReadSelfStocks fills a dataset behind the
 * grid, the buttons change just that dataset, and btnConfirmClick hands it to WriteSelfStocks if
 * it differs from saved_. A change of grid row copies the row into the entry controls, unless
 * busy_ is set because code is moving rows. Grid rows count from 0 and dataset records from 1.
 * Several helpers move the dataset's single current record, so SetRecNo must come before a read or
 * write.
 */
#include "futures/holdings/frmfutureselectstock.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "futures/holdings/futureholdings.h"
#include "framework/ui/controls/datagrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace futures {

namespace {

// Fifteen significant digits hide binary rounding noise and add no trailing zeros: 4000.2 gives
// "4000.2" and 4100 gives "4100". Grid cells and price edits share it, so both show a price the
// same way.
QString Shortest(double Value)
{
    return QString::number(Value, 'g', 15);
}

// Code and name from the security cache, reminders with their direction.
TDataGridModel* MakeSelectModel(TKwDataSet* Rows, QObject* Parent)
{
    auto* m = new TDataGridModel(Rows, Parent);
    m->SetShowByKind(false);
    // The lambda is stored in the model it captures, so the raw pointer lives as long as the
    // lambda does. An empty string blanks a cell, while nullopt means this function has no text of
    // its own for that field.
    m->Text = [m](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        const bool code = IsField(Field, "VC_STOCK_CODE");
        if (code || IsField(Field, "VC_STOCK_NAME")) {
            // Both columns look the security up by vc_stock_code. The name field merely repeats
            // the code, as PutEntry and WriteRow store it, so its own value is not used for
            // display.
            const QString inter = m->Raw(Row, QLatin1StringView("vc_stock_code"));
            if (inter.isEmpty())
                return QString();
            try {
                TMemStoreRef<IStockInfo> stocks("StockInfo");
                if (const RStockinfo* s = stocks->GetStock(inter))
                    return GbkDecode(code ? s->ReportCode : s->Name);
            } catch (const KwError&) {
                // No cache: the cell shows no text.
            }
            return QString();
        }
        const bool first = IsField(Field, "EN_PRICE1");
        if (first || IsField(Field, "EN_PRICE2")) {
            // The direction sits in a separate field of the same row and becomes a prefix: price
            // 4100 with direction 1 shows ">=4100", 3900 with direction 2 shows "<=3900", and with
            // another direction the price stands alone.
            const int dir = int(m->Raw(Row, QLatin1StringView(first ? "l_price1_dir" : "l_price2_dir")).toDouble());
            const QString price = Shortest(Value.toDouble());
            return dir == 1 ? QStringLiteral(">=") + price : dir == 2 ? QStringLiteral("<=") + price : price;
        }
        if (IsField(Field, "L_DEFAULT_AMOUNT"))
            return QString::number(qRound64(Value.toDouble()));
        return std::nullopt;
    };
    return m;
}

// Blank input is allowed at this level because btnAddStockClick decides which entries are
// required, and WriteRow stores the blank ones as 0.
TKwEdit* Edit(QWidget* Parent, const char* Name, TKwEditKind Kind)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetKind(Kind);
    e->AllowEmpty = true;
    return e;
}

// The number before the bar must equal the item's index. WriteRow stores currentIndex as the
// direction and dsNewSelectStockAfterScroll uses the stored direction as an index, while other
// checks compare GetValue with "0". Reordering the items would change the meaning of saved lists.
TKwComboBox* Direction(QWidget* Parent, const char* Name)
{
    auto* c = new TKwComboBox(Parent);
    c->setObjectName(QLatin1String(Name));
    c->addItems({QStringLiteral("0|方向"), QStringLiteral("1|大于等于"), QStringLiteral("2|小于等于")});
    return c;
}

// Blanks alone count as empty, so they neither satisfy a required entry nor reach the number
// conversion in WriteRow.
bool Empty(TKwEdit* E)
{
    return E->text().trimmed().isEmpty();
}

}  // namespace

// Lite adds the sale amount and offset price edits with their two grid columns, and changes the
// object name, the width and the key of the stored grid layout. The rest of the dialog is common
// to both forms.
TfrmFutureSelectStock::TfrmFutureSelectStock(QWidget* owner, bool Lite)
    : TKwForm(owner), dsNewSelectStock(std::make_unique<TKwDataSet>()), lite_(Lite)
{
    setObjectName(Lite ? QStringLiteral("frmFutureSelectStockLite") : QStringLiteral("frmFutureSelectStock"));
    SetCaption(QStringLiteral("自选行情"));
    setModal(true);
    resize(Lite ? 619 : 628, 473);
    QWidget* client = Client();
    auto* top = new QWidget(client);
    top->setObjectName(QStringLiteral("pnlTop"));
    // as tall as its rows need: the designed 97/121 px squeezed the boxes below their line
    top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(top);
    bcStock = new TBcStockCode(top);
    bcStock->setObjectName(QStringLiteral("bcStock"));
    bcStock->SetCaptionCode(QStringLiteral("合约代码"));
    bcStock->SetCaptionName(QStringLiteral("合约名称"));
    bcStock->SetCodePosition(TCodePosition::cpLeft);
    bcStock->SetSearchBtnVisible(false);
    bcStock->SetMarketLimit(QStringLiteral("3,4,7,9,Y"));
    bcStock->StockStatus = TStockStatusMode::ssmNormal;
    bcStock->StockSelecterType = TStockSelecterType::sstStockQH;
    bcStock->UseHotKey = false;
    // A code is accepted whether or not it is listed; validation merely serves as the moment to
    // load the matching row or clear the entries.
    bcStock->OnValidate = [this](QWidget*, bool& Valid) {
        Valid = true;
        bcStockValidate();
    };
    cboPrice1 = Direction(top, "cboPrice1");
    cboPrice2 = Direction(top, "cboPrice2");
    edtRemindPrice1 = Edit(top, "edtRemindPrice1", TKwEditKind::keNumeric);
    edtRemindPirce2 = Edit(top, "edtRemindPirce2", TKwEditKind::keNumeric);
    for (TKwEdit* e : {edtRemindPrice1, edtRemindPirce2}) {
        e->SetNumericPrec(2);
        e->SetMax(1000000000);
    }
    edtDefalultAmount = Edit(top, "edtDefalultAmount", TKwEditKind::keInteger);
    edtSelectStock = Edit(top, "edtSelectStock", TKwEditKind::keString);
    edtSelectStock->SetMaxLength(2);
    const auto label = [&](const char* text) { return new QLabel(QString::fromUtf8(text), top); };
    btnAddStock = new QPushButton(QStringLiteral("增加"), top);
    btnAddStock->setObjectName(QStringLiteral("btnAddStock"));
    btnDelStock = new QPushButton(QStringLiteral("删除"), top);
    btnDelStock->setObjectName(QStringLiteral("btnDelStock"));
    grid->addWidget(bcStock, 0, 0, 1, 4);
    grid->addWidget(label("提醒价格1:"), 1, 0);
    grid->addWidget(cboPrice1, 1, 1);
    grid->addWidget(edtRemindPrice1, 1, 2);
    grid->addWidget(label("提醒价格2:"), 1, 3);
    grid->addWidget(cboPrice2, 1, 4);
    grid->addWidget(edtRemindPirce2, 1, 5);
    grid->addWidget(label(Lite ? "默认买入开仓数量:" : "默认开仓:"), 2, 0);
    grid->addWidget(edtDefalultAmount, 2, 1);
    // These two edits are created just for the lite form, so code shared by both forms must test
    // them for null or check lite_ before using them.
    if (Lite) {
        edtSaleAmount = Edit(top, "edtSaleAmount", TKwEditKind::keInteger);
        edtOffsetPrice = Edit(top, "edtOffsetPrice", TKwEditKind::keInteger);
        grid->addWidget(label("默认卖出开仓数量:"), 3, 0);
        grid->addWidget(edtSaleAmount, 3, 1);
        grid->addWidget(label("超买超卖价位:"), 3, 3);
        grid->addWidget(edtOffsetPrice, 3, 4);
    }
    grid->addWidget(label("快捷键:"), 2, 3);
    grid->addWidget(edtSelectStock, 2, 4);
    grid->addWidget(btnAddStock, 0, 5);
    grid->addWidget(btnDelStock, 2, 5);

    // Both forms define all ten fields, although the plain one shows six columns. The sale amount
    // and offset price therefore survive loading, editing and saving there, instead of being
    // dropped from the stored list.
    const struct {
        const char* name;
        std::uint8_t type;
        int size;
    } fields[] = {
        {"vc_stock_code", kwfield::ftString, 20}, {"vc_stock_name", kwfield::ftString, 20},
        {"en_price1", kwfield::ftFloat, 0},       {"en_price2", kwfield::ftFloat, 0},
        {"vc_hot_key", kwfield::ftString, 5},     {"l_default_amount", kwfield::ftFloat, 0},
        {"l_price1_dir", kwfield::ftInteger, 0},  {"l_price2_dir", kwfield::ftInteger, 0},
        {"l_sale_amount", kwfield::ftFloat, 0},   {"l_offset_price", kwfield::ftFloat, 0},
    };
    for (const auto& f : fields)
        dsNewSelectStock->AddFieldDef(QLatin1String(f.name), f.type, f.size);
    // The fields must be defined before this call, and the dataset is created before the model and
    // grid are built on it.
    dsNewSelectStock->CreateDataSet();
    model_ = MakeSelectModel(dsNewSelectStock.get(), this);
    auto* middle = new QWidget(client);
    auto* gridHost = new QWidget(middle);
    dbgSelectStock = MakeDataGrid(gridHost, QStringLiteral("dbgSelectStock"),
                                  {.model = model_,
                                   .selection = QAbstractItemView::SingleSelection,
                                   .rowHeader = true,
                                   .rowHeight = 20,
                                   .fill = true});
    static const TDataGridColumn kLiteColumns[] = {
        {.field = "vc_stock_code", .title = "合约代码", .width = 57},
        {.field = "vc_stock_name", .title = "合约名称", .width = 62},
        {.field = "en_price1", .title = "提醒价格1", .width = 70},
        {.field = "en_price2", .title = "提醒价格2", .width = 70},
        {.field = "vc_hot_key", .title = "快捷键", .width = 52},
        {.field = "l_default_amount", .title = "默认买入开仓数量", .width = 71},
        {.field = "l_sale_amount", .title = "默认卖出开仓数量", .width = 77},
        {.field = "l_offset_price", .title = "超买超卖价位", .width = 82},
    };
    static const TDataGridColumn kColumns[] = {
        {.field = "vc_stock_code", .title = "合约代码", .width = 81},
        {.field = "vc_stock_name", .title = "合约名称", .width = 83},
        {.field = "en_price1", .title = "提醒价格1", .width = 80},
        {.field = "en_price2", .title = "提醒价格2", .width = 80},
        {.field = "vc_hot_key", .title = "快捷键", .width = 52},
        {.field = "l_default_amount", .title = "默认开仓数量", .width = 84},
    };
    // The arrays have eight and six elements and so different types; the conversion to span gives
    // both branches of the conditional one type.
    ApplyHoldingColumns(dbgSelectStock, model_,
                        Lite ? std::span<const TDataGridColumn>(kLiteColumns) : std::span<const TDataGridColumn>(kColumns));
    // Connected once the grid has its model, because setting a model on a Qt view replaces the
    // selection model and would leave this connection on the old one.
    connect(dbgSelectStock->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dsNewSelectStockAfterScroll(); });
    auto* side = new QVBoxLayout;
    const auto flat = [&](const char* name, const char* hint, Qt::ArrowType arrow) {
        auto* b = new QToolButton(middle);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(hint));
        b->setArrowType(arrow);
        b->setAutoRaise(true);
        side->addWidget(b);
        return b;
    };
    btnUp = flat("btnUp", "合约上移", Qt::UpArrow);
    btnDown = flat("btnDown", "合约下移", Qt::DownArrow);
    side->addStretch(1);
    auto* mid = new QHBoxLayout(middle);
    mid->setContentsMargins(0, 0, 0, 0);
    mid->addWidget(gridHost, 1);
    mid->addLayout(side);

    auto* bottom = new QHBoxLayout;
    btnConfirm = new QPushButton(QStringLiteral("确认"), client);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnCancel = new QPushButton(QStringLiteral("取消"), client);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addStretch(1);
    bottom->addWidget(btnConfirm);
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(client);
    layout->addWidget(top);
    layout->addWidget(middle, 1);
    layout->addLayout(bottom);

    connect(btnAddStock, &QAbstractButton::clicked, this, [this] { btnAddStockClick(); });
    connect(btnDelStock, &QAbstractButton::clicked, this, [this] { btnDelStockClick(); });
    connect(btnUp, &QAbstractButton::clicked, this, [this] { btnUpClick(); });
    connect(btnDown, &QAbstractButton::clicked, this, [this] { btnDownClick(); });
    connect(btnConfirm, &QAbstractButton::clicked, this, [this] { btnConfirmClick(); });
    connect(btnCancel, &QAbstractButton::clicked, this, [this] { btnCancelClick(); });
    connect(cboPrice1, &QComboBox::currentIndexChanged, this, [this] { cboPriceChange(cboPrice1, edtRemindPrice1); });
    connect(cboPrice2, &QComboBox::currentIndexChanged, this, [this] { cboPriceChange(cboPrice2, edtRemindPirce2); });

    // The stored layout is applied after the default columns, which it adjusts. The rows are
    // loaded after that.
    RestoreGridLayout(dbgSelectStock, QStringLiteral("future"), LayoutKey());
    LoadSelfStockList();
    cboPrice1->setCurrentIndex(0);
    cboPrice2->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when the index is already 0, and the
    // price edits would then stay enabled with no direction chosen.
    cboPriceChange(cboPrice1, edtRemindPrice1);
    cboPriceChange(cboPrice2, edtRemindPirce2);
    if (dsNewSelectStock->RecordCount() > 0)
        SetCurrentRow(0);
    // Fills the entry controls from the first row even if selecting it emitted no change. With an
    // empty list CurrentRow is -1 and the call does nothing.
    dsNewSelectStockAfterScroll();
}

// The layout is saved while the grid still has its columns. The model is then detached because the
// dataset, a member, is destroyed before the QWidget base deletes the child grid, which must not
// reach rows that are gone.
TfrmFutureSelectStock::~TfrmFutureSelectStock()
{
    SaveGridLayout(dbgSelectStock, QStringLiteral("future"), LayoutKey());
    dbgSelectStock->setModel(nullptr);
}

namespace {

// Writes into the current record, so the caller must have called Append, Insert or Edit first and
// must Post afterwards. A new member of TSelfStockEntry has to be added both here and in
// TakeEntry, or it is lost on the way through the grid.
void PutEntry(TKwDataSet& Rows, const TSelfStockEntry& E)
{
    const auto set = [&](const char* f, const QVariant& v) { Rows.FieldByName(QLatin1String(f)).SetValue(v); };
    set("vc_stock_code", E.code);
    set("vc_stock_name", E.code);
    set("en_price1", E.price1);
    set("en_price2", E.price2);
    set("l_price1_dir", E.dir1);
    set("l_price2_dir", E.dir2);
    set("vc_hot_key", E.hotKey);
    set("l_default_amount", E.defaultAmount);
    set("l_sale_amount", E.saleAmount);
    set("l_offset_price", E.offset);
}

// Reads the current record, so SetRecNo must come first. Numbers are read as double and the
// whole-number members are cut to int, which undoes what PutEntry stored.
TSelfStockEntry TakeEntry(TKwDataSet& Rows)
{
    const auto num = [&](const char* f) { return Rows.FieldByName(QLatin1String(f)).AsFloat(); };
    TSelfStockEntry e;
    e.code = Rows.FieldByName(QStringLiteral("vc_stock_code")).AsString();
    e.price1 = num("en_price1");
    e.price2 = num("en_price2");
    e.dir1 = int(num("l_price1_dir"));
    e.dir2 = int(num("l_price2_dir"));
    e.hotKey = Rows.FieldByName(QStringLiteral("vc_hot_key")).AsString();
    e.defaultAmount = int(num("l_default_amount"));
    e.saleAmount = int(num("l_sale_amount"));
    e.offset = int(num("l_offset_price"));
    return e;
}

// Trimmed so that reading and saving the list use the same operator key without padding.
QString Operator()
{
    QString op;
    GetOperatorNo(op);
    return op.trimmed();
}

}  // namespace

// Replaces all rows with the stored list and keeps that list in saved_ as the baseline for
// btnConfirmClick. busy_ stops row changes during the refill from copying half-loaded rows into
// the entry controls.
void TfrmFutureSelectStock::LoadSelfStockList()
{
    busy_ = true;
    saved_ = ReadSelfStocks(Operator());
    dsNewSelectStock->EmptyDataSet();
    for (const TSelfStockEntry& e : saved_) {
        dsNewSelectStock->Append();
        PutEntry(*dsNewSelectStock, e);
        dsNewSelectStock->Post();
    }
    busy_ = false;
}

// Collects the rows in grid order, which is also the order they are saved in. Although const, it
// moves the dataset's current record and leaves it on the last row, so callers must set the record
// again before editing.
std::vector<TSelfStockEntry> TfrmFutureSelectStock::Edited() const
{
    std::vector<TSelfStockEntry> out;
    for (int r = 1; r <= dsNewSelectStock->RecordCount(); ++r) {
        dsNewSelectStock->SetRecNo(r);
        out.push_back(TakeEntry(*dsNewSelectStock));
    }
    return out;
}

// With no current cell the first row stands in, so the buttons and the entry controls still have a
// row to work on; -1 is returned just for an empty list in that case.
int TfrmFutureSelectStock::CurrentRow() const
{
    const QModelIndex at = dbgSelectStock->currentIndex();
    return at.isValid() ? at.row() : (dsNewSelectStock->RecordCount() > 0 ? 0 : -1);
}

// Selecting the row that is already current emits no currentRowChanged, so a caller that needs the
// entries reloaded has to call dsNewSelectStockAfterScroll itself.
void TfrmFutureSelectStock::SetCurrentRow(int Row)
{
    dbgSelectStock->setCurrentIndex(model_->index(Row, FieldColumn(*dsNewSelectStock, QStringLiteral("vc_stock_code"))));
}

// A price can be typed just when a direction other than "0" is chosen. The signal covers changes
// of the box; code that sets an index calls this directly as well.
void TfrmFutureSelectStock::cboPriceChange(TKwComboBox* Box, TKwEdit* Edit)
{
    Edit->setEnabled(Box->GetValue() != u"0");
}

// An empty key never conflicts. Otherwise case is ignored, so "a1" clashes with "A1" on another
// contract, while the row of the contract being entered is skipped so it can be replaced and keep
// its key. It walks the rows through Edited and so moves the current record.
bool TfrmFutureSelectStock::IsHotKeyFree()
{
    const QString key = edtSelectStock->text().trimmed();
    if (key.isEmpty())
        return true;
    const QString contract = bcStock->GetInterCode();
    for (const TSelfStockEntry& e : Edited())
        if (!e.hotKey.isEmpty() && e.hotKey.compare(key, Qt::CaseInsensitive) == 0 && e.code != contract)
            return false;
    return true;
}

// Each form has its own key because their column sets differ; the constructor and destructor must
// use the same one for a layout to be found again.
QString TfrmFutureSelectStock::LayoutKey() const
{
    return lite_ ? QStringLiteral("TfrmHQQueryLite_dbgSelectStock") : QStringLiteral("TfrmHQQuery_dbgSelectStock");
}

// The direction boxes keep their choice; just the contract and the text entries are emptied. The
// lite edits are skipped when they do not exist.
void TfrmFutureSelectStock::ClearEntries()
{
    bcStock->Clear();
    for (TKwEdit* e : {edtRemindPrice1, edtRemindPirce2, edtDefalultAmount, edtSelectStock, edtSaleAmount, edtOffsetPrice})
        if (e)
            e->clear();
}

// Fills the current record from the entry controls; the caller puts it in insert or edit state
// before and posts it after. New also sets the code and zeroes the two lite amounts, so replacing
// a row in the plain form leaves its stored sale amount and offset price as they were.
void TfrmFutureSelectStock::WriteRow(bool New)
{
    TKwDataSet& r = *dsNewSelectStock;
    const auto set = [&](const char* f, const QVariant& v) { r.FieldByName(QLatin1String(f)).SetValue(v); };
    if (New) {
        set("vc_stock_code", bcStock->GetInterCode());
        set("vc_stock_name", bcStock->GetInterCode());
        set("l_sale_amount", 0);
        set("l_offset_price", 0);
    }
    set("en_price1", Empty(edtRemindPrice1) ? 0.0 : edtRemindPrice1->GetAsFloat());
    set("en_price2", Empty(edtRemindPirce2) ? 0.0 : edtRemindPirce2->GetAsFloat());
    set("vc_hot_key", edtSelectStock->text().trimmed());
    set("l_default_amount", Empty(edtDefalultAmount) ? 0 : edtDefalultAmount->GetAsInteger());
    if (lite_) {
        set("l_sale_amount", Empty(edtSaleAmount) ? 0 : edtSaleAmount->GetAsInteger());
        set("l_offset_price", Empty(edtOffsetPrice) ? 0 : edtOffsetPrice->GetAsInteger());
    }
    set("l_price1_dir", cboPrice1->currentIndex());
    set("l_price2_dir", cboPrice2->currentIndex());
}

// Adds the entered contract, or replaces its row after a question. A reminder price is required
// just when its direction is set, and the default amount is always required. The checks return
// before busy_ is set, so none of them can leave it on.
void TfrmFutureSelectStock::btnAddStockClick()
{
    const QString code = bcStock->GetInterCode();
    if (code.isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入合约代码。"), QStringLiteral("提示"));
        bcStock->SetFocus();
        return;
    }
    if (cboPrice1->GetValue() != u"0" && Empty(edtRemindPrice1)) {
        ShowMessageBox(QStringLiteral("请输入提醒价格1"), QStringLiteral("提示"));
        edtRemindPrice1->setFocus();
        return;
    }
    if (cboPrice2->GetValue() != u"0" && Empty(edtRemindPirce2)) {
        ShowMessageBox(QStringLiteral("请输入提醒价格2"), QStringLiteral("提示"));
        edtRemindPirce2->setFocus();
        return;
    }
    if (Empty(edtDefalultAmount)) {
        ShowMessageBox(QStringLiteral("请输入默认开仓数量。"), QStringLiteral("提示"));
        edtDefalultAmount->setFocus();
        return;
    }
    // Without this, selecting a row below would load its stored values over what the user typed,
    // and WriteRow would write those old values back.
    busy_ = true;
    int listed = -1;
    for (int r = 1; r <= dsNewSelectStock->RecordCount() && listed < 0; ++r) {
        dsNewSelectStock->SetRecNo(r);
        if (dsNewSelectStock->FieldByName(QStringLiteral("vc_stock_code")).AsString() == code)
            listed = r - 1;
    }
    try {
        if (listed < 0) {
            if (IsHotKeyFree()) {
                // new contracts go to the top
                if (dsNewSelectStock->RecordCount() > 0) {
                    // IsHotKeyFree left the current record on the last row, so it is moved to the
                    // first for Insert to place the new one before it. An empty dataset has no
                    // record 1, hence the Append branch.
                    dsNewSelectStock->SetRecNo(1);
                    dsNewSelectStock->Insert();
                } else {
                    dsNewSelectStock->Append();
                }
                WriteRow(true);
                dsNewSelectStock->Post();
                SetCurrentRow(0);
            } else {
                ShowMessageBox(QStringLiteral("快捷键冲突，请重新输入。"), QStringLiteral("提示"));
                edtSelectStock->setFocus();
            }
        } else {
            // Selected before the question so the user sees which row would be replaced. The entry
            // controls keep the typed values because busy_ is set.
            SetCurrentRow(listed);
            if (ShowYesNoBox(1, QStringLiteral("该合约代码已经设置,是否替换?"), QStringLiteral("提示"))) {
                if (IsHotKeyFree()) {
                    // Set again because the hot key check moved the current record; Edit would
                    // otherwise change the last row instead of the listed one.
                    dsNewSelectStock->SetRecNo(listed + 1);
                    dsNewSelectStock->Edit();
                    WriteRow(false);
                    dsNewSelectStock->Post();
                } else {
                    ShowMessageBox(QStringLiteral("快捷键冲突，请重新输入!"), QStringLiteral("提示"));
                    edtSelectStock->setFocus();
                }
            }
        }
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
    // Runs while busy_ is still set, and is reached after a KwError too, so the flag is cleared
    // again in that case.
    ClearEntries();
    busy_ = false;
}

void TfrmFutureSelectStock::btnDelStockClick()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    dsNewSelectStock->SetRecNo(row + 1);
    dsNewSelectStock->Delete();
}

// Exchanges the contents of two records instead of moving one. Both entries are copied out before
// the first write, or one would be overwritten. Moving row 3 up gives Other = 2, swaps records 4
// and 3, and then makes row 2 current so the selection follows the contract. Callers make sure
// both rows exist.
void TfrmFutureSelectStock::SwapWith(int Other)
{
    const int row = CurrentRow();
    TKwDataSet& r = *dsNewSelectStock;
    r.SetRecNo(row + 1);
    const TSelfStockEntry mine = TakeEntry(r);
    r.SetRecNo(Other + 1);
    const TSelfStockEntry theirs = TakeEntry(r);
    r.Edit();
    PutEntry(r, mine);
    r.Post();
    r.SetRecNo(row + 1);
    r.Edit();
    PutEntry(r, theirs);
    r.Post();
    SetCurrentRow(Other);
}

void TfrmFutureSelectStock::btnUpClick()
{
    const int row = CurrentRow();
    // not past the topmost row shown
    if (row <= 0 || row == dbgSelectStock->rowAt(0))
        return;
    SwapWith(row - 1);
}

void TfrmFutureSelectStock::btnDownClick()
{
    const int row = CurrentRow();
    const int count = dsNewSelectStock->RecordCount();
    // rowAt gives -1 when the rows end above the bottom of the viewport, and the last row then
    // counts as lowest. With 10 rows and the view ending at row 6, a contract on row 6 does not
    // move; with all rows in view the limit is row 9.
    int lowest = dbgSelectStock->rowAt(dbgSelectStock->viewport()->height() - 1);
    if (lowest < 0)
        lowest = count - 1;
    if (row < 0 || row >= count - 1 || row == lowest)
        return;
    SwapWith(row + 1);
}

// Copies the current row into the entry controls. Besides row changes, it is called directly where
// the row may already be current.
void TfrmFutureSelectStock::dsNewSelectStockAfterScroll()
{
    const int row = CurrentRow();
    if (busy_ || row < 0)
        return;
    TKwDataSet& r = *dsNewSelectStock;
    r.SetRecNo(row + 1);
    const TSelfStockEntry e = TakeEntry(r);
    bcStock->SetInterCode(e.code);
    edtRemindPrice1->setText(Shortest(e.price1));
    edtRemindPirce2->setText(Shortest(e.price2));
    edtSelectStock->setText(e.hotKey);
    edtDefalultAmount->setText(QString::number(e.defaultAmount));
    if (lite_) {
        edtSaleAmount->setText(QString::number(e.saleAmount));
        edtOffsetPrice->setText(QString::number(e.offset));
    }
    // The stored direction is used as an index, so a value outside 0 to 2 is brought to the
    // nearest item instead of leaving the box without a selection.
    cboPrice1->setCurrentIndex(std::clamp(e.dir1, 0, 2));
    cboPrice2->setCurrentIndex(std::clamp(e.dir2, 0, 2));
    // Needed because the box emits no change when two rows share a direction, yet the enabled
    // state must still match the row.
    cboPriceChange(cboPrice1, edtRemindPrice1);
    cboPriceChange(cboPrice2, edtRemindPirce2);
}

// Runs after a contract is entered. A listed contract makes its row current and loads its values;
// an unlisted or empty code resets the entries for new input.
void TfrmFutureSelectStock::bcStockValidate()
{
    const QString code = bcStock->GetInterCode();
    for (int r = 1; r <= dsNewSelectStock->RecordCount(); ++r) {
        dsNewSelectStock->SetRecNo(r);
        if (dsNewSelectStock->FieldByName(QStringLiteral("vc_stock_code")).AsString() == code && !code.isEmpty()) {
            SetCurrentRow(r - 1);
            // The matching row may already be current, in which case selecting it would not reload
            // the entries.
            dsNewSelectStockAfterScroll();
            return;
        }
    }
    // another contract: its entries start empty, the price edits keep their state
    const QSignalBlocker b1(cboPrice1), b2(cboPrice2);
    cboPrice1->setCurrentIndex(0);
    cboPrice2->setCurrentIndex(0);
    for (TKwEdit* e : {edtRemindPrice1, edtRemindPirce2, edtDefalultAmount, edtSelectStock, edtSaleAmount, edtOffsetPrice})
        if (e)
            e->clear();
}

// Closes at once if nothing changed. Answering no, or a failed write, keeps the dialog open with
// the edits still in the grid.
void TfrmFutureSelectStock::btnConfirmClick()
{
    const std::vector<TSelfStockEntry> edited = Edited();
    // Compares entry by entry in order, so moving a contract up or down counts as a change even if
    // no value was edited.
    if (edited != saved_) {
        if (!ShowYesNoBox(1, QStringLiteral("自选股信息发生变化,是否保存？"), QStringLiteral("提示")))
            return;
        if (lite_)
            for (const TSelfStockEntry& e : edited)
                WriteDebugLog(QStringLiteral("自选行情 %1 l_sale_amount=%2").arg(e.code).arg(e.saleAmount));
        if (!WriteSelfStocks(Operator(), edited))
            return;
        saved_ = edited;
    }
    done(6);
}

// Builds the search conditions for market, future kind and contract. All three controls are
// limited to the same five market codes, listed in different orders, so a change to one list
// belongs in the others too.
TfrmSearchDefineHQ::TfrmSearchDefineHQ(QWidget* owner) : TfrmSearchFormBase(owner)
{
    setObjectName(QStringLiteral("frmSearchDefineHQ"));
    SetCaption(QStringLiteral("自定义行情查询条件设置"));
    DetailText = QStringLiteral("设置自定义行情设置的查询条件");
    AddConditionPicker(bcmrkt, "bcmrkt", QStringLiteral("交易市场"), 32, 20, 203, 22);
    bcmrkt->CustomValue()->SetInclude(QStringLiteral("Y,3,4,7,9"));
    AddConditionPicker(bcftrknd1, "bcftrknd1", QStringLiteral("期货品种"), 32, 48, 203, 22);
    bcftrknd1->MarketNo = QStringLiteral("Y,7,3,4,9");
    bcstckcd1 = new TBcStockCode(pnlContext);
    bcstckcd1->setObjectName(QStringLiteral("bcstckcd1"));
    bcstckcd1->SetCaptionCode(QStringLiteral("合约代码"));
    bcstckcd1->SetCaptionName(QStringLiteral("合约名称"));
    bcstckcd1->SetMarketLimit(QStringLiteral("3,4,7,9,Y"));
    bcstckcd1->setGeometry(32, 76, 203, 48);
    resize(407, 266);
    // Called once the condition controls exist; the pickers then load their items, after their
    // market limits are set.
    FormCreate();
    bcmrkt->RefreshItems();
    bcftrknd1->RefreshItems();
    bcstckcd1->update();
}

// Empties all three conditions, so none is left over to narrow the next search.
void TfrmSearchDefineHQ::ResetConditions()
{
    bcmrkt->SetValue(QString());
    bcftrknd1->SetValue(QString());
    bcstckcd1->Clear();
}

}  // namespace futures
